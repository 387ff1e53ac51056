#pragma once
// The pop-out chat window: a second native window beside the game window with a toolkit sheet of
// its own ("ChatMsgDlg"), into which the chat window and the video windows move their roots. It
// follows the game window while docked, snaps to its side edges and keeps the game window's height.
#include <cstdint>
#include <string>

#include <CEGUI/Event.h>

#include "moltra/Renderer.h"
#include "win32/Win32.h"

namespace CEGUI {
class EventArgs;
class Window;
}

class CChatMsgDlg {
public:
    static constexpr int32_t kNarrowWidth = 199;
    static constexpr int32_t kWideWidth = 398;
    static constexpr int32_t kSnapDistance = 10;

    CChatMsgDlg(HWND mainWindow, HINSTANCE instance);
    ~CChatMsgDlg();
    CChatMsgDlg(const CChatMsgDlg&) = delete;
    CChatMsgDlg& operator=(const CChatMsgDlg&) = delete;
    // The one instance, for the window procedure.
    static CChatMsgDlg* Instance();

    void Show();
    void Hide();
    // Content kind 1: the chat window; 0: a video window. Callers set it before attaching.
    void SetContentKind(int32_t kind) { m_byContentKind = static_cast<uint8_t>(kind); }
    int32_t GetContentKind() const { return m_byContentKind; }
    void SetSide(int32_t side) { m_nSide = side; }
    int32_t GetSide() const { return m_nSide; }
    void AttachWindow(CEGUI::Window* window);
    void DetachWindow(CEGUI::Window* window);
    // Moves a menu between the main sheet and the pop-out sheet.
    void SetWindowOutside(bool outside, CEGUI::Window* window);
    bool HasChatContent() const;
    // Whether a chat or video window is attached.
    bool HasContent() const;
    // Lays the attached windows out again (after one of them changed its size).
    void UpdateLayout();
    // Whether the menu was last moved into the pop-out sheet.
    bool IsMenuOutside() const { return m_bMenuMoved; }
    void RequestRedraw();
    void KeepPlace() { m_bKeepPlace = true; }
    // WM_MOVING of the game window: the proposed rectangle.
    void FollowMainWindow(const RECT& proposed);
    void Render();
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND GetNativeWindow() const { return m_hWnd; }
    bool IsShown() const { return m_bShown; }
    bool IsDocked() const { return m_bDocked; }
    int32_t GetWidth() const { return m_nWidth; }
    CEGUI::Window* GetSheet() const { return m_pSheet; }
    CEGUI::Window* GetVideoPane() const { return m_pVideoPane; }
    CEGUI::Window* GetChatPane() const { return m_pChatPane; }
    int32_t Redraws() const { return m_nRedraws; }
    // How many times the sheet was drawn into the native window.
    int32_t SheetDraws() const { return m_nSheetDraws; }
    RENDER_HANDLE GetWindowTarget() const { return m_hWindowTarget; }
    // The toolkit cursor's image changed: the system cursor hides while the toolkit draws one.
    bool OnCursorImageChanged(const CEGUI::EventArgs& args);
    void SetTitle(const wchar_t* title);
    std::wstring GetTitle() const;

    float m_fElapsedSeconds = 0.f;

private:
    static LRESULT StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool CreateNativeWindow();
    void ChooseSide();
    void UpdateClientArea(bool relayout);
    void FitWidth();
    void MoveMenu(bool outside);
    bool InjectMouse(UINT msg, LPARAM lParam);
    RECT MainRect() const;

    HWND m_hMainWnd = nullptr;
    [[maybe_unused]] HINSTANCE m_hInstance = nullptr;  // kept from the host; the stand-in window needs none
    HWND m_hWnd = nullptr;
    CEGUI::Window* m_pSheet = nullptr;
    CEGUI::Window* m_pLayout = nullptr;
    CEGUI::Window* m_pVideoPane = nullptr;
    CEGUI::Window* m_pChatPane = nullptr;
    IRenderer* m_pRenderer = nullptr;
    RENDER_HANDLE m_hWindowTarget = 0;
    int32_t m_nTargetWidth = 0;
    int32_t m_nTargetHeight = 0;
    RENDER_HANDLE m_hBackground = 0;
    int32_t m_nSide = 1;
    int32_t m_nWidth = kNarrowWidth;
    bool m_bShown = false;
    bool m_bDocked = true;
    bool m_bMenuMoved = false;
    uint8_t m_byContentKind = 1;
    bool m_bKeepPlace = false;
    RECT m_screenRect{0, 0, 0, 0};
    int32_t m_nRedraws = 0;
    int32_t m_nSheetDraws = 0;
    CEGUI::Event::Connection m_cursorConnection;
};

// Leaves the pop-out where it is at its next show (video windows and the strip's links).
void KeepOutChatWindowPlace();
