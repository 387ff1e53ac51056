// The pet window's list and detail panel: what it shows of the chosen pet, which row it chooses,
// the messages that refresh it, and the model picture.
#include "PetFixture.h"

#include "frames/pets/PetExtFrame.h"
#include "quenby/SimBattle.h"

namespace {

// Open, List, Selected, Choose, Text and W all come from PetFixture; this fixture adds nothing.
class PetWindowTest : public PetFixture {};

// Level 32, with the table's level-33 entry set to 9000, makes Experience read 38400/9000, the
// denominator being the next level's figure.
TEST_F(PetWindowTest, ShowsTheBattlePetWithItsFigures) {
    quenby::Pets().carried[0].show.byLevel = 32;
    quenby::Pets().levelExp[33] = 9000;
    Open();
    ASSERT_EQ(List()->getItemCount(), 3u);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Text("PetDesc"), L"3/5");
    EXPECT_EQ(Text("Name"), L"赤焰狐");
    EXPECT_EQ(Text("Lv"), L"32");
    EXPECT_EQ(Text("Lv1"), L"30");
    const auto& f = quenby::Pets().carried[0].show.wAttributes;
    // HP reads current over maximum from the pet's own attribute array, indexed by the kPet
    // constants.
    EXPECT_EQ(Text("HP"), std::to_wstring(f[kPetHp]) + L"/" + std::to_wstring(f[kPetMaxHp]));
    EXPECT_EQ(Text("Speed"), std::to_wstring(f[kPetSpeed]));
    EXPECT_EQ(Text("Health"), std::to_wstring(f[kPetTenacity]));
    EXPECT_EQ(Text("Experience"), L"38400/9000");
    EXPECT_EQ(Text("Popularity"), L"60/100");
    EXPECT_EQ(Text("PointCount"), L"25");
    EXPECT_TRUE(W("EffectImg")->isVisible());
    EXPECT_EQ(Text("FreeImg1Text"), L"12");  // 125 in tenths, truncated
    EXPECT_EQ(Text("FreeImg3Text"), L"30");
    EXPECT_EQ(FromGuiString(W("FreeImg2Text")->getTooltipText()), L"木");
    EXPECT_EQ(Text("BackBtn"), L"休息");
    // Score 5 x (300 + 1450) + 7400 = 16150: legendary.
    EXPECT_EQ(Text("Lv2"), L"传奇");
    // One ARGB value in all four corners colours the legendary grade orange.
    EXPECT_EQ(W("Lv2")->getProperty("TextColours"), "tl:FFFF8A00 tr:FFFF8A00 bl:FFFF8A00 br:FFFF8A00");
    EXPECT_TRUE(W("IconDesc")->isVisible());
    EXPECT_FALSE(W("IconDesc1")->isVisible());
    EXPECT_TRUE(W("IconDesc3")->isVisible());
    EXPECT_FALSE(W("IconDesc4")->isVisible());
    EXPECT_FALSE(W("SetBtn")->isVisible());
    // The battle pet's row is rose, the others white.
    auto* battleRow = dynamic_cast<CEGUI::ListboxTextItem*>(List()->getListboxItemFromIndex(0));
    auto* otherRow = dynamic_cast<CEGUI::ListboxTextItem*>(List()->getListboxItemFromIndex(1));
    // getARGB compares alpha as well as colour, so the rose row must be fully opaque.
    EXPECT_EQ(battleRow->getTextColours().d_top_left.getARGB(), 0xFFFF8B8Bu);
    EXPECT_EQ(otherRow->getTextColours().d_top_left.getARGB(), 0xFFFFFFFFu);
}

// Choosing row 1 sends pet 5002's model, record and painted colour to the model view; row 2 uses
// the extended record call instead.
TEST_F(PetWindowTest, ModelPictureFollowsTheChosenPet) {
    Open();
    Choose(1);
    EXPECT_TRUE(Requested("IModelView::SetModel(3102)"));
    EXPECT_TRUE(Requested("IModelView::AttachRecord(21234)"));
    // Pet 5002 has colour 7 of the game data: RGB FFD040, part value 2.
    EXPECT_TRUE(Requested("IModelView::SetPartParams(0,0,2)"));
    // The colours pass as 32-bit values printed as numbers: 4294967295 is 0xFFFFFFFF, and -12224
    // is 0xFFFFD040 read as signed.
    EXPECT_TRUE(Requested("IModelView::SetPartColours(4294967295,4294967295,-12224)"));
    EXPECT_EQ(Pets()->ModelPicture().PaintedColour(), 0xFFFFD040u);
    EXPECT_EQ(Pets()->ModelPicture().PaintedName(), L"青鳞蛟");
    tb.Sim().ClearRequests();
    Choose(2);  // kind 2: the record with its extra value; no colour id: the type's word for kind 2
    EXPECT_TRUE(Requested("IModelView::AttachRecordEx(21234,3,0,0)"));
    EXPECT_TRUE(Requested("IModelView::SetPartParams(0,0,16)"));
    EXPECT_EQ(Pets()->ModelPicture().PaintedColour(), 0xFF60C040u);
    EXPECT_EQ(Text("Lv2"), L"精品");  // 5 x (300 + 900) + 7400 = 13400
    // The fight button reads 上阵 for a pet that is not the battle pet and 休息 for the battle pet.
    EXPECT_EQ(Text("BackBtn"), L"上阵");
}

// With no pet, every action button is disabled, every badge is hidden and the grade falls to its
// lowest word.
TEST_F(PetWindowTest, HeroWithoutPetsShowsTheEmptyState) {
    quenby::Pets().carried.clear();
    Open();
    EXPECT_EQ(List()->getItemCount(), 0u);
    for (const char* button : {"RenameBtn", "BackBtn", "ReleaseBtn", "HelloBtn", "ItemBtn", "OKBtn", "ShowBtn",
                               "SetBtn", "ResetBtn", "CardBtn", "OpenNatural"})
        EXPECT_TRUE(W(button)->isDisabled()) << button;
    for (const char* badge : {"IconDesc", "IconDesc1", "IconDesc2", "IconDesc3", "IconDesc4", "PetImage0"})
        EXPECT_FALSE(W(badge)->isVisible()) << badge;
    EXPECT_EQ(Text("PetDesc"), L"0/5");
    EXPECT_EQ(Text("Experience"), L"0/0");
    EXPECT_EQ(Text("Lv2"), L"普通");
    EXPECT_EQ(Text("Name"), L"");
}

// Battle pet row 2 is set in both the hero info and the battle data; which row comes back then
// depends on how the window last went away.
TEST_F(PetWindowTest, SelectionSurvivesRefreshesAndFallsBackByItsRules) {
    quenby::Items().heroInfo.byBattlePetIndex = 2;
    quenby::Battle().heroBattlePetId = 5003;
    Open();
    EXPECT_EQ(Selected(), 2) << "the first opening chooses the battle pet";
    Choose(1);
    tb.Publish(KZ::pet_msg::k200FBE);
    EXPECT_EQ(Selected(), 1) << "a refresh keeps the player's row";
    EXPECT_EQ(Pets()->CurrentPet()->GetId(), 5002);

    // Hiding by name counts as being hidden by another window, unlike the close button, so the
    // next opening takes row 0.
    tb.Wnd().HideFrameByName(L"PetInfoFrame");
    Open();
    EXPECT_EQ(Selected(), 0) << "hidden by another window: row 0";

    Choose(1);
    tb.Click("PetInfoFrame/CloseButton");
    Open();
    EXPECT_EQ(Selected(), 2) << "closed by its button: the battle pet again";

    Choose(1);
    // 0x80000000 marks a success here as in the other result messages; after it the selection is
    // emptied, and the next refresh falls to row 0.
    tb.Publish(KZ::pet_msg::k200FBF, 0x80000000u);  // a release went through
    EXPECT_EQ(Selected(), -1) << "cleared, not refreshed";
    tb.Publish(KZ::pet_msg::k200FBE);
    EXPECT_EQ(Selected(), 0);
}

// 0x80000000 as a result refreshes, while any other value is shown as a hint id; k200FD2 refreshes
// for the shown pet 5001 but not for 5002.
TEST_F(PetWindowTest, MessagesRefreshOrHintByTheirResult) {
    Open();
    quenby::Pets().carried[0].show.byLevel = 40;
    tb.Publish(KZ::pet_msg::k200FD2, 5002);  // another pet changed: not refreshed
    EXPECT_EQ(Text("Lv"), L"32");
    tb.Publish(KZ::pet_msg::k200FD2, 5001);
    EXPECT_EQ(Text("Lv"), L"40");

    quenby::Pets().carried[0].show.byLevel = 41;
    tb.Publish(KZ::pet_msg::k200FC7, 4321);
    // An id with no registered text shows as "text 4321", proving the value was used as the hint's
    // id.
    EXPECT_EQ(LastHint(), L"text 4321");
    EXPECT_EQ(Text("Lv"), L"40") << "a failure leaves the window as it was";
    tb.Publish(KZ::pet_msg::k200FC7, 0x80000000u);
    EXPECT_EQ(Text("Lv"), L"41");
    const size_t hints = tb.Hints().size();
    // k200FCA's success adds no hint, while k200FD3's failure adds exactly one.
    tb.Publish(KZ::pet_msg::k200FCA, 0x80000000u);
    EXPECT_EQ(tb.Hints().size(), hints);
    tb.Publish(KZ::pet_msg::k200FD3, 4321);
    EXPECT_EQ(tb.Hints().size(), hints + 1);

    quenby::Pets().carried.clear();
    tb.Publish(KZ::pet_msg::k200FC0);
    // With the list emptied, the model view is moved to (-10,-10).
    EXPECT_TRUE(Requested("IModelView::SetPosition(-10,-10)"));
    EXPECT_EQ(List()->getItemCount(), 0u);
}

// The fight switch greys BackBtn and ShowBtn but not RenameBtn, and only after a refresh; the
// panels opened from this window follow it when it hides.
TEST_F(PetWindowTest, SwitchesAndPanelsFromOtherWindows) {
    Open();
    Pets()->SetFightSwitchEnabled(false);
    tb.Publish(KZ::pet_msg::k200FBE);
    EXPECT_TRUE(W("BackBtn")->isDisabled());
    EXPECT_TRUE(W("ShowBtn")->isDisabled());
    EXPECT_FALSE(W("RenameBtn")->isDisabled());
    // Restored so the panel checks below run with the switch on.
    Pets()->SetFightSwitchEnabled(true);

    auto* panel = dynamic_cast<KZ::CPetExtFrame*>(tb.Wnd().GetDlg(L"PetExtFrame", true));
    ASSERT_NE(panel, nullptr);
    // 99 is planted so that 0 afterwards proves the button copies the chosen row into the panel.
    panel->SetPetIndex(99);
    tb.Click("PetInfoFrame/OpenNatural");
    EXPECT_EQ(panel->GetPetIndex(), 0);
    EXPECT_TRUE(tb.Shown(L"PetExtFrame"));
    EXPECT_EQ(Text("OpenNatural"), L"关闭资质");
    // The panel sits at the window's right edge.
    CEGUI::Window* ext = tb.Wnd().GetDlg(L"PetExtFrame", false)->GetRootWindow();
    EXPECT_FLOAT_EQ(ext->getXPosition().d_offset, tb.Window("PetInfoFrame")->getXPosition().d_offset + tb.Window("PetInfoFrame")->getWidth().d_offset);
    tb.Click("PetInfoFrame/OpenNatural");
    EXPECT_EQ(Text("OpenNatural"), L"打开资质");

    tb.Click("PetInfoFrame/ItemBtn");
    EXPECT_TRUE(tb.Shown(L"PetItemFrame"));
    EXPECT_EQ(Text("ItemBtn"), L"关闭物品");
    tb.Wnd().HideFrameByName(L"PetInfoFrame");
    EXPECT_FALSE(tb.Shown(L"PetItemFrame")) << "hiding the window hides its panels";
    Open();
    EXPECT_FALSE(tb.Shown(L"PetItemFrame"));
    EXPECT_EQ(Text("ItemBtn"), L"使用物品");
}

// Opening the stall from the function bar greys the pet window's fight buttons; after the stall is
// hidden, a refresh redraws them enabled.
TEST_F(PetWindowTest, TheStallHoldsTheFightSwitchUntilItEnds) {
    tb.Wnd().ShowFrame(L"FuncBar2Frame", true, true);
    tb.Click("FuncBar2Frame/TradeButton");
    ASSERT_TRUE(tb.Click("FuncBar2Frame/FunctionBtn5"));
    ASSERT_TRUE(tb.Shown(L"BazaarFrame"));
    Open();
    EXPECT_TRUE(W("BackBtn")->isDisabled());
    EXPECT_TRUE(W("ShowBtn")->isDisabled());
    // Ending the stall gives back what it took, through whichever window stands for it.
    tb.Wnd().HideFrameByName(L"BazaarFrame");
    tb.Publish(KZ::pet_msg::k200FBE);
    EXPECT_FALSE(W("BackBtn")->isDisabled());
    EXPECT_FALSE(W("ShowBtn")->isDisabled());
    EXPECT_FALSE(tb.Window("FuncBar2Frame/BagButton")->isDisabled());
    EXPECT_FALSE(tb.Window("ArenaFrame/OkButton")->isDisabled());
}

TEST_F(PetWindowTest, CtrlClickOnTheListOffersThePetAsAChatLink) {
    Open();
    bool linked = false;
    // linked becomes true only inside the callback and only for pet 5001, so the check proves the
    // chat content was filled from the first row.
    quenby::Pets().fillContent = [&](const quenby::SimPet& pet, STRU_CHAT_CONTENT*) {
        linked = pet.show.dwFirstId == 5001;
    };
    EXPECT_TRUE(Press("PetInfoFrame/ChoosePet", CEGUI::LeftButton, CEGUI::Control, CEGUI::Window::EventMouseClick));
    EXPECT_TRUE(linked);
    EXPECT_TRUE(Requested("IPet::FillContent(5001)"));
    tb.Sim().ClearRequests();
    // Marking the first pet invalid makes the same Ctrl-click send no fill request.
    quenby::Pets().carried[0].valid = false;
    Press("PetInfoFrame/ChoosePet", CEGUI::LeftButton, CEGUI::Control, CEGUI::Window::EventMouseClick);
    EXPECT_EQ(Count("IPet::FillContent"), 0u);
}

}  // namespace
