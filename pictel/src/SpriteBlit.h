// Drawing GF run-length sprites straight from their run data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictel/Pictel.h"

namespace pictel {

enum class SpriteVariant { Plain, Levels, Direct };

struct SpriteRuns {
    const uint8_t* data = nullptr;
    const std::vector<uint32_t>* rowStarts = nullptr;  // offset of each row's length word
    int width = 0;
    int height = 0;
    SpriteVariant variant = SpriteVariant::Plain;
};

// Walks the run data once: row lengths, codes inside their rows, indices inside the palette.
// On success fills the row starts and the highest palette index used (-1 for none).
bool ValidateSpriteRuns(const uint8_t* data, size_t size, int width, int height, SpriteVariant variant,
                        size_t paletteEntries, std::vector<uint32_t>& rowStarts, int& maxIndex);

// Draws the inclusive sprite rectangle part with its top-left pixel at (x, y) of the destination.
// Pixels outside the destination are skipped.
void DrawSpriteRuns(SurfaceDesc& dst, int x, int y, const SpriteRuns& s, const uint16_t* palette, RECT part, int mode,
                    int opacity);

// True when pixel (x, y) of the sprite is covered by a transparent code.
bool SpritePixelTransparent(const SpriteRuns& s, int x, int y);

}  // namespace pictel
