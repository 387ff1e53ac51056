/*
 * Shows a bar driven by one published message. SetPublisher subscribes to it, and OnMessage takes
 * the remaining amount from wParam and a done flag from the low byte of lParam. UpdateProgress
 * then sets the bar and hides the frame when the action is finished. SetTotal must be called
 * before reports arrive, or the bar only shows full.
 */
#include "frames/common/CommonProgressFrame.h"

#include <CEGUI/CEGUI.h>

#include "wnd/WndMgr.h"

namespace KZ {
namespace {
constexpr uint32_t kMsgProgress = 0x200811;
}

bool CCommonProgressFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pBar = dynamic_cast<CEGUI::ProgressBar*>(GetChildWindow("CommonProgressFrame/ProgressBar"));
    return true;
}

void CCommonProgressFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlgEx::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(kMsgProgress, this);
}

void CCommonProgressFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (id == kMsgProgress)
        UpdateProgress(static_cast<uint32_t>(wParam), static_cast<uint8_t>(lParam & 0xFF));
}

// The close is honoured only while no total is set. It returns true either way, marking the event
// handled.
bool CCommonProgressFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_dwTotal == 0 && m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"CommonProgressFrame");
    return true;
}

void CCommonProgressFrame::SetProgress(float value) {
    if (m_pBar)
        m_pBar->setProgress(value);
}

// With a total of 200 and 50 remaining, the bar shows 150 / 200 = 0.75. The frame hides when
// remaining is 0 or the done byte is 1.
void CCommonProgressFrame::UpdateProgress(uint32_t remaining, uint8_t done) {
    // A total of 0 (an opener that set none) shows a full bar instead of dividing by zero.
    if (m_dwTotal == 0)
        SetProgress(1.f);
    else
        SetProgress(static_cast<float>(static_cast<uint32_t>(m_dwTotal - remaining)) / static_cast<float>(m_dwTotal));
    if ((remaining == 0 || done == 1) && m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"CommonProgressFrame");
}

}  // namespace KZ
