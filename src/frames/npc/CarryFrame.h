#pragma once
// "CarryFrame": the merchant run. Five goods of this map's merchant, up to twenty goods carried in
// the main bag, the count to trade, totals, load and three advice texts. Buying and selling are
// requests; the bag changes come back as messages that refresh the window.
#include <cstdint>
#include <string>
#include <vector>

#include "quenby/GameCore.h"
#include "frames/npc/NpcServiceDlg.h"

namespace CEGUI {
class Window;
class ProgressBar;
class CRichEdit;
}  // namespace CEGUI

namespace KZ {

class CTooltipsFrame;

// The price of one unit from its base price and factors: each factor a single-precision float,
// the product formed in double precision and truncated toward zero. Buying: base x market x event
// x life skill; selling: base x market x weather x event.
uint32_t MerchantUnitPrice(uint8_t mode, uint32_t base, float market, float event, float weather, float lifeSkill);

class CCarryFrame : public CNpcServiceDlg {
public:
    static constexpr int kGoodsRows = 5;
    static constexpr int kCarriedRows = 20;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void Reset() override;
    void ResetContent() override { m_pSelectedSlot = nullptr; }
    void ClampToScreen() override { Refresh(); }

    // Written by the NPC dialogue when the service starts.
    void SetNpcId(uint32_t npcId) { m_dwNpcId = npcId; }
    uint32_t GetNpcId() const { return m_dwNpcId; }

    // The price model over the window's mode, goods, count and market record.
    uint32_t UnitPrice(uint32_t* basePrice = nullptr) const;
    uint16_t Capacity() const;
    uint16_t FreeLoad() const;
    bool FitsOneUnit(const STRU_MERCHANDISE_INFO* record) const;
    void ComputeMaximum();
    void UpdateTotals();
    void UpdateAdvice();

    uint8_t GetMode() const { return m_byMode; }
    int32_t GetCount() const { return m_nCount; }
    uint32_t GetMaximum() const { return m_dwMaximum; }
    const STRU_MARKET_RECORD& GetMarket() const { return m_market; }

private:
    void Refresh();
    void ClearHighlight();
    void Highlight(CEGUI::Window* slot);
    void SetButtons(bool buy, bool sell, bool counts);
    void ShowCount();
    uint32_t ReadCountEdit() const;
    void ShowPortrait();
    void ApplyEffect(CEGUI::Window* slot, IItem* item);
    IBag* MainBag() const;
    uint16_t MapId() const;
    uint8_t Weather() const;
    uint16_t RunLoad() const;
    ILifePro* LifeSkill(uint32_t goodsId) const;
    std::wstring GoodsName(uint32_t goodsId) const;
    const STRU_MERCHANDISE_INFO* TableRecord(uint32_t goodsId) const;

    bool OnGoodsDown(const CEGUI::EventArgs& args);
    bool OnCarriedDown(const CEGUI::EventArgs& args);
    bool OnGoodsMove(const CEGUI::EventArgs& args);
    bool OnCarriedMove(const CEGUI::EventArgs& args);
    bool OnRootMove(const CEGUI::EventArgs& args);
    bool OnInc(const CEGUI::EventArgs& args);
    bool OnDec(const CEGUI::EventArgs& args);
    bool OnMax(const CEGUI::EventArgs& args);
    bool OnCountKeyUp(const CEGUI::EventArgs& args);
    bool OnBuy(const CEGUI::EventArgs& args);
    bool OnSell(const CEGUI::EventArgs& args);
    // Buying (0) in chunks of the goods' request size, or selling (1) from the chosen carried slot.
    bool Trade(uint8_t direction);
    bool OnCloseClick(const CEGUI::EventArgs& args);

    struct CarriedPrice {
        uint8_t position = 0;
        uint32_t purchase = 0;
        uint32_t selling = 0;
    };

    IGameDataMgr* m_pGameData = nullptr;
    CTooltipsFrame* m_pTooltip = nullptr;
    uint32_t m_dwNpcId = 0;
    STRU_MARKET_RECORD m_market;
    uint8_t m_byMode = 0;
    uint32_t m_dwGoodsId = 0;
    int32_t m_nCount = 0;
    uint32_t m_dwMaximum = 100;
    CEGUI::Window* m_pSelectedSlot = nullptr;
    IItem* m_pRunItem = nullptr;
    uint8_t m_byRunItemPos = 0;
    std::vector<uint32_t> m_carried;
    std::vector<CarriedPrice> m_prices;
    int32_t m_nLastTipPos = 255;

    CEGUI::Window* m_pPortrait = nullptr;
    CEGUI::Window* m_pMerchandise = nullptr;
    CEGUI::Window* m_pMerchandiseLabel = nullptr;
    CEGUI::Window* m_pIncome = nullptr;
    CEGUI::Window* m_pFunds = nullptr;
    CEGUI::Window* m_pLoadText = nullptr;
    CEGUI::ProgressBar* m_pLoadBar = nullptr;
    CEGUI::Window* m_pPriceText = nullptr;
    CEGUI::Window* m_pLabel3 = nullptr;
    CEGUI::Window* m_pLabel4 = nullptr;
    CEGUI::CRichEdit* m_pNews = nullptr;
    CEGUI::CRichEdit* m_pKnowledge = nullptr;
    CEGUI::CRichEdit* m_pOffer = nullptr;
    CEGUI::Window* m_pCountEdit = nullptr;
    CEGUI::Window* m_pBuy = nullptr;
    CEGUI::Window* m_pSell = nullptr;
    CEGUI::Window* m_pInc = nullptr;
    CEGUI::Window* m_pDec = nullptr;
    CEGUI::Window* m_pMax = nullptr;
    CEGUI::Window* m_pGoodsSlot[kGoodsRows] = {};
    CEGUI::Window* m_pGoodsName[kGoodsRows] = {};
    CEGUI::Window* m_pGoodsPrice[kGoodsRows] = {};
    CEGUI::Window* m_pGoodsWeight[kGoodsRows] = {};
    CEGUI::Window* m_pCarriedSlot[kCarriedRows] = {};
    CEGUI::Window* m_pCarriedPrice[kCarriedRows] = {};
};

}  // namespace KZ
