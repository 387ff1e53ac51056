// The logon state: windows by sub-state, the camera scroll, role picks and leaving the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Mgr/MsgIds.h"
#include "StubFrames.h"
#include "corlith/SimMedia.h"
#include "behaviour/GuiLogonBehavior.h"
#include "quenby/SimWorld.h"
#include "quenby/VideoRoom.h"
#include "tolvane/MapMgr.h"
#include "frames/video/VideoMgrFrame.h"
#include "win32/TopWindows.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {
// Frame names every logon test hands to WithStubFrames through Screen, so each test's testbed
// starts from the same set.
const std::vector<std::string> kOpened = {"LoginFrame",   "HeadFrame",  "BuffFrame",    "ChatInputFrame",
                                          "FriendFrame",  "SysBlebFrame", "FastkeyFrame", "ChatFrame",
                                          "ExitGameFrame", "TaskTraceFrame"};

// Only the width differs between tests, with the height held at 600; the scroll test expects 50
// steps at width 800 and 32 at width 1024.
CTestbed::Options Screen(int width) {
    CTestbed::Options options = WithStubFrames(kOpened);
    options.width = width;
    options.height = 600;
    return options;
}

// The manager outlives a testbed: each test enters the logon state itself.
CGuiLogonBehavior* Logon(CTestbed& tb) {
    // The simulated state is set to 7 before the change message is published, so the state and the
    // message agree. The result is null when the manager's current behaviour is not a
    // CGuiLogonBehavior, and every test asserts against that.
    quenby::Sim().State().state = 7;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 7);
    return dynamic_cast<CGuiLogonBehavior*>(tb.Mgr().GetCurrentBehavior());
}

// Sub-state 60 shows the login window. Sub-state 61 swaps it for the progress window and registers
// that window for per-frame updates. Sub-state 62 hides it again, drops the registration and shows
// the game's bars.
TEST(LogonBehaviorTest, SubStatesOpenAndCloseTheWindows) {
    CTestbed tb(Screen(1024));
    ASSERT_NE(Logon(tb), nullptr);
    tb.Publish(MSG_CHANGE_GUI_SUBSTATE, 0, 60);
    EXPECT_TRUE(tb.Shown(L"LoginFrame"));
    tb.Publish(MSG_CHANGE_GUI_SUBSTATE, 0, 61);
    EXPECT_FALSE(tb.Shown(L"LoginFrame"));
    EXPECT_TRUE(tb.Shown(L"ProgressFrame"));
    CBaseDlg* progress = tb.Wnd().GetDlg(L"ProgressFrame", false);
    EXPECT_TRUE(tb.Mgr().HasUpdateDlg(progress));
    quenby::World().exitPending = true;
    tb.Publish(MSG_CHANGE_GUI_SUBSTATE, 0, 62);
    EXPECT_FALSE(tb.Shown(L"ProgressFrame"));
    EXPECT_FALSE(tb.Mgr().HasUpdateDlg(progress));
    for (const wchar_t* frame : {L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar2Frame", L"FuncBar3Frame",
                                 L"HeadFrame", L"BuffFrame", L"FCMFrame", L"FastkeyFrame", L"ExitGameFrame"})
        EXPECT_TRUE(tb.Shown(frame)) << std::string(frame, frame + wcslen(frame));
}

TEST(LogonBehaviorTest, MessagesShowNothing) {
    CTestbed tb(Screen(1024));
    ASSERT_NE(Logon(tb), nullptr);
    const size_t before = tb.Hints().size();
    tb.Publish(MSG_ITEM_GAIN, 0, 0);
    // In the walking state this id shows its w value as a hint, so 1234 would appear there; in the
    // logon state the hint count must stay the same.
    tb.Publish(0x200978, 1234, 0);
    EXPECT_EQ(tb.Hints().size(), before);
}

TEST(LogonBehaviorTest, CameraScrollLengthsByScreenWidth) {
    struct Case {
        int width;
        int steps;
    };
    const std::vector<Case> kCases{{800, 50}, {1024, 32}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.width);
        CTestbed tb(Screen(c.width));
        GetGlobalMapMgr()->ChangeMap(555, 0);
        GetGlobalMapMgr()->GetCurMap()->GetView()->SetPosition(40, 40);
        CGuiLogonBehavior* logon = Logon(tb);
        ASSERT_NE(logon, nullptr);
        logon->SetSceneScrollDone(false);
        logon->SetSceneScrolling(true);
        int steps = 0;
        // The loop stops at 200 calls, so a scroll that never ends fails the step count instead of
        // hanging. Each ScrollLoginScene call is one step.
        while (logon->IsSceneScrolling() && steps < 200) {
            logon->ScrollLoginScene();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(logon->IsSceneScrollDone());
        // There is one camera move per call, so the move count equals the step count: 50 at width
        // 800 and 32 at width 1024.
        EXPECT_EQ(tolvane::CameraMoves(), c.steps);
        // A new scroll starts from the point kept from the first one.
        logon->SetSceneScrolling(false);
    }
}

// Entering the world while the login camera still scrolls ends the scroll: back at the login screen
// the camera stands still until the next login starts a scroll of its own.
TEST(LogonBehaviorTest, EnteringTheWorldMidScrollLeavesNoScrollBehind) {
    CTestbed tb(Screen(1024));
    GetGlobalMapMgr()->ChangeMap(555, 0);
    IMapView* view = GetGlobalMapMgr()->GetCurMap()->GetView();
    view->SetPosition(40, 40);
    CGuiLogonBehavior* logon = Logon(tb);
    ASSERT_NE(logon, nullptr);
    logon->SetSceneScrolling(true);
    // Here the scroll runs through the manager's 16 ms frame updates rather than through direct
    // ScrollLoginScene calls.
    for (int i = 0; i < 5; ++i)
        tb.Mgr().UpdateFrame(16);
    int32_t x = 0, y = 0;
    view->GetPosition(&x, &y);
    // A y past 40 shows that the scroll was moving before the state changed to 0.
    ASSERT_GT(y, 40);
    tb.Sim().State().state = 0;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
    EXPECT_FALSE(logon->IsSceneScrolling());
    tb.Sim().State().state = 7;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 7);
    // Re-entering state 7 gives back the same behaviour object, so any scrolling flag left on it
    // would still be in effect.
    ASSERT_EQ(tb.Mgr().GetCurrentBehavior(), logon);
    view->SetPosition(40, 40);
    for (int i = 0; i < 5; ++i)
        tb.Mgr().UpdateFrame(16);
    view->GetPosition(&x, &y);
    EXPECT_EQ(y, 40);
}

TEST(LogonBehaviorTest, LeftClickOnARoleModelPicksIt) {
    CTestbed tb(Screen(1024));
    ASSERT_NE(Logon(tb), nullptr);
    GetGlobalMapMgr()->ChangeMap(555, 0);
    // Only the object whose first field is 2 is expected to be picked, and the pick reports its
    // second field, 3. The object with first field 5 is ignored.
    tolvane::PlaceObject({2, 3, 0, 0}, 100, 100, 150, 200);
    tolvane::PlaceObject({5, 4, 0, 0}, 300, 100, 350, 200);
    auto click = [&](int x, int y, UINT down) {
        tb.MoveMouse(x, y);
        // The lParam carries y in the high word and x in the low word. down + 1 is the matching
        // button-up message, because WM_LBUTTONUP and WM_RBUTTONUP each follow their down message.
        tb.Mgr().WndProc(nullptr, down, 0, static_cast<LPARAM>(y << 16 | x));
        tb.Mgr().WndProc(nullptr, down + 1, 0, static_cast<LPARAM>(y << 16 | x));
    };
    // A right click picks nothing, even inside the role model's rectangle of 100..150 by 100..200.
    click(120, 150, WM_RBUTTONDOWN);
    EXPECT_EQ(Logon(tb)->GetSelectedRole(), 0u);
    click(320, 150, WM_LBUTTONDOWN);
    EXPECT_EQ(Logon(tb)->GetSelectedRole(), 0u);
    // The point (140,180) lies inside the first rectangle, so the left click picks role 3.
    click(140, 180, WM_LBUTTONDOWN);
    EXPECT_EQ(Logon(tb)->GetSelectedRole(), 3u);
    tolvane::ClearObjects();
}

TEST(LogonBehaviorTest, LeavingShowsChatAndEntersTheDefaultVideoRoomUnlessAnotherClientHoldsIt) {
    CTestbed tb(Screen(1024));
    CGuiLogonBehavior* logon = Logon(tb);
    ASSERT_NE(logon, nullptr);
    struct Case {
        bool taskTrace;
        bool media;        // the media module is in the game folder
        bool otherClient;  // another client's pop-out, holding a window, is on the desktop
    };
    // Without the module first: once bound, the objects stay for the session.
    for (const Case& c : std::vector<Case>{{false, false, false}, {false, true, false}, {true, true, false},
                                           {false, true, true}}) {
        SCOPED_TRACE(std::to_string(c.taskTrace) + " " + std::to_string(c.media) + " " + std::to_string(c.otherClient));
        corlith::ResetSimMedia();
        if (c.media)
            corlith::InstallSimMedia();
        // The frame is hidden first, so whether it shows afterwards depends only on OnLeave and
        // the taskTraceOn flag.
        tb.Wnd().HideFrameByName(L"TaskTraceFrame");
        quenby::World().taskTraceOn = c.taskTrace;
        HWND other = nullptr;
        if (c.otherClient) {
            // The class name together with user data 1 is what makes this window count as another
            // client's pop-out in this case.
            other = win32::CreateStandInWindow(200, 600);
            win32::SetStandInClassName(other, L"xxx Class");
            SetWindowLongW(other, GWL_USERDATA, 1);
        }
        // The requests and the hint count are taken fresh, so the checks below cover only this
        // OnLeave call.
        tb.Sim().ClearRequests();
        const size_t hints = tb.Hints().size();
        logon->OnLeave(&tb.Mgr());
        EXPECT_TRUE(tb.Shown(L"ChatFrame"));
        EXPECT_EQ(tb.Shown(L"TaskTraceFrame"), c.taskTrace);
        auto* video = dynamic_cast<KZ::CVideoMgrFrame*>(tb.Wnd().GetDlg(L"ChannelFrame", false));
        ASSERT_NE(video, nullptr) << "made on leaving";
        const std::vector<std::string> requests = tb.Requests();
        // The room is entered, with exactly one EnterRoom(0,) request, only when the media module
        // is installed and no other client holds a window.
        const bool enters = c.media && !c.otherClient;
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "IVideoRoom::EnterRoom(0,)"), enters ? 1 : 0);
        EXPECT_EQ(video->IsRoomMode(), enters);
        EXPECT_EQ(tb.Hints().size(), hints) << "the check is silent";
        if (other)
            DestroyWindow(other);
        // Leaving the video and announcing the room as left puts the frame back outside room mode
        // before the next case.
        video->LeaveVideo(false);
        quenby::PublishRoomLeft();
    }
    corlith::ResetSimMedia();
}

}  // namespace
