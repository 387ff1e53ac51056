/*
 * Drives the direction pad used while placing a home object. SetTarget records the mode, bag
 * position and two target values. The arrow hover and press handlers push a direction into the
 * home element manager, and the use or cancel buttons commit or abandon the placement. Messages
 * arrive through the publisher subscribed in SetPublisher; OnMessage builds the layout on the
 * first delivery and acts on no message id while the root window is hidden. A successful use, the
 * cancel button and the cancel message each end in ClearTarget, so the stored target holds only
 * from SetTarget until the next finish.
 */
#include "frames/team/MapMoveToolFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/team/FurListFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {
constexpr uint32_t MSG_A41 = 0xA41, MSG_A42 = 0xA42, MSG_A51 = 0xA51, MSG_1003ED = 0x1003ED;
// wParam of MSG_A51 is compared against this value, and any other value hides the pad.
constexpr MsgValue kSuccess = 0x80000000u;
// Bag index passed to UseItem and FindFreeSlot.
constexpr int32_t kMainBag = 2;
// The order fixes the direction codes: ArrowOf returns index plus one, so left is 1, up 2, right 3
// and down 4, and 0 means no arrow.
const char* const kArrowNames[4] = {"DirectionFrame/LeftButton", "DirectionFrame/UpButton", "DirectionFrame/RightButton",
                                    "DirectionFrame/DownButton"};

// Returns null when the game has no home, and callers then skip the element manager.
IHomeEleMgr* Elements() {
    IHome* home = GetGlobalGameCore()->GetHome();
    return home ? home->GetEleMgr() : nullptr;
}
}  // namespace

// The ranges are inclusive, and because the id is 16-bit the last range runs to 65535. For
// example, 999 and 35000 fall inside, while 1000 and 5499 fall outside.
bool IsMapIdInSpecialRanges(uint16_t mapId) {
    return (mapId >= 500 && mapId <= 999) || (mapId >= 5500 && mapId <= 9999) || mapId >= 35000;
}

bool CMapMoveToolFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pUse = GetChildWindow("DirectionFrame/UseButton");
    m_pCancel = GetChildWindow("DirectionFrame/CancelButton");
    // Subscribes a handler only when the window exists, so a layout missing a child simply loses
    // that handler; each connection is handed to AddConnection.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CMapMoveToolFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pUse, CEGUI::Window::EventMouseClick, &CMapMoveToolFrame::OnUseClicked);
    bind(m_pCancel, CEGUI::Window::EventMouseClick, &CMapMoveToolFrame::OnCancelClicked);
    // Every arrow gets the same four mouse handlers, and each handler finds out which arrow fired
    // through ArrowOf.
    for (int i = 0; i < 4; ++i) {
        m_pArrows[i] = GetChildWindow(kArrowNames[i]);
        bind(m_pArrows[i], CEGUI::Window::EventMouseEntersArea, &CMapMoveToolFrame::OnArrowEnter);
        bind(m_pArrows[i], CEGUI::Window::EventMouseLeavesArea, &CMapMoveToolFrame::OnArrowLeave);
        bind(m_pArrows[i], CEGUI::Window::EventMouseButtonDown, &CMapMoveToolFrame::OnArrowDown);
        bind(m_pArrows[i], CEGUI::Window::EventMouseButtonUp, &CMapMoveToolFrame::OnArrowUp);
    }
    return true;
}

void CMapMoveToolFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Subscribes to the four ids only when a publisher is given; the base call runs either way.
    if (publisher)
        for (uint32_t id : {MSG_A42, MSG_A41, MSG_1003ED, MSG_A51})
            publisher->Subscribe(id, this);
}

// Stores the values as given, with no checks. Mode selects the branch in OnUseClicked and
// ClampToScreen, and position is used by mode 0 and passed on by modes 2 and 3.
void CMapMoveToolFrame::SetTarget(uint8_t mode, int16_t position, int32_t targetA, int32_t targetB) {
    m_byMode = mode;
    m_nPosition = position;
    m_nTargetA = targetA;
    m_nTargetB = targetB;
}

void CMapMoveToolFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    // The layout is built lazily on the first message; if creation fails, the message is dropped
    // after the base class has seen it.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (!m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    IGameCore* core = GetGlobalGameCore();
    switch (id) {
    case MSG_A41: {
        // In home edit mode 1 the pad is shown first, and the placement request then goes out
        // whatever the edit mode.
        if (GetMenuLogic()->GetHomeEditMode() == 1 && m_pWndMgr)
            m_pWndMgr->ShowFrame(L"DirectionFrame", true, true);
        IHome* home = core->GetHome();
        IHomeSuitList* suits = home ? home->GetSuitList() : nullptr;
        IRequestSender* sender = core->GetRequestSender();
        if (!sender)
            break;
        // With no home or suit list, the placement value sent is 0.
        const int32_t value = suits ? suits->GetPlacementValue(m_nTargetA, m_nTargetB) : 0;
        // Only the low 16 bits of target A choose outdoor or indoor. For example, 0x000203E8 gives
        // 1000, which lies outside every range, so PlaceIndoor is called; 0x000101F4 gives 500, so
        // PlaceOutdoor is called.
        if (IsMapIdInSpecialRanges(static_cast<uint16_t>(m_nTargetA & 0xFFFF)))
            sender->PlaceOutdoor(m_nTargetA, m_nTargetB, value);
        else
            sender->PlaceIndoor(m_nTargetA, m_nTargetB, value);
        break;
    }
    case MSG_A42:
        Cancel();
        break;
    case MSG_A51:
        // Any reply other than kSuccess hides the pad, while a success leaves it open.
        if (wParam != kSuccess && m_pWndMgr)
            m_pWndMgr->ShowFrame(L"DirectionFrame", false, true);
        break;
    case MSG_1003ED:
        // Only mode 3 opens the list. The frame is shown before its dialog is fetched and handed
        // the stored target and position.
        if (m_byMode == 3 && m_pWndMgr) {
            m_pWndMgr->ShowFrame(L"FurlistFrame", true, true);
            if (auto* list = dynamic_cast<KZ::CFurListFrame*>(m_pWndMgr->GetDlg(L"FurlistFrame", true)))
                list->SetTarget(m_nTargetA, m_nTargetB, m_nPosition);
        }
        break;
    default:
        break;
    }
}

void CMapMoveToolFrame::ClampToScreen() {
    if (!m_bCreated)
        return;
    IHomeEleMgr* elements = Elements();
    // The buttons are hidden while the edit flag is set or in mode 3; with no home, they show
    // unless the mode is 3.
    const bool shown = !(elements && elements->GetEditFlag()) && m_byMode != 3;
    for (CEGUI::Window* button : {m_pUse, m_pCancel})
        if (button)
            button->setVisible(shown);
    // The array is indexed by mode, so only modes 0 to 2 relabel the use button; mode 3 keeps the
    // layout's text.
    static const wchar_t* const kUseTexts[3] = {L"使用套装", L"购买套装", L"使用设计图"};
    if (m_pUse && m_byMode < 3)
        m_pUse->setText(ToGuiString(kUseTexts[m_byMode]));
}

// Returns the target fields to their -1 sentinels and drops hover, leaving mode and direction
// unchanged.
void CMapMoveToolFrame::ClearTarget() {
    m_bHover = false;
    m_nPosition = -1;
    m_nTargetA = m_nTargetB = -1;
}

bool CMapMoveToolFrame::OnUseClicked(const CEGUI::EventArgs&) {
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core->GetHero();
    if (!hero)
        return true;
    IRequestSender* sender = core->GetRequestSender();
    switch (m_byMode) {
    // Mode 0 uses the item at the low byte of the bag position on the hero itself. Nothing is sent
    // when the position is -1, but the target is still cleared below.
    case 0:
        if (m_nPosition != -1) {
            hero->UseItem(kMainBag, m_nPosition & 0xFF, hero->GetId());
            if (sender)
                sender->EndPlacement();
        }
        break;
    case 1:
        // The AND of the two targets is -1 only when both are -1, so this branch runs if either
        // target is set.
        if ((m_nTargetA & m_nTargetB) != -1) {
            IHome* home = core->GetHome();
            IHomeSuitList* suits = home ? home->GetSuitList() : nullptr;
            const STRU_HOME_SUIT* suit = suits ? suits->Find(m_nTargetA, m_nTargetB) : nullptr;
            // The price is widened to signed 64-bit before the comparison, and with no suit record
            // the money check is skipped.
            if (suit && static_cast<int64_t>(suit->dwPrice) > hero->GetMoney()) {
                if (m_pHintMgr)
                    m_pHintMgr->ShowHintNoArgs(6025);
                // Failed checks return before ClearTarget, so the target survives and the player
                // can press use again after the hint.
                return true;
            }
            // A result of -1 from FindFreeSlot for the main bag stops the purchase.
            if (GetMenuLogic()->FindFreeSlot(kMainBag) == -1) {
                if (m_pHintMgr)
                    m_pHintMgr->ShowHintNoArgs(6027);
                return true;
            }
            if (sender) {
                sender->BuySuit(m_nTargetA);
                sender->EndPlacement();
            }
        }
        break;
    // Mode 2 hands the target to the list frame before showing it. Mode 3 and any other value do
    // nothing here but still reach ClearTarget.
    case 2:
        if (m_pWndMgr) {
            if (auto* list = dynamic_cast<KZ::CFurListFrame*>(m_pWndMgr->GetDlg(L"FurlistFrame", true)))
                list->SetTarget(m_nTargetA, m_nTargetB, m_nPosition);
            m_pWndMgr->ShowFrame(L"FurlistFrame", true, true);
        }
        break;
    default:
        break;
    }
    ClearTarget();
    return true;
}

// Sends EndPlacement when a sender exists and then clears the target, so the cancel button and the
// cancel message behave the same.
void CMapMoveToolFrame::Cancel() {
    if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
        sender->EndPlacement();
    ClearTarget();
}

bool CMapMoveToolFrame::OnCancelClicked(const CEGUI::EventArgs&) {
    Cancel();
    return true;
}

// Keeps a copy for GetDirection and forwards the direction to the element manager when a home
// exists.
void CMapMoveToolFrame::SetDirection(uint8_t direction) {
    m_byDirection = direction;
    if (IHomeEleMgr* elements = Elements())
        elements->SetMoveDirection(direction);
}

// Returns 1 to 4 for the arrow that raised the event, and 0 for any other window or for args that
// carry no window.
uint8_t CMapMoveToolFrame::ArrowOf(const CEGUI::EventArgs& args) const {
    CEGUI::Window* window = EventWindow(args);
    for (uint8_t i = 0; i < 4; ++i)
        if (window && window == m_pArrows[i])
            return static_cast<uint8_t>(i + 1);
    return 0;
}

// Hovering alone sets the direction, so movement starts as soon as the pointer enters an arrow.
bool CMapMoveToolFrame::OnArrowEnter(const CEGUI::EventArgs& args) {
    SetDirection(ArrowOf(args));
    m_bHover = true;
    return true;
}

bool CMapMoveToolFrame::OnArrowLeave(const CEGUI::EventArgs&) {
    m_bHover = false;
    SetDirection(0);
    return true;
}

bool CMapMoveToolFrame::OnArrowDown(const CEGUI::EventArgs& args) {
    SetDirection(ArrowOf(args));
    return true;
}

// Clears the direction only when the pointer is no longer over an arrow; releasing while still
// hovering keeps the movement going until the pointer leaves.
bool CMapMoveToolFrame::OnArrowUp(const CEGUI::EventArgs&) {
    if (!m_bHover)
        SetDirection(0);
    return true;
}
