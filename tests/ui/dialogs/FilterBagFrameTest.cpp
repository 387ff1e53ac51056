// The resource item picker: what it lists from the main bag, its slot looks and description, the
// single and area planting requests and what it refuses.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/common/MenuTargetFrames.h"
#include "behaviour/GuiNormalBehavior.h"
#include "data/ItemData.h"
#include "frames/common/CommonProgressFrame.h"
#include "frames/common/FilterBagFrame.h"
#include "Mgr/MsgIds.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Returns true only when a recorded request string matches the text exactly, so argument
// formatting must match too; an empty request list gives false.
bool HasRequest(CTestbed& tb, const std::string& text) {
    for (const std::string& r : tb.Requests())
        if (r == text)
            return true;
    return false;
}

// Each test builds its own testbed; SetUp publishes the state change and gives bag 2 forty
// positions before any frame is opened.
class FilterBagTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);  // the walking state
        quenby::BagItems().bagSizes[2] = 40;
    }
    KZ::CFilterBagFrame* Picker() {
        return dynamic_cast<KZ::CFilterBagFrame*>(tb.Wnd().GetDlg(L"FilterBagFrame", true));
    }
    CGuiNormalBehavior* Normal() { return dynamic_cast<CGuiNormalBehavior*>(tb.Mgr().GetCurrentBehavior()); }
    // Writes into bag 2 at the given position, replacing whatever was there; every item gets the
    // same icon rectangle, and by default a count of 1 and type 1000.
    void Put(int32_t pos, uint8_t kind, uint16_t count = 1, uint32_t typeId = 1000) {
        quenby::SimBagItem item;
        item.icon = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
        item.kind = kind;
        item.count = count;
        item.typeId = typeId;
        quenby::BagItems().items[{2, pos}] = item;
    }
    // The kind filter and list mode are set before the frame is shown, and the tests check the
    // grid right after the show, so a later change of filter needs the frame shown again.
    void Open(uint8_t kind, uint8_t mode = 0) {
        Picker()->SetKindFilter(kind);
        Picker()->SetListMode(mode);
        tb.Wnd().ShowFrame(L"FilterBagFrame", true, true);
    }
    std::string Slot(int i) { return "FilterBagFrame/ItemSlot" + std::to_string(i); }
    // Reads a CEGUI property of a grid slot as a plain string, for comparison with "true", "false"
    // or colour-rectangle strings.
    std::string Prop(int i, const char* name) { return tb.Window(Slot(i))->getProperty(name).c_str(); }

    CTestbed tb;
};

TEST_F(FilterBagTest, ListsTheFilterKindInBagOrderUpToTwentySlots) {
    // Every third position, counting from 0, gets kind 50 and the rest kind 15, so kind 15 sits at
    // 1, 2, 4, 5, 7 and so on; only position 1 holds more than one.
    for (int pos = 0; pos < 30; ++pos)
        Put(pos, pos % 3 == 0 ? 50 : 15, pos == 1 ? 5 : 1);
    Open(15);
    // Positions 1, 2, 4, 5, ... of kind 15: twenty of them fill the grid, position 29 is left out.
    EXPECT_EQ(tb.Window(Slot(0))->getID(), (1u << 8) | 0u);
    // A slot ID packs the bag position above the slot index in the low 8 bits: position 2 in slot
    // 1 gives 0x201, position 29 in slot 19 gives 0x1D13.
    EXPECT_EQ(tb.Window(Slot(1))->getID(), (2u << 8) | 1u);
    EXPECT_EQ(tb.Window(Slot(19))->getID(), (29u << 8) | 19u);
    // The count of 5 at position 1 is written on the slot, while a count of 1 leaves the text
    // empty.
    EXPECT_EQ(tb.Window(Slot(0))->getText(), "5");
    EXPECT_EQ(tb.Window(Slot(1))->getText(), "");
    EXPECT_EQ(Prop(0, "FrameEnabled"), "true") << "the first slot is selected";
    // The chosen index is the bag position of the selected item, here position 1 in slot 0.
    EXPECT_EQ(Picker()->GetChosenIndex(), 1);
    EXPECT_FALSE(tb.Window("FilterBagFrame/BuyButton")->isVisible());
    EXPECT_EQ(tb.Window("FilterBagFrame/EatButton")->getText(), ToGuiString(L"单个种养"));
    EXPECT_EQ(dynamic_cast<CEGUI::CRichEdit*>(tb.Window("FilterBagFrame/Desc"))->StreamOut(), L"选择待创建资源的物品");

    Put(40, 15);
    Put(28, 50);
    // Position 1 is removed and two more items are added, so after the refresh slot 0 holds
    // position 2 with index 0, giving 0x200.
    quenby::BagItems().items.erase({2, 1});
    tb.Publish(0x20043B);  // the bag changed
    EXPECT_EQ(tb.Window(Slot(0))->getID(), (2u << 8) | 0u);
}

// Each case reopens the picker on the one testbed; 0xFFFF is the ID of a slot that holds nothing.
TEST_F(FilterBagTest, KindsModesAndEmptyGrid) {
    struct Case {
        uint8_t kind, mode;
        bool buyShown;
        std::wstring desc;
        uint32_t firstId;
    };
    tb.Sim().SetHintText(23015, L"选择守护兽的食物");
    Put(3, 50, 1, 777);
    Put(6, 15, 1, KZ::CFilterBagFrame::kEstateItemType);
    // Only one item matches in every listing case, so slot 1 stays empty and unframed throughout;
    // in estate mode the estate-type item at position 6 is listed although the filter asks for
    // kind 50.
    const Case cases[] = {
        {15, 0, false, L"选择待创建资源的物品", (6u << 8)},
        {50, 0, true, L"选择守护兽的食物", (3u << 8)},
        {50, 4, true, L"选择守护兽的食物", (6u << 8)},  // the estate list ignores the kind
        {9, 0, true, L"", 0xFFFF},                      // nothing of kind 9: an empty grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << "/" << int(c.mode));
        Open(c.kind, c.mode);
        EXPECT_EQ(tb.Window("FilterBagFrame/BuyButton")->isVisible(), c.buyShown);
        EXPECT_EQ(dynamic_cast<CEGUI::CRichEdit*>(tb.Window("FilterBagFrame/Desc"))->StreamOut(), c.desc);
        EXPECT_EQ(tb.Window(Slot(0))->getID(), c.firstId);
        EXPECT_EQ(tb.Window(Slot(1))->getID(), 0xFFFFu);
        EXPECT_EQ(Prop(1, "FrameEnabled"), "false");
        // Hiding the frame after each case makes the next Open show it again, which is when it
        // lists and sets its description.
        tb.Wnd().ShowFrame(L"FilterBagFrame", false, true);
    }
}

// A blocked item is tinted green, an equipment item that cannot be equipped red, and a plain one
// white; the slot effect table is keyed by kind, level and quality.
TEST_F(FilterBagTest, SlotLooksBlockedRefusedAndQuality) {
    Put(0, 15);
    quenby::BagItems().items[{2, 0}].blocked = true;
    Put(1, 15);
    quenby::BagItems().items[{2, 1}].equipment = true;
    quenby::BagItems().items[{2, 1}].canEquip = false;
    STRU_ITEM_EXT_INFO good;
    good.f11 = 3;
    Put(2, 15);
    Put(3, 15);
    quenby::BagItems().items[{2, 2}].extInfo = &good;
    quenby::BagItems().items[{2, 2}].level = 20;
    // Kind 15, level 20 and quality 3 form the key of position 2, whose effect properties set the
    // slot's alpha to 0.5.
    quenby::BagItems().slotEffects[KZ::CFilterBagFrame::SlotEffectKey(15, 20, 3)] = {{L"Alpha", L"0.5"}};
    Open(15);
    EXPECT_EQ(Prop(0, "ImageColours"), GetGreenColourRect().c_str());
    EXPECT_EQ(Prop(1, "ImageColours"), GetRedColourRect().c_str());
    EXPECT_EQ(Prop(3, "ImageColours"), GetWhiteColourRect().c_str());
    EXPECT_EQ(Prop(2, "EffectEnabled"), "true");
    EXPECT_FLOAT_EQ(tb.Window(Slot(2))->getAlpha(), 0.5f);
    // Quality from the game logic's own instance record when the library's copy is missing.
    quenby::BagItems().items[{2, 3}].hasRecords = true;
    quenby::BagItems().items[{2, 3}].ext.quality = 3;
    quenby::BagItems().items[{2, 3}].level = 20;
    tb.Publish(0x20043B);
    EXPECT_EQ(Prop(3, "EffectEnabled"), "true");
    // A blocked item can still be chosen.
    ASSERT_TRUE(tb.Click(Slot(1)));
    ASSERT_TRUE(tb.Click(Slot(0)));
    EXPECT_EQ(Picker()->GetChosenIndex(), 0);
    EXPECT_EQ(Prop(0, "FrameEnabled"), "true");
    EXPECT_EQ(Prop(1, "FrameEnabled"), "false");
    // Only four items are listed, so slot 7 is empty and the selection stays on slot 0.
    ASSERT_TRUE(tb.Click(Slot(7)));  // empty: ignored
    EXPECT_EQ(Picker()->GetSelectedSlot(), 0);
}

// The same selection is made before each of the three messages, so each one is shown on its own to
// move the frame back to slot 0.
TEST_F(FilterBagTest, ARefreshMovesTheSelectionFrameBackToTheFirstSlot) {
    for (int32_t pos = 0; pos < 4; ++pos)
        Put(pos, 15);
    Open(15);
    for (uint32_t message : {0x200424u, 0x200422u, 0x20043Bu}) {
        SCOPED_TRACE(message);
        // Presses on two windows in turn: a second press on the same one is a double click.
        ASSERT_TRUE(tb.Click(Slot(1)));
        ASSERT_TRUE(tb.Click(Slot(2)));
        ASSERT_EQ(Prop(2, "FrameEnabled"), "true");
        ASSERT_EQ(Prop(1, "FrameEnabled"), "false");
        tb.Publish(message);
        EXPECT_EQ(Prop(0, "FrameEnabled"), "true");
        EXPECT_EQ(Prop(2, "FrameEnabled"), "false") << "one framed slot only";
        EXPECT_EQ(Picker()->GetSelectedSlot(), 0);
    }
}

// For kind 1 the key is 0x10000, then a level band in the second byte, then the quality: levels 0
// and 5 give band 0, 6 and 8 give 6, 9 and 11 give 9, while 12 and 40 give 12. Kinds 15 and 44
// give band 6 at levels 12 and 0 and no 0x10000.
TEST(FilterBagKey, QualityKeyByKindAndLevel) {
    struct Case { uint8_t kind; int32_t level; uint8_t quality; uint32_t key; };
    const Case cases[] = {
        {1, 12, 3, 0x10C03}, {1, 0, 1, 0x10001}, {1, 5, 2, 0x10002}, {1, 6, 2, 0x10602},
        {1, 8, 2, 0x10602}, {1, 9, 4, 0x10904}, {1, 11, 4, 0x10904}, {1, 40, 5, 0x10C05},
        {15, 12, 3, 0x00603}, {44, 0, 1, 0x00601},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KZ::CFilterBagFrame::SlotEffectKey(c.kind, c.level, c.quality), c.key)
            << int(c.kind) << " " << c.level;
}

TEST_F(FilterBagTest, SinglePlantingHoldsTheItemAndHandsOverToTheWorkerChoice) {
    // The clicked item is at bag 2, position 4, which the hold request must name.
    Put(4, 15);
    Open(15);
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.Click("FilterBagFrame/EatButton"));
    EXPECT_TRUE(HasRequest(tb, "IBag::HoldItem(2,4)")) << ::testing::PrintToString(tb.Requests());
    EXPECT_FALSE(tb.Shown(L"FilterBagFrame"));
    ASSERT_TRUE(tb.Wnd().GetDlg(L"ChooseWorkerFrame", false)) << "the worker choice was asked for";
}

// A worker element still being placed ends first: its held item is released and the placement
// cancelled; an element of another kind keeps its item held.
TEST_F(FilterBagTest, SinglePlantingEndsAPendingPlacementFirst) {
    // Element -7 is selected and the worker choice frame holds item index 9. Only the kind-1
    // element releases bag 2, position 9, but both kinds get the placement cancelled and the
    // selection cleared to -1 before the new item is held.
    struct Case { const char* what; int32_t kind; bool released; };
    const Case cases[] = {{"a worker element", 1, true}, {"a building", 3, false}};
    // The same testbed serves both cases, so the element, selection and worker item index are set
    // again on each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quenby::SimHomeElement placed;
        placed.kind = c.kind;
        quenby::World().home.elements[-7] = placed;
        quenby::World().home.selection = -7;
        auto* worker = dynamic_cast<KZ::CChooseWorkerFrame*>(tb.Wnd().GetDlg(L"ChooseWorkerFrame", true));
        ASSERT_NE(worker, nullptr);
        worker->m_nItemIndex = 9;
        Put(4, 15);
        Open(15);
        tb.Sim().ClearRequests();
        ASSERT_TRUE(tb.Click("FilterBagFrame/EatButton"));
        EXPECT_EQ(HasRequest(tb, "IBag::ReleaseItem(2,9)"), c.released) << ::testing::PrintToString(tb.Requests());
        EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::CancelPlacement(-7,16)")) << ::testing::PrintToString(tb.Requests());
        EXPECT_EQ(quenby::World().home.selection, -1);
        EXPECT_TRUE(HasRequest(tb, "IBag::HoldItem(2,4)"));
    }
}

// Each case clears the bag and puts an estate-type item of the case's kind at position 9. Clicking
// BuyButton starts drag mode 1, and UseSelectedItem then decides whether to plant, whether to show
// progress and which drag mode is left.
TEST_F(FilterBagTest, AreaPlantingRequestsAndRefusals) {
    struct Case {
        const char* what;
        uint8_t kind;
        bool usable, plantMgr, accepted;
        bool planted, progress;
        uint8_t modeAfter;
        const char* hint;
    };
    const Case cases[] = {
        {"accepted", 15, true, true, true, true, true, 3, nullptr},
        {"estate refuses", 15, true, true, false, true, false, 0, nullptr},
        {"no plant manager", 15, true, false, true, false, false, 0, nullptr},
        {"not a seed", 50, true, true, true, false, false, 0, nullptr},
        {"unusable item", 15, false, true, true, false, false, 3, "7001"},
    };
    tb.Sim().SetHintText(7001, L"7001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The progress frame is hidden first, so a frame shown by an earlier case cannot pass this
        // case's check.
        tb.Wnd().ShowFrame(L"CommonProgressFrame", false, true);
        quenby::BagItems().items.clear();
        Put(9, c.kind, 1, KZ::CFilterBagFrame::kEstateItemType);
        quenby::BagItems().items[{2, 9}].usable = c.usable;
        quenby::BagItems().plantMgrPresent = c.plantMgr;
        quenby::World().plantAccepted = c.accepted;
        quenby::World().plantTotal = 120;
        Open(50, KZ::CFilterBagFrame::kEstateListMode);
        ASSERT_TRUE(tb.Click("FilterBagFrame/BuyButton"));
        EXPECT_EQ(Normal()->GetSceneDragMode(), 1);
        tb.Sim().ClearRequests();
        Picker()->UseSelectedItem();  // as the walking state does when the area is done
        EXPECT_EQ(HasRequest(tb, "IHomePlantMgr::SelectSeed(9)"), c.planted);
        EXPECT_EQ(tb.Shown(L"CommonProgressFrame"), c.progress);
        if (c.progress) {
            // The progress total is the world's plant total set above, 120.
            EXPECT_EQ(dynamic_cast<KZ::CCommonProgressFrame*>(tb.Wnd().GetDlg(L"CommonProgressFrame"))->GetTotal(),
                      120u);
        }
        // Cases marked 3 still read drag mode 1 afterwards, and the others read their own value,
        // 0.
        EXPECT_EQ(Normal()->GetSceneDragMode(), c.modeAfter == 3 ? 1 : c.modeAfter);
        if (c.hint) {
            ASSERT_FALSE(tb.Hints().empty());
            EXPECT_EQ(tb.Hints().back(), L"7001");
        }
        // The drag mode is reset so the next case starts from the same state.
        Normal()->SetSceneDragMode(0);
    }
}

// Closing must undo both the drag mode set outside the picker, here 2, and the picker's own
// selection, which returns to kNone.
TEST_F(FilterBagTest, CloseEndsTheDragAndForgetsTheSelection) {
    Put(4, 15);
    Open(15);
    Normal()->SetSceneDragMode(2);
    ASSERT_TRUE(tb.Click("FilterBagFrame/CloseButton"));
    EXPECT_FALSE(tb.Shown(L"FilterBagFrame"));
    EXPECT_EQ(Normal()->GetSceneDragMode(), 0);
    EXPECT_EQ(Picker()->GetSelectedSlot(), KZ::CFilterBagFrame::kNone);
}

}  // namespace
