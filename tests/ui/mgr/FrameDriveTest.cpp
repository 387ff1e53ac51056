// The per-frame drive: queued messages, the once-per-second update list and the countdowns.
#include <gtest/gtest.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Recorder.h"
#include "Testbed.h"
#include "brunnet/Brunnet.h"
#include "moltra/Engine.h"
#include "behaviour/GuiStateBehavior.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {

// Each tick hands at most one queued message to the publisher, in the order queued. Three ticks
// after the first leave all three delivered.
TEST(FrameDrive, OneQueuedMessageLeavesPerUpdateOldestFirst) {
    CTestbed tb;
    CRecorder rec;
    for (uint32_t id : {0x200501u, 0x200502u, 0x200503u})
        GetGlobalMsgPublisherPtr()->Subscribe(id, &rec);
    tb.Mgr().QueueMsg(0x200501, 1, 2);
    tb.Mgr().QueueMsg(0x200502, 3, 4);
    tb.Mgr().QueueMsg(0x200503, 5, 6);
    // Queuing delivers nothing by itself. Only a tick does.
    EXPECT_TRUE(rec.got.empty());
    tb.Tick();
    EXPECT_EQ(rec.got, (std::vector<CRecorder::Msg>{{0x200501, 1, 2}}));
    tb.Tick();
    tb.Tick();
    tb.Tick();
    EXPECT_EQ(rec.got, (std::vector<CRecorder::Msg>{{0x200501, 1, 2}, {0x200502, 3, 4}, {0x200503, 5, 6}}));
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&rec);
}

// With init off, a tick of 2000 ms sends nothing and the message stays queued, so the count is
// still 1.
TEST(FrameDrive, NothingRunsBeforeInit) {
    CTestbed::Options options;
    options.init = false;
    CTestbed tb(options);
    tb.Mgr().QueueMsg(0x200501, 1, 2);
    tb.Tick(2000);  // no publisher, no crash
    EXPECT_EQ(tb.Mgr().QueuedMsgCount(), 1u);
}

// A frame that answers OnUpdate from a script of answers and counts its calls.
class CProbe : public CBaseDlg {
public:
    // Plays back the given answers in order. Once they run out, OnUpdate answers false, so
    // CProbe({}) is always false.
    explicit CProbe(std::vector<bool> answers) : m_answers(std::move(answers)) {}
    bool OnUpdate() override {
        const bool answer = calls < m_answers.size() ? m_answers[calls] : false;
        ++calls;
        return answer;
    }
    size_t calls = 0;

private:
    std::vector<bool> m_answers;
};

TEST(FrameDrive, UpdateListRunsOncePerSecondOutsideTheLoginScene) {
    struct Case {
        int32_t gameState;
        uint32_t tickMs;
        int ticks;
        size_t expectedCalls;
    };
    // 60 ticks of 16 ms make 960 ms, so no call. 63 ticks make 1008 ms, so one. Three ticks of
    // 1000 ms make three calls, state 7 makes none, and 8 ticks of 250 ms make 2000 ms, so two.
    const std::vector<Case> kCases{
        {0, 16, 60, 0},     // 960 ms: not yet a second
        {0, 16, 63, 1},     // 1008 ms
        {0, 1000, 3, 3},
        {7, 1000, 3, 0},    // the login scene skips the list
        {1, 250, 8, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "state " << c.gameState << " tick " << c.tickMs << " x" << c.ticks);
        CTestbed tb;
        tb.Sim().State().state = c.gameState;
        CProbe probe({});
        tb.Mgr().AddUpdateDlg(&probe);
        // Adding the same dialog twice keeps one entry, so the expected call counts are per
        // dialog.
        tb.Mgr().AddUpdateDlg(&probe);  // no duplicates
        EXPECT_EQ(tb.Mgr().UpdateDlgs().size(), 1u);
        for (int i = 0; i < c.ticks; ++i)
            tb.Tick(c.tickMs);
        EXPECT_EQ(probe.calls, c.expectedCalls);
        // Removed because the probe dies with this row while the list would otherwise keep its
        // address.
        tb.Mgr().RemoveUpdateDlg(&probe);
    }
}

// Trace: a answers false and the pass goes on, b answers true and is removed, then c answers false
// and ends the pass, so d is never called. A false only stops the pass after a frame has left.
TEST(FrameDrive, FrameThatIsDoneLeavesAndThePassEndsAtTheNextFalse) {
    CTestbed tb;
    tb.Sim().State().state = 0;
    CProbe a({false}), b({true}), c({false}), d({false});
    for (CProbe* p : {&a, &b, &c, &d})
        tb.Mgr().AddUpdateDlg(p);
    tb.Mgr().RunUpdateDlgs();
    // b leaves; c is still updated in the same pass, and the pass ends there.
    EXPECT_EQ(a.calls, 1u);
    EXPECT_EQ(b.calls, 1u);
    EXPECT_EQ(c.calls, 1u);
    EXPECT_EQ(d.calls, 0u);
    EXPECT_EQ(tb.Mgr().UpdateDlgs(), (std::vector<CBaseDlg*>{&a, &c, &d}));
    // Cleared because the probes are locals that the manager must not keep.
    tb.Mgr().ClearUpdateDlgs();
}

TEST(FrameDrive, AnnouncedCountdownShowsMinutesOnTheMinuteAndThenSeconds) {
    CTestbed tb;
    tb.Sim().SetHintText(9157, L"%u分钟后开始");
    tb.Sim().SetHintText(9009, L"%u秒后开始");
    // During 125..120 only the whole minute 120 shows a text, 120/60 = 2. The seconds run 2 and 1,
    // and the tick at 0 adds none, so three texts in all.
    tb.Mgr().SetCountdown(125);
    std::vector<std::wstring> shown;
    for (int i = 0; i < 6; ++i)
        tb.Tick(1000);  // 125 .. 120
    EXPECT_EQ(tb.Mgr().GetHintMgr()->ShownTexts(), (std::vector<std::wstring>{L"2分钟后开始"}));
    tb.Mgr().SetCountdown(2);
    tb.Tick(1000);
    tb.Tick(1000);
    tb.Tick(1000);
    const auto& texts = tb.Mgr().GetHintMgr()->ShownTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], L"2秒后开始");
    EXPECT_EQ(texts[2], L"1秒后开始");
}

TEST(FrameDrive, RequestCountdownEndsWithItsRequestEvenInTheLoginScene) {
    CTestbed tb;
    // State 7 is the login scene that skips the update list, yet this countdown still runs.
    tb.Sim().State().state = 7;
    tb.Mgr().StartRequestCountdown(2);
    // Active before each of the three ticks. After them it is over and its request was sent once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(tb.Mgr().IsRequestCountdownActive());
        tb.Tick(1000);
    }
    EXPECT_FALSE(tb.Mgr().IsRequestCountdownActive());
    EXPECT_EQ(tb.Sim().CountRequests("RequestCountdownEnd"), 1u);
}

TEST(FrameDrive, RenderDrawsThroughTheBehaviourAndCountsFramesOnlyWhileAsked) {
    CTestbed tb;
    // With counting on, 27 ticks leave the count not done and the 28th marks it done. Switching
    // off then resets the counter to 0.
    tb.Mgr().TickCounting() = 1;
    for (int i = 0; i < 27; ++i)
        tb.Tick();
    EXPECT_EQ(tb.Mgr().TickCountDone(), 0);
    tb.Tick();
    EXPECT_EQ(tb.Mgr().TickCountDone(), 1);
    tb.Mgr().TickCounting() = 0;
    tb.Tick();
    EXPECT_EQ(tb.Mgr().GetTickCounter(), 0);
}

TEST(FrameDrive, StatisticsLineIsDrawnOnlyWhileSwitchedOn) {
    CTestbed tb;
    moltra::ClearRenderCalls();
    tb.Tick();
    EXPECT_EQ(moltra::CountRenderCalls("DrawText"), 0u);
    EXPECT_EQ(moltra::CountRenderCalls("DrawBar"), 0u);
    // With statistics on, each tick draws one text and one bar, so two ticks give two of each, and
    // a font is attached for the line.
    tb.Mgr().SetShowStatistics(1);
    tb.Tick();
    tb.Tick();
    EXPECT_EQ(moltra::CountRenderCalls("DrawText"), 2u);
    EXPECT_EQ(moltra::CountRenderCalls("DrawBar"), 2u);
    const auto calls = moltra::RenderCalls();
    bool sawLine = false;
    for (const auto& call : calls)
        sawLine = sawLine || (call.op == "AttachFont");
    EXPECT_TRUE(sawLine);
    tb.Mgr().SetShowStatistics(0);
    moltra::ClearRenderCalls();
    tb.Tick();
    EXPECT_EQ(moltra::CountRenderCalls("DrawText"), 0u);
}

TEST(FrameDrive, BuildSuitRequestWithoutItsWindowIsSimplyCleared) {
    CTestbed tb;
    // Two ticks with no BuildSuitFrame to show must neither show it nor fail.
    tb.Mgr().RequestBuildSuitFrame();
    tb.Tick();
    tb.Tick();
    EXPECT_FALSE(tb.Shown(L"BuildSuitFrame"));
}

TEST(FrameDrive, GameStateMessageSwitchesTheBehaviourAndClosesFrames) {
    CTestbed tb;
    // The testbed starts in state type 7. The message below with lParam 0 switches to state 0 and
    // applies its frame table.
    EXPECT_EQ(tb.Mgr().GetStateType(), 7u);
    tb.Wnd().ShowFrame(L"TestFrameA", true, true);
    tb.Publish(0x2007E9, 0, 0);
    EXPECT_EQ(tb.Mgr().GetStateType(), 0u);
    EXPECT_FALSE(tb.Shown(L"TestFrameA"));  // the state/UI table keeps nothing open
    EXPECT_TRUE(tb.Shown(L"FuncBar2Frame"));   // the walking state opens its bars
    // No behaviour exists for 10, so the message is ignored and state 0 stays.
    tb.Publish(0x2007E9, 0, 10);              // no behaviour for 10: the state stays
    EXPECT_EQ(tb.Mgr().GetStateType(), 0u);
    // 0x200804 passes its lParam as the current behaviour's sub-state.
    tb.Publish(0x200804, 0, 3);
    EXPECT_EQ(tb.Mgr().GetCurrentBehavior()->GetSubState(), 3u);
}

}  // namespace
