// Story text: opened by the manager's message, typed out by the normal state's update, closed by a
// click once it all stands, bringing the quest tracker back as the quest window says.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/common/PlayDramaFrame.h"
#include "frames/common/SmallFrames.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace {

constexpr uint32_t kMsgOpenWindow = 0x200BAB;  // lparam 7: story text, wparam its text id

class PlayDramaTest : public ::testing::Test {
protected:
    PlayDramaTest() {
        quenby::Sim().State().state = 0;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
        tb.Tick();
    }
    std::wstring Shown() {
        return dynamic_cast<CEGUI::CRichEdit*>(tb.Window("PlayDramaFrame/FrameText"))->StreamOut();
    }
    bool CloseVisible() { return tb.Window("PlayDramaFrame/CloseButton")->isVisible(); }
    void Step() { tb.Tick(KZ::CPlayDramaFrame::kStepMs + 1); }
    CTestbed tb;
};

TEST_F(PlayDramaTest, StoryTypesOutOneCharacterPerStepAndClosesWhenComplete) {
    tb.Sim().SetText(9001, L"0123456789");
    tb.Wnd().ShowFrame(L"TaskTraceFrame", true, true);
    tb.Publish(kMsgOpenWindow, 9001, 7);
    ASSERT_TRUE(tb.Shown(L"PlayDramaFrame"));
    EXPECT_FALSE(tb.Shown(L"TaskTraceFrame"));
    EXPECT_EQ(Shown(), L"0");
    EXPECT_FALSE(CloseVisible());
    tb.Tick(100);  // below the step
    EXPECT_EQ(Shown(), L"0");
    tb.Click("PlayDramaFrame");  // typing: the click does nothing
    EXPECT_TRUE(tb.Shown(L"PlayDramaFrame"));
    for (size_t n = 2; n <= 10; ++n) {
        Step();
        EXPECT_EQ(Shown(), std::wstring(L"0123456789").substr(0, n));
        EXPECT_EQ(CloseVisible(), n == 10);
    }
    tb.Click("PlayDramaFrame");
    EXPECT_FALSE(tb.Shown(L"PlayDramaFrame"));
    EXPECT_FALSE(tb.Shown(L"TaskTraceFrame"));  // the quest window's tracker flag is off

    // The next story starts again from one character; with the flag on the tracker comes back.
    auto* info = dynamic_cast<KZ::CTaskInfoFrame*>(tb.Wnd().GetDlg(L"TaskInfoFrame", true));
    ASSERT_NE(info, nullptr);
    info->SetTraceShown(true);
    tb.Sim().SetText(9002, L"风起了");
    tb.Publish(kMsgOpenWindow, 9002, 7);
    EXPECT_EQ(Shown(), L"风");
    Step();
    Step();
    EXPECT_EQ(Shown(), L"风起了");
    ASSERT_TRUE(CloseVisible());
    tb.Click("PlayDramaFrame");
    EXPECT_FALSE(tb.Shown(L"PlayDramaFrame"));
    EXPECT_TRUE(tb.Shown(L"TaskTraceFrame"));
}

TEST_F(PlayDramaTest, EmptyStoryDrawsNothingAndKeepsTheCloseButtonHidden) {
    tb.Sim().SetText(9003, L"");
    tb.Publish(kMsgOpenWindow, 9003, 7);
    ASSERT_TRUE(tb.Shown(L"PlayDramaFrame"));
    Step();
    Step();
    EXPECT_EQ(Shown(), L"");
    EXPECT_FALSE(CloseVisible());
    auto* drama = dynamic_cast<KZ::CPlayDramaFrame*>(tb.Wnd().GetDlg(L"PlayDramaFrame", false));
    EXPECT_EQ(drama->GetTotalLength(), 0);
}

}  // namespace
