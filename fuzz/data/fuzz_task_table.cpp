// Quest tables: the multi-record table reader and a single record read straight from the bytes.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/DataTables.h"
#include "public/Trevalle/NetOrderSerialize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::unique_ptr<CTaskData>> quests;
    ParseTaskTable(data, size, quests);
    std::vector<uint16_t> ids;
    ParseTaskIdList(data, size, ids);
    std::vector<STRU_TASK_INDEX_ENTRY> index;
    ParseTaskIndex(data, size, index);
    if (size > 2 && size < (1u << 20)) {
        std::vector<uint8_t> copy(data + 2, data + size);
        CTaskData q;
        try {
            CNetOrderSerialize s(copy.data(), SERIALIZE_LOAD, static_cast<uint32_t>(copy.size()));
            if (q.Serialize(&s, 2) >= 0) {
                // What loaded must store again (a buffer sized by the input keeps executions fast).
                std::vector<uint8_t> out(copy.size() * 2 + 4096);
                CNetOrderSerialize w(out.data(), SERIALIZE_STORE, static_cast<uint32_t>(out.size()));
                q.Serialize(&w, 2);
            }
        } catch (...) {
        }
        CTaskData copyOfIt(q);
        (void)copyOfIt;
    }
    return 0;
}
