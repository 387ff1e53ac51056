/*
 * Turns a line-based atlas list into a packed, painted RGBA picture and its .imageset XML. Calls
 * go in this order: Parse, Pack, Paint, then ImagesetXml. Parse fills the SAtlas header and its
 * image list. Pack writes each image's x and y. Paint allocates rgba and draws every image at
 * those positions. ImagesetXml reports the same names, positions and sizes. The SAtlas passed
 * along is the only state the steps share.
 */
#include "ImagesetTool.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace imageset {

namespace {

// Needs exactly eight characters read as hex AARRGGBB, and fails if strtoul stops before the end.
// For example, "80FF0000" gives alpha 0x80 and red 0xFF, while "FF00" is refused by its length.
bool ParseColour(const std::string& s, uint32_t& out) {
    if (s.size() != 8) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 16);
    if (!end || *end) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Names are 1 to 64 letters, digits, '_' or '-', so a name like "../x" is refused.
bool ValidName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Stores a packed AARRGGBB colour as the bytes R, G, B, A at pixel (x, y). The point must lie
// inside the atlas, since the index is not checked.
void Put(SAtlas& a, int x, int y, uint32_t argb) {
    uint8_t* p = &a.rgba[(static_cast<size_t>(y) * static_cast<size_t>(a.width) +
                          static_cast<size_t>(x)) * 4];
    p[0] = static_cast<uint8_t>(argb >> 16);
    p[1] = static_cast<uint8_t>(argb >> 8);
    p[2] = static_cast<uint8_t>(argb);
    p[3] = static_cast<uint8_t>(argb >> 24);
}

// Blends each 8-bit channel separately and rounds by adding 0.5 before truncating. Mixing 0x00 and
// 0xFF at t = 0.5 gives 127.5 + 0.5 = 128, which is 0x80.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f) << shift;
    }
    return out;
}

}  // namespace

bool Parse(const std::string& text, SAtlas& atlas, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // The atlas is reset first, so images from an earlier call never carry over.
    atlas = SAtlas();
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Everything from '#' onward is dropped, so comments may follow an entry. Blank and
        // comment-only lines are then skipped by the empty-word check.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        // A second imageset line replaces the name and size but keeps the images already listed.
        if (kind == "imageset") {
            if (!(words >> atlas.name >> atlas.width >> atlas.height) || !ValidName(atlas.name))
                return fail("expected: imageset <Name> <width> <height>");
            if (atlas.width < 1 || atlas.height < 1 || atlas.width > 4096 || atlas.height > 4096)
                return fail("atlas size must be 1 to 4096 pixels");
        } else if (kind == "image") {
            if (atlas.name.empty()) return fail("image before imageset");
            SImageDef d;
            std::string fill, edge;
            if (!(words >> d.name >> d.width >> d.height >> fill) || !ValidName(d.name))
                return fail("expected: image <Name> <width> <height> <fill> [<edge> [style]]");
            // Each image must fit the atlas on its own; whether they all fit together is left to
            // Pack.
            if (d.width < 1 || d.height < 1 || d.width > atlas.width || d.height > atlas.height)
                return fail("image size out of range");
            if (!ParseColour(fill, d.fill)) return fail("bad colour '" + fill + "'");
            // With no edge colour the edge equals the fill, so frame and vgrad then draw a solid
            // block. A style can only be given after an edge.
            d.edge = d.fill;
            if (words >> edge && !ParseColour(edge, d.edge)) return fail("bad colour '" + edge + "'");
            if (words >> d.style && d.style != "solid" && d.style != "frame" && d.style != "vgrad")
                return fail("unknown style '" + d.style + "'");
            // A linear scan over the earlier images rejects a repeated name.
            for (const SImageDef& other : atlas.images)
                if (other.name == d.name) return fail("image '" + d.name + "' defined twice");
            atlas.images.push_back(d);
        } else {
            return fail("unknown keyword '" + kind + "'");
        }
    }
    if (atlas.name.empty()) {
        lineNo = 0;
        return fail("no imageset line");
    }
    return true;
}

bool Pack(SAtlas& atlas, std::string& error) {
    // Shelves, one pixel apart so that filtering never bleeds one image into the next.
    int x = 0, y = 0, shelf = 0;
    for (SImageDef& d : atlas.images) {
        // Wrapping starts a new shelf one pixel below the tallest image so far. In an 8-wide
        // atlas, widths 3, 4 and 2 place the first two at x 0 and x 4. The third would start at x
        // 9, so it wraps to y 2 + 1 = 3 if the shelf is 2 high.
        if (x + d.width > atlas.width) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        // Only height can fail here, because Parse already refused any image wider than the atlas,
        // so a wrapped image at x 0 always fits across.
        if (y + d.height > atlas.height) {
            error = "image '" + d.name + "' does not fit the atlas";
            return false;
        }
        d.x = x;
        d.y = y;
        x += d.width + 1;
        if (d.height > shelf) shelf = d.height;
    }
    return true;
}

void Paint(SAtlas& atlas) {
    // Pixels that no image covers, including the one-pixel gaps, stay zero, which is transparent
    // black.
    atlas.rgba.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height) * 4, 0);
    for (const SImageDef& d : atlas.images) {
        for (int j = 0; j < d.height; ++j) {
            for (int i = 0; i < d.width; ++i) {
                uint32_t c = d.fill;
                if (d.style == "frame") {
                    if (i == 0 || j == 0 || i == d.width - 1 || j == d.height - 1) c = d.edge;
                } else if (d.style == "vgrad") {
                    // t runs from 0 on the top row to 1 on the bottom row. A one-row image avoids
                    // dividing by zero and uses the fill alone.
                    c = Mix(d.fill, d.edge,
                            d.height > 1 ? static_cast<float>(j) / static_cast<float>(d.height - 1) : 0.0f);
                }
                Put(atlas, d.x + i, d.y + j, c);
            }
        }
    }
}

std::string ImagesetXml(const SAtlas& atlas, const std::string& imageFile) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" ?>\n";
    // Names need no escaping because Parse allows only letters, digits, '_' and '-'.
    out << "<Imageset version=\"2\" name=\"" << atlas.name << "\" imagefile=\"" << imageFile
        << "\" nativeHorzRes=\"800\" nativeVertRes=\"600\" autoScaled=\"false\">\n";
    for (const SImageDef& d : atlas.images)
        out << "    <Image name=\"" << d.name << "\" xPos=\"" << d.x << "\" yPos=\"" << d.y
            << "\" width=\"" << d.width << "\" height=\"" << d.height << "\" />\n";
    out << "</Imageset>\n";
    return out.str();
}

}  // namespace imageset
