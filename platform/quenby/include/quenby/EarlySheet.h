#pragma once
// What the earlier edition's character sheet asks of its game logic besides the records it shares
// with the current one: the hero's life values and signature line, renaming, the four-point
// allocation, the level-up conditions and the vehicle. The earlier game core offers it as a second
// interface of the same object (a cross-cast from IGameCore); a core without it leaves these parts
// of the sheet empty.

#include <cstdint>

// The vehicle's eight places in the hero's bags: parts 0..5, the portrait 6, the fuel 7.
constexpr int32_t kVehicleBag = 6;
constexpr int32_t kVehicleSlots = 8;

// The hero's life values.
struct STRU_LIFE_VALUES {
  uint32_t dwStamina = 0;
  uint32_t dwClean = 0;
  uint32_t dwHunger = 0;
  uint32_t dwFeeling = 0;
  uint32_t dwHealth = 0;
  uint32_t dwKnowledge = 0;
  uint32_t dwSchoolAge = 0;
  uint32_t dwPretty = 0;
  uint32_t dwBright = 0;
  uint32_t dwAppearance = 0;
  uint32_t dwSocialEthics = 0;
};

// Free points put on the four primary attributes, in the order of the sheet's buttons: strength,
// constitution, agility, intellect (four 16-bit values, one request).
struct STRU_FOUR_POINTS {
  uint16_t wPoints[4] = {};
};

// Why the hero may not get on his vehicle now.
enum class ERideRefusal : uint8_t { None = 0, NoVehicle = 1, NotHere = 2 };

class IEarlySheet {
 public:
  virtual const STRU_LIFE_VALUES* GetLifeValues() const = 0;
  // The saved signature and the birthday text (null: none).
  virtual const wchar_t* GetSignature() const = 0;
  virtual const wchar_t* GetBirthday() const = 0;
  virtual void SaveSignature(const wchar_t* text) = 0;
  // The game core's own condition for a level-up, and the hero level the record of a level demands
  // (-1: no record).
  virtual bool IsLevelUpAllowed() const = 0;
  virtual int32_t GetLevelRequirement(uint8_t level) const = 0;
  virtual void RenameHero(const wchar_t* name) = 0;
  virtual void AllocateFourPoints(const STRU_FOUR_POINTS& points) = 0;
  // The vehicle: whether the hero rides it, what bars getting on, and getting on or off.
  virtual bool IsRiding() const = 0;
  virtual ERideRefusal GetRideRefusal() const = 0;
  virtual void RequestRide(bool ride) = 0;

 protected:
  virtual ~IEarlySheet() = default;
};
