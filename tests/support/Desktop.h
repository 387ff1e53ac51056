#pragma once
// The desktop size the screen metrics report, for the length of a test; the default afterwards.
#include "win32/Win32.h"

struct CDesktop {
    CDesktop(int width, int height) {
        win32::SetSystemMetric(SM_CXSCREEN, width);
        win32::SetSystemMetric(SM_CYSCREEN, height);
    }
    ~CDesktop() {
        win32::SetSystemMetric(SM_CXSCREEN, 1920);
        win32::SetSystemMetric(SM_CYSCREEN, 1080);
    }
};
