/*
 * Exercises CNetOrderSerialize, which either stores values into a caller-owned byte buffer or
 * loads them back from it, depending on the mode given at construction. Each test wraps a fixed
 * array in a stream, runs Serialize calls and checks three things: the exact bytes as rendered by
 * Hex, the position from GetPos and the high-water length from GetLength. SetNetOrder switches
 * scalars to big-endian order, while text counts keep the order seen in the tables. Failures
 * surface as a thrown int, checked to be -1 in the truncation test. The case tables spell out the
 * layout: a 16-bit count, then UTF-16 units for wide text or single bytes for narrow text.
 */
#include "public/Trevalle/NetOrderSerialize.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Stores through one operation, checks the bytes, loads them back.
struct TypedCase {
    // Label shown by SCOPED_TRACE, so a failing row can be told apart from the others.
    const char* name;
    // Applied through SetNetOrder to both the store stream and the load stream.
    bool netOrder;
    // Returns what the store call reports; the test expects it to equal both GetLength and GetPos.
    std::function<int(ISerialize&)> store;
    // Expected bytes in Hex's form: lowercase pairs separated by single spaces.
    std::string bytes;
    // Runs on a load stream whose capacity is exactly the stored length, and is true when the
    // value read back equals the original.
    std::function<bool(ISerialize&)> loadMatches;
};

template <typename T>
std::function<int(ISerialize&)> StoreValue(T v)
{
    // `mutable` lets the captured copy bind to a non-const reference parameter; LoadsValue needs
    // that same overload to write into `got`.
    return [v](ISerialize& s) mutable { return s.Serialize(v); };
}

template <typename T>
std::function<bool(ISerialize&)> LoadsValue(T v)
{
    return [v](ISerialize& s) {
        // Value-initialised, so a load that never writes the target compares zero rather than
        // garbage.
        T got{};
        s.Serialize(got);
        return got == v;
    };
}

// Worked example: 258 is 0x00000102, giving "02 01 00 00" in host order and "00 00 01 02" in net
// order. Float 1.5 has the IEEE bits 0x3FC00000 and double -2.0 has 0xC000000000000000. U+1F600
// becomes the UTF-16 pair D83D DE00, so its count is 2.
const std::vector<TypedCase> kTyped{
    {"int", false, StoreValue<int>(258), "02 01 00 00", LoadsValue<int>(258)},
    {"int net", true, StoreValue<int>(258), "00 00 01 02", LoadsValue<int>(258)},
    {"ushort", false, StoreValue<unsigned short>(0x1234), "34 12", LoadsValue<unsigned short>(0x1234)},
    {"ushort net", true, StoreValue<unsigned short>(0x1234), "12 34", LoadsValue<unsigned short>(0x1234)},
    {"short -2", false, StoreValue<short>(-2), "fe ff", LoadsValue<short>(-2)},
    {"u64 net", true, StoreValue<uint64_t>(0x0102030405060708ull), "01 02 03 04 05 06 07 08",
     LoadsValue<uint64_t>(0x0102030405060708ull)},
    {"i64", false, StoreValue<int64_t>(-1), "ff ff ff ff ff ff ff ff", LoadsValue<int64_t>(-1)},
    {"float 1.5", false, StoreValue<float>(1.5f), "00 00 c0 3f", LoadsValue<float>(1.5f)},
    {"float net", true, StoreValue<float>(1.5f), "3f c0 00 00", LoadsValue<float>(1.5f)},
    {"double", false, StoreValue<double>(-2.0), "00 00 00 00 00 00 00 c0", LoadsValue<double>(-2.0)},
    {"double net", true, StoreValue<double>(-2.0), "c0 00 00 00 00 00 00 00", LoadsValue<double>(-2.0)},
    {"uchar", false, StoreValue<unsigned char>(0xAB), "ab", LoadsValue<unsigned char>(0xAB)},
    {"char", true, StoreValue<char>('z'), "7a", LoadsValue<char>('z')},
    {"bool", false, StoreValue<bool>(true), "01", LoadsValue<bool>(true)},
    {"ulong", false, [](ISerialize& s) { uint32_t v = 0xDEADBEEF; return s.SerializeULong(v); }, "ef be ad de",
     [](ISerialize& s) { uint32_t v = 0; s.SerializeULong(v); return v == 0xDEADBEEF; }},
    {"long net", true, [](ISerialize& s) { int32_t v = -2; return s.SerializeLong(v); }, "ff ff ff fe",
     [](ISerialize& s) { int32_t v = 0; s.SerializeLong(v); return v == -2; }},
    // Length prefixes stay in host order whatever the flag says.
    {"wstring net", true, StoreValue<std::wstring>(L"ab"), "02 00 61 00 62 00",
     LoadsValue<std::wstring>(L"ab")},
    {"wstring CJK", false, StoreValue<std::wstring>(L"中"), "01 00 2d 4e", LoadsValue<std::wstring>(L"中")},
    {"wstring astral", false, StoreValue<std::wstring>(L"\U0001F600"), "02 00 3d d8 00 de",
     LoadsValue<std::wstring>(L"\U0001F600")},
    {"string", false, StoreValue<std::string>("xyz"), "03 00 78 79 7a", LoadsValue<std::string>("xyz")},
    {"guid", false,
     [](ISerialize& s) {
         // The expected bytes show Data1, Data2 and Data3 written low byte first, with the Data4
         // bytes copied in their array order.
         GUID g{0x01020304, 0x0506, 0x0708, {1, 2, 3, 4, 5, 6, 7, 8}};
         return s.Serialize(g);
     },
     "04 03 02 01 06 05 08 07 01 02 03 04 05 06 07 08",
     [](ISerialize& s) {
         GUID g{};
         s.Serialize(g);
         return g.Data1 == 0x01020304 && g.Data2 == 0x0506 && g.Data3 == 0x0708 && g.Data4[7] == 8;
     }},
};

TEST(NetOrderSerialize, TypedOperationsRoundTripWithExactBytes)
{
    for (const TypedCase& c : kTyped) {
        SCOPED_TRACE(c.name);
        // Large enough for the biggest case, the 16-byte GUID.
        uint8_t buf[64] = {};
        CNetOrderSerialize out(buf, SERIALIZE_STORE, sizeof(buf));
        out.SetNetOrder(c.netOrder);
        int n = c.store(out);
        // Hexes GetLength bytes rather than `n`, so a wrong return value shows up in its own
        // check.
        EXPECT_EQ(Hex(buf, static_cast<size_t>(out.GetLength())), c.bytes);
        EXPECT_EQ(n, out.GetLength());
        EXPECT_EQ(out.GetPos(), n);

        // The load capacity is exactly `n`, so any read past the stored bytes would throw instead
        // of passing.
        CNetOrderSerialize in(buf, SERIALIZE_LOAD, static_cast<uint32_t>(n));
        in.SetNetOrder(c.netOrder);
        EXPECT_TRUE(c.loadMatches(in));
        // The load must consume exactly what the store produced.
        EXPECT_EQ(in.GetPos(), n);
    }
}

TEST(NetOrderSerialize, EveryTruncationOfARecordThrowsWithoutReadingOutside)
{
    // The record is int 4 + "hello" 2+10 + "abc" 2+3 + double 8 + "xy" 2+4 + "q" 2+1, which totals
    // 38. Each fixed buffer stores only up to its terminator.
    uint8_t full[128] = {};
    CNetOrderSerialize out(full, SERIALIZE_STORE, sizeof(full));
    std::wstring w = L"hello";
    std::string a = "abc";
    int i = 7;
    double d = 3.25;
    wchar_t wb[8] = L"xy";
    char cb[8] = "q";
    out.Serialize(i);
    out.Serialize(w);
    out.Serialize(a);
    out.Serialize(d);
    out.Serialize(wb, 8);
    out.Serialize(cb, 8);
    const int total = out.GetLength();
    // Every prefix from 0 to 37 bytes must fail somewhere along the sequence of loads.
    for (int cut = 0; cut < total; ++cut) {
        // An exact-size copy: any read past `cut` would leave the allocation.
        Bytes part(full, full + cut);
        CNetOrderSerialize in(part.data(), SERIALIZE_LOAD, static_cast<uint32_t>(cut));
        int i2;
        std::wstring w2;
        std::string a2;
        double d2;
        wchar_t wb2[8];
        char cb2[8];
        bool threw = false;
        try {
            in.Serialize(i2);
            in.Serialize(w2);
            in.Serialize(a2);
            in.Serialize(d2);
            in.Serialize(wb2, 8);
            in.Serialize(cb2, 8);
        } catch (int e) {
            threw = true;
            EXPECT_EQ(e, -1);
        }
        EXPECT_TRUE(threw) << "cut at " << cut;
        // Even the failing read must leave the position within the bytes that exist.
        EXPECT_LE(in.GetPos(), cut);
    }
}

TEST(NetOrderSerialize, CorruptLengthPrefixesAreRefused)
{
    struct Case {
        const char* name;
        Bytes data;
        std::function<void(CNetOrderSerialize&)> load;
    };
    // Each leading count, read low byte first as these bytes show, claims more than is left or
    // more than the target can hold. For example, 0xFFFF units against 2 remaining bytes, or 9
    // chars against 1. The fixed buffers need their count below the buffer size to leave room for
    // a terminator. The raw form takes its count from `n`, here 4 against a capacity of 3.
    const std::vector<Case> kCases{
        {"wstring count past end", {0xFF, 0xFF, 0x61, 0x00},
         [](CNetOrderSerialize& s) { std::wstring w; s.Serialize(w); }},
        {"string count past end", {0x09, 0x00, 'a'}, [](CNetOrderSerialize& s) { std::string t; s.Serialize(t); }},
        {"wide buffer count not below size", {0x02, 0x00, 0x61, 0x00, 0x62, 0x00},
         [](CNetOrderSerialize& s) { wchar_t b[2]; s.Serialize(b, 2); }},
        {"char buffer count not below size", {0x04, 0x00, 'a', 'b', 'c', 'd'},
         [](CNetOrderSerialize& s) { char b[4]; s.Serialize(b, 4); }},
        {"raw count above its capacity", {1, 2, 3, 4},
         [](CNetOrderSerialize& s) { uint8_t b[4]; uint16_t n = 4; s.Serialize(b, &n, 3); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A mutable copy, because the stream takes a non-const pointer and `c` is const.
        Bytes data = c.data;
        CNetOrderSerialize s(data.data(), SERIALIZE_LOAD, static_cast<uint32_t>(data.size()));
        EXPECT_THROW(c.load(s), int);
    }
}

TEST(NetOrderSerialize, CapacityAndTextLimits)
{
    // An int (4) and a short (2) fill the 6 bytes exactly, leaving no room for the char.
    uint8_t buf[6];
    CNetOrderSerialize s(buf, SERIALIZE_STORE, 6);
    int i = 1;
    short h = 2;
    char c = 3;
    s.Serialize(i);
    s.Serialize(h);
    EXPECT_THROW(s.Serialize(c), int);
    // The refused store leaves both position and length at the end of the full buffer.
    EXPECT_EQ(s.GetPos(), 6);
    EXPECT_EQ(s.GetLength(), 6);

    // A text as long as its buffer has no room for the terminator.
    uint8_t big[32];
    CNetOrderSerialize t(big, SERIALIZE_STORE, sizeof(big));
    char exact[4] = {'a', 'b', 'c', 'd'};
    // Four non-null chars in a 4-char buffer mean no terminator, which the store refuses.
    EXPECT_THROW(t.Serialize(exact, 4), int);
    char fits[4] = {'a', 'b', 'c', '\0'};
    // 5 = 2-byte count + "abc"; the terminator itself is not written.
    EXPECT_EQ(t.Serialize(fits, 4), 5);
    wchar_t wfits[10] = L"ab";
    // 6 = 2-byte count + two UTF-16 units; it starts at offset 5, after the previous record.
    EXPECT_EQ(t.Serialize(wfits, 10), 6);
    EXPECT_EQ(Hex(big + 5, 6), "02 00 61 00 62 00");
}

TEST(NetOrderSerialize, RawBytesWithCountZero)
{
    uint8_t buf[4] = {};
    uint16_t zero = 0;
    CNetOrderSerialize store(buf, SERIALIZE_STORE, 4);
    // The raw form writes no count of its own, so a zero count stores nothing and returns 0.
    EXPECT_EQ(store.Serialize(buf, &zero, 4), 0);

    CNetOrderSerialize load(buf, SERIALIZE_LOAD, 4);
    EXPECT_EQ(load.Serialize(buf, &zero, 4), 0);
    // Moves the position to exactly the capacity; the identical zero-count load just succeeded at
    // position 0.
    load.Seek(4, 0);
    EXPECT_THROW(load.Serialize(buf, &zero, 4), int) << "a load at the capacity throws even for 0";
}

TEST(NetOrderSerialize, SeekIgnoresOriginAndLengthStaysHighWater)
{
    uint8_t buf[16] = {};
    CNetOrderSerialize s(buf, SERIALIZE_STORE, sizeof(buf));
    int64_t eight = 1;
    short two = 2;
    // 8 + 2 bytes make the length 10.
    s.Serialize(eight);
    s.Serialize(two);
    EXPECT_EQ(s.GetLength(), 10);
    // Overwrites bytes 4–5. Position becomes 6 while the length keeps its high-water value of 10.
    s.Seek(4, 0);
    s.Serialize(two);
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_EQ(s.GetPos(), 6);
    // An origin of 2 still lands at offset 0, so the offset is taken as absolute.
    s.Seek(0, 2);
    EXPECT_EQ(s.GetPos(), 0);
    // The seek past the capacity is accepted; only the following store throws.
    s.Seek(100, 0);
    EXPECT_THROW(s.Serialize(two), int);
}

// Wide text goes through both wide forms (string and fixed buffer) with the same units: pairs for
// astral characters, one replacement unit past U+10FFFF, lone surrogates kept as they are.
TEST(NetOrderSerialize, WideTextUnitsInBothForms)
{
    struct Case {
        const char* name;
        std::wstring text;
        std::string bytes;
        std::wstring loaded;
    };
    const std::vector<Case> kCases{
        {"mixed", L"a\U0001F600中", "04 00 61 00 3d d8 00 de 2d 4e", L"a\U0001F600中"},
        {"past the last code point", std::wstring(1, static_cast<wchar_t>(0x110000)) + L"b", "02 00 fd ff 62 00",
         L"\xFFFD" L"b"},
        {"lone high surrogate", std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x", "02 00 00 d8 78 00",
         std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x"},
        {"high surrogate last", L"x" + std::wstring(1, static_cast<wchar_t>(0xDBFF)), "02 00 78 00 ff db",
         L"x" + std::wstring(1, static_cast<wchar_t>(0xDBFF))},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        uint8_t buf[32] = {};
        CNetOrderSerialize out(buf, SERIALIZE_STORE, sizeof(buf));
        std::wstring text = c.text;
        // The string form fixes `n`; the fixed-buffer form below must produce the same count and
        // the same bytes.
        const int n = out.Serialize(text);
        EXPECT_EQ(Hex(buf, static_cast<size_t>(n)), c.bytes);
        wchar_t fixed[16] = {};
        std::copy(c.text.begin(), c.text.end(), fixed);
        uint8_t buf2[32] = {};
        CNetOrderSerialize out2(buf2, SERIALIZE_STORE, sizeof(buf2));
        EXPECT_EQ(out2.Serialize(fixed, 16), n);
        EXPECT_EQ(Hex(buf2, static_cast<size_t>(n)), c.bytes);

        CNetOrderSerialize in(buf, SERIALIZE_LOAD, static_cast<uint32_t>(n));
        // Starts longer than any expected result, to show the load replaces the whole contents.
        std::wstring back = L"a longer text than any of the cases";
        EXPECT_EQ(in.Serialize(back), n);
        EXPECT_EQ(back, c.loaded);
        CNetOrderSerialize in2(buf, SERIALIZE_LOAD, static_cast<uint32_t>(n));
        wchar_t fixedBack[16];
        // Filled with '#', so the wstring built from it only matches if the load wrote a
        // terminator in the right place.
        std::fill(std::begin(fixedBack), std::end(fixedBack), L'#');
        EXPECT_EQ(in2.Serialize(fixedBack, 16), n);
        EXPECT_EQ(std::wstring(fixedBack), c.loaded);
    }
    // Astral characters count twice against the fixed buffer: three of them need seven places.
    uint8_t buf[32];
    CNetOrderSerialize out(buf, SERIALIZE_STORE, sizeof(buf));
    // Three astral characters take 6 UTF-16 units plus a terminator, which is 7 places against 4.
    wchar_t three[4] = L"\U0001F600\U0001F600\U0001F600";
    EXPECT_THROW(out.Serialize(three, 4), int);
}

TEST(NetOrderSerialize, EmptyStoredStringLeavesTargetAsItWas)
{
    // A zero count: the load consumes just the 2-byte prefix and leaves the target string
    // untouched.
    uint8_t buf[2] = {0, 0};
    CNetOrderSerialize s(buf, SERIALIZE_LOAD, 2);
    std::wstring w = L"keep";
    EXPECT_EQ(s.Serialize(w), 2);
    EXPECT_EQ(w, L"keep");
}

} // namespace
