#pragma once
// Stand-ins for the few Win32 types, numbers and calls the library uses.
//
// Numbers keep their Windows values so message tables read the same. Calls act on
// stand-in windows that the host creates with win32::CreateStandInWindow, so the
// effects of a window procedure (posted messages, style bits, size) can be read back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- types ---------------------------------------------------------------
struct HWND__;
struct HINSTANCE__;
struct HCURSOR__;
typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef HCURSOR__* HCURSOR;
typedef void* HANDLE;

typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t DWORD_PTR;
// A generic function pointer: casting it to the real signature draws no warning.
typedef void (*FARPROC)();

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct RECT {
  LONG left, top, right, bottom;
};
struct POINT {
  LONG x, y;
};
struct SIZE {
  LONG cx, cy;
};
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x, y, cx, cy;
  UINT flags;
};

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

#ifndef MAX_PATH
constexpr int MAX_PATH = 260;
#endif

// ---- window messages -----------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_SIZING = 0x0214;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_IME_CHAR = 0x0286;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_USER = 0x0400;
constexpr UINT MM_MIXM_CONTROL_CHANGE = 0x03D1;  // 977

// WM_ACTIVATE wparam
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SYSCOMMAND wparam (& 0xFFF0)
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;

// ---- window styles, metrics, positions -----------------------------------
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr LONG WS_OVERLAPPED = 0x00000000;
constexpr LONG WS_MAXIMIZEBOX = 0x00010000;
constexpr LONG WS_MINIMIZEBOX = 0x00020000;
constexpr LONG WS_THICKFRAME = 0x00040000;
constexpr LONG WS_SYSMENU = 0x00080000;
constexpr LONG WS_CAPTION = 0x00C00000;
constexpr LONG WS_MAXIMIZE = 0x01000000;
constexpr LONG WS_VISIBLE = 0x10000000;
constexpr LONG WS_MINIMIZE = 0x20000000;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

constexpr UINT SPI_GETWORKAREA = 0x0030;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

// ---- message boxes -------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr int SW_SHOWNORMAL = 1;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- virtual-key codes ---------------------------------------------------
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
constexpr UINT VK_PROCESSKEY = 0xE5;  // reported while the input method composes

constexpr int WHEEL_DELTA = 120;

// ---- word helpers --------------------------------------------------------
inline WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
inline int GET_X_LPARAM(LPARAM lp) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lp))); }
inline int GET_Y_LPARAM(LPARAM lp) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lp))); }
inline int16_t GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<int16_t>(HIWORD(wp)); }
inline LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return static_cast<LPARAM>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}
inline WPARAM MAKEWPARAM(WORD lo, WORD hi) {
  return static_cast<WPARAM>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}

// ---- calls ---------------------------------------------------------------
// Message box: logged, then handed to the host's handler (default: IDOK at once).
int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Shell: opening a document or web page. Logged and recorded; nothing is started here. Returns a
// value above 32 as success.
HINSTANCE ShellExecuteW(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                        const wchar_t* directory, int showCommand);

// Starts the program at an absolute path, without arguments and without a shell (the game's
// CreateProcessW with no command line). Logged and recorded; after win32::Reset, which every test
// runs, the program is only recorded, never started. FALSE for a path that is not absolute or a
// program that cannot start.
BOOL StartProgramW(const wchar_t* path);

// Milliseconds since start; follows the base services' clock (manual time included).
DWORD GetTickCount();
// Waits; under manual time it advances the clock instead.
void Sleep(DWORD ms);

BOOL QueryPerformanceCounter(int64_t* count);
BOOL QueryPerformanceFrequency(int64_t* frequency);
HANDLE GetCurrentThread();
// Stand-in: records the mask and returns the previous one (1 at start).
DWORD_PTR SetThreadAffinityMask(HANDLE thread, DWORD_PTR mask);

void OutputDebugStringA(const char* text);
void OutputDebugStringW(const wchar_t* text);

int GetSystemMetrics(int index);
BOOL SystemParametersInfoW(UINT action, UINT param, void* out, UINT winIni);

// Stand-in windows. A message posted or sent to a window created by
// win32::CreateStandInWindow is recorded; SendMessageW also calls its procedure
// (DefWindowProcW when it has none). DefWindowProcW of WM_CLOSE destroys the
// window; DestroyWindow sends WM_DESTROY first. A destroyed window takes no more
// messages, but what it recorded stays readable.
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
BOOL IsIconic(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL SetWindowTextW(HWND hwnd, const wchar_t* text);
BOOL DestroyWindow(HWND hwnd);

// Cursors: a file that exists gives a handle; ShowCursor keeps the display counter.
HCURSOR LoadCursorFromFileW(const wchar_t* fileName);
HCURSOR SetCursor(HCURSOR cursor);
BOOL DestroyCursor(HCURSOR cursor);
int ShowCursor(BOOL show);
// The pointer's screen position, kept by the window layer.
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(int* x, int* y);

// Run-time loading over dlopen. A wide name is converted to UTF-8; the name as
// given is tried first, then "lib<stem>.so" (stem: the name less any ".dll" ending).
HMODULE LoadLibraryW(const wchar_t* fileName);
HMODULE LoadLibraryA(const char* fileName);
FARPROC GetProcAddress(HMODULE module, const char* procName);
BOOL FreeLibrary(HMODULE module);

namespace win32 {

struct MessageBoxRecord {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
};
using MessageBoxHandler = std::function<int(const MessageBoxRecord&)>;
// Installs the handler (an empty function restores the default). Returns the old one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
// Every box shown since the last ClearMessageBoxes.
std::vector<MessageBoxRecord> MessageBoxes();
void ClearMessageBoxes();
// The files and addresses given to ShellExecuteW, oldest first.
std::vector<std::wstring> ShellOpened();
// The programs given to StartProgramW, oldest first.
std::vector<std::wstring> StartedPrograms();
// With launching on (off at start; nothing in the library turns it on), ShellExecuteW also
// hands an http or https address, or an absolute path, to xdg-open: fork and exec, no shell.
void SetShellLaunch(bool on);

struct WindowMessage {
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

// A window that records what the calls above do to it. proc may be null.
HWND CreateStandInWindow(int width, int height, WNDPROC proc = nullptr, LONG style = WS_OVERLAPPED | WS_CAPTION);
// Posted messages not yet taken, oldest first; TakePosted empties the queue.
// Each record list keeps its newest 10000 entries at most.
std::vector<WindowMessage> Posted(HWND hwnd);
std::vector<WindowMessage> TakePosted(HWND hwnd);
// Messages given to SendMessageW and DefWindowProcW, oldest first.
// The host's message loop: takes the posted messages (oldest first) and hands each
// to the window's procedure as SendMessageW does. Returns how many it handed on;
// messages posted meanwhile wait for the next call.
size_t DispatchPosted(HWND hwnd);
std::vector<WindowMessage> Sent(HWND hwnd);
std::vector<WindowMessage> Defaulted(HWND hwnd);
void SetIconic(HWND hwnd, bool iconic);
std::wstring WindowText(HWND hwnd);

// Metrics and work area for GetSystemMetrics / SystemParametersInfoW.
void SetSystemMetric(int index, int value);
void SetWorkArea(const RECT& rect);
// Display counter of ShowCursor (starts at 0: shown).
int CursorDisplayCount();
HCURSOR CurrentCursor();
DWORD_PTR CurrentAffinityMask();

// Back to the initial state: windows, boxes, metrics, cursor counter.
void Reset();

}  // namespace win32
