// The arena queue and the match window: leaving the queue, the opponent found, both confirmations in
// either order, the opponent giving up, and the 30-second countdown on the game state's tick.
#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaQueueFrames.h"
#include "frames/arena/ChooseArenaFrame.h"
#include "frames/common/PlaceholderFrames.h"
#include "frames/npc/NpcTalkFrame.h"

namespace {

class ArenaMatchTest : public ::testing::Test, public ArenaFixture {
protected:
    ArenaMatchTest() {
        tb.Wnd().ShowFrame(L"FuncBar2Frame", true, true);
        match = Frame<KZ::CFindBattlePlayerFrame>(L"FindBattlePlayerFrame");
        KZ::CFindBattlePlayerFrame::DisplayThrottle() = 0;
        quenby::Arena().answerSignUp = false;
    }
    void SetBarButtons(bool enabled) {
        for (const char* b : {"FuncBar2Frame/TeamButton", "FuncBar2Frame/FunctionBtn5"})
            tb.Window(b)->setEnabled(enabled);
    }
    bool BarButtonsEnabled() { return Enabled("FuncBar2Frame/TeamButton") && Enabled("FuncBar2Frame/FunctionBtn5"); }
    // The opponent is found while the hero waits in the queue.
    void Found() {
        tb.Sim().Hero().arenaFlag = true;
        tb.Wnd().ShowFrame(L"SignArenaFrame", true, true);
        SetBarButtons(false);
        tb.Publish(MSG_2012DD);
    }
    KZ::CFindBattlePlayerFrame* match = nullptr;
};

TEST_F(ArenaMatchTest, LeavingTheQueueGivesTheBarBackAndAFailurePutsTheHeroBack) {
    tb.Wnd().ShowFrame(L"SignArenaFrame", true, true);
    SetBarButtons(false);
    Click("SignArenaFrame/CancelButton");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::CancelArenaSignUp()"}));
    EXPECT_FALSE(Enabled("SignArenaFrame/CancelButton"));
    EXPECT_TRUE(BarButtonsEnabled());
    tb.Publish(MSG_2012DA, 12345);
    EXPECT_TRUE(tb.Shown(L"SignArenaFrame"));
    EXPECT_FALSE(BarButtonsEnabled());
    tb.Publish(MSG_2012DA, 0x80000000u);
    EXPECT_FALSE(tb.Shown(L"SignArenaFrame"));
    // The queue ends from the game logic: closed, its button usable again.
    tb.Wnd().ShowFrame(L"SignArenaFrame", true, true);
    tb.Publish(MSG_2012D9);
    EXPECT_FALSE(tb.Shown(L"SignArenaFrame"));
    EXPECT_TRUE(Enabled("SignArenaFrame/CancelButton"));
}

// An NPC dialogue ending while the hero is signed up shows the queue again; otherwise not.
TEST_F(ArenaMatchTest, EndingAnNpcTalkShowsTheQueueAgainWhileSignedUp) {
    auto* talk = Frame<KZ::CNpcTalkFrame>(L"NpcTalkFrame");
    ASSERT_NE(talk, nullptr);
    for (bool signedUp : {false, true}) {
        tb.Sim().Hero().arenaFlag = signedUp;
        talk->EndTalk(true);
        EXPECT_EQ(tb.Shown(L"SignArenaFrame"), signedUp);
    }
}

TEST_F(ArenaMatchTest, OpponentFoundOpensTheMatchEvenWithTheQueueHidden) {
    Frame<KZ::CSignArenaFrame>(L"SignArenaFrame");
    tb.Sim().Hero().arenaFlag = true;
    tb.Publish(MSG_2012DD);
    EXPECT_TRUE(tb.Shown(L"FindBattlePlayerFrame"));
    EXPECT_FALSE(tb.Shown(L"SignArenaFrame"));
    EXPECT_FALSE(tb.Sim().Hero().arenaFlag);
    EXPECT_EQ(Text("FindBattlePlayerFrame/Text1"), L"等待对方确定");
    EXPECT_FALSE(Visible("FindBattlePlayerFrame/CloseButton"));
}

// Both confirmations in either order open the choice window in choice mode; the opponent giving up
// leaves only the close button. Each way back gives the bar its buttons.
TEST_F(ArenaMatchTest, ConfirmationsInEitherOrderOpenTheChoice) {
    struct Case {
        const char* what;
        std::vector<int> steps;  // 0 the hero accepts, 1 the opponent confirms, 2 the opponent gives up
        bool choiceShown;
        std::wstring state;
        bool buttons;
    };
    const Case kCases[] = {{"hero first", {0, 1}, true, L"对方已经确定", true},
                           {"opponent first", {1, 0}, true, L"对方已经确定", true},
                           {"hero waits", {0}, false, L"等待对方确定", false},
                           {"opponent gives up", {2}, false, L"对手放弃比赛", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        tb.Wnd().HideFrameByName(L"ChooseArenaFrame");
        auto* choose = Frame<KZ::CChooseArenaFrame>(L"ChooseArenaFrame");
        choose->SetMode(KZ::CChooseArenaFrame::kModePractice);
        Found();
        tb.Sim().ClearRequests();
        for (int step : c.steps) {
            if (step == 0)
                Click("FindBattlePlayerFrame/OKButton");
            else
                tb.Publish(MSG_2012DE, step == 1 ? 0 : 1);
        }
        EXPECT_EQ(tb.Shown(L"ChooseArenaFrame"), c.choiceShown);
        EXPECT_EQ(tb.Shown(L"FindBattlePlayerFrame"), !c.choiceShown);
        EXPECT_EQ(Text("FindBattlePlayerFrame/Text1"), c.state);
        if (c.choiceShown) {
            EXPECT_EQ(choose->GetMode(), KZ::CChooseArenaFrame::kModeChoice);
            EXPECT_TRUE(BarButtonsEnabled());
            EXPECT_TRUE(match->IsWaiting());
            EXPECT_FALSE(match->HasAccepted());
        } else {
            EXPECT_FALSE(Enabled("FindBattlePlayerFrame/OKButton"));
            EXPECT_FALSE(Enabled("FindBattlePlayerFrame/CancelButton"));
        }
        if (c.steps.front() == 0) {
            EXPECT_EQ(Arena().front(), "IRequestSender::AnswerArenaMatch(0)");
        }
        if (c.steps.front() == 2) {
            EXPECT_TRUE(Visible("FindBattlePlayerFrame/CloseButton"));
            Click("FindBattlePlayerFrame/CloseButton");
            EXPECT_FALSE(tb.Shown(L"FindBattlePlayerFrame"));
            EXPECT_TRUE(BarButtonsEnabled());
        }
        tb.Wnd().HideFrameByName(L"FindBattlePlayerFrame");
    }
}

TEST_F(ArenaMatchTest, DeclineAnswersAndGivesTheBarBack) {
    Found();
    tb.Sim().ClearRequests();
    Click("FindBattlePlayerFrame/CancelButton");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::AnswerArenaMatch(1)"}));
    EXPECT_FALSE(tb.Shown(L"FindBattlePlayerFrame"));
    EXPECT_TRUE(BarButtonsEnabled());
}

// The display follows the elapsed time once the class's throttle has counted 1000 ms, on the tick
// after; when the 30 seconds are over the window closes by itself without an answer.
TEST_F(ArenaMatchTest, CountdownMovesInSecondStepsAndClosesAfterThirtySeconds) {
    Found();
    tb.Sim().ClearRequests();
    auto* bar = dynamic_cast<CEGUI::ProgressBar*>(tb.Window("FindBattlePlayerFrame/ProgressBar1"));
    match->UpdateScenePosition(600);
    match->UpdateScenePosition(600);  // the throttle reaches 1200
    EXPECT_EQ(Text("FindBattlePlayerFrame/ProductDesc"), L"0");
    match->UpdateScenePosition(900);
    EXPECT_EQ(Text("FindBattlePlayerFrame/ProductDesc"), L"2");
    EXPECT_FLOAT_EQ(bar->getProgress(), 2100.f / 30000.f);
    EXPECT_EQ(KZ::CFindBattlePlayerFrame::DisplayThrottle(), 0u);

    match->UpdateScenePosition(31000);  // counted, not yet shown
    EXPECT_TRUE(tb.Shown(L"FindBattlePlayerFrame"));
    match->UpdateScenePosition(16);
    EXPECT_FALSE(tb.Shown(L"FindBattlePlayerFrame"));
    EXPECT_TRUE(BarButtonsEnabled());
    EXPECT_TRUE(Arena().empty());
    EXPECT_EQ(match->GetElapsed(), 0u);
}

}  // namespace
