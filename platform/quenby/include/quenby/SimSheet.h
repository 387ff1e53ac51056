#pragma once
// State of the character sheet's records in the simulation: the look record, attribute values,
// mounts, titles, point plans and the other game data the sheet and its windows read. The hero's
// information record stays in Items().heroInfo; the profile in Account().personal.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quenby/GameCore.h"

namespace quenby {

struct SimSheet {
  bool recordReady = true;
  STRU_HERO_LOOK_INFO look;
  STRU_UNIT_ATTRIB_VALUES values;
  STRU_UNIT_ATTRIB_VALUES bonus;
  bool vip = false;
  bool married = false;
  std::map<int32_t, STRU_MOUNT_INFO> mounts;
  int32_t riddenMount = -1;
  int32_t modelValue = 0;
  uint32_t barredActions = 0;  // action bits refused
  // School byte (absent: 0 means no school byte at all) and the first skill's level (-1 none).
  bool hasSchool = true;
  uint8_t school = 0;
  int32_t firstSkillLevel = -1;
  // Game data. Contribution: per attribute (0..4) the record is (value * perPoint) for value >= 0;
  // contribAbsent makes the look-up fail.
  STRU_ATTRIB_CONTRIB perPoint[5];
  bool contribAbsent = false;
  std::map<uint8_t, int32_t> levelExp;
  std::map<uint32_t, STRU_PORTRAIT_INFO> portraits;
  std::map<uint32_t, STRU_COLOUR_RECORD> colours;
  std::vector<STRU_TITLE_INFO> titles;
  std::map<uint16_t, STRU_TITLE_BONUS> bonuses;
  std::map<uint32_t, STRU_TITLE_EXCHANGE> exchanges;
  std::map<uint16_t, std::wstring> effects;
  std::map<uint8_t, std::vector<STRU_POINT_PLAN_ENTRY>> plans;
  std::map<std::pair<uint8_t, uint8_t>, STRU_POINT_PLAN_INFO> planInfo;
  uint8_t contributionKinds = 0;  // bit k-1: kind k in use
  // Profile tests: texts refused.
  std::vector<std::wstring> refusedNicknames;
  std::vector<std::wstring> refusedMessages;
  STRU_PLAYER_PROFILE savedProfile{};
  // Request answers: free points spent and the attributes raised as the server would.
  bool answerRequests = false;
};

SimSheet& Sheet();
void ResetSheet();
// Helpers of the skill manager in SimDialogs.cpp.
const uint8_t* SheetSchool();
int32_t SheetFirstSkillLevel();
// A demo hero with every record filled (the demo host and the gallery).
void FillDemoSheet();
bool RunSheetScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
