// Codecs behind CxImage: each reads a whole stream from memory into an image,
// or writes an image to a byte vector. Failures leave a short text in err.
#pragma once

#include "ximage/XImage.h"

#include <string>
#include <vector>

namespace ximage_codec {

bool DecodeJpeg(const uint8_t* data, size_t size, CxImage& img, std::string& err);
bool DecodePng(const uint8_t* data, size_t size, CxImage& img, std::string& err);
// BMP, GIF (first frame) and TGA.
bool DecodeStb(const uint8_t* data, size_t size, CxImage& img, std::string& err);

bool EncodeJpeg(const CxImage& img, int quality, std::vector<uint8_t>& out, std::string& err);
bool EncodePng(const CxImage& img, std::vector<uint8_t>& out, std::string& err);
bool EncodeBmp(const CxImage& img, std::vector<uint8_t>& out, std::string& err);
bool EncodeTga(const CxImage& img, std::vector<uint8_t>& out, std::string& err);

// Format from the first bytes of a stream; 0 when nothing matches.
uint32_t Sniff(const uint8_t* data, size_t size);

} // namespace ximage_codec
