/*
 * Helpers that recognise static image and static text windows by their window renderer's name,
 * then read or write their Image and TextColours properties. Other windows, a null window or one
 * without a renderer get false, an empty string or 0.
 */
#include "wendrel/StaticWidgets.h"

#include <CEGUI/ColourRect.h>
#include <CEGUI/Image.h>
#include <CEGUI/PropertyHelper.h>
#include <CEGUI/Window.h>
#include <CEGUI/WindowRenderer.h>

namespace wendrel {

CEGUI::String RendererName(const CEGUI::Window* window) {
    if (!window || !window->getWindowRenderer()) return CEGUI::String();
    return window->getWindowRenderer()->getName();
}

bool IsStaticImage(const CEGUI::Window* window) {
    const CEGUI::String name = RendererName(window);
    return name == "Core/StaticImage" || name == "Falagard/StaticImage";
}

bool IsStaticText(const CEGUI::Window* window) {
    const CEGUI::String name = RendererName(window);
    return name == "Core/StaticText" || name == "Falagard/StaticText";
}

bool SetStaticImage(CEGUI::Window* window, const CEGUI::Image* image) {
    if (!IsStaticImage(window)) return false;
    window->setProperty("Image", image ? image->getName() : CEGUI::String());
    return true;
}

// Returns the property as stored, prefix included; GetStaticImageName keeps only what follows the
// last slash, so "set/icon" gives "icon".
CEGUI::String GetStaticImageFullName(const CEGUI::Window* window) {
    if (!IsStaticImage(window) || !window->isPropertyPresent("Image")) return CEGUI::String();
    return window->getProperty("Image");
}

CEGUI::String GetStaticImageName(const CEGUI::Window* window) {
    const CEGUI::String full = GetStaticImageFullName(window);
    const size_t slash = full.rfind('/');
    return slash == CEGUI::String::npos ? full : full.substr(slash + 1);
}

// Only the top-left corner's colour is returned, as ARGB.
uint32_t GetStaticTextColour(const CEGUI::Window* window) {
    if (!IsStaticText(window) || !window->isPropertyPresent("TextColours")) return 0;
    const CEGUI::ColourRect rect =
        CEGUI::PropertyHelper<CEGUI::ColourRect>::fromString(window->getProperty("TextColours"));
    return rect.d_top_left.getARGB();
}

}  // namespace wendrel
