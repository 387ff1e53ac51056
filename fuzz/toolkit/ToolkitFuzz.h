// The toolkit once per fuzz program: CEGUI over the Null renderer (800 x 600), rooted at a copy
// of the tree's assets in the scratch folder (so inputs can be written as data files), the
// Default scheme loaded, an empty sheet on screen.
#pragma once

#include <filesystem>
#include <string>

#include <CEGUI/CEGUI.h>

#include "FuzzFiles.h"
#include "wendrel/Wendrel.h"

namespace ombrel_fuzz {

inline const std::string& GameDir()
{
    static const std::string dir = ScratchDir() + "/game";
    return dir;
}

inline CEGUI::Window* ToolkitSheet()
{
    static CEGUI::Window* sheet = [] {
        std::filesystem::copy(OMBREL_FUZZ_ASSETS, GameDir(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
        auto* renderer = new CEGUI::CKZGUIRenderer(nullptr, CEGUI::EGuiRendererKind::Null, 800.0f, 600.0f);
        auto* system = new CEGUI::CSystem(renderer, "logs/cegui.log", GameDir());
        system->LoadScheme("Default.scheme");
        CEGUI::Window* s = CEGUI::CWindowMgr::CreateWnd("DefaultWindow", "FuzzSheet");
        s->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
        system->SetGUISheet(s);
        return s;
    }();
    return sheet;
}

// One frame drawn: every window's geometry is built.
inline void DrawFrame()
{
    CEGUI::System::getSingleton().injectTimePulse(0.016f);
    CEGUI::System::getSingleton().renderAllGUIContexts();
}

}  // namespace ombrel_fuzz
