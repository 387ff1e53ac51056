// The estate warehouse: opening beside the bag, the pages and pet rows, money, items to and fro.
#include <cmath>

#include <gtest/gtest.h>

#include "BagFixture.h"
#include "frames/items/PetSeams.h"
#include "frames/items/StoreHouseFrame.h"
#include "quenby/SimStore.h"
#include "quenby/SimWorld.h"

namespace {

using KZ::CStoreHouseFrame;

class StoreHouseTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        SetPages(2);
        tb.Sim().Hero().money = 5000;
        for (uint32_t id : {1081u, 9050u, 15001u, 15002u})
            Hint(id);
    }
    void SetPages(uint8_t pages) {
        quenby::SimHomeElement house;
        house.kind = 1;
        house.storePages = pages;
        quenby::World().home.elements[900] = house;
    }
    CStoreHouseFrame* Store() {
        return dynamic_cast<CStoreHouseFrame*>(tb.Wnd().GetDlg(L"StorehouseFrame", true));
    }
    // The bag, made at the start of play, makes the warehouse it docks to.
    void OpenStore() {
        Bag();
        tb.Publish(MSG_200A5B);
        // Items without tip records leave the tip window where its layout puts it: keep it off
        // the slots, so that a press reaches them.
        if (CBaseDlg* tip = tb.Wnd().GetDlg(L"TooltipsFrame", true))
            tip->GetRootWindow()->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 2000), CEGUI::UDim(0, 2000)));
    }
    std::string StoreSlot(int i) {
        char name[40];
        std::snprintf(name, sizeof name, "StorehouseFrame/Slot%02d", i);
        return name;
    }
    void StoreTap(const std::string& path) {
        tb.Click("StorehouseFrame/Title");
        tb.Click(path);
    }
    void Type(const char* box, const char* text) { tb.Window(box)->setText(text); }
    void Box(uint32_t id) {
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        box.text = std::to_wstring(id);
        tb.Sim().SetHint(id, box);
    }
};

TEST_F(StoreHouseTest, OpensBesideTheBagWithItsPages) {
    OpenStore();
    ASSERT_TRUE(tb.Shown(L"StorehouseFrame"));
    EXPECT_TRUE(tb.Shown(L"PlayerItemFrame"));
    // The bag stands at the warehouse's right edge, both centred together.
    const CEGUI::Rectf store = tb.Window("StorehouseFrame")->getUnclippedOuterRect().get();
    const CEGUI::Rectf bag = tb.Window("PlayerItemFrame")->getUnclippedOuterRect().get();
    EXPECT_FLOAT_EQ(bag.left(), store.right());
    EXPECT_FLOAT_EQ(bag.top(), store.top());
    EXPECT_EQ(FromGuiString(tb.Window("StorehouseFrame/Page1")->getText()), L"二");
    EXPECT_EQ(FromGuiString(tb.Window("StorehouseFrame/Page2")->getText()), L"宠物");
    // The spare tabs hide their buttons.
    for (int t = 0; t < 6; ++t) {
        CEGUI::Window* button = TabButtonOf("StorehouseFrame/TabCtrl", "StorehouseFrame/Page" + std::to_string(t));
        ASSERT_NE(button, nullptr) << t;
        EXPECT_EQ(button->isVisible(), t <= 2) << t;
    }
    // Closing hides both and tells the NPC dialogue.
    tb.Sim().ClearRequests();
    tb.Click("StorehouseFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"StorehouseFrame"));
    EXPECT_FALSE(tb.Shown(L"PlayerItemFrame"));
}

TEST_F(StoreHouseTest, WithoutAWarehouseElementOnlyThePetPageShows) {
    quenby::World().home.elements.clear();
    OpenStore();
    EXPECT_EQ(Store()->GetPageCount(), 0);
    EXPECT_EQ(FromGuiString(tb.Window("StorehouseFrame/Page0")->getText()), L"宠物");
    EXPECT_FALSE(tb.Window("StorehouseFrame/Page1")->isVisible());
    EXPECT_TRUE(tb.Window("StorehouseFrame/PageImage2")->isVisible());
}

TEST_F(StoreHouseTest, DepositIsCappedByMoneyLimitAndRoom) {
    struct Case {
        const char* what;
        int64_t money;
        uint32_t limit, stored;
        const char* typed;
        std::string request;  // "" none
        std::wstring hint;
    };
    const std::vector<Case> cases = {
        {"a plain deposit", 5000, 100000, 0, "300", "IRequestSender::SaveMoney(300)", L""},
        {"more than carried is what is carried", 200, 100000, 0, "300", "IRequestSender::SaveMoney(200)", L""},
        {"nothing typed", 5000, 100000, 0, "abc", "", L"15001"},
        {"no warehouse money for this hero", 5000, 0, 0, "300", "", L"15002"},
        {"only the room left is sent", 5000, 1000, 900, "300", "IRequestSender::SaveMoney(100)", L""},
        {"a full warehouse sends 0", 5000, 1000, 1000, "300", "IRequestSender::SaveMoney(0)", L""},
        // Stored above the limit (the limit was lowered): the room is none, never a wrapped sum.
        {"stored above the limit sends 0", 5000, 1000, 1500, "300", "IRequestSender::SaveMoney(0)", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tb.Sim().Hero().money = c.money;
        quenby::StoreWorld().storeMoneyLimit = c.limit;
        quenby::StoreWorld().storedMoney = c.stored;
        OpenStore();
        tb.Sim().ClearRequests();
        const size_t hints = tb.Hints().size();
        // The click goes through the box's own check first, so set the text without it.
        tb.Window("StorehouseFrame/GoldText0")->setMutedState(true);
        tb.Window("StorehouseFrame/GoldText0")->setText(c.typed);
        tb.Window("StorehouseFrame/GoldText0")->setMutedState(false);
        tb.Click("StorehouseFrame/SavingButton");
        if (c.request.empty())
            EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::SaveMoney"), 0u);
        else
            EXPECT_TRUE(Requested(c.request));
        if (!c.hint.empty()) {
            ASSERT_GT(tb.Hints().size(), hints);
            EXPECT_EQ(LastHint(), c.hint);
        }
        tb.Click("StorehouseFrame/CloseButton");
    }
}

TEST_F(StoreHouseTest, AmountBoxesHoldNoMoreThanCanMove) {
    tb.Sim().Hero().money = 800;
    quenby::StoreWorld().storeMoneyLimit = 500;
    quenby::StoreWorld().storedMoney = 1200;
    OpenStore();
    EXPECT_EQ(std::string(tb.Window("StorehouseFrame/GoldText0")->getText().c_str()), "0");
    Type("StorehouseFrame/GoldText0", "99999999999");
    EXPECT_EQ(std::string(tb.Window("StorehouseFrame/GoldText0")->getText().c_str()), "500");
    Type("StorehouseFrame/GoldText1", "5000");
    EXPECT_EQ(std::string(tb.Window("StorehouseFrame/GoldText1")->getText().c_str()), "1200");
    EXPECT_EQ(FromGuiString(tb.Window("StorehouseFrame/GoldText")->getText()), L"1200");
}

TEST_F(StoreHouseTest, WithdrawAsksPastTheCarryLimit) {
    Box(15003);
    quenby::StoreWorld().storedMoney = 3000;
    quenby::StoreWorld().moneyLimit = 6000;
    OpenStore();
    // Above the stored sum: nothing, without a word.
    tb.Window("StorehouseFrame/GoldText1")->setText("900");
    quenby::StoreWorld().storedMoney = 800;
    tb.Sim().ClearRequests();
    tb.Click("StorehouseFrame/WithdrawButton");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::WithdrawMoney"), 0u);
    quenby::StoreWorld().storedMoney = 3000;
    Type("StorehouseFrame/GoldText1", "2000");
    tb.Click("StorehouseFrame/WithdrawButton");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::WithdrawMoney"), 0u) << "5000 + 2000 passes 6000: asked";
    tb.Click("MessageFrame/CancelButton");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::WithdrawMoney"), 0u);
    tb.Click("StorehouseFrame/WithdrawButton");
    tb.Click("MessageFrame/OKButton");
    EXPECT_TRUE(Requested("IRequestSender::WithdrawMoney(2000)"));
    // Barred withdrawing.
    quenby::BagItems().refusedActions.insert(32);
    tb.Sim().ClearRequests();
    Type("StorehouseFrame/GoldText1", "10");
    tb.Click("StorehouseFrame/WithdrawButton");
    EXPECT_EQ(LastHint(), L"9050");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::WithdrawMoney"), 0u);
}

TEST_F(StoreHouseTest, PetRowsFollowThePageCount) {
    auto& store = quenby::StoreWorld();
    store.storedPets[0] = quenby::SimStoredPet{4001, L"小白", 12, 7};
    store.storedPets[2] = quenby::SimStoredPet{4003, L"火狐", 25, 7};
    store.storedPets[4] = quenby::SimStoredPet{4005, L"锁住的", 30, 7};  // beyond the usable rows
    store.petTemplates[7] = STRU_PET_TEMPLATE{L"\\datafiles/imagesets/GameLook.png", 36, 36};
    OpenStore();
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window("StorehouseFrame/TabCtrl"));
    tabs->setSelectedTabAtIndex(2);
    EXPECT_TRUE(tb.Window("StorehouseFrame/PageImage2")->isVisible());
    EXPECT_TRUE(tb.Shown(L"StorePetFrame"));
    EXPECT_FALSE(tb.Shown(L"PlayerItemFrame"));
    CEGUI::Window* area = tb.Window("StorehouseFrame/ShopBagImage1");
    ASSERT_EQ(area->getChildCount(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        CEGUI::Window* row = area->getChildAtIdx(i);
        const bool usable = i <= 2;
        EXPECT_EQ(row->getChildRecursive(4)->isVisible(), !usable) << "the lock";
        const bool pet = i == 0 || i == 2;
        EXPECT_EQ(row->isEffectiveDisabled(), !pet);
        EXPECT_EQ(FromGuiString(row->getChildRecursive(2)->getText()), i == 0 ? L"小白" : i == 2 ? L"火狐" : L"");
    }
    // Two columns of three rows.
    EXPECT_EQ(area->getChildAtIdx(1)->getXPosition().d_offset, 2 + 144 + 2);
    EXPECT_EQ(area->getChildAtIdx(2)->getYPosition().d_offset, 4 + 48 + 4);
    // A page count the data gives past the six rows reads no further rows.
    SetPages(9);
    Store()->ClampToScreen();
    tabs->setSelectedTabAtIndex(5);
    EXPECT_EQ(Store()->GetPageCount(), 5);
}

TEST_F(StoreHouseTest, PetsGoInAndOut) {
    quenby::StoreWorld().storedPets[1] = quenby::SimStoredPet{4002, L"火狐", 25, 7};
    quenby::StoreWorld().heroPetIds[0] = 5001;
    quenby::World().petItems[0];
    OpenStore();
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window("StorehouseFrame/TabCtrl"));
    tabs->setSelectedTabAtIndex(2);
    tb.Sim().ClearRequests();
    // Take-out before any row was chosen asks for no pet.
    tb.Click("StorehouseFrame/TakeOut");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::StorePet"), 0u);
    CEGUI::Window* row = tb.Window("StorehouseFrame/ShopBagImage1")->getChildAtIdx(1);
    tb.Click("StorehouseFramePetStore1StoreHouseItemFrame");
    EXPECT_EQ(Store()->GetSelectedPetId(), 4002);
    EXPECT_EQ(std::string(row->getProperty("FrameEnabled").c_str()), "true");
    tb.Click("StorehouseFrame/TakeOut");
    EXPECT_TRUE(Requested("IRequestSender::StorePet(4002,1,0,0)"));
    EXPECT_EQ(std::string(row->getProperty("FrameEnabled").c_str()), "false");
    // Storing takes the pet chosen in the pet list.
    auto* list = dynamic_cast<KZ::CStorePetFrame*>(tb.Wnd().GetDlg(L"StorePetFrame", true));
    tb.Click("StorehouseFrame/TakeIn");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::StorePet"), 1u) << "none chosen";
    list->SelectPetIndex(0);
    tb.Click("StorehouseFrame/TakeIn");
    EXPECT_TRUE(Requested("IRequestSender::StorePet(5001,0,1,0)"));
}

TEST_F(StoreHouseTest, ItemsMoveBetweenWarehouseAndBag) {
    Put(3, 0, 5, 12);
    Put(3, 3, 5, 18);
    Put(3, 20, 5, 20);  // page 2: a full stack, then one with room
    Put(3, 21, 5, 2);
    Put(2, 4, 5, 6);
    OpenStore();
    EXPECT_EQ(std::string(tb.Window(StoreSlot(0))->getText().c_str()), "12");
    // A warehouse stack picked up and dropped on an empty bag slot.
    StoreTap(StoreSlot(0));
    EXPECT_EQ(Pickup().container, 3);
    EXPECT_EQ(Pickup().count, 12);
    tb.Sim().ClearRequests();
    Tap(Slot(7));
    EXPECT_TRUE(Requested("IRequestSender::MoveItem(3,0,2,7,0)"));
    // A bag stack onto an empty warehouse slot; both places wait for the answer.
    tb.Wnd().GetPickupCtrl()->GetPickupInfo() = CEGUI::STRU_PICKUP_INFO{};
    Tap(Slot(4));
    tb.Sim().ClearRequests();
    StoreTap(StoreSlot(5));
    EXPECT_TRUE(Requested("IRequestSender::MoveItem(2,4,3,5,0)"));
    EXPECT_TRUE(Pending(3, 5));
    EXPECT_TRUE(Pending(2, 4));
    // Onto a stack with room: only the room goes (18 + 6 > 20).
    quenby::BagItems().pending.clear();
    Pickup().kind = 1, Pickup().container = 2, Pickup().index = 4, Pickup().count = 6;
    tb.Sim().ClearRequests();
    StoreTap(StoreSlot(3));
    EXPECT_TRUE(Requested("IRequestSender::MergeItem(2,4,3,3,2,0)"));
    // Dropped on the tab of a page with a stack of room: merged there, the page stays.
    tb.Sim().ClearRequests();
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window("StorehouseFrame/TabCtrl"));
    tabs->setSelectedTabAtIndex(1);
    EXPECT_TRUE(Requested("IRequestSender::MergeItem(2,4,3,21,6,0)"));
    EXPECT_EQ(Store()->GetCurrentPage(), 0);
    // Carried onto the pet tab: refused with text 1081.
    tabs->setSelectedTabAtIndex(2);
    EXPECT_EQ(LastHint(), L"1081");
    EXPECT_EQ(Store()->GetCurrentPage(), 0);
}

TEST_F(StoreHouseTest, ATipStandingOverASlotLetsThePressThrough) {
    Put(3, 0, 5, 12);
    OpenStore();
    const CEGUI::Rectf rect = tb.Window(StoreSlot(0))->getUnclippedOuterRect().get();
    const CEGUI::Vector2f centre(std::floor(rect.left() + rect.getWidth() / 2), std::floor(rect.top() + rect.getHeight() / 2));
    // An item without tip records leaves the tip where it stood: here, over the slot.
    CEGUI::Window* tip = tb.Window("TooltipsFrame");
    ASSERT_NE(tip, nullptr);
    tip->setPosition(CEGUI::UVector2(CEGUI::UDim(0, rect.left() - 5), CEGUI::UDim(0, rect.top() - 5)));
    tb.Click("StorehouseFrame/Title");
    tb.MoveMouse(static_cast<int>(centre.d_x), static_cast<int>(centre.d_y));
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    ASSERT_TRUE(tip->getUnclippedOuterRect().get().isPointInRect(centre));
    tb.Click(StoreSlot(0));
    EXPECT_EQ(Pickup().container, 3);
    EXPECT_EQ(Pickup().count, 12);
}

TEST_F(StoreHouseTest, RefusedTabSwitchesKeepTabAndPageTogether) {
    Put(3, 20, 5, 4).bound = true;
    Put(2, 4, 5, 6);
    OpenStore();
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window("StorehouseFrame/TabCtrl"));
    // An unbound stack dropped on page 2's tab is not added onto the bound stack there.
    Tap(Slot(4));
    tb.Sim().ClearRequests();
    tabs->setSelectedTabAtIndex(1);
    EXPECT_TRUE(Requested("IRequestSender::MoveItem(2,4,3,21,0)"));
    EXPECT_EQ(Store()->GetCurrentPage(), 0);
    EXPECT_EQ(tabs->getSelectedTabIndex(), 0u);
    // On the pet page with something carried, another tab is refused: the pet tab stays selected.
    tb.Wnd().GetPickupCtrl()->GetPickupInfo() = CEGUI::STRU_PICKUP_INFO{};
    tabs->setSelectedTabAtIndex(2);
    ASSERT_EQ(Store()->GetCurrentPage(), 2);
    Pickup().kind = 1, Pickup().container = 2, Pickup().index = 4, Pickup().count = 6;
    tabs->setSelectedTabAtIndex(0);
    EXPECT_EQ(Store()->GetCurrentPage(), 2);
    EXPECT_EQ(tabs->getSelectedTabIndex(), 2u);
}

TEST_F(StoreHouseTest, RightClickTakesOnlyClass19ItemsOut) {
    Put(3, 0, 19, 2, 7000);
    Put(3, 1, 5, 2);
    Put(2, 0, 19, 3, 7000);
    OpenStore();
    tb.Sim().ClearRequests();
    tb.RightClick("StorehouseFrame/Title");
    tb.RightClick(StoreSlot(1));
    EXPECT_EQ(tb.Requests().size(), 0u) << "not class 19";
    tb.RightClick("StorehouseFrame/Title");
    tb.RightClick(StoreSlot(0));
    EXPECT_TRUE(Requested("IRequestSender::MergeItem(3,0,2,0,2,0)"));
    EXPECT_TRUE(Pending(2, 0));
    EXPECT_TRUE(Pending(3, 0));
}

}  // namespace
