// Codecs behind CxImage: each reads a whole stream from memory into an image,
// or writes an image to a byte vector. Failures leave a short text in err.
#pragma once

#include "ximage/XImage.h"

#include <string>
#include <vector>

namespace ximage_codec {

bool DecodeJpeg(const uint8_t* data, size_t size, CxImage& img, std::string& err);
bool DecodePng(const uint8_t* data, size_t size, CxImage& img, std::string& err);
// BMP, GIF (first frame) and TGA: stb built for one format each.
struct StbFormat {
    int (*info)(const uint8_t* data, int size, int* w, int* h, int* n);
    uint8_t* (*load)(const uint8_t* data, int size, int* w, int* h, int* n, int want);
    void (*release)(void* pixels);
    const char* (*reason)();
    // Most pixels one byte of the file can describe (0: no bound); a file too short for its
    // declared size is refused before anything of that size is allocated.
    uint32_t pixelsPerByte;
};
extern const StbFormat kStbBmp, kStbGif, kStbTga;
bool DecodeStb(const StbFormat& format, const uint8_t* data, size_t size, CxImage& img, std::string& err);

// Width and height from a JPEG's header, without decoding it.
bool JpegSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);

bool EncodeJpeg(const CxImage& img, int quality, std::vector<uint8_t>& out, std::string& err);
bool EncodePng(const CxImage& img, std::vector<uint8_t>& out, std::string& err);
bool EncodeBmp(const CxImage& img, std::vector<uint8_t>& out, std::string& err);
bool EncodeTga(const CxImage& img, std::vector<uint8_t>& out, std::string& err);

// Format from the first bytes of a stream; 0 when nothing matches.
uint32_t Sniff(const uint8_t* data, size_t size);

} // namespace ximage_codec
