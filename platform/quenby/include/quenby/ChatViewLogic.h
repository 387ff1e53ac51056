#pragma once
// The game-logic queries and requests of the public chat's windows beyond the chat service itself:
// the names a team post's goal and professions take, other players' families, the checks before a
// team application or a home visit, and the hero's video room. GetChatViewLogic gives the one
// object (never null). Requests are recorded under the interface name the game logic gives them.
#include <cstdint>
#include <map>
#include <set>
#include <string>

class IChatViewLogic {
 public:
  // ISkillMgr::GetProfessionName; null when the profession has no name.
  virtual const wchar_t* GetProfessionName(uint8_t profession) const = 0;
  // Goal names of the team posts (the map name comes from IMgrLogic::GetMapName): the hero's quest
  // (GetTaskDisplayName), the activity record and the dungeon table. Null when unknown.
  virtual const wchar_t* GetQuestName(uint16_t questId) const = 0;
  virtual const wchar_t* GetActivityName(uint32_t activityId) const = 0;
  virtual const wchar_t* GetInstanceName(uint16_t instanceId) const = 0;
  // IGameCore::GetItemQualityOverride: whether the override exists and applies to the item type.
  virtual bool HasQualityOverride(uint32_t itemTypeId) const = 0;
  // The family id of the player information records (-1: none); present false when the player is
  // not in the scene.
  virtual int32_t GetHeroFamilyId() const = 0;
  virtual int32_t GetPlayerFamilyId(uint32_t playerId, bool* present) const = 0;
  // The hero's travel and visit checks (IHero, IGameStateMgr).
  virtual bool TestTravelLock1() const = 0;
  virtual bool TestTravelLock2() const = 0;
  virtual bool IsInPendingState() const = 0;
  virtual void LeavePendingState() = 0;
  virtual bool AllowsTravel() const = 0;
  virtual bool IsInHome() const = 0;
  // Team applications the hero has sent (ITeamMgr::GetRequestList, ITeamMgr::AddRequest) and the
  // application itself (IRequestSender::ApplyToTeam with the post's team value).
  virtual bool HasTeamRequest(uint32_t playerId) const = 0;
  virtual void AddTeamRequest(uint32_t playerId) = 0;
  virtual void ApplyToTeam(uint32_t teamValue, int32_t mode) = 0;
  // The hero's video room: whether he is in one, and whether he muted a member of it.
  virtual bool IsInVideoRoom() const = 0;
  virtual bool IsVideoMemberMuted(uint32_t playerId) const = 0;

 protected:
  virtual ~IChatViewLogic() = default;
};

IChatViewLogic* GetChatViewLogic();

namespace quenby {

// The state behind GetChatViewLogic, set directly by tests and the demo host.
struct SimChatViewWorld {
  std::map<uint8_t, std::wstring> professions;
  std::map<uint16_t, std::wstring> quests;
  std::map<uint32_t, std::wstring> activities;
  std::map<uint16_t, std::wstring> instances;
  std::set<uint32_t> qualityOverrides;
  int32_t heroFamilyId = -1;
  std::map<uint32_t, int32_t> playerFamilies;  // players present in the scene
  bool travelLock1 = false;
  bool travelLock2 = false;
  bool pendingState = false;
  bool allowsTravel = true;
  bool inHome = false;
  std::set<uint32_t> teamRequests;
  bool inVideoRoom = false;
  std::set<uint32_t> mutedMembers;
};

SimChatViewWorld& ChatViewWorld();
void ResetChatViewWorld();

}  // namespace quenby
