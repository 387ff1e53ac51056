// The battle command windows' side of the simulation (quenby/SimBattleCommands.h): the hero's
// generals and continuous automatic battle, his battle skill list, generals' skills and stunts, and
// the continuous automatic battle request.
#include "quenby/SimBattleCommands.h"

#include <algorithm>
#include <cwchar>

#include "SimSkillBases.h"
#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimBattle.h"
#include "quenby/SimItems.h"
#include "quenby/SimPets.h"

namespace quenby {
namespace {

// Published by SetContinuousAuto, and only while answerContinuous is set, so that windows learn
// the continuous automatic battle flag has changed.
constexpr uint32_t kContinuousTurns = 0x200BB2;

// The single shared state that the hero, request and skill manager methods below read and write.
// ResetBattleCommands replaces it with a default-constructed one, so stunt views and skill entry
// pointers taken before a reset must not be used after it.
SimBattleCommands g_state;

// The level data the demo pets' skills show in their tooltips.
class CDemoPetSkillData final : public ISkillData {
 public:
  STRU_SKILL_DATA_INFO info;
  // Returns the address of this object's own info, so the pointer stays valid for as long as the
  // object does.
  const STRU_SKILL_DATA_INFO* GetInfo() const override { return &info; }
};
// Two static instances, one for each demo pet, last for the whole program, which lets
// FillDemoBattle hand their addresses to pet skills.
CDemoPetSkillData g_petSkillData[2];

// Adapts one SimBattleStunt to both the stunt interface and the skill interface, and every getter
// reads through s, which GetStunt sets before handing the view out. Costs are fixed at zero with
// no cost source, and GetTipSkill returns the view itself, so a tooltip reads the same stunt
// entry.
class CStuntView final : public IBattleStunt, public ISkill {
 public:
  SimBattleStunt* s = nullptr;
  uint16_t GetId() const override { return s->entry.id; }
  bool IsEnabled() const override { return s->enabled; }
  uint8_t GetType() const override { return s->type; }
  const wchar_t* GetIconFile() const override { return s->entry.icon.c_str(); }
  int32_t* GetIconRect(int32_t* rect) const override {
    // Copies exactly four values of the entry's rectangle into the caller's buffer, which must
    // hold at least four, and returns that buffer.
    std::copy(s->entry.rect, s->entry.rect + 4, rect);
    return rect;
  }
  int32_t GetItemPosition() const override { return s->itemPosition; }
  ISkill* GetTipSkill() override { return this; }
  const wchar_t* GetName() const override { return s->entry.name.c_str(); }
  const wchar_t* GetDesc() const override { return s->entry.desc.c_str(); }
  int32_t GetRageCost() const override { return 0; }
  uint32_t GetBaseMpCost() const override { return 0; }
  int32_t GetLevel() const override { return s->entry.level; }
  ISkillData* GetCostSource() override { return nullptr; }
};

// Returns a pointer to the value stored in the map, or nullptr when the key is absent.
template <typename Map>
SimSkillEntry* Find(Map& map, int32_t key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// Template groups are keyed by the pair of profession and group, and nullptr means that profession
// has no such group.
std::vector<SimSkillEntry>* Group(uint8_t profession, uint8_t group) {
  auto it = g_state.templateGroups.find({profession, group});
  return it == g_state.templateGroups.end() ? nullptr : &it->second;
}

}  // namespace

SimBattleCommands& BattleCommands() { return g_state; }
void ResetBattleCommands() { g_state = SimBattleCommands(); }

// The hero.
uint8_t CSimHeroExt::GetGeneralId(uint8_t index) const { return index < 2 ? g_state.generalIds[index] : 0; }
// Only indices 0 and 1 name a general slot. Any other index gives 0xFFFFFFFF here and 0 from
// GetGeneralId.
uint32_t CSimHeroExt::GetGeneralUnitId(uint8_t index) const {
  return index < 2 ? g_state.generalUnitIds[index] : 0xFFFFFFFFu;
}
uint8_t CSimHeroExt::GetFormTemplateId() const { return g_state.formTemplateId; }
const STRU_ARENA_OPPONENT* CSimHeroExt::GetArenaOpponent() const {
  return g_state.hasArenaOpponent ? &g_state.arenaOpponent : nullptr;
}
// Only records the call and changes no state.
void CSimHeroExt::SetAutoBattleCheck(bool on) { Sim().Record("IHero::SetAutoBattleCheck", {Arg(on ? 1 : 0)}); }
bool CSimHeroExt::IsContinuousAuto() const { return g_state.continuousAuto; }
int32_t CSimHeroExt::GetContinuousRounds() const { return g_state.continuousRounds; }

// The request sender.
void CSimRequestExt::SetContinuousAuto(bool on) {
  Sim().Record("IRequestSender::SetContinuousAuto", {Arg(on ? 1 : 0)});
  // The flag is stored before the optional publish, so listeners that read IsContinuousAuto while
  // handling the message see the new value.
  g_state.continuousAuto = on;
  if (g_state.answerContinuous) Sim().Publish(kContinuousTurns, 0, 0);
}

// The skill manager.
const uint32_t* CSimSkillBookPart::GetSkillCodes(int32_t, int32_t* count) {
  // The first argument is ignored. The count is written only when a pointer is given, and an empty
  // list returns nullptr with a count of 0.
  if (count) *count = static_cast<int32_t>(g_state.skillCodes.size());
  return g_state.skillCodes.empty() ? nullptr : g_state.skillCodes.data();
}
uint8_t CSimSkillBookPart::GetSkillCount() const {
  // Clamped so that a list of more than 255 codes reports 255 instead of wrapping in the uint8_t.
  return static_cast<uint8_t>(std::min<size_t>(g_state.skillCodes.size(), 255));
}
int32_t CSimSkillBookPart::GetSpecialIndex(int32_t) const { return g_state.specialIndex; }
ISkillEntry* CSimSkillBookPart::GetSpecialSkill(int32_t index) {
  return SkillEntryView(Find(g_state.specialSkills, index));
}
void CSimSkillBookPart::SelectSkillSet(uint16_t skillSet) { Sim().Record("ISkillMgr::SelectSkillSet", {Arg(skillSet)}); }
uint8_t CSimSkillBookPart::FindTemplateGroup(uint8_t profession, uint8_t key) const {
  // Returns the key itself when that group exists for the profession and 255 otherwise, so 255 is
  // the not-found answer.
  return Group(profession, key) ? key : 255;
}
uint8_t CSimSkillBookPart::GetTemplateGroupSize(uint8_t profession, uint8_t group) const {
  const auto* skills = Group(profession, group);
  return skills ? static_cast<uint8_t>(std::min<size_t>(skills->size(), 255)) : 0;
}
ISkillEntry* CSimSkillBookPart::GetTemplateSkillAt(uint8_t profession, uint8_t group, uint8_t index, int32_t level) {
  // The level is only logged for later inspection; the skill returned depends on profession, group
  // and index alone.
  g_state.templateLevels.push_back(level);
  return GetTemplateSkill(profession, group, index);
}
ISkillEntry* CSimSkillBookPart::GetTemplateSkill(uint8_t profession, uint8_t group, uint8_t index) {
  auto* skills = Group(profession, group);
  // A missing group, or an index at or past the group's size, yields nullptr.
  return skills && index < skills->size() ? SkillEntryView(&(*skills)[index]) : nullptr;
}
ISkillEntry* CSimSkillBookPart::GetOwnSkill(int32_t index) { return SkillEntryView(Find(g_state.ownSkills, index)); }
void CSimSkillBookPart::PrepareGeneralSkills() { Sim().Record("ISkillMgr::PrepareGeneralSkills", {}); }
bool CSimSkillBookPart::HasStunts() const { return !g_state.stunts.empty(); }
IBattleStunt* CSimSkillBookPart::GetStunt(int32_t index) {
  // A ring of eight reusable views in which each call takes the next slot, so the ninth call
  // rebinds the view returned by the first. A caller must finish with a view before fetching eight
  // more.
  static CStuntView views[8];
  static size_t next = 0;
  auto it = g_state.stunts.find(index);
  // Only indices 0 to 9 that also exist in the stunt map give a view.
  if (index < 0 || index > 9 || it == g_state.stunts.end()) return nullptr;
  CStuntView* view = &views[next++ % 8];
  view->s = &it->second;
  return view;
}

// Sets up a demo battle: the hero and pet 30 on own slots 0 and 1, two opponents at 0x80 and 0x81,
// six skill codes, three free moves, two stunts backed by bag weapons, three potions, two carried
// pets, and the hero's life, mana and rage.
void FillDemoBattle() {
  SimBattle& b = Battle();
  b.units[0] = {Sim().Hero().id, 560, 380, 640, 480, false, 0};
  b.units[1] = {30, 660, 330, 720, 410, false, 0};
  b.units[0x80] = {0xF0000001u, 180, 140, 250, 230, false, 0};
  b.units[0x81] = {0xF0000002u, 280, 100, 340, 180, true, 0};
  b.petId = 30;
  b.heroBattlePetId = 30;
  g_state.autoRoundsLeft = 30;
  // Cleared first, so a second call rebuilds the six codes instead of growing the list to twelve.
  g_state.skillCodes.clear();
  SimSkillBook& book = SkillBook();
  if (book.lines.size() < 2) book.lines.resize(2);
  const wchar_t* icon = L"datafiles/imagesets/GameLook.png";
  for (uint8_t line = 0; line < 2; ++line)
    for (uint16_t i = 0; i < 3; ++i) {
      SimSkillEntry e;
      e.id = static_cast<uint16_t>(100 + line * 10 + i);
      e.name = L"技能" + std::to_wstring(e.id);
      e.icon = icon;
      e.tip = STRU_SKILL_DATA_INFO{};
      e.tip->name = e.name;
      e.tip->kind = 1;
      // An entry is added only when the line has fewer than i + 1 skills, so skills already in the
      // book are kept.
      if (book.lines[line].skills.size() <= i) book.lines[line].skills.push_back(e);
      const uint32_t code = static_cast<uint32_t>(line) << 16 | i;
      g_state.skillCodes.push_back(code);
      // Aimed at the opposing side, as the picker sends the code.
      b.skills[{static_cast<uint8_t>(EBattleSkillSource::kByKey), code}] = SimBattleSkill{};
    }
  // Free moves are keyed 0, 1 and 9 with ids 200, 201 and 209, which matches the count of 3 set
  // after the loop.
  for (uint32_t kind : {0u, 1u, 9u}) {
    SimSkillEntry e;
    e.id = static_cast<uint16_t>(200 + kind);
    e.name = L"绝招";
    e.icon = icon;
    e.tip = STRU_SKILL_DATA_INFO{};
    e.tip->name = e.name;
    e.tip->kind = 1;
    book.freeMoves[kind] = e;
  }
  book.freeMoveCount = 3;
  for (int32_t i = 0; i < 2; ++i) {
    SimBattleStunt s;
    s.entry.id = static_cast<uint16_t>(300 + i);
    s.entry.name = L"特技";
    s.entry.icon = icon;
    s.itemPosition = i;
    // Stunt i uses item position i, the same slot as the weapon placed in bag {0, i} below.
    g_state.stunts[i] = s;
    b.skills[{static_cast<uint8_t>(EBattleSkillSource::kStunt), static_cast<uint32_t>(i)}] = SimBattleSkill{};
    SimBagItem weapon;
    weapon.kind = 1;
    weapon.typeId = 1000u + static_cast<uint32_t>(i);
    BagItems().items[{0, i}] = weapon;
  }
  for (int32_t i = 0; i < 3; ++i) {
    SimBagItem potion;
    potion.kind = 2;
    potion.typeId = 5000u + static_cast<uint32_t>(i);
    potion.count = static_cast<uint16_t>(i + 1);
    potion.maxStack = 20;
    potion.icon.file = L"datafiles/imagesets/GameLook.png";
    potion.icon.right = potion.icon.bottom = 32;
    // Potions 5000 and 5001 are usable in battle but 5002 is left out of battleUsable; their
    // counts run 1, 2 and 3.
    if (i != 2) g_state.battleUsable.insert(potion.typeId);
    BagItems().items[{2, 60 + i}] = potion;
  }
  SimPets& pets = Pets();
  // Pets are created only when none are carried, so a repeat call keeps the existing ones. The
  // first pet's id 30 matches petId and heroBattlePetId above. Pet skills are then keyed by id <<
  // 8 | index, so pet 30's skill 0 gets key 7680.
  if (pets.carried.empty()) {
    for (int32_t i = 0; i < 2; ++i) {
      SimPet pet;
      pet.show.dwFirstId = static_cast<uint32_t>(30 + i);
      std::wcsncpy(pet.show.szName, i == 0 ? L"小白" : L"大黄", kPetNameUnits);
      pet.show.byLevel = static_cast<uint8_t>(10 + i);
      pet.show.byPopularityMax = 100;
      for (int32_t k = 0; k < 8; ++k) pet.show.wAttributes[k] = static_cast<uint16_t>(100 + k * 10 + i);
      for (int32_t k = 0; k < 15; ++k) pet.show.wAptitudes[k] = static_cast<uint16_t>(1000 + k);
      pet.skillCount = 1;
      SimPetSkill skill;
      skill.id = static_cast<uint16_t>(400 + i);
      skill.iconFile = icon;
      STRU_SKILL_DATA_INFO& level = g_petSkillData[i].info;
      level.name = i == 0 ? L"\u6251\u51fb" : L"\u6495\u54ac";
      level.description = L"\u5bf9\u4e00\u4e2a\u654c\u4eba\u9020\u6210\u4f24\u5bb3";
      level.kind = 1;
      level.manaCost = 10 + 5 * i;
      // Points at static storage, so the pointer stays valid after this function returns.
      skill.data = &g_petSkillData[i];
      pet.skills.push_back(skill);
      pets.carried.push_back(pet);
    }
  }
  // The pets' skills aim at the opposing side, looked up by the pet's id and the skill's index.
  for (const SimPet& pet : pets.carried)
    for (size_t k = 0; k < pet.skills.size(); ++k)
      b.skills[{static_cast<uint8_t>(EBattleSkillSource::kPetSkill), pet.show.dwFirstId << 8 | static_cast<uint32_t>(k)}] =
          SimBattleSkill{};
  Items().heroInfo.byBattlePetIndex = 0;
  Items().heroInfo.nLife = 1200;
  Items().heroInfo.nMana = 800;
  Items().heroInfo.nRage = 40;
}

}  // namespace quenby
