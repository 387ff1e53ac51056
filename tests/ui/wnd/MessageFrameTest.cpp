// The message box and the confirmation exchange as a player meets them: a window asks, the player
// answers with a button or a key, and the asker gets the answer with its tag.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "Testbed.h"
#include "frames/common/MessageFrame.h"
#include "wnd/WndMgr.h"

namespace {

// The constructor and destructor keep a count of live instances, so a test can see that the box
// deleted the callback after its single OnResult. The answers go into a static list that SetUp
// empties before each test.
struct CCountingCallback : IMsgBoxCallback {
    static inline int s_alive = 0;
    static inline std::vector<uint32_t> s_answers;
    CCountingCallback() { ++s_alive; }
    ~CCountingCallback() override { --s_alive; }
    void OnResult(uint32_t answer) override { s_answers.push_back(answer); }
};

// Askers of the test's own: a plain frame that recognises its answers by tag, and one that answers
// through callback objects. They need no layout to ask.
class CPlainAsker : public CBaseDlg {};
class CCallbackAsker : public CBaseDlgEx {};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCountingCallback::s_alive = 0;
        CCountingCallback::s_answers.clear();
        // Both askers send and receive through the global publisher, which is how the box's
        // answers reach them.
        plain.SetPublisher(GetGlobalMsgPublisherPtr());
        withCallbacks.SetPublisher(GetGlobalMsgPublisherPtr());
        // The hint record of a text decides the buttons of a box that opens for it.
        for (uint32_t id : {4001u, 4002u, 4003u, 4030u})
            BoxRecord(id, 3, L"%s");
        BoxRecord(4040, 2, L"%s");
        tb.Tick();
    }
    // A hint record that opens the box with that button mask (OK only, OK and Cancel, with input).
    void BoxRecord(uint32_t id, uint8_t buttons, const std::wstring& text) {
        quenby::SimHint record;
        record.inRegionA = 0;
        // The button mask maps to a box kind: 3 becomes 2, 7 becomes 7, and any other mask becomes
        // 1. A mask of 2 therefore makes kind 1, which is the notice with OK only.
        record.msgBoxKind = buttons == 3 ? 2 : buttons == 7 ? 7 : 1;
        record.text = text;
        tb.Sim().SetHint(id, record);
    }
    // Asks through the plain frame (tag) and watches the answers.
    void AskPlain(MsgValue tag, uint8_t buttons, CRecorder& watcher) {
        // Record 4001 is rewritten on each ask, so the box kind always matches this case's
        // buttons.
        BoxRecord(4001, buttons, L"%s");
        plain.ShowMsgBoxText(4001, tag, L"问题", buttons);
        // Subscribing after the ask still catches the answer, because the answer is only sent on a
        // later player action.
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_MSGBOX_ANSWER, &watcher);
    }
    // GetDlg with create true builds the box on first use. The dynamic_cast yields null if that
    // frame is not a CMessageFrame.
    KZ::CMessageFrame* Box() { return dynamic_cast<KZ::CMessageFrame*>(tb.Wnd().GetDlg(L"MessageFrame", true)); }

    CTestbed tb;
    CPlainAsker plain;
    CCallbackAsker withCallbacks;
};

// One player action on a box and the answer it gives.
struct AnswerCase {
    const char* name;
    uint8_t buttons;
    uintptr_t okAnswer;  // sent by the asker with MSG_MSGBOX_CONTEXT after asking; 0 keeps the default
    std::function<void(CTestbed&)> act;
    uint32_t expected;
};

// Escape gives Cancel on a question (mask 3) but OK on a notice (mask 2). A default answer of 5
// replaces only the OK answer; Cancel still answers Cancel.
const std::vector<AnswerCase> kAnswerCases{
    {"OK button", 3, 0, [](CTestbed& tb) { tb.Click("MessageFrame/OKButton"); }, MSGBOX_ANSWER_OK},
    {"Cancel button", 3, 0, [](CTestbed& tb) { tb.Click("MessageFrame/CancelButton"); }, MSGBOX_ANSWER_CANCEL},
    {"Enter", 3, 0, [](CTestbed& tb) { tb.Key(CEGUI::Key::Return); }, MSGBOX_ANSWER_OK},
    {"keypad Enter", 3, 0, [](CTestbed& tb) { tb.Key(CEGUI::Key::NumpadEnter); }, MSGBOX_ANSWER_OK},
    {"Escape on a question", 3, 0, [](CTestbed& tb) { tb.Key(CEGUI::Key::Escape); }, MSGBOX_ANSWER_CANCEL},
    {"Escape on a notice", 2, 0, [](CTestbed& tb) { tb.Key(CEGUI::Key::Escape); }, MSGBOX_ANSWER_OK},
    {"OK with a default answer", 3, 5, [](CTestbed& tb) { tb.Click("MessageFrame/OKButton"); }, 5},
    {"Cancel with a default answer", 3, 5, [](CTestbed& tb) { tb.Click("MessageFrame/CancelButton"); },
     MSGBOX_ANSWER_CANCEL},
};

TEST_F(MessageBoxTest, EachAnswerReachesTheAskerWithItsTag) {
    // Every case reuses the same box and asker. The checks at the end of each case (box hidden,
    // tag back to 0, modal stack empty, watcher unsubscribed) are what let the next case start
    // clean.
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(c.name);
        CRecorder watcher;
        AskPlain(77, c.buttons, watcher);
        ASSERT_TRUE(tb.Shown(L"MessageFrame"));
        if (c.okAnswer)
            GetGlobalMsgPublisherPtr()->Send(MSG_MSGBOX_CONTEXT, c.okAnswer, 77, 0, 0);
        tb.Tick();
        c.act(tb);
        EXPECT_EQ(watcher.got, (std::vector<CRecorder::Msg>{{MSG_MSGBOX_ANSWER, 77, c.expected}}));
        EXPECT_FALSE(tb.Shown(L"MessageFrame"));
        EXPECT_EQ(Box()->GetTag(), 0u);
        EXPECT_TRUE(tb.Wnd().ModalStack().empty());
        GetGlobalMsgPublisherPtr()->UnsubscribeAll(&watcher);
    }
}

TEST_F(MessageBoxTest, RightClicksOnTheButtonsDoNothing) {
    CRecorder watcher;
    AskPlain(5, 3, watcher);
    tb.Tick();
    // Right clicks on either button neither answer nor close the box.
    tb.RightClick("MessageFrame/OKButton");
    tb.RightClick("MessageFrame/CancelButton");
    EXPECT_TRUE(watcher.got.empty());
    EXPECT_TRUE(tb.Shown(L"MessageFrame"));
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&watcher);
}

TEST_F(MessageBoxTest, CallbackGetsTheAnswerOnceAndIsDeleted) {
    CBaseDlgEx* asker = &withCallbacks;
    for (const char* button : {"MessageFrame/OKButton", "MessageFrame/CancelButton"}) {
        SCOPED_TRACE(button);
        CCountingCallback::s_answers.clear();
        // A return of 1 means the box opened. The asker subscribes to answers while it waits, and
        // the box holds the callback until it answers, then deletes it, which s_alive dropping
        // back to 0 confirms.
        ASSERT_EQ(asker->SafeShowMsgBox(4002, new CCountingCallback, {}, {}, 3), 1);
        EXPECT_EQ(CCountingCallback::s_alive, 1);
        EXPECT_TRUE(GetGlobalMsgPublisherPtr()->IsSubscribed(MSG_MSGBOX_ANSWER, asker));
        tb.Tick();
        tb.Click(button);
        EXPECT_EQ(CCountingCallback::s_alive, 0);
        ASSERT_EQ(CCountingCallback::s_answers.size(), 1u);
        EXPECT_EQ(CCountingCallback::s_answers[0],
                  std::string(button) == "MessageFrame/OKButton" ? MSGBOX_ANSWER_OK : MSGBOX_ANSWER_CANCEL);
        EXPECT_FALSE(GetGlobalMsgPublisherPtr()->IsSubscribed(MSG_MSGBOX_ANSWER, asker));
    }
    // A null tag is answered without a callback and still unsubscribes.
    asker->ShowMsgBoxNoArgs(4003, 0);
    tb.Click("MessageFrame/OKButton");
    EXPECT_FALSE(GetGlobalMsgPublisherPtr()->IsSubscribed(MSG_MSGBOX_ANSWER, asker));
}

TEST_F(MessageBoxTest, QuestionsAskedWhileOpenWaitAndAreAnsweredInOrder) {
    BoxRecord(4010, 3, L"第一");
    BoxRecord(4011, 3, L"第%d");
    CRecorder first, second, third;
    CBaseDlg* asker = &plain;
    // The first question, with tag 1, opens the box. The two QueueMessage calls made while it is
    // open wait behind it, which gives a waiting count of 2.
    asker->ShowMsgBoxNoArgs(4010, 1);
    // The later questions come from frames whose answers we watch through their own subscriptions.
    KZ::CMessageFrame* box = Box();
    // From the answers checked below, the arguments here are text, button mask and tag: tag 2 with
    // mask 3, and tag 3 with mask 2.
    box->QueueMessage(box, L"第二", 3, 2, &second);
    box->QueueMessage(box, L"第三", 2, 3, &third);
    GetGlobalMsgPublisherPtr()->Subscribe(MSG_MSGBOX_ANSWER, &first);
    EXPECT_EQ(box->WaitingCount(), 2u);

    tb.Tick();
    tb.Click("MessageFrame/OKButton");
    // Clicking OK on tag 1 answers 2, and the box stays open to show the next waiting entry, whose
    // tag and text take over.
    EXPECT_EQ(first.got, (std::vector<CRecorder::Msg>{{MSG_MSGBOX_ANSWER, 1, 2}}));
    EXPECT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(box->GetTag(), 2u);
    EXPECT_EQ(tb.Window("MessageFrame/Text")->getText(), CEGUI::String((CEGUI::utf8*)u8"第二"));

    tb.Click("MessageFrame/CancelButton");
    EXPECT_EQ(second.got, (std::vector<CRecorder::Msg>{{MSG_MSGBOX_ANSWER, 2, 1}}));
    EXPECT_TRUE(first.got.size() == 1u);  // each waiting entry replaces the earlier subscribers
    // The third entry was queued with mask 2, so its box hides Cancel.
    EXPECT_FALSE(tb.Window("MessageFrame/CancelButton")->isVisible());

    tb.Click("MessageFrame/OKButton");
    EXPECT_EQ(third.got, (std::vector<CRecorder::Msg>{{MSG_MSGBOX_ANSWER, 3, 2}}));
    EXPECT_FALSE(tb.Shown(L"MessageFrame"));
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&first);
}

TEST_F(MessageBoxTest, AskingThroughAFrameWhileOpenQueuesAndShowsTextWithArguments) {
    BoxRecord(4020, 3, L"你有%d个%s");
    CBaseDlg* asker = &plain;
    // The %d in the text takes values from the integer list and the %s from the string list, so
    // "你有%d个%s" with {3} and {宠物} becomes "你有3个宠物".
    asker->ShowMsgBox(4020, 1, {L"宠物"}, {3}, 3);
    EXPECT_EQ(tb.Window("MessageFrame/Text")->getText(), CEGUI::String((CEGUI::utf8*)u8"你有3个宠物"));
    // The second ask comes while the box is open, so it waits. It appears with its own arguments
    // once the first is answered, and the asker stays subscribed because that second question is
    // still open.
    asker->ShowMsgBox(4020, 2, {L"坐骑"}, {1}, 2);
    EXPECT_EQ(Box()->WaitingCount(), 1u);
    tb.Click("MessageFrame/OKButton");
    EXPECT_EQ(tb.Window("MessageFrame/Text")->getText(), CEGUI::String((CEGUI::utf8*)u8"你有1个坐骑"));
    EXPECT_TRUE(GetGlobalMsgPublisherPtr()->IsSubscribed(MSG_MSGBOX_ANSWER, asker));
}

TEST_F(MessageBoxTest, TheHintRecordDecidesWhatAFramesQuestionShows) {
    struct Case {
        const char* what;
        bool record;
        uint8_t regionA;
        uint8_t boxKind;
        bool boxShown;
        bool cancelShown;
        bool inputShown;
        std::vector<std::wstring> hints;
    };
    // With regionA 1 and kind 0, no box opens and the text goes only to the hint region. With no
    // record at all, no box opens and the id itself, 4059, is shown as the hint text.
    const std::vector<Case> kCases{
        {"a question", true, 0, 2, true, true, false, {L"问"}},
        {"the record asks for the input line", true, 0, 7, true, true, true, {L"问"}},
        {"the record makes it a notice", true, 0, 1, true, false, false, {L"问"}},
        {"no box: a screen line only", true, 1, 0, false, false, false, {L"问"}},
        {"no record: the id in region A", false, 0, 0, false, false, false, {L"4059"}},
    };
    CBaseDlg* asker = &plain;
    uint32_t id = 4050;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        quenby::SimHint record;
        record.inRegionA = c.regionA;
        record.msgBoxKind = c.boxKind;
        record.text = L"问";
        // Each case with a record takes the next unused id from 4051 upward. The no-record case
        // uses 4059, which no case ever sets.
        const uint32_t textId = c.record ? ++id : 4059;
        if (c.record)
            tb.Sim().SetHint(textId, record);
        // Clearing the shown hints first means ShownTexts reflects only this case.
        tb.Mgr().GetHintMgr()->ClearShown();
        CRecorder context;
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_MSGBOX_CONTEXT, &context);
        // The caller's buttons (3) count only for a question that waits behind an open box.
        asker->ShowMsgBoxNoArgs(static_cast<int32_t>(textId), 6);
        EXPECT_EQ(tb.Shown(L"MessageFrame"), c.boxShown);
        if (c.boxShown) {
            EXPECT_EQ(tb.Window("MessageFrame/CancelButton")->isVisible(), c.cancelShown);
            EXPECT_EQ(tb.Window("MessageFrame/InputText")->isVisible(), c.inputShown);
        }
        EXPECT_EQ(tb.Mgr().GetHintMgr()->ShownTexts(), c.hints);
        // The asker waits for its answer either way.
        EXPECT_TRUE(GetGlobalMsgPublisherPtr()->IsSubscribed(MSG_MSGBOX_ANSWER, asker));
        // On every path the asker announces its tag 6 through the context message, with 0 as the
        // first value.
        EXPECT_EQ(context.got, (std::vector<CRecorder::Msg>{{MSG_MSGBOX_CONTEXT, 0, 6}}));
        GetGlobalMsgPublisherPtr()->UnsubscribeAll(&context);
        // Hiding the box between cases keeps an open box from turning the next case's question
        // into a waiting one.
        tb.Wnd().HideFrameByName(L"MessageFrame");
    }
    // The password error has its own window.
    asker->ShowMsgBoxNoArgs(14001, 1);
    EXPECT_TRUE(tb.Shown(L"PasswordErrorFrame"));
    EXPECT_FALSE(tb.Shown(L"MessageFrame"));
}

TEST_F(MessageBoxTest, AQuestionJoiningTheListKeepsTheOpenBoxsOkAnswer) {
    CRecorder watcher;
    AskPlain(5, 3, watcher);
    // The open box, with tag 5, takes 9 as its OK answer. The question queued next, from another
    // asker with tag 0, does not overwrite it, so OK answers 9.
    GetGlobalMsgPublisherPtr()->Send(MSG_MSGBOX_CONTEXT, 9, 5, 0, 0);  // the asker's own OK answer
    CBaseDlg* other = &withCallbacks;
    other->ShowMsgBoxText(4001, 0, L"下一个", 3);
    EXPECT_EQ(Box()->WaitingCount(), 1u);
    EXPECT_EQ(Box()->GetOkAnswer(), 9u);
    tb.Click("MessageFrame/OKButton");
    EXPECT_EQ(watcher.got, (std::vector<CRecorder::Msg>{{MSG_MSGBOX_ANSWER, 5, 9}}));
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&watcher);
}

TEST_F(MessageBoxTest, CaptionsReturnWhenTheBoxCloses) {
    KZ::CMessageFrame* box = Box();
    CBaseDlg* asker = &plain;
    asker->ShowMsgBoxNoArgs(4030, 1);
    // Custom captions are set while the first box is open and stay in place for the queued entry.
    // Once the last entry is answered and the box closes, the default captions come back.
    box->SetButtonTexts(box, L"同意", L"拒绝");
    box->QueueMessage(box, L"下一个", 3, 2, nullptr);
    tb.Click("MessageFrame/OKButton");
    EXPECT_EQ(tb.Window("MessageFrame/OKButton")->getText(), CEGUI::String((CEGUI::utf8*)u8"同意"));
    tb.Click("MessageFrame/OKButton");
    EXPECT_EQ(tb.Window("MessageFrame/OKButton")->getText(), CEGUI::String((CEGUI::utf8*)u8"确定"));
    EXPECT_EQ(tb.Window("MessageFrame/CancelButton")->getText(), CEGUI::String((CEGUI::utf8*)u8"取消"));
}

TEST_F(MessageBoxTest, InputLineAnswersOnEnterAndKeepsItsLimit) {
    KZ::CMessageFrame* box = Box();
    CRecorder watcher;
    // Mask 7 opens the box with the input line. The length limit is set before the tick, so typing
    // "abcdef" keeps only "abcd", and Return answers OK (2) with tag 9.
    AskPlain(9, 7, watcher);
    box->SetInputMaxLength(4);
    tb.Tick();
    CEGUI::Window* input = tb.Window("MessageFrame/InputText");
    ASSERT_TRUE(input->isVisible());
    EXPECT_TRUE(input->getText().empty());
    tb.Type(L"abcdef");
    EXPECT_EQ(input->getText(), "abcd");
    EXPECT_TRUE(watcher.got.empty());  // typing never answers
    tb.Key(CEGUI::Key::Return);
    EXPECT_EQ(watcher.got, (std::vector<CRecorder::Msg>{{MSG_MSGBOX_ANSWER, 9, 2}}));
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&watcher);
}

TEST_F(MessageBoxTest, OkIsCentredWhenCancelIsHidden) {
    CBaseDlg* asker = &plain;
    asker->ShowMsgBoxText(4040, 1, L"通知", 2);
    tb.Tick();
    CEGUI::Window* root = tb.Window("MessageFrame");
    CEGUI::Window* ok = tb.Window("MessageFrame/OKButton");
    // The button's x position is turned into pixels against the root's width. It must equal half
    // of the width left over, which centres OK in the notice opened with mask 2.
    const float left = CEGUI::CoordConverter::asAbsolute(ok->getXPosition(), root->getPixelSize().d_width);
    EXPECT_FLOAT_EQ(left, (root->getPixelSize().d_width - ok->getPixelSize().d_width) / 2);
}

}  // namespace
