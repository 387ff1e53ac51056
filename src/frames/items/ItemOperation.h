#pragma once
// What the item-operation windows (reformation, decomposition, gem inlay) and their neighbours share:
// the slot reference they keep and send, reading the operation's answer, locking a slot's item in the
// bag it came from, and the small rules of bag areas, pages, the hero's word and level colours.
#include <cstdint>
#include <vector>

#include "quenby/GameCore.h"

namespace KZ {

// Operation codes of IHero::RequestItemOperation and of the answer's record.
enum : uint8_t {
    kItemOpInlay = 1,
    kItemOpRecast = 2,
    kItemOpStarTransfer = 3,
    kItemOpStarSmash = 4,
    kItemOpDecompose = 5,
    kItemOpSynthesis = 6,
};
// The answer's success code and its "no text" id.
constexpr int32_t kItemOpSuccess = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kItemOpNoText = 0x80000000u;

inline bool IsSlotFilled(const STRU_ITEM_SLOT_REF& slot) { return slot.position != 255; }
inline void ClearSlotRef(STRU_ITEM_SLOT_REF& slot) { slot = STRU_ITEM_SLOT_REF(); }

// The item a slot refers to, read afresh from its own bag; null when the slot is empty or the bag
// or position holds nothing.
IItem* SlotItem(IGameCore* core, const STRU_ITEM_SLOT_REF& slot);
// Holds the item at (bag, position) for a window; false when there is no such item.
bool LockBagItem(IGameCore* core, uint8_t bagId, uint8_t position);
// Releases a filled slot's item in the bag it came from and empties the slot. Returns what the bag's
// release reported (false as well for an empty slot).
bool ReleaseSlot(IGameCore* core, STRU_ITEM_SLOT_REF& slot);

// MSG_200785: the result record its second value points at (null for a null value), and whether its
// first value names a text to show.
const STRU_ITEM_OP_RESULT* ItemOpResultOf(uintptr_t lparam);
inline bool HasItemOpText(uintptr_t wparam) { return static_cast<uint32_t>(wparam) != kItemOpNoText; }

// Main-bag slot index -> area: 0 for the three pages (0..59), 1 for the side strip (60..69), 2 for
// the fourth page (70..89), 0 again from 90 up.
uint8_t GetBagAreaOfSlot(uint8_t slot);
// Main-bag slot index -> the page the bag shows it on: 4 for the strip, 3 for 70..89, else slot / 20.
uint8_t GetBagPageOfSlot(uint8_t slot);
// How texts address the hero: "小伙子" for sex 0, "姑娘" otherwise.
const wchar_t* GetGenderWord(uint8_t sex);
// The ARGB colour of a text whose level is compared with the hero's level (read afresh from the game
// logic on every call; a missing hero counts as level 0). Level 255 means "no level" (yellow).
uint32_t GetLevelDiffColour(uint8_t level);
// The same rule against a given hero level.
uint32_t LevelDiffColour(uint8_t level, uint8_t heroLevel);

}  // namespace KZ
