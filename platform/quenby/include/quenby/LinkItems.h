#pragma once
// Items known only by a chat link's record. The game logic makes an item object of the link's
// template and record, so that a tip can compare a linked piece of equipment with the worn one.
// The item data manager offers it (the object behind IGameCore::GetItemDataMgr).
#include <cstdint>

class IItem;
struct STRU_ITEM_EXT_INFO;

class IItemLinkMgr {
 public:
  // The link's item, valid until the next call; null for a template the game data lacks.
  virtual IItem* GetLinkItem(int32_t templateId, const STRU_ITEM_EXT_INFO& record) = 0;

 protected:
  virtual ~IItemLinkMgr() = default;
};
