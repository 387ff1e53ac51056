// The RGB565 surface: creating, viewing, cutting, filling, and its BMP and GF image files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "TestUtil.h"

using namespace pictel;
using namespace pictel::test;

namespace {

// A BMP put together field by field; rows are given bottom-up, already padded.
std::vector<uint8_t> Bmp(int w, int h, int bpp, uint32_t infoSize, uint32_t clrUsed, const std::vector<uint32_t>& palette,
                         const std::vector<uint8_t>& rows) {
    // The 14-byte file header comes first, then infoSize bytes of info header, then four bytes per
    // palette entry. off is where the rows start, e.g. 14 + 40 + 0 = 54 for a 24-bit file without
    // a palette.
    std::vector<uint8_t> out;
    const uint32_t off = 14 + infoSize + 4 * static_cast<uint32_t>(palette.size());
    Wr16(out, 0x4D42);
    // The file size field is the row offset plus the row bytes.
    Wr32(out, off + static_cast<uint32_t>(rows.size()));
    Wr32(out, 0);
    Wr32(out, off);
    // The info header starts with its own size, then width and height. With infoSize at bytes
    // 14..17, width lands at bytes 18..21 and height at 22..25, the offsets the bad-file test
    // patches.
    Wr32(out, infoSize);
    Wr32(out, static_cast<uint32_t>(w));
    Wr32(out, static_cast<uint32_t>(h));
    // One plane, then the bit depth.
    Wr16(out, 1);
    Wr16(out, static_cast<uint16_t>(bpp));
    // Compression, image size and the two resolutions are all zero, followed by the used-colour
    // count and a zero important-colour count.
    for (int i = 0; i < 4; ++i) Wr32(out, 0);
    Wr32(out, clrUsed);
    Wr32(out, 0);
    // A 56-byte info header, as in the 565 case, gets 16 zero bytes after the 40 written.
    out.resize(14 + infoSize, 0);
    for (uint32_t c : palette) Wr32(out, c);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// Each case gives width, height, Create's result, pitch in bytes and total bytes. Pitch is rounded
// up to a multiple of 8 bytes: 3 pixels take 6 bytes and become 8, 5 take 10 and become 16. Bytes
// is pitch times height, e.g. 8 × 2 = 16. Zero or negative sizes fail with size 0.
TEST(SurfaceCreate, PitchAndSizes) {
    struct Case {
        int w, h, result, pitch, bytes;
    };
    const std::vector<Case> kCases{{3, 2, 1, 8, 16}, {4, 1, 1, 8, 8}, {5, 1, 1, 16, 16}, {0, 5, 0, 0, 0}, {1, 0, 0, 0, 0}, {-1, -1, 0, 0, 0}};
    for (const Case& c : kCases) {
        Ptr<CSurface565> s(new CSurface565());
        EXPECT_EQ(s->Create(c.w, c.h), c.result) << c.w << "x" << c.h;
        EXPECT_EQ(s->GetByteSize(), c.bytes);
        EXPECT_EQ(s->IsValid(), c.result);
        if (c.result) {
            EXPECT_EQ(static_cast<SurfaceDesc*>(s->GetDesc())->pitch, c.pitch);
        }
    }
    // 2^20 × 2^20 is 2^40 pixels, past any 32-bit count, so Create must refuse rather than
    // allocate a wrapped size.
    Ptr<CSurface565> huge(new CSurface565());
    EXPECT_EQ(huge->Create(1 << 20, 1 << 20), 0) << "sizes whose product overflows are refused";
    EXPECT_EQ(huge->IsValid(), 0);
}

// CreateView clips the requested rectangle to the source and shares its rows, so writes through a
// view land in the source. It returns 1 even when the clipped result is empty, and 0 for a
// self-view.
TEST(SurfaceView, ViewsShareAndNeverFreeTheSource) {
    auto src = Surface(20, 10, 0);
    for (int x = 0; x < 20; ++x) src->SetPixel(x, 0, static_cast<uint32_t>(x));
    Ptr<CSurface565> v(new CSurface565());
    EXPECT_EQ(v->CreateView(src.get(), 20, 0, 5, 5), 1);
    EXPECT_EQ(v->IsValid(), 0) << "a view starting at the source's width is empty";
    // x = −5 with width 10 clips to columns 0..4, so the view's first row is the source's own row
    // pointer.
    EXPECT_EQ(v->CreateView(src.get(), -5, 0, 10, 4), 1);
    EXPECT_EQ(v->GetWidth(), 5);
    EXPECT_EQ(v->GetRow(0), src->GetRow(0));
    // At (17, 8) a 10×10 request on the 20×10 source is cut to 3×2.
    EXPECT_EQ(v->CreateView(src.get(), 17, 8, 10, 10), 1);
    EXPECT_EQ(v->GetWidth(), 3);
    EXPECT_EQ(v->GetHeight(), 2);
    v->SetPixel(0, 0, 0xBEEF);
    EXPECT_EQ(Px(src.get(), 17, 8), 0xBEEF);
    // Creating pixels on a former view leaves the source alone.
    ASSERT_EQ(v->Create(2, 2), 1);
    v->Fill(0x1111, nullptr);
    EXPECT_EQ(Px(src.get(), 17, 8), 0xBEEF);
    EXPECT_EQ(v->CreateView(v.get(), 0, 0, 1, 1), 0) << "a surface cannot view itself";
    // The sub-surface is its own object; releasing it leaves the source's pixels readable.
    ISurface* sub = src->CreateSubSurface(2, 0, 3, 1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Px(sub, 0, 0), 2);
    sub->Release();
    EXPECT_EQ(Px(src.get(), 2, 0), 2);
}

// A 100-wide source yields null, while a 128×64 one gives a 64-wide tile. Pixels hold 1 + x +
// 128·y, masked to 15 bits, so each copied pixel can be traced to its source position. Row 15 is
// copied across its full width, row 31 is all transparent, and row 0 keeps only columns 30..33, so
// the shape is narrowest at the top.
TEST(SurfaceTile, DiamondTile) {
    auto bad = Surface(100, 32, 0);
    EXPECT_EQ(bad->ExtractDiamondTile(0, 0), nullptr);
    auto src = Surface(128, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) src->SetPixel(x, y, static_cast<uint32_t>(1 + x + 128 * y) & 0x7FFF);
    Ptr<ISurface> tile(src->ExtractDiamondTile(0, 0));
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->GetWidth(), 64);
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(Px(tile.get(), x, 15), Px(src.get(), x, 15)) << x;
        EXPECT_EQ(Px(tile.get(), x, 31), kTransparent565) << x;
    }
    EXPECT_EQ(Px(tile.get(), 29, 0), kTransparent565);
    EXPECT_EQ(Px(tile.get(), 30, 0), Px(src.get(), 30, 0));
    EXPECT_EQ(Px(tile.get(), 33, 0), Px(src.get(), 33, 0));
    EXPECT_EQ(Px(tile.get(), 34, 0), kTransparent565);
    // x = -32 wraps: the left half comes from the source's right edge, the right half from column 0.
    Ptr<ISurface> wrap(src->ExtractDiamondTile(-32, 0));
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(Px(wrap.get(), 0, 15), Px(src.get(), 96, 15));
    EXPECT_EQ(Px(wrap.get(), 31, 15), Px(src.get(), 127, 15));
    EXPECT_EQ(Px(wrap.get(), 32, 15), Px(src.get(), 0, 15));
    // A tile reaching past the source is transparent there instead of reading outside.
    Ptr<ISurface> edge(src->ExtractDiamondTile(100, 50));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(Px(edge.get(), 40, 15), kTransparent565);
}

// RECT is left, top, right, bottom, with right and bottom exclusive ({1,1,3,3} fills 4). Traced:
// {−2,−2,2,1} clips to 2×1; {3,0,3,4} has zero width and returns 0; {0,4,4,9} starts at the bottom
// edge and returns 1 with nothing filled; {2,2,100,100} clips to 2×2; {4,0,9,4} starts at the
// right edge and returns 0.
TEST(SurfaceFill, RectanglesAndModes) {
    struct Case {
        RECT r;
        int result;
        int filled;
    };
    const std::vector<Case> kCases{
        {{1, 1, 3, 3}, 1, 4}, {{-2, -2, 2, 1}, 1, 2}, {{3, 0, 3, 4}, 0, 0}, {{0, 4, 4, 9}, 1, 0}, {{2, 2, 100, 100}, 1, 4}, {{4, 0, 9, 4}, 0, 0},
    };
    for (const Case& c : kCases) {
        auto s = Surface(4, 4, 0);
        EXPECT_EQ(s->Fill(0xFFFF, &c.r), c.result) << c.r.left << "," << c.r.top;
        int n = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) n += Px(s.get(), x, y) == 0xFFFF;
        EXPECT_EQ(n, c.filled);
    }
    auto s = Surface(12, 2, 0);
    // Left 10 and right 2 are swapped into columns 2..9 rather than refused.
    EXPECT_EQ(s->FillRectMode(RECT{10, 0, 2, 1}, 0xFFFF, 0, 0), 1);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(Px(s.get(), x, 0) == 0xFFFF, x >= 2 && x <= 9) << x;
    // Mode 1 returns 0 and writes nothing.
    EXPECT_EQ(s->FillRectMode(RECT{0, 1, 5, 2}, 0xFFFF, 1, 0), 0);
    EXPECT_EQ(Px(s.get(), 0, 1), 0);
    // The origin is back at (0, 0): as a source the surface lands where it is put.
    auto d = Surface(12, 2, 0x1111);
    // Mode 0 copies the zero pixels too, overwriting 0x1111 at x = 1.
    d->Blit(0, 0, s.get(), 0);
    EXPECT_EQ(Px(d.get(), 2, 0), 0xFFFF);
    EXPECT_EQ(Px(d.get(), 1, 0), 0);
}

// Wide fills write exactly their span, whatever the row's alignment and length.
TEST(SurfaceFill, SpansOfEveryAlignmentAndLength) {
    // Left 0..3 covers every pixel start within an 8-byte group. Widths step by 1 up to 40, then
    // by 13 (53, 66, 79). The 90-wide surface holds the widest span, 3 + 79 = 82, and the 0x0101
    // background exposes any write outside row 1 or the span.
    for (int left = 0; left < 4; ++left)
        for (int width = 1; width <= 80; width += (width < 40 ? 1 : 13)) {
            auto s = Surface(90, 3, 0x0101);
            ASSERT_EQ(s->FillRectMode(RECT{left, 1, left + width, 2}, 0xBEEF, 0, 0), 1);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 90; ++x)
                    ASSERT_EQ(Px(s.get(), x, y), y == 1 && x >= left && x < left + width ? 0xBEEF : 0x0101)
                        << "left " << left << " width " << width << " at " << x << "," << y;
        }
}

TEST(SurfacePixels, TransparencyAndSetPixel) {
    auto s = Surface(3, 3, 0);
    s->SetPixel(1, 1, kTransparent565);
    // SetPixel outside the surface still returns 1.
    EXPECT_EQ(s->SetPixel(5, 5, 1), 1);
    struct Case {
        POINT p;
        int want;
    };
    // IsTransparentAt gives 1 for a transparent pixel and for every point outside the surface, and
    // 0 for an ordinary pixel.
    for (const Case& c : std::vector<Case>{{{1, 1}, 1}, {{0, 0}, 0}, {{3, 0}, 1}, {{0, 3}, 1}, {{-1, 0}, 1}})
        EXPECT_EQ(s->IsTransparentAt(&c.p), c.want) << c.p.x << "," << c.p.y;
    // A surface never created has no rows: it reports transparent everywhere, refuses writes and
    // fills, and GetRow gives null.
    Ptr<CSurface565> empty(new CSurface565());
    POINT p{0, 0};
    EXPECT_EQ(empty->IsTransparentAt(&p), 1);
    EXPECT_EQ(empty->SetPixel(0, 0, 1), 0);
    EXPECT_EQ(empty->GetRow(0), nullptr);
    EXPECT_EQ(empty->Fill(1, nullptr), 0);
}

TEST(SurfaceBlitRect, CutsTheSource) {
    // Source pixels hold 10·y + x + 1, so a destination value names its origin. BlitRect(1,1,2,2,
    // src,4,2) puts source (4,2) = 25 at (1,1) and source (5,3) = 36 at (2,2).
    auto src = Surface(6, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) src->SetPixel(x, y, static_cast<uint32_t>(10 * y + x + 1));
    auto dst = Surface(5, 5, 0);
    EXPECT_EQ(dst->BlitRect(1, 1, 2, 2, src.get(), 4, 2, 0), 1);
    EXPECT_EQ(Px(dst.get(), 1, 1), 25);
    EXPECT_EQ(Px(dst.get(), 2, 2), 36);
    EXPECT_EQ(Px(dst.get(), 3, 1), 0);
    // Zero width, or a source x at the source's width, copies nothing but still returns 1.
    EXPECT_EQ(dst->BlitRect(0, 0, 0, 3, src.get(), 0, 0, 0), 1);
    EXPECT_EQ(dst->BlitRect(0, 0, 3, 3, src.get(), 6, 0, 0), 1);
    EXPECT_EQ(Px(dst.get(), 0, 0), 0);
    EXPECT_EQ(dst->BlitRect(0, 0, 3, 3, src.get(), -1, 0, 0), 1) << "a negative source offset moves the destination";
    // Source x = −1 is clipped by moving the destination right one column, so destination (1,0)
    // gets source (0,0) = 1.
    EXPECT_EQ(Px(dst.get(), 1, 0), 1);
    // Mode 6 is refused.
    EXPECT_EQ(dst->BlitRect(0, 0, 2, 2, src.get(), 0, 0, 6), 0);
}

TEST(SurfaceToDC, RowsReachTheWindow) {
    // Pixels hold 100·y + x. BlitToDC(dc, 3,4, 1,2, 2,2) puts source (1,2) = 201 at window (3,4)
    // and source (2,3) = 302 at (4,5), and leaves column 5 untouched.
    auto s = Surface(5, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) s->SetPixel(x, y, static_cast<uint32_t>(100 * y + x));
    gdi::CMemoryWindow win(10, 10);
    HDC dc = gdi::GetDC(&win);
    EXPECT_EQ(s->BlitToDC(dc, 3, 4, 1, 2, 2, 2), 1);
    EXPECT_EQ(win.Pixel(3, 4), 201);
    EXPECT_EQ(win.Pixel(4, 5), 302);
    EXPECT_EQ(win.Pixel(5, 4), 0);
    EXPECT_EQ(s->BlitToDC(dc, 0, 0, 0, 3, 5, 100), 1) << "rows past the surface are not read";
    EXPECT_EQ(win.Pixel(0, 0), 300);
    // A failing window makes BlitToDC return 0.
    win.SetFailing(true);
    EXPECT_EQ(s->BlitToDC(dc, 0, 0, 0, 0, 5, 4), 0);
    gdi::ReleaseDC(&win, dc);
}

TEST(SurfaceBmp, ReadsEachDepth) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int w, h;
        std::vector<uint16_t> topRow;
    };
    // Rows are stored bottom-up, so in the 24-bit case the second stored row (blue 0, green 0xFF,
    // red 0) becomes row 0 and reads 0x07E0. The 8-bit case stores all 256 entries, which makes
    // index 255 valid.
    const std::vector<Case> kCases{
        // 10 pixels of 1 bit: rows of 4 bytes, bit 7 leftmost, colours from the two entries.
        {"1-bit", Bmp(10, 1, 1, 40, 0, {0x000000, 0xFFFFFF}, {0xA0, 0x40, 0, 0}), 10, 1,
         {0xFFFF, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0xFFFF}},
        {"8-bit all entries", Bmp(2, 1, 8, 40, 0, std::vector<uint32_t>(256, 0x00FF0000), {0, 255, 0, 0}), 2, 1, {0xF800, 0xF800}},
        {"16-bit 555", Bmp(1, 1, 16, 40, 0, {}, {0xFF, 0x7F, 0, 0}), 1, 1, {0xFFFF}},
        {"16-bit 565", Bmp(1, 1, 16, 56, 0, {}, {0xE0, 0x07, 0, 0}), 1, 1, {0x07E0}},
        {"24-bit bottom-up", Bmp(1, 2, 24, 40, 0, {}, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0}), 1, 2, {0x07E0}},
        {"32-bit", Bmp(1, 1, 32, 40, 0, {}, {0xFF, 0, 0, 0x80}), 1, 1, {0x001F}},
    };
    for (const Case& c : kCases) {
        Ptr<CSurface565> s(new CSurface565());
        ASSERT_EQ(s->LoadBmp(c.file.data(), c.file.size()), 1) << c.name;
        EXPECT_EQ(s->GetWidth(), c.w);
        EXPECT_EQ(s->GetHeight(), c.h);
        for (size_t x = 0; x < c.topRow.size(); ++x) EXPECT_EQ(Px(s.get(), static_cast<int>(x), 0), c.topRow[x]) << c.name << " x=" << x;
    }
}

TEST(SurfaceBmp, BadFilesAreRefusedAndLeaveTheSurface) {
    // Every corrupt file must return 0 and leave the 3×3 0x1234 surface intact. Patches follow
    // Bmp's layout: bytes 22..25 make height 0xFFFFFFFE (−2), and bytes 18..21 make width
    // 0x7FFFFFFF.
    std::vector<uint8_t> ok = Bmp(2, 2, 24, 40, 0, {}, std::vector<uint8_t>(16, 0x40));
    std::vector<uint8_t> negative = ok;
    negative[22] = 0xFE;
    negative[23] = negative[24] = negative[25] = 0xFF;
    std::vector<uint8_t> truncated(ok.begin(), ok.end() - 3);
    std::vector<uint8_t> hugeWidth = ok;
    hugeWidth[18] = hugeWidth[19] = hugeWidth[20] = 0xFF;
    hugeWidth[21] = 0x7F;
    // The header announces two colours, but pixel index 7 lies past them.
    std::vector<uint8_t> paletteOverrun = Bmp(2, 1, 8, 40, 2, {0, 0xFFFFFF}, {0, 7, 0, 0});
    std::vector<uint8_t> shortPalette = Bmp(2, 1, 8, 40, 0, {0, 0xFFFFFF}, {0, 1, 0, 0});
    shortPalette.resize(14 + 40 + 8);  // 256 entries announced, two present, no rows
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const std::vector<Case> kCases{
        {"4-bit", Bmp(2, 1, 4, 40, 0, std::vector<uint32_t>(16, 0), {0, 0, 0, 0})},
        {"negative height", negative},
        {"truncated rows", truncated},
        {"huge width", hugeWidth},
        {"index past palette", paletteOverrun},
        {"palette past end", shortPalette},
        {"not a BMP", {'G', 'F', 0, 0}},
        {"empty", {}},
    };
    for (const Case& c : kCases) {
        auto s = Surface(3, 3, 0x1234);
        EXPECT_EQ(s->LoadBmp(c.file.data(), c.file.size()), 0) << c.name;
        EXPECT_EQ(s->GetWidth(), 3) << c.name;
        EXPECT_EQ(Px(s.get(), 2, 2), 0x1234) << c.name;
    }
}

TEST(SurfaceBmp, SavesTwentyFourBitsExactly) {
    // Pure red 0xF800 is stored as blue, green, red bytes after the 54-byte header: 00 00 FF.
    auto one = Surface(1, 1, 0xF800);
    const std::string path = TempPath("one.bmp");
    ASSERT_EQ(one->SaveFile(path.c_str()), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), bytes));
    ASSERT_EQ(bytes.size(), 60u);
    const std::vector<uint8_t> header{'B', 'M', 60, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 72, 0, 0, 0, 72, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 54), header);
    EXPECT_EQ(bytes[54], 0x00);
    EXPECT_EQ(bytes[55], 0x00);
    EXPECT_EQ(bytes[56], 0xFF);
    EXPECT_EQ(bytes[58], 0);
    EXPECT_EQ(bytes[59], 0);

    // Every 565 value survives a save and a load.
    auto s = Surface(3, 2, 0);
    const uint16_t values[6] = {0x0000, 0xFFFF, 0x8410, 0x1234, 0xF81F, 0x07E0};
    for (int i = 0; i < 6; ++i) s->SetPixel(i % 3, i / 3, values[i]);
    ASSERT_EQ(s->SaveFile(path.c_str()), 1);
    Ptr<CSurface565> back(new CSurface565());
    ASSERT_EQ(back->LoadFile(path.c_str()), 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Px(back.get(), i % 3, i / 3), values[i]) << i;
    std::remove(path.c_str());

    // An uncreated surface and an unwritable path both make SaveFile return 0.
    Ptr<CSurface565> empty(new CSurface565());
    EXPECT_EQ(empty->SaveFile(path.c_str()), 0);
    EXPECT_EQ(s->SaveFile("/nonexistent-dir/x.bmp"), 0);
}

TEST(SurfaceFile, UnknownFilesGiveZero) {
    const std::string path = TempPath("junk.bin");
    {
        std::ofstream f(path, std::ios::binary);
        f << "this is no image at all";
    }
    auto s = Surface(2, 2, 0x4321);
    // LoadFile returns 0 for content it does not recognise and for a missing file, leaving the
    // pixels unchanged.
    EXPECT_EQ(s->LoadFile(path.c_str()), 0);
    EXPECT_EQ(s->LoadFile("/nonexistent/file.bmp"), 0);
    EXPECT_EQ(Px(s.get(), 1, 1), 0x4321);
    std::remove(path.c_str());
}

TEST(SurfaceGf, ImagePayloads) {
    std::vector<uint16_t> pal{0x0000, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666};
    struct Case {
        const char* name;
        int w, h;
        std::vector<uint8_t> payload;
        std::vector<uint16_t> pixels;
    };
    // As the expected pixels show, 0xFF plus a count skips that many pixels as transparent, and
    // 0xFE plus a count and an index repeats one colour. Any smaller byte is a literal count
    // followed by that many indices. A code passing the row end is cut there: the run of 4 fills
    // only row 0, and the literal of 3 writes two pixels and drops index 3.
    const std::vector<Case> kCases{
        {"skip then literal", 4, 1, {0xFF, 0x02, 0x02, 0x05, 0x06}, {kTransparent565, kTransparent565, 0x5555, 0x6666}},
        {"run cut at row end", 2, 2, {0xFE, 0x04, 0x01, 0xFE, 0x02, 0x03}, {0x1111, 0x1111, 0x3333, 0x3333}},
        {"empty literal", 3, 1, {0x00, 0xFE, 0x03, 0x02}, {0x2222, 0x2222, 0x2222}},
        {"literal cut", 2, 2, {0x03, 1, 2, 3, 0xFF, 0x02}, {0x1111, 0x2222, kTransparent565, kTransparent565}},
    };
    for (const Case& c : kCases) {
        auto file = GfFile(c.w, c.h, pal, static_cast<uint8_t>(pal.size()), 0, c.payload);
        Ptr<CSurface565> s(new CSurface565());
        ASSERT_EQ(s->LoadGfImage(file.data(), file.size()), 1) << c.name;
        for (int i = 0; i < c.w * c.h; ++i) EXPECT_EQ(Px(s.get(), i % c.w, i / c.w), c.pixels[static_cast<size_t>(i)]) << c.name << " " << i;
    }
}

TEST(SurfaceGf, BadImagesAreRefusedAndLeaveTheSurface) {
    std::vector<uint16_t> pal{0x1111, 0x2222};
    auto past = GfFile(2, 1, pal, 2, 0, {0x02, 0, 5});
    auto shortPayload = GfFile(4, 1, pal, 2, 0, {0xFE, 0x02, 0x01});
    auto cutHeader = GfFile(4, 1, pal, 2, 0, {0xFE, 0x04, 0x01});
    cutHeader.resize(15);
    auto bm = GfFile(1, 1, pal, 2, 0, {0xFE, 1, 0});
    bm[0] = 'B';
    bm[1] = 'M';
    auto huge = GfFile(1, 1, pal, 2, 0, {0xFE, 1, 0});
    huge[6] = huge[7] = huge[8] = 0xFF;
    huge[9] = 0x7F;
    auto badOffset = GfFile(1, 1, pal, 2, 0, {0xFE, 1, 0});
    badOffset[16] = badOffset[17] = badOffset[18] = 0xF0;
    auto hugeOverLittle = GfFile(4000, 4000, pal, 2, 0, {0xFF, 0xFF, 0xFF, 0xFF});
    // The cases cover an index past the two colours, a payload ending after 2 of 4 pixels, a file
    // cut to 15 bytes, a BMP signature, patched header bytes, and 4000×4000 over four payload
    // bytes. Each must return 0 and leave the 3×3 surface untouched.
    for (const auto& file : {past, shortPayload, cutHeader, bm, huge, badOffset, hugeOverLittle}) {
        auto s = Surface(3, 3, 0x0F0F);
        EXPECT_EQ(s->LoadGfImage(file.data(), file.size()), 0);
        EXPECT_EQ(s->GetWidth(), 3);
        EXPECT_EQ(Px(s.get(), 1, 1), 0x0F0F);
    }
}

}  // namespace
