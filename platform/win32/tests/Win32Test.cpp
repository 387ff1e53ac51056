/*
 * Tests the win32 emulation layer: message boxes answered by a host handler and logged, the
 * word-splitting message macros, windows from CreateStandInWindow that record posted, sent and
 * defaulted messages, system metrics, the manual clock, thread affinity, cursors, dynamic
 * libraries and debug strings. The fixture resets win32 state and the brunnet log before each
 * test, so records from one test never reach the next. After each test it resets again and turns
 * manual time off, so later tests run on the real clock.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "brunnet/Brunnet.h"
#include "win32/Win32.h"

namespace {

class Win32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::Reset();
    brunnet::ClearLog();
    brunnet::SetLogFile("");
  }
  void TearDown() override {
    win32::Reset();
    // Manual time is switched off here because TickCountAndSleepFollowManualTime turns it on.
    brunnet::SetManualTime(false);
  }
};

TEST_F(Win32Test, MessageBoxIsLoggedRecordedAndAnsweredByTheHost) {
  // No handler is installed yet, so the default answer applies.
  EXPECT_EQ(MessageBoxW(nullptr, L"初始化失败", L"提示", MB_OK), IDOK) << "default answer";
  std::vector<std::wstring> seen;
  win32::SetMessageBoxHandler([&](const win32::MessageBoxRecord& r) {
    seen.push_back(r.caption + L"|" + r.text);
    return IDCANCEL;
  });
  EXPECT_EQ(MessageBoxW(nullptr, L"地图不存在，请重新输入ID", L"提示", MB_OKCANCEL), IDCANCEL);
  // Null caption and text reach the handler as empty strings, so the joined record is just the
  // separator.
  EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK), IDCANCEL) << "null texts are empty, not a crash";
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"提示|地图不存在，请重新输入ID", L"|"}));
  // All three calls are recorded, including the first one that got the default answer.
  ASSERT_EQ(win32::MessageBoxes().size(), 3u);
  EXPECT_EQ(win32::MessageBoxes()[0].text, L"初始化失败");
  EXPECT_EQ(win32::MessageBoxes()[1].type, MB_OKCANCEL);
  // The log line carries the texts as UTF-8.
  EXPECT_TRUE(brunnet::LogContains("MessageBox [提示] 初始化失败"));
  win32::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", MB_OK), IDOK) << "an empty handler restores the default";
}

TEST_F(Win32Test, MessageWordsAndWheelDelta) {
  struct Case {
    uintptr_t value;
    int x, y;  // signed words of an lparam
    WORD lo, hi;
  };
  // Signed and unsigned views differ on the high bit: 0xFFFFFFFF gives -1 for each signed word but
  // 0xFFFF for each WORD, and in 0x8000FFF6 the low word 0xFFF6 is -10 and the high word 0x8000 is
  // -32768.
  const std::vector<Case> kCases{
      {0x00000000, 0, 0, 0, 0},
      {0x02580320, 800, 600, 800, 600},
      {0xFFFFFFFF, -1, -1, 0xFFFF, 0xFFFF},
      {0x8000FFF6, -10, -32768, 0xFFF6, 0x8000},
  };
  for (const Case& c : kCases) {
    LPARAM lp = static_cast<LPARAM>(c.value);
    EXPECT_EQ(GET_X_LPARAM(lp), c.x) << std::hex << c.value;
    EXPECT_EQ(GET_Y_LPARAM(lp), c.y) << std::hex << c.value;
    EXPECT_EQ(LOWORD(c.value), c.lo);
    EXPECT_EQ(HIWORD(c.value), c.hi);
  }
  // One notch up and down, as the window manager divides by 120.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(MAKEWPARAM(0, 120)) / 120.0, 1.0);
  // 0xFF88 read as a signed 16-bit delta is -120, which is one notch down.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(MAKEWPARAM(0, 0xFF88)) / 120.0, -1.0);
  // 600 is 0x258 in the high word and 800 is 0x320 in the low word.
  EXPECT_EQ(MAKELPARAM(800, 600), static_cast<LPARAM>(0x02580320));
  // A 64-bit lparam with high garbage still yields the low 32 bits' words.
  EXPECT_EQ(GET_X_LPARAM(static_cast<LPARAM>(0x1234567800100020LL)), 0x20);
  EXPECT_EQ(GET_Y_LPARAM(static_cast<LPARAM>(0x1234567800100020LL)), 0x10);
}

int g_destroyDepth = 0;
// g_destroyDepth lets only the first WM_DESTROY re-send itself; without the counter the procedure
// would recurse without end. WM_USER returns w + l, so (2, 3) gives 5, and it never reaches
// DefWindowProcW.
LRESULT TestProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // WM_DESTROY sends itself once more, as the manager does after releasing.
  if (msg == WM_DESTROY && g_destroyDepth++ == 0) SendMessageW(hwnd, WM_DESTROY, 0, 0);
  if (msg == WM_USER) return static_cast<LRESULT>(w + static_cast<WPARAM>(l));
  return DefWindowProcW(hwnd, msg, w, l);
}

TEST_F(Win32Test, StandInWindowRecordsPostsSendsAndDefaults) {
  // The counter is a global, so it must be reset for each run.
  g_destroyDepth = 0;
  HWND hwnd = win32::CreateStandInWindow(800, 600, TestProc);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(PostMessageW(hwnd, WM_CLOSE, 0, 0));
  EXPECT_FALSE(PostMessageW(nullptr, WM_CLOSE, 0, 0));
  // 0x1234 was never created, so the post is refused.
  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x1234), WM_CLOSE, 0, 0)) << "unknown windows are refused";
  auto posted = win32::TakePosted(hwnd);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].msg, WM_CLOSE);
  // TakePosted empties the queue it returns.
  EXPECT_TRUE(win32::Posted(hwnd).empty());

  EXPECT_EQ(SendMessageW(hwnd, WM_USER, 2, 3), 5);
  SendMessageW(hwnd, WM_DESTROY, 0, 0);  // re-enters the procedure once
  // Three sends were recorded: WM_USER, the outer WM_DESTROY and the re-sent one. Only the two
  // WM_DESTROY calls reached DefWindowProcW, because WM_USER returns first.
  EXPECT_EQ(win32::Sent(hwnd).size(), 3u);
  EXPECT_EQ(win32::Defaulted(hwnd).size(), 2u);

  // Style bits, as the screen-mode switch toggles WS_MAXIMIZE.
  LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  SetWindowLongW(hwnd, GWL_STYLE, style | WS_MAXIMIZE);
  EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE);
  SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) & ~WS_MAXIMIZE);
  EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE);
  EXPECT_FALSE(IsIconic(hwnd));
  win32::SetIconic(hwnd, true);
  EXPECT_TRUE(IsIconic(hwnd));

  RECT r{};
  // With SWP_NOSIZE the zero width and height are ignored, and the negative top is kept as given.
  SetWindowPos(hwnd, nullptr, 10, -9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(GetWindowRect(hwnd, &r));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, -9);
  EXPECT_EQ(r.right - r.left, 800) << "SWP_NOSIZE keeps the size";
  MoveWindow(hwnd, 0, 0, 1024, 768, TRUE);
  // The client rect starts at 0, so right and bottom equal the size passed to MoveWindow.
  ASSERT_TRUE(GetClientRect(hwnd, &r));
  EXPECT_EQ(r.right, 1024);
  EXPECT_EQ(r.bottom, 768);
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_FALSE(IsWindow(hwnd));
  // A second destroy fails, and so does posting to the destroyed handle.
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_FALSE(PostMessageW(hwnd, WM_CLOSE, 0, 0));
}

// Collects each message SeeingProc receives, in order; each test clears it first.
std::vector<UINT> g_seen;
LRESULT SeeingProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  g_seen.push_back(msg);
  return DefWindowProcW(hwnd, msg, w, l);
}

TEST_F(Win32Test, DefaultCloseDestroysTheWindowAfterWmDestroy) {
  g_seen.clear();
  HWND hwnd = win32::CreateStandInWindow(800, 600, SeeingProc);
  // Default handling of WM_CLOSE sends WM_DESTROY through the procedure, and then the window no
  // longer exists.
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_seen, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(SendMessageW(hwnd, WM_USER, 1, 1), 0) << "a destroyed window takes no messages";
  // The size is still 2, which shows the rejected WM_USER never reached the procedure.
  EXPECT_EQ(g_seen.size(), 2u);
  // Records stay readable after destruction.
  EXPECT_EQ(win32::Defaulted(hwnd).size(), 2u);
  // A posted close goes through the host's loop the same way.
  g_seen.clear();
  HWND posted = win32::CreateStandInWindow(800, 600, SeeingProc);
  PostMessageW(posted, WM_USER, 0, 0);
  PostMessageW(posted, WM_CLOSE, 0, 0);
  EXPECT_TRUE(g_seen.empty()) << "nothing runs before the loop";
  // Only the two posted messages are counted. WM_DESTROY is sent by the default close handling,
  // not dispatched from the queue.
  EXPECT_EQ(win32::DispatchPosted(posted), 2u);
  EXPECT_EQ(g_seen, (std::vector<UINT>{WM_USER, WM_CLOSE, WM_DESTROY}));
  // The queue is empty once it has been dispatched.
  EXPECT_EQ(win32::DispatchPosted(posted), 0u);
  // Without a procedure, closing destroys it just the same.
  HWND bare = win32::CreateStandInWindow(800, 600);
  SendMessageW(bare, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(bare));
}

TEST_F(Win32Test, WindowRecordsStayBounded) {
  HWND hwnd = win32::CreateStandInWindow(800, 600);
  // 25000 sends go past the 10000-record bound. The last record has lparam 24999, so the newest
  // messages are the ones kept.
  for (int i = 0; i < 25000; ++i) SendMessageW(hwnd, WM_MOUSEMOVE, 0, i);
  auto sent = win32::Sent(hwnd);
  EXPECT_LE(sent.size(), 10000u);
  EXPECT_EQ(sent.back().lparam, 24999);
  EXPECT_LE(win32::Defaulted(hwnd).size(), 10000u);
}

TEST_F(Win32Test, MetricsAndWorkAreaAreSettable) {
  EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
  win32::SetSystemMetric(SM_CXSCREEN, 1024);
  win32::SetSystemMetric(SM_CYSCREEN, 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // An unknown metric index reads as 0.
  EXPECT_EQ(GetSystemMetrics(999), 0);
  win32::SetWorkArea(RECT{0, 0, 1024, 740});
  RECT area{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
  EXPECT_EQ(area.bottom, 740);
  // A null output pointer and an unknown action both fail.
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoW(0x1234, 0, &area, 0));
}

TEST_F(Win32Test, TickCountAndSleepFollowManualTime) {
  // The clock starts at 1000 ms. Sleep then advances the manual clock by exactly 250 instead of
  // waiting on real time.
  brunnet::SetManualTime(true, 1000);
  EXPECT_EQ(GetTickCount(), 1000u);
  Sleep(250);
  EXPECT_EQ(GetTickCount(), 1250u);
  EXPECT_EQ(TimeGet_S(), 1250u) << "one clock for both";
  int64_t freq = 0, c1 = 0, c2 = 0;
  ASSERT_TRUE(QueryPerformanceFrequency(&freq));
  QueryPerformanceCounter(&c1);
  Sleep(40);
  QueryPerformanceCounter(&c2);
  // Counter ticks times 1000 divided by the frequency gives milliseconds, so the 40 ms Sleep reads
  // back as 40.
  EXPECT_EQ((c2 - c1) * 1000 / freq, 40);
}

TEST_F(Win32Test, AffinityMaskIsRestorable) {
  // The call returns the previous mask, which is kept so the next call can restore it.
  DWORD_PTR old = SetThreadAffinityMask(GetCurrentThread(), 2);
  EXPECT_EQ(win32::CurrentAffinityMask(), 2u);
  EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), old), 2u);
  EXPECT_EQ(win32::CurrentAffinityMask(), old);
  // A zero mask returns 0 and leaves the current mask as it was.
  EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), 0), 0u) << "an empty mask is refused";
  EXPECT_EQ(win32::CurrentAffinityMask(), old);
}

TEST_F(Win32Test, CursorsFromFilesAndTheDisplayCounter) {
  EXPECT_EQ(LoadCursorFromFileW(L"/no/such/cursor.ani"), nullptr);
  EXPECT_EQ(LoadCursorFromFileW(nullptr), nullptr);
  char path[] = "/tmp/cursorXXXXXX";
  // mkstemp creates an empty file, and the test expects a cursor handle for it anyway.
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // Copying each char into a wchar_t is enough because the mkstemp path is ASCII.
  std::wstring wpath(path, path + std::string(path).size());
  HCURSOR cur = LoadCursorFromFileW(wpath.c_str());
  ASSERT_NE(cur, nullptr);
  SetCursor(cur);
  EXPECT_EQ(win32::CurrentCursor(), cur);
  EXPECT_TRUE(DestroyCursor(cur));
  EXPECT_EQ(win32::CurrentCursor(), nullptr) << "a destroyed cursor is no longer current";
  std::remove(path);
  // The display counter starts at 0: hiding takes it to -1 and showing brings it back to 0.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_EQ(win32::CursorDisplayCount(), 0);
}

TEST_F(Win32Test, MissingLibrariesAndSymbolsGiveNull) {
  EXPECT_EQ(LoadLibraryW(L"Corlith.DLL"), nullptr);
  EXPECT_EQ(LoadLibraryW(L""), nullptr);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "SetUserInfo"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
  // A library that exists.
  HMODULE m = LoadLibraryW(L"libm.so.6");
  ASSERT_NE(m, nullptr);
  EXPECT_NE(GetProcAddress(m, "cos"), nullptr);
  EXPECT_EQ(GetProcAddress(m, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetProcAddress(m, nullptr), nullptr);
  EXPECT_TRUE(FreeLibrary(m));
}

TEST_F(Win32Test, DebugStringsGoToTheDebugSink) {
  // The "%s" is passed through literally and is not treated as a format string.
  OutputDebugStringA("plain %s text");
  OutputDebugStringW(L"宽");
  auto lines = brunnet::DebugLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "plain %s text");
  // The wide string comes out of the sink as UTF-8.
  EXPECT_EQ(lines[1], "宽");
}

}  // namespace
