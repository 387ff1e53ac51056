/*
 * Unit tests for the game event set and its event and action records. MakeEvent builds heap events
 * with optional level gates and one argument per action, and the tests round-trip them through the
 * buffer serializer and the file serializer. They also cover the id remap for old ids, the
 * argument limit, firing order and result, removal past 256 events, item-rule events built from a
 * condition tree, and truncated input. FixedChecker supplies one condition value and
 * RecordingExecutor logs each action kind, so FireEvent's walk can be traced. Temporary files are
 * created with mkstemp and removed at the end of each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>

#include <unistd.h>

#include "data/GameEvent.h"
#include "public/Trevalle/FileSerialize.h"
#include "DataTestUtil.h"

using namespace datatest;

namespace {

// Answers only the code MakeCondCode(1, 1), with `level`, and refuses every other code; the
// minimum-level gate built by MakeEvent reads exactly that code.
class FixedChecker : public IConditionChecker {
public:
    int64_t level = 0;
    uint32_t lastContext3 = 0;
    bool GetValue(const STRU_COND_CHECK_CONTEXT* ctx, int64_t code, int64_t* out) override
    {
        // Recorded before the code check, so a refused lookup still leaves the context that
        // FireEvent passed in.
        lastContext3 = ctx->dwContext3;
        if (code != MakeCondCode(1, 1))
            return false;
        *out = level;
        return true;
    }
};

// Records each action it is handed; answers with the kind's entry of `answers`, else "not handled".
class RecordingExecutor : public IGameActionExecutor {
public:
    std::vector<uint32_t> kinds;
    // Keyed by action kind; a kind missing here answers kCondPassed, the same value FireEvent
    // returns when nothing ran.
    std::map<uint32_t, uint32_t> answers;
    uint32_t Execute(uint32_t kind, int, std::vector<STRU_ACTION_PARM*>*) override
    {
        kinds.push_back(kind);
        auto it = answers.find(kind);
        return it == answers.end() ? kCondPassed : it->second;
    }
};

// minLevel -1 means no condition; otherwise a complex condition gets one child requiring the value
// under code (1, 1) to be at least minLevel. Each action kind k gets one argument under code (6,
// 9) holding k * 10, so kind 3 carries 30. The tests hand the result straight to AddEvent.
STRU_GLOBAL_EVENT_INFO* MakeEvent(uint32_t id, std::vector<uint32_t> actionKinds, int64_t minLevel = -1)
{
    auto* ev = new STRU_GLOBAL_EVENT_INFO();
    ev->dwId = id;
    std::wcscpy(ev->szName, L"事件");
    if (minLevel >= 0) {
        // Kind 1 is cast to the complex condition type, which takes children through Add.
        ev->pCondition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
        KZ::ICondition* c = CreateCondition(0);
        c->SetCode(MakeCondCode(1, 1));
        c->SetCompare(COND_GE);
        c->SetValues(minLevel);
        ev->pCondition->Add(c);
    }
    for (uint32_t k : actionKinds) {
        auto* a = new STRU_GLOBAL_ACTION();
        a->dwKind = k;
        a->AddArg(MakeCondCode(6, 9), k * 10);
        ev->actions.push_back(a);
    }
    return ev;
}

} // namespace

// Ids up to 1406 are stored with 0x100000 added, while 1407 and ids already at 0x200000 are stored
// as they are: 5 becomes 0x100005 and 200 becomes 0x1000C8.
TEST(GameEvent, OldIdsMoveIntoNewRange)
{
    struct Case {
        uint32_t id;
        uint32_t stored;
    };
    const std::vector<Case> kCases{{5, 0x100005}, {200, 0x1000C8}, {1406, 0x100000 + 1406}, {1407, 1407}, {0x200000, 0x200000}};
    for (const Case& c : kCases) {
        CGameEventSet set;
        set.AddEvent(MakeEvent(c.id, {1}));
        std::vector<uint8_t> bytes = Store(set, 0);
        ASSERT_GE(bytes.size(), 10u);
        // Buffer serializer: no pack words; count, then the id, then the event's pack words and id again.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 6), Le32(c.stored));
        // Both copies of the id hold the remapped value, e.g. 200 is written as the bytes C8 00 10
        // 00.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 10, bytes.begin() + 14), Le32(c.stored));
        CGameEventSet back;
        // Load returns the bytes consumed, so equality with the size means the whole image was
        // read and nothing was left over.
        EXPECT_EQ(Load(back, bytes, 0), static_cast<int>(bytes.size()));
        EXPECT_EQ(back.GetEvent(0)->dwId, c.stored);
        // Storing leaves the stored set as it was: its events still fire under their own ids.
        EXPECT_EQ(set.GetEvent(0)->dwId, c.id);
        EXPECT_NE(set.FindEvents(c.id), nullptr);
    }
}

TEST(GameEvent, SetRoundTripsThroughBothFamilies)
{
    CGameEventSet set;
    STRU_GLOBAL_EVENT_INFO* special = MakeEvent(0x200001, {3, 4}, 10);
    // Kind 6 is the one kind that carries the extra bytes, so byExtra must survive the round trip
    // here.
    special->byKind = 6;
    special->byExtra[0] = 1;
    special->byExtra[2] = 9;
    // Every byte differs, so any byte-order slip would break Equals.
    special->qwValue = 0x1122334455667788ull;
    special->actions[0]->byFlag = 7;
    set.AddEvent(special);
    // An event with no actions covers the empty action list.
    set.AddEvent(MakeEvent(0x200002, {}));

    std::vector<uint8_t> bytes = Store(set, 2);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 2); // the buffer family starts with the event count
    CGameEventSet back;
    EXPECT_EQ(Load(back, bytes, 2), static_cast<int>(bytes.size()));
    EXPECT_TRUE(back.Equals(set));
    EXPECT_EQ(back.GetEvent(0)->actions[0]->byFlag, 7); // actions use the set's version 4
    // MakeEvent never sets a compare on the outer condition; after the reload the test expects
    // COND_AND there.
    EXPECT_EQ(back.GetEvent(0)->pCondition->GetCompare(), COND_AND);

    // The file family carries the set's pack words first.
    char path[] = "/tmp/ombrel_eventsXXXXXX";
    // mkstemp fills in the XXXXXX and creates the file; the descriptor is closed at once because
    // CFileSerialize opens the file by path.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // Widens byte by byte, which is enough for the ASCII path that mkstemp produces.
    std::wstring wpath(path, path + std::strlen(path));
    {
        CFileSerialize out(SERIALIZE_STORE);
        ASSERT_TRUE(out.Open(wpath.c_str()));
        EXPECT_GT(set.Serialize(&out, 0), 0);
    }
    {
        CFileSerialize in(SERIALIZE_LOAD);
        ASSERT_TRUE(in.Open(wpath.c_str()));
        // The starting values 99 and 0 show that both reads really overwrite them.
        uint16_t kind = 99, version = 0;
        in.Serialize(kind);
        in.Serialize(version);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(version, 4);
    }
    {
        CFileSerialize in(SERIALIZE_LOAD);
        ASSERT_TRUE(in.Open(wpath.c_str()));
        CGameEventSet fromFile;
        EXPECT_GT(fromFile.Serialize(&in, 0), 0);
        EXPECT_TRUE(fromFile.Equals(set));
    }
    std::remove(path);
}

// A bare event stores 2+2+4+1+2+8+2+2 = 21 bytes. Kinds 0 and 5 stay at 21, and kind 6 adds its
// three extra bytes for 24.
TEST(GameEvent, ExtraBytesOnlyForKindSix)
{
    for (uint8_t kind : {0, 5, 6}) {
        STRU_GLOBAL_EVENT_INFO ev;
        ev.byKind = kind;
        std::vector<uint8_t> bytes = Store(ev, 4);
        const size_t base = 2 + 2 + 4 + 1 + 2 + 8 + 2 + 2;
        EXPECT_EQ(bytes.size(), base + (kind == 6 ? 3 : 0)) << int(kind);
    }
}

// Seventy arguments are added, but the stored count at bytes 4-5 reads 64. The image is 4 + 2 + 64
// * 10 + 1 = 647 bytes: kind, count, 64 ten-byte arguments and the flag byte.
TEST(GameEvent, ActionArgumentLimit)
{
    STRU_GLOBAL_ACTION action;
    action.dwKind = 9;
    for (int i = 0; i < 70; ++i)
        action.AddArg(MakeCondCode(6, 6), i);
    std::vector<uint8_t> bytes = Store(action, 4);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[4] | (bytes[5] << 8), 64);
    EXPECT_EQ(bytes.size(), 4u + 2 + 64 * 10 + 1);
    STRU_GLOBAL_ACTION back;
    EXPECT_EQ(Load(back, bytes, 4), static_cast<int>(bytes.size()));
    EXPECT_EQ(back.args.size(), 64u);

    // A stored count above 64 cannot be read in step: the action is refused.
    bytes[4] = 65;
    // Drops the old flag byte, then appends one more ten-byte argument and a new flag, so the
    // image is complete for 65 arguments; the -1 therefore comes from the count itself, not from
    // missing bytes.
    std::vector<uint8_t> more(bytes.begin(), bytes.end() - 1);
    for (int i = 0; i < 10; ++i)
        more.push_back(0);
    more.push_back(0);
    STRU_GLOBAL_ACTION refused;
    EXPECT_EQ(Load(refused, more, 4), -1);

    // Version below 3: no flag byte.
    EXPECT_EQ(Store(action, 2).size(), 4u + 2 + 64 * 10);
}

TEST(GameEvent, FiringWalksEventsOfTheIdInOrder)
{
    CGameEventSet set;
    set.AddEvent(MakeEvent(0x200010, {1, 2, 3}));
    set.AddEvent(MakeEvent(0x200011, {50}));
    set.AddEvent(MakeEvent(0x200010, {4, 5}));
    set.AddEvent(MakeEvent(0x200010, {6}, 30));

    FixedChecker checker;
    checker.level = 10;
    RecordingExecutor exec;
    exec.answers[2] = 0x22;
    exec.answers[5] = 0x55;
    // The 0x22 from kind 2 ends the first event before kind 3 runs, the third event still runs 4
    // and 5, and 0x55 from kind 5 is returned. Event 0x200011 is never touched, and the level-30
    // event is checked against level 10 and adds nothing.
    EXPECT_EQ(set.FireEvent(0x200010, 77, &checker, &exec), 0x55u);
    EXPECT_EQ(exec.kinds, (std::vector<uint32_t>{1, 2, 4, 5}));
    // Only the level-30 event has a condition, so this shows FireEvent reached it after the 0x55
    // and passed 77 through as dwContext3.
    EXPECT_EQ(checker.lastContext3, 77u);

    RecordingExecutor none;
    EXPECT_EQ(set.FireEvent(0x999999, 0, &checker, &none), kCondPassed);
    EXPECT_TRUE(none.kinds.empty());

    CGameEventSet gated;
    gated.AddEvent(MakeEvent(0x200020, {8}, 30));
    // The one event for this id is gated at 30 while the level is 10, so no action runs and the
    // result is kCondPassed.
    EXPECT_EQ(gated.FireEvent(0x200020, 0, &checker, &none), kCondPassed);
    EXPECT_TRUE(none.kinds.empty());
}

TEST(GameEvent, RemoveUsesTheRealCount)
{
    CGameEventSet set;
    for (int i = 0; i < 300; ++i)
        set.AddEvent(MakeEvent(0x300000 + static_cast<uint32_t>(i), {1}));
    // Index 299 lies beyond the count taken modulo 256 (44), but it is a real event.
    EXPECT_TRUE(set.RemoveEvent(299));
    EXPECT_EQ(set.GetEventCount(), 299);
    // After one removal, 299 is past the end, so the second call fails.
    EXPECT_FALSE(set.RemoveEvent(299));
    EXPECT_EQ(set.GetEvent(299), nullptr);

    RecordingExecutor exec;
    EXPECT_TRUE(set.RemoveEvent(0));
    // A null checker works here because the events left for this id have no condition; after
    // removing index 0, none are left.
    EXPECT_EQ(set.FireEvent(0x300000, 0, nullptr, &exec), kCondPassed);
    EXPECT_TRUE(exec.kinds.empty());
    ASSERT_NE(set.FindEvents(0x300000), nullptr);
    // The id keeps an empty list rather than being dropped from the lookup.
    EXPECT_TRUE(set.FindEvents(0x300000)->empty());
}

// Own-item leaves with refs 7, 0 and a nested 12 turn into one event whose actions hold 7 and 12:
// the zero ref yields no action, and the nested condition is walked too.
TEST(GameEvent, ItemRuleAndCopy)
{
    KZ::CComplexCondition tree;
    for (int64_t ref : {7, 0}) {
        KZ::ICondition* c = CreateCondition(0);
        c->SetCode(kCodeOwnItem);
        c->SetValues(ref);
        tree.Add(c);
    }
    KZ::ICondition* inner = CreateCondition(1);
    KZ::ICondition* nested = CreateCondition(0);
    nested->SetCode(kCodeOwnItem);
    nested->SetValues(12);
    inner->Add(nested);
    tree.Add(inner);

    CGameEventSet set;
    EXPECT_TRUE(set.AddConditionEvents(&tree));
    ASSERT_EQ(set.GetEventCount(), 1);
    STRU_GLOBAL_EVENT_INFO* ev = set.GetEvent(0);
    EXPECT_EQ(ev->dwId, kItemRuleEventId);
    EXPECT_EQ(ev->byKind, 1);
    ASSERT_EQ(ev->actions.size(), 2u);
    EXPECT_EQ(ev->actions[0]->dwKind, kItemRuleActionKind);
    EXPECT_EQ(ev->actions[0]->args[0]->dwKey, kCodeItemId);
    // Each item-rule argument is keyed kCodeItemId with width 8.
    EXPECT_EQ(ev->actions[0]->args[0]->dwWidth, 8u);
    EXPECT_EQ(ev->actions[0]->args[0]->GetInt(), 7);
    EXPECT_EQ(ev->actions[1]->args[0]->GetInt(), 12);

    CGameEventSet copy(set);
    EXPECT_TRUE(copy.Equals(set));
    // The copy constructor gives equal content but separate event objects.
    EXPECT_NE(copy.GetEvent(0), set.GetEvent(0));
}

// Every proper prefix, from empty up to one byte short, must give -1, whether the set returns
// failure or throws.
TEST(GameEvent, TruncatedSetsFailCleanly)
{
    CGameEventSet set;
    set.AddEvent(MakeEvent(0x200001, {3, 4}, 10));
    std::vector<uint8_t> bytes = Store(set, 0);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CGameEventSet back;
        EXPECT_EQ(Load(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), 0), -1) << cut;
    }
}
