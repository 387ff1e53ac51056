// Image container with codecs for BMP, GIF, JPEG, PNG, TGA and JNA.
//
// Pixels are kept as a bottom-up DIB: row 0 is the bottom row of the picture,
// 24-bit rows hold blue, green, red and are padded to 4 bytes. Images of 1, 4
// or 8 bits per pixel keep one palette index per byte. An optional alpha plane
// (one byte per pixel, rows bottom-up, no padding) sits beside the pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifndef OMBREL_HAVE_RGBQUAD
#define OMBREL_HAVE_RGBQUAD 1
// Palette entry and pixel colour; read as a 32-bit value it is 0xAARRGGBB.
struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};
#endif

enum ENUM_CXIMAGE_FORMATS : uint32_t {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CXIMAGE_FORMAT_TGA = 7,
    CXIMAGE_FORMAT_JNA = 20,
};

// Byte stream the codecs read from and write to.
class CxFile {
public:
    virtual ~CxFile() = default;
    virtual bool Close() = 0;
    // Reads up to count items of size bytes; returns the number of whole items read.
    virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
    // origin is SEEK_SET, SEEK_CUR or SEEK_END.
    virtual bool Seek(int64_t offset, int origin) = 0;
    virtual int64_t Tell() = 0;
    virtual int64_t Size() = 0;
    virtual bool Flush() = 0;
    virtual bool Eof() = 0;
    virtual int32_t GetC();
    virtual bool PutC(uint8_t c);
};

// A stdio file; closes what it opened.
class CxIOFile : public CxFile {
public:
    explicit CxIOFile(FILE* fp = nullptr);
    ~CxIOFile() override;
    CxIOFile(const CxIOFile&) = delete;
    CxIOFile& operator=(const CxIOFile&) = delete;

    bool Open(const char* filename, const char* mode);
    bool Close() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    int64_t Size() override;
    bool Flush() override;
    bool Eof() override;

private:
    FILE* m_fp;
    bool m_owned;
};

// A growable block of memory (malloc'd). With a caller's buffer it reads that
// buffer and never frees it; after Open() it owns its own buffer.
class CxMemFile : public CxFile {
public:
    CxMemFile(uint8_t* buffer = nullptr, uint32_t size = 0);
    ~CxMemFile() override;
    CxMemFile(const CxMemFile&) = delete;
    CxMemFile& operator=(const CxMemFile&) = delete;

    bool Open();
    bool Close() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    int64_t Size() override;
    bool Flush() override;
    bool Eof() override;

    // The data; with detach the caller takes an owned buffer and frees it
    // with free() (a caller's buffer is never handed over).
    uint8_t* GetBuffer(bool detach = true);
    // Grows the owned buffer to at least size bytes.
    bool Alloc(size_t size);

private:
    uint8_t* m_buffer;
    size_t m_size;     // bytes of valid data
    size_t m_capacity; // bytes allocated
    size_t m_pos;
    bool m_owned;
};

class CxImage {
public:
    explicit CxImage(uint32_t imagetype = 0);
    CxImage(const char* filename, uint32_t imagetype);
    CxImage(const uint8_t* buffer, uint32_t size, uint32_t imagetype);
    CxImage(const CxImage& src);
    CxImage& operator=(const CxImage& src);
    virtual ~CxImage();

    // Allocates a blank image (black, palette grey for 1/4/8 bits). Depths
    // round up to 1, 4, 8 or 24. Returns the first pixel row, or null.
    void* Create(uint32_t width, uint32_t height, uint32_t bpp, uint32_t imagetype = 0);
    bool Destroy();
    bool IsValid() const;
    // Copies pixels, palette, alpha and information of src.
    void Copy(const CxImage& src);
    // Moves the image out of from, leaving from empty.
    void Transfer(CxImage& from);

    // Files and memory. imagetype 0 detects the format from the content.
    bool Load(const char* filename, uint32_t imagetype = 0);
    bool Load(const wchar_t* filename, uint32_t imagetype = 0);
    bool Decode(CxFile* file, uint32_t imagetype);
    bool Decode(FILE* fp, uint32_t imagetype);
    bool Decode(const uint8_t* buffer, uint32_t size, uint32_t imagetype);
    bool Save(const char* filename, uint32_t imagetype);
    bool Encode(CxFile* file, uint32_t imagetype);
    bool Encode(FILE* fp, uint32_t imagetype);
    // Encodes into a new malloc'd buffer that the caller frees with free().
    bool Encode(uint8_t*& buffer, int32_t& size, uint32_t imagetype);
    static void FreeMemory(void* memblock);
    // Format id from an extension or file name: "bmp" 1, "jpg"/"jpe"/"jfi" 3,
    // "gif" 2, "png" 4, "tga" 7, "jna" 20, else 0 (first three letters, any case).
    static uint32_t GetTypeIdFromName(const char* ext);

    // Information.
    uint32_t GetType() const { return m_type; }
    bool SetType(uint32_t type);
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint16_t GetBpp() const { return m_bpp; }
    // Bytes per pixel row of GetBits.
    uint32_t GetEffWidth() const { return m_effWidth; }
    const char* GetLastError() const { return m_lastError.c_str(); }
    // -1 asks a decoder for the size only; any other non-zero value cancels it.
    int32_t GetEscape() const { return m_escape; }
    void SetEscape(int32_t escape) { m_escape = escape; }
    uint8_t GetJpegQuality() const { return m_jpegQuality; }
    void SetJpegQuality(uint8_t quality);
    // Row of pixel data (bottom-up), null outside the image.
    uint8_t* GetBits(uint32_t row = 0);
    const uint8_t* GetBits(uint32_t row = 0) const;

    // Palette (images of 8 bits or fewer).
    uint32_t GetNumColors() const { return static_cast<uint32_t>(m_palette.size()); }
    RGBQUAD* GetPalette() { return m_palette.empty() ? nullptr : m_palette.data(); }
    RGBQUAD GetPaletteColor(uint8_t index) const;
    bool SetPaletteColor(uint8_t index, RGBQUAD c);
    void SetGrayPalette();

    // Pixels; y counts from the bottom row.
    bool IsInside(int32_t x, int32_t y) const;
    uint8_t GetPixelIndex(int32_t x, int32_t y) const;
    void SetPixelIndex(int32_t x, int32_t y, uint8_t index);
    // Colour at (x, y); rgbReserved is the alpha when asked and present, else 0.
    RGBQUAD GetPixelColor(int32_t x, int32_t y, bool getAlpha = true) const;
    // Sets the colour (nearest palette entry on paletted images).
    void SetPixelColor(int32_t x, int32_t y, RGBQUAD c, bool setAlpha = false);

    // Alpha plane.
    bool AlphaCreate();
    void AlphaDelete();
    bool AlphaIsValid() const { return !m_alpha.empty(); }
    void AlphaClear();
    void AlphaSet(uint8_t level);
    void AlphaSet(int32_t x, int32_t y, uint8_t level);
    // 0 without an alpha plane or outside the image.
    uint8_t AlphaGet(int32_t x, int32_t y) const;
    uint8_t* AlphaGetPointer(int32_t x = 0, int32_t y = 0);

    // Transparency: a palette index or a colour that stands for "see-through",
    // or alpha 0 where an alpha plane exists.
    bool IsTransparent() const;
    bool IsTransparent(int32_t x, int32_t y) const;
    int32_t GetTransIndex() const { return m_transIndex; }
    void SetTransIndex(int32_t index) { m_transIndex = index; }
    RGBQUAD GetTransColor() const;
    void SetTransColor(RGBQUAD c);

    // Geometry; with iDst the result goes there and this image is unchanged.
    // mode 1 picks the nearest pixel, any other mode interpolates bilinearly.
    bool Resample(int32_t newx, int32_t newy, int32_t mode = 1, CxImage* iDst = nullptr);
    // Pads the image centred on a canvas of newx x newy (not smaller than the image).
    bool Expand(int32_t newx, int32_t newy, RGBQUAD canvascolor, CxImage* iDst = nullptr);
    // Pads by the given margins, as the picture is seen (top is the top edge).
    bool Expand(int32_t left, int32_t top, int32_t right, int32_t bottom, RGBQUAD canvascolor,
                CxImage* iDst = nullptr);
    bool RotateLeft(CxImage* iDst = nullptr);  // a quarter turn anticlockwise
    bool RotateRight(CxImage* iDst = nullptr); // a quarter turn clockwise
    bool Rotate180(CxImage* iDst = nullptr);
    bool Flip();   // upside down
    bool Mirror(); // left to right
    // Converts a paletted image to 24 bits (nbit must be 24).
    bool IncreaseBpp(uint32_t nbit);

    // COLORREF 0x00BBGGRR <-> RGBQUAD.
    static RGBQUAD RGBtoRGBQUAD(uint32_t cr);
    static uint32_t RGBQUADtoRGB(RGBQUAD c);

    // Upper bound on the bytes of pixel data one image may take.
    static constexpr uint64_t kMaxPixelBytes = 256ull * 1024 * 1024;

protected:
    // Pre-encode check: an open file and a valid image.
    bool EncodeSafeCheck(CxFile* file);
    void SetLastError(const char* text);

private:
    bool DecodeByType(CxFile* file, uint32_t imagetype);
    bool EncodeByType(CxFile* file, uint32_t imagetype);
    void Swap(CxImage& other);
    size_t PixelOffset(int32_t x, int32_t y) const;

    uint32_t m_type = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint16_t m_bpp = 0;
    uint32_t m_effWidth = 0;
    std::vector<uint8_t> m_bits;
    std::vector<RGBQUAD> m_palette;
    std::vector<uint8_t> m_alpha;
    int32_t m_transIndex = -1;
    RGBQUAD m_transColor{0, 0, 0, 0};
    int32_t m_escape = 0;
    uint8_t m_jpegQuality = 90;
    std::string m_lastError;
};

// JPEG codec image; Decode/Encode work on JPEG streams only.
class CxImageJPG : public CxImage {
public:
    CxImageJPG() : CxImage(CXIMAGE_FORMAT_JPG) {}
    bool Decode(CxFile* file);
    bool Encode(CxFile* file);
};
