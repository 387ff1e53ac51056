#pragma once
// The simulated team: the hero's team, the applicants, the invitation, the team search's pages,
// the formations and the dungeons. Whether the hero has a team is World().hasTeam.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quenby/WorldLogic.h"

namespace quenby {

struct SimTeamMember {
  uint32_t id = 0;
  std::wstring name;
  int32_t level = 1;
  uint8_t job = 0;
  int32_t status = 2;  // 1 leader, 2 following, 3 stepped away
  int32_t headId = 1;
  bool customHead = false;
  int32_t mapId = -1;
};

struct SimTeamWorld {
  std::vector<SimTeamMember> members;  // index order
  uint32_t leaderId = 0;
  uint8_t tactic = 255;
  int32_t positions[5] = {-1, -1, -1, -1, -1};  // member ids on the formation positions
  uint8_t recruit[3] = {0, 0, 0};                // lowest, highest, profession mask
  std::vector<STRU_TEAM_APPLICANT> applicants;
  bool applicantsPresent = true;
  bool invitePending = false;
  std::map<uint8_t, std::vector<STRU_TEAM_LIST_ENTRY>> pages;
  std::set<uint32_t> applied;
  // Formations and the hero's.
  std::vector<STRU_TACTIC_RECORD> tactics;
  uint64_t learnedTactics = 0;
  uint8_t heroTactic = 255;
  // Recruitment targets.
  std::vector<STRU_LEVEL_MAP> levelMaps;
  bool questIdsPresent = true;
  std::vector<STRU_TEAM_QUEST> quests;
  std::set<uint32_t> searchMaps;
  // Dungeons, all on page 0.
  std::vector<STRU_TEAM_INST_INFO> instances;
  // Players' head ids and remembered names; nearby players' guilds.
  std::map<uint32_t, int32_t> playerHeads;
  std::map<uint32_t, std::wstring> cachedNames;
  std::map<uint32_t, int32_t> playerGuilds;
  bool currentAction = false;
  int32_t summonItem = -1;
};

SimTeamWorld& TeamWorld();
void ResetTeamWorld();
// A member line-up for scenarios: ids, names and levels; the first is the leader.
void SetTeamMembers(const std::vector<SimTeamMember>& members);
// A search entry made from its fields.
STRU_TEAM_LIST_ENTRY MakeTeamListEntry(uint32_t leaderId, const std::wstring& name, uint8_t members, uint8_t lowest,
                                       uint8_t highest, uint8_t mask, uint8_t leaderLevel, uint8_t leaderJob);

// Demo data: maps, formations, dungeons and two search pages; then the hero's team of three with
// two applicants (the hero leads it).
void FillDemoTeamData();
void FillDemoTeam();

}  // namespace quenby
