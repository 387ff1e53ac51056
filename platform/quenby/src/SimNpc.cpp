// The NPC services of the simulation (quenby/SimNpc.h): merchant tables and the market record the
// merchant run opens with, the honour shop, awards, quiz and dish-game requests, NPC and quest
// records.
#include "quenby/SimNpc.h"

#include <string>

#include "SimWorldBases.h"
#include "quenby/Sim.h"

namespace quenby {
namespace {

constexpr uint32_t kMsgMarket = 0x20046D;

SimNpcServices g_npc;
// The market record is written into this buffer before its address is published. It has static
// storage, so the address stays usable after StartMerchantRun returns, and SimMarketBytes hands
// out the same bytes.
uint8_t g_marketBytes[STRU_MARKET_RECORD::kSize] = {};

// Returns the mapped value for the key, or null when the key is absent. The pointer points into
// the map, so it lasts only until that entry is erased or the whole table is replaced, for example
// by ResetNpcServices.
template <typename Map, typename Key>
const typename Map::mapped_type* FindIn(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// Joins a trade into one comma-separated argument in the order direction, goods id, count, bag id,
// run item position. For example, direction 0, goods 7, count 3, bag 1 and position 2 give
// "0,7,3,1,2".
std::string Trade(const STRU_MERCHANT_TRADE& trade) {
  return Arg(trade.byDirection) + "," + Arg(trade.dwGoodsId) + "," + Arg(trade.wCount) + "," + Arg(trade.byBagId) +
         "," + Arg(trade.byRunItemPos);
}

}  // namespace

SimNpcServices& NpcServices() { return g_npc; }

void ResetNpcServices() {
  // Replaces every table and flag with a default-constructed SimNpcServices and zeroes the market
  // buffer, so no earlier record can be read after a reset.
  g_npc = SimNpcServices();
  for (uint8_t& byte : g_marketBytes) byte = 0;
}

const uint8_t* SimMarketBytes() { return g_marketBytes; }

// Game data.
const std::vector<STRU_MERCHANDISE_INFO>* CSimGameDataExt::GetMerchandiseList(uint16_t mapId) const {
  return FindIn(g_npc.merchandise, mapId);
}

const STRU_MERCHANDISE_INFO* CSimGameDataExt::GetMerchandise(uint16_t mapId, uint32_t goodsId) const {
  // Finds the map's list first, then scans it in order. Returns the first entry whose goods id
  // matches, and null when either the map id or the goods id is unknown.
  const auto* list = FindIn(g_npc.merchandise, mapId);
  if (!list) return nullptr;
  for (const STRU_MERCHANDISE_INFO& info : *list)
    if (info.dwGoodsId == goodsId) return &info;
  return nullptr;
}

const std::map<uint16_t, std::vector<STRU_MERCHANDISE_INFO>>* CSimGameDataExt::GetMerchandiseTable() const {
  return &g_npc.merchandise;
}

const std::vector<STRU_SELL_PRICE_ENTRY>* CSimGameDataExt::GetSellPriceList(uint16_t mapId) const {
  return FindIn(g_npc.sellPrices, mapId);
}

const STRU_MERCHANT_EVENT* CSimGameDataExt::GetMerchantEvent(uint16_t eventId) const {
  return FindIn(g_npc.events, eventId);
}

const STRU_WEATHER_RATE* CSimGameDataExt::GetWeatherRate(uint32_t goodsId, uint8_t weather) const {
  return FindIn(g_npc.weatherRates, std::make_pair(goodsId, weather));
}

const std::vector<STRU_MARKET_TEXT>* CSimGameDataExt::GetMarketTexts() const {
  // The presence flag separates "no market texts" (null) from an empty list, which still returns a
  // pointer.
  return g_npc.marketTextsPresent ? &g_npc.marketTexts : nullptr;
}

void CSimGameDataExt::GetHonorShopGoods(std::vector<STRU_HONOR_GOODS>* goods) const {
  Sim().Record("IGameDataMgr::GetHonorShopGoods", {});
  // Appends to what the caller already holds rather than replacing it. A null vector still leaves
  // the call recorded.
  if (goods) goods->insert(goods->end(), g_npc.honorGoods.begin(), g_npc.honorGoods.end());
}

const STRU_QUESTION_INFO* CSimGameDataExt::GetQuestion(uint8_t key, uint16_t number) const {
  // Questions are keyed by the pair (key, number), so the same number under two keys gives two
  // distinct questions.
  return FindIn(g_npc.questions, std::make_pair(key, number));
}

const wchar_t* CSimGameDataExt::GetBuffName(uint16_t buffId) const {
  const std::wstring* name = FindIn(g_npc.buffNames, buffId);
  return name ? name->c_str() : nullptr;
}

// Quest data.
const STRU_NPC_RECORD* CSimTaskDataExt::GetNpcRecord(uint32_t npcId) const { return FindIn(g_npc.npcs, npcId); }

void CSimTaskDataExt::Reset() { Sim().Record("ITaskDataMgr::Reset", {}); }

// Requests.
void CSimRequestExt::StartMerchantRun() {
  Sim().Record("StartMerchantRun", {});
  // The request is always recorded. Only when answerMerchantRun is set is the market record
  // serialized into the buffer and its address published as the message's second argument.
  // Otherwise no answer follows at all.
  if (!g_npc.answerMerchantRun) return;
  g_npc.market.Write(g_marketBytes);
  Sim().Publish(kMsgMarket, 0, reinterpret_cast<uintptr_t>(g_marketBytes));
}

void CSimRequestExt::MerchantBuy(const STRU_MERCHANT_TRADE& trade) { Sim().Record("MerchantBuy", {Trade(trade)}); }

void CSimRequestExt::MerchantSell(const STRU_MERCHANT_TRADE& trade, uint8_t bagId, uint8_t bagPos) {
  Sim().Record("MerchantSell", {Trade(trade), Arg(bagId), Arg(bagPos)});
}

void CSimRequestExt::BuyHonorShopItem(uint32_t itemTypeId, uint8_t count, uint16_t unitPrice) {
  Sim().Record("BuyHonorShopItem", {Arg(itemTypeId), Arg(count), Arg(unitPrice)});
}

void CSimRequestExt::RequestPersonalAwards() { Sim().Record("RequestPersonalAwards", {}); }
void CSimRequestExt::RequestFamilyAwards() { Sim().Record("RequestFamilyAwards", {}); }
void CSimRequestExt::TakePersonalAward(int32_t awardId) { Sim().Record("TakePersonalAward", {Arg(awardId)}); }
void CSimRequestExt::TakeFamilyAward(int32_t awardId) { Sim().Record("TakeFamilyAward", {Arg(awardId)}); }

void CSimRequestExt::AnswerQuestion(uint8_t key, uint16_t number, uint8_t answer) {
  Sim().Record("AnswerQuestion", {Arg(key), Arg(number), Arg(answer)});
}

const std::vector<STRU_DYE_COLOUR>* CSimGameDataExt::GetDyeColours(uint32_t modelId, uint8_t part) const {
  return FindIn(g_npc.dyeColours, std::make_pair(modelId, part));
}

const std::vector<int32_t>* CSimGameDataExt::GetPetDyeColourIds(uint32_t modelId) const {
  return FindIn(g_npc.petDyeIds, modelId);
}

void CSimRequestExt::DyeHero(int32_t firstColourId, int32_t secondColourId) {
  Sim().Record("DyeHero", {Arg(firstColourId), Arg(secondColourId)});
}

void CSimRequestExt::DyePet(int32_t petId, int32_t colourId) { Sim().Record("DyePet", {Arg(petId), Arg(colourId)}); }

void CSimCoreExt::SetPendingDye(int32_t firstColourId, int32_t secondColourId) {
  Sim().Record("IGameCore::SetPendingDye", {Arg(firstColourId), Arg(secondColourId)});
}

// Pet dye data is looked up by pet id. The pet objects' GetDyeInfo uses this, so an unknown pet
// yields null there as well.
const STRU_PET_DYE_INFO* GetSimPetDyeInfo(int32_t petId) { return FindIn(g_npc.petDye, petId); }

void CSimCoreExt::OnDishGameEnd() { Sim().Record("IGameCore::OnDishGameEnd", {}); }

// Activity manager and task manager.
bool BuildSimDescText(const wchar_t* text, int32_t length, std::wstring* markup) {
  if (!text || !markup) return false;
  *markup = length < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(length));
  return true;
}

const STRU_DISH_PRIZE* GetSimDishPrize(uint8_t slot) { return FindIn(g_npc.dishPrizes, slot); }
// Returns whatever target the tables were stocked with. It is zero after ResetNpcServices.
uint8_t GetSimDishTarget() { return g_npc.dishTarget; }
const STRU_TASK_RECORD* GetSimTaskRecord(uint32_t questId) { return FindIn(g_npc.tasks, questId); }

bool GetSimTaskPrizeText(uint32_t questId, std::wstring* markup) {
  const std::wstring* text = FindIn(g_npc.prizeTexts, questId);
  // Fails without touching markup when the quest has no prize text or markup is null. On success
  // the markup is replaced, not appended to.
  if (!text || !markup) return false;
  *markup = *text;
  return true;
}

}  // namespace quenby
