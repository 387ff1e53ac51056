#pragma once
// The turn-based battle as the battle behaviour reaches it: the two sides, the units under the
// mouse, the commands of a turn, and the item gains held back until the battle's end.
//
// Numbered operations of the game logic got names of ours; platform/quenby/README.md lists them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ISkill;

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

// The current arena opponent (40 bytes as the game logic keeps it).
struct STRU_ARENA_OPPONENT {
  int32_t playerId = -1;     // 0: -1 no opponent
  int32_t headPicId = 0;     // 4: the head-picture table's id
  char16_t name[13] = {};    // 8: zero-terminated when shorter
  uint8_t level = 255;       // 34: 255 not set
  uint8_t profession = 255;  // 35
  uint8_t generals[2] = {};  // 36: the first and second general's id
  uint8_t reserved[2] = {};
};
static_assert(sizeof(STRU_ARENA_OPPONENT) == 40, "the arena opponent record is 40 bytes");

// One side's part of an arena result (36 bytes).
struct STRU_ARENA_RESULT_BLOCK {
  uint8_t flag = 0;      // 0: the hero's block 1 won; the opponent's block 0 lost
  uint8_t reserved1 = 0;
  int16_t seconds = 0;   // 2: the battle's length (the hero's block)
  int32_t points = 0;    // 4: the arena points' change
  uint32_t timeExp = 0;  // 8
  uint32_t winExp = 0;   // 12
  uint32_t wh = 0;       // 16
  uint32_t reserved20 = 0;
  uint32_t coin = 0;     // 24
  uint32_t reserved28 = 0;
  uint32_t wx = 0;       // 32: shown for the hero only
};
static_assert(sizeof(STRU_ARENA_RESULT_BLOCK) == 36, "an arena result block is 36 bytes");

// The outcome of an arena battle: the opponent, then the hero's and the opponent's block.
struct STRU_ARENA_RESULT {
  STRU_ARENA_OPPONENT opponent;   // 0
  STRU_ARENA_RESULT_BLOCK hero;   // 40
  STRU_ARENA_RESULT_BLOCK other;  // 76
};
static_assert(sizeof(STRU_ARENA_RESULT) == 112, "the arena result is 112 bytes");

// The arena hall's battle list travels as a block of bytes laid out field by field: a 32-bit value,
// the count byte, 3 reserved bytes, then 20 battles of 72 bytes (64-bit key; two sides of 32 bytes:
// 32-bit player id, 13 UTF-16 name characters, level byte, profession byte).
constexpr size_t kArenaBattleListBytes = 1448;
constexpr size_t kArenaBattleBytes = 72;
constexpr size_t kArenaBattleSlots = 20;

// The current life, mana and rage of a battle unit by its id.
class IBattleUnitTable {
 public:
  virtual int32_t GetLife(uint32_t unitId) const = 0;
  virtual int32_t GetMana(uint32_t unitId) const = 0;
  virtual int32_t GetRage(uint32_t unitId) const = 0;

 protected:
  virtual ~IBattleUnitTable() = default;
};

// A stunt as the stunt picker draws it (ISkillMgr::GetStunt); the tooltip describes it as a skill.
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

// One command of a turn, as the battle manager takes it.
struct STRU_BATTLE_COMMAND {
  uint8_t kind = 0;
  uint16_t parameter = 0;
  uint8_t target = 0;  // battle position; 0x80 for commands without a target
};

// An item gained in battle and held back until the battle's end.
struct STRU_BATTLE_ITEM_GAIN {
  uint8_t valid = 0;
  uint8_t kind = 0;  // 0x2F: shown on the late gain notice only
  uint32_t itemTypeId = 0;
  uint16_t count = 0;
  uint8_t bagPos = 0;          // where the item landed in the main bag (bag 2)
  uint32_t bagResult = 0;      // 0x80000000: it went to the bag; else it could not be stored
};

// A status a unit carries: from which round, for how many, and its name.
struct STRU_BATTLE_STATUS {
  STRU_BATTLE_STATUS() = default;
  STRU_BATTLE_STATUS(int32_t start, int32_t turns, std::wstring statusName)
      : startRound(start), length(turns), name(std::move(statusName)) {}

  int32_t startRound = 0;
  int32_t length = 0;
  std::wstring name;
  std::wstring description;
  std::wstring iconFile;
  int32_t iconRect[4] = {0, 0, 0, 0};  // left, top, right, bottom in the icon file
};

// A formation position's effect: its name and its icon, the index-th 32-pixel square of the file
// read eight to a row.
struct STRU_POSITION_EFFECT {
  std::wstring name;
  std::wstring iconFile;
  int32_t iconIndex = 0;
};

// The figures of a running contest as the game logic hands them over with 0x200CDC; either list
// may be shorter than the window expects.
struct STRU_CONTEST_INFO {
  std::vector<int32_t> first;
  std::vector<int32_t> second;
};

// A player held prisoner: id, name and the detention time left (the game logic's unit).
struct STRU_PRISONER_INFO {
  uint32_t id = 0;
  std::wstring name;
  uint32_t remaining = 0;
};

class IPrisonMgr {
 public:
  // The prisoners in the game logic's order (null: no list).
  virtual const std::vector<STRU_PRISONER_INFO>* GetPrisoners() const = 0;
  // Asks to rescue a prisoner; the changed list comes back with 0x2010E4.
  virtual void Rescue(uint32_t prisonerId) = 0;

 protected:
  virtual ~IPrisonMgr() = default;
};

// A formation's effect per column (0xFFFF: none).
struct STRU_FORMATION_RECORD {
  uint16_t effects[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

// One element of a skill's area: the side index to highlight and the position it covers.
struct STRU_BATTLE_AREA_CELL {
  int32_t highlightIndex = 0;
  uint8_t position = 0;
};

// A skill, stunt or pet skill as the turn input aims it.
class IBattleSkill {
 public:
  virtual uint8_t GetTargetKind() const = 0;
  virtual uint8_t GetCheckClass() const = 0;
  virtual int32_t GetAreaKind() const = 0;
  virtual int32_t GetAreaId() const = 0;
  // The cells around a position that the skill covers.
  virtual std::vector<STRU_BATTLE_AREA_CELL> GetArea(uint8_t position) const = 0;
  // The command parameter of a stunt.
  virtual uint32_t GetStuntParameter() const = 0;

 protected:
  virtual ~IBattleSkill() = default;
};

// One group of units of a battle; indexes 0 to 127.
class IBattleSide {
 public:
  virtual int32_t GetCount() const = 0;
  virtual uint32_t GetUnitId(int32_t index) const = 0;  // 0xFFFFFFFF: none
  virtual void SetHighlight(int32_t index, bool highlighted, bool valid) = 0;
  virtual void ClearHighlights() = 0;
  virtual uint8_t GetFormation() const = 0;  // 255: none
  // The statuses of the unit at an index (0 to 127), null when it has none.
  virtual const std::vector<STRU_BATTLE_STATUS>* GetStatusList(int32_t index) const = 0;
  // The unit's name at an index (null: none) and whether its command of the turn is given.
  virtual const wchar_t* GetUnitName(int32_t index) const = 0;
  virtual bool HasCommand(int32_t index) const = 0;

 protected:
  virtual ~IBattleSide() = default;
};

class IBattleMgr {
 public:
  // Removes and returns the item gains held back so far.
  virtual std::vector<STRU_BATTLE_ITEM_GAIN> TakePendingItemGains() = 0;
  virtual uint8_t GetUnitPosAt(int32_t x, int32_t y) const = 0;   // 255: no unit
  virtual uint32_t GetUnitIdAt(int32_t x, int32_t y) const = 0;   // 0xFFFFFFFF: no unit
  virtual uint8_t IsEnemyPos(uint8_t position) const = 0;
  virtual bool IsCatchable(uint8_t position) const = 0;
  virtual IBattleSide* GetOwnSide() = 0;
  virtual IBattleSide* GetEnemySide() = 0;
  virtual int32_t GetRound() const = 0;
  virtual bool GetUnitScreenPos(uint32_t unitId, int32_t* x, int32_t* y) const = 0;
  virtual void SubmitHeroCommand(const STRU_BATTLE_COMMAND* command) = 0;
  virtual void SubmitPetCommand(const STRU_BATTLE_COMMAND* command) = 0;
  virtual void SubmitStepCommand(const STRU_BATTLE_COMMAND* command) = 0;
  // 1: the hero's command, 0: the pet's; whether it is given already.
  virtual bool HasCommand(int32_t hero) const = 0;
  virtual int32_t GetPetId() const = 0;  // -1: no pet in the battle
  virtual uint8_t GetModeFlags() const = 0;
  virtual void ResetSelection(int32_t a, int32_t b) = 0;
  virtual void StartAutoBattle() = 0;
  // The units the hero commands beyond hero and pet, one step each.
  virtual void BeginCommandSteps() = 0;
  virtual uint8_t GetCommandStep() const = 0;
  virtual void NextCommandStep() = 0;
  virtual uint32_t GetStepUnitId(int32_t step) const = 0;
  virtual uint32_t GetStepUnitAt(int32_t x, int32_t y) const = 0;
  // The game data's formation table and the names of the skill effects it refers to.
  virtual const STRU_FORMATION_RECORD* GetFormationRecord(uint8_t formation) const = 0;
  virtual const wchar_t* GetEffectName(uint16_t effectId) const = 0;
  // The whole record of a formation position's effect (null: none).
  virtual const STRU_POSITION_EFFECT* GetPositionEffect(uint16_t effectId) const = 0;
  // The 16-bit word of barred commands (0x80 escape, 0x100 skills, 0x200 items, 0x400 stunts; mask
  // 0x3C equal to 0x14: the hero only watches); its low byte is GetModeFlags.
  virtual const uint16_t* GetBattleFlags() const = 0;
  // Whether the hero (1) or the pet (0) cannot act this turn.
  virtual bool IsUnableToAct(int32_t hero) const = 0;
  // A general's head picture by command index; the units' current values (null: none).
  virtual uint32_t GetGeneralPicture(uint8_t index) const = 0;
  virtual IBattleUnitTable* GetUnitTable() = 0;
  virtual void StopAutoBattle() = 0;
  virtual int32_t GetAutoRoundsLeft() const = 0;

 protected:
  virtual ~IBattleMgr() = default;
};

// Skill records by the operation of the skill manager that finds them.
enum class EBattleSkillSource : uint8_t {
  kByKey = 8,        // skill picker and shortcut bar (key, slot)
  kBySlot = 10,      // skill slot
  kById = 22,        // skill id
  kMilitary = 23,    // military command
  kSpecial = 27,     // special skill
  kStunt = 29,       // stunt
  kItemSkill = 5,    // the skill an item casts, by skill id (skill table)
  kPetSkill = 17,    // a pet's skill, by (pet id << 8) | index
};
