/*
 * Serves the mentorship, achievement, marriage and player-search interfaces from one file-local
 * SimSocialWorld through a single CSimSocial object that implements all four. CSimCoreExt hands
 * that object out for each interface only while its present flag is set. Queries read the world
 * directly, while request calls only record themselves with Sim().Record, except Expel, which also
 * removes the apprentice. The Publish helpers store a reply in the world and post it, or its
 * address, under a fixed message code. ResetSocialWorld replaces the world and then drops the
 * wrappers CSimSocial caches, because they hold references to records of the old world.
 */
#include "quenby/SimSocial.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "SimWorldBases.h"
#include "quenby/MgrLogic.h"
#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"

namespace quenby {
namespace {

constexpr uint32_t kMsgCandidatePage = 0x200F19;
constexpr uint32_t kMsgWeddingSchedule = 0x201216;
constexpr uint32_t kMsgCouplePage = 0x201212;
constexpr uint32_t kMsgAchievement = 0x2004D8;
constexpr uint32_t kMsgClaimAnswer = 0x2004D9;
// Sent as the result word of the achievement-reached message.
constexpr uint32_t kSuccess = 0x80000000u;

// The world every social query reads; SocialWorld() exposes it for filling.
SimSocialWorld g_social;

// Shorthand for recording a call; calls without arguments record an empty list.
void Rec(const char* op, std::vector<std::string> args = {}) { Sim().Record(op, std::move(args)); }

// Holds a reference to an apprentice or master record inside g_social, so it is valid only while
// that record keeps its address.
class CSimMentor : public IMentorRecord {
 public:
  explicit CSimMentor(const SimMentor& record) : m_record(record) {}
  uint32_t GetId() const override { return m_record.id; }
  const wchar_t* GetName() const override { return m_record.name.c_str(); }
  bool IsExcluded() const override { return m_record.excluded; }
  bool IsOnline() const override { return m_record.online; }
  int32_t GetHeadPictureId() const override { return m_record.headPicId; }
  bool IsFemale() const override { return m_record.female; }
  uint8_t GetLevel() const override { return m_record.level; }
  int32_t GetBond() const override { return m_record.bond; }
  uint8_t GetJob() const override { return m_record.job; }
  // Compares addresses, not ids: two records sharing an id get separate wrappers.
  bool Wraps(const SimMentor& record) const { return &m_record == &record; }

 private:
  const SimMentor& m_record;
};

// Holds a reference into g_social.achievements; GetAchievement builds a fresh one on every call.
class CSimAchievement : public IAchievement {
 public:
  explicit CSimAchievement(const SimAchievement& a) : m_a(a) {}
  uint16_t GetId() const override { return m_a.id; }
  uint8_t GetClassId() const override { return m_a.classId; }
  const wchar_t* GetName() const override { return m_a.name.c_str(); }
  const wchar_t* GetInfoText1() const override { return m_a.info1.c_str(); }
  const wchar_t* GetInfoText2() const override { return m_a.info2.c_str(); }
  const wchar_t* GetIconFile() const override { return m_a.iconFile.c_str(); }
  // Writes the rect through out when given and also returns it by value.
  STRU_ICON_RECT GetIconRect(STRU_ICON_RECT* out) const override {
    if (out) *out = m_a.iconRect;
    return m_a.iconRect;
  }
  const wchar_t* GetHintIconFile() const override { return m_a.hintIconFile.c_str(); }
  STRU_ICON_RECT GetHintIconRect(STRU_ICON_RECT* out) const override {
    if (out) *out = m_a.hintIconRect;
    return m_a.hintIconRect;
  }
  bool IsReached() const override { return m_a.reached; }
  uint8_t GetState() const override { return m_a.state; }
  int32_t GetReachTime() const override { return m_a.reachTime; }
  uint32_t GetPoints() const override { return m_a.points; }
  uint8_t GetDetailKind() const override { return m_a.detailKind; }
  uint8_t GetFlags() const override { return m_a.flags; }
  uint8_t GetConditionCount() const override { return m_a.conditionCount; }
  // The caller picks the condition by setting index; an out-of-range index leaves the struct
  // untouched.
  void GetCondition(STRU_ACHIEVEMENT_CONDITION* condition) const override {
    if (!condition || condition->index >= m_a.conditions.size()) return;
    const uint8_t index = condition->index;
    *condition = m_a.conditions[index];
    condition->index = index;
  }

 private:
  const SimAchievement& m_a;
};

class CSimSocial : public IMasterMgr, public IAchievementMgr, public IMarriageMgr, public IPlayerSearch {
 public:
  // IPlayerSearch
  void SearchOnline(int32_t page) override { Rec("IPlayerSearch::SearchOnline", {Arg(page)}); }
  void SearchExact(int32_t playerId, const wchar_t* name) override {
    Rec("IPlayerSearch::SearchExact", {Arg(playerId), Arg(name ? name : L"")});
  }
  void SearchByConditions(int32_t playerId, int32_t mode, uint32_t first, uint32_t second) override {
    char bytes[32];
    // Each word becomes eight hex digits joined by a colon: 0x1A and 0x2 give "0000001A:00000002".
    std::snprintf(bytes, sizeof bytes, "%08X:%08X", first, second);
    Rec("IPlayerSearch::SearchByConditions", {Arg(playerId), Arg(mode), bytes});
  }
  // The bool and int arguments are ignored. With 10 results, searchFirst 12 and searchEnd 0, first
  // becomes 10 and end becomes 10, since an end of 0 means the whole list.
  const std::vector<STRU_SEARCH_RESULT>* GetResults(bool, int32_t, size_t* first, size_t* end) const override {
    if (g_social.searchResults.empty()) return nullptr;
    const size_t size = g_social.searchResults.size();
    if (first) *first = std::min(g_social.searchFirst, size);
    if (end) *end = g_social.searchEnd ? std::min(g_social.searchEnd, size) : size;
    return &g_social.searchResults;
  }

  // IMasterMgr
  uint8_t GetApprenticeCount() const override {
    return static_cast<uint8_t>(std::min<size_t>(g_social.apprentices.size(), 255));
  }
  IMentorRecord* GetApprentice(uint8_t index) override {
    return index < g_social.apprentices.size() ? Mentor(g_social.apprentices[index]) : nullptr;
  }
  // Apprentices are searched before the master, and the same record always yields the same wrapper
  // that GetApprentice gives.
  IMentorRecord* FindRelation(uint32_t playerId) override {
    for (const SimMentor& m : g_social.apprentices)
      if (m.id == playerId) return Mentor(m);
    if (g_social.hasMaster && g_social.master.id == playerId) return Mentor(g_social.master);
    return nullptr;
  }
  IMentorRecord* GetMaster() override { return g_social.hasMaster ? Mentor(g_social.master) : nullptr; }
  void AnswerRequest(bool accept) override { Rec("IMasterMgr::AnswerRequest", {Arg(accept ? 1 : 0)}); }
  void Expel(uint32_t playerId) override {
    Rec("IMasterMgr::Expel", {Arg(static_cast<int64_t>(playerId))});
    auto& list = g_social.apprentices;
    // Erase shifts the remaining records, so cached wrappers would refer to the wrong ones; the
    // whole cache, master included, is dropped, and pointers from before Expel must not be used
    // after it.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const SimMentor& m) { return m.id == playerId; }),
               list.end());
    m_mentors.clear();
  }
  void RequestCandidates(uint8_t kind, uint8_t page) override {
    Rec("IMasterMgr::RequestCandidates", {Arg(kind), Arg(page)});
  }
  uint8_t GetLastCandidatePage(uint8_t kind) const override {
    auto it = g_social.lastCandidatePage.find(kind);
    // 0 for a kind that has no recorded last page.
    return it == g_social.lastCandidatePage.end() ? 0 : it->second;
  }
  const std::vector<STRU_MASTER_CANDIDATE>* GetCandidates(uint8_t page, uint8_t kind) const override {
    // The map is keyed by kind then page, the reverse of the argument order.
    auto it = g_social.candidates.find({kind, page});
    return it == g_social.candidates.end() ? nullptr : &it->second;
  }
  // Matches on the playerId the caller puts in candidate and overwrites the whole struct on a hit.
  bool FindCandidate(uint8_t page, uint8_t kind, STRU_MASTER_CANDIDATE* candidate) const override {
    const auto* list = GetCandidates(page, kind);
    if (!list || !candidate) return false;
    for (const auto& c : *list)
      if (c.playerId == candidate->playerId) {
        *candidate = c;
        return true;
      }
    return false;
  }

  // IAchievementMgr
  void ClaimReward(uint16_t id) override { Rec("IAchievementMgr::ClaimReward", {Arg(id)}); }
  void GetClassIds(std::vector<uint8_t>* ids) const override {
    if (!ids) return;
    ids->clear();
    for (const auto& c : g_social.classes) ids->push_back(c.first);
  }
  // Fills the one shared m_class, so the record changes on the next GetClass, and its name points
  // into the world's string.
  const STRU_ACHIEVEMENT_CLASS* GetClass(uint8_t id) const override {
    for (const auto& c : g_social.classes)
      if (c.first == id) {
        m_class.id = id;
        m_class.name = c.second.c_str();
        return &m_class;
      }
    return nullptr;
  }
  void GetAchievementIds(std::vector<uint16_t>* ids) const override {
    if (!ids) return;
    ids->clear();
    for (const auto& a : g_social.achievements) ids->push_back(a.id);
  }
  IAchievement* GetAchievement(uint16_t id) override {
    SimAchievement* a = FindSimAchievement(id);
    if (!a) return nullptr;
    auto& slot = m_achievements[id];
    // Replacing the slot deletes the wrapper an earlier call returned for the same id; wrappers
    // for other ids survive.
    slot.reset(new CSimAchievement(*a));
    return slot.get();
  }
  uint32_t GetHeroPoints() const override { return g_social.heroPoints; }

  // IMarriageMgr
  bool GetWeddingKindIds(std::vector<uint16_t>* ids) const override {
    // False when wedding kinds are absent or ids is null; otherwise the list replaces the vector's
    // contents.
    if (!g_social.weddingKindsPresent || !ids) return false;
    *ids = g_social.weddingKindIds;
    return true;
  }
  const STRU_WEDDING_KIND* GetWeddingKind(uint16_t id) const override {
    auto it = g_social.weddingKinds.find(id);
    return it == g_social.weddingKinds.end() ? nullptr : &it->second;
  }
  // Two steps: skill id to level code through coupleSkillCodes, then code to level; a miss in
  // either gives null.
  const STRU_COUPLE_SKILL_LEVEL* GetCoupleSkillLevel(uint16_t skillId) const override {
    auto code = g_social.coupleSkillCodes.find(skillId);
    return code == g_social.coupleSkillCodes.end() ? nullptr : GetCoupleSkillLevelByCode(code->second);
  }
  const STRU_COUPLE_SKILL_LEVEL* GetCoupleSkillLevelByCode(uint16_t levelCode) const override {
    auto it = g_social.coupleLevels.find(levelCode);
    return it == g_social.coupleLevels.end() ? nullptr : &it->second;
  }
  bool HasPartner() const override { return g_social.hasPartner; }
  bool HasMaster() const override { return g_social.hasMaster; }
  bool IsMaster() const override { return g_social.isMaster; }
  const STRU_COUPLE_SKILL* GetCoupleSkill(uint8_t place) const override {
    auto it = g_social.coupleSkills.find(place);
    return it == g_social.coupleSkills.end() ? nullptr : &it->second;
  }
  uint32_t GetGoldIngots() const override { return g_social.goldIngots; }
  uint32_t GetGoldIngots2() const override { return g_social.goldIngots2; }
  uint32_t GetSilverNotes() const override { return g_social.silverNotes; }
  uint32_t GetSilver() const override { return g_social.silver; }
  void RequestWeddingSchedule() override { Rec("IRequestSender::RequestWeddingSchedule"); }
  void BookWedding(uint8_t kind, uint32_t hourSlot) override {
    Rec("IRequestSender::BookWedding", {Arg(kind), Arg(static_cast<int64_t>(hourSlot))});
  }
  void RequestCoupleList(uint8_t page, uint8_t rows) override {
    Rec("IRequestSender::RequestCoupleList", {Arg(page), Arg(rows)});
  }
  void StudyCoupleSkill(uint8_t place) override { Rec("IRequestSender::StudyCoupleSkill", {Arg(place)}); }

  // Drops every cached wrapper; needed whenever the records they reference are replaced.
  void Forget() {
    m_mentors.clear();
    m_achievements.clear();
  }

 private:
  // One wrapper per record, so repeated look-ups hand out the same object.
  IMentorRecord* Mentor(const SimMentor& record) {
    // Linear search by record address; a record not yet wrapped gets a new wrapper appended.
    for (const auto& m : m_mentors)
      if (m->Wraps(record)) return m.get();
    m_mentors.emplace_back(new CSimMentor(record));
    return m_mentors.back().get();
  }
  std::vector<std::unique_ptr<CSimMentor>> m_mentors;
  std::map<uint16_t, std::unique_ptr<CSimAchievement>> m_achievements;
  // Scratch record GetClass fills and returns; mutable because GetClass is const.
  mutable STRU_ACHIEVEMENT_CLASS m_class;
};

CSimSocial& Social() {
  // Function-local static, built on first use and shared by all four getters below.
  static CSimSocial social;
  return social;
}

}  // namespace

SimSocialWorld& SocialWorld() { return g_social; }

void ResetSocialWorld() {
  g_social = SimSocialWorld();
  // The world is replaced first, then the wrappers that referenced its old records are dropped.
  Social().Forget();
}

// First achievement with that id, or null.
SimAchievement* FindSimAchievement(uint16_t id) {
  for (SimAchievement& a : g_social.achievements)
    if (a.id == id) return &a;
  return nullptr;
}

// Replaces a stored achievement with the same id or appends a new one, then mirrors its name,
// flags and reach time into MgrWorld().achievements under that id, overwriting any earlier entry.
void PutSimAchievement(const SimAchievement& achievement) {
  if (SimAchievement* old = FindSimAchievement(achievement.id))
    *old = achievement;
  else
    g_social.achievements.push_back(achievement);
  STRU_MGR_ACHIEVEMENT announced;
  announced.name = achievement.name;
  announced.flags = achievement.flags;
  announced.time = achievement.reachTime;
  MgrWorld().achievements[achievement.id] = announced;
}

// The result and the page travel as the message's two values.
bool PublishCandidatePage(uint32_t result, uint8_t page) { return Sim().Publish(kMsgCandidatePage, result, page); }

bool PublishWeddingSchedule(int32_t result, uint64_t bookedMask) {
  g_social.schedule.result = result;
  g_social.schedule.bookedMask = bookedMask;
  // The receiver gets the address of g_social.schedule, so the data stays readable until the next
  // publish or reset.
  return Sim().Publish(kMsgWeddingSchedule, 0, reinterpret_cast<uintptr_t>(&g_social.schedule));
}

bool PublishCouplePage(int32_t result, uint8_t page, int32_t total, const std::vector<STRU_COUPLE_ENTRY>& entries) {
  STRU_COUPLE_PAGE& record = g_social.couplePage;
  record.result = result;
  record.page = page;
  record.total = total;
  record.entries = entries;
  // All entries are kept, but count is clamped: 300 entries give a count of 255.
  record.count = static_cast<uint8_t>(std::min<size_t>(entries.size(), 255));
  return Sim().Publish(kMsgCouplePage, 0, reinterpret_cast<uintptr_t>(&record));
}

bool PublishAchievementReached(uint16_t id) { return Sim().Publish(kMsgAchievement, kSuccess, id); }

bool PublishClaimAnswer(uint32_t result) { return Sim().Publish(kMsgClaimAnswer, result, 0); }

// Names come from the one contact store, then from the mentorship relations, then from the scene.
const wchar_t* CSimCoreExt::GetPlayerName(uint32_t playerId) {
  const SimMenuWorld& menu = MenuWorld();
  // Friends, blacklist and temporary contacts are checked in that order and the first match wins;
  // the messenger's id is cast to unsigned before comparing.
  for (const auto* store : {&menu.friends, &menu.blacklist, &menu.tempContacts}) {
    auto it = store->find(playerId);
    if (it != store->end()) return it->second.name;
  }
  if (menu.hasMessenger && static_cast<uint32_t>(menu.messenger.playerId) == playerId) return menu.messenger.name;
  for (const SimMentor& m : g_social.apprentices)
    if (m.id == playerId) return m.name.c_str();
  if (g_social.hasMaster && g_social.master.id == playerId) return g_social.master.name.c_str();
  auto scene = menu.sceneNames.find(playerId);
  // Null when no store, relation or scene knows the player.
  return scene == menu.sceneNames.end() ? nullptr : scene->second.c_str();
}

// All four getters hand out the same object, each gated by its own present flag.
IPlayerSearch* CSimCoreExt::GetPlayerSearch() { return g_social.playerSearchPresent ? &Social() : nullptr; }
IMasterMgr* CSimCoreExt::GetMasterMgr() { return g_social.masterMgrPresent ? &Social() : nullptr; }
IAchievementMgr* CSimCoreExt::GetAchievementMgr() { return g_social.achievementMgrPresent ? &Social() : nullptr; }
IMarriageMgr* CSimCoreExt::GetMarriageMgr() { return g_social.marriageMgrPresent ? &Social() : nullptr; }

}  // namespace quenby
