#pragma once
// The game logic's world objects as the bars and the state behaviours reach them: other players,
// team, trade, guild, friends, gathering, stalls, bags and the GM notice store.
//
// Numbered operations of the game logic got names of ours; platform/quenby/README.md lists them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quenby/Cards.h"
#include "quenby/Chat.h"
#include "quenby/Contacts.h"
#include "quenby/Gather.h"
#include "quenby/Items.h"
#include "quenby/NpcServices.h"
#include "quenby/PetLogic.h"
#include "quenby/Skills.h"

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

// One item of an item-gain record: what was gained, where it went and how it went.
struct STRU_ITEM_GAIN_ENTRY {
  uint32_t itemTypeId = 0;
  uint8_t bagPos = 0xFF;  // 0xFF: the item did not go into the bag
  uint16_t count = 0;
  uint32_t resultKind = 0;  // 0x80000000: gained
  uint32_t value = 0;
};

// The record MSG_20043B points at; source kinds 10, 30 and 31 are gifts.
struct STRU_ITEM_GAIN_RECORD {
  uint8_t sourceKind = 0;
  uint8_t count = 0;
  const STRU_ITEM_GAIN_ENTRY* entries = nullptr;  // count of them
};

// The gift notice's values (MSG 0x20078F lparam).
struct STRU_GIFT_NOTICE {
  uint32_t present = 0;
  uint32_t secondsToNext = 0;
};

class IItem {
 public:
  virtual const STRU_ITEM_ICON* GetIcon() const = 0;
  // The records the tooltip describes (null when the item has none).
  virtual const STRU_GAME_ITEM_DATA* GetExtData() const = 0;
  virtual const STRU_GAME_ITEM_EXT* GetExtInfo() const = 0;
  virtual const STRU_ITEM_ICON_INFO* GetIconInfo() const = 0;
  virtual bool HasSoldPrice() const = 0;
  virtual int32_t GetSoldPrice() const = 0;
  virtual int32_t GetEquipPos() const = 0;
  virtual int32_t GetEquipKind() const = 0;  // 1: pet equipment
  virtual const wchar_t* GetName() const = 0;  // may be null
  virtual int32_t GetDurability() const = 0;
  virtual int32_t GetMaxDurability() const = 0;
  virtual int32_t GetKind() const = 0;
  // The skill the item casts in battle (0: none).
  virtual uint16_t GetCastSkillId() const = 0;
  // What the item windows pick and compare by.
  virtual uint32_t GetTypeId() const = 0;
  virtual uint16_t GetCount() const = 0;
  virtual uint8_t GetGrade() const = 0;
  virtual int32_t GetLevel() const = 0;
  virtual bool IsEquipment() const = 0;
  // The same item in the library's own records (the comparison windows'), each may be null: the
  // attribute map with its template, the template, the instance record.
  virtual const STRU_ITEM_ATTRIB_DATA* GetAttribData() const = 0;
  virtual const STRU_ITEM_TEMPLATE_INFO* GetItemData() const = 0;
  virtual const STRU_ITEM_EXT_INFO* GetItemExtInfo() const = 0;
  // What the bag window reads to draw, stack and use an item. Items that are only described (links,
  // tips) keep these answers.
  virtual uint16_t GetMaxStack() const { return 1; }
  virtual bool IsBound() const { return false; }
  // Base record byte 30: the glow key's quality and the decomposition key (0: no glow).
  virtual uint8_t GetQualityKey() const { return 0; }
  // Base record byte 31: 1 or 2 when wearing the item does not bind it.
  virtual uint8_t GetBindRule() const { return 0; }
  virtual uint8_t GetEnhanceLevel() const { return 0; }
  // The equipment kind (53..63, 185) that decides where the item is worn.
  virtual uint8_t GetEquipmentKind() const { return 0; }
  // True while the item cannot be used now (a cool-down).
  virtual bool IsUnusableNow() const { return false; }
  virtual uint16_t GetEstateTemplateId() const { return 0; }
  // Uses spent and the limit; the item cannot be used once the limit is reached.
  virtual int32_t GetCharges() const { return 0; }
  virtual int32_t GetChargeLimit() const { return 1; }
  // Quick use from the head bars: the use kind (2 HP medicine, 3 MP medicine), the order among
  // medicines (the smallest first); IsUsableOn(1) tells whether a pet can use the item.
  virtual uint8_t GetUseKind() const { return 0; }
  virtual uint32_t GetUseOrder() const { return 0; }
  // The slot's text record (two full stacks swap only when these match).
  virtual const wchar_t* GetStackText() const { return L""; }
  // Whether the item can be used on a target kind (1: a pet), and the uses it has left.
  virtual bool IsUsableOn(int32_t /*targetKind*/) const { return false; }
  virtual int32_t GetRemainCount() const { return 0; }
  // The game data's use class (47 and 40 ask the pet item window's extra questions).
  virtual int32_t GetUseClass() const { return 0; }
  // The merchant run's values (null: the item has none), the item's value in unbound gold and
  // whether it may be exchanged.
  virtual const STRU_CARRY_ITEM_EXT* GetCarryExt() const { return nullptr; }
  virtual uint32_t GetValue() const { return 0; }
  virtual bool IsExchangeable() const { return true; }
  // Whether the item has a use in battle (either test lets the battle item picker use it).
  virtual bool IsBattleUsable() const { return false; }
  virtual bool IsBattleUsableAlt() const { return false; }
  // Equipment improvement: the star level and its limit (template byte 45), the two attribute kinds a
  // star raises, the star flag a star transfer looks for, and the picture number of the display
  // record (its large picture "pic/item/NNNh.png").
  virtual uint8_t GetStarLevel() const { return 0; }
  virtual int8_t GetStarLimit() const { return 0; }
  virtual uint8_t GetAttribKind1() const { return 0; }
  virtual uint8_t GetAttribKind2() const { return 0; }
  virtual bool HasStarFlag() const { return false; }
  virtual uint16_t GetPictureNumber() const { return 0; }
  // Gem inlay: the highest equipment level a gem serves, whether a piece of equipment takes gems
  // (its sockets are GetExtInfo's), and the item's one-line description.
  virtual int32_t GetGemLevel() const { return 0; }
  virtual bool CanInlay() const { return false; }
  virtual std::wstring GetDescText() const { return std::wstring(); }
  // Whether another item may be added onto this one's stack: the same type, bound alike.
  virtual bool CanStackWith(const IItem* other) const {
    return other && other->GetTypeId() == GetTypeId() && other->IsBound() == IsBound();
  }

 protected:
  virtual ~IItem() = default;
};

// One listed bag position (12 bytes as the game logic fills them): the slot, its count (0: an
// empty entry) and a value of the game's.
struct STRU_BAG_GROUP_ENTRY {
  uint8_t slot = 0;
  uint16_t count = 0;
  uint32_t value = 0;
};

// One bag item listed for an item window: its main-bag position, a key (0: an empty entry) and a
// value of the game's.
struct STRU_USABLE_ITEM_ENTRY {
  uint8_t position = 0;
  uint32_t key = 0;
  uint32_t value = 0;
};

class IBag {
 public:
  virtual IItem* GetItem(int32_t index, int32_t flags) = 0;
  // The items usable on a target kind (0 a player, 1 a pet, 3 a mount), and the items of one kind:
  // *count goes in as the table's capacity and comes back as the entries written.
  virtual void ListUsableItems(STRU_USABLE_ITEM_ENTRY* /*entries*/, int32_t* count, int32_t /*targetKind*/) {
    if (count) *count = 0;
  }
  virtual void ListItemsOfKind(STRU_USABLE_ITEM_ENTRY* /*entries*/, int32_t* count, int32_t /*kind*/) {
    if (count) *count = 0;
  }
  // How many usable items the bag holds (the item windows page forward up to it).
  virtual uint8_t CountUsableItems(int32_t /*which*/) const { return 0; }
  // Positions holding items of a type, at most capacity of them; returns how many were written.
  virtual int32_t FindItemPositions(int32_t* positions, int32_t capacity, int32_t typeId, int32_t flags) = 0;
  // Positions 0 to count - 1.
  virtual int32_t GetCount() const = 0;
  virtual bool IsItemBlocked(int32_t index) const = 0;
  // A window holds an item while it shows it (it stays in the bag); false when there is none.
  virtual bool HoldItem(int32_t index) = 0;
  virtual bool ReleaseItem(int32_t index) = 0;
  // Whether a window holds the item at index (HoldItem); a held item refuses further use.
  virtual bool IsItemHeld(int32_t /*index*/) const { return false; }
  // The bag's own id, as item requests name it.
  virtual int32_t GetId() const = 0;
  // A position waiting for the server's answer to a request; the answer clears it.
  virtual void SetPending(int32_t index) = 0;
  virtual void ClearPending(int32_t index) = 0;
  virtual bool IsPending(int32_t index) const = 0;
  // The first free position, -1 when the bag is full.
  virtual int32_t FindFreePos() const = 0;
  // Tidying: start it, whether it runs, whether one waits to start.
  virtual void StartTidy() = 0;
  virtual bool IsTidyRunning() const = 0;
  virtual bool IsTidyPending() const = 0;
  // Forgets the bag's last move before a new one (0).
  virtual void ResetMoveState(int32_t value) = 0;
  // How many items of a type the bag holds (stack counts summed).
  virtual int32_t CountItems(uint32_t /*typeId*/) const { return 0; }
  // The stacks of a type that a request of `needed` items takes, in bag order: at most *count records
  // are written and *count comes back as the number written; returns how many the bag holds of the
  // type (recipes and card copies gather their materials with it).
  virtual int32_t FindStacks(STRU_FOUND_ITEM* /*out*/, int32_t* count, uint32_t /*typeId*/, uint32_t /*needed*/) {
    if (count) *count = 0;
    return 0;
  }
  // Positions of the items of an item group (2: fireworks), at most *count of them; *count comes back
  // as the number of entries written.
  virtual void ListGroupItems(STRU_BAG_GROUP_ENTRY* entries, int32_t* count, int32_t group) = 0;
  // A stack of the item's type with room for count more, -1 when none.
  virtual int32_t FindStackPos(IItem* item, int32_t count) = 0;
  // The position of an item that summons the team (-1: none).
  virtual int32_t FindSummonItem() const { return -1; }
  // The shop windows' selection of bag positions: forgotten, and whether a position is marked.
  virtual void ResetSelection() {}
  virtual bool IsMarked(int32_t /*index*/) const { return false; }

 protected:
  virtual ~IBag() = default;
};

class IBagMgr {
 public:
  virtual IBag* GetBag(int32_t bagId) = 0;
  // Where the bag manager itself would put an item coming into a bag, -1 when it has no place for it.
  virtual int32_t FindPlace(int32_t bagId, IItem* item, int32_t count) = 0;
  virtual int32_t FindFreePos(int32_t bagId) = 0;

 protected:
  virtual ~IBagMgr() = default;
};

// A helper of the game data: the image it shows (an image id of GetImageName).
struct STRU_HELPER_RECORD {
  uint16_t wImageId = 0;
};

class IBattleSkill;
class ISkillData;
struct STRU_CHAT_CONTENT;

// A pet skill: its id, icon (file and source rectangle) and the data its tooltip reads. A pet's
// learnt skills (IPet::GetSkill) and the skill table's entries (IGameDataMgr::FindPetSkill).
class IPetSkill {
 public:
  virtual uint16_t GetId() const = 0;
  virtual const wchar_t* GetIconFile() const = 0;
  virtual void GetIconRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const = 0;
  virtual ISkillData* GetSkillData() const = 0;
  // The battle skill picker lists only enabled skills of kind 1 (active).
  virtual uint8_t GetKind() const { return 1; }
  virtual bool IsEnabled() const { return true; }
  // The skill's name (the binding windows' questions).
  virtual const wchar_t* GetName() const { return L""; }

 protected:
  virtual ~IPetSkill() = default;
};

class IPet {
 public:
  virtual IItem* GetItem(int32_t index) = 0;
  // The item the pet wears at an equipment position (null: nothing).
  virtual IItem* GetEquipItem(int32_t position) = 0;
  virtual const STRU_PET_INFO* GetInfo() const = 0;
  // The pet's skill at an index of its skill list, null when none.
  virtual const IBattleSkill* GetBattleSkill(uint8_t index) = 0;
  // The pet window's view of a carried pet: id, name, index among the carried pets, kind (0..2),
  // the type's flag, skill count, records (each may be null), whether it may be linked, and the
  // chat link's record filled from it.
  virtual int32_t GetId() const { return -1; }
  virtual const wchar_t* GetName() const { return L""; }
  virtual int32_t GetIndex() const { return -1; }
  virtual uint8_t GetKind() const { return 0; }
  virtual bool GetFlag() const { return false; }
  virtual uint8_t GetSkillCount() const { return 0; }
  virtual const STRU_PET_SHOW_INFO* GetShowInfo() const { return nullptr; }
  virtual const STRU_PET_TYPE_INFO* GetTypeInfo() const { return nullptr; }
  virtual void SetShowInfo(const STRU_PET_SHOW_INFO& /*info*/) {}
  virtual bool IsValid() const { return false; }
  virtual void FillContent(STRU_CHAT_CONTENT* /*content*/) {}
  // What the warehouse's pet rows show besides id and name: level and the template that picks the icon.
  virtual uint16_t GetLevel() const { return 0; }
  virtual uint32_t GetTemplateId() const { return 0; }
  // The dye window's view: template and battle-record values (null: none), whether the pet has a
  // battle record of its own, and its type's name.
  virtual const STRU_PET_DYE_INFO* GetDyeInfo() const { return nullptr; }
  virtual bool HasBattleRecord() const { return true; }
  virtual const wchar_t* GetTypeName() const { return L""; }
  // Whether the pet may not be summoned into battle.
  virtual bool IsSummonBarred() const { return false; }
  // The look id of the pet's record (IGameDataMgr::GetLookRecord); 0: none.
  virtual uint32_t GetLookId() const { return 0; }
  // The learnt skill at an index 0..7, null when none.
  virtual IPetSkill* GetSkill(uint8_t /*index*/) { return nullptr; }

 protected:
  virtual ~IPet() = default;
};

// A player's estate care counters (animals, plants, fish); below 10000 that need is open.
struct STRU_HOME_FAMINE_INFO {
  uint32_t current[3] = {10000, 10000, 10000};
};

// A player's guild record (IPlayer slot 50): the guild id, then its name.
struct STRU_PLAYER_GUILD_INFO {
  uint32_t dwGuildId = 0;
  std::wstring strName;
};

struct STRU_HERO_LOOK_INFO;
struct STRU_PERSONAL_INFO;

class IPlayer {
 public:
  // The estate care counters the player carries; null when none are known.
  virtual const STRU_HOME_FAMINE_INFO* GetFamineInfo() const = 0;
  virtual uint32_t GetStateFlags() const = 0;
  virtual int32_t GetCamp() const = 0;
  // Distance to the hero and the cell to stand on (-1: none).
  virtual int32_t GetStandPlace(int32_t* cellX, int32_t* cellY) const = 0;
  // Role models of the login scene.
  virtual void SetModelParams(uint32_t value) = 0;
  virtual void PlayAction(int32_t action) = 0;
  // The text shown over the model; empty clears it.
  virtual void SetTitleText(std::wstring text) = 0;
  // The head picture of the player's information record (game-data id; 0: none).
  virtual int32_t GetHeadPicId() const = 0;
  // The player's name (null when the scene does not know it).
  virtual const wchar_t* GetName() const { return nullptr; }
  // What the player view reads of another player: the look, profile and guild records (null: not
  // known), the bags, the model shown in place of the special model ids, the id the skill tables
  // name, a life profession's number (argument 3 or 4; 0 none), whether an uploaded head picture,
  // VIP and married, and the player's id and level.
  virtual const STRU_HERO_LOOK_INFO* GetLookInfo() const { return nullptr; }
  virtual const STRU_PERSONAL_INFO* GetProfile() const { return nullptr; }
  virtual const STRU_PLAYER_GUILD_INFO* GetGuildInfo() const { return nullptr; }
  virtual IBagMgr* GetBagMgr() { return nullptr; }
  virtual uint32_t GetStandInModelId() const { return 0; }
  virtual uint32_t GetSkillTableId() const { return 0; }
  virtual uint8_t GetLifeProNumber(int32_t /*which*/) const { return 0; }
  virtual bool HasHeadPicture() const { return false; }
  virtual bool IsVip() const { return false; }
  virtual bool IsMarried() const { return false; }
  virtual uint32_t GetId() const { return 0; }
  virtual uint8_t GetLevel() const { return 0; }

 protected:
  virtual ~IPlayer() = default;
};

class IPlayerMgr {
 public:
  virtual IPlayer* GetPlayer(uint32_t playerId) = 0;
  virtual void ClearHighlights() = 0;  // F9: hide or show other players
  // Forgets the player picked on the scene, before a click on the scene picks anew.
  virtual void ClearPickedPlayer() = 0;
  virtual void TogglePlayersShown() = 0;
  // Whether other players' models and names are drawn; each toggle flips its switch.
  virtual bool IsShowModel() const = 0;
  virtual bool IsShowName() const = 0;
  virtual void ToggleShowModel() = 0;
  virtual void ToggleShowName() = 0;
  // A role's model standing in the login scene at a cell.
  virtual IPlayer* CreateRoleModel(uint32_t roleId, uint32_t lookId, const wchar_t* name, uint16_t x, uint16_t y,
                                   int32_t flag, uint32_t value44, uint32_t value48, uint32_t value64,
                                   int32_t value68) = 0;
  // A unit's point on the screen; false when the unit is not in the scene.
  virtual bool GetUnitScreenPos(uint32_t unitId, int32_t* x, int32_t* y) = 0;
  // Role models: taken out of the scene, marked with a particle script, marked as pending deletion.
  virtual void RemovePlayer(uint32_t playerId) = 0;
  virtual void AttachParticle(uint32_t playerId, const char* script, int32_t a, int32_t b, int32_t c) = 0;
  virtual void DetachParticle(uint32_t playerId, const char* script) = 0;
  virtual void SetPendingDelete(uint32_t playerId, int32_t pending) = 0;
  // A player's information as far as the team heads read it: the head id (-1: not known), the name
  // the game logic remembers (null: none) and a nearby player's guild (false: not nearby).
  virtual int32_t FindPlayerHeadId(uint32_t playerId) const = 0;
  virtual const wchar_t* GetCachedName(uint32_t playerId) const = 0;
  virtual bool GetPlayerGuild(uint32_t playerId, int32_t* guildId) const = 0;

 protected:
  virtual ~IPlayerMgr() = default;
};

// One player who asked to join the hero's team.
struct STRU_TEAM_APPLICANT {
  uint32_t dwId = 0;
  std::wstring name;
  uint8_t byJob = 0;
  int32_t nLevel = 0;
};

// One team of a team-search page, 40 bytes as the game logic hands it over.
struct STRU_TEAM_LIST_ENTRY {
  uint32_t dwReserved = 0;
  uint8_t byMemberCount = 0;
  uint8_t byHighestLevel = 0;
  uint8_t byLowestLevel = 0;
  uint8_t byProfessionMask = 0;  // bit 0 leader's mark, bit 1 no profession, bits 2-7 the six
  uint32_t dwLeaderId = 0;
  uint8_t byLeaderLevel = 0;
  uint8_t byLeaderJob = 0;
  char16_t szLeaderName[13] = {};  // zero-terminated
};
static_assert(sizeof(STRU_TEAM_LIST_ENTRY) == 40, "a team-search entry is 40 bytes");
static_assert(offsetof(STRU_TEAM_LIST_ENTRY, dwLeaderId) == 8, "leader id at 8");
static_assert(offsetof(STRU_TEAM_LIST_ENTRY, szLeaderName) == 14, "leader name at 14");

// A battle formation of the game data (IGameDataMgr::GetTactic).
struct STRU_TACTIC_RECORD {
  uint8_t byId = 0;
  uint8_t byKind = 2;  // positions used, 2 to 5
  std::wstring name;
  std::wstring iconFile;
  std::wstring description;
};

// A dungeon instance record as the game logic hands it (IInstanceMgr, IInstanceTable). Its own
// name: the data table's instance record (data/InstData.h) is another type, and one name for two
// types in one program mixed their copies.
struct STRU_TEAM_INST_INFO {
  uint16_t wId = 0;
  std::wstring name;
  uint8_t byLevelLimit = 0;
  uint8_t byStageCount = 0;
  uint32_t dwStageFlag = 0;  // non-zero: the dungeon counts stages
  uint16_t wRecruitKey = 0;  // above 0: teams recruit for it
  uint8_t byHidden = 0;      // non-zero: not offered for recruiting
  std::wstring description;
};

// A levelling map of the game data (IGameDataMgr::GetLevelMapList).
struct STRU_LEVEL_MAP {
  uint16_t wMapId = 0;
  uint8_t byEnabled = 0;
};

// A quest of the hero's log as the recruitment targets read it (ITaskMgr::GetTaskRecord).
struct STRU_TEAM_QUEST {
  uint32_t dwId = 0;
  uint8_t byKind = 0;     // 4: a story quest
  uint32_t dwFlags = 0;   // bit 5: not offered
  std::wstring name;      // GetTaskDisplayName
};

// A list of pending team invitations or applications. The invitations' list also holds the team
// search's result (ITeamMgr::GetInvitations).
class ITeamList {
 public:
  virtual int32_t GetCount() const = 0;
  virtual int32_t GetCurrentIndex() const = 0;
  virtual const wchar_t* GetNameAt(int32_t index) const = 0;
  virtual bool Contains(uint32_t playerId) const = 0;
  virtual void Add(uint32_t playerId) = 0;
  // The invitation to turn down when a battle begins, -1 for none.
  virtual int32_t GetPendingInvite() const = 0;
  // The team search: a page (null: not received), whether a page exists, whether the hero applied
  // to a leader, and a leader's entry (null: none).
  virtual const std::vector<STRU_TEAM_LIST_ENTRY>* GetPage(uint8_t page) const = 0;
  virtual bool HasPage(uint8_t page) const = 0;
  virtual bool IsApplied(uint32_t leaderId) const = 0;
  virtual const STRU_TEAM_LIST_ENTRY* FindEntry(uint32_t leaderId) const = 0;

 protected:
  virtual ~ITeamList() = default;
};

class ITeam {
 public:
  virtual ITeamList* GetApplications() = 0;
  // Whether the hero follows the team's leader; a walk of his own ends it.
  virtual bool IsFollowing() const = 0;
  virtual void StopFollowing() = 0;
  // The members (at most five) in index order, by id, the leader, a member's index (-1: none) and
  // the member on a formation position 0-4; each null when there is none.
  virtual uint8_t GetMemberCount() const = 0;
  virtual ITeamMember* GetMemberAt(int32_t index) = 0;
  virtual ITeamMember* FindMember(uint32_t id) = 0;
  virtual ITeamMember* GetLeader() = 0;
  virtual int32_t GetMemberIndex(uint32_t id) const = 0;
  virtual ITeamMember* GetMemberAtPosition(int32_t position) = 0;
  virtual uint8_t GetTactic() const = 0;  // 255: none
  // The recruitment levels and profession mask, as last set or stored.
  virtual void GetRecruitInfo(uint8_t* lowest, uint8_t* highest, uint8_t* mask) const = 0;
  virtual void StoreRecruitInfo(uint8_t lowest, uint8_t highest, uint8_t mask) = 0;
  virtual bool IsInvitePending() const = 0;
  // The applicants with their jobs and levels: -1 when the game logic keeps no list.
  virtual int32_t GetApplicantCount() const = 0;
  virtual const STRU_TEAM_APPLICANT* GetApplicant(int32_t index) const = 0;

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
  // Requests about the hero's team.
  virtual void AcceptApplicant(uint32_t id) = 0;
  virtual void RefuseApplicant(uint32_t id) = 0;
  virtual void ClearApplicants() = 0;
  virtual void KickMember(uint32_t id) = 0;
  virtual void DisbandTeam() = 0;
  virtual void LeaveTeam() = 0;
  virtual void StepAway() = 0;
  virtual void ReturnToTeam() = 0;
  virtual void SummonMembers() = 0;
  virtual void TransferLeader(uint32_t id) = 0;
  virtual void SetRecruitInfo(uint8_t lowest, uint8_t highest, uint8_t mask) = 0;
  virtual void RefuseInvite() = 0;
  virtual void CreateTeam() = 0;
  // The member ids on the formation positions, in position order.
  virtual void SetPositions(const int32_t* memberIds, int32_t count) = 0;

 protected:
  virtual ~ITeamMgr() = default;
};

// The dungeons: a page of the recruitable ones, a record by index, the count, the table's record by
// id (each null when none), and an opened dungeon's keys noted.
class IInstanceMgr {
 public:
  virtual std::vector<STRU_TEAM_INST_INFO> GetPage(uint8_t page) const = 0;
  virtual const STRU_TEAM_INST_INFO* GetInstanceInfo(int32_t index) const = 0;
  virtual uint8_t GetInstanceCount() const = 0;
  virtual const STRU_TEAM_INST_INFO* FindById(uint16_t id) const = 0;
  virtual void NoteOpenedInstance(uint32_t keyA, uint32_t keyB) = 0;

 protected:
  virtual ~IInstanceMgr() = default;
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
  // Above 0 while the guild has a match waiting to start.
  virtual int32_t GetMatchState() const = 0;
  virtual bool HasGuild() const = 0;
  // The hero applies to join a guild (guild id, the hero's id).
  virtual void ApplyToGuild(uint32_t guildId, uint32_t heroId) = 0;
  // Brings the guild skills the skill book reads up to date.
  virtual void RefreshGuildSkills() = 0;
  // Seconds left of the guild war under way (0: none).
  virtual int32_t GetWarTimeLeft() const { return 0; }

 protected:
  virtual ~IGuildMgr() = default;
};

// The one contact store: friends, blacklist and temporary contacts by player id (iterated in
// ascending id), the messenger friend, each with its STRU_FRIEND_ENTRY (online state included).
class IFriendMgr {
 public:
  using ContactMap = std::map<uint32_t, STRU_FRIEND_ENTRY>;
  // A player's contact record, asked in this order: friend, blacklisted, temporary contact.
  virtual const STRU_FRIEND_ENTRY* FindFriend(uint32_t playerId) const = 0;
  virtual const STRU_FRIEND_ENTRY* FindBlacklisted(uint32_t playerId) const = 0;
  virtual const STRU_FRIEND_ENTRY* FindTempContact(uint32_t playerId) const = 0;
  // Non-zero: the player's chat is hidden.
  virtual int32_t IsBlocked(uint32_t playerId) const = 0;
  // Adds a temporary contact.
  virtual void AddContact(const STRU_FRIEND_ENTRY& entry) = 0;
  virtual const ContactMap& GetFriends() const = 0;
  virtual const ContactMap& GetBlacklist() const = 0;
  virtual const ContactMap& GetTempContacts() const = 0;
  // Null when the hero has no messenger friend.
  virtual const STRU_FRIEND_ENTRY* GetMessengerContact() const = 0;
  virtual const std::vector<uint32_t>* GetUnreadContacts() const = 0;
  // Private messages waiting unseen, oldest first; a window that shows one removes it from the
  // list after telling the service (RemovePendingMessage with its copy).
  virtual std::vector<STRU_PRIVATE_MSG>* GetPendingMessages() = 0;
  virtual void RemovePendingMessage(const STRU_PRIVATE_MSG& message) = 0;
  // The private talk with the player ends.
  virtual void EndTalk(uint32_t playerId) = 0;
  // Requests; the game logic answers with its friend messages.
  virtual void RequestAddFriend(uint32_t playerId, int32_t group) = 0;
  virtual void AnswerFriendRequest(uint32_t playerId, uint32_t result) = 0;
  virtual void DeleteFriend(uint32_t playerId) = 0;
  // By id (name empty) or by name (id -1).
  virtual void AddToBlacklist(int32_t playerId, const wchar_t* name) = 0;
  virtual void RemoveFromBlacklist(uint32_t playerId) = 0;

 protected:
  virtual ~IFriendMgr() = default;
};

class ICollectionMgr {
 public:
  virtual bool IsGathering() const = 0;
  virtual void Abandon(int32_t collectionId) = 0;
  virtual uint32_t StartGathering(uint32_t unitId) = 0;
  virtual void CollectAt(int32_t cellX, int32_t cellY, uint32_t unitId) = 0;
  // 0x80000000 when the hero may gather at the point, another code otherwise.
  virtual uint32_t CheckCollect(uint32_t pointId) const = 0;

 protected:
  virtual ~ICollectionMgr() = default;
};

// An estate resource as an item used near it reads it: its growth stage (3 and 4: grown) and
// whether it is taken already.
struct STRU_RESOURCE_RECORD {
  uint8_t stage = 0;
  uint8_t taken = 0;
};

// The scene's non-player units as the NPC manager keeps them; kind 4: an estate's resource NPC.
class INpcMgr {
 public:
  virtual int32_t GetKind(uint32_t npcId) const = 0;
  // A resource unit's state in a scene, null when unknown.
  virtual const STRU_RESOURCE_NPC_STATE* GetNpc(uint32_t scene, uint32_t npcId) const = 0;
  // The dialogue with the current NPC ends (CNpcTalkFrame::EndTalk).
  virtual void EndTalk() = 0;
  // Estate pick actions: the chosen worker goes to a cell; a picked object is applied at a cell.
  virtual void PlaceWorker(int32_t cellX, int32_t cellY) = 0;
  virtual void ApplyObject(uint32_t objectId, int32_t cellX, int32_t cellY) = 0;
  // The estate scene's resources of a sort (1, 2, 3) and a resource's record (null: unknown).
  virtual std::vector<uint32_t> GetResourceIds(int32_t /*sort*/) const { return {}; }
  virtual const STRU_RESOURCE_RECORD* GetResource(uint32_t /*id*/) const { return nullptr; }

 protected:
  virtual ~INpcMgr() = default;
};

class IBazaarMgr {
 public:
  virtual void OpenStall(uint32_t playerId) = 0;

 protected:
  virtual ~IBazaarMgr() = default;
};

// One activity of the game core's day lists (44 bytes).
struct STRU_ACTIVITY_ENTRY {
  uint32_t dwId;
  char16_t szName[14];  // zero-terminated
  uint32_t dwStartTime;  // seconds since 1970
  uint32_t dwEndTime;    // seconds since 1970
  uint32_t dwDescId;     // "descID" of the activity schedule file
};
static_assert(offsetof(STRU_ACTIVITY_ENTRY, dwStartTime) == 32, "start time at 32");
static_assert(offsetof(STRU_ACTIVITY_ENTRY, dwDescId) == 40, "description id at 40");

class IActivityMgr {
 public:
  virtual void Refresh() = 0;
  // Asks for the day lists; MSG_2004D7 says they are ready.
  virtual void RequestActivities() = 0;
  // The activity ids of a day (0 today, 1 the next), null when there is none.
  virtual const std::vector<uint32_t>* GetDayActivities(uint8_t day) const = 0;
  virtual const STRU_ACTIVITY_ENTRY* GetActivity(uint32_t id) const = 0;
  // An activity description as rich-text markup (the game's own tokens expanded); false: none.
  virtual bool BuildDescText(const wchar_t* text, int32_t length, std::wstring* markup) const = 0;
  // A text in the game's format (a hint template, say) as rich-text markup; false: nothing to show.
  virtual bool ParseFormatText(const wchar_t* text, std::wstring* markup) const = 0;
  // The dish game: a slot's prize (0..13, null: none) and the slot the needle stops on.
  virtual const STRU_DISH_PRIZE* GetDishPrize(uint8_t slot) const = 0;
  virtual uint8_t GetDishTarget() const = 0;

 protected:
  virtual ~IActivityMgr() = default;
};

struct STRU_GM_NOTICE;

class IGmNoticeStore {
 public:
  virtual bool HasQuestion() const = 0;
  virtual void RequestQuestion() = 0;
  virtual bool HasNotices() const = 0;
  // Takes the next waiting notice into the record; false when none waits.
  virtual bool PopNotice(STRU_GM_NOTICE* notice) = 0;
  // Whether the player may not send questions now, and how many he sent.
  virtual bool IsQuestionBlocked() const = 0;
  virtual uint8_t GetSentCount() const = 0;

 protected:
  virtual ~IGmNoticeStore() = default;
};

class ISettings {
 public:
  virtual bool IsExitPending() const = 0;
  virtual bool IsTaskTraceOn() const = 0;
  // 0 when the units' tooltips are switched off in battle.
  virtual uint8_t GetBattleTipSetting() const = 0;
  // The battle's display switch the spectator bar toggles.
  virtual bool GetTargetFlag() const = 0;
  virtual void SetTargetFlag(bool on) = 0;

 protected:
  virtual ~ISettings() = default;
};
