/*
 * Declares the honour-shop dialog, an NPC service dialog that keeps the goods list in m_goods. The
 * shop goods and the main bag are each drawn through one fixed array of kSlots slot windows, and a
 * tab control on each side picks the page. Widget pointers start null. The page fields start at 0,
 * the byte selections at 255 and the signed selection and tip fields at -1. Public getters expose
 * the count, the selected index and the number of goods held.
 */
#pragma once
// "HonorShopFrame": the honour shop. The shop's goods in five pages of twenty, the hero's main bag
// in four pages; a goods slot clicked again adds one to the count, bought for unbound gold.
#include <cstdint>
#include <vector>

#include "quenby/GameCore.h"
#include "frames/npc/NpcServiceDlg.h"

namespace CEGUI {
class Window;
class TabControl;
}  // namespace CEGUI

namespace KZ {

class CExchangeItemFrame : public CNpcServiceDlg {
public:
    // Sizes both slot arrays. With kShopPages pages of kSlots, at most 5 × 20 = 100 goods fit on
    // the shop side, and 4 × 20 = 80 positions on the bag side.
    static constexpr int kSlots = 20;
    static constexpr int kShopPages = 5;
    static constexpr int kBagPages = 4;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    // Moving the window on screen is handled here by calling Refresh.
    void ClampToScreen() override { Refresh(); }

    uint32_t GetCount() const { return m_dwCount; }
    int32_t GetSelectedIndex() const { return m_nSelectedIndex; }
    size_t GetGoodsCount() const { return m_goods.size(); }

private:
    void Refresh();
    void ClearShopSelection();
    void ClearBagSelection();
    void FillShopPage(uint8_t page);
    void FillBagPage(uint8_t page);
    void ShowUnbindGold();
    void ShowTotal(uint32_t total);
    IBag* MainBag() const;

    bool OnShopTab(const CEGUI::EventArgs& args);
    bool OnBagTab(const CEGUI::EventArgs& args);
    bool OnShopSlotDown(const CEGUI::EventArgs& args);
    bool OnBagSlotDown(const CEGUI::EventArgs& args);
    bool OnCountKeyUp(const CEGUI::EventArgs& args);
    bool OnCountChar(const CEGUI::EventArgs& args);
    bool OnBuy(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args);
    bool OnMouseMove(const CEGUI::EventArgs& args);
    bool OnMouseLeaves(const CEGUI::EventArgs& args);

    IGameDataMgr* m_pGameData = nullptr;
    uint8_t m_byShopPage = 0;
    uint8_t m_byBagPage = 0;
    // These starting values, 255 and -1, lie outside the slot positions 0 to 19.
    uint8_t m_bySelectedShopSlot = 255;
    uint8_t m_bySelectedBagPos = 255;
    uint32_t m_dwStackSize = 0;
    int32_t m_nLastTipPos = -1;
    int32_t m_nSelectedIndex = -1;
    CEGUI::Window* m_pBagHighlight = nullptr;
    uint32_t m_dwBagValue = 0;
    uint32_t m_dwCount = 0;
    std::vector<STRU_HONOR_GOODS> m_goods;

    CEGUI::TabControl* m_pShopTab = nullptr;
    CEGUI::TabControl* m_pBagTab = nullptr;
    // Brace-initialised, so every slot pointer is null until set.
    CEGUI::Window* m_pShopSlots[kSlots] = {};
    CEGUI::Window* m_pBagSlots[kSlots] = {};
    CEGUI::Window* m_pCountEdit = nullptr;
    CEGUI::Window* m_pUnbindGold = nullptr;
    CEGUI::Window* m_pTotal = nullptr;
    CEGUI::Window* m_pBuy = nullptr;
};

}  // namespace KZ
