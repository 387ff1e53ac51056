#pragma once
// What the head bars, the rankings window and the loot roll read from the game logic and ask of it
// beyond the hero and his pets (IHero::GetShownPet, IPet::GetShowInfo): whether another player's pet
// may be viewed, the ranking manager with its pages and definitions, and the roll choice. GetHeadsLogic gives the one object (never null).
// Each request is recorded under the interface name the game logic gives it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quenby/EarlyRankings.h"

struct STRU_ITEM_EXT_INFO;

// One entry of a ranking page (64 bytes as the ranking manager keeps them).
struct STRU_RANKING_ENTRY {
  uint32_t dwReserved0 = 0;
  uint32_t dwValueA = 0;
  int32_t anLocate[4] = {};  // handed whole to the find request
  int32_t nValueB = 0;
  uint32_t dwValueC = 0;     // for some rankings an index of the profession names
  uint32_t dwReserved28 = 0;
  char16_t szName[14] = {};
};
static_assert(sizeof(STRU_RANKING_ENTRY) == 64, "a ranking entry is 64 bytes");
static_assert(offsetof(STRU_RANKING_ENTRY, nValueB) == 24, "value B");
static_assert(offsetof(STRU_RANKING_ENTRY, szName) == 36, "name");

// The record of the page-arrived message (MSG_200C37).
struct STRU_RANKING_PAGE_NOTE {
  int32_t nListMode = 1;  // a signed byte in a 32-bit field
  uint32_t dwRankingId = 0;
  uint8_t byPage = 0;
};

// The record of the hero's-position message (MSG_200C38).
struct STRU_RANKING_POSITION {
  uint32_t dwRankingId = 0;
  uint32_t dwReserved = 0;
  uint16_t wPosition = 0;
};

// A ranking's definition in the game data.
struct STRU_RANKING_DEF {
  uint32_t dwId = 0;
  uint32_t dwPageCount = 0;
};

class IRankingMgr {
 public:
  // Asks for a page; the answer is MSG_200C37.
  virtual void RequestPage(uint32_t rankingId, uint8_t page, uint8_t listMode) = 0;
  // The page held for a ranking, or null.
  virtual const std::vector<STRU_RANKING_ENTRY>* GetPage(uint32_t rankingId, uint32_t page, uint8_t listMode) = 0;
  // Sent after the page request whenever a ranking is chosen.
  virtual void RequestPosition(uint32_t rankingId, uint8_t listMode) = 0;
  virtual void RequestLookInfo(uint32_t rankingId) = 0;
  virtual bool HasLookInfo(uint32_t rankingId) const = 0;
  virtual void RequestLookDetail(uint8_t rankingId) = 0;
  // The earlier edition's lists (quenby/EarlyRankings.h): a page of a list's sub-tab, answered by
  // the list's page message; the heading of a list (MSG_200C44); the hero's standing (MSG_200C38
  // and MSG_200C45); the estate contest searched by its owners' names (MSG_200C46), whole names
  // or a part of them.
  virtual void RequestEarlyPage(uint8_t list, uint8_t subTab, uint8_t page) = 0;
  virtual void RequestEarlyHeading(uint8_t list, uint8_t subTab) = 0;
  virtual void RequestEarlyStanding(uint8_t list, uint8_t subTab) = 0;
  virtual void SearchHomeGame(const std::wstring& name, bool wholeName) = 0;

 protected:
  virtual ~IRankingMgr() = default;
};

// The loot roll: the start record (MSG_200795 / MSG_200792), one player's choice and the result
// record (MSG_200794).
struct STRU_ROLL_ITEM {
  uint32_t dwTypeId = 0;                      // the item's template
  const STRU_ITEM_EXT_INFO* pExt = nullptr;  // the item's full record when the logic has it
};
struct STRU_ROLL_START {
  static constexpr int kMax = 5;
  uint8_t byItemCount = 0;    // at most 5
  uint8_t byPlayerCount = 0;  // at most 5
  uint32_t dwRollId = 0;
  uint32_t dwSecondsLeft = 60;
  STRU_ROLL_ITEM items[kMax];
  int32_t anPlayerIds[kMax] = {-1, -1, -1, -1, -1};
};
struct STRU_ROLL_CHOICE {
  int32_t nPlayerId = -1;
  int32_t nChoice = 0;   // 0 pass, 1 greed, 2 need
  int32_t nPoints = -1;  // hundredths of a shown point; -1 none
};
struct STRU_ROLL_RESULT {
  static constexpr int kMax = 5;
  int32_t nItemIndex = 0;
  uint32_t dwRollId = 0;
  int32_t nWinnerId = -1;
  uint32_t dwCount = 0;  // entries that follow; only the first five are read
  STRU_ROLL_CHOICE entries[kMax];
};

class IHeadsLogic {
 public:
  // Another player's pet may be viewed (IPlayer slot 84).
  virtual bool IsPetViewable(uint32_t playerId) const = 0;
  // Rankings: the manager (null when the game logic has none), a definition (IGameDataMgr slot
  // 50), a description (slot 198; null or empty: none) and the combat-power scene object
  // (IGameCore slot 50, only its presence counts).
  virtual IRankingMgr* GetRankingMgr() = 0;
  virtual const STRU_RANKING_DEF* GetRankingDef(uint32_t rankingId) const = 0;
  virtual const wchar_t* GetRankingDesc(uint8_t rankingId) const = 0;
  virtual bool HasFightPowerScene() const = 0;
  // The loot roll (IRequestSender::RollChoice).
  virtual void RollChoice(int32_t itemIndex, int32_t choice, uint32_t rollId) = 0;

 protected:
  virtual ~IHeadsLogic() = default;
};

IHeadsLogic* GetHeadsLogic();

namespace quenby {

// The state behind GetHeadsLogic, set directly by tests and the demo host.
struct SimHeadsWorld {
  std::map<uint32_t, bool> petViewable;
  bool rankingMgrPresent = true;
  // Pages by (ranking id, page, list mode).
  std::map<std::vector<uint32_t>, std::vector<STRU_RANKING_ENTRY>> pages;
  std::map<uint32_t, STRU_RANKING_DEF> rankingDefs;
  std::map<uint8_t, std::wstring> rankingDescs;
  std::map<uint32_t, bool> lookInfo;
  bool fightPowerScene = true;
  // The earlier edition's lists: pages by (list, sub-tab, page), headings by (list, sub-tab), the
  // hero's standing and place by list; requests are answered at once while answerEarly holds.
  bool answerEarly = true;
  // Each earlier page answer is followed by MSG_200C37 naming its ranking and page, as the current
  // edition's pages are announced.
  bool announceEarlyPages = false;
  std::map<std::vector<uint32_t>, STRU_EARLY_RANKING_PAGE> earlyPages;
  std::map<std::vector<uint32_t>, STRU_EARLY_RANKING_HEADING> earlyHeadings;
  std::map<uint8_t, STRU_EARLY_RANKING_STANDING> earlyStandings;
  std::map<uint8_t, uint16_t> earlyPlaces;
};

SimHeadsWorld& Heads();
void ResetHeads();
// A ranking entry with a name and its three values.
STRU_RANKING_ENTRY RankingEntry(const std::wstring& name, uint32_t a, int32_t b, uint32_t c);
// The demo's current pet (a carried pet, shown), rankings and their game data, and the earlier
// edition's lists.
void FillDemoHeads();
void FillDemoEarlyRankings();
// An earlier-edition row; texts longer than a row holds are cut.
STRU_EARLY_RANKING_ROW EarlyRankingRow(uint32_t rank, uint32_t playerId, const std::wstring& name, uint32_t level,
                                       const std::wstring& title, int32_t v0, int32_t v1);
bool RunHeadsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
