/*
 * Small helpers the item-operation windows share. Each bag access goes from the game core to the
 * hero, then to the bag manager, then to the bag, and stops with null at the first missing link.
 * The slot helpers use that path to read, hold or release the item a slot reference names. The
 * rest turn a result message value into its record, a main-bag slot index into its area and page,
 * and a level difference into a colour.
 */
#include "frames/items/ItemOperation.h"

namespace KZ {

namespace {

// Returns null at the first missing link, so callers only need to test the bag.
IBag* BagOf(IGameCore* core, uint8_t bagId) {
    IHero* hero = core ? core->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(bagId) : nullptr;
}

}  // namespace

IItem* SlotItem(IGameCore* core, const STRU_ITEM_SLOT_REF& slot) {
    if (!IsSlotFilled(slot))
        return nullptr;
    IBag* bag = BagOf(core, slot.bagId);
    return bag ? bag->GetItem(slot.position, 0) : nullptr;
}

bool LockBagItem(IGameCore* core, uint8_t bagId, uint8_t position) {
    IBag* bag = BagOf(core, bagId);
    return bag && bag->HoldItem(position);
}

bool ReleaseSlot(IGameCore* core, STRU_ITEM_SLOT_REF& slot) {
    if (!IsSlotFilled(slot))
        return false;
    IBag* bag = BagOf(core, slot.bagId);
    const bool released = bag && bag->ReleaseItem(slot.position);
    // The slot is emptied whether or not the bag reported a release, so a failed release still
    // leaves the slot empty.
    ClearSlotRef(slot);
    return released;
}

const STRU_ITEM_OP_RESULT* ItemOpResultOf(uintptr_t lparam) {
    return reinterpret_cast<const STRU_ITEM_OP_RESULT*>(lparam);
}

uint8_t GetBagAreaOfSlot(uint8_t slot) {
    if (slot < 60)
        return 0;
    if (slot < 70)
        return 1;
    if (slot < 90)
        return 2;
    return 0;
}

uint8_t GetBagPageOfSlot(uint8_t slot) {
    if (slot >= 60 && slot < 70)
        return 4;
    if (slot >= 70 && slot < 90)
        return 3;
    // Pages 0 to 2 hold twenty slots each: slot 45 gives 45 / 20 = 2. Above the fourth page the
    // division goes on, so slot 95 gives 4.
    return static_cast<uint8_t>(slot / 20);
}

const wchar_t* GetGenderWord(uint8_t sex) { return sex == 0 ? L"小伙子" : L"姑娘"; }

uint32_t LevelDiffColour(uint8_t level, uint8_t heroLevel) {
    // Widened to int so that l - 4 and l - 20 can go below zero without wrapping. For example,
    // hero level 3 gives a green floor of -17.
    const int d = level, l = heroLevel;
    // Level 255 is tested first, so it never reaches the comparisons.
    if (d == 255)
        return 0xFFFFFF00u;
    if (d > l + 10)
        return 0xFFFF0000u;
    // Exactly ten above falls between the red and the orange bands; it reads as orange.
    if (d >= l + 4 && d <= l + 10)
        return 0xFFFF8A00u;
    // Four levels either way is yellow: level 22 against hero 20 is yellow, while level 15 against
    // 20 falls to the next band.
    if (d >= l - 4 && d <= l + 4)
        return 0xFFFFFF00u;
    if (d >= l - 20 && d <= l - 5)
        return 0xFF54FF00u;
    // Anything more than twenty levels below stays white, for example level 5 against hero 30.
    return 0xFFFFFFFFu;
}

uint32_t GetLevelDiffColour(uint8_t level) {
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core ? core->GetHero() : nullptr;
    // A missing hero counts as level 0, so any level from 11 up to 254 reads red.
    return LevelDiffColour(level, hero ? static_cast<uint8_t>(hero->GetLevel()) : 0);
}

}  // namespace KZ
