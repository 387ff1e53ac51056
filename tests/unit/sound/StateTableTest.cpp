// The state/UI table file: layout, bit packing, key order, duplicates and bad files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "GameDir.h"
#include "Mgr/StateManager.h"

namespace {

// Builds the ten-byte file header with every field low byte first: four bytes of magic, four of
// version, two of entry count. With the magic 0x53545549 the first four bytes come out as the text
// the Save test compares with "IUTS".
std::vector<uint8_t> Header(uint32_t magic, uint32_t version, uint16_t count) {
    std::vector<uint8_t> b;
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(magic >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(version >> (8 * i)));
    b.push_back(static_cast<uint8_t>(count));
    b.push_back(static_cast<uint8_t>(count >> 8));
    return b;
}

// Appends one entry as it sits in the file: sub-state byte, type byte, the name's length in bytes
// (two per UTF-16 unit, low byte first), the UTF-16LE name, then the UI byte in wire form. u"Bag"
// gives a length of 6 and an entry of 11 bytes.
void AddEntry(std::vector<uint8_t>& b, uint8_t sub, uint8_t type, const std::u16string& name, uint8_t ui) {
    b.push_back(sub);
    b.push_back(type);
    b.push_back(static_cast<uint8_t>(name.size() * 2));
    b.push_back(static_cast<uint8_t>((name.size() * 2) >> 8));
    for (char16_t c : name) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
    b.push_back(ui);
}

// The wire's low four bits come back reversed as the memory byte's high four (wire 0x04 to 0x20,
// 0x01 to 0x80), and the wire's high four move down unchanged to be the low four, the value. So
// 0xF6 becomes 0x6F with value 15 and both keep flags set, and ToWire must give the wire byte
// back.
TEST(StateTable, UiByteUnpacksInReverseFlagOrder) {
    struct Case {
        uint8_t wire;
        bool enter, leave;
        uint8_t value;
        uint8_t memory;
    };
    const std::vector<Case> kCases = {
        {0x04, true, false, 0, 0x20}, {0x02, false, true, 0, 0x40}, {0x10, false, false, 1, 0x01},
        {0x01, false, false, 0, 0x80}, {0x08, false, false, 0, 0x10}, {0xF6, true, true, 15, 0x6F},
        {0x00, false, false, 0, 0x00},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.wire));
        const STRU_STATE_UI_FUNC flags = STRU_STATE_UI_FUNC::FromWire(c.wire);
        EXPECT_EQ(c.memory, flags.flags);
        EXPECT_EQ(c.enter, flags.KeepOnEnter());
        EXPECT_EQ(c.leave, flags.KeepOnLeave());
        EXPECT_EQ(c.value, flags.Value());
        EXPECT_EQ(c.wire, flags.ToWire());
    }
}

// Each pair is checked both ways and for equality, so an order that only holds in one direction
// fails.
TEST(StateTable, KeysOrderBySignedStatesThenLengthThenBytes) {
    struct Case {
        STRU_STATE_KEY a, b;  // a orders before b
    };
    const std::vector<Case> kCases = {
        {{0x80, 0, L"Z"}, {0x00, 0, L"A"}},    // sub-state 0x80 is negative as a signed 16-bit number
        {{0, 1, L"LongerName"}, {0, 2, L"A"}},  // state type before the name
        {{0, 1, L"ZZ"}, {0, 1, L"AAA"}},       // shorter name first
        {{0, 1, L"AB"}, {0, 1, L"Ab"}},        // case differs: different keys, byte order
        {{0, 1, L"\u0141"}, {0, 1, L"\u0042"}},  // low byte 0x41 before 0x42 although U+0141 > U+0042
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.a.frameName.begin(), c.a.frameName.end()));
        EXPECT_TRUE(c.a < c.b);
        EXPECT_FALSE(c.b < c.a);
        EXPECT_FALSE(c.a == c.b);
    }
}

TEST(StateTable, SaveWritesTheLayoutInKeyOrderAndLoadsBack) {
    CTempGameDir dir;
    CStateManager table;
    // Keys are inserted out of order so the saved layout shows that Save writes them sorted.
    ASSERT_TRUE(table.Insert({0, 1, L"ChatFrame"}, STRU_STATE_UI_FUNC(0x60)));
    ASSERT_TRUE(table.Insert({0x80, 1, L"A"}, STRU_STATE_UI_FUNC(0x21)));
    ASSERT_TRUE(table.Insert({0, 1, L"Bag"}, STRU_STATE_UI_FUNC(0x40)));
    // A second insert of a present key returns false and keeps the first flags, 0x40.
    EXPECT_FALSE(table.Insert({0, 1, L"Bag"}, STRU_STATE_UI_FUNC(0x20))) << "present: unchanged";
    EXPECT_EQ(0x40, table.Find({0, 1, L"Bag"})->flags);
    std::filesystem::create_directories(dir.Root() / "data/cfg");
    ASSERT_TRUE(table.Save(CStateManager::kPath));

    // The expected file, built by hand: memory bytes become wire bytes (0x21 to 0x14, 0x40 to
    // 0x02, 0x60 to 0x06), and entries follow key order, so sub-state 0x80's "A" comes first and
    // "Bag" precedes the longer "ChatFrame".
    std::vector<uint8_t> expected = Header(0x53545549, 1, 3);
    AddEntry(expected, 0x80, 1, u"A", 0x14);
    AddEntry(expected, 0, 1, u"Bag", 0x02);
    AddEntry(expected, 0, 1, u"ChatFrame", 0x06);
    const std::vector<uint8_t> bytes = dir.Read("data/cfg/state_ui.dat");
    EXPECT_EQ(expected, bytes);
    EXPECT_EQ(0, std::memcmp(bytes.data(), "IUTS", 4));

    // Load reads the same file back; lookups match names exactly, so the lower-case name misses.
    CStateManager read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(table.Entries().size(), read.Entries().size());
    ASSERT_NE(nullptr, read.Find({0, 1, L"ChatFrame"}));
    EXPECT_TRUE(read.Find({0, 1, L"ChatFrame"})->KeepOnEnter());
    EXPECT_EQ(nullptr, read.Find({0, 1, L"chatframe"}));
    read.Remove({0, 1, L"ChatFrame"});
    EXPECT_EQ(nullptr, read.Find({0, 1, L"ChatFrame"}));

    // The copy comes from the first table, which the Remove on the loaded table does not touch.
    CStateManager copy(table);
    EXPECT_EQ(3u, copy.Entries().size());
}

TEST(StateTable, BadFilesLoadNothingMoreThanTheirGoodStart) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        size_t entries;
    };
    // The third entry repeats "A", so Load fails after keeping the two entries before it.
    std::vector<uint8_t> duplicate = Header(0x53545549, 1, 3);
    AddEntry(duplicate, 0, 1, u"A", 0x04);
    AddEntry(duplicate, 0, 1, u"B", 0x04);
    AddEntry(duplicate, 0, 1, u"A", 0x02);
    // The magic with its four bytes in reverse order, rejected before any entry is read.
    std::vector<uint8_t> wrongMagic = Header(0x49555453, 1, 1);
    AddEntry(wrongMagic, 0, 1, u"A", 0x04);
    // The header promises two entries but only one whole entry and one stray byte follow.
    std::vector<uint8_t> cut = Header(0x53545549, 1, 2);
    AddEntry(cut, 0, 1, u"A", 0x04);
    cut.push_back(0);
    // "header only" is six bytes, fewer than the ten that Header writes.
    const std::vector<Case> kCases = {
        {"duplicate key: the entries before it stay", duplicate, 2},
        {"first four bytes not IUTS", wrongMagic, 0},
        {"file cut inside an entry", cut, 1},
        {"header only", {0x49, 0x55, 0x54, 0x53, 1, 0}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own temporary game directory, so one case's file never feeds the
        // next.
        CTempGameDir dir;
        dir.Write("data/cfg/state_ui.dat", c.file);
        CStateManager table;
        EXPECT_FALSE(table.Load());
        EXPECT_EQ(c.entries, table.Entries().size());
    }
    // A fresh directory with no file written is the missing-file case.
    CTempGameDir empty;
    CStateManager table;
    EXPECT_FALSE(table.Load()) << "missing file";
}

TEST(StateTable, CommittedTableLoads) {
    // Reads the committed table from the directory named by OMBREL_ASSETS; the test fails at once
    // if the variable is unset.
    const char* assets = std::getenv("OMBREL_ASSETS");
    ASSERT_NE(nullptr, assets);
    const std::string previous = dunmere::GetGameDirectory();
    dunmere::SetGameDirectory(assets);
    CStateManager table;
    EXPECT_TRUE(table.Load());
    const STRU_STATE_UI_FUNC* chat = table.Find({0, 1, L"ChatFrame"});
    ASSERT_NE(nullptr, chat);
    EXPECT_TRUE(chat->KeepOnEnter() && chat->KeepOnLeave());
    // Puts the previous game directory back so later tests in the process see it.
    dunmere::SetGameDirectory(previous);
}

}  // namespace
