/*
 * CEGUI logger that drops messages above the set level, keeps the latest warnings and errors in
 * memory, passes each accepted message to an optional hook, and appends timestamped lines to an
 * optional file.
 */
#include "wendrel/ToolkitLogger.h"

#include <ctime>

namespace wendrel {

namespace {
const size_t kRecentLines = 64;
}

CToolkitLogger::CToolkitLogger() = default;

CToolkitLogger::~CToolkitLogger() {
    if (m_file) std::fclose(m_file);
}

void CToolkitLogger::setLogFilename(const CEGUI::String& filename, bool append) {
    if (m_file) std::fclose(m_file);
    // An empty name stops file logging; "ab" keeps earlier content, "wb" truncates it.
    m_file = filename.empty() ? nullptr : std::fopen(filename.c_str(), append ? "ab" : "wb");
}

void CToolkitLogger::logEvent(const CEGUI::String& message, CEGUI::LoggingLevel level) {
    if (level > getLoggingLevel()) return;
    const std::string text = message.c_str();
    if (level <= CEGUI::Warnings) {
        m_recent.push_back(text);
        // The buffer holds at most kRecentLines; the 65th line pushes out the oldest.
        if (m_recent.size() > kRecentLines) m_recent.pop_front();
    }
    if (m_hook) m_hook(text, level);
    if (!m_file) return;
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S", &tm);
    const char* kind = level == CEGUI::Errors ? "(Error)" : level == CEGUI::Warnings ? "(Warn) " : "(Std)  ";
    std::fprintf(m_file, "%s %s\t%s\n", stamp, kind, text.c_str());
    // Flushed per line so the file holds every message written so far.
    std::fflush(m_file);
}

}  // namespace wendrel
