/*
 * Decodes and draws run-length sprites whose rows each start with a 16-bit byte length followed by
 * one-byte codes. There are three variants: palette runs and literals, palette pixels with 5-bit
 * levels, and direct 16-bit colours with alpha. ValidateSpriteRuns walks the data once and records
 * each row's offset, which the drawing code trusts. DrawSpriteRuns clips, chooses what each code
 * does for the mode, then copies prebuilt opaque spans, decodes plain rows inline, or goes code by
 * code through DecodeCode with per-pixel blending.
 */
#include "SpriteBlit.h"

#include <algorithm>
#include <cstring>

#include "GfFormat.h"
#include "Raster.h"

namespace pictel {

namespace {

// Transparent skips pixels, Run repeats one palette index, Literal gives one index per pixel,
// LevelRun draws palette entry 0 at one level, Pairs give an index and a level per pixel, and
// Direct gives 16-bit colours followed by alpha bytes.
enum class Code { Transparent, Run, Literal, LevelRun, Pairs, Direct };

struct Decoded {
    Code kind;
    int n;
    const uint8_t* extra;  // bytes after the code
    size_t extraSize;
};

// Decodes one code at p (inside [p, end)); false when it runs past end.
bool DecodeCode(SpriteVariant v, const uint8_t* p, const uint8_t* end, Decoded& out) {
    if (p >= end) return false;
    uint8_t c = *p;
    out.extra = p + 1;
    switch (v) {
    case SpriteVariant::Plain:
        // Plain: 0x00-0x7F skip 1..128 pixels, 0x80-0xBF repeat the next index 1..64 times,
        // 0xC0-0xFF are followed by 1..64 indices; e.g. 0x85 is a run of 6.
        if (c < 0x80) { out.kind = Code::Transparent; out.n = c + 1; out.extraSize = 0; }
        else if (c < 0xC0) { out.kind = Code::Run; out.n = c - 127; out.extraSize = 1; }
        else { out.kind = Code::Literal; out.n = c - 191; out.extraSize = static_cast<size_t>(out.n); }
        break;
    case SpriteVariant::Levels:
        // Levels: skips of 1..64, level runs 0x40-0x7F with n = c - 63, literals 0x80-0xBF and
        // index/level pairs 0xC0-0xFF, each 1..64 pixels long.
        if (c < 0x40) { out.kind = Code::Transparent; out.n = c + 1; out.extraSize = 0; }
        else if (c < 0x80) { out.kind = Code::LevelRun; out.n = c - 63; out.extraSize = 1; }
        else if (c < 0xC0) { out.kind = Code::Literal; out.n = c - 127; out.extraSize = static_cast<size_t>(out.n); }
        else { out.kind = Code::Pairs; out.n = c - 191; out.extraSize = 2 * static_cast<size_t>(out.n); }
        break;
    case SpriteVariant::Direct:
        // Direct: skips of 1..128, otherwise 1..128 pixels carrying 2n colour bytes and then n
        // alpha bytes, 3n bytes in all.
        if (c < 0x80) { out.kind = Code::Transparent; out.n = c + 1; out.extraSize = 0; }
        else { out.kind = Code::Direct; out.n = c - 127; out.extraSize = 3 * static_cast<size_t>(out.n); }
        break;
    default:
        return false;  // a variant value outside the enum decodes nothing
    }
    // Only the extra bytes are checked against the row end; a code covering more pixels than the
    // row has left is still accepted.
    return static_cast<size_t>(end - out.extra) >= out.extraSize;
}

int Level(uint8_t b) { return b > 31 ? 31 : b; }

// Scales each channel of d down by the alpha's share (5 bits for red and blue, 6 for green),
// rounds, and adds colour unscaled. With a = 255 the destination terms round to 0 and the result
// is colour; with a = 0 a red of 31 stays 31.
uint16_t DirectMix(uint16_t d, uint16_t colour, uint8_t a) {
    uint32_t a5 = a >> 3, a6 = a >> 2;
    uint32_t u = static_cast<uint32_t>(d >> 11) * (31 - a5) + 16;
    uint32_t v = static_cast<uint32_t>((d >> 5) & 63) * (63 - a6) + 32;
    uint32_t w = static_cast<uint32_t>(d & 31) * (31 - a5) + 16;
    uint32_t r = (u + (u >> 5)) >> 5, g = (v + (v >> 6)) >> 6, b = (w + (w >> 5)) >> 5;
    return static_cast<uint16_t>(((r << 11) | (g << 5) | b) + colour);
}

}  // namespace

bool ValidateSpriteRuns(const uint8_t* data, size_t size, int width, int height, SpriteVariant variant,
                        size_t paletteEntries, std::vector<uint32_t>& rowStarts, int& maxIndex) {
    if (width < 1 || height < 1) return false;
    std::vector<uint32_t> starts;
    starts.reserve(static_cast<size_t>(height));
    int maxIdx = -1;
    size_t pos = 0;
    for (int y = 0; y < height; ++y) {
        // Each row's length word counts its own two bytes and must lie inside the data; rows
        // follow each other directly, so the next row starts len bytes on.
        if (pos + 2 > size) return false;
        size_t len = Rd16(data + pos);
        if (len < 2 || pos + len > size) return false;
        starts.push_back(static_cast<uint32_t>(pos));
        const uint8_t* p = data + pos + 2;
        const uint8_t* end = data + pos + len;
        int covered = 0;
        // Codes are read until the width is covered; the last one may overshoot it, and bytes left
        // in the row after that are not examined.
        while (covered < width) {
            Decoded dc;
            if (!DecodeCode(variant, p, end, dc)) return false;
            switch (dc.kind) {
            case Code::Run:
                maxIdx = std::max<int>(maxIdx, dc.extra[0]);
                break;
            case Code::Literal:
                for (int i = 0; i < dc.n; ++i) maxIdx = std::max<int>(maxIdx, dc.extra[i]);
                break;
            case Code::LevelRun:
                maxIdx = std::max(maxIdx, 0);
                break;
            case Code::Pairs:
                for (int i = 0; i < dc.n; ++i) maxIdx = std::max<int>(maxIdx, dc.extra[2 * i]);
                break;
            default:
                break;
            }
            covered += dc.n;
            p = dc.extra + dc.extraSize;
        }
        pos += len;
    }
    // Direct sprites carry their own colours and skip the palette check; a row set of only
    // transparent codes leaves maxIdx at -1 and passes with any palette.
    if (variant != SpriteVariant::Direct && maxIdx >= 0 && static_cast<size_t>(maxIdx) >= paletteEntries) return false;
    // Outputs are written only on success, so a failed call leaves the caller's vectors untouched.
    rowStarts.swap(starts);
    maxIndex = maxIdx;
    return true;
}

bool SpriteCopiesOpaqueOnly(SpriteVariant variant, int mode, int opacity) {
    // Matches the case in which DrawSpriteRuns takes its unmixed path: mode 4, or mode 7 with an
    // opacity of at least 248, so that opacity >> 3 reaches 31.
    return variant == SpriteVariant::Plain && (mode == 4 || (mode == 7 && (std::clamp(opacity, 0, 255) >> 3) >= 31));
}

void BuildOpaqueSpans(const SpriteRuns& s, const uint16_t* pal, OpaqueSpans& out) {
    // rowFirst opens with the 0 that starts row 0; each row then appends the span count reached at
    // its end.
    out.rowFirst.assign(1, 0);
    out.spans.clear();
    out.colours.clear();
    if (!s.data || !s.rowStarts || !pal || s.variant != SpriteVariant::Plain) {
        out.rowFirst.assign(static_cast<size_t>(std::max(s.height, 0)) + 1, 0);
        return;
    }
    out.rowFirst.reserve(static_cast<size_t>(s.height) + 1);
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* p = s.data + (*s.rowStarts)[static_cast<size_t>(y)];
        const uint8_t* end = p + Rd16(p);
        p += 2;
        const size_t rowStart = out.spans.size();
        int sx = 0;
        while (sx < s.width && p < end) {
            const uint8_t c = *p++;
            if (c < 0x80) {
                sx += c + 1;
                continue;
            }
            const bool run = c < 0xC0;
            const int n = run ? c - 127 : c - 191;
            if (end - p < (run ? 1 : n)) break;
            const int kept = std::min(n, s.width - sx);  // a last run may reach past the width
            // A span ending where this code starts is extended, joining runs and literals. A
            // 2-pixel run, a 1-pixel literal, a skip of 3 and a 1-pixel run give spans {x 0, n 3,
            // at 0} and {x 6, n 1, at 3}. Colours are appended in the same order, so a joined
            // span's colours stay contiguous.
            if (out.spans.size() > rowStart && out.spans.back().x + out.spans.back().n == sx)
                out.spans.back().n += kept;
            else
                out.spans.push_back(OpaqueSpans::Span{sx, kept, static_cast<uint32_t>(out.colours.size())});
            if (run)
                out.colours.insert(out.colours.end(), static_cast<size_t>(kept), pal[*p]);
            else
                for (int i = 0; i < kept; ++i) out.colours.push_back(pal[p[i]]);
            p += run ? 1 : n;
            sx += n;
        }
        out.rowFirst.push_back(static_cast<uint32_t>(out.spans.size()));
    }
}

void DrawSpriteRuns(SurfaceDesc& dst, int x, int y, const SpriteRuns& s, const uint16_t* pal, RECT part, int mode,
                    int opacity) {
    if (!dst.bits || !s.data || !s.rowStarts) return;
    // Clip the part to the sprite and to the destination.
    part.left = std::max(part.left, 0);
    part.top = std::max(part.top, 0);
    part.right = std::min(part.right, s.width - 1);
    part.bottom = std::min(part.bottom, s.height - 1);
    // shift maps sprite coordinates to destination ones so that column part.left lands on x: with
    // part.left 5 and x 100, column 5 goes to 100. The part is then cut in 64-bit arithmetic so
    // every written pixel falls inside the destination.
    int64_t shiftX = static_cast<int64_t>(x) - part.left, shiftY = static_cast<int64_t>(y) - part.top;
    part.left = static_cast<int32_t>(std::max<int64_t>(part.left, -shiftX));
    part.top = static_cast<int32_t>(std::max<int64_t>(part.top, -shiftY));
    part.right = static_cast<int32_t>(std::min<int64_t>(part.right, dst.width - 1 - shiftX));
    part.bottom = static_cast<int32_t>(std::min<int64_t>(part.bottom, dst.height - 1 - shiftY));
    if (part.left > part.right || part.top > part.bottom) return;

    // What each kind of pixel does in this variant and mode.
    bool writeTransparent = false;  // plain mode 0: transparent runs become the key colour
    int transparentLevel = -1;      // plain mode 3: transparent runs blended as the key colour
    int colourLevel = 31;           // plain: level of every drawn pixel
    const uint8_t* levelRow = kLevelTable[0];
    int literalLevel = 31;
    // Plain and Levels draw only in modes 0, 3, 4 and 7 and need a palette, returning with nothing
    // drawn otherwise; Direct draws in every mode without a palette.
    switch (s.variant) {
    case SpriteVariant::Plain:
        if (mode == 0) writeTransparent = true;
        else if (mode == 4) {}
        else if (mode == 3 || mode == 7) {
            // Opacity 0..255 becomes a level 0..31; e.g. 200 gives 25.
            colourLevel = std::clamp(opacity, 0, 255) >> 3;
            if (mode == 3) transparentLevel = colourLevel;
        } else return;
        if (!pal) return;
        break;
    case SpriteVariant::Levels:
        if (mode == 3 || mode == 7) {
            if (opacity <= 0) return;
            if (opacity < 255) {
                // Opacity 1..254 picks row 1..8 of the level table to remap each pixel's level;
                // literals take that row's entry for level 31. Opacity 255 keeps row 0.
                levelRow = kLevelTable[1 + (opacity >> 5)];
                literalLevel = levelRow[31];
            }
        } else if (mode != 0 && mode != 4) {
            return;
        }
        if (!pal) return;
        break;
    case SpriteVariant::Direct:
        break;
    }

    // Plain sprites drawn without mixing: transparent runs are skipped and colour codes copied,
    // decoded inline with no per-pixel step.
    if (s.variant == SpriteVariant::Plain && !writeTransparent && transparentLevel < 0 && colourLevel >= 31) {
        const int left = part.left, stop = part.right + 1;
        // Prebuilt spans are used only when their row table matches this sprite's height;
        // otherwise the rows are decoded here.
        if (s.opaque && s.opaque->rowFirst.size() == static_cast<size_t>(s.height) + 1) {
            // Spans already in this palette's colours: each is one copy.
            const OpaqueSpans& o = *s.opaque;
            for (int sy = part.top; sy <= part.bottom; ++sy) {
                uint16_t* row = RowPtr(dst, static_cast<int>(sy + shiftY));
                const OpaqueSpans::Span* sp = o.spans.data() + o.rowFirst[static_cast<size_t>(sy)];
                const OpaqueSpans::Span* spEnd = o.spans.data() + o.rowFirst[static_cast<size_t>(sy) + 1];
                for (; sp != spEnd && sp->x < stop; ++sp) {
                    // Each span is cut to the part's columns, and the walk stops at the first span
                    // that starts at or past the right edge.
                    const int from = std::max(sp->x, left), to = std::min(sp->x + sp->n, stop);
                    if (from < to)
                        std::memcpy(row + (from + shiftX), o.colours.data() + sp->at + (from - sp->x),
                                    static_cast<size_t>(to - from) * sizeof(uint16_t));
                }
            }
            return;
        }
        for (int sy = part.top; sy <= part.bottom; ++sy) {
            uint16_t* row = RowPtr(dst, static_cast<int>(sy + shiftY));
            const uint8_t* p = s.data + (*s.rowStarts)[static_cast<size_t>(sy)];
            const uint8_t* end = p + Rd16(p);
            p += 2;
            int sx = 0;
            while (sx < stop && p < end) {
                const uint8_t c = *p++;
                if (c < 0x80) {
                    sx += c + 1;
                    continue;
                }
                const int from = std::max(sx, left);
                if (c < 0xC0) {
                    if (p >= end) break;
                    const int n = c - 127, to = std::min(sx + n, stop);
                    const uint16_t colour = pal[*p++];
                    for (int i = from; i < to; ++i) row[i + shiftX] = colour;
                    sx += n;
                    continue;
                }
                const int n = c - 191, to = std::min(sx + n, stop);
                if (end - p < n) break;
                // Indices are read relative to sx, so a literal starting left of the part skips
                // its first from - sx indices.
                for (int i = from; i < to; ++i) row[i + shiftX] = pal[p[i - sx]];
                p += n;
                sx += n;
            }
        }
        return;
    }

    for (int sy = part.top; sy <= part.bottom; ++sy) {
        uint16_t* row = RowPtr(dst, static_cast<int>(sy + shiftY));
        const uint8_t* p = s.data + (*s.rowStarts)[static_cast<size_t>(sy)];
        const uint8_t* end = p + Rd16(p);
        p += 2;
        int sx = 0;
        while (sx <= part.right) {
            Decoded dc;
            if (!DecodeCode(s.variant, p, end, dc)) break;  // validated at load; stay safe anyway
            int from = std::max(sx, static_cast<int>(part.left));
            // from and to are this code's columns inside the part, inclusive; a code wholly left
            // of the part gives from > to and is only stepped over.
            int to = std::min(sx + dc.n - 1, static_cast<int>(part.right));
            // Whole runs that need no mixing are written at once.
            if (from <= to) {
                uint16_t* out = row + from + shiftX;
                const int count = to - from + 1;
                if (dc.kind == Code::Transparent && !writeTransparent && transparentLevel < 0) {
                    sx += dc.n;
                    p = dc.extra + dc.extraSize;
                    continue;
                }
                if (dc.kind == Code::Transparent && writeTransparent) {
                    std::fill_n(out, count, kTransparent565);
                    sx += dc.n;
                    p = dc.extra + dc.extraSize;
                    continue;
                }
                if (dc.kind == Code::Run && colourLevel >= 31) {
                    std::fill_n(out, count, pal[dc.extra[0]]);
                    sx += dc.n;
                    p = dc.extra + dc.extraSize;
                    continue;
                }
                if (dc.kind == Code::Literal && (s.variant == SpriteVariant::Plain ? colourLevel : literalLevel) >= 31) {
                    const uint8_t* idx = dc.extra + (from - sx);
                    for (int i = 0; i < count; ++i) out[i] = pal[idx[i]];
                    sx += dc.n;
                    p = dc.extra + dc.extraSize;
                    continue;
                }
            }
            for (int px = from; px <= to; ++px) {
                int i = px - sx;
                uint16_t& d = row[px + shiftX];
                switch (dc.kind) {
                case Code::Transparent:
                    if (writeTransparent) d = kTransparent565;
                    else if (transparentLevel >= 0) d = BlendLevel(d, kTransparent565, transparentLevel);
                    break;
                case Code::Run:
                    d = BlendLevel(d, pal[dc.extra[0]], colourLevel);
                    break;
                case Code::Literal:
                    d = BlendLevel(d, pal[dc.extra[i]], s.variant == SpriteVariant::Plain ? colourLevel : literalLevel);
                    break;
                case Code::LevelRun:
                    d = BlendLevel(d, pal[0], levelRow[Level(dc.extra[0])]);
                    break;
                case Code::Pairs:
                    d = BlendLevel(d, pal[dc.extra[2 * i]], levelRow[Level(dc.extra[2 * i + 1])]);
                    break;
                case Code::Direct: {
                    // Groups of four from the run's start: four zero alpha bytes copy the colours.
                    // The test reads four bytes even in a short last group.
                    const uint8_t* alphas = dc.extra + 2 * static_cast<size_t>(dc.n);
                    // i & ~3 is the start of the pixel's group: pixel 6 of a run is decided by
                    // alphas 4..7.
                    int g = i & ~3;
                    const uint8_t* ga = alphas + g;
                    bool copy = ga[0] == 0 && ga[1] == 0 && ga[2] == 0 && ga[3] == 0;
                    uint16_t colour = Rd16(dc.extra + 2 * static_cast<size_t>(i));
                    d = copy ? colour : DirectMix(d, colour, alphas[i]);
                    break;
                }
                }
            }
            sx += dc.n;
            p = dc.extra + dc.extraSize;
        }
    }
}

bool SpritePixelTransparent(const SpriteRuns& s, int x, int y) {
    // Pixels outside the sprite, or a sprite with no data, count as transparent, as does any pixel
    // past the last decodable code of its row.
    if (!s.data || !s.rowStarts || x < 0 || y < 0 || x >= s.width || y >= s.height) return true;
    const uint8_t* p = s.data + (*s.rowStarts)[static_cast<size_t>(y)];
    const uint8_t* end = p + Rd16(p);
    p += 2;
    int sx = 0;
    while (true) {
        Decoded dc;
        if (!DecodeCode(s.variant, p, end, dc)) return true;
        // The first code whose pixels reach past x decides: with codes covering 3 and then 5
        // pixels, x = 4 falls in the second.
        if (x < sx + dc.n) return dc.kind == Code::Transparent;
        sx += dc.n;
        p = dc.extra + dc.extraSize;
    }
}

}  // namespace pictel
