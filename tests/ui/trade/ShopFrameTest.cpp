// The NPC shop as a player meets it: opened by the session state when the shop is ready, goods
// pages and counts, buying with its checks, selling from the bag, buying back, repairs, the game
// logic's answers and closing the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "WindowReads.h"
#include "frames/trade/ShopFrame.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimNpc.h"
#include "quenby/SimShop.h"
#include "quenby/SimWorld.h"
#include "wnd/WndMgr.h"

namespace {

// Result message the frame acts on when the game logic has a shop ready. Published with kSuccess
// as its first argument, it opens or refills the shop; with another value such as 4444 it shows
// that value's hint instead.
constexpr uint32_t kShopReady = 0x20042A;
// Answer to a repair request. The repair-mode exits below publish it with 4444 and expect repair
// mode to end.
constexpr uint32_t kRepairResult = 0x200427;
// First-argument value the shop answers treat as success. The tests pass other values, such as
// 4444, where an answer should fail with that hint, which is why 4444 is in kHintIds.
constexpr uintptr_t kSuccess = 0x80000000u;
// Every hint id the tests compare against. SetUp gives each one the text "h" plus its id, so
// LastHint() can be checked as L"h" + id.
const uint32_t kHintIds[] = {6007, 6011, 6017, 6018, 6019, 6020, 6021, 6022, 6023, 7004, 7019, 9004, 9050, 4444};

// Counts how often a message reaches it. Tests subscribe it to the frame's publisher and
// unsubscribe it before the local counter goes out of scope.
class CSentCounter : public IMessageResponder {
public:
    void OnMessage(uint32_t, MsgValue, MsgValue) override { ++count; }
    int count = 0;
};

// Both helpers index by (bag, position) and return references, so a test can stock or change one
// bag item or its shop info in place before Open() or Restock() reads them.
quenby::SimBagItem& Item(int32_t bag, int32_t position) { return quenby::BagItems().items[{bag, position}]; }
STRU_SHOP_ITEM_INFO& Info(int32_t bag, int32_t position) { return quenby::ShopWorld().items[{bag, position}]; }

class ShopFrameTest : public ::testing::Test {
public:
    // Hint texts are set before the stock scenario runs, so every test starts with the same shop,
    // bags, money and texts.
    void SetUp() override {
        for (uint32_t id : kHintIds)
            tb.Sim().SetHintText(id, L"h" + std::to_wstring(id));
        // The special repair's question comes in the message box, with its two costs.
        quenby::SimHint question;
        // Kind 2 sends this hint to the message box rather than the hint list. Its two %u fields
        // take the money and treasure costs, giving "修理费600银两5元宝" for the item at bag 2, position
        // 1.
        question.msgBoxKind = 2;
        question.text = L"修理费%u银两%u元宝";
        tb.Sim().SetHint(6057, question);
        quenby::RunShopScenario(L"shopstock", {});
    }
    // The shop, the bags and the money as the scenario stocks them.
    void Restock() {
        // Both worlds are cleared before the scenario runs again, so a case's changes (a filled
        // bag, lowered money, a changed price) cannot reach the next case.
        quenby::ResetBagItems();
        quenby::ResetShopWorld();
        quenby::RunShopScenario(L"shopstock", {});
    }
    // The player talks to the NPC, asks for the shop, and the game logic reports it ready.
    KZ::CShopFrame* Open() {
        // The session state must read 3 before the GUI-state message, and the ready message comes
        // last so the frame has a shop to show. Requests sent while opening are then cleared, so
        // later checks see only what the test caused.
        tb.Sim().State().state = 3;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 3);
        tb.Publish(kShopReady, kSuccess, 0);
        tb.Sim().ClearRequests();
        // Null when the dialog is missing or is not a CShopFrame, which the tests assert against.
        return dynamic_cast<KZ::CShopFrame*>(tb.Wnd().GetDlg(L"ShopFrame", false));
    }
    std::wstring Text(const std::string& name) { return WindowText(tb, "ShopFrame/" + name); }
    std::wstring LastHint() {
        const std::vector<std::wstring> hints = tb.Hints();
        return hints.empty() ? std::wstring() : hints.back();
    }
    size_t HintCount() { return tb.Hints().size(); }
    // Keeps only the five shop operations, matched as prefixes (rfind at 0 is a starts-with test),
    // so other requests such as IBag::ResetSelection never enter these comparisons.
    std::vector<std::string> ShopRequests() {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            for (const char* op : {"BuyFromShop(", "BuyBack(", "SellToShop(", "RepairItem(", "RepairAll("})
                if (r.rfind(op, 0) == 0)
                    out.push_back(r);
        return out;
    }
    void Select(const char* tabs, size_t index) {
        auto* tab = dynamic_cast<CEGUI::TabControl*>(tb.Window(std::string("ShopFrame/") + tabs));
        // A fatal assertion inside this helper returns from the helper only; the calling test
        // continues, but the failure is still recorded.
        ASSERT_NE(tab, nullptr);
        tab->setSelectedTabAtIndex(index);
    }
    // A missing tab window counts as disabled, so tabs past the last one read as not enabled.
    bool TabEnabled(const std::string& page) {
        CEGUI::Window* w = tb.Window("ShopFrame/" + page);
        return w && !w->isDisabled();
    }
    // A click with the Ctrl key held, as the toolkit sees the key.
    void CtrlClick(const std::string& path) {
        CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
        // The key is held only around the click and released after it, so later clicks in the same
        // test are plain clicks.
        context.injectKeyDown(CEGUI::Key::LeftControl);
        tb.Click(path);
        context.injectKeyUp(CEGUI::Key::LeftControl);
    }
    // Characters typed into a count box (emptied first when asked), then the last key released.
    void TypeCount(const std::string& box, const std::wstring& text, bool emptyFirst = true) {
        auto* edit = dynamic_cast<CEGUI::Editbox*>(tb.Window("ShopFrame/" + box));
        ASSERT_NE(edit, nullptr);
        // The box is activated so the typed characters reach it. The caret goes to the end so
        // that, when the box is not emptied, new characters follow the existing text, as with "0"
        // then "7".
        edit->activate();
        if (emptyFirst)
            edit->setText("");
        edit->setCaretIndex(edit->getText().length());
        tb.Type(text);
        CEGUI::System::getSingleton().getDefaultGUIContext().injectKeyUp(CEGUI::Key::Zero);
    }
    // 0 is the plain cursor; the repair tests expect 13 while repair mode is on.
    int32_t Cursor() { return tb.Mgr().GetCursorMgr()->GetCursorType(); }
    void MoveTo(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        ASSERT_NE(w, nullptr);
        // The mouse lands on the centre of the window's unclipped outer rectangle; for example, a
        // slot at left 100 with width 40 gives x 120.
        const CEGUI::Rectf r = w->getUnclippedOuterRect().get();
        tb.MoveMouse(static_cast<int>(r.left() + r.getWidth() / 2), static_cast<int>(r.top() + r.getHeight() / 2));
    }
    size_t SelectedTab(const char* tabs) {
        auto* tab = dynamic_cast<CEGUI::TabControl*>(tb.Window(std::string("ShopFrame/") + tabs));
        // 99 stands for a missing tab control. It matches no index a test expects, so a missing
        // control fails the check.
        return tab ? tab->getSelectedTabIndex() : 99;
    }
    CTestbed tb;
};

TEST_F(ShopFrameTest, TheSessionOpensTheShopWithItsGoodsMoneyAndPages) {
    KZ::CShopFrame* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(tb.Shown(L"ShopFrame"));
    // The stock scenario's shop has id 12. Its page shows the goods at Slot04 as sold out, and the
    // bag's first stack of 7 shows at BagSlot00.
    EXPECT_EQ(shop->GetShopId(), 12u);
    EXPECT_EQ(Text("Slot04"), L"缺货") << "goods out of stock say so";
    EXPECT_EQ(Text("Slot00"), L"") << "the buy view shows no counts";
    EXPECT_EQ(Text("BagSlot00"), L"7");
    // HeroMoneyG shows the bound money and UnbindGold the hero's own money, as later tests show
    // when each one changes.
    EXPECT_EQ(Text("HeroMoneyG"), L"12000");
    EXPECT_EQ(Text("UnbindGold"), L"50000");
    EXPECT_TRUE(TabEnabled("NPCPage1"));
    // Only pages up to the reported count are enabled: with two pages, NPCPage0 and NPCPage1 are
    // on and NPCPage2 is off.
    EXPECT_FALSE(TabEnabled("NPCPage2")) << "the shop has two pages";
    EXPECT_TRUE(TabEnabled("RepurchasePage1")) << "the repurchase bag holds an earlier sale";
    EXPECT_TRUE(WindowVisible(tb, "ShopFrame/RepairAllButton")) << "the NPC repairs";

    // A shop reporting seven pages enables the five tabs there are.
    quenby::ShopWorld().shops[12].pageCount = 7;
    // Publishing the ready message again while the window is up rereads the page count. Seven is
    // more than the five tabs, so all five are enabled.
    tb.Publish(kShopReady, kSuccess, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(TabEnabled("NPCPage" + std::to_string(i))) << i;
    // The second page's goods.
    Select("TabShop", 1);
    tb.Click("ShopFrame/Slot00");
    EXPECT_EQ(Text("ShopItemName"), L"精铁");
    // A refused shop only shows its hint.
    tb.Publish(kShopReady, 4444, 0);
    EXPECT_EQ(LastHint(), L"h4444");
}

TEST_F(ShopFrameTest, RepairButtonsFollowTheNpcsServices) {
    struct Case {
        bool valid;
        uint32_t mask;
        bool shown;
    };
    // Only a valid NPC with mask 0x2000 shows the three repair buttons; mask 0x1000 or an invalid
    // NPC hides them. Each case closes the shop so the next Open() rebuilds the buttons from the
    // new services.
    for (const Case& c : std::vector<Case>{{true, 0x2000, true}, {true, 0x1000, false}, {false, 0x2000, false}}) {
        SCOPED_TRACE(c.mask + c.valid);
        quenby::NpcServices().npcs[12].bValid = c.valid;
        quenby::ShopWorld().serviceMasks[12] = {c.mask, 0};
        Open();
        for (const char* button : {"RepairButton", "RepairSpecialButton", "RepairAllButton"})
            EXPECT_EQ(WindowVisible(tb, std::string("ShopFrame/") + button), c.shown) << button;
        tb.Click("ShopFrame/CloseButton");
    }
}

TEST_F(ShopFrameTest, ClickingGoodsCountsUpToTheStackAndBuyingSendsOneRequest) {
    ASSERT_NE(Open(), nullptr);
    // Each left click on the same goods adds one to the count: three clicks at 120 each give the
    // total of 360.
    for (int i = 0; i < 3; ++i)
        tb.Click("ShopFrame/Slot00");
    EXPECT_EQ(Text("ShopItemName"), L"金创药");
    EXPECT_EQ(Text("ShopItemCount"), L"3");
    EXPECT_EQ(Text("BuyTotalPricesG"), L"360");
    EXPECT_TRUE(WindowEnabled(tb, "ShopFrame/BuyButton"));
    EXPECT_FALSE(WindowEnabled(tb, "ShopFrame/SellButton"));
    // Thirty more clicks would reach 33, but the count stops at the goods' own count of 20.
    for (int i = 0; i < 30; ++i)
        tb.Click("ShopFrame/Slot00");
    EXPECT_EQ(Text("ShopItemCount"), L"20") << "no more than the goods' count";
    tb.Click("ShopFrame/Slot02");
    tb.Click("ShopFrame/Slot02");
    EXPECT_EQ(Text("ShopItemCount"), L"1") << "goods that do not stack stay at one";
    // Slot04's goods are out of stock, so the click leaves the earlier choice, the goods at Slot02
    // (布衣), in place.
    tb.Click("ShopFrame/Slot04");
    EXPECT_EQ(Text("ShopItemName"), L"布衣") << "goods out of stock are not selected";
    // A right click takes the whole stack at once.
    tb.RightClick("ShopFrame/Slot01");
    EXPECT_EQ(Text("ShopItemCount"), L"20");
    // Twenty at 150 each make 3000.
    EXPECT_EQ(Text("BuyTotalPricesG"), L"3000");
    tb.Click("ShopFrame/BuyButton");
    // The request carries the goods' type id and the count. The answer takes 3000 from the bound
    // money (12000 to 9000) and puts the stack of 20 at BagSlot03.
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{"BuyFromShop(4102,20,300)"});
    // The game's answer refills both sides: the medicine is in the bag, the money spent.
    EXPECT_EQ(Text("ShopItemCount"), L"");
    EXPECT_EQ(Text("HeroMoneyG"), L"9000");
    EXPECT_EQ(Text("BagSlot03"), L"20");
}

TEST_F(ShopFrameTest, BuyingChecksLockMoneyCountAndRoom) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void(ShopFrameTest&)> choose;
        uint32_t hint;
    };
    // Most cases choose the first goods with one click; the other two need a right click or a
    // typed count.
    const auto clickFirst = [](ShopFrameTest& t) { t.tb.Click("ShopFrame/Slot00"); };
    const std::vector<Case> cases = {
        {"locked coin", [] { quenby::BagItems().refusedActions.insert(0x10); }, clickFirst, 9050},
        {"no money",
         [] {
             // 100 plus 50 is still below the 120 that one of the first goods costs.
             quenby::Sim().Hero().money = 100;
             quenby::ShopWorld().boundMoney = 50;
         },
         clickFirst, 6011},
        {"past the stack", [] { Item(quenby::kShopPageBag, 0).maxStack = 5; },
         [](ShopFrameTest& t) { t.tb.RightClick("ShopFrame/Slot00"); }, 7019},
        {"zero", [] {},
         [](ShopFrameTest& t) {
             t.tb.Click("ShopFrame/Slot00");
             t.TypeCount("ShopItemCount", L"0");
         },
         9004},
        {"bag full",
         [] {
             // Fills positions 0 to 89 of bag 2 with single items, leaving no room for the goods.
             for (int32_t p = 0; p < 90; ++p)
                 Item(2, p) = quenby::MakeBagItem(1, 9000, 1, 1);
         },
         clickFirst, 6007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restock comes before the case's setup, so each setup starts from the scenario and is
        // undone for the next case.
        Restock();
        c.setup();
        Open();
        // Counted after Open(), so only hints caused by the purchase attempt are compared.
        const size_t hints = HintCount();
        c.choose(*this);
        tb.Click("ShopFrame/BuyButton");
        EXPECT_EQ(ShopRequests(), std::vector<std::string>{});
        // ASSERT stops the case when no new hint came, since LastHint() would then report an older
        // one.
        ASSERT_GT(HintCount(), hints);
        EXPECT_EQ(LastHint(), L"h" + std::to_wstring(c.hint));
        // Closing lets the next case's Open() start from a fresh selection.
        tb.Click("ShopFrame/CloseButton");
    }
}

TEST_F(ShopFrameTest, TheCountBoxKeepsToTheLimitAndADigitReplacesAZero) {
    ASSERT_NE(Open(), nullptr);
    tb.Click("ShopFrame/Slot00");
    auto* box = dynamic_cast<CEGUI::Editbox*>(tb.Window("ShopFrame/ShopItemCount"));
    ASSERT_NE(box, nullptr);
    // The length limit is the number of digits in the goods' count, and 20 has two.
    EXPECT_EQ(box->getMaxTextLength(), 2u) << "a limit of 20 takes two digits";
    EXPECT_FALSE(box->isReadOnly());
    // "50" fits the two-digit limit but exceeds 20, so the box is set back to 20 and the total
    // becomes 20 × 120 = 2400.
    TypeCount("ShopItemCount", L"50");
    EXPECT_EQ(Text("ShopItemCount"), L"20");
    EXPECT_EQ(Text("BuyTotalPricesG"), L"2400");
    // A lone "0" is replaced by the typed digit instead of becoming "07", and 7 × 120 gives 840.
    box->setText("0");
    TypeCount("ShopItemCount", L"7", false);
    EXPECT_EQ(Text("ShopItemCount"), L"7");
    EXPECT_EQ(Text("BuyTotalPricesG"), L"840");
}

TEST_F(ShopFrameTest, SellingFromTheBagWithItsChecks) {
    ASSERT_NE(Open(), nullptr);
    // A right click takes the stack; the answer pays into the bound money and fills the repurchase list.
    tb.RightClick("ShopFrame/BagSlot00");
    EXPECT_EQ(Text("BagItemCount"), L"7");
    // Seven items at 30 each sell for 210.
    EXPECT_EQ(Text("SellTotalPricesG"), L"210");
    EXPECT_TRUE(WindowEnabled(tb, "ShopFrame/SellButton"));
    EXPECT_FALSE(WindowEnabled(tb, "ShopFrame/BuyButton"));
    tb.Click("ShopFrame/SellButton");
    // The request names shop 12, bag 2, position 0 and the count 7. The answer adds 210 to the
    // bound money (12000 to 12210) and empties the bag slot.
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{"SellToShop(12,2,0,7,12)"});
    EXPECT_EQ(Text("HeroMoneyG"), L"12210");
    EXPECT_EQ(Text("BagSlot00"), L"");

    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void(ShopFrameTest&)> act;
        uint32_t hint;
    };
    // These cases run without Restock, so each setup stays for the later cases, and the first sale
    // has already emptied position 0.
    const std::vector<Case> cases = {
        {"refused by the shop", [] {}, [](ShopFrameTest& t) { t.tb.RightClick("ShopFrame/BagSlot02"); }, 6022},
        {"not for sale", [] {},
         [](ShopFrameTest& t) {
             t.tb.Click("ShopFrame/BagSlot02");
             t.tb.Click("ShopFrame/SellButton");
         },
         7004},
        {"bound money full", [] { quenby::ShopWorld().boundMoneyLimit = 12000; },
         [](ShopFrameTest& t) {
             t.tb.Click("ShopFrame/BagSlot01");
             t.tb.Click("ShopFrame/SellButton");
         },
         6019},
        {"locked upper pages",
         [] {
             // Bag pages hold 20 positions, so position 45 is BagSlot05 on page index 2 (2 × 20 +
             // 5).
             quenby::BagItems().refusedActions.insert(0x40);
             Item(2, 45) = quenby::MakeBagItem(3, 4101, 2, 20);
         },
         [](ShopFrameTest& t) {
             t.Select("TabBag", 2);
             t.tb.Click("ShopFrame/BagSlot05");
             t.tb.Click("ShopFrame/SellButton");
         },
         9050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        Open();
        c.act(*this);
        // Each refusal must send nothing and leave its hint last.
        EXPECT_EQ(ShopRequests(), std::vector<std::string>{});
        EXPECT_EQ(LastHint(), L"h" + std::to_wstring(c.hint));
        tb.Click("ShopFrame/CloseButton");
    }
}

TEST_F(ShopFrameTest, ASaleOfMoreThanTheStackSellsTheStackAndCtrlSellsAtOnce) {
    ASSERT_NE(Open(), nullptr);
    tb.RightClick("ShopFrame/BagSlot00");
    // The stack shrinks after it was chosen with a count of 7, and the sale request asks for the 3
    // that are left.
    Item(2, 0).count = 3;  // the stack shrank meanwhile
    tb.Click("ShopFrame/SellButton");
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{"SellToShop(12,2,0,3,12)"});

    // Ctrl and the left button sell a whole stack at its own price, with the money limit checked on it.
    Item(2, 5) = quenby::MakeBagItem(3, 4102, 4, 20);
    // Four items at 100 make 400. The limit is set 399 above the current bound money, so this sale
    // passes it by one and is refused with 6019. Once the limit is raised by one, the sale is
    // allowed.
    Info(2, 5).dwSellPrice = 100;
    quenby::ShopWorld().boundMoneyLimit = quenby::ShopWorld().boundMoney + 399;
    tb.Publish(MSG_465);
    // Cleared so that only the Ctrl sale's request is compared.
    tb.Sim().ClearRequests();
    tb.RightClick("ShopFrame/BagSlot01");  // another selection first
    CtrlClick("ShopFrame/BagSlot05");
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{}) << "400 would pass the limit";
    EXPECT_EQ(LastHint(), L"h6019");
    quenby::ShopWorld().boundMoneyLimit += 1;
    CtrlClick("ShopFrame/BagSlot05");
    // The Ctrl click sells the whole stack of 4 at position 5, even though another stack was
    // chosen just before.
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{"SellToShop(12,2,5,4,12)"});

    // On goods Ctrl posts a link and selects nothing.
    CSentCounter links;
    // The counter listens on the frame's own publisher for the link message and is unsubscribed at
    // the end, because it lives only in this test.
    IMessagePublisher* publisher = tb.Wnd().GetDlg(L"ShopFrame", false)->GetPublisher();
    publisher->Subscribe(MSG_200B15, &links);
    CtrlClick("ShopFrame/Slot00");
    EXPECT_EQ(links.count, 1);
    EXPECT_EQ(Text("ShopItemName"), L"");
    publisher->Unsubscribe(MSG_200B15, &links);
}

TEST_F(ShopFrameTest, TheRepurchaseViewBuysBackTheWholeSaleWithoutEditing) {
    // Position 1 of the repurchase bag gets a stack of 3 in category 28, which the view must hide.
    Item(quenby::kRepurchaseBag, 1) = quenby::MakeBagItem(3, 4401, 3, 20);
    Info(quenby::kRepurchaseBag, 1).nCategory = 28;
    ASSERT_NE(Open(), nullptr);
    Select("TabRepurchase", 1);
    // The repurchase view hides the goods page tabs.
    EXPECT_FALSE(WindowVisible(tb, "ShopFrame/TabShop"));
    tb.Click("ShopFrame/Slot01");
    EXPECT_EQ(Text("ShopItemName"), L"") << "goods of category 28 are hidden and cannot be chosen";
    tb.Click("ShopFrame/Slot00");
    EXPECT_EQ(Text("ShopItemName"), L"布衣");
    EXPECT_EQ(Text("BuyTotalPricesG"), L"200") << "bought back at the sale price";
    auto* box = dynamic_cast<CEGUI::Editbox*>(tb.Window("ShopFrame/ShopItemCount"));
    ASSERT_NE(box, nullptr);
    // Read-only because a buy-back takes the whole sale.
    EXPECT_TRUE(box->isReadOnly());
    tb.Click("ShopFrame/BuyButton");
    // A buy-back goes by the index of the sold stack. The answer empties Slot00, and type 4103
    // returns at bag 2, position 3.
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{"BuyBack(0)"});
    EXPECT_EQ(Text("Slot00"), L"");
    EXPECT_EQ(Item(2, 3).typeId, 4103u) << "the robe is back in the bag";
}

TEST_F(ShopFrameTest, RepairModeRepairsOneItemAndEndsOnAnswersClicksAndViews) {
    ASSERT_NE(Open(), nullptr);
    // In repair mode the cursor is type 13, and clicks on bag slots become repair requests.
    tb.Click("ShopFrame/RepairButton");
    EXPECT_EQ(Cursor(), 13);
    tb.Click("ShopFrame/Slot00");
    EXPECT_EQ(Text("ShopItemName"), L"") << "goods are not chosen while repairing";
    tb.Click("ShopFrame/BagSlot01");
    // Bag 2, position 1, and 0 for the plain repair; the confirmed special repair sends 1 there
    // instead.
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{"RepairItem(2,1,0)"});
    EXPECT_EQ(Cursor(), 0) << "the answer ends repair mode";
    EXPECT_EQ(Text("UnbindGold"), L"50000");
    // The repair took 300 from the bound money (12000 to 11700), while the hero's own money stays
    // 50000.
    EXPECT_EQ(Text("HeroMoneyG"), L"11700");

    // Each way out of repair mode.
    const std::vector<std::function<void(ShopFrameTest&)>> exits = {
        [](ShopFrameTest& t) { t.tb.RightClick("ShopFrame/BagSlot00"); },
        [](ShopFrameTest& t) { t.tb.RightClick("ShopFrame/Slot00"); },
        [](ShopFrameTest& t) { t.Select("TabRepurchase", 1); },
        [](ShopFrameTest& t) { t.tb.Publish(MSG_200786); },
        [](ShopFrameTest& t) { t.tb.Publish(kRepairResult, 4444); },
        [](ShopFrameTest& t) { t.tb.Click("ShopFrame/CloseButton"); },
    };
    // Each exit starts from a fresh Open().
    for (size_t i = 0; i < exits.size(); ++i) {
        SCOPED_TRACE(i);
        KZ::CShopFrame* shop = Open();
        // Puts the view back on the goods, since the exit that selects the repurchase view leaves
        // it there.
        Select("TabRepurchase", 0);
        tb.Click("ShopFrame/RepairSpecialButton");
        ASSERT_EQ(shop->GetMode(), KZ::CShopFrame::kRepairMode);
        exits[i](*this);
        // Every exit must clear the mode and bring back the plain cursor.
        EXPECT_EQ(shop->GetMode(), 0);
        EXPECT_EQ(Cursor(), 0);
    }
}

TEST_F(ShopFrameTest, RepairChecksAndTheSpecialRepairsConfirmation) {
    struct Case {
        const char* name;
        const char* button;
        std::function<void()> setup;
        int32_t position;
        uint32_t hint;  // 0: none
        // Whether repair mode survives the refusal; in these cases only the item at position 0
        // ends it.
        bool modeKept;
    };
    // The stock's bag 2 holds an item at position 0 that cannot be repaired and a worn item at
    // position 1. Each case takes away one thing that item's repair needs.
    const std::vector<Case> cases = {
        {"not repairable", "RepairButton", [] {}, 0, 6020, false},
        {"not worn", "RepairButton", [] { Info(2, 1).bDamaged = false; }, 1, 6021, true},
        {"costs nothing", "RepairButton", [] { Info(2, 1).dwRepairCost = 0; }, 1, 6020, true},
        {"no money", "RepairButton",
         [] {
             quenby::Sim().Hero().money = 10;
             quenby::ShopWorld().boundMoney = 10;
         },
         1, 6018, true},
        {"no treasure", "RepairSpecialButton", [] { quenby::ShopWorld().treasure = 4; }, 1, 6018, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restock();
        c.setup();
        KZ::CShopFrame* shop = Open();
        tb.Click(std::string("ShopFrame/") + c.button);
        // Only positions below 10 work here, since the slot name is built as "BagSlot0" plus one
        // digit.
        tb.Click("ShopFrame/BagSlot0" + std::to_string(c.position));
        EXPECT_EQ(ShopRequests(), std::vector<std::string>{});
        EXPECT_EQ(LastHint(), L"h" + std::to_wstring(c.hint));
        EXPECT_EQ(shop->GetMode() == KZ::CShopFrame::kRepairMode, c.modeKept);
        tb.Click("ShopFrame/CloseButton");
    }
    // A fresh stock is used for the confirmed special repair after the refusals.
    Restock();
    Open();
    tb.Click("ShopFrame/RepairSpecialButton");
    tb.Click("ShopFrame/BagSlot01");
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{}) << "special repair asks first";
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(LastHint(), L"修理费600银两5元宝");
    tb.Click("MessageFrame/CancelButton");
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{}) << "a cancelled question repairs nothing";
    // After a cancel, clicking again asks again; only OK sends the request, with 1 marking the
    // special repair.
    tb.Click("ShopFrame/BagSlot01");
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    tb.Click("MessageFrame/OKButton");
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{"RepairItem(2,1,1)"});
    // After paying for the special repair, the treasure must read 25.
    EXPECT_EQ(quenby::ShopWorld().treasure, 25u);
}

TEST_F(ShopFrameTest, RepairAllWithoutConfirmationAndItsTooltip) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::vector<std::string> requests;
        uint32_t hint;
        const wchar_t* tooltip;
    };
    // The tooltip depends only on whether something is worn: h6023 with a worn item even without
    // money, h6017 when nothing is worn. A hint of 0 means the click must succeed, and no hint is
    // checked.
    const std::vector<Case> cases = {
        {"worn sword", [] {}, {"RepairAll()"}, 0, L"h6023"},
        {"nothing worn", [] { Info(2, 1).bDamaged = false; }, {}, 6017, L"h6017"},
        {"no money",
         [] {
             quenby::Sim().Hero().money = 0;
             // 299 in total is one below the 300 the same item's repair took in the repair-mode
             // test.
             quenby::ShopWorld().boundMoney = 299;
         },
         {},
         6018,
         L"h6023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restock();
        Item(0, 3) = quenby::MakeBagItem(1, 4501, 1, 1);  // the equipment bag exists
        c.setup();
        Open();
        // The mouse leaves first, so moving onto the button is a new hover that shows its tooltip.
        tb.MoveMouse(0, 0);
        CEGUI::Window* all = tb.Window("ShopFrame/RepairAllButton");
        ASSERT_NE(all, nullptr);
        // The centre is the button's position plus half its pixel size.
        const CEGUI::Vector2f centre = all->getUnclippedOuterRect().get().getPosition() +
                                       CEGUI::Vector2f(all->getPixelSize().d_width / 2, all->getPixelSize().d_height / 2);
        tb.MoveMouse(static_cast<int>(centre.d_x), static_cast<int>(centre.d_y));
        EXPECT_EQ(FromGuiString(all->getTooltipText()), c.tooltip);
        const size_t hints = HintCount();
        tb.Click("ShopFrame/RepairAllButton");
        EXPECT_EQ(ShopRequests(), c.requests);
        if (c.hint) {
            ASSERT_GT(HintCount(), hints);
            EXPECT_EQ(LastHint(), L"h" + std::to_wstring(c.hint));
        }
        tb.Click("ShopFrame/CloseButton");
    }
}

TEST_F(ShopFrameTest, AnswersRefreshOnlyWhileShownAndCarryTheirHints) {
    KZ::CShopFrame* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Counted before the two failing answers, which must add exactly two hints.
    const size_t hints = HintCount();
    tb.Click("ShopFrame/Slot00");
    // Once the money message arrives, the hero's money shows as UnbindGold.
    quenby::Sim().Hero().money = 777;
    tb.Publish(MSG_20040F);
    EXPECT_EQ(Text("UnbindGold"), L"777");
    EXPECT_EQ(Text("ShopItemCount"), L"1") << "a money change keeps the selection";
    tb.Publish(MSG_463, 4444);
    EXPECT_EQ(LastHint(), L"h4444");
    EXPECT_EQ(Text("ShopItemCount"), L"") << "a bag answer clears the selection";
    // A failed buy-back answer also shows its hint.
    tb.Publish(0x20042B, 4444);
    EXPECT_EQ(HintCount(), hints + 2);

    // Closing ends the session once, forgets the shop, and later answers change nothing.
    CSentCounter closed;
    // Closing must publish the NPC-subwindow-closed message exactly once.
    shop->GetPublisher()->Subscribe(MSG_NPC_SUBWINDOW_CLOSED, &closed);
    tb.Click("ShopFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"ShopFrame"));
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(shop->GetShopId(), 0u);
    shop->GetPublisher()->Unsubscribe(MSG_NPC_SUBWINDOW_CLOSED, &closed);
    // After closing, the hidden window keeps showing 777 and adds no hints for these answers.
    quenby::Sim().Hero().money = 5;
    tb.Publish(MSG_20040F);
    tb.Publish(MSG_463, 4444);
    EXPECT_EQ(Text("UnbindGold"), L"777");
    EXPECT_EQ(HintCount(), hints + 2);
}

TEST_F(ShopFrameTest, TheLastBagPageShowsTheBattlePositions) {
    // Positions 60 and 69 are the first and last that the fourth bag page shows; its slots 10 to
    // 19 have no position.
    Item(2, 60) = quenby::MakeBagItem(3, 4101, 5, 20);
    Item(2, 69) = quenby::MakeBagItem(3, 4102, 6, 20);
    ASSERT_NE(Open(), nullptr);
    Select("TabBag", 3);
    // Slot windows carry the bag position as their id, so page 3 starts at 3 × 20 = 60.
    EXPECT_EQ(tb.Window("ShopFrame/BagSlot00")->getID(), 60u);
    EXPECT_EQ(Text("BagSlot00"), L"5");
    EXPECT_EQ(Text("BagSlot09"), L"6");
    // 0xFFFFFFFF is the id of a slot with no position; clicks on such slots choose nothing.
    EXPECT_EQ(tb.Window("ShopFrame/BagSlot10")->getID(), 0xFFFFFFFFu);
    tb.RightClick("ShopFrame/BagSlot10");
    tb.Click("ShopFrame/BagSlot19");
    EXPECT_EQ(Text("BagItemCount"), L"") << "the empty half of the page does nothing";
    tb.RightClick("ShopFrame/BagSlot09");
    EXPECT_EQ(Text("BagItemCount"), L"6");
}

}  // namespace

namespace {
TEST_F(ShopFrameTest, TipsFollowTheMouseOverGoodsAndBagItems) {
    ASSERT_NE(Open(), nullptr);
    // Same centring as MoveTo, written as a lambda.
    const auto moveTo = [this](const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        ASSERT_NE(w, nullptr);
        const CEGUI::Rectf r = w->getUnclippedOuterRect().get();
        tb.MoveMouse(static_cast<int>(r.left() + r.getWidth() / 2), static_cast<int>(r.top() + r.getHeight() / 2));
    };
    struct Case {
        const char* slot;
        bool tip;
    };
    // Slots holding goods or bag items show the tip, while Slot19 and BagSlot19 are empty in the
    // stock.
    for (const Case& c : std::vector<Case>{{"ShopFrame/Slot00", true},
                                           {"ShopFrame/Slot19", false},
                                           {"ShopFrame/BagSlot01", true},
                                           {"ShopFrame/BagSlot19", false}}) {
        SCOPED_TRACE(c.slot);
        moveTo(c.slot);
        EXPECT_EQ(tb.Shown(L"TooltipsFrame"), c.tip);
    }
}
}  // namespace

namespace {

// What a refused request must leave alone: both kinds of money, the treasure and every bag.
std::vector<std::string> Holdings() {
    // Lists money, bound money and treasure, then each bag item as "bag:position=typexcount", with
    // " worn" when its shop info is damaged. Equal snapshots mean nothing was taken or changed.
    std::vector<std::string> out = {std::to_string(quenby::Sim().Hero().money),
                                    std::to_string(quenby::ShopWorld().boundMoney),
                                    std::to_string(quenby::ShopWorld().treasure)};
    for (const auto& [key, item] : quenby::BagItems().items)
        out.push_back(std::to_string(key.first) + ":" + std::to_string(key.second) + "=" +
                      std::to_string(item.typeId) + "x" + std::to_string(item.count) +
                      (Info(key.first, key.second).bDamaged ? " worn" : ""));
    return out;
}

TEST_F(ShopFrameTest, AShopReadyWhileTheWindowIsUpShowsAndSellsTheNewShop) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text("Slot04"), L"缺货");
    // Another NPC's shop, one page, no repairs: its page holds other goods, the first sold out.
    quenby::World().shopId = 13;
    quenby::ShopWorld().shops[13].pageCount = 1;
    quenby::NpcServices().npcs[13].strName = L"李铁匠";
    // Mask 0x1000 hides the repair buttons, as RepairButtonsFollowTheNpcsServices shows.
    quenby::ShopWorld().serviceMasks[13] = {0x1000, 0};
    // The first 20 positions of the page bag (one page of goods) lose both their items and their
    // shop infos, so nothing from shop 12's page is left.
    for (int32_t p = 0; p < 20; ++p) {
        quenby::BagItems().items.erase({quenby::kShopPageBag, p});
        quenby::ShopWorld().items.erase({quenby::kShopPageBag, p});
    }
    Item(quenby::kShopPageBag, 0) = quenby::MakeBagItem(1, 4601, 1, 1);
    Info(quenby::kShopPageBag, 0).bOutOfStock = true;
    Item(quenby::kShopPageBag, 1) = quenby::MakeBagItem(1, 4602, 1, 1);
    Item(quenby::kShopPageBag, 1).name = L"桃木剑";
    Info(quenby::kShopPageBag, 1).dwBuyPrice = 900;
    // Published while the window is up; the same dialog then reports shop id 13.
    tb.Publish(kShopReady, kSuccess, 0);
    KZ::CShopFrame* shop = dynamic_cast<KZ::CShopFrame*>(tb.Wnd().GetDlg(L"ShopFrame", false));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetShopId(), 13u);
    EXPECT_EQ(Text("Slot00"), L"缺货");
    EXPECT_EQ(Text("Slot04"), L"") << "the last shop's goods are gone";
    EXPECT_FALSE(TabEnabled("NPCPage1"));
    EXPECT_FALSE(WindowVisible(tb, "ShopFrame/RepairButton"));
    tb.Sim().ClearRequests();
    tb.Click("ShopFrame/Slot01");
    EXPECT_EQ(Text("ShopItemName"), L"桃木剑");
    EXPECT_EQ(Text("BuyTotalPricesG"), L"900");
    tb.Click("ShopFrame/BuyButton");
    EXPECT_EQ(ShopRequests(), std::vector<std::string>{"BuyFromShop(4602,1,300)"});
    // 12000 bound money less the 900 price gives 11100.
    EXPECT_EQ(Text("HeroMoneyG"), L"11100");
}

// Requests that reach the game logic but fail there (a bag filled, money spent or a price changed
// after the window's checks) take nothing and answer with a hint; a failed repair ends repair mode.
TEST_F(ShopFrameTest, RefusedRequestsTakeNothingAndAnswerWithAHint) {
    // Calls go straight to the game logic, past the window's own checks, so the refusals made
    // there are tested.
    IShopLogic* logic = GetShopLogic();
    const auto fillBag = [] {
        // Only free positions are filled, so the stock's items keep their places.
        for (int32_t p = 0; p < 90; ++p)
            if (!quenby::BagItems().items.count({2, p}))
                Item(2, p) = quenby::MakeBagItem(1, 9000, 1, 1);
    };
    const auto broke = [] {
        quenby::Sim().Hero().money = 10;
        quenby::ShopWorld().boundMoney = 10;
    };
    // In the bound-money-limit case, 12000 plus 7 × 30 = 12210 passes the limit of 12100.
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void()> request;
        uint32_t hint;
        bool inRepairMode;
    };
    // For "buy past 32 bits", 0x80000000 × 2 is 0x100000000, which wraps to 0 in 32 bits. For
    // "sell past 32 bits", 0x40000000 × 7 likewise passes 32 bits. Both must be refused rather
    // than charged or paid the wrapped sum.
    const std::vector<Case> cases = {
        {"buy into a full bag", fillBag, [&] { logic->BuyFromShop(4103, 1, 300); }, 6007, false},
        {"buy without money", broke, [&] { logic->BuyFromShop(4101, 1, 300); }, 6011, false},
        {"buy past 32 bits", [] { Info(quenby::kShopPageBag, 0).dwBuyPrice = 0x80000000u; },
         [&] { logic->BuyFromShop(4101, 2, 300); }, 6011, false},
        {"buy goods not offered", [] {}, [&] { logic->BuyFromShop(9999, 1, 300); }, 7019, false},
        {"buy sold-out goods", [] {}, [&] { logic->BuyFromShop(4105, 1, 300); }, 7019, false},
        {"buy back into a full bag", fillBag, [&] { logic->BuyBack(0); }, 6007, false},
        {"buy back without money", broke, [&] { logic->BuyBack(0); }, 6011, false},
        {"buy back an empty slot", [] {}, [&] { logic->BuyBack(5); }, 7019, false},
        {"sell what is not there", [] {}, [&] { logic->SellToShop(12, 2, 50, 1, 12); }, 7004, false},
        {"sell more than the stack", [] {}, [&] { logic->SellToShop(12, 2, 0, 8, 12); }, 7004, false},
        {"sell the unsellable", [] {}, [&] { logic->SellToShop(12, 2, 2, 1, 12); }, 7004, false},
        {"sell past the bound money limit", [] { quenby::ShopWorld().boundMoneyLimit = 12100; },
         [&] { logic->SellToShop(12, 2, 0, 7, 12); }, 6019, false},
        {"sell past 32 bits", [] { Info(2, 0).dwSellPrice = 0x40000000u; },
         [&] { logic->SellToShop(12, 2, 0, 7, 12); }, 6019, false},
        {"repair the unrepairable", [] {}, [&] { logic->RepairItem(2, 0, 0); }, 6020, true},
        {"repair the undamaged", [] { Info(2, 1).bDamaged = false; }, [&] { logic->RepairItem(2, 1, 0); }, 6021, true},
        {"repair without money", broke, [&] { logic->RepairItem(2, 1, 0); }, 6018, true},
        {"special repair without treasure", [] { quenby::ShopWorld().treasure = 4; },
         [&] { logic->RepairItem(2, 1, 1); }, 6018, true},
        {"repair all without money", broke, [&] { logic->RepairAll(); }, 6018, true},
        {"repair all of nothing", [] { Info(2, 1).bDamaged = false; }, [&] { logic->RepairAll(); }, 6017, true},
        {"repair all past 32 bits",
         [] {
             // Two items at 0xFFFFFFF0 each add up to 0x1FFFFFFE0, which wraps to 0xFFFFFFE0 in 32
             // bits. Money of 0xFFFFFFFF covers the wrapped sum but not the real one, so the
             // repair must be refused.
             Info(2, 1).dwRepairCost = 0xFFFFFFF0u;
             Item(2, 4) = quenby::MakeBagItem(1, 4104, 1, 1);
             Info(2, 4) = Info(2, 1);
             quenby::Sim().Hero().money = 0xFFFFFFFFll;
         },
         [&] { logic->RepairAll(); }, 6018, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restock();
        c.setup();
        KZ::CShopFrame* shop = Open();
        ASSERT_NE(shop, nullptr);
        // Repair cases start in repair mode, so the later check that the mode and cursor are 0
        // shows that the failure ended it.
        if (c.inRepairMode)
            tb.Click("ShopFrame/RepairButton");
        // The snapshot is taken after Open() and the repair click, so only the logic call itself
        // is compared.
        const std::vector<std::string> before = Holdings();
        const size_t hints = HintCount();
        c.request();
        EXPECT_EQ(Holdings(), before);
        ASSERT_GT(HintCount(), hints);
        EXPECT_EQ(LastHint(), L"h" + std::to_wstring(c.hint));
        EXPECT_EQ(shop->GetMode(), 0);
        EXPECT_EQ(Cursor(), 0);
        tb.Click("ShopFrame/CloseButton");
    }
}

TEST_F(ShopFrameTest, AResetPutsTheViewAndAllTabsBackOnTheirFirstPages) {
    KZ::CShopFrame* shop = Open();
    ASSERT_NE(shop, nullptr);
    Select("TabShop", 1);
    Select("TabBag", 2);
    Select("TabRepurchase", 1);
    // View 1 is the repurchase view, chosen by selecting index 1 of its tab control.
    ASSERT_EQ(shop->GetView(), 1);
    tb.Publish(0x200403, 2, 0);  // back to the login screen
    EXPECT_FALSE(tb.Shown(L"ShopFrame"));
    EXPECT_EQ(shop->GetShopId(), 0u);
    tb.Wnd().HideFrameByName(L"LoginFrame");  // logged in again

    // Reopening returns the same frame object, so the reset must have cleared its view and tabs.
    ASSERT_EQ(Open(), shop);
    EXPECT_EQ(shop->GetView(), 0);
    for (const char* tabs : {"TabRepurchase", "TabShop", "TabBag"})
        EXPECT_EQ(SelectedTab(tabs), 0u) << tabs;
    EXPECT_TRUE(WindowVisible(tb, "ShopFrame/TabShop"));
    EXPECT_EQ(Text("Slot04"), L"缺货") << "the first page of goods";
    EXPECT_EQ(Text("BagSlot00"), L"7") << "the first page of the bag";
    tb.Click("ShopFrame/Slot00");
    EXPECT_EQ(Text("ShopItemName"), L"金创药");
}

TEST_F(ShopFrameTest, ClearingTheBuySelectionClearsThePagesSelectionInEitherView) {
    // View 0 shows the goods and view 1 the repurchase list.
    for (size_t view : {0u, 1u}) {
        SCOPED_TRACE(view);
        Open();
        Select("TabRepurchase", view);
        tb.Click("ShopFrame/Slot00");
        // Cleared after choosing goods, so only the requests from the sale click are searched.
        tb.Sim().ClearRequests();
        tb.RightClick("ShopFrame/BagSlot00");  // a sale clears the buy selection
        const std::vector<std::string> requests = tb.Requests();
        // The full request list is searched because ShopRequests() drops this bag request.
        EXPECT_NE(std::find(requests.begin(), requests.end(), "IBag::ResetSelection(300)"), requests.end());
        EXPECT_EQ(Text("ShopItemName"), L"");
        tb.Click("ShopFrame/CloseButton");
    }
}

// A successful buy-back empties the slot the player last pointed at when the goods are gone from it.
TEST_F(ShopFrameTest, ABoughtBackAnswerEmptiesTheTippedSlotOnlyWhenItIsEmpty) {
    struct Case {
        bool gone;
        uintptr_t result;
        const wchar_t* text;
    };
    // Goods gone with success empties the slot; goods still there keep "3"; a failure keeps "3"
    // and adds one hint.
    for (const Case& c : std::vector<Case>{{true, kSuccess, L""}, {false, kSuccess, L"3"}, {true, 4444, L"3"}}) {
        SCOPED_TRACE(testing::Message() << c.gone << " " << c.result);
        Restock();
        Item(quenby::kRepurchaseBag, 1) = quenby::MakeBagItem(3, 4401, 3, 20);
        Open();
        Select("TabRepurchase", 1);
        ASSERT_EQ(Text("Slot01"), L"3");
        // Pointing at the slot makes it the tipped slot that the answer looks at.
        MoveTo("ShopFrame/Slot01");
        ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
        if (c.gone)
            quenby::BagItems().items.erase({quenby::kRepurchaseBag, 1});
        const size_t hints = HintCount();
        tb.Publish(0x20042B, c.result);
        EXPECT_EQ(Text("Slot01"), c.text);
        EXPECT_EQ(HintCount(), hints + (c.result == kSuccess ? 0 : 1));
        tb.Click("ShopFrame/CloseButton");
    }
}

}  // namespace
