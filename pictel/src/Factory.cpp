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

// A new object of Impl, as the interface the caller asked for; null when memory runs out.
template <typename Impl, typename Iface>
void* Make() {
    auto* p = new (std::nothrow) Impl();
    return p ? static_cast<Iface*>(p) : nullptr;
}

struct Kind {
    uint32_t id;
    const GUID* iid;
    void* (*make)();
};

const Kind kKinds[] = {
    {kIdSurface565, &IID_ISurface, Make<CSurface565, ISurface>},
    {kIdAlphaSurface, &IID_IAlphaSurface, Make<CAlphaSurface, IAlphaSurface>},
    {kIdRleSprite, &IID_IRleSprite, Make<CRleSpriteSurface, IRleSprite>},
    {kIdGlyphFont, &IID_IGlyphFont, Make<CGdiGlyphFont, IGlyphFont>},
    {kIdCanvas, &IID_ICanvas, Make<CCanvas, ICanvas>},
    {kIdScreenPresenter, &IID_IScreenPresenter, Make<CScreenPresenter, IScreenPresenter>},
};

}  // namespace
}  // namespace pictel

extern "C" void* CreateInterface(const pictel::GUID* iid, uint32_t id) {
    using namespace pictel;
    if (!iid) return nullptr;
    for (const Kind& kind : kKinds) {
        if (kind.id == id) return SameGuid(*iid, *kind.iid) ? kind.make() : nullptr;
    }
    return nullptr;
}
