#pragma once
// Format items of rich text: each covers a run of the owning text and says
// how it is drawn (colour, size, effect) and what clicking it does (links).

#include "public/Trevalle/Serialize.h"

#include <cstdint>
#include <string>
#include <vector>

enum EFormatItemType : uint8_t {
    FORMAT_TEXT = 0,
    FORMAT_IMAGE = 1,
    FORMAT_NPC_LINK = 2,
    FORMAT_MAP_LINK = 3,
    FORMAT_ITEM_LINK = 4,
    FORMAT_MAP_LINK2 = 6,
    FORMAT_PET_LINK = 7,
    FORMAT_WILDCARD = 8,
    FORMAT_INSIDEID_LINK = 9,
    FORMAT_GOTOMATCH = 10,
    FORMAT_OPENUI = 11,
    FORMAT_TEXT_COLOR = 12,
};

// Plain text and the base of every item.
struct STRU_FORMAT_TEXT : public ISerializeObject {
    uint8_t type = FORMAT_TEXT;
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t colour = 0; // ARGB; loaded alpha-0 values become 0xFFFFFFFF
    uint8_t size = 9;
    uint8_t effect = 0;
    uint32_t effectColour = 0xFF000000;

    STRU_FORMAT_TEXT() = default;
    explicit STRU_FORMAT_TEXT(uint8_t t) : type(t) {}
    ~STRU_FORMAT_TEXT() override = default;

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    // Neighbouring runs of the same format merge into one item.
    virtual bool IsSameFormat(const STRU_FORMAT_TEXT& other) const;

    bool operator==(const STRU_FORMAT_TEXT& o) const;
    bool operator!=(const STRU_FORMAT_TEXT& o) const { return !(*this == o); }

    void CopyBase(const STRU_FORMAT_TEXT& o);

protected:
    int SerializeBase(ISerialize* s);
};

struct STRU_FORMAT_IMAGE : public STRU_FORMAT_TEXT {
    bool flag = false;
    int32_t value = 0;
    std::wstring imageset; // not stored
    std::wstring image;    // not stored
    STRU_FORMAT_IMAGE() : STRU_FORMAT_TEXT(FORMAT_IMAGE) {}
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool IsSameFormat(const STRU_FORMAT_TEXT&) const override { return false; }
};

struct STRU_FORMAT_NPC_LINK : public STRU_FORMAT_TEXT {
    uint32_t mapId = 0;
    uint32_t npcId = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    STRU_FORMAT_NPC_LINK() : STRU_FORMAT_TEXT(FORMAT_NPC_LINK) {}
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool IsSameFormat(const STRU_FORMAT_TEXT&) const override { return false; }
};

// Types 3 and 6.
struct STRU_FORMAT_MAP_LINK : public STRU_FORMAT_TEXT {
    uint32_t mapId = 0;
    int32_t x = 0;
    int32_t y = 0;
    explicit STRU_FORMAT_MAP_LINK(uint8_t t = FORMAT_MAP_LINK) : STRU_FORMAT_TEXT(t) {}
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool IsSameFormat(const STRU_FORMAT_TEXT&) const override { return false; }
};

// The data is the packed item record of the chat.
struct STRU_FORMAT_ITEM_LINK : public STRU_FORMAT_TEXT {
    uint32_t itemTypeId = 0;
    int32_t value = 0;
    std::vector<uint8_t> data; // stored with a 16-bit length
    STRU_FORMAT_ITEM_LINK() : STRU_FORMAT_TEXT(FORMAT_ITEM_LINK) {}
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool IsSameFormat(const STRU_FORMAT_TEXT&) const override { return false; }
};

struct STRU_FORMAT_PET_LINK : public STRU_FORMAT_TEXT {
    uint32_t petId = 0xFFFFFFFF;
    std::vector<uint8_t> data; // stored with a 16-bit length
    STRU_FORMAT_PET_LINK() : STRU_FORMAT_TEXT(FORMAT_PET_LINK) {}
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool IsSameFormat(const STRU_FORMAT_TEXT&) const override { return false; }
};

// A placeholder token such as "{%npc}", expanded by ExpandFormatWildcards.
struct STRU_FORMAT_WILDCARD : public STRU_FORMAT_TEXT {
    STRU_FORMAT_WILDCARD() : STRU_FORMAT_TEXT(FORMAT_WILDCARD) {}
    virtual bool IsSameWildcardFormat(const STRU_FORMAT_TEXT& other) const { return IsSameFormat(other); }
};

struct STRU_FORMAT_INSIDEID_LINK : public STRU_FORMAT_TEXT {
    uint16_t helpId = 0;
    STRU_FORMAT_INSIDEID_LINK() : STRU_FORMAT_TEXT(FORMAT_INSIDEID_LINK) {}
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool IsSameFormat(const STRU_FORMAT_TEXT&) const override { return false; }
};

struct STRU_FORMAT_GOTOMATCH : public STRU_FORMAT_TEXT {
    STRU_FORMAT_GOTOMATCH() : STRU_FORMAT_TEXT(FORMAT_GOTOMATCH) {}
    bool IsSameFormat(const STRU_FORMAT_TEXT&) const override { return false; }
};

struct STRU_FORMAT_OPENUI : public STRU_FORMAT_TEXT {
    std::wstring frameName;
    STRU_FORMAT_OPENUI() : STRU_FORMAT_TEXT(FORMAT_OPENUI) {}
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool IsSameFormat(const STRU_FORMAT_TEXT&) const override { return false; }
};

struct STRU_FORMAT_TEXT_COLOR : public STRU_FORMAT_TEXT {
    STRU_FORMAT_TEXT_COLOR() : STRU_FORMAT_TEXT(FORMAT_TEXT_COLOR) {}
    bool IsSameFormat(const STRU_FORMAT_TEXT&) const override { return false; }
};

using FormatItemList = std::vector<STRU_FORMAT_TEXT*>;

// A new default item of the type; nullptr for 5 and above 12.
STRU_FORMAT_TEXT* CreateFormatItem(uint8_t type);
// A deep copy of the same record type (0 and 5 as plain); nullptr above 12.
STRU_FORMAT_TEXT* CloneFormatItem(const STRU_FORMAT_TEXT* item);
void PushFormatItemClone(const STRU_FORMAT_TEXT* item, FormatItemList& list);
void ClearPointerVector(FormatItemList& list);
// Copies base and own fields when both items have the same type.
bool CopyFormatItem(STRU_FORMAT_TEXT& dest, const STRU_FORMAT_TEXT& src);

// Decodes the format items of a chat message: int32 size S, then S bytes
// holding version 1, a count and the items. `bufferSize` is the real size of
// the buffer; S is bounded by it. Clones are appended to `list` (those before a
// failure stay). Returns 4 + the items' bytes, or -1.
int LoadFormatItemsFromBuffer(const void* buffer, size_t bufferSize, FormatItemList& list);
// The matching writer (chat senders, tests): appends the whole block to out.
int StoreFormatItemsToBuffer(const FormatItemList& items, std::vector<uint8_t>& out);
