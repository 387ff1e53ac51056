#pragma once
// The pet windows are built elsewhere; until then their stand-ins keep what the warehouse and the bag
// read and write of them: the pet list's chosen pet and the stored pet the pet window shows.
#include <cstdint>

#include "wnd/FrameRegistryTable.h"

class IPet;
class IItem;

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

class CPetInfoFrame;

// Whether the pet window's pet may have its worn piece at a pet slot exchanged now; otherwise the
// pet window shows why (text 7002 or 7020) and false comes back. The pet window decides; until it
// is built a window that exists lets the exchange go on.
bool CheckPetState(CPetInfoFrame* petWindow, IItem* item, int32_t petSlot);

}  // namespace KZ
