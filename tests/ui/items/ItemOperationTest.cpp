// The routines the item-operation windows share: bag areas and pages, the hero's word, level colours,
// the slot reference's byte layout, locking in the bag an item came from, and the operation's answer.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "frames/items/ItemOperation.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItemOps.h"

namespace {

// Slots below 60 and from 90 upward lie in area 0 with twenty slots a page, so slot 59 is on page
// 59/20 = 2 and slot 255 on page 12. Slots 60 to 69 form area 1, always on page 4, and 70 to 89
// form area 2, always on page 3.
TEST(ItemOperation, BagAreaAndPageOfSlot) {
    struct Case {
        int slot, area, page;
    };
    const std::vector<Case> cases = {{0, 0, 0},  {19, 0, 0},  {20, 0, 1},  {59, 0, 2},   {60, 1, 4},
                                     {69, 1, 4}, {70, 2, 3},  {89, 2, 3},  {90, 0, 4},   {100, 0, 5},
                                     {255, 0, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(KZ::GetBagAreaOfSlot(static_cast<uint8_t>(c.slot)), c.area) << c.slot;
        EXPECT_EQ(KZ::GetBagPageOfSlot(static_cast<uint8_t>(c.slot)), c.page) << c.slot;
    }
}

// Value 0 gets one word, and any other value gets the second one: 1 and 2 give the same string.
TEST(ItemOperation, GenderWord) {
    EXPECT_EQ(std::wstring(KZ::GetGenderWord(0)), L"小伙子");
    EXPECT_EQ(std::wstring(KZ::GetGenderWord(1)), L"姑娘");
    EXPECT_EQ(std::wstring(KZ::GetGenderWord(2)), L"姑娘");
}

// With hero level 50, red starts above 60, orange covers 54 to 60, yellow covers 46 to 53, green
// covers 30 to 45, and white is everything lower. Level 255 is always yellow, whatever the hero's
// level.
TEST(ItemOperation, LevelDiffColourBands) {
    const uint32_t red = 0xFFFF0000u, orange = 0xFFFF8A00u, yellow = 0xFFFFFF00u, green = 0xFF54FF00u,
                   white = 0xFFFFFFFFu;
    struct Case {
        int level, hero;
        uint32_t colour;
    };
    const std::vector<Case> cases = {
        {61, 50, red},    {254, 50, red},   {60, 50, orange}, {59, 50, orange}, {54, 50, orange},
        {53, 50, yellow}, {46, 50, yellow}, {45, 50, green},  {30, 50, green},  {29, 50, white},
        {0, 50, white},   {255, 50, yellow}, {255, 0, yellow}, {255, 254, yellow},
        // A low hero level: the lower bounds go negative and nothing falls below them.
        {0, 3, yellow},   {6, 3, yellow},   {7, 3, orange},   {14, 3, red},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KZ::LevelDiffColour(static_cast<uint8_t>(c.level), static_cast<uint8_t>(c.hero)), c.colour)
            << c.level << " against " << c.hero;
}

// The hero's level is fetched at call time, so raising it from 50 to 60 moves item level 61 from
// red (above 60) to yellow (61 is at most 60 + 3).
TEST(ItemOperation, LevelDiffColourReadsTheHeroEachCall) {
    quenby::Sim().Reset();
    quenby::Sim().Hero().level = 50;
    EXPECT_EQ(KZ::GetLevelDiffColour(61), 0xFFFF0000u);
    quenby::Sim().Hero().level = 60;
    EXPECT_EQ(KZ::GetLevelDiffColour(61), 0xFFFFFF00u);
}

// The offsets fix the byte layout as count, position, type id and bag id. A fresh reference is
// empty: position 255 in bag 2.
TEST(ItemOperation, SlotReferenceLayout) {
    static_assert(offsetof(STRU_ITEM_SLOT_REF, count) == 0, "");
    static_assert(offsetof(STRU_ITEM_SLOT_REF, position) == 2, "");
    static_assert(offsetof(STRU_ITEM_SLOT_REF, typeId) == 4, "");
    static_assert(offsetof(STRU_ITEM_SLOT_REF, bagId) == 8, "");
    const STRU_ITEM_SLOT_REF fresh;
    EXPECT_EQ(fresh.count, 0);
    EXPECT_EQ(fresh.position, 255);
    EXPECT_EQ(fresh.typeId, 0);
    EXPECT_EQ(fresh.bagId, 2);
    EXPECT_FALSE(KZ::IsSlotFilled(fresh));
}

TEST(ItemOperation, SlotsLockAndReleaseInTheirOwnBag) {
    quenby::Sim().Reset();
    quenby::BagItems().items[{2, 4}] = quenby::MakeBagItem(1, 100, 1, 1);
    quenby::BagItems().items[{5, 4}] = quenby::MakeBagItem(20, 200, 3, 10);
    IGameCore* core = GetGlobalGameCore();

    // The brace order is count 3, position 4, type 200 and bag 5. This position also holds an item
    // in bag 2, and only bag 5's item may be held.
    STRU_ITEM_SLOT_REF slot{3, 4, 200, 5};
    ASSERT_TRUE(KZ::LockBagItem(core, slot.bagId, slot.position));
    EXPECT_TRUE(quenby::BagItems().held.count({5, 4}));
    EXPECT_FALSE(quenby::BagItems().held.count({2, 4}));
    ASSERT_NE(KZ::SlotItem(core, slot), nullptr);
    EXPECT_EQ(KZ::SlotItem(core, slot)->GetTypeId(), 200u);

    // Releasing empties the reference and puts its bag back to 2, so a second release has nothing
    // to free.
    EXPECT_TRUE(KZ::ReleaseSlot(core, slot));
    EXPECT_FALSE(quenby::BagItems().held.count({5, 4}));
    EXPECT_FALSE(KZ::IsSlotFilled(slot));
    EXPECT_EQ(slot.bagId, 2);
    // An empty slot releases nothing, and a position without an item cannot be held.
    EXPECT_FALSE(KZ::ReleaseSlot(core, slot));
    EXPECT_FALSE(KZ::LockBagItem(core, 2, 9));
    EXPECT_EQ(KZ::SlotItem(core, slot), nullptr);
}

TEST(ItemOperation, RequestIsRecordedAndAnswered) {
    quenby::Sim().Reset();
    std::vector<uintptr_t> seen;
    quenby::ItemOps().answerCode = KZ::kItemOpSuccess;
    // Each reference is printed as bag:position x count # type, so {1, 7, 100, 2} becomes
    // "2:7x1#100". The operation code comes first and the two trailing numbers are passed through
    // unchanged.
    GetGlobalGameCore()->GetHero()->RequestItemOperation(KZ::kItemOpStarSmash, {{1, 7, 100, 2}, {2, 3, 200, 5}}, 0, 9);
    ASSERT_EQ(quenby::Sim().CountRequests("IHero::RequestItemOperation"), 1u);
    const quenby::SimRequest& r = quenby::Sim().Requests().back();
    EXPECT_EQ(r.args, (std::vector<std::string>{"4", "2:7x1#100", "5:3x2#200", "0", "9"}));
}

TEST(ItemOperation, AnswerRecord) {
    // The answer arrives as an integer that holds the record's address. ItemOpResultOf converts it
    // back and gives null for 0. The no-text code has no hint to show, while a hint id such as
    // 7046 does.
    STRU_ITEM_OP_RESULT result{KZ::kItemOpSuccess, KZ::kItemOpRecast};
    const STRU_ITEM_OP_RESULT* read = KZ::ItemOpResultOf(reinterpret_cast<uintptr_t>(&result));
    ASSERT_EQ(read, &result);
    EXPECT_EQ(read->operation, KZ::kItemOpRecast);
    EXPECT_EQ(KZ::ItemOpResultOf(0), nullptr);
    EXPECT_FALSE(KZ::HasItemOpText(KZ::kItemOpNoText));
    EXPECT_TRUE(KZ::HasItemOpText(7046));
}

}  // namespace
