#pragma once
// The game's file system: files under the game directory, opened by the
// names the game uses ("data/cfg/state_ui.dat", "data\\music\\music.dat").
// A name that would leave the game directory is refused (Open returns 0).

#include <cstdint>
#include <string>

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // mode "rb" or "wb" (also "ab", "r+b", "w+b"); returns a handle, 0 on failure.
    virtual uint32_t Open(const wchar_t* path, const wchar_t* mode) = 0;
    virtual void Close(uint32_t handle) = 0;
    // Bytes read; 0 when nothing was read.
    virtual uint32_t Read(void* buffer, uint32_t count, uint32_t handle) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count, uint32_t handle) = 0;
    // origin 0 start, 1 current, 2 end; 0 on success, -1 on failure.
    virtual int Seek(uint32_t handle, int32_t offset, int origin) = 0;
    // Current position, -1 for an unknown handle.
    virtual int32_t Tell(uint32_t handle) = 0;
};

// The single file system of the process, rooted at the game directory.
IFileSystem* GetFileSystem();

namespace dunmere {

// The game directory: the working directory until set.
void SetGameDirectory(const std::string& dir);
std::string GetGameDirectory();

// Maps a game name to a local path under the game directory: "\\" and "/"
// (repeated or not) separate, "." is dropped, ".." may not climb above the
// root, absolute names and drive letters are refused. A component that does
// not exist with the exact case is matched case-insensitively when exactly one
// entry fits (names in data were written on a case-blind system).
// Returns false when the name is refused.
bool ResolveGamePath(const std::wstring& name, std::string& localPath);

// Open handles (tests check that nothing leaks).
size_t OpenHandleCount();

} // namespace dunmere
