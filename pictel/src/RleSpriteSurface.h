// A GF run-length sprite: kept as the file has it and drawn straight from its run data.
#pragma once

#include <vector>

#include "GfFormat.h"
#include "SpriteBlit.h"
#include "Surface565.h"

namespace pictel {

// IRleSprite comes first: its table (the surface operations, then the sprite's own from place 40)
// is the one the factory hands out. Every surface operation is declared here, so both tables
// answer alike.
class CRleSpriteSurface : public IRleSprite, public CSurface565 {
public:
    CRleSpriteSurface();

    int CreateView(ISurface*, int, int, int, int) override { return 0; }
    int Attach(int w, int h, void* bits) override;
    int Create(int, int) override { return 0; }
    int LoadFile(const char* path) override;
    int LoadBmp(const void* data, size_t size) override;
    int LoadGfImage(const void*, size_t) override { return 0; }
    int GetWidth() override;
    int GetHeight() override;
    ISurface* CreateSubSurface(int, int, int, int) override { return nullptr; }
    ISurface* ExtractDiamondTile(int, int) override { return nullptr; }
    int Fill(uint32_t, const RECT*) override { return 0; }
    int GetByteSize() override;
    int IsTransparentAt(const POINT* pt) override;
    int Scroll(int, int) override { return 0; }
    uint16_t* GetRow(int) override { return nullptr; }
    void* GetDesc() override;
    int SaveFile(const char* path) override;
    int SetAlpha(int value) override;
    int GetAlpha() override;
    int IsValid() override;
    void Release() override { CSurface565::Release(); }
    void SetDesc(void* desc) override;
    int BlitRectTo(ISurface* target, int x, int y, int w, int h, int sx, int sy, int mode) override;
    int BlitTo(ISurface* target, int x, int y, int mode) override;
    int DrawText(int, int, const char*, uint32_t) override { return 0; }
    int BlitRect(int, int, int, int, ISurface*, int, int, int) override { return 0; }
    int Blit(int, int, ISurface*, int) override { return 0; }
    int BlitRectEx(int, int, int, int, ISurfaceEx*, int, int, int) override { return 0; }
    int BlitEx(int, int, ISurfaceEx*, int) override { return 0; }
    int DrawSpriteClippedPal(int, int, int, int, ISurfaceEx*, const uint16_t*, int, int, int) override { return 0; }
    int DrawSpritePal(int, int, ISurfaceEx*, const uint16_t*, int) override { return 0; }
    int DrawSpriteClipped(int, int, int, int, ISurfaceEx*, int, int, int) override { return 0; }
    int DrawSprite(int, int, ISurfaceEx*, int) override { return 0; }
    int FillRectMode(RECT, uint32_t, int, int) override { return 0; }
    int DrawLine(POINT, POINT, uint32_t, int, int) override { return 0; }
    int DrawTextFont(IGlyphFont*, int, int, const char*, uint32_t, int) override { return 0; }
    int ReservedDraw(int, int, int, int) override { return 0; }
    int SetPixel(int, int, uint32_t) override { return 0; }
    int BlitToDC(HDC, int, int, int, int, int, int) override { return 0; }

    int GetPaletteCount() override;
    uint8_t* GetRunData() override;
    int SetRunData(uint8_t* block) override;
    uint16_t* GetPalette() override;
    int SetPalette(uint16_t* palette, int byteCount) override;
    int HasLevels() override;
    int UsesExternalPalette() override;

    SurfaceDesc* PixelDesc() override { return nullptr; }
    // What the blitters need; rows are those checked when the data came in.
    SpriteRuns Runs() const;
    // The same, with the opaque spans in the palette's colours when this draw can copy them.
    SpriteRuns RunsFor(const uint16_t* palette, int mode);

protected:
    ~CRleSpriteSurface() override;
    void DestroyDesc() override;

private:
    GfHeader Header() const;
    SpriteVariant Variant() const;
    // Loads a whole GF file of known length; the sprite is unchanged on failure.
    int LoadGf(const uint8_t* data, size_t size);
    void FreeOwned();

    GfSpriteDesc* m_gf = nullptr;
    size_t m_runSize = 0;
    std::vector<uint32_t> m_rowStarts;
    int m_maxIndex = -1;
    bool m_runsOk = false;

    // Opaque spans of the last palette drawn with, rebuilt when the run data changes, and for a new
    // palette once it is used twice in a row (a caller switching palettes draws from the runs).
    void DropSpans();
    OpaqueSpans m_spans;
    std::vector<uint16_t> m_spansPalette;
    bool m_spansBuilt = false;
    uint64_t m_candidatePalette = 0;
    bool m_hasCandidate = false;
    // Once the run data has been handed out for writing, it may change behind our back.
    bool m_runsLent = false;
};

}  // namespace pictel
