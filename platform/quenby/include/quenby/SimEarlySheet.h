#pragma once
// State of the earlier edition's sheet records in the simulation (quenby/EarlySheet.h).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quenby/EarlySheet.h"

namespace quenby {

struct SimEarlySheet {
  STRU_LIFE_VALUES life;
  std::wstring signature;
  std::wstring birthday;
  bool levelUpAllowed = true;
  std::map<uint8_t, int32_t> levelRequirement;  // level -> hero level it demands
  bool riding = false;
  ERideRefusal refusal = ERideRefusal::None;
  // Request answers: the points spent and the attributes raised as the server would.
  bool answerRequests = false;
};

SimEarlySheet& EarlySheet();
void ResetEarlySheet();
// The earlier edition's demo hero: the current demo sheet plus life values, signature, vehicle parts.
void FillDemoEarlySheet();

}  // namespace quenby
