/*
 * Installs an image codec that decodes JNA pictures itself and hands every other format to the
 * toolkit's default codec, loaded from that codec's own module. Loading checks the first four
 * bytes for the JNA magic. JNA data is size-checked from its header, decoded by CxImage and copied
 * into the texture as top-down RGBA. A single instance is kept in a file-level pointer between
 * InstallJnaImageCodec and RemoveJnaImageCodec.
 */
#include "wendrel/JnaImageCodec.h"

#include <vector>

#include <CEGUI/DataContainer.h>
#include <CEGUI/DynamicModule.h>
#include <CEGUI/Exceptions.h>
#include <CEGUI/Logger.h>
#include <CEGUI/System.h>
#include <CEGUI/Texture.h>

#include "ximage/XImageJNA.h"

namespace wendrel {

namespace {
using CreateCodec = CEGUI::ImageCodec* (*)();
using DestroyCodec = void (*)(CEGUI::ImageCodec*);

// The codec handed to the system; it is non-null only after a successful install.
CJnaImageCodec* g_installed = nullptr;
}  // namespace

CJnaImageCodec::CJnaImageCodec() : CEGUI::ImageCodec("JnaImageCodec - JNA and the toolkit's formats") {
    // The module and its entry points as the toolkit itself loads its default codec.
    m_pModule = new CEGUI::DynamicModule("CEGUI" + CEGUI::System::getDefaultImageCodecName());
    try {
        // The fallback is made by the module's own factory, so that it can be destroyed by the
        // same module's destroyImageCodec.
        m_pFallback = reinterpret_cast<CreateCodec>(m_pModule->getSymbolAddress("createImageCodec"))();
    } catch (...) {
        // The destructor never runs for an object whose constructor throws, so the module is freed
        // here before the exception goes on.
        delete m_pModule;
        throw;
    }
    // The advertised formats are "JNA " followed by whatever the fallback reports, or just "JNA "
    // when there is no fallback.
    d_supportedFormat = "JNA " + (m_pFallback ? m_pFallback->getSupportedFormat() : CEGUI::String());
}

CJnaImageCodec::~CJnaImageCodec() {
    // The fallback is freed through the module before the module itself is deleted, because the
    // destroy function lives in that module.
    if (m_pFallback)
        reinterpret_cast<DestroyCodec>(m_pModule->getSymbolAddress("destroyImageCodec"))(m_pFallback);
    delete m_pModule;
}

bool CJnaImageCodec::IsJna(const uint8_t* data, size_t size) {
    if (!data || size < CxImageJNA::kHeaderSize)
        return false;
    // The magic is read little-endian from bytes 0 to 3, whatever the host's byte order: bytes 01
    // 02 03 04 give 0x04030201.
    const uint32_t magic = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                           static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    return magic == CxImageJNA::kMagic;
}

CEGUI::Texture* CJnaImageCodec::load(const CEGUI::RawDataContainer& data, CEGUI::Texture* result) {
    const uint8_t* bytes = data.getDataPtr();
    const size_t size = data.getSize();
    // IsJna has already guaranteed at least the header size, which LoadJna's reads of bytes 8 to
    // 11 rely on.
    if (IsJna(bytes, size))
        return LoadJna(bytes, size, result);
    return m_pFallback ? m_pFallback->load(data, result) : nullptr;
}

CEGUI::Texture* CJnaImageCodec::LoadJna(const uint8_t* data, size_t size, CEGUI::Texture* result) {
    // Decode takes a 32-bit length, so larger buffers are refused rather than cut short.
    if (!result || size > UINT32_MAX)
        return nullptr;
    // The header's 16-bit sides are checked before any pixel is made.
    const uint32_t headerWidth = static_cast<uint32_t>(data[8]) | static_cast<uint32_t>(data[9]) << 8;
    // Also little-endian: bytes 8 and 9 holding 00 04 give a width of 1024.
    const uint32_t headerHeight = static_cast<uint32_t>(data[10]) | static_cast<uint32_t>(data[11]) << 8;
    if (headerWidth > kMaxSide || headerHeight > kMaxSide) {
        CEGUI::Logger::getSingleton().logEvent("JnaImageCodec: JNA picture of a refused size", CEGUI::Errors);
        return nullptr;
    }
    CxImage image;
    if (!image.Decode(data, static_cast<uint32_t>(size), CXIMAGE_FORMAT_JNA) || !image.IsValid()) {
        CEGUI::Logger::getSingleton().logEvent(
            CEGUI::String("JnaImageCodec: undecodable JNA data: ") + image.GetLastError(), CEGUI::Errors);
        return nullptr;
    }
    const uint32_t width = image.GetWidth(), height = image.GetHeight();
    // Checked again after decoding, because the decoded size, not the header, sizes the pixel
    // buffer; zero sides are refused here.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        CEGUI::Logger::getSingleton().logEvent("JnaImageCodec: JNA picture of a refused size", CEGUI::Errors);
        return nullptr;
    }
    // The toolkit takes rows top down with red first; the image keeps them bottom up.
    const bool alpha = image.AlphaIsValid();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    size_t at = 0;
    for (uint32_t y = 0; y < height; ++y) {
        // Output row y reads source row height-1-y, so with a height of 3, output row 0 comes from
        // row 2.
        const int32_t row = static_cast<int32_t>(height - 1 - y);
        for (uint32_t x = 0; x < width; ++x) {
            const RGBQUAD c = image.GetPixelColor(static_cast<int32_t>(x), row, true);
            pixels[at++] = c.rgbRed;
            pixels[at++] = c.rgbGreen;
            pixels[at++] = c.rgbBlue;
            // Without a valid alpha channel every pixel is fully opaque.
            pixels[at++] = alpha ? c.rgbReserved : 255;
        }
    }
    result->loadFromMemory(pixels.data(), CEGUI::Sizef(static_cast<float>(width), static_cast<float>(height)),
                           CEGUI::Texture::PF_RGBA);
    return result;
}

void InstallJnaImageCodec() {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    // Does nothing before the toolkit system exists, and nothing on a second call.
    if (!system || g_installed)
        return;
    // Without the toolkit's own codec module the toolkit keeps its codec: icons go, the interface stays.
    try {
        g_installed = new CJnaImageCodec;
    } catch (const CEGUI::Exception& e) {
        CEGUI::Logger::getSingleton().logEvent(CEGUI::String("JnaImageCodec: not installed: ") + e.getMessage(),
                                               CEGUI::Errors);
        return;
    }
    system->setImageCodec(*g_installed);
}

void RemoveJnaImageCodec() {
    // Leaves g_installed null so that a later InstallJnaImageCodec creates a fresh codec.
    delete g_installed;
    g_installed = nullptr;
}

}  // namespace wendrel
