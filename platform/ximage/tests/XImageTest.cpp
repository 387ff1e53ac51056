/*
 * Exercises the CxImage container and the CxMemFile memory stream through gtest cases grouped by
 * codecs, pixels, geometry and memory files. Helpers in the anonymous namespace build a gradient
 * whose pixels all differ, read pixels with rows counted from the top while the container counts
 * from the bottom, compare images channel by channel, and copy an encoded buffer into a vector
 * before freeing it. Codec cases decode both with the expected type and with
 * CXIMAGE_FORMAT_UNKNOWN, so signature detection is checked as well as the direct decoder. Failure
 * cases start from a valid 2 x 2 picture so they can check that a refused decode leaves it intact.
 * TempDir gives file tests a directory per process and test, removed when it is destroyed.
 */
#include "ximage/XImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Colours are written as 0x00RRGGBB, the way callers read a pixel as one value.
uint32_t Packed(RGBQUAD c)
{
    // memcpy takes the four bytes in field order blue, green, red, reserved; on a little-endian
    // host blue lands in the low byte.
    uint32_t v = 0;
    std::memcpy(&v, &c, sizeof v);
    // The mask drops rgbReserved, so alpha never affects a colour comparison.
    return v & 0x00FFFFFF;
}

RGBQUAD Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0)
{
    // RGBQUAD holds blue, green, red and reserved in that order, so the arguments are reversed
    // here; alpha defaults to 0.
    return RGBQUAD{b, g, r, a};
}

// A picture whose every pixel differs: red from x, green from y, blue fixed.
// Rows are named as seen (top = 0); the container counts them from the bottom.
CxImage Gradient(uint32_t w, uint32_t h, bool alpha)
{
    CxImage img;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void.
    EXPECT_NE(img.Create(w, h, 24, CXIMAGE_FORMAT_BMP), nullptr);
    if (alpha)
        img.AlphaCreate();
    for (uint32_t vy = 0; vy < h; ++vy)
        for (uint32_t x = 0; x < w; ++x) {
            // Flips the row: with h = 45, the top row vy = 0 is stored as y = 44.
            const auto y = int32_t(h - 1 - vy);
            // Red is x*3 and green vy*5, wrapping at 256; for 67 x 45 they peak at 198 and 220, so
            // nothing wraps in the round-trip test.
            img.SetPixelColor(int32_t(x), y, Rgb(uint8_t(x * 3), uint8_t(vy * 5), 0x80));
            if (alpha)
                img.AlphaSet(int32_t(x), y, uint8_t(x * 3 + vy));
        }
    return img;
}

// The colour seen at column x, row vy counted from the top.
RGBQUAD Seen(const CxImage& img, uint32_t x, uint32_t vy)
{
    // Passing false leaves rgbReserved at 0 rather than filling it with alpha, as
    // AlphaReadsAsReservedByteOnlyWhenAsked shows.
    return img.GetPixelColor(int32_t(x), int32_t(img.GetHeight() - 1 - vy), false);
}

uint8_t SeenAlpha(const CxImage& img, uint32_t x, uint32_t vy)
{
    return img.AlphaGet(int32_t(x), int32_t(img.GetHeight() - 1 - vy));
}

int MaxDiff(const CxImage& a, const CxImage& b)
{
    // The loops follow a's dimensions, so b must be at least as large; alpha is ignored, and both
    // images use stored row order.
    int worst = 0;
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x) {
            const RGBQUAD p = a.GetPixelColor(int32_t(x), int32_t(y), false);
            const RGBQUAD q = b.GetPixelColor(int32_t(x), int32_t(y), false);
            worst = std::max({worst, std::abs(p.rgbRed - q.rgbRed), std::abs(p.rgbGreen - q.rgbGreen),
                              std::abs(p.rgbBlue - q.rgbBlue)});
        }
    return worst;
}

std::vector<uint8_t> EncodeToVector(CxImage& img, uint32_t type)
{
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    // Encode allocates the buffer and sets size; a failure returns an empty vector, which callers
    // treat as an encode error.
    if (!img.Encode(buffer, size, type))
        return {};
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer); // the buffer belongs to the caller, released with free()
    return out;
}

// A 3 x 2 GIF, palette red, green, blue, white; index 3 is transparent.
// Rows as seen: red green blue / white red green.
const std::vector<uint8_t> kGif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0x81, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x03, 0x00, 0x2C,
    0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04, 0x44, 0xA8, 0x11, 0x29, 0x00, 0x3B};

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        // Combining the process id and the test name keeps concurrent runs and tests apart;
        // current_test_info is only non-null while a test is running, so TempDir must be built
        // inside one.
        path = std::filesystem::temp_directory_path() /
               ("ximage-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
    }
    // remove_all also deletes every file the test saved into the directory.
    ~TempDir() { std::filesystem::remove_all(path); }
};

} // namespace

// --- Codecs ---------------------------------------------------------------

TEST(XImageCodecs, RoundTripsThroughEveryWritableFormat)
{
    struct Case {
        const char* name;
        uint32_t type;
        bool alpha;       // written with an alpha plane
        bool keepsAlpha;  // the format carries it back
        int tolerance;    // lossy formats differ a little
    };
    // The case "bmp drops alpha" writes a plane that BMP does not carry, so the decoded image must
    // have none.
    const std::vector<Case> kCases{
        {"bmp", CXIMAGE_FORMAT_BMP, false, false, 0}, {"png", CXIMAGE_FORMAT_PNG, false, false, 0},
        {"png+alpha", CXIMAGE_FORMAT_PNG, true, true, 0}, {"tga", CXIMAGE_FORMAT_TGA, false, false, 0},
        {"tga+alpha", CXIMAGE_FORMAT_TGA, true, true, 0}, {"jpg", CXIMAGE_FORMAT_JPG, false, false, 24},
        {"jna+alpha", CXIMAGE_FORMAT_JNA, true, true, 24}, {"bmp drops alpha", CXIMAGE_FORMAT_BMP, true, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Odd width: rows of the pixel buffer are padded, encoders must not see the padding.
        CxImage src = Gradient(67, 45, c.alpha);
        const std::vector<uint8_t> bytes = EncodeToVector(src, c.type);
        ASSERT_FALSE(bytes.empty()) << src.GetLastError();
        // Each encoding is decoded twice, once with its own type and once with detection, and both
        // must report c.type.
        for (uint32_t asked : {c.type, uint32_t{CXIMAGE_FORMAT_UNKNOWN}}) {
            CxImage back;
            ASSERT_TRUE(back.Decode(bytes.data(), uint32_t(bytes.size()), asked)) << back.GetLastError();
            EXPECT_EQ(back.GetType(), c.type);
            ASSERT_EQ(back.GetWidth(), 67u);
            ASSERT_EQ(back.GetHeight(), 45u);
            EXPECT_LE(MaxDiff(src, back), c.tolerance);
            // Orientation: the top-left pixel stays top-left.
            EXPECT_NEAR(Seen(back, 66, 0).rgbRed, 198, c.tolerance);
            // The bottom-left green is 44*5 = 220; rows flipped upside down would read 0.
            EXPECT_NEAR(Seen(back, 0, 44).rgbGreen, 220, c.tolerance);
            EXPECT_EQ(back.AlphaIsValid(), c.keepsAlpha);
            if (c.keepsAlpha) {
                EXPECT_EQ(SeenAlpha(back, 0, 0), 0);
                // Matches the gradient's alpha at the bottom-right, 198 + 44 = 242.
                EXPECT_EQ(SeenAlpha(back, 66, 44), 198 + 44);
            }
        }
    }
}

TEST(XImageCodecs, GifLoadsWithItsTransparentIndex)
{
    CxImage img;
    // Type 0 asks for detection.
    ASSERT_TRUE(img.Decode(kGif.data(), uint32_t(kGif.size()), 0)) << img.GetLastError();
    EXPECT_EQ(img.GetType(), uint32_t{CXIMAGE_FORMAT_GIF});
    ASSERT_EQ(img.GetWidth(), 3u);
    ASSERT_EQ(img.GetHeight(), 2u);
    const uint32_t kSeen[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0xFF0000, 0x00FF00}};
    for (uint32_t vy = 0; vy < 2; ++vy)
        for (uint32_t x = 0; x < 3; ++x) {
            // The bottom-left pixel uses palette index 3, the transparent one, so its colour is
            // not checked.
            const bool clear = vy == 1 && x == 0;
            // With height 2, the top row vy = 0 is stored as y = 1.
            const int32_t y = int32_t(1 - vy);
            if (!clear) {
                EXPECT_EQ(Packed(img.GetPixelColor(int32_t(x), y, true)), kSeen[vy][x]) << x << "," << vy;
            }
            EXPECT_EQ(img.IsTransparent(int32_t(x), y), clear) << x << "," << vy;
            // The transparent index reads back as alpha 0 and every other pixel as 255.
            EXPECT_EQ(img.AlphaGet(int32_t(x), y), clear ? 0 : 255);
        }
    // With no coordinates, IsTransparent reports whether the picture has any transparency at all.
    EXPECT_TRUE(img.IsTransparent());
}

// 32-bit files written by other tools: every pixel's own alpha comes back, whatever the
// row order, packing or alpha-bits field of the header says.
TEST(XImageCodecs, ThirtyTwoBitFilesKeepTheirAlpha)
{
    // A 3 x 2 TGA header: type, width, height, descriptor (alpha bits, top-down flag).
    auto tga = [](uint8_t type, uint8_t desc, const std::vector<uint8_t>& data) {
        // The TGA header is 18 bytes: bytes 2 type, 12-13 width 3 and 14-15 height 2
        // little-endian, 16 bits per pixel 32, 17 descriptor. Type 2 is uncompressed true colour
        // and 10 is run-length; in the descriptor, 0x20 marks top-down rows and the low four bits
        // give the alpha bits, so 0x28 is top-down with 8 bits.
        const uint8_t header[18]{0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, desc};
        std::vector<uint8_t> f(sizeof header + data.size());
        std::copy(header, header + sizeof header, f.begin());
        std::copy(data.begin(), data.end(), f.begin() + sizeof header);
        return f;
    };
    // Pixels as B G R A, rows as seen (top first): alphas 0 10 128 / 255 254 77.
    const std::vector<uint8_t> top{1, 2, 3, 0, 4, 5, 6, 10, 7, 8, 9, 128};
    const std::vector<uint8_t> bottom{10, 11, 12, 255, 13, 14, 15, 254, 16, 17, 18, 77};
    auto rows = [](const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) {
        std::vector<uint8_t> v = first;
        v.insert(v.end(), second.begin(), second.end());
        return v;
    };
    // Run-length: the bottom row as a raw packet of three, the top as a raw one and a run of two.
    const std::vector<uint8_t> rle{0x02, 10, 11, 12, 255, 13, 14, 15, 254, 16, 17, 18, 77,
                                   0x00, 1,  2,  3,  0,   0x81, 9, 9, 9, 10};
    // The repeated pixel carries alpha 10, so the top row's alphas become 0, 10, 10.
    const uint8_t kRleTop[3] = {0, 10, 10};
    // A 32-bit BMP (bottom-up, no compression) with the same pixels.
    std::vector<uint8_t> bmp{'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,
                             1, 0, 32, 0, 0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A positive BMP height stores the bottom row first.
    const std::vector<uint8_t> bmpPixels = rows(bottom, top);
    bmp.insert(bmp.end(), bmpPixels.begin(), bmpPixels.end());

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t type;
        // Points at kTop or kRleTop, which live until the loop ends.
        const uint8_t* topAlpha; // differs from the plain rows for the run
    };
    const uint8_t kTop[3] = {0, 10, 128};
    const std::vector<Case> kCases{
        {"raw, bottom-up, 8 alpha bits", tga(2, 8, rows(bottom, top)), CXIMAGE_FORMAT_TGA, kTop},
        {"raw, top-down", tga(2, 0x28, rows(top, bottom)), CXIMAGE_FORMAT_TGA, kTop},
        {"raw, alpha bits left at 0", tga(2, 0, rows(bottom, top)), CXIMAGE_FORMAT_TGA, kTop},
        {"run-length", tga(10, 8, rle), CXIMAGE_FORMAT_TGA, kRleTop},
        {"bmp", bmp, CXIMAGE_FORMAT_BMP, kTop},
    };
    const uint8_t kBottom[3] = {255, 254, 77};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (uint32_t asked : {c.type, uint32_t{CXIMAGE_FORMAT_UNKNOWN}}) {
            CxImage img;
            ASSERT_TRUE(img.Decode(c.file.data(), uint32_t(c.file.size()), asked)) << img.GetLastError();
            ASSERT_EQ(img.GetWidth(), 3u);
            ASSERT_EQ(img.GetHeight(), 2u);
            ASSERT_TRUE(img.AlphaIsValid());
            for (uint32_t x = 0; x < 3; ++x) {
                EXPECT_EQ(SeenAlpha(img, x, 0), c.topAlpha[x]) << x;
                EXPECT_EQ(SeenAlpha(img, x, 1), kBottom[x]) << x;
                // Row 1 is the top row here, and true puts the alpha into rgbReserved.
                EXPECT_EQ(img.GetPixelColor(int32_t(x), 1, true).rgbReserved, c.topAlpha[x]) << x;
            }
            // The bottom-right pixel is stored as bytes 16, 17, 18 in B G R order, giving red
            // 0x12, green 0x11, blue 0x10.
            EXPECT_EQ(Packed(Seen(img, 2, 1)), 0x121110u);
            // Only alpha 0 counts as transparent: pixel (1, 1) has alpha 10 and is not
            // transparent.
            EXPECT_TRUE(img.IsTransparent(0, 1));
            EXPECT_FALSE(img.IsTransparent(1, 1));
        }
    }
}

TEST(XImageCodecs, LoadsFromFilesByNameAndDetectsTheFormat)
{
    TempDir dir;
    CxImage src = Gradient(4, 3, false);
    const std::string png = (dir.path / "pic.png").string();
    // A non-ASCII file name checks that names are not limited to ASCII.
    const std::string gif = (dir.path / "头像.gif").string();
    ASSERT_TRUE(src.Save(png.c_str(), CXIMAGE_FORMAT_PNG));
    std::ofstream(gif, std::ios::binary).write(reinterpret_cast<const char*>(kGif.data()), std::streamsize(kGif.size()));

    CxImage a;
    ASSERT_TRUE(a.Load(png.c_str(), 0));
    EXPECT_EQ(a.GetType(), uint32_t{CXIMAGE_FORMAT_PNG});
    EXPECT_EQ(MaxDiff(src, a), 0);

    CxImage b;
    const std::string base = dir.path.string();
    // Widening byte by byte only works because every character is ASCII; the non-ASCII part is
    // appended as a wide literal.
    std::wstring wide(base.begin(), base.end()); // the temp path is ASCII
    wide += L"/头像.gif";
    // This goes through the wide-character overload of Load.
    ASSERT_TRUE(b.Load(wide.c_str(), 0)) << b.GetLastError();
    EXPECT_EQ(b.GetType(), uint32_t{CXIMAGE_FORMAT_GIF});

    CxImage missing;
    EXPECT_FALSE(missing.Load((dir.path / "none.png").string().c_str(), 0));
    // A failed load of an empty image leaves it empty.
    EXPECT_FALSE(missing.IsValid());
}

TEST(XImageCodecs, BadDataIsRefusedAndLeavesTheImageAlone)
{
    CxImage good = Gradient(4, 4, false);
    const std::vector<uint8_t> png = EncodeToVector(good, CXIMAGE_FORMAT_PNG);
    const std::vector<uint8_t> jpg = EncodeToVector(good, CXIMAGE_FORMAT_JPG);
    // Files the signature check does not know fall to TGA: only the TGA decoder may see them.
    std::vector<uint8_t> jpgAfterByte{0xFF};
    jpgAfterByte.insert(jpgAfterByte.end(), jpg.begin(), jpg.end());
    const std::string pnmText = "P6\n2 2\n255\n";
    std::vector<uint8_t> pnm(pnmText.begin(), pnmText.end());
    // 12 bytes give the 2 x 2 x 3 samples the PNM header promises.
    pnm.resize(pnm.size() + 12, 0x80);
    const std::string hdrText = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n";
    std::vector<uint8_t> hdr(hdrText.begin(), hdrText.end());
    hdr.insert(hdr.end(), {128, 64, 32, 128, 128, 64, 32, 128});
    // Headers declaring far more pixels than their few bytes can describe.
    std::vector<uint8_t> tgaHuge{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x18, 0x18, 0x18, 24, 0};
    tgaHuge.resize(155, 0x18);
    // Width and height 0x0FA0 = 4000, with a 24-bit depth, in a 90-byte file.
    std::vector<uint8_t> bmpHuge{'B', 'M', 90, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                 0xA0, 0x0F, 0, 0, 0xA0, 0x0F, 0, 0, 1, 0, 24, 0};
    bmpHuge.resize(90, 0);
    const std::vector<uint8_t> gifHuge{'G', 'I', 'F', '8', '9', 'a', 0x03, 0x1F, 0x1F, 0x1F, 0x00, 0x02, 0x00, 0x81,
                                       0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x32, 0xFF,
                                       0xFF, 0xF9, 0x21, 0x04, 0x01, 0x00, 0x00, 0x03, 0x93, 0x2C, 0x00, 0x00, 0x00};
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        uint32_t type;
    };
    const std::vector<Case> kCases{
        {"tga data cannot fill 6168 x 6168", tgaHuge, CXIMAGE_FORMAT_TGA},
        {"tga data cannot fill 6168 x 6168, detect", tgaHuge, 0},
        {"bmp data cannot fill 4000 x 4000", bmpHuge, CXIMAGE_FORMAT_BMP},
        {"gif data cannot fill 7939 x 7967", gifHuge, CXIMAGE_FORMAT_GIF},
        {"jpeg after an extra byte, detect", jpgAfterByte, 0},
        {"jpeg after an extra byte as tga", jpgAfterByte, CXIMAGE_FORMAT_TGA},
        {"pnm, detect", pnm, 0},
        {"pnm as tga", pnm, CXIMAGE_FORMAT_TGA},
        {"hdr, detect", hdr, 0},
        {"hdr as tga", hdr, CXIMAGE_FORMAT_TGA},
        {"garbage, detect", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)), CXIMAGE_FORMAT_PNG},
        {"truncated jpeg", std::vector<uint8_t>(jpg.begin(), jpg.begin() + 40), CXIMAGE_FORMAT_JPG},
        {"png asked as jpeg", png, CXIMAGE_FORMAT_JPG},
        {"png asked as bmp", png, CXIMAGE_FORMAT_BMP},
        {"gif asked as tga", kGif, CXIMAGE_FORMAT_TGA},
        {"bmp header only", {'B', 'M', 0, 0, 0, 0}, 0},
        {"unknown type", png, 99},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starting from a valid picture lets the checks below confirm that a refused decode does
        // not disturb it.
        CxImage img = Gradient(2, 2, false);
        EXPECT_FALSE(img.Decode(c.data.data(), uint32_t(c.data.size()), c.type));
        // Every refusal must leave a non-empty error message.
        EXPECT_STRNE(img.GetLastError(), "");
        // A failed load keeps the picture that was there.
        EXPECT_EQ(img.GetWidth(), 2u);
        EXPECT_TRUE(img.IsValid());
    }
}

TEST(XImageCodecs, EncodeRefusesWhatItCannotWrite)
{
    CxImage empty;
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(empty.Encode(buffer, size, CXIMAGE_FORMAT_PNG));
    // A refused encode of an empty image leaves the caller's pointer null, so there is nothing to
    // free.
    EXPECT_EQ(buffer, nullptr);

    CxImage img = Gradient(2, 2, false);
    // GIF is not among the writable formats in the round-trip cases, and encoding to it is
    // refused.
    EXPECT_FALSE(img.Encode(buffer, size, CXIMAGE_FORMAT_GIF));
    EXPECT_STRNE(img.GetLastError(), "");
    EXPECT_FALSE(img.Save("/nonexistent-dir/x.png", CXIMAGE_FORMAT_PNG));
}

TEST(XImageCodecs, TypeFromName)
{
    struct Case {
        const char* name;
        uint32_t type;
    };
    // Matching ignores case, a name with a directory part resolves to its extension's type, and
    // unknown, empty or partial names give 0.
    const std::vector<Case> kCases{
        {"bmp", 1}, {"JPG", 3}, {"jpeg", 3}, {"jpe", 3}, {"JFIF", 3}, {"gif", 2}, {"Png", 4},
        {"tga", 7}, {"jna", 20}, {"JNA", 20}, {"x/head001h.jna", 20}, {"tif", 0}, {"", 0}, {"jn", 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CxImage::GetTypeIdFromName(c.name), c.type) << c.name;
    EXPECT_EQ(CxImage::GetTypeIdFromName(nullptr), 0u);
}

// --- Pixels, palette and transparency ----------------------------------

TEST(XImagePixels, CreateRoundsDepthsAndStartsBlack)
{
    struct Case {
        uint32_t asked;
        uint16_t bpp;
        uint32_t colours;
    };
    // Asked depths round up to 1, 4, 8 or 24; every depth of 16 or more becomes 24 bits with no
    // palette, so the colour count is 0.
    const std::vector<Case> kCases{{0, 1, 2}, {1, 1, 2}, {3, 4, 16}, {8, 8, 256}, {16, 24, 0}, {24, 24, 0}, {32, 24, 0}};
    for (const Case& c : kCases) {
        CxImage img;
        ASSERT_NE(img.Create(5, 3, c.asked), nullptr) << c.asked;
        EXPECT_EQ(img.GetBpp(), c.bpp) << c.asked;
        EXPECT_EQ(img.GetNumColors(), c.colours) << c.asked;
        // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16.
        EXPECT_EQ(img.GetEffWidth() % 4, 0u);
        EXPECT_EQ(Packed(img.GetPixelColor(4, 2)), 0u);
    }
    CxImage none;
    EXPECT_EQ(none.Create(0, 3, 24), nullptr);
    // 2^20 by 2^20 pixels is refused; so is zero width above, and the image stays invalid.
    EXPECT_EQ(none.Create(1u << 20, 1u << 20, 24), nullptr); // beyond the memory bound
    EXPECT_FALSE(none.IsValid());
}

TEST(XImagePixels, RowsCountFromTheBottomAndOutsideReadsNothing)
{
    CxImage img;
    ASSERT_NE(img.Create(2, 2, 24), nullptr);
    img.SetPixelColor(0, 0, Rgb(0x12, 0x34, 0x56));
    // Row 0 is the bottom row: its first byte in the buffer is at the start.
    const uint8_t* bottom = img.GetBits(0);
    EXPECT_EQ(bottom[0], 0x56);
    EXPECT_EQ(bottom[2], 0x12);
    EXPECT_EQ(Packed(img.GetPixelColor(0, 0)), 0x123456u);
    // A row index equal to the height gets no pointer.
    EXPECT_EQ(img.GetBits(2), nullptr);

    // For coordinates outside the picture, writes are dropped, colour and alpha read as 0, and
    // nothing is transparent.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        img.SetPixelColor(x, y, Rgb(1, 2, 3)); // ignored
        EXPECT_EQ(Packed(img.GetPixelColor(x, y)), 0u);
        EXPECT_EQ(img.AlphaGet(x, y), 0);
        EXPECT_FALSE(img.IsTransparent(x, y));
    }
}

TEST(XImagePixels, AlphaReadsAsReservedByteOnlyWhenAsked)
{
    CxImage img = Gradient(2, 2, false);
    // Without a plane there is no transparency from alpha.
    EXPECT_EQ(img.AlphaGet(0, 0), 0); // no plane: 0
    EXPECT_FALSE(img.IsTransparent(0, 0));
    ASSERT_TRUE(img.AlphaCreate());
    EXPECT_EQ(img.AlphaGet(1, 1), 255); // a new plane is opaque
    img.AlphaSet(1, 1, 0);
    EXPECT_TRUE(img.IsTransparent(1, 1));
    EXPECT_FALSE(img.IsTransparent(0, 1));
    img.AlphaSet(0, 1, 77);
    EXPECT_EQ(img.GetPixelColor(0, 1, true).rgbReserved, 77);
    EXPECT_EQ(img.GetPixelColor(0, 1, false).rgbReserved, 0);
    img.AlphaDelete();
    EXPECT_FALSE(img.AlphaIsValid());
    // Deleting the plane removes transparency that came from alpha.
    EXPECT_FALSE(img.IsTransparent(1, 1));
}

TEST(XImagePixels, TransparencyByIndexAndByColour)
{
    CxImage pal;
    ASSERT_NE(pal.Create(2, 1, 8), nullptr);
    pal.SetPaletteColor(5, Rgb(9, 9, 9));
    // Pixel (1, 0) uses index 5; pixel (0, 0) keeps index 0 from a fresh image.
    pal.SetPixelIndex(1, 0, 5);
    EXPECT_FALSE(pal.IsTransparent());
    pal.SetTransIndex(5);
    EXPECT_TRUE(pal.IsTransparent());
    EXPECT_TRUE(pal.IsTransparent(1, 0));
    EXPECT_FALSE(pal.IsTransparent(0, 0));
    // The transparent colour is the palette entry at the transparent index.
    EXPECT_EQ(Packed(pal.GetTransColor()), 0x090909u);
    EXPECT_EQ(Packed(pal.GetPixelColor(1, 0)), 0x090909u);
    // Turning it to 24 bits keeps the see-through pixel see-through.
    ASSERT_TRUE(pal.IncreaseBpp(24));
    EXPECT_EQ(pal.GetBpp(), 24);
    EXPECT_TRUE(pal.IsTransparent(1, 0));
    EXPECT_FALSE(pal.IsTransparent(0, 0));

    // RGBtoRGBQUAD reads red from the low byte: 0x00332211 gives red 0x11, green 0x22 and blue
    // 0x33, which packs to 0x112233.
    EXPECT_EQ(Packed(CxImage::RGBtoRGBQUAD(0x00332211)), 0x112233u);
    EXPECT_EQ(CxImage::RGBQUADtoRGB(Rgb(0x11, 0x22, 0x33)), 0x00332211u);
}

TEST(XImagePixels, CopyAndTransfer)
{
    CxImage a = Gradient(3, 2, true);
    // The copy constructor duplicates the pixels, so a later change to b does not show in a.
    CxImage b(a);
    b.SetPixelColor(0, 0, Rgb(1, 1, 1));
    EXPECT_NE(Packed(a.GetPixelColor(0, 0)), 0x010101u); // a deep copy
    CxImage c;
    // Transfer moves the pixels and the alpha plane into c and leaves b invalid.
    c.Transfer(b);
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(c.GetWidth(), 3u);
    EXPECT_TRUE(c.AlphaIsValid());
    EXPECT_EQ(Packed(c.GetPixelColor(0, 0)), 0x010101u);
}

// --- Geometry -------------------------------------------------------------

TEST(XImageGeometry, QuarterTurnsMoveCornersTheRightWay)
{
    // 3 wide, 2 high, as seen:  A B C
    //                           D E F
    struct Case {
        const char* name;
        // Each turn takes an optional destination; with null, the image turns in place.
        bool (CxImage::*turn)(CxImage*);
        uint32_t w, h;
        std::vector<std::vector<char>> seen;
    };
    const std::vector<Case> kCases{
        {"right", &CxImage::RotateRight, 2, 3, {{'D', 'A'}, {'E', 'B'}, {'F', 'C'}}},
        {"left", &CxImage::RotateLeft, 2, 3, {{'C', 'F'}, {'B', 'E'}, {'A', 'D'}}},
        {"half", &CxImage::Rotate180, 3, 2, {{'F', 'E', 'D'}, {'C', 'B', 'A'}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (bool intoOther : {false, true}) {
            CxImage img;
            ASSERT_NE(img.Create(3, 2, 24), nullptr);
            img.AlphaCreate();
            const char kLetters[2][3] = {{'A', 'B', 'C'}, {'D', 'E', 'F'}};
            for (uint32_t vy = 0; vy < 2; ++vy)
                for (uint32_t x = 0; x < 3; ++x) {
                    // The letter's code goes into red and alpha alike, so the checks below confirm
                    // that both planes move together.
                    img.SetPixelColor(int32_t(x), int32_t(1 - vy), Rgb(uint8_t(kLetters[vy][x]), 0, 0));
                    img.AlphaSet(int32_t(x), int32_t(1 - vy), uint8_t(kLetters[vy][x]));
                }
            CxImage other;
            ASSERT_TRUE((img.*c.turn)(intoOther ? &other : nullptr));
            const CxImage& out = intoOther ? other : img;
            if (intoOther) {
                // When a destination is given, the source keeps its 3 x 2 shape.
                EXPECT_EQ(img.GetWidth(), 3u); // the source is left as it was
            }
            ASSERT_EQ(out.GetWidth(), c.w);
            ASSERT_EQ(out.GetHeight(), c.h);
            for (uint32_t vy = 0; vy < c.h; ++vy)
                for (uint32_t x = 0; x < c.w; ++x) {
                    EXPECT_EQ(Seen(out, x, vy).rgbRed, uint8_t(c.seen[vy][x])) << x << "," << vy;
                    EXPECT_EQ(SeenAlpha(out, x, vy), uint8_t(c.seen[vy][x])) << x << "," << vy;
                }
        }
    }
}

TEST(XImageGeometry, ExpandPadsCentredWithTheCanvasColour)
{
    struct Case {
        uint32_t w, h, newx, newy;
        uint32_t left, top; // where the picture lands, as seen
    };
    // The picture lands at half the added space, rounded down: 2 x 2 in 4 x 6 at (1, 2), 2 x 3 in
    // 5 x 3 at left (5 - 2) / 2 = 1. Expanding to the same size changes nothing.
    const std::vector<Case> kCases{{2, 2, 4, 6, 1, 2}, {2, 3, 5, 3, 1, 0}, {3, 1, 3, 4, 0, 1}, {2, 2, 2, 2, 0, 0}};
    // 0x00FF00FF packs red and blue at full, magenta.
    const RGBQUAD canvas = CxImage::RGBtoRGBQUAD(0x00FF00FF);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << c.newx << "x" << c.newy);
        CxImage img = Gradient(c.w, c.h, true);
        const CxImage before(img);
        ASSERT_TRUE(img.Expand(int32_t(c.newx), int32_t(c.newy), canvas));
        ASSERT_EQ(img.GetWidth(), c.newx);
        ASSERT_EQ(img.GetHeight(), c.newy);
        for (uint32_t vy = 0; vy < c.newy; ++vy)
            for (uint32_t x = 0; x < c.newx; ++x) {
                const bool inside = x >= c.left && x < c.left + c.w && vy >= c.top && vy < c.top + c.h;
                const RGBQUAD want = inside ? Seen(before, x - c.left, vy - c.top) : canvas;
                EXPECT_EQ(Packed(Seen(img, x, vy)), Packed(want)) << x << "," << vy;
                // Padding gets alpha 0, so the added border is transparent.
                EXPECT_EQ(SeenAlpha(img, x, vy), inside ? SeenAlpha(before, x - c.left, vy - c.top) : 0);
            }
    }
    CxImage small = Gradient(4, 4, false);
    // A smaller target in either dimension is refused, and the image keeps its width.
    EXPECT_FALSE(small.Expand(3, 8, canvas));
    EXPECT_EQ(small.GetWidth(), 4u);
}

TEST(XImageGeometry, ResampleNearestAndSmooth)
{
    CxImage img = Gradient(2, 2, true);
    const CxImage before(img);
    // Mode 1 copies the nearest pixel: 2 to 4 repeats each column twice and 2 to 6 each row three
    // times, hence source x/2, vy/3.
    ASSERT_TRUE(img.Resample(4, 6, 1));
    ASSERT_EQ(img.GetWidth(), 4u);
    ASSERT_EQ(img.GetHeight(), 6u);
    for (uint32_t vy = 0; vy < 6; ++vy)
        for (uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(Packed(Seen(img, x, vy)), Packed(Seen(before, x / 2, vy / 3))) << x << "," << vy;
            EXPECT_EQ(SeenAlpha(img, x, vy), SeenAlpha(before, x / 2, vy / 3));
        }

    // Smooth scaling of a flat picture stays flat; halving averages.
    CxImage flat;
    ASSERT_NE(flat.Create(4, 4, 24), nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            flat.SetPixelColor(x, y, (x % 2) != 0 ? Rgb(200, 200, 200) : Rgb(100, 100, 100));
    CxImage half;
    ASSERT_TRUE(flat.Resample(2, 2, 0, &half));
    // With a destination given, the source keeps its size.
    EXPECT_EQ(flat.GetWidth(), 4u);
    EXPECT_NEAR(half.GetPixelColor(0, 0).rgbRed, 150, 1);

    // A zero target size and an empty source are both refused.
    EXPECT_FALSE(img.Resample(0, 3, 1));
    CxImage empty;
    EXPECT_FALSE(empty.Resample(3, 3, 1));
}

TEST(XImageGeometry, HeadPictureSequence)
{
    // Load, fit into a square by scaling and padding, turn, and encode in the
    // picture's own format: the path the head-picture upload takes.
    CxImage src = Gradient(40, 20, false);
    const std::vector<uint8_t> jpg = EncodeToVector(src, CXIMAGE_FORMAT_JPG);
    CxImage img;
    ASSERT_TRUE(img.Decode(jpg.data(), uint32_t(jpg.size()), 0));
    ASSERT_EQ(img.GetType(), uint32_t{CXIMAGE_FORMAT_JPG});
    // 40 x 20 to 32 x 16 keeps the 2:1 shape.
    ASSERT_TRUE(img.Resample(32, 16, 1));
    // Padding to 32 x 32 adds 8 black rows above and below.
    ASSERT_TRUE(img.Expand(32, 32, CxImage::RGBtoRGBQUAD(0)));
    // A left turn followed by a right turn restores the orientation.
    ASSERT_TRUE(img.RotateLeft());
    ASSERT_TRUE(img.RotateRight());
    const std::vector<uint8_t> out = EncodeToVector(img, img.GetType());
    CxImage back;
    ASSERT_TRUE(back.Decode(out.data(), uint32_t(out.size()), CXIMAGE_FORMAT_JPG));
    EXPECT_EQ(back.GetWidth(), 32u);
    EXPECT_EQ(back.GetHeight(), 32u);
    // Row 2 lies within the top padding (rows 0 to 7); JPEG loss allows a little brightness there.
    EXPECT_LT(Seen(back, 16, 2).rgbRed + Seen(back, 16, 2).rgbGreen, 24); // padding is black
}

// --- Memory files -----------------------------------------------------------

TEST(XImageFiles, MemFileReadsWritesAndSeeks)
{
    CxMemFile mem;
    // Open with no buffer gives the file its own storage, which grows as it is written.
    ASSERT_TRUE(mem.Open());
    EXPECT_EQ(mem.Write("abcdef", 1, 6), 6u);
    EXPECT_EQ(mem.Size(), 6);
    ASSERT_TRUE(mem.Seek(2, SEEK_SET));
    char buf[8] = {};
    // Read asks for 4 items of 2 bytes, but only 4 bytes remain from offset 2, so 2 items arrive.
    EXPECT_EQ(mem.Read(buf, 2, 4), 2u); // only whole items
    EXPECT_STREQ(buf, "cdef");
    EXPECT_TRUE(mem.Eof());
    EXPECT_EQ(mem.GetC(), EOF);
    // Seeking past the end is allowed for a file's own storage; the next write grows it to 9,
    // zeroing bytes 6 and 7.
    ASSERT_TRUE(mem.Seek(8, SEEK_SET)); // a hole, filled with zeros
    EXPECT_TRUE(mem.PutC('z'));
    EXPECT_EQ(mem.Size(), 9);
    EXPECT_EQ(mem.GetBuffer(false)[6], 0);
    EXPECT_FALSE(mem.Seek(-1, SEEK_SET));

    uint8_t fixed[3] = {1, 2, 3};
    CxMemFile reader(fixed, 3);
    // A file over a caller's buffer accepts no writes and no seeks past its 3 bytes.
    EXPECT_EQ(reader.Write("x", 1, 1), 0u); // a caller's buffer is read-only
    EXPECT_FALSE(reader.Seek(4, SEEK_SET));
    EXPECT_EQ(reader.GetC(), 1);
    // GetBuffer(true) returns the caller's pointer itself, and reading continues from where it
    // stopped.
    EXPECT_EQ(reader.GetBuffer(true), fixed); // not handed over: still readable
    EXPECT_EQ(reader.GetC(), 2);
}
