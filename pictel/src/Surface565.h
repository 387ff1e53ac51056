// The RGB565 surface. The sprite and alpha surfaces derive from it and carry their own
// ISurfaceEx table beside its ISurface table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictel/Pictel.h"

namespace pictel {

class CSurface565 : public ISurface {
public:
    CSurface565();

    int CreateView(ISurface* src, int x, int y, int w, int h) override;
    int Attach(int w, int h, void* bits) override;
    int Create(int w, int h) override;
    int LoadFile(const char* path) override;
    int LoadBmp(const void* data, size_t size) override;
    int LoadGfImage(const void* data, size_t size) override;
    int GetWidth() override;
    int GetHeight() override;
    ISurface* CreateSubSurface(int x, int y, int w, int h) override;
    ISurface* ExtractDiamondTile(int x, int y) override;
    int Fill(uint32_t colour, const RECT* rect) override;
    int GetByteSize() override;
    int IsTransparentAt(const POINT* pt) override;
    int Scroll(int dx, int dy) override;
    uint16_t* GetRow(int y) override;
    void* GetDesc() override;
    int SaveFile(const char* path) override;
    int SetAlpha(int value) override;
    int GetAlpha() override;
    int IsValid() override;
    void Release() override;
    void SetDesc(void* desc) override;
    int BlitRectTo(ISurface* target, int x, int y, int w, int h, int sx, int sy, int mode) override;
    int BlitTo(ISurface* target, int x, int y, int mode) override;
    int DrawText(int x, int y, const char* text, uint32_t colour) override;
    int BlitRect(int x, int y, int w, int h, ISurface* src, int sx, int sy, int mode) override;
    int Blit(int x, int y, ISurface* src, int mode) override;
    int BlitRectEx(int x, int y, int w, int h, ISurfaceEx* src, int sx, int sy, int mode) override;
    int BlitEx(int x, int y, ISurfaceEx* src, int mode) override;
    int DrawSpriteClippedPal(int x, int y, int w, int h, ISurfaceEx* sprite, const uint16_t* palette, int sx, int sy, int mode) override;
    int DrawSpritePal(int x, int y, ISurfaceEx* sprite, const uint16_t* palette, int mode) override;
    int DrawSpriteClipped(int x, int y, int w, int h, ISurfaceEx* sprite, int sx, int sy, int mode) override;
    int DrawSprite(int x, int y, ISurfaceEx* sprite, int mode) override;
    int FillRectMode(RECT rect, uint32_t colour, int mode, int level) override;
    int DrawLine(POINT from, POINT to, uint32_t colour, int mode, int level) override;
    int DrawTextFont(IGlyphFont* font, int x, int y, const char* text, uint32_t colour, int mode) override;
    int ReservedDraw(int a, int b, int c, int d) override;
    int SetPixel(int x, int y, uint32_t colour) override;
    int BlitToDC(HDC dc, int x, int y, int sx, int firstRow, int w, int rows) override;

    // The pixel descriptor of a surface of this library (a canvas gives its target's), or null.
    static SurfaceDesc* PixelsOf(ISurface* s);
    // The pixel descriptor of this object, null for objects without pixels.
    virtual SurfaceDesc* PixelDesc() { return m_desc; }

protected:
    // Last in the ISurface table; only Release calls it.
    virtual ~CSurface565();
    // Frees the descriptor after letting its blocks go by the release rule.
    virtual void DestroyDesc();
    // Fills a freshly created surface from decoded top-down pixels.
    int CommitPixels(int w, int h, const std::vector<uint16_t>& pixels);
    static void ReleaseBlock(SurfaceDesc& d);
    static int PitchFor(int w) { return (2 * w + 7) & ~7; }

    SurfaceDesc* m_desc = nullptr;

private:
    template <class F>
    int AtOrigin(int x, int y, F f);
};

// Decodes a BMP held in memory to top-down RGB565; false on anything it cannot read safely.
bool DecodeBmp(const uint8_t* data, size_t size, int& w, int& h, std::vector<uint16_t>& pixels);
// A 24-bit BMP of top-down RGB565 rows.
std::vector<uint8_t> EncodeBmp24(const SurfaceDesc& d);
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out);
bool WriteWholeFile(const char* path, const std::vector<uint8_t>& data);

}  // namespace pictel
