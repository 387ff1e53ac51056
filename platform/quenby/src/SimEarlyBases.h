#pragma once
// The earlier edition's sheet operations over quenby::EarlySheet(), and what its player view reads of
// other players over quenby::SeeInfo(); CSimGameCore derives from these.

#include "quenby/EarlySheet.h"
#include "quenby/EarlyView.h"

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

class CSimEarlyViewExt : public IEarlyPlayerView {
 public:
  const STRU_VIEWED_HOME* GetPlayerHome(uint32_t playerId) const override;
  const STRU_VIEWED_VEHICLE* GetPlayerVehicle(uint32_t playerId) const override;
};

}  // namespace quenby
