// Bag items of the item windows (quenby/SimBagItems.h), the hero's item checks and crystal, the
// appraisal request and the estate's plant manager.
#include <map>

#include "SimWorldBases.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/Sim.h"

namespace quenby {
namespace {

// Shared bag state: items keyed by bag id and index, configured bag sizes, lookup tables and flags
// read by the hero and request methods below.
SimBagItems g_items;

// Adapts one SimBagItem record to the IItem interface. Every call reads the record through the
// pointer, so changes to the record show at once; the record must stay at its address while the
// object is used.
class CItemObject final : public IItem {
 public:
  explicit CItemObject(const SimBagItem* r) : record(r) {}
  const SimBagItem* record;
  // An empty icon file path is reported as no icon.
  const STRU_ITEM_ICON* GetIcon() const override { return record->icon.file.empty() ? nullptr : &record->icon; }
  // The template data and extension records are only exposed for records with hasRecords set,
  // which RecordItem sets.
  const STRU_GAME_ITEM_DATA* GetExtData() const override { return record->hasRecords ? &record->data : nullptr; }
  const STRU_GAME_ITEM_EXT* GetExtInfo() const override { return record->hasRecords ? &record->ext : nullptr; }
  const STRU_ITEM_ICON_INFO* GetIconInfo() const override { return &record->iconInfo; }
  bool HasSoldPrice() const override { return record->hasSoldPrice; }
  int32_t GetSoldPrice() const override { return record->soldPrice; }
  int32_t GetEquipPos() const override { return record->equipPos; }
  int32_t GetEquipKind() const override { return record->equipKind; }
  const wchar_t* GetName() const override {
    // The name from the template data wins when present; otherwise the record's own name is used,
    // or null when that is empty.
    if (record->hasRecords && record->data.name) return record->data.name->c_str();
    return record->name.empty() ? nullptr : record->name.c_str();
  }
  // Durability is fixed at full, 100 of 100, for every item.
  int32_t GetDurability() const override { return 100; }
  int32_t GetMaxDurability() const override { return 100; }
  int32_t GetKind() const override { return record->kind; }
  uint16_t GetCastSkillId() const override { return 0; }
  uint32_t GetTypeId() const override { return record->typeId; }
  uint16_t GetCount() const override { return record->count; }
  uint8_t GetGrade() const override { return record->grade; }
  int32_t GetLevel() const override { return record->level; }
  bool IsEquipment() const override { return record->equipment; }
  // An explicit attribute pointer overrides the inline list; the inline list is returned only when
  // it holds entries.
  const STRU_ITEM_ATTRIB_DATA* GetAttribData() const override {
    if (record->attribData) return record->attribData;
    return record->attribs.attribs.empty() ? nullptr : &record->attribs;
  }
  const STRU_ITEM_TEMPLATE_INFO* GetItemData() const override { return record->itemData; }
  const STRU_ITEM_EXT_INFO* GetItemExtInfo() const override { return record->extInfo; }
  uint16_t GetMaxStack() const override { return record->maxStack; }
  bool IsBound() const override { return record->bound; }
  // Battle usability is not stored on the record: it is looked up by type id in the battle command
  // sets, so every item of one type gives the same answer.
  bool IsBattleUsable() const override { return BattleCommands().battleUsable.count(record->typeId) != 0; }
  bool IsBattleUsableAlt() const override { return BattleCommands().battleUsableAlt.count(record->typeId) != 0; }
  uint8_t GetQualityKey() const override { return record->qualityKey; }
  int32_t GetGemLevel() const override { return record->gemLevel; }
  bool CanInlay() const override { return record->canInlay; }
  std::wstring GetDescText() const override { return record->descText; }
  uint8_t GetBindRule() const override { return record->bindRule; }
  uint8_t GetEnhanceLevel() const override { return record->enhanceLevel; }
  uint8_t GetEquipmentKind() const override { return record->equipmentKind; }
  bool IsUnusableNow() const override { return record->unusableNow; }
  uint16_t GetEstateTemplateId() const override { return record->estateTemplateId; }
  int32_t GetCharges() const override { return record->charges; }
  int32_t GetChargeLimit() const override { return record->chargeLimit; }
  uint8_t GetUseKind() const override { return record->useKind; }
  uint32_t GetUseOrder() const override { return record->useOrder; }
  const wchar_t* GetStackText() const override { return record->stackText.c_str(); }
  // Kind 1 reads usableOnPet, kind 0 usableOnPlayer and kind 3 usableOnMount; any other kind, e.g.
  // 2, answers false.
  bool IsUsableOn(int32_t targetKind) const override {
    return targetKind == 1 ? record->usableOnPet
           : targetKind == 0 ? record->usableOnPlayer
           : targetKind == 3 && record->usableOnMount;
  }
  int32_t GetUseClass() const override { return record->useClass; }
  int32_t GetRemainCount() const override { return record->remainCount; }
  // The carry extension is exposed only when hasCarryExt is set, otherwise null.
  const STRU_CARRY_ITEM_EXT* GetCarryExt() const override { return record->hasCarryExt ? &record->carryExt : nullptr; }
  uint32_t GetValue() const override { return record->value; }
  bool IsExchangeable() const override { return record->exchangeable; }
  uint8_t GetStarLevel() const override { return record->starLevel; }
  int8_t GetStarLimit() const override { return record->starLimit; }
  uint8_t GetAttribKind1() const override { return record->attribKind1; }
  uint8_t GetAttribKind2() const override { return record->attribKind2; }
  bool HasStarFlag() const override { return record->starFlag; }
  uint16_t GetPictureNumber() const override { return record->pictureNumber; }
};

// One object per record address, so two items of one bag can be held at once.
std::map<const SimBagItem*, CItemObject>& Objects() {
  // std::map keeps element addresses stable across inserts, so an IItem pointer handed out earlier
  // stays usable until ResetBagItems clears the map.
  static std::map<const SimBagItem*, CItemObject> objects;
  return objects;
}

// Maps an IItem back to its record by a linear scan that compares object addresses. A null item,
// or one not built here, yields null, which the hero checks below treat as allowed.
const SimBagItem* RecordOf(IItem* item) {
  for (auto& [record, object] : Objects())
    if (&object == item) return record;
  return nullptr;
}

class CPlantMgr final : public IHomePlantMgr {
 public:
  void SelectSeed(uint8_t bagIndex) override { Sim().Record("IHomePlantMgr::SelectSeed", {Arg(bagIndex)}); }
  // The rectangle is only recorded; the configured plant total is written through total when a
  // pointer is given, and the configured acceptance is returned.
  bool PlantArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t* total) override {
    Sim().Record("IHomePlantMgr::PlantArea", {Arg(left), Arg(top), Arg(right), Arg(bottom)});
    if (total) *total = World().plantTotal;
    return World().plantAccepted;
  }
};

}  // namespace

SimBagItems& BagItems() { return g_items; }

// Copies the template records into a bag item. The item counts as equipment when its equip
// position is 0 or more, so any negative position makes it non-equipment.
SimBagItem RecordItem(const SimItemRecord& record) {
  SimBagItem item;
  item.hasRecords = true;
  item.data = record.data;
  item.ext = record.ext;
  item.typeId = record.ext.typeId;
  item.iconInfo = record.iconInfo;
  item.hasSoldPrice = record.hasSoldPrice;
  item.soldPrice = record.soldPrice;
  item.equipPos = record.equipPos;
  item.equipment = record.equipPos >= 0;
  item.equipKind = record.equipKind;
  return item;
}

// Builds a plain bag item with a fixed imageset icon; only kind 1 is marked as equipment.
SimBagItem MakeBagItem(int32_t kind, uint32_t typeId, uint16_t count, uint16_t maxStack) {
  SimBagItem item;
  item.icon = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
  item.kind = kind;
  item.typeId = typeId;
  item.count = count;
  item.maxStack = maxStack;
  item.equipment = kind == 1;
  return item;
}

void ResetBagItems() {
  g_items = SimBagItems();
  // The cached wrappers are dropped together with the state, since the records they point at are
  // replaced.
  Objects().clear();
}

IItem* ItemOf(const SimBagItem* record) {
  // try_emplace builds the wrapper only on the first request for an address and returns that same
  // object afterwards, so repeated calls give equal pointers.
  return record ? &Objects().try_emplace(record, record).first->second : nullptr;
}

// Returns null for an empty slot; otherwise it returns the same cached wrapper that ItemOf gives
// for that record.
IItem* ItemAt(int32_t bagId, int32_t index) {
  auto it = g_items.items.find({bagId, index});
  if (it == g_items.items.end()) return nullptr;
  const SimBagItem* record = &it->second;
  return &Objects().try_emplace(record, record).first->second;
}

// A configured size wins. Otherwise the count is one past the highest used index, so items at
// indexes 0 and 4 give 5, and a bag with no items gives 0.
int32_t BagCount(int32_t bagId) {
  auto size = g_items.bagSizes.find(bagId);
  if (size != g_items.bagSizes.end()) return size->second;
  int32_t count = 0;
  for (const auto& [key, item] : g_items.items)
    if (key.first == bagId && key.second + 1 > count) count = key.second + 1;
  return count;
}

bool CSimHeroExt::CanEquip(IItem* item) const {
  const SimBagItem* record = RecordOf(item);
  // A null or unknown item may be equipped; a known one follows its canEquip flag.
  return !record || record->canEquip;
}

bool CSimHeroExt::CanUseItem(IItem* item, int32_t) const {
  const SimBagItem* record = RecordOf(item);
  // The second argument is ignored; a null or unknown item is usable, and a known one follows its
  // usable flag.
  return !record || record->usable;
}
bool CSimHeroExt::CanUseItemOnPet(IItem* item, IPet* pet, int32_t flags) const {
  Sim().Record("IHero::CanUseItemOnPet", {Arg(item ? item->GetTypeId() : 0u), Arg(pet ? pet->GetId() : -1), Arg(flags)});
  const SimBagItem* record = RecordOf(item);
  // A null pet always refuses, even for unknown items. The call is recorded first, with type id 0
  // for a null item and -1 for a null pet.
  return pet && (!record || record->petAllowed);
}

std::vector<std::pair<std::wstring, std::wstring>> CSimGameDataExt::GetSlotEffect(uint32_t key) const {
  auto it = g_items.slotEffects.find(key);
  // A missing key yields an empty list; a found list is returned as a copy.
  return it == g_items.slotEffects.end() ? std::vector<std::pair<std::wstring, std::wstring>>() : it->second;
}

const STRU_DECOMPOSE_DATA* CSimGameDataExt::FindDecomposeData(int32_t level, uint8_t quality) const {
  // Rows are tried in table order, and the first whose quality matches and whose inclusive level
  // range holds the level wins; e.g. level 30 matches a row from 20 to 30.
  for (const STRU_DECOMPOSE_DATA& row : g_items.decomposeTable)
    if (row.quality == quality && level >= row.minLevel && level <= row.maxLevel) return &row;
  return nullptr;
}

uint32_t SheetBarredActions();

// The bag refuses actions by value, the character sheet bars them by bit.
bool CSimHeroExt::IsActionAllowed(uint32_t action) const {
  // e.g. action 4 is refused when bit 2 is set in the sheet mask, even if the refused set does not
  // hold 4.
  return g_items.refusedActions.count(action) == 0 && (SheetBarredActions() & action) == 0;
}

void CSimHeroExt::UseItem(int32_t bagId, int32_t slot, uint32_t targetId, const wchar_t* text) {
  // The text is recorded only when present, so the record has either three or four arguments.
  if (text)
    Sim().Record("IHero::UseItem", {Arg(bagId), Arg(slot), Arg(targetId), Arg(text)});
  else
    Sim().Record("IHero::UseItem", {Arg(bagId), Arg(slot), Arg(targetId)});
}

bool CSimHeroExt::IsIndoors() const { return g_items.indoors; }

void CSimRequestExt::MoveItem(int32_t fromBag, int32_t fromSlot, int32_t toBag, int32_t toSlot, int32_t flags) {
  Sim().Record("IRequestSender::MoveItem", {Arg(fromBag), Arg(fromSlot), Arg(toBag), Arg(toSlot), Arg(flags)});
}

void CSimRequestExt::MoveItemCount(int32_t fromBag, int32_t fromSlot, int32_t toBag, int32_t toSlot, int32_t count,
                                   int32_t flags) {
  Sim().Record("IRequestSender::MoveItemCount", {Arg(fromBag), Arg(fromSlot), Arg(toBag), Arg(toSlot), Arg(count), Arg(flags)});
}

void CSimRequestExt::MergeItem(int32_t fromBag, int32_t fromSlot, int32_t toBag, int32_t toSlot, int32_t count,
                               int32_t flags) {
  Sim().Record("IRequestSender::MergeItem", {Arg(fromBag), Arg(fromSlot), Arg(toBag), Arg(toSlot), Arg(count), Arg(flags)});
}

void CSimRequestExt::RequestAppraise(uint8_t bagIndex, int16_t count, uint32_t itemTypeId) {
  // Recorded under a name without the interface prefix, unlike the other requests.
  Sim().Record("RequestAppraise", {Arg(bagIndex), Arg(count), Arg(itemTypeId)});
}

void CSimRequestExt::RequestDoorway() { Sim().Record("IRequestSender::RequestDoorway", {}); }

uint8_t CSimHeroExt::GetSpecialUseFlag() const { return g_items.specialUseFlag; }
bool CSimHeroExt::IsOutdoorPlacementBarred() const { return g_items.outdoorPlacementBarred; }

void CSimRequestExt::MakeRecipe(uint32_t recipeId, const std::vector<STRU_MATERIAL_SLOT>& materials, int32_t a,
                                int32_t b, int32_t c) {
  // Each material becomes one argument built from bag, ':', slot, 'x' and count, placed between
  // the recipe id and the three trailing values.
  std::vector<std::string> args{Arg(recipeId)};
  for (const STRU_MATERIAL_SLOT& m : materials)
    args.push_back(Arg(m.bagId) + ":" + Arg(m.slot) + "x" + Arg(m.count));
  args.insert(args.end(), {Arg(a), Arg(b), Arg(c)});
  Sim().Record("IRequestSender::MakeRecipe", args);
}

IHomePlantMgr* CSimHomeExt::GetPlantMgr() {
  // One static manager is shared; it is returned only while plantMgrPresent is set, otherwise
  // null.
  static CPlantMgr plants;
  return g_items.plantMgrPresent ? &plants : nullptr;
}

}  // namespace quenby
