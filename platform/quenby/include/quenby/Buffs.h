#pragma once
// Buffs as the interface reaches them: the game data's buff and buff-kind records, the hero's buff
// list, and the cancel request. State lives in quenby::Buffs() and is reset with the simulation.
#include <cstdint>
#include <map>
#include <string>

struct STRU_BUFF_INFO {
  uint16_t wKind = 0;
  uint8_t byCancellable = 0;
  uint8_t byPet = 0;  // set: shown in the pet's row
};

struct STRU_BUFF_KIND_INFO {
  std::wstring image;    // toolkit image name
  std::wstring tooltip;  // template with "%d" / "%s" placeholders
};

struct STRU_PARTNER_BONUS_INFO {
  std::wstring name;
  int32_t nPercent = 0;
};

struct STRU_HERO_BUFF_ENTRY {
  uint16_t wBuffId = 0;  // 0 ends the list
  uint32_t dwValue = 0;  // usually the remaining seconds
};

// The buff part of the hero's attribute record and the partner record's bonus id.
struct STRU_HERO_BUFF_STATE {
  STRU_HERO_BUFF_ENTRY entries[32] = {};
  uint8_t byAge = 0;
  uint32_t dwKind263Count = 0;
  uint16_t wPartnerBonusId = 0;
};

class IBuffData {
 public:
  virtual const STRU_BUFF_INFO* GetBuffInfo(uint16_t buffId) const = 0;
  virtual const STRU_BUFF_KIND_INFO* GetBuffKindInfo(uint16_t kind) const = 0;
  virtual const STRU_PARTNER_BONUS_INFO* GetPartnerBonusInfo(uint16_t id) const = 0;
  virtual int32_t GetAgeBuffValue(uint8_t age, uint32_t value) const = 0;
  virtual const STRU_HERO_BUFF_STATE* GetHeroBuffs() const = 0;
  virtual void RequestCancelBuff(uint16_t buffId) = 0;

 protected:
  virtual ~IBuffData() = default;
};

// Never null.
IBuffData* GetBuffData();

namespace quenby {

struct SimBuffs {
  std::map<uint16_t, STRU_BUFF_INFO> buffs;
  std::map<uint16_t, STRU_BUFF_KIND_INFO> kinds;
  std::map<uint16_t, STRU_PARTNER_BONUS_INFO> partnerBonuses;
  int32_t ageBuffFactor = 1;  // GetAgeBuffValue: age x value x factor
  STRU_HERO_BUFF_STATE hero;
};

SimBuffs& Buffs();
void ResetBuffs();

}  // namespace quenby
