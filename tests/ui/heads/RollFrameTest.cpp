// The loot roll: rows per item with the players' lines, one request per choice, the results, the
// minute's clock (driven here by hand) and the bounds on the counts the game logic sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/heads/RollFrame.h"
#include "quenby/Heads.h"
#include "quenby/MenuLogic.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Tests the loot roll window by publishing roll start, choice announcement and result messages and
// by clicking each row's Need, Greed and Pass buttons. A roll start carries five player ids and
// five item types, and its counts choose how many are used. A result gives each entry's choice and
// points, plus the winner. The frame's minute clock is static and moves only through the
// UpdateScenePosition calls in Second, so SetUp resets it before every test. Player 502 gets a
// name in the menu world; ids without a name show a generic label by position.
class RollFrameTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        STRU_MENU_PLAYER player;
        player.id = 502;
        player.name = L"白衣";
        quenby::MenuWorld().players[502] = player;
        KZ::CRollFrame::ResetClock();
    }
    // Fills all five ids and items, so that counts above five can be tested. Roll id 77 and the
    // seconds left are what later messages and the clock are checked against.
    STRU_ROLL_START Start(uint8_t items, uint8_t players, uint32_t secondsLeft) {
        STRU_ROLL_START start;
        start.byItemCount = items;
        start.byPlayerCount = players;
        start.dwRollId = 77;
        start.dwSecondsLeft = secondsLeft;
        const int32_t ids[5] = {10001, 502, 777, 778, 779};
        for (int i = 0; i < 5; ++i) {
            start.anPlayerIds[i] = ids[i];
            start.items[i].dwTypeId = 1000 + static_cast<uint32_t>(i);
        }
        return start;
    }
    KZ::CRollFrame* Roll() { return dynamic_cast<KZ::CRollFrame*>(tb.Wnd().GetDlg(L"RollFrame", false)); }
    std::wstring Lines(int row) {
        auto* edit = dynamic_cast<CEGUI::CRichEdit*>(tb.Window(std::to_string(row) + "RollItemFrame/Lines"));
        return edit ? edit->StreamOut() : L"<none>";
    }
    // The label reads elapsed over total seconds.
    std::string Clock() { return tb.Window("RollFrame/ExperienceDesc")->getText().c_str(); }
    // Two redraw periods: the first only fills the shared accumulator.
    void Second(uint32_t ms) {
        Roll()->UpdateScenePosition(1000);
        Roll()->UpdateScenePosition(ms);
    }

    CTestbed tb;
};

// Points arrive in hundredths and are shown rounded up: 4501 gives 46, 4500 stays 45, and 9999
// gives 100.
TEST(RollPoints, HundredthsRoundUp) {
    const std::pair<int32_t, uint32_t> cases[] = {{4501, 46}, {4500, 45}, {1, 1}, {0, 0}, {9999, 100}};
    for (const auto& [points, shown] : cases)
        EXPECT_EQ(KZ::ShownRollPoints(points), shown) << points;
}

TEST_F(RollFrameTest, ARollShowsOneRowPerItemAndSendsOneChoicePerClick) {
    // Three seconds left puts the elapsed time at 60000 - 3000 = 57000 ms.
    STRU_ROLL_START start = Start(3, 3, 3);
    tb.Publish(0x200795, 0, reinterpret_cast<uintptr_t>(&start));
    ASSERT_TRUE(tb.Shown(L"RollFrame"));
    EXPECT_EQ(Roll()->GetRowCount(), 3u);
    EXPECT_EQ(Roll()->GetElapsed(), 57000u) << "three seconds left of the minute";
    EXPECT_EQ(Lines(1), L"你在等待中\n白衣等待中\nPlayer2等待中\n");
    // Each row adds 125 pixels on top of an 80-pixel frame.
    EXPECT_EQ(tb.Window("RollFrame")->getPixelSize().d_height, 3 * 125 + 80);

    tb.Sim().ClearRequests();
    // Row 2 is item index 1. Need sends choice 2 with the roll id; Pass on row 3 sends 0 for item
    // 2.
    ASSERT_TRUE(tb.Click("2RollItemFrame/Buttons/Need"));
    tb.Click("2RollItemFrame/Buttons/Greed");  // the row's buttons are off now
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRequestSender::RollChoice(1,2,77)"});
    tb.Click("3RollItemFrame/Buttons/Pass");
    EXPECT_EQ(tb.Requests().back(), "IRequestSender::RollChoice(2,0,77)");

    // Everybody chose for item 0; another roll's announcement changes nothing.
    tb.Publish(0x200793, 0, 78);
    EXPECT_EQ(Lines(1), L"你在等待中\n白衣等待中\nPlayer2等待中\n");
    // Only an announcement with the current roll id marks every player on row 1 as done and
    // disables the row's buttons.
    tb.Publish(0x200793, 0, 77);
    EXPECT_EQ(Lines(1), L"你已操作\n白衣已操作\nPlayer2已操作\n");
    EXPECT_TRUE(tb.Window("1RollItemFrame/Buttons/Need")->isDisabled());
}

TEST_F(RollFrameTest, ResultsNameEachChoiceAndTheWinnerAndEndTheClock) {
    STRU_ROLL_START start = Start(2, 3, 40);
    tb.Publish(0x200795, 0, reinterpret_cast<uintptr_t>(&start));
    // Forty seconds left starts the clock at 20 s; after Second's two calls, the label must read
    // 21.
    Second(500);
    EXPECT_EQ(Clock(), "21/60");

    STRU_ROLL_RESULT result;
    result.nItemIndex = 0;
    result.dwRollId = 77;
    result.nWinnerId = 502;
    result.dwCount = 3;
    result.entries[0] = {10001, 1, -1};
    result.entries[1] = {502, 2, 4501};
    result.entries[2] = {777, 1, 3300};
    // Points 4501 and 3300 show as 46 and 33. The hero's entry, with -1 points, shows no roll
    // text.
    tb.Publish(0x200794, 0, reinterpret_cast<uintptr_t>(&result));
    EXPECT_EQ(Lines(1), L"Hero贪婪\n白衣需求 roll点46\nPlayer2贪婪 roll点33\n白衣赢得物品");
    // An announcement after the result leaves the row alone.
    tb.Publish(0x200793, 0, 77);
    EXPECT_EQ(Lines(1), L"Hero贪婪\n白衣需求 roll点46\nPlayer2贪婪 roll点33\n白衣赢得物品");

    STRU_ROLL_RESULT nobody;
    nobody.nItemIndex = 1;
    nobody.dwRollId = 77;
    // A winner id of -1 draws the no-winner line.
    nobody.nWinnerId = -1;
    nobody.dwCount = 2;
    nobody.entries[0] = {10001, 0, -1};
    nobody.entries[1] = {555, 0, -1};
    tb.Publish(0x200794, 0, reinterpret_cast<uintptr_t>(&nobody));
    EXPECT_EQ(Lines(2), L"Hero放弃\nPlayer1放弃\n没有人赢得物品");
    // Once every item has a result, the clock jumps to the full minute, and later time cannot move
    // it past 60.
    EXPECT_EQ(Roll()->GetElapsed(), 60000u) << "every result is in";
    Second(0);
    EXPECT_EQ(Clock(), "60/60");
    Second(5000);
    EXPECT_EQ(Clock(), "60/60") << "never past the minute";
    EXPECT_FLOAT_EQ(dynamic_cast<CEGUI::ProgressBar*>(tb.Window("RollFrame/Experience"))->getProgress(), 1.0f);
}

TEST_F(RollFrameTest, CountsFromTheGameLogicAreBoundedAndRowsAreReused) {
    // 9 items and 200 players are cut to the five rows and five player lines the arrays hold.
    STRU_ROLL_START start = Start(9, 200, 60);
    tb.Publish(0x200795, 0, reinterpret_cast<uintptr_t>(&start));
    EXPECT_EQ(Roll()->GetRowCount(), 5u);
    EXPECT_EQ(Lines(5), L"你在等待中\n白衣等待中\nPlayer2等待中\nPlayer3等待中\nPlayer4等待中\n");
    EXPECT_LE(tb.Window("RollFrame")->getPixelSize().d_height, 5 * 125 + 80);

    STRU_ROLL_RESULT result;
    result.nItemIndex = 4;
    result.dwRollId = 77;
    // A count of 0xFFFFFFFF is bounded the same way, so only five entries are drawn.
    result.dwCount = 0xFFFFFFFFu;
    for (auto& entry : result.entries)
        entry = {502, 0, -1};
    tb.Publish(0x200794, 0, reinterpret_cast<uintptr_t>(&result));
    EXPECT_EQ(Lines(5), L"白衣放弃\n白衣放弃\n白衣放弃\n白衣放弃\n白衣放弃\n没有人赢得物品");

    // A new roll reuses the existing row windows, hides the rows it does not need and sends
    // choices with the new roll id.
    CEGUI::Window* firstRow = tb.Window("1RollItemFrame");
    STRU_ROLL_START second = Start(1, 1, 60);
    second.dwRollId = 90;
    tb.Publish(0x200795, 0, reinterpret_cast<uintptr_t>(&second));
    EXPECT_EQ(Roll()->GetRowCount(), 1u);
    EXPECT_EQ(tb.Window("1RollItemFrame"), firstRow);
    EXPECT_FALSE(tb.Window("2RollItemFrame")->isVisible());
    tb.Sim().ClearRequests();
    // Greed sends choice 1.
    tb.Click("1RollItemFrame/Buttons/Greed");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRequestSender::RollChoice(0,1,90)"});

    tb.Click("RollFrame/Close");
    EXPECT_FALSE(tb.Shown(L"RollFrame"));
}

}  // namespace
