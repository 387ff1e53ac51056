/*
 * Runs a separate native window into which the chat frame or the video frame can be popped out. It
 * owns a CEGUI sheet holding the "OutRgnFrame.layout" layout, whose children 1 and 2 serve as the
 * video and chat panes; windows are moved there from the main sheet and moved back on detach or
 * destruction. Show creates the native window lazily; AttachWindow and DetachWindow move content,
 * then FitWidth and UpdateLayout resize. Render draws the sheet into a renderer window target, and
 * WndProc feeds mouse input to it, both under CSheetScope, which swaps the toolkit's root window
 * and screen rectangle for the call. While docked, the window sits flush against the main window's
 * left or right edge.
 */
#include "frames/chat/ChatMsgDlg.h"

#include <algorithm>
#include <cstdlib>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/chat/ChatFrame.h"
#include "brunnet/Brunnet.h"
#include "moltra/Engine.h"
#include "public/Trevalle/Basefun.h"
#include "wendrel/System.h"
#include "wendrel/WindowRegistry.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"
#include "frames/video/VideoMgrFrame.h"
#include "win32/TopWindows.h"

namespace {

// Set by the constructor and cleared by the destructor only if it still points at that object;
// StaticWndProc and KeepOutChatWindowPlace reach the window through it.
CChatMsgDlg* g_pChatMsgDlg = nullptr;

// Messages and sizing edges the window layer's header leaves out.
constexpr UINT kNcLButtonDown = 0x00A1;
constexpr UINT kNcLButtonUp = 0x00A2;
constexpr UINT kNcMouseLeave = 0x02A2;
// Edge codes of WM_SIZING's wParam, used in WndProc to tell which side is being dragged.
constexpr WPARAM kSizeLeft = 1, kSizeRight = 2, kSizeTop = 3, kSizeTopLeft = 4, kSizeTopRight = 5,
                 kSizeBottom = 6, kSizeBottomLeft = 7, kSizeBottomRight = 8;
constexpr int kBackgroundHandleKind = 5;
// Render treats this picture as 512 by 512 pixels when cropping it.
const char* const kBackgroundFile = "pic/gui/OutChatFrame/OutFrame512.jpg";

// Null when no CEGUI system exists; callers then skip toolkit work.
CEGUI::GUIContext* Context() {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    return system ? &system->getDefaultGUIContext() : nullptr;
}

// Makes a sheet (and its screen rectangle, when given) the toolkit's current one for a scope and
// puts the former ones back after it.
class CSheetScope {
public:
    // Does nothing when the sheet is null or there is no context; the screen rectangle is swapped
    // only when one is given and CSystem exists. The destructor restores both, and copying is
    // deleted so they are restored once.
    explicit CSheetScope(CEGUI::Window* sheet, const RECT* screen = nullptr)
        : m_pContext(sheet ? Context() : nullptr) {
        if (!m_pContext)
            return;
        m_pFormer = m_pContext->getRootWindow();
        m_pContext->setRootWindow(sheet);
        m_pSystem = screen ? CEGUI::CSystem::GetSingletonPtr() : nullptr;
        if (m_pSystem) {
            m_formerRect = m_pSystem->GetScreenRect();
            m_pSystem->SetScreenRect(CEGUI::Rectf(0, 0, static_cast<float>(screen->right), static_cast<float>(screen->bottom)));
        }
    }
    ~CSheetScope() {
        if (m_pSystem)
            m_pSystem->SetScreenRect(m_formerRect);
        if (m_pContext)
            m_pContext->setRootWindow(m_pFormer);
    }
    CSheetScope(const CSheetScope&) = delete;
    CSheetScope& operator=(const CSheetScope&) = delete;

private:
    CEGUI::GUIContext* m_pContext = nullptr;
    CEGUI::Window* m_pFormer = nullptr;
    CEGUI::CSystem* m_pSystem = nullptr;
    CEGUI::Rectf m_formerRect;
};

CEGUI::Window* MainSheet() {
    CGuiMgr* gui = CGuiMgr::GetInstance();
    CWndMgr* wnd = gui ? gui->GetWndMgr() : nullptr;
    return wnd ? wnd->GetSheetWindow() : nullptr;
}

// create true builds the menu frame if missing; the destructor passes false so teardown never
// creates it.
CEGUI::Window* FriendMenuRoot(bool create) {
    CGuiMgr* gui = CGuiMgr::GetInstance();
    CWndMgr* wnd = gui ? gui->GetWndMgr() : nullptr;
    CBaseDlg* menu = wnd ? wnd->GetDlg(L"FriendMenuFrame", create) : nullptr;
    return menu ? menu->GetRootWindow() : nullptr;
}

bool HasChildren(const CEGUI::Window* pane) { return pane && pane->getChildCount() > 0; }

// Only a direct child counts as held.
bool Holds(const CEGUI::Window* pane, const CEGUI::Window* window) {
    return pane && window && window->getParent() == pane;
}

const CEGUI::UDim kZero(0, 0);
const CEGUI::UDim kWhole(1, 0);

// left and right are fractions of the parent's width at full height: 0.5 and 1 cover the right
// half.
void Cover(CEGUI::Window* window, float left, float right) {
    if (window)
        window->setArea(CEGUI::URect(CEGUI::UDim(left, 0), kZero, CEGUI::UDim(right, 0), kWhole));
}

}  // namespace

// No window work happens here; the native window waits for the first Show.
CChatMsgDlg::CChatMsgDlg(HWND mainWindow, HINSTANCE instance) : m_hMainWnd(mainWindow), m_hInstance(instance) {
    g_pChatMsgDlg = this;
}

// Teardown order matters: the cursor subscription goes first so no callback reaches this object,
// the renderer handles are freed, and pane children and the moved menu are returned to the main
// sheet before the sheet is destroyed, so they are not destroyed with it.
CChatMsgDlg::~CChatMsgDlg() {
    if (m_cursorConnection.isValid())
        m_cursorConnection->disconnect();
    if (m_hWnd && CEGUI::CSystem::GetMouseWindow() == m_hWnd)
        CEGUI::CSystem::SetMouseWindow(nullptr);
    if (m_pRenderer) {
        if (m_hBackground)
            m_pRenderer->FreeHandle(m_hBackground);
        if (m_hWindowTarget)
            m_pRenderer->ReleaseWindowTarget(m_hWindowTarget);
    }
    if (CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr()) {
        // Whatever still sits in the panes belongs to its own window: it goes back to the main sheet.
        for (CEGUI::Window* pane : {m_pVideoPane, m_pChatPane})
            while (pane && pane->getChildCount() > 0) {
                CEGUI::Window* child = pane->getChildAtIdx(0);
                pane->removeChild(child);
                if (CEGUI::Window* sheet = MainSheet())
                    sheet->addChild(child);
            }
        if (m_bMenuMoved)
            if (CEGUI::Window* menu = FriendMenuRoot(false))
                if (CEGUI::Window* sheet = MainSheet()) {
                    if (menu->getParent())
                        menu->getParent()->removeChild(menu);
                    sheet->addChild(menu);
                }
        if (m_pSheet)
            windows->destroyWindow(m_pSheet);
    }
    if (g_pChatMsgDlg == this)
        g_pChatMsgDlg = nullptr;
    // The native window goes with its owner: left behind, it would read as another client's pop-out.
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

CChatMsgDlg* CChatMsgDlg::Instance() { return g_pChatMsgDlg; }

void KeepOutChatWindowPlace() {
    if (CChatMsgDlg* dlg = CChatMsgDlg::Instance())
        dlg->KeepPlace();
}

// Messages for any other window, including those sent while the window is being created and m_hWnd
// is still unset, get default handling.
LRESULT CChatMsgDlg::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_pChatMsgDlg && g_pChatMsgDlg->m_hWnd == hwnd)
        return g_pChatMsgDlg->WndProc(hwnd, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Zero when there is no main window, so the heights derived from it are 0.
RECT CChatMsgDlg::MainRect() const {
    RECT rect{0, 0, 0, 0};
    if (m_hMainWnd)
        GetWindowRect(m_hMainWnd, &rect);
    return rect;
}

// Puts the docked window on the side with more screen room. On a 1920-pixel screen (half 960), a
// main window spanning 100 to 900 gives -60 < 860, the right side (1); one spanning 1000 to 1800
// gives 840 < -40 false, the left side (0).
void CChatMsgDlg::ChooseSide() {
    if (!m_bDocked)
        return;
    const RECT main = MainRect();
    const int32_t half = GetSystemMetrics(SM_CXSCREEN) / 2;
    m_nSide = (main.right - half) < (half - main.left) ? 1 : 0;
}

// The window matches the main window's height and is placed at main.right on side 1 or at
// main.left minus its width on side 0. A missing renderer still returns true, so Show goes on with
// a window that draws nothing.
bool CChatMsgDlg::CreateNativeWindow() {
    ChooseSide();
    const RECT main = MainRect();
    m_hWnd = win32::CreateStandInWindow(m_nWidth, main.bottom - main.top, &CChatMsgDlg::StaticWndProc,
                                        WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    if (!m_hWnd)
        return false;
    // Other clients on the desktop find this window by its class and its user value.
    win32::SetStandInClassName(m_hWnd, L"xxx Class");
    MoveWindow(m_hWnd, m_nSide == 1 ? main.right : main.left - m_nWidth, main.top, m_nWidth,
               main.bottom - main.top, FALSE);
    SetWindowTextW(m_hWnd, L"聊天窗口");
    m_pRenderer = nullptr;
    m_hWindowTarget = 0;
    m_pRenderer = GetRenderer();
    if (!m_pRenderer) {
        Log("GuiMgr - pop-out chat window has no renderer.");
        return true;
    }
    // The background texture and sheet are created once and kept for the object's life.
    if (!m_hBackground) {
        m_hBackground = m_pRenderer->CreateHandle(kBackgroundHandleKind);
        m_pRenderer->LoadTextureFile(m_hBackground, kBackgroundFile, 0);
    }
    CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr();
    if (!m_pSheet && windows) {
        m_pSheet = windows->createWindow("DefaultWindow", "ChatMsgDlg");
        m_pSheet->setMousePassThroughEnabled(true);  // a click on no window reaches the procedure
        // Sizes the sheet and creates the target before any pane exists, so no relayout is asked
        // for.
        UpdateClientArea(false);
        try {
            m_pLayout = windows->loadLayoutFromFile("OutRgnFrame.layout");
        } catch (const CEGUI::Exception& e) {
            Log("GuiMgr - pop-out layout not loaded: %s", e.getMessage().c_str());
            m_pLayout = nullptr;
        }
        if (m_pLayout) {
            wendrel::CWindowRegistry::Instance().RegisterTree(m_pLayout);
            // Panes are found by child id; if the layout fails to load they stay null and
            // AttachWindow attaches nothing.
            m_pVideoPane = m_pLayout->isChild(1) ? m_pLayout->getChild(1) : nullptr;
            m_pChatPane = m_pLayout->isChild(2) ? m_pLayout->getChild(2) : nullptr;
            m_pSheet->addChild(m_pLayout);
            m_pLayout->setArea(CEGUI::URect(kZero, kZero, kWhole, kWhole));
        }
    }
    // Subscribed once and disconnected in the destructor.
    if (!m_cursorConnection.isValid())
        if (CEGUI::GUIContext* context = Context())
            m_cursorConnection = context->getMouseCursor().subscribeEvent(
                CEGUI::MouseCursor::EventImageChanged, CEGUI::Event::Subscriber(&CChatMsgDlg::OnCursorImageChanged, this));
    return true;
}

// Keeps the system cursor and the toolkit cursor from showing together: the system one is hidden
// while the toolkit has an image and shown again when it has none. Other event arguments, or no
// cursor manager, return false.
bool CChatMsgDlg::OnCursorImageChanged(const CEGUI::EventArgs& args) {
    const auto* cursor = dynamic_cast<const CEGUI::MouseCursorEventArgs*>(&args);
    CGuiMgr* gui = CGuiMgr::GetInstance();
    CCursorMgr* cursors = gui ? gui->GetCursorMgr() : nullptr;
    if (!cursor || !cursors)
        return false;
    if (cursor->image && cursors->IsSystemCursorShown())
        cursors->HideSystemCursor();
    else if (!cursor->image && !cursors->IsSystemCursorShown())
        cursors->ShowSystemCursor();
    return true;
}

// Creation failure and an already shown window both return early. The main window is raised to the
// top each time, then the friend menu moves out and the target and layout follow the client size.
void CChatMsgDlg::Show() {
    if (!m_hWnd && !CreateNativeWindow())
        return;
    if (m_bShown || !m_hWnd)
        return;
    SetWindowLongW(m_hWnd, GWL_STYLE, GetWindowLongW(m_hWnd, GWL_STYLE) | WS_VISIBLE);
    if (m_hMainWnd)
        SetWindowPos(m_hMainWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_bShown = true;
    MoveMenu(true);
    UpdateClientArea(true);
    // A docked window snaps back beside the main window unless KeepPlace asked to keep it where it
    // is for this one Show; that request is cleared every time.
    if (m_bDocked && !m_bKeepPlace) {
        ChooseSide();
        const RECT main = MainRect();
        SetWindowPos(m_hWnd, nullptr, m_nSide == 1 ? main.right : main.left - m_nWidth, main.top, m_nWidth,
                     main.bottom - main.top, SWP_NOZORDER);
    }
    m_bKeepPlace = false;
}

void CChatMsgDlg::Hide() {
    if (!m_bShown)
        return;
    SetWindowLongW(m_hWnd, GWL_STYLE, GetWindowLongW(m_hWnd, GWL_STYLE) & ~WS_VISIBLE);
    MoveMenu(false);
    m_bShown = false;
    // Render already stops while hidden; the target is disabled as well.
    if (m_pRenderer && m_hWindowTarget)
        m_pRenderer->EnableWindowTarget(m_hWindowTarget, false);
}

// Creates the friend menu if needed, moves it to the pop-out sheet or back to the main sheet, and
// hides it either way.
void CChatMsgDlg::MoveMenu(bool outside) {
    CEGUI::Window* menu = FriendMenuRoot(true);
    if (!menu)
        return;
    SetWindowOutside(outside, menu);
    menu->hide();
}

void CChatMsgDlg::SetWindowOutside(bool outside, CEGUI::Window* window) {
    CEGUI::Window* target = outside ? m_pSheet : MainSheet();
    // The menu puts itself back on the main sheet when it refreshes: the flag alone may be stale.
    const bool placed = !window || !target || window->getParent() == target;
    // Returns only when the flag already matches and the window already sits on the target sheet;
    // otherwise the flag is updated, and the window is moved only if a native window exists and
    // the window is not already on the target.
    if (outside == m_bMenuMoved && placed)
        return;
    m_bMenuMoved = outside;
    if (!m_hWnd || placed)
        return;
    if (window->getParent())
        window->getParent()->removeChild(window);
    target->addChild(window);
}

// OpenPlayerMenu uses this to choose the sheet for the player menu.
bool CChatMsgDlg::HasChatContent() const { return HasChildren(m_pChatPane); }

bool CChatMsgDlg::HasContent() const { return HasChildren(m_pChatPane) || HasChildren(m_pVideoPane); }

void CChatMsgDlg::RequestRedraw() {
    if (m_bShown && m_pSheet) {
        m_pSheet->invalidate(true);
        // Counts only requests made while shown with a sheet.
        ++m_nRedraws;
    }
}

void CChatMsgDlg::SetTitle(const wchar_t* title) {
    if (m_hWnd)
        SetWindowTextW(m_hWnd, title ? title : L"");
}

std::wstring CChatMsgDlg::GetTitle() const { return m_hWnd ? win32::WindowText(m_hWnd) : std::wstring(); }

// The target is rebuilt only when the client size changed: 300x600 to 300x650 releases and
// recreates it, the same size keeps it. m_screenRect is the rectangle CSheetScope gives the
// toolkit while drawing and taking input.
void CChatMsgDlg::UpdateClientArea(bool relayout) {
    if (!m_pRenderer || !m_hWnd)
        return;
    RECT client{0, 0, 0, 0};
    GetClientRect(m_hWnd, &client);
    const int32_t w = client.right - client.left;
    const int32_t h = client.bottom - client.top;
    if (m_hWindowTarget && (m_nTargetWidth != w || m_nTargetHeight != h)) {
        m_pRenderer->ReleaseWindowTarget(m_hWindowTarget);
        m_hWindowTarget = 0;
    }
    if (!m_hWindowTarget) {
        m_hWindowTarget = m_pRenderer->CreateWindowTarget(m_hWnd, w, h);
        m_nTargetWidth = w;
        m_nTargetHeight = h;
    }
    m_screenRect = RECT{0, 0, w, h};
    if (m_pSheet)
        m_pSheet->setSize(CEGUI::USize(CEGUI::UDim(0, static_cast<float>(w)), CEGUI::UDim(0, static_cast<float>(h))));
    if (relayout)
        UpdateLayout();
}

// With both panes filled, video takes the left half and chat the right; video alone covers the
// whole width and is activated; chat alone gets the whole width while the video pane's height
// drops to zero. With neither, only the layout is reset.
void CChatMsgDlg::UpdateLayout() {
    if (m_pLayout)
        m_pLayout->setArea(CEGUI::URect(kZero, kZero, kWhole, kWhole));
    const bool video = HasChildren(m_pVideoPane);
    const bool chat = HasChildren(m_pChatPane);
    if (video && chat) {
        Cover(m_pChatPane, 0.5f, 1.f);
        Cover(m_pChatPane->getChildAtIdx(0), 0.f, 1.f);
        Cover(m_pVideoPane, 0.f, 0.5f);
    } else if (video) {
        Cover(m_pVideoPane, 0.f, 1.f);
        m_pVideoPane->activate();
    } else if (chat) {
        if (m_pVideoPane)
            m_pVideoPane->setHeight(kZero);
        Cover(m_pChatPane, 0.f, 1.f);
        Cover(m_pChatPane->getChildAtIdx(0), 0.f, 1.f);
    }
    if (video)
        m_pVideoPane->getChildAtIdx(0)->setPosition(CEGUI::UVector2(kZero, kZero));
}

// Wide only when both panes hold content. The edge nearer the main window stays put: a window
// whose centre is right of the main window's centre keeps its left edge and grows or shrinks on
// the right, otherwise it keeps its right edge.
void CChatMsgDlg::FitWidth() {
    m_nWidth = HasChildren(m_pVideoPane) && HasChildren(m_pChatPane) ? kWideWidth : kNarrowWidth;
    if (!m_hWnd)
        return;
    RECT own{0, 0, 0, 0};
    GetWindowRect(m_hWnd, &own);
    const RECT main = MainRect();
    const bool rightOfMain = (own.left + own.right) / 2 > (main.left + main.right) / 2;
    const int32_t left = rightOfMain ? own.left : own.right - m_nWidth;
    SetWindowPos(m_hWnd, nullptr, left, own.top, m_nWidth, own.bottom - own.top, SWP_NOZORDER);
    UpdateClientArea(false);
}

// Content kind 0 goes to the video pane, any other kind to the chat pane, where the new window
// replaces the single child. Kind 1 turns into 0 once video content is present. The window's user
// value is set to 1 while it holds content.
void CChatMsgDlg::AttachWindow(CEGUI::Window* window) {
    if (!window)
        return;
    if (!m_pSheet)
        Show();  // the panes come with the native window
    CEGUI::Window* pane = m_byContentKind == 0 ? m_pVideoPane : m_pChatPane;
    if (!pane)
        return;
    bool added = false;
    if (!Holds(pane, window)) {
        if (m_byContentKind != 0 && pane->getChildCount() > 0)
            pane->removeChild(pane->getChildAtIdx(0));
        if (window->getParent())
            window->getParent()->removeChild(window);
        pane->addChild(window);
        added = true;
        FitWidth();
    }
    if (m_byContentKind == 1 && HasChildren(m_pVideoPane))
        m_byContentKind = 0;
    if (m_hWnd)
        SetWindowLongW(m_hWnd, GWL_USERDATA, 1);
    if (added)
        UpdateLayout();
}

// The video pane is considered only for content kind 0. Once the last content leaves, the user
// value goes back to 0 and the window hides; otherwise only the width is refitted.
void CChatMsgDlg::DetachWindow(CEGUI::Window* window) {
    if (!window)
        return;
    CEGUI::Window* pane = nullptr;
    if (m_byContentKind == 0 && Holds(m_pVideoPane, window))
        pane = m_pVideoPane;
    else if (Holds(m_pChatPane, window))
        pane = m_pChatPane;
    if (!pane)
        return;
    pane->removeChild(window);
    UpdateLayout();
    if (HasChildren(m_pVideoPane) || HasChildren(m_pChatPane)) {
        FitWidth();
    } else {
        if (m_hWnd)
            SetWindowLongW(m_hWnd, GWL_USERDATA, 0);
        Hide();
    }
}

// Given the main window's proposed rectangle, the side comes from whether this window's centre
// lies at or right of that rectangle's centre. The width is kept, the height follows, and
// SWP_NOACTIVATE leaves focus where it was.
void CChatMsgDlg::FollowMainWindow(const RECT& proposed) {
    if (!m_bDocked || !m_hWnd)
        return;
    RECT own{0, 0, 0, 0};
    GetWindowRect(m_hWnd, &own);
    const int32_t width = own.right - own.left;
    m_nSide = own.left + width / 2 >= (proposed.left + proposed.right) / 2 ? 1 : 0;
    SetWindowPos(m_hWnd, nullptr, m_nSide == 1 ? proposed.right : proposed.left - width, proposed.top, width,
                 proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CChatMsgDlg::Render() {
    if (!m_pRenderer || !m_bShown)
        return;
    CEGUI::CSystem* system = CEGUI::CSystem::GetSingletonPtr();
    // The toolkit draws its cursor in this window only while the mouse is over it.
    if (system)
        system->SetMouseInGameWindow(m_hWnd && CEGUI::CSystem::GetMouseWindow() == m_hWnd);
    // Uses the main window's height, not this window's client height.
    const RECT main = MainRect();
    const int32_t height = main.bottom - main.top;
    // Only MainRect has been read so far, so a missing target draws nothing.
    if (!m_hWindowTarget)
        return;
    m_pRenderer->EnableWindowTarget(m_hWindowTarget, true);
    m_pRenderer->SetWindowTarget(m_hWindowTarget);
    // The picture is cropped from its top-left corner to the window's proportions.
    RECT source{0, 0, 512, 512};
    // Keeps the drawn height-to-width proportion: with kWideWidth 400 and height 800, the source
    // becomes 256 by 512. The destination is always kWideWidth wide, so a narrow window shows the
    // left part.
    if (kWideWidth < height)
        source.right = static_cast<int32_t>(kWideWidth * 512LL / height);
    else if (kWideWidth > 0)
        source.bottom = static_cast<int32_t>(static_cast<int64_t>(height) * 512 / kWideWidth);
    const RECT dest{0, 0, kWideWidth, height};
    if (m_hBackground)
        m_pRenderer->DrawTexture(m_hBackground, &source, &dest, 1, 0xFFFFFFFF);
    if (m_pSheet) {
        // The sheet is drawn into this window's target; the game window's sheet comes back after.
        CSheetScope scope(m_pSheet, &m_screenRect);
        if (CEGUI::GUIContext* context = Context())
            context->injectTimePulse(0.f);
        if (system)
            system->RenderGUI();
        ++m_nSheetDraws;
    }
    // Resetting the target to 0 sends later drawing back to the default target.
    m_pRenderer->SetWindowTarget(0);
}

// Coordinates are client-relative, matching m_screenRect's zero origin. Returns whether the
// toolkit took the button; moves and other messages return false.
bool CChatMsgDlg::InjectMouse(UINT msg, LPARAM lParam) {
    CEGUI::GUIContext* context = m_pSheet ? Context() : nullptr;
    if (!context)
        return false;
    CSheetScope scope(m_pSheet, &m_screenRect);
    const float x = static_cast<float>(GET_X_LPARAM(lParam));
    const float y = static_cast<float>(GET_Y_LPARAM(lParam));
    context->injectMousePosition(x, y);
    switch (msg) {
    case WM_LBUTTONDOWN: return context->injectMouseButtonDown(CEGUI::LeftButton);
    case WM_RBUTTONDOWN: return context->injectMouseButtonDown(CEGUI::RightButton);
    case WM_LBUTTONUP: return context->injectMouseButtonUp(CEGUI::LeftButton);
    case WM_RBUTTONUP: return context->injectMouseButtonUp(CEGUI::RightButton);
    default: return false;
    }
}

LRESULT CChatMsgDlg::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CGuiMgr* gui = CGuiMgr::GetInstance();
    CWndMgr* wnd = gui ? gui->GetWndMgr() : nullptr;
    switch (msg) {
    case WM_SIZE:
        // Rebuilds the target at the new client size and relays out the panes before default
        // handling.
        UpdateClientArea(true);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_CLOSE:
        // The content goes back; the native window stays for the next pop-out.
        if (m_byContentKind == 1) {
            if (auto* chat = wnd ? dynamic_cast<KZ::CChatFrame*>(wnd->GetDlg(L"ChatFrame", false)) : nullptr)
                chat->SetPoppedOut(false);
        } else if (auto* video = wnd ? dynamic_cast<KZ::CVideoMgrFrame*>(wnd->GetDlg(L"ChannelFrame", true)) : nullptr) {
            video->LeaveVideo(true);
        }
        // Returning 0 without DefWindowProcW keeps the close from destroying the window.
        return 0;
    case kNcLButtonDown:
    case kNcMouseLeave:
    case WM_MOUSELEAVE:
        // With no mouse window, Render stops drawing the toolkit cursor here.
        CEGUI::CSystem::SetMouseWindow(nullptr);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case kNcLButtonUp:
        CEGUI::CSystem::SetMouseWindow(nullptr);
        // A release on the frame raises the main window again, as Show does.
        if (m_hMainWnd)
            SetWindowPos(m_hMainWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_MOUSEMOVE:
        CEGUI::CSystem::SetMouseWindow(hwnd);
        InjectMouse(msg, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        CEGUI::CSystem::SetMouseWindow(hwnd);
        // The sheet passes unclaimed clicks through, so a press no widget takes hides the friend
        // menu.
        if (!InjectMouse(msg, lParam) && wnd)
            wnd->ShowFrame(L"FriendMenuFrame", false, true);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        CEGUI::CSystem::SetMouseWindow(hwnd);
        InjectMouse(msg, lParam);
        if (m_hMainWnd)
            SetWindowPos(m_hMainWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return 0;
    case WM_SIZING: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return 0;
        const RECT main = MainRect();
        const int32_t height = main.bottom - main.top;
        // Width is clamped between kNarrowWidth and kWideWidth, but only chat content (kind 1) may
        // change it, and the new width is stored; otherwise the dragged edge is held at m_nWidth.
        // Dragging a left edge out to 900 when kWideWidth is smaller puts the left edge kWideWidth
        // before the right one.
        const bool left = wParam == kSizeLeft || wParam == kSizeTopLeft || wParam == kSizeBottomLeft;
        const bool right = wParam == kSizeRight || wParam == kSizeTopRight || wParam == kSizeBottomRight;
        if (left || right) {
            const int32_t width = std::clamp<int32_t>(rect->right - rect->left, kNarrowWidth, kWideWidth);
            const int32_t kept = m_byContentKind == 1 ? width : m_nWidth;
            if (m_byContentKind == 1)
                m_nWidth = width;
            if (left)
                rect->left = rect->right - kept;
            else
                rect->right = rect->left + kept;
        }
        // The height is pinned to the main window's by moving whichever edge is dragged back.
        if (wParam == kSizeTop || wParam == kSizeTopLeft || wParam == kSizeTopRight)
            rect->top = rect->bottom - height;
        else if (wParam == kSizeBottom || wParam == kSizeBottomLeft || wParam == kSizeBottomRight)
            rect->bottom = rect->top + height;
        return TRUE;
    }
    case WM_MOVING: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return 0;
        const RECT main = MainRect();
        const int32_t width = rect->right - rect->left;
        // Snaps when the left edge comes within kSnapDistance of the main window's right edge, or
        // the right edge within it of the main window's left edge, keeping the width and vertical
        // position. Any other drop undocks, so Show and FollowMainWindow stop repositioning the
        // window.
        if (std::abs(main.right - rect->left) <= kSnapDistance) {
            rect->left = main.right;
            rect->right = main.right + width;
            m_bDocked = true;
        } else if (std::abs(main.left - rect->right) <= kSnapDistance) {
            rect->right = main.left;
            rect->left = main.left - width;
            m_bDocked = true;
        } else {
            m_bDocked = false;
        }
        return TRUE;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}
