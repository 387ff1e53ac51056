// make_outchat_background <assets dir>
// Draws the pop-out chat window's 512 x 512 background, "pic/gui/OutChatFrame/OutFrame512.jpg":
// a dark blue panel brightening towards the top, with a thin gold frame and faint horizontal
// bands behind the text. Only its top-left part is shown, cropped to the window's proportions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "ximage/XImage.h"

namespace {

constexpr int kSize = 512;

RGBQUAD Colour(int r, int g, int b) {
    RGBQUAD c{};
    c.rgbRed = static_cast<uint8_t>(r);
    c.rgbGreen = static_cast<uint8_t>(g);
    c.rgbBlue = static_cast<uint8_t>(b);
    return c;
}

RGBQUAD Pixel(int x, int y) {
    // y counts from the top here.
    const double t = static_cast<double>(y) / kSize;
    int r = static_cast<int>(28 - 14 * t), g = static_cast<int>(40 - 18 * t), b = static_cast<int>(72 - 30 * t);
    if ((y / 24) % 2 == 0) {
        r += 4;
        g += 5;
        b += 8;
    }
    const int edge = std::min(std::min(x, y), std::min(kSize - 1 - x, kSize - 1 - y));
    if (edge < 2)
        return Colour(196, 160, 82);
    if (edge < 4)
        return Colour(92, 72, 40);
    return Colour(r, g, b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_outchat_background <assets dir>\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/pic/gui/OutChatFrame";
    ::mkdir((std::string(argv[1]) + "/pic").c_str(), 0755);
    ::mkdir((std::string(argv[1]) + "/pic/gui").c_str(), 0755);
    ::mkdir(dir.c_str(), 0755);
    CxImage image;
    if (!image.Create(kSize, kSize, 24, CXIMAGE_FORMAT_JPG)) {
        std::fprintf(stderr, "cannot make the picture\n");
        return 1;
    }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            image.SetPixelColor(x, kSize - 1 - y, Pixel(x, y));
    image.SetJpegQuality(90);
    const std::string path = dir + "/OutFrame512.jpg";
    if (!image.Save(path.c_str(), CXIMAGE_FORMAT_JPG)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
