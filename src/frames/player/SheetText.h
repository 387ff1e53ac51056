#pragma once
// Text helpers both editions' character sheets fill their labels with.
#include <cstdarg>
#include <cwchar>
#include <string>

#include <CEGUI/CEGUI.h>

#include "wnd/GuiText.h"

namespace KZ {
namespace sheet_text {

// Fills one of the sheet's own fixed formats (never a text from data); 40 characters at most.
inline std::wstring Printf(const wchar_t* format, ...) {
    wchar_t buffer[64] = {};
    va_list args;
    va_start(args, format);
    std::vswprintf(buffer, 40, format, args);
    va_end(args);
    return buffer;
}

inline void SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

// A record's UTF-16 units up to the first zero or the field's end.
inline std::wstring Units(const char16_t* units, size_t count) {
    std::wstring text;
    for (size_t i = 0; i < count && units[i]; ++i)
        text.push_back(static_cast<wchar_t>(units[i]));
    return text;
}

}  // namespace sheet_text
}  // namespace KZ
