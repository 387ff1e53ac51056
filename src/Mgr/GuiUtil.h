#pragma once
// Small routines the manager and many windows share: decimal texts of numbers, the time-span text,
// first-occurrence replacement, attribute lookup, estate place ids, a stopwatch and a random id.
// The text routines return a static buffer valid until their next call (UI thread only).
#include <cstdint>
#include <map>
#include <string>

// On input the value, on output the length of the returned text.
struct STRU_NUMBER_TEXT {
    uint32_t dwValue;
};

// Decimal text of the value (empty for 0); the record then holds the text's length.
const wchar_t* NumberToText(STRU_NUMBER_TEXT& record);
// Table text for values up to 99, else NumberToText.
const wchar_t* GetNumberText(STRU_NUMBER_TEXT& record);
// Table text for values up to 99; null (length 0) above.
const wchar_t* GetSmallNumberText(STRU_NUMBER_TEXT& record);
// The shared 50-character buffer with the value's decimal text appended; callers clear it first.
wchar_t* AppendNumberText(uint32_t value);
wchar_t* AppendNumberBuffer();
void ClearAppendNumberBuffer();
// Days, hours, minutes and (in seconds mode) seconds, each non-zero part with its unit.
const wchar_t* FormatTimeSpan(uint32_t value, bool inSeconds);
// Replaces the first occurrence of needle in text; false when there is none.
bool ReplaceFirst(const std::wstring& needle, std::wstring& text, const std::wstring& replacement);
// The value of the key in a unit's attribute map, 0 when absent.
int32_t LookupAttrib(uint8_t key, const std::map<uint8_t, int32_t>& attribs);
// Estate place id: 0xD in the top four bits; 0xFFFFFFFF for a first part from 4096 up.
uint32_t MakePlaceId(int16_t a, int16_t b);
// 1..999999 from two rand() draws.
int32_t RandomId();

// Counts the performance counter between two laps.
class CCpuStopwatch {
public:
    CCpuStopwatch();
    // First call on a zeroed watch stores the start reading; the second leaves the elapsed count.
    void Lap();
    uint64_t ElapsedMs() const;
    uint64_t Counter() const { return m_qwCounter; }

private:
    uint64_t m_qwCounter = 0;
    int32_t m_nClockAtStart = 0;
};
