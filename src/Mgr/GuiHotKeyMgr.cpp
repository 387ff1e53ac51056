/*
 * Turns key presses into the same effects as clicking the game's bar buttons, opening or closing
 * frames, or giving battle commands. Each edition has a static table of rows (action id,
 * DirectInput scan code, flag, handler), and Table picks the early edition's table or the current
 * one. Init registers every row's key with the input handler and fills the action-to-handler map.
 * OnHotKey looks up the handler for an action and runs it, except during the login state or, for
 * any action but escape, while an edit box has the keyboard. Rows that act differently in battle
 * go through BattleOr to DispatchBattleKey, which sends the action to the hero's or the pet's
 * battle bar depending on the shared command-owner flag.
 */
#include "frames/pets/CarInfoFrame.h"
#include "frames/team/GuideMapFrame.h"
#include "Mgr/GuiHotKeyMgr.h"

#include <cstdio>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/Edition.h"
#include "edition-early/EarlyFuncBarFrame1.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/skills/FastkeyFrame.h"
#include "frames/bars/FuncBarFrame2.h"
#include "frames/bars/FuncBarFrames.h"
#include "frames/common/ShortcutKeyHandle.h"
#include "frames/heads/HeadFrame.h"
#include "moltra/KeyCodes.h"
#include "quenby/GameCore.h"
#include "quenby/MgrLogic.h"
#include "wendrel/WindowExt.h"
#include "win32/Win32.h"
#include "behaviour/GuiBattleBehavior.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

// Returns a reference, so the assignment in Attack (BattleHeroCommands() = 0) changes the flag
// that the battle bars read.
int32_t& BattleHeroCommands() { return HeroCommandFlag(); }

namespace {

// Compared with the state manager's GetState. The -1 that GameState returns without a state
// manager matches none of them.
constexpr uint32_t kStateNormal = 0;
constexpr uint32_t kStateBattle = 1;
constexpr uint32_t kStateSession = 3;
constexpr uint32_t kStateTrade = 5;
constexpr uint32_t kStateLogin = 7;
constexpr uint32_t kStateEstate = 9;
// Sub-state in which battle commands can be entered. Attack, BattleEscape and DispatchBattleKey do
// nothing outside it.
constexpr int32_t kCommandPhase = 6;
// In the current edition, the one action OnHotKey still runs while an edit box has focus. The
// early table's action 26 borrows this row's handler.
constexpr uint32_t kEscapeAction = 36;

// Returns -1 when the core has no state manager, so no state test passes and the login check in
// OnHotKey does not block keys.
int32_t GameState() {
    IGameStateMgr* states = GetGlobalGameCore()->GetStateMgr();
    return states ? states->GetState() : -1;
}

int32_t GameSubState() {
    IGameStateMgr* states = GetGlobalGameCore()->GetStateMgr();
    return states ? states->GetSubState() : -1;
}

// Uses the effective flags, so a window counts as hidden or disabled when any ancestor is. A null
// window is never usable.
bool IsUsable(CEGUI::Window* window) { return window && window->isEffectiveVisible() && !window->isEffectiveDisabled(); }

// Null until Init has stored a window manager, and null when the manager has no such dialog.
CBaseDlg* Fetch(CGuiHotKeyMgr& mgr, const wchar_t* name) {
    CWndMgr* wnd = mgr.GetWndMgr();
    return wnd ? wnd->GetDlg(name, true) : nullptr;
}

// The bar is shown and enabled; the button, by its full path, is enabled.
bool BarReady(CGuiHotKeyMgr& mgr, const wchar_t* bar, const char* button) {
    CBaseDlg* frame = Fetch(mgr, bar);
    if (!frame || !IsUsable(frame->GetRootWindow()))
        return false;
    // Only the button's disabled state is tested here. Visibility was tested on the bar's root
    // window above.
    CEGUI::Window* window = LookupGuiWindow(button);
    return window && !window->isEffectiveDisabled();
}

// Runs what a click on the button runs, with empty mouse arguments naming argsWindow.
void Click(const char* button, const char* argsWindow = nullptr) {
    CEGUI::Window* window = LookupGuiWindow(button);
    if (!window)
        return;
    // The event arguments may name a different window from the one the events fire on (the Bazaar
    // row names FunctionBtn5). If that lookup fails, they fall back to the button itself.
    CEGUI::Window* named = argsWindow ? LookupGuiWindow(argsWindow) : window;
    // What a left click fires on a button: its click and, on push buttons, the pushed event.
    CEGUI::MouseEventArgs args(named ? named : window);
    args.button = CEGUI::LeftButton;
    args.clickCount = 1;
    args.sysKeys = 0;
    args.wheelChange = 0.f;
    window->fireEvent(CEGUI::Window::EventMouseClick, args, CEGUI::Window::EventNamespace);
    // Only push buttons also get the Clicked event. Other windows receive only the mouse click.
    if (dynamic_cast<CEGUI::PushButton*>(window)) {
        CEGUI::WindowEventArgs pushed(named ? named : window);
        window->fireEvent(CEGUI::PushButton::EventClicked, pushed, CEGUI::PushButton::EventNamespace);
    }
}

void BarButton(CGuiHotKeyMgr& mgr, const wchar_t* bar, const char* button, const char* argsWindow = nullptr) {
    if (BarReady(mgr, bar, button))
        Click(button, argsWindow);
}

// Does nothing when no window manager is set.
void Toggle(CGuiHotKeyMgr& mgr, const wchar_t* name) {
    if (CWndMgr* wnd = mgr.GetWndMgr())
        wnd->ToggleFrame(name);
}

// Null when the frame is missing or is not of that class.
KZ::CFuncBarFrame2* Bar2(CGuiHotKeyMgr& mgr) { return dynamic_cast<KZ::CFuncBarFrame2*>(Fetch(mgr, L"FuncBar2Frame")); }
KZ::CFuncBarFrame0* Bar0(CGuiHotKeyMgr& mgr) { return dynamic_cast<KZ::CFuncBarFrame0*>(Fetch(mgr, L"FuncBar0Frame")); }

// Builds the same left single-click arguments as Click, naming the frame's root window, or no
// window when the frame is null.
CEGUI::MouseEventArgs EmptyArgs(CBaseDlg* frame) {
    CEGUI::MouseEventArgs args(frame ? frame->GetRootWindow() : nullptr);
    args.button = CEGUI::LeftButton;
    args.clickCount = 1;
    args.sysKeys = 0;
    args.wheelChange = 0.f;
    return args;
}

// Null unless the frame exists, is visible, and implements IBattleKeyBar.
IBattleKeyBar* VisibleBattleBar(CGuiHotKeyMgr& mgr, const wchar_t* name) {
    CWndMgr* wnd = mgr.GetWndMgr();
    if (!wnd || !wnd->HasFrame(name) || !wnd->IsFrameVisible(name, false))
        return nullptr;
    return dynamic_cast<IBattleKeyBar*>(wnd->GetDlg(name, true));
}

// Locked when bits 0x04 and 0x10 are set and bits 0x08 and 0x20 are clear within mask 0x3C. For
// example, flags 0x15 give 0x14 and lock, while 0x1C gives 0x1C and does not.
bool BattleLocked() { return (GetMgrLogic()->GetBattleFlags() & 0x3C) == 0x14; }

// Unlike DispatchBattleKey, this needs only that the hero bar frame exists, not that it is
// visible.
void BattleEscape(CGuiHotKeyMgr& mgr) {
    if (GameState() != static_cast<int32_t>(kStateBattle) || GameSubState() != kCommandPhase || BattleLocked() ||
        GetMgrLogic()->HeroBattleQuery())
        return;
    CWndMgr* wnd = mgr.GetWndMgr();
    if (wnd && wnd->HasFrame(L"BattleBarFrame"))
        if (auto* bar = dynamic_cast<IBattleKeyBar*>(wnd->GetDlg(L"BattleBarFrame", true)))
            bar->OnEscapeClick();
}

// The keyboard goes to an edit box.
bool IsTextInputActive() {
    // With no CEGUI system there is no edit box, so keys are not blocked.
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (!system)
        return false;
    CEGUI::Window* root = system->getDefaultGUIContext().getRootWindow();
    CEGUI::Window* active = root ? root->getActiveChild() : nullptr;
    return active && active->isActive() &&
           (dynamic_cast<CEGUI::Editbox*>(active) || dynamic_cast<CEGUI::MultiLineEditbox*>(active));
}

bool InEstateInstance() { return GameState() == static_cast<int32_t>(kStateEstate); }

// Hero state flag 0x1000 disables the key in every state.
void Attack(CGuiHotKeyMgr& mgr) {
    IMgrLogic* logic = GetMgrLogic();
    if (logic->GetHeroStateFlags() & 0x1000)
        return;
    CGuiMgr* gui = CGuiMgr::GetInstance();
    const int32_t state = GameState();
    // Outside battle, the key only sets cursor type 9 and cancels the hero's pending action.
    if (state == static_cast<int32_t>(kStateNormal) || state == static_cast<int32_t>(kStateSession)) {
        gui->SetCursorType(9);
        logic->Call("Hero.CancelPendingAction");
        return;
    }
    if (state != static_cast<int32_t>(kStateBattle) || GameSubState() != kCommandPhase || BattleLocked())
        return;
    gui->SetCursorType(9);
    CWndMgr* wnd = mgr.GetWndMgr();
    // On the hero's turn the hero attacks. If the pet test or the battle query then holds, the
    // turn passes to the pet as described below.
    if (BattleHeroCommands()) {
        logic->Call("Battle.HeroAttack");
        if (logic->BattlePetTest() || logic->HeroBattleQuery()) {
            // The turn passes to the pet.
            BattleHeroCommands() = 0;
            if (wnd) {
                wnd->ShowFrame(L"BattleBarFrame", false, true);
                // The pet bar is given the current pet and its command before it is shown, so it
                // appears with the right state.
                if (wnd->HasFrame(L"PetBattleBarFrame"))
                    if (auto* bar = dynamic_cast<IBattleKeyBar*>(wnd->GetDlg(L"PetBattleBarFrame", true)))
                        bar->SetCommandState(logic->GetHeroCurrentPet(), logic->GetBattlePetCommand());
                wnd->ShowFrame(L"PetBattleBarFrame", true, true);
            }
            logic->Call("Battle.Advance");
        }
    } else {
        // On the pet's turn, the pet attacks when the battle query holds and its bar stays shown
        // unless the pet command is 2. Otherwise the pet command is cleared and the bar hidden.
        // Either way the cursor becomes 24 and the battle advances.
        if (logic->HeroBattleQuery()) {
            logic->Call("Battle.PetAttack");
            if (wnd)
                wnd->ShowFrame(L"PetBattleBarFrame", logic->GetBattlePetCommand() != 2, true);
        } else {
            logic->Call("Battle.ClearPetCommand");
            if (wnd)
                wnd->ShowFrame(L"PetBattleBarFrame", false, true);
        }
        gui->SetCursorType(24);
        logic->Call("Battle.Advance");
    }
}

void EstateKey(CGuiHotKeyMgr& mgr) {
    IMgrLogic* logic = GetMgrLogic();
    IHero* hero = GetGlobalGameCore()->GetHero();
    // Blocked by hero flag 0x2000, by a missing hero, by hero level below 10, and inside the
    // estate instance.
    if ((logic->GetHeroStateFlags() & 0x2000) || !hero || hero->GetLevel() < 10 || InEstateInstance())
        return;
    // In the trade state the key only shows hint 6055.
    if (GameState() == static_cast<int32_t>(kStateTrade)) {
        CGuiMgr::GetInstance()->ShowHint(6055);
        return;
    }
    if (logic->HeroStatusFlag())
        return;
    // With an estate, the key acts as the Home button. Without one, an estate request is sent
    // below.
    if (logic->HeroHasEstate()) {
        BarButton(mgr, L"FuncBar2Frame", "FuncBar2Frame/HomeButton");
        return;
    }
    // Requests are limited to one per 1000 ms. If the last request was at 5000, a press at 5600 is
    // ignored and one at 6100 is sent. Unsigned DWORD subtraction keeps the difference right
    // across a GetTickCount wrap.
    static DWORD lastAsk = 0;
    static bool asked = false;
    const DWORD now = GetTickCount();
    if (asked && now - lastAsk < 1000)
        return;
    asked = true;
    lastAsk = now;
    logic->Call("Home.RequestOwn", hero->GetId());
    if (CEGUI::Window* bag = LookupGuiWindow("FuncBar2Frame/BagButton"))
        bag->setEnabled(true);
}

// In battle the action id goes to DispatchBattleKey, which also requires the command phase.
// Outside battle, other runs, and a null other makes the key do nothing.
void BattleOr(CGuiHotKeyMgr& mgr, uint32_t action, void (*other)(CGuiHotKeyMgr&)) {
    if (GameState() == static_cast<int32_t>(kStateBattle))
        mgr.DispatchBattleKey(action);
    else if (other)
        other(mgr);
}

// Slot 3 (F3) addresses "FastkeyFrame/Button3". Nothing happens when the fast-key frame is
// missing.
void FastkeySlot(CGuiHotKeyMgr& mgr, int slot) {
    auto* bar = dynamic_cast<KZ::CFastkeyFrame*>(Fetch(mgr, L"FastkeyFrame"));
    char name[32];
    std::snprintf(name, sizeof name, "FastkeyFrame/Button%d", slot);
    if (bar)
        bar->OnHotKeySlot(LookupGuiWindow(name));
}

const std::vector<CGuiHotKeyMgr::STRU_HOTKEY_ROW> kTable = {
    {0, DIK_TAB, 0,
     [](CGuiHotKeyMgr& m) {
         if (auto* bar = Bar0(m))
             bar->OnMapClicked(EmptyArgs(bar));
     }},
    {2, DIK_W, 1,
     [](CGuiHotKeyMgr& m) {
         if (InEstateInstance())
             return;
         if (auto* head = dynamic_cast<KZ::CHeadFrame*>(Fetch(m, L"HeadFrame")))
             head->OnPlayerIconClicked(CEGUI::MouseEventArgs(nullptr));
     }},
    {3, DIK_F, 1, [](CGuiHotKeyMgr& m) { BarButton(m, L"FuncBar2Frame", "FuncBar2Frame/FriendButton"); }},
    {4, DIK_N, 1,
     [](CGuiHotKeyMgr& m) {
         // The guild window does not open in battle or in the estate instance.
         const int32_t state = GameState();
         if (state == static_cast<int32_t>(kStateBattle) || state == static_cast<int32_t>(kStateEstate))
             return;
         if (auto* bar = Bar2(m))
             bar->OnGuildClicked(EmptyArgs(bar));
     }},
    {5, DIK_Z, 1,
     [](CGuiHotKeyMgr& m) {
         if (BarReady(m, L"FuncBar2Frame", "FuncBar2Frame/SysButton"))
             Toggle(m, L"SettingFrame");
     }},
    {7, DIK_Y, 1,
     [](CGuiHotKeyMgr& m) {
         if (!InEstateInstance())
             Toggle(m, L"MagicCardFrame");
     }},
    {8, DIK_R, 1,
     [](CGuiHotKeyMgr& m) {
         if (InEstateInstance())
             return;
         // In battle, R acts as escape. Elsewhere it presses the item button.
         if (GameState() == static_cast<int32_t>(kStateBattle))
             BattleEscape(m);
         else
             BarButton(m, L"FuncBar2Frame", "FuncBar2Frame/ItemButton");
     }},
    {9, DIK_V, 1,
     [](CGuiHotKeyMgr& m) {
         if (!InEstateInstance())
             Fetch(m, L"FuncBar1Frame");
     }},
    {10, DIK_Q, 1, [](CGuiHotKeyMgr& m) { BarButton(m, L"FuncBar2Frame", "FuncBar2Frame/QuestButton"); }},
    {14, DIK_T, 1,
     [](CGuiHotKeyMgr& m) {
         if (!InEstateInstance())
             BarButton(m, L"FuncBar2Frame", "FuncBar2Frame/TeamButton");
     }},
    {15, DIK_A, 1, &Attack},
    {16, DIK_MINUS, 1,
     [](CGuiHotKeyMgr&) {
         const auto& registry = KZ::CShortcutKeyHandle::GetRegistry();
         auto it = registry.find(2);
         if (it == registry.end())
             return;
         // Iterates over a copy of the handler set and checks membership before each call. A
         // handler that unregisters itself or others during OnShortcut2 then neither breaks the
         // loop nor is called after removal.
         const std::vector<KZ::CShortcutKeyHandle*> handlers(it->second.begin(), it->second.end());
         for (KZ::CShortcutKeyHandle* handler : handlers)
             if (it->second.count(handler))
                 handler->OnShortcut2();
     }},
    {25, DIK_I, 1, &BattleEscape},
    {26, DIK_O, 1,
     [](CGuiHotKeyMgr& m) {
         if (!InEstateInstance())
             BarButton(m, L"FuncBar2Frame", "FuncBar2Frame/BazaarButton", "FuncBar2Frame/FunctionBtn5");
     }},
    {27, DIK_P, 1,
     [](CGuiHotKeyMgr& m) {
         if (!InEstateInstance())
             BarButton(m, L"FuncBar2Frame", "FuncBar2Frame/FunctionBtn8");
     }},
    {28, DIK_H, 1,
     [](CGuiHotKeyMgr& m) {
         if (InEstateInstance() || !BarReady(m, L"FuncBar0Frame", "FuncbarFrame0/QuestButton"))
             return;
         if (auto* bar = Bar0(m))
             bar->OnHelpClicked(EmptyArgs(bar));
     }},
    {17, DIK_F1, 0, [](CGuiHotKeyMgr& m) { FastkeySlot(m, 1); }},
    {18, DIK_F2, 0, [](CGuiHotKeyMgr& m) { FastkeySlot(m, 2); }},
    {19, DIK_F3, 0, [](CGuiHotKeyMgr& m) { FastkeySlot(m, 3); }},
    {20, DIK_F4, 0, [](CGuiHotKeyMgr& m) { FastkeySlot(m, 4); }},
    {21, DIK_F5, 0, [](CGuiHotKeyMgr& m) { FastkeySlot(m, 5); }},
    {22, DIK_F6, 0, [](CGuiHotKeyMgr& m) { FastkeySlot(m, 6); }},
    {23, DIK_F7, 0, [](CGuiHotKeyMgr& m) { FastkeySlot(m, 7); }},
    {24, DIK_F8, 0, [](CGuiHotKeyMgr& m) { FastkeySlot(m, 8); }},
    {11, DIK_F9, 0,
     [](CGuiHotKeyMgr&) {
         // F9 does nothing in battle, at login or in the estate. Otherwise it calls both F9
         // handlers, player manager first.
         const int32_t state = GameState();
         if (state == static_cast<int32_t>(kStateBattle) || state == static_cast<int32_t>(kStateLogin) ||
             state == static_cast<int32_t>(kStateEstate))
             return;
         GetMgrLogic()->Call("PlayerMgr.OnF9");
         GetMgrLogic()->Call("TaskData.OnF9");
     }},
    {12, DIK_F10, 0,
     [](CGuiHotKeyMgr&) {
         IGameCore* core = GetGlobalGameCore();
         // Needs both the state manager and the player manager, and must be outside battle.
         if (core->GetStateMgr() && core->GetPlayerMgr() && GameState() != static_cast<int32_t>(kStateBattle))
             GetMgrLogic()->Call("Core.OnF10");
     }},
    {40, DIK_F12, 0, [](CGuiHotKeyMgr& m) { Toggle(m, L"TeamSetFrame"); }},
    {29, DIK_S, 1, [](CGuiHotKeyMgr&) { KZ::CShortcutKeyHandle::DispatchShortcut(0); }},
    {kEscapeAction, DIK_ESCAPE, 1,
     [](CGuiHotKeyMgr& m) {
         // Escape is the action OnHotKey lets through while an edit box has the keyboard.
         if (CWndMgr* wnd = m.GetWndMgr())
             wnd->CloseActiveFrames(false);
     }},
    {31, DIK_M, 1,
     [](CGuiHotKeyMgr& m) {
         // The weather key tests the weather button (it used to test the help button of H).
         if (InEstateInstance() || !BarReady(m, L"FuncBar0Frame", "FuncbarFrame0/Weather"))
             return;
         if (auto* bar = Bar0(m))
             bar->OnWeatherClicked(EmptyArgs(bar));
     }},
    {32, DIK_J, 1,
     [](CGuiHotKeyMgr& m) {
         if (InEstateInstance() || !BarReady(m, L"FuncBar3Frame", "FuncbarFrame3/Btn6"))
             return;
         if (auto* bar = dynamic_cast<KZ::CFuncBarFrame3*>(Fetch(m, L"FuncBar3Frame")))
             bar->OnVideoRoomClicked(EmptyArgs(bar));
     }},
    {34, DIK_S, 1,
     [](CGuiHotKeyMgr& m) {
         // If the auto-battle frame is visible with an enabled attack button, S closes it.
         // Otherwise S presses the hero bar's auto button when that bar is visible and its button
         // is enabled.
         if (InEstateInstance())
             return;
         CWndMgr* wnd = m.GetWndMgr();
         if (!wnd)
             return;
         CEGUI::Window* atk = LookupGuiWindow("AutoBattleFrame/AtkButton");
         if (wnd->HasFrame(L"AutoBattleFrame") && wnd->IsFrameVisible(L"AutoBattleFrame", false) && atk &&
             !atk->isEffectiveDisabled()) {
             if (CBaseDlg* frame = wnd->GetDlg(L"AutoBattleFrame", true))
                 frame->Close();  // a left click on its cancel button
             return;
         }
         CEGUI::Window* autoButton = LookupGuiWindow("BattleBarFrame/AutoButton");
         if (IBattleKeyBar* bar = VisibleBattleBar(m, L"BattleBarFrame"))
             if (autoButton && !autoButton->isEffectiveDisabled() &&
                 IsUsable(wnd->GetDlg(L"BattleBarFrame", true)->GetRootWindow()))
                 bar->OnAutoClick();
     }},
    {35, DIK_K, 1,
     [](CGuiHotKeyMgr& m) {
         if (InEstateInstance())
             return;
         auto* map = dynamic_cast<KZ::CGuideMapFrame*>(Fetch(m, L"GuideMapFrame"));
         CEGUI::Window* find = LookupGuiWindow("GuildMapFrame/FindButton");
         if (map && find && !find->isEffectiveDisabled())
             map->OpenNpcSearch(CEGUI::EventArgs());
     }},
    {37, DIK_L, 1,
     [](CGuiHotKeyMgr& m) {
         IMgrLogic* logic = GetMgrLogic();
         // The shown state comes from the logic's stored value, not from the frame's visibility,
         // and both are set to its opposite.
         const bool shown = logic->IsTaskTraceShown();
         if (CWndMgr* wnd = m.GetWndMgr())
             wnd->ShowFrame(L"TaskTraceFrame", !shown, true);
         logic->SetTaskTraceShown(!shown);
     }},
    {38, DIK_LMENU, 1,
     [](CGuiHotKeyMgr& m) {
         if (auto* map = dynamic_cast<KZ::CGuideMapFrame*>(Fetch(m, L"GuideMapFrame")))
             map->ToggleNames();
     }},
    {42, DIK_C, 1,
     [](CGuiHotKeyMgr& m) {
         // Outside battle, C opens or closes the skill window when the skill button is enabled,
         // and turns off that button's alarm.
         BattleOr(m, 42, [](CGuiHotKeyMgr& mm) {
             if (!Fetch(mm, L"FuncBar2Frame"))
                 return;
             CEGUI::Window* skill = LookupGuiWindow("FuncBar2Frame/SkillButton");
             if (!skill || skill->isEffectiveDisabled())
                 return;
             Toggle(mm, L"PlayerSkillFrame");
             if (CEGUI::CWindowExt::IsAlarmOn(skill))
                 CEGUI::CWindowExt::SetAlarm(skill, false, 0, false);
         });
     }},
    {43, DIK_V, 1, [](CGuiHotKeyMgr& m) { BattleOr(m, 43, nullptr); }},
    {44, DIK_E, 1,
     [](CGuiHotKeyMgr& m) {
         BattleOr(m, 44, [](CGuiHotKeyMgr& mm) { BarButton(mm, L"FuncBar2Frame", "FuncBar2Frame/BagButton"); });
     }},
    {45, DIK_D, 1, [](CGuiHotKeyMgr& m) { BattleOr(m, 45, &EstateKey); }},
    {46, DIK_X, 1,
     [](CGuiHotKeyMgr& m) {
         BattleOr(m, 46, [](CGuiHotKeyMgr& mm) {
             if (!InEstateInstance())
                 BarButton(mm, L"FuncBar2Frame", "FuncBar2Frame/FunctionBtn4");
         });
     }},
    {47, DIK_G, 1,
     [](CGuiHotKeyMgr& m) {
         BattleOr(m, 47, [](CGuiHotKeyMgr& mm) {
             if (InEstateInstance())
                 return;
             if (auto* head = dynamic_cast<KZ::CHeadFrame*>(Fetch(mm, L"HeadFrame")))
                 head->OnPetIconClicked(CEGUI::MouseEventArgs(nullptr));
         });
     }},
    {48, DIK_B, 1,
     [](CGuiHotKeyMgr& m) {
         BattleOr(m, 48, [](CGuiHotKeyMgr& mm) {
             // The mount window rides or dismounts its selected mount without being shown.
             if (InEstateInstance())
                 return;
             if (auto* mounts = dynamic_cast<KZ::CCarInfoFrame*>(Fetch(mm, L"CarInfoFrame")))
                 mounts->OnRideClick(CEGUI::MouseEventArgs(nullptr));
         });
     }},
    {49, DIK_S, 1, [](CGuiHotKeyMgr& m) { BattleOr(m, 49, nullptr); }},
    {50, DIK_I, 1, [](CGuiHotKeyMgr& m) { BattleOr(m, 50, nullptr); }},
};

// The earlier edition's main bar: a key runs the button's click handler while the bar is shown and
// enabled and the button is enabled (the steal and trade states take buttons away, and their keys
// with them).
using EarlyBarHandler = bool (KZ::CEarlyFuncBarFrame1::*)(const CEGUI::EventArgs&);
// Calls the bar's member handler directly with empty click arguments. The checks match BarReady,
// applied to FuncBar1Frame.
void EarlyBarKey(CGuiHotKeyMgr& mgr, const char* button, EarlyBarHandler handler) {
    if (!BarReady(mgr, L"FuncBar1Frame", button))
        return;
    if (auto* bar = dynamic_cast<KZ::CEarlyFuncBarFrame1*>(Fetch(mgr, L"FuncBar1Frame")))
        (bar->*handler)(EmptyArgs(bar));
}

// Linear search of the current table. Returns null when no row has the action.
CGuiHotKeyMgr::PFN_HotKey CurrentHandler(uint32_t action) {
    for (const auto& row : kTable)
        if (row.action == action)
            return row.handler;
    return nullptr;
}

// The earlier edition numbers its actions its own way. Its main-bar keys (Tab map, R personal shop,
// V sprites, D estate, P rankings, H help) go to its own bar; the other keys do what the same key
// does in the current edition.
std::vector<CGuiHotKeyMgr::STRU_HOTKEY_ROW> MakeEarlyTable() {
    using KZ::CEarlyFuncBarFrame1;
    // These six early actions use the early bar's own handlers and have no counterpart in the
    // current table.
    std::vector<CGuiHotKeyMgr::STRU_HOTKEY_ROW> rows = {
        {0, DIK_TAB, 0,
         [](CGuiHotKeyMgr& m) { EarlyBarKey(m, "FuncBar1Frame/MapButton", &CEarlyFuncBarFrame1::OnMapClicked); }},
        {8, DIK_R, 1,
         [](CGuiHotKeyMgr& m) { EarlyBarKey(m, "FuncBar1Frame/ItemButton", &CEarlyFuncBarFrame1::OnItemClicked); }},
        {9, DIK_V, 1,
         [](CGuiHotKeyMgr& m) {
             EarlyBarKey(m, "FuncBar1Frame/EngageButton", &CEarlyFuncBarFrame1::OnEngageClicked);
         }},
        {6, DIK_D, 1,
         [](CGuiHotKeyMgr& m) { EarlyBarKey(m, "FuncBar1Frame/HomeButton", &CEarlyFuncBarFrame1::OnHomeClicked); }},
        {23, DIK_P, 1,
         [](CGuiHotKeyMgr& m) { EarlyBarKey(m, "FuncBar1Frame/TopButton", &CEarlyFuncBarFrame1::OnTopClicked); }},
        {12, DIK_H, 1,
         [](CGuiHotKeyMgr& m) { EarlyBarKey(m, "FuncBar1Frame/WSTButton", &CEarlyFuncBarFrame1::OnWstClicked); }},
    };
    // Earlier action, key, flag, the current action whose deed the key keeps.
    const struct {
        uint32_t action, scanCode;
        uint8_t flag;
        uint32_t current;
    } kBorrowed[] = {{1, DIK_E, 1, 44},  {2, DIK_W, 1, 2},     {3, DIK_F, 1, 3},   {4, DIK_B, 1, 48},
                     {5, DIK_Z, 1, 5},   {7, DIK_C, 1, 42},    {10, DIK_Q, 1, 10}, {13, DIK_X, 1, 46},
                     {14, DIK_T, 1, 14}, {15, DIK_A, 1, 15},   {16, DIK_MINUS, 1, 16}, {22, DIK_M, 1, 31},
                     {24, DIK_H, 1, 28},  {17, DIK_F1, 0, 17}, {18, DIK_F2, 0, 18}, {19, DIK_F3, 0, 19},
                     {20, DIK_F4, 0, 20}, {11, DIK_F9, 0, 11}, {25, DIK_S, 1, 29},  {26, DIK_ESCAPE, 1, kEscapeAction}};
    // Each borrowed row runs the current row's handler unchanged. Early action 1 on E therefore
    // runs current action 44's handler, which passes 44, not 1, to DispatchBattleKey in battle.
    for (const auto& b : kBorrowed)
        rows.push_back({b.action, b.scanCode, b.flag, CurrentHandler(b.current)});
    // G: the earlier head window has no pet side, so outside battle the key does nothing; in battle
    // it is the invoke key once (both G actions are reported for one press).
    rows.push_back({21, DIK_G, 1, [](CGuiHotKeyMgr& m) { BattleOr(m, 47, nullptr); }});
    // Early action 27 shares G with 21 and does nothing, so a G press sends the invoke command
    // only once.
    rows.push_back({27, DIK_G, 1, [](CGuiHotKeyMgr&) {}});
    return rows;
}

// Built during static initialization. kTable is defined earlier in this file, so it is already
// filled when MakeEarlyTable reads it through CurrentHandler.
const std::vector<CGuiHotKeyMgr::STRU_HOTKEY_ROW> kEarlyTable = MakeEarlyTable();

// The action that works while an edit box has the keyboard.
uint32_t EscapeAction() { return Ombrel::IsEarlyEdition() ? 26 : kEscapeAction; }

}  // namespace

// The choice is made at each call, so Init registers whichever table the edition selects at that
// moment.
const std::vector<CGuiHotKeyMgr::STRU_HOTKEY_ROW>& CGuiHotKeyMgr::Table() {
    return Ombrel::IsEarlyEdition() ? kEarlyTable : kTable;
}

bool CGuiHotKeyMgr::Init(CWndMgr* wndMgr) {
    // The window manager may be null. Handlers that need it then do nothing.
    m_pWndMgr = wndMgr;
    IInputHandler* input = CGuiMgr::GetInstance()->GetInputHandler();
    // Clears the map first, so a second Init replaces the earlier handlers instead of mixing
    // tables.
    m_handlers.clear();
    for (const STRU_HOTKEY_ROW& row : Table()) {
        m_handlers[row.action] = row.handler;
        // Without an input handler the map is still filled, but no key is registered, so OnHotKey
        // is reached only by direct calls.
        if (input) {
            STRU_HOTKEY key{row.scanCode, 0, 0, row.flag, 0};
            input->RegisterHotKey(row.action, key);
        }
    }
    return true;
}

void CGuiHotKeyMgr::OnHotKey(uint32_t actionId) {
    // Stored before any check, so GetLastAction also reports actions that were ignored.
    m_dwLastAction = actionId;
    auto it = m_handlers.find(actionId);
    if (it == m_handlers.end() || !it->second)
        return;
    // During login every key is dropped, including escape.
    if (GameState() == static_cast<int32_t>(kStateLogin))
        return;
    // Any key other than the edition's escape action is left to the edit box that has focus.
    if (actionId != EscapeAction() && IsTextInputActive())
        return;
    it->second(*this);
}

void CGuiHotKeyMgr::DispatchBattleKey(uint32_t actionId) {
    // Outside the command phase, battle keys do nothing, whoever holds the turn.
    if (GameSubState() != kCommandPhase)
        return;
    if (BattleHeroCommands()) {
        // The visible hero bar takes all nine battle actions. Stunt, defense, protect, catch, auto
        // and escape run only when the bar reports them usable.
        if (IBattleKeyBar* bar = VisibleBattleBar(*this, L"BattleBarFrame")) {
            switch (actionId) {
            case 42: bar->OnSkillClick(); break;
            case 43: if (bar->IsStuntUsable()) bar->OnStuntClick(); break;
            case 44: bar->OnItemClick(); break;
            case 45: if (bar->IsDefenseUsable()) bar->OnDefenseClick(); break;
            case 46: if (bar->IsProtectUsable()) bar->OnProtectClick(); break;
            case 47: bar->OnInvokeClick(); break;
            case 48: if (bar->IsCatchUsable()) bar->OnCatchClick(); break;
            case 49: if (bar->IsAutoUsable()) bar->OnAutoClick(); break;
            case 50: if (bar->IsEscapeUsable()) bar->OnEscapeClick(); break;
            default: break;
            }
            return;
        }
        // The bar is hidden: only the pickers that open a window of their own.
        CWndMgr* wnd = m_pWndMgr;
        auto* bar = wnd && wnd->HasFrame(L"BattleBarFrame")
                        ? dynamic_cast<IBattleKeyBar*>(wnd->GetDlg(L"BattleBarFrame", true))
                        : nullptr;
        if (!bar)
            return;
        if (actionId == 43)
            bar->OnStuntClick();
        else if (actionId == 44)
            bar->OnItemClick();
        else if (actionId == 47)
            bar->OnInvokeClick();
        return;
    }
    // On the pet's turn only skill, item, defense, protect and escape exist. Actions 43, 47, 48
    // and 49 do nothing.
    IBattleKeyBar* pet = VisibleBattleBar(*this, L"PetBattleBarFrame");
    if (!pet)
        return;
    switch (actionId) {
    case 42: if (pet->IsSkillUsable()) pet->OnSkillClick(); break;
    case 44: if (pet->IsItemUsable()) pet->OnItemClick(); break;
    case 45: if (pet->IsDefenseUsable()) pet->OnDefenseClick(); break;
    case 46: if (pet->IsProtectUsable()) pet->OnProtectClick(); break;
    case 50: if (pet->IsEscapeUsable()) pet->OnEscapeClick(); break;
    default: break;
    }
}
