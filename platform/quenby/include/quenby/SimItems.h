#pragma once
// The simulation's item records and item game data behind quenby/Items.h. Reset with the rest of
// the simulation.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "quenby/Items.h"
#include "quenby/Skills.h"

namespace quenby {

struct SimItemRecord {
  STRU_GAME_ITEM_DATA data;
  STRU_GAME_ITEM_EXT ext;
  STRU_ITEM_ICON_INFO iconInfo;
  bool hasSoldPrice = false;
  int32_t soldPrice = 0;
  int32_t equipPos = -1;
  int32_t equipKind = 0;
};

struct SimItemTemplate {
  std::wstring name;
  uint8_t grade = 0;
  uint8_t kind = 0;       // IItemData::GetKind
  std::wstring iconFile;  // empty: no icon
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::map<uint8_t, int32_t> attribs;
  uint8_t gemAttribType = 0;
  std::optional<STRU_GAME_ITEM_DATA> tipData;  // what a link to the template describes
  STRU_ITEM_ICON_INFO iconInfo;
  std::wstring description;  // empty: none
  uint32_t modelId = 0;
  uint16_t stackSize = 1;
  bool outOfStock = false;
  // Where a piece of equipment is worn (-1: not equipment) and its kind (1: pet equipment), as the
  // item a link makes of the template answers them.
  int32_t equipPos = -1;
  int32_t equipKind = 0;
};

struct SimItems {
  // The pets' worn items (pet id, position); the bags' items are quenby::BagItems() (SimBagItems.h).
  std::map<std::pair<int32_t, int32_t>, SimItemRecord> petEquip;
  std::map<int32_t, bool> pets;  // pet ids the hero has
  int32_t fightPetId = -1;
  STRU_UNIT_BASE_INFO base;
  // Game data.
  std::map<int32_t, std::wstring> typeNames;
  std::map<int32_t, SimItemTemplate> templates;
  std::map<int32_t, uint16_t> classCodes;
  // (position, level, main type, star) -> bonus
  std::map<std::tuple<uint32_t, uint32_t, uint8_t, int32_t>, STRU_STAR_BONUS> starBonuses;
  int32_t repairPrice = 0;
  std::map<int32_t, STRU_ITEM_MAKE_INFO> makeInfo;
  std::map<std::pair<int32_t, uint8_t>, STRU_ITEM_PRODUCT> products;
  bool formulationMgrPresent = true;
  int64_t serverTimeOffset = 0;
  // Skill tips: the hero's current values, cast-state names and the pets' records.
  STRU_HERO_INFO heroInfo;
  bool castTablePresent = true;
  std::map<uint8_t, std::wstring> castStates;
  std::map<int32_t, STRU_PET_INFO> petInfos;
  // Estate elements by id (one table serves the hero's and the guild's estate).
};

SimItems& Items();
void ResetItems();

}  // namespace quenby
