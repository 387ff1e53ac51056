// Screen message regions: lines slide in one after another, move by 28 pixels, live and fade.
#include <gtest/gtest.h>

#include "wnd/ScreenMsgMgr.h"

namespace {

// Makes a heap line with the given text and lifetime and prepares it for an 800-pixel width with
// no font; the region holds it once it is added.
STRU_SCREEN_MSG_ITEM* Line(const wchar_t* text, int32_t lifetime) {
    auto* item = new STRU_SCREEN_MSG_ITEM;
    item->SetText(text);
    item->nLifetime = lifetime;
    CGuiScreenMsgRgn::Prepare(*item, nullptr, 800);
    return item;
}

// Runs the given number of updates of 16 ms each, about 60 per second.
void Frames(CGuiScreenMsgRgn& region, int frames, uint32_t ms = 16) {
    for (int i = 0; i < frames; ++i)
        region.Update(ms);
}

TEST(ScreenRegion, LinesEnterOneAfterAnotherAndMoveUpByTwentyEight) {
    // The second argument is where lines start: the first line sits at y 120 until it moves.
    CGuiScreenMsgRgn region(0, 120);
    STRU_SCREEN_MSG_ITEM* first = Line(L"one", 10000);
    region.Add(first);
    region.Add(Line(L"two", 10000));
    region.Add(Line(L"three", 10000));
    // Only one line slides in at a time; the others wait their turn.
    EXPECT_EQ(region.ActiveLines().size(), 1u);
    EXPECT_EQ(region.WaitingLines().size(), 2u);
    EXPECT_EQ(first->nBaseY, 120);
    int frames = 0;
    // The loop is capped at 1000 updates so that a line that never moves ends the test instead of
    // hanging it.
    while (first->nBaseY == 120 && frames < 1000) {
        region.Update(16);
        ++frames;
    }
    EXPECT_EQ(first->nBaseY, 92);
    // The next line starts its slide in the same update.
    EXPECT_EQ(region.ActiveLines().size(), 2u);
    Frames(region, 200);
    EXPECT_EQ(region.ActiveLines().size(), 3u);
    EXPECT_TRUE(region.WaitingLines().empty());
    // Each of the three arrivals moved the first line up by 28, giving 120 − 84 = 36, and the
    // newest line rests at 92.
    EXPECT_EQ(first->nBaseY, 120 - 3 * 28);
    EXPECT_EQ(region.ActiveLines().back()->nBaseY, 92);
}

TEST(ScreenRegion, ShortLinesFadeAfterTheirLifetimeThenLeave) {
    CGuiScreenMsgRgn region(220, 300);
    STRU_SCREEN_MSG_ITEM* line = Line(L"b", 2000);
    region.Add(line);
    // 60 updates of 16 ms make 960 ms, under the 2000 ms lifetime; 70 more bring the total to 2080
    // ms.
    Frames(region, 60);  // slide over, about 1 s
    EXPECT_FALSE(line->bFading);
    Frames(region, 70);  // past 2 s
    EXPECT_TRUE(line->bFading);
    EXPECT_LT(line->fAlpha, 1.f);
    Frames(region, 100);  // 1.5 s fade
    EXPECT_TRUE(region.ActiveLines().empty());
}

TEST(ScreenRegion, ALinePushedAboveTheTopFadesAtOnce) {
    // Starting at y 60, three moves of 28 take the first line to −24, above the top of the screen.
    CGuiScreenMsgRgn region(0, 60);
    STRU_SCREEN_MSG_ITEM* first = Line(L"a", 10000);
    region.Add(first);
    region.Add(Line(L"b", 10000));
    region.Add(Line(L"c", 10000));
    Frames(region, 150);
    EXPECT_LT(first->nBaseY, 0);
    EXPECT_TRUE(first->bFading || first->bDone);
}

TEST(ScreenRegion, LinksSplitTheLineIntoRunsWithinTheText) {
    STRU_SCREEN_MSG_ITEM item;
    item.SetText(L"get [sword] now");
    item.dwColour = 0xFF00FF00u;
    item.byLinkCount = 2;
    // The link starts at character 4 and is 7 long, covering "[sword]"; the second link lies past
    // the text, so only three runs result.
    item.links[0] = {4, 7, 0xFFFF0000u};
    item.links[1] = {200, 50, 0xFF0000FFu};  // past the text: cut away
    CGuiScreenMsgRgn::Prepare(item, nullptr, 800);
    ASSERT_EQ(item.nRunCount, 3);
    EXPECT_EQ(item.RunText(0), L"get ");
    EXPECT_EQ(item.RunText(1), L"[sword]");
    EXPECT_EQ(item.dwRunColour[1], 0xFFFF0000u);
    EXPECT_EQ(item.RunText(2), L" now");
}

TEST(ScreenRegion, ClearReleasesEveryLine) {
    CGuiScreenMsgRgn region(0, 120);
    for (int i = 0; i < 4; ++i)
        region.Add(Line(L"x", 10000));
    region.Clear();
    EXPECT_TRUE(region.ActiveLines().empty());
    EXPECT_TRUE(region.WaitingLines().empty());
    EXPECT_FALSE(region.IsSliding());
}

TEST(ScreenRegion, SmoothDampApproachesWithoutOvershootInOneStep) {
    float velocity = 0.f;
    // One 16 ms step from 0 toward 33 with a 0.375 s smooth time lands between the two and leaves
    // a positive velocity.
    const float value = SmoothDamp(velocity, 0.f, 33.f, 0.375f, 0.016f);
    EXPECT_GT(value, 0.f);
    EXPECT_LT(value, 33.f);
    EXPECT_GT(velocity, 0.f);
}

}  // namespace
