#pragma once
// Mouse input at a screen point, for list entries the testbed's centre click cannot reach.
#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "win32/Win32.h"

inline LPARAM DialogPoint(int x, int y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
}

// Left clicks (one or two in a row) at a screen point, through the window procedure.
inline void ClickAt(CTestbed& tb, int x, int y, int times = 1) {
    HWND wnd = tb.Mgr().GetGameWindow();
    tb.Mgr().WndProc(wnd, WM_MOUSEMOVE, 0, DialogPoint(x, y));
    for (int i = 0; i < times; ++i) {
        tb.Mgr().WndProc(wnd, WM_LBUTTONDOWN, 0, DialogPoint(x, y));
        tb.Mgr().WndProc(wnd, WM_LBUTTONUP, 0, DialogPoint(x, y));
    }
}

// The screen rectangle of a root window.
inline CEGUI::Rectf ScreenRect(CEGUI::Window* window) { return window->getUnclippedOuterRect().get(); }
