/*
 * Keeps a step log, a debug sink and a clock for the library and its host. Log and LogText both
 * funnel into AppendLine. Under one mutex, AppendLine opens the log file lazily, writes and
 * flushes each line, optionally echoes it to stderr, and appends it to a bounded in-memory vector.
 * DebugMsg writes to stderr and to a separate bounded vector under the same mutex. Every time
 * query goes through NowMicros, which returns either the manual microsecond counter or the
 * steady_clock time since start, so TimeGet_S and the performance counter always agree.
 */
#include "brunnet/Brunnet.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

namespace {

// The in-memory sinks keep the newest lines only, so a long run stays bounded.
constexpr size_t kMaxLines = 20000;

// Trims only once the size passes kMaxLines, and then down to kMaxLines / 2: at 20001 lines it
// erases the oldest 10001 and keeps 10000, so trimming happens once per 10000 or so lines rather
// than on every push.
template <class V>
void Bound(V& v) {
  if (v.size() > kMaxLines) v.erase(v.begin(), v.begin() + static_cast<long>(v.size() - kMaxLines / 2));
}

// Shared by every log and debug call; each access to its fields holds mutex.
struct LogState {
  std::mutex mutex;
  std::vector<std::string> lines;
  std::vector<std::string> debugLines;
  std::string filePath = "logs/ombrel.log";
  std::ofstream file;
  // Set after the first attempt to open filePath, so a path that cannot be opened is tried once
  // per SetLogFile, not on every line; the in-memory lines are kept either way.
  bool fileTried = false;
  bool echo = false;
};

LogState& State() {
  static LogState state;
  return state;
}

// Creates every directory of the path's parent chain.
void MakeParentDirs(const std::string& path) {
  // The search starts at index 1 so an absolute path's leading '/' never yields mkdir(""); each
  // prefix ending before a '/' is made, the file name is not, and failures such as an existing
  // directory are ignored. For "logs/ombrel.log" this makes only "logs".
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
    mkdir(path.substr(0, pos).c_str(), 0755);
  }
}

void AppendLine(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // An empty filePath skips opening, which is how SetLogFile("") turns the file off.
  if (!s.fileTried && !s.filePath.empty()) {
    s.fileTried = true;
    MakeParentDirs(s.filePath);
    s.file.open(s.filePath, std::ios::out | std::ios::app);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    // Flushing each line makes the file hold every line written so far, so a reader sees it
    // immediately.
    s.file.flush();
  }
  if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
  s.lines.push_back(std::move(line));
  Bound(s.lines);
}

std::string FormatV(const char* format, va_list args) {
  if (!format) return std::string();
  va_list copy;
  va_copy(copy, args);
  // First pass measures the length; it works on a va_copy because vsnprintf consumes the list, and
  // the second pass still needs args.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // An empty result or a formatting error both give an empty line.
  if (n <= 0) return std::string();
  // One extra byte for vsnprintf's terminating NUL, dropped again by the resize.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(&out[0], out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

struct ClockState {
  std::mutex mutex;
  bool manual = false;
  uint64_t manualUs = 0;  // microseconds under manual time
  // Captured when Clock() is first called, so real time counts from the first time query.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

ClockState& Clock() {
  static ClockState clock;
  return clock;
}

uint64_t NowMicros() {
  ClockState& c = Clock();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.manual) return c.manualUs;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - c.start).count());
}

}  // namespace

void Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = FormatV(format, args);
  va_end(args);
  AppendLine(std::move(line));
}

void LogText(const char* text) { AppendLine(text ? text : ""); }

void DebugMsg(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = FormatV(format, args);
  va_end(args);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  std::fprintf(stderr, "%s\n", line.c_str());
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.debugLines.push_back(std::move(line));
  Bound(s.debugLines);
}

// Truncation to 32 bits makes the millisecond count wrap every 2^32 ms, as a tick count does.
uint32_t TimeGet_S() { return static_cast<uint32_t>(NowMicros() / 1000); }

// The counter runs in microseconds so that measured milliseconds are exact.
uint64_t GetPerformanceCounter() { return NowMicros(); }
// One count per microsecond, matching NowMicros.
uint64_t GetClockSpeed() { return 1000000; }
uintptr_t GetLimitedAffinityMask() { return 1; }

namespace brunnet {

std::vector<std::string> LogLines() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.lines;
}

std::vector<std::string> DebugLines() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.debugLines;
}

void ClearLog() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.lines.clear();
  s.debugLines.clear();
}

bool LogContains(const std::string& text) {
  // LogLines copies the vector under the lock, so the search runs without holding the mutex.
  for (const std::string& line : LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void SetLogFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  s.filePath = path;
  // Clearing fileTried makes the next line open the new path.
  s.fileTried = false;
}

std::string GetLogFile() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.filePath;
}

void SetLogEcho(bool echo) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.echo = echo;
}

void SetManualTime(bool manual, uint32_t startMs) {
  // Read before taking the lock: NowMicros locks the same non-recursive mutex, so calling it
  // inside would deadlock. Under manual time this is the manual value, which the rebase below
  // continues from.
  uint64_t now = NowMicros();
  ClockState& c = Clock();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (manual) {
    c.manualUs = static_cast<uint64_t>(startMs) * 1000;
  } else if (c.manual) {
    // Real time resumes from where the manual clock stood.
    c.start = std::chrono::steady_clock::now() - std::chrono::microseconds(now);
  }
  c.manual = manual;
}

bool IsManualTime() {
  ClockState& c = Clock();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.manual;
}

void AdvanceTime(uint32_t ms) {
  ClockState& c = Clock();
  std::lock_guard<std::mutex> lock(c.mutex);
  // Outside manual time the call has no effect.
  if (c.manual) c.manualUs += static_cast<uint64_t>(ms) * 1000;
}

}  // namespace brunnet
