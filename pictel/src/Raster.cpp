/*
 * Pixel routines for 16-bit RGB565 surfaces described by SurfaceDesc: solid and translucent fills,
 * blits by mode, alpha-plane blits, lines, scrolling, a built-in bitmap font and glyph coverage
 * drawing. Blits place the source against the destination with ClipSource and then run a row
 * kernel. SSE2 and AVX paths are used where compiled in, with scalar per-pixel functions for
 * leftovers. Channel arithmetic works on whole packed pixels with the masks 0xF800, 0x07E0 and
 * 0x001F. The entry points return 0 when done or when there is nothing to draw, and -1 for an
 * unknown mode or a missing destination.
 */
#include "Raster.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PICTEL_FILL_AVX 1
#endif

namespace pictel {

namespace {

inline uint16_t U16(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

#ifdef PICTEL_FILL_AVX
// 32-byte stores: one unaligned store covers the head, aligned stores the middle, and one
// unaligned store ending at the last pixel the tail.
__attribute__((target("avx"))) void Fill16Avx(uint16_t* d, int n, uint16_t c) {
    // Needs n >= 16, which the caller checks, because the head and tail stores each write 16
    // pixels. E.g. n=20 at an address 6 bytes past a 32-byte boundary: the head writes 16 pixels,
    // d moves 13 pixels on to the boundary, 7 remain, and the tail store covers the last 16.
    const __m256i wide = _mm256_set1_epi16(static_cast<short>(c));
    uint16_t* const end = d + n;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), wide);
    // Moves to the next boundary strictly after d, even when d was already aligned, since the head
    // store has written those pixels.
    d = reinterpret_cast<uint16_t*>((reinterpret_cast<uintptr_t>(d) + 32) & ~uintptr_t(31));
    for (; end - d >= 64; d += 64) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(d), wide);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + 16), wide);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + 32), wide);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + 48), wide);
    }
    for (; end - d >= 16; d += 16) _mm256_store_si256(reinterpret_cast<__m256i*>(d), wide);
    if (d < end) _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 16), wide);
}

// Initialised before main, so the CPU model is read first.
const bool kHasAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
#endif

// Writes n pixels of one colour, eight bytes at a time where the row allows it.
void Fill16(uint16_t* d, int n, uint16_t c) {
#ifdef PICTEL_FILL_AVX
    if (n >= 16 && kHasAvx) {
        Fill16Avx(d, n, c);
        return;
    }
#endif
#ifdef __SSE2__
    // Pixels are 2-byte aligned, so 16-byte alignment is reached pixel by pixel.
    while (n > 0 && (reinterpret_cast<uintptr_t>(d) & 15) != 0) {
        *d++ = c;
        --n;
    }
    const __m128i wide = _mm_set1_epi16(static_cast<short>(c));
    for (; n >= 32; n -= 32, d += 32) {
        _mm_store_si128(reinterpret_cast<__m128i*>(d), wide);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + 8), wide);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + 16), wide);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + 24), wide);
    }
    for (; n >= 8; n -= 8, d += 8) _mm_store_si128(reinterpret_cast<__m128i*>(d), wide);
#else
    while (n > 0 && (reinterpret_cast<uintptr_t>(d) & 7) != 0) {
        *d++ = c;
        --n;
    }
#endif
    // Puts the colour in all four 16-bit lanes, e.g. 0xF800 becomes 0xF800F800F800F800.
    const uint64_t pattern = c * 0x0001000100010001ull;
    int groups = n / 4;
    for (int i = 0; i < groups; ++i) std::memcpy(d + 4 * i, &pattern, 8);
    d += 4 * groups;
    for (int i = 0; i < (n & 3); ++i) d[i] = c;
}
// Callers shift the channel being added to the top of the word, so saturating at 0xFFFF clamps
// that channel at its maximum.
inline uint32_t SatAdd16(uint32_t a, uint32_t b) { return std::min<uint32_t>((a & 0xFFFF) + (b & 0xFFFF), 0xFFFF); }
inline uint32_t SatSub16(uint32_t a, uint32_t b) { a &= 0xFFFF; b &= 0xFFFF; return a > b ? a - b : 0; }

// Clipped placement of a source on a destination.
struct Span {
    int si, sj;  // first source pixel
    int di, dj;  // where it lands
    int w, h;
};

// ox and oy map source pixel i to destination column ox+i and row oy+j; only the part where both
// lie inside is kept. E.g. ox=-10 with a source 50 wide on a destination 100 wide gives si=10,
// di=0 and w=40. The arithmetic is 64-bit so large coordinates cannot overflow.
bool ClipSource(const SurfaceDesc& dst, const SurfaceDesc& src, Span& sp) {
    int64_t ox = static_cast<int64_t>(dst.x) - src.x;
    int64_t oy = static_cast<int64_t>(dst.y) - src.y;
    int64_t i0 = std::max<int64_t>(0, -ox), j0 = std::max<int64_t>(0, -oy);
    int64_t i1 = std::min<int64_t>(src.width, dst.width - ox);
    int64_t j1 = std::min<int64_t>(src.height, dst.height - oy);
    if (i1 <= i0 || j1 <= j0) return false;
    sp.si = static_cast<int>(i0);
    sp.sj = static_cast<int>(j0);
    sp.di = static_cast<int>(ox + i0);
    sp.dj = static_cast<int>(oy + j0);
    sp.w = static_cast<int>(i1 - i0);
    sp.h = static_cast<int>(j1 - j0);
    return true;
}

template <class F>
int BlitPerPixel(SurfaceDesc& dst, const SurfaceDesc& src, F f) {
    if (!dst.bits || !src.bits) return 0;
    Span sp;
    if (!ClipSource(dst, src, sp)) return 0;
    for (int j = 0; j < sp.h; ++j) {
        uint16_t* d = RowPtr(dst, sp.dj + j) + sp.di;
        const uint16_t* s = RowPtr(src, sp.sj + j) + sp.si;
        for (int i = 0; i < sp.w; ++i) d[i] = f(d[i], s[i]);
    }
    return 0;
}

}  // namespace

// Each channel is shifted to the top of the word before the saturating add, and the lower bits are
// masked off after; red 20 plus red 20 gives 31.
uint16_t BlitAdd(uint16_t d, uint16_t s) {
    uint32_t red = SatAdd16(d, s) & 0xF800;
    uint32_t green = (SatAdd16(U16(d << 5), U16(s << 5)) >> 5) & 0x07E0;
    uint32_t blue = SatAdd16(U16(d << 11), U16(s << 11)) >> 11;
    return U16(red | green | blue);
}

// Same shifting as BlitAdd, with each channel floored at 0 instead of capped.
uint16_t BlitSub(uint16_t d, uint16_t s) {
    uint32_t red = SatSub16(d, s) & 0xF800;
    uint32_t green = (SatSub16(U16(d << 5), U16(s << 5)) >> 5) & 0x07E0;
    uint32_t blue = SatSub16(U16(d << 11), U16(s << 11)) >> 11;
    return U16(red | green | blue);
}

// t from 0 to 32 is the destination's weight, giving about s+(d-s)*t/32 in wrapping 16-bit
// arithmetic; t=0 yields s and t=32 yields d.
uint16_t BlitTranslucent(uint16_t d, uint16_t s, uint32_t t) {
    uint32_t red = U16(U16(U16((d >> 5) - (s >> 5)) * t) + s) & 0xF800;
    uint32_t green = U16((U16(U16((d & 0x07E0) - (s & 0x07E0)) * t) >> 5) + (s & 0x07E0)) & 0x07E0;
    uint32_t blue = U16((U16(U16((d & 0x001F) - (s & 0x001F)) * t) >> 5) + (s & 0x001F)) & 0x001F;
    return U16(red | green | blue);
}

// The destination is scaled by (255-a)/256 and the source is added unscaled; e.g. a=128 turns red
// 31 into 15 before the source is added.
uint16_t AlphaPlaneMix(uint16_t d, uint16_t s, uint8_t a) {
    uint32_t o = 255u - a;
    uint32_t r = ((static_cast<uint32_t>(d >> 11) * o) >> 8) << 11;
    uint32_t g = ((static_cast<uint32_t>((d >> 5) & 63) * o) >> 8) << 5;
    uint32_t b = (static_cast<uint32_t>(d & 31) * o) >> 8;
    return U16((r | g | b) + s);
}

// A from 0 to 32 is the source's weight: d+(s-d)*A/32, so A=32 yields s.
uint16_t AlphaPlaneFade(uint16_t d, uint16_t s, uint32_t A) {
    uint32_t red = U16(U16(U16((s >> 5) - (d >> 5)) * A) + d) & 0xF800;
    uint32_t green = U16((d & 0x07E0) + (U16(U16((s & 0x07E0) - (d & 0x07E0)) * A) >> 5)) & 0x07E0;
    uint32_t blue = U16((d & 0x001F) + (U16(U16((s & 0x001F) - (d & 0x001F)) * A) >> 5)) & 0x001F;
    return U16(red | green | blue);
}

// Spreads the pixel over 32 bits, with red and blue in the low half and green in the high half, so
// all three channels are scaled by one multiply; level from 0 to 31 moves d toward c by level/32.
uint16_t Blend5(uint16_t d, uint16_t c, uint32_t level) {
    uint32_t D = (d | (static_cast<uint32_t>(d) << 16)) & 0x07E0F81F;
    uint32_t C = (c | (static_cast<uint32_t>(c) << 16)) & 0x07E0F81F;
    uint32_t v = (D + (((C - D) * level) >> 5)) & 0x07E0F81F;
    return U16((v & 0xFFFF) | (v >> 16));
}

// m from 0 to 32 weights the colour and 32-m the destination, each channel rounded down; e.g. m=16
// adds half of each, and the sum is capped at 0xFFFF.
uint16_t FillTranslucent(uint16_t d, uint16_t c, uint32_t m) {
    uint32_t cr = ((static_cast<uint32_t>(c >> 11) * m) >> 5) << 11;
    uint32_t cg = ((static_cast<uint32_t>((c >> 5) & 63) * m) >> 5) << 5;
    uint32_t cb = (static_cast<uint32_t>(c & 31) * m) >> 5;
    uint32_t dr = ((static_cast<uint32_t>(d >> 11) * (32 - m)) >> 5) << 11;
    uint32_t dg = ((static_cast<uint32_t>((d >> 5) & 63) * (32 - m)) >> 5) << 5;
    uint32_t db = (static_cast<uint32_t>(d & 31) * (32 - m)) >> 5;
    return U16(std::min<uint32_t>((cr | cg | cb) + (dr | dg | db), 0xFFFF));
}

// v is coverage out of 16, and the colour is moved toward d by (16-v)/16; e.g. v=8 gives roughly
// the midpoint.
uint16_t GlyphSmooth(uint16_t d, uint16_t c, uint32_t v) {
    if (v >= 16) return c;
    if (v == 0) return d;
    uint32_t A = 16 - v;
    uint32_t red = U16(c + A * U16((d >> 4) - (c >> 4))) & 0xF800;
    uint32_t green = U16((c & 0x07E0) + (U16(A * U16((d & 0x07E0) - (c & 0x07E0))) >> 4)) & 0x07E0;
    uint32_t blue = U16((c & 0x001F) + (U16(A * U16((d & 0x001F) - (c & 0x001F))) >> 4)) & 0x001F;
    return U16(red | green | blue);
}

// ---- blend levels ----

namespace {
// Each level's share of a channel as a list of (sign, shift) terms; shift 0 is x itself.
struct Term {
    int8_t sign;
    uint8_t shift;
};
struct LevelTerms {
    Term t[3];
    int n;
};
// Share approximates x*level/32 with shifts; e.g. level 12 is x>>2 plus x>>3, 3/8 of x. Levels 0
// and 31 never reach the table, and 16 is handled in MixChannel.
const LevelTerms kLevels[32] = {
    {{}, 0},
    {{{1, 5}}, 1},
    {{{1, 4}}, 1},
    {{{1, 4}, {1, 5}}, 2},
    {{{1, 3}}, 1},
    {{{1, 3}, {1, 5}}, 2},
    {{{1, 3}, {1, 4}}, 2},
    {{{1, 2}, {-1, 5}}, 2},
    {{{1, 2}}, 1},
    {{{1, 2}, {1, 5}}, 2},
    {{{1, 2}, {1, 4}}, 2},
    {{{1, 2}, {1, 4}, {1, 5}}, 3},
    {{{1, 2}, {1, 3}}, 2},
    {{{1, 2}, {1, 3}, {1, 5}}, 3},
    {{{1, 1}, {-1, 4}}, 2},
    {{{1, 1}, {-1, 5}}, 2},
    {{}, 0},  // 16: halves, below
    {{{1, 1}, {1, 5}}, 2},
    {{{1, 1}, {1, 4}}, 2},
    {{{1, 1}, {1, 4}, {1, 5}}, 3},
    {{{1, 1}, {1, 3}}, 2},
    {{{1, 1}, {1, 3}, {1, 5}}, 3},
    {{{1, 1}, {1, 3}, {1, 4}}, 3},
    {{{1, 1}, {1, 2}, {-1, 5}}, 3},
    {{{1, 1}, {1, 2}}, 2},
    {{{1, 1}, {1, 2}, {1, 5}}, 3},
    {{{1, 1}, {1, 2}, {1, 4}}, 3},
    {{{1, 0}, {-1, 3}, {-1, 5}}, 3},
    {{{1, 0}, {-1, 3}}, 2},
    {{{1, 0}, {-1, 4}, {-1, 5}}, 3},
    {{{1, 0}, {-1, 4}}, 2},
    {{}, 0},
};

int Share(int level, int x) {
    const LevelTerms& lt = kLevels[level];
    int v = 0;
    for (int i = 0; i < lt.n; ++i) v += lt.t[i].sign * (x >> lt.t[i].shift);
    return v;
}

// Moves d toward s by the level's share; the clamp catches shift rounding that would leave the
// channel's range.
int MixChannel(int level, int d, int s, int max) {
    if (level == 16) return (s >> 1) + (d >> 1);
    int v = d - Share(level, d) + Share(level, s);
    return std::clamp(v, 0, max);
}
}  // namespace

namespace {
struct LevelTable {
    uint8_t v[9][32];
};
// Built at compile time: rows 0 and 8 are the identity, and row r subtracts 4*(8-r), floored at 0;
// e.g. row 4 maps 20 to 4 and 10 to 0.
constexpr LevelTable MakeLevelTable() {
    LevelTable t{};
    for (int r = 0; r < 9; ++r)
        for (int k = 0; k < 32; ++k) {
            int v = (r == 0 || r == 8) ? k : k - 4 * (8 - r);
            t.v[r][k] = static_cast<uint8_t>(v < 0 ? 0 : v);
        }
    return t;
}
constexpr LevelTable kLevelTableData = MakeLevelTable();
}  // namespace

const uint8_t (&kLevelTable)[9][32] = kLevelTableData.v;

// level is the source's share out of 32; 0 or less keeps d and 31 or more gives s.
uint16_t BlendLevel(uint16_t d, uint16_t s, int level) {
    if (level <= 0) return d;
    if (level >= 31) return s;
    int r = MixChannel(level, d >> 11, s >> 11, 31);
    int g = MixChannel(level, (d >> 5) & 63, (s >> 5) & 63, 63);
    int b = MixChannel(level, d & 31, s & 31, 31);
    return U16((r << 11) | (g << 5) | b);
}

// ---- blits ----

namespace {
// Modes 1 and 2 on a row: the same 16-bit saturating lane arithmetic, eight pixels at a time.
void SaturatingRow(uint16_t* d, const uint16_t* s, int n, bool add) {
    // The unsigned saturating SSE2 lane operations mirror BlitAdd and BlitSub; leftover pixels use
    // the scalar functions.
    int i = 0;
#ifdef __SSE2__
    const __m128i red = _mm_set1_epi16(static_cast<short>(0xF800)), green = _mm_set1_epi16(0x07E0);
    for (; i + 8 <= n; i += 8) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        auto op = [add](__m128i a, __m128i b) { return add ? _mm_adds_epu16(a, b) : _mm_subs_epu16(a, b); };
        const __m128i r = _mm_and_si128(op(dv, sv), red);
        const __m128i g = _mm_and_si128(_mm_srli_epi16(op(_mm_slli_epi16(dv, 5), _mm_slli_epi16(sv, 5)), 5), green);
        const __m128i b = _mm_srli_epi16(op(_mm_slli_epi16(dv, 11), _mm_slli_epi16(sv, 11)), 11);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_or_si128(r, g), b));
    }
#endif
    for (; i < n; ++i) d[i] = add ? BlitAdd(d[i], s[i]) : BlitSub(d[i], s[i]);
}
// Modes 3 and 7 on a row: the same wrapping 16-bit lane arithmetic, eight pixels at a time.
void TranslucentRow(uint16_t* d, const uint16_t* s, int n, uint32_t t, bool keyed) {
    // When keyed, a source pixel equal to kTransparent565 gets weight 32 and so keeps the
    // destination.
    int i = 0;
#ifdef __SSE2__
    const __m128i red = _mm_set1_epi16(static_cast<short>(0xF800)), green = _mm_set1_epi16(0x07E0), blue = _mm_set1_epi16(0x001F);
    const __m128i key = _mm_set1_epi16(static_cast<short>(kTransparent565));
    const __m128i weight = _mm_set1_epi16(static_cast<short>(t)), full = _mm_set1_epi16(32);
    for (; i + 8 <= n; i += 8) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i tv = weight;
        if (keyed) {
            const __m128i isKey = _mm_cmpeq_epi16(sv, key);
            tv = _mm_or_si128(_mm_and_si128(isKey, full), _mm_andnot_si128(isKey, weight));
        }
        const __m128i r = _mm_and_si128(
            _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_srli_epi16(dv, 5), _mm_srli_epi16(sv, 5)), tv), sv), red);
        const __m128i sg = _mm_and_si128(sv, green), sb = _mm_and_si128(sv, blue);
        const __m128i g = _mm_and_si128(
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(dv, green), sg), tv), 5), sg), green);
        const __m128i b = _mm_and_si128(
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(dv, blue), sb), tv), 5), sb), blue);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_or_si128(r, g), b));
    }
#endif
    for (; i < n; ++i) d[i] = BlitTranslucent(d[i], s[i], keyed && s[i] == kTransparent565 ? 32 : t);
}

}  // namespace

bool BlitModeExists(int mode) { return mode >= 0 && mode <= 7 && mode != 6; }

// Mode 0 copies, 1 adds, 2 subtracts, 3 blends, 7 blends with a colour key, 4 copies with a colour
// key, and 5 reads back; other modes return -1. Missing pixels or no overlap return 0 without
// drawing.
int BlitByMode(SurfaceDesc& dst, SurfaceDesc& src, int mode) {
    switch (mode) {
    case 0: {
        if (!dst.bits || !src.bits) return 0;
        Span sp;
        if (!ClipSource(dst, src, sp)) return 0;
        for (int j = 0; j < sp.h; ++j)
            std::memmove(RowPtr(dst, sp.dj + j) + sp.di, RowPtr(src, sp.sj + j) + sp.si, static_cast<size_t>(sp.w) * 2);
        return 0;
    }
    case 1:
    case 2: {
        if (!dst.bits || !src.bits) return 0;
        Span sp;
        if (!ClipSource(dst, src, sp)) return 0;
        for (int j = 0; j < sp.h; ++j) SaturatingRow(RowPtr(dst, sp.dj + j) + sp.di, RowPtr(src, sp.sj + j) + sp.si, sp.w, mode == 1);
        return 0;
    }
    case 3:
    case 7: {
        if (!dst.bits || !src.bits) return 0;
        Span sp;
        if (!ClipSource(dst, src, sp)) return 0;
        // Turns source alpha into the destination weight: alpha 256 gives t=0 (all source), 128
        // gives 16, and 0 gives 32.
        const uint32_t t = static_cast<uint32_t>(256 - std::clamp(src.alpha, 0, 256)) >> 3;
        for (int j = 0; j < sp.h; ++j)
            TranslucentRow(RowPtr(dst, sp.dj + j) + sp.di, RowPtr(src, sp.sj + j) + sp.si, sp.w, t, mode == 7);
        return 0;
    }
    case 4:
        return BlitPerPixel(dst, src, [](uint16_t d, uint16_t s) { return s == kTransparent565 ? d : s; });
    case 5: {
        // Read-back: the destination's pixels under the source rectangle go into the source.
        if (!dst.bits || !src.bits) return 0;
        Span sp;
        if (!ClipSource(dst, src, sp)) return 0;
        for (int j = 0; j < sp.h; ++j)
            std::memmove(RowPtr(src, sp.sj + j) + sp.si, RowPtr(dst, sp.dj + j) + sp.di, static_cast<size_t>(sp.w) * 2);
        return 0;
    }
    default:
        return -1;
    }
}

// The alpha plane has one byte per pixel, so its row length is half the 16-bit pitch. Modes 3 and
// 7 fade only fully opaque pixels by src.alpha; modes 0 and 4 mix each pixel by its own alpha.
int BlitAlphaPlane(SurfaceDesc& dst, const SurfaceDescEx& src, int mode) {
    if (mode != 0 && mode != 3 && mode != 4 && mode != 7) return -1;
    if (!dst.bits || !src.bits || !src.alphaBits) return 0;
    Span sp;
    if (!ClipSource(dst, src, sp)) return 0;
    const int astride = src.pitch / 2;
    for (int j = 0; j < sp.h; ++j) {
        uint16_t* d = RowPtr(dst, sp.dj + j) + sp.di;
        const uint16_t* s = RowPtr(src, sp.sj + j) + sp.si;
        const uint8_t* a = src.alphaBits + static_cast<ptrdiff_t>(sp.sj + j) * astride + sp.si;
        if (mode == 3 || mode == 7) {
            // Alpha 256 gives A=32, the source alone.
            uint32_t A = static_cast<uint32_t>(std::clamp(src.alpha, 0, 256)) >> 3;
            for (int i = 0; i < sp.w; ++i)
                if (a[i] == 255) d[i] = AlphaPlaneFade(d[i], s[i], A);
            continue;
        }
        // Groups of four: all opaque copies, all clear leaves the destination as it is.
        for (int g = 0; g < sp.w; g += 4) {
            int n = std::min(4, sp.w - g);
            bool allClear = true, allOpaque = true;
            for (int k = 0; k < n; ++k) {
                allClear = allClear && a[g + k] == 0;
                allOpaque = allOpaque && a[g + k] == 255;
            }
            if (allClear) continue;
            for (int k = 0; k < n; ++k) d[g + k] = allOpaque ? s[g + k] : AlphaPlaneMix(d[g + k], s[g + k], a[g + k]);
        }
    }
    return 0;
}

// Fills the whole surface, ignoring its x and y.
int FillDesc(SurfaceDesc& d, uint16_t colour) {
    if (d.width <= 0 || !d.bits) return -1;
    for (int y = 0; y < d.height; ++y) Fill16(RowPtr(d, y), d.width, colour);
    return 0;
}

// The record's rectangle is clipped as a source against the destination. Mode 0 fills solid; every
// other mode blends with weight level/8.
int FillMode(SurfaceDesc& dst, const FillRecord& rec, int mode) {
    if (!dst.bits) return -1;
    SurfaceDesc area{rec.x, rec.y, rec.width, rec.height, 0, nullptr, 0, 1};
    Span sp;
    if (!ClipSource(dst, area, sp)) return 0;
    if (mode == 3 && rec.level == 0) return 0;
    // Level 256 gives m=32 (colour only) and 128 gives 16.
    uint32_t m = static_cast<uint32_t>(std::clamp(rec.level, 0, 256)) >> 3;
    for (int j = 0; j < sp.h; ++j) {
        uint16_t* d = RowPtr(dst, sp.dj + j) + sp.di;
        if (mode == 0) {
            Fill16(d, sp.w, rec.colour);
            continue;
        }
        for (int i = 0; i < sp.w; ++i) d[i] = FillTranslucent(d[i], rec.colour, m);
    }
    return 0;
}

// ---- lines ----

int DrawLineMode(SurfaceDesc& dst, const LineRecord& rec, int mode) {
    // The line's box lies offsetX and offsetY from the surface origin, with extents adx and ady.
    // Horizontal and vertical lines plot adx or ady pixels. Other lines step with Bresenham's
    // error term: a non-zero direction runs from the top-left downward, zero from the bottom-left
    // upward. Mode 7 plots every tenth step; the counter also advances over clipped steps, so the
    // dashes keep their spacing.
    if (!dst.bits) return -1;
    const int W = dst.width, H = dst.height;
    const int64_t left = static_cast<int64_t>(dst.x) - rec.offsetX;
    const int64_t top = static_cast<int64_t>(dst.y) - rec.offsetY;
    const int64_t adx = rec.adx, ady = rec.ady;
    uint8_t counter = 0;
    auto plot = [&](int64_t x, int64_t y) {
        uint16_t* p = RowPtr(dst, static_cast<int>(y)) + x;
        switch (mode) {
        case 3: *p = Blend5(*p, rec.colour, static_cast<uint32_t>(std::clamp(rec.level, 0, 255)) >> 3); break;
        case 4: *p = U16(*p ^ rec.colour); break;
        case 7: if (counter % 10 == 0) *p = rec.colour; break;
        default: *p = rec.colour; break;
        }
    };
    if (ady == 0) {
        if (top < 0 || top >= H) return 0;
        for (int64_t x = std::max<int64_t>(0, left); x < std::min<int64_t>(W, left + adx); ++x, ++counter) plot(x, top);
        return 0;
    }
    if (adx == 0) {
        if (left < 0 || left >= W) return 0;
        for (int64_t y = std::max<int64_t>(0, top); y < std::min<int64_t>(H, top + ady); ++y, ++counter) plot(left, y);
        return 0;
    }
    // A box that lies entirely outside the surface draws nothing.
    if (left >= W || top >= H || left + adx < 0 || top + ady < 0) return 0;
    int64_t x = left;
    if (rec.direction) {
        int64_t y = top;
        if (adx < ady) {
            // The error term decides when the minor axis steps: when it is non-negative, x moves
            // and the error drops.
            int64_t e = 2 * adx - ady;
            for (; y < std::min<int64_t>(H, top + ady); ++y, ++counter) {
                if (x >= 0 && y >= 0) plot(x, y);
                if (e < 0) {
                    e += 2 * adx;
                } else {
                    if (++x >= W) break;
                    e += 2 * adx - 2 * ady;
                }
            }
        } else {
            int64_t e = 2 * ady - adx;
            for (; x < std::min<int64_t>(W, left + adx); ++x, ++counter) {
                if (x >= 0 && y >= 0) plot(x, y);
                if (e < 0) {
                    e += 2 * ady;
                } else {
                    if (++y >= H) break;
                    e += 2 * ady - 2 * adx;
                }
            }
        }
    } else {
        // The upward case starts at the bottom row, top+ady, and steps y down.
        int64_t y = top + ady;
        if (adx < ady) {
            int64_t e = 2 * adx - ady;
            for (; y > std::max<int64_t>(top, 0); --y, ++counter) {
                if (x >= 0 && y < H) plot(x, y);
                if (e < 0) {
                    e += 2 * adx;
                } else {
                    if (++x >= W) break;
                    e += 2 * adx - 2 * ady;
                }
            }
        } else {
            int64_t e = 2 * ady - adx;
            for (; x < std::min<int64_t>(W, left + adx); ++x, ++counter) {
                if (x >= 0 && y < H && y >= 0) plot(x, y);
                if (e < 0) {
                    e += 2 * ady;
                } else {
                    if (--y < 0) break;
                    e += 2 * ady - 2 * adx;
                }
            }
        }
    }
    return 0;
}

// Moves the contents by dx and dy inside the surface, leaving the uncovered strip unchanged. Rows
// are copied in an order that reads each source row before it is overwritten: e.g. dy=2 with H=10
// copies row 7 to row 9 first, and row 0 to row 2 last.
int ScrollDesc(SurfaceDesc& d, int dx, int dy) {
    const int W = d.width, H = d.height;
    const int len = W - std::abs(dx), rows = H - std::abs(dy);
    if (len <= 0 || rows <= 0) return 0;
    const int sx = dx < 0 ? -dx : 0, tx = dx < 0 ? 0 : dx;
    const int sy0 = dy < 0 ? -dy : 0, ty0 = dy < 0 ? 0 : dy;
    const bool fromTop = dy < 0 || (dy == 0 && dx < 0);
    for (int k = 0; k < rows; ++k) {
        int j = fromTop ? k : rows - 1 - k;
        std::memmove(RowPtr(d, ty0 + j) + tx, RowPtr(d, sy0 + j) + sx, static_cast<size_t>(len) * 2);
    }
    return 0;
}

// ---- built-in font ----

int DrawBuiltinChar(SurfaceDesc& dst, int code) {
    // Only codes 33 to 127 have glyphs of 12 rows by 7 columns, with bit 0x40 the leftmost; the
    // colour comes from the destination's alpha field.
    if (code < 33 || code > 127 || !dst.bits) return 0;
    const uint8_t* glyph = kBuiltinFont[code - 33];
    const uint16_t colour = U16(static_cast<uint32_t>(dst.alpha));
    for (int r = 0; r < 12; ++r) {
        int64_t y = static_cast<int64_t>(dst.y) + r;
        if (y < 0 || y >= dst.height) continue;
        uint16_t* row = RowPtr(dst, static_cast<int>(y));
        for (int c = 0; c < 7; ++c) {
            int64_t x = static_cast<int64_t>(dst.x) + c;
            if (x < 0 || x >= dst.width) continue;
            if (glyph[r] & (0x40 >> c)) row[x] = colour;
        }
    }
    return 0;
}

// ---- glyphs ----

namespace {
template <class F>
int DrawGlyph(SurfaceDesc& dst, const GlyphRecord& g, F f) {
    if (!dst.bits || !g.bits) return 0;
    SurfaceDesc area{-g.x, -g.y, g.width, g.height, 0, nullptr, 0, 1};
    Span sp;
    if (!ClipSource(dst, area, sp)) return 0;
    for (int j = 0; j < sp.h; ++j) {
        uint16_t* d = RowPtr(dst, sp.dj + j) + sp.di;
        const uint8_t* v = g.bits + static_cast<ptrdiff_t>(sp.sj + j) * g.width + sp.si;
        for (int i = 0; i < sp.w; ++i) d[i] = f(d[i], v[i]);
    }
    return 0;
}
}  // namespace

// Coverage 0 to 16 blends toward the colour, and values above 16 count as 0.
int GlyphSmoothDraw(SurfaceDesc& dst, const GlyphRecord& g) {
    // Outline marks (255) are not smooth ink.
    return DrawGlyph(dst, g, [&](uint16_t d, uint8_t v) { return GlyphSmooth(d, g.colour, v > 16 ? 0 : v); });
}
int GlyphSharpDraw(SurfaceDesc& dst, const GlyphRecord& g) {
    // Coverage of 4 or more takes the full colour, so the 255 outline marks draw as ink here.
    return DrawGlyph(dst, g, [&](uint16_t d, uint8_t v) { return v >= 4 ? g.colour : d; });
}
int GlyphOutlineDraw(SurfaceDesc& dst, const GlyphRecord& g) {
    // Ink takes the text colour, ring pixels the outline colour, and everything else stays.
    return DrawGlyph(dst, g, [&](uint16_t d, uint8_t v) { return v == 16 ? g.colour : v == 255 ? g.outlineColour : d; });
}

// Mode 1 picks the sharp or outline drawer by whether the font has an outline; every other mode
// draws smooth.
GlyphFunc SelectGlyphFunc(int outline, int mode) {
    static const GlyphFunc table[2][2] = {{GlyphSmoothDraw, GlyphSharpDraw}, {GlyphSmoothDraw, GlyphOutlineDraw}};
    return table[outline ? 1 : 0][mode == 1 ? 1 : 0];
}

}  // namespace pictel
