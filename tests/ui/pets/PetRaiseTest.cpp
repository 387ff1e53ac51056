// The pet aptitude raise window: the result range and percentages, the pets picked through the
// chooser, the confirmation before the material pet is given up, the qualifying markers, a zero
// maximum or a vanished pet, and the change report's placeholders.
#include "PetFixture.h"

#include "frames/battle/PetChooseFrame.h"
#include "frames/pets/PetNaturalUpFrame.h"
#include "wendrel/RichEdit.h"
#include "wendrel/StaticWidgets.h"

namespace {

TEST(PetRaiseRange, RangeAndPercentFollowTheTable) {
    struct Case {
        uint8_t page;
        uint16_t mainCur, mainMax, matCur, matMax;
        int32_t low, high;
    };
    for (const Case& c : std::vector<Case>{
             {0, 1000, 1000, 1000, 1000, 875, 1000},  // the high end cut to the maximum
             {0, 1000, 2000, 1000, 2000, 875, 1174},  // 0.35 is the float just below it
             {3, 1000, 1500, 1200, 1500, 941, 1241},
             {5, 100, 100, 10, 100, 42, 72},          // below the current value
             {6, 50, 0, 51, 0, 40, 50},               // comprehension: maxima unused
             {6, 120, 0, 130, 0, 100, 100},
             {7, 1000, 1000, 1000, 1000, 0, 0},
             {9, 1000, 1000, 1000, 1000, 0, 0}}) {
        int32_t low = -1, high = -1;
        EXPECT_TRUE(KZ::PetRaiseRange(c.page, c.mainCur, c.mainMax, c.matCur, c.matMax, &low, &high));
        EXPECT_EQ(low, c.low) << int(c.page) << " " << c.mainCur << "/" << c.mainMax;
        EXPECT_EQ(high, c.high) << int(c.page) << " " << c.mainCur << "/" << c.mainMax;
    }
    int32_t low = 0, high = 0;
    EXPECT_FALSE(KZ::PetRaiseRange(0, 1000, 0, 1000, 1000, &low, &high)) << "a zero maximum gives no range";
    EXPECT_FALSE(KZ::PetRaiseRange(2, 1000, 1000, 1000, 0, &low, &high));
    EXPECT_EQ(KZ::PetAptitudePercent(29, 100), 28);
    EXPECT_EQ(KZ::PetAptitudePercent(100, 100), 100);
    EXPECT_EQ(KZ::PetAptitudePercent(500, 0), 0);
    const uint8_t codes[9] = {0, 2, 1, 3, 4, 5, 6, 7, 0};
    for (uint8_t page = 0; page < 9; ++page)
        EXPECT_EQ(KZ::PetRaiseCode(page), codes[page]) << int(page);
}

class PetRaiseTest : public PetFixture {
protected:
    void SetUp() override {
        PetFixture::SetUp();
        tb.Sim().SetHintText(2040, L"same pet");
        tb.Sim().SetHintText(30009, L"%s%s%d点，%s资质为%d%n");
    }
    KZ::CPetNaturalUpFrame* Raise() {
        return dynamic_cast<KZ::CPetNaturalUpFrame*>(tb.Wnd().GetDlg(L"PetNaturalUpFrame", true));
    }
    CEGUI::Window* R(const std::string& name) { return tb.Window("NaturalUpFrame/" + name); }
    std::wstring RText(const std::string& name) { return FromGuiString(R(name)->getText()); }
    std::wstring Info(const std::string& name) {
        auto* box = dynamic_cast<CEGUI::CRichEdit*>(R(name));
        return box ? box->StreamOut() : L"?";
    }
    // The player presses a choose button and picks a pet in the chooser.
    void Pick(const std::string& button, int32_t petId) {
        Press("NaturalUpFrame/" + button);
        auto* chooser = dynamic_cast<KZ::CPetChooseFrame*>(tb.Wnd().GetDlg(L"PetChooseFrame", false));
        ASSERT_TRUE(chooser && tb.Shown(L"PetChooseFrame"));
        chooser->SetChosenPetId(petId);
        tb.Click("PetChooseFrame/OkBtn");
    }
    void OpenWithPets() {
        tb.Wnd().ShowFrame(L"PetNaturalUpFrame", true, true);
        Pick("Text0_0", 5002);
        Pick("Text0_1", 5003);
        tb.Sim().ClearRequests();
    }
};

// The raise gives up the material pet: the request goes only after the player confirms.
TEST_F(PetRaiseTest, RaiseAsksBeforeTheMaterialPetIsGivenUp) {
    OpenWithPets();
    EXPECT_EQ(Raise()->GetMainPetId(), 5002);
    EXPECT_EQ(Raise()->GetMaterialPetId(), 5003);
    EXPECT_EQ(RText("GuildInfo1"), L"青鳞蛟");
    EXPECT_EQ(RText("GuildInfo3"), L"1137-1500");
    EXPECT_EQ(RText("GoldText"), L"3000");
    EXPECT_EQ(Info("Slot2Desc"), L"物攻资质:1300(86%)");
    EXPECT_FALSE(R("ComposeButton")->isDisabled());

    Press("NaturalUpFrame/ComposeButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_EQ(Count("IRequestSender::RaisePetAptitude"), 0u);
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_NE(BoxText().find(L"玄甲龟"), std::wstring::npos) << "the box names the pet given up";
    Answer(KZ::CPetNaturalUpFrame::kConfirmTag, 1);  // cancel
    EXPECT_EQ(Count("IRequestSender::RaisePetAptitude"), 0u);
    EXPECT_TRUE(tb.Shown(L"PetNaturalUpFrame"));

    Press("NaturalUpFrame/ComposeButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    Answer(KZ::CPetNaturalUpFrame::kConfirmTag, 2);
    EXPECT_TRUE(Requested("IRequestSender::RaisePetAptitude(5002,5003,0)"));
    EXPECT_FALSE(tb.Shown(L"PetNaturalUpFrame")) << "the result closes the window";
    EXPECT_EQ(quenby::FindCarriedPet(5003), nullptr);
    EXPECT_EQ(Raise()->GetMainPetId(), -1);
}

TEST_F(PetRaiseTest, AnswerForPetsChangedWhileAskingSendsNothing) {
    OpenWithPets();
    Press("NaturalUpFrame/ComposeButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    ASSERT_TRUE(Raise()->IsConfirmPending());
    Press("NaturalUpFrame/CancelButton2", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    Answer(KZ::CPetNaturalUpFrame::kConfirmTag, 2);
    EXPECT_EQ(Count("IRequestSender::RaisePetAptitude"), 0u);
    // An answer of another box's tag is not this window's.
    Pick("Text0_1", 5003);
    Press("NaturalUpFrame/ComposeButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    Answer(77, 2);
    EXPECT_EQ(Count("IRequestSender::RaisePetAptitude"), 0u);
}

TEST_F(PetRaiseTest, SamePetTwiceShowsItsTextAndSendsNothing) {
    tb.Wnd().ShowFrame(L"PetNaturalUpFrame", true, true);
    Raise()->SetChosenPet(0, 5002);
    Raise()->SetChosenPet(1, 5002);
    Raise()->Refresh();
    Press("NaturalUpFrame/ComposeButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_EQ(LastHint(), L"same pet");
    EXPECT_FALSE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(Count("IRequestSender::RaisePetAptitude"), 0u);
}

TEST_F(PetRaiseTest, MarkersFollowKindLoyaltyAndPage) {
    quenby::FindCarriedPet(5002)->show.byPopularityMax = 110;
    OpenWithPets();
    EXPECT_TRUE(R("TitleBGImage3BTn2")->isVisible());
    EXPECT_EQ(RText("TitleBGImage3Text2"), L"忠诚度需要120以上");
    EXPECT_EQ(R("Slot0BG")->getProperty("ImageColours"), "tl:FFFF0103 tr:FFFF0103 bl:FFFF0103 br:FFFF0103");
    EXPECT_TRUE(R("ComposeButton")->isDisabled());
    Raise()->SelectPage(6);  // comprehension asks 105
    EXPECT_EQ(Raise()->GetPage(), 6);
    EXPECT_FALSE(R("TitleBGImage3BTn2")->isVisible());
    EXPECT_EQ(R("Slot0BG")->getProperty("ImageColours"), "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF");
    EXPECT_FALSE(R("ComposeButton")->isDisabled());
    EXPECT_EQ(RText("GoldText"), L"3000");
    // A pet of kind 0 shows the kind marker only, and the ground stays white.
    Raise()->SetChosenPet(0, 5001);
    Raise()->Refresh();
    EXPECT_TRUE(R("TitleBGImage3BTn1")->isVisible());
    EXPECT_FALSE(R("TitleBGImage3BTn2")->isVisible());
    EXPECT_TRUE(R("ComposeButton")->isDisabled());
    Press("NaturalUpFrame/ComposeButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_EQ(Count("IRequestSender::RaisePetAptitude"), 0u);
}

// A maximum aptitude of 0 and a pet no longer held give no range instead of a division by zero or
// a stale one.
TEST_F(PetRaiseTest, ZeroMaximumAndVanishedPetLeaveNoRange) {
    quenby::FindCarriedPet(5002)->type->wAptitudeTable[0] = 0;
    OpenWithPets();
    EXPECT_EQ(RText("GuildInfo3"), L"");
    EXPECT_EQ(Info("Slot2Desc"), L"物攻资质:1300(0%)");
    EXPECT_EQ(Raise()->ShowResultRange(), 1);
    quenby::FindCarriedPet(5002)->type->wAptitudeTable[0] = 1500;
    EXPECT_EQ(Raise()->ShowResultRange(), 0);
    EXPECT_EQ(RText("GuildInfo3"), L"1137-1500");
    quenby::Pets().carried.pop_back();  // 5003 is gone
    EXPECT_EQ(Raise()->ShowResultRange(), 1);
    EXPECT_EQ(RText("GuildInfo3"), L"");
    tb.Click("NaturalUpFrame/CancelButton1");
    EXPECT_EQ(Raise()->ShowResultRange(), -1);
}

// The change report's text is game data: its placeholders are filled, nothing else in it is read.
TEST_F(PetRaiseTest, ChangeReportFillsThePlaceholders) {
    OpenWithPets();
    tb.Publish(0x200FCF, 0xFFFD, 1297);
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(BoxText(), L"物攻退化了3点，物攻资质为1297%n");
    Answer(0, 2);
    tb.Publish(0x200FCF, 5, 1302);
    EXPECT_EQ(BoxText(), L"物攻成长了5点，物攻资质为1302%n");
}

// The result closes the window before the change arrives: the report names the page asked on.
TEST_F(PetRaiseTest, ChangeReportNamesThePageTheRaiseWasAskedOn) {
    OpenWithPets();
    quenby::Pets().raiseChange = 4;
    Raise()->SelectPage(5);  // speed
    Press("NaturalUpFrame/ComposeButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    ASSERT_TRUE(Raise()->IsConfirmPending());
    Answer(KZ::CPetNaturalUpFrame::kConfirmTag, 2);
    ASSERT_EQ(Count("IRequestSender::RaisePetAptitude"), 1u);
    EXPECT_FALSE(tb.Shown(L"PetNaturalUpFrame"));
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(BoxText().rfind(L"速度成长了4点，速度资质为", 0), 0u);
}

// Each of the four pet pictures shows a texture of its own: the aptitude page's two and, with the
// change page in view, the change page's two. A reset lets all four go with the two views.
TEST_F(PetRaiseTest, EachPictureWindowShowsItsOwnTextureUntilAReset) {
    OpenWithPets();
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(R("TabCtrl"));
    ASSERT_NE(tabs, nullptr);
    tabs->setSelectedTabAtIndex(7);
    ASSERT_EQ(Raise()->GetPage(), 7);
    CEGUI::Renderer* renderer = CEGUI::System::getSingleton().getRenderer();
    const char* const pictures[4] = {"Slot0", "Slot1", "Slot0_1", "Slot1_1"};
    for (const char* picture : pictures) {
        const CEGUI::String name = R(picture)->getNamePath();
        EXPECT_TRUE(renderer->isTextureDefined(name)) << picture;
        EXPECT_EQ(wendrel::GetStaticImageFullName(R(picture)), name) << picture;
    }
    tb.Sim().ClearRequests();
    Raise()->Reset();
    EXPECT_EQ(Count("IGameCore::ReleaseModelView"), 2u);
    for (const char* picture : pictures) {
        EXPECT_FALSE(renderer->isTextureDefined(R(picture)->getNamePath())) << picture;
        EXPECT_EQ(wendrel::GetStaticImageFullName(R(picture)), "") << picture;
    }
}

TEST_F(PetRaiseTest, ChangePageFromTheExtensionPanelAndResultClose) {
    tb.Wnd().ShowFrame(L"PetInfoFrame", true, true);
    tb.Click("PetInfoFrame/OpenNatural");
    Press("PetNaturalFrame/PetchangeBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    ASSERT_TRUE(tb.Shown(L"PetNaturalUpFrame"));
    EXPECT_EQ(Raise()->GetPage(), 7);
    EXPECT_TRUE(R("Effect2")->isVisible());
    EXPECT_FALSE(R("Effect1")->isVisible());
    EXPECT_EQ(RText("GoldText_1"), L"5000");
    EXPECT_TRUE(R("ComposeButton_1")->isDisabled());
    // Both pets of level 30 or more: the change is asked, then sent with code 7.
    quenby::FindCarriedPet(5002)->show.byLevel = 30;
    quenby::FindCarriedPet(5003)->show.byLevel = 30;
    Pick("Text0_0_1", 5002);
    Pick("Text0_1_1", 5003);
    EXPECT_FALSE(R("ComposeButton_1")->isDisabled());
    EXPECT_TRUE(R("SK1Slot0")->isVisible());
    EXPECT_TRUE(R("LockImg2")->isVisible()) << "skill 301 is bound";
    Press("NaturalUpFrame/ComposeButton_1");
    Answer(KZ::CPetNaturalUpFrame::kConfirmTag, 2);
    EXPECT_TRUE(Requested("IRequestSender::RaisePetAptitude(5002,5003,7)"));
    // A refusal shows its text and closes the window too.
    tb.Wnd().ShowFrame(L"PetNaturalUpFrame", true, true);
    tb.Publish(0x200FC6, 4321, 0);
    EXPECT_EQ(LastHint(), L"text 4321");
    EXPECT_FALSE(tb.Shown(L"PetNaturalUpFrame"));
}

TEST_F(PetRaiseTest, RealPressesReachTheChooseAndCloseButtons) {
    tb.Wnd().ShowFrame(L"PetNaturalUpFrame", true, true);
    ASSERT_TRUE(tb.Shown(L"PetNaturalUpFrame"));
    // Through the window procedure: the first press on a window that is not active still counts.
    for (const char* button : {"Text0_0", "Text0_1"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(tb.Click(std::string("NaturalUpFrame/") + button));
        ASSERT_TRUE(tb.Shown(L"PetChooseFrame"));
        tb.Wnd().ShowFrame(L"PetChooseFrame", false, true);
        tb.Wnd().ShowFrame(L"TestFrameC", true, true);
        ASSERT_FALSE(tb.Window("PetNaturalUpFrame")->isActive());
    }
    ASSERT_TRUE(tb.Click("NaturalUpFrame/CloseButton"));
    EXPECT_FALSE(tb.Shown(L"PetNaturalUpFrame"));
}

}  // namespace
