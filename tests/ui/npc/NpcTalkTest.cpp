// The NPC dialogue: the NPC page the game logic answers an NPC interaction with, the service options
// an NPC's masks give, the requests choices send, the windows grants open, quest pages with their
// answer codes and awards, and the rules by which the talk ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "WindowReads.h"
#include "frames/npc/NpcTalkFrame.h"
#include "quenby/NpcTalk.h"
#include "wendrel/RichEdit.h"
#include "quenby/Sim.h"
#include "quenby/SimSheet.h"
#include "quenby/SimSocial.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {

// The NPC id every test registers; requests name it in decimal, as 21000.
constexpr uint32_t kNpc = 21000;
// The object handle that Interact publishes: the NPC id with the top four bits set, 0xF0000000 |
// 21000, which RequestNpcTalk carries in decimal.
constexpr uint32_t kNpcObject = 0xF0000000u | kNpc;
// The top bit marks a granted result, both as Grant's first argument and as the granted MSG_2005F4
// result; a refusal carries a hint id instead.
constexpr uint32_t kGranted = 0x80000000u;

// Option ids pack a kind and a value as kind * 256 + value: Id(103, 1) is 26369 and Id(100, 0) is
// 25600.
uint32_t Id(uint32_t kind, uint32_t value) { return kind * 256 + value; }
// The option window's name joins the decimal kind and value with no separator: EntryName(105, 6)
// is item-1056 and EntryName(100, 0) is item-1000.
std::string EntryName(uint32_t kind, uint32_t value) {
    return "item-" + std::to_string(kind) + std::to_string(value);
}

class NpcTalkTest : public ::testing::Test {
protected:
    // The NPC gets a name, a greeting and an option line. The option line is the NPC's own entry,
    // Id(100, 0), which ends most option lists. The hero is level 25, which the level-based cases
    // rely on.
    void SetUp() override {
        STRU_NPC_TALK_RECORD npc;
        npc.strName = L"村长";
        npc.info.strGreeting = L"年轻人，你来得正好。";
        npc.info.strOptionLine = L"我只是路过";
        Talk().npcs[kNpc] = npc;
        tb.Sim().Hero().level = 25;
    }
    static quenby::SimNpcTalk& Talk() { return quenby::NpcTalk(); }
    // Indexes the shared table, so it yields the record SetUp stored; tests change its masks
    // before calling Interact.
    STRU_NPC_TALK_RECORD& Npc() { return Talk().npcs[kNpc]; }
    // Null when the dialog is absent or of another class; tests assert on it before use.
    KZ::CNpcTalkFrame* Frame() { return dynamic_cast<KZ::CNpcTalkFrame*>(tb.Wnd().GetDlg(L"NpcTalkFrame", true)); }
    // The player acts on the NPC: the normal state's behaviour announces it.
    void Interact() { tb.Publish(MSG_NPC_INTERACT, kNpcObject, 0); }
    // Builds the 16-byte grant record. Bytes 0 to 7 stay zero, bytes 8 to 11 hold first and bytes
    // 12 to 15 hold second, low byte first, so first 0x4000000 gives record[11] = 0x04. The record
    // lives on the stack, so the message has to be handled within Publish.
    void Grant(uint32_t first, uint32_t second) {
        uint8_t record[16] = {};
        for (int i = 0; i < 4; ++i) {
            record[8 + i] = static_cast<uint8_t>(first >> (8 * i));
            record[12 + i] = static_cast<uint8_t>(second >> (8 * i));
        }
        tb.Publish(MSG_2005F7, kGranted, reinterpret_cast<uintptr_t>(record));
    }
    // True only when some request's full text equals text; a request with other arguments does not
    // match.
    bool Asked(const std::string& text) {
        for (const quenby::SimRequest& r : tb.Sim().Requests())
            if (r.Text() == text)
                return true;
        return false;
    }
    // Creates or overwrites quest id with a single page 0: a fixed speech and one option per text,
    // with their other fields 0. An empty list makes a page with no options.
    STRU_TALK_QUEST& Quest(uint16_t id, const std::vector<std::wstring>& options) {
        STRU_TALK_QUEST& quest = Talk().quests[id];
        quest.wId = id;
        quest.strName = L"任务" + std::to_wstring(id);
        STRU_TALK_PAGE page;
        page.strSpeech = L"树林里传来怪声。";
        for (const std::wstring& text : options)
            page.options.push_back(STRU_TALK_OPTION{text, 0, 0, 0});
        quest.pages[0] = page;
        return quest;
    }
    CTestbed tb;
};

// The demo's village head stands in the walking scene; a click on him opens his page.
TEST_F(NpcTalkTest, AClickOnTheNpcInTheSceneOpensHisPage) {
    // The state, map, view size and GUI state message set up the walking scene before the scenario
    // places the NPC.
    quenby::Sim().State().state = 0;
    GetGlobalMapMgr()->ChangeMap(555, 0);
    GetGlobalMapMgr()->GetCurMap()->GetView()->SetViewSize(1024, 768);
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
    ASSERT_TRUE(quenby::RunNpcTalkScenario(L"npctalk", {}));
    // Win32 mouse messages carry x in the low word and y in the high word, so 730, 470 packs as
    // 470 << 16 | 730, the same point the cursor moved to.
    const LPARAM at = static_cast<LPARAM>(470 << 16 | 730);
    tb.MoveMouse(730, 470);
    tb.Mgr().WndProc(nullptr, WM_LBUTTONDOWN, 0, at);
    tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, at);
    // The scene objects are cleared before the asserts, so an assertion that returns early does
    // not leave them for the next test.
    tolvane::ClearObjects();
    ASSERT_TRUE(tb.Shown(L"NpcTalkFrame"));
    EXPECT_EQ(Frame()->GetNpcId(), kNpc);
    // Six services, the quest that may be taken, the quest under way, the NPC's own line.
    EXPECT_EQ(Frame()->GetOptionIds(), (std::vector<uint32_t>{Id(0, 0), Id(6, 0), Id(14, 0), Id(22, 0), Id(23, 0),
                                                              Id(28, 0), Id(103, 0), Id(103, 1), Id(100, 0)}));
}

// Each service mask gives its options in the fixed order, the NPC's own line last.
TEST_F(NpcTalkTest, AnInteractionShowsTheOptionsTheMasksGive) {
    // Each case sets both masks and the hero's school; the NPC's own line is appended to the
    // expected options.
    struct Case {
        const char* name;
        uint32_t first, second;
        uint8_t school;
        std::vector<uint32_t> options;
    };
    // 0xFC0 covers the six bits from 0x40 to 0x800. School 2 gets one skill study option from 0x40
    // | 0x80 | 0x100, while school 0 or 7 gets none. The fixed order case lists options in an
    // order other than that of their mask bits.
    const std::vector<Case> cases = {
        {"warehouse", 0x10, 0, 0, {Id(0, 0)}},
        {"fixed order", 0x10 | 0x40000000 | 0x10000, 0, 0, {Id(35, 0), Id(26, 0), Id(0, 0)}},
        {"shop", 0x1000, 0, 0, {Id(6, 0)}},
        {"pk pair", 0x80000, 0, 0, {Id(104, 11), Id(104, 12)}},
        {"skill study of the hero's school", 0, 0x40 | 0x80 | 0x100, 2, {Id(17, 0)}},
        {"no school, no skill study", 0, 0x40 | 0x80, 0, {}},
        {"school out of range", 0, 0xFC0, 7, {}},
        {"merchant run needs the goods or the guild estate", 0x40000, 0, 0, {}},
        {"marriage registration", 0, 0x40000, 0, {Id(38, 1), Id(38, 3)}},
        {"divorce", 0, 0x80000, 0, {Id(39, 4), Id(39, 5)}},
        {"healing", 0, 0x10, 0, {Id(30, 0)}},
        {"second-mask tail", 0, 0x800000 | 0x100000, 0, {Id(40, 0), Id(43, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Npc().dwFirstMask = c.first;
        Npc().dwSecondMask = c.second;
        tb.Sim().ClearRequests();
        KZ::CNpcTalkFrame* talk = Frame();
        ASSERT_NE(talk, nullptr);
        // A forced end closes any talk left from the previous case, so each interaction starts
        // fresh.
        talk->EndTalk(true);
        // Set before Interact, because the skill study option depends on the school at the time
        // the page is built.
        quenby::Sheet().school = c.school;
        Interact();
        EXPECT_TRUE(Asked("IRequestSender::RequestNpcTalk(" + std::to_string(kNpcObject) + ")"));
        ASSERT_TRUE(tb.Shown(L"NpcTalkFrame"));
        std::vector<uint32_t> expected = c.options;
        expected.push_back(Id(100, 0));
        EXPECT_EQ(talk->GetOptionIds(), expected);
        EXPECT_EQ(talk->GetNpcId(), kNpc);
    }
}

// The portrait's place follows its height; a file the client lacks leaves the portrait empty.
TEST_F(NpcTalkTest, ThePortraitSitsOnTheSpeechAndAMissingFileShowsNone) {
    // A portrait 200 high keeps its height and is placed with its top at 56. The second record
    // names a file the client lacks, and the interaction must still not throw.
    Npc().info.dwPortraitId = 301;
    Talk().portraits[quenby::PortraitKey(301, 0, 1)] = STRU_TALK_PORTRAIT{L"pic\\race\\big1.png", 220, 200};
    Interact();
    ASSERT_TRUE(tb.Shown(L"NpcTalkFrame"));
    CEGUI::Window* icon = tb.Window("NpcTalkFrame/NpcIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getHeight().d_offset, 200.f);
    EXPECT_FLOAT_EQ(icon->getYPosition().d_offset, 56.f);
    EXPECT_EQ(WindowText(tb, "NpcTalkFrame/NpcName"), L"村长");
    Talk().portraits[quenby::PortraitKey(301, 0, 1)] = STRU_TALK_PORTRAIT{L"pic\\npc\\none.png", 220, 200};
    // A forced end comes first, so the second interaction builds the page again with the new
    // record.
    Frame()->EndTalk(true);
    EXPECT_NO_THROW(Interact());
    EXPECT_TRUE(tb.Shown(L"NpcTalkFrame"));
}

TEST_F(NpcTalkTest, ServiceNamesComeFromTheGameDataWithAFallback) {
    // Only mask 0x10 has a name in the game data; mask 0x400's entry, kind 1, falls back to the
    // fixed text 策划很懒.
    Talk().serviceNames[{0x10, 0}] = L"仓库";
    Npc().dwFirstMask = 0x10 | 0x400;
    Interact();
    EXPECT_EQ(WindowText(tb, EntryName(0, 0)), L"仓库");
    EXPECT_EQ(WindowText(tb, EntryName(1, 0)), L"策划很懒");
    EXPECT_EQ(WindowText(tb, EntryName(100, 0)), L"我只是路过");
    EXPECT_EQ(tb.Window(EntryName(0, 0))->getProperty("ItemIcon"), "set:HomeFrame3  image:NpcFuncImg");
}

// A plain service asks the game logic with its kind's masks; the page waits for the grant.
TEST_F(NpcTalkTest, ChoosingAServiceSendsItsMasks) {
    struct Case {
        uint32_t first, second, kind;
        std::string request;
    };
    const std::vector<Case> cases = {
        {0x4000000, 0, 22, "IRequestSender::RequestNpcService(21000,67108864,0)"},
        {0x400000, 0, 14, "IRequestSender::RequestNpcService(21000,4194304,0)"},
        {0, 0x1000, 28, "IRequestSender::RequestNpcService(21000,0,4096)"},
        {0x1000, 0, 6, "IRequestSender::RequestNpcService(21000,4096,0)"},
    };
    // With grants switched off the sim leaves the request unanswered, so the page stays open after
    // the click.
    Talk().grantServices = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        Npc().dwFirstMask = c.first;
        Npc().dwSecondMask = c.second;
        Interact();
        // Cleared after Interact, so only the request sent by the click is looked for. The masks
        // appear in decimal: 0x4000000 is 67108864, 0x400000 is 4194304 and 0x1000 is 4096.
        tb.Sim().ClearRequests();
        ASSERT_TRUE(tb.Click(EntryName(c.kind, 0)));
        EXPECT_TRUE(Asked(c.request));
        EXPECT_TRUE(tb.Shown(L"NpcTalkFrame"));
        // A forced end, so the next case's interaction opens a new page.
        Frame()->EndTalk(true);
    }
}

// A grant opens its window and closes the dialogue.
TEST_F(NpcTalkTest, AGrantOpensItsWindow) {
    struct Case {
        uint32_t first, second;
        std::vector<std::wstring> frames;
    };
    const std::vector<Case> cases = {
        {0x10, 0, {L"StorehouseFrame", L"PlayerItemFrame"}},
        {0x400000, 0, {L"PetNaturalUpFrame"}},
        {0, 0x1000, {L"CarryRecordFrame"}},
        {0x10000000, 0, {L"NpcAwardFrame"}},
        {0, 0x20, {L"DyeFrame"}},
        {0, 0x20000, {L"HonorShopFrame"}},
        {0x400, 0, {L"SelLifeProFrame"}},
        {0x100000, 0, {L"AuthenticateFrame", L"PlayerItemFrame"}},
        {0x1000, 0, {L"ShopFrame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << "," << c.second);
        // The target windows are hidden first, so the checks below see the grant opening them.
        // Some grants open a pair of windows.
        for (const std::wstring& frame : c.frames)
            tb.Wnd().ShowFrame(frame.c_str(), false, true);
        Npc().dwFirstMask = c.first;
        Npc().dwSecondMask = c.second;
        Interact();
        ASSERT_TRUE(tb.Shown(L"NpcTalkFrame"));
        Grant(c.first, c.second);
        for (const std::wstring& frame : c.frames)
            EXPECT_TRUE(tb.Shown(frame)) << std::string(frame.begin(), frame.end());
        EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
    }
}

// School 2 matches bit 0x80: a grant for 0x40 closes the dialogue without the study window, and a
// grant for 0x80 opens it.
TEST_F(NpcTalkTest, AGrantOfAnotherSchoolsSkillStudyOnlyClosesTheDialogue) {
    quenby::Sheet().school = 2;
    Npc().dwSecondMask = 0x80;
    Interact();
    Grant(0, 0x40);
    EXPECT_FALSE(tb.Shown(L"BattleSkillStudyFrame"));
    EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
    Interact();
    Grant(0, 0x80);
    EXPECT_TRUE(tb.Shown(L"BattleSkillStudyFrame"));
}

// The master seeking page by level; its candidate choice opens the candidate list and asks for it.
TEST_F(NpcTalkTest, TheMasterPagesOfferByLevelAndOpenTheMentorshipWindows) {
    // Unlike the grants of the previous test, 0x4000000 keeps the dialogue open and replaces the
    // options with the master page. Level 25 sees 3, 4, 6 and 8, level 35 only 3 and 4, and level
    // 40 sees 3, 4, 5 and 7.
    struct Case {
        int32_t level;
        std::vector<uint32_t> options;
    };
    const std::vector<Case> cases = {
        {25, {Id(105, 3), Id(105, 4), Id(105, 6), Id(105, 8)}},
        {35, {Id(105, 3), Id(105, 4)}},
        {40, {Id(105, 3), Id(105, 4), Id(105, 5), Id(105, 7)}},
    };
    Npc().dwFirstMask = 0x4000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        tb.Sim().Hero().level = c.level;
        Interact();
        Grant(0x4000000, 0);
        EXPECT_TRUE(tb.Shown(L"NpcTalkFrame"));
        EXPECT_EQ(Frame()->GetOptionIds(), c.options);
    }
    tb.Sim().Hero().level = 25;
    Interact();
    Grant(0x4000000, 0);
    tb.Sim().ClearRequests();
    // Option 6 signs up with 2; option 3 opens the candidate list and asks for the candidates with
    // 1 and 0.
    tb.Click(EntryName(105, 6));
    EXPECT_TRUE(Asked("IMasterMgr::SignUp(2)"));
    tb.Click(EntryName(105, 3));
    EXPECT_TRUE(tb.Shown(L"CandidateFrame"));
    EXPECT_TRUE(Asked("IMasterMgr::RequestCandidates(1,0)"));
}

// A window the talk opened ends the talk when it closes.
TEST_F(NpcTalkTest, ClosingAServiceWindowEndsTheTalk) {
    // As a master with two relations, the hero sees option 2 of the master kind before the NPC
    // line.
    quenby::SocialWorld().isMaster = true;
    Talk().relationCount = 2;
    Npc().dwFirstMask = 0x20000000;
    Interact();
    Grant(0x20000000, 0);
    EXPECT_EQ(Frame()->GetOptionIds(), (std::vector<uint32_t>{Id(105, 2), Id(105, 0)}));
    tb.Click(EntryName(105, 2));
    // The apprentice window opens over the talk; cancelling it ends the talk once and resets the
    // task dialogue once.
    ASSERT_TRUE(tb.Shown(L"ApprenticeFrame"));
    EXPECT_TRUE(tb.Shown(L"NpcTalkFrame"));
    tb.Sim().ClearRequests();
    tb.Click("ApprenticeFrame/CancelButton");
    EXPECT_EQ(tb.Sim().CountRequests("CNpcTalkFrame::EndTalk"), 1u);
    EXPECT_EQ(tb.Sim().CountRequests("ITaskDataMgr::ResetDialogue"), 1u);
    EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
    // The warehouse announces its closing by message.
    Npc().dwFirstMask = 0x10;
    Interact();
    tb.Sim().ClearRequests();
    // The warehouse's closing arrives as a message rather than a button click, with the same
    // single reset and end of talk.
    tb.Publish(MSG_NPC_SUBWINDOW_CLOSED);
    EXPECT_EQ(tb.Sim().CountRequests("ITaskDataMgr::ResetDialogue"), 1u);
    EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
}

// A quest's talk lock keeps the window open unless the end is forced; a missing record locks nothing.
TEST_F(NpcTalkTest, TheCurrentQuestHoldsTheTalkOpenUnlessForced) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint8_t flagByte;
        bool force;
        bool staysOpen;
    };
    // Bits 14 and 16 of the flags and a flag byte of 1 hold the talk open; bit 15 does not, and a
    // forced end overrides bit 14.
    const std::vector<Case> cases = {
        {"bit 14", 1u << 14, 0, false, true},   {"bit 16", 1u << 16, 0, false, true},
        {"forced answer", 0, 1, false, true},   {"no lock", 1u << 15, 0, false, false},
        {"bit 14 forced", 1u << 14, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds quest 501, lists it for the NPC with state 1 and opens its page
        // through MSG_200856 before trying to end the talk.
        STRU_TALK_QUEST& quest = Quest(501, {L"好的"});
        quest.dwFlags = c.flags;
        quest.byFlagByte = c.flagByte;
        Talk().npcTasks[kNpc] = {501};
        Talk().npcTaskStates[501] = 1;
        Interact();
        tb.Publish(MSG_200856, 501, 0);
        ASSERT_TRUE(tb.Shown(L"NpcTalkFrame"));
        Frame()->EndTalk(c.force);
        EXPECT_EQ(tb.Shown(L"NpcTalkFrame"), c.staysOpen);
        // Forced, so a held window does not carry into the next case.
        Frame()->EndTalk(true);
    }
    // With no records the page for 501 is refused, and a plain end closes the window.
    Talk().quests.clear();
    Interact();
    tb.Publish(MSG_200856, 501, 0);  // no record: the page is refused, the talk is not held
    Frame()->EndTalk(false);
    EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
}

// A service result ends the talk whether granted or refused; a refusal shows its text first. Every
// end tells the task logic which quest's dialogue ended.
TEST_F(NpcTalkTest, AServiceResultEndsTheTalkEitherWay) {
    tb.Sim().SetHintText(7102, L"你的等级不够");
    // A granted result carries kGranted; a refused one carries hint id 7102, whose text must be
    // the newest hint. Both end the talk with one reset and one end of dialogue, and a grant adds
    // no hint.
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "granted" : "refused");
        Npc().dwFirstMask = 0x10;
        Interact();
        ASSERT_TRUE(tb.Shown(L"NpcTalkFrame"));
        tb.Sim().ClearRequests();
        const size_t hints = tb.Hints().size();
        tb.Publish(MSG_2005F4, granted ? kGranted : 7102u, 0);
        EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
        EXPECT_EQ(tb.Sim().CountRequests("ITaskDataMgr::ResetDialogue"), 1u);
        EXPECT_EQ(tb.Sim().CountRequests("ITaskMgr::EndDialogue"), 1u);
        if (granted) {
            EXPECT_EQ(tb.Hints().size(), hints);
        } else {
            ASSERT_EQ(tb.Hints().size(), hints + 1);
            EXPECT_EQ(tb.Hints().back(), L"你的等级不够");
        }
    }
    // With quest 501's page open, a forced end tells the task logic EndDialogue(501, 255).
    Quest(501, {L"好的"});
    Talk().npcTasks[kNpc] = {501};
    Talk().npcTaskStates[501] = 1;
    Interact();
    tb.Publish(MSG_200856, 501, 0);
    tb.Sim().ClearRequests();
    Frame()->EndTalk(true);
    EXPECT_TRUE(Asked("ITaskMgr::EndDialogue(501,255)"));
}

// Choosing a quest starts it; the page's answers carry the option in the low and the award slot in
// the high four bits.
TEST_F(NpcTalkTest, QuestPagesAnswerWithTheOptionAndTheChosenAward) {
    // Quest 502 has no options and state 1. Page 1 of 501 is a copy of page 0, and nextPages sends
    // option 0 of 501 there.
    Quest(501, {L"好的", L"再想想"});
    Talk().npcTasks[kNpc] = {501, 502};
    Quest(502, {});
    Talk().npcTaskStates[502] = 1;
    Talk().nextPages[{501, 0}] = 1;
    Talk().quests[501].pages[1] = Talk().quests[501].pages[0];
    Interact();
    // Both quests come before the NPC line; 501 shows the plain quest icon and 502 the icon the
    // test expects for a quest not yet complete.
    EXPECT_EQ(Frame()->GetOptionIds(), (std::vector<uint32_t>{Id(103, 0), Id(103, 1), Id(100, 0)}));
    EXPECT_EQ(tb.Window(EntryName(103, 0))->getProperty("ItemIcon"), "set:HomeFrame3  image:TaskImg");
    EXPECT_EQ(tb.Window(EntryName(103, 1))->getProperty("ItemIcon"), "set:HomeFrame3  image:TaskNoComImg");
    tb.Click(EntryName(103, 0));
    // Choosing the quest answers with option 0 and 255, with no award chosen.
    EXPECT_TRUE(Asked("ITaskMgr::AnswerDialogue(501,0,255,0)"));
    tb.Publish(MSG_200856, 501, 0);
    EXPECT_EQ(Frame()->GetQuestId(), 501u);
    EXPECT_EQ(Frame()->GetOptionIds(), (std::vector<uint32_t>{Id(100, 0), Id(100, 1)}));
    tb.Click(EntryName(100, 1));
    // The answer byte holds the option in the low four bits and the award slot in the high four.
    // With no award the high bits are 0xF, so option 1 gives 0xF1, which is 241.
    EXPECT_TRUE(Asked("ITaskMgr::AnswerDialogue(501,10001,241,0)"));  // 0xF0 ^ 1
    // The next page came; a refused answer ends the talk.
    EXPECT_TRUE(tb.Shown(L"NpcTalkFrame"));
    // The sim answers the next choice with 0x30000001, and after it the talk is over.
    Talk().answerResult = 0x30000001;
    tb.Click(EntryName(100, 0));
    EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
}

TEST_F(NpcTalkTest, ACompletingOptionNeedsAChosenAwardWhenTheAwardListsItems) {
    STRU_TALK_QUEST& quest = Quest(501, {L"完成"});
    // Unlike Quest's default of 0, 0, this option has 1, 1, and with it a click needs a chosen
    // award.
    quest.pages[0].options[0] = STRU_TALK_OPTION{L"完成", 1, 1, 0};
    // Awards hold item ids in the high 32 bits: 7001, 7002 and 7001 again. The repeat adds no
    // slot, so two slots show in a frame 40 high.
    quest.awards = {uint64_t{7001} << 32, uint64_t{7002} << 32, uint64_t{7001} << 32};
    Talk().taskStates[501] = 2;
    Interact();
    tb.Publish(MSG_200856, 501, 0);
    EXPECT_TRUE(WindowVisible(tb, "NpcTalkFrame/ItemBG0"));
    EXPECT_TRUE(WindowVisible(tb, "NpcTalkFrame/ItemBG1"));
    EXPECT_FALSE(WindowVisible(tb, "NpcTalkFrame/ItemBG2"));  // the same item again adds no slot
    EXPECT_FLOAT_EQ(tb.Window("NpcTalkFrame/ItemBG")->getHeight().d_offset, 40.f);
    tb.Sim().SetHintText(4024, L"请选择奖励");
    // Without a chosen award no answer is sent; the talk ends and hint 4024 is shown.
    tb.Click(EntryName(100, 0));
    EXPECT_EQ(tb.Sim().CountRequests("ITaskMgr::AnswerDialogue"), 0u);
    EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
    ASSERT_FALSE(tb.Hints().empty());
    EXPECT_EQ(tb.Hints().back(), L"请选择奖励");
    // With the second slot chosen the answer carries it.
    Interact();
    tb.Publish(MSG_200856, 501, 0);
    // Clicking slot 1 marks it, and the answer then carries 1 << 4 | 0 = 16.
    tb.Click("NpcTalkFrame/ItemBG1");
    EXPECT_EQ(tb.Window("NpcTalkFrame/ItemBG1")->getProperty("FrameEnabled"), "true");
    tb.Click(EntryName(100, 0));
    EXPECT_TRUE(Asked("ITaskMgr::AnswerDialogue(501,10001,16,0)"));
}

TEST_F(NpcTalkTest, OneCompletableQuestGoesStraightToItsDialogue) {
    Quest(501, {L"完成"});
    Quest(502, {});
    Talk().npcTasks[kNpc] = {501, 502};
    // Quest 501 has state 2 and 502 has state 0, so the interaction answers 501 at once with 0 and
    // 255.
    Talk().npcTaskStates[501] = 2;
    Talk().npcTaskStates[502] = 0;
    Interact();
    EXPECT_TRUE(Asked("ITaskMgr::AnswerDialogue(501,0,255,0)"));
    EXPECT_EQ(tb.Window(EntryName(103, 0))->getProperty("ItemIcon"), "set:HomeFrame3  image:TaskComImg");
    // The NPC's own line is left out: the quest's page follows.
    EXPECT_EQ(Frame()->GetQuestId(), 501u);
    EXPECT_EQ(Frame()->GetOptionIds(), std::vector<uint32_t>{Id(100, 0)});
    EXPECT_EQ(WindowText(tb, EntryName(100, 0)), L"完成");
}

TEST_F(NpcTalkTest, ClosingAForcedAnswerPageAnswersItsFirstOption) {
    STRU_TALK_QUEST& quest = Quest(501, {L"只能答应"});
    // Flag byte 1 makes the page need an answer. The close button answers option 0 with no award,
    // 0xF0 = 240, and the window stays open for the next page.
    quest.byFlagByte = 1;
    Interact();
    tb.Publish(MSG_200856, 501, 0);
    tb.Click("NpcTalkFrame/CloseButton");
    EXPECT_TRUE(Asked("ITaskMgr::AnswerDialogue(501,10001,240,0)"));
    EXPECT_TRUE(tb.Shown(L"NpcTalkFrame"));
}

TEST_F(NpcTalkTest, TheMatchResultPageIsClosedByItsOption) {
    // Message 0x2004E6 opens a standalone page with its own close option and the failure speech,
    // with no NPC interaction first.
    tb.Publish(0x2004E6, 0, 0);
    ASSERT_TRUE(tb.Shown(L"NpcTalkFrame"));
    EXPECT_EQ(WindowText(tb, EntryName(100, 0)), L"关闭");
    auto* speech = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("NpcTalkFrame/NpcContent"));
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->StreamOut(), L"匹配失败！");
    tb.Publish(MSG_200B74, 0, 0);  // the standalone page ignores the quest end
    EXPECT_TRUE(tb.Shown(L"NpcTalkFrame"));
    // Only its own option closes it.
    tb.Click(EntryName(100, 0));
    EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
}

// Healing costs the shortfalls; no cost ends the talk, the whole money is enough.
TEST_F(NpcTalkTest, HealingAsksForItsCostAndRequestsOnConfirmation) {
    quenby::SimHint box;
    box.msgBoxKind = 2;
    box.text = L"治疗需要%s";
    tb.Sim().SetHint(9087, box);
    tb.Sim().SetHintText(9037, L"钱不够");
    Npc().dwSecondMask = 0x10;
    STRU_NPC_TALK_HERO& hero = Talk().hero;
    hero.adwMaxPoints[0] = 1000;
    hero.adwMaxPoints[1] = 500;
    struct Case {
        uint32_t life, mana;
        int64_t money;
        bool asks;
        std::wstring hint;
    };
    // With money equal to the cost the box still opens; one unit less shows hint 9037 instead.
    const std::vector<Case> cases = {
        {1000, 500, 100, false, L""},     // nothing to heal
        {500, 0, 15, true, L"治疗需要15"},  // 500 / 100 + 500 / 50, money just enough
        {500, 0, 14, false, L"钱不够"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        hero.adwPoints[0] = c.life;
        hero.adwPoints[1] = c.mana;
        tb.Sim().Hero().money = c.money;
        Interact();
        tb.Sim().ClearRequests();
        tb.Click(EntryName(30, 0));
        // With nothing to heal, the talk ends at once with no box; a shortfall of money also ends
        // it, after the hint.
        EXPECT_EQ(tb.Shown(L"MessageFrame"), c.asks);
        if (!c.hint.empty()) {
            ASSERT_FALSE(tb.Hints().empty());
            EXPECT_EQ(tb.Hints().back(), c.hint);
        }
        if (c.asks) {
            tb.Click("MessageFrame/OKButton");
            // Confirming sends the healing mask 0x10 as the second mask, 16.
            EXPECT_TRUE(Asked("IRequestSender::RequestNpcService(21000,0,16)"));
        } else {
            EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
        }
        Frame()->EndTalk(true);
    }
}

// PK switching: refused by level or by the present state, else confirmed and paid for.
TEST_F(NpcTalkTest, ThePkSwitchChecksLevelStateAndMoney) {
    quenby::SimHint box;
    box.msgBoxKind = 2;
    box.text = L"确定切换PK？";
    tb.Sim().SetHint(9101, box);
    tb.Sim().SetHint(9102, box);
    for (uint32_t id : {9092u, 9093u, 9094u, 9095u, 9096u})
        tb.Sim().SetHintText(id, L"hint" + std::to_wstring(id));
    Npc().dwFirstMask = 0x80000;
    struct Case {
        int32_t level;
        uint8_t pk;
        uint32_t value;
        int64_t money;
        std::wstring hint;  // empty: the box is confirmed
        bool requests;
    };
    // Value 11 needs pk 0 and value 12 needs pk 1. Level 20 is refused, 10000 money is enough and
    // 9999 is not. Each refusal has its own hint, from 9092 to 9096.
    const std::vector<Case> cases = {
        {20, 0, 11, 20000, L"hint9094", false}, {25, 1, 11, 20000, L"hint9093", false},
        {25, 0, 12, 20000, L"hint9096", false}, {25, 0, 11, 9999, L"hint9092", false},
        {25, 1, 12, 9999, L"hint9095", false},  {25, 0, 11, 10000, L"", true},
        {25, 1, 12, 10000, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " pk " << int(c.pk) << " value " << c.value);
        tb.Sim().Hero().level = c.level;
        tb.Sim().Hero().money = c.money;
        Talk().hero.byPk = c.pk;
        Interact();
        tb.Sim().ClearRequests();
        ASSERT_TRUE(tb.Click(EntryName(104, c.value)));
        // When the box opens it is confirmed. The request carries the first mask 0x80000, which is
        // 524288, and every case ends the talk.
        if (tb.Shown(L"MessageFrame"))
            tb.Click("MessageFrame/OKButton");
        EXPECT_EQ(Asked("IRequestSender::RequestNpcService(21000,524288,0)"), c.requests);
        if (!c.hint.empty()) {
            ASSERT_FALSE(tb.Hints().empty());
            EXPECT_EQ(tb.Hints().back(), c.hint);
        }
        EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
    }
}

TEST_F(NpcTalkTest, TheRemainingDoubleTimeIsShownInItsParts) {
    tb.Sim().SetHintText(9112, L"剩余%s");
    struct Case {
        uint32_t seconds;
        std::wstring text;
    };
    // 90061 seconds is 86400 + 3600 + 60 + 1, one of each part. Parts of 0 are left out, as 3600
    // shows, and 0 seconds shows the used-up text.
    const std::vector<Case> cases = {
        {90061, L"剩余1天1小时1分钟1秒"}, {3600, L"剩余1小时"}, {59, L"剩余59秒"}, {0, L"剩余已用尽"}};
    Npc().dwFirstMask = 0x40;
    for (const Case& c : cases) {
        Talk().hero.dwDoubleExpSeconds = c.seconds;
        Interact();
        // After the grant for 0x40, option 4 of kind 106 shows the remaining time as a hint and
        // ends the talk.
        Grant(0x40, 0);
        ASSERT_TRUE(tb.Click(EntryName(106, 4)));
        ASSERT_FALSE(tb.Hints().empty());
        EXPECT_EQ(tb.Hints().back(), c.text);
        EXPECT_FALSE(tb.Shown(L"NpcTalkFrame"));
    }
}

TEST_F(NpcTalkTest, AQuestPageWithoutRecordShowsTheTextAndNoPage) {
    // A quest page for 777, which has no record, shows hint 0x30000321 and leaves the frame with
    // no options.
    tb.Sim().SetHintText(0x30000321, L"任务数据错误");
    tb.Publish(MSG_200856, 777, 3);
    ASSERT_FALSE(tb.Hints().empty());
    EXPECT_EQ(tb.Hints().back(), L"任务数据错误");
    EXPECT_TRUE(Frame()->GetOptionIds().empty());
}

}  // namespace
