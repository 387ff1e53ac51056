#pragma once
// The simulation's side of the exit summary: the activity manager's day lists and entries, and the
// day's progress counters of the task manager. Tests and the demo host's scenario verbs set it.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "quenby/WorldLogic.h"

namespace quenby {

struct SimExitSummary {
  // RequestActivities publishes MSG_2004D7 when set.
  bool answer = true;
  // Day 0 today, 1 the next (the activity calendar's kinds 0 and 1), 2 the calendar's dated
  // activities; a list not present gives no vector.
  bool dayPresent[3] = {true, true, true};
  std::vector<uint32_t> days[3];
  std::map<uint32_t, STRU_ACTIVITY_ENTRY> activities;
  // Task manager: done counts by event id, rings and rounds by chain id.
  std::map<uint32_t, int32_t> doneCounts;
  std::map<uint32_t, uint8_t> chainRings;
  std::map<uint32_t, uint8_t> chainRounds;
};

SimExitSummary& ExitSummary();
void ResetExitSummary();

STRU_ACTIVITY_ENTRY MakeSimActivity(uint32_t id, const std::wstring& name, uint32_t startTime, uint32_t descId);

// The demo day: a level-35 hero's counters and progress, and the activities of today and tomorrow
// (those of the demo activity file), placed around the given local time.
void FillDemoSummary(std::time_t now);

// Scenario verbs of the exit summary ("exitsummary").
bool RunExitScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
