/*
 * Tests the format items that mark runs of chat text. It covers the factory and clone functions,
 * the bytes each item stores through the buffer serializer, colour repair on load and format
 * comparison. It also covers the chat buffer loader, which reads a sized, versioned list of items.
 * StoreItem and ChatBlock build the byte inputs the other tests load, and each list the loader
 * fills is freed with ClearPointerVector.
 */
#include "public/Trevalle/FormatItem.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/NetOrderSerialize.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Stores one item, checks that Serialize reports the bytes written, and trims the buffer to them.
std::vector<uint8_t> StoreItem(STRU_FORMAT_TEXT& item)
{
    std::vector<uint8_t> buf(256);
    CNetOrderSerialize s(buf.data(), SERIALIZE_STORE, 256);
    int n = item.Serialize(&s, 0);
    EXPECT_EQ(n, s.GetLength());
    buf.resize(static_cast<size_t>(s.GetLength()));
    return buf;
}

TEST(FormatItem, FactoryCoversEveryTypeWithARecord)
{
    // Types 0 to 12 except 5 have a record. Each new item starts with size 9 and effect colour
    // 0xFF000000, and its clone has the same dynamic type, not just the same type byte.
    for (int t = 0; t <= 20; ++t) {
        std::unique_ptr<STRU_FORMAT_TEXT> item(CreateFormatItem(static_cast<uint8_t>(t)));
        if (t == 5 || t > 12) {
            EXPECT_EQ(item, nullptr) << t;
            continue;
        }
        ASSERT_NE(item, nullptr) << t;
        EXPECT_EQ(item->type, t);
        EXPECT_EQ(item->size, 9);
        EXPECT_EQ(item->effectColour, 0xFF000000u);
        std::unique_ptr<STRU_FORMAT_TEXT> clone(CloneFormatItem(item.get()));
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->type, t);
        const STRU_FORMAT_TEXT& c = *clone;
        const STRU_FORMAT_TEXT& i = *item;
        EXPECT_EQ(typeid(c), typeid(i));
    }
}

TEST(FormatItem, StoredForms)
{
    struct Case {
        const char* name;
        std::function<STRU_FORMAT_TEXT*()> make;
        std::string bytes;
    };
    // Numbers are little-endian. The plain item is its type 00, start 01 00 00 00, length 02 00 00
    // 00 and colour 00 00 00 ff, 13 bytes in all.
    const std::vector<Case> kCases{
        {"plain", [] { auto* p = new STRU_FORMAT_TEXT(); p->start = 1; p->length = 2; p->colour = 0xFF000000; return p; },
         "00 01 00 00 00 02 00 00 00 00 00 00 ff"},
        {"pet link without data", [] { return new STRU_FORMAT_PET_LINK(); },
         "ff ff ff ff 00 00 07 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"item link with data",
         [] { auto* p = new STRU_FORMAT_ITEM_LINK(); p->itemTypeId = 2; p->value = -1; p->data = {0xAA, 0xBB}; return p; },
         "02 00 00 00 ff ff ff ff 02 00 aa bb 04 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"inside id", [] { auto* p = new STRU_FORMAT_INSIDEID_LINK(); p->helpId = 0x0102; return p; },
         "02 01 09 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"image", [] { auto* p = new STRU_FORMAT_IMAGE(); p->flag = true; p->value = 5; p->image = L"x"; return p; },
         "01 05 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<STRU_FORMAT_TEXT> item(c.make());
        std::vector<uint8_t> bytes = StoreItem(*item);
        EXPECT_EQ(Hex(bytes), c.bytes);
        // Loading into a fresh item of the same type must use up every stored byte and restore the
        // start and length.
        std::unique_ptr<STRU_FORMAT_TEXT> back(CreateFormatItem(item->type));
        CNetOrderSerialize in(bytes.data(), SERIALIZE_LOAD, static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(back->Serialize(&in, 0), static_cast<int>(bytes.size()));
        EXPECT_EQ(back->start, item->start);
        EXPECT_EQ(back->length, item->length);
    }
}

TEST(FormatItem, LoadedColourWithoutAlphaBecomesWhite)
{
    // Only a zero alpha byte is replaced. 0x00123456 and 0 load as white, while 0x01000000 keeps
    // its colour.
    const std::vector<std::pair<uint32_t, uint32_t>> kCases{
        {0x00123456, 0xFFFFFFFF}, {0x01000000, 0x01000000}, {0, 0xFFFFFFFF}, {0xFF102030, 0xFF102030}};
    for (const auto& c : kCases) {
        STRU_FORMAT_TEXT item;
        item.colour = c.first;
        std::vector<uint8_t> bytes = StoreItem(item);
        STRU_FORMAT_TEXT back;
        CNetOrderSerialize in(bytes.data(), SERIALIZE_LOAD, static_cast<uint32_t>(bytes.size()));
        back.Serialize(&in, 0);
        EXPECT_EQ(back.colour, c.second) << std::hex << c.first;
    }
}

TEST(FormatItem, ClonesAndCopiesOwnTheirData)
{
    STRU_FORMAT_ITEM_LINK link;
    link.data = {1, 2, 3};
    std::unique_ptr<STRU_FORMAT_TEXT> clone(CloneFormatItem(&link));
    auto* c = dynamic_cast<STRU_FORMAT_ITEM_LINK*>(clone.get());
    ASSERT_NE(c, nullptr);
    // Changing the clone's data leaves the original unchanged, so the clone holds its own copy.
    c->data[0] = 9;
    EXPECT_EQ(link.data[0], 1);

    AssertCounter asserts;
    STRU_FORMAT_MAP_LINK map;
    map.mapId = 5;
    STRU_FORMAT_PET_LINK pet;
    // Copying between two different item kinds fails, raises one assertion and leaves the target
    // at its default petId.
    EXPECT_FALSE(CFormatText::CopyFormatText(pet, map));
    EXPECT_EQ(pet.petId, 0xFFFFFFFFu);
    EXPECT_EQ(asserts.Count(), 1u);
    STRU_FORMAT_MAP_LINK other;
    EXPECT_TRUE(CFormatText::CopyFormatText(other, map));
    EXPECT_EQ(other.mapId, 5u);

    // A plain item whose type byte was changed clones by what it really is.
    STRU_FORMAT_TEXT relabelled;
    relabelled.type = FORMAT_ITEM_LINK;
    relabelled.colour = 3;
    std::unique_ptr<STRU_FORMAT_TEXT> r(CloneFormatItem(&relabelled));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->colour, 3u);
    STRU_FORMAT_TEXT five;
    five.type = 5;
    // Type 5 has no record, yet cloning a plain item that carries it still gives a plain item.
    std::unique_ptr<STRU_FORMAT_TEXT> f(CloneFormatItem(&five));
    ASSERT_NE(f, nullptr);
    const STRU_FORMAT_TEXT& fr = *f;
    EXPECT_EQ(typeid(fr), typeid(STRU_FORMAT_TEXT));
}

TEST(FormatItem, SameFormatRules)
{
    STRU_FORMAT_TEXT a, b;
    // IsSameFormat ignores position, but == does not. A change of effect breaks sameness, and an
    // NPC link is not the same format even as itself.
    EXPECT_TRUE(a.IsSameFormat(b));
    b.start = 4;
    EXPECT_TRUE(a.IsSameFormat(b)) << "position does not count";
    EXPECT_FALSE(a == b);
    b.effect = 1;
    EXPECT_FALSE(a.IsSameFormat(b));
    STRU_FORMAT_NPC_LINK n;
    EXPECT_FALSE(n.IsSameFormat(n));
    STRU_FORMAT_WILDCARD w1, w2;
    EXPECT_TRUE(w1.IsSameWildcardFormat(w2));
}

// Stores items in the chat buffer form. For any version other than 1, the four bytes after the
// leading size field are overwritten with that version, which gives a block the loader should
// reject.
std::vector<uint8_t> ChatBlock(int version, const std::vector<STRU_FORMAT_TEXT*>& items)
{
    std::vector<uint8_t> out;
    if (version == 1) {
        EXPECT_GT(StoreFormatItemsToBuffer(items, out), 0);
        return out;
    }
    StoreFormatItemsToBuffer(items, out);
    std::memcpy(out.data() + 4, &version, 4);
    return out;
}

TEST(FormatItem, LoadItemsFromChatBuffer)
{
    STRU_FORMAT_TEXT plain;
    plain.length = 3;
    STRU_FORMAT_ITEM_LINK link;
    link.start = 3;
    link.length = 4;
    link.data = {7, 7};
    FormatItemList src{&plain, &link};
    std::vector<uint8_t> block = ChatBlock(1, src);

    FormatItemList got;
    // The result is four bytes plus the 13-byte plain item and the 25-byte item link seen in
    // StoredForms.
    EXPECT_EQ(LoadFormatItemsFromBuffer(block.data(), block.size(), got), 4 + 13 + 25);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1]->start, 3u);
    EXPECT_EQ(dynamic_cast<STRU_FORMAT_ITEM_LINK*>(got[1])->data.size(), 2u);
    ClearPointerVector(got);

    std::vector<uint8_t> v2 = ChatBlock(2, src);
    // A version 2 block fails and leaves the output list empty.
    EXPECT_EQ(LoadFormatItemsFromBuffer(v2.data(), v2.size(), got), -1);
    EXPECT_TRUE(got.empty());
}

TEST(FormatItem, ChatBufferSizesAreBoundedByTheRealBuffer)
{
    STRU_FORMAT_TEXT plain;
    FormatItemList src{&plain};
    std::vector<uint8_t> block = ChatBlock(1, src);
    struct Case {
        const char* name;
        int32_t declared; // 0: keep
        size_t realSize;  // bytes actually handed over
    };
    // The declared value replaces the leading size field, with -100 meaning write 0, and realSize
    // cuts the buffer handed over. Every case must fail rather than read outside the bytes given.
    const std::vector<Case> kCases{
        {"size 0", -100, 0},
        {"negative size", -5, 0},
        {"size past the buffer", 1 << 30, 0},
        {"buffer cut short", 0, 10},
        {"header only", 0, 4},
        {"less than the header", 0, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = block;
        if (c.declared == -100) {
            int32_t zero = 0;
            std::memcpy(b.data(), &zero, 4);
        } else if (c.declared != 0) {
            std::memcpy(b.data(), &c.declared, 4);
        }
        size_t n = c.realSize ? c.realSize : b.size();
        std::vector<uint8_t> exact(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
        FormatItemList got;
        EXPECT_EQ(LoadFormatItemsFromBuffer(exact.data(), exact.size(), got), -1);
        ClearPointerVector(got);
    }
    // A type without a record fails; items before it stay with the caller.
    std::vector<uint8_t> b = block;
    // Raising the item count at offset 8 to 2 and appending the type byte 5 makes the second item
    // unknown. The size field is then reset to the new length less its own four bytes, so only the
    // unknown type can cause the failure.
    int count = 2;
    std::memcpy(b.data() + 8, &count, 4);
    b.push_back(5);
    int32_t size = static_cast<int32_t>(b.size() - 4);
    std::memcpy(b.data(), &size, 4);
    FormatItemList got;
    EXPECT_EQ(LoadFormatItemsFromBuffer(b.data(), b.size(), got), -1);
    EXPECT_EQ(got.size(), 1u);
    ClearPointerVector(got);
}

} // namespace
