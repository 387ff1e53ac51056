#pragma once
// The hero's records as the character sheet, the point plan, the titles and the contribution
// windows read them, and the game data behind them. The look record (580 bytes) and the hero's
// information record (856 bytes, quenby/HeroInfo.h) keep the game logic's byte layout; the other
// records are typed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quenby/PetLogic.h"

// The hero's look record (580 bytes as the game logic keeps it). Primary attributes are in the
// order strength, agility, constitution, intellect, tenacity wherever five of them stand together.
struct STRU_HERO_LOOK_INFO {
  uint32_t dwTitleId = 0;            // 0: the shown title
  uint8_t byReserved4 = 0;
  uint8_t byLevel = 0;               // 5
  uint8_t abyReserved6[2] = {};
  int16_t nReputation = 0;           // 8
  uint8_t abyReserved10[70] = {};
  uint32_t dwPopularity = 0;         // 80
  uint8_t byModelFlag = 0;           // 84: non-zero, the model takes the hero's model value
  uint8_t abyReserved85[15] = {};
  uint8_t byPkFlag = 0;              // 100
  uint8_t abyReserved101[53] = {};
  uint8_t abyOwnWeights[5] = {};     // 154: the free plan's weights (255: not set)
  uint8_t byPointPlan = 0xFF;        // 159: 0xFF the free plan
  uint32_t dwActivityA = 0;          // 160
  uint32_t dwActivityB = 0;          // 164: also the points titles are exchanged for
  uint8_t abyReserved168[12] = {};
  int32_t nArenaPoints = 0;          // 180
  uint8_t abyReserved184[4] = {};
  int32_t anArenaCounts[2] = {};     // 188, 192: the arena record's two battle counters
  uint8_t byArenaNumber = 0;         // 196
  uint8_t abyReserved197[3] = {};
  int32_t nGeneralPoints = 0;        // 200: points the arena generals are unlocked with
  uint32_t dwUnlockedGenerals = 0;   // 204: bit i, the general at index i of the unit list
  uint8_t abyReserved208[12] = {};
  uint32_t dwColour1 = 0;            // 220
  uint32_t dwColour2 = 0;            // 224
  uint8_t abyReserved228[4] = {};
  uint32_t dwModelId = 0;            // 232
  uint32_t dwModelArg = 0;           // 236
  uint32_t dwTransformId = 0;        // 240: non-zero while transformed
  uint8_t abyReserved244[260] = {};
  int32_t nGuildId = -1;             // 504: -1 none
  uint8_t abyReserved508[44] = {};
  char16_t szName[13] = {};          // 552
  int8_t chKind = 0;                 // 578: compared with a title exchange's kind
  uint8_t byRace = 0;                // 579
};
static_assert(sizeof(STRU_HERO_LOOK_INFO) == 580, "the look record is 580 bytes");
static_assert(offsetof(STRU_HERO_LOOK_INFO, byLevel) == 5, "level");
static_assert(offsetof(STRU_HERO_LOOK_INFO, nReputation) == 8, "reputation");
static_assert(offsetof(STRU_HERO_LOOK_INFO, dwPopularity) == 80, "popularity");
static_assert(offsetof(STRU_HERO_LOOK_INFO, byModelFlag) == 84, "model flag");
static_assert(offsetof(STRU_HERO_LOOK_INFO, byPkFlag) == 100, "PK flag");
static_assert(offsetof(STRU_HERO_LOOK_INFO, abyOwnWeights) == 154, "own weights");
static_assert(offsetof(STRU_HERO_LOOK_INFO, byPointPlan) == 159, "point plan");
static_assert(offsetof(STRU_HERO_LOOK_INFO, dwActivityA) == 160, "activity");
static_assert(offsetof(STRU_HERO_LOOK_INFO, nArenaPoints) == 180, "arena points");
static_assert(offsetof(STRU_HERO_LOOK_INFO, anArenaCounts) == 188, "arena counters");
static_assert(offsetof(STRU_HERO_LOOK_INFO, byArenaNumber) == 196, "arena number");
static_assert(offsetof(STRU_HERO_LOOK_INFO, nGeneralPoints) == 200, "general points");
static_assert(offsetof(STRU_HERO_LOOK_INFO, dwUnlockedGenerals) == 204, "unlocked generals");
static_assert(offsetof(STRU_HERO_LOOK_INFO, dwColour1) == 220, "colours");
static_assert(offsetof(STRU_HERO_LOOK_INFO, dwModelId) == 232, "model");
static_assert(offsetof(STRU_HERO_LOOK_INFO, dwTransformId) == 240, "transformation");
static_assert(offsetof(STRU_HERO_LOOK_INFO, nGuildId) == 504, "guild");
static_assert(offsetof(STRU_HERO_LOOK_INFO, szName) == 552, "name");
static_assert(offsetof(STRU_HERO_LOOK_INFO, chKind) == 578, "kind");
static_assert(offsetof(STRU_HERO_LOOK_INFO, byRace) == 579, "race");

// The unit attribute values of the hero (value k: attribute kind k; 0 max HP, 1 max MP, 2 max rage,
// 3 attack, 4 defense, 17 multi-dodge, 18 strike, 19 hit rate, 22 dodge, 24 speed, 50..55 the
// element values); nExtra[3] is the bear maximum.
struct STRU_UNIT_ATTRIB_VALUES {
  int32_t nValues[75] = {};
  int32_t nExtra[4] = {};
  uint8_t byA = 1;
  uint16_t wB[2] = {100, 100};
  uint8_t byC[3] = {0, 1, 0};
  uint16_t wD[3] = {};
};

// What an attribute value brings to the derived values (one record per attribute and value).
struct STRU_ATTRIB_CONTRIB {
  int32_t nHP = 0, nMP = 0, nAttack = 0, nDefense = 0, nMagicAttack = 0, nMagicDefense = 0;
  int32_t nStrike = 0, nHitRate = 0, nDodge = 0, nSpeed = 0;
};

// A mount of the hero: its name, its rest value and the attributes it lends, in tenths.
struct STRU_MOUNT_INFO {
  int32_t nId = -1;
  std::wstring strName;
  uint16_t wRest = 0;
  uint16_t awAttribTenths[5] = {};  // strength, agility, constitution, intellect, tenacity
  uint16_t wLoadBonus = 0;          // load a merchant run gains while riding it
  // The rest of the state record, as the mount window and the mount training window read it.
  uint8_t byLevel = 0;
  uint16_t wPhysical = 0;
  uint8_t byBoundSkillCount = 0;
  uint16_t wBoundSkillId = 0;       // a mount has at most one bound skill
  uint64_t qwExperience = 0;
  uint16_t awAttributes[5] = {};    // constitution, strength, intellect, agility, tenacity
  uint32_t dwPotential = 0;         // points not yet given out (the windows use the low 16 bits)
  float fCleverness = 0.0f;         // in thousandths
};

// A mount's skill-list entry: the same three fields and serial form as a pet type's.
using STRU_MOUNT_SKILL_INFO = STRU_PET_SKILL_INFO;

// A mount type: its open skill slots, the level needed to ride it, two texts and its skill list.
struct STRU_MOUNT_TYPE_INFO {
  uint16_t wOpenSkillSlots = 0;
  uint8_t byRideLevel = 0;
  std::wstring strName;
  std::wstring strDesc;
  std::vector<STRU_MOUNT_SKILL_INFO> skills;
};

// A mount level of the game data: the level and the experience it takes.
struct STRU_MOUNT_LEVEL_INFO {
  uint32_t dwLevel = 0;
  uint32_t dwExp = 0;
};

class IPetSkill;

// One of the hero's mounts: id, name, index among his mounts, the state and type records (null:
// none), its learnt skills (index 0..7, null when none) and the model the picture rides.
class IMount {
 public:
  virtual int32_t GetId() const = 0;
  virtual const wchar_t* GetName() const = 0;
  virtual uint8_t GetIndex() const = 0;
  virtual const STRU_MOUNT_INFO* GetBindInfo() const = 0;
  virtual const STRU_MOUNT_TYPE_INFO* GetTypeInfo() const = 0;
  virtual uint8_t GetSkillCount() const = 0;
  virtual IPetSkill* GetSkill(uint8_t index) = 0;
  virtual uint32_t GetModel() const = 0;

 protected:
  virtual ~IMount() = default;
};

// A title of the game data (type 1..6).
struct STRU_TITLE_INFO {
  uint32_t dwId = 0;
  uint8_t byType = 0;
  std::wstring strName;
  uint16_t wBonusKey = 0;
  uint16_t wHours = 0;
  std::wstring strDesc;
};
struct STRU_TITLE_EXCHANGE {
  uint8_t byKind = 2;  // 2: any hero kind
  uint32_t dwCost = 0;
};
// A bonus record of the game data (by bonus key): the u16 at 90 is a badge kind (its low byte) or an
// icon number, the u16 at 96 an effect id.
struct STRU_TITLE_BONUS {
  uint16_t wEffectId = 0;
  uint16_t wIconId = 0;
};

// A badge of the game data (by badge kind or icon number): its image name and its tooltip template.
struct STRU_BADGE_RECORD {
  std::wstring strImage;
  std::wstring strTip;
};

// The place a kind-6 badge names (by the hero's place id): its name and its share in percent.
struct STRU_BADGE_PLACE {
  std::wstring strName;
  uint8_t byPercent = 0;
};

// The value record the hero's property setter takes (24 bytes).
struct STRU_HERO_VALUE {
  uint32_t dwHeader = 0x10008;
  uint8_t byZero = 0;
  uint8_t abyPad5[3] = {};
  uint8_t byKind = 0;  // 0: a number
  uint8_t abyPad9[7] = {};
  uint32_t dwValue = 0;
  uint32_t dwZero = 0;
};
static_assert(sizeof(STRU_HERO_VALUE) == 24, "the value record is 24 bytes");

// Point plans of a school.
struct STRU_POINT_PLAN_ENTRY {
  uint8_t byId = 0;
  std::wstring strName;
};
struct STRU_POINT_PLAN_INFO {
  uint8_t byStrength = 0, byIntellect = 0, byConstitution = 0, byAgility = 0, byTenacity = 0;
  uint16_t wDescTextId = 0;
};
// The plan kept by the game logic: strength, agility, constitution, intellect, tenacity.
struct STRU_POINT_PLAN {
  uint16_t wPoints[5] = {};
};
// An allocation of free points, in the same order.
struct STRU_POINT_ALLOC {
  int16_t nPoints[5] = {};
};

// A model's portrait picture and its size.
struct STRU_PORTRAIT_INFO {
  std::wstring strFile;
  uint32_t dwWidth = 0;
  uint32_t dwHeight = 0;
};
// A colour of the model preview.
struct STRU_COLOUR_RECORD {
  uint16_t wPart = 0;
  uint32_t dwRgb = 0;
  uint32_t dwSecond = 0;
};
