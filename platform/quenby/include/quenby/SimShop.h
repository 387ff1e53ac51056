#pragma once
// NPC shops of the simulation: shops by id with their pages of goods, what the shop knows of each
// item, the NPCs' service masks, the hero's bound money and treasure, and what the shop requests
// answer. Goods are quenby::BagItems() records: page p of every shop is the bag kShopPageBag + p
// (its page key), the repurchase bag is 201. Reset with the simulation.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quenby/Shop.h"

namespace quenby {

constexpr int32_t kShopPageBag = 300;
constexpr int32_t kRepurchaseBag = 201;

struct SimShop {
  std::wstring name;
  uint8_t pageCount = 1;   // what IShopPages::GetPageCount reports
  bool pagesKnown = true;  // false: IShop::GetPages is null
};

struct SimShopWorld {
  std::map<uint32_t, SimShop> shops;  // by shop id
  // (bag id, position) -> what the shop knows of the item there; it moves with the item.
  std::map<std::pair<int32_t, int32_t>, STRU_SHOP_ITEM_INFO> items;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> serviceMasks;  // by NPC id
  uint32_t dialogueTarget = 0;
  uint32_t boundMoney = 0;
  uint32_t boundMoneyLimit = 0xFFFFFFFFu;
  uint32_t treasure = 0;
  bool boundMoneyFirst = true;
  // The hint id a request is refused with, by operation ("BuyFromShop", "SellToShop", "BuyBack",
  // "RepairItem", "RepairAll"); a request without an entry is checked as the game would: it either
  // changes the bags and money and publishes its answer, or changes nothing and answers with the
  // hint (6007 bag full, 6011 money short or past 32 bits, 6017 nothing worn, 6018 repair
  // unaffordable, 6019 bound money full, 6020 not repairable, 6021 not worn, 6022 the shop does not
  // buy it, 7004 nothing to sell, 7019 goods not on offer).
  std::map<std::string, uint32_t> refusals;
};

SimShopWorld& ShopWorld();
void ResetShopWorld();
// Scenario verbs (assets/host/shop.txt): shopstock fills shop 12 of NPC 12 (two pages), the main
// bag (medicine, a worn sword, a letter no shop buys), the repurchase bag and the money.
bool RunShopScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
