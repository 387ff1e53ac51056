#pragma once
// The arena hall's battle list: the block the game logic sends (kArenaBattleListBytes bytes), read
// field by field into typed entries.
#include <cstddef>
#include <cstdint>
#include <string>

namespace KZ {

struct STRU_ARENA_SIDE {
    int32_t playerId = -1;  // -1: no player
    std::wstring name;      // at most 13 characters
    uint8_t level = 255;
    uint8_t profession = 255;  // 255: none
};

struct STRU_ARENA_BATTLE {
    static constexpr uint64_t kEmptyKey = 0x0FFFFFFFFFFFFFFFull;
    uint64_t key = kEmptyKey;
    STRU_ARENA_SIDE a, b;
};

struct STRU_ARENA_BATTLE_LIST {
    static constexpr size_t kSlots = 20;
    uint32_t value = 0x80000000u;  // not read by the hall
    uint8_t count = 0;             // entries in use as received; see UsedCount
    STRU_ARENA_BATTLE entries[kSlots];

    // The entries that may be read: the count received, never past the last slot.
    size_t UsedCount() const { return count < kSlots ? count : kSlots; }
};

// Reads a block of at least kArenaBattleListBytes bytes; false (the list left as it was) for a null
// block.
bool ReadArenaBattleList(const uint8_t* block, STRU_ARENA_BATTLE_LIST* list);

}  // namespace KZ
