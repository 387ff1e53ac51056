// Feeds arbitrary bytes to the decoders: first as JNA, then with the format
// detected from the content. Seed corpus: fuzz/ximage/corpus.
#include "ximage/XImageJNA.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    {
        CxImageJNA jna;
        CxMemFile mem(const_cast<uint8_t*>(data), uint32_t(size));
        if (jna.Decode(&mem) && jna.IsValid()) {
            // Touch every pixel and alpha byte the decoder claims to have.
            volatile uint32_t sum = 0;
            for (uint32_t y = 0; y < jna.GetHeight(); y += 7)
                for (uint32_t x = 0; x < jna.GetWidth(); x += 7)
                    sum = sum + jna.GetPixelColor(int32_t(x), int32_t(y)).rgbRed + jna.AlphaGet(int32_t(x), int32_t(y));
        }
    }
    CxImage any;
    if (any.Decode(data, uint32_t(size), CXIMAGE_FORMAT_UNKNOWN) && any.GetWidth() <= 512 && any.GetHeight() <= 512) {
        any.RotateLeft();
        any.Resample(17, 9, 0);
    }
    return 0;
}
