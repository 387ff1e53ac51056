// musicdat LIST OUT [--check]
// LIST: UTF-8 text, one sound a line: id<TAB>kind<TAB>file<TAB>text; '#' starts a comment line.
// Writes the sound table OUT; with --check compares OUT with what LIST makes instead.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Mgr/SoundMgr.h"
#include "dunmere/FileSystem.h"
#include "public/Trevalle/Basefun.h"

namespace fs = std::filesystem;

namespace {
// Splits on every tab and keeps empty fields. "a\t\tb" gives three parts with an empty middle one,
// and a line with no tab gives one part.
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

// Reads the whole file as bytes, and returns false only when the file cannot be opened.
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
        std::fprintf(stderr, "usage: musicdat LIST OUT [--check]\n");
        return 2;
    }
    // Checking is on only when the third argument is exactly --check. Any other or further
    // arguments are ignored.
    const bool check = argc > 3 && std::strcmp(argv[3], "--check") == 0;
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "musicdat: cannot read %s\n", argv[1]);
        return 1;
    }
    moltra::SetAudioSilent(true);
    CSoundMgr table;
    std::string line;
    int lineNo = 0;
    while (std::getline(list, line)) {
        ++lineNo;
        // Drops a trailing CR so a list with CRLF line endings parses the same way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> parts = SplitTabs(line);
        // The text field is optional, so three fields give an empty text.
        if (parts.size() < 3) {
            std::fprintf(stderr, "musicdat: line %d: expected id, kind, file and text\n", lineNo);
            return 1;
        }
        // There is no end check. A non-numeric id reads as 0 and is then refused by the range
        // test, while junk after the digits is ignored.
        const long id = std::strtol(parts[0].c_str(), nullptr, 10);
        const long kind = std::strtol(parts[1].c_str(), nullptr, 10);
        const std::wstring file = Utf8ToWide(parts[2]);
        const std::wstring text = parts.size() > 3 ? Utf8ToWide(parts[3]) : std::wstring();
        // Lengths are counted in wide characters after UTF-8 conversion. Ids run from 1 to 65535
        // and kinds from 0 to 255.
        if (id <= 0 || id > 0xFFFF || kind < 0 || kind > 0xFF || file.size() > 260 || text.size() > 500) {
            std::fprintf(stderr, "musicdat: line %d: id, kind or a text out of range\n", lineNo);
            return 1;
        }
        STRU_SOUND_INFO info;
        info.wId = static_cast<uint16_t>(id);
        info.byKind = static_cast<uint8_t>(kind);
        file.copy(info.szFile, file.size());
        text.copy(info.szText, text.size());
        // A false result from AddSoundInfo is reported as a repeated id.
        if (!table.AddSoundInfo(info)) {
            std::fprintf(stderr, "musicdat: line %d: id %ld listed twice\n", lineNo, id);
            return 1;
        }
    }
    const fs::path out = fs::absolute(argv[2]);
    // Check mode saves into a temporary directory named by process id, under the name music.dat,
    // so the committed OUT is not overwritten.
    const fs::path written = check ? fs::temp_directory_path() / ("musicdat-check-" + std::to_string(::getpid()))
                                   : out.parent_path();
    fs::create_directories(written);
    // SaveSoundTable is given only a file name, so the game directory must be set to the target
    // directory before it runs.
    dunmere::SetGameDirectory(written.string());
    const std::wstring name = check ? L"music.dat" : out.filename().wstring();
    if (!table.SaveSoundTable(name.c_str())) {
        std::fprintf(stderr, "musicdat: cannot write the table\n");
        return 1;
    }
    if (!check)
        return 0;
    std::string made, committed;
    ReadAll(written / "music.dat", made);
    // The temporary directory is removed before comparing. An OUT that cannot be read counts as a
    // difference.
    fs::remove_all(written);
    if (!ReadAll(out, committed) || made != committed) {
        std::fprintf(stderr, "musicdat: %s differs from what the list makes\n", out.string().c_str());
        return 1;
    }
    return 0;
}
