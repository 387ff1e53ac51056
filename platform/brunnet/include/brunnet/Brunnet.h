#pragma once
// Base services: the step log, time, the performance clock and debug output.
//
// The global functions are the calls the library makes. The brunnet:: namespace
// is the host's and the tests' side: reading the in-memory log, choosing the
// log file and driving time by hand.

#include <cstdint>
#include <string>
#include <vector>

#if defined(__GNUC__)
#define BRUNNET_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define BRUNNET_PRINTF(fmt, args)
#endif

// printf-style step log: one line per call (a trailing newline is dropped).
// Never pass text from data or players as the format; use LogText for those.
void Log(const char* format, ...) BRUNNET_PRINTF(1, 2);
// The same line without formatting.
void LogText(const char* text);

// Debug output (the console stand-in): goes to stderr and the in-memory debug sink.
void DebugMsg(const char* format, ...) BRUNNET_PRINTF(1, 2);

// Milliseconds on a monotonic clock (wraps like a 32-bit tick count).
uint32_t TimeGet_S();

// Performance counter and its rate in counts per second.
uint64_t GetPerformanceCounter();
uint64_t GetClockSpeed();
// The processor mask that timing threads are pinned to while they read the counter.
uintptr_t GetLimitedAffinityMask();

namespace brunnet {

// Lines logged since the last ClearLog, oldest first. The sink keeps the newest
// lines only: past 20000 lines the oldest are dropped (the file keeps them all).
std::vector<std::string> LogLines();
void ClearLog();
// True when some logged line contains the text.
bool LogContains(const std::string& text);

// Lines of DebugMsg since the last ClearLog.
std::vector<std::string> DebugLines();

// Log file; default "logs/ombrel.log" relative to the working directory.
// The directory is created on the first line. An empty path turns the file off.
void SetLogFile(const std::string& path);
std::string GetLogFile();
// Also echo log lines to stderr (off by default).
void SetLogEcho(bool echo);

// Manual time: TimeGet_S, the performance counter and the Win32 tick count
// stop following the real clock and move only by AdvanceTime.
void SetManualTime(bool manual, uint32_t startMs = 0);
bool IsManualTime();
void AdvanceTime(uint32_t ms);

}  // namespace brunnet
