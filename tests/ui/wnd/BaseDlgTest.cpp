// The frame base: lazy creation, staying on screen, countdowns and the root sheet.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "behaviour/GuiStateBehavior.h"
#include "wnd/BaseDlg.h"
#include "wnd/SheetFrame.h"
#include "wnd/WndMgr.h"

namespace {

TEST(BaseDlg, FirstMessageCreatesTheFrameHidden) {
    CTestbed tb;
    CBaseDlg* tip = tb.Wnd().GetDlg(L"TestFrameC", false);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsCreated());
    // The frame was fetched without create, so this shows that delivering a message is enough to
    // build its layout. The layout starts hidden and is parented to the manager's sheet window.
    tip->OnMessage(0x200401, 0, 0);
    EXPECT_TRUE(tip->IsCreated());
    ASSERT_NE(tip->GetRootWindow(), nullptr);
    EXPECT_FALSE(tip->GetRootWindow()->isVisible());
    EXPECT_EQ(tip->GetRootWindow()->getParent(), tb.Wnd().GetSheetWindow());
}

TEST(BaseDlg, ChildLookupAnswersOnlyOwnWidgets) {
    CTestbed tb;
    CBaseDlg* help = tb.Wnd().GetDlg(L"TestFrameA", true);
    tb.Wnd().GetDlg(L"MessageFrame", true);
    // GetChildWindow answers only names under this frame's own root. Another loaded frame's widget
    // and a name that does not exist both give null.
    EXPECT_NE(help->GetChildWindow("TestFrameA/Content"), nullptr);
    EXPECT_EQ(help->GetChildWindow("MessageFrame/OKButton"), nullptr);
    EXPECT_EQ(help->GetChildWindow("TestFrameA/NoSuchWidget"), nullptr);
    CEGUI::Window* out = nullptr;
    // LookupChildWindow returns null for a foreign widget but still writes the toolkit's hit into
    // out.
    EXPECT_EQ(help->LookupChildWindow(out, L"MessageFrame/OKButton"), nullptr);
    EXPECT_NE(out, nullptr);  // what the toolkit found, though it is not this frame's
}

TEST(BaseDlg, ClampToScreenKeepsTheWindowOnScreen) {
    struct Case {
        const char* name;
        float left, top, width, height;
        float wantLeft, wantTop;
    };
    // The expected values imply a 1024x768 screen. For "right edge out", 1024 - 200 = 824. For
    // "bottom edge out", 768 - 100 = 668. A window wider than the screen gets its right edge put
    // on the screen edge: 1024 - 1100 = -76, so its left edge is left off screen.
    const std::vector<Case> kCases{
        {"inside", 100, 100, 200, 100, 100, 100},
        {"left edge out", -30, 50, 200, 100, 0, 50},
        {"top edge out", 40, -12, 200, 100, 40, 0},
        {"right edge out", 900, 10, 200, 100, 824, 10},
        {"bottom edge out", 10, 700, 200, 100, 10, 668},
        {"wider than the screen", -50, 0, 1100, 100, -76, 0},
    };
    CTestbed tb;
    CBaseDlg* help = tb.Wnd().GetDlg(L"TestFrameA", true);
    CEGUI::Window* root = help->GetRootWindow();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        root->setArea(CEGUI::URect(CEGUI::UDim(0, c.left), CEGUI::UDim(0, c.top), CEGUI::UDim(0, c.left + c.width),
                                   CEGUI::UDim(0, c.top + c.height)));
        help->ClampToScreen();
        const CEGUI::URect area = root->getArea();
        EXPECT_FLOAT_EQ(area.d_min.d_x.d_offset, c.wantLeft);
        EXPECT_FLOAT_EQ(area.d_min.d_y.d_offset, c.wantTop);
        // The width and height are checked as well, so clamping must move the window without
        // resizing it.
        EXPECT_FLOAT_EQ(area.d_max.d_x.d_offset - area.d_min.d_x.d_offset, c.width);
        EXPECT_FLOAT_EQ(area.d_max.d_y.d_offset - area.d_min.d_y.d_offset, c.height);
    }
}

// A countdown frame: how many once-per-second passes until it is done.
struct CountdownCase {
    uint32_t ticks;
    int passesUntilDone;
};

class CCountdownProbe : public CBaseDlgEx {
public:
    int done = 0;
    void OnCountdownDone() override { ++done; }
};

TEST(BaseDlg, CountdownEndsAfterTicksPlusOnePasses) {
    // Each Tick(1000) counts as one pass of a second, and the done callback fires on pass ticks +
    // 1. For example, 3 ticks end on the fourth pass, and 0 ticks end on the first.
    const std::vector<CountdownCase> kCases{{0, 1}, {1, 2}, {3, 4}};
    for (const CountdownCase& c : kCases) {
        SCOPED_TRACE(c.ticks);
        CTestbed tb;
        // State 0 lets countdowns run; the next test shows that state 7 holds them.
        tb.Sim().State().state = 0;
        CCountdownProbe probe;
        EXPECT_TRUE(probe.StartCountdown(c.ticks));
        EXPECT_FALSE(probe.StartCountdown(c.ticks));  // already listed: stores, answers false
        int passes = 0;
        // The cap of 10 passes makes a countdown that never ends fail on the count rather than
        // loop forever.
        while (probe.done == 0 && passes < 10) {
            tb.Tick(1000);
            ++passes;
        }
        EXPECT_EQ(passes, c.passesUntilDone);
        // The second StartCountdown does not add a second run, since done reaches exactly 1.
        EXPECT_EQ(probe.done, 1);
        // Once it is done, the frame is off the manager's update list, so StopCountdown finds
        // nothing to stop and answers false.
        EXPECT_FALSE(tb.Mgr().HasUpdateDlg(&probe));
        EXPECT_FALSE(probe.StopCountdown());
    }
}

TEST(BaseDlg, CountdownDoesNotRunInTheLoginScene) {
    CTestbed tb;
    // While the state is 7 the countdown makes no progress at all. After switching back to 0, a
    // single pass ends a countdown of 0 ticks.
    tb.Sim().State().state = 7;
    CCountdownProbe probe;
    probe.StartCountdown(0);
    for (int i = 0; i < 3; ++i)
        tb.Tick(1000);
    EXPECT_EQ(probe.done, 0);
    tb.Sim().State().state = 0;
    tb.Tick(1000);
    EXPECT_EQ(probe.done, 1);
}

// The behaviour that records which sheet events reached it.
class CRecordingBehavior : public CGuiStateBehavior {
public:
    CRecordingBehavior() : CGuiStateBehavior(0) {}
    int clicks = 0, downs = 0, keys = 0;
    // The comma operator counts the event and then returns true, marking it handled.
    bool OnMouseClick(const CEGUI::EventArgs&) override { return ++clicks, true; }
    bool OnMouseButtonDown(const CEGUI::EventArgs&) override { return ++downs, true; }
    bool OnKeyDown(const CEGUI::EventArgs&) override { return ++keys, true; }
};

TEST(RootSheet, BareScreenEventsGoToTheBehaviourAndWidgetClicksDoNot) {
    CTestbed tb;
    CRecordingBehavior behavior;
    // The current behaviour is saved here and put back at the end, so the recording behaviour does
    // not outlive this test.
    CGuiStateBehavior* old = tb.Mgr().GetCurrentBehavior();
    tb.Mgr().SetCurrentBehavior(&behavior);
    tb.Wnd().ShowFrame(L"TestFrameA", true, true);
    tb.Tick();

    // The click count is taken before the bare-screen click, so only that click is measured.
    const int beside = behavior.clicks;
    // The cursor is moved first so that the toolkit sees it at (5, 5), a spot with no widget,
    // before the button messages arrive. Each lParam packs y in the high 16 bits and x in the low
    // 16 bits.
    tb.MoveMouse(5, 5);
    tb.Mgr().WndProc(nullptr, 0x0201, 0, (5 << 16) | 5);
    tb.Mgr().WndProc(nullptr, 0x0202, 0, (5 << 16) | 5);
    EXPECT_GT(behavior.downs, 0);
    EXPECT_GT(behavior.clicks, beside);

    const int before = behavior.clicks;
    // A click on the frame's own widget is handled by that widget and never bubbles up to the
    // behaviour on the sheet.
    ASSERT_TRUE(tb.Click("TestFrameA/Content"));
    EXPECT_EQ(behavior.clicks, before);

    // Without a behaviour the sheet handles nothing.
    tb.Mgr().SetCurrentBehavior(nullptr);
    CEGUI::MouseEventArgs args(tb.Wnd().GetSheetWindow());
    // With no behaviour set, the sheet's click handler reports the event unhandled.
    EXPECT_FALSE(tb.Wnd().GetSheetFrame()->OnMouseClick(args));
    tb.Mgr().SetCurrentBehavior(old);
}

}  // namespace
