/*
 * Implements an RGB565 surface with a parallel 8-bit alpha plane, one byte per pixel with a row
 * stride of pitch / 2, held in a SurfaceDescEx. The TGA, GF, BMP-pair and image-library loaders
 * each decode into dense top-down colour and alpha vectors and hand them to Commit, which creates
 * fresh storage and copies them in row by row. The TGA, BMP-pair and compositing paths store
 * colour premultiplied by alpha. Views from CreateView point into their source's two planes, so
 * the source must outlive them.
 */
#include "AlphaSurface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "GfFormat.h"
#include "Raster.h"

#ifdef PICTEL_HAVE_XIMAGE
#include "ximage/XImage.h"
#endif

namespace pictel {

namespace {
constexpr size_t kAlphaSpare = 8;  // grouped reads may look a few bytes past a row
}  // namespace

// A of 0 gives black, and A of 255 or more returns c unchanged. Otherwise each channel is scaled
// by roughly A/256 and then capped at A. For example, red 31 at A = 128 gives 31 - 15 = 16.
uint16_t Premultiply565(uint16_t c, uint32_t A) {
    if (A == 0) return 0;
    if (A >= 255) return c;
    uint32_t R = c >> 11, G = (c >> 5) & 63, B = c & 31;
    R = R - ((R * (256 - A)) >> 8);
    B = B - ((B * (255 - A)) >> 8);
    G = G - ((G * (255 - A)) >> 8);
    R = std::min(R, A);
    G = std::min(G, A);
    B = std::min(B, A);
    return static_cast<uint16_t>((R << 11) | (G << 5) | B);
}

CAlphaSurface::CAlphaSurface() = default;

CAlphaSurface::~CAlphaSurface() { DestroyDesc(); }

// A borrowed view frees neither plane. An owning descriptor frees its alpha block here and hands
// its colour block to ReleaseBlock. Resetting m_desc makes a second call do nothing.
void CAlphaSurface::DestroyDesc() {
    SurfaceDescEx* d = DescEx();
    if (!d) return;
    if (!d->borrowed) std::free(d->alphaBlock);
    d->alphaBlock = nullptr;
    d->alphaBits = nullptr;
    ReleaseBlock(*d);
    delete d;
    m_desc = nullptr;
}

// A surface is valid only when both the colour and the alpha planes exist.
int CAlphaSurface::IsValid() { return m_desc && m_desc->bits && DescEx()->alphaBits ? 1 : 0; }

int CAlphaSurface::Create(int w, int h) {
    if (w < 1 || h < 1 || !ImageSizeOk(w, h)) return 0;
    DestroyDesc();
    const int pitch = PitchFor(w);
    // DestroyDesc has already run, so a failed allocation leaves the surface empty and returns 0.
    // Because calloc zero-fills the alpha plane, a new surface starts fully transparent.
    void* px = std::malloc(static_cast<size_t>(pitch) * h + 7);
    auto* al = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(pitch / 2) * h + kAlphaSpare, 1));
    if (!px || !al) {
        std::free(px);
        std::free(al);
        return 0;
    }
    auto* d = new SurfaceDescEx{};
    d->width = w;
    d->height = h;
    d->pitch = pitch;
    d->bits = static_cast<uint16_t*>(px);
    d->alphaBits = al;
    d->alphaBlock = al;
    m_desc = d;
    return 1;
}

// block must hold pitch * h colour bytes followed directly by the alpha plane, whose pointer is
// derived from that layout.
int CAlphaSurface::Attach(int w, int h, void* block) {
    if (w < 1 || h < 1 || !block || !ImageSizeOk(w, h)) return 0;
    DestroyDesc();
    auto* d = new SurfaceDescEx{};
    d->width = w;
    d->height = h;
    d->pitch = PitchFor(w);
    d->bits = static_cast<uint16_t*>(block);
    d->alphaBits = static_cast<uint8_t*>(block) + static_cast<size_t>(d->pitch) * h;
    m_desc = d;
    return 1;
}

// Returns 0 only when asked to view itself. Any other case returns 1, with either an empty
// descriptor or a view clipped to the source. A negative origin shortens the view and is kept in x
// and y. For example, x = -4 and w = 10 on a source 8 wide gives a view 6 wide at column 0, with x
// = -4.
int CAlphaSurface::CreateView(ISurface* src, int x, int y, int w, int h) {
    auto* s = dynamic_cast<CAlphaSurface*>(src);
    if (s == this) return 0;
    DestroyDesc();
    auto* v = new SurfaceDescEx{};
    m_desc = v;
    if (!s || !s->IsValid()) return 1;
    SurfaceDescEx& sd = *s->DescEx();
    if (x >= sd.width || y >= sd.height) return 1;
    int64_t vw = w, vh = h;
    if (x < 0) vw += x;
    if (y < 0) vh += y;
    if (vw <= 0 || vh <= 0) return 1;
    const int64_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    v->width = static_cast<int32_t>(std::min<int64_t>(vw, sd.width - x0));
    v->height = static_cast<int32_t>(std::min<int64_t>(vh, sd.height - y0));
    v->pitch = sd.pitch;
    v->bits = RowPtr(sd, static_cast<int>(y0)) + x0;
    // The alpha plane steps by pitch / 2 per row, half the colour plane's byte stride.
    v->alphaBits = sd.alphaBits + y0 * (sd.pitch / 2) + x0;
    v->alpha = sd.alpha;
    // Marked borrowed so that DestroyDesc leaves the source's memory alone and FillAlpha fills the
    // view row by row.
    v->borrowed = 1;
    v->x = std::min(x, 0);
    v->y = std::min(y, 0);
    return 1;
}

ISurface* CAlphaSurface::CreateSubSurface(int x, int y, int w, int h) {
    auto* sub = new (std::nothrow) CAlphaSurface();
    if (!sub) return nullptr;
    // If the view cannot be made, the new object is released and null is returned.
    if (!sub->CreateView(static_cast<IAlphaSurface*>(this), x, y, w, h)) {
        sub->Release();
        return nullptr;
    }
    return static_cast<CSurface565*>(sub);  // its ISurface table
}

int CAlphaSurface::GetByteSize() {
    if (!m_desc) return 0;
    const int n = m_desc->pitch * m_desc->height;
    // Colour bytes, plus half as many again for the alpha plane, plus 10. For example, pitch 32
    // and height 10 give 320 + 160 + 10 = 490.
    return n + n / 2 + 10;
}

int CAlphaSurface::IsTransparentAt(const POINT* pt) {
    // A null point, an invalid surface and any point outside the surface all count as transparent;
    // inside, only alpha 0 does.
    if (!IsValid() || !pt) return 1;
    if (pt->x < 0 || pt->y < 0 || pt->x >= m_desc->width || pt->y >= m_desc->height) return 1;
    return GetAlphaRow(pt->y)[pt->x] == 0 ? 1 : 0;
}

int CAlphaSurface::BlitRectTo(ISurface* target, int x, int y, int w, int h, int sx, int sy, int mode) {
    // Passes itself to the target's alpha-aware blit, so the target decides how the alpha plane is
    // applied.
    return target ? target->BlitRectEx(x, y, w, h, this, sx, sy, mode) : 0;
}

int CAlphaSurface::BlitTo(ISurface* target, int x, int y, int mode) { return target ? target->BlitEx(x, y, this, mode) : 0; }

uint8_t* CAlphaSurface::GetAlphaRow(int y) {
    if (!IsValid() || y < 0 || y >= m_desc->height) return nullptr;
    return DescEx()->alphaBits + static_cast<ptrdiff_t>(y) * (m_desc->pitch / 2);
}

int CAlphaSurface::FillAlpha(int value) {
    if (!IsValid()) return 0;
    SurfaceDescEx& d = *DescEx();
    if (!d.borrowed) {
        // An owning surface clears the whole plane, padding columns included, in one pass.
        std::memset(d.alphaBits, value & 0xFF, static_cast<size_t>(d.pitch / 2) * d.height);
    } else {
        // A view fills its own columns only; the rest of each row belongs to the source's other pixels.
        for (int y = 0; y < d.height; ++y) std::memset(GetAlphaRow(y), value & 0xFF, static_cast<size_t>(d.width));
    }
    return 1;
}

// colour and alpha must each hold w * h entries, densely packed and top-down. Create replaces any
// earlier content before the rows are copied into the pitch-strided storage.
int CAlphaSurface::Commit(int w, int h, const std::vector<uint16_t>& colour, const std::vector<uint8_t>& alpha) {
    if (!Create(w, h)) return 0;
    for (int y = 0; y < h; ++y) {
        std::memcpy(RowPtr(*m_desc, y), colour.data() + static_cast<size_t>(y) * w, static_cast<size_t>(w) * 2);
        std::memcpy(GetAlphaRow(y), alpha.data() + static_cast<size_t>(y) * w, static_cast<size_t>(w));
    }
    return 1;
}

// ---- TGA ----

int CAlphaSurface::LoadTga(const void* data, size_t size) {
    const auto* d = static_cast<const uint8_t*>(data);
    if (!d || size < 18) return 0;
    const uint8_t idLen = d[0], type = d[2], depth = d[16], desc = d[17];
    const int w = Rd16(d + 12), h = Rd16(d + 14);
    int bpp;
    bool rle;
    // Accepts 32-bit type 2 (raw) or type 10 (RLE) only when descriptor bits 6 and 7 are clear.
    // Any 24-bit image is accepted and read as RLE unless its type is exactly 2.
    if ((type == 2 || type == 10) && depth == 32 && (desc & 0xC0) == 0) {
        bpp = 4;
        rle = type == 10;
    } else if (depth == 24) {
        bpp = 3;
        rle = type != 2;
    } else {
        return 0;
    }
    if (!ImageSizeOk(w, h)) return 0;
    const size_t total = static_cast<size_t>(w) * h;
    // Pixel data starts after the 18-byte header and the id field.
    size_t pos = 18 + static_cast<size_t>(idLen);
    if (pos >= size) return 0;
    // A packet of 1 + bpp bytes covers at most 128 pixels: refuse what the data cannot fill
    // before allocating for it.
    const size_t avail = size - pos;
    // For example, 32-bit RLE with 50 bytes left allows at most (50 / 5 + 1) * 128 = 1408 pixels,
    // so a 40 x 40 image is refused.
    if (rle ? total > 128 * (avail / (1 + static_cast<size_t>(bpp)) + 1) : total * bpp > avail) return 0;
    // Raw pixels in file order, then placed by the descriptor's row order.
    std::vector<uint8_t> raw(total * bpp);
    if (!rle) {
        if (pos > size || raw.size() > size - pos) return 0;
        std::memcpy(raw.data(), d + pos, raw.size());
    } else {
        size_t done = 0;
        while (done < total) {
            if (pos >= size) return 0;
            const uint8_t hdr = d[pos++];
            // The header's top bit marks one pixel repeated n times; otherwise n literal pixels
            // follow. Either way n is the low seven bits plus one.
            const size_t n = (hdr & 0x7F) + 1u;
            if (n > total - done) return 0;  // a packet may not run past the image
            if (hdr & 0x80) {
                if (size - pos < static_cast<size_t>(bpp)) return 0;
                for (size_t i = 0; i < n; ++i) std::memcpy(&raw[(done + i) * bpp], d + pos, bpp);
                pos += bpp;
            } else {
                if (size - pos < n * bpp) return 0;
                std::memcpy(&raw[done * bpp], d + pos, n * bpp);
                pos += n * bpp;
            }
            done += n;
        }
    }
    // The key is the first pixel of the data; for 32 bits only when it is see-through, else black.
    uint8_t key[4] = {raw[0], raw[1], raw[2], bpp == 4 ? raw[3] : uint8_t{0}};
    if (bpp == 4 && key[3] != 0) key[0] = key[1] = key[2] = 0;
    std::vector<uint16_t> colour(total);
    std::vector<uint8_t> alpha(total);
    const bool topDown = (desc & 0x20) != 0;
    for (size_t i = 0; i < total; ++i) {
        const uint8_t* p = &raw[i * bpp];
        const size_t fileRow = i / w, col = i % w;
        // Rows are stored bottom-up unless descriptor bit 5 is set, in which case file row 0 lands
        // on row h - 1.
        const size_t row = topDown ? fileRow : static_cast<size_t>(h) - 1 - fileRow;
        const size_t at = row * w + col;
        if (bpp == 3) {
            // A 24-bit pixel equal to the key becomes transparent black, and every other pixel is
            // opaque.
            bool isKey = p[0] == key[0] && p[1] == key[1] && p[2] == key[2];
            colour[at] = isKey ? 0 : Rgb565(p[2], p[1], p[0]);
            alpha[at] = isKey ? 0 : 255;
            continue;
        }
        const uint32_t A = p[3];
        alpha[at] = static_cast<uint8_t>(A);
        if (A == 0) {
            colour[at] = 0;
        } else if (A == 255) {
            colour[at] = Rgb565(p[2], p[1], p[0]);
        } else {
            uint32_t c3[3];
            for (int k = 0; k < 3; ++k) {
                // Removes the key's share from the pixel, divides by A to recover the straight
                // colour (capped at 255), then multiplies by A again with rounding; (t/256 +
                // t)/256 approximates t/255. For example, p = 100, key 0, A = 128: c2 = 199, t =
                // 25600, result 100.
                int64_t c1 = std::max<int64_t>(0, static_cast<int64_t>(p[k]) - static_cast<int64_t>(key[k]) * (255 - A) / 255);
                int64_t c2 = std::min<int64_t>(255, c1 * 255 / A);
                int64_t t = c2 * A + 128;
                c3[k] = static_cast<uint32_t>((t / 256 + t) / 256);
            }
            colour[at] = Rgb565(c3[2], c3[1], c3[0]);
        }
    }
    return Commit(w, h, colour, alpha);
}

int CAlphaSurface::SaveTga32(const char* path) {
    if (!IsValid() || !path) return 0;
    const int w = GetWidth(), h = GetHeight();
    // The header stores width and height in 16 bits, so larger images are refused.
    if (w > 0xFFFF || h > 0xFFFF) return 0;
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = static_cast<uint8_t>(w);
    out[13] = static_cast<uint8_t>(w >> 8);
    out[14] = static_cast<uint8_t>(h);
    out[15] = static_cast<uint8_t>(h >> 8);
    out[16] = 32;
    // Descriptor 8 declares eight alpha bits and bottom-up rows, which is why the loop starts at
    // row h - 1.
    out[17] = 8;
    out.reserve(18 + static_cast<size_t>(w) * h * 4);
    // A nonzero channel gets all its low bits set, so 31 becomes 255 and 1 becomes 15, while 0
    // stays 0.
    auto widen5 = [](uint32_t v) { return v == 0 ? 0u : (v << 3) | 7; };
    auto widen6 = [](uint32_t v) { return v == 0 ? 0u : (v << 2) | 3; };
    for (int y = h - 1; y >= 0; --y) {
        const uint16_t* row = GetRow(y);
        const uint8_t* a = GetAlphaRow(y);
        for (int x = 0; x < w; ++x) {
            out.push_back(static_cast<uint8_t>(widen5(row[x] & 31)));
            out.push_back(static_cast<uint8_t>(widen6((row[x] >> 5) & 63)));
            out.push_back(static_cast<uint8_t>(widen5(row[x] >> 11)));
            out.push_back(a[x]);
        }
    }
    return WriteWholeFile(path, out) ? 1 : 0;
}

// ---- GF with alpha levels ----

int CAlphaSurface::LoadGfImage(const void* data, size_t size) {
    const auto* d = static_cast<const uint8_t*>(data);
    GfHeader hd;
    if (!ReadGfHeader(d, size, hd) || !ImageSizeOk(hd.width, hd.height)) return 0;
    size_t palEntries = hd.paletteCount;
    // When the buffer is too short for the declared palette, only the entries that fit are used,
    // and put refuses any index beyond them.
    if (size < kGfHeaderSize + 2 * palEntries) palEntries = (size - kGfHeaderSize) / 2;
    const size_t W = static_cast<size_t>(hd.width), total = W * static_cast<size_t>(hd.height);
    // One code byte covers at most 128 pixels: refuse what the payload cannot fill before allocating.
    if (hd.dataOffset >= size || total > 128 * (size - hd.dataOffset)) return 0;
    std::vector<uint16_t> colour(total, 0);
    std::vector<uint8_t> alpha(total, 0);
    size_t pos = hd.dataOffset, at = 0;
    auto put = [&](uint8_t idx, uint32_t level) {
        if (idx >= palEntries) return false;
        colour[at] = Rd16(d + kGfHeaderSize + 2 * static_cast<size_t>(idx));
        // Maps a 4-bit level to alpha: level 0 gives 31 and level 7 gives 255.
        alpha[at] = static_cast<uint8_t>((level + 1) * 32 - 1);
        ++at;
        return true;
    };
    for (size_t y = 0; y < static_cast<size_t>(hd.height); ++y) {
        const size_t rowEnd = (y + 1) * W;
        while (at < rowEnd) {
            if (pos >= size) return 0;
            const uint8_t c = d[pos++];
            // A code with the top bit set skips low7 + 1 transparent pixels. Otherwise c + 1
            // pixels follow: an odd count starts with one two-byte pixel (index, level), then
            // pairs take three bytes (index, levels byte with the first pixel's level in the high
            // nibble, index). For example, c = 2 takes 2 + 3 = 5 bytes.
            if (c & 0x80) {
                const size_t n = (c & 0x7Fu) + 1;
                // Runs may not cross a row boundary, so each row's codes must sum to exactly its
                // width.
                if (n > rowEnd - at) return 0;  // a row's codes cover exactly its width
                at += n;                          // colour 0, alpha 0 already
                continue;
            }
            const size_t n = c + 1u;
            if (n > rowEnd - at) return 0;
            size_t left = n;
            if (n & 1) {
                if (size - pos < 2 || !put(d[pos], d[pos + 1])) return 0;
                pos += 2;
                --left;
            }
            for (; left > 0; left -= 2) {
                if (size - pos < 3) return 0;
                const uint8_t levels = d[pos + 1];
                if (!put(d[pos], levels >> 4) || !put(d[pos + 2], levels & 0x0F)) return 0;
                pos += 3;
            }
        }
    }
    return Commit(hd.width, hd.height, colour, alpha);
}

// ---- BMP pairs, compositing, overlay ----

namespace {

struct BmpInfo {
    uint32_t offBits, infoSize, clrUsed;
    int32_t w, h;
    uint16_t bpp;
};

// Needs at least 54 bytes and the 'BM' signature, then reads the file and info header fields at
// their fixed offsets.
bool ReadBmpInfo(const uint8_t* d, size_t size, BmpInfo& b) {
    if (!d || size < 54 || Rd16(d) != 0x4D42) return false;
    b.offBits = Rd32(d + 10);
    b.infoSize = Rd32(d + 14);
    b.w = static_cast<int32_t>(Rd32(d + 18));
    b.h = static_cast<int32_t>(Rd32(d + 22));
    b.bpp = Rd16(d + 28);
    b.clrUsed = Rd32(d + 46);
    return true;
}

bool RowsInside(const BmpInfo& b, size_t size, size_t rowBytes) {
    // The subtraction is only formed after offBits is known to lie within the buffer.
    return b.offBits <= size && rowBytes * static_cast<size_t>(b.h) <= size - b.offBits;
}

// Palette entries (0x00RRGGBB) after the info header, bounded by the buffer.
bool ReadPalette(const uint8_t* d, size_t size, const BmpInfo& b, std::vector<uint32_t>& pal) {
    // A clrUsed of 0 means 256 entries, and any larger count is capped at 256. The palette starts
    // right after the info header at 14 + infoSize.
    const size_t n = b.clrUsed == 0 ? 256 : std::min<size_t>(b.clrUsed, 256);
    const size_t at = 14 + static_cast<size_t>(b.infoSize);
    if (b.infoSize < 40 || at > size || n * 4 > size - at) return false;
    pal.resize(n);
    for (size_t i = 0; i < n; ++i) pal[i] = Rd32(d + at + 4 * i);
    return true;
}

}  // namespace

int CAlphaSurface::LoadBmpPair(const void* colourData, size_t colourSize, const void* maskData, size_t maskSize) {
    const auto* cd = static_cast<const uint8_t*>(colourData);
    const auto* md = static_cast<const uint8_t*>(maskData);
    BmpInfo cb, mb;
    if (!ReadBmpInfo(cd, colourSize, cb) || !ReadBmpInfo(md, maskSize, mb)) return 0;
    if (cb.w != mb.w || cb.h != mb.h || mb.bpp != 8 || !ImageSizeOk(cb.w, cb.h)) return 0;
    const int w = cb.w, h = cb.h;
    const size_t total = static_cast<size_t>(w) * h;
    std::vector<uint8_t> alpha(total);
    std::vector<uint16_t> colour(total);
    {
        std::vector<uint32_t> pal;
        // Rows are padded to a multiple of 4 bytes, so width 5 takes 8 bytes.
        const size_t rowBytes = (static_cast<size_t>(w) + 3) & ~size_t{3};
        if (!ReadPalette(md, maskSize, mb, pal) || !RowsInside(mb, maskSize, rowBytes)) return 0;
        for (int i = 0; i < h; ++i) {
            // File row i is bottom-up, so it fills image row h - 1 - i.
            const uint8_t* src = md + mb.offBits + static_cast<size_t>(i) * rowBytes;
            for (int x = 0; x < w; ++x) {
                if (src[x] >= pal.size()) return 0;
                alpha[static_cast<size_t>(h - 1 - i) * w + x] = static_cast<uint8_t>(pal[src[x]]);  // the entry's blue byte
            }
        }
    }
    std::vector<uint32_t> pal;
    size_t rowBytes;
    switch (cb.bpp) {
    case 8:
        rowBytes = (static_cast<size_t>(w) + 3) & ~size_t{3};
        if (!ReadPalette(cd, colourSize, cb, pal)) return 0;
        break;
    case 16: rowBytes = (2 * static_cast<size_t>(w) + 3) & ~size_t{3}; break;
    case 24: rowBytes = (3 * static_cast<size_t>(w) + 3) & ~size_t{3}; break;
    default: return 0;
    }
    if (!RowsInside(cb, colourSize, rowBytes)) return 0;
    for (int i = 0; i < h; ++i) {
        const uint8_t* src = cd + cb.offBits + static_cast<size_t>(i) * rowBytes;
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(h - 1 - i) * w + x;
            const uint32_t A = alpha[at];
            uint16_t c = 0;
            if (cb.bpp == 24) {
                uint32_t ch[3] = {src[3 * x], src[3 * x + 1], src[3 * x + 2]};
                if (A != 0 && A != 255)
                    for (uint32_t& v : ch) v = std::min(v - v * (256 - A) / 256, A);
                c = A == 0 ? 0 : Rgb565(ch[2], ch[1], ch[0]);
            } else {
                if (cb.bpp == 8) {
                    if (src[x] >= pal.size()) return 0;
                    c = Rgb565FromXrgb(pal[src[x]]);
                } else {
                    const uint16_t v = Rd16(src + 2 * x);
                    // An info size of 56 is taken as 5-6-5 already; otherwise the value is read as
                    // 5-5-5 and widened by shifting red and green up one place.
                    c = cb.infoSize == 56 ? v : static_cast<uint16_t>(((v << 1) & 0xFFE0) | (v & 0x1F));
                }
                c = Premultiply565(c, A);
            }
            colour[at] = c;
        }
    }
    return Commit(w, h, colour, alpha);
}

int CAlphaSurface::CompositeAlphaFrom(ISurface* src, int x, int y, ISurface* mask, int mx, int my, int w, int h) {
    // Building from itself would free the pixels the parts look at.
    if (!src || !mask || dynamic_cast<CAlphaSurface*>(src) == this || dynamic_cast<CAlphaSurface*>(mask) == this ||
        !src->IsValid() || !mask->IsValid())
        return 0;
    // The source part is a sub-surface when x and y are non-negative and a diamond tile otherwise,
    // while the mask part always comes from (mx, my).
    ISurface* part = (x >= 0 && y >= 0) ? src->CreateSubSurface(x, y, w, h) : src->ExtractDiamondTile(x, y);
    ISurface* maskPart = mask->CreateSubSurface(mx, my, w, h);
    int result = 0;
    if (part && maskPart && Create(w, h)) {
        SurfaceDesc* sp = PixelsOf(part);
        SurfaceDesc* mp = PixelsOf(maskPart);
        if (sp && mp && sp->bits && mp->bits) {
            // Only the overlap of the three sizes is filled; the rest keeps the fresh surface's
            // uninitialised colour and zero alpha.
            const int rows = std::min({h, sp->height, mp->height}), cols = std::min({w, sp->width, mp->width});
            for (int j = 0; j < rows; ++j) {
                const uint16_t* s = RowPtr(*sp, j);
                const uint16_t* m = RowPtr(*mp, j);
                uint16_t* d = GetRow(j);
                uint8_t* a = GetAlphaRow(j);
                for (int i = 0; i < cols; ++i) {
                    // Alpha comes from the mask's six green bits times 4, so green 63 gives 252.
                    const uint32_t A = ((m[i] >> 5) & 0x3F) * 4;
                    a[i] = static_cast<uint8_t>(A);
                    d[i] = Premultiply565(s[i], A);
                }
            }
        }
        // Returns 1 once Create has succeeded, even when the parts had no pixels to copy.
        result = 1;
    }
    // Both temporary parts are released on every path.
    if (part) part->Release();
    if (maskPart) maskPart->Release();
    return result;
}

int CAlphaSurface::OverlayFrom(ISurfaceEx* otherIface) {
    auto* other = dynamic_cast<CAlphaSurface*>(otherIface);
    if (!m_desc || !other || !other->m_desc || other == this) return 0;
    SurfaceDescEx& me = *DescEx();
    SurfaceDescEx& ot = *other->DescEx();
    // The descriptors' x and y, which views set for negative origins, align the two surfaces; only
    // their overlapping rows and columns are combined.
    const int64_t dy = static_cast<int64_t>(me.y) - ot.y, dx = static_cast<int64_t>(me.x) - ot.x;
    const int64_t r0 = std::max<int64_t>(dy, 0), r1 = std::min<int64_t>(dy + ot.height, me.height);
    const int64_t c0 = std::max<int64_t>(dx, 0), c1 = std::min<int64_t>(dx + ot.width, me.width);
    if (r1 <= r0) return 1;
    // Colour comes through BlitEx, and alpha is then combined as a screen: 255 - ((255 - a) * (255
    // - b) + 255) / 256. For example, 128 over 128 gives 191.
    BlitEx(0, 0, other, 0);
    if (!IsValid() || !other->IsValid()) return 1;
    for (int64_t r = r0; r < r1; ++r) {
        uint8_t* a = me.alphaBits + r * (me.pitch / 2);
        const uint8_t* b = ot.alphaBits + (r - dy) * (ot.pitch / 2);
        for (int64_t c = c0; c < c1; ++c) {
            const uint32_t av = a[c], bv = b[c - dx];
            a[c] = static_cast<uint8_t>(255 - (((255 - av) * (255 - bv) + 255) >> 8));
        }
    }
    return 1;
}

int CAlphaSurface::LoadFile(const char* path) {
    if (!path) return 0;
#ifdef PICTEL_HAVE_XIMAGE
    {
        // With the image library, any format it loads is decoded: library row i goes to row h - 1
        // - i, and the size is checked before allocating.
        CxImage img(0);
        if (img.Load(path, 0) && img.IsValid()) {
            const int64_t w = img.GetWidth(), h = img.GetHeight();
            if (!ImageSizeOk(w, h)) return 0;
            std::vector<uint16_t> colour(static_cast<size_t>(w * h));
            std::vector<uint8_t> alpha(static_cast<size_t>(w * h));
            for (int64_t i = 0; i < h; ++i) {
                const size_t row = static_cast<size_t>((h - 1 - i) * w);
                for (int64_t x = 0; x < w; ++x) {
                    const auto xi = static_cast<int32_t>(x), yi = static_cast<int32_t>(i);
                    RGBQUAD c = img.GetPixelColor(xi, yi, true);
                    colour[row + x] = Rgb565(c.rgbRed, c.rgbGreen, c.rgbBlue);
                    // A colour key clears a pixel; otherwise the alpha plane, when there is one, holds.
                    alpha[row + x] = img.IsTransparent(xi, yi) ? 0 : img.AlphaIsValid() ? img.AlphaGet(xi, yi) : 255;
                }
            }
            return Commit(static_cast<int>(w), static_cast<int>(h), colour, alpha);
        }
    }
#endif
    // Without the library, or when it fails, the whole file is read and parsed as TGA only.
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file)) return 0;
    return LoadTga(file.data(), file.size());
}

}  // namespace pictel
