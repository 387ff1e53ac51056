// The logon state: windows by sub-state, the camera scroll, role picks and leaving the state.
#include <gtest/gtest.h>

#include "Mgr/MsgIds.h"
#include "StubFrames.h"
#include "behaviour/GuiLogonBehavior.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {
const std::vector<std::string> kOpened = {"LoginFrame",   "HeadFrame",  "BuffFrame",    "ChatInputFrame",
                                          "FriendFrame",  "SysBlebFrame", "FastkeyFrame", "ChatFrame",
                                          "ExitGameFrame", "TaskTraceFrame", "ChannelFrame"};

CTestbed::Options Screen(int width) {
    CTestbed::Options options = WithStubFrames(kOpened);
    options.width = width;
    options.height = 600;
    return options;
}

// The manager outlives a testbed: each test enters the logon state itself.
CGuiLogonBehavior* Logon(CTestbed& tb) {
    quenby::Sim().State().state = 7;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 7);
    return dynamic_cast<CGuiLogonBehavior*>(tb.Mgr().GetCurrentBehavior());
}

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
        while (logon->IsSceneScrolling() && steps < 200) {
            logon->ScrollLoginScene();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(logon->IsSceneScrollDone());
        EXPECT_EQ(tolvane::CameraMoves(), c.steps);
        // A new scroll starts from the point kept from the first one.
        logon->SetSceneScrolling(false);
    }
}

TEST(LogonBehaviorTest, LeftClickOnARoleModelPicksIt) {
    CTestbed tb(Screen(1024));
    ASSERT_NE(Logon(tb), nullptr);
    GetGlobalMapMgr()->ChangeMap(555, 0);
    tolvane::PlaceObject({2, 3, 0, 0}, 100, 100, 150, 200);
    tolvane::PlaceObject({5, 4, 0, 0}, 300, 100, 350, 200);
    auto click = [&](int x, int y, UINT down) {
        tb.MoveMouse(x, y);
        tb.Mgr().WndProc(nullptr, down, 0, static_cast<LPARAM>(y << 16 | x));
        tb.Mgr().WndProc(nullptr, down + 1, 0, static_cast<LPARAM>(y << 16 | x));
    };
    click(120, 150, WM_RBUTTONDOWN);
    EXPECT_EQ(Logon(tb)->GetSelectedRole(), 0u);
    click(320, 150, WM_LBUTTONDOWN);
    EXPECT_EQ(Logon(tb)->GetSelectedRole(), 0u);
    click(140, 180, WM_LBUTTONDOWN);
    EXPECT_EQ(Logon(tb)->GetSelectedRole(), 3u);
    tolvane::ClearObjects();
}

TEST(LogonBehaviorTest, LeavingShowsChatAndJoinsNoVideoRoom) {
    CTestbed tb(Screen(1024));
    CGuiLogonBehavior* logon = Logon(tb);
    ASSERT_NE(logon, nullptr);
    struct Case {
        bool taskTrace;
    };
    for (const Case& c : std::vector<Case>{{false}, {true}}) {
        SCOPED_TRACE(c.taskTrace);
        tb.Wnd().HideFrameByName(L"TaskTraceFrame");
        quenby::World().taskTraceOn = c.taskTrace;
        logon->OnLeave(&tb.Mgr());
        EXPECT_TRUE(tb.Shown(L"ChatFrame"));
        EXPECT_EQ(tb.Shown(L"TaskTraceFrame"), c.taskTrace);
        // No video room is entered on the player's behalf.
        EXPECT_EQ(quenby::Sim().CountRequests("RequestVideoChannel"), 0u);
        EXPECT_FALSE(tb.Shown(L"ChannelFrame"));
    }
}

}  // namespace
