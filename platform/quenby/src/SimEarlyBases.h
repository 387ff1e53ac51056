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

#include "quenby/EarlyFuncBar.h"

namespace quenby {

// The earlier edition's main-bar operations over quenby::EarlyBar() (SimEarlyFuncBar.cpp).
class CSimEarlyBarExt : public IEarlyBarLogic, public IRanchMgr {
 public:
  IRanchMgr* GetRanchMgr() override;
  bool IsHeroBusy() const override;
  bool IsTaskFinished(uint32_t taskId) const override;
  bool HasTask(uint32_t taskId) const override;
  int32_t GetHomeId() const override;
  void RequestTopAction(int32_t homeId) override;
  void RequestHomeTop(int32_t homeId) override;
  void RequestHelpFriend(uint32_t ownerId) override;
  uint64_t GetNpcServiceMask(uint16_t npcId) const override;
  void OnSceneClick() override;
  uint32_t GetNoticeValue() const override;
  const wchar_t* GetNoticeName(uint32_t value) const override;
  bool IsOwnRanchShown() const override;
  void GetRanchOwner(STRU_RANCH_OWNER* owner) const override;
};

}  // namespace quenby
