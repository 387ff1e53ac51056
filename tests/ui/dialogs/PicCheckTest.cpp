// The picture check as the server asks it: the picture arrives from the game logic, the player
// ticks one answer and presses OK within the time limit; the window cannot be closed otherwise.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/common/PicCheckPlugFrame.h"
#include "quenby/Dialogs.h"
#include "wnd/WndMgr.h"

namespace {

const std::vector<std::u16string> kAnswers{u"苹果", u"香蕉", u"葡萄", u"西瓜"};

std::vector<uint8_t> ReadPicture() {
    std::ifstream in("datafiles/imagesets/GameLook.png", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class PicCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;  // the once-per-second list runs outside the login scene
        tb.Wnd().GetDlg(L"ChooseMsgFrame", true);  // the walking state creates it on entry
        picture = ReadPicture();
        ASSERT_FALSE(picture.empty());
        ASSERT_LT(picture.size(), 4000u);
    }
    KZ::CPicCheckPlugFrame* Frame() {
        return dynamic_cast<KZ::CPicCheckPlugFrame*>(tb.Wnd().GetDlg(L"ChooseMsgFrame", false));
    }
    CEGUI::ToggleButton* Box(int i) {
        return dynamic_cast<CEGUI::ToggleButton*>(tb.Window("ChooseMsgFrame/InputText" + std::to_string(i)));
    }
    std::vector<bool> Ticked() {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(Box(i)->isSelected());
        return out;
    }

    CTestbed tb;
    std::vector<uint8_t> picture;
};

TEST_F(PicCheckTest, AQuestionShowsThePictureAndOneTickedAnswerIsSent) {
    tb.Sim().ClearRequests();
    ASSERT_TRUE(quenby::SendPicCheck(picture, kAnswers));
    ASSERT_TRUE(tb.Shown(L"ChooseMsgFrame"));
    EXPECT_TRUE(Frame()->HasPicture());
    EXPECT_TRUE(tb.Window("ChooseMsgFrame/Text")->isVisible());
    EXPECT_FALSE(tb.Window("ChooseMsgFrame/PicNotice")->isVisible());
    EXPECT_EQ(Box(2)->getText(), CEGUI::String((CEGUI::utf8*)u8"葡萄"));

    // OK with nothing ticked sends nothing.
    tb.Click("ChooseMsgFrame/OKButton");
    EXPECT_EQ(tb.Sim().CountRequests("AnswerPicCheck"), 0u);
    EXPECT_TRUE(tb.Shown(L"ChooseMsgFrame"));

    tb.Click("ChooseMsgFrame/InputText0");
    tb.Click("ChooseMsgFrame/InputText2");
    EXPECT_EQ(Ticked(), (std::vector<bool>{false, false, true, false}));
    tb.Click("ChooseMsgFrame/Title");  // not a double click on the same box
    tb.Click("ChooseMsgFrame/InputText2");
    EXPECT_EQ(Ticked(), (std::vector<bool>{false, false, false, false}));
    tb.Click("ChooseMsgFrame/InputText1");

    quenby::Dialogs().picRightAnswer = u"香蕉";
    tb.Click("ChooseMsgFrame/OKButton");
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"AnswerPicCheck(香蕉)"}));
    EXPECT_FALSE(tb.Shown(L"ChooseMsgFrame"));
    EXPECT_TRUE(tb.Hints().empty());  // success shows nothing
}

TEST_F(PicCheckTest, AWrongAnswerShowsTheServersText) {
    tb.Sim().SetHintText(5120, L"验证失败，请重新验证");
    quenby::Dialogs().picRightAnswer = u"西瓜";
    quenby::Dialogs().picWrongTextId = 5120;
    quenby::SendPicCheck(picture, kAnswers);
    tb.Click("ChooseMsgFrame/InputText0");
    tb.Click("ChooseMsgFrame/OKButton");
    ASSERT_FALSE(tb.Hints().empty());
    EXPECT_EQ(tb.Hints().back(), L"验证失败，请重新验证");
}

TEST_F(PicCheckTest, ANewQuestionRelabelsWithoutTouchingTheChoiceHandlers) {
    quenby::SendPicCheck(picture, kAnswers);
    tb.Click("ChooseMsgFrame/InputText3");
    quenby::SendPicCheck(picture, {u"一", u"二二", u"三三三", u"五个字符长"});
    EXPECT_EQ(Ticked(), (std::vector<bool>{false, false, false, false}));
    // A full five-unit answer has no terminator and still reads five characters.
    EXPECT_EQ(Box(3)->getText(), CEGUI::String((CEGUI::utf8*)u8"五个字符长"));
    EXPECT_EQ(Frame()->GetCountdown(), KZ::CPicCheckPlugFrame::kCountdownSeconds);
}

// Bad pictures from the server: the length is bounded by the record, and a picture that does not
// decode leaves the window with a notice; the player can still answer.
TEST_F(PicCheckTest, OversizedAndUndecodablePictures) {
    struct Case {
        const char* name;
        std::function<void(STRU_PIC_CHECK_INFO&)> fill;
        bool decodes;
    };
    const std::vector<Case> cases{
        {"length past the buffer, picture inside it",
         [&](STRU_PIC_CHECK_INFO& info) {
             std::memcpy(info.abyPicture, picture.data(), picture.size());
             info.wPicLength = 0xFFFF;
         },
         true},
        {"length past the buffer, garbage",
         [](STRU_PIC_CHECK_INFO& info) {
             std::memset(info.abyPicture, 0xA5, sizeof info.abyPicture);
             info.wPicLength = 60000;
         },
         false},
        {"cut picture",
         [&](STRU_PIC_CHECK_INFO& info) {
             std::memcpy(info.abyPicture, picture.data(), picture.size());
             info.wPicLength = 40;
         },
         false},
        {"empty picture", [](STRU_PIC_CHECK_INFO& info) { info.wPicLength = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record as it lies in the game logic's memory, with nothing readable past its end.
        auto info = std::make_unique<STRU_PIC_CHECK_INFO>();
        std::memset(info.get(), 0, sizeof *info);
        std::memcpy(info->szAnswers[0], u"甲", 2);
        c.fill(*info);
        tb.Publish(0x200C3A, 0, reinterpret_cast<uintptr_t>(info.get()));
        ASSERT_TRUE(tb.Shown(L"ChooseMsgFrame"));
        EXPECT_EQ(Frame()->HasPicture(), c.decodes);
        EXPECT_EQ(tb.Window("ChooseMsgFrame/PicNotice")->isVisible(), !c.decodes);
        EXPECT_EQ(tb.Window("ChooseMsgFrame/Text")->isVisible(), c.decodes);
    }
    tb.Sim().ClearRequests();
    tb.Click("ChooseMsgFrame/InputText0");
    tb.Click("ChooseMsgFrame/OKButton");
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"AnswerPicCheck(甲)"}));
}

TEST_F(PicCheckTest, CountdownRunsOncePerSecondAndStopsAtOne) {
    quenby::SendPicCheck(picture, kAnswers);
    CEGUI::Window* label = tb.Window("ChooseMsgFrame/CancelButton");
    tb.Tick(1000);
    EXPECT_EQ(label->getText(), "240");
    for (int i = 0; i < 239; ++i)
        tb.Tick(1000);
    EXPECT_EQ(label->getText(), "1");
    for (int i = 0; i < 5; ++i)
        tb.Tick(1000);
    EXPECT_EQ(label->getText(), "1");
    EXPECT_TRUE(tb.Shown(L"ChooseMsgFrame"));  // the time limit closes nothing
    EXPECT_EQ(tb.Sim().CountRequests("AnswerPicCheck"), 0u);
}

TEST_F(PicCheckTest, EscapeAndTheCloseByNamePathsLeaveItOpen) {
    quenby::SendPicCheck(picture, kAnswers);
    tb.Tick();
    tb.Key(CEGUI::Key::Escape);
    tb.Wnd().ShowFrame(L"ChooseMsgFrame", false, true);
    tb.Wnd().HideFrameByName(L"ChooseMsgFrame");
    tb.Wnd().CloseActiveFrames(false);
    EXPECT_TRUE(tb.Shown(L"ChooseMsgFrame"));
    // A success result shows nothing; another code shows its text.
    tb.Sim().SetHintText(5121, L"答案错误");
    tb.Publish(MSG_200C3B, 0x80000000u, 0);
    EXPECT_TRUE(tb.Hints().empty());
    tb.Publish(MSG_200C3B, 5121, 0);
    EXPECT_EQ(tb.Hints(), (std::vector<std::wstring>{L"答案错误"}));
}

}  // namespace
