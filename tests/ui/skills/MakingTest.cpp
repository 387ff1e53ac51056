// The making windows reached the way the player reaches them: the skill book's production button,
// the formulation tree, the count buttons and field, the make button, the progress window driven by
// its once-a-second step and the game's results, the material chooser and the newbie gift notice.
#include <gtest/gtest.h>

#include "SkillTestSupport.h"
#include "Mgr/GuiMgr.h"
#include "behaviour/StateHelpers.h"
#include "frames/making/MakingFrames.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimMaking.h"
#include "quenby/SimSheet.h"

using namespace KZ;

namespace {
const char* const kRed = "tl:FFFF0103 tr:FFFF0103 bl:FFFF0103 br:FFFF0103";
const char* const kWhite = "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF";

class MakingTest : public ::testing::Test, public SkillBed {
protected:
    MakingTest() {
        quenby::FillDemoMaking();
        tb.Sim().SetHintText(9151, L"战斗中不能制作");
        tb.Sim().SetHintText(16026, L"摆摊时不能制作");
        tb.Sim().SetHintText(9107, L"精力不足");
        tb.Sim().SetHintText(21003, L"背包已满");
    }
    CMakeFrame* Make() { return Frame<CMakeFrame>(L"MakeFrame"); }
    CMakingFrame* Progress() { return Frame<CMakingFrame>(L"MakingFrame"); }
    void Open(uint8_t kind = 2) {
        Make()->SetLifePro(kind);
        tb.Wnd().ShowFrame(L"MakeFrame", true, true);
    }
    CEGUI::Tree* Tree() { return dynamic_cast<CEGUI::Tree*>(tb.Window("MakeFrame/FormulationTree")); }
    CEGUI::TreeItem* Item(const std::string& text) {
        CEGUI::Tree* tree = Tree();
        return tree ? tree->findFirstItemWithText(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str())))
                    : nullptr;
    }
    // Opens the groups (as the player does) and selects the item.
    void Choose(const std::string& text) {
        for (const char* group : {"兵器", "护具"})
            if (CEGUI::TreeItem* g = Item(group))
                if (!g->getIsOpen())
                    g->toggleIsOpen();
        CEGUI::TreeItem* item = Item(text);
        ASSERT_NE(item, nullptr) << text;
        Tree()->clearAllSelections();
        Tree()->setItemSelectState(item, true);
    }
    void SetCount(const std::string& text) {
        tb.Window("MakeFrame/MK1Edit01")->setText(text);
        CEGUI::KeyEventArgs key(tb.Window("MakeFrame/MK1Edit01"));
        tb.Window("MakeFrame/MK1Edit01")->fireEvent(CEGUI::Window::EventKeyUp, key, CEGUI::Window::EventNamespace);
    }
    // The once-a-second steps of the progress window.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i)
            Progress()->OnUpdate();
    }
};
}  // namespace

TEST_F(MakingTest, TreeListsGroupsWithLevelColoursAndShowsTheFormulation) {
    quenby::Making().formulations[303].level = 5;  // above the profession
    quenby::Making().formulations[302].name.clear();
    Open();
    EXPECT_EQ(Text("MakeFrame/Trained"), "40/120");
    const struct {
        const char* text;
        uint32_t colour;
    } items[] = {{"兵器", 0xFFFBD98F}, {"精铁剑", 0xFFFBFF00}, {"未知配方", 0xFF00D343}, {"皮甲", 0xFFFAF7DD}};
    for (const auto& i : items) {
        SCOPED_TRACE(i.text);
        auto* item = dynamic_cast<CEGUI::TreeItem*>(Item(i.text));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTextColours().d_top_left.getARGB(), i.colour);
    }
    EXPECT_FALSE(Item("兵器")->getIsOpen());

    // Bag: 9 iron, 3 charcoal; the sword needs 2 iron and 1 charcoal: 3 can be made.
    Choose("精铁剑");
    EXPECT_EQ(Make()->GetSelectedFormulation(), 301);
    EXPECT_EQ(Text("MakeFrame/MK1Slot00Text"), "精铁剑");
    EXPECT_EQ(tb.Window("MakeFrame/MK1ItemSlot00")->getID(), 6001u);
    EXPECT_EQ(Text("MakeFrame/MK1Slot0Text2"), "9/2");
    EXPECT_EQ(Text("MakeFrame/MK1Slot1Text1"), "木炭");
    EXPECT_EQ(tb.Window("MakeFrame/MK1ItemSlot2")->getID(), 0xFFFFFFFFu);
    EXPECT_EQ(Text("MakeFrame/MK1Edit01"), "1");
    EXPECT_EQ(Text("MakeFrame/MK1SlotText1"), "5/100");
    EXPECT_FALSE(tb.Window("MakeFrame/MK2ChangeBtn1")->isDisabled());

    // Short of hides: the leather's material shows red.
    Choose("皮甲");
    EXPECT_EQ(Text("MakeFrame/MK1Slot0Text2"), "2/3");
    EXPECT_EQ(std::string(tb.Window("MakeFrame/MK1ItemSlot0")->getProperty("ImageColours").c_str()), kRed);
    EXPECT_EQ(Text("MakeFrame/MK1Edit01"), "0");
    // A group clears the selection and the slots.
    Choose("护具");
    EXPECT_EQ(Make()->GetSelectedFormulation(), -1);
    EXPECT_EQ(Text("MakeFrame/MK1Slot0Text1"), "");

    // The top level shows no proficiency needed; a reshow reselects the formulation.
    Choose("精铁剑");
    quenby::FindLifePro(2)->level = 10;
    tb.Wnd().HideFrameByName(L"MakeFrame");
    tb.Wnd().ShowFrame(L"MakeFrame", true, true);
    EXPECT_EQ(Text("MakeFrame/Trained"), "40/--");
    EXPECT_EQ(Text("MakeFrame/MK1Slot00Text"), "精铁剑");
    EXPECT_TRUE(Item("兵器")->getIsOpen());
}

TEST_F(MakingTest, CountFieldFollowsTheButtonsAndTheLimit) {
    Open();
    Choose("精铁剑");  // 3 can be made
    const struct {
        const char* action;
        const char* before;
        const char* after;
        const char* energy;
    } steps[] = {
        {"MakeFrame/MK1IncButton1", "2", "3", "15/100"},
        {"MakeFrame/MK1IncButton1", "3", "3", "15/100"},  // stops at the maximum
        {"MakeFrame/MK1DecButton1", "1", "0", "0/100"},
        {"MakeFrame/MK1DecButton1", "0", "0", "0/100"},  // stops at 0
        {"MakeFrame/MK1Btn00", "0", "3", "15/100"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " from " + s.before);
        tb.Window("MakeFrame/MK1Edit01")->setText(s.before);
        tb.Click(s.action);
        EXPECT_EQ(Text("MakeFrame/MK1Edit01"), s.after);
        EXPECT_EQ(Text("MakeFrame/MK1SlotText1"), s.energy);
    }
    // Typed counts above the maximum become the maximum; 65537 reads as the 16-bit 1.
    const struct {
        const char* typed;
        const char* shown;
    } typed[] = {{"2", "2"}, {"40", "3"}, {"65537", "65537"}, {"7x", "3"}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed);
        SetCount(t.typed);
        EXPECT_EQ(Text("MakeFrame/MK1Edit01"), t.shown);
    }
    tb.Window("MakeFrame/MK1Edit01")->setText("65537");
    EXPECT_EQ(Make()->ReadCount(), 1);
}

TEST_F(MakingTest, MakeClickRefusals) {
    Open();
    Choose("精铁剑");
    // In battle.
    tb.Sim().State().state = 1;
    tb.Click("MakeFrame/MK1Btn01");
    EXPECT_TRUE(HintShown(L"战斗中不能制作"));
    tb.Sim().State().state = 2;
    // A count of 0 does nothing.
    tb.Window("MakeFrame/MK1Edit01")->setText("0");
    tb.Sim().ClearRequests();
    tb.Click("MakeFrame/MK1Btn01");
    EXPECT_TRUE(Requests("IFormulationHelper::StartMaking").empty());
    // Energy below one product's cost: shown, silent, shown.
    quenby::Sheet().values.nValues[3] = 4;
    tb.Window("MakeFrame/MK1Edit01")->setText("1");
    size_t shown = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t before = tb.Hints().size();
        tb.Click("MakeFrame/MK1Btn01");
        shown += tb.Hints().size() > before ? 1 : 0;
    }
    EXPECT_EQ(shown, 2u);
    EXPECT_TRUE(Requests("IFormulationHelper::StartMaking").empty());
}

TEST_F(MakingTest, RunTimesEachProductAndReturnsTheMakingWindow) {
    Open();
    Choose("精铁剑");
    tb.Window("MakeFrame/MK1Edit01")->setText("3");
    tb.Sim().ClearRequests();
    tb.Click("MakeFrame/MK1Btn01");
    EXPECT_EQ(Requests("IFormulationHelper::StartMaking"), std::vector<std::string>{"IFormulationHelper::StartMaking(3)"});
    EXPECT_TRUE(tb.Shown(L"MakingFrame"));
    EXPECT_FALSE(tb.Shown(L"MakeFrame"));
    EXPECT_TRUE(Tree()->isDisabled());
    EXPECT_EQ(Text("MakingFrame/ProductDesc"), "1/3");
    for (int product = 1; product <= 3; ++product) {
        SCOPED_TRACE(product);
        Seconds(4);
        EXPECT_TRUE(Requests("IFormulationHelper::MakeRQ").size() == static_cast<size_t>(product - 1));
        Seconds(1);  // five seconds per product
        EXPECT_EQ(Requests("IFormulationHelper::MakeRQ").size(), static_cast<size_t>(product));
        Seconds(3);  // no second request while the result is awaited
        EXPECT_EQ(Requests("IFormulationHelper::MakeRQ").size(), static_cast<size_t>(product));
        tb.Publish(0x200594, 0x80000000u);
        if (product < 3) {
            EXPECT_EQ(Text("MakingFrame/ProductDesc"), std::to_string(product + 1) + "/3");
        }
    }
    EXPECT_FALSE(tb.Shown(L"MakingFrame"));
    EXPECT_TRUE(tb.Shown(L"MakeFrame"));
    EXPECT_FALSE(Tree()->isDisabled());
    EXPECT_FALSE(quenby::Making().making);

    // A failure code ends the run with its text.
    tb.Sim().SetHintText(9160, L"制作失败");
    tb.Window("MakeFrame/MK1Edit01")->setText("2");
    tb.Click("MakeFrame/MK1Btn01");
    Seconds(5);
    tb.Publish(0x200594, 9160);
    EXPECT_TRUE(HintShown(L"制作失败"));
    EXPECT_TRUE(tb.Shown(L"MakeFrame"));
    EXPECT_FALSE(quenby::Making().making);
}

TEST_F(MakingTest, CountsAboveAByteAreCarriedWhole) {
    quenby::BagItems().items[{2, 0}].count = 900;
    quenby::BagItems().items[{2, 1}].count = 400;
    quenby::Sheet().values.nValues[3] = 5000;
    Open();
    Choose("精铁剑");
    for (const char* count : {"256", "300"}) {
        SCOPED_TRACE(count);
        tb.Window("MakeFrame/MK1Edit01")->setText(count);
        tb.Sim().ClearRequests();
        tb.Click("MakeFrame/MK1Btn01");
        EXPECT_EQ(Requests("IFormulationHelper::StartMaking"),
                  std::vector<std::string>{std::string("IFormulationHelper::StartMaking(") + count + ")"});
        EXPECT_EQ(Text("MakingFrame/ProductDesc"), std::string("1/") + count);
        tb.Click("MakingFrame/StopButton");
        EXPECT_TRUE(tb.Shown(L"MakeFrame"));
    }
}

TEST_F(MakingTest, FullBagEndsTheRunCleanlyAlsoAfterTheRequest) {
    Open();
    Choose("精铁剑");
    tb.Window("MakeFrame/MK1Edit01")->setText("3");
    tb.Click("MakeFrame/MK1Btn01");
    Seconds(5);  // the first request goes out
    tb.Publish(0x200594, 0x80000000u);
    Seconds(5);  // and the second
    EXPECT_EQ(Requests("IFormulationHelper::MakeRQ").size(), 2u);
    // The bag fills while the second result is awaited.
    quenby::BagItems().managerPlace = -1;
    Seconds(1);
    EXPECT_TRUE(HintShown(L"背包已满"));
    EXPECT_FALSE(tb.Shown(L"MakingFrame"));
    EXPECT_TRUE(tb.Shown(L"MakeFrame"));
    EXPECT_FALSE(Tree()->isDisabled());
    EXPECT_FALSE(quenby::Making().making);
}

TEST_F(MakingTest, ChooserListsCandidatesAndHandsTheirIndex) {
    // Candidate 0 has no information record: row 0 shows candidate 1 and hands index 1.
    quenby::Items().templates[7101].tipData.reset();
    Open();
    Choose("精铁剑");
    tb.Click("MakeFrame/MK2ChangeBtn1");
    EXPECT_TRUE(tb.Shown(L"ChooseMaterialFrame"));
    EXPECT_EQ(Text("0MaterialItem/Name"), "磨刀石");
    EXPECT_EQ(Text("0MaterialItem/Count"), "0/1");
    EXPECT_EQ(tb.Window("1MaterialItem")->getID(), 0xFFFFFFFFu);
    EXPECT_FALSE(Down("0MaterialItem", CEGUI::RightButton));
    EXPECT_TRUE(tb.Shown(L"ChooseMaterialFrame"));
    Down("0MaterialItem");
    EXPECT_FALSE(tb.Shown(L"ChooseMaterialFrame"));
    EXPECT_EQ(Make()->GetEffectItem(), 7102u);
    EXPECT_EQ(Make()->GetEffectIndex(), 1);
    EXPECT_EQ(Text("MakeFrame/MK2Slot00Text2"), "0/1");
    EXPECT_EQ(std::string(tb.Window("MakeFrame/MK2ItemSlot00")->getProperty("ImageColours").c_str()), kRed);
    // An empty row clears the effect item.
    tb.Click("MakeFrame/MK2ChangeBtn1");
    Down("1MaterialItem");
    EXPECT_EQ(Make()->GetEffectItem(), 0xFFFFFFFFu);
    EXPECT_EQ(Make()->GetEffectIndex(), 255);
    (void)kWhite;
}

TEST_F(MakingTest, SkillBookOpensTheMakingWindowOnItsProfession) {
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
    Frame<CPlayerSkillFrame>(L"PlayerSkillFrame")->SelectPage(3);
    Down("PlayerSkillFrame/LFImage1_3");  // the smith
    tb.Click("PlayerSkillFrame/ProduceBtn");
    EXPECT_TRUE(tb.Shown(L"MakeFrame"));
    EXPECT_NE(Item("精铁剑"), nullptr);
}

TEST_F(MakingTest, GiftNoticeShowsTheGiftAndOpensTheBag) {
    LastGiftItem() = 6001;
    tb.Wnd().ShowFrame(L"TyroGiftHintFrame", true, true);
    auto* hint = Frame<CTyroGiftHintFrame>(L"TyroGiftHintFrame");
    CFormatText text;
    STRU_FORMAT_TEXT run;
    text.AppendString(run, L"恭喜，您获得了第1份礼物精铁剑！");
    hint->SetHintText(text);
    EXPECT_EQ(tb.Window("TyroGiftHintFrame/GiftIcon")->getID(), 6001u);
    EXPECT_EQ(tb.Window("TyroGiftHintFrame/Text")->getFont()->getName(), "Gift");
    // A second gift without an icon still names its item for the tooltip.
    LastGiftItem() = 424242;
    hint->SetHintText(text);
    EXPECT_EQ(tb.Window("TyroGiftHintFrame/GiftIcon")->getID(), 424242u);
    Down("TyroGiftHintFrame/GiftIcon");
    EXPECT_FALSE(tb.Shown(L"TyroGiftHintFrame"));
    EXPECT_TRUE(tb.Shown(L"PlayerItemFrame"));
}

// The game's refresh messages reach the window only while it is shown.
TEST_F(MakingTest, RefreshMessagesActOnlyWhileShown) {
    Open();
    Choose("精铁剑");
    EXPECT_EQ(Text("MakeFrame/MK1Slot0Text2"), "9/2");
    quenby::BagItems().items[{2, 0}].count = 1;
    tb.Publish(0x20043B);
    EXPECT_EQ(Text("MakeFrame/MK1Slot0Text2"), "1/2");
    EXPECT_EQ(std::string(tb.Window("MakeFrame/MK1ItemSlot0")->getProperty("ImageColours").c_str()), kRed);

    quenby::Making().formulations[304] = quenby::Making().formulations[303];
    quenby::Making().formulations[304].id = 304;
    quenby::Making().formulations[304].name = L"藤甲";
    quenby::FindLifePro(2)->groups[2].push_back(304);
    tb.Publish(0x20059E);
    EXPECT_NE(Item("藤甲"), nullptr);

    quenby::FindLifePro(2)->groups[2] = {303};
    tb.Wnd().HideFrameByName(L"MakeFrame");
    tb.Publish(0x20059E);
    tb.Publish(0x20043B);
    EXPECT_NE(Item("藤甲"), nullptr);  // hidden: the tree is left as it was
}

// Closing: the right button does nothing; the left one hides the window and the chooser and stops
// the run. The stall window refuses every other make click.
TEST_F(MakingTest, CloseAndStallRefusal) {
    Open();
    Choose("精铁剑");
    tb.Click("MakeFrame/MK2ChangeBtn1");
    ASSERT_TRUE(tb.Shown(L"ChooseMaterialFrame"));
    EXPECT_FALSE(Fire("MakeFrame/CloseButton", CEGUI::Window::EventMouseClick, CEGUI::RightButton));
    EXPECT_TRUE(tb.Shown(L"MakeFrame"));
    tb.Sim().ClearRequests();
    Fire("MakeFrame/CloseButton", CEGUI::Window::EventMouseClick);
    EXPECT_FALSE(tb.Shown(L"MakeFrame"));
    EXPECT_FALSE(tb.Shown(L"ChooseMaterialFrame"));
    EXPECT_EQ(Requests("IFormulationHelper::StopMaking").size(), 1u);

    Open();
    Choose("精铁剑");
    tb.Wnd().ShowFrame(L"BazaarFrame", true, true);
    ASSERT_TRUE(tb.Shown(L"BazaarFrame"));
    tb.Window("MakeFrame/MK1Edit01")->setText("1");
    size_t shown = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t before = tb.Hints().size();
        Fire("MakeFrame/MK1Btn01", CEGUI::Window::EventMouseClick);
        shown += tb.Hints().size() > before ? 1 : 0;
    }
    EXPECT_EQ(shown, 2u);
    EXPECT_TRUE(HintShown(L"摆摊时不能制作"));
    EXPECT_TRUE(Requests("IFormulationHelper::StartMaking").empty());
}

// The run timed by the interface's own clock: the update list's once-a-second step sends the
// request after the product's seconds, the frame tick fills the bar.
TEST_F(MakingTest, RunFollowsTheFrameClock) {
    Open();
    Choose("精铁剑");
    tb.Window("MakeFrame/MK1Edit01")->setText("1");
    tb.Sim().ClearRequests();
    tb.Click("MakeFrame/MK1Btn01");
    ASSERT_TRUE(tb.Shown(L"MakingFrame"));
    for (int i = 0; i < 40; ++i)
        tb.Tick(100);  // four seconds
    EXPECT_TRUE(Requests("IFormulationHelper::MakeRQ").empty());
    auto* bar = dynamic_cast<CEGUI::ProgressBar*>(tb.Window("MakingFrame/Progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->getProgress(), 0.5f);
    EXPECT_LE(bar->getProgress(), 0.8f + 0.05f);
    for (int i = 0; i < 12; ++i)
        tb.Tick(100);
    EXPECT_EQ(Requests("IFormulationHelper::MakeRQ").size(), 1u);
    tb.Publish(0x200594, 0x80000000u);
    EXPECT_FALSE(tb.Shown(L"MakingFrame"));
    EXPECT_TRUE(tb.Shown(L"MakeFrame"));
}

// A card run: a full bag and the stop button both bring the making window back.
TEST_F(MakingTest, CardRunEndsOnAFullBagOrTheStopButton) {
    for (bool fullBag : {true, false}) {
        SCOPED_TRACE(fullBag ? "full bag" : "stop button");
        quenby::BagItems().managerPlace = 10;
        tb.Wnd().HideFrameByName(L"MakeFrame");
        CMakingFrame* run = Progress();
        run->SetRunCount(2);
        run->Begin(2);
        run->SetRequestFlags(false, true);
        CGuiMgr::GetInstance()->AddUpdateDlg(run);
        tb.Wnd().ShowFrame(L"MakingFrame", true, false);
        EXPECT_EQ(Text("MakingFrame/ProductDesc"), "1/2");
        if (fullBag) {
            quenby::BagItems().managerPlace = -1;
            Seconds(2);
            EXPECT_TRUE(HintShown(L"背包已满"));
        } else {
            tb.Click("MakingFrame/StopButton");
        }
        EXPECT_FALSE(tb.Shown(L"MakingFrame"));
        EXPECT_TRUE(tb.Shown(L"MakeFrame"));
        EXPECT_FALSE(quenby::Making().making);
    }
}
