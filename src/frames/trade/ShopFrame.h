#pragma once
// "ShopFrame": an NPC's shop. Its goods in up to five pages of twenty (or the repurchase bag), the
// hero's main bag in four pages; buying, buying back, selling and repairs each send one request
// after the window's checks, and the game logic's answers refresh both sides.
#include <cstdint>

#include "quenby/GameCore.h"
#include "quenby/Shop.h"
#include "frames/npc/NpcServiceDlg.h"

namespace CEGUI {
class Window;
class TabControl;
}  // namespace CEGUI

namespace KZ {

class CShopFrame : public CNpcServiceDlg {
public:
    static constexpr int kSlots = 20;
    static constexpr int kShopPages = 5;
    static constexpr int kBagPages = 4;
    static constexpr uint8_t kNone = 0xFF;
    static constexpr uint8_t kRepairMode = 6;

    ~CShopFrame() override = default;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    // The refresh on every show; the window stays where it is.
    void ClampToScreen() override;

    // Prepares the window for the shop of that id (the selling NPC's id); the caller shows it.
    void OpenShop(uint32_t shopId);

    uint32_t GetShopId() const { return m_dwShopId; }
    uint8_t GetView() const { return m_byView; }
    uint8_t GetMode() const { return m_byMode; }
    uint8_t GetShopSelection() const { return m_byShopSel; }
    uint8_t GetBagSelection() const { return m_byBagSel; }

private:
    struct STRU_SHOP_REQUEST {
        uint32_t dwShopId = 0;
        uint8_t byBagId = 0;
        uint32_t dwItemId = 0;
        uint32_t dwSlot = 0;
        uint32_t dwCount = 0;
    };

    // Game objects; each may be null.
    IHero* Hero() const;
    IBag* Bag(int32_t bagId) const;
    IShopPages* Pages() const;
    IBag* ShopPage() const;
    // The goods list the shop side shows: the current page, or the repurchase bag.
    IBag* ShopSource() const;
    // What the shop knows of the item at a position of that container.
    STRU_SHOP_ITEM_INFO Info(const IBag* bag, int32_t position) const;
    ITaskDataMgr* TaskData() const;

    void Hint(uint32_t textId);
    void SetCursor(int32_t type);
    void EndRepairMode();
    void EndRepairModeAndRefresh();
    void ClearBuySelection();
    void ClearSellSelection();
    void FillShopView();
    void FillBagView();
    void ShowMoney();
    void EnablePageTabs();
    void SetCountLength(CEGUI::Window* box, uint32_t limit);
    // Whether the bound money or the money carried reaches the amount (the settings pick the first).
    bool CanPay(uint32_t amount) const;
    void ShowTip(IItem* item, int32_t context, int32_t index, int32_t& lastTipped);
    // Choosing goods or a bag item (once the other side's choice is cleared): the price and the
    // count box's limit follow the item.
    void BeginBuy(IItem* goods, uint32_t unitPrice, bool readOnly);
    void BeginSell(IItem* item, uint32_t unitPrice);
    void EnableTrade(bool buying);
    // A count in its box, and the total at the chosen price.
    void ShowBuyCount(uint32_t count);
    void ShowSellCount(uint32_t count);
    void SelectShopSlot(CEGUI::Window* slot, uint32_t count);
    void SelectBagSlot(CEGUI::Window* slot, int32_t position, uint32_t count);
    void SendBuy();
    void SendBuyBack();
    void SendSell();
    void OnShopLoaded(uint32_t result);
    void OnBoughtBack(uint32_t result);
    void OnConfirm(uint32_t tag);
    void OnCountKeyUp(CEGUI::Window* box, uint32_t limit, uint32_t unitPrice, CEGUI::Window* total);

    bool OnShopSlotLeft(const CEGUI::EventArgs& args);
    bool OnShopSlotRight(const CEGUI::EventArgs& args);
    bool OnBagSlotLeft(const CEGUI::EventArgs& args);
    bool OnBagSlotRight(const CEGUI::EventArgs& args);
    bool OnShopCountKeyUp(const CEGUI::EventArgs& args);
    bool OnBagCountKeyUp(const CEGUI::EventArgs& args);
    bool OnCountChar(const CEGUI::EventArgs& args);
    bool OnBuy(const CEGUI::EventArgs& args);
    bool OnSell(const CEGUI::EventArgs& args);
    bool OnRepair(const CEGUI::EventArgs& args);
    bool OnRepairSpecial(const CEGUI::EventArgs& args);
    bool OnRepairAll(const CEGUI::EventArgs& args);
    bool OnRepairAllEnter(const CEGUI::EventArgs& args);
    bool OnMouseMove(const CEGUI::EventArgs& args);
    bool OnMouseLeaves(const CEGUI::EventArgs& args);
    bool OnViewTab(const CEGUI::EventArgs& args);
    bool OnShopPageTab(const CEGUI::EventArgs& args);
    bool OnBagPageTab(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args);
    bool EnterRepairMode(const CEGUI::EventArgs& args, uint8_t special);

    uint8_t m_byView = 0;
    uint8_t m_byShopPage = 0;
    uint8_t m_byBagPage = 0;
    uint8_t m_byShopSel = kNone;
    uint8_t m_byBagSel = kNone;
    bool m_bRepairShown = false;
    uint8_t m_byMode = 0;
    uint32_t m_dwShopId = 0;
    uint32_t m_dwShopLimit = 0;
    uint32_t m_dwBagLimit = 0;
    STRU_SHOP_REQUEST m_request;
    int32_t m_nLastTipBag = -1;
    int32_t m_nLastTipShop = -1;
    CEGUI::Window* m_pBagHighlight = nullptr;
    uint32_t m_dwSellPrice = 0;
    uint32_t m_dwBuyPrice = 0;
    uint8_t m_bySpecialRepair = 0;
    int32_t m_nPendingRepair = -1;

    CEGUI::TabControl* m_pViewTab = nullptr;
    CEGUI::TabControl* m_pShopTab = nullptr;
    CEGUI::TabControl* m_pBagTab = nullptr;
    CEGUI::Window* m_pShopSlots[kSlots] = {};
    CEGUI::Window* m_pBagSlots[kSlots] = {};
    CEGUI::Window* m_pShopPageTabs[kShopPages] = {};
    CEGUI::Window* m_pBagPageTabs[kBagPages] = {};
    CEGUI::Window* m_pViewTabs[2] = {};
    CEGUI::Window* m_pShopItemName = nullptr;
    CEGUI::Window* m_pShopCount = nullptr;
    CEGUI::Window* m_pBagCount = nullptr;
    CEGUI::Window* m_pBuyTotal = nullptr;
    CEGUI::Window* m_pSellTotal = nullptr;
    CEGUI::Window* m_pBoundMoney = nullptr;
    CEGUI::Window* m_pMoney = nullptr;
    CEGUI::Window* m_pBuyButton = nullptr;
    CEGUI::Window* m_pSellButton = nullptr;
    CEGUI::Window* m_pRepairButtons[3] = {};
};

}  // namespace KZ
