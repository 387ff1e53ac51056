/*
 * Draws a pet's model through a view borrowed from the game core, and a placeholder picture of it,
 * into the render textures of toolkit windows. View() borrows the view once, and Release() or
 * Drop() gives it back. Texture() makes one texture per window, records it in m_textures and marks
 * it as the one Paint() fills. ShowPet() sets up the view from a pet type and then calls Paint(),
 * which draws the name into a letter mask and writes a 256 x 256 RGBA image over the current
 * texture.
 */
#include "frames/pets/PetModelPicture.h"

#include <algorithm>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "gdi/Gdi.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/GameCore.h"
#include "wnd/WndImages.h"

namespace KZ {

namespace {
constexpr int kSide = 256;
constexpr int kLabelHeight = 24;

// The name's letters as a mask kSide x kLabelHeight, centred; empty when no font can draw them.
std::vector<uint8_t> NameMask(const std::wstring& name) {
    // The font is held in a function-local static, so it is made on the first call and deleted at
    // exit. If creating it fails, it stays null and every later mask comes back empty.
    struct Font {
        gdi::HFONT font = gdi::CreatePixelFont(18);
        ~Font() {
            if (font)
                gdi::DeleteObject(font);
        }
    };
    static Font held;
    gdi::HFONT font = held.font;
    std::vector<uint8_t> mask;
    if (!font || name.empty())
        return mask;
    // The ANSI GDI calls below take the name as GBK bytes, so measuring and drawing both use those
    // bytes.
    const std::string text = WideToGbk(name);
    gdi::BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = kSide;
    // A negative height makes the bitmap top-down, so pixel row 0 is the mask's row 0. At 16 bits,
    // a 256-wide row is exactly 512 bytes with no padding, so index i walks the pixels row by row.
    info.bmiHeader.biHeight = -kLabelHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = gdi::BI_BITFIELDS;
    info.bmiColors[0] = 0xF800;
    info.bmiColors[1] = 0x07E0;
    info.bmiColors[2] = 0x001F;
    gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    gdi::HBITMAP dib = gdi::CreateDIBSection(dc, &info, gdi::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc && dib && bits) {
        gdi::SelectObject(dc, dib);
        gdi::SelectObject(dc, font);
        gdi::SetTextColor(dc, 0xFFFFFF);
        gdi::SetBkColor(dc, 0);
        gdi::SIZE extent{};
        gdi::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        // For example, a name 100 pixels wide starts at (256 - 100) / 2 = 78. A name wider than
        // 256 starts at 0 and is cut off on the right.
        const int x = std::max(0, (kSide - static_cast<int>(extent.cx)) / 2);
        gdi::TextOutA(dc, x, 2, text.c_str(), static_cast<int>(text.size()));
        const auto* pixels = static_cast<const uint16_t*>(bits);
        mask.resize(static_cast<size_t>(kSide) * kLabelHeight);
        // The text is white on a zero ground, so any non-zero pixel is inked and becomes 1.
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = pixels[i] != 0;
    }
    if (dc)
        gdi::DeleteDC(dc);
    if (dib)
        gdi::DeleteObject(dib);
    return mask;
}
}  // namespace

// Only one view is ever requested; it is reused until Release() clears it. A null core leaves a
// missing view missing.
IModelView* CPetModelPicture::View(IGameCore* core) {
    if (!m_pView && core)
        m_pView = core->CreateModelView();
    return m_pView;
}

void CPetModelPicture::ShowPet(const STRU_PET_TYPE_INFO& type, uint8_t kind, const wchar_t* name,
                               CEGUI::Texture* texture, CEGUI::Window* anchor) {
    uint32_t colour = 0xFFFFFFFF, part = 0;
    // Kinds 0 to 2 pick a colour word: its low 24 bits become the colour with full alpha, and its
    // top byte becomes the part parameter. For example, 0x05336699 gives colour 0xFF336699 and
    // part 5. Any other kind draws white with part 0.
    if (kind <= 2) {
        colour = type.dwColourWords[kind] | 0xFF000000u;
        part = type.dwColourWords[kind] >> 24;
    }
    // Without a view, only the placeholder is painted.
    if (m_pView) {
        m_pView->SetModel(type.dwModelId);
        if (anchor)
            m_pView->SetPosition(static_cast<int32_t>(anchor->getWidth().d_offset * 0.5f),
                                 static_cast<int32_t>(anchor->getHeight().d_offset - 32.0f));
        m_pView->SetPartParams(0, 0, static_cast<int32_t>(part));
        m_pView->SetPartColours(0xFFFFFFFF, 0xFFFFFFFF, colour);
        m_pView->SetRenderTarget(reinterpret_cast<uintptr_t>(texture));
        m_pView->SetRenderEnabled(1);
        m_pView->SetVisible(true);
    }
    // Paint draws into m_pTexture, the texture Texture() last chose; the texture argument goes
    // only to the view.
    Paint(name ? name : L"", colour);
}

CEGUI::Texture* CPetModelPicture::Texture(CEGUI::Window* window) {
    // A null window returns the current texture unchanged. A window seen before gets its cached
    // texture back, and that texture also becomes the painted one.
    if (!window)
        return m_pTexture;
    for (const STRU_WINDOW_TEXTURE& made : m_textures)
        if (made.window == window)
            return m_pTexture = made.texture;
    const CEGUI::USize& size = window->getSize();
    // Named by the window's full path: pictures of different windows share a short name ("Icon").
    const CEGUI::String name = window->getNamePath();
    // The size is taken from the pixel offsets of the window's size only, not its scale parts.
    CEGUI::Texture* texture =
        ShowWindowTexture(window, name, name, CEGUI::Sizef(size.d_width.d_offset, size.d_height.d_offset), nullptr);
    // A refused texture is not recorded, and the painted texture stays as it was.
    if (texture) {
        m_textures.push_back(STRU_WINDOW_TEXTURE{window, name, texture});
        m_pTexture = texture;
    }
    return texture;
}

void CPetModelPicture::Release(IGameCore* core) {
    if (m_pView && core)
        core->ReleaseModelView(m_pView);
    m_pView = nullptr;
}

void CPetModelPicture::Drop(IGameCore* core) {
    Release(core);
    CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr();
    for (const STRU_WINDOW_TEXTURE& made : m_textures) {
        // A window that died with its layout has nothing to clear.
        const bool alive = windows && windows->isAlive(made.window);
        // A dead window is passed as null with alive set to false; the texture and image are still
        // found through the stored path.
        DropWindowTexture(alive ? made.window : nullptr, alive, made.name, made.name);
    }
    m_textures.clear();
    m_pTexture = nullptr;
}

void CPetModelPicture::Paint(const std::wstring& name, uint32_t argb) {
    m_strName = name;
    m_dwColour = argb;
    m_letters = NameMask(name);
    // Name, colour and letters are stored before the texture check, so the accessors report the
    // last paint even when nothing was drawn.
    if (!m_pTexture)
        return;
    // RGBA bytes: a dark ground, the colour as a disc, the name's letters under it (a light band as
    // long as the name when no font draws them).
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    // Label rows run from 212 to 235, the 24 rows of the mask.
    const int labelTop = kSide - 44;
    const uint8_t r = static_cast<uint8_t>(argb >> 16), g = static_cast<uint8_t>(argb >> 8),
                  b = static_cast<uint8_t>(argb);
    // The fallback band is 20 pixels per character, capped at 240. A five-character name gives 100
    // pixels, spanning x 78 to 177 on rows 216 to 231.
    const int band = std::min<int>(static_cast<int>(name.size()) * 20, kSide - 16);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
            // The disc is centred at (128, 112), 16 pixels above the middle, with radius 70. So
            // (128, 112) is inside it and (128, 182) is not.
            const int dx = x - kSide / 2, dy = y - kSide / 2 + 16;
            const bool disc = dx * dx + dy * dy < 70 * 70;
            const bool inLabel = y >= labelTop && y < labelTop + kLabelHeight;
            const bool label = !m_letters.empty()
                                   ? inLabel && m_letters[static_cast<size_t>(y - labelTop) * kSide + x]
                                   : y >= kSide - 40 && y < kSide - 24 && x >= (kSide - band) / 2 && x < (kSide + band) / 2;
            p[0] = disc ? r : label ? 230 : 24;
            p[1] = disc ? g : label ? 220 : 22;
            p[2] = disc ? b : label ? 180 : 30;
            p[3] = 255;
        }
    try {
        m_pTexture->loadFromMemory(pixels.data(), CEGUI::Sizef(kSide, kSide), CEGUI::Texture::PF_RGBA);
    } catch (const CEGUI::Exception&) {
        // A renderer that cannot take pixels keeps its texture as it is.
    }
}

}  // namespace KZ
