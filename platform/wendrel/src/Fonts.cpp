#include "wendrel/Fonts.h"

#include <CEGUI/CEGUI.h>

#include "wendrel/ResourceProvider.h"

namespace wendrel {

CEGUI::Font* FindFont(const CEGUI::String& name) {
    if (name.empty() || !CEGUI::FontManager::getSingletonPtr()) return nullptr;
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    if (fonts.isDefined(name)) return &fonts.get(name);
    // Only plain names: a font name never walks out of the fonts folder.
    if (name.find('/') != CEGUI::String::npos || name.find('\\') != CEGUI::String::npos)
        return nullptr;
    const CEGUI::String file = name + ".font";
    auto* provider = dynamic_cast<CEGUI::CKZFSResourceProvider*>(
        CEGUI::System::getSingleton().getResourceProvider());
    if (!provider || provider->Resolve(file, CEGUI::Font::getDefaultResourceGroup()).empty())
        return nullptr;
    CEGUI_TRY {
        CEGUI::Font& font = fonts.createFromFile(file);
        // A file whose font carries another name is not the font asked for.
        if (font.getName() == name) return &font;
    }
    CEGUI_CATCH(CEGUI::Exception&) {}
    return fonts.isDefined(name) ? &fonts.get(name) : nullptr;
}

CEGUI::Font* FontOrDefault(const CEGUI::String& name) {
    if (CEGUI::Font* font = FindFont(name)) return font;
    if (!CEGUI::System::getSingletonPtr()) return nullptr;
    return const_cast<CEGUI::Font*>(CEGUI::System::getSingleton().getDefaultGUIContext().getDefaultFont());
}

}  // namespace wendrel
