// Animated cursor files (".ani"): the reader, then the timing of what it accepted.
#include <cstdint>
#include <vector>

#include "Mgr/AniCursor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::vector<uint8_t> bytes(data, data + size);
    STRU_ANI_CURSOR cursor;
    std::string error;
    if (CAniCursorReader::Read(bytes, cursor, &error)) {
        CAniCursorReader::CycleMs(cursor);
        for (uint32_t step : cursor.sequence)
            if (step >= cursor.frames.size())
                __builtin_trap();  // the reader must refuse a step naming no frame
    }
    return 0;
}
