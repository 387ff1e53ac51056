/*
 * Implements IMenuLogic for the simulation. It answers the context menus' queries from the
 * SimMenuWorld state plus the team, items and world states, and turns each action into a recorded
 * operation with its arguments pre-formatted as strings. Queries leave g_world alone; only
 * StopAutoMove and SetResourcePointState change it. Every team query first checks World().hasTeam,
 * so with no team they report -1, 0, false or an empty list. GetMenuLogic hands out one static
 * instance, and MenuWorld and ResetMenuWorld expose and clear the state it reads.
 */
#include "quenby/MenuLogic.h"

#include "quenby/Sim.h"
#include "quenby/SimItems.h"
#include "quenby/SimTeam.h"
#include "quenby/SimWorld.h"

namespace quenby {
namespace {

// Filled by tests through MenuWorld; ResetMenuWorld replaces it with a default-built value.
SimMenuWorld g_world;

// Shared lookup for the id-keyed tables; returns a pointer into the map, valid until that entry is
// erased or the world is reset, or null when absent.
template <typename T>
const T* Find(const std::map<uint32_t, T>& table, uint32_t id) {
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

// Linear search of the team list; it gives null both when there is no team and when the id is not
// a member.
const SimTeamMember* TeamMember(uint32_t id) {
  if (!World().hasTeam) return nullptr;
  for (const SimTeamMember& member : TeamWorld().members)
    if (member.id == id) return &member;
  return nullptr;
}

// Every menu action ends up here as a named entry in the simulation's record.
void Rec(const char* op, std::vector<std::string> args = {}) { Sim().Record(op, std::move(args)); }
// Widened to int64_t so the full unsigned range prints as a positive number.
std::string U(uint32_t v) { return Arg(static_cast<int64_t>(v)); }
std::string I(int64_t v) { return Arg(v); }

class CSimMenuLogic final : public IMenuLogic {
 public:
  bool IsFriendKey(uint32_t key) const override { return g_world.friendKeys.count(key) != 0; }
  void OpenTalk(uint32_t id, int32_t mode) override { Rec("ITalkWndMgr::OpenTalk", {U(id), I(mode)}); }
  void CloseTalk(uint32_t id) override { Rec("ITalkWndMgr::CloseTalk", {U(id)}); }

  bool IsAutoMoving() const override { return g_world.autoMoving; }
  void StopAutoMove() override {
    Rec("IHero::StopAutoMove");
    g_world.autoMoving = false;
  }
  bool IsInGuildBattle() const override { return g_world.inGuildBattle; }
  bool IsVisitBarred() const override { return g_world.visitBarred; }
  void SetSeeInfoRequest(int32_t on) override { Rec("IHero::SetSeeInfoRequest", {I(on)}); }
  bool HasHomeRight(uint32_t right) const override { return g_world.homeRights.count(right) != 0; }
  bool CanEnterHomeBuilding() const override { return g_world.canEnterBuilding; }
  void SetFollowTarget(uint32_t id) override { Rec("IHero::SetFollowTarget", {U(id)}); }
  bool IsBusy() const override { return g_world.busy; }
  void StartPk(uint32_t id) override { Rec("IHero::StartPk", {U(id)}); }
  void PlayerAction8(uint32_t id) override { Rec("IHero::PlayerAction8", {U(id)}); }
  void PlayerAction10(uint32_t id) override { Rec("IHero::PlayerAction10", {U(id)}); }
  uint8_t GetPkSwitch() const override { return g_world.pkSwitch; }
  uint8_t GetSecondPkFlag() const override { return g_world.secondPkFlag; }
  // The two trailing zeros are recorded with every walk as fixed extra arguments.
  void WalkTo(int32_t x, int32_t y) override { Rec("IHero::WalkTo", {I(x), I(y), "0", "0"}); }
  bool IsActionAllowed() const override { return g_world.actionAllowed; }
  // Read from the items simulation rather than g_world, so it follows that state and its reset.
  int64_t GetServerTimeOffset() const override { return Items().serverTimeOffset; }

  const STRU_MENU_PLAYER* GetPlayer(uint32_t id) const override { return Find(g_world.players, id); }
  bool IsMasterRelated(uint32_t id) const override { return g_world.masterRelated.count(id) != 0; }

  // The one team of the simulation (SimTeam.h): the menus see what the team windows see.
  int32_t GetTeamMemberCount() const override {
    // -1 signals no team, so an existing team with an empty list still reads as 0.
    return World().hasTeam ? static_cast<int32_t>(TeamWorld().members.size()) : -1;
  }
  bool TeamHasMember(uint32_t id) const override { return TeamMember(id) != nullptr; }
  int32_t GetTeamMemberState(uint32_t id) const override {
    const SimTeamMember* member = TeamMember(id);
    return member ? member->status : 0;
  }
  uint32_t GetTeamLeader() const override { return World().hasTeam ? TeamWorld().leaderId : 0; }
  std::vector<uint32_t> GetTeamMembers() const override {
    std::vector<uint32_t> ids;
    if (World().hasTeam)
      for (const SimTeamMember& member : TeamWorld().members) ids.push_back(member.id);
    return ids;
  }
  void TeamInviteById(uint32_t id) override { Rec("IRequestSender::TeamInviteById", {U(id)}); }
  void KickMember(uint32_t id) override { Rec("ITeamMgr::KickMember", {U(id)}); }
  // Recorded under the team manager's TransferLeader name.
  void SetLeader(uint32_t id) override { Rec("ITeamMgr::TransferLeader", {U(id)}); }

  const STRU_MENU_GUILD_MEMBER* FindGuildMember(uint32_t id) const override { return Find(g_world.guildMembers, id); }
  // A guild id of 0 stands for no guild.
  bool HasGuild() const override { return g_world.guildId != 0; }
  int32_t GetGuildId() const override { return g_world.guildId; }
  void InviteToGuild(uint32_t id) override { Rec("IGuildMgr::InviteToGuild", {U(id)}); }
  void RequestMembership(int32_t guildId, uint32_t id) override {
    Rec("IGuildMgr::RequestMembership", {I(guildId), U(id)});
  }
  void Abdicate(uint32_t id) override { Rec("IGuildMgr::Abdicate", {U(id)}); }

  void VisitHome(uint32_t id) override { Rec("IHome::VisitHome", {U(id)}); }
  const STRU_MENU_ELEMENT* GetElement(bool guild, uint32_t id) const override {
    // guild chooses the guild's element table over the hero's own.
    return Find(guild ? g_world.guildElements : g_world.ownElements, id);
  }
  bool GetHomeOperation(uint8_t opId, uint32_t* bit) const override {
    auto it = g_world.homeOperations.find(opId);
    if (it == g_world.homeOperations.end()) return false;
    // A found operation still returns true when bit is null; only the write is skipped.
    if (bit) *bit = it->second;
    return true;
  }
  int32_t GetHomeEditMode() const override { return g_world.editMode; }
  void DemolishElement(bool guild, uint32_t id) override {
    Rec("IHome::DemolishElement", {U(id), guild ? "guild" : "own"});
  }
  void RecallElement(bool guild, uint32_t id) override { Rec("IHome::RecallElement", {U(id), guild ? "guild" : "own"}); }
  bool TogglePause(uint32_t id) override {
    Rec("IHomeEleMgr::TogglePause", {U(id)});
    // Always reports success; no pause state is kept.
    return true;
  }
  void RemoveFromScene(uint32_t id) override { Rec("IHomeEleMgr::RemoveFromScene", {U(id)}); }
  bool HasStoredItems() const override { return g_world.storedItems; }
  bool BagHasItems(int32_t bag) const override { return g_world.bagsWithItems.count(bag) != 0; }
  int32_t GetPetStorageCount() const override { return g_world.petStorageCount; }
  // Only bags listed as full report -1; every other bag offers slot 0.
  int32_t FindFreeSlot(int32_t bag) const override { return g_world.fullBags.count(bag) ? -1 : 0; }
  uint8_t GetBuildingMinLevel(uint16_t kind, bool* found) const override {
    auto it = g_world.buildingMinLevels.find(kind);
    // found tells a missing kind apart from a stored level of 0, since both return 0.
    if (found) *found = it != g_world.buildingMinLevels.end();
    return it == g_world.buildingMinLevels.end() ? 0 : it->second;
  }
  uint32_t GetOwnerKey() const override { return g_world.ownerKey; }
  void QueryHomeElement(uint32_t id) override { Rec("IRequestSender::QueryHomeElement", {U(id)}); }
  void QueryHomeResources(uint32_t id) override { Rec("IRequestSender::QueryHomeResources", {U(id)}); }
  // Encodes the 16 bytes as 32 lowercase hex digits, high nibble first, e.g. bytes 0x0A, 0xF3
  // begin "0af3".
  void RequestFindInfo(const uint8_t (&record)[16]) override {
    std::string hex;
    static const char kDigits[] = "0123456789abcdef";
    for (uint8_t b : record) {
      hex += kDigits[b >> 4];
      hex += kDigits[b & 15];
    }
    Rec("IRequestSender::RequestFindInfo", {hex});
  }
  void ScreenToCell(int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) const override {
    // The simulation's map: 32-pixel cells from the screen's corner.
    if (cellX) *cellX = x / 32;
    // Integer division truncates toward zero, so x from -31 to 31 all fall in cell 0.
    if (cellY) *cellY = y / 32;
  }
  void BeginPlace(int32_t kind, int32_t a, int32_t b, int32_t cellX, int32_t cellY) override {
    Rec("IHomeEleMgr::BeginPlace", {I(kind), I(a), I(b), I(cellX), I(cellY)});
  }
  void AddPlaceElement(uint16_t kind, uint8_t state, int32_t cellX, int32_t cellY) override {
    // The fixed -1 and 1 fill argument slots that this call does not receive.
    Rec("IHomeEleMgr::AddPlaceElement", {"-1", I(kind), "-1", I(state), I(cellX), I(cellY), "1"});
  }
  void AddPlaceObject(uint32_t pointId, uint32_t look, uint16_t templateId, int32_t cellX, int32_t cellY) override {
    Rec("IHomeEleMgr::AddPlaceObject", {U(pointId), U(look), I(templateId), I(cellX), I(cellY)});
  }
  void SetPlaceSource(uint32_t id) override { Rec("IHomeEleMgr::SetPlaceSource", {"-1", U(id)}); }
  void SetPlacePos(int32_t cellX, int32_t cellY) override { Rec("IHomeEleMgr::SetPlacePos", {"-1", I(cellX), I(cellY)}); }

  const STRU_MENU_RESOURCE_POINT* GetResourcePoint(uint32_t id) const override { return Find(g_world.resourcePoints, id); }
  // The table lists exceptions: a kind is collectable unless it appears there.
  bool CanCollectKind(uint16_t templateId) const override { return g_world.uncollectableKinds.count(templateId) == 0; }
  bool HasNpc(uint32_t id) const override { return g_world.npcs.count(id) != 0; }
  int32_t GetResourceStage(uint32_t id) const override {
    auto it = g_world.resourceStages.find(id);
    return it == g_world.resourceStages.end() ? 0 : it->second;
  }
  const wchar_t* GetNpcInfoName(uint16_t templateId) const override {
    auto it = g_world.npcInfoNames.find(templateId);
    return it == g_world.npcInfoNames.end() ? nullptr : it->second.c_str();
  }
  bool GetResourceTemplateLook(uint16_t templateId, uint32_t* look) const override {
    auto it = g_world.templateLooks.find(templateId);
    if (it == g_world.templateLooks.end()) return false;
    if (look) *look = it->second;
    return true;
  }
  void DestroyResource(uint32_t id) override { Rec("INpcMgr::DestroyResource", {U(id)}); }
  void SetResourcePointState(uint32_t id, uint8_t state) override {
    auto it = g_world.resourcePoints.find(id);
    // Unknown ids are ignored; a known point's new state shows in later GetResourcePoint results.
    if (it != g_world.resourcePoints.end()) it->second.state = state;
  }
  bool GetCurrentWork(STRU_MENU_WORK* out) const override {
    if (!g_world.hasWork) return false;
    if (out) *out = g_world.work;
    return true;
  }
  bool IsTargetWorked(uint32_t id) const override { return g_world.workedTargets.count(id) != 0; }
  // Same answer as GetCurrentWork, since the simulation holds a single work record.
  bool FindWork(STRU_MENU_WORK* out) const override { return GetCurrentWork(out); }
  // The constants 3, 1 and 1 are recorded ahead of the target id.
  void StartWork(uint32_t id) override { Rec("IHomeWorkMgr::StartWork", {"3", "1", "1", U(id)}); }
  void StopWork(int32_t workId) override { Rec("IHomeWorkMgr::StopWork", {I(workId)}); }
  void SwitchTarget(uint32_t id) override { Rec("IHomeWorkMgr::SwitchTarget", {U(id), "1"}); }
  bool GetNpcCell(uint32_t id, int16_t* x, int16_t* y) const override {
    if (!g_world.npcs.count(id)) return false;
    // The cell comes from the id itself, with the low byte as x and the next byte as y; e.g. id
    // 0x0C14 gives x 20, y 12.
    if (x) *x = static_cast<int16_t>(id & 0xFF);
    if (y) *y = static_cast<int16_t>((id >> 8) & 0xFF);
    return true;
  }
};

}  // namespace

SimMenuWorld& MenuWorld() { return g_world; }
void ResetMenuWorld() { g_world = SimMenuWorld(); }

}  // namespace quenby

// Global entry point; the static instance keeps no state of its own and reads g_world on each
// call.
IMenuLogic* GetMenuLogic() {
  static quenby::CSimMenuLogic logic;
  return &logic;
}
