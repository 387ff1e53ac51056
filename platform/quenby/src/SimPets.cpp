// The carried pets (quenby/SimPets.h): the pet objects, the hero's and the game data's pet
// operations, the item type table and the pet requests with the game's answers.
#include <algorithm>
#include <cwchar>

#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimBattle.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimItems.h"
#include "quenby/SimPets.h"

namespace quenby {
namespace {

// Success result for the pet messages. SimPetRoom.cpp compares moveResult against the same value.
constexpr uint32_t kOk = 0x80000000u;
constexpr uint32_t kPetDataChanged = 0x200FC4, kPetPointsAdded = 0x200FC8;
constexpr uint32_t kPetList = 0x200FBE, kPetReleased = 0x200FBF, kPetsChanged = 0x200FC0, kPetRenamed = 0x200FC7,
                   kPetItemUsed = 0x200FCA, kPetEquipChanged = 0x200FD2;

// The pet lists, tables and answer flags shared by every function here and by the estate pet room.
SimPets g_pets;

// A carried pet by its index, or (known set) another player's pet the game logic knows.
class CCarriedPet final : public IPet {
 public:
  int32_t index = 0;
  bool known = false;
  bool resting = false;  // in the estate's rest room
  SimPet* Pet() const {
    // resting takes priority over known, and known over carried. Out-of-range indexes, including
    // negative ones, yield null, and every getter falls back to its empty value.
    std::vector<SimPet>& list = resting ? g_pets.resting : known ? g_pets.known : g_pets.carried;
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
  }
  IItem* GetItem(int32_t position) override { return GetEquipItem(position); }
  IItem* GetEquipItem(int32_t position) override {
    SimPet* pet = Pet();
    if (!pet) return nullptr;
    auto it = pet->equip.find(position);
    return it == pet->equip.end() ? nullptr : ItemOf(&it->second);
  }
  const STRU_PET_INFO* GetInfo() const override { return nullptr; }
  // A carried pet's battle skills are the battle's, by the pet's id and the skill's index.
  const IBattleSkill* GetBattleSkill(uint8_t skillIndex) override {
    // The skill key packs the pet id above the skill index. For example, pet id 3 with skill 2
    // gives 3 << 8 | 2 = 770.
    return Pet() ? FindSimBattleSkill(EBattleSkillSource::kPetSkill, Pet()->show.dwFirstId << 8 | skillIndex) : nullptr;
  }
  int32_t GetId() const override { return Pet() ? static_cast<int32_t>(Pet()->show.dwFirstId) : -1; }
  const wchar_t* GetName() const override { return Pet() ? Pet()->show.szName : L""; }
  const STRU_PET_DYE_INFO* GetDyeInfo() const override { return GetSimPetDyeInfo(GetId()); }
  // Only carried pets expose their index. Known and resting pets report -1.
  int32_t GetIndex() const override { return known || resting ? -1 : index; }
  uint8_t GetKind() const override { return Pet() ? Pet()->show.byKind : 0; }
  uint16_t GetLevel() const override { return Pet() ? Pet()->show.byLevel : 0; }
  // True only when the pet exists, has type data and that type's flag byte is nonzero.
  bool GetFlag() const override { return Pet() && Pet()->type && Pet()->type->byFlag != 0; }
  uint8_t GetSkillCount() const override { return Pet() ? Pet()->skillCount : 0; }
  uint32_t GetLookId() const override { return Pet() ? Pet()->lookId : 0; }
  bool IsSummonBarred() const override { return BattleCommands().summonBarred.count(GetId()) != 0; }
  IPetSkill* GetSkill(uint8_t slot) override {
    SimPet* pet = Pet();
    return pet && slot < pet->skills.size() ? &pet->skills[slot] : nullptr;
  }
  // Show data is offered only once hasShow is set, even though the record is always present.
  const STRU_PET_SHOW_INFO* GetShowInfo() const override { return Pet() && Pet()->hasShow ? &Pet()->show : nullptr; }
  const STRU_PET_TYPE_INFO* GetTypeInfo() const override { return Pet() ? Pet()->type.get() : nullptr; }
  void SetShowInfo(const STRU_PET_SHOW_INFO& info) override {
    Sim().Record("IPet::SetShowInfo", {Arg(GetId())});
    if (SimPet* pet = Pet()) pet->show = info;
  }
  bool IsValid() const override { return Pet() && Pet()->valid; }
  void FillContent(STRU_CHAT_CONTENT* content) override {
    Sim().Record("IPet::FillContent", {Arg(GetId())});
    // Content is filled only through the stocked callback. Without one the call is just recorded.
    if (content && Pet() && g_pets.fillContent) g_pets.fillContent(*Pet(), content);
  }
};

// One object per carried index, so two pets can be held at once.
CCarriedPet& PetObject(int32_t index) {
  // The map gives each index one long-lived object, so pointers handed out for different indexes
  // never alias. Because objects follow the index, after erasing carried pet 0 the object for
  // index 0 refers to the former pet 1.
  static std::map<int32_t, CCarriedPet> objects;
  CCarriedPet& pet = objects[index];
  pet.index = index;
  return pet;
}
CCarriedPet& KnownPetObject(int32_t index) {
  static std::map<int32_t, CCarriedPet> objects;
  // Separate maps keep the known flag from leaking onto carried objects of the same index. The
  // flag is set on each call and never cleared.
  CCarriedPet& pet = objects[index];
  pet.index = index;
  pet.known = true;
  return pet;
}

CCarriedPet& RestingPetObject(int32_t index) {
  static std::map<int32_t, CCarriedPet> objects;
  // Same pattern for rest-room pets. These objects are reached only through RestingPet, which
  // checks the index first.
  CCarriedPet& pet = objects[index];
  pet.index = index;
  pet.resting = true;
  return pet;
}

}  // namespace

IPet* RestingPet(int32_t index) {
  // Bounds check against the current rest-room list, so an index past the end yields null and
  // creates no object.
  if (index < 0 || static_cast<size_t>(index) >= g_pets.resting.size()) return nullptr;
  return &RestingPetObject(index);
}

namespace {

class CItemTypes final : public IItemTypeTable {
 public:
  int32_t GetEquipSlot(uint32_t typeId) const override {
    auto it = g_pets.equipSlots.find(typeId);
    // Types without a stocked slot report -1.
    return it == g_pets.equipSlots.end() ? -1 : it->second;
  }
  // The second argument is ignored, and types without a stocked sound report 0.
  uint16_t GetSoundId(uint32_t typeId, int32_t) const override {
    auto it = g_pets.sounds.find(typeId);
    return it == g_pets.sounds.end() ? 0 : it->second;
  }
} g_itemTypes;

int32_t IndexOfPet(int32_t petId) {
  // Returns the first carried pet whose show id matches, so with duplicate ids the earlier index
  // wins. Returns -1 when none matches.
  for (size_t i = 0; i < g_pets.carried.size(); ++i)
    if (static_cast<int32_t>(g_pets.carried[i].show.dwFirstId) == petId) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

SimPets& Pets() { return g_pets; }
void ResetPets() { g_pets = SimPets(); }

SimPet* FindCarriedPet(int32_t petId) {
  const int32_t index = IndexOfPet(petId);
  return index < 0 ? nullptr : &g_pets.carried[static_cast<size_t>(index)];
}

const STRU_PET_TYPE_INFO* FindPetTypeOfPets(uint32_t petTypeId) {
  // Searches carried pets first, then known ones, skipping pets without type data. Rest-room pets
  // are not searched. The match is on the pet data id, not the pet's own id.
  for (const std::vector<SimPet>* list : {&g_pets.carried, &g_pets.known})
    for (const SimPet& pet : *list)
      if (pet.type && pet.show.wPetDataId == petTypeId) return pet.type.get();
  return nullptr;
}

IPet* CarriedPet(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= g_pets.carried.size()) return nullptr;
  return &PetObject(index);
}

// Clamps to 255 so that more than 255 carried pets still fit the byte count.
uint8_t CSimHeroExt::GetPetCount() const { return static_cast<uint8_t>(std::min<size_t>(g_pets.carried.size(), 255)); }

IPet* CSimHeroExt::GetShownPet() {
  // The shown pet is kept by id, not index, so it survives reordering. It becomes null once that
  // pet leaves the carried list or the id is -1.
  const int32_t index = IndexOfPet(g_pets.shownPetId);
  return index < 0 ? nullptr : &PetObject(index);
}

void CSimHeroExt::SetShownPet(int32_t petId) {
  Sim().Record("IHero::SetShownPet", {Arg(petId)});
  g_pets.shownPetId = petId;
}

int32_t CSimGameDataExt::GetPetLevelExp(uint8_t level) const {
  auto it = g_pets.levelExp.find(level);
  // Levels without a stocked value report -1.
  return it == g_pets.levelExp.end() ? -1 : it->second;
}

const STRU_MODEL_RECORD* CSimGameDataExt::GetModelRecord(uint32_t id) const {
  auto it = g_pets.modelRecords.find(id);
  return it == g_pets.modelRecords.end() ? nullptr : &it->second;
}

const STRU_PET_COLOUR* CSimGameDataExt::GetPetColour(uint32_t colourId) const {
  auto it = g_pets.colours.find(colourId);
  return it == g_pets.colours.end() ? nullptr : &it->second;
}

const STRU_PET_APTITUDE_WEIGHTS* CSimGameDataExt::GetAptitudeWeights(uint8_t race) const {
  auto it = g_pets.aptitudeWeights.find(race);
  return it == g_pets.aptitudeWeights.end() ? nullptr : &it->second;
}

uint8_t CSimGameDataExt::GetMainAptitude(uint8_t race) const {
  auto it = g_pets.mainAptitudes.find(race);
  return it == g_pets.mainAptitudes.end() ? 0 : it->second;
}

const STRU_PET_APTITUDE_COMMENT* CSimGameDataExt::GetAptitudeComment(uint8_t race, uint8_t second) const {
  auto it = g_pets.aptitudeComments.find({race, second});
  if (it == g_pets.aptitudeComments.end()) return nullptr;
  // One static record is reused: each call overwrites it, and its pointers point into the map's
  // strings. A returned comment is therefore valid only until the next call or a change to the
  // table.
  static STRU_PET_APTITUDE_COMMENT comment;
  comment.pszFirst = it->second.first.c_str();
  comment.pszSecond = it->second.second.c_str();
  return &comment;
}

const IPetSkill* CSimGameDataExt::FindPetSkill(uint16_t skillId) const {
  auto it = g_pets.skillTable.find(skillId);
  return it == g_pets.skillTable.end() ? nullptr : &it->second;
}

IItemTypeTable* CSimCoreExt::GetItemTypeTable() { return &g_itemTypes; }

IPet* CSimCoreExt::FindPet(int32_t petId) {
  Sim().Record("IGameCore::FindPet", {Arg(petId)});
  // -1 is recorded and then returns null at once. Other ids are searched in carried, known and
  // then rest-room order, so an id present in two lists resolves to the earlier list.
  if (petId == -1) return nullptr;
  const int32_t index = IndexOfPet(petId);
  if (index >= 0) return &PetObject(index);
  for (size_t i = 0; i < g_pets.known.size(); ++i)
    if (static_cast<int32_t>(g_pets.known[i].show.dwFirstId) == petId) return &KnownPetObject(static_cast<int32_t>(i));
  for (size_t i = 0; i < g_pets.resting.size(); ++i)
    if (static_cast<int32_t>(g_pets.resting[i].show.dwFirstId) == petId) return RestingPet(static_cast<int32_t>(i));
  return nullptr;
}

void CSimRequestExt::RenamePet(int32_t petId, const wchar_t* name) {
  Sim().Record("IRequestSender::RenamePet", {Arg(petId), Arg(name ? name : L"")});
  SimPet* pet = FindCarriedPet(petId);
  if (!g_pets.answer || !pet) return;
  // Clears the whole name before copying at most kPetNameUnits characters, so no part of the old
  // name survives behind a shorter new one.
  std::fill(std::begin(pet->show.szName), std::end(pet->show.szName), L'\0');
  if (name) std::wcsncpy(pet->show.szName, name, kPetNameUnits);
  Sim().Publish(kPetRenamed, kOk, 0);
}

void CSimRequestExt::ReleasePet(int32_t petId) {
  Sim().Record("IRequestSender::ReleasePet", {Arg(petId)});
  const int32_t index = IndexOfPet(petId);
  // The request is recorded even when the game does not answer or the pet is not carried. In those
  // cases no state changes.
  if (!g_pets.answer || index < 0) return;
  STRU_HERO_INFO& hero = Items().heroInfo;
  // 0xFF marks "no battle pet". Releasing the battle pet clears it. Releasing an earlier pet
  // shifts its index down: with the battle pet at 3, releasing index 1 makes it 2, and releasing
  // index 4 leaves it 3.
  if (hero.byBattlePetIndex == index) {
    hero.byBattlePetIndex = 0xFF;
    Battle().heroBattlePetId = -1;
  } else if (hero.byBattlePetIndex != 0xFF && hero.byBattlePetIndex > index) {
    --hero.byBattlePetIndex;
  }
  if (g_pets.shownPetId == petId) g_pets.shownPetId = -1;
  // The pet is erased only after the battle and shown references are adjusted, because those
  // adjustments compare against the index before the erase.
  g_pets.carried.erase(g_pets.carried.begin() + index);
  Sim().Publish(kPetReleased, kOk, 0);
  Sim().Publish(kPetsChanged, 0, 0);
}

void CSimRequestExt::SetBattlePet(int32_t petId) {
  Sim().Record("IRequestSender::SetBattlePet", {Arg(petId)});
  if (!g_pets.answer) return;
  const int32_t index = IndexOfPet(petId);
  // An id that is not carried clears the battle pet instead of failing: the index becomes 0xFF and
  // the id -1.
  Items().heroInfo.byBattlePetIndex = index < 0 ? 0xFF : static_cast<uint8_t>(index);
  Battle().heroBattlePetId = index < 0 ? -1 : petId;
  Sim().Publish(kPetList, 0, 0);
}

void CSimRequestExt::UseItemOnPet(int32_t petId, int32_t bagPos) {
  Sim().Record("IRequestSender::UseItemOnPet", {Arg(petId), Arg(bagPos)});
  if (!g_pets.answer) return;
  // Items are looked up in container 2 by bag position. A found item gains a charge and loses one
  // remaining use, never going below zero.
  auto it = BagItems().items.find({2, bagPos});
  if (it != BagItems().items.end()) {
    ++it->second.charges;
    if (it->second.remainCount > 0) --it->second.remainCount;
  }
  // The held entry for that position is dropped whether or not the bag still had an item there.
  BagItems().held.erase({2, bagPos});
  Sim().Publish(kPetItemUsed, kOk, 0);
  Sim().Publish(kPetEquipChanged, static_cast<uint32_t>(petId), 0);
}

void CSimRequestExt::UseItemOnPetWithArgument(uint8_t container, uint8_t slot, int32_t petId, int32_t position,
                                              int32_t argument) {
  Sim().Record("IRequestSender::UseItemOnPetWithArgument",
               {Arg(container), Arg(slot), Arg(petId), Arg(position), Arg(argument)});
  SimPet* pet = FindCarriedPet(petId);
  if (!g_pets.answer || !pet) return;
  // The piece goes on; whatever the position held goes where the piece came from.
  SimBagItem piece;
  // Container 220 means the piece comes from the pet's own equipment, with slot as the equip
  // position. Any other container is a bag slot.
  if (container == 220) {
    auto from = pet->equip.find(slot);
    // A missing source piece ends the request without a publish.
    if (from == pet->equip.end()) return;
    piece = from->second;
    pet->equip.erase(from);
  } else {
    auto from = BagItems().items.find({container, slot});
    if (from == BagItems().items.end()) return;
    piece = from->second;
    BagItems().items.erase(from);
  }
  auto worn = pet->equip.find(position);
  // Swap: whatever the target position held goes back to the piece's source. If the pet wears A at
  // 3 and bag (2,5) holds B, moving B to 3 puts A in bag (2,5).
  if (worn != pet->equip.end()) {
    if (container == 220)
      pet->equip[slot] = worn->second;
    else
      BagItems().items[{container, slot}] = worn->second;
  }
  pet->equip[position] = piece;
  Sim().Publish(kPetEquipChanged, static_cast<uint32_t>(petId), 0);
}

void CSimRequestExt::SetPetCarryLimit(uint8_t limit) {
  Sim().Record("IRequestSender::SetPetCarryLimit", {Arg(limit)});
  if (!g_pets.answer) return;
  Items().heroInfo.byMaxPets = limit;
  Sim().Publish(kPetList, 0, 0);
}

void CSimRequestExt::AddPetPoints(int32_t petId, const uint16_t* counts) {
  // Missing counts are read as five zeros, and the log always shows five values.
  uint16_t c[5] = {};
  if (counts) std::copy(counts, counts + 5, c);
  Sim().Record("IRequestSender::AddPetPoints", {Arg(petId), Arg(c[0]), Arg(c[1]), Arg(c[2]), Arg(c[3]), Arg(c[4])});
  SimPet* pet = FindCarriedPet(petId);
  if (!g_pets.answer || !pet) return;
  // Request order strength, agility, constitution, intellect, tenacity onto the record's fields.
  const int fields[5] = {kPetStrength, kPetAgility, kPetConstitution, kPetIntellect, kPetTenacity};
  uint32_t sum = 0;
  for (int i = 0; i < 5; ++i) sum += c[i];
  // Points are spent from dwValueE. Counts 3,0,2,0,0 sum to 5: with 4 available the request is
  // answered with result 2016 and nothing changes, and with 6 available the attributes rise and 1
  // point remains.
  if (sum > pet->show.dwValueE) {
    Sim().Publish(kPetPointsAdded, 2016, 0);
    return;
  }
  // Each new attribute is cast to 16 bits, so a sum above 65535 wraps.
  for (int i = 0; i < 5; ++i) pet->show.wAttributes[fields[i]] = static_cast<uint16_t>(pet->show.wAttributes[fields[i]] + c[i]);
  pet->show.dwValueE -= sum;
  Sim().Publish(kPetDataChanged, static_cast<uint32_t>(petId), 0);
  Sim().Publish(kPetPointsAdded, kOk, 0);
}

void CSimRequestExt::SetPetPointPlan(int32_t petId, const uint16_t* plan) {
  uint16_t c[5] = {};
  if (plan) std::copy(plan, plan + 5, c);
  Sim().Record("IRequestSender::SetPetPointPlan", {Arg(petId), Arg(c[0]), Arg(c[1]), Arg(c[2]), Arg(c[3]), Arg(c[4])});
  SimPet* pet = FindCarriedPet(petId);
  if (!g_pets.answer || !pet) return;
  // Only the low 8 bits of each plan value are stored.
  for (int i = 0; i < 5; ++i) pet->show.byF[i] = static_cast<uint8_t>(c[i]);
  Sim().Publish(kPetDataChanged, static_cast<uint32_t>(petId), 0);
}

void CSimRequestExt::RaisePetAptitude(int32_t mainPetId, int32_t materialPetId, uint8_t code) {
  Sim().Record("IRequestSender::RaisePetAptitude", {Arg(mainPetId), Arg(materialPetId), Arg(code)});
  if (!g_pets.answer) return;
  constexpr uint32_t kRaiseResult = 0x200FC6, kRaiseChange = 0x200FCF;
  SimPet* main = FindCarriedPet(mainPetId);
  // Fails when the stocked result is not success, when either pet is not carried, or when a pet
  // would be fed to itself. The stocked result is sent if set, otherwise 2040. No pet is consumed.
  if (g_pets.raiseResult != kOk || !main || !FindCarriedPet(materialPetId) || mainPetId == materialPetId) {
    Sim().Publish(kRaiseResult, g_pets.raiseResult != kOk ? g_pets.raiseResult : 2040, 0);
    return;
  }
  // Codes 0..6: attack, defense, magic attack, magic defense, HP, speed, savvy (the record's words).
  static const int kWord[7] = {2, 4, 6, 8, 0, 10, 14};
  uint16_t value = 0;
  if (code < 7) {
    uint16_t& aptitude = main->show.wAptitudes[kWord[code]];
    // The change is applied in int and clamped at zero, so an aptitude of 30 with a change of -50
    // becomes 0.
    aptitude = static_cast<uint16_t>(std::max(0, aptitude + g_pets.raiseChange));
    value = aptitude;
  }
  // The material is erased after the main pet's aptitude is written. The main pointer is not used
  // afterwards, since the erase can shift later carried pets.
  g_pets.carried.erase(g_pets.carried.begin() + IndexOfPet(materialPetId));
  Sim().Publish(kPetsChanged, 0, 0);
  Sim().Publish(kRaiseResult, kOk, 0);
  // The change message is sent only for a nonzero change. Its first argument is the change cast to
  // 16 bits, so -5 arrives as 65531, and the second is the new aptitude.
  if (g_pets.raiseChange != 0)
    Sim().Publish(kRaiseChange, static_cast<uint16_t>(g_pets.raiseChange), value);
}

}  // namespace quenby
