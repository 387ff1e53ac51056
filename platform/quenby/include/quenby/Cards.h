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
  uint8_t bonusKey = 0;  // the bonus record whose icon is the set button's picture
};

// A magic card of the game data (by card id): what making one costs and its book entry.
struct STRU_MAGIC_CARD {
  uint8_t coinFigure = 0;   // shown as the card's coin figure
  uint32_t cardId = 0;      // also the item type of the card
  uint16_t staminaCost = 0;
  uint32_t coinCost = 0;
  int32_t material1 = 0;    // item type; 0 or -1: none
  uint8_t count1 = 0;
  int32_t material2 = 0;
  uint8_t count2 = 0;
  uint8_t bookEntry = 0;
};

// One card of a card category, in list order; the tens digit of the grade (1..5) is its grid column.
struct STRU_CARD_CATEGORY_ENTRY {
  uint32_t cardId = 0;
  std::wstring name;
  uint8_t grade = 0;
};

// A book entry of the illustrated book: the quest it names, its card and the picture item.
struct STRU_CARD_BOOK_ENTRY {
  uint16_t questId = 0;
  uint32_t cardId = 0;
  uint32_t pictureItem = 0;
};

// The quest a card's book entry names: ready once loaded, the pet it is about and its description.
struct STRU_CARD_QUEST {
  bool ready = true;
  uint32_t petTypeId = 0;
  std::wstring description;
};

// A stack found in a bag for a request (IBag::FindStacks): 8-, 16- and 32-bit values as the game
// logic gives them.
struct STRU_FOUND_ITEM {
  uint8_t byValue = 0;
  uint16_t wValue = 0;
  uint32_t dwValue = 0;
};

// One material stack of the card-making request (12 bytes on the wire).
struct STRU_CARD_MATERIAL {
  uint16_t wValue = 0;
  uint8_t byValue = 0;
  uint32_t dwValue = 0;
  uint8_t byBag = 2;
};

struct STRU_CARD_RECORD {
  uint8_t collectKey = 0;  // the hero's collection key of the card
  std::wstring text;       // only its emptiness matters to the windows
  uint8_t setId = 0;
};
