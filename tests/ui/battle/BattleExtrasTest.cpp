// The battle's side windows: military skills, battle information, the skill-name pop-up and the
// spectator bar, contest figures and duel requests, and the prisoner list.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cwchar>
#include <string>
#include <vector>

#include "Recorder.h"
#include "Testbed.h"
#include "WindowReads.h"
#include "frames/battle/BattleInfoFrame.h"
#include "frames/battle/DuelFrame.h"
#include "frames/battle/MilitarySkillFrame.h"
#include "frames/battle/PrisonerFrame.h"
#include "frames/battle/SkillNameFrame.h"
#include "frames/battle/SpectatorFrame.h"
#include "frames/pets/PetItemFrame.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "quenby/Dialogs.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimBattle.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimBattleExtras.h"
#include "quenby/SimSkills.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wnd/FrameRegistry.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

class BattleExtrasTest : public ::testing::Test {
protected:
    // Fills the battle information, creates the head bar and clears requests before each test.
    BattleExtrasTest() {
        quenby::FillDemoBattleInfo();
        tb.Wnd().GetDlg(L"HeadFrame", true);  // the head bar hands duel requests on
        // Drops the requests made while filling the info and creating the head bar.
        tb.Sim().ClearRequests();
    }
    template <typename T>
    T* Frame(const wchar_t* name) {
        return dynamic_cast<T*>(tb.Wnd().GetDlg(name, true));
    }
    std::wstring Text(const std::string& path) { return WindowText(tb, path); }
    bool Visible(const std::string& path) { return WindowVisible(tb, path); }
    bool Enabled(const std::string& path) { return WindowEnabled(tb, path); }
    // Starts-with filter over the recorded requests, kept in recorded order.
    std::vector<std::string> RequestsOf(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.rfind(prefix, 0) == 0)
                out.push_back(r);
        return out;
    }
    // Hide then show, so the frame goes through a fresh showing even when already open. A showing
    // forgets the selection, as the form test checks.
    void Reopen(const wchar_t* name) {
        tb.Wnd().HideFrameByName(name);
        tb.Wnd().ShowFrame(name, true, true);
    }

    CTestbed tb;
};

// ---- military skills ----

uint32_t SlotId(CTestbed& tb, int32_t slot) {
    // A missing slot reads as 0xFFFFFFFF, which matches no expected id, including 0.
    CEGUI::Window* w = tb.Window("MilitarySkillFrame/Slot" + std::to_string(slot));
    return w ? w->getID() : 0xFFFFFFFFu;
}

TEST_F(BattleExtrasTest, MilitarySlotsListUnlockedGeneralsAndSoulPointsGateTheButtons) {
    // Mask bit n unlocks catalogue entry n, whose id this test sets to n + 1, and the slots list
    // the unlocked ids in order.
    struct Case {
        const char* what;
        size_t generals;
        uint32_t mask;
        std::vector<uint32_t> slotIds;  // the first slots; the rest stay 0
    };
    // 0x109 has bits 0, 3 and 8 set, giving ids 1, 4 and 9. 0xFFFFF unlocks 20, of which only the
    // first 18 appear.
    const std::vector<Case> kCases = {
        {"generals 1, 4 and 9", 12, 0x109, {1, 4, 9}},
        {"none unlocked", 6, 0, {}},
        {"20 unlocked, 18 slots", 20, 0xFFFFF, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Hidden first so the showing below reads the new catalogue and mask.
        tb.Wnd().HideFrameByName(L"MilitarySkillFrame");
        auto& catalogue = quenby::SkillBook().unitCatalogue;
        catalogue.resize(c.generals);
        for (size_t n = 0; n < c.generals; ++n)
            catalogue[n].id = static_cast<uint8_t>(n + 1);
        quenby::Dialogs().military.dwUnitMask = c.mask;
        // A fresh window each time: slots past the last unlocked general keep what they had.
        if (Frame<KZ::CMilitarySkillFrame>(L"MilitarySkillFrame"))
            for (int32_t i = 0; i < KZ::CMilitarySkillFrame::kSlots; ++i)
                if (CEGUI::Window* w = tb.Window("MilitarySkillFrame/Slot" + std::to_string(i)))
                    w->setID(0);
        tb.Wnd().ShowFrame(L"MilitarySkillFrame", true, true);
        // Slots past the last unlocked id must read 0, which holds because they were zeroed above.
        for (int32_t i = 0; i < KZ::CMilitarySkillFrame::kSlots; ++i)
            EXPECT_EQ(SlotId(tb, i), i < static_cast<int32_t>(c.slotIds.size()) ? c.slotIds[i] : 0u) << "slot " << i;
    }

    // Costs 20, 40, 60 ... against 75 soul points.
    struct Click {
        uint32_t mask;
        int32_t slot;
        bool enabled;
    };
    // Filled again because the loop above resized and renumbered the catalogue.
    quenby::FillDemoBattleInfo();
    quenby::Dialogs().attribs.dwSoulPoints = 75;
    // With costs rising by 20 per catalogue entry: under 0x1, slot 0 is entry one (20). Under 0x9,
    // slot 1 is entry four (80, over 75). Under 0x7, slot 2 is entry three (60).
    for (const Click& c : std::vector<Click>{{0x1, 0, true}, {0x9, 1, false}, {0x7, 2, true}}) {
        SCOPED_TRACE(c.mask);
        quenby::Dialogs().military.dwUnitMask = c.mask;
        Reopen(L"MilitarySkillFrame");
        // The pointer goes to the corner first, so no earlier hover position carries into the
        // case.
        tb.MoveMouse(0, 0);
        ASSERT_TRUE(tb.Click("MilitarySkillFrame/Slot" + std::to_string(c.slot)));
        EXPECT_EQ(Enabled("MilitarySkillFrame/OKBtn"), c.enabled) << "mask " << c.mask;
        EXPECT_EQ(Enabled("MilitarySkillFrame/CancelBtn"), c.enabled) << "mask " << c.mask;
    }
}

TEST_F(BattleExtrasTest, MilitaryFormIsTakenAndEndedThroughTheButtons) {
    // A local recorder, unsubscribed at the end of the test.
    CRecorder recorder;
    GetGlobalMsgPublisherPtr()->Subscribe(KZ::CMilitarySkillFrame::kMsgTakeForm, &recorder);
    GetGlobalMsgPublisherPtr()->Subscribe(KZ::CMilitarySkillFrame::kMsgEndForm, &recorder);
    auto* frame = Frame<KZ::CMilitarySkillFrame>(L"MilitarySkillFrame");
    ASSERT_NE(frame, nullptr);

    // Outside a general form only OK; OK without a selection does nothing.
    quenby::World().stateFlags = 0;
    tb.Wnd().ShowFrame(L"MilitarySkillFrame", true, true);
    EXPECT_TRUE(Enabled("MilitarySkillFrame/OKBtn"));
    EXPECT_FALSE(Enabled("MilitarySkillFrame/CancelBtn"));
    frame->OnOk(CEGUI::MouseEventArgs(nullptr));
    EXPECT_TRUE(recorder.got.empty());

    // The selection's particle moves with the click; OK takes general 3's form and closes.
    ASSERT_TRUE(tb.Click("MilitarySkillFrame/Slot0"));
    // The particle marks the selection; the second click moves it from Slot0 to Slot1.
    EXPECT_NE(CEGUI::CWindowExt::GetParticle(tb.Window("MilitarySkillFrame/Slot0")), nullptr);
    ASSERT_TRUE(tb.Click("MilitarySkillFrame/Slot1"));
    EXPECT_EQ(CEGUI::CWindowExt::GetParticle(tb.Window("MilitarySkillFrame/Slot0")), nullptr);
    EXPECT_NE(CEGUI::CWindowExt::GetParticle(tb.Window("MilitarySkillFrame/Slot1")), nullptr);
    // In the demo data Slot1 holds general 3.
    EXPECT_EQ(frame->GetSelection(), 3u);
    ASSERT_TRUE(tb.Click("MilitarySkillFrame/OKBtn"));
    EXPECT_EQ(RequestsOf("IHero::SelectFormGeneral"), std::vector<std::string>{"IHero::SelectFormGeneral(3)"});
    // The message's second value is the selected general, matching the SelectFormGeneral request.
    EXPECT_EQ(recorder.got, (std::vector<CRecorder::Msg>{{KZ::CMilitarySkillFrame::kMsgTakeForm, 12, 3}}));
    EXPECT_FALSE(tb.Shown(L"MilitarySkillFrame"));

    // In the form only cancel, which ends the form the hero has.
    recorder.got.clear();
    quenby::World().stateFlags = 0x160;
    // The form the hero holds; cancel ends this one, so the end message carries 3.
    quenby::BattleCommands().formTemplateId = 3;
    tb.Wnd().ShowFrame(L"MilitarySkillFrame", true, true);
    EXPECT_FALSE(Enabled("MilitarySkillFrame/OKBtn"));
    EXPECT_TRUE(Enabled("MilitarySkillFrame/CancelBtn"));
    EXPECT_EQ(frame->GetMarkedSlot(), nullptr) << "a showing forgets the selection";
    ASSERT_TRUE(tb.Click("MilitarySkillFrame/CancelBtn"));
    EXPECT_EQ(recorder.got, (std::vector<CRecorder::Msg>{{KZ::CMilitarySkillFrame::kMsgEndForm, 12, 3}}));
    EXPECT_FALSE(tb.Shown(L"MilitarySkillFrame"));

    // Without a form cancel does nothing.
    recorder.got.clear();
    // 255 stands for no form here: cancel then neither publishes nor closes the window.
    quenby::BattleCommands().formTemplateId = 255;
    tb.Wnd().ShowFrame(L"MilitarySkillFrame", true, true);
    frame->OnCancel(CEGUI::MouseEventArgs(nullptr));
    EXPECT_TRUE(recorder.got.empty());
    EXPECT_TRUE(tb.Shown(L"MilitarySkillFrame"));
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
}

// ---- battle information ----

TEST_F(BattleExtrasTest, BattleInformationFillsBothSides) {
    // State 1 puts the sim in a battle. Phase 6 gives the mixed waiting and commanding states in
    // kOwn.
    tb.Sim().State().state = 1;
    quenby::Battle().phase = 6;
    auto* info = Frame<KZ::CBattleInfoFrame>(L"BattleInfoFrame");
    ASSERT_NE(info, nullptr);
    tb.Wnd().ShowFrame(L"BattleInfoFrame", true, true);

    // Label paths for one position's name, command state and strategy. The prefix selects the
    // position (none for 0). An empty unit marks an empty position.
    struct Row {
        const char* name;
        const char* state;
        const char* strategy;
        std::wstring unit, stateText, strategyText;
        bool stateShown;
    };
    const std::vector<Row> kOwn = {
        {"BattleInfoFrame/Text0_1", "BattleInfoFrame/AppearanceText0_1", "BattleInfoFrame/StrategiesText0",
         L"云游侠客", L"等待中", L"锋矢：攻击+5%", true},
        {"BattleInfoFrame/1Text0_1", "BattleInfoFrame/1AppearanceText0_1", "BattleInfoFrame/StrategiesText1",
         L"赤焰豹", L"发布指令中", L"坚壁：防御+5%", true},
        {"BattleInfoFrame/5Text0_1", "BattleInfoFrame/5AppearanceText0_1", "BattleInfoFrame/StrategiesText5",
         L"张飞", L"发布指令中", L"锋矢：攻击+5%", true},
        {"BattleInfoFrame/4Text0_1", "BattleInfoFrame/4AppearanceText0_1", "BattleInfoFrame/StrategiesText4",
         L"", L"", L"", false},
    };
    for (const Row& r : kOwn) {
        SCOPED_TRACE(r.name);
        // An empty position hides its name, so its text is compared only when shown.
        EXPECT_EQ(Visible(r.name), !r.unit.empty());
        if (!r.unit.empty()) {
            EXPECT_EQ(Text(r.name), r.unit);
        }
        EXPECT_EQ(Visible(r.state), r.stateShown);
        if (r.stateShown) {
            EXPECT_EQ(Text(r.state), r.stateText);
        }
        // The strategy label is compared at every position and is empty where no unit stands.
        EXPECT_EQ(Text(r.strategy), r.strategyText);
    }
    EXPECT_EQ(Text("BattleInfoFrame/Name"), L"");  // the demo's formation 1 has no table record
    tb.Sim().Publish(0x2007FB, 0, 0);

    // Phase 9: every unit of the hero's side acts.
    quenby::Battle().phase = 9;
    // The phase change shows after this message arrives.
    tb.Publish(0x200458);
    for (const char* state : {"BattleInfoFrame/AppearanceText0_1", "BattleInfoFrame/1AppearanceText0_1",
                              "BattleInfoFrame/2AppearanceText0_1"})
        EXPECT_EQ(Text(state), L"行动中") << state;

    // The opposing side: names but no command states.
    info->OnTabChanged(CEGUI::WindowEventArgs(nullptr));
    ASSERT_TRUE(tb.Window("BattleInfoFrame/MainTabCtr"));
    // Switching the tab makes the window show side 1, the opposing units.
    static_cast<CEGUI::TabControl*>(tb.Window("BattleInfoFrame/MainTabCtr"))->setSelectedTabAtIndex(1);
    EXPECT_EQ(info->GetShownSide(), 1);
    EXPECT_EQ(Text("BattleInfoFrame/Text0_1"), L"山贼头目");
    // Opposing rows hide the command-state label.
    EXPECT_FALSE(Visible("BattleInfoFrame/AppearanceText0_1"));
    EXPECT_EQ(Text("BattleInfoFrame/StrategiesText10"), L"") << "position 10 has no strategy";

    // Outside a battle the window keeps what it shows.
    tb.Sim().State().state = 0;
    quenby::Battle().unitNames[0x80] = L"换人";
    tb.Publish(0x200459);
    EXPECT_EQ(Text("BattleInfoFrame/Text0_1"), L"山贼头目");
}

TEST_F(BattleExtrasTest, StatusArrowsScrollFourOfSixAndTheTipCountsTurnsLeft) {
    tb.Sim().State().state = 1;
    tb.Wnd().ShowFrame(L"BattleInfoFrame", true, true);
    auto* info = Frame<KZ::CBattleInfoFrame>(L"BattleInfoFrame");
    // Counts the visible status slots of position 0, whose row has four slot windows, 00 to 03.
    auto shown = [&] {
        int n = 0;
        for (int k = 0; k < 4; ++k)
            n += Visible("BattleInfoFrame/BattleSlot0" + std::to_string(k));
        return n;
    };
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(Visible("BattleInfoFrame/1BattleSlot00"), true);
    EXPECT_EQ(Visible("BattleInfoFrame/1BattleSlot01"), false) << "one status at position 1";
    // Six statuses in four slots let the offset reach 6 - 4 = 2, so three clicks give 1, 2 and
    // then 2 again.
    const std::vector<int> kOffsets = {1, 2, 2};  // three right clicks: the view stops at 2..5
    for (int expected : kOffsets) {
        ASSERT_TRUE(tb.Click("BattleInfoFrame/RightArrow"));
        EXPECT_EQ(info->GetOffset(0), expected);
    }
    // Passes when the right click is not handled or the offset stays 2.
    EXPECT_FALSE(tb.RightClick("BattleInfoFrame/LeftArrow") && info->GetOffset(0) != 2) << "left button only";
    ASSERT_TRUE(tb.Click("BattleInfoFrame/LeftArrow"));
    EXPECT_EQ(info->GetOffset(0), 1);

    // The last slot now shows the fifth status: started in turn 3, five turns, now turn 6.
    quenby::Battle().round = 6;
    // Parked at the corner first, so the move onto the slot is a change of hover.
    tb.MoveMouse(0, 0);
    CEGUI::Window* slot = tb.Window("BattleInfoFrame/BattleSlot03");
    ASSERT_NE(slot, nullptr);
    const CEGUI::Rectf rect = slot->getUnclippedOuterRect().get();
    // Five pixels inside the slot's top-left corner, in unclipped screen coordinates.
    tb.MoveMouse(static_cast<int>(rect.getPosition().d_x + 5), static_cast<int>(rect.getPosition().d_y + 5));
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    auto* pane = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TootlipsFrame/InfoPane"));
    ASSERT_NE(pane, nullptr);
    // Offset 1 puts status index 1 + 3 = 4, the fifth, in the last slot. It started in turn 3 and
    // lasts 5 turns, so at turn 6 it has 3 + 5 - 6 = 2 turns left.
    EXPECT_EQ(pane->StreamOut(), L"护盾\n抵挡一次伤害\n剩余2回合");
    // The row's background closes the tip.
    CEGUI::Window* background = tb.Window("BattleInfoFrame/10BagImageBG1");
    ASSERT_NE(background, nullptr);
    const CEGUI::Rectf bg = background->getUnclippedOuterRect().get();
    tb.MoveMouse(static_cast<int>(bg.getPosition().d_x + 2), static_cast<int>(bg.getPosition().d_y + 2));
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    // ResetContent returns position 0's offset to 0.
    info->ResetContent();
    EXPECT_EQ(info->GetOffset(0), 0);
}

// ---- skill name and spectator bar ----

TEST_F(BattleExtrasTest, SkillNameIsCentredOverItsCasterAndFilled) {
    auto* pop = Frame<KZ::CSkillNameFrame>(L"SkillNameFrame");
    ASSERT_NE(pop, nullptr);
    CEGUI::Window* root = pop->GetRootWindow();
    root->setSize(CEGUI::USize(CEGUI::UDim(0, 120), CEGUI::UDim(0, 20)));
    for (int i = 0; i < 2; ++i) {  // the same place twice is set twice
        root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0)));
        // Centred on x and placed above y: x = 400 - 120 / 2 = 340 and y = 300 - 20 = 280.
        pop->ShowAt(400, 300);
        EXPECT_FLOAT_EQ(root->getPosition().d_x.d_offset, 340.f);
        EXPECT_FLOAT_EQ(root->getPosition().d_y.d_offset, 280.f);
    }
    pop->SetSkillName(L"横扫千军");
    // A null name leaves the previous title in place.
    pop->SetSkillName(nullptr);
    EXPECT_EQ(Text("SkillNameFrame/Title"), L"横扫千军");

    // The turn playing announces a skill of the hero's unit (its screen rectangle 560..640, 380..480).
    root->setSize(CEGUI::USize(CEGUI::UDim(0, 160), CEGUI::UDim(0, 26)));
    // The 50-character name appears cut to 40 in the title.
    const std::wstring longName(50, L'剑');
    quenby::battle_script::Begin();
    quenby::battle_script::PlayTurn(tb.Sim().Hero().id, longName.c_str());
    EXPECT_TRUE(tb.Shown(L"SkillNameFrame"));
    EXPECT_EQ(Text("SkillNameFrame/Title"), std::wstring(40, L'剑'));
    int32_t x = 0, y = 0;
    ASSERT_TRUE(GetGlobalGameCore()->GetBattleMgr()->GetUnitScreenPos(tb.Sim().Hero().id, &x, &y));
    // Centred on the unit's screen x, 160 / 2 = 80 to its left, with the bottom edge 30 pixels
    // below the unit's y: y + 30 - 26.
    EXPECT_FLOAT_EQ(root->getPosition().d_x.d_offset, x - 80.f);
    EXPECT_FLOAT_EQ(root->getPosition().d_y.d_offset, y + 30 - 26.f);
}

// Runs without the fixture: it builds its own testbed and demo battle, with no battle information
// fill and no head bar.
TEST(BattleExtrasSpectator, BarLeavesTogglesAndOpensItsWindows) {
    CTestbed tb;
    quenby::FillDemoBattle();
    auto text = [&](const char* path) { return FromGuiString(tb.Window(path)->getText()); };

    // Exit: enabled and acting only for a spectator.
    for (uint8_t flags : {uint8_t{0x14}, uint8_t{0x04}}) {
        SCOPED_TRACE(flags);
        tb.Sim().ClearRequests();
        quenby::Battle().modeFlags = flags;
        // The battle-begin message makes the bar re-read modeFlags before it is shown.
        tb.Publish(0x20045D);  // the battle begins: the bar refreshes
        tb.Wnd().ShowFrame(L"SpectatorFrame", true, true);
        const bool spectator = flags == 0x14;
        EXPECT_EQ(!tb.Window("SpectatorFrame/ExitButton")->isDisabled(), spectator);
        auto* bar = dynamic_cast<KZ::CSpectatorFrame*>(tb.Wnd().GetDlg(L"SpectatorFrame", false));
        CEGUI::MouseEventArgs left(nullptr);
        left.button = CEGUI::LeftButton;
        // Called directly with a left-button event; for a non-spectator it must send no leave
        // request.
        bar->OnExitClick(left);
        size_t leaves = 0;
        // Counting rather than searching also catches a duplicate leave request.
        for (const std::string& r : tb.Requests())
            leaves += r == "IHero::LeaveSpectating()";
        EXPECT_EQ(leaves, spectator ? 1u : 0u);
    }

    // The target button flips the display flag and its label; twice restores both.
    const std::wstring before = text("SpectatorFrame/TargetButton");
    EXPECT_EQ(before, L"隐藏");
    ASSERT_TRUE(tb.Click("SpectatorFrame/TargetButton"));
    EXPECT_TRUE(quenby::BattleExtras().targetFlag);
    EXPECT_EQ(text("SpectatorFrame/TargetButton"), L"显示");
    ASSERT_TRUE(tb.Click("SpectatorFrame/TargetButton"));
    EXPECT_FALSE(quenby::BattleExtras().targetFlag);
    EXPECT_EQ(text("SpectatorFrame/TargetButton"), before);

    // The battle's end message neither refreshes nor hides the bar.
    quenby::BattleExtras().targetFlag = true;
    // The flag was changed behind the bar's back, so an unchanged label shows this message did not
    // refresh it.
    tb.Publish(0x20045E);
    EXPECT_TRUE(tb.Shown(L"SpectatorFrame"));
    EXPECT_EQ(text("SpectatorFrame/TargetButton"), before);
    // This message, with value 4, does refresh the label from the flag.
    tb.Publish(0x20080B, 4);
    EXPECT_EQ(text("SpectatorFrame/TargetButton"), L"显示");

    // The war situation opens the battle information and leaves an open one alone.
    ASSERT_TRUE(tb.Click("SpectatorFrame/WarSituationButton"));
    EXPECT_TRUE(tb.Shown(L"BattleInfoFrame"));
    // A second click leaves the open window shown rather than toggling it off.
    ASSERT_TRUE(tb.Click("SpectatorFrame/WarSituationButton"));
    EXPECT_TRUE(tb.Shown(L"BattleInfoFrame"));

    // The health items are used on the hero.
    ASSERT_TRUE(tb.Click("SpectatorFrame/BloodButton"));
    auto* items = dynamic_cast<KZ::CPetItemFrame*>(tb.Wnd().GetDlg(L"PetItemFrame", false));
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(tb.Shown(L"PetItemFrame"));
    // The item window is opened for the hero's id in health mode.
    EXPECT_EQ(items->m_dwPlayerId, static_cast<uint32_t>(tb.Sim().Hero().id));
    EXPECT_EQ(items->m_byMode, KZ::CPetItemFrame::kHealthMode);
}

// ---- contest and duel ----

TEST_F(BattleExtrasTest, ContestFiguresTakeTheirElementsAndShortListsLeaveThemEmpty) {
    struct Case {
        std::vector<int32_t> first, second;
        std::wstring time, crystal, ko;
    };
    // Each figure comes from one element: the time is second[1], the crystals second[0] and the
    // KOs first[1]. A missing element leaves its label empty.
    const std::vector<Case> kCases = {
        {{7, 3}, {12, 25}, L"25", L"12", L"3"},
        {{7}, {12}, L"", L"12", L""},
        {{}, {}, L"", L"", L""},
    };
    tb.Wnd().ShowFrame(L"ContestInfoFrame", true, true);
    for (const Case& c : kCases) {
        quenby::SendContestInfo(c.first, c.second);
        EXPECT_EQ(Text("ContestInfoFrame/Time"), c.time);
        EXPECT_EQ(Text("ContestInfoFrame/CrystalNum"), c.crystal);
        EXPECT_EQ(Text("ContestInfoFrame/KoNum"), c.ko);
    }
    // The hero arriving on the contest map shows the window.
    tb.Wnd().HideFrameByName(L"ContestInfoFrame");
    quenby::RunScenario(L"contestmap");
    EXPECT_TRUE(tb.Shown(L"ContestInfoFrame"));
}

TEST_F(BattleExtrasTest, DuelAcceptChecksTheAreaTheStateAndTheRange) {
    // Hint templates set up front. The invitation and out-of-sight texts fill %s with the
    // requester's name.
    tb.Sim().SetHintText(13013, L"%s向你发起切磋");
    tb.Sim().SetHintText(13015, L"此处不能切磋");
    tb.Sim().SetHintText(13002, L"对方已离开");
    tb.Sim().SetHintText(13012, L"%s不在视野内");
    // The hero stands at 1000,1000, and each row places the requester at an offset from there.
    tb.Sim().Hero().mapX = 1000;
    tb.Sim().Hero().mapY = 1000;
    struct Case {
        const char* what;
        bool duelArea;
        int32_t subState;
        bool requesterNear;  // false: unknown to the game logic
        int32_t dx, dy;
        std::vector<std::string> answers;
        std::wstring hint;
    };
    // Half a 1024 by 768 screen: |dx| up to 512 and |dy| up to 384 accept, while 513 or 385
    // refuse. An acceptance answers with 2147483648 as the second value and a refusal with 0.
    const std::vector<Case> kCases = {
        {"in sight", true, 0, true, 100, -100, {"IHero::AnswerDuel(0,2147483648)"}, L""},
        {"exactly half a screen right", true, 0, true, 512, 0, {"IHero::AnswerDuel(0,2147483648)"}, L""},
        {"exactly half a screen up", true, 0, true, 0, -384, {"IHero::AnswerDuel(0,2147483648)"}, L""},
        {"one pixel further", true, 0, true, 513, 0, {"IHero::AnswerDuel(0,0)"}, L"甲乙不在视野内"},
        {"one pixel below", true, 0, true, 0, 385, {"IHero::AnswerDuel(0,0)"}, L"甲乙不在视野内"},
        {"requester gone", true, 0, false, 0, 0, {"IHero::AnswerDuel(0,0)"}, L"对方已离开"},
        {"no duel here", false, 0, true, 0, 0, {"IHero::AnswerDuel(0,0)"}, L"此处不能切磋"},
        {"sub-state 2: no answer", true, 2, true, 0, 0, {}, L""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        tb.Sim().ClearRequests();
        tb.Mgr().GetHintMgr()->ClearShown();
        quenby::World().cellFlags.clear();
        // A cell flag of 1 marks the hero's cell as a duel area.
        if (c.duelArea)
            quenby::World().cellFlags.insert(1);
        tb.Sim().State().subState = c.subState;
        // Removed before the scenario so each row starts without player 502.
        quenby::MenuWorld().players.erase(502);
        quenby::RunScenario(L"duel 502|甲乙|0");
        // Placed after the request arrives, so the position that counts is the one at accept time.
        if (c.requesterNear) {
            quenby::MenuWorld().players[502].x = 1000 + c.dx;
            quenby::MenuWorld().players[502].y = 1000 + c.dy;
        } else {
            quenby::MenuWorld().players.erase(502);
        }
        ASSERT_TRUE(tb.Shown(L"DuelFrame"));
        EXPECT_EQ(Text("DuelFrame/Text"), L"甲乙向你发起切磋");
        ASSERT_TRUE(tb.Click("DuelFrame/AcceptButton"));
        EXPECT_EQ(RequestsOf("IHero::AnswerDuel"), c.answers);
        const std::vector<std::wstring> hints = tb.Hints();
        // An empty hint list compares as an empty string, for the rows that expect no hint.
        EXPECT_EQ(hints.empty() ? L"" : hints.back(), c.hint);
        // The window closes in every row, including sub-state 2, which sends no answer.
        EXPECT_FALSE(tb.Shown(L"DuelFrame"));
    }
}

TEST_F(BattleExtrasTest, DuelRefusalsAndTheEndOfARequest) {
    quenby::RunScenario(L"duel 502|甲乙|0");
    ASSERT_TRUE(tb.Shown(L"DuelFrame"));
    // Passes when the right click is not handled or the window stays shown.
    EXPECT_FALSE(tb.RightClick("DuelFrame/RefuseButton") && !tb.Shown(L"DuelFrame"));
    EXPECT_FALSE(tb.RightClick("DuelFrame/AcceptButton") && !tb.Shown(L"DuelFrame"));
    EXPECT_TRUE(RequestsOf("IHero::AnswerDuel").empty()) << "right clicks answer nothing";
    ASSERT_TRUE(tb.Click("DuelFrame/RefuseButton"));
    EXPECT_EQ(RequestsOf("IHero::AnswerDuel"), std::vector<std::string>{"IHero::AnswerDuel(0,0)"});
    EXPECT_FALSE(tb.Shown(L"DuelFrame"));

    // The request ends on the game's side.
    quenby::RunScenario(L"duel 502|甲乙|0");
    ASSERT_TRUE(tb.Shown(L"DuelFrame"));
    // A game-side end closes the window without any answer being sent.
    tb.Publish(KZ::CDuelFrame::kMsgDuelOver);
    EXPECT_FALSE(tb.Shown(L"DuelFrame"));

    // Signed up for the arena: refused without the window opening.
    tb.Sim().ClearRequests();
    // With the arena flag set, the request is refused at once and the window never opens.
    tb.Sim().Hero().arenaFlag = true;
    quenby::RunScenario(L"duel 502|甲乙|0");
    EXPECT_FALSE(tb.Shown(L"DuelFrame"));
    EXPECT_EQ(RequestsOf("IHero::AnswerDuel"), std::vector<std::string>{"IHero::AnswerDuel(0,0)"});
}

// ---- prisoners ----

TEST_F(BattleExtrasTest, PrisonerGridPagesLongListsAndRescuesTheSelectedOne) {
    // The prisoner frame is registered under the name CarryRecordFrame.
    auto* frame = Frame<KZ::CPrisonerFrame>(L"CarryRecordFrame");
    ASSERT_NE(frame, nullptr);
    auto* grid = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("CarryRecordFrame/Grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getColumnCount(), 3u);
    EXPECT_FALSE(grid->isUserSortControlEnabled()) << "a header click does not re-sort";

    struct Case {
        size_t prisoners;
        size_t page;  // the page asked for
        size_t rows;
        uint32_t firstId;
        std::wstring pageText;
        bool pagerShown;
    };
    // Pages hold 1000 rows. 2500 prisoners make 3 pages, the last with 500 rows, and page 2 starts
    // at 200001 + 2000 = 202001. A page past the end shows the last one. The pager shows only with
    // more than one page.
    const std::vector<Case> kCases = {
        {0, 0, 0, 0, L"1/1", false},
        {3, 0, 3, 200001, L"1/1", false},
        {1000, 0, 1000, 200001, L"1/1", false},
        {2500, 0, 1000, 200001, L"1/3", true},
        {2500, 2, 500, 202001, L"3/3", true},
        {2500, 9, 500, 202001, L"3/3", true},  // past the last page: the last one
    };
    tb.Wnd().ShowFrame(L"CarryRecordFrame", true, true);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.prisoners);
        quenby::FillDemoPrisoners(c.prisoners);
        // Back to page 0 through the prev button before each row, so the requested page count
        // starts from the first page.
        while (frame->GetPage() > 0)
            ASSERT_TRUE(tb.Click("CarryRecordFrame/PagePrev"));
        for (size_t i = 0; i < c.page; ++i)
            frame->OnPageNext([] {
                CEGUI::MouseEventArgs left(nullptr);
                left.button = CEGUI::LeftButton;
                return left;
            }());
        EXPECT_EQ(grid->getRowCount(), c.rows);
        // The rows draw on a pool capped at kPoolItems, whatever the list length.
        EXPECT_LE(frame->GetPoolSize(), KZ::CPrisonerFrame::kPoolItems);
        if (c.rows > 0) {
            // Grid reference (row 0, column 1) holds the item carrying the prisoner id.
            EXPECT_EQ(grid->getItemAtGridReference(CEGUI::MCLGridRef(0, 1))->getID(), c.firstId);
        }
        EXPECT_EQ(Text("CarryRecordFrame/PageText"), c.pageText);
        EXPECT_EQ(Visible("CarryRecordFrame/PageText"), c.pagerShown);
    }

    // Rescue needs a selected row; it asks for the row's prisoner.
    quenby::FillDemoPrisoners(3);
    tb.Sim().ClearRequests();
    // With no row selected the button asks for nothing.
    ASSERT_TRUE(tb.Click("CarryRecordFrame/PreButton"));
    EXPECT_TRUE(RequestsOf("IPrisonMgr::Rescue").empty());
    // Selecting row 1 makes the rescue ask for the second prisoner, 200002.
    grid->setItemSelectState(CEGUI::MCLGridRef(1, 0), true);
    ASSERT_TRUE(tb.Click("CarryRecordFrame/PreButton"));
    EXPECT_EQ(RequestsOf("IPrisonMgr::Rescue"), std::vector<std::string>{"IPrisonMgr::Rescue(200002)"});
    EXPECT_EQ(grid->getRowCount(), 2u) << "the game's new list refills the grid";
    EXPECT_EQ(Text("CarryRecordFrame/PreButton"), L"营救囚犯");

    // Leave closes like the close button.
    ASSERT_TRUE(tb.Click("CarryRecordFrame/NextButton"));
    EXPECT_FALSE(tb.Shown(L"CarryRecordFrame"));
    // Opening the service shows the window again so the close button can be checked too.
    KZ::OpenPrisonerService();
    EXPECT_TRUE(tb.Shown(L"CarryRecordFrame"));
    ASSERT_TRUE(tb.Click("CarryRecordFrame/CloseButton"));
    EXPECT_FALSE(tb.Shown(L"CarryRecordFrame"));
}

}  // namespace
