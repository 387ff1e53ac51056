#pragma once
// Magic cards as the game data keeps them: album sets, the cards of a set and each card's record.

#include <cstdint>
#include <string>
#include <vector>

struct STRU_CARD_ALBUM_SET {
  uint8_t setId = 0;
  std::wstring name;
  uint32_t setItemId = 0;
  std::wstring description;
};

struct STRU_CARD_RECORD {
  uint8_t collectKey = 0;  // the hero's collection key of the card
  std::wstring text;       // only its emptiness matters to the windows
  uint8_t setId = 0;
};
