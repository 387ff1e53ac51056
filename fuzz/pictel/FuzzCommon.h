// Shared pieces of the canvas library's fuzz targets: every loaded image is also drawn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictel/Pictel.h"

namespace pictel::fuzz {

inline ISurface* NewSurface(int w, int h) {
    auto* s = static_cast<ISurface*>(CreateInterface(&IID_ISurface, kIdSurface565));
    if (s && s->Create(w, h)) s->Fill(0x1234, nullptr);
    return s;
}

template <class Iface = ISurfaceEx>
Iface* NewEx(uint32_t id, const GUID& iid) {
    return static_cast<Iface*>(CreateInterface(&iid, id));
}

}  // namespace pictel::fuzz
