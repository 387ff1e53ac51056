// The pet training window: the Points text read and bounded, the training page's figures and
// buttons, the training request and its answer, and skill binding with cards answered by tag.
#include "MountFixture.h"

#include <cstdio>
#include <limits>

#include "frames/pets/PetTrainFrame.h"

namespace {

// Each case is read twice, since a count of 0 cannot tell "-5" from "" or "abc"; leading spaces
// and a plus sign are accepted, and the read stops at the first non-digit, so "  7x" gives 7.
TEST(TrainPoints, TheTextIsReadAsAPointCountThatCannotGoNegativeOrOverflow) {
    // 9223372036854775807 / 100 is 92233720368547758, the largest count whose hundredfold still
    // fits in int64; larger texts read as this cap.
    const int64_t most = std::numeric_limits<int64_t>::max() / 100;
    struct Case {
        const wchar_t* text;
        int64_t points;
        bool negative;
    };
    // Only "-5" is flagged: "-0" has no nonzero digit after its sign, and "- 5" has a space there.
    for (const Case& c : std::vector<Case>{{L"", 0, false},
                                           {L"abc", 0, false},
                                           {L"12", 12, false},
                                           {L"  7x", 7, false},
                                           {L"+5", 5, false},
                                           {L"0012", 12, false},
                                           {L"-5", 0, true},  // would have asked for a huge experience
                                           {L"-0", 0, false},
                                           {L"- 5", 0, false},
                                           {L"99999999999999999999999", most, false},
                                           {L"92233720368547758", most, false},
                                           {L"92233720368547757", 92233720368547757, false}}) {
        EXPECT_EQ(KZ::TrainPointsFromText(c.text), c.points) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(KZ::TrainPointsNegative(c.text), c.negative);
    }
}

// Demo training data with a pool of 250 out of 1000; at 100 experience a point, as the figures
// below show, that is 2 whole points.
class PetTrainTest : public MountFixture {
protected:
    void SetUp() override {
        MountFixture::SetUp();
        quenby::FillDemoTraining();
        quenby::Mounts().trainExp = 250;
        quenby::Mounts().trainExpMax = 1000;
        // The bind text keeps %s, %d and %n so the box's wording shows how it was filled: the name
        // empty, the count in place of %d and %n left as typed.
        tb.Sim().SetHintText(30010, L"绑定%s需%d张%n");
        tb.Sim().SetHintText(30011, L"解绑%s");
        tb.Sim().SetHintText(2066, L"h2066");
    }
    // Open calls this first, since the window has to exist before its opening message arrives; the
    // cast yields null for a dialog of another class.
    KZ::CPetTrainFrame* Train() { return dynamic_cast<KZ::CPetTrainFrame*>(tb.Wnd().GetDlg(L"PetTrainFrame", true)); }
    CEGUI::Window* T(const std::string& name) { return tb.Window("PetTrainFrame/" + name); }
    std::wstring TText(const std::string& name) { return FromGuiString(T(name)->getText()); }
    // The training room's building makes the window, then the game opens it.
    void Open() {
        Train();
        tb.Publish(0x200A5E, 0, 0);
    }
    // Setting the text runs the frame's own handling, which rewrites counts outside the pool, so
    // tests read the box back.
    void Type(const std::wstring& text) { T("Points")->setText(ToGuiString(text)); }
    void Click(const std::string& name) { Press("PetTrainFrame/" + name, CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick); }
    // Mode 1 is the binding page; the request log is cleared last so Count and Requested see only
    // what the test itself sends.
    void OpenBinding(int32_t petId) {
        tb.Wnd().ShowFrame(L"PetTrainFrame", true, true);
        Train()->SetTrainMode(1);
        Train()->SetRememberedId(petId);
        Train()->ClampToScreen();
        tb.Sim().ClearRequests();
    }
};

TEST_F(PetTrainTest, TheTrainingRoomOpensTheTrainingPage) {
    Open();
    ASSERT_TRUE(tb.Shown(L"PetTrainFrame"));
    EXPECT_EQ(Train()->GetTrainMode(), 0);
    EXPECT_EQ(TText("Name"), L"宠物训练室");
    EXPECT_TRUE(T("LivingPageBG")->isVisible());
    EXPECT_FALSE(T("SkillPageBG")->isVisible());
    EXPECT_EQ(TText("PetNum"), L"3/5");
    EXPECT_EQ(TText("RoomLv"), L"3");
    EXPECT_EQ(TText("PetName"), L"赤焰狐") << "the first row is selected";
    EXPECT_EQ(TText("PotentialBarText2"), L"250/1000");
}

// From a pool of 250, typing 2 spends 200 and leaves 50/1000 while the pet is previewed as after
// training; larger counts fall back to 2, and negative ones show 0.
TEST_F(PetTrainTest, PointsStayWithinThePoolAndTrainThePet) {
    Open();
    Type(L"2");
    EXPECT_EQ(TText("PetLV"), L"32/32");
    EXPECT_EQ(TText("PotentialBarText1"), L"38600/1089000");
    EXPECT_EQ(TText("CrystalTxt0"), L"20");
    EXPECT_EQ(TText("PotentialBarText2"), L"50/1000");
    // 300 is over the pool, and 250 / 100 leaves 2 whole points once the remainder is dropped.
    Press("PetTrainFrame/IncButton1");
    EXPECT_EQ(TText("Points"), L"2") << "300 is lowered to the pool's 250";
    Type(L"5");
    EXPECT_EQ(TText("Points"), L"2") << "more than the pool is replaced by the pool";
    Type(L"-3");
    EXPECT_EQ(TText("Points"), L"0");
    Click("OkBtn");
    EXPECT_EQ(Count("IRequestSender::TrainPet"), 0u) << "a negative count sends nothing";
    Press("PetTrainFrame/DecButton1");
    EXPECT_EQ(TText("Points"), L"0");
    Type(L"x");
    EXPECT_EQ(TText("PotentialBarText2"), L"250/1000") << "not a number: nothing added";
    Click("MaxBtn");
    EXPECT_EQ(TText("Points"), L"2");
    // A right-button click on OkBtn is not taken as a press.
    Press("PetTrainFrame/OkBtn", CEGUI::RightButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_EQ(Count("IRequestSender::TrainPet"), 0u);
    Click("UpBtn");
    // 200 is the 2 points times 100, the amount the pool then shows spent: 250 - 200 = 50.
    EXPECT_TRUE(Requested("IRequestSender::TrainPet(0,200)"));
    EXPECT_EQ(TText("Points"), L"") << "the answer empties the points";
    EXPECT_EQ(TText("PotentialBarText2"), L"50/1000");
    // The result is set to 2066, the hint SetUp registered, but a count of 0 stops before any
    // request goes out.
    quenby::Mounts().result = 2066;
    Type(L"0");
    Click("OkBtn");
    EXPECT_EQ(Count("IRequestSender::TrainPet"), 1u) << "0 points send nothing";
    Type(L"");
    Click("ResetBtn");
    EXPECT_EQ(TText("Points"), L"");
}

// A pool of -500 counts as no points, so typing and MaxBtn both end at 0, and reaching the last
// check shows that MaxBtn returns.
TEST_F(PetTrainTest, ANegativePoolGivesNoPointsAndDoesNotLoop) {
    quenby::Mounts().trainExp = -500;
    Open();
    ASSERT_TRUE(tb.Shown(L"PetTrainFrame"));
    Type(L"3");
    EXPECT_EQ(TText("Points"), L"0");
    Click("MaxBtn");
    EXPECT_EQ(TText("Points"), L"0");
}

TEST_F(PetTrainTest, TrainingWithoutPetsShowsTheWholePool) {
    quenby::Pets().carried.clear();
    Open();
    EXPECT_EQ(TText("PetNum"), L"0/5");
    EXPECT_EQ(TText("PetName"), L"");
    EXPECT_EQ(TText("PotentialBarText2"), L"250/1000");
}

TEST_F(PetTrainTest, ARealPressSelectsASkillSlot) {
    OpenBinding(5002);
    tb.Wnd().ShowFrame(L"TestFrameC", true, true);
    for (int slot : {2, 0, 1}) {
        char name[32];
        // %02d pads to two digits, so slot 2 gives "PetTrainFrame/Slot02".
        std::snprintf(name, sizeof name, "PetTrainFrame/Slot%02d", slot);
        ASSERT_TRUE(tb.Click(name));
        EXPECT_EQ(Train()->GetSelectedSlot(), slot) << name;
    }
}

// Cards cost 1, 4 and 16 for the first to third binding, with 5 held; a box answer of 2 confirms,
// 1 cancels, and a box with tag 0 does nothing here.
TEST_F(PetTrainTest, BindingCostsCardsAndAsksFirst) {
    quenby::Pets().carried[1].show.byMarkedSkillCount = 0;  // the demo pet's bound skill let go
    quenby::Pets().carried[1].show.wMarkedSkills[0] = 0;
    OpenBinding(5002);
    EXPECT_EQ(TText("Name"), L"宠物技能绑定");
    EXPECT_EQ(Train()->GetCardsNeeded(), 1);
    EXPECT_EQ(TText("BindItemSlot00"), L"1/5");
    EXPECT_EQ(TText("BindSlot00Text"), L"需要1张");
    Click("BindBtn");
    EXPECT_TRUE(Hinted(2065)) << "no slot chosen";
    Press("PetTrainFrame/Slot00");
    Click("BindBtn");
    EXPECT_EQ(BoxText(), L"绑定需1张%n") << "the game text is filled, never a format";
    Answer(0, 2);  // another window's box
    EXPECT_EQ(Count("IRequestSender::BindPetSkill"), 0u);
    Answer(KZ::CPetTrainFrame::kBindTag, 2);
    EXPECT_TRUE(Requested("IRequestSender::BindPetSkill(5002,0)"));
    // LockImg numbering starts at 1 for slot 0, as LockImg2 for slot 1 in the unbinding test
    // shows.
    EXPECT_TRUE(T("LockImg1")->isVisible());
    EXPECT_EQ(Train()->GetCardsNeeded(), 4);
    EXPECT_TRUE(T("BindBtn")->isDisabled());
    EXPECT_FALSE(T("BindCancel")->isDisabled());
    Click("BindBtn");
    EXPECT_TRUE(Hinted(2060));

    // Binding a second skill needs 4 cards: 5 held is enough; a third needs 16.
    Press("PetTrainFrame/Slot01");
    Click("BindBtn");
    Answer(KZ::CPetTrainFrame::kBindTag, 1);
    EXPECT_EQ(Count("IRequestSender::BindPetSkill"), 1u) << "cancel sends nothing";
    Click("BindBtn");
    Answer(KZ::CPetTrainFrame::kBindTag, 2);
    EXPECT_EQ(Train()->GetCardsNeeded(), 16);
    Press("PetTrainFrame/Slot02");
    // The third binding needs 16 cards against the 5 held, so hint 2061 comes instead of a box.
    Click("BindBtn");
    EXPECT_TRUE(Hinted(2061));

    // 256 cards are 256, not none; with three bound the limit shows and binding is refused.
    quenby::BagItems().items[{2, 41}].count = 256;
    quenby::Pets().carried[1].show.wMarkedSkills[2] = 999;
    quenby::Pets().carried[1].show.byMarkedSkillCount = 3;
    tb.Publish(0x200FD0, 5002, 0);
    // The held count shows in full beside the 16 needed, and the two slot labels carry the limit
    // wording instead of a cost.
    EXPECT_EQ(TText("BindItemSlot00"), L"16/256");
    EXPECT_EQ(TText("BindSlot00Text"), L"已达到");
    EXPECT_EQ(TText("BindSlot01Text"), L"绑定上限");
    Click("BindBtn");
    EXPECT_TRUE(Hinted(2062));
}

// 5001 is refused as the battle pet; on 5002, slot 0 is refused and slot 1 opens the box whose
// confirmation unbinds it and hides LockImg2.
TEST_F(PetTrainTest, UnbindingRefusesTheBattlePetAndUnboundSkills) {
    quenby::Pets().carried[0].show.wMarkedSkills[0] = 300;
    quenby::Pets().carried[0].show.byMarkedSkillCount = 1;
    OpenBinding(5001);
    Press("PetTrainFrame/Slot00");
    Click("BindCancel");
    EXPECT_TRUE(Hinted(2064)) << "5001 fights beside the hero";
    quenby::Pets().carried[1].show.wMarkedSkills[0] = 301;
    quenby::Pets().carried[1].show.byMarkedSkillCount = 1;
    Train()->SetRememberedId(5002);
    Train()->ClampToScreen();
    Press("PetTrainFrame/Slot00");
    Click("BindCancel");
    EXPECT_TRUE(Hinted(2063));
    Press("PetTrainFrame/Slot01");
    Click("BindCancel");
    EXPECT_EQ(BoxText(), L"解绑");
    Answer(KZ::CPetTrainFrame::kUnbindTag, 2);
    EXPECT_TRUE(Requested("IRequestSender::UnbindPetSkill(5002,1)"));
    EXPECT_FALSE(T("LockImg2")->isVisible());
}

}  // namespace
