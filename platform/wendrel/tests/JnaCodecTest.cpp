// The toolkit decodes the game's JNA pictures itself and hands every other format to its default
// codec: pixels arrive top row first, red first, with the picture's own alpha.
#include <cstdlib>
#include <vector>

#include "ToolkitEnv.h"
#include "wendrel/JnaImageCodec.h"
#include "ximage/XImageJNA.h"

namespace wendrel_test {
namespace {

// A texture that keeps what the codec hands it.
class CCaptureTexture : public CEGUI::Texture {
public:
    const CEGUI::String& getName() const override { return m_name; }
    const CEGUI::Sizef& getSize() const override { return m_size; }
    const CEGUI::Sizef& getOriginalDataSize() const override { return m_size; }
    const CEGUI::Vector2f& getTexelScaling() const override { return m_scale; }
    void loadFromFile(const CEGUI::String&, const CEGUI::String&) override {}
    void loadFromMemory(const void* buffer, const CEGUI::Sizef& size, PixelFormat format) override {
        m_size = size;
        m_format = format;
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        m_pixels.assign(bytes, bytes + static_cast<size_t>(size.d_width * size.d_height) * 4);
    }
    void blitFromMemory(const void*, const CEGUI::Rectf&) override {}
    void blitToMemory(void*) override {}
    bool isPixelFormatSupported(const PixelFormat) const override { return true; }

    // Red, green, blue, alpha of (x, y), y counted from the top.
    const uint8_t* At(int x, int y) const {
        return &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_size.d_width) + x) * 4];
    }

    CEGUI::String m_name = "capture";
    CEGUI::Sizef m_size{0, 0};
    CEGUI::Vector2f m_scale{1, 1};
    PixelFormat m_format = PF_RGB;
    std::vector<uint8_t> m_pixels;
};

std::vector<uint8_t> Encode(CxImage& image, uint32_t type) {
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!image.Encode(buffer, size, type))
        return {};
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// 16 x 8: the top half red, the bottom half blue; the left column see-through, the rest opaque.
CxImage Picture(bool alpha) {
    CxImage image;
    image.Create(16, 8, 24);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            RGBQUAD c{};
            // Rows are kept bottom up: y 4..7 is the top half.
            (y >= 4 ? c.rgbRed : c.rgbBlue) = 255;
            image.SetPixelColor(x, y, c);
        }
    if (alpha) {
        image.AlphaCreate();
        image.AlphaSet(255);
        for (int y = 0; y < 8; ++y)
            image.AlphaSet(0, y, 0);
    }
    return image;
}

CEGUI::Texture* DecodeInto(const std::vector<uint8_t>& bytes, CEGUI::Texture& into) {
    CEGUI::RawDataContainer data;
    data.setData(const_cast<uint8_t*>(bytes.data()));
    data.setSize(bytes.size());
    CEGUI::Texture* result = CEGUI::System::getSingleton().getImageCodec().load(data, &into);
    data.setData(nullptr);  // the bytes are the test's
    return result;
}

using JnaCodecTest = ToolkitTest;

TEST_F(JnaCodecTest, PicturesArriveTopDownInRgbaWithTheirAlpha) {
    struct Case {
        const char* what;
        uint32_t type;
        bool alpha;
    };
    for (const Case& c : std::vector<Case>{{"JNA with alpha", CXIMAGE_FORMAT_JNA, true},
                                           {"JNA without alpha", CXIMAGE_FORMAT_JNA, false},
                                           {"PNG, through the default codec", CXIMAGE_FORMAT_PNG, true}}) {
        CxImage picture = Picture(c.alpha);
        const std::vector<uint8_t> bytes = Encode(picture, c.type);
        ASSERT_FALSE(bytes.empty()) << c.what;
        CCaptureTexture texture;
        ASSERT_EQ(DecodeInto(bytes, texture), &texture) << c.what;
        EXPECT_EQ(texture.m_size, CEGUI::Sizef(16, 8)) << c.what;
        const uint8_t* top = texture.At(8, 1);
        const uint8_t* bottom = texture.At(8, 6);
        EXPECT_GT(top[0], 200) << c.what;
        EXPECT_LT(top[2], 60) << c.what;
        EXPECT_GT(bottom[2], 200) << c.what;
        EXPECT_LT(bottom[0], 60) << c.what;
        EXPECT_EQ(top[3], 255) << c.what;
        EXPECT_EQ(texture.At(0, 3)[3], c.alpha ? 0 : 255) << c.what;
    }
}

TEST_F(JnaCodecTest, DamagedOrHugeJnaDataIsRefused) {
    CxImage picture = Picture(true);
    const std::vector<uint8_t> good = Encode(picture, CXIMAGE_FORMAT_JNA);
    ASSERT_TRUE(wendrel::CJnaImageCodec::IsJna(good.data(), good.size()));
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + CxImageJNA::kHeaderSize);
    // A JNA whose picture is wider than any icon sheet: refused before its pixels are made.
    CxImage wide;
    wide.Create(wendrel::CJnaImageCodec::kMaxSide + 8, 1, 24);
    const std::vector<uint8_t> huge = Encode(wide, CXIMAGE_FORMAT_JNA);
    ASSERT_FALSE(huge.empty());
    for (const std::vector<uint8_t>* bytes : std::vector<const std::vector<uint8_t>*>{&cut, &headerOnly, &huge}) {
        CCaptureTexture texture;
        EXPECT_EQ(DecodeInto(*bytes, texture), nullptr) << bytes->size();
        EXPECT_TRUE(texture.m_pixels.empty());
    }
}

// The shipped icon sheet loads by its game path as every image file does.
TEST_F(JnaCodecTest, ItemIconSheetLoadsAsAToolkitTexture) {
    CEGUI::Renderer* renderer = CEGUI::System::getSingleton().getRenderer();
    CEGUI::Texture& texture = renderer->createTexture("item icons", "pic/item/00.JNA", "data");
    EXPECT_EQ(texture.getOriginalDataSize(), CEGUI::Sizef(128, 32));
    renderer->destroyTexture(texture);
}

}  // namespace
}  // namespace wendrel_test
