/*
 * Converts wide text to and from toolkit strings one code unit at a time, and passes path lookups
 * and layout loads through to the toolkit layer's window manager.
 */
#include "wnd/GuiText.h"

#include <CEGUI/Window.h>

#include "wendrel/WindowMgr.h"

// Each wchar_t is widened to one utf32 value with no decoding, so the result has exactly
// text.size() code points.
CEGUI::String ToGuiString(const std::wstring& text) {
    CEGUI::String out;
    out.reserve(text.size());
    for (wchar_t ch : text)
        out += static_cast<CEGUI::utf32>(ch);
    return out;
}

// A null pointer gives an empty string.
CEGUI::String ToGuiString(const wchar_t* text) { return text ? ToGuiString(std::wstring(text)) : CEGUI::String(); }

std::wstring FromGuiString(const CEGUI::String& text) {
    std::wstring out;
    out.reserve(text.length());
    for (CEGUI::String::size_type i = 0; i < text.length(); ++i)
        out += static_cast<wchar_t>(text[i]);
    return out;
}

CEGUI::Window* LookupGuiWindow(const CEGUI::String& path) { return CEGUI::CWindowMgr::GetWindow(path); }

CEGUI::Window* LoadGuiLayout(const CEGUI::String& layoutFile) {
    return CEGUI::CWindowMgr::LoadWindowLayout(layoutFile, "", "");
}

bool ReadRightClickClose(const CEGUI::Window* window) {
    if (!window || !window->isUserStringDefined("RightClickClose"))
        return false;
    return window->getUserString("RightClickClose") == "1";
}
