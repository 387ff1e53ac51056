#pragma once
// The world operations of the core's root interfaces over quenby::World(); CSimGameCore derives
// from these in place of the bare interfaces.

#include "quenby/GameCore.h"
#include "quenby/SimWorld.h"

namespace quenby {

// Gathering answers kept in SimGather.cpp.
uint32_t CheckCollectPoint(uint32_t pointId);
// The result is a pointer to const, so callers can read the state but cannot change it through
// this handle. Both a scene and a unit id are passed, so a unit id alone does not select a result.
const STRU_RESOURCE_NPC_STATE* FindResourceUnit(uint32_t scene, uint32_t unitId);
// The team manager, the dungeons and the hero's story quests kept in SimTeam.cpp.
ITeamMgr* SimTeamMgr();
// Like SimTeamMgr, this hands out an interface pointer rather than an object. Nothing declared
// here passes ownership, so callers should not delete what they receive.
IInstanceMgr* SimInstanceMgr();
// The vector is passed by non-const pointer, so the function can write into the caller's list. The
// bool result is reported separately from whatever the vector holds afterwards.
bool SimStoryQuests(std::vector<STRU_TEAM_QUEST>* quests);

// All four overrides are const, so they cannot change any non-mutable state of the object. The
// class adds no fields of its own, and every answer must therefore come from the base or from
// outside the object.
class CSimStateExt : public IGameStateMgr {
 public:
  // The action code is a signed 32-bit value, but the permission comes back as a single unsigned
  // byte, so the answer always falls in 0..255.
  uint8_t QueryPermission(int32_t action) const override;
  bool CanGoHome() const override;
  int32_t GetStep() const override;
  int32_t GetBattlePhase() const override;  // SimBattle.cpp
};

// Overrides the hero interface with both const queries and non-const commands such as walking,
// queuing actions and toggling auto-battle. Like the other classes here it declares no data
// members, so each override must get its answers and apply its effects outside this object.
class CSimHeroExt : public IHero {
 public:
  uint8_t GetSpecialUseFlag() const override;           // SimBagItems.cpp
  bool IsOutdoorPlacementBarred() const override;       // SimBagItems.cpp
  int64_t GetGold() const override;
  int64_t GetCrystal() const override;
  IFormulationMgr* GetFormulationMgr() override;
  uint32_t GetStateFlags() const override;
  bool IsInOwnHome() const override;
  bool IsInOtherHome() const override;
  bool IsInHomeInstance() const override;
  bool IsInGuildWar() const override;
  // Both tile coordinates are written through out pointers instead of a return value. The return
  // type is void, so there is no way for this call to report a missing position.
  void GetTilePos(int32_t* tileX, int32_t* tileY) const override;
  bool IsInGuildHome() const override;
  bool IsAtHome() const override;
  bool IsNearHome() const override;
  bool IsInGuild() const override;
  bool IsCampRestricted() const override;
  bool IsHomeLocked() const override;
  bool IsPlacingOnCell() const override;
  bool HasCellFlag(uint32_t flag) const override;
  int32_t GetDuelState() const override;
  uint64_t GetLearnedTactics() const override;  // SimTeam.cpp, to BeginInfoRequest
  uint8_t GetTactic() const override;
  bool HasCurrentAction() const override;
  void StopCurrentAction() override;
  void BeginInfoRequest(uint8_t kind) override;
  bool HasPendingAction() const override;
  void CancelPendingAction() override;
  // The cell coordinates are narrowed to int16_t here, while WalkTo and SetWalkPoint take int32_t.
  // Callers holding 32-bit cells must keep them within -32768..32767. The parameter vector is
  // taken by const reference, so the call itself does not copy it.
  void QueueAction(uint8_t type, int16_t cellX, int16_t cellY, const std::vector<int32_t>& params) override;
  void WalkTo(int32_t cellX, int32_t cellY) override;
  bool IsReadyToAct() const override;
  bool HasWalkHold() const override;
  void ReleaseWalkHold() override;
  void SetWalkPoint(int32_t x, int32_t y) override;
  void SetPosition(int32_t x, int32_t y) override;
  void ClearPickedObject() override;
  void SetWalkMode(int32_t mode) override;
  void SetAutoBattleTarget(uint32_t mapId, int32_t cellX, int32_t cellY) override;
  bool IsAutoBattle() const override;
  void SetAutoBattle(bool on) override;
  IBagMgr* GetBagMgr() override;
  IPet* GetPet(int32_t index) override;
  IPet* FindPetById(int32_t petId) override;
  bool CanEquip(IItem* item) const override;
  bool CanUseItem(IItem* item, int32_t flags) const override;
  ISkillMgr* GetSkillMgr() override;
  const STRU_MILITARY_INFO* GetMilitaryInfo() const override;
  const STRU_PARTNER_INFO* GetPartnerInfo() const override;
  const STRU_HERO_ATTRIB_INFO* GetAttribInfo() const override;
  int32_t GetBattlePetId() const override;
  bool HasExtraUnits() const override;
  bool IsStepSkipped(int32_t step) const override;
  uint8_t GetGeneralId(uint8_t index) const override;
  uint32_t GetGeneralUnitId(uint8_t index) const override;
  uint8_t GetFormTemplateId() const override;
  void SelectFormGeneral(uint8_t generalId) override;           // SimBattleExtras.cpp
  void LeaveSpectating() override;                               // SimBattleExtras.cpp
  uint32_t GetDuelRequesterId() const override;                  // SimBattleExtras.cpp
  void AnswerDuel(int32_t kind, uint32_t answer) override;       // SimBattleExtras.cpp
  const STRU_ARENA_OPPONENT* GetArenaOpponent() const override;
  uint8_t GetOpponentGeneral(uint8_t index) const override;  // SimArena.cpp
  void ClearArenaOpponent() override;
  void SetAutoBattleCheck(bool on) override;
  bool IsContinuousAuto() const override;
  int32_t GetContinuousRounds() const override;
  const STRU_UNIT_BASE_INFO* GetBaseInfo() const override;
  int32_t GetFightPetId() const override;
  IPet* GetPetById(int32_t petId) override;
  bool HasCollectedCard(uint8_t collectKey) const override;
  // The item block comes with an explicit signed length, so it need not be terminated. The two
  // wide strings carry no length and are read as plain pointers. The target is named both by text
  // and by a numeric id.
  void SendChat(int32_t channel, const wchar_t* text, const uint8_t* itemBlock, int32_t itemBlockLength,
                const wchar_t* targetName, uint32_t targetId) override;
  const STRU_HERO_INFO* GetHeroInfo() const override;
  const STRU_HERO_SOCIAL_INFO* GetSocialInfo() const override;
  int64_t GetGoldIngots() const override;
  int64_t GetGoldIngots2() const override;
  const STRU_PLAYER_INFO* GetPlayerInfo() const override;
  uint32_t GetPlayerId() const override;
  ICastStateTable* GetCastStateTable() override;
  bool IsActionAllowed(uint32_t action) const override;
  void UseItem(int32_t bagId, int32_t slot, uint32_t targetId, const wchar_t* text) override;
  // The slot records are taken by const reference, so the caller's vector is neither copied at the
  // call nor changed by it. The operation and the trailing value are single bytes, with a 32-bit
  // extra word between them.
  void RequestItemOperation(uint8_t operation, const std::vector<STRU_ITEM_SLOT_REF>& records, uint32_t extra,
                            uint8_t value) override;  // SimItemOps.cpp
  int32_t GetSuccessPoints() const override;  // SimItemOps.cpp
  // Warehouse and teleport flags (SimStore.cpp).
  uint32_t GetMoneyLimit() const override;
  uint32_t GetStoreMoneyLimit() const override;
  // Returns a pointer to const looked up by a signed index, so a caller can read a flag record but
  // not edit it through this result.
  const STRU_FLY_FLAG* GetFlyFlag(int32_t index) const override;
  bool HasStatus(uint32_t status) const override;
  bool IsIndoors() const override;
  // Character sheet (SimSheet.cpp).
  bool IsRecordReady() const override;
  const STRU_HERO_LOOK_INFO* GetLookInfo() const override;
  const STRU_PLAYER_PROFILE* GetProfile() const override;
  void SetHeroInfo(const STRU_HERO_INFO& info) override;
  const STRU_UNIT_ATTRIB_VALUES* GetAttribValues() const override;
  const STRU_UNIT_ATTRIB_VALUES* GetBonusValues() const override;
  bool IsVip() const override;
  bool IsMarried() const override;
  const STRU_MOUNT_INFO* GetMount(int32_t mountId) const override;
  int32_t GetRiddenMountId() const override;
  // Pet and mount items, the rest room (SimPetRoom.cpp).
  bool CanUseItemOnPet(IItem* item, IPet* pet, int32_t flags) const override;
  // Mounts (SimMounts.cpp).
  uint8_t GetMountCount() const override;
  IMount* GetMountByIndex(uint8_t index) override;
  IMount* FindMount(int32_t mountId) override;
  int32_t GetModelValue() const override;
  void SetShownTitle(uint8_t property, const STRU_HERO_VALUE& value) override;
  void ExchangeTitle(uint32_t titleId) override;
  // Skill book (SimSkills.cpp).
  float GetProgress() const override;
  uint8_t GetPetCount() const override;
  IPet* GetShownPet() override;
  void SetShownPet(int32_t petId) override;
  void ClearHighlight() override;
  bool CanSendLetter(int32_t kind) const override;
  void MoveToNpc(int32_t npcId, int32_t value) override;
  void MoveToMapPos(uint32_t mapId, int16_t x, int32_t y) override;
  void WalkToMapNpc(uint32_t mapId, uint32_t npcId) override;
};

// Serves the game-data tables. Almost every lookup is const and returns either a pointer to a
// const record or a pointer to a const container, so callers read shared records without copying
// them. A few calls instead return std::vector by value, and those results belong to the caller.
class CSimGameDataExt : public IGameDataMgr {
 public:
  // Equipment improvement tables (SimItemOps.cpp).
  const STRU_STAR_SMASH_ROW* GetStarSmashRow(uint8_t part, uint8_t level, uint8_t attribKind,
                                             uint8_t star) const override;
  const STRU_SYNTHESIS_RECIPE* GetSynthesisRecipe(uint32_t typeId) const override;
  uint8_t GetStarTransferRate(uint8_t star) const override;
  int32_t GetPetLevelExp(uint8_t level) const override;
  // The experience argument is a non-const int64_t reference, so the call can change the caller's
  // variable as well as return a level byte. A caller that needs the original amount should keep
  // its own copy before the call.
  uint8_t GetPetLevelForExp(uint8_t level, int64_t& experience) const override;  // SimMounts.cpp
  const STRU_MOUNT_LEVEL_INFO* GetMountLevelInfo(uint8_t level) const override;
  const STRU_MODEL_RECORD* GetModelRecord(uint32_t id) const override;
  const STRU_PET_APTITUDE_WEIGHTS* GetAptitudeWeights(uint8_t race) const override;
  uint8_t GetMainAptitude(uint8_t race) const override;
  const STRU_PET_APTITUDE_COMMENT* GetAptitudeComment(uint8_t race, uint8_t second) const override;
  const IPetSkill* FindPetSkill(uint16_t skillId) const override;
  const STRU_PET_COLOUR* GetPetColour(uint32_t colourId) const override;
  // Returns a pointer to a const vector, not a copy. The caller sees the callee's list and cannot
  // add or remove entries through it.
  const std::vector<STRU_GUIDE_ENTRY>* GetGuideList(int32_t level) const override;
  const wchar_t* GetRollHelpText(uint8_t frameId, int32_t level) const override;
  const STRU_WEATHER_RECORD* GetWeatherRecord(uint8_t weatherId) const override;
  const STRU_MAP_PICTURE_INFO* GetMapRecord(uint32_t mapId) const override;
  bool IsGuideMapAllowed(uint32_t mapId) const override;
  const std::vector<STRU_TACTIC_RECORD>* GetTacticTable() const override;  // SimTeam.cpp, to IsTeamSearchMap
  const STRU_TACTIC_RECORD* GetTactic(uint8_t id) const override;
  const std::vector<STRU_LEVEL_MAP>* GetLevelMapList() const override;
  bool IsTeamSearchMap(uint32_t mapId) const override;
  const STRU_MILITARY_SOUL* GetMilitarySoul(uint8_t soulId) const override;
  const STRU_SKILL_SHOW_INFO* GetUnitTemplate(uint8_t id) const override;
  const std::vector<STRU_SKILL_SHOW_INFO>* GetUnitTemplateList() const override;
  const STRU_HELPER_RECORD* GetHelperRecord(uint16_t helperId) const override;
  const wchar_t* GetImageName(uint16_t imageId) const override;
  const STRU_GUILD_SKILL_RECORD* GetGuildSkillRecord(uint16_t skillId) const override;
  const STRU_MARRIAGE_SKILL_RECORD* GetMarriageSkillRecord(uint16_t skillId) const override;
  const STRU_EFFECT_RECORD* GetEffectRecord(uint32_t recordId) const override;
  const std::wstring* GetResourcePath(uint32_t id) const override;
  const STRU_MODEL_LOOK* GetModelLook(uint32_t modelId, uint8_t look) const override;
  const STRU_MODEL_PART* GetModelPart(uint32_t partId) const override;
  // Returns the pairs of wide strings by value. The caller owns this vector outright, and changing
  // it affects nothing else.
  std::vector<std::pair<std::wstring, std::wstring>> GetSlotEffect(uint32_t key) const override;
  const STRU_DECOMPOSE_DATA* FindDecomposeData(int32_t level, uint8_t quality) const override;
  // SimStore.cpp.
  const STRU_PET_TEMPLATE* GetPetTemplate(uint32_t templateId) const override;
  // The whole price list comes back as a vector copy, while GetFlyPrice returns a pointer to one
  // const record selected by a byte id.
  std::vector<STRU_FLY_PRICE> GetFlyPrices() const override;
  const STRU_FLY_PRICE* GetFlyPrice(uint8_t priceId) const override;
  std::vector<std::wstring> GetFireworkTexts(uint32_t typeId) const override;
  const STRU_CARD_ALBUM_SET* GetCardAlbumSet(uint8_t setId) const override;
  // Writes the set's card ids into the caller's vector through a non-const pointer and reports
  // success through the bool.
  bool GetCardAlbumCards(uint8_t setId, std::vector<uint32_t>* cards) const override;
  const STRU_CARD_RECORD* GetCardRecord(uint32_t cardItemId) const override;
  const STRU_LOOK_RECORD* GetLookRecord(uint32_t lookId) const override;
  uint8_t GetAmityDegree(uint32_t amity) const override;
  const STRU_HEAD_PICTURE* GetHeadPicture(int32_t id) const override;
  // Character sheet (SimSheet.cpp).
  const STRU_ATTRIB_CONTRIB* GetAttribContribution(uint8_t attrib, int32_t value) const override;
  int32_t GetLevelExp(uint8_t level) const override;
  const STRU_PORTRAIT_INFO* GetPortrait(uint32_t modelId) const override;
  const STRU_COLOUR_RECORD* GetColourRecord(uint32_t colourId) const override;
  const STRU_TITLE_INFO* GetTitle(uint32_t titleId) const override;
  // The vector is the caller's own copy, but its elements point to const title records that the
  // caller does not own. GetTitlesOfType has the same shape, filtered by a type byte.
  std::vector<const STRU_TITLE_INFO*> GetTitles() const override;
  std::vector<const STRU_TITLE_INFO*> GetTitlesOfType(uint8_t type) const override;
  const STRU_TITLE_BONUS* GetTitleBonus(uint16_t bonusKey) const override;
  const STRU_TITLE_EXCHANGE* GetTitleExchange(uint32_t titleId) const override;
  const wchar_t* GetEffectText(uint16_t effectId) const override;
  const STRU_BADGE_RECORD* GetBadgeRecord(uint16_t kind) const override;
  const STRU_BADGE_PLACE* GetBadgePlace(uint16_t placeId) const override;
  uint32_t GetBadgeFigure(uint8_t lookByte, int32_t value) const override;
  bool GetCardCategory(uint8_t category, std::vector<STRU_CARD_CATEGORY_ENTRY>* out) const override;
  const STRU_MAGIC_CARD* GetMagicCard(uint32_t cardId) const override;
  const STRU_CARD_BOOK_ENTRY* GetCardBookEntry(uint8_t number) const override;
  bool GetCardSetEntries(uint8_t setId, std::vector<uint8_t>* out) const override;
  // Returns a pointer to a const byte rather than the byte itself. Callers must dereference it to
  // read the book number.
  const uint8_t* GetCardBookNumber(uint32_t cardId) const override;
  uint32_t GetCardTipItem(uint32_t cardId) const override;
  // Unlike GetCardAlbumSet, which returns a pointer to one const set, this returns every set as
  // value copies.
  std::vector<STRU_CARD_ALBUM_SET> GetCardAlbumSets() const override;
  const STRU_CARD_QUEST* GetCardQuest(uint16_t questId) const override;
  const STRU_PET_TYPE_INFO* GetPetType(uint32_t petTypeId) const override;
  const wchar_t* GetConfigText(uint32_t textId) const override;
  bool GetPointPlans(uint8_t school, std::vector<STRU_POINT_PLAN_ENTRY>* plans) const override;
  const STRU_POINT_PLAN_INFO* GetPointPlan(uint8_t school, uint8_t plan) const override;
  bool IsContributionKindUsed(uint8_t kind) const override;
  const STRU_GIFT_INFO* GetGift(uint8_t giftId) const override;
  const std::vector<STRU_GIFT_INFO>* GetGiftList() const override;
  // NPC services (SimNpc.cpp).
  const std::vector<STRU_MERCHANDISE_INFO>* GetMerchandiseList(uint16_t mapId) const override;
  const STRU_MERCHANDISE_INFO* GetMerchandise(uint16_t mapId, uint32_t goodsId) const override;
  // Exposes the whole merchandise table as a pointer to a const std::map keyed by the same 16-bit
  // map id. Iteration therefore runs in ascending key order.
  const std::map<uint16_t, std::vector<STRU_MERCHANDISE_INFO>>* GetMerchandiseTable() const override;
  const std::vector<STRU_SELL_PRICE_ENTRY>* GetSellPriceList(uint16_t mapId) const override;
  const STRU_MERCHANT_EVENT* GetMerchantEvent(uint16_t eventId) const override;
  const STRU_WEATHER_RATE* GetWeatherRate(uint32_t goodsId, uint8_t weather) const override;
  const std::vector<STRU_MARKET_TEXT>* GetMarketTexts() const override;
  // Returns nothing itself and writes the goods into the vector the caller passes by pointer.
  void GetHonorShopGoods(std::vector<STRU_HONOR_GOODS>* goods) const override;
  const STRU_QUESTION_INFO* GetQuestion(uint8_t key, uint16_t number) const override;
  const wchar_t* GetBuffName(uint16_t buffId) const override;
  const std::vector<STRU_DYE_COLOUR>* GetDyeColours(uint32_t modelId, uint8_t part) const override;
  const std::vector<int32_t>* GetPetDyeColourIds(uint32_t modelId) const override;

 private:
  // The only data member in this file. mutable lets the const lookups of this class write to it,
  // and {} value-initializes it when the object is built. It lives inside the object, so any
  // pointer into it stays valid only as long as this object does.
  mutable STRU_WEATHER_RECORD m_weather{};
};

// Combines const queries about units and gather points with non-const commands. GetMapNpcs and
// UpdateNpcMarker are non-const even though they take lookup keys, so both may change the object's
// state.
class CSimTaskDataExt : public ITaskDataMgr {
 public:
  bool IsUnitActive(uint32_t unitId) const override;
  // The cell is written through two out pointers, and the bool result tells the caller whether to
  // use them.
  bool GetUnitCell(uint32_t unitId, int32_t* cellX, int32_t* cellY) const override;
  bool HasUnitMenu(uint32_t unitId) const override;
  const wchar_t* GetGatherPointName(uint16_t pointId) const override;
  const STRU_GATHER_POINT* GetGatherPoint(uint16_t pointId) const override;
  // Writes the stand position through two out pointers and also returns a signed 32-bit value, so
  // the result and the written position are separate outputs.
  int32_t GetStandPlace(int32_t cellX, int32_t cellY, int32_t* standX, int32_t* standY) const override;
  void ToggleUnitsShown() override;
  void EndGuildMaking() override;
  uint16_t GetCurrentShopId() const override;
  void AdvanceSessionStep() override;
  int32_t GetGatherDuration(int32_t collectionId) const override;
  int32_t GetUnitActionKind(uint32_t unitId) const override;
  int32_t GetUnitCursor(uint32_t unitId) const override;
  void ClearUnitHighlights() override;
  // NPC services (SimNpc.cpp).
  const STRU_NPC_RECORD* GetNpcRecord(uint32_t npcId) const override;
  // Returns a pointer to the first of several pointers to places and reports how many through
  // count. The inner const means the caller cannot reseat those pointers, but it can still modify
  // the places they point to.
  STRU_NPC_PLACE* const* GetMapNpcs(uint32_t mapId, int32_t* count) override;
  // The marker byte is passed by non-const pointer, so the call can both read it and overwrite it
  // in the caller's storage.
  bool UpdateNpcMarker(uint32_t npcId, uint8_t* marker) override;
  void Reset() override;
};

// Every method of this class returns void, so none of these calls reports an outcome to its
// caller. Any answer has to reach the game through some other path after the call returns.
class CSimRequestExt : public IRequestSender {
 public:
  void MakeMagicCard(uint32_t cardId, const std::vector<STRU_CARD_MATERIAL>& materials) override;
  void RequestDoorway() override;  // SimBagItems.cpp
  void RequestPlayerData(uint32_t playerId) override;  // SimTeam.cpp, to SendTeamNotice
  void RequestTeamMatePositions(uint32_t sequence) override;
  void ChangeTactic(uint8_t tacticId) override;
  void SendTeamNotice(uint8_t aim, uint32_t targetId, uint8_t lowest, uint8_t highest, uint8_t mask) override;
  void RequestDesign(uint32_t id, uint32_t owner, uint8_t flag) override;       // SimHome.cpp
  void RequestOtherDesign(uint32_t id, uint32_t owner, uint8_t flag) override;  // SimHome.cpp
  void MakeRecipe(uint32_t recipeId, const std::vector<STRU_MATERIAL_SLOT>& materials, int32_t a, int32_t b,
                  int32_t c) override;  // SimBagItems.cpp
  void RequestWeather() override;
  void PlaceOutdoor(int32_t targetA, int32_t targetB, int32_t value) override;
  void PlaceIndoor(int32_t targetA, int32_t targetB, int32_t value) override;
  void EndPlacement() override;
  void BuySuit(int32_t targetA) override;
  void NotifyPickMode() override;
  void ApplyRoomCard(int32_t targetMapId, int32_t targetId) override;
  void RequestVideoChannel(int32_t mode) override;
  void RequestDiscard(uint8_t bag, uint8_t slot, uint32_t amount, uint32_t flags) override;
  void RequestHomeElementWork(int32_t operation, uint32_t key) override;
  void RenamePet(int32_t petId, const wchar_t* name) override;
  void ReleasePet(int32_t petId) override;
  void SetBattlePet(int32_t petId) override;
  void SetContinuousAuto(bool on) override;
  void UseItemOnPet(int32_t petId, int32_t bagPos) override;
  void UseItemOnPetWithArgument(uint8_t container, uint8_t slot, int32_t petId, int32_t position,
                                int32_t argument) override;
  void SetPetCarryLimit(uint8_t limit) override;
  // The point counts arrive as a bare pointer with no length. The callee decides how many 16-bit
  // entries it reads, and the caller must supply at least that many. SetPetPointPlan has the same
  // contract.
  void AddPetPoints(int32_t petId, const uint16_t* counts) override;
  void SetPetPointPlan(int32_t petId, const uint16_t* plan) override;
  void RaisePetAptitude(int32_t mainPetId, int32_t materialPetId, uint8_t code) override;
  // The answer is a bare byte pointer with no length, so its size is fixed by the callee and not
  // by this call.
  void AnswerPicCheck(const uint8_t* answer) override;
  void SendQuestion(const wchar_t* text, uint8_t category) override;
  // The digest comes with an explicit signed length, so it need not be null-terminated. UnlockLock
  // and ChangeLockPassword take the same pair.
  void SetLockPassword(const char* digest, int32_t length) override;
  void CancelLock() override;
  void UnlockLock(const char* digest, int32_t length) override;
  void RestoreLock() override;
  void ChangeLockPassword(const char* digest, int32_t length) override;
  void SetLockAssets(uint32_t flags) override;
  void EndRoleCreation() override;
  // Logging on (SimLogin.cpp).
  void RequestVerifyPicture(const wchar_t* account, const char* digest) override;
  void SendVerifyCode(const wchar_t* account, const char* digest, const wchar_t* code) override;
  // The answers are an unbounded byte pointer, so their count is set by the callee.
  void SendCardAnswer(const wchar_t* account, const char* digest, const uint8_t* answers) override;
  void RequestEndHomeEdit(int32_t mode) override;
  void RequestAppraise(uint8_t bagIndex, int16_t count, uint32_t itemTypeId) override;
  void MoveItem(int32_t fromBag, int32_t fromSlot, int32_t toBag, int32_t toSlot, int32_t flags) override;
  void MoveItemCount(int32_t fromBag, int32_t fromSlot, int32_t toBag, int32_t toSlot, int32_t count,
                     int32_t flags) override;
  void MergeItem(int32_t fromBag, int32_t fromSlot, int32_t toBag, int32_t toSlot, int32_t count,
                 int32_t flags) override;
  // Character sheet (SimSheet.cpp).
  void AllocatePoints(const STRU_POINT_ALLOC* points) override;
  void RequestLevelUp() override;
  void SavePointPlan(uint8_t plan, const STRU_POINT_PLAN* points) override;
  void RestMount(int32_t mountId) override;
  // Skill book (SimSkills.cpp).
  void SaveShortcut(uint8_t slot, uint32_t shortcutId) override;
  void UseFunction(uint32_t function) override;
  void LearnLifePro(uint8_t number) override;
  void ForgetLifePro(uint8_t number) override;
  void UpgradeLifePro(uint8_t number) override;
  void RequestGiftListPage(int32_t page, int32_t rows) override;
  void ReportHeadPictureUploaded() override;  // SimLetters.cpp
  void RequestGiftList2Page(int32_t page, int32_t rows) override;
  void AcknowledgeGift(uint32_t key1, uint32_t key2) override;
  void AnswerFriendLetter(int32_t word1, int32_t word2, int32_t senderId, int32_t answer) override;
  // Warehouse and teleport flags (SimStore.cpp).
  void TakePetEquip(int32_t petId, int32_t petSlot, int32_t bagId, int32_t bagSlot, int32_t a, int32_t b) override;
  void SwapPetEquip(int32_t container, int32_t petSlot, int32_t petId, int32_t bagSlot, int32_t flags) override;
  void SaveMoney(uint32_t amount) override;
  void WithdrawMoney(uint32_t amount) override;
  void StorePet(int32_t petId, int32_t takeOut, int32_t putIn, int32_t flags) override;
  void MovePet(int32_t petId, int32_t direction, int32_t roomId, int32_t flags) override;
  void UseItemOnMount(int32_t mountId, int32_t bagPos) override;
  void QueryFlyFlags(uint16_t itemPos) override;
  void FlyToFlag(uint16_t itemPos, int32_t flagIndex) override;
  void BuyFlyCharges(uint16_t itemPos, uint8_t priceId) override;
  void SetFlyFlag(int32_t flagIndex, int32_t mode, const wchar_t* note) override;
  // NPC services (SimNpc.cpp).
  void StartMerchantRun() override;
  void MerchantBuy(const STRU_MERCHANT_TRADE& trade) override;
  void MerchantSell(const STRU_MERCHANT_TRADE& trade, uint8_t bagId, uint8_t bagPos) override;
  void BuyHonorShopItem(uint32_t itemTypeId, uint8_t count, uint16_t unitPrice) override;
  void RequestPersonalAwards() override;
  void RequestFamilyAwards() override;
  void TakePersonalAward(int32_t awardId) override;
  void TakeFamilyAward(int32_t awardId) override;
  void AnswerQuestion(uint8_t key, uint16_t number, uint8_t answer) override;
  void DyeHero(int32_t firstColourId, int32_t secondColourId) override;
  void DyePet(int32_t petId, int32_t colourId) override;
  // Mounts and pet training (SimMounts.cpp).
  void AddMountPoints(int32_t mountId, uint16_t strength, uint16_t agility, uint16_t constitution, uint16_t intellect,
                      uint16_t tenacity) override;
  void ReleaseMount(int32_t mountId) override;
  void BindMountSkill(int32_t mountId, uint8_t slot) override;
  void UnbindMountSkill(int32_t mountId, uint8_t slot) override;
  void TrainPet(uint8_t petIndex, uint32_t experience) override;
  void BindPetSkill(int32_t petId, uint8_t slot) override;
  void UnbindPetSkill(int32_t petId, uint8_t slot) override;
  // The arena (SimArena.cpp).
  void ArenaSignUp() override;
  void CancelArenaSignUp() override;
  void QueryArenaBattles() override;
  // The battle is named by a key split across two 32-bit halves rather than by a single 64-bit
  // value.
  void WatchArenaBattle(uint32_t keyLow, uint32_t keyHigh) override;
  void WatchArenaPlayer(uint32_t playerId) override;
  void AnswerArenaMatch(uint8_t answer) override;
  // The general list is a bare byte pointer with no count. StartArenaPractice takes two such
  // arrays, one for faces and one for generals.
  void ChooseArenaGenerals(const uint8_t* generals) override;
  void StartArenaPractice(uint8_t level, const uint8_t* faces, const uint8_t* generals) override;
  void UnlockArenaGeneral(uint8_t generalId) override;
  void AskArenaRematch(int32_t opponentId) override;
  void AcceptArenaRematch(uint8_t accept, int32_t opponentId) override;
  void LeaveArenaRematch(int32_t opponentId) override;
};

// Overrides the home interface with a mix of element commands, manager getters and money and
// experience queries.
class CSimHomeExt : public IHome {
 public:
  void GoHome(uint32_t heroId) override;
  // The key depends on three inputs (an element id, a slot byte and a collection id), and the
  // query is const.
  uint32_t GetGatherKey(int32_t elementId, uint8_t slot, int32_t collectionId) const override;
  IHomeEleMgr* GetEleMgr() override;
  int32_t GetEditKey() const override;
  uint32_t GetEditScene() const override;
  void MoveObjectTo(uint32_t objectId, int32_t cellX, int32_t cellY) override;
  void CollectElement(int32_t elementId) override;
  IHomePlantMgr* GetPlantMgr() override;
  uint32_t GetStoredMoney() const override;
  IPetStore* GetStoredPets() override;
  IHomePetRoom* GetPetRoom() override;
  uint8_t GetPetRoomCapacity() const override;
  IHomeDesignMgr* GetDesignMgr() override;
  int32_t GetTrainExp() const override;  // SimMounts.cpp
  // The maximum is a 64-bit signed value, while GetTrainExp returns only 32 bits.
  int64_t GetTrainExpMax() const override;
  IHomeSuitList* GetSuitList() override;
  IHomePlanTable* GetPlanTable() override;
  // The element entries are written into the caller's vector through a non-const pointer, and
  // nothing is returned.
  void FillElementList(std::vector<STRU_HOME_ELEMENT_ENTRY>* entries) override;
};

// Overrides the core interface. Most members hand out manager interface pointers, and these
// getters are non-const even though they take no arguments. Others cover login, role creation,
// model views and text checks.
class CSimCoreExt : public IGameCore {
 public:
  IPlayerMgr* GetPlayerMgr() override;
  ITeamMgr* GetTeamMgr() override;
  IInstanceMgr* GetInstanceMgr() override;
  ITradeMgr* GetTradeMgr() override;
  IGuildMgr* GetGuildMgr() override;
  IFriendMgr* GetFriendMgr() override;
  const wchar_t* GetPlayerName(uint32_t playerId) override;  // SimSocial.cpp
  IChatMgr* GetChatMgr() override;
  IProfileService* GetProfileService() override;
  IFriendCenterMgr* GetFriendCenterMgr() override;  // SimLetters.cpp
  int32_t GetSiteId() const override;               // SimLetters.cpp
  // Returns const void*, so the caller must already know the real type behind it before reading.
  // The five signed arguments are all passed by value.
  const void* GetConditionContext(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) override;
  void SetPickMode(int32_t mode, int32_t a, int32_t b, int32_t c) override;  // SimHome.cpp
  void PassPrivateText(const wchar_t* text, int32_t length) override;
  bool IsTextAllowed(const wchar_t* text, int32_t length) const override;
  uint32_t GetChatClock() const override;
  ICollectionMgr* GetCollectionMgr() override;
  IBazaarMgr* GetBazaarMgr() override;
  IBattleMgr* GetBattleMgr() override;
  IPrisonMgr* GetPrisonMgr() override;  // SimBattleExtras.cpp
  INpcMgr* GetNpcMgr() override;
  IActivityMgr* GetActivityMgr() override;
  IGmNoticeStore* GetGmNoticeStore() override;
  ISettings* GetSettings() override;
  ILetterMgr* GetLetterMgr() override;
  IGiftLetterMgr* GetGiftLetterMgr() override;
  IMasterMgr* GetMasterMgr() override;  // SimSocial.cpp
  IPlayerSearch* GetPlayerSearch() override;  // SimSocial.cpp
  IAchievementMgr* GetAchievementMgr() override;
  IMarriageMgr* GetMarriageMgr() override;
  // Both counts are written through out pointers, with nothing returned.
  void GetLoadProgress(uint32_t* done, uint32_t* total) override;
  int64_t GetServerTimeOffset() const override;
  void AnswerServerQuestion() override;
  void RefreshDungeons() override;
  void SwitchScene() override;
  IItemMgr* GetItemMgr() override;
  IItemDataMgr* GetItemDataMgr() override;
  IItemClassMgr* GetItemClassMgr() override;
  IItemGameData* GetItemGameData() override;
  ISettingMgr* GetSettingMgr() override;
  IRegionTable* GetRegionTable() override;
  bool IsWeatherShown() const override;
  void SetWeatherShown(bool shown) override;
  // The name comes with an explicit signed length, as do the other text checks such as
  // IsTextAllowed and CheckNickname.
  bool CheckRoleName(const wchar_t* name, int32_t length) override;
  void CreateRole(const STRU_CREATE_ROLE_INFO* info, uint8_t look) override;
  // CreateModelView and ReleaseModelView are declared as a pair. The first hands out an IModelView
  // pointer, and the second takes one back.
  IModelView* CreateModelView() override;
  IItemTypeTable* GetItemTypeTable() override;
  IPet* FindPet(int32_t petId) override;  // SimPets.cpp
  IMount* FindMount(int32_t mountId) override;  // SimMounts.cpp
  void ReleaseModelView(IModelView* view) override;
  // The source and destination are bare pointers to int32_t with no count, so the number of values
  // read is fixed by the callee.
  void SetOverlayPicture(int32_t layer, const wchar_t* file, const int32_t* source,
                         const int32_t* destination) override;
  // Unlike most commands in this class, logging out returns a bool result.
  bool Logout(int32_t mode) override;
  void ResetLogin() override;
  // Logging on (SimLogin.cpp).
  bool IsConnected() override;
  bool Connect() override;
  void Login(const wchar_t* account, const char* digest, int32_t length, const wchar_t* hostText) override;
  // The seat position for the given index is written through two byte out pointers.
  void GetLoginSeat(int32_t index, uint8_t* x, uint8_t* y) override;
  void EnterGame(uint32_t roleId) override;
  void DeleteRole(uint32_t roleId, int32_t cancel) override;
  void PrepareRoleCreation() override;
  uint8_t GetInstanceKind() const override;
  // Character sheet (SimSheet.cpp).
  bool CheckNickname(const wchar_t* text, int32_t length) override;
  bool CheckProfileMessage(const wchar_t* text, int32_t length) override;
  void SaveProfile(const STRU_PLAYER_PROFILE* profile) override;
  void ChangeHomePicture() override;
  // The scene hover (SimHome.cpp).
  void SetHoveredObject(int32_t kind, uint32_t id) override;
  IHomeWork* GetElementWork(int32_t elementId) override;
  void OnDishGameEnd() override;  // SimNpc.cpp
  void SetPendingDye(int32_t firstColourId, int32_t secondColourId) override;
};

// The role models of the login scene (SimLogin.cpp).
IPlayer* CreateSimRoleModel(uint32_t roleId, uint32_t lookId, const wchar_t* name, uint16_t x, uint16_t y,
                            int32_t flag, uint32_t value44, uint32_t value48, uint32_t value64, int32_t value68);
IPlayer* FindSimRoleModel(uint32_t roleId);
void RemoveSimRoleModel(uint32_t roleId);
// Particles are attached by role id and a script string. DetachSimParticle takes the same role and
// script, without the three signed values.
void AttachSimParticle(uint32_t roleId, const char* script, int32_t a, int32_t b, int32_t c);
void DetachSimParticle(uint32_t roleId, const char* script);
void SetSimPendingDelete(uint32_t roleId, int32_t pending);

// The day's activities and progress of the exit summary (SimExit.cpp).
void RequestSimActivities();
// Days are chosen by a single byte. The result is a pointer to a const vector of activity ids that
// the caller does not own.
const std::vector<uint32_t>* GetSimDayActivities(uint8_t day);
const STRU_ACTIVITY_ENTRY* GetSimActivity(uint32_t id);
int32_t GetSimDoneCount(uint32_t eventId);
uint8_t GetSimChainRing(uint32_t chainId);
uint8_t GetSimChainRound(uint32_t chainId);

// NPC services (SimNpc.cpp).
bool BuildSimDescText(const wchar_t* text, int32_t length, std::wstring* markup);
const STRU_DISH_PRIZE* GetSimDishPrize(uint8_t slot);
uint8_t GetSimDishTarget();
const STRU_TASK_RECORD* GetSimTaskRecord(uint32_t questId);
const STRU_PET_DYE_INFO* GetSimPetDyeInfo(int32_t petId);
// Writes the prize markup for the quest into the caller's string and returns a bool, in the same
// way as BuildSimDescText.
bool GetSimTaskPrizeText(uint32_t questId, std::wstring* markup);

}  // namespace quenby
