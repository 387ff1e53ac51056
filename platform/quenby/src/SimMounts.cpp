// The hero's mounts and the estate's pet training pool (quenby/SimMounts.h): the mount objects,
// the game data's level tables, and the mount, training and skill-binding requests with the
// game's answers.
#include <algorithm>
#include <iterator>

#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimItems.h"
#include "quenby/SimMounts.h"
#include "quenby/SimSheet.h"

namespace quenby {
namespace {

// The result value the requests treat as success; any other g_mounts.result makes them refuse and
// publish it.
constexpr uint32_t kOk = 0x80000000u;
// Event ids published back to the interface for each mount answer.
constexpr uint32_t kMountReleased = 0x2011AC, kMountRidden = 0x2011AD, kMountRefused = 0x2011AE,
                   kMountPoints = 0x2011AF, kMountBound = 0x2011B3, kMountUnbound = 0x2011B4;
constexpr uint32_t kTrainResult = 0x200A63, kPetBound = 0x200FD0, kPetUnbound = 0x200FD1;

// Holds the answer switch, the result, the extras, the level table and the training pool;
// ResetMounts also drops the cached mount objects.
SimMounts g_mounts;

// A mount of the hero's, by its id (its index is its place in the id order).
class CSimMount final : public IMount {
 public:
  // Set by MountObject before the object is handed out. Info and Extra look the id up on every
  // call, so after a release the object returns an empty name and null or zero data.
  int32_t id = -1;
  STRU_MOUNT_INFO* Info() const {
    auto it = Sheet().mounts.find(id);
    return it == Sheet().mounts.end() ? nullptr : &it->second;
  }
  SimMountExtra* Extra() const {
    auto it = g_mounts.extras.find(id);
    return it == g_mounts.extras.end() ? nullptr : &it->second;
  }
  int32_t GetId() const override { return id; }
  const wchar_t* GetName() const override { return Info() ? Info()->strName.c_str() : L""; }
  uint8_t GetIndex() const override {
    const auto& mounts = Sheet().mounts;
    return static_cast<uint8_t>(std::distance(mounts.begin(), mounts.find(id)));
  }
  const STRU_MOUNT_INFO* GetBindInfo() const override { return Info(); }
  const STRU_MOUNT_TYPE_INFO* GetTypeInfo() const override {
    return Extra() && Extra()->hasType ? &Extra()->type : nullptr;
  }
  uint8_t GetSkillCount() const override {
    return Extra() ? static_cast<uint8_t>(std::min<size_t>(Extra()->skills.size(), 8)) : 0;
  }
  IPetSkill* GetSkill(uint8_t index) override {
    SimMountExtra* extra = Extra();
    return extra && index < extra->skills.size() ? &extra->skills[index] : nullptr;
  }
  uint32_t GetModel() const override { return Extra() ? Extra()->model : 0; }
};

// A function-local map keeps object addresses stable across inserts; entries are made on first
// lookup and kept until ResetMounts.
std::map<int32_t, CSimMount>& Objects() {
  static std::map<int32_t, CSimMount> objects;
  return objects;
}

IMount* MountObject(int32_t id) {
  // Only ids in the sheet's mount table get an object.
  if (!Sheet().mounts.count(id)) return nullptr;
  CSimMount& mount = Objects()[id];
  mount.id = id;
  return &mount;
}

// The ridden mount's index in the hero's record follows the ridden id.
void SyncRiddenIndex() {
  const auto& mounts = Sheet().mounts;
  auto it = mounts.find(Sheet().riddenMount);
  // 0xFF means nothing ridden, including a riddenMount of -1; e.g. mounts {4, 9, 12} riding 9
  // gives index 1.
  Items().heroInfo.byRiddenMountIndex =
      it == mounts.end() ? 0xFF : static_cast<uint8_t>(std::distance(mounts.begin(), it));
}

// Publishes the refusal with the configured result as its value and tells the caller to stop; no
// state is changed.
bool Refused() {
  if (g_mounts.result == kOk) return false;
  Sim().Publish(kMountRefused, g_mounts.result, 0);
  return true;
}

}  // namespace

SimMounts& Mounts() { return g_mounts; }
void ResetMounts() {
  g_mounts = SimMounts();
  Objects().clear();
}

void AddSimMount(const STRU_MOUNT_INFO& info, const SimMountExtra& extra) {
  Sheet().mounts[info.nId] = info;
  g_mounts.extras[info.nId] = extra;
  // Re-synced because an insert can shift the ridden mount's place in id order.
  SyncRiddenIndex();
}

uint8_t CSimHeroExt::GetMountCount() const {
  // Clamped so the count fits uint8_t.
  return static_cast<uint8_t>(std::min<size_t>(Sheet().mounts.size(), 255));
}
IMount* CSimHeroExt::GetMountByIndex(uint8_t index) {
  const auto& mounts = Sheet().mounts;
  if (index >= mounts.size()) return nullptr;
  // Steps through the id-ordered map, so indexes follow ascending ids.
  return MountObject(std::next(mounts.begin(), index)->first);
}
IMount* CSimHeroExt::FindMount(int32_t mountId) { return MountObject(mountId); }
IMount* CSimCoreExt::FindMount(int32_t mountId) {
  // Only the core's lookup is recorded; the hero's FindMount above is silent.
  Sim().Record("IGameCore::FindMount", {Arg(mountId)});
  return MountObject(mountId);
}

uint8_t CSimGameDataExt::GetPetLevelForExp(uint8_t level, int64_t& experience) const {
  // From the level before the one asked for, each next level's experience is taken while the sum
  // covers it; the sum comes back as what the levels passed took.
  uint8_t reached = static_cast<uint8_t>(level - 1);
  int64_t spent = 0;
  for (;;) {
    const int32_t need = GetPetLevelExp(static_cast<uint8_t>(reached + 1));
    // Stops at a missing level (negative need), at 255, or when what is left can't cover the next
    // level. E.g. level 3 with 250 experience, 100 needed for level 3 and 120 for level 4: it
    // reaches 3 (spent 100), then 4 (spent 220), then stops if level 5 costs more than 30,
    // returning 4 and 220.
    if (need < 0 || reached == 255 || experience - spent < need) break;
    spent += need;
    ++reached;
  }
  experience = spent;
  return reached;
}

const STRU_MOUNT_LEVEL_INFO* CSimGameDataExt::GetMountLevelInfo(uint8_t level) const {
  auto it = g_mounts.levels.find(level);
  return it == g_mounts.levels.end() ? nullptr : &it->second;
}

int32_t CSimHomeExt::GetTrainExp() const { return g_mounts.trainExp; }
int64_t CSimHomeExt::GetTrainExpMax() const { return g_mounts.trainExpMax; }

void CSimRequestExt::AddMountPoints(int32_t mountId, uint16_t strength, uint16_t agility, uint16_t constitution,
                                    uint16_t intellect, uint16_t tenacity) {
  Sim().Record("IRequestSender::AddMountPoints",
               {Arg(mountId), Arg(strength), Arg(agility), Arg(constitution), Arg(intellect), Arg(tenacity)});
  auto it = Sheet().mounts.find(mountId);
  // Nothing is answered while answer is off or for an unknown mount, and short-circuiting means
  // Refused only publishes for a known mount.
  if (!g_mounts.answer || it == Sheet().mounts.end() || Refused()) return;
  STRU_MOUNT_INFO& m = it->second;
  const uint32_t total = uint32_t{strength} + agility + constitution + intellect + tenacity;
  // The low 16 bits of dwPotential cap the points spent; e.g. a potential of 10 against 4+3+2+1+1
  // = 11 is refused.
  if (total > (m.dwPotential & 0xFFFF)) {
    Sim().Publish(kMountRefused, 26017, 0);
    return;
  }
  // The record keeps constitution, strength, intellect, agility, tenacity.
  const uint16_t added[5] = {constitution, strength, intellect, agility, tenacity};
  // Each attribute grows by its share, and the cast keeps each sum in 16 bits.
  for (int i = 0; i < 5; ++i) m.awAttributes[i] = static_cast<uint16_t>(m.awAttributes[i] + added[i]);
  m.dwPotential -= total;
  Sim().Publish(kMountPoints, static_cast<uint32_t>(mountId), 0);
}

void CSimRequestExt::ReleaseMount(int32_t mountId) {
  Sim().Record("IRequestSender::ReleaseMount", {Arg(mountId)});
  if (!g_mounts.answer || !Sheet().mounts.count(mountId) || Refused()) return;
  // Sheet entry and extras both go, and then the ridden index is recomputed because later mounts
  // shift down by one.
  Sheet().mounts.erase(mountId);
  g_mounts.extras.erase(mountId);
  SyncRiddenIndex();
  Sim().Publish(kMountReleased, static_cast<uint32_t>(mountId), 0);
}

void CSimRequestExt::BindMountSkill(int32_t mountId, uint8_t slot) {
  Sim().Record("IRequestSender::BindMountSkill", {Arg(mountId), Arg(slot)});
  IMount* mount = MountObject(mountId);
  // An invalid slot or unknown mount ends the request silently, before any refusal is published.
  IPetSkill* skill = mount ? mount->GetSkill(slot) : nullptr;
  if (!g_mounts.answer || !skill || Refused()) return;
  STRU_MOUNT_INFO& m = Sheet().mounts[mountId];
  // Binding replaces whatever was bound; the count is set to 1, not incremented.
  m.byBoundSkillCount = 1;
  m.wBoundSkillId = skill->GetId();
  Sim().Publish(kMountBound, static_cast<uint32_t>(mountId), 0);
}

void CSimRequestExt::UnbindMountSkill(int32_t mountId, uint8_t slot) {
  Sim().Record("IRequestSender::UnbindMountSkill", {Arg(mountId), Arg(slot)});
  if (!g_mounts.answer || !Sheet().mounts.count(mountId) || Refused()) return;
  STRU_MOUNT_INFO& m = Sheet().mounts[mountId];
  m.byBoundSkillCount = 0;
  m.wBoundSkillId = 0;
  Sim().Publish(kMountUnbound, static_cast<uint32_t>(mountId), 0);
}

void CSimRequestExt::TrainPet(uint8_t petIndex, uint32_t experience) {
  Sim().Record("IRequestSender::TrainPet", {Arg(petIndex), Arg(experience)});
  if (!g_mounts.answer) return;
  // When the result isn't success it is published as is; otherwise a fixed code is published for a
  // bad pet index or for more experience than the pool holds.
  if (g_mounts.result != kOk || petIndex >= Pets().carried.size() ||
      static_cast<int64_t>(experience) > g_mounts.trainExp) {
    Sim().Publish(kTrainResult, g_mounts.result != kOk ? g_mounts.result : 2066, 0);
    return;
  }
  SimPet& pet = Pets().carried[petIndex];
  // The pool drops by the amount and the pet's points rise by it; e.g. a pool of 500 trained for
  // 120 leaves 380.
  g_mounts.trainExp -= static_cast<int32_t>(experience);
  pet.show.qwPoints += experience;
  Sim().Publish(kTrainResult, kOk, 0);
}

namespace {
// Marks or unmarks the pet's skill at a slot in its state record; false when nothing changed.
bool MarkPetSkill(int32_t petId, uint8_t slot, bool bind) {
  SimPet* pet = FindCarriedPet(petId);
  if (!pet || slot >= pet->skills.size()) return false;
  STRU_PET_SHOW_INFO& show = pet->show;
  const uint16_t id = pet->skills[slot].id;
  // end is the first free mark slot, with the count clamped to the array size.
  uint16_t* end = show.wMarkedSkills + std::min<int>(show.byMarkedSkillCount, kPetMarkedSkills);
  uint16_t* at = std::find(show.wMarkedSkills, end, id);
  if (bind) {
    // Refuses a skill already marked, and refuses any mark once three are held.
    if (at != end || show.byMarkedSkillCount >= 3) return false;
    *end = id;
    ++show.byMarkedSkillCount;
  } else {
    if (at == end) return false;
    // Later marks shift down over the removed one and the freed last slot is zeroed, keeping marks
    // packed at the front.
    std::copy(at + 1, end, at);
    *(end - 1) = 0;
    --show.byMarkedSkillCount;
  }
  return true;
}
}  // namespace

void CSimRequestExt::BindPetSkill(int32_t petId, uint8_t slot) {
  Sim().Record("IRequestSender::BindPetSkill", {Arg(petId), Arg(slot)});
  // Published only when the mark actually changed.
  if (g_mounts.answer && MarkPetSkill(petId, slot, true)) Sim().Publish(kPetBound, static_cast<uint32_t>(petId), 0);
}

void CSimRequestExt::UnbindPetSkill(int32_t petId, uint8_t slot) {
  Sim().Record("IRequestSender::UnbindPetSkill", {Arg(petId), Arg(slot)});
  if (g_mounts.answer && MarkPetSkill(petId, slot, false))
    Sim().Publish(kPetUnbound, static_cast<uint32_t>(petId), 0);
}

// Riding (a mount id) and dismounting (-1) are the sheet's rest request; answered here.
void AnswerRide(int32_t mountId) {
  if (!g_mounts.answer) return;
  // -1 dismounts and needs no table entry; any other id must be a known mount.
  if (mountId != -1 && !Sheet().mounts.count(mountId)) return;
  if (Refused()) return;
  Sheet().riddenMount = mountId;
  SyncRiddenIndex();
  Sim().Publish(kMountRidden, static_cast<uint32_t>(mountId), 0);
}

}  // namespace quenby
