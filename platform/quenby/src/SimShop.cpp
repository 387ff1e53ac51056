// NPC shops of the simulation (quenby/SimShop.h): the shop objects, the hero's bound money and
// treasure, the shop requests with the answers the game publishes, and the shop scenario.
#include <algorithm>
#include <iterator>
#include <map>

#include "quenby/GameCore.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimNpc.h"
#include "quenby/SimShop.h"
#include "quenby/SimWorld.h"

namespace quenby {
namespace {

// Simulates NPC shop trading on top of the shared bag items. Shop goods, the hero's wares and the
// repurchase slots are all ordinary bag items, and their prices and repair state are kept beside
// them in g_shop.items under the same bag and position key. CShopLogic serves the game's shop
// interface. It checks each request against a scenario refusal first, then against price, money
// and room, and only then pays and moves items, so a refused request changes nothing except
// pending marks. Each granted request publishes a money update before its result. Carried money
// lives in the simulated hero; bound money and treasure live in g_shop.
SimShopWorld g_shop;

// The result value of a granted request; refusals carry a hint instead.
constexpr uint32_t kSuccess = 0x80000000u;
constexpr uint32_t kMsgBagResult = 0x463;
constexpr uint32_t kMsgMoney = 0x20040F;
constexpr uint32_t kMsgRepairResult = 0x200427;
constexpr uint32_t kMsgBoughtBack = 0x20042B;
constexpr int32_t kMainBag = 2;
constexpr int32_t kEquipBag = 0;
constexpr int32_t kMainBagSize = 90;
// Positions 0 to 19 of the repurchase bag; SellToShop keeps sales within them.
constexpr int32_t kRepurchaseSize = 20;
// The hints refused requests answer with.
constexpr uint32_t kHintBagFull = 6007;
constexpr uint32_t kHintNoMoney = 6011;
constexpr uint32_t kHintNothingWorn = 6017;
constexpr uint32_t kHintRepairUnaffordable = 6018;
constexpr uint32_t kHintBoundMoneyFull = 6019;
constexpr uint32_t kHintNotRepairable = 6020;
constexpr uint32_t kHintNotWorn = 6021;
constexpr uint32_t kHintShopRefuses = 6022;
constexpr uint32_t kHintCannotSell = 7004;
constexpr uint32_t kHintNoGoods = 7019;  // not on offer, sold out or not in that count

// Gives null at any missing link: no hero, no bag manager, or no such bag.
IBag* BagOf(int32_t bagId) {
  IHero* hero = GetGlobalGameCore()->GetHero();
  IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
  return bags ? bags->GetBag(bagId) : nullptr;
}

class CShopPages final : public IShopPages {
 public:
  uint32_t shopId = 0;
  // Gives zero for an unknown shop, which puts every page index out of range.
  uint8_t GetPageCount() const override {
    auto it = g_shop.shops.find(shopId);
    return it == g_shop.shops.end() ? 0 : it->second.pageCount;
  }
  IBag* GetPage(int32_t page) override {
    // Page n is bag kShopPageBag + n, fetched from the hero's bag manager; pages out of range give
    // null.
    return page < 0 || page >= GetPageCount() ? nullptr : BagOf(kShopPageBag + page);
  }
};

class CShopObject final : public IShop {
 public:
  uint32_t shopId = 0;
  CShopPages pages;
  const wchar_t* GetName() const override {
    auto it = g_shop.shops.find(shopId);
    // An unknown shop gets an empty name, not null.
    return it == g_shop.shops.end() ? L"" : it->second.name.c_str();
  }
  IShopPages* GetPages() override {
    auto it = g_shop.shops.find(shopId);
    // Gives null until the shop's pages are known, even for a known shop.
    return it == g_shop.shops.end() || !it->second.pagesKnown ? nullptr : &pages;
  }
};

std::map<uint32_t, CShopObject>& ShopObjects() {
  // A function-local static map whose nodes never move, so pointers returned by GetShop stay valid
  // as more shops are added.
  static std::map<uint32_t, CShopObject> objects;
  return objects;
}

// True (and the refusal published) when the scenario refuses the operation.
bool Refused(const std::string& op, uint32_t answerId) {
  // The refusal entry's value is published as the answer to answerId; the entry stays, so every
  // later call of op is refused as well.
  auto it = g_shop.refusals.find(op);
  if (it == g_shop.refusals.end()) return false;
  Sim().Publish(answerId, it->second);
  return true;
}

// Pays from the kind of money looked at first when it covers the amount, else from the other.
bool Pay(uint32_t amount) {
  // E.g. for 500 with 1000 bound and 800 carried, the bound-first setting decides which pays. With
  // 300 bound and 800 carried, carried money pays either way. When neither covers the amount,
  // nothing changes, and an amount is never split between the two.
  int64_t& carried = Sim().Hero().money;
  const bool boundCovers = g_shop.boundMoney >= amount;
  const bool carriedCovers = carried >= static_cast<int64_t>(amount);
  if (boundCovers && (g_shop.boundMoneyFirst || !carriedCovers)) {
    g_shop.boundMoney -= amount;
  } else if (carriedCovers) {
    carried -= amount;
  } else {
    return false;
  }
  return true;
}

// Where an item would go: onto an item of the same type with room, else the first free position;
// -1 when the bag has room for neither.
int32_t RoomFor(int32_t bagId, int32_t size, const SimBagItem& item) {
  // Stacking is tried first, at any position and even past size, in ascending position order
  // because the map is ordered by bag then position; only free positions are limited to size. E.g.
  // 5 of a type held 16 of 20 at position 3 gives 3, but since 16 + 5 > 20 the first free position
  // is used instead.
  const auto& items = BagItems().items;
  for (const auto& [key, held] : items)
    if (key.first == bagId && held.typeId == item.typeId && held.maxStack > 1 &&
        held.count + item.count <= held.maxStack)
      return key.second;
  for (int32_t pos = 0; pos < size; ++pos)
    if (!items.count({bagId, pos})) return pos;
  return -1;
}

// Stacks or places the item where RoomFor says; false when the bag has no room.
bool PutInBag(int32_t bagId, int32_t size, SimBagItem item, const STRU_SHOP_ITEM_INFO& info) {
  const int32_t pos = RoomFor(bagId, size, item);
  if (pos < 0) return false;
  auto& items = BagItems().items;
  auto it = items.find({bagId, pos});
  if (it != items.end()) {
    // Stacking keeps the held item's shop info; only an item placed at a new position takes the
    // given info.
    it->second.count = static_cast<uint16_t>(it->second.count + item.count);
    return true;
  }
  items[{bagId, pos}] = item;
  g_shop.items[{bagId, pos}] = info;
  return true;
}

// Unit price × count, or nothing when the amount does not fit the 32 bits money is kept in.
bool Amount(uint32_t price, uint32_t count, uint32_t& amount) {
  // Widened to 64 bits before multiplying, so 70000 × 70000 = 4.9e9 exceeds 0xFFFFFFFF and is
  // refused.
  const uint64_t total = uint64_t{price} * count;
  if (total > 0xFFFFFFFFull) return false;
  amount = static_cast<uint32_t>(total);
  return true;
}

// Whether either kind of money covers the amount (Pay takes it from one of them).
bool CanPay(uint32_t amount) {
  // Agrees with Pay: whenever either kind covers the amount Pay succeeds, which is why callers
  // ignore Pay's result after this check.
  return g_shop.boundMoney >= amount || Sim().Hero().money >= static_cast<int64_t>(amount);
}

STRU_SHOP_ITEM_INFO InfoAt(int32_t bagId, int32_t position) {
  auto it = g_shop.items.find({bagId, position});
  // Positions with no record get a default info.
  return it == g_shop.items.end() ? STRU_SHOP_ITEM_INFO() : it->second;
}

// The item and its shop info are removed together, so no old price remains at the position.
void Forget(int32_t bagId, int32_t position) {
  BagItems().items.erase({bagId, position});
  g_shop.items.erase({bagId, position});
}

void Answer(uint32_t id, uint32_t result = kSuccess) {
  Sim().Publish(kMsgMoney);
  Sim().Publish(id, result);
}

// A request the game turns down: its answer carries the hint, and nothing was taken.
void Refuse(uint32_t id, uint32_t hint) { Sim().Publish(id, hint); }

STRU_SHOP_ITEM_INFO GoodsInfo(uint32_t price) {
  STRU_SHOP_ITEM_INFO info;
  info.dwBuyPrice = price;
  // The sell price is a quarter of the buy price, rounded down, so 150 sells for 37.
  info.dwSellPrice = price / 4;
  return info;
}

// What repairing every worn item of the bag costs, unbounded.
uint64_t RepairCostOf(int32_t bagId) {
  uint64_t cost = 0;
  // Counts only repairable, damaged records whose item is still in the bag; the 64-bit sum cannot
  // wrap.
  for (const auto& [key, info] : g_shop.items)
    if (key.first == bagId && info.bRepairable && info.bDamaged && BagItems().items.count(key))
      cost += info.dwRepairCost;
  return cost;
}

class CShopLogic final : public IShopLogic {
 public:
  IShop* GetShop(uint32_t shopId) override {
    // Gives null for a shop g_shop does not know; each known shop gets one lasting object, rebound
    // to its id on each call.
    if (!g_shop.shops.count(shopId)) return nullptr;
    CShopObject& shop = ShopObjects()[shopId];
    shop.shopId = shopId;
    shop.pages.shopId = shopId;
    return &shop;
  }
  uint32_t GetDialogueTarget() const override { return g_shop.dialogueTarget; }
  uint32_t GetServiceMask(uint32_t npcId, int32_t which) const override {
    auto it = g_shop.serviceMasks.find(npcId);
    if (it == g_shop.serviceMasks.end()) return 0;
    // which 0 gives the first mask; any other value gives the second.
    return which == 0 ? it->second.first : it->second.second;
  }
  uint32_t GetBoundMoney() const override { return g_shop.boundMoney; }
  uint32_t GetBoundMoneyLimit() const override { return g_shop.boundMoneyLimit; }
  uint32_t GetTreasure() const override { return g_shop.treasure; }
  bool IsBoundMoneyFirst() const override { return g_shop.boundMoneyFirst; }
  STRU_SHOP_ITEM_INFO GetItemInfo(int32_t bagId, int32_t position) const override { return InfoAt(bagId, position); }
  // A page's key is its bag id.
  uint32_t GetShopPageKey(const IBag* page) const override {
    // The key is the page bag's id, which BuyFromShop then matches against item bag ids.
    return page ? static_cast<uint32_t>(page->GetId()) : 0;
  }
  uint32_t GetRepairCost(int32_t bagId) const override {
    // Held at the largest amount: a wrapped sum would look cheap.
    return static_cast<uint32_t>(std::min<uint64_t>(RepairCostOf(bagId), 0xFFFFFFFFull));
  }
  bool NeedsRepair(int32_t bagId) const override { return GetRepairCost(bagId) != 0; }

  void BuyFromShop(uint32_t itemId, uint8_t count, uint32_t pageKey) override {
    Sim().Record("BuyFromShop", {Arg(itemId), Arg(count), Arg(pageKey)});
    if (Refused("BuyFromShop", kMsgBagResult)) return;
    // Takes the first item on that page with the item id, in position order; a zero count skips
    // every item and so ends in the no-goods refusal.
    for (const auto& [key, item] : BagItems().items) {
      if (key.first != static_cast<int32_t>(pageKey) || item.typeId != itemId || count == 0) continue;
      SimBagItem bought = item;
      bought.count = count;
      STRU_SHOP_ITEM_INFO info = InfoAt(key.first, key.second);
      // A sold-out item, or a count larger than one stack holds, ends the search and is refused as
      // no goods.
      if (info.bOutOfStock || count > item.maxStack) break;
      info.bOutOfStock = false;
      uint32_t price = 0;
      // Money is checked before room, so a hero short of money with a full bag gets the money
      // hint. After these checks Pay cannot fail, and the bought item carries the page's shop info
      // into the main bag.
      if (!Amount(info.dwBuyPrice, count, price) || !CanPay(price)) return Refuse(kMsgBagResult, kHintNoMoney);
      if (RoomFor(kMainBag, kMainBagSize, bought) < 0) return Refuse(kMsgBagResult, kHintBagFull);
      Pay(price);
      PutInBag(kMainBag, kMainBagSize, bought, info);
      Answer(kMsgBagResult);
      return;
    }
    Refuse(kMsgBagResult, kHintNoGoods);
  }

  void BuyBack(uint8_t slot) override {
    Sim().Record("BuyBack", {Arg(slot)});
    // The pending mark is cleared before any check, so even a refused buy-back unblocks the slot.
    BagItems().pending.erase({kRepurchaseBag, slot});
    if (Refused("BuyBack", kMsgBoughtBack)) return;
    auto it = BagItems().items.find({kRepurchaseBag, slot});
    if (it == BagItems().items.end()) return Refuse(kMsgBoughtBack, kHintNoGoods);
    const SimBagItem item = it->second;
    const STRU_SHOP_ITEM_INFO info = InfoAt(kRepurchaseBag, slot);
    uint32_t price = 0;
    // Buying back costs the sell price times the held count, which is what the shop paid for it.
    if (!Amount(info.dwSellPrice, item.count, price) || !CanPay(price))
      return Refuse(kMsgBoughtBack, kHintNoMoney);
    if (RoomFor(kMainBag, kMainBagSize, item) < 0) return Refuse(kMsgBoughtBack, kHintBagFull);
    Pay(price);
    PutInBag(kMainBag, kMainBagSize, item, info);
    // The slot is emptied rather than shifted, so later slots keep their positions.
    Forget(kRepurchaseBag, slot);
    Answer(kMsgBoughtBack);
    // Also published as a bag result, after the buy-back answer.
    Sim().Publish(kMsgBagResult, kSuccess);
  }

  void SellToShop(uint32_t shopId, uint8_t bagId, uint8_t position, uint8_t count, uint32_t targetId) override {
    Sim().Record("SellToShop", {Arg(shopId), Arg(bagId), Arg(position), Arg(count), Arg(targetId)});
    BagItems().pending.erase({bagId, position});
    if (Refused("SellToShop", kMsgBagResult)) return;
    auto it = BagItems().items.find({bagId, position});
    const STRU_SHOP_ITEM_INFO info = InfoAt(bagId, position);
    // An unknown position, a zero count, a count above what is held, or an item marked unsellable
    // all get the cannot-sell hint.
    if (it == BagItems().items.end() || count == 0 || count > it->second.count || !info.bCanSell)
      return Refuse(kMsgBagResult, kHintCannotSell);
    if (!info.bCanSellToShop) return Refuse(kMsgBagResult, kHintShopRefuses);
    uint32_t price = 0;
    // Proceeds go only to bound money, and the sale is refused when they would pass its limit:
    // with 12000 held and a limit of 15000, a sale of 4000 is refused.
    if (!Amount(info.dwSellPrice, count, price) ||
        uint64_t{g_shop.boundMoney} + price > g_shop.boundMoneyLimit)
      return Refuse(kMsgBagResult, kHintBoundMoneyFull);
    SimBagItem sold = it->second;
    sold.count = count;
    g_shop.boundMoney += price;
    // A full sale clears the position and its info; a partial sale lowers the count and keeps the
    // info.
    if (it->second.count == count)
      Forget(bagId, position);
    else
      it->second.count = static_cast<uint16_t>(it->second.count - count);
    // The repurchase list keeps the latest sales; the oldest goes when it is full.
    if (!PutInBag(kRepurchaseBag, kRepurchaseSize, sold, info)) {
      // When the list is full, every slot moves down one, slot 0 is dropped and the sale lands in
      // slot 19. A stackable sale that fits onto an earlier sale of its type stacks there instead
      // and never reaches this.
      for (int32_t pos = 1; pos < kRepurchaseSize; ++pos) {
        BagItems().items[{kRepurchaseBag, pos - 1}] = BagItems().items[{kRepurchaseBag, pos}];
        g_shop.items[{kRepurchaseBag, pos - 1}] = InfoAt(kRepurchaseBag, pos);
      }
      BagItems().items[{kRepurchaseBag, kRepurchaseSize - 1}] = sold;
      g_shop.items[{kRepurchaseBag, kRepurchaseSize - 1}] = info;
    }
    Answer(kMsgBagResult);
  }

  void RepairItem(int32_t bagId, int32_t position, uint8_t special) override {
    Sim().Record("RepairItem", {Arg(bagId), Arg(position), Arg(special)});
    BagItems().pending.erase({bagId, position});
    if (Refused("RepairItem", kMsgRepairResult)) return;
    auto it = g_shop.items.find({bagId, position});
    if (it == g_shop.items.end() || !BagItems().items.count({bagId, position}) || !it->second.bRepairable)
      return Refuse(kMsgRepairResult, kHintNotRepairable);
    STRU_SHOP_ITEM_INFO& info = it->second;
    if (!info.bDamaged) return Refuse(kMsgRepairResult, kHintNotWorn);
    // A special repair costs its own money plus treasure; a normal one costs dwRepairCost and no
    // treasure.
    const uint32_t money = special ? info.dwSpecialRepairMoney : info.dwRepairCost;
    const uint32_t treasure = special ? info.dwSpecialRepairTreasure : 0;
    // Treasure is checked before paying, and Pay takes nothing when it fails, so a refusal leaves
    // both untouched.
    if (g_shop.treasure < treasure || !Pay(money)) return Refuse(kMsgRepairResult, kHintRepairUnaffordable);
    g_shop.treasure -= treasure;
    info.bDamaged = false;
    Answer(kMsgRepairResult);
  }

  void RepairAll() override {
    Sim().Record("RepairAll", {});
    if (Refused("RepairAll", kMsgRepairResult)) return;
    // Covers the equipment bag and the main bag together, paid as one amount from a single kind of
    // money.
    const uint64_t cost = RepairCostOf(kEquipBag) + RepairCostOf(kMainBag);
    if (cost == 0) return Refuse(kMsgRepairResult, kHintNothingWorn);
    if (cost > 0xFFFFFFFFull || !Pay(static_cast<uint32_t>(cost)))
      return Refuse(kMsgRepairResult, kHintRepairUnaffordable);
    // Clears the damage on every repairable record of those two bags, including records whose item
    // is gone, which RepairCostOf did not charge for.
    for (auto& [key, info] : g_shop.items)
      if ((key.first == kEquipBag || key.first == kMainBag) && info.bRepairable) info.bDamaged = false;
    Answer(kMsgRepairResult);
  }
};

}  // namespace

SimShopWorld& ShopWorld() { return g_shop; }
void ResetShopWorld() { g_shop = SimShopWorld(); }

bool RunShopScenario(const std::wstring& verb, const std::vector<std::wstring>&) {
  if (verb != L"shopstock") return false;
  constexpr uint32_t kShop = 12;
  // The world, the dialogue target, the shop and the NPC all use id 12, so the shop opened by the
  // dialogue is this one.
  World().shopId = kShop;
  g_shop.dialogueTarget = kShop;
  SimShop& shop = g_shop.shops[kShop];
  shop.name = L"杂货铺";
  shop.pageCount = 2;
  STRU_NPC_RECORD& npc = NpcServices().npcs[kShop];
  npc.strName = L"王掌柜";
  npc.strTitle = L"杂货铺";
  g_shop.serviceMasks[kShop] = {0x1000 | 0x2000, 0};
  struct Stock {
    int32_t bag, position;
    uint32_t typeId;
    const wchar_t* name;
    uint32_t price;
    uint16_t count, maxStack;
    int32_t kind;
  };
  // Two pages of goods (straw shoes sold out); the hero's medicine to sell, a worn sword to repair
  // and a letter no shop buys; a robe sold earlier.
  const Stock stock[] = {{kShopPageBag, 0, 4101, L"金创药", 120, 20, 20, 3},  {kShopPageBag, 1, 4102, L"回气丹", 150, 20, 20, 3},
                         {kShopPageBag, 2, 4103, L"布衣", 800, 1, 1, 1},      {kShopPageBag, 3, 4104, L"铁剑", 1500, 1, 1, 1},
                         {kShopPageBag, 4, 4105, L"草鞋", 300, 1, 1, 1},      {kShopPageBag, 5, 4106, L"回城符", 60, 10, 10, 5},
                         {kShopPageBag + 1, 0, 4201, L"精铁", 500, 5, 5, 6}, {kShopPageBag + 1, 1, 4202, L"木材", 80, 20, 20, 6},
                         {kMainBag, 0, 4101, L"金创药", 120, 7, 20, 3},       {kMainBag, 1, 4104, L"铁剑", 1500, 1, 1, 1},
                         {kMainBag, 2, 4301, L"密信", 0, 1, 1, 7},            {kRepurchaseBag, 0, 4103, L"布衣", 800, 1, 1, 1}};
  for (const Stock& s : stock) {
    SimBagItem item = MakeBagItem(s.kind, s.typeId, s.count, s.maxStack);
    item.name = s.name;
    BagItems().items[{s.bag, s.position}] = item;
    g_shop.items[{s.bag, s.position}] = GoodsInfo(s.price);
  }
  // Marks position 4 of page 0 sold out after the loop wrote its default info.
  g_shop.items[{kShopPageBag, 4}].bOutOfStock = true;
  STRU_SHOP_ITEM_INFO& sword = g_shop.items[{kMainBag, 1}];
  sword.bRepairable = true;
  sword.bDamaged = true;
  sword.dwRepairCost = 300;
  sword.dwSpecialRepairMoney = 600;
  sword.dwSpecialRepairTreasure = 5;
  // Makes the item at main-bag position 2 unsellable in every way the sell checks test.
  g_shop.items[{kMainBag, 2}].bCanSell = false;
  g_shop.items[{kMainBag, 2}].bCanSellToShop = false;
  // Sets the main-bag size to match the kMainBagSize used by the shop requests.
  BagItems().bagSizes[kMainBag] = kMainBagSize;
  Sim().Hero().money = 50000;
  g_shop.boundMoney = 12000;
  g_shop.treasure = 30;
  return true;
}

}  // namespace quenby

// One static logic object for the whole program; it keeps no state of its own, so ResetShopWorld
// resets everything it serves.
IShopLogic* GetShopLogic() {
  static quenby::CShopLogic logic;
  return &logic;
}
