/*
 * Holds the bag's fixed lookups as plain functions over constant data: a per-position table of
 * accepted equipment kinds, which both the kind-to-index lookup and the slot check read, the first
 * slot of each bag page, a slot's page, and a per-mode list of item kinds.
 */
#include "frames/items/BagTables.h"

#include "frames/items/ItemOperation.h"

namespace KZ {
namespace {

// Up to two kinds per position; -1 ends a row.
constexpr int32_t kPositionKinds[kEquipPositions][2] = {
    {-1, -1}, {58, -1}, {57, -1}, {55, -1}, {54, -1}, {60, -1}, {59, -1}, {60, -1},
    {53, -1}, {56, -1}, {63, -1}, {62, -1}, {185, -1}, {61, -1}, {61, -1}, {61, -1},
};

}  // namespace

// Returns the first position from 1 up that accepts the kind, minus one; kind 61 sits at positions
// 13, 14 and 15, so the result is 12, and kind 60 (positions 5 and 7) gives 4.
int32_t GetEquipKindIndex(int32_t kind) {
    for (int32_t position = 1; position < kEquipPositions; ++position)
        if (IsSlotKindAccepted(position, kind))
            return position - 1;
    return -1;
}

bool IsSlotKindAccepted(int32_t position, int32_t kind) {
    // Bad positions and negative kinds are refused before the table is indexed.
    if (position < 0 || position >= kEquipPositions || kind < 0)
        return false;
    for (int32_t accepted : kPositionKinds[position]) {
        // A -1 ends the row, so no entry after it is read.
        if (accepted < 0)
            return false;
        if (accepted == kind)
            return true;
    }
    return false;
}

// Page 0 gives 0, 1 gives 20, 2 gives 40, and every page above 2 gives 70.
int32_t BagPageStart(int32_t page) { return page > 2 ? 70 : 20 * page; }

int32_t BagPageOfSlot(int32_t slot) {
    // Slots 0..255 go to GetBagPageOfSlot; any other value falls back to slot / 20.
    if (slot >= 0 && slot <= 255)
        return GetBagPageOfSlot(static_cast<uint8_t>(slot));
    return slot / 20;
}

bool IsKindEnabledInMode(int32_t mode, int32_t kind) {
    switch (mode) {
    case 0: return kind == 1 || kind == 20 || kind == 23 || kind == 24;
    case 1: return kind == 1 || kind == 22;
    case 2: return kind == 1 || kind == 17;
    case 3: return kind == 20 || kind == 21;
    case 4: return kind == 1;
    case 5: return kind == 1 || kind == 20 || kind == 21;
    // Modes outside 0..5 disable every kind.
    default: return false;
    }
}

}  // namespace KZ
