#pragma once
// The earlier edition's windows and layouts for one test: its frames take the names of the current
// ones while the object lives, and the game directory gets its layouts in place of the current ones.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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
            AddEarlyFrameNames(gameDir);
        };
        return options;
    }

    // The earlier edition's frame list names windows the current one lacks: they join the testbed's
    // list (which holds the tests' own frames too).
    static void AddEarlyFrameNames(const std::string& gameDir) {
        auto read = [](const std::string& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        const std::string early = read(gameDir + "/edition-early/data/cfg/main.xml");
        std::string current = read(gameDir + "/data/cfg/main.xml");
        std::string added;
        std::istringstream lines(early);
        for (std::string line; std::getline(lines, line);) {
            const size_t name = line.find("<Frame name=\"");
            if (name == std::string::npos)
                continue;
            const size_t end = line.find('"', name + 13);
            const std::string key = line.substr(name, end == std::string::npos ? std::string::npos : end - name + 1);
            if (current.find(key) == std::string::npos)
                added += line + "\n";
        }
        const size_t close = current.rfind("</Main>");
        if (added.empty() || close == std::string::npos)
            return;
        current.insert(close, added);
        CTestbed::WriteFile("data/cfg/main.xml", current);
    }
};
