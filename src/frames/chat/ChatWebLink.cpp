/*
 * Web addresses are checked character by character into a scheme, a host, an optional port and a
 * path before anything reaches the shell. OpenWebLink opens only a non-empty result of
 * NormaliseWebLink.
 */
#include "frames/chat/ChatWebLink.h"

#include <cwctype>

#include "win32/Win32.h"

namespace {

// The text is lower-cased and compared with the prefix, so the prefix itself must be lower case;
// text shorter than the prefix fails.
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i]))) != prefix[i])
            return false;
    return true;
}

// Only ASCII letters and digits count, so a host with any other letter ends the host early.
bool IsHostChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
           c == L'.';
}

bool IsPathChar(wchar_t c) {
    // Control characters, space, DEL and everything above ASCII are refused.
    if (c <= 0x20 || c >= 0x7F)
        return false;
    return c != L'"' && c != L'\'' && c != L'<' && c != L'>' && c != L'\\' && c != L'`';
}

}  // namespace

std::wstring NormaliseWebLink(const std::wstring& raw) {
    constexpr size_t kMaxLength = 2048;
    // Empty input and input over 2048 characters are refused before any parsing.
    if (raw.empty() || raw.size() > kMaxLength)
        return {};
    std::wstring text = raw;
    size_t hostStart = 0;
    if (StartsWithNoCase(text, L"http://")) {
        hostStart = 7;
    } else if (StartsWithNoCase(text, L"https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(text, L"www.")) {
        text = L"http://" + text;
        hostStart = 7;
    } else {
        return {};
    }
    size_t i = hostStart;
    while (i < text.size() && IsHostChar(text[i]))
        ++i;
    const std::wstring host = text.substr(hostStart, i - hostStart);
    if (host.empty() || host.front() == L'.' || host.front() == L'-' || host.find(L"..") != std::wstring::npos)
        return {};
    if (i < text.size() && text[i] == L':') {  // a port of digits
        size_t digits = ++i;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9')
            ++i;
        // The port needs 1 to 5 digits, so "host:" and "host:123456" are both refused.
        if (i == digits || i - digits > 5)
            return {};
    }
    if (i < text.size() && text[i] != L'/' && text[i] != L'?' && text[i] != L'#')
        return {};
    for (; i < text.size(); ++i)
        if (!IsPathChar(text[i]))
            return {};
    // The result is the checked text, with the scheme's original letter case kept.
    return text;
}

bool OpenWebLink(const std::wstring& text) {
    const std::wstring address = NormaliseWebLink(text);
    if (address.empty())
        return false;
    ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}
