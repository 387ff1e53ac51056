// Text output over FreeType: glyphs come monochrome (as a GDI font without smoothing draws them),
// narrow text is GBK and is converted with iconv before lookup.
#include "gdi/Gdi.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace gdi {

namespace {

FT_Library Library() {
    // Initialised once, on first use. It is null if FreeType fails to start, and CreatePixelFont
    // checks for that.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

// GBK bytes to code points; a byte that does not start a valid character becomes U+FFFD.
std::u32string GbkToCodePoints(const char* text, int length) {
    std::u32string out;
    if (!text || length <= 0) return out;
    // Converting to UTF-32LE fixes the byte order, so the assembly below reads each code point
    // little-endian whatever the host order is.
    iconv_t cd = iconv_open("UTF-32LE", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without a converter, ASCII bytes pass through and every other byte becomes U+FFFD on its
        // own.
        for (int i = 0; i < length; ++i) out.push_back(static_cast<unsigned char>(text[i]) < 0x80 ? static_cast<unsigned char>(text[i]) : 0xFFFD);
        return out;
    }
    size_t inLeft = static_cast<size_t>(length);
    char* in = const_cast<char*>(text);
    // A GBK character takes one or two bytes and yields one 4-byte code point, so four bytes per
    // input byte is enough. E2BIG is still handled by looping with a fresh buffer.
    std::vector<char> buf(static_cast<size_t>(length) * 4 + 8);
    while (inLeft > 0) {
        char* outp = buf.data();
        size_t outLeft = buf.size();
        size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        size_t produced = (buf.size() - outLeft) / 4;
        for (size_t i = 0; i < produced; ++i) {
            // Example: bytes 41 00 00 00 give U+0041.
            uint32_t cp = static_cast<uint8_t>(buf[i * 4]) | (static_cast<uint8_t>(buf[i * 4 + 1]) << 8) |
                          (static_cast<uint8_t>(buf[i * 4 + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(buf[i * 4 + 3])) << 24);
            out.push_back(cp);
        }
        // On an invalid sequence, or an incomplete one at the end, one U+FFFD is emitted, one byte
        // is skipped and the converter state is reset before the loop goes on.
        if (r == static_cast<size_t>(-1) && (errno == EILSEQ || errno == EINVAL)) {
            out.push_back(0xFFFD);
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            break;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

class CFont {
public:
    FT_Face face = nullptr;
    int pixelHeight = 0;
    int ascent = 0;
    int descent = 0;
    int maxAdvance = 0;
    int Advance(char32_t cp) {
        // Advances are in 26.6 fixed point, and adding 32 before the shift rounds to the nearest
        // pixel: 1000 units (15.625 px) gives 16. A glyph that fails to load counts as half the
        // pixel height.
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return pixelHeight / 2;
        return static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    ~CFont() {
        if (face) FT_Done_Face(face);
    }
};

HFONT CreatePixelFont(int pixelHeight, const char* family) {
    // Heights outside 4 to 256 are refused before fontconfig is touched.
    if (pixelHeight < 4 || pixelHeight > 256 || !Library()) return nullptr;
    if (!FcInit()) return nullptr;
    FcPattern* pat = FcPatternCreate();
    if (family && *family) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // The zh-cn language steers the match towards a face that covers CJK when the family is
    // missing.
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    std::string path;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<const char*>(file);
    // The face index selects the face inside a collection file; it stays 0 when the match gives
    // none.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
    if (path.empty()) return nullptr;
    auto* font = new CFont();
    // On failure the half-built font is deleted, and its destructor frees the face if one was
    // opened.
    if (FT_New_Face(Library(), path.c_str(), index, &font->face) != 0 || FT_Set_Pixel_Sizes(font->face, 0, pixelHeight) != 0) {
        delete font;
        return nullptr;
    }
    font->pixelHeight = pixelHeight;
    // Ascent and descent round up to whole pixels; FreeType gives the descender as negative, so it
    // is negated first: -250 units becomes (250+63)>>6 = 4.
    font->ascent = static_cast<int>((font->face->size->metrics.ascender + 63) >> 6);
    font->descent = static_cast<int>((-font->face->size->metrics.descender + 63) >> 6);
    font->maxAdvance = static_cast<int>((font->face->size->metrics.max_advance + 63) >> 6);
    return font;
}

bool DeleteObject(HFONT font) {
    delete font;
    return font != nullptr;
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    auto* mem = dynamic_cast<CMemoryDC*>(dc);
    if (!mem || !metrics) return false;
    *metrics = TEXTMETRICA{};
    // With no font selected the call still succeeds, and the metrics stay zero.
    if (!mem->font) return true;
    metrics->tmAscent = mem->font->ascent;
    metrics->tmDescent = mem->font->descent;
    metrics->tmHeight = mem->font->ascent + mem->font->descent;
    metrics->tmMaxCharWidth = mem->font->maxAdvance;
    // The average width is taken as half the pixel height, not measured.
    metrics->tmAveCharWidth = mem->font->pixelHeight / 2;
    return true;
}

bool GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
    auto* mem = dynamic_cast<CMemoryDC*>(dc);
    if (!mem || !size) return false;
    *size = SIZE{0, 0};
    if (!mem->font) return true;
    int w = 0;
    // The width is the sum of rounded advances, the same advances TextOutA steps by, so a measured
    // extent matches the drawn one.
    for (char32_t cp : GbkToCodePoints(text, length)) w += mem->font->Advance(cp);
    size->cx = w;
    size->cy = mem->font->ascent + mem->font->descent;
    return true;
}

static uint16_t To565(uint32_t colorref) {
    uint32_t r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;  // COLORREF is 0x00BBGGRR
    // COLORREF 0x0000FF (red) gives r 255, so 31<<11 = 0xF800.
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

bool TextOutA(HDC dc, int x, int y, const char* text, int length) {
    auto* mem = dynamic_cast<CMemoryDC*>(dc);
    if (!mem || !mem->bitmap || !mem->font) return false;
    CDibSection& dib = *mem->bitmap;
    CFont& font = *mem->font;
    uint16_t fg = To565(mem->textColour), bg = To565(mem->backColour);
    auto plot = [&](int px, int py, uint16_t c) {
        if (px >= 0 && py >= 0 && px < dib.Width() && py < dib.Height()) dib.Row(py)[px] = c;
    };
    int penX = x;
    int height = font.ascent + font.descent;
    for (char32_t cp : GbkToCodePoints(text, length)) {
        int adv = font.Advance(cp);
        // The whole cell of advance × height is filled with the background first, which makes the
        // output opaque even for blank glyphs.
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < adv; ++i) plot(penX + i, y + j, bg);
        // If the glyph fails to load, only the background cell is drawn and the pen still
        // advances.
        if (FT_Load_Char(font.face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
            FT_GlyphSlot g = font.face->glyph;
            if (g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) FT_Render_Glyph(g, FT_RENDER_MODE_MONO);
            const FT_Bitmap& bm = g->bitmap;
            int ox = penX + g->bitmap_left;
            // The glyph is placed on the baseline, which sits ascent pixels below y.
            int oy = y + font.ascent - g->bitmap_top;
            for (unsigned r = 0; r < bm.rows; ++r) {
                const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
                for (unsigned c = 0; c < bm.width; ++c) {
                    // Mono rows pack eight pixels per byte, highest bit first; a grey bitmap
                    // counts as ink from 128 upward.
                    bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c >> 3] & (0x80 >> (c & 7))) != 0 : row[c] >= 128;
                    if (ink) plot(ox + static_cast<int>(c), oy + static_cast<int>(r), fg);
                }
            }
        }
        penX += adv;
    }
    return true;
}

}  // namespace gdi
