#pragma once
// What the simulated mentorship, achievement and marriage services hold. Tests and scenarios set
// it directly and publish the answers (the Publish* helpers keep the records the messages point to).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quenby/Social.h"

namespace quenby {

struct SimMentor {
  uint32_t id = 0;
  std::wstring name;
  bool excluded = false;
  bool online = true;
  int32_t headPicId = 0;
  bool female = false;
  uint8_t level = 1;
  int32_t bond = 0;
  uint8_t job = 0;
};

struct SimAchievement {
  uint16_t id = 0;
  uint8_t classId = 0;
  std::wstring name;
  std::wstring info1;
  std::wstring info2;
  std::wstring iconFile;
  STRU_ICON_RECT iconRect;
  std::wstring hintIconFile;
  STRU_ICON_RECT hintIconRect;
  bool reached = false;
  uint8_t state = 0;
  int32_t reachTime = 0;
  uint32_t points = 0;
  uint8_t detailKind = 0;
  uint8_t flags = 0;
  // A counter: its target is conditionCount and progress[0] its count; a list: one entry each.
  uint8_t conditionCount = 0;
  std::vector<STRU_ACHIEVEMENT_CONDITION> conditions;
};

struct SimSocialWorld {
  bool masterMgrPresent = true;
  std::vector<SimMentor> apprentices;
  bool hasMaster = false;
  SimMentor master;
  // (kind, page) -> candidates; kind -> last page.
  std::map<std::pair<uint8_t, uint8_t>, std::vector<STRU_MASTER_CANDIDATE>> candidates;
  std::map<uint8_t, uint8_t> lastCandidatePage;

  bool playerSearchPresent = true;
  std::vector<STRU_SEARCH_RESULT> searchResults;
  size_t searchFirst = 0, searchEnd = 0;  // end 0: the whole array

  bool achievementMgrPresent = true;
  std::vector<std::pair<uint8_t, std::wstring>> classes;  // display order
  std::vector<SimAchievement> achievements;               // display order
  uint32_t heroPoints = 0;

  bool marriageMgrPresent = true;
  bool weddingKindsPresent = true;
  std::vector<uint16_t> weddingKindIds;
  std::map<uint16_t, STRU_WEDDING_KIND> weddingKinds;
  bool hasPartner = false;
  bool isMaster = false;
  std::map<uint8_t, STRU_COUPLE_SKILL> coupleSkills;  // place -> skill
  std::map<uint16_t, uint16_t> coupleSkillCodes;      // skill id -> current level code
  std::map<uint16_t, STRU_COUPLE_SKILL_LEVEL> coupleLevels;  // level code -> record
  uint32_t goldIngots = 0;
  uint32_t goldIngots2 = 0;
  uint32_t silverNotes = 0;
  uint32_t silver = 0;

  // Records the published messages point to.
  STRU_WEDDING_SCHEDULE schedule;
  STRU_COUPLE_PAGE couplePage;
};

SimSocialWorld& SocialWorld();
void ResetSocialWorld();
SimAchievement* FindSimAchievement(uint16_t id);
// Adds (or replaces) an achievement and lets the interface manager's announcement see it too.
void PutSimAchievement(const SimAchievement& achievement);

// Answers the game would send.
bool PublishCandidatePage(uint32_t result, uint8_t page);           // MSG_200F19
bool PublishWeddingSchedule(int32_t result, uint64_t bookedMask);   // MSG_201216
bool PublishCouplePage(int32_t result, uint8_t page, int32_t total,
                       const std::vector<STRU_COUPLE_ENTRY>& entries);  // MSG_201212
bool PublishAchievementReached(uint16_t id);                        // MSG_2004D8
bool PublishClaimAnswer(uint32_t result);                           // MSG_2004D9

}  // namespace quenby
