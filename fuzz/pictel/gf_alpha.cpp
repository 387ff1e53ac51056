// GF images with alpha levels, and the plain image payload read by an ordinary surface.
#include "FuzzCommon.h"

using namespace pictel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ISurfaceEx* alpha = fuzz::NewEx(kIdAlphaSurface, IID_IAlphaSurface);
    ISurface* plain = static_cast<ISurface*>(CreateInterface(&IID_ISurface, kIdSurface565));
    ISurface* dst = fuzz::NewSurface(40, 40);
    if (alpha->LoadGfImage(data, size)) {
        alpha->SetAlpha(200);
        for (int mode : {0, 3, 4, 7}) dst->BlitEx(-2, 3, alpha, mode);
    }
    if (plain->LoadGfImage(data, size)) {
        for (int mode : {0, 4, 7}) dst->Blit(5, -1, plain, mode);
    }
    dst->Release();
    plain->Release();
    alpha->Release();
    return 0;
}
