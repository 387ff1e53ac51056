#pragma once
// "FurlistFrame", the estate's furniture list, is built with the estate windows; until then its
// stand-in keeps what the direction pad and the template preview hand it: the target, the cell
// position and the element list.
#include <cstdint>
#include <vector>

#include "quenby/HomeLogic.h"
#include "wnd/FrameRegistryTable.h"

namespace KZ {

class CFurListFrame : public CPlaceholderFrame {
public:
    // Stores the target and the position and loads that estate cell's furniture.
    void SetTarget(int32_t targetA, int32_t targetB, int16_t position) {
        m_nTargetA = targetA;
        m_nTargetB = targetB;
        m_nPosition = position;
        LoadCellFurniture((static_cast<uint32_t>(targetA) & 0xFFFF0000u) | static_cast<uint16_t>(position));
    }
    void LoadCellFurniture(uint32_t cellKey) { m_dwCellKey = cellKey; }
    void SetElementList(const std::vector<STRU_HOME_ELEMENT_ENTRY>& entries) { m_elements = entries; }

    int32_t GetTargetA() const { return m_nTargetA; }
    int32_t GetTargetB() const { return m_nTargetB; }
    int16_t GetPosition() const { return m_nPosition; }
    uint32_t GetCellKey() const { return m_dwCellKey; }
    const std::vector<STRU_HOME_ELEMENT_ENTRY>& GetElementList() const { return m_elements; }

private:
    int32_t m_nTargetA = -1, m_nTargetB = -1;
    int16_t m_nPosition = -1;
    uint32_t m_dwCellKey = 0;
    std::vector<STRU_HOME_ELEMENT_ENTRY> m_elements;
};

}  // namespace KZ
