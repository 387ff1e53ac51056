#pragma once
// The earlier edition's windows and layouts for one test: its frames take the names of the current
// ones while the object lives, and the game directory gets its layouts in place of the current ones.
#include <filesystem>
#include <string>

#include "Testbed.h"
#include "edition-early/EarlyLoginFrames.h"
#include "wnd/FrameRegistry.h"

struct CEarlyEdition {
    CEarlyEdition() { KZ::RegisterEarlyFrames(CFrameRegistry::Instance()); }
    // The current registrations come back, every one of them.
    ~CEarlyEdition() { RegisterFrameFactories(CFrameRegistry::Instance()); }

    static CTestbed::Options Assets() {
        CTestbed::Options options;
        options.prepare = [](const std::string& gameDir) {
            namespace fs = std::filesystem;
            for (const auto& entry : fs::directory_iterator(gameDir + "/edition-early/datafiles/layouts"))
                fs::copy_file(entry.path(), gameDir + "/datafiles/layouts/" + entry.path().filename().string(),
                              fs::copy_options::overwrite_existing);
        };
        return options;
    }
};
