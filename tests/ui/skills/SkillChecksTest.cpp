// The checks the study windows and the shortcut bar make before a request, as tables.
#include <gtest/gtest.h>

#include "frames/skills/SkillUse.h"

using namespace KZ;

// Each case packs a kind and a 16-bit object with MakeShortcutId and reads the parts back. For
// example, object 2<<8|5 is 0x0205 and gives id 0x000E0205; the line is its high byte 2 and the
// number its low byte 5. The kind is expected back from the third byte.
TEST(ShortcutIdTest, KindLineAndNumberPackIntoTheLowThreeBytes) {
    struct Case {
        uint8_t kind;
        uint16_t object;
        uint32_t id;
        uint8_t line, number;
    } cases[] = {
        {kShortcutBattleSkill, 2 << 8 | 5, 0x000E0205, 2, 5},
        {kShortcutFreeMove, 3, 0x000F0003, 0, 3},
        {kShortcutLifePro, 0x00FF, 0x001000FF, 0, 255},
        {kShortcutMarriage, 0, 0x00130000, 0, 0},
    };
    for (const Case& c : cases) {
        const uint32_t id = MakeShortcutId(c.kind, c.object);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(ShortcutKind(id), c.kind);
        EXPECT_EQ(ShortcutLine(id), c.line);
        EXPECT_EQ(ShortcutNumber(id), c.number);
        // Every case leaves the top byte zero, so an id uses only the low three bytes.
        EXPECT_EQ(id >> 24, 0u);
    }
}

TEST(ShortcutRecordTest, IdsAreReadFieldByFieldOnlyFromASuccessfulRecord) {
    uint8_t record[kShortcutRecordSize] = {};
    // Writes v least significant byte first. For example, 0x1234 becomes 34 12 00 00.
    auto put = [&](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b)
            record[at + b] = static_cast<uint8_t>(v >> (8 * b));
    };
    put(0, kResultOk);
    // Eight ids sit four bytes apart from kShortcutRecordIds, each with a different low byte, so a
    // misplaced read would show up.
    for (int i = 0; i < 8; ++i)
        put(kShortcutRecordIds + 4 * i, 0x000E0000u + static_cast<uint32_t>(i));
    uint32_t ids[8] = {};
    ASSERT_TRUE(ReadShortcutRecord(record, ids));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ids[i], 0x000E0000u + static_cast<uint32_t>(i));
    EXPECT_EQ(kShortcutRecordSize, 1076u);

    // Filled with 7 so the test can tell that a refused record leaves the output untouched.
    uint32_t kept[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    // Overwriting the result field with a value other than kResultOk must make the whole record
    // fail.
    put(0, 0x1234);
    EXPECT_FALSE(ReadShortcutRecord(record, kept));
    EXPECT_FALSE(ReadShortcutRecord(nullptr, kept));
    EXPECT_EQ(kept[0], 7u);
}

// Base meets every condition, and each case changes one field through with(). Pay is compared even
// for refused cases: gold 300, crystals 150 and cost 500 are refused, yet still expect 300 gold
// and 200 crystals.
TEST(StudyCheckTest, ConditionsAndPaymentOfOneLevel) {
    struct Case {
        const char* what;
        STRU_STUDY_CHECK check;
        bool allowed;
        uint32_t gold, crystals;
    };
    STRU_STUDY_CHECK base;
    base.hasNextLevel = true;
    base.isFirstLine = true;
    base.lineLevel = 4;
    base.firstLineLevel = 4;
    base.heroLevel = 20;
    base.experience = 1000;
    base.experienceCost = 1000;
    base.moneyCost = 300;
    base.gold = 1000;
    base.crystals = 0;
    auto with = [&](auto change) {
        STRU_STUDY_CHECK c = base;
        change(c);
        return c;
    };
    const Case cases[] = {
        {"all met", base, true, 300, 0},
        {"highest level", with([](auto& c) { c.hasNextLevel = false; }), false, 300, 0},
        {"second line not below the first", with([](auto& c) { c.isFirstLine = false; }), false, 300, 0},
        {"second line below the first", with([](auto& c) { c.isFirstLine = false; c.lineLevel = 3; }), true, 300, 0},
        {"first line unlearned", with([](auto& c) { c.isFirstLine = false; c.firstLineLevel = 0; c.lineLevel = 0; }),
         false, 300, 0},
        {"line 25 at hero 20", with([](auto& c) { c.lineLevel = 25; }), false, 300, 0},
        {"line 24 at hero 20", with([](auto& c) { c.lineLevel = 24; }), true, 300, 0},
        {"one experience short", with([](auto& c) { c.experience = 999; }), false, 300, 0},
        {"gold 300 crystals 150 cost 500", with([](auto& c) { c.moneyCost = 500; c.gold = 300; c.crystals = 150; }),
         false, 300, 200},
        {"gold 300 crystals 250 cost 500", with([](auto& c) { c.moneyCost = 500; c.gold = 300; c.crystals = 250; }),
         true, 300, 200},
        {"cost equal to gold", with([](auto& c) { c.gold = 300; }), true, 300, 0},
        {"sum past 32 bits", with([](auto& c) { c.moneyCost = 0xFFFFFFF0u; c.gold = 0xFFFFFFF0u - 1; c.crystals = 0x20; }),
         true, 0xFFFFFFEFu, 1},
    };
    for (const Case& c : cases) {
        STRU_STUDY_PAY pay;
        EXPECT_EQ(StudyAllowed(c.check, &pay), c.allowed) << c.what;
        EXPECT_EQ(pay.gold, c.gold) << c.what;
        EXPECT_EQ(pay.crystals, c.crystals) << c.what;
    }
}

// Base has gold 999 against a cost of 1000, so only the 1000 crystals cover it.
TEST(LifeProCheckTest, RefusalsComeInOrder) {
    struct Case {
        const char* what;
        STRU_LIFE_PRO_CHECK check;
        int32_t result;
    };
    STRU_LIFE_PRO_CHECK base;
    base.moneyCost = 1000;
    base.gold = 999;
    base.crystals = 1000;
    base.experience = 500;
    base.experienceCost = 500;
    auto with = [&](auto change) {
        STRU_LIFE_PRO_CHECK c = base;
        change(c);
        return c;
    };
    // "five learned" also zeroes the crystals, so money would fail too. Its expected 25000 rather
    // than 25001 shows the learned-count check comes first. Raising an already learned one skips
    // that check.
    const Case cases[] = {
        {"crystals alone cover", base, kLifeProOk},
        {"neither covers", with([](auto& c) { c.crystals = 999; }), 25001},
        {"experience one short", with([](auto& c) { c.experience = 499; }), 25002},
        {"five learned", with([](auto& c) { c.learnedCount = 5; c.crystals = 0; }), 25000},
        {"five learned, raising a learned one", with([](auto& c) { c.learnedCount = 5; c.learned = true; }), kLifeProOk},
        {"already known", with([](auto& c) { c.alreadyKnown = true; }), kLifeProSilent},
        {"raise without money", with([](auto& c) { c.learned = true; c.gold = 0; c.crystals = 0; }), 25001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLifePro(c.check), c.result) << c.what;
}
