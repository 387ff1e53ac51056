/*
 * Reads and writes the fixed GF header and expands the run-length payload into RGB565 pixels.
 * Decoding walks the payload row by row with three kinds of code: 0xFE, a count and a palette
 * index give a run of one colour; 0xFF and a count give a run of transparent pixels; any other
 * byte c is followed by c palette indices. Every read is checked against the buffer size, and the
 * output vector is replaced only when the whole image decodes.
 */
#include "GfFormat.h"

#include "pictel/Pictel.h"

namespace pictel {

// Fields sit at offsets 0, 2, 6, 10, 14, 15 and 16. The size check covers all of them, and the
// magic is tested before anything is stored.
bool ReadGfHeader(const uint8_t* d, size_t size, GfHeader& h) {
    if (!d || size < kGfHeaderSize || Rd16(d) != kGfMagic) return false;
    h.magic = Rd16(d);
    h.fileSize = Rd32(d + 2);
    h.width = static_cast<int32_t>(Rd32(d + 6));
    h.height = static_cast<int32_t>(Rd32(d + 10));
    h.paletteCount = d[14];
    h.levels = d[15];
    h.dataOffset = Rd32(d + 16);
    return true;
}

// Appends exactly kGfHeaderSize bytes in the layout ReadGfHeader expects; fileSize and dataOffset
// are written as given.
void WriteGfHeader(std::vector<uint8_t>& out, const GfHeader& h) {
    Wr16(out, h.magic);
    Wr32(out, h.fileSize);
    Wr32(out, static_cast<uint32_t>(h.width));
    Wr32(out, static_cast<uint32_t>(h.height));
    out.push_back(h.paletteCount);
    out.push_back(h.levels);
    Wr32(out, h.dataOffset);
}

// Computed in 64 bits: e.g. 16384x16384 passes the side limit but fails the pixel limit of 2^26.
bool ImageSizeOk(int64_t w, int64_t h) {
    return w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

bool DecodeGfImage(const uint8_t* d, size_t size, const GfHeader& h, std::vector<uint16_t>& pixels) {
    if (!ImageSizeOk(h.width, h.height)) return false;
    // Palette entries that lie inside the buffer.
    size_t palEntries = h.paletteCount;
    // E.g. a 24-byte buffer with a palette count of 10 leaves only 2 usable entries.
    if (size < kGfHeaderSize + 2 * palEntries) palEntries = (size - kGfHeaderSize) / 2;
    // An index past the usable entries makes the whole decode fail.
    auto colour = [&](uint8_t k, uint16_t& c) {
        if (k >= palEntries) return false;
        c = Rd16(d + kGfHeaderSize + 2 * static_cast<size_t>(k));
        return true;
    };
    const size_t W = static_cast<size_t>(h.width);
    // No code covers more than 255 pixels for two bytes: a short payload cannot fill a large image,
    // so it is refused before anything is allocated for it.
    if (h.dataOffset >= size || W * static_cast<size_t>(h.height) > 128 * (size - h.dataOffset)) return false;
    std::vector<uint16_t> out(W * static_cast<size_t>(h.height));
    size_t pos = h.dataOffset;
    for (int32_t y = 0; y < h.height; ++y) {
        uint16_t* row = out.data() + static_cast<size_t>(y) * W;
        size_t x = 0;
        while (x < W) {
            if (pos >= size) return false;
            uint8_t c = d[pos++];
            // A run of length zero needs no valid colour index but still consumes both bytes.
            if (c == 0xFE) {
                if (pos + 2 > size) return false;
                size_t n = d[pos];
                uint16_t col = 0;
                if (n > 0 && !colour(d[pos + 1], col)) return false;
                pos += 2;
                // Runs stop at the row's end; the rest of the count is dropped and the next row
                // starts at the next code.
                for (size_t i = 0; i < n && x < W; ++i) row[x++] = col;
            } else if (c == 0xFF) {
                if (pos + 1 > size) return false;
                size_t n = d[pos++];
                for (size_t i = 0; i < n && x < W; ++i) row[x++] = kTransparent565;
            } else {
                // c can be anything up to 0xFD; c of 0 consumes nothing and emits nothing.
                if (pos + c > size) return false;
                for (size_t i = 0; i < c; ++i) {
                    uint16_t col = 0;
                    if (!colour(d[pos + i], col)) return false;
                    if (x < W) row[x++] = col;  // a literal past the row's end is cut there
                }
                pos += c;
            }
        }
    }
    pixels.swap(out);
    return true;
}

}  // namespace pictel
