#pragma once
// The hero's information record (856 bytes as the game logic keeps it): current life, mana and
// rage, the owned titles, the contribution figures, the property-lock flags (bit 0 a password is
// set, bit 1 locked, bits 2..10 the protected assets), the head picture states, the five primary
// attributes (strength, agility, constitution, intellect, tenacity), free points and experience.

#include <cstddef>
#include <cstdint>

struct STRU_OWNED_TITLE {
  uint32_t dwTitleId = 0;
  int32_t nExpiry = 0;  // seconds on the game clock; 0 permanent
};

// Honour points are the second contribution figure (byte 468).
constexpr int kHonourContribution = 1;

struct STRU_HERO_INFO {
  static constexpr int kMaxTitles = 50;
  int32_t nLife = 0;                   // 0
  int32_t nMana = 0;                   // 4
  int32_t nRage = 0;                   // 8
  uint32_t dwBear = 0;                 // 12
  uint8_t reserved16[12] = {};
  int32_t nPartnerId = 0;              // 28: 0 or -1 none
  uint8_t reserved32[10] = {};
  uint16_t wPlaceId = 0;               // 42: the place a kind-6 badge names
  uint8_t reserved44[16] = {};
  uint8_t byTitleCount = 0;            // 60
  uint8_t reserved61[3] = {};
  STRU_OWNED_TITLE titles[kMaxTitles]; // 64
  int32_t anContribution[4] = {};      // 464: the sheet's point counters SJ, JJ, XY are 1..3;
                                       // [1] (468) also counts as the honour points
  uint8_t reserved480[504 - 480] = {};
  int32_t nFamilyId = -1;              // 504: -1 in no family
  uint8_t reserved508[564 - 508] = {};
  uint32_t dwMoneyFigure = 0;          // 564: shown by the magic cards
  uint8_t reserved568[598 - 568] = {};
  uint16_t wLockFlags = 0;             // 598
  uint8_t reserved600[8] = {};
  uint8_t byMaxPets = 0;               // 608: pets the hero may carry
  uint8_t byBattlePetIndex = 0xFF;     // 609: the battle pet's index among the carried pets
  uint8_t byReservedPetIndex = 0xFF;   // 610: a second pet kept out of the rest room
  uint8_t reserved611[656 - 611] = {};
  uint8_t byHeadState = 0;             // 656
  uint8_t byHeadUpload = 0;            // 657
  uint8_t byMaxMounts = 0;             // 658: mounts the hero may keep
  uint8_t byRiddenMountIndex = 0xFF;   // 659: the ridden mount's index among his mounts
  uint8_t reserved660[6] = {};
  uint8_t byHasPicture = 0;            // 666
  uint8_t reserved667[5] = {};
  uint16_t awPrimary[5] = {};          // 672
  uint8_t reserved682[2] = {};
  uint32_t dwFreePoints = 0;           // 684
  int64_t nExperience = 0;             // 688
  uint16_t awResetPoints[4] = {};      // 696: points a reset item gives back (all 0: nothing to reset)
  uint8_t reserved704[856 - 704] = {};
};
static_assert(sizeof(STRU_HERO_INFO) == 856, "hero information record is 856 bytes");
static_assert(offsetof(STRU_HERO_INFO, nPartnerId) == 28, "partner");
static_assert(offsetof(STRU_HERO_INFO, wPlaceId) == 42, "place id");
static_assert(offsetof(STRU_HERO_INFO, byTitleCount) == 60, "title count");
static_assert(offsetof(STRU_HERO_INFO, titles) == 64, "titles");
static_assert(offsetof(STRU_HERO_INFO, anContribution) == 464, "contribution");
static_assert(offsetof(STRU_HERO_INFO, nFamilyId) == 504, "family id");
static_assert(offsetof(STRU_HERO_INFO, dwMoneyFigure) == 564, "money figure");
static_assert(offsetof(STRU_HERO_INFO, wLockFlags) == 598, "lock flags");
static_assert(offsetof(STRU_HERO_INFO, byMaxPets) == 608, "carried-pet maximum");
static_assert(offsetof(STRU_HERO_INFO, byBattlePetIndex) == 609, "battle pet index");
static_assert(offsetof(STRU_HERO_INFO, byReservedPetIndex) == 610, "reserved pet index");
static_assert(offsetof(STRU_HERO_INFO, byHeadState) == 656, "head states");
static_assert(offsetof(STRU_HERO_INFO, byHasPicture) == 666, "picture flag");
static_assert(offsetof(STRU_HERO_INFO, byRiddenMountIndex) == 659, "ridden mount index");
static_assert(offsetof(STRU_HERO_INFO, awPrimary) == 672, "primary attributes");
static_assert(offsetof(STRU_HERO_INFO, dwFreePoints) == 684, "free points");
static_assert(offsetof(STRU_HERO_INFO, nExperience) == 688, "experience");
static_assert(offsetof(STRU_HERO_INFO, awResetPoints) == 696, "reset points");

// The hero's social record as far as the chat reads it.
struct STRU_HERO_SOCIAL_INFO {
  uint8_t reserved[12] = {};
  int32_t nWorldChatAllowance = 0;  // compared with the world channel's cost
};
