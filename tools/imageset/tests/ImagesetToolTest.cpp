/*
 * Tests the atlas tool end to end. A small list is parsed, packed and painted, and its positions,
 * pixels and XML are checked. Bad lists must fail with a message that starts with the offending
 * line. An overfull atlas must name the image that did not fit. The shipped GameLook imageset must
 * match what the tool makes from its list, both XML and pixels.
 */
#include <gtest/gtest.h>

#include "ImagesetTool.h"

namespace {

TEST(ImagesetTool, ParsesPacksAndPaints) {
    const std::string list = R"(# comment
imageset Demo 8 4
image A 3 2 FF102030 FFFFFFFF frame
image B 4 2 FF000000 FFFFFFFF vgrad  # trailing comment
image C 2 1 80FF0000
)";
    imageset::SAtlas atlas;
    std::string error;
    ASSERT_TRUE(imageset::Parse(list, atlas, error)) << error;
    ASSERT_TRUE(imageset::Pack(atlas, error)) << error;
    ASSERT_EQ(atlas.images.size(), 3u);
    // Shelf packing with a one-pixel gap: A at 0,0; B at 4,0; C on the next shelf.
    EXPECT_EQ(atlas.images[0].x, 0);
    // A is 3 wide, so the next image starts at 3 plus a 1-pixel gap, which is 4. B, 4 wide, then
    // ends exactly at the 8-pixel edge.
    EXPECT_EQ(atlas.images[1].x, 4);
    EXPECT_EQ(atlas.images[1].y, 0);
    EXPECT_EQ(atlas.images[2].x, 0);
    // C would start at x 9, past the width, so it wraps to y = 2 (the shelf height) + 1 = 3.
    EXPECT_EQ(atlas.images[2].y, 3);
    imageset::Paint(atlas);
    auto px = [&](int x, int y) {
        const uint8_t* p = &atlas.rgba[static_cast<size_t>(y * atlas.width + x) * 4];
        // Rebuilds AARRGGBB from the stored R, G, B, A bytes, undoing Put's byte order.
        return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    EXPECT_EQ(px(0, 0), 0xFFFFFFFFu);  // frame edge
    EXPECT_EQ(px(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(px(4, 0), 0xFF000000u);  // gradient top
    // B is two rows high, so row 1 has t = 1 and takes the full edge colour.
    EXPECT_EQ(px(4, 1), 0xFFFFFFFFu);  // gradient bottom
    EXPECT_EQ(px(0, 3), 0x80FF0000u);  // solid with its own alpha
    // x 3 is the gap between A (x 0 to 2) and B (from x 4).
    EXPECT_EQ(px(3, 0), 0u);           // the gap stays clear
    const std::string xml = imageset::ImagesetXml(atlas, "Demo.png");
    EXPECT_NE(xml.find("name=\"Demo\" imagefile=\"Demo.png\""), std::string::npos);
    EXPECT_NE(xml.find("<Image name=\"C\" xPos=\"0\" yPos=\"3\" width=\"2\" height=\"1\" />"),
              std::string::npos);
}

TEST(ImagesetTool, RejectsBadListsWithTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> kCases{
        {"image A 1 1 FF000000\n", "line 1: image before imageset"},
        {"imageset S 8 8\nimage A 1 1 FF00\n", "line 2: bad colour"},
        {"imageset S 8 8\nimage A 9 1 FF000000\n", "line 2: image size out of range"},
        {"imageset S 8 8\nimage A 1 1 FF000000\nimage A 1 1 FF000000\n", "line 3: image 'A' defined twice"},
        {"imageset S 8 8\nimage A 1 1 FF000000 FF000000 wavy\n", "line 2: unknown style"},
        {"imageset ../x 8 8\n", "line 1: expected: imageset"},
        {"imageset S 0 8\n", "line 1: atlas size"},
        {"frame S\n", "line 1: unknown keyword"},
        {"# nothing\n", "line 0: no imageset line"},
    };
    for (const Case& c : kCases) {
        imageset::SAtlas atlas;
        std::string error;
        EXPECT_FALSE(imageset::Parse(c.text, atlas, error)) << c.text;
        // rfind(message, 0) == 0 checks that error starts with the expected text, so only the
        // start of each message is fixed.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(ImagesetTool, ReportsImagesThatDoNotFit) {
    imageset::SAtlas atlas;
    std::string error;
    // Each image fits by size alone. A is 3 high, so B wraps to y 3 + 1 = 4, and 4 + 2 exceeds the
    // height of 4.
    ASSERT_TRUE(imageset::Parse("imageset S 4 4\nimage A 4 3 FF000000\nimage B 4 2 FF000000\n",
                                atlas, error));
    EXPECT_FALSE(imageset::Pack(atlas, error));
    EXPECT_EQ(error, "image 'B' does not fit the atlas");
}

}  // namespace

#include <algorithm>
#include <fstream>
#include <sstream>

#include <stb_image.h>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped GameLook imageset is exactly what the tool makes from its list.
TEST(ImagesetTool, ShippedGameLookMatchesItsSource) {
    const std::string dir = std::string(IMAGESET_TEST_ASSETS) + "/datafiles/imagesets/";
    imageset::SAtlas atlas;
    std::string error;
    ASSERT_TRUE(imageset::Parse(ReadFile(dir + "GameLook.imgdef"), atlas, error)) << error;
    ASSERT_TRUE(imageset::Pack(atlas, error)) << error;
    imageset::Paint(atlas);
    EXPECT_EQ(ReadFile(dir + "GameLook.imageset"), imageset::ImagesetXml(atlas, "GameLook.png"));
    int w = 0, h = 0, n = 0;
    // Asking stb_image for four channels makes the decoded buffer line up byte for byte with rgba.
    unsigned char* pixels = stbi_load((dir + "GameLook.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, atlas.width);
    EXPECT_EQ(h, atlas.height);
    // The byte comparison runs only when the sizes match, because std::equal reads
    // atlas.rgba.size() bytes from pixels.
    if (w == atlas.width && h == atlas.height) {
        EXPECT_TRUE(std::equal(atlas.rgba.begin(), atlas.rgba.end(), pixels));
    }
    stbi_image_free(pixels);
}

}  // namespace
