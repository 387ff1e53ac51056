#pragma once
// The world state of the simulation behind the interfaces of quenby/WorldLogic.h and the hero's,
// state manager's and core's world operations. Reset with the rest of the simulation.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quenby/WorldLogic.h"

namespace quenby {

struct SimPlayer {
  uint32_t stateFlags = 0;
  int32_t camp = 0;
  int32_t distance = 1;
  int32_t standX = 0, standY = 0;
};

struct SimUnit {
  bool active = true;
  bool menu = true;
  int32_t cellX = 0, cellY = 0;
  int32_t distance = 1;
  int32_t standX = 0, standY = 0;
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
  // Friends.
  std::set<uint32_t> knownFriends;
  bool unreadListPresent = true;
  std::vector<uint32_t> unreadContacts;
  // Gathering.
  bool gathering = false;
  uint32_t gatherResult = 0x80000000u;
  // GM notices.
  bool gmStorePresent = true;
  bool gmHasNotices = false;
  bool gmHasQuestion = false;
  // Game data: weather records by id (image, text) and maps without a guide map.
  std::map<uint8_t, std::pair<std::wstring, std::wstring>> weather;
  std::set<uint32_t> mapsWithoutGuide;
  // Loading.
  uint32_t loadDone = 0, loadTotal = 100;
  // Settings.
  bool settingsPresent = true;
  bool exitPending = false;
  bool taskTraceOn = false;
  // Bags (id -> index -> icon) and pets' items (pet index -> index -> icon).
  std::map<int32_t, std::map<int32_t, STRU_ITEM_ICON>> bags;
  std::map<int32_t, std::map<int32_t, STRU_ITEM_ICON>> petItems;
};

SimWorld& World();
void ResetWorld();

}  // namespace quenby
