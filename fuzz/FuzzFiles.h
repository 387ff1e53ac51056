// Shared by the fuzz targets whose readers take a file name: each program works in a scratch
// folder of its own (made once, removed at exit) and writes the input there under the name the
// reader expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace ombrel_fuzz {

inline const std::string& ScratchDir()
{
    // Never freed: the exit handler that removes the folder still needs its name.
    static const std::string* dir = [] {
        char name[] = "/tmp/ombrel-fuzz-XXXXXX";
        const char* made = mkdtemp(name);
        if (made == nullptr || chdir(made) != 0)
            std::abort();
        auto* kept = new std::string(made);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return kept;
    }();
    return *dir;
}

// Writes the bytes to path (relative to the scratch folder, folders made as needed).
inline void WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    ScratchDir();
    const std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size != 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

}  // namespace ombrel_fuzz
