// Pixel functions on RGB565 memory. Each takes a destination descriptor whose origin holds the
// drawing point, clips, and returns 0 for success.
#pragma once

#include <cstdint>

#include "pictel/Pictel.h"

namespace pictel {

inline uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
inline uint16_t Rgb565FromXrgb(uint32_t v) {
    return static_cast<uint16_t>(((v >> 8) & 0xF800) | ((v >> 5) & 0x07E0) | ((v >> 3) & 0x001F));
}
inline uint32_t XrgbFrom565(uint16_t p) {
    uint32_t r5 = p >> 11, g6 = (p >> 5) & 63, b5 = p & 31;
    uint32_t r = (r5 << 3) | (r5 & 7), g = (g6 << 2) | (g6 & 3), b = (b5 << 3) | (b5 & 7);
    return (r << 16) | (g << 8) | b;
}

inline uint16_t* RowPtr(const SurfaceDesc& d, int y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(d.bits) + static_cast<ptrdiff_t>(y) * d.pitch);
}

// Per-pixel rules of the blit modes.
uint16_t BlitAdd(uint16_t d, uint16_t s);
uint16_t BlitSub(uint16_t d, uint16_t s);
uint16_t BlitTranslucent(uint16_t d, uint16_t s, uint32_t t);  // t = weight of d, 0..32
uint16_t AlphaPlaneMix(uint16_t d, uint16_t s, uint8_t a);     // premultiplied source
uint16_t AlphaPlaneFade(uint16_t d, uint16_t s, uint32_t A);   // A = weight of s, 0..32
uint16_t Blend5(uint16_t d, uint16_t c, uint32_t level);       // level 0..31
uint16_t FillTranslucent(uint16_t d, uint16_t c, uint32_t m);  // m = level >> 3
uint16_t GlyphSmooth(uint16_t d, uint16_t c, uint32_t v);

// Blend levels 0..31 and the 9 x 32 level table.
uint16_t BlendLevel(uint16_t d, uint16_t s, int level);
extern const uint8_t (&kLevelTable)[9][32];

// Blits by mode (0-5 and 7); -1 for a mode that has no function.
int BlitByMode(SurfaceDesc& dst, SurfaceDesc& src, int mode);
bool BlitModeExists(int mode);
// Alpha-plane blits (modes 0, 3, 4, 7); -1 for other modes.
int BlitAlphaPlane(SurfaceDesc& dst, const SurfaceDescEx& src, int mode);

int FillDesc(SurfaceDesc& d, uint16_t colour);

struct FillRecord {
    int32_t x, y, width, height, level;
    uint16_t colour;
};
int FillMode(SurfaceDesc& dst, const FillRecord& rec, int mode);

struct LineRecord {
    int32_t offsetX, offsetY, adx, ady;
    uint8_t direction;
    uint16_t colour;
    int32_t level;
};
int DrawLineMode(SurfaceDesc& dst, const LineRecord& rec, int mode);

int ScrollDesc(SurfaceDesc& d, int dx, int dy);

extern const uint8_t kBuiltinFont[95][12];
int DrawBuiltinChar(SurfaceDesc& dst, int code);

struct GlyphRecord {
    int32_t x, y, width, height;  // placement relative to the origin, size
    const uint8_t* bits;
    uint16_t colour;
    uint16_t outlineColour;
};
using GlyphFunc = int (*)(SurfaceDesc& dst, const GlyphRecord& g);
int GlyphSmoothDraw(SurfaceDesc& dst, const GlyphRecord& g);
int GlyphSharpDraw(SurfaceDesc& dst, const GlyphRecord& g);
int GlyphOutlineDraw(SurfaceDesc& dst, const GlyphRecord& g);
GlyphFunc SelectGlyphFunc(int outline, int mode);

}  // namespace pictel
