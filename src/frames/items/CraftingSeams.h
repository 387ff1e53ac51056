#pragma once
// The crafting windows docked to the bag are built elsewhere; until then their stand-ins keep what the
// bag reads and writes of them: the reformation window's page and the item placed for decomposition.
// The making windows are built (frames/making/MakingFrames.h).
#include <cstdint>

#include "frames/making/MakingFrames.h"
#include "wnd/FrameRegistryTable.h"

class IItem;

namespace KZ {

class CReformationFrame : public CPlaceholderFrame {
public:
    // 0, 1, 2 or 5.
    uint8_t GetPage() const { return m_byPage; }
    void SetPage(uint8_t page) { m_byPage = page; }

private:
    uint8_t m_byPage = 0;
};

class CDecomFrame : public CPlaceholderFrame {
public:
    void PutItem(IItem* item, int32_t bagSlot) {
        m_pItem = item;
        m_nSlot = bagSlot;
    }
    int32_t GetItemSlot() const { return m_nSlot; }

private:
    IItem* m_pItem = nullptr;
    int32_t m_nSlot = -1;
};

}  // namespace KZ

// The template preview has its own header.
#include "frames/items/TemplateUsingHintFrame.h"

namespace KZ {

}  // namespace KZ
