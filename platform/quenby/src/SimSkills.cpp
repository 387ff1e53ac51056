/*
 * Serves the skill manager, the formulation manager and several game-data, hero and request
 * queries out of one file-local SimSkillBook. SkillBook() exposes that book for filling, and
 * ResetSkillBook() replaces it with a default-constructed one. Lookups turn book records into
 * interface objects through small rings of reusable views, so a returned pointer shows its record
 * only until sixteen more views of the same kind have been handed out. Count queries clamp to 255,
 * and misses give null or 0. Actions such as StudySkill, DeleteFreeMove and the request sends
 * leave the book alone and only record their name and arguments with Sim().Record.
 */
#include <algorithm>

#include "SimSkillBases.h"
#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimSkills.h"

namespace quenby {

namespace {

// The single book every query here reads; callers fill it through SkillBook() before querying.
SimSkillBook g_book;

// Adapts one SimSkillEntry to ISkillEntry; every getter dereferences e, so e must be set (Hand
// does this) before use.
class CEntryView final : public ISkillEntry {
 public:
  SimSkillEntry* e = nullptr;
  uint16_t GetId() const override { return e->id; }
  const wchar_t* GetName() const override { return e->name.c_str(); }
  const wchar_t* GetDesc() const override { return e->desc.c_str(); }
  const wchar_t* GetIconFile() const override { return e->icon.c_str(); }
  // Copies the four ints of the record's rect into the caller's buffer, which must hold at least
  // four, and returns that same buffer.
  int32_t* GetIconRect(int32_t* rect) const override {
    std::copy(e->rect, e->rect + 4, rect);
    return rect;
  }
  uint8_t GetKind() const override { return e->kind; }
  int32_t GetLevel() const override { return e->level; }
  int32_t GetProficiency() const override { return e->proficiency; }
  int32_t GetProficiencyNeeded() const override { return e->proficiencyNeeded; }
  // The tip object is the view's own m_tip, which reads through the view, so after the ring
  // re-points the view the tip follows the new record.
  ISkillData* GetTipRecord() override { return e->tip ? &m_tip : nullptr; }
  uint32_t GetMoneyCost() const override { return e->moneyCost; }
  uint32_t GetExpCost() const override { return e->expCost; }
  // These two flags live in the battle-command state, not in the book: a skill counts as enabled
  // or level-usable unless its id is listed there.
  bool IsEnabled() const override { return BattleCommands().disabledSkills.count(e->id) == 0; }
  bool IsLevelUsable() const override { return BattleCommands().barredLevelSkills.count(e->id) == 0; }

 private:
  // Keeps only its owner view, not a record, so it stays valid when the view is reused; GetInfo
  // assumes the tip is engaged, which GetTipRecord checks first.
  class CTip final : public ISkillData {
   public:
    explicit CTip(CEntryView* owner) : m_owner(owner) {}
    const STRU_SKILL_DATA_INFO* GetInfo() const override { return &*m_owner->e->tip; }

   private:
    CEntryView* m_owner;
  };
  CTip m_tip{this};
};

class CLifeProView final : public ILifePro {
 public:
  SimLifePro* p = nullptr;
  const wchar_t* GetName() const override { return p->name.c_str(); }
  const wchar_t* GetDesc() const override { return p->desc.c_str(); }
  // Unlike the other strings this may be null, when the record has no extended description.
  const wchar_t* GetTipDesc() const override { return p->extDesc ? p->extDesc->c_str() : nullptr; }
  size_t GetProductAttribCount() const override { return 0; }
  uint8_t GetNumber() const override { return p->number; }
  const wchar_t* GetIconFile() const override { return p->icon.c_str(); }
  int32_t* GetIconRect(int32_t* rect) const override {
    std::copy(p->rect, p->rect + 4, rect);
    return rect;
  }
  uint8_t GetLevel() const override { return p->level; }
  uint16_t GetProficiency() const override { return p->proficiency; }
  uint16_t GetProficiencyMax() const override { return p->proficiencyMax; }
  uint32_t GetMoneyCost() const override { return p->moneyCost; }
  uint32_t GetExpCost() const override { return p->expCost; }
  uint16_t GetProduction() const override { return p->production; }
  bool CanForget() const override { return p->forgettable; }
  // Rebuilds the cache on each call, keeping only ids that SimFormulation resolves, so a group's
  // list can be shorter than its id list or empty; the reference returned is rewritten by the next
  // call on the same view.
  const std::map<uint8_t, std::vector<IFormulation*>>& GetFormulationGroups() const override {
    m_groups.clear();
    for (const auto& [key, ids] : p->groups) {
      auto& list = m_groups[key];
      for (int32_t id : ids)
        if (IFormulation* f = SimFormulation(id)) list.push_back(f);
    }
    return m_groups;
  }
  // Counts stored ids, not resolved formulations, so it can exceed the total of the lists
  // GetFormulationGroups returns; clamped to 0xFFFF.
  uint16_t GetFormulationCount() const override {
    size_t n = 0;
    for (const auto& group : p->groups) n += group.second.size();
    return static_cast<uint16_t>(std::min<size_t>(n, 0xFFFF));
  }
  // A profession is no recipe: nothing to make from it directly.
  int32_t GetId() const override { return p->number; }
  uint32_t GetProductId() const override { return 0; }
  const std::map<uint32_t, uint16_t>& GetMaterials() const override {
    // One shared empty map, alive for the whole program, so returning a reference to it is valid.
    static const std::map<uint32_t, uint16_t> none;
    return none;
  }
  uint32_t GetMakeSeconds() const override { return 0; }
  uint32_t GetEnergyCost() const override { return 0; }

 private:
  mutable std::map<uint8_t, std::vector<IFormulation*>> m_groups;
};

// Answers only for keys listed in g_book.levelKeys and fills only wKey of its one shared entry.
class CLevelTable final : public ISkillLevelTable {
 public:
  const STRU_SKILL_LEVEL_INFO* GetLevelEntry(uint16_t key) const override {
    const auto& keys = g_book.levelKeys;
    // Linear search; an unknown key gives null and leaves the previous entry untouched.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) return nullptr;
    m_entry.wKey = key;
    return &m_entry;
  }

 private:
  mutable STRU_SKILL_LEVEL_INFO m_entry;
};

// Entries are handed out through a ring of views so that a caller may hold a few at once.
template <typename View, typename Record>
View* Hand(Record* record) {
  // Each View type gets its own ring of 16 slots, shared by every caller.
  static View views[16];
  static size_t next = 0;
  // A null record returns null without using a slot, which is how InMap misses become null
  // results.
  if (!record) return nullptr;
  // The counter wraps through the slots: the 17th call reuses slot 0, re-pointing whatever the
  // first caller still holds.
  View* view = &views[next++ % 16];
  view->e = record;
  return view;
}

ISkillEntry* Entry(SimSkillEntry* record) { return Hand<CEntryView>(record); }

// Same ring scheme as Hand, in a separate ring, written out because this view's record field is p
// rather than e.
ILifePro* Pro(SimLifePro* record) {
  static CLifeProView views[16];
  static size_t next = 0;
  if (!record) return nullptr;
  CLifeProView* view = &views[next++ % 16];
  view->p = record;
  return view;
}

// Map nodes keep their address, so the pointer stays good until that key is erased or the book is
// reset.
SimSkillEntry* InMap(std::map<uint32_t, SimSkillEntry>& map, uint32_t index) {
  auto it = map.find(index);
  return it == map.end() ? nullptr : &it->second;
}

// Professions with a non-zero level, in lifePros order, rebuilt on every call; GetLearnedCount and
// GetLearnedAt agree only if the book is unchanged between them.
std::vector<SimLifePro*> Learned() {
  std::vector<SimLifePro*> out;
  for (auto& pro : g_book.lifePros)
    if (pro.level != 0) out.push_back(&pro);
  return out;
}

}  // namespace

SimSkillBook& SkillBook() { return g_book; }
ISkillEntry* SkillEntryView(SimSkillEntry* record) { return Entry(record); }
// Views handed out earlier still point into the old contents and must not be used afterwards.
void ResetSkillBook() { g_book = SimSkillBook(); }

// Returns the first profession with that number; later duplicates are never found.
SimLifePro* FindLifePro(uint8_t number) {
  for (auto& pro : g_book.lifePros)
    if (pro.number == number) return &pro;
  return nullptr;
}

uint8_t CSimSkillBookPart::GetLineCount() const { return static_cast<uint8_t>(std::min<size_t>(g_book.lines.size(), 255)); }
ISkillEntry* CSimSkillBookPart::GetLine(uint8_t line) {
  return line < g_book.lines.size() ? Entry(&g_book.lines[line].line) : nullptr;
}
uint8_t CSimSkillBookPart::GetLineSkillCount(uint8_t line) const {
  return line < g_book.lines.size() ? static_cast<uint8_t>(std::min<size_t>(g_book.lines[line].skills.size(), 255)) : 0;
}
ISkillEntry* CSimSkillBookPart::GetBattleSkill(uint8_t line, uint32_t entry) {
  // Callers may pass a whole shortcut id: the entry's number is its low byte.
  entry &= 0xFF;
  // For example, entry 0x0305 becomes 5, then both the line and that entry must exist in the book.
  if (line >= g_book.lines.size() || entry >= g_book.lines[line].skills.size()) return nullptr;
  return Entry(&g_book.lines[line].skills[entry]);
}
uint8_t CSimSkillBookPart::GetFreeMoveCount() const { return g_book.freeMoveCount; }
// Free moves, other skills and marriage skills are looked up by the low byte only, guild skills by
// the full index: 0x1204 finds key 4 here but key 0x1204 in GetGuildSkill.
ISkillEntry* CSimSkillBookPart::GetFreeMove(uint32_t index) { return Entry(InMap(g_book.freeMoves, index & 0xFF)); }
ISkillEntry* CSimSkillBookPart::GetOtherSkill(uint32_t index) { return Entry(InMap(g_book.otherSkills, index & 0xFF)); }
ISkillEntry* CSimSkillBookPart::GetGuildSkill(uint32_t index) { return Entry(InMap(g_book.guildSkills, index)); }
ISkillEntry* CSimSkillBookPart::GetMarriageSkill(uint32_t index) {
  return Entry(InMap(g_book.marriageSkills, index & 0xFF));
}
ISkillEntry* CSimSkillBookPart::GetUnitSkill(uint16_t skillId) {
  auto it = g_book.unitSkills.find(skillId);
  return it == g_book.unitSkills.end() ? nullptr : Entry(&it->second);
}
uint8_t CSimSkillBookPart::GetUnitLine(uint8_t unitKind, uint8_t lineRef) const {
  auto it = g_book.unitLines.find({unitKind, lineRef});
  // 255 marks a unit kind and line reference with no mapping.
  return it == g_book.unitLines.end() ? 255 : it->second;
}
uint8_t CSimSkillBookPart::GetUnitLineSkillCount(uint8_t unitKind, uint8_t line) const {
  auto it = g_book.unitLineSkills.find({unitKind, line});
  return it == g_book.unitLineSkills.end() ? 0 : static_cast<uint8_t>(std::min<size_t>(it->second.size(), 255));
}
// A unit's skill shows once the hero's line level reaches the level the skill's entry names.
ISkillEntry* CSimSkillBookPart::GetUnitLineSkill(uint8_t unitKind, uint8_t line, uint32_t index, int32_t level) {
  auto it = g_book.unitLineSkills.find({unitKind, line});
  // The level gate: an entry naming level 5 is null for level 4 and shown for level 5.
  if (it == g_book.unitLineSkills.end() || index >= it->second.size() || it->second[index].level > level) return nullptr;
  return Entry(&it->second[index]);
}
ISkillEntry* CSimSkillBookPart::FindUnitLineSkill(uint8_t unitKind, uint32_t line, uint32_t index) {
  if (line > 255) return nullptr;
  auto it = g_book.unitLineSkills.find({unitKind, static_cast<uint8_t>(line)});
  if (it == g_book.unitLineSkills.end() || index >= it->second.size()) return nullptr;
  return Entry(&it->second[index]);
}

const uint8_t* CSimSkillBookPart::GetNewSkills(int32_t which) const {
  // Only set 0 exists, and only when the book holds at least four bytes; the pointer is into the
  // vector and changes when newSkill does.
  return which == 0 && g_book.newSkill.size() >= 4 ? g_book.newSkill.data() : nullptr;
}

const STRU_SKILL_SHOW_INFO* CSimGameDataExt::GetUnitTemplate(uint8_t id) const {
  // The present flag decides: with it clear the answer is null even if the catalogue holds
  // entries.
  if (!g_book.unitCataloguePresent) return nullptr;
  for (const auto& unit : g_book.unitCatalogue)
    if (unit.id == id) return &unit;
  return nullptr;
}
const std::vector<STRU_SKILL_SHOW_INFO>* CSimGameDataExt::GetUnitTemplateList() const {
  return g_book.unitCataloguePresent ? &g_book.unitCatalogue : nullptr;
}
// Shared lookup for the record maps: address of the mapped value, or null when the key is absent.
template <typename Map, typename Key>
const typename Map::mapped_type* FindIn(const Map& map, Key key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}
const STRU_GUILD_SKILL_RECORD* CSimGameDataExt::GetGuildSkillRecord(uint16_t skillId) const {
  return FindIn(g_book.guildRecords, skillId);
}
const STRU_MARRIAGE_SKILL_RECORD* CSimGameDataExt::GetMarriageSkillRecord(uint16_t skillId) const {
  return FindIn(g_book.marriageRecords, skillId);
}
const STRU_EFFECT_RECORD* CSimGameDataExt::GetEffectRecord(uint32_t recordId) const {
  return FindIn(g_book.effects, recordId);
}
const STRU_MODEL_TEMPLATE* SimModelTemplate(uint16_t templateId) { return FindIn(g_book.modelTemplates, templateId); }
void CSimHeroExt::WalkToMapNpc(uint32_t mapId, uint32_t npcId) {
  Sim().Record("IHero::WalkToMapNpc", {Arg(mapId), Arg(npcId)});
}

void CSimSkillBookPart::DeleteFreeMove(uint8_t index) {
  Sim().Record("ISkillMgr::DeleteFreeMove", {Arg(index)});
}
const ISkillLevelTable* CSimSkillBookPart::GetLevelTable() const {
  // One table for all callers, handed out only while the book says a level table is present.
  static CLevelTable table;
  return g_book.levelTablePresent ? &table : nullptr;
}
void CSimSkillBookPart::StudySkill(int32_t skill, int32_t flags, uint8_t line) {
  Sim().Record("ISkillMgr::StudySkill", {Arg(skill), Arg(flags), Arg(line)});
}

uint8_t CSimLifeProPart::GetLifeProCount() const {
  return static_cast<uint8_t>(std::min<size_t>(g_book.lifePros.size(), 255));
}
ILifePro* CSimLifeProPart::GetLifeProAt(uint32_t index) {
  return index < g_book.lifePros.size() ? Pro(&g_book.lifePros[index]) : nullptr;
}
ILifePro* CSimLifeProPart::GetLifePro(uint8_t number) { return Pro(FindLifePro(number)); }
uint8_t CSimLifeProPart::GetLearnedCount() const { return static_cast<uint8_t>(Learned().size()); }
ILifePro* CSimLifeProPart::GetLearnedAt(uint32_t index) {
  // Index 0 is the first profession in book order whose level is non-zero.
  const auto learned = Learned();
  return index < learned.size() ? Pro(learned[index]) : nullptr;
}

bool SimQuestIds(std::vector<uint16_t>* ids) {
  // False when the quest list is absent or ids is null; otherwise the whole list replaces the
  // vector's contents.
  if (!g_book.questListPresent || !ids) return false;
  *ids = g_book.questIds;
  return true;
}
const STRU_QUEST_STATE* SimQuestState(uint16_t questId) {
  auto it = g_book.questStates.find(questId);
  return it == g_book.questStates.end() ? nullptr : &it->second;
}

float CSimHeroExt::GetProgress() const { return g_book.progress; }

void CSimRequestExt::SaveShortcut(uint8_t slot, uint32_t shortcutId) {
  Sim().Record("IRequestSender::SaveShortcut", {Arg(slot), Arg(shortcutId)});
}
void CSimRequestExt::UseFunction(uint32_t function) {
  Sim().Record("IRequestSender::UseFunction", {Arg(function)});
}
void CSimRequestExt::LearnLifePro(uint8_t number) { Sim().Record("IRequestSender::LearnLifePro", {Arg(number)}); }
void CSimRequestExt::ForgetLifePro(uint8_t number) { Sim().Record("IRequestSender::ForgetLifePro", {Arg(number)}); }
void CSimRequestExt::UpgradeLifePro(uint8_t number) {
  Sim().Record("IRequestSender::UpgradeLifePro", {Arg(number)});
}

}  // namespace quenby
