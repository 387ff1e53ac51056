// GF sprite files: load, draw in every mode and part, query transparency, save nothing.
#include <vector>

#include "FuzzCommon.h"

using namespace pictel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ISurfaceEx* sprite = fuzz::NewEx(kIdRleSprite, IID_IRleSprite);
    ISurface* dst = fuzz::NewSurface(48, 40);
    // All 256 entries hold the same value, and the vector outlives every DrawSpritePal call in the
    // loop.
    std::vector<uint16_t> palette(256, 0x5555);
    if (sprite->LoadBmp(data, size)) {
        const int w = sprite->GetWidth(), h = sprite->GetHeight();
        for (int mode : {0, 2, 3, 4, 7}) {
            // Alpha follows the mode: 0, 80, 120, 160 and 280 for modes 0, 2, 3, 4 and 7.
            sprite->SetAlpha(mode * 40);
            dst->DrawSprite(-3, 2, sprite, mode);
            dst->DrawSpritePal(10, -5, sprite, palette.data(), mode);
            // A third of the way in, at half the sprite plus one: a 1 x 1 sprite gets a 1 x 1 box
            // from source 0, 0.
            dst->DrawSpriteClipped(1, 1, w / 2 + 1, h / 2 + 1, sprite, w / 3, h / 3, mode);
        }
        // Probes one past each edge, capped at 63, so at most 65 x 65 queries.
        for (int y = -1; y <= h && y < 64; ++y)
            for (int x = -1; x <= w && x < 64; ++x) {
                POINT p{x, y};
                sprite->IsTransparentAt(&p);
            }
    }
    dst->Release();
    sprite->Release();
    return 0;
}
