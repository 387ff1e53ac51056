#pragma once
// Builds an image atlas from a readable list of flat images:
//   imageset <Name> <atlas width> <atlas height>
//   image <Name> <width> <height> <fill AARRGGBB> [<edge AARRGGBB> [solid|frame|vgrad]]
// "#" starts a comment. Images are packed on shelves in the order given.
#include <cstdint>
#include <string>
#include <vector>

namespace imageset {

struct SImageDef {
    std::string name;
    int width = 0, height = 0;
    uint32_t fill = 0, edge = 0;
    std::string style = "solid";
    int x = 0, y = 0;  // placed by Pack
};

struct SAtlas {
    std::string name;
    int width = 0, height = 0;
    std::vector<SImageDef> images;
    std::vector<uint8_t> rgba;  // width * height * 4, filled by Paint
};

// Parses the list; false with a message naming the line on bad input.
bool Parse(const std::string& text, SAtlas& atlas, std::string& error);
// Places every image; false when they do not fit the atlas.
bool Pack(SAtlas& atlas, std::string& error);
void Paint(SAtlas& atlas);
// The .imageset document for the atlas, whose picture file is imageFile.
std::string ImagesetXml(const SAtlas& atlas, const std::string& imageFile);

}  // namespace imageset
