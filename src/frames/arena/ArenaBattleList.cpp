/*
 * Turns the raw battle-list block into typed entries. The block starts with a 32-bit value and a
 * count byte; from byte 8 come the fixed slots, each read whether in use or not. All multi-byte
 * fields are little-endian.
 */
#include "frames/arena/ArenaBattleList.h"

#include "quenby/BattleLogic.h"

namespace KZ {
namespace {
uint32_t Read32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// A side takes 32 bytes: id at 0, a name of up to 13 UTF-16 units at 4, level at 30 and profession
// at 31. The name stops at the first zero unit, so a full 13-unit name has no terminator.
void ReadSide(const uint8_t* at, STRU_ARENA_SIDE* side) {
    side->playerId = static_cast<int32_t>(Read32(at));
    side->name.clear();
    for (size_t i = 0; i < 13; ++i) {
        const wchar_t c = static_cast<wchar_t>(at[4 + 2 * i] | at[5 + 2 * i] << 8);
        if (c == 0)
            break;
        side->name.push_back(c);
    }
    side->level = at[30];
    side->profession = at[31];
}
}  // namespace

static_assert(8 + STRU_ARENA_BATTLE_LIST::kSlots * kArenaBattleBytes == kArenaBattleListBytes,
              "the battle list block is 1448 bytes");

bool ReadArenaBattleList(const uint8_t* block, STRU_ARENA_BATTLE_LIST* list) {
    if (!block || !list)
        return false;
    list->value = Read32(block);
    list->count = block[4];
    for (size_t i = 0; i < STRU_ARENA_BATTLE_LIST::kSlots; ++i) {
        const uint8_t* at = block + 8 + i * kArenaBattleBytes;
        STRU_ARENA_BATTLE& entry = list->entries[i];
        // The key is two little-endian halves, low first; side a starts at +8 and side b at +40,
        // so one entry spans 72 bytes.
        entry.key = static_cast<uint64_t>(Read32(at)) | static_cast<uint64_t>(Read32(at + 4)) << 32;
        ReadSide(at + 8, &entry.a);
        ReadSide(at + 40, &entry.b);
    }
    return true;
}

}  // namespace KZ
