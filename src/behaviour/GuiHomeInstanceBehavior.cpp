/*
 * Drives the GUI inside an estate instance. OnEnter settles the held item and auto battle, shows
 * the direction or build-suit window by instance kind, closes the duel, head and two function
 * bars, and disables the listed FuncBar2 buttons; OnLeave restores the bars and enables the same
 * buttons. Each update scrolls the view through ScrollEstateView, which takes its direction from
 * the hero's own estate elements. Mouse presses and the space key act on the scene estate's
 * selected element, cancelling its placement or reading its placement value.
 */
#include "behaviour/GuiHomeInstanceBehavior.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiNormalBehavior.h"
#include "behaviour/PlaceholderBehaviors.h"
#include "behaviour/StateHelpers.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wnd/WndMgr.h"

namespace {
// Only this scan code is handled by OnKeyDown; every other key returns at once.
constexpr uint32_t kSpaceKey = 0x39;

// The same list goes to SetBarButtonsEnabled on entering (false) and on leaving (true), so a
// button added here is disabled and restored as a pair.
const std::initializer_list<const char*> kInstanceButtons = {
    "FuncBar2Frame/InfoButton",   "FuncBar2Frame/GuildButton", "FuncBar2Frame/SkillButton",
    "FuncBar2Frame/BagButton",    "FuncBar2Frame/BazaarButton", "FuncBar2Frame/TradeButton",
    "FuncBar2Frame/TeamButton",   "FuncBar2Frame/ItemButton",   "FuncBar2Frame/HomeButton",
    "FuncBar2Frame/QuestButton"};

// OnEnter picks its windows by this value (1 and 4, or 2 and 3), and the right-click element menu
// is withheld in kind 1.
uint8_t InstanceKind() { return GetGlobalGameCore()->GetInstanceKind(); }

// Element manager of the hero's own estate, or null when the core has no home; the scroll
// direction comes from here, not from the scene's estate.
IHomeEleMgr* OwnElements() {
    IHome* home = GetGlobalGameCore()->GetHome();
    return home ? home->GetEleMgr() : nullptr;
}
}  // namespace

void ScrollEstateView(int32_t step) {
    IHomeEleMgr* elements = OwnElements();
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    if (!elements || !view)
        return;
    // Direction 1 moves left, 2 up, 3 right and 4 down; 0 or anything above 4 means no scroll.
    const uint8_t direction = elements->GetScrollDirection();
    if (direction < 1 || direction > 4)
        return;
    int32_t x = 0, y = 0;
    view->GetPosition(&x, &y);
    uint32_t screenW = 0, screenH = 0;
    CGuiMgr::GetInstance()->GetScreenSize(&screenW, &screenH);
    int32_t testX = 0, testY = 0;
    // For right and down the far screen edge is tested: with a 1024-wide screen at x 1000 and step
    // 8, x becomes 1008 and the tested point 2032, which must not pass the map width.
    switch (direction) {
    case 1: x -= step; testX = x; testY = y; break;
    case 2: y -= step; testX = x; testY = y; break;
    case 3: x += step; testX = x + static_cast<int32_t>(screenW); testY = y; break;
    default: y += step; testX = x; testY = y + static_cast<int32_t>(screenH); break;
    }
    // The view scrolls only while it stays on the map.
    int32_t mapW = 0, mapH = 0;
    map->GetMapSize(&mapW, &mapH);
    // A step that would leave the map is dropped whole rather than clamped, so the view stops up
    // to one step short of the edge.
    if (testX < 0 || testY < 0 || testX > mapW || testY > mapH)
        return;
    // View and camera both take the new position so the drawn map and the camera stay in step.
    view->SetPosition(x, y);
    map->MoveCamera(x, y);
}

void CGuiHomeInstanceBehavior::Update(CGuiMgr* mgr, uint32_t elapsedMs) {
    CGuiStateBehavior::Update(mgr, elapsedMs);
    IHero* hero = GetGlobalGameCore()->GetHero();
    // The step is 4 pixels per update while the hero is placing on a cell and 8 otherwise; it is
    // per call, not scaled by elapsedMs.
    ScrollEstateView(hero && hero->IsPlacingOnCell() ? 4 : 8);
}

void CGuiHomeInstanceBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Only the item gains: the gift notice, like everything else, waits outside the instance.
    if (id == MSG_ITEM_GAIN)
        OnChatMessage(wParam, lParam);
}

void CGuiHomeInstanceBehavior::OnObjectEvent7(CGuiMgr* mgr, int32_t, int32_t, uint32_t) {
    CCursorMgr* cursor = mgr->GetCursorMgr();
    IGameCore* core = GetGlobalGameCore();
    IGameStateMgr* state = core->GetStateMgr();
    IHero* hero = core->GetHero();
    // Nothing happens while the cursor is type 11, while permission 14 is answered 255, or with no
    // hero; otherwise the event only cancels the hero's pending action.
    if ((cursor && cursor->GetCursorType() == 11) || (state && state->QueryPermission(14) == 255) || !hero)
        return;
    if (hero->HasPendingAction())
        hero->CancelPendingAction();
}

void CGuiHomeInstanceBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    // The held item and auto battle are settled before any window is shown or closed.
    PutHeldItemBack();
    EndAutoBattle();
    const uint8_t kind = InstanceKind();
    if (kind == 1 || kind == 4) {
        ShowFrameModeless(L"DirectionFrame");
    } else if (kind == 2 || kind == 3) {
        CloseFrameByName(L"HomeFamineInfoFrame");
        CloseFrameByName(L"HeadChangeFrame");
        ShowFrameModeless(L"BuildSuitFrame");
    }
    // These windows close for every instance kind, after the kind-specific windows above.
    for (const wchar_t* name : {L"DuelFrame", L"FuncBar0Frame", L"FuncBar3Frame", L"HeadFrame"})
        CloseFrameByName(name);
    if (CWndMgr* wnd = mgr->GetWndMgr())
        wnd->GetDlg(L"FuncBar1Frame", true);
    if (kind == 1)
        ShowFrameModeless(L"DirectionFrame");
    else if (kind == 2 || kind == 3)
        ShowFrameModeless(L"BuildSuitFrame");
    SetBarButtonsEnabled(kInstanceButtons, false);
}

void CGuiHomeInstanceBehavior::OnLeave(CGuiMgr* mgr) {
    // Reverses OnEnter: the direction window closes, bars 0 and 3 and the task trace show, the
    // head and remain-list windows close, and the instance buttons are enabled again.
    CGuiStateBehavior::OnLeave(mgr);
    if (CWndMgr* wnd = mgr->GetWndMgr())
        wnd->GetDlg(L"FuncBar1Frame", true);
    CloseFrameByName(L"DirectionFrame");
    ShowFrameModeless(L"FuncBar0Frame");
    ShowFrameModeless(L"FuncBar3Frame");
    CloseFrameByName(L"HeadFrame");
    CloseFrameByName(L"RemainlistFrame");
    ShowFrameModeless(L"TaskTraceFrame");
    SetBarButtonsEnabled(kInstanceButtons, true);
    AlarmTeamButtonIfWaiting();
}

bool CGuiHomeInstanceBehavior::OnMouseButtonDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || (mouse->button != CEGUI::LeftButton && mouse->button != CEGUI::RightButton))
        return true;
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    const int32_t x = static_cast<int32_t>(mouse->position.d_x);
    const int32_t y = static_cast<int32_t>(mouse->position.d_y);
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    // The element attached to the cursor is set down: the placement is not cancelled.
    if (mouse->button == CEGUI::LeftButton && mgr->OnSceneObjectClicked()) {
        // After setting the element down, chat input is flagged and the normal behaviour's drag
        // mode goes to 3, the mode its RenderScene outlines.
        SetChatInputFlag(true);
        CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(3);
        return true;
    }
    // Any other left or right press cancels the scene estate's placement in progress with the
    // estate's edit key and clears the pick action, even if nothing lies under the pointer.
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    if (IHomeElement* placed = elements ? elements->GetSelection() : nullptr)
        elements->CancelPlacement(placed->GetId(), home->GetEditKey());
    mgr->ClearPickAction();
    if (!map)
        return true;
    if (const STRU_MAP_OBJECT* object = map->GetObjectAt(x, y)) {
        IGameCore* core = GetGlobalGameCore();
        if (IPlayerMgr* players = core->GetPlayerMgr())
            players->ClearHighlights();
        // Only kind-5 objects open the element menu, never in instance kind 1 and not while the
        // manager suppresses menus; other objects only clear player highlights.
        if (object->wKind == 5 && InstanceKind() != 1 && !(elements && elements->IsMenuSuppressed()))
            mgr->ShowHomeEleMenu(object->dwId, x, y);
    }
    // EndClick(0) runs whether or not an object was hit, but not when the map is missing.
    if (elements)
        elements->EndClick(0);
    return true;
}

bool CGuiHomeInstanceBehavior::OnKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (!key || key->scancode != kSpaceKey)
        return true;
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    // With a selected element the space key asks the element manager for that element's placement
    // value.
    if (IHomeElement* placed = elements ? elements->GetSelection() : nullptr)
        elements->GetPlacementValue(placed->GetId());
    return true;
}
