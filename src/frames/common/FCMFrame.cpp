/*
 * Shows play-time reminders driven by two published messages whose lParam carries the minutes
 * played. SetPublisher subscribes to both ids. OnMessage sends the line message to both the hint
 * line and the reminder, and the other message to the reminder only. ShowReminder picks a text
 * only at fixed minute marks and shows it in the frame's text window, or in a system message box
 * built by BreakLines when the game window is minimized. At the 60 and 120 marks it also registers
 * the frame for updates, so OnUpdate counts ticks before showing the frame again; the OK button
 * hides it.
 */
#include "frames/common/FCMFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
constexpr uint32_t kMsgPlayTimeLine = 0x20080E;
constexpr uint32_t kMsgPlayTime = 0x20080F;
}  // namespace

bool CFCMFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pText = GetChildWindow("FCMFrame/Text");
    if (CEGUI::Window* ok = GetChildWindow("FCMFrame/OKButton"))
        AddConnection(ok->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                         CEGUI::Event::Subscriber(&CFCMFrame::OnOkClicked, this)));
    CenterOnScreen();
    return true;
}

void CFCMFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    publisher->Subscribe(kMsgPlayTimeLine, this);
    publisher->Subscribe(kMsgPlayTime, this);
}

void CFCMFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Both message ids carry the minutes played in lParam; wParam is not read.
    const auto minutes = static_cast<uint32_t>(lParam);
    if (id == kMsgPlayTimeLine) {
        ShowHintLine(minutes);
        ShowReminder(minutes);
    } else if (id == kMsgPlayTime) {
        ShowReminder(minutes);
    }
}

void CFCMFrame::ShowHintLine(uint32_t minutes) {
    if (!m_pHintMgr)
        return;
    if (minutes < 180) {
        // The time left to the 180-minute mark is split into hours and minutes in the hint
        // manager's shared numbers before the hint that reads them; e.g. 100 minutes played leaves
        // 80, giving {1, 20}.
        m_pHintMgr->SharedUNumbers() = {(180 - minutes) / 60, (180 - minutes) % 60};
        m_pHintMgr->ShowHintUIntArgs(9016);
    } else if (minutes < 300) {
        m_pHintMgr->ShowHintNoArgs(9017);
    } else {
        m_pHintMgr->ShowHintNoArgs(9018);
    }
}

void CFCMFrame::ShowReminder(uint32_t minutes) {
    if (!m_pHintMgr)
        return;
    std::wstring text;
    // Reminders fire only at these exact marks or from 300 on; any other count, such as 61 or 200,
    // returns before anything is shown.
    if (minutes == 60 || minutes == 120) {
        m_pHintMgr->SharedUNumbers() = {minutes / 60};
        m_pHintMgr->FormatHintUIntArgs(text, 9010);
        // Restarting the tick count and registering for updates lets OnUpdate count afresh before
        // it re-shows the frame.
        m_dwTicks = 0;
        if (m_pGuiMgr)
            m_pGuiMgr->AddUpdateDlg(this);
    } else if (minutes == 180) {
        m_pHintMgr->FormatHint({}, m_pHintMgr->SharedNumbers(), text, 9011);
    } else if (minutes == 210 || minutes == 240 || minutes == 270) {
        m_pHintMgr->FormatHintNoArgs(text, 9013);
    } else if (minutes >= 300) {
        m_pHintMgr->FormatHintNoArgs(text, 9014);
    } else {
        return;
    }
    HWND window = m_pGuiMgr ? m_pGuiMgr->GetGameWindow() : nullptr;
    // While the game window is minimized, the text goes to a blocking system message box in
    // 20-character lines, and the in-game frame is left untouched.
    if (window && IsIconic(window)) {
        MessageBoxW(nullptr, BreakLines(text).c_str(), L"防沉迷系统", MB_OK);
        return;
    }
    if (m_pText)
        m_pText->setText(ToGuiString(text));
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"FCMFrame", true, true);
}

std::wstring CFCMFrame::BreakLines(const std::wstring& text) {
    std::wstring out;
    size_t pos = 0;
    // Cuts a line every 20 characters while more than 19 remain; e.g. 45 characters become 20,
    // newline, 20, newline, 5.
    while (text.size() - pos > 19) {
        out += text.substr(pos, 20);
        out += L"\n";
        pos += 20;
    }
    out += text.substr(pos);
    return out;
}

bool CFCMFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    // After ShowReminder resets the count, the first two calls return false and the third returns
    // true, re-showing the frame only if it is already visible.
    ++m_dwTicks;
    if (m_dwTicks < 3)
        return false;
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"FCMFrame", false))
        m_pWndMgr->ShowFrame(L"FCMFrame", true, true);
    return true;
}

bool CFCMFrame::OnOkClicked(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Only the left button hides the frame; other buttons return false.
    if (!mouse || mouse->button != CEGUI::LeftButton)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"FCMFrame");
    return true;
}

}  // namespace KZ
