// The pet inspection window: a record from a chat link or the rankings (bounded, since other
// players send it), a live pet by id, the grade table, the race pointer and the pet messages.
#include "PetFixture.h"

#include "frames/chat/ChatLink.h"
#include "frames/chat/ChatLinks.h"
#include "frames/heads/TopFrame.h"
#include "frames/pets/PetSeeFrame.h"
#include "wendrel/RichEdit.h"
#include "wendrel/StaticWidgets.h"
#include "wnd/WndImages.h"

namespace {

class PetSeeTest : public PetFixture {
protected:
    KZ::CPetSeeFrame* See() { return dynamic_cast<KZ::CPetSeeFrame*>(tb.Wnd().GetDlg(L"PetSeeFrame", true)); }
    CEGUI::Window* S(const std::string& name) { return tb.Window("PetSeeFrame/" + name); }
    std::wstring SeeText(const std::string& name) { return FromGuiString(S(name)->getText()); }
    quenby::SimPet& Known() { return quenby::Pets().known.at(0); }
    // The known pet as the game sends its record: state and skills.
    STRU_CHAT_CONTENT Record() {
        STRU_CHAT_CONTENT record;
        record.header = Known().show;
        record.bySkillCount = static_cast<uint8_t>(Known().skills.size());
        for (size_t i = 0; i < Known().skills.size(); ++i)
            record.skills[i].wSkillId = Known().skills[i].id;
        return record;
    }
    void FillFromSimulation() {
        quenby::Pets().fillContent = [](const quenby::SimPet& pet, STRU_CHAT_CONTENT* content) {
            content->header = pet.show;
            content->bySkillCount = static_cast<uint8_t>(pet.skills.size());
            for (size_t i = 0; i < pet.skills.size(); ++i)
                content->skills[i].wSkillId = pet.skills[i].id;
        };
    }
};

TEST_F(PetSeeTest, GradeWordFollowsTheScore) {
    struct Case {
        uint16_t score;
        const wchar_t* word;
    };
    for (const Case& c : std::vector<Case>{{9999, L"普通"},
                                           {10000, L"优秀"},
                                           {11499, L"优秀"},
                                           {11500, L"精品"},
                                           {15999, L"史诗"},
                                           {16000, L"传奇"}}) {
        STRU_CHAT_CONTENT record = Record();
        record.bySkillCount = 0;
        std::fill(std::begin(record.header.wAptitudes), std::end(record.header.wAptitudes), 0);
        record.header.wAptitudes[kAptHp] = c.score;
        ASSERT_TRUE(See()->SetPetData(record));
        EXPECT_EQ(SeeText("Lv2"), c.word) << c.score;
    }
    EXPECT_EQ(S("Lv2")->getProperty("TextColours"), "tl:FFFF8A00 tr:FFFF8A00 bl:FFFF8A00 br:FFFF8A00");
}

// A link in a chat line: the record travels as its payload and fills the window when clicked.
TEST_F(PetSeeTest, ChatLinkShowsTheRecordWithElementsSkillsAndLocks) {
    STRU_CHAT_CONTENT record = Record();
    record.header.nElements[0] = 25;
    record.header.nElements[1] = 9;
    record.header.nElements[5] = -25;
    STRU_FORMAT_PET_LINK link;
    ASSERT_GT(PackChatContent(record, link), 0);
    KZ::ClickPetLink(link, false);
    ASSERT_TRUE(tb.Shown(L"PetSeeFrame"));
    EXPECT_TRUE(See()->IsFromRecord());
    EXPECT_EQ(SeeText("Name"), L"雪影狼");
    EXPECT_EQ(SeeText("Lv"), L"45");
    EXPECT_EQ(SeeText("Popularity"), L"60/130");
    EXPECT_EQ(SeeText("FreeImg1Text"), L"2");
    EXPECT_EQ(SeeText("FreeImg2Text"), L"0");
    EXPECT_EQ(SeeText("FreeImg6Text"), L"-2") << "a negative value keeps its sign";
    EXPECT_EQ(FromGuiString(S("FreeImg1")->getTooltipText()), L"金");
    EXPECT_EQ(SeeText("LivingDodge"), L"70");
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(GetStaticImageName(S("Slot0" + std::to_string(n))).empty(), n >= 3) << n;
    EXPECT_TRUE(S("LockImg2")->isVisible()) << "skill 301 is bound";
    EXPECT_FALSE(S("LockImg1")->isVisible());
    EXPECT_EQ(See()->Picture().PaintedName(), L"雪影狼");
}

// Records from other players name their counts: a count past the record's three items or eight
// skills refuses the whole record, whichever path brought it.
TEST_F(PetSeeTest, OversizedRecordsAreRefusedWhole) {
    ASSERT_TRUE(See()->SetPetData(Record()));
    struct Case {
        uint8_t items, skills;
    };
    for (const Case& c : std::vector<Case>{{4, 0}, {0, 9}, {255, 255}}) {
        STRU_CHAT_CONTENT record = Record();
        std::wcsncpy(record.header.szName, L"冒名", kPetNameUnits);
        record.byItemCount = c.items;
        record.bySkillCount = c.skills;
        EXPECT_FALSE(See()->SetPetData(record)) << int(c.items) << "/" << int(c.skills);
        EXPECT_EQ(SeeText("Name"), L"雪影狼");
    }
    // The rankings hand a pet in their record: a bad one does not open the window.
    tb.Wnd().HideFrameByName(L"PetSeeFrame");
    tb.Wnd().ShowFrame(L"TopFrame", true, true);
    KZ::STRU_RANKING_PET_INFO ranked;
    ranked.pet = Record();
    ranked.pet.bySkillCount = 9;
    tb.Publish(0x200C3C, 0, reinterpret_cast<uintptr_t>(&ranked));
    EXPECT_FALSE(tb.Shown(L"PetSeeFrame"));
    ranked.pet.bySkillCount = 3;
    ranked.pet.header.byLevel = 46;
    tb.Publish(0x200C3C, 0, reinterpret_cast<uintptr_t>(&ranked));
    EXPECT_TRUE(tb.Shown(L"PetSeeFrame"));
    EXPECT_EQ(SeeText("Lv"), L"46");
}

// By id the window asks the game logic on every refresh; a pet it does not know changes nothing.
TEST_F(PetSeeTest, ByIdFollowsTheLivePet) {
    FillFromSimulation();
    See()->SetPetId(7004);
    tb.Wnd().ShowFrame(L"PetSeeFrame", true, true);
    EXPECT_FALSE(See()->IsFromRecord());
    EXPECT_EQ(SeeText("Name"), L"雪影狼");
    EXPECT_TRUE(Requested("IGameCore::FindPet(7004)"));
    Known().show.byLevel = 47;
    tb.Publish(KZ::pet_msg::k200FC4, 7004, 0);
    EXPECT_EQ(SeeText("Lv"), L"47");
    See()->SetPetId(123456);
    See()->Refresh();
    EXPECT_EQ(SeeText("Lv"), L"47");
    See()->ResetContent();
    EXPECT_EQ(See()->GetPetId(), -1);
    // A carried pet is found by id as well.
    See()->SetPetId(5002);
    See()->Refresh();
    EXPECT_EQ(SeeText("Name"), L"青鳞蛟");
}

// Worn pieces draw from the game's icon sheet "pic/item/NN.JNA" (32-pixel cells, eight a row) in
// the slot of their position; the pointer over a piece shows its tip, and leaving hides it.
TEST_F(PetSeeTest, EquipmentIconsDrawFromTheIconSheetAndShowTheirTip) {
    STRU_CHAT_CONTENT record = Record();
    record.byItemCount = 3;
    record.items[0].byKind = 2;  // the charm, cell 2
    record.items[0].dwValue2 = 107000302;
    record.items[1].byKind = 0;  // the collar, cell 0
    record.items[1].dwValue2 = 107000100;
    record.items[2].byKind = 3;  // no slot of position 3
    record.items[2].dwValue2 = 107000200;
    ASSERT_TRUE(See()->SetPetData(record));
    tb.Wnd().ShowFrame(L"PetSeeFrame", true, true);
    struct Case {
        const char* slot;
        const wchar_t* image;  // the part of the sheet, by its left and top; empty: no picture
    };
    for (const Case& c : std::vector<Case>{{"MK1ItemSlot00", L"pic/item/00.JNA#0,0,1,1"},
                                           {"MK1ItemSlot11", L""},
                                           {"MK1ItemSlot22", L"pic/item/00.JNA#64,0,1,1"}}) {
        EXPECT_EQ(GetStaticImageName(S(c.slot)), c.image) << c.slot;
        if (!*c.image)
            continue;
        // The sheet was decoded: its texture has the sheet's size, the image one cell of it.
        const CEGUI::Image& image =
            CEGUI::ImageManager::getSingleton().get("pic/item/00.JNA/" + ToGuiString(c.image));
        EXPECT_EQ(image.getRenderedSize(), CEGUI::Sizef(32, 32)) << c.slot;
    }
    CEGUI::Renderer* renderer = CEGUI::System::getSingleton().getRenderer();
    ASSERT_TRUE(renderer->isTextureDefined("wendrel:pic/item/00.JNA"));
    EXPECT_EQ(renderer->getTexture("wendrel:pic/item/00.JNA").getOriginalDataSize(), CEGUI::Sizef(128, 32));

    auto hover = [&](const char* slot) {
        const CEGUI::Rectf rect = S(slot)->getUnclippedOuterRect().get();
        tb.MoveMouse(static_cast<int>(rect.left() + 10), static_cast<int>(rect.top() + 10));
    };
    auto tipName = [&] {
        auto* name = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TooltipsFrame/NameDesc"));
        return name ? name->StreamOut() : std::wstring();
    };
    hover("MK1ItemSlot22");
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    EXPECT_NE(tipName().find(L"辟邪护符"), std::wstring::npos) << tipName();
    hover("MK1ItemSlot00");
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    EXPECT_NE(tipName().find(L"赤金项圈"), std::wstring::npos) << tipName();
    hover("MK1ItemSlot11");  // nothing worn there: leaving the collar hid its tip
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));

    // A record whose pieces are gone empties the slots again.
    record.byItemCount = 0;
    ASSERT_TRUE(See()->SetPetData(record));
    EXPECT_EQ(GetStaticImageName(S("MK1ItemSlot00")), L"");
}

// Closing gives the model view back but keeps the picture's texture; a reset lets the texture and
// its image go too, and the next showing makes them again.
TEST_F(PetSeeTest, ResetLetsThePictureGoAndTheNextShowingMakesItAgain) {
    ASSERT_TRUE(See()->SetPetData(Record()));
    tb.Wnd().ShowFrame(L"PetSeeFrame", true, true);
    CEGUI::Renderer* renderer = CEGUI::System::getSingleton().getRenderer();
    const CEGUI::String name = S("Icon")->getNamePath();
    ASSERT_TRUE(renderer->isTextureDefined(name));
    Press("PetSeeFrame/CloseButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_EQ(See()->Picture().GetView(), nullptr);
    EXPECT_TRUE(renderer->isTextureDefined(name)) << "closing keeps the texture";

    tb.Wnd().ShowFrame(L"PetSeeFrame", true, true);
    ASSERT_NE(See()->Picture().GetView(), nullptr);
    tb.Sim().ClearRequests();
    See()->Reset();
    EXPECT_EQ(Count("IGameCore::ReleaseModelView"), 1u);
    EXPECT_FALSE(renderer->isTextureDefined(name));
    EXPECT_FALSE(CEGUI::ImageManager::getSingleton().isDefined(name));
    EXPECT_EQ(wendrel::GetStaticImageFullName(S("Icon")), "") << "the window no longer points at the image";

    tb.Wnd().HideFrameByName(L"PetSeeFrame");
    tb.Wnd().ShowFrame(L"PetSeeFrame", true, true);
    EXPECT_TRUE(renderer->isTextureDefined(name));
    EXPECT_EQ(wendrel::GetStaticImageFullName(S("Icon")), name);
}

TEST_F(PetSeeTest, PointerMovesByRace) {
    for (uint8_t race = 1; race <= 5; ++race)
        quenby::Pets().aptitudeWeights[race] = quenby::Pets().aptitudeWeights[1];
    Known().type->byRace = 5;  // race 5 leaves the pointer where the layout puts it
    ASSERT_TRUE(See()->SetPetData(Record()));
    const float saved = S("Img0")->getYPosition().d_offset;
    struct Case {
        uint8_t race;
        float raise;
    };
    for (const Case& c : std::vector<Case>{{1, 105}, {2, 24}, {3, 64}, {4, 64}, {5, 0}}) {
        Known().type->byRace = c.race;
        See()->Refresh();
        EXPECT_FLOAT_EQ(S("Img0")->getYPosition().d_offset, saved + c.raise) << int(c.race);
        EXPECT_TRUE(S("Img0")->isVisible());
    }
    // No weights for the race: no assessment and no grade pictures.
    quenby::Pets().aptitudeWeights.erase(5);
    See()->Refresh();
    EXPECT_FALSE(S("Img0")->isVisible());
    EXPECT_FALSE(S("Img3")->isVisible());
}

TEST_F(PetSeeTest, ReleaseMessageShowsItsTextAndCloseKeepsNothingRunning) {
    ASSERT_TRUE(See()->SetPetData(Record()));
    tb.Wnd().ShowFrame(L"PetSeeFrame", true, true);
    const size_t before = tb.Hints().size();
    tb.Publish(KZ::pet_msg::k200FBF, 0x80000000u, 0);
    EXPECT_EQ(tb.Hints().size(), before);
    tb.Publish(KZ::pet_msg::k200FBF, 4321, 0);
    EXPECT_EQ(LastHint(), L"text 4321");
    EXPECT_FALSE(Press("PetSeeFrame/CloseButton", CEGUI::RightButton, 0, CEGUI::Window::EventMouseClick));
    EXPECT_TRUE(tb.Shown(L"PetSeeFrame"));
    Press("PetSeeFrame/CloseButton", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
    EXPECT_FALSE(tb.Shown(L"PetSeeFrame"));
}

}  // namespace
