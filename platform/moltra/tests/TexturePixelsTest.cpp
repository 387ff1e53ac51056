// Textures with pixels: clears and draws into a texture target, pictures loaded from encoded files,
// surfaces saved to files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "moltra/Engine.h"
#include "ximage/XImage.h"

namespace {

class TexturePixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    moltra::Reset();
    STRU_RENDER_PARAM p{};
    p.nWidth = 800;
    p.nHeight = 600;
    ASSERT_TRUE(CreateRenderer(&p));
    r = GetRenderer();
  }
  void TearDown() override { moltra::Reset(); }

  // A picture texture of w x h: left half colour a, right half colour b.
  ITexture* Picture(int w, int h, uint32_t a, uint32_t b) {
    ITexture* t = r->CreateTexture(w, h);
    ITextureSurface* s = t->GetSurface();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s->GetPixels()[y * w + x] = x < w / 2 ? a : b;
    s->Touch();
    return t;
  }
  static uint32_t At(ITexture* t, int x, int y) { return t->GetSurface()->GetPixels()[y * t->GetWidth() + x]; }

  IRenderer* r = nullptr;
};

TEST_F(TexturePixelsTest, ClearAndDrawChangeOnlyTheTargetsPixels) {
  ITexture* picture = Picture(4, 2, 0xFFFF0000u, 0x800000FFu);
  RENDER_HANDLE h = r->CreateHandle(RENDER_HANDLE_TEXTURE);
  r->BindTexture(h, picture, 0);
  struct Case {
    const char* name;
    RECT src, dst;
    int mode;
    uint32_t clear;
    // Pixels of an 8 x 4 target checked afterwards: x, y, expected.
    std::vector<std::tuple<int, int, uint32_t>> expect;
  };
  const std::vector<Case> cases = {
      {"copy scaled twice", {0, 0, 4, 2}, {0, 0, 8, 4}, 1, 0xFF000000u,
       {{0, 0, 0xFFFF0000u}, {3, 3, 0xFFFF0000u}, {4, 0, 0x800000FFu}, {7, 3, 0x800000FFu}}},
      {"blend half-transparent over opaque black", {2, 0, 4, 2}, {0, 0, 2, 2}, 0, 0xFF000000u,
       {{0, 0, 0xFF000080u}, {2, 0, 0xFF000000u}}},
      {"blend over transparent keeps the picture's alpha", {2, 0, 4, 2}, {0, 0, 2, 2}, 0, 0x00FFFFFFu,
       {{1, 1, 0x800000FFu}, {3, 3, 0x00FFFFFFu}}},
      {"a destination past the edge is clipped", {0, 0, 4, 2}, {6, 2, 14, 6}, 1, 0xFF000000u,
       {{6, 2, 0xFFFF0000u}, {7, 3, 0xFFFF0000u}, {5, 2, 0xFF000000u}}},
      {"a source past the picture draws nothing there", {2, 0, 6, 2}, {0, 0, 4, 2}, 1, 0xFF000000u,
       {{0, 0, 0x800000FFu}, {3, 0, 0xFF000000u}}},
  };
  ITexture* target = r->CreateTexture(8, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t before = target->GetSurface()->GetVersion();
    ITexture* previous = r->SetRenderTarget(target);
    r->Clear(c.clear);
    r->DrawTexture(h, &c.src, &c.dst, c.mode, 0xFFFFFFFFu);
    r->SetRenderTarget(previous);
    EXPECT_NE(target->GetSurface()->GetVersion(), before);
    for (const auto& [x, y, argb] : c.expect) EXPECT_EQ(At(target, x, y), argb) << x << "," << y;
  }
  // Drawn to the screen, no texture changes; a picture is never drawn into itself.
  const uint32_t version = target->GetSurface()->GetVersion();
  r->Clear(0xFF00FF00u);
  r->DrawTexture(h, nullptr, nullptr, 1, 0xFFFFFFFFu);
  EXPECT_EQ(target->GetSurface()->GetVersion(), version);
  r->SetRenderTarget(picture);
  r->DrawTexture(h, nullptr, nullptr, 1, 0xFFFFFFFFu);
  r->SetRenderTarget(static_cast<ITexture*>(nullptr));
  EXPECT_EQ(At(picture, 0, 0), 0xFFFF0000u);
  // The surface overload hands back the previous target's surface.
  EXPECT_EQ(r->SetRenderTarget(target->GetSurface()), nullptr);
  EXPECT_EQ(r->SetRenderTarget(static_cast<ITextureSurface*>(nullptr)), target->GetSurface());
}

TEST_F(TexturePixelsTest, PicturesLoadFromFilesAndSurfacesSaveToThem) {
  CxImage image;
  ASSERT_NE(image.Create(3, 2, 24, CXIMAGE_FORMAT_PNG), nullptr);
  image.SetPixelColor(0, 1, CxImage::RGBtoRGBQUAD(0x0000FF));  // top-left red (rows bottom-up)
  image.SetPixelColor(2, 0, CxImage::RGBtoRGBQUAD(0xFF0000));  // bottom-right blue
  uint8_t* png = nullptr;
  int32_t size = 0;
  ASSERT_TRUE(image.Encode(png, size, CXIMAGE_FORMAT_PNG));
  ITexture* t = r->CreateTexture(16, 16);
  ASSERT_TRUE(t->LoadFromMemory(png, static_cast<uint32_t>(size)));
  std::free(png);
  EXPECT_EQ(t->GetWidth(), 3);
  EXPECT_EQ(t->GetHeight(), 2);
  EXPECT_EQ(At(t, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(t, 2, 1), 0xFF0000FFu);
  EXPECT_EQ(At(t, 1, 0), 0xFF000000u);

  // Bad data leaves the picture as it was.
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(t->LoadFromMemory(junk, sizeof junk));
  EXPECT_FALSE(t->LoadFromMemory(nullptr, 10));
  EXPECT_EQ(t->GetWidth(), 3);
  EXPECT_EQ(At(t, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(r->CreateTexture(5000, 4), nullptr);

  // A saved JPEG is a real JPEG of the surface's size and (nearly) its colours.
  ITexture* flat = r->CreateTexture(32, 24);
  r->SetRenderTarget(flat);
  r->Clear(0xFF20C040u);
  const std::string file = ::testing::TempDir() + "texture-save.jpg";
  ASSERT_TRUE(flat->GetSurface()->SaveToFile(file.c_str()));
  CxImage saved;
  ASSERT_TRUE(saved.Load(file.c_str(), CXIMAGE_FORMAT_UNKNOWN));
  EXPECT_EQ(saved.GetType(), static_cast<uint32_t>(CXIMAGE_FORMAT_JPG));
  EXPECT_EQ(saved.GetWidth(), 32u);
  EXPECT_EQ(saved.GetHeight(), 24u);
  const RGBQUAD c = saved.GetPixelColor(10, 10, false);
  EXPECT_NEAR(c.rgbRed, 0x20, 6);
  EXPECT_NEAR(c.rgbGreen, 0xC0, 6);
  EXPECT_NEAR(c.rgbBlue, 0x40, 6);
  std::remove(file.c_str());
  EXPECT_FALSE(flat->GetSurface()->SaveToFile((::testing::TempDir() + "texture-save.xyz").c_str()));
  EXPECT_FALSE(flat->GetSurface()->SaveToFile(nullptr));

  // A picture still loading says so until it is ready.
  EXPECT_TRUE(moltra::SetTextureReady(flat, false));
  EXPECT_FALSE(flat->IsReady());
  moltra::SetTextureReady(flat, true);
  EXPECT_TRUE(flat->IsReady());
  int other = 0;
  EXPECT_FALSE(moltra::SetTextureReady(reinterpret_cast<ITexture*>(&other), true));
}

}  // namespace
