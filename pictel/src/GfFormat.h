// GF files: a 20-byte little-endian header, an optional RGB565 palette and a run-length payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictel {

constexpr uint16_t kGfMagic = 0x4647;
constexpr size_t kGfHeaderSize = 20;
// Largest image the loaders accept, so that sizes and products stay far from overflow.
constexpr int32_t kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

inline uint16_t Rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Rd32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void Wr16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void Wr32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

struct GfHeader {
    uint16_t magic;
    uint32_t fileSize;
    int32_t width;
    int32_t height;
    uint8_t paletteCount;
    uint8_t levels;
    uint32_t dataOffset;

    bool StoresPalette() const { return paletteCount != 0 && dataOffset != kGfHeaderSize; }
    bool ExternalPalette() const { return paletteCount == 16 && dataOffset == kGfHeaderSize; }
};

// False when the buffer is shorter than a header or the magic is wrong.
bool ReadGfHeader(const uint8_t* data, size_t size, GfHeader& h);
void WriteGfHeader(std::vector<uint8_t>& out, const GfHeader& h);
bool ImageSizeOk(int64_t w, int64_t h);

// Expands an image payload; false (and nothing produced) on any inconsistency.
bool DecodeGfImage(const uint8_t* data, size_t size, const GfHeader& h, std::vector<uint16_t>& pixels);

}  // namespace pictel
