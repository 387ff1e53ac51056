// The library's frame and first window opening against bare CEGUI doing the same work in the same
// run.
// - Frame: the walking state with its bars plus 1, 6, 50 or every registered frame shown. The bare
//   side shows deep copies of exactly the windows the library shows (counted on both sides; the
//   pair refuses to run when the counts differ) in a context of its own, and is driven as a bare
//   host drives CEGUI: time pulse, then draw. The library is driven as the host drives it
//   (BeginFrame, InjectTimePulse, UpdateFrame, RenderFrame, EndFrame), and apart through
//   UpdateFrame and RenderFrame alone: the update sends the toolkit its own pulse, so the host's
//   extra pulse is the difference between the two.
// - First GetDlg of a frame against loading its layout and attaching it to the same sheet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "BenchPair.h"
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
                m_root->addChild(child->clone(true));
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
        if (bareWindows != libraryWindows || CountVisible(LibraryRoot()) != libraryWindows) {
            state.SkipWithError(("the sides show different windows: library " + std::to_string(libraryWindows) +
                                 ", bare " + std::to_string(bareWindows))
                                    .c_str());
            break;
        }
        for (int i = 0; i < kFramesPerPhase; ++i)
            pair.Reference([&] { bare->Frame(); });
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["frames_shown"] = double(tb.Wnd().VisibleFrames().size() - before.size());
    state.counters["windows"] = libraryWindows;
    state.counters["lib_updated"] = CountUpdated(LibraryRoot());
    {
        CBareScene bare;
        state.counters["bare_updated"] = bare.UpdatedCount();
    }
    pair.Report(state, state.range(0) == 6 || state.range(0) == 50 ? kFrameTarget : 0, kFramesPerPhase);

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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CBenchPairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_tb.reset();
    benchmark::Shutdown();
    return 0;
}
