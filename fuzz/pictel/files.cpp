// Pictel's file loading: LoadFile of each surface kind (through the image container for the
// colour and alpha surfaces, the GF reader for sprites) and the sprite's Attach of a block in
// memory; whatever loads is drawn. The first byte picks the surface kind.
#include <cstring>
#include <string>
#include <vector>

#include "../FuzzFiles.h"
#include "FuzzCommon.h"

using namespace pictel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    const int kind = data[0] % 4;
    ++data;
    --size;
    ISurface* dst = fuzz::NewSurface(64, 48);
    if (kind == 3) {
        // Attach trusts the header's file size: the block must hold that many bytes, as the
        // caller's block does. A block that does not is not a sprite block.
        ISurfaceEx* sprite = fuzz::NewEx(kIdRleSprite, IID_IRleSprite);
        uint32_t fileSize = 0;
        if (size >= 20) std::memcpy(&fileSize, data + 2, 4);
        if (size >= 20 && fileSize <= size) {
            std::vector<uint8_t> block(data, data + size);
            if (sprite->Attach(0, 0, block.data())) {
                dst->DrawSprite(3, -2, sprite, 0);
                dst->DrawSprite(-5, 4, sprite, 3);
            }
        }
        sprite->Release();
        dst->Release();
        return 0;
    }
    ombrel_fuzz::WriteInput("image.bin", data, size);
    const std::string path = ombrel_fuzz::ScratchDir() + "/image.bin";
    if (kind == 0) {
        ISurface* s = fuzz::NewSurface(1, 1);
        if (s->LoadFile(path.c_str())) {
            dst->Blit(-7, 5, s, 0);
            dst->BlitRect(2, 2, 20, 20, s, 1, 1, 2);
        }
        s->Release();
    } else if (kind == 1) {
        ISurfaceEx* a = fuzz::NewEx(kIdAlphaSurface, IID_IAlphaSurface);
        if (a->LoadFile(path.c_str())) {
            dst->BlitEx(-3, -3, a, 0);
            dst->BlitRectEx(5, 5, 30, 30, a, 2, 2, 1);
        }
        a->Release();
    } else {
        ISurfaceEx* sprite = fuzz::NewEx(kIdRleSprite, IID_IRleSprite);
        if (sprite->LoadFile(path.c_str())) dst->DrawSprite(1, 1, sprite, 0);
        sprite->Release();
    }
    dst->Release();
    return 0;
}
