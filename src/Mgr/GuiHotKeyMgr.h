#pragma once
// The hot-key manager as the manager and the window manager call it.
#include <cstdint>

class CWndMgr;

class CGuiHotKeyMgr {
public:
    bool Init(CWndMgr* wndMgr) {
        m_pWndMgr = wndMgr;
        return wndMgr != nullptr;
    }
    void OnHotKey(uint32_t actionId) { m_dwLastAction = actionId; }
    uint32_t GetLastAction() const { return m_dwLastAction; }

private:
    CWndMgr* m_pWndMgr = nullptr;
    uint32_t m_dwLastAction = 0;
};
