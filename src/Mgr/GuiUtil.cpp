/*
 * Builds decimal and time-span texts into static buffers, plus small helpers for place ids, random
 * ids, attribute lookup and a CPU stopwatch. Numbers up to 99 come from a table built on first
 * use, and larger ones are split into base-100 groups that reuse the same table. Every number
 * routine reports the text's length back through the record field that carried the value in.
 * AppendNumberText goes through NumberToText, so it also overwrites NumberToText's buffer.
 */
#include "Mgr/GuiUtil.h"

#include <cstdlib>
#include <ctime>
#include <cwchar>

#include "brunnet/Brunnet.h"

namespace {
constexpr size_t kNumberChars = 20;
constexpr size_t kAppendChars = 50;
constexpr size_t kSpanChars = 50;

// Each entry holds at most two digits and a terminator, so value must be below 100.
const wchar_t* TwoDigitText(uint32_t value) {
    static wchar_t table[100][3];
    static bool built = false;
    if (!built) {
        for (uint32_t i = 0; i < 100; ++i)
            std::swprintf(table[i], 3, L"%u", i);
        built = true;
    }
    return table[value];
}

wchar_t g_szAppend[kAppendChars] = {};

// Appends src to dst (capacity cap, zero-terminated), truncating.
void AppendTrunc(wchar_t* dst, size_t cap, const wchar_t* src) {
    size_t len = std::wcslen(dst);
    while (*src && len + 1 < cap)
        dst[len++] = *src++;
    dst[len] = 0;
}
}  // namespace

// Example: 10203 splits into groups 3, 2, 1. Writing from the highest gives "1", "02", "03", so
// the text is "10203" and dwValue becomes 5. A value of 0 leaves no groups and returns an empty
// text of length 0.
const wchar_t* NumberToText(STRU_NUMBER_TEXT& record) {
    static wchar_t text[kNumberChars + 1];
    text[0] = 0;
    uint32_t value = record.dwValue;
    // Base-100 groups, lowest first; inner groups below 10 get a leading "0".
    uint32_t groups[8];
    int count = 0;
    while (value != 0) {
        groups[count++] = value % 100;
        value /= 100;
    }
    for (int i = count - 1; i >= 0; --i) {
        // The top group is written without padding, so the text never starts with a zero.
        if (i != count - 1 && groups[i] < 10)
            AppendTrunc(text, sizeof text / sizeof text[0], L"0");
        AppendTrunc(text, sizeof text / sizeof text[0], TwoDigitText(groups[i]));
    }
    record.dwValue = static_cast<uint32_t>(std::wcslen(text));
    return text;
}

const wchar_t* GetNumberText(STRU_NUMBER_TEXT& record) {
    if (record.dwValue <= 99) {
        const wchar_t* text = TwoDigitText(record.dwValue);
        record.dwValue = static_cast<uint32_t>(std::wcslen(text));
        return text;
    }
    return NumberToText(record);
}

const wchar_t* GetSmallNumberText(STRU_NUMBER_TEXT& record) {
    if (record.dwValue > 99) {
        record.dwValue = 0;
        return nullptr;
    }
    return GetNumberText(record);
}

wchar_t* AppendNumberBuffer() { return g_szAppend; }
void ClearAppendNumberBuffer() { std::wmemset(g_szAppend, 0, kAppendChars); }

wchar_t* AppendNumberText(uint32_t value) {
    STRU_NUMBER_TEXT record{value};
    const wchar_t* text = NumberToText(record);
    AppendTrunc(g_szAppend, kAppendChars, text);
    return g_szAppend;
}

const wchar_t* FormatTimeSpan(uint32_t value, bool inSeconds) {
    static wchar_t text[kSpanChars];
    text[0] = 0;
    // Example: 90061 in seconds mode gives 1 day, 1 hour, 1 minute and 1 second. In minute mode
    // the value is widened to uint64_t, multiplied by 60 and the seconds part forced to 0, so 1500
    // minutes gives only days and hours.
    const uint64_t s = inSeconds ? value : static_cast<uint64_t>(value) * 60;
    const uint64_t parts[4] = {s / 86400, (s / 3600) % 24, (s % 3600) / 60, inSeconds ? s % 60 : 0};
    static const wchar_t* const units[4] = {L"天", L"小时", L"分", L"秒"};
    for (int i = 0; i < 4; ++i) {
        if (parts[i] == 0)
            continue;
        wchar_t number[24];
        std::swprintf(number, 24, L"%llu", static_cast<unsigned long long>(parts[i]));
        AppendTrunc(text, kSpanChars, number);
        AppendTrunc(text, kSpanChars, units[i]);
    }
    return text;
}

bool ReplaceFirst(const std::wstring& needle, std::wstring& text, const std::wstring& replacement) {
    // An empty needle is refused because find would match it at position 0.
    if (needle.empty())
        return false;
    const size_t at = text.find(needle);
    if (at == std::wstring::npos)
        return false;
    text.replace(at, needle.size(), replacement);
    return true;
}

int32_t LookupAttrib(uint8_t key, const std::map<uint8_t, int32_t>& attribs) {
    auto it = attribs.find(key);
    return it == attribs.end() ? 0 : it->second;
}

uint32_t MakePlaceId(int16_t a, int16_t b) {
    if (a >= 4096)
        return 0xFFFFFFFFu;
    // Example: a = 5, b = 7 gives 0xD0050007.
    return 0xD0000000u | (static_cast<uint32_t>(static_cast<uint16_t>(a)) << 16) | static_cast<uint16_t>(b);
}

int32_t RandomId() {
    // Two 15-bit draws as on the platform the formula was made for; a wider RAND_MAX would overflow it.
    const double r = static_cast<double>(std::rand() & 0x7FFF) * 65536.0 + static_cast<double>(std::rand() & 0x7FFF);
    // Dividing by one more than the largest r keeps the quotient below 1, so the result runs from
    // 1 (r = 0) to 999999.
    return static_cast<int32_t>(r / 2147450880.0 * 999999.0 + 1.0);
}

CCpuStopwatch::CCpuStopwatch() : m_nClockAtStart(static_cast<int32_t>(std::clock())) {}

void CCpuStopwatch::Lap() { m_qwCounter = GetPerformanceCounter() - m_qwCounter; }

uint64_t CCpuStopwatch::ElapsedMs() const {
    const uint64_t speed = GetClockSpeed();
    // Example: a counter of 3,000,000 at a clock speed of 1,000,000 gives 3000 ms. A zero speed
    // yields 0 instead of dividing.
    return speed == 0 ? 0 : m_qwCounter * 1000 / speed;
}
