/*
 * Behaviour of the stealing state. On entry it shows a fixed set of frames, disables six buttons
 * on the two function bars and ends auto battle; leaving enables the buttons again before the base
 * closes frames. Game messages turn steal results and notices into hint lines. A left click on the
 * scene goes by object kind: players to OnObjectEvent5, NPCs to OnObjectEvent7 at their cell's
 * screen point, estate elements to TryWalkToElement, and anything else to WalkToPoint.
 */
#include "behaviour/GuiStealBehavior.h"

#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/StateHelpers.h"
#include "quenby/EarlyFuncBar.h"
#include "quenby/GameCore.h"
#include "quenby/HomeLogic.h"
#include "tolvane/MapMgr.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuiText.h"
#include "wendrel/WindowMgr.h"
#include "wnd/WndMgr.h"

namespace {
constexpr uint32_t kResultOk = 0x80000000u;
constexpr uint32_t kMsgDogBait = 0x200A8C;
constexpr uint32_t kMsgStealResult = 0x200A8D;
constexpr uint32_t kMsgStealCaught = 0x200A9A;
constexpr uint32_t kMsgStealEmpty = 0x200A9B;
constexpr uint32_t kMsgStealNotice = 0x200A9D;
// In sub state 69, mouse clicks on the scene only close menus.
constexpr uint32_t kNoSubState = 69;
constexpr uint16_t kRanchNpcKind = 4;
// Bit 32 of an NPC's service mask marks the steal service.
constexpr uint64_t kStealService = 1ull << 32;
// An NPC whose stand place is closer than this distance is acted on at once instead of walked to.
constexpr int32_t kActReach = 9;

// The buttons the state takes away from the two bars.
const std::initializer_list<const char*> kStealButtons = {
    "FuncBar1Frame/HomeButton",  "FuncBar1Frame/Ranch",      "FuncBar2Frame/GuildButton",
    "FuncBar2Frame/TradeButton", "FuncBar2Frame/BagButton",  "FuncBar2Frame/TeamButton"};

IGameCore* Core() { return GetGlobalGameCore(); }
IEarlyBarLogic* Logic() { return dynamic_cast<IEarlyBarLogic*>(Core()); }
CWndMgr* Wnd() { return CGuiMgr::GetInstance()->GetWndMgr(); }
int32_t CursorType(CGuiMgr* mgr) {
    CCursorMgr* cursor = mgr->GetCursorMgr();
    return cursor ? cursor->GetCursorType() : 0;
}
// A permission answer of 255 refuses the action; without a state manager nothing is refused.
bool Refused(int32_t action) {
    IGameStateMgr* state = Core()->GetStateMgr();
    return state && state->QueryPermission(action) == 255;
}
void CancelPending(IHero* hero) {
    if (hero && hero->HasPendingAction())
        hero->CancelPendingAction();
}
void Hint(uint32_t id) {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(id);
}
// The buttons live on the two function bars, which are made when missing.
void EnableStealButtons(bool enabled) {
    // A missing window manager leaves the buttons untouched.
    CWndMgr* wnd = Wnd();
    if (!wnd)
        return;
    for (const char* name : kStealButtons) {
        const std::string path(name);
        // The bar is the part of the path before the first slash: "FuncBar2Frame/BagButton" gives
        // "FuncBar2Frame". It is widened character by character, which works because the names are
        // plain ASCII.
        const std::string barName = path.substr(0, path.find('/'));
        CBaseDlg* bar = wnd->GetDlg(std::wstring(barName.begin(), barName.end()).c_str(), true);
        CEGUI::Window* root = bar ? bar->GetRootWindow() : nullptr;
        CEGUI::Window* button = root ? CEGUI::CWindowMgr::GetWindow(name) : nullptr;
        // Only a button that sits under that bar's root window is enabled or disabled.
        if (button && button->isAncestor(root))
            button->setEnabled(enabled);
    }
}
void Show(const wchar_t* name, bool show = true) {
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(name, show, true);
}
IMap* CurrentMap() { return GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr; }
}  // namespace

void CGuiStealBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    // ChatFaceFrame is shown in this loop and hidden again on the next line.
    for (const wchar_t* name : {L"HeadFrame", L"SysMsgFrame", L"ChatFaceFrame"})
        Show(name);
    Show(L"ChatFaceFrame", false);
    for (const wchar_t* name : {L"FuncBar1Frame", L"FuncBar2Frame", L"BlebFrame", L"SysBlebFrame", L"BuffFrame"})
        Show(name);
    // FriendFrame is shown again only when it already exists and its root is visible.
    if (CWndMgr* wnd = mgr->GetWndMgr())
        if (CBaseDlg* friends = wnd->HasFrame(L"FriendFrame") ? wnd->GetDlg(L"FriendFrame", false) : nullptr)
            if (friends->GetRootWindow() && friends->GetRootWindow()->isVisible())
                Show(L"FriendFrame");
    EnableStealButtons(false);
    EndAutoBattle();
}

void CGuiStealBehavior::OnLeave(CGuiMgr* mgr) {
    // The buttons are enabled before the base OnLeave closes frames.
    EnableStealButtons(true);
    CGuiStateBehavior::OnLeave(mgr);
}

void CGuiStealBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    switch (id) {
    case MSG_ITEM_GAIN: OnChatMessage(wParam, lParam); return;
    case MSG_2007FF:
        if (IHero* hero = Core()->GetHero())
            hero->SetAutoBattle(false);
        return;
    case kMsgDogBait: Show(L"DogBaitFrame"); return;
    // A result other than kResultOk is shown as a hint whose id is the code itself. On success,
    // the low byte of lParam picks the text: kind 2 gives hint 23025, and kinds 4 and up show
    // nothing.
    case kMsgStealResult: {
        const uint32_t code = static_cast<uint32_t>(wParam);
        if (code != kResultOk) {
            Hint(code);
            return;
        }
        // What was taken, by the low byte of the second value.
        static const uint32_t kTexts[] = {23017, 23024, 23025, 23018};
        const uint8_t kind = static_cast<uint8_t>(lParam);
        if (kind < 4)
            Hint(kTexts[kind]);
        return;
    }
    case kMsgStealCaught: Hint(23054); return;
    case kMsgStealEmpty: Hint(23053); return;
    case kMsgStealNotice: {
        // When a name is found it becomes the only shared string argument; otherwise the hint uses
        // whatever the shared strings already hold.
        CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr();
        if (!hints)
            return;
        IEarlyBarLogic* logic = Logic();
        if (const wchar_t* name = logic ? logic->GetNoticeName(logic->GetNoticeValue()) : nullptr)
            hints->SharedStrings().assign(1, name);
        hints->ShowHintStrArgs(23063);
        return;
    }
    default: return;
    }
}

// A player click cancels the hero's pending action, sends MSG_200802 with the player id and resets
// the cursor, whatever the click position.
void CGuiStealBehavior::OnObjectEvent5(CGuiMgr* mgr, int32_t, int32_t, uint32_t playerId) {
    CancelPending(Core()->GetHero());
    if (IMessagePublisher* publisher = mgr->GetPublisher())
        publisher->Send(MSG_200802, 1, playerId, 0, 0);
    mgr->SetCursorType(0);
}

void CGuiStealBehavior::OnObjectEvent7(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t objectId) {
    // Nothing happens with cursor 11 up or when permission 14 is refused.
    if (CursorType(mgr) == 11 || Refused(14))
        return;
    IHero* hero = Core()->GetHero();
    CancelPending(hero);
    // Only ids whose top four bits are all set go further; the hero's pending action is cancelled
    // either way.
    if ((objectId >> 28) != 0xF || !hero)
        return;
    // Only a ranch NPC that offers stealing.
    const uint16_t npcId = static_cast<uint16_t>(objectId & 0xFFFF);
    // The NPC id is the low 16 bits of the object id and its kind is that id divided by 10000:
    // 41234 gives kind 4, the ranch kind. The NPC needs a record and the steal service bit.
    ITaskDataMgr* units = Core()->GetTaskHost() ? Core()->GetTaskHost()->GetTaskDataMgr() : nullptr;
    IEarlyBarLogic* logic = Logic();
    if (!units || !logic || !units->GetNpcRecord(npcId) || npcId / 10000 != kRanchNpcKind ||
        !(logic->GetNpcServiceMask(npcId) & kStealService))
        return;
    Show(L"NpcFuncFrame", false);
    int32_t cellX = 0, cellY = 0;
    if (!units->GetUnitCell(objectId, &cellX, &cellY))
        return;
    int32_t standX = -1, standY = -1;
    // GetStandPlace returns the distance and fills in the stand cell; -1 in either coordinate
    // means there is no place to stand.
    const int32_t distance = units->GetStandPlace(cellX, cellY, &standX, &standY);
    if (standX == -1 || standY == -1)
        return;
    // The click is sent as two 16-bit values in a stack array that lives only until this function
    // returns.
    if (distance < kActReach && hero->IsReadyToAct()) {
        const int16_t click[2] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        if (IMessagePublisher* publisher = Core()->GetMsgPublisher())
            publisher->Send(MSG_NPC_INTERACT, objectId, reinterpret_cast<uintptr_t>(click), 0, 0);
        return;
    }
    // Out of reach or not ready: the action is queued with its stand cell, distance, id and click
    // before the walk begins.
    hero->QueueAction(4, static_cast<int16_t>(standX), static_cast<int16_t>(standY),
                      {distance, static_cast<int32_t>(objectId), x, y});
    hero->WalkTo(standX, standY);
}

bool CGuiStealBehavior::OnMouseButtonDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse)
        return true;
    // Open menus close on any button, even in sub state 69 or on a right click.
    for (const wchar_t* menu : {L"BlankMenuFrame", L"ClassmateMenuFrame", L"HomeEleMenuFrame", L"HomeModelMenuFrame",
                                L"MakeWorkerMenuFrame", L"PlayerMenuFrame", L"TeamMenuFrame", L"HomeVisitorMenuFrame",
                                L"FriendMenuFrame", L"NpcMenuFrame"})
        if (CWndMgr* wnd = Wnd(); wnd && wnd->IsFrameVisible(menu, false))
            CloseFrameByName(menu);
    if (GetSubState() == kNoSubState || mouse->button != CEGUI::LeftButton)
        return true;
    const int32_t x = static_cast<int32_t>(mouse->position.d_x);
    const int32_t y = static_cast<int32_t>(mouse->position.d_y);
    IMap* map = CurrentMap();
    if (!map)
        return true;
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    if (const STRU_MAP_OBJECT* object = map->GetObjectAt(x, y)) {
        if (IEarlyBarLogic* logic = Logic())
            logic->OnSceneClick();
        switch (object->wKind) {
        case 2: OnObjectEvent5(mgr, x, y, object->dwId); return true;
        // The NPC click uses its cell's screen point when the view and the cell are known, and the
        // click point otherwise.
        case 3: {
            // The NPC is acted on from its own cell's place on screen.
            int32_t sx = x, sy = y;
            ITaskDataMgr* units = Core()->GetTaskHost() ? Core()->GetTaskHost()->GetTaskDataMgr() : nullptr;
            int32_t cellX = 0, cellY = 0;
            if (IMapView* view = map->GetView(); view && units && units->GetUnitCell(object->dwId, &cellX, &cellY))
                view->CellToScreen(cellX, cellY, &sx, &sy);
            OnObjectEvent7(mgr, sx, sy, object->dwId);
            return true;
        }
        case 5:
            // A click on an element that cannot be walked to becomes a plain walk to the click
            // point.
            if (!TryWalkToElement(mgr, x, y, object->dwId))
                WalkToPoint(x, y);
            return true;
        default: break;
        }
    }
    // Cursor 9 is dropped before a plain walk.
    if (CursorType(mgr) == 9)
        mgr->SetCursorType(0);
    WalkToPoint(x, y);
    return true;
}

bool CGuiStealBehavior::TryWalkToElement(CGuiMgr* mgr, int32_t, int32_t, uint32_t elementId) {
    IGameCore* core = Core();
    IHero* hero = core->GetHero();
    // In a guild estate the guild home is used, otherwise the hero's own home.
    IHome* home = hero && hero->IsInGuildHome() ? core->GetGuildHome() : core->GetHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    IHomeElement* element = elements ? elements->GetElement(static_cast<int32_t>(elementId)) : nullptr;
    if (!element || !hero || CursorType(mgr) == 11)
        return false;
    // The pending action is cancelled before the cursor check, so it also ends when the steal
    // cursor is not up.
    CancelPending(hero);
    if (CursorType(mgr) != kStealCursor)
        return false;
    const std::vector<std::pair<int32_t, int32_t>> feet = element->GetApproachOffsets();
    if (feet.empty())
        return false;
    int32_t cellX = 0, cellY = 0;
    element->GetCell(&cellX, &cellY);
    // The hero walks to the element's cell minus its first approach offset: cell (20, 15) with
    // offset (1, 2) gives (19, 13).
    hero->WalkTo(cellX - feet.front().first, cellY - feet.front().second);
    return true;
}

void CGuiStealBehavior::WalkToPoint(int32_t x, int32_t y) {
    IMap* map = CurrentMap();
    // Refusing permission 1 blocks the walk.
    if (!map || Refused(1))
        return;
    IMapView* view = map->GetView();
    IHero* hero = Core()->GetHero();
    if (!view || !hero)
        return;
    // Following the team's leader ends with a walk of the hero's own.
    IGameStateMgr* state = Core()->GetStateMgr();
    if (state && state->GetState() == 0 && state->GetSubState() == 3) {
        ITeamMgr* teams = Core()->GetTeamMgr();
        ITeam* team = teams ? teams->GetHeroTeam() : nullptr;
        if (team && team->IsFollowing())
            team->StopFollowing();
        if (hero->IsAutoBattle())
            hero->SetAutoBattle(hero->IsAutoBattle());
    }
    // A walk hold is released before the new walk.
    if (hero->HasWalkHold())
        hero->ReleaseWalkHold();
    int32_t cellX = 0, cellY = 0, px = 0, py = 0;
    // The cell and the world point come from the same screen point; the world point is set before
    // the walk mode, and the walk starts last.
    view->ScreenToCell(x, y, &cellX, &cellY);
    view->ScreenToWorld(x, y, &px, &py);
    hero->SetWalkPoint(px, py);
    hero->SetWalkMode(-1);
    hero->WalkTo(cellX, cellY);
}
