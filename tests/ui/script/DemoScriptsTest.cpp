// Every simulation verb of the demo host's scripts is one the simulation knows, with arguments it
// takes: a script whose verbs are refused shows the windows empty, which nothing else would notice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EarlyEdition.h"
#include "Mgr/Edition.h"
#include "Testbed.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/Dialogs.h"

namespace {

struct CScriptVerb {
    int line;
    std::wstring text;
};

std::vector<CScriptVerb> ReadVerbs(const std::filesystem::path& path, bool& early) {
    std::vector<CScriptVerb> verbs;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.rfind('#', 0) == 0) {
            early = early || line.find("--edition early") != std::string::npos;
            continue;
        }
        std::istringstream fields(line);
        std::string frame, id, wparam;
        if (!(fields >> frame >> id >> wparam) || id != "0x7F5C0001")
            continue;
        std::string rest;
        std::getline(fields, rest);
        const size_t at = rest.find("text:");
        if (at != std::string::npos)
            verbs.push_back({number, Utf8ToWide(rest.substr(at + 5))});
    }
    return verbs;
}

// Makes dir the working directory for its lifetime and restores the previous one on destruction,
// even when an expectation fails in between. Relative asset paths used by the verbs therefore
// resolve inside the testbed's game directory.
struct CInDir {
    explicit CInDir(const std::string& dir) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~CInDir() { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
};

void RunScript(const std::filesystem::path& path) {
    bool early = false;
    const std::vector<CScriptVerb> verbs = ReadVerbs(path, early);
    SCOPED_TRACE(path.filename().string());
    // Declared before the frames and the testbed, so the early edition is already set while they
    // are built and is switched back only after both are destroyed. A script without the early
    // marker leaves the edition alone.
    struct CEditionRun {
        explicit CEditionRun(bool on) : on(on) {
            if (on)
                Ombrel::SetEdition(Ombrel::EEdition::Early);
        }
        ~CEditionRun() {
            if (on)
                Ombrel::SetEdition(Ombrel::EEdition::Current);
        }
        bool on;
    } edition(early);
    std::unique_ptr<CEarlyEdition> frames(early ? new CEarlyEdition : nullptr);
    // Early scripts run against the assets of CEarlyEdition, and all others run against the
    // default testbed options.
    CTestbed tb(early ? CEarlyEdition::Assets() : CTestbed::Options{});
    CInDir in(tb.GameDir());
    // Verbs run in file order, with one tick after each so the next verb sees the effect of the
    // previous one. A refused verb fails its expectation with the line number, but the remaining
    // verbs still run.
    for (const CScriptVerb& verb : verbs) {
        EXPECT_TRUE(quenby::RunScenario(verb.text))
            << "line " << verb.line << ": " << WideToUtf8String(verb.text);
        tb.Tick();
    }
}

}  // namespace

TEST(DemoScripts, EverySimulationVerbIsTaken) {
    // The scripts are read from the source tree named by OMBREL_SOURCE_DIR. Without that variable
    // the test stops here instead of passing over no scripts.
    const char* source = std::getenv("OMBREL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(source) + "/assets/host"))
        if (entry.path().extension() == ".txt")
            scripts.push_back(entry.path());
    // An empty or missing set of .txt scripts fails as well, so the test cannot pass without
    // running anything.
    ASSERT_FALSE(scripts.empty());
    // Sorting gives a fixed run order, since directory_iterator promises none.
    std::sort(scripts.begin(), scripts.end());
    for (const auto& script : scripts)
        RunScript(script);
}
