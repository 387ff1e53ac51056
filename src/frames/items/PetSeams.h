#pragma once
// The pet windows are built elsewhere; until then their stand-ins keep what the warehouse and the bag
// read and write of them: the pet list's chosen pet and the stored pet the pet window shows.
#include <cstdint>

#include "wnd/FrameRegistryTable.h"

class IPet;

namespace KZ {

// "StorePetFrame": the hero's pets beside the warehouse's pet page.
class CStorePetFrame : public CPlaceholderFrame {
public:
    // The hero's pet index of the list's chosen item, -1 when none is chosen.
    int32_t GetSelectedPetIndex() const { return m_nSelected; }
    void SelectPetIndex(int32_t index) { m_nSelected = index; }

private:
    int32_t m_nSelected = -1;
};

}  // namespace KZ
