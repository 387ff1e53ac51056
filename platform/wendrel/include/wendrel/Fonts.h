#pragma once
// Fonts by the names the windows use ("ChatFontLarge", "TaskTrace"): a name the scheme did not load
// is loaded from "<name>.font" of the fonts group on first use. Never throws.
#include <CEGUI/String.h>

namespace CEGUI {
class Font;
}

namespace wendrel {

// The font, or null when neither the toolkit nor the fonts group has it.
CEGUI::Font* FindFont(const CEGUI::String& name);
// The font, or the default font when it cannot be had.
CEGUI::Font* FontOrDefault(const CEGUI::String& name);

}  // namespace wendrel
