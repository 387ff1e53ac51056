#pragma once
// The estate warehouse's pet list "StorePetFrame" is still a stand-in; it keeps the chosen pet for
// the warehouse's take-in button.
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
