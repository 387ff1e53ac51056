#pragma once
// What the team windows reach of the game logic beside the team objects (quenby/WorldLogic.h):
// the formation table and the hero's formations, the dungeon instances, the recruitment targets,
// the requests they send and the hero's checks. GetTeamLogic gives the one object (never null).
// Each operation is recorded under the interface name the game logic gives it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quenby/Skills.h"

// One player who asked to join the hero's team.
struct STRU_TEAM_APPLICANT {
  uint32_t dwId = 0;
  std::wstring name;
  uint8_t byJob = 0;
  int32_t nLevel = 0;
};

// One team of a team-search page, 40 bytes as the game logic hands it over.
struct STRU_TEAM_LIST_ENTRY {
  uint32_t dwReserved = 0;
  uint8_t byMemberCount = 0;
  uint8_t byHighestLevel = 0;
  uint8_t byLowestLevel = 0;
  uint8_t byProfessionMask = 0;  // bit 0 leader's mark, bit 1 no profession, bits 2-7 the six
  uint32_t dwLeaderId = 0;
  uint8_t byLeaderLevel = 0;
  uint8_t byLeaderJob = 0;
  char16_t szLeaderName[13] = {};  // zero-terminated
};
static_assert(sizeof(STRU_TEAM_LIST_ENTRY) == 40, "a team-search entry is 40 bytes");
static_assert(offsetof(STRU_TEAM_LIST_ENTRY, dwLeaderId) == 8, "leader id at 8");
static_assert(offsetof(STRU_TEAM_LIST_ENTRY, szLeaderName) == 14, "leader name at 14");

// A team member as the team windows read him: the tip's fields (ITeamMember) and the rest of the
// game logic's member record.
class ITeamMate : public ITeamMember {
 public:
  virtual uint32_t GetId() const = 0;
  virtual int32_t GetStatus() const = 0;  // 1 leader, 2 following, 3 stepped away
  virtual int32_t GetHeadId() const = 0;
  virtual bool HasCustomHead() const = 0;  // the member uploaded a head picture

 protected:
  ~ITeamMate() override = default;
};

// The hero's team (the game logic's ITeam) as the team windows read it.
class ITeamState {
 public:
  virtual uint8_t GetMemberCount() const = 0;  // at most five
  virtual ITeamMate* GetMemberAt(int32_t index) = 0;
  virtual ITeamMate* FindMember(uint32_t id) = 0;
  virtual ITeamMate* GetLeader() = 0;
  virtual int32_t GetMemberIndex(uint32_t id) const = 0;  // -1: none
  virtual uint8_t GetTactic() const = 0;                  // 255: none
  virtual ITeamMate* GetMemberAtPosition(int32_t position) = 0;  // formation position 0-4
  virtual void GetRecruitInfo(uint8_t* lowest, uint8_t* highest, uint8_t* mask) const = 0;
  virtual void StoreRecruitInfo(uint8_t lowest, uint8_t highest, uint8_t mask) = 0;
  virtual bool IsInvitePending() const = 0;
  // The applicants (ITeam::GetApplicants): -1 when the game logic keeps no list.
  virtual int32_t GetApplicantCount() const = 0;
  virtual const STRU_TEAM_APPLICANT* GetApplicant(int32_t index) const = 0;

 protected:
  virtual ~ITeamState() = default;
};

// A battle formation of the game data (IGameDataMgr::GetTactic).
struct STRU_TACTIC_RECORD {
  uint8_t byId = 0;
  uint8_t byKind = 2;  // positions used, 2 to 5
  std::wstring name;
  std::wstring iconFile;
  std::wstring description;
};

// A dungeon instance record (IInstanceMgr, IInstanceTable).
struct STRU_INST_INFO_BASE {
  uint16_t wId = 0;
  std::wstring name;
  uint8_t byLevelLimit = 0;
  uint8_t byStageCount = 0;
  uint32_t dwStageFlag = 0;  // non-zero: the dungeon counts stages
  uint16_t wRecruitKey = 0;  // above 0: teams recruit for it
  uint8_t byHidden = 0;      // non-zero: not offered for recruiting
  std::wstring description;
};

// A levelling map of the game data (IGameDataMgr::GetLevelMapList).
struct STRU_LEVEL_MAP {
  uint16_t wMapId = 0;
  uint8_t byEnabled = 0;
};

// A quest of the hero's log as the recruitment targets read it (ITaskMgr::GetTaskRecord).
struct STRU_TEAM_QUEST {
  uint32_t dwId = 0;
  uint8_t byKind = 0;     // 4: a story quest
  uint32_t dwFlags = 0;   // bit 5: not offered
  std::wstring name;      // GetTaskDisplayName
};

class ITeamLogic {
 public:
  // The hero's team, null when ITeamMgr::GetTeam gives none.
  virtual ITeamState* GetTeamState() = 0;
  // The team manager's requests about the hero's team (ITeamMgr).
  virtual void AcceptApplicant(uint32_t id) = 0;
  virtual void RefuseApplicant(uint32_t id) = 0;
  virtual void ClearApplicants() = 0;
  virtual void KickMember(uint32_t id) = 0;
  virtual void DisbandTeam() = 0;
  virtual void LeaveTeam() = 0;
  virtual void StepAway() = 0;
  virtual void ReturnToTeam() = 0;
  virtual void SummonMembers() = 0;
  virtual void TransferLeader(uint32_t id) = 0;
  virtual void SetRecruitInfo(uint8_t lowest, uint8_t highest, uint8_t mask) = 0;
  virtual void AcceptInvite() = 0;
  virtual void RefuseInvite() = 0;
  virtual void CreateTeam() = 0;
  virtual void SetPositions(const int32_t* memberIds, int32_t count) = 0;
  // The team search's result (ITeamMgr::GetTeamList): a page (null: not received), whether a page
  // exists, whether the hero applied to a leader, a leader's entry, the invitations waiting.
  virtual const std::vector<STRU_TEAM_LIST_ENTRY>* GetPage(uint8_t page) const = 0;
  virtual bool HasPage(uint8_t page) const = 0;
  virtual bool IsApplied(uint32_t leaderId) const = 0;
  virtual const STRU_TEAM_LIST_ENTRY* FindEntry(uint32_t leaderId) const = 0;
  virtual int32_t GetInviteCount() const = 0;
  // Formations: the game data's table in order, one record by id (null: none), the hero's learned
  // mask (id n learned when bit n - 1 is set) and his own formation (IHero::GetInfo).
  virtual const std::vector<STRU_TACTIC_RECORD>* GetTacticTable() const = 0;
  virtual const STRU_TACTIC_RECORD* GetTactic(uint8_t id) const = 0;
  virtual uint64_t GetLearnedTactics() const = 0;
  virtual uint8_t GetHeroTactic() const = 0;
  virtual void ChangeTactic(uint8_t id) = 0;  // IRequestSender::ChangeTactic
  // Recruitment notices (IRequestSender::SendTeamNotice) and their targets.
  virtual void SendTeamNotice(uint8_t aim, uint32_t targetId, uint8_t lowest, uint8_t highest, uint8_t mask) = 0;
  virtual const std::vector<STRU_LEVEL_MAP>* GetLevelMapList() const = 0;
  virtual bool GetStoryQuests(std::vector<STRU_TEAM_QUEST>* quests) const = 0;  // false: no quest ids
  // Whether the team search lists a map (IGameDataMgr::GetMapConfig's byte 6).
  virtual bool IsTeamSearchMap(uint32_t mapId) const = 0;
  // Dungeons (IGameCore::GetInstanceMgr): a page, a record by index, the count, the table record by
  // id, and an opened dungeon's keys noted.
  virtual std::vector<STRU_INST_INFO_BASE> GetInstancePage(uint8_t page) const = 0;
  virtual const STRU_INST_INFO_BASE* GetInstanceInfo(int32_t index) const = 0;
  virtual uint8_t GetInstanceCount() const = 0;
  virtual const STRU_INST_INFO_BASE* FindInstance(uint16_t id) const = 0;
  virtual void NoteOpenedInstance(uint32_t keyA, uint32_t keyB) = 0;
  // Other players: the head id of a player's information (-1: not known), asking for it, the name
  // the game logic remembers (null: none) and a nearby player's guild (false: not nearby).
  virtual int32_t FindPlayerHeadId(uint32_t id) const = 0;
  virtual void RequestPlayerData(uint32_t id) = 0;
  virtual const wchar_t* GetCachedName(uint32_t id) const = 0;
  virtual bool GetPlayerGuild(uint32_t id, int32_t* guildId) const = 0;
  virtual void RequestTeamMatePositions(uint32_t sequence) = 0;
  // The hero: his current action, the information request he begins, the summon item of the main
  // bag (-1: none) and an item's name there.
  virtual bool HasCurrentAction() const = 0;
  virtual void StopCurrentAction() = 0;
  virtual void BeginInfoRequest(uint8_t kind) = 0;
  virtual int32_t FindSummonItem() const = 0;
  virtual const wchar_t* GetBagItemName(int32_t position) const = 0;

 protected:
  virtual ~ITeamLogic() = default;
};

ITeamLogic* GetTeamLogic();
