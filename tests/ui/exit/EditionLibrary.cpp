// Each edition's shared library run as a host runs it: libOmbrel.so shows the current login window,
// libOmbrelEarly.so the earlier edition's, whose account box is typed in red. Usage:
//   ombrel_edition_library LIBRARY current|early
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/IGuiMgr.h"
#include "Mgr/MsgIds.h"
#include "ferrow/MessagePublisher.h"

namespace fs = std::filesystem;

namespace {

// The login window's account edit box: the edit box inside "NameEdit" (a combo box) or the box itself.
CEGUI::Window* FindAccountBox() {
    // Goes through every window the CEGUI window manager holds, attached to a sheet or not, and
    // returns the first match in iteration order.
    CEGUI::WindowManager::WindowIterator it = CEGUI::WindowManager::getSingleton().getIterator();
    for (; !it.isAtEnd(); ++it) {
        CEGUI::Window* window = *it;
        const CEGUI::String path = window->getNamePath();
        // Any window whose name path contains "LoginFrame" anywhere counts as part of the login
        // window, whichever ancestor carries that name.
        const bool inLogin = path.find("LoginFrame") != CEGUI::String::npos;
        if (!inLogin || !dynamic_cast<CEGUI::Editbox*>(window))
            continue;
        // The parent's name is checked too, for when "NameEdit" is a combo box and the edit box is
        // its child under a name of its own.
        if (window->getName() == "NameEdit" ||
            (window->getParent() && window->getParent()->getName() == "NameEdit"))
            return window;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // Usage and setup errors exit with 2, so that 1 is left for a missing account box or a wrong
    // colour.
    if (argc != 3 || (std::strcmp(argv[2], "current") != 0 && std::strcmp(argv[2], "early") != 0)) {
        std::fprintf(stderr, "usage: %s LIBRARY current|early\n", argv[0]);
        return 2;
    }
    const bool early = std::strcmp(argv[2], "early") == 0;
    char tmpl[] = "/tmp/ombrel-edition-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path game = tmpl;
    const fs::path back = fs::current_path();
    // The library runs against a fresh copy of the test assets in a temporary directory. For the
    // early edition, the "edition-early" subtree is copied over that copy, so files with the same
    // name are replaced.
    fs::copy(OMBREL_TEST_ASSETS, game, fs::copy_options::recursive);
    if (early)
        fs::copy(fs::path(OMBREL_TEST_ASSETS) / "edition-early", game,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The working directory must change before dlopen and Init, so that the library's relative
    // asset paths resolve inside the copy.
    fs::current_path(game);

    int status = 0;
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    auto getMgr = lib ? reinterpret_cast<PFN_GetGlobalGuiMgr>(dlsym(lib, "GetGlobalGuiMgr")) : nullptr;
    auto getPublisher = lib ? reinterpret_cast<PFN_GetGlobalMsgPublisher>(dlsym(lib, "GetGlobalMsgPublisher")) : nullptr;
    // The manager is fetched only when both exports resolve, so a missing publisher export is also
    // reported as "exports missing".
    IGuiMgr* mgr = getMgr && getPublisher ? getMgr() : nullptr;
    if (!mgr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], lib ? "exports missing" : dlerror());
        status = 2;
    } else if (!mgr->Init(nullptr, nullptr, nullptr, L"edition-library", 1024, 768)) {
        std::fprintf(stderr, "Init failed\n");
        status = 2;
    } else {
        // The login screen, as the game logic starts it.
        static_cast<IMessagePublisher*>(getPublisher())->Send(MSG_CHANGE_GUI_SUBSTATE, 0, 60, 0, 0);
        // Five frames of 16 ms (now = 0, 16, 32, 48, 64) run after the substate message and before
        // the login window is inspected.
        for (uint32_t now = 0; now < 5 * 16; now += 16) {
            mgr->BeginFrame(now);
            mgr->InjectTimePulse(16);
            mgr->UpdateFrame(16);
            mgr->RenderFrame();
            mgr->EndFrame();
        }
        CEGUI::Window* account = FindAccountBox();
        // The toolkit's name of the text colour property.
        const std::string colour = account && account->isPropertyPresent("NormalTextColour")
                                       ? account->getProperty("NormalTextColour").c_str()
                                       : "";
        // When there is no box or no colour property the colour stays empty, so red is false.
        const bool red = colour.find("FFFF0000") != std::string::npos;
        if (!account) {
            std::fprintf(stderr, "no login account box\n");
            status = 1;
        } else if (red != early) {
            std::fprintf(stderr, "%s library: account box colour %s\n", argv[2], colour.c_str());
            status = 1;
        } else {
            std::printf("%s library: the %s login window\n", argv[2], early ? "earlier edition's" : "current");
        }
        mgr->Release();
    }
    // The working directory is restored before the copy is removed. Removal errors go into ec and
    // leave the status unchanged.
    fs::current_path(back);
    std::error_code ec;
    fs::remove_all(game, ec);
    return status;
}
