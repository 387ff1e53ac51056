// Dungeon instance tables, full and client form.
#include <cstdint>
#include <vector>

#include "data/DataTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<STRU_INST_INFO> insts;
    // Only a table the reader accepts is built again, from pointers to its parsed records, so the
    // writer sees every shape the reader lets through.
    if (ParseInstTable(data, size, insts)) {
        std::vector<const STRU_INST_INFO*> records;
        for (const STRU_INST_INFO& i : insts)
            records.push_back(&i);
        ByteImage again;
        BuildInstTable(records, false, again);
    }
    // The same bytes are also read as the client form, whether or not the full form parsed.
    std::vector<STRU_INST_INFO_BASE> bases;
    ParseInstClientTable(data, size, bases);
    return 0;
}
