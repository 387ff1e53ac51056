#pragma once
// The pets the hero carries as the pet windows read them: the state record, the type (species)
// record with its skill list, the small game-data records of the aptitude assessment, the model
// and colour records of the model picture, and the item type table of pet equipment.
//
// The records are the game logic's; the windows read them through const pointers, copy them and
// hand a changed state record back only through IPet::SetShowInfo.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ISerialize;

constexpr int kPetNameUnits = 12;  // characters besides the terminator
constexpr int kPetMarkedSkills = 4;
constexpr int kPetEquipSlots = 3;
constexpr uint32_t kNoPetColour = 0xFFFFFFFFu;

// A pet's state (176 bytes as the game logic keeps it; PackPetShowInfo in the library writes that
// image). Offsets are those of the image; names follow the pet window's reading of them.
struct STRU_PET_SHOW_INFO {
  uint32_t dwFirstId = 0xFFFFFFFFu;       // 0: the pet's id
  uint32_t dwSecondId = 0xFFFFFFFFu;      // 4
  uint16_t wPetDataId = 0xFFFF;           // 8: the pet type id
  uint8_t byA = 255;                      // 10
  uint8_t byB = 255;                      // 11
  uint8_t byC = 0;                        // 12
  wchar_t szName[kPetNameUnits + 1] = {}; // 14: UTF-16 in the image
  uint8_t byLevel = 0;                    // 40
  uint8_t byPopularity = 0;               // 41
  uint8_t byPopularityMax = 0;            // 42: loyalty
  uint8_t byD = 0;                        // 46
  uint8_t byKind = 0;                     // 47
  uint8_t byMarkedSkillCount = 0;         // 48: at most 4
  uint16_t wMarkedSkills[kPetMarkedSkills] = {};  // 50
  uint16_t wExperience = 0;               // 58: the bar value, not the experience
  uint64_t qwPoints = 0;                  // 64: experience (signed in the image)
  // 72: current HP, MP, maximum HP, MP, attack, defense, magic attack, magic defense, speed, hit
  // rate, dodge; 94: constitution, strength, intellect, agility, tenacity.
  uint16_t wAttributes[16] = {};
  uint32_t dwValueE = 0;                  // 104: free attribute points
  uint32_t dwAppearanceId = kNoPetColour; // 108: colour id
  int32_t nElements[6] = {};              // 112: element values times ten
  uint8_t byF[5] = {255, 255, 255, 255, 255};  // 136: the attribute point plan, 255 none
  uint16_t wAptitudes[15] = {};           // 142: HP, -, attack, -, defense, ... growth (166), -, savvy

  // Header fields of the chat link's pet payload, in wire order (the library's chat links).
  void Serialize(ISerialize* s);
};

// Indexes into STRU_PET_SHOW_INFO::wAttributes and ::wAptitudes.
enum EPetFigure : int {
  kPetHp = 0, kPetMp, kPetMaxHp, kPetMaxMp, kPetAttack, kPetDefense, kPetMagicAttack, kPetMagicDefense,
  kPetSpeed, kPetHitRate, kPetDodge, kPetConstitution, kPetStrength, kPetIntellect, kPetAgility, kPetTenacity,
};
enum EPetAptitude : int {
  kAptHp = 0, kAptAttack = 2, kAptDefense = 4, kAptMagicAttack = 6, kAptMagicDefense = 8, kAptSpeed = 10,
  kAptGrowth = 12, kAptSavvy = 14,
};

// One entry of a pet type's skill list. Its Serialize is the library's (three fields, in order).
struct STRU_PET_SKILL_INFO {
  STRU_PET_SKILL_INFO() = default;
  STRU_PET_SKILL_INFO(const STRU_PET_SKILL_INFO& other) = default;
  STRU_PET_SKILL_INFO& operator=(const STRU_PET_SKILL_INFO& other) = default;
  uint16_t wSkillId = 0;
  uint32_t dwValueA = 0;
  uint32_t dwValueB = 0;
  // Returns the bytes the three field operations report.
  int Serialize(ISerialize* s, int version);
};

// A pet type. Owns its two texts; copying follows the game logic's rules (operator=).
struct STRU_PET_TYPE_INFO {
  STRU_PET_TYPE_INFO() = default;
  STRU_PET_TYPE_INFO(const STRU_PET_TYPE_INFO& other) { *this = other; }
  STRU_PET_TYPE_INFO& operator=(const STRU_PET_TYPE_INFO& other);
  ~STRU_PET_TYPE_INFO();

  wchar_t szName[kPetNameUnits + 1] = {};  // 0
  uint16_t wValue26 = 0;                   // 26
  uint8_t byValues28[3] = {};              // 28
  uint16_t wValues32[5] = {};              // 32
  int32_t nFigures[75] = {};               // 44: attack at 56 is [3], defense [4], magic attack [10],
                                           // magic defense [11], hit rate [19], dodge [22], speed [24]
  uint16_t wAptitudeTable[28] = {};        // 344: (upper, base) pairs; the bar maximum at 376 is [16]
  int32_t nFigures400[4] = {};             // 400: [0] is the HP figure
  uint8_t byRace = 0;                      // 416
  uint16_t wValue418 = 0;                  // 418
  uint16_t wValue420 = 0;                  // 420
  uint8_t byShownLevel = 0;                // 422
  wchar_t* pszText1 = nullptr;             // 424, owned
  wchar_t* pszText2 = nullptr;             // 428, owned
  uint16_t wValue432 = 0;                  // 432
  std::vector<STRU_PET_SKILL_INFO> skills; // 436
  uint32_t dwModelId = 0;                  // 452
  uint32_t dwColourWords[3] = {};          // 456, 460, 464: by kind; low 24 bits RGB, top byte part value
  uint8_t byFlag = 1;                      // 468

  // Replaces an owned text with a copy (null clears it).
  static void SetText(wchar_t*& slot, const wchar_t* text);
};

struct STRU_PET_APTITUDE_WEIGHTS {
  uint16_t wValue0 = 0;
  uint16_t wHp = 0, wAttack = 0, wMagicAttack = 0, wDefense = 0, wMagicDefense = 0, wSpeed = 0;
};

struct STRU_PET_APTITUDE_COMMENT {
  const wchar_t* pszFirst = nullptr;
  const wchar_t* pszSecond = nullptr;
};

// A pet colour of the game data: part value at byte 37, RGB at byte 40.
struct STRU_PET_COLOUR {
  uint8_t byPartValue = 0;
  uint32_t dwRgb = 0;
  std::wstring strName;  // the dye window's list text
  uint8_t byCost = 0;    // dye items a change to it costs
};

// A model record the model view attaches (the pet window's is 21234); byte 28 is its extra value.
struct STRU_MODEL_RECORD {
  uint32_t dwId = 0;
  uint8_t byValue28 = 0;
};

// Item types: where a piece of equipment is worn and the sounds of lifting (0) and putting down (1).
class IItemTypeTable {
 public:
  virtual int32_t GetEquipSlot(uint32_t typeId) const = 0;
  virtual uint16_t GetSoundId(uint32_t typeId, int32_t action) const = 0;

 protected:
  virtual ~IItemTypeTable() = default;
};
