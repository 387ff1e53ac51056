// The NPC resource file as the engine loads it: located by path, offset and size (taken from the
// first eight bytes of the input), read through the background file operations, then decoded.
#include <cstdint>
#include <cstring>

#include "FuzzFiles.h"
#include "data/NPCInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || size > (1u << 20))
        return 0;
    uint32_t offset = 0, length = 0;
    std::memcpy(&offset, data, 4);
    std::memcpy(&length, data + 4, 4);
    // Real locations lie inside the file; a lying one must fail, not read elsewhere.
    offset %= static_cast<uint32_t>(size);
    length %= static_cast<uint32_t>(size) + 16;
    ombrel_fuzz::WriteInput("npc/npcinfo.dat", data + 8, size - 8);
    CNPCInfo npc;
    npc.SetBackgroundLoaded(true);
    npc.SetSource(L"npc/npcinfo.dat", offset, length);
    if (npc.Prepare() && npc.Decode()) {
        STRU_NPC_INFO copy;
        npc.CopyNpcInfoTo(&copy);
        std::vector<uint8_t> keys;
        npc.GetGroupKeys(keys);
        for (uint8_t key : keys) {
            STRU_NPC_BASE_SELLITEM_INFO article;
            for (uint16_t i = 0; i < 4; ++i)
                npc.GetArticle(key, i, article);
        }
    }
    return 0;
}
