#pragma once
// The warehouse's pet list is built elsewhere; until then its stand-in keeps the chosen pet.
#include <cstdint>

#include "wnd/FrameRegistryTable.h"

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
