/*
 * Gives the game a handle-based file API over stdio, confined to one game directory. Open first
 * maps the game's mode to a binary stdio mode, then ResolveGamePath turns the name into a local
 * path, and only then is the file opened and its FILE* stored under a fresh handle in a
 * mutex-guarded map. Read, Write, Seek and Tell look the handle up in that map, and Close removes
 * it before closing the file. The game directory is shared global state that ResolveGamePath reads
 * on every call.
 */
#include "dunmere/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <map>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Encodes each wide character as one to four UTF-8 bytes according to its value; for example,
// U+00E9 becomes 0xC3 0xA9.
std::string WideToUtf8(const std::wstring& w)
{
    std::string out;
    for (wchar_t wc : w) {
        uint32_t c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// lstat looks at a link itself, so a link counts as existing even when its target does not.
bool Exists(const std::string& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// The one entry of dir whose name equals comp ignoring ASCII case, or "".
std::string MatchCaseBlind(const std::string& dir, const std::string& comp)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
        return std::string();
    }
    std::string found;
    int hits = 0;
    // Every entry is scanned, so two names that differ only in case give two hits and no match.
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, comp.c_str()) == 0) {
            found = e->d_name;
            ++hits;
        }
    }
    closedir(d);
    return hits == 1 ? found : std::string();
}

class CLocalFileSystem : public IFileSystem {
public:
    uint32_t Open(const wchar_t* path, const wchar_t* mode) override
    {
        if (path == nullptr || mode == nullptr) {
            return 0;
        }
        const char* cmode = MapMode(mode);
        if (cmode == nullptr) {
            return 0;
        }
        std::string local;
        if (!dunmere::ResolveGamePath(path, local)) {
            return 0;
        }
        struct stat st;
        // A directory is refused here, so the name of a directory never yields a handle whatever
        // the mode.
        if (stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            return 0;
        }
        FILE* f = std::fopen(local.c_str(), cmode);
        if (f == nullptr) {
            return 0;
        }
        // Only the map and the counter are locked; the file was opened before the lock was taken.
        std::lock_guard<std::mutex> guard(m_lock);
        uint32_t h = ++m_next;
        // Handle 0 means failure, so when the counter wraps around to 0 that value is skipped.
        if (h == 0) {
            h = ++m_next;
        }
        m_files[h] = f;
        return h;
    }

    void Close(uint32_t handle) override
    {
        FILE* f = Take(handle);
        if (f != nullptr) {
            std::fclose(f);
        }
    }

    uint32_t Read(void* buffer, uint32_t count, uint32_t handle) override
    {
        FILE* f = Find(handle);
        if (f == nullptr || buffer == nullptr || count == 0) {
            return 0;
        }
        return static_cast<uint32_t>(std::fread(buffer, 1, count, f));
    }

    uint32_t Write(const void* buffer, uint32_t count, uint32_t handle) override
    {
        FILE* f = Find(handle);
        if (f == nullptr || buffer == nullptr || count == 0) {
            return 0;
        }
        return static_cast<uint32_t>(std::fwrite(buffer, 1, count, f));
    }

    int Seek(uint32_t handle, int32_t offset, int origin) override
    {
        FILE* f = Find(handle);
        if (f == nullptr) {
            return -1;
        }
        int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
        return std::fseek(f, offset, whence) == 0 ? 0 : -1;
    }

    int32_t Tell(uint32_t handle) override
    {
        FILE* f = Find(handle);
        if (f == nullptr) {
            return -1;
        }
        return static_cast<int32_t>(std::ftell(f));
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_files.size();
    }

private:
    // Text and binary forms map to the same binary mode, so "r" and "rb" behave alike. A mode not
    // listed, such as "xb", gives null and Open fails.
    static const char* MapMode(const wchar_t* mode)
    {
        static const struct {
            const wchar_t* game;
            const char* local;
        } kModes[] = {{L"rb", "rb"},   {L"r", "rb"},     {L"wb", "wb"},   {L"w", "wb"},
                      {L"ab", "ab"},   {L"a", "ab"},     {L"r+b", "r+b"}, {L"rb+", "r+b"},
                      {L"w+b", "w+b"}, {L"wb+", "w+b"}};
        for (const auto& m : kModes) {
            if (std::wcscmp(mode, m.game) == 0) {
                return m.local;
            }
        }
        return nullptr;
    }

    FILE* Find(uint32_t h)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_files.find(h);
        return it == m_files.end() ? nullptr : it->second;
    }

    // The entry is removed under the lock, so a second Close of the same handle finds nothing and
    // does nothing.
    FILE* Take(uint32_t h)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_files.find(h);
        if (it == m_files.end()) {
            return nullptr;
        }
        FILE* f = it->second;
        m_files.erase(it);
        return f;
    }

    std::mutex m_lock;
    std::map<uint32_t, FILE*> m_files;
    uint32_t m_next = 0;
};

std::mutex g_dirLock;
std::string g_gameDir;

CLocalFileSystem& Instance()
{
    // Created on first use and never deleted, so it stays usable during static destruction.
    static CLocalFileSystem* fs = new CLocalFileSystem();
    return *fs;
}

} // namespace

IFileSystem* GetFileSystem()
{
    return &Instance();
}

namespace dunmere {

void SetGameDirectory(const std::string& dir)
{
    std::lock_guard<std::mutex> guard(g_dirLock);
    g_gameDir = dir;
    // Trailing slashes are dropped but a lone "/" is kept, so "/games/x//" becomes "/games/x". An
    // empty value makes GetGameDirectory use the working directory again.
    while (g_gameDir.size() > 1 && g_gameDir.back() == '/') {
        g_gameDir.pop_back();
    }
}

std::string GetGameDirectory()
{
    std::lock_guard<std::mutex> guard(g_dirLock);
    if (!g_gameDir.empty()) {
        return g_gameDir;
    }
    char buf[4096];
    return getcwd(buf, sizeof(buf)) ? std::string(buf) : std::string(".");
}

bool ResolveGamePath(const std::wstring& name, std::string& localPath)
{
    // The conversion and the system calls work on C strings, so an embedded NUL would cut the name
    // short; such names are refused.
    if (name.empty() || name.find(L'\0') != std::wstring::npos) {
        return false;
    }
    std::string utf8 = WideToUtf8(name);
    if (utf8[0] == '/' || utf8[0] == '\\') {
        return false; // absolute
    }
    if (utf8.size() >= 2 && utf8[1] == ':') {
        return false; // drive letter
    }
    std::vector<std::string> parts;
    std::string cur;
    // Ends one component. Empty components from repeated separators, and ".", are dropped, and
    // ".." removes the last kept one. The walk is purely textual, so
    // "./data/x/../Cfg/state_ui.dat" gives data, Cfg, state_ui.dat even when x does not exist.
    auto flush = [&]() -> bool {
        if (cur.empty() || cur == ".") {
            cur.clear();
            return true;
        }
        if (cur == "..") {
            if (parts.empty()) {
                return false; // would climb above the game directory
            }
            parts.pop_back();
        } else {
            parts.push_back(cur);
        }
        cur.clear();
        return true;
    };
    for (char c : utf8) {
        if (c == '/' || c == '\\') {
            if (!flush()) {
                return false;
            }
        } else {
            cur.push_back(c);
        }
    }
    // The last component has no separator after it, so it is flushed here. A name that reduces to
    // nothing, such as "." or "data/..", is refused.
    if (!flush() || parts.empty()) {
        return false;
    }
    std::string path = GetGameDirectory();
    for (const std::string& p : parts) {
        std::string next = path + "/" + p;
        // The exact case is tried first, and a case-blind match becomes the base for the next
        // component. When nothing fits, the name is kept as given, so a new file can still be
        // created.
        if (!Exists(next)) {
            std::string match = MatchCaseBlind(path, p);
            if (!match.empty()) {
                next = path + "/" + match;
            }
        }
        path = next;
    }
    localPath = path;
    return true;
}

size_t OpenHandleCount()
{
    return Instance().Count();
}

} // namespace dunmere
