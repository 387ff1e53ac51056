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
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {
constexpr uint32_t kSpaceKey = 0x39;
constexpr uint32_t kTradeResultMsg = 0x200464;
constexpr uint32_t kElementWindowMsg = 0x2007F6;
constexpr uintptr_t kNoHint = 0x80000000u;
constexpr uint32_t kDiscardTag = 2;

uint8_t DragMode() { return CSingletonObj<CGuiNormalBehavior>::GetInstance()->GetSceneDragMode(); }
void SetDragMode(uint8_t mode) { CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(mode); }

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

void ScreenToCell(int32_t x, int32_t y, int32_t* cx, int32_t* cy) {
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    *cx = *cy = 0;
    if (view)
        view->ScreenToCell(x, y, cx, cy);
}
}  // namespace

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

void CGuiHomeEditBehavior::Update(CGuiMgr* mgr, uint32_t elapsedMs) {
    CGuiStateBehavior::Update(mgr, elapsedMs);
    ScrollView();
}

void CGuiHomeEditBehavior::ScrollView() {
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
    const bool editing = elements && elements->IsEditing();
    for (const wchar_t* name : {L"HeadFrame", L"FuncBar0Frame", L"FuncBar1Frame"})
        ShowUnlessEditing(name, editing);
    ISettings* settings = GetGlobalGameCore()->GetSettings();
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
    // The chat window cannot leave its frame for a native window yet: it stays where it is.
    m_bChatPopped = false;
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
    ShowUnlessEditing(L"DirectionFrame", !editing);
    ShowFrameModeless(L"ChatFrame");
    m_bChatPopped = false;
    IHero* hero = core->GetHero();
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
    if (mode >= 1 && mode <= 3) {
        KeepMouseInWindow(x, y);
        if (DragMode() == 2) {
            if (mode != 1 || placed) {
                m_nEndX = x;
                m_nEndY = y;
            }
            if (mode == 1)
                CloseFrameByName(L"TooltipsFrame");
            handled = true;
        }
    }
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
    return true;
}

bool CGuiHomeEditBehavior::OnMouseButtonDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || m_dwSubState == 69)
        return true;
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wnd = mgr->GetWndMgr();
    for (const wchar_t* name : {L"BlankMenuFrame", L"HomeEleMenuFrame", L"HomeModelMenuFrame", L"PlayerMenuFrame",
                                L"TeamMenuFrame", L"HomeVisitorMenuFrame", L"FriendMenuFrame", L"NpcMenuFrame"})
        if (wnd && wnd->HasFrame(name) && wnd->IsFrameVisible(name, false))
            CloseFrameByName(name);
    const int32_t x = static_cast<int32_t>(mouse->position.d_x), y = static_cast<int32_t>(mouse->position.d_y);
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    CCursorMgr* cursor = mgr->GetCursorMgr();
    if (mouse->button == CEGUI::RightButton) {
        ClearArea();
        if (DragMode() == 2)
            SetDragMode(1);
        if (cursor && (cursor->GetCursorType() == 11 || cursor->GetCursorType() == 9))
            mgr->SetCursorType(0);
        if (IHomeElement* placed = elements ? elements->GetSelection() : nullptr) {
            const int32_t kind = placed->GetCancelKind();
            if ((kind == 1 || kind == 2 || kind == 5) && !elements->IsEditing())
                ShowFrameModeless(L"PlayerItemFrame");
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
    if (mouse->button != CEGUI::LeftButton || mgr->AskDiscardPickedItem() || !elements)
        return true;
    if (wnd)
        wnd->GetDlg(L"ChooseWorkerFrame", true);
    const uint8_t mode = elements->GetEditMode();
    if (mode > 4) {
        if (elements->IsBusy())
            return true;
        if (DragMode() == 1) {
            m_nStartX = x, m_nStartY = y, m_nEndX = 0, m_nEndY = 0;
            SetDragMode(2);
            return true;
        }
        IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
        const STRU_MAP_OBJECT* object = map ? map->GetObjectAt(x, y) : nullptr;
        if (object && object->wKind == 5 && static_cast<int32_t>(object->dwId) >= 0)
            mgr->SendMsg(0x2007F1, object->dwId);
        else if (!object && cursor && cursor->GetCursorType() == 9)
            mgr->SetCursorType(0);
    } else if (mode >= 1 && mode <= 3) {
        if (DragMode() == 1) {
            m_nStartX = x, m_nStartY = y;
            SetDragMode(2);
        }
    }
    return true;
}

bool CGuiHomeEditBehavior::OnMouseButtonUp(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (mouse && mouse->button == CEGUI::LeftButton)
        FinishAreaDrag();
    return CGuiStateBehavior::OnMouseButtonUp(args);
}

void CGuiHomeEditBehavior::FinishAreaDrag() {
    IHomeEleMgr* elements = OwnElements();
    const bool dragging = DragMode() == 2;
    if (m_nEndY != 0 && elements && dragging) {
        const uint8_t mode = elements->GetEditMode();
        if (mode == 2 || mode == 3) {
            int32_t ax = 0, ay = 0, bx = 0, by = 0;
            ScreenToCell(m_nStartX, m_nStartY, &ax, &ay);
            ScreenToCell(m_nEndX, m_nEndY, &bx, &by);
            std::vector<int32_t> ids;
            elements->GetElementsInRect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), &ids);
            std::vector<int32_t> chosen;
            for (int32_t id : ids)
                if (IHomeElement* e = elements->GetElement(id); e && e->IsSelectable())
                    chosen.push_back(id);
            // The worker choice asks about the chosen elements; a drag choosing none asks nothing.
            if (!chosen.empty()) {
                m_nLastBatchMode = mode;
                m_lastBatch = chosen;
                ShowFrameModeless(L"ChooseWorkerFrame");
            }
        } else if (mode == 1 && elements->GetSelection()) {
            m_nLastBatchMode = 1;
            m_lastBatch.clear();
            ShowFrameModeless(L"ChooseWorkerFrame");
        }
    }
    ClearArea();
    if (dragging || DragMode() == 1)
        SetDragMode(1);
}

bool CGuiHomeEditBehavior::OnKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (!key || key->scancode != kSpaceKey)
        return true;
    if (DragMode() == 2) {
        ShowHint(1184);
        return true;
    }
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home && OnOwnOrGuildEstate() ? home->GetEleMgr() : nullptr;
    if (IHomeElement* placed = elements ? elements->GetSelection() : nullptr)
        elements->GetPlacementValue(placed->GetId());
    return true;
}
