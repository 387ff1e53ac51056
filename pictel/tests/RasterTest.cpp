// Pixel rules of the blit modes, blend levels, fills, lines, scrolling and the built-in font.
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestUtil.h"

using namespace pictel;
using namespace pictel::test;

namespace {

// Packs 5-bit red, 6-bit green and 5-bit blue into one RGB565 word without masking, so Pack(16,
// 31, 15) is 0x8000 | 0x03E0 | 0x000F = 0x83EF and an out-of-range channel would spill into its
// neighbour.
uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }

TEST(BlendLevels, TableOfPairs) {
    // d is the destination, s the source and want the expected result; level 0 keeps d, 31 gives s
    // and 16 halves each, as 0x7BEF is Pack(15, 31, 15), half of white rounded down.
    struct Case {
        int level;
        uint16_t d, s, want;
    };
    const std::vector<Case> kCases{
        {0, 0x1234, 0xFFFF, 0x1234},
        {31, 0x1234, 0xABCD, 0xABCD},
        {16, 0x0000, 0xFFFF, 0x7BEF},
        {16, 0xFFFF, 0x0000, 0x7BEF},
        {8, 0x0000, 0xF800, Pack(7, 0, 0)},
        // Level 1 moves green only: x/32 of a 5-bit channel is 0.
        {1, 0x0000, 0xFFFF, Pack(0, 1, 0)},
        // Level 24: d - (d/2 + d/4) + (s/2 + s/4) on each channel.
        {24, Pack(31, 63, 31), 0x0000, Pack(31 - 22, 63 - 46, 31 - 22)},
    };
    // The level is streamed with each failure so the failing row can be found in the table.
    for (const Case& c : kCases) EXPECT_EQ(BlendLevel(c.d, c.s, c.level), c.want) << "level " << c.level;
}

TEST(BlendLevels, EveryLevelStaysBetweenItsEnds) {
    // Mixing two equal colours gives that colour back at every level but 16, which halves
    // both sides and so drops each channel's lowest bit.
    for (int k = 0; k < 32; ++k) {
        if (k == 16) continue;
        for (uint16_t c : {uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x7BEF}, uint16_t{0x1234}})
            EXPECT_EQ(BlendLevel(c, c, k), c) << "level " << k;
    }
    // White at level 16 gives 30, 62 and 30 per channel, which packs to 0xF7DE.
    EXPECT_EQ(BlendLevel(0xFFFF, 0xFFFF, 16), 0xF7DE);
}

// Rows 0 and 8 map every level to itself; the pairs 28/29 in row 1 and 4/5 in row 7 pin the step
// from 0 to 1 in those rows, and row 4 takes 31 down to 15.
TEST(BlendLevels, LevelTableRows) {
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(kLevelTable[0][k], k);
        EXPECT_EQ(kLevelTable[8][k], k);
    }
    EXPECT_EQ(kLevelTable[1][31], 3);
    EXPECT_EQ(kLevelTable[1][28], 0);
    EXPECT_EQ(kLevelTable[1][29], 1);
    EXPECT_EQ(kLevelTable[7][4], 0);
    EXPECT_EQ(kLevelTable[7][5], 1);
    EXPECT_EQ(kLevelTable[4][31], 15);
}

// Modes 0 to 4 and 7 are exercised; the alpha set on the source drives modes 3 and 7, where 256
// gives the source and 0 keeps the destination.
TEST(BlitModes, CornerValues) {
    struct Case {
        const char* name;
        int mode;
        int alpha;
        uint16_t d, s, want;
    };
    // Add and subtract saturate per channel, as red 31 + 31 stays 31 and red 31 - 1 gives 0xF000;
    // in the carry case blue comes out as 31 and green as 1, which is 0x003F; source 0xF81F leaves
    // the destination in modes 4 and 7.
    const std::vector<Case> kCases{
        {"copy", 0, 0, 0x1234, 0xABCD, 0xABCD},
        {"add red saturates", 1, 0, 0xF800, 0xF800, 0xF800},
        // The blue sum overflows and its carry reaches green, as the packed shifts do.
        {"add blue carries", 1, 0, 0x0010, 0x0010, 0x003F},
        {"add nothing", 1, 0, 0x1234, 0x0000, 0x1234},
        {"add white", 1, 0, 0x0000, 0xFFFF, 0xFFFF},
        {"sub to zero", 2, 0, 0x1234, 0xFFFF, 0x0000},
        {"sub nothing", 2, 0, 0xABCD, 0x0000, 0xABCD},
        {"sub red", 2, 0, 0xF800, 0x0800, 0xF000},
        {"translucent opaque", 3, 256, 0x1234, 0xABCD, 0xABCD},
        {"translucent clear", 3, 0, 0x1234, 0xABCD, 0x1234},
        // Red's difference is taken with green's bits below it, so it rounds the other way.
        {"translucent half", 3, 128, 0x0000, 0xFFFF, Pack(16, 31, 15)},
        {"keyed copy", 4, 0, 0x1234, 0xABCD, 0xABCD},
        {"keyed key", 4, 0, 0x1234, 0xF81F, 0x1234},
        {"keyed translucent key", 7, 256, 0x1234, 0xF81F, 0x1234},
        {"keyed translucent colour", 7, 256, 0x1234, 0xABCD, 0xABCD},
    };
    for (const Case& c : kCases) {
        auto dst = Surface(4, 1, c.d);
        auto src = Surface(4, 1, c.s);
        src->SetAlpha(c.alpha);
        // Blit returns 1 on success; every one of the four pixels is checked, not just the first.
        ASSERT_EQ(dst->Blit(0, 0, src.get(), c.mode), 1) << c.name;
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(dst.get(), x, 0), c.want) << c.name << " x=" << x;
    }
}

TEST(BlitModes, WideRowsFollowThePerPixelRules) {
    // Long rows go through the grouped path; every pixel must still obey the single-pixel rule.
    uint32_t seed = 99;
    // A linear congruential step with the familiar C library constants; keeping bits above 8 and a
    // fixed seed of 99 makes every run draw the same pixels.
    auto next = [&seed] { return static_cast<uint16_t>((seed = seed * 1103515245u + 12345u) >> 8); };
    for (int mode : {1, 2, 3, 7}) {
        auto dst = Surface(37, 3, 0);
        auto src = Surface(37, 3, 0);
        src->SetAlpha(77);
        std::vector<uint16_t> before;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 37; ++x) {
                dst->SetPixel(x, y, next());
                // Every fifth source pixel is kTransparent565, so mode 7 meets keyed pixels in the
                // middle of a row.
                src->SetPixel(x, y, x % 5 == 0 ? kTransparent565 : next());
                before.push_back(Px(dst.get(), x, y));
            }
        // Placing the source at x = 1 lines source column x - 1 up with destination column x;
        // source column 36 falls past the right edge and destination column 0 is not checked.
        ASSERT_EQ(dst->Blit(1, 0, src.get(), mode), 1);
        for (int y = 0; y < 3; ++y)
            for (int x = 1; x < 37; ++x) {
                const uint16_t d = before[static_cast<size_t>(y * 37 + x)], s = Px(src.get(), x - 1, y);
                // The translucent model is given the destination's share in 32nds: alpha 77 gives
                // (256 - 77) >> 3 = 179 >> 3 = 22, and a keyed pixel in mode 7 is given 32, which
                // keeps the destination as alpha 0 does in the corner cases.
                const uint32_t t = (256 - 77) >> 3;
                const uint16_t want = mode == 1   ? BlitAdd(d, s)
                                      : mode == 2 ? BlitSub(d, s)
                                      : mode == 3 ? BlitTranslucent(d, s, t)
                                                  : BlitTranslucent(d, s, s == kTransparent565 ? 32 : t);
                ASSERT_EQ(Px(dst.get(), x, y), want) << mode << " " << x << "," << y;
            }
    }
}

TEST(BlitModes, ModeSixAndUnknownModesFail) {
    auto dst = Surface(2, 2, 1);
    auto src = Surface(2, 2, 2);
    // Mode 6 and any mode outside 0 to 7 return 0.
    for (int mode : {6, 8, 15, 16, -1}) EXPECT_EQ(dst->Blit(0, 0, src.get(), mode), 0) << mode;
    // The destination keeps its fill of 1, so a refused blit writes nothing there.
    EXPECT_EQ(Px(dst.get(), 0, 0), 1);
}

TEST(BlitModes, ReadBackCopiesTheDestinationIntoTheSource) {
    auto dst = Surface(40, 40);
    // Each pixel holds y * 40 + x, so a value read back names its place: (12, 21) holds 21 * 40 +
    // 12 = 852.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) dst->SetPixel(x, y, static_cast<uint32_t>(y * 40 + x));
    auto src = Surface(3, 2, 0xFFFF);
    // Mode 5 copies the destination area under the source's rectangle into the source.
    ASSERT_EQ(dst->Blit(10, 20, src.get(), 5), 1);
    EXPECT_EQ(Px(src.get(), 0, 0), 20 * 40 + 10);
    EXPECT_EQ(Px(src.get(), 2, 1), 21 * 40 + 12);
    EXPECT_EQ(Px(dst.get(), 10, 20), 20 * 40 + 10) << "the destination is not written";
}

TEST(BlitModes, ClippingAtEveryEdge) {
    struct Case {
        int x, y;
        int changed;  // destination pixels that take the source
    };
    // The source is 4 x 2 on a 4 x 2 destination: x = -3 leaves one column over two rows, (3, 1)
    // one column over one row, (1, 1) three columns over one row, and y = -2 or x = -4 leaves
    // nothing.
    const std::vector<Case> kCases{{-3, 0, 1 * 2}, {-4, 0, 0}, {3, 1, 1 * 1}, {4, 0, 0}, {0, -2, 0}, {-10, -10, 0}, {1, 1, 3 * 1}};
    for (const Case& c : kCases) {
        auto dst = Surface(4, 2, 0);
        auto src = Surface(4, 2, 7);
        // A blit clipped away entirely still returns 1.
        EXPECT_EQ(dst->Blit(c.x, c.y, src.get(), 0), 1);
        int n = 0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) n += Px(dst.get(), x, y) == 7;
        EXPECT_EQ(n, c.changed) << c.x << "," << c.y;
    }
}

TEST(AlphaPlaneRules, PerPixelFormulas) {
    // Premultiplied: alpha 255 takes the source, alpha 0 darkens by 255/256 and adds the source.
    EXPECT_EQ(AlphaPlaneMix(0xFFFF, 0x1234, 255), 0x1234);
    // The cases fit the destination times (255 - alpha) / 256, truncated, plus the source: 31 *
    // 255 / 256 = 30.9 gives 30, and in the next case 16 * 127 / 256 = 7.9 gives 7.
    EXPECT_EQ(AlphaPlaneMix(0xFFFF, 0x0000, 0), Pack(30, 62, 30));
    EXPECT_EQ(AlphaPlaneMix(Pack(16, 32, 16), 0x0000, 128), Pack(7, 15, 7));
    // The fade level runs to 32, which gives the source; 0 keeps the destination.
    EXPECT_EQ(AlphaPlaneFade(0x0000, 0xFFFF, 32), 0xFFFF);
    EXPECT_EQ(AlphaPlaneFade(0x1234, 0xFFFF, 0), 0x1234);
}

TEST(Fills, TranslucentLevels) {
    struct Case {
        int level;
        uint16_t d, c, want;
    };
    const std::vector<Case> kCases{
        {256, 0x1234, 0xFFFF, 0xFFFF},
        {7, 0x1234, 0xFFFF, 0x1234},  // m = 0: none of the colour, all of the destination
        {128, 0x0000, 0xFFFF, Pack(15, 31, 15)},
        {128, 0xFFFF, 0xFFFF, Pack(30, 62, 30)},
    };
    // The fill level is the 256-based level shifted down by 3, so 256 gives 32, 128 gives 16 and 7
    // gives 0; at 16 white over white loses each channel's lowest bit.
    for (const Case& c : kCases) EXPECT_EQ(FillTranslucent(c.d, c.c, static_cast<uint32_t>(c.level) >> 3), c.want) << c.level;
    auto s = Surface(3, 3, 0x1234);
    // RECT{0, 0, 3, 3} with mode 3 and level 0 returns 1 but leaves the pixels as they were.
    EXPECT_EQ(s->FillRectMode(RECT{0, 0, 3, 3}, 0xFFFF, 3, 0), 1);
    EXPECT_EQ(Px(s.get(), 1, 1), 0x1234) << "level 0 writes nothing";
}

// Whichever way the points are given, the end with the greater coordinate along the line's main
// direction is left undrawn, and a line of zero length draws nothing.
TEST(Lines, SpansAndEnds) {
    struct Case {
        POINT from, to;
        std::vector<POINT> drawn;
    };
    const std::vector<Case> kCases{
        {{5, 3}, {1, 3}, {{1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        {{2, 0}, {2, 4}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{3, 3}, {0, 0}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}}},
        {{4, 4}, {4, 4}, {}},
    };
    for (const Case& c : kCases) {
        auto s = Surface(8, 8, 0);
        EXPECT_EQ(s->DrawLine(c.from, c.to, 0xFFFF, 0, 0), 1);
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) n += Px(s.get(), x, y) == 0xFFFF;
        EXPECT_EQ(n, static_cast<int>(c.drawn.size())) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        for (const POINT& p : c.drawn) EXPECT_EQ(Px(s.get(), p.x, p.y), 0xFFFF) << p.x << "," << p.y;
        // The surface's descriptor x must be back at 0 after every line.
        EXPECT_EQ(static_cast<SurfaceDesc*>(s->GetDesc())->x, 0) << "origin restored";
    }
}

TEST(Lines, ModesBlendXorAndDots) {
    auto s = Surface(30, 3, 0);
    // Mode 7 draws dots: on 0 to 25 only pixels 0, 10 and 20 light.
    s->DrawLine(POINT{0, 0}, POINT{25, 0}, 0xFFFF, 7, 0);
    std::vector<int> dots;
    for (int x = 0; x < 30; ++x)
        if (Px(s.get(), x, 0) == 0xFFFF) dots.push_back(x);
    EXPECT_EQ(dots, (std::vector<int>{0, 10, 20}));

    // Mode 3 at 128 blends at level 128 >> 3 = 16, halving white over black to Pack(15, 31, 15).
    s->DrawLine(POINT{0, 1}, POINT{4, 1}, 0xFFFF, 3, 128);
    EXPECT_EQ(Px(s.get(), 0, 1), Blend5(0, 0xFFFF, 16));
    EXPECT_EQ(Px(s.get(), 0, 1), Pack(15, 31, 15));
    s->Fill(0x00FF, nullptr);
    // Mode 4 XORs the colour into the pixel: 0x00FF ^ 0x0F0F is 0x0FF0.
    s->DrawLine(POINT{0, 2}, POINT{4, 2}, 0x0F0F, 4, 0);
    EXPECT_EQ(Px(s.get(), 1, 2), 0x00FF ^ 0x0F0F);
}

TEST(Lines, ClippedOutsideDrawsNothingAndDoesNotCrash) {
    auto s = Surface(4, 4, 0);
    const std::vector<std::pair<POINT, POINT>> kLines{{{-100, -50}, {-10, -3}}, {{10, 10}, {100, 60}}, {{-5, 10}, {10, -5}},
                                                     {{-2147483647, 0}, {2147483647, 3}}, {{2, -100}, {2, 100}}};
    for (const auto& l : kLines) s->DrawLine(l.first, l.second, 0xFFFF, 0, 0);
    // Only (2, 0), crossed by the vertical line, is checked.
    EXPECT_EQ(Px(s.get(), 2, 0), 0xFFFF) << "the vertical line crosses the surface";
}

TEST(Scroll, RowsAndColumns) {
    auto s = Surface(5, 1, 0);
    for (int x = 0; x < 5; ++x) s->SetPixel(x, 0, static_cast<uint32_t>(x + 1));
    // Scrolling right by 2 moves 1 2 3 into columns 2 to 4; the vacated columns 0 and 1 keep their
    // old values.
    ASSERT_EQ(s->Scroll(2, 0), 1);
    std::vector<int> row;
    for (int x = 0; x < 5; ++x) row.push_back(Px(s.get(), x, 0));
    EXPECT_EQ(row, (std::vector<int>{1, 2, 1, 2, 3}));

    auto t = Surface(3, 2, 0);
    for (int i = 0; i < 6; ++i) t->SetPixel(i % 3, i / 3, static_cast<uint32_t>(i + 1));
    ASSERT_EQ(t->Scroll(1, 0), 1);
    EXPECT_EQ(Px(t.get(), 0, 0), 1);
    EXPECT_EQ(Px(t.get(), 1, 0), 1);
    EXPECT_EQ(Px(t.get(), 2, 1), 5);
    // Scrolling up by one copies row 1, by then 4 4 5, into row 0.
    ASSERT_EQ(t->Scroll(0, -1), 1);
    EXPECT_EQ(Px(t.get(), 1, 0), 4);
    // A shift of the full width or height returns 0.
    EXPECT_EQ(t->Scroll(3, 0), 0);
    EXPECT_EQ(t->Scroll(0, 2), 0);
    ASSERT_EQ(t->Scroll(0, 0), 1);
}

TEST(BuiltinFont, LetterAShapeAndClipping) {
    auto s = Surface(10, 14, 0);
    s->DrawText(0, 0, "A", 0xFFFF);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(Px(s.get(), c, r) == 0xFFFF, (kBuiltinFont[65 - 33][r] & (0x40 >> c)) != 0) << r << "," << c;
    EXPECT_EQ(s->GetAlpha(), 0xFFFF) << "the colour stays in alpha";

    auto t = Surface(20, 14, 0);
    // Starting at x = -7 or y = -12 puts the whole glyph past the edge, and a space lights
    // nothing.
    t->DrawText(-7, 0, "A", 0xFFFF);
    t->DrawText(0, -12, "A", 0xFFFF);
    t->DrawText(0, 0, " ", 0xFFFF);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(Px(t.get(), x, y), 0);
    // The pen moves 7 pixels for every character, drawn or not.
    t->DrawText(0, 0, " !", 0xFFFF);
    // (10, 1) is a lit pixel of '!', which starts at column 7 after the space.
    EXPECT_EQ(Px(t.get(), 7 + 3, 1), 0xFFFF);
}

TEST(GlyphModes, SmoothSharpAndOutline) {
    // Expected values read the bytes as coverage: in smooth mode 16 fills and 8 and 3 blend while
    // 255 draws nothing; in sharp mode 3 alone draws nothing; with an outline 16 fills, 255 takes
    // 0x001F and the rest draw nothing.
    const uint8_t bits[4] = {16, 8, 3, 255};
    GlyphRecord g{0, 0, 4, 1, bits, 0xFFFF, 0x001F};
    struct Case {
        int outline, mode;
        std::vector<uint16_t> want;
    };
    const std::vector<Case> kCases{
        {0, 0, {0xFFFF, GlyphSmooth(0, 0xFFFF, 8), GlyphSmooth(0, 0xFFFF, 3), 0}},
        {0, 1, {0xFFFF, 0xFFFF, 0, 0xFFFF}},
        {1, 1, {0xFFFF, 0, 0, 0x001F}},
    };
    for (const Case& c : kCases) {
        auto s = Surface(4, 1, 0);
        // SelectGlyphFunc picks a drawing function by outline and mode, applied to the surface's
        // SurfaceDesc and the record.
        SelectGlyphFunc(c.outline, c.mode)(*static_cast<SurfaceDesc*>(s->GetDesc()), g);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(s.get(), x, 0), c.want[static_cast<size_t>(x)]) << c.outline << c.mode << x;
    }
}

}  // namespace
