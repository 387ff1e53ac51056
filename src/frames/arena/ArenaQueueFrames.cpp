/*
 * Runs the arena queue window and the match window that follows it. The queue window's cancel
 * button sends the cancel request. Published messages close the queue window, show it again, or,
 * when an opponent is found, replace it with the match window. In the match window, the hero's
 * accept click and the opponent's answer can come in either order. m_byWaiting and m_byAccepted
 * carry that handshake, and whichever event completes it opens the choice window in choice mode.
 * UpdateScenePosition advances a countdown and closes the window once kTotalMs have passed.
 */
#include "frames/arena/ArenaQueueFrames.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaCommon.h"
#include "frames/arena/ChooseArenaFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"

namespace KZ {
using namespace arena_ui;

// The queue.
bool CSignArenaFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pCancel = GetChildWindow("SignArenaFrame/CancelButton");
    BindPress(m_pCancel);
    if (m_pCancel)
        AddConnection(m_pCancel->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                CEGUI::Event::Subscriber(&CSignArenaFrame::OnCancelClick, this)));
    return true;
}

void CSignArenaFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // Subscribes four ids. OnMessage acts on three of them, and MSG_2012DC reaches only the base
    // handler.
    for (uint32_t id : {MSG_2012D9, MSG_2012DC, MSG_2012DD, MSG_2012DA})
        publisher->Subscribe(id, this);
}

void CSignArenaFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    // An opponent found is handled even while the queue window is hidden. Every other message
    // needs the window to be shown.
    if (id == MSG_2012DD) {
        OnOpponentFound();
        return;
    }
    if (!IsShown())
        return;
    if (id == MSG_2012D9) {
        // Closes through synthetic left-click arguments, then turns cancel back on for the next
        // time the hero queues.
        CEGUI::MouseEventArgs click = LeftClick(m_pRootWnd);
        OnClose(click);
        SetEnabled(m_pCancel, true);
    } else if (id == MSG_2012DA) {
        // A good result closes the queue window. Any other result shows it again, with the
        // function bar off and team windows closed.
        if (static_cast<uint32_t>(wParam) == kResultOk) {
            CloseFrame(L"SignArenaFrame");
        } else {
            ShowModeless(L"SignArenaFrame");
            EnableFuncBarButtons(false);
            CloseTeamWindows();
        }
    }
}

bool CSignArenaFrame::OnCancelClick(const CEGUI::EventArgs&) {
    if (IRequestSender* sender = Sender())
        sender->CancelArenaSignUp();
    // Cancel stays off until the MSG_2012D9 path turns it back on, so repeated clicks send only
    // one request.
    SetEnabled(m_pCancel, false);
    EnableFuncBarButtons(true);
    CloseTeamWindows();
    return true;
}

// The match window is obtained first, then service windows and the queue window close before it is
// shown modal. The hero's arena flag is cleared because the hero is leaving the queue.
void CSignArenaFrame::OnOpponentFound() {
    Frame(L"FindBattlePlayerFrame", true);
    CloseServiceWindows();
    CloseFrame(L"SignArenaFrame");
    ShowModal(L"FindBattlePlayerFrame");
    if (IHero* hero = Hero())
        hero->SetArenaFlag(false);
    PrepareHero();
}

// The match.
uint32_t& CFindBattlePlayerFrame::DisplayThrottle() {
    // A function-local static, so every match window shares it and it keeps its count when a
    // window closes.
    static uint32_t throttle = 0;
    return throttle;
}

bool CFindBattlePlayerFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pProgress = dynamic_cast<CEGUI::ProgressBar*>(GetChildWindow("FindBattlePlayerFrame/ProgressBar1"));
    m_pSeconds = GetChildWindow("FindBattlePlayerFrame/ProductDesc");
    m_pAccept = GetChildWindow("FindBattlePlayerFrame/OKButton");
    m_pDecline = GetChildWindow("FindBattlePlayerFrame/CancelButton");
    m_pClose = GetChildWindow("FindBattlePlayerFrame/CloseButton");
    m_pState = GetChildWindow("FindBattlePlayerFrame/Text1");
    BindPress(m_pAccept);
    BindPress(m_pDecline);
    if (m_pProgress)
        m_pProgress->setProgress(0.f);
    SetText(m_pSeconds, L"0");
    SetText(m_pState, L"等待对方已确定");
    if (m_pAccept)
        AddConnection(m_pAccept->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                CEGUI::Event::Subscriber(&CFindBattlePlayerFrame::OnAcceptClick, this)));
    if (m_pDecline)
        AddConnection(m_pDecline->subscribeEvent(
            CEGUI::Window::EventMouseButtonDown, CEGUI::Event::Subscriber(&CFindBattlePlayerFrame::OnDeclineClick, this)));
    if (m_pClose)
        AddConnection(m_pClose->subscribeEvent(CEGUI::Window::EventMouseClick,
                                               CEGUI::Event::Subscriber(&CFindBattlePlayerFrame::OnClose, this)));
    CenterOnScreen();
    ResetCountdown();
    return true;
}

void CFindBattlePlayerFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(MSG_2012DE, this);
}

void CFindBattlePlayerFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (m_bCreated && IsShown() && id == MSG_2012DE)
        OnOpponentAnswer(static_cast<uint32_t>(wParam));
}

// Resets the total and the elapsed time. BackToStart resets the handshake and the elapsed time but
// leaves the total.
void CFindBattlePlayerFrame::ResetCountdown() {
    m_dwTotal = kTotalMs;
    m_dwElapsed = 0;
    if (m_pProgress)
        m_pProgress->setProgress(0.f);
}

void CFindBattlePlayerFrame::BackToStart() {
    m_byWaiting = 1;
    m_byAccepted = 0;
    if (m_pProgress)
        m_pProgress->setProgress(0.f);
    m_dwElapsed = 0;
}

void CFindBattlePlayerFrame::SetButtons(bool enabled) {
    SetEnabled(m_pAccept, enabled);
    SetEnabled(m_pDecline, enabled);
}

// Every showing resets the text, turns the buttons on, and restarts the countdown.
bool CFindBattlePlayerFrame::OnShown(const CEGUI::EventArgs&) {
    CloseAutoBattle();
    Refresh();
    return true;
}

void CFindBattlePlayerFrame::Refresh() {
    SetText(m_pState, L"等待对方确定");
    SetButtons(true);
    SetVisible(m_pClose, false);
    ResetCountdown();
}

void CFindBattlePlayerFrame::OpenChoice() {
    auto* choose = dynamic_cast<CChooseArenaFrame*>(Frame(L"ChooseArenaFrame", true));
    if (choose)
        choose->SetMode(CChooseArenaFrame::kModeChoice);
    if (IsOpen(L"ChooseArenaFrame"))
        CloseFrame(L"ChooseArenaFrame");
    ShowModal(L"ChooseArenaFrame");
}

bool CFindBattlePlayerFrame::OnAcceptClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    m_byAccepted = 1;
    if (IRequestSender* sender = Sender())
        sender->AnswerArenaMatch(0);
    // m_byWaiting 1 means the opponent has not confirmed, so the window stays with its buttons off
    // and OnOpponentAnswer finishes the handshake. Otherwise the opponent already confirmed, and
    // the choice window opens now.
    if (m_byWaiting == 1) {
        CloseServiceWindows();
        ShowModal(L"FindBattlePlayerFrame");
        SetButtons(false);
        PrepareHero();
        return true;
    }
    SetButtons(true);
    BackToStart();
    CEGUI::MouseEventArgs click = LeftClick(m_pRootWnd);
    OnClose(click);
    OpenChoice();
    return true;
}

// A nonzero gaveUp means the opponent left: the window shows its close button with both buttons
// off. Zero means confirmed. If the hero has not accepted yet, m_byWaiting 0 lets the later accept
// take the choice path.
void CFindBattlePlayerFrame::OnOpponentAnswer(uint32_t gaveUp) {
    m_byWaiting = gaveUp != 0 ? 1 : 0;
    if (gaveUp != 0) {
        CloseServiceWindows();
        SetText(m_pState, L"对手放弃比赛");
        ShowModal(L"FindBattlePlayerFrame");
        SetVisible(m_pClose, true);
        SetButtons(false);
        PrepareHero();
    } else {
        SetText(m_pState, L"对方已经确定");
    }
    if (m_byWaiting == 0 && m_byAccepted == 1) {
        SetButtons(true);
        CEGUI::MouseEventArgs click = LeftClick(m_pRootWnd);
        OnClose(click);
        if (auto* choose = dynamic_cast<CChooseArenaFrame*>(Frame(L"ChooseArenaFrame", true)))
            choose->SetMode(CChooseArenaFrame::kModeChoice);
        ShowModal(L"ChooseArenaFrame");
        BackToStart();
    }
}

bool CFindBattlePlayerFrame::OnDeclineClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (IRequestSender* sender = Sender())
        sender->AnswerArenaMatch(1);
    CloseFrame(L"FindBattlePlayerFrame");
    BackToStart();
    EnableFuncBarButtons(true);
    return true;
}

// Ignores the arguments, so the close button, the timeout and synthetic clicks all close the
// window and reset the handshake the same way.
bool CFindBattlePlayerFrame::OnClose(const CEGUI::EventArgs&) {
    CloseFrame(L"FindBattlePlayerFrame");
    BackToStart();
    EnableFuncBarButtons(true);
    return true;
}

// Elapsed time grows on every tick, but the display and the timeout check run only on a tick after
// the shared throttle has reached kDisplayStepMs. With 16 ms ticks, that is about once a second.
// Integer division makes 29999/30000 equal 0 and 30000/30000 equal 1, so the window closes on the
// first display tick at or after 30 seconds. A zero total closes it at once.
void CFindBattlePlayerFrame::UpdateScenePosition(uint32_t elapsedMs) {
    m_dwElapsed += elapsedMs;
    uint32_t& throttle = DisplayThrottle();
    if (throttle < kDisplayStepMs) {
        throttle += elapsedMs;
        return;
    }
    throttle = 0;
    if (m_pProgress)
        m_pProgress->setProgress(m_dwTotal ? static_cast<float>(m_dwElapsed) / static_cast<float>(m_dwTotal) : 1.f);
    if (m_pSeconds)
        m_pSeconds->setText(NumberToUIString(m_dwElapsed / 1000));
    if (m_dwTotal == 0 || m_dwElapsed / m_dwTotal >= 1)
        m_byTimedOut = 1;
    if (m_byTimedOut) {
        CEGUI::MouseEventArgs click = LeftClick(m_pRootWnd);
        OnClose(click);
        m_byTimedOut = 0;
    }
}

}  // namespace KZ
