// The honour shop (goods pages, counts by clicking, the bag's pages and values, the buy request) and
// the NPC award window (choice, lists, contents, collecting).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/npc/ExchangeItemFrame.h"
#include "frames/npc/NpcAwardFrame.h"
#include "frames/npc/NpcTalkServices.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimNpc.h"
#include "quenby/HeroSheet.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Returns an empty string when no hint was shown, so the comparison fails instead of reading past
// an empty vector.
std::wstring LastHint(CTestbed& tb) {
    const std::vector<std::wstring> hints = tb.Hints();
    return hints.empty() ? std::wstring() : hints.back();
}

// Counts the messages of one id the windows send.
class CSentCounter : public IMessageResponder {
public:
    // Counts every call whatever its id and values; only the id it is subscribed to reaches it.
    void OnMessage(uint32_t, MsgValue, MsgValue) override { ++count; }
    int count = 0;
};

// There are three goods, 8001 to 8003, with stacks of 999, 1 and 20 and prices of 10, 20 and 30.
// Contribution slot 2 holds 777, the value shown as UnbindGold.
class HonorShopTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        const uint16_t stacks[3] = {999, 1, 20};
        for (uint32_t i = 0; i < 3; ++i) {
            quenby::SimItemTemplate t;
            t.name = L"商品" + std::to_wstring(i);
            t.stackSize = stacks[i];
            quenby::Items().templates[static_cast<int32_t>(8001 + i)] = t;
            quenby::NpcServices().honorGoods.push_back(STRU_HONOR_GOODS{8001 + i, static_cast<uint16_t>(10 * (i + 1)), 0});
        }
        quenby::Items().heroInfo.anContribution[2] = 777;
    }
    KZ::CExchangeItemFrame* Open() {
        tb.Wnd().ShowFrame(L"HonorShopFrame", true, true);
        return dynamic_cast<KZ::CExchangeItemFrame*>(tb.Wnd().GetDlg(L"HonorShopFrame", false));
    }
    std::string Text(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        return w ? w->getText().c_str() : "<none>";
    }
    std::vector<std::string> Buys() {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.rfind("BuyHonorShopItem(", 0) == 0)
                out.push_back(r);
        return out;
    }
    CTestbed tb;
};

// Three clicks on slot 0 give a count of 3 and a total of 3 × 10 = 30. The buy request carries the
// item id, the count and the unit price.
TEST_F(HonorShopTest, ClickingTheSelectedGoodsAgainCountsUpAndAnotherGoodsStartsAgain) {
    KZ::CExchangeItemFrame* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetGoodsCount(), 3u);
    EXPECT_EQ(Text("HonorShopFrame/UnbindGold"), "777");
    for (int i = 0; i < 3; ++i)
        tb.Click("HonorShopFrame/Slot00");
    EXPECT_EQ(shop->GetCount(), 3u);
    EXPECT_EQ(Text("HonorShopFrame/ShopItemCount"), "3");
    EXPECT_EQ(Text("HonorShopFrame/BuyTotalPricesG"), "30");
    tb.Click("HonorShopFrame/BuyButton");
    EXPECT_EQ(Buys(), std::vector<std::string>{"BuyHonorShopItem(8001,3,10)"});
    tb.Click("HonorShopFrame/Slot02");
    EXPECT_EQ(shop->GetCount(), 1u) << "another goods starts at one";
    // Slot 2 restarts at a count of 1, so the total is 1 × 30, by chance the same 30 as before.
    EXPECT_EQ(Text("HonorShopFrame/BuyTotalPricesG"), "30");
    for (int i = 0; i < 30; ++i)
        tb.Click("HonorShopFrame/Slot02");
    // Thirty more clicks stop at the item's stack of 20.
    EXPECT_EQ(shop->GetCount(), 20u) << "a stack of 20 is the most";
    tb.Click("HonorShopFrame/Slot01");
    tb.Click("HonorShopFrame/Slot01");
    // The goods with a stack of 1 stays at 1 on a second click.
    EXPECT_EQ(shop->GetCount(), 1u) << "a goods item that does not stack buys one";
}

// The goods stacks to 999, yet 256 clicks stop at 255, and the buy request carries that same 255.
TEST_F(HonorShopTest, TheCountNeverPassesWhatTheBuyRequestCarries) {
    KZ::CExchangeItemFrame* shop = Open();
    ASSERT_NE(shop, nullptr);
    for (int i = 0; i < 256; ++i)
        tb.Click("HonorShopFrame/Slot00");
    EXPECT_EQ(shop->GetCount(), 255u);
    EXPECT_EQ(Text("HonorShopFrame/BuyTotalPricesG"), "2550") << "the total shows what is bought";
    tb.Click("HonorShopFrame/BuyButton");
    EXPECT_EQ(Buys(), std::vector<std::string>{"BuyHonorShopItem(8001,255,10)"});
}

// Bag entries {2, 61} and {2, 62} each hold 3 items worth 40. The second is marked not
// exchangeable, and hint 6022 supplies its refusal text.
TEST_F(HonorShopTest, BagPagesValuesAndTabs) {
    quenby::SimBagItem item;
    item.typeId = 9;
    item.count = 3;
    item.maxStack = 10;
    item.value = 40;
    quenby::BagItems().items[{2, 61}] = item;
    item.exchangeable = false;
    quenby::BagItems().items[{2, 62}] = item;
    tb.Sim().SetHintText(6022, L"不能兑换");
    KZ::CExchangeItemFrame* shop = Open();
    ASSERT_NE(shop, nullptr);
    tb.Click("HonorShopFrame/Slot00");
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window("HonorShopFrame/TabBag"));
    ASSERT_NE(tabs, nullptr);
    // Switching to tab 3 clears the count but leaves goods 0 selected.
    tabs->setSelectedTabAtIndex(3);
    EXPECT_EQ(shop->GetCount(), 0u) << "a tab change clears the count";
    EXPECT_EQ(shop->GetSelectedIndex(), 0) << "and keeps the selected goods";
    auto* count = dynamic_cast<CEGUI::Editbox*>(tb.Window("HonorShopFrame/ShopItemCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isReadOnly()) << "the count is set by clicks only";
    // Bag slots 0 to 9 carry ids 60 to 69 and slot 10 carries 0xFFFFFFFF. So BagSlot01 shows entry
    // 61 and BagSlot02 shows entry 62.
    EXPECT_EQ(tb.Window("HonorShopFrame/BagSlot00")->getID(), 60u);
    EXPECT_EQ(tb.Window("HonorShopFrame/BagSlot09")->getID(), 69u);
    EXPECT_EQ(tb.Window("HonorShopFrame/BagSlot10")->getID(), 0xFFFFFFFFu);
    EXPECT_EQ(Text("HonorShopFrame/BagSlot01"), "3");
    tb.RightClick("HonorShopFrame/BagSlot01");
    // Right-clicking the first entry shows 40 × 3 = 120.
    EXPECT_EQ(Text("HonorShopFrame/UnbindGold"), "120") << "value times the stack";
    tb.RightClick("HonorShopFrame/BagSlot02");
    ASSERT_FALSE(tb.Hints().empty());
    EXPECT_EQ(LastHint(tb), L"不能兑换");
}

TEST_F(HonorShopTest, GoldMessagesOnlyWhileShownAndClosingTellsTheDialogue) {
    KZ::CExchangeItemFrame* shop = Open();
    ASSERT_NE(shop, nullptr);
    // While the shop is hidden, message 0x200AD3 leaves the old 777 in place.
    tb.Wnd().ShowFrame(L"HonorShopFrame", false, true);
    quenby::Items().heroInfo.anContribution[2] = 5;
    tb.Publish(0x200AD3);
    EXPECT_EQ(Text("HonorShopFrame/UnbindGold"), "777");
    Open();
    quenby::Items().heroInfo.anContribution[2] = 6;
    tb.Publish(0x200AD3);
    EXPECT_EQ(Text("HonorShopFrame/UnbindGold"), "6");
    CSentCounter closed;
    // The counter lives on the stack and is unsubscribed before the test ends, so the publisher is
    // not left holding it.
    shop->GetPublisher()->Subscribe(MSG_NPC_SUBWINDOW_CLOSED, &closed);
    tb.Click("HonorShopFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"HonorShopFrame"));
    EXPECT_EQ(closed.count, 1);
    shop->GetPublisher()->Unsubscribe(MSG_NPC_SUBWINDOW_CLOSED, &closed);
}

class NpcAwardTest : public ::testing::Test {
public:
    // Item 8001 supplies the contents name, and hint 12345 supplies the refusal text.
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::SimItemTemplate t;
        t.name = L"回春丹";
        quenby::Items().templates[8001] = t;
        tb.Sim().SetHintText(12345, L"已经领过了");
    }
    KZ::CNpcAwardFrame* Open() {
        tb.Wnd().ShowFrame(L"NpcAwardFrame", true, true);
        return dynamic_cast<KZ::CNpcAwardFrame*>(tb.Wnd().GetDlg(L"NpcAwardFrame", false));
    }
    // A personal award list of count records (payload holds records.size()).
    void PublishPersonal(uint32_t count, const std::vector<STRU_NPC_AWARD_PERSONAL>& records) {
        STRU_NPC_AWARD_LIST_HEAD head;
        head.dwCount = count;
        // The buffer is zeroed and sized by the records actually given. The head's count may claim
        // more, as the bounded-list test does. The payload is a member so it outlives the Publish
        // call.
        payload.assign(sizeof head + records.size() * sizeof(STRU_NPC_AWARD_PERSONAL), 0);
        std::memcpy(payload.data(), &head, sizeof head);
        for (size_t i = 0; i < records.size(); ++i)
            std::memcpy(payload.data() + sizeof head + i * sizeof records[i], &records[i], sizeof records[i]);
        tb.Publish(0x200DC5, 0, reinterpret_cast<uintptr_t>(payload.data()));
    }
    // Copies at most 12 characters of the name, stopping at its terminator. Every item slot is
    // filled with two of item 8001, so byItemCount alone decides how many of them count.
    STRU_NPC_AWARD_PERSONAL Award(int32_t id, const wchar_t* name, uint8_t items) {
        STRU_NPC_AWARD_PERSONAL award;
        award.base.nAwardId = id;
        for (size_t i = 0; name[i] && i < 12; ++i)
            award.base.szName[i] = static_cast<char16_t>(name[i]);
        award.nPotential = 30;
        award.byItemCount = items;
        for (auto& item : award.items)
            item = STRU_NPC_AWARD_ITEM{8001, 2, {}};
        return award;
    }
    bool Asked(const std::string& request) {
        const std::vector<std::string> requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    }
    size_t Rows() {
        auto* list = dynamic_cast<CEGUI::Listbox*>(tb.Window("NpcAwardFrame/ListBox1"));
        // A missing list counts as 0 rows.
        return list ? list->getItemCount() : 0;
    }
    void Select(const char* list, size_t row) {
        auto* box = dynamic_cast<CEGUI::Listbox*>(tb.Window(list));
        ASSERT_NE(box, nullptr);
        box->setItemSelectState(row, true);
    }
    // The choices are entries of a list view, chosen by a click.
    void Choose(int row) { ASSERT_TRUE(tb.Click("awardtype-" + std::to_string(row))); }
    CTestbed tb;
    std::vector<uint8_t> payload;
};

// Choice 0 requests the personal awards, and the list message moves the frame to page 1.
TEST_F(NpcAwardTest, TheChoiceAsksForTheListAndTheContentsShowSixItemsAtMost) {
    KZ::CNpcAwardFrame* awards = Open();
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(awards->GetPage(), 0);
    Choose(0);
    EXPECT_TRUE(Asked("RequestPersonalAwards()"));
    // The expiry is 90061 seconds ahead, which is 1 day, 1 hour, 1 minute and 1 second. That is
    // why the status text begins with one day.
    STRU_NPC_AWARD_PERSONAL many = Award(71, L"新手礼包", 8);  // more items than the record holds
    many.base.dwExpiry = static_cast<uint32_t>(std::time(nullptr)) + 90061;
    PublishPersonal(2, {many, Award(72, L"节日奖励", 0)});
    EXPECT_EQ(awards->GetPage(), 1);
    EXPECT_EQ(awards->GetKind(), 1);
    ASSERT_EQ(Rows(), 2u);
    Select("NpcAwardFrame/ListBox1", 0);
    tb.Click("NpcAwardFrame/ViewBtn");
    EXPECT_EQ(awards->GetPage(), 2);
    const std::vector<std::wstring> lines = awards->ContentLines();
    // The first award claims 8 items, yet the contents hold the potential line plus six item
    // lines, 7 in all.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], L"奖励潜能:30");
    EXPECT_EQ(lines[6], L"奖励物品:回春丹 2件");
    EXPECT_EQ(FromGuiString(tb.Window("NpcAwardFrame/StatuText")->getText()).substr(0, 2), L"1天");
    tb.Click("NpcAwardFrame/TakeBtn");
    EXPECT_TRUE(Asked("TakePersonalAward(71)"));
    // Result 12345 is a refusal: the row stays and hint 12345 shows. 0x80000000 removes the
    // award's row and returns to the list page.
    STRU_NPC_AWARD_TAKE_RESULT refused{71, 12345};
    tb.Publish(0x200DC6, 0, reinterpret_cast<uintptr_t>(&refused));
    EXPECT_EQ(Rows(), 2u) << "a refusal keeps the award";
    EXPECT_EQ(LastHint(tb), L"已经领过了");
    STRU_NPC_AWARD_TAKE_RESULT taken{71, 0x80000000u};
    tb.Publish(0x200DC6, 0, reinterpret_cast<uintptr_t>(&taken));
    EXPECT_EQ(Rows(), 1u);
    EXPECT_EQ(awards->GetPage(), 1) << "back on the list even from the contents page";
}

TEST_F(NpcAwardTest, AnExpiredAwardShowsNoTimeAndAListCountIsBounded) {
    KZ::CNpcAwardFrame* awards = Open();
    ASSERT_NE(awards, nullptr);
    STRU_NPC_AWARD_PERSONAL old = Award(5, L"过期", 1);
    old.base.dwExpiry = 1;
    std::vector<STRU_NPC_AWARD_PERSONAL> records(KZ::kMaxAwardRecords, old);
    // The head claims 0xFFFFFFFF records, but the list stops at kMaxAwardRecords rows.
    PublishPersonal(0xFFFFFFFFu, records);
    EXPECT_EQ(Rows(), KZ::kMaxAwardRecords);
    Select("NpcAwardFrame/ListBox1", 0);
    tb.Click("NpcAwardFrame/ViewBtn");
    // Expiry 1 lies long past, so the status text is empty.
    EXPECT_EQ(std::string(tb.Window("NpcAwardFrame/StatuText")->getText().c_str()), "");
}

// The choice entries are made once and offered again, unselected, on every showing: the same
// choice asks again.
TEST_F(NpcAwardTest, EachShowingOffersTheChoicesAgain) {
    // Choosing 1, hiding, reopening and choosing 1 again must send the family request twice. A
    // selection kept from the first showing would not send it again.
    Open();
    Choose(1);
    tb.Wnd().HideFrameByName(L"NpcAwardFrame");
    Open();
    CEGUI::Window* family = tb.Window("awardtype-1");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(std::string(family->getText().c_str()), "领取家族奖励");
    EXPECT_EQ(family->getID(), 1u);
    EXPECT_FALSE(dynamic_cast<CEGUI::ItemEntry*>(family)->isSelected());
    Choose(1);
    const std::vector<std::string> requests = tb.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), std::string("RequestFamilyAwards()")), 2);
}

// Choice 2 closes the window and resets the task data.
TEST_F(NpcAwardTest, JustLookingClosesTheWindow) {
    Open();
    Choose(2);
    EXPECT_FALSE(tb.Shown(L"NpcAwardFrame"));
    EXPECT_TRUE(Asked("ITaskDataMgr::Reset()"));
}

// Each case checks that the frame is hidden before its service function opens it.
TEST(NpcServices, EachServiceShowsItsWindow) {
    CTestbed tb;
    tb.Sim().State().state = 0;
    const struct {
        void (*open)();
        const wchar_t* frame;
    } cases[] = {
        {&KZ::OpenHonorShopService, L"HonorShopFrame"},
        {&KZ::OpenNpcAwardService, L"NpcAwardFrame"},
        {&KZ::OpenDyeService, L"DyeFrame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8String(c.frame));
        EXPECT_FALSE(tb.Shown(c.frame));
        c.open();
        EXPECT_TRUE(tb.Shown(c.frame));
    }
}

}  // namespace
