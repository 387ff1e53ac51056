// Each case runs both sides on the same RGB565 buffers in every iteration, the canvas library and
// its reference (pixman, or for sprites Pictel's own key-colour blit of the decoded tile), and
// reports the pair's times, ratio and target (0: no target, shown for information).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchPair.h"
#include "pictel/DirtyRectList.h"
#include "GdiGlyphFont.h"
#include "GfFormat.h"
#include "RleSpriteSurface.h"
#include "Surface565.h"

using namespace pictel;

namespace {

// Deleter for the canvas objects: they are released through Release() rather than deleted, and a
// null pointer is skipped.
struct Rel {
    template <class T>
    void operator()(T* p) const {
        if (p) p->Release();
    }
};

// A destination of the given size shared by both sides, and a 256 x 192 source.
struct Scene {
    std::unique_ptr<CSurface565, Rel> dst{new CSurface565()};
    std::unique_ptr<CSurface565, Rel> src{new CSurface565()};
    // These wrap the same pixel memory and pitch as dst and src, so pixman draws into the very
    // buffer that Pictel draws into.
    pixman_image_t* pdst = nullptr;
    pixman_image_t* psrc = nullptr;
    pixman_image_t* psrcKeyed = nullptr;  // the source as a8r8g8b8 with the key colour clear
    // Backing pixels for psrcKeyed; they must stay alive, and keep their size, for as long as that
    // image exists.
    std::vector<uint32_t> keyed;
    Scene(int w, int h) {
        dst->Create(w, h);
        dst->Fill(0x4208, nullptr);
        src->Create(256, 192);
        // Fixed seed, so every run and both sides see the same source pixels.
        std::mt19937 rng(7);
        keyed.resize(256 * 192);
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) {
                // A 16 x 16 cell is the key colour when its (column + row) is a multiple of 5, for
                // example cells (0, 0) and (2, 3); every other pixel is random.
                uint16_t p = (x / 16 + y / 16) % 5 == 0 ? kTransparent565 : static_cast<uint16_t>(rng());
                src->SetPixel(x, y, p);
                // Widens 565 to 8888 by shifting each channel to the top of its byte: 0xFFFF gives
                // r 31 to 248, g 63 to 252 and b 31 to 248, with alpha 0xFF. Key pixels become 0,
                // fully clear, so OVER leaves the destination unchanged there.
                uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
                keyed[static_cast<size_t>(y) * 256 + x] =
                    p == kTransparent565 ? 0 : 0xFF000000u | ((r << 3) << 16) | ((g << 2) << 8) | (b << 3);
            }
        auto* dd = static_cast<SurfaceDesc*>(dst->GetDesc());
        auto* sd = static_cast<SurfaceDesc*>(src->GetDesc());
        // pixman takes the row stride in bytes, so the surfaces' pitch is passed as it is.
        pdst = pixman_image_create_bits(PIXMAN_r5g6b5, w, h, reinterpret_cast<uint32_t*>(dd->bits), dd->pitch);
        psrc = pixman_image_create_bits(PIXMAN_r5g6b5, 256, 192, reinterpret_cast<uint32_t*>(sd->bits), sd->pitch);
        psrcKeyed = pixman_image_create_bits(PIXMAN_a8r8g8b8, 256, 192, keyed.data(), 256 * 4);
    }
    // The destructor body runs before the members are destroyed, so the pixman images are dropped
    // before the surfaces and the vector whose memory they point at.
    ~Scene() {
        pixman_image_unref(pdst);
        pixman_image_unref(psrc);
        pixman_image_unref(psrcKeyed);
    }
};

// Tiles the source over the destination at odd x offsets.
template <class F>
void Tiles(int w, int h, F f) {
    // Only whole 256 x 192 tiles that fit are drawn, and they overlap. At 800 x 600, y takes 0,
    // 150 and 300 and x takes 1, 202 and 403, which gives 9 tiles; at 1024 x 768 it is 4 x 4, or
    // 16 tiles.
    for (int y = 0; y + 192 <= h; y += 150)
        for (int x = 1; x + 256 <= w; x += 201) f(x, y);
}

// Pictel fills at least as fast as pixman.
constexpr double kFillTarget = 1.0;

void Fill(benchmark::State& st) {
    const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
    Scene s(w, h);
    pixman_color_t c{0x1000, 0x8000, 0xF000, 0xFFFF};
    // pixman takes a width and height: w - 2 by h - 2 from (1, 1) reaches (w - 1, h - 1), the same
    // corners as the RECT on the project side.
    pixman_rectangle16_t r{1, 1, static_cast<uint16_t>(w - 2), static_cast<uint16_t>(h - 2)};
    CBenchPair pair;
    for (auto _ : st) {
        pair.Project([&] {
            // ClobberMemory makes the compiler treat the fill as written to memory before the time
            // is read.
            s.dst->FillRectMode(RECT{1, 1, w - 1, h - 1}, 0x1234, 0, 0);
            benchmark::ClobberMemory();
        });
        pair.Reference([&] {
            pixman_image_fill_rectangles(PIXMAN_OP_SRC, s.pdst, &c, 1, &r);
            benchmark::ClobberMemory();
        });
    }
    pair.Report(st, kFillTarget);
}

// Only modes 0, 1, 3 and 4 have a pixman counterpart in the switch; any other mode would time the
// project side against an empty reference.
void Blit(benchmark::State& st, int mode) {
    const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
    Scene s(w, h);
    // Half alpha on the source, matched on the reference side by a solid mask whose alpha is
    // 0x8000 of 0xFFFF.
    s.src->SetAlpha(128);
    pixman_color_t half{0, 0, 0, 0x8000};
    // Created once, outside the timed loop, and released after it.
    pixman_image_t* mask = pixman_image_create_solid_fill(&half);
    CBenchPair pair;
    for (auto _ : st) {
        pair.Project([&] {
            Tiles(w, h, [&](int x, int y) { s.dst->Blit(x, y, s.src.get(), mode); });
            benchmark::ClobberMemory();
        });
        pair.Reference([&] {
            Tiles(w, h, [&](int x, int y) {
                switch (mode) {
                case 0: pixman_image_composite32(PIXMAN_OP_SRC, s.psrc, nullptr, s.pdst, 0, 0, 0, 0, x, y, 256, 192); break;
                case 1: pixman_image_composite32(PIXMAN_OP_ADD, s.psrc, nullptr, s.pdst, 0, 0, 0, 0, x, y, 256, 192); break;
                case 3: pixman_image_composite32(PIXMAN_OP_OVER, s.psrc, mask, s.pdst, 0, 0, 0, 0, x, y, 256, 192); break;
                // The keyed mode is measured against OVER with the a8r8g8b8 copy, in which key
                // pixels are clear.
                case 4: pixman_image_composite32(PIXMAN_OP_OVER, s.psrcKeyed, nullptr, s.pdst, 0, 0, 0, 0, x, y, 256, 192); break;
                }
            });
            benchmark::ClobberMemory();
        });
    }
    pixman_image_unref(mask);
    pair.Report(st, 0);
}

// A 256 x 192 plain sprite with the given share of transparent pixels, and its decoded form.
struct SpriteCase {
    // Builds the sprite file in memory: a header, 16 two-byte palette entries, then for each row a
    // 16-bit length followed by the row's run bytes.
    std::unique_ptr<CRleSpriteSurface, Rel> sprite{new CRleSpriteSurface()};
    std::vector<uint32_t> decoded;
    pixman_image_t* image = nullptr;
    explicit SpriteCase(int transparentPercent) {
        std::mt19937 rng(11);
        std::vector<uint8_t> runs;
        decoded.assign(256 * 192, 0);
        std::vector<uint16_t> pal(16);
        for (auto& c : pal) c = static_cast<uint16_t>(rng());
        for (int y = 0; y < 192; ++y) {
            std::vector<uint8_t> row;
            int x = 0;
            while (x < 256) {
                // Runs are 4 to 27 pixels long, cut short at the row's end, so the 64-pixel split
                // below runs once per run here.
                const int n = std::min(256 - x, 4 + static_cast<int>(rng() % 24));
                // The transparent share is drawn per run, not per pixel, so the share of pixels
                // only approximates the given percentage.
                if (static_cast<int>(rng() % 100) < transparentPercent) {
                    // A transparent run is one byte, n - 1 (at most 26, below 0x80). An opaque run
                    // is 0x80 + n - 1 followed by a palette index: 20 pixels give 0x93.
                    row.push_back(static_cast<uint8_t>(n - 1));
                } else {
                    const uint8_t idx = static_cast<uint8_t>(rng() % 16);
                    int left = n;
                    while (left > 0) {
                        const int k = std::min(left, 64);
                        row.push_back(static_cast<uint8_t>(0x80 + k - 1));
                        row.push_back(idx);
                        left -= k;
                    }
                    const uint16_t p = pal[idx];
                    // The decoded copy repeats only the opaque runs, widened as in Scene;
                    // transparent pixels keep the 0 set by assign.
                    for (int i = 0; i < n; ++i)
                        decoded[static_cast<size_t>(y) * 256 + x + i] =
                            0xFF000000u | (((p >> 11) << 3) << 16) | ((((p >> 5) & 63) << 2) << 8) | ((p & 31) << 3);
                }
                x += n;
            }
            // The length counts its own two bytes: a row of 10 run bytes is prefixed with 12.
            Wr16(runs, static_cast<uint16_t>(row.size() + 2));
            runs.insert(runs.end(), row.begin(), row.end());
        }
        std::vector<uint8_t> file;
        // The size field is 20 + 32 + the run bytes, where 32 is the 16 palette entries written
        // below; 52 is 20 + 32.
        GfHeader h{kGfMagic, static_cast<uint32_t>(20 + 32 + runs.size()), 256, 192, 16, 0, 52};
        WriteGfHeader(file, h);
        for (uint16_t c : pal) Wr16(file, c);
        file.insert(file.end(), runs.begin(), runs.end());
        sprite->LoadBmp(file.data(), file.size());
        // Wraps decoded without copying, so decoded must not be resized while image exists; the
        // destructor releases image before the vector goes.
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, 256, 192, decoded.data(), 256 * 4);
    }
    ~SpriteCase() { pixman_image_unref(image); }
};

void Sprite(benchmark::State& st, int transparentPercent) {
    const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
    Scene s(w, h);
    SpriteCase sc(transparentPercent);
    CBenchPair pair;
    for (auto _ : st) {
        pair.Project([&] {
            Tiles(w, h, [&](int x, int y) { s.dst->DrawSprite(x, y, sc.sprite.get(), 4); });
            benchmark::ClobberMemory();
        });
        pair.Reference([&] {
            Tiles(w, h, [&](int x, int y) {
                pixman_image_composite32(PIXMAN_OP_OVER, sc.image, nullptr, s.pdst, 0, 0, 0, 0, x, y, 256, 192);
            });
            benchmark::ClobberMemory();
        });
    }
    pair.Report(st, 0);
}

// The same sprite drawn from its runs against Pictel's key-colour blit of the decoded tile: skipping
// transparent runs must beat testing every pixel.
void SpriteVsKeyBlit(benchmark::State& st, int transparentPercent) {
    const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
    Scene s(w, h);
    SpriteCase sc(transparentPercent);
    // The tile is cleared to the key colour before the sprite is drawn onto it, so pixels the
    // sprite leaves transparent stay key-coloured and the key blit tests each of them.
    std::unique_ptr<CSurface565, Rel> tile(new CSurface565());
    tile->Create(256, 192);
    tile->Fill(kTransparent565, nullptr);
    tile->DrawSprite(0, 0, sc.sprite.get(), 4);
    CBenchPair pair;
    for (auto _ : st) {
        pair.Project([&] {
            Tiles(w, h, [&](int x, int y) { s.dst->DrawSprite(x, y, sc.sprite.get(), 4); });
            benchmark::ClobberMemory();
        });
        pair.Reference([&] {
            Tiles(w, h, [&](int x, int y) { s.dst->Blit(x, y, tile.get(), 4); });
            benchmark::ClobberMemory();
        });
    }
    // Target 1.0: drawing from runs must be no slower than the per-pixel key blit.
    pair.Report(st, 1.0);
}

void Glyphs(benchmark::State& st) {
    Scene s(800, 600);
    gdi::HFONT hf = gdi::CreatePixelFont(16);
    std::unique_ptr<CGdiGlyphFont, Rel> font(new CGdiGlyphFont());
    font->Create(hf, 0, 256);
    const char* text = "The quick brown fox jumps over the lazy dog 0123456789";
    // pixman's side composites the same coverage bitmaps as a8 masks with a solid colour.
    struct Mask {
        pixman_image_t* img;
        std::vector<uint8_t> a8;
        int w, h, dy, adv;
    };
    std::map<char, Mask> masks;
    for (const char* p = text; *p; ++p) {
        // The map keeps one mask per distinct character, however often the character appears in
        // the text.
        if (masks.count(*p)) continue;
        GlyphInfo* g = font->GetGlyph(static_cast<uint8_t>(*p));
        Mask m{nullptr, {}, g->width, g->height, -g->yOffset, g->advance};
        // Rows are padded to a multiple of 4 bytes: a glyph 9 wide gets a stride of 12.
        const int stride = (g->width + 3) & ~3;
        // The max with 1 keeps the buffer and the image at least 1 x 1 for glyphs with no pixels.
        m.a8.assign(static_cast<size_t>(stride) * std::max(g->height, 1), 0);
        for (int y = 0; y < g->height; ++y)
            for (int x = 0; x < g->width; ++x) m.a8[static_cast<size_t>(y) * stride + x] = g->bits[y * g->width + x] ? 0xFF : 0;
        m.img = pixman_image_create_bits(PIXMAN_a8, std::max(g->width, 1), std::max(g->height, 1), reinterpret_cast<uint32_t*>(m.a8.data()), stride);
        // Moving the vector hands over its heap buffer, so the pointer already given to m.img
        // stays valid inside the map.
        masks[*p] = std::move(m);
    }
    pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    pixman_image_t* solid = pixman_image_create_solid_fill(&white);
    CBenchPair pair;
    for (auto _ : st) {
        pair.Project([&] {
            // 30 lines spaced 19 pixels apart: the last one starts at y = 5 + 29 * 19 = 556.
            for (int line = 0; line < 30; ++line) s.dst->DrawTextFont(font.get(), 3, 5 + line * 19, text, 0xFFFF, 1);
            benchmark::ClobberMemory();
        });
        pair.Reference([&] {
            for (int line = 0; line < 30; ++line) {
                const int y = 5 + line * 19;
                int pen = 3;
                for (const char* p = text; *p; ++p) {
                    const Mask& m = masks[*p];
                    // Spaces and empty glyphs are not composited but still move the pen by their
                    // advance.
                    if (*p != ' ' && m.h > 0)
                        pixman_image_composite32(PIXMAN_OP_OVER, solid, m.img, s.pdst, 0, 0, 0, 0, pen, y + m.dy, m.w, m.h);
                    pen += m.adv;
                }
            }
            benchmark::ClobberMemory();
        });
    }
    pair.Report(st, 0);
    // Cleanup comes after the loop, so the masks and the solid image live through every timed
    // iteration.
    for (auto& kv : masks) pixman_image_unref(kv.second.img);
    pixman_image_unref(solid);
    gdi::DeleteObject(hf);
}

void Regions(benchmark::State& st) {
    std::mt19937 rng(3);
    std::vector<RECT> adds, subs;
    for (int i = 0; i < 60; ++i) {
        // Fixed seed 3: both sides get the same 60 added rectangles, 8 to 47 pixels a side, and
        // the same 10 cut-outs of 30 x 30.
        int x = static_cast<int>(rng() % 760), y = static_cast<int>(rng() % 560);
        adds.push_back(RECT{x, y, x + 8 + static_cast<int>(rng() % 40), y + 8 + static_cast<int>(rng() % 40)});
    }
    for (int i = 0; i < 10; ++i) {
        int x = static_cast<int>(rng() % 760), y = static_cast<int>(rng() % 560);
        subs.push_back(RECT{x, y, x + 30, y + 30});
    }
    CBenchPair pair;
    for (auto _ : st) {
        pair.Project([&] {
            // A new list in each iteration, so each pass starts from empty, as the pixman region
            // does.
            CDirtyRectList l;
            RECT b{0, 0, 800, 600};
            l.SetBounds(&b);
            for (const RECT& r : adds) l.AddDirtyRect(&r);
            for (const RECT& r : subs) l.SubtractRect(&r);
            benchmark::DoNotOptimize(l.GetCount());
        });
        pair.Reference([&] {
            pixman_region32_t reg, cut;
            pixman_region32_init(&reg);
            for (const RECT& r : adds)
                pixman_region32_union_rect(&reg, &reg, r.left, r.top, static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top));
            for (const RECT& r : subs) {
                // Each cut-out region is set up and freed inside the loop, so its setup counts in
                // the reference time.
                pixman_region32_init_rect(&cut, r.left, r.top, 30, 30);
                pixman_region32_subtract(&reg, &reg, &cut);
                pixman_region32_fini(&cut);
            }
            benchmark::DoNotOptimize(pixman_region32_n_rects(&reg));
            pixman_region32_fini(&reg);
        });
    }
    pair.Report(st, 0);
}

// Runs every case that takes a size at 800 x 600 and at 1024 x 768.
void Sizes(benchmark::internal::Benchmark* b) { b->Args({800, 600})->Args({1024, 768}); }

// Registers fn with the extra arguments forwarded to it, under the name "fn/name", at both sizes.
#define PICTEL_PAIR(name, fn, ...) \
    BENCHMARK_CAPTURE(fn, name, ##__VA_ARGS__)->Apply(Sizes)->Unit(benchmark::kMicrosecond)

// Named by hand so it reads like the captured cases, such as "Blit/copy_vs_pixman".
BENCHMARK(Fill)->Name("Fill/fill_vs_pixman")->Apply(Sizes)->Unit(benchmark::kMicrosecond);
PICTEL_PAIR(copy_vs_pixman, Blit, 0);
PICTEL_PAIR(add_vs_pixman, Blit, 1);
PICTEL_PAIR(alpha128_vs_pixman, Blit, 3);
PICTEL_PAIR(keyed_vs_pixman, Blit, 4);
PICTEL_PAIR(sprite30_vs_pixman, Sprite, 30);
PICTEL_PAIR(sprite60_vs_pixman, Sprite, 60);
PICTEL_PAIR(sprite90_vs_pixman, Sprite, 90);
PICTEL_PAIR(sprite60_vs_keyblit, SpriteVsKeyBlit, 60);
PICTEL_PAIR(sprite90_vs_keyblit, SpriteVsKeyBlit, 90);
BENCHMARK(Glyphs)->Name("Glyphs/glyphs_vs_pixman")->Unit(benchmark::kMicrosecond);
BENCHMARK(Regions)->Name("Regions/regions_vs_pixman")->Unit(benchmark::kMicrosecond);

}  // namespace

OMBREL_BENCH_PAIR_MAIN()
