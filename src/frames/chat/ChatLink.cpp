#include "frames/chat/ChatLink.h"

#include <cstring>
#include <vector>

#include "data/DataSerial.h"
#include "public/Trevalle/NetOrderSerialize.h"

using namespace dataio;

void STRU_PET_SHOW_INFO::Serialize(ISerialize* s)
{
    U32(s, dwFirstId);
    U32(s, dwSecondId);
    U16(s, wPetDataId);
    U8(s, byA);
    U8(s, byB);
    U8(s, byC);
    // At most 11 units travel; a stored count of 12 or more is refused.
    WBuf(s, szName, kPetNameUnits);
    U8(s, byLevel);
    U8(s, byPopularity);
    U8(s, byPopularityMax);
    U64(s, qwPoints);
    U16(s, wExperience);
    U8(s, byD);
    U8(s, byKind);
    if (Loading(s)) {
        byMarkedSkillCount = 0;
        std::memset(wMarkedSkills, 0, sizeof(wMarkedSkills));
    }
    U8(s, byMarkedSkillCount);
    if (Loading(s) && byMarkedSkillCount > kPetMarkedSkills)
        byMarkedSkillCount = kPetMarkedSkills;
    for (uint16_t& id : wMarkedSkills)
        U16(s, id);
    if (Loading(s)) {
        uint8_t used = 0;
        for (uint16_t id : wMarkedSkills)
            used += id != 0;
        if (used != byMarkedSkillCount)
            byMarkedSkillCount = used;
    }
    for (uint16_t& w : wAttributes)
        U16(s, w);
    U32(s, dwValueE);
    U32(s, dwAppearanceId);
    for (uint16_t& w : wAptitudes)
        U16(s, w);
    for (int32_t& v : nElements)
        I32(s, v);
    for (uint8_t& b : byF)
        U8(s, b);
}

STRU_CHAT_CONTENT::STRU_CHAT_CONTENT() : byItemCount(0), bySkillCount(0) {}

namespace {

// Bytes of an item's wire image before its block length: a default record stores those, the
// 32-bit length and the pair count byte.
uint32_t ItemHeadBytes()
{
    static const uint32_t head = [] {
        STRU_ITEM_EXT_INFO empty;
        empty.nExtraLen = 0;
        empty.byPairCount = 0;
        uint8_t buf[256] = {};
        CNetOrderSerialize out(buf, SERIALIZE_STORE, sizeof(buf));
        empty.Serialize(&out, 0);
        return static_cast<uint32_t>(out.GetPos()) - 5;
    }();
    return head;
}

// The item reader clamps a block length or pair count that passes the record; a payload from
// another player that does so is refused instead. Checks the raw values the item just read.
void CheckItemCounts(ISerialize* s, uint32_t start, const STRU_ITEM_EXT_INFO& item)
{
    const int end = s->GetPos();
    s->Seek(static_cast<int32_t>(start + ItemHeadBytes()), 0);
    int32_t len = 0;
    I32(s, len);
    if (len != item.nExtraLen)
        Fail();
    s->Seek(static_cast<int32_t>(start + ItemHeadBytes() + 4 + static_cast<uint32_t>(item.nExtraLen)), 0);
    uint8_t pairs = 0;
    U8(s, pairs);
    if (pairs != item.byPairCount)
        Fail();
    s->Seek(end, 0);
}

} // namespace

int STRU_CHAT_CONTENT::Serialize(ISerialize* s)
{
    header.Serialize(s);

    if (Storing(s) && byItemCount > kChatContentItems)
        Fail();
    U8(s, byItemCount);
    if (byItemCount > kChatContentItems)
        Fail();
    for (int i = 0; i < byItemCount; ++i) {
        if (Storing(s)) {
            // The item writer would clamp these silently; a record past them is not sent.
            if (items[i].nExtraLen < 0 || items[i].nExtraLen > kItemExtraDataSize ||
                items[i].byPairCount > kItemAttribPairs)
                Fail();
            Child(items[i].Serialize(s, 0));
        } else {
            const uint32_t start = static_cast<uint32_t>(s->GetPos());
            Child(items[i].Serialize(s, 0));
            CheckItemCounts(s, start, items[i]);
        }
    }

    U8(s, bySkillCount);
    if (bySkillCount > kChatContentSkills)
        Fail();
    for (int i = 0; i < bySkillCount; ++i) {
        U16(s, skills[i].wSkillId);
        I32(s, skills[i].nValue);
    }
    return 1;
}

namespace {

// One row of the packed item: its bit and how it moves. Rows keep the wire order.
template <typename T>
bool Positive(T v)
{
    return v > 0;
}

template <typename T>
bool NonZero(T v)
{
    return v != 0;
}

// Runs the packed item's rows in order through `s`. When storing, `flags` collects the bits of
// the rows written; when loading, only rows whose bit is set are read.
void MoveItemRows(ISerialize* s, STRU_PURE_ITEM_EXT_INFO& r, uint32_t& flags)
{
    const bool storing = Storing(s);
    auto row = [&](uint32_t bit, bool present) {
        if (storing) {
            if (present)
                flags |= bit;
            return present;
        }
        return (flags & bit) != 0;
    };

    if (row(0x2, Positive(r.f12)))
        I8(s, r.f12);
    if (row(0x4, NonZero(r.f13)))
        U32(s, r.f13);
    if (row(0x8, NonZero(r.f14)))
        U32(s, r.f14);
    if (row(0x10, Positive(r.f16)))
        I8(s, r.f16);
    if (row(0x20, NonZero(r.f18)))
        U16(s, r.f18);
    if (row(0x40, NonZero(r.f19)))
        U16(s, r.f19);
    if (row(0x80, NonZero(r.f22)))
        U8(s, r.f22);
    if (row(0x100, NonZero(r.f23)))
        U32(s, r.f23);
    if (row(0x200, NonZero(r.f24)))
        U32(s, r.f24);
    U32(s, r.f25);
    U32(s, r.f26);
    U32(s, r.f27);
    if (row(0x400, Positive(r.nExtraLen))) {
        int32_t len = r.nExtraLen;
        I32(s, len);
        if (len < 0 || len > kItemExtraDataSize)
            Fail();
        uint16_t count = static_cast<uint16_t>(len);
        Raw(s, r.extraData, &count, kItemExtraDataSize);
        if (!storing)
            r.nExtraLen = len;
    }
    if (row(0x800, NonZero(r.byPairCount))) {
        uint8_t count = r.byPairCount;
        U8(s, count);
        if (count > kItemAttribPairs)
            Fail();
        for (int i = 0; i < count; ++i) {
            U8(s, r.pairs[i].byType);
            I32(s, r.pairs[i].nValue);
        }
        if (!storing)
            r.byPairCount = count;
    }
    if (row(0x1000, NonZero(r.f15)))
        U32(s, r.f15);
    if (row(0x2000, NonZero(r.f11)))
        U8(s, r.f11);
    if (row(0x4000, NonZero(r.wPrimary[1])))
        U16(s, r.wPrimary[1]);
    if (row(0x8000, NonZero(r.wPrimary[2])))
        U16(s, r.wPrimary[2]);
    if (row(0x10000, NonZero(r.wPrimary[3])))
        U16(s, r.wPrimary[3]);
    if (row(0x20000, NonZero(r.wPrimary[4])))
        U16(s, r.wPrimary[4]);
    if (row(0x40000, NonZero(r.wPrimary[0])))
        U16(s, r.wPrimary[0]);
    if (row(0x80000, Positive(r.f17)))
        I8(s, r.f17);
}

} // namespace

int PackItemExtInfo(const STRU_PURE_ITEM_EXT_INFO& record, STRU_FORMAT_ITEM_LINK& link)
{
    uint8_t buffer[kItemLinkWorkBuffer] = {};
    link.value = 0;
    // The record's copy would clamp these; a record past them is not packed at all.
    if (record.nExtraLen > kItemExtraDataSize || record.byPairCount > kItemAttribPairs)
        return -1;
    uint32_t flags = 0;
    int total = 0;
    try {
        CNetOrderSerialize out(buffer, SERIALIZE_STORE, sizeof(buffer));
        out.SetNetOrder(false);
        // The rows only read the record when storing; the copy keeps the caller's const.
        STRU_PURE_ITEM_EXT_INFO copy(record);
        MoveItemRows(&out, copy, flags);
        total = out.GetLength();
    } catch (int) {
        return -1;
    }
    link.value = static_cast<int32_t>(flags);
    if (total > 0)
        link.data.assign(buffer, buffer + total);
    return total;
}

int UnpackItemExtInfo(STRU_PURE_ITEM_EXT_INFO& record, const STRU_FORMAT_ITEM_LINK& link)
{
    STRU_PURE_ITEM_EXT_INFO work(record);
    uint32_t flags = static_cast<uint32_t>(link.value);
    int read = 0;
    try {
        std::vector<uint8_t> payload(link.data);
        CNetOrderSerialize in(payload.empty() ? nullptr : payload.data(), SERIALIZE_LOAD,
                              static_cast<uint32_t>(payload.size()));
        in.SetNetOrder(false);
        MoveItemRows(&in, work, flags);
        read = in.GetPos();
    } catch (int) {
        return -1;
    }
    record = work;
    return read;
}

int PackChatContent(const STRU_CHAT_CONTENT& content, STRU_FORMAT_PET_LINK& link)
{
    std::vector<uint8_t> buffer(kPetLinkWorkBuffer, 0);
    int total = 0;
    try {
        CNetOrderSerialize out(buffer.data(), SERIALIZE_STORE, kPetLinkWorkBuffer);
        out.SetNetOrder(false);
        STRU_CHAT_CONTENT copy = content;
        copy.Serialize(&out);
        total = out.GetLength();
    } catch (int) {
        return -1;
    }
    link.petId = 0xFFFFFFFFu;
    if (total > 0)
        link.data.assign(buffer.begin(), buffer.begin() + total);
    return total;
}

bool UnpackChatContent(const STRU_FORMAT_PET_LINK& link, STRU_CHAT_CONTENT& content)
{
    if (link.data.empty())
        return false;
    STRU_CHAT_CONTENT fresh;
    try {
        std::vector<uint8_t> payload(link.data);
        CNetOrderSerialize in(payload.data(), SERIALIZE_LOAD, static_cast<uint32_t>(payload.size()));
        in.SetNetOrder(false);
        fresh.Serialize(&in);
    } catch (int) {
        return false;
    }
    content = fresh;
    return true;
}
