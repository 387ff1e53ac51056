// Drawing GF run-length sprites straight from their run data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictel/Pictel.h"

namespace pictel {

enum class SpriteVariant { Plain, Levels, Direct };

// A plain sprite's opaque pixels in one palette's colours: per row, spans of consecutive opaque
// pixels (runs and literals joined), so unmixed drawing copies spans and never looks at a code.
struct OpaqueSpans {
    struct Span {
        int32_t x;
        int32_t n;
        uint32_t at;  // first colour in `colours`
    };
    std::vector<uint32_t> rowFirst;  // spans of row y: [rowFirst[y], rowFirst[y + 1])
    std::vector<Span> spans;
    std::vector<uint16_t> colours;
};

struct SpriteRuns {
    const uint8_t* data = nullptr;
    const std::vector<uint32_t>* rowStarts = nullptr;  // offset of each row's length word
    int width = 0;
    int height = 0;
    SpriteVariant variant = SpriteVariant::Plain;
    const OpaqueSpans* opaque = nullptr;  // built for the palette of this draw, when there is one
};

// Walks the run data once: row lengths, codes inside their rows, indices inside the palette.
// On success fills the row starts and the highest palette index used (-1 for none).
bool ValidateSpriteRuns(const uint8_t* data, size_t size, int width, int height, SpriteVariant variant,
                        size_t paletteEntries, std::vector<uint32_t>& rowStarts, int& maxIndex);

// True when drawing in this mode copies opaque pixels unmixed and leaves transparent ones.
bool SpriteCopiesOpaqueOnly(SpriteVariant variant, int mode, int opacity);

// Decodes a plain sprite's rows into opaque spans with the palette's colours.
void BuildOpaqueSpans(const SpriteRuns& s, const uint16_t* palette, OpaqueSpans& out);

// Draws the inclusive sprite rectangle part with its top-left pixel at (x, y) of the destination.
// Pixels outside the destination are skipped.
void DrawSpriteRuns(SurfaceDesc& dst, int x, int y, const SpriteRuns& s, const uint16_t* palette, RECT part, int mode,
                    int opacity);

// True when pixel (x, y) of the sprite is covered by a transparent code.
bool SpritePixelTransparent(const SpriteRuns& s, int x, int y);

}  // namespace pictel
