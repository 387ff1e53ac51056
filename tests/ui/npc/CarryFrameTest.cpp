// The merchant run: the price kernel and the market record, then the window as a player uses it at
// a merchant: prices per row, load and capacity, counts, chunked buys, sells and the advice texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/npc/CarryFrame.h"
#include "frames/npc/NpcTalkServices.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimNpc.h"
#include "tolvane/MapMgr.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

std::wstring LastHint(CTestbed& tb) {
    // Returns the latest hint, or an empty string when none was given.
    const std::vector<std::wstring> hints = tb.Hints();
    return hints.empty() ? std::wstring() : hints.back();
}

TEST(MerchantPrice, FactorsAreSinglePrecisionAndTheProductIsTruncated) {
    struct Case {
        const char* name;
        uint8_t mode;
        uint32_t base;
        float market, event, weather, lifeSkill;
        uint32_t price;
    };
    // mode 1 buys and 2 sells. The price is the base times the mode's float factors, truncated.
    // Exact maths would give 891 for 1000 x 0.9 x 0.99, but the float product truncates to 890.
    // 1111 x 0.9 = 999.9 becomes 999. Selling 1000 x 0.8 x 0.5 = 400. Mode 0 gives 0.
    const Case cases[] = {
        {"no factor", 1, 1000, 1.0f, 1.0f, 1.0f, 1.0f, 1000},
        {"market halves", 1, 1000, 0.5f, 1.0f, 1.0f, 1.0f, 500},
        {"market and skill held as floats", 1, 1000, 0.9f, 1.0f, 1.0f, 1.0f - 10 * 0.001f, 890},
        {"truncated, not rounded", 1, 1111, 0.9f, 1.0f, 1.0f, 1.0f, 999},
        {"buying ignores the weather", 1, 1000, 1.0f, 1.0f, 0.5f, 1.0f, 1000},
        {"selling ignores the life skill", 2, 1000, 1.0f, 1.0f, 1.0f, 0.5f, 1000},
        {"selling takes the weather and the event", 2, 1000, 1.0f, 0.8f, 0.5f, 1.0f, 400},
        {"no mode, no price", 0, 1000, 1.0f, 1.0f, 1.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KZ::MerchantUnitPrice(c.mode, c.base, c.market, c.event, c.weather, c.lifeSkill), c.price);
    }
}

TEST(MarketRecord, ReadsTheLittleEndianLayoutFieldByField) {
    // The layout is a two-byte event id, then forty 16-byte quotes starting at byte 4, so quote 39
    // begins at 4 + 624. Within a quote, goods are at +0, level at +4, the buying rate at +8 and
    // the selling rate at +12, all little-endian.
    uint8_t bytes[STRU_MARKET_RECORD::kSize] = {};
    bytes[0] = 0x34;
    bytes[1] = 0x12;  // event id 0x1234
    uint8_t* quote = bytes + 4 + 39 * 16;  // the last of the forty quotes
    quote[0] = 0x59;
    quote[1] = 0x1B;  // goods 7001
    quote[4] = 7;     // level
    quote[8] = 0x28;
    quote[9] = 0x23;  // buying rate 9000
    quote[12] = 0xF8;
    quote[13] = 0x2A;  // selling rate 11000
    STRU_MARKET_RECORD record;
    record.Read(bytes);
    EXPECT_EQ(record.wEventId, 0x1234);
    EXPECT_EQ(record.quotes[39].dwGoodsId, 7001u);
    EXPECT_EQ(record.quotes[39].wLevel, 7);
    EXPECT_EQ(record.quotes[39].dwBuyRate, 9000u);
    EXPECT_EQ(record.quotes[39].dwSellRate, 11000u);
    uint8_t written[STRU_MARKET_RECORD::kSize];
    // Writing back must reproduce every byte, including the zeros, so Read and Write use the same
    // layout.
    record.Write(written);
    EXPECT_TRUE(std::equal(bytes, bytes + sizeof bytes, written));
}

class CarryFrameTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        tb.Sim().Hero().level = 20;
        // Map 555 is the map whose merchandise and sell prices are filled below.
        GetGlobalMapMgr()->ChangeMap(555, 0);
        quenby::SimNpcServices& npc = quenby::NpcServices();
        // Five goods, 7001 to 7005, each with a base buy price of 1000, a sell price of 1200 and a
        // weight of 10, plus a named item template for each.
        for (uint32_t i = 0; i < 5; ++i) {
            STRU_MERCHANDISE_INFO info;
            info.dwGoodsId = 7001 + i;
            info.dwBuyPrice = 1000;
            info.wWeight = 10;
            npc.merchandise[555].push_back(info);
            npc.sellPrices[555].push_back(STRU_SELL_PRICE_ENTRY{0, 7001 + i, 1200});
            quenby::SimItemTemplate t;
            t.name = L"货物" + std::to_wstring(i);
            t.attribs[5] = 20;
            quenby::Items().templates[static_cast<int32_t>(7001 + i)] = t;
        }
        // NPC 3001 is the merchant whose name opens the offer text.
        npc.npcs[3001] = STRU_NPC_RECORD{true, L"王五", L"", true, 0, 0};
        // Hint 9004 is the text the frame shows for a zero count.
        tb.Sim().SetHintText(9004, L"数量不能为零");
    }
    // The run item at a bag position, with its load and funds.
    void PutRunItem(int32_t pos, uint32_t load, uint32_t funds) {
        // The run item sits in bag 2; its carry extension holds the current load and the funds.
        quenby::SimBagItem run;
        run.kind = 54;
        run.typeId = 7100;
        run.hasCarryExt = true;
        run.carryExt = STRU_CARRY_ITEM_EXT{load, funds};
        quenby::BagItems().items[{2, pos}] = run;
    }
    void PutGoods(int32_t pos, uint32_t goods, uint16_t count, uint32_t paid) {
        quenby::SimBagItem item;
        item.kind = 28;
        item.typeId = goods;
        item.count = count;
        item.maxStack = 50;
        item.hasCarryExt = true;
        // For goods the extension holds the price paid per unit.
        item.carryExt = STRU_CARRY_ITEM_EXT{paid, 0};
        quenby::BagItems().items[{2, pos}] = item;
    }
    KZ::CCarryFrame* Open() {
        auto* frame = dynamic_cast<KZ::CCarryFrame*>(tb.Wnd().GetDlg(L"CarryFrame", true));
        // The NPC id is set before the market message is published, so the record arrives for a
        // known merchant.
        if (frame)
            frame->SetNpcId(3001);
        // The market record is passed by address from m_market, which stays all zero unless a test
        // writes a record first.
        tb.Sim().Publish(0x20046D, 0, reinterpret_cast<uintptr_t>(m_market));
        return frame;
    }
    std::string Text(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        return w ? w->getText().c_str() : "<none>";
    }
    bool Enabled(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        return w && !w->isDisabled();
    }
    void SetCount(const std::string& count) {
        CEGUI::Window* edit = tb.Window("CarryFrame/TotalCaptitalLab");
        // The text alone is not enough: the frame reads and clamps the count on key up, so the
        // event is fired by hand.
        edit->setText(count);
        CEGUI::KeyEventArgs args(edit);
        edit->fireEvent(CEGUI::Window::EventKeyUp, args);
    }
    std::vector<std::string> Requests(const std::string& op) {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.rfind(op + "(", 0) == 0)
                out.push_back(r);
        return out;
    }

    CTestbed tb;
    uint8_t m_market[STRU_MARKET_RECORD::kSize] = {};
};

TEST_F(CarryFrameTest, TheMarketRecordOpensTheWindowWithPricesLoadAndCarriedGoods) {
    STRU_MARKET_RECORD market;
    // A rate of 10000 is a factor of 1. Goods 7001 buying at 5000 gives 1000 x 0.5 = 500, and 7003
    // selling at 20000 gives 1200 x 2 = 2400.
    market.quotes[0] = STRU_MARKET_QUOTE{7001, 0, 5000, 10000};
    market.quotes[5] = STRU_MARKET_QUOTE{7003, 9, 10000, 20000};  // the sixth quote
    market.Write(m_market);
    PutRunItem(10, 100, 5000);
    PutGoods(3, 7003, 6, 900);
    // Goods on the last page still appear in the rows.
    PutGoods(65, 7002, 2, 800);  // on the last page
    Open();
    ASSERT_TRUE(tb.Shown(L"CarryFrame"));
    EXPECT_EQ(Text("CarryFrame/TargetPrice0"), "500");
    EXPECT_EQ(Text("CarryFrame/TargetPrice1"), "1000") << "a goods item without a quote keeps its base price";
    EXPECT_EQ(Text("CarryFrame/TargetWeight0"), "10");
    EXPECT_EQ(Text("CarryFrame/GetEdit0"), "2400") << "the sixth quote still doubles the selling price";
    EXPECT_EQ(Text("CarryFrame/GetSlot0"), "6");
    EXPECT_EQ(Text("CarryFrame/GetEdit1"), "1200");
    EXPECT_EQ(Text("CarryFrame/GetEdit2"), "");
    EXPECT_EQ(Text("CarryFrame/Funds"), "5000");
    EXPECT_EQ(Text("CarryFrame/ProductDesc"), "100/600") << "level 20 without a mount carries 600";
    // Buy stays off because nothing has been selected yet.
    EXPECT_FALSE(Enabled("CarryFrame/BuyButton"));
}

TEST_F(CarryFrameTest, BuyingSendsOneRequestPerChunkOfTheGoodsRequestSize) {
    PutRunItem(10, 0, 100000);
    Open();
    tb.RightClick("CarryFrame/TargetSlot0");
    // With 100000 funds only the load limits the count: 600 free / 10 weight = 60.
    EXPECT_EQ(Text("CarryFrame/TotalCaptitalLab"), "60") << "600 free load at weight 10";
    const struct {
        const char* count;
        std::vector<std::string> chunks;
    } cases[] = {
        {"40", {"20", "20"}},
        {"45", {"20", "20", "5"}},
        {"7", {"7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        tb.Sim().ClearRequests();
        SetCount(c.count);
        tb.Click("CarryFrame/BuyButton");
        std::vector<std::string> expected;
        for (const std::string& chunk : c.chunks)
            expected.push_back("MerchantBuy(0,7001," + chunk + ",2,10)");
        EXPECT_EQ(Requests("MerchantBuy"), expected);
    }
    tb.Sim().ClearRequests();
    SetCount("0");
    // A zero count sends nothing and gives hint 9004.
    tb.Click("CarryFrame/BuyButton");
    EXPECT_TRUE(Requests("MerchantBuy").empty());
    EXPECT_EQ(LastHint(tb), L"数量不能为零");
    const size_t hints = tb.Hints().size();
    tb.Window("CarryFrame/TotalCaptitalLab")->setText("-5");  // set without a key: the buy reads it as it stands
    tb.Click("CarryFrame/BuyButton");
    EXPECT_TRUE(Requests("MerchantBuy").empty()) << "a negative count buys nothing, not the maximum";
    // A negative count is refused with one more hint.
    EXPECT_EQ(tb.Hints().size(), hints + 1);
}

TEST_F(CarryFrameTest, CountsStayWithinTheMaximumInEveryMode) {
    PutRunItem(10, 0, 3000);
    PutGoods(4, 7002, 12, 900);
    KZ::CCarryFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    tb.Click("CarryFrame/IncButton");
    EXPECT_EQ(frame->GetCount(), 0) << "nothing selected: Inc does not count";
    tb.RightClick("CarryFrame/TargetSlot0");
    // 3000 funds / 1000 a unit = 3, which is below the load limit of 60, so funds decide the
    // maximum.
    EXPECT_EQ(frame->GetCount(), 3) << "3000 funds at 1000 a unit";
    SetCount("99");
    EXPECT_EQ(Text("CarryFrame/TotalCaptitalLab"), "3") << "a typed number above the maximum becomes it";
    // Selecting carried goods switches to selling: the count becomes the stack and the Sell button
    // replaces Buy.
    tb.RightClick("CarryFrame/GetSlot0");
    EXPECT_EQ(frame->GetCount(), 12) << "a right-click takes the whole stack";
    EXPECT_TRUE(Enabled("CarryFrame/SellButton"));
    EXPECT_FALSE(Enabled("CarryFrame/BuyButton"));
    tb.Click("CarryFrame/MaxButton");
    for (int i = 0; i < 5; ++i)
        tb.Click("CarryFrame/IncButton");
    EXPECT_EQ(frame->GetCount(), 12) << "Inc stops at the stack";
    tb.Sim().ClearRequests();
    tb.Click("CarryFrame/SellButton");
    // The sell names the run item at (2, 10) and the goods at bag 2, position 4.
    EXPECT_EQ(Requests("MerchantSell"), std::vector<std::string>{"MerchantSell(1,7002,12,2,10,2,4)"});
}

TEST_F(CarryFrameTest, WithoutARunItemSelectingLeavesTheTradeButtonsOff) {
    Open();
    // With no run item in the bag a row can still be selected, but buying and counting stay
    // disabled.
    tb.Click("CarryFrame/TargetSlot1");
    EXPECT_FALSE(Enabled("CarryFrame/BuyButton"));
    EXPECT_FALSE(Enabled("CarryFrame/IncButton"));
    EXPECT_EQ(Text("CarryFrame/Income"), "-1000") << "one unit bought is money going out";
}

TEST_F(CarryFrameTest, AdviceTextsNameTheMapTheMarketAndTheOffer) {
    quenby::SimNpcServices& npc = quenby::NpcServices();
    // Two market texts are supplied, and the quote's level 3 for 7001 leads to the text of the
    // second one.
    npc.marketTexts = {STRU_MARKET_TEXT{2, 0, 0, L"平稳"}, STRU_MARKET_TEXT{5, 0, 0, L"紧俏"}};
    STRU_MARKET_RECORD market;
    market.quotes[0] = STRU_MARKET_QUOTE{7001, 3, 10000, 10000};
    market.Write(m_market);
    PutRunItem(10, 0, 3000);
    Open();
    auto* news = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("CarryFrame/TDesc1"));
    ASSERT_NE(news, nullptr);
    // With an all-zero event id the news names the map and gives the calm text.
    EXPECT_EQ(news->StreamOut(), L"地图555有什么事：百姓安居乐业，按部就班的过着太平日子。");
    tb.Click("CarryFrame/TargetSlot0");
    EXPECT_EQ(FromGuiString(tb.Window("CarryFrame/price")->getText()), L"货物0紧俏");
    EXPECT_EQ(FromGuiString(tb.Window("CarryFrame/TradeDesc1_4")->getText()), L"行情：");
    auto* offer = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("CarryFrame/TDesc2"));
    ASSERT_NE(offer, nullptr);
    // The offer names the merchant and uses the unit price 1000, since the buying rate of 10000
    // leaves the base unchanged.
    EXPECT_EQ(offer->StreamOut(), L"王五：“你要买货物0，我们就以1000的单价交易吧？");
    tb.Sim().SetHintText(9100, L"货物不足");
    // A merchant failure carrying a text id shows up as that hint.
    tb.Publish(0x20046E, 9100, 0);
    EXPECT_EQ(LastHint(tb), L"货物不足");
}

TEST_F(CarryFrameTest, TheNpcServiceGivesTheWindowItsMerchantAndAsksForTheRun) {
    PutRunItem(10, 0, 3000);
    quenby::NpcServices().npcs[3002] = STRU_NPC_RECORD{true, L"赵六", L"", true, 0, 0};
    // Starting the service sends StartMerchantRun, and the simulated game answers with a market
    // record that shows the window.
    KZ::StartMerchantService(3002);
    EXPECT_EQ(Requests("StartMerchantRun"), std::vector<std::string>{"StartMerchantRun()"});
    ASSERT_TRUE(tb.Shown(L"CarryFrame")) << "the game logic's market record shows the window";
    auto* frame = dynamic_cast<KZ::CCarryFrame*>(tb.Wnd().GetDlg(L"CarryFrame", false));
    ASSERT_NE(frame, nullptr);
    // The window takes its merchant from the service, so the offer below names 赵六.
    EXPECT_EQ(frame->GetNpcId(), 3002u);
    tb.Click("CarryFrame/TargetSlot0");
    auto* offer = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("CarryFrame/TDesc2"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->StreamOut().substr(0, 3), L"赵六：");
    // Another merchant while the window is open: it waits hidden for that merchant's record.
    quenby::NpcServices().answerMerchantRun = false;
    KZ::StartMerchantService(3001);
    EXPECT_FALSE(tb.Shown(L"CarryFrame"));
    EXPECT_EQ(frame->GetNpcId(), 3001u);
}

}  // namespace
