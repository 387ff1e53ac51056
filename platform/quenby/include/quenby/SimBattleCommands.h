#pragma once
// The state behind the battle command windows' operations of the battle manager, the hero, his
// skill manager, the items and the request sender; reset with the simulation. Skills are skill-book
// entries; items and skills are keyed by their ids. The generals' records are the skill book's unit
// table (SkillBook().unitCatalogue); the pets' skills are SimPet::skills.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "quenby/GameCore.h"
#include "quenby/SimSkills.h"

namespace quenby {

struct SimBattleStunt {
  SimSkillEntry entry;
  bool enabled = true;
  uint8_t type = 1;
  int32_t itemPosition = 0;
};

struct SimBattleCommands {
  uint16_t barredFlags = 0;  // the bits above the battle's mode byte
  bool heroUnable = false, petUnable = false;
  std::map<uint8_t, uint32_t> generalPictures;  // command index -> head picture id
  struct UnitValues {
    int32_t life = 0, mana = 0, rage = 0;
  };
  std::map<uint32_t, UnitValues> unitValues;
  bool unitTablePresent = true;
  int32_t autoRoundsLeft = 0;
  uint8_t generalIds[2] = {0, 0};
  uint32_t generalUnitIds[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  uint8_t formTemplateId = 0;
  bool hasArenaOpponent = false;
  STRU_ARENA_OPPONENT arenaOpponent;
  bool continuousAuto = false;
  int32_t continuousRounds = 0;
  bool answerContinuous = true;  // publish 0x200BB2 when it is switched
  std::vector<uint32_t> skillCodes;
  int32_t specialIndex = -1;
  std::map<int32_t, SimSkillEntry> specialSkills;
  std::map<std::pair<uint8_t, uint8_t>, std::vector<SimSkillEntry>> templateGroups;  // (profession, group)
  std::map<int32_t, SimSkillEntry> ownSkills;
  std::map<int32_t, SimBattleStunt> stunts;
  std::vector<int32_t> templateLevels;  // levels the template skills were asked at, oldest first
  std::set<uint16_t> disabledSkills, barredLevelSkills;  // by skill id
  std::set<int32_t> summonBarred;                    // pet ids
  std::set<uint32_t> battleUsable, battleUsableAlt;  // item type ids
};

SimBattleCommands& BattleCommands();
void ResetBattleCommands();
// A skill-book record's entry object (one of a small ring of views).
ISkillEntry* SkillEntryView(SimSkillEntry* record);
// The demo battle of the host's battle script and the gallery: units on both sides, skills, free
// and special skills, stunts with their items, battle items and two pets, one fighting.
void FillDemoBattle();

}  // namespace quenby
