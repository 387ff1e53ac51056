/*
 * Declarations only. Each class overrides one earlier-edition interface, except CSimEarlyBarExt,
 * which takes two. None holds data, so their methods work on the shared simulation state through
 * the accessors named in the comments.
 */
#pragma once
// The earlier edition's sheet operations over quenby::EarlySheet(), what its player view reads of
// other players over quenby::SeeInfo(), and its estate workers over quenby::EstateSprites();
// CSimGameCore derives from these.

#include "quenby/EarlySheet.h"
#include "quenby/EarlyView.h"
#include "quenby/SpriteWork.h"

namespace quenby {

// Of these, SaveSignature changes state every time, while AllocateFourPoints and RequestRide
// change state only when answerRequests is set; the others read the sheet record.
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
  // Lookups are keyed by the viewed player's id.
  const STRU_VIEWED_HOME* GetPlayerHome(uint32_t playerId) const override;
  const STRU_VIEWED_VEHICLE* GetPlayerVehicle(uint32_t playerId) const override;
};

class CSimSpriteWorkExt : public IEstateSprites {
 public:
  IHomeWorkMgr* GetHomeWorkMgr() override;
  IGameOptions* GetGameOptions() override;
  bool IsSpriteSlotOpen(uint8_t worker) const override;
  uint8_t GetSpriteSlotCount() const override;
  int32_t GetPowerPoints() const override;
  int32_t GetSpriteTreasure(uint8_t worker) const override;
  void PickupPoints() override;
  void StopElementWork(int32_t workId) override;
  bool HasRight(uint32_t mask) const override;
  const STRU_WORK_ICON_PROPERTIES* GetWorkIconProperties(uint8_t kind) const override;
};

}  // namespace quenby

#include "quenby/EarlyFuncBar.h"

namespace quenby {

// The earlier edition's main-bar operations over quenby::EarlyBar() (SimEarlyFuncBar.cpp).
class CSimEarlyBarExt : public IEarlyBarLogic, public IRanchMgr {
 public:
  // Returns this: the class implements IRanchMgr itself, so both interfaces share one object.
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
