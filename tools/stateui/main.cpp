// stateui LIST OUT [--check]
// LIST: UTF-8 text, one entry a line: sub-state<TAB>state type<TAB>frame name<TAB>flags, where flags
// are words separated by spaces: "enter" (kept on entering), "leave" (kept on leaving), "A", "D",
// "value=N" (0-15), or "-" for none. '#' starts a comment line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Mgr/StateManager.h"
#include "dunmere/FileSystem.h"
#include "public/Trevalle/Basefun.h"

namespace fs = std::filesystem;

namespace {
// Always returns at least one part, and n tabs give n + 1 parts with empty fields kept. For
// example "a\t\tb" gives {"a", "", "b"}.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

// Accepts empty text as flags 0. A "-" is skipped wherever it appears, and any unknown word fails
// the whole line.
bool ParseFlags(const std::string& text, uint8_t& flags) {
    flags = 0;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word == "-")
            continue;
        if (word == "enter")
            flags |= STRU_STATE_UI_FUNC::kKeepOnEnter;
        else if (word == "leave")
            flags |= STRU_STATE_UI_FUNC::kKeepOnLeave;
        else if (word == "A")
            flags |= STRU_STATE_UI_FUNC::kFlagA;
        else if (word == "D")
            flags |= STRU_STATE_UI_FUNC::kFlagD;
        else if (word.rfind("value=", 0) == 0) {
            // Has no end check, so "value=" or "value=x" reads as 0 and "value=3x" reads as 3.
            const long v = std::strtol(word.c_str() + 6, nullptr, 10);
            if (v < 0 || v > 15)
                return false;
            // Keeps bits 4 to 7 of what was set so far and replaces the low four bits, so "value=3
            // value=5" leaves 5.
            flags = static_cast<uint8_t>((flags & 0xF0) | v);
        } else
            return false;
    }
    return true;
}

// Reads the whole file as bytes and fails only when it cannot be opened.
bool ReadAll(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: stateui LIST OUT [--check]\n");
        return 2;
    }
    // Recognises --check only as the third argument and ignores any further ones.
    const bool check = argc > 3 && std::strcmp(argv[3], "--check") == 0;
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "stateui: cannot read %s\n", argv[1]);
        return 1;
    }
    CStateManager table;
    std::string line;
    int lineNo = 0;
    while (std::getline(list, line)) {
        ++lineNo;
        // Drops a trailing carriage return so files with CRLF line endings parse the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> parts = SplitTabs(line);
        uint8_t flags = 0;
        // Uses one message for both a wrong field count and bad flags.
        if (parts.size() != 4 || !ParseFlags(parts[3], flags)) {
            std::fprintf(stderr, "stateui: line %d: expected sub-state, state type, frame and flags\n", lineNo);
            return 1;
        }
        // Has no end check, so non-numeric text reads as 0 and "12abc" reads as 12.
        const long sub = std::strtol(parts[0].c_str(), nullptr, 10);
        const long type = std::strtol(parts[1].c_str(), nullptr, 10);
        if (sub < 0 || sub > 255 || type < 0 || type > 255 || parts[2].empty()) {
            std::fprintf(stderr, "stateui: line %d: value out of range\n", lineNo);
            return 1;
        }
        STRU_STATE_KEY key(static_cast<uint8_t>(sub), static_cast<uint8_t>(type), Utf8ToWide(parts[2]));
        // Treats a refused insert as a duplicate entry and stops.
        if (!table.Insert(key, STRU_STATE_UI_FUNC(flags))) {
            std::fprintf(stderr, "stateui: line %d: entry listed twice\n", lineNo);
            return 1;
        }
    }
    if (table.Entries().size() > 0xFFFF) {
        std::fprintf(stderr, "stateui: more entries than the table holds\n");
        return 1;
    }
    // Makes the output path absolute first, because the table is saved only by file name under the
    // directory set below.
    const fs::path out = fs::absolute(argv[2]);
    // In check mode, saves into a temporary directory named by process id, so concurrent checks do
    // not share files.
    const fs::path dir = check ? fs::temp_directory_path() / ("stateui-check-" + std::to_string(::getpid()))
                               : out.parent_path();
    fs::create_directories(dir);
    dunmere::SetGameDirectory(dir.string());
    const std::wstring name = check ? L"state_ui.dat" : out.filename().wstring();
    if (!table.Save(name.c_str())) {
        std::fprintf(stderr, "stateui: cannot write the table\n");
        return 1;
    }
    if (!check)
        return 0;
    std::string made, committed;
    // Ignores the read result here; a missing file leaves made empty, and the mismatch test then
    // fails. The temporary directory is removed before comparing.
    ReadAll(dir / "state_ui.dat", made);
    fs::remove_all(dir);
    // Fails when the committed file cannot be read or differs in any byte.
    if (!ReadAll(out, committed) || made != committed) {
        std::fprintf(stderr, "stateui: %s differs from what the list makes\n", out.string().c_str());
        return 1;
    }
    return 0;
}
