#pragma once
// The battle of the simulation behind quenby/BattleLogic.h: units by position, the hero's pet and
// extra units, the commands given, and a script that runs a battle through its phases by
// publishing what the game would. Reset with the rest of the simulation.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "quenby/BattleLogic.h"

namespace quenby {

// A unit standing at a battle position (bit 7: the opposing side), with its screen rectangle.
struct SimBattleUnit {
  uint32_t id = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool catchable = false;
  uint32_t stepUnitId = 0;
};

struct SimBattleSkill final : IBattleSkill {
  uint8_t targetKind = 3;
  uint8_t checkClass = 3;
  int32_t areaKind = 0;
  int32_t areaId = -1;
  std::vector<STRU_BATTLE_AREA_CELL> area;
  uint32_t stuntParameter = 0;
  uint8_t GetTargetKind() const override { return targetKind; }
  uint8_t GetCheckClass() const override { return checkClass; }
  int32_t GetAreaKind() const override { return areaKind; }
  int32_t GetAreaId() const override { return areaId; }
  std::vector<STRU_BATTLE_AREA_CELL> GetArea(uint8_t) const override { return area; }
  uint32_t GetStuntParameter() const override { return stuntParameter; }
};

struct SimBattle {
  bool present = true;  // false: the core has no battle manager
  std::map<uint8_t, SimBattleUnit> units;
  int32_t ownCount = 10, enemyCount = 10;
  int32_t round = 1;
  uint8_t modeFlags = 0;  // (flags & 0x3C) == 0x14: the player only watches
  uint8_t ownFormation = 255, enemyFormation = 255;
  // Statuses by side (0 own, 1 opposing) and index; formation table; effect names.
  std::map<std::pair<int32_t, int32_t>, std::vector<STRU_BATTLE_STATUS>> statuses;
  std::map<uint8_t, STRU_FORMATION_RECORD> formations;
  std::map<uint16_t, std::wstring> effectNames;
  std::map<uint16_t, STRU_POSITION_EFFECT> positionEffects;
  int32_t phase = 0;  // the last phase announced
  int32_t subStateBefore = 0;  // the game sub-state the battle began in, restored at its end
  // Units' names and the units whose command of the turn is given, by battle position.
  std::map<uint8_t, std::wstring> unitNames;
  std::set<uint8_t> commandsGiven;
  bool heroCommandGiven = false, petCommandGiven = false;
  int32_t petId = -1;
  int32_t heroBattlePetId = -1;
  bool extraUnits = false;
  std::vector<int32_t> skippedSteps;
  uint8_t step = 0;
  std::map<uint32_t, uint32_t> stepUnits;  // step -> unit id
  std::vector<STRU_BATTLE_ITEM_GAIN> pendingGains;
  // Highlights by side (0 own, 1 opposing) and index: (highlighted, valid).
  std::map<std::pair<int32_t, int32_t>, std::pair<bool, bool>> highlights;
  std::map<std::pair<uint8_t, uint32_t>, SimBattleSkill> skills;
};

SimBattle& Battle();
void ResetBattle();
const IBattleSkill* FindSimBattleSkill(EBattleSkillSource source, uint32_t key);

// A scripted battle: what the game publishes at each point of it.
namespace battle_script {
// Enters the battle state and its first phase.
void Begin();
// A new turn up to the command input.
void TurnToInput();
// The rest of a turn once the commands are given: results arrive and the turn plays with one
// skill name shown for the caster; then the turn ends.
void PlayTurn(uint32_t caster, const wchar_t* skillName);
void EndTurn();
// The battle's end and the return to walking.
void End();
}  // namespace battle_script

}  // namespace quenby
