// A GDI font rendered once per character into small coverage bitmaps, kept in a cache of
// fixed-size slots searched by character code and refilled least recently used first.
#pragma once

#include <cstdint>

#include "Raster.h"
#include "pictel/Pictel.h"

namespace pictel {

struct GlyphCacheEntry {
    uint32_t code;
    int32_t lastUse;
    uint16_t slot;
};

class CGdiGlyphFont : public IGlyphFont {
public:
    CGdiGlyphFont();

    int Create(HFONT font, int outline, int cacheSize) override;
    GlyphInfo* GetGlyph(uint32_t code) override;
    int GetHeight() override { return cellHeight; }
    void Lock() override { lockMark = useClock + 1; }
    void Unlock() override { lockMark = 0; }
    int MeasureString(const char* text) override;
    int GetCharWidth(uint32_t code) override;
    void Release() override { delete this; }

    int Outline() const { return outline; }
    int Capacity() const { return capacity; }
    int Count() const { return count; }
    const GlyphCacheEntry* Entries() const { return entries; }

protected:
    ~CGdiGlyphFont() override;

private:
    void FreeAll();
    // Index position and slot for a new code; may grow the cache.
    int TakeSlot(int position, uint32_t code);
    bool Grow();
    void Render(uint32_t code, GlyphInfo& g);

    int capacity = 0;
    int count = 0;
    GlyphCacheEntry* entries = nullptr;
    GlyphInfo* glyphs = nullptr;
    uint8_t* storage = nullptr;
    gdi::HDC dc = nullptr;
    gdi::HBITMAP bitmap = nullptr;
    uint16_t* dibBits = nullptr;
    int cellHeight = 0;
    int lockMark = 0;
    int useClock = 0;
    int outline = 0;
    int cellWidth = 0;
    size_t slotSize = 0;
};

// Reads one glyph of a font for drawing.
struct GlyphCursor {
    virtual ~GlyphCursor() = default;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* bits = nullptr;
    uint16_t colour = 0;
    uint16_t outlineColour = 0;
    uint16_t advance = 0;
    int outline = 0;

    int Load(IGlyphFont* font, uint32_t code, uint16_t textColour, uint16_t outlineCol);
    int GetAdvance() const { return advance; }
    GlyphFunc GetBlitter(int mode) const { return SelectGlyphFunc(outline, mode); }
};

}  // namespace pictel
