#pragma once
// Reading a window of the testbed by path: its text ("<missing>" without the window), whether it is
// enabled and whether it is visible (false without it).
#include <CEGUI/CEGUI.h>

#include <string>

#include "Testbed.h"
#include "wnd/GuiText.h"

inline std::wstring WindowText(CTestbed& tb, const std::string& path) {
    CEGUI::Window* w = tb.Window(path);
    return w ? FromGuiString(w->getText()) : L"<missing>";
}

inline bool WindowEnabled(CTestbed& tb, const std::string& path) {
    CEGUI::Window* w = tb.Window(path);
    return w && !w->isDisabled();
}

inline bool WindowVisible(CTestbed& tb, const std::string& path) {
    CEGUI::Window* w = tb.Window(path);
    return w && w->isVisible();
}
