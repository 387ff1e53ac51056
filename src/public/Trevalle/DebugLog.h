#pragma once
// The library's own debug log and assertion output. Off (mode 0) until
// CreateDebugInfo or Init switches it on; a failed assertion never stops the
// program, it writes one line when the log is on and the caller goes on.

#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

class CDebugLog {
public:
    enum EMode { MODE_OFF = 0, MODE_FILE = 1, MODE_CONSOLE = 2, MODE_BOTH = 3 };

    void Init(int mode, const char* name, const char* path);
    CDebugLog& BeginLine(const char* source, const char* function, int level, int line);
    CDebugLog& WriteText(const char* text);
    CDebugLog& WriteInt(int value);
    CDebugLog& EndLine();

    int GetMode() const { return m_nMode; }
    int GetLevel() const { return m_nLevel; }
    uint32_t GetLineCount() const { return m_nLines; }
    const char* GetPath() const { return m_szPath; }
    const char* GetName() const { return m_szName; }

    // Writers hold this around BeginLine ... EndLine.
    std::recursive_mutex& Lock() { return m_lock; }

    // Back to the load-time state (tests).
    void Reset();

    // Called on every failed assertion, whether or not the log is on; tests
    // use it to see assertions they expect (and ones they do not).
    using AssertHook = std::function<void(const char* source, const char* function, int line)>;
    void SetAssertHook(AssertHook hook) { m_hook = std::move(hook); }

    void AssertFailed(const char* source, const char* function, int line);

private:
    void OpenFile(std::ios::openmode mode);

    int32_t m_nMode = 0;
    int32_t m_nLevel = 0;
    int32_t m_nFileAndLine = 1;
    char m_szPath[256] = {};
    char m_szName[256] = {};
    std::ofstream m_file;
    uint32_t m_nLines = 0;
    std::recursive_mutex m_lock;
    AssertHook m_hook;
};

// The single logger of the library.
CDebugLog& GetDebugLog();

// Builds "<program dir>logs/<name>_<yyyymmdd>_<random>.log" and switches the
// log on with the given mode. Returns the path.
std::string CreateDebugInfo(const char* name, int mode);
// The same with an explicit directory instead of the program's own.
std::string CreateDebugInfoIn(const char* dir, const char* name, int mode);

#define DEBUG_ASSERT_AT(cond, function, source, line)                                              \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            GetDebugLog().AssertFailed((source), (function), (line));                              \
        }                                                                                          \
    } while (0)

#define DEBUG_ASSERT(cond, function, source) DEBUG_ASSERT_AT(cond, function, source, __LINE__)
