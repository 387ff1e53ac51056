// The mount training window: opened on the mount window's mount, the checks of binding and
// unbinding in their order, one bound skill a mount, the question answered by tag, and the slot
// highlight that moves even when the mount is gone.
#include "MountFixture.h"

#include <cstdio>

#include "frames/pets/CarTrainFrame.h"

namespace {

// Hints 26005 and 26006 supply the bind and unbind question texts. Their %s and %d receive the
// skill name and the card count, giving for example the bind text with "疾风" and 1.
class CarTrainTest : public MountFixture {
protected:
    void SetUp() override {
        MountFixture::SetUp();
        tb.Sim().SetHintText(26005, L"绑定%s要%d张");
        tb.Sim().SetHintText(26006, L"解绑%s要%d张");
    }
    KZ::CCarTrainFrame* Train() { return dynamic_cast<KZ::CCarTrainFrame*>(tb.Wnd().GetDlg(L"CarTrainFrame", true)); }
    CEGUI::Window* T(const std::string& name) { return tb.Window("CarTrainFrame/" + name); }
    std::wstring TText(const std::string& name) { return FromGuiString(T(name)->getText()); }
    // Sends a left-button click event through the fixture's Press on a CarTrainFrame child.
    void Click(const std::string& name) { Press("CarTrainFrame/" + name, CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick); }
    // The mount window's bind button on a mount row.
    void OpenOn(int row) {
        OpenMounts();
        ChooseMount(row);
        Press("CarInfoFrame/BindSkillBtn", CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick);
        // Requests are cleared so the counts below start from the training window alone.
        tb.Sim().ClearRequests();
    }
};

// Opening on row 2 remembers mount 13 and selects row 2 in the mount list.
TEST_F(CarTrainTest, ListsTheMountsAndShowsTheHeroRiding) {
    OpenOn(2);
    ASSERT_TRUE(tb.Shown(L"CarTrainFrame"));
    EXPECT_EQ(Train()->GetRememberedId(), 13);
    EXPECT_EQ(TText("PetNum"), L"3/5");
    auto* list = dynamic_cast<CEGUI::Listbox*>(T("PetList"));
    EXPECT_EQ(list->getItemIndex(list->getFirstSelectedItem()), 2u);
    EXPECT_EQ(TText("BindItemSlot00"), L"1/2");
    EXPECT_EQ(TText("BindSlot00Text"), L"需要1张");
    EXPECT_EQ(TText("BindSlot01Text"), L"拥有2张");
    EXPECT_FALSE(T("BindBtn")->isDisabled()) << "the buttons follow slot 0 before any click";
    EXPECT_TRUE(T("BindCancel")->isDisabled());
    EXPECT_EQ(Train()->Picture().PaintedName(), L"白龙驹");
}

TEST_F(CarTrainTest, ARealPressSelectsASkillSlot) {
    OpenOn(2);
    ASSERT_TRUE(tb.Shown(L"CarTrainFrame"));
    // Through the window procedure, from another window and then slot to slot.
    tb.Wnd().ShowFrame(L"TestFrameC", true, true);
    // Slot 1 comes after slot 3, so the selection is checked moving both up and down.
    for (int slot : {3, 1, 4}) {
        char name[32];
        std::snprintf(name, sizeof name, "CarTrainFrame/Slot%02d", slot);
        ASSERT_TRUE(tb.Click(name));
        EXPECT_EQ(Train()->GetSelectedSlot(), slot) << name;
    }
}

TEST_F(CarTrainTest, BindingChecksRunInOrderAndOneSkillMayBeBound) {
    // On the ridden mount, bind gives hint 26009 and unbind gives 26012.
    OpenOn(0);  // the ridden mount
    Click("BindBtn");
    EXPECT_TRUE(Hinted(26009));
    Click("BindCancel");
    EXPECT_TRUE(Hinted(26012)) << "the ridden mount is checked first";

    dynamic_cast<CEGUI::Listbox*>(T("PetList"))->setItemSelectState(size_t{2}, true);
    EXPECT_EQ(Train()->GetRememberedId(), 13);
    tb.Sim().State().state = 1;  // a battle
    // In the battle state, the empty slot 7 reports 2065, and only slot 0 then reports the battle
    // hint 26015.
    Press("CarTrainFrame/Slot07");
    Click("BindBtn");
    EXPECT_TRUE(Hinted(2065)) << "an empty slot is reported before the battle";
    Press("CarTrainFrame/Slot00");
    Click("BindBtn");
    EXPECT_TRUE(Hinted(26015));
    tb.Sim().State().state = 0;
    // Removing the card at {2, 40} and publishing 0x2011B2 refreshes the card count to 0, so bind
    // reports 26011.
    quenby::BagItems().items.erase({2, 40});
    tb.Publish(0x2011B2, 0, 0);
    EXPECT_EQ(TText("BindItemSlot00"), L"1/0");
    Click("BindBtn");
    EXPECT_TRUE(Hinted(26011));
    quenby::FillDemoMounts();  // the cards back
    Click("BindBtn");
    EXPECT_EQ(BoxText(), L"绑定疾风要1张");
    // An answer with tag 0 is ignored. Only kBindTag sends the bind for mount 13, slot 0, which
    // then locks the slot and disables bind.
    Answer(0, 2);  // another window's box
    EXPECT_EQ(Count("IRequestSender::BindMountSkill"), 0u);
    Answer(KZ::CCarTrainFrame::kBindTag, 2);
    EXPECT_TRUE(Requested("IRequestSender::BindMountSkill(13,0)"));
    EXPECT_TRUE(T("LockImg1")->isVisible());
    EXPECT_TRUE(T("BindBtn")->isDisabled());
    // With a skill already bound, bind reports 2060 on slot 0 and 26010 on slot 1. Unbinding slot
    // 1 reports 2063.
    Click("BindBtn");
    EXPECT_TRUE(Hinted(2060));
    Press("CarTrainFrame/Slot01");
    Click("BindBtn");
    EXPECT_TRUE(Hinted(26010)) << "a second skill is refused even with cards";
    Click("BindCancel");
    EXPECT_TRUE(Hinted(2063));

    Press("CarTrainFrame/Slot00");
    Click("BindCancel");
    EXPECT_EQ(BoxText(), L"解绑疾风要1张");
    Answer(KZ::CCarTrainFrame::kBindTag, 2);
    // The one request counted is the bind sent earlier. The kBindTag answer to the unbind question
    // added nothing.
    EXPECT_EQ(Count("IRequestSender::"), 1u) << "an answer to a question not asked sends nothing";
    Answer(KZ::CCarTrainFrame::kUnbindTag, 2);
    EXPECT_TRUE(Requested("IRequestSender::UnbindMountSkill(13,0)"));
    EXPECT_FALSE(T("LockImg1")->isVisible());
}

TEST_F(CarTrainTest, UnbindingNeedsACardAndTheMarkerMovesWithoutAMount) {
    // Mount 13 already has skill 730 bound and there are no cards, so unbind reports 26013 and
    // sends nothing.
    quenby::Sheet().mounts[13].byBoundSkillCount = 1;
    quenby::Sheet().mounts[13].wBoundSkillId = 730;
    quenby::BagItems().items.erase({2, 40});
    OpenOn(2);
    Click("BindCancel");
    EXPECT_TRUE(Hinted(26013));
    EXPECT_EQ(Count("IRequestSender::"), 0u);

    // With mount 13 gone, pressing slot 5 still selects it and moves the highlight to offset 56,
    // 53.
    quenby::Sheet().mounts.erase(13);
    Press("CarTrainFrame/Slot05");
    const CEGUI::UVector2 at = T("PushedImg0")->getPosition();
    EXPECT_EQ(at.d_x.d_offset, 56.f);
    EXPECT_EQ(at.d_y.d_offset, 53.f);
    EXPECT_EQ(Train()->GetSelectedSlot(), 5);
}

}  // namespace
