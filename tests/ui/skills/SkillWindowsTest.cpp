// The skill book's pages, the battle-line study and the life profession choice, reached the way the
// player reaches them: showing, clicks and the game's messages.
#include <gtest/gtest.h>

#include "SkillTestSupport.h"
#include "frames/items/CraftingSeams.h"
#include "frames/skills/SkillUse.h"
#include "Mgr/MsgIds.h"
#include "quenby/Notices.h"
#include "quenby/Sim.h"
#include "quenby/SimItems.h"

using namespace KZ;

namespace {
// Combines the gtest fixture with SkillBed, so each test gets a fresh testbed and a freshly filled
// demo skill book; Book() is used unchecked, so its frame must already be created.
class SkillWindowsTest : public ::testing::Test, public SkillBed {
protected:
    CPlayerSkillFrame* Book() { return Frame<CPlayerSkillFrame>(L"PlayerSkillFrame"); }
    // The frame is shown before Book() is dereferenced, and requests are cleared last, so a test
    // sees only requests sent after the page is up.
    void OpenBook(int page) {
        tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
        Book()->SelectPage(page);
        tb.Sim().ClearRequests();
    }
    // Hides the box first, then publishes the answer with the tag of the box that asked; the tests
    // pass tag 2 after a free-move delete and tag 1 after a forget.
    void Answer(MsgValue tag, MsgValue answer) {
        tb.Wnd().HideFrameByName(L"MessageFrame");
        tb.Publish(MSG_MSGBOX_ANSWER, tag, answer);
    }
};
}  // namespace

TEST_F(SkillWindowsTest, BattlePageListsLinesAndFillsSlotsByKind) {
    OpenBook(0);
    // Checks the first line's name, the second line's level, and that the third row of the line
    // list stays hidden with the demo lines.
    EXPECT_EQ(Text("PlayerSkillFrame/SKImage1Text0"), "剑法");
    EXPECT_EQ(Text("PlayerSkillFrame/LVImage1Text1"), "8");
    EXPECT_FALSE(tb.Window("PlayerSkillFrame/SKImage1_2")->isVisible());
    EXPECT_EQ(Book()->SelectedLine(), 0);
    // Line 0 holds kinds 2, 1, 1: slots 0, 1 and 2, no extra slot.
    EXPECT_TRUE(tb.Window("PlayerSkillFrame/BagText0_2")->isVisible());
    EXPECT_FALSE(tb.Window("PlayerSkillFrame/BagText1_1")->isVisible());
    EXPECT_EQ(Text("PlayerSkillFrame/0BagImageText2"), "回风剑");

    // Kinds 3, 1, 3 fill slot 0, slot 1 and the extra slot.
    auto& line = quenby::SkillBook().lines[1].skills;
    // line is a reference into the demo book, so appending a copy of skill 1 and rewriting the
    // kinds changes what the frame reads on its next refresh.
    line.push_back(line[1]);
    line[2].kind = 3;
    line[0].kind = 3;
    line[1].kind = 1;
    // Publishing this message makes the frame re-read the edited book before the click selects row
    // 1.
    tb.Publish(0x200595);
    Down("PlayerSkillFrame/SKImage1_1");
    EXPECT_EQ(Book()->SelectedLine(), 1);
    EXPECT_TRUE(tb.Window("PlayerSkillFrame/BagText1_1")->isVisible());
    EXPECT_FALSE(tb.Window("PlayerSkillFrame/BagText0_2")->isVisible());

    // A text id in the skill result shows that text and changes nothing.
    tb.Sim().SetHintText(1124, L"学习失败");
    // The message's first argument is the text id registered just above, so the hint text comes
    // from that registration.
    tb.Publish(0x200592, 1124);
    EXPECT_TRUE(HintShown(L"学习失败"));
    EXPECT_EQ(Book()->SelectedLine(), 1);
}

TEST_F(SkillWindowsTest, FreeMovesShowProficiencyAndDeleteOnlyAfterConfirmation) {
    OpenBook(1);
    EXPECT_EQ(Text("PlayerSkillFrame/Free0BagLvText0"), "20/50");
    EXPECT_EQ(Text("PlayerSkillFrame/Free0BagLvText1"), "MAX");
    // Expects the delete button of row 2 to be disabled, written as "not enabled".
    EXPECT_FALSE(tb.Window("PlayerSkillFrame/FreeDelButton2")->isDisabled() == false);

    // The first box is answered with 1 and sends no delete; the second is answered with 2 and
    // sends one request for row 1.
    tb.Click("PlayerSkillFrame/FreeDelButton1");
    Answer(2, 1);  // cancelled
    EXPECT_TRUE(Requests("ISkillMgr::DeleteFreeMove").empty());
    tb.Click("PlayerSkillFrame/FreeDelButton1");
    Answer(2, 2);
    EXPECT_EQ(Requests("ISkillMgr::DeleteFreeMove"), std::vector<std::string>{"ISkillMgr::DeleteFreeMove(1)"});
    // Answers once the box is done do nothing.
    Answer(2, 2);
    EXPECT_EQ(Requests("ISkillMgr::DeleteFreeMove").size(), 1u);
}

TEST_F(SkillWindowsTest, LifePageRowsHintsMakingAndForgetting) {
    auto& pros = quenby::SkillBook().lifePros;
    pros[0].level = 10;  // a permanent profession at the top level
    // Full proficiency on index 1 makes its row's hint come from text 25014, with that
    // profession's name in place of %s.
    pros[1].proficiency = pros[1].proficiencyMax;
    tb.Sim().SetHintText(25014, L"%s的熟练度已满");
    tb.Sim().SetHintText(25015, L"继续使用以提高熟练度");
    // Both hint texts are registered before the page opens, because the first row's hint is
    // already written when the page comes up.
    OpenBook(3);
    // Learned: 1 (permanent, index 0) and 2 (forgettable, index 1); placed from the last index down.
    EXPECT_EQ(Text("PlayerSkillFrame/LFImage1Text0"), "采药");
    EXPECT_EQ(Text("PlayerSkillFrame/LFImage1Text3"), "锻造");
    EXPECT_EQ(Text("PlayerSkillFrame/LFLVImage1Text0"), "10级");
    // Row 1 stays hidden because only two professions are learned, one in row 0 and one in row 3.
    EXPECT_FALSE(tb.Window("PlayerSkillFrame/LFImage1_1")->isVisible());
    EXPECT_EQ(Book()->SelectedLifeSkill(), 2);  // the first row filled
    EXPECT_TRUE(tb.Window("PlayerSkillFrame/LF1FogBtn")->isDisabled() == false);
    EXPECT_TRUE(tb.Window("PlayerSkillFrame/ProduceBtn")->isDisabled() == false);
    // The hint window is a rich edit; StreamOut returns its text after the name has been put in
    // place of %s.
    auto* hint = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("PlayerSkillFrame/LF1ImageText1"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->StreamOut(), L"锻造的熟练度已满");

    // Selecting the permanent profession in row 0 disables both forget and produce, and shows the
    // second hint unchanged because it has no format field.
    Down("PlayerSkillFrame/LFImage1_0");
    EXPECT_FALSE(tb.Window("PlayerSkillFrame/LF1FogBtn")->isDisabled() == false);
    EXPECT_FALSE(tb.Window("PlayerSkillFrame/ProduceBtn")->isDisabled() == false);  // gathering makes nothing
    EXPECT_EQ(hint->StreamOut(), L"继续使用以提高熟练度");

    // Row 3 is selected again so forget is enabled; after answer 2 to box 1, the request carries
    // profession number 2, not the row index 3.
    Down("PlayerSkillFrame/LFImage1_3");
    tb.Click("PlayerSkillFrame/LF1FogBtn");
    Answer(1, 2);
    EXPECT_EQ(Requests("IRequestSender::ForgetLifePro"), std::vector<std::string>{"IRequestSender::ForgetLifePro(2)"});

    // The book is shown again before row 3 is reselected, so the later check that produce hides it
    // follows a real showing.
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
    Down("PlayerSkillFrame/LFImage1_3");
    tb.Click("PlayerSkillFrame/ProduceBtn");
    EXPECT_TRUE(tb.Shown(L"MakeFrame"));
    EXPECT_FALSE(tb.Shown(L"PlayerSkillFrame"));
    // The make frame is opened on the selected profession's number, 2.
    EXPECT_EQ(Frame<CMakeFrame>(L"MakeFrame")->GetLifePro(), 2);
}

TEST_F(SkillWindowsTest, PendingLifeJumpOpensTheLifePageOnce) {
    quenby::SkillBook().lifePros[0].proficiency = quenby::SkillBook().lifePros[0].proficiencyMax;
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
    Book()->SelectPage(1);
    tb.Wnd().HideFrameByName(L"PlayerSkillFrame");
    // The book is left on page 1 and hidden, and the jump is set while it is hidden, so the next
    // showing must itself move to page 3 and select profession 1.
    Book()->SetPendingLifeSkill(1);
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
    EXPECT_EQ(Book()->CurrentPage(), 3);
    EXPECT_EQ(Book()->SelectedLifeSkill(), 1);
    // A page switch refreshes once more with the jump, then drops it.
    Book()->SelectPage(0);
    tb.Wnd().HideFrameByName(L"PlayerSkillFrame");
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
    EXPECT_EQ(Book()->CurrentPage(), 3);
    EXPECT_EQ(Book()->SelectedLifeSkill(), 2);  // the first filled row
}

// The system bubble announcing a life skill whose proficiency is full: its click makes the next
// showing of the skill book open on that skill.
TEST_F(SkillWindowsTest, TheSkillBubbleSetsTheLifeJump) {
    struct Ref final : ISkillRef {
        // << binds tighter than |, so the key is (1 << 32) | 0x77, which is 0x100000077; the high
        // half, 1, is the skill the book later selects.
        uint64_t GetKey() const override { return uint64_t{1} << 32 | 0x77; }
    } ref;
    STRU_SKILL_NOTICE notice;
    notice.pSkillRef = &ref;
    quenby::SkillBook().lifePros[0].proficiency = quenby::SkillBook().lifePros[0].proficiencyMax;
    // The bubble frame is shown so it can receive the notice, and the book is moved away to page 1
    // so that opening on page 3 proves the jump.
    tb.Wnd().ShowFrame(L"SysBlebFrame", true, true);
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
    Book()->SelectPage(1);
    tb.Wnd().HideFrameByName(L"PlayerSkillFrame");
    // The notice is passed by address, so notice and ref must stay alive until the click that
    // reads them, which they do as locals of this test.
    tb.Publish(0x200BB4, 0, reinterpret_cast<uintptr_t>(&notice));
    ASSERT_TRUE(tb.Click("SysBlebFrame/Button1"));
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
    EXPECT_EQ(Book()->CurrentPage(), 3);
    EXPECT_EQ(Book()->SelectedLifeSkill(), 1);
}

TEST_F(SkillWindowsTest, OtherSkillsSkipTwoAndSixAndUseFollowsTheRules) {
    // Entry 2 is filled from entry 0, yet its Other2 frame is still expected hidden while Other3
    // shows.
    quenby::SkillBook().otherSkills[2] = quenby::SkillBook().otherSkills[0];
    OpenBook(5);
    EXPECT_FALSE(tb.Window("Other2PlayerSkillItemFrame/Frame")->isVisible());
    EXPECT_TRUE(tb.Window("Other3PlayerSkillItemFrame/Frame")->isVisible());
    // A right-button press on an icon sends the use request for that entry; Other1's icon sends
    // UseFunction(1).
    Down("Other1PlayerSkillItemFrame/Frame/Icon", CEGUI::RightButton);
    EXPECT_EQ(Requests("IRequestSender::UseFunction"), std::vector<std::string>{"IRequestSender::UseFunction(1)"});
    // Once a quest id is listed, the Other3 icon shows hint 4038 instead, and the request count
    // stays at 1.
    quenby::SkillBook().questIds = {24002};
    tb.Sim().SetHintText(4038, L"任务中无法使用");
    Down("Other3PlayerSkillItemFrame/Frame/Icon", CEGUI::RightButton);
    EXPECT_TRUE(HintShown(L"任务中无法使用"));
    EXPECT_EQ(Requests("IRequestSender::UseFunction").size(), 1u);
    tb.Click("PlayerSkillFrame/OtherSkUseBtn");
    // The use button sends a request as well; its last request names entry 0.
    EXPECT_EQ(Requests("IRequestSender::UseFunction").back(), "IRequestSender::UseFunction(0)");
}

TEST_F(SkillWindowsTest, StudyWindowTestsTheSelectedLineAndSendsTheStudy) {
    tb.Sim().Hero().level = 20;
    quenby::Items().heroInfo.nExperience = 5000;
    tb.Wnd().ShowFrame(L"BattleSkillStudyFrame", true, true);
    auto* study = Frame<CBattleSkillStudyFrame>(L"BattleSkillStudyFrame");
    EXPECT_EQ(study->GetSelectedLine(), 0);
    EXPECT_EQ(Text("BattleSkillStudyFrame/Point1"), "3000");
    EXPECT_EQ(Text("BattleSkillStudyFrame/SKImage1Text1"), "心法");
    // The study state depends on the demo gold and crystal, so the check compares the button with
    // whether their sum reaches 500 rather than fixing a value.
    const bool enoughMoney = tb.Window("BattleSkillStudyFrame/UpBtn")->isDisabled() == false;
    const std::string gold = Text("BattleSkillStudyFrame/GoldText");
    EXPECT_EQ(enoughMoney, std::stol(gold) + std::stol(Text("BattleSkillStudyFrame/Crystal0")) >= 500);

    // Line 1 is below line 0 (8 < 12) and its next level exists.
    quenby::SkillBook().lines[0].line.moneyCost = 0;
    // With both money costs at zero, funds no longer decide the button, so its state follows only
    // the line rules.
    quenby::SkillBook().lines[1].line.moneyCost = 0;
    Down("BattleSkillStudyFrame/SKImage1_1");
    EXPECT_TRUE(tb.Window("BattleSkillStudyFrame/UpBtn")->isDisabled() == false);
    tb.Click("BattleSkillStudyFrame/UpBtn");
    // Exactly one study request is recorded, with the arguments -1, 0 and 1.
    EXPECT_EQ(Requests("ISkillMgr::StudySkill"), std::vector<std::string>{"ISkillMgr::StudySkill(-1,0,1)"});

    // A row without a line leaves study disabled and sends nothing.
    tb.Sim().ClearRequests();
    Down("BattleSkillStudyFrame/SKImage1_4");
    EXPECT_FALSE(tb.Window("BattleSkillStudyFrame/UpBtn")->isDisabled() == false);
    tb.Click("BattleSkillStudyFrame/UpBtn");
    EXPECT_TRUE(Requests("ISkillMgr::StudySkill").empty());

    // A local responder counts messages published under this id while it is subscribed; it is
    // unsubscribed before it goes out of scope, so the publisher is not left with a pointer to it.
    struct Closed : IMessageResponder {
        int count = 0;
        void OnMessage(uint32_t, uintptr_t, uintptr_t) override { ++count; }
    } closed;
    tb.Mgr().GetPublisher()->Subscribe(2099382, &closed);
    tb.Click("BattleSkillStudyFrame/Close");
    tb.Mgr().GetPublisher()->Unsubscribe(2099382, &closed);
    EXPECT_FALSE(tb.Shown(L"BattleSkillStudyFrame"));
    // The close click must publish that message exactly once.
    EXPECT_EQ(closed.count, 1);
}

TEST_F(SkillWindowsTest, ProfessionChoiceRowsAndRequests) {
    // 5000000000 is larger than 4294967296, the 32-bit limit, so the point text proves the value
    // is shown without truncation.
    quenby::Items().heroInfo.nExperience = 5000000000LL;
    tb.Wnd().ShowFrame(L"SelLifeProFrame", true, true);
    auto* choice = Frame<CSelLifeProFrame>(L"SelLifeProFrame");
    // Permanent 1 and 4 fill rows 0..; forgettable 2 and 3 rows 3.. (from the last index down).
    EXPECT_EQ(Text("SelLifeProFrame/LFImage1Text0"), "烹饪");
    EXPECT_EQ(Text("SelLifeProFrame/LFImage1Text1"), "采药");
    EXPECT_EQ(Text("SelLifeProFrame/LFImage1Text3"), "裁缝");
    // Profession 4 is selected when the frame opens, the button reads the learn text, and clicking
    // it sends LearnLifePro(4).
    EXPECT_EQ(choice->GetSelected(), 4);
    EXPECT_EQ(Text("SelLifeProFrame/Point2"), "5000000000");
    EXPECT_EQ(FromGuiString(tb.Window("SelLifeProFrame/StudyBtn")->getText()), L"学习");
    tb.Click("SelLifeProFrame/StudyBtn");
    EXPECT_EQ(Requests("IRequestSender::LearnLifePro"), std::vector<std::string>{"IRequestSender::LearnLifePro(4)"});

    // Two forgettable professions learned hide the unlearned forgettable one.
    quenby::SkillBook().lifePros[2].level = 0;
    quenby::SkillBook().lifePros.push_back(quenby::SkillBook().lifePros[1]);
    quenby::SkillBook().lifePros.back().number = 5;
    tb.Publish(0x200597, kResultOk);
    EXPECT_FALSE(tb.Window("SelLifeProFrame/LFImage1_5")->isVisible());

    // Selecting row 1, a learned profession, changes the button to the upgrade text, and its click
    // sends UpgradeLifePro(1).
    Down("SelLifeProFrame/LFImage1_1");
    EXPECT_EQ(FromGuiString(tb.Window("SelLifeProFrame/StudyBtn")->getText()), L"升级");
    tb.Click("SelLifeProFrame/StudyBtn");
    EXPECT_EQ(Requests("IRequestSender::UpgradeLifePro"), std::vector<std::string>{"IRequestSender::UpgradeLifePro(1)"});

    tb.Sim().SetHintText(9149, L"%s熟练度%d/%d");
    uint8_t record[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    // The result message carries a pointer to the record, so the record must stay alive until
    // Publish returns; the hint is formatted from text 9149.
    tb.Publish(0x200599, kResultOk, reinterpret_cast<uintptr_t>(record));
    EXPECT_TRUE(HintShown(L"采药熟练度90/160"));
}
