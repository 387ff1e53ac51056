#include "frames/items/PetSeams.h"

#include "frames/bars/BarHelpers.h"
#include "frames/common/SmallFrames.h"

namespace KZ {

// Passes only with both a pet window and an item; otherwise it shows text 7002 and returns false.
bool CheckPetState(CPetInfoFrame* petWindow, IItem* item, int32_t) {
    if (petWindow && item)
        return true;
    ShowText(7002);
    return false;
}

}  // namespace KZ
