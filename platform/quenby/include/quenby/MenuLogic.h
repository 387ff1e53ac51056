#pragma once
// The game-logic operations the right-click menus call: contacts, the hero's checks before a visit,
// trade or fight, other players' records, team and guild standing, the estate's elements and their
// placement, resource points and the estate work. GetMenuLogic gives the one object (never null).
// Each operation is recorded under the interface name the game logic gives it ("IFriendMgr::...").
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quenby/Contacts.h"
#include "quenby/GameCore.h"


// Another player as the menus read him.
struct STRU_MENU_PLAYER {
  uint32_t id = 0;
  std::wstring name;
  uint8_t level = 1;
  uint32_t stateFlags = 0;     // 0x18: in a team; (flags & 0x1E0) == 0x20: the state Menu10 needs
  uint8_t pkSwitch = 0;
  int32_t pkAllowedFrom = 0;  // seconds on the server clock
  uint32_t modelId = 0;
  uint32_t appearanceModelId = 0;
  bool hasHeadPicture = false;
  int32_t x = 0, y = 0;        // map pixels
  int32_t shownPet = -1;       // -1: no pet out
  bool petInfoComplete = false;
  bool petRecord = false;      // the game logic has the pet's full record
};

struct STRU_MENU_GUILD_MEMBER {
  bool online = true;
  bool leader = false;
  bool subLeader = false;
  uint8_t rank = 0;
};

// An estate element's information record and what the menus ask of the element.
struct STRU_MENU_ELEMENT {
  uint16_t kind = 0;
  uint8_t byte2 = 0;             // 4 and above: moving needs the estate right 256
  uint16_t category = 0;
  std::vector<uint8_t> ownerOps; // operation ids offered to the estate's owner
  std::vector<uint8_t> otherOps; // and to others
  uint8_t state = 0;
  bool owned = true;
  bool canPause = true;
  std::wstring name;
  std::wstring displayName;
  int32_t x = 0, y = 0;
  std::vector<std::pair<int16_t, int16_t>> entrances;
  int32_t workers = 0;
};

struct STRU_MENU_RESOURCE_POINT {
  uint16_t templateId = 0;
  bool collectable = true;
  uint8_t state = 0;  // 2: being collected by the hero
};

// The hero's running estate work.
struct STRU_MENU_WORK {
  int32_t workId = 0;
  uint32_t targetId = 0;
};

class IMenuLogic {
 public:
  // Contacts are IFriendMgr's (IGameCore::GetFriendMgr); the estate owner key check stays here.
  virtual bool IsFriendKey(uint32_t key) const = 0;
  // The talk window of a contact (ITalkWndMgr::OpenTalk).
  virtual void OpenTalk(uint32_t id, int32_t mode) = 0;
  // Closes a contact's talk window (ITalkWndMgr::CloseTalk).
  virtual void CloseTalk(uint32_t id) = 0;
  // The hero (IHero).
  virtual bool IsAutoMoving() const = 0;
  virtual void StopAutoMove() = 0;
  virtual bool IsInGuildBattle() const = 0;
  virtual bool IsVisitBarred() const = 0;
  virtual void SetSeeInfoRequest(int32_t on) = 0;
  virtual bool HasHomeRight(uint32_t right) const = 0;
  virtual bool CanEnterHomeBuilding() const = 0;
  virtual void SetFollowTarget(uint32_t id) = 0;
  virtual bool IsBusy() const = 0;
  virtual void StartPk(uint32_t id) = 0;
  virtual void PlayerAction8(uint32_t id) = 0;
  virtual void PlayerAction10(uint32_t id) = 0;
  virtual uint8_t GetPkSwitch() const = 0;
  virtual uint8_t GetSecondPkFlag() const = 0;
  virtual void WalkTo(int32_t x, int32_t y) = 0;
  // IGameStateMgr::IsActionAllowed and IGameCore::GetServerTimeOffset.
  virtual bool IsActionAllowed() const = 0;
  virtual int64_t GetServerTimeOffset() const = 0;
  // Other players near the hero (IPlayerMgr::GetPlayer, IPlayerMgr::FindPlayer).
  virtual const STRU_MENU_PLAYER* GetPlayer(uint32_t id) const = 0;
  virtual bool IsMasterRelated(uint32_t id) const = 0;
  // Team (ITeamMgr, ITeam): -1 when the hero has no team.
  virtual int32_t GetTeamMemberCount() const = 0;
  virtual bool TeamHasMember(uint32_t id) const = 0;
  virtual int32_t GetTeamMemberState(uint32_t id) const = 0;
  virtual uint32_t GetTeamLeader() const = 0;
  virtual std::vector<uint32_t> GetTeamMembers() const = 0;
  virtual void TeamInviteById(uint32_t id) = 0;
  virtual void KickMember(uint32_t id) = 0;
  virtual void SetLeader(uint32_t id) = 0;
  // Guild (IGuildMgr).
  virtual const STRU_MENU_GUILD_MEMBER* FindGuildMember(uint32_t id) const = 0;
  virtual bool HasGuild() const = 0;
  virtual int32_t GetGuildId() const = 0;
  virtual void InviteToGuild(uint32_t id) = 0;
  virtual void RequestMembership(int32_t guildId, uint32_t id) = 0;
  virtual void Abdicate(uint32_t id) = 0;
  // Estates (IHome, IHomeEleMgr); guild: the guild's estate, else the hero's own.
  virtual void VisitHome(uint32_t id) = 0;
  virtual const STRU_MENU_ELEMENT* GetElement(bool guild, uint32_t id) const = 0;
  virtual bool GetHomeOperation(uint8_t opId, uint32_t* bit) const = 0;
  virtual int32_t GetHomeEditMode() const = 0;
  virtual void DemolishElement(bool guild, uint32_t id) = 0;
  virtual void RecallElement(bool guild, uint32_t id) = 0;
  virtual bool TogglePause(uint32_t id) = 0;
  virtual void RemoveFromScene(uint32_t id) = 0;
  virtual bool HasStoredItems() const = 0;
  virtual bool BagHasItems(int32_t bag) const = 0;
  virtual int32_t GetPetStorageCount() const = 0;
  virtual int32_t FindFreeSlot(int32_t bag) const = 0;
  virtual uint8_t GetBuildingMinLevel(uint16_t kind, bool* found) const = 0;
  virtual uint32_t GetOwnerKey() const = 0;
  virtual void QueryHomeElement(uint32_t id) = 0;
  virtual void QueryHomeResources(uint32_t id) = 0;
  virtual void RequestFindInfo(const uint8_t (&record)[16]) = 0;
  // Placement: the map cell under a screen point and the placing calls in order.
  virtual void ScreenToCell(int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) const = 0;
  virtual void BeginPlace(int32_t kind, int32_t a, int32_t b, int32_t cellX, int32_t cellY) = 0;
  virtual void AddPlaceElement(uint16_t kind, uint8_t state, int32_t cellX, int32_t cellY) = 0;
  virtual void AddPlaceObject(uint32_t pointId, uint32_t look, uint16_t templateId, int32_t cellX, int32_t cellY) = 0;
  virtual void SetPlaceSource(uint32_t id) = 0;
  virtual void SetPlacePos(int32_t cellX, int32_t cellY) = 0;
  // Resource points (INpcMgr) and the estate work (IHomeWorkMgr).
  virtual const STRU_MENU_RESOURCE_POINT* GetResourcePoint(uint32_t id) const = 0;
  virtual bool CanCollectKind(uint16_t templateId) const = 0;
  virtual bool HasNpc(uint32_t id) const = 0;
  virtual int32_t GetResourceStage(uint32_t id) const = 0;
  virtual const wchar_t* GetNpcInfoName(uint16_t templateId) const = 0;
  virtual bool GetResourceTemplateLook(uint16_t templateId, uint32_t* look) const = 0;
  virtual void DestroyResource(uint32_t id) = 0;
  virtual void SetResourcePointState(uint32_t id, uint8_t state) = 0;
  virtual bool GetCurrentWork(STRU_MENU_WORK* out) const = 0;
  virtual bool IsTargetWorked(uint32_t id) const = 0;
  virtual bool FindWork(STRU_MENU_WORK* out) const = 0;
  virtual void StartWork(uint32_t id) = 0;
  virtual void StopWork(int32_t workId) = 0;
  virtual void SwitchTarget(uint32_t id) = 0;
  virtual bool GetNpcCell(uint32_t id, int16_t* x, int16_t* y) const = 0;

 protected:
  virtual ~IMenuLogic() = default;
};

IMenuLogic* GetMenuLogic();

namespace quenby {

// The state behind GetMenuLogic, set directly by tests and the demo host.
struct SimMenuWorld {
  // The one contact store behind IFriendMgr.
  std::map<uint32_t, STRU_FRIEND_ENTRY> friends, blacklist, tempContacts;
  bool friendServicePresent = true;  // false: IGameCore::GetFriendMgr gives null
  bool hasMessenger = false;
  STRU_FRIEND_ENTRY messenger;
  // Players the scene knows by name and nothing more; IGameCore::GetPlayerName looks here last.
  std::map<uint32_t, std::wstring> sceneNames;
  std::map<int32_t, STRU_HEAD_PICTURE> headPictures;  // IGameDataMgr::GetHeadPicture
  std::set<uint32_t> friendKeys;
  std::set<uint32_t> masterRelated;
  bool autoMoving = false;
  bool inGuildBattle = false;
  bool visitBarred = false;
  std::set<uint32_t> homeRights;
  bool canEnterBuilding = true;
  bool busy = false;
  uint8_t pkSwitch = 0;
  uint8_t secondPkFlag = 0;
  bool actionAllowed = true;
  std::map<uint32_t, STRU_MENU_PLAYER> players;
  // The team the menus read is the one team (quenby/SimTeam.h).
  std::map<uint32_t, STRU_MENU_GUILD_MEMBER> guildMembers;
  int32_t guildId = 0;  // 0: no guild
  std::map<uint32_t, STRU_MENU_ELEMENT> ownElements, guildElements;
  std::map<uint8_t, uint32_t> homeOperations;  // operation id -> bit
  int32_t editMode = 0;
  bool storedItems = false;
  std::set<int32_t> bagsWithItems;
  std::set<int32_t> fullBags;
  int32_t petStorageCount = 0;
  std::map<uint16_t, uint8_t> buildingMinLevels;
  uint32_t ownerKey = 0;
  std::map<uint32_t, STRU_MENU_RESOURCE_POINT> resourcePoints;
  std::set<uint16_t> uncollectableKinds;
  std::set<uint32_t> npcs;
  std::map<uint32_t, int32_t> resourceStages;
  std::map<uint16_t, std::wstring> npcInfoNames;
  std::map<uint16_t, uint32_t> templateLooks;
  bool hasWork = false;
  STRU_MENU_WORK work;
  std::set<uint32_t> workedTargets;
};

SimMenuWorld& MenuWorld();
void ResetMenuWorld();

}  // namespace quenby
