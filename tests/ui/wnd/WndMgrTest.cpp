// The window manager: frames by name, showing and hiding with the modal stack, closing through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "Testbed.h"
#include "brunnet/Brunnet.h"
#include "frames/common/MessageFrame.h"
#include "win32/Win32.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistry.h"
#include "wnd/WndMgr.h"

namespace {

bool HasBox(const std::wstring& caption) {
    for (const auto& box : win32::MessageBoxes())
        if (box.caption == caption)
            return true;
    return false;
}

TEST(WndMgr, GetDlgByName) {
    CTestbed::Options options;
    // TestFrameB is registered but left out of main.xml.
    options.prepare = [](const std::string&) {
        CTestbed::WriteFile("data/cfg/main.xml",
                            "<Main><Frame name=\"PickupCtrlFrame\"/><Frame name=\"MessageFrame\" Type=\"1\"/>"
                            "<Frame name=\"TestFrameC\"/><Frame name=\"TestFrameC\" ID=\"7\" Type=\"3\"/>"
                            "<Frame name=\"\"/><Frame name=\"CattleFarmFrame\"/></Main>");
    };
    CTestbed tb(options);
    CWndMgr& wnd = tb.Wnd();

    try {
        wnd.GetDlg(L"", true);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "invalid frame name.");
    }
    EXPECT_THROW(wnd.GetDlg(nullptr, false), std::exception);
    EXPECT_FALSE(wnd.IsFrameVisible(nullptr, true));

    struct Case {
        const wchar_t* name;
        bool exists;      // GetDlg answers a frame
        bool hasFrame;    // an object was constructed
    };
    const std::vector<Case> kCases{
        {L"CattleFarmFrame", false, false},   // in main.xml but never registered
        {L"messageframe", false, false},      // other letter case
        {L"TestFrameB", false, true},         // registered, no record: constructed, never created
        {L"MessageFrame", true, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
        EXPECT_EQ(wnd.GetDlg(c.name, true) != nullptr, c.exists);
        EXPECT_EQ(wnd.GetDlg(c.name, true) != nullptr, c.exists);  // the same every time
        EXPECT_EQ(wnd.HasFrame(c.name), c.hasFrame);
    }

    // Without create a frame is built and subscribed but gets no layout; with create it is loaded hidden.
    CBaseDlg* tip = wnd.GetDlg(L"TestFrameC", false);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsCreated());
    EXPECT_EQ(tip->GetRootWindow(), nullptr);
    EXPECT_EQ(wnd.GetDlg(L"TestFrameC", true), tip);
    EXPECT_TRUE(tip->IsCreated());
    ASSERT_NE(tip->GetRootWindow(), nullptr);
    EXPECT_FALSE(tip->GetRootWindow()->isVisible());
    // The later record of a name wins.
    EXPECT_EQ(tip->GetHelpId(), 7);
    EXPECT_EQ(tip->GetFrameType(), 3);
    EXPECT_EQ(tip->GetFrameName(), L"TestFrameC");
    // A non-zero help id shows the frame's help button.
    ASSERT_NE(tb.Window("TestFrameC/HelpButton"), nullptr);
    EXPECT_TRUE(tb.Window("TestFrameC/HelpButton")->isVisible());
    // Never constructs while asking for visibility without create.
    EXPECT_FALSE(wnd.IsFrameVisible(L"TestFrameA", false));
    EXPECT_FALSE(wnd.HasFrame(L"TestFrameA"));
}

TEST(WndMgr, RegistryIsBuiltOnce) {
    CTestbed tb;
    for (const wchar_t* name : {L"MessageFrame", L"TestFrameA", L"TestFrameB", L"TestFrameC"})
        tb.Wnd().GetDlg(name, false);
    EXPECT_EQ(CFrameRegistry::Instance().BuildCount(), 1);
}

// A layout that is missing, malformed or has no root window fails the lookup: a log line, a box, null.
TEST(WndMgr, BadLayoutGivesNullNotACrash) {
    struct Case {
        const char* name;
        const char* layout;  // null: the file is removed
        const wchar_t* caption;
    };
    const std::vector<Case> kCases{
        {"missing", nullptr, L"UI Initialize Faild"},
        {"malformed", "<GUILayout version=\"4\"><Window type=\"DefaultWindow\" name=\"TestFrameA\">", L"UI Initialize Faild"},
        {"unknown widget type", "<GUILayout version=\"4\"><Window type=\"No/Such\" name=\"TestFrameA\"/></GUILayout>",
         L"UI Initialize Faild"},
        {"no root window", "<GUILayout version=\"4\"/>", L"Load Failed"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CTestbed::Options options;
        options.prepare = [&](const std::string&) {
            if (c.layout)
                CTestbed::WriteFile("datafiles/layouts/TestFrameA.layout", c.layout);
            else
                std::remove("datafiles/layouts/TestFrameA.layout");
        };
        CTestbed tb(options);
        ASSERT_TRUE(tb.Inited());
        win32::ClearMessageBoxes();
        EXPECT_EQ(tb.Wnd().GetDlg(L"TestFrameA", true), nullptr);
        EXPECT_TRUE(HasBox(c.caption));
        EXPECT_TRUE(brunnet::LogContains("TestFrameA"));
        // Showing and toggling the broken frame do nothing; it is retried each time.
        tb.Wnd().ShowFrame(L"TestFrameA", true, false);
        tb.Wnd().ToggleFrame(L"TestFrameA");
        EXPECT_TRUE(tb.Wnd().ModalStack().empty());
        EXPECT_FALSE(tb.Shown(L"TestFrameA"));
        // A message to the frame (which creates it lazily) is delivered without unwinding into the sender.
        CBaseDlg* help = tb.Wnd().GetDlg(L"TestFrameA", false);
        ASSERT_NE(help, nullptr);
        EXPECT_NO_THROW(help->OnMessage(0x200401, 0, 0));
        EXPECT_FALSE(help->IsCreated());
        tb.Tick();
    }
}

class WndMgrStack : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().SetFrameId(L"TestFrameA", 11);
        tb.Sim().SetFrameId(L"TestFrameB", 12);
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_FRAME_SHOWN, &rec);
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_FRAME_HIDDEN, &rec);
    }
    void TearDown() override {
        if (IMessagePublisher* p = GetGlobalMsgPublisherPtr())
            p->UnsubscribeAll(&rec);
    }
    CBaseDlg* Dlg(const wchar_t* name) { return tb.Wnd().GetDlg(name, true); }
    std::vector<CBaseDlg*> Stack() { return tb.Wnd().ModalStack(); }
    CEGUI::Window* Modal() { return CEGUI::System::getSingleton().getDefaultGUIContext().getModalWindow(); }

    CTestbed tb;
    CRecorder rec;
};

TEST_F(WndMgrStack, ModalShowsStackAndHideHandsOver) {
    CWndMgr& wnd = tb.Wnd();
    CBaseDlg* help = Dlg(L"TestFrameA");
    CBaseDlg* npc = Dlg(L"TestFrameB");
    EXPECT_FALSE(wnd.ShowFrame(L"TestFrameA", true, false));  // always false
    wnd.ShowFrame(L"TestFrameB", true, false);
    EXPECT_EQ(Stack(), (std::vector<CBaseDlg*>{npc, help}));
    EXPECT_EQ(Modal(), npc->GetRootWindow());

    rec.got.clear();
    wnd.ShowFrame(L"TestFrameB", false, true);
    EXPECT_EQ(Stack(), (std::vector<CBaseDlg*>{help}));
    EXPECT_FALSE(tb.Shown(L"TestFrameB"));
    EXPECT_EQ(Modal(), help->GetRootWindow());
    // The hidden frame announces itself; the new top is shown (and announced) again.
    EXPECT_EQ(rec.got, (std::vector<CRecorder::Msg>{{MSG_FRAME_HIDDEN, 12, 0}, {MSG_FRAME_SHOWN, 11, 0}}));
}

TEST_F(WndMgrStack, ModalTwiceIsTwiceOnStackAndOneHideRemovesBoth) {
    CWndMgr& wnd = tb.Wnd();
    CBaseDlg* help = Dlg(L"TestFrameA");
    wnd.ShowFrame(L"TestFrameA", true, false);
    wnd.ShowFrame(L"TestFrameA", true, false);
    EXPECT_EQ(Stack(), (std::vector<CBaseDlg*>{help, help}));
    wnd.ShowFrame(L"TestFrameA", false, false);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Modal(), nullptr);
}

TEST_F(WndMgrStack, ModelessShowKeepsModalOnTopUnlessItIsTheModalOne) {
    CWndMgr& wnd = tb.Wnd();
    CBaseDlg* help = Dlg(L"TestFrameA");
    wnd.ShowFrame(L"TestFrameA", true, false);
    wnd.ShowFrame(L"TestFrameC", true, true);
    EXPECT_TRUE(tb.Shown(L"TestFrameC"));
    EXPECT_EQ(Stack(), (std::vector<CBaseDlg*>{help}));
    EXPECT_EQ(Modal(), help->GetRootWindow());
    // A modeless show of the modal target itself takes it off the stack.
    wnd.ShowFrame(L"TestFrameA", true, true);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Modal(), nullptr);
    EXPECT_TRUE(tb.Shown(L"TestFrameA"));
}

TEST_F(WndMgrStack, ToggleShowsModelessWithSoundAndHidesShown) {
    CWndMgr& wnd = tb.Wnd();
    wnd.ToggleFrame(L"TestFrameA");  // never created before
    EXPECT_TRUE(tb.Shown(L"TestFrameA"));
    EXPECT_TRUE(Stack().empty());
    wnd.ToggleFrame(L"TestFrameA");
    EXPECT_FALSE(tb.Shown(L"TestFrameA"));
}

TEST_F(WndMgrStack, ClosingTheTopThroughItsFrameHandsOverAndEscapeCloses) {
    CWndMgr& wnd = tb.Wnd();
    CBaseDlg* help = Dlg(L"TestFrameA");
    CBaseDlg* npc = Dlg(L"TestFrameB");
    wnd.ShowFrame(L"TestFrameA", true, false);
    wnd.ShowFrame(L"TestFrameB", true, false);
    rec.got.clear();
    EXPECT_TRUE(npc->Close());
    EXPECT_FALSE(tb.Shown(L"TestFrameB"));
    EXPECT_EQ(Stack(), (std::vector<CBaseDlg*>{help}));
    EXPECT_EQ(rec.got, (std::vector<CRecorder::Msg>{{MSG_FRAME_HIDDEN, 12, 0}, {MSG_FRAME_SHOWN, 11, 0}}));

    // Escape from the host window's key message reaches the active frame on the next update and closes it.
    tb.Mgr().WndProc(nullptr, WM_KEYDOWN, 0x1B, static_cast<LPARAM>(CEGUI::Key::Escape) << 16);
    tb.Mgr().WndProc(nullptr, WM_KEYUP, 0x1B, static_cast<LPARAM>(CEGUI::Key::Escape) << 16);
    EXPECT_TRUE(tb.Shown(L"TestFrameA"));
    tb.Tick();
    EXPECT_FALSE(tb.Shown(L"TestFrameA"));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(WndMgrStack, RightClickClosesOnlyFramesThatAskForIt) {
    CWndMgr& wnd = tb.Wnd();
    wnd.ShowFrame(L"TestFrameA", true, true);   // its layout asks for the right-click close
    wnd.ShowFrame(L"TestFrameC", true, true);  // its layout does not
    tb.Tick();
    // A right click on a frame's own area, beside its widgets.
    auto rightClickCorner = [&](const char* frame) {
        const CEGUI::Rectf rect = tb.Window(frame)->getUnclippedOuterRect().get();
        const LPARAM at = (static_cast<LPARAM>(rect.bottom() - 4) << 16) | static_cast<LPARAM>(rect.left() + 4);
        tb.Mgr().WndProc(nullptr, WM_MOUSEMOVE, 0, at);
        tb.Mgr().WndProc(nullptr, WM_RBUTTONDOWN, 0, at);
        tb.Mgr().WndProc(nullptr, WM_RBUTTONUP, 0, at);
    };
    rightClickCorner("TestFrameC");
    EXPECT_TRUE(tb.Shown(L"TestFrameC"));
    rightClickCorner("TestFrameA");
    EXPECT_FALSE(tb.Shown(L"TestFrameA"));
}

TEST_F(WndMgrStack, ShowAndHideAnnounceOnEveryCallAndId255SendsNothing) {
    CBaseDlg* help = Dlg(L"TestFrameA");
    CBaseDlg* task = tb.Wnd().GetDlg(L"TestFrameC", true);  // no id: 255
    ASSERT_NE(task, nullptr);
    help->Show();
    help->Show();
    help->Hide();
    help->Hide();
    EXPECT_EQ(rec.got, (std::vector<CRecorder::Msg>{{MSG_FRAME_SHOWN, 11, 0},
                                                    {MSG_FRAME_SHOWN, 11, 0},
                                                    {MSG_FRAME_HIDDEN, 11, 0},
                                                    {MSG_FRAME_HIDDEN, 11, 0}}));
    rec.got.clear();
    task->Show();
    EXPECT_TRUE(task->IsShown());
    task->Hide();
    EXPECT_FALSE(task->IsShown());
    EXPECT_TRUE(rec.got.empty());
}

TEST_F(WndMgrStack, NeverShownOrClosedByNameAreRefused) {
    CWndMgr& wnd = tb.Wnd();
    for (const wchar_t* name : {L"TalkFrame", L"BlebFrame"}) {
        EXPECT_FALSE(wnd.ShowFrame(name, true, false));
        EXPECT_FALSE(wnd.HasFrame(name));
    }
    EXPECT_TRUE(Stack().empty());
}

TEST_F(WndMgrStack, VisibleSetFollowsShowAndHide) {
    CBaseDlg* help = Dlg(L"TestFrameA");
    tb.Wnd().ShowFrame(L"TestFrameA", true, true);
    EXPECT_EQ(tb.Wnd().VisibleFrames().count(help), 1u);
    tb.Wnd().ShowFrame(L"TestFrameA", false, true);
    EXPECT_EQ(tb.Wnd().VisibleFrames().count(help), 0u);
}

TEST_F(WndMgrStack, ResetAllFramesHidesEverythingAndEmptiesTheStack) {
    CWndMgr& wnd = tb.Wnd();
    wnd.ShowFrame(L"TestFrameA", true, false);
    wnd.ShowFrame(L"TestFrameB", true, false);
    wnd.ShowFrame(L"TestFrameC", true, true);
    EXPECT_TRUE(wnd.ResetAllFrames());
    EXPECT_TRUE(Stack().empty());
    for (const wchar_t* name : {L"TestFrameA", L"TestFrameB", L"TestFrameC"})
        EXPECT_FALSE(tb.Shown(name));
}

TEST(WndMgrResident, NamesAreExact) {
    EXPECT_TRUE(IsResidentFrameName(L"ChannelFrame"));
    EXPECT_TRUE(IsResidentFrameName(L"PickupCtrlFrame"));
    EXPECT_FALSE(IsResidentFrameName(L"channelframe"));
    EXPECT_FALSE(IsResidentFrameName(L"LoginFrame"));
    EXPECT_FALSE(IsResidentFrameName(nullptr));
}

}  // namespace
