/*
 * Pairs a square toolkit texture with an engine texture whose surface the engine draws into.
 * Upload copies that surface into the toolkit texture whenever the surface version changes. Every
 * live instance sits in a file-level set, so UploadAll can refresh them all in one pass. The
 * constructor needs the toolkit system and a side between 1 and 2048, and it ends with a first
 * upload.
 */
#include "wendrel/KZGUITexture.h"

#include <algorithm>
#include <set>

#include <CEGUI/CEGUI.h>

#include "moltra/Engine.h"
#include "sarnith/KZGUIRenderer.h"
#include "wendrel/System.h"

namespace CEGUI {

namespace {

constexpr int kMaxSide = 2048;

std::set<CKZGUITexture*>& Alive() {
    static auto* alive = new std::set<CKZGUITexture*>;
    return *alive;
}

}  // namespace

CKZGUITexture::CKZGUITexture(int side, bool opaque) : m_side(side), m_opaque(opaque) {
    CSystem* system = CSystem::GetSingletonPtr();
    if (!system) CEGUI_THROW(InvalidRequestException("no toolkit system for a render texture"));
    if (side <= 0 || side > kMaxSide) CEGUI_THROW(InvalidRequestException("render texture side out of range"));
    static uint32_t serial = 0;
    // A counter shared by all instances keeps the names unique: the first is "wendrel:render1",
    // the next "wendrel:render2".
    m_name = "wendrel:render" + PropertyHelper<uint32>::toString(++serial);
    const float size = static_cast<float>(side);
    m_texture = &System::getSingleton().getRenderer()->createTexture(m_name, Sizef(size, size));
    m_engine = static_cast<IRenderer*>(system->GetRenderer()->GetEngineRenderer());
    // Falls back to the engine's global renderer. With neither renderer, no engine texture exists
    // and Upload does nothing.
    if (!m_engine) m_engine = GetRenderer();
    if (m_engine) m_engineTexture = m_engine->CreateTexture(side, side);
    if (ITextureSurface* surface = m_engineTexture ? m_engineTexture->GetSurface() : nullptr) {
        // Start as the toolkit sees a fresh texture: all clear (opaque black when opaque).
        std::fill(surface->GetPixels(), surface->GetPixels() + static_cast<size_t>(side) * side,
                  opaque ? 0xFF000000u : 0u);
        surface->Touch();
    }
    Alive().insert(this);
    Upload();
}

CKZGUITexture::~CKZGUITexture() {
    Alive().erase(this);
    // The engine or the toolkit may be gone already at shutdown; each is freed only while it lives.
    if (m_engineTexture && m_engine && m_engine == GetRenderer()) m_engine->ReleaseTexture(m_engineTexture);
    if (System* system = System::getSingletonPtr()) {
        Renderer* renderer = system->getRenderer();
        if (renderer && renderer->isTextureDefined(m_name)) renderer->destroyTexture(m_name);
    }
}

bool CKZGUITexture::Upload() {
    ITextureSurface* surface = m_engineTexture ? m_engineTexture->GetSurface() : nullptr;
    // An unchanged version means there is nothing new to copy, and the method returns false.
    if (!surface || surface->GetVersion() == m_uploadedVersion) return false;
    // A surface larger than the side is clipped; where the surface is smaller, the remaining
    // pixels keep the cleared value.
    const int w = std::min(surface->GetWidth(), m_side), h = std::min(surface->GetHeight(), m_side);
    m_rgba.assign(static_cast<size_t>(m_side) * m_side * 4, 0);
    if (m_opaque)
        for (size_t i = 3; i < m_rgba.size(); i += 4) m_rgba[i] = 0xFF;
    const uint32_t* pixels = surface->GetPixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows step by the surface's own width, not by the side.
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(surface->GetWidth()) + x];
            uint8_t* out = &m_rgba[(static_cast<size_t>(y) * m_side + x) * 4];
            // 0x80FF2010 becomes R=FF, G=20, B=10 and A=80, or A=FF when opaque.
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = m_opaque ? 0xFF : static_cast<uint8_t>(p >> 24);
        }
    }
    const float size = static_cast<float>(m_side);
    m_texture->loadFromMemory(m_rgba.data(), Sizef(size, size), Texture::PF_RGBA);
    m_uploadedVersion = surface->GetVersion();
    ++m_uploads;
    return true;
}

void CKZGUITexture::UploadAll() {
    for (CKZGUITexture* texture : Alive()) texture->Upload();
}

}  // namespace CEGUI
