// Questions to the game masters and their notices: the quota line, sending, the record, the send
// hot key, and notices shown one by one and copied into the record when they ask for it.
#include <gtest/gtest.h>

#include <ctime>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/login/GMNotifyFrame.h"
#include "frames/login/QuestionFrame.h"
#include "moltra/KeyCodes.h"
#include "quenby/SimNotices.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// The code 0x200EF1 and 0x200EF2 carry in wparam when they succeed. Other codes, such as
// 0x30000A01, are shown as the hint registered under that code.
constexpr uintptr_t kSuccess = 0x80000000u;

std::wstring RichText(CTestbed& tb, const char* path) {
    auto* edit = dynamic_cast<CEGUI::CRichEdit*>(tb.Window(path));
    return edit ? edit->StreamOut() : L"<none>";
}

class QuestionTest : public ::testing::Test {
protected:
    // Texts 22001 to 22005 build the status line and its two tips, the hero's name heads each
    // recorded question, and gmHasQuestion is set for every test.
    void SetUp() override {
        tb.Publish(0x2007E9);  // the walking state, where the hot keys work
        tb.Sim().State().state = 0;
        tb.Sim().SetHintText(22001, L"请详细描述");
        tb.Sim().SetHintText(22002, L"今天还能提问%d次");
        tb.Sim().SetHintText(22003, L"你暂时不能提问");
        tb.Sim().SetHintText(22004, L"今天的提问次数已用完");
        tb.Sim().SetHintText(22005, L"客服会尽快回复");
        tb.Sim().Hero().name = L"云游侠客";
        quenby::World().gmHasQuestion = true;
    }
    KZ::CQuestionFrame* Open() {
        tb.Wnd().ShowFrame(L"QuestionFrame", true, true);
        return dynamic_cast<KZ::CQuestionFrame*>(tb.Wnd().GetDlg(L"QuestionFrame", false));
    }
    void TypeInput(const std::wstring& text) { tb.Window("QuestionFrame/Input")->setText(ToGuiString(text)); }
    bool SendEnabled() { return !tb.Window("QuestionFrame/SendBtn")->isDisabled(); }
    // Sets the simulated state to 7 after each test.
    void TearDown() override { tb.Sim().State().state = 7; }
    CTestbed tb;
};

TEST_F(QuestionTest, TheStatusLineFollowsTheQuota) {
    struct Case {
        bool blocked;
        uint8_t sent;
        const wchar_t* status;
        bool enabled;
    };
    // The daily quota is 3: sent 0 leaves 3 and sent 2 leaves 1, while sent 3 shows the used-up
    // line and disables sending. A block overrides the count and also disables it.
    const std::vector<Case> kCases{
        {false, 0, L"今天还能提问3次", true},
        {false, 2, L"今天还能提问1次", true},
        {false, 3, L"今天的提问次数已用完", false},
        {true, 0, L"你暂时不能提问", false},
    };
    KZ::CQuestionFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    for (const Case& c : kCases) {
        quenby::GmService().questionBlocked = c.blocked;
        quenby::GmService().sentCount = c.sent;
        // Each row takes effect only through this message, which rebuilds the status line and the
        // button state from GmService.
        tb.Publish(0x200EF5);  // the quota changed
        EXPECT_EQ(RichText(tb, "QuestionFrame/Desc"),
                  std::wstring(c.status) + L"\n[友情提示]请详细描述\n[温馨提示]客服会尽快回复")
            << c.sent;
        EXPECT_EQ(SendEnabled(), c.enabled) << c.sent;
    }
}

TEST_F(QuestionTest, SendingRecordsTheAcceptedQuestion) {
    Open();
    tb.Sim().ClearRequests();
    // Input made only of blanks, tabs and line breaks sends nothing and leaves the button enabled.
    TypeInput(L" \t\r\n ");
    ASSERT_TRUE(tb.Click("QuestionFrame/SendBtn"));
    EXPECT_TRUE(tb.Requests().empty()) << "blanks are not sent";
    EXPECT_TRUE(SendEnabled());

    // Selecting this button gives category 1, the second argument of the request. The text is sent
    // untrimmed, leading and trailing spaces included.
    ASSERT_TRUE(tb.Click("QuestionFrame/BugRdBtn"));
    TypeInput(L"  卡在墙里了 ");
    ASSERT_TRUE(tb.Click("QuestionFrame/SendBtn"));
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRequestSender::SendQuestion(  卡在墙里了 ,1)"});
    EXPECT_FALSE(SendEnabled()) << "one question on its way at a time";
    tb.Sim().ClearRequests();
    // The edit box loses focus here, so the S key reaches the hot keys; the button is still
    // disabled while the question awaits its answer.
    tb.Window("QuestionFrame/Input")->deactivate();  // letter keys reach the hot keys, not the edit box
    tb.Key(DIK_S);
    EXPECT_TRUE(tb.Requests().empty()) << "the send key does nothing while the button is disabled";

    // Refused: shown as a hint, not recorded, the text stays.
    tb.Sim().SetHintText(0x30000A01, L"提问失败");
    // A refusal shows the code's hint, enables the button again and leaves the record empty.
    tb.Publish(0x200EF2, 0x30000A01);
    EXPECT_EQ(tb.Hints().back(), L"提问失败");
    EXPECT_TRUE(SendEnabled());
    EXPECT_EQ(RichText(tb, "QuestionFrame/Record"), L"");

    // The send key clicks the enabled button; the acceptance records the text under the hero's name.
    tb.Key(DIK_S);
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::SendQuestion"), 1u);
    // Taken just before the acceptance; only the name and the hour prefix of the heading are
    // compared against it.
    const std::time_t now = std::time(nullptr);
    tb.Publish(0x200EF2, kSuccess);
    const std::wstring record = RichText(tb, "QuestionFrame/Record");
    struct tm local {};
    KZ::ToLocalTime(now, local);
    wchar_t hour[8];
    std::swprintf(hour, 8, L"%.2d:", local.tm_hour);
    // rfind with position 0 is a starts-with test: the record must begin with the name, a space
    // and the hour.
    EXPECT_EQ(record.rfind(std::wstring(L"云游侠客 ") + hour, 0), 0u) << "heading: name and time";
    EXPECT_NE(record.find(L"\n  卡在墙里了 "), std::wstring::npos);
    // After the refresh the input holds only a newline.
    EXPECT_EQ(tb.Window("QuestionFrame/Input")->getText(), "\n") << "the refresh empties the input";
}

TEST_F(QuestionTest, OpenersAndCategories) {
    // Without the information the window is only created; it shows itself when the answer comes.
    auto* frame = dynamic_cast<KZ::CQuestionFrame*>(tb.Wnd().GetDlg(L"QuestionFrame", true));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(tb.Shown(L"QuestionFrame"));
    tb.Sim().SetHintText(0x30000A02, L"客服忙");
    tb.Publish(0x200EF1, 0x30000A02);
    EXPECT_FALSE(tb.Shown(L"QuestionFrame"));
    EXPECT_EQ(tb.Hints().back(), L"客服忙");
    tb.Publish(0x200EF1, kSuccess);
    EXPECT_TRUE(tb.Shown(L"QuestionFrame"));

    // Category 2 is selected at creation, the question button gives 0, and with no button selected
    // the frame reports 2.
    EXPECT_EQ(frame->GetCategory(), 2) << "advice is selected at creation";
    ASSERT_TRUE(tb.Click("QuestionFrame/QuestionRdBtn"));
    EXPECT_EQ(frame->GetCategory(), 0);
    static_cast<CEGUI::RadioButton*>(tb.Window("QuestionFrame/QuestionRdBtn"))->setSelected(false);
    EXPECT_EQ(frame->GetCategory(), 2) << "none selected counts as advice";

    EXPECT_FALSE(tb.Window("QuestionFrame/RecordTextBG")->isVisible());
    // The record button shows the record background; the close button hides the whole frame.
    ASSERT_TRUE(tb.Click("QuestionFrame/RecordBtn"));
    EXPECT_TRUE(tb.Window("QuestionFrame/RecordTextBG")->isVisible());
    ASSERT_TRUE(tb.Click("QuestionFrame/CloseBtn"));
    EXPECT_FALSE(tb.Shown(L"QuestionFrame"));
}

TEST_F(QuestionTest, NoticesOneByOneAndFlaggedOnesRecorded) {
    struct tm when {};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 2;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    // With tm_isdst at -1, mktime decides daylight saving itself, so the time converts back to
    // local 09:05:03. tm_mon 2 is March, shown as 03月02日.
    when.tm_isdst = -1;
    const int64_t sent = static_cast<int64_t>(std::mktime(&when));
    // Three notices are queued before the frame is shown. Showing the frame takes the first one,
    // and both OK and Close advance to the next.
    auto& queue = quenby::GmService().notices;
    queue.push_back(quenby::MakeGmNotice(L"十二个字的客服专员名字啊", L"第一条", sent, true));
    queue.push_back(quenby::MakeGmNotice(L"GM", L"第二条", sent, false));
    queue.push_back(quenby::MakeGmNotice(L"GM", L"第三条", sent, false));

    tb.Wnd().ShowFrame(L"GMNotifyFrame", true, true);
    EXPECT_EQ(RichText(tb, "GMNotifyFrame/Desc"), L"[十二个字的客服专员名字啊] [03月02日 09时05分03秒]\n第一条");
    // The flagged notice went into the question window's record, created for it, in GM colour.
    EXPECT_FALSE(tb.Shown(L"QuestionFrame"));
    // Only the flagged first notice is copied into the record, as the name, the time, a line
    // break, the text and a line break. The question frame is created for it but stays hidden.
    EXPECT_EQ(RichText(tb, "QuestionFrame/Record"), L"十二个字的客服专员名字啊 09:05:03\n第一条\n");
    auto* record = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("QuestionFrame/Record"));
    ASSERT_FALSE(record->GetItems().empty());
    // The first item's colour is checked as the GM colour.
    EXPECT_EQ(record->GetItems().front().colour, 0xFF6BEAC9u);

    ASSERT_TRUE(tb.Click("GMNotifyFrame/OKButton"));
    EXPECT_NE(RichText(tb, "GMNotifyFrame/Desc").find(L"第二条"), std::wstring::npos);
    ASSERT_TRUE(tb.Click("GMNotifyFrame/CloseButton"));
    EXPECT_NE(RichText(tb, "GMNotifyFrame/Desc").find(L"第三条"), std::wstring::npos);
    EXPECT_TRUE(tb.Shown(L"GMNotifyFrame"));
    // OK on the last notice closes the frame, and the record still holds only the flagged notice.
    ASSERT_TRUE(tb.Click("GMNotifyFrame/OKButton"));
    EXPECT_FALSE(tb.Shown(L"GMNotifyFrame"));
    EXPECT_EQ(RichText(tb, "QuestionFrame/Record"), L"十二个字的客服专员名字啊 09:05:03\n第一条\n")
        << "unflagged notices are not recorded";

    // An empty queue: showing again keeps the last notice.
    tb.Wnd().ShowFrame(L"GMNotifyFrame", true, true);
    // With the queue empty, showing the frame again keeps the last notice on screen.
    EXPECT_NE(RichText(tb, "GMNotifyFrame/Desc").find(L"第三条"), std::wstring::npos);
}

}  // namespace
