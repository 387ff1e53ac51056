// Layouts and imagesets through the toolkit layer, old names mapped on the way in: the
// input is written as a data file of the game folder and loaded the way the library loads it.
// The first byte picks the kind of file; the rest is its text.
#include <cstdint>
#include <set>
#include <string>

#include "ToolkitFuzz.h"
#include "wendrel/OldNames.h"

namespace {

std::set<CEGUI::String> ImageNames()
{
    std::set<CEGUI::String> names;
    for (auto it = CEGUI::ImageManager::getSingleton().getIterator(); !it.isAtEnd(); ++it)
        names.insert(it.getCurrentKey());
    return names;
}

void Layout(const std::string& text)
{
    try {
        if (wendrel::LayoutNeedsMapping(text))
            wendrel::MapLayoutText(text);
    } catch (const CEGUI::Exception&) {
    }
    ombrel_fuzz::WriteInput(ombrel_fuzz::GameDir() + "/datafiles/layouts/Fuzz.layout",
                            reinterpret_cast<const uint8_t*>(text.data()), text.size());
    CEGUI::Window* sheet = ombrel_fuzz::ToolkitSheet();
    try {
        CEGUI::Window* root = CEGUI::CWindowMgr::LoadWindowLayout("Fuzz.layout", "Fuzz");
        if (root) {
            sheet->addChild(root);
            ombrel_fuzz::DrawFrame();
            CEGUI::CWindowMgr::DestroyWindow(root);
        }
    } catch (const CEGUI::Exception&) {
    }
    CEGUI::CWindowMgr::CleanDeadPool();
}

void Imageset(const std::string& text)
{
    const std::set<CEGUI::String> before = ImageNames();
    ombrel_fuzz::WriteInput(ombrel_fuzz::GameDir() + "/datafiles/imagesets/Fuzz.imageset",
                            reinterpret_cast<const uint8_t*>(text.data()), text.size());
    try {
        CEGUI::ImageManager::getSingleton().loadImageset("Fuzz.imageset");
    } catch (const CEGUI::Exception&) {
    }
    for (const CEGUI::String& name : ImageNames())
        if (!before.count(name)) {
            CEGUI::CImagesetMgr::IsImageDefined(name, "full_image");
            CEGUI::ImageManager::getSingleton().destroy(name);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ombrel_fuzz::ToolkitSheet();
    if (size == 0 || size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        Layout(text);
    else
        Imageset(text);
    return 0;
}
