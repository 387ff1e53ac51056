// Hot keys: each key does what its bar button does, in the game states that allow it; in battle the
// keys command the bar of whoever gives the command.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <functional>

#include "Mgr/GuiHotKeyMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/ShortcutKeyHandle.h"
#include "MsgSupport.h"
#include "moltra/KeyCodes.h"
#include "quenby/SimBattle.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistry.h"
#include "wnd/WndMgr.h"

namespace {

// A battle bar of the test's own that records the commands it gets.
struct CTestBattleBar : CBaseDlg, IBattleKeyBar {
    // Function-local static, so both bar frames and every test share one vector for the whole run.
    // Entries appear in call order, and each test must clear it before the press it checks.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Each click records "<root window name>.<action>", so an expected list shows both which bar
    // got the command and which command it was.
    void OnSkillClick() override { Log().push_back(Name() + ".Skill"); }
    void OnStuntClick() override { Log().push_back(Name() + ".Stunt"); }
    void OnItemClick() override { Log().push_back(Name() + ".Item"); }
    void OnDefenseClick() override { Log().push_back(Name() + ".Defense"); }
    void OnProtectClick() override { Log().push_back(Name() + ".Protect"); }
    void OnInvokeClick() override { Log().push_back(Name() + ".Invoke"); }
    void OnCatchClick() override { Log().push_back(Name() + ".Catch"); }
    void OnAutoClick() override { Log().push_back(Name() + ".Auto"); }
    void OnEscapeClick() override { Log().push_back(Name() + ".Escape"); }
    // Always false, so a catch press reaches no OnCatchClick; the B case expects an empty log for
    // that reason.
    bool IsCatchUsable() const override { return false; }
    // Records the pet id and state. For example, with heroCurrentPet 31 and the pet test passing,
    // the pet bar logs "PetBattleBarFrame.Command(31,1)".
    void SetCommandState(uint32_t pet, int32_t state) override {
        Log().push_back(Name() + ".Command(" + std::to_string(pet) + "," + std::to_string(state) + ")");
    }
    // Falls back to "?" when the dialog has no root window yet, so a log entry never dereferences
    // null.
    std::string Name() const { return GetRootWindow() ? GetRootWindow()->getName().c_str() : "?"; }
    using CBaseDlg::GetRootWindow;
    // The const overload casts away const to reach the base getter, which lets Name() stay const.
    // The using declaration keeps the base's non-const overload visible beside it.
    CEGUI::Window* GetRootWindow() const { return const_cast<CTestBattleBar*>(this)->CBaseDlg::GetRootWindow(); }
};

// One row of the table: state is written into the game state just before the key, key is a
// DirectInput scan code, and expect inspects the testbed afterwards. what is printed when expect
// fails.
struct Case {
    const char* what;
    int32_t state;
    uint32_t key;
    std::function<bool(CTestbed&)> expect;
};

// A window of kind 0 (send) that counts the presses that reach it.
struct CSendCounter : KZ::CShortcutKeyHandle {
    // Counts every shortcut press dispatched to the kind-0 handler and returns true, reporting it
    // handled.
    bool OnShortcut0() override {
        ++count;
        return true;
    }
    int count = 0;
};
// One static instance, so the same object can be registered, reset, read and unregistered across
// cases and across tests.
CSendCounter& SendCounter() {
    static CSendCounter counter;
    return counter;
}

// True when any recorded request starts with op. rfind(op, 0) only matches at position 0, so
// "PlayerMgr.OnF9" also matches a request that carries arguments after that prefix. An empty
// request list gives false.
bool Requested(CTestbed& tb, const std::string& op) {
    for (const std::string& r : tb.Requests())
        if (r.rfind(op, 0) == 0)
            return true;
    return false;
}

// Every case starts from FreshWorld with the five checked frames hidden, so a Shown check sees
// only what the key itself opened.
TEST(HotKey, KeysActLikeTheirButtonsInTheirStates) {
    CTestbed tb;
    tb.Publish(MSG_2007E9, 0, 0);  // the walking state opens the bars
    tb.Sim().SetHintText(6055, L"交易中不能回家");
    // States used: 0 is where these keys act, 1 is battle, 7 the login scene and 9 the estate
    // instance, as the case names state.
    const std::vector<Case> kCases{
        {"nothing in the login scene", 7, DIK_F12, [](CTestbed& t) { return !t.Shown(L"TeamSetFrame"); }},
        {"F12 toggles the team setting", 0, DIK_F12, [](CTestbed& t) { return t.Shown(L"TeamSetFrame"); }},
        {"Y toggles the magic cards", 0, DIK_Y, [](CTestbed& t) { return t.Shown(L"MagicCardFrame"); }},
        {"Y does nothing in the estate instance", 9, DIK_Y, [](CTestbed& t) { return !t.Shown(L"MagicCardFrame"); }},
        {"E clicks the bag button", 0, DIK_E, [](CTestbed& t) { return t.Shown(L"PlayerItemFrame"); }},
        {"C toggles the skills", 0, DIK_C, [](CTestbed& t) { return t.Shown(L"PlayerSkillFrame"); }},
        {"L shows the tracker and stores it", 0, DIK_L,
         [](CTestbed& t) { return t.Shown(L"TaskTraceFrame") && Requested(t, "Options.SetTaskTraceShown(1)"); }},
        {"F9 asks the players and the quests", 0, DIK_F9,
         [](CTestbed& t) { return Requested(t, "PlayerMgr.OnF9") && Requested(t, "TaskData.OnF9"); }},
        {"F9 does nothing in battle", 1, DIK_F9, [](CTestbed& t) { return !Requested(t, "PlayerMgr.OnF9"); }},
        {"D below level 10 does nothing", 0, DIK_D, [](CTestbed& t) { return t.Hints().empty() && t.Requests().empty(); }},
        {"V outside battle has no effect", 0, DIK_V, [](CTestbed& t) { return t.Hints().empty() && t.Requests().empty(); }},
        {"S dispatches the shortcuts", 0, DIK_S, [](CTestbed&) { return SendCounter().count == 1; }},
        {"A sets the attack cursor and cancels", 0, DIK_A,
         [](CTestbed& t) { return Requested(t, "Hero.CancelPendingAction"); }},
    };
    // Registered once before the loop so that the S case's dispatch reaches the counter. The count
    // is zeroed per case, so only that case can reach 1.
    KZ::CShortcutKeyHandle::RegisterHandler(&SendCounter(), 0);
    for (const Case& c : kCases) {
        SendCounter().count = 0;
        FreshWorld(tb);
        for (const wchar_t* name : {L"TeamSetFrame", L"MagicCardFrame", L"PlayerItemFrame", L"PlayerSkillFrame", L"TaskTraceFrame"})
            tb.Wnd().ShowFrame(name, false, true);
        // The game state is written last, after the reset and the hiding, so the key is judged in
        // exactly this state.
        tb.Sim().State().state = c.state;
        tb.Key(c.key);
        EXPECT_TRUE(c.expect(tb)) << c.what;
    }
    // Unregistered so that later tests' S presses do not reach the static counter.
    KZ::CShortcutKeyHandle::UnregisterHandler(0, &SendCounter());
    // Each test ends with state 7, the login-scene value, so the next test does not start in a
    // state where keys act.
    tb.Sim().State().state = 7;
}

// The D key is gated twice. Below level 10 it does nothing, per the table. At level 10 in state 5
// it only shows hint 6055. In state 0 it requests the own estate.
TEST(HotKey, EstateKeyByLevelAndState) {
    CTestbed tb;
    tb.Publish(MSG_2007E9, 0, 0);
    tb.Sim().SetHintText(6055, L"交易中不能回家");
    FreshWorld(tb);
    tb.Sim().Hero().level = 10;
    tb.Sim().State().state = 5;
    tb.Key(DIK_D);
    EXPECT_EQ(tb.Hints(), (std::vector<std::wstring>{L"交易中不能回家"}));
    tb.Sim().State().state = 0;
    tb.Key(DIK_D);
    EXPECT_TRUE(Requested(tb, "Home.RequestOwn"));
    tb.Sim().State().state = 7;
}

// An active edit box stops S from dispatching, so the count stays 0, while Escape still closes
// FriendFrame.
TEST(HotKey, EscapeClosesEvenFromAnEditBoxOtherKeysDoNot) {
    CTestbed tb;
    tb.Publish(MSG_2007E9, 0, 0);
    FreshWorld(tb);
    tb.Sim().State().state = 0;
    tb.Wnd().ShowFrame(L"ChatInputFrame", true, true);
    CEGUI::Window* edit = tb.Window("ChatInputFrame/Edit");
    ASSERT_NE(edit, nullptr);
    // Activating gives the edit box input focus; that focus is what must swallow S and not Escape.
    edit->activate();
    KZ::CShortcutKeyHandle::RegisterHandler(&SendCounter(), 0);
    SendCounter().count = 0;
    tb.Key(DIK_S);
    EXPECT_EQ(SendCounter().count, 0);
    KZ::CShortcutKeyHandle::UnregisterHandler(0, &SendCounter());
    tb.Wnd().ShowFrame(L"FriendFrame", true, true);
    tb.Key(DIK_ESCAPE);
    EXPECT_FALSE(tb.Shown(L"FriendFrame"));
    // Focus is released so the active edit box does not carry over into later tests.
    edit->deactivate();
    tb.Sim().State().state = 7;
}

TEST(HotKey, BattleKeysCommandTheBarOfWhoeverCommands) {
    // Both bar frame names are bound to CTestBattleBar, so every command either bar gets lands in
    // the shared Log().
    CFrameRegistry::Instance().Register(L"BattleBarFrame", &MakeFrame<CTestBattleBar>);
    CFrameRegistry::Instance().Register(L"PetBattleBarFrame", &MakeFrame<CTestBattleBar>);
    CTestbed tb;
    tb.Publish(MSG_2007E9, 0, 1);
    // State 1 with sub-state 6 is the command phase; sub-state 2 further down shows that other
    // phases command nothing.
    tb.Sim().State().state = 1;
    tb.Sim().State().subState = 6;
    struct BattleCase {
        const char* what;
        bool heroCommands;
        bool heroBarShown;
        bool petBarShown;
        uint32_t key;
        std::vector<std::string> calls;
    };
    const std::vector<BattleCase> kCases{
        {"E opens the hero's items", true, true, false, DIK_E, {"BattleBarFrame.Item"}},
        {"V uses a stunt", true, true, false, DIK_V, {"BattleBarFrame.Stunt"}},
        {"B cannot catch when catching is not usable", true, true, false, DIK_B, {}},
        {"S: auto through the bar's button and the battle key", true, true, false, DIK_S,
         {"BattleBarFrame.Auto", "BattleBarFrame.Auto"}},
        {"hidden hero bar: items still open", true, false, false, DIK_E, {"BattleBarFrame.Item"}},
        {"hidden hero bar: no defense", true, false, false, DIK_D, {}},
        {"E opens the pet's items", false, false, true, DIK_E, {"PetBattleBarFrame.Item"}},
        {"the pet has no stunt", false, false, true, DIK_V, {}},
        // I is both the battle escape (25, the hero's bar) and the pet's escape key (50).
        {"I escapes through both actions", false, false, true, DIK_I,
         {"BattleBarFrame.Escape", "PetBattleBarFrame.Escape"}},
    };
    for (const BattleCase& c : kCases) {
        FreshWorld(tb);
        // Global flag naming whose bar the keys command; it is set per case and put back to true
        // at the end of the test.
        BattleHeroCommands() = c.heroCommands;
        tb.Wnd().ShowFrame(L"BattleBarFrame", c.heroBarShown, true);
        tb.Wnd().ShowFrame(L"PetBattleBarFrame", c.petBarShown, true);
        // Cleared right before the key so only this press's calls are compared.
        CTestBattleBar::Log().clear();
        tb.Key(c.key);
        EXPECT_EQ(CTestBattleBar::Log(), c.calls) << c.what;
    }
    // Outside the command phase nothing is commanded.
    tb.Sim().State().subState = 2;
    CTestBattleBar::Log().clear();
    tb.Key(DIK_E);
    EXPECT_TRUE(CTestBattleBar::Log().empty());
    BattleHeroCommands() = true;
    tb.Sim().State().state = 7;
    tb.Sim().State().subState = 0;
}

// The scripted battle sets the game's sub-state to its phase: keys act in turn input only.
TEST(HotKey, BattleKeysActInTheScriptedBattlesTurnInput) {
    // Same bar bindings as the previous test, so the scripted battle's bars log into Log().
    CFrameRegistry::Instance().Register(L"BattleBarFrame", &MakeFrame<CTestBattleBar>);
    CFrameRegistry::Instance().Register(L"PetBattleBarFrame", &MakeFrame<CTestBattleBar>);
    CTestbed tb;
    // Starts outside battle in sub-state 3. After End, the sub-state must be back at 3.
    tb.Sim().State().state = 0;
    tb.Sim().State().subState = 3;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
    quenby::battle_script::Begin();
    CTestBattleBar::Log().clear();
    tb.Key(DIK_E);
    EXPECT_TRUE(CTestBattleBar::Log().empty()) << "before turn input";
    // Entering turn input moves the sub-state to 6 and shows the hero bar; only from here on do E
    // and V reach it.
    quenby::battle_script::TurnToInput();
    EXPECT_EQ(tb.Sim().State().subState, 6);
    ASSERT_TRUE(tb.Wnd().IsFrameVisible(L"BattleBarFrame", false));
    for (uint32_t key : {DIK_E, DIK_V})
        tb.Key(key);
    EXPECT_EQ(CTestBattleBar::Log(), (std::vector<std::string>{"BattleBarFrame.Item", "BattleBarFrame.Stunt"}));
    quenby::battle_script::PlayTurn(1, L"Slash");
    CTestBattleBar::Log().clear();
    // The bar is shown again so that only the playing-turn phase can be what stops the press.
    tb.Wnd().ShowFrame(L"BattleBarFrame", true, true);
    tb.Key(DIK_E);
    EXPECT_TRUE(CTestBattleBar::Log().empty()) << "while the turn plays";
    quenby::battle_script::EndTurn();
    quenby::battle_script::End();
    EXPECT_EQ(tb.Sim().State().subState, 3);
    tb.Sim().State().state = 7;
    tb.Sim().State().subState = 0;
}

// A press hands the turn to the pet when the pet test or the hero's query is set. Then the hero
// stops commanding, Advance is requested and the pet bar gets Command(31, petCommand). On the
// pet's turn, the query decides between PetAttack and ClearPetCommand, and petCommand 2 hides the
// pet bar.
TEST(HotKey, AttackHandsTheTurnToThePet) {
    CFrameRegistry::Instance().Register(L"BattleBarFrame", &MakeFrame<CTestBattleBar>);
    CFrameRegistry::Instance().Register(L"PetBattleBarFrame", &MakeFrame<CTestBattleBar>);
    CTestbed tb;
    tb.Publish(MSG_2007E9, 0, 1);
    struct AttackCase {
        const char* what;
        bool heroCommands;
        bool petTest;
        bool heroQuery;
        int32_t petCommand;
        bool heroCommandsAfter;
        bool petBarShown;
        std::vector<std::string> requests;
        std::vector<std::string> barCalls;
    };
    const std::vector<AttackCase> kCases{
        {"the pet test passes the turn", true, true, false, 1, false, true,
         {"Battle.HeroAttack(0)", "Battle.Advance(0)"}, {"PetBattleBarFrame.Command(31,1)"}},
        {"the hero's query passes it too", true, false, true, 0, false, true,
         {"Battle.HeroAttack(0)", "Battle.Advance(0)"}, {"PetBattleBarFrame.Command(31,0)"}},
        {"neither: the hero keeps the turn", true, false, false, 0, true, false, {"Battle.HeroAttack(0)"}, {}},
        {"the pet attacks and its bar stays", false, false, true, 1, false, true,
         {"Battle.PetAttack(0)", "Battle.Advance(0)"}, {}},
        {"the pet's command 2 hides its bar", false, false, true, 2, false, false,
         {"Battle.PetAttack(0)", "Battle.Advance(0)"}, {}},
        {"without the query the pet's command is cleared", false, false, false, 1, false, false,
         {"Battle.ClearPetCommand(0)", "Battle.Advance(0)"}, {}},
    };
    for (const AttackCase& c : kCases) {
        FreshWorld(tb);
        tb.Sim().State().state = 1;
        tb.Sim().State().subState = 6;
        auto& world = quenby::MgrWorld();
        world.battlePetTest = c.petTest;
        world.heroBattleQuery = c.heroQuery;
        world.battlePetCommand = c.petCommand;
        // 31 is the pet id expected back in the pet bar's Command(31, ...) log entry.
        world.heroCurrentPet = 31;
        BattleHeroCommands() = c.heroCommands;
        // Only the bar of whoever commands is shown, so the pet bar's shown state afterwards tells
        // whether the press hid it.
        tb.Wnd().ShowFrame(L"BattleBarFrame", c.heroCommands, true);
        tb.Wnd().ShowFrame(L"PetBattleBarFrame", !c.heroCommands, true);
        CTestBattleBar::Log().clear();
        tb.Key(DIK_A);
        EXPECT_EQ(BattleHeroCommands(), c.heroCommandsAfter) << c.what;
        EXPECT_EQ(tb.Shown(L"PetBattleBarFrame"), c.petBarShown) << c.what;
        EXPECT_EQ(tb.Requests(), c.requests) << c.what;
        EXPECT_EQ(CTestBattleBar::Log(), c.barCalls) << c.what;
    }
    // Restores the global command flag and the states so later tests start with the hero
    // commanding at the login value.
    BattleHeroCommands() = true;
    tb.Sim().State().state = 7;
    tb.Sim().State().subState = 0;
}

TEST(HotKey, RegistrationsUseTheDirectInputScanCodes) {
    CTestbed tb;
    IInputHandler* input = tb.Mgr().GetInputHandler();
    struct Row {
        uint32_t action;
        uint32_t key;
        uint8_t flag;
    };
    const std::vector<Row> kRows{{0, 0x0F, 0},  {2, 0x11, 1},  {15, 0x1E, 1}, {17, 0x3B, 0}, {24, 0x42, 0},
                                 {11, 0x43, 0}, {12, 0x44, 0}, {40, 0x58, 0}, {36, 0x01, 1}, {38, 0x38, 1},
                                 {29, 0x1F, 1}, {34, 0x1F, 1}, {49, 0x1F, 1}, {25, 0x17, 1}, {50, 0x17, 1}};
    for (const Row& r : kRows) {
        STRU_HOTKEY key{};
        // ASSERT stops at the first action with no registration, since the later checks would read
        // an empty key.
        ASSERT_TRUE(input->GetHotKey(r.action, &key)) << r.action;
        EXPECT_EQ(key.dwKey, r.key) << r.action;
        EXPECT_EQ(key.byFlag, r.flag) << r.action;
        EXPECT_EQ(key.byCtrl, 0);
        EXPECT_EQ(key.byShift, 0);
    }
    // The table holds 44 entries, though only the 15 rows above are checked key by key.
    EXPECT_EQ(CGuiHotKeyMgr::Table().size(), 44u);
}

}  // namespace
