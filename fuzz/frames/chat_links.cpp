// Chat link payloads as a receiving client reads them: the first byte picks the item link (the
// next four bytes its presence flags) or the pet link; the rest is the payload.
#include <cstdint>
#include <cstring>

#include "frames/chat/ChatLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0xFFFF)
        return 0;
    if (data[0] % 2 == 0) {
        if (size < 5)
            return 0;
        STRU_FORMAT_ITEM_LINK link;
        uint32_t flags = 0;
        std::memcpy(&flags, data + 1, 4);
        link.value = static_cast<int32_t>(flags);
        link.data.assign(data + 5, data + size);
        STRU_PURE_ITEM_EXT_INFO record;
        const int n = UnpackItemExtInfo(record, link);
        if (n > static_cast<int>(link.data.size()) || record.nExtraLen < 0 || record.nExtraLen > kItemExtraDataSize ||
            record.byPairCount > kItemAttribPairs)
            __builtin_trap();
        // What was read packs again.
        if (n >= 0) {
            STRU_FORMAT_ITEM_LINK again;
            if (PackItemExtInfo(record, again) < 0)
                __builtin_trap();
        }
        return 0;
    }
    STRU_FORMAT_PET_LINK link;
    link.data.assign(data + 1, data + size);
    STRU_CHAT_CONTENT pet;
    if (UnpackChatContent(link, pet)) {
        if (pet.byItemCount > kChatContentItems || pet.bySkillCount > kChatContentSkills ||
            pet.header.byMarkedSkillCount > kPetMarkedSkills)
            __builtin_trap();
        STRU_FORMAT_PET_LINK again;
        if (PackChatContent(pet, again) < 0)
            __builtin_trap();
    }
    return 0;
}
