// The alpha surface: TGA files, BMP pairs, the GF variant with levels, compositing and blits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "TestUtil.h"

using namespace pictel;
using namespace pictel::test;

namespace {

// Puts raw field values straight into RGB565 without scaling, so Pack(1, 0, 0) is 0x0800 and
// Pack(16, 32, 16) is 0x8410.
uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }

// Builds an 18-byte TGA header: byte 0 is the id length, byte 2 the image type (2 raw, 10
// run-length, 3 greyscale), bytes 12 to 15 the little-endian width and height, 16 the depth and 17
// the descriptor. After it come idLen filler bytes and then the pixel data, unchanged.
std::vector<uint8_t> Tga(uint8_t type, int w, int h, uint8_t depth, uint8_t desc, const std::vector<uint8_t>& data, uint8_t idLen = 0) {
    // Sized once: growing a header this small by insert trips GCC's bounds analysis at -O3.
    std::vector<uint8_t> out(18 + idLen + data.size(), 0);
    out[0] = idLen;
    out[2] = type;
    // The width is split low byte first, so 4000 (0x0FA0) is written as 0xA0 then 0x0F; the height
    // follows in the same way.
    out[12] = static_cast<uint8_t>(w);
    out[13] = static_cast<uint8_t>(w >> 8);
    out[14] = static_cast<uint8_t>(h);
    out[15] = static_cast<uint8_t>(h >> 8);
    out[16] = depth;
    out[17] = desc;
    // The id field is filled with non-zero bytes, so a loader that reads it as pixels instead of
    // skipping it would give wrong colours.
    std::fill_n(out.begin() + 18, idLen, 'i');
    std::copy(data.begin(), data.end(), out.begin() + 18 + idLen);
    return out;
}

// Return values are not checked here, so every test that uses this helper relies on Create
// succeeding for the given size.
Ptr<CAlphaSurface> Alpha(int w, int h, uint16_t colour, uint8_t alpha) {
    Ptr<CAlphaSurface> s(new CAlphaSurface());
    s->Create(w, h);
    s->Fill(colour, nullptr);
    s->FillAlpha(alpha);
    return s;
}

// Reads the alpha byte through the row pointer with no bounds check, so x and y must lie inside
// the surface.
uint8_t A(CAlphaSurface* s, int x, int y) { return s->GetAlphaRow(y)[x]; }

TEST(AlphaSurface, EmptyState) {
    Ptr<CAlphaSurface> s(new CAlphaSurface());
    EXPECT_EQ(s->IsValid(), 0);
    POINT p{0, 0};
    EXPECT_EQ(s->IsTransparentAt(&p), 1);
    EXPECT_EQ(s->GetAlphaRow(0), nullptr);
    EXPECT_EQ(s->FillAlpha(1), 0);
    ASSERT_EQ(s->Create(3, 2), 1);
    // The 16 is two colour rows at PitchFor(3) = (6 + 7) & ~7 = 8 bytes each.
    EXPECT_EQ(s->GetByteSize(), 16 + 8 + 10);
    EXPECT_EQ(s->Scroll(1, 0), 0);
    EXPECT_EQ(s->ExtractDiamondTile(0, 0), nullptr);
}

// The data is B, G, R per pixel, and descriptor 0 means the first row in the file is the bottom
// row. So the first pixel, magenta, lands at (0, 1). As the key, it comes out with colour 0 and
// alpha 0 wherever it appears.
TEST(AlphaTga, TwentyFourBitsKeyedByTheFirstPixel) {
    // 2 x 2, bottom row first: magenta, red / magenta, green.
    auto file = Tga(2, 2, 2, 24, 0, {0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF, 0});
    Ptr<CAlphaSurface> s(new CAlphaSurface());
    ASSERT_EQ(s->LoadTga(file.data(), file.size()), 1);
    EXPECT_EQ(Px(s.get(), 0, 1), 0);
    EXPECT_EQ(A(s.get(), 0, 1), 0);
    EXPECT_EQ(Px(s.get(), 1, 1), 0xF800);
    EXPECT_EQ(A(s.get(), 1, 1), 255);
    EXPECT_EQ(A(s.get(), 0, 0), 0);
    EXPECT_EQ(Px(s.get(), 1, 0), 0x07E0);
    POINT p{0, 0};
    EXPECT_EQ(s->IsTransparentAt(&p), 1);
    p.x = 1;
    EXPECT_EQ(s->IsTransparentAt(&p), 0);

    // Run-length: one repeated packet across both rows, then the top-down flag.
    auto rle = Tga(10, 2, 2, 24, 0x20, {0x00, 0xFF, 0, 0xFF, 0x82, 0, 0, 0xFF});
    // Packet 0x00 is a raw packet of one pixel (magenta). Packet 0x82 repeats the red pixel that
    // follows three times, filling the remaining cells of the 2 × 2 image.
    Ptr<CAlphaSurface> r(new CAlphaSurface());
    ASSERT_EQ(r->LoadTga(rle.data(), rle.size()), 1);
    EXPECT_EQ(A(r.get(), 0, 0), 0) << "first pixel on top";
    EXPECT_EQ(Px(r.get(), 1, 0), 0xF800);
    EXPECT_EQ(Px(r.get(), 1, 1), 0xF800);
}

// Each file is two pixels on one row with descriptor 8 (eight alpha bits); the first pixel sets
// the key and the second is the one checked. The red key case gives 73, which equals 200 minus the
// 255 − 128 share the key would have added.
TEST(AlphaTga, ThirtyTwoBitsFreedOfTheKeyAndPremultiplied) {
    struct Case {
        const char* name;
        std::vector<uint8_t> first;  // B G R A of the first pixel
        std::vector<uint8_t> px;
        uint16_t colour;
        uint8_t alpha;
    };
    const std::vector<Case> kCases{
        // Black key: 0, 50 and 100 stay, 200 and 255 become 128.
        {"black key low", {1, 1, 1, 255}, {0, 50, 100, 128}, Rgb565(100, 50, 0), 128},
        {"black key high", {1, 1, 1, 255}, {128, 200, 255, 128}, Rgb565(128, 128, 128), 128},
        {"clear pixel", {1, 1, 1, 255}, {10, 20, 30, 0}, 0, 0},
        {"opaque pixel", {1, 1, 1, 255}, {0x10, 0x20, 0xF8, 255}, Rgb565(0xF8, 0x20, 0x10), 255},
        // A see-through first pixel is the key that was blended in: red comes out first.
        {"red key", {0, 0, 255, 0}, {0, 0, 200, 128}, Rgb565(73, 0, 0), 128},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> data = c.first;
        data.insert(data.end(), c.px.begin(), c.px.end());
        auto file = Tga(2, 2, 1, 32, 8, data);
        Ptr<CAlphaSurface> s(new CAlphaSurface());
        ASSERT_EQ(s->LoadTga(file.data(), file.size()), 1) << c.name;
        EXPECT_EQ(Px(s.get(), 1, 0), c.colour) << c.name;
        EXPECT_EQ(A(s.get(), 1, 0), c.alpha) << c.name;
    }
}

// Every refusal must leave the earlier 3 × 3 surface untouched: same width, same colour and same
// alpha. This holds only if a load checks the whole file before it writes anything.
TEST(AlphaTga, RefusedVariantsAndCorruptFilesLeaveTheSurface) {
    // Header 0x82 asks for three pixels, but the image holds only two.
    auto over = Tga(10, 2, 1, 24, 0, {0x82, 1, 2, 3});  // a run of three in a two-pixel image
    // A 2 × 2 image at 24 bits needs 12 data bytes; only 11 are given.
    auto cut = Tga(2, 2, 2, 24, 0, std::vector<uint8_t>(11, 0));
    // Raw packet 0x01 announces two pixels (6 bytes) but supplies only 3.
    auto cutRle = Tga(10, 2, 2, 24, 0, {0x01, 1, 2, 3});
    auto zero = Tga(2, 0, 2, 24, 0, {});
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const std::vector<Case> kCases{
        {"16-bit", Tga(2, 1, 1, 16, 0, {0, 0})},
        {"8-bit", Tga(3, 1, 1, 8, 0, {0})},
        {"interleaved 32-bit", Tga(2, 1, 1, 32, 0x40, {0, 0, 0, 0})},
        {"run past the image", over},
        {"truncated", cut},
        {"truncated runs", cutRle},
        {"zero width", zero},
        {"short header", {0, 0, 2}},
        {"id past the end", Tga(2, 1, 1, 24, 0, {1, 2}, 200)},
        // A huge image announced over a few bytes is refused before anything is allocated.
        {"huge over little data", Tga(10, 4000, 4000, 32, 8, {0xFF, 1, 2, 3, 4})},
    };
    for (const Case& c : kCases) {
        auto s = Alpha(3, 3, 0x1234, 77);
        EXPECT_EQ(s->LoadTga(c.file.data(), c.file.size()), 0) << c.name;
        EXPECT_EQ(s->GetWidth(), 3) << c.name;
        EXPECT_EQ(Px(s.get(), 2, 2), 0x1234) << c.name;
        EXPECT_EQ(A(s.get(), 2, 2), 77) << c.name;
    }
}

// The expected bytes are an 18-byte header (type 2, width 2, height 1, depth 32, descriptor 8)
// followed by B, G, R, A for each pixel. The written file is then loaded back to check the round
// trip.
TEST(AlphaTga, SavesThirtyTwoBits) {
    auto s = Alpha(2, 1, 0, 0);
    s->SetPixel(0, 0, 0xFFFF);
    s->GetAlphaRow(0)[0] = 255;
    s->SetPixel(1, 0, Pack(1, 0, 0));
    s->GetAlphaRow(0)[1] = 9;
    const std::string path = TempPath("out.tga");
    ASSERT_EQ(s->SaveTga32(path.c_str()), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), bytes));
    const std::vector<uint8_t> want{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x0F, 9};
    EXPECT_EQ(bytes, want);
    Ptr<CAlphaSurface> back(new CAlphaSurface());
    ASSERT_EQ(back->LoadTga(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(Px(back.get(), 0, 0), 0xFFFF);
    EXPECT_EQ(A(back.get(), 1, 0), 9);
    std::remove(path.c_str());
    // A path that cannot be opened makes the save return 0 rather than crash.
    EXPECT_EQ(s->SaveTga32("/nonexistent-dir/x.tga"), 0);
}

// In row 0, level 7 gives alpha 255 = 32 × 8 − 1 and level 0 gives 31 = 32 × 1 − 1. The other
// expected alphas in the test step by 32 in the same way.
TEST(AlphaGf, LevelsBecomeAlpha) {
    const std::vector<uint16_t> pal{0x1111, 0x2222};
    // Row 0 (4 wide): two transparent, then a pair (levels 7 and 0). Row 1: three drawn, odd.
    auto file = GfFile(4, 2, pal, 2, 0, {0x81, 0x01, 0, 0x70, 1, 0x02, 1, 3, 0, 0x12, 1, 0x80});
    Ptr<CAlphaSurface> s(new CAlphaSurface());
    ASSERT_EQ(s->LoadGfImage(file.data(), file.size()), 1);
    EXPECT_EQ(A(s.get(), 0, 0), 0);
    EXPECT_EQ(Px(s.get(), 1, 0), 0);
    EXPECT_EQ(Px(s.get(), 2, 0), 0x1111);
    EXPECT_EQ(A(s.get(), 2, 0), 255);
    EXPECT_EQ(A(s.get(), 3, 0), 31);
    EXPECT_EQ(Px(s.get(), 0, 1), 0x2222);
    EXPECT_EQ(A(s.get(), 0, 1), 127);
    EXPECT_EQ(A(s.get(), 1, 1), 63);
    EXPECT_EQ(A(s.get(), 2, 1), 95);
    EXPECT_EQ(A(s.get(), 3, 1), 0);

    // Each broken file must be refused and must leave the earlier alpha byte of 44 in place.
    auto overshoot = GfFile(2, 1, pal, 2, 0, {0x82});
    auto badIndex = GfFile(2, 1, pal, 2, 0, {0x01, 0, 0x77, 9});
    auto cut = GfFile(2, 1, pal, 2, 0, {0x01, 0});
    for (const auto& f : {overshoot, badIndex, cut}) {
        auto t = Alpha(1, 1, 0x4444, 44);
        EXPECT_EQ(t->LoadGfImage(f.data(), f.size()), 0);
        EXPECT_EQ(A(t.get(), 0, 0), 44);
    }
}

// Pixel data starts after 14 + 40 header bytes and 256 four-byte palette entries. Entry i is just
// i, so its blue byte equals the index. Rows are bottom-up and padded to 4 bytes, so a 2-wide row
// carries two padding bytes.
std::vector<uint8_t> Bmp8Mask(int w, int h, const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> out;
    Wr16(out, 0x4D42);
    Wr32(out, 0);
    Wr32(out, 0);
    Wr32(out, 14 + 40 + 1024);
    Wr32(out, 40);
    Wr32(out, static_cast<uint32_t>(w));
    Wr32(out, static_cast<uint32_t>(h));
    Wr16(out, 1);
    Wr16(out, 8);
    for (int i = 0; i < 6; ++i) Wr32(out, 0);
    for (int i = 0; i < 256; ++i) Wr32(out, static_cast<uint32_t>(i));  // the blue byte is the alpha
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// There is no palette, so the data starts right after the 54-byte headers. A 2-wide 24-bit row is
// 6 bytes plus 2 bytes of padding.
std::vector<uint8_t> BmpColour(int w, int h, int bpp, const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> out;
    Wr16(out, 0x4D42);
    Wr32(out, 0);
    Wr32(out, 0);
    Wr32(out, 54);
    Wr32(out, 40);
    Wr32(out, static_cast<uint32_t>(w));
    Wr32(out, static_cast<uint32_t>(h));
    Wr16(out, 1);
    Wr16(out, static_cast<uint16_t>(bpp));
    for (int i = 0; i < 6; ++i) Wr32(out, 0);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// Pixel 1 (B 50, G 100, R 200) under mask 128 is premultiplied to about half of each channel: R
// 100, G 50, B 25.
TEST(AlphaBmpPair, ColourAndMask) {
    auto mask = Bmp8Mask(2, 1, {0, 128, 0, 0});
    auto colour24 = BmpColour(2, 1, 24, {50, 100, 200, 50, 100, 200, 0, 0});
    Ptr<CAlphaSurface> s(new CAlphaSurface());
    ASSERT_EQ(s->LoadBmpPair(colour24.data(), colour24.size(), mask.data(), mask.size()), 1);
    EXPECT_EQ(Px(s.get(), 0, 0), 0);
    EXPECT_EQ(A(s.get(), 1, 0), 128);
    EXPECT_EQ(Px(s.get(), 1, 0), Rgb565(100, 50, 25));

    // The 5-5-5 white 0x7FFF is taken as full white 0xFFFF. At alpha 128 it becomes 31 × 128 / 255
    // ≈ 16 and 63 × 128 / 255 ≈ 32.
    auto colour16 = BmpColour(2, 1, 16, {0xFF, 0x7F, 0xFF, 0x7F});
    ASSERT_EQ(s->LoadBmpPair(colour16.data(), colour16.size(), mask.data(), mask.size()), 1);
    EXPECT_EQ(Px(s.get(), 1, 0), Premultiply565(0xFFFF, 128));
    EXPECT_EQ(Premultiply565(0xFFFF, 128), Pack(16, 32, 16));

    // The refused pairs are: a 32-bit colour file, a mask of another size, a cut mask, and the two
    // files given in swapped order.
    auto colour32 = BmpColour(2, 1, 32, std::vector<uint8_t>(8, 0x20));
    auto wrongSize = Bmp8Mask(3, 1, {0, 0, 0, 0});
    auto cutMask = std::vector<uint8_t>(mask.begin(), mask.end() - 3);
    for (const auto& pair : {std::make_pair(colour32, mask), std::make_pair(colour24, wrongSize), std::make_pair(colour24, cutMask),
                             std::make_pair(mask, colour24)}) {
        auto t = Alpha(1, 1, 0x4444, 44);
        EXPECT_EQ(t->LoadBmpPair(pair.first.data(), pair.first.size(), pair.second.data(), pair.second.size()), 0);
        EXPECT_EQ(t->GetWidth(), 1);
        EXPECT_EQ(A(t.get(), 0, 0), 44);
    }
}

// Wherever the mask is black, the alpha is 0 and the colour is cleared to 0. Only the 3 × 3 area
// asked for is composited.
TEST(AlphaCompose, CompositeOverlayAndViews) {
    auto src = Surface(4, 4, 0xFFFF);
    auto mask = Surface(4, 4, 0);
    mask->SetPixel(1, 1, 0x07E0);  // green field 63: alpha 252
    Ptr<CAlphaSurface> s(new CAlphaSurface());
    ASSERT_EQ(s->CompositeAlphaFrom(src.get(), 0, 0, mask.get(), 0, 0, 3, 3), 1);
    EXPECT_EQ(A(s.get(), 0, 0), 0);
    EXPECT_EQ(Px(s.get(), 0, 0), 0);
    EXPECT_EQ(A(s.get(), 1, 1), 252);
    EXPECT_EQ(Px(s.get(), 1, 1), Premultiply565(0xFFFF, 252));
    // Using the surface as its own source is refused.
    EXPECT_EQ(s->CompositeAlphaFrom(static_cast<ISurfaceEx*>(s.get()), 0, 0, mask.get(), 0, 0, 2, 2), 0);

    struct Case {
        uint8_t a, b, want;
    };
    // The results follow a + b × (255 − a) / 255; for example 128 + 128 × 127 / 255 ≈ 191.
    for (const Case& c : std::vector<Case>{{0, 255, 255}, {0, 0, 0}, {128, 128, 191}, {255, 0, 255}}) {
        auto me = Alpha(2, 2, 0, c.a);
        auto other = Alpha(2, 2, 0, c.b);
        ASSERT_EQ(me->OverlayFrom(other.get()), 1);
        EXPECT_EQ(A(me.get(), 1, 1), c.want) << int(c.a) << "+" << int(c.b);
    }

    // A view starting at x = −2 that is 4 wide is clipped to columns 0 and 1 of rows 1 and 2, and
    // FillAlpha writes only there.
    auto big = Alpha(6, 4, 0x1234, 10);
    Ptr<CAlphaSurface> view(new CAlphaSurface());
    ASSERT_EQ(view->CreateView(static_cast<ISurfaceEx*>(big.get()), -2, 1, 4, 2), 1);
    EXPECT_EQ(view->GetWidth(), 2);
    auto* vd = view->DescEx();
    EXPECT_EQ(vd->x, -2) << "the view remembers how far left it started";
    ASSERT_EQ(view->FillAlpha(99), 1);
    EXPECT_EQ(A(big.get(), 0, 1), 99);
    EXPECT_EQ(A(big.get(), 2, 1), 10) << "a view fills only its own columns";
    EXPECT_EQ(A(big.get(), 0, 3), 10);
}

// Pixels 0 to 3 and pixel 4 form the two groups. In mode 0, a group whose alpha is all zero is
// skipped, and an opaque pixel is copied as it is.
TEST(AlphaBlit, PlaneModesOntoASurface) {
    auto src = Alpha(5, 1, 0x0000, 0);
    for (int x = 0; x < 5; ++x) src->SetPixel(x, 0, 0x001F);
    uint8_t* a = src->GetAlphaRow(0);
    a[4] = 255;  // group one: all clear; group two: one opaque pixel
    auto dst = Surface(5, 1, 0xFFFF);
    EXPECT_EQ(dst->BlitEx(0, 0, src.get(), 0), 1);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(dst.get(), x, 0), 0xFFFF) << "an all-clear group is skipped";
    EXPECT_EQ(Px(dst.get(), 4, 0), 0x001F);

    a[0] = 128;
    auto d2 = Surface(5, 1, 0xFFFF);
    d2->BlitEx(0, 0, src.get(), 4);
    EXPECT_EQ(Px(d2.get(), 0, 0), AlphaPlaneMix(0xFFFF, 0x001F, 128));
    EXPECT_EQ(Px(d2.get(), 1, 0), AlphaPlaneMix(0xFFFF, 0x001F, 0)) << "inside a mixed group alpha 0 is mixed too";

    // After SetAlpha(256), mode 3 draws the opaque pixel and leaves pixel 0 unchanged. Modes 1, 2,
    // 5, 6, 8 and 16 are refused with 0.
    src->SetAlpha(256);
    auto d3 = Surface(5, 1, 0x8410);
    EXPECT_EQ(d3->BlitEx(0, 0, src.get(), 3), 1);
    EXPECT_EQ(Px(d3.get(), 0, 0), 0x8410);
    EXPECT_EQ(Px(d3.get(), 4, 0), 0x001F);
    for (int mode : {1, 2, 5, 6, 8, 16}) EXPECT_EQ(d3->BlitEx(0, 0, src.get(), mode), 0) << mode;

    // Source columns 3 and 4 are copied. Column 3 has alpha 0 but now shares a group with the
    // alpha-128 pixel, so it is mixed instead of skipped.
    auto d4 = Surface(3, 1, 0xFFFF);
    EXPECT_EQ(d4->BlitRectEx(0, 0, 2, 1, src.get(), 3, 0, 0), 1);
    EXPECT_EQ(Px(d4.get(), 0, 0), AlphaPlaneMix(0xFFFF, 0x001F, 0));
    EXPECT_EQ(Px(d4.get(), 1, 0), 0x001F);
    EXPECT_EQ(src->BlitTo(d4.get(), 0, 0, 0), 1);
    auto plain = Surface(2, 1, 0);
    // A plain surface passed off as an ISurfaceEx has no alpha plane, so the blit returns 0.
    EXPECT_EQ(d4->BlitEx(0, 0, reinterpret_cast<ISurfaceEx*>(static_cast<ISurface*>(plain.get())), 0), 0)
        << "only alpha surfaces carry a plane";
}

}  // namespace
