// The library's only export: objects by id, each checked against the GUID of its interface.
#include <cstring>
#include <new>

#include "AlphaSurface.h"
#include "Canvas.h"
#include "GdiGlyphFont.h"
#include "RleSpriteSurface.h"
#include "ScreenPresenter.h"

namespace pictel {
namespace {

// The 16 bytes of a GUID as it lies in memory: three little-endian groups, then eight bytes.
void GuidBytes(const GUID& g, uint8_t out[16]) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(g.Data1 >> (8 * i));
    out[4] = static_cast<uint8_t>(g.Data2);
    out[5] = static_cast<uint8_t>(g.Data2 >> 8);
    out[6] = static_cast<uint8_t>(g.Data3);
    out[7] = static_cast<uint8_t>(g.Data3 >> 8);
    std::memcpy(out + 8, g.Data4, 8);
}

bool SameGuid(const GUID& a, const GUID& b) {
    uint8_t x[16], y[16];
    GuidBytes(a, x);
    GuidBytes(b, y);
    return std::memcmp(x, y, 16) == 0;
}

}  // namespace
}  // namespace pictel

extern "C" void* CreateInterface(const pictel::GUID* iid, uint32_t id) {
    using namespace pictel;
    if (!iid) return nullptr;
    const GUID* expected = nullptr;
    switch (id) {
    case kIdSurface565: expected = &IID_ISurface; break;
    case kIdAlphaSurface: expected = &IID_IAlphaSurface; break;
    case kIdRleSprite: expected = &IID_IRleSprite; break;
    case kIdGlyphFont: expected = &IID_IGlyphFont; break;
    case kIdCanvas: expected = &IID_ICanvas; break;
    case kIdScreenPresenter: expected = &IID_IScreenPresenter; break;
    default: return nullptr;
    }
    if (!SameGuid(*iid, *expected)) return nullptr;
    switch (id) {
    case kIdSurface565: {
        auto* s = new (std::nothrow) CSurface565();
        return s ? static_cast<ISurface*>(s) : nullptr;
    }
    case kIdAlphaSurface: {
        auto* s = new (std::nothrow) CAlphaSurface();
        return s ? static_cast<ISurfaceEx*>(s) : nullptr;
    }
    case kIdRleSprite: {
        auto* s = new (std::nothrow) CRleSpriteSurface();
        return s ? static_cast<ISurfaceEx*>(s) : nullptr;
    }
    case kIdGlyphFont: {
        auto* f = new (std::nothrow) CGdiGlyphFont();
        return f ? static_cast<IGlyphFont*>(f) : nullptr;
    }
    case kIdCanvas: {
        auto* c = new (std::nothrow) CCanvas();
        return c ? static_cast<ICanvas*>(c) : nullptr;
    }
    case kIdScreenPresenter: {
        auto* p = new (std::nothrow) CScreenPresenter();
        return p ? static_cast<IScreenPresenter*>(p) : nullptr;
    }
    }
    return nullptr;
}
