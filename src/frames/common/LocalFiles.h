#pragma once
// The file layer under the file chooser: the places a player starts from (desktop, documents,
// the user's home folder, the game folder and the file-system root) and the entries of a folder.
// Paths are wide text with '/' between parts; the root folder is the empty path.
#include <string>
#include <vector>

namespace localfs {

constexpr wchar_t kSeparator = L'/';

struct STRU_FILE_ENTRY {
    std::wstring name;
    bool folder = false;
    bool file = false;  // a regular file
};

// 0 the desktop, 1 the documents folder; false when the system cannot tell (no home folder).
bool GetShellFolder(int which, std::wstring& out);
// The starting places: the home folder, the game folder (the working folder), the root "/".
std::vector<std::wstring> GetRoots();
// Whether the path names an existing entry; fills what it is.
bool FindEntry(const std::wstring& path, STRU_FILE_ENTRY* out);
// The entries of a folder (the empty path is the root), sorted by name; ".." first in every folder
// but the root. A folder that cannot be read gives none.
std::vector<STRU_FILE_ENTRY> ListFolder(const std::wstring& folder);

std::string ToNative(const std::wstring& path);
std::wstring FromNative(const std::string& path);

}  // namespace localfs
