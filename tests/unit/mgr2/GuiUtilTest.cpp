// Number texts, time spans, place ids and the random id.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Mgr/GuiUtil.h"

namespace {

TEST(GuiUtil, NumberTextsKeepInnerZerosAndReportTheirLength) {
    struct Case {
        uint32_t value;
        const wchar_t* text;
    };
    const std::vector<Case> kCases{{0, L""},       {7, L"7"},         {10, L"10"},         {100, L"100"},
                                   {1005, L"1005"}, {10203, L"10203"}, {4294967295u, L"4294967295"}};
    for (const Case& c : kCases) {
        // dwValue goes in as the number and comes out as the length of the text; 0 gives the empty
        // text and length 0.
        STRU_NUMBER_TEXT record{c.value};
        EXPECT_EQ(std::wstring(NumberToText(record)), c.text) << c.value;
        EXPECT_EQ(record.dwValue, std::wcslen(c.text)) << c.value;
    }
    STRU_NUMBER_TEXT small{99};
    EXPECT_EQ(std::wstring(GetNumberText(small)), L"99");
    EXPECT_EQ(small.dwValue, 2u);
    STRU_NUMBER_TEXT large{100};
    // For 100, GetSmallNumberText gives null and sets the length to 0.
    EXPECT_EQ(GetSmallNumberText(large), nullptr);
    EXPECT_EQ(large.dwValue, 0u);
}

TEST(GuiUtil, AppendedNumbersStopAtTheBuffer) {
    // Appends share one buffer, so it is cleared first; 12 then 345 give "12345".
    ClearAppendNumberBuffer();
    AppendNumberText(12);
    EXPECT_EQ(std::wstring(AppendNumberText(345)), L"12345");
    ClearAppendNumberBuffer();
    for (int i = 0; i < 10; ++i)
        AppendNumberText(1234567890u);
    // Ten 10-digit appends would make 100 characters, but the text stops at 49.
    EXPECT_EQ(std::wcslen(AppendNumberBuffer()), 49u);
}

TEST(GuiUtil, TimeSpansLeaveOutZeroParts) {
    struct Case {
        uint32_t value;
        bool seconds;
        const wchar_t* text;
    };
    // The flag chooses the unit. With it set, the value is seconds: 90061 = 86400 + 3600 + 60 + 1.
    // Without it, the value is minutes: 61 gives 1 hour 1 minute. Zero parts are left out, and 0
    // gives the empty text.
    const std::vector<Case> kCases{{90061, true, L"1天1小时1分1秒"}, {61, false, L"1小时1分"}, {3600, true, L"1小时"},
                                   {59, false, L"59分"},           {59, true, L"59秒"},       {0, true, L""},
                                   {86400 * 3 + 5, true, L"3天5秒"}};
    for (const Case& c : kCases)
        EXPECT_EQ(std::wstring(FormatTimeSpan(c.value, c.seconds)), c.text) << c.value;
}

TEST(GuiUtil, PlaceIdsReplaceAndLookups) {
    // The first argument goes into bits 16 to 27 under a top nibble of 0xD and the second into the
    // low 16 bits, so (1, 2) gives 0xD0010002 and −1 fills the low half with 0xFFFF; 4096 does not
    // fit and gives 0xFFFFFFFF.
    EXPECT_EQ(MakePlaceId(4096, 1), 0xFFFFFFFFu);
    EXPECT_EQ(MakePlaceId(1, 2), 0xD0010002u);
    EXPECT_EQ(MakePlaceId(4095, -1), 0xDFFFFFFFu);
    // A key missing from the table looks up as 0.
    EXPECT_EQ(LookupAttrib(44, {{44, 9001}}), 9001);
    EXPECT_EQ(LookupAttrib(45, {{44, 9001}}), 0);
    std::wstring text = L"a%sb%s";
    // Only the first "%s" is replaced, and a pattern that is absent returns false.
    EXPECT_TRUE(ReplaceFirst(L"%s", text, L"X"));
    EXPECT_EQ(text, L"aXb%s");
    EXPECT_FALSE(ReplaceFirst(L"%d", text, L"X"));
}

TEST(GuiUtil, RandomIdsStayInRangeWhateverRandMaxIs) {
    // Seeding makes the 5000 draws repeat from run to run.
    std::srand(7);
    for (int i = 0; i < 5000; ++i) {
        const int32_t id = RandomId();
        ASSERT_GE(id, 1);
        ASSERT_LE(id, 999999);
    }
}

}  // namespace
