#pragma once
// The skill book's state in the simulation: what ISkillMgr, IFormulationMgr and the function checks
// read. Tests and scenarios fill it; requests are recorded as usual.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quenby/GameCore.h"
#include "quenby/SkillBook.h"

namespace quenby {

struct SimSkillEntry {
  uint16_t id = 0;
  std::wstring name, desc, icon;
  int32_t rect[4] = {0, 0, 32, 32};
  uint8_t kind = 1;
  int32_t level = 1;
  int32_t proficiency = 0, proficiencyNeeded = 0;
  std::optional<STRU_SKILL_DATA_INFO> tip;
  uint32_t moneyCost = 0, expCost = 0;
};

struct SimSkillLine {
  SimSkillEntry line;
  std::vector<SimSkillEntry> skills;
};

struct SimLifePro {
  uint8_t number = 0;
  std::wstring name, desc, icon;
  std::optional<std::wstring> extDesc;
  int32_t rect[4] = {0, 0, 32, 32};
  uint8_t level = 0;
  uint16_t proficiency = 0, proficiencyMax = 0;
  uint32_t moneyCost = 0, expCost = 0;
  uint16_t production = 0;
  bool forgettable = false;
  std::map<uint8_t, std::vector<int32_t>> groups;  // formulation group key -> formulation ids
};

struct SimSkillBook {
  std::vector<SimSkillLine> lines;
  uint8_t freeMoveCount = 0;
  std::map<uint32_t, SimSkillEntry> freeMoves;  // by index, 9 the change slot
  std::map<uint32_t, SimSkillEntry> otherSkills, guildSkills, marriageSkills;
  // Game-data records of guild and marriage skills by skill id.
  std::map<uint16_t, STRU_GUILD_SKILL_RECORD> guildRecords;
  std::map<uint16_t, STRU_MARRIAGE_SKILL_RECORD> marriageRecords;
  // Military units: the generals' records in id order (IGameDataMgr::GetUnitTemplateList; also read
  // by the battle windows), the units' own skills by id, the line each (unit kind, line
  // reference) makes and the skills of each (unit kind, line); model templates and effect records.
  // The newly learnt skill's record (ISkillMgr::GetNewSkills): number, 0, group, 0; none when empty.
  std::vector<uint8_t> newSkill;
  bool unitCataloguePresent = true;
  std::vector<STRU_SKILL_SHOW_INFO> unitCatalogue;
  std::map<uint16_t, SimSkillEntry> unitSkills;
  std::map<std::pair<uint8_t, uint8_t>, uint8_t> unitLines;
  std::map<std::pair<uint8_t, uint8_t>, std::vector<SimSkillEntry>> unitLineSkills;
  std::map<uint16_t, STRU_MODEL_TEMPLATE> modelTemplates;
  std::map<uint32_t, STRU_EFFECT_RECORD> effects;
  std::vector<uint16_t> levelKeys;  // keys the level table holds
  bool levelTablePresent = true;
  // Offered professions in index order; the learned ones are those with a level.
  std::vector<SimLifePro> lifePros;
  // The hero's progress value and his quest log.
  float progress = 0.0f;
  bool questListPresent = true;
  std::vector<uint16_t> questIds;
  std::map<uint16_t, STRU_QUEST_STATE> questStates;
};

SimSkillBook& SkillBook();
void ResetSkillBook();
SimLifePro* FindLifePro(uint8_t number);
// The demo hero's skill book; the skill data record of MSG_200590 packed as the game sends it.
void FillDemoSkills();
std::vector<uint8_t> PackShortcutRecord(uint32_t result, const uint32_t (&ids)[8]);

}  // namespace quenby
