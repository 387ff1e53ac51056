// The canvas: drawing limited to dirty rectangles, presenting, and the screen presenter.
#include <gtest/gtest.h>

#include "ScreenPresenter.h"
#include "TestUtil.h"

using namespace pictel;
using namespace pictel::test;

namespace {

// Scans every row and column of the surface and counts the positions whose Px value equals colour;
// the tests use it to measure how far a draw reached.
int Count(ISurface* s, uint16_t colour) {
    int n = 0;
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x) n += Px(s, x, y) == colour;
    return n;
}

// Each test gets a fresh canvas bound to a 40 x 30 surface filled with 0. SetUp binds the target
// before the test body runs, so the canvas has its size and its dirty-list bounds from the start.
struct CanvasFixture : ::testing::Test {
    Ptr<CCanvas> canvas{new CCanvas()};
    Ptr<CSurface565> target = Surface(40, 30, 0);
    void SetUp() override { canvas->SetTarget(target.get()); }
};

// With no target the canvas is invalid, and Blit, Fill, Create and PresentToDC all return 0. Any
// point counts as transparent. An invalidation is dropped because the dirty list has no bounds
// yet. Binding the canvas to itself is refused: it returns nullptr and the canvas stays invalid.
TEST(CanvasEmpty, WithoutTargetNothingWorks) {
    Ptr<CCanvas> c(new CCanvas());
    auto src = Surface(2, 2, 1);
    EXPECT_EQ(c->IsValid(), 0);
    EXPECT_EQ(c->Blit(0, 0, src.get(), 0), 0);
    EXPECT_EQ(c->Fill(0, nullptr), 0);
    EXPECT_EQ(c->Create(4, 4), 0);
    gdi::CMemoryWindow win(4, 4);
    EXPECT_EQ(c->PresentToDC(win.AcquireDC(), 0, 0, 0, 0, 4, 4), 0);
    POINT p{0, 0};
    EXPECT_EQ(c->IsTransparentAt(&p), 1);
    EXPECT_EQ(c->LoadGfImage(nullptr, 0), 1);
    c->InvalidateXYWH(0, 0, 10, 10);
    EXPECT_EQ(c->GetDirtyList()->GetCount(), 0) << "no bounds yet: dropped";
    EXPECT_EQ(c->SetTarget(c.get()), nullptr);
    EXPECT_EQ(c->IsValid(), 0) << "a canvas does not draw on itself";
}

// The fixture's dirty list starts empty, so each call succeeds (returns 1) but changes no pixel,
// because drawing only reaches dirty rectangles.
TEST_F(CanvasFixture, EmptyListDrawsNothing) {
    auto src = Surface(40, 30, 0xFFFF);
    EXPECT_EQ(canvas->Blit(0, 0, src.get(), 0), 1);
    EXPECT_EQ(canvas->FillRectMode(RECT{0, 0, 40, 30}, 0xFFFF, 0, 0), 1);
    EXPECT_EQ(canvas->SetPixel(3, 3, 0xFFFF), 1);
    EXPECT_EQ(Count(target.get(), 0xFFFF), 0);
}

// The two marks cover 4 x 3 = 12 and 5 x 5 = 25 pixels, so a full-size white blit lights 37. Right
// and bottom edges are exclusive: (6,2) lies just outside the first rectangle and stays 0.
TEST_F(CanvasFixture, DrawsOnlyInsideDirtyRectangles) {
    canvas->InvalidateXYWH(2, 2, 4, 3);      // (2,2)-(6,5)
    canvas->InvalidateXYWH(20, 10, 5, 5);    // (20,10)-(25,15)
    auto src = Surface(40, 30, 0xFFFF);
    ASSERT_EQ(canvas->Blit(0, 0, src.get(), 0), 1);
    EXPECT_EQ(Count(target.get(), 0xFFFF), 12 + 25);
    EXPECT_EQ(Px(target.get(), 2, 2), 0xFFFF);
    EXPECT_EQ(Px(target.get(), 6, 2), 0);
    EXPECT_EQ(Px(target.get(), 24, 14), 0xFFFF);

    // A line across both rectangles lands in each at the target's coordinates.
    canvas->DrawLine(POINT{0, 3}, POINT{40, 3}, 0x1111, 0, 0);
    // The line runs along y = 3, which only the first rectangle (y 2..4) contains. It is drawn at
    // x 2..5, and (1,3), outside every mark, stays 0.
    EXPECT_EQ(Px(target.get(), 3, 3), 0x1111);
    EXPECT_EQ(Px(target.get(), 1, 3), 0);
    canvas->FillRectMode(RECT{22, 0, 30, 12}, 0x2222, 0, 0);
    // The fill (22,0)-(30,12) meets the second mark (20,10)-(25,15) in (22,10)-(25,12), which is 3
    // wide and 2 high, so 6 pixels.
    EXPECT_EQ(Count(target.get(), 0x2222), 3 * 2);
    // A fill rectangle that meets no dirty rectangle fills nothing and succeeds.
    RECT away{30, 20, 35, 25};
    EXPECT_EQ(canvas->Fill(0x3333, &away), 1);
    EXPECT_EQ(Count(target.get(), 0x3333), 0);
    RECT part{4, 0, 100, 100};
    EXPECT_EQ(canvas->Fill(0x4444, &part), 1);
    // (4,0)-(100,100) meets the first mark in (4,2)-(6,5), 2 x 3 = 6 pixels, and covers the whole
    // second mark, 25 pixels. That gives 31 and also overwrites the earlier 0x2222 pixels.
    EXPECT_EQ(Count(target.get(), 0x4444), 2 * 3 + 25);
}

// The 30 x 1 sprite is drawn at (2,5). The mark (0,5)-(5,6) lets x 2..4 through (3 pixels), and
// (10,5)-(15,6) lets 5 through, for 8 in all. (1,5) is left of the sprite and (7,5) falls between
// the marks, so both stay 0.
TEST_F(CanvasFixture, SpriteAcrossTwoRectangles) {
    std::vector<uint16_t> pal{0x0700};
    auto file = GfFile(30, 1, pal, 1, 0, SpriteRow({0x80 + 29, 0}));
    Ptr<CRleSpriteSurface> sprite(new CRleSpriteSurface());
    ASSERT_EQ(sprite->LoadBmp(file.data(), file.size()), 1);
    canvas->InvalidateXYWH(0, 5, 5, 1);
    canvas->InvalidateXYWH(10, 5, 5, 1);
    ASSERT_EQ(canvas->DrawSprite(2, 5, sprite.get(), 0), 1);
    EXPECT_EQ(Count(target.get(), 0x0700), 3 + 5);
    EXPECT_EQ(Px(target.get(), 1, 5), 0);
    EXPECT_EQ(Px(target.get(), 2, 5), 0x0700);
    EXPECT_EQ(Px(target.get(), 7, 5), 0);
}

// In the full-redraw state the whole target is drawable. A 3 x 3 blit at (37,27) ends exactly at
// 40 and 30, so all 9 pixels land. Presenting then sends one rectangle spanning the full 40 width,
// and the window shows the corner pixel (39,29).
TEST_F(CanvasFixture, FullRedrawGoesOnceToTheTarget) {
    canvas->InvalidateAll();
    auto src = Surface(3, 3, 0xFFFF);
    EXPECT_EQ(canvas->Blit(37, 27, src.get(), 0), 1);
    EXPECT_EQ(Count(target.get(), 0xFFFF), 9);
    gdi::CMemoryWindow win(40, 30);
    EXPECT_EQ(canvas->PresentToDC(win.AcquireDC(), 0, 0, 0, 0, 40, 30), 1);
    ASSERT_EQ(win.Presented().size(), 1u);
    EXPECT_EQ(win.Presented()[0].right, 40);
    EXPECT_EQ(win.Pixel(39, 29), 0xFFFF);
}

TEST_F(CanvasFixture, PresentsOnlyDirtyParts) {
    // The mark (10,10) reaches x = 100, but the stored rectangle is cut to the target's width of
    // 40.
    canvas->InvalidateXYWH(10, 10, 90, 10);
    ASSERT_EQ(canvas->GetDirtyList()->GetCount(), 1);
    RECT r = *canvas->GetDirtyList()->GetFirst();
    EXPECT_EQ(r.right, 40) << "clipped to the target";
    canvas->ClearDirty();
    canvas->InvalidateXYWH(1, 1, 2, 2);
    canvas->InvalidateXYWH(30, 20, 4, 4);
    // The target is filled directly, not through the canvas, so the whole surface changes. Only
    // the two marked parts reach the window.
    target->Fill(0x5555, nullptr);
    gdi::CMemoryWindow win(100, 100);
    // Going by the expected values, the area is placed at (50,60) and limited to 32 x 30.
    // (1,1)-(3,3) lands at (51,61). (30,20)-(34,24) is cut at x = 32 and lands at x 80..82.
    // (50,60) shows source (0,0), which is not marked, so it stays 0.
    EXPECT_EQ(canvas->PresentToDC(win.AcquireDC(), 50, 60, 0, 0, 32, 30), 1);
    ASSERT_EQ(win.Presented().size(), 2u);
    EXPECT_EQ(win.Presented()[0].left, 51);
    EXPECT_EQ(win.Presented()[0].top, 61);
    EXPECT_EQ(win.Presented()[1].left, 80);
    EXPECT_EQ(win.Presented()[1].right, 82) << "cut to the presented area";
    EXPECT_EQ(win.Pixel(51, 61), 0x5555);
    EXPECT_EQ(win.Pixel(50, 60), 0);
}

TEST_F(CanvasFixture, ListsAndSingleListMode) {
    RECT r{0, 0, 5, 5};
    // The canvas starts in single-list mode. InvalidateBoth leaves the present list empty, yet
    // IsPresentDirty reports the rectangle.
    canvas->InvalidateBoth(&r);
    EXPECT_EQ(canvas->GetPresentList()->GetCount(), 0);
    EXPECT_EQ(canvas->IsPresentDirty(&r), 1);
    canvas->SetSingleList(0);
    // Once the lists are separate, the earlier mark is no longer seen as present-dirty, and the
    // next InvalidateBoth puts it into the present list.
    EXPECT_EQ(canvas->IsPresentDirty(&r), 0);
    canvas->InvalidateBoth(&r);
    EXPECT_EQ(canvas->GetPresentList()->GetCount(), 1);
    // Setting a target hands back the old one and keeps the marks.
    auto other = Surface(10, 10, 0);
    EXPECT_EQ(canvas->SetTarget(other.get()), target.get());
    // Re-adding the same rectangle left a single entry. The marks survive the target change, while
    // the reported width follows the new 10 x 10 surface.
    EXPECT_EQ(canvas->GetDirtyList()->GetCount(), 1);
    EXPECT_EQ(canvas->GetWidth(), 10);
    canvas->ValidateBoth(&r);
    EXPECT_EQ(canvas->IsDirty(&r), 0);
}

TEST_F(CanvasFixture, OutlinesGoStraightToTheOtherTarget) {
    // This first call drains debug text left over from earlier, so the check below sees only what
    // DrawDirtyOutlines writes.
    gdi::TakeDebugOutput();
    canvas->InvalidateXYWH(2, 2, 3, 3);
    canvas->InvalidateXYWH(10, 2, 3, 3);
    Ptr<CCanvas> viewer(new CCanvas());
    auto screen = Surface(20, 10, 0);
    viewer->SetTarget(screen.get());
    // The viewer has no marks of its own, yet the outlines appear on its surface. Each rectangle's
    // outline is drawn as the test expects: (2,2) and (10,3) lie on the outlines, and (4,4) stays
    // 0.
    canvas->DrawDirtyOutlines(viewer.get(), 0xFFFF);
    auto text = gdi::TakeDebugOutput();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0], "Dirty rect count is 2\r\n");
    EXPECT_EQ(Px(screen.get(), 2, 2), 0xFFFF);
    EXPECT_EQ(Px(screen.get(), 4, 4), 0);
    EXPECT_EQ(Px(screen.get(), 10, 3), 0xFFFF);
}

TEST_F(CanvasFixture, CanvasToCanvasBlits) {
    Ptr<CCanvas> other(new CCanvas());
    auto pic = Surface(40, 30, 0x7777);
    other->SetTarget(pic.get());
    canvas->InvalidateAll();
    // A canvas can be a blit destination. The copy goes through the receiving canvas's clipping,
    // which here is a full redraw. A plain surface as destination is refused with 0.
    EXPECT_EQ(other->BlitTo(canvas.get(), 0, 0, 0), 1);
    EXPECT_EQ(Px(target.get(), 5, 5), 0x7777);
    EXPECT_EQ(other->BlitTo(target.get(), 0, 0, 0), 0) << "the destination must be a canvas";
}

// ---- screen presenter ----

struct FakeClock {
    // Fake milliseconds start at 1000. Each sleep advances now by its length and counts one call
    // in sleeps, so waiting can be checked without real time passing.
    uint32_t now = 1000;
    int sleeps = 0;
    FakeClock() {
        // The hooks capture this, so the clock object must outlive every Present made while it is
        // installed.
        gdi::SetClockForTests([this] { return now; }, [this](uint32_t ms) {
            now += ms;
            ++sleeps;
        });
    }
    // Clears both hooks so that no later test calls into a destroyed clock.
    ~FakeClock() { gdi::SetClockForTests(nullptr, nullptr); }
};

TEST(Presenter, InitAndFirstFrameShowsEverything) {
    FakeClock clock;
    // Resets the counters shared between presenters, so this test does not depend on presenters
    // made by earlier tests.
    CScreenPresenter::ResetSharedCounters();
    Ptr<CScreenPresenter> p(new CScreenPresenter());
    // Init fails without a window, and the canvas stays unbound.
    EXPECT_EQ(p->Init(nullptr, 0, 0, 10, 10), 0);
    EXPECT_EQ(p->GetCanvas()->IsValid(), 0);
    gdi::CMemoryWindow win(50, 40);
    ASSERT_EQ(p->Init(&win, 5, 6, 20, 10), 1);
    p->GetCanvas()->Fill(0x1234, nullptr);
    // The first frame copies the whole 20 x 10 area at (5,6): bottom is 6 + 10 = 16, and the last
    // pixel is (5+19, 6+9) = (24,15). No DC stays open afterwards.
    EXPECT_EQ(p->Present(), 1);
    ASSERT_EQ(win.Presented().size(), 1u);
    EXPECT_EQ(win.Presented()[0].left, 5);
    EXPECT_EQ(win.Presented()[0].bottom, 16);
    EXPECT_EQ(win.Pixel(24, 15), 0x1234);
    EXPECT_EQ(win.OpenDCs(), 0);
    // Nothing marked: nothing copied. One mark: only that part.
    win.ClearLog();
    EXPECT_EQ(p->Present(), 1);
    EXPECT_TRUE(win.Presented().empty());
    p->GetCanvas()->InvalidateXYWH(1, 1, 2, 2);
    // With only (1,1)-(3,3) marked, the fill reaches just that part, and only it is copied, to
    // window (6,7). Window (5,6), which shows canvas (0,0), keeps the first frame's colour.
    p->GetCanvas()->Fill(0x4321, nullptr);
    p->Present();
    ASSERT_EQ(win.Presented().size(), 1u);
    EXPECT_EQ(win.Presented()[0].left, 6);
    EXPECT_EQ(win.Pixel(6, 7), 0x4321);
    EXPECT_EQ(win.Pixel(5, 6), 0x1234);
}

TEST(Presenter, FrameLimiterCarriesLateTime) {
    FakeClock clock;
    Ptr<CScreenPresenter> p(new CScreenPresenter());
    gdi::CMemoryWindow win(8, 8);
    ASSERT_EQ(p->Init(&win, 0, 0, 8, 8), 1);
    // 40 frames a second gives a period of 1000 / 40 = 25 ms.
    p->SetFrameLimit(40);  // 25 ms
    const uint32_t start = clock.now;
    p->Present();
    EXPECT_EQ(clock.now - start, 25u) << "the first frame waits out its period in 5 ms sleeps";
    EXPECT_EQ(clock.sleeps, 5);
    // A frame 30 ms late starts the next period 5 ms in.
    clock.now += 30;
    const uint32_t late = clock.now;
    p->Present();
    // The frame arrived 30 ms into a 25 ms period, so it does not wait, and the 5 ms overrun is
    // carried into the next period. That period therefore waits only 25 - 5 = 20 ms.
    EXPECT_EQ(clock.now, late);
    p->Present();
    EXPECT_EQ(clock.now - late, 20u);
    // More than a second late restarts the timing from zero.
    clock.now += 2000;
    const uint32_t veryLate = clock.now;
    p->Present();
    p->Present();
    // After a 2000 ms gap the carried time is discarded. The two presents together wait one plain
    // 25 ms period instead of catching up.
    EXPECT_EQ(clock.now - veryLate, 25u);
    p->EnableFrameLimit(0);
    const uint32_t free = clock.now;
    p->Present();
    EXPECT_EQ(clock.now, free);
}

TEST(Presenter, FrameRateOverlay) {
    FakeClock clock;
    CScreenPresenter::ResetSharedCounters();
    Ptr<CScreenPresenter> p(new CScreenPresenter());
    gdi::CMemoryWindow win(120, 40);
    ASSERT_EQ(p->Init(&win, 0, 0, 120, 40), 1);
    // With no frame limit, presents never sleep, so only the manual clock steps below move time.
    p->ShowFrameRate(1);
    p->Present();
    // Before a full second has passed the shown rate is 0, and the overlay is drawn starting near
    // (10,10).
    EXPECT_EQ(p->ShownFrameRate(), 0);
    EXPECT_EQ(win.Pixel(10 + 1, 10 + 4), 0xFFFF) << "the overlay text starts with the F of \"Frame: 0\"";
    for (int i = 0; i < 9; ++i) {
        clock.now += 100;
        p->Present();
    }
    EXPECT_EQ(p->ShownFrameRate(), 0);
    clock.now += 100;
    p->Present();
    // The eleventh present comes exactly 1000 ms after the first, and the rate shown is 11: the 1
    // + 9 + 1 frames counted over that second.
    EXPECT_EQ(p->ShownFrameRate(), 11);
    // The overlay's place is marked for the next frame.
    EXPECT_EQ(p->GetCanvas()->GetDirtyList()->GetCount(), 1);
}

TEST(Presenter, SizeAndPaintMessages) {
    FakeClock clock;
    Ptr<CScreenPresenter> p(new CScreenPresenter());
    gdi::CMemoryWindow win(60, 60);
    // Before Init, size and paint messages are accepted (they return 1) and do nothing.
    EXPECT_EQ(p->OnMessage(&win, gdi::WM_SIZE, 0, (20 << 16) | 20), 1) << "unbound";
    EXPECT_EQ(p->OnMessage(&win, gdi::WM_PAINT, 0, 0), 1);
    ASSERT_EQ(p->Init(&win, 10, 10, 20, 20), 1);
    ISurface* before = p->GetCanvas()->GetTarget();
    // The message value packs height in the high 16 bits and width in the low 16. A minimized size
    // is ignored, so the width stays 20.
    EXPECT_EQ(p->OnMessage(&win, gdi::WM_SIZE, gdi::SIZE_MINIMIZED, (5 << 16) | 5), 1);
    EXPECT_EQ(p->GetCanvas()->GetWidth(), 20);
    EXPECT_EQ(p->OnMessage(&win, gdi::WM_SIZE, 0, (20 << 16) | 20), 1);
    // (15 << 16) | 30 resizes the canvas to 30 wide and 15 high. The target pointer is unchanged,
    // so the surface is resized in place.
    EXPECT_EQ(p->OnMessage(&win, gdi::WM_SIZE, 0, (15 << 16) | 30), 1);
    EXPECT_EQ(p->GetCanvas()->GetWidth(), 30);
    EXPECT_EQ(p->GetCanvas()->GetHeight(), 15);
    EXPECT_EQ(p->GetCanvas()->GetTarget(), before);
    p->GetCanvas()->Fill(0x0F0F, nullptr);
    win.InvalidateRect(RECT{0, 0, 60, 60});
    win.ClearLog();
    // Painting copies the whole resized canvas at (10,10): right is 10 + 30 = 40 and bottom is 10
    // + 15 = 25. Window (9,10) is outside it and stays 0.
    EXPECT_EQ(p->OnMessage(&win, gdi::WM_PAINT, 0, 0), 1);
    ASSERT_EQ(win.Presented().size(), 1u);
    EXPECT_EQ(win.Presented()[0].left, 10);
    EXPECT_EQ(win.Presented()[0].right, 40);
    EXPECT_EQ(win.Presented()[0].bottom, 25);
    EXPECT_EQ(win.Pixel(9, 10), 0);
    EXPECT_EQ(win.OpenDCs(), 0);
    // A message the presenter does not handle still returns 1.
    EXPECT_EQ(p->OnMessage(&win, 0x0200, 0, 0), 1);
}

}  // namespace
