/*
 * Drives the property-lock main window, whose buttons act only on a left click. They close it, ask
 * before cancelling the lock, open the password pad in change mode, send a restore request, or
 * open the settings window. Each click reads the kLocked bit afresh through GetLockFlags, and that
 * bit decides whether the action goes ahead. Replies to the cancel and restore requests come back
 * as messages subscribed in SetPublisher, and OnMessage shows them as text. The cancel request is
 * sent only after the confirmation box answers OK.
 */
#include "frames/login/TreasureMainFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "frames/bars/BarHelpers.h"
#include "frames/login/TreasurePSWLockFrame.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t MSG_LOCK_CANCEL = 0x200E8E;
constexpr uint32_t MSG_LOCK_RESTORE = 0x200E90;
constexpr uint16_t kLocked = 0x2;
// The tag of the cancel confirmation.
constexpr MsgValue kCancelTag = 0;
}  // namespace

// Hero and info may each be absent; either one missing yields 0, so IsLocked then reads false.
uint16_t GetLockFlags() {
    IHero* hero = GetGlobalGameCore()->GetHero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    return info ? info->wLockFlags : 0;
}

void CTreasureMainFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    // Without a publisher nothing is subscribed, and the cancel and restore replies never reach
    // OnMessage.
    m_pPublisher->Subscribe(MSG_LOCK_CANCEL, this);
    m_pPublisher->Subscribe(MSG_LOCK_RESTORE, this);
}

bool CTreasureMainFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Connects a child's click to a handler; a window missing from the layout is skipped, so its
    // button does nothing.
    auto bind = [this](const char* path, bool (CTreasureMainFrame::*handler)(const CEGUI::EventArgs&)) {
        if (CEGUI::Window* window = GetChildWindow(path))
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    };
    bind("TreasureMainFrame/Close", &CTreasureMainFrame::OnClose);
    bind("TreasureMainFrame/CancleLock", &CTreasureMainFrame::OnCancelLock);
    bind("TreasureMainFrame/EditPSW", &CTreasureMainFrame::OnEditPassword);
    bind("TreasureMainFrame/Resotre", &CTreasureMainFrame::OnRestore);
    bind("TreasureMainFrame/Setting", &CTreasureMainFrame::OnSetting);
    CenterOnScreen();
    return true;
}

// Tests only bit 0x2: flags 0x3 give true, flags 0x1 give false.
bool CTreasureMainFrame::IsLocked() const { return (GetLockFlags() & kLocked) != 0; }

bool CTreasureMainFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CloseThroughModalStack();
    return true;
}

bool CTreasureMainFrame::OnCancelLock(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (IsLocked()) {
        CloseThroughModalStack();
        return true;
    }
    // Cancelling the lock cannot be undone without a new password: it is asked first.
    ShowMsgBoxNoArgs(9053, kCancelTag);
    return true;
}

bool CTreasureMainFrame::OnEditPassword(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CloseThroughModalStack();
    // This window closes in every case; the pad opens only with the kLocked bit clear and a window
    // manager present.
    if (IsLocked() || !m_pWndMgr)
        return true;
    // The mode is set before ShowFrame so the pad opens in change mode; if the lookup fails, the
    // pad is still shown in whatever mode it already had.
    if (auto* pad = dynamic_cast<CTreasurePSWLockFrame*>(m_pWndMgr->GetDlg(L"TreasurePSWLockFrame", true)))
        pad->SetMode(CTreasurePSWLockFrame::MODE_CHANGE);
    m_pWndMgr->ShowFrame(L"TreasurePSWLockFrame", true, true);
    return true;
}

bool CTreasureMainFrame::OnRestore(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (!IsLocked())
        if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
            sender->RestoreLock();
    return true;
}

bool CTreasureMainFrame::OnSetting(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CloseThroughModalStack();
    if (!IsLocked() && m_pWndMgr)
        m_pWndMgr->ShowFrame(L"TreasureSettingFrame", true, true);
    return true;
}

// Only OK sends the cancel request; any answer ends the listening for box answers.
void CTreasureMainFrame::OnAnswer(uint32_t answer) {
    if (answer == MSGBOX_ANSWER_OK)
        if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
            sender->CancelLock();
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
}

void CTreasureMainFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    switch (id) {
    case MSG_MSGBOX_ANSWER:
        // Answers carrying another tag belong to other boxes and are ignored here.
        if (wParam == kCancelTag)
            OnAnswer(static_cast<uint32_t>(lParam));
        break;
    case MSG_LOCK_CANCEL:
    case MSG_LOCK_RESTORE:
        // A failing result is itself shown as a text id and the window stays open; on success one
        // of two texts is chosen by which request it answers, then the window closes.
        if (static_cast<uint32_t>(wParam) != kResultOk) {
            ShowText(static_cast<uint32_t>(wParam));
            break;
        }
        ShowText(id == MSG_LOCK_CANCEL ? 9048 : 9051);
        CloseThroughModalStack();
        break;
    default:
        break;
    }
}

}  // namespace KZ
