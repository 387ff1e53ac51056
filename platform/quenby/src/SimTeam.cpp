// The team manager, the hero's team, its lists and the team windows' other game logic.
#include <algorithm>

#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimTeam.h"
#include "quenby/WorldLogic.h"
#include "tolvane/MapMgr.h"

namespace quenby {
namespace {

// Team state for this file. hasTeam, the invitations, the pending battle invite and following are
// kept in World() instead.
SimTeamWorld g_team;

void Rec(const std::string& op, std::vector<std::string> args = {}) { Sim().Record(op, std::move(args)); }

class CMemberView final : public ITeamMember {
 public:
  // Set by CTeamObjects::View. It points into g_team.members, so it is valid only until the
  // members are replaced.
  const SimTeamMember* m = nullptr;
  const wchar_t* GetName() const override { return m->name.c_str(); }
  uint8_t GetJob() const override { return m->job; }
  int32_t GetLevel() const override { return m->level; }
  int32_t GetMapId() const override { return m->mapId; }
  uint32_t GetId() const override { return m->id; }
  int32_t GetStatus() const override { return m->status; }
  int32_t GetHeadId() const override { return m->headId; }
  bool HasCustomHead() const override { return m->customHead; }
};

// The invitations, which also hold the team search's pages.
class CInvitationList final : public ITeamList {
 public:
  // The count comes from invitationIds, while names come from the parallel invitationNames. Add
  // keeps the two lists the same length.
  int32_t GetCount() const override { return static_cast<int32_t>(World().invitationIds.size()); }
  // Always reports index 0.
  int32_t GetCurrentIndex() const override { return 0; }
  const wchar_t* GetNameAt(int32_t index) const override {
    // An index outside the name list gives an empty string.
    if (index < 0 || static_cast<size_t>(index) >= World().invitationNames.size()) return L"";
    return World().invitationNames[static_cast<size_t>(index)].c_str();
  }
  bool Contains(uint32_t playerId) const override {
    for (uint32_t id : World().invitationIds)
      if (id == playerId) return true;
    return false;
  }
  // Records the call, then appends the id with an empty name. Duplicates are not checked.
  void Add(uint32_t playerId) override {
    Rec("ITeamList::Add", {Arg(playerId)});
    World().invitationIds.push_back(playerId);
    World().invitationNames.push_back(L"");
  }
  int32_t GetPendingInvite() const override { return World().pendingBattleInvite; }
  // Returns a pointer into the pages map, or null for a page that was never filled.
  const std::vector<STRU_TEAM_LIST_ENTRY>* GetPage(uint8_t page) const override {
    auto it = g_team.pages.find(page);
    return it == g_team.pages.end() ? nullptr : &it->second;
  }
  bool HasPage(uint8_t page) const override { return g_team.pages.count(page) > 0; }
  bool IsApplied(uint32_t leaderId) const override { return g_team.applied.count(leaderId) > 0; }
  // Searches the pages in ascending page order and returns the first entry with that leader.
  const STRU_TEAM_LIST_ENTRY* FindEntry(uint32_t leaderId) const override {
    for (const auto& page : g_team.pages)
      for (const STRU_TEAM_LIST_ENTRY& entry : page.second)
        if (entry.dwLeaderId == leaderId) return &entry;
    return nullptr;
  }
};

// Only the count, the names, Contains and GetAt read g_team.applicants. Every other member gives a
// fixed answer.
class CApplicationList final : public ITeamList {
 public:
  int32_t GetCount() const override { return static_cast<int32_t>(g_team.applicants.size()); }
  int32_t GetCurrentIndex() const override { return 0; }
  const wchar_t* GetNameAt(int32_t index) const override {
    const STRU_TEAM_APPLICANT* a = GetAt(index);
    return a ? a->name.c_str() : L"";
  }
  bool Contains(uint32_t id) const override {
    for (const auto& a : g_team.applicants)
      if (a.dwId == id) return true;
    return false;
  }
  void Add(uint32_t) override {}
  int32_t GetPendingInvite() const override { return -1; }
  const std::vector<STRU_TEAM_LIST_ENTRY>* GetPage(uint8_t) const override { return nullptr; }
  bool HasPage(uint8_t) const override { return false; }
  bool IsApplied(uint32_t) const override { return false; }
  const STRU_TEAM_LIST_ENTRY* FindEntry(uint32_t) const override { return nullptr; }
  // Returns null for an index outside the applicant list.
  const STRU_TEAM_APPLICANT* GetAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= g_team.applicants.size()) return nullptr;
    return &g_team.applicants[static_cast<size_t>(index)];
  }
};

// One object serves as the team, the team manager and the instance manager. SimTeamMgr,
// SimInstanceMgr and GetTeam all return it.
class CTeamObjects final : public ITeam, public ITeamMgr, public IInstanceMgr {
 public:
  // ITeam
  ITeamList* GetApplications() override { return &m_applications; }
  bool IsFollowing() const override { return World().teamFollowing; }
  void StopFollowing() override {
    Rec("ITeam::StopFollowing");
    World().teamFollowing = false;
  }
  // The count is capped at 5. For example, with 7 members it gives 5, so GetMemberAt never reaches
  // the sixth member.
  uint8_t GetMemberCount() const override {
    return static_cast<uint8_t>(std::min<size_t>(g_team.members.size(), 5));
  }
  // The slot picks one of the 12 views: 0 to 4 for GetMemberAt, 5 for FindMember, 6 for GetLeader,
  // and 7 to 11 for GetMemberAtPosition. A pointer from one getter is repointed only by a later
  // call using the same slot.
  ITeamMember* View(const SimTeamMember* m, int slot) {
    if (!m) return nullptr;
    m_views[slot].m = m;
    return &m_views[slot];
  }
  ITeamMember* GetMemberAt(int32_t index) override {
    if (index < 0 || index >= GetMemberCount()) return nullptr;
    return View(&g_team.members[static_cast<size_t>(index)], index);
  }
  const SimTeamMember* Find(uint32_t id) const {
    for (const auto& m : g_team.members)
      if (m.id == id) return &m;
    return nullptr;
  }
  ITeamMember* FindMember(uint32_t id) override { return View(Find(id), 5); }
  ITeamMember* GetLeader() override { return View(Find(g_team.leaderId), 6); }
  // Returns the index in the full member list, not capped at 5, or -1 if the id is absent.
  int32_t GetMemberIndex(uint32_t id) const override {
    for (size_t i = 0; i < g_team.members.size(); ++i)
      if (g_team.members[i].id == id) return static_cast<int32_t>(i);
    return -1;
  }
  uint8_t GetTactic() const override { return g_team.tactic; }
  ITeamMember* GetMemberAtPosition(int32_t position) override {
    // Each position holds a member id, or -1 when empty. A position outside 0 to 4 or an empty one
    // gives null, and so does an id no longer among the members.
    if (position < 0 || position > 4 || g_team.positions[position] == -1) return nullptr;
    return View(Find(static_cast<uint32_t>(g_team.positions[position])), 7 + position);
  }
  // Null out-parameters are skipped.
  void GetRecruitInfo(uint8_t* lowest, uint8_t* highest, uint8_t* mask) const override {
    if (lowest) *lowest = g_team.recruit[0];
    if (highest) *highest = g_team.recruit[1];
    if (mask) *mask = g_team.recruit[2];
  }
  // This and SetRecruitInfo record under different names but write the same three bytes.
  void StoreRecruitInfo(uint8_t lowest, uint8_t highest, uint8_t mask) override {
    Rec("ITeam::StoreRecruitInfo", {Arg(lowest), Arg(highest), Arg(mask)});
    g_team.recruit[0] = lowest;
    g_team.recruit[1] = highest;
    g_team.recruit[2] = mask;
  }
  bool IsInvitePending() const override { return g_team.invitePending; }
  int32_t GetApplicantCount() const override {
    // Returns -1 while applicantsPresent is unset, which tells "no list yet" apart from an empty
    // list (0).
    return g_team.applicantsPresent ? static_cast<int32_t>(g_team.applicants.size()) : -1;
  }
  const STRU_TEAM_APPLICANT* GetApplicant(int32_t index) const override { return m_applications.GetAt(index); }

  // ITeamMgr
  void AcceptInvite() override { Rec("ITeamMgr::AcceptInvite"); }
  void RequestTeamList(int32_t page, uint32_t mapId) override {
    Rec("ITeamMgr::RequestTeamList", {Arg(page), Arg(mapId)});
  }
  void AcceptInviteAt(int32_t index) override { Rec("ITeamMgr::AcceptInviteAt", {Arg(index)}); }
  void DeclineInviteAt(int32_t index) override { Rec("ITeamMgr::DeclineInviteAt", {Arg(index)}); }
  void ApplyToTeam(uint32_t playerId) override { Rec("ITeamMgr::ApplyToTeam", {Arg(playerId)}); }
  void InviteToTeam(uint32_t playerId) override { Rec("ITeamMgr::InviteToTeam", {Arg(playerId)}); }
  void RefreshTeam() override { Rec("ITeamMgr::RefreshTeam"); }
  // The team object also answers an invitation while the hero has no team yet.
  ITeam* GetTeam() override { return World().hasTeam || g_team.invitePending ? this : nullptr; }
  ITeamList* GetInvitations() override { return &m_invitations; }
  // Unlike GetTeam, this ignores a pending invite.
  ITeam* GetHeroTeam() override { return World().hasTeam ? this : nullptr; }
  void AcceptApplicant(uint32_t id) override { Rec("ITeamMgr::AcceptApplicant", {Arg(id)}); }
  void RefuseApplicant(uint32_t id) override { Rec("ITeamMgr::RefuseApplicant", {Arg(id)}); }
  void ClearApplicants() override {
    Rec("ITeamMgr::ClearApplicants");
    // The applicant list is cleared locally as well as recorded.
    g_team.applicants.clear();
  }
  void KickMember(uint32_t id) override { Rec("ITeamMgr::KickMember", {Arg(id)}); }
  void DisbandTeam() override { Rec("ITeamMgr::DisbandTeam"); }
  void LeaveTeam() override { Rec("ITeamMgr::LeaveTeam"); }
  void StepAway() override { Rec("ITeamMgr::StepAway"); }
  void ReturnToTeam() override { Rec("ITeamMgr::ReturnToTeam"); }
  void SummonMembers() override { Rec("ITeamMgr::SummonMembers"); }
  void TransferLeader(uint32_t id) override { Rec("ITeamMgr::TransferLeader", {Arg(id)}); }
  void SetRecruitInfo(uint8_t lowest, uint8_t highest, uint8_t mask) override {
    Rec("ITeamMgr::SetRecruitInfo", {Arg(lowest), Arg(highest), Arg(mask)});
    g_team.recruit[0] = lowest;
    g_team.recruit[1] = highest;
    g_team.recruit[2] = mask;
  }
  void RefuseInvite() override { Rec("ITeamMgr::RefuseInvite"); }
  void CreateTeam() override { Rec("ITeamMgr::CreateTeam"); }
  // Only the ids are recorded, and g_team.positions is left unchanged. Null ids or a count of 0 or
  // less record no arguments.
  void SetPositions(const int32_t* ids, int32_t count) override {
    std::vector<std::string> args;
    for (int32_t i = 0; ids && i < count; ++i) args.push_back(Arg(ids[i]));
    Rec("ITeamMgr::SetPositions", args);
  }
  // IInstanceMgr
  std::vector<STRU_TEAM_INST_INFO> GetPage(uint8_t page) const override {
    // Only page 0 has instances. Any other page is empty.
    return page == 0 ? g_team.instances : std::vector<STRU_TEAM_INST_INFO>{};
  }
  const STRU_TEAM_INST_INFO* GetInstanceInfo(int32_t index) const override {
    if (index < 0 || static_cast<size_t>(index) >= g_team.instances.size()) return nullptr;
    return &g_team.instances[static_cast<size_t>(index)];
  }
  uint8_t GetInstanceCount() const override {
    // The count is capped at 255 to fit the uint8_t result.
    return static_cast<uint8_t>(std::min<size_t>(g_team.instances.size(), 255));
  }
  // Returns the first instance with that id.
  const STRU_TEAM_INST_INFO* FindById(uint16_t id) const override {
    for (const auto& i : g_team.instances)
      if (i.wId == id) return &i;
    return nullptr;
  }
  void NoteOpenedInstance(uint32_t a, uint32_t b) override {
    Rec("IInstanceMgr::NoteOpenedInstance", {Arg(a), Arg(b)});
  }

 private:
  CInvitationList m_invitations;
  CApplicationList m_applications;
  CMemberView m_views[12];
};

// A function-local static built on first use, so both getters below return the same object.
CTeamObjects& Objects() {
  static CTeamObjects objects;
  return objects;
}

}  // namespace

SimTeamWorld& TeamWorld() { return g_team; }
void ResetTeamWorld() { g_team = SimTeamWorld(); }
ITeamMgr* SimTeamMgr() { return &Objects(); }
IInstanceMgr* SimInstanceMgr() { return &Objects(); }
bool SimStoryQuests(std::vector<STRU_TEAM_QUEST>* quests) {
  // Leaves quests untouched and returns false while questIdsPresent is unset. A null quests
  // pointer asks only whether the list is present.
  if (!g_team.questIdsPresent) return false;
  if (quests) *quests = g_team.quests;
  return true;
}

// The hero's formations and busy state.
uint64_t CSimHeroExt::GetLearnedTactics() const { return g_team.learnedTactics; }
uint8_t CSimHeroExt::GetTactic() const { return g_team.heroTactic; }
bool CSimHeroExt::HasCurrentAction() const { return g_team.currentAction; }
// Records the call and clears the busy flag, so HasCurrentAction then returns false.
void CSimHeroExt::StopCurrentAction() {
  Rec("IHero::StopCurrentAction");
  g_team.currentAction = false;
}
// Records only.
void CSimHeroExt::BeginInfoRequest(uint8_t kind) { Rec("IHero::BeginInfoRequest", {Arg(kind)}); }

// The formation table and the maps the team windows list.
const std::vector<STRU_TACTIC_RECORD>* CSimGameDataExt::GetTacticTable() const { return &g_team.tactics; }
// Returns the first formation whose byId matches, or null.
const STRU_TACTIC_RECORD* CSimGameDataExt::GetTactic(uint8_t id) const {
  for (const auto& t : g_team.tactics)
    if (t.byId == id) return &t;
  return nullptr;
}
const std::vector<STRU_LEVEL_MAP>* CSimGameDataExt::GetLevelMapList() const { return &g_team.levelMaps; }
bool CSimGameDataExt::IsTeamSearchMap(uint32_t mapId) const { return g_team.searchMaps.count(mapId) > 0; }

// The team windows' requests.
void CSimRequestExt::RequestPlayerData(uint32_t id) { Rec("IRequestSender::RequestPlayerData", {Arg(id)}); }
void CSimRequestExt::RequestTeamMatePositions(uint32_t sequence) {
  Rec("IRequestSender::RequestTeamMatePositions", {Arg(sequence)});
}
void CSimRequestExt::ChangeTactic(uint8_t id) { Rec("IRequestSender::ChangeTactic", {Arg(id)}); }
void CSimRequestExt::SendTeamNotice(uint8_t aim, uint32_t target, uint8_t lowest, uint8_t highest, uint8_t mask) {
  Rec("IRequestSender::SendTeamNotice", {Arg(aim), Arg(target), Arg(lowest), Arg(highest), Arg(mask)});
}

void SetTeamMembers(const std::vector<SimTeamMember>& members) {
  g_team.members = members;
  // The first member becomes leader, or 0 when the list is empty.
  g_team.leaderId = members.empty() ? 0 : members.front().id;
  // The first five members fill positions 0 to 4, and the rest stay -1. For example, three members
  // give {id0, id1, id2, -1, -1}. Ids are stored as int32_t.
  for (int i = 0; i < 5; ++i)
    g_team.positions[i] = static_cast<size_t>(i) < members.size() ? static_cast<int32_t>(members[static_cast<size_t>(i)].id) : -1;
  // hasTeam follows whether the list is non-empty, which controls GetTeam and GetHeroTeam.
  World().hasTeam = !members.empty();
}

STRU_TEAM_LIST_ENTRY MakeTeamListEntry(uint32_t leaderId, const std::wstring& name, uint8_t members, uint8_t lowest,
                                       uint8_t highest, uint8_t mask, uint8_t leaderLevel, uint8_t leaderJob) {
  STRU_TEAM_LIST_ENTRY e;
  e.dwLeaderId = leaderId;
  e.byMemberCount = members;
  e.byLowestLevel = lowest;
  e.byHighestLevel = highest;
  e.byProfessionMask = mask;
  e.byLeaderLevel = leaderLevel;
  e.byLeaderJob = leaderJob;
  // Copies at most 12 characters, each wchar_t cast to char16_t. A longer name is cut off.
  for (size_t i = 0; i < name.size() && i < 12; ++i) e.szLeaderName[i] = static_cast<char16_t>(name[i]);
  return e;
}

// g_team is not reset first, so fields this function does not assign keep their earlier values.
void FillDemoTeamData() {
  // Registers maps 12 and 15 with the map manager so that the search maps and level maps below
  // have names.
  tolvane::AddMap(12, L"洛阳");
  tolvane::AddMap(15, L"长安");
  g_team.searchMaps = {12, 15};
  g_team.levelMaps = {{12, 1}, {15, 1}};
  g_team.tactics = {{1, 3, L"锋矢阵", L"", L"前排攻击提高，后排防御降低。"},
                    {2, 5, L"鹤翼阵", L"", L"全队速度提高。"},
                    {3, 2, L"长蛇阵", L"", L"两人同进退。"}};
  g_team.learnedTactics = 0x3;  // the first two
  g_team.instances = {{101, L"黄巾之乱", 20, 5, 1, 1, 0, L"讨伐黄巾余党。"},
                      {102, L"虎牢关", 35, 0, 0, 1, 0, L"三英战吕布。"}};
  // Page 0 holds three teams and page 1 holds one, so FindEntry can reach leaders 701 to 704.
  g_team.pages[0] = {MakeTeamListEntry(701, L"关羽", 3, 20, 40, 0xFD, 38, 1),
                     MakeTeamListEntry(702, L"张飞", 2, 10, 30, 0x0C, 25, 2),
                     MakeTeamListEntry(703, L"赵云", 1, 30, 60, 0x02, 45, 9)};
  g_team.pages[1] = {MakeTeamListEntry(704, L"黄忠", 4, 50, 80, 0x30, 55, 1)};
}

void FillDemoTeam() {
  FillDemoTeamData();
  const uint32_t hero = Sim().Hero().id;
  // The hero comes first, so SetTeamMembers makes the hero leader and gives the three members
  // positions 0 to 2.
  SetTeamMembers({{hero, L"Hero", 30, 1, 1, 1}, {501, L"关平", 28, 2, 2, 1}, {502, L"周仓", 26, 9, 3, 1}});
  // applicantsPresent is not set here, so GetApplicantCount still reports -1 unless another step
  // sets it.
  g_team.applicants = {{601, L"廖化", 1, 22}, {602, L"马良", 2, 18}};
  g_team.tactic = 1;
  g_team.heroTactic = 1;
  Sim().State().subState = 1;
}

}  // namespace quenby
