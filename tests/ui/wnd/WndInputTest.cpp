// Input through the window manager: host window messages into the toolkit, the input method guard,
// the wheel, and the pickup slot that follows the mouse.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "behaviour/GuiStateBehavior.h"
#include "wendrel/PickupCtrl.h"
#include "win32/Win32.h"
#include "wnd/SheetFrame.h"
#include "wnd/WndMgr.h"

namespace {

// Packs y into the high 16 bits and x into the low 16 bits, the way mouse messages carry a
// position. For example, At(5, 5) is 0x50005.
LPARAM At(int x, int y) { return static_cast<LPARAM>(y) << 16 | static_cast<LPARAM>(x); }

class CWheelBehavior : public CGuiStateBehavior {
public:
    std::vector<float> wheels;
    bool OnMouseWheel(const CEGUI::EventArgs& args) override {
        // The step count the behaviour receives is the toolkit's wheelChange value after the
        // manager has converted it.
        wheels.push_back(static_cast<const CEGUI::MouseEventArgs&>(args).wheelChange);
        return true;
    }
};

TEST(WndInput, MessagesThatNeverReportConsumed) {
    CTestbed tb;
    struct Case {
        UINT msg;
        WPARAM w;
    };
    // Every case here, activations and key presses alike, must return 0 from WndProc.
    const std::vector<Case> kCases{{WM_ACTIVATE, 1}, {WM_ACTIVATE, 0}, {WM_KEYDOWN, 'A'}, {WM_KEYDOWN, 0xE5},
                                   {0x0401, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.msg);
        EXPECT_EQ(tb.Mgr().WndProc(nullptr, c.msg, c.w, 0), 0);
    }
}

TEST(WndInput, WheelNotchesBecomeOneStepEach) {
    CTestbed tb;
    CWheelBehavior behavior;
    CGuiStateBehavior* old = tb.Mgr().GetCurrentBehavior();
    tb.Mgr().SetCurrentBehavior(&behavior);
    tb.MoveMouse(5, 5);
    // The wheel amount sits in the high word of wParam. 120 becomes +1 step, and 0xFF88, read as a
    // signed 16-bit value, is -120 and becomes -1 step.
    tb.Mgr().WndProc(nullptr, WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, At(5, 5));
    tb.Mgr().WndProc(nullptr, WM_MOUSEWHEEL, static_cast<WPARAM>(0xFF88) << 16, At(5, 5));
    EXPECT_EQ(behavior.wheels, (std::vector<float>{1.0f, -1.0f}));
    tb.Mgr().SetCurrentBehavior(old);
}

TEST(WndInput, KeysWhileTheInputMethodComposesNeverReachTheToolkit) {
    CTestbed tb;
    // A third argument of false shows the frame modally, so Escape would normally close it.
    tb.Wnd().ShowFrame(L"TestFrameA", true, false);
    // After this key, the manager treats the input method as composing and keeps key input from
    // the toolkit, so the Escape that follows leaves the frame open.
    tb.Mgr().WndProc(nullptr, WM_KEYDOWN, 0xE5, 0);
    EXPECT_TRUE(tb.Wnd().IsImeComposing());
    tb.Key(CEGUI::Key::Escape);
    EXPECT_TRUE(tb.Shown(L"TestFrameA"));
    // The next ordinary key re-opens the path.
    tb.Mgr().WndProc(nullptr, WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(tb.Wnd().IsImeComposing());
    tb.Key(CEGUI::Key::Escape);
    EXPECT_FALSE(tb.Shown(L"TestFrameA"));
}

TEST(WndInput, PickupFollowsTheMouseAndARightClickPutsItBack) {
    CTestbed tb;
    CEGUI::CPickupCtrl* slot = tb.Wnd().GetPickupCtrl();
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->isVisible());
    EXPECT_EQ(slot->getParent(), tb.Wnd().GetSheetWindow());
    EXPECT_TRUE(slot->isAlwaysOnTop());

    CEGUI::STRU_PICKUP_INFO info;
    info.container = 1;
    info.index = 4;
    info.kind = 3;
    slot->SetPickupInfo(info);
    slot->SetImage(nullptr, CEGUI::Rectf(0, 0, 32, 32));
    slot->setVisible(true);
    tb.MoveMouse(300, 200);
    const CEGUI::UVector2 pos = slot->getPosition();
    // The slot sits 16 pixels up and to the left of the cursor, half of the 32-pixel image set
    // above, so its centre follows the mouse: 300 - 16 = 284 and 200 - 16 = 184.
    EXPECT_FLOAT_EQ(pos.d_x.d_offset, 284);
    EXPECT_FLOAT_EQ(pos.d_y.d_offset, 184);

    // With a modal window open the right click goes to the toolkit and the item stays.
    tb.Wnd().ShowFrame(L"TestFrameA", true, false);
    tb.Mgr().WndProc(nullptr, WM_RBUTTONDOWN, 0, At(300, 200));
    EXPECT_TRUE(slot->isVisible());
    tb.Wnd().ShowFrame(L"TestFrameA", false, false);
    // Without one it puts the item back and the toolkit never sees the click.
    EXPECT_EQ(tb.Mgr().WndProc(nullptr, WM_RBUTTONDOWN, 0, At(300, 200)), 0);
    EXPECT_FALSE(slot->isVisible());
    EXPECT_EQ(slot->GetPickupInfo().kind, 0u);
}

TEST(WndInput, ScreenModeChangeScalesPixelPlacedWindowsAboutTheCentre) {
    CTestbed tb;
    CEGUI::Window* help = tb.Wnd().GetDlg(L"TestFrameA", true)->GetRootWindow();
    CEGUI::Window* tip = tb.Wnd().GetDlg(L"TestFrameC", true)->GetRootWindow();
    help->setArea(CEGUI::URect(CEGUI::UDim(0, 612), CEGUI::UDim(0, 384), CEGUI::UDim(0, 712), CEGUI::UDim(0, 484)));
    tip->setArea(CEGUI::URect(CEGUI::UDim(0.5f, 0), CEGUI::UDim(0, 10), CEGUI::UDim(0.5f, 100), CEGUI::UDim(0, 60)));
    tb.Wnd().RepositionForScreenMode(0);  // 1024x768 -> 800x600
    // The window is placed in pixels only. Its left edge, 612, lies 100 right of the old centre
    // 512; scaled by 800/1024 = 0.78125 that becomes 78.125, added to the new centre 400 to give
    // 478.125. Its top, 384, sits on the old centre, so it maps to the new centre, 300.
    EXPECT_FLOAT_EQ(help->getXPosition().d_offset, 478.125f);
    EXPECT_FLOAT_EQ(help->getYPosition().d_offset, 300.f);
    // Any relative part keeps the window where it is.
    EXPECT_FLOAT_EQ(tip->getXPosition().d_offset, 0.f);
    EXPECT_FLOAT_EQ(tip->getYPosition().d_offset, 10.f);
}

}  // namespace
