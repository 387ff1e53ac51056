// Hint templates are filled by our own filler: numbers into "%d"/"%u", strings into "%s", never as
// a printf format, and inserted text is never filled again.
#include <gtest/gtest.h>

#include "Mgr/GuiHintMsgMgr.h"

namespace {

TEST(HintFill, ArgumentsFillPlaceholdersInOrder) {
    struct Case {
        const wchar_t* tmpl;
        std::vector<int64_t> numbers;
        bool unsignedNumbers;
        std::vector<std::wstring> strings;
        const wchar_t* text;
    };
    const std::vector<Case> kCases{
        {L"%d then %d", {3, 5}, false, {}, L"3 then 5"},
        {L"%d then %d", {3}, false, {}, L"3 then %d"},
        {L"only %u", {-1}, false, {}, L"only 4294967295"},
        // A number that finds no slot stops the numbers, even when a "%d" would follow.
        {L"%s", {1, 2}, false, {L"x"}, L"x"},
        {L"big %d", {2147483648LL}, true, {}, L"big -2147483648"},
        {L"%s and %s", {}, false, {L"A", L"B"}, L"A and B"},
        // A string that brings "%s" with it keeps it; the next string fills the template's slot.
        {L"%s and %s", {}, false, {L"A%s", L"B"}, L"A%s and B"},
        {L"%s", {}, false, {L"%d%n%x"}, L"%d%n%x"},
        {L"%d%% of %s", {50}, false, {L"hp"}, L"50%% of hp"},
        {L"no slots", {1}, false, {L"x"}, L"no slots"},
        {L"", {}, false, {}, L""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CGuiHintMsgMgr::FillTemplate(c.tmpl, c.numbers, c.unsignedNumbers, c.strings), c.text) << c.tmpl;
}

TEST(HintFill, ChatRecordHasItsWireLayout) {
    STRU_HINT_MSG_ITEM record;
    record.nKind = 5;
    record.nValue = 0x11223344;
    record.szText[0] = L'H';
    record.szText[1] = L'中';
    const std::vector<uint8_t> bytes = record.ToBytes();
    ASSERT_EQ(bytes.size(), 1116u);
    EXPECT_EQ(bytes[52], 'H');
    EXPECT_EQ(bytes[54], 0x2D);
    EXPECT_EQ(bytes[55], 0x4E);
    EXPECT_EQ(bytes[288], 5);
    EXPECT_EQ(bytes[1064], 0x44);
    EXPECT_EQ(bytes[1067], 0x11);
    for (int i = 0; i < 5; ++i) {
        const size_t at = 1076 + 8 * static_cast<size_t>(i);
        EXPECT_EQ(bytes[at], 255);
        EXPECT_EQ(bytes[at + 1], 0);
        EXPECT_EQ(bytes[at + 4], 0xFF);
    }
}

}  // namespace
