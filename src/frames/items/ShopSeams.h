#pragma once
// The player shop is built with the trade windows; until then its stand-in keeps the tab the firework
// windows ask it to open on.
#include <cstdint>

#include "wnd/FrameRegistryTable.h"

namespace KZ {

// "PersonalShopFrame".
class CPersonalShopFrame : public CPlaceholderFrame {
public:
    void SelectTab(uint8_t tab, uint8_t subTab) {
        m_byTab = tab;
        m_bySubTab = subTab;
    }
    // The main panel on tab 0 with the page state cleared.
    void ResetView() { SelectTab(0, 0); }
    uint8_t GetTab() const { return m_byTab; }
    uint8_t GetSubTab() const { return m_bySubTab; }

private:
    uint8_t m_byTab = 0;
    uint8_t m_bySubTab = 0;
};

}  // namespace KZ
