// Item and pet link payloads: exact bytes, round trips, and payloads from peers that must be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frames/chat/ChatLink.h"

namespace {

// Little-endian bytes of v, used for block lengths inside the payloads.
std::vector<uint8_t> Le32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

const std::vector<uint8_t> kThreeNone(12, 0xFF); // field 25's three values at their defaults

// flags is the expected link.value after packing; size is both the expected return value and the
// expected payload length.
struct PackCase {
    const char* name;
    std::function<void(STRU_PURE_ITEM_EXT_INFO&)> fill;
    int32_t flags;
    std::vector<uint8_t> bytes; // empty: only the size is checked
    int size;
};

TEST(ItemLinkPayload, PacksOnlyChangedFieldsInWireOrder)
{
    // f13 = 0x01020304 is sent low byte first and ahead of the three default values, giving 4 + 12
    // = 16 bytes and flag 0x4.
    std::vector<uint8_t> f13 = {0x04, 0x03, 0x02, 0x01};
    f13.insert(f13.end(), kThreeNone.begin(), kThreeNone.end());
    std::vector<uint8_t> tail = kThreeNone;
    // Row order puts quality and primary word 0 after the three values.
    tail.insert(tail.end(), {0x07, 0x34, 0x12});
    const std::vector<PackCase> cases = {
        {"defaults", [](STRU_PURE_ITEM_EXT_INFO&) {}, 0, kThreeNone, 12},
        {"one 32-bit", [](STRU_PURE_ITEM_EXT_INFO& r) { r.f13 = 0x01020304; }, 0x4, f13, 16},
        {"negative signed bytes stay out",
         [](STRU_PURE_ITEM_EXT_INFO& r) {
             // Negative values of these fields set no flag and add no bytes. Unpacking reads them
             // back as 0, which the adjustment further down mirrors.
             r.f12 = -1;
             r.f16 = -5;
             r.f17 = -128;
         },
         0, kThreeNone, 12},
        {"quality and word 0",
         [](STRU_PURE_ITEM_EXT_INFO& r) {
             // f11 and wPrimary[0] set flags 0x2000 and 0x40000 and add 1 + 2 bytes: 12 + 3 = 15.
             r.f11 = 7;
             r.wPrimary[0] = 0x1234;
         },
         0x2000 | 0x40000, tail, 15},
        {"full block",
         [](STRU_PURE_ITEM_EXT_INFO& r) {
             // A 64-byte block sets 0x400 and adds a 4-byte length plus the block: 12 + 4 + 64 =
             // 80 bytes.
             r.nExtraLen = 64;
             std::memset(r.extraData, 0x5A, 64);
         },
         0x400, {}, 12 + 4 + 64},
        {"never-sent fields",
         [](STRU_PURE_ITEM_EXT_INFO& r) {
             // These fields are not packed: they set no flag, add no bytes, and come back with a
             // fresh record's values.
             r.dwValue1 = 9;
             r.dwValue2 = 9;
             r.byKind = 1;
             r.f9 = 1;
             r.f10 = 1;
             r.f20 = 1;
             r.f21 = 1;
         },
         0, kThreeNone, 12},
    };
    for (const PackCase& c : cases) {
        STRU_PURE_ITEM_EXT_INFO rec;
        c.fill(rec);
        STRU_FORMAT_ITEM_LINK link;
        link.value = 0x7FFF; // cleared by packing
        // PackItemExtInfo returns the payload length, which must equal data.size().
        EXPECT_EQ(PackItemExtInfo(rec, link), c.size) << c.name;
        EXPECT_EQ(link.value, c.flags) << c.name;
        EXPECT_EQ(static_cast<int>(link.data.size()), c.size) << c.name;
        if (!c.bytes.empty()) {
            EXPECT_EQ(link.data, c.bytes) << c.name;
        }

        // Read back into a fresh record: the same record but for what never travels.
        STRU_PURE_ITEM_EXT_INFO back;
        // Unpacking returns the number of bytes it consumed, which is the whole payload here.
        EXPECT_EQ(UnpackItemExtInfo(back, link), c.size) << c.name;
        STRU_PURE_ITEM_EXT_INFO expect = rec;
        const STRU_PURE_ITEM_EXT_INFO fresh;
        // Fields that do not travel are expected at a fresh record's values, whatever rec held.
        expect.dwValue1 = fresh.dwValue1;
        expect.dwValue2 = fresh.dwValue2;
        expect.byKind = fresh.byKind;
        expect.f9 = fresh.f9;
        expect.f10 = fresh.f10;
        expect.f20 = fresh.f20;
        expect.f21 = fresh.f21;
        if (expect.f12 < 0)
            expect.f12 = 0;
        if (expect.f16 < 0)
            expect.f16 = 0;
        if (expect.f17 < 0)
            expect.f17 = 0;
        EXPECT_TRUE(back == expect) << c.name;
    }
}

// Sets every field that packing sends, with the block and the pair list at their largest: 64 bytes
// and kItemAttribPairs pairs.
STRU_PURE_ITEM_EXT_INFO EveryField()
{
    STRU_PURE_ITEM_EXT_INFO r;
    r.f11 = 3;
    r.f12 = 1;
    r.f13 = 13;
    r.f14 = 14;
    r.f15 = 15;
    r.f16 = 16;
    r.f17 = 17;
    r.f18 = 18;
    r.f19 = 19;
    r.f22 = 22;
    r.f23 = 23;
    r.f24 = 24;
    r.f25 = 1;
    r.f26 = 2;
    r.f27 = 3;
    for (int i = 0; i < 5; ++i)
        r.wPrimary[i] = static_cast<uint16_t>(100 + i);
    r.nExtraLen = 64;
    for (int i = 0; i < 64; ++i)
        r.extraData[i] = static_cast<uint8_t>(i);
    r.byPairCount = kItemAttribPairs;
    for (int i = 0; i < kItemAttribPairs; ++i)
        r.pairs[i] = {static_cast<uint8_t>(i), -i * 1000};
    return r;
}

TEST(ItemLinkPayload, LargestRecordUsesEveryBitAndFitsTheBuffer)
{
    const STRU_PURE_ITEM_EXT_INFO rec = EveryField();
    STRU_FORMAT_ITEM_LINK link;
    // The largest payload is 495 bytes, and every flag bit from 0x2 up to 0x80000 is set.
    EXPECT_EQ(PackItemExtInfo(rec, link), 495);
    EXPECT_EQ(link.value, 0xFFFFE);
    STRU_PURE_ITEM_EXT_INFO back;
    ASSERT_EQ(UnpackItemExtInfo(back, link), 495);
    EXPECT_EQ(back.f13, 13u);
    // pairs[74] is the last pair, so all 75 came back with their signed values.
    EXPECT_EQ(back.pairs[74].nValue, -74000);
    EXPECT_EQ(back.wPrimary[0], 100);
    EXPECT_EQ(back.wPrimary[4], 104);
    EXPECT_EQ(back.byPairCount, kItemAttribPairs);

    // A record past its own slots is not packed and leaves the link without a payload.
    STRU_PURE_ITEM_EXT_INFO bad = rec;
    // One byte past the 64-byte block: the pack returns -1 and writes no data.
    bad.nExtraLen = 65;
    STRU_FORMAT_ITEM_LINK none;
    EXPECT_EQ(PackItemExtInfo(bad, none), -1);
    EXPECT_TRUE(none.data.empty());
}

TEST(ItemLinkPayload, MalformedPayloadsAreRefusedWhole)
{
    // A block of 2 bytes and one pair, the rest at defaults: flags 0x400 | 0x800 | 0x1000.
    auto build = [](int32_t blockLen, uint8_t pairCount, size_t cut) {
        // The payload is the three default values, the block length, the block, the pair count, 5
        // bytes per pair, then f15 as 9; cut drops bytes from the end. For example, build(2, 1, 0)
        // is 12 + 4 + 2 + 1 + 5 + 4 = 28 bytes.
        std::vector<uint8_t> p = kThreeNone;
        std::vector<uint8_t> len = Le32(static_cast<uint32_t>(blockLen));
        p.insert(p.end(), len.begin(), len.end());
        if (blockLen > 0)
            p.insert(p.end(), static_cast<size_t>(blockLen), 0xAB);
        p.push_back(pairCount);
        for (int i = 0; i < pairCount; ++i)
            p.insert(p.end(), {1, 2, 0, 0, 0});
        p.insert(p.end(), {9, 0, 0, 0});
        p.resize(p.size() - cut);
        return p;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        bool ok;
    };
    // The limits are 64 block bytes and 75 pairs. A block length of -1 goes out as 0xFFFFFFFF. Any
    // payload that ends before its last field is also refused.
    const std::vector<Case> cases = {
        {"well formed", build(2, 1, 0), true},
        {"block length 64", build(64, 0, 0), true},
        {"block length 65", build(65, 0, 0), false},
        {"negative block length", build(-1, 0, 0), false},
        {"76 attribute pairs", build(0, 76, 0), false},
        {"ends one byte early", build(2, 1, 1), false},
        {"ends inside the three values", std::vector<uint8_t>(kThreeNone.begin(), kThreeNone.begin() + 11), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        STRU_FORMAT_ITEM_LINK link;
        link.value = 0x400 | 0x800 | 0x1000;
        link.data = c.payload;
        STRU_PURE_ITEM_EXT_INFO rec;
        rec.f15 = 77; // marks the record: a refusal must leave it as it was
        // A refusal returns -1 and writes nothing, not even the block length or pair count that
        // were read before the fault.
        const int n = UnpackItemExtInfo(rec, link);
        if (c.ok) {
            EXPECT_EQ(n, static_cast<int>(c.payload.size())) << c.name;
            EXPECT_EQ(rec.f15, 9u) << c.name;
        } else {
            EXPECT_EQ(n, -1) << c.name;
            EXPECT_EQ(rec.f15, 77u) << c.name;
            EXPECT_EQ(rec.nExtraLen, 0) << c.name;
            EXPECT_EQ(rec.byPairCount, 0) << c.name;
        }
    }
}

// Fills a pet to the format's limits: an 11-unit name, 3 items each with 75 pairs, and 8 skills
// with values 0 down to -7.
STRU_CHAT_CONTENT FullPet()
{
    STRU_CHAT_CONTENT pet;
    pet.header.dwFirstId = 11;
    pet.header.dwSecondId = 12;
    pet.header.wPetDataId = 0x0102;
    pet.header.byA = 1;
    pet.header.byB = 2;
    pet.header.byC = 3;
    std::wcscpy(pet.header.szName, L"小白小白小白小白小白虎"); // 11 units
    pet.header.byLevel = 40;
    pet.header.byPopularity = 50;
    pet.header.byPopularityMax = 100;
    pet.header.byD = 4;
    pet.header.byKind = 2;
    pet.header.byMarkedSkillCount = 2;
    pet.header.wMarkedSkills[0] = 301;
    pet.header.wMarkedSkills[1] = 302;
    pet.header.wExperience = 999;
    pet.header.qwPoints = 0x0102030405060708ull;
    for (int i = 0; i < 16; ++i)
        pet.header.wAttributes[i] = static_cast<uint16_t>(200 + i);
    pet.header.dwValueE = 5;
    pet.header.dwAppearanceId = 77;
    for (int i = 0; i < 6; ++i)
        pet.header.nElements[i] = -10 * i;
    for (int i = 0; i < 5; ++i)
        pet.header.byF[i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 15; ++i)
        pet.header.wAptitudes[i] = static_cast<uint16_t>(1000 + i);
    pet.byItemCount = 3;
    for (int i = 0; i < 3; ++i) {
        pet.items[i].dwValue1 = static_cast<uint32_t>(500 + i);
        pet.items[i].dwValue2 = static_cast<uint32_t>(600 + i);
        pet.items[i].nExtraLen = 64;
        pet.items[i].byPairCount = kItemAttribPairs;
        // Only the last pair of each item gets a value, which is enough to show that all 75 pairs
        // are carried.
        pet.items[i].pairs[74] = {9, -9};
    }
    pet.bySkillCount = 8;
    for (int i = 0; i < 8; ++i)
        pet.skills[i] = {static_cast<uint16_t>(400 + i), -i};
    return pet;
}

// Compares every header field one by one, and the arrays by their raw bytes.
void ExpectSameHeader(const STRU_PET_SHOW_INFO& a, const STRU_PET_SHOW_INFO& b)
{
    EXPECT_EQ(a.dwFirstId, b.dwFirstId);
    EXPECT_EQ(a.dwSecondId, b.dwSecondId);
    EXPECT_EQ(a.wPetDataId, b.wPetDataId);
    EXPECT_EQ(a.byA, b.byA);
    EXPECT_EQ(a.byB, b.byB);
    EXPECT_EQ(a.byC, b.byC);
    EXPECT_EQ(std::wstring(a.szName), std::wstring(b.szName));
    EXPECT_EQ(a.byLevel, b.byLevel);
    EXPECT_EQ(a.byPopularity, b.byPopularity);
    EXPECT_EQ(a.byPopularityMax, b.byPopularityMax);
    EXPECT_EQ(a.byD, b.byD);
    EXPECT_EQ(a.byKind, b.byKind);
    EXPECT_EQ(a.byMarkedSkillCount, b.byMarkedSkillCount);
    EXPECT_EQ(0, std::memcmp(a.wMarkedSkills, b.wMarkedSkills, sizeof(a.wMarkedSkills)));
    EXPECT_EQ(a.wExperience, b.wExperience);
    EXPECT_EQ(a.qwPoints, b.qwPoints);
    EXPECT_EQ(0, std::memcmp(a.wAttributes, b.wAttributes, sizeof(a.wAttributes)));
    EXPECT_EQ(a.dwValueE, b.dwValueE);
    EXPECT_EQ(a.dwAppearanceId, b.dwAppearanceId);
    EXPECT_EQ(0, std::memcmp(a.nElements, b.nElements, sizeof(a.nElements)));
    EXPECT_EQ(0, std::memcmp(a.byF, b.byF, sizeof(a.byF)));
    EXPECT_EQ(0, std::memcmp(a.wAptitudes, b.wAptitudes, sizeof(a.wAptitudes)));
}

TEST(PetLinkPayload, FullPetRoundTripsWithTheWireLayout)
{
    const STRU_CHAT_CONTENT pet = FullPet();
    STRU_FORMAT_PET_LINK link;
    link.petId = 5;
    const int n = PackChatContent(pet, link);
    ASSERT_GT(n, 160);
    // Packing sets petId to 0xFFFFFFFF whatever it held before, here 5.
    EXPECT_EQ(link.petId, 0xFFFFFFFFu);
    ASSERT_EQ(static_cast<int>(link.data.size()), n);
    const std::vector<uint8_t>& b = link.data;
    // Little-endian ids, then the name's unit count and its first unit.
    EXPECT_EQ(b[0], 11);
    // wPetDataId 0x0102 is sent low byte first at 8. The name's unit count at 13 is 16 bits, 11
    // then 0, and the units start at 15.
    EXPECT_EQ(b[8], 0x02);
    EXPECT_EQ(b[9], 0x01);
    EXPECT_EQ(b[13], 11);
    EXPECT_EQ(b[14], 0x00);
    EXPECT_EQ(b[15] | (b[16] << 8), 0x5C0F); // 小
    // Points come before experience on the wire, unlike the record.
    EXPECT_EQ(b[37], 40);
    // The 11-unit name spans bytes 15 to 36, so the level lands at 37. Points fill 40 to 47 low
    // byte first, and experience 48 to 49.
    EXPECT_EQ(b[40], 0x08);
    EXPECT_EQ(b[47], 0x01);
    EXPECT_EQ(b[48] | (b[49] << 8), 999);
    // The header takes 160 bytes; the item count follows.
    EXPECT_EQ(b[160], 3);
    EXPECT_EQ(b.back(), 0xFF); // the last skill's value -7, little-endian
    // The last skill's value -7 is the final four bytes: F9 FF FF FF.
    EXPECT_EQ(b[b.size() - 4], 0xF9);

    STRU_CHAT_CONTENT back;
    ASSERT_TRUE(UnpackChatContent(link, back));
    ExpectSameHeader(back.header, pet.header);
    ASSERT_EQ(back.byItemCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(back.items[i] == pet.items[i]) << i;
    ASSERT_EQ(back.bySkillCount, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(back.skills[i].wSkillId, pet.skills[i].wSkillId);
        EXPECT_EQ(back.skills[i].nValue, pet.skills[i].nValue);
    }
}

TEST(PetLinkPayload, MarkedSkillCountFollowsTheIds)
{
    struct Case {
        uint8_t count;
        uint16_t ids[4];
        uint8_t read;
    };
    // Each case writes count unchanged but reads back the number of nonzero ids. {3; 7,0,9,0}
    // gives 2, {9; 1,2,3,4} gives 4, and {0; 0,0,0,5} gives 1.
    const Case cases[] = {{3, {7, 0, 9, 0}, 2}, {9, {1, 2, 3, 4}, 4}, {0, {0, 0, 0, 5}, 1}, {2, {1, 2, 0, 0}, 2}};
    for (const Case& c : cases) {
        STRU_CHAT_CONTENT pet;
        pet.header.byMarkedSkillCount = c.count;
        std::memcpy(pet.header.wMarkedSkills, c.ids, sizeof(c.ids));
        STRU_FORMAT_PET_LINK link;
        // A default pet has an empty name, so its header is 160 - 22 = 138 bytes, plus one byte
        // each for the zero item count and the zero skill count.
        ASSERT_EQ(PackChatContent(pet, link), 138 + 2);
        EXPECT_EQ(link.data[30], c.count); // written as stored
        STRU_CHAT_CONTENT back;
        ASSERT_TRUE(UnpackChatContent(link, back));
        EXPECT_EQ(back.header.byMarkedSkillCount, c.read) << int(c.count);
    }
}

TEST(PetLinkPayload, PayloadsPastTheirBoundsAreRefusedWhole)
{
    STRU_CHAT_CONTENT one = FullPet();
    // One item and one skill keep the offsets below easy to compute.
    one.byItemCount = 1;
    one.bySkillCount = 1;
    STRU_FORMAT_PET_LINK good;
    ASSERT_GT(PackChatContent(one, good), 0);
    const size_t items = 160;        // the item count byte
    const size_t item = items + 1;   // the first item's wire image
    const size_t blockLen = item + 75; // after the item's fixed fields
    const size_t pairCount = blockLen + 4 + 64;
    // Seventy-five pairs of 5 bytes follow the pair count.
    const size_t skills = pairCount + 1 + 75 * 5;
    // A single skill of 6 bytes (2 for the id, 4 for the value) follows the skill count byte.
    ASSERT_EQ(good.data.size(), skills + 1 + 6);

    // Copies the good payload and overwrites bytes at the given offset, keeping its length.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        STRU_FORMAT_PET_LINK link = good;
        std::copy(bytes.begin(), bytes.end(), link.data.begin() + static_cast<long>(at));
        return link;
    };
    struct Case {
        const char* name;
        STRU_FORMAT_PET_LINK link;
    };
    // Each case breaks one limit: 3 items, 8 skills, 11 name units, a 64-byte item block or 75
    // pairs.
    std::vector<Case> cases = {
        {"four items", patched(items, {4})},
        {"nine skills", patched(skills, {9})},
        {"name of 12 units", patched(13, {12, 0})},
        // The item reader alone would clamp these and read on in step.
        {"item block of 100", patched(blockLen, Le32(100))},
        {"item with 80 pairs", patched(pairCount, {80})},
        {"negative item block", patched(blockLen, Le32(0xFFFFFFFFu))},
    };
    // Cuts of 1, 8, 15, ... bytes, up to the whole payload, each end it inside some field.
    for (size_t cut = 1; cut <= good.data.size(); cut += 7) {
        STRU_FORMAT_PET_LINK link = good;
        link.data.resize(good.data.size() - cut);
        cases.push_back({"cut short", link});
    }
    for (const Case& c : cases) {
        STRU_CHAT_CONTENT out;
        out.header.byLevel = 99; // a refusal leaves the record as it was
        EXPECT_FALSE(UnpackChatContent(c.link, out)) << c.name << " " << c.link.data.size();
        EXPECT_EQ(out.header.byLevel, 99) << c.name;
        EXPECT_EQ(out.byItemCount, 0) << c.name;
    }
    STRU_CHAT_CONTENT back;
    // The good payload still unpacks, so each failure comes from its patch alone.
    EXPECT_TRUE(UnpackChatContent(good, back));

    // The writer refuses what the format cannot carry.
    STRU_CHAT_CONTENT bad;
    // Twelve units is one more than a name may take.
    std::wcscpy(bad.header.szName, L"123456789012");
    STRU_FORMAT_PET_LINK none;
    EXPECT_EQ(PackChatContent(bad, none), -1);
    EXPECT_TRUE(none.data.empty());
    bad = STRU_CHAT_CONTENT();
    bad.bySkillCount = 9;
    EXPECT_EQ(PackChatContent(bad, none), -1);
}

} // namespace
