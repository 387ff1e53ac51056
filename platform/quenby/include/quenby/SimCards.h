#pragma once
// The simulated card data and the hero's collected cards.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "quenby/Cards.h"

namespace quenby {

struct SimCardWorld {
  std::map<uint8_t, STRU_CARD_ALBUM_SET> sets;
  std::map<uint8_t, std::vector<uint32_t>> setCards;
  std::map<uint32_t, STRU_CARD_RECORD> cards;
  std::set<uint8_t> collected;
};

SimCardWorld& Cards();
void ResetCards();

}  // namespace quenby
