#pragma once
// The hero's bag items, one store for every window: kind, type, count, grade, equipment position,
// the attribute map with the template that follows it and the instance record in the library's own
// types (pointers to records the callers own), and the records the tooltip describes (data and ext,
// present when hasRecords is set). State lives in quenby::BagItems() and is reset with the simulation.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <utility>

#include "quenby/GameCore.h"
#include "quenby/HomeLogic.h"
#include "quenby/SimItems.h"
#include "quenby/WorldLogic.h"

namespace quenby {

// One bag item of the simulation. Records behind pointers belong to whoever filled them in.
struct SimBagItem {
  STRU_ITEM_ICON icon;
  int32_t kind = 0;
  uint32_t typeId = 0;
  uint16_t count = 1;
  uint8_t grade = 0;
  int32_t level = 0;
  bool equipment = false;
  int32_t equipPos = 0;
  bool canEquip = true;   // IHero::CanEquip
  bool usable = true;     // IHero::CanUseItem
  bool blocked = false;   // IBag::IsItemBlocked
  const STRU_ITEM_ATTRIB_DATA* attribData = nullptr;
  const STRU_ITEM_TEMPLATE_INFO* itemData = nullptr;
  const STRU_ITEM_EXT_INFO* extInfo = nullptr;
  STRU_ITEM_ICON_INFO iconInfo = {};  // the tooltip's picture of the item
  // What the bag window draws, stacks and uses by (quenby/WorldLogic.h, IItem).
  uint16_t maxStack = 1;
  bool bound = false;
  uint8_t qualityKey = 0;
  uint8_t bindRule = 0;
  uint8_t enhanceLevel = 0;
  uint8_t equipmentKind = 0;
  bool unusableNow = false;
  uint16_t estateTemplateId = 0;
  int32_t charges = 0, chargeLimit = 1;
  uint8_t useKind = 0;
  uint32_t useOrder = 0;
  bool usableOnPet = false;   // IItem::IsUsableOn(1)
  bool usableOnPlayer = false;  // IItem::IsUsableOn(0)
  bool usableOnMount = false;   // IItem::IsUsableOn(3)
  bool petAllowed = true;       // IHero::CanUseItemOnPet
  int32_t useClass = 0;         // IItem::GetUseClass
  int32_t remainCount = 0;    // IItem::GetRemainCount
  std::wstring stackText = {};
  // Merchant run values (IItem::GetCarryExt when set), value in unbound gold, exchange permission,
  // and the shop windows' mark (IBag::IsMarked).
  bool hasCarryExt = false;
  STRU_CARRY_ITEM_EXT carryExt = {};
  uint32_t value = 0;
  bool exchangeable = true;
  bool marked = false;
  // The tooltip's records (IItem::GetExtData, GetExtInfo), answered only when hasRecords is set.
  bool hasRecords = false;
  STRU_GAME_ITEM_DATA data = {};
  STRU_GAME_ITEM_EXT ext = {};
  bool hasSoldPrice = false;
  int32_t soldPrice = 0;
  int32_t equipKind = 0;
  // Equipment improvement (IItem::GetStarLevel and the rest), the attribute map it is read from
  // when attribData is not set, and a plain name for items without the tooltip's records.
  uint8_t starLevel = 0;
  int8_t starLimit = 0;
  uint8_t attribKind1 = 0, attribKind2 = 0;
  bool starFlag = false;
  uint16_t pictureNumber = 0;
  STRU_ITEM_ATTRIB_DATA attribs = {};
  std::wstring name = {};
  // Gem inlay (IItem::GetGemLevel, CanInlay, GetDescText).
  int32_t gemLevel = 0;
  bool canInlay = false;
  std::wstring descText = {};
};

// A bag item described by the tooltip's records: type id, equipment position and icon record from
// the records, one piece.
SimBagItem RecordItem(const SimItemRecord& record);

struct SimBagItems {
  // (bag id, position) -> item. A bag with items here exists even without icons in World().bags.
  std::map<std::pair<int32_t, int32_t>, SimBagItem> items;
  // Bag sizes (IBag::GetCount); a bag without an entry counts up to its last item.
  std::map<int32_t, int32_t> bagSizes;
  // Positions held for a window (IBag::HoldItem), by bag.
  std::set<std::pair<int32_t, int32_t>> held;
  // Slot looks by quality key (IGameDataMgr::GetSlotEffect).
  std::map<uint32_t, std::vector<std::pair<std::wstring, std::wstring>>> slotEffects;
  bool plantMgrPresent = true;
  // Positions waiting for the server (IBag::SetPending), by bag; tidying by bag.
  std::set<std::pair<int32_t, int32_t>> pending;
  std::set<int32_t> tidyRunning, tidyPending;
  // Hero: actions refused by IHero::IsActionAllowed, and indoors.
  std::set<uint32_t> refusedActions;
  bool indoors = false;
  // What IBagMgr::FindPlace and IBagMgr::FindFreePos answer (-1: the bag's own search decides).
  int32_t managerPlace = -1;
  // Using items: the hero's kind-52 flag and outdoor bar (IHero), the estate templates of element
  // items (IHomeEleMgr) and the estate scene's resources by sort (INpcMgr).
  uint8_t specialUseFlag = 0;
  bool outdoorPlacementBarred = false;
  std::map<uint16_t, STRU_HOME_TEMPLATE_RECORD> templateRecords;
  std::set<uint16_t> ownEstateTemplates, guildEstateTemplates;
  bool sortBarred = false;
  std::map<int32_t, std::vector<uint32_t>> resourcesBySort;
  std::map<uint32_t, STRU_RESOURCE_RECORD> resources;
  // Recipes: materials by recipe id (type id -> count).
  std::map<uint32_t, std::map<uint32_t, uint16_t>> recipes;
  // The decomposition table (IGameDataMgr::FindDecomposeData), searched in order.
  std::vector<STRU_DECOMPOSE_DATA> decomposeTable;
};

SimBagItems& BagItems();
void ResetBagItems();
// A plain item for the demo scenarios: the shared icon, kind, type, count and stack size; kind 1 is
// equipment.
SimBagItem MakeBagItem(int32_t kind, uint32_t typeId, uint16_t count, uint16_t maxStack);
// The item object of a record (stable while the record exists), or null.
IItem* ItemAt(int32_t bagId, int32_t index);
int32_t BagCount(int32_t bagId);

}  // namespace quenby
