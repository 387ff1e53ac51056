#pragma once
// Records that game messages carry by address to the manager. Each lives in the sender's memory for
// the delivery only; fields are read within the record's own size, and counts past their bound are
// refused.
#include <cstdint>

// 0x200A74: a result with its text id, one number (-1: none) and one text.
struct STRU_MSG_TEXT_RESULT {
    uint32_t dwTextId;
    int32_t nNumber;
    wchar_t szText[64];
};

// 0x200B7F, 0x200B80: two names and two values.
struct STRU_MSG_TWO_TEXTS {
    wchar_t szFirst[41];
    wchar_t szSecond[41];
    uint32_t dwFirst;
    uint32_t dwSecond;
};

// 0x200B12: a friend note; the text follows a six-byte head.
struct STRU_MSG_FRIEND_NOTE {
    uint32_t dwFriendId;
    uint16_t wKind;
    wchar_t szText[33];
};

// 0x20127B: a marriage result with the partner's name and a flag.
struct STRU_MSG_MARRY_RESULT {
    uint32_t dwResult;
    uint32_t dwValues[4];
    wchar_t szName[13];
    uint8_t byFlag;
};

// 0xA9B: an estate result naming an element.
struct STRU_MSG_ELEMENT_RESULT {
    uint32_t dwOwner;
    uint32_t dwKind;
    uint32_t dwElementId;
};

// 0x200723: an estate worker result; byTarget indexes the target names.
struct STRU_MSG_WORKER_RESULT {
    uint8_t byHead[5];
    uint8_t byTarget;
};

// 0x200FC2: a record found by its 16-bit key.
struct STRU_MSG_KEYED {
    uint32_t dwValue;
    uint16_t wKey;
};

// 0x200B9B: the item result report.
struct STRU_MSG_ITEM_RESULT {
    uint8_t byBag;
    uint8_t bySlot;
    uint8_t byUnused[6];
    uint32_t dwValue;
    uint8_t byResult;
};

// 0x200803: a map entry.
struct STRU_MSG_MAP_ENTRY {
    uint32_t dwHead;
    uint8_t byKind;
    uint8_t byPad;
    uint16_t wMapId;
    uint16_t wSecondMapId;
    uint16_t wPad;
    uint32_t dwPlaceId;
    uint32_t dwOwnerId;
};

// 0x20055F: item links for the chat window, groups of up to 100 entries.
struct STRU_ITEM_CHAT_ENTRY {
    uint8_t byFlag;
    uint8_t byUnused;
    uint16_t wValue;
    uint8_t byUnused2[4];
    uint32_t dwItemType;
};
struct STRU_ITEM_CHAT_GROUP {
    static constexpr int kMaxEntries = 100;  // 1212-byte group: 12-byte head, 12-byte entries
    uint8_t byCount;
    uint8_t byUnused[3];
    uint32_t dwChannel;
    uint8_t byUnused2[4];
    STRU_ITEM_CHAT_ENTRY entries[kMaxEntries];
};
struct STRU_ITEM_CHAT_LINES {
    static constexpr int kMaxGroups = 8;
    uint8_t byGroupCount;
    STRU_ITEM_CHAT_GROUP groups[kMaxGroups];
};

// 0xA59: a point, x then y.
struct STRU_MSG_POINT {
    int16_t x;
    int16_t y;
};
