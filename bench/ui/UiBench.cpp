// The library's frame and first window opening against bare CEGUI doing the same work in the same
// run.
// - Frame: the walking state with its bars plus 1, 6, 50 or every registered frame shown. The bare
//   side shows deep copies of the windows the library shows (the readable properties; both counts
//   are printed: "windows" and "bare_windows") in a context of its own, and is driven as a bare
//   host drives CEGUI: time pulse, then draw. The library is driven as the host drives it
//   (BeginFrame, InjectTimePulse, UpdateFrame, RenderFrame, EndFrame), and apart through
//   UpdateFrame and RenderFrame alone: the update sends the toolkit its own pulse, so the host's
//   extra pulse is the difference between the two.
// - Hidden frames: the library's frame with the bars only against the same with every registered
//   frame created and hidden (the cost must not grow with hidden windows); bare CEGUI with the bars
//   is shown beside it.
// - First GetDlg of a frame against loading its layout and attaching it to the same sheet.
// - Every built window opened once through the gallery's staging against bare CEGUI loading and
//   attaching the same layouts.
// Out of the benchmark run, for scripts/bench (each in a process of its own, so that the resident
// sizes are the process's own):
//   bench_ui --resident-library DIR   opens every built window once, prints "rss KB"; writes the
//                                     layouts of the built windows and of the walking state's bars
//                                     to DIR/built.txt and DIR/bars.txt
//   bench_ui --resident-bare DIR      bare CEGUI with the same scheme holding the layouts of
//                                     DIR/built.txt, prints "rss KB"
//   bench_ui --demo-bare DIR FRAMES   bare CEGUI with the same scheme and fonts showing the bars of
//                                     DIR/bars.txt for FRAMES frames, as the headless demo runs
//   bench_ui --frames-only N          N frames of the walking state and nothing else (for perf)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "BenchPair.h"
#include "FrameGallery.h"
#include "sarnith/KZGUIRenderer.h"
#include "wendrel/System.h"
#include "wnd/BaseDlg.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "brunnet/Brunnet.h"
#include "public/Trevalle/XmlDoc.h"
#include "wnd/WndMgr.h"

namespace {

constexpr uint32_t kFrameMs = 16;
constexpr int kFramesPerPhase = 20;  // host frames per side and iteration
constexpr double kFrameTarget = 1.10;
constexpr double kFirstGetDlgTarget = 1.2;
constexpr double kHiddenFramesTarget = 1.05;
constexpr double kOpenEveryWindowTarget = 1.2;

std::unique_ptr<CTestbed> g_tb;
uint32_t g_now = 0;

// The testbed in the walking state with the bars open.
CTestbed& Bed() {
    if (!g_tb) {
        g_tb = std::make_unique<CTestbed>();
        g_tb->Sim().State().state = 0;
        g_tb->Publish(MSG_CHANGE_GUI_STATE, 0, 0);
        for (int i = 0; i < 3; ++i)
            g_tb->Tick(kFrameMs);
    }
    return *g_tb;
}

// Every frame the main list registers, in its order.
std::vector<std::wstring> RegisteredFrames() {
    std::vector<std::wstring> names;
    CXmlDoc doc;
    if (!doc.LoadFile(L"data/cfg/main.xml") || !doc.FindElement(L"Main") || !doc.MoveToFirstChild())
        return names;
    do {
        if (const wchar_t* name = doc.GetAttribute(L"name"); name && *name)
            names.emplace_back(name);
    } while (doc.MoveToNextSibling());
    return names;
}

// Windows drawn under root: visible ones, counted with their visible descendants.
int CountVisible(const CEGUI::Window* w) {
    int n = 0;
    for (size_t i = 0; i < w->getChildCount(); ++i) {
        const CEGUI::Window* child = w->getChildAtIdx(i);
        if (child->isVisible())
            n += 1 + CountVisible(child);
    }
    return n;
}

// Windows a time pulse reaches under w (the update modes decide).
int CountUpdated(const CEGUI::Window* w) {
    int n = 0;
    for (size_t i = 0; i < w->getChildCount(); ++i) {
        const CEGUI::Window* child = w->getChildAtIdx(i);
        const CEGUI::WindowUpdateMode mode = child->getUpdateMode();
        if (mode == CEGUI::WUM_ALWAYS || (mode == CEGUI::WUM_VISIBLE && child->isVisible()))
            n += 1 + CountUpdated(child);
    }
    return n;
}

int CountAll(const CEGUI::Window* w) {
    int n = 0;
    for (size_t i = 0; i < w->getChildCount(); ++i)
        n += 1 + CountAll(w->getChildAtIdx(i));
    return n;
}

// Children looked at by a time pulse: every child of every window the pulse reaches.
int CountPulseVisits(const CEGUI::Window* w) {
    int n = int(w->getChildCount());
    for (size_t i = 0; i < w->getChildCount(); ++i) {
        const CEGUI::Window* child = w->getChildAtIdx(i);
        const CEGUI::WindowUpdateMode mode = child->getUpdateMode();
        if (mode == CEGUI::WUM_ALWAYS || (mode == CEGUI::WUM_VISIBLE && child->isVisible()))
            n += CountPulseVisits(child);
    }
    return n;
}

CEGUI::Window* LibraryRoot() {
    return CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
}

// One host frame of the library, or its update and render alone.
void LibraryFrame(CGuiMgr& mgr, bool asHost) {
    if (asHost) {
        mgr.BeginFrame(g_now);
        mgr.InjectTimePulse(kFrameMs);
    }
    mgr.UpdateFrame(kFrameMs);
    mgr.RenderFrame();
    if (asHost)
        mgr.EndFrame();
}

// A deep copy as Window::clone makes it, but of the properties that can be read and written only:
// clone reads every property and throws on write-only ones (MultiColumnList's ColumnHeader).
void CopyProperties(const CEGUI::Window& from, CEGUI::Window& to) {
    for (CEGUI::PropertySet::PropertyIterator it = from.getPropertyIterator(); !it.isAtEnd(); ++it) {
        const CEGUI::Property* property = it.getCurrentValue();
        if (!property->isReadable() || !property->isWritable() || from.isPropertyBannedFromXML(property))
            continue;
        const CEGUI::String& name = property->getName();
        const CEGUI::String value = property->get(&from);
        if (value.empty() && (name == "LookNFeel" || name == "WindowRenderer"))
            continue;
        try {
            to.setProperty(name, value);
        } catch (const CEGUI::Exception&) {
            // A value that only makes sense with the source's state (a list header's segment).
        }
    }
}

CEGUI::Window* CopyWindow(const CEGUI::Window& from);

// Auto windows come with their parent's type; the windows the code put into them (a scrolled pane's
// content) are copied into the copy's own.
void CopyChildren(const CEGUI::Window& from, CEGUI::Window& to) {
    for (size_t i = 0; i < from.getChildCount(); ++i) {
        const CEGUI::Window* child = from.getChildAtIdx(i);
        if (!child->isAutoWindow()) {
            to.addChild(CopyWindow(*child));
        } else if (to.isChild(child->getName())) {
            CopyChildren(*child, *to.getChild(child->getName()));
        }
    }
}

CEGUI::Window* CopyWindow(const CEGUI::Window& from) {
    CEGUI::Window* copy = CEGUI::WindowManager::getSingleton().createWindow(from.getType(), from.getName());
    CopyProperties(from, *copy);
    CopyChildren(from, *copy);
    return copy;
}

// Bare CEGUI with a deep copy of the library's visible windows in a context of its own.
class CBareScene {
public:
    CBareScene() {
        CEGUI::System& system = CEGUI::System::getSingleton();
        m_renderer = system.getRenderer();
        m_ctx = &system.createGUIContext(m_renderer->getDefaultRenderTarget());
        CEGUI::WindowManager& wm = CEGUI::WindowManager::getSingleton();
        m_root = wm.createWindow("DefaultWindow", "BareRoot");
        const CEGUI::Window* lib = LibraryRoot();
        m_root->setArea(lib->getArea());
        for (size_t i = 0; i < lib->getChildCount(); ++i) {
            const CEGUI::Window* child = lib->getChildAtIdx(i);
            if (child->isVisible() && !child->isAutoWindow())
                m_root->addChild(CopyWindow(*child));
        }
        m_ctx->setRootWindow(m_root);
    }
    ~CBareScene() {
        m_ctx->setRootWindow(nullptr);
        CEGUI::System::getSingleton().destroyGUIContext(*m_ctx);
        CEGUI::WindowManager::getSingleton().destroyWindow(m_root);
        CEGUI::WindowManager::getSingleton().cleanDeadPool();
    }
    int Count() const { return CountVisible(m_root); }
    int UpdatedCount() const { return CountUpdated(m_root); }
    // A bare host's frame: the time pulse, then the draw.
    void Frame() {
        const float seconds = kFrameMs / 1000.0f;
        CEGUI::System::getSingleton().injectTimePulse(seconds);
        m_ctx->injectTimePulse(seconds);
        m_renderer->beginRendering();
        m_ctx->draw();
        m_renderer->endRendering();
    }

private:
    CEGUI::Renderer* m_renderer = nullptr;
    CEGUI::GUIContext* m_ctx = nullptr;
    CEGUI::Window* m_root = nullptr;
};

// The walking state plus the first `count` registered frames (0: all of them).
void FramePair(benchmark::State& state, bool asHost) {
    CTestbed& tb = Bed();
    std::vector<std::wstring> names = RegisteredFrames();
    if (state.range(0) > 0 && names.size() > size_t(state.range(0)))
        names.resize(size_t(state.range(0)));
    const std::set<CBaseDlg*> before = tb.Wnd().VisibleFrames();
    for (const std::wstring& name : names)
        tb.Wnd().ShowFrame(name.c_str(), true, true);
    for (int i = 0; i < 3; ++i)
        tb.Tick(kFrameMs);
    const int libraryWindows = CountVisible(LibraryRoot());

    CBenchPair pair;
    int bareCount = 0;
    for (auto _ : state) {
        // Each side starts its phase with the same untimed frames.
        for (int i = 0; i < kFramesPerPhase + 3; ++i) {
            g_now += kFrameMs;
            brunnet::AdvanceTime(kFrameMs);
            if (i < 3)
                LibraryFrame(tb.Mgr(), asHost);
            else
                pair.Project([&] { LibraryFrame(tb.Mgr(), asHost); });
        }
        state.PauseTiming();
        auto bare = std::make_unique<CBareScene>();
        for (int i = 0; i < 3; ++i)
            bare->Frame();
        const int bareWindows = bare->Count();
        state.ResumeTiming();
        bareCount = bareWindows;
        for (int i = 0; i < kFramesPerPhase; ++i)
            pair.Reference([&] { bare->Frame(); });
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["frames_shown"] = double(tb.Wnd().VisibleFrames().size() - before.size());
    state.counters["windows"] = libraryWindows;
    // The copy may miss windows a widget keeps to itself (a list's header segments): shown, not refused.
    state.counters["bare_windows"] = bareCount;
    state.counters["lib_updated"] = CountUpdated(LibraryRoot());
    {
        CBareScene bare;
        state.counters["bare_updated"] = bare.UpdatedCount();
    }
    // The frame's target is on UpdateFrame + RenderFrame; the host's frame (with its extra pulse)
    // is shown for information.
    pair.Report(state, asHost ? 0 : kFrameTarget, kFramesPerPhase);

    // Back to the walking state's own frames for the next case.
    for (const std::wstring& name : names) {
        CBaseDlg* frame = tb.Wnd().GetDlg(name.c_str(), false);
        if (frame && !before.count(frame))
            tb.Wnd().ShowFrame(name.c_str(), false, true);
    }
    tb.Tick(kFrameMs);
}
void BM_HostFrame_vs_BareCegui(benchmark::State& state) { FramePair(state, true); }
void BM_UpdateRender_vs_BareCegui(benchmark::State& state) { FramePair(state, false); }
BENCHMARK(BM_HostFrame_vs_BareCegui)->Arg(1)->Arg(6)->Arg(50)->Arg(0)->ArgName("frames")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateRender_vs_BareCegui)->Arg(1)->Arg(6)->Arg(50)->Arg(0)->ArgName("frames")->Unit(benchmark::kMicrosecond);

// The bars only, then every registered frame created and hidden, in a fresh testbed per iteration
// (frames are not unmade while the behaviours hold them).
void BM_HiddenFrames_vs_BarsOnly(benchmark::State& state) {
    CBenchPair pair;
    double bareSeconds = 0;
    size_t created = 0;
    int barWindows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_tb.reset();
        CTestbed& tb = Bed();
        for (int i = 0; i < 3; ++i)
            LibraryFrame(tb.Mgr(), false);
        barWindows = CountVisible(LibraryRoot());
        state.ResumeTiming();
        for (int i = 0; i < kFramesPerPhase; ++i) {
            g_now += kFrameMs;
            brunnet::AdvanceTime(kFrameMs);
            pair.Reference([&] { LibraryFrame(tb.Mgr(), false); });
        }
        state.PauseTiming();
        {
            CBareScene bare;
            for (int i = 0; i < 3; ++i)
                bare.Frame();
            CBenchPair bareOnly;
            for (int i = 0; i < kFramesPerPhase; ++i)
                bareOnly.Reference([&] { bare.Frame(); });
            bareSeconds += bareOnly.ReferenceSeconds();
        }
        const std::set<CBaseDlg*> bars = tb.Wnd().VisibleFrames();
        for (const std::wstring& name : RegisteredFrames())
            tb.Wnd().GetDlg(name.c_str(), true);
        // A frame that shows itself on creation is put back.
        std::vector<std::wstring> shown;
        for (const auto& [name, frame] : tb.Wnd().Frames())
            if (frame && frame->IsCreated() && frame->IsShown() && !bars.count(frame))
                shown.push_back(name);
        for (const std::wstring& name : shown)
            tb.Wnd().HideFrameByName(name.c_str());
        created = 0;
        for (const auto& [name, frame] : tb.Wnd().Frames())
            created += frame && frame->IsCreated() ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            LibraryFrame(tb.Mgr(), false);
        const int windows = CountVisible(LibraryRoot());
        state.ResumeTiming();
        if (windows != barWindows) {
            state.SkipWithError(("hidden frames changed what is shown: " + std::to_string(barWindows) + " -> " +
                                 std::to_string(windows))
                                    .c_str());
            break;
        }
        for (int i = 0; i < kFramesPerPhase; ++i) {
            g_now += kFrameMs;
            brunnet::AdvanceTime(kFrameMs);
            pair.Project([&] { LibraryFrame(tb.Mgr(), false); });
        }
    }
    // After the timed loop: no pause here.
    g_tb.reset();
    pair.Report(state, kHiddenFramesTarget, kFramesPerPhase);
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1)) * kFramesPerPhase;
    state.counters["bare_bars_us"] = bareSeconds / n * 1e6;
    state.counters["frames_created"] = double(created);
    state.counters["windows"] = barWindows;
}
BENCHMARK(BM_HiddenFrames_vs_BarsOnly)->Iterations(3)->Unit(benchmark::kMicrosecond);

// First opening of a frame against a bare load of its layout attached to the same sheet.
void BM_FirstGetDlg_vs_BareLoad(benchmark::State& state, const wchar_t* name) {
    CTestbed& tb = Bed();
    CEGUI::WindowManager& wm = CEGUI::WindowManager::getSingleton();
    CEGUI::Window* sheet = tb.Wnd().GetSheetWindow();
    const std::string layout = std::string(name, name + std::char_traits<wchar_t>::length(name)) + ".layout";
    const bool wasShown = tb.Wnd().IsFrameVisible(name, false);
    CBenchPair pair;
    for (auto _ : state) {
        state.PauseTiming();
        tb.Wnd().DestroyFrame(name);
        wm.cleanDeadPool();
        state.ResumeTiming();
        pair.Project([&] { benchmark::DoNotOptimize(tb.Wnd().GetDlg(name, true)); });
        state.PauseTiming();
        tb.Wnd().DestroyFrame(name);
        wm.cleanDeadPool();
        state.ResumeTiming();
        CEGUI::Window* bare = nullptr;
        pair.Reference([&] {
            bare = wm.loadLayoutFromFile(layout);
            sheet->addChild(bare);
        });
        state.PauseTiming();
        wm.destroyWindow(bare);
        wm.cleanDeadPool();
        state.ResumeTiming();
    }
    tb.Wnd().GetDlg(name, true);
    if (wasShown)
        tb.Wnd().ShowFrame(name, true, true);
    pair.Report(state, kFirstGetDlgTarget);
}
BENCHMARK_CAPTURE(BM_FirstGetDlg_vs_BareLoad, MessageFrame, L"MessageFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstGetDlg_vs_BareLoad, FuncBar2Frame, L"FuncBar2Frame")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstGetDlg_vs_BareLoad, HelpDocFrame, L"HelpDocFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstGetDlg_vs_BareLoad, TaskTraceFrame, L"TaskTraceFrame")->Unit(benchmark::kMicrosecond);

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The layouts of the built windows of the gallery, in its order.
std::vector<std::wstring> BuiltFrames(CTestbed& tb) {
    std::vector<std::wstring> names;
    for (const KZ::STRU_GALLERY_FRAME& frame : KZ::ListGalleryFrames(tb.Mgr()))
        if (frame.built)
            names.push_back(frame.name);
    return names;
}

std::string LayoutOf(CTestbed& tb, const std::wstring& name) {
    CBaseDlg* frame = tb.Wnd().GetDlg(name.c_str(), false);
    return Narrow(frame && !frame->GetLayoutName().empty() ? frame->GetLayoutName() : name + L".layout");
}

// A root of its own for bare layouts: the same area as the library's sheet, in a context of its own.
class CBareSheet {
public:
    CBareSheet() {
        CEGUI::System& system = CEGUI::System::getSingleton();
        m_ctx = &system.createGUIContext(system.getRenderer()->getDefaultRenderTarget());
        m_root = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "BareSheet");
        m_root->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
        m_ctx->setRootWindow(m_root);
    }
    ~CBareSheet() {
        m_ctx->setRootWindow(nullptr);
        CEGUI::System::getSingleton().destroyGUIContext(*m_ctx);
        CEGUI::WindowManager::getSingleton().destroyWindow(m_root);
        CEGUI::WindowManager::getSingleton().cleanDeadPool();
    }
    CEGUI::Window* Root() const { return m_root; }
    void Load(const std::string& layout) {
        CEGUI::Window* window = CEGUI::WindowManager::getSingleton().loadLayoutFromFile(layout);
        // Two windows may share a layout's root name; a sibling name must be unique.
        if (m_root->isChild(window->getName()))
            window->setName(window->getName() + "_" + std::to_string(m_root->getChildCount()));
        m_root->addChild(window);
    }

private:
    CEGUI::GUIContext* m_ctx = nullptr;
    CEGUI::Window* m_root = nullptr;
};

// Every built window opened once through the gallery's staging (first opening included), against
// bare CEGUI loading and attaching the same layouts. A fresh testbed per iteration.
void BM_OpenEveryBuiltWindow_vs_BareLoad(benchmark::State& state) {
    CBenchPair pair;
    size_t opened = 0, count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_tb.reset();
        CTestbed& tb = Bed();
        KZ::PrepareGallery(tb.Mgr());
        const std::vector<std::wstring> names = BuiltFrames(tb);
        std::vector<std::string> layouts;
        for (const std::wstring& name : names)
            layouts.push_back(LayoutOf(tb, name));
        count = names.size();
        opened = 0;
        state.ResumeTiming();
        pair.Project([&] {
            for (const std::wstring& name : names)
                opened += KZ::StageGalleryFrame(tb.Mgr(), name) ? 1 : 0;
        });
        // After the library: a bare load takes the window names over in the toolkit's index.
        state.PauseTiming();
        auto bare = std::make_unique<CBareSheet>();
        state.ResumeTiming();
        pair.Reference([&] {
            for (const std::string& layout : layouts)
                bare->Load(layout);
        });
        state.PauseTiming();
        bare.reset();
        g_tb.reset();
        state.ResumeTiming();
    }
    pair.Report(state, kOpenEveryWindowTarget);
    state.counters["windows"] = double(count);
    state.counters["opened"] = double(opened);
}
BENCHMARK(BM_OpenEveryBuiltWindow_vs_BareLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- out-of-run modes ------------------------------------------------------------------------

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const std::string& line : lines)
        out << line << '\n';
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

int ResidentLibrary(const std::string& dir) {
    CTestbed& tb = Bed();
    std::vector<std::string> bars;
    for (CBaseDlg* frame : tb.Wnd().VisibleFrames())
        if (frame->GetRootWindow() && !frame->GetLayoutName().empty())
            bars.push_back(Narrow(frame->GetLayoutName()));
    std::sort(bars.begin(), bars.end());
    KZ::PrepareGallery(tb.Mgr());
    std::vector<std::string> layouts;
    for (const std::wstring& name : BuiltFrames(tb)) {
        layouts.push_back(LayoutOf(tb, name));
        KZ::StageGalleryFrame(tb.Mgr(), name);
    }
    for (int i = 0; i < 3; ++i)
        tb.Tick(kFrameMs);
    WriteLines(dir + "/built.txt", layouts);
    WriteLines(dir + "/bars.txt", bars);
    std::printf("rss %ld\n", ResidentKb());
    return 0;
}

// Bare CEGUI on the toolkit layer the library uses (its widget types, resource provider and scheme),
// in a copy of the assets as the library's game folder is.
class CBareToolkit {
public:
    CBareToolkit() {
        const char* assets = std::getenv("OMBREL_ASSETS");
        char pattern[] = "/tmp/ombrel-bare-XXXXXX";
        if (!assets || !mkdtemp(pattern))
            throw std::runtime_error("OMBREL_ASSETS and a temporary folder are needed");
        m_dir = pattern;
        std::filesystem::copy(assets, m_dir, std::filesystem::copy_options::recursive);
        m_renderer = std::make_unique<CEGUI::CKZGUIRenderer>(nullptr, CEGUI::EGuiRendererKind::Null, 1024.f, 768.f);
        m_system = std::make_unique<CEGUI::CSystem>(m_renderer.get(), "logs/cegui.log", m_dir);
        m_system->LoadScheme("Default.scheme");
        CEGUI::WindowManager& wm = CEGUI::WindowManager::getSingleton();
        m_root = wm.createWindow("DefaultWindow", "BareSheet");
        m_root->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
        m_system->GetGUIContext().setRootWindow(m_root);
    }
    ~CBareToolkit() {
        m_system.reset();
        m_renderer.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    void Load(const std::string& layout) {
        CEGUI::Window* window = CEGUI::WindowManager::getSingleton().loadLayoutFromFile(layout);
        if (m_root->isChild(window->getName()))
            window->setName(window->getName() + "_" + std::to_string(m_root->getChildCount()));
        m_root->addChild(window);
    }
    void Frame() {
        const float seconds = kFrameMs / 1000.0f;
        CEGUI::System& system = CEGUI::System::getSingleton();
        system.injectTimePulse(seconds);
        system.getDefaultGUIContext().injectTimePulse(seconds);
        system.renderAllGUIContexts();
    }

private:
    std::string m_dir;
    std::unique_ptr<CEGUI::CKZGUIRenderer> m_renderer;
    std::unique_ptr<CEGUI::CSystem> m_system;
    CEGUI::Window* m_root = nullptr;
};

int ResidentBare(const std::string& dir) {
    CBareToolkit bare;
    for (const std::string& layout : ReadLines(dir + "/built.txt"))
        bare.Load(layout);
    for (int i = 0; i < 3; ++i)
        bare.Frame();
    std::printf("rss %ld\n", ResidentKb());
    return 0;
}

int DemoBare(const std::string& dir, int frames) {
    CBareToolkit bare;
    for (const std::string& layout : ReadLines(dir + "/bars.txt"))
        bare.Load(layout);
    for (int i = 0; i < frames; ++i)
        bare.Frame();
    return 0;
}

int RunMode(int argc, char** argv) {
    try {
        const std::string mode = argv[1];
        if (mode == "--resident-library" && argc == 3)
            return ResidentLibrary(argv[2]);
        if (mode == "--resident-bare" && argc == 3)
            return ResidentBare(argv[2]);
        if (mode == "--frames-only" && argc == 3) {
            // For a profiler: the walking state's frames alone, nothing else in the run.
            CTestbed& tb = Bed();
            std::fprintf(stderr, "root children %zu, pulse visits %d, updated %d, visible %d, all %d\n",
                         LibraryRoot()->getChildCount(), CountPulseVisits(LibraryRoot()),
                         CountUpdated(LibraryRoot()), CountVisible(LibraryRoot()), CountAll(LibraryRoot()));
            for (int i = std::max(1, std::atoi(argv[2])); i > 0; --i) {
                brunnet::AdvanceTime(kFrameMs);
                LibraryFrame(tb.Mgr(), false);
            }
            return 0;
        }
        if (mode == "--demo-bare" && argc == 4)
            return DemoBare(argv[2], std::max(1, std::atoi(argv[3])));
    } catch (const std::exception& e) {
        // CEGUI's exceptions are std::exceptions too.
        std::fprintf(stderr, "bench_ui %s: %s\n", argv[1], e.what());
        return 1;
    }
    std::fprintf(stderr, "bench_ui: --resident-library DIR | --resident-bare DIR | --demo-bare DIR FRAMES\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strncmp(argv[1], "--resident-", 11) == 0 || std::strcmp(argv[1], "--demo-bare") == 0 ||
                      std::strcmp(argv[1], "--frames-only") == 0)) {
        const int status = RunMode(argc, argv);
        g_tb.reset();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    CBenchPairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_tb.reset();
    benchmark::Shutdown();
    return reporter.AllRan() ? 0 : 1;
}
