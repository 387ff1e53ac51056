// An RGB565 surface with an 8-bit alpha plane beside its pixels.
#pragma once

#include "Surface565.h"

namespace pictel {

class CAlphaSurface : public CSurface565 {
public:
    CAlphaSurface();

    int CreateView(ISurface* src, int x, int y, int w, int h) override;
    int Attach(int w, int h, void* block) override;
    int Create(int w, int h) override;
    int LoadFile(const char* path) override;
    int LoadBmp(const void* data, size_t size) override { return LoadTga(data, size); }
    int LoadGfImage(const void* data, size_t size) override;
    ISurface* CreateSubSurface(int x, int y, int w, int h) override;
    ISurface* ExtractDiamondTile(int, int) override { return nullptr; }
    int GetByteSize() override;
    int IsTransparentAt(const POINT* pt) override;
    int Scroll(int, int) override { return 0; }
    int IsValid() override;
    int BlitRectTo(ISurface* target, int x, int y, int w, int h, int sx, int sy, int mode) override;
    int BlitTo(ISurface* target, int x, int y, int mode) override;
    int DrawSpriteClippedPal(int, int, int, int, ISurfaceEx*, const uint16_t*, int, int, int) override { return 1; }
    int DrawSpritePal(int, int, ISurfaceEx*, const uint16_t*, int) override { return 1; }
    int DrawSpriteClipped(int, int, int, int, ISurfaceEx*, int, int, int) override { return 1; }
    int DrawSprite(int, int, ISurfaceEx*, int) override { return 1; }

    int LoadTga(const void* data, size_t size) override;
    int SaveTga32(const char* path) override;
    uint8_t* GetAlphaRow(int y) override;
    int FillAlpha(int value) override;
    int OverlayFrom(ISurfaceEx* other) override;
    int LoadBmpPair(const void* colour, size_t colourSize, const void* mask, size_t maskSize) override;
    int CompositeAlphaFrom(ISurface* src, int x, int y, ISurface* mask, int mx, int my, int w, int h) override;

    SurfaceDescEx* DescEx() { return static_cast<SurfaceDescEx*>(m_desc); }

protected:
    ~CAlphaSurface() override;
    void DestroyDesc() override;

private:
    // Creates the planes and copies decoded top-down colour and alpha into them.
    int Commit(int w, int h, const std::vector<uint16_t>& colour, const std::vector<uint8_t>& alpha);
};

// Premultiplies a 565 colour by alpha on its 5/6/5 fields.
uint16_t Premultiply565(uint16_t c, uint32_t A);

}  // namespace pictel
