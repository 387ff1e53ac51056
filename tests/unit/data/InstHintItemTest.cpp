/*
 * Tests for instance, hint and item records. Instance info and its trigger set are round-tripped
 * through archive versions 1 to 4, and the test checks which fields each version drops. Hint info,
 * with actions, dialogs and rich text, is round-tripped in versions 1 and 2. The item extension
 * record is checked for its wire order, the copy of value 2 that wins, length and count clamps,
 * map position packing and attribute decoding. MakeTrigger and FillInst give every field a
 * non-default value, so any field a version loses shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "data/HintData.h"
#include "data/InstData.h"
#include "data/ItemData.h"
#include "DataTestUtil.h"

using namespace datatest;

namespace {

// The trigger's condition value, action argument and care event all carry `id`, so after a swap a
// moved trigger can be recognised by its action argument alone.
STRU_INST_TRIGGER MakeTrigger(uint16_t id)
{
    STRU_INST_TRIGGER t;
    t.id = id;
    std::wcscpy(t.name, L"触发器");
    KZ::ICondition* c = CreateCondition(0);
    c->SetCode(MakeCondCode(16, 1));
    c->SetCompare(COND_EQ);
    c->SetValues(id);
    // The condition is used without being created here, so a new trigger already holds one.
    t.condition->Add(c);
    auto* a = new STRU_GLOBAL_ACTION();
    a->dwKind = 11;
    a->AddArg(MakeCondCode(6, 31), id);
    a->byFlag = 1;
    t.actions.push_back(a);
    STRU_CARE_EVENT_INFO ev;
    ev.cKind = 2;
    ev.nValue1 = id;
    t.careEvents.push_back(ev);
    return t;
}

// The word lists (version 2), attribL, attribO and showProgress (version 3), and levelLimit,
// progressTotal and text (version 4) all get non-default values, so each version's losses can be
// checked. Triggers 1 and 4 fill the trigger set.
void FillInst(STRU_INST_INFO& inst)
{
    inst.instanceId = 501;
    std::wcscpy(inst.name, L"幽暗洞穴");
    inst.attribA = 1;
    inst.attribB = 2;
    inst.attribD = 4;
    inst.attribI = 9;
    inst.attribJ = -1;
    inst.attribL = 3;
    inst.attribO = 77;
    inst.showProgress = 1;
    inst.levelLimit = 20;
    inst.progressTotal = 3;
    inst.attribQ = 99;
    inst.text = L"洞穴深处有宝藏。";
    inst.enterPoints.push_back(STRU_ENTER_POINT{});
    inst.enterPoints.back().value1 = 1001;
    inst.wordList1 = {1, 2};
    inst.wordList2 = {3};
    STRU_USER_COND uc;
    uc.value = 5;
    std::wcscpy(uc.text, L"击杀首领");
    inst.userConds1.push_back(uc);
    inst.triggers.SetTrigger(MakeTrigger(1));
    inst.triggers.SetTrigger(MakeTrigger(4));
}

} // namespace

TEST(InstData, EveryArchiveVersionRoundTrips)
{
    // Each version writes and reads with the same number; only the expected record changes.
    for (int v = 1; v <= 4; ++v) {
        STRU_INST_INFO inst;
        FillInst(inst);
        std::vector<uint8_t> bytes = Store(inst, v);
        ASSERT_FALSE(bytes.empty()) << v;
        STRU_INST_INFO back;
        EXPECT_EQ(Load(back, bytes, v), static_cast<int>(bytes.size())) << v;
        // Fields that a version does not carry keep their defaults.
        STRU_INST_INFO expected;
        FillInst(expected);
        if (v < 2) {
            expected.wordList1.clear();
            expected.wordList2.clear();
        }
        if (v < 3) {
            expected.attribL = 1;
            expected.attribO = 0;
            expected.showProgress = 0;
        }
        if (v < 4) {
            expected.levelLimit = 0;
            expected.progressTotal = 0;
            expected.text.clear();
        }
        EXPECT_TRUE(back.SameAs(expected)) << v;
    }
}

TEST(InstData, TriggerSetPlacementByVersion)
{
    STRU_INST_INFO_BASE base;
    std::vector<uint8_t> v3 = Store(base, 3);
    // After id, empty name, two empty lists and attribQ: an empty trigger set (u32 0, u16 0).
    const size_t at = 2 + 2 + 2 + 2 + 4;
    EXPECT_EQ(std::vector<uint8_t>(v3.begin() + at, v3.begin() + at + 6), std::vector<uint8_t>(6, 0));

    STRU_INST_INFO full;
    FillInst(full);
    std::vector<uint8_t> bytes = Store(full, 3);
    STRU_INST_INFO_BASE asBase;
    // The base type consumes every byte of the full record's version 3 image, so it reads past the
    // trigger bytes instead of stopping before them.
    EXPECT_EQ(Load(asBase, bytes, 3), static_cast<int>(bytes.size())); // skips the triggers
    STRU_INST_INFO asFull;
    EXPECT_EQ(Load(asFull, bytes, 3), static_cast<int>(bytes.size()));
    EXPECT_EQ(asFull.triggers.GetCount(), 2);

    STRU_INST_INFO_BASE fresh;
    std::vector<uint8_t> v4 = Store(fresh, 4);
    STRU_INST_INFO_BASE back;
    ASSERT_EQ(Load(back, v4, 4), static_cast<int>(v4.size()));
    // A default-built base keeps attribA 255 and attribL 1 through a version 4 round trip.
    EXPECT_EQ(back.attribA, 255);
    EXPECT_EQ(back.attribL, 1);
    // A second read appends to the lists.
    STRU_INST_INFO twice;
    std::vector<uint8_t> once = Store(full, 4);
    Load(twice, once, 4);
    Load(twice, once, 4);
    // Two words loaded twice give four, and triggers 1 and 4 loaded twice give four entries, so
    // loading adds duplicate ids instead of replacing them the way SetTrigger does.
    EXPECT_EQ(twice.wordList1.size(), 4u);
    EXPECT_EQ(twice.triggers.GetCount(), 4);
}

TEST(InstData, TriggerSetEditing)
{
    STRU_INST_TRIGGERS set;
    // maxId starts at 3, and adding trigger 7 raises it to 7.
    set.maxId = 3;
    set.SetTrigger(MakeTrigger(7));
    EXPECT_EQ(set.maxId, 7u);
    STRU_INST_TRIGGER replacement = MakeTrigger(7);
    std::wcscpy(replacement.name, L"新");
    set.SetTrigger(replacement);
    // Setting an existing id replaces that trigger, so the count stays at 1.
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_STREQ(set.FindTrigger(7)->name, L"新");
    set.SetTrigger(MakeTrigger(2));
    EXPECT_TRUE(set.RemoveTrigger(7));
    // Removing 7 leaves only trigger 2, yet maxId becomes 6, one below the removed id rather than
    // the highest id left.
    EXPECT_EQ(set.maxId, 6u);
    // Removing an absent id still reports true.
    EXPECT_TRUE(set.RemoveTrigger(99));
    EXPECT_EQ(set.FindTrigger(99), nullptr);
    // Only one trigger is left, so index 1 is out of range.
    EXPECT_FALSE(set.SwapTriggersAt(0, 1));
    set.SetTrigger(MakeTrigger(5));
    EXPECT_TRUE(set.SwapTriggers(2, 5));
    EXPECT_EQ(set.triggers[0].id, 5);
    // The moved entry carries its own action argument 5, so whole triggers trade places, not just
    // their ids.
    EXPECT_EQ(set.triggers[0].actions[0]->args[0]->GetInt(), 5);

    STRU_INST_INFO inst;
    FillInst(inst);
    STRU_INST_INFO_BASE base(inst);
    EXPECT_EQ(base.wordList1, inst.wordList1);
    // Assigning the base back replaces the full record's trigger set, leaving it empty with maxId
    // 0.
    inst = base;
    EXPECT_EQ(inst.triggers.GetCount(), 0);
    EXPECT_EQ(inst.triggers.maxId, 0u);

    STRU_USER_COND longName;
    for (int i = 0; i < 40; ++i)
        longName.text[i] = L'字';
    STRU_USER_COND copy(longName);
    // All 40 characters written into the source text are still there in the copy.
    EXPECT_EQ(std::wcslen(copy.text), 40u);
}

TEST(HintData, RoundTripsInBothActionForms)
{
    // The same hint is stored and loaded at version 1 and at version 2.
    for (int v : {1, 2}) {
        STRU_HINT_INFO hint;
        hint.id = 12;
        std::wcscpy(hint.name, L"背包提示");
        KZ::ICondition* c = CreateCondition(0);
        c->SetCode(MakeCondCode(1, 1));
        c->SetValues(3);
        hint.condition->Add(c);
        auto* a = new STRU_GLOBAL_ACTION();
        a->dwKind = 2;
        a->byFlag = 6;
        hint.actions.push_back(a);
        STRU_HINT_DIALOG d;
        d.id = 1;
        std::wcscpy(d.windowName, L"PlayerItemFrame");
        d.area = {10, 20, 110, 220};
        STRU_FORMAT_TEXT run;
        // Every bit of the colour is set, so no byte of it can be lost unnoticed.
        run.colour = 0xFFFFFFFFu;
        d.rich2.AppendString(run, L"点击这里打开背包");
        hint.dialogs.AddDialog(d);
        STRU_CARE_EVENT_INFO ev;
        ev.nValue1 = 4;
        hint.careEvents.push_back(ev);

        std::vector<uint8_t> bytes = Store(hint, v);
        ASSERT_FALSE(bytes.empty());
        STRU_HINT_INFO back;
        EXPECT_EQ(Load(back, bytes, v), static_cast<int>(bytes.size())) << v;
        EXPECT_TRUE(back.SameAs(hint)) << v;
        EXPECT_EQ(back.actions[0]->byFlag, 6); // actions always carry their flag
    }
    STRU_HINT_DIALOG d;
    d.area = {10, 20, 110, 220};
    std::vector<uint8_t> bytes = Store(d, 2);
    // Eight bytes of dialog fields come before the area.
    const size_t at = 2 + 2 + 2 + 2;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 4), Le32(10));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at + 4, bytes.begin() + at + 8), Le32(110));
    // The area goes on the wire as its first, third and then second value: 10, 110, 20.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at + 8, bytes.begin() + at + 12), Le32(20));
    STRU_CARE_EVENT_INFO fresh;
    // A default care event writes 0xFF as its first byte.
    EXPECT_EQ(Store(fresh, 0)[0], 0xFF);
}

TEST(HintData, DialogListAndAssignment)
{
    STRU_HINT_DIALOGS list;
    for (uint16_t id : {3, 7, 5}) {
        STRU_HINT_DIALOG d;
        d.id = id;
        list.AddDialog(d);
    }
    // highestId follows the largest id added, 7, whatever the order of adding.
    EXPECT_EQ(list.highestId, 7u);
    STRU_HINT_DIALOG again;
    again.id = 5;
    again.byte2 = 9;
    list.AddDialog(again);
    // Adding id 5 again replaces that dialog, so the list stays at three and byte2 becomes 9.
    EXPECT_EQ(list.dialogs.size(), 3u);
    EXPECT_EQ(list.FindDialog(5)->byte2, 9);
    EXPECT_EQ(list.FindDialog(4), nullptr);
    list.RemoveDialog(7);
    // As with triggers, removing 7 leaves highestId at one below it, 6, rather than at 5.
    EXPECT_EQ(list.highestId, 6u);
    EXPECT_FALSE(list.RemoveDialogAt(5));
    // Two dialogs are left, so index 2 is out of range.
    EXPECT_FALSE(list.SwapDialogsAt(0, 2));

    // The highest id stops at 0: an empty list, and a dialogue whose id is 0.
    STRU_HINT_DIALOGS empty;
    // Removing from an empty list still reports true and leaves highestId at 0 rather than going
    // below it.
    EXPECT_TRUE(empty.RemoveDialog(0));
    EXPECT_EQ(empty.highestId, 0u);
    STRU_HINT_DIALOG zero;
    empty.AddDialog(zero);
    EXPECT_TRUE(empty.RemoveDialogAt(0));
    EXPECT_EQ(empty.highestId, 0u);
    EXPECT_TRUE(empty.dialogs.empty());

    STRU_HINT_INFO source;
    source.actions.push_back(new STRU_GLOBAL_ACTION());
    source.actions.back()->dwKind = 1;
    STRU_HINT_INFO target;
    target.actions.push_back(new STRU_GLOBAL_ACTION());
    target.actions.back()->dwKind = 99;
    target = source;
    ASSERT_EQ(target.actions.size(), 1u); // the target's old actions do not survive
    EXPECT_EQ(target.actions[0]->dwKind, 1u);
    EXPECT_TRUE(target.SameAs(source));
}

// Round-trips an item through the buffer serializer, then checks the wire order of the primary
// words, which copy of value 2 is kept, and how the extra length and pair count are clamped on
// load.
TEST(ItemData, WireOrderClampsAndRoundTrip)
{
    STRU_ITEM_EXT_INFO item;
    item.dwValue1 = 10001;
    item.dwValue2 = 5;
    item.byKind = 2;
    for (int i = 0; i < 5; ++i)
        item.wPrimary[i] = static_cast<uint16_t>(i + 1);
    item.f21 = 60;
    item.nExtraLen = 21;
    item.extraData[0] = 0xAA;
    item.byPairCount = 2;
    item.pairs[0] = {60, 7};
    item.pairs[1] = {61, -7};
    std::vector<uint8_t> bytes = Store(item, 0);
    ASSERT_FALSE(bytes.empty());
    // Nine bytes come before the first primary word, which on the wire is wPrimary[2], holding 3.
    EXPECT_EQ(bytes[9] | (bytes[10] << 8), 3); // primary words go 2, 0, 3, 1, 4
    STRU_ITEM_EXT_INFO back;
    EXPECT_EQ(Load(back, bytes, 0), static_cast<int>(bytes.size()));
    EXPECT_TRUE(back == item);

    // The second copy of value 2 on the wire is the one kept.
    std::vector<uint8_t> twice = bytes;
    // Offset 19 is the low byte of the second copy of value 2; after the reload dwValue2 is 9, so
    // the later copy wins.
    twice[19] = 9;
    Load(back, twice, 0);
    EXPECT_EQ(back.dwValue2, 9u);

    // extraLen and pairs are the values written to the wire; keptLen and keptPairs are what the
    // record should hold after loading.
    struct Case {
        int32_t extraLen;
        uint8_t pairs;
        int32_t keptLen;
        uint8_t keptPairs;
    };
    // A length of 100 is cut to 64 and a count of 80 to 75, a length of -5 becomes 0, and 64 and
    // 75 pass unchanged.
    const std::vector<Case> kCases{{100, 80, 64, 75}, {-5, 0, 0, 0}, {64, 75, 64, 75}};
    for (const Case& c : kCases) {
        // Hand-built wire image: the fixed fields, then the length and the count as given.
        STRU_ITEM_EXT_INFO zero;
        zero.nExtraLen = 0;
        std::vector<uint8_t> head = Store(zero, 0);
        // With no extra data and no pairs, the last five bytes are the 4-byte length and the
        // 1-byte count, so cutting them leaves the fixed fields.
        head.resize(head.size() - 4 - 1);
        std::vector<uint8_t> wire = head;
        std::vector<uint8_t> len = Le32(static_cast<uint32_t>(c.extraLen));
        wire.insert(wire.end(), len.begin(), len.end());
        wire.insert(wire.end(), static_cast<size_t>(c.keptLen), 0x11);
        wire.push_back(c.pairs);
        // Each pair takes five bytes. Only the kept bytes are present, and Load must still return
        // the full wire size, so reading consumes exactly the clamped amounts.
        wire.insert(wire.end(), static_cast<size_t>(c.keptPairs) * 5, 0);
        STRU_ITEM_EXT_INFO got;
        EXPECT_EQ(Load(got, wire, 0), static_cast<int>(wire.size())) << c.extraLen;
        EXPECT_EQ(got.nExtraLen, c.keptLen);
        EXPECT_EQ(got.byPairCount, c.keptPairs);
    }
}

TEST(ItemData, MapPositionAndDescriptions)
{
    uint8_t block[64] = {};
    STRU_ITEM_MAP_POS pos;
    pos.dwMapId = 12;
    pos.x = 30;
    pos.y = -4;
    // The packed position takes 21 bytes, and byte 3 is 0 for a position with coordinates.
    EXPECT_EQ(PackItemMapPos(block, sizeof(block), pos), 21);
    EXPECT_EQ(block[3], 0);
    STRU_ITEM_MAP_POS out;
    EXPECT_EQ(UnpackItemMapPos(block, 21, out), 1);
    EXPECT_EQ(out.dwMapId, 12u);
    EXPECT_EQ(out.y, -4);
    STRU_ITEM_MAP_POS preset;
    preset.x = preset.y = -1;
    // 20 bytes are one short of 21, and 3 bytes cannot hold the byte at offset 3, so both calls
    // return -1.
    EXPECT_EQ(UnpackItemMapPos(block, 20, preset), -1);
    EXPECT_EQ(UnpackItemMapPos(block, 3, preset), -1);
    block[3] = 1;
    EXPECT_EQ(UnpackItemMapPos(block, 4, preset), 1);
    // With byte 3 set to 1, four bytes are enough and x is not written, so it keeps its preset -1.
    EXPECT_EQ(preset.x, -1);

    STRU_ITEM_TIP_INFO tip;
    EXPECT_EQ(tip.GetSlot(0), 1);
    // An unfilled tip reads 1 for slot 0 and 255 for slot 128.
    EXPECT_EQ(tip.GetSlot(128), 255);
    DecodeItemAttribMap(tip, {{60, 7}, {133, 5}, {1, 300}, {48, 70000}, {2, 0x10}});
    EXPECT_EQ(tip.nValues[5], 7);
    // Attribute 60 fills nValues[5] with 7, while slot 133 reads -1.
    EXPECT_EQ(tip.GetSlot(133), -1);
    EXPECT_EQ(tip.a1, 300 & 0xFF);
    EXPECT_EQ(tip.slotA, 300 & 0xFF);
    // Attribute 1 puts the low byte of 300, which is 44, into a1 and slotA; attribute 48 keeps the
    // low 16 bits of 70000, which is 4464, in slotB.
    EXPECT_EQ(tip.slotB, 70000 & 0xFFFF);
    EXPECT_EQ(tip.GetSlot(2), 0x10);
    ResetItemAttribs(tip);
    EXPECT_EQ(tip.slotA, 0);
    // Resetting puts slotA back to 0 and slot 23 back to 255.
    EXPECT_EQ(tip.GetSlot(23), 255);
}
