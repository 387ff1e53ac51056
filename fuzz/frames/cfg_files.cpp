// The windows' configuration files as they read them: the first byte picks the activity schedule
// (read for the rolling notices, the calendar and the exit summary, and asked which activities are
// today) or the guide-video list; the rest is the file.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

#include "FuzzFiles.h"
#include "frames/common/ActivitySchedule.h"
#include "frames/common/VideoBoxFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 18))
        return 0;
    const uint8_t which = data[0] % 2;
    ombrel_fuzz::WriteInput("cfg.xml", data + 1, size - 1);
    if (which == 0) {
        std::tm day{};
        day.tm_year = 126;
        day.tm_mon = 11;
        day.tm_mday = 13;
        day.tm_wday = 0;
        for (EActivityReader reader : {EActivityReader::RollNotice, EActivityReader::Calendar, EActivityReader::Summary}) {
            ActivityTable table;
            LoadActivities(L"cfg.xml", reader, table);
            for (const auto& entry : table)
                IsActivityToday(entry.second, day);
        }
    } else {
        std::map<int32_t, std::wstring> videos;
        KZ::CVideoBoxFrame::ReadVideoTable(L"cfg.xml", videos);
    }
    return 0;
}
