// GF run-length sprites: loading, saving, the three run variants and their blitters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TestUtil.h"

using namespace pictel;
using namespace pictel::test;

namespace {

uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }

Ptr<CRleSpriteSurface> Sprite(const std::vector<uint8_t>& file) {
    Ptr<CRleSpriteSurface> s(new CRleSpriteSurface());
    EXPECT_EQ(s->LoadBmp(file.data(), file.size()), 1);
    return s;
}

std::vector<uint16_t> Row(ISurface* s, int y, int x0, int n) {
    std::vector<uint16_t> r;
    for (int x = x0; x < x0 + n; ++x) r.push_back(Px(s, x, y));
    return r;
}

const std::vector<uint16_t> kPalette{0x1111, 0x2222, 0x3333};
// 4 x 2 plain sprite: row 0 two transparent then a run of colour 1; row 1 a literal 0 1 2 0.
std::vector<uint8_t> PlainFile() {
    return GfFile(4, 2, kPalette, 3, 0, Concat({SpriteRow({0x01, 0x81, 0x01}), SpriteRow({0xC3, 0, 1, 2, 0})}));
}

// Unmixed plain drawing (mode 4, mode 7 fully opaque) skips transparent runs; wherever the sprite
// is placed or cut, it leaves exactly the pixels that mode 0 marks with the key colour.
TEST(SpritePlain, UnmixedDrawingMatchesTheKeyedPixelsWhereverItIsCut) {
    const uint16_t bg = 0x0F0F, unset = 0x7BEF, K = kTransparent565;
    // 6 x 3: transparent, run, literal; literal, transparent, a run reaching past the width; all clear.
    auto sprite = Sprite(GfFile(6, 3, kPalette, 3, 0,
                                Concat({SpriteRow({0x01, 0x82, 1, 0xC0, 2}), SpriteRow({0xC2, 0, 1, 2, 0x01, 0x81, 2}),
                                        SpriteRow({0x05})})));
    struct Case {
        int x, y, w, h, sx, sy;  // w = 0: the whole sprite
    };
    const std::vector<Case> kCases{{1, 1, 0, 0, 0, 0},  {-2, 0, 0, 0, 0, 0},  {5, -1, 0, 0, 0, 0},
                                   {0, 0, 3, 2, 1, 0},  {2, 1, 2, 2, 3, 1},  {-1, 2, 5, 3, 2, 0},
                                   {4, 3, 9, 9, 0, 0}};
    for (const Case& c : kCases) {
        auto draw = [&](ISurface* dst, int mode) {
            return c.w ? dst->DrawSpriteClipped(c.x, c.y, c.w, c.h, sprite.get(), c.sx, c.sy, mode)
                       : dst->DrawSprite(c.x, c.y, sprite.get(), mode);
        };
        auto marked = Surface(8, 5, unset);
        draw(marked.get(), 0);
        for (int opacity : {0, 255}) {
            sprite->SetAlpha(opacity);
            for (int mode : {4, 7}) {
                if (mode == 7 && opacity != 255) continue;
                auto dst = Surface(8, 5, bg);
                EXPECT_EQ(draw(dst.get(), mode), 1);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 8; ++x) {
                        const uint16_t m = Px(marked.get(), x, y);
                        EXPECT_EQ(Px(dst.get(), x, y), m == K || m == unset ? bg : m)
                            << "mode " << mode << " at " << c.x << "," << c.y << " pixel " << x << "," << y;
                    }
            }
        }
    }
}

// Repeated unmixed draws copy spans kept in the palette's colours: whatever changes the palette
// or the runs between draws must show in the next one.
TEST(SpritePlain, RepeatedDrawsFollowPaletteAndRunChanges) {
    const uint16_t bg = 0x0F0F;
    // 5 x 2: a literal joined by a run reaching past the width; a run, transparent, a run at the end.
    auto file = GfFile(5, 2, kPalette, 3, 0, Concat({SpriteRow({0xC1, 0, 1, 0x84, 2}), SpriteRow({0x80, 1, 0x01, 0x81, 0})}));
    // Expected rows for palette p: row 0 p0 p1 p2 p2 p2, row 1 p1 bg bg p0 p0.
    auto expect = [&](ISurface* dst, const uint16_t* p, const char* what) {
        EXPECT_EQ(Row(dst, 0, 0, 5), (std::vector<uint16_t>{p[0], p[1], p[2], p[2], p[2]})) << what;
        EXPECT_EQ(Row(dst, 1, 0, 5), (std::vector<uint16_t>{p[1], bg, bg, p[0], p[0]})) << what;
    };
    auto drawTimes = [&](CRleSpriteSurface* sprite, const uint16_t* pal, const char* what, int times = 3) {
        for (int i = 0; i < times; ++i) {
            auto dst = Surface(5, 2, bg);
            EXPECT_EQ(pal == sprite->GetPalette() ? dst->DrawSprite(0, 0, sprite, 4)
                                                  : dst->DrawSpritePal(0, 0, sprite, pal, 4),
                      1);
            expect(dst.get(), pal, what);
        }
    };

    auto sprite = Sprite(file);
    drawTimes(sprite.get(), kPalette.data(), "stored palette");
    uint16_t other[3] = {0x0001, 0x0002, 0x0003};
    EXPECT_EQ(sprite->SetPalette(other, 6), 1);
    drawTimes(sprite.get(), other, "stored palette copied into");
    // Two palettes taken in turns, each draw in its own colours.
    uint16_t a[3] = {0xA000, 0xA001, 0xA002}, b[3] = {0xB000, 0xB001, 0xB002};
    for (int i = 0; i < 6; ++i) drawTimes(sprite.get(), i & 1 ? b : a, "palettes in turns", 1);
    drawTimes(sprite.get(), a, "the same palette again");
    a[1] = 0xA0A0;
    drawTimes(sprite.get(), a, "a palette changed in place");

    // Runs replaced: a whole new block of the header's run size (two runs joining in row 1), then
    // a new file.
    auto runs = Concat({SpriteRow({0xC4, 2, 2, 2, 2, 2}), SpriteRow({0x81, 1, 0x82, 1})});
    ASSERT_EQ(runs.size(), file.size() - (kGfHeaderSize + 2 * kPalette.size()));
    auto* block = static_cast<uint8_t*>(std::malloc(runs.size()));
    std::memcpy(block, runs.data(), runs.size());
    EXPECT_EQ(sprite->SetRunData(block), 1);
    auto dst = Surface(5, 2, bg);
    dst->DrawSpritePal(0, 0, sprite.get(), a, 4);
    EXPECT_EQ(Row(dst.get(), 0, 0, 5), std::vector<uint16_t>(5, a[2]));
    EXPECT_EQ(Row(dst.get(), 1, 0, 5), std::vector<uint16_t>(5, a[1]));
    EXPECT_EQ(sprite->LoadBmp(file.data(), file.size()), 1);
    drawTimes(sprite.get(), kPalette.data(), "loaded again");

    // Run data written through the pointer handed out: the next draw reads it.
    uint8_t* data = sprite->GetRunData();
    ASSERT_NE(data, nullptr);
    data[3] = 2;  // the literal's first index
    uint16_t changed[3] = {kPalette[2], kPalette[1], kPalette[2]};
    for (int i = 0; i < 3; ++i) {
        auto d = Surface(5, 2, bg);
        d->DrawSprite(0, 0, sprite.get(), 4);
        EXPECT_EQ(Px(d.get(), 0, 0), changed[0]);
        EXPECT_EQ(Row(d.get(), 1, 0, 5), (std::vector<uint16_t>{kPalette[1], bg, bg, kPalette[0], kPalette[0]}));
    }
}

TEST(SpritePlain, ModesOverABackground) {
    const uint16_t bg = 0x0F0F, K = kTransparent565;
    struct Case {
        int mode, opacity;
        std::vector<uint16_t> row0, row1;
    };
    const uint16_t h1 = BlendLevel(bg, 0x1111, 16), h2 = BlendLevel(bg, 0x2222, 16), h3 = BlendLevel(bg, 0x3333, 16),
                   hk = BlendLevel(bg, K, 16);
    const std::vector<Case> kCases{
        {0, 0, {K, K, 0x2222, 0x2222}, {0x1111, 0x2222, 0x3333, 0x1111}},
        {4, 0, {bg, bg, 0x2222, 0x2222}, {0x1111, 0x2222, 0x3333, 0x1111}},
        {3, 128, {hk, hk, h2, h2}, {h1, h2, h3, h1}},
        {7, 128, {bg, bg, h2, h2}, {h1, h2, h3, h1}},
        {2, 128, {bg, bg, bg, bg}, {bg, bg, bg, bg}},
        {1, 128, {bg, bg, bg, bg}, {bg, bg, bg, bg}},
    };
    auto sprite = Sprite(PlainFile());
    for (const Case& c : kCases) {
        sprite->SetAlpha(c.opacity);
        auto dst = Surface(6, 4, bg);
        EXPECT_EQ(dst->DrawSprite(1, 1, sprite.get(), c.mode), 1);
        EXPECT_EQ(Row(dst.get(), 1, 1, 4), c.row0) << "mode " << c.mode;
        EXPECT_EQ(Row(dst.get(), 2, 1, 4), c.row1) << "mode " << c.mode;
        EXPECT_EQ(Px(dst.get(), 0, 1), bg);
        EXPECT_EQ(Px(dst.get(), 5, 2), bg);
    }
}

TEST(SpritePlain, ClippedPartsAndEdges) {
    auto sprite = Sprite(PlainFile());
    auto dst = Surface(4, 4, 0);
    EXPECT_EQ(dst->DrawSpriteClipped(0, 0, 2, 1, sprite.get(), 1, 0, 0), 1);
    EXPECT_EQ(Row(dst.get(), 0, 0, 3), (std::vector<uint16_t>{kTransparent565, 0x2222, 0}));
    EXPECT_EQ(dst->DrawSpriteClipped(0, 0, 0, 1, sprite.get(), 0, 0, 0), 1);
    EXPECT_EQ(dst->DrawSpriteClipped(0, 2, 9, 9, sprite.get(), -3, 1, 0), 1) << "negative offsets count as 0";
    EXPECT_EQ(Row(dst.get(), 2, 0, 4), (std::vector<uint16_t>{0x1111, 0x2222, 0x3333, 0x1111}));
    // Cut by the left and top edges: only row 1, columns 1 to 3, show.
    auto d2 = Surface(4, 4, 0);
    EXPECT_EQ(d2->DrawSprite(-1, -1, sprite.get(), 0), 1);
    EXPECT_EQ(Row(d2.get(), 0, 0, 4), (std::vector<uint16_t>{0x2222, 0x3333, 0x1111, 0}));
    EXPECT_EQ(Row(d2.get(), 1, 0, 4), (std::vector<uint16_t>{0, 0, 0, 0}));
    EXPECT_EQ(d2->DrawSprite(100, 0, sprite.get(), 0), 1);
    EXPECT_EQ(d2->DrawSprite(-2147483647, -2147483647, sprite.get(), 0), 1);
    // Through the sprite's own surface operations.
    auto d3 = Surface(4, 2, 0);
    EXPECT_EQ(sprite->BlitTo(d3.get(), 0, 0, 0), 1);
    EXPECT_EQ(Px(d3.get(), 0, 1), 0x1111);
}

TEST(SpritePlain, TransparencyQueries) {
    auto sprite = Sprite(GfFile(5, 1, kPalette, 3, 0, SpriteRow({0x02, 0x81, 0x01})));
    struct Case {
        POINT p;
        int want;
    };
    for (const Case& c : std::vector<Case>{{{0, 0}, 1}, {{2, 0}, 1}, {{3, 0}, 0}, {{4, 0}, 0}, {{5, 0}, 1}, {{0, 1}, 1}, {{-1, 0}, 1}})
        EXPECT_EQ(sprite->IsTransparentAt(&c.p), c.want) << c.p.x << "," << c.p.y;
}

TEST(SpriteFile, SavesTheSameBytesAndKeepsTheHeader) {
    auto file = PlainFile();
    auto sprite = Sprite(file);
    EXPECT_EQ(sprite->GetByteSize(), static_cast<int>(file.size()));
    EXPECT_EQ(sprite->GetPaletteCount(), 3);
    const std::string path = TempPath("sprite.gf");
    ASSERT_EQ(sprite->SaveFile(path.c_str()), 1);
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), back));
    EXPECT_EQ(back, file);
    Ptr<CRleSpriteSurface> again(new CRleSpriteSurface());
    ASSERT_EQ(again->LoadFile(path.c_str()), 1);
    EXPECT_EQ(again->GetWidth(), 4);
    std::remove(path.c_str());
    // From memory through Attach, which trusts the header's file size.
    Ptr<CRleSpriteSurface> attached(new CRleSpriteSurface());
    EXPECT_EQ(attached->Attach(0, 0, file.data()), 1);
    EXPECT_EQ(attached->GetHeight(), 2);
}

TEST(SpriteFile, PaletteStates) {
    // No stored palette: drawn only once one is lent.
    auto none = Sprite(GfFile(2, 1, {}, 0, 0, SpriteRow({0x81, 0x01})));
    EXPECT_EQ(none->GetPalette(), nullptr);
    auto dst = Surface(2, 1, 0x0101);
    EXPECT_EQ(dst->DrawSprite(0, 0, none.get(), 0), 1);
    EXPECT_EQ(Px(dst.get(), 0, 0), 0x0101);
    uint16_t lent[2] = {0xAAAA, 0xBBBB};
    EXPECT_EQ(none->SetPalette(lent, 2), 0) << "a lent palette must cover the indices in use";
    EXPECT_EQ(none->SetPalette(lent, 4), 1);
    EXPECT_EQ(none->GetPalette(), lent);
    dst->DrawSprite(0, 0, none.get(), 0);
    EXPECT_EQ(Px(dst.get(), 1, 0), 0xBBBB);
    // A caller that gives no size (the count only matters for a stored palette) still lends it.
    auto unsized = Sprite(GfFile(2, 1, {}, 0, 0, SpriteRow({0x81, 0x01})));
    EXPECT_EQ(unsized->SetPalette(lent, 0), 1);
    EXPECT_EQ(unsized->GetPalette(), lent);
    auto three = Sprite(GfFile(2, 1, {}, 3, 0, SpriteRow({0x81, 0x01}), false));
    EXPECT_EQ(three->SetPalette(lent, 6), 1) << "header count 3, none stored";
    dst->Fill(0x0101, nullptr);
    dst->DrawSprite(0, 0, three.get(), 0);
    EXPECT_EQ(Px(dst.get(), 1, 0), 0xBBBB);

    // Sixteen colours announced at offset 20: an external palette, given at each draw.
    auto ext = Sprite(GfFile(2, 1, {}, 16, 0, SpriteRow({0x81, 0x0F}), false));
    EXPECT_EQ(ext->UsesExternalPalette(), 1);
    EXPECT_EQ(ext->GetPaletteCount(), 0);
    EXPECT_EQ(ext->SetPalette(lent, 32), 0);
    std::vector<uint16_t> pal16(16, 0);
    pal16[15] = 0xCAFE;
    auto d2 = Surface(2, 1, 0);
    EXPECT_EQ(d2->DrawSpritePal(0, 0, ext.get(), pal16.data(), 0), 1);
    EXPECT_EQ(Px(d2.get(), 1, 0), 0xCAFE);

    // A stored palette is copied into only when the byte count matches.
    auto stored = Sprite(PlainFile());
    uint16_t other[3] = {1, 2, 3};
    stored->SetPalette(other, 4);
    EXPECT_EQ(stored->GetPalette()[0], 0x1111);
    stored->SetPalette(other, 6);
    EXPECT_EQ(stored->GetPalette()[0], 1);

    // No run data: loads, but is not valid.
    Ptr<CRleSpriteSurface> empty(new CRleSpriteSurface());
    auto noRuns = GfFile(2, 1, kPalette, 3, 0, {});
    EXPECT_EQ(empty->LoadBmp(noRuns.data(), noRuns.size()), 1);
    EXPECT_EQ(empty->IsValid(), 0);
}

// A record built by the caller, laid out as a loaded file's: the sprite owns it from SetDesc on.
GfSpriteDesc* RecordOf(const std::vector<uint8_t>& file) {
    GfHeader h;
    EXPECT_TRUE(ReadGfHeader(file.data(), file.size(), h));
    auto* rec = new GfSpriteDesc{h.magic, h.fileSize, h.width, h.height, h.paletteCount, h.levels, h.dataOffset,
                                 nullptr, nullptr, 0};
    const size_t runSize = h.fileSize - h.dataOffset;
    rec->runData = static_cast<uint8_t*>(std::malloc(runSize));
    std::memcpy(rec->runData, file.data() + h.dataOffset, runSize);
    if (h.StoresPalette()) {
        rec->palette = static_cast<uint16_t*>(std::malloc(2 * h.paletteCount));
        std::memcpy(rec->palette, file.data() + kGfHeaderSize, 2 * h.paletteCount);
    }
    return rec;
}

TEST(SpriteFile, ARecordHandedInIsDrawnAnsweredAndSaved) {
    const auto file = PlainFile();
    auto loaded = Sprite(file);
    Ptr<CRleSpriteSurface> given(new CRleSpriteSurface());
    GfSpriteDesc* rec = RecordOf(file);
    given->SetDesc(rec);
    EXPECT_EQ(given->GetDesc(), rec);
    EXPECT_EQ(given->IsValid(), 1);
    auto a = Surface(6, 4, 0x0F0F), b = Surface(6, 4, 0x0F0F);
    EXPECT_EQ(a->DrawSprite(1, 1, loaded.get(), 4), 1);
    EXPECT_EQ(b->DrawSprite(1, 1, given.get(), 4), 1);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Row(b.get(), y, 0, 6), Row(a.get(), y, 0, 6)) << "row " << y;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const POINT pt{x, y};
            EXPECT_EQ(given->IsTransparentAt(&pt), loaded->IsTransparentAt(&pt)) << x << "," << y;
        }
    const std::string path = TempPath("given.gf");
    ASSERT_EQ(given->SaveFile(path.c_str()), 1);
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), back));
    EXPECT_EQ(back, file) << "the run data is saved too";
    std::remove(path.c_str());

    // Runs that do not hang together are never read: nothing drawn, every point transparent.
    auto broken = file;
    broken[kGfHeaderSize + 6] = 0x40;  // first row's length
    Ptr<CRleSpriteSurface> bad(new CRleSpriteSurface());
    bad->SetDesc(RecordOf(broken));
    auto c = Surface(6, 4, 0x0F0F);
    EXPECT_EQ(c->DrawSprite(1, 1, bad.get(), 4), 1);
    EXPECT_EQ(Row(c.get(), 2, 0, 6), std::vector<uint16_t>(6, 0x0F0F));
    const POINT drawn{3, 1};
    EXPECT_EQ(bad->IsTransparentAt(&drawn), 1);
}

TEST(SpriteFile, CorruptFilesAreRefusedAndTheSpriteStays) {
    auto good = PlainFile();
    auto truncated = std::vector<uint8_t>(good.begin(), good.end() - 1);
    auto badRowLength = GfFile(4, 1, kPalette, 3, 0, {0x40, 0x00, 0x03});
    auto codePastRow = GfFile(4, 1, kPalette, 3, 0, SpriteRow({0xC3, 0, 1}));
    auto indexPastPalette = GfFile(2, 1, kPalette, 3, 0, SpriteRow({0x81, 0x07}));
    auto rowTooShort = GfFile(4, 1, kPalette, 3, 0, SpriteRow({0x01}));
    auto lowOffset = good;
    lowOffset[16] = 4;
    auto overlapping = good;
    overlapping[16] = 21;  // palette of three entries runs into the data
    auto zeroWidth = good;
    zeroWidth[6] = 0;
    auto magic = good;
    magic[0] = 'B';
    for (const auto& file : {truncated, badRowLength, codePastRow, indexPastPalette, rowTooShort, lowOffset, overlapping, zeroWidth, magic}) {
        auto sprite = Sprite(good);
        EXPECT_EQ(sprite->LoadBmp(file.data(), file.size()), 0);
        EXPECT_EQ(sprite->GetWidth(), 4);
        auto dst = Surface(4, 2, 0);
        dst->DrawSprite(0, 0, sprite.get(), 0);
        EXPECT_EQ(Px(dst.get(), 3, 1), 0x1111);
    }
}

TEST(SpriteFile, NothingCanBeDrawnIntoASprite) {
    auto sprite = Sprite(PlainFile());
    auto src = Surface(2, 2, 0);
    EXPECT_EQ(sprite->Blit(0, 0, src.get(), 0), 0);
    EXPECT_EQ(sprite->Fill(0, nullptr), 0);
    EXPECT_EQ(sprite->SetPixel(0, 0, 0), 0);
    EXPECT_EQ(sprite->DrawLine(POINT{0, 0}, POINT{3, 0}, 0, 0, 0), 0);
    EXPECT_EQ(sprite->Create(3, 3), 0);
    EXPECT_EQ(sprite->GetRow(0), nullptr);
    EXPECT_EQ(sprite->CreateSubSurface(0, 0, 1, 1), nullptr);
    auto dst = Surface(2, 2, 0);
    EXPECT_EQ(dst->Blit(0, 0, static_cast<ISurfaceEx*>(sprite.get()), 0), 0) << "a sprite is no pixel source";
}

// Levels variant: palette 0 white, 1 blue; a level run, a literal, a pair, a transparent pixel.
std::vector<uint8_t> LevelsFile() {
    return GfFile(4, 1, {0xFFFF, 0x001F}, 2, 1, SpriteRow({0x40, 16, 0x80, 1, 0xC0, 1, 8, 0x00}));
}

TEST(SpriteLevels, StoredLevelsAndFading) {
    const uint16_t bg = 0x8410;
    const std::vector<uint16_t> asStored{BlendLevel(bg, 0xFFFF, 16), 0x001F, BlendLevel(bg, 0x001F, 8), bg};
    struct Case {
        int mode, opacity;
        std::vector<uint16_t> want;
    };
    const std::vector<Case> kCases{
        {0, 0, asStored},
        {4, 0, asStored},
        {3, 0, {bg, bg, bg, bg}},
        {3, 255, asStored},
        {7, 224, asStored},  // row 8 is the identity; literals go through level 31, a copy
        // Opacity 64 takes row 3: levels up to 20 become 0, the literal goes through level 11.
        {3, 64, {bg, BlendLevel(bg, 0x001F, 11), bg, bg}},
        {2, 255, {bg, bg, bg, bg}},
    };
    auto sprite = Sprite(LevelsFile());
    ASSERT_EQ(sprite->HasLevels(), 1);
    for (const Case& c : kCases) {
        sprite->SetAlpha(c.opacity);
        auto dst = Surface(4, 1, bg);
        EXPECT_EQ(dst->DrawSprite(0, 0, sprite.get(), c.mode), 1);
        EXPECT_EQ(Row(dst.get(), 0, 0, 4), c.want) << "mode " << c.mode << " opacity " << c.opacity;
    }
}

std::vector<uint8_t> DirectFile(const std::vector<uint8_t>& alphas, int width) {
    std::vector<uint8_t> codes{static_cast<uint8_t>(0x80 + alphas.size() - 1)};
    for (size_t i = 0; i < alphas.size(); ++i) Wr16(codes, static_cast<uint16_t>(0x0041 * (i + 1)));
    codes.insert(codes.end(), alphas.begin(), alphas.end());
    const int rest = width - static_cast<int>(alphas.size());
    if (rest > 0) codes.push_back(static_cast<uint8_t>(rest - 1));
    return GfFile(width, 1, {}, 16, 1, SpriteRow(codes), false);
}

TEST(SpriteDirect, AlphaMixingAndTheGroupShortcut) {
    const uint16_t bg = 0xFFFF;
    // Five pixels: the first group of four has alpha 0 everywhere and is copied as it stands,
    // although alpha 0 on its own would keep the background and add the colour.
    // Stored sprites rely on this, so it stays.
    auto sprite = Sprite(DirectFile({0, 0, 0, 0, 255}, 8));
    ASSERT_EQ(sprite->UsesExternalPalette(), 1);
    auto dst = Surface(8, 1, bg);
    EXPECT_EQ(dst->DrawSprite(0, 0, sprite.get(), 2), 1) << "every mode mixes a direct sprite";
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Px(dst.get(), x, 0), 0x0041 * (x + 1)) << x;
    for (int x = 5; x < 8; ++x) EXPECT_EQ(Px(dst.get(), x, 0), bg) << "pixels after the run stay";

    // A group with any alpha set is mixed pixel by pixel.
    auto mixed = Sprite(DirectFile({128, 0, 0, 0}, 4));
    auto d2 = Surface(4, 1, bg);
    d2->DrawSprite(0, 0, mixed.get(), 0);
    EXPECT_EQ(Px(d2.get(), 0, 0), static_cast<uint16_t>(Pack(15, 31, 15) + 0x0041));
    EXPECT_EQ(Px(d2.get(), 1, 0), static_cast<uint16_t>(0xFFFF + 0x0082));
    // Alpha 255 gives the colour.
    auto opaque = Sprite(DirectFile({255, 255}, 2));
    auto d3 = Surface(2, 1, 0x1234);
    d3->DrawSprite(0, 0, opaque.get(), 0);
    EXPECT_EQ(Px(d3.get(), 1, 0), 0x0082);
    // A clipped part of a run keeps the run's grouping.
    auto d4 = Surface(8, 1, bg);
    d4->DrawSpriteClipped(0, 0, 2, 1, sprite.get(), 3, 0, 0);
    EXPECT_EQ(Px(d4.get(), 0, 0), 0x0041 * 4);
    EXPECT_EQ(Px(d4.get(), 1, 0), 0x0041 * 5);
}

}  // namespace
