#pragma once
// Game-logic queries and requests of the interface manager's message handling, hot keys and
// services: names and records by id, the hero's bags, estates and team, the chat record sink and the
// floating word effects. GetMgrLogic gives the one object (never null).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct STRU_MGR_ITEM {
  uint32_t id = 0;
  uint32_t typeId = 0;
  int32_t kind = 0;
  bool discardable = true;
  std::wstring name;
};

struct STRU_MGR_ACHIEVEMENT {
  std::wstring name;
  uint32_t flags = 0;
  int64_t time = 0;  // seconds since 1970, shown as local date
};

// A quest as the placeholder expansion of quest texts reads it.
struct STRU_MGR_QUEST {
  uint32_t npcId = 0;
  uint32_t mapId = 0;
  int16_t x = 0;
  int16_t y = 0;
  uint32_t monsterId = 0;
  std::vector<std::pair<uint8_t, uint32_t>> targets;  // kind, value
};

class IMgrLogic {
 public:
  virtual bool GetTaskFlags(uint32_t taskId, uint8_t* flags) const = 0;
  // Game-data table: a record's text and its byte at offset 32.
  virtual const wchar_t* GetGameDataText(uint32_t id) const = 0;
  virtual bool GetGameDataByte32(uint32_t id, uint8_t* value) const = 0;
  virtual const wchar_t* GetFormulationName(uint32_t id) const = 0;
  virtual const wchar_t* GetPetName(uint32_t id) const = 0;
  virtual bool GetAchievement(uint32_t id, STRU_MGR_ACHIEVEMENT* out) = 0;
  virtual int32_t GetContribution() const = 0;
  virtual int32_t GetHeroValue2034() const = 0;
  // The hero's team: false without one; key 255 means no record.
  virtual bool GetTeam(uint8_t* key, uint8_t* value) const = 0;
  virtual bool IsHeroInTeam() const = 0;
  virtual bool GetEstateFlags(bool* first, bool* second) const = 0;
  virtual bool IsInGuildEstate() const = 0;
  virtual bool GetGuildHintFlag() const = 0;
  virtual const wchar_t* GetOwnEstateName() const = 0;
  virtual const wchar_t* FindElementName(bool guildEstate, uint32_t elementId) const = 0;
  virtual bool IsOwnEstateElementBusy() const = 0;
  virtual uint32_t GetCurrentMapId() const = 0;
  virtual const wchar_t* GetMapName(uint32_t mapId) const = 0;
  virtual uint8_t GetMapKind(uint32_t mapId) const = 0;
  virtual const wchar_t* GetProfessionName() const = 0;
  virtual bool HasSkillMgr() const = 0;
  virtual bool ChangeMap(uint32_t mapId) = 0;
  // Bags: the item at a slot, the slot of an item id (-1 none).
  virtual bool GetBagItem(uint8_t bagId, int32_t slot, STRU_MGR_ITEM* out) const = 0;
  virtual int32_t FindItemSlot(uint8_t bagId, uint32_t itemId) const = 0;
  virtual const wchar_t* GetItemTypeName(uint32_t typeId) const = 0;
  virtual bool HasItemDataMgr() const = 0;
  // The kind of an item template (its operation 20); -1 without the template.
  virtual int32_t GetItemTypeKind(uint32_t typeId) const = 0;
  // Hot keys: the hero's state flags, the battle flags and queries, the tracker setting.
  virtual uint32_t GetHeroStateFlags() const = 0;
  virtual uint32_t GetBattleFlags() const = 0;
  virtual bool HeroBattleQuery() const = 0;
  virtual bool HeroHasEstate() const = 0;
  virtual bool HeroStatusFlag() const = 0;
  virtual bool IsTaskTraceShown() const = 0;
  virtual void SetTaskTraceShown(bool shown) = 0;
  // Requests and effects, logged by name.
  virtual void AddChatRecord(const std::vector<uint8_t>& record) = 0;
  virtual void ShowWordEffect(int32_t kind, const char* image, int32_t value, int32_t a, int32_t b) = 0;
  virtual void Call(const char* operation, int64_t arg = 0) = 0;
  // Quest texts: the hero's looks, the quest record and the NPC table's names.
  virtual bool GetHeroLooks(bool* female, uint8_t* race) const = 0;
  virtual bool GetQuest(uint32_t questId, STRU_MGR_QUEST* out) const = 0;
  virtual const wchar_t* GetNpcName(uint32_t npcId) const = 0;
  // Whether the item template and the new estate element of a worker being placed are loaded.
  virtual bool IsHomeWorkerReady() const = 0;
  // Battle: the battle manager's pet test, the pet's recorded command and the hero's current pet.
  virtual bool BattlePetTest() const = 0;
  virtual int32_t GetBattlePetCommand() const = 0;
  virtual uint32_t GetHeroCurrentPet() const = 0;

 protected:
  virtual ~IMgrLogic() = default;
};

IMgrLogic* GetMgrLogic();

namespace quenby {

// The state behind GetMgrLogic, set directly by tests and the demo host.
struct SimMgrWorld {
  std::map<uint32_t, uint8_t> taskFlags;
  std::map<uint32_t, std::wstring> gameData;
  std::map<uint32_t, uint8_t> gameDataByte32;
  std::map<uint32_t, std::wstring> formulations;
  std::map<uint32_t, std::wstring> pets;
  std::map<uint32_t, STRU_MGR_ACHIEVEMENT> achievements;
  int32_t contribution = 0;
  int32_t value2034 = 0;
  bool hasTeam = false;
  uint8_t teamKey = 255;
  uint8_t teamValue = 0;
  bool estateFirst = false;
  bool estateSecond = false;
  bool inGuildEstate = false;
  bool guildHintFlag = false;
  bool elementBusy = false;
  std::wstring ownEstateName = L"Estate";
  std::map<uint32_t, std::wstring> ownElements;
  std::map<uint32_t, std::wstring> guildElements;
  uint32_t currentMapId = 1;
  std::map<uint32_t, std::wstring> mapNames;
  std::map<uint32_t, uint8_t> mapKinds;
  bool hasSkillMgr = false;
  std::wstring profession;
  bool changeMapFails = false;
  std::map<std::pair<uint8_t, int32_t>, STRU_MGR_ITEM> bagItems;
  std::map<uint32_t, std::wstring> itemTypes;
  std::map<uint32_t, int32_t> itemTypeKinds;
  bool hasItemDataMgr = true;
  std::vector<std::vector<uint8_t>> chatRecords;
  uint32_t heroStateFlags = 0;
  uint32_t battleFlags = 0;
  bool heroBattleQuery = false;
  bool heroHasEstate = false;
  bool heroStatusFlag = false;
  bool taskTraceShown = false;
  bool heroFemale = false;
  uint8_t heroRace = 1;
  std::map<uint32_t, STRU_MGR_QUEST> quests;
  std::map<uint32_t, std::wstring> npcNames;
  bool homeWorkerReady = true;
  bool battlePetTest = false;
  int32_t battlePetCommand = 0;
  uint32_t heroCurrentPet = 0;
};

SimMgrWorld& MgrWorld();
void ResetMgrWorld();

}  // namespace quenby
