// The pet records: the state record's 176-byte image, the type record's copy rules, the skill
// entry's bytes, and the grade, carry-step and care-item rules the pet window reads them by.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frames/pets/PetInfoFrame.h"
#include "frames/pets/PetRecords.h"
#include "public/Trevalle/MemorySerializer.h"

namespace {

// Builds an unsigned value from width bytes starting at offset, lowest byte first. For example,
// bytes 44 33 22 11 at offset 0 with width 4 give 0x11223344, which is how every offset check
// below reads the image.
uint64_t Read(const PetShowInfoImage& image, size_t offset, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(image[offset + i]) << (8 * i);
    return value;
}

// Each case sets one field on a fresh record, packs it, and reads the field's bytes back at its
// offset and width. It then unpacks and packs again and compares the whole image, so a field that
// unpacks into the wrong member shows up as a changed byte anywhere in the image.
TEST(PetRecords, ShowInfoImageKeepsEveryFieldAtItsOffset) {
    struct Case {
        const char* field;
        size_t offset, width;
        uint64_t value;
        // Writes only the field under test; every other field keeps the value a fresh record
        // starts with.
        std::function<void(STRU_PET_SHOW_INFO&)> set;
    };
    // Name units take two bytes each in the image: the twelfth unit, index 11, sits at 14 + 11 * 2
    // = 36. The sixth element at 132 puts the first one at 132 - 5 * 4 = 112. Writing -10 reads
    // back as 0xFFFFFFF6, its 32-bit two's complement. The eight-byte experience value checks that
    // all eight bytes keep their order.
    const std::vector<Case> cases = {
        {"id", 0, 4, 0x11223344, [](STRU_PET_SHOW_INFO& r) { r.dwFirstId = 0x11223344; }},
        {"second id", 4, 4, 7, [](STRU_PET_SHOW_INFO& r) { r.dwSecondId = 7; }},
        {"type id", 8, 2, 0xBEEF, [](STRU_PET_SHOW_INFO& r) { r.wPetDataId = 0xBEEF; }},
        {"name, first unit", 14, 2, 0x72D0, [](STRU_PET_SHOW_INFO& r) { r.szName[0] = 0x72D0; }},
        {"name, twelfth unit", 36, 2, L'Z', [](STRU_PET_SHOW_INFO& r) { r.szName[11] = L'Z'; }},
        {"level", 40, 1, 33, [](STRU_PET_SHOW_INFO& r) { r.byLevel = 33; }},
        {"popularity", 41, 1, 60, [](STRU_PET_SHOW_INFO& r) { r.byPopularity = 60; }},
        {"loyalty", 42, 1, 99, [](STRU_PET_SHOW_INFO& r) { r.byPopularityMax = 99; }},
        {"kind", 47, 1, 2, [](STRU_PET_SHOW_INFO& r) { r.byKind = 2; }},
        {"bound skills", 48, 1, 3, [](STRU_PET_SHOW_INFO& r) { r.byMarkedSkillCount = 3; }},
        {"fourth bound skill", 56, 2, 901, [](STRU_PET_SHOW_INFO& r) { r.wMarkedSkills[3] = 901; }},
        {"bar value", 58, 2, 777, [](STRU_PET_SHOW_INFO& r) { r.wExperience = 777; }},
        {"experience", 64, 8, 0x0102030405060708ull, [](STRU_PET_SHOW_INFO& r) { r.qwPoints = 0x0102030405060708ull; }},
        {"current HP", 72, 2, 420, [](STRU_PET_SHOW_INFO& r) { r.wAttributes[kPetHp] = 420; }},
        {"dodge", 92, 2, 41, [](STRU_PET_SHOW_INFO& r) { r.wAttributes[kPetDodge] = 41; }},
        {"constitution", 94, 2, 30, [](STRU_PET_SHOW_INFO& r) { r.wAttributes[kPetConstitution] = 30; }},
        {"tenacity", 102, 2, 12, [](STRU_PET_SHOW_INFO& r) { r.wAttributes[kPetTenacity] = 12; }},
        {"free points", 104, 4, 25, [](STRU_PET_SHOW_INFO& r) { r.dwValueE = 25; }},
        {"colour id", 108, 4, 7, [](STRU_PET_SHOW_INFO& r) { r.dwAppearanceId = 7; }},
        {"sixth element", 132, 4, 0xFFFFFFF6u, [](STRU_PET_SHOW_INFO& r) { r.nElements[5] = -10; }},
        {"plan, tenacity", 140, 1, 4, [](STRU_PET_SHOW_INFO& r) { r.byF[4] = 4; }},
        {"HP aptitude", 142, 2, 1400, [](STRU_PET_SHOW_INFO& r) { r.wAptitudes[kAptHp] = 1400; }},
        {"growth", 166, 2, 1450, [](STRU_PET_SHOW_INFO& r) { r.wAptitudes[kAptGrowth] = 1450; }},
        {"savvy", 170, 2, 88, [](STRU_PET_SHOW_INFO& r) { r.wAptitudes[kAptSavvy] = 88; }},
    };
    for (const Case& c : cases) {
        STRU_PET_SHOW_INFO record;
        c.set(record);
        const PetShowInfoImage image = PackPetShowInfo(record);
        EXPECT_EQ(Read(image, c.offset, c.width), c.value) << c.field;
        // Unpacking and repacking must reproduce every byte, not only the field that was set.
        const PetShowInfoImage again = PackPetShowInfo(UnpackPetShowInfo(image));
        EXPECT_EQ(again, image) << c.field << " does not come back";
    }
}

// A default record packs its first id, its type id, the word at 10 and its colour id as all-ones.
TEST(PetRecords, FreshStateRecordImageHoldsTheNoneValues) {
    const PetShowInfoImage image = PackPetShowInfo(STRU_PET_SHOW_INFO());
    EXPECT_EQ(Read(image, 0, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Read(image, 8, 2), 0xFFFFu);
    EXPECT_EQ(Read(image, 10, 2), 0xFFFFu);
    EXPECT_EQ(Read(image, 108, 4), 0xFFFFFFFFu);
    // Bytes 136 to 140 are the five plan bytes. The case at 140 writes byF[4], so byF[0] sits at
    // 136, and each one defaults to 255.
    for (size_t i = 136; i < 141; ++i)
        EXPECT_EQ(image[i], 255) << i;
    EXPECT_EQ(image[13], 0);  // padding stays zero
}

// Fills name units 14, 16 … 38 with 'A' (thirteen units, one past the name field) and writes 200
// as the bound-skill count. Unpacking must cut the name at kPetNameUnits units with a terminator,
// and it must lower the count to kPetMarkedSkills.
TEST(PetRecords, ImageFromOutsideIsBoundedWhenRead) {
    PetShowInfoImage image = PackPetShowInfo(STRU_PET_SHOW_INFO());
    for (size_t i = 14; i < 40; i += 2)
        image[i] = 'A';  // thirteen units, no terminator
    image[48] = 200;
    const STRU_PET_SHOW_INFO record = UnpackPetShowInfo(image);
    EXPECT_EQ(std::wcslen(record.szName), static_cast<size_t>(kPetNameUnits));
    EXPECT_EQ(record.byMarkedSkillCount, kPetMarkedSkills);
}

// Assignment copies the name field but only kPetNameUnits units of it. Each text is given its own
// copy with the same contents, and a text the source lacks becomes null in the target. The arrays,
// flag and skill list are copied.
TEST(PetRecords, TypeRecordCopiesByItsRules) {
    STRU_PET_TYPE_INFO source;
    std::wcscpy(source.szName, L"ABCDEFGHIJKL");  // twelve characters, no room for a terminator before 12
    STRU_PET_TYPE_INFO::SetText(source.pszText1, L"first");
    source.nFigures[3] = 56;
    source.dwColourWords[2] = 0x20112233;
    source.byFlag = 0;
    source.skills.push_back(STRU_PET_SKILL_INFO{});
    source.skills[0].wSkillId = 12;

    STRU_PET_TYPE_INFO target;
    // Marks the unit just past the copied units; it must survive the assignment.
    target.szName[kPetNameUnits] = L'?';
    // The target starts with a second text that the source does not have, so the copy has to clear
    // it.
    STRU_PET_TYPE_INFO::SetText(target.pszText2, L"old");
    target = source;
    EXPECT_EQ(std::wstring(target.szName, 12), L"ABCDEFGHIJKL");
    EXPECT_EQ(target.szName[kPetNameUnits], L'?');
    ASSERT_NE(target.pszText1, nullptr);
    EXPECT_NE(target.pszText1, source.pszText1);
    EXPECT_EQ(std::wstring(target.pszText1), L"first");
    EXPECT_EQ(target.pszText2, nullptr);  // the source had none
    EXPECT_EQ(target.nFigures[3], 56);
    EXPECT_EQ(target.dwColourWords[2], 0x20112233u);
    EXPECT_EQ(target.byFlag, 0);
    ASSERT_EQ(target.skills.size(), 1u);
    EXPECT_EQ(target.skills[0].wSkillId, 12);

    const wchar_t* before = target.pszText1;
    // Assigning the record to itself must keep the same text pointer.
    target = *&target;
    EXPECT_EQ(target.pszText1, before);

    STRU_PET_TYPE_INFO shortName;
    std::wcscpy(shortName.szName, L"AB");
    target = shortName;
    EXPECT_EQ(std::wstring(target.szName), L"AB");
    // After the two-character name is copied, the unit at index 5 reads zero.
    EXPECT_EQ(target.szName[5], 0);
    EXPECT_EQ(target.pszText1, nullptr);
    // A fresh record's flag is 1, so the 0 set on the source proves that the flag is copied.
    EXPECT_EQ(STRU_PET_TYPE_INFO().byFlag, 1);
}

// The entry takes ten bytes, all little-endian: the two-byte id, then dwValueA at offset 2, then
// dwValueB at offset 6. Serialize returns the byte count whether it stores or loads.
TEST(PetRecords, SkillEntryWritesItsThreeFieldsAndReadsThemBack) {
    STRU_PET_SKILL_INFO skill;
    skill.wSkillId = 0x0102;
    skill.dwValueA = 0x03040506;
    skill.dwValueB = 7;
    CMemorySerializer out(64, SERIALIZE_STORE);
    EXPECT_EQ(skill.Serialize(&out, 0), 10);
    ASSERT_EQ(out.GetPos(), 10);
    const uint8_t* bytes = out.GetBlock();
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[1], 0x01);
    EXPECT_EQ(bytes[2], 0x06);
    EXPECT_EQ(bytes[6], 7);

    // Built from a pointer and a length, the serializer reads from that block.
    CMemorySerializer in(bytes, 10);
    STRU_PET_SKILL_INFO back;
    EXPECT_EQ(back.Serialize(&in, 0), 10);
    EXPECT_EQ(back.wSkillId, skill.wSkillId);
    EXPECT_EQ(back.dwValueA, skill.dwValueA);
    EXPECT_EQ(back.dwValueB, skill.dwValueB);

    // A short block is the serializer's failure, and it reaches the caller.
    CMemorySerializer tooShort(bytes, 4);
    // A four-byte block cannot hold the ten bytes. The throw passes out of Serialize uncaught, as
    // a const char*.
    EXPECT_THROW(back.Serialize(&tooShort, 0), const char*);
}

TEST(PetRecords, GradeCarryStepsAndCareItems) {
    struct Grade {
        uint32_t score;
        const wchar_t* text;
    };
    // The bands run like this: 16000 and above; 13500 to 15999; 11500 to 13499; 10000 to 11499;
    // below 10000. Each boundary is tested from both sides.
    for (const Grade& g : std::vector<Grade>{{16000, L"传奇"}, {15999, L"史诗"}, {13500, L"史诗"}, {13499, L"精品"},
                                             {11500, L"精品"}, {11499, L"优秀"}, {10000, L"优秀"}, {9999, L"普通"}})
        EXPECT_STREQ(KZ::PetGrade(g.score).text, g.text) << g.score;

    STRU_PET_SHOW_INFO pet;
    pet.wAptitudes[kAptGrowth] = 1000;
    pet.wAptitudes[kAptHp] = 1;
    pet.wAptitudes[kAptSpeed] = 2;
    // Index 1 holds 500, but the expected score is the same as if it held nothing.
    pet.wAptitudes[1] = 500;  // between the aptitudes: not counted
    EXPECT_EQ(KZ::PetGradeScore(pet, 3), 5u * (300 + 1000) + 3);

    // Steps 0 to 3 need nothing. Steps 4 to 7 need 1, 3, 9 and 27, each three times the one
    // before. Steps 8 and 9 give -1.
    const int32_t needs[] = {0, 0, 0, 0, 1, 3, 9, 27, -1, -1};
    for (uint8_t m = 0; m < 10; ++m)
        EXPECT_EQ(KZ::PetCarryStepNeed(m), needs[m]) << int(m);

    struct Care {
        uint32_t type;
        bool care;
    };
    // All true cases have 6019 in the four digits just above the last three, whatever the higher
    // digits are. Turning those digits into 6031, 5019 or 6020 gives false.
    for (const Care& c : std::vector<Care>{{106019001, true}, {6019000, true}, {1106019999, true},
                                           {106031001, false}, {105019001, false}, {106020001, false}})
        EXPECT_EQ(KZ::IsPetCareType(c.type), c.care) << c.type;
}

}  // namespace
