#pragma once
// A static-image widget that shows a render texture the engine draws into: an imageset named like
// the widget (its full path) over the texture, and one image of it on the widget. An imageset of that name made
// earlier is used as it is (then nothing is drawn here, as there is no texture of ours behind it).
#include <memory>

#include <CEGUI/String.h>

class ITextureSurface;

namespace CEGUI {
class CKZGUITexture;
class Image;
class Window;
}  // namespace CEGUI

namespace KZ {

class CRenderPicture {
public:
    CRenderPicture();
    ~CRenderPicture();
    CRenderPicture(const CRenderPicture&) = delete;
    CRenderPicture& operator=(const CRenderPicture&) = delete;

    // side: the texture's side in pixels; opaque: drawn without transparency. The image is named
    // imageName in the set setName, of width and height the given pixels. Returns the image, or
    // null when the toolkit refused (the widget then shows nothing of ours).
    CEGUI::Image* Bind(CEGUI::Window* widget, const CEGUI::String& setName, const CEGUI::String& imageName, int side,
                       bool opaque, float width, float height);
    // Undoes Bind: the widget's picture (when the widget still lives), the imageset made here, the texture.
    void Drop(bool widgetAlive);

    CEGUI::Image* GetImage() const { return m_pImage; }
    CEGUI::CKZGUITexture* GetTexture() const { return m_texture.get(); }
    // The engine surface to draw into; null without a texture of ours.
    ITextureSurface* GetSurface() const;

private:
    CEGUI::Window* m_pWidget = nullptr;
    CEGUI::Image* m_pImage = nullptr;
    std::unique_ptr<CEGUI::CKZGUITexture> m_texture;
    CEGUI::String m_strSet;
    bool m_bOwnsSet = false;
};

}  // namespace KZ
