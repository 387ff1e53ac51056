#pragma once
// CEGUI's logger for the game: writes "logs/cegui.log" when the file can be opened and goes on
// without it when not (CEGUI's own logger refuses to start then). The last error lines stay
// readable in memory, and a hook lets tests see every line.
#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include <CEGUI/Logger.h>

namespace wendrel {

class CToolkitLogger : public CEGUI::Logger {
public:
    using Hook = std::function<void(const std::string& line, CEGUI::LoggingLevel level)>;

    CToolkitLogger();
    ~CToolkitLogger() override;

    void logEvent(const CEGUI::String& message, CEGUI::LoggingLevel level) override;
    void setLogFilename(const CEGUI::String& filename, bool append) override;

    bool IsFileOpen() const { return m_file != nullptr; }
    // The latest error and warning lines, oldest first (at most 64).
    const std::deque<std::string>& RecentErrors() const { return m_recent; }
    void SetHook(Hook hook) { m_hook = std::move(hook); }

private:
    std::FILE* m_file = nullptr;
    std::deque<std::string> m_recent;
    Hook m_hook;
};

}  // namespace wendrel
