#pragma once
// NPC shops as the shop window reads and drives them: the shop with its pages of goods (each page
// an item container read like a bag), what the shop knows of each item (prices, stock, sale
// permissions, repairs), the hero's bound money and treasure, and the shop requests. GetShopLogic
// gives the one object (never null).

#include <cstdint>

class IBag;

class IShopPages {
 public:
  virtual uint8_t GetPageCount() const = 0;
  // Null past the last page.
  virtual IBag* GetPage(int32_t page) = 0;

 protected:
  virtual ~IShopPages() = default;
};

class IShop {
 public:
  virtual const wchar_t* GetName() const = 0;
  // Null while the shop's goods are not known.
  virtual IShopPages* GetPages() = 0;

 protected:
  virtual ~IShop() = default;
};

// What a shop reads of an item at a bag position (a shop page, the repurchase bag, the hero's bags).
// Categories 28 and 54 stay out of the repurchase list.
struct STRU_SHOP_ITEM_INFO {
  uint32_t dwBuyPrice = 0;
  uint32_t dwSellPrice = 0;
  bool bOutOfStock = false;
  bool bCanSell = true;
  bool bCanSellToShop = true;
  int32_t nCategory = 0;
  bool bUseRequirement = false;  // the hero must meet a requirement to use it
  bool bRepairable = false;
  bool bDamaged = false;
  uint32_t dwRepairCost = 0;  // money, plain repair
  uint32_t dwSpecialRepairMoney = 0;
  uint32_t dwSpecialRepairTreasure = 0;
};

class IShopLogic {
 public:
  // An NPC's shop by its id (null: none), the NPC the hero is talking to, and an NPC's first (0) or
  // second (1) service mask (bit 0x2000 of the first: repairs).
  virtual IShop* GetShop(uint32_t shopId) = 0;
  virtual uint32_t GetDialogueTarget() const = 0;
  virtual uint32_t GetServiceMask(uint32_t npcId, int32_t which) const = 0;
  // The bound money that NPC sales pay into, its limit, the treasure (元宝), and which money a
  // payment looks at first (true: the bound money).
  virtual uint32_t GetBoundMoney() const = 0;
  virtual uint32_t GetBoundMoneyLimit() const = 0;
  virtual uint32_t GetTreasure() const = 0;
  virtual bool IsBoundMoneyFirst() const = 0;
  virtual STRU_SHOP_ITEM_INFO GetItemInfo(int32_t bagId, int32_t position) const = 0;
  // A shop page's key as the buy request names it; the money repairing the worn items of a bag costs,
  // and whether any of them is worn.
  virtual uint32_t GetShopPageKey(const IBag* page) const = 0;
  virtual uint32_t GetRepairCost(int32_t bagId) const = 0;
  virtual bool NeedsRepair(int32_t bagId) const = 0;
  // Goods bought from a page, an item bought back from the repurchase bag and a bag item sold, each
  // answered by MSG_463 (MSG_20042B as well for a buy-back); one item repaired (special 1 also
  // spends treasure) and everything worn repaired, answered by MSG_200427.
  virtual void BuyFromShop(uint32_t itemId, uint8_t count, uint32_t pageKey) = 0;
  virtual void BuyBack(uint8_t slot) = 0;
  virtual void SellToShop(uint32_t shopId, uint8_t bagId, uint8_t position, uint8_t count, uint32_t targetId) = 0;
  virtual void RepairItem(int32_t bagId, int32_t position, uint8_t special) = 0;
  virtual void RepairAll() = 0;

 protected:
  virtual ~IShopLogic() = default;
};

IShopLogic* GetShopLogic();
