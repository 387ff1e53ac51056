// NPC information images, read as the NPC resource reads them.
#include <cstdint>
#include <vector>

#include "data/DataTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    STRU_NPC_INFO npc;
    uint8_t flag = 0;
    if (ParseNpcInfoImage(data, size, npc, flag)) {
        STRU_NPC_INFO copy;
        CopyNpcInfoRecord(&npc, &copy);
        ByteImage again;
        BuildNpcInfoImage(copy, flag, again);
    }
    std::vector<STRU_NPC_INDEX_ENTRY> index;
    ParseNpcIndex(data, size, index);
    return 0;
}
