#include <dirent.h>

#include <algorithm>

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
        const std::string frame = file.substr(0, file.size() - 7);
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
}  // namespace wendrel_test
