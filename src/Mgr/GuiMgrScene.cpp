// The estate's pick actions and the hover tip of scene objects: services of the manager for the
// state behaviours.
#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "behaviour/GuiStateBehavior.h"
#include "behaviour/StateHelpers.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/PlayerItemFrame.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "quenby/MgrLogic.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {
// Hover time in milliseconds before a unit tip appears, compared in HoverLastedMs against the
// elapsed GetTickCount time.
constexpr uint32_t kUnitTipDelayMs = 100;
// Estate elements wait a full second before their tip appears.
constexpr uint32_t kElementTipDelayMs = 1000;
// Colour given to the text run of the growing-unit tip.
constexpr uint32_t kTipColour = 0xFFFAF7DD;
// Item kind treated as a worker item; such items are applied to the element directly instead of
// going through the worker window's confirm.
constexpr int32_t kWorkerItemKind = 51;

// Null when no estate scene is active.
IHomeEleMgr* SceneElements() {
    IHome* home = SceneHome();
    return home ? home->GetEleMgr() : nullptr;
}

// Returns false and leaves the outputs untouched when there is no map manager, map or view.
bool ScreenToCell(int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) {
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    if (!view)
        return false;
    view->ScreenToCell(x, y, cellX, cellY);
    return true;
}

KZ::CTooltipsFrame* Tooltip(CWndMgr* wnd) {
    return wnd ? dynamic_cast<KZ::CTooltipsFrame*>(wnd->GetDlg(L"TooltipsFrame", true)) : nullptr;
}

// Like Tooltip, it returns null when there is no window manager or the dialog is not of the
// requested type.
template <class T>
T* Frame(CWndMgr* wnd, const wchar_t* name) {
    return wnd ? dynamic_cast<T*>(wnd->GetDlg(name, true)) : nullptr;
}

// Before the CEGUI system exists, the position is (0, 0).
CEGUI::Vector2f MousePosition() {
    if (!CEGUI::System::getSingletonPtr())
        return CEGUI::Vector2f(0.f, 0.f);
    return CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
}

// Unsigned subtraction keeps the elapsed time correct across a GetTickCount wrap: a start of
// 0xFFFFFF00 and a current tick of 0x40 give 0x140, which is 320 ms.
bool HoverLastedMs(const CGuiMgr& mgr, uint32_t ms) { return GetTickCount() - mgr.m_dwHoverStart >= ms; }
}  // namespace

// Clears the hover kind, then replays a mouse move with no button and no delta at the current
// cursor position through the current behaviour, so it can recheck what lies under the cursor.
void CGuiMgr::ResetHover() {
    m_wHoverKind = 0xFFFF;
    if (!m_pCurBehavior)
        return;
    // The toolkit's event leaves its button fields unset.
    CEGUI::MouseEventArgs args(nullptr);
    args.position = MousePosition();
    args.moveDelta = CEGUI::Vector2f(0.f, 0.f);
    args.button = CEGUI::NoButton;
    args.sysKeys = 0;
    args.wheelChange = 0.f;
    args.clickCount = 0;
    m_pCurBehavior->OnMouseMove(args);
}

// Shows the tip for the hovered kind once per hover: kind 3 for estate units, kind 4 for gather
// points and kind 5 for estate elements. Each case waits for its delay and for m_byHoverTipShown
// to be clear. An early return leaves the flag unset, so a later call tries again.
void CGuiMgr::ShowUnitTooltip() {
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core->GetHero();
    KZ::CTooltipsFrame* tip = nullptr;
    switch (m_wHoverKind) {
    case 3: {
        // Units of an estate: resource units offer their menu, growing units tell their time.
        if (!hero || !(hero->IsInOwnHome() || hero->IsInOtherHome() || hero->IsInGuildHome()))
            return;
        ITaskDataMgr* tasks = core->GetTaskHost()->GetTaskDataMgr();
        INpcMgr* npcs = core->GetNpcMgr();
        const uint32_t id = static_cast<uint32_t>(m_nHoveredId);
        // A hovered id of -1 means no unit is hovered.
        if (!tasks || !npcs || m_nHoveredId == -1 || !tasks->IsUnitActive(id))
            return;
        if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"NpcMenuFrame", false))
            return;
        IHome* home = SceneHome();
        const STRU_RESOURCE_NPC_STATE* npc = npcs->GetNpc(home ? home->GetEditScene() : 0, id);
        // Units whose NPC kind is 4 never get a tip here.
        if (m_byHoverTipShown || !HoverLastedMs(*this, kUnitTipDelayMs) || npcs->GetKind(id) == 4)
            return;
        const CEGUI::Vector2f at = MousePosition();
        if (tasks->HasUnitMenu(id)) {
            if (!(tip = Tooltip(m_pWndMgr)))
                return;
            tip->SetResourceNpcId(id);
            KZ::STRU_GATHER_TIP_REQUEST request;
            request.pointId = id;
            request.x = at.d_x;
            request.y = at.d_y;
            // This request uses mode 0 with the extra right-click line; case 4 uses mode 2 without
            // it.
            request.mode = 0;
            request.buildingLevel = 255;
            request.extra = L"右键单击弹出操作菜单";
            tip->ShowGatherNpcTip(request);
        } else {
            const STRU_TASK_UNIT_RECORD* record = tasks->FindUnitRecord(id);
            if (!record || !record->byEnabled || !(tip = Tooltip(m_pWndMgr)))
                return;
            const wchar_t* name = GetMgrLogic()->GetNpcName(id);
            // Without an NPC state, the remaining time shows as 0 minutes.
            const uint32_t minutes = npc ? npc->growMinutes : 0;
            CFormatText text;
            STRU_FORMAT_TEXT run;
            run.colour = kTipColour;
            // The NPC name, the remaining minutes and the closing text are joined into one
            // coloured run; a null name becomes empty.
            text.AppendString(run, std::wstring(name ? name : L"") + L"\n剩余长成时间：" + std::to_wstring(minutes) +
                                       L"分钟\n未长成");
            tip->ShowFormatText(text, at.d_x, at.d_y);
        }
        break;
    }
    case 4: {
        if (m_byHoverTipShown || !HoverLastedMs(*this, kUnitTipDelayMs) || !(tip = Tooltip(m_pWndMgr)))
            return;
        KZ::STRU_GATHER_TIP_REQUEST request;
        request.pointId = static_cast<uint32_t>(m_nHoveredId);
        // Kind 4 places the tip at the stored hover point instead of the live mouse position.
        request.x = m_fHoverX;
        request.y = m_fHoverY;
        request.mode = 2;
        request.buildingLevel = 255;
        tip->ShowGatherNpcTip(request);
        break;
    }
    case 5: {
        if (!hero || !(hero->IsInOwnHome() || hero->IsInGuildHome()))
            return;
        IHomeEleMgr* elements = SceneElements();
        IHomeElement* element = elements ? elements->GetElement(m_nHoveredId) : nullptr;
        if (!element || m_byHoverTipShown || !HoverLastedMs(*this, kElementTipDelayMs))
            return;
        IHomeWork* work = core->GetElementWork(m_nHoveredId);
        // An element with a job record, or one that cannot work, gets the work tip. An element
        // that can work, has no job record and is in state 0 gets the furniture tip.
        if (work || !element->CanWork()) {
            if (!(tip = Tooltip(m_pWndMgr)))
                return;
            tip->ShowBuildingWorkTip(work, static_cast<uint32_t>(m_nHoveredId), m_fHoverX, m_fHoverY);
        } else if (element->GetState() == 0) {
            if (!(tip = Tooltip(m_pWndMgr)))
                return;
            tip->ShowFurnitureTip(static_cast<uint32_t>(m_nHoveredId), m_fHoverX, m_fHoverY);
        } else {
            return;  // an element at work without a job record has nothing to tell
        }
        break;
    }
    default: return;
    }
    // Reached only through a break, so the tip frame is shown and the flag set only after a tip
    // has been filled.
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    m_byHoverTipShown = 1;
}

// Handles a click on the selected estate element, and hands state type 9 to the guild version.
// With no estate the click counts as handled; with no selection it does not. Kind 8 and elements
// that cannot be operated only show a hint.
bool CGuiMgr::OnSceneObjectClicked() {
    if (m_pCurBehavior && m_pCurBehavior->GetStateType() == 9)
        return OnGuildSceneObjectClicked();
    IHome* home = SceneHome();
    if (!home)
        return true;
    IHomeEleMgr* elements = home->GetEleMgr();
    IHomeElement* element = elements ? elements->GetSelection() : nullptr;
    if (!element)
        return false;
    const int32_t kind = element->GetCancelKind();
    if (kind == 8) {
        ShowHint(1189);
        return true;
    }
    if (!element->CanOperate()) {
        // Owner kind 2 chooses hint 1019; every other owner gets 1017.
        ShowHint(element->GetOwnerKind() == 2 ? 1019 : 1017);
        return true;
    }
    const int32_t id = element->GetId();
    // Setting m_byPickPending before the switch makes OnSceneGroundClicked ignore ground clicks;
    // the paths that end the pick clear the flag again.
    elements->SelectElement(id);
    m_byPickPending = 1;
    int32_t cellX = 0, cellY = 0;
    element->GetCell(&cellX, &cellY);
    IGameCore* core = GetGlobalGameCore();
    INpcMgr* npcs = core->GetNpcMgr();
    switch (kind) {
    case 1: {
        // A work place: the worker item chosen in the worker window goes to work there.
        auto* worker = Frame<KZ::CChooseWorkerFrame>(m_pWndMgr, L"ChooseWorkerFrame");
        if (!worker)
            break;
        worker->m_nElementId = id;
        worker->m_nCellX = cellX;
        worker->m_nCellY = cellY;
        // The worker window is filled with the element, its cell and the pick bag before either
        // branch below uses it.
        worker->m_byBag = m_byPickBag;
        IHero* hero = core->GetHero();
        IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
        IBag* bag = bags ? bags->GetBag(m_byPickBag) : nullptr;
        IItem* item = bag ? bag->GetItem(worker->m_nItemIndex, 0) : nullptr;
        if (!item) {
            // No worker item any more: the placement ends as a bag use would end it.
            KZ::UseCurrentItem(m_pWndMgr ? m_pWndMgr->GetDlg(L"PlayerItemFrame", true) : nullptr);
            return true;
        }
        // A worker item is applied directly, and hint 1218 reports a refused apply.
        if (item->GetKind() == kWorkerItemKind) {
            if (!elements->ApplyItem(id, m_byPickBag, worker->m_nItemIndex))
                ShowHint(1218);
            m_byPickPending = 0;
            break;
        }
        // Other items go through the window's confirm, with action kind 2 while the estate is in
        // edit mode and 1 otherwise.
        worker->m_nActionKind = elements->IsEditing() ? 2 : 1;
        worker->OnConfirm(CEGUI::MouseEventArgs(nullptr));
        break;
    }
    case 2:
    case 5:
        if (npcs)
            npcs->PlaceWorker(cellX, cellY);
        // A saved return frame is reopened modeless once and then forgotten.
        if (const wchar_t* back = GetReturnFrameName()) {
            ShowFrameModeless(back);
            m_strReturnFrame.clear();
        }
        elements->Deselect();
        m_byPickPending = 0;
        m_dwPendingPickObject = 0;
        break;
    case 3:
        // With no pending object, the selection and the pick flag are left as they are.
        if (m_dwPendingPickObject != 0) {
            home->MoveObjectTo(m_dwPendingPickObject, cellX, cellY);
            m_dwPendingPickObject = 0;
            elements->Deselect();
            m_byPickPending = 0;
        }
        break;
    case 4:
    case 6:
        if (npcs)
            npcs->ApplyObject(m_dwPendingPickObject, cellX, cellY);
        elements->Deselect();
        break;
    case 7:
        if (m_dwPendingPickObject != 0) {
            IHero* hero = core->GetHero();
            const bool guild = hero && hero->IsInGuildHome();
            // The guild upgrade frame is used when the hero is in a guild estate; otherwise the
            // building upgrade frame is used.
            if (auto* upgrade = Frame<KZ::CPickTargetFrame>(
                    m_pWndMgr, guild ? L"UpgradeGuildBuildingFrame" : L"BuildingUpFrame"))
                upgrade->ApplyToPickedObject(m_dwPendingPickObject);
            elements->Deselect();
        }
        break;
    default: break;
    }
    // Every path past the early checks closes the tooltip, except the one for a missing worker
    // item.
    CloseFrameByName(L"TooltipsFrame");
    return true;
}

// Guild version: fills a pick record with the element's type, cell, orientation and width and
// sends it as MSG_HOME_PICK. Only kinds 3 and 1 can send anything.
bool CGuiMgr::OnGuildSceneObjectClicked() {
    IHome* home = SceneHome();
    if (!home)
        return true;
    IHomeEleMgr* elements = home->GetEleMgr();
    IHomeElement* element = elements ? elements->GetSelection() : nullptr;
    if (!element)
        return false;
    const int32_t kind = element->GetCancelKind();
    if (kind == 8) {
        ShowHint(1189);
        return true;
    }
    if (!element->CanOperate()) {
        ShowHint(element->GetOwnerKind() == 2 ? 1019 : 1017);
        return true;
    }
    STRU_HOME_PICK_RECORD record;
    record.elementType = element->GetKind();
    element->GetCell(&record.cellX, &record.cellY);
    record.orientation = element->GetOrientation();
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t colour = 0;
    // The width is taken from the placement area only when that area is valid; x0 = 4 and x1 = 6
    // give a size of 3.
    if (element->GetPlacementArea(&x0, &y0, &x1, &y1, &colour) && x1 >= x0)
        record.size = x1 - x0 + 1;
    if (kind == 3 && m_dwPendingPickObject != 0) {
        home->MoveObjectTo(m_dwPendingPickObject, record.cellX, record.cellY);
        record.kind = 3;
        record.objectId = m_dwPendingPickObject;
        // The record lives on the stack, so its address is valid only for the duration of
        // SendMsgPair.
        SendMsgPair(MSG_HOME_PICK, 0, reinterpret_cast<uintptr_t>(&record));
    } else if (kind == 1) {
        if (auto* worker = Frame<KZ::CChooseWorkerFrame>(m_pWndMgr, L"ChooseWorkerFrame")) {
            IHero* hero = GetGlobalGameCore()->GetHero();
            IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
            IBag* bag = bags ? bags->GetBag(m_byPickBag) : nullptr;
            IItem* item = bag ? bag->GetItem(worker->m_nItemIndex, 0) : nullptr;
            // A kind 51 item is applied to the element and sent as kind 4. Anything else,
            // including a missing item, places a new element and sends kind 1.
            if (item && item->GetKind() == kWorkerItemKind) {
                if (elements->ApplyItem(element->GetId(), m_byPickBag, worker->m_nItemIndex)) {
                    record.kind = 4;
                    record.objectId = static_cast<uint32_t>(element->GetId());
                    SendMsgPair(MSG_HOME_PICK, 0, reinterpret_cast<uintptr_t>(&record));
                } else {
                    ShowHint(1218);
                }
            } else {
                // New elements of the instance are numbered locally: a running counter with the type.
                static uint16_t s_counter = 0;
                const int32_t newId =
                    static_cast<int32_t>((static_cast<uint32_t>(++s_counter) << 16) | (record.elementType & 0xFFFF));
                elements->PlaceNewElement(newId, record.elementType, record.cellX, record.cellY);
                record.kind = 1;
                record.objectId = static_cast<uint32_t>(newId);
                SendMsgPair(MSG_HOME_PICK, 0, reinterpret_cast<uintptr_t>(&record));
            }
        }
    }
    CloseFrameByName(L"TooltipsFrame");
    return true;
}

// Handles a ground click while an element is selected. With no selection it reports unhandled, and
// with a pick pending it only reports handled. Otherwise the selection follows or is placed at the
// clicked cell, the placement tip is shown and the chat input is made read-only.
bool CGuiMgr::OnSceneGroundClicked(int32_t x, int32_t y) {
    IHomeEleMgr* elements = SceneElements();
    IHomeElement* element = elements ? elements->GetSelection() : nullptr;
    if (!element)
        return false;
    if (m_byPickPending)
        return true;
    int32_t cellX = 0, cellY = 0;
    if (ScreenToCell(x, y, &cellX, &cellY)) {
        // A scene unit being moved follows the mouse; an element is placed where the mouse is.
        if (GetMenuLogic()->HasNpc(m_dwPendingPickObject))
            elements->MoveSelection(cellX, cellY);
        else
            elements->PlaceSelection(cellX, cellY);
    }
    // The placement hint appears only for element ids below 0xF0000000 when read as unsigned.
    if (static_cast<uint32_t>(element->GetId()) < 0xF0000000u)
        if (KZ::CTooltipsFrame* tip = Tooltip(m_pWndMgr)) {
            tip->ShowPlacementHint(static_cast<float>(x), static_cast<float>(y));
            m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        }
    SetChatInputFlag(false);
    return true;
}
