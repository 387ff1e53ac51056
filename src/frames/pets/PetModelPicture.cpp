#include "frames/pets/PetModelPicture.h"

#include <algorithm>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "quenby/GameCore.h"
#include "wnd/WndImages.h"

namespace KZ {

namespace {
constexpr int kSide = 256;
}

IModelView* CPetModelPicture::View(IGameCore* core) {
    if (!m_pView && core)
        m_pView = core->CreateModelView();
    return m_pView;
}

CEGUI::Texture* CPetModelPicture::Texture(CEGUI::Window* window) {
    if (m_pTexture || !window)
        return m_pTexture;
    const CEGUI::USize& size = window->getSize();
    m_pTexture = ShowWindowTexture(window, window->getName(), window->getName(),
                                   CEGUI::Sizef(size.d_width.d_offset, size.d_height.d_offset), nullptr);
    return m_pTexture;
}

void CPetModelPicture::Release(IGameCore* core) {
    if (m_pView && core)
        core->ReleaseModelView(m_pView);
    m_pView = nullptr;
}

void CPetModelPicture::Paint(const std::wstring& name, uint32_t argb) {
    m_strName = name;
    m_dwColour = argb;
    if (!m_pTexture)
        return;
    // RGBA bytes: a dark ground, the colour as a disc, a light band as long as the name.
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    const uint8_t r = static_cast<uint8_t>(argb >> 16), g = static_cast<uint8_t>(argb >> 8),
                  b = static_cast<uint8_t>(argb);
    const int band = std::min<int>(static_cast<int>(name.size()) * 20, kSide - 16);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
            const int dx = x - kSide / 2, dy = y - kSide / 2 + 16;
            const bool disc = dx * dx + dy * dy < 70 * 70;
            const bool label = y >= kSide - 40 && y < kSide - 24 && x >= (kSide - band) / 2 && x < (kSide + band) / 2;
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
