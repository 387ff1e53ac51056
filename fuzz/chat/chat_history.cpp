// The history pair of owner "fz" and contact "c": the first two bytes give the index file's length,
// the index follows, the rest is the data file. The store opens the pair, reads every page and
// appends one record.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "FuzzFiles.h"
#include "frames/chat/ChatRecFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (1u << 18))
        return 0;
    ombrel_fuzz::ScratchDir();
    const size_t indexLength = std::min<size_t>(size - 2, data[0] | data[1] << 8);
    const std::wstring key = CChatRecFile::ContactKey(L"c");
    std::error_code ec;
    std::filesystem::remove_all("cache", ec);
    std::filesystem::create_directories("cache/chatlog/fz", ec);
    const std::string base = "cache/chatlog/fz/" + std::string(key.begin(), key.end());
    ombrel_fuzz::WriteInput((base + ".idx").c_str(), data + 2, indexLength);
    ombrel_fuzz::WriteInput((base + ".dat").c_str(), data + 2 + indexLength, size - 2 - indexLength);
    try {
        CChatRecFile file(L"fz", L"c");
        for (int32_t page = 0; page < file.GetPageCount() && page < 4000; ++page)
            for (int32_t j = 0; j < file.GetPageRecordCount(page); ++j) {
                STRU_CHAT_RECORD record;
                file.ReadRecord(page, j, record);
            }
        STRU_CHAT_RECORD record;
        record.SetName(L"n");
        record.SetText(L"t");
        file.AppendRecord(record);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
