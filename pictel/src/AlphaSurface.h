// An RGB565 surface with an 8-bit alpha plane beside its pixels.
#pragma once

#include "Surface565.h"

namespace pictel {

// IAlphaSurface comes first: its table (the surface operations, then the alpha surface's own from
// place 40) is the one the factory hands out. Every surface operation is declared here, so both
// tables answer alike.
class CAlphaSurface : public IAlphaSurface, public CSurface565 {
public:
    CAlphaSurface();

    int CreateView(ISurface* src, int x, int y, int w, int h) override;
    int Attach(int w, int h, void* block) override;
    int Create(int w, int h) override;
    int LoadFile(const char* path) override;
    // Bytes handed in as a BMP are decoded by the TGA path.
    int LoadBmp(const void* data, size_t size) override { return LoadTga(data, size); }
    int LoadGfImage(const void* data, size_t size) override;
    ISurface* CreateSubSurface(int x, int y, int w, int h) override;
    // This surface has no diamond tiles to cut, so the call always gives nullptr, and Scroll below
    // always gives 0.
    ISurface* ExtractDiamondTile(int, int) override { return nullptr; }
    int GetByteSize() override;
    int IsTransparentAt(const POINT* pt) override;
    int Scroll(int, int) override { return 0; }
    int IsValid() override;
    int BlitRectTo(ISurface* target, int x, int y, int w, int h, int sx, int sy, int mode) override;
    int BlitTo(ISurface* target, int x, int y, int mode) override;
    // The sprite operations on this surface report success (1) and leave the pixels unchanged.
    int DrawSpriteClippedPal(int, int, int, int, ISurfaceEx*, const uint16_t*, int, int, int) override { return 1; }
    int DrawSpritePal(int, int, ISurfaceEx*, const uint16_t*, int) override { return 1; }
    int DrawSpriteClipped(int, int, int, int, ISurfaceEx*, int, int, int) override { return 1; }
    int DrawSprite(int, int, ISurfaceEx*, int) override { return 1; }

    // As the RGB565 surface.
    int GetWidth() override { return CSurface565::GetWidth(); }
    // Each forwarder names CSurface565 explicitly, so the call binds to that class's version
    // directly. An unqualified call would dispatch back into this same override.
    int GetHeight() override { return CSurface565::GetHeight(); }
    int Fill(uint32_t colour, const RECT* rect) override { return CSurface565::Fill(colour, rect); }
    uint16_t* GetRow(int y) override { return CSurface565::GetRow(y); }
    void* GetDesc() override { return CSurface565::GetDesc(); }
    int SaveFile(const char* path) override { return CSurface565::SaveFile(path); }
    int SetAlpha(int value) override { return CSurface565::SetAlpha(value); }
    int GetAlpha() override { return CSurface565::GetAlpha(); }
    // The destructor is protected, so Release is the way to destroy the object.
    void Release() override { CSurface565::Release(); }
    void SetDesc(void* desc) override { CSurface565::SetDesc(desc); }
    int DrawText(int x, int y, const char* text, uint32_t colour) override {
        return CSurface565::DrawText(x, y, text, colour);
    }
    int BlitRect(int x, int y, int w, int h, ISurface* src, int sx, int sy, int mode) override {
        return CSurface565::BlitRect(x, y, w, h, src, sx, sy, mode);
    }
    int Blit(int x, int y, ISurface* src, int mode) override { return CSurface565::Blit(x, y, src, mode); }
    int BlitRectEx(int x, int y, int w, int h, ISurfaceEx* src, int sx, int sy, int mode) override {
        return CSurface565::BlitRectEx(x, y, w, h, src, sx, sy, mode);
    }
    int BlitEx(int x, int y, ISurfaceEx* src, int mode) override { return CSurface565::BlitEx(x, y, src, mode); }
    int FillRectMode(RECT rect, uint32_t colour, int mode, int level) override {
        return CSurface565::FillRectMode(rect, colour, mode, level);
    }
    int DrawLine(POINT from, POINT to, uint32_t colour, int mode, int level) override {
        return CSurface565::DrawLine(from, to, colour, mode, level);
    }
    int DrawTextFont(IGlyphFont* font, int x, int y, const char* text, uint32_t colour, int mode) override {
        return CSurface565::DrawTextFont(font, x, y, text, colour, mode);
    }
    int ReservedDraw(int a, int b, int c, int d) override { return CSurface565::ReservedDraw(a, b, c, d); }
    int SetPixel(int x, int y, uint32_t colour) override { return CSurface565::SetPixel(x, y, colour); }
    int BlitToDC(HDC dc, int x, int y, int sx, int firstRow, int w, int rows) override {
        return CSurface565::BlitToDC(dc, x, y, sx, firstRow, w, rows);
    }

    // Also backs LoadBmp.
    int LoadTga(const void* data, size_t size) override;
    int SaveTga32(const char* path) override;
    uint8_t* GetAlphaRow(int y) override;
    int FillAlpha(int value) override;
    int OverlayFrom(ISurfaceEx* other) override;
    int LoadBmpPair(const void* colour, size_t colourSize, const void* mask, size_t maskSize) override;
    int CompositeAlphaFrom(ISurface* src, int x, int y, ISurface* mask, int mx, int my, int w, int h) override;

    // The cast is unchecked, so it needs m_desc to point at a SurfaceDescEx.
    SurfaceDescEx* DescEx() { return static_cast<SurfaceDescEx*>(m_desc); }

protected:
    // Protected, so code outside the class family cannot delete the surface directly and must call
    // Release.
    ~CAlphaSurface() override;
    void DestroyDesc() override;

private:
    // Creates the planes and copies decoded top-down colour and alpha into them.
    int Commit(int w, int h, const std::vector<uint16_t>& colour, const std::vector<uint8_t>& alpha);
};

// Premultiplies a 565 colour by alpha on its 5/6/5 fields.
uint16_t Premultiply565(uint16_t c, uint32_t A);

}  // namespace pictel
