/*
 * Keeps one owned binding per window, linking a player's picture from the store to a 256-pixel
 * render texture that the window's imageset shows. SetHeadImage creates the binding and asks the
 * store for a missing or stale picture. Each UpdateHeadImages pass polls the pending bindings
 * (byFetch) and marks them for redraw once the picture is ready or absent. RenderHeadImages then
 * draws the marked bindings into their textures. Picture-changed and picture-gone messages carry
 * the player id in lParam and reset the fetch flag, which the next update pass reads.
 */
#include "Mgr/HeadImgMgr.h"

#include <CEGUI/CEGUI.h>

#include "moltra/Engine.h"
#include "wendrel/ImagesetMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"

namespace KZ {

namespace {
constexpr int kTextureSize = 256;
constexpr int kPictureSize = 160;
}  // namespace

CHeadImgMgr::~CHeadImgMgr() {
    for (auto& item : m_binds)
        FreeBinding(item.second);
    m_binds.clear();
}

// An explicitly set renderer takes precedence over the global one.
IRenderer* CHeadImgMgr::Renderer() const { return m_pRenderer ? m_pRenderer : GetRenderer(); }

void CHeadImgMgr::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (!publisher)
        return;
    publisher->Subscribe(kMsgPictureGone, this);
    publisher->Subscribe(kMsgPictureChanged, this);
}

// The picture handle is detached from any texture before it is freed. Without a renderer, only the
// record is deleted.
void CHeadImgMgr::FreeBinding(STRU_HEAD_IMG_BIND* bind) {
    if (IRenderer* renderer = Renderer()) {
        if (bind->hPicture) {
            renderer->BindTexture(bind->hPicture, nullptr, 0);
            renderer->FreeHandle(bind->hPicture);
        }
        if (bind->pTexture)
            renderer->ReleaseTexture(bind->pTexture);
    }
    delete bind;
}

void CHeadImgMgr::SetHeadImage(CEGUI::Window* window, uint32_t playerId) {
    if (!window || playerId == 0xFFFFFFFFu)
        return;
    auto found = m_binds.find(window);
    if (found != m_binds.end()) {
        // Binding the same player again does nothing. A different player replaces the old binding
        // completely.
        if (found->second->dwPlayerId == playerId)
            return;
        RemoveHeadImage(window);
    }
    IRenderer* renderer = Renderer();
    if (!m_pStore || !renderer)
        return;
    const uint32_t key = m_pStore->KeyOf(playerId);
    const uint8_t state = m_pStore->GetState(key);
    // States 0 and 4 mean the picture has not been downloaded. The binding is still created, so it
    // can pick up the picture once it arrives.
    if (state == 0 || state == 4 || m_pStore->IsStale(key))
        m_pStore->Request(key);

    auto* bind = new STRU_HEAD_IMG_BIND;
    bind->hPicture = renderer->CreateHandle(RENDER_HANDLE_TEXTURE);
    bind->pWindow = window;
    bind->dwPlayerId = playerId;
    bind->byFetch = 1;
    const CEGUI::Sizef size = window->getPixelSize();
    // The 160-pixel picture is later scaled into this rectangle, which takes the window's pixel
    // size at bind time.
    bind->rcTarget = {0, 0, static_cast<LONG>(size.d_width), static_cast<LONG>(size.d_height)};
    bind->pTexture = renderer->CreateTexture(kTextureSize, kTextureSize);
    // If the texture cannot be created, FreeBinding releases the handle already made and the
    // window stays unbound.
    if (!bind->pTexture) {
        FreeBinding(bind);
        return;
    }
    // The window shows the image named after it, in the imageset named after it, once the toolkit
    // has that imageset over the render texture.
    if (CEGUI::CImagesetMgr::IsImagesetPresent(window->getName())) {
        const std::wstring name = FromGuiString(window->getName()).substr(0, 120);
        SetStaticImage(L"set:" + name + L" image:" + name, window);
    }
    m_binds[window] = bind;
}

void CHeadImgMgr::RemoveHeadImage(CEGUI::Window* window) {
    auto it = m_binds.find(window);
    if (it == m_binds.end())
        return;
    FreeBinding(it->second);
    m_binds.erase(it);
}

void CHeadImgMgr::UpdateHeadImages() {
    IRenderer* renderer = Renderer();
    if (!m_pStore || !renderer)
        return;
    for (auto& item : m_binds) {
        STRU_HEAD_IMG_BIND* bind = item.second;
        if (!bind->byFetch)
            continue;
        ITexture* picture = m_pStore->GetPicture(m_pStore->KeyOf(bind->dwPlayerId));
        if (picture) {
            renderer->BindTexture(bind->hPicture, picture, 0);
            if (picture->IsReady()) {
                bind->byRedraw = 1;
                bind->byFetch = 0;
            }
        } else {
            renderer->BindTexture(bind->hPicture, nullptr, 0);
            bind->byRedraw = 1;
            bind->byFetch = 0;
        }
    }
}

void CHeadImgMgr::RenderHeadImages() {
    IRenderer* renderer = Renderer();
    if (!renderer)
        return;
    const RECT source{0, 0, kPictureSize, kPictureSize};
    for (auto& item : m_binds) {
        STRU_HEAD_IMG_BIND* bind = item.second;
        if (!bind->byRedraw)
            continue;
        if (bind->pTexture) {
            ITexture* previous = renderer->SetRenderTarget(bind->pTexture);
            // The texture is cleared to zero alpha so areas the picture does not cover stay
            // transparent. The previous target is restored afterwards so the caller's rendering
            // continues.
            renderer->Clear(0x00FFFFFF);
            renderer->DrawTexture(bind->hPicture, &source, &bind->rcTarget, 0, 0xFFFFFFFF);
            renderer->SetRenderTarget(previous);
        }
        // The flag is dropped even without a texture, so each redraw mark is drawn at most once.
        bind->byRedraw = 0;
    }
}

void CHeadImgMgr::OnMessage(uint32_t id, uintptr_t, uintptr_t lParam) {
    const auto playerId = static_cast<uint32_t>(lParam);
    for (auto& item : m_binds) {
        STRU_HEAD_IMG_BIND* bind = item.second;
        if (bind->dwPlayerId != playerId)
            continue;
        if (id == kMsgPictureChanged) {
            bind->byFetch = 1;
        } else if (id == kMsgPictureGone) {
            if (IRenderer* renderer = Renderer())
                renderer->BindTexture(bind->hPicture, nullptr, 0);
            bind->byFetch = 0;
        }
    }
}

const STRU_HEAD_IMG_BIND* CHeadImgMgr::FindBinding(CEGUI::Window* window) const {
    auto it = m_binds.find(window);
    return it == m_binds.end() ? nullptr : it->second;
}

}  // namespace KZ
