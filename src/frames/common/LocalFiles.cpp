/*
 * Maps the file chooser's wide, '/'-separated paths onto std::filesystem and back through UTF-8,
 * with the empty path standing for the root. GetShellFolder and GetRoots derive starting places
 * from HOME and the working folder, and FindEntry and ListFolder describe what is there.
 * Filesystem errors come back as error codes and turn into false, a shorter list or cleared flags,
 * never exceptions.
 */
#include "frames/common/LocalFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "public/Trevalle/Basefun.h"

namespace fs = std::filesystem;

namespace localfs {

// Paths on this platform are UTF-8.
std::string ToNative(const std::wstring& path) { return WideToUtf8String(path); }

std::wstring FromNative(const std::string& in) { return Utf8ToWide(in); }

namespace {
std::wstring Home() {
    const char* home = std::getenv("HOME");
    // An unset HOME and an empty HOME both give the empty string, which callers take as no home
    // folder.
    return home && *home ? FromNative(home) : std::wstring();
}

// "" is the root; anything else is used as it is.
fs::path Native(const std::wstring& path) { return fs::path(path.empty() ? std::string("/") : ToNative(path)); }

// Drops trailing separators but never the last character: "/home/u//" becomes "/home/u", and "/"
// stays "/".
std::wstring Trimmed(std::wstring path) {
    while (path.size() > 1 && path.back() == kSeparator)
        path.pop_back();
    return path;
}
}  // namespace

bool GetShellFolder(int which, std::wstring& out) {
    const std::wstring home = Home();
    if (home.empty())
        return false;
    // Any value other than 0 asks for Documents. When that subfolder is not a directory, the home
    // folder itself comes back, still with true.
    const std::wstring sub = home + kSeparator + (which == 0 ? L"Desktop" : L"Documents");
    std::error_code ec;
    out = fs::is_directory(Native(sub), ec) ? sub : Trimmed(home);
    return true;
}

std::vector<std::wstring> GetRoots() {
    std::vector<std::wstring> roots;
    // Skips empty and repeated paths, so running the game from the home folder yields just two
    // roots.
    auto add = [&roots](const std::wstring& path) {
        if (!path.empty() && std::find(roots.begin(), roots.end(), path) == roots.end())
            roots.push_back(path);
    };
    add(Trimmed(Home()));
    std::error_code ec;
    const fs::path game = fs::current_path(ec);
    if (!ec)
        add(Trimmed(FromNative(game.string())));
    add(L"/");
    return roots;
}

bool FindEntry(const std::wstring& path, STRU_FILE_ENTRY* out) {
    std::error_code ec;
    // fs::status follows symbolic links, so a link reports what it points to. out may be null when
    // only existence matters.
    const fs::file_status status = fs::status(Native(path), ec);
    if (ec || !fs::exists(status))
        return false;
    if (out) {
        const size_t cut = path.find_last_of(kSeparator);
        out->name = cut == std::wstring::npos ? path : path.substr(cut + 1);
        out->folder = fs::is_directory(status);
        out->file = fs::is_regular_file(status);
    }
    return true;
}

std::vector<STRU_FILE_ENTRY> ListFolder(const std::wstring& folder) {
    std::vector<STRU_FILE_ENTRY> entries;
    std::error_code ec;
    fs::directory_iterator it(Native(folder), fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return entries;
    // An error while advancing stops the listing but keeps the entries already read.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        STRU_FILE_ENTRY entry;
        entry.name = FromNative(it->path().filename().string());
        std::error_code statusError;
        const fs::file_status status = it->status(statusError);
        // An entry whose status cannot be read stays in the list with both flags false.
        entry.folder = !statusError && fs::is_directory(status);
        entry.file = !statusError && fs::is_regular_file(status);
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const STRU_FILE_ENTRY& a, const STRU_FILE_ENTRY& b) { return a.name < b.name; });
    // ".." is inserted after sorting, so it always comes first.
    if (!folder.empty() && folder != L"/") {
        STRU_FILE_ENTRY up;
        up.name = L"..";
        up.folder = true;
        entries.insert(entries.begin(), up);
    }
    return entries;
}

}  // namespace localfs
