/*
 * Serializes, creates, clones and copies format-item records, and packs lists of them into the
 * length-prefixed blocks carried by chat messages. An item type with fields of its own moves those
 * first and then the shared base fields through SerializeBase. The type byte written ahead of each
 * item lets CreateFormatItem build the right class before that item is read. Lists hold owning raw
 * pointers: PushFormatItemClone adds deep copies and ClearPointerVector deletes them.
 */
#include "public/Trevalle/FormatItem.h"

#include "public/Trevalle/DebugLog.h"
#include "public/Trevalle/NetOrderSerialize.h"

#include <cstring>
#include <limits>
#include <memory>

// --- base -------------------------------------------------------------------

int STRU_FORMAT_TEXT::SerializeBase(ISerialize* s)
{
    // Only type, start, length and colour are moved, in that order. size, effect and effectColour
    // are not stored, so loaded items keep their defaults (size 9, effect 0). A loaded colour
    // whose alpha byte is zero, such as 0x00FF0000, becomes 0xFFFFFFFF.
    CSerializeSum sum;
    sum += s->Serialize(type);
    sum += s->SerializeULong(start);
    sum += s->SerializeULong(length);
    sum += s->Serialize(colour);
    if (s->IsLoading() && colour < 0x01000000u) {
        colour = 0xFFFFFFFFu;
    }
    return sum;
}

int STRU_FORMAT_TEXT::Serialize(ISerialize* pSerialize, int /*nVersion*/)
{
    // Types without fields of their own (text, wildcard, go-to-match, text colour) use this base
    // form.
    return pSerialize ? SerializeBase(pSerialize) : -1;
}

bool STRU_FORMAT_TEXT::IsSameFormat(const STRU_FORMAT_TEXT& o) const
{
    // start and length are left out, so two runs in different places compare equal when they are
    // drawn alike.
    return &o == this || (o.type == type && o.colour == colour && o.size == size && o.effect == effect &&
                          o.effectColour == effectColour);
}

bool STRU_FORMAT_TEXT::operator==(const STRU_FORMAT_TEXT& o) const
{
    // Covers base fields only, so two links of the same type with different targets still compare
    // equal.
    return type == o.type && start == o.start && length == o.length && colour == o.colour && size == o.size &&
           effect == o.effect && effectColour == o.effectColour;
}

void STRU_FORMAT_TEXT::CopyBase(const STRU_FORMAT_TEXT& o)
{
    type = o.type;
    start = o.start;
    length = o.length;
    colour = o.colour;
    size = o.size;
    effect = o.effect;
    effectColour = o.effectColour;
}

// --- own fields -----------------------------------------------------------------

namespace {
// A 16-bit length and that many bytes; loading replaces the block.
int SerializeData(ISerialize* s, std::vector<uint8_t>& data)
{
    CSerializeSum sum;
    if (data.size() > 0xFFFF) {
        return -1; // cannot be described by the 16-bit length
    }
    uint16_t len = static_cast<uint16_t>(data.size());
    sum += s->Serialize(len);
    if (sum.Failed()) {
        return -1;
    }
    if (s->IsLoading()) {
        // Loading sizes the block from the prefix and discards the old contents. An empty block
        // moves only its 2-byte length.
        data.assign(len, 0);
    }
    if (len != 0) {
        uint16_t count = len;
        int n = s->Serialize(data.data(), &count, len);
        if (n != static_cast<int>(len)) {
            return -1; // a short move leaves the block incomplete
        }
        sum += n;
    }
    return sum;
}
} // namespace

int STRU_FORMAT_IMAGE::Serialize(ISerialize* s, int)
{
    if (s == nullptr) {
        return -1;
    }
    CSerializeSum sum;
    // Own fields come before the base fields, and both directions must keep this order for every
    // item type.
    sum += s->Serialize(flag);
    sum += s->SerializeLong(value);
    sum += SerializeBase(s);
    return sum;
}

int STRU_FORMAT_NPC_LINK::Serialize(ISerialize* s, int)
{
    if (s == nullptr) {
        return -1;
    }
    CSerializeSum sum;
    sum += s->Serialize(mapId);
    sum += s->Serialize(npcId);
    sum += s->Serialize(param1);
    sum += s->Serialize(param2);
    sum += SerializeBase(s);
    return sum;
}

int STRU_FORMAT_MAP_LINK::Serialize(ISerialize* s, int)
{
    if (s == nullptr) {
        return -1;
    }
    CSerializeSum sum;
    sum += s->Serialize(mapId);
    sum += s->Serialize(x);
    sum += s->Serialize(y);
    sum += SerializeBase(s);
    return sum;
}

int STRU_FORMAT_ITEM_LINK::Serialize(ISerialize* s, int)
{
    if (s == nullptr) {
        return -1;
    }
    CSerializeSum sum;
    sum += s->Serialize(itemTypeId);
    sum += s->Serialize(value);
    sum += SerializeData(s, data);
    sum += SerializeBase(s);
    return sum;
}

int STRU_FORMAT_PET_LINK::Serialize(ISerialize* s, int)
{
    if (s == nullptr) {
        return -1;
    }
    CSerializeSum sum;
    sum += s->Serialize(petId);
    sum += SerializeData(s, data);
    sum += SerializeBase(s);
    return sum;
}

int STRU_FORMAT_INSIDEID_LINK::Serialize(ISerialize* s, int)
{
    if (s == nullptr) {
        return -1;
    }
    CSerializeSum sum;
    sum += s->Serialize(helpId);
    sum += SerializeBase(s);
    return sum;
}

int STRU_FORMAT_OPENUI::Serialize(ISerialize* s, int)
{
    if (s == nullptr) {
        return -1;
    }
    CSerializeSum sum;
    sum += s->Serialize(frameName);
    sum += SerializeBase(s);
    return sum;
}

// --- factories ------------------------------------------------------------------

STRU_FORMAT_TEXT* CreateFormatItem(uint8_t type)
{
    // Type 5 has no class, so it gives nullptr, as do values above 12. The caller owns the
    // returned item.
    switch (type) {
    case FORMAT_TEXT:
        return new STRU_FORMAT_TEXT();
    case FORMAT_IMAGE:
        return new STRU_FORMAT_IMAGE();
    case FORMAT_NPC_LINK:
        return new STRU_FORMAT_NPC_LINK();
    case FORMAT_MAP_LINK:
        return new STRU_FORMAT_MAP_LINK();
    case FORMAT_ITEM_LINK:
        return new STRU_FORMAT_ITEM_LINK();
    case FORMAT_MAP_LINK2:
        return new STRU_FORMAT_MAP_LINK(FORMAT_MAP_LINK2);
    case FORMAT_PET_LINK:
        return new STRU_FORMAT_PET_LINK();
    case FORMAT_WILDCARD:
        return new STRU_FORMAT_WILDCARD();
    case FORMAT_INSIDEID_LINK:
        return new STRU_FORMAT_INSIDEID_LINK();
    case FORMAT_GOTOMATCH:
        return new STRU_FORMAT_GOTOMATCH();
    case FORMAT_OPENUI:
        return new STRU_FORMAT_OPENUI();
    case FORMAT_TEXT_COLOR:
        return new STRU_FORMAT_TEXT_COLOR();
    default:
        return nullptr;
    }
}

namespace {
// Copies the own fields when src really is of the class its type names.
template <typename T>
bool CopyOwn(STRU_FORMAT_TEXT& dest, const STRU_FORMAT_TEXT& src)
{
    // The assignment copies the whole T, base fields included. It fails when either side is not a
    // T, which happens when an item's type byte was changed after creation.
    T* d = dynamic_cast<T*>(&dest);
    const T* s = dynamic_cast<const T*>(&src);
    if (d == nullptr || s == nullptr) {
        return false;
    }
    *d = *s;
    return true;
}

bool CopyByType(STRU_FORMAT_TEXT& dest, const STRU_FORMAT_TEXT& src)
{
    // Types with no fields of their own need only the base copy, and both map-link types share one
    // class.
    switch (src.type) {
    case FORMAT_TEXT:
    case FORMAT_WILDCARD:
    case FORMAT_GOTOMATCH:
    case FORMAT_TEXT_COLOR:
        dest.CopyBase(src);
        return true;
    case FORMAT_IMAGE:
        return CopyOwn<STRU_FORMAT_IMAGE>(dest, src);
    case FORMAT_NPC_LINK:
        return CopyOwn<STRU_FORMAT_NPC_LINK>(dest, src);
    case FORMAT_MAP_LINK:
    case FORMAT_MAP_LINK2:
        return CopyOwn<STRU_FORMAT_MAP_LINK>(dest, src);
    case FORMAT_ITEM_LINK:
        return CopyOwn<STRU_FORMAT_ITEM_LINK>(dest, src);
    case FORMAT_PET_LINK:
        return CopyOwn<STRU_FORMAT_PET_LINK>(dest, src);
    case FORMAT_INSIDEID_LINK:
        return CopyOwn<STRU_FORMAT_INSIDEID_LINK>(dest, src);
    case FORMAT_OPENUI:
        return CopyOwn<STRU_FORMAT_OPENUI>(dest, src);
    default:
        return false;
    }
}
} // namespace

STRU_FORMAT_TEXT* CloneFormatItem(const STRU_FORMAT_TEXT* item)
{
    if (item == nullptr || item->type > FORMAT_TEXT_COLOR) {
        return nullptr;
    }
    // Type 5 has no class of its own, so it is built as plain text. It is then copied through
    // CopyBase (CopyByType rejects 5) and given back its type 5 below.
    uint8_t make = item->type == 5 ? static_cast<uint8_t>(FORMAT_TEXT) : item->type;
    STRU_FORMAT_TEXT* copy = CreateFormatItem(make);
    if (copy == nullptr) {
        return nullptr;
    }
    if (!CopyByType(*copy, *item)) {
        // The item's class does not match its type byte: keep what is common.
        copy->CopyBase(*item);
    }
    copy->type = item->type;
    return copy;
}

void PushFormatItemClone(const STRU_FORMAT_TEXT* item, FormatItemList& list)
{
    // Items that cannot be cloned (type above 12) are skipped without notice.
    if (STRU_FORMAT_TEXT* c = CloneFormatItem(item)) {
        list.push_back(c);
    }
}

void ClearPointerVector(FormatItemList& list)
{
    // The list owns its items: after this call every pointer it held is freed and the list is
    // empty.
    for (STRU_FORMAT_TEXT* p : list) {
        delete p;
    }
    list.clear();
}

bool CopyFormatItem(STRU_FORMAT_TEXT& dest, const STRU_FORMAT_TEXT& src)
{
    // Differing types are refused before any field is written, so dest stays unchanged.
    if (dest.type != src.type) {
        DEBUG_ASSERT(false, "CFormatText::CopyFormatText", "FormatText");
        return false;
    }
    if (&dest == &src) {
        return true;
    }
    return CopyByType(dest, src);
}

// --- chat message items ---------------------------------------------------------

int LoadFormatItemsFromBuffer(const void* buffer, size_t bufferSize, FormatItemList& list)
{
    if (buffer == nullptr || bufferSize < 4) {
        return -1;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    int32_t declared;
    std::memcpy(&declared, bytes, 4);
    // S is read in host byte order and must fit in what follows the 4-byte prefix: with bufferSize
    // 100, S may be 1 to 96.
    if (declared <= 0 || static_cast<uint64_t>(declared) > bufferSize - 4) {
        return -1; // the stated size is bounded by the real buffer
    }
    try {
        CNetOrderSerialize s(const_cast<uint8_t*>(bytes + 4), SERIALIZE_LOAD, static_cast<uint32_t>(declared));
        int version = 0;
        s.Serialize(version);
        if (version != 1) {
            return -1;
        }
        int count = 0;
        // The total starts at the size of the count field and adds each item's own byte count; the
        // version and type bytes are not counted.
        int total = s.Serialize(count);
        for (int i = 0; i < count; ++i) {
            uint8_t type = 0;
            s.Serialize(type);
            // The type byte is read here and then read again inside the item's base fields.
            std::unique_ptr<STRU_FORMAT_TEXT> item(CreateFormatItem(type));
            if (!item) {
                return -1;
            }
            int n = item->Serialize(&s, 0);
            if (n < 0) {
                return -1;
            }
            total += n;
            // A clone is appended and unique_ptr frees the decoded item. Items appended before a
            // later failure stay in list.
            PushFormatItemClone(item.get(), list);
        }
        return total;
    } catch (...) {
        return -1;
    }
}

int StoreFormatItemsToBuffer(const FormatItemList& items, std::vector<uint8_t>& out)
{
    // Sized generously from the items themselves: variable parts are the
    // data blocks and window names.
    size_t need = 8;
    // Example: two plain items need 8 + 2 × 64 = 136 bytes, and an OPENUI item adds 4 bytes per
    // character of its frame name.
    for (const STRU_FORMAT_TEXT* it : items) {
        need += 64;
        if (auto* l = dynamic_cast<const STRU_FORMAT_ITEM_LINK*>(it)) {
            need += l->data.size();
        } else if (auto* p = dynamic_cast<const STRU_FORMAT_PET_LINK*>(it)) {
            need += p->data.size();
        } else if (auto* o = dynamic_cast<const STRU_FORMAT_OPENUI*>(it)) {
            need += 4 * o->frameName.size();
        }
    }
    if (need > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return -1;
    }
    std::vector<uint8_t> body(need, 0);
    try {
        CNetOrderSerialize s(body.data(), SERIALIZE_STORE, static_cast<uint32_t>(body.size()));
        int version = 1;
        s.Serialize(version);
        int count = static_cast<int>(items.size());
        s.Serialize(count);
        for (STRU_FORMAT_TEXT* it : items) {
            uint8_t type = it->type;
            s.Serialize(type);
            if (it->Serialize(&s, 0) < 0) {
                return -1;
            }
        }
        // The serializer's length becomes the prefix S, written in host byte order just as the
        // loader reads it. The block goes after whatever out already holds.
        int32_t size = s.GetLength();
        size_t at = out.size();
        out.resize(at + 4 + static_cast<size_t>(size));
        std::memcpy(out.data() + at, &size, 4);
        std::memcpy(out.data() + at + 4, body.data(), static_cast<size_t>(size));
        return 4 + size;
    } catch (...) {
        return -1;
    }
}
