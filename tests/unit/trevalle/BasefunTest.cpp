/*
 * Checks helpers from Basefun.h and tables from GlobalTables.h against fixed expected values. The
 * helpers cover MD5 digests in one-shot, incremental and repeated forms, and conversions between
 * wide text, GBK and UTF-8. They also cover trimming and replacing text, and formatting durations,
 * dates and numbers. The rest are path and directory helpers, loopback address resolution, and the
 * name and soft-key tables. Each test builds its own inputs and compares exact results.
 */
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/GlobalTables.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

namespace {

TEST(Md5, Rfc1321TestSuite)
{
    const std::vector<std::pair<std::string, std::string>> kVectors{
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // One CMD5 object serves every vector and both output forms, so each HexDigest call must start
    // from a fresh state rather than continue the previous one.
    for (const auto& v : kVectors) {
        CMD5 ctx;
        // The 32 hex digits plus the terminator fill the 33-character buffer.
        char out[33] = {};
        CMD5::HexDigestA(ctx, v.first.size(), out, reinterpret_cast<const uint8_t*>(v.first.data()));
        EXPECT_EQ(std::string(out), v.second) << v.first;
        wchar_t wout[33] = {};
        CMD5::HexDigestW(ctx, v.first.size(), wout, reinterpret_cast<const uint8_t*>(v.first.data()));
        EXPECT_EQ(std::wstring(wout), std::wstring(v.second.begin(), v.second.end()));
    }
}

TEST(Md5, IncrementalUpdatesAndRepeatsMatchOneShot)
{
    std::string text(1000, 'q');
    CMD5 one;
    uint8_t a[16], b[16], c[16];
    CMD5::Digest(1, one, text.size(), reinterpret_cast<const uint8_t*>(text.data()), a);
    CMD5 inc;
    inc.Init();
    // The 37-byte pieces cross the 64-byte block boundaries at uneven points; 1000 = 27 × 37 + 1,
    // so the last Update takes a single byte.
    for (size_t i = 0; i < text.size(); i += 37) {
        inc.Update(reinterpret_cast<const uint8_t*>(text.data()) + i, std::min<size_t>(37, text.size() - i));
    }
    inc.Final(b);
    EXPECT_EQ(Hex(a, 16), Hex(b, 16));
    // Ten repeats of 100 bytes are expected to hash the same as 1000 bytes taken once, since the
    // text is all 'q'.
    CMD5::Digest(10, one, 100, reinterpret_cast<const uint8_t*>(text.data()), c);
    EXPECT_EQ(Hex(a, 16), Hex(c, 16)) << "ten repeats of 100 q's";
    uint8_t untouched[16] = {};
    // The buffer starts zeroed, and this call is expected to leave all 16 bytes unchanged.
    CMD5::RawDigest(one, reinterpret_cast<const uint8_t*>(text.data()), 15, 1, untouched, 3);
    EXPECT_EQ(Hex(untouched, 16), Hex(Bytes(16, 0)));
}

TEST(Basefun, CodePageAndUtf8Conversions)
{
    const std::wstring text = L"任务 abc 帮助";
    std::string gbk = WideToGbk(text);
    EXPECT_EQ(Hex(Bytes(gbk.begin(), gbk.begin() + 2)), "c8 ce") << "任 in GBK";
    EXPECT_EQ(GbkToWide(gbk), text);
    EXPECT_EQ(Utf8ToWide(WideToUtf8String(text)), text);
    EXPECT_EQ(GbkToWide(""), L"");
    EXPECT_EQ(GbkToWide(std::string("a\xFF" "b")), L"ab") << "an invalid byte is dropped, the rest kept";
    EXPECT_EQ(WideToGbk(L"a\U0001F600b"), "ab") << "characters without a GBK form are dropped";

    char* utf8 = nullptr;
    // The result 4 counts the three UTF-8 bytes of U+4E2D plus the terminator. The callee
    // allocates the buffer, and it is freed here with delete[].
    EXPECT_EQ(WideToUtf8(L"\x4E2D", &utf8), 4);
    EXPECT_EQ(Hex(reinterpret_cast<uint8_t*>(utf8), 4), "e4 b8 ad 00");
    delete[] utf8;
    EXPECT_EQ(WideToUtf8(nullptr, &utf8), -1);
}

TEST(Basefun, TextHelpers)
{
    EXPECT_EQ(TrimString(L"   ", L" \t"), L"");
    EXPECT_EQ(TrimString(L"\t a b \t", L" \t"), L"a b");
    EXPECT_EQ(TrimStringA("xxaxx", "x"), "a");

    struct ReplaceCase {
        const wchar_t* text;
        const wchar_t* pattern;
        const wchar_t* replacement;
        const wchar_t* expected;
    };
    const std::vector<ReplaceCase> kReplace{
        {L"cab", L"ab", L"xy", L"cxy"},
        {L"abab", L"ab", L"xy", L"xyxy"},
        {L"abc", L"ab", L"x", L"x"},
        {L"abc", L"", L"x", L"abc"},
    };
    for (const ReplaceCase& c : kReplace) {
        wchar_t buf[16];
        wcscpy(buf, c.text);
        EXPECT_STREQ(ReplaceAll(buf, c.pattern, c.replacement), c.expected);
    }
    AssertCounter asserts;
    // A null buffer is expected to return null and raise exactly one assert.
    EXPECT_EQ(ReplaceAll(nullptr, L"a", L"b"), nullptr);
    EXPECT_EQ(asserts.Count(), 1u);

    std::wstring path = L"data/cfg/x.xml";
    SlashesToBackslashes(path);
    EXPECT_EQ(path, L"data\\cfg\\x.xml");
    std::wstring loop = L"aa";
    ReplaceAllInString(loop, L"a", L"ba");
    EXPECT_EQ(loop, L"aa") << "a replacement holding the pattern is refused, not looped on";
    // The source's backslash-n pair turns into a newline, while a final backslash with nothing
    // after it stays.
    EXPECT_EQ(UnescapeNewlines(L"a\\nb\\"), L"a\nb\\");
    EXPECT_TRUE(IsAlnumText(L"abc123中"));
    EXPECT_FALSE(IsAlnumText(L"a b"));
    EXPECT_FALSE(IsAlnumText(nullptr));
    // The empty string passes, while null fails.
    EXPECT_TRUE(IsAlnumText(L""));
    std::wstring longText(261, L'a');
    // A 261-character text is expected to give null even though it holds the needle. A short text
    // gives the match's address, and an empty needle matches at the start.
    EXPECT_EQ(FindSubstringLimited(longText.c_str(), L"a"), nullptr);
    const wchar_t* hay = L"find me";
    EXPECT_EQ(FindSubstringLimited(hay, L"me"), hay + 5);
    EXPECT_EQ(FindSubstringLimited(hay, L""), hay);
}

TEST(Basefun, TimeAndNumberTexts)
{
    const std::vector<std::pair<uint32_t, std::wstring>> kDurations{
        {90061, L"1天1小时1分1秒"}, {3600, L"1小时"}, {59, L"59秒"}, {0, L""}, {86400 * 2 + 60, L"2天1分"}};
    for (const auto& c : kDurations) {
        EXPECT_EQ(FormatDuration(c.first), c.second) << c.first;
    }
    std::tm midnight{};
    // tm_year counts from 1900 and tm_mon from 0, which is why 111 and 2 appear; tm_isdst -1 lets
    // mktime decide daylight saving.
    midnight.tm_year = 111;
    midnight.tm_mon = 2;
    midnight.tm_mday = 5;
    midnight.tm_isdst = -1;
    int64_t t = static_cast<int64_t>(mktime(&midnight));
    EXPECT_EQ(FormatDateOrTime(t, false), L"00小时00分00秒");
    EXPECT_EQ(FormatDateOrTime(t, true), L"2011年03月05日");
    // Only the first ten characters are compared: weekday, month and the space-padded day.
    EXPECT_EQ(FormatAscTime(t).substr(0, 10), L"Sat Mar  5");

    uint32_t a, b, c;
    SplitByHundreds(20110305, a, b, c);
    // The expected values take the last two decimal digits first, then the next two, then the
    // rest, so 20110305 gives 5, 3 and 2011.
    EXPECT_EQ(std::vector<uint32_t>({a, b, c}), std::vector<uint32_t>({5, 3, 2011}));
    EXPECT_EQ(JoinByHundreds(5, 3, 2011), 20110305u);
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(2.4), 2);

    struct PowCase {
        uint32_t n, cap, expected;
    };
    for (const PowCase& p : std::vector<PowCase>{
             {5, 0, 8}, {1, 0, 2}, {0, 0, 0}, {300, 256, 256}, {200, 128, 128}, {40, 48, 64}, {0x80000001u, 0, 0}}) {
        EXPECT_EQ(NextPowerOfTwo(p.n, p.cap), p.expected) << p.n << " cap " << p.cap;
    }
    EXPECT_EQ(IntToWide(-12), L"-12");
    wchar_t small[6];
    // The return counts the characters written, here 3. A result that does not fit gives -1 but
    // leaves the buffer terminated.
    EXPECT_EQ(WideStrFormat(small, 6, L"%d级", 12), 3);
    EXPECT_STREQ(small, L"12级");
    EXPECT_EQ(WideStrFormat(small, 6, L"%ls", L"toolongtext"), -1);
    EXPECT_EQ(small[5], L'\0') << "a cut result is still terminated";
}

TEST(Basefun, PathsAndDirectories)
{
    // Backslashes become slashes, and doubled separators collapse to one.
    EXPECT_EQ(WidePathToLocal(L"data\\\\cfg//main.xml"), "data/cfg/main.xml");
    TempDir dir;
    std::wstring deep = dir.WPath("a\\b/c");
    EXPECT_TRUE(CreateDirectoryTree(deep));
    EXPECT_TRUE(FileExists(deep));
    EXPECT_TRUE(CreateDirectoryTree(deep)) << "an existing directory counts as success";
    EXPECT_FALSE(FileExists(dir.WPath("nope")));
    std::string module = GetModuleDirA();
    ASSERT_FALSE(module.empty());
    // The module directory is expected to end with a slash, so file names can be appended
    // directly.
    EXPECT_EQ(module.back(), '/');
    EXPECT_GT(GetWorkingSetKB(), 0u);
    EXPECT_GT(GetPeakWorkingSetKB(), 0u);
}

TEST(Basefun, LoopbackAddress)
{
    EXPECT_EQ(AddressToText(ResolveHostAddress("127.0.0.1")), "127.0.0.1");
    // A null host gives 0 rather than an address.
    EXPECT_EQ(ResolveHostAddress(nullptr), 0u);
}

TEST(GlobalTables, NamesAndSoftKeys)
{
    EXPECT_STREQ(g_ProfessionNames[0], L"无");
    EXPECT_STREQ(g_RaceNames[0], L"未知");
    EXPECT_STREQ(g_RaceNames[5], L"兽族");
    EXPECT_STREQ(g_FiveElementNames[4], L"土");
    struct Key {
        int group, key;
        bool shift;
        const wchar_t* text;
    };
    // Key indexes for letters start at 1, since key 0 gives null, and shift selects the second
    // text of the same key.
    for (const Key& k : std::vector<Key>{{SOFTKEY_DIGITS, 6, false, L"`"},
                                         {SOFTKEY_DIGITS, 6, true, L"~"},
                                         {SOFTKEY_SYMBOLS, 10, false, L"\\"},
                                         {SOFTKEY_SYMBOLS, 10, true, L"|"},
                                         {SOFTKEY_SYMBOLS, 4, true, L"\""},
                                         {SOFTKEY_LETTERS, 1, false, L"k"},
                                         {SOFTKEY_LETTERS, 1, true, L"K"},
                                         {SOFTKEY_LETTERS, 26, true, L"T"}}) {
        EXPECT_STREQ(GetSoftKeyText(k.group, k.key, k.shift), k.text);
    }
    // Out-of-range keys and an unknown group give null instead of text.
    EXPECT_EQ(GetSoftKeyText(SOFTKEY_DIGITS, 12, false), nullptr);
    EXPECT_EQ(GetSoftKeyText(SOFTKEY_LETTERS, 0, false), nullptr);
    EXPECT_EQ(GetSoftKeyText(7, 1, false), nullptr);
    EXPECT_STREQ(g_CardImageNames[9], L"set:Make_Ok3 image:Card10");
    EXPECT_EQ(g_MapLayerNames[5].layerId, 254);
}

} // namespace
