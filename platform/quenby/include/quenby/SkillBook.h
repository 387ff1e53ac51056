#pragma once
// The hero's skill book as the game logic keeps it: battle lines with their member skills, free
// moves, functions (other skills), guild and marriage skills, and the life professions. One entry
// interface serves lines and skills; one profession interface serves the offered and learned ones.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quenby/Items.h"
#include "quenby/Skills.h"

// A skill-book entry (a battle line, a line's skill, a free move, a function, a guild or a marriage
// skill).
class ISkillEntry {
 public:
  // The skill id; for a battle line the key of its current level in the level table.
  virtual uint16_t GetId() const = 0;
  virtual const wchar_t* GetName() const = 0;
  virtual const wchar_t* GetDesc() const = 0;
  virtual const wchar_t* GetIconFile() const = 0;
  // Left, top, right, bottom in pixels of the icon file, written to rect; returns rect.
  virtual int32_t* GetIconRect(int32_t* rect) const = 0;
  // 1 active (the only kind that can be dragged or used), 2 and 3 other kinds.
  virtual uint8_t GetKind() const = 0;
  // 0: not learned; on the shortcut bar, positive means usable now.
  virtual int32_t GetLevel() const = 0;
  // Free moves: proficiency reached and needed.
  virtual int32_t GetProficiency() const = 0;
  virtual int32_t GetProficiencyNeeded() const = 0;
  // The tooltip's description record, null when none.
  virtual ISkillData* GetTipRecord() = 0;
  // Battle lines: money and experience costs of the next level.
  virtual uint32_t GetMoneyCost() const = 0;
  virtual uint32_t GetExpCost() const = 0;
  // Battle: whether the skill may be used now, and whether its level record lets a general's list
  // take it.
  virtual bool IsEnabled() const = 0;
  virtual bool IsLevelUsable() const = 0;

 protected:
  virtual ~ISkillEntry() = default;
};

struct STRU_SKILL_LEVEL_INFO {
  uint16_t wKey = 0;
  int32_t nLevel = 0;
};

class ISkillLevelTable {
 public:
  virtual const STRU_SKILL_LEVEL_INFO* GetLevelEntry(uint16_t key) const = 0;

 protected:
  virtual ~ISkillLevelTable() = default;
};

// A life profession (crafting, gathering); its tip on the shortcut bar reads it as a formulation.
class ILifePro : public IFormulation {
 public:
  virtual uint8_t GetNumber() const = 0;
  virtual const wchar_t* GetIconFile() const = 0;
  virtual int32_t* GetIconRect(int32_t* rect) const = 0;
  // GetLevel: 0 not learned, 10 the top level.
  virtual uint16_t GetProficiency() const = 0;
  virtual uint16_t GetProficiencyMax() const = 0;
  // Group key to the group's formulations, ascending keys; the count of all of them.
  virtual const std::map<uint8_t, std::vector<IFormulation*>>& GetFormulationGroups() const = 0;
  virtual uint16_t GetFormulationCount() const = 0;
  virtual uint32_t GetMoneyCost() const = 0;
  virtual uint32_t GetExpCost() const = 0;
  // Non-zero: the profession makes things (the making window and the shortcut bar open on it).
  virtual uint16_t GetProduction() const = 0;
  virtual bool CanForget() const = 0;

 protected:
  ~ILifePro() override = default;
};

// A quest of the hero's log as the function checks read it.
struct STRU_QUEST_STATE {
  uint32_t dwFlags = 0;  // bit 0x20: disregard
  uint8_t byState = 0;   // 3: disregard
};
