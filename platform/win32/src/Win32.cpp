#include "win32/Win32.h"

#include "win32/TopWindows.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <dlfcn.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "brunnet/Brunnet.h"

namespace {

// UTF-8 of a wide text (wchar_t is UTF-32 here).
std::string ToUtf8(const wchar_t* text) {
  // A null text gives an empty string; each code point is written in the shortest UTF-8 form, so
  // U+00E9 becomes the two bytes 0xC3 0xA9.
  std::string out;
  if (!text) return out;
  for (; *text; ++text) {
    uint32_t c = static_cast<uint32_t>(*text);
    // Values beyond the Unicode range and lone surrogate values cannot be encoded, so they are
    // replaced by U+FFFD before encoding.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

struct StandInWindow {
  int x = 0, y = 0, width = 0, height = 0;
  LONG style = 0;
  LONG exStyle = 0;
  bool iconic = false;
  // Set by DestroyWindow; the entry stays in the map, so Find still returns it while FindLive and
  // every message call reject it.
  bool destroyed = false;
  WNDPROC proc = nullptr;
  std::wstring text;
  std::wstring className;
  LONG userData = 0;
  std::vector<win32::WindowMessage> posted;
  std::vector<win32::WindowMessage> sent;
  std::vector<win32::WindowMessage> defaulted;
};

// A host feeds every mouse move through here: keep the newest records only.
constexpr size_t kMaxRecords = 10000;

// Trimming happens in one step once the list passes the cap: at 10001 entries the oldest 5001 are
// erased, leaving the newest 5000, so the erase cost is paid once per 5000 appends rather than on
// every one.
void Keep(std::vector<win32::WindowMessage>& v, const win32::WindowMessage& m) {
  v.push_back(m);
  if (v.size() > kMaxRecords) v.erase(v.begin(), v.begin() + static_cast<long>(v.size() - kMaxRecords / 2));
}

struct Cursor {
  std::wstring file;
};

// Every field is read and written only under the mutex; it is recursive because locked functions
// such as DestroyWindow call others that lock again on the same thread.
struct Win32State {
  std::recursive_mutex mutex;
  // The map owns each window; its HWND is the object's address, which stays valid until Reset
  // clears the map.
  std::map<HWND, std::unique_ptr<StandInWindow>> windows;
  std::vector<win32::MessageBoxRecord> boxes;
  win32::MessageBoxHandler boxHandler;
  std::map<int, int> metrics;
  RECT workArea{0, 0, 1920, 1040};
  int cursorCount = 0;
  HCURSOR cursor = nullptr;
  // Owns each loaded cursor; as with windows, the HCURSOR is the Cursor object's address.
  std::map<HCURSOR, std::unique_ptr<Cursor>> cursors;
  DWORD_PTR affinity = 1;
  // Programs are started for real until the first Reset.
  bool startPrograms = true;
  std::vector<std::wstring> programs;
};

// A function-local static, so the state is built on first use whichever call comes first.
Win32State& S() {
  static Win32State state;
  return state;
}

// Empty until first used; GetSystemMetrics and SetSystemMetric fill these values lazily, and Reset
// sets them directly.
std::map<int, int> DefaultMetrics() {
  return {{SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080}, {SM_CYCAPTION, 19}, {SM_CXDLGFRAME, 3},
          {SM_CYDLGFRAME, 3},  {SM_CXFRAME, 4},     {SM_CYFRAME, 4}};
}

// Destroyed windows stay readable (their records and state) but take no messages.
StandInWindow* Find(HWND hwnd) {
  auto it = S().windows.find(hwnd);
  return it == S().windows.end() ? nullptr : it->second.get();
}

StandInWindow* FindLive(HWND hwnd) {
  StandInWindow* w = Find(hwnd);
  return w && !w->destroyed ? w : nullptr;
}

}  // namespace

int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  // Null text or caption are stored as empty strings so the record and the log line never hold a
  // null pointer.
  win32::MessageBoxRecord record{owner, text ? text : L"", caption ? caption : L"", type};
  std::string line = "MessageBox [" + ToUtf8(record.caption.c_str()) + "] " + ToUtf8(record.text.c_str());
  LogText(line.c_str());
  win32::MessageBoxHandler handler;
  {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().boxes.push_back(record);
    // Unlike the window lists, the box list drops only its single oldest entry per overflow,
    // staying at exactly 10000.
    if (S().boxes.size() > kMaxRecords) S().boxes.erase(S().boxes.begin());
    // The handler is copied and called after the lock is released, so a handler that installs
    // another through SetMessageBoxHandler does not destroy the function object while it is
    // running.
    handler = S().boxHandler;
  }
  return handler ? handler(record) : IDOK;
}

namespace {
// Kept outside Win32State, but always touched under S().mutex.
std::vector<std::wstring>& ShellRecords() {
  static std::vector<std::wstring> records;
  return records;
}
}  // namespace

namespace {
std::atomic<bool> g_shellLaunch{false};

// The opener runs in a grandchild so that no zombie is left; arguments go straight to exec.
void LaunchOpener(const std::string& target) {
  const bool web = target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0;
  if (!web && (target.empty() || target[0] != '/')) return;
  const pid_t child = fork();
  // The first child forks the opener and exits at once; the parent reaps it, and the orphaned
  // grandchild is then reaped by the system instead of becoming a zombie of this process.
  if (child == 0) {
    if (fork() == 0) {
      // execlp looks up xdg-open on PATH; if exec fails the grandchild exits with 127 without
      // running any of this process's cleanup.
      execlp("xdg-open", "xdg-open", target.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  if (child > 0) waitpid(child, nullptr, 0);
}
}  // namespace

namespace win32 {
void SetShellLaunch(bool on) { g_shellLaunch = on; }
}  // namespace win32

HINSTANCE ShellExecuteW(HWND, const wchar_t* verb, const wchar_t* file, const wchar_t*, const wchar_t*, int) {
  std::string line = "ShellExecute " + ToUtf8(verb ? verb : L"") + " " + ToUtf8(file ? file : L"");
  LogText(line.c_str());
  {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    ShellRecords().push_back(file ? file : L"");
    if (ShellRecords().size() > kMaxRecords) ShellRecords().erase(ShellRecords().begin());
  }
  // Launching needs the switch on, a non-null file and exactly the verb "open"; the call is still
  // recorded and reported as success when nothing is launched.
  if (g_shellLaunch && file && verb && std::wstring(verb) == L"open") LaunchOpener(ToUtf8(file));
  // Any value above 32 counts as success for ShellExecuteW callers.
  return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(42));
}

BOOL StartProgramW(const wchar_t* path) {
  const std::wstring program = path ? path : L"";
  std::string line = "StartProgram " + ToUtf8(program.c_str());
  LogText(line.c_str());
  bool start = false;
  {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    // The path is recorded before it is checked, so StartedPrograms also lists relative or empty
    // paths that were refused.
    S().programs.push_back(program);
    if (S().programs.size() > kMaxRecords) S().programs.erase(S().programs.begin());
    start = S().startPrograms;
  }
  if (program.empty() || program[0] != L'/') return FALSE;
  // After Reset an absolute path is reported as started without being spawned.
  if (!start) return TRUE;
  const std::string file = ToUtf8(program.c_str());
  char* argv[] = {const_cast<char*>(file.c_str()), nullptr};
  pid_t pid = 0;
  // Spawned directly with the path as its only argument and the current environment; TRUE only
  // when posix_spawn reports success.
  return posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv, environ) == 0 ? TRUE : FALSE;
}

DWORD GetTickCount() { return TimeGet_S(); }

void Sleep(DWORD ms) {
  if (brunnet::IsManualTime()) {
    brunnet::AdvanceTime(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

BOOL QueryPerformanceCounter(int64_t* count) {
  if (!count) return FALSE;
  *count = static_cast<int64_t>(GetPerformanceCounter());
  return TRUE;
}

BOOL QueryPerformanceFrequency(int64_t* frequency) {
  if (!frequency) return FALSE;
  *frequency = static_cast<int64_t>(GetClockSpeed());
  return TRUE;
}

// A constant pseudo handle; SetThreadAffinityMask ignores its thread argument.
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }

DWORD_PTR SetThreadAffinityMask(HANDLE, DWORD_PTR mask) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  // A zero mask leaves the recorded mask untouched and returns 0 as the failure value.
  if (mask == 0) return 0;  // an empty mask is refused, as on Windows
  DWORD_PTR old = S().affinity;
  S().affinity = mask;
  return old;
}

void OutputDebugStringA(const char* text) {
  if (text) DebugMsg("%s", text);
}

void OutputDebugStringW(const wchar_t* text) {
  if (text) DebugMsg("%s", ToUtf8(text).c_str());
}

int GetSystemMetrics(int index) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  // Filling the defaults on first use makes the metrics read correctly before any Reset.
  if (S().metrics.empty()) S().metrics = DefaultMetrics();
  auto it = S().metrics.find(index);
  // An index with no entry reads as 0.
  return it == S().metrics.end() ? 0 : it->second;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* out, UINT) {
  // Only the work-area query is answered; any other action returns FALSE without touching out.
  if (action != SPI_GETWORKAREA || !out) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  *static_cast<RECT*>(out) = S().workArea;
  return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = FindLive(hwnd);
  if (!w) return FALSE;
  // Only recorded; nothing runs until the host calls DispatchPosted or takes the queue.
  Keep(w->posted, {msg, wparam, lparam});
  return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    StandInWindow* w = FindLive(hwnd);
    // A destroyed or unknown window returns 0 and records nothing.
    if (!w) return 0;
    Keep(w->sent, {msg, wparam, lparam});
    proc = w->proc;
  }
  // The procedure runs unlocked: it may call back into these functions.
  return proc ? proc(hwnd, msg, wparam, lparam) : DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Records the message even when it arrives through SendMessageW on a window without a procedure,
// so such a message appears in both Sent and Defaulted.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    StandInWindow* w = FindLive(hwnd);
    if (!w) return 0;
    Keep(w->defaulted, {msg, wparam, lparam});
  }
  // As on Windows, the default answer to WM_CLOSE destroys the window.
  if (msg == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

LONG GetWindowLongW(HWND hwnd, int index) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  if (!w) return 0;
  // The iconic flag set by SetIconic is folded into the style as WS_MINIMIZE, so callers testing
  // the style bit see minimizing.
  if (index == GWL_STYLE) return w->style | (w->iconic ? WS_MINIMIZE : 0);
  if (index == GWL_EXSTYLE) return w->exStyle;
  if (index == GWL_USERDATA) return w->userData;
  return 0;
}

// Unknown indexes change nothing and return 0; destroyed windows can still be changed because Find
// is used rather than FindLive.
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  if (!w) return 0;
  LONG old = 0;
  if (index == GWL_STYLE) {
    old = w->style;
    w->style = value;
  } else if (index == GWL_EXSTYLE) {
    old = w->exStyle;
    w->exStyle = value;
  } else if (index == GWL_USERDATA) {
    old = w->userData;
    w->userData = value;
  }
  return old;
}

BOOL IsIconic(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  return w && w->iconic ? TRUE : FALSE;
}

BOOL IsWindow(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  return FindLive(hwnd) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{w->x, w->y, w->x + w->width, w->y + w->height};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->width, w->height};
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  if (!w) return FALSE;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  if (!w) return FALSE;
  // Each flag leaves its part alone, so SWP_NOMOVE together with SWP_NOSIZE changes nothing but
  // still returns TRUE.
  if (!(flags & SWP_NOMOVE)) {
    w->x = x;
    w->y = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    w->width = cx;
    w->height = cy;
  }
  return TRUE;
}

BOOL SetWindowTextW(HWND hwnd, const wchar_t* text) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  if (!w) return FALSE;
  w->text = text ? text : L"";
  return TRUE;
}

BOOL DestroyWindow(HWND hwnd) {
  // FALSE for a window already destroyed, so a second DestroyWindow sends no second WM_DESTROY.
  if (!IsWindow(hwnd)) return FALSE;
  // The procedure sees WM_DESTROY while the window still exists.
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  // Looked up again because the procedure ran unlocked and may have changed the window table
  // meanwhile.
  if (StandInWindow* w = Find(hwnd)) w->destroyed = true;
  return TRUE;
}

HCURSOR LoadCursorFromFileW(const wchar_t* fileName) {
  if (!fileName) return nullptr;
  struct stat st;
  std::string path = ToUtf8(fileName);
  // Only an existing regular file yields a handle; the cursor image itself is never read.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  auto cursor = std::make_unique<Cursor>();
  cursor->file = fileName;
  HCURSOR handle = reinterpret_cast<HCURSOR>(cursor.get());
  S().cursors[handle] = std::move(cursor);
  return handle;
}

HCURSOR SetCursor(HCURSOR cursor) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  HCURSOR old = S().cursor;
  S().cursor = cursor;
  return old;
}

BOOL DestroyCursor(HCURSOR cursor) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  // Clearing the current cursor first keeps CurrentCursor from returning a handle whose object is
  // about to be freed.
  if (S().cursor == cursor) S().cursor = nullptr;
  return S().cursors.erase(cursor) ? TRUE : FALSE;
}

namespace {
// The pointer position, guarded by S().mutex like the rest of the state.
int g_cursorX = 0, g_cursorY = 0;
}

BOOL SetCursorPos(int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  g_cursorX = x;
  g_cursorY = y;
  return TRUE;
}

BOOL GetCursorPos(int* x, int* y) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  if (x) *x = g_cursorX;
  if (y) *y = g_cursorY;
  return TRUE;
}

int ShowCursor(BOOL show) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  // Each hide subtracts one and each show adds one, so one ShowCursor(FALSE) from the start
  // returns -1.
  S().cursorCount += show ? 1 : -1;
  return S().cursorCount;
}

HMODULE LoadLibraryA(const char* fileName) {
  if (!fileName || !*fileName) return nullptr;
  std::string name = fileName;
  // The name as given is tried first, relying on dlopen's own search for names without a slash.
  if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) return static_cast<HMODULE>(handle);
  // The Windows name "X.dll" is looked for as "libX.so"; a path keeps its directory.
  std::string dir, stem = name;
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) {
    dir = name.substr(0, slash + 1);
    stem = name.substr(slash + 1);
  }
  // The stem must be longer than four characters, so "Audio.DLL" becomes "Audio" and the file
  // tried is "libAudio.so", while a stem of just ".dll" is kept and gives "lib.dll.so".
  if (stem.size() > 4) {
    std::string ext = stem.substr(stem.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".dll") stem.resize(stem.size() - 4);
  }
  // A directory keeps its form, so "plugins/Audio.dll" is retried as "plugins/libAudio.so".
  std::string alt = dir + "lib" + stem + ".so";
  return static_cast<HMODULE>(dlopen(alt.c_str(), RTLD_NOW | RTLD_LOCAL));
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM extra) {
  if (!proc) return FALSE;
  std::vector<HWND> handles;
  {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    // Windows are visited in map order, which is the order of their handle addresses rather than
    // creation order.
    for (const auto& [hwnd, window] : S().windows)
      if (!window->destroyed) handles.push_back(hwnd);
  }
  // The procedure may make or destroy windows: it runs on a copy of the list, without the lock.
  for (HWND hwnd : handles)
    if (IsWindow(hwnd) && !proc(hwnd, extra)) return FALSE;
  return TRUE;
}

int GetClassNameW(HWND hwnd, wchar_t* name, int count) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  if (!w || !name || count <= 0) return 0;
  // A buffer of count 4 and class name "Game" copies "Gam", ends it with a null character and
  // returns 3.
  const size_t n = std::min(w->className.size(), static_cast<size_t>(count - 1));
  w->className.copy(name, n);
  name[n] = L'\0';
  return static_cast<int>(n);
}

HMODULE LoadLibraryW(const wchar_t* fileName) {
  if (!fileName) return nullptr;
  // The wide name is converted once and the whole lookup, including the lib-prefix retry, is done
  // by LoadLibraryA.
  return LoadLibraryA(ToUtf8(fileName).c_str());
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  if (!module || !procName) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(module, procName));
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  return dlclose(module) == 0 ? TRUE : FALSE;
}

namespace win32 {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  // The old handler is moved out and returned so the caller can put it back later.
  MessageBoxHandler old = std::move(S().boxHandler);
  S().boxHandler = std::move(handler);
  return old;
}

std::vector<MessageBoxRecord> MessageBoxes() {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  return S().boxes;
}

std::vector<std::wstring> ShellOpened() {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  return ShellRecords();
}

std::vector<std::wstring> StartedPrograms() {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  return S().programs;
}

void ClearMessageBoxes() {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  S().boxes.clear();
}

// Windows start at position 0,0, not iconic, with empty text and class name and no user value.
HWND CreateStandInWindow(int width, int height, WNDPROC proc, LONG style) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  auto window = std::make_unique<StandInWindow>();
  window->width = width;
  window->height = height;
  window->proc = proc;
  window->style = style;
  HWND hwnd = reinterpret_cast<HWND>(window.get());
  S().windows[hwnd] = std::move(window);
  return hwnd;
}

void SetStandInClassName(HWND hwnd, const wchar_t* name) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  if (StandInWindow* w = Find(hwnd)) w->className = name ? name : L"";
}

std::vector<WindowMessage> Posted(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  return w ? w->posted : std::vector<WindowMessage>();
}

std::vector<WindowMessage> TakePosted(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  if (!w) return {};
  std::vector<WindowMessage> out;
  // Swapping leaves the window's queue empty in one step while the lock is held.
  out.swap(w->posted);
  return out;
}

size_t DispatchPosted(HWND hwnd) {
  // The batch is taken before dispatching, so messages the procedure posts while handling it wait
  // in the fresh queue for the next call.
  std::vector<WindowMessage> batch = TakePosted(hwnd);
  for (const WindowMessage& m : batch) SendMessageW(hwnd, m.msg, m.wparam, m.lparam);
  return batch.size();
}

std::vector<WindowMessage> Sent(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  return w ? w->sent : std::vector<WindowMessage>();
}

std::vector<WindowMessage> Defaulted(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  return w ? w->defaulted : std::vector<WindowMessage>();
}

void SetIconic(HWND hwnd, bool iconic) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  if (StandInWindow* w = Find(hwnd)) w->iconic = iconic;
}

std::wstring WindowText(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  StandInWindow* w = Find(hwnd);
  return w ? w->text : std::wstring();
}

void SetSystemMetric(int index, int value) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  // Defaults are filled first so that setting one metric does not leave the others reading 0.
  if (S().metrics.empty()) S().metrics = DefaultMetrics();
  S().metrics[index] = value;
}

void SetWorkArea(const RECT& rect) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  S().workArea = rect;
}

int CursorDisplayCount() {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  return S().cursorCount;
}

HCURSOR CurrentCursor() {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  return S().cursor;
}

DWORD_PTR CurrentAffinityMask() {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  return S().affinity;
}

void Reset() {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  S().windows.clear();
  S().boxes.clear();
  S().boxHandler = nullptr;
  S().metrics = DefaultMetrics();
  S().workArea = RECT{0, 0, 1920, 1040};
  S().cursorCount = 0;
  S().cursor = nullptr;
  S().cursors.clear();
  S().affinity = 1;
  // From the first Reset on, StartProgramW only records paths and never spawns them.
  S().startPrograms = false;
  S().programs.clear();
}

}  // namespace win32
