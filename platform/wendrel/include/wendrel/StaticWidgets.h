#pragma once
// Static pictures and texts: the older toolkit's "Falagard/StaticImage" and
// "Falagard/StaticText" window renderers are CEGUI 0.8's "Core/StaticImage" and
// "Core/StaticText". These helpers work on either name and never throw.
#include <cstdint>

#include <CEGUI/String.h>

namespace CEGUI {
class Image;
class Window;
}  // namespace CEGUI

namespace wendrel {

// The window renderer's name, empty when the window has none.
CEGUI::String RendererName(const CEGUI::Window* window);
bool IsStaticImage(const CEGUI::Window* window);
bool IsStaticText(const CEGUI::Window* window);

// Shows the image on a static picture (null clears it); false when the window is not one.
bool SetStaticImage(CEGUI::Window* window, const CEGUI::Image* image);
// The shown image's own name (the part after "Set/"), empty when none or not a picture.
CEGUI::String GetStaticImageName(const CEGUI::Window* window);
// Full name of the shown image ("Set/Image"), empty when none.
CEGUI::String GetStaticImageFullName(const CEGUI::Window* window);
// The top-left text colour of a static text as ARGB; 0 when the window is not one.
uint32_t GetStaticTextColour(const CEGUI::Window* window);

}  // namespace wendrel
