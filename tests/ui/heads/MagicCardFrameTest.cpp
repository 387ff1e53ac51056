// The magic card window: the grade grid, the selected card's page, the set buttons, the count edit
// and card making with its checks, one request per finished run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Testbed.h"
#include "frames/making/MakingFrames.h"
#include "frames/cards/MagicCardFrame.h"
#include "wendrel/RichEdit.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimCards.h"
#include "quenby/SimHelp.h"
#include "quenby/SimItems.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Tests the magic card window against the simulated game: two free functions first, then a fixture
// that loads demo cards, sets the hero's money, registers refusal hint texts and opens the frame
// by publishing a message. Tests act on the frame only through simulated clicks, mouse events and
// published messages. They then read window texts, the shown hints and the requests the sim
// recorded. The count checks depend on the selected card and on the bag's crystal count, so each
// test sets both before it presses or clicks. Making goes from ChangeBtn's checks to the
// MakingFrame, where each finished run sends at most one request.
TEST(MagicCardGrid, GradesFillTheirColumnsAndASeventhCardIsLeftOut) {
    // Each case pairs a grade and a position in its column with the expected slot. The
    // expectations give six slots per column, grades 50..59 first: grade 42 starts at 6, grade 30
    // at position 2 lands on 12+2=14, and grade 19 at position 5 on 24+5=29. Grades 9, 60 and 0
    // give -1, and so does position 6.
    struct Case {
        uint8_t grade, inColumn;
        int slot;
    } cases[] = {
        {51, 0, 0}, {59, 5, 5}, {42, 0, 6}, {30, 2, 14}, {11, 0, 24}, {19, 5, 29},
        {50, 6, -1},  // a full column: the seventh card would run into the next grade's column
        {9, 0, -1},   {60, 0, -1}, {0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KZ::CardGridSlot(c.grade, c.inColumn), c.slot) << int(c.grade) << " " << int(c.inColumn);
}

TEST(MagicCardMaxCount, StaminaMoneyAndMaterialsBoundTheCount) {
    // Material counts of kAny keep the materials out of the way, so only stamina and money bound
    // the count in those cases.
    constexpr uint32_t kAny = 0xFFFFFFFFu;
    // Reading the cases: stamina 55 at 10 each allows 5. A zero stamina cost yields the 10000
    // ceiling. The second balance divides the coin cost when it is above it (300/100=3); otherwise
    // the first does (1000/100=10). A balance at or below the cost sets no money limit. With no
    // coin cost, the smaller material count (4 against 7) wins.
    struct Case {
        const char* name;
        int32_t stamina;
        uint16_t staminaCost;
        uint32_t balance1, balance2, coinCost, m1, m2;
        int64_t expected;  // -1: no allowance at all
    } cases[] = {
        {"stamina bounds", 55, 10, 10000, 0, 100, kAny, kAny, 5},
        {"free stamina gives 10000", 0, 0, 0, 0, 100, kAny, kAny, 10000},
        {"second balance first", 100, 1, 10000, 300, 100, kAny, kAny, 3},
        {"first balance when the second is short", 100, 1, 1000, 50, 100, kAny, kAny, 10},
        {"a balance equal to the cost sets no money limit", 100, 1, 100, 0, 100, kAny, kAny, 100},
        {"materials bound last", 100, 1, 0, 0, 0, 4, 7, 4},
        {"nothing allows a card", 5, 10, 50, 50, 100, kAny, kAny, -1},
        {"stamina alone", 20, 10, 0, 0, 100, kAny, kAny, 2},
    };
    for (const Case& c : cases) {
        const auto got = KZ::MaxCardCount(c.stamina, c.staminaCost, c.balance1, c.balance2, c.coinCost, c.m1, c.m2);
        // An empty result is expected only where stamina cannot pay for one card (5 against a cost
        // of 10).
        if (c.expected < 0)
            EXPECT_FALSE(got.has_value()) << c.name;
        else
            EXPECT_EQ(got.value_or(0), static_cast<uint32_t>(c.expected)) << c.name;
    }
}

class MagicCardFrameTest : public ::testing::Test {
public:
    // Each test starts out of battle with 10000 money and one hint text per refusal id. Each text
    // is the id after a fixed prefix, so Hinted can tell which refusal appeared.
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoCards();
        tb.Sim().Hero().money = 10000;
        for (uint32_t id : {9151u, 9121u, 9119u, 9037u, 9120u})
            tb.Sim().SetHintText(id, L"拒绝" + std::to_wstring(id));
        // As the estate behaviour does: the window is fetched, then the message opens it.
        Cards();
        tb.Publish(0x200A5F);
    }
    // dynamic_cast on a pointer gives null if the dialog is not a CMagicCardFrame.
    KZ::CMagicCardFrame* Cards() {
        return dynamic_cast<KZ::CMagicCardFrame*>(tb.Wnd().GetDlg(L"MagicCardFrame", true));
    }
    CEGUI::Window* W(const std::string& name) { return tb.Window("MagicCardFrame/" + name); }
    std::wstring Text(const std::string& name) { return FromGuiString(W(name)->getText()); }
    // Selection responds to a left button-down on the card's root window, so the event is fired on
    // that window directly rather than through a click.
    void Press(int slot) {
        CEGUI::MouseEventArgs args(Cards()->CardRoot(slot));
        args.button = CEGUI::LeftButton;
        Cards()->CardRoot(slot)->fireEvent(CEGUI::Window::EventMouseButtonDown, args);
    }
    // Matches the exact text SetUp registered for the id, so it is true only when that refusal was
    // shown since the last ClearHints.
    bool Hinted(uint32_t id) {
        const auto hints = tb.Hints();
        return std::find(hints.begin(), hints.end(), L"拒绝" + std::to_wstring(id)) != hints.end();
    }
    void ClearHints() { tb.Mgr().GetHintMgr()->ClearShown(); }
    // rfind at position 0 tests for the prefix, keeping only card-making requests out of
    // everything the sim recorded.
    std::vector<std::string> MakeRequests() {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.rfind("IRequestSender::MakeMagicCard", 0) == 0)
                out.push_back(r);
        return out;
    }

    // Owns the simulated game and window manager; gtest builds a fresh fixture, and so a fresh
    // testbed, for each test.
    CTestbed tb;
};

TEST_F(MagicCardFrameTest, TheGridGroupsByGradeAndSelectsTheFirstCard) {
    ASSERT_TRUE(tb.Shown(L"MagicCardFrame"));
    auto* cards = Cards();
    // The first column holds two cards, so slot 2 stays hidden, while slots 6 and 24 start other
    // columns as CardGridSlot lays them out.
    EXPECT_EQ(cards->CardRoot(0)->getID(), 7001u);
    EXPECT_EQ(cards->CardRoot(1)->getID(), 7004u);
    EXPECT_EQ(cards->CardRoot(6)->getID(), 7002u);
    EXPECT_EQ(cards->CardRoot(24)->getID(), 7003u);
    EXPECT_FALSE(cards->CardRoot(2)->isVisible());
    EXPECT_EQ(cards->SelectedCard(), 7001u);
    EXPECT_EQ(Text("IllustratedBookDesc"), L"图鉴已收集");
    EXPECT_EQ(Text("Pet1Name1"), L"赤焰狐");
    EXPECT_EQ(Text("NowStamina"), L"55");
    EXPECT_EQ(Text("NowCoin1"), L"1234");
    EXPECT_EQ(Text("Icon1"), L"3/2");
    EXPECT_FALSE(W("ChangeBtn")->isDisabled());
    EXPECT_EQ(cards->MaxCount(), 1u) << "three crystals make one card of two";

    // Seven cards of grade 5 fill column 0 and leave the seventh out instead of the next column.
    auto& category = quenby::Cards().categories[1];
    // Each insert goes to the front, so after the loop the order is 7106 down to 7101, then the
    // cards already there. The six new cards fill slots 0..5 and push the earlier cards of that
    // grade out of the column.
    for (uint32_t id = 7101; id < 7107; ++id) {
        category.insert(category.begin(), STRU_CARD_CATEGORY_ENTRY{id, L"卡", 55});
        quenby::Cards().magicCards[id] = STRU_MAGIC_CARD{0, id, 1, 1, 0, 0, 0, 0, 1};
    }
    // Hiding the frame and publishing the open message again rebuilds the grid from the changed
    // category.
    tb.Wnd().HideFrameByName(L"MagicCardFrame");
    tb.Publish(0x200A5F);
    EXPECT_EQ(cards->CardRoot(0)->getID(), 7106u);
    EXPECT_EQ(cards->CardRoot(5)->getID(), 7101u);
    EXPECT_EQ(cards->CardRoot(6)->getID(), 7002u) << "grade 4 keeps its column";

    // An uncollected card cannot be made.
    quenby::Cards().categories[1] = {STRU_CARD_CATEGORY_ENTRY{7002, L"雪狼", 52}};
    // With only 7002 left it becomes the selected card, and because it is uncollected, making is
    // disabled.
    tb.Wnd().HideFrameByName(L"MagicCardFrame");
    tb.Publish(0x200A5F);
    EXPECT_EQ(cards->SelectedCard(), 7002u);
    EXPECT_EQ(Text("IllustratedBookDesc"), L"图鉴未收集");
    EXPECT_TRUE(W("ChangeBtn")->isDisabled());
}

TEST_F(MagicCardFrameTest, SetButtonsShowCompleteSetsAndTheirCards) {
    // Buttons 13..15 hold sets 0..2; set 2 needs card 7002, not collected.
    EXPECT_EQ(W("Button13")->getID(), 0u);
    EXPECT_EQ(W("Button15")->getID(), 2u);
    EXPECT_TRUE(Cards()->IsSetComplete(0));
    EXPECT_FALSE(Cards()->IsSetComplete(2));
    EXPECT_FALSE(Cards()->IsSetComplete(9)) << "a set without cards";
    // Hovering a set button, or the head button of its row on the matching category tab, shows the set.
    auto hover = [&](const std::string& name) {
        CEGUI::MouseEventArgs args(W(name));
        W(name)->fireEvent(CEGUI::Window::EventMouseMove, args);
    };
    hover("Button15");
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    auto* name = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TooltipsFrame/NameDesc"));
    ASSERT_NE(name, nullptr);
    // Set index 2 appears in the tooltip name with the number 3.
    EXPECT_NE(name->StreamOut().find(L"图鉴套装3"), std::wstring::npos);
    hover("HeadButton_5");  // row 4, category tab 0: button 13, set 0
    EXPECT_NE(name->StreamOut().find(L"图鉴套装1"), std::wstring::npos);
    // Clicking a set button replaces the grid with that set's cards in set order and hides the
    // slots after them.
    ASSERT_TRUE(tb.Click("MagicCardFrame/Button14"));
    EXPECT_EQ(Cards()->CardRoot(0)->getID(), 7001u) << "the set's cards fill the grid in order";
    EXPECT_EQ(Cards()->CardRoot(1)->getID(), 7004u);
    EXPECT_FALSE(Cards()->CardRoot(2)->isVisible());
}

TEST_F(MagicCardFrameTest, TheCountEditStaysWithinTheMaximum) {
    // Nine crystals at two per card give a maximum of 4.
    quenby::BagItems().items[{2, 10}].count = 9;
    // Selecting another card and then card 0 starts card 0 from a reset count.
    Press(1);
    Press(0);
    EXPECT_EQ(Cards()->MaxCount(), 4u);
    // Six increments would pass the maximum; the edit must stop at 4.
    for (int i = 0; i < 6; ++i)
        tb.Click("MagicCardFrame/MK1IncButton1");
    EXPECT_EQ(Text("MK1Edit01"), L"4");
    tb.Click("MagicCardFrame/MK1DecButton1");
    EXPECT_EQ(Text("MK1Edit01"), L"3");
    tb.RightClick("MagicCardFrame/MK1IncButton1");
    EXPECT_EQ(Text("MK1Edit01"), L"3") << "the right button does nothing";
    Press(0);
    EXPECT_EQ(Text("MK1Edit01"), L"3") << "the same card keeps the count";
    Press(1);
    EXPECT_EQ(Text("MK1Edit01"), L"0") << "another card resets it";
    Press(0);
    // MK1Btn00 fills the edit with the maximum count, 4 here.
    tb.Click("MagicCardFrame/MK1Btn00");
    EXPECT_EQ(Text("MK1Edit01"), L"4");

    // More than a byte holds: 256 crystals are 256, not 0.
    quenby::BagItems().items[{2, 10}].count = 256;
    tb.Publish(0x2005FA);
    EXPECT_EQ(Text("Icon1"), L"256/2");
}

TEST_F(MagicCardFrameTest, MakingChecksEachCostAndSendsOneRequestPerRun) {
    quenby::BagItems().items[{2, 10}].count = 9;
    Press(1);
    Press(0);
    // Each refusal breaks a single cost and names the hint id the frame must show for it. For
    // money, both the hero's money and the gold drop to 99, under the coin cost of 100 for one
    // card.
    struct Refusal {
        const char* name;
        std::function<void()> set;
        uint32_t text;
    } refusals[] = {
        {"count 0", [] {}, 9121},
        {"battle", [&] { tb.Sim().State().state = 1; }, 9151},
        {"stamina", [] { quenby::Items().heroInfo.anContribution[3] = 9; }, 9119},
        {"money", [&] { tb.Sim().Hero().money = 99; quenby::HelpWorld().gold = 99; }, 9037},
        {"material", [] { quenby::BagItems().items[{2, 10}].count = 1; }, 9120},
    };
    // Every pass first restores a state that allows two cards and then breaks one cost, so each
    // hint comes from that cost alone.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        tb.Sim().State().state = 0;
        quenby::Items().heroInfo.anContribution[3] = 55;
        tb.Sim().Hero().money = 10000;
        quenby::BagItems().items[{2, 10}].count = 9;
        // The count-0 case leaves the edit at 0; every other case asks for two cards.
        W("MK1Edit01")->setText(r.text == 9121 ? "0" : "2");
        r.set();
        // Hints are cleared before the click, so Hinted sees only this click's refusal.
        ClearHints();
        tb.Click("MagicCardFrame/ChangeBtn");
        EXPECT_TRUE(Hinted(r.text));
        EXPECT_FALSE(tb.Wnd().IsFrameVisible(L"MakingFrame", false));
    }
    // The passing state repeats the loop's reset, except that money equals exactly one card's
    // cost.
    tb.Sim().State().state = 0;
    quenby::Items().heroInfo.anContribution[3] = 55;
    tb.Sim().Hero().money = 100;  // equal to one card's cost: enough for the button
    quenby::BagItems().items[{2, 10}].count = 9;
    W("MK1Edit01")->setText("2");
    W("ChangeBtn")->setEnabled(true);
    ASSERT_TRUE(tb.Click("MagicCardFrame/ChangeBtn"));
    auto* making = dynamic_cast<KZ::CMakingFrame*>(tb.Wnd().GetDlg(L"MakingFrame", false));
    ASSERT_NE(making, nullptr);
    EXPECT_TRUE(tb.Wnd().IsFrameVisible(L"MakingFrame", false));
    // The MakingFrame takes its run count from the edit, 2 here.
    EXPECT_EQ(making->GetRunCount(), 2u);

    // Each publish of this message finishes one run, and each finished run that has the materials
    // sends one request.
    tb.Publish(0x20101D);
    tb.Publish(0x20101D);
    EXPECT_EQ(MakeRequests(), (std::vector<std::string>{"IRequestSender::MakeMagicCard(7001,10:9:9101:2)",
                                                       "IRequestSender::MakeMagicCard(7001,10:9:9101:2)"}));
    // With one crystal left, the third run finds too few materials.
    quenby::BagItems().items[{2, 10}].count = 1;
    tb.Publish(0x20101D);
    EXPECT_EQ(MakeRequests().size(), 2u) << "a run without the materials sends nothing";

    // The result: a text id is shown and the page refreshed.
    ClearHints();
    // The result message carries a hint id; the frame shows that hint and redraws the material
    // count, now 1/2.
    tb.Publish(0x200A64, 9120);
    EXPECT_TRUE(Hinted(9120));
    EXPECT_EQ(Text("Icon1"), L"1/2");
}

}  // namespace
