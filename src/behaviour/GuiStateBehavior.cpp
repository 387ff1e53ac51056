/*
 * Base behaviour of the game states. Render draws the core scene, then the state's RenderScene
 * hook, then (unless the interface is hidden) the toolkit, hint regions and head images, then the
 * dish pointer, script effects and a second toolkit pass for a shown exit window. Update passes
 * the elapsed time to chat, core and window manager, then ticks shown frames from two lists that
 * are filled the first time they are found empty. OnEnter and OnLeave close every frame that the
 * state/UI table does not keep under a given flag bit. Mouse moves turn the object under the
 * cursor into hover fields on CGuiMgr and a cursor type, which CancelCurrentOperation resets.
 */
#include "frames/team/GuideMapFrame.h"
#include "behaviour/GuiStateBehavior.h"
#include "frames/making/MakingFrames.h"

#include "frames/npc/DishGameFrame.h"

#include "behaviour/PlaceholderBehaviors.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "behaviour/GuiNormalBehavior.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/ManagerParts.h"
#include "Mgr/MsgIds.h"
#include "Mgr/StateManager.h"
#include "moltra/Engine.h"
#include "wendrel/PickupCtrl.h"
#include "behaviour/StateHelpers.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/MgrLogic.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuiText.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {
// Frames that receive the per-frame tick while they are shown.
const wchar_t* const kDefaultTickFrames[] = {
    L"MakingFrame", L"TipsBlebFrame", L"ReformationFrame", L"HomePlantFrame", L"BatchFrame", L"DecomFrame",
    L"RollFrame", L"SpeUIEffectFrame", L"StockSysFrame", L"VideoBoxFrame", L"PlayerInfoFrame", L"DishGameFrame",
    L"NewPrizeFrame", L"FindBattlePlayerFrame", L"ChooseArenaFrame", L"FriendCenterFrame"};

// A frame counts as shown only when it is created and its root is effectively visible, so a hidden
// ancestor hides it as well; the per-frame ticks and the exit-window pass both depend on this
// test.
bool IsShownFrame(CBaseDlg* frame) {
    CEGUI::Window* root = frame->GetRootWindow();
    return frame->IsCreated() && root && root->isEffectiveVisible();
}
}  // namespace

// LastGiftItem -1 means no gift recorded, so ShowGiftNotice stays silent until OnChatMessage
// records one.
CGuiStateBehavior::CGuiStateBehavior(uint32_t stateType) : m_dwStateType(stateType) {
    LastGiftItem() = -1;
    GiftPlaced() = false;
}

CGuiStateBehavior::~CGuiStateBehavior() = default;

// Returns 0 on every path.
int CGuiStateBehavior::Render(CGuiMgr* mgr) {
    IRenderer* renderer = GetRenderer();
    // Right after a screen-mode change the scene and the interface wait a second for the device.
    const bool paused = BeginStateFrame(mgr);
    // While paused, neither the core scene nor RenderScene draws and the interface block below is
    // skipped, but debug info, script effects, the exit-window pass and EndScene still run.
    if (!paused) {
        // The core scene is drawn before RenderScene, so a state's own scene drawing comes after
        // it in the frame.
        if (IGameCore* core = GetGlobalGameCore())
            core->Render(-1);
        RenderScene(mgr);
    }
    // F11 hides the interface: the toolkit, the hint lines and the heads go with it.
    if (!paused && mgr->IsInterfaceVisible()) {
        // Drawn in order: screen texture, toolkit, both hint regions, head pictures, head images.
        mgr->DrawScreenTexture();
        RenderGui();
        if (CGuiHintMsgMgr* hints = mgr->GetHintMgr()) {
            hints->RegionA().Render(renderer);
            hints->RegionB().Render(renderer);
        }
        RenderHeadPictureFrames(mgr);
        if (KZ::CHeadImgMgr* heads = mgr->GetHeadImgMgr())
            heads->RenderHeadImages();
    }
    mgr->DrawDebugInfo();
    // The fetched flag is set even when GetDlg returns null, so a missing frame is not looked up
    // again until ForgetFrames clears the flag.
    if (!m_bDishFrameFetched) {
        m_bDishFrameFetched = true;
        if (CWndMgr* wndMgr = mgr->GetWndMgr())
            m_pDishFrame = wndMgr->GetDlg(L"DishGameFrame", true);
    }
    // The cast yields null both for a missing frame and for a frame of another type; either way no
    // pointer is drawn.
    if (auto* dish = dynamic_cast<KZ::CDishGameFrame*>(m_pDishFrame))
        dish->RenderPointer();
    mgr->DrawScriptEffects();
    // The exit window shows even with the interface hidden: the toolkit draws once more for it.
    if (!m_bExitFrameFetched) {
        m_bExitFrameFetched = true;
        if (CWndMgr* wndMgr = mgr->GetWndMgr())
            m_pExitFrame = wndMgr->GetDlg(L"ExitGameFrame", true);
    }
    // With the interface visible and the exit window shown, the toolkit draws twice in one frame;
    // with it hidden, this is the only toolkit pass.
    if (m_pExitFrame && IsShownFrame(m_pExitFrame))
        RenderGui();
    // EndScene closes every frame, paused or not; it is skipped only when there is no renderer.
    if (renderer)
        renderer->EndScene(1);
    return 0;
}

// The filled flag is set before the window-manager check, so a missing manager also counts as
// filled. Names that GetDlg does not find are left out: if only 3 of the 16 names exist, the list
// holds 3 frames.
void CGuiStateBehavior::FillDefaultTickList(CGuiMgr* mgr) {
    m_bTickListFilled = true;
    CWndMgr* wndMgr = mgr->GetWndMgr();
    if (!wndMgr)
        return;
    for (const wchar_t* name : kDefaultTickFrames)
        if (CBaseDlg* frame = wndMgr->GetDlg(name, false))
            m_tickList.push_back(frame);
}

// Filled the same way as the tick list, from the single roll-help frame.
void CGuiStateBehavior::FillDefaultUpdateList(CGuiMgr* mgr) {
    m_bUpdateListFilled = true;
    CWndMgr* wndMgr = mgr->GetWndMgr();
    if (!wndMgr)
        return;
    if (CBaseDlg* frame = wndMgr->GetDlg(L"RollHelpMsgFrame", true))
        m_updateList.push_back(frame);
}

// Chat gets seconds and the window manager milliseconds: 16 ms gives the chat 0.016 and the window
// manager 16.0.
void CGuiStateBehavior::Update(CGuiMgr* mgr, uint32_t elapsedMs) {
    if (CChatMsgDlg* chat = mgr->GetChatMsgDlg())
        chat->m_fElapsedSeconds = static_cast<float>(elapsedMs) / 1000.f;
    if (IGameCore* core = GetGlobalGameCore())
        core->Update(elapsedMs);
    if (CWndMgr* wndMgr = mgr->GetWndMgr())
        wndMgr->Update(static_cast<float>(elapsedMs));

    // An empty list is filled on this frame and ticked from the next one on; if filling finds
    // nothing, the flag stops a lookup on every later frame.
    if (!m_tickList.empty()) {
        for (CBaseDlg* frame : m_tickList)
            if (IsShownFrame(frame))
                frame->UpdateScenePosition(elapsedMs);
    } else if (!m_bTickListFilled) {
        FillDefaultTickList(mgr);
    }

    if (!m_updateList.empty()) {
        for (CBaseDlg* frame : m_updateList)
            if (IsShownFrame(frame))
                frame->OnUpdate();
    } else if (!m_bUpdateListFilled) {
        FillDefaultUpdateList(mgr);
    }

    mgr->PumpMedia({CGuiMgr::kMediaFilePlay, CGuiMgr::kMediaChat, CGuiMgr::kMediaTeam, CGuiMgr::kMediaVideoAdjust});

    // In an estate the map library's overview follows the shown guide map.
    if (KZ::CGuideMapFrame* map = KZ::CGuideMapFrame::ShownInstance())
        if (IHero* hero = GetGlobalGameCore()->GetHero())
            if (hero->IsInOwnHome() || hero->IsInOtherHome() || hero->IsInGuildHome() || hero->IsInHomeInstance())
                map->SyncMapView();
    if (KZ::CHeadImgMgr* heads = mgr->GetHeadImgMgr())
        heads->UpdateHeadImages();
}

// The base handles only these two ids and ignores every other id; overrides that keep item gains
// forward them to OnChatMessage themselves.
void CGuiStateBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (id == MSG_ITEM_GAIN)
        OnChatMessage(wParam, lParam);
    else if (id == MSG_GIFT_NOTICE)
        ShowGiftNotice(wParam, lParam);
}

void CGuiStateBehavior::OnChatMessage(MsgValue, MsgValue lParam) {
    IGameCore* core = GetGlobalGameCore();
    IGameStateMgr* state = core->GetStateMgr();
    const auto* record = reinterpret_cast<const STRU_ITEM_GAIN_RECORD*>(lParam);
    // Nothing happens in state 1, or for a missing record, an empty record or a record without
    // entries.
    if ((state && state->GetState() == 1) || !record || record->count == 0 || !record->entries)
        return;
    const STRU_ITEM_GAIN_ENTRY& first = record->entries[0];
    // For source kinds 10, 30 and 31 the first entry becomes the gift: its item type and whether
    // it has a bag position other than 0xFF. Kinds 10 and 30 stop here; kind 31 also goes on to
    // the chat lines.
    if (record->sourceKind == 10 || record->sourceKind == 30 || record->sourceKind == 31) {
        LastGiftItem() = static_cast<int32_t>(first.itemTypeId);
        GiftPlaced() = first.bagPos != 0xFF;
        if (record->sourceKind != 31)
            return;
    }
    IMgrLogic* logic = GetMgrLogic();
    for (uint8_t i = 0; i < record->count; ++i) {
        const STRU_ITEM_GAIN_ENTRY& entry = record->entries[i];
        // Only two result codes do anything: 0x80000000 adds a chat line with the entry's type and
        // count, and 0x3000057D shows hint 12053 only when the item kind is 19; other codes are
        // passed over.
        if (entry.resultKind == 0x80000000u) {
            AddItemGainChatLine(entry.itemTypeId, entry.count);
        } else if (entry.resultKind == 0x3000057Du && logic && logic->GetItemTypeKind(entry.itemTypeId) == 19) {
            if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
                hints->ShowHintNoArgs(12053);
        }
    }
}

// Stays silent until a gift item is recorded, the notice is present and the item has a name.
void ShowGiftNotice(MsgValue wParam, MsgValue lParam) {
    const auto* notice = reinterpret_cast<const STRU_GIFT_NOTICE*>(lParam);
    if (LastGiftItem() == -1 || !notice || notice->present == 0)
        return;
    IMgrLogic* logic = GetMgrLogic();
    const wchar_t* name = logic ? logic->GetItemTypeName(static_cast<uint32_t>(LastGiftItem())) : nullptr;
    if (!name)
        return;
    // The number shown is one-based: a low byte of 0 in wParam shows the first gift.
    const int32_t n = static_cast<int32_t>(wParam & 0xFF) + 1;
    // The item name is cut to 40 characters here, and the whole text to 499 further down.
    const std::wstring item = std::wstring(name).substr(0, 40);
    const int32_t seconds = static_cast<int32_t>(notice->secondsToNext);
    std::wstring text;
    // A zero wait gives a text without the next-gift line. Otherwise the minutes are truncated:
    // 150 seconds shows 2 minutes.
    if (seconds == 0) {
        text = GiftPlaced() ? L"恭喜，您获得了第" + std::to_wstring(n) + L"份礼物" + item + L"！祝您玩得愉快！"
                            : L"背包已满，无法获得第" + std::to_wstring(n) + L"份礼物" + item + L"！";
    } else {
        const std::wstring next = std::to_wstring(seconds / 60) + L"分钟后您将会获得下一份礼物，可别错过哦！";
        text = GiftPlaced() ? L"恭喜，您获得了第" + std::to_wstring(n) + L"份礼物" + item + L"！" + next
                            : L"背包已满，无法获得第" + std::to_wstring(n) + L"份礼物" + item + L"！" + next;
        // Only for a placed first gift (low byte 0) with a next gift pending is MSG_20114A sent,
        // with the item data pointer, which is null when there is no item data manager.
        if (GiftPlaced() && (wParam & 0xFF) == 0)
            if (IMessagePublisher* publisher = GetGlobalGameCore()->GetMsgPublisher()) {
                // The effect window reads the gift's item template, not its type id.
                IItemDataMgr* items = GetGlobalGameCore()->GetItemDataMgr();
                IItemData* gift = items ? items->GetItemData(LastGiftItem()) : nullptr;
                publisher->Send(MSG_20114A, 0, reinterpret_cast<uintptr_t>(gift), 0, 0);
            }
    }
    text = text.substr(0, 499);
    CFormatText rich;
    STRU_FORMAT_TEXT run;
    run.colour = 0xFFFAF7DD;
    rich.AppendString(run, text);
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    if (!wnd)
        return;
    // The text is set only when the fetched frame really is a CTyroGiftHintFrame.
    wnd->ShowFrame(L"TyroGiftHintFrame", true, true);
    if (auto* hint = dynamic_cast<KZ::CTyroGiftHintFrame*>(wnd->GetDlg(L"TyroGiftHintFrame", true)))
        hint->SetHintText(rich);
}

// The key carries the current sub state and this behaviour's state type, and each frame name is
// looked up with it. Frames whose entry has keepBit set stay open; every other frame closes,
// including frames that have no entry at all.
void CGuiStateBehavior::CloseFramesNotKept(CGuiMgr* mgr, uint8_t keepBit) {
    CWndMgr* wndMgr = mgr->GetWndMgr();
    if (!wndMgr)
        return;
    STRU_STATE_KEY key;
    IGameStateMgr* state = GetGlobalGameCore()->GetStateMgr();
    key.subState = static_cast<uint8_t>(state ? state->GetSubState() : 0);
    key.stateType = static_cast<uint8_t>(m_dwStateType);
    CStateManager* table = mgr->GetStateManager();
    // Closing may build nothing new, but a close handler may open frames: walk a copy of the names.
    std::vector<std::wstring> names;
    names.reserve(wndMgr->Frames().size());
    for (const auto& entry : wndMgr->Frames())
        names.push_back(entry.first);
    for (const std::wstring& name : names) {
        key.frameName = name;
        const STRU_STATE_UI_FUNC* entry = table ? table->Find(key) : nullptr;
        if (entry && (entry->flags & keepBit))
            continue;
        CloseFrameByName(name.c_str());
    }
}

// Hover kind 0xFFFF makes the next mouse move treat any object as a new hover. Frames without the
// 0x20 keep bit close last.
void CGuiStateBehavior::OnEnter(CGuiMgr* mgr) {
    mgr->SetCursorType(0);
    if (IMessagePublisher* publisher = mgr->GetPublisher())
        publisher->Send(MSG_STATE_ENTERED, 1, 0, 0, 0);
    CloseFrameByName(L"TooltipsFrame");
    mgr->m_wHoverKind = 0xFFFF;
    CloseFramesNotKept(mgr, 0x20);
}

// Leaving a state closes the frames whose entry lacks the 0x40 keep bit.
void CGuiStateBehavior::OnLeave(CGuiMgr* mgr) { CloseFramesNotKept(mgr, 0x40); }

namespace {
IMap* CurrentMap() { return GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr; }

IHomeEleMgr* SceneElements() {
    IHome* home = SceneHome();
    return home ? home->GetEleMgr() : nullptr;
}

int32_t CurrentCursor() {
    CCursorMgr* cursor = CGuiMgr::GetInstance()->GetCursorMgr();
    return cursor ? cursor->GetCursorType() : 0;
}

// Ground the hero may not walk on shows its own cursor while no action cursor is up.
void UpdateGroundCursor(int32_t x, int32_t y) {
    // Over a window the cursor is left as it is.
    if (IsScreenPointOverUi(x, y))
        return;
    IMap* map = CurrentMap();
    IMapView* view = map ? map->GetView() : nullptr;
    if (!view)
        return;
    int32_t cellX = 0, cellY = 0;
    view->ScreenToCell(x, y, &cellX, &cellY);
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    // Cursor 26 goes up when the cell has flag 0x800 and its access is not 1. It is reset to 0
    // only when 26 is current, so any other cursor stays.
    if ((GetGlobalMapMgr()->GetCellFlags(cellX, cellY) & 0x800) && map->GetCellAccess(cellX, cellY) != 1)
        mgr->SetCursorType(26);
    else if (CurrentCursor() == 26)
        mgr->SetCursorType(0);
}

// kind is the map object's wKind (-1 when nothing is hovered), and id is -1 when there is no
// object.
void SetHoverCursor(const STRU_MAP_OBJECT* object, int32_t kind, int32_t x, int32_t y) {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    const int32_t id = object ? static_cast<int32_t>(object->dwId) : -1;
    ITaskDataMgr* tasks = GetGlobalGameCore()->GetTaskHost()->GetTaskDataMgr();
    switch (kind) {
    case 2:
        if (CurrentCursor() == 12)
            mgr->SetCursorType(11);
        break;
    case 3:
        if (IsActionCursorActive() || !tasks)
            break;
        mgr->m_nHoveredId = id;
        mgr->SetCursorType(tasks->GetUnitCursor(static_cast<uint32_t>(id)));
        break;
    case 4: {
        if (IsActionCursorActive() || !tasks)
            break;
        mgr->m_nHoveredId = id;
        // Action kinds 0 to 3 map to cursors 4, 5, 7 and 6; action 2, for example, gives cursor 7.
        // Any other value leaves the cursor unchanged.
        static const int32_t kActionCursors[] = {4, 5, 7, 6};
        const int32_t action = tasks->GetUnitActionKind(static_cast<uint32_t>(id));
        if (action >= 0 && action < 4)
            mgr->SetCursorType(kActionCursors[action]);
        break;
    }
    case 5: {
        if (IsActionCursorActive())
            break;
        IHomeEleMgr* elements = SceneElements();
        // Ids -1 and 0 are taken as no element.
        IHomeElement* element = elements && id != -1 && id != 0 ? elements->GetElement(id) : nullptr;
        if (!element)
            break;
        // In edit mode 4 the cursor is 7 for any element, and the hovered id is not recorded
        // because the case ends before that line.
        if (elements->GetEditMode() == 4) {
            mgr->SetCursorType(7);
            break;
        }
        if (element->HitsEntrance(x, y)) {
            mgr->SetCursorType(25);
        } else {
            switch (element->GetKind()) {
            case 5: mgr->SetCursorType(4); break;
            case 6: mgr->SetCursorType(6); break;
            case 7: mgr->SetCursorType(7); break;
            default: mgr->SetCursorType(0); break;
            }
        }
        mgr->m_nHoveredId = id;
        break;
    }
    default: break;
    }
}
}  // namespace

// true means the event was handled. false is returned only when an object lies under a point that
// a window also covers.
bool CGuiStateBehavior::OnMouseMove(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    if (!mouse || mgr->IsInputLocked())
        return true;  // a story scene waits for the player's click: the scene is not hovered
    const int32_t x = static_cast<int32_t>(mouse->position.d_x);
    const int32_t y = static_cast<int32_t>(mouse->position.d_y);
    // An estate element attached to the cursor follows the mouse instead.
    if (mgr->OnSceneGroundClicked(x, y))
        return true;
    // A busy element manager stops hovering.
    IGameCore* core = GetGlobalGameCore();
    IHomeEleMgr* elements = SceneElements();
    if (elements && elements->IsBusy())
        return true;
    IHero* hero = core->GetHero();
    // In an estate, state 9 and a visit to another player's estate stop hovering. In the hero's
    // own estate, placing on a cell allows hovering only while the elements are in edit mode.
    if (hero && (hero->IsInOwnHome() || hero->IsInOtherHome())) {
        IGameStateMgr* state = core->GetStateMgr();
        if (state && state->GetState() == 9)
            return true;
        if (!hero->IsInOwnHome())
            return true;
        if (hero->IsPlacingOnCell() && !(elements && elements->IsEditing()))
            return true;
    }
    int32_t kind = -1;
    const STRU_MAP_OBJECT* object = nullptr;
    // Without a map, kind stays -1 and the core's hovered object is left as it was.
    if (IMap* map = CurrentMap()) {
        object = map->GetObjectAt(x, y);
        if (object) {
            if (IsScreenPointOverUi(x, y))
                return false;
            kind = object->wKind;
            core->SetHoveredObject(kind, object->dwId);
        } else {
            // Empty ground ends the current hover unless an action cursor is up.
            if (!IsActionCursorActive())
                CancelCurrentOperation();
            core->SetHoveredObject(-1, 0);
        }
    }
    if (!IsActionCursorActive())
        UpdateGroundCursor(x, y);
    // Units and elements choose their cursor by what they are: those are looked at on every move.
    if (static_cast<uint16_t>(kind) == mgr->m_wHoverKind && kind != 4 && kind != 5)
        return true;
    // This pairs with case 2 of SetHoverCursor: moving onto a player turns cursor 12 into 11, and
    // the next hover change turns 11 back into 12.
    if (CurrentCursor() == 11)
        mgr->SetCursorType(12);
    SetHoverCursor(object, kind, x, y);
    // The hover start time, position and tip flag are reset, so tooltip timing starts again for
    // the new object.
    mgr->m_dwHoverStart = GetTickCount();
    mgr->m_fHoverX = static_cast<float>(x);
    mgr->m_fHoverY = static_cast<float>(y);
    mgr->m_wHoverKind = static_cast<uint16_t>(kind);
    mgr->m_byHoverTipShown = 0;
    return true;
}

// Releasing the right button restores the pickup. The event is reported handled for every button.
bool CGuiStateBehavior::OnMouseButtonUp(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (mouse && mouse->button == CEGUI::RightButton) {
        CWndMgr* wndMgr = CGuiMgr::GetInstance()->GetWndMgr();
        if (wndMgr)
            wndMgr->RestorePickup();
    }
    return true;
}

CGuiStateBehavior* GetBehaviorForState(uint32_t stateType) { return GetStateBehaviorSingleton(stateType); }

void CloseFrameByName(const wchar_t* name) {
    if (CWndMgr* wndMgr = CGuiMgr::GetInstance()->GetWndMgr())
        wndMgr->HideFrameByName(name);
}

// With no cursor manager there is no action cursor.
bool IsActionCursorActive() {
    CCursorMgr* cursor = CGuiMgr::GetInstance()->GetCursorMgr();
    if (!cursor)
        return false;
    switch (cursor->GetCursorType()) {
    case 9: case 11: case 12: case 45:
        return true;
    default:
        return false;
    }
}

// A non-null child at the point means some window under the sheet covers it; without a sheet
// nothing covers it.
bool IsScreenPointOverUi(int32_t x, int32_t y) {
    CWndMgr* wndMgr = CGuiMgr::GetInstance()->GetWndMgr();
    CEGUI::Window* sheet = wndMgr ? wndMgr->GetSheetWindow() : nullptr;
    if (!sheet)
        return false;
    return sheet->getTargetChildAtPosition(CEGUI::Vector2f(static_cast<float>(x), static_cast<float>(y))) != nullptr;
}

// Cursor 12 survives the cancel; any other cursor returns to 0.
void CancelCurrentOperation() {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    IGameCore* core = GetGlobalGameCore();
    // Hero, players, units and estate elements drop their highlights.
    if (IHero* hero = core->GetHero())
        hero->ClearHighlight();
    if (IPlayerMgr* players = core->GetPlayerMgr())
        players->ClearHighlights();
    if (ITaskDataMgr* tasks = core->GetTaskHost()->GetTaskDataMgr())
        tasks->ClearUnitHighlights();
    if (IHomeEleMgr* elements = SceneElements())
        elements->ClearHighlights();
    // The tooltip closes only when the hover was a unit or element kind (3, 4 or 5).
    if (mgr->m_wHoverKind == 3 || mgr->m_wHoverKind == 4 || mgr->m_wHoverKind == 5)
        CloseFrameByName(L"TooltipsFrame");
    if (CCursorMgr* cursor = mgr->GetCursorMgr())
        if (cursor->GetCursorType() != 12)
            cursor->SetCursorType(0);
    mgr->m_wHoverKind = 0xFFFF;
    core->SetHoveredObject(-1, 0);
}
