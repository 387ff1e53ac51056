#pragma once
// The hero's information record (856 bytes as the game logic keeps it): current life, mana and
// rage at bytes 0, 4 and 8; honour points at byte 468; the property-lock flags at byte 598 (bit 0 a password is set, bit 1
// locked, bits 2..10 the protected assets).

#include <cstddef>
#include <cstdint>

struct STRU_HERO_INFO {
  int32_t nLife = 0;
  int32_t nMana = 0;
  int32_t nRage = 0;
  uint8_t reserved1[468 - 12] = {};
  int32_t nHonour = 0;  // honour points
  uint8_t reserved1b[504 - 472] = {};
  int32_t nFamilyId = -1;  // -1: in no family
  uint8_t reserved3[598 - 508] = {};
  uint16_t wLockFlags = 0;
  uint8_t reserved2[856 - 600] = {};
};
static_assert(sizeof(STRU_HERO_INFO) == 856, "hero information record is 856 bytes");
static_assert(offsetof(STRU_HERO_INFO, nHonour) == 468, "honour points at 468");
static_assert(offsetof(STRU_HERO_INFO, nFamilyId) == 504, "family id at 504");

// The hero's social record as far as the chat reads it.
struct STRU_HERO_SOCIAL_INFO {
  uint8_t reserved[12] = {};
  int32_t nWorldChatAllowance = 0;  // compared with the world channel's cost
};
