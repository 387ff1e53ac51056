#pragma once
// The world operations of the core's root interfaces over quenby::World(); CSimGameCore derives
// from these in place of the bare interfaces.

#include "quenby/GameCore.h"
#include "quenby/SimWorld.h"

namespace quenby {

class CSimStateExt : public IGameStateMgr {
 public:
  uint8_t QueryPermission(int32_t action) const override;
  bool CanGoHome() const override;
};

class CSimHeroExt : public IHero {
 public:
  uint32_t GetStateFlags() const override;
  bool IsInOwnHome() const override;
  bool IsInOtherHome() const override;
  bool IsInGuildHome() const override;
  bool IsAtHome() const override;
  bool IsNearHome() const override;
  bool IsInGuild() const override;
  bool IsCampRestricted() const override;
  bool IsHomeLocked() const override;
  bool IsPlacingOnCell() const override;
  bool HasCellFlag(uint32_t flag) const override;
  int32_t GetDuelState() const override;
  bool HasPendingAction() const override;
  void CancelPendingAction() override;
  void QueueAction(uint8_t type, int16_t cellX, int16_t cellY, const std::vector<int32_t>& params) override;
  void WalkTo(int32_t cellX, int32_t cellY) override;
  bool IsReadyToAct() const override;
  bool HasWalkHold() const override;
  void ReleaseWalkHold() override;
  void SetWalkPoint(int32_t x, int32_t y) override;
  void SetWalkMode(int32_t mode) override;
  void SetAutoBattleTarget(uint32_t mapId, int32_t cellX, int32_t cellY) override;
  bool IsAutoBattle() const override;
  void SetAutoBattle(bool on) override;
  IBagMgr* GetBagMgr() override;
  IPet* GetPet(int32_t index) override;
  bool CanEquip(IItem* item) const override;
  bool CanUseItem(IItem* item, int32_t flags) const override;
  uint32_t GetCrystal() const override;
  ISkillMgr* GetSkillMgr() override;
  const STRU_MILITARY_INFO* GetMilitaryInfo() const override;
  const STRU_PARTNER_INFO* GetPartnerInfo() const override;
  const STRU_HERO_ATTRIB_INFO* GetAttribInfo() const override;
  int32_t GetBattlePetId() const override;
  bool HasExtraUnits() const override;
  bool IsStepSkipped(int32_t step) const override;
};

class CSimGameDataExt : public IGameDataMgr {
 public:
  const STRU_WEATHER_RECORD* GetWeatherRecord(uint8_t weatherId) const override;
  bool IsGuideMapAllowed(uint32_t mapId) const override;
  const STRU_MILITARY_SOUL* GetMilitarySoul(uint8_t soulId) const override;
  std::vector<std::pair<std::wstring, std::wstring>> GetSlotEffect(uint32_t key) const override;

 private:
  mutable STRU_WEATHER_RECORD m_weather{};
};

class CSimTaskDataExt : public ITaskDataMgr {
 public:
  bool IsUnitActive(uint32_t unitId) const override;
  bool GetUnitCell(uint32_t unitId, int32_t* cellX, int32_t* cellY) const override;
  bool HasUnitMenu(uint32_t unitId) const override;
  int32_t GetStandPlace(int32_t cellX, int32_t cellY, int32_t* standX, int32_t* standY) const override;
  void ToggleUnitsShown() override;
  void EndGuildMaking() override;
};

class CSimRequestExt : public IRequestSender {
 public:
  void RequestWeather() override;
  void RequestVideoChannel(int32_t mode) override;
  void RequestDiscard(uint8_t bag, uint8_t slot, uint32_t amount, uint32_t flags) override;
  void RequestHomeElementWork(int32_t operation, uint32_t key) override;
  void AnswerPicCheck(const uint8_t* answer) override;
  void RequestAppraise(uint8_t bagIndex, int16_t count, uint32_t itemTypeId) override;
};

class CSimHomeExt : public IHome {
 public:
  void GoHome(uint32_t heroId) override;
  uint32_t GetGatherKey(int32_t elementId, uint8_t slot, int32_t collectionId) const override;
  IHomePlantMgr* GetPlantMgr() override;
};

class CSimCoreExt : public IGameCore {
 public:
  IPlayerMgr* GetPlayerMgr() override;
  ITeamMgr* GetTeamMgr() override;
  ITradeMgr* GetTradeMgr() override;
  IGuildMgr* GetGuildMgr() override;
  IFriendMgr* GetFriendMgr() override;
  ICollectionMgr* GetCollectionMgr() override;
  IBazaarMgr* GetBazaarMgr() override;
  IBattleMgr* GetBattleMgr() override;
  INpcMgr* GetNpcMgr() override;
  IActivityMgr* GetActivityMgr() override;
  IGmNoticeStore* GetGmNoticeStore() override;
  ISettings* GetSettings() override;
  ILetterMgr* GetLetterMgr() override;
  IGiftLetterMgr* GetGiftLetterMgr() override;
  void GetLoadProgress(uint32_t* done, uint32_t* total) override;
  void AnswerServerQuestion() override;
  void RefreshDungeons() override;
  void SwitchScene() override;
};

}  // namespace quenby
