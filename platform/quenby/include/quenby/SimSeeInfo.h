#pragma once
// Other players as the player view reads them: their look, profile and guild records, their
// equipment and consumable bags, and the badges of the game data. State lives in quenby::SeeInfo()
// and is reset with the simulation; a viewed player also needs an entry in World().players.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "quenby/Account.h"
#include "quenby/EarlyView.h"
#include "quenby/HeroSheet.h"
#include "quenby/SimBagItems.h"
#include "quenby/WorldLogic.h"

namespace quenby {

struct SimViewedPlayer {
  STRU_HERO_LOOK_INFO look{};
  bool hasProfile = true;
  STRU_PERSONAL_INFO profile{};
  STRU_PLAYER_GUILD_INFO guild;
  // bag id (0 equipment, 5 consumables) -> position -> item; a bag exists once it has an entry.
  std::map<int32_t, std::map<int32_t, SimBagItem>> bags;
  uint32_t standInModel = 0;
  uint32_t skillTableId = 0;
  uint8_t lifePros[2] = {0, 0};
  bool headPicture = false;
  bool vip = false;
  bool married = false;
  uint8_t level = 0;
  // The earlier edition's estate and vehicle pages (quenby/EarlyView.h); bag 6 holds the vehicle's
  // eight places.
  bool hasHome = false;
  STRU_VIEWED_HOME home;
  bool hasVehicle = false;
  STRU_VIEWED_VEHICLE vehicle;
};

struct SimSeeInfo {
  std::map<uint32_t, SimViewedPlayer> players;
  std::map<uint16_t, STRU_BADGE_RECORD> badges;
  std::map<uint16_t, STRU_BADGE_PLACE> places;
  // (look byte, value) -> figure; missing: 0.
  std::map<std::pair<uint8_t, int32_t>, uint32_t> figures;
};

SimSeeInfo& SeeInfo();
void ResetSeeInfo();
const SimViewedPlayer* ViewedPlayer(uint32_t playerId);
IBagMgr* ViewedPlayerBags(uint32_t playerId);

// The view data record the game logic sends with MSG_200446 (14896 bytes): badge entries (badge id
// byte, then a 32-bit value) from byte 14616, at most 32 of them, and six 32-bit extra values from
// byte 14872.
constexpr size_t kViewDataBytes = 14896;
std::vector<uint8_t> PackViewData(const std::vector<std::pair<uint8_t, int32_t>>& badges, const int32_t extras[6]);

// The demo's viewed player 502 with equipment, profile and badges (scenario verb "seeinfo").
void FillDemoSeeInfo();
// The same player as the earlier edition shows him: his estate, his vehicle and its parts (scenario
// verb "earlyseeinfo", which answers the information request with message 313).
void FillDemoEarlySeeInfo();
// The earlier edition's answer to the player information requests (the menus' and the host's):
// message 313 with 0x80000000.
constexpr uint32_t kMsgEarlyPlayerInfo = 313;
bool RunSeeInfoScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
