/*
 * Answers the simulated hero's and core's item, pet, cast-state and formulation queries from the
 * shared g_items tables, which are filled through Items() and cleared by ResetItems(). Each query
 * is a table lookup that gives null, zero or an empty string when the key is missing. The view
 * classes hold one pointer or id at a time, and one static CItemObjects owns one view of each
 * kind. Each lookup repoints that view and returns it, so a pointer from an earlier call shows the
 * newest lookup's data. Link-item, star-bonus and repair-price queries are also recorded with
 * their arguments.
 */
#include "quenby/SimItems.h"
#include "quenby/LinkItems.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimHelp.h"

#include "SimSkillBases.h"
#include "SimWorldBases.h"
#include "quenby/Sim.h"

namespace quenby {
namespace {

// Every table the views below read. Pointers into it stay usable only until ResetItems assigns a
// fresh SimItems.
SimItems g_items;

// Adapts a SimItemTemplate to IItemData. GetItemData sets t before handing the object out, and
// every getter dereferences it.
class CItemTemplateView final : public IItemData {
 public:
  const SimItemTemplate* t = nullptr;
  const wchar_t* GetName() const override { return t->name.c_str(); }
  uint8_t GetGrade() const override { return t->grade; }
  bool GetIcon(std::wstring* file, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const override {
    // An empty icon file means there is no icon, and the out-parameters are then left untouched.
    if (t->iconFile.empty()) return false;
    *file = t->iconFile;
    *left = t->left;
    *top = t->top;
    *right = t->right;
    *bottom = t->bottom;
    return true;
  }
  const std::map<uint8_t, int32_t>& GetExtData() const override { return t->attribs; }
  uint8_t GetGemAttribType() const override { return t->gemAttribType; }
  // Tip data may be unset: that gives null, otherwise the address of the held value.
  const STRU_GAME_ITEM_DATA* GetTipData() const override { return t->tipData ? &*t->tipData : nullptr; }
  const STRU_ITEM_ICON_INFO* GetIconInfo() const override { return &t->iconInfo; }
  // An empty description gives null rather than an empty string.
  const wchar_t* GetDescription() const override { return t->description.empty() ? nullptr : t->description.c_str(); }
  uint32_t GetModelId() const override { return t->modelId; }
  uint16_t GetStackSize() const override { return t->stackSize; }
  bool IsOutOfStock() const override { return t->outOfStock; }
  uint8_t GetKind() const override { return t->kind; }
};

// IItem over a SimItemRecord. The count is fixed at 1; grade, level and cast skill are 0; there is
// no icon; and a record counts as equipment whenever equipPos is not negative.
class CRecordItem final : public IItem {
 public:
  const SimItemRecord* r = nullptr;
  const STRU_ITEM_ICON* GetIcon() const override { return nullptr; }
  const STRU_GAME_ITEM_DATA* GetExtData() const override { return &r->data; }
  const STRU_GAME_ITEM_EXT* GetExtInfo() const override { return &r->ext; }
  const STRU_ITEM_ICON_INFO* GetIconInfo() const override { return &r->iconInfo; }
  bool HasSoldPrice() const override { return r->hasSoldPrice; }
  int32_t GetSoldPrice() const override { return r->soldPrice; }
  int32_t GetEquipPos() const override { return r->equipPos; }
  int32_t GetEquipKind() const override { return r->equipKind; }
  // The record's name may be unset, and then null is returned.
  const wchar_t* GetName() const override { return r->data.name ? r->data.name->c_str() : nullptr; }
  int32_t GetDurability() const override { return static_cast<int32_t>(r->ext.durability); }
  int32_t GetMaxDurability() const override { return r->ext.maxDurability; }
  int32_t GetKind() const override { return r->ext.kind; }
  uint16_t GetCastSkillId() const override { return 0; }
  uint32_t GetTypeId() const override { return r->ext.typeId; }
  uint16_t GetCount() const override { return 1; }
  uint8_t GetGrade() const override { return 0; }
  int32_t GetLevel() const override { return 0; }
  bool IsEquipment() const override { return r->equipPos >= 0; }
  // The library's records are the item windows' own items (quenby/SimBagItems.h).
  const STRU_ITEM_ATTRIB_DATA* GetAttribData() const override { return nullptr; }
  const STRU_ITEM_TEMPLATE_INFO* GetItemData() const override { return nullptr; }
  const STRU_ITEM_EXT_INFO* GetItemExtInfo() const override { return nullptr; }
};

// Pet view whose id is chosen by CItemObjects::Pet. It reuses one CRecordItem for every equipment
// lookup, so a second GetEquipItem repoints the item returned by the first.
class CPetEquipView final : public IPet {
 public:
  int32_t id = -1;
  CRecordItem item;
  // Items and battle skills are never served for pets; both always give null.
  IItem* GetItem(int32_t) override { return nullptr; }
  const IBattleSkill* GetBattleSkill(uint8_t) override { return nullptr; }
  const STRU_PET_INFO* GetInfo() const override {
    auto it = g_items.petInfos.find(id);
    return it == g_items.petInfos.end() ? nullptr : &it->second;
  }
  IItem* GetEquipItem(int32_t position) override {
    // Equipment is keyed by the pair of pet id and slot position.
    auto it = g_items.petEquip.find({id, position});
    if (it == g_items.petEquip.end()) return nullptr;
    item.r = &it->second;
    return &item;
  }
};

class CCastStates final : public ICastStateTable {
 public:
  const wchar_t* GetName(uint8_t state) const override {
    auto it = g_items.castStates.find(state);
    return it == g_items.castStates.end() ? nullptr : it->second.c_str();
  }
};

class CItemObjects final : public IItemMgr, public IItemDataMgr, public IItemClassMgr, public IItemGameData,
                           public IItemLinkMgr, public CSimLifeProPart {
 public:
  std::wstring GetTypeName(int32_t templateId) const override {
    auto it = g_items.typeNames.find(templateId);
    return it == g_items.typeNames.end() ? std::wstring() : it->second;
  }
  IItemData* GetItemData(int32_t templateId) override {
    auto it = g_items.templates.find(templateId);
    if (it == g_items.templates.end()) return nullptr;
    // The single template view is repointed on each call.
    m_template.t = &it->second;
    return &m_template;
  }
  IItem* GetLinkItem(int32_t templateId, const STRU_ITEM_EXT_INFO& /*record*/) override {
    // The call is recorded before the lookup, so misses also appear in the log. The record
    // argument is not read.
    Sim().Record("IItemDataMgr::GetLinkItem", {Arg(templateId)});
    auto it = g_items.templates.find(templateId);
    if (it == g_items.templates.end()) return nullptr;
    // The template makes the item; the record's own values reach the tip through the link itself.
    const SimItemTemplate& t = it->second;
    // The record is reset first so that nothing from a previous link item survives into this one.
    m_linkRecord = SimItemRecord();
    // The template's tip data is the base. The template id is then written over it, and the
    // template's name is used only when the tip data has none.
    if (t.tipData) m_linkRecord.data = *t.tipData;
    m_linkRecord.data.templateId = templateId;
    if (!m_linkRecord.data.name) m_linkRecord.data.name = t.name;
    m_linkRecord.ext.typeId = static_cast<uint32_t>(templateId);
    m_linkRecord.iconInfo = t.iconInfo;
    m_linkRecord.equipPos = t.equipPos;
    m_linkRecord.equipKind = t.equipKind;
    // The same link item is returned on every call, now pointing at the rebuilt record.
    m_linkItem.r = &m_linkRecord;
    return &m_linkItem;
  }
  uint16_t GetClassCode(int32_t templateId) const override {
    auto it = g_items.classCodes.find(templateId);
    return it == g_items.classCodes.end() ? 0 : it->second;
  }
  const STRU_STAR_BONUS* GetStarBonus(uint32_t position, uint32_t level, uint8_t mainType,
                                      int32_t star) const override {
    Sim().Record("IGameDataMgr::GetStarBonus", {Arg(position), Arg(level), Arg(mainType), Arg(star)});
    // All four arguments form the key, so a bonus is found only when every one of them matches.
    auto it = g_items.starBonuses.find({position, level, mainType, star});
    return it == g_items.starBonuses.end() ? nullptr : &it->second;
  }
  int32_t GetRepairPrice(uint16_t durability, uint16_t maxDurability, uint32_t sellPrice, uint8_t quality,
                         int8_t star, uint32_t level) const override {
    Sim().Record("IGameDataMgr::GetRepairPrice",
                 {Arg(durability), Arg(maxDurability), Arg(sellPrice), Arg(quality), Arg(star), Arg(level)});
    // The arguments are logged but not used: the answer is always the one scripted repair price.
    return g_items.repairPrice;
  }
  const STRU_ITEM_MAKE_INFO* GetItemMakeInfo(int32_t templateId) const override {
    auto it = g_items.makeInfo.find(templateId);
    return it == g_items.makeInfo.end() ? nullptr : &it->second;
  }
  const STRU_ITEM_PRODUCT* GetItemProduct(int32_t templateId, uint8_t grade) const override {
    auto it = g_items.products.find({templateId, grade});
    return it == g_items.products.end() ? nullptr : &it->second;
  }
  // The formulation count and the known indexes come from HelpWorld, not from g_items.
  int32_t GetFormulationCount() const override { return HelpWorld().formulationCount; }
  bool HasFormulation(int32_t index) const override { return HelpWorld().formulations.count(index) != 0; }
  // Recipes come from BagItems. A null materials pointer only asks whether the recipe exists;
  // otherwise the map is replaced, not merged.
  bool GetRecipeMaterials(uint32_t recipeId, std::map<uint32_t, uint16_t>* materials) const override {
    auto it = BagItems().recipes.find(recipeId);
    if (it == BagItems().recipes.end()) return false;
    if (materials) *materials = it->second;
    return true;
  }
  const std::vector<uint32_t>* GetEffectItems(int32_t formulationId) const override {
    return SimEffectItems(formulationId);
  }
  // Existence is checked against pets, while info and equipment come from petInfos and petEquip.
  // Each query therefore needs its own table filled.
  IPet* Pet(int32_t id) {
    if (g_items.pets.find(id) == g_items.pets.end()) return nullptr;
    m_pet.id = id;
    return &m_pet;
  }
  ICastStateTable* CastStates() { return &m_castStates; }

 private:
  CCastStates m_castStates;
  CItemTemplateView m_template;
  CPetEquipView m_pet;
  SimItemRecord m_linkRecord;
  CRecordItem m_linkItem;
};

// A function-local static built on first use. Every Get*Mgr call below hands out this same object.
CItemObjects& Objects() {
  static CItemObjects objects;
  return objects;
}

}  // namespace

SimItems& Items() { return g_items; }
void ResetItems() { g_items = SimItems(); }

const STRU_UNIT_BASE_INFO* CSimHeroExt::GetBaseInfo() const { return &g_items.base; }
int32_t CSimHeroExt::GetFightPetId() const { return g_items.fightPetId; }
IPet* CSimHeroExt::GetPetById(int32_t petId) { return Objects().Pet(petId); }
IFormulationMgr* CSimHeroExt::GetFormulationMgr() {
  // Both the item flag and the help world's flag must be set before the manager is given out.
  return g_items.formulationMgrPresent && HelpWorld().formulationMgrPresent ? &Objects() : nullptr;
}

const STRU_HERO_INFO* CSimHeroExt::GetHeroInfo() const { return &g_items.heroInfo; }
// The player id comes from the simulation's hero, not from g_items.
uint32_t CSimHeroExt::GetPlayerId() const { return Sim().Hero().id; }
ICastStateTable* CSimHeroExt::GetCastStateTable() {
  return g_items.castTablePresent ? Objects().CastStates() : nullptr;
}


// The same object is returned, viewed through each manager interface in turn.
IItemMgr* CSimCoreExt::GetItemMgr() { return &Objects(); }
IItemDataMgr* CSimCoreExt::GetItemDataMgr() { return &Objects(); }
IItemClassMgr* CSimCoreExt::GetItemClassMgr() { return &Objects(); }
IItemGameData* CSimCoreExt::GetItemGameData() { return &Objects(); }
int64_t CSimCoreExt::GetServerTimeOffset() const { return g_items.serverTimeOffset; }

}  // namespace quenby
