/*
 * Shows a render texture on a static-image widget through an imageset of its own, and undoes that
 * binding again.
 */
#include "frames/social/RenderPicture.h"

#include <CEGUI/CEGUI.h>

#include "moltra/Renderer.h"
#include "wendrel/ImagesetMgr.h"
#include "wendrel/KZGUITexture.h"
#include "wendrel/StaticWidgets.h"
#include "brunnet/Brunnet.h"

namespace KZ {

CRenderPicture::CRenderPicture() = default;

// Passes false because the widget may already be gone, so its image is left alone.
CRenderPicture::~CRenderPicture() { Drop(false); }

CEGUI::Image* CRenderPicture::Bind(CEGUI::Window* widget, const CEGUI::String& setName, const CEGUI::String& imageName,
                                   int side, bool opaque, float width, float height) {
    // Any earlier binding is undone first, with its widget taken as still alive.
    Drop(true);
    if (!widget || !CEGUI::System::getSingletonPtr())
        return nullptr;
    m_pWidget = widget;
    m_strSet = setName;
    try {
        // The texture and imageset are made only when no set of that name exists; m_bOwnsSet then
        // lets Drop destroy only a set made here.
        if (!CEGUI::CImagesetMgr::IsImagesetPresent(m_strSet)) {
            m_texture = std::make_unique<CEGUI::CKZGUITexture>(side, opaque);
            CEGUI::CImagesetMgr::CreateImagesetFromTexture(m_strSet, m_texture->GetTexture());
            m_bOwnsSet = true;
            // Auto-scaling is off, so the image is not rescaled with the display.
            CEGUI::CImagesetMgr::SetAutoScalingEnabled(m_strSet, false);
        }
        CEGUI::CImagesetMgr::DefineImage(m_strSet, imageName, CEGUI::Rectf(0, 0, width, height));
        m_pImage = CEGUI::CImagesetMgr::GetImage(m_strSet, imageName);
    } catch (const CEGUI::Exception& e) {
        Log("RenderPicture - %s: %s", m_strSet.c_str(), e.getMessage().c_str());
        m_pImage = nullptr;
    }
    if (m_pImage)
        wendrel::SetStaticImage(widget, m_pImage);
    return m_pImage;
}

void CRenderPicture::Drop(bool widgetAlive) {
    // Without the CEGUI system nothing of the toolkit is touched, but the fields are still reset.
    const bool toolkit = CEGUI::System::getSingletonPtr() != nullptr;
    if (toolkit && widgetAlive && m_pWidget && m_pImage)
        wendrel::SetStaticImage(m_pWidget, nullptr);
    if (toolkit && m_bOwnsSet)
        CEGUI::CImagesetMgr::DestroyImageset(m_strSet);
    m_bOwnsSet = false;
    m_pImage = nullptr;
    m_pWidget = nullptr;
    m_texture.reset();
}

ITextureSurface* CRenderPicture::GetSurface() const {
    ITexture* data = m_texture ? m_texture->GetData() : nullptr;
    return data ? data->GetSurface() : nullptr;
}

}  // namespace KZ
