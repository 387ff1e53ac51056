// The quiz (questions started by the NPC dialogue's message, answers, verdicts and the timers), the
// dish game (spin physics driven by its tick, the needle through the renderer) and the ring-quest
// prize notice (texts, corner, countdown).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/npc/AnswerFrame.h"
#include "frames/npc/DishGameFrame.h"
#include "frames/npc/NewPrizeFrame.h"
#include "moltra/Engine.h"
#include "quenby/SimExit.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimNpc.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Keeps only the recorded requests that begin with "AnswerQuestion(", in the order they were sent;
// rfind with position 0 works as a prefix test, so the text after the prefix is never searched.
std::vector<std::string> Answers(CTestbed& tb) {
    std::vector<std::string> out;
    for (const std::string& r : tb.Requests())
        if (r.rfind("AnswerQuestion(", 0) == 0)
            out.push_back(r);
    return out;
}

// Each test gets its own testbed. SetUp registers two questions under keys {1, 11} and {1, 12}.
// Question 11 carries six answers and question 12 only one, which is what the answer-box
// visibility checks below depend on.
class QuizTest : public ::testing::Test {
public:
    void SetUp() override {
        // State 0 is the state these windows act in; the mount tests switch to 1 to stand for a
        // battle.
        tb.Sim().State().state = 0;
        auto& questions = quenby::NpcServices().questions;
        questions[{1, 11}] = STRU_QUESTION_INFO{L"一加一？", L"", {L"一", L"二", L"三", L"四", L"五", L"六"}};
        questions[{1, 12}] = STRU_QUESTION_INFO{L"天空的颜色？", L"", {L"蓝"}};
        // The dialogue with the NPC is open when it starts a quiz.
        tb.Wnd().GetDlg(L"NpcTalkFrame", true);
    }
    // Every entry slot up to kMaxQuestions is filled, alternating question ids 11, 12, 11 and so
    // on, so any count the frame keeps points at a registered question. The message carries the
    // address of the fixture's quiz member, which stays valid after Publish returns. The result is
    // null when no AnswerFrame exists after the message.
    KZ::CAnswerFrame* Start(int8_t count, uint8_t singleTimer, uint16_t seconds) {
        quiz = STRU_QUIZ_START();
        quiz.chCount = count;
        for (int i = 0; i < STRU_QUIZ_START::kMaxQuestions; ++i)
            quiz.entries[i] = STRU_QUIZ_ENTRY{static_cast<uint16_t>(11 + i % 2), 1, 0};
        quiz.bySingleTimer = singleTimer;
        quiz.wTimeLimit = seconds;
        tb.Publish(0xA47, 0, reinterpret_cast<uintptr_t>(&quiz));
        return dynamic_cast<KZ::CAnswerFrame*>(tb.Wnd().GetDlg(L"AnswerFrame", false));
    }
    // The award tests use the same pattern: 0x80000000 for a plain result and a registered hint id
    // for a refusal. The refusal below passes 4321 after registering its hint text.
    void Verdict(bool correct, uint32_t result = 0x80000000u) {
        STRU_QUIZ_VERDICT verdict;
        verdict.dwResult = result;
        verdict.byCorrect = correct ? 1 : 0;
        tb.Publish(0xA48, 4321, reinterpret_cast<uintptr_t>(&verdict));
    }
    // c_str gives the CEGUI string's bytes, so the expected values are written as UTF-8 literals.
    std::string Text(const std::string& path) { return tb.Window(path)->getText().c_str(); }
    CTestbed tb;
    STRU_QUIZ_START quiz;
};

// The sent count is a signed byte. Counts above 20 are held to 20, and a negative count keeps no
// questions at all.
TEST_F(QuizTest, TheQuestionCountIsBoundedByWhatTheMessageHolds) {
    const struct {
        int8_t sent;
        uint8_t kept;
    } cases[] = {{2, 2}, {20, 20}, {21, 20}, {127, 20}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sent));
        KZ::CAnswerFrame* frame = Start(c.sent, 1, 30);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTotal(), c.kept);
        // The frame is hidden after each case so the next Start opens it from its shown-again
        // state.
        tb.Wnd().ShowFrame(L"AnswerFrame", false, true);
    }
}

TEST_F(QuizTest, AnswersVerdictsAndTheEndOfTheQuestions) {
    KZ::CAnswerFrame* frame = Start(2, 0, 30);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(tb.Shown(L"AnswerFrame"));
    EXPECT_TRUE(tb.Window("TaskLogFrame/Check5")->isVisible()) << "six answers show five";
    tb.Click("AnswerFrame/Ok");
    // With no box ticked, Ok sends 255 as the answer. Ok then stays disabled until a verdict
    // arrives.
    EXPECT_EQ(Answers(tb), std::vector<std::string>{"AnswerQuestion(1,11,255)"}) << "nothing ticked";
    EXPECT_TRUE(tb.Window("AnswerFrame/Ok")->isDisabled());
    Verdict(true);
    EXPECT_EQ(frame->GetCurrent(), 1);
    EXPECT_EQ(Text("TaskLogFrame/Num"), "1/2");
    EXPECT_FALSE(tb.Window("TaskLogFrame/Check2")->isVisible()) << "one answer shows one box";
    tb.Click("TaskLogFrame/Check1");
    tb.Click("AnswerFrame/Ok");
    // Ticking Check1 sends 1, so the answer sent is the number of the ticked box.
    EXPECT_EQ(Answers(tb).back(), "AnswerQuestion(1,12,1)");
    tb.Sim().SetHintText(4321, L"回答超时");
    Verdict(false, 4321);
    // The refusal carries hint id 4321, and the frame still advances to the next question.
    EXPECT_EQ(frame->GetCurrent(), 2) << "a refusal still moves on";
    const size_t sent = Answers(tb).size();
    tb.Click("AnswerFrame/Ok");
    tb.Click("AnswerFrame/Leave");
    EXPECT_EQ(Answers(tb).size(), sent) << "past the last question nothing is sent";
    // Past the last question Ok is enabled again, yet neither Ok nor Leave sends anything. Message
    // 0xA49 then closes the frame.
    EXPECT_FALSE(tb.Window("AnswerFrame/Ok")->isDisabled());
    tb.Publish(0xA49);
    EXPECT_FALSE(tb.Shown(L"AnswerFrame"));
}

// Each OnUpdate counts one second off here: with 2 seconds, the first update shows 1 and the
// second reaches 0. At that point the answer from Check3 is sent as 3.
TEST_F(QuizTest, TheCountdownSubmitsPerQuestionUnlessOneTimerRunsTheWholeQuiz) {
    KZ::CAnswerFrame* frame = Start(2, 0, 2);
    ASSERT_NE(frame, nullptr);
    frame->OnUpdate();
    EXPECT_EQ(Text("TaskLogFrame/Time"), "1秒");
    tb.Click("TaskLogFrame/Check3");
    frame->OnUpdate();
    EXPECT_EQ(Answers(tb), std::vector<std::string>{"AnswerQuestion(1,11,3)"}) << "the ticked answer at 0";
    frame->OnUpdate();
    // While the frame waits for the verdict, reaching 0 again sends nothing more.
    EXPECT_EQ(Answers(tb).size(), 1u) << "one answer waits for its verdict";
    Verdict(false);
    EXPECT_EQ(frame->GetSecondsLeft(), 2) << "each question gets the full time";
    // Hiding the frame and clearing the requests lets the next Start be judged on its own
    // requests.
    tb.Wnd().ShowFrame(L"AnswerFrame", false, true);
    tb.Sim().ClearRequests();

    // With the single timer, 1 second runs out after two updates and nothing is submitted. The
    // verdict leaves the time at 0 instead of refilling it.
    frame = Start(2, 1, 1);
    frame->OnUpdate();
    frame->OnUpdate();
    EXPECT_TRUE(Answers(tb).empty()) << "a single timer submits nothing at 0";
    Verdict(true);
    EXPECT_EQ(frame->GetSecondsLeft(), 0) << "and does not start again";
    tb.Wnd().ShowFrame(L"AnswerFrame", false, true);
    tb.Sim().ClearRequests();

    // A limit of 0 submits the unanswered 255 during Start itself, before any update runs.
    Start(1, 0, 0);
    EXPECT_EQ(Answers(tb), std::vector<std::string>{"AnswerQuestion(1,11,255)"}) << "no time at all submits at once";
}

// The step timer is static and is reset in SetUp, so time left from an earlier test cannot move
// the 50 ms steps. All 14 prize slots hold item 8001. Only slot 3 has prize kind 1, which the test
// below shows as a money bag.
class DishGameTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        KZ::CDishGameFrame::ResetStepTimer();
        quenby::SimItemTemplate t;
        t.name = L"奖品";
        quenby::Items().templates[8001] = t;
        for (uint8_t i = 0; i < 14; ++i)
            quenby::NpcServices().dishPrizes[i] = STRU_DISH_PRIZE{static_cast<uint8_t>(i == 3 ? 1 : 0), {}, 8001};
    }
    // The target is stored before the frame opens. Message 0x2004E1 then starts the spin.
    KZ::CDishGameFrame* Start(uint8_t target) {
        quenby::NpcServices().dishTarget = target;
        auto* dish = dynamic_cast<KZ::CDishGameFrame*>(tb.Wnd().GetDlg(L"DishGameFrame", true));
        tb.Publish(0x2004E1);
        return dish;
    }
    CTestbed tb;
};

// The cases pin the window edges. Target 0 wraps through 0, from 359 to 1. Target 13 spans 313 to
// 350. Target 1 matches 25 but not 24 or 27. Target 1 also matches 385, one full turn past 25, so
// angles beyond 360 are accepted.
TEST(DishStopWindow, GrowsWithTheTargetSlot) {
    const struct {
        uint8_t target;
        int32_t angle;
        bool stops;
    } cases[] = {{0, 0, true},     {0, 359, true},   {0, 1, true},     {0, 2, false},   {0, 358, false},
                 {1, 25, true},    {1, 24, false},   {1, 27, false},   {1, 385, true},  {13, 313, true},
                 {13, 350, true},  {13, 312, false}, {13, 351, false}, {5, 121, true},  {5, 134, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " at " + std::to_string(c.angle));
        EXPECT_EQ(KZ::CDishGameFrame::InStopWindow(c.target, c.angle), c.stops);
    }
}

// After two 30 ms ticks the speed is still 0; the third raises it to 0.5. The angle moves by the
// speed on every tick but is an integer, so 0.5 leaves it at 0.
TEST_F(DishGameTest, TheSpeedChangesOncePerFiftyMillisecondsWhileTheAngleMovesEveryTick) {
    KZ::CDishGameFrame* dish = Start(5);
    ASSERT_NE(dish, nullptr);
    ASSERT_TRUE(tb.Shown(L"DishGameFrame"));
    EXPECT_FALSE(tb.Window("DishGameFrame/Slot03")->isVisible());
    EXPECT_TRUE(tb.Window("DishGameFrame/MoneyBag03")->isVisible()) << "a money prize shows its bag";
    EXPECT_EQ(tb.Window("DishGameFrame/Slot00")->getID(), 8001u);
    dish->UpdateScenePosition(30);
    dish->UpdateScenePosition(30);
    EXPECT_FLOAT_EQ(dish->GetSpeed(), 0.0f) << "the timer has not passed 50 yet";
    dish->UpdateScenePosition(30);
    EXPECT_FLOAT_EQ(dish->GetSpeed(), 0.5f);
    EXPECT_EQ(dish->GetAngle(), 0);
    dish->UpdateScenePosition(10);
    dish->UpdateScenePosition(10);
    EXPECT_FLOAT_EQ(dish->GetSpeed(), 0.5f);
    EXPECT_EQ(dish->GetAngle(), 0) << "0 + 0.5 rounds toward zero each tick";
    // Up to 40, then down: each step needs the timer past 50.
    for (int i = 0; i < 200 && dish->IsAccelerating(); ++i)
        dish->UpdateScenePosition(60);
    EXPECT_FLOAT_EQ(dish->GetSpeed(), 40.0f);
    for (int i = 0; i < 5000 && !dish->IsStopped() && tb.Shown(L"DishGameFrame"); ++i)
        dish->UpdateScenePosition(60);
    ASSERT_TRUE(dish->IsStopped());
    EXPECT_TRUE(KZ::CDishGameFrame::InStopWindow(5, dish->GetAngle()));
    // Requests are cleared so the end request found below comes from the closing ticks alone.
    tb.Sim().ClearRequests();
    // 400 + 400 ms keeps the frame open. The 60 ms tick that follows, 860 ms in all, closes it.
    // Closing sends OnDishGameEnd and clears the stopped flag.
    dish->UpdateScenePosition(400);
    dish->UpdateScenePosition(400);
    EXPECT_TRUE(tb.Shown(L"DishGameFrame")) << "the stop shows for a while";
    dish->UpdateScenePosition(60);
    EXPECT_FALSE(tb.Shown(L"DishGameFrame")) << "800 ms after the stop";
    const std::vector<std::string> requests = tb.Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "IGameCore::OnDishGameEnd()"), requests.end());
    EXPECT_FALSE(dish->IsStopped());
}

// Prize slots take their quality look by the item's kind: kind 1 by its level band, others band 6.
// A drawing among the prizes shows the drawing tip.
TEST_F(DishGameTest, PrizeSlotsLookByKindAndLevelAndDrawingsGetTheirOwnTip) {
    struct Case {
        uint8_t slot;
        uint8_t kind, level;
        const char* alpha;  // the slot look applied
    };
    // The slot effect keys follow the cases. Kind 1 sits in the 0x10000 part, the band in the
    // second byte and effect byte 3 in the low byte. Level 7 gives band 6 (0x10603), level 12
    // gives band 12 (0x10C03) and level 3 gives band 0 (0x10003). Kind 0 at level 12 still gives
    // band 6 (0x00603).
    const Case kCases[] = {{0, 1, 7, "0.6"}, {1, 0, 12, "0.3"}, {2, 1, 12, "0.9"}, {4, 1, 3, "0.1"}};
    quenby::BagItems().slotEffects[0x10003] = {{L"Alpha", L"0.1"}};
    quenby::BagItems().slotEffects[0x10603] = {{L"Alpha", L"0.6"}};
    quenby::BagItems().slotEffects[0x10C03] = {{L"Alpha", L"0.9"}};
    quenby::BagItems().slotEffects[0x00603] = {{L"Alpha", L"0.3"}};
    for (const Case& c : kCases) {
        quenby::SimItemTemplate t;
        t.name = L"奖品";
        t.kind = c.kind;
        t.grade = c.level;
        t.attribs[11] = 3;  // the effect byte
        const uint32_t id = 9000u + c.slot;
        quenby::Items().templates[static_cast<int32_t>(id)] = t;
        quenby::NpcServices().dishPrizes[c.slot] = STRU_DISH_PRIZE{0, {}, id};
    }
    quenby::SimItemTemplate drawing;
    drawing.name = L"园林图纸";
    drawing.description = L"一张图纸";
    quenby::Items().templates[106027002] = drawing;
    // Slot 5 holds the drawing, with prize kind 2, and is the slot hovered below.
    quenby::NpcServices().dishPrizes[5] = STRU_DISH_PRIZE{2, {}, 106027002};
    Start(5);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.slot);
        char path[40];
        std::snprintf(path, sizeof path, "DishGameFrame/Slot%02u", static_cast<unsigned>(c.slot));
        EXPECT_EQ(std::string(tb.Window(path)->getProperty("Alpha").c_str()), c.alpha);
    }
    ASSERT_TRUE(tb.Window("DishGameFrame/Slot05")->isVisible());
    // The slot's outer rectangle gives the screen point at its centre for the mouse event.
    const CEGUI::Rectf at = tb.Window("DishGameFrame/Slot05")->getUnclippedOuterRect().get();
    // The slot's mouse move, at its centre.
    CEGUI::Window* slot = tb.Window("DishGameFrame/Slot05");
    CEGUI::MouseEventArgs move(slot);
    move.position = CEGUI::Vector2f(at.left() + at.getWidth() / 2, at.top() + at.getHeight() / 2);
    // The move event is fired straight on the slot window, not routed through the system's mouse
    // injection.
    slot->fireEvent(CEGUI::Window::EventMouseMove, move, CEGUI::Window::EventNamespace);
    auto pane = [&](const char* name) { return dynamic_cast<CEGUI::CRichEdit*>(tb.Window(name))->StreamOut(); };
    EXPECT_EQ(pane("TooltipsFrame/NameDesc"), L"园林图纸");
    // The tip's info pane shows a not-for-sale price line and then the drawing's description.
    EXPECT_EQ(pane("TootlipsFrame/InfoPane"), L"售价：不可出售\n描述: 一张图纸\n");
}

// At angle 0 RenderPointer draws nothing. Ten 60 ms ticks give a nonzero angle, after which
// exactly one rotated texture draw is expected.
TEST_F(DishGameTest, TheNeedleIsDrawnRotatedAndNotAtAngleZero) {
    KZ::CDishGameFrame* dish = Start(1);
    ASSERT_NE(dish, nullptr);
    moltra::ClearRenderCalls();
    dish->RenderPointer();
    EXPECT_EQ(moltra::CountRenderCalls("DrawTextureEx"), 0u);
    for (int i = 0; i < 10; ++i)
        dish->UpdateScenePosition(60);
    ASSERT_NE(dish->GetAngle(), 0);
    dish->RenderPointer();
    std::vector<moltra::RenderCall> calls;
    for (const moltra::RenderCall& call : moltra::RenderCalls())
        if (call.op == "DrawTextureEx")
            calls.push_back(call);
    ASSERT_EQ(calls.size(), 1u);
    // Source (467,86)-(512,308), the same size centred on the 1024 x 768 screen, mode 2, white.
    const std::string expected = "467:86:512:308,489:273:534:495,2,ffffffff," + std::to_string(dish->GetAngle()) + ".000";
    EXPECT_EQ(calls[0].args, expected);
}

TEST_F(DishGameTest, ANeedleSlowingBelowZeroEndsTheGameAtOnce) {
    // A target whose window lies past a full turn is never met: only running out of speed ends it.
    KZ::CDishGameFrame* dish = Start(20);
    ASSERT_NE(dish, nullptr);
    // last holds the speed from before each tick, so after the loop it is the speed the final tick
    // started from.
    float last = 0.0f;
    for (int i = 0; i < 20000 && tb.Shown(L"DishGameFrame"); ++i) {
        ASSERT_FALSE(dish->IsStopped());
        last = dish->GetSpeed();
        dish->UpdateScenePosition(60);
    }
    EXPECT_FALSE(tb.Shown(L"DishGameFrame"));
    // The final speed is below zero and the one before it was under 0.2, so the frame closed on
    // the first tick that went negative.
    EXPECT_LT(dish->GetSpeed(), 0.0f);
    EXPECT_LT(last, 0.2f) << "it ended on the step that took the speed below zero";
    const std::vector<std::string> requests = tb.Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "IGameCore::OnDishGameEnd()"), requests.end());
}

// Quest 501 has record kind 1 in series 9, and only it has a prize text. Quest 502 is a default
// record. Series 9 stores ring 3 and round 1.
class NewPrizeTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        STRU_TASK_RECORD ring;
        ring.byKind = 1;
        ring.wSeries = 9;
        quenby::NpcServices().tasks[501] = ring;
        STRU_TASK_RECORD plain;
        quenby::NpcServices().tasks[502] = plain;
        quenby::NpcServices().prizeTexts[501] = L"<txt>经验12000</txt>";
        quenby::ExitSummary().chainRings[9] = 3;
        quenby::ExitSummary().chainRounds[9] = 1;
    }
    // Looks the frame up without creating it, so the result is null if the message did not open
    // it.
    KZ::CNewPrizeFrame* Prize() { return dynamic_cast<KZ::CNewPrizeFrame*>(tb.Wnd().GetDlg(L"NewPrizeFrame", false)); }
    std::wstring Text(const std::string& path) { return FromGuiString(tb.Window(path)->getText()); }
    CTestbed tb;
};

// Quest 999 has no task record, yet all three cases open the notice with a countdown of 6. Only
// the ring quest shows DescLabel. Its stored round 1 and ring 3 read as round 2 and ring 4, one
// more than each stored value.
TEST_F(NewPrizeTest, RingQuestsNameTheirCycleAndRingOthersDoNot) {
    const struct {
        uint32_t quest;
        bool ring;
    } cases[] = {{501, true}, {502, false}, {999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        tb.Publish(0x2004E3, c.quest);
        ASSERT_TRUE(tb.Shown(L"NewPrizeFrame"));
        EXPECT_EQ(tb.Window("NewPrize/DescLabel")->isVisible(), c.ring);
        if (c.ring) {
            EXPECT_EQ(Text("NewPrize/DescLabel"), L"当前2轮4环");
        }
        EXPECT_EQ(Text("NewPrize/DescLabe2"), L"倒计时：6");
    }
}

// The notice's right and bottom edges sit 40 and 50 pixels inside the screen's right and bottom
// (scale 1).
TEST_F(NewPrizeTest, SitsInTheCornerCountsDownAndClosesAfterSixSeconds) {
    tb.Publish(0x2004E3, 501);
    KZ::CNewPrizeFrame* prize = Prize();
    ASSERT_NE(prize, nullptr);
    CEGUI::Window* root = prize->GetRootWindow();
    EXPECT_FLOAT_EQ(root->getArea().d_max.d_x.d_offset, -40.0f);
    EXPECT_FLOAT_EQ(root->getArea().d_max.d_y.d_offset, -50.0f);
    EXPECT_FLOAT_EQ(root->getArea().d_max.d_x.d_scale, 1.0f);
    auto* text = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("NewPrize/DescInc"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->StreamOut(), L"经验12000");
    EXPECT_FLOAT_EQ(text->getPixelSize().d_height, 73.0f) << "a short text still gets 65 + 8 pixels";
    // The countdown steps on whole seconds. 999 ms still shows 6 and 1000 ms shows 5. At 5999 ms
    // the notice is still up, and at 6000 ms it closes.
    prize->UpdateScenePosition(999);
    EXPECT_EQ(Text("NewPrize/DescLabe2"), L"倒计时：6");
    prize->UpdateScenePosition(1);
    EXPECT_EQ(Text("NewPrize/DescLabe2"), L"倒计时：5");
    prize->UpdateScenePosition(4999);
    EXPECT_TRUE(tb.Shown(L"NewPrizeFrame"));
    prize->UpdateScenePosition(1);
    EXPECT_FALSE(tb.Shown(L"NewPrizeFrame"));
    // The notice is opened again so the click can be tested on a fresh showing.
    tb.Publish(0x2004E3, 501);
    tb.Click("NewPrize/DescLabe2");
    EXPECT_FALSE(tb.Shown(L"NewPrizeFrame")) << "a click closes it at once";
}

}  // namespace
