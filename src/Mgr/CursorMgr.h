#pragma once
// The cursor manager as the frames and behaviours read it; cursor files come with the cursor table.
#include <cstdint>

#include "win32/Win32.h"

class CCursorMgr {
public:
    explicit CCursorMgr(HWND window) : m_hWnd(window) {}
    int32_t GetCursorType() const { return m_nType; }
    void SetCursorType(int32_t type) {
        if (type == m_nType || type == -1)
            return;
        m_nType = type;
    }
    // Whether the system cursor is shown (the toolkit draws its own while it has an image).
    bool IsSystemCursorShown() const { return m_bSystemCursorShown; }
    void SetSystemCursorShown(bool shown) { m_bSystemCursorShown = shown; }

private:
    HWND m_hWnd;
    int32_t m_nType = 0;
    bool m_bSystemCursorShown = true;
};
