// Story-script playback: items fire by their due times on the script clock, effects advance by the
// elapsed time of each update, playback ends when everything has ended, and the skip jumps ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mgr/ScriptPlayer.h"
#include "brunnet/Brunnet.h"
#include "moltra/Engine.h"

namespace {

// Stands in for the game world: each call is logged as a string in calls, actors numbered below
// 100 are known, and moves and busy checks answer from public fields that the tests set.
class CFakeWorld : public IScriptWorld {
public:
    std::vector<std::string> calls;
    int moveReady = 1;  // what MoveActor answers for known actors
    bool actorBusy = false;
    std::wstring hero = L"阿明";

    bool ActorKnown(uint16_t n) override { return n < 100; }
    void TakeActor(uint16_t n) override { calls.push_back("Take " + std::to_string(n)); }
    void ReleaseActor(uint16_t n) override { calls.push_back("Release " + std::to_string(n)); }
    // Unknown actors answer −1 and are not logged; known ones answer moveReady.
    int MoveActor(int32_t, uint16_t n, int32_t, int32_t, uint8_t) override {
        if (n >= 100)
            return -1;
        calls.push_back("Move " + std::to_string(n));
        return moveReady;
    }
    bool ActorEvent(uint32_t key) override {
        // Because ActorKey(n) is 0xE0000000 + 2n, halving the low 16 bits gives back n, so a timed
        // event for 3 logs "Event 3".
        calls.push_back("Event " + std::to_string((key & 0xFFFF) / 2));
        return true;
    }
    bool ActorBubble(uint32_t key, const std::wstring& text) override {
        // Actor 500 is refused so that a test can show a bubble the game does not know is dropped.
        if (key == CScriptPlayer::ActorKey(500))
            return false;  // not known to the game
        bubbles.push_back(text);
        return true;
    }
    bool ActorBusy(uint32_t) override { return actorBusy; }
    void SetHudHidden(bool hidden) override { calls.push_back(hidden ? "HideHud" : "ShowHud"); }
    void SceneEnd() override { calls.push_back("SceneEnd"); }
    std::wstring HeroName() override { return hero; }
    std::vector<std::wstring> bubbles;

    // Counts the logged calls that match exactly.
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};

class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { brunnet::SetLogFile(""); }
    // Runs updates of ms until playback ends or the limit; returns the updates run.
    int RunToEnd(int ms, int limit = 100000) {
        int n = 0;
        // The player clears m_mode when playback ends, which ends the loop.
        while (m_mode && n < limit) {
            m_player.Step(static_cast<uint32_t>(ms));
            ++n;
        }
        return n;
    }
    // The flags and the world are declared before m_player because members are initialised in
    // order and the player is built from them; the player and the tests read and write these four
    // flags both ways.
    bool m_mode = false, m_pause = false, m_done = false, m_lock = false;
    CFakeWorld m_world;
    CScriptPlayer m_player{&m_world, nullptr, STRU_SCRIPT_FLAGS{m_mode, m_pause, m_done, m_lock}};
};

TEST_F(ScriptPlayerTest, EqualDueTimesFireInCallOrderOneRecordPerListPerUpdate) {
    // Two events share the due time 100, and one is due at 50.
    m_player.AddTimedEvent(1, 100);
    m_player.AddTimedEvent(2, 100);
    m_player.AddTimedEvent(3, 50);
    // Sorting the lists starts playback, which sets m_mode.
    m_player.SortScriptLists();
    EXPECT_TRUE(m_mode);
    struct Case {
        uint32_t elapsed;
        std::vector<std::string> fired;
    };
    // The elapsed times bring the clock to 40, 60, 99, 100 and 101. Event 3 fires at 60 and event
    // 1 at 100; event 2, due at the same time, fires only on the next update.
    const std::vector<Case> kCases = {
        {40, {}}, {20, {"Event 3"}}, {39, {}}, {1, {"Event 1"}}, {1, {"Event 2"}},
    };
    for (const Case& c : kCases) {
        m_world.calls.clear();
        m_player.Step(c.elapsed);
        std::vector<std::string> events;
        for (const auto& call : m_world.calls)
            if (call.rfind("Event", 0) == 0)
                events.push_back(call);
        EXPECT_EQ(c.fired, events) << "clock " << m_player.Clock();
        // The last update ends playback and frees input, so the lock is checked only before it.
        if (&c != &kCases.back()) {
            EXPECT_TRUE(m_lock) << "input stays locked while playback runs";
        }
    }
    EXPECT_FALSE(m_mode) << "the update that fired the last item ended playback";
    EXPECT_FALSE(m_lock);
}

TEST_F(ScriptPlayerTest, FadeOnlyScriptEndsWhenTheFadeHasEnded) {
    // Fades in over 1000 ms, holds for 2000 ms and fades out over 1000 ms.
    m_player.StartScreenFade(1000, 2000, 1000, 0);
    m_player.SortScriptLists();
    std::vector<int> alphas;
    for (int i = 0; i < 3; ++i) {
        m_player.Step(100);
        // Each 100 ms update adds 100 × 255 / 1000 = 25 in integers, so three updates give 75
        // rather than the 76 of 300 × 255 / 1000.
        alphas.push_back(m_player.FadeAlpha());
    }
    EXPECT_EQ((std::vector<int>{25, 50, 75}), alphas) << "e * 255 / fade-in, in integers";
    const int updates = RunToEnd(100);
    EXPECT_EQ(0, m_player.FadePhase());
    EXPECT_FALSE(m_mode);
    EXPECT_FALSE(m_lock);
    EXPECT_EQ(1u, m_world.Count("SceneEnd"));
    // Reads the call just before SceneEnd, which must be ShowHud.
    EXPECT_EQ("ShowHud", m_world.calls.back() == "SceneEnd" ? m_world.calls[m_world.calls.size() - 2] : "")
        << "the interface comes back";
    // 255/25 -> 11 updates up, 2000 ms hold (20 updates), 11 down; the three above included.
    EXPECT_NEAR(42, updates + 3, 2);
}

TEST_F(ScriptPlayerTest, PausedClockHoldsAndLengthensTheFadeHold) {
    m_player.StartScreenFade(0, 1000, 0, 0);
    m_player.AddTimedEvent(1, 500);
    m_player.SortScriptLists();
    // With a fade-in of 0, the screen is fully dark after one update.
    m_player.Step(10);  // fade-in 0: black at once
    EXPECT_EQ(255, m_player.FadeAlpha());
    m_pause = true;
    // Fifty paused updates of 100 ms would pass the event's due time of 500 if the clock ran.
    for (int i = 0; i < 50; ++i)
        m_player.Step(100);
    EXPECT_EQ(10u, m_player.Clock()) << "the clock does not advance while paused";
    EXPECT_EQ(0u, m_world.Count("Event 1"));
    EXPECT_EQ(4, m_player.FadePhase()) << "the hold grew with the pause";
    m_pause = false;
    // Once unpaused, the clock reaches 500 and the event fires exactly once.
    RunToEnd(100);
    EXPECT_EQ(1u, m_world.Count("Event 1"));
}

TEST_F(ScriptPlayerTest, ItemsThatNeverBecomeReadyDoNotLockInputForever) {
    // With moveReady 0 the move never reports ready, so only the wait bound can end playback.
    m_world.moveReady = 0;  // the actor never reports ready
    m_player.AddScriptItem(1, 7, 10, 20, 5, 0);
    m_player.SortScriptLists();
    const int updates = RunToEnd(100, 1000);
    EXPECT_FALSE(m_mode);
    EXPECT_FALSE(m_lock);
    // Playback ends no sooner than kMaxWaitMs and within one second after it, with one item
    // counted as given up.
    EXPECT_GE(updates * 100, static_cast<int>(CScriptPlayer::kMaxWaitMs));
    EXPECT_LE(updates * 100, static_cast<int>(CScriptPlayer::kMaxWaitMs) + 1000);
    EXPECT_EQ(1u, m_player.GivenUpCount());
    EXPECT_EQ(1u, m_world.Count("Take 7"));
    EXPECT_EQ(1u, m_world.Count("Release 7")) << "actors touched by moves are given back at the end";
}

TEST_F(ScriptPlayerTest, BusyActorsHoldTheEndOnlyUpToTheBound) {
    m_world.actorBusy = true;
    // A record whose actor stays busy holds the end, but not past the wait bound.
    m_player.AddTimedRecord(3, 1, 2, 4, 5, 6, 0);
    m_player.SortScriptLists();
    const int updates = RunToEnd(100, 1000);
    EXPECT_FALSE(m_mode);
    EXPECT_LE(updates * 100, static_cast<int>(CScriptPlayer::kMaxWaitMs) + 1000);
}

TEST_F(ScriptPlayerTest, AStepEndsTheManagersUpdateOnlyWhileItWaits) {
    m_world.actorBusy = true;
    m_player.AddTimedRecord(3, 1, 2, 4, 5, 6, 0);
    m_player.AddTimedEvent(1, 500);
    m_player.SortScriptLists();
    // Step answers true only while the player is holding the end, which tells the caller to stop
    // its own update; with an event still due it answers false.
    EXPECT_FALSE(m_player.Step(100));  // items still due: the rest of the update runs
    // 100 + 500 puts the clock at 600, past the event's due time.
    m_player.Step(500);
    m_player.Step(100);
    EXPECT_TRUE(m_player.Step(100));  // everything fired, the busy actor holds the end
    m_world.actorBusy = false;
    // Once the actor is free, the end goes through and playback stops.
    EXPECT_FALSE(m_player.Step(100));
    EXPECT_FALSE(m_mode);
}

TEST_F(ScriptPlayerTest, BubblesNameTheHeroOnceAndUnknownActorsAreDropped) {
    // The first "/s" takes the hero's name and the second stays as it is. Actor 500 is unknown to
    // the world, so its bubble is dropped, and 150 characters are cut to 100.
    m_player.ShowFormatText(4, L"/s, /s!", 0);
    m_player.ShowFormatText(500, L"nobody hears", 0);
    m_player.ShowFormatText(5, std::wstring(150, L'x'), 0);
    m_player.SortScriptLists();
    RunToEnd(10);
    EXPECT_EQ((std::vector<std::wstring>{L"阿明, /s!", std::wstring(100, L'x')}), m_world.bubbles);
    // 0x20000000 × 7 + 8 = 0xE0000008, which is 0xE0000000 + 2 × 4 for actor 4.
    EXPECT_EQ(0x20000000u * 7u + 8u, CScriptPlayer::ActorKey(4)) << "0xE0000000 + 2n";
}

TEST_F(ScriptPlayerTest, SkipJumpsTheClockToTheNextDueItem) {
    m_player.AddTimedEvent(1, 5000);
    m_player.AddTimedEvent(2, 9000);
    m_player.SortScriptLists();
    // After 10 ms the skip moves the clock to 5000, the first due time, and the next update fires
    // event 1; the second skip moves it to 9000.
    m_player.Step(10);
    m_player.SkipScriptStep();
    EXPECT_EQ(5000u, m_player.Clock());
    m_player.Step(1);
    EXPECT_EQ(1u, m_world.Count("Event 1"));
    m_player.SkipScriptStep();
    EXPECT_EQ(9000u, m_player.Clock());
}

// Builds a dialogue for the fixed speaker that starts a new page, with the given dwell and due
// time.
CScriptPlayer::STRU_DIALOGUE Dialogue(const std::wstring& text, int16_t dwell, uint32_t due) {
    CScriptPlayer::STRU_DIALOGUE d;
    d.text = text;
    d.dwell = dwell;
    d.speaker = L"老人";
    d.due = due;
    d.newPage = 1;
    return d;
}

TEST_F(ScriptPlayerTest, DialogueTypesLinesAndTheSkipCompletesThenAdvances) {
    m_player.ShowScriptText(Dialogue(L"abcdef\nsecond", 0, 0));
    m_player.SortScriptLists();
    // Starting a dialogue pauses the script clock and puts the dialogue in state 4.
    m_player.Step(10);  // starts: the page is set up and the clock pauses
    EXPECT_TRUE(m_pause);
    EXPECT_EQ(4, m_player.DialogueState());
    // Each update of 151 ms types one character, so three updates show "abc".
    for (int i = 0; i < 3; ++i)
        m_player.Step(151);  // one character a tick of more than 150 ms
    EXPECT_EQ(3u, m_player.DialogueShown());
    m_player.SkipScriptStep();
    EXPECT_EQ(6u, m_player.DialogueShown()) << "a half-typed line is shown whole";
    // The line is already whole, so five more updates type nothing and, with dwell 0, do not move
    // on.
    for (int i = 0; i < 5; ++i)
        m_player.Step(151);
    EXPECT_EQ(1u, m_player.DialogueLine()) << "dwell 0: the complete line waits for the skip";
    m_player.SkipScriptStep();
    // Skipping a complete line moves to the next one.
    EXPECT_EQ(2u, m_player.DialogueLine());
    m_player.SkipScriptStep();  // shows "second" whole
    m_player.SkipScriptStep();  // after the last line the dialogue ends
    // Ending the dialogue lifts the pause, so playback can then run out.
    m_player.Step(10);
    EXPECT_FALSE(m_pause);
    RunToEnd(10, 100);
    EXPECT_FALSE(m_mode);
}

TEST_F(ScriptPlayerTest, DialogueDwellRunsDownFromTheTickThatCompletesTheLine) {
    m_player.ShowScriptText(Dialogue(L"ab\ncd", 300, 0));
    m_player.SortScriptLists();
    m_player.Step(10);
    m_player.Step(151);  // a
    // The dwell starts counting down on the tick that completes the line, 150 per tick.
    m_player.Step(151);  // b: complete, dwell 300 -> 150
    EXPECT_EQ(1u, m_player.DialogueLine());
    m_player.Step(151);  // dwell 150 -> 0: next line
    EXPECT_EQ(2u, m_player.DialogueLine());
    for (int i = 0; i < 6; ++i)
        m_player.Step(151);
    EXPECT_EQ(2u, m_player.DialogueLine()) << "the dwell ran down to exactly 0: later lines wait for the skip";
    EXPECT_EQ(4, m_player.DialogueState());
}

TEST_F(ScriptPlayerTest, PictureShowSkipJumpsThroughItsPhases) {
    CScriptPlayer::STRU_PICTURE p;
    p.backPicture = L"pic/back.jpg";
    p.picture = L"pic/pic.jpg";
    p.width = 200;
    p.height = 100;
    p.reveal = 2;
    p.stepTime = 1000;
    p.backFadeIn = 1000;
    p.hold = 1000;
    p.backFadeOut = 1000;
    p.picFadeOut = 1000;
    m_player.AddScriptPicture(p, 0);
    m_player.SortScriptLists();
    // 100 ms into a 1000 ms backdrop fade-in gives 100 × 255 / 1000 = 25.
    m_player.Step(100);
    EXPECT_EQ(1, m_player.PictureState());
    EXPECT_EQ(25, m_player.BackdropAlpha());
    const std::vector<std::pair<int, int>> kSkips = {{2, 255}, {3, 255}, {5, 0}, {6, 0}};
    // Each skip jumps the show to its next phase in turn: 2, 3, 5 and 6.
    for (const auto& [state, alpha] : kSkips) {
        m_player.SkipScriptStep();
        EXPECT_EQ(state, m_player.PictureState());
    }
    // One more update after the last phase ends the show at state 0.
    m_player.Step(10);
    EXPECT_EQ(0, m_player.PictureState());
    RunToEnd(10, 100);
    EXPECT_FALSE(m_mode);
}

// A map view whose position moves where it is told, unless it is stuck.
class CViewWorld : public CFakeWorld {
public:
    // The view starts at (100, 100), and a stuck view ignores every SetViewPosition.
    int32_t x = 100, y = 100;
    bool stuck = false;
    bool GetViewPosition(int32_t* px, int32_t* py) override {
        *px = x;
        *py = y;
        return true;
    }
    void SetViewPosition(int32_t nx, int32_t ny) override {
        if (!stuck) {
            x = nx;
            y = ny;
        }
    }
    // A cell maps to ten times its coordinates on screen.
    void CellToScreen(int32_t cx, int32_t cy, int32_t* sx, int32_t* sy) override {
        *sx = cx * 10;
        *sy = cy * 10;
    }
};

TEST(ScriptEffects, CameraPanBringsTheCellToTheCentreOrGivesUpOnAStuckView) {
    struct Case {
        bool stuck;
        int32_t endX, endY;
        uint32_t givenUp;
    };
    // A free view ends at its start plus the offset (500, 400); a stuck one stays at (100, 100)
    // and the pan is counted as given up.
    const std::vector<Case> kCases = {{false, 100 + 500, 100 + 400, 0}, {true, 100, 100, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stuck);
        bool mode = false, pause = false, done = false, lock = false;
        CViewWorld world;
        world.stuck = c.stuck;
        CScriptPlayer player(&world, nullptr, STRU_SCRIPT_FLAGS{mode, pause, done, lock});
        // Cell (100, 80) is at screen (1000, 800); on 800 x 600 the offset is that less half the
        // screen less the view's position: (500, 400).
        player.FocusMapCell(100, 100, 80, 0);
        player.SortScriptLists();
        int updates = 0;
        // The loop is capped at 2000 updates so that a pan that never arrives cannot hang the
        // test.
        while (mode && updates++ < 2000)
            player.Step(100);
        EXPECT_FALSE(mode);
        EXPECT_EQ(c.endX, world.x);
        EXPECT_EQ(c.endY, world.y);
        EXPECT_EQ(c.givenUp, player.GivenUpCount());
    }
}

TEST(ScriptEffects, LetterboxOnAWideScreenScalesItsBands) {
    // A 1024 × 768 screen, so band sizes given for 600 lines scale by 768 / 600.
    STRU_RENDER_PARAM param{0, nullptr, 1024, 768, 32, 2, 1, 1};
    ASSERT_TRUE(CreateRenderer(&param));
    bool mode = false, pause = false, done = false, lock = false;
    CFakeWorld world;
    CScriptPlayer player(&world, GetRenderer(), STRU_SCRIPT_FLAGS{mode, pause, done, lock});
    player.StartScreenEffect(0, 1000, 60, 60);
    player.StartScreenBars(400, 1000, 400, 0);
    player.SortScriptLists();
    for (int i = 0; i < 7; ++i)
        player.Step(100);
    EXPECT_EQ(4, player.LetterboxPhase());
    EXPECT_EQ(76, player.LetterboxTop().bottom) << "60 * 768 / 600";
    EXPECT_EQ(768 - 76, player.LetterboxBottom().top);
    EXPECT_EQ(4, player.BarsPhase()) << "bars met at the centre after 400 ms";
    // The bars meet at the screen centre, x 512 and y 384.
    EXPECT_EQ(512, player.BarRect(0).right);
    EXPECT_EQ(384, player.BarRect(3).top);
    player.DrawScriptEffects();
    EXPECT_EQ(6u, moltra::CountRenderCalls("DrawBar")) << "two bands and four bars";
    int updates = 0;
    while (mode && updates++ < 1000)
        player.Step(100);
    EXPECT_FALSE(mode);
    EXPECT_EQ(0, player.LetterboxPhase());
    EXPECT_EQ(0, player.BarsPhase());
    // The player's handles are freed while the renderer still exists, and only then is the
    // renderer released.
    player.FreeHandles();
    ReleaseRenderer();
}

}  // namespace
