// JNA: a JPEG colour stream plus a separate alpha plane in a small block container.
//
// Header (14 bytes, little-endian): u32 magic 0x4A4E4100, u32 version, u16 width,
// u16 height, byte bits per pixel (+8 with alpha), byte block count. Each block is
// a type byte, a u32 payload length and the payload: 1 JPEG stream, 2 alpha as
// (count, value) runs, 3 alpha as one zlib stream; other types are skipped.
#pragma once

#include "ximage/XImage.h"

class CxImageJNA : public CxImage {
public:
    static constexpr uint32_t kMagic = 0x4A4E4100;
    static constexpr uint32_t kVersion = 1000;
    static constexpr size_t kHeaderSize = 14;
    enum : uint8_t { BLOCK_JPEG = 1, BLOCK_ALPHA_RLE = 2, BLOCK_ALPHA_ZLIB = 3 };

    CxImageJNA() : CxImage(CXIMAGE_FORMAT_JNA) {}

    bool Decode(CxFile* file);
    bool Encode(CxFile* file);

    // Writes the alpha plane as a type 2 block; the encoder itself writes type 3.
    bool WriteAlphaRleBlock(CxFile* file);

private:
    bool ReadBlock(CxFile* file);
    // True when one of the blocks is a JPEG of the given size; the file is left where it was.
    static bool HasColourOfSize(CxFile* file, uint8_t blocks, uint32_t width, uint32_t height);
    static bool WriteBlock(CxFile* file, uint8_t type, const uint8_t* data, uint32_t length);
};
