// The pop-out chat window beside the game window: its panes and widths, docking and snapping,
// resizing limits, the close button, clicks on its empty part and its background crop.
#include <gtest/gtest.h>

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/ManagerParts.h"
#include "Testbed.h"
#include "frames/chat/ChatFrame.h"
#include "moltra/Engine.h"
#include "wendrel/System.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {

RECT Rect(HWND hwnd) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return r;
}

class ChatPopOutTest : public ::testing::Test {
protected:
    explicit ChatPopOutTest(CTestbed::Options options = {}) : tb(options) {}
    void SetUp() override {
        screenWidth = GetSystemMetrics(SM_CXSCREEN);
        win32::SetSystemMetric(SM_CXSCREEN, 1920);
        main = Rect(mainWindow());
        out = tb.Mgr().GetChatMsgDlg();
        ASSERT_NE(out, nullptr);
        chat = dynamic_cast<KZ::CChatFrame*>(tb.Wnd().GetDlg(L"ChatFrame", true));
        ASSERT_NE(chat, nullptr);
        tb.Wnd().ShowFrame(L"ChatFrame", true, true);
    }
    void TearDown() override { win32::SetSystemMetric(SM_CXSCREEN, screenWidth); }
    HWND mainWindow() { return tb.Mgr().GetGameWindow(); }
    void PopOut() { ASSERT_TRUE(tb.Click("ChatFrame/OutButton")); }
    // The in button travels with the content into the pop-out: its click is fired on it.
    void PopIn() {
        CEGUI::Window* button = tb.Window("ChatFrame/InButton");
        CEGUI::MouseEventArgs click(button);
        click.button = CEGUI::LeftButton;
        button->fireEvent(CEGUI::Window::EventMouseClick, click);
    }
    // A stand-in video window moved in as the video windows do.
    CEGUI::Window* AttachVideo() {
        video = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "PopOutTestVideo");
        out->SetContentKind(0);
        out->AttachWindow(video);
        return video;
    }
    RECT Own() { return Rect(out->GetNativeWindow()); }
    LRESULT Send(UINT msg, WPARAM w, RECT* rect) {
        return SendMessageW(out->GetNativeWindow(), msg, w, reinterpret_cast<LPARAM>(rect));
    }

    CTestbed tb;
    CChatMsgDlg* out = nullptr;
    KZ::CChatFrame* chat = nullptr;
    CEGUI::Window* video = nullptr;
    RECT main{0, 0, 0, 0};
    int screenWidth = 0;
};

TEST_F(ChatPopOutTest, PanesSetTheWidthAndTheLastDetachHides) {
    PopOut();
    ASSERT_TRUE(out->IsShown());
    HWND native = out->GetNativeWindow();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(win32::WindowText(native), L"聊天窗口");
    EXPECT_TRUE(out->HasChatContent());
    EXPECT_EQ(tb.Window("ChatFrame/Client")->getParent(), out->GetChatPane());
    // Docked on the right of a game window that reaches less far into the right half.
    RECT r = Own();
    EXPECT_EQ(r.left, main.right);
    EXPECT_EQ(r.right - r.left, 199);
    EXPECT_EQ(r.bottom - r.top, main.bottom - main.top);

    AttachVideo();
    r = Own();
    EXPECT_EQ(r.right - r.left, 398);
    EXPECT_EQ(r.left, main.right);  // right of the game window: the left edge stays
    EXPECT_EQ(out->GetVideoPane()->getArea().d_max.d_x, CEGUI::UDim(0.5f, 0));
    EXPECT_EQ(out->GetChatPane()->getArea().d_min.d_x, CEGUI::UDim(0.5f, 0));
    out->DetachWindow(video);
    EXPECT_EQ(Own().right - Own().left, 199);
    EXPECT_TRUE(out->IsShown());

    PopIn();
    EXPECT_FALSE(out->IsShown());
    EXPECT_EQ(tb.Window("ChatFrame/Client")->getParent(), tb.Window("ChatFrameBG1"));
    out->DetachWindow(tb.Window("ChatFrame/Client"));  // nothing in it: nothing happens
    EXPECT_FALSE(out->IsShown());
    // Popping out again shows the same native window.
    PopOut();
    EXPECT_TRUE(out->IsShown());
    EXPECT_EQ(out->GetNativeWindow(), native);
    CEGUI::WindowManager::getSingleton().destroyWindow(video);
}

TEST_F(ChatPopOutTest, MovingSnapsToTheGameWindowsEdgesAndDockedFollowsIt) {
    PopOut();
    const int32_t w = 199, h = main.bottom - main.top;
    struct Case {
        const char* what;
        int32_t left;       // proposed left edge
        int32_t snapped;    // left edge after the handler
        bool docked;
    };
    const std::vector<Case> kCases = {
        {"within 10 of the right edge", main.right + 10, main.right, true},
        {"just past it", main.right + 11, main.right + 11, false},
        {"within 10 of the left edge", main.left - w - 7, main.left - w, true},
        {"far away", main.right + 300, main.right + 300, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        RECT proposed{c.left, 40, c.left + w, 40 + h};
        Send(WM_MOVING, 0, &proposed);
        EXPECT_EQ(proposed.left, c.snapped);
        EXPECT_EQ(proposed.right - proposed.left, w);
        EXPECT_EQ(proposed.top, 40);  // the height position stays free
        EXPECT_EQ(out->IsDocked(), c.docked);
    }
    // Undocked, the game window moves alone.
    RECT moved{100, 50, 100 + main.right - main.left, 50 + h};
    const RECT before = Own();
    tb.Mgr().WndProc(mainWindow(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&moved));
    EXPECT_EQ(Own().left, before.left);
    // Docked on the right, it is carried along on that side.
    RECT snap{main.right, main.top, main.right + w, main.bottom};
    Send(WM_MOVING, 0, &snap);
    SetWindowPos(out->GetNativeWindow(), nullptr, snap.left, snap.top, w, h, SWP_NOZORDER);
    tb.Mgr().WndProc(mainWindow(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&moved));
    EXPECT_EQ(Own().left, moved.right);
    EXPECT_EQ(Own().top, moved.top);
    EXPECT_EQ(out->GetSide(), 1);
}

TEST_F(ChatPopOutTest, ResizingKeepsTheWidthInRangeAndTheGameWindowsHeight) {
    PopOut();
    const int32_t h = main.bottom - main.top;
    struct Case {
        const char* what;
        WPARAM edge;  // 1 left, 2 right, 3 top, 6 bottom, 4 top-left, 8 bottom-right
        RECT proposed;
        RECT result;
    };
    const std::vector<Case> kCases = {
        {"left edge too narrow", 1, {900, 0, 1000, h}, {801, 0, 1000, h}},
        {"right edge too wide", 2, {1000, 0, 1500, h}, {1000, 0, 1398, h}},
        {"right edge in range", 2, {1000, 0, 1250, h}, {1000, 0, 1250, h}},
        {"top edge", 3, {1000, 100, 1250, 300}, {1000, 300 - h, 1250, 300}},
        {"bottom edge", 6, {1000, 20, 1250, 90}, {1000, 20, 1250, 20 + h}},
        {"a corner does both", 4, {1100, 5, 1250, 60}, {1051, 60 - h, 1250, 60}},
        {"the other corner", 8, {1000, 10, 1700, 20}, {1000, 10, 1398, 10 + h}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        RECT r = c.proposed;
        Send(WM_SIZING, c.edge, &r);
        EXPECT_EQ(r.left, c.result.left);
        EXPECT_EQ(r.top, c.result.top);
        EXPECT_EQ(r.right, c.result.right);
        EXPECT_EQ(r.bottom, c.result.bottom);
    }
    // With a video window in it the width cannot change.
    AttachVideo();
    RECT r{1000, 0, 1250, h};
    Send(WM_SIZING, 2, &r);
    EXPECT_EQ(r.right - r.left, out->GetWidth());
    out->DetachWindow(video);
    CEGUI::WindowManager::getSingleton().destroyWindow(video);
}

TEST_F(ChatPopOutTest, CloseButtonSendsTheChatBackAndEmptyClicksCloseTheMenu) {
    PopOut();
    HWND native = out->GetNativeWindow();
    // A name link of a popped-out line opens the menu in the pop-out sheet.
    tb.Wnd().ShowFrame(L"FriendMenuFrame", true, true);
    ASSERT_TRUE(tb.Shown(L"FriendMenuFrame"));
    CEGUI::Window* menu = tb.Window("FriendMenuFrame");
    out->SetWindowOutside(out->HasChatContent(), menu);
    EXPECT_EQ(menu->getParent(), out->GetSheet());
    SendMessageW(native, WM_LBUTTONDOWN, 0, static_cast<LPARAM>(5 | (5 << 16)));
    EXPECT_FALSE(tb.Shown(L"FriendMenuFrame"));

    EXPECT_EQ(SendMessageW(native, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(chat->IsPoppedOut());
    EXPECT_FALSE(out->IsShown());
    EXPECT_TRUE(IsWindow(native));  // kept for the next pop-out
    EXPECT_EQ(menu->getParent(), tb.Wnd().GetSheetWindow());
}

// The sheet is drawn into the pop-out's own target, with the toolkit's cursor only while the mouse
// is over the pop-out; hiding it switches its target off; the system cursor gives way to the
// toolkit's cursor image and comes back when the image is cleared.
TEST_F(ChatPopOutTest, SheetDrawsIntoItsOwnWindowAndTheCursorFollowsTheMouse) {
    PopOut();
    HWND native = out->GetNativeWindow();
    const std::string target = std::to_string(out->GetWindowTarget());
    ASSERT_NE(out->GetWindowTarget(), 0u);
    auto calls = [](const std::string& op) {
        std::vector<std::string> found;
        for (const moltra::RenderCall& call : moltra::RenderCalls())
            if (call.op == op)
                found.push_back(call.args);
        return found;
    };
    moltra::ClearRenderCalls();
    const int32_t draws = out->SheetDraws();
    out->Render();
    EXPECT_EQ(calls("EnableWindowTarget"), std::vector<std::string>{target + ",1"});
    EXPECT_EQ(calls("SetWindowTarget"), (std::vector<std::string>{target, "0"}));
    EXPECT_EQ(out->SheetDraws(), draws + 1);
    CEGUI::CSystem& system = CEGUI::CSystem::GetSingleton();
    EXPECT_EQ(tb.Wnd().GetSheetWindow(), CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow())
        << "the game window's sheet is current again after the draw";

    struct Case {
        const char* name;
        UINT msg;
        bool overPopOut;
    } cases[] = {
        {"a move over it", WM_MOUSEMOVE, true},
        {"leaving it", WM_MOUSELEAVE, false},
        {"a press on it", WM_LBUTTONDOWN, true},
        {"a press on its frame", 0x00A1, false},
        {"a release on it", WM_LBUTTONUP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageW(native, c.msg, 0, static_cast<LPARAM>(20 | (20 << 16)));
        EXPECT_EQ(CEGUI::CSystem::GetMouseWindow() == native, c.overPopOut);
        out->Render();
        EXPECT_EQ(system.IsMouseInGameWindow(), c.overPopOut);
    }

    // The toolkit cursor with an image hides the system cursor; without one it comes back.
    CCursorMgr* cursors = tb.Mgr().GetCursorMgr();
    ASSERT_NE(cursors, nullptr);
    CEGUI::MouseCursor& cursor = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor();
    const CEGUI::Image* image = cursor.getImage();
    cursor.setImage(static_cast<const CEGUI::Image*>(nullptr));
    cursors->ShowSystemCursor();
    CEGUI::ImageManager::ImageIterator images = CEGUI::ImageManager::getSingleton().getIterator();
    ASSERT_FALSE(images.isAtEnd());
    cursor.setImage(images.getCurrentValue().first);
    EXPECT_FALSE(cursors->IsSystemCursorShown());
    cursor.setImage(static_cast<const CEGUI::Image*>(nullptr));
    EXPECT_TRUE(cursors->IsSystemCursorShown());
    cursor.setImage(image);

    // Hidden: the target is switched off and nothing is drawn.
    moltra::ClearRenderCalls();
    PopIn();
    EXPECT_EQ(calls("EnableWindowTarget"), std::vector<std::string>{target + ",0"});
    out->Render();
    EXPECT_TRUE(calls("SetWindowTarget").empty());
}

class ChatPopOutSmallTest : public ChatPopOutTest {
protected:
    ChatPopOutSmallTest() : ChatPopOutTest(Small()) {}
    static CTestbed::Options Small() {
        CTestbed::Options options;
        options.width = 800;
        options.height = 600;
        return options;
    }
};

TEST_F(ChatPopOutSmallTest, BackgroundIsCroppedFromTheTopLeft) {
    PopOut();
    moltra::ClearRenderCalls();
    tb.Tick();
    std::vector<std::string> draws;
    for (const moltra::RenderCall& call : moltra::RenderCalls())
        if (call.op == "DrawTexture" && call.args.find(",0:0:398:600,") != std::string::npos)
            draws.push_back(call.args);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find(",0:0:339:512,0:0:398:600,1,"), std::string::npos) << draws[0];
    // Hidden, it draws nothing.
    PopIn();
    moltra::ClearRenderCalls();
    tb.Tick();
    for (const moltra::RenderCall& call : moltra::RenderCalls())
        EXPECT_EQ(call.args.find(",0:0:398:600,"), std::string::npos);
}

}  // namespace
