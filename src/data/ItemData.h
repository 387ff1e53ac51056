#pragma once
#include "quenby/HeroSheet.h"
// Item records: the item image carried in links, chats and trades; tooltip descriptions.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/GameEvent.h"

constexpr int kItemExtraDataSize = 64;
constexpr int kItemAttribPairs = 75;

struct STRU_PURE_ITEM_BASE_EXT_INFO {
    uint32_t dwValue1 = 0;
    uint32_t dwValue2 = 0;
    uint8_t byKind = 255;
};

struct STRU_PURE_UNIT_PRIMARY_ATTRIB_INFO {
    uint16_t wPrimary[5] = {};
};

struct STRU_ITEM_ATTRIB_PAIR {
    uint8_t byType = 0;
    int32_t nValue = 0;
};

struct STRU_PURE_ITEM_EXT_INFO : public STRU_PURE_ITEM_BASE_EXT_INFO, public STRU_PURE_UNIT_PRIMARY_ATTRIB_INFO {
    STRU_PURE_ITEM_EXT_INFO() = default;
    STRU_PURE_ITEM_EXT_INFO(const STRU_PURE_ITEM_EXT_INFO& o) { *this = o; }
    STRU_PURE_ITEM_EXT_INFO& operator=(const STRU_PURE_ITEM_EXT_INFO& o);
    bool operator==(const STRU_PURE_ITEM_EXT_INFO& o) const;

    uint8_t f9 = 0;
    uint16_t f10 = 0;
    uint8_t f11 = 0;
    int8_t f12 = 0;
    uint32_t f13 = 0, f14 = 0, f15 = 0;
    int8_t f16 = 0, f17 = 0;
    uint16_t f18 = 0, f19 = 0;
    uint32_t f20 = 0;
    uint32_t f21 = 0xFFFFFFFFu;
    uint8_t f22 = 0;
    uint32_t f23 = 0, f24 = 0;
    uint32_t f25 = 0xFFFFFFFFu, f26 = 0xFFFFFFFFu, f27 = 0xFFFFFFFFu;
    uint8_t extraData[kItemExtraDataSize] = {};
    int32_t nExtraLen = 0;
    STRU_ITEM_ATTRIB_PAIR pairs[kItemAttribPairs] = {};
    uint8_t byPairCount = 0;
};

struct STRU_ITEM_EXT_INFO : public STRU_PURE_ITEM_EXT_INFO {
    virtual ~STRU_ITEM_EXT_INFO() = default;
    virtual int Serialize(ISerialize* pSerialize, int nVersion);
};

struct STRU_ITEM_MAP_POS {
    uint8_t byA = 0;
    uint16_t wB = 0;
    uint16_t wC = 0;
    uint32_t dwMapId = 0;
    uint32_t dwE = 0;
    int16_t x = 0;
    int16_t y = 0;
};

// Reads the map position kept in an item's extra data (network byte order): 1, or -1 when short.
int UnpackItemMapPos(const uint8_t* block, uint32_t length, STRU_ITEM_MAP_POS& out);
// Writes it (version 0); the bytes written, or -1 when the block is too small.
int PackItemMapPos(uint8_t* block, uint32_t capacity, const STRU_ITEM_MAP_POS& pos);

struct STRU_ITEM_TEMPLATE_ENTRY {
    uint32_t dwValues[3] = {};
};

struct STRU_ITEM_TEMPLATE_INFO {
    STRU_ITEM_TEMPLATE_INFO() = default;
    STRU_ITEM_TEMPLATE_INFO(const STRU_ITEM_TEMPLATE_INFO& o) { *this = o; }
    STRU_ITEM_TEMPLATE_INFO& operator=(const STRU_ITEM_TEMPLATE_INFO& o);
    ~STRU_ITEM_TEMPLATE_INFO() { events.Clear(); }

    int32_t nId = 0;
    uint16_t wKind1 = 0;
    uint16_t wKind2 = 0;
    std::optional<std::wstring> name;
    uint8_t byValue = 0;
    std::vector<STRU_ITEM_TEMPLATE_ENTRY> entries;
    CGameEventSet events;
    std::optional<std::wstring> description;
    int32_t nLast = 0;
};

// Packed attribute slots of the description record, in field order: width, attribute type.
// Slot A follows type 1 and slot B follows type 48; the unnamed 8-bit slot is filled by no type.
#define OMBREL_ITEM_TIP_SLOTS(X)                                                                             \
    X(uint16_t, 50) X(uint16_t, 51) X(uint16_t, 52) X(uint16_t, 53) X(uint16_t, 54)                          \
    X(uint8_t, 0) X(uint8_t, 1)
#define OMBREL_ITEM_TIP_SLOTS_2(X)                                                                           \
    X(uint8_t, 27) X(uint8_t, 3) X(uint8_t, 16) X(uint8_t, 23) X(uint8_t, 24) X(uint8_t, 25) X(uint8_t, 26)   \
    X(uint8_t, 136) X(uint8_t, 28) X(uint8_t, 4) X(uint32_t, 2) X(uint16_t, 5) X(uint32_t, 22)                \
    X(uint32_t, 21) X(uint32_t, 6) X(uint32_t, 7) X(uint8_t, 8) X(uint8_t, 9) X(uint8_t, 10) X(uint8_t, 11)   \
    X(uint8_t, 12) X(uint16_t, 13) X(uint8_t, 14) X(uint8_t, 132) X(uint16_t, 15) X(uint16_t, 17)             \
    X(uint32_t, 35) X(uint8_t, 43) X(uint32_t, 44) X(uint32_t, 36) X(uint32_t, 18) X(uint8_t, 40)             \
    X(uint16_t, 37) X(uint16_t, 38) X(uint16_t, 39) X(uint16_t, 41) X(uint32_t, 42) X(uint16_t, 20)           \
    X(uint8_t, 45) X(uint16_t, 46) X(uint16_t, 47) X(uint16_t, 48)
#define OMBREL_ITEM_TIP_SLOTS_3(X)                                                                           \
    X(uint8_t, 29) X(uint8_t, 30) X(uint32_t, 31) X(uint8_t, 131) X(uint8_t, 34) X(uint8_t, 127)              \
    X(uint8_t, 128) X(uint8_t, 126) X(uint8_t, 129) X(uint32_t, 130)

struct STRU_ITEM_TIP_INFO {
    STRU_ITEM_TIP_INFO();
    // Value of the slot that holds attribute `type`, or -1 when no slot holds it.
    int64_t GetSlot(int type) const;

    int32_t nValues[75] = {}; // attribute types 55 to 125 at index type - 55
#define OMBREL_TIP_FIELD(T, n) T a##n = 0;
    OMBREL_ITEM_TIP_SLOTS(OMBREL_TIP_FIELD)
    uint8_t slotA = 0;
    OMBREL_ITEM_TIP_SLOTS_2(OMBREL_TIP_FIELD)
    uint16_t slotB = 0;
    OMBREL_ITEM_TIP_SLOTS_3(OMBREL_TIP_FIELD)
#undef OMBREL_TIP_FIELD
    uint8_t slotNone = 0;
    STRU_ITEM_TEMPLATE_INFO tmpl;
};

void DecodeItemAttribMap(STRU_ITEM_TIP_INFO& out, const std::map<uint8_t, uint32_t>& attribs);
void ResetItemAttribs(STRU_ITEM_TIP_INFO& info);
int ResetItemAttribValues(STRU_ITEM_TIP_INFO& info);

// STRU_UNIT_ATTRIB_VALUES: the game logic's record (quenby/HeroSheet.h).
