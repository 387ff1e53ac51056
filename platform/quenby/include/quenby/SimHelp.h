#pragma once
// What the help windows read of the simulated game logic: recommendations per level, help lines
// about windows, the hero's money kinds, guild, friends, skills and formulations, and the server's
// clock offset. Reset with the rest of the simulation.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quenby/GameCore.h"

namespace quenby {

struct SimGuideEntry {
  uint8_t kind = 0;
  uint32_t threshold = 0;
  uint16_t helpId = 0;
  std::wstring title;
};

struct SimHelpWorld {
  std::map<int32_t, std::vector<SimGuideEntry>> guideLists;  // by hero level
  std::map<uint8_t, std::wstring> rollHelp;                 // by frame id, any level
  int64_t gold = 0;
  int64_t crystal = 0;
  bool hasGuild = false;
  std::map<uint32_t, std::vector<uint32_t>> skillGroups;
  bool formulationMgrPresent = true;
  int32_t formulationCount = 0;
  std::set<int32_t> formulations;  // the slots that are set
};

SimHelpWorld& HelpWorld();
void ResetHelpWorld();

// Scenario verbs of the help windows (see RunScenario):
//   "story ID|TEXT"         the story text ID is set and the game opens it;
//   "servertime HH:MM:SS"   the server's clock reads that time of today from now on;
//   "rollhelp NAME|ID|TEXT" the window NAME announces itself as ID, and TEXT is the help line about it;
//   "lookpage TITLE|TEXT|TICKS"  a story page is queued in the page viewer.
bool RunHelpScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
