/*
 * Drives the GUI during estate editing. Entry and leave hide or show the standard frames depending
 * on whether the own home's element manager is editing, and entry pops the chat out. Left presses
 * start an area drag, open or walk to an element, or collect from it. Moves extend the drag or
 * show a placement area, and a release hands the chosen elements to ChooseWorkerFrame. Drag mode
 * is held by the CGuiNormalBehavior singleton and shared with it; RenderScene draws the area
 * between the start and end points while it is 2 or 3.
 */
#include "behaviour/GuiHomeEditBehavior.h"

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiHomeInstanceBehavior.h"
#include "behaviour/GuiNormalBehavior.h"
#include "behaviour/PlaceholderBehaviors.h"
#include "behaviour/StateHelpers.h"
#include "frames/bars/FuncBarFrame2.h"
#include "frames/chat/ChatFrame.h"
#include "frames/common/HomeEleMenuFrame.h"
#include "frames/common/MenuTargetFrames.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {
// The scan code OnKeyDown acts on; every other key is ignored.
constexpr uint32_t kSpaceKey = 0x39;
constexpr uint32_t kTradeResultMsg = 0x200464;
constexpr uint32_t kElementWindowMsg = 0x2007F6;
// A trade result carrying this value shows no hint and leaves the trade frame open.
constexpr uintptr_t kNoHint = 0x80000000u;
// Tag of the discard question: an answer with this tag and lParam 2 discards the picked item, and
// any other answer with this tag puts it back.
constexpr uint32_t kDiscardTag = 2;

// Drag mode values used here: leaving resets to 0, a left press moves 1 to 2, a release returns 2
// to 1, and a placement area sets 3.
uint8_t DragMode() { return CSingletonObj<CGuiNormalBehavior>::GetInstance()->GetSceneDragMode(); }
void SetDragMode(uint8_t mode) { CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(mode); }

// Null when the game core has no home.
IHomeEleMgr* OwnElements() {
    IHome* home = GetGlobalGameCore()->GetHome();
    return home ? home->GetEleMgr() : nullptr;
}

void ShowHint(uint32_t id) {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(id);
}

// Shown when not editing, hidden while editing.
void ShowUnlessEditing(const wchar_t* name, bool editing) {
    if (editing)
        CloseFrameByName(name);
    else
        ShowFrameModeless(name);
}

void RefreshBar() {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    if (auto* bar = wnd ? dynamic_cast<KZ::CFuncBarFrame2*>(wnd->GetDlg(L"FuncBar2Frame", true)) : nullptr)
        bar->RefreshForHomeEdit();
}

bool IsVisible(const wchar_t* name) {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    return wnd && wnd->GetDlg(name, true) && wnd->IsFrameVisible(name, false);
}

bool OnOwnOrGuildEstate() {
    IHero* hero = GetGlobalGameCore()->GetHero();
    return hero && (hero->IsInOwnHome() || hero->IsInGuildHome());
}

KZ::CChatFrame* ChatWindow() {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    return wnd ? dynamic_cast<KZ::CChatFrame*>(wnd->GetDlg(L"ChatFrame", true)) : nullptr;
}

// The hero goes back to the place of the cell he stands on.
void PutHeroBack() {
    IHero* hero = GetGlobalGameCore()->GetHero();
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    if (!hero || !view)
        return;
    // The tile position is converted back to pixels, so the hero is set onto the pixel point
    // TileToPixel gives for his tile.
    int32_t tileX = 0, tileY = 0, x = 0, y = 0;
    hero->GetTilePos(&tileX, &tileY);
    view->TileToPixel(tileX, tileY, &x, &y);
    hero->SetPosition(x, y);
}

// The outputs are zeroed first, so without a map view both cells read as (0,0).
void ScreenToCell(int32_t x, int32_t y, int32_t* cx, int32_t* cy) {
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    *cx = *cy = 0;
    if (view)
        view->ScreenToCell(x, y, cx, cy);
}
}  // namespace

// Keeps the cursor at least 2 pixels inside the sheet's inner rect: a point inside returns at
// once, and one outside is clamped on each axis. For example, with a rect from 0 to 800, x 900
// moves to 798 and x 1 moves to 2.
void CGuiHomeEditBehavior::KeepMouseInWindow(int32_t x, int32_t y) {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    CEGUI::Window* sheet = wnd ? wnd->GetSheetWindow() : nullptr;
    if (!sheet)
        return;
    const CEGUI::Rectf rect = sheet->getInnerRectClipper();
    const int32_t left = static_cast<int32_t>(rect.left()) + 2, top = static_cast<int32_t>(rect.top()) + 2;
    const int32_t right = static_cast<int32_t>(rect.right()) - 2, bottom = static_cast<int32_t>(rect.bottom()) - 2;
    if (x > left && x < right && y > top && y < bottom)
        return;
    SetCursorPos(std::min(std::max(x, left), right), std::min(std::max(y, top), bottom));
}

// Snaps the drag's start and end screen points to cells and writes them back as screen points, so
// the drawn area lines up with cells.
void CGuiHomeEditBehavior::ClampToOrientation(IHomeElement* placed) {
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    if (!view)
        return;
    int32_t sx = 0, sy = 0, ex = 0, ey = 0;
    view->ScreenToCell(m_nStartX, m_nStartY, &sx, &sy);
    view->ScreenToCell(m_nEndX, m_nEndY, &ex, &ey);
    // A row or column element (kind 19) is built along one line only.
    if (placed->GetKind() == 19 && placed->GetOrientation() == 0)
        ey = sy;
    else if (placed->GetKind() == 19 && placed->GetOrientation() == 6)
        ex = sx;
    view->CellToScreen(sx, sy, &m_nStartX, &m_nStartY);
    view->CellToScreen(ex, ey, &m_nEndX, &m_nEndY);
}

void CGuiHomeEditBehavior::ShowBuildHint(int32_t x, int32_t y) {
    CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr();
    if (!hints)
        return;
    std::wstring line;
    // Hint text 1185 is formatted with no arguments and shown as a one-colour tooltip at the
    // cursor.
    hints->FormatHint({}, hints->SharedNumbers(), line, 1185);
    CFormatText text;
    STRU_FORMAT_TEXT run;
    run.colour = 0xFFFAF7DD;
    text.AppendString(run, line);
    ShowTooltipFormatText(text, static_cast<float>(x), static_cast<float>(y));
}

void CGuiHomeEditBehavior::RenderScene(CGuiMgr*) {
    const uint8_t mode = DragMode();
    // An end y of 0 means no end point has been set, so nothing is drawn.
    if ((mode == 2 || mode == 3) && m_nEndY != 0)
        DrawAreaDiamond(m_nStartX, m_nStartY, m_nEndX, m_nEndY, m_dwAreaColour);
}

void CGuiHomeEditBehavior::Update(CGuiMgr* mgr, uint32_t elapsedMs) {
    CGuiStateBehavior::Update(mgr, elapsedMs);
    ScrollView();
}

void CGuiHomeEditBehavior::ScrollView() {
    // The view does not scroll while an area is dragged; otherwise it scrolls with 4 when the hero
    // is placing on a cell and 12 otherwise.
    if (DragMode() == 2)
        return;
    IHero* hero = GetGlobalGameCore()->GetHero();
    ScrollEstateView(hero && hero->IsPlacingOnCell() ? 4 : 12);
}

void CGuiHomeEditBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    switch (id) {
    case MSG_ITEM_GAIN: OnChatMessage(wParam, lParam); break;
    case MSG_GIFT_NOTICE: ShowGiftNotice(wParam, lParam); break;
    case kTradeResultMsg:
        if (wParam != kNoHint) {
            ShowHint(static_cast<uint32_t>(wParam));
            CloseFrameByName(L"TradeFrame");
        }
        break;
    // The subscription ends on any message-box answer, whether or not it carries the discard tag.
    case MSG_MSGBOX_ANSWER:
        if (wParam == kDiscardTag) {
            if (lParam == 2)
                DiscardPickedItem(kDiscardTag);
            else
                PutHeldItemBack();
        }
        if (IMessagePublisher* publisher = mgr->GetPublisher())
            publisher->Unsubscribe(MSG_MSGBOX_ANSWER, mgr);
        break;
    // Forwarded as MSG_2009DD with lParam as its first value.
    case kElementWindowMsg:
        if (IMessagePublisher* publisher = mgr->GetPublisher())
            publisher->Send(MSG_2009DD, lParam, 0, 0, 0);
        break;
    case 0x200978: ShowHint(static_cast<uint32_t>(wParam)); break;
    default: break;
    }
}

void CGuiHomeEditBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    IHomeEleMgr* elements = OwnElements();
    // For each frame below, this flag decides between hiding (editing) and showing.
    const bool editing = elements && elements->IsEditing();
    for (const wchar_t* name : {L"HeadFrame", L"FuncBar0Frame", L"FuncBar1Frame"})
        ShowUnlessEditing(name, editing);
    ISettings* settings = GetGlobalGameCore()->GetSettings();
    // Task trace is touched only when it is already visible and the setting is on; bit 1 of
    // m_byRestore records this so OnLeave restores it. Fastkey uses bit 2 in the same way.
    if (IsVisible(L"TaskTraceFrame") && settings && settings->IsTaskTraceOn()) {
        ShowUnlessEditing(L"TaskTraceFrame", editing);
        m_byRestore |= 1;
    }
    ShowFrameModeless(L"FuncBar2Frame");
    RefreshBar();
    if (IsVisible(L"FastkeyFrame")) {
        ShowUnlessEditing(L"FastkeyFrame", editing);
        m_byRestore |= 2;
    }
    ShowFrameModeless(L"BuildSuitFrame");
    ShowFrameModeless(L"ChatFrame");
    // While editing, the chat lives in its own native window, out of the way of the estate.
    if (KZ::CChatFrame* chat = ChatWindow()) {
        if (chat->IsContentInFrame())
            chat->SetPoppedOut(true);
        // Records whether the content ended up outside the frame; only then is the empty frame
        // closed and the chat popped back in on leave.
        m_bChatPopped = !chat->IsContentInFrame();
        if (m_bChatPopped)
            CloseFrameByName(L"ChatFrame");
    }
}

void CGuiHomeEditBehavior::OnLeave(CGuiMgr* mgr) {
    IGameCore* core = GetGlobalGameCore();
    IHomeEleMgr* elements = OwnElements();
    const bool editing = elements && elements->IsEditing();
    for (const wchar_t* name : {L"HeadFrame", L"FuncBar0Frame", L"FuncBar1Frame"})
        ShowUnlessEditing(name, editing);
    if (m_byRestore & 1)
        ShowUnlessEditing(L"TaskTraceFrame", editing);
    ShowFrameModeless(L"FuncBar2Frame");
    if (m_byRestore & 2)
        ShowUnlessEditing(L"FastkeyFrame", editing);
    // The flag is inverted here: the direction frame is hidden when not editing and shown while
    // editing.
    ShowUnlessEditing(L"DirectionFrame", !editing);
    ShowFrameModeless(L"ChatFrame");
    if (KZ::CChatFrame* chat = ChatWindow()) {
        if (m_bChatPopped && !chat->IsContentInFrame())
            chat->SetPoppedOut(false);
        else if (!chat->IsContentInFrame() && chat->GetRootWindow() && chat->GetRootWindow()->isVisible())
            chat->GetRootWindow()->hide();  // its content is elsewhere: no empty frame
    }
    m_bChatPopped = false;
    PutHeroBack();
    IHero* hero = core->GetHero();
    // Editing is turned off locally. In the own home, an end-edit request is also sent, with 2
    // when the hero is placing on a cell and 1 otherwise.
    if (editing) {
        elements->SetEditing(0);
        if (hero && hero->IsInOwnHome())
            if (IRequestSender* sender = core->GetRequestSender())
                sender->RequestEndHomeEdit(hero->IsPlacingOnCell() ? 2 : 1);
    }
    RefreshBar();
    SetDragMode(0);
    if (CCursorMgr* cursor = mgr->GetCursorMgr())
        if (cursor->GetCursorType() != 0 && cursor->GetCursorType() != 11) {
            cursor->SetCursorType(0);
            if (IMessagePublisher* publisher = mgr->GetPublisher())
                publisher->Send(0x2007FE, 1, 0, 0, 0);
        }
    SetChatInputFlag(true);
    ShowFrameModeless(L"HomeInfoFrame");
    ShowFrameModeless(L"HomeLimitFrame");
    // Cleared last, so the next entry starts with no frames to restore.
    m_byRestore = 0;
}

bool CGuiHomeEditBehavior::OnMouseMove(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    IHomeEleMgr* elements = OwnElements();
    if (!mouse || !elements)
        return CGuiStateBehavior::OnMouseMove(args);
    const int32_t x = static_cast<int32_t>(mouse->position.d_x), y = static_cast<int32_t>(mouse->position.d_y);
    const uint8_t mode = elements->GetEditMode();
    IHomeElement* placed = PlacedElement();
    bool handled = false;
    // Edit modes 1 to 3 keep the mouse in the window. In drag mode 2 a move sets the drag end; in
    // edit mode 1 it also closes the tooltip and aligns the end to the placed element's line.
    if (mode >= 1 && mode <= 3) {
        KeepMouseInWindow(x, y);
        if (DragMode() == 2) {
            if (mode != 1) {
                m_nEndX = x;
                m_nEndY = y;
            } else {
                CloseFrameByName(L"TooltipsFrame");
                if (placed) {
                    m_nEndX = x;
                    m_nEndY = y;
                    ClampToOrientation(placed);
                }
            }
            handled = true;
        } else if (mode == 1 && placed) {
            ShowBuildHint(x, y);
        }
    }
    // A move that no drag consumed shows the placed element's placement area if it has one,
    // setting drag mode 3, its colour and its cell corners as screen points; otherwise the area
    // colour returns to the default.
    if (!handled && placed) {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        uint32_t colour = 0;
        if (placed->GetPlacementArea(&x0, &y0, &x1, &y1, &colour)) {
            SetDragMode(3);
            m_dwAreaColour = colour;
            IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
            if (IMapView* view = map ? map->GetView() : nullptr) {
                view->CellToScreen(x0, y0, &m_nStartX, &m_nStartY);
                view->CellToScreen(x1, y1, &m_nEndX, &m_nEndY);
            }
        } else {
            m_dwAreaColour = kDefaultAreaColour;
        }
    } else if (!handled) {
        m_dwAreaColour = kDefaultAreaColour;
    }
    if (!handled)
        CGuiStateBehavior::OnMouseMove(args);
    // Always reports the move as handled.
    return true;
}

bool CGuiHomeEditBehavior::OnMouseButtonDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Sub-state 69 ignores every press.
    if (!mouse || m_dwSubState == 69)
        return true;
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wnd = mgr->GetWndMgr();
    // Any open context menu is closed before the press is handled.
    for (const wchar_t* name : {L"BlankMenuFrame", L"HomeEleMenuFrame", L"HomeModelMenuFrame", L"PlayerMenuFrame",
                                L"TeamMenuFrame", L"HomeVisitorMenuFrame", L"FriendMenuFrame", L"NpcMenuFrame"})
        if (wnd && wnd->HasFrame(name) && wnd->IsFrameVisible(name, false))
            CloseFrameByName(name);
    const int32_t x = static_cast<int32_t>(mouse->position.d_x), y = static_cast<int32_t>(mouse->position.d_y);
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    CCursorMgr* cursor = mgr->GetCursorMgr();
    // A right press cancels: it clears the area, drops drag mode 2 back to 1, resets cursor 9 or
    // 11, and cancels any selection. For cancel kinds 1, 2 and 5, the worker item also returns to
    // bag 2. With no selection, a kind 5 object on an own or guild estate opens the element menu.
    if (mouse->button == CEGUI::RightButton) {
        ClearArea();
        if (DragMode() == 2)
            SetDragMode(1);
        if (cursor && (cursor->GetCursorType() == 11 || cursor->GetCursorType() == 9))
            mgr->SetCursorType(0);
        if (IHomeElement* placed = elements ? elements->GetSelection() : nullptr) {
            const int32_t kind = placed->GetCancelKind();
            if (kind == 1 || kind == 2 || kind == 5) {
                // The worker item goes back to the bag slot the worker choice took it from.
                auto* worker =
                    wnd ? dynamic_cast<KZ::CChooseWorkerFrame*>(wnd->GetDlg(L"ChooseWorkerFrame", true)) : nullptr;
                IHero* hero = GetGlobalGameCore()->GetHero();
                IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
                if (IBag* bag = bags && worker ? bags->GetBag(2) : nullptr)
                    bag->ReleaseItem(worker->m_nItemIndex);
                if (!elements->IsEditing())
                    ShowFrameModeless(L"PlayerItemFrame");
            }
            elements->CancelPlacement(placed->GetId(), home->GetEditKey());
            CloseFrameByName(L"TooltipsFrame");
            SetChatInputFlag(true);
        } else {
            IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
            const STRU_MAP_OBJECT* object = map && OnOwnOrGuildEstate() ? map->GetObjectAt(x, y) : nullptr;
            if (object && object->wKind == 5)
                mgr->ShowHomeEleMenu(object->dwId, x, y);
            if (cursor && cursor->GetCursorType() != 0 && cursor->GetCursorType() != 11) {
                mgr->SetCursorType(0);
                mgr->SendMsg(0x2007FE, 0);
            }
        }
        return true;
    }
    // Only a left press goes on, and only when no discard question is asked and the scene home has
    // an element manager.
    if (mouse->button != CEGUI::LeftButton || mgr->AskDiscardPickedItem() || !elements)
        return true;
    if (wnd)
        wnd->GetDlg(L"ChooseWorkerFrame", true);
    const uint8_t mode = elements->GetEditMode();
    CEGUI::Window* sheet = wnd ? wnd->GetSheetWindow() : nullptr;
    // Above edit mode 4: in drag mode 1 a press starts a drag with no end yet, during a drag it is
    // ignored, and otherwise it acts on the object under the cursor.
    if (mode > 4) {
        if (elements->IsBusy())
            return true;
        if (DragMode() == 1) {
            m_nStartX = x, m_nStartY = y, m_nEndX = 0, m_nEndY = 0;
            SetDragMode(2);
            if (sheet)
                sheet->captureInput();
            return true;
        }
        if (DragMode() == 2)
            return true;
        IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
        const STRU_MAP_OBJECT* object = map ? map->GetObjectAt(x, y) : nullptr;
        if (object) {
            if (IHero* hero = GetGlobalGameCore()->GetHero())
                hero->ClearPickedObject();
            if (IPlayerMgr* players = GetGlobalGameCore()->GetPlayerMgr())
                players->ClearPickedPlayer();
        }
        if (object && object->wKind == 5) {
            // A negative id is an element handled here, and the hero walks to the clicked point
            // when OnElementClicked returns false; a non-negative id is sent as 0x2007F1.
            if (static_cast<int32_t>(object->dwId) < 0) {
                if (!OnElementClicked(mgr, x, y, static_cast<int32_t>(object->dwId)))
                    CSingletonObj<CGuiNormalBehavior>::GetInstance()->WalkHeroTo(x, y);
            } else {
                mgr->SendMsg(0x2007F1, object->dwId);
            }
        } else if (!object && cursor && cursor->GetCursorType() == 9) {
            mgr->SetCursorType(0);
        }
    } else if (mode == 0) {
        if (mgr->OnSceneObjectClicked())
            ClearArea();
    } else if (mode == 4) {
        CollectAt(x, y);
    } else if (DragMode() == 1) {
        m_nStartX = x, m_nStartY = y;
        SetDragMode(2);
        if (sheet)
            sheet->captureInput();
    }
    return true;
}

// Returns true only when the hero is sent walking, either to the door under the entrance cursor or
// to the element's stand place; opening a window in reach and every refusal return false.
bool CGuiHomeEditBehavior::OnElementClicked(CGuiMgr* mgr, int32_t, int32_t, int32_t elementId) {
    IGameCore* core = GetGlobalGameCore();
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    IHomeElement* element = elements ? elements->GetElement(elementId) : nullptr;
    CCursorMgr* cursor = mgr->GetCursorMgr();
    IGameStateMgr* state = core->GetStateMgr();
    IHero* hero = core->GetHero();
    // Refused for a missing element or hero, cursor 11, or permission 52 reported as 255.
    if (!element || !hero || (cursor && cursor->GetCursorType() == 11) ||
        (state && state->QueryPermission(52) == 255))
        return false;
    if (hero->HasPendingAction())
        hero->CancelPendingAction();
    if (!element->IsUsable() || element->IsBlocked())
        return false;
    int32_t cellX = 0, cellY = 0;
    element->GetCell(&cellX, &cellY);
    const std::vector<std::pair<int32_t, int32_t>> approach = element->GetApproachOffsets();
    if (cursor && cursor->GetCursorType() == 25 && !approach.empty()) {
        // The entrance cursor: the hero walks to the door.
        hero->WalkTo(cellX - approach.front().first, cellY - approach.front().second);
        return true;
    }
    const wchar_t* window = nullptr;
    uint32_t message = 0;
    const int32_t kind = element->GetKind();
    // Kinds 5 to 7 open the resource window in any home. The other kinds are refused in another
    // player's home, and kind 12 opens the element menu's confirm instead of a window.
    if (kind == 5 || kind == 6 || kind == 7) {
        window = L"HomeResFrame", message = 0x200A5C;
    } else {
        if (hero->IsInOtherHome())
            return false;
        switch (kind) {
        case 1: window = L"StorehouseFrame", message = 0x200A5B; break;
        case 9: window = L"PetTrainFrame", message = 0x200A5E; break;
        case 10: window = L"PetStorageFrame", message = 0x200A5D; break;
        case 11: window = L"MagicCardFrame", message = 0x200A5F; break;
        case 12:
            if (CWndMgr* wnd = mgr->GetWndMgr())
                if (auto* menu = dynamic_cast<KZ::CHomeEleMenuFrame*>(wnd->GetDlg(L"HomeEleMenuFrame", true)))
                    menu->OpenConfirm(elementId);
            return false;
        default: return false;
        }
    }
    if (CWndMgr* wnd = mgr->GetWndMgr())
        wnd->GetDlg(window, true);
    ITaskDataMgr* tasks = core->GetTaskHost()->GetTaskDataMgr();
    int32_t standX = -1, standY = -1;
    const int32_t distance = tasks ? tasks->GetStandPlace(cellX, cellY, &standX, &standY) : -1;
    // A stand place of -1 on either axis means none was found.
    if (standX == -1 || standY == -1)
        return false;
    const int32_t subState = state ? state->GetSubState() : 0;
    // In reach and ready, the window message is sent at once, with 0 instead of the element id for
    // the storehouse. Reach is under 2 in sub-state 1 and under 7 otherwise; for example, distance
    // 5 opens at once in sub-state 0 but walks in sub-state 1.
    const int32_t reach = subState == 1 ? 2 : 7;
    if (distance < reach && hero->IsReadyToAct()) {
        const uintptr_t id = message == 0x200A5B ? 0 : static_cast<uint32_t>(elementId);
        if (IMessagePublisher* publisher = core->GetMsgPublisher())
            publisher->Send(message, id, 0, 0, 0);
        return false;
    }
    // Sub-state 2 refuses to walk and shows hint 9008.
    if (subState == 2) {
        ShowHint(9008);
        return false;
    }
    // Action 8 is queued with the stand place, the distance and the element id before the hero
    // starts walking.
    hero->QueueAction(8, static_cast<int16_t>(standX), static_cast<int16_t>(standY), {distance, elementId});
    hero->WalkTo(standX, standY);
    return true;
}

void CGuiHomeEditBehavior::CollectAt(int32_t x, int32_t y) {
    // Works only on an own or guild estate and only for a selectable kind 5 element. One that
    // cannot collect shows hint 6040, and a data level above 3 needs home right 256.
    if (!OnOwnOrGuildEstate())
        return;
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    const STRU_MAP_OBJECT* object = map ? map->GetObjectAt(x, y) : nullptr;
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    if (!object || object->wKind != 5 || !elements)
        return;
    const int32_t id = static_cast<int32_t>(object->dwId);
    IHomeElement* element = elements->GetElement(id);
    if (!element || !element->IsSelectable())
        return;
    if (!element->CanCollect()) {
        ShowHint(6040);
        return;
    }
    if (element->GetDataLevel() > 3 && !GetMenuLogic()->HasHomeRight(256))
        return;
    IHero* hero = GetGlobalGameCore()->GetHero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(2) : nullptr;
    // Collects only when the element yields an item (not -1) and bag 2 has a free slot; otherwise
    // hint 1053 is shown.
    if (element->GetCollectItem() != -1 && bag && bag->FindFreePos() != -1)
        home->CollectElement(id);
    else
        ShowHint(1053);
}

bool CGuiHomeEditBehavior::OnMouseButtonUp(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Only the left button ends a drag; the base handler runs for every release.
    if (mouse && mouse->button == CEGUI::LeftButton)
        FinishAreaDrag();
    return CGuiStateBehavior::OnMouseButtonUp(args);
}

void CGuiHomeEditBehavior::FinishAreaDrag() {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    // Input captured when the drag began is released first.
    if (CEGUI::Window* sheet = wnd ? wnd->GetSheetWindow() : nullptr)
        sheet->releaseInput();
    IHomeEleMgr* elements = OwnElements();
    const bool dragging = DragMode() == 2;
    auto* worker = wnd ? dynamic_cast<KZ::CChooseWorkerFrame*>(wnd->GetDlg(L"ChooseWorkerFrame", true)) : nullptr;
    // Handing over needs an end point, a drag in progress and the worker frame.
    if (m_nEndY != 0 && elements && dragging && worker) {
        const uint8_t mode = elements->GetEditMode();
        if (mode == 2 || mode == 3) {
            int32_t ax = 0, ay = 0, bx = 0, by = 0;
            ScreenToCell(m_nStartX, m_nStartY, &ax, &ay);
            ScreenToCell(m_nEndX, m_nEndY, &bx, &by);
            std::vector<int32_t> ids;
            // The corners are ordered with min and max, so a drag right to left or bottom to top
            // covers the same cells.
            elements->GetElementsInRect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), &ids);
            std::vector<int32_t> chosen;
            for (int32_t id : ids)
                if (IHomeElement* e = elements->GetElement(id); e && e->IsSelectable())
                    chosen.push_back(id);
            // The worker choice asks about the chosen elements; a drag choosing none asks nothing.
            if (!chosen.empty()) {
                // The mode and the ids are stored before the worker frame is asked.
                m_nLastBatchMode = mode;
                m_lastBatch = chosen;
                if (mode == 2)
                    worker->AskBatchCollect(chosen);
                else
                    worker->AskBatchWork(chosen);
            }
        } else if (mode == 1 && elements->GetSelection()) {
            // Edit mode 1 with a selection asks for building over the dragged screen area and
            // empties the stored batch.
            m_nLastBatchMode = 1;
            m_lastBatch.clear();
            worker->ShowForBuilding(m_nStartX, m_nStartY, m_nEndX, m_nEndY, 1);
        }
    }
    ClearArea();
    // Drag modes 1 and 2 both end in 1; modes 0 and 3 are kept.
    if (dragging || DragMode() == 1)
        SetDragMode(1);
}

bool CGuiHomeEditBehavior::OnKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    // Only space is handled, and every key event reports handled.
    if (!key || key->scancode != kSpaceKey)
        return true;
    // During a drag, space only shows hint 1184.
    if (DragMode() == 2) {
        ShowHint(1184);
        return true;
    }
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home && OnOwnOrGuildEstate() ? home->GetEleMgr() : nullptr;
    IHomeElement* placed = elements ? elements->GetSelection() : nullptr;
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    if (!placed || !wnd)
        return true;
    // Space copies the selection's placement value into the worker frame.
    if (auto* worker = dynamic_cast<KZ::CChooseWorkerFrame*>(wnd->GetDlg(L"ChooseWorkerFrame", true)))
        worker->m_nPlacementValue = elements->GetPlacementValue(placed->GetId());
    return true;
}
