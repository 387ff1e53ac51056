#pragma once
// The making state of the simulation: the formulations (the life professions' groups name them,
// quenby/SimSkills.h), the group names, the effect-item candidates, and the run the helper keeps. What can be made is worked out from the main bag
// (bag 2): the fewest products any material allows. Tests and scenarios fill it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quenby {

struct SimMakeFormulation {
  int32_t id = 0;
  uint8_t level = 1;
  std::wstring name;  // empty: unnamed
  std::wstring desc;
  std::optional<std::wstring> tipDesc;
  size_t productAttribs = 0;
  uint32_t productId = 0;
  std::map<uint32_t, uint16_t> materials;
  uint32_t seconds = 5;
  uint32_t energy = 0;
};

struct SimMaking {
  std::map<int32_t, SimMakeFormulation> formulations;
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
// The demo: a smith (life profession 2) with two groups of formulations and their materials in the bag.
void FillDemoMaking();

}  // namespace quenby
