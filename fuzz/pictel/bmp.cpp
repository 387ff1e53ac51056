// BMP files into an ordinary surface; the input split in two is also tried as a colour and mask pair.
#include "FuzzCommon.h"

using namespace pictel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ISurface* s = static_cast<ISurface*>(CreateInterface(&IID_ISurface, kIdSurface565));
    ISurface* dst = fuzz::NewSurface(40, 40);
    if (s->LoadBmp(data, size)) {
        for (int mode : {0, 1, 2, 3, 4, 7}) dst->Blit(-1, 2, s, mode);
    }
    IAlphaSurface* pair = fuzz::NewEx<IAlphaSurface>(kIdAlphaSurface, IID_IAlphaSurface);
    const size_t half = size / 2;
    if (pair->LoadBmpPair(data, half, data + half, size - half)) dst->BlitEx(0, 0, pair, 0);
    pair->Release();
    dst->Release();
    s->Release();
    return 0;
}
