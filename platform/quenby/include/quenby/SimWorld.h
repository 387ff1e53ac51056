#pragma once
// The world state of the simulation behind the interfaces of quenby/WorldLogic.h and the hero's,
// state manager's and core's world operations. Reset with the rest of the simulation.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "quenby/HomeLogic.h"
#include "quenby/WorldLogic.h"

namespace quenby {

struct SimPlayer {
  uint32_t stateFlags = 0;
  int32_t camp = 0;
  int32_t distance = 1;
  int32_t standX = 0, standY = 0;
  int32_t headPicId = 0;
};

struct SimUnit {
  bool active = true;
  bool menu = true;
  int32_t cellX = 0, cellY = 0;
  int32_t distance = 1;
  int32_t standX = 0, standY = 0;
  // The scene hover: action kind (0 talk, 1 fight, 2 gather, 3 other) and the cursor type shown.
  int32_t actionKind = 0;
  int32_t cursor = 0;
};

struct SimGuildMember {
  std::wstring name;
  bool chief = false;
  bool vice = false;
};

struct SimGuildInvite {
  STRU_GUILD_BRIEF first;
  STRU_GUILD_BRIEF second;
  uint8_t flag = 1;  // 0: the kind answered with tag 5
};

// What the bag's items tell besides their icon.
struct SimItemInfo {
  std::wstring name;
  bool hasName = true;
  int32_t durability = 100, maxDurability = 100;
  int32_t kind = 0;
  uint16_t castSkillId = 0;
};

// An estate element of the simulation.
struct SimHomeElement {
  int32_t cellX = 0, cellY = 0;
  int32_t cancelKind = 0;
  int32_t kind = 0;
  bool usable = true, blocked = false, selectable = true, canCollect = true;
  std::vector<std::pair<int32_t, int32_t>> approach;
  bool hasArea = false;
  int32_t areaX0 = 0, areaY0 = 0, areaX1 = 0, areaY1 = 0;
  uint32_t areaColour = 0;
  int32_t orientation = 0;
  // What the tips describe.
  std::wstring name;
  bool built = false;
  uint32_t done = 0, total = 0;
  int16_t comfort = 0;
  std::optional<STRU_HOME_ELEMENT_INFO> info;
  // The hover: whether the mouse stands on its entrance; work: whether it takes a job, its state,
  // and the job running on it.
  bool entranceHit = false;
  bool canWork = true;
  int32_t state = 0;
  bool canOperate = true;
  int32_t ownerKind = 1;
  int32_t collectItem = -1;
  uint8_t dataLevel = 0;
  // The path search's answer for the element's cell: distance and the cell to walk to.
  int32_t distance = 1;
  int32_t standX = -1, standY = -1;
  struct Work {
    uint8_t workerKind = 1, contentKind = 0, progress = 0;
    uint32_t remainingMinutes = 0;
  };
  std::optional<Work> work;
  uint8_t storePages = 0;  // a warehouse element's item pages
  uint16_t statusCode = 0;  // IHomeElement::GetStatusCode
};

struct SimHome {
  bool eleMgrPresent = true;
  std::map<int32_t, SimHomeElement> elements;
  int32_t selection = -1;  // the element being placed; -1 none
  bool editing = false;
  uint8_t editMode = 0;
  uint8_t scrollDirection = 0;
  bool busy = false;
  bool menuSuppressed = false;
  int32_t editKey = 16;
  int32_t placementValue = 0;
  int32_t selected = -1;  // the element a pick action selected
  bool itemApplies = true;
};

struct SimWorld {
  // Hero.
  uint32_t stateFlags = 0;
  bool inOwnHome = false, inOtherHome = false, inGuildHome = false;
  bool atHome = false, nearHome = false, inGuild = false;
  bool campRestricted = false, homeLocked = false, placingOnCell = false;
  std::set<uint32_t> cellFlags;  // flags the hero's cell has
  int32_t duelState = -1;
  bool pendingAction = false;
  bool autoBattle = false;
  int32_t camp = 0;
  // State manager.
  std::set<int32_t> deniedActions;
  bool canGoHome = true;
  bool readyToAct = true;
  // Walking: the hold a walk releases, and whether the hero follows his team's leader.
  bool walkHold = false;
  bool teamFollowing = false;
  // Area planting on the estate: accepted or not, and its steps.
  bool plantAccepted = true;
  uint32_t plantTotal = 4;
  // NPC kinds by unit id (absent: 0).
  std::map<uint32_t, int32_t> npcKinds;
  // Scene units by id.
  std::map<uint32_t, SimUnit> units;
  // Players by id; the player manager itself may be absent.
  bool playerMgrPresent = true;
  std::map<uint32_t, STRU_HOME_FAMINE_INFO> famines;  // estate care counters of players nearby
  std::map<uint32_t, SimPlayer> players;
  // Team: invitations (inviter ids and names), the hero's team's applications.
  std::vector<uint32_t> invitationIds;
  std::vector<std::wstring> invitationNames;
  int32_t pendingBattleInvite = -1;
  bool hasTeam = false;
  std::vector<std::wstring> applications;
  // Trade requests waiting.
  int32_t pendingTrades = 0;
  // Guild.
  bool guildMgrPresent = true;
  std::wstring guildName = L"Guild";
  std::map<uint32_t, SimGuildMember> guildMembers;
  std::vector<SimGuildInvite> guildInvites;
  int32_t guildMatchState = 0;
  // Private messages waiting per contact.
  bool unreadListPresent = true;
  std::vector<uint32_t> unreadContacts;
  // Gathering.
  bool gathering = false;
  uint32_t gatherResult = 0x80000000u;
  // GM notices.
  bool gmStorePresent = true;
  bool gmHasNotices = false;
  bool gmHasQuestion = false;
  // Game data: helpers' image ids and image texts by id (IGameDataMgr::GetHelperRecord, GetImageName).
  std::map<uint16_t, STRU_HELPER_RECORD> helpers;
  std::map<uint16_t, std::wstring> imageNames;
  // Game data: weather records by id (image, text) and maps without a guide map.
  std::map<uint8_t, std::pair<std::wstring, std::wstring>> weather;
  std::set<uint32_t> mapsWithoutGuide;
  // Loading.
  uint32_t loadDone = 0, loadTotal = 100;
  // Settings.
  bool settingsPresent = true;
  bool exitPending = false;
  bool taskTraceOn = false;
  uint8_t battleTipSetting = 1;
  // Bags (id -> index -> icon) and pets' items (pet index -> index -> icon).
  std::map<int32_t, std::map<int32_t, STRU_ITEM_ICON>> bags;
  std::map<int32_t, std::map<int32_t, STRU_ITEM_ICON>> petItems;
  // Names, durability and kinds of bag items (bag -> index); absent: a nameless item at full.
  std::map<int32_t, std::map<int32_t, SimItemInfo>> itemInfo;
  // Step of the current game state, the session's shop, the estate instance's kind.
  int32_t step = 0;
  uint16_t shopId = 0;
  uint8_t instanceKind = 0;
  // Gathering durations by collection id (absent: 100) and units' screen points.
  std::map<int32_t, int32_t> gatherDurations;
  std::map<uint32_t, std::pair<int32_t, int32_t>> unitScreenPos;
  // The estate (own and guild share it).
  SimHome home;
  // The scene object the hover last reported (kind -1: none).
  int32_t hoveredKind = -1;
  uint32_t hoveredId = 0;
  // Highlights dropped by hero, players, units and elements (each mouse move may drop them: counted).
  int highlightClears = 0;
};

SimWorld& World();
void ResetWorld();

}  // namespace quenby
