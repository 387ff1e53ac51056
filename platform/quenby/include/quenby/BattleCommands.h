#pragma once
// What the battle command windows ask of the game logic beyond the battle manager's targeting:
// the barred commands, the units' values and automatic battle; the hero's skill list with its free,
// special and generals' skills, his stunts, generals and continuous automatic battle; the pets'
// battle skills, the items' battle use and the generals' records. GetBattleCommands gives the one
// object (never null); each operation's owner in the game logic is listed in platform/quenby/README.md.
#include <cstdint>
#include <string>
#include <vector>

class IPet;
class IItem;
class ISkill;
class ISkillEntry;

// A general: a unit that fights beside the hero and whose form the hero can take. Copying copies
// every field.
struct STRU_SKILL_SHOW_INFO {
  uint8_t id = 0;
  std::wstring name;
  uint8_t profession = 0;  // the first argument of the skill manager's general-skill queries
  uint32_t value0 = 0;
  uint32_t npcRecordId = 0;  // read as 16 bits
  uint32_t unlockCost = 0;
  uint32_t skillSet = 0;  // read as 16 bits
  std::wstring image;
  std::wstring icon;
  uint32_t value1 = 0, value2 = 0;
  struct SkillGroup {
    uint8_t key = 255;
    uint8_t levelPercent = 0;
  } skillGroups[6];
  uint8_t reserved1[8] = {};
  uint8_t formGroups[6] = {255, 255, 255, 255, 255, 255};
  uint8_t reserved2[2] = {};
  uint16_t soulCost = 0;
  uint8_t reserved3[6] = {};
};

// The current arena opponent as the battle windows read it.
struct STRU_ARENA_OPPONENT {
  uint32_t playerId = 0;
  uint8_t level = 255;  // 255: not set
};

// The current life, mana and rage of a battle unit by its id.
class IBattleUnitTable {
 public:
  virtual int32_t GetLife(uint32_t unitId) const = 0;
  virtual int32_t GetMana(uint32_t unitId) const = 0;
  virtual int32_t GetRage(uint32_t unitId) const = 0;

 protected:
  virtual ~IBattleUnitTable() = default;
};

// A stunt as the stunt picker draws it; the tooltip describes it as a skill.
class IBattleStunt {
 public:
  virtual uint16_t GetId() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual uint8_t GetType() const = 0;  // 1: listed
  virtual const wchar_t* GetIconFile() const = 0;
  virtual int32_t* GetIconRect(int32_t* rect) const = 0;  // left, top, right, bottom
  virtual int32_t GetItemPosition() const = 0;             // of its item in bag 0
  virtual ISkill* GetTipSkill() = 0;                       // null: no tip

 protected:
  virtual ~IBattleStunt() = default;
};

class IBattleCommands {
 public:
  // The battle manager: the 16-bit word of barred commands (0x80 escape, 0x100 skills, 0x200 items,
  // 0x400 stunts; mask 0x3C equal to 0x14: the hero only watches; its low byte is the battle
  // manager's mode byte), whether the hero (1) or the pet (0) cannot act, a general's head picture
  // by command index, the units' values, automatic battle.
  virtual const uint16_t* GetBattleFlags() const = 0;
  virtual bool IsUnableToAct(int32_t hero) const = 0;
  virtual uint32_t GetGeneralPicture(uint8_t index) const = 0;
  virtual IBattleUnitTable* GetUnitTable() = 0;
  virtual void StopAutoBattle() = 0;
  virtual int32_t GetAutoRoundsLeft() const = 0;
  // The hero: his first or second general's id (record) and unit id, the form taken, the arena
  // opponent (null: none), the automatic battle's option box, the continuous automatic battle.
  virtual uint8_t GetGeneralId(uint8_t index) const = 0;
  virtual uint32_t GetGeneralUnitId(uint8_t index) const = 0;
  virtual uint8_t GetFormTemplateId() const = 0;
  virtual const STRU_ARENA_OPPONENT* GetArenaOpponent() const = 0;
  virtual void SetAutoBattleCheck(bool on) = 0;
  virtual bool IsContinuousAuto() const = 0;
  virtual int32_t GetContinuousRounds() const = 0;
  // The skill manager: the skill list as codes (group in bits 16-23, index in bits 0-7; flag 1 when
  // listing, 0 when resolving, both the same list), the special skill (-1: none), the generals'
  // skills, the hero's own skills 0-5, stunts 0-9; whether a skill is enabled and whether its level
  // lets a general's list take it.
  virtual const uint32_t* GetSkillCodes(int32_t flag, int32_t* count) = 0;
  virtual uint8_t GetSkillCount() const = 0;
  virtual int32_t GetSpecialIndex(int32_t flag) const = 0;
  virtual ISkillEntry* GetSpecialSkill(int32_t index) = 0;
  virtual void SelectSkillSet(uint16_t skillSet) = 0;
  virtual uint8_t FindTemplateGroup(uint8_t profession, uint8_t key) const = 0;  // 255: none
  virtual uint8_t GetTemplateGroupSize(uint8_t profession, uint8_t group) const = 0;
  virtual ISkillEntry* GetTemplateSkillAt(uint8_t profession, uint8_t group, uint8_t index, int32_t level) = 0;
  virtual ISkillEntry* GetTemplateSkill(uint8_t profession, uint8_t group, uint8_t index) = 0;
  virtual ISkillEntry* GetOwnSkill(int32_t index) = 0;
  virtual void PrepareGeneralSkills() = 0;
  virtual bool HasStunts() const = 0;
  virtual IBattleStunt* GetStunt(int32_t index) = 0;
  virtual bool IsSkillEnabled(const ISkillEntry* skill) const = 0;
  virtual bool IsSkillLevelUsable(const ISkillEntry* skill) const = 0;
  // Pets: a pet's battle skill by index (null: none), whether it may not be summoned.
  virtual ISkillEntry* GetPetSkill(IPet* pet, uint8_t index) = 0;
  virtual bool IsSummonBarred(const IPet* pet) const = 0;
  // Items: whether an item has a use in battle (either test lets the item picker use it).
  virtual bool IsBattleUsable(const IItem* item) const = 0;
  virtual bool IsBattleUsableAlt(const IItem* item) const = 0;
  // The game data's generals: one by id (null: none), all in id order.
  virtual const STRU_SKILL_SHOW_INFO* GetUnitTemplate(uint8_t id) const = 0;
  virtual const std::vector<STRU_SKILL_SHOW_INFO>* GetUnitTemplateList() const = 0;
  // Continuous automatic battle on or off; the game answers with 0x200BB2.
  virtual void SetContinuousAuto(bool on) = 0;

 protected:
  virtual ~IBattleCommands() = default;
};

IBattleCommands* GetBattleCommands();
