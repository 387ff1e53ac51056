#pragma once
// The simulated card data and the hero's collected cards.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quenby/Cards.h"
#include "quenby/PetLogic.h"

namespace quenby {

struct SimCardWorld {
  std::map<uint8_t, STRU_CARD_ALBUM_SET> sets;
  std::map<uint8_t, std::vector<uint32_t>> setCards;
  std::map<uint32_t, STRU_CARD_RECORD> cards;
  std::set<uint8_t> collected;
  // The magic card window's game data.
  std::map<uint8_t, std::vector<STRU_CARD_CATEGORY_ENTRY>> categories;
  std::map<uint32_t, STRU_MAGIC_CARD> magicCards;
  std::map<uint8_t, STRU_CARD_BOOK_ENTRY> bookEntries;
  std::map<uint8_t, std::vector<uint8_t>> setEntries;
  std::map<uint32_t, uint8_t> bookNumbers;
  std::map<uint32_t, uint32_t> tipItems;
  std::map<uint16_t, STRU_CARD_QUEST> quests;
  std::map<uint32_t, STRU_PET_TYPE_INFO> petTypes;
  std::map<uint32_t, std::wstring> configTexts;
};

SimCardWorld& Cards();
void ResetCards();
// The demo's magic cards: two categories, book entries, materials and album sets (scenario "cards").
void FillDemoCards();
bool RunCardsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
