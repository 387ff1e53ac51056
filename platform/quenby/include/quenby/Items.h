#pragma once
// Item records and item game data as the tooltip and the item windows read them: the item's
// instance record, its attribute data with the template, its icon record, and the game data
// (type names, item templates, class codes, star-smash bonuses, repair prices, recipes).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The item's instance record, fields in the order and widths of the record carried in links and
// trades (the library copies it field by field into its own record).
struct STRU_GAME_ITEM_PAIR {
  uint8_t type = 0;   // attribute type - 55
  int32_t value = 0;
};

struct STRU_GAME_ITEM_EXT {
  uint32_t instanceId = 0xFFFFFFFFu;  // -1: a template, not a real item
  uint32_t typeId = 0;
  uint8_t kind = 255;
  uint16_t primary[5] = {};  // strength, agility, constitution, intelligence, toughness
  uint8_t binding = 0;
  uint16_t maxDurability = 0;
  uint8_t quality = 0;
  int8_t value12 = 0;
  uint32_t durability = 0;
  uint32_t value14 = 0, value15 = 0;
  int8_t starLevel = 0;
  int8_t starCount = 0;
  uint16_t stuntId = 0;
  uint16_t value19 = 0;
  uint32_t startTime = 0;              // server clock, seconds
  uint32_t duration = 0xFFFFFFFFu;     // minutes; 0 or -1: does not expire
  uint8_t elements = 0;                // 1, 2, 4, 8, 16
  uint32_t silver = 0;                 // silver-note amount
  uint32_t value24 = 0;
  int32_t sockets[3] = {-1, -1, -1};   // -1 none, 0 empty, else the inlaid gem's item type id
  uint8_t extra[64] = {};              // first three bytes: socket colour codes
  int32_t extraLen = 0;
  STRU_GAME_ITEM_PAIR pairs[75] = {};
  uint8_t pairCount = 0;
};

// The item's attribute data: its attribute map and the template that follows it.
struct STRU_GAME_ITEM_DATA {
  std::map<uint8_t, uint32_t> attribs;  // attribute type -> value
  int32_t templateId = 0;
  std::optional<std::wstring> name;
  std::optional<std::wstring> description;
};

// The icon record: icon number and the icon's rectangle in its image.
struct STRU_ITEM_ICON_INFO {
  uint16_t icon = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // The small icon: "pic/item/NN.JNA" by file number, 32-pixel cell by index (eight a row).
  uint8_t byFile = 0;
  uint16_t wIndex = 0;
};

// The hero's unit record as the item requirements compare with it.
struct STRU_UNIT_BASE_INFO {
  uint8_t level = 0;
  uint8_t stage = 0;
  uint8_t sex = 0;   // 0 male, 1 female
  uint8_t race = 0;
  uint8_t age = 0;   // compared with an item's pet-age requirement
};

// An item template as the item data keeps it (gems, cards).
class IItemData {
 public:
  virtual const wchar_t* GetName() const = 0;
  virtual uint8_t GetGrade() const = 0;
  // Icon file and rectangle; false when the template has no icon.
  virtual bool GetIcon(std::wstring* file, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const = 0;
  virtual const std::map<uint8_t, int32_t>& GetExtData() const = 0;
  virtual uint8_t GetGemAttribType() const = 0;
  // The template's records as an item tip describes them (links, rewards); null: none.
  virtual const STRU_GAME_ITEM_DATA* GetTipData() const = 0;
  virtual const STRU_ITEM_ICON_INFO* GetIconInfo() const = 0;
  // The template's description (null: none) and the model it shows (0: none).
  virtual const wchar_t* GetDescription() const { return nullptr; }
  virtual uint32_t GetModelId() const { return 0; }
  // The most one stack holds, and whether a shop has run out of it.
  virtual uint16_t GetStackSize() const { return 1; }
  virtual bool IsOutOfStock() const { return false; }
  // The item kind that picks the quality look (1: graded by level, the grade being the level).
  virtual uint8_t GetKind() const { return 0; }

 protected:
  virtual ~IItemData() = default;
};

class IItemDataMgr {
 public:
  virtual IItemData* GetItemData(int32_t templateId) = 0;

 protected:
  virtual ~IItemDataMgr() = default;
};

class IItemMgr {
 public:
  // The name of the item type of a template; empty when unknown.
  virtual std::wstring GetTypeName(int32_t templateId) const = 0;

 protected:
  virtual ~IItemMgr() = default;
};

class IItemClassMgr {
 public:
  virtual uint16_t GetClassCode(int32_t templateId) const = 0;

 protected:
  virtual ~IItemClassMgr() = default;
};

struct STRU_STAR_BONUS {
  int32_t mainValue = 0;
  int32_t secondValue = 0;
};

struct STRU_ITEM_MAKE_INFO {
  uint8_t grade = 0;
};

struct STRU_ITEM_PRODUCT {
  uint32_t formulaId = 0;
  uint8_t count = 0;
  uint8_t quality = 0;
};

// A formulation (crafting recipe): its texts for tips, and what making it takes and gives.
class IFormulation {
 public:
  virtual const wchar_t* GetName() const = 0;  // null: unnamed
  virtual const wchar_t* GetDesc() const = 0;
  virtual const wchar_t* GetTipDesc() const = 0;  // null: none
  virtual size_t GetProductAttribCount() const = 0;
  virtual int32_t GetId() const = 0;
  virtual uint8_t GetLevel() const = 0;
  virtual uint32_t GetProductId() const = 0;
  // Material item type id to the count one product needs, ascending ids.
  virtual const std::map<uint32_t, uint16_t>& GetMaterials() const = 0;
  virtual uint32_t GetMakeSeconds() const = 0;
  virtual uint32_t GetEnergyCost() const = 0;  // per product

 protected:
  virtual ~IFormulation() = default;
};

class IBag;
class ILifePro;

// The making helper of the formulation manager: what the main bag allows of a formulation, the
// effect item, and the run (its count and done count, one request per product).
class IFormulationHelper {
 public:
  // Works out from the bag what the formulation can make now.
  virtual void CalculateProductInfo(IFormulation* formulation, IBag* bag) = 0;
  virtual uint16_t GetMaxProductCnt() const = 0;
  // The count of a material shown as held.
  virtual uint16_t GetConsumeItemCnt(uint32_t itemTypeId) const = 0;
  virtual void SetEffectItem(uint32_t itemTypeId, uint8_t index) = 0;
  virtual bool StartMaking(uint16_t count) = 0;
  virtual void StopMaking() = 0;
  virtual uint16_t GetProductCnt() const = 0;
  virtual uint16_t GetProductCntDone() const = 0;
  virtual bool IsMaking() const = 0;
  // The request for the next product (answered by MSG_200594).
  virtual void MakeRQ() = 0;
  // Counts a made product; true when the run is complete.
  virtual bool IncreaseProductDoneCnt() = 0;

 protected:
  virtual ~IFormulationHelper() = default;
};

// The hero's known formulations (crafting recipes): by id, and by slot; the life professions
// offered to the hero and those he has learned (quenby/SkillBook.h), with their formulation
// groups; and the making helper.
class IFormulationMgr {
 public:
  virtual const wchar_t* GetGroupName(uint8_t groupKey) const = 0;
  virtual IFormulationHelper* GetHelper() = 0;
  virtual uint8_t GetLifeProCount() const = 0;
  virtual ILifePro* GetLifeProAt(uint32_t index) = 0;
  virtual ILifePro* GetLifePro(uint8_t number) = 0;
  virtual uint8_t GetLearnedCount() const = 0;
  virtual ILifePro* GetLearnedAt(uint32_t index) = 0;
  virtual IFormulation* GetFormulation(uint32_t formulaId) = 0;
  virtual int32_t GetFormulationCount() const = 0;
  virtual bool HasFormulation(int32_t index) const = 0;
  // The materials of a recipe (type id -> count); false when the recipe is unknown.
  virtual bool GetRecipeMaterials(uint32_t /*recipeId*/, std::map<uint32_t, uint16_t>* /*materials*/) const {
    return false;
  }

 protected:
  virtual ~IFormulationMgr() = default;
};

// The item game data reached through the game data manager.
class IItemGameData {
 public:
  // Null: no bonus record.
  virtual const STRU_STAR_BONUS* GetStarBonus(uint32_t position, uint32_t level, uint8_t mainType,
                                              int32_t star) const = 0;
  virtual int32_t GetRepairPrice(uint16_t durability, uint16_t maxDurability, uint32_t sellPrice,
                                 uint8_t quality, int8_t star, uint32_t level) const = 0;
  virtual const STRU_ITEM_MAKE_INFO* GetItemMakeInfo(int32_t templateId) const = 0;
  virtual const STRU_ITEM_PRODUCT* GetItemProduct(int32_t templateId, uint8_t grade) const = 0;
  // The effect items a formulation may take, in the game data's order; null: none.
  virtual const std::vector<uint32_t>* GetEffectItems(int32_t formulationId) const = 0;

 protected:
  virtual ~IItemGameData() = default;
};
