#pragma once
// The desktop's top-level windows: enumeration, class names and the per-window user value, as the
// system offers them. Stand-in windows have no class until the host or a test gives them one.
#include "win32/Win32.h"

constexpr int GWL_USERDATA = -21;

typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);

// Calls proc for every live top-level window until it answers FALSE; TRUE when all were visited.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM extra);
// Copies the window's class name (cut to count - 1 characters); its length, 0 for no window.
int GetClassNameW(HWND hwnd, wchar_t* name, int count);

namespace win32 {

void SetStandInClassName(HWND hwnd, const wchar_t* name);

}  // namespace win32
