#include "RleSpriteSurface.h"

#include <cstdlib>
#include <cstring>

namespace pictel {

namespace {
// The blitters may look up to three bytes past a run's alpha bytes.
constexpr size_t kRunSpare = 8;
}  // namespace

CRleSpriteSurface::CRleSpriteSurface() = default;

CRleSpriteSurface::~CRleSpriteSurface() { DestroyDesc(); }

GfHeader CRleSpriteSurface::Header() const {
    return GfHeader{m_gf->magic, m_gf->fileSize, m_gf->width, m_gf->height, m_gf->paletteCount, m_gf->levels, m_gf->dataOffset};
}

SpriteVariant CRleSpriteSurface::Variant() const {
    if (!m_gf || !m_gf->levels) return SpriteVariant::Plain;
    return Header().ExternalPalette() ? SpriteVariant::Direct : SpriteVariant::Levels;
}

void CRleSpriteSurface::FreeOwned() {
    if (!m_gf) return;
    std::free(m_gf->runData);
    m_gf->runData = nullptr;
    if (Header().StoresPalette()) {
        std::free(m_gf->palette);
        m_gf->palette = nullptr;
    }
}

void CRleSpriteSurface::DestroyDesc() {
    DropSpans();
    FreeOwned();
    delete m_gf;
    m_gf = nullptr;
    CSurface565::DestroyDesc();
}

int CRleSpriteSurface::LoadGf(const uint8_t* d, size_t size) {
    GfHeader h;
    if (!ReadGfHeader(d, size, h)) return 0;
    // Everything the header announces must lie in the buffer and hang together.
    if (h.dataOffset < kGfHeaderSize || h.fileSize < h.dataOffset || h.fileSize > size) return 0;
    if (!ImageSizeOk(h.width, h.height)) return 0;
    const size_t palBytes = h.StoresPalette() ? 2 * static_cast<size_t>(h.paletteCount) : 0;
    if (palBytes && kGfHeaderSize + palBytes > h.dataOffset) return 0;
    const size_t runSize = h.fileSize - h.dataOffset;
    SpriteVariant variant = !h.levels ? SpriteVariant::Plain : h.ExternalPalette() ? SpriteVariant::Direct : SpriteVariant::Levels;
    std::vector<uint32_t> starts;
    int maxIndex = -1;
    const size_t entries = h.paletteCount ? h.paletteCount : 256;
    if (runSize && !ValidateSpriteRuns(d + h.dataOffset, runSize, h.width, h.height, variant, entries, starts, maxIndex))
        return 0;

    uint16_t* palette = nullptr;
    uint8_t* runs = nullptr;
    if (palBytes) {
        palette = static_cast<uint16_t*>(std::malloc(palBytes));
        if (!palette) return 0;
        for (size_t i = 0; i < h.paletteCount; ++i) palette[i] = Rd16(d + kGfHeaderSize + 2 * i);
    }
    if (runSize) {
        runs = static_cast<uint8_t*>(std::calloc(runSize + kRunSpare, 1));
        if (!runs) {
            std::free(palette);
            return 0;
        }
        std::memcpy(runs, d + h.dataOffset, runSize);
    }
    if (m_gf) {
        FreeOwned();
    } else {
        m_gf = new GfSpriteDesc{};
        m_gf->magic = kGfMagic;
    }
    uint16_t* lent = m_gf->palette;  // a lent palette stays when the new file stores none
    m_gf->magic = h.magic;
    m_gf->fileSize = h.fileSize;
    m_gf->width = h.width;
    m_gf->height = h.height;
    m_gf->paletteCount = h.paletteCount;
    m_gf->levels = h.levels;
    m_gf->dataOffset = h.dataOffset;
    m_gf->runData = runs;
    m_gf->palette = palBytes ? palette : lent;
    m_runSize = runSize;
    m_rowStarts.swap(starts);
    m_maxIndex = maxIndex;
    m_runsOk = runs != nullptr;
    DropSpans();
    return 1;
}

int CRleSpriteSurface::LoadBmp(const void* data, size_t size) { return LoadGf(static_cast<const uint8_t*>(data), size); }

int CRleSpriteSurface::Attach(int, int, void* bits) {
    // The block carries no length: trust the header's file size, as the caller's block must hold it.
    const auto* d = static_cast<const uint8_t*>(bits);
    GfHeader h;
    if (!ReadGfHeader(d, kGfHeaderSize, h)) return 0;
    return LoadGf(d, h.fileSize);
}

int CRleSpriteSurface::LoadFile(const char* path) {
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, file)) return 0;
    return LoadGf(file.data(), file.size());
}

int CRleSpriteSurface::SaveFile(const char* path) {
    if (!IsValid() || !path) return 0;
    std::vector<uint8_t> out;
    const GfHeader h = Header();
    WriteGfHeader(out, h);
    if (h.StoresPalette())
        for (size_t i = 0; i < h.paletteCount; ++i) Wr16(out, m_gf->palette[i]);
    out.insert(out.end(), m_gf->runData, m_gf->runData + m_runSize);
    return WriteWholeFile(path, out) ? 1 : 0;
}

int CRleSpriteSurface::GetWidth() { return m_gf ? m_gf->width : 0; }
int CRleSpriteSurface::GetHeight() { return m_gf ? m_gf->height : 0; }
int CRleSpriteSurface::GetByteSize() { return m_gf ? static_cast<int>(m_gf->fileSize) : 0; }
int CRleSpriteSurface::IsValid() { return m_gf && m_gf->runData ? 1 : 0; }
int CRleSpriteSurface::GetAlpha() { return m_gf ? m_gf->alpha : 0; }

int CRleSpriteSurface::SetAlpha(int value) {
    if (!IsValid()) return 0;
    m_gf->alpha = value;
    return 1;
}

void CRleSpriteSurface::SetDesc(void* desc) {
    // The old record is left to the caller. The new one is taken as a loaded file would be: its
    // header gives the run data's size, and the runs are checked before anything reads them.
    m_gf = static_cast<GfSpriteDesc*>(desc);
    DropSpans();
    m_runsLent = true;  // the caller keeps the record it handed in
    m_rowStarts.clear();
    m_runsOk = false;
    m_runSize = 0;
    m_maxIndex = -1;
    if (!m_gf || !m_gf->runData) return;
    const GfHeader h = Header();
    if (h.dataOffset < kGfHeaderSize || h.fileSize < h.dataOffset || !ImageSizeOk(h.width, h.height)) return;
    const size_t runSize = h.fileSize - h.dataOffset;
    std::vector<uint32_t> starts;
    int maxIndex = -1;
    const size_t entries = h.paletteCount ? h.paletteCount : 256;
    if (!ValidateSpriteRuns(m_gf->runData, runSize, h.width, h.height, Variant(), entries, starts, maxIndex)) return;
    // Kept in a block of our own with the spare bytes the blitters may look at.
    auto* own = static_cast<uint8_t*>(std::calloc(runSize + kRunSpare, 1));
    if (!own) return;
    std::memcpy(own, m_gf->runData, runSize);
    std::free(m_gf->runData);
    m_gf->runData = own;
    m_runSize = runSize;
    m_rowStarts.swap(starts);
    m_maxIndex = maxIndex;
    m_runsOk = true;
}

int CRleSpriteSurface::IsTransparentAt(const POINT* pt) {
    if (!IsValid() || !pt) return 1;
    if (!m_runsOk) return 1;
    return SpritePixelTransparent(Runs(), pt->x, pt->y) ? 1 : 0;
}

int CRleSpriteSurface::BlitRectTo(ISurface* target, int x, int y, int w, int h, int sx, int sy, int mode) {
    return target ? target->DrawSpriteClipped(x, y, w, h, this, sx, sy, mode) : 0;
}

int CRleSpriteSurface::BlitTo(ISurface* target, int x, int y, int mode) {
    return target ? target->DrawSprite(x, y, this, mode) : 0;
}

int CRleSpriteSurface::GetPaletteCount() { return IsValid() && !UsesExternalPalette() ? m_gf->paletteCount : 0; }
uint8_t* CRleSpriteSurface::GetRunData() {
    if (!IsValid()) return nullptr;
    m_runsLent = true;
    DropSpans();
    return m_gf->runData;
}

void* CRleSpriteSurface::GetDesc() {
    if (m_gf) {
        m_runsLent = true;
        DropSpans();
    }
    return m_gf;
}
uint16_t* CRleSpriteSurface::GetPalette() { return IsValid() ? m_gf->palette : nullptr; }
int CRleSpriteSurface::HasLevels() { return m_gf && m_gf->levels ? 1 : 0; }
int CRleSpriteSurface::UsesExternalPalette() { return m_gf && Header().ExternalPalette() ? 1 : 0; }

int CRleSpriteSurface::SetRunData(uint8_t* block) {
    if (!IsValid() || !block) return 0;
    // The block is the caller's promise of the header's sizes; it is checked before it is drawn.
    std::vector<uint32_t> starts;
    int maxIndex = -1;
    const size_t entries = m_gf->paletteCount ? m_gf->paletteCount : 256;
    bool ok = ValidateSpriteRuns(block, m_runSize, m_gf->width, m_gf->height, Variant(), entries, starts, maxIndex);
    // Kept in a block of our own with the spare bytes the blitters may look at.
    auto* own = static_cast<uint8_t*>(std::calloc(m_runSize + kRunSpare, 1));
    if (!own) return 0;
    std::memcpy(own, block, m_runSize);
    std::free(block);
    std::free(m_gf->runData);
    m_gf->runData = own;
    m_rowStarts.swap(starts);
    m_maxIndex = maxIndex;
    m_runsOk = ok;
    DropSpans();
    return 1;
}

int CRleSpriteSurface::SetPalette(uint16_t* palette, int byteCount) {
    if (!IsValid() || UsesExternalPalette()) return 0;
    const GfHeader h = Header();
    if (!h.StoresPalette()) {
        // Lent as it is. Only a size that is given and leaves out indices the run data uses is
        // refused: drawing would read past it.
        if (palette && byteCount > 0 && m_maxIndex >= 0 && byteCount / 2 <= m_maxIndex) return 0;
        m_gf->palette = palette;
        return 1;
    }
    if (palette && byteCount == 2 * h.paletteCount) std::memcpy(m_gf->palette, palette, static_cast<size_t>(byteCount));
    return 1;
}

SpriteRuns CRleSpriteSurface::Runs() const {
    SpriteRuns r;
    if (!m_gf || !m_runsOk) return r;
    r.data = m_gf->runData;
    r.rowStarts = &m_rowStarts;
    r.width = m_gf->width;
    r.height = m_gf->height;
    r.variant = Variant();
    return r;
}

}  // namespace pictel

namespace pictel {

void CRleSpriteSurface::DropSpans() {
    m_spansBuilt = false;
    m_hasCandidate = false;
    m_spans = OpaqueSpans{};
    m_spansPalette.clear();
}

SpriteRuns CRleSpriteSurface::RunsFor(const uint16_t* palette, int mode) {
    SpriteRuns r = Runs();
    if (!r.data || !palette || m_runsLent || !SpriteCopiesOpaqueOnly(r.variant, mode, m_gf->alpha)) return r;
    // Only the entries the runs use matter, and those were checked against the palette's size.
    const size_t used = static_cast<size_t>(m_maxIndex + 1);
    if (m_spansBuilt && m_spansPalette.size() == used &&
        std::memcmp(m_spansPalette.data(), palette, used * sizeof(uint16_t)) == 0) {
        r.opaque = &m_spans;
        return r;
    }
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < used; ++i) hash = (hash ^ palette[i]) * 1099511628211ull;
    if (!m_hasCandidate || m_candidatePalette != hash) {
        m_candidatePalette = hash;
        m_hasCandidate = true;
        return r;
    }
    m_hasCandidate = false;
    BuildOpaqueSpans(r, palette, m_spans);
    m_spansPalette.assign(palette, palette + used);
    m_spansBuilt = true;
    r.opaque = &m_spans;
    return r;
}

}  // namespace pictel
