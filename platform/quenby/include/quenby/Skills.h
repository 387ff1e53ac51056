#pragma once
// Skill, stunt, team-member and estate-work records as the floating tip describes them.

#include <cstdint>
#include <string>

#include "quenby/HeroInfo.h"
#include "quenby/HomeLogic.h"

// A skill's record (ISkillData::GetInfo), the fields in the game logic's order.
struct STRU_SKILL_DATA_INFO {
  std::wstring name;
  std::wstring description;
  uint8_t kind = 0;       // 0 none, 1 active, 2 passive, 3 aura
  uint8_t costFlag = 0;   // 0: no cast-state or cost lines unless a pet is given
  int32_t lifeCost = 0;
  int32_t manaCost = 0;
  int32_t manaPerHeroLevel = 0;
  int32_t manaPerSkillLevel = 0;
  int32_t rageCost = 0;
  int32_t lifePermille = 0;   // proportional costs in tenths of a percent
  int32_t manaPermille = 0;
  int32_t ragePermille = 0;
  int32_t silverPermille = 0;
  uint16_t castState = 0;     // 0 none; the low byte names the state
  uint8_t listed = 1;         // 0: left out of the skill book's military unit lists
};

class ISkillData {
 public:
  virtual const STRU_SKILL_DATA_INFO* GetInfo() const = 0;

 protected:
  virtual ~ISkillData() = default;
};

// Names of the states a skill must be cast in.
class ICastStateTable {
 public:
  virtual const wchar_t* GetName(uint8_t state) const = 0;

 protected:
  virtual ~ICastStateTable() = default;
};

// A stunt on the battle stunt bar.
class ISkill {
 public:
  virtual const wchar_t* GetName() const = 0;
  virtual const wchar_t* GetDesc() const = 0;
  virtual int32_t GetRageCost() const = 0;
  virtual uint32_t GetBaseMpCost() const = 0;
  virtual int32_t GetLevel() const = 0;
  virtual ISkillData* GetCostSource() = 0;

 protected:
  virtual ~ISkill() = default;
};

// The pet's record as far as skill costs read it.
struct STRU_PET_INFO {
  uint16_t wLife = 0;
  uint16_t wMana = 0;
};

class ITeamMember {
 public:
  virtual const wchar_t* GetName() const = 0;
  virtual uint8_t GetJob() const = 0;
  virtual int32_t GetLevel() const = 0;
  virtual int32_t GetMapId() const = 0;  // -1: none
  virtual uint32_t GetId() const = 0;
  virtual int32_t GetStatus() const = 0;  // 1 leader, 2 following, 3 stepped away
  virtual int32_t GetHeadId() const = 0;
  virtual bool HasCustomHead() const = 0;  // the member uploaded a head picture

 protected:
  virtual ~ITeamMember() = default;
};

// A job of estate work.
class IHomeWork {
 public:
  virtual uint8_t GetWorkerKind() const = 0;   // 0 none, 1 baby, 2 steward
  virtual uint8_t GetContentKind() const = 0;  // 0 building, 1 gathering
  virtual uint8_t GetProgress() const = 0;     // percent
  virtual uint32_t GetRemainingMinutes() const = 0;

 protected:
  virtual ~IHomeWork() = default;
};

