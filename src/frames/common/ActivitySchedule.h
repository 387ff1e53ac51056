#pragma once
// The game's timed activities from "data/cfg/Activity.xml": one record type, one traversal and the
// rule for "today". The rolling notice bar keeps today's activities; the activity calendar and the exit
// summary read every activity with their own attribute sets.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>

class CXmlDoc;

struct STRU_ACTIVITY_INFO {
    int32_t id = 0;
    std::wstring name;
    uint8_t type = 0;  // 0 every day, 1 listed weekdays, 2 listed weekdays of listed weeks
    uint8_t dates[7] = {0, 0, 0, 0, 0, 0, 0};
    uint8_t notice1Hour = 0;
    uint8_t notice1Minute = 0;
    uint8_t notice1Count = 0;
    uint8_t notice1Interval = 0;  // minutes
    std::wstring notice1Text;
    uint8_t notice2Hour = 0;
    uint8_t notice2Minute = 0;
    uint8_t notice2Count = 0;
    uint8_t notice2Interval = 0;
    std::wstring notice2Text;
    std::wstring beginText;
    uint8_t minLevel = 0;
    uint8_t maxLevel = 0;
    std::wstring requirement;
    std::wstring description;
    std::wstring picture;
};

using ActivityTable = std::map<int32_t, STRU_ACTIVITY_INFO>;

// Which attributes a reader takes.
enum class EActivityReader {
    RollNotice,  // all but "begintxt"
    Calendar,    // "descID", "name", "desc3", "lv_b", "lv_e", "req", "begintxt", "date"
    Summary,     // "descID", "name", "desc3"
};

// Walks the document from its "root" element and stores each "activity" by id (a later id replaces
// the earlier record) when keep accepts it. The first element of another name ends the reading;
// elements flagged IsVisited="false" are skipped with everything below them.
void ReadActivities(CXmlDoc& doc, EActivityReader reader, ActivityTable& table,
                    const std::function<bool(const STRU_ACTIVITY_INFO&)>& keep = {});
// The same from a file; a missing or unreadable file leaves the table as it was (false).
bool LoadActivities(const wchar_t* path, EActivityReader reader, ActivityTable& table,
                    const std::function<bool(const STRU_ACTIVITY_INFO&)>& keep = {});

// Whether the activity takes place on the local day given.
bool IsActivityToday(const STRU_ACTIVITY_INFO& activity, const std::tm& local);

// The clock the schedule's readers and the notice bar use: seconds since the epoch. Tests and the
// demo set a clock of their own; an empty function restores the system clock.
void SetActivityClock(std::function<int64_t()> clock);
int64_t ActivityNow();
std::tm ActivityLocalTime(int64_t seconds);
