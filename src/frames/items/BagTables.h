#pragma once
// The bag's fixed tables: where equipment is worn, which bag slots a page shows, which item kinds a
// crafting window beside the bag accepts, and the page a move lands on.
#include <cstdint>

namespace KZ {

// Equipment positions 1..15 of bag 0 (0 holds nothing).
constexpr int32_t kEquipPositions = 16;

// Index 0..14 of an equipment kind (position - 1), -1 for a kind nothing wears. Read from the same
// table as IsSlotKindAccepted, so right-click equipping and drops agree.
int32_t GetEquipKindIndex(int32_t kind);
// Whether an equipment position takes an equipment kind; false for positions 16 and above.
bool IsSlotKindAccepted(int32_t position, int32_t kind);

// First bag slot of a page: 0, 20, 40, and 70 for page 3 (60..69 are the battle row).
int32_t BagPageStart(int32_t page);
// The page a bag slot lies on: s / 20 below 60, 4 (the battle row) for 60..69, 3 for 70..89.
int32_t BagPageOfSlot(int32_t slot);
// Whether an item kind stays enabled in a bag mode (0..5: the crafting window beside the bag).
bool IsKindEnabledInMode(int32_t mode, int32_t kind);

}  // namespace KZ
