/*
 * Copies, compares and serializes the item image record, packs and unpacks an item's map position,
 * and fills the tooltip description record from attribute maps. The extra-data length and the
 * attribute-pair count are clamped wherever they size a copy, a comparison or a loop, so extraData
 * and pairs are not indexed past kItemExtraDataSize or kItemAttribPairs. Tooltip attributes sit
 * either in nValues (types 55 to 125) or in named slots generated from the OMBREL_ITEM_TIP_SLOTS
 * lists. GetSlot, DecodeItemAttribMap and ResetItemAttribs expand the same lists, so they address
 * the same fields.
 */
#include "data/ItemData.h"

#include <cstring>

#include "data/DataSerial.h"
#include "public/Trevalle/NetOrderSerialize.h"

using namespace dataio;

namespace {
// Bounds a length to 0..kItemExtraDataSize: -5 gives 0, 100 gives 64 and 30 stays 30.
int32_t ClampExtraLen(int32_t n) { return n < 0 ? 0 : (n > kItemExtraDataSize ? kItemExtraDataSize : n); }
uint8_t ClampPairCount(uint8_t n) { return n > kItemAttribPairs ? kItemAttribPairs : n; }
} // namespace

// Copies field by field. Only the first nExtraLen bytes of extraData and the first byPairCount
// pairs are copied, so anything beyond them keeps what this object already held.
STRU_PURE_ITEM_EXT_INFO& STRU_PURE_ITEM_EXT_INFO::operator=(const STRU_PURE_ITEM_EXT_INFO& o)
{
    if (&o == this)
        return *this;
    dwValue1 = o.dwValue1;
    dwValue2 = o.dwValue2;
    byKind = o.byKind;
    std::memcpy(wPrimary, o.wPrimary, sizeof(wPrimary));
    f9 = o.f9;
    f10 = o.f10;
    f11 = o.f11;
    f12 = o.f12;
    f13 = o.f13;
    f14 = o.f14;
    f15 = o.f15;
    f16 = o.f16;
    f17 = o.f17;
    f18 = o.f18;
    f19 = o.f19;
    f20 = o.f20;
    f21 = o.f21;
    f22 = o.f22;
    f23 = o.f23;
    f24 = o.f24;
    f25 = o.f25;
    f26 = o.f26;
    f27 = o.f27;
    // The clamped length is what gets stored, so a source holding 100 copies 64 bytes and reports
    // 64.
    nExtraLen = ClampExtraLen(o.nExtraLen);
    std::memcpy(extraData, o.extraData, static_cast<size_t>(nExtraLen));
    byPairCount = ClampPairCount(o.byPairCount);
    for (int i = 0; i < byPairCount; ++i)
        pairs[i] = o.pairs[i];
    return *this;
}

// Counts are compared unclamped first, so records that differ only in an out-of-range count are
// unequal. The payload compare then reads only the clamped prefix.
bool STRU_PURE_ITEM_EXT_INFO::operator==(const STRU_PURE_ITEM_EXT_INFO& o) const
{
    if (dwValue1 != o.dwValue1 || dwValue2 != o.dwValue2 || byKind != o.byKind ||
        std::memcmp(wPrimary, o.wPrimary, sizeof(wPrimary)) != 0 || f9 != o.f9 || f10 != o.f10 || f11 != o.f11 ||
        f12 != o.f12 || f13 != o.f13 || f14 != o.f14 || f15 != o.f15 || f16 != o.f16 || f17 != o.f17 ||
        f18 != o.f18 || f19 != o.f19 || f20 != o.f20 || f21 != o.f21 || f22 != o.f22 || f23 != o.f23 ||
        f24 != o.f24 || f25 != o.f25 || f26 != o.f26 || f27 != o.f27 || nExtraLen != o.nExtraLen ||
        byPairCount != o.byPairCount)
        return false;
    const int32_t len = ClampExtraLen(nExtraLen);
    if (std::memcmp(extraData, o.extraData, static_cast<size_t>(len)) != 0)
        return false;
    for (int i = 0; i < ClampPairCount(byPairCount); ++i) {
        if (pairs[i].byType != o.pairs[i].byType || pairs[i].nValue != o.pairs[i].nValue)
            return false;
    }
    return true;
}

// One routine both writes and reads: each helper takes its field by reference, and n sums what
// every helper returns. The wire order differs from the declaration order, so a new field must sit
// at the same place for both directions.
int STRU_ITEM_EXT_INFO::Serialize(ISerialize* s, int)
{
    int n = 0;
    n += U32(s, dwValue1);
    n += U32(s, dwValue2);
    n += U8(s, byKind);
    // wPrimary goes out as indices 2, 0, 3, 1, 4. Reading with the same table puts each value back
    // at its own index.
    static const int kPrimaryOrder[5] = {2, 0, 3, 1, 4};
    for (int i : kPrimaryOrder)
        n += U16(s, wPrimary[i]);
    n += U32(s, dwValue2); // sent again; on loading this copy is the one kept
    n += U8(s, f9);
    n += U16(s, f10);
    n += U8(s, f11);
    n += I8(s, f12);
    n += U32(s, f13);
    n += U32(s, f14);
    n += U32(s, f15);
    n += I8(s, f16);
    n += I8(s, f17);
    n += U16(s, f18);
    n += U16(s, f19);
    n += U32(s, f20);
    n += U32(s, f21);
    n += U8(s, f22);
    n += U32(s, f23);
    n += U32(s, f24);
    n += U32(s, f25);
    n += U32(s, f26);
    n += U32(s, f27);
    // Clamped before writing so that the length sent matches the number of bytes Raw then sends.
    if (Storing(s))
        nExtraLen = ClampExtraLen(nExtraLen);
    n += I32(s, nExtraLen);
    // A length from the wire outside 0 to 64 is clamped before it sizes a copy.
    nExtraLen = ClampExtraLen(nExtraLen);
    // A zero length sends or reads no payload. Otherwise Raw gets the length as a 16-bit count,
    // with kItemExtraDataSize as the buffer limit.
    if (nExtraLen != 0) {
        uint16_t count = static_cast<uint16_t>(nExtraLen);
        n += Raw(s, extraData, &count, kItemExtraDataSize);
    }
    if (Storing(s))
        byPairCount = ClampPairCount(byPairCount);
    n += U8(s, byPairCount);
    // Clamped again after reading so the loop stays inside pairs. Each pair is one type byte
    // followed by a 32-bit value.
    byPairCount = ClampPairCount(byPairCount);
    for (int i = 0; i < byPairCount; ++i) {
        n += U8(s, pairs[i].byType);
        n += I32(s, pairs[i].nValue);
    }
    return n;
}

// Reads in network byte order: a 32-bit version, then the position fields. Any exception from the
// serializer gives -1.
int UnpackItemMapPos(const uint8_t* block, uint32_t length, STRU_ITEM_MAP_POS& out)
{
    if (!block)
        return -1;
    try {
        CNetOrderSerialize s(const_cast<uint8_t*>(block), SERIALIZE_LOAD, length);
        s.SetNetOrder(true);
        int32_t version = 0;
        I32(&s, version);
        // A non-zero version returns 1 and leaves out untouched.
        if (version != 0)
            return 1;
        // Fields are read into a copy, and out is assigned only after every read has succeeded, so
        // a throw part-way leaves out unchanged.
        STRU_ITEM_MAP_POS pos = out;
        U8(&s, pos.byA);
        U16(&s, pos.wB);
        U16(&s, pos.wC);
        U32(&s, pos.dwMapId);
        U32(&s, pos.dwE);
        I16(&s, pos.x);
        I16(&s, pos.y);
        out = pos;
        return 1;
    } catch (...) {
        return -1;
    }
}

// Writes version 0, then the fields in the order UnpackItemMapPos reads them, and returns the
// serializer's length.
int PackItemMapPos(uint8_t* block, uint32_t capacity, const STRU_ITEM_MAP_POS& pos)
{
    if (!block)
        return -1;
    try {
        CNetOrderSerialize s(block, SERIALIZE_STORE, capacity);
        s.SetNetOrder(true);
        STRU_ITEM_MAP_POS p = pos;
        int32_t version = 0;
        I32(&s, version);
        U8(&s, p.byA);
        U16(&s, p.wB);
        U16(&s, p.wC);
        U32(&s, p.dwMapId);
        U32(&s, p.dwE);
        I16(&s, p.x);
        I16(&s, p.y);
        return s.GetLength();
    } catch (...) {
        return -1;
    }
}

// Copies every field. The event set goes through CopyTo instead of assignment.
STRU_ITEM_TEMPLATE_INFO& STRU_ITEM_TEMPLATE_INFO::operator=(const STRU_ITEM_TEMPLATE_INFO& o)
{
    if (&o == this)
        return *this;
    nId = o.nId;
    wKind1 = o.wKind1;
    wKind2 = o.wKind2;
    o.events.CopyTo(&events);
    byValue = o.byValue;
    entries = o.entries;
    name = o.name;
    description = o.description;
    nLast = o.nLast;
    return *this;
}

// Starts from the ResetItemAttribs defaults, then clears the template's id, kinds, name and
// events.
STRU_ITEM_TIP_INFO::STRU_ITEM_TIP_INFO()
{
    ResetItemAttribs(*this);
    tmpl.nId = 0;
    tmpl.wKind1 = tmpl.wKind2 = 0;
    tmpl.name.reset();
    tmpl.events.Clear();
}

// Type 60, for example, reads nValues[5]. Any other type is matched by a switch generated from the
// three slot lists, where each case returns the slot a<type>.
int64_t STRU_ITEM_TIP_INFO::GetSlot(int type) const
{
    if (type >= 55 && type <= 125)
        return nValues[type - 55];
    switch (type) {
#define OMBREL_TIP_GET(T, n)                                                                                 \
    case n: return a##n;
        OMBREL_ITEM_TIP_SLOTS(OMBREL_TIP_GET)
        OMBREL_ITEM_TIP_SLOTS_2(OMBREL_TIP_GET)
        OMBREL_ITEM_TIP_SLOTS_3(OMBREL_TIP_GET)
#undef OMBREL_TIP_GET
    default: return -1;
    }
}

// Entries are applied in key order. Each value is cast to its slot's width, so 0x1234 in an 8-bit
// slot keeps 0x34, and 0xFFFFFFFF for type 60 becomes -1. Keys with no slot are ignored.
void DecodeItemAttribMap(STRU_ITEM_TIP_INFO& out, const std::map<uint8_t, uint32_t>& attribs)
{
    for (const auto& kv : attribs) {
        const int type = kv.first;
        const uint32_t v = kv.second;
        if (type >= 55 && type <= 125) {
            out.nValues[type - 55] = static_cast<int32_t>(v);
            continue;
        }
        switch (type) {
#define OMBREL_TIP_SET(T, n)                                                                                 \
    case n: out.a##n = static_cast<T>(v); break;
            OMBREL_ITEM_TIP_SLOTS(OMBREL_TIP_SET)
            OMBREL_ITEM_TIP_SLOTS_2(OMBREL_TIP_SET)
            OMBREL_ITEM_TIP_SLOTS_3(OMBREL_TIP_SET)
#undef OMBREL_TIP_SET
        default: break;
        }
        // Types 1 and 48 have already landed in a1 and a48 through the switch; these lines also
        // copy them into slotA and slotB.
        if (type == 1)
            out.slotA = static_cast<uint8_t>(v);
        if (type == 48)
            out.slotB = static_cast<uint16_t>(v);
    }
}

// Zeroes nValues and every slot, then gives a few slots the nonzero defaults 1 or 255.
void ResetItemAttribs(STRU_ITEM_TIP_INFO& info)
{
    std::memset(info.nValues, 0, sizeof(info.nValues));
#define OMBREL_TIP_ZERO(T, n) info.a##n = 0;
    OMBREL_ITEM_TIP_SLOTS(OMBREL_TIP_ZERO)
    OMBREL_ITEM_TIP_SLOTS_2(OMBREL_TIP_ZERO)
    OMBREL_ITEM_TIP_SLOTS_3(OMBREL_TIP_ZERO)
#undef OMBREL_TIP_ZERO
    info.slotA = 0;
    info.slotB = 0;
    info.slotNone = 0;
    info.a0 = 1;
    info.a5 = 1;
    info.a11 = 255;
    info.a14 = 1;
    info.a15 = 1;
    info.a23 = 255;
    info.a24 = 255;
    info.a128 = 255;
}

// Clears only nValues and leaves the named slots and the template as they are. Always returns 0.
int ResetItemAttribValues(STRU_ITEM_TIP_INFO& info)
{
    std::memset(info.nValues, 0, sizeof(info.nValues));
    return 0;
}
