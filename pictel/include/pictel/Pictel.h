// Pictel: a 2D software canvas over RGB565 memory. Every object comes from CreateInterface and
// is destroyed with its interface's Release. Used from one thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/Gdi.h"

namespace pictel {

using gdi::HDC;
using gdi::HFONT;
using gdi::HWND;
using gdi::POINT;
using gdi::RECT;

constexpr uint16_t kTransparent565 = 0xF81F;

// Object ids of CreateInterface.
constexpr uint32_t kIdSurface565 = 0xF0D0C;
constexpr uint32_t kIdAlphaSurface = 0xF0DDCE;
constexpr uint32_t kIdRleSprite = 0xEDFDEC;
constexpr uint32_t kIdGlyphFont = 0xDFACBB;
constexpr uint32_t kIdCanvas = 0xFFDEAB;
constexpr uint32_t kIdScreenPresenter = 0xFDCBAD;

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

constexpr GUID IID_ISurface{0x1CA19869, 0xC6A6, 0x4B87, {0xA6, 0x81, 0x65, 0xE6, 0x11, 0x8F, 0x88, 0x17}};
constexpr GUID IID_IAlphaSurface{0xA1BEEB75, 0x2882, 0x4F93, {0x9B, 0x96, 0xE8, 0x7E, 0xB2, 0x26, 0x5D, 0xBE}};
constexpr GUID IID_IRleSprite{0x0F38E41A, 0x1971, 0x41D7, {0xB8, 0x5A, 0x82, 0x9D, 0xA1, 0x7B, 0x7F, 0x14}};
constexpr GUID IID_IGlyphFont{0xB1911E76, 0x3255, 0x48D4, {0x9C, 0xBB, 0x9E, 0x0E, 0xED, 0xA9, 0x30, 0xE9}};
constexpr GUID IID_ICanvas{0xAC982E91, 0xF12C, 0x4DF4, {0x99, 0xC4, 0x9B, 0x2F, 0xDB, 0x96, 0x8F, 0xFB}};
constexpr GUID IID_IScreenPresenter{0x721F2361, 0x0F97, 0x46EB, {0x8E, 0x88, 0xF0, 0x86, 0x90, 0x6B, 0x30, 0x5C}};

// Surface descriptor. Pixel blocks are malloc'ed; `borrowed` blocks are never freed through it.
struct SurfaceDesc {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t pitch;
    uint16_t* bits;
    int32_t alpha;
    int32_t borrowed;
};

// With an 8-bit alpha plane, one byte per pixel, row stride pitch / 2.
struct SurfaceDescEx : SurfaceDesc {
    uint8_t* alphaBits;
    uint8_t* alphaBlock;
};

// The 20-byte GF header as fields, then the sprite's memory.
struct GfSpriteDesc {
    uint16_t magic;
    uint32_t fileSize;
    int32_t width;
    int32_t height;
    uint8_t paletteCount;
    uint8_t levels;
    uint32_t dataOffset;
    uint8_t* runData;
    uint16_t* palette;
    int32_t alpha;
};

struct GlyphInfo {
    int32_t width;
    int32_t height;
    int32_t advance;
    int32_t xOffset;
    int32_t yOffset;
    int32_t size;
    uint8_t* bits;
};

class ISurfaceEx;
class IGlyphFont;
class CDirtyRectList;

// Interface tables. Hosts call the operations by their place in the table, so the order of the
// declarations is the binary interface: the interfaces have no virtual destructor of their own
// (objects go through Release), and each extension starts right after the 39 surface operations.

// Operations in table order. Colours are RGB565 in the low 16 bits.
// File loaders take the buffer's length and never read past it.
class ISurface {
public:
    virtual int CreateView(ISurface* src, int x, int y, int w, int h) = 0;
    virtual int Attach(int w, int h, void* bits) = 0;
    virtual int Create(int w, int h) = 0;
    virtual int LoadFile(const char* path) = 0;
    virtual int LoadBmp(const void* data, size_t size) = 0;
    virtual int LoadGfImage(const void* data, size_t size) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual ISurface* CreateSubSurface(int x, int y, int w, int h) = 0;
    virtual ISurface* ExtractDiamondTile(int x, int y) = 0;
    virtual int Fill(uint32_t colour, const RECT* rect) = 0;
    virtual int GetByteSize() = 0;
    virtual int IsTransparentAt(const POINT* pt) = 0;
    virtual int Scroll(int dx, int dy) = 0;
    virtual uint16_t* GetRow(int y) = 0;
    virtual void* GetDesc() = 0;
    virtual int SaveFile(const char* path) = 0;
    virtual int SetAlpha(int value) = 0;
    virtual int GetAlpha() = 0;
    virtual int IsValid() = 0;
    virtual void Release() = 0;
    virtual void SetDesc(void* desc) = 0;
    virtual int BlitRectTo(ISurface* target, int x, int y, int w, int h, int sx, int sy, int mode) = 0;
    virtual int BlitTo(ISurface* target, int x, int y, int mode) = 0;
    virtual int DrawText(int x, int y, const char* text, uint32_t colour) = 0;
    virtual int BlitRect(int x, int y, int w, int h, ISurface* src, int sx, int sy, int mode) = 0;
    virtual int Blit(int x, int y, ISurface* src, int mode) = 0;
    virtual int BlitRectEx(int x, int y, int w, int h, ISurfaceEx* src, int sx, int sy, int mode) = 0;
    virtual int BlitEx(int x, int y, ISurfaceEx* src, int mode) = 0;
    virtual int DrawSpriteClippedPal(int x, int y, int w, int h, ISurfaceEx* sprite, const uint16_t* palette, int sx, int sy, int mode) = 0;
    virtual int DrawSpritePal(int x, int y, ISurfaceEx* sprite, const uint16_t* palette, int mode) = 0;
    virtual int DrawSpriteClipped(int x, int y, int w, int h, ISurfaceEx* sprite, int sx, int sy, int mode) = 0;
    virtual int DrawSprite(int x, int y, ISurfaceEx* sprite, int mode) = 0;
    virtual int FillRectMode(RECT rect, uint32_t colour, int mode, int level) = 0;
    virtual int DrawLine(POINT from, POINT to, uint32_t colour, int mode, int level) = 0;
    virtual int DrawTextFont(IGlyphFont* font, int x, int y, const char* text, uint32_t colour, int mode) = 0;
    virtual int ReservedDraw(int a, int b, int c, int d) = 0;
    virtual int SetPixel(int x, int y, uint32_t colour) = 0;
    virtual int BlitToDC(HDC dc, int x, int y, int sx, int firstRow, int w, int rows) = 0;

protected:
    ~ISurface() = default;
};

// The second table of the sprite and of the alpha surface, the pointer the factory hands out:
// the surface operations in the same order, then seven of the object's own (IRleSprite,
// IAlphaSurface), the first of them in place 40.
class ISurfaceEx : public ISurface {
protected:
    ~ISurfaceEx() = default;
};

// The run-length sprite's ISurfaceEx (id 0xEDFDEC).
class IRleSprite : public ISurfaceEx {
public:
    virtual int GetPaletteCount() = 0;
    virtual uint8_t* GetRunData() = 0;
    virtual int SetRunData(uint8_t* block) = 0;
    virtual uint16_t* GetPalette() = 0;
    virtual int SetPalette(uint16_t* palette, int byteCount) = 0;
    virtual int HasLevels() = 0;
    virtual int UsesExternalPalette() = 0;

protected:
    ~IRleSprite() = default;
};

// The alpha surface's ISurfaceEx (id 0xF0DDCE).
class IAlphaSurface : public ISurfaceEx {
public:
    virtual int LoadTga(const void* data, size_t size) = 0;
    virtual int SaveTga32(const char* path) = 0;
    virtual uint8_t* GetAlphaRow(int y) = 0;
    virtual int FillAlpha(int value) = 0;
    virtual int OverlayFrom(ISurfaceEx* other) = 0;
    virtual int LoadBmpPair(const void* colour, size_t colourSize, const void* mask, size_t maskSize) = 0;
    virtual int CompositeAlphaFrom(ISurface* src, int x, int y, ISurface* mask, int mx, int my, int w, int h) = 0;

protected:
    ~IAlphaSurface() = default;
};

class ICanvas : public ISurface {
public:
    virtual ISurface* SetTarget(ISurface* surface) = 0;
    virtual ISurface* GetTarget() = 0;
    virtual int BlitRectFrom(int x, int y, int w, int h, ICanvas* src, int sx, int sy, int mode) = 0;
    virtual int BlitFrom(int x, int y, ICanvas* src, int mode) = 0;
    virtual int PresentToDC(HDC dc, int dx, int dy, int sx, int sy, int w, int h) = 0;
    virtual void InvalidateXYWH(int x, int y, int w, int h) = 0;
    virtual void Invalidate(const RECT* rect) = 0;
    virtual void InvalidateBoth(const RECT* rect) = 0;
    virtual void InvalidateAllBoth() = 0;
    virtual void ValidateBoth(const RECT* rect) = 0;
    virtual void Validate(const RECT* rect) = 0;
    virtual void ClearDirty() = 0;
    virtual void InvalidateAll() = 0;
    virtual void MergeDirty() = 0;
    virtual CDirtyRectList* GetDirtyList() = 0;
    virtual void AddDirtyList(CDirtyRectList* list) = 0;
    virtual int IsDirty(const RECT* rect) = 0;
    virtual void InvalidatePresentXYWH(int x, int y, int w, int h) = 0;
    virtual void InvalidatePresent(const RECT* rect) = 0;
    virtual void ValidatePresent(const RECT* rect) = 0;
    virtual void ClearPresent() = 0;
    virtual void InvalidatePresentAll() = 0;
    virtual void MergePresent() = 0;
    virtual CDirtyRectList* GetPresentList() = 0;
    virtual void AddPresentList(CDirtyRectList* list) = 0;
    virtual int GetSingleList() = 0;
    virtual void SetSingleList(int flag) = 0;
    virtual int IsPresentDirty(const RECT* rect) = 0;
    virtual void DrawDirtyOutlines(ICanvas* canvas, uint16_t colour) = 0;
    virtual void DrawPresentOutlines(ICanvas* canvas, uint16_t colour) = 0;
    virtual int DrawTextFontClipped(IGlyphFont* font, int x, int y, const char* text, uint16_t colour, RECT clip, int mode) = 0;

protected:
    ~ICanvas() = default;
};

class IGlyphFont {
public:
    virtual int Create(HFONT font, int outline, int cacheSize) = 0;
    virtual GlyphInfo* GetGlyph(uint32_t code) = 0;
    virtual int GetHeight() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual int MeasureString(const char* text) = 0;
    virtual int GetCharWidth(uint32_t code) = 0;
    virtual void Release() = 0;

protected:
    virtual ~IGlyphFont() = default;
};

class IScreenPresenter {
public:
    virtual int Init(HWND window, int x, int y, int w, int h) = 0;
    virtual ICanvas* GetCanvas() = 0;
    virtual int OnMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual void SetFrameLimit(int fps) = 0;
    virtual void EnableFrameLimit(int flag) = 0;
    virtual void ShowFrameRate(int flag) = 0;
    virtual int Present() = 0;
    virtual void Release() = 0;
    virtual HWND GetWindow() = 0;

protected:
    virtual ~IScreenPresenter() = default;
};

}  // namespace pictel

extern "C" __attribute__((visibility("default"))) void* CreateInterface(const pictel::GUID* iid, uint32_t id);
