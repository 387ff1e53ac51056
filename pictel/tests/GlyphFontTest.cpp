// The glyph-cache font over the platform's text output, and text drawn with it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "GdiGlyphFont.h"
#include "TestUtil.h"

using namespace pictel;
using namespace pictel::test;

namespace {

struct FontFixture : ::testing::Test {
    // A 14-pixel font is shared by every font the test creates. SetUp stops the test if none could
    // be made, and TearDown deletes it.
    gdi::HFONT hfont = gdi::CreatePixelFont(14);
    void SetUp() override { ASSERT_NE(hfont, nullptr) << "no CJK font through fontconfig"; }
    void TearDown() override { gdi::DeleteObject(hfont); }
    Ptr<CGdiGlyphFont> Font(int outline, int cache) {
        Ptr<CGdiGlyphFont> f(new CGdiGlyphFont());
        EXPECT_EQ(f->Create(hfont, outline, cache), 1);
        return f;
    }
};

// The entries must be in strictly increasing code order, so the index holds no duplicates.
bool Sorted(CGdiGlyphFont* f) {
    for (int i = 1; i < f->Count(); ++i)
        if (f->Entries()[i - 1].code >= f->Entries()[i].code) return false;
    return true;
}

TEST(GlyphFontEmpty, NothingBeforeCreate) {
    Ptr<CGdiGlyphFont> f(new CGdiGlyphFont());
    // Before Create, lookups return null and widths measure 0.
    EXPECT_EQ(f->GetGlyph('A'), nullptr);
    EXPECT_EQ(f->GetCharWidth('A'), 0);
    EXPECT_EQ(f->MeasureString("AB"), 0);
}

TEST_F(FontFixture, CacheSizesAndLookups) {
    // A cache size of zero or below falls back to a capacity of 128.
    for (int size : {0, -5}) EXPECT_EQ(Font(0, size)->Capacity(), 128);
    auto f = Font(0, 8);
    GlyphInfo* a = f->GetGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->width, 0);
    EXPECT_EQ(a->advance, a->width);
    // The second lookup returns the same entry and renders nothing new, so the count stays at 1.
    EXPECT_EQ(f->GetGlyph('A'), a);
    EXPECT_EQ(f->Count(), 1) << "a second lookup renders nothing";
    EXPECT_GE(f->GetHeight(), 14);
}

TEST_F(FontFixture, LeastRecentlyUsedIsReplacedAndTheIndexStaysSorted) {
    auto f = Font(0, 4);
    for (uint32_t c : {'D', 'B', 'A', 'C'}) f->GetGlyph(c);
    f->GetGlyph('D');
    f->GetGlyph('A');
    f->GetGlyph('C');
    // After the uses D, B, A, C, D, A, C, B was used longest ago, so E takes its slot and the
    // capacity stays 4.
    f->GetGlyph('E');  // B was used longest ago
    EXPECT_EQ(f->Capacity(), 4);
    EXPECT_TRUE(Sorted(f.get()));
    std::set<uint32_t> codes;
    for (int i = 0; i < f->Count(); ++i) codes.insert(f->Entries()[i].code);
    EXPECT_EQ(codes, (std::set<uint32_t>{'A', 'C', 'D', 'E'}));
    for (uint32_t c : {'A', 'C', 'D', 'E'}) EXPECT_NE(f->GetGlyph(c), nullptr);
    // The four kept codes are all found without rendering, so the count stays 4.
    EXPECT_EQ(f->Count(), 4);
}

TEST_F(FontFixture, LockedLookupsGrowTheCacheAndKeepBitmaps) {
    auto f = Font(0, 4);
    f->Lock();
    GlyphInfo* first = f->GetGlyph('W');
    std::vector<uint8_t> before(first->bits, first->bits + first->size);
    const int w = first->width;
    // While locked nothing is evicted. The seven glyphs W and a..f exceed 4 slots, so the capacity
    // doubles to 8.
    for (uint32_t c = 'a'; c < 'a' + 6; ++c) f->GetGlyph(c);
    EXPECT_EQ(f->Capacity(), 8);
    f->Unlock();
    GlyphInfo* again = f->GetGlyph('W');
    EXPECT_EQ(again->width, w);
    // W's bitmap must come through the growth and the unlock with the same width and bytes.
    EXPECT_EQ(std::vector<uint8_t>(again->bits, again->bits + again->size), before);
    EXPECT_TRUE(Sorted(f.get()));

    auto big = Font(0, 1024);
    big->Lock();
    // 1025 distinct codes, 94 per step of the high byte (c % 94 stays below 256), overflow a
    // locked capacity of 1024, which doubles to 2048.
    for (uint32_t c = 0; c < 1025; ++c) big->GetGlyph(0xB0A1 + (c / 94) * 256 + c % 94);
    EXPECT_EQ(big->Capacity(), 2048);
    EXPECT_TRUE(Sorted(big.get()));
}

TEST_F(FontFixture, MeasuringText) {
    auto f = Font(0, 16);
    EXPECT_EQ(f->MeasureString("AB"), f->GetCharWidth('A') + f->GetCharWidth('B'));
    const char lone[] = {'A', static_cast<char>(0xD6), 0};
    // A final byte 0xD6 with nothing after it adds no width.
    EXPECT_EQ(f->MeasureString(lone), f->GetCharWidth('A'));
    const char han[] = "\xD6\xD0\xCE\xC4";  // two characters in GBK
    // Each byte pair is read as one code with the first byte high: 0xD6 0xD0 gives 0xD6D0.
    EXPECT_EQ(f->MeasureString(han), f->GetCharWidth(0xD6D0) + f->GetCharWidth(0xCEC4));
    EXPECT_GT(f->GetCharWidth(0xD6D0), f->GetCharWidth('i'));
}

TEST_F(FontFixture, SpaceHasNoInk) {
    auto plain = Font(0, 16);
    auto outlined = Font(1, 16);
    GlyphInfo* s = plain->GetGlyph(' ');
    GlyphInfo* o = outlined->GetGlyph(' ');
    // A space has no ink, so its plain height is 0. The outline adds one pixel on each side: 2
    // more in width, and a height of 2.
    EXPECT_EQ(s->height, 0);
    EXPECT_EQ(o->height, 2);
    EXPECT_LT(s->yOffset, 0);
    EXPECT_EQ(o->width, s->width + 2);
}

TEST_F(FontFixture, OutlineSurroundsInk) {
    auto plain = Font(0, 16);
    auto outlined = Font(1, 16);
    for (uint32_t code : {uint32_t{'.'}, uint32_t{'A'}, uint32_t{0xD6D0}}) {
        GlyphInfo* p = plain->GetGlyph(code);
        GlyphInfo* o = outlined->GetGlyph(code);
        int ink = 0, oink = 0;
        for (int i = 0; i < p->size; ++i) ink += p->bits[i] == 16;
        for (int y = 0; y < o->height; ++y)
            for (int x = 0; x < o->width; ++x) {
                uint8_t v = o->bits[y * o->width + x];
                // Outlined bitmaps hold only 0, 16 for ink and 255 for outline. Every ink pixel
                // sits at least one pixel in from the edge, with all eight neighbours nonzero.
                ASSERT_TRUE(v == 0 || v == 16 || v == 255);
                if (v != 16) continue;
                ++oink;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        ASSERT_TRUE(nx >= 0 && ny >= 0 && nx < o->width && ny < o->height) << "ink one pixel in from the edge";
                        EXPECT_NE(o->bits[ny * o->width + nx], 0) << "every neighbour of ink is ink or outline";
                    }
            }
        // The outline adds pixels around the ink without changing it, so the ink count matches the
        // plain glyph.
        EXPECT_EQ(oink, ink) << "code " << code;
        EXPECT_GT(ink, 0);
    }
}

TEST_F(FontFixture, DrawTextFontWritesGlyphsInColour) {
    auto f = Font(0, 32);
    auto s = Surface(80, 24, 0);
    const char text[] = "A\xD6\xD0";
    // With the last argument 1, each pixel is either the text colour or left as 0. The rightmost
    // lit pixel lies before 2 plus the measured width.
    EXPECT_EQ(s->DrawTextFont(f.get(), 2, 2, text, 0xF800, 1), 1);
    int red = 0, other = 0;
    int maxX = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            uint16_t p = Px(s.get(), x, y);
            red += p == 0xF800;
            other += p != 0 && p != 0xF800;
            if (p) maxX = std::max(maxX, x);
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0) << "sharp text writes the colour or nothing";
    EXPECT_LT(maxX, 2 + f->MeasureString(text));
    EXPECT_EQ(s->DrawTextFont(nullptr, 0, 0, text, 1, 0), 0);
    // A null font, or text that draws no pixel, returns 0.
    EXPECT_EQ(s->DrawTextFont(f.get(), 0, 0, " ", 1, 0), 0) << "nothing drawn";

    // Clipped through a canvas: only inside the clip rectangle.
    Ptr<CCanvas> canvas(new CCanvas());
    auto t = Surface(80, 24, 0);
    canvas->SetTarget(t.get());
    canvas->InvalidateAll();
    // The canvas is in full redraw, so only the clip rectangle limits the text: nothing may appear
    // at x 8 or beyond.
    EXPECT_EQ(canvas->DrawTextFontClipped(f.get(), 2, 2, text, 0x001F, RECT{0, 0, 8, 24}, 1), 1);
    for (int y = 0; y < 24; ++y)
        for (int x = 8; x < 80; ++x) ASSERT_EQ(Px(t.get(), x, y), 0);
}

}  // namespace
