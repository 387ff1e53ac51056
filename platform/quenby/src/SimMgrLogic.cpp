/*
 * Implements IMgrLogic over the SimMgrWorld state. Lookups read its maps and flags. The actions
 * append to the simulation's record, and ChangeMap, SetTaskTraceShown and AddChatRecord also
 * update the state. Keyed lookups that fill an out-parameter return false for an absent key and
 * skip null out-pointers, so a caller may pass null just to test presence. GetMgrLogic returns one
 * static instance; MgrWorld and ResetMgrWorld expose and clear the state it reads.
 */
#include "quenby/MgrLogic.h"

#include "quenby/Sim.h"

namespace quenby {
namespace {

// ResetMgrWorld replaces it with a default-built value.
SimMgrWorld g_world;

// Returns the stored string's buffer, valid until that entry changes or the world is reset; null
// when absent.
const wchar_t* Find(const std::map<uint32_t, std::wstring>& table, uint32_t id) {
  auto it = table.find(id);
  return it == table.end() ? nullptr : it->second.c_str();
}

class CSimMgrLogic : public IMgrLogic {
 public:
  bool GetTaskFlags(uint32_t id, uint8_t* flags) const override {
    auto it = g_world.taskFlags.find(id);
    if (it == g_world.taskFlags.end()) return false;
    if (flags) *flags = it->second;
    return true;
  }
  const wchar_t* GetGameDataText(uint32_t id) const override { return Find(g_world.gameData, id); }
  bool GetGameDataByte32(uint32_t id, uint8_t* value) const override {
    auto it = g_world.gameDataByte32.find(id);
    if (it == g_world.gameDataByte32.end()) return false;
    if (value) *value = it->second;
    return true;
  }
  const wchar_t* GetFormulationName(uint32_t id) const override { return Find(g_world.formulations, id); }
  const wchar_t* GetPetName(uint32_t id) const override { return Find(g_world.pets, id); }
  bool GetAchievement(uint32_t id, STRU_MGR_ACHIEVEMENT* out) override {
    auto it = g_world.achievements.find(id);
    if (it == g_world.achievements.end()) return false;
    // Only a found achievement is recorded as refreshed, and the record comes before the copy.
    Sim().Record("Achievement.Refresh", {Arg(static_cast<int64_t>(id))});
    if (out) *out = it->second;
    return true;
  }
  int32_t GetContribution() const override { return g_world.contribution; }
  int32_t GetHeroValue2034() const override { return g_world.value2034; }
  bool GetTeam(uint8_t* key, uint8_t* value) const override {
    if (!g_world.hasTeam) return false;
    if (key) *key = g_world.teamKey;
    if (value) *value = g_world.teamValue;
    return true;
  }
  bool IsHeroInTeam() const override { return g_world.hasTeam; }
  bool GetEstateFlags(bool* first, bool* second) const override {
    if (first) *first = g_world.estateFirst;
    if (second) *second = g_world.estateSecond;
    // Always true; both flags always have a value to report.
    return true;
  }
  bool IsInGuildEstate() const override { return g_world.inGuildEstate; }
  bool GetGuildHintFlag() const override { return g_world.guildHintFlag; }
  const wchar_t* GetOwnEstateName() const override { return g_world.ownEstateName.c_str(); }
  const wchar_t* FindElementName(bool guild, uint32_t id) const override {
    return Find(guild ? g_world.guildElements : g_world.ownElements, id);
  }
  bool IsOwnEstateElementBusy() const override { return g_world.elementBusy; }
  uint32_t GetCurrentMapId() const override { return g_world.currentMapId; }
  const wchar_t* GetMapName(uint32_t id) const override { return Find(g_world.mapNames, id); }
  uint8_t GetMapKind(uint32_t id) const override {
    auto it = g_world.mapKinds.find(id);
    return it == g_world.mapKinds.end() ? 0 : it->second;
  }
  const wchar_t* GetProfessionName() const override {
    // An empty profession reads as null rather than an empty string.
    return g_world.profession.empty() ? nullptr : g_world.profession.c_str();
  }
  bool HasSkillMgr() const override { return g_world.hasSkillMgr; }
  bool ChangeMap(uint32_t id) override {
    // The attempt is recorded even when changeMapFails makes it fail, and in that case the current
    // map stays as it was.
    Sim().Record("Map.Change", {Arg(static_cast<int64_t>(id))});
    if (g_world.changeMapFails) return false;
    g_world.currentMapId = id;
    return true;
  }
  bool GetBagItem(uint8_t bag, int32_t slot, STRU_MGR_ITEM* out) const override {
    auto it = g_world.bagItems.find({bag, slot});
    if (it == g_world.bagItems.end()) return false;
    if (out) *out = it->second;
    return true;
  }
  int32_t FindItemSlot(uint8_t bag, uint32_t itemId) const override {
    // Walks the (bag, slot)-ordered map, so if one item id sits in several slots of a bag the
    // lowest slot wins; -1 when none matches.
    for (const auto& entry : g_world.bagItems)
      if (entry.first.first == bag && entry.second.id == itemId) return entry.first.second;
    return -1;
  }
  const wchar_t* GetItemTypeName(uint32_t typeId) const override { return Find(g_world.itemTypes, typeId); }
  bool HasItemDataMgr() const override { return g_world.hasItemDataMgr; }
  int32_t GetItemTypeKind(uint32_t typeId) const override {
    // -1 for an unknown type; a known type without a kind entry reads as 0.
    if (!Find(g_world.itemTypes, typeId)) return -1;
    auto it = g_world.itemTypeKinds.find(typeId);
    return it == g_world.itemTypeKinds.end() ? 0 : it->second;
  }
  uint32_t GetHeroStateFlags() const override { return g_world.heroStateFlags; }
  uint32_t GetBattleFlags() const override { return g_world.battleFlags; }
  bool HeroBattleQuery() const override { return g_world.heroBattleQuery; }
  bool HeroHasEstate() const override { return g_world.heroHasEstate; }
  bool HeroStatusFlag() const override { return g_world.heroStatusFlag; }
  bool IsTaskTraceShown() const override { return g_world.taskTraceShown; }
  void SetTaskTraceShown(bool shown) override {
    g_world.taskTraceShown = shown;
    Sim().Record("Options.SetTaskTraceShown", {Arg(static_cast<int64_t>(shown))});
  }
  void AddChatRecord(const std::vector<uint8_t>& record) override {
    g_world.chatRecords.push_back(record);
    // Only the byte count goes into the record; the bytes themselves are kept in chatRecords.
    Sim().Record("Chat.AddChatRecord", {Arg(static_cast<int64_t>(record.size()))});
  }
  void ShowWordEffect(int32_t kind, const char* image, int32_t value, int32_t a, int32_t b) override {
    // A null image is recorded as an empty string.
    Sim().Record("Hero.WordEffect", {Arg(static_cast<int64_t>(kind)), image ? image : "",
                                     Arg(static_cast<int64_t>(value)), Arg(static_cast<int64_t>(a)),
                                     Arg(static_cast<int64_t>(b))});
  }
  // Generic pass-through: the operation becomes the record's name, or an empty name if null.
  void Call(const char* operation, int64_t arg) override { Sim().Record(operation ? operation : "", {Arg(arg)}); }
  bool GetHeroLooks(bool* female, uint8_t* race) const override {
    if (female) *female = g_world.heroFemale;
    if (race) *race = g_world.heroRace;
    // Always true; both values come straight from the state.
    return true;
  }
  bool GetQuest(uint32_t questId, STRU_MGR_QUEST* out) const override {
    auto it = g_world.quests.find(questId);
    if (it == g_world.quests.end()) return false;
    if (out) *out = it->second;
    return true;
  }
  const wchar_t* GetNpcName(uint32_t npcId) const override { return Find(g_world.npcNames, npcId); }
  bool IsHomeWorkerReady() const override { return g_world.homeWorkerReady; }
  bool BattlePetTest() const override { return g_world.battlePetTest; }
  int32_t GetBattlePetCommand() const override { return g_world.battlePetCommand; }
  uint32_t GetHeroCurrentPet() const override { return g_world.heroCurrentPet; }
};

}  // namespace

SimMgrWorld& MgrWorld() { return g_world; }
void ResetMgrWorld() { g_world = SimMgrWorld(); }

}  // namespace quenby

IMgrLogic* GetMgrLogic() {
  static quenby::CSimMgrLogic logic;
  return &logic;
}
