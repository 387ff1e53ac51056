#pragma once
// Web addresses of chat lines and notices go to the system's browser only in a checked form.
#include <string>

// "http://host/path" or "https://host/path" with a host of letters, digits, '-' and '.', and a
// path of printable ASCII without spaces, quotes, angle brackets or backslashes; a bare "www."
// address gains "http://". Anything else gives an empty text.
std::wstring NormaliseWebLink(const std::wstring& text);
// Opens the checked address through the shell; false (nothing opened) when it is refused.
bool OpenWebLink(const std::wstring& text);
