// TGA files into the alpha surface, then composited in every plane mode.
#include "FuzzCommon.h"

using namespace pictel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IAlphaSurface* alpha = fuzz::NewEx<IAlphaSurface>(kIdAlphaSurface, IID_IAlphaSurface);
    ISurface* dst = fuzz::NewSurface(40, 40);
    if (alpha->LoadTga(data, size)) {
        for (int mode : {0, 3, 4, 7}) {
            dst->BlitEx(1, 1, alpha, mode);
            // With a source corner of 1, 1, the 7 x 5 rectangle overhangs any image narrower than
            // 8 or shorter than 6.
            dst->BlitRectEx(0, 0, 7, 5, alpha, 1, 1, mode);
        }
        IAlphaSurface* other = fuzz::NewEx<IAlphaSurface>(kIdAlphaSurface, IID_IAlphaSurface);
        // The overlay target takes the loaded image's size; a failed Create skips the overlay, but
        // other is still released.
        if (other->Create(alpha->GetWidth(), alpha->GetHeight())) {
            other->FillAlpha(128);
            other->OverlayFrom(alpha);
        }
        other->Release();
    }
    dst->Release();
    alpha->Release();
    return 0;
}
