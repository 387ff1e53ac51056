// The pet window's attribute points: the step of a plus press, the preview of the derived figures,
// the confirmation outside and inside a battle, and what drops the pending points.
#include "PetFixture.h"

#include "public/Trevalle/UiHelpers.h"

namespace {

class PetPointsTest : public PetFixture {
protected:
    void SetUp() override {
        PetFixture::SetUp();
        for (uint32_t id : {2016u, 2018u, 12063u})
            tb.Sim().SetHintText(id, L"text " + std::to_wstring(id));
    }
    // Plus and minus buttons: 1 strength, 2 intellect, 3 constitution, 4 agility, 5 tenacity.
    bool Plus(int n) { return Press("PetInfoFrame/IncButton" + std::to_string(n)); }
    bool Minus(int n) { return Press("PetInfoFrame/DecButton" + std::to_string(n)); }
    // Counts every hint equal to "text <id>" in the whole hint list, not only the last hint.
    size_t HintCount(uint32_t id) {
        const std::wstring text = L"text " + std::to_wstring(id);
        const auto hints = tb.Hints();
        return static_cast<size_t>(std::count(hints.begin(), hints.end(), text));
    }
    quenby::SimPet& Pet(size_t i) { return quenby::Pets().carried[i]; }
};

TEST(PetPointRules, StepFollowsThePointsLeft) {
    const struct {
        uint32_t left;
        uint16_t step;
    } cases[] = {{1500, 100}, {1001, 100}, {1000, 10}, {101, 10}, {100, 1}, {1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(KZ::PetPointStep(c.left), c.step) << c.left;
}

TEST(PetPointRules, DerivedIncrementsAreTruncatedDifferencesOfFloatTotals) {
    STRU_PET_SHOW_INFO info;
    info.byLevel = 10;
    info.wAttributes[kPetConstitution] = 20;
    info.wAttributes[kPetStrength] = 20;
    info.wAttributes[kPetIntellect] = 20;
    info.wAttributes[kPetAgility] = 20;
    info.wAttributes[kPetTenacity] = 20;
    // Every aptitude is 1000 and every attribute is 20 at level 10, so each case changes only the
    // pending counts.
    for (int a : {kAptHp, kAptAttack, kAptDefense, kAptMagicAttack, kAptMagicDefense, kAptSpeed})
        info.wAptitudes[a] = 1000;
    info.wAptitudes[kAptGrowth] = 1000;
    STRU_PET_TYPE_INFO type;
    type.nFigures400[0] = 500;
    type.nFigures[3] = 60;
    // HP, attack, defense, magic attack, magic defense, speed, dodge, hit rate.
    const struct {
        KZ::PetPointCounts pending;  // constitution, strength, intellect, agility, tenacity
        std::array<int32_t, 8> inc;
    } cases[] = {
        {{10, 0, 0, 0, 0}, {100, 0, 10, 0, 10, 0, 0, 0}},
        {{0, 4, 0, 0, 0}, {0, 10, 0, 0, 0, 0, 0, 6}},
        {{0, 0, 8, 0, 0}, {0, 0, 0, 20, 0, 0, 0, 0}},
        {{0, 0, 0, 10, 0}, {0, 0, 0, 0, 0, 11, 30, 0}},
        // One point of tenacity adds 0.005 HP: truncated to nothing.
        {{0, 0, 0, 0, 1}, {0, 0, 2, 0, 2, 0, 0, 0}},
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // The message prints the five pending counts, so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(KZ::PetPointIncrements(info, type, c.pending), c.inc)
            << c.pending[0] << " " << c.pending[1] << " " << c.pending[2] << " " << c.pending[3] << " " << c.pending[4];
}

TEST_F(PetPointsTest, PlusShowsPendingPointsAndThePreview) {
    // The demo battle pet starts with 25 points, as the reset shows.
    Open();
    EXPECT_EQ(Text("StrengthInc"), L"") << "a base label shows empty while nothing is pending";
    // Two strength presses leave 23 points, shown in orange while points remain.
    EXPECT_TRUE(Plus(1));
    EXPECT_TRUE(Plus(1));
    EXPECT_EQ(Text("StrengthInc"), L"+2");
    EXPECT_TRUE(W("StrengthInc")->isVisible());
    EXPECT_EQ(Text("ConstitutionInc"), L"") << "a base label without points is shown empty";
    EXPECT_EQ(Text("PointCount"), L"23");
    EXPECT_EQ(W("PointCount")->getProperty("TextColours"), GetOrangeColourRect());
    EXPECT_TRUE(W("AttackInc")->isVisible());
    EXPECT_EQ(W("AttackInc")->getProperty("TextColours"), KZ::LimeColourRect());
    EXPECT_FALSE(W("HPInc")->isVisible());
    EXPECT_FALSE(W("MPInc")->isVisible());
    EXPECT_TRUE(Minus(1));
    EXPECT_EQ(Text("StrengthInc"), L"+1");
    EXPECT_EQ(Text("PointCount"), L"24");
    EXPECT_TRUE(Press("PetInfoFrame/ResetBtn"));
    EXPECT_EQ(Text("PointCount"), L"25");
    EXPECT_EQ(Text("StrengthInc"), L"");
    // A right press is not handled and adds no point.
    EXPECT_FALSE(Press("PetInfoFrame/IncButton1", CEGUI::RightButton)) << "only the left button";
}

TEST_F(PetPointsTest, HoldingPlusStepsDownThenHintsOnce) {
    // 2500 points give 15 steps of 100 down to 1000, 90 of 10 down to 100 and 100 of 1, so 205
    // presses. The 500 bound stops the loop if the count never reaches 0.
    Pet(0).show.dwValueE = 2500;
    Open();
    int presses = 0;
    while (Text("PointCount") != L"0" && presses < 500) {
        Plus(5);
        ++presses;
    }
    // 15 x 100 to 1000 left, 90 x 10 to 100, 100 x 1.
    EXPECT_EQ(presses, 15 + 90 + 100);
    EXPECT_EQ(Text("TenacityInc"), L"+2500");
    // With no points left the count turns white.
    EXPECT_EQ(W("PointCount")->getProperty("TextColours"), GetWhiteColourRect());
    for (int i = 0; i < 3; ++i)
        Plus(5);
    // Three more presses at zero add only one hint 2016 to the total.
    EXPECT_EQ(HintCount(2016), 1u) << "the auto-repeat stays silent";
    EXPECT_EQ(Text("TenacityInc"), L"+2500");
    EXPECT_TRUE(W("EffectImg")->isVisible());
    // The published message hides the effect image shown at zero points.
    tb.Publish(KZ::pet_msg::k200FBE, 0, 0);
    EXPECT_FALSE(W("EffectImg")->isVisible());
}

TEST_F(PetPointsTest, MinusWithoutPendingPoints) {
    Open();
    // Two presses with nothing pending give one hint 2018.
    Minus(2);
    Minus(2);
    EXPECT_EQ(HintCount(2018), 1u) << "an empty pending set hints once";
    // With intellect pending, each minus on strength hints: 1 + 2 = 3 in all.
    Plus(2);
    Minus(1);
    Minus(1);
    EXPECT_EQ(HintCount(2018), 3u) << "an attribute without points hints each time";
    EXPECT_EQ(Text("IntellectInc"), L"+1");
}

TEST_F(PetPointsTest, ConfirmSendsTheRequestOrderAndTheAnswerDropsThePoints) {
    Open();
    // Pending: strength 1, constitution 2, agility 1, tenacity 1, which is 5 of the 25 points.
    Plus(1);  // strength
    Plus(3);
    Plus(3);  // constitution
    Plus(4);  // agility
    Plus(5);  // tenacity
    EXPECT_TRUE(Press("PetInfoFrame/OKBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick));
    // The values follow the order strength, agility, constitution, intellect, tenacity: 1, 1, 2,
    // 0, 1.
    EXPECT_TRUE(Requested("IRequestSender::AddPetPoints(5001,1,1,2,0,1)"));
    EXPECT_EQ(Pet(0).show.dwValueE, 20u);
    EXPECT_EQ(Text("PointCount"), L"20");
    EXPECT_EQ(Text("StrengthInc"), L"") << "the success answer drops the pending points";
    tb.Sim().ClearRequests();
    EXPECT_FALSE(Press("PetInfoFrame/OKBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick))
        << "nothing pending";
    EXPECT_EQ(Count("IRequestSender::AddPetPoints"), 0u);
}

TEST_F(PetPointsTest, PointsGivenInABattleGoPerPetWhenItEnds) {
    Open();
    // From here on the confirmation counts as inside a battle.
    tb.Sim().State().state = 1;
    const uint16_t strength = Pet(0).show.wAttributes[kPetStrength];
    for (int i = 0; i < 5; ++i)
        Plus(1);
    Press("PetInfoFrame/OKBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_EQ(HintCount(12063), 1u);
    EXPECT_EQ(Count("IRequestSender::AddPetPoints"), 0u);
    // In battle the points show on the pet right away, while the request is held back.
    EXPECT_EQ(Pet(0).show.wAttributes[kPetStrength], strength + 5) << "shown on the pet at once";
    EXPECT_EQ(Pet(0).show.dwValueE, 20u);
    EXPECT_EQ(Text("PointCount"), L"20");
    // Another pet in the same battle keeps its own points.
    Choose(2);
    Plus(3);
    Plus(3);
    Press("PetInfoFrame/OKBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    ASSERT_EQ(Text("Name"), L"玄甲龟");
    EXPECT_EQ(Text("PointCount"), L"23");
    tb.Sim().State().state = 0;
    // At the end of the battle one request goes out per pet, with values in the request order:
    // strength 5 for 5001, and constitution 2 in the third place for 5003.
    tb.Publish(KZ::pet_msg::k20045E, 0, 0);
    EXPECT_TRUE(Requested("IRequestSender::AddPetPoints(5001,5,0,0,0,0)"));
    EXPECT_TRUE(Requested("IRequestSender::AddPetPoints(5003,0,0,2,0,0)"));
    EXPECT_EQ(Count("IRequestSender::AddPetPoints"), 2u);
    EXPECT_TRUE(Pets()->DeferredPoints().empty());
    tb.Publish(KZ::pet_msg::k20045E, 0, 0);
    EXPECT_EQ(Count("IRequestSender::AddPetPoints"), 2u) << "sent once";
}

TEST_F(PetPointsTest, DeferredPointsWaitForTheirPet) {
    Open();
    tb.Sim().State().state = 1;
    Choose(1);
    Plus(2);
    Press("PetInfoFrame/OKBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    // The pet answer is turned off before the publish below.
    quenby::Pets().answer = false;
    const quenby::SimPet kept = Pet(1);
    // Pet 5002 is removed so that the end-of-battle message finds no pet for its points.
    quenby::Pets().carried.erase(quenby::Pets().carried.begin() + 1);
    tb.Publish(KZ::pet_msg::k20045E, 0, 0);
    EXPECT_EQ(Count("IRequestSender::AddPetPoints"), 0u) << "no pet, nothing sent";
    EXPECT_EQ(Pets()->DeferredPoints().size(), 1u) << "and the points stay";
    quenby::Pets().carried.push_back(kept);
    tb.Publish(KZ::pet_msg::k20045E, 0, 0);
    // Intellect falls in the fourth place, so the request is (0,0,0,1,0).
    EXPECT_TRUE(Requested("IRequestSender::AddPetPoints(5002,0,0,0,1,0)"));
}

TEST_F(PetPointsTest, ChangedRecordDropsPendingPoints) {
    Open();
    Plus(1);
    // With the pet record unchanged, this message keeps the pending point.
    tb.Publish(KZ::pet_msg::k200FC4, 0, 0);
    EXPECT_EQ(Text("StrengthInc"), L"+1") << "an unchanged pet keeps them";
    // A changed point total makes the same message drop the pending points and show the new total
    // of 30.
    Pet(0).show.dwValueE = 30;
    tb.Publish(KZ::pet_msg::k200FC4, 0, 0);
    EXPECT_EQ(Text("StrengthInc"), L"");
    EXPECT_EQ(Text("PointCount"), L"30");
    Plus(1);
    Choose(1);
    // Choosing another row drops them too; 5002 shows its own 25.
    EXPECT_EQ(Text("PointCount"), L"25") << "another row drops them";
    EXPECT_EQ(Text("StrengthInc"), L"");
}

}  // namespace
