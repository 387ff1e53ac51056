#pragma once
// The earlier edition's rankings: seven lists, each asked for a page at a time by list, sub-tab and
// page (IRankingMgr::RequestEarlyPage), the headings of the guild-war and estate-contest lists, the
// hero's own standing and the estate-contest search by name. Every answer is a message whose
// record the game logic keeps until its next message of the same id.
//
// Message ids (the record lParam points at):
//   MSG_200C3D  a page of the attribute list            STRU_EARLY_RANKING_PAGE
//   MSG_200C3E  a page of the combat-power list         STRU_EARLY_RANKING_PAGE
//   MSG_200C3F  a page of the guild-war list            STRU_EARLY_RANKING_PAGE
//   MSG_200C40  a page of the life-skill list           STRU_EARLY_RANKING_PAGE
//   MSG_200C41  a page of the estate list               STRU_EARLY_RANKING_PAGE
//   MSG_200C42  a page of the estate-contest list       STRU_EARLY_RANKING_PAGE
//   MSG_200C43  a page of the arena list                STRU_EARLY_RANKING_PAGE
//   MSG_200C44  the heading of a list                   STRU_EARLY_RANKING_HEADING
//   MSG_200C45  the hero's standing in a list           STRU_EARLY_RANKING_STANDING
//   MSG_200C46  the estate contest's search result      STRU_EARLY_RANKING_PAGE (sub-tab 0xFF)
// The hero's place in the list (the rank) comes as MSG_200C38 with STRU_RANKING_POSITION, whose
// ranking id is EarlyRankingId(list, sub-tab); MSG_200C37 (STRU_RANKING_PAGE_NOTE, same id) tells
// that the server renewed that ranking from the page it names.
#include <cstdint>

constexpr uint32_t MSG_200C3D = 0x200C3D;
constexpr uint32_t MSG_200C3E = 0x200C3E;
constexpr uint32_t MSG_200C3F = 0x200C3F;
constexpr uint32_t MSG_200C40 = 0x200C40;
constexpr uint32_t MSG_200C41 = 0x200C41;
constexpr uint32_t MSG_200C42 = 0x200C42;
constexpr uint32_t MSG_200C43 = 0x200C43;
constexpr uint32_t MSG_200C44 = 0x200C44;
constexpr uint32_t MSG_200C45 = 0x200C45;
constexpr uint32_t MSG_200C46 = 0x200C46;

// The seven lists, in the order of their panels.
enum EEarlyRankingList : uint8_t {
  kEarlyPropertyList = 0,
  kEarlyBattleList = 1,
  kEarlyGuildList = 2,
  kEarlyLifeList = 3,
  kEarlyHomeList = 4,
  kEarlyHomeGameList = 5,
  kEarlyContestList = 6,
  kEarlyListCount = 7,
};

// The page message of a list (MSG_200C3D + list).
constexpr uint32_t EarlyPageMessage(uint8_t list) { return MSG_200C3D + list; }
// The ranking id the shared position and renewal messages carry for a list's sub-tab.
constexpr uint32_t EarlyRankingId(uint8_t list, uint8_t subTab) { return 100u + list * 16u + subTab; }

// The guild-war list's sub-tabs: the regular season and the knock-out.
constexpr uint8_t kEarlyGuildRegular = 0;
constexpr uint8_t kEarlyGuildKnockout = 1;
// The sub-tab a search result carries.
constexpr uint8_t kEarlySearchSubTab = 0xFF;

constexpr int kEarlyNameUnits = 16;  // with the terminator
constexpr int kEarlyRowsPerPage = 10;

// One row. Strings carry their length; a reader takes at most the length, the buffer and the
// first zero, whichever is shortest.
struct STRU_EARLY_RANKING_ROW {
  uint32_t dwRank = 0;
  uint32_t dwPlayerId = 0;  // 0: no player behind the row (a guild)
  uint32_t dwLevel = 0;
  // By list: attribute (base power, bonus), combat power (power), guild war (score, small
  // score), life skill (skill, items made), estate (comfort, gathers), estate contest (votes),
  // arena (profession index, points).
  int32_t anValues[2] = {};
  uint8_t byNameLen = 0;
  char16_t szName[kEarlyNameUnits] = {};
  uint8_t byTitleLen = 0;
  char16_t szTitle[kEarlyNameUnits] = {};
};

struct STRU_EARLY_RANKING_PAGE {
  uint8_t byList = 0;
  uint8_t bySubTab = 0;
  uint8_t byPage = 0;
  uint8_t byPageCount = 0;
  uint8_t byRowCount = 0;  // rows used; at most kEarlyRowsPerPage are read
  STRU_EARLY_RANKING_ROW rows[kEarlyRowsPerPage];
};

// The heading data: the season and, for the regular season and the estate contest, the round.
struct STRU_EARLY_RANKING_HEADING {
  uint8_t byList = 0;
  uint8_t bySubTab = 0;
  uint32_t dwSeason = 0;
  uint32_t dwRound = 0;
};

// The hero's standing beside the list: level, title, points and small points, his guild and the
// place his guild had in the season before (0: none).
struct STRU_EARLY_RANKING_STANDING {
  uint8_t byList = 0;
  uint8_t bySubTab = 0;
  uint32_t dwLevel = 0;
  uint8_t byTitleLen = 0;
  char16_t szTitle[kEarlyNameUnits] = {};
  int32_t nCalculus = 0;
  int32_t nCent = 0;
  uint8_t byClanLen = 0;
  char16_t szClan[kEarlyNameUnits] = {};
  uint32_t dwGuildOldRank = 0;
};
