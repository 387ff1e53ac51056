// RGB565 surfaces to and from PNG files, for screenshots and their comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictel::demo {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top-down
};

RgbImage FromRows565(int width, int height, const uint16_t* const* rows);
bool WritePng(const std::string& path, const RgbImage& image);
bool ReadPng(const std::string& path, RgbImage& image);

struct Difference {
    bool sameSize = false;
    uint64_t sum = 0;   // summed absolute channel differences
    int largest = 0;    // largest single channel difference
};
Difference Compare(const RgbImage& a, const RgbImage& b, RgbImage* diff = nullptr);

}  // namespace pictel::demo
