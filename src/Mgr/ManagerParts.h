#pragma once
// Managers the interface manager creates and drives whose own work comes with their windows: the
// talk windows, the bubbles, the pop-out chat window, scrolling messages (head pictures:
// HeadImgMgr.h, training scripts: TrainingMgr.h). Each offers the calls the manager makes.
#include <cstdint>
#include <string>

#include "Mgr/HeadImgMgr.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/chat/TalkWndMgr.h"
#include "Mgr/TrainingMgr.h"
#include "win32/Win32.h"
#include "wnd/ScrollMsgMgr.h"

class IMessagePublisher;

namespace CEGUI {
class Window;
}

// The pop-out chat window. No native window exists here: content attached to it leaves the sheet
// and is kept until it is detached again.
class CChatMsgDlg {
public:
    CChatMsgDlg(HWND /*mainWindow*/, HINSTANCE /*instance*/) {}
    void Render() {}
    float m_fElapsedSeconds = 0.f;

    void SetContentKind(int32_t kind) { m_nContentKind = kind; }
    int32_t GetContentKind() const { return m_nContentKind; }
    void Show() { m_bShownOnce = true; }
    bool WasShown() const { return m_bShownOnce; }
    void SetTitle(const wchar_t* title) { m_strTitle = title ? title : L""; }
    const std::wstring& GetTitle() const { return m_strTitle; }
    void AttachWindow(CEGUI::Window* window);
    void DetachWindow(CEGUI::Window* window);
    bool HasChatContent() const { return m_pAttached != nullptr && m_nContentKind == 1; }
    // Moves a window (a menu) into the pop-out sheet or back to the main sheet.
    void SetWindowOutside(bool outside, CEGUI::Window* /*window*/) { m_bLastOutside = outside; }
    bool LastOutside() const { return m_bLastOutside; }
    void RequestRedraw() { ++m_nRedraws; }
    int32_t Redraws() const { return m_nRedraws; }

private:
    int32_t m_nContentKind = 0;
    bool m_bShownOnce = false;
    bool m_bLastOutside = false;
    int32_t m_nRedraws = 0;
    std::wstring m_strTitle;
    CEGUI::Window* m_pAttached = nullptr;
};


