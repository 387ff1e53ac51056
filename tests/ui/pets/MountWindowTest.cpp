// The mount window: the list and figures, potential points, riding (button, hot key and a worn-out
// mount), the two-step release answered by tag, and the windows it opens on the selected mount.
#include "MountFixture.h"

#include "frames/pets/CarInfoFrame.h"
#include "frames/pets/CarItemFrame.h"
#include "frames/pets/CarTrainFrame.h"
#include "frames/pets/MountShared.h"
#include "moltra/KeyCodes.h"
#include "quenby/HeroInfo.h"

namespace {

class MountWindowTest : public MountFixture {
protected:
    // Casts the open mount dialog so tests can read its selection and pending points.
    KZ::CCarInfoFrame* Mounts() { return dynamic_cast<KZ::CCarInfoFrame*>(tb.Wnd().GetDlg(L"CarInfoFrame", true)); }
    // Raises the mouse-click event on the named child directly. tb.Click, by contrast, goes
    // through the window procedure.
    void Click(const std::string& name) { Press("CarInfoFrame/" + name, CEGUI::LeftButton, 0, CEGUI::Window::EventMouseClick); }
};

TEST_F(MountWindowTest, ShowsTheRiddenMountFirstWithItsFiguresAndSkills) {
    // OpenMounts discards the requests made while opening, so only those from the published
    // message below are counted.
    OpenMounts();
    auto* list = dynamic_cast<CEGUI::Listbox*>(M("ChooseCar"));
    // There are three demo mounts, and the ridden mount 11 heads the list, so both row 0 and the
    // selection start on it.
    ASSERT_EQ(list->getItemCount(), 3u);
    EXPECT_EQ(Mounts()->GetSelectedIndex(), 0);
    auto* ridden = dynamic_cast<CEGUI::ListboxTextItem*>(list->getListboxItemFromIndex(0));
    // The ridden row is drawn in ARGB 0xFFFF8B8B; only its top-left corner is checked.
    EXPECT_EQ(ridden->getTextColours().d_top_left.getARGB(), 0xFFFF8B8Bu);
    EXPECT_EQ(MText("CarName"), L"赤兔");
    EXPECT_EQ(MText("CarLevel"), L"24");
    EXPECT_EQ(MText("CarCleverness"), L"1.49");
    EXPECT_EQ(MText("CarExp2"), L"10000") << "the experience of level 25";
    EXPECT_EQ(MText("CarPower"), L"76");       // strength, second in the record
    // Strength 76 shows 7 rather than 8, so the tenth is truncated, not rounded.
    EXPECT_EQ(MText("PersonCarPower"), L"7");  // a tenth of it
    EXPECT_EQ(MText("CarPhysic"), L"60");      // constitution, first in the record
    // The caption reads rest while the shown mount is the ridden one, and ride for any other
    // mount.
    EXPECT_EQ(MText("CarTriggerBtn"), L"休息");
    // Five open slots: the not-open images of slots 6 to 8 show; three skills, none bound.
    for (int n = 4; n <= 8; ++n)
        EXPECT_EQ(M("CarLockImg" + std::to_string(n))->isVisible(), n > 5) << n;
    // None of the three skills is bound, so the first skill's lock stays hidden.
    EXPECT_FALSE(M("LockImg1")->isVisible());
    tb.Publish(0x2011AD, 0, 0);
    EXPECT_TRUE(Requested("IModelView::SetRiding(1)"));
    EXPECT_TRUE(Requested("IModelView::SetIdle(0)")) << "the ridden mount does not stand idle";

    // A later refresh keeps the player's choice; the bound skill shows its lock. The refresh's own
    // selection does not refresh again.
    tb.Sim().ClearRequests();
    // Choosing a row redraws the model exactly once, which shows that the selection made by the
    // refresh does not trigger another refresh.
    ChooseMount(2);
    EXPECT_EQ(Count("IModelView::SetRiding"), 1u);
    // A skill is bound on mount 13 before the next refresh, to prove the redraw reads the sheet
    // afresh while keeping row 2.
    quenby::Sheet().mounts[13].byBoundSkillCount = 1;
    quenby::Sheet().mounts[13].wBoundSkillId = 731;
    tb.Publish(0x2011AD, 0, 0);
    EXPECT_EQ(Mounts()->GetSelectedIndex(), 2);
    EXPECT_EQ(MText("CarName"), L"白龙驹");
    EXPECT_EQ(MText("CarTriggerBtn"), L"骑乘");
    EXPECT_TRUE(M("LockImg2")->isVisible());
    // Mount 13 has all eight slots open, so no not-open image shows.
    EXPECT_FALSE(M("CarLockImg8")->isVisible()) << "all eight slots are open";

    // Level 255 asks the record of level 0, which the table lacks.
    quenby::Sheet().mounts[13].byLevel = 255;
    // With no record for the wrapped level, the next-level experience reads as a dash.
    tb.Publish(0x2011AF, 13, 0);
    EXPECT_EQ(MText("CarExp2"), L"-");
}

TEST_F(MountWindowTest, WithoutMountsEverythingIsOffAndEmpty) {
    OpenMounts();
    // The sheet is emptied after opening, so the published message redraws a window with no
    // mounts.
    quenby::Sheet().mounts.clear();
    tb.Publish(0x2011AC, 11, 0);
    EXPECT_EQ(dynamic_cast<CEGUI::Listbox*>(M("ChooseCar"))->getItemCount(), 0u);
    // Every action and potential control is disabled, so nothing can act on an absent mount.
    for (const char* name : {"CarTriggerBtn", "BuyBtn", "OkBtn", "ResetBtn", "ReleaseBtn", "BindSkillBtn", "CarIncButton1",
                             "CarDecButton5", "CarPotential"})
        EXPECT_TRUE(M(name)->isDisabled()) << name;
    EXPECT_EQ(MText("CarTriggerBtn"), L"骑乘");
    EXPECT_EQ(MText("CarName"), L"");
    // With no mount, the figures fall back to zero, and cleverness keeps its two decimals.
    EXPECT_EQ(MText("CarCleverness"), L"0.00");
    EXPECT_EQ(MText("CarExp2"), L"400");
    EXPECT_TRUE(Requested("IModelView::SetVisible(0)"));
    // Clicking the disabled buttons must send nothing; the bare interface prefix counts requests
    // of any kind.
    Click("CarTriggerBtn");
    Click("ReleaseBtn");
    EXPECT_EQ(Count("IRequestSender"), 0u);
}

// Each press here goes through the window procedure; a press that changes the active button must
// still register.
TEST_F(MountWindowTest, EveryRealPressOnPlusAndMinusCounts) {
    OpenMounts();
    // Through the window procedure: each press activates another button, and a first press on a
    // window that is not active raises it first; none of them may be lost.
    for (const char* button : {"CarIncButton1", "CarIncButton2", "CarIncButton1", "CarIncButton2"})
        ASSERT_TRUE(tb.Click(std::string("CarInfoFrame/") + button)) << button;
    // Two presses each on strength and intellect give +2 each.
    EXPECT_EQ(MText("CarStrengthInc"), L"+2");
    EXPECT_EQ(MText("CarIntellectInc"), L"+2");
    // Showing another frame takes activation away, so the next press must both reactivate the
    // mount window and count.
    tb.Wnd().ShowFrame(L"TestFrameC", true, true);
    ASSERT_FALSE(tb.Window("CarInfoFrame")->isActive());
    ASSERT_TRUE(tb.Click("CarInfoFrame/CarDecButton1"));
    EXPECT_EQ(MText("CarStrengthInc"), L"+1");
    EXPECT_TRUE(tb.Window("CarInfoFrame")->isActive());
}

// Mount 11 has potential 6: three points on strength, one on intellect and two on agility use it
// all up.
TEST_F(MountWindowTest, PotentialPointsGoOutInTheRequestOrder) {
    OpenMounts();
    for (int i = 0; i < 3; ++i)
        Press("CarInfoFrame/CarIncButton1");
    EXPECT_EQ(MText("CarStrengthInc"), L"+3");
    // The hero's share shows +0 because (76 + 3) / 10 and 76 / 10 both give 7.
    EXPECT_TRUE(M("PersonCarStrengthInc")->isVisible());
    EXPECT_EQ(MText("PersonCarStrengthInc"), L"+0");
    // A pending label stays hidden while its own attribute has nothing pending.
    EXPECT_FALSE(M("CarIntellectInc")->isVisible());
    Press("CarInfoFrame/CarIncButton2");  // intellect
    Press("CarInfoFrame/CarIncButton4");  // agility
    Press("CarInfoFrame/CarIncButton4");
    EXPECT_EQ(MText("CarPotential"), L"0");
    Press("CarInfoFrame/CarIncButton5");
    // With no potential left, the fifth button's press adds nothing at index 4.
    EXPECT_EQ(Mounts()->GetPending(4), 0) << "no potential left";
    Press("CarInfoFrame/CarDecButton3");
    // A minus press on an attribute with nothing pending must not hand potential back.
    EXPECT_EQ(Mounts()->GetPotentialLeft(), 0) << "nothing pending on constitution";
    Click("OkBtn");
    // Strength, agility, constitution, intellect, tenacity.
    EXPECT_TRUE(Requested("IRequestSender::AddMountPoints(11,3,2,0,1,0)"));
    // The answer refreshes, which starts a new allocation from the new potential.
    EXPECT_EQ(Mounts()->GetPending(0), 0);
    // The answer applies the three strength points, so strength shows 76 + 3.
    EXPECT_EQ(MText("CarPower"), L"79");

    // New potential of 4 is published, starting a fresh allocation from 4.
    quenby::Sheet().mounts[11].dwPotential = 4;
    tb.Publish(0x2011B0, 0, 0);
    Press("CarInfoFrame/CarIncButton1");
    EXPECT_EQ(Mounts()->GetPending(0), 1);
    tb.Publish(0x2011B0, 0, 0);
    EXPECT_EQ(Mounts()->GetPending(0), 0) << "a refreshing message discards the allocation";
    EXPECT_EQ(Mounts()->GetPotentialLeft(), 4);
    // A point is made pending again so the reset button has something to clear.
    Press("CarInfoFrame/CarIncButton1", CEGUI::LeftButton);
    Click("ResetBtn");
    EXPECT_EQ(Mounts()->GetPending(0), 0);
}

TEST_F(MountWindowTest, RidingChecksLevelAndLifespanAndTheHotKeyRidesToo) {
    OpenMounts();
    // Rest and ride both use RestMount: -1 dismounts, and a mount id rides that mount.
    Click("CarTriggerBtn");
    EXPECT_TRUE(Requested("IRequestSender::RestMount(-1)")) << "the ridden mount dismounts";
    EXPECT_EQ(MText("CarTriggerBtn"), L"骑乘");

    // Each case sets the hero level, picks a row and presses the ride key. hint is the expected
    // notice id (0 for none), and request is the expected send (null for none).
    struct Case {
        int row;
        int32_t level;
        uint32_t hint;
        const char* request;
    };
    for (const Case& c : std::vector<Case>{{1, 45, 26016, nullptr},  // worn out
                                           {2, 45, 26001, nullptr},  // needs level 60
                                           {2, 60, 0, "IRequestSender::RestMount(13)"}}) {
        // The level is set before the choice so the check made by the key sees it.
        tb.Sim().Hero().level = c.level;
        ChooseMount(c.row);
        // Requests are cleared after the choice so that only the key's sends are counted.
        tb.Sim().ClearRequests();
        tb.Key(DIK_B);
        if (c.hint) {
            EXPECT_TRUE(Hinted(c.hint)) << c.row;
        }
        EXPECT_EQ(Count("IRequestSender::RestMount"), c.request ? 1u : 0u) << c.row;
        if (c.request) {
            EXPECT_TRUE(Requested(c.request));
        }
    }
    // The successful ride of 13 is written to the sheet and flips the caption to rest.
    EXPECT_EQ(quenby::Sheet().riddenMount, 13);
    EXPECT_EQ(MText("CarTriggerBtn"), L"休息");

    // The ridden mount wears out: dismounted with a notice; another mount's wearing out is not.
    tb.Sim().ClearRequests();
    // The third published value names the worn mount. Mount 12 is not ridden, so nothing is sent.
    quenby::Sheet().mounts[12].wRest = 0;
    tb.Publish(0x2011B6, 0, 12);
    EXPECT_EQ(Count("IRequestSender::RestMount"), 0u);
    // Mount 13, ridden since the loop, is dismounted with RestMount(-1).
    quenby::Sheet().mounts[13].wRest = 0;
    tb.Publish(0x2011B6, 0, 13);
    EXPECT_TRUE(Requested("IRequestSender::RestMount(-1)"));
}

TEST_F(MountWindowTest, TheRideKeyDoesNothingInTheEstate) {
    OpenMounts();
    // In state 9 the ride key sends no request at all.
    tb.Sim().State().state = 9;
    tb.Sim().ClearRequests();
    tb.Key(DIK_B);
    EXPECT_EQ(Count("IRequestSender::RestMount"), 0u);
}

TEST_F(MountWindowTest, ReleaseTakesTwoConfirmationsMatchedByTag) {
    OpenMounts();
    // The ridden mount 11 is refused with hint 26004 before any box opens.
    Click("ReleaseBtn");
    EXPECT_TRUE(Hinted(26004)) << "the ridden mount is not released";
    ChooseMount(1);
    Click("ReleaseBtn");
    // Text 26002's %s is filled with the selected mount's name.
    EXPECT_EQ(BoxText(), L"放生乌骓?");
    // Answer 1 cancels and 2 confirms; either is matched only through the window's release tag.
    Answer(KZ::CCarInfoFrame::kReleaseTag, 1);
    EXPECT_FALSE(tb.Shown(L"MessageFrame")) << "cancel ends it";
    // After a cancel nothing is pending under the tag, so a late confirmation opens no box.
    Answer(KZ::CCarInfoFrame::kReleaseTag, 2);
    EXPECT_FALSE(tb.Shown(L"MessageFrame")) << "a late answer asks nothing";

    Click("ReleaseBtn");
    // An answer carrying tag 0 belongs to another box and leaves this question open.
    tb.Publish(MSG_MSGBOX_ANSWER, 0, 2);  // another window's box
    EXPECT_TRUE(tb.Shown(L"MessageFrame"));
    tb.Click("MessageFrame/OKButton");
    EXPECT_TRUE(tb.Shown(L"MessageFrame")) << "the second question follows the first";
    EXPECT_EQ(BoxText(), L"真的放生乌骓?");
    // The first OK only asks again with text 26003; nothing is sent until the second OK.
    EXPECT_EQ(Count("IRequestSender::ReleaseMount"), 0u);
    tb.Click("MessageFrame/OKButton");
    EXPECT_TRUE(Requested("IRequestSender::ReleaseMount(12)"));
    // The second OK removes mount 12 from the sheet, and the list drops to two rows.
    EXPECT_EQ(quenby::Sheet().mounts.count(12), 0u);
    EXPECT_EQ(dynamic_cast<CEGUI::Listbox*>(M("ChooseCar"))->getItemCount(), 2u);
}

TEST_F(MountWindowTest, NoticesNameTheMountOrShowTheGameText) {
    OpenMounts();
    // With the top bit of the first value set, the notice is text 26008 filled with the name of
    // the mount given second.
    tb.Publish(0x2011AE, 0x80000000u, 13);
    EXPECT_EQ(LastHint(), L"白龙驹累了");
    // Without that bit, the first value is the hint id, shown as its own text.
    tb.Publish(0x2011AE, 26017, 0);
    EXPECT_EQ(LastHint(), L"h26017");
    // This notice shows only in state 1 and stays silent in state 0.
    tb.Publish(0x2011B5, 0, 0);
    EXPECT_FALSE(Hinted(26007));
    tb.Sim().State().state = 1;
    tb.Publish(0x2011B5, 0, 0);
    EXPECT_TRUE(Hinted(26007));
}

TEST_F(MountWindowTest, OpensTheItemAndTrainingWindowsOnTheSelectedMount) {
    OpenMounts();
    ChooseMount(2);
    // The item window tracks the selected row even before it is shown.
    auto* carItems = dynamic_cast<KZ::CCarItemFrame*>(tb.Wnd().GetDlg(L"CarItemFrame", false));
    ASSERT_NE(carItems, nullptr);
    EXPECT_EQ(carItems->GetMountIndex(), 2);
    Click("BuyBtn");
    EXPECT_TRUE(tb.Shown(L"CarItemFrame"));
    // Opening targets kind 3, and the caption switches to the close text.
    EXPECT_EQ(carItems->GetTargetKind(), 3);
    EXPECT_EQ(MText("BuyBtn"), L"关闭物品");
    // Docked at the right edge.
    const CEGUI::URect mine = tb.Window("CarInfoFrame")->getArea();
    const CEGUI::URect items = tb.Wnd().GetDlg(L"CarItemFrame", false)->GetRootWindow()->getArea();
    // Docking places the item window's left edge at the mount window's left plus its width.
    EXPECT_EQ(items.d_min.d_x, mine.d_min.d_x + mine.getWidth());
    Click("BuyBtn");
    EXPECT_EQ(MText("BuyBtn"), L"使用物品");
    // Closing the item window from its own button puts the caption back too.
    Click("BuyBtn");
    ASSERT_EQ(MText("BuyBtn"), L"关闭物品");
    // Closing from the item window's own button must reset this window's caption as well.
    tb.Click("CarItemFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"CarItemFrame"));
    EXPECT_EQ(MText("BuyBtn"), L"使用物品");

    Click("BindSkillBtn");
    EXPECT_TRUE(tb.Shown(L"CarTrainFrame"));
    auto* train = dynamic_cast<KZ::CCarTrainFrame*>(tb.Wnd().GetDlg(L"CarTrainFrame", false));
    ASSERT_NE(train, nullptr);
    // The training window remembers mount id 13 from row 2, not the row number.
    EXPECT_EQ(train->GetRememberedId(), 13);
}

}  // namespace
