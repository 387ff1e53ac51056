// The pet point plan window as the pet window opens it, and the name letters of the model picture.
#include "PetFixture.h"

#include "frames/pets/PetPointFrame.h"

namespace {

class PetPlanTest : public PetFixture {
protected:
    KZ::CPetPointFrame* Plan() { return dynamic_cast<KZ::CPetPointFrame*>(tb.Wnd().GetDlg(L"PetPointFrame", false)); }
    std::wstring PlanText(const std::string& name) { return FromGuiString(tb.Window("PetPointFrame/" + name)->getText()); }
    // Names containing "Button" (the Inc and Dec buttons) get a mouse-down event and the others
    // get a click; for example "IncButton1" gets a mouse-down and "KeepBtn" a click.
    bool PlanPress(const std::string& name, CEGUI::MouseButton button = CEGUI::LeftButton) {
        return Press("PetPointFrame/" + name, button, 0,
                     name.find("Button") == std::string::npos ? CEGUI::Window::EventMouseClick
                                                              : CEGUI::Window::EventMouseButtonDown);
    }
    void OpenPlan() {
        Open();
        // SetBtn on the pet window opens the plan for the chosen row, row 0 by default.
        Press("PetInfoFrame/SetBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    }
};

TEST_F(PetPlanTest, LoadsTheStoredPlanOfTheChosenPet) {
    // Stored: strength, agility, constitution, intellect, tenacity.
    const uint8_t stored[5] = {2, 255, 1, 255, 0};
    std::copy(stored, stored + 5, quenby::Pets().carried[0].show.byF);
    OpenPlan();
    ASSERT_TRUE(tb.Shown(L"PetPointFrame"));
    EXPECT_EQ(Plan()->GetPetIndex(), 0);
    EXPECT_EQ(PlanText("Strength"), L"2");
    EXPECT_EQ(PlanText("Constitution"), L"1");
    EXPECT_EQ(PlanText("Agility"), L"0") << "255 is no share";
    EXPECT_EQ(PlanText("PointCount"), L"2");
    // Another row while it shows: an empty plan gives 5 points.
    Choose(1);
    EXPECT_EQ(Plan()->GetPetIndex(), 1);
    EXPECT_EQ(PlanText("PointCount"), L"5");
    EXPECT_EQ(PlanText("Strength"), L"0");
}

TEST_F(PetPlanTest, SharesMoveUntilNoneIsLeftAndKeepSendsThem) {
    tb.Sim().SetHintText(9123, L"text 9123");
    OpenPlan();
    PlanPress("KeepBtn");
    EXPECT_EQ(LastHint(), L"text 9123");
    EXPECT_EQ(Count("IRequestSender::SetPetPointPlan"), 0u);
    // Buttons: 1 strength, 2 intellect, 3 constitution, 4 agility, 5 tenacity.
    for (int n : {1, 1, 2, 3, 5, 5})
        PlanPress("IncButton" + std::to_string(n));
    EXPECT_EQ(PlanText("PointCount"), L"0");
    EXPECT_EQ(PlanText("Tenacity"), L"1") << "no point left for the sixth press";
    PlanPress("DecButton4");
    EXPECT_EQ(PlanText("PointCount"), L"0") << "a zero share gives nothing back";
    // Strength goes from 2 to 1, which frees the point that agility takes, giving 1 in each of the
    // five.
    PlanPress("DecButton1");
    PlanPress("IncButton4");
    EXPECT_EQ(PlanText("Agility"), L"1");
    PlanPress("KeepBtn", CEGUI::RightButton);
    // Request values follow the stored order: strength, agility, constitution, intellect,
    // tenacity.
    EXPECT_TRUE(Requested("IRequestSender::SetPetPointPlan(5001,1,1,1,1,1)"));
    EXPECT_TRUE(tb.Shown(L"PetPointFrame")) << "a right click keeps but leaves it open";
    PlanPress("KeepBtn");
    EXPECT_FALSE(tb.Shown(L"PetPointFrame"));
    const uint8_t kept[5] = {1, 1, 1, 1, 1};
    // A left-click keep stores the shares in the pet's byF and closes the plan.
    EXPECT_TRUE(std::equal(kept, kept + 5, quenby::Pets().carried[0].show.byF));
}

TEST_F(PetPlanTest, HidingThePetWindowClosesThePlan) {
    OpenPlan();
    ASSERT_TRUE(tb.Shown(L"PetPointFrame"));
    tb.Wnd().HideFrameByName(L"PetInfoFrame");
    EXPECT_FALSE(tb.Shown(L"PetPointFrame"));
}

TEST_F(PetPlanTest, ModelPictureWritesThePetsName) {
    Open();
    const std::vector<uint8_t> first = Pets()->ModelPicture().NameLetters();
    // 256 by 24 bytes; more than 20 bytes of value 1 show that letters were drawn.
    ASSERT_EQ(first.size(), 256u * 24u) << "a font draws the name";
    EXPECT_GT(std::count(first.begin(), first.end(), 1), 20);
    Choose(1);
    const std::vector<uint8_t> second = Pets()->ModelPicture().NameLetters();
    EXPECT_NE(first, second) << "another name, other letters";
}

}  // namespace
