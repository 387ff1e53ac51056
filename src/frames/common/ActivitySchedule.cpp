/*
 * Reads activity records from an XML document into a table keyed by id, using one of three
 * attribute sets. It also decides from a record's type and dates whether it falls on a given local
 * day. Numbers are parsed with wcstoll and cut to their low byte where a field is a byte.
 * ActivityNow uses a settable clock function and falls back to the system clock when none is set.
 */
#include "frames/common/ActivitySchedule.h"

#include <cwchar>
#include <utility>

#include "public/Trevalle/XmlDoc.h"

namespace {

// A function-local static, so the clock exists before any caller sets it and starts out empty.
std::function<int64_t()>& Clock() {
    static std::function<int64_t()> clock;
    return clock;
}

std::wstring Text(CXmlDoc& doc, const wchar_t* name) {
    const wchar_t* value = doc.GetAttribute(name);
    return value ? std::wstring(value) : std::wstring();
}

// The C library's atoi over wide text, kept to 64 bits so that huge numbers cannot overflow.
int64_t WideAtoi(const std::wstring& text) {
    // Text that is not a number, including an absent attribute's empty text, gives 0.
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    return static_cast<int64_t>(value);
}

uint8_t Byte(CXmlDoc& doc, const wchar_t* name) {
    // Only the low byte is kept: "70" gives 70, and "300" gives 44.
    return static_cast<uint8_t>(WideAtoi(Text(doc, name)) & 0xFF);
}

// "hh:mm"; a text without ':' gives 255:255 so that its window never opens.
void ReadNoticeTime(const std::wstring& text, uint8_t& hour, uint8_t& minute) {
    const size_t colon = text.find(L':');
    if (colon == std::wstring::npos) {
        hour = minute = 255;
        return;
    }
    hour = static_cast<uint8_t>(WideAtoi(text.substr(0, colon)) & 0xFF);
    minute = static_cast<uint8_t>(WideAtoi(text.substr(colon + 1)) & 0xFF);
}

void ReadDates(const std::wstring& text, uint8_t (&dates)[7]) {
    for (uint8_t& date : dates)
        date = 0;
    if (text.empty())
        return;
    size_t start = 0;
    for (int i = 0; i < 7; ++i) {
        const size_t comma = text.find(L',', start);
        // When no comma is left, comma - start is huge and substr takes the rest of the text. So
        // "12,23" fills 12 and 23 and leaves the other five 0, and entries past the seventh are
        // ignored.
        dates[i] = static_cast<uint8_t>(WideAtoi(text.substr(start, comma - start)) & 0xFF);
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
}

STRU_ACTIVITY_INFO ReadRecord(CXmlDoc& doc, EActivityReader reader) {
    STRU_ACTIVITY_INFO info;
    info.id = static_cast<int32_t>(WideAtoi(Text(doc, L"descID")));
    info.name = Text(doc, L"name");
    // The Summary and Calendar readers return early with their subsets, and any other reader gets
    // the full notice record.
    if (reader == EActivityReader::Summary) {
        info.description = Text(doc, L"desc3");
        return info;
    }
    if (reader == EActivityReader::Calendar) {
        info.description = Text(doc, L"desc3");
        info.minLevel = Byte(doc, L"lv_b");
        info.maxLevel = Byte(doc, L"lv_e");
        info.requirement = Text(doc, L"req");
        info.beginText = Text(doc, L"begintxt");
        ReadDates(Text(doc, L"date"), info.dates);
        return info;
    }
    info.type = Byte(doc, L"type");
    ReadDates(Text(doc, L"date"), info.dates);
    ReadNoticeTime(Text(doc, L"noticetime1"), info.notice1Hour, info.notice1Minute);
    info.notice1Count = Byte(doc, L"times1");
    info.notice1Interval = Byte(doc, L"frequency1");
    info.notice1Text = Text(doc, L"desc1");
    ReadNoticeTime(Text(doc, L"noticetime2"), info.notice2Hour, info.notice2Minute);
    info.notice2Count = Byte(doc, L"times2");
    info.notice2Interval = Byte(doc, L"frequency2");
    info.notice2Text = Text(doc, L"desc2");
    info.minLevel = Byte(doc, L"lv_b");
    info.maxLevel = Byte(doc, L"lv_e");
    info.requirement = Text(doc, L"req");
    info.description = Text(doc, L"desc3");
    info.picture = Text(doc, L"pic");
    return info;
}

}  // namespace

void ReadActivities(CXmlDoc& doc, EActivityReader reader, ActivityTable& table,
                    const std::function<bool(const STRU_ACTIVITY_INFO&)>& keep) {
    if (!doc.FindElement(L"root"))
        return;
    // The cursor's moves lose their place when they fail, so each is asked first.
    if (!doc.HasFirstChild() || !doc.MoveToFirstChild())
        return;
    for (;;) {
        if (doc.IsAtAnchor())
            return;
        bool descend = false;
        // Only elements with the visited flag set are read and descended into. Clearing the flag
        // keeps the walk from reading and descending again when MoveToParent brings it back to
        // this element.
        if (doc.GetVisitedFlag()) {
            doc.ClearVisitedFlag();
            const wchar_t* name = doc.GetElementName();
            if (!name || std::wcscmp(name, L"activity") != 0)
                return;
            STRU_ACTIVITY_INFO info = ReadRecord(doc, reader);
            // An empty keep accepts every record.
            if (!keep || keep(info)) {
                const int32_t id = info.id;
                table[id] = std::move(info);
            }
            descend = true;
        }
        // The walk is depth first: the first child, else the next sibling, else the parent. The
        // parent's own next sibling is tried on the next turn, because its flag is now clear.
        if (descend && doc.HasFirstChild() && doc.MoveToFirstChild())
            continue;
        if (doc.HasNextSibling() && doc.MoveToNextSibling())
            continue;
        if (!doc.MoveToParent())
            return;
    }
}

bool LoadActivities(const wchar_t* path, EActivityReader reader, ActivityTable& table,
                    const std::function<bool(const STRU_ACTIVITY_INFO&)>& keep) {
    CXmlDoc doc;
    if (!doc.LoadFile(path))
        return false;
    ReadActivities(doc, reader, table, keep);
    return true;
}

bool IsActivityToday(const STRU_ACTIVITY_INFO& activity, const std::tm& local) {
    // On Tuesday the 15th, tm_wday 2 gives weekday 3, and (15 - 1) / 7 + 1 gives week 3.
    const int weekday = local.tm_wday + 1;  // 1 Sunday .. 7 Saturday
    const int week = (local.tm_mday - 1) / 7 + 1;
    switch (activity.type) {
    case 0:
        return true;
    case 1:
        // Dates are read up to the first 0, so a record with no dates never matches.
        for (uint8_t date : activity.dates) {
            if (date == 0)
                break;
            if (date == weekday)
                return true;
        }
        return false;
    case 2:
        for (uint8_t date : activity.dates) {
            if (date == 0)
                break;
            // For type 2 a date packs the week in its tens and the weekday in its units, so 33
            // matches the Tuesday in the example above.
            if (date / 10 == week && date % 10 == weekday)
                return true;
        }
        return false;
    default:
        return false;
    }
}

void SetActivityClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }

int64_t ActivityNow() {
    const auto& clock = Clock();
    return clock ? clock() : static_cast<int64_t>(std::time(nullptr));
}

std::tm ActivityLocalTime(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r fills the caller's own tm, leaving no shared static state.
    localtime_r(&t, &local);
    return local;
}
