/*
 * Renders each character of a GDI font into a 16-bit DIB once and turns its lit pixels into a byte
 * coverage map: 16 for ink, 255 for the outline ring, 0 for empty. Three arrays form the cache:
 * entries sorted by code for binary search, each naming a slot; glyph records, one per slot; and a
 * storage block of fixed-size slots holding the maps. GetGlyph advances a use clock, looks the
 * code up, and on a miss gets a slot from TakeSlot, which may evict the least recently used glyph
 * or grow the arrays, then renders into it. Lock protects glyphs fetched after it from eviction
 * until Unlock. Create must succeed before GetGlyph, which returns null while capacity is 0.
 */
#include "GdiGlyphFont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pictel {

namespace {
// Upper limit on each cell dimension taken from the font metrics.
constexpr int kMaxCell = 1024;
constexpr int kMaxCapacity = 65536;  // slots are 16-bit
unsigned char g_text[2];             // shared rendering buffer: fonts are used from one thread
}  // namespace

CGdiGlyphFont::CGdiGlyphFont() = default;

CGdiGlyphFont::~CGdiGlyphFont() { FreeAll(); }

// Cell sizes and the outline flag survive; with capacity back at 0, GetGlyph returns null until
// the next Create.
void CGdiGlyphFont::FreeAll() {
    std::free(entries);
    std::free(glyphs);
    std::free(storage);
    entries = nullptr;
    glyphs = nullptr;
    storage = nullptr;
    if (dc) gdi::DeleteDC(dc);
    if (bitmap) gdi::DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
    dibBits = nullptr;
    capacity = count = useClock = 0;
}

// A cacheSize of zero or less means 128 slots, and sizes above kMaxCapacity are cut to it.
int CGdiGlyphFont::Create(HFONT font, int outlineFlag, int cacheSize) {
    outline = outlineFlag ? 1 : 0;
    if (cacheSize <= 0) cacheSize = 128;
    cacheSize = std::min(cacheSize, kMaxCapacity);
    FreeAll();
    dc = gdi::CreateCompatibleDC(nullptr);
    // With a null font the DC keeps its default font.
    if (font) gdi::SelectObject(dc, font);
    gdi::TEXTMETRICA tm{};
    gdi::GetTextMetricsA(dc, &tm);
    gdi::SIZE ext{};
    // The cell is the larger of the font's widest character or height and the extent of this fixed
    // two-byte string.
    gdi::GetTextExtentPoint32A(dc, "\xB7\xE5", 2, &ext);
    cellWidth = std::clamp(std::max(tm.tmMaxCharWidth, ext.cx), 0, kMaxCell);
    cellHeight = std::clamp(std::max(tm.tmHeight, ext.cy), 0, kMaxCell);
    // The outline ring reaches one pixel past the ink on every side, so each dimension needs two
    // more pixels.
    if (outline) {
        cellWidth += 2;
        cellHeight += 2;
    }
    // Width rounded up to a multiple of 4, e.g. 13 becomes 16.
    cellWidth = (cellWidth + 3) & ~3;
    // Slots are sized from the rounded width, so every glyph fits its slot.
    slotSize = (static_cast<size_t>(cellWidth) * cellHeight + 3) & ~size_t{3};
    count = 0;
    lockMark = 0;
    useClock = 0;
    entries = static_cast<GlyphCacheEntry*>(std::calloc(static_cast<size_t>(cacheSize), sizeof(GlyphCacheEntry)));
    glyphs = static_cast<GlyphInfo*>(std::calloc(static_cast<size_t>(cacheSize), sizeof(GlyphInfo)));
    storage = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(cacheSize) * slotSize + 4, 1));
    if (!entries || !glyphs || !storage) {
        FreeAll();
        return 0;
    }
    capacity = cacheSize;
    // Slot pointers refer into storage, so Grow must set them again after moving it.
    for (int i = 0; i < capacity; ++i) glyphs[i].bits = storage + static_cast<size_t>(i) * slotSize;
    gdi::BITMAPINFO bi{};
    bi.bmiHeader.biSize = 40;
    bi.bmiHeader.biWidth = cellWidth;
    // Negative height makes a top-down DIB, so row 0 is the top of the text.
    bi.bmiHeader.biHeight = -cellHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 16;
    bi.bmiHeader.biCompression = gdi::BI_BITFIELDS;
    // Bitfield masks for the red, green and blue fields of RGB565.
    bi.bmiColors[0] = 0xF800;
    bi.bmiColors[1] = 0x07E0;
    bi.bmiColors[2] = 0x001F;
    void* bits = nullptr;
    bitmap = gdi::CreateDIBSection(dc, &bi, gdi::DIB_RGB_COLORS, &bits, nullptr, 0);
    dibBits = static_cast<uint16_t*>(bits);
    if (bitmap) gdi::SelectObject(dc, bitmap);
    // White text on black, so any non-zero DIB pixel is ink.
    gdi::SetTextColor(dc, 0xFFFFFF);
    gdi::SetBkColor(dc, 0);
    return 1;
}

// Codes below 256 render as one byte; others render as two bytes, high byte first.
void CGdiGlyphFont::Render(uint32_t code, GlyphInfo& g) {
    int n = 0;
    if (code < 256) {
        g_text[n++] = static_cast<unsigned char>(code);
    } else {
        g_text[n++] = static_cast<unsigned char>(code >> 8);
        g_text[n++] = static_cast<unsigned char>(code);
    }
    const char* text = reinterpret_cast<const char*>(g_text);
    gdi::TextOutA(dc, 0, 0, text, n);
    gdi::SIZE ext{};
    gdi::GetTextExtentPoint32A(dc, text, n, &ext);
    // Only what the DIB holds can be looked at.
    const int dibW = bitmap ? bitmap->Width() : 0, dibH = bitmap ? bitmap->Height() : 0;
    const int w = std::max(ext.cx, 0), h = std::max(ext.cy, 0);
    const int rw = std::min(w, dibW), rh = std::min(h, dibH);
    auto ink = [&](int x, int y) { return bitmap->Row(y)[x] != 0; };
    // top becomes the first row with ink, or h when none is found (the loop condition ends the
    // search). Blank rows above it are trimmed from the glyph.
    int top = h;
    for (int y = 0; y < rh && top == h; ++y)
        for (int x = 0; x < rw; ++x)
            if (ink(x, y)) {
                top = y;
                break;
            }
    const int pad = outline ? 2 : 0;
    // E.g. an extent of 10x16 with ink starting at row 3 and an outline gives width 12 and height
    // 15, both capped at the cell.
    g.width = std::min(w + pad, cellWidth);
    g.height = std::min(h - top + pad, cellHeight);
    g.advance = g.width;
    g.xOffset = 0;
    // A negative offset equal to the trimmed rows, so the glyph can be drawn back at its text
    // position.
    g.yOffset = -top;
    g.size = g.width * g.height;
    // size is at most cellWidth*cellHeight, which is within slotSize, so the clear stays in the
    // slot.
    std::memset(g.bits, 0, static_cast<size_t>(g.size));
    for (int y = 0; y < h - top; ++y) {
        const int sy = top + y;
        if (sy >= rh) break;
        for (int x = 0; x < rw; ++x) {
            if (!ink(x, sy)) continue;
            if (!outline) {
                if (x < g.width && y < g.height) g.bits[static_cast<size_t>(y) * g.width + x] = 16;
                continue;
            }
            // With an outline, each ink pixel is written as 16 one pixel right and down, and 255
            // into its other eight neighbours only where still 0, so the ring never covers ink.
            for (int oy = 0; oy <= 2; ++oy)
                for (int ox = 0; ox <= 2; ++ox) {
                    const int px = x + ox, py = y + oy;
                    if (px >= g.width || py >= g.height) continue;
                    uint8_t& b = g.bits[static_cast<size_t>(py) * g.width + px];
                    if (ox == 1 && oy == 1) b = 16;
                    else if (b == 0) b = 255;
                }
        }
    }
}

// Capacity doubles below 1024 and then grows in steps of 1024 (128 to 256, 1024 to 2048). It fails
// past kMaxCapacity, and on allocation failure the old arrays stay in place.
bool CGdiGlyphFont::Grow() {
    const int newCap = capacity < 1024 ? capacity * 2 : capacity + 1024;
    if (newCap > kMaxCapacity) return false;
    auto* ne = static_cast<GlyphCacheEntry*>(std::calloc(static_cast<size_t>(newCap), sizeof(GlyphCacheEntry)));
    auto* ng = static_cast<GlyphInfo*>(std::calloc(static_cast<size_t>(newCap), sizeof(GlyphInfo)));
    auto* ns = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(newCap) * slotSize + 4, 1));
    if (!ne || !ng || !ns) {
        std::free(ne);
        std::free(ng);
        std::free(ns);
        return false;
    }
    std::memcpy(ne, entries, sizeof(GlyphCacheEntry) * static_cast<size_t>(count));
    // All glyph records and slot contents are copied so cached glyphs keep their slot numbers;
    // only the bits pointers are set again for the new storage.
    std::memcpy(ng, glyphs, sizeof(GlyphInfo) * static_cast<size_t>(capacity));
    std::memcpy(ns, storage, slotSize * static_cast<size_t>(capacity));
    for (int i = 0; i < newCap; ++i) ng[i].bits = ns + static_cast<size_t>(i) * slotSize;
    std::free(entries);
    std::free(glyphs);
    std::free(storage);
    entries = ne;
    glyphs = ng;
    storage = ns;
    capacity = newCap;
    return true;
}

// p is where GetGlyph's binary search would insert the code. The return value is the slot number
// the new glyph is rendered into.
int CGdiGlyphFont::TakeSlot(int p, uint32_t code) {
    if (count >= capacity) {
        int victim = 0;
        // Looks for the smallest lastUse, stopping early at the first entry with lastUse 1.
        for (int i = 0; i < count; ++i) {
            if (entries[i].lastUse < entries[victim].lastUse) victim = i;
            if (entries[victim].lastUse == 1) break;
        }
        const GlyphCacheEntry v = entries[victim];
        // The victim may go when nothing is locked or it was last used before Lock was called.
        if (lockMark == 0 || v.lastUse < lockMark) {
            std::memmove(entries + victim, entries + victim + 1, sizeof(GlyphCacheEntry) * static_cast<size_t>(count - victim - 1));
            --count;
            // Removing the victim shifted the entries, so the insertion point is searched again
            // rather than taken from p.
            int q = static_cast<int>(std::lower_bound(entries, entries + count, code,
                                                      [](const GlyphCacheEntry& e, uint32_t c) { return e.code < c; }) - entries);
            std::memmove(entries + q + 1, entries + q, sizeof(GlyphCacheEntry) * static_cast<size_t>(count - q));
            entries[q] = GlyphCacheEntry{code, useClock, v.slot};
            ++count;
            // The victim's lastUse is subtracted from the clock, the lock mark and every entry to
            // keep the values small without changing their order. E.g. victim 40 and clock 100
            // give clock 60, and an entry at 55 becomes 15.
            const int d = v.lastUse;
            useClock -= d;
            if (lockMark > 0) lockMark -= d;
            for (int i = 0; i < count; ++i) entries[i].lastUse -= d;
            return v.slot;
        }
        // Every glyph is locked, so the cache grows; if that fails, the lock is dropped and the
        // retry evicts.
        if (!Grow()) {
            // No room and no memory: the least recently used glyph goes even while locked.
            lockMark = 0;
            return TakeSlot(p, code);
        }
    }
    std::memmove(entries + p + 1, entries + p, sizeof(GlyphCacheEntry) * static_cast<size_t>(count - p));
    // Slots are handed out in the order of count, and eviction reuses the victim's slot, so every
    // slot below count is taken.
    entries[p] = GlyphCacheEntry{code, useClock, static_cast<uint16_t>(count)};
    return count++;
}

// The record returned lives in the cache arrays. A later call can overwrite it by eviction, which
// Lock prevents, or move it when the cache grows, which Lock does not prevent.
GlyphInfo* CGdiGlyphFont::GetGlyph(uint32_t code) {
    if (capacity == 0) return nullptr;
    ++useClock;
    GlyphCacheEntry* it = std::lower_bound(entries, entries + count, code,
                                           [](const GlyphCacheEntry& e, uint32_t c) { return e.code < c; });
    if (it != entries + count && it->code == code) {
        it->lastUse = useClock;
        return &glyphs[it->slot];
    }
    const int slot = TakeSlot(static_cast<int>(it - entries), code);
    Render(code, glyphs[slot]);
    return &glyphs[slot];
}

// A byte above 0x80 starts a two-byte code with the next byte, e.g. 0x81 then 0x40 gives 0x8140. A
// lead byte with nothing after it ends the measure, and 0x80 itself counts as one byte.
int CGdiGlyphFont::MeasureString(const char* text) {
    if (!text) return 0;
    int total = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    while (*p) {
        uint32_t code = *p++;
        if (code > 0x80) {
            if (*p == 0) break;
            code = (code << 8) | *p++;
        }
        total += GetCharWidth(code);
    }
    return total;
}

// Measuring goes through GetGlyph, so every character measured is rendered and cached.
int CGdiGlyphFont::GetCharWidth(uint32_t code) {
    GlyphCursor c;
    c.Load(this, code, 0, 0);
    return c.GetAdvance();
}

// With a null font or no glyph, the cursor is left as it was and 0 is returned. Only a
// CGdiGlyphFont can report an outline; for other fonts it is 0.
int GlyphCursor::Load(IGlyphFont* font, uint32_t code, uint16_t textColour, uint16_t outlineCol) {
    GlyphInfo* g = font ? font->GetGlyph(code) : nullptr;
    if (!g) return 0;
    width = g->width;
    height = g->height;
    bits = g->bits;
    xOffset = g->xOffset;
    yOffset = g->yOffset;
    advance = static_cast<uint16_t>(g->advance);
    colour = textColour;
    outlineColour = outlineCol;
    auto* gdiFont = dynamic_cast<CGdiGlyphFont*>(font);
    outline = gdiFont ? gdiFont->Outline() : 0;
    return 1;
}

}  // namespace pictel
