/*
 * Implements the library's single debug logger, a never-freed global CDebugLog that writes
 * timestamped lines to a file, the console or both. A line is built by BeginLine, then any
 * WriteText or WriteInt calls, then EndLine. The file is reopened in append mode for each line and
 * closed at its end, so nothing stays open between lines. Callers hold Lock() across that
 * sequence, while AssertFailed and CreateDebugInfoIn take it themselves. CreateDebugInfoIn builds
 * the log path, calls Init to truncate the file and write its name, then logs one opening line.
 */
#include "public/Trevalle/DebugLog.h"

#include "public/Trevalle/Basefun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
// Zero-fills and then copies at most 255 bytes, so the field is always terminated; a longer source
// is cut and a null one leaves the field empty.
void CopyCut(char (&dst)[256], const char* src)
{
    std::memset(dst, 0, sizeof(dst));
    if (src != nullptr) {
        std::strncpy(dst, src, sizeof(dst) - 1);
    }
}

struct LocalNow {
    std::tm tm{};
    int ms = 0;
};

LocalNow Now()
{
    LocalNow n;
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    localtime_r(&t, &n.tm);
    // Keeps only the milliseconds within the current second: an epoch count ending in 61234 ms
    // gives 234.
    n.ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return n;
}
} // namespace

CDebugLog& GetDebugLog()
{
    // Never destroyed: assertion sites may run during static destruction.
    static CDebugLog* log = new CDebugLog();
    return *log;
}

void CDebugLog::Reset()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_file.is_open()) {
        m_file.close();
    }
    m_nMode = 0;
    // Level 0 keeps AssertFailed silent until Init runs again, and the hook is dropped as well.
    m_nLevel = 0;
    m_nFileAndLine = 1;
    std::memset(m_szPath, 0, sizeof(m_szPath));
    std::memset(m_szName, 0, sizeof(m_szName));
    m_nLines = 0;
    m_hook = nullptr;
}

void CDebugLog::OpenFile(std::ios::openmode mode)
{
    if (m_file.is_open()) {
        m_file.close();
    }
    // Clears error flags left by an earlier failed open or write; without this the reopened stream
    // could stay in a failed state.
    m_file.clear();
    m_file.open(m_szPath, mode | std::ios::binary);
}

void CDebugLog::Init(int mode, const char* name, const char* path)
{
    // Out-of-range modes are clamped: -1 becomes off and 7 becomes both.
    if (mode < 0) {
        mode = 0;
    }
    if (mode > 3) {
        mode = 3;
    }
    m_nMode = mode;
    m_nLevel = 3;
    m_nFileAndLine = 1;
    CopyCut(m_szPath, path);
    CopyCut(m_szName, name);
    if (m_nMode == MODE_FILE || m_nMode == MODE_BOTH) {
        // Truncation discards any earlier content; only the name heading is written before
        // closing, since BeginLine reopens the file for each line.
        OpenFile(std::ios::out | std::ios::trunc);
        if (m_file.is_open()) {
            m_file << m_szName << "\n\n";
            m_file.close();
        }
    }
}

CDebugLog& CDebugLog::BeginLine(const char* source, const char* function, int level, int line)
{
    LocalNow n = Now();
    const char* src = source ? source : "";
    const char* fn = function ? function : "";
    if (m_nMode == MODE_FILE || m_nMode == MODE_BOTH) {
        char header[512];
        if (m_nFileAndLine == 1) {
            std::snprintf(header, sizeof(header), "%04d%02d%02d %02d:%02d:%02d-%03d %s:%03d",
                          n.tm.tm_year + 1900, n.tm.tm_mon + 1, n.tm.tm_mday, n.tm.tm_hour, n.tm.tm_min,
                          n.tm.tm_sec, n.ms, src, line);
        } else {
            std::snprintf(header, sizeof(header), "%04d%02d%02d %02d:%02d:%02d-%03d", n.tm.tm_year + 1900,
                          n.tm.tm_mon + 1, n.tm.tm_mday, n.tm.tm_hour, n.tm.tm_min, n.tm.tm_sec, n.ms);
        }
        OpenFile(std::ios::out | std::ios::app);
        if (m_file.is_open()) {
            // The leading number is the line count before this line, so the first line logged
            // shows 0; the 1 is a fixed field.
            m_file << m_nLines << ' ' << header << ' ' << level << ' ' << 1 << ' ' << fn << ' ';
        }
    }
    if (m_nMode == MODE_CONSOLE || m_nMode == MODE_BOTH) {
        char header[512];
        std::snprintf(header, sizeof(header), "%d-%d-%d %d:%d:%d-%d ", n.tm.tm_year + 1900, n.tm.tm_mon + 1,
                      n.tm.tm_mday, n.tm.tm_hour, n.tm.tm_min, n.tm.tm_sec, n.ms);
        std::printf("%s %d %s ", header, level, fn);
    }
    ++m_nLines;
    return *this;
}

CDebugLog& CDebugLog::WriteText(const char* text)
{
    if (text == nullptr) {
        return *this;
    }
    // Text reaches the file only if BeginLine's open succeeded; otherwise it is dropped without
    // any error.
    if ((m_nMode == MODE_FILE || m_nMode == MODE_BOTH) && m_file.is_open()) {
        m_file << text;
    }
    if (m_nMode == MODE_CONSOLE || m_nMode == MODE_BOTH) {
        std::fputs(text, stdout);
    }
    return *this;
}

CDebugLog& CDebugLog::WriteInt(int value)
{
    // Sixteen characters hold any 32-bit int: at most 11 with the sign, plus the terminator.
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%d", value);
    return WriteText(buf);
}

CDebugLog& CDebugLog::EndLine()
{
    if (m_nMode == MODE_FILE || m_nMode == MODE_BOTH) {
        if (m_file.is_open()) {
            m_file << '\n';
            // Flushing and closing after every line puts each line on disk at once and frees the
            // file between lines.
            m_file.flush();
            m_file.close();
        }
    }
    if (m_nMode == MODE_CONSOLE || m_nMode == MODE_BOTH) {
        std::fputs("\n\r", stdout);
        std::fflush(stdout);
    }
    return *this;
}

void CDebugLog::AssertFailed(const char* source, const char* function, int line)
{
    // The hook runs before the mode and level check, so tests see assertions even while the log is
    // off.
    if (m_hook) {
        m_hook(source, function, line);
    }
    if (m_nMode == 0 || m_nLevel < 1) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::string where = std::string(source ? source : "") + ":";
    BeginLine(source, function, 0, line).WriteText(" !!Assert at ").WriteText(where.c_str()).WriteInt(line).EndLine();
}

std::string CreateDebugInfoIn(const char* dir, const char* name, int mode)
{
    LocalNow n = Now();
    char path[512];
    // Because "logs/" follows dir directly, dir must end in a separator; rand() % 10000 adds 0 to
    // 9999, so logs opened on the same day usually get distinct names.
    std::snprintf(path, sizeof(path), "%s%s%s_%4d%02d%02d_%d%s", dir ? dir : "", "logs/", name ? name : "",
                  n.tm.tm_year + 1900, n.tm.tm_mon + 1, n.tm.tm_mday, std::rand() % 10000, ".log");
    std::printf("logfile:%s \n\r", path);
    CDebugLog& log = GetDebugLog();
    // Holding the lock across Init and the opening line stops another writer from slipping a line
    // in between them.
    std::lock_guard<std::recursive_mutex> guard(log.Lock());
    log.Init(mode, name, path);
    if (log.GetMode() != 0 && log.GetLevel() >= 1) {
        log.BeginLine("public/Trevalle/Basefun", name, 1, 674)
            .WriteText("CreateDebugInfo\t")
            .WriteText(name)
            .WriteText(" Debug Logs")
            .EndLine();
    }
    return path;
}

std::string CreateDebugInfo(const char* name, int mode)
{
    // GetModuleDirA already ends in a separator, which the path format relies on.
    return CreateDebugInfoIn(GetModuleDirA().c_str(), name, mode);
}
