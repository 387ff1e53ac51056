#pragma once
// What the NPC shop ("ShopFrame") and the honour shop ("HonorShopFrame") share: a page of the hero's
// main bag in twenty slots, the stock look of a goods slot and the clearing of their selections.
#include <cstdint>
#include <functional>

namespace CEGUI {
class Window;
}
class IBag;
class IItem;
class IGameDataMgr;

namespace KZ {

// The id of a bag slot that holds no position (the second half of the last page).
constexpr uint32_t kNoBagSlot = 0xFFFFFFFFu;

// How many decimal digits the number has: the length a count box allows.
uint32_t DigitCount(uint32_t value);

// Fills twenty slots with page 0 to 3 of the bag; the last page holds positions 60 to 69 in its
// first ten slots. Each slot gets its position as id, the item's icon, its count when more than one
// and its quality look at the level the window reads; an item `barred` says the hero cannot use
// shows red. Empty slots show nothing.
void FillBagSlots(CEGUI::Window* const* slots, IBag* bag, uint8_t page, IGameDataMgr* gameData,
                  uint8_t (IItem::*level)() const, const std::function<bool(IItem* item, int32_t position)>& barred);

// Goods that ran out show green with "缺货"; others white.
void ShowGoodsStock(CEGUI::Window* slot, bool outOfStock);

// The count box empties and takes no typing until goods are chosen again.
void ClearCountBox(CEGUI::Window* box);

// The frame of the chosen goods slot goes off and the choice is forgotten.
void ClearGoodsHighlight(CEGUI::Window* const* slots, uint8_t& selected);

// The frame moves from the highlighted bag slot to this one.
void MoveBagHighlight(CEGUI::Window*& highlight, CEGUI::Window* slot);

// The bag's own selection and the highlighted slot are let go.
void ClearBagHighlight(IBag* bag, CEGUI::Window*& highlight);

}  // namespace KZ
