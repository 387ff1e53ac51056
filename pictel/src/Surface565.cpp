/*
 * Implements an RGB565 surface over a SurfaceDesc that either owns its pixel block or borrows one
 * from another surface. Most drawing calls follow one path. They check the surface and mode and
 * resolve the source to its pixels. They cut a borrowed desc starting at the wanted source corner
 * and set the destination origin briefly through AtOrigin. A raster routine that returns 0 on
 * success does the work, and the method turns that 0 into 1. Sprites go through DrawSpriteRuns;
 * images load from BMP, GF or an optional image library and are saved as 24-bit BMP.
 */
#include "Surface565.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GdiGlyphFont.h"
#include "GfFormat.h"
#include "Raster.h"
#include "RleSpriteSurface.h"
#include "AlphaSurface.h"

#ifdef PICTEL_HAVE_XIMAGE
#include "ximage/XImage.h"
#endif

namespace pictel {

namespace {

// Cuts a source rectangle to the source's size. Negative source offsets move the
// destination instead of reading before the source. False when nothing is left.
bool CutToSource(const SurfaceDesc& src, int64_t& x, int64_t& y, int64_t& w, int64_t& h, int64_t& sx, int64_t& sy) {
    // Example: x 5, w 10, sx -3 becomes x 8, w 7, sx 0, and the width is then cut to what the
    // source has right of sx. The 64-bit values keep the sums from overflowing, and the
    // destination corner must still fit an int.
    if (sx < 0) { w += sx; x -= sx; sx = 0; }
    if (sy < 0) { h += sy; y -= sy; sy = 0; }
    w = std::min<int64_t>(w, src.width - sx);
    h = std::min<int64_t>(h, src.height - sy);
    return w > 0 && h > 0 && x <= INT32_MAX && y <= INT32_MAX;
}

}  // namespace

CSurface565::CSurface565() = default;

CSurface565::~CSurface565() { DestroyDesc(); }

void CSurface565::ReleaseBlock(SurfaceDesc& d) {
    // Only owned blocks are freed; borrowed pointers from views and cuts belong to another surface
    // and are just dropped.
    if (!d.borrowed) std::free(d.bits);
    d.bits = nullptr;
}

void CSurface565::DestroyDesc() {
    if (!m_desc) return;
    ReleaseBlock(*m_desc);
    delete m_desc;
    m_desc = nullptr;
}

SurfaceDesc* CSurface565::PixelsOf(ISurface* s) {
    // A canvas is followed to the surface it draws into, up to four levels deep, so a canvas can
    // be blitted like a surface; any other type, or a deeper chain, gives null.
    for (int depth = 0; s && depth < 4; ++depth) {
        if (auto* surf = dynamic_cast<CSurface565*>(s)) return surf->PixelDesc();
        auto* canvas = dynamic_cast<ICanvas*>(s);
        if (!canvas) return nullptr;
        s = canvas->GetTarget();
    }
    return nullptr;
}

template <class F>
int CSurface565::AtOrigin(int x, int y, F f) {
    // The raster routines read the destination origin from the desc, so it is set for the call and
    // restored afterwards; callers check IsValid first because m_desc must exist.
    const int32_t ox = m_desc->x, oy = m_desc->y;
    m_desc->x = x;
    m_desc->y = y;
    int r = f();
    m_desc->x = ox;
    m_desc->y = oy;
    return r;
}

// ---- creating pixels ----

int CSurface565::Create(int w, int h) {
    if (w < 1 || h < 1 || !ImageSizeOk(w, h)) return 0;
    if (!m_desc) m_desc = new SurfaceDesc{};
    // The old block is freed before the new one is allocated, so no pixels survive a resize; if
    // allocation fails the whole desc is deleted and IsValid reports 0.
    ReleaseBlock(*m_desc);
    const int pitch = PitchFor(w);
    void* block = std::malloc(static_cast<size_t>(pitch) * static_cast<size_t>(h) + 7);
    if (!block) {
        DestroyDesc();
        return 0;
    }
    m_desc->width = w;
    m_desc->height = h;
    m_desc->pitch = pitch;
    m_desc->borrowed = 0;
    m_desc->bits = static_cast<uint16_t*>(block);
    return 1;
}

int CSurface565::Attach(int w, int h, void* bits) {
    if (w < 1 || h < 1 || !bits || !ImageSizeOk(w, h)) return 0;
    if (!m_desc) m_desc = new SurfaceDesc{};
    // Attaching the same pointer again keeps it and only updates the size and pitch.
    if (m_desc->bits != bits) ReleaseBlock(*m_desc);
    m_desc->width = w;
    m_desc->height = h;
    m_desc->pitch = PitchFor(w);
    m_desc->borrowed = 0;
    m_desc->bits = static_cast<uint16_t*>(bits);
    return 1;
}

int CSurface565::CreateView(ISurface* src, int x, int y, int w, int h) {
    if (src == this) return 0;  // a view of itself would show a block it just let go
    SurfaceDesc* s = PixelsOf(src);
    if (!s || !s->bits) return 0;
    if (!m_desc) m_desc = new SurfaceDesc{};
    ReleaseBlock(*m_desc);
    SurfaceDesc v{};
    // A view starting past the source's right or bottom edge, or with nothing left after negative
    // offsets are cut, stays empty with null bits; the call still returns 1 and IsValid then
    // reports 0.
    if (x < s->width && y < s->height) {
        int64_t vw = w, vh = h, vx = x, vy = y;
        if (vx < 0) { vw += vx; vx = 0; }
        if (vy < 0) { vh += vy; vy = 0; }
        if (vw > 0 && vh > 0) {
            v.width = static_cast<int32_t>(std::min<int64_t>(vw, s->width - vx));
            v.height = static_cast<int32_t>(std::min<int64_t>(vh, s->height - vy));
            v.pitch = s->pitch;
            // The view shares the source's pitch and points into its block at row vy, column vx,
            // two bytes per pixel: with pitch 640, (10, 4) is 4 * 640 + 20 = 2580 bytes in. It is
            // marked borrowed, so releasing the view never frees the source's block.
            v.bits = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(s->bits) + vy * s->pitch + 2 * vx);
            v.alpha = s->alpha;
            v.borrowed = 1;
        }
    }
    *m_desc = v;
    return 1;
}

ISurface* CSurface565::CreateSubSurface(int x, int y, int w, int h) {
    auto* sub = new (std::nothrow) CSurface565();
    if (!sub) return nullptr;
    if (!sub->CreateView(this, x, y, w, h)) {
        sub->Release();
        return nullptr;
    }
    return sub;
}

ISurface* CSurface565::ExtractDiamondTile(int x, int y) {
    if (!IsValid()) return nullptr;
    const SurfaceDesc& s = *m_desc;
    // The tile is 64x32, and the source must divide into whole tiles.
    if (s.width % 64 != 0 || s.height % 32 != 0) return nullptr;
    auto* tile = new (std::nothrow) CSurface565();
    if (!tile) return nullptr;
    if (!tile->Create(64, 32)) return tile;
    SurfaceDesc& t = *tile->m_desc;
    auto src = [&](int64_t row, int64_t col) -> uint16_t {
        // Spans that leave the source are left transparent rather than read out of bounds.
        if (row < 0 || row >= s.height || col < 0 || col >= s.width) return kTransparent565;
        return RowPtr(s, static_cast<int>(row))[col];
    };
    for (int j = 0; j < 32; ++j) {
        // e is each row's inset from both sides. Row 0 keeps the middle 4 pixels (e 30) and row 15
        // all 64 (e 0). Row 30 keeps the middle 4 again (e 30), and row 31 (e 32) stays fully
        // transparent.
        const int e = j <= 15 ? 30 - 2 * j : 2 * (j - 15);
        uint16_t* out = RowPtr(t, j);
        std::fill_n(out, 64, kTransparent565);
        if (e >= 32) continue;
        int64_t sx = static_cast<int64_t>(x) + e, sy = static_cast<int64_t>(y) + j;
        // A row above the source wraps round to its bottom.
        if (sy < 0) sy += s.height;
        if (sx >= 0) {
            for (int i = 0; i < 64 - 2 * e; ++i) out[e + i] = src(sy, sx + i);
        } else {
            sx += s.width;
            for (int i = 0; i < 32 - e; ++i) out[e + i] = src(sy, sx + i);
            for (int i = 0; i < 32 - e; ++i) out[32 + i] = src(sy, i);
        }
    }
    return tile;
}

// ---- simple queries ----

int CSurface565::GetWidth() { return m_desc ? m_desc->width : 0; }
int CSurface565::GetHeight() { return m_desc ? m_desc->height : 0; }
// Byte size counts padded rows: pitch times height.
int CSurface565::GetByteSize() { return m_desc ? m_desc->pitch * m_desc->height : 0; }
void* CSurface565::GetDesc() { return m_desc; }
void CSurface565::SetDesc(void* desc) { m_desc = static_cast<SurfaceDesc*>(desc); }
int CSurface565::GetAlpha() { return m_desc ? m_desc->alpha : 0; }
int CSurface565::IsValid() { return m_desc && m_desc->bits ? 1 : 0; }
void CSurface565::Release() { delete this; }

int CSurface565::SetAlpha(int value) {
    if (!IsValid()) return 0;
    m_desc->alpha = value;
    return 1;
}

int CSurface565::IsTransparentAt(const POINT* pt) {
    if (!IsValid() || !pt) return 1;
    // A null point or one outside the surface counts as transparent.
    if (pt->x < 0 || pt->y < 0 || pt->x >= m_desc->width || pt->y >= m_desc->height) return 1;
    return RowPtr(*m_desc, pt->y)[pt->x] == kTransparent565 ? 1 : 0;
}

uint16_t* CSurface565::GetRow(int y) {
    if (!IsValid() || y < 0 || y >= m_desc->height) return nullptr;
    return RowPtr(*m_desc, y);
}

int CSurface565::SetPixel(int x, int y, uint32_t colour) {
    if (!IsValid()) return 0;
    // Pixels outside the surface are ignored, and the call still reports success.
    if (x >= 0 && y >= 0 && x < m_desc->width && y < m_desc->height) RowPtr(*m_desc, y)[x] = static_cast<uint16_t>(colour);
    return 1;
}

int CSurface565::Scroll(int dx, int dy) {
    if (!IsValid()) return 0;
    // A shift as large as the surface in either direction is refused before ScrollDesc is reached.
    if (std::abs(static_cast<int64_t>(dx)) >= m_desc->width || std::abs(static_cast<int64_t>(dy)) >= m_desc->height) return 0;
    ScrollDesc(*m_desc, dx, dy);
    return 1;
}

int CSurface565::Fill(uint32_t colour, const RECT* rect) {
    if (!IsValid()) return 0;
    if (!rect) return FillDesc(*m_desc, static_cast<uint16_t>(colour)) == 0 ? 1 : 0;
    // Right and bottom are exclusive. The rectangle is cut to the surface and filled through a
    // borrowed desc starting at its top-left, with the origin reset so the fill begins there.
    int64_t l = rect->left, t = rect->top, w = static_cast<int64_t>(rect->right) - rect->left,
            h = static_cast<int64_t>(rect->bottom) - rect->top;
    if (l < 0) { w += l; l = 0; }
    if (t < 0) { h += t; t = 0; }
    w = std::min<int64_t>(w, m_desc->width - l);
    h = std::min<int64_t>(h, m_desc->height - t);
    if (w <= 0) return 0;
    if (h <= 0) return 1;
    SurfaceDesc cut = *m_desc;
    cut.x = cut.y = 0;
    cut.width = static_cast<int32_t>(w);
    cut.height = static_cast<int32_t>(h);
    cut.bits = RowPtr(*m_desc, static_cast<int>(t)) + l;
    cut.borrowed = 1;
    return FillDesc(cut, static_cast<uint16_t>(colour)) == 0 ? 1 : 0;
}

// ---- drawing ----

int CSurface565::BlitRectTo(ISurface* target, int x, int y, int w, int h, int sx, int sy, int mode) {
    return target ? target->BlitRect(x, y, w, h, this, sx, sy, mode) : 0;
}

int CSurface565::BlitTo(ISurface* target, int x, int y, int mode) { return target ? target->Blit(x, y, this, mode) : 0; }

int CSurface565::DrawText(int x, int y, const char* text, uint32_t colour) {
    SetAlpha(static_cast<int>(colour));
    if (!IsValid() || !text) return 0;
    int64_t pen = x;
    // Each character advances the pen 7 pixels. Codes up to 32 are not drawn but still advance;
    // bytes above 127 fall in that range as they read negative as signed. The pen is kept in 64
    // bits so long text cannot overflow it.
    for (const char* p = text; *p; ++p, pen += 7) {
        int code = static_cast<signed char>(*p);
        if (code > 32 && pen > INT32_MIN && pen < INT32_MAX)
            AtOrigin(static_cast<int>(pen), y, [&] { return DrawBuiltinChar(*m_desc, code); });
    }
    return 0;
}

int CSurface565::Blit(int x, int y, ISurface* src, int mode) {
    // Modes run from 0 to 15 and must also be known to BlitModeExists.
    if (mode < 0 || mode >= 16 || !BlitModeExists(mode) || !IsValid()) return 0;
    SurfaceDesc* s = PixelsOf(src);
    if (!s || !s->bits) return 0;
    int r = AtOrigin(x, y, [&] { return BlitByMode(*m_desc, *s, mode); });
    return r == 0 ? 1 : 0;
}

int CSurface565::BlitRect(int x, int y, int w, int h, ISurface* src, int sx, int sy, int mode) {
    if (mode < 0 || mode >= 16 || !BlitModeExists(mode) || !IsValid()) return 0;
    SurfaceDesc* s = PixelsOf(src);
    if (!s || !s->bits) return 0;
    if (w < 1 || h < 1) return 1;
    int64_t cx = x, cy = y, cw = w, ch = h, csx = sx, csy = sy;
    // A source window wholly outside the source draws nothing and returns 1, as does an empty
    // width or height.
    if (!CutToSource(*s, cx, cy, cw, ch, csx, csy)) return 1;
    SurfaceDesc cut = *s;
    cut.x = cut.y = 0;
    cut.width = static_cast<int32_t>(cw);
    cut.height = static_cast<int32_t>(ch);
    cut.bits = RowPtr(*s, static_cast<int>(csy)) + csx;
    cut.borrowed = 1;
    int r = AtOrigin(static_cast<int>(cx), static_cast<int>(cy), [&] { return BlitByMode(*m_desc, cut, mode); });
    return r == 0 ? 1 : 0;
}

// Callers of the older interface hand any surface cast to this type; the run-time type check
// below is what sorts them out, so the sanitizer's own type check stays off here.
__attribute__((no_sanitize("vptr")))
int CSurface565::BlitEx(int x, int y, ISurfaceEx* src, int mode) {
    auto* alpha = dynamic_cast<CAlphaSurface*>(src);
    if (mode < 0 || mode >= 16 || !IsValid() || !alpha || !alpha->IsValid()) return 0;
    SurfaceDescEx* s = alpha->DescEx();
    // The source's origin fields are reset first, so the whole alpha surface is drawn from its
    // top-left.
    s->x = s->y = 0;
    int r = AtOrigin(x, y, [&] { return BlitAlphaPlane(*m_desc, *s, mode); });
    return r == 0 ? 1 : 0;
}

int CSurface565::BlitRectEx(int x, int y, int w, int h, ISurfaceEx* src, int sx, int sy, int mode) {
    auto* alpha = dynamic_cast<CAlphaSurface*>(src);
    if (mode < 0 || mode >= 16 || !IsValid() || !alpha || !alpha->IsValid()) return 0;
    if (mode != 0 && mode != 3 && mode != 4 && mode != 7) return 0;
    if (w < 1 || h < 1) return 1;
    SurfaceDescEx* s = alpha->DescEx();
    int64_t cx = x, cy = y, cw = w, ch = h, csx = sx, csy = sy;
    if (!CutToSource(*s, cx, cy, cw, ch, csx, csy)) return 1;
    SurfaceDescEx cut = *s;
    cut.x = cut.y = 0;
    cut.width = static_cast<int32_t>(cw);
    cut.height = static_cast<int32_t>(ch);
    cut.bits = RowPtr(*s, static_cast<int>(csy)) + csx;
    // The alpha pointer moves by csy * pitch / 2 elements plus csx, so the cut's alpha plane
    // starts at the same pixel as its colours; alphaBlock is cleared so the cut owns nothing.
    cut.alphaBits = s->alphaBits + (csy * s->pitch) / 2 + csx;
    cut.borrowed = 1;
    cut.alphaBlock = nullptr;
    int r = AtOrigin(static_cast<int>(cx), static_cast<int>(cy), [&] { return BlitAlphaPlane(*m_desc, cut, mode); });
    return r == 0 ? 1 : 0;
}

int CSurface565::DrawSpriteClippedPal(int x, int y, int w, int h, ISurfaceEx* sprite, const uint16_t* palette, int sx,
                                      int sy, int mode) {
    auto* sp = dynamic_cast<CRleSpriteSurface*>(sprite);
    if (!IsValid() || !sp || !sp->IsValid()) return 0;
    if (w < 1 || h < 1) return 1;
    // Negative source offsets are raised to 0 without moving the destination.
    sx = std::max(sx, 0);
    sy = std::max(sy, 0);
    // The part is inclusive: sx 2 with w 10 covers columns 2..11. Its far corner is capped at
    // INT32_MAX and cut to the sprite by DrawSpriteRuns.
    RECT part{sx, sy, static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{sx} + w - 1)),
              static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{sy} + h - 1))};
    // The sprite's own alpha value serves as the opacity that modes 3 and 7 use.
    DrawSpriteRuns(*m_desc, x, y, sp->RunsFor(palette, mode), palette, part, mode, sp->GetAlpha());
    return 1;
}

int CSurface565::DrawSpritePal(int x, int y, ISurfaceEx* sprite, const uint16_t* palette, int mode) {
    auto* sp = dynamic_cast<CRleSpriteSurface*>(sprite);
    if (!IsValid() || !sp || !sp->IsValid()) return 0;
    RECT part{0, 0, sp->GetWidth() - 1, sp->GetHeight() - 1};
    DrawSpriteRuns(*m_desc, x, y, sp->RunsFor(palette, mode), palette, part, mode, sp->GetAlpha());
    return 1;
}

// The sprite's own palette; null for anything that is not a sprite.
static uint16_t* PaletteOf(ISurfaceEx* sprite) {
    auto* sp = dynamic_cast<CRleSpriteSurface*>(sprite);
    return sp ? sp->GetPalette() : nullptr;
}

int CSurface565::DrawSpriteClipped(int x, int y, int w, int h, ISurfaceEx* sprite, int sx, int sy, int mode) {
    return DrawSpriteClippedPal(x, y, w, h, sprite, PaletteOf(sprite), sx, sy, mode);
}

int CSurface565::DrawSprite(int x, int y, ISurfaceEx* sprite, int mode) {
    return DrawSpritePal(x, y, sprite, PaletteOf(sprite), mode);
}

int CSurface565::FillRectMode(RECT rect, uint32_t colour, int mode, int level) {
    if (!IsValid()) return 0;
    // Corners given in either order are swapped into place; right and bottom are exclusive, so 0,0
    // to 10,5 fills 10x5 pixels.
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    int64_t w = static_cast<int64_t>(rect.right) - rect.left, h = static_cast<int64_t>(rect.bottom) - rect.top;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return 0;
    if (mode != 0 && mode != 3) return 0;
    FillRecord rec{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h), level, static_cast<uint16_t>(colour)};
    int r = AtOrigin(rect.left, rect.top, [&] { return FillMode(*m_desc, rec, mode); });
    return r == 0 ? 1 : 0;
}

int CSurface565::DrawLine(POINT from, POINT to, uint32_t colour, int mode, int level) {
    if (!IsValid()) return 0;
    int64_t dx = static_cast<int64_t>(to.x) - from.x, dy = static_cast<int64_t>(to.y) - from.y;
    if (std::abs(dx) > INT32_MAX || std::abs(dy) > INT32_MAX) return 0;
    LineRecord rec{};
    // The record keeps absolute lengths, with offsetX and offsetY holding how far the line reaches
    // left or up from its origin. From (10,10) to (4,13) gives offsetX 6, offsetY 0, adx 6, ady 3,
    // direction 0; direction is 1 only when dx and dy share a sign.
    rec.offsetX = static_cast<int32_t>(dx < 0 ? -dx : 0);
    rec.offsetY = static_cast<int32_t>(dy < 0 ? -dy : 0);
    rec.adx = static_cast<int32_t>(std::abs(dx));
    rec.ady = static_cast<int32_t>(std::abs(dy));
    rec.direction = ((dx >= 0) == (dy >= 0)) ? 1 : 0;
    rec.colour = static_cast<uint16_t>(colour);
    rec.level = level;
    // Modes other than 3, 4 and 7 draw as mode 0.
    int lineMode = (mode == 3 || mode == 4 || mode == 7) ? mode : 0;
    int r = AtOrigin(from.x, from.y, [&] { return DrawLineMode(*m_desc, rec, lineMode); });
    return r == 0 ? 1 : 0;
}

int CSurface565::DrawTextFont(IGlyphFont* font, int x, int y, const char* text, uint32_t colour, int mode) {
    if (!font || !IsValid() || !text) return 0;
    int result = 0;
    int64_t pen = x;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    while (*p) {
        uint32_t code = *p++;
        // Bytes above 128 start a two-byte code: 0xB0 followed by 0xA1 gives 0xB0A1.
        if (code > 128) {
            if (*p == 0) break;  // a lead byte without its second byte ends the text
            code = code * 256 + *p++;
        }
        GlyphCursor cursor;
        // A glyph the font cannot load is skipped without moving the pen.
        if (!cursor.Load(font, code, static_cast<uint16_t>(colour), 0)) continue;
        if (code > 32 && pen >= INT32_MIN && pen <= INT32_MAX) {
            GlyphRecord g{cursor.xOffset, -cursor.yOffset, cursor.width, cursor.height, cursor.bits, cursor.colour,
                          cursor.outlineColour};
            GlyphFunc f = cursor.GetBlitter(mode);
            // The result reflects only the last glyph drawn.
            result = AtOrigin(static_cast<int>(pen), y, [&] { return f(*m_desc, g); }) == 0 ? 1 : 0;
        }
        pen += cursor.GetAdvance();
    }
    return result;
}

int CSurface565::ReservedDraw(int, int, int, int) { return 1; }

int CSurface565::BlitToDC(HDC dc, int x, int y, int sx, int firstRow, int w, int rows) {
    if (!m_desc) return 1;
    if (!m_desc->bits || firstRow < 0 || firstRow >= m_desc->height || w <= 0 || rows <= 0) return 1;
    rows = std::min(rows, m_desc->height - firstRow);  // never read past the block
    static gdi::BITMAPINFO info;
    info = gdi::BITMAPINFO{};
    info.bmiHeader.biSize = 40;
    // The DIB is declared pitch / 2 pixels wide so its row stride matches the surface's padded
    // rows. The negative height makes it top-down, and the bit-field masks give the 5-6-5 layout.
    info.bmiHeader.biWidth = m_desc->pitch / 2;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = gdi::BI_BITFIELDS;
    info.bmiColors[0] = 0xF800;
    info.bmiColors[1] = 0x07E0;
    info.bmiColors[2] = 0x001F;
    // Rows from firstRow onwards are handed over, each starting at column sx.
    int n = gdi::SetDIBitsToDevice(dc, x, y, static_cast<uint32_t>(w), static_cast<uint32_t>(rows), sx, 0, 0,
                                   static_cast<uint32_t>(rows), RowPtr(*m_desc, firstRow), &info, gdi::DIB_RGB_COLORS);
    return n == 0 ? 0 : 1;
}

// ---- files ----

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
    if (!path) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    // Chunks of 64 KiB gather in a local vector; the caller's vector is swapped in only on
    // success, and anything over 1 GiB is refused.
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (data.size() + n > (size_t{1} << 30)) {  // no image file of ours comes near this
            std::fclose(f);
            return false;
        }
        data.insert(data.end(), buf, buf + n);
    }
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok) out.swap(data);
    return ok;
}

bool WriteWholeFile(const char* path, const std::vector<uint8_t>& data) {
    if (!path) return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose's result counts as well, since buffered bytes are written then.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

int CSurface565::CommitPixels(int w, int h, const std::vector<uint16_t>& pixels) {
    if (!Create(w, h)) return 0;
    for (int y = 0; y < h; ++y)
        std::memcpy(RowPtr(*m_desc, y), pixels.data() + static_cast<size_t>(y) * w, static_cast<size_t>(w) * 2);
    return 1;
}

bool DecodeBmp(const uint8_t* d, size_t size, int& outW, int& outH, std::vector<uint16_t>& pixels) {
    // Header fields sit at fixed offsets: pixel data at 10, info size 14, width 18, height 22, bit
    // count 28 and colours used 46; 54 bytes cover both basic headers.
    if (!d || size < 54 || Rd16(d) != 0x4D42) return false;
    const uint32_t offBits = Rd32(d + 10);
    const uint32_t infoSize = Rd32(d + 14);
    const int32_t w = static_cast<int32_t>(Rd32(d + 18));
    const int32_t h = static_cast<int32_t>(Rd32(d + 22));
    const uint16_t bpp = Rd16(d + 28);
    const uint32_t clrUsed = Rd32(d + 46);
    if (infoSize < 40 || !ImageSizeOk(w, h)) return false;  // top-down (negative height) is refused too
    size_t rowBytes;
    switch (bpp) {
    // Rows are padded to 4 bytes: 1 bpp at width 33 takes 8 bytes, 24 bpp at width 5 takes 16.
    case 1: rowBytes = ((static_cast<size_t>(w) + 31) / 32) * 4; break;
    case 8: rowBytes = (static_cast<size_t>(w) + 3) & ~size_t{3}; break;
    case 16: rowBytes = (2 * static_cast<size_t>(w) + 3) & ~size_t{3}; break;
    case 24: rowBytes = (3 * static_cast<size_t>(w) + 3) & ~size_t{3}; break;
    case 32: rowBytes = 4 * static_cast<size_t>(w); break;
    default: return false;
    }
    // The check is written as a subtraction so it cannot overflow.
    if (offBits > size || rowBytes * static_cast<size_t>(h) > size - offBits) return false;
    uint16_t palette[256];
    size_t entries = 0;
    if (bpp == 1 || bpp == 8) {
        const size_t maxEntries = bpp == 1 ? 2 : 256;
        // A colours-used of 0 means a full table; the table follows the info header, four bytes
        // per entry.
        entries = clrUsed == 0 ? maxEntries : std::min<size_t>(clrUsed, maxEntries);
        const size_t palAt = 14 + static_cast<size_t>(infoSize);
        if (palAt > size || entries * 4 > size - palAt) return false;
        for (size_t i = 0; i < entries; ++i) palette[i] = Rgb565FromXrgb(Rd32(d + palAt + 4 * i));
    }
    std::vector<uint16_t> out(static_cast<size_t>(w) * h);
    for (int32_t i = 0; i < h; ++i) {
        const uint8_t* src = d + offBits + static_cast<size_t>(i) * rowBytes;  // stored bottom-up
        uint16_t* row = out.data() + static_cast<size_t>(h - 1 - i) * w;
        for (int32_t x = 0; x < w; ++x) {
            switch (bpp) {
            case 1: {
                size_t idx = (src[x >> 3] >> (7 - (x & 7))) & 1;
                // An index beyond the stored table rejects the whole image.
                if (idx >= entries) return false;
                row[x] = palette[idx];
                break;
            }
            case 8:
                if (src[x] >= entries) return false;
                row[x] = palette[src[x]];
                break;
            case 16: {
                uint16_t v = Rd16(src + 2 * x);
                // An info header of 56 bytes is read as already 5-6-5. Any other is read as 5-5-5,
                // with red and green moved up one bit and green's low bit left 0.
                row[x] = infoSize == 56 ? v : static_cast<uint16_t>(((v << 1) & 0xFFE0) | (v & 0x1F));
                break;
            }
            case 24:
                row[x] = Rgb565(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            case 32:
                row[x] = Rgb565FromXrgb(Rd32(src + 4 * x));
                break;
            }
        }
    }
    outW = w;
    outH = h;
    pixels.swap(out);
    return true;
}

std::vector<uint8_t> EncodeBmp24(const SurfaceDesc& s) {
    const size_t rowBytes = (3 * static_cast<size_t>(s.width) + 3) & ~size_t{3};
    // total counts the 54-byte header, the padded rows and the two zero bytes appended at the end.
    const size_t total = 56 + static_cast<size_t>(s.height) * rowBytes;
    std::vector<uint8_t> out;
    out.reserve(total);
    Wr16(out, 0x4D42);
    Wr32(out, static_cast<uint32_t>(total));
    Wr16(out, 0);
    Wr16(out, 0);
    Wr32(out, 54);
    Wr32(out, 40);
    Wr32(out, static_cast<uint32_t>(s.width));
    Wr32(out, static_cast<uint32_t>(s.height));
    Wr16(out, 1);
    Wr16(out, 24);
    Wr32(out, 0);
    Wr32(out, 0);
    Wr32(out, 72);
    Wr32(out, 72);
    Wr32(out, 0);
    Wr32(out, 0);
    // Rows are written bottom-up, each pixel as blue, green, red, and padded with zeros to a
    // multiple of 4 bytes.
    for (int y = s.height - 1; y >= 0; --y) {
        const uint16_t* row = RowPtr(s, y);
        size_t start = out.size();
        for (int x = 0; x < s.width; ++x) {
            uint32_t v = XrgbFrom565(row[x]);
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
            out.push_back(static_cast<uint8_t>(v >> 16));
        }
        out.resize(start + rowBytes, 0);
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

int CSurface565::LoadBmp(const void* data, size_t size) {
    int w = 0, h = 0;
    std::vector<uint16_t> px;
    if (!DecodeBmp(static_cast<const uint8_t*>(data), size, w, h, px)) return 0;
    return CommitPixels(w, h, px);
}

int CSurface565::LoadGfImage(const void* data, size_t size) {
    GfHeader hd;
    const auto* d = static_cast<const uint8_t*>(data);
    if (!ReadGfHeader(d, size, hd)) return 0;
    std::vector<uint16_t> px;
    if (!DecodeGfImage(d, size, hd, px)) return 0;
    return CommitPixels(hd.width, hd.height, px);
}

int CSurface565::LoadFile(const char* path) {
    if (!path) return 0;
#ifdef PICTEL_HAVE_XIMAGE
    {
        CxImage img(0);
        // When the image library loads the file it is used; a size it cannot take ends the call
        // without trying BMP.
        if (img.Load(path, 0) && img.IsValid()) {
            const int64_t w = img.GetWidth(), h = img.GetHeight();
            if (!ImageSizeOk(w, h)) return 0;
            std::vector<uint16_t> px(static_cast<size_t>(w * h));
            for (int64_t i = 0; i < h; ++i) {
                uint16_t* row = px.data() + static_cast<size_t>((h - 1 - i) * w);  // the container counts rows from the bottom
                for (int64_t x = 0; x < w; ++x) {
                    RGBQUAD c = img.GetPixelColor(static_cast<int32_t>(x), static_cast<int32_t>(i), true);
                    row[x] = Rgb565(c.rgbRed, c.rgbGreen, c.rgbBlue);
                }
            }
            return CommitPixels(static_cast<int>(w), static_cast<int>(h), px);
        }
    }
#endif
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file)) return 0;
    // Otherwise the file is read whole and decoded as BMP.
    return LoadBmp(file.data(), file.size());
}

int CSurface565::SaveFile(const char* path) {
    if (!IsValid() || !path) return 0;
    // Always written as 24-bit BMP, whatever the path's extension.
    return WriteWholeFile(path, EncodeBmp24(*m_desc)) ? 1 : 0;
}

}  // namespace pictel
