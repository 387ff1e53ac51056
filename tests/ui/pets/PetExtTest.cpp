// The pet extension panel: the aptitude grades, the assessment, and the panel as the pet window
// opens it (skills, locks, race, bar value, buttons, close).
#include "PetFixture.h"

#include <cmath>
#include <limits>

#include "frames/pets/PetAptitude.h"
#include "frames/pets/PetExtFrame.h"
#include "frames/pets/PetNaturalUpFrame.h"
#include "frames/pets/PetTrainFrame.h"
#include "public/Trevalle/FormatText.h"

namespace {

// With b at 1000 the ratio is (1000 − 800) / (1500 − 800), about 0.29, which is grade 1; with b at
// 0 it is a / u, so 83 / 100 gives 0.83.
TEST(PetAptitudeRating, GradesByRatioWithTheGrowthRule) {
    const struct {
        uint16_t a, b, u;
        bool growth;
        int32_t grade;
    } cases[] = {
        {80, 0, 100, true, 5},      // 0.80: top grade for growth only
        {80, 0, 100, false, 4},
        {82, 0, 100, false, 4},     // exactly at the threshold: the lower grade
        {83, 0, 100, false, 5},
        {50, 0, 100, false, 3},
        {35, 0, 100, false, 2},
        {30, 0, 100, false, 1},
        {30, 0, 100, true, 3},
        {14, 0, 100, true, 2},
        {1000, 1000, 1500, false, 1},  // (1000 - 800) / (1500 - 800)
        {1300, 1000, 1500, false, 4},  // 500 / 700
        {5, 0, 0, false, 5},        // a zero denominator: infinity
        {0, 0, 0, false, 1},        // and not-a-number
    };
    // The growth rule grades higher at the same ratio: 0.80 is 5 for growth and 4 otherwise, and
    // 0.30 is 3 for growth and 1 otherwise.
    for (const auto& c : cases)
        EXPECT_EQ(KZ::PetAptitudeGrade(KZ::PetAptitudeRatio(c.a, c.b, c.u), c.growth), c.grade)
            << c.a << "/" << c.b << "/" << c.u << (c.growth ? " growth" : "");
    // 500 / 700 is about 0.714 and is compared within float tolerance.
    EXPECT_FLOAT_EQ(KZ::PetAptitudeRatio(1300, 1000, 1500), 500.f / 700.f);
    // A zero denominator yields infinity rather than failing, which grades 5; 0 / 0 yields
    // not-a-number, which grades 1.
    EXPECT_TRUE(std::isinf(KZ::PetAptitudeRatio(5, 0, 0)));
}

class PetAssessmentTest : public PetFixture {
protected:
    // Percentages and grades by index (HP, attack, magic attack, defense, magic defense, speed,
    // growth, savvy).
    KZ::STRU_PET_APTITUDE_STATE State(std::array<float, 8> percent, std::array<int32_t, 8> grade) {
        // Each word is "g" plus its grade, so the assessment text shows which grade it read for
        // each aptitude.
        KZ::STRU_PET_APTITUDE_STATE s;
        for (int i = 0; i < 8; ++i) {
            s.percent[i] = percent[static_cast<size_t>(i)];
            s.grade[i] = grade[static_cast<size_t>(i)];
            s.word[i] = L"g" + std::to_wstring(grade[static_cast<size_t>(i)]);
        }
        return s;
    }
    IGameDataMgr* Data() { return GetGlobalGameCore()->GetGameDataMgr(); }
};

TEST_F(PetAssessmentTest, ScoreRatingAndSecondAptitude) {
    STRU_PET_APTITUDE_WEIGHTS w;
    w.wHp = 1, w.wAttack = 2, w.wMagicAttack = 1, w.wDefense = 1, w.wMagicDefense = 1, w.wSpeed = 1;
    // For race 9, attack weighs 2 and the rest 1. The second aptitude goes to the highest weight
    // times percentage, so attack 60 × 2 beats defense 70 × 1.
    quenby::Pets().aptitudeWeights[9] = w;
    quenby::Pets().mainAptitudes[9] = 1;  // HP
    quenby::Pets().aptitudeComments[{9, 0}] = {L"平平", L"无奇"};
    const struct {
        std::array<float, 8> percent;
        std::array<int32_t, 8> grade;
        const wchar_t* rating;
        uint8_t second;
        float score;
    } cases[] = {
        // HP main at 90; attack shares its percentage: both count as main. 1000 + 400 + 200.
        {{90, 90, 10, 10, 10, 10, 50, 50}, {5, 5, 1, 1, 1, 1, 4, 4}, L"稀有", 2, 1600},
        // Attack second at 60 (weight 2 beats defense's 70 x 1): 500 + 4 x 75 + 500 + 250.
        {{90, 60, 10, 70, 10, 10, 90, 90}, {5, 4, 1, 4, 1, 1, 5, 5}, L"稀有", 2, 1550},
        // Five grades 5 on main and second percentages: 500 + 4 x 5 x 75 + 500 + 250.
        {{90, 60, 60, 60, 60, 10, 90, 90}, {5, 5, 5, 5, 5, 1, 5, 5}, L"珍奇", 2, 2750},
        // Nothing above 20 besides the main: no second aptitude.
        {{90, 20, 10, 10, 10, 10, 10, 10}, {5, 2, 1, 1, 1, 1, 1, 1}, L"良好", 0, 650},
        // Every aptitude at the main's percentage counts as main: 600 + 100 + 50.
        {{10, 10, 10, 10, 10, 10, 10, 10}, {1, 1, 1, 1, 1, 1, 1, 1}, L"良好", 0, 750},
        {{90, 10, 10, 10, 10, 10, 10, 10}, {1, 1, 1, 1, 1, 1, 1, 1}, L"一般", 0, 250},
    };
    // Scores add 100 × grade per main aptitude, 75 × grade per aptitude at the second's
    // percentage, 100 × grade for growth and 50 × grade for savvy. For example, 500 + 100 + 50
    // gives the 650 case.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        CFormatText text;
        KZ::STRU_PET_ASSESSMENT result;
        // Each case must succeed and report HP, code 1, as main.
        ASSERT_TRUE(KZ::BuildPetAssessment(Data(), 9, State(c.percent, c.grade), text, &result));
        EXPECT_FLOAT_EQ(result.score, c.score) << i;
        EXPECT_EQ(std::wstring(result.rating), c.rating) << i;
        EXPECT_EQ(result.secondCode, c.second) << i;
        EXPECT_EQ(result.mainCode, 1) << i;
    }
    CFormatText text;
    // A null result pointer is accepted; only the text is built.
    KZ::BuildPetAssessment(Data(), 9, State(cases[5].percent, cases[5].grade), text, nullptr);
    // With no second aptitude, its name is empty and its grade reads "无". The last two lines are
    // race 9's comments under key 0.
    EXPECT_EQ(text.GetText(), L"综合评定:一般\n主要资质(生命):g1\n第二资质():无\n成长率g1, 悟性g1\n平平\n无奇");
    // A race without weights makes the build fail.
    EXPECT_FALSE(KZ::BuildPetAssessment(Data(), 42, State(cases[5].percent, cases[5].grade), text, nullptr))
        << "no weights for the race";
}

TEST_F(PetAssessmentTest, MainCodeOutsideTheTableHasNoName) {
    STRU_PET_APTITUDE_WEIGHTS w;
    w.wHp = 1;
    quenby::Pets().aptitudeWeights[8] = w;
    // Main code 9 has no name, so mainCode reads 0 and the main name in the text is empty.
    quenby::Pets().mainAptitudes[8] = 9;
    CFormatText text;
    KZ::STRU_PET_ASSESSMENT result;
    ASSERT_TRUE(KZ::BuildPetAssessment(Data(), 8, State({50, 0, 0, 0, 0, 0, 0, 0}, {3, 1, 1, 1, 1, 1, 1, 1}), text,
                                       &result));
    EXPECT_EQ(result.mainCode, 0);
    EXPECT_EQ(result.secondCode, 1) << "HP may be the second when there is no main";
    // Aptitudes at 0 equal the missing main's 0: five of them count 100 each.
    EXPECT_FLOAT_EQ(result.score, 225 + 500 + 100 + 50);
    EXPECT_EQ(text.GetText().rfind(L"综合评定:优秀\n主要资质():\n第二资质(生命):g3", 0), 0u) << text.GetText();
}

class PetExtTest : public PetFixture {
protected:
    KZ::CPetExtFrame* Ext() { return dynamic_cast<KZ::CPetExtFrame*>(tb.Wnd().GetDlg(L"PetExtFrame", true)); }
    KZ::CPetNaturalUpFrame* Raise() {
        return dynamic_cast<KZ::CPetNaturalUpFrame*>(tb.Wnd().GetDlg(L"PetNaturalUpFrame", true));
    }
    // The panel's child windows are looked up under the PetNaturalFrame prefix, though the dialog
    // is named PetExtFrame.
    CEGUI::Window* E(const std::string& name) { return tb.Window("PetNaturalFrame/" + name); }
    std::wstring EText(const std::string& name) { return FromGuiString(E(name)->getText()); }
    void OpenPanel() {
        Open();
        // The pet window's toggle is raised as a direct click event.
        Press("PetInfoFrame/OpenNatural", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    }
};

TEST_F(PetExtTest, OpensBesideThePetWindowWithTheChosenPet) {
    OpenPanel();
    ASSERT_TRUE(tb.Shown(L"PetExtFrame"));
    EXPECT_EQ(Text("OpenNatural"), L"关闭资质");
    EXPECT_EQ(Ext()->GetPetIndex(), 0);
    // Pet 5001: HP 1400 against (1600, 1100): 520 / 720, grade 4.
    EXPECT_EQ(EText("HpBarText"), L"1400");
    // Grade 4 colours the HP value FFE200CF on every corner and picks picture Natural4.
    EXPECT_EQ(E("HpBarText")->getProperty("TextColours"), "tl:FFE200CF tr:FFE200CF bl:FFE200CF br:FFE200CF");
    EXPECT_EQ(E("Img1")->getProperty("Image"), "ChatFrame2/Natural4");
    EXPECT_EQ(EText("Dodge"), L"70") << "savvy";
    EXPECT_EQ(EText("ExperienceDesc"), L"400");
    // Beside the 400 shown, the experience bar fills to 0.4.
    EXPECT_FLOAT_EQ(dynamic_cast<CEGUI::ProgressBar*>(E("Experience"))->getProgress(), 0.4f);
    EXPECT_FALSE(E("LockImg1")->isVisible());
    EXPECT_TRUE(E("LockImg2")->isVisible()) << "skill 301 is bound";
    EXPECT_FALSE(E("LockImg4")->isVisible());
    EXPECT_EQ(E("Img6")->getProperty("ImageColours"), "tl:FFEAFF00 tr:FFEAFF00 bl:FFEAFF00 br:FFEAFF00")
        << "race 1 highlights the growth picture";
    // Pet 5001's assessment names attack as its main aptitude.
    EXPECT_NE(Ext()->Description().GetText().find(L"主要资质(物攻)"), std::wstring::npos);

    // Choosing another row follows it; race 3 moves the highlight.
    Choose(2);
    // Choosing row 2 moves the open panel to that pet.
    EXPECT_EQ(Ext()->GetPetIndex(), 2);
    EXPECT_EQ(E("Img6")->getProperty("ImageColours"), "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF");
    EXPECT_EQ(E("Img4")->getProperty("ImageColours"), "tl:FFEAFF00 tr:FFEAFF00 bl:FFEAFF00 br:FFEAFF00");

    // Pressing the toggle again closes the panel and restores its caption.
    Press("PetInfoFrame/OpenNatural", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_FALSE(tb.Shown(L"PetExtFrame"));
    EXPECT_EQ(Text("OpenNatural"), L"打开资质");
}

TEST_F(PetExtTest, CloseButtonAndButtons) {
    OpenPanel();
    // A right click is not handled, so the panel stays open.
    EXPECT_FALSE(Press("PetNaturalFrame/CloseButton", CEGUI::RightButton, 0, CEGUI::Window::EventMouseClick));
    EXPECT_TRUE(tb.Shown(L"PetExtFrame"));
    Press("PetNaturalFrame/PetUpBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_TRUE(tb.Shown(L"PetNaturalUpFrame"));
    // PetUpBtn opens the raise window on page 0; PetchangeBtn then closes and reopens it on page
    // 7.
    EXPECT_EQ(Raise()->GetPage(), 0);
    Press("PetNaturalFrame/PetchangeBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_TRUE(tb.Shown(L"PetNaturalUpFrame")) << "toggled off and on again";
    EXPECT_EQ(Raise()->GetPage(), 7);
    Choose(1);
    // BindBtn opens training in mode 1 on the selected pet, id 5002.
    Press("PetNaturalFrame/BindBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_TRUE(tb.Shown(L"PetTrainFrame"));
    auto* train = dynamic_cast<KZ::CPetTrainFrame*>(tb.Wnd().GetDlg(L"PetTrainFrame", false));
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->GetTrainMode(), 1);
    EXPECT_EQ(train->GetRememberedId(), 5002);
    // Closing from the panel's own button also restores the pet window's caption.
    Press("PetNaturalFrame/CloseButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_FALSE(tb.Shown(L"PetExtFrame"));
    EXPECT_EQ(Text("OpenNatural"), L"打开资质");
}

TEST_F(PetExtTest, WithoutPetsOrRecords) {
    // Row 1 loses its type record, so its value can no longer be graded.
    quenby::Pets().carried[1].type.reset();
    OpenPanel();
    Choose(1);
    EXPECT_EQ(EText("HpBarText"), L"1400") << "without a type record the value shows in white";
    EXPECT_EQ(E("HpBarText")->getProperty("TextColours"), "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF");
    // Clearing every pet and publishing k200FC0 redraws an empty panel: its buttons are off and
    // all eight locks hidden.
    quenby::Pets().carried.clear();
    tb.Publish(KZ::pet_msg::k200FC0, 0, 0);
    EXPECT_TRUE(E("PetUpBtn")->isDisabled());
    EXPECT_TRUE(E("BindBtn")->isDisabled());
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(E("LockImg" + std::to_string(n))->isVisible()) << n;
}

}  // namespace
