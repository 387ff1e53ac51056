// The warehouse's money and pets, teleport flags and firework data (quenby/SimStore.h).
#include "quenby/SimStore.h"

#include "SimWorldBases.h"
#include "quenby/Sim.h"

namespace quenby {
namespace {

// Shared state behind every getter in this file. ResetStoreWorld replaces it whole.
SimStore g_store;

void Rec(const std::string& op, std::vector<std::string> args = {}) { Sim().Record(op, std::move(args)); }

// A pet row seen through IPet. Its item, equipment, info and skill getters always return null, and
// the other getters read the row that p points to.
class CStoredPet final : public IPet {
 public:
  // Set by CPetStore::GetAt. It points into g_store.storedPets, so it is valid only while that
  // entry exists and g_store is not replaced.
  const SimStoredPet* p = nullptr;
  IItem* GetItem(int32_t) override { return nullptr; }
  IItem* GetEquipItem(int32_t) override { return nullptr; }
  const STRU_PET_INFO* GetInfo() const override { return nullptr; }
  const IBattleSkill* GetBattleSkill(uint8_t) override { return nullptr; }
  int32_t GetId() const override { return p->id; }
  const wchar_t* GetName() const override { return p->name.c_str(); }
  uint16_t GetLevel() const override { return p->level; }
  uint32_t GetTemplateId() const override { return p->templateId; }
};

class CPetStore final : public IPetStore {
 public:
  // The index is used as a map key, not a position, so a gap in the keys gives null.
  IPet* GetAt(int32_t index) override {
    auto it = g_store.storedPets.find(index);
    if (it == g_store.storedPets.end()) return nullptr;
    // One view per row, so that every row can keep its pet.
    CStoredPet& view = m_views[index];
    view.p = &it->second;
    return &view;
  }

 private:
  // Views are kept per index for the store's lifetime, so each returned pointer stays the same
  // object for its row.
  std::map<int32_t, CStoredPet> m_views;
};

}  // namespace

SimStore& StoreWorld() { return g_store; }
void ResetStoreWorld() { g_store = SimStore(); }

uint32_t CSimHeroExt::GetMoneyLimit() const { return g_store.moneyLimit; }
uint32_t CSimHeroExt::GetStoreMoneyLimit() const { return g_store.storeMoneyLimit; }
const STRU_FLY_FLAG* CSimHeroExt::GetFlyFlag(int32_t index) const {
  auto it = g_store.flyFlags.find(index);
  // Returns null for an unknown flag index.
  return it == g_store.flyFlags.end() ? nullptr : &it->second;
}
// Tests for this exact status value in the set, not for bits of a mask.
bool CSimHeroExt::HasStatus(uint32_t status) const { return g_store.statuses.count(status) != 0; }

const STRU_PET_TEMPLATE* CSimGameDataExt::GetPetTemplate(uint32_t templateId) const {
  auto it = g_store.petTemplates.find(templateId);
  return it == g_store.petTemplates.end() ? nullptr : &it->second;
}
std::vector<STRU_FLY_PRICE> CSimGameDataExt::GetFlyPrices() const { return g_store.flyPrices; }
// Matches priceId against the low byte of each price's charges and returns the first match.
const STRU_FLY_PRICE* CSimGameDataExt::GetFlyPrice(uint8_t priceId) const {
  for (const STRU_FLY_PRICE& price : g_store.flyPrices)
    if (static_cast<uint8_t>(price.charges) == priceId) return &price;
  return nullptr;
}
std::vector<std::wstring> CSimGameDataExt::GetFireworkTexts(uint32_t typeId) const {
  auto it = g_store.fireworkTexts.find(typeId);
  // Returns a copy of the texts, or an empty list for an unknown type.
  return it == g_store.fireworkTexts.end() ? std::vector<std::wstring>() : it->second;
}

void CSimRequestExt::TakePetEquip(int32_t petId, int32_t petSlot, int32_t bagId, int32_t bagSlot, int32_t a,
                                  int32_t b) {
  // Each request below only records its call and arguments. None of them changes the store.
  Rec("IRequestSender::TakePetEquip", {Arg(petId), Arg(petSlot), Arg(bagId), Arg(bagSlot), Arg(a), Arg(b)});
}
void CSimRequestExt::SwapPetEquip(int32_t container, int32_t petSlot, int32_t petId, int32_t bagSlot, int32_t flags) {
  Rec("IRequestSender::SwapPetEquip", {Arg(container), Arg(petSlot), Arg(petId), Arg(bagSlot), Arg(flags)});
}
void CSimRequestExt::SaveMoney(uint32_t amount) { Rec("IRequestSender::SaveMoney", {Arg(amount)}); }
void CSimRequestExt::WithdrawMoney(uint32_t amount) { Rec("IRequestSender::WithdrawMoney", {Arg(amount)}); }
void CSimRequestExt::StorePet(int32_t petId, int32_t takeOut, int32_t putIn, int32_t flags) {
  Rec("IRequestSender::StorePet", {Arg(petId), Arg(takeOut), Arg(putIn), Arg(flags)});
}
void CSimRequestExt::QueryFlyFlags(uint16_t itemPos) { Rec("IRequestSender::QueryFlyFlags", {Arg(itemPos)}); }
void CSimRequestExt::FlyToFlag(uint16_t itemPos, int32_t flagIndex) {
  Rec("IRequestSender::FlyToFlag", {Arg(itemPos), Arg(flagIndex)});
}
void CSimRequestExt::BuyFlyCharges(uint16_t itemPos, uint8_t priceId) {
  Rec("IRequestSender::BuyFlyCharges", {Arg(itemPos), Arg(priceId)});
}
void CSimRequestExt::SetFlyFlag(int32_t flagIndex, int32_t mode, const wchar_t* note) {
  // A null note is recorded as an empty string.
  Rec("IRequestSender::SetFlyFlag", {Arg(flagIndex), Arg(mode), Arg(std::wstring(note ? note : L""))});
}

uint32_t CSimHomeExt::GetStoredMoney() const { return g_store.storedMoney; }
IPetStore* CSimHomeExt::GetStoredPets() {
  static CPetStore store;
  // Callers get null unless petStorePresent is set.
  return g_store.petStorePresent ? &store : nullptr;
}

}  // namespace quenby
