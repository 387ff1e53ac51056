/*
 * The image object: a bottom-up pixel buffer with one byte per pixel for palette images or three
 * for 24-bit images, rows padded to four bytes, plus an optional palette, an optional
 * one-byte-per-pixel alpha plane and a transparent index or colour. Loading reads from a CxFile,
 * sniffs the format from the first bytes when none is given, and decodes into a temporary image
 * that Transfer then moves into this one. JNA goes to CxImageJNA and the other formats go to the
 * ximage_codec functions. Encoding goes the other way and writes the codec's output to the file.
 * Geometry operations build a new image and Transfer it to the destination or to this object.
 */
#include "ximage/XImage.h"
#include "ximage/XImageJNA.h"

#include "XImageCodecs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Only blue, green and red are compared, so the reserved byte, which may carry alpha, never makes
// two colours differ.
bool SameColor(RGBQUAD a, RGBQUAD b)
{
    return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed;
}

// Wide path to UTF-8 (wchar_t is UTF-32 here).
std::string WideToUtf8(const wchar_t* w)
{
    std::string out;
    // Each code point becomes one to four UTF-8 bytes according to its range; for example U+00E9
    // gives 0xC3 0xA9.
    for (; *w != 0; ++w) {
        auto c = static_cast<uint32_t>(*w);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Reads what is left of a file into memory, bounded so a lying size cannot
// make us allocate without limit.
bool ReadRest(CxFile* file, std::vector<uint8_t>& data)
{
    const int64_t size = file->Size();
    const int64_t pos = file->Tell();
    // When the stream knows its size, the rest is read in one call and must arrive whole; a stream
    // with no size, such as a pipe, is read in 4096-byte chunks until Read returns nothing.
    if (size >= 0 && pos >= 0 && size >= pos) {
        const auto n = static_cast<uint64_t>(size - pos);
        if (n > CxImage::kMaxPixelBytes)
            return false;
        data.resize(static_cast<size_t>(n));
        return file->Read(data.data(), 1, data.size()) == data.size();
    }
    uint8_t chunk[4096];
    size_t got;
    while ((got = file->Read(chunk, 1, sizeof chunk)) > 0) {
        // Both paths stop at kMaxPixelBytes, so a file larger than that limit is refused instead
        // of being read.
        if (data.size() + got > CxImage::kMaxPixelBytes)
            return false;
        data.insert(data.end(), chunk, chunk + got);
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

CxImage::CxImage(uint32_t imagetype) : m_type(imagetype) {}

CxImage::CxImage(const char* filename, uint32_t imagetype) : m_type(imagetype)
{
    Load(filename, imagetype);
}

CxImage::CxImage(const uint8_t* buffer, uint32_t size, uint32_t imagetype) : m_type(imagetype)
{
    Decode(buffer, size, imagetype);
}

CxImage::CxImage(const CxImage& src)
{
    Copy(src);
}

CxImage& CxImage::operator=(const CxImage& src)
{
    if (this != &src)
        Copy(src);
    return *this;
}

CxImage::~CxImage() = default;

void* CxImage::Create(uint32_t width, uint32_t height, uint32_t bpp, uint32_t imagetype)
{
    // Any previous image is dropped first, so a failed Create leaves this image empty and does not
    // keep its old pixels.
    Destroy();
    if (width == 0 || height == 0)
        return nullptr;
    // Depths are rounded up to 1, 4, 8 or 24; 2 becomes 4, and 16 or 32 become 24.
    if (bpp <= 1)
        bpp = 1;
    else if (bpp <= 4)
        bpp = 4;
    else if (bpp <= 8)
        bpp = 8;
    else
        bpp = 24;
    // Palette images keep one byte per pixel at any depth, and every row is padded to a multiple
    // of four: width 5 gives 16 bytes at 24 bits and 8 bytes otherwise.
    const uint64_t rowBytes = bpp == 24 ? (uint64_t{width} * 3 + 3) & ~uint64_t{3} : (uint64_t{width} + 3) & ~uint64_t{3};
    if (rowBytes * height > kMaxPixelBytes || rowBytes > std::numeric_limits<uint32_t>::max()) {
        SetLastError("image too large");
        return nullptr;
    }
    try {
        m_bits.assign(static_cast<size_t>(rowBytes * height), 0);
    } catch (const std::bad_alloc&) {
        SetLastError("out of memory");
        return nullptr;
    }
    m_width = width;
    m_height = height;
    m_bpp = static_cast<uint16_t>(bpp);
    m_effWidth = static_cast<uint32_t>(rowBytes);
    // A palette image starts with 2, 16 or 256 grey entries, so every stored index has a colour.
    if (bpp <= 8) {
        m_palette.resize(size_t{1} << bpp);
        SetGrayPalette();
    }
    if (imagetype != 0)
        m_type = imagetype;
    return m_bits.data();
}

bool CxImage::Destroy()
{
    m_bits.clear();
    // shrink_to_fit releases the memory as well as the contents; the type stays as it was.
    m_bits.shrink_to_fit();
    m_palette.clear();
    m_alpha.clear();
    m_alpha.shrink_to_fit();
    m_width = m_height = m_effWidth = 0;
    m_bpp = 0;
    m_transIndex = -1;
    m_transColor = RGBQUAD{0, 0, 0, 0};
    return true;
}

bool CxImage::IsValid() const
{
    return !m_bits.empty();
}

void CxImage::Copy(const CxImage& src)
{
    if (this == &src)
        return;
    m_type = src.m_type;
    m_width = src.m_width;
    m_height = src.m_height;
    m_bpp = src.m_bpp;
    m_effWidth = src.m_effWidth;
    m_bits = src.m_bits;
    m_palette = src.m_palette;
    m_alpha = src.m_alpha;
    m_transIndex = src.m_transIndex;
    m_transColor = src.m_transColor;
    m_escape = src.m_escape;
    m_jpegQuality = src.m_jpegQuality;
    m_lastError = src.m_lastError;
}

void CxImage::Swap(CxImage& o)
{
    // Only size, pixels, palette, alpha and transparency move; the escape setting, JPEG quality
    // and last error stay with each object.
    std::swap(m_type, o.m_type);
    std::swap(m_width, o.m_width);
    std::swap(m_height, o.m_height);
    std::swap(m_bpp, o.m_bpp);
    std::swap(m_effWidth, o.m_effWidth);
    m_bits.swap(o.m_bits);
    m_palette.swap(o.m_palette);
    m_alpha.swap(o.m_alpha);
    std::swap(m_transIndex, o.m_transIndex);
    std::swap(m_transColor, o.m_transColor);
}

void CxImage::Transfer(CxImage& from)
{
    if (this == &from)
        return;
    // Destroying this first and from afterwards leaves from empty instead of holding this image's
    // old pixels.
    Destroy();
    Swap(from);
    from.Destroy();
}

void CxImage::SetLastError(const char* text)
{
    // The error buffer of the original design held 255 characters.
    m_lastError.assign(text != nullptr ? text : "");
    if (m_lastError.size() > 255)
        m_lastError.resize(255);
}

bool CxImage::SetType(uint32_t type)
{
    switch (type) {
    case CXIMAGE_FORMAT_BMP:
    case CXIMAGE_FORMAT_GIF:
    case CXIMAGE_FORMAT_JPG:
    case CXIMAGE_FORMAT_PNG:
    case CXIMAGE_FORMAT_TGA:
    case CXIMAGE_FORMAT_JNA:
        m_type = type;
        return true;
    default:
        return false;
    }
}

void CxImage::SetJpegQuality(uint8_t quality)
{
    // A quality outside 1 to 100 is pulled to the nearest end: 0 becomes 1 and 150 becomes 100.
    m_jpegQuality = std::clamp<uint8_t>(quality, 1, 100);
}

uint8_t* CxImage::GetBits(uint32_t row)
{
    if (m_bits.empty() || row >= m_height)
        return nullptr;
    // Row 0 is the first row in memory; a row starts at the row number times the padded width
    // m_effWidth.
    return m_bits.data() + size_t{row} * m_effWidth;
}

const uint8_t* CxImage::GetBits(uint32_t row) const
{
    return const_cast<CxImage*>(this)->GetBits(row);
}

uint32_t CxImage::GetTypeIdFromName(const char* ext)
{
    if (ext == nullptr)
        return CXIMAGE_FORMAT_UNKNOWN;
    // A whole file name gives its extension.
    if (const char* dot = std::strrchr(ext, '.'))
        ext = dot + 1;
    // Only the first three characters count, lower-cased, so "photo.JPEG" matches "jpe" and gives
    // JPG, and a name without a dot is taken as the extension itself.
    char e[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3 && ext[i] != 0; ++i)
        e[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(ext[i])));
    struct Entry {
        const char* ext;
        uint32_t type;
    };
    static const Entry kTable[] = {
        {"bmp", CXIMAGE_FORMAT_BMP}, {"jpg", CXIMAGE_FORMAT_JPG}, {"jpe", CXIMAGE_FORMAT_JPG},
        {"jfi", CXIMAGE_FORMAT_JPG}, {"gif", CXIMAGE_FORMAT_GIF}, {"png", CXIMAGE_FORMAT_PNG},
        {"tga", CXIMAGE_FORMAT_TGA}, {"jna", CXIMAGE_FORMAT_JNA},
    };
    for (const Entry& entry : kTable)
        if (std::strcmp(e, entry.ext) == 0)
            return entry.type;
    return CXIMAGE_FORMAT_UNKNOWN;
}

// ---------------------------------------------------------------------------
// Files and memory

bool CxImage::Load(const char* filename, uint32_t imagetype)
{
    if (filename == nullptr) {
        SetLastError("no file name");
        return false;
    }
    CxIOFile file;
    if (!file.Open(filename, "rb")) {
        SetLastError("cannot open the file");
        return false;
    }
    return Decode(&file, imagetype);
}

bool CxImage::Load(const wchar_t* filename, uint32_t imagetype)
{
    if (filename == nullptr) {
        SetLastError("no file name");
        return false;
    }
    // Wide names are converted to UTF-8 and opened through the narrow overload.
    return Load(WideToUtf8(filename).c_str(), imagetype);
}

bool CxImage::Decode(FILE* fp, uint32_t imagetype)
{
    // The stream stays open after decoding, because CxIOFile does not close a FILE it was given.
    CxIOFile file(fp);
    return Decode(&file, imagetype);
}

bool CxImage::Decode(const uint8_t* buffer, uint32_t size, uint32_t imagetype)
{
    if (buffer == nullptr || size == 0) {
        SetLastError("no data");
        return false;
    }
    // The caller's buffer is read in place rather than copied, and a CxMemFile over it cannot
    // write or grow.
    CxMemFile file(const_cast<uint8_t*>(buffer), size);
    return Decode(&file, imagetype);
}

bool CxImage::Decode(CxFile* file, uint32_t imagetype)
{
    if (file == nullptr) {
        SetLastError("no file");
        return false;
    }
    // A type given by the caller is the only one tried; no detection is done.
    if (imagetype != CXIMAGE_FORMAT_UNKNOWN)
        return DecodeByType(file, imagetype);

    // Detect the format from the first bytes.
    const int64_t start = file->Tell();
    uint8_t head[16] = {};
    const size_t got = file->Read(head, 1, sizeof head);
    // The sniffed bytes are put back so the decoder sees the file from where it started; a stream
    // that cannot seek fails here.
    if (!file->Seek(start, SEEK_SET)) {
        SetLastError("cannot rewind the file");
        return false;
    }
    uint32_t type = ximage_codec::Sniff(head, got);
    if (type == CXIMAGE_FORMAT_UNKNOWN)
        type = CXIMAGE_FORMAT_TGA; // TGA has no signature: try it last
    if (DecodeByType(file, type))
        return true;
    // For a sniffed format the decoder's own error text is kept; only the TGA fallback replaces it
    // with a general message.
    if (type == CXIMAGE_FORMAT_TGA)
        SetLastError("unknown image format");
    return false;
}

bool CxImage::DecodeByType(CxFile* file, uint32_t imagetype)
{
    if (imagetype == CXIMAGE_FORMAT_JNA) {
        CxImageJNA jna;
        // The escape value is passed on; with -1, the code below takes the width and height from a
        // failed decode.
        jna.SetEscape(m_escape);
        const bool ok = jna.Decode(file);
        if (ok) {
            Transfer(jna);
            m_type = CXIMAGE_FORMAT_JNA;
        } else {
            // A size query leaves the header's size behind.
            if (m_escape == -1) {
                m_width = jna.GetWidth();
                m_height = jna.GetHeight();
                m_type = CXIMAGE_FORMAT_JNA;
            }
            SetLastError(jna.GetLastError());
        }
        return ok;
    }

    // Every other format is decoded from an in-memory copy of the rest of the file into a
    // temporary image, so a failed decode leaves this image's pixels as they were.
    std::vector<uint8_t> data;
    if (!ReadRest(file, data)) {
        SetLastError("cannot read the file");
        return false;
    }
    std::string err;
    CxImage img(imagetype);
    bool ok = false;
    switch (imagetype) {
    case CXIMAGE_FORMAT_JPG: ok = ximage_codec::DecodeJpeg(data.data(), data.size(), img, err); break;
    case CXIMAGE_FORMAT_PNG: ok = ximage_codec::DecodePng(data.data(), data.size(), img, err); break;
    case CXIMAGE_FORMAT_BMP:
    case CXIMAGE_FORMAT_GIF:
    case CXIMAGE_FORMAT_TGA: {
        // TGA has no signature, so it is accepted only when Sniff recognises none of the other
        // formats; BMP and GIF must be sniffed as themselves.
        const uint32_t found = ximage_codec::Sniff(data.data(), data.size());
        // Each format has its own decoder: a file that is not of the format asked for is refused,
        // never handed to a decoder that guesses another format.
        if (imagetype == CXIMAGE_FORMAT_TGA ? found != CXIMAGE_FORMAT_UNKNOWN : found != imagetype)
            err = "not a file of the format asked for";
        else
            ok = ximage_codec::DecodeStb(imagetype == CXIMAGE_FORMAT_BMP   ? ximage_codec::kStbBmp
                                         : imagetype == CXIMAGE_FORMAT_GIF ? ximage_codec::kStbGif
                                                                           : ximage_codec::kStbTga,
                                         data.data(), data.size(), img, err);
        break;
    }
    default: err = "unsupported image format"; break;
    }
    if (!ok) {
        SetLastError(err.c_str());
        return false;
    }
    Transfer(img);
    m_type = imagetype;
    // A successful decode clears any earlier error text.
    m_lastError.clear();
    return true;
}

bool CxImage::EncodeSafeCheck(CxFile* file)
{
    if (file == nullptr) {
        SetLastError("no file");
        return false;
    }
    if (!IsValid()) {
        SetLastError("invalid image");
        return false;
    }
    return true;
}

bool CxImage::Save(const char* filename, uint32_t imagetype)
{
    CxIOFile file;
    if (filename == nullptr || !file.Open(filename, "wb")) {
        SetLastError("cannot create the file");
        return false;
    }
    const bool ok = Encode(&file, imagetype);
    // Close is called even when encoding failed, and a failed close also makes Save fail, because
    // buffered data may not have reached the disk.
    return file.Close() && ok;
}

bool CxImage::Encode(FILE* fp, uint32_t imagetype)
{
    CxIOFile file(fp);
    return Encode(&file, imagetype);
}

bool CxImage::Encode(uint8_t*& buffer, int32_t& size, uint32_t imagetype)
{
    // The buffer must start null; on success it receives a block that CxMemFile allocated with
    // realloc, and the caller releases it with FreeMemory.
    if (buffer != nullptr) {
        SetLastError("the buffer must be empty");
        return false;
    }
    CxMemFile file;
    file.Open();
    if (!Encode(&file, imagetype))
        return false;
    // The size is returned as int32_t, so output above its maximum is refused rather than
    // truncated.
    if (file.Size() > std::numeric_limits<int32_t>::max()) {
        SetLastError("encoded image too large");
        return false;
    }
    size = static_cast<int32_t>(file.Size());
    buffer = file.GetBuffer(true);
    return true;
}

void CxImage::FreeMemory(void* memblock)
{
    std::free(memblock);
}

bool CxImage::Encode(CxFile* file, uint32_t imagetype)
{
    if (!EncodeSafeCheck(file))
        return false;
    return EncodeByType(file, imagetype);
}

bool CxImage::EncodeByType(CxFile* file, uint32_t imagetype)
{
    if (imagetype == CXIMAGE_FORMAT_JNA) {
        CxImageJNA jna;
        // The JNA encoder works on a full copy of this image, so encoding does not change this
        // object's pixels.
        jna.Copy(*this);
        if (!jna.Encode(file)) {
            SetLastError(jna.GetLastError());
            return false;
        }
        return true;
    }
    std::vector<uint8_t> out;
    std::string err;
    bool ok = false;
    switch (imagetype) {
    case CXIMAGE_FORMAT_JPG: ok = ximage_codec::EncodeJpeg(*this, m_jpegQuality, out, err); break;
    case CXIMAGE_FORMAT_PNG: ok = ximage_codec::EncodePng(*this, out, err); break;
    case CXIMAGE_FORMAT_BMP: ok = ximage_codec::EncodeBmp(*this, out, err); break;
    case CXIMAGE_FORMAT_TGA: ok = ximage_codec::EncodeTga(*this, out, err); break;
    default: err = "encoding of this format is not supported"; break;
    }
    if (!ok) {
        SetLastError(err.c_str());
        return false;
    }
    if (file->Write(out.data(), 1, out.size()) != out.size()) {
        SetLastError("cannot write the file");
        return false;
    }
    return true;
}

bool CxImageJPG::Decode(CxFile* file)
{
    return CxImage::Decode(file, CXIMAGE_FORMAT_JPG);
}

bool CxImageJPG::Encode(CxFile* file)
{
    return CxImage::Encode(file, CXIMAGE_FORMAT_JPG);
}

// ---------------------------------------------------------------------------
// Palette and pixels

RGBQUAD CxImage::GetPaletteColor(uint8_t index) const
{
    // An index outside the palette, including any index of a 24-bit image, gives black with
    // reserved 0.
    return index < m_palette.size() ? m_palette[index] : RGBQUAD{0, 0, 0, 0};
}

bool CxImage::SetPaletteColor(uint8_t index, RGBQUAD c)
{
    if (index >= m_palette.size())
        return false;
    m_palette[index] = c;
    return true;
}

void CxImage::SetGrayPalette()
{
    const size_t n = m_palette.size();
    for (size_t i = 0; i < n; ++i) {
        // Entries spread evenly from black to white: 16 entries give steps of 17 (0, 17, ...,
        // 255), and 2 entries give 0 and 255.
        const auto v = static_cast<uint8_t>(n > 1 ? i * 255 / (n - 1) : 0);
        m_palette[i] = RGBQUAD{v, v, v, 0};
    }
}

bool CxImage::IsInside(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && static_cast<uint32_t>(x) < m_width && static_cast<uint32_t>(y) < m_height;
}

size_t CxImage::PixelOffset(int32_t x, int32_t y) const
{
    // Palette images use one byte per pixel at every depth, so only 24-bit pixels take three.
    return size_t(y) * m_effWidth + size_t(x) * (m_bpp == 24 ? 3 : 1);
}

uint8_t CxImage::GetPixelIndex(int32_t x, int32_t y) const
{
    if (m_bpp > 8 || !IsInside(x, y))
        return 0;
    return m_bits[PixelOffset(x, y)];
}

void CxImage::SetPixelIndex(int32_t x, int32_t y, uint8_t index)
{
    if (m_bpp > 8 || !IsInside(x, y) || index >= m_palette.size())
        return;
    m_bits[PixelOffset(x, y)] = index;
}

RGBQUAD CxImage::GetPixelColor(int32_t x, int32_t y, bool getAlpha) const
{
    RGBQUAD c{0, 0, 0, 0};
    if (!IsInside(x, y))
        return c;
    const size_t off = PixelOffset(x, y);
    if (m_bpp == 24) {
        c.rgbBlue = m_bits[off];
        c.rgbGreen = m_bits[off + 1];
        c.rgbRed = m_bits[off + 2];
    } else {
        // The reserved byte of a palette colour is cleared so it is never read as alpha.
        c = GetPaletteColor(m_bits[off]);
        c.rgbReserved = 0;
    }
    // Alpha comes from the separate plane, which has no row padding: the index is y times width
    // plus x.
    if (getAlpha && AlphaIsValid())
        c.rgbReserved = m_alpha[size_t(y) * m_width + size_t(x)];
    return c;
}

void CxImage::SetPixelColor(int32_t x, int32_t y, RGBQUAD c, bool setAlpha)
{
    if (!IsInside(x, y))
        return;
    const size_t off = PixelOffset(x, y);
    if (m_bpp == 24) {
        m_bits[off] = c.rgbBlue;
        m_bits[off + 1] = c.rgbGreen;
        m_bits[off + 2] = c.rgbRed;
    } else {
        // A palette image stores the nearest entry by squared RGB distance, and on a tie the
        // lowest index wins; with a black-and-white palette, pure red is 65025 from black and
        // 130050 from white, so it becomes index 0.
        int best = 0;
        int bestDist = std::numeric_limits<int>::max();
        for (size_t i = 0; i < m_palette.size(); ++i) {
            const RGBQUAD& p = m_palette[i];
            const int db = p.rgbBlue - c.rgbBlue, dg = p.rgbGreen - c.rgbGreen, dr = p.rgbRed - c.rgbRed;
            const int d = db * db + dg * dg + dr * dr;
            if (d < bestDist) {
                bestDist = d;
                best = static_cast<int>(i);
            }
        }
        m_bits[off] = static_cast<uint8_t>(best);
    }
    if (setAlpha && AlphaIsValid())
        m_alpha[size_t(y) * m_width + size_t(x)] = c.rgbReserved;
}

// ---------------------------------------------------------------------------
// Alpha and transparency

bool CxImage::AlphaCreate()
{
    if (!IsValid())
        return false;
    try {
        // An existing plane is kept as it is; a new one starts fully opaque at 255 for each pixel.
        if (m_alpha.empty())
            m_alpha.assign(size_t{m_width} * m_height, 255);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CxImage::AlphaDelete()
{
    m_alpha.clear();
    m_alpha.shrink_to_fit();
}

void CxImage::AlphaClear()
{
    std::fill(m_alpha.begin(), m_alpha.end(), 0);
}

void CxImage::AlphaSet(uint8_t level)
{
    std::fill(m_alpha.begin(), m_alpha.end(), level);
}

void CxImage::AlphaSet(int32_t x, int32_t y, uint8_t level)
{
    if (AlphaIsValid() && IsInside(x, y))
        m_alpha[size_t(y) * m_width + size_t(x)] = level;
}

uint8_t CxImage::AlphaGet(int32_t x, int32_t y) const
{
    if (AlphaIsValid() && IsInside(x, y))
        return m_alpha[size_t(y) * m_width + size_t(x)];
    return 0;
}

uint8_t* CxImage::AlphaGetPointer(int32_t x, int32_t y)
{
    if (AlphaIsValid() && IsInside(x, y))
        return m_alpha.data() + size_t(y) * m_width + size_t(x);
    return nullptr;
}

bool CxImage::IsTransparent() const
{
    return m_transIndex >= 0 || AlphaIsValid();
}

bool CxImage::IsTransparent(int32_t x, int32_t y) const
{
    if (!IsValid() || !IsInside(x, y))
        return false;
    // A pixel is transparent if it matches the transparent index or colour, or if the alpha plane
    // holds 0 for it.
    if (m_transIndex >= 0) {
        if (m_bpp <= 8) {
            if (GetPixelIndex(x, y) == m_transIndex)
                return true;
        } else if (SameColor(GetPixelColor(x, y, false), m_transColor)) {
            return true;
        }
    }
    return AlphaIsValid() && AlphaGet(x, y) == 0;
}

RGBQUAD CxImage::GetTransColor() const
{
    // For palette images the colour is looked up in the palette, so it follows later palette
    // changes.
    if (m_bpp <= 8 && m_transIndex >= 0)
        return GetPaletteColor(static_cast<uint8_t>(m_transIndex));
    return m_transColor;
}

void CxImage::SetTransColor(RGBQUAD c)
{
    c.rgbReserved = 0;
    m_transColor = c;
}

RGBQUAD CxImage::RGBtoRGBQUAD(uint32_t cr)
{
    // Red sits in the low byte and blue in bits 16 to 23: 0x000000FF gives red 255 and 0x00FF0000
    // gives blue 255; RGBQUADtoRGB packs the same way.
    return RGBQUAD{static_cast<uint8_t>((cr >> 16) & 0xFF), static_cast<uint8_t>((cr >> 8) & 0xFF),
                   static_cast<uint8_t>(cr & 0xFF), 0};
}

uint32_t CxImage::RGBQUADtoRGB(RGBQUAD c)
{
    return uint32_t{c.rgbRed} | (uint32_t{c.rgbGreen} << 8) | (uint32_t{c.rgbBlue} << 16);
}

// ---------------------------------------------------------------------------
// Geometry

bool CxImage::IncreaseBpp(uint32_t nbit)
{
    // Only conversion to 24 bits is supported; a 24-bit image returns true at once.
    if (!IsValid() || nbit != 24)
        return false;
    if (m_bpp == 24)
        return true;
    // Pixels are converted through a fresh 24-bit image whose buffers are then swapped in, so a
    // failed Create leaves this image unchanged.
    CxImage out;
    if (out.Create(m_width, m_height, 24, m_type) == nullptr)
        return false;
    for (uint32_t y = 0; y < m_height; ++y)
        for (uint32_t x = 0; x < m_width; ++x)
            out.SetPixelColor(int32_t(x), int32_t(y), GetPixelColor(int32_t(x), int32_t(y), false));
    out.m_alpha = m_alpha;
    // A transparent index becomes a transparent colour.
    if (m_transIndex >= 0) {
        out.m_transIndex = m_transIndex;
        out.m_transColor = GetPaletteColor(static_cast<uint8_t>(m_transIndex));
    }
    std::swap(m_bits, out.m_bits);
    std::swap(m_palette, out.m_palette);
    m_bpp = 24;
    m_effWidth = out.m_effWidth;
    m_transColor = out.m_transColor;
    return true;
}

bool CxImage::Resample(int32_t newx, int32_t newy, int32_t mode, CxImage* iDst)
{
    if (!IsValid() || newx <= 0 || newy <= 0) {
        SetLastError("Resample: invalid size");
        return false;
    }
    CxImage src(*this);
    // Mode 1 is nearest-neighbour and keeps the depth; other modes interpolate, so the copy is
    // first raised to 24 bits.
    if (mode != 1 && !src.IncreaseBpp(24))
        return false;
    CxImage out;
    out.m_type = m_type;
    if (out.Create(uint32_t(newx), uint32_t(newy), src.m_bpp, m_type) == nullptr) {
        SetLastError("Resample: cannot create the image");
        return false;
    }
    out.m_palette = src.m_palette;
    out.m_transIndex = src.m_transIndex;
    out.m_transColor = src.m_transColor;
    if (src.AlphaIsValid())
        out.AlphaCreate();
    // sx and sy are source pixels per target pixel: scaling 100 wide down to 50 gives sx 2.
    const double sx = double(src.m_width) / newx;
    const double sy = double(src.m_height) / newy;
    if (mode == 1) {
        for (int32_t y = 0; y < newy; ++y) {
            const auto oy = std::min<int32_t>(int32_t(y * sy), int32_t(src.m_height) - 1);
            for (int32_t x = 0; x < newx; ++x) {
                const auto ox = std::min<int32_t>(int32_t(x * sx), int32_t(src.m_width) - 1);
                if (src.m_bpp <= 8)
                    out.m_bits[out.PixelOffset(x, y)] = src.m_bits[src.PixelOffset(ox, oy)];
                else
                    out.SetPixelColor(x, y, src.GetPixelColor(ox, oy, false));
                if (src.AlphaIsValid())
                    out.AlphaSet(x, y, src.AlphaGet(ox, oy));
            }
        }
    } else {
        const int32_t maxX = int32_t(src.m_width) - 1, maxY = int32_t(src.m_height) - 1;
        for (int32_t y = 0; y < newy; ++y) {
            // Pixel centres are mapped onto each other: with sx 2, target x 0 samples source 0.5,
            // so x0 is 0, x1 is 1 and tx 0.5 blends the two equally; clamping keeps x1 inside at
            // the edges.
            const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(maxY));
            const auto y0 = int32_t(fy);
            const int32_t y1 = std::min(y0 + 1, maxY);
            const double ty = fy - y0;
            for (int32_t x = 0; x < newx; ++x) {
                const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(maxX));
                const auto x0 = int32_t(fx);
                const int32_t x1 = std::min(x0 + 1, maxX);
                const double tx = fx - x0;
                const RGBQUAD c00 = src.GetPixelColor(x0, y0, true), c10 = src.GetPixelColor(x1, y0, true);
                const RGBQUAD c01 = src.GetPixelColor(x0, y1, true), c11 = src.GetPixelColor(x1, y1, true);
                // The four neighbours are blended along x first and then along y, and the result
                // is rounded to the nearest byte; alpha is blended the same way.
                auto mix = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
                    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
                    return static_cast<uint8_t>(std::lround(top + (bottom - top) * ty));
                };
                RGBQUAD c{mix(c00.rgbBlue, c10.rgbBlue, c01.rgbBlue, c11.rgbBlue),
                          mix(c00.rgbGreen, c10.rgbGreen, c01.rgbGreen, c11.rgbGreen),
                          mix(c00.rgbRed, c10.rgbRed, c01.rgbRed, c11.rgbRed),
                          mix(c00.rgbReserved, c10.rgbReserved, c01.rgbReserved, c11.rgbReserved)};
                out.SetPixelColor(x, y, c, true);
            }
        }
    }
    // The result goes to iDst when one is given and otherwise replaces this image; because the
    // source was copied, replacing this image does not disturb the pixels being read.
    if (iDst != nullptr)
        iDst->Transfer(out);
    else
        Transfer(out);
    return true;
}

bool CxImage::Expand(int32_t newx, int32_t newy, RGBQUAD canvascolor, CxImage* iDst)
{
    if (!IsValid() || newx < int32_t(m_width) || newy < int32_t(m_height)) {
        SetLastError("Expand: the canvas is smaller than the image");
        return false;
    }
    // The extra space is split in half, with any odd pixel going to the right or bottom: an image
    // 10 wide in a canvas 13 wide gives left 1 and right 2.
    const int32_t left = (newx - int32_t(m_width)) / 2;
    const int32_t top = (newy - int32_t(m_height)) / 2;
    return Expand(left, top, newx - left - int32_t(m_width), newy - top - int32_t(m_height), canvascolor, iDst);
}

bool CxImage::Expand(int32_t left, int32_t top, int32_t right, int32_t bottom, RGBQUAD canvascolor,
                     CxImage* iDst)
{
    if (!IsValid() || left < 0 || top < 0 || right < 0 || bottom < 0) {
        SetLastError("Expand: invalid margins");
        return false;
    }
    // Sizes are summed in 64 bits so large margins are caught before they could wrap a 32-bit
    // width.
    const int64_t newx = int64_t(m_width) + left + right;
    const int64_t newy = int64_t(m_height) + top + bottom;
    if (newx > std::numeric_limits<int32_t>::max() || newy > std::numeric_limits<int32_t>::max()) {
        SetLastError("Expand: image too large");
        return false;
    }
    CxImage src(*this);
    // Working at 24 bits lets rows be copied as three bytes per pixel and lets the canvas colour
    // be stored exactly.
    if (!src.IncreaseBpp(24))
        return false;
    CxImage out;
    if (out.Create(uint32_t(newx), uint32_t(newy), 24, m_type) == nullptr) {
        SetLastError("Expand: cannot create the image");
        return false;
    }
    out.m_transIndex = src.m_transIndex;
    out.m_transColor = src.m_transColor;
    const bool alpha = src.AlphaIsValid();
    // The margins take the reserved byte of the canvas colour as their alpha.
    if (alpha) {
        out.AlphaCreate();
        out.AlphaSet(canvascolor.rgbReserved);
    }
    for (int32_t y = 0; y < int32_t(newy); ++y)
        for (int32_t x = 0; x < int32_t(newx); ++x)
            out.SetPixelColor(x, y, canvascolor, false);
    // Rows count from the bottom: the bottom margin lies below the picture.
    for (int32_t y = 0; y < int32_t(src.m_height); ++y) {
        std::memcpy(out.GetBits(uint32_t(y + bottom)) + size_t(left) * 3, src.GetBits(uint32_t(y)),
                    size_t(src.m_width) * 3);
        if (alpha)
            std::memcpy(out.AlphaGetPointer(left, y + bottom), src.AlphaGetPointer(0, y), src.m_width);
    }
    if (iDst != nullptr)
        iDst->Transfer(out);
    else
        Transfer(out);
    return true;
}

namespace {

enum class Turn { Left, Right, Half };

} // namespace

static bool TurnImage(CxImage& self, const CxImage& src, Turn turn, CxImage* iDst)
{
    if (!src.IsValid())
        return false;
    const int32_t w = int32_t(src.GetWidth()), h = int32_t(src.GetHeight());
    // A quarter turn swaps width and height; a half turn keeps them.
    const int32_t nw = turn == Turn::Half ? w : h, nh = turn == Turn::Half ? h : w;
    CxImage out;
    if (out.Create(uint32_t(nw), uint32_t(nh), src.GetBpp(), src.GetType()) == nullptr)
        return false;
    // The palette is copied entry by entry into the one Create made, so indexes keep their
    // colours.
    for (uint32_t i = 0; i < src.GetNumColors(); ++i)
        out.SetPaletteColor(uint8_t(i), src.GetPaletteColor(uint8_t(i)));
    out.SetTransIndex(src.GetTransIndex());
    out.SetTransColor(src.GetTransColor());
    if (src.AlphaIsValid())
        out.AlphaCreate();
    // Work in rows counted from the bottom: a quarter turn clockwise takes the
    // new pixel (x, y) from old (w - 1 - y, x); anticlockwise from (y, h - 1 - x).
    for (int32_t y = 0; y < nh; ++y) {
        for (int32_t x = 0; x < nw; ++x) {
            int32_t ox = 0, oy = 0;
            switch (turn) {
            // For example, turning a 3x2 image right gives a 2x3 image whose pixel (0,0) comes
            // from old (2,0).
            case Turn::Right: ox = w - 1 - y; oy = x; break;
            case Turn::Left: ox = y; oy = h - 1 - x; break;
            case Turn::Half: ox = w - 1 - x; oy = h - 1 - y; break;
            }
            if (src.GetBpp() <= 8)
                out.SetPixelIndex(x, y, src.GetPixelIndex(ox, oy));
            else
                out.SetPixelColor(x, y, src.GetPixelColor(ox, oy, false));
            if (src.AlphaIsValid())
                out.AlphaSet(x, y, src.AlphaGet(ox, oy));
        }
    }
    if (iDst != nullptr)
        iDst->Transfer(out);
    else
        self.Transfer(out);
    return true;
}

bool CxImage::RotateLeft(CxImage* iDst)
{
    // Source and owner are the same object, but TurnImage builds the result separately and only
    // then transfers it, so reads never see partly written pixels.
    return TurnImage(*this, *this, Turn::Left, iDst);
}

bool CxImage::RotateRight(CxImage* iDst)
{
    return TurnImage(*this, *this, Turn::Right, iDst);
}

bool CxImage::Rotate180(CxImage* iDst)
{
    return TurnImage(*this, *this, Turn::Half, iDst);
}

bool CxImage::Flip()
{
    if (!IsValid())
        return false;
    // Rows are exchanged whole through a one-row buffer; the middle row of an odd height stays in
    // place.
    std::vector<uint8_t> tmp(m_effWidth);
    for (uint32_t y = 0; y < m_height / 2; ++y) {
        uint8_t* a = GetBits(y);
        uint8_t* b = GetBits(m_height - 1 - y);
        std::memcpy(tmp.data(), a, m_effWidth);
        std::memcpy(a, b, m_effWidth);
        std::memcpy(b, tmp.data(), m_effWidth);
        if (AlphaIsValid())
            std::swap_ranges(AlphaGetPointer(0, int32_t(y)), AlphaGetPointer(0, int32_t(y)) + m_width,
                             AlphaGetPointer(0, int32_t(m_height - 1 - y)));
    }
    return true;
}

bool CxImage::Mirror()
{
    if (!IsValid())
        return false;
    // Each pixel is swapped as a unit of one or three bytes so its colour channels keep their
    // order; the middle pixel of an odd width stays in place.
    const size_t px = m_bpp == 24 ? 3 : 1;
    for (uint32_t y = 0; y < m_height; ++y) {
        uint8_t* row = GetBits(y);
        for (uint32_t x = 0; x < m_width / 2; ++x)
            std::swap_ranges(row + x * px, row + (x + 1) * px, row + (m_width - 1 - x) * px);
        if (AlphaIsValid()) {
            uint8_t* a = AlphaGetPointer(0, int32_t(y));
            // The alpha row has no padding, so it can be reversed directly.
            std::reverse(a, a + m_width);
        }
    }
    return true;
}
