#pragma once
// The simulated gathering points, the collection check and the resource units' states.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quenby/Gather.h"

namespace quenby {

struct SimGatherCondition {
  uint32_t code = 0;
  bool met = true;
};

struct SimGatherPoint {
  std::wstring name;
  uint8_t level = 0;
  int16_t baseAmount = 0;
  uint16_t toolCost = 0;
  std::wstring text;
  std::vector<SimGatherCondition> conditions;
  std::vector<std::wstring> requirements;
};

struct SimGatherWorld {
  std::map<uint16_t, SimGatherPoint> points;
  // CheckCollect's answer per point id; points not listed may be gathered.
  std::map<uint32_t, uint32_t> collectCodes;
  uint32_t editScene = 1;
  // (scene, unit id) -> state.
  std::map<std::pair<uint32_t, uint32_t>, STRU_RESOURCE_NPC_STATE> resourceUnits;
};

SimGatherWorld& GatherWorld();
void ResetGatherWorld();

}  // namespace quenby
