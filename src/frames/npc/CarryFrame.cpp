/*
 * Shows a merchant trading window that buys goods sold on the current map and sells goods carried
 * in the main bag. The market message stores the market quotes and shows the window. Refresh lists
 * the map's goods with their buy prices and weights. It then scans the bag for carried goods and
 * for the run item, whose extension holds the funds and the load. Clicking a goods slot switches
 * to buy mode (m_byMode 1), and clicking a carried slot switches to sell mode (2). The count
 * controls keep m_nCount within m_dwMaximum, and UpdateTotals and UpdateAdvice redraw the figures
 * and texts. UnitPrice reads m_byMode and m_dwGoodsId, so code that prices another row sets both
 * first and then restores them.
 */
#include "frames/npc/CarryFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "frames/common/TooltipsFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "quenby/SkillBook.h"
#include "tolvane/MapMgr.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgMarket = 0x20046D;
constexpr uint32_t kMsgResult = 0x20046E;
constexpr uint32_t kMsgRefresh = 0x20046F;
constexpr uint32_t kSuccess = 0x80000000u;
constexpr int32_t kMainBag = 2;
// Item kinds that Refresh uses to tell carried goods apart from the run item while it scans the
// bag.
constexpr int32_t kGoodsKind = 28;
constexpr int32_t kRunItemKind = 54;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;
// Five pages of twenty: the main bag's positions end at 69, so the last two pages overlap.
constexpr uint8_t kPageStarts[5] = {0, 20, 40, 70, 60};

// Null edits and empty texts are skipped. Only the colour is set; the other format fields keep
// their defaults.
void Append(CEGUI::CRichEdit* edit, const std::wstring& text, uint32_t colour) {
    if (!edit || text.empty())
        return;
    CEGUI::STRU_RICH_ITEM format;
    format.colour = colour;
    edit->AppendFormatText(text, format);
}
}  // namespace

// Multiplies base by market, then by event and life skill in mode 1, or by weather and event in
// mode 2; any other mode gives 0. The product is computed in double. A result of zero or less
// gives 0, a result at or above the 32-bit maximum saturates, and anything else is truncated. For
// example, base 100, market 1.25, event 1.5 and life skill 1.0 give 187.5, which becomes 187.
uint32_t MerchantUnitPrice(uint8_t mode, uint32_t base, float market, float event, float weather, float lifeSkill) {
    double product = static_cast<double>(base) * static_cast<double>(market);
    if (mode == 1)
        product = product * static_cast<double>(event) * static_cast<double>(lifeSkill);
    else if (mode == 2)
        product = product * static_cast<double>(weather) * static_cast<double>(event);
    else
        return 0;
    if (product <= 0.0)
        return 0;
    if (product >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(product);
}

void CCarryFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    switch (id) {
    case kMsgMarket:
        // lParam points at the raw market bytes, which the market reader parses into the quotes
        // and the event id.
        if (lParam)
            m_market.Read(reinterpret_cast<const uint8_t*>(lParam));
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"CarryFrame", true, true);
        break;
    case kMsgResult:
        // wParam carries the trade result. Success redraws everything, and any other value is
        // shown as a hint with that id.
        if (static_cast<uint32_t>(wParam) == kSuccess)
            Refresh();
        else if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        break;
    case kMsgRefresh:
        Refresh();
        break;
    default:
        break;
    }
}

// The base class stores the publisher before the market, result and refresh messages are
// subscribed; a null publisher subscribes nothing.
void CCarryFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        for (uint32_t id : {kMsgMarket, kMsgResult, kMsgRefresh})
            publisher->Subscribe(id, this);
}

// Caches the game data and the shared tooltip frame. Each goods and carried slot gets mouse-down
// and mouse-move handlers, and slot IDs later tell those handlers which row they belong to.
bool CCarryFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    m_pTooltip = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
    auto find = [this](const char* path) { return GetChildWindow(path); };
    m_pPortrait = find("CarryFrame/DescBG00");
    m_pMerchandise = find("CarryFrame/Merchandise");
    m_pMerchandiseLabel = find("CarryFrame/TradeDesc1_2");
    m_pIncome = find("CarryFrame/Income");
    m_pFunds = find("CarryFrame/Funds");
    m_pLoadText = find("CarryFrame/ProductDesc");
    m_pLoadBar = dynamic_cast<CEGUI::ProgressBar*>(find("CarryFrame/ProgressBar1"));
    m_pPriceText = find("CarryFrame/price");
    m_pLabel3 = find("CarryFrame/TradeDesc1_3");
    m_pLabel4 = find("CarryFrame/TradeDesc1_4");
    m_pNews = dynamic_cast<CEGUI::CRichEdit*>(find("CarryFrame/TDesc1"));
    m_pKnowledge = dynamic_cast<CEGUI::CRichEdit*>(find("CarryFrame/Knowledge"));
    m_pOffer = dynamic_cast<CEGUI::CRichEdit*>(find("CarryFrame/TDesc2"));
    m_pCountEdit = find("CarryFrame/TotalCaptitalLab");
    m_pBuy = find("CarryFrame/BuyButton");
    m_pSell = find("CarryFrame/SellButton");
    m_pInc = find("CarryFrame/IncButton");
    m_pDec = find("CarryFrame/DecButton");
    m_pMax = find("CarryFrame/MaxButton");
    char path[64];
    for (int i = 0; i < kGoodsRows; ++i) {
        std::snprintf(path, sizeof path, "CarryFrame/TargetSlot%d", i);
        m_pGoodsSlot[i] = find(path);
        std::snprintf(path, sizeof path, "CarryFrame/TargetItem%d", i);
        m_pGoodsName[i] = find(path);
        std::snprintf(path, sizeof path, "CarryFrame/TargetPrice%d", i);
        m_pGoodsPrice[i] = find(path);
        std::snprintf(path, sizeof path, "CarryFrame/TargetWeight%d", i);
        m_pGoodsWeight[i] = find(path);
        Bind(m_pGoodsSlot[i], CEGUI::Window::EventMouseButtonDown, &CCarryFrame::OnGoodsDown);
        Bind(m_pGoodsSlot[i], CEGUI::Window::EventMouseMove, &CCarryFrame::OnGoodsMove);
    }
    for (int i = 0; i < kCarriedRows; ++i) {
        std::snprintf(path, sizeof path, "CarryFrame/GetSlot%d", i);
        m_pCarriedSlot[i] = find(path);
        std::snprintf(path, sizeof path, "CarryFrame/GetEdit%d", i);
        m_pCarriedPrice[i] = find(path);
        Bind(m_pCarriedSlot[i], CEGUI::Window::EventMouseButtonDown, &CCarryFrame::OnCarriedDown);
        Bind(m_pCarriedSlot[i], CEGUI::Window::EventMouseMove, &CCarryFrame::OnCarriedMove);
    }
    Bind(m_pCountEdit, CEGUI::Window::EventKeyUp, &CCarryFrame::OnCountKeyUp);
    Bind(m_pBuy, CEGUI::Window::EventMouseClick, &CCarryFrame::OnBuy);
    Bind(m_pSell, CEGUI::Window::EventMouseClick, &CCarryFrame::OnSell);
    // A quick second or third press on the count buttons counts like the first.
    for (const CEGUI::String& press :
         {CEGUI::Window::EventMouseButtonDown, CEGUI::Window::EventMouseDoubleClick, CEGUI::Window::EventMouseTripleClick}) {
        Bind(m_pInc, press, &CCarryFrame::OnInc);
        Bind(m_pDec, press, &CCarryFrame::OnDec);
    }
    Bind(m_pMax, CEGUI::Window::EventMouseClick, &CCarryFrame::OnMax);
    Bind(find("CarryFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CCarryFrame::OnCloseClick);
    Bind(m_pRootWnd, CEGUI::Window::EventMouseMove, &CCarryFrame::OnRootMove);
    // Single-line mode is set only where the window defines that property.
    if (m_pKnowledge && m_pKnowledge->isPropertyPresent("MultiLine"))
        m_pKnowledge->setProperty("MultiLine", "False");
    CenterOnScreen();
    return true;
}

IBag* CCarryFrame::MainBag() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(kMainBag) : nullptr;
}

uint16_t CCarryFrame::MapId() const {
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    return map ? static_cast<uint16_t>(map->GetMapId()) : 0;
}

uint8_t CCarryFrame::Weather() const {
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    return map ? map->GetWeather() : 0;
}

// The low 16 bits of the run item's load. Without a run item, or without its extension, the load
// is 0.
uint16_t CCarryFrame::RunLoad() const {
    const STRU_CARRY_ITEM_EXT* ext = m_pRunItem ? m_pRunItem->GetCarryExt() : nullptr;
    return ext ? static_cast<uint16_t>(ext->dwLoad & 0xFFFF) : 0;
}

// The current map's merchandise record names a life skill, and the hero's entry for that skill is
// returned. Null is returned when either the record or the hero's skill manager is missing.
ILifePro* CCarryFrame::LifeSkill(uint32_t goodsId) const {
    const STRU_MERCHANDISE_INFO* record = m_pGameData ? m_pGameData->GetMerchandise(MapId(), goodsId) : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IFormulationMgr* skills = hero ? hero->GetFormulationMgr() : nullptr;
    return record && skills ? skills->GetLifePro(record->byLifeSkill) : nullptr;
}

std::wstring CCarryFrame::GoodsName(uint32_t goodsId) const {
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(goodsId)) : nullptr;
    return data && data->GetName() ? data->GetName() : L"";
}

// Searches every list in the merchandise table, not just the current map's, and returns the first
// record with this goods id. Because of this, sell mode can still find a weight and a buy price
// for goods the current map does not sell.
const STRU_MERCHANDISE_INFO* CCarryFrame::TableRecord(uint32_t goodsId) const {
    const auto* table = m_pGameData ? m_pGameData->GetMerchandiseTable() : nullptr;
    if (!table)
        return nullptr;
    for (const auto& entry : *table)
        for (const STRU_MERCHANDISE_INFO& record : entry.second)
            if (record.dwGoodsId == goodsId)
                return &record;
    return nullptr;
}

// The base price comes from the map's merchandise record in buy mode and from the map's sell list
// in sell mode. It is written to basePrice before the mode check, so other modes report a base of
// 0.
uint32_t CCarryFrame::UnitPrice(uint32_t* basePrice) const {
    uint32_t base = 0;
    const uint16_t map = MapId();
    if (m_byMode == 1) {
        if (const STRU_MERCHANDISE_INFO* record = m_pGameData ? m_pGameData->GetMerchandise(map, m_dwGoodsId) : nullptr)
            base = record->dwBuyPrice;
    } else if (m_byMode == 2) {
        if (const auto* list = m_pGameData ? m_pGameData->GetSellPriceList(map) : nullptr)
            for (const STRU_SELL_PRICE_ENTRY& entry : *list)
                if (entry.dwGoodsId == m_dwGoodsId) {
                    base = entry.dwSellPrice;
                    break;
                }
    }
    if (basePrice)
        *basePrice = base;
    if (m_byMode != 1 && m_byMode != 2)
        return 0;
    float market = 1.0f;
    for (const STRU_MARKET_QUOTE& quote : m_market.quotes)
        if (quote.dwGoodsId == m_dwGoodsId) {
            // Rates are stored in ten-thousandths; for example, 12500 gives a factor of 1.25.
            // Goods without a quote keep a factor of 1.
            market = static_cast<float>(m_byMode == 1 ? quote.dwBuyRate : quote.dwSellRate) / 10000.0f;
            break;
        }
    float event = 1.0f;
    if (m_market.wEventId != 0 && m_pGameData) {
        // The factor goes with the event's map and goods; its direction byte names the other side.
        const STRU_MERCHANT_EVENT* record = m_pGameData->GetMerchantEvent(m_market.wEventId);
        if (record && record->byDirection != m_byMode && record->wMapId == map && record->dwGoodsId == m_dwGoodsId)
            event = static_cast<float>(record->dwRate) / 10000.0f;
    }
    float weather = 1.0f;
    if (const STRU_WEATHER_RATE* rate = m_pGameData ? m_pGameData->GetWeatherRate(m_dwGoodsId, Weather()) : nullptr)
        weather = static_cast<float>(rate->dwRate) / 10000.0f;
    float lifeSkill = 1.0f;
    if (ILifePro* skill = LifeSkill(m_dwGoodsId))
        lifeSkill = 1.0f - static_cast<float>(skill->GetLevel()) * 0.001f;
    return MerchantUnitPrice(m_byMode, base, market, event, weather, lifeSkill);
}

// Capacity is 20 times (level plus 10), plus the ridden mount's load bonus, with the level read as
// a byte. For example, level 30 with a bonus of 100 gives 40 × 20 + 100 = 900.
uint16_t CCarryFrame::Capacity() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return 0;
    uint32_t bonus = 0;
    const int32_t mountId = hero->GetRiddenMountId();
    if (mountId != -1)
        if (const STRU_MOUNT_INFO* mount = hero->GetMount(mountId))
            bonus = mount->wLoadBonus;
    const uint32_t level = static_cast<uint8_t>(hero->GetLevel());
    return static_cast<uint16_t>(bonus + (level + 10) * 20);
}

// Uses 16-bit arithmetic, as does RunLoad.
uint16_t CCarryFrame::FreeLoad() const { return static_cast<uint16_t>(Capacity() - RunLoad()); }

// The weight must be nonzero and strictly below the free load; a weight of 10 against a free load
// of 10 does not fit.
bool CCarryFrame::FitsOneUnit(const STRU_MERCHANDISE_INFO* record) const {
    return record && record->wWeight != 0 && record->wWeight < FreeLoad();
}

// Without a run item, or when a lookup fails, m_dwMaximum keeps its previous value.
void CCarryFrame::ComputeMaximum() {
    if (!m_pRunItem)
        return;
    if (m_byMode == 1) {
        const STRU_MERCHANDISE_INFO* record = m_pGameData ? m_pGameData->GetMerchandise(MapId(), m_dwGoodsId) : nullptr;
        if (!record)
            return;
        // For example, a free load of 95 and a weight of 10 allow 9 units; funds of 500 at a price
        // of 60 allow 8, so the maximum is 8.
        const uint32_t byWeight = record->wWeight ? FreeLoad() / record->wWeight : 0;
        const STRU_CARRY_ITEM_EXT* ext = m_pRunItem->GetCarryExt();
        const uint32_t price = UnitPrice();
        // A price that the factors bring below one unit bounds nothing by money: no unit is sold then.
        const uint32_t byMoney = record->dwBuyPrice != 0 && price != 0 && ext ? ext->dwFunds / price : 0;
        m_dwMaximum = std::min(byWeight, byMoney);
    } else if (m_byMode == 2) {
        // In sell mode the maximum is the stack count at the selected slot, whose window ID is its
        // bag position.
        IBag* bag = MainBag();
        if (!bag || !m_pSelectedSlot)
            return;
        IItem* item = bag->GetItem(static_cast<int32_t>(m_pSelectedSlot->getID()), 0);
        if (!item)
            return;
        m_dwMaximum = item->GetCount();
    }
}

// Every figure is cleared first, so a missing run item or record leaves blanks rather than stale
// values.
void CCarryFrame::UpdateTotals() {
    for (CEGUI::Window* w : {m_pMerchandise, m_pIncome, m_pFunds, m_pLoadText})
        if (w)
            w->setText("");
    if (m_pLoadBar)
        m_pLoadBar->setProgress(0.0f);
    const std::wstring name = GoodsName(m_dwGoodsId);
    const STRU_MERCHANDISE_INFO* table = TableRecord(m_dwGoodsId);
    uint32_t listPrice = 0;
    if (m_byMode == 1 && table) {
        listPrice = table->dwBuyPrice;
    } else if (m_byMode == 2) {
        if (const auto* list = m_pGameData ? m_pGameData->GetSellPriceList(MapId()) : nullptr)
            for (const STRU_SELL_PRICE_ENTRY& entry : *list)
                if (entry.dwGoodsId == m_dwGoodsId) {
                    listPrice = entry.dwSellPrice;
                    break;
                }
    }
    // The goods label and its text are shown only when a list price was found.
    for (CEGUI::Window* w : {m_pMerchandiseLabel, m_pMerchandise})
        if (w)
            w->setVisible(listPrice != 0);
    if (listPrice != 0 && m_pMerchandise)
        m_pMerchandise->setText(ToGuiString(NpcFormat(L"%ls 原始价格:%d", name.c_str(), static_cast<int32_t>(listPrice))));
    // The unit price times the count, stored as a signed 32-bit value. In buy mode with a nonzero
    // count it is shown with a leading minus.
    const int32_t total = static_cast<int32_t>(UnitPrice() * static_cast<uint32_t>(m_nCount));
    if (m_pIncome)
        m_pIncome->setText(ToGuiString(NpcFormat(m_byMode == 1 && m_nCount != 0 ? L"-%d" : L"%d", total)));
    if (!m_pRunItem)
        return;
    const STRU_CARRY_ITEM_EXT* ext = m_pRunItem->GetCarryExt();
    if (m_pFunds)
        m_pFunds->setText(ToGuiString(NpcFormat(L"%d", ext ? static_cast<int32_t>(ext->dwFunds) : 0)));
    const uint16_t capacity = Capacity();
    int32_t shown = ext ? static_cast<int32_t>(ext->dwLoad) : 0;
    // With a table record, the bar shows the load after the trade: the run load plus or minus
    // weight times count, in 16 bits. For example, a run load of 300 plus 5 units of weight 10 in
    // buy mode gives 350 of 900, a bar at about 0.39. Without a record, the stored load is shown.
    if (table) {
        const uint16_t moved = static_cast<uint16_t>(table->wWeight * static_cast<uint16_t>(m_nCount & 0xFFFF));
        uint16_t after = 0;
        if (m_byMode == 1)
            after = static_cast<uint16_t>(RunLoad() + moved);
        else if (m_byMode == 2)
            after = static_cast<uint16_t>(RunLoad() - moved);
        shown = after;
    }
    if (m_pLoadBar)
        m_pLoadBar->setProgress(capacity ? static_cast<float>(shown) / static_cast<float>(capacity) : 0.0f);
    if (m_pLoadText)
        m_pLoadText->setText(ToGuiString(NpcFormat(L"%d/%d", shown, static_cast<int32_t>(capacity))));
}

// Fills the news, knowledge and offer texts. An active market event supplies the news; otherwise a
// fixed line with the map name is shown.
void CCarryFrame::UpdateAdvice() {
    for (CEGUI::CRichEdit* edit : {m_pNews, m_pKnowledge, m_pOffer})
        if (edit)
            edit->ResetContent();
    if (m_market.wEventId != 0) {
        Append(m_pNews, L"商情资讯：", kWhite);
        if (const STRU_MERCHANT_EVENT* event = m_pGameData ? m_pGameData->GetMerchantEvent(m_market.wEventId) : nullptr)
            Append(m_pNews, event->strText + L"\n", kWhite);
    } else {
        IMapMgr* maps = GetGlobalMapMgr();
        IMap* current = maps ? maps->GetCurMap() : nullptr;
        const std::wstring mapName = current && current->GetMapName() ? current->GetMapName() : L"";
        Append(m_pNews, mapName + L"有什么事：百姓安居乐业，按部就班的过着太平日子。", kWhite);
    }
    if (m_pLabel3)
        m_pLabel3->setText(ToGuiString(L"知识："));
    const std::wstring goods = GoodsName(m_dwGoodsId);
    const wchar_t* const kSkillHint = L"基本生活技能等级影响购买价格，这点也要注意。";
    if (m_byMode == 1) {
        ILifePro* skill = LifeSkill(m_dwGoodsId);
        // This text uses one hundredth per skill level, so level 5 shows 95. UnitPrice uses one
        // thousandth per level.
        const float rate = skill ? 1.0f - static_cast<float>(skill->GetLevel()) * 0.01f : 1.0f;
        if (skill && rate < 1.0f) {
            Append(m_pKnowledge, std::wstring(skill->GetName() ? skill->GetName() : L"") + L"能在买", kWhite);
            Append(m_pKnowledge, goods, kGreen);
            Append(m_pKnowledge, NpcFormat(L"交易中获利优惠(%d%%)", static_cast<int32_t>(rate * 100.0f)), kWhite);
        } else {
            Append(m_pKnowledge, kSkillHint, kWhite);
        }
    } else if (m_byMode == 2) {
        if (m_pLabel3)
            m_pLabel3->setText(ToGuiString(L"天气："));
        if (const STRU_WEATHER_RATE* rate = m_pGameData ? m_pGameData->GetWeatherRate(m_dwGoodsId, Weather()) : nullptr)
            Append(m_pKnowledge, rate->strText + L"\n", kWhite);
    } else {
        Append(m_pKnowledge, kSkillHint, kWhite);
    }
    if (m_pPriceText)
        m_pPriceText->setText("");
    if (m_pLabel4)
        m_pLabel4->setText(ToGuiString(L"天气："));
    // Only the first five quotes carry a market level the texts describe.
    uint16_t level = 0;
    for (size_t i = 0; i < 5; ++i)
        if (m_market.quotes[i].dwGoodsId == m_dwGoodsId) {
            level = m_market.quotes[i].wLevel;
            break;
        }
    // Takes the first market text, in table order, whose threshold is above the goods' market
    // level.
    const STRU_MARKET_TEXT* text = nullptr;
    if (const auto* texts = m_pGameData ? m_pGameData->GetMarketTexts() : nullptr)
        for (const STRU_MARKET_TEXT& entry : *texts)
            if (entry.wThreshold > level) {
                text = &entry;
                break;
            }
    if (text && m_dwGoodsId != 0) {
        if (m_pLabel4)
            m_pLabel4->setText(ToGuiString(L"行情："));
        if (m_pPriceText)
            m_pPriceText->setText(ToGuiString(goods + text->strText));
    } else if (m_pPriceText) {
        m_pPriceText->setText(ToGuiString(L"天气会影响出售价格，好商人一定要时刻关心各地天气！"));
    }
    // The NPC's offer line needs selected goods and a valid NPC record.
    if (m_dwGoodsId == 0)
        return;
    ITaskHost* host = m_pGameCore ? m_pGameCore->GetTaskHost() : nullptr;
    ITaskDataMgr* taskData = host ? host->GetTaskDataMgr() : nullptr;
    const STRU_NPC_RECORD* npc = taskData ? taskData->GetNpcRecord(m_dwNpcId) : nullptr;
    if (!npc || !npc->bValid)
        return;
    Append(m_pOffer, npc->strName + L"：“你要", kWhite);
    Append(m_pOffer, m_byMode == 1 ? L"\u4E70" : L"\u5356", kGreen);
    Append(m_pOffer, goods + L"，我们就以", kWhite);
    Append(m_pOffer, NpcFormat(L"%d", static_cast<int32_t>(UnitPrice())), kRed);
    Append(m_pOffer, L"的单价交易吧？", kWhite);
}

// Only the frame is switched off; m_pSelectedSlot keeps pointing at the slot until Highlight or
// Refresh replaces it.
void CCarryFrame::ClearHighlight() {
    if (m_pSelectedSlot)
        m_pSelectedSlot->setProperty("FrameEnabled", "False");
}

void CCarryFrame::Highlight(CEGUI::Window* slot) {
    m_pSelectedSlot = slot;
    if (slot)
        slot->setProperty("FrameEnabled", "True");
}

void CCarryFrame::SetButtons(bool buy, bool sell, bool counts) {
    if (m_pBuy)
        m_pBuy->setEnabled(buy);
    if (m_pSell)
        m_pSell->setEnabled(sell);
    for (CEGUI::Window* w : {m_pInc, m_pDec, m_pMax, m_pCountEdit})
        if (w)
            w->setEnabled(counts);
}

void CCarryFrame::ShowCount() {
    if (m_pCountEdit)
        m_pCountEdit->setText(ToGuiString(NpcFormat(L"%d", m_nCount)));
}

// Reads 0 when there is no count edit.
uint32_t CCarryFrame::ReadCountEdit() const {
    return m_pCountEdit ? ParseUnsigned(FromGuiString(m_pCountEdit->getText())) : 0;
}

void CCarryFrame::ApplyEffect(CEGUI::Window* slot, IItem* item) {
    if (item)
        ApplySlotQuality(m_pGameData, slot, item->GetKind(), item->GetGrade(), item->GetQualityKey());
}

// An NPC whose model id is 0 takes the hero's model value. When no portrait record exists, the
// image is cleared.
void CCarryFrame::ShowPortrait() {
    ITaskHost* host = m_pGameCore ? m_pGameCore->GetTaskHost() : nullptr;
    ITaskDataMgr* taskData = host ? host->GetTaskDataMgr() : nullptr;
    const STRU_NPC_RECORD* npc = taskData ? taskData->GetNpcRecord(m_dwNpcId) : nullptr;
    if (!npc || !npc->bValid || !m_pPortrait || !m_pGameData)
        return;
    uint32_t model = npc->dwModelId;
    if (model == 0) {
        IHero* hero = m_pGameCore->GetHero();
        if (!hero)
            return;
        model = static_cast<uint32_t>(hero->GetModelValue());
    }
    const STRU_PORTRAIT_INFO* portrait = m_pGameData->GetPortrait(model);
    if (!portrait) {
        SetStaticImage(L"", m_pPortrait);
        return;
    }
    m_pPortrait->setHeight(CEGUI::UDim(0, static_cast<float>(portrait->dwHeight)));
    SetImageFromFile(portrait->strFile, 0, 0, static_cast<int32_t>(portrait->dwWidth),
                     static_cast<int32_t>(portrait->dwHeight), m_pPortrait, true, 0.5f, 0.5f);
}

// Resets the selection, count and run item and disables every button before rebuilding both lists,
// so nothing stays selected after a trade.
void CCarryFrame::Refresh() {
    if (!m_bCreated)
        return;
    ClearHighlight();
    m_pSelectedSlot = nullptr;
    m_pRunItem = nullptr;
    m_byRunItemPos = 0;
    m_nCount = 0;
    ShowCount();
    SetButtons(false, false, false);
    for (int i = 0; i < kGoodsRows; ++i) {
        if (CEGUI::Window* slot = m_pGoodsSlot[i]) {
            slot->setID(0);
            slot->setText("");
            SetStaticImage(L"", slot);
            CEGUI::CWindowExt::SetEffectEnabled(slot, false);
        }
        for (CEGUI::Window* w : {m_pGoodsName[i], m_pGoodsPrice[i], m_pGoodsWeight[i]})
            if (w)
                w->setText("");
    }
    const uint16_t map = MapId();
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    if (const auto* list = m_pGameData ? m_pGameData->GetMerchandiseList(map) : nullptr) {
        // The window has five rows; further records of a longer list are not shown.
        const size_t rows = std::min<size_t>(list->size(), kGoodsRows);
        for (size_t i = 0; i < rows; ++i) {
            const STRU_MERCHANDISE_INFO& record = (*list)[i];
            if (m_pGoodsSlot[i])
                m_pGoodsSlot[i]->setID(record.dwGoodsId);
            if (IItemData* data = items ? items->GetItemData(static_cast<int32_t>(record.dwGoodsId)) : nullptr) {
                std::wstring file;
                int32_t l = 0, t = 0, r = 0, b = 0;
                if (m_pGoodsSlot[i] && data->GetIcon(&file, &l, &t, &r, &b))
                    SetImageFromFile(file, l, t, r, b, m_pGoodsSlot[i], true, 1.0f, 1.0f);
                if (m_pGoodsName[i])
                    m_pGoodsName[i]->setText(ToGuiString(data->GetName() ? data->GetName() : L""));
            }
            // Sets the mode and goods for this row so UnitPrice prices it; both are cleared after
            // the loop.
            m_byMode = 1;
            m_dwGoodsId = record.dwGoodsId;
            if (m_pGoodsPrice[i])
                m_pGoodsPrice[i]->setText(ToGuiString(NpcFormat(L"%d", static_cast<int32_t>(UnitPrice()))));
            if (m_pGoodsWeight[i])
                m_pGoodsWeight[i]->setText(ToGuiString(NpcFormat(L"%d", static_cast<int32_t>(record.wWeight))));
        }
    }
    m_byMode = 0;
    m_dwGoodsId = 0;
    m_carried.clear();
    m_prices.clear();
    IBag* bag = MainBag();
    if (!bag)
        return;
    for (uint8_t start : kPageStarts)
        for (uint8_t i = 0; i < 20; ++i) {
            const uint8_t position = static_cast<uint8_t>(start + i);
            IItem* item = bag->GetItem(position, 0);
            if (!item)
                continue;
            // Goods positions are collected in scan order. For the run item, the last one found is
            // the one kept.
            if (item->GetKind() == kGoodsKind) {
                m_carried.push_back(position);
            } else if (item->GetKind() == kRunItemKind) {
                m_pRunItem = item;
                m_byRunItemPos = position;
            }
        }
    for (int i = 0; i < kCarriedRows; ++i) {
        CEGUI::Window* slot = m_pCarriedSlot[i];
        if (slot) {
            slot->setText("");
            SetStaticImage(L"", slot);
            CEGUI::CWindowExt::SetEffectEnabled(slot, false);
            // Carried slots mark an empty row with all bits set, because bag position 0 is valid.
            // Goods slots use 0 instead, because no goods id is 0.
            slot->setID(0xFFFFFFFFu);
        }
        if (m_pCarriedPrice[i])
            m_pCarriedPrice[i]->setText("");
        if (static_cast<size_t>(i) >= m_carried.size())
            continue;
        const uint32_t position = m_carried[static_cast<size_t>(i)];
        IItem* item = bag->GetItem(static_cast<int32_t>(position), 0);
        if (!item)
            continue;
        if (slot) {
            if (const STRU_ITEM_ICON* icon = item->GetIcon())
                SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, slot, true, 1.0f, 1.0f);
            slot->setText(item->GetCount() > 1 ? ToGuiString(NpcFormat(L"%d", item->GetCount())) : CEGUI::String());
            slot->setID(position);
            ApplyEffect(slot, item);
        }
        m_dwGoodsId = item->GetTypeId();
        m_byMode = 2;
        const uint32_t selling = UnitPrice();
        if (m_pCarriedPrice[i])
            m_pCarriedPrice[i]->setText(ToGuiString(NpcFormat(L"%d", static_cast<int32_t>(selling))));
        const STRU_CARRY_ITEM_EXT* ext = item->GetCarryExt();
        // Each row stores its position, its extension's load value and its selling price.
        // OnCarriedMove passes the second and third values to the tooltip as the purchase and
        // selling prices.
        m_prices.push_back({static_cast<uint8_t>(position), ext ? ext->dwLoad : 0, selling});
        m_dwGoodsId = 0;
        m_byMode = 0;
    }
    ShowPortrait();
    UpdateTotals();
    UpdateAdvice();
}

// A goods slot's ID is its goods id, and 0 means an empty row. The buttons are reset only when
// switching from another mode, and only if the record and the run item exist. Buy and the count
// controls are then enabled when one unit fits. A right click runs OnMax, which fills in the
// maximum.
bool CCarryFrame::OnGoodsDown(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    if (!slot)
        return false;
    ClearHighlight();
    if (slot->getID() == 0)
        return false;
    m_dwGoodsId = slot->getID();
    m_nCount = 1;
    if (m_byMode != 1) {
        const STRU_MERCHANDISE_INFO* record = m_pGameData ? m_pGameData->GetMerchandise(MapId(), m_dwGoodsId) : nullptr;
        if (record && m_pRunItem) {
            const bool fits = FitsOneUnit(record);
            SetButtons(fits, false, fits);
        }
        m_byMode = 1;
    }
    ShowCount();
    Highlight(slot);
    UpdateTotals();
    UpdateAdvice();
    if (MouseButton(args) == 1)
        OnMax(CEGUI::EventArgs());
    return true;
}

// Switching into sell mode starts the count at 1. A right click takes the whole stack. Sell and
// the count controls are enabled, and buy is disabled.
bool CCarryFrame::OnCarriedDown(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    if (!slot)
        return false;
    ClearHighlight();
    IBag* bag = MainBag();
    if (!bag)
        return true;
    IItem* item = slot->getID() == 0xFFFFFFFFu ? nullptr : bag->GetItem(static_cast<int32_t>(slot->getID()), 0);
    if (!item)
        return false;
    if (m_byMode != 2) {
        m_byMode = 2;
        m_nCount = 1;
        ShowCount();
    }
    if (MouseButton(args) == 1) {
        m_nCount = item->GetCount();
        ShowCount();
    }
    m_dwGoodsId = item->GetTypeId();
    SetButtons(false, true, true);
    Highlight(slot);
    UpdateTotals();
    UpdateAdvice();
    return true;
}

// Only the left button counts. In buy mode the count rises only while one unit's weight is below
// the free load. In both modes it is then capped at m_dwMaximum; for example, with a maximum of 8,
// a count of 8 rises to 9 and falls back to 8.
bool CCarryFrame::OnInc(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (m_byMode == 1) {
        const STRU_MERCHANDISE_INFO* record = m_pGameData ? m_pGameData->GetMerchandise(MapId(), m_dwGoodsId) : nullptr;
        if (record && m_pRunItem && FitsOneUnit(record))
            ++m_nCount;
    } else if (m_byMode == 2) {
        ++m_nCount;
    }
    if (m_nCount >= 0 && static_cast<uint32_t>(m_nCount) >= m_dwMaximum)
        m_nCount = static_cast<int32_t>(m_dwMaximum);
    ShowCount();
    UpdateTotals();
    return true;
}

bool CCarryFrame::OnDec(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // The count never goes below zero.
    m_nCount = std::max(0, m_nCount - 1);
    ShowCount();
    UpdateTotals();
    return true;
}

bool CCarryFrame::OnMax(const CEGUI::EventArgs&) {
    ComputeMaximum();
    // Clamped so the maximum fits the signed count.
    m_nCount = static_cast<int32_t>(std::min<uint32_t>(m_dwMaximum, 0x7FFFFFFF));
    ShowCount();
    UpdateTotals();
    return true;
}

// A typed number above the maximum is replaced in the edit by the maximum.
bool CCarryFrame::OnCountKeyUp(const CEGUI::EventArgs&) {
    const uint32_t typed = ReadCountEdit();
    if (typed > m_dwMaximum) {
        if (m_pCountEdit)
            m_pCountEdit->setText(ToGuiString(NpcFormat(L"%u", m_dwMaximum)));
        m_nCount = static_cast<int32_t>(std::min<uint32_t>(m_dwMaximum, 0x7FFFFFFF));
    } else {
        m_nCount = static_cast<int32_t>(typed);
    }
    ShowCount();
    UpdateTotals();
    return true;
}

// Only a left click trades. Trade itself always returns true.
bool CCarryFrame::OnBuy(const CEGUI::EventArgs& args) { return MouseButton(args) == 0 && Trade(0); }

bool CCarryFrame::OnSell(const CEGUI::EventArgs& args) { return MouseButton(args) == 0 && Trade(1); }

// Direction 0 buys and 1 sells. The count comes from the edit and is capped at m_dwMaximum; a
// count of zero shows hint 9004 and sends nothing.
bool CCarryFrame::Trade(uint8_t direction) {
    // The count is compared as a signed number: a negative one trades nothing.
    const int32_t typed = static_cast<int32_t>(ReadCountEdit());
    const uint32_t count = typed < 0 ? 0 : std::min(static_cast<uint32_t>(typed), m_dwMaximum);
    if (count < 1) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(9004);
        return true;
    }
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (!sender)
        return true;
    STRU_MERCHANT_TRADE trade;
    trade.byDirection = direction;
    trade.dwGoodsId = m_dwGoodsId;
    trade.byBagId = kMainBag;
    trade.byRunItemPos = m_byRunItemPos;
    // A sale sends one request, with the count capped at 16 bits, naming the main bag and the
    // selected slot's position.
    if (direction == 1) {
        if (!m_pSelectedSlot)
            return true;
        trade.wCount = static_cast<uint16_t>(std::min<uint32_t>(count, 0xFFFF));
        sender->MerchantSell(trade, kMainBag, static_cast<uint8_t>(m_pSelectedSlot->getID()));
        return true;
    }
    IItemDataMgr* items = m_pGameCore->GetItemDataMgr();
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(m_dwGoodsId)) : nullptr;
    if (!data)
        return true;
    // The chunk size is the value stored under key 5 in the goods' extra data. A missing or
    // non-positive value sends no request.
    const auto& attribs = data->GetExtData();
    const auto chunkIt = attribs.find(5);
    // A request's count field is 16 bits wide.
    const uint32_t chunk =
        chunkIt == attribs.end() || chunkIt->second <= 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(chunkIt->second), 0xFFFF);
    if (chunk == 0)
        return true;
    // One request may carry at most the goods' chunk size.
    for (uint32_t sent = 0; sent + chunk <= count; sent += chunk) {
        trade.wCount = static_cast<uint16_t>(chunk);
        sender->MerchantBuy(trade);
    }
    if (count % chunk != 0) {
        trade.wCount = static_cast<uint16_t>(count % chunk);
        sender->MerchantBuy(trade);
    }
    return true;
}

// Prices the hovered goods in buy mode by swapping the mode and goods in, then restores both so
// the current selection is unchanged.
bool CCarryFrame::OnGoodsMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    if (!slot || slot->getID() == 0)
        return true;
    const uint32_t goods = slot->getID();
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(goods)) : nullptr;
    if (!data || !m_pTooltip || !m_pWndMgr) {
        HideTooltip();
        return true;
    }
    if (!m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    if (const STRU_MERCHANDISE_INFO* record = m_pGameData ? m_pGameData->GetMerchandise(MapId(), goods) : nullptr) {
        const uint8_t mode = m_byMode;
        const uint32_t previous = m_dwGoodsId;
        m_byMode = 1;
        m_dwGoodsId = goods;
        m_pTooltip->SetCarryGoodsInfo(1, record->wWeight, static_cast<int32_t>(UnitPrice()), 0);
        m_byMode = mode;
        m_dwGoodsId = previous;
    }
    STRU_ITEM_EXT_INFO ext;
    const CEGUI::Vector2f at = MousePosition();
    m_pTooltip->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), &ext, at.d_x, at.d_y, 0, false, true);
    return true;
}

// m_nLastTipPos remembers the last hovered position. The tooltip frame is shown again only when it
// is hidden or the mouse has moved to another slot, and ShowObjectTip receives that state.
bool CCarryFrame::OnCarriedMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    if (!slot || slot->getID() == 0xFFFFFFFFu)
        return false;
    IBag* bag = MainBag();
    if (!bag)
        return true;
    const int32_t position = static_cast<int32_t>(slot->getID());
    IItem* item = bag->GetItem(position, 0);
    if (!item) {
        HideTooltip();
        return true;
    }
    if (!m_pTooltip || !m_pWndMgr)
        return true;
    const bool shown = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && m_nLastTipPos == position;
    if (!shown)
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    m_nLastTipPos = position;
    for (const CarriedPrice& price : m_prices)
        if (price.position == position)
            m_pTooltip->SetCarryGoodsInfo(2, 0, static_cast<int32_t>(price.purchase), static_cast<int32_t>(price.selling));
    const CEGUI::Vector2f at = MousePosition();
    m_pTooltip->ShowObjectTip(item, at.d_x, at.d_y, 0, shown, true);
    return true;
}

// Hides the tooltip only when the event's window is the root itself, not a child. Returning false
// leaves the event unhandled.
bool CCarryFrame::OnRootMove(const CEGUI::EventArgs& args) {
    if (EventWindow(args) == m_pRootWnd)
        HideTooltip();
    return false;
}

bool CCarryFrame::OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

// Hides the window, resets the NPC service and drops the slot frame.
bool CCarryFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"CarryFrame");
    ResetNpcService();
    ClearHighlight();
    return true;
}

void CCarryFrame::Reset() {
    ClearHighlight();
    CBaseDlg::Reset();
}

}  // namespace KZ
