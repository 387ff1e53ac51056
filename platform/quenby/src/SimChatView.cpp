/*
 * Serves the chat view's logic interface from one file-local SimChatViewWorld. Each query reads a
 * field of that world or looks up one of its maps or sets. Each request is first recorded through
 * Sim(), and then its effect, if it has one, is applied to the same world. GetChatViewLogic hands
 * out a single function-local instance. Scenarios fill the world it reads through ChatViewWorld,
 * and ResetChatViewWorld swaps in a default-constructed world.
 */
#include "quenby/ChatViewLogic.h"

#include "quenby/Sim.h"

namespace quenby {
namespace {

SimChatViewWorld g_world;

// Returns a pointer into the stored string, so it stays valid only until that entry changes or the
// world is reset; a missing key gives nullptr.
template <typename K>
const wchar_t* Name(const std::map<K, std::wstring>& table, K key) {
  auto it = table.find(key);
  return it == table.end() ? nullptr : it->second.c_str();
}

// The id is widened to int64_t first, so values above INT32_MAX keep their unsigned value in the
// record.
std::string U(uint32_t v) { return Arg(static_cast<int64_t>(v)); }

class CSimChatViewLogic final : public IChatViewLogic {
 public:
  const wchar_t* GetProfessionName(uint8_t profession) const override { return Name(g_world.professions, profession); }
  const wchar_t* GetQuestName(uint16_t questId) const override { return Name(g_world.quests, questId); }
  const wchar_t* GetActivityName(uint32_t activityId) const override { return Name(g_world.activities, activityId); }
  const wchar_t* GetInstanceName(uint16_t instanceId) const override { return Name(g_world.instances, instanceId); }
  bool HasQualityOverride(uint32_t itemTypeId) const override { return g_world.qualityOverrides.count(itemTypeId) != 0; }
  int32_t GetHeroFamilyId() const override { return g_world.heroFamilyId; }
  // A missing player yields -1, and present (when non-null) distinguishes that from a player whose
  // stored family id is itself -1.
  int32_t GetPlayerFamilyId(uint32_t playerId, bool* present) const override {
    auto it = g_world.playerFamilies.find(playerId);
    if (present) *present = it != g_world.playerFamilies.end();
    return it == g_world.playerFamilies.end() ? -1 : it->second;
  }
  bool TestTravelLock1() const override { return g_world.travelLock1; }
  bool TestTravelLock2() const override { return g_world.travelLock2; }
  bool IsInPendingState() const override { return g_world.pendingState; }
  void LeavePendingState() override {
    Sim().Record("IHero::LeavePendingState", {});
    g_world.pendingState = false;
  }
  bool AllowsTravel() const override { return g_world.allowsTravel; }
  bool IsInHome() const override { return g_world.inHome; }
  bool HasTeamRequest(uint32_t playerId) const override { return g_world.teamRequests.count(playerId) != 0; }
  void AddTeamRequest(uint32_t playerId) override {
    Sim().Record("ITeamMgr::AddRequest", {U(playerId)});
    g_world.teamRequests.insert(playerId);
  }
  // Only records the call; no world state changes, so no later query can observe it.
  void ApplyToTeam(uint32_t teamValue, int32_t mode) override {
    Sim().Record("IRequestSender::ApplyToTeam", {U(teamValue), Arg(static_cast<int64_t>(mode))});
  }
  bool IsInVideoRoom() const override { return g_world.inVideoRoom; }
  bool IsVideoMemberMuted(uint32_t playerId) const override { return g_world.mutedMembers.count(playerId) != 0; }
};

}  // namespace

SimChatViewWorld& ChatViewWorld() { return g_world; }
void ResetChatViewWorld() { g_world = SimChatViewWorld(); }

}  // namespace quenby

IChatViewLogic* GetChatViewLogic() {
  static quenby::CSimChatViewLogic logic;
  return &logic;
}
