// The arena result: the winner, the length and the values, the six fighters (from the players
// nearby or from the result itself), and the rematch answers.
#include <gtest/gtest.h>

#include <memory>

#include "ArenaFixture.h"
#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaResultFrame.h"
#include "quenby/SimBattleCommands.h"

namespace {

// Joins gtest with ArenaFixture, which supplies the testbed `tb` and the helpers Text, Enabled,
// Click and Arena used below.
class ArenaResultTest : public ::testing::Test, public ArenaFixture {
protected:
    // With the hero named, the first fighter's name cell can be checked against a known text.
    ArenaResultTest() { tb.Sim().Hero().name = L"英雄"; }
    // The game logic's record lives only until the message has been handled.
    void SendResult(const STRU_ARENA_RESULT& result) {
        // The record is copied to the heap, and its address goes out as the message's lParam.
        auto owned = std::make_unique<STRU_ARENA_RESULT>(result);
        tb.Publish(0x2012E4, 0, reinterpret_cast<uintptr_t>(owned.get()));
        // These fields change only after the publish has returned, and the record is freed when
        // `owned` leaves scope. Later refills that still show level 45 and the original winner
        // therefore show that the window copied the record while it handled the message.
        owned->opponent.level = 1;
        owned->hero.flag = 0;
    }
};

TEST(ArenaResultTexts, DurationAndPointsChanges) {
    struct Case {
        int32_t seconds;
        std::wstring text;
    };
    // Worked case: 3700 s is 1 h (3600) plus 1 min (60) plus 40 s. 32767 is 9 h (32400) plus 6 min
    // (360) plus 7 s.
    for (const Case& c : {Case{3700, L"1小时1分钟40秒"}, Case{59, L"0小时0分钟59秒"}, Case{0, L"0小时0分钟0秒"},
                          Case{32767, L"9小时6分钟7秒"}})
        EXPECT_EQ(KZ::ArenaDurationText(c.seconds), c.text);
    // The points text always has a sign. Zero and positive values get a '+', and negative values
    // keep their '-'.
    EXPECT_EQ(KZ::ArenaPointsText(0), L"+0");
    EXPECT_EQ(KZ::ArenaPointsText(25), L"+25");
    EXPECT_EQ(KZ::ArenaPointsText(-5), L"-5");
}

TEST_F(ArenaResultTest, ResultShowsWinnerValuesAndFighters) {
    // A local copy of the stock result, so the edit to other.flag further down affects only this
    // test.
    STRU_ARENA_RESULT result = quenby::Arena().result;
    SendResult(result);
    ASSERT_TRUE(tb.Shown(L"ArenaResultFrame"));
    EXPECT_EQ(Text("ArenaResultFrame/ArenaResult"), L"胜方");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaResult2"), L"负方");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaTimeDesc"), L"1小时1分钟40秒");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaJFDesc"), L"+25");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaJFDesc1"), L"-5");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaTimeExpDesc"), L"1200");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaCoinDesc"), L"150");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaWXDesc"), L"2");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaWHDesc1"), L"1");
    EXPECT_EQ(Text("ArenaResultFrame/StateText_1"), L"等待对方回应");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaName0Desc"), L"英雄");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaName1Desc"), L"关羽");
    // The opponent is not among the players nearby: his side comes from the result.
    EXPECT_EQ(Text("ArenaResultFrame/ArenaName3Desc"), L"落雁");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaLevel3Desc"), L"45");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaName4Desc"), L"黄忠");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaLevel4Desc"), L"45") << "generals take the higher level";
    EXPECT_TRUE(Enabled("ArenaResultFrame/Btn1"));

    // The window refills from its own copy after the game logic's record has gone.
    tb.Publish(MSG_2005FA);
    // MSG_2005FA makes the window fill its fields again. The heap record from SendResult is gone
    // by now, so the matching texts come from the window's own copy.
    EXPECT_EQ(Text("ArenaResultFrame/ArenaLevel3Desc"), L"45");
    EXPECT_EQ(Text("ArenaResultFrame/ArenaResult"), L"胜方");

    result.other.flag = 1;
    // MSG_2012DF carries a record in lParam and refills from it. With other.flag set to 1, the
    // first result cell switches to the losing text.
    tb.Publish(MSG_2012DF, 0, reinterpret_cast<uintptr_t>(&result));
    EXPECT_EQ(Text("ArenaResultFrame/ArenaResult"), L"负方") << "the opponent did not lose";
    // With a null lParam the same message changes nothing, so the text from the previous refill
    // stays.
    tb.Publish(MSG_2012DF, 0, 0);
    EXPECT_EQ(Text("ArenaResultFrame/ArenaResult"), L"负方") << "no record refills nothing";
}

TEST_F(ArenaResultTest, RematchFollowsTheOpponentsAnswer) {
    SendResult(quenby::Arena().result);
    tb.Sim().ClearRequests();
    // MSG_2012E0 marks the opponent as agreeing. After it, Btn1 accepts instead of asking, and
    // then disables itself.
    tb.Publish(MSG_2012E0);
    EXPECT_EQ(Text("ArenaResultFrame/StateText_1"), L"对手已同意再打一场");
    Click("ArenaResultFrame/Btn1");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::AcceptArenaRematch(1,3001)"}));
    EXPECT_FALSE(Enabled("ArenaResultFrame/Btn1"));

    // A fresh result starts the rematch state over, so the same button now asks instead of
    // accepting.
    SendResult(quenby::Arena().result);
    tb.Sim().ClearRequests();
    Click("ArenaResultFrame/Btn1");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::AskArenaRematch(3001)"}));
    // Another fresh result comes before MSG_2012E6, so the refusal lands on a window that has had
    // no answer yet. After the refusal, Btn1 stays disabled.
    SendResult(quenby::Arena().result);
    tb.Publish(MSG_2012E6);
    EXPECT_EQ(Text("ArenaResultFrame/StateText_1"), L"对手不同意再打一场");
    EXPECT_FALSE(Enabled("ArenaResultFrame/Btn1"));

    tb.Sim().ClearRequests();
    quenby::Arena().answerSignUp = false;
    // Btn2 sends three requests in a fixed order (leave the rematch, sign up again, clear the
    // opponent) and then closes the window.
    Click("ArenaResultFrame/Btn2");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::LeaveArenaRematch(3001)",
                                                 "IRequestSender::ArenaSignUp()",
                                                 "IHero::ClearArenaOpponent()"}));
    EXPECT_FALSE(tb.Shown(L"ArenaResultFrame"));
}

TEST_F(ArenaResultTest, OpponentGoneLeavesOnlyTheLeaveButton) {
    // With playerId -1, both Btn1 and Btn2 are disabled. Btn3 leaves and passes the -1 through
    // unchanged.
    quenby::BattleCommands().arenaOpponent.playerId = -1;
    SendResult(quenby::Arena().result);
    EXPECT_FALSE(Enabled("ArenaResultFrame/Btn1"));
    EXPECT_FALSE(Enabled("ArenaResultFrame/Btn2"));
    tb.Sim().ClearRequests();
    Click("ArenaResultFrame/Btn3");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::LeaveArenaRematch(-1)",
                                                 "IHero::ClearArenaOpponent()"}));
    EXPECT_FALSE(tb.Shown(L"ArenaResultFrame"));
}

}  // namespace
