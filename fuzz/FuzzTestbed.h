// One testbed (manager, windows, simulation) for a whole fuzz run, shared by the targets that
// drive the manager.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Testbed.h"

namespace ombrel_fuzz {

// Made on first use and never released: the library lets a host end without releasing, while a
// release from an exit handler would run after the statics made since (by windows opened during
// the run) were destroyed. Only the testbed's game folder is removed at exit.
inline CTestbed& KeptTestbed()
{
    static CTestbed* bed = [] {
        auto* made = new CTestbed;
        static const std::string* folder = new std::string(made->GameDir());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        });
        return made;
    }();
    return *bed;
}

}  // namespace ombrel_fuzz
