#pragma once
// What the bag and the warehouse do alike with an item slot window: find the hero's bag, read what
// the pickup carries, draw an item's icon, count and glow, and pick up a split stack.
#include <cstdint>

class IBag;
class IGameCore;
class IGameDataMgr;
class IItem;
namespace CEGUI {
class Window;
struct STRU_PICKUP_INFO;
}  // namespace CEGUI

namespace KZ {

class CPickupCtrlFrame;

// Equipment classes of item kinds (1 and 33..36).
bool IsEquipClass(int32_t kind);
// The hero's bag by id, null when the game logic has none.
IBag* HeroBag(IGameCore* core, int32_t bagId);
// The record of what the pickup carries, null without a pickup window.
CEGUI::STRU_PICKUP_INFO* CarriedInfo(CPickupCtrlFrame* pickup);
// An empty slot: no text, no image, no glow.
void ClearSlotLook(CEGUI::Window* window);
// The item's icon and its count ("%d" above one).
void DrawItemIcon(CEGUI::Window* window, IItem* item);
// The glow of an item whose quality key is set, from the game data's looks for its key.
void ApplySlotGlow(CEGUI::Window* window, IItem* item, IGameDataMgr* gameData);
// The number input's answer n for a stack at (bag, slot): the whole stack (pickup kind 1, the slot
// cleared) when n is its count, else part of it (kind 4). A count of 0 or beyond the stack is
// refused, never wrapped. Returns the kind picked up, 0 when nothing was.
uint32_t PickupSplitCount(CPickupCtrlFrame* pickup, IItem* item, int32_t bagId, int32_t slot, uint32_t n,
                          CEGUI::Window* source);

}  // namespace KZ
