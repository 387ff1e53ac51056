#pragma once
// The game logic's world objects as the bars and the state behaviours reach them: other players,
// team, trade, guild, friends, gathering, stalls, bags and the GM notice store.
//
// Numbered operations of the game logic got names of ours; platform/quenby/README.md lists them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// An item's icon: image file and the part of it that shows the item (pixels of the file).
struct STRU_ITEM_ICON {
  std::wstring file;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The library's item records (data/ItemData.h); the game logic hands them over as they are.
struct STRU_ITEM_EXT_INFO;
struct STRU_ITEM_TEMPLATE_INFO;

// An item's attribute map (key -> value) and the template record that follows it.
struct STRU_ITEM_ATTRIB_DATA {
  std::map<uint8_t, uint32_t> attribs;
  const STRU_ITEM_TEMPLATE_INFO* tmpl = nullptr;
};

class IItem {
 public:
  virtual const STRU_ITEM_ICON* GetIcon() const = 0;
  virtual uint8_t GetKind() const = 0;
  virtual uint32_t GetTypeId() const = 0;
  virtual uint16_t GetCount() const = 0;
  virtual uint8_t GetGrade() const = 0;
  virtual int32_t GetLevel() const = 0;
  virtual bool IsEquipment() const = 0;
  // The equipment position (0 to 14 in the equipment bag).
  virtual uint8_t GetEquipPos() const = 0;
  // Each may be null.
  virtual const STRU_ITEM_ATTRIB_DATA* GetExtData() const = 0;
  virtual const STRU_ITEM_TEMPLATE_INFO* GetItemData() const = 0;
  virtual const STRU_ITEM_EXT_INFO* GetExtInfo() const = 0;

 protected:
  virtual ~IItem() = default;
};

class IBag {
 public:
  virtual IItem* GetItem(int32_t index, int32_t flags) = 0;
  // Positions holding items of a type, at most capacity of them; returns how many were written.
  virtual int32_t FindItemPositions(int32_t* positions, int32_t capacity, int32_t typeId, int32_t flags) = 0;
  // Positions 0 to count - 1.
  virtual int32_t GetCount() const = 0;
  virtual bool IsItemBlocked(int32_t index) const = 0;
  // A window holds an item while it shows it (it stays in the bag); false when there is none.
  virtual bool HoldItem(int32_t index) = 0;
  virtual bool ReleaseItem(int32_t index) = 0;

 protected:
  virtual ~IBag() = default;
};

class IBagMgr {
 public:
  virtual IBag* GetBag(int32_t bagId) = 0;

 protected:
  virtual ~IBagMgr() = default;
};

class IPet {
 public:
  virtual IItem* GetItem(int32_t index) = 0;

 protected:
  virtual ~IPet() = default;
};

class IPlayer {
 public:
  virtual uint32_t GetStateFlags() const = 0;
  virtual int32_t GetCamp() const = 0;
  // Distance to the hero and the cell to stand on (-1: none).
  virtual int32_t GetStandPlace(int32_t* cellX, int32_t* cellY) const = 0;

 protected:
  virtual ~IPlayer() = default;
};

class IPlayerMgr {
 public:
  virtual IPlayer* GetPlayer(uint32_t playerId) = 0;
  virtual void ClearHighlights() = 0;  // F9: hide or show other players
  virtual void TogglePlayersShown() = 0;

 protected:
  virtual ~IPlayerMgr() = default;
};

// A list of pending team invitations or applications.
class ITeamList {
 public:
  virtual int32_t GetCount() const = 0;
  virtual int32_t GetCurrentIndex() const = 0;
  virtual const wchar_t* GetNameAt(int32_t index) const = 0;
  virtual bool Contains(uint32_t playerId) const = 0;
  virtual void Add(uint32_t playerId) = 0;
  // The invitation to turn down when a battle begins, -1 for none.
  virtual int32_t GetPendingInvite() const = 0;

 protected:
  virtual ~ITeamList() = default;
};

class ITeam {
 public:
  virtual ITeamList* GetApplications() = 0;
  // Whether the hero follows the team's leader; a walk of his own ends it.
  virtual bool IsFollowing() const = 0;
  virtual void StopFollowing() = 0;

 protected:
  virtual ~ITeam() = default;
};

class ITeamMgr {
 public:
  virtual void AcceptInvite() = 0;
  virtual void RequestTeamList(int32_t page, uint32_t mapId) = 0;
  virtual void AcceptInviteAt(int32_t index) = 0;
  virtual void DeclineInviteAt(int32_t index) = 0;
  virtual void ApplyToTeam(uint32_t playerId) = 0;
  virtual void InviteToTeam(uint32_t playerId) = 0;
  virtual void RefreshTeam() = 0;
  virtual ITeam* GetTeam() = 0;
  virtual ITeamList* GetInvitations() = 0;
  // The team the hero walks with (null without one).
  virtual ITeam* GetHeroTeam() = 0;

 protected:
  virtual ~ITeamMgr() = default;
};

class ITradeMgr {
 public:
  virtual void RequestTrade(uint32_t playerId) = 0;
  virtual void AcceptTrade(int32_t a, int32_t b) = 0;
  virtual void RefuseTrade(int32_t a, uint32_t code) = 0;
  virtual int32_t GetPendingRequests() const = 0;

 protected:
  virtual ~ITradeMgr() = default;
};

struct STRU_GUILD_BRIEF {
  int32_t id = -1;
  wchar_t name[13] = {};
};

class IGuildMember {
 public:
  virtual bool IsChief() const = 0;
  virtual bool IsViceChief() const = 0;
  virtual const wchar_t* GetName() const = 0;

 protected:
  virtual ~IGuildMember() = default;
};

class IGuildMgr {
 public:
  virtual IGuildMember* GetMember(uint32_t memberId) = 0;
  virtual const wchar_t* GetGuildName() const = 0;
  // The next waiting invitation; flag is cleared for the kind answered with tag 5.
  virtual bool NextInvitation(STRU_GUILD_BRIEF* first, STRU_GUILD_BRIEF* second, uint8_t* flag) = 0;
  virtual void MarkInvitationShown(int32_t guildId, uint8_t flag) = 0;
  virtual int32_t GetWaitingInvitations() const = 0;
  virtual void DeclineInvitation(int32_t a, int32_t b) = 0;
  virtual void AnswerInvitation(int32_t a, int32_t b, bool accept) = 0;
  virtual void AcceptInvitation(int32_t a, int32_t b) = 0;

 protected:
  virtual ~IGuildMgr() = default;
};

class IFriendMgr {
 public:
  virtual bool IsKnown(uint32_t playerId) const = 0;
  virtual const std::vector<uint32_t>* GetUnreadContacts() const = 0;

 protected:
  virtual ~IFriendMgr() = default;
};

class ICollectionMgr {
 public:
  virtual bool IsGathering() const = 0;
  virtual void Abandon(int32_t collectionId) = 0;
  virtual uint32_t StartGathering(uint32_t unitId) = 0;
  virtual void CollectAt(int32_t cellX, int32_t cellY, uint32_t unitId) = 0;

 protected:
  virtual ~ICollectionMgr() = default;
};

// The scene's non-player units as the NPC manager keeps them; kind 4: an estate's resource NPC.
class INpcMgr {
 public:
  virtual int32_t GetKind(uint32_t npcId) const = 0;

 protected:
  virtual ~INpcMgr() = default;
};

class IBazaarMgr {
 public:
  virtual void OpenStall(uint32_t playerId) = 0;

 protected:
  virtual ~IBazaarMgr() = default;
};

class IActivityMgr {
 public:
  virtual void Refresh() = 0;

 protected:
  virtual ~IActivityMgr() = default;
};

class IGmNoticeStore {
 public:
  virtual bool HasQuestion() const = 0;
  virtual void RequestQuestion() = 0;
  virtual bool HasNotices() const = 0;

 protected:
  virtual ~IGmNoticeStore() = default;
};

class ISettings {
 public:
  virtual bool IsExitPending() const = 0;
  virtual bool IsTaskTraceOn() const = 0;

 protected:
  virtual ~ISettings() = default;
};
