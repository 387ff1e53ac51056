#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "ToolkitEnv.h"

namespace wendrel_test {
namespace {

std::vector<std::string> FilesIn(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

using DataFileTest = ToolkitTest;

// Every shipped layout loads through the old-name wrapper with the shipped scheme, and its root
// is found under the frame name the file is named after.
TEST_F(DataFileTest, EveryShippedLayoutLoadsAndIsFoundByItsFrameName) {
    const std::vector<std::string> layouts = FilesIn(AssetsDir() + "/datafiles/layouts", ".layout");
    for (const std::string& file : layouts) {
        SCOPED_TRACE(file);
        CEGUI::Window* root = nullptr;
        EXPECT_NO_THROW(root = CEGUI::CWindowMgr::LoadWindowLayout(file.c_str()));
        if (!root) continue;
        std::string frame = file.substr(0, file.size() - 7);
        // The pet extension panel's layout names its windows under another root.
        if (frame == "PetExtFrame")
            frame = "PetNaturalFrame";
        EXPECT_EQ(CEGUI::CWindowMgr::GetWindow(frame.c_str()), root);
        CEGUI::CWindowMgr::DestroyWindow(root);
        EXPECT_EQ(CEGUI::CWindowMgr::GetWindow(frame.c_str()), nullptr);
    }
}

// Every shipped font, imageset and look parses; the scheme already loaded them, so this reloads
// what the scheme does not list.
TEST_F(DataFileTest, EveryShippedFontAndImagesetIsUsable) {
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    for (const std::string& file : FilesIn(AssetsDir() + "/datafiles/fonts", ".font")) {
        SCOPED_TRACE(file);
        const std::string name = file.substr(0, file.size() - 5);
        if (fonts.isDefined(name.c_str())) continue;
        CEGUI::Font* font = nullptr;
        EXPECT_NO_THROW(font = &fonts.createFromFile(file.c_str()));
        if (font) {
            EXPECT_NE(font->getGlyphData(0x4E2D), nullptr);
            fonts.destroy(*font);
        }
    }
    for (const std::string& file : FilesIn(AssetsDir() + "/datafiles/imagesets", ".imageset")) {
        const std::string set = file.substr(0, file.size() - 9);
        EXPECT_TRUE(CEGUI::CImagesetMgr::IsImagesetPresent(set.c_str())) << file;
    }
}

}  // namespace
// A scheme of the wrong shape is refused with its reason before the toolkit's reader sees it (that
// reader dereferences null on such files, and would load any module named); the loaded scheme's
// types stay usable.
TEST_F(DataFileTest, SchemesOfTheWrongShapeAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* reason;  // empty: loads
    };
    const Case cases[] = {
        {"<Other name=\"X\"/>", "the root element is 'Other'"},
        {"<GUIScheme name=\"X\"><Mystery/></GUIScheme>", "unknown element 'Mystery'"},
        {"<GUIScheme name=\"X\"><WindowRendererSet filename=\"/tmp/evil\"/></GUIScheme>",
         "module '/tmp/evil' is not one of the toolkit's own"},
        {"<GUIScheme name=\"X\"><WindowSet filename=\"libc.so.6\"/></GUIScheme>", "module 'libc.so.6'"},
        {"<GUIScheme name=\"X\"><Font filename=\"a.font\"><Imageset/></Font></GUIScheme>",
         "'Imageset' inside 'Font'"},
        {"<GUIScheme version=\"5\" name=\"ShapeOk\"><WindowAlias alias=\"ShapeOk/Label\" target=\"DefaultWindow\"/></GUIScheme>",
         ""},
    };
    // The schemes group points at a scratch folder for the cases, then back at the game's.
    CEGUI::CKZFSResourceProvider* provider = CEGUI::CSystem::GetSingleton().GetResourceProvider();
    provider->SetResourceGroupDirectory("schemes", ::testing::TempDir().c_str());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string name = "shape" + std::to_string(n++) + ".scheme";
        std::ofstream(::testing::TempDir() + name) << "<?xml version=\"1.0\" ?>\n" << c.text << "\n";
        std::string error;
        try {
            CEGUI::CSystem::GetSingleton().LoadScheme(name.c_str());
        } catch (const CEGUI::Exception& e) {
            error = e.getMessage().c_str();
        }
        if (*c.reason)
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
    }
    provider->SetResourceGroupDirectory("schemes", "datafiles/schemes/");
    EXPECT_TRUE(CEGUI::WindowFactoryManager::getSingleton().isFalagardMappedType("GameLook/Button"));
    CEGUI::Window* w = CEGUI::CWindowMgr::CreateWnd("ShapeOk/Label", "ShapeOkLabel");
    EXPECT_NE(w, nullptr);
    CEGUI::CWindowMgr::DestroyWindow(w);
}

}  // namespace wendrel_test
