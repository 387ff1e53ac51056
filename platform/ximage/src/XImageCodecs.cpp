/*
 * Decodes JPEG, PNG and the stb-handled formats from a memory buffer into a CxImage, and encodes a
 * CxImage to JPEG, PNG, BMP or TGA bytes in a vector. The image keeps its rows bottom-up with
 * colour stored blue first, so decoders write source row y into image row h-1-y, and encoders
 * first build a top-down buffer with TopDown. FromTopDown is the shared path for decoders that
 * return a whole top-down pixel array (PNG and stb), while JPEG decodes straight into the image's
 * rows. libjpeg errors leave through longjmp to the setjmp in each function, which releases the
 * codec state and turns the message into err.
 */
#include "XImageCodecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <stb_image_write.h>

namespace ximage_codec {

namespace {

// Refuses zero sizes and any image whose pixel bytes exceed CxImage::kMaxPixelBytes. The product
// is taken in 64 bits, so header sizes such as 65535 x 65535 x 4 (about 17.2e9 bytes) are compared
// at their true value rather than wrapped in 32 bits.
bool SizeAllowed(uint64_t width, uint64_t height, uint64_t channels)
{
    return width > 0 && height > 0 && width * height * channels <= CxImage::kMaxPixelBytes;
}

// Top-down RGB or RGBA rows of an image, as most encoders want them.
std::vector<uint8_t> TopDown(const CxImage& img, bool rgba, bool bgr)
{
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const size_t n = rgba ? 4 : 3;
    // The size is taken as size_t so w*h*n does not wrap in 32-bit arithmetic.
    std::vector<uint8_t> out(size_t{w} * h * n);
    uint8_t* p = out.data();
    for (uint32_t vy = 0; vy < h; ++vy) {
        // Output row vy reads image row h-1-vy, because the image stores its rows from the bottom.
        const auto y = int32_t(h - 1 - vy);
        for (uint32_t x = 0; x < w; ++x) {
            // With bgr set, the first and third bytes are swapped, giving the BGR order that
            // EncodeJpeg declares as JCS_EXT_BGR. rgbReserved is written as a fourth byte only
            // when rgba is set.
            const RGBQUAD c = img.GetPixelColor(int32_t(x), y, true);
            *p++ = bgr ? c.rgbBlue : c.rgbRed;
            *p++ = c.rgbGreen;
            *p++ = bgr ? c.rgbRed : c.rgbBlue;
            if (rgba)
                *p++ = c.rgbReserved;
        }
    }
    return out;
}

// Fills an image from top-down rows of n channels (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA).
bool FromTopDown(const uint8_t* px, uint32_t w, uint32_t h, int n, CxImage& img, bool dropOpaqueAlpha)
{
    // The image is always 24-bit: grey sources are spread over three equal bytes below, and alpha
    // goes to the separate plane.
    if (img.Create(w, h, 24) == nullptr)
        return false;
    const bool hasAlpha = n == 2 || n == 4;
    // Scans the last byte of each pixel until one is below 255. When every value is 255 and
    // dropOpaqueAlpha is set, no plane is created, so a fully opaque RGBA TGA decodes as plain
    // 24-bit.
    bool anyTransparent = false;
    if (hasAlpha) {
        for (size_t i = 0, total = size_t{w} * h; i < total && !anyTransparent; ++i)
            anyTransparent = px[i * size_t(n) + size_t(n) - 1] != 255;
        if (anyTransparent || !dropOpaqueAlpha)
            img.AlphaCreate();
    }
    for (uint32_t vy = 0; vy < h; ++vy) {
        uint8_t* row = img.GetBits(h - 1 - vy);
        // The loop below treats a null pointer as having no alpha plane and skips the alpha copy.
        uint8_t* alpha = img.AlphaGetPointer(0, int32_t(h - 1 - vy));
        const uint8_t* s = px + size_t{vy} * w * size_t(n);
        for (uint32_t x = 0; x < w; ++x, s += n) {
            if (n <= 2) {
                // Grey sources (n of 1 or 2) put the single value into all three bytes.
                row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = s[0];
            } else {
                // RGB sources are written reversed, blue first, to match the image's byte order.
                row[x * 3] = s[2];
                row[x * 3 + 1] = s[1];
                row[x * 3 + 2] = s[0];
            }
            // s[n-1] is the alpha value for n of 2 and 4. For n of 1 or 3 no plane was created, so
            // this branch is never taken.
            if (alpha != nullptr)
                alpha[x] = s[n - 1];
        }
    }
    return true;
}

// --- JPEG ---------------------------------------------------------------

struct JpegError {
    // This member must come first: libjpeg hands back cinfo->err, which points here, and
    // JpegErrorExit casts it to the whole struct.
    jpeg_error_mgr mgr;
    // Target of the longjmp in JpegErrorExit. Each caller sets it with setjmp before making
    // libjpeg calls that can fail.
    jmp_buf jump;
    // Holds the formatted fatal message. Callers zero its first byte so that an empty text selects
    // their own default message.
    char text[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error_exit, which would end the process. It formats the message into
// the struct and jumps back to the caller's setjmp, so it never returns.
void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->text);
    longjmp(err->jump, 1);
}

// Drops warnings and trace messages instead of printing them.
void JpegQuiet(j_common_ptr, int) {}

} // namespace

// Matches magic bytes at the start of the buffer, checking the length before each comparison. For
// example, FF D8 FF gives JPG, and a buffer shorter than 2 bytes is always UNKNOWN.
uint32_t Sniff(const uint8_t* d, size_t n)
{
    if (n >= 2 && d[0] == 'B' && d[1] == 'M')
        return CXIMAGE_FORMAT_BMP;
    if (n >= 4 && std::memcmp(d, "GIF8", 4) == 0)
        return CXIMAGE_FORMAT_GIF;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return CXIMAGE_FORMAT_JPG;
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0)
        return CXIMAGE_FORMAT_PNG;
    if (n >= 4 && d[0] == 0x00 && d[1] == 0x41 && d[2] == 0x4E && d[3] == 0x4A)
        return CXIMAGE_FORMAT_JNA;
    return CXIMAGE_FORMAT_UNKNOWN;
}

bool DecodeJpeg(const uint8_t* data, size_t size, CxImage& img, std::string& err)
{
    // jpeg_mem_src takes an unsigned long length, so sizes that do not fit 32 bits are refused up
    // front, as is an empty buffer.
    if (size == 0 || size > 0xFFFFFFFFu) {
        err = "not a JPEG";
        return false;
    }
    jpeg_decompress_struct cinfo;
    JpegError jerr;
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = JpegErrorExit;
    jerr.mgr.emit_message = JpegQuiet;
    jerr.text[0] = 0;
    // Any fatal libjpeg error after this point lands here: cinfo is destroyed and a partly filled
    // image is discarded before returning false.
    if (setjmp(jerr.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        err = jerr.text[0] != 0 ? jerr.text : "JPEG decoding failed";
        img.Destroy();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // CMYK and YCCK streams are refused, as are sizes that SizeAllowed rejects, before any pixel
    // memory is taken.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK ||
        !SizeAllowed(cinfo.image_width, cinfo.image_height, 3)) {
        jpeg_destroy_decompress(&cinfo);
        err = "unsupported JPEG";
        return false;
    }
    // JCS_EXT_BGR makes scanlines come out in the image's blue-first byte order, so they can be
    // read straight into the image rows.
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    if (img.Create(cinfo.output_width, cinfo.output_height, 24) == nullptr) {
        jpeg_destroy_decompress(&cinfo);
        err = "cannot create the image";
        return false;
    }
    const uint32_t h = cinfo.output_height;
    while (cinfo.output_scanline < h) {
        // Scanline k is the k-th row from the top and goes to image row h-1-k. Each call reads one
        // line.
        JSAMPROW row = img.GetBits(h - 1 - cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Reads only the header, with the same size guard and longjmp recovery as DecodeJpeg but without
// keeping the message.
bool JpegSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    if (size == 0 || size > 0xFFFFFFFFu)
        return false;
    jpeg_decompress_struct cinfo;
    JpegError jerr;
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = JpegErrorExit;
    jerr.mgr.emit_message = JpegQuiet;
    if (setjmp(jerr.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    width = cinfo.image_width;
    height = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Converts the image to a top-down BGR buffer, then hands libjpeg one row at a time from it.
bool EncodeJpeg(const CxImage& img, int quality, std::vector<uint8_t>& out, std::string& err)
{
    std::vector<uint8_t> rows = TopDown(img, false, true);
    jpeg_compress_struct cinfo;
    JpegError jerr;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = JpegErrorExit;
    jerr.mgr.emit_message = JpegQuiet;
    jerr.text[0] = 0;
    // A fatal error jumps back here: the compressor is destroyed and the buffer that jpeg_mem_dest
    // may have allocated is freed.
    if (setjmp(jerr.jump) != 0) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        err = jerr.text[0] != 0 ? jerr.text : "JPEG encoding failed";
        return false;
    }
    jpeg_create_compress(&cinfo);
    // jpeg_mem_dest allocates and grows mem itself. It is copied into out and then released with
    // free.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = img.GetWidth();
    cinfo.image_height = img.GetHeight();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    // jpeg_set_defaults reads in_color_space, so it must come after the colour space is set and
    // before the quality.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = size_t{img.GetWidth()} * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // next_scanline counts the rows already written, so row k starts at byte k*w*3 of the
        // top-down buffer.
        JSAMPROW row = rows.data() + cinfo.next_scanline * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.assign(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return true;
}

// --- PNG ----------------------------------------------------------------

bool DecodePng(const uint8_t* data, size_t size, CxImage& img, std::string& err)
{
    png_image image;
    // libpng's simplified API needs a zeroed png_image with only the version set before reading.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        err = image.message[0] != 0 ? image.message : "not a PNG";
        png_image_free(&image);
        return false;
    }
    // Asks libpng for 8-bit RGB or RGBA whatever the stored format is, keeping an alpha channel
    // only when the file reports one.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const int n = alpha ? 4 : 3;
    // The limit is checked at 4 bytes per pixel whatever n is, so RGB files are held to the same
    // limit as RGBA.
    if (!SizeAllowed(image.width, image.height, 4)) {
        png_image_free(&image);
        err = "PNG too large";
        return false;
    }
    // PNG_IMAGE_SIZE uses the format just set; for example, a 10 x 10 RGBA image needs 400 bytes.
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng use the packed width, with rows top-down as FromTopDown
    // expects.
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
        err = image.message[0] != 0 ? image.message : "PNG decoding failed";
        png_image_free(&image);
        return false;
    }
    // dropOpaqueAlpha is false here, so a PNG with an alpha channel keeps its plane even when
    // every pixel is opaque.
    if (!FromTopDown(px.data(), image.width, image.height, n, img, false)) {
        err = "cannot create the image";
        return false;
    }
    return true;
}

// Writes RGBA when the image has an alpha plane, else RGB. The first call, with a null buffer,
// only measures the size needed; the second writes into a vector of that size, and the final
// resize trims to what was written.
bool EncodePng(const CxImage& img, std::vector<uint8_t>& out, std::string& err)
{
    const bool alpha = img.AlphaIsValid();
    std::vector<uint8_t> rows = TopDown(img, alpha, false);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = img.GetWidth();
    image.height = img.GetHeight();
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr)) {
        err = image.message[0] != 0 ? image.message : "PNG encoding failed";
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), 0, nullptr)) {
        err = image.message[0] != 0 ? image.message : "PNG encoding failed";
        return false;
    }
    out.resize(size);
    return true;
}

// --- BMP, GIF, TGA through stb ------------------------------------------

bool DecodeStb(const StbFormat& format, const uint8_t* data, size_t size, CxImage& img, std::string& err)
{
    // stb takes an int length, so sizes above INT_MAX are refused, as is an empty buffer.
    if (size == 0 || size > 0x7FFFFFFF) {
        err = "no image data";
        return false;
    }
    int w = 0, h = 0, n = 0;
    // info reads only the header, so the size limit applies before any pixels are decoded.
    if (!format.info(data, int(size), &w, &h, &n) || !SizeAllowed(uint64_t(w), uint64_t(h), 4)) {
        err = "unsupported or damaged image";
        return false;
    }
    // Refuses files too short for their declared size before load allocates. For example, with a
    // pixelsPerByte of 64, a 100-byte file may declare at most 6400 pixels.
    if (format.pixelsPerByte != 0 && uint64_t(w) * uint64_t(h) > uint64_t{size} * format.pixelsPerByte) {
        err = "the image's data cannot fill its size";
        return false;
    }
    // A want of 0 keeps the file's own channel count n, from 1 to 4, which FromTopDown handles.
    uint8_t* px = format.load(data, int(size), &w, &h, &n, 0);
    if (px == nullptr) {
        const char* reason = format.reason();
        err = reason != nullptr ? reason : "image decoding failed";
        return false;
    }
    // dropOpaqueAlpha is true here, so a fully opaque alpha channel yields no plane. The pixels
    // are released whether or not the fill succeeds.
    const bool ok = FromTopDown(px, uint32_t(w), uint32_t(h), n, img, true);
    format.release(px);
    if (!ok)
        err = "cannot create the image";
    return ok;
}

namespace {

// Write callback for stb: context is the output vector, and each chunk is appended in the order
// stb emits it.
void AppendToVector(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

} // namespace

// out is cleared first because the callback only appends.
bool EncodeBmp(const CxImage& img, std::vector<uint8_t>& out, std::string& err)
{
    // BMP keeps colour only: a 24-bit file.
    std::vector<uint8_t> rows = TopDown(img, false, false);
    out.clear();
    if (!stbi_write_bmp_to_func(AppendToVector, &out, int(img.GetWidth()), int(img.GetHeight()), 3, rows.data())) {
        err = "BMP encoding failed";
        return false;
    }
    return true;
}

// Works like EncodeBmp, but writes four channels when the image has an alpha plane.
bool EncodeTga(const CxImage& img, std::vector<uint8_t>& out, std::string& err)
{
    const bool alpha = img.AlphaIsValid();
    std::vector<uint8_t> rows = TopDown(img, alpha, false);
    out.clear();
    if (!stbi_write_tga_to_func(AppendToVector, &out, int(img.GetWidth()), int(img.GetHeight()), alpha ? 4 : 3,
                                rows.data())) {
        err = "TGA encoding failed";
        return false;
    }
    return true;
}

} // namespace ximage_codec
