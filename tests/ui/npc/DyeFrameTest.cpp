// The dye window: costs of the hero's colour choices, the confirmation and the dye request, paid with
// the dye items of the main bag; a pet's natural colour and what clears it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/npc/DyeFrame.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimNpc.h"
#include "quenby/SimPets.h"
#include "quenby/SimSheet.h"
#include "wnd/WndMgr.h"

namespace {

// Returns the newest hint the testbed recorded, or an empty string when there is none, so a test
// that expects a hint fails on a mismatch rather than on an empty vector.
std::wstring LastHint(CTestbed& tb) {
    const std::vector<std::wstring> hints = tb.Hints();
    return hints.empty() ? std::wstring() : hints.back();
}

class DyeFrameTest : public ::testing::Test {
public:
    // Every test starts with hero model 50 wearing colour 101 on part 0 and 201 on part 1. The
    // costs the tests expect are counted from these worn colours, so changing them changes every
    // expected number.
    void SetUp() override {
        tb.Sim().State().state = 0;
        STRU_HERO_LOOK_INFO& look = quenby::Sheet().look;
        look.dwModelId = 50;
        look.dwColour1 = 101;
        look.dwColour2 = 201;
        auto& colours = quenby::NpcServices().dyeColours;
        // Part 0 gets 18 colours, ids 100 to 117, labelled by i / 6 into three pages of six. Worn
        // colour 101 sits at place 1 of page 0, so one page forward lands on 107. The last field,
        // 2, matches the price of each moved coordinate that the tests expect.
        for (uint32_t i = 0; i < 18; ++i)
            colours[{50, 0}].push_back(
                STRU_DYE_COLOUR{L"颜色" + std::to_wstring(i), 100 + i, 1, L"第" + std::to_wstring(i / 6) + L"页", 0x336699, 0, 2});
        // Part 1 has one page of six colours, 200 to 205; the last field, 3, matches the price the
        // tests expect for one step on this part.
        for (uint32_t i = 0; i < 6; ++i)
            colours[{50, 1}].push_back(STRU_DYE_COLOUR{L"下装" + std::to_wstring(i), 200 + i, 2, L"", 0x996633, 0, 3});
        quenby::SimHint box;
        box.msgBoxKind = 2;
        // Placeholders the player's data must not turn into a format.
        box.text = L"花费%s染色剂，确定吗？%d%n";
        // Hint 30007 is the only one registered as a message box; 7083 is the plain text the tests
        // expect whenever the dye items fall short.
        tb.Sim().SetHint(30007, box);
        tb.Sim().SetHintText(7083, L"染色剂不足");
    }
    // Puts an item into container 2 at pos, replacing whatever the slot held. Kind and typeId
    // decide whether the dye window counts it: the payment test shows that kind 57 with type 5 is
    // ignored.
    void PutItem(int32_t pos, int32_t kind, uint32_t typeId, uint16_t count) {
        quenby::SimBagItem item;
        item.kind = kind;
        item.typeId = typeId;
        item.count = count;
        item.maxStack = 99;
        quenby::BagItems().items[{2, pos}] = item;
    }
    // Shows the dye window and returns it as its own class; the result is null when the dialog is
    // missing or of another class, which each test asserts against.
    KZ::CDyeFrame* Open() {
        tb.Wnd().ShowFrame(L"DyeFrame", true, true);
        return dynamic_cast<KZ::CDyeFrame*>(tb.Wnd().GetDlg(L"DyeFrame", false));
    }
    std::string Text(const std::string& path) { return tb.Window(path)->getText().c_str(); }
    // The pet list's row chosen, then the list's click with the left button.
    void ClickPetRow(size_t row) {
        auto* list = dynamic_cast<CEGUI::Listbox*>(tb.Window("DyeFrame/PetList"));
        ASSERT_NE(list, nullptr);
        // Checked before selection so setItemSelectState never gets a row the list lacks.
        ASSERT_LT(row, list->getItemCount());
        // Only the one row stays selected, as a user's click would leave it.
        list->clearAllSelections();
        list->setItemSelectState(row, true);
        CEGUI::MouseEventArgs click(list);
        click.button = CEGUI::LeftButton;
        // The click event is fired on the list itself, so the frame's click handler reads the
        // selection just set.
        list->fireEvent(CEGUI::Window::EventMouseClick, click, CEGUI::Window::EventNamespace);
    }
    // Carried pets by id, each with its worn colour, all of model 60 with the colours 300 to 302.
    void CarryPets(const std::vector<std::pair<uint32_t, uint32_t>>& pets) {
        for (const auto& [id, colour] : pets) {
            quenby::SimPet pet;
            pet.show.dwFirstId = id;
            quenby::Pets().carried.push_back(pet);
            STRU_PET_DYE_INFO info;
            info.dwModelId = 60;
            // All pets share model 60 and the same natural value; only the worn colour differs
            // from pet to pet.
            info.adwNatural[0] = 0x05112233;
            info.dwColourId = colour;
            quenby::NpcServices().petDye[id] = info;
        }
        // Model 60 offers 300, 301 and 302 in this order; the pet arrow steps through it, from 300
        // to 301.
        quenby::NpcServices().petDyeIds[60] = {300, 301, 302};
        for (uint32_t id : {300u, 301u, 302u})
            quenby::Pets().colours[id] = STRU_PET_COLOUR{1, 0x445566, L"色" + std::to_wstring(id), 5};
    }
    // Collects only the dye requests, in the order they were sent; rfind at position 0 is a prefix
    // test that keeps requests starting with Dye or with the pending-dye call.
    std::vector<std::string> Dyes() {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.rfind("Dye", 0) == 0 || r.rfind("IGameCore::SetPendingDye", 0) == 0)
                out.push_back(r);
        return out;
    }
    CTestbed tb;
};

// Costs are counted per coordinate. Moving the page of part 0 costs 2, and moving the place as
// well makes 4. One step of part 1 costs 3, and Edit2_2 shows the sum, 4 + 3 = 7.
TEST_F(DyeFrameTest, EachMovedCoordinateOfTheFirstPartCostsItsPrice) {
    KZ::CDyeFrame* dye = Open();
    ASSERT_NE(dye, nullptr);
    EXPECT_EQ(dye->GetChosenFirst(), 101);
    EXPECT_EQ(Text("DyeFrame/Edit2_2"), "0个");
    // RightArrow1 moves the page, so 101 becomes 107, six ids further on.
    tb.Click("DyeFrame/RightArrow1");
    EXPECT_EQ(dye->GetChosenFirst(), 107) << "the same place on the next page";
    EXPECT_EQ(Text("DyeFrame/Edit2"), "2个");
    tb.Click("DyeFrame/RightArrow2");
    EXPECT_EQ(dye->GetChosenFirst(), 108);
    EXPECT_EQ(Text("DyeFrame/Edit2"), "4个") << "page and place both moved";
    tb.Click("DyeFrame/RightArrow3");
    EXPECT_EQ(Text("DyeFrame/Edit2_1"), "3个");
    EXPECT_EQ(Text("DyeFrame/Edit2_2"), "7个");
    // CommendSetting returns to the worn colours, which cost nothing.
    tb.Click("DyeFrame/CommendSetting");
    EXPECT_EQ(Text("DyeFrame/Edit2_2"), "0个") << "back to the colours worn";
}

TEST_F(DyeFrameTest, TheConfirmationAndTheDyeCountTheSameDyeItems) {
    PutItem(4, 57, 5, 90);  // another item of the dye kind does not pay
    PutItem(5, 0, KZ::CDyeFrame::kDyeItemType, 3);
    KZ::CDyeFrame* dye = Open();
    ASSERT_NE(dye, nullptr);
    tb.Click("DyeFrame/RightArrow1");
    tb.Click("DyeFrame/RightArrow2");
    // A cost of 4 against 3 dye items: the OK button shows the shortage hint and no confirmation.
    ASSERT_EQ(dye->GetCost(), 4u);
    tb.Click("DyeFrame/OK");
    EXPECT_EQ(LastHint(tb), L"染色剂不足");
    EXPECT_FALSE(tb.Shown(L"MessageFrame"));
    // A second stack makes 3 + 1 = 4, so items are counted across slots and the confirmation
    // opens.
    PutItem(6, 0, KZ::CDyeFrame::kDyeItemType, 1);
    tb.Click("DyeFrame/OK");
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    // The box's answer arrives by message. After it, the pending dye (108, 201) is set before
    // DyeHero is asked, with part 1 keeping its worn 201, and the window closes.
    tb.Publish(MSG_MSGBOX_ANSWER, 1, 2);
    EXPECT_EQ(Dyes(), (std::vector<std::string>{"IGameCore::SetPendingDye(108,201)", "DyeHero(108,-1)"}));
    EXPECT_FALSE(tb.Shown(L"DyeFrame"));
}

TEST_F(DyeFrameTest, NothingChangedSendsNothing) {
    PutItem(0, 0, 9, 1);  // a main bag to pay from
    KZ::CDyeFrame* dye = Open();
    ASSERT_NE(dye, nullptr);
    // With no colour moved the cost is 0, yet Dye sends no request and still reports the shortage
    // hint.
    dye->Dye();
    EXPECT_TRUE(Dyes().empty());
    EXPECT_EQ(LastHint(tb), L"染色剂不足");
}

TEST_F(DyeFrameTest, APickedColourClearsThePetsNaturalColour) {
    quenby::SimPet pet;
    pet.show.dwFirstId = 77;
    quenby::Pets().carried.push_back(pet);
    STRU_PET_DYE_INFO info;
    info.dwModelId = 60;
    info.adwNatural[0] = 0x05112233;
    info.dwColourId = 300;
    quenby::NpcServices().petDye[77] = info;
    quenby::NpcServices().petDyeIds[60] = {300, 301, 302};
    for (uint32_t id : {300u, 301u, 302u})
        quenby::Pets().colours[id] = STRU_PET_COLOUR{1, 0x445566, L"色" + std::to_wstring(id), 5};
    KZ::CDyeFrame* dye = Open();
    ASSERT_NE(dye, nullptr);
    // Tab 1 is the pet mode; the one carried pet, 77, shows its worn colour 300.
    dye->SelectTab(1);
    ASSERT_EQ(dye->GetMode(), 1);
    // DelCorBtn chooses the natural colour, which costs nothing here. With no bag item at all, Dye
    // still sends nothing.
    tb.Click("DyeFrame/DelCorBtn");
    EXPECT_TRUE(dye->HasNaturalColour());
    EXPECT_EQ(dye->GetCost(), 0u);
    dye->Dye();
    EXPECT_TRUE(Dyes().empty()) << "no main bag to pay from";
    // Stepping to colour 301 drops the natural choice and costs that colour's 5.
    tb.Click("DyeFrame/PetRightArrow1");
    EXPECT_FALSE(dye->HasNaturalColour());
    EXPECT_EQ(dye->GetChosenPet(), 301);
    EXPECT_EQ(dye->GetCost(), 5u);
    // Neither the switch of tabs nor closing the window carries a natural colour over.
    tb.Click("DyeFrame/DelCorBtn");
    ASSERT_TRUE(dye->HasNaturalColour());
    dye->SelectTab(0);
    dye->SelectTab(1);
    EXPECT_FALSE(dye->HasNaturalColour());
    tb.Click("DyeFrame/DelCorBtn");
    ASSERT_TRUE(dye->HasNaturalColour());
    dye->ResetContent();
    EXPECT_FALSE(dye->HasNaturalColour());
}

// Each pet is shown with the colour it wears, also after a return to the pet tab; its natural colour
// is a dye of its own, sent as colour -1.
TEST_F(DyeFrameTest, EachPetShowsItsOwnColourAndTheNaturalColourIsSent) {
    // With this item present, the payment path runs even though the pet dye below costs 0.
    PutItem(0, 0, 9, 1);  // a main bag to pay from
    CarryPets({{77, 300}, {78, 302}});
    KZ::CDyeFrame* dye = Open();
    ASSERT_NE(dye, nullptr);
    dye->SelectTab(1);
    EXPECT_EQ(dye->GetChosenPet(), 300);
    // Choosing the second row shows pet 78 with its worn 302, so the cost stays 0.
    ClickPetRow(1);
    EXPECT_EQ(dye->GetChosenPet(), 302) << "the second pet's own colour";
    EXPECT_EQ(dye->GetCost(), 0u);
    dye->SelectTab(0);
    dye->SelectTab(1);
    EXPECT_EQ(dye->GetChosenPet(), 300) << "the first pet again, with its own colour";
    EXPECT_EQ(dye->GetCost(), 0u);
    tb.Click("DyeFrame/DelCorBtn");
    // The hero's worn colours 101 and 201 go with the pending dye, and the pet dye carries pet 77
    // and -1 for the natural colour.
    dye->Dye();
    EXPECT_EQ(Dyes(), (std::vector<std::string>{"IGameCore::SetPendingDye(101,201)", "DyePet(77,-1)"}));
}

}  // namespace
