// The game window's messages: screen modes, the close button, F6/F11, sizing and the game logic's
// private messages.
#include <gtest/gtest.h>

#include "Desktop.h"
#include "Mgr/MsgIds.h"
#include "MsgSupport.h"
#include "Recorder.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {

// The rows run in order on one window. The restore row therefore starts from the maximised state
// the first row left, and the refused row starts from restored.
TEST(WndProc, ScreenModesFollowMaximiseAndRestore) {
    struct Case {
        const char* what;
        int desktopW, desktopH;
        WPARAM command;
        int32_t mode;
        int32_t storedW, storedH;
        bool refused;
    };
    const std::vector<Case> kCases{
        {"large desktop maximises", 1280, 1024, SC_MAXIMIZE, 1, 1024, 768, false},
        {"restore goes back to 800x600", 1280, 1024, SC_RESTORE, 0, 800, 600, false},
        {"a desktop of exactly 1024x768 cannot use mode 1", 1024, 768, SC_MAXIMIZE, 0, 800, 600, true},
    };
    // The testbed starts at 800x600, and the manager is put in state type 0 before the rows run.
    CTestbed::Options options;
    options.width = 800;
    options.height = 600;
    CTestbed tb(options);
    tb.Publish(MSG_2007E9, 0, 0);
    // The refusal text: only a refused row expects exactly this hint, and it also expects no
    // MSG_A5A.
    tb.Sim().SetHintText(30013, L"分辨率不够");
    HWND window = tb.Mgr().GetGameWindow();
    // Records MSG_A5A publications through a global subscription, which is removed after the loop,
    // before the recorder goes out of scope.
    CRecorder map;
    GetGlobalMsgPublisherPtr()->Subscribe(MSG_A5A, &map);
    for (const Case& c : kCases) {
        // Each row sets its own desktop size. A desktop of exactly 1024x768 refuses mode 1, while
        // 1280x1024 maximises and stores 1024x768.
        CDesktop desktop(c.desktopW, c.desktopH);
        tb.Mgr().GetHintMgr()->ClearShown();
        map.got.clear();
        // WndProc returns 0 for every row, including the refused one.
        EXPECT_EQ(tb.Mgr().WndProc(window, WM_SYSCOMMAND, c.command, 0), 0) << c.what;
        EXPECT_EQ(tb.Mgr().GetScreenMode(), c.mode) << c.what;
        EXPECT_EQ(tb.Sim().Options().screenWidth, c.storedW) << c.what;
        EXPECT_EQ(tb.Sim().Options().screenHeight, c.storedH) << c.what;
        // The window's WS_MAXIMIZE style bit must match mode 1, not just the stored size.
        EXPECT_EQ((GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE) != 0, c.mode == 1) << c.what;
        EXPECT_EQ(tb.Hints(), c.refused ? std::vector<std::wstring>{L"分辨率不够"} : std::vector<std::wstring>{})
            << c.what;
        EXPECT_EQ(map.Count(MSG_A5A), c.refused ? 0u : 1u) << c.what;
    }
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&map);
    // The Alt menu is swallowed; a minimised window restores through the default handling.
    EXPECT_EQ(tb.Mgr().WndProc(window, WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
    // Like SC_KEYMENU, WM_INITMENU is answered with 0.
    EXPECT_EQ(tb.Mgr().WndProc(window, WM_INITMENU, 0, 0), 0);
}

TEST(WndProc, GuardExpiresAfterASecond) {
    CTestbed tb;
    tb.Mgr().StartModeChangeGuard();
    EXPECT_TRUE(tb.Mgr().IsModeChangeGuarded());
    // Ticks 1001 ms, just past one second. The repeated check then confirms the guard stays off
    // once it has expired.
    tb.Tick(1001);
    EXPECT_FALSE(tb.Mgr().IsModeChangeGuarded());
    EXPECT_FALSE(tb.Mgr().IsModeChangeGuarded());
}

TEST(WndProc, FunctionKeysToggleStatisticsAndInterface) {
    CTestbed tb;
    HWND window = tb.Mgr().GetGameWindow();
    const bool stats = tb.Mgr().IsStatisticsShown();
    // F6 acts on key-up and flips the statistics display from whatever it was.
    tb.Mgr().WndProc(window, WM_KEYUP, VK_F6, 0);
    EXPECT_NE(tb.Mgr().IsStatisticsShown(), stats);
    // F11 does nothing in the login scene and does not reach the default handling.
    tb.Publish(MSG_2007E9, 0, 7);
    EXPECT_EQ(tb.Mgr().GetStateType(), 7u);
    const bool shown = tb.Mgr().IsInterfaceVisible();
    // State 7 is the login scene. WndProc returns 0 and the interface keeps its visibility.
    EXPECT_EQ(tb.Mgr().WndProc(window, WM_KEYUP, VK_F11, 0), 0);
    EXPECT_EQ(tb.Mgr().IsInterfaceVisible(), shown);
    tb.Publish(MSG_2007E9, 0, 0);
    // In state 0, F11 flips the interface; the second press flips it back to where it started.
    tb.Mgr().WndProc(window, WM_KEYUP, VK_F11, 0);
    EXPECT_NE(tb.Mgr().IsInterfaceVisible(), shown);
    tb.Mgr().WndProc(window, WM_KEYUP, VK_F11, 0);
}

TEST(WndProc, CloseButtonAsksFirstInTheWorld) {
    CTestbed tb;
    HWND window = tb.Mgr().GetGameWindow();
    tb.Publish(MSG_2007E9, 0, 0);
    // In state 0 the close is answered with 0 and shows ExitGameFrame, and the window still
    // exists.
    EXPECT_EQ(tb.Mgr().WndProc(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(tb.Shown(L"ExitGameFrame"));
    EXPECT_TRUE(IsWindow(window));
    // The exit frame is hidden again, so the check after the next close can only pass if that
    // close does not reopen it.
    tb.Wnd().ShowFrame(L"ExitGameFrame", false, true);

    tb.Wnd().ShowFrame(L"ChooseArenaFrame", true, true);
    // While ChooseArenaFrame is shown, a close does not open the exit frame.
    EXPECT_EQ(tb.Mgr().WndProc(window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(tb.Shown(L"ExitGameFrame"));
    tb.Wnd().ShowFrame(L"ChooseArenaFrame", false, true);

    // Confirmed: the close reaches the default handling.
    tb.Mgr().RequestQuit(true);
    EXPECT_TRUE(tb.Mgr().IsQuitConfirmed());
    const auto posted = win32::TakePosted(window);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().msg, WM_CLOSE);
    tb.Mgr().WndProc(window, WM_CLOSE, 0, 0);
    bool defaulted = false;
    for (const auto& m : win32::Defaulted(window))
        defaulted |= m.msg == WM_CLOSE;
    EXPECT_TRUE(defaulted);
}

TEST(WndProc, SizingClampsTheClientArea) {
    CTestbed tb;
    const LONG f = GetSystemMetrics(SM_CYFRAME);
    const LONG c = GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        LONG width, height;
        LONG clientW, clientH;
    };
    const std::vector<Case> kCases{{1200, 700, 1024, 700}, {500, 400, 800, 600}, {900, 900, 900, 768}};
    for (const Case& k : kCases) {
        // The rect is the client size plus two frame heights and one caption, so subtracting them
        // back gives the clamped client area.
        RECT rect{10, 20, 10 + 2 * f + k.width, 20 + 2 * f + c + k.height};
        EXPECT_EQ(tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_SIZING, 0, reinterpret_cast<LPARAM>(&rect)), 0);
        // The client area is clamped per axis between 800x600 and 1024x768: 1200 wide becomes
        // 1024, 400 high becomes 600, and 900 high becomes 768 while 900 wide is kept.
        EXPECT_EQ(rect.right - rect.left - 2 * f, k.clientW);
        EXPECT_EQ(rect.bottom - rect.top - 2 * f - c, k.clientH);
    }
    MINMAXINFO info{};
    tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const LONG d = GetSystemMetrics(SM_CXDLGFRAME);
    // The largest window width is 1024 in mode 1 or 800 otherwise, plus two dialog frame widths.
    EXPECT_EQ(info.ptMaxSize.x, (tb.Mgr().GetScreenMode() == 1 ? 1024 : 800) + 2 * d);
}

TEST(WndProc, PrivateMessagesAskForPlayerInformation) {
    CTestbed tb;
    tb.Sim().ClearRequests();
    // Private message 2579 opens PlayerInfoFrame and asks for the player in lparam. Message 2581
    // sets the hero's seeInfo flag and asks to see lparam's information.
    EXPECT_EQ(tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), 2579, 0, 4242), 0);
    EXPECT_TRUE(tb.Shown(L"PlayerInfoFrame"));
    EXPECT_EQ(tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), 2581, 0, 4343), 0);
    EXPECT_TRUE(tb.Sim().Hero().seeInfo);
    std::vector<std::string> asked;
    // Only requests starting with "Request" are kept, so other requests logged by the calls do not
    // matter, but these two must come in this order.
    for (const std::string& r : tb.Requests())
        if (r.rfind("Request", 0) == 0)
            asked.push_back(r);
    EXPECT_EQ(asked, (std::vector<std::string>{"RequestPlayerInfo(4242)", "RequestSeeInfo(4343)"}));
}

}  // namespace
