// The pet window's equipment slots and actions: drops through the pickup control, the item link,
// the fight, show and care buttons, and the confirmation boxes with their answers.
#include "PetFixture.h"

#include "frames/items/ShopSeams.h"

namespace {

class PetActionsTest : public PetFixture {
protected:
    KZ::CPersonalShopFrame* Shop() {
        return dynamic_cast<KZ::CPersonalShopFrame*>(tb.Wnd().GetDlg(L"PersonalShopFrame", true));
    }
};

TEST_F(PetActionsTest, EquipmentDropsByTheirRules) {
    struct Case {
        const char* name;
        uint32_t kind;
        int32_t container, index;
        int slot;
        bool battle;
        std::string request;  // empty: nothing sent
        std::wstring hint;
        bool cancelled;
    };
    const std::vector<Case> cases = {
        {"bag piece onto its position", 1, 2, 0, 1, false, "IRequestSender::UseItemOnPetWithArgument(2,0,5001,1,0)", L"", false},
        {"bag piece onto another position", 1, 2, 0, 0, false, "", L"text 7020", true},
        {"care item is no equipment", 2, 2, 2, 1, false, "", L"", true},
        {"worn piece onto its own slot", 13, 220, 2, 2, false, "IRequestSender::UseItemOnPetWithArgument(220,2,5001,2,0)", L"", false},
        {"nothing at the held place", 1, 2, 40, 1, false, "", L"", false},
        {"in a battle", 1, 2, 0, 1, true, "", L"text 12052", false},
        {"a skill held in a battle", 5, 0, 0, 1, true, "", L"text 12052", false},
        {"a skill held", 5, 0, 0, 1, false, "", L"", false},
    };
    quenby::BagItems().items[{2, 5}] = quenby::BagItems().items[{2, 0}];
    quenby::BagItems().items[{2, 5}].usableOnPet = false;
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tb.Sim().ClearRequests();
        tb.Sim().State().state = c.battle ? 1 : 0;
        quenby::Pets().answer = false;
        const size_t hints = tb.Hints().size();
        Pickup() = CEGUI::STRU_PICKUP_INFO();
        Pickup().kind = c.kind;
        Pickup().container = c.container;
        Pickup().index = c.index;
        EXPECT_TRUE(Press("PetInfoFrame/MK1ItemSlot" + std::to_string(c.slot) + std::to_string(c.slot)));
        EXPECT_EQ(Count("IRequestSender::UseItemOnPetWithArgument"), c.request.empty() ? 0u : 1u);
        if (!c.request.empty()) {
            EXPECT_TRUE(Requested(c.request));
        }
        EXPECT_EQ(tb.Hints().size(), hints + (c.hint.empty() ? 0 : 1));
        if (!c.hint.empty()) {
            EXPECT_EQ(LastHint(), c.hint);
        }
        EXPECT_EQ(Pickup().kind == 0, c.cancelled || c.kind == 0) << "the drag goes back only when refused";
    }
    // The bag's own equipment test names what is wrong.
    EXPECT_FALSE(KZ::CheckPetState(Pets(), quenby::ItemAt(2, 2), 1));
    EXPECT_EQ(LastHint(), L"text 7002");
    EXPECT_FALSE(KZ::CheckPetState(Pets(), nullptr, 1));
    EXPECT_TRUE(KZ::CheckPetState(Pets(), quenby::ItemAt(2, 0), 1));
    // A piece that cannot be used on a pet goes back without a word.
    Pickup() = CEGUI::STRU_PICKUP_INFO();
    Pickup().kind = 1;
    Pickup().container = 2;
    Pickup().index = 5;
    tb.Sim().State().state = 0;
    const size_t hints = tb.Hints().size();
    Press("PetInfoFrame/MK1ItemSlot11");
    EXPECT_EQ(Pickup().kind, 0u);
    EXPECT_EQ(tb.Hints().size(), hints);
}

TEST_F(PetActionsTest, WornPieceIsLiftedLinkedOrRefused) {
    Open();
    // Right button: not handled, nothing changes.
    EXPECT_FALSE(Press("PetInfoFrame/MK1ItemSlot00", CEGUI::RightButton));
    EXPECT_EQ(Pickup().kind, 0u);
    // Ctrl on an empty slot does nothing; on a worn piece it links it and lets the event go on.
    EXPECT_TRUE(Press("PetInfoFrame/MK1ItemSlot11", CEGUI::LeftButton, CEGUI::Control));
    EXPECT_FALSE(Press("PetInfoFrame/MK1ItemSlot00", CEGUI::LeftButton, CEGUI::Control));
    EXPECT_EQ(Pickup().kind, 0u);
    // In a battle nothing is lifted.
    tb.Sim().State().state = 1;
    EXPECT_TRUE(Press("PetInfoFrame/MK1ItemSlot00"));
    EXPECT_EQ(LastHint(), L"text 12052");
    EXPECT_EQ(Pickup().kind, 0u);
    tb.Sim().State().state = 0;
    EXPECT_TRUE(Press("PetInfoFrame/MK1ItemSlot00"));
    EXPECT_EQ(Pickup().kind, 13u);
    EXPECT_EQ(Pickup().container, 220);
    EXPECT_EQ(Pickup().index, 0);
    EXPECT_EQ(Pickup().source, W("MK1ItemSlot00"));
    // Dropped back onto the other worn position's slot: refused, and the piece returns.
    Press("PetInfoFrame/MK1ItemSlot22");
    EXPECT_EQ(LastHint(), L"text 7020");
    EXPECT_EQ(Pickup().kind, 0u);
    // The answer of an accepted drop moves the piece; the next refresh draws it.
    Pickup().kind = 1;
    Pickup().container = 2;
    Pickup().index = 1;
    Press("PetInfoFrame/MK1ItemSlot00");
    EXPECT_EQ(quenby::Pets().carried[0].equip.at(0).typeId, 107000101u);
    EXPECT_EQ(quenby::BagItems().items.at({2, 1}).typeId, 107000100u) << "the worn piece went to the bag";
}

TEST_F(PetActionsTest, FightShowAndCareButtons) {
    Open();
    quenby::Pets().answer = false;
    tb.Click("PetInfoFrame/BackBtn");
    EXPECT_TRUE(Requested("IRequestSender::SetBattlePet(-1)")) << "the battle pet rests";
    Choose(2);
    tb.Sim().ClearRequests();
    tb.Click("PetInfoFrame/BackBtn");
    EXPECT_TRUE(Requested("IRequestSender::SetBattlePet(5003)"));

    // 5002 is shown: showing 5003 replaces it, showing it again takes it back.
    tb.Click("PetInfoFrame/ShowBtn");
    EXPECT_TRUE(Requested("IHero::SetShownPet(5003)"));
    EXPECT_EQ(Text("ShowBtn"), L"收回");
    tb.Click("PetInfoFrame/ShowBtn");
    EXPECT_TRUE(Requested("IHero::SetShownPet(-1)"));
    EXPECT_EQ(Text("ShowBtn"), L"展示");

    // Care items: the one with the fewest uses left, the earlier of equals.
    auto care = quenby::BagItems().items.at({2, 2});
    care.remainCount = 1;
    quenby::BagItems().items[{2, 7}] = care;
    quenby::BagItems().items[{2, 9}] = care;
    tb.Sim().ClearRequests();
    tb.Click("PetInfoFrame/HelloBtn");
    EXPECT_TRUE(Requested("IRequestSender::UseItemOnPet(5003,7)"));
    EXPECT_EQ(quenby::BagItems().held.count({2, 7}), 1u);
    for (int pos : {2, 7, 9})
        quenby::BagItems().items.erase({2, pos});
    tb.Click("PetInfoFrame/HelloBtn");
    EXPECT_EQ(LastHint(), L"text 7018");
    EXPECT_EQ(Count("IRequestSender::UseItemOnPet("), 1u);
}

TEST_F(PetActionsTest, CarriedPetMaximumAsksWithItsCosts) {
    struct Case {
        uint8_t maximum;
        uint16_t cards;  // stack of carry cards in the bag, 0: none
        std::wstring box;  // empty: refused with 2072
        std::string confirmed;
    };
    const std::vector<Case> cases = {
        {4, 0, L"4 to 5 needs 1, 1 short", "shop"},
        {5, 3, L"5 to 6 needs 3", "IRequestSender::SetPetCarryLimit(6)"},
        {6, 2, L"6 to 7 needs 9, 7 short", "shop"},
        {2, 0, L"2 to 3 needs 0", "IRequestSender::SetPetCarryLimit(3)"},
        {8, 99, L"", ""},
    };
    Open();
    quenby::Pets().answer = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.maximum));
        quenby::Items().heroInfo.byMaxPets = c.maximum;
        quenby::BagItems().items[{2, 3}].count = c.cards;
        if (!c.cards)
            quenby::BagItems().items.erase({2, 3});
        else
            quenby::BagItems().items[{2, 3}].typeId = 106031001;
        Shop()->SelectTab(9, 0);
        tb.Sim().ClearRequests();
        tb.Click("PetInfoFrame/AddNumBtn");
        if (c.box.empty()) {
            EXPECT_EQ(LastHint(), L"text 2072");
            EXPECT_FALSE(tb.Shown(L"MessageFrame"));
            continue;
        }
        EXPECT_TRUE(tb.Shown(L"MessageFrame"));
        EXPECT_EQ(BoxText(), c.box);
        const MsgValue tag = Pets()->PendingQuestion().tag;
        Answer(tag, 1);  // cancelled: nothing
        EXPECT_EQ(Count("IRequestSender::SetPetCarryLimit"), 0u);
        EXPECT_EQ(Shop()->GetTab(), 9);
        tb.Click("PetInfoFrame/AddNumBtn");
        Answer(Pets()->PendingQuestion().tag, 2);
        if (c.confirmed == "shop") {
            EXPECT_EQ(Shop()->GetTab(), 2);
        } else {
            EXPECT_TRUE(Requested(c.confirmed));
        }
    }
}

TEST_F(PetActionsTest, AnswersActOnThePetTheyWereAskedAbout) {
    Open();
    quenby::Pets().answer = false;
    // Release is asked about 5002; the player then chooses 5003: 5002 still goes.
    Choose(1);
    tb.Click("PetInfoFrame/ReleaseBtn");
    EXPECT_EQ(Pets()->PendingQuestion().petId, 5002);
    Choose(2);
    Answer(KZ::CPetInfoFrame::kTagRelease, 2);
    EXPECT_TRUE(Requested("IRequestSender::ReleasePet(5002)"));
    EXPECT_EQ(Count("IRequestSender::ReleasePet"), 1u);

    // A box answer that is not this window's question does nothing.
    Answer(KZ::CPetInfoFrame::kTagRelease, 2);
    EXPECT_EQ(Count("IRequestSender::ReleasePet"), 1u);

    // Rename asked about 5003; the selection is lost before the answer: 5003 is renamed, not row 0.
    Choose(0);
    Choose(2);
    tb.Click("PetInfoFrame/RenameBtn");
    EXPECT_TRUE(tb.Shown(L"MessageFrame"));
    tb.Window("MessageFrame/InputText")->setText(ToGuiString(L"小龟"));
    tb.Publish(KZ::pet_msg::k200FBF, 0x80000000u);
    Answer(KZ::CPetInfoFrame::kTagRename, 2);
    EXPECT_TRUE(Requested("IRequestSender::RenamePet(5003,小龟)"));

    // A refused name shows 9019 and sends nothing.
    tb.Sim().ClearRequests();
    quenby::Account().refusedNames = {L"坏名"};
    Choose(0);
    tb.Click("PetInfoFrame/RenameBtn");
    tb.Window("MessageFrame/InputText")->setText(ToGuiString(L"坏名"));
    Answer(KZ::CPetInfoFrame::kTagRename, 2);
    EXPECT_EQ(LastHint(), L"text 9019");
    EXPECT_EQ(Count("IRequestSender::RenamePet"), 0u);

    // The released pet is gone when its answer comes: nothing is sent.
    tb.Sim().ClearRequests();
    Choose(1);
    tb.Click("PetInfoFrame/ReleaseBtn");
    quenby::Pets().carried.erase(quenby::Pets().carried.begin() + 1);
    Answer(KZ::CPetInfoFrame::kTagRelease, 2);
    EXPECT_EQ(Count("IRequestSender::ReleasePet"), 0u);
}

TEST_F(PetActionsTest, ReleaseAnsweredByTheGameShowsTheNewList) {
    Open();
    Choose(1);
    tb.Click("PetInfoFrame/ReleaseBtn");
    Answer(KZ::CPetInfoFrame::kTagRelease, 2);
    EXPECT_EQ(List()->getItemCount(), 2u);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Text("PetDesc"), L"2/5");
}

}  // namespace
