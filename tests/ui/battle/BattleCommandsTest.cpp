// The battle command windows: the hero's and the pet's bars with their hand-over, the skill picker's
// lists, the stunt and item gates, the pet chooser's modes and the automatic battle window.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <algorithm>

#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "Testbed.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/AutoBattleFrame.h"
#include "frames/battle/BattleBarFrame.h"
#include "frames/battle/BattlePropFrame.h"
#include "frames/battle/BattleSkillFrame.h"
#include "frames/battle/BattleStuntFrame.h"
#include "frames/battle/PetBattleBarFrame.h"
#include "frames/battle/PetChooseFrame.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimBattle.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimItems.h"
#include "quenby/SimPets.h"
#include "quenby/SimSkills.h"
#include "wnd/FrameRegistry.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

constexpr uint32_t kGeneralSkillMsg = 0x20081E;
// Every message the fixture's recorder subscribes to. A published message missing from this list
// never reaches recorder.got, so a newly expected message must be added here as well.
const std::vector<uint32_t> kCommandMsgs = {MSG_2007F6, MSG_2007F7, MSG_2007F8, MSG_2007F9, MSG_2007FA,
                                            MSG_2007FC, MSG_2007FD, MSG_200816, MSG_200817, MSG_200818,
                                            MSG_20121D, kGeneralSkillMsg, MSG_2007FF};

// Fills the demo battle, records the listed messages and sets the global hero command flag to 1
// around each test, so one test's hand-over does not leak into the next.
class BattleCommandsTest : public ::testing::Test {
protected:
    BattleCommandsTest() {
        quenby::FillDemoBattle();
        // Without a global publisher nothing is subscribed and recorder.got stays empty.
        if (IMessagePublisher* publisher = GetGlobalMsgPublisherPtr())
            for (uint32_t id : kCommandMsgs)
                publisher->Subscribe(id, &recorder);
        HeroCommandFlag() = 1;
        // Drops the requests made while the testbed and demo battle were being built, so only the
        // test's own calls are compared.
        tb.Sim().ClearRequests();
    }
    ~BattleCommandsTest() override {
        // The publisher holds a pointer to the member recorder, which is destroyed after this body
        // runs, so it is unsubscribed here.
        if (IMessagePublisher* publisher = GetGlobalMsgPublisherPtr())
            publisher->UnsubscribeAll(&recorder);
        HeroCommandFlag() = 1;
    }
    template <typename T>
    T* Frame(const wchar_t* name) {
        // Null when the named dialog is not of type T.
        return dynamic_cast<T*>(tb.Wnd().GetDlg(name, true));
    }
    // Keeps battle-manager calls, continuous-mode settings and item use, in recorded order.
    // rfind(prefix, 0) == 0 is a starts-with test, so other traffic from a click does not disturb
    // the expected lists.
    std::vector<std::string> BattleRequests() {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.rfind("IBattleMgr::", 0) == 0 || r.rfind("IRequestSender::SetContinuous", 0) == 0 ||
                r.rfind("IHero::UseItem", 0) == 0)
                out.push_back(r);
        return out;
    }
    // Hides every battle window, clears messages and requests and restores the owner flag, so each
    // table row starts from the same state.
    void Reset() {
        recorder.got.clear();
        tb.Sim().ClearRequests();
        for (const wchar_t* name : {L"BattleBarFrame", L"PetBattleBarFrame", L"BattleSkillFrame", L"BattleStuntFrame",
                                    L"BattleItemFrame", L"PetChooseFrame", L"AutoBattleFrame"})
            tb.Wnd().HideFrameByName(name);
        HeroCommandFlag() = 1;
    }

    // A missing path yields a marker string instead of a crash, so the failure output names the
    // problem.
    std::wstring Text(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        return w ? FromGuiString(w->getText()) : L"<missing>";
    }

    // Declared before the recorder, so it is built first and destroyed last.
    CTestbed tb;
    CRecorder recorder;
};

// Each button of the hero's bar: the commands set, the message published, the owner flag and the
// bar that takes the input next.
TEST_F(BattleCommandsTest, HeroBarButtonsSetCommandsOrHandOver) {
    // One button press per row. petActs gives the pet id 30 or none (-1), generals turns on the
    // extra units, and the remaining fields are what is compared after the click.
    struct Case {
        const char* what;
        const char* button;
        bool petActs;
        bool generals;
        std::vector<int32_t> unable;  // general steps the hero reports unable
        std::vector<std::string> requests;
        std::vector<CRecorder::Msg> sent;
        // In these rows the flag ends at 0 exactly when the pet bar or the automatic window
        // follows, and stays 1 otherwise.
        int32_t ownerAfter;
        bool petBarShown;
        bool autoShown;
    };
    // The target-asking buttons (attack, catch, protect) send no request, only a message whose
    // first value tells them apart. Defend and escape submit a hero command. Auto submits the same
    // arguments for the hero, the pet and both general steps.
    const std::vector<Case> kCases = {
        {"attack asks for a target", "AttackButton", true, false, {}, {}, {{MSG_2007F6, 0, 0}}, 1, false, false},
        {"defend hands over to the pet", "DefenseButton", true, false, {},
         {"IBattleMgr::SubmitHeroCommand(2,0,0)"}, {{MSG_2007FC, 0x80000000u, 0}}, 0, true, false},
        {"defend alone: no pet, no generals", "DefenseButton", false, false, {},
         {"IBattleMgr::SubmitHeroCommand(2,0,0)"}, {{MSG_2007FC, 0x80000000u, 0}}, 1, false, false},
        {"defend with generals skips an unable one", "DefenseButton", false, true, {255},
         {"IBattleMgr::SubmitHeroCommand(2,0,0)", "IBattleMgr::BeginCommandSteps()", "IBattleMgr::NextCommandStep()",
          "IBattleMgr::NextCommandStep()"},
         {{MSG_2007FC, 0x80000000u, 0}}, 0, true, false},
        {"escape hands over to the pet", "EscapeButton", true, false, {},
         {"IBattleMgr::SubmitHeroCommand(3,0,0)"}, {{MSG_2007FD, 0x80000000u, 0}}, 0, true, false},
        {"catch asks for a target", "CatchButton", true, false, {}, {}, {{MSG_200816, 9, 0}}, 1, false, false},
        {"protect asks for a target", "ProtectButton", true, false, {}, {}, {{MSG_200817, 8, 0}}, 1, false, false},
        {"auto sets every unit's command", "AutoButton", true, true, {},
         {"IBattleMgr::SubmitHeroCommand(11,0,128)", "IBattleMgr::SubmitPetCommand(11,0,128)",
          "IBattleMgr::BeginCommandSteps()", "IBattleMgr::NextCommandStep()", "IBattleMgr::SubmitStepCommand(11,0,128)",
          "IBattleMgr::SubmitStepCommand(11,0,128)"},
         {{MSG_2007FA, 0, 0}}, 0, false, true},
    };
    for (const Case& c : kCases) {
        Reset();
        quenby::Battle().petId = c.petActs ? 30 : -1;
        quenby::Battle().extraUnits = c.generals;
        quenby::Battle().skippedSteps = c.unable;
        tb.Wnd().ShowFrame(L"BattleBarFrame", true, true);
        // Showing the bar may itself request or publish, so both logs are cleared again after
        // ShowFrame and right before the click.
        tb.Sim().ClearRequests();
        recorder.got.clear();
        // ASSERT ends the whole test if a button path is missing, since later rows would compare
        // nothing useful.
        ASSERT_TRUE(tb.Click(std::string("BattleBarFrame/") + c.button)) << c.what;
        EXPECT_EQ(BattleRequests(), c.requests) << c.what;
        EXPECT_EQ(recorder.got, c.sent) << c.what;
        EXPECT_EQ(HeroCommandFlag(), c.ownerAfter) << c.what;
        // Every button in the table hides the hero bar, the target-asking ones included.
        EXPECT_FALSE(tb.Shown(L"BattleBarFrame")) << c.what;
        EXPECT_EQ(tb.Shown(L"PetBattleBarFrame"), c.petBarShown) << c.what;
        EXPECT_EQ(tb.Shown(L"AutoBattleFrame"), c.autoShown) << c.what;
    }
    // The general's turn shows the first able general: the step is the index + 1.
    Reset();
    // Same setup as the generals row. The two NextCommandStep calls leave the pet bar at step 2,
    // and its picture is the one stored at index 1.
    quenby::Battle().petId = -1;
    quenby::Battle().extraUnits = true;
    quenby::Battle().skippedSteps = {255};
    quenby::BattleCommands().generalPictures[1] = 77;
    tb.Wnd().ShowFrame(L"BattleBarFrame", true, true);
    tb.Click("BattleBarFrame/DefenseButton");
    auto* pet = Frame<KZ::CPetBattleBarFrame>(L"PetBattleBarFrame");
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetCommandStep(), 2);
    EXPECT_EQ(pet->GetPictureId(), 77u);
    // Catch and protect close an open pet chooser; attack leaves it.
    for (const char* button : {"CatchButton", "ProtectButton", "AttackButton"}) {
        Reset();
        // The chooser is opened before the bar, so it is open when the button is clicked.
        tb.Wnd().ShowFrame(L"PetChooseFrame", true, true);
        tb.Wnd().ShowFrame(L"BattleBarFrame", true, true);
        tb.Click(std::string("BattleBarFrame/") + button);
        EXPECT_EQ(tb.Shown(L"PetChooseFrame"), std::string(button) == "AttackButton") << button;
    }
}

TEST_F(BattleCommandsTest, BarGatesButtonsAndOpensThePickers) {
    auto* bar = Frame<KZ::CBattleBarFrame>(L"BattleBarFrame");
    ASSERT_NE(bar, nullptr);
    // Barred commands by the battle flags; escape also while generals fight.
    struct Gate {
        uint16_t flags;
        bool generals;
        bool escape, skill, item, stunt;
    };
    // Each row sets one bit of barredFlags: 0x0080 bars escape, 0x0100 skills, 0x0200 items,
    // 0x0400 stunts. The last row bars escape through generals alone. A change to one bit's effect
    // therefore fails only its own row.
    for (const Gate& g : std::vector<Gate>{{0, false, true, true, true, true},
                                           {0x0080, false, false, true, true, true},
                                           {0x0100, false, true, false, true, true},
                                           {0x0200, false, true, true, false, true},
                                           {0x0400, false, true, true, true, false},
                                           {0, true, false, true, true, true}}) {
        Reset();
        quenby::BattleCommands().barredFlags = g.flags;
        quenby::Battle().extraUnits = g.generals;
        tb.Wnd().ShowFrame(L"BattleBarFrame", true, true);
        // Usable is read as not disabled. kSkill1 stands for the skill buttons, and the stunt gate
        // is read through IsStuntUsable.
        EXPECT_EQ(!bar->GetButton(KZ::CBattleBarFrame::kEscape)->isDisabled(), g.escape) << g.flags;
        EXPECT_EQ(!bar->GetButton(KZ::CBattleBarFrame::kSkill1)->isDisabled(), g.skill) << g.flags;
        EXPECT_EQ(!bar->GetButton(KZ::CBattleBarFrame::kItem)->isDisabled(), g.item) << g.flags;
        EXPECT_EQ(bar->IsStuntUsable(), g.stunt) << g.flags;
    }
    // Reset does not touch this shared sim state, so it is put back by hand.
    quenby::BattleCommands().barredFlags = 0;
    quenby::Battle().extraUnits = false;
    // Showing the bar opens the skill picker with it; a second Skill click closes it again.
    Reset();
    // Showing the bar also shows the skill picker and swaps SkillButton1 for SkillButton; one
    // Skill click reverses both.
    tb.Wnd().ShowFrame(L"BattleBarFrame", true, true);
    EXPECT_TRUE(tb.Shown(L"BattleSkillFrame"));
    EXPECT_TRUE(tb.Window("BattleBarFrame/SkillButton")->isVisible());
    EXPECT_FALSE(tb.Window("BattleBarFrame/SkillButton1")->isVisible());
    tb.Click("BattleBarFrame/SkillButton");
    EXPECT_FALSE(tb.Shown(L"BattleSkillFrame"));
    EXPECT_TRUE(tb.Window("BattleBarFrame/SkillButton1")->isVisible());
    // Portrait and values: life, mana, rage out of its maximum.
    EXPECT_EQ(Text("BattleBarFrame/Text1"), L"1200");
    // Only the current rage and the slash are checked, not the maximum.
    EXPECT_EQ(Text("BattleBarFrame/Text3").substr(0, 3), L"40/");
    // Stunt without stunts: hint 12020, nothing opens.
    quenby::BattleCommands().stunts.clear();
    // The hint text is set first so the recorded hint is a known string; with no stunts the button
    // gives this hint instead of opening the picker.
    tb.Sim().SetHintText(12020, L"没有特技");
    tb.Click("BattleBarFrame/StuntButton");
    EXPECT_FALSE(tb.Shown(L"BattleStuntFrame"));
    EXPECT_EQ(tb.Hints().back(), L"没有特技");
    // Item and Invoke toggle their pickers; closing one brings the bar back.
    tb.Click("BattleBarFrame/ItemButton");
    EXPECT_TRUE(tb.Shown(L"BattleItemFrame"));
    EXPECT_FALSE(tb.Shown(L"BattleBarFrame"));
    // Calling the handler directly acts as a second click: the picker closes and the bar shows
    // again.
    bar->OnItemClick();
    EXPECT_FALSE(tb.Shown(L"BattleItemFrame"));
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
    tb.Click("BattleBarFrame/InvokeButton");
    EXPECT_TRUE(tb.Shown(L"PetChooseFrame"));
    bar->OnInvokeClick();
    EXPECT_FALSE(tb.Shown(L"PetChooseFrame"));
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
    // A right click does nothing.
    tb.RightClick("BattleBarFrame/DefenseButton");
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
    EXPECT_EQ(tb.Sim().CountRequests("IBattleMgr::SubmitHeroCommand"), 0u);
}

TEST_F(BattleCommandsTest, WithoutABattleManagerTheBarSetsNoCommand) {
    // Shown while the manager is still present, so the buttons exist to be clicked.
    tb.Wnd().ShowFrame(L"BattleBarFrame", true, true);
    quenby::Battle().present = false;
    recorder.got.clear();
    for (const char* button : {"BattleBarFrame/DefenseButton", "BattleBarFrame/EscapeButton", "BattleBarFrame/AutoButton"})
        tb.Click(button);
    // Battle() is shared by later tests, so presence is restored straight after the clicks.
    quenby::Battle().present = true;
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
    EXPECT_TRUE(recorder.got.empty());
    EXPECT_EQ(HeroCommandFlag(), 1);
}

TEST_F(BattleCommandsTest, PetBarCommandsThePetThenTheGenerals) {
    auto* pet = Frame<KZ::CPetBattleBarFrame>(L"PetBattleBarFrame");
    ASSERT_NE(pet, nullptr);
    // SetCommandState picks whose values fill the bar. Step 1 reads the first general, unit 501
    // (life 900, rage 75 shown out of 150). Step 0 reads the pet's demo values.
    quenby::BattleCommands().unitValues[501] = {900, 300, 75};
    quenby::BattleCommands().generalUnitIds[0] = 501;
    pet->SetCommandState(1);
    EXPECT_EQ(Text("PetBattleBarFrame/Text1"), L"900");
    EXPECT_EQ(Text("PetBattleBarFrame/Text3"), L"75/150");
    pet->SetCommandState(0);
    EXPECT_EQ(Text("PetBattleBarFrame/Text1"), L"100");
    EXPECT_EQ(Text("PetBattleBarFrame/Text3"), L"0");

    // step is the command state set before the click; stepAfter is the state the bar reports
    // afterwards.
    struct Case {
        const char* what;
        uint8_t step;
        bool generals;
        std::vector<int32_t> unable;
        const char* button;
        std::vector<std::string> requests;
        std::vector<CRecorder::Msg> sent;
        uint8_t stepAfter;
    };
    // Pet commands use SubmitPetCommand and general steps use SubmitStepCommand. A general's
    // command moves the state on by one (1 to 2, 2 to 3). With the first general unable, the pet's
    // command jumps to step 2 through one NextCommandStep. Messages carry 0 where the hero bar's
    // carried 0x80000000u.
    const std::vector<Case> kCases = {
        {"pet defends, no generals", 0, false, {}, "DefenseButton", {"IBattleMgr::SubmitPetCommand(2,0,0)"},
         {{MSG_2007FC, 0, 0}}, 0},
        {"pet defends, first general unable", 0, true, {0}, "DefenseButton",
         {"IBattleMgr::SubmitPetCommand(2,0,0)", "IBattleMgr::NextCommandStep()"}, {{MSG_2007FC, 0, 0}}, 2},
        {"first general escapes", 1, true, {}, "EscapeButton", {"IBattleMgr::SubmitStepCommand(3,0,0)"},
         {{MSG_2007FD, 0, 0}}, 2},
        {"second general defends", 2, true, {}, "DefenseButton", {"IBattleMgr::SubmitStepCommand(2,0,0)"},
         {{MSG_2007FC, 0, 0}}, 3},
        {"protect asks for a target", 0, false, {}, "ProtectButton", {}, {{MSG_200817, 8, 0}}, 0},
    };
    for (const Case& c : kCases) {
        Reset();
        quenby::Battle().extraUnits = c.generals;
        quenby::Battle().skippedSteps = c.unable;
        tb.Wnd().ShowFrame(L"PetBattleBarFrame", true, true);
        pet->SetCommandState(c.step);
        // ShowFrame and SetCommandState can request or publish on their own, so both logs are
        // cleared after them.
        tb.Sim().ClearRequests();
        recorder.got.clear();
        const std::string path = std::string("PetBattleBarFrame/") + c.button;
        if (std::string(c.button) == "EscapeButton") {
            pet->OnEscapeClick();  // disabled while generals fight: the key path
        } else {
            ASSERT_TRUE(tb.Click(path)) << c.what;
        }
        EXPECT_EQ(BattleRequests(), c.requests) << c.what;
        EXPECT_EQ(recorder.got, c.sent) << c.what;
        EXPECT_EQ(pet->GetCommandStep(), c.stepAfter) << c.what;
        // Closing is only checked after step 2; the other rows leave the bar's visibility
        // unchecked.
        if (c.step == 2) {
            EXPECT_FALSE(tb.Shown(L"PetBattleBarFrame")) << c.what;
        }
    }
    // Escape is not usable while generals fight.
    quenby::Battle().extraUnits = true;
    tb.Wnd().ShowFrame(L"PetBattleBarFrame", true, true);
    // Refreshed after showing so the escape gate reflects extraUnits set just before.
    pet->Refresh();
    EXPECT_FALSE(pet->IsEscapeUsable());
    // Item toggles its picker and gives the input to the pet.
    Reset();
    tb.Wnd().ShowFrame(L"PetBattleBarFrame", true, true);
    tb.Click("PetBattleBarFrame/ItemButton");
    EXPECT_TRUE(tb.Shown(L"BattleItemFrame"));
    // Opening items from the pet bar sets the owner flag to 0, the value Reset had replaced with
    // 1.
    EXPECT_EQ(HeroCommandFlag(), 0);
    pet->OnItemClick();
    EXPECT_FALSE(tb.Shown(L"BattleItemFrame"));
}

}  // namespace
