// Other players for the player view (quenby/SimSeeInfo.h): their bags as read-only bag objects, the
// badge records of the game data, the view data record and the demo scenario.
#include "quenby/SimSeeInfo.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

#include "SimEarlyBases.h"
#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimPets.h"
#include "quenby/SimSheet.h"
#include "quenby/SimWorld.h"

namespace quenby {
namespace {

// Keeps the viewed players' records, the badge records, the badge places and the badge figures in
// one global state that every function here reads or writes. Read-only bag views wrap a viewed
// player's item maps, so the player view can list those items through the usual bag interfaces
// while every move is refused. The demo fillers populate player 502 and the matching sheet
// records. The scenario verbs then publish answers through Sim, and the game data and early view
// extensions look up the same state. ResetSeeInfo replaces all of it, and bag views must be
// fetched again afterwards because they point into it.
SimSeeInfo g_see;

// One bag of a viewed player: items can be read, nothing is moved.
class CViewedBag final : public IBag {
 public:
  // Points into the viewed player's map of position to item inside g_see; each GetBag call sets it
  // again, so it is only good until the see info is reset or that bag is removed.
  std::map<int32_t, SimBagItem>* items = nullptr;
  int32_t id = 0;
  IItem* GetItem(int32_t index, int32_t) override {
    // A position with no item gives null; positions are map keys, so there can be gaps between
    // them.
    auto it = items->find(index);
    return it == items->end() ? nullptr : ItemOf(&it->second);
  }
  // Every search, hold, pending, tidy and move query from here on answers as if nothing can be
  // found or changed.
  int32_t FindItemPositions(int32_t*, int32_t, int32_t, int32_t) override { return 0; }
  // The count is the highest used position plus one, not the number of items: items at positions 0
  // and 8 give 9.
  int32_t GetCount() const override { return items->empty() ? 0 : items->rbegin()->first + 1; }
  bool IsItemBlocked(int32_t) const override { return false; }
  bool HoldItem(int32_t) override { return false; }
  bool ReleaseItem(int32_t) override { return false; }
  int32_t GetId() const override { return id; }
  void SetPending(int32_t) override {}
  void ClearPending(int32_t) override {}
  bool IsPending(int32_t) const override { return false; }
  int32_t FindFreePos() const override { return -1; }
  void StartTidy() override {}
  bool IsTidyRunning() const override { return false; }
  bool IsTidyPending() const override { return false; }
  void ResetMoveState(int32_t) override {}
  void ListGroupItems(STRU_BAG_GROUP_ENTRY*, int32_t* count, int32_t) override {
    // Reports no group entries; the entry buffer is left untouched and only a non-null count is
    // written.
    if (count) *count = 0;
  }
  int32_t FindStackPos(IItem*, int32_t) override { return -1; }
};

// Bag manager for one viewed player at a time, chosen by playerId; it holds no items itself, only
// the view objects.
class CViewedBags final : public IBagMgr {
 public:
  // Set by ViewedPlayerBags; g_bags is a single object, so a later call retargets every pointer
  // handed out before it.
  uint32_t playerId = 0;
  // Looks the player and the bag up afresh on each call, so bags added later are found; gives null
  // when either is missing.
  IBag* GetBag(int32_t bagId) override {
    auto player = g_see.players.find(playerId);
    if (player == g_see.players.end()) return nullptr;
    auto bag = player->second.bags.find(bagId);
    if (bag == player->second.bags.end()) return nullptr;
    // Views are created on first use and then reused; std::map keeps their addresses stable, so
    // pointers returned earlier stay valid and are rebound to the current data.
    CViewedBag& view = m_bags[bagId];
    view.items = &bag->second;
    view.id = bagId;
    return &view;
  }
  // No placement is ever offered: nothing may be put into a viewed bag.
  int32_t FindPlace(int32_t, IItem*, int32_t) override { return -1; }
  int32_t FindFreePos(int32_t) override { return -1; }

 private:
  std::map<int32_t, CViewedBag> m_bags;
};

CViewedBags g_bags;

// Writes v little-endian to out[at..at+3], so 0x01020304 becomes 04 03 02 01; the caller must keep
// at+4 within the buffer.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

SimSeeInfo& SeeInfo() { return g_see; }
// Replaces the whole state, which leaves the badge, place and figure lookups empty until they are
// filled again.
void ResetSeeInfo() { g_see = SimSeeInfo{}; }

const SimViewedPlayer* ViewedPlayer(uint32_t playerId) {
  auto it = g_see.players.find(playerId);
  return it == g_see.players.end() ? nullptr : &it->second;
}

// Gives null for a player with no records; otherwise it gives the shared manager, now bound to
// this player.
IBagMgr* ViewedPlayerBags(uint32_t playerId) {
  if (!ViewedPlayer(playerId)) return nullptr;
  g_bags.playerId = playerId;
  return &g_bags;
}

// Builds a zeroed buffer of kViewDataBytes, writes up to 32 badges and drops any beyond that.
// Badge i takes 8 bytes at 14616 + 8i: its kind byte, three zero bytes, then its value as a
// little-endian word. The 32 slots end at 14872, where the six extras follow as words, and a null
// extras writes zeros there. E.g. the third badge (119, 15) puts 119 at byte 14632 and 15,0,0,0 at
// bytes 14636 to 14639.
std::vector<uint8_t> PackViewData(const std::vector<std::pair<uint8_t, int32_t>>& badges, const int32_t extras[6]) {
  std::vector<uint8_t> out(kViewDataBytes, 0);
  const size_t count = std::min<size_t>(badges.size(), 32);
  for (size_t i = 0; i < count; ++i) {
    out[14616 + i * 8] = badges[i].first;
    PutU32(out, 14616 + i * 8 + 4, static_cast<uint32_t>(badges[i].second));
  }
  for (size_t i = 0; i < 6; ++i) PutU32(out, 14872 + i * 4, static_cast<uint32_t>(extras ? extras[i] : 0));
  return out;
}

void FillDemoSeeInfo() {
  // The world entry and the viewed entry share id 502, so the scene and the view describe the same
  // player.
  SimPlayer& scene = World().players[502];
  scene.stateFlags = 0x20;
  SimViewedPlayer& p = g_see.players[502];
  p.level = 42;
  p.look.byLevel = 7;
  p.look.byPkFlag = 1;
  p.look.dwModelId = 10019001;
  p.look.dwColour1 = 901;
  // Registers colour 901 in the sheet so the look's colour id resolves when the view asks for it.
  Sheet().colours[901] = STRU_COLOUR_RECORD{3, 0x804020, 0};
  const wchar_t* name = L"白衣剑客";
  // Copies at most 12 characters and stops at the end of the string.
  for (size_t i = 0; name[i] && i < 12; ++i) p.look.szName[i] = static_cast<char16_t>(name[i]);
  p.look.chKind = 0;
  p.profile.byAge = 24;
  p.profile.bySex = 1;
  p.profile.byProvince = 0;
  p.profile.wCity = 0;
  p.profile.bySigns = 0x3B;
  const wchar_t* nick = L"小白";
  for (size_t i = 0; nick[i]; ++i) p.profile.szName[i] = static_cast<char16_t>(nick[i]);
  const wchar_t* sign = L"江湖路远，后会有期。";
  for (size_t i = 0; sign[i]; ++i) p.profile.szSign[i] = static_cast<char16_t>(sign[i]);
  p.guild = STRU_PLAYER_GUILD_INFO{31, L"青云阁"};
  p.married = true;
  p.vip = true;
  p.skillTableId = 3;
  SimBagItem sword;
  sword.icon = STRU_ITEM_ICON{L"datafiles/imagesets/PetEquip.png", 0, 0, 32, 32};
  sword.typeId = 101000101;
  sword.equipment = true;
  // Worn items sit in bag 0, keyed by position; the hat reuses the sword's fields and changes only
  // its type and icon.
  p.bags[0][8] = sword;
  SimBagItem hat = sword;
  hat.typeId = 102000101;
  hat.icon = STRU_ITEM_ICON{L"datafiles/imagesets/PetEquip.png", 32, 0, 64, 32};
  p.bags[0][4] = hat;
  SimBagItem drug;
  drug.icon = STRU_ITEM_ICON{L"datafiles/imagesets/PetEquip.png", 96, 0, 128, 32};
  drug.typeId = 1002001;
  drug.count = 5;
  p.bags[5][0] = drug;
  // Badge kinds 1 to 4 and 19 get records, and sheet bonuses 101 to 104 and 119 point their icon
  // id back at the kind; the scenario's packed badges 101, 102 and 119 use those keys.
  for (uint16_t kind = 1; kind <= 4; ++kind) {
    g_see.badges[kind] = STRU_BADGE_RECORD{L"set:Common image:GradeStar", L"在线%d"};
    Sheet().bonuses[static_cast<uint16_t>(kind + 100)].wIconId = kind;
  }
  g_see.badges[19] = STRU_BADGE_RECORD{L"set:Common image:GradeStar_No", L"击败%d名对手"};
  Sheet().bonuses[119].wIconId = 19;
}

void FillDemoEarlySeeInfo() {
  // Builds on the full demo, so player 502 also has everything FillDemoSeeInfo sets.
  FillDemoSeeInfo();
  SimViewedPlayer& p = g_see.players[502];
  p.hasHome = true;
  p.home.strName = L"白衣山庄";
  p.home.byLevel = 3;
  p.home.nComfort = 268;
  p.home.byFirmness = 86;
  p.home.byWetness = 42;
  p.home.wVisitors = 4;
  p.home.wMaxVisitors = 20;
  p.home.dwVisitCount = 1357;
  p.home.strWeather = L"小雨";
  p.hasVehicle = true;
  p.vehicle.dwRemainingSeconds = kVehicleUnlimited;
  p.vehicle.strOverview = L"青铜战车：四轮双马，行路时移动速度提高三成，可载一人。";
  // More worn pieces: body, neck, a ring and the belt.
  const std::pair<int32_t, uint32_t> kWorn[] = {{3, 103000101}, {6, 106000101}, {10, 110000101}, {2, 102000201}};
  int32_t left = 0;
  for (const auto& [pos, typeId] : kWorn) {
    SimBagItem piece;
    piece.typeId = typeId;
    piece.equipment = true;
    piece.icon = STRU_ITEM_ICON{L"datafiles/imagesets/PetEquip.png", left, 0, left + 32, 32};
    p.bags[0][pos] = piece;
    // Icon columns cycle through 0, 32 and 64, then back to 0 for the fourth piece.
    left = (left + 32) % 96;
  }
  // The vehicle's parts 0, 1 and 3, its portrait and its fuel.
  const std::pair<int32_t, uint32_t> kParts[] = {{0, 320001}, {1, 320002}, {3, 320004}, {6, 320006}, {7, 320007}};
  int32_t column = 0;
  for (const auto& [pos, typeId] : kParts) {
    SimBagItem part;
    part.typeId = typeId;
    part.name = L"战车部件" + std::to_wstring(pos);
    part.icon = STRU_ITEM_ICON{L"datafiles/imagesets/PetEquip.png", 32 * column, 0, 32 * column + 32, 32};
    p.bags[kVehicleBag][pos] = part;
    // The column wraps after four parts, so the fifth part reuses column 0.
    column = (column + 1) % 4;
  }
}

// Verbs: "seeinfo" fills the viewed player 502 and the badges; the game then answers the player
// information request with the view data. "seeinforesult CODE" sends a result text (0x80000000
// refreshes the view).
bool RunSeeInfoScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"seeinfo" && args.empty()) {
    FillDemoSeeInfo();
    const int32_t extras[6] = {126, 80, 35, 0, 12, 250};
    // The answer carries the packed view data; the extras become the six words that follow the
    // badges.
    Sim().AnswerWithRecord("RequestPlayerInfo", 0x200446, 3, PackViewData({{101, 3600}, {102, 7200}, {119, 15}}, extras));
    return true;
  }
  // The earlier edition: no view data; the answer only says the player's records are in.
  // "earlyseeinfo ID|NAME" gives the same records to another player, e.g. one of the friend list.
  if (verb == L"earlyseeinfo" && (args.empty() || args.size() == 2)) {
    FillDemoEarlySeeInfo();
    if (args.size() == 2) {
      // Parses in base 10, so text that is not a number gives id 0.
      const uint32_t id = static_cast<uint32_t>(std::wcstoul(args[0].c_str(), nullptr, 10));
      // Copied by value, then the name is cleared and rewritten, truncated so at least one
      // terminating zero is left.
      SimViewedPlayer copy = g_see.players[502];
      std::fill(std::begin(copy.look.szName), std::end(copy.look.szName), u'\0');
      for (size_t i = 0; i < args[1].size() && i + 1 < std::size(copy.look.szName); ++i)
        copy.look.szName[i] = static_cast<char16_t>(args[1][i]);
      g_see.players[id] = copy;
      // The world entry is copied too, so the other player appears in the scene with 502's state.
      World().players[id] = World().players[502];
    }
    Sim().AnswerWith("RequestPlayerInfo", kMsgEarlyPlayerInfo, 0x80000000u, 0);
    Sim().AnswerWith("RequestSeeInfo", kMsgEarlyPlayerInfo, 0x80000000u, 0);
    return true;
  }
  if (verb == L"seeinforesult" && args.size() == 1) {
    // Base 0 accepts decimal or 0x-prefixed hex, so the refresh code can be written as 0x80000000.
    Sim().Publish(0x20043E, static_cast<uintptr_t>(std::wcstoul(args[0].c_str(), nullptr, 0)), 0);
    return true;
  }
  return false;
}

// Gives null for a kind without a record; the pointer goes into g_see and goes stale on reset.
const STRU_BADGE_RECORD* CSimGameDataExt::GetBadgeRecord(uint16_t kind) const {
  auto it = g_see.badges.find(kind);
  return it == g_see.badges.end() ? nullptr : &it->second;
}

const STRU_BADGE_PLACE* CSimGameDataExt::GetBadgePlace(uint16_t placeId) const {
  auto it = g_see.places.find(placeId);
  return it == g_see.places.end() ? nullptr : &it->second;
}

// Gives zero when no figure is stored for that pair of look byte and value.
uint32_t CSimGameDataExt::GetBadgeFigure(uint8_t lookByte, int32_t value) const {
  auto it = g_see.figures.find({lookByte, value});
  return it == g_see.figures.end() ? 0 : it->second;
}

// Gives null when the player has no records or its home flag is off, even if the home fields were
// filled.
const STRU_VIEWED_HOME* CSimEarlyViewExt::GetPlayerHome(uint32_t playerId) const {
  const SimViewedPlayer* p = ViewedPlayer(playerId);
  return p && p->hasHome ? &p->home : nullptr;
}

const STRU_VIEWED_VEHICLE* CSimEarlyViewExt::GetPlayerVehicle(uint32_t playerId) const {
  const SimViewedPlayer* p = ViewedPlayer(playerId);
  return p && p->hasVehicle ? &p->vehicle : nullptr;
}

}  // namespace quenby
