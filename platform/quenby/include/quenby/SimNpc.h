#pragma once
// The simulation's side of the NPC services: merchant tables, the honour shop's goods, quiz
// questions, buffs, NPC and quest records, the dish game's prizes and what the answers publish.
// Reset with the rest of the simulation; tests and the demo host's "npc" scenario verbs set it.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quenby/NpcServices.h"

namespace quenby {

struct SimNpcServices {
  // Merchant run.
  std::map<uint16_t, std::vector<STRU_MERCHANDISE_INFO>> merchandise;  // by map id
  std::map<uint16_t, std::vector<STRU_SELL_PRICE_ENTRY>> sellPrices;   // by map id
  std::map<uint16_t, STRU_MERCHANT_EVENT> events;
  std::map<std::pair<uint32_t, uint8_t>, STRU_WEATHER_RATE> weatherRates;  // (goods, weather)
  bool marketTextsPresent = true;
  std::vector<STRU_MARKET_TEXT> marketTexts;
  // StartMerchantRun publishes MSG_20046D with this record when set.
  bool answerMerchantRun = true;
  STRU_MARKET_RECORD market;
  // Honour shop, quiz and award contents.
  std::vector<STRU_HONOR_GOODS> honorGoods;
  std::map<std::pair<uint8_t, uint16_t>, STRU_QUESTION_INFO> questions;
  std::map<uint16_t, std::wstring> buffNames;
  // NPC and quest records, the prize texts (markup) and the ring series' cycle and ring.
  std::map<uint32_t, STRU_NPC_RECORD> npcs;
  std::map<uint32_t, STRU_TASK_RECORD> tasks;
  std::map<uint32_t, std::wstring> prizeTexts;
  // Dish game.
  std::map<uint8_t, STRU_DISH_PRIZE> dishPrizes;
  uint8_t dishTarget = 5;
  // Dyeing: the hero's colour tables by (model, part), pet colour ids by model, pets' dye values
  // by pet id and pets without a battle record of their own.
  std::map<std::pair<uint32_t, uint8_t>, std::vector<STRU_DYE_COLOUR>> dyeColours;
  std::map<uint32_t, std::vector<int32_t>> petDyeIds;
  std::map<int32_t, STRU_PET_DYE_INFO> petDye;
};

SimNpcServices& NpcServices();
void ResetNpcServices();

// The 644 bytes the last MSG_20046D carried (kept until the next one).
const uint8_t* SimMarketBytes();

// Scenario verbs of the NPC services ("npc ...").
bool RunNpcScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
