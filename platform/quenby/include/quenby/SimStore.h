#pragma once
// The estate warehouse's money and pets, the teleport flags and the fireworks' game data of the
// simulation. State lives in quenby::StoreWorld() and is reset with the simulation.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quenby/GameCore.h"

namespace quenby {

struct SimStoredPet {
  int32_t id = -1;
  std::wstring name;
  uint16_t level = 1;
  uint32_t templateId = 0;
};

struct SimStore {
  uint32_t storedMoney = 0;
  uint32_t moneyLimit = 1000000;
  uint32_t storeMoneyLimit = 500000;
  bool petStorePresent = true;
  std::map<int32_t, SimStoredPet> storedPets;  // by row index
  std::map<int32_t, int32_t> heroPetIds;       // the hero's pets: index -> id
  std::map<uint32_t, STRU_PET_TEMPLATE> petTemplates;
  // Teleport flags by index (a missing index is not known yet), the offers, the hero's statuses.
  std::map<int32_t, STRU_FLY_FLAG> flyFlags;
  std::vector<STRU_FLY_PRICE> flyPrices;
  std::set<uint32_t> statuses;
  // Fireworks: preset messages by type id (the word filter is LettersWorld().refusedWords).
  std::map<uint32_t, std::vector<std::wstring>> fireworkTexts;
};

SimStore& StoreWorld();
void ResetStoreWorld();

}  // namespace quenby
