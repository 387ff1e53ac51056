// The story page viewer: pages queued by the game logic, typed out by the normal state's update,
// advanced by clicks or by their tick budget, placed for the screen size.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Mgr/ScriptPlayer.h"
#include "Testbed.h"
#include "frames/common/LookFrame.h"
#include "moltra/Engine.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace {

class LookFrameTest : public ::testing::Test {
protected:
    explicit LookFrameTest(int width = 1024, int height = 768) : tb(Size(width, height)) {
        quenby::Sim().State().state = 0;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
        tb.Tick();
    }
    static CTestbed::Options Size(int width, int height) {
        CTestbed::Options options;
        options.width = width;
        options.height = height;
        return options;
    }
    void Queue(const std::wstring& text, int16_t ticks, const std::wstring& picture = L"", uint8_t replace = 1) {
        STRU_LOOK_PAGE page;
        page.text = text;
        page.ticks = ticks;
        page.replace = replace;
        page.picture = picture;
        page.width = page.height = picture.empty() ? 0 : 64;
        page.x = 40;
        page.y = 380;
        tb.Publish(MSG_LOOK_ADD_PAGE, reinterpret_cast<uintptr_t>(&page));
    }
    KZ::CLookFrame* Look() { return dynamic_cast<KZ::CLookFrame*>(tb.Wnd().GetDlg(L"LookFrame", false)); }
    std::wstring Text() { return dynamic_cast<CEGUI::CRichEdit*>(tb.Window("LookFrame/EditList"))->StreamOut(); }
    void Step() { tb.Tick(KZ::CLookFrame::kStepMs + 1); }
    CTestbed tb;
};

TEST_F(LookFrameTest, PagesTypeOutAndAdvanceByTicksOrClicks) {
    struct Case {
        int16_t ticks;
        int stepsAfterLast;  // steps after the one showing the last character until the page goes
    } cases[] = {{30, 0}, {120, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        Queue(L"abc", c.ticks);
        ASSERT_TRUE(tb.Shown(L"LookFrame"));
        EXPECT_EQ(Text(), L"a");
        Step();
        EXPECT_EQ(Text(), L"ab");
        Step();  // shows the last character
        for (int i = 0; i < c.stepsAfterLast; ++i) {
            EXPECT_TRUE(tb.Shown(L"LookFrame"));
            Step();
        }
        EXPECT_FALSE(tb.Shown(L"LookFrame"));
        EXPECT_EQ(Look()->GetQueueSize(), 0u);
    }
    // Ticks 0 waits for a click; a click while typing completes the text without turning the page.
    Queue(L"abcdef", 0);
    tb.Click("LookFrame/TextBG");
    EXPECT_EQ(Text(), L"abcdef");
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(tb.Shown(L"LookFrame"));
    tb.Click("LookFrame/TextBG");
    EXPECT_FALSE(tb.Shown(L"LookFrame"));
}

TEST_F(LookFrameTest, QueuedPagesFollowInOrderAndAppendUnlessTheyReplace) {
    Queue(L"one", 0);
    Queue(L"two", 0, L"", 0);  // appended on a new line
    EXPECT_EQ(Look()->GetQueueSize(), 2u);
    EXPECT_EQ(Text(), L"o");
    tb.Click("LookFrame/TextBG");
    tb.Click("LookFrame/TextBG");  // next page: both without picture, the first is removed
    EXPECT_EQ(Look()->GetQueueSize(), 1u);
    EXPECT_EQ(Text(), L"one\n");  // typing goes on after the text already shown
    tb.Click("LookFrame/TextBG");
    EXPECT_EQ(Text(), L"one\ntwo");
    tb.Click("LookFrame/TextBG");
    EXPECT_FALSE(tb.Shown(L"LookFrame"));
}

TEST_F(LookFrameTest, ClosingEmptiesTheQueueAndFreesThePictures) {
    const size_t before = moltra::LiveHandleCount();
    Queue(L"first", 0, L"datafiles/imagesets/GameLook.png");
    Queue(L"second", 0, L"datafiles/imagesets/GameLook.png");
    EXPECT_EQ(moltra::LiveHandleCount(), before + 2);
    EXPECT_TRUE(tb.Mgr().ScriptPlayer().IsScreenTextureOn());
    tb.Click("LookFrame/TextBG");
    tb.Click("LookFrame/TextBG");  // the first page's picture goes with it
    EXPECT_EQ(moltra::LiveHandleCount(), before + 1);
    EXPECT_TRUE(tb.Mgr().ScriptPlayer().IsScreenTextureOn());
    // Closed with a page left, nothing stays queued and the picture is off.
    Look()->OnClose(CEGUI::EventArgs());
    EXPECT_FALSE(tb.Shown(L"LookFrame"));
    EXPECT_EQ(Look()->GetQueueSize(), 0u);
    EXPECT_EQ(moltra::LiveHandleCount(), before);
    EXPECT_FALSE(tb.Mgr().ScriptPlayer().IsScreenTextureOn());
    // So a later story starts at once.
    Queue(L"later", 0);
    EXPECT_TRUE(tb.Shown(L"LookFrame"));
    EXPECT_EQ(Text(), L"l");
}

TEST_F(LookFrameTest, TextBackgroundIsPlacedForTheScreen) {
    Queue(L"abc", 0);
    const CEGUI::Rectf area = tb.Window("LookFrame/TextBG")->getUnclippedOuterRect().get();
    EXPECT_FLOAT_EQ(area.left(), 140.f);
    EXPECT_FLOAT_EQ(area.top(), 464.f);  // from the page's y, not its x
    EXPECT_LE(area.bottom(), 768.f);
}

class LookFrame800Test : public LookFrameTest {
protected:
    LookFrame800Test() : LookFrameTest(800, 600) {}
};

TEST_F(LookFrame800Test, TextBackgroundTakesThePagePositionOnSmallScreens) {
    Queue(L"abc", 0);
    const CEGUI::Rectf area = tb.Window("LookFrame/TextBG")->getUnclippedOuterRect().get();
    EXPECT_FLOAT_EQ(area.left(), 40.f);
    EXPECT_FLOAT_EQ(area.top(), 380.f);
    EXPECT_LE(area.bottom(), 600.f);
}

}  // namespace
