// The number input as an asking window meets it: show it modal, send the request, and hear one
// answer per player action: OK, Enter, Cancel, close, Escape, with the limits applied.
#include <gtest/gtest.h>

#include <functional>

#include <CEGUI/CEGUI.h>

#include "DialogSupport.h"
#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "Testbed.h"
#include "frames/common/InputCtrlFrame.h"
#include "wnd/WndMgr.h"

namespace {

// One row per player action, with the start value and maximum of the request and the single
// answer, result and value, the asker must receive.
struct InputCase {
    const char* name;
    int32_t start;
    uint32_t maximum;
    std::function<void(CTestbed&)> act;
    uintptr_t result;  // first value of the answer
    uintptr_t value;
    const char* boxAfter;  // the box's text before the answer, null: not checked
};

// Click results are ignored, so a missing button shows up only in the answer check.
void Press(CTestbed& tb, const char* button, int times = 1) {
    for (int i = 0; i < times; ++i)
        tb.Click(std::string("InputFrame/") + button);
}

// Limits traced: 9 plus three presses of add stops at 10; with a maximum of 99 the box takes two
// digits, so typing "150" leaves "15"; typing 99 against a maximum of 50 turns into 50 on the key
// release.
const std::vector<InputCase> kCases{
    {"OK keeps the start", 1, 10, [](CTestbed& tb) { Press(tb, "OKButton"); }, INPUT_ANSWER_OK, 1, "1"},
    {"add 1 stops at the maximum", 9, 10, [](CTestbed& tb) { Press(tb, "IncButton", 3); Press(tb, "OKButton"); },
     INPUT_ANSWER_OK, 10, nullptr},
    {"take 1 stops at 0, and a chosen 0 is OK", 1, 10,
     [](CTestbed& tb) { Press(tb, "DecButton", 3); Press(tb, "OKButton"); }, INPUT_ANSWER_OK, 0, nullptr},
    {"maximum 0: add 1 keeps 0", 0, 0, [](CTestbed& tb) { Press(tb, "IncButton"); Press(tb, "OKButton"); },
     INPUT_ANSWER_OK, 0, nullptr},
    {"a typed digit replaces the zero; Enter answers", 0, 50,
     [](CTestbed& tb) { tb.Type(L"7"); tb.Key(CEGUI::Key::Return); }, INPUT_ANSWER_OK, 7, "7"},
    {"keypad Enter answers", 0, 50, [](CTestbed& tb) { tb.Type(L"12"); tb.Key(CEGUI::Key::NumpadEnter); },
     INPUT_ANSWER_OK, 12, "12"},
    {"the box takes as many digits as the maximum has", 0, 99,
     [](CTestbed& tb) { tb.Type(L"150"); tb.Key(CEGUI::Key::Return); }, INPUT_ANSWER_OK, 15, "15"},
    {"a key release above the maximum shows the maximum", 0, 50,
     [](CTestbed& tb) { tb.Type(L"99"); tb.Key(CEGUI::Key::End); Press(tb, "OKButton"); }, INPUT_ANSWER_OK, 50,
     "50"},
    {"OK clamps a box above the maximum", 0, 50,
     [](CTestbed& tb) {
         // Setting the text directly gets round the typing limit, so only the clamp on OK brings
         // 77 down to 50.
         tb.Window("InputFrame/Editbox")->setText("77");
         Press(tb, "OKButton");
     },
     INPUT_ANSWER_OK, 50, nullptr},
    {"Cancel after a change is told apart from 0", 5, 10,
     [](CTestbed& tb) { Press(tb, "IncButton"); Press(tb, "CancelButton"); }, INPUT_ANSWER_CANCELLED, 0, "6"},
    {"close button cancels", 5, 10, [](CTestbed& tb) { Press(tb, "CloseButton"); }, INPUT_ANSWER_CANCELLED, 0,
     nullptr},
    {"Escape cancels", 5, 10, [](CTestbed& tb) { tb.Key(CEGUI::Key::Escape); }, INPUT_ANSWER_CANCELLED, 0, nullptr},
};

class InputFrameTest : public ::testing::Test {
protected:
    // Shows the frame, subscribes the recorder to the answer message, then sends start and maximum
    // as the request values and ticks so the box is filled.
    void Ask(int32_t start, uint32_t maximum) {
        tb.Wnd().ShowFrame(L"InputFrame", true, false);
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_20043A, &asker);
        tb.Publish(MSG_200439, static_cast<uintptr_t>(start), maximum);
        tb.Tick();
    }
    // Keeps the global publisher from holding the recorder after the fixture that owns it is
    // destroyed.
    void TearDown() override { GetGlobalMsgPublisherPtr()->UnsubscribeAll(&asker); }

    CTestbed tb;
    CRecorder asker;
};

TEST_F(InputFrameTest, EachPlayerActionGivesOneAnswer) {
    for (const InputCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so each case must produce exactly one answer, leave the frame hidden
        // and leave no modal window open.
        asker.got.clear();
        Ask(c.start, c.maximum);
        ASSERT_TRUE(tb.Shown(L"InputFrame"));
        CEGUI::Window* box = tb.Window("InputFrame/Editbox");
        c.act(tb);
        const std::string boxText = box->getText().c_str();
        EXPECT_EQ(asker.got, (std::vector<CRecorder::Msg>{{MSG_20043A, c.result, c.value}}));
        if (c.boxAfter) {
            EXPECT_EQ(boxText, c.boxAfter);
        }
        EXPECT_FALSE(tb.Shown(L"InputFrame"));
        EXPECT_TRUE(tb.Wnd().ModalStack().empty());
    }
}

TEST_F(InputFrameTest, RequestSetsTheBoxAndItsLength) {
    auto* frame = dynamic_cast<KZ::CInputCtrlFrame*>(tb.Wnd().GetDlg(L"InputFrame", true));
    ASSERT_NE(frame, nullptr);
    auto* box = dynamic_cast<CEGUI::Editbox*>(tb.Window("InputFrame/Editbox"));
    // The box length is the digit count of the maximum, at least 1: 0 and 9 give 1, 99 gives 2,
    // 100 gives 3, and 4000000000 gives 10.
    for (auto [start, maximum, length] : {std::tuple{0, 0u, 1u}, {1, 9u, 1u}, {3, 99u, 2u}, {1, 100u, 3u},
                                          {1, 4000000000u, 10u}}) {
        Ask(start, maximum);
        EXPECT_EQ(box->getMaxTextLength(), length) << maximum;
        EXPECT_EQ(frame->GetMaximum(), maximum);
        EXPECT_EQ(box->getText(), CEGUI::PropertyHelper<int>::toString(start));
        // Each Escape sends a cancel answer; the recorder is never cleared in this test, so those
        // five answers are still there later.
        tb.Key(CEGUI::Key::Escape);
    }
    // Right clicks on the buttons do nothing.
    Ask(2, 5);
    tb.RightClick("InputFrame/IncButton");
    tb.RightClick("InputFrame/OKButton");
    EXPECT_TRUE(asker.got.size() == 5u);  // the five Escapes
    EXPECT_EQ(frame->GetValue(), 2);
}

// The window opens with the centre of its box under the mouse cursor, in both screen sizes.
TEST(InputFramePlace, BoxCentreFollowsTheCursor) {
    // A fresh testbed is made for each screen size: 800 x 600 and 1024 x 768.
    for (int width : {800, 1024}) {
        SCOPED_TRACE(width);
        CTestbed::Options options;
        options.width = width;
        options.height = width == 800 ? 600 : 768;
        CTestbed tb(options);
        tb.MoveMouse(300, 200);
        tb.Wnd().ShowFrame(L"InputFrame", true, false);
        tb.Publish(MSG_200439, 1, 10);
        tb.Tick();
        const CEGUI::Rectf box = ScreenRect(tb.Window("InputFrame/Editbox"));
        EXPECT_FLOAT_EQ(box.left() + box.getWidth() / 2, 300.f);
        EXPECT_FLOAT_EQ(box.top() + box.getHeight() / 2, 200.f);
        EXPECT_TRUE(dynamic_cast<CEGUI::Editbox*>(tb.Window("InputFrame/Editbox"))->hasInputFocus());
    }
}

}  // namespace
