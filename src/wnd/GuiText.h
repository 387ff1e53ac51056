#pragma once
// Text and window helpers shared by the window code: wide text <-> toolkit strings, lookups by
// full path and layout loading through the toolkit layer.
#include <string>

#include <CEGUI/String.h>

namespace CEGUI {
class Window;
}

CEGUI::String ToGuiString(const std::wstring& text);
CEGUI::String ToGuiString(const wchar_t* text);
std::wstring FromGuiString(const CEGUI::String& text);

// The window registered under the full path ("MessageFrame/OKButton"); null when unknown.
CEGUI::Window* LookupGuiWindow(const CEGUI::String& path);
// Loads a layout of the "layouts" group and returns its root; toolkit exceptions pass through.
CEGUI::Window* LoadGuiLayout(const CEGUI::String& layoutFile);
// The per-window right-click-close setting (user string "RightClickClose", "1" = on).
bool ReadRightClickClose(const CEGUI::Window* window);
