// The guide's tip bubble: placed beside the pointed spot on the side with more room, with the one
// corner pointer facing it, sized to its text, following the guided window every tick.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/common/TipsBlebFrame.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuideStep.h"
#include "wnd/WndMgr.h"

namespace {

class TipsBlebTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second argument to GetDlg is true here, while later files pass false when the frame
        // is already shown; the test stops at once if the dialog is not a CTipsBlebFrame.
        tips = dynamic_cast<KZ::CTipsBlebFrame*>(tb.Wnd().GetDlg(L"TipsBlebFrame", true));
        ASSERT_NE(tips, nullptr);
        CEGUI::Window* sheet = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
        // A plain window under the root sheet stands as the guided target, so a test can move it
        // freely; TearDown destroys it after each test.
        target = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "GuidedTestWindow");
        sheet->addChild(target);
    }
    void TearDown() override { CEGUI::WindowManager::getSingleton().destroyWindow(target); }
    void PlaceTarget(float l, float t, float r, float b) {
        // Only offsets are used, with scale zero, so the four numbers are absolute pixels under
        // the root: left, top, right, bottom.
        target->setArea(CEGUI::URect(CEGUI::UDim(0, l), CEGUI::UDim(0, t), CEGUI::UDim(0, r), CEGUI::UDim(0, b)));
    }
    // The unclipped outer rect is the bubble's full on-screen box, so the placement can be checked
    // even where part of it falls off the 1024 x 768 screen.
    CEGUI::Rectf Bubble() { return tips->GetRootWindow()->getUnclippedOuterRect().get(); }
    CTestbed tb;  // 1024 x 768
    KZ::CTipsBlebFrame* tips = nullptr;
    CEGUI::Window* target = nullptr;
};

TEST_F(TipsBlebTest, PlacementByRoom) {
    tips->SetText(L"点击这里打开背包");
    // The bubble's height is read after SetText because it grows with the text; the width stays
    // 230, as the next test asserts.
    const float w = 230, h = Bubble().getHeight();
    struct Case {
        const char* where;
        CEGUI::Rectf frame;
        float x, y;  // expected top-left, from the anchor (frame + (10, 5, 30, 25))
        const char* pointer;
    };
    // The anchor is the frame's top-left plus (10, 5) to (30, 25). For example, lower right: frame
    // (700, 500) gives an anchor from 710,505 to 730,525, so the bubble's right edge meets 710 and
    // its bottom meets 505. Upper cases go below the anchor's bottom instead (50 + 25 = 75).
    // Left-hand cases start 117 left of the anchor's right edge (50 + 30 - 117). The centred
    // frame, 412 + 612 = 1024, has equal room on both sides and takes the left pointer.
    const std::vector<Case> kCases{
        {"lower right", {700, 500, 800, 560}, 710 - w, 505 - h, "TipsBlebFrame/RightBottom"},
        {"upper right", {800, 50, 900, 90}, 810 - w, 75, "TipsBlebFrame/RightTop"},
        {"lower left", {50, 600, 150, 650}, 80 - 117, 605 - h, "TipsBlebFrame/LeftBottom"},
        {"centred: equal room", {412, 100, 612, 150}, 442 - 117, 125, "TipsBlebFrame/LeftTop"},
    };
    // One target is reused, so each case moves it and then calls AttachTo again, which is what
    // places the bubble and picks the pointer.
    for (const Case& c : kCases) {
        PlaceTarget(c.frame.left(), c.frame.top(), c.frame.right(), c.frame.bottom());
        tips->AttachTo(target, 10, 5, 30, 25);
        EXPECT_FLOAT_EQ(Bubble().left(), c.x) << c.where;
        EXPECT_FLOAT_EQ(Bubble().top(), c.y) << c.where;
        // The pointer is compared by its window name, one of the four corner names.
        EXPECT_EQ(tips->GetPointer(), c.pointer) << c.where;
    }
}

TEST_F(TipsBlebTest, SizeItemFollowingAndClose) {
    tips->SetText(L"一行字");
    auto* content = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TipsBlebFrame/Content"));
    ASSERT_NE(content, nullptr);
    // A short line must not wrap, because the height check below assumes exactly one line.
    EXPECT_EQ(content->GetLineCount(), 1u);
    const CEGUI::Rectf lines = content->GetLineRenderArea();
    EXPECT_FLOAT_EQ(Bubble().getWidth(), 230.f);
    // The bubble is the text's line area plus 60 pixels.
    EXPECT_NEAR(Bubble().getHeight(), lines.getHeight() + 60, 1.f);  // drawn on whole pixels

    // A negative id hides both the item slot and the bag image.
    tips->SetItem(-1);
    EXPECT_FALSE(tb.Window("TipsBlebFrame/Slot00")->isVisible());
    EXPECT_FALSE(tb.Window("TipsBlebFrame/ShopBagImg3")->isVisible());
    tips->SetItem(5001);  // no icon to show: the slot stays as it was, the id is kept
    EXPECT_EQ(tips->GetItemTypeId(), 5001);
    EXPECT_FALSE(tb.Window("TipsBlebFrame/Slot00")->isVisible());

    PlaceTarget(100, 100, 300, 200);
    // The anchor here is the target's own top-left corner, 20 pixels wide and high.
    tips->AttachTo(target, 0, 0, 20, 20);
    tb.Wnd().ShowFrame(L"TipsBlebFrame", true, true);
    const CEGUI::Rectf before = Bubble();
    // The move is (+40, +30) and the target stays in the upper-left part of the screen, so the
    // same side is chosen and the bubble should shift by exactly that amount.
    PlaceTarget(140, 130, 340, 230);
    // A single tick is enough; the bubble is not expected to ease toward its new spot.
    tips->UpdateScenePosition(16);
    EXPECT_FLOAT_EQ(Bubble().left() - before.left(), 40.f) << "the bubble follows on the next tick";
    EXPECT_FLOAT_EQ(Bubble().top() - before.top(), 30.f);

    // Clicking the close button must hide the frame, not just the bubble's contents.
    ASSERT_TRUE(tb.Click("TipsBlebFrame/CloseButton"));
    EXPECT_FALSE(tb.Shown(L"TipsBlebFrame"));
}

TEST_F(TipsBlebTest, TheCloseButtonEndsTheGuidedStepWithoutAnnouncingIt) {
    // The function bar is the dialog that runs the guide; it must exist and be shown before
    // StartGuide points at it.
    CBaseDlg* bar = tb.Wnd().GetDlg(L"FuncBar2Frame", true);
    ASSERT_NE(bar, nullptr);
    tb.Wnd().ShowFrame(L"FuncBar2Frame", true, true);
    // The step is built on the heap and given to StartGuide; the test never frees it.
    auto* step = new STRU_GUIDE_STEP;
    step->frameName = L"FuncBar2Frame";
    // The pointed spot, 10 to 40 on both axes, is given in the bar's own coordinates.
    step->left = 10;
    step->top = 10;
    step->right = 40;
    step->bottom = 40;
    step->tipText = L"这是背包按钮";
    bar->StartGuide(step);
    ASSERT_TRUE(tb.Shown(L"TipsBlebFrame"));
    // The bubble must attach to the bar's root window, not to the desktop.
    EXPECT_EQ(tips->GetTarget(), bar->GetRootWindow());
    ASSERT_TRUE(tb.Click("TipsBlebFrame/CloseButton"));
    EXPECT_FALSE(tb.Shown(L"TipsBlebFrame"));
    // Closing through the bubble must clear the bar's step and hide its first guide window as well
    // as the bubble.
    EXPECT_EQ(bar->GetGuideStep(), nullptr);
    EXPECT_FALSE(bar->GetGuideWnd(0)->isVisible());
}

}  // namespace
