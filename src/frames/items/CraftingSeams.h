#pragma once
// The crafting windows docked to the bag are built elsewhere; until then their stand-ins keep what the
// bag reads and writes of them: the item placed for decomposition. The making windows
// (frames/making/MakingFrames.h) and the reformation window (frames/items/ReformationFrame.h) are built.
#include <cstdint>

#include "frames/items/ReformationFrame.h"
#include "frames/items/DecomFrame.h"
#include "frames/making/MakingFrames.h"
#include "wnd/FrameRegistryTable.h"

class IItem;

namespace KZ {


// The template preview: the bag names the item (bag slot and the two map values of its record) and
// the mode (0 packing card, 1 container, 3 design plan) with the mouse point before showing it.
class CTemplateUsingHintFrame : public CPlaceholderFrame {
public:
    void SetItem(int32_t bagSlot, uint32_t mapValue1, uint32_t mapValue2) {
        m_nSlot = bagSlot;
        m_dwMap1 = mapValue1;
        m_dwMap2 = mapValue2;
    }
    void SetMode(int32_t mode, float x, float y) {
        m_nMode = mode;
        m_fX = x;
        m_fY = y;
    }
    int32_t GetItemSlot() const { return m_nSlot; }
    int32_t GetMode() const { return m_nMode; }
    uint32_t GetMapValue1() const { return m_dwMap1; }
    uint32_t GetMapValue2() const { return m_dwMap2; }

private:
    int32_t m_nSlot = -1;
    int32_t m_nMode = -1;
    uint32_t m_dwMap1 = 0, m_dwMap2 = 0;
    float m_fX = 0.f, m_fY = 0.f;
};

}  // namespace KZ
