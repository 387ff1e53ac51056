#pragma once
// The earlier edition's sheet operations over quenby::EarlySheet(); CSimGameCore derives from this.

#include "quenby/EarlySheet.h"

namespace quenby {

class CSimEarlySheetExt : public IEarlySheet {
 public:
  const STRU_LIFE_VALUES* GetLifeValues() const override;
  const wchar_t* GetSignature() const override;
  const wchar_t* GetBirthday() const override;
  void SaveSignature(const wchar_t* text) override;
  bool IsLevelUpAllowed() const override;
  int32_t GetLevelRequirement(uint8_t level) const override;
  void RenameHero(const wchar_t* name) override;
  void AllocateFourPoints(const STRU_FOUR_POINTS& points) override;
  bool IsRiding() const override;
  ERideRefusal GetRideRefusal() const override;
  void RequestRide(bool ride) override;
};

}  // namespace quenby
