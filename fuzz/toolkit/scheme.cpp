// Schemes through the toolkit layer: the input is written as a scheme file of the game folder and
// loaded the way the library loads its own; the files it names come from the shipped assets.
#include <cstdint>

#include "ToolkitFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ombrel_fuzz::ToolkitSheet();
    if (size > (1u << 16))
        return 0;
    ombrel_fuzz::WriteInput(ombrel_fuzz::GameDir() + "/datafiles/schemes/Fuzz.scheme", data, size);
    try {
        CEGUI::CSystem::GetSingleton().LoadScheme("Fuzz.scheme");
    } catch (const CEGUI::Exception&) {
    }
    // What a scheme may map, the shipped windows still draw with.
    CEGUI::Window* w = nullptr;
    try {
        w = CEGUI::CWindowMgr::CreateWnd("GameLook/Button", "FuzzButton");
        ombrel_fuzz::ToolkitSheet()->addChild(w);
        ombrel_fuzz::DrawFrame();
    } catch (const CEGUI::Exception&) {
    }
    if (w)
        CEGUI::CWindowMgr::DestroyWindow(w);
    CEGUI::CWindowMgr::CleanDeadPool();
    return 0;
}
