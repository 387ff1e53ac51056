// The teleport-flag window of the flag item, the firework editor and the firework pack.
#include <gtest/gtest.h>

#include "BagFixture.h"
#include "frames/items/BloodBagFrame.h"
#include "public/Trevalle/Basefun.h"
#include "frames/items/FlyEnsignFrame.h"
#include "frames/items/GiftFlowerEditFrame.h"
#include "quenby/SimChat.h"
#include "quenby/Letters.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimStore.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"

namespace {

using KZ::CFlyEnsignFrame;
using KZ::CGiftFlowerEditFrame;

// FlagTest puts a flag item (kind 9) at container 2, index 12 with 3 of 10 charges. The store
// holds one placed flag and one empty slot, plus two charge offers. Box turns each hint id into a
// kind-2 message box whose text is the id itself, which is why LastHint can be compared with
// strings like "4032".
class FlagTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        tolvane::AddMap(1001, L"长安");
        auto& flag = Put(2, 12, 9, 1, 106017101);
        flag.charges = 3;
        flag.chargeLimit = 10;
        auto& store = quenby::StoreWorld();
        STRU_FLY_FLAG placed;
        // The comma operator sets all five fields in one statement.
        placed.mapId = 1001, placed.marker1 = placed.marker2 = 1, placed.x = 120, placed.y = 88;
        std::wcsncpy(placed.note, L"城门", 12);
        store.flyFlags[0] = placed;
        store.flyFlags[1] = STRU_FLY_FLAG{};  // no map: "无", no place
        // Each pair is a charge count and a price in ingots, as the panel text "5次 10金元宝" shows
        // for the first. With 20 ingots, 35 is out of reach and 10 is not.
        store.flyPrices = {{5, 10}, {20, 35}};
        // Flag 64 in the cell flags keeps Record and Change enabled. NotesAreRecordedAndRenamed
        // removes it to disable both.
        quenby::World().cellFlags = {64};
        for (uint32_t id : {4032u, 7001u, 7099u, 8004u})
            Box(id);
    }
    void Box(uint32_t id) {
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        box.text = std::to_wstring(id);
        tb.Sim().SetHint(id, box);
    }
    CFlyEnsignFrame* Flags() { return dynamic_cast<CFlyEnsignFrame*>(tb.Wnd().GetDlg(L"FlyEnsignFrame", true)); }
    CEGUI::MultiColumnList* Grid() { return dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("FlyEnsignFrame/Grid")); }
    std::wstring Cell(unsigned row, unsigned column) {
        return FromGuiString(Grid()->getItemAtGridReference(CEGUI::MCLGridRef(row, column))->getText());
    }
    // The bag's right press on the flag item opens the window for it.
    void OpenFlags() {
        Open();
        RightTap(Slot(12));
    }
    // Selecting a row fires no click, so the tests send EventMouseClick themselves after
    // SelectRow.
    void SelectRow(unsigned row) {
        Grid()->clearAllSelections();
        Grid()->setItemSelectState(CEGUI::MCLGridRef(row, 0), true);
    }
};

TEST_F(FlagTest, ListsKnownPlacesAndAsksForTheRest) {
    OpenFlags();
    ASSERT_TRUE(tb.Shown(L"FlyEnsignFrame"));
    EXPECT_EQ(Flags()->GetFlagItemPos(), 12);
    ASSERT_EQ(Grid()->getRowCount(), 2u) << "the list stops at the first unknown flag";
    EXPECT_EQ(Cell(0, 0), L"长安");
    EXPECT_EQ(Cell(0, 1), L"120,88");
    EXPECT_EQ(Cell(0, 2), L"城门");
    EXPECT_EQ(Cell(1, 0), L"无");
    EXPECT_EQ(Cell(1, 1), L"");
    // Opening the window queries the flags once, and the success message below is expected to
    // query again.
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::QueryFlyFlags"), 1u);
    EXPECT_EQ(FromGuiString(tb.Window("FlyEnsignFrame/Text0")->getText()), L"3");
    // A success answer refreshes; a failure shows its text in a box.
    tb.Publish(MSG_200786, 0x80000000u, 0);
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::QueryFlyFlags"), 2u);
    tb.Publish(MSG_200786, 0x80000000u | 4032, 0);
    EXPECT_EQ(LastHint(), L"4032");
    tb.Click("MessageFrame/OKButton");
    tb.Click("FlyEnsignFrame/CloseButton");
    // Closing the window forgets the item, leaving kNoItem.
    EXPECT_EQ(Flags()->GetFlagItemPos(), CFlyEnsignFrame::kNoItem);
}

TEST_F(FlagTest, FliesOnlyToAPlaceWithAMap) {
    OpenFlags();
    tb.Sim().ClearRequests();
    // A row without a map leaves Ok disabled after the click on it.
    SelectRow(1);
    // One click argument object is fired for both rows. Only the row with a map (row 0) enables
    // Ok.
    CEGUI::MouseEventArgs click(Grid());
    click.button = CEGUI::LeftButton;
    Grid()->fireEvent(CEGUI::Window::EventMouseClick, click);
    EXPECT_TRUE(tb.Window("FlyEnsignFrame/Ok")->isDisabled());
    SelectRow(0);
    Grid()->fireEvent(CEGUI::Window::EventMouseClick, click);
    EXPECT_FALSE(tb.Window("FlyEnsignFrame/Ok")->isDisabled());
    tb.Click("FlyEnsignFrame/Ok");
    // The request carries the item's index 12 and the chosen row 0.
    EXPECT_TRUE(Requested("IRequestSender::FlyToFlag(12,0)"));
    // A status that bars flying, and an item the hero may not use now.
    quenby::StoreWorld().statuses.insert(54);
    tb.Click("FlyEnsignFrame/Title");
    tb.Click("FlyEnsignFrame/Ok");
    EXPECT_EQ(LastHint(), L"4032");
    quenby::StoreWorld().statuses.clear();
    quenby::BagItems().items[{2, 12}].usable = false;
    tb.Sim().ClearRequests();
    // The box left from the refusal is dismissed before Ok is pressed again.
    tb.Click("MessageFrame/OKButton");
    tb.Click("FlyEnsignFrame/Ok");
    EXPECT_EQ(LastHint(), L"7001");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::FlyToFlag"), 0u);
}

TEST_F(FlagTest, NotesAreRecordedAndRenamed) {
    OpenFlags();
    SelectRow(0);
    tb.Click("FlyEnsignFrame/Change");
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    tb.Window("MessageFrame/InputText")->setText(ToGuiString(L"新名字"));
    tb.Click("MessageFrame/OKButton");
    // The request names row 0, then 2, then the new note. The grid cell shows the new note
    // straight away.
    EXPECT_TRUE(Requested("IRequestSender::SetFlyFlag(0,2,新名字)"));
    EXPECT_EQ(Cell(0, 2), L"新名字");
    // Cancel sends nothing.
    tb.Sim().ClearRequests();
    tb.Click("FlyEnsignFrame/Record");
    tb.Click("MessageFrame/CancelButton");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::SetFlyFlag"), 0u);
    // Without the cell flag neither recording nor renaming is offered.
    quenby::World().cellFlags.clear();
    // Refresh re-reads the cell flags; without 64 both buttons are disabled.
    Flags()->Refresh();
    EXPECT_TRUE(tb.Window("FlyEnsignFrame/Record")->isDisabled());
    EXPECT_TRUE(tb.Window("FlyEnsignFrame/Change")->isDisabled());
}

TEST_F(FlagTest, BuyingCharges) {
    quenby::ChatWorld().goldIngots = 20;
    OpenFlags();
    // The panel is found as the parent of child id 4. In these tests child 1 is the first offer, 2
    // the second and 4 the buy button.
    CEGUI::Window* panel = tb.Window("FlyEnsignFrame/Grid")->getChildRecursive(4)->getParent();
    tb.Click("FlyEnsignFrame/Add");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(FromGuiString(panel->getChildRecursive(1)->getText()), L"5次 10金元宝");
    // Buying with no offer chosen sends nothing and only closes the panel.
    tb.Sim().ClearRequests();
    CEGUI::WindowEventArgs none(panel->getChildRecursive(4));
    panel->getChildRecursive(4)->fireEvent(CEGUI::Window::EventMouseClick, none);
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::BuyFlyCharges"), 0u);
    EXPECT_FALSE(panel->isVisible());
    // An offer above the ingots held is refused; one within them is bought.
    panel->setVisible(true);
    // The second offer costs 35 against 20 ingots held, so hint 8004 is expected and nothing is
    // bought.
    for (CEGUI::uint id : {2u, 4u}) {
        CEGUI::WindowEventArgs e(panel->getChildRecursive(id));
        panel->getChildRecursive(id)->fireEvent(CEGUI::Window::EventMouseClick, e);
    }
    EXPECT_EQ(LastHint(), L"8004");
    tb.Click("MessageFrame/OKButton");
    // The first offer costs 10 of the 20 ingots and buys 5 charges for item index 12.
    for (CEGUI::uint id : {1u, 4u}) {
        CEGUI::WindowEventArgs e(panel->getChildRecursive(id));
        panel->getChildRecursive(id)->fireEvent(CEGUI::Window::EventMouseClick, e);
    }
    EXPECT_TRUE(Requested("IRequestSender::BuyFlyCharges(12,5)"));
    // A full flag sells no charges.
    quenby::BagItems().items[{2, 12}].charges = 10;
    tb.Click("FlyEnsignFrame/Add");
    EXPECT_EQ(LastHint(), L"7099");
}

// FireworkTest puts three kind-49 items at (2, 6) with two stored texts, a hero with id 100 and a
// player 200 with a scene name. It injects a clock that returns now, so the test fixes the time
// the editor sees.
class FireworkTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        Put(2, 6, 49, 3, 320001);
        quenby::StoreWorld().fireworkTexts[320001] = {L"生日快乐", L"天天开心"};
        tb.Sim().Hero().id = 100;
        // operator[] is used only to create an entry for player 200.
        quenby::World().players[200];
        quenby::MenuWorld().sceneNames[200] = L"阿青";
        for (uint32_t id : {7093u, 7098u, 7105u, 7107u, 7092u})
            Hint(id);
        CGiftFlowerEditFrame::SetClock([this] { return now; });
    }
    // The clock is removed so the editor does not keep calling into a finished fixture.
    void TearDown() override { CGiftFlowerEditFrame::SetClock(nullptr); }
    CGiftFlowerEditFrame* Editor() {
        return dynamic_cast<CGiftFlowerEditFrame*>(tb.Wnd().GetDlg(L"GiftFlowerEditFrame", true));
    }
    void Message(const std::wstring& text) { tb.Window("GiftFlowerEditFrame/Edit0_0")->setText(ToGuiString(text)); }
    std::time_t now = 1000;
};

TEST_F(FireworkTest, MessagesAreCheckedBeforeTheFireworkGoes) {
    Open();
    RightTap(Slot(6));
    ASSERT_TRUE(tb.Shown(L"GiftFlowerEditFrame"));
    EXPECT_EQ(FromGuiString(tb.Window("GiftFlowerEditFrame/Edit0_0")->getText()), L"生日快乐");
    quenby::LettersWorld().refusedWords = {L"坏"};
    struct Case {
        const char* what;
        std::wstring message;
        std::wstring hint;  // "" accepted
        std::time_t at;
    };
    // 31 characters are refused and 30 accepted, so 30 is the longest message. The 30-character
    // case is accepted at 1000. At 1010, 10 s later, the next use is refused with 7107, and at
    // 1011 it goes.
    const std::vector<Case> cases = {
        {"31 characters", std::wstring(31, L'好'), L"7093", 1000},
        {"empty", L"", L"7105", 1000},
        {"a refused word", L"坏话", L"7098", 1000},
        {"30 characters", std::wstring(30, L'好'), L"", 1000},
        {"10 seconds later", L"again", L"7107", 1010},
        {"11 seconds later", L"again", L"", 1011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        now = c.at;
        // Pending marks are cleared so Pending(2, 6) reflects only this case's use.
        quenby::BagItems().pending.clear();
        // An accepted use closes both the editor and the bag, so the next case opens them again.
        if (!tb.Shown(L"GiftFlowerEditFrame")) {
            EXPECT_FALSE(tb.Shown(L"PlayerItemFrame")) << "the editor closes the bag with it";
            Open();
            RightTap(Slot(6));
        }
        tb.Sim().ClearRequests();
        Message(c.message);
        const size_t hints = tb.Hints().size();
        tb.Click("GiftFlowerEditFrame/Title");
        tb.Click("GiftFlowerEditFrame/UseBtn");
        if (c.hint.empty()) {
            // The request carries the hero's id 100 as target and the message in UTF-8.
            EXPECT_TRUE(Requested("IHero::UseItem(2,6,100," + WideToUtf8String(c.message) + ")"));
            EXPECT_FALSE(tb.Shown(L"GiftFlowerEditFrame"));
            EXPECT_TRUE(Pending(2, 6));
        } else {
            ASSERT_GT(tb.Hints().size(), hints);
            EXPECT_EQ(LastHint(), c.hint);
            EXPECT_EQ(tb.Sim().CountRequests("IHero::UseItem"), 0u);
            EXPECT_TRUE(tb.Shown(L"GiftFlowerEditFrame"));
        }
    }
}

TEST_F(FireworkTest, PackOpensTheEditorForTheMenuTarget) {
    Put(2, 9, 49, 1, 320001);
    Put(2, 11, 5, 1);
    auto* pack = dynamic_cast<KZ::CBloodBagFrame*>(tb.Wnd().GetDlg(L"BloodBagFrame", true));
    tb.Wnd().ShowFrame(L"BloodBagFrame", true, true);
    pack->SetTarget(200);
    pack->ClampToScreen();
    // The two entries are the two kind-49 items. Slot 0 shows 3, the count of the item at index 6,
    // and slot 1 leads to the item at index 9.
    EXPECT_EQ(pack->GetEntryCount(), 2);
    EXPECT_EQ(std::string(tb.Window("BloodBagFrame/SellItemSlot0")->getText().c_str()), "3");
    // A press on a blank slot opens nothing.
    tb.RightClick("BloodBagFrame/SellItemSlot5");
    EXPECT_FALSE(tb.Shown(L"GiftFlowerEditFrame"));
    tb.RightClick("BloodBagFrame/Name");
    tb.RightClick("BloodBagFrame/SellItemSlot1");
    ASSERT_TRUE(tb.Shown(L"GiftFlowerEditFrame"));
    EXPECT_FALSE(tb.Shown(L"BloodBagFrame"));
    // The menu's target comes first in the target box, then the hero.
    auto* targets = dynamic_cast<CEGUI::Combobox*>(tb.Window("GiftFlowerEditFrame/ShopBagEdit0"));
    ASSERT_EQ(targets->getItemCount(), 2u);
    EXPECT_EQ(FromGuiString(targets->getText()), L"阿青");
    tb.Click("GiftFlowerEditFrame/UseBtn");
    EXPECT_TRUE(Requested("IHero::UseItem(2,9,200,生日快乐)"));
    // Used on the same player again, the target is offered once.
    now += 60;
    tb.Wnd().ShowFrame(L"BloodBagFrame", true, true);
    tb.RightClick("BloodBagFrame/Name");
    tb.RightClick("BloodBagFrame/SellItemSlot1");
    // Player 200 is the target again, and the box still holds two entries without a duplicate.
    EXPECT_EQ(targets->getItemCount(), 2u);
}

}  // namespace
