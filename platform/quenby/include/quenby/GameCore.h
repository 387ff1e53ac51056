#pragma once
// The game logic as the interface library reaches it.
//
// GetGlobalGameCore gives the one IGameCore (never null); its second interface
// ITaskHost gives the quest objects. Requests to the server leave through
// IRequestSender and are answered later by messages through the publisher.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quenby/Account.h"
#include "quenby/BattleLogic.h"
#include "quenby/Cards.h"
#include "quenby/Chat.h"
#include "quenby/Gather.h"
#include "quenby/Dialogs.h"
#include "quenby/Skills.h"
#include "quenby/SkillBook.h"
#include "quenby/Social.h"
#include "quenby/Login.h"
#include "quenby/HomeDesigns.h"
#include "quenby/HomeLogic.h"
#include "quenby/HeroSheet.h"
#include "quenby/Letters.h"
#include "quenby/NpcServices.h"
#include "quenby/WorldLogic.h"

class IMessagePublisher;
class CSoundMgr;
class CVCRModule;

// A text record of the string table (owned by the game core).
struct STRU_HINT_TEXT_INFO {
  uint8_t byInRegionA;   // non-zero: show in screen region A
  uint8_t byInRegionB;   // non-zero: show in screen region B
  uint8_t byInChat;      // non-zero: add to the chat window as a system line
  uint8_t byMsgBoxKind;  // 0 none, 2 confirm+cancel, 7 confirm+cancel+input, other: confirm only
  uint32_t dwParam;      // ARGB of a region-B line; the value of a chat line
  const wchar_t* pszTemplate;  // "%d", "%u", "%s" placeholders; may be null
};

// One chatter line of a unit: text id and the range of the 1..999999 draw that picks it.
struct STRU_CHATTER_ENTRY {
  uint32_t dwTextId;
  uint32_t dwFrom;
  uint32_t dwTo;
};

// The quest data's record of a scene unit (as far as the interface reads it).
struct STRU_MODEL_TEMPLATE {
  bool bReady = false;
  uint32_t dwModelId = 0;
};

struct STRU_TASK_UNIT_RECORD {
  uint32_t dwUnitId;
  uint8_t byEnabled;
  std::vector<STRU_CHATTER_ENTRY> vecChatter;
};

class IConditionChecker;

class IGameStateMgr {
 public:
  // The game state number (7: the login scene) and its sub-state.
  virtual int32_t GetState() const = 0;
  virtual int32_t GetSubState() const = 0;
  // Whether an action is allowed now: 255 means not allowed.
  virtual uint8_t QueryPermission(int32_t action) const = 0;
  virtual bool CanGoHome() const = 0;
  // The step within the current game state (14: the session's walking step).
  virtual int32_t GetStep() const = 0;
  // The phase of the running battle (4 begin ... 9 acting, 10 turn end, 11 end).
  virtual int32_t GetBattlePhase() const = 0;

 protected:
  virtual ~IGameStateMgr() = default;
};

class IOptionStore {
 public:
  // Sound settings: an on/off byte and a volume.
  virtual void GetSoundSetting1(uint8_t* on, float* volume) const = 0;
  virtual void GetSoundSetting2(uint8_t* on, float* volume) const = 0;
  virtual void SetScreenSize(int32_t width, int32_t height) = 0;

 protected:
  virtual ~IOptionStore() = default;
};

class IStringTable {
 public:
  // The text of an id, or null when the table has none.
  virtual const wchar_t* GetText(uint32_t id) const = 0;
  // The hint record of a text id, or null.
  virtual const STRU_HINT_TEXT_INFO* GetMessageInfo(uint32_t id) const = 0;

 protected:
  virtual ~IStringTable() = default;
};

struct STRU_WEATHER_RECORD {
  const wchar_t* pszImage;
  const wchar_t* pszText;
};

// One entry of the recommendations for a level: what the hero may still lack (kind and threshold)
// and the help topic that explains it.
struct STRU_GUIDE_ENTRY {
  uint8_t byKind;
  uint32_t dwThreshold;
  uint16_t wHelpId;
  const wchar_t* pszTitle;
};

// A head picture of the game's table: its picture file and the small one, and the picture's area.
struct STRU_HEAD_PICTURE {
  int32_t id = 0;
  std::wstring file;       // may start with one "\\"
  std::wstring smallFile;
  int32_t areaRight = 0, areaBottom = 0;
};

// A pet template's icon as the warehouse's pet rows show it.
struct STRU_PET_TEMPLATE {
  std::wstring iconFile;  // may start with one backslash
  int32_t iconWidth = 0, iconHeight = 0;
};

// One of the hero's ten teleport-flag places; a flag without a place has both markers 0xFFFF.
struct STRU_FLY_FLAG {
  uint16_t mapId = 0;
  uint16_t secondMapId = 0;  // taken when mapId is 0
  uint16_t marker1 = 0xFFFF, marker2 = 0xFFFF;
  wchar_t note[13] = {};
  int16_t x = 0, y = 0;
};
inline uint16_t FlyFlagMapId(const STRU_FLY_FLAG& flag) { return flag.mapId != 0 ? flag.mapId : flag.secondMapId; }

// A teleport-flag charge offer: charges bought (its byte is the offer's id) for gold ingots.
struct STRU_FLY_PRICE {
  uint16_t charges = 0;
  uint32_t price = 0;
};

// Pets kept in the estate's warehouse, by index.
class IPet;
class IPetStore {
 public:
  virtual IPet* GetAt(int32_t index) = 0;

 protected:
  virtual ~IPetStore() = default;
};

// A star-smashing row of the game data: base rate, the two attribute gains of the next star, cost.
struct STRU_STAR_SMASH_ROW {
  int8_t rate = 0;
  int32_t gain1 = 0;
  int32_t gain2 = 0;
  uint32_t cost = 0;
};
// An essence synthesis recipe: Ganjiang and Moye essences one synthesis consumes.
struct STRU_SYNTHESIS_RECIPE {
  uint8_t ganjiang = 0;
  uint8_t moye = 0;
};
// A row of the decomposition table: items of a quality byte whose level lies in [minLevel, maxLevel]
// break down into up to three materials (type id and count; type 0 ends the list).
struct STRU_DECOMPOSE_DATA {
  uint8_t minLevel = 0;
  uint8_t maxLevel = 0;
  uint8_t quality = 0;
  uint32_t productIds[3] = {};
  uint16_t productCounts[3] = {};
};

class IGameDataMgr {
 public:
  // Equipment improvement: the star-smashing row of (part index + 1, equipment level, first attribute
  // kind, star level), null when the equipment cannot be smashed further; the synthesis recipe of a
  // Ganjiang essence type (null: none); the star-transfer base rate (percent) of a star level.
  virtual const STRU_STAR_SMASH_ROW* GetStarSmashRow(uint8_t /*part*/, uint8_t /*level*/, uint8_t /*attribKind*/,
                                                     uint8_t /*star*/) const {
    return nullptr;
  }
  virtual const STRU_SYNTHESIS_RECIPE* GetSynthesisRecipe(uint32_t /*typeId*/) const { return nullptr; }
  virtual uint8_t GetStarTransferRate(uint8_t /*star*/) const { return 0; }
  // The amity degree of an amity value, and a head picture by id (null when the table has none).
  virtual uint8_t GetAmityDegree(uint32_t amity) const = 0;
  virtual const STRU_HEAD_PICTURE* GetHeadPicture(int32_t id) const = 0;
  // The recommendations for a hero level, null when the level has none.
  virtual const std::vector<STRU_GUIDE_ENTRY>* GetGuideList(int32_t level) const = 0;
  // A help line about a window (by frame id) for a hero level; null or empty when none.
  virtual const wchar_t* GetRollHelpText(uint8_t frameId, int32_t level) const = 0;
  // The frame's numeric id announced with the shown/hidden messages; 255: none.
  virtual uint8_t GetFrameId(const wchar_t* frameName) const = 0;
  // Formations: the table in order and one record by id (null: none); the levelling maps; whether
  // the team search lists a map (its map configuration).
  virtual const std::vector<STRU_TACTIC_RECORD>* GetTacticTable() const = 0;
  virtual const STRU_TACTIC_RECORD* GetTactic(uint8_t id) const = 0;
  virtual const std::vector<STRU_LEVEL_MAP>* GetLevelMapList() const = 0;
  virtual bool IsTeamSearchMap(uint32_t mapId) const = 0;
  // The weather record of an id (image name and tooltip text), or null.
  virtual const STRU_WEATHER_RECORD* GetWeatherRecord(uint8_t weatherId) const = 0;
  // Whether the guide map may open on a map.
  virtual bool IsGuideMapAllowed(uint32_t mapId) const = 0;
  // A map's guide picture record (null: none).
  virtual const STRU_MAP_PICTURE_INFO* GetMapRecord(uint32_t mapId) const = 0;
  // A military soul by id, null when unknown.
  virtual const STRU_MILITARY_SOUL* GetMilitarySoul(uint8_t soulId) const = 0;
  // The generals (units): one by id (null: none), all in id order (entry n is unit n + 1; null when
  // the table is absent). The skill book's guild- and marriage-skill records by skill id, and a
  // particle effect record; each null when absent.
  virtual const STRU_SKILL_SHOW_INFO* GetUnitTemplate(uint8_t id) const = 0;
  virtual const std::vector<STRU_SKILL_SHOW_INFO>* GetUnitTemplateList() const = 0;
  virtual const STRU_GUILD_SKILL_RECORD* GetGuildSkillRecord(uint16_t skillId) const = 0;
  virtual const STRU_MARRIAGE_SKILL_RECORD* GetMarriageSkillRecord(uint16_t skillId) const = 0;
  virtual const STRU_EFFECT_RECORD* GetEffectRecord(uint32_t recordId) const = 0;
  // The gift table (quenby/Letters.h): one gift by id, all of them in table order.
  virtual const STRU_GIFT_INFO* GetGift(uint8_t giftId) const = 0;
  virtual const std::vector<STRU_GIFT_INFO>* GetGiftList() const = 0;
  // Role creation: a resource path by id (null: none), a model's look and a model part.
  virtual const std::wstring* GetResourcePath(uint32_t id) const = 0;
  virtual const STRU_MODEL_LOOK* GetModelLook(uint32_t modelId, uint8_t look) const = 0;
  virtual const STRU_MODEL_PART* GetModelPart(uint32_t partId) const = 0;
  // The look of an item slot for a quality key (property name and value pairs); empty: none.
  virtual std::vector<std::pair<std::wstring, std::wstring>> GetSlotEffect(uint32_t key) const = 0;
  // Card albums: a set (null: none), its cards (false: not filled) and a card's record by item id.
  virtual const STRU_CARD_ALBUM_SET* GetCardAlbumSet(uint8_t setId) const = 0;
  virtual bool GetCardAlbumCards(uint8_t setId, std::vector<uint32_t>* cards) const = 0;
  virtual const STRU_CARD_RECORD* GetCardRecord(uint32_t cardItemId) const = 0;
  // The magic card window: the cards of a category (false: none), a card, a book entry, the book
  // entries of a set (false: none), a card's book entry number (null: none), the item a card's tip
  // shows on the book tab, every album set in order, the quest of a book entry (null: none), a pet
  // type by id (null: none) and a configuration text (null: none).
  virtual bool GetCardCategory(uint8_t category, std::vector<STRU_CARD_CATEGORY_ENTRY>* out) const = 0;
  virtual const STRU_MAGIC_CARD* GetMagicCard(uint32_t cardId) const = 0;
  virtual const STRU_CARD_BOOK_ENTRY* GetCardBookEntry(uint8_t number) const = 0;
  virtual bool GetCardSetEntries(uint8_t setId, std::vector<uint8_t>* out) const = 0;
  virtual const uint8_t* GetCardBookNumber(uint32_t cardId) const = 0;
  virtual uint32_t GetCardTipItem(uint32_t cardId) const = 0;
  virtual std::vector<STRU_CARD_ALBUM_SET> GetCardAlbumSets() const = 0;
  virtual const STRU_CARD_QUEST* GetCardQuest(uint16_t questId) const = 0;
  virtual const STRU_PET_TYPE_INFO* GetPetType(uint32_t petTypeId) const = 0;
  virtual const wchar_t* GetConfigText(uint32_t textId) const = 0;
  // The look record of a role's look id (its picture), or null.
  virtual const STRU_LOOK_RECORD* GetLookRecord(uint32_t lookId) const = 0;
  // Character sheet: what a primary attribute (0 strength, 1 agility, 2 constitution, 3 intellect,
  // 4 tenacity) at a value brings, experience to reach a level (-1 none), a model's portrait and
  // preview colour, titles with their bonus, exchange and effect text, point plans of a school, and
  // whether a contribution kind (1..4) is in use. Null when the data has none.
  virtual const STRU_ATTRIB_CONTRIB* GetAttribContribution(uint8_t attrib, int32_t value) const = 0;
  virtual int32_t GetLevelExp(uint8_t level) const = 0;
  virtual const STRU_PORTRAIT_INFO* GetPortrait(uint32_t modelId) const = 0;
  virtual const STRU_COLOUR_RECORD* GetColourRecord(uint32_t colourId) const = 0;
  virtual const STRU_TITLE_INFO* GetTitle(uint32_t titleId) const = 0;
  virtual std::vector<const STRU_TITLE_INFO*> GetTitles() const = 0;
  virtual std::vector<const STRU_TITLE_INFO*> GetTitlesOfType(uint8_t type) const = 0;
  virtual const STRU_TITLE_BONUS* GetTitleBonus(uint16_t bonusKey) const = 0;
  virtual const STRU_TITLE_EXCHANGE* GetTitleExchange(uint32_t titleId) const = 0;
  virtual const wchar_t* GetEffectText(uint16_t effectId) const = 0;
  // Badges of the player view: a badge by kind or icon number, the place of a kind-6 badge, and the
  // figure a kind-30 badge shows for the hero's look byte and the badge's value (null: none).
  virtual const STRU_BADGE_RECORD* GetBadgeRecord(uint16_t kind) const = 0;
  virtual const STRU_BADGE_PLACE* GetBadgePlace(uint16_t placeId) const = 0;
  virtual uint32_t GetBadgeFigure(uint8_t lookByte, int32_t value) const = 0;
  virtual bool GetPointPlans(uint8_t school, std::vector<STRU_POINT_PLAN_ENTRY>* plans) const = 0;
  virtual const STRU_POINT_PLAN_INFO* GetPointPlan(uint8_t school, uint8_t plan) const = 0;
  virtual bool IsContributionKindUsed(uint8_t kind) const = 0;
  // Pets: the experience of a level (-1 past the last), a model record, a pet colour (null: none).
  virtual int32_t GetPetLevelExp(uint8_t level) const = 0;
  virtual const STRU_MODEL_RECORD* GetModelRecord(uint32_t id) const = 0;
  virtual const STRU_PET_COLOUR* GetPetColour(uint32_t colourId) const = 0;
  // The level an experience reaches from a level on; the experience is rewritten to what the
  // levels passed took. A mount level's record (null: none).
  virtual uint8_t GetPetLevelForExp(uint8_t level, int64_t& experience) const = 0;
  virtual const STRU_MOUNT_LEVEL_INFO* GetMountLevelInfo(uint8_t level) const = 0;
  // Warehouse, teleport flags and fireworks: a pet template (null: none), the charge offers in
  // table order and one by id (null: none), and the preset messages of a firework type.
  virtual const STRU_PET_TEMPLATE* GetPetTemplate(uint32_t templateId) const = 0;
  virtual std::vector<STRU_FLY_PRICE> GetFlyPrices() const = 0;
  virtual const STRU_FLY_PRICE* GetFlyPrice(uint8_t priceId) const = 0;
  virtual std::vector<std::wstring> GetFireworkTexts(uint32_t typeId) const = 0;
  // NPC services (quenby/NpcServices.h): a map's merchandise list and one goods record of it, the
  // whole merchandise table by map, a map's selling prices, a business event, a weather rate, the
  // market texts (each null when none); the honour shop's goods, appended; a quiz question.
  virtual const std::vector<STRU_MERCHANDISE_INFO>* GetMerchandiseList(uint16_t mapId) const = 0;
  virtual const STRU_MERCHANDISE_INFO* GetMerchandise(uint16_t mapId, uint32_t goodsId) const = 0;
  virtual const std::map<uint16_t, std::vector<STRU_MERCHANDISE_INFO>>* GetMerchandiseTable() const = 0;
  virtual const std::vector<STRU_SELL_PRICE_ENTRY>* GetSellPriceList(uint16_t mapId) const = 0;
  virtual const STRU_MERCHANT_EVENT* GetMerchantEvent(uint16_t eventId) const = 0;
  virtual const STRU_WEATHER_RATE* GetWeatherRate(uint32_t goodsId, uint8_t weather) const = 0;
  virtual const std::vector<STRU_MARKET_TEXT>* GetMarketTexts() const = 0;
  virtual void GetHonorShopGoods(std::vector<STRU_HONOR_GOODS>* goods) const = 0;
  virtual const STRU_QUESTION_INFO* GetQuestion(uint8_t key, uint16_t number) const = 0;
  // A buff's name, null when the buff is unknown.
  virtual const wchar_t* GetBuffName(uint16_t buffId) const = 0;
  // Dye tables: the hero's colours of a model's part (0 or 1) and a model's pet colour ids (-1: an
  // empty position); null when the model has none. Pet colours are GetPetColour's records.
  virtual const std::vector<STRU_DYE_COLOUR>* GetDyeColours(uint32_t modelId, uint8_t part) const = 0;
  virtual const std::vector<int32_t>* GetPetDyeColourIds(uint32_t modelId) const = 0;
  // A helper by id and the toolkit image text of an image id ("set:... image:..."); null when none.
  virtual const STRU_HELPER_RECORD* GetHelperRecord(uint16_t helperId) const = 0;
  virtual const wchar_t* GetImageName(uint16_t imageId) const = 0;
  // The pet aptitude assessment of a race: the weights (null: none), the main aptitude code (1 HP,
  // 2 attack, 3 magic attack, 4 defense, 5 magic defense, 6 speed) and the comment for a second
  // aptitude code (0: none; null when the data has none).
  virtual const STRU_PET_APTITUDE_WEIGHTS* GetAptitudeWeights(uint8_t race) const = 0;
  virtual uint8_t GetMainAptitude(uint8_t race) const = 0;
  virtual const STRU_PET_APTITUDE_COMMENT* GetAptitudeComment(uint8_t race, uint8_t second) const = 0;
  // A pet skill of the skill table by id (its icon and tooltip data), null when unknown.
  virtual const IPetSkill* FindPetSkill(uint16_t skillId) const = 0;
  // The decomposition row of an item level and quality byte; null: such items do not break down.
  virtual const STRU_DECOMPOSE_DATA* FindDecomposeData(int32_t /*level*/, uint8_t /*quality*/) const {
    return nullptr;
  }

 protected:
  virtual ~IGameDataMgr() = default;
};

// One bag item an item-operation window keeps in a slot: 12 bytes as the game logic receives it.
// A new record is {0, 255, 0, 2}; the slot is filled while its position is not 255.
struct STRU_ITEM_SLOT_REF {
  uint16_t count = 0;
  uint8_t position = 255;
  int32_t typeId = 0;
  uint8_t bagId = 2;
};
static_assert(sizeof(STRU_ITEM_SLOT_REF) == 12, "slot reference is 12 bytes");

// The answer to an item operation (MSG_200785's second value points at it).
struct STRU_ITEM_OP_RESULT {
  int32_t code = 0;  // 0x80000000: success
  int8_t operation = 0;
};

class IHero {
 public:
  virtual uint32_t GetId() const = 0;
  virtual uint32_t GetObjectId() const = 0;
  virtual int32_t GetLevel() const = 0;
  virtual const wchar_t* GetName() const = 0;
  virtual int64_t GetMoney() const = 0;
  virtual int64_t GetGold() const = 0;
  virtual int64_t GetCrystal() const = 0;
  virtual IFormulationMgr* GetFormulationMgr() = 0;
  // Position on the current map (map pixels).
  virtual void GetPosition(int32_t* x, int32_t* y) const = 0;
  // The two play-time counters and their limits (index 0 or 1).
  virtual uint32_t GetCounter(int index) const = 0;
  virtual uint32_t GetCounterLimit(int index) const = 0;
  virtual uint32_t GetBuildSuitValue() const = 0;
  virtual bool GetArenaFlag() const = 0;
  virtual void SetArenaFlag(bool on) = 0;
  virtual void SetSeeInfo(bool on) = 0;
  // Whether view data of another player is expected (set by SetSeeInfo).
  virtual bool IsSeeInfoExpected() const = 0;
  // Letters: whether the hero may send a letter of the kind now; walking to a link's NPC or point.
  virtual bool CanSendLetter(int32_t kind) const = 0;
  virtual void MoveToNpc(int32_t npcId, int32_t value) = 0;
  virtual void MoveToMapPos(uint32_t mapId, int16_t x, int32_t y) = 0;
  // Walks to an NPC of a map (the skill book's help links).
  virtual void WalkToMapNpc(uint32_t mapId, uint32_t npcId) = 0;
  // Where the hero is and what he is doing.
  virtual uint32_t GetStateFlags() const = 0;
  virtual bool IsInOwnHome() const = 0;
  virtual bool IsInOtherHome() const = 0;
  virtual bool IsInGuildHome() const = 0;
  // The fourth estate kind (the guild estate instance), and a guild war under way.
  virtual bool IsInHomeInstance() const = 0;
  virtual bool IsInGuildWar() const = 0;
  // The hero's tile (GetPosition is his place in scene pixels).
  virtual void GetTilePos(int32_t* tileX, int32_t* tileY) const = 0;
  virtual bool IsAtHome() const = 0;
  virtual bool IsNearHome() const = 0;
  virtual bool IsInGuild() const = 0;
  virtual bool IsCampRestricted() const = 0;
  virtual bool IsHomeLocked() const = 0;
  virtual bool IsPlacingOnCell() const = 0;
  virtual bool HasCellFlag(uint32_t flag) const = 0;
  virtual int32_t GetDuelState() const = 0;
  // Formations the hero learned (id n when bit n - 1 is set) and his own (255: none).
  virtual uint64_t GetLearnedTactics() const = 0;
  virtual uint8_t GetTactic() const = 0;
  // What the hero is busy with (an action under way), stopping it, and an information request he
  // begins (1: another player's view).
  virtual bool HasCurrentAction() const = 0;
  virtual void StopCurrentAction() = 0;
  virtual void BeginInfoRequest(uint8_t kind) = 0;
  // The action queued for arrival.
  virtual bool HasPendingAction() const = 0;
  virtual void CancelPendingAction() = 0;
  virtual void QueueAction(uint8_t type, int16_t cellX, int16_t cellY, const std::vector<int32_t>& params) = 0;
  virtual void WalkTo(int32_t cellX, int32_t cellY) = 0;
  // Whether the hero can act on a target he stands next to now.
  virtual bool IsReadyToAct() const = 0;
  // A walk to a ground point: the hold a walk releases, the scene point headed for, the walk
  // mode, and the place an automatic battle walks on to.
  virtual bool HasWalkHold() const = 0;
  virtual void ReleaseWalkHold() = 0;
  virtual void SetWalkPoint(int32_t x, int32_t y) = 0;
  // Puts the hero at a place of the current map (map pixels): the end of an estate edit.
  virtual void SetPosition(int32_t x, int32_t y) = 0;
  // Forgets the scene object the hero had picked, before a click on the scene picks anew.
  virtual void ClearPickedObject() = 0;
  virtual void SetWalkMode(int32_t mode) = 0;
  virtual void SetAutoBattleTarget(uint32_t mapId, int32_t cellX, int32_t cellY) = 0;
  virtual bool IsAutoBattle() const = 0;
  virtual void SetAutoBattle(bool on) = 0;
  virtual IBagMgr* GetBagMgr() = 0;
  virtual IPet* GetPet(int32_t index) = 0;
  // The hero's pet by its id in battle, null when he has none by that id.
  virtual IPet* FindPetById(int32_t petId) = 0;
  // Whether the hero may wear or use an item now.
  virtual bool CanEquip(IItem* item) const = 0;
  virtual bool CanUseItem(IItem* item, int32_t flags) const = 0;
  // Skills and the military souls' records; each may be null.
  virtual ISkillMgr* GetSkillMgr() = 0;
  virtual const STRU_MILITARY_INFO* GetMilitaryInfo() const = 0;
  virtual const STRU_PARTNER_INFO* GetPartnerInfo() const = 0;
  virtual const STRU_HERO_ATTRIB_INFO* GetAttribInfo() const = 0;
  // Battle: the pet fighting beside the hero (-1: none), further units commanded step by step.
  virtual int32_t GetBattlePetId() const = 0;
  virtual bool HasExtraUnits() const = 0;
  virtual bool IsStepSkipped(int32_t step) const = 0;
  // The first or second general's id and unit id (0xFFFFFFFF: none), the general whose form the hero
  // has taken, the arena opponent (null: none), the automatic battle's option, and the continuous
  // automatic battle's flag and turns left.
  virtual uint8_t GetGeneralId(uint8_t index) const = 0;
  virtual uint32_t GetGeneralUnitId(uint8_t index) const = 0;
  virtual uint8_t GetFormTemplateId() const = 0;
  // Takes the form of a general (his id) in battle; a watching hero leaves the battle.
  virtual void SelectFormGeneral(uint8_t generalId) = 0;
  virtual void LeaveSpectating() = 0;
  // The duel request waiting: who asked, and the answer (0x80000000 accept, 0 refuse).
  virtual uint32_t GetDuelRequesterId() const = 0;
  virtual void AnswerDuel(int32_t kind, uint32_t answer) = 0;
  virtual const STRU_ARENA_OPPONENT* GetArenaOpponent() const = 0;
  // The arena opponent's first or second general (0: none), and forgetting the opponent.
  virtual uint8_t GetOpponentGeneral(uint8_t index) const = 0;
  virtual void ClearArenaOpponent() = 0;
  virtual void SetAutoBattleCheck(bool on) = 0;
  virtual bool IsContinuousAuto() const = 0;
  virtual int32_t GetContinuousRounds() const = 0;
  // Item requirements and the pet compared in equipment tips.
  virtual const STRU_UNIT_BASE_INFO* GetBaseInfo() const = 0;
  virtual int32_t GetFightPetId() const = 0;  // -1: none
  virtual IPet* GetPetById(int32_t petId) = 0;
  // Sends a line (channel, text, packed item block or null, private target's name or null, target id
  // or 0); it comes back through the public or private channel.
  virtual void SendChat(int32_t channel, const wchar_t* text, const uint8_t* itemBlock, int32_t itemBlockLength,
                        const wchar_t* targetName, uint32_t targetId) = 0;
  virtual const STRU_HERO_INFO* GetHeroInfo() const = 0;
  virtual bool HasCollectedCard(uint8_t collectKey) const = 0;
  // The hero's social record (world-channel allowance 12 bytes in) and his two gold-ingot amounts.
  virtual const STRU_HERO_SOCIAL_INFO* GetSocialInfo() const = 0;
  virtual int64_t GetGoldIngots() const = 0;
  virtual int64_t GetGoldIngots2() const = 0;
  // Level, sex, family and the owner text of the private-talk history.
  virtual const STRU_PLAYER_INFO* GetPlayerInfo() const = 0;
  virtual uint32_t GetPlayerId() const = 0;
  // The hero's cast-state names (null: none).
  virtual ICastStateTable* GetCastStateTable() = 0;
  // Bag: the permission of an action (a bit: 64 the bag's upper pages), using a bag item (bag, slot,
  // the target's id), and whether the hero is inside a house of an estate.
  virtual bool IsActionAllowed(uint32_t action) const = 0;
  // A firework carries the player's message for the target (null: none).
  virtual void UseItem(int32_t bagId, int32_t slot, uint32_t targetId, const wchar_t* text = nullptr) = 0;
  virtual bool IsIndoors() const = 0;
  // Character sheet: whether the records are ready, the look record, the profile, the information
  // record replaced locally in battle, attribute and bonus values, VIP and marriage, mounts, the
  // model value, an action bit's permission, the shown title and the title exchange.
  virtual bool IsRecordReady() const = 0;
  virtual const STRU_HERO_LOOK_INFO* GetLookInfo() const = 0;
  virtual const STRU_PLAYER_PROFILE* GetProfile() const = 0;
  virtual void SetHeroInfo(const STRU_HERO_INFO& info) = 0;
  virtual const STRU_UNIT_ATTRIB_VALUES* GetAttribValues() const = 0;
  virtual const STRU_UNIT_ATTRIB_VALUES* GetBonusValues() const = 0;
  virtual bool IsVip() const = 0;
  virtual bool IsMarried() const = 0;
  virtual const STRU_MOUNT_INFO* GetMount(int32_t mountId) const = 0;
  virtual int32_t GetRiddenMountId() const = 0;  // -1 none
  // Whether an item may be used on a pet now (flags as the pet windows pass them: 1).
  virtual bool CanUseItemOnPet(IItem* item, IPet* pet, int32_t flags) const = 0;
  // The mounts as the mount windows read them: how many, one by index or by id (null: none).
  virtual uint8_t GetMountCount() const = 0;
  virtual IMount* GetMountByIndex(uint8_t index) = 0;
  virtual IMount* FindMount(int32_t mountId) = 0;
  virtual int32_t GetModelValue() const = 0;
  virtual void SetShownTitle(uint8_t property, const STRU_HERO_VALUE& value) = 0;
  virtual void ExchangeTitle(uint32_t titleId) = 0;
  // The hero's progress value (a cast or a gathering under way while strictly between 0 and 1).
  virtual float GetProgress() const = 0;
  // Carried pets: how many, the pet shown in the world (null: none) and showing one (-1: take back).
  virtual uint8_t GetPetCount() const = 0;
  virtual IPet* GetShownPet() = 0;
  virtual void SetShownPet(int32_t petId) = 0;
  // The scene hover: the hero drops his highlight when the mouse leaves the scene objects.
  virtual void ClearHighlight() = 0;
  // Warehouse money: most the hero may carry, most the warehouse may hold (0: none kept there).
  virtual uint32_t GetMoneyLimit() const = 0;
  virtual uint32_t GetStoreMoneyLimit() const = 0;
  // Teleport flags: a flag place (index 0..9; null: not known yet) and a status that bars flying.
  virtual const STRU_FLY_FLAG* GetFlyFlag(int32_t index) const = 0;
  virtual bool HasStatus(uint32_t status) const = 0;
  // Using bag items: the record byte that lets items of kind 52 be used (0: not now), and whether an
  // estate item of the indoor class is barred outdoors for a reason of its own (text 7080).
  virtual uint8_t GetSpecialUseFlag() const { return 0; }
  virtual bool IsOutdoorPlacementBarred() const { return false; }
  // Item operations of the item windows (1 gem inlay, 2 recast, 3 star transfer, 4 star smashing,
  // 5 decomposition, 6 essence synthesis); extra is the inlay's socket map, value the bought
  // success points of star smashing. Answered by MSG_200785 with a STRU_ITEM_OP_RESULT.
  virtual void RequestItemOperation(uint8_t operation, const std::vector<STRU_ITEM_SLOT_REF>& records, uint32_t extra,
                                    uint8_t value) = 0;
  // The success-point balance of the hero's attribute record (its 32-bit field at byte 476) that
  // buys star-smashing success points.
  virtual int32_t GetSuccessPoints() const { return 0; }

 protected:
  virtual ~IHero() = default;
};

// One material of a making request: the stack's count, its bag position, the found record's value
// and the bag (2).
struct STRU_MATERIAL_SLOT {
  uint16_t count = 0;
  uint8_t slot = 0;
  uint32_t value = 0;
  uint8_t bagId = 2;
};

class IRequestSender {
 public:
  virtual void RequestPlayerInfo(uint32_t playerId) = 0;
  // A design record not yet known: the hero's own id ranges and the others'.
  virtual void RequestDesign(uint32_t id, uint32_t owner, uint8_t flag) = 0;
  virtual void RequestOtherDesign(uint32_t id, uint32_t owner, uint8_t flag) = 0;
  // Teams: a team-mate's data (head picture), the team-mates' places (numbered), the hero's
  // formation changed, a recruitment notice.
  virtual void RequestPlayerData(uint32_t playerId) = 0;
  virtual void RequestTeamMatePositions(uint32_t sequence) = 0;
  virtual void ChangeTactic(uint8_t tacticId) = 0;
  virtual void SendTeamNotice(uint8_t aim, uint32_t targetId, uint8_t lowest, uint8_t highest, uint8_t mask) = 0;
  // Gift lists of the friend centre (page 1-based; answered by MSG_201278 / MSG_201279), a received
  // gift thanked, a friend letter answered (1 accept, 0 refuse).
  virtual void RequestGiftListPage(int32_t page, int32_t rows) = 0;
  virtual void RequestGiftList2Page(int32_t page, int32_t rows) = 0;
  virtual void AcknowledgeGift(uint32_t key1, uint32_t key2) = 0;
  virtual void AnswerFriendLetter(int32_t word1, int32_t word2, int32_t senderId, int32_t answer) = 0;
  // The hero's new head picture is uploaded: the server may show it (after its review).
  virtual void ReportHeadPictureUploaded() = 0;
  // The friends' estates that need care, answered by MSG_B0D; the byte is the last list's version.
  virtual void RequestMutualList(uint8_t version) = 0;
  virtual void RequestSeeInfo(uint32_t playerId) = 0;
  // Sent when the manager's request countdown reaches 0.
  virtual void RequestCountdownEnd() = 0;
  virtual void RequestWeather() = 0;
  virtual void RequestVideoChannel(int32_t mode) = 0;
  virtual void RequestDiscard(uint8_t bag, uint8_t slot, uint32_t amount, uint32_t flags) = 0;
  virtual void RequestHomeElementWork(int32_t operation, uint32_t key) = 0;
  // The chosen answer of a picture check: its 10 bytes as received.
  virtual void AnswerPicCheck(const uint8_t* answer) = 0;
  // A question to the game masters (category 2 advice, 1 bug, 0 question); answered by 0x200EF2.
  virtual void SendQuestion(const wchar_t* text, uint8_t category) = 0;
  // Property lock: digests are 32 lower-case hex characters of the password's MD5.
  virtual void SetLockPassword(const char* digest, int32_t length) = 0;
  virtual void CancelLock() = 0;
  virtual void UnlockLock(const char* digest, int32_t length) = 0;
  virtual void RestoreLock() = 0;
  virtual void ChangeLockPassword(const char* digest, int32_t length) = 0;
  virtual void SetLockAssets(uint32_t flags) = 0;
  // Leaving the role creation window.
  virtual void EndRoleCreation() = 0;
  // Logging on: a verification picture for the account (answered by 0x200407), the code read from
  // it (0x200408), and the digits of three protection-card cells (0x200406). The digest is the
  // password's 32 hexadecimal characters and their terminator.
  virtual void RequestVerifyPicture(const wchar_t* account, const char* digest) = 0;
  virtual void SendVerifyCode(const wchar_t* account, const char* digest, const wchar_t* code) = 0;
  virtual void SendCardAnswer(const wchar_t* account, const char* digest, const uint8_t* answers) = 0;
  // Leaving an edited own estate (1, or 2 while placing on a cell).
  virtual void RequestEndHomeEdit(int32_t mode) = 0;
  // Appraisal of a main-bag item for crystal; answered by MSG_200790.
  virtual void RequestAppraise(uint8_t bagIndex, int16_t count, uint32_t itemTypeId) = 0;
  // Item moves; answered by the bag's result messages (0x200425 and the like).
  virtual void MoveItem(int32_t fromBag, int32_t fromSlot, int32_t toBag, int32_t toSlot, int32_t flags) = 0;
  virtual void MoveItemCount(int32_t fromBag, int32_t fromSlot, int32_t toBag, int32_t toSlot, int32_t count,
                             int32_t flags) = 0;
  virtual void MergeItem(int32_t fromBag, int32_t fromSlot, int32_t toBag, int32_t toSlot, int32_t count,
                         int32_t flags) = 0;
  // Character sheet: free points shared out, one level-up, the kept point plan and the ridden mount
  // sent to rest (-1); its item moves go through MoveItem.
  virtual void AllocatePoints(const STRU_POINT_ALLOC* points) = 0;
  virtual void RequestLevelUp() = 0;
  virtual void SavePointPlan(uint8_t plan, const STRU_POINT_PLAN* points) = 0;
  virtual void RestMount(int32_t mountId) = 0;  // a mount id rides that mount
  // Mounts: potential points given out (strength, agility, constitution, intellect, tenacity), a
  // mount released, a mount skill bound or unbound by skill slot; answered by 0x2011AC..0x2011B6.
  virtual void AddMountPoints(int32_t mountId, uint16_t strength, uint16_t agility, uint16_t constitution,
                              uint16_t intellect, uint16_t tenacity) = 0;
  virtual void ReleaseMount(int32_t mountId) = 0;
  virtual void BindMountSkill(int32_t mountId, uint8_t slot) = 0;
  virtual void UnbindMountSkill(int32_t mountId, uint8_t slot) = 0;
  // Pet training from the estate's pool (answered by MSG_200A63) and pet skill binding by skill
  // slot (answered by MSG_200FD0 / MSG_200FD1).
  virtual void TrainPet(uint8_t petIndex, uint32_t experience) = 0;
  virtual void BindPetSkill(int32_t petId, uint8_t slot) = 0;
  virtual void UnbindPetSkill(int32_t petId, uint8_t slot) = 0;
  // Skills: a shortcut slot kept on the server (0: empty), a function used, a life profession
  // learned, forgotten or raised (answered by MSG_200597, MSG_200592 and MSG_200599).
  virtual void SaveShortcut(uint8_t slot, uint32_t shortcutId) = 0;
  virtual void UseFunction(uint32_t function) = 0;
  virtual void LearnLifePro(uint8_t number) = 0;
  virtual void ForgetLifePro(uint8_t number) = 0;
  virtual void UpgradeLifePro(uint8_t number) = 0;
  // Pets; the game answers with the pet messages (0x200FBE..0x200FD3).
  virtual void RenamePet(int32_t petId, const wchar_t* name) = 0;
  virtual void ReleasePet(int32_t petId) = 0;
  virtual void SetBattlePet(int32_t petId) = 0;  // -1: the battle pet rests
  // Continuous automatic battle on or off; the game answers with 0x200BB2.
  virtual void SetContinuousAuto(bool on) = 0;
  virtual void UseItemOnPet(int32_t petId, int32_t bagPos) = 0;
  // Five counts in the order strength, agility, constitution, intellect, tenacity: free points onto
  // a pet (answered by 0x200FC4 and 0x200FC8), and a pet's point plan (answered by 0x200FC4).
  virtual void AddPetPoints(int32_t petId, const uint16_t* counts) = 0;
  virtual void SetPetPointPlan(int32_t petId, const uint16_t* plan) = 0;
  // The material pet given up to change the main pet's aptitude of a kind (codes 0..6; 7 the
  // change); answered by 0x200FC6 and, when the aptitude changed, 0x200FCF.
  virtual void RaisePetAptitude(int32_t mainPetId, int32_t materialPetId, uint8_t code) = 0;
  // Makes one magic card from the listed material stacks; the answer is MSG_200A64.
  virtual void MakeMagicCard(uint32_t cardId, const std::vector<STRU_CARD_MATERIAL>& materials) = 0;
  virtual void UseItemOnPetWithArgument(uint8_t container, uint8_t slot, int32_t petId, int32_t position,
                                        int32_t argument) = 0;
  virtual void SetPetCarryLimit(uint8_t limit) = 0;
  // Warehouse money and pets (a pet is taken out with (id, 1, 0, 0), stored with (id, 0, 1, 0));
  // answered by the money messages and MSG_200A62.
  // A pet's worn piece into an empty bag slot (pet id, pet slot, 2, bag slot, 0, 0), or swapped with
  // a bag item (container, pet slot, pet id, bag slot, 0).
  virtual void TakePetEquip(int32_t petId, int32_t petSlot, int32_t bagId, int32_t bagSlot, int32_t a,
                            int32_t b) = 0;
  virtual void SwapPetEquip(int32_t container, int32_t petSlot, int32_t petId, int32_t bagSlot, int32_t flags) = 0;
  virtual void SaveMoney(uint32_t amount) = 0;
  virtual void WithdrawMoney(uint32_t amount) = 0;
  virtual void StorePet(int32_t petId, int32_t takeOut, int32_t putIn, int32_t flags) = 0;
  // The estate's rest room: direction 0 puts a carried pet in (with the room's id), 1 takes a
  // resting pet out (room 0); answered by MSG_200A62.
  virtual void MovePet(int32_t petId, int32_t direction, int32_t roomId, int32_t flags) = 0;
  // A bag item (main-bag position) used on one of the hero's mounts; answered by MSG_2011B1.
  virtual void UseItemOnMount(int32_t mountId, int32_t bagPos) = 0;
  // Teleport flags of the flag item at a main-bag position; answered by MSG_200786 or MSG_A4C.
  virtual void QueryFlyFlags(uint16_t itemPos) = 0;
  virtual void FlyToFlag(uint16_t itemPos, int32_t flagIndex) = 0;
  virtual void BuyFlyCharges(uint16_t itemPos, uint8_t priceId) = 0;
  // Mode 1 records the hero's place under the note, 2 renames.
  virtual void SetFlyFlag(int32_t flagIndex, int32_t mode, const wchar_t* note) = 0;
  // NPC services. The merchant run opens (answered by MSG_20046D); goods bought, one request per
  // chunk, and sold from a main-bag position (answered by MSG_20046E / MSG_20046F).
  virtual void StartMerchantRun() = 0;
  virtual void MerchantBuy(const STRU_MERCHANT_TRADE& trade) = 0;
  virtual void MerchantSell(const STRU_MERCHANT_TRADE& trade, uint8_t bagId, uint8_t bagPos) = 0;
  // Honour shop (answered by MSG_200AD3).
  virtual void BuyHonorShopItem(uint32_t itemTypeId, uint8_t count, uint16_t unitPrice) = 0;
  // Award lists (MSG_200DC5, MSG_200DC7) and collecting (MSG_200DC6, MSG_200DC8).
  virtual void RequestPersonalAwards() = 0;
  virtual void RequestFamilyAwards() = 0;
  virtual void TakePersonalAward(int32_t awardId) = 0;
  virtual void TakeFamilyAward(int32_t awardId) = 0;
  // A quiz answer (1..5, 255 none ticked, -1 given up); answered by MSG_A48.
  virtual void AnswerQuestion(uint8_t key, uint16_t number, uint8_t answer) = 0;
  // Dyeing the hero's two parts (-1: unchanged) or a pet.
  virtual void DyeHero(int32_t firstColourId, int32_t secondColourId) = 0;
  virtual void DyePet(int32_t petId, int32_t colourId) = 0;
  // The arena. Signing up (answered by MSG_2012D8) and leaving the queue (MSG_2012DA); the battles
  // being fought (MSG_2012E2); watching a battle by its key's halves (MSG_2012E3), then its player;
  // the hero's answer to a match (0 accept, 1 decline); the two generals chosen; a practice battle
  // (level, three faces, two generals); unlocking a general (MSG_2012E1); a rematch asked for,
  // accepted (1, opponent) or left.
  virtual void ArenaSignUp() = 0;
  virtual void CancelArenaSignUp() = 0;
  virtual void QueryArenaBattles() = 0;
  virtual void WatchArenaBattle(uint32_t keyLow, uint32_t keyHigh) = 0;
  virtual void WatchArenaPlayer(uint32_t playerId) = 0;
  virtual void AnswerArenaMatch(uint8_t answer) = 0;
  virtual void ChooseArenaGenerals(const uint8_t* generals) = 0;
  virtual void StartArenaPractice(uint8_t level, const uint8_t* faces, const uint8_t* generals) = 0;
  virtual void UnlockArenaGeneral(uint8_t generalId) = 0;
  virtual void AskArenaRematch(int32_t opponentId) = 0;
  virtual void AcceptArenaRematch(uint8_t accept, int32_t opponentId) = 0;
  virtual void LeaveArenaRematch(int32_t opponentId) = 0;
  // An estate element clicked by its doorway code (9008) while the hero is outdoors.
  virtual void RequestDoorway() {}
  // A recipe made from bag materials (the positions found, in order), answered by the bag's messages.
  virtual void MakeRecipe(uint32_t /*recipeId*/, const std::vector<STRU_MATERIAL_SLOT>& /*materials*/, int32_t /*a*/,
                          int32_t /*b*/, int32_t /*c*/) {}
  // Estate placement: a design or suit laid out outdoors or indoors (target, plan index or placement
  // value), the placement ended, a suit bought, the scene's pick mode announced, a pack card or a
  // container applied to a target.
  virtual void PlaceOutdoor(int32_t targetA, int32_t targetB, int32_t value) = 0;
  virtual void PlaceIndoor(int32_t targetA, int32_t targetB, int32_t value) = 0;
  virtual void EndPlacement() = 0;
  virtual void BuySuit(int32_t targetA) = 0;
  virtual void NotifyPickMode() = 0;
  virtual void ApplyRoomCard(int32_t targetMapId, int32_t targetId) = 0;

 protected:
  virtual ~IRequestSender() = default;
};

class IHomePlantMgr {
 public:
  // The seed at a main-bag position that the next planting uses.
  virtual void SelectSeed(uint8_t bagIndex) = 0;
  // Plants a screen area with the selected seed; total: the steps of the planting.
  virtual bool PlantArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t* total) = 0;

 protected:
  virtual ~IHomePlantMgr() = default;
};

// The estate's pet rest room: the pets resting there, by index, and the room's id.
class IHomePetRoom {
 public:
  virtual uint8_t GetCount() const = 0;
  virtual IPet* GetPet(int32_t index) = 0;
  virtual int32_t GetId() const = 0;

 protected:
  virtual ~IHomePetRoom() = default;
};

class IHome {
 public:
  virtual uint32_t GetOwnerId() const = 0;
  virtual void GoHome(uint32_t heroId) = 0;
  // The key the request sender takes for a gathering at an element's resource slot.
  virtual uint32_t GetGatherKey(int32_t elementId, uint8_t slot, int32_t collectionId) const = 0;
  // The estate's elements (null: none).
  virtual IHomeEleMgr* GetEleMgr() = 0;
  // The key a cancelled placement is given back with.
  virtual int32_t GetEditKey() const = 0;
  // Null when the estate has no plant manager.
  virtual IHomePlantMgr* GetPlantMgr() = 0;
  // The estate's designs (null: none).
  virtual IHomeDesignMgr* GetDesignMgr() = 0;
  // The scene the estate is shown in.
  virtual uint32_t GetEditScene() const = 0;
  // A picked object moves to a cell of the estate.
  virtual void MoveObjectTo(uint32_t objectId, int32_t cellX, int32_t cellY) = 0;
  // Collects from an element (answered by the game's collect messages).
  virtual void CollectElement(int32_t elementId) = 0;
  // The warehouse: money kept there and the pets stored (null: none).
  virtual uint32_t GetStoredMoney() const = 0;
  virtual IPetStore* GetStoredPets() = 0;
  // The pet rest room (null: none) and how many pets it holds at most.
  virtual IHomePetRoom* GetPetRoom() = 0;
  virtual uint8_t GetPetRoomCapacity() const = 0;
  // The pet training pool: experience in it and its capacity.
  virtual int32_t GetTrainExp() const = 0;
  virtual int64_t GetTrainExpMax() const = 0;
  // Placement: the suit list and the design plans (null: none), and the element list.
  virtual IHomeSuitList* GetSuitList() = 0;
  virtual IHomePlanTable* GetPlanTable() = 0;
  virtual void FillElementList(std::vector<STRU_HOME_ELEMENT_ENTRY>* entries) = 0;

 protected:
  virtual ~IHome() = default;
};

class ITaskDataMgr {
 public:
  // Units that may speak a timed chatter line.
  virtual const std::vector<uint32_t>& GetChatterUnitIds() const = 0;
  virtual const STRU_TASK_UNIT_RECORD* FindUnitRecord(uint32_t unitId) const = 0;
  // A model template by id (null: unknown); its model may still be loading.
  virtual const STRU_MODEL_TEMPLATE* GetModelTemplate(uint16_t templateId) const = 0;
  // Scene units: whether one is there and can be acted on, its cell, whether it has a menu.
  virtual bool IsUnitActive(uint32_t unitId) const = 0;
  virtual bool GetUnitCell(uint32_t unitId, int32_t* cellX, int32_t* cellY) const = 0;
  virtual bool HasUnitMenu(uint32_t unitId) const = 0;
  // Distance from the hero to a cell and the cell to stand on (-1: none).
  virtual int32_t GetStandPlace(int32_t cellX, int32_t cellY, int32_t* standX, int32_t* standY) const = 0;
  // F9 shows or hides the scene units with the other players.
  virtual void ToggleUnitsShown() = 0;
  // Leaving the guild while making in the guild estate ends the making.
  virtual void EndGuildMaking() = 0;
  // The shop the NPC of the session opens, and the session's next step.
  virtual uint16_t GetCurrentShopId() const = 0;
  virtual void AdvanceSessionStep() = 0;
  // Ticks a gathering of that collection id lasts.
  virtual int32_t GetGatherDuration(int32_t collectionId) const = 0;
  // A gathering point's name and record by its 16-bit id (null: unknown).
  virtual const wchar_t* GetGatherPointName(uint16_t pointId) const = 0;
  virtual const STRU_GATHER_POINT* GetGatherPoint(uint16_t pointId) const = 0;
  // The scene hover: a unit's action kind (0 talk, 1 fight, 2 gather, 3 other), the cursor type its
  // hover shows, and dropping the units' highlights.
  virtual int32_t GetUnitActionKind(uint32_t unitId) const = 0;
  virtual int32_t GetUnitCursor(uint32_t unitId) const = 0;
  virtual void ClearUnitHighlights() = 0;
  // An NPC's record (null: unknown), and the end of an NPC service window.
  virtual const STRU_NPC_RECORD* GetNpcRecord(uint32_t npcId) const = 0;
  // The NPC placements of a map (count set; null: none) and a placement's quest marker brought up
  // to date (true: the marker is current and written).
  virtual STRU_NPC_PLACE* const* GetMapNpcs(uint32_t mapId, int32_t* count) = 0;
  virtual bool UpdateNpcMarker(uint32_t npcId, uint8_t* marker) = 0;
  virtual void Reset() = 0;

 protected:
  virtual ~ITaskDataMgr() = default;
};

class ITaskMgr {
 public:
  virtual size_t GetTaskCount() const = 0;
  // Asks for a task for a player (the bubbles pass 255 and 0 as the last two).
  virtual uint32_t RequestTask(uint32_t taskId, uint32_t playerId, uint8_t from, uint32_t extra) = 0;
  // Today's progress: how often an event was done, and a task chain's ring and round.
  virtual int32_t GetDoneCount(uint32_t eventId) const = 0;
  virtual uint8_t GetChainRing(uint32_t chainId) const = 0;
  virtual uint8_t GetChainRound(uint32_t chainId) const = 0;
  // The quest ids of the hero's log (false: no list) and a quest's state record (null: unknown).
  virtual bool GetQuestIds(std::vector<uint16_t>* ids) const = 0;
  virtual const STRU_QUEST_STATE* GetQuestState(uint16_t questId) const = 0;
  // A quest's record (null: unknown) and its prize text as rich-text markup (false: none).
  virtual const STRU_TASK_RECORD* GetTaskRecord(uint32_t questId) const = 0;
  virtual bool GetTaskPrizeText(uint32_t questId, std::wstring* markup) const = 0;
  // The story quests of the hero's log that a recruitment notice may name (false: no quest ids).
  virtual bool GetStoryQuests(std::vector<STRU_TEAM_QUEST>* quests) const = 0;

 protected:
  virtual ~ITaskMgr() = default;
};

class ITaskHost {
 public:
  virtual ITaskDataMgr* GetTaskDataMgr() = 0;
  virtual ITaskMgr* GetTaskMgr() = 0;

 protected:
  virtual ~ITaskHost() = default;
};

class IGameCore {
 public:
  // Lifecycle. Init returns non-null on success.
  virtual IGameCore* Init(int32_t width, int32_t height) = 0;
  virtual void SetScreenSize(int32_t width, int32_t height) = 0;
  // Draws the game's scene, once per frame from the interface's frame draw; view -1 is the
  // current map's own view.
  virtual void Render(int32_t view) = 0;
  // The scene's pick mode (all zeros: plain picking).
  virtual void SetPickMode(int32_t mode, int32_t a, int32_t b, int32_t c) = 0;
  virtual void ReleaseObjects() = 0;
  virtual void SetPublisher(IMessagePublisher* publisher) = 0;
  virtual IMessagePublisher* GetMsgPublisher() = 0;
  virtual void SetSoundMgr(CSoundMgr* soundMgr) = 0;
  virtual void SetVCRModule(CVCRModule* module) = 0;
  // One log line; format takes, in order, "%s" file, "%s" function, "%d" line, "%d" megabytes.
  virtual void LogMemory(const char* format, const char* file, const char* function, int32_t line,
                         int32_t megabytes) = 0;
  virtual void OnActivate() = 0;
  virtual void OnDeactivate() = 0;
  // The game's own per-frame step (scene, units, timers), driven by the interface's update.
  virtual void Update(uint32_t elapsedMs) = 0;

  // Root objects.
  virtual IOptionStore* GetOptionStore() = 0;
  virtual IGameStateMgr* GetStateMgr() = 0;
  virtual IHero* GetHero() = 0;
  virtual IRequestSender* GetRequestSender() = 0;
  virtual IHome* GetHome() = 0;
  virtual IHome* GetGuildHome() = 0;
  virtual IGameDataMgr* GetGameDataMgr() = 0;
  virtual IStringTable* GetStringTable() = 0;
  // The same object's quest interface.
  virtual ITaskHost* GetTaskHost() = 0;
  // World objects (null when the game logic has none).
  virtual IPlayerMgr* GetPlayerMgr() = 0;
  virtual ITeamMgr* GetTeamMgr() = 0;
  virtual IInstanceMgr* GetInstanceMgr() = 0;
  virtual ITradeMgr* GetTradeMgr() = 0;
  virtual IGuildMgr* GetGuildMgr() = 0;
  virtual IFriendMgr* GetFriendMgr() = 0;
  // A player's name as the game logic knows it (contacts, mentors), null when unknown.
  virtual const wchar_t* GetPlayerName(uint32_t playerId) = 0;
  virtual IChatMgr* GetChatMgr() = 0;
  virtual IProfileService* GetProfileService() = 0;
  // The friend centre (quenby/Letters.h).
  virtual IFriendCenterMgr* GetFriendCenterMgr() = 0;
  // The game site (server group) the hero plays on; head pictures are kept per site.
  virtual int32_t GetSiteId() const = 0;
  // What IGameCondition::Check takes.
  virtual const void* GetConditionContext(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) = 0;
  // Told every incoming private text.
  virtual void PassPrivateText(const wchar_t* text, int32_t length) = 0;
  // Whether a text the player wrote may be sent (the word filter).
  virtual bool IsTextAllowed(const wchar_t* text, int32_t length) const = 0;
  // The clock the chat's send gaps are measured on (only its low byte is compared).
  virtual uint32_t GetChatClock() const = 0;
  virtual ICollectionMgr* GetCollectionMgr() = 0;
  virtual IBazaarMgr* GetBazaarMgr() = 0;
  virtual IBattleMgr* GetBattleMgr() = 0;  // null outside a battle's game logic
  virtual IPrisonMgr* GetPrisonMgr() = 0;  // null: no prison here
  virtual INpcMgr* GetNpcMgr() = 0;
  virtual IActivityMgr* GetActivityMgr() = 0;
  virtual IGmNoticeStore* GetGmNoticeStore() = 0;
  virtual ISettings* GetSettings() = 0;
  virtual ILetterMgr* GetLetterMgr() = 0;
  virtual IGiftLetterMgr* GetGiftLetterMgr() = 0;
  // Mentorship, achievements and marriage (quenby/Social.h); null when the game logic has none.
  virtual IMasterMgr* GetMasterMgr() = 0;
  virtual IPlayerSearch* GetPlayerSearch() = 0;
  virtual IAchievementMgr* GetAchievementMgr() = 0;
  virtual IMarriageMgr* GetMarriageMgr() = 0;
  virtual void GetLoadProgress(uint32_t* done, uint32_t* total) = 0;
  // Seconds the server's clock runs ahead of the local one.
  virtual int64_t GetServerTimeOffset() const = 0;
  virtual void AnswerServerQuestion() = 0;
  virtual void RefreshDungeons() = 0;
  virtual void SwitchScene() = 0;
  // Item names, templates, classes and game data; the server clock's offset in seconds.
  virtual IItemMgr* GetItemMgr() = 0;
  virtual IItemDataMgr* GetItemDataMgr() = 0;
  virtual IItemClassMgr* GetItemClassMgr() = 0;
  virtual IItemGameData* GetItemGameData() = 0;
  // Client settings and the registration table (null when the game logic has none).
  virtual ISettingMgr* GetSettingMgr() = 0;
  virtual IRegionTable* GetRegionTable() = 0;
  virtual bool IsWeatherShown() const = 0;
  virtual void SetWeatherShown(bool shown) = 0;
  // Role creation: the name check, the request (answered by MSG_200417) and the model preview.
  virtual bool CheckRoleName(const wchar_t* name, int32_t length) = 0;
  virtual void CreateRole(const STRU_CREATE_ROLE_INFO* info, uint8_t look) = 0;
  virtual IModelView* CreateModelView() = 0;
  virtual IItemTypeTable* GetItemTypeTable() = 0;
  virtual void ReleaseModelView(IModelView* view) = 0;
  // Any pet the game logic knows by id (the hero's, other players' shown, stall and trade pets);
  // null when unknown.
  virtual IPet* FindPet(int32_t petId) = 0;
  // A mount of the hero's by id; null when unknown.
  virtual IMount* FindMount(int32_t mountId) = 0;
  // A picture drawn over the scene behind the windows; a null file with null rectangles clears it.
  virtual void SetOverlayPicture(int32_t layer, const wchar_t* file, const int32_t* source,
                                 const int32_t* destination) = 0;
  // Leaving the account: Logout(1) true means the interface returns to login by MSG_200403.
  virtual bool Logout(int32_t mode) = 0;
  virtual void ResetLogin() = 0;
  // Logging on. Connect answers false when connecting cannot start, else 0x200402 follows once
  // connected; Login is answered by 0x200401. Logout(1) leaves the account; ResetLogin forgets a
  // log-on that cannot be left that way.
  virtual bool IsConnected() = 0;
  virtual bool Connect() = 0;
  virtual void Login(const wchar_t* account, const char* digest, int32_t length, const wchar_t* hostText) = 0;
  // The cell of the login scene where the role at that index stands.
  virtual void GetLoginSeat(int32_t index, uint8_t* x, uint8_t* y) = 0;
  // Role choice: enter the game with a role; ask for a role's deletion (cancel 0) or withdraw it
  // (cancel 1), answered by MSG_EC; get ready for role creation.
  virtual void EnterGame(uint32_t roleId) = 0;
  virtual void DeleteRole(uint32_t roleId, int32_t cancel) = 0;
  virtual void PrepareRoleCreation() = 0;
  // The kind of the estate instance the hero is in (1 and 4: direction, 2 and 3: design).
  virtual uint8_t GetInstanceKind() const = 0;
  // The profile page: nickname and message tests (true: acceptable), saving the profile, and the
  // picture store's change of the home picture.
  virtual bool CheckNickname(const wchar_t* text, int32_t length) = 0;
  virtual bool CheckProfileMessage(const wchar_t* text, int32_t length) = 0;
  virtual void SaveProfile(const STRU_PLAYER_PROFILE* profile) = 0;
  virtual void ChangeHomePicture() = 0;
  // The scene object under the mouse (kind and id as the map reports them); kind -1: none.
  virtual void SetHoveredObject(int32_t kind, uint32_t id) = 0;
  // The estate work of an element (null: none).
  virtual IHomeWork* GetElementWork(int32_t elementId) = 0;
  // The dish game's needle stopped and its window closed.
  virtual void OnDishGameEnd() = 0;
  // The hero colours a dye asked for, kept until the game logic hears the answer.
  virtual void SetPendingDye(int32_t firstColourId, int32_t secondColourId) = 0;
  // What an item's use events check their conditions with for a publisher (null: no conditions hold).
  virtual IConditionChecker* GetEventChecker(IMessagePublisher* /*publisher*/) { return nullptr; }

 protected:
  virtual ~IGameCore() = default;
};

IGameCore* GetGlobalGameCore();
// The local player (the same object as IGameCore::GetHero).
IHero* GetHero();
