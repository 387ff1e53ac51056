// Screenshot tests: the demo scene drawn into memory is compared with a committed PNG by its
// summed and largest pixel difference; a redraw of dirty rectangles equals a full redraw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "DemoScene.h"
#include "PngFile.h"
#include "TestUtil.h"

using namespace pictel;
using namespace pictel::test;

namespace {

demo::RgbImage Shot(ISurface* s) {
    // The row pointers come from GetRow and must stay valid until FromRows565 has read them.
    std::vector<const uint16_t*> rows;
    for (int y = 0; y < s->GetHeight(); ++y) rows.push_back(s->GetRow(y));
    return demo::FromRows565(s->GetWidth(), s->GetHeight(), rows.data());
}

TEST(Scene, MatchesTheCommittedScreenshot) {
    demo::CDemoScene scene(nullptr);
    ASSERT_TRUE(scene.Ready());
    auto s = Surface(demo::kSceneWidth, demo::kSceneHeight, 0);
    scene.Draw(s.get(), 60, 60);
    const demo::RgbImage got = Shot(s.get());
    const std::string golden = std::string(PICTEL_ASSETS) + "/scene.png";
    // Any value of PICTEL_UPDATE_SCREENSHOTS rewrites the committed screenshot from this draw and
    // skips the comparison.
    if (std::getenv("PICTEL_UPDATE_SCREENSHOTS")) {
        ASSERT_TRUE(demo::WritePng(golden, got));
        GTEST_SKIP() << "wrote " << golden;
    }
    demo::RgbImage want;
    ASSERT_TRUE(demo::ReadPng(golden, want)) << "missing " << golden << " (PICTEL_UPDATE_SCREENSHOTS=1 writes it)";
    demo::RgbImage diff;
    const demo::Difference d = demo::Compare(got, want, &diff);
    ASSERT_TRUE(d.sameSize);
    // On a mismatch the drawn image and the difference image are written to temporary files for
    // inspection before the checks fail.
    if (d.sum != 0 || d.largest != 0) {
        demo::WritePng(TempPath("scene-got.png"), got);
        demo::WritePng(TempPath("scene-diff.png"), diff);
    }
    EXPECT_EQ(d.sum, 0u) << "the scene is exact arithmetic: any difference is a change of pixels";
    EXPECT_EQ(d.largest, 0);
}

TEST(Scene, DirtyRectangleRedrawEqualsAFullRedraw) {
    demo::CDemoScene scene(nullptr);
    ASSERT_TRUE(scene.Ready());
    auto target = Surface(demo::kSceneWidth, demo::kSceneHeight, 0);
    Ptr<CCanvas> canvas(new CCanvas());
    canvas->SetTarget(target.get());
    canvas->InvalidateAll();
    int px = 0, py = 50;
    scene.Draw(canvas.get(), px, py);
    // Clearing after the full first draw means each later frame repaints only the rectangles
    // invalidated for it.
    canvas->ClearDirty();
    for (int f = 1; f < 30; ++f) {
        // x starts at -5 and moves 5 pixels a frame, so early squares hang off the left edge,
        // while y cycles through 50 to 56.
        const int x = f * 5 - 10, y = 50 + f % 7;
        // Invalidating the old 16 x 16 square erases the previous position and the new one covers
        // where the scene moves to.
        canvas->InvalidateXYWH(px, py, 16, 16);
        canvas->InvalidateXYWH(x, y, 16, 16);
        scene.Draw(canvas.get(), x, y);
        canvas->ClearDirty();
        px = x;
        py = y;
    }
    auto full = Surface(demo::kSceneWidth, demo::kSceneHeight, 0);
    // The reference is a full draw at the last position, into a fresh surface.
    scene.Draw(full.get(), px, py);
    const demo::Difference d = demo::Compare(Shot(target.get()), Shot(full.get()));
    EXPECT_EQ(d.sum, 0u);
    EXPECT_EQ(d.largest, 0);
}

}  // namespace

namespace {

TEST(SampleFiles, CommittedSamplesLoad) {
    const std::string dir = PICTEL_ASSETS;
    for (const char* name : {"ring.gf", "disc.gf", "shine.gf"}) {
        Ptr<CRleSpriteSurface> s(new CRleSpriteSurface());
        ASSERT_EQ(s->LoadFile((dir + "/" + name).c_str()), 1) << name;
        EXPECT_EQ(s->GetWidth(), 16);
        auto dst = Surface(16, 16, 0);
        // Each sample, 16 pixels wide, must draw in mode 4 as well as load.
        EXPECT_EQ(dst->DrawSprite(0, 0, s.get(), 4), 1);
    }
    std::vector<uint8_t> tga;
    ASSERT_TRUE(ReadWholeFile((dir + "/glow.tga").c_str(), tga));
    Ptr<CAlphaSurface> glow(new CAlphaSurface());
    ASSERT_EQ(glow->LoadTga(tga.data(), tga.size()), 1);
    // The glow's alpha is 0 at the corner and above 200 at (6, 6).
    EXPECT_EQ(glow->GetAlphaRow(0)[0], 0);
    EXPECT_GT(glow->GetAlphaRow(6)[6], 200);
}

}  // namespace

namespace {

// Other image formats come through the image container: the committed PNG loads pixel for pixel.
TEST(ImageContainer, PngLoadsThroughTheContainer) {
#ifndef PICTEL_HAVE_XIMAGE
    GTEST_SKIP() << "built without the image container";
#else
    const std::string path = std::string(PICTEL_ASSETS) + "/scene.png";
    demo::RgbImage want;
    ASSERT_TRUE(demo::ReadPng(path, want));
    Ptr<CSurface565> s(new CSurface565());
    ASSERT_EQ(s->LoadFile(path.c_str()), 1);
    const demo::Difference d = demo::Compare(Shot(s.get()), want);
    ASSERT_TRUE(d.sameSize);
    // Widening the 565 values to 8 bits and back must lose nothing here.
    EXPECT_EQ(d.largest, 0) << "565 values widened to 8 bits come back exactly";

    Ptr<CAlphaSurface> a(new CAlphaSurface());
    ASSERT_EQ(a->LoadFile(path.c_str()), 1);
    EXPECT_EQ(a->GetAlphaRow(5)[5], 255) << "an image without transparency is opaque";
    EXPECT_EQ(Px(a.get(), 5, 5), Px(s.get(), 5, 5));
#endif
}

}  // namespace

namespace {

// A 32-bit TGA read through the container keeps every pixel's alpha, as the canvas's own reader does.
TEST(ImageContainer, TgaKeepsItsAlphaThroughTheContainer) {
#ifndef PICTEL_HAVE_XIMAGE
    GTEST_SKIP() << "built without the image container";
#else
    const std::string path = std::string(PICTEL_ASSETS) + "/glow.tga";
    std::vector<uint8_t> tga;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), tga));
    Ptr<CAlphaSurface> own(new CAlphaSurface());
    ASSERT_EQ(own->LoadTga(tga.data(), tga.size()), 1);
    Ptr<CAlphaSurface> viaFile(new CAlphaSurface());
    ASSERT_EQ(viaFile->LoadFile(path.c_str()), 1);
    ASSERT_EQ(viaFile->GetWidth(), own->GetWidth());
    ASSERT_EQ(viaFile->GetHeight(), own->GetHeight());
    int partial = 0;
    for (int y = 0; y < own->GetHeight(); ++y)
        for (int x = 0; x < own->GetWidth(); ++x) {
            const uint8_t want = own->GetAlphaRow(y)[x];
            EXPECT_EQ(viaFile->GetAlphaRow(y)[x], want) << x << "," << y;
            // Counts alphas strictly between 0 and 255, so the test also proves the sample
            // exercises partial transparency.
            partial += want != 0 && want != 255;
        }
    EXPECT_GT(partial, 0) << "the sample must hold see-through pixels between clear and opaque";

    // What the canvas writes comes back the same way.
    Ptr<CAlphaSurface> s(new CAlphaSurface());
    ASSERT_EQ(s->Create(2, 1), 1);
    s->SetPixel(0, 0, 0xFFFF);
    // The alpha byte is written straight through the row pointer GetAlphaRow returns.
    s->GetAlphaRow(0)[0] = 200;
    s->SetPixel(1, 0, 0xF800);
    s->GetAlphaRow(0)[1] = 9;
    const std::string out = TempPath("container-out.tga");
    // SaveTga32 writes colour and alpha; reloading through LoadFile must give back 200 and 9 and
    // white.
    ASSERT_EQ(s->SaveTga32(out.c_str()), 1);
    Ptr<CAlphaSurface> back(new CAlphaSurface());
    ASSERT_EQ(back->LoadFile(out.c_str()), 1);
    std::remove(out.c_str());
    EXPECT_EQ(back->GetAlphaRow(0)[0], 200);
    EXPECT_EQ(back->GetAlphaRow(0)[1], 9);
    EXPECT_EQ(Px(back.get(), 0, 0), 0xFFFF);
#endif
}

}  // namespace
