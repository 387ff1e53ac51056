// A scene drawn with every kind of object of the canvas library, through its public interfaces
// only, so that the demo host and the screenshot test draw the very same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "pictel/Pictel.h"

namespace pictel::demo {

constexpr int kSceneWidth = 160;
constexpr int kSceneHeight = 120;

// GF sprite files of the three run variants, put together byte by byte.
std::vector<uint8_t> MakePlainSprite();
std::vector<uint8_t> MakeLevelsSprite();
std::vector<uint8_t> MakeDirectSprite();

class CDemoScene {
public:
    // font may be null: the scene then has no glyph-font text.
    explicit CDemoScene(IGlyphFont* font);
    ~CDemoScene();
    CDemoScene(const CDemoScene&) = delete;
    CDemoScene& operator=(const CDemoScene&) = delete;

    bool Ready() const { return m_ready; }
    // Draws the whole scene onto target (a surface or a canvas); the moving sprite at (mx, my).
    void Draw(ISurface* target, int mx, int my);
    int SpriteWidth() const { return 16; }
    int SpriteHeight() const { return 16; }

private:
    IGlyphFont* m_font;
    IRleSprite* m_plain = nullptr;
    IRleSprite* m_levels = nullptr;
    IRleSprite* m_direct = nullptr;
    IAlphaSurface* m_alpha = nullptr;
    ISurface* m_tile = nullptr;
    bool m_ready = false;
};

}  // namespace pictel::demo
