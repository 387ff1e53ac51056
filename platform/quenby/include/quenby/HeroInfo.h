#pragma once
// The hero's information record (856 bytes as the game logic keeps it): current life, mana and
// rage at bytes 0, 4 and 8; the property-lock flags at byte 598 (bit 0 a password is set, bit 1
// locked, bits 2..10 the protected assets).

#include <cstdint>

struct STRU_HERO_INFO {
  int32_t nLife = 0;
  int32_t nMana = 0;
  int32_t nRage = 0;
  uint8_t reserved1[504 - 12] = {};
  int32_t nFamilyId = -1;  // -1: in no family
  uint8_t reserved3[598 - 508] = {};
  uint16_t wLockFlags = 0;
  uint8_t reserved2[856 - 600] = {};
};
static_assert(sizeof(STRU_HERO_INFO) == 856, "hero information record is 856 bytes");

// The hero's social record as far as the chat reads it.
struct STRU_HERO_SOCIAL_INFO {
  uint8_t reserved[12] = {};
  int32_t nWorldChatAllowance = 0;  // compared with the world channel's cost
};
