#pragma once
// Records of the NPC services: the merchant run's tables and market record, the honour shop's goods,
// the award lists, the quiz, the dish game and the ring-quest prize notice.
//
// Records that travel inside messages as byte payloads keep their byte layout (checked below);
// table records handed out by pointer are plain structs.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// One goods record of a map's merchandise list.
struct STRU_MERCHANDISE_INFO {
  uint16_t wKey = 0;
  uint32_t dwGoodsId = 0;
  uint32_t dwBuyPrice = 0;   // base buying price
  uint16_t wWeight = 0;      // weight per unit
  uint8_t byLifeSkill = 0;   // the life skill that lowers the buying price
  std::wstring strText;
};

// One goods entry of a map's selling prices.
struct STRU_SELL_PRICE_ENTRY {
  uint32_t dwKey = 0;
  uint32_t dwGoodsId = 0;
  uint32_t dwSellPrice = 0;  // base selling price
};

// A business event: a rate on one goods item on one map.
struct STRU_MERCHANT_EVENT {
  std::wstring strText;  // the news line
  uint32_t dwGoodsId = 0;
  uint16_t wMapId = 0;
  uint8_t byDirection = 0;
  uint32_t dwRate = 10000;  // 1/10000
};

// What the weather does to a goods item's selling price.
struct STRU_WEATHER_RATE {
  uint32_t dwKey = 0;
  uint32_t dwRate = 10000;  // 1/10000
  std::wstring strText;
};

// One line of the market texts, ascending by threshold.
struct STRU_MARKET_TEXT {
  uint16_t wThreshold = 0;
  uint8_t byValue = 0;
  uint32_t dwValue = 0;
  std::wstring strText;
};

// One quote of the market record: rates in 1/10000.
struct STRU_MARKET_QUOTE {
  uint32_t dwGoodsId = 0;
  uint16_t wLevel = 0;
  uint32_t dwBuyRate = 10000;
  uint32_t dwSellRate = 10000;
};

// The market record MSG_20046D points at: 644 bytes, little-endian: u16 event id, two bytes of
// padding, forty quotes of 16 bytes (u32 goods, u16 level, two bytes of padding, u32 buying rate,
// u32 selling rate).
struct STRU_MARKET_RECORD {
  static constexpr size_t kSize = 644;
  static constexpr size_t kQuotes = 40;
  uint16_t wEventId = 0;
  STRU_MARKET_QUOTE quotes[kQuotes];

  STRU_MARKET_RECORD() {
    for (STRU_MARKET_QUOTE& quote : quotes) quote = STRU_MARKET_QUOTE{0, 0, 0, 0};
  }
  static uint32_t Get(const uint8_t* p, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
  }
  static void Put(uint8_t* p, size_t width, uint32_t value) {
    for (size_t i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
  }
  void Read(const uint8_t* bytes) {
    wEventId = static_cast<uint16_t>(Get(bytes, 2));
    for (size_t i = 0; i < kQuotes; ++i) {
      const uint8_t* q = bytes + 4 + i * 16;
      quotes[i].dwGoodsId = Get(q, 4);
      quotes[i].wLevel = static_cast<uint16_t>(Get(q + 4, 2));
      quotes[i].dwBuyRate = Get(q + 8, 4);
      quotes[i].dwSellRate = Get(q + 12, 4);
    }
  }
  void Write(uint8_t* bytes) const {
    std::memset(bytes, 0, kSize);
    Put(bytes, 2, wEventId);
    for (size_t i = 0; i < kQuotes; ++i) {
      uint8_t* q = bytes + 4 + i * 16;
      Put(q, 4, quotes[i].dwGoodsId);
      Put(q + 4, 2, quotes[i].wLevel);
      Put(q + 8, 4, quotes[i].dwBuyRate);
      Put(q + 12, 4, quotes[i].dwSellRate);
    }
  }
};

// The merchant buy and sell request record (12 bytes).
struct STRU_MERCHANT_TRADE {
  uint8_t byDirection = 0;  // 0 buy, 1 sell
  uint8_t reserved1[3] = {};
  uint32_t dwGoodsId = 0;
  uint16_t wCount = 0;
  uint8_t byBagId = 2;
  uint8_t byRunItemPos = 0;
};
static_assert(sizeof(STRU_MERCHANT_TRADE) == 12, "merchant trade record is 12 bytes");
static_assert(offsetof(STRU_MERCHANT_TRADE, dwGoodsId) == 4, "goods id at 4");
static_assert(offsetof(STRU_MERCHANT_TRADE, wCount) == 8, "count at 8");

// A merchant-run item's extended values: the run item's load and funds; a goods item's purchase
// price in the load's place.
struct STRU_CARRY_ITEM_EXT {
  uint32_t dwLoad = 0;
  uint32_t dwFunds = 0;
};

// The quest data's record of an NPC.
struct STRU_NPC_RECORD {
  bool bValid = true;
  std::wstring strName;
  std::wstring strTitle;
  bool bLoaded = true;  // the NPC's resource is loaded
  uint32_t dwModelId = 0;  // 0: the hero's own model
  uint8_t byPortrait = 0;
};

// Where an NPC stands on a map (coordinates shown to players), its sign kind (0 business,
// 1 function, 2 quest, 3 other) and quest marker (1 plain, 2 animated). The guide map keeps
// clones; each is released by whoever made it.
struct STRU_NPC_PLACE {
  uint16_t wNpcId = 0;
  uint16_t x = 0, y = 0;
  uint8_t byMarker = 1;
  uint8_t byKind = 0;
  virtual ~STRU_NPC_PLACE() = default;
  virtual STRU_NPC_PLACE* Clone() const { return new STRU_NPC_PLACE(*this); }
  virtual void Release() { delete this; }
};

// A map's guide picture: its size and the two files of its left and right part (under
// "pic\gui\map\").
struct STRU_MAP_PICTURE_INFO {
  uint16_t wWidth = 0, wHeight = 0;
  std::wstring strLeftFile, strRightFile;
};

// One goods entry of the honour shop (8 bytes).
struct STRU_HONOR_GOODS {
  uint32_t dwItemTypeId = 0;
  uint16_t wPrice = 0;  // unbound gold per unit
  uint16_t wReserved = 0;
};
static_assert(sizeof(STRU_HONOR_GOODS) == 8, "honour goods entry is 8 bytes");

// The common part of an award record (136 bytes).
struct STRU_NPC_AWARD_BASE {
  int32_t nAwardId = -1;
  char16_t szName[13] = {};
  uint8_t reserved30[2] = {};
  uint32_t dw32 = 0;
  uint32_t dwExpiry = 0;  // seconds of the time() clock
  uint32_t dw40 = 0;
  char16_t szText[41] = {};
  uint8_t reserved126[2] = {};
  uint32_t dw128 = 0;
  uint32_t dw132 = 0;
};
static_assert(sizeof(STRU_NPC_AWARD_BASE) == 136, "award common part is 136 bytes");
static_assert(offsetof(STRU_NPC_AWARD_BASE, dwExpiry) == 36, "expiry at 36");

struct STRU_NPC_AWARD_ITEM {
  uint32_t dwItemTypeId = 0;
  uint8_t byCount = 0;
  uint8_t reserved[3] = {};
};

struct STRU_NPC_AWARD_PERSONAL {
  static constexpr int kMaxItems = 6;
  STRU_NPC_AWARD_BASE base;
  int32_t n136 = -1;
  int32_t nPotential = 0;
  int32_t nSilverNotes = 0;
  int32_t nSilver = 0;
  int32_t nTitleId = 0;
  uint16_t wBuffId = 0;
  uint8_t byItemCount = 0;
  uint8_t reserved159 = 0;
  STRU_NPC_AWARD_ITEM items[kMaxItems];
};
static_assert(sizeof(STRU_NPC_AWARD_PERSONAL) == 208, "personal award is 208 bytes");
static_assert(offsetof(STRU_NPC_AWARD_PERSONAL, byItemCount) == 158, "item count at 158");

struct STRU_NPC_AWARD_FAMILY {
  STRU_NPC_AWARD_BASE base;
  int32_t n136 = -1;
  int32_t nProsperity = 0;
  int32_t nFunds = 0;
  int32_t nSupplies = 0;
};
static_assert(sizeof(STRU_NPC_AWARD_FAMILY) == 152, "family award is 152 bytes");

// The list payloads: u32 result, u32 count, then count records.
struct STRU_NPC_AWARD_LIST_HEAD {
  uint32_t dwResult = 0x80000000u;
  uint32_t dwCount = 0;
};

// The collect result payloads: u32 not read, u32 result.
struct STRU_NPC_AWARD_TAKE_RESULT {
  uint32_t dwAwardId = 0;
  uint32_t dwResult = 0x80000000u;
};

// MSG_A47's quiz data: a signed count at 4, entries from 6, the single-timer flag at 86 and the
// time limit at 88.
struct STRU_QUIZ_ENTRY {
  uint16_t wNumber = 0;
  uint8_t byKey = 0;
  uint8_t reserved = 0;
};
struct STRU_QUIZ_START {
  static constexpr int kMaxQuestions = 20;
  uint32_t dwReserved = 0;
  int8_t chCount = 0;
  uint8_t reserved5 = 0;
  STRU_QUIZ_ENTRY entries[kMaxQuestions];
  uint8_t bySingleTimer = 0;
  uint8_t reserved87 = 0;
  uint16_t wTimeLimit = 0;
};
static_assert(offsetof(STRU_QUIZ_START, entries) == 6, "quiz entries at 6");
static_assert(offsetof(STRU_QUIZ_START, bySingleTimer) == 86, "single-timer flag at 86");
static_assert(offsetof(STRU_QUIZ_START, wTimeLimit) == 88, "time limit at 88");

// MSG_A48's verdict: the result code and, at 9, whether the answer was right.
struct STRU_QUIZ_VERDICT {
  uint32_t dwResult = 0x80000000u;
  uint8_t reserved4[5] = {};
  uint8_t byCorrect = 0;
  uint8_t reserved10[2] = {};
};
static_assert(offsetof(STRU_QUIZ_VERDICT, byCorrect) == 9, "verdict flag at 9");

// A quiz question of the game data.
struct STRU_QUESTION_INFO {
  std::wstring strQuestion;
  std::wstring strSecond;
  std::vector<std::wstring> answers;
};

// One prize slot of the dish game: kind 0 and 2 an item, any other value money.
struct STRU_DISH_PRIZE {
  uint8_t byKind = 0;
  uint8_t reserved[3] = {};
  uint32_t dwItemTypeId = 0;
};
static_assert(offsetof(STRU_DISH_PRIZE, dwItemTypeId) == 4, "item type at 4");

// The quest record as the prize notice reads it: kind at 18 (1: a ring quest), series at 24.
struct STRU_TASK_RECORD {
  uint16_t wId = 0;
  uint8_t reserved2[16] = {};
  uint8_t byKind = 0;
  uint8_t reserved19[5] = {};
  uint16_t wSeries = 0;
  uint8_t reserved26[6] = {};
};
static_assert(offsetof(STRU_TASK_RECORD, byKind) == 18, "quest kind at 18");
static_assert(offsetof(STRU_TASK_RECORD, wSeries) == 24, "ring series at 24");

// A colour of the hero's dye tables: the first entry of each group of six names its page.
struct STRU_DYE_COLOUR {
  std::wstring strName;
  uint32_t dwColourId = 0;
  uint16_t wPartValue = 0;
  std::wstring strPage;
  uint32_t dwRgb = 0;
  uint32_t dwParam = 0;  // preview parameter
  uint8_t byCost = 0;    // dye items
};

// What the dye window reads of a carried pet: its template's model and the natural colour of each
// pet kind (low 24 bits the colour, high byte the preview parameter), and its battle record's kind
// byte and present colour id.
struct STRU_PET_DYE_INFO {
  uint32_t dwModelId = 0;
  uint32_t adwNatural[3] = {0, 0, 0};
  uint8_t byBattleKind = 0;
  uint32_t dwColourId = 0;
};
