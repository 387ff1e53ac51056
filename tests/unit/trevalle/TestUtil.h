/*
 * Test helpers. Hex renders bytes as text for comparison, TempDir creates a scratch directory
 * under /tmp and deletes it through the shell when it goes out of scope, and AssertCounter
 * installs an assert hook on the library's debug log for as long as it lives, recording the
 * function name from each call.
 */
#pragma once
// Small helpers shared by the shared-services tests.

#include "public/Trevalle/DebugLog.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Gives lowercase pairs separated by one space with no trailing space, and an empty string for no
// bytes.
inline std::string Hex(const Bytes& b)
{
    static const char* k = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i) {
            s += ' ';
        }
        // High nibble first, then low nibble: 0xAB gives "ab".
        s += k[b[i] >> 4];
        s += k[b[i] & 15];
    }
    return s;
}

inline std::string Hex(const uint8_t* p, size_t n)
{
    return Hex(Bytes(p, p + n));
}

// A fresh directory removed at scope end.
class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/trevalle_XXXXXX";
        // mkdtemp fills the X's in place. On failure `m_path` stays empty, so Path() returns ""
        // and the destructor deletes nothing.
        if (mkdtemp(tmpl) != nullptr) {
            m_path = tmpl;
        }
    }
    ~TempDir()
    {
        if (!m_path.empty()) {
            std::string cmd = "rm -rf '" + m_path + "'";
            (void)!std::system(cmd.c_str());
        }
    }
    const std::string& Path() const { return m_path; }
    std::wstring WPath(const std::string& rel) const
    {
        std::string p = m_path + "/" + rel;
        // Each byte of the path becomes one wide character unchanged.
        return std::wstring(p.begin(), p.end());
    }

private:
    std::string m_path;
};

// Counts failed assertions of the library while alive.
class AssertCounter {
public:
    AssertCounter()
    {
        // A null function name is recorded as "". The destructor resets the hook to nullptr.
        GetDebugLog().SetAssertHook([this](const char*, const char* fn, int) { m_functions.push_back(fn ? fn : ""); });
    }
    ~AssertCounter() { GetDebugLog().SetAssertHook(nullptr); }
    size_t Count() const { return m_functions.size(); }
    const std::vector<std::string>& Functions() const { return m_functions; }

private:
    std::vector<std::string> m_functions;
};
