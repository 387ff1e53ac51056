/*
 * GoogleTest cases for the gdi layer: text metrics and drawing into a 565 DIB section, clipped
 * block transfers into a memory window, paint-region merging, the replaceable test clock,
 * debug-string capture, and the X11 window when a display exists. `Info565` builds the 16-bit
 * bitfield header every test uses. `TextDc` bundles a memory DC with a DIB and font so tests can
 * count drawn pixels.
 */
#include "gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace gdi;

namespace {

// A negative height passed in gives top-down rows, as in DIB convention. The three masks are the
// standard 565 red, green and blue fields.
BITMAPINFO Info565(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = 40;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 16;
    bi.bmiHeader.biCompression = BI_BITFIELDS;
    bi.bmiColors[0] = 0xF800;
    bi.bmiColors[1] = 0x07E0;
    bi.bmiColors[2] = 0x001F;
    return bi;
}

// White text on a black (zero) background means any nonzero pixel is ink. The destructor deletes
// the DC before the objects selected into it.
struct TextDc {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreatePixelFont(16);
    HBITMAP dib = nullptr;
    uint16_t* bits = nullptr;
    TextDc(int w, int h) {
        BITMAPINFO bi = Info565(w, -h);
        void* p = nullptr;
        dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint16_t*>(p);
        SelectObject(dc, dib);
        SelectObject(dc, font);
        SetTextColor(dc, 0xFFFFFF);
        SetBkColor(dc, 0);
    }
    ~TextDc() {
        DeleteDC(dc);
        DeleteObject(dib);
        DeleteObject(font);
    }
    int Ink() const {
        int n = 0;
        // This treats the DIB as contiguous pixels; 16-bit rows of width 64 are 128 bytes, already
        // 4-byte aligned, so there is no row padding.
        for (int i = 0; i < dib->Width() * dib->Height(); ++i) n += bits[i] != 0;
        return n;
    }
};

}  // namespace

TEST(GdiText, MeasuresAndDrawsLatinAndChineseWhiteOnBlack) {
    TextDc t(64, 32);
    ASSERT_NE(t.font, nullptr) << "no CJK font found through fontconfig";
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(t.dc, &tm));
    EXPECT_GE(tm.tmHeight, 16);
    EXPECT_GT(tm.tmMaxCharWidth, 0);

    SIZE a{}, ab{}, han{};
    ASSERT_TRUE(GetTextExtentPoint32A(t.dc, "A", 1, &a));
    ASSERT_TRUE(GetTextExtentPoint32A(t.dc, "AB", 2, &ab));
    const char hanzi[] = "\xD6\xD0";  // GBK for the character "middle"
    ASSERT_TRUE(GetTextExtentPoint32A(t.dc, hanzi, 2, &han));
    EXPECT_GT(a.cx, 0);
    EXPECT_GT(ab.cx, a.cx);
    EXPECT_EQ(a.cy, tm.tmHeight);
    // The two bytes must measure as one glyph at least as wide as "A", not as two narrow ones.
    EXPECT_GE(han.cx, a.cx) << "a two-byte GBK code must measure as one wide character";

    ASSERT_TRUE(TextOutA(t.dc, 0, 0, hanzi, 2));
    int ink = t.Ink();
    EXPECT_GT(ink, 10);
    // 0xFFFF is white in 565; allowing only 0 or 0xFFFF rules out blended edge pixels.
    for (int i = 0; i < 64 * 32; ++i) ASSERT_TRUE(t.bits[i] == 0 || t.bits[i] == 0xFFFF) << "monochrome text only";
}

TEST(GdiText, SpaceAndBrokenGbkDrawNoInkButStillAdvance) {
    TextDc t(64, 32);
    ASSERT_NE(t.font, nullptr);
    ASSERT_TRUE(TextOutA(t.dc, 0, 0, " ", 1));
    EXPECT_EQ(t.Ink(), 0);
    SIZE lone{};
    // Even a lead byte without its trail byte must advance the pen, as the assertion checks.
    ASSERT_TRUE(GetTextExtentPoint32A(t.dc, "\xD6", 1, &lone));  // lead byte without its trail byte
    EXPECT_GT(lone.cx, 0);
}

TEST(GdiText, TextOutNeedsABitmapAndAFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A fresh DC has neither a bitmap nor a font selected.
    EXPECT_FALSE(TextOutA(dc, 0, 0, "A", 1));
    DeleteDC(dc);
}

TEST(GdiPresent, TopDownBlockReachesMemoryWindowClipped) {
    CMemoryWindow win(8, 4);
    std::vector<uint16_t> src(4 * 3);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint16_t>(i + 1);
    BITMAPINFO bi = Info565(4, -3);
    HDC dc = GetDC(&win);
    EXPECT_EQ(win.OpenDCs(), 1);
    // 2x2 from source (1,1) to (6,2): column 7 is inside, row 3 inside.
    EXPECT_EQ(SetDIBitsToDevice(dc, 6, 2, 2, 2, 1, 1, 0, 3, src.data(), &bi, DIB_RGB_COLORS), 3);
    ReleaseDC(&win, dc);
    EXPECT_EQ(win.OpenDCs(), 0);
    EXPECT_EQ(win.Pixel(6, 2), 6);
    EXPECT_EQ(win.Pixel(7, 2), 7);
    EXPECT_EQ(win.Pixel(6, 3), 10);
    EXPECT_EQ(win.Pixel(5, 2), 0);
    ASSERT_EQ(win.Presented().size(), 1u);
    EXPECT_EQ(win.Presented()[0].left, 6);
    // The presented area spans rows 2..4, so its bottom edge is 2+2.
    EXPECT_EQ(win.Presented()[0].bottom, 4);
}

TEST(GdiPresent, RefusesOtherFormatsAndFailingTargets) {
    CMemoryWindow win(4, 4);
    uint16_t px[16] = {};
    BITMAPINFO bad = Info565(4, -4);
    bad.bmiColors[1] = 0x03E0;  // 555 masks
    EXPECT_EQ(SetDIBitsToDevice(GetDC(&win), 0, 0, 4, 4, 0, 0, 0, 4, px, &bad, 0), 0);
    BITMAPINFO ok = Info565(4, -4);
    win.SetFailing(true);
    EXPECT_EQ(SetDIBitsToDevice(GetDC(&win), 0, 0, 4, 4, 0, 0, 0, 4, px, &ok, 0), 0);
    EXPECT_TRUE(win.Presented().empty());
}

// The union of {10,10,20,20} and {30,5,40,15} is {10,5,40,20}; `BeginPaint` takes the invalid
// area, so the second paint gets an empty rect.
TEST(GdiPaint, PaintRectIsTheUnionOfInvalidationsAndIsTakenOnce) {
    CMemoryWindow win(100, 100);
    win.InvalidateRect(RECT{10, 10, 20, 20});
    win.InvalidateRect(RECT{30, 5, 40, 15});
    PAINTSTRUCT ps{};
    ASSERT_NE(BeginPaint(&win, &ps), nullptr);
    EXPECT_EQ(ps.rcPaint.left, 10);
    EXPECT_EQ(ps.rcPaint.top, 5);
    EXPECT_EQ(ps.rcPaint.right, 40);
    EXPECT_EQ(ps.rcPaint.bottom, 20);
    EndPaint(&win, &ps);
    BeginPaint(&win, &ps);
    EXPECT_EQ(ps.rcPaint.right - ps.rcPaint.left, 0);
    EndPaint(&win, &ps);
    EXPECT_EQ(win.OpenDCs(), 0);
}

TEST(GdiTime, TestClockDrivesTicksAndSleep) {
    uint32_t now = 1000;
    // Both lambdas capture `now` by reference, so `Sleep` advances the fake clock instantly;
    // passing null restores the real clock.
    SetClockForTests([&] { return now; }, [&](uint32_t ms) { now += ms; });
    EXPECT_EQ(GetTickCount(), 1000u);
    Sleep(5);
    EXPECT_EQ(GetTickCount(), 1005u);
    SetClockForTests(nullptr, nullptr);
    uint32_t a = GetTickCount();
    EXPECT_GE(GetTickCount() - a, 0u);
}

TEST(GdiDebug, DebugTextIsKeptForReaders) {
    // Drains lines left by earlier tests; the null string adds nothing.
    TakeDebugOutput();
    OutputDebugStringA("one\r\n");
    OutputDebugStringA(nullptr);
    auto lines = TakeDebugOutput();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "one\r\n");
}

TEST(GdiX11, WindowTakesPixelsWhenADisplayIsThere) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run to include this)";
    CX11Window win("gdi test", 32, 16);
    ASSERT_TRUE(win.IsOpen());
    std::vector<uint16_t> px(32 * 16, 0xF800);
    BITMAPINFO bi = Info565(32, -16);
    HDC dc = GetDC(&win);
    // Starting at x=-4 clips 4 columns on the left, yet all 16 rows are still reported.
    EXPECT_EQ(SetDIBitsToDevice(dc, -4, 2, 32, 16, 0, 0, 0, 16, px.data(), &bi, DIB_RGB_COLORS), 16) << "clipped at the window's edges";
    ReleaseDC(&win, dc);
    // True while no close request has arrived.
    EXPECT_TRUE(win.PumpEvents());
}
