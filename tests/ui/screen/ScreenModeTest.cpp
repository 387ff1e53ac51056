// Screen sizes as a player meets them: the mode taken at start-up, the bars at the screen edges in
// both modes and after a switch, the login camera and the map view across a switch, and the map
// name and cell on the map corner bar.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Desktop.h"
#include "Testbed.h"
#include "behaviour/GuiLogonBehavior.h"
#include "behaviour/PlaceholderBehaviors.h"
#include "moltra/Engine.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistryTable.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

constexpr uint32_t kReturnToLogin = 0x200403;

CTestbed::Options Sized(int width, int height) {
    CTestbed::Options options;
    options.width = width;
    options.height = height;
    return options;
}

// Logs on the way the game logic does and enters the walking state, which opens the bars.
void EnterWorld(CTestbed& tb) {
    tb.Sim().State().state = 0;
    tb.Publish(MSG_CHANGE_GUI_SUBSTATE, 0, 62);
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
    tb.Tick();
}

CEGUI::Rectf RectOf(CTestbed& tb, const wchar_t* frame) {
    CBaseDlg* dlg = tb.Wnd().GetDlg(frame, false);
    CEGUI::Window* root = dlg ? dlg->GetRootWindow() : nullptr;
    return root ? root->getUnclippedOuterRect().get() : CEGUI::Rectf();
}

std::string FromWide(const wchar_t* text) { return std::string(text, text + std::wcslen(text)); }

bool Overlap(const CEGUI::Rectf& a, const CEGUI::Rectf& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Where each bar belongs on a W x H screen: the map corner bar and the video-room bar hug the
// top right corner, the main bar sits at the bottom centre, the activities bar at the bottom right.
struct BarPlace {
    const wchar_t* frame;
    float (*left)(float w);
    float (*top)(float h);
    float width, height;
};
const BarPlace kBars[] = {
    {L"FuncBar0Frame", [](float w) { return w - 184; }, [](float) { return 0.f; }, 184, 136},
    {L"FuncBar1Frame", [](float w) { return w - 184; }, [](float) { return 140.f; }, 132, 36},
    {L"FuncBar2Frame", [](float w) { return w / 2 - 224; }, [](float h) { return h - 72; }, 472, 68},
    {L"FuncBar3Frame", [](float w) { return w - 324; }, [](float h) { return h - 110; }, 316, 38},
};

void ExpectBarsAtEdges(CTestbed& tb, float w, float h) {
    for (const BarPlace& bar : kBars) {
        SCOPED_TRACE(testing::Message() << "bar " << FromWide(bar.frame) << " on " << w << "x" << h);
        ASSERT_TRUE(tb.Shown(bar.frame));
        const CEGUI::Rectf rect = RectOf(tb, bar.frame);
        EXPECT_FLOAT_EQ(rect.left(), bar.left(w));
        EXPECT_FLOAT_EQ(rect.top(), bar.top(h));
        EXPECT_FLOAT_EQ(rect.getWidth(), bar.width);
        EXPECT_FLOAT_EQ(rect.getHeight(), bar.height);
        EXPECT_GE(rect.left(), 0.f);
        EXPECT_GE(rect.top(), 0.f);
        EXPECT_LE(rect.right(), w);
        EXPECT_LE(rect.bottom(), h);
    }
    // No two bars cover each other, and no shown stand-in window lies over a bar.
    for (const BarPlace& a : kBars)
        for (const BarPlace& b : kBars)
            if (a.frame != b.frame) {
                EXPECT_FALSE(Overlap(RectOf(tb, a.frame), RectOf(tb, b.frame)));
            }
    for (const auto& [name, frame] : tb.Wnd().Frames()) {
        if (!dynamic_cast<KZ::CPlaceholderFrame*>(frame) || !frame->IsShown())
            continue;
        for (const BarPlace& bar : kBars)
            EXPECT_FALSE(Overlap(RectOf(tb, name.c_str()), RectOf(tb, bar.frame)))
                << "stand-in window over a bar";
    }
    // The bars answer clicks where they are drawn.
    EXPECT_TRUE(tb.Click("FuncBar2Frame/SysButton"));
    EXPECT_TRUE(tb.Click("FuncbarFrame0/F9Button"));
}

TEST(ScreenMode, StartUpTakesTheRenderersSizeAndMode) {
    struct Case {
        int width, height;
        int32_t mode;
        int clampW, clampH;  // the client size the window-size message forces
    };
    const Case kCases[] = {{800, 600, 0, 800, 600}, {1024, 768, 1, 1024, 768}, {1280, 1024, 1, 1024, 768}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        CTestbed tb(Sized(c.width, c.height));
        ASSERT_TRUE(tb.Inited());
        EXPECT_EQ(tb.Mgr().GetScreenMode(), c.mode);
        uint32_t w = 0, h = 0;
        tb.Mgr().GetScreenSize(&w, &h);
        EXPECT_EQ(w, static_cast<uint32_t>(c.width));
        EXPECT_EQ(h, static_cast<uint32_t>(c.height));
        const CEGUI::Sizef display = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
        EXPECT_FLOAT_EQ(display.d_width, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(display.d_height, static_cast<float>(c.height));
        HWND window = tb.Mgr().GetGameWindow();
        EXPECT_EQ((GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE) != 0, c.mode == 1);
        WINDOWPOS pos{};
        pos.cx = 2000;
        pos.cy = 2000;
        tb.Mgr().WndProc(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        const int frame = GetSystemMetrics(SM_CXDLGFRAME);
        EXPECT_EQ(pos.cx, c.clampW + 2 * frame);
        EXPECT_EQ(pos.cy, c.clampH + 2 * frame + GetSystemMetrics(SM_CYCAPTION));
    }
}

TEST(ScreenMode, BarsSitAtTheScreenEdgesInEverySize) {
    const int kSizes[][2] = {{800, 600}, {1024, 768}, {1280, 1024}, {1600, 900}};
    for (const auto& size : kSizes) {
        CTestbed tb(Sized(size[0], size[1]));
        EnterWorld(tb);
        ExpectBarsAtEdges(tb, static_cast<float>(size[0]), static_cast<float>(size[1]));
    }
}

TEST(ScreenMode, SwitchingModesRePlacesTheWindows) {
    CDesktop desktop(1920, 1080);
    CTestbed tb(Sized(800, 600));
    EnterWorld(tb);
    ExpectBarsAtEdges(tb, 800, 600);
    // A window placed in pixels moves with the screen's centre; anchored bars follow their edges.
    CEGUI::Window* loose = tb.Wnd().GetDlg(L"TestFrameB", true)->GetRootWindow();
    tb.Wnd().ShowFrame(L"TestFrameB", true, true);
    HWND window = tb.Mgr().GetGameWindow();
    tb.Mgr().WndProc(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_EQ(tb.Mgr().GetScreenMode(), 1);
    tb.Tick();
    ExpectBarsAtEdges(tb, 1024, 768);
    EXPECT_FLOAT_EQ(loose->getXPosition().d_offset, 512.f + (40.f - 400.f) / 400.f * 512.f);
    EXPECT_FLOAT_EQ(loose->getYPosition().d_offset, 384.f + (120.f - 300.f) / 300.f * 384.f);
    tb.Mgr().WndProc(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_EQ(tb.Mgr().GetScreenMode(), 0);
    tb.Tick();
    ExpectBarsAtEdges(tb, 800, 600);
    EXPECT_NEAR(loose->getXPosition().d_offset, 40.f, 0.01f);
    EXPECT_NEAR(loose->getYPosition().d_offset, 120.f, 0.01f);
}

TEST(ScreenMode, AMaximiseAfterA1024StartMovesNothing) {
    CDesktop desktop(1920, 1080);
    CTestbed tb(Sized(1024, 768));
    EnterWorld(tb);
    CEGUI::Window* loose = tb.Wnd().GetDlg(L"TestFrameB", true)->GetRootWindow();
    tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    tb.Tick();
    EXPECT_EQ(tb.Mgr().GetScreenMode(), 1);
    EXPECT_FLOAT_EQ(loose->getXPosition().d_offset, 40.f);
    EXPECT_FLOAT_EQ(loose->getYPosition().d_offset, 120.f);
    ExpectBarsAtEdges(tb, 1024, 768);
}

// The built windows that place themselves by their layouts lie on the screen in both modes and
// after each switch.
TEST(ScreenMode, BuiltWindowsLieOnTheScreenInBothModes) {
    const wchar_t* const kWindows[] = {L"ClientBarFrame", L"CollectionFrame", L"CommonProgressFrame",
                                       L"ProgressFrame",  L"FCMFrame",        L"HelpDocFrame",
                                       L"NpcTalkFrame",   L"ArenaCenterFrame", L"ArenaFrame",
                                       L"SignArenaFrame", L"FindBattlePlayerFrame", L"ChooseArenaFrame",
                                       L"ArenaGenralInfoFrame", L"ArenaGenralFrame", L"ArenaResultFrame",
                                       L"ShopFrame"};
    CDesktop desktop(1920, 1080);
    for (const int start : {800, 1024}) {
        CTestbed tb(start == 800 ? Sized(800, 600) : Sized(1024, 768));
        EnterWorld(tb);
        HWND window = tb.Mgr().GetGameWindow();
        for (const WPARAM command : {WPARAM(0), WPARAM(SC_MAXIMIZE), WPARAM(SC_RESTORE), WPARAM(SC_MAXIMIZE)}) {
            if (command)
                tb.Mgr().WndProc(window, WM_SYSCOMMAND, command, 0);
            uint32_t w = 0, h = 0;
            tb.Mgr().GetScreenSize(&w, &h);
            for (const wchar_t* name : kWindows) {
                SCOPED_TRACE(testing::Message() << FromWide(name) << " on " << w << "x" << h << " from " << start);
                tb.Wnd().ShowFrame(name, true, true);
                ASSERT_TRUE(tb.Shown(name));
                const CEGUI::Rectf rect = RectOf(tb, name);
                EXPECT_GE(rect.left(), 0.f);
                EXPECT_GE(rect.top(), 0.f);
                EXPECT_LE(rect.right(), static_cast<float>(w));
                EXPECT_LE(rect.bottom(), static_cast<float>(h));
            }
        }
    }
}

TEST(ScreenMode, TheMapViewTakesTheNewSizeOnASwitchAndOnReturnToLogin) {
    CDesktop desktop(1920, 1080);
    CTestbed tb(Sized(800, 600));
    EnterWorld(tb);
    IMapView* view = GetGlobalMapMgr()->GetCurMap()->GetView();
    int32_t w = 0, h = 0;
    view->GetViewSize(&w, &h);
    EXPECT_EQ(w, 800);
    tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    view->GetViewSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // Something else sized the view; going back to the login screen gives it the screen again.
    view->SetViewSize(640, 480);
    view->SetPosition(96, 64);
    tb.Publish(kReturnToLogin, 2, 0);
    view = GetGlobalMapMgr()->GetCurMap()->GetView();
    view->GetViewSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

TEST(ScreenMode, TheLoginCameraKeepsItsScrollAndEndsWhereTheNewSizeWantsIt) {
    CDesktop desktop(1920, 1080);
    CTestbed tb(Sized(800, 600));
    ASSERT_EQ(tb.Mgr().GetStateType(), 7u);
    auto* logon = dynamic_cast<CGuiLogonBehavior*>(tb.Mgr().GetCurrentBehavior());
    ASSERT_NE(logon, nullptr);
    IMap* map = GetGlobalMapMgr()->GetCurMap();
    ASSERT_NE(map, nullptr);
    HWND window = tb.Mgr().GetGameWindow();
    moltra::ClearRenderCalls();

    // While the camera scrolls, maximise and restore change nothing.
    logon->SetSceneScrolling(true);
    for (WPARAM command : {SC_MAXIMIZE, SC_RESTORE}) {
        EXPECT_EQ(tb.Mgr().WndProc(window, WM_SYSCOMMAND, command, 0), 0);
        EXPECT_EQ(tb.Mgr().GetScreenMode(), 0);
    }
    EXPECT_EQ(moltra::CountRenderCalls("ResetDevice"), 0u);
    uint32_t width = 0, height = 0;
    tb.Mgr().GetScreenSize(&width, &height);
    EXPECT_EQ(width, 800u);

    // Scrolled to its end: the switch moves the camera to the end point of the new size.
    while (logon->IsSceneScrolling())
        tb.Tick();
    ASSERT_TRUE(logon->IsSceneScrollDone());
    int32_t x = 0, y = 0;
    map->GetView()->GetPosition(&x, &y);
    const int movesBefore = tolvane::CameraMoves();
    tb.Mgr().WndProc(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_EQ(tb.Mgr().GetScreenMode(), 1);
    int32_t nx = 0, ny = 0;
    map->GetView()->GetPosition(&nx, &ny);
    EXPECT_EQ(nx, x);
    EXPECT_EQ(ny, y + 282);
    tb.Mgr().WndProc(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_EQ(tb.Mgr().GetScreenMode(), 0);
    map->GetView()->GetPosition(&x, &y);
    EXPECT_EQ(x, nx + 100);
    EXPECT_EQ(y, ny + 450);
    EXPECT_EQ(tolvane::CameraMoves(), movesBefore + 2);
}

TEST(ScreenMode, MapCornerBarShowsTheMapNameAndTheHerosCellEverySecond) {
    CTestbed tb(Sized(800, 600));
    // A name longer than the bar's 40 characters is cut.
    tolvane::AddMap(7001, L"霁柯村外" + std::wstring(50, L'路'));
    ASSERT_NE(GetGlobalMapMgr()->ChangeMap(7001, 0), nullptr);
    EnterWorld(tb);
    tb.Sim().Hero().mapX = 33 * 32 + 5;
    tb.Sim().Hero().mapY = 12 * 32;
    tb.Tick(1000);
    CEGUI::Window* address = tb.Window("FuncbarFrame0/Address");
    CEGUI::Window* cell = tb.Window("FuncbarFrame0/AddressID");
    ASSERT_NE(address, nullptr);
    ASSERT_NE(cell, nullptr);
    const std::wstring name = FromGuiString(address->getText());
    EXPECT_EQ(name.size(), 40u);
    EXPECT_EQ(name.substr(0, 4), L"霁柯村外");
    EXPECT_EQ(FromGuiString(cell->getText()), L"X:33  Y:12");
    // In the login scene the texts are left alone.
    tb.Sim().Hero().mapX = 0;
    tb.Sim().State().state = 7;
    tb.Tick(1000);
    EXPECT_EQ(FromGuiString(cell->getText()), L"X:33  Y:12");
}

}  // namespace
