/*
 * Simulates the game world's objects over the shared SimWorld and the other simulation worlds (bag
 * items, menus, team, chat, store, battle). One CWorldObjects object implements every manager
 * interface it lists, and the core getters return it or null depending on presence flags. Bags,
 * pets, players and guild members are returned as view objects that lookups repoint. Player,
 * member and pet views are single objects, so a newly returned pointer also changes what an
 * earlier one shows. Bags get one view per id. Each action is recorded through Rec, and some
 * actions also change the world. The CSim*Ext methods at the end answer hero, state, game-data,
 * scene-unit, request, estate and core queries from the same state.
 */
#include <algorithm>
#include <map>

#include "SimWorldBases.h"
#include "quenby/SimDesigns.h"
#include "quenby/SimMaps.h"
#include "quenby/SimChat.h"
#include "quenby/SimHelp.h"
#include "quenby/SimBagItems.h"
#include "quenby/MenuLogic.h"
#include "quenby/MgrLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimNotices.h"
#include "quenby/SimItems.h"
#include "quenby/SimBattle.h"
#include "quenby/SimBattleExtras.h"
#include "quenby/SimSeeInfo.h"
#include "quenby/SimStore.h"
#include "quenby/SimTeam.h"

namespace quenby {
namespace {

SimWorld g_world;

// Forwards to Sim().Record. Calls with no arguments record an empty argument list.
void Rec(const std::string& op, std::vector<std::string> args = {}) { Sim().Record(op, std::move(args)); }

// Returns a pointer into the map itself, valid only while that entry stays in the map.
const STRU_FRIEND_ENTRY* FindContact(const std::map<uint32_t, STRU_FRIEND_ENTRY>& table, uint32_t id) {
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

// An item known only by its icon and battle information (the bags' items with records are
// quenby::BagItems()' own objects).
class CItemView final : public IItem {
 public:
  // Null when the icon record has an empty file name (see ItemIn).
  const STRU_ITEM_ICON* icon = nullptr;
  const STRU_ITEM_ICON* GetIcon() const override { return icon; }
  const STRU_GAME_ITEM_DATA* GetExtData() const override { return nullptr; }
  const STRU_GAME_ITEM_EXT* GetExtInfo() const override { return nullptr; }
  const STRU_ITEM_ICON_INFO* GetIconInfo() const override { return nullptr; }
  bool HasSoldPrice() const override { return false; }
  int32_t GetSoldPrice() const override { return 0; }
  int32_t GetEquipPos() const override { return -1; }
  int32_t GetEquipKind() const override { return 0; }
  const SimItemInfo* info = nullptr;  // name, durability and kind (battle), may be null
  const wchar_t* GetName() const override { return info && info->hasName ? info->name.c_str() : nullptr; }
  // Without battle information an item counts as fully durable, 100 of 100.
  int32_t GetDurability() const override { return info ? info->durability : 100; }
  int32_t GetMaxDurability() const override { return info ? info->maxDurability : 100; }
  int32_t GetKind() const override { return info ? info->kind : 0; }
  uint16_t GetCastSkillId() const override { return info ? info->castSkillId : 0; }
  uint32_t GetTypeId() const override { return 0; }
  // A view always stands for a single item.
  uint16_t GetCount() const override { return 1; }
  uint8_t GetGrade() const override { return 0; }
  int32_t GetLevel() const override { return 0; }
  bool IsEquipment() const override { return false; }
  // The library's records are the item windows' own items (quenby/SimBagItems.h).
  const STRU_ITEM_ATTRIB_DATA* GetAttribData() const override { return nullptr; }
  const STRU_ITEM_TEMPLATE_INFO* GetItemData() const override { return nullptr; }
  const STRU_ITEM_EXT_INFO* GetItemExtInfo() const override { return nullptr; }
};

// Looks an index up in one container of icons; an empty icon file means an item without an icon.
IItem* ItemIn(std::map<int32_t, STRU_ITEM_ICON>& items, int32_t index, CItemView& view,
              const std::map<int32_t, SimItemInfo>* infos = nullptr) {
  // Returns the view object itself, not a new item. The next lookup through the same view
  // overwrites its icon and info.
  auto it = items.find(index);
  if (it == items.end()) return nullptr;
  view.icon = it->second.file.empty() ? nullptr : &it->second;
  // Reset before the optional lookup, so information from an earlier index never carries over.
  view.info = nullptr;
  if (infos) {
    auto info = infos->find(index);
    if (info != infos->end()) view.info = &info->second;
  }
  return &view;
}

class CBagView final : public IBag {
 public:
  // Set by GetBag before the view is handed out. Every query below filters the shared records by
  // it.
  int32_t id = 0;
  CItemView item;
  IItem* GetItem(int32_t index, int32_t) override {
    // The bag's own items are objects of their own, as the game's items are.
    if (IItem* own = ItemAt(id, index)) return own;
    // Falls back to the icon-only view. Indexing with [] adds empty icon and info maps for this
    // bag id when it has none.
    return ItemIn(g_world.bags[id], index, item, &g_world.itemInfo[id]);
  }
  // Positions up to the last item held, or the bag's size where the item windows set one.
  int32_t GetCount() const override {
    // Takes the larger of the item windows' count and the highest icon position plus one. Example:
    // BagCount 10 with icons at 3 and 14 gives 15.
    int32_t count = BagCount(id);
    auto it = g_world.bags.find(id);
    if (it != g_world.bags.end() && !it->second.empty()) count = std::max(count, it->second.rbegin()->first + 1);
    return count;
  }
  // A position a window holds is locked as well.
  bool IsItemBlocked(int32_t index) const override {
    // A position is blocked when any window holds it or when its record is flagged blocked.
    auto it = BagItems().items.find({id, index});
    return BagItems().held.count({id, index}) != 0 || (it != BagItems().items.end() && it->second.blocked);
  }
  void ResetSelection() override { Rec("IBag::ResetSelection", {Arg(id)}); }
  bool IsMarked(int32_t index) const override {
    auto it = BagItems().items.find({id, index});
    return it != BagItems().items.end() && it->second.marked;
  }
  bool HoldItem(int32_t index) override {
    Rec("IBag::HoldItem", {Arg(id), Arg(index)});
    // Only a position with a record item can be held. The set ignores a second hold of the same
    // position.
    if (!ItemAt(id, index)) return false;
    BagItems().held.insert({id, index});
    return true;
  }
  bool ReleaseItem(int32_t index) override {
    Rec("IBag::ReleaseItem", {Arg(id), Arg(index)});
    // True only when the position was actually held.
    return BagItems().held.erase({id, index}) != 0;
  }
  bool IsItemHeld(int32_t index) const override { return BagItems().held.count({id, index}) != 0; }
  int32_t GetId() const override { return id; }
  // The main bag (2) holds the summon item.
  int32_t FindSummonItem() const override { return id == 2 ? TeamWorld().summonItem : -1; }
  // Pending positions are a set, so marking one twice keeps a single entry.
  void SetPending(int32_t index) override { BagItems().pending.insert({id, index}); }
  void ClearPending(int32_t index) override { BagItems().pending.erase({id, index}); }
  bool IsPending(int32_t index) const override { return BagItems().pending.count({id, index}) != 0; }
  int32_t FindFreePos() const override {
    // Scans up to the larger of GetCount and any size the item windows set. The first position
    // with no item of either kind wins, and a full bag gives -1. The const_cast is there because
    // GetItem is not const and repoints the view.
    const int32_t size = std::max(GetCount(), BagItems().bagSizes.count(id) ? BagItems().bagSizes.at(id) : 0);
    for (int32_t i = 0; i < size; ++i)
      if (!const_cast<CBagView*>(this)->GetItem(i, 0)) return i;
    return -1;
  }
  void StartTidy() override {
    // Moves the bag from pending to running tidy.
    Rec("IBag::StartTidy", {Arg(id)});
    BagItems().tidyPending.erase(id);
    BagItems().tidyRunning.insert(id);
  }
  bool IsTidyRunning() const override { return BagItems().tidyRunning.count(id) != 0; }
  bool IsTidyPending() const override { return BagItems().tidyPending.count(id) != 0; }
  void ResetMoveState(int32_t value) override { Rec("IBag::ResetMoveState", {Arg(id), Arg(value)}); }
  int32_t CountItems(uint32_t typeId) const override {
    int32_t count = 0;
    // Adds the counts of every record of that type in this bag, not the number of stacks.
    for (const auto& [key, record] : BagItems().items)
      if (key.first == id && record.typeId == typeId) count += record.count;
    return count;
  }
  // The stacks in bag order (position, count, type) until the needed count is covered.
  int32_t FindStacks(STRU_FOUND_ITEM* out, int32_t* count, uint32_t typeId, uint32_t needed) override {
    // count is in/out: its value on entry is the capacity, and on return it is the number written.
    // A null count means nothing is written. Writing stops once earlier stacks reach needed, but
    // the total sums every matching stack. Example: needed 5 with stacks of 3, 4 and 2 writes the
    // first two and returns 9.
    const int32_t capacity = count ? *count : 0;
    int32_t written = 0, total = 0;
    for (const auto& [key, record] : BagItems().items) {
      if (key.first != id || record.typeId != typeId) continue;
      if (static_cast<uint32_t>(total) < needed && written < capacity && out)
        out[written++] = STRU_FOUND_ITEM{static_cast<uint8_t>(key.second), record.count, record.typeId};
      total += record.count;
    }
    if (count) *count = written;
    return total;
  }
  // Group 2 is the fireworks (kind 49), in bag order.
  void ListGroupItems(STRU_BAG_GROUP_ENTRY* entries, int32_t* count, int32_t group) override {
    const int32_t capacity = count ? *count : 0;
    int32_t found = 0;
    for (const auto& [key, record] : BagItems().items) {
      // Only group 2 matches anything. Every other group lists nothing and sets count to 0.
      if (found >= capacity) break;
      if (key.first == id && group == 2 && record.kind == 49)
        entries[found++] = STRU_BAG_GROUP_ENTRY{static_cast<uint8_t>(key.second), record.count, record.typeId};
    }
    if (count) *count = found;
  }
  // The pet and mount item windows' listings, in bag order: items usable on a target kind (0 a
  // player, 1 a pet, 3 a mount), items of one kind, and how many items are usable on anything.
  void ListUsableItems(STRU_USABLE_ITEM_ENTRY* entries, int32_t* count, int32_t targetKind) override {
    ListWhere(entries, count, [targetKind](const SimBagItem& r) {
      // Target kind 1 checks pets, 0 players and 3 mounts. Any other kind never matches.
      return targetKind == 1 ? r.usableOnPet : targetKind == 0 ? r.usableOnPlayer : targetKind == 3 && r.usableOnMount;
    });
  }
  void ListItemsOfKind(STRU_USABLE_ITEM_ENTRY* entries, int32_t* count, int32_t kind) override {
    ListWhere(entries, count, [kind](const SimBagItem& r) { return r.kind == kind; });
  }
  uint8_t CountUsableItems(int32_t) const override {
    int32_t n = 0;
    for (const auto& [key, r] : BagItems().items)
      if (key.first == id && (r.usableOnPet || r.usableOnPlayer || r.usableOnMount)) ++n;
    // The argument is ignored, and the result is capped at 255 to fit a byte.
    return static_cast<uint8_t>(std::min(n, 255));
  }
  template <typename Pred>
  void ListWhere(STRU_USABLE_ITEM_ENTRY* entries, int32_t* count, Pred pred) {
    // The capacity and count rules are the same as in FindStacks. A null entries array lists
    // nothing and sets count to 0.
    const int32_t capacity = count ? *count : 0;
    int32_t found = 0;
    for (const auto& [key, r] : BagItems().items) {
      if (found >= capacity || !entries) break;
      if (key.first == id && pred(r))
        entries[found++] = STRU_USABLE_ITEM_ENTRY{static_cast<uint8_t>(key.second), r.typeId, r.count};
    }
    if (count) *count = found;
  }
  int32_t FindStackPos(IItem* item, int32_t count) override {
    // Returns the first other position that holds the same type, stacks above one, and can take
    // count more. Example: maximum 20 with 15 held takes 5 but not 6. The item itself is skipped
    // by pointer.
    if (!item) return -1;
    const int32_t size = GetCount();
    for (int32_t i = 0; i < size; ++i) {
      IItem* held = GetItem(i, 0);
      if (held && held != item && held->GetTypeId() == item->GetTypeId() && held->GetMaxStack() > 1 &&
          held->GetCount() + count <= held->GetMaxStack())
        return i;
    }
    return -1;
  }
  // The bag's items with their type ids are the manager-side records of the same bag.
  int32_t FindItemPositions(int32_t* positions, int32_t capacity, int32_t typeId, int32_t) override {
    // Reads the manager-side bag records, not the item windows' records, in key order, and stops
    // at capacity. A capacity of 0 finds nothing.
    int32_t found = 0;
    for (const auto& [key, record] : MgrWorld().bagItems) {
      if (found >= capacity) break;
      if (key.first == id && record.typeId == static_cast<uint32_t>(typeId)) positions[found++] = key.second;
    }
    return found;
  }
};

class CPetView final : public IPet {
 public:
  int32_t index = 0;
  CItemView item;
  // A pet's item icons are kept under its index, with no battle information.
  IItem* GetItem(int32_t itemIndex) override { return ItemIn(g_world.petItems[index], itemIndex, item); }
  // The hero's pets wear the item records kept under their ids (quenby/SimItems.h).
  IItem* GetEquipItem(int32_t position) override {
    // Equipment goes through the hero's own pet lookup by this view's id. An id of -1 or a missing
    // hero gives null.
    IHero* hero = GetGlobalGameCore()->GetHero();
    IPet* pet = GetId() == -1 || !hero ? nullptr : hero->GetPetById(GetId());
    return pet ? pet->GetEquipItem(position) : nullptr;
  }
  const STRU_PET_INFO* GetInfo() const override { return nullptr; }
  // Pets found by their battle id keep their skills with the battle's skills.
  int32_t battleId = -1;
  int32_t GetId() const override {
    // The id comes from the store's table keyed by index, so a view built by PetById (index -1)
    // usually answers -1.
    auto it = StoreWorld().heroPetIds.find(index);
    return it == StoreWorld().heroPetIds.end() ? -1 : it->second;
  }
  const IBattleSkill* GetBattleSkill(uint8_t skillIndex) override {
    // The skill key is the battle id shifted left 8 with the skill index in the low byte. Example:
    // battle id 3 and skill 2 give 0x302.
    return FindSimBattleSkill(EBattleSkillSource::kPetSkill, static_cast<uint32_t>(battleId) << 8 | skillIndex);
  }
};

class CPlayerView final : public IPlayer {
 public:
  // Set by GetPlayer before the view is handed out, and read directly by the getters below.
  const SimPlayer* player = nullptr;
  uint32_t id = 0;
  const STRU_HOME_FAMINE_INFO* GetFamineInfo() const override {
    auto it = g_world.famines.find(id);
    return it == g_world.famines.end() ? nullptr : &it->second;
  }
  uint32_t GetStateFlags() const override { return player->stateFlags; }
  int32_t GetCamp() const override { return player->camp; }
  int32_t GetStandPlace(int32_t* cellX, int32_t* cellY) const override {
    if (cellX) *cellX = player->standX;
    if (cellY) *cellY = player->standY;
    // The stand cell goes out through the optional pointers, and the distance is the result.
    return player->distance;
  }
  void SetModelParams(uint32_t value) override { Rec("IPlayer::SetModelParams", {Arg(value)}); }
  void PlayAction(int32_t action) override { Rec("IPlayer::PlayAction", {Arg(action)}); }
  void SetTitleText(std::wstring text) override { Rec("IPlayer::SetTitleText", {Arg(text)}); }
  int32_t GetHeadPicId() const override { return player->headPicId; }
  // One name store: a scene player is named as the game core names any player.
  const wchar_t* GetName() const override { return GetGlobalGameCore()->GetPlayerName(id); }
  // The player view's records (quenby/SimSeeInfo.h).
  const STRU_HERO_LOOK_INFO* GetLookInfo() const override { return V() ? &V()->look : nullptr; }
  const STRU_PERSONAL_INFO* GetProfile() const override { return V() && V()->hasProfile ? &V()->profile : nullptr; }
  const STRU_PLAYER_GUILD_INFO* GetGuildInfo() const override { return V() ? &V()->guild : nullptr; }
  IBagMgr* GetBagMgr() override { return ViewedPlayerBags(id); }
  uint32_t GetStandInModelId() const override { return V() ? V()->standInModel : 0; }
  uint32_t GetSkillTableId() const override { return V() ? V()->skillTableId : 0; }
  uint8_t GetLifeProNumber(int32_t which) const override {
    // Only kinds 3 and 4 have numbers, stored in lifePros[0] and [1]. Every other kind gives 0.
    return V() && (which == 3 || which == 4) ? V()->lifePros[which - 3] : 0;
  }
  bool HasHeadPicture() const override { return V() && V()->headPicture; }
  bool IsVip() const override { return V() && V()->vip; }
  bool IsMarried() const override { return V() && V()->married; }
  uint32_t GetId() const override { return id; }
  uint8_t GetLevel() const override { return V() ? V()->level : 0; }

 private:
  // Looks the viewed-player record up again on each call. When there is none, each getter above
  // gives its default.
  const SimViewedPlayer* V() const { return ViewedPlayer(id); }
};

class CMemberView final : public IGuildMember {
 public:
  const SimGuildMember* member = nullptr;
  // Set by GetMember before the view is handed out.
  bool IsChief() const override { return member->chief; }
  bool IsViceChief() const override { return member->vice; }
  const wchar_t* GetName() const override { return member->name.c_str(); }
};

// A single object answers all eleven listed interfaces. Each core getter returns this same object
// through a different base.
class CWorldObjects final : public IPlayerMgr,
                            public ITradeMgr,
                            public IGuildMgr,
                            public IFriendMgr,
                            public ICollectionMgr,
                            public IBazaarMgr,
                            public INpcMgr,
                            public IActivityMgr,
                            public IGmNoticeStore,
                            public ISettings,
                            public IBagMgr {
 public:
  // IPlayerMgr
  void ClearPickedPlayer() override { Rec("IPlayerMgr::ClearPickedPlayer", {}); }
  IPlayer* GetPlayer(uint32_t playerId) override {
    // Players missing from the scene table are answered by the role-model simulation. Found
    // players repoint the one player view.
    auto it = g_world.players.find(playerId);
    if (it == g_world.players.end()) return FindSimRoleModel(playerId);
    m_player.player = &it->second;
    m_player.id = playerId;
    return &m_player;
  }
  // Counted in the same counter as the hero's and scene units' highlight clears.
  void ClearHighlights() override { ++g_world.highlightClears; }
  void TogglePlayersShown() override { Rec("IPlayerMgr::TogglePlayersShown"); }
  bool IsShowModel() const override { return Account().playerModelShown; }
  bool IsShowName() const override { return Account().playerNameShown; }
  void ToggleShowModel() override {
    Rec("IPlayerMgr::ToggleShowModel");
    // Flips the account's display flag after recording, so IsShowModel reflects the toggle at
    // once.
    Account().playerModelShown = !Account().playerModelShown;
  }
  void ToggleShowName() override {
    Rec("IPlayerMgr::ToggleShowName");
    Account().playerNameShown = !Account().playerNameShown;
  }
  IPlayer* CreateRoleModel(uint32_t roleId, uint32_t lookId, const wchar_t* name, uint16_t x, uint16_t y, int32_t flag,
                           uint32_t value44, uint32_t value48, uint32_t value64, int32_t value68) override {
    return CreateSimRoleModel(roleId, lookId, name, x, y, flag, value44, value48, value64, value68);
  }
  void RemovePlayer(uint32_t playerId) override { RemoveSimRoleModel(playerId); }
  void AttachParticle(uint32_t playerId, const char* script, int32_t a, int32_t b, int32_t c) override {
    AttachSimParticle(playerId, script, a, b, c);
  }
  void DetachParticle(uint32_t playerId, const char* script) override { DetachSimParticle(playerId, script); }
  void SetPendingDelete(uint32_t playerId, int32_t pending) override { SetSimPendingDelete(playerId, pending); }
  int32_t FindPlayerHeadId(uint32_t playerId) const override {
    auto it = TeamWorld().playerHeads.find(playerId);
    return it == TeamWorld().playerHeads.end() ? -1 : it->second;
  }
  const wchar_t* GetCachedName(uint32_t playerId) const override {
    auto it = TeamWorld().cachedNames.find(playerId);
    return it == TeamWorld().cachedNames.end() ? nullptr : it->second.c_str();
  }
  bool GetPlayerGuild(uint32_t playerId, int32_t* guildId) const override {
    auto it = TeamWorld().playerGuilds.find(playerId);
    if (it == TeamWorld().playerGuilds.end()) return false;
    if (guildId) *guildId = it->second;
    return true;
  }
  bool GetUnitScreenPos(uint32_t unitId, int32_t* x, int32_t* y) override {
    auto it = g_world.unitScreenPos.find(unitId);
    if (it == g_world.unitScreenPos.end()) return false;
    if (x) *x = it->second.first;
    if (y) *y = it->second.second;
    return true;
  }
  // ITradeMgr
  void RequestTrade(uint32_t playerId) override { Rec("ITradeMgr::RequestTrade", {Arg(playerId)}); }
  void AcceptTrade(int32_t a, int32_t b) override { Rec("ITradeMgr::AcceptTrade", {Arg(a), Arg(b)}); }
  void RefuseTrade(int32_t a, uint32_t code) override { Rec("ITradeMgr::RefuseTrade", {Arg(a), Arg(code)}); }
  int32_t GetPendingRequests() const override { return g_world.pendingTrades; }
  // IGuildMgr
  int32_t GetWarTimeLeft() const override { return MapGuide().warTimeLeft; }
  IGuildMember* GetMember(uint32_t memberId) override {
    auto it = g_world.guildMembers.find(memberId);
    if (it == g_world.guildMembers.end()) return nullptr;
    m_member.member = &it->second;
    return &m_member;
  }
  const wchar_t* GetGuildName() const override { return g_world.guildName.c_str(); }
  bool NextInvitation(STRU_GUILD_BRIEF* first, STRU_GUILD_BRIEF* second, uint8_t* flag) override {
    // Reads the oldest invitation without removing it. MarkInvitationShown removes it.
    if (g_world.guildInvites.empty()) return false;
    const SimGuildInvite& invite = g_world.guildInvites.front();
    if (first) *first = invite.first;
    if (second) *second = invite.second;
    if (flag) *flag = invite.flag;
    return true;
  }
  void MarkInvitationShown(int32_t guildId, uint8_t flag) override {
    Rec("IGuildMgr::MarkInvitationShown", {Arg(guildId), Arg(flag)});
    // Erases the front invitation whatever guild id or flag is given.
    if (!g_world.guildInvites.empty()) g_world.guildInvites.erase(g_world.guildInvites.begin());
  }
  int32_t GetWaitingInvitations() const override { return static_cast<int32_t>(g_world.guildInvites.size()); }
  void DeclineInvitation(int32_t a, int32_t b) override { Rec("IGuildMgr::DeclineInvitation", {Arg(a), Arg(b)}); }
  void AnswerInvitation(int32_t a, int32_t b, bool accept) override {
    Rec("IGuildMgr::AnswerInvitation", {Arg(a), Arg(b), Arg(accept ? 1 : 0)});
  }
  void AcceptInvitation(int32_t a, int32_t b) override { Rec("IGuildMgr::AcceptInvitation", {Arg(a), Arg(b)}); }
  int32_t GetMatchState() const override { return g_world.guildMatchState; }
  bool HasGuild() const override { return HelpWorld().hasGuild; }
  void ApplyToGuild(uint32_t guildId, uint32_t heroId) override {
    Rec("IGuildMgr::ApplyToGuild", {Arg(guildId), Arg(heroId)});
  }
  void RefreshGuildSkills() override { Rec("IGuildMgr::RefreshGuildSkills", {}); }
  // IFriendMgr: the contact records live with the menus' world.
  const STRU_FRIEND_ENTRY* FindFriend(uint32_t id) const override { return FindContact(MenuWorld().friends, id); }
  const STRU_FRIEND_ENTRY* FindBlacklisted(uint32_t id) const override {
    return FindContact(MenuWorld().blacklist, id);
  }
  const STRU_FRIEND_ENTRY* FindTempContact(uint32_t id) const override {
    return FindContact(MenuWorld().tempContacts, id);
  }
  // Reports blacklist membership as 1 or 0.
  int32_t IsBlocked(uint32_t id) const override { return MenuWorld().blacklist.count(id) ? 1 : 0; }
  void AddContact(const STRU_FRIEND_ENTRY& entry) override {
    Rec("IFriendMgr::AddContact", {Arg(entry.playerId), Arg(entry.name), Arg(entry.sex), Arg(entry.online),
                                   Arg(entry.listKind)});
    // Stores the entry among temporary contacts under its player id, replacing any earlier entry.
    MenuWorld().tempContacts[static_cast<uint32_t>(entry.playerId)] = entry;
  }
  std::vector<STRU_PRIVATE_MSG>* GetPendingMessages() override { return &ChatWorld().pending; }
  void RemovePendingMessage(const STRU_PRIVATE_MSG& message) override {
    Rec("IFriendMgr::RemovePendingMessage", {Arg(message.senderId), Arg(std::wstring(message.text))});
  }
  void EndTalk(uint32_t playerId) override { Rec("IFriendMgr::EndTalk", {Arg(playerId)}); }
  const ContactMap& GetFriends() const override { return MenuWorld().friends; }
  const ContactMap& GetBlacklist() const override { return MenuWorld().blacklist; }
  const ContactMap& GetTempContacts() const override { return MenuWorld().tempContacts; }
  const STRU_FRIEND_ENTRY* GetMessengerContact() const override {
    return MenuWorld().hasMessenger ? &MenuWorld().messenger : nullptr;
  }
  void RequestAddFriend(uint32_t id, int32_t group) override {
    Rec("IFriendMgr::RequestAddFriend", {Arg(static_cast<int64_t>(id)), Arg(group)});
  }
  void AnswerFriendRequest(uint32_t id, uint32_t result) override {
    Rec("IFriendMgr::AnswerFriendRequest", {Arg(static_cast<int64_t>(id)), Arg(static_cast<int64_t>(result))});
  }
  void DeleteFriend(uint32_t id) override {
    Rec("IFriendMgr::DeleteFriend", {Arg(static_cast<int64_t>(id))});
    MenuWorld().friends.erase(id);
  }
  void AddToBlacklist(int32_t id, const wchar_t* name) override {
    Rec("IFriendMgr::AddToBlacklist", {Arg(id), Arg(name ? name : L"")});
    if (id < 0) return;  // by name: the game logic answers once it has found the player
    STRU_FRIEND_ENTRY entry;
    entry.playerId = id;
    // A known friend's whole entry is copied, name included. Otherwise only the id is set.
    if (const STRU_FRIEND_ENTRY* known = FindFriend(static_cast<uint32_t>(id))) entry = *known;
    MenuWorld().blacklist[static_cast<uint32_t>(id)] = entry;
  }
  void RemoveFromBlacklist(uint32_t id) override {
    Rec("IFriendMgr::RemoveFromBlacklist", {Arg(static_cast<int64_t>(id))});
    MenuWorld().blacklist.erase(id);
  }
  const std::vector<uint32_t>* GetUnreadContacts() const override {
    // Returns null when the world has no unread list, which differs from an empty list.
    return g_world.unreadListPresent ? &g_world.unreadContacts : nullptr;
  }
  // ICollectionMgr
  bool IsGathering() const override { return g_world.gathering; }
  void Abandon(int32_t collectionId) override { Rec("ICollectionMgr::Abandon", {Arg(collectionId)}); }
  uint32_t StartGathering(uint32_t unitId) override {
    Rec("ICollectionMgr::StartGathering", {Arg(unitId)});
    // The result comes from the world, not from the unit.
    return g_world.gatherResult;
  }
  void CollectAt(int32_t cellX, int32_t cellY, uint32_t unitId) override {
    Rec("ICollectionMgr::CollectAt", {Arg(cellX), Arg(cellY), Arg(unitId)});
  }
  uint32_t CheckCollect(uint32_t pointId) const override { return CheckCollectPoint(pointId); }
  // IBazaarMgr
  void OpenStall(uint32_t playerId) override { Rec("IBazaarMgr::OpenStall", {Arg(playerId)}); }
  // INpcMgr
  int32_t GetKind(uint32_t npcId) const override {
    auto it = g_world.npcKinds.find(npcId);
    return it == g_world.npcKinds.end() ? 0 : it->second;
  }
  const STRU_RESOURCE_NPC_STATE* GetNpc(uint32_t scene, uint32_t npcId) const override {
    return FindResourceUnit(scene, npcId);
  }
  void EndTalk() override { Rec("CNpcTalkFrame::EndTalk"); }
  void PlaceWorker(int32_t cellX, int32_t cellY) override { Rec("INpcMgr::PlaceWorker", {Arg(cellX), Arg(cellY)}); }
  void ApplyObject(uint32_t objectId, int32_t cellX, int32_t cellY) override {
    Rec("INpcMgr::ApplyObject", {Arg(objectId), Arg(cellX), Arg(cellY)});
  }
  std::vector<uint32_t> GetResourceIds(int32_t sort) const override {
    auto it = BagItems().resourcesBySort.find(sort);
    // Returns a copy. An unknown sort gives an empty list.
    return it == BagItems().resourcesBySort.end() ? std::vector<uint32_t>() : it->second;
  }
  const STRU_RESOURCE_RECORD* GetResource(uint32_t resourceId) const override {
    auto it = BagItems().resources.find(resourceId);
    return it == BagItems().resources.end() ? nullptr : &it->second;
  }
  // IActivityMgr
  void Refresh() override { Rec("IActivityMgr::Refresh"); }
  void RequestActivities() override { RequestSimActivities(); }
  const std::vector<uint32_t>* GetDayActivities(uint8_t day) const override { return GetSimDayActivities(day); }
  const STRU_ACTIVITY_ENTRY* GetActivity(uint32_t id) const override { return GetSimActivity(id); }
  bool BuildDescText(const wchar_t* text, int32_t length, std::wstring* markup) const override {
    return BuildSimDescText(text, length, markup);
  }
  // The simulation's texts are written in the markup already.
  bool ParseFormatText(const wchar_t* text, std::wstring* markup) const override {
    return BuildSimDescText(text, -1, markup);
  }
  const STRU_DISH_PRIZE* GetDishPrize(uint8_t slot) const override { return GetSimDishPrize(slot); }
  uint8_t GetDishTarget() const override { return GetSimDishTarget(); }
  // IGmNoticeStore
  bool HasQuestion() const override { return g_world.gmHasQuestion; }
  void RequestQuestion() override { Rec("IGmNoticeStore::RequestQuestion"); }
  // True when the world flag is set or the service still queues notices.
  bool HasNotices() const override { return g_world.gmHasNotices || !GmService().notices.empty(); }
  bool PopNotice(STRU_GM_NOTICE* notice) override;
  bool IsQuestionBlocked() const override { return GmService().questionBlocked; }
  uint8_t GetSentCount() const override { return GmService().sentCount; }
  // ISettings
  bool IsExitPending() const override { return g_world.exitPending; }
  bool IsTaskTraceOn() const override { return g_world.taskTraceOn; }
  uint8_t GetBattleTipSetting() const override { return g_world.battleTipSetting; }
  bool GetTargetFlag() const override { return BattleExtras().targetFlag; }
  void SetTargetFlag(bool on) override {
    Sim().Record("ISettings::SetTargetFlag", {Arg(on ? 1 : 0)});
    BattleExtras().targetFlag = on;
  }
  // IBagMgr
  IBag* GetBag(int32_t bagId) override {
    // Null only for a bag unknown to the icons, to the item windows' sizes and to BagCount.
    if (g_world.bags.find(bagId) == g_world.bags.end() && !BagItems().bagSizes.count(bagId) && BagCount(bagId) == 0)
      return nullptr;
    // One object per bag, so a window can hold two bags at once (a move from one to another).
    CBagView& bag = m_bags[bagId];
    bag.id = bagId;
    return &bag;
  }
  // The manager's own placing is the game's; the simulation answers what the state says.
  int32_t FindPlace(int32_t bagId, IItem*, int32_t count) override {
    Rec("IBagMgr::FindPlace", {Arg(bagId), Arg(count)});
    // Any bag and count get the single place stored in the state.
    return BagItems().managerPlace;
  }
  // Bag 0 asks for a free place over the bags, as the item windows check before an operation that
  // makes an item: without a scenario's answer it is the main bag's real first free position.
  int32_t FindFreePos(int32_t bagId) override {
    Rec("IBagMgr::FindFreePos", {Arg(bagId)});
    // A scenario's place (anything but -1) always wins. Bags other than 0 then get -1. Only bag 0
    // with no answer scans the main bag.
    if (BagItems().managerPlace != -1 || bagId != 0) return BagItems().managerPlace;
    IBag* mainBag = GetBag(2);
    return mainBag ? mainBag->FindFreePos() : -1;
  }
  IPet* Pet(int32_t index) {
    // Only indexes with a pet item map get a view. The battle id is reset so the skill lookups are
    // not mixed up.
    if (g_world.petItems.find(index) == g_world.petItems.end()) return nullptr;
    m_pet.index = index;
    m_pet.battleId = -1;
    return &m_pet;
  }
  IPet* PetById(int32_t battleId) {
    // Only the hero's current battle pet id is answered, and -1 never is.
    if (battleId == -1 || battleId != Battle().heroBattlePetId) return nullptr;
    m_pet.index = -1;
    m_pet.battleId = battleId;
    return &m_pet;
  }

 private:
  CPlayerView m_player;
  CMemberView m_member;
  std::map<int32_t, CBagView> m_bags;
  CPetView m_pet;
};

bool CWorldObjects::PopNotice(STRU_GM_NOTICE* notice) {
  // Recorded even when nothing is popped. A null notice returns false and leaves the queue as it
  // is.
  Rec("IGmNoticeStore::PopNotice");
  if (GmService().notices.empty() || !notice) return false;
  *notice = GmService().notices.front();
  GmService().notices.pop_front();
  return true;
}

CWorldObjects& Objects() {
  // Built on first use and never rebuilt. ResetWorld does not clear its bag views.
  static CWorldObjects objects;
  return objects;
}

}  // namespace

SimWorld& World() { return g_world; }
void ResetWorld() {
  // Resets this world and the designs only. The other simulation worlds keep their state.
  g_world = SimWorld();
  Designs() = SimDesigns();
}

// State manager.
uint8_t CSimStateExt::QueryPermission(int32_t action) const { return g_world.deniedActions.count(action) ? 255 : 0; }
// Every query in this group reads the matching world field directly.
bool CSimStateExt::CanGoHome() const { return g_world.canGoHome; }
int32_t CSimStateExt::GetStep() const { return g_world.step; }

// Hero.
uint32_t CSimHeroExt::GetStateFlags() const { return g_world.stateFlags; }
bool CSimHeroExt::IsInOwnHome() const { return g_world.inOwnHome; }
bool CSimHeroExt::IsInOtherHome() const { return g_world.inOtherHome; }
bool CSimHeroExt::IsInGuildHome() const { return g_world.inGuildHome; }
bool CSimHeroExt::IsAtHome() const { return g_world.atHome; }
bool CSimHeroExt::IsNearHome() const { return g_world.nearHome; }
bool CSimHeroExt::IsInGuild() const { return g_world.inGuild; }
bool CSimHeroExt::IsCampRestricted() const { return g_world.campRestricted; }
bool CSimHeroExt::IsHomeLocked() const { return g_world.homeLocked; }
bool CSimHeroExt::IsPlacingOnCell() const { return g_world.placingOnCell; }
bool CSimHeroExt::HasCellFlag(uint32_t flag) const { return g_world.cellFlags.count(flag) != 0; }
int32_t CSimHeroExt::GetDuelState() const { return g_world.duelState; }
bool CSimHeroExt::HasPendingAction() const { return g_world.pendingAction; }
// Clears the flag that QueueAction sets, so HasPendingAction turns false.
void CSimHeroExt::CancelPendingAction() {
  Rec("IHero::CancelPendingAction");
  g_world.pendingAction = false;
}
void CSimHeroExt::QueueAction(uint8_t type, int16_t cellX, int16_t cellY, const std::vector<int32_t>& params) {
  // Arguments are recorded in order: type, cell x, cell y, then each parameter.
  std::vector<std::string> args{Arg(type), Arg(cellX), Arg(cellY)};
  for (int32_t p : params) args.push_back(Arg(p));
  Rec("IHero::QueueAction", std::move(args));
  g_world.pendingAction = true;
}
void CSimHeroExt::WalkTo(int32_t cellX, int32_t cellY) { Rec("IHero::WalkTo", {Arg(cellX), Arg(cellY)}); }
bool CSimHeroExt::IsReadyToAct() const { return g_world.readyToAct; }
bool CSimHeroExt::HasWalkHold() const { return g_world.walkHold; }
void CSimHeroExt::ReleaseWalkHold() {
  Rec("IHero::ReleaseWalkHold");
  g_world.walkHold = false;
}
void CSimHeroExt::SetWalkPoint(int32_t x, int32_t y) { Rec("IHero::SetWalkPoint", {Arg(x), Arg(y)}); }
void CSimHeroExt::SetPosition(int32_t x, int32_t y) {
  // Moves the simulated hero's map position before recording.
  Sim().Hero().mapX = x;
  Sim().Hero().mapY = y;
  Rec("IHero::SetPosition", {Arg(x), Arg(y)});
}
void CSimHeroExt::ClearPickedObject() { Rec("IHero::ClearPickedObject", {}); }
void CSimHeroExt::SetWalkMode(int32_t mode) { Rec("IHero::SetWalkMode", {Arg(mode)}); }
void CSimHeroExt::SetAutoBattleTarget(uint32_t mapId, int32_t cellX, int32_t cellY) {
  Rec("IHero::SetAutoBattleTarget", {Arg(mapId), Arg(cellX), Arg(cellY)});
}
bool CSimHeroExt::IsAutoBattle() const { return g_world.autoBattle; }
void CSimHeroExt::SetAutoBattle(bool on) {
  Rec("IHero::SetAutoBattle", {Arg(on ? 1 : 0)});
  g_world.autoBattle = on;
}
// The bag manager is always there through the hero, whatever the core's presence flags say.
IBagMgr* CSimHeroExt::GetBagMgr() { return &Objects(); }
IPet* CarriedPet(int32_t index);
// Carried pets first; the bars' pet item views answer indexes the carried list does not hold.
IPet* CSimHeroExt::GetPet(int32_t index) {
  // Carried pets take priority over the bars' pet item views for the same index.
  if (IPet* pet = CarriedPet(index)) return pet;
  return Objects().Pet(index);
}
// A carried pet answers by its id first; the battle pet's item view answers the rest.
IPet* CSimHeroExt::FindPetById(int32_t petId) {
  // An id of -1 skips the carried pets. The loop stops at the first index with no carried pet.
  if (petId != -1)
    for (int32_t i = 0; IPet* pet = CarriedPet(i); ++i)
      if (pet->GetId() == petId) return pet;
  // Falls back to the battle pet view, which answers only the current battle pet id.
  return Objects().PetById(petId);
}

// Game data.
const STRU_HELPER_RECORD* CSimGameDataExt::GetHelperRecord(uint16_t helperId) const {
  auto it = g_world.helpers.find(helperId);
  return it == g_world.helpers.end() ? nullptr : &it->second;
}
const wchar_t* CSimGameDataExt::GetImageName(uint16_t imageId) const {
  auto it = g_world.imageNames.find(imageId);
  return it == g_world.imageNames.end() ? nullptr : it->second.c_str();
}
const STRU_WEATHER_RECORD* CSimGameDataExt::GetWeatherRecord(uint8_t weatherId) const {
  auto it = g_world.weather.find(weatherId);
  if (it == g_world.weather.end()) return nullptr;
  // The single weather record is repointed at the world's strings, so a later call changes what an
  // earlier pointer shows.
  m_weather.pszImage = it->second.first.c_str();
  m_weather.pszText = it->second.second.c_str();
  return &m_weather;
}
// Example: amity 250 gives degree 2, and 30000 is capped at 255.
uint8_t CSimGameDataExt::GetAmityDegree(uint32_t amity) const {
  // One degree per 100 amity, as the game's table grows; the window clamps to its nine images.
  return static_cast<uint8_t>(std::min<uint32_t>(amity / 100, 255));
}
const STRU_HEAD_PICTURE* CSimGameDataExt::GetHeadPicture(int32_t id) const {
  auto it = MenuWorld().headPictures.find(id);
  return it == MenuWorld().headPictures.end() ? nullptr : &it->second;
}
// Every map allows the guide unless the world lists it.
bool CSimGameDataExt::IsGuideMapAllowed(uint32_t mapId) const { return g_world.mapsWithoutGuide.count(mapId) == 0; }

// Scene units.
bool CSimTaskDataExt::IsUnitActive(uint32_t unitId) const {
  auto it = g_world.units.find(unitId);
  return it != g_world.units.end() && it->second.active;
}
bool CSimTaskDataExt::GetUnitCell(uint32_t unitId, int32_t* cellX, int32_t* cellY) const {
  auto it = g_world.units.find(unitId);
  if (it == g_world.units.end()) return false;
  if (cellX) *cellX = it->second.cellX;
  if (cellY) *cellY = it->second.cellY;
  return true;
}
bool CSimTaskDataExt::HasUnitMenu(uint32_t unitId) const {
  auto it = g_world.units.find(unitId);
  return it != g_world.units.end() && it->second.menu;
}
int32_t CSimTaskDataExt::GetStandPlace(int32_t cellX, int32_t cellY, int32_t* standX, int32_t* standY) const {
  // The first scene unit on the cell wins, in id order. Next come home elements with a stand
  // place, and with neither the result is -1 and -1.
  for (const auto& [id, unit] : g_world.units) {
    if (unit.cellX != cellX || unit.cellY != cellY) continue;
    if (standX) *standX = unit.standX;
    if (standY) *standY = unit.standY;
    return unit.distance;
  }
  for (const auto& [id, element] : g_world.home.elements) {
    // Elements with standX -1 have no stand place and are passed over.
    if (element.cellX != cellX || element.cellY != cellY || element.standX == -1) continue;
    if (standX) *standX = element.standX;
    if (standY) *standY = element.standY;
    return element.distance;
  }
  if (standX) *standX = -1;
  if (standY) *standY = -1;
  return -1;
}

void CSimTaskDataExt::ToggleUnitsShown() { Rec("ITaskDataMgr::ToggleUnitsShown"); }
int32_t CSimTaskDataExt::GetUnitActionKind(uint32_t unitId) const {
  auto it = g_world.units.find(unitId);
  return it == g_world.units.end() ? -1 : it->second.actionKind;
}
int32_t CSimTaskDataExt::GetUnitCursor(uint32_t unitId) const {
  auto it = g_world.units.find(unitId);
  return it == g_world.units.end() ? 0 : it->second.cursor;
}
void CSimTaskDataExt::ClearUnitHighlights() { ++g_world.highlightClears; }
void CSimHeroExt::ClearHighlight() { ++g_world.highlightClears; }
void CSimTaskDataExt::EndGuildMaking() { Rec("ITaskDataMgr::EndGuildMaking"); }
uint16_t CSimTaskDataExt::GetCurrentShopId() const { return g_world.shopId; }
void CSimTaskDataExt::AdvanceSessionStep() { Rec("ITaskDataMgr::AdvanceSessionStep"); }
int32_t CSimTaskDataExt::GetGatherDuration(int32_t collectionId) const {
  auto it = g_world.gatherDurations.find(collectionId);
  // Collections without a set duration take 100.
  return it == g_world.gatherDurations.end() ? 100 : it->second;
}

// Requests.
void CSimRequestExt::RequestWeather() { Rec("RequestWeather"); }
void CSimRequestExt::RequestVideoChannel(int32_t mode) { Rec("RequestVideoChannel", {Arg(mode)}); }
void CSimRequestExt::RequestDiscard(uint8_t bag, uint8_t slot, uint32_t amount, uint32_t flags) {
  Rec("RequestDiscard", {Arg(bag), Arg(slot), Arg(amount), Arg(flags)});
}
void CSimRequestExt::RequestHomeElementWork(int32_t operation, uint32_t key) {
  Rec("RequestHomeElementWork", {Arg(operation), Arg(key)});
}

void CSimRequestExt::RequestEndHomeEdit(int32_t mode) { Rec("RequestEndHomeEdit", {Arg(mode)}); }

// Estate.
void CSimHomeExt::GoHome(uint32_t heroId) { Rec("IHome::GoHome", {Arg(heroId)}); }
uint32_t CSimHomeExt::GetGatherKey(int32_t elementId, uint8_t slot, int32_t collectionId) const {
  // Example: element 7, slot 2, collection 5 give 7205. Keys stay distinct only while slot is
  // below 10 and collectionId is below 100.
  return static_cast<uint32_t>(elementId) * 1000u + slot * 100u + static_cast<uint32_t>(collectionId);
}


// Core.
IPlayerMgr* CSimCoreExt::GetPlayerMgr() { return g_world.playerMgrPresent ? &Objects() : nullptr; }
ITeamMgr* CSimCoreExt::GetTeamMgr() { return SimTeamMgr(); }
IInstanceMgr* CSimCoreExt::GetInstanceMgr() { return SimInstanceMgr(); }
ITradeMgr* CSimCoreExt::GetTradeMgr() { return &Objects(); }
IGuildMgr* CSimCoreExt::GetGuildMgr() { return g_world.guildMgrPresent ? &Objects() : nullptr; }
IFriendMgr* CSimCoreExt::GetFriendMgr() { return MenuWorld().friendServicePresent ? &Objects() : nullptr; }
ICollectionMgr* CSimCoreExt::GetCollectionMgr() { return &Objects(); }
IBazaarMgr* CSimCoreExt::GetBazaarMgr() { return &Objects(); }
INpcMgr* CSimCoreExt::GetNpcMgr() { return &Objects(); }
IActivityMgr* CSimCoreExt::GetActivityMgr() { return &Objects(); }
IGmNoticeStore* CSimCoreExt::GetGmNoticeStore() { return g_world.gmStorePresent ? &Objects() : nullptr; }
ISettings* CSimCoreExt::GetSettings() { return g_world.settingsPresent ? &Objects() : nullptr; }
void CSimCoreExt::GetLoadProgress(uint32_t* done, uint32_t* total) {
  // Either output pointer may be null.
  if (done) *done = g_world.loadDone;
  if (total) *total = g_world.loadTotal;
}
void CSimCoreExt::AnswerServerQuestion() { Rec("IGameCore::AnswerServerQuestion"); }
void CSimCoreExt::RefreshDungeons() { Rec("IGameCore::RefreshDungeons"); }
void CSimCoreExt::SwitchScene() { Rec("IGameCore::SwitchScene"); }
uint8_t CSimCoreExt::GetInstanceKind() const { return g_world.instanceKind; }

}  // namespace quenby
