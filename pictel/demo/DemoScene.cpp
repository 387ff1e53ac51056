/*
 * Builds three 16x16 test sprites in memory as run-coded files, loads them with a glow surface and
 * a diamond ground tile into a demo scene, and draws them all onto a target surface. GfFile writes
 * the shared container; MakePlainSprite, MakeLevelsSprite and MakeDirectSprite each code their
 * rows in a different form. The constructor needs every interface and every load to succeed before
 * m_ready is set, and Draw does nothing until it is.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>

namespace pictel::demo {

namespace {

// Little-endian: the low byte first, so Put16(v, 0x1234) appends 0x34 then 0x12.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A 20-byte header follows: a two-byte tag, the total size, width, height, the palette count, the
// levels byte and the data offset. The palette comes next, then the rows. Each row is led by a
// 16-bit length that counts its own two bytes, so a row of 4 code bytes is stored as 6.
std::vector<uint8_t> GfFile(int w, int h, const std::vector<uint16_t>& palette, uint8_t paletteCount, uint8_t levels,
                            const std::vector<std::vector<uint8_t>>& rows) {
    std::vector<uint8_t> runs;
    for (const auto& r : rows) {
        Put16(runs, static_cast<uint32_t>(r.size() + 2));
        runs.insert(runs.end(), r.begin(), r.end());
    }
    const uint32_t dataOffset = 20 + 2 * static_cast<uint32_t>(palette.size());
    std::vector<uint8_t> f;
    Put16(f, 0x4647);
    Put32(f, dataOffset + static_cast<uint32_t>(runs.size()));
    Put32(f, static_cast<uint32_t>(w));
    Put32(f, static_cast<uint32_t>(h));
    f.push_back(paletteCount);
    f.push_back(levels);
    Put32(f, dataOffset);
    for (uint16_t c : palette) Put16(f, c);
    f.insert(f.end(), runs.begin(), runs.end());
    return f;
}

// Packs 8-bit channels into 5-6-5 by dropping their low bits; Rgb(255, 255, 255) gives 0xFFFF.
uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

// The distance from the middle of a 16x16 grid, at 7.5 on both axes.
double Dist(int x, int y) { return std::sqrt((x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5)); }

}  // namespace

std::vector<uint8_t> MakePlainSprite() {
    // A ring: index -1 transparent, else palette 0..3; runs, literals and skips.
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < 16; ++y) {
        std::vector<int> idx(16);
        for (int x = 0; x < 16; ++x) {
            double d = Dist(x, y);
            // Beyond 7.9 the pixel is transparent; inward the rings take palette indices 0, 1, 2
            // and 3.
            idx[x] = d > 7.9 ? -1 : d > 6 ? 0 : d > 4 ? 1 : d > 2 ? 2 : 3;
        }
        std::vector<uint8_t> codes;
        // Transparent spans are coded as a single byte holding n-1. Opaque spans of 3 or more
        // become 0x80+n-1 and one index, and shorter spans become 0xC0+n-1 and their indices. For
        // row 0, pixels 0-5 lie beyond 7.9 (x=5 is about 7.906), so the row is {5, 0x83, 0, 5}. A
        // span never exceeds 16, so every count fits in its byte.
        for (int x = 0; x < 16;) {
            int n = 1;
            while (x + n < 16 && idx[x + n] == idx[x]) ++n;
            if (idx[x] < 0) {
                codes.push_back(static_cast<uint8_t>(n - 1));
            } else if (n >= 3) {
                codes.push_back(static_cast<uint8_t>(0x80 + n - 1));
                codes.push_back(static_cast<uint8_t>(idx[x]));
            } else {
                codes.push_back(static_cast<uint8_t>(0xC0 + n - 1));
                for (int i = 0; i < n; ++i) codes.push_back(static_cast<uint8_t>(idx[x + i]));
            }
            x += n;
        }
        rows.push_back(codes);
    }
    return GfFile(16, 16, {Rgb(40, 40, 160), Rgb(80, 200, 255), Rgb(255, 255, 255), Rgb(255, 220, 0)}, 4, 0, rows);
}

std::vector<uint8_t> MakeLevelsSprite() {
    // A soft disc: opaque middle as literals, a fading rim as (index, level) pairs.
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < 16; ++y) {
        std::vector<uint8_t> codes;
        int x = 0;
        while (x < 16) {
            double d = Dist(x, y);
            int n = 0;
            // The current pixel always meets its own branch's test, so n is at least 1 and n-1
            // never wraps.
            if (d > 7.9) {
                while (x + n < 16 && Dist(x + n, y) > 7.9) ++n;
                codes.push_back(static_cast<uint8_t>(n - 1));
            } else if (d < 4) {
                while (x + n < 16 && Dist(x + n, y) < 4) ++n;
                codes.push_back(static_cast<uint8_t>(0x80 + n - 1));
                for (int i = 0; i < n; ++i) codes.push_back(1);
            } else {
                while (x + n < 16 && Dist(x + n, y) >= 4 && Dist(x + n, y) <= 7.9) ++n;
                codes.push_back(static_cast<uint8_t>(0xC0 + n - 1));
                for (int i = 0; i < n; ++i) {
                    codes.push_back(0);
                    // The level grows inward from the edge and is clamped to 1..31: at a distance
                    // of 7.52 it is 3, and at 4.0 it is 31.
                    codes.push_back(static_cast<uint8_t>(std::clamp(static_cast<int>((7.9 - Dist(x + i, y)) * 8), 1, 31)));
                }
            }
            x += n;
        }
        rows.push_back(codes);
    }
    return GfFile(16, 16, {Rgb(255, 64, 32), Rgb(255, 255, 160)}, 2, 1, rows);
}

std::vector<uint8_t> MakeDirectSprite() {
    // Premultiplied colours with alpha falling off to the right; 16 colours at offset 20 marks it.
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < 16; ++y) {
        // Each row is one 0x8F code for all 16 pixels, then 16 colours and then 16 alpha bytes, 49
        // bytes in all.
        std::vector<uint8_t> codes{0x80 + 15};
        std::vector<uint8_t> alphas;
        for (int x = 0; x < 16; ++x) {
            // Columns 0-3 are fully clear; the alpha is 255 at column 4 and drops by 20 per column
            // to 35 at column 15.
            const int a = x < 4 ? 0 : 255 - (x - 4) * 20;
            // Each channel is scaled by the alpha, so the colours are stored premultiplied.
            const int r = (y * 16) * a / 255, g = 128 * a / 255, b = 255 * a / 255;
            Put16(codes, a == 0 ? 0 : Rgb(r, g, b));
            alphas.push_back(static_cast<uint8_t>(a));
        }
        codes.insert(codes.end(), alphas.begin(), alphas.end());
        rows.push_back(codes);
    }
    std::vector<uint8_t> f = GfFile(16, 16, {}, 16, 1, rows);
    return f;
}

CDemoScene::CDemoScene(IGlyphFont* font) : m_font(font) {
    m_plain = static_cast<IRleSprite*>(CreateInterface(&IID_IRleSprite, kIdRleSprite));
    m_levels = static_cast<IRleSprite*>(CreateInterface(&IID_IRleSprite, kIdRleSprite));
    m_direct = static_cast<IRleSprite*>(CreateInterface(&IID_IRleSprite, kIdRleSprite));
    m_alpha = static_cast<IAlphaSurface*>(CreateInterface(&IID_IAlphaSurface, kIdAlphaSurface));
    auto* ground = static_cast<ISurface*>(CreateInterface(&IID_ISurface, kIdSurface565));
    // Any interface that could not be created leaves the scene unready.
    if (!m_plain || !m_levels || !m_direct || !m_alpha || !ground) return;
    const auto plain = MakePlainSprite(), levels = MakeLevelsSprite(), direct = MakeDirectSprite();
    bool ok = m_plain->LoadBmp(plain.data(), plain.size()) && m_levels->LoadBmp(levels.data(), levels.size()) &&
              m_direct->LoadBmp(direct.data(), direct.size());
    // A glow: premultiplied white with alpha falling off from the middle.
    ok = ok && m_alpha->Create(24, 24);
    for (int y = 0; ok && y < 24; ++y) {
        uint16_t* row = m_alpha->GetRow(y);
        uint8_t* a = m_alpha->GetAlphaRow(y);
        for (int x = 0; x < 24; ++x) {
            const double d = std::sqrt((x - 11.5) * (x - 11.5) + (y - 11.5) * (y - 11.5));
            // The alpha is about 239 at the middle pixels and reaches 0 from a distance of about
            // 11.6 outward.
            const int al = std::clamp(static_cast<int>(255 - d * 22), 0, 255);
            a[x] = static_cast<uint8_t>(al);
            row[x] = Rgb(al, al, al / 2);
        }
    }
    // A checkered ground that the diamond tile is cut from.
    ok = ok && ground->Create(64, 32);
    // Checks of 8x8 pixels in two greens.
    for (int y = 0; ok && y < 32; ++y)
        for (int x = 0; x < 64; ++x) ground->SetPixel(x, y, ((x / 8 + y / 8) & 1) ? Rgb(60, 140, 60) : Rgb(90, 170, 70));
    if (ok) m_tile = ground->ExtractDiamondTile(0, 0);
    // The ground is needed only to cut the tile from, so it is released once the tile has been
    // extracted.
    ground->Release();
    m_plain->SetAlpha(160);
    m_levels->SetAlpha(200);
    // Draw needs every sprite loaded, the glow filled and the tile extracted.
    m_ready = ok && m_tile;
}

CDemoScene::~CDemoScene() {
    // Each of the four is released through ISurfaceEx, and null ones are skipped.
    for (ISurfaceEx* s : {static_cast<ISurfaceEx*>(m_plain), static_cast<ISurfaceEx*>(m_levels),
                          static_cast<ISurfaceEx*>(m_direct), static_cast<ISurfaceEx*>(m_alpha)})
        if (s) s->Release();
    if (m_tile) m_tile->Release();
}

void CDemoScene::Draw(ISurface* t, int mx, int my) {
    if (!m_ready || !t) return;
    // The background is filled in 8-row bands, and the colour brightens with each band's row.
    for (int band = 0; band < kSceneHeight; band += 8)
        t->FillRectMode(RECT{0, band, kSceneWidth, band + 8}, Rgb(20, 30 + band, 80 + band / 2), 0, 0);
    t->Blit(4, 60, m_tile, 4);
    t->FillRectMode(RECT{90, 40, 150, 90}, Rgb(255, 255, 255), 3, 96);
    t->DrawLine(POINT{0, 119}, POINT{159, 40}, Rgb(255, 0, 0), 0, 0);
    t->DrawLine(POINT{0, 40}, POINT{159, 119}, Rgb(0, 255, 0), 3, 128);
    t->DrawLine(POINT{80, 30}, POINT{80, 119}, 0xFFFF, 4, 0);
    t->DrawLine(POINT{0, 36}, POINT{159, 36}, 0xFFFF, 7, 0);
    t->DrawSprite(8, 8, m_plain, 4);
    t->DrawSprite(28, 8, m_plain, 7);
    t->DrawSprite(48, 8, m_levels, 0);
    t->DrawSprite(68, 8, m_levels, 3);
    t->DrawSprite(88, 8, m_direct, 0);
    t->BlitEx(120, 4, m_alpha, 0);
    t->DrawText(6, 104, "Pictel 565!", Rgb(255, 255, 0));
    if (m_font) t->DrawTextFont(m_font, 96, 100, "\xBB\xAD\xB2\xBC Hi", Rgb(255, 255, 255), 1);
    // This sprite is drawn last at the given coordinates, so it sits above everything else in the
    // scene.
    t->DrawSprite(mx, my, m_plain, 4);
}

}  // namespace pictel::demo
