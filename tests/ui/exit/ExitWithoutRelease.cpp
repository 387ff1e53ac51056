// A host that ends without calling Release: it loads libOmbrel.so, starts the manager, logs on to
// the walking state (bars open), runs some frames and returns from main. The library's objects are
// then torn down by the process exit alone, which must end cleanly with status 0.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Mgr/IGuiMgr.h"
#include "Mgr/MsgIds.h"
#include "ferrow/MessagePublisher.h"

namespace fs = std::filesystem;

int main() {
    char tmpl[] = "/tmp/ombrel-exit-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path game = tmpl;
    const fs::path back = fs::current_path();
    fs::copy(OMBREL_TEST_ASSETS, game, fs::copy_options::recursive);
    fs::current_path(game);

    void* lib = dlopen(OMBREL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto getMgr = reinterpret_cast<PFN_GetGlobalGuiMgr>(dlsym(lib, "GetGlobalGuiMgr"));
    auto getPublisher = reinterpret_cast<PFN_GetGlobalMsgPublisher>(dlsym(lib, "GetGlobalMsgPublisher"));
    if (!getMgr || !getPublisher) {
        std::fprintf(stderr, "exports missing\n");
        return 2;
    }
    IGuiMgr* mgr = getMgr();
    if (!mgr->Init(nullptr, nullptr, nullptr, L"exit-without-release", 1024, 768)) {
        std::fprintf(stderr, "Init failed\n");
        return 2;
    }
    auto* publisher = static_cast<IMessagePublisher*>(getPublisher());
    const uint32_t steps[][3] = {{MSG_CHANGE_GUI_SUBSTATE, 0, 60}, {MSG_CHANGE_GUI_SUBSTATE, 0, 61},
                                 {MSG_CHANGE_GUI_SUBSTATE, 0, 62}, {MSG_CHANGE_GUI_STATE, 0, 0}};
    uint32_t now = 0;
    for (const auto& step : steps) {
        publisher->Send(step[0], step[1], step[2], 0, 0);
        for (int i = 0; i < 3; ++i, now += 16) {
            mgr->BeginFrame(now);
            mgr->InjectTimePulse(16);
            mgr->UpdateFrame(16);
            mgr->RenderFrame();
            mgr->EndFrame();
        }
    }
    fs::current_path(back);
    std::error_code ec;
    fs::remove_all(game, ec);
    std::printf("exit-without-release: returning from main with the manager inited\n");
    return 0;
}
