#include "Testbed.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <unistd.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "brunnet/Brunnet.h"
#include "moltra/Engine.h"
#include "tolvane/MapMgr.h"
#include "wendrel/WindowMgr.h"
#include "win32/Win32.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistry.h"
#include "wnd/WndMgr.h"

namespace fs = std::filesystem;

namespace {
// Tries OMBREL_ASSETS only when it is set and not empty. Next comes OMBREL_SOURCE_DIR plus
// "/assets", even when that variable is empty. Last is the built-in default.
std::string AssetsDir() {
    const char* env = std::getenv("OMBREL_ASSETS");
    if (env && *env)
        return env;
    if (const char* src = std::getenv("OMBREL_SOURCE_DIR"))
        return std::string(src) + "/assets";
    return OMBREL_DEFAULT_ASSETS;
}

// Frames of the tests' own, so the window-manager tests do not depend on any real window.
class CTestFrame : public CBaseDlg {};
class CTestFrameEx : public CBaseDlgEx {};

// The name becomes the root window's name and area its unified rectangle. RightClickClose is
// stored as "1" or "0". The HelpButton child starts hidden.
std::string TestLayout(const std::string& name, const char* area, bool rightClickClose) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GUILayout version=\"4\">\n"
           "  <Window type=\"GameLook/StaticImage\" name=\"" + name + "\">\n"
           "    <Property name=\"Area\" value=\"" + area + "\"/>\n"
           "    <UserString name=\"RightClickClose\" value=\"" + (rightClickClose ? "1" : "0") + "\"/>\n"
           "    <Window type=\"GameLook/StaticText\" name=\"Content\">"
           "<Property name=\"Area\" value=\"{{0,10},{0,30},{1,-10},{1,-10}}\"/></Window>\n"
           "    <Window type=\"GameLook/Button\" name=\"HelpButton\">"
           "<Property name=\"Area\" value=\"{{1,-30},{0,4},{1,-6},{0,24}}\"/>"
           "<Property name=\"Visible\" value=\"false\"/></Window>\n"
           "  </Window>\n</GUILayout>\n";
}

// Layouts and main.xml are written through relative paths, so this only works once the working
// directory is the game directory. If main.xml is missing or has no "</Main>", the file stays as
// it was, but the registrations and layouts are still added.
void AddTestFrames() {
    CFrameRegistry& registry = CFrameRegistry::Instance();
    registry.Register(L"TestFrameA", &MakeFrame<CTestFrame>);
    registry.Register(L"TestFrameB", &MakeFrame<CTestFrame>);
    registry.Register(L"TestFrameC", &MakeFrame<CTestFrameEx>);
    CTestbed::WriteFile("datafiles/layouts/TestFrameA.layout", TestLayout("TestFrameA", "{{0,200},{0,100},{0,600},{0,460}}", true));
    CTestbed::WriteFile("datafiles/layouts/TestFrameB.layout", TestLayout("TestFrameB", "{{0,40},{0,120},{0,340},{0,400}}", true));
    CTestbed::WriteFile("datafiles/layouts/TestFrameC.layout", TestLayout("TestFrameC", "{{0,700},{0,20},{0,900},{0,100}}", false));
    std::ifstream in("data/cfg/main.xml", std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind inserts the entries before the last closing tag, so they stay inside the root element.
    const size_t end = xml.rfind("</Main>");
    if (end != std::string::npos) {
        xml.insert(end, "  <Frame name=\"TestFrameA\"/>\n  <Frame name=\"TestFrameB\"/>\n  <Frame name=\"TestFrameC\"/>\n");
        CTestbed::WriteFile("data/cfg/main.xml", xml);
    }
}

// The frame registrations from before each live testbed added its own: put back when it ends, so
// the stub windows of one test do not stand in for real ones in the next test of the process.
std::map<const CTestbed*, CFrameRegistry::Table>& SavedRegistrations() {
    // Keyed by the testbed's address, so two live testbeds each restore their own snapshot.
    static std::map<const CTestbed*, CFrameRegistry::Table> saved;
    return saved;
}

// Puts x in the low 16 bits and y in the high 16 bits, each masked. For example, x=-1 and y=2 give
// 0x0002FFFF.
LPARAM PointParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
}
}  // namespace

CTestbed::CTestbed() : CTestbed(Options{}) {}

CTestbed::CTestbed(const Options& options) { Start(options); }

void CTestbed::Start(const Options& options) {
    m_options = options;
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
    char tmpl[] = "/tmp/ombrel-tb-XXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error("cannot make a game directory");
    m_gameDir = tmpl;
    fs::copy(AssetsDir(), m_gameDir, fs::copy_options::recursive);
    m_oldDir = fs::current_path().string();
    // Must come before AddTestFrames and prepare, which both work with paths relative to this
    // directory.
    fs::current_path(m_gameDir);

    quenby::ResetSim();
    moltra::Reset();
    tolvane::Reset();
    win32::Reset();
    // Every message box is answered with 1 at once.
    win32::SetMessageBoxHandler([](const win32::MessageBoxRecord&) { return 1; });
    brunnet::SetLogFile("");
    // The clock is frozen at 100000, and only Tick moves it.
    brunnet::SetManualTime(true, 100000);
    brunnet::ClearLog();
    win32::ClearMessageBoxes();

    // Taken before AddTestFrames, so restoring it drops the test frames again.
    SavedRegistrations()[this] = CFrameRegistry::Instance().Snapshot();
    AddTestFrames();
    // Runs after the test frames are written and before the window exists, so it can change those
    // files too.
    if (options.prepare)
        options.prepare(m_gameDir);
    m_hWnd = win32::CreateStandInWindow(options.width, options.height);
    m_mgr = CGuiMgr::GetInstance();
    // With init false, m_inited stays false until the test calls Init itself.
    if (options.init)
        Init();
}

bool CTestbed::Init() {
    // Reads the size from m_options, since Init may be called long after Start.
    m_inited = m_mgr->Init(nullptr, nullptr, m_hWnd, L"testbed", m_options.width, m_options.height);
    return m_inited;
}

// Release runs even if Init never succeeded. The working directory is restored before remove_all,
// and remove_all uses the error_code overload, so a failed removal does not throw out of the
// destructor.
CTestbed::~CTestbed() {
    m_mgr->Release();
    auto saved = SavedRegistrations().find(this);
    if (saved != SavedRegistrations().end()) {
        CFrameRegistry::Instance().Restore(saved->second);
        SavedRegistrations().erase(saved);
    }
    fs::current_path(m_oldDir);
    std::error_code ec;
    fs::remove_all(m_gameDir, ec);
    brunnet::SetManualTime(false);
    win32::SetMessageBoxHandler({});
}

CWndMgr& CTestbed::Wnd() { return *m_mgr->GetWndMgr(); }

void CTestbed::Publish(uint32_t id, uintptr_t wParam, uintptr_t lParam) {
    // With no global publisher, the event is dropped without notice.
    if (IMessagePublisher* publisher = GetGlobalMsgPublisherPtr())
        publisher->Send(id, wParam, lParam, 0, 0);
}

CEGUI::Window* CTestbed::Window(const std::string& path) { return CEGUI::CWindowMgr::GetWindow(path); }

void CTestbed::MoveMouse(int x, int y) { m_mgr->WndProc(m_hWnd, WM_MOUSEMOVE, 0, PointParam(x, y)); }

// A null target sends nothing and returns false. The point is the centre of the unclipped outer
// rectangle, cut to whole numbers: left 200 and width 400 give x 400. The move comes first, so
// down and up land where the pointer already is.
static bool ClickWith(CGuiMgr* mgr, HWND wnd, CEGUI::Window* target, UINT down, UINT up) {
    if (!target)
        return false;
    const CEGUI::Rectf rect = target->getUnclippedOuterRect().get();
    const int x = static_cast<int>(rect.left() + rect.getWidth() / 2);
    const int y = static_cast<int>(rect.top() + rect.getHeight() / 2);
    mgr->WndProc(wnd, WM_MOUSEMOVE, 0, PointParam(x, y));
    mgr->WndProc(wnd, down, 0, PointParam(x, y));
    mgr->WndProc(wnd, up, 0, PointParam(x, y));
    return true;
}

bool CTestbed::Click(const std::string& path) {
    return ClickWith(m_mgr, m_hWnd, Window(path), WM_LBUTTONDOWN, WM_LBUTTONUP);
}

bool CTestbed::RightClick(const std::string& path) {
    return ClickWith(m_mgr, m_hWnd, Window(path), WM_RBUTTONDOWN, WM_RBUTTONUP);
}

// Without an input handler this does nothing. Update(0.f) handles the fed keys without moving
// time.
void CTestbed::Key(uint32_t scanCode) {
    IInputHandler* input = m_mgr->GetInputHandler();
    if (!input)
        return;
    input->FeedKeyDown(scanCode);
    input->FeedKeyUp(scanCode);
    input->Update(0.f);
}

void CTestbed::Type(const std::wstring& text) {
    for (wchar_t ch : text)
        m_mgr->WndProc(m_hWnd, WM_CHAR, static_cast<WPARAM>(ch), 0);
}

// The clock moves first, so the update sees the new time.
void CTestbed::Tick(uint32_t ms) {
    brunnet::AdvanceTime(ms);
    m_mgr->UpdateFrame(ms);
    m_mgr->RenderFrame();
}

bool CTestbed::Shown(const std::wstring& frameName) {
    CWndMgr* wnd = m_mgr->GetWndMgr();
    return wnd && wnd->IsFrameVisible(frameName.c_str(), false);
}

std::vector<std::string> CTestbed::Requests() {
    std::vector<std::string> out;
    for (const auto& request : quenby::Sim().Requests())
        out.push_back(request.Text());
    return out;
}

// Hint-manager texts come first, then system boxes, so back() is the latest system box whenever
// one exists.
std::vector<std::wstring> CTestbed::Hints() {
    std::vector<std::wstring> out;
    if (CGuiHintMsgMgr* hints = m_mgr->GetHintMgr())
        out = hints->ShownTexts();
    for (const auto& box : win32::MessageBoxes())
        out.push_back(box.text);
    return out;
}

std::vector<std::string> CTestbed::LogLines() { return brunnet::LogLines(); }

// Creates any missing parent directories and overwrites an existing file. The path is relative to
// the current working directory.
void CTestbed::WriteFile(const std::string& path, const std::string& text) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
    std::ofstream(path, std::ios::binary) << text;
}
