/*
 * Converts RGB565 rows to 8-bit RGB, writes and reads PNG files through libpng's simplified
 * png_image interface, and compares two RGB images channel by channel. A frame becomes a PNG by
 * passing its rows through FromRows565 and then WritePng. A PNG read back with ReadPng can then be
 * measured against another image with Compare.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace pictel::demo {

RgbImage FromRows565(int width, int height, const uint16_t* const* rows) {
    RgbImage img;
    img.width = width;
    img.height = height;
    img.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint16_t p = rows[y][x];
            const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            uint8_t* o = &img.rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Each channel is widened by shifting it up and copying its top bits into the freed
            // low bits, so 0 stays 0 and the maximum becomes 255. For example, red 16 gives 128 |
            // 4 = 132, and green 63 gives 252 | 3 = 255.
            o[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
            o[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
            o[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
        }
    return img;
}

bool WritePng(const std::string& path, const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng work out the stride from width and format (3 * width), so rgb
    // must hold exactly width * height * 3 bytes, rows top-down.
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Each side is capped at 8192 before the pixel buffer is sized; the state begun by the read is
    // freed on this path.
    if (png.width > 8192 || png.height > 8192) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, buf.data(), 0, nullptr)) return false;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // image is only changed when the whole read succeeded.
    image.rgb.swap(buf);
    return true;
}

Difference Compare(const RgbImage& a, const RgbImage& b, RgbImage* diff) {
    Difference d;
    // When the sizes differ, sameSize stays false, sum and largest stay 0, and diff is left
    // untouched.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return d;
    d.sameSize = true;
    if (diff) {
        diff->width = a.width;
        diff->height = a.height;
        diff->rgb.assign(a.rgb.size(), 0);
    }
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        const int v = std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
        d.sum += static_cast<uint64_t>(v);
        if (v > d.largest) d.largest = v;
        // Equal channels stay black in the diff map, and any difference shows as at least 68. For
        // example, v = 10 gives 104, and every v of 48 or more saturates at 255.
        if (diff) diff->rgb[i] = static_cast<uint8_t>(v == 0 ? 0 : std::min(255, 64 + v * 4));
    }
    return d;
}

}  // namespace pictel::demo
