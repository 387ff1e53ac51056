#pragma once
// The making state of the simulation: the formulations of each life profession, the effect-item
// candidates, and the run the helper keeps. What can be made is worked out from the main bag
// (bag 2): the fewest products any material allows. Tests and scenarios fill it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quenby {

struct SimMakeFormulation {
  int32_t id = 0;
  uint8_t level = 1;
  std::wstring name;  // empty: unnamed
  uint32_t productId = 0;
  std::map<uint32_t, uint16_t> materials;
  uint32_t seconds = 5;
  uint32_t energy = 0;
};

struct SimProfession {
  uint8_t level = 1;
  uint16_t proficiency = 0, proficiencyNeeded = 100;
  std::map<uint8_t, std::vector<int32_t>> groups;  // group key -> formulation ids
};

struct SimMaking {
  std::map<int32_t, SimMakeFormulation> formulations;
  std::map<uint8_t, SimProfession> professions;  // by kind
  std::map<uint8_t, std::wstring> groupNames;
  std::map<int32_t, std::vector<uint32_t>> effectItems;
  // The run: what the last calculation allows, the run's count and done count, the making flag.
  int32_t calculated = -1;
  uint16_t maxCount = 0;
  uint16_t runCount = 0, runDone = 0;
  bool making = false;
};

SimMaking& Making();
void ResetMaking();
// The demo: a smith (kind 2) with two groups of formulations and their materials in the bag.
void FillDemoMaking();

}  // namespace quenby
