// The arena generals: the unlock rule and its confirmation, the choice of two generals with its
// countdown, the practice setup and the practice start.
#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaGenralFrame.h"
#include "frames/arena/ArenaGenralInfoFrame.h"
#include "frames/arena/ChooseArenaFrame.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimSkills.h"
#include "wendrel/WindowExt.h"

namespace {

class ArenaGeneralsTest : public ::testing::Test, public ArenaFixture {
protected:
    ArenaGeneralsTest() { KZ::CChooseArenaFrame::DisplayThrottle() = 0; }
    void SetGenerals(uint32_t unlocked, int32_t points) {
        quenby::Sheet().look.dwUnlockedGenerals = unlocked;
        quenby::Sheet().look.nGeneralPoints = points;
    }
    void AddGenerals(size_t count) {
        auto& list = quenby::SkillBook().unitCatalogue;
        while (list.size() < count) {
            STRU_SKILL_SHOW_INFO general = list.back();
            general.id = static_cast<uint8_t>(list.size() + 1);
            list.push_back(general);
        }
    }
    void ShowChoice(uint8_t mode) {
        Frame<KZ::CChooseArenaFrame>(L"ChooseArenaFrame")->SetMode(mode);
        tb.Wnd().HideFrameByName(L"ChooseArenaFrame");
        tb.Wnd().ShowFrame(L"ChooseArenaFrame", true, false);
    }
    // The portrait slot showing a general (1-based slot number), -1 when none shows it.
    int ChoiceSlotOf(uint8_t id) {
        for (int k = 1; k <= 18; ++k) {
            CEGUI::Window* bg = tb.Window("ChooseArenaFrame/BG_" + std::to_string(k));
            if (bg->isVisible() && tb.Window("ChooseArenaFrame/BagImage" + std::to_string(k))->getID() == id)
                return k;
        }
        return -1;
    }
    static void Accept(CEGUI::Combobox* combo) {
        CEGUI::WindowEventArgs args(combo);
        combo->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, args);
    }
    void ClickGeneral(uint8_t id) {
        const int slot = ChoiceSlotOf(id);
        ASSERT_GT(slot, 0);
        Click("ChooseArenaFrame/BagImage" + std::to_string(slot));
    }
};

TEST(ArenaUnlockRule, TriplesUnlockInOrderWithinThePoints) {
    struct Case {
        const char* what;
        size_t index;
        uint32_t unlocked;
        uint32_t cost;
        int32_t points;
        bool can;
    };
    const Case kCases[] = {
        {"first of a triple", 3, 0, 100, 100, true},
        {"second before the first", 4, 0, 100, 500, false},
        {"second after the first", 4, 1u << 3, 100, 500, true},
        {"third after only the first", 5, 1u << 3, 100, 500, false},
        {"third after the second", 5, 1u << 4, 100, 500, true},
        {"too dear", 4, 1u << 3, 501, 500, false},
        {"already unlocked", 3, 1u << 3, 0, 500, false},
        {"negative points", 0, 0, 0, -1, false},
        {"past the unlock bits", 40, 0xFFFFFFFFu, 0, 500, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(KZ::CanUnlockGeneral(c.index, c.unlocked, c.cost, c.points), c.can) << c.what;
}

// With no general unlocked only the first of each triple offers its button; a confirmed unlock
// sends the general's id, a cancelled one nothing, and another window's answer nothing either.
TEST_F(ArenaGeneralsTest, GeneralsWindowOffersUnlocksAndAsksFirst) {
    SetGenerals(0, 10000);
    tb.Wnd().ShowFrame(L"ArenaGenralFrame", true, true);
    std::vector<int> offered;
    for (int k = 1; k <= 18; ++k)
        if (Visible("ArenaGenralFrame/RelBtn" + std::to_string(k)))
            offered.push_back(k);
    EXPECT_EQ(offered, (std::vector<int>{1, 4, 7, 10, 13, 16}));
    EXPECT_TRUE(Visible("ArenaGenralFrame/Rel2"));
    EXPECT_EQ(Text("ArenaGenralFrame/ArenaID2Desc"), L"10000");

    // The text's placeholders take the name and the cost; a stray "%n" stays as it is.
    tb.Sim().SetHint(12073, quenby::SimHint{0, 0, 0, 2, 0, L"花费%d点解锁%s吗？%n"});
    quenby::Arena().answerUnlock = false;
    Click("ArenaGenralFrame/RelBtn1");
    EXPECT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(Text("MessageFrame/Text"), L"花费100点解锁关羽吗？%n");
    Click("MessageFrame/CancelButton");
    EXPECT_TRUE(Arena().empty());
    tb.Publish(MSG_MSGBOX_ANSWER, 1, 2);
    EXPECT_TRUE(Arena().empty()) << "an answer nobody asked this window for";

    quenby::Arena().answerUnlock = true;
    Click("ArenaGenralFrame/RelBtn1");
    Click("MessageFrame/OKButton");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::UnlockArenaGeneral(1)"}));
    // The answer refreshes: general 1 is unlocked, general 2 may follow, general 3 not yet.
    EXPECT_FALSE(Visible("ArenaGenralFrame/RelBtn1"));
    EXPECT_FALSE(Visible("ArenaGenralFrame/Rel1"));
    EXPECT_TRUE(Visible("ArenaGenralFrame/RelBtn2"));
    EXPECT_TRUE(Visible("ArenaGenralFrame/Rel3"));
}

// A list longer than the eighteen slots stops at the last slot, in both windows.
TEST_F(ArenaGeneralsTest, LongGeneralListStaysInTheSlots) {
    AddGenerals(40);
    SetGenerals(0xFFFFFFFFu, 10000);
    tb.Wnd().ShowFrame(L"ArenaGenralFrame", true, true);
    EXPECT_FALSE(Visible("ArenaGenralFrame/RelBtn18"));
    ShowChoice(KZ::CChooseArenaFrame::kModeChoice);
    for (int k = 1; k <= 18; ++k)
        EXPECT_TRUE(Visible("ChooseArenaFrame/BG_" + std::to_string(k))) << k;
    EXPECT_EQ(ChoiceSlotOf(19), -1) << "group 0 is full with six";
}

// Unlocked generals go to their group's slots in list order; two may be chosen, a second click
// takes one back, a third pick does nothing; confirming sends both and locks the portraits.
TEST_F(ArenaGeneralsTest, ChoiceTakesTwoUnlockedGeneralsAndConfirms) {
    SetGenerals((1u << 0) | (1u << 3) | (1u << 6) | (1u << 9) | (1u << 1), 0);
    ShowChoice(KZ::CChooseArenaFrame::kModeChoice);
    EXPECT_EQ(ChoiceSlotOf(1), 1);
    EXPECT_EQ(ChoiceSlotOf(10), 4);
    EXPECT_EQ(ChoiceSlotOf(2), 7) << "group 1 starts at the seventh slot";
    EXPECT_EQ(ChoiceSlotOf(3), -1) << "locked";
    EXPECT_EQ(Text("ChooseArenaFrame/Title"), L"选将");
    EXPECT_EQ(Text("ChooseArenaFrame/ArenaLevel2Desc"), L"45");

    auto* choose = Frame<KZ::CChooseArenaFrame>(L"ChooseArenaFrame");
    ClickGeneral(1);
    ClickGeneral(1);
    EXPECT_EQ(choose->GetChosen(0), 255) << "a second click takes it back";
    EXPECT_EQ(tb.Window("ChooseArenaFrame/BagImage_1")->getID(), 0u);
    EXPECT_EQ(CEGUI::CWindowExt::GetParticle(tb.Window("ChooseArenaFrame/BagImage1")), nullptr);
    Click("ChooseArenaFrame/CloseBtn");
    EXPECT_TRUE(Arena().empty()) << "fewer than two";
    ClickGeneral(4);
    ClickGeneral(2);
    ClickGeneral(7);
    EXPECT_EQ(choose->GetChosen(0), 4);
    EXPECT_EQ(choose->GetChosen(1), 2);
    EXPECT_NE(CEGUI::CWindowExt::GetParticle(tb.Window("ChooseArenaFrame/BagImage2")), nullptr);
    Click("ChooseArenaFrame/CloseBtn");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::ChooseArenaGenerals(4,2)"}));
    EXPECT_FALSE(Enabled("ChooseArenaFrame/CloseBtn"));
    EXPECT_FALSE(Enabled("ChooseArenaFrame/BagImage1"));
}

TEST_F(ArenaGeneralsTest, ChoiceCountdownLocksConfirmUntilTheMatchComesAgain) {
    ShowChoice(KZ::CChooseArenaFrame::kModeChoice);
    auto* choose = Frame<KZ::CChooseArenaFrame>(L"ChooseArenaFrame");
    choose->UpdateScenePosition(1000);
    choose->UpdateScenePosition(28000);
    EXPECT_TRUE(Enabled("ChooseArenaFrame/CloseBtn"));
    EXPECT_EQ(Text("ChooseArenaFrame/ProductDesc"), L"29");
    choose->UpdateScenePosition(5000);
    choose->UpdateScenePosition(16);
    EXPECT_FALSE(Enabled("ChooseArenaFrame/CloseBtn"));
    EXPECT_EQ(choose->GetElapsed(), 30000u) << "capped";
    EXPECT_EQ(Text("ChooseArenaFrame/ProductDesc"), L"30");
    EXPECT_TRUE(tb.Shown(L"ChooseArenaFrame")) << "the window stays";
    tb.Publish(MSG_2012DD);
    EXPECT_TRUE(Enabled("ChooseArenaFrame/CloseBtn"));
}

// The setup's boxes follow the count; one face may fill several boxes and a right click takes back
// the last box holding it, the particle staying while another box still does.
TEST_F(ArenaGeneralsTest, PracticeSetupPlacesAndTakesBackFaces) {
    tb.Sim().Hero().level = 95;
    tb.Wnd().ShowFrame(L"ArenaGenralInfoFrame", true, true);
    auto* setup = Frame<KZ::CArenaGenralInfoFrame>(L"ArenaGenralInfoFrame");
    auto* levels = dynamic_cast<CEGUI::Combobox*>(tb.Window("ArenaGenralInfoFrame/Ctrl1_1"));
    EXPECT_EQ(levels->getItemCount(), 6u);
    auto* counts = dynamic_cast<CEGUI::Combobox*>(tb.Window("ArenaGenralInfoFrame/Ctrl1_0"));
    counts->setItemSelectState(counts->getListboxItemFromIndex(1), true);
    Accept(counts);
    EXPECT_EQ(setup->GetOpponentCount(), 2);
    EXPECT_TRUE(Enabled("ArenaGenralInfoFrame/BagImage_2"));
    EXPECT_FALSE(Enabled("ArenaGenralInfoFrame/BagImage_3"));
    EXPECT_TRUE(Visible("ArenaGenralInfoFrame/GenralBla_3"));

    CEGUI::Window* face3 = tb.Window("ArenaGenralInfoFrame/BagImage_7");
    Click("ArenaGenralInfoFrame/BagImage_7");
    Click("ArenaGenralInfoFrame/BagImage_7");
    Click("ArenaGenralInfoFrame/BagImage_4");  // both boxes full
    EXPECT_EQ(setup->GetChosenFace(0), 3);
    EXPECT_EQ(setup->GetChosenFace(1), 3);
    EXPECT_EQ(CEGUI::CWindowExt::GetParticle(tb.Window("ArenaGenralInfoFrame/BagImage_4")), nullptr);
    RightClick("ArenaGenralInfoFrame/BagImage_7");
    EXPECT_EQ(setup->GetChosenFace(1), 255);
    EXPECT_NE(CEGUI::CWindowExt::GetParticle(face3), nullptr);
    tb.Sim().SetHintText(12077, L"请选择对手形象");
    Click("ArenaGenralInfoFrame/DownBtn");
    EXPECT_EQ(tb.Hints().back(), L"请选择对手形象");
    RightClick("ArenaGenralInfoFrame/BagImage_7");
    EXPECT_EQ(setup->GetChosenFace(0), 255);
    EXPECT_EQ(CEGUI::CWindowExt::GetParticle(face3), nullptr);
    EXPECT_EQ(setup->GetChosenFace(7), 255);
    EXPECT_EQ(setup->GetFacePath(6), L"");
}

// Practice starts with the setup's level, its faces packed from the start and the two generals;
// it is refused in battle, in a team and on a barred map.
TEST_F(ArenaGeneralsTest, PracticeStartsFromTheSetup) {
    tb.Sim().Hero().level = 40;
    tb.Wnd().ShowFrame(L"ArenaGenralInfoFrame", true, true);
    auto* counts = dynamic_cast<CEGUI::Combobox*>(tb.Window("ArenaGenralInfoFrame/Ctrl1_0"));
    counts->setItemSelectState(counts->getListboxItemFromIndex(2), true);
    Accept(counts);
    auto* levels = dynamic_cast<CEGUI::Combobox*>(tb.Window("ArenaGenralInfoFrame/Ctrl1_1"));
    levels->setItemSelectState(levels->getListboxItemFromIndex(3), true);
    Accept(levels);
    for (const char* face : {"BagImage_5", "BagImage_9", "BagImage_6"})
        Click(std::string("ArenaGenralInfoFrame/") + face);
    RightClick("ArenaGenralInfoFrame/BagImage_9");  // the middle box empties
    Click("ArenaGenralInfoFrame/BagImage_8");
    Frame<KZ::CChooseArenaFrame>(L"ChooseArenaFrame")->SetMode(KZ::CChooseArenaFrame::kModePractice);
    Click("ArenaGenralInfoFrame/DownBtn");
    ASSERT_TRUE(tb.Shown(L"ChooseArenaFrame"));
    EXPECT_FALSE(tb.Shown(L"ArenaGenralInfoFrame"));
    EXPECT_EQ(Text("ChooseArenaFrame/Title"), L"练习");
    EXPECT_FALSE(Visible("ChooseArenaFrame/ChooseBla_5"));
    ClickGeneral(1);
    ClickGeneral(4);

    tb.Sim().SetHintText(12076, L"战斗中");
    tb.Sim().SetHintText(12074, L"组队中");
    struct Case {
        int32_t state, team;
        std::wstring hint;
    };
    for (const Case& c : {Case{1, 0, L"战斗中"}, Case{2, 1, L"组队中"}}) {
        tb.Sim().State().state = c.state;
        tb.Sim().State().subState = c.team;
        Click("ChooseArenaFrame/BeginBtn");
        EXPECT_EQ(tb.Hints().back(), c.hint);
        EXPECT_TRUE(Arena().empty());
    }
    tb.Sim().State().state = 2;
    tb.Sim().State().subState = 0;
    Click("ChooseArenaFrame/BeginBtn");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::StartArenaPractice(43,1,4,2,1,4)"}));
    EXPECT_FALSE(tb.Shown(L"ChooseArenaFrame"));
}

}  // namespace
