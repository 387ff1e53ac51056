/*
 * Tests CMemorySerializer, which reads and writes length-prefixed strings and plain values in a
 * memory block, and how it fails. Load cases build a block from Bytes and check results, positions
 * and the thrown const char* messages captured by Thrown. The last test stores strings into a
 * serializer-owned block and loads them back from it.
 */
#include "public/Trevalle/MemorySerializer.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Catches only const char* throws, the kind these tests expect; returns empty text when nothing is
// thrown.
std::string Thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const char* s) {
        return s;
    }
    return "";
}

TEST(MemorySerializer, NarrowBufferCutsLongTextsAndSkipsTheRest)
{
    struct Case {
        const char* name;
        Bytes stored;
        uint16_t capacity;
        const char* text;
        int result;
        int posAfter;
    };
    // Each text starts with a two-byte length. The capacity includes the terminator, so at most
    // capacity-1 characters are copied and the rest is skipped. For length 4, the read consumes 2
    // + 4 = 6 bytes and yields "ab".
    const std::vector<Case> kCases{
        {"longer than capacity", {4, 0, 'a', 'b', 'c', 'd', 9}, 3, "ab", 6, 6},
        {"shorter", {2, 0, 'a', 'b', 9, 9}, 3, "ab", 4, 4},
        {"equal to capacity", {3, 0, 'a', 'b', 'c', 9}, 3, "ab", 5, 5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CMemorySerializer s(c.stored.data(), static_cast<uint32_t>(c.stored.size()));
        char buf[8];
        std::memset(buf, 'z', sizeof(buf));
        EXPECT_EQ(s.Serialize(buf, c.capacity), c.result);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(s.GetPos(), c.posAfter);
    }
}

TEST(MemorySerializer, StoredLengthPastTheBlockThrows)
{
    // The stored length of 200 runs past the 4-byte block, so both the narrow and the wide read
    // throw.
    Bytes stored{200, 0, 'a', 'b'};
    CMemorySerializer s(stored.data(), static_cast<uint32_t>(stored.size()));
    char buf[3];
    EXPECT_EQ(Thrown([&] { s.Serialize(buf, 3); }), "buff overflow!");
    wchar_t wbuf[64];
    CMemorySerializer w(stored.data(), static_cast<uint32_t>(stored.size()));
    EXPECT_EQ(Thrown([&] { w.Serialize(wbuf, 64); }), "buff overflow!");
}

TEST(MemorySerializer, OverflowKeepsPositionAndEofFollowsIt)
{
    uint8_t block[6] = {1, 2, 3, 4, 5, 6};
    CMemorySerializer s(block, 6);
    short h;
    // Two shorts use 4 of the 6 bytes. An int needs 4 more, so it throws without moving the
    // position, and a third short then ends exactly at the end.
    s.Serialize(h);
    s.Serialize(h);
    EXPECT_FALSE(s.IsEOF());
    int i;
    EXPECT_EQ(Thrown([&] { s.Serialize(i); }), "buff overflow!");
    EXPECT_EQ(s.GetPos(), 4);
    s.Serialize(h);
    EXPECT_TRUE(s.IsEOF());
    uint16_t n = 1;
    // This counted-array overload throws instead of reading.
    EXPECT_EQ(Thrown([&] { s.Serialize(block, &n, 1); }), "unsupported method.");
}

TEST(MemorySerializer, SeekAndSetPos)
{
    uint8_t block[10] = {};
    AssertCounter asserts;
    CMemorySerializer s(block, 10);
    // Origins behave like fseek's: 2 counts from the end (10) and 0 from the start. For origin 1,
    // 3 + 20 = 23 passes the size, so the seek asserts once and stays at 3.
    s.Seek(0, 2);
    EXPECT_EQ(s.GetPos(), 10);
    s.Seek(3, 0);
    s.Seek(20, 1);
    EXPECT_EQ(s.GetPos(), 3) << "a seek past the size keeps the old position";
    EXPECT_EQ(asserts.Count(), 1u);
    // SetPos asserts on 12 but moves anyway, and the next read then throws.
    s.SetPos(12);
    EXPECT_EQ(s.GetPos(), 12);
    EXPECT_EQ(asserts.Count(), 2u);
    char c;
    EXPECT_EQ(Thrown([&] { s.Serialize(c); }), "buff overflow!");
}

TEST(MemorySerializer, StatusAndModeResults)
{
    // With mode 5, both Serialize calls return -1 instead of throwing.
    CMemorySerializer bad(16, 5);
    int i = 0;
    EXPECT_EQ(bad.Serialize(i), -1);
    std::wstring w;
    EXPECT_EQ(bad.Serialize(w), -1);
}

TEST(MemorySerializer, StringsRoundTripWithEqualCounts)
{
    CMemorySerializer out(64, SERIALIZE_STORE);
    std::wstring w = L"中文ab";
    std::string a = "narrow";
    wchar_t wb[8] = L"xy";
    int n1 = out.Serialize(w);
    int n2 = out.Serialize(a);
    int n3 = out.Serialize(wb, 8);
    // Each count is the two-byte prefix plus the payload. The 4 wide characters take 8 bytes, so
    // each is stored in two bytes. The fixed buffer stores only its 2 characters, not all 8 slots.
    EXPECT_EQ(n1, 2 + 8);
    EXPECT_EQ(n2, 2 + 6);
    EXPECT_EQ(n3, 2 + 4);

    CMemorySerializer in(out.GetBlock(), 64);
    std::wstring w2;
    std::string a2;
    wchar_t wb2[8];
    // Loading returns the same counts, so each read consumes exactly what the matching store
    // wrote.
    EXPECT_EQ(in.Serialize(w2), n1);
    EXPECT_EQ(in.Serialize(a2), n2);
    EXPECT_EQ(in.Serialize(wb2, 8), n3);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(a2, a);
    EXPECT_STREQ(wb2, L"xy");
}

} // namespace
