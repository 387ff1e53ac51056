#pragma once
// State of the earlier edition's head bars in the simulation (quenby/EarlyHeads.h). Stamina,
// cleanliness and hunger are the sheet's life values (quenby::EarlySheet().life), so the head bars
// and the sheet always agree; the maxima and the dander are kept here.

#include <cstdint>
#include <string>
#include <vector>

#include "quenby/EarlyHeads.h"

namespace quenby {

struct SimEarlyHeads {
  bool known = true;  // false: GetHeadLifeBars gives null
  uint32_t staminaMax = 0;
  uint32_t dander = 0;
  uint32_t danderMax = 0;
  uint32_t cleanMax = 0;
  uint32_t hungerMax = 0;
};

SimEarlyHeads& EarlyHeads();
void ResetEarlyHeads();
// The earlier edition's demo hero with his head bars, model pictures for him and for player 502
// ("白衣剑客", a neighbour with an estate), and a medicine and pet food in the main bag.
void FillDemoEarlyHeads();
// Verbs "earlyheads" (FillDemoEarlyHeads and a refresh), "earlyhometarget ID" (the estate model of
// owner ID picked in the scene) and "earlylife STAMINA|DANDER|CLEAN|HUNGER" (new values, refreshed).
bool RunEarlyHeadsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
