// The bag window: its tables, what it draws on each page and in each mode, the messages it acts on,
// and moving, stacking and splitting items with the left button.
#include <gtest/gtest.h>

#include "BagFixture.h"
#include "wnd/GuideStep.h"
#include "Recorder.h"
#include "data/ItemData.h"
#include "quenby/MgrLogic.h"
#include "quenby/SimPets.h"
#include "quenby/SimStore.h"
#include "quenby/SimWorld.h"
#include "frames/items/BagTables.h"
#include "frames/items/CraftingSeams.h"
#include "public/Trevalle/UiHelpers.h"
#include "wendrel/PickupCtrl.h"

namespace {

using KZ::CPlayerItemFrame;

// The equipment table is checked from both sides: each kind's right-click index, shifted by one
// into a position, must be a position that accepts that kind.
TEST(BagTables, OneEquipmentTableDecidesRightClickAndDrops) {
    // Every kind's right-click position is a position that accepts it, and no other position does.
    for (int32_t kind : {53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 185}) {
        // GetEquipKindIndex is zero-based while positions start at 1, so a kind outside the table
        // (index -1) lands on position 0, which the asserts below show takes no kind.
        const int32_t position = KZ::GetEquipKindIndex(kind) + 1;
        ASSERT_GT(position, 0) << kind;
        EXPECT_TRUE(KZ::IsSlotKindAccepted(position, kind)) << kind;
    }
    struct Case {
        int32_t kind, index;
    };
    // Kinds 1 and -1 are not equipment kinds and both give -1; the others pin their index, e.g.
    // kind 60 to index 4, so position 5.
    for (const Case& c : std::vector<Case>{{58, 0}, {60, 4}, {61, 12}, {63, 9}, {62, 10}, {185, 11}, {1, -1}, {-1, -1}})
        EXPECT_EQ(KZ::GetEquipKindIndex(c.kind), c.index) << c.kind;
    // A kind can be accepted at more than its right-click position: kind 60 right-clicks to 5 and
    // is also taken at 7, kind 61 right-clicks to 13 and is also taken at 15.
    EXPECT_TRUE(KZ::IsSlotKindAccepted(7, 60));
    EXPECT_TRUE(KZ::IsSlotKindAccepted(15, 61));
    // The bounds: positions 0, 16 and -1 take nothing.
    EXPECT_FALSE(KZ::IsSlotKindAccepted(0, 58));
    EXPECT_FALSE(KZ::IsSlotKindAccepted(16, 61));
    EXPECT_FALSE(KZ::IsSlotKindAccepted(-1, 61));
}

// Slots map to pages out of order: 0..19 page 0, 20..39 page 1, 40..59 page 2, the battle row
// 60..69 page 4, 70..89 page 3, and a slot past 89 (95) also page 4.
TEST(BagTables, PagesAndModes) {
    struct Page {
        int32_t slot, page;
    };
    for (const Page& c : std::vector<Page>{{0, 0}, {19, 0}, {20, 1}, {59, 2}, {60, 4}, {69, 4}, {70, 3}, {89, 3}, {95, 4}})
        EXPECT_EQ(KZ::BagPageOfSlot(c.slot), c.page) << c.slot;
    // Page starts follow the same table, so page 3 starts at 70 and not at 60.
    EXPECT_EQ(KZ::BagPageStart(2), 40);
    EXPECT_EQ(KZ::BagPageStart(3), 70);
    struct Mode {
        int32_t mode;
        std::vector<int32_t> enabled;
    };
    // Mode 6 enables no kind at all, so every item is greyed in it.
    const std::vector<Mode> modes = {{0, {1, 20, 23, 24}}, {1, {1, 22}}, {2, {1, 17}},
                                     {3, {20, 21}},        {4, {1}},     {5, {1, 20, 21}}, {6, {}}};
    // Every kind from 0 to 29 is checked both ways, so a kind wrongly enabled in a mode fails as
    // surely as one wrongly missing.
    for (const Mode& m : modes)
        for (int32_t kind = 0; kind < 30; ++kind)
            EXPECT_EQ(KZ::IsKindEnabledInMode(m.mode, kind),
                      std::find(m.enabled.begin(), m.enabled.end(), kind) != m.enabled.end())
                << m.mode << " " << kind;
}

using BagDrawTest = BagFixture;

// One bag covers counts, slot ids, the battle row, the colour rules for equipment and the alpha of
// glow effects, first on page 0 and then on page 3.
TEST_F(BagDrawTest, PagesBattleRowCountsColoursAndGlow) {
    Put(2, 3, 5, 7);
    // Slot 62 sits in the battle row, which Slot() maps to BattleSlot02; slot 71 belongs to page 3
    // and maps to ItemSlot01.
    Put(2, 62, 5, 1);
    Put(2, 71, 19, 2);
    auto& worn = Put(2, 4, 1);
    worn.canEquip = false;
    Put(2, 5, 1);
    // Slot 5 checks that a pending piece the hero can wear shows green, and slot 6 that being
    // pending does not lift the red of a piece the hero cannot wear.
    quenby::BagItems().pending.insert({2, 5});
    Put(2, 6, 1).canEquip = false;
    quenby::BagItems().pending.insert({2, 6});
    // Glow keys: equipment by its enhancement band, other items always band 6.
    for (auto [pos, level] : std::vector<std::pair<int, uint8_t>>{{7, 5}, {8, 6}, {9, 11}, {10, 12}}) {
        auto& piece = Put(2, pos, 1);
        piece.qualityKey = 3;
        piece.enhanceLevel = level;
    }
    Put(2, 11, 5).qualityKey = 2;
    // Each key gets a distinct alpha, so the loop below catches a slot that picks up another
    // slot's key; slot 12 has no item, so its effect stays off.
    quenby::BagItems().slotEffects[0x10003] = {{L"Alpha", L"0.5"}};
    quenby::BagItems().slotEffects[0x10603] = {{L"Alpha", L"0.6"}};
    quenby::BagItems().slotEffects[0x10903] = {{L"Alpha", L"0.7"}};
    quenby::BagItems().slotEffects[0x10C03] = {{L"Alpha", L"0.8"}};
    quenby::BagItems().slotEffects[0x00602] = {{L"Alpha", L"0.9"}};
    Open();
    // A stack shows its count as the slot text, and each slot window takes the bag slot it draws
    // as its id.
    EXPECT_EQ(tb.Window(Slot(3))->getText(), "7");
    EXPECT_EQ(tb.Window(Slot(3))->getID(), 3u);
    EXPECT_EQ(tb.Window(Slot(62))->getID(), 62u);
    EXPECT_EQ(Prop(4, "ImageColours"), GetRedColourRect().c_str());
    EXPECT_EQ(Prop(5, "ImageColours"), GetGreenColourRect().c_str());
    EXPECT_EQ(Prop(6, "ImageColours"), GetRedColourRect().c_str()) << "red even when locked";
    EXPECT_EQ(Prop(3, "ImageColours"), GetWhiteColourRect().c_str());
    const char* alphas[] = {"0.5", "0.6", "0.7", "0.8", "0.9"};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(tb.Window(Slot(7 + i))->getAlpha(), std::stof(alphas[i])) << 7 + i;
    EXPECT_EQ(Prop(12, "EffectEnabled"), "false");

    // After the switch ItemSlot01 draws slot 71, while the battle-row window keeps id 62.
    Bag()->SelectPage(3);
    EXPECT_EQ(Bag()->GetCurrentPage(), 3);
    EXPECT_EQ(tb.Window(Slot(71))->getID(), 71u) << "page 3 shows slots 70..89";
    EXPECT_EQ(tb.Window(Slot(71))->getText(), "2");
    EXPECT_EQ(tb.Window(Slot(62))->getID(), 62u) << "the battle row stays";
    // An out-of-range page is ignored and the current page stays 3.
    Bag()->SelectPage(9);
    EXPECT_EQ(Bag()->GetCurrentPage(), 3);
}

TEST_F(BagDrawTest, EstateItemsAndCraftingModes) {
    // Estate items are red where their id class cannot be placed: class 1 outdoors, class 0
    // indoors; RefreshBagMode must run after indoors changes for the colours to swap.
    Put(2, 0, 15).estateTemplateId = 10500;  // id class 1
    Put(2, 1, 14).estateTemplateId = 500;    // id class 0
    Put(2, 2, 1);
    Put(2, 3, 20);
    Open();
    EXPECT_EQ(Prop(0, "ImageColours"), GetRedColourRect().c_str()) << "class 1 outdoors";
    EXPECT_EQ(Prop(1, "ImageColours"), GetWhiteColourRect().c_str());
    quenby::BagItems().indoors = true;
    Bag()->RefreshBagMode();
    EXPECT_EQ(Prop(0, "ImageColours"), GetWhiteColourRect().c_str()) << "class 1 indoors";
    EXPECT_EQ(Prop(1, "ImageColours"), GetRedColourRect().c_str());
    // The gilding button opens the reformation window on page 1: only kinds 20 and 21 stay usable.
    Tap("PlayerItemFrame/GoldBtn");
    auto* reform = dynamic_cast<KZ::CReformationFrame*>(tb.Wnd().GetDlg(L"ReformationFrame", false));
    ASSERT_NE(reform, nullptr);
    EXPECT_EQ(reform->GetPage(), 1);
    EXPECT_TRUE(tb.Shown(L"ReformationFrame"));
    // The double negation asserts that slot 2, a piece of equipment, is disabled on the gilding
    // page and drawn dark grey, while kind 20 in slot 3 stays usable: the same set as mode 3 in
    // the table test.
    EXPECT_FALSE(tb.Window(Slot(2))->isDisabled() == false);
    EXPECT_EQ(Prop(2, "ImageColours"), GetDarkGreyColourRect().c_str());
    EXPECT_FALSE(tb.Window(Slot(3))->isDisabled());
    // Enhance twice: page 0 opens, then the same button closes it.
    Tap("PlayerItemFrame/EnhanceBtn");
    // Enhance switches the open reformation window to page 0 instead of closing it, and equipment
    // becomes usable again.
    EXPECT_EQ(reform->GetPage(), 0);
    EXPECT_TRUE(tb.Shown(L"ReformationFrame"));
    EXPECT_FALSE(tb.Window(Slot(2))->isDisabled());
    Tap("PlayerItemFrame/EnhanceBtn");
    EXPECT_FALSE(tb.Shown(L"ReformationFrame"));
    // Decomposition cursor: mode 4 and the button's text; pressing again turns it off.
    Tap("PlayerItemFrame/DecomBtn");
    EXPECT_EQ(tb.Window("PlayerItemFrame/DecomBtn")->getText(), ToGuiString(L"取消分解"));
    // Kind 20 is greyed under the decomposition cursor; mode 4 in the table test enables only kind
    // 1.
    EXPECT_TRUE(tb.Window(Slot(3))->isDisabled());
    Tap("PlayerItemFrame/DecomBtn");
    EXPECT_EQ(tb.Window("PlayerItemFrame/DecomBtn")->getText(), ToGuiString(L"装备分解"));
    // The inset button: only equipment and kind 22 while the inset window shows, all again once
    // the same button closes it.
    Tap("PlayerItemFrame/InsetBtn");
    EXPECT_TRUE(tb.Shown(L"InsetFrame"));
    EXPECT_TRUE(tb.Window(Slot(3))->isDisabled());
    Tap("PlayerItemFrame/InsetBtn");
    EXPECT_FALSE(tb.Shown(L"InsetFrame"));
    EXPECT_FALSE(tb.Window(Slot(3))->isDisabled());
    // Closing the bag ends a tutorial step that waits on it.
    auto* step = new STRU_GUIDE_STEP;
    step->frameName = L"PlayerItemFrame";
    // The step is built with new and handed to StartGuide; a press on the close button must clear
    // it, which GetGuideStep returning null shows.
    Bag()->StartGuide(step);
    ASSERT_NE(Bag()->GetGuideStep(), nullptr);
    tb.Click("PlayerItemFrame/CloseButton");
    EXPECT_EQ(Bag()->GetGuideStep(), nullptr);
}

TEST_F(BagDrawTest, TheDecompositionCursorGreysEquipmentWithoutDecompositionData) {
    // The single row decides greying of kind 1 pieces under the cursor: quality 2 passes at levels
    // 30 and 40, while level 41 and qualities 3 and 0 are greyed.
    quenby::BagItems().decomposeTable = {STRU_DECOMPOSE_DATA{1, 40, 2, {410001, 0, 0}, {2, 0, 0}}};
    struct Case {
        int32_t level;
        uint8_t quality;
        bool greyed;
    };
    // The quality byte alone does not decide: level and quality must have a row of the table.
    const Case cases[] = {{30, 2, false}, {40, 2, false}, {41, 2, true}, {30, 3, true}, {30, 0, true}};
    for (int i = 0; i < 5; ++i) {
        quenby::SimBagItem& piece = Put(2, i, 1);
        piece.level = cases[i].level;
        piece.qualityKey = cases[i].quality;
    }
    Open();
    Tap("PlayerItemFrame/DecomBtn");
    for (int i = 0; i < 5; ++i) {
        // Greyed means both at once: the slot window disabled and its image drawn dark grey.
        EXPECT_EQ(tb.Window(Slot(i))->isDisabled(), cases[i].greyed) << i;
        EXPECT_EQ(Prop(i, "ImageColours") == GetDarkGreyColourRect().c_str(), cases[i].greyed) << i;
    }
}

TEST_F(BagDrawTest, AGuideStepOnABagItemShowsTheItemsPage) {
    // Slot 45 lies on page 2 (40..59); the manager's world list holds the same type id at the same
    // place while page 0 shows.
    Put(2, 45, 5, 1, 300777);
    quenby::MgrWorld().bagItems[{2, 45}] = STRU_MGR_ITEM{300777, 300777, 5, true, L"回春散"};
    Open();
    ASSERT_EQ(Bag()->GetCurrentPage(), 0);
    auto* step = new STRU_GUIDE_STEP;
    step->frameName = L"PlayerItemFrame";
    step->kind = 3;
    step->itemTypeId = 300777;
    Bag()->StartGuide(step);
    // The bag page and the tab control's selected tab move together to 2.
    EXPECT_EQ(Bag()->GetCurrentPage(), 2);
    EXPECT_EQ(dynamic_cast<CEGUI::TabControl*>(tb.Window("PlayerItemFrame/TabCtrl"))->getSelectedTabIndex(), 2u);
    // EndGuide ends the step before the fixture tears down.
    Bag()->EndGuide();
}

TEST_F(BagDrawTest, MessagesActOnlyWhileShownAndMovesSwitchThePage) {
    Hint(7001);
    Put(2, 1, 5);
    Open();
    // While hidden the bag ignores 0x200422, so the pickup keeps kind 1; once shown again the same
    // message clears it to kind 0.
    tb.Wnd().ShowFrame(L"PlayerItemFrame", false, true);
    Pickup().kind = 1;
    Pickup().container = 2;
    tb.Publish(0x200422);
    EXPECT_EQ(Pickup().kind, 1u) << "dropped while hidden";
    Open();
    tb.Publish(0x200422);
    EXPECT_EQ(Pickup().kind, 0u);
    // MSG_463 with a hint id shows that hint as text set by Hint(), while the success value
    // 0x80000000u adds none.
    tb.Publish(MSG_463, 7001);
    EXPECT_EQ(LastHint(), L"7001");
    const size_t shown = tb.Hints().size();
    tb.Publish(MSG_463, 0x80000000u);
    EXPECT_EQ(tb.Hints().size(), shown) << "success shows nothing";

    struct Move {
        uint8_t from, to;
        int expectedPage;
    };
    // A move shows the target's page (1→45 page 2, 45→75 page 3), but with either end in the
    // battle row the page stays: 62→5 keeps page 3 and 5→62 keeps page 0.
    for (const Move& m : std::vector<Move>{{1, 45, 2}, {45, 75, 3}, {62, 5, 3}, {5, 62, 0}}) {
        // Bytes 8 to 11 of the notice hold source container, source slot, target container and
        // target slot, here always the main bag 2.
        uint8_t notice[12] = {};
        notice[8] = 2, notice[9] = m.from, notice[10] = 2, notice[11] = m.to;
        // Starting the last case from page 0 tells a kept page 0 apart from page 3 left over by
        // the case before.
        if (m.expectedPage == 0)
            Bag()->SelectPage(0);
        tb.Publish(0x200425, 0x80000000u, reinterpret_cast<uintptr_t>(notice));
        EXPECT_EQ(Bag()->GetCurrentPage(), m.expectedPage) << int(m.from) << "->" << int(m.to);
    }
    // Money texts.
    quenby::Items().heroInfo = {};
    tb.Publish(0x20040F);
    EXPECT_FALSE(tb.Window("PlayerItemFrame/GoldText")->getText().empty());
}

using BagMoveTest = BagFixture;

// Each case rebuilds the bag, carries a pickup of a given kind and presses one main-bag slot, then
// checks which request went out, or none, and which hint showed.
TEST_F(BagMoveTest, DropRulesByPickupKindAndTarget) {
    Hint(7082);
    Hint(7046);
    Hint(12052);
    struct Case {
        const char* what;
        uint32_t pickupKind;
        int32_t container, from, count;
        int32_t target;          // main bag slot
        bool targetHeld;         // the target holds an item of the carried type
        uint16_t targetCount;
        bool targetBound, carriedBound;
        std::string request;     // "" none
        std::wstring hint;
        bool battle;
    };
    // Stacks hold up to 20 (maxStack in Put): a target of 18 takes 2 of the 5 carried, a full 20
    // turns the drop into a plain move, and a carried part of 3 fits onto 4 but not onto 19.
    const std::vector<Case> cases = {
        {"onto an empty slot", 1, 2, 1, 5, 10, false, 0, false, false, "IRequestSender::MoveItem(2,1,2,10,0)", L"", false},
        {"from the warehouse", 3, 3, 4, 5, 10, false, 0, false, false, "IRequestSender::MoveItem(3,4,2,10,0)", L"", false},
        {"onto a stack with room for part", 1, 2, 1, 5, 10, true, 18, false, false, "IRequestSender::MergeItem(2,1,2,10,2,0)", L"", false},
        {"onto a full stack, same text", 1, 2, 1, 5, 10, true, 20, false, false, "IRequestSender::MoveItem(2,1,2,10,0)", L"", false},
        {"a part into an empty slot", 4, 2, 1, 3, 10, false, 0, false, false, "IRequestSender::MoveItemCount(2,1,2,10,3,0)", L"", false},
        {"a part onto a stack", 4, 2, 1, 3, 10, true, 4, false, false, "IRequestSender::MergeItem(2,1,2,10,3,0)", L"", false},
        {"a part too big for the stack", 4, 2, 1, 3, 10, true, 19, false, false, "", L"", false},
        {"a bound stack onto an unbound one", 1, 2, 1, 5, 10, true, 2, false, true, "", L"", false},
        {"in battle", 1, 2, 1, 5, 10, false, 0, false, false, "", L"12052", true},
        {"onto page 3, not kind 19", 1, 2, 1, 5, 72, false, 0, false, false, "", L"7082", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quenby::BagItems().items.clear();
        quenby::BagItems().pending.clear();
        // The carried item is always kind 5 with 5 pieces, so the page 3 case is refused on kind
        // with hint 7082.
        Put(c.container, c.from, 5, 5).bound = c.carriedBound;
        if (c.targetHeld) {
            auto& t = Put(2, c.target, 5, c.targetCount);
            t.bound = c.targetBound;
        }
        // State 1 makes the drop refused with hint 12052.
        tb.Sim().State().state = c.battle ? 1 : 0;
        Open();
        tb.Publish(0x200422);  // the answer to the last case's request puts its pickup away
        // The target's page must show before the press, because Slot() names a window by its place
        // on the page: 72 uses ItemSlot02 of page 3.
        Bag()->SelectPage(static_cast<uint8_t>(KZ::BagPageOfSlot(c.target)));
        Pickup() = CEGUI::STRU_PICKUP_INFO();
        Pickup().kind = c.pickupKind;
        Pickup().container = c.container;
        Pickup().index = c.from;
        Pickup().count = c.count;
        tb.Sim().ClearRequests();
        Tap(Slot(c.target));
        const auto requests = tb.Requests();
        if (c.request.empty()) {
            // With no request expected, none of the three move requests may appear, whatever else
            // was sent.
            EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::MoveItem") + tb.Sim().CountRequests("IRequestSender::MergeItem") +
                          tb.Sim().CountRequests("IRequestSender::MoveItemCount"),
                      0u);
        } else {
            EXPECT_TRUE(Requested(c.request)) << (requests.empty() ? "" : requests.back());
            // Both places wait for the answer, so a second press is refused instead of sent again.
            EXPECT_TRUE(Pending(2, c.target));
            EXPECT_TRUE(Pending(c.container, c.from));
        }
        if (!c.hint.empty()) {
            EXPECT_EQ(LastHint(), c.hint);
        }
        // Reset so the next case does not start in battle.
        tb.Sim().State().state = 0;
    }
}

// Carrying an unbound stack of 9 onto a bound stack of 16 asks first through hint 7072's message
// box; on OK only the room, 20 - 16 = 4, is merged, while the reverse case in the table above is
// refused without asking.
TEST_F(BagMoveTest, BindConfirmationSendsTheRoomOnly) {
    quenby::SimHint box;
    box.inRegionA = 0;
    box.msgBoxKind = 2;
    box.text = L"绑定?";
    tb.Sim().SetHint(7072, box);
    Put(2, 1, 5, 9);            // unbound, carried
    Put(2, 10, 5, 16).bound = true;
    Open();
    Pickup().kind = 1, Pickup().container = 2, Pickup().index = 1, Pickup().count = 9;
    Tap(Slot(10));
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::MergeItem"), 0u) << "asked first";
    // Cancel sends nothing; the second press asks again and OK sends the merge.
    tb.Click("MessageFrame/CancelButton");  // refused
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::MergeItem"), 0u);
    Tap(Slot(10));
    tb.Click("MessageFrame/OKButton");
    EXPECT_TRUE(Requested("IRequestSender::MergeItem(2,1,2,10,4,0)"));
}

TEST_F(BagMoveTest, PickUpSplitAndPageDrops) {
    Put(2, 1, 5, 6);
    Put(2, 2, 5, 1);
    Open();
    // A plain press picks the whole item up.
    Tap(Slot(2));
    // A plain press takes the whole item: kind 1, its slot 2 and its full count of 1.
    EXPECT_EQ(Pickup().kind, 1u);
    EXPECT_EQ(Pickup().index, 2);
    EXPECT_EQ(Pickup().count, 1);
    // Onto its own place: put back.
    Tap(Slot(2));
    EXPECT_EQ(Pickup().kind, 0u);
    // Shift on a stack asks the number input for a count.
    CEGUI::GUIContext& gui = CEGUI::System::getSingleton().getDefaultGUIContext();
    gui.injectKeyDown(CEGUI::Key::LeftShift);
    Tap(Slot(1));
    gui.injectKeyUp(CEGUI::Key::LeftShift);
    EXPECT_TRUE(tb.Shown(L"InputFrame"));
    tb.Publish(MSG_20043A, 0x80000000u, 4);
    EXPECT_EQ(Pickup().kind, 4u);
    EXPECT_EQ(Pickup().count, 4);
    // A later answer without a split in progress changes nothing.
    tb.Publish(MSG_20043A, 0x80000000u, 6);
    EXPECT_EQ(Pickup().kind, 4u);
    // The part dropped on page 1's tab button goes to its first empty slot.
    tb.Sim().ClearRequests();
    tb.Wnd().HideFrameByName(L"TooltipsFrame");
    PressTab("PlayerItemFrame/TabCtrl", "PlayerItemFrame/Page1");
    // Page 1 starts at slot 20 and is empty, so the part goes to 20 with count 4, and slot 20 then
    // waits for the answer.
    EXPECT_TRUE(Requested("IRequestSender::MoveItemCount(2,1,2,20,4,0)"));
    EXPECT_TRUE(Pending(2, 20));
}

}  // namespace

namespace {

// A drop on a page's tab button merges into a stack on that page only when both share their bound
// state; otherwise the item moves to the page's first free slot.
TEST_F(BagMoveTest, PageTabDropsStackOnlyWhatMayStackAndOnlyOnTheButtons) {
    struct Case {
        bool carriedBound, targetBound;
        const char* request;
    };
    // A bound stack does not take an unbound one (nor the reverse): the item goes to the free slot.
    const Case cases[] = {{false, false, "IRequestSender::MergeItem(2,1,2,20,3,0)"},
                          {true, true, "IRequestSender::MergeItem(2,1,2,20,3,0)"},
                          {false, true, "IRequestSender::MoveItem(2,1,2,21,0)"},
                          {true, false, "IRequestSender::MoveItem(2,1,2,21,0)"}};
    for (const Case& c : cases) {
        // The last case's request left its places pending, which would refuse the next drop.
        quenby::BagItems().pending.clear();
        Put(2, 1, 5, 3).bound = c.carriedBound;
        Put(2, 20, 5, 4).bound = c.targetBound;
        Open();
        // Tips of items without records stand where the layout puts them: keep them off the tabs.
        if (CBaseDlg* tip = tb.Wnd().GetDlg(L"TooltipsFrame", true))
            tip->GetRootWindow()->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 2000), CEGUI::UDim(0, 2000)));
        Tap(Slot(1));
        ASSERT_EQ(Pickup().kind, 1u);
        tb.Sim().ClearRequests();
        // A press on the page itself is no drop.
        CEGUI::Window* pane = tb.Window("PlayerItemFrame/Page1");
        CEGUI::MouseEventArgs args(pane);
        args.button = CEGUI::LeftButton;
        pane->fireEvent(CEGUI::Window::EventMouseButtonDown, args);
        EXPECT_FALSE(Requested("IRequestSender::MoveItem(2,1,2,21,0)"));
        EXPECT_FALSE(Requested("IRequestSender::MergeItem(2,1,2,20,3,0)"));
        tb.Wnd().HideFrameByName(L"TooltipsFrame");
        PressTab("PlayerItemFrame/TabCtrl", "PlayerItemFrame/Page1");
        EXPECT_TRUE(Requested(c.request)) << c.carriedBound << c.targetBound;
        // Clearing the pickup, hiding its control and going back to page 0 give each case the same
        // start.
        tb.Wnd().GetPickupCtrl()->GetPickupInfo() = CEGUI::STRU_PICKUP_INFO{};
        tb.Wnd().GetPickupCtrl()->setVisible(false);
        Bag()->SelectPage(0);
    }
}

// A control press publishes a chat link instead of picking the item up: w carries the type id 4321
// and l the address of the item's record.
TEST_F(BagMoveTest, ControlPressLinksTheItemWithItsRecord) {
    STRU_ITEM_EXT_INFO record{};
    Put(2, 3, 5, 1, 4321).extInfo = &record;
    Open();
    CRecorder links;
    // The recorder listens only around the press, so no other message of that id is counted.
    tb.Mgr().GetPublisher()->Subscribe(MSG_200B15, &links);
    CEGUI::GUIContext& gui = CEGUI::System::getSingleton().getDefaultGUIContext();
    gui.injectKeyDown(CEGUI::Key::LeftControl);
    Tap(Slot(3));
    gui.injectKeyUp(CEGUI::Key::LeftControl);
    tb.Mgr().GetPublisher()->Unsubscribe(MSG_200B15, &links);
    // The chat input takes the link only with the item's own record.
    ASSERT_EQ(links.Count(MSG_200B15), 1u);
    EXPECT_EQ(links.got.back().w, 4321u);
    EXPECT_EQ(links.got.back().l, reinterpret_cast<uintptr_t>(&record));
    EXPECT_EQ(Pickup().kind, 0u);
}

// A pet piece carried from container 220, place 2, of pet 5001 goes into an empty slot, swaps with
// another pet piece, and is refused on the hero's equipment.
TEST_F(BagMoveTest, PetEquipmentDropsTakeOrSwap) {
    quenby::World().petItems[0];
    quenby::StoreWorld().heroPetIds[0] = 5001;
    quenby::Items().pets[5001] = true;
    quenby::SimItemRecord worn;
    worn.equipPos = 2;
    worn.equipKind = 1;
    quenby::Items().petEquip[{5001, 2}] = worn;
    Put(2, 5, 1).equipment = true;        // a piece of the hero's equipment
    auto& collar = Put(2, 6, 1, 1, 3001); // a pet's piece (IItem::GetEquipKind 1 from its record)
    collar.equipment = true;
    // Type 3001 is worn at place 2, the place the carried piece comes from, so slot 6 can swap
    // with it.
    quenby::Pets().equipSlots[3001] = 2;  // worn at the carried piece's place
    quenby::SimItemRecord record;
    record.equipPos = 2;
    record.equipKind = 1;
    record.ext.typeId = 3001;
    // Slot 6 is replaced by an item built from the record, with equip kind 1 and place 2.
    quenby::BagItems().items[{2, 6}] = quenby::RecordItem(record);
    Open();
    auto carryCollar = [this] {
        Pickup() = CEGUI::STRU_PICKUP_INFO{};
        Pickup().kind = 13, Pickup().container = 220, Pickup().index = 2, Pickup().count = 0;
    };
    struct Case {
        const char* what;
        int slot;
        std::string request;  // "" none
    };
    const std::vector<Case> cases = {
        {"into an empty slot", 9, "IRequestSender::TakePetEquip(5001,2,2,9,0,0)"},
        {"swapped with a pet's piece", 6, "IRequestSender::SwapPetEquip(220,2,5001,6,0)"},
        {"not onto the hero's equipment", 5, ""},
    };
    // Each case carries a fresh collar and clears the request list before its press.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        carryCollar();
        tb.Sim().ClearRequests();
        Tap(Slot(c.slot));
        if (c.request.empty())
            EXPECT_EQ(tb.Requests().size(), 0u);
        else
            EXPECT_TRUE(Requested(c.request));
    }
}

}  // namespace
