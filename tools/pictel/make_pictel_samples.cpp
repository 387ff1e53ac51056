// make_pictel_samples <assets dir> <corpus dir>
// Writes the canvas library's sample files (GF sprites of the three run variants, a TGA glow)
// and the fuzz seeds of its loaders (GF, TGA and BMP files in their variants), byte by byte.
#include <cstdio>
#include <string>
#include <vector>

#include "DemoScene.h"

namespace {

// Writes the low byte first, then the next, so 0x1234 becomes 0x34, 0x12; the casts drop any bits
// above the sixteenth.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
// Writes four bytes little-endian as two 16-bit halves, low half first, so 0x11223344 becomes 44
// 33 22 11.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// Returns true only if every byte was written and the close succeeded. The file is closed even
// after a short write, and an empty vector gives an empty file.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Builds the header as a 2-byte signature, then file size, width and height as 4 bytes each, then
// the count and levels bytes, then the data offset: 2+4+4+4+1+1+4 = 20 bytes.
std::vector<uint8_t> GfHeader(int w, int h, uint8_t count, uint8_t levels, uint32_t dataOffset, uint32_t fileSize) {
    std::vector<uint8_t> f;
    Put16(f, 0x4647);
    Put32(f, fileSize);
    Put32(f, static_cast<uint32_t>(w));
    Put32(f, static_cast<uint32_t>(h));
    f.push_back(count);
    f.push_back(levels);
    Put32(f, dataOffset);
    return f;
}

// An 8 x 4 image payload: runs, skips and literals over four colours.
std::vector<uint8_t> GfImage() {
    const std::vector<uint8_t> payload{0xFE, 3, 1, 0xFF, 2, 3, 0, 1, 2, 0xFF, 8, 0x08, 0, 1, 2, 3, 3, 2, 1, 0, 0xFE, 9, 2};
    // The offset 28 is the 20-byte header plus four 2-byte colours. The file size is 28 plus the
    // 23 payload bytes, which is 51.
    std::vector<uint8_t> f = GfHeader(8, 4, 4, 0, 28, static_cast<uint32_t>(28 + payload.size()));
    // These four 16-bit entries fill bytes 20 to 27, between the header and the payload that the
    // offset points to.
    for (uint16_t c : {0x0000, 0xF800, 0x07E0, 0x001F}) Put16(f, c);
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

// A 6 x 2 image with alpha levels: skips, odd and even drawn groups.
std::vector<uint8_t> GfAlphaImage() {
    const std::vector<uint8_t> payload{0x81, 0x02, 1, 7, 0, 0x35, 1, 0x04, 0, 0x70, 1, 2, 0x12, 3, 1, 0};
    // The same layout as the image above, with a 16-byte payload, so the file size is 28 + 16 =
    // 44.
    std::vector<uint8_t> f = GfHeader(6, 2, 4, 0, 28, static_cast<uint32_t>(28 + payload.size()));
    for (uint16_t c : {0xFFFF, 0xF800, 0x07E0, 0x001F}) Put16(f, c);
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

// Starts from 18 zeroed header bytes and sets only the image type, the low bytes of width and
// height, the pixel depth and the descriptor. Callers therefore keep sizes below 256.
std::vector<uint8_t> Tga(uint8_t type, int w, int h, uint8_t depth, uint8_t desc, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(18, 0);
    out[2] = type;
    out[12] = static_cast<uint8_t>(w);
    out[14] = static_cast<uint8_t>(h);
    out[16] = depth;
    out[17] = desc;
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A 12 x 12 glow: black key in the corners, alpha falling off from the middle; run-length packets.
std::vector<uint8_t> GlowTga() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Uses doubled coordinates so the centre (5.5, 5.5) stays an integer. d2 is four times
            // the squared distance from the centre. At a corner it is 121 + 121 = 242, so a = 0.
            // At x = y = 5 it is 2, so a = 251. Inside the cut-off the largest d2 is 120, which
            // gives a = 15, so a never goes negative.
            const int d2 = (2 * x - 11) * (2 * x - 11) + (2 * y - 11) * (2 * y - 11);
            const int a = d2 >= 121 ? 0 : 255 - d2 * 2;
            // Pushes four bytes per pixel in TGA's 32-bit order of blue, green, red, alpha, so
            // blue is a quarter of the other channels.
            px.push_back(static_cast<uint8_t>(a / 4));
            px.push_back(static_cast<uint8_t>(a));
            px.push_back(static_cast<uint8_t>(a));
            px.push_back(static_cast<uint8_t>(a));
        }
    // Raw packets of at most 12 pixels, a repeated packet where a row's pixels agree.
    std::vector<uint8_t> data;
    // Counts in pixels (144 here), not bytes. Each packet covers pixel i and any following pixels
    // equal to it, up to 12 in all.
    for (size_t i = 0; i < px.size() / 4;) {
        size_t n = 1;
        while (i + n < px.size() / 4 && n < 12 && std::equal(px.begin() + 4 * i, px.begin() + 4 * i + 4, px.begin() + 4 * (i + n))) ++n;
        if (n > 1) {
            // The high bit marks a repeated packet and the low bits hold the count minus one. A
            // run of 12 gives 0x8B, followed by the one pixel.
            data.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
            data.insert(data.end(), px.begin() + 4 * i, px.begin() + 4 * i + 4);
        } else {
            // A header of 0 is a raw packet holding exactly one pixel.
            data.push_back(0);
            data.insert(data.end(), px.begin() + 4 * i, px.begin() + 4 * i + 4);
        }
        i += n;
    }
    // Uses type 10 (run-length true colour), 32 bits per pixel, and a descriptor of 8 alpha bits
    // with bit 5 clear, so rows run from the bottom.
    return Tga(10, 12, 12, 32, 8, data);
}

// Writes the fields of a 40-byte info header. For pal8 the data offset is 14 + 40 + 4*4 = 70. The
// rows are copied as given, so callers supply rows already padded to four bytes.
std::vector<uint8_t> Bmp(int w, int h, int bpp, uint32_t infoSize, const std::vector<uint32_t>& palette, const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> out;
    const uint32_t off = 14 + infoSize + 4 * static_cast<uint32_t>(palette.size());
    Put16(out, 0x4D42);
    Put32(out, off + static_cast<uint32_t>(rows.size()));
    Put32(out, 0);
    Put32(out, off);
    Put32(out, infoSize);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bpp));
    // Sets compression, image size and both resolutions to zero.
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    // Sets the colours-used count to the palette length and the important-colours count to 0.
    Put32(out, static_cast<uint32_t>(palette.size()));
    Put32(out, 0);
    // Pads the info header with zeros up to infoSize, which adds 16 bytes for the 56-byte variant,
    // before the palette starts.
    out.resize(14 + infoSize, 0);
    for (uint32_t c : palette) Put32(out, c);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <assets dir> <corpus dir>\n", argv[0]);
        return 2;
    }
    const std::string assets = argv[1], corpus = argv[2];
    const auto ring = pictel::demo::MakePlainSprite(), disc = pictel::demo::MakeLevelsSprite(),
               shine = pictel::demo::MakeDirectSprite();
    const auto glow = GlowTga();
    std::vector<uint8_t> rows24;
    for (int y = 0; y < 2; ++y)
        for (int b : {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}) rows24.push_back(static_cast<uint8_t>(b + y));
    struct Out {
        std::string path;
        std::vector<uint8_t> bytes;
    };
    // The asset files are also copied into the corpus, so the loaders' seeds include the exact
    // shipped samples.
    const std::vector<Out> outs{
        {assets + "/ring.gf", ring},
        {assets + "/disc.gf", disc},
        {assets + "/shine.gf", shine},
        {assets + "/glow.tga", glow},
        {corpus + "/gf_sprite/ring.gf", ring},
        {corpus + "/gf_sprite/disc.gf", disc},
        {corpus + "/gf_sprite/shine.gf", shine},
        {corpus + "/gf_alpha/levels.gf", GfAlphaImage()},
        {corpus + "/gf_alpha/image.gf", GfImage()},
        {corpus + "/tga/glow-rle32.tga", glow},
        {corpus + "/tga/raw24.tga", Tga(2, 2, 2, 24, 0, {255, 0, 255, 1, 2, 3, 4, 5, 6, 255, 0, 255})},
        {corpus + "/tga/rle24-top.tga", Tga(10, 3, 2, 24, 0x20, {0x82, 9, 9, 9, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {corpus + "/tga/raw32.tga", Tga(2, 2, 1, 32, 8, {0, 0, 0, 0, 10, 20, 30, 128})},
        {corpus + "/bmp/rgb24.bmp", Bmp(3, 2, 24, 40, {}, rows24)},
        {corpus + "/bmp/pal8.bmp", Bmp(3, 2, 8, 40, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {0, 1, 2, 0, 3, 2, 1, 0})},
        {corpus + "/bmp/mono.bmp", Bmp(10, 2, 1, 40, {0x000000, 0xFFFFFF}, {0xA5, 0x40, 0, 0, 0x5A, 0x80, 0, 0})},
        {corpus + "/bmp/rgb555.bmp", Bmp(2, 1, 16, 40, {}, {0xFF, 0x7F, 0x1F, 0x00})},
        {corpus + "/bmp/rgb565.bmp", Bmp(2, 1, 16, 56, {}, {0xE0, 0x07, 0x1F, 0xF8})},
        {corpus + "/bmp/xrgb32.bmp", Bmp(1, 2, 32, 40, {}, {1, 2, 3, 0, 4, 5, 6, 0})},
    };
    // Stops at the first failed write. Files already written stay, and no directories are created,
    // so each must already exist.
    for (const Out& o : outs) {
        if (!Write(o.path, o.bytes)) {
            std::fprintf(stderr, "make_pictel_samples: cannot write %s\n", o.path.c_str());
            return 1;
        }
    }
    std::printf("make_pictel_samples: wrote %zu files\n", outs.size());
    return 0;
}
