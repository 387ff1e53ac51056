#pragma once
// The mouse cursor of the game window, chosen by numbered cursor types whose files
// "data/cfg/syscursor.xml" lists (".ani" animated cursors).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Mgr/AniCursor.h"
#include "win32/Win32.h"

class CXmlDoc;

class CCursorMgr {
public:
    explicit CCursorMgr(HWND window);
    ~CCursorMgr();
    CCursorMgr(const CCursorMgr&) = delete;
    CCursorMgr& operator=(const CCursorMgr&) = delete;

    void SetCursorType(int32_t type);
    void LoadCursor(int32_t type);
    void OnLeaveCursorType(int32_t oldType, int32_t newType);
    void ShowSystemCursor();
    void HideSystemCursor();

    int32_t GetCursorType() const { return m_nType; }
    HCURSOR GetCursorHandle() const { return m_hCursor; }
    // The frames and timing of the cursor shown now (empty before the first load).
    const STRU_ANI_CURSOR& GetAniCursor() const { return m_ani; }
    // The file of a type ("" when the table has none).
    std::wstring GetCursorFile(int32_t type) const;
    size_t CursorCount() const { return m_files.size(); }
    // Whether the system cursor is shown (the toolkit draws its own while it has an image).
    bool IsSystemCursorShown() const { return m_byVisible != 0; }
    void SetSystemCursorShown(bool shown) { m_byVisible = shown ? 1 : 0; }

private:
    void LoadTable();
    void Walk(int depth);

    std::map<int32_t, std::wstring> m_files;
    std::unique_ptr<CXmlDoc> m_pXml;
    HWND m_hWnd;
    HCURSOR m_hCursor = nullptr;
    int32_t m_nType = 0;
    uint8_t m_byVisible = 1;
    STRU_ANI_CURSOR m_ani;
};
