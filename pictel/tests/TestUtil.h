// Small helpers shared by the canvas library's tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AlphaSurface.h"
#include "Canvas.h"
#include "GfFormat.h"
#include "Raster.h"
#include "RleSpriteSurface.h"
#include "Surface565.h"
#include "pictel/Pictel.h"

namespace pictel::test {

// Deleter for Ptr: library objects are freed through Release instead of delete.
struct Releaser {
    template <class T>
    void operator()(T* p) const {
        if (p) p->Release();
    }
};
template <class T>
using Ptr = std::unique_ptr<T, Releaser>;

inline Ptr<CSurface565> Surface(int w, int h, uint16_t fill = 0) {
    Ptr<CSurface565> s(new CSurface565());
    // The result is not checked; a size Create refuses leaves an empty surface, on which Fill
    // returns 0.
    s->Create(w, h);
    s->Fill(fill, nullptr);
    return s;
}

// Any surface of the library, the sprite and alpha surfaces (two ISurface bases) included.
template <class S>
uint16_t Px(S* s, int x, int y) {
    // There is no bounds or null check, so x and y must lie inside the surface; GetRow gives null
    // on a surface without pixels.
    return s->GetRow(y)[x];
}

// A GF file put together field by field.
inline std::vector<uint8_t> GfFile(int w, int h, const std::vector<uint16_t>& palette, uint8_t paletteCount,
                                   uint8_t levels, const std::vector<uint8_t>& payload, bool storePalette = true) {
    std::vector<uint8_t> out;
    GfHeader hd{};
    hd.magic = kGfMagic;
    hd.width = w;
    hd.height = h;
    hd.paletteCount = paletteCount;
    hd.levels = levels;
    // Data starts after the header plus two bytes per stored palette entry. paletteCount is
    // written separately, so a header can announce a count other than palette.size().
    hd.dataOffset = static_cast<uint32_t>(kGfHeaderSize + (storePalette ? 2 * palette.size() : 0));
    hd.fileSize = static_cast<uint32_t>(hd.dataOffset + payload.size());
    WriteGfHeader(out, hd);
    if (storePalette)
        for (uint16_t c : palette) Wr16(out, c);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// One sprite row: its length word, then the codes.
inline std::vector<uint8_t> SpriteRow(const std::vector<uint8_t>& codes) {
    std::vector<uint8_t> r;
    // The length word counts its own 2 bytes plus the codes, e.g. 3 codes give 5.
    Wr16(r, static_cast<uint16_t>(codes.size() + 2));
    r.insert(r.end(), codes.begin(), codes.end());
    return r;
}

inline std::vector<uint8_t> Concat(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    // The process id keeps concurrent test runs from sharing a file; TMPDIR is used in place of
    // /tmp when set.
    return std::string(dir ? dir : "/tmp") + "/pictel-test-" + std::to_string(::getpid()) + "-" + name;
}

}  // namespace pictel::test
