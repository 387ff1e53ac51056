// One testbed (manager, windows, simulation) for a whole fuzz run, shared by the targets that
// drive the manager.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Testbed.h"

namespace ombrel_fuzz {

inline CTestbed*& KeptTestbedSlot()
{
    static CTestbed* bed = nullptr;
    return bed;
}

// Made on first use and kept for the whole run. libFuzzer ends the process through exit(): the
// manager is then left up, as the library lets a host end without releasing, since a release from
// an exit handler would run after the statics made during the run (by the windows it opened) were
// destroyed. The seed driver, which ends by returning from main, releases it first through
// ReleaseKeptTestbed. The testbed's game folder is removed at exit either way.
inline CTestbed& KeptTestbed()
{
    CTestbed*& bed = KeptTestbedSlot();
    if (!bed) {
        bed = new CTestbed;
        static const std::string* folder = new std::string(bed->GameDir());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        });
    }
    return *bed;
}

inline void ReleaseKeptTestbed()
{
    delete KeptTestbedSlot();
    KeptTestbedSlot() = nullptr;
}

}  // namespace ombrel_fuzz

// Called by the seed driver once every seed has run, before main returns.
extern "C" void OmbrelFuzzFinish();
