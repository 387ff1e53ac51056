/*
 * Gives one test its own directory under the system temp path and points dunmere's game directory
 * at it for the object's lifetime. The constructor saves the current game directory and the
 * destructor puts it back before deleting the tree, so objects that overlap must be destroyed in
 * reverse order of creation. Write and Read take names relative to the root. WriteWave builds a
 * playable PCM wave in memory and hands it to Write.
 */
#pragma once
// A temporary game directory for one test: the game's file system is rooted there.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "dunmere/FileSystem.h"

class CTempGameDir {
public:
    CTempGameDir() {
        // Counts constructions in this process; with the pid in the name, two fixtures never share
        // a directory, even across test processes run in parallel.
        static int serial = 0;
        m_root = std::filesystem::temp_directory_path() /
                 ("ombrel-sound-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(m_root);
        m_previous = dunmere::GetGameDirectory();
        dunmere::SetGameDirectory(m_root.string());
    }
    ~CTempGameDir() {
        // Restored before the tree is removed. The error_code overload of remove_all keeps the
        // destructor from throwing if deletion fails.
        dunmere::SetGameDirectory(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    const std::filesystem::path& Root() const { return m_root; }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const auto path = m_root / name;
        // Lets names such as "data/music/x.wav" create their subfolders.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Read(const std::string& name) const {
        std::ifstream in(m_root / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A small 8-bit mono wave of the given length.
    void WriteWave(const std::string& name, uint32_t milliseconds) const {
        // One byte per sample, so n is both the sample count and the data size: 2000 ms gives 8000
        // * 2000 / 1000 = 16000.
        const uint32_t rate = 8000, n = rate * milliseconds / 1000;
        std::vector<uint8_t> bytes;
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto put16 = [&](uint16_t v) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        };
        bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
        // The RIFF size counts everything after this field: the 36 header bytes that follow plus
        // the n data bytes, so 16036 for 2000 ms.
        put32(36 + n);
        bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        // The byte rate equals the sample rate because each mono 8-bit frame is one byte; the next
        // two fields are a block align of 1 and 8 bits per sample.
        put32(rate);
        put16(1);
        put16(8);
        bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
        put32(n);
        for (uint32_t i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(128 + ((i / 8) % 2 ? 40 : -40)));
        Write(name, bytes);
    }

private:
    std::filesystem::path m_root;
    std::string m_previous;
};
