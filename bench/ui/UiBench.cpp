// The library's per-frame work and first window opening against bare CEGUI doing the same work in the
// same run. Each pair is printed as a ratio (library / bare).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "wnd/WndMgr.h"

namespace {

const wchar_t* const kFrames[] = {L"FuncBar2Frame", L"TaskTraceFrame", L"HelpDocFrame", L"NpcTalkFrame",
                                  L"TooltipsFrame", L"MessageFrame"};
const char* const kLayouts[] = {"FuncBar2Frame.layout", "TaskTraceFrame.layout", "HelpDocFrame.layout",
                                "NpcTalkFrame.layout", "TooltipsFrame.layout", "MessageFrame.layout"};

std::unique_ptr<CTestbed> g_tb;

CTestbed& Bed() {
    if (!g_tb) {
        g_tb = std::make_unique<CTestbed>();
        g_tb->Sim().State().state = 0;
    }
    return *g_tb;
}

void BM_Library_UpdateRender(benchmark::State& state) {
    CTestbed& tb = Bed();
    for (const wchar_t* name : kFrames)
        tb.Wnd().ShowFrame(name, true, true);
    // Glyphs and geometry are built on the first frames; measure the steady state.
    for (int i = 0; i < 3; ++i) {
        tb.Mgr().UpdateFrame(16);
        tb.Mgr().RenderFrame();
    }
    for (auto _ : state) {
        tb.Mgr().UpdateFrame(16);
        tb.Mgr().RenderFrame();
    }
    for (const wchar_t* name : kFrames)
        tb.Wnd().ShowFrame(name, false, true);
}

void BM_Bare_UpdateRender(benchmark::State& state) {
    Bed();
    CEGUI::System& system = CEGUI::System::getSingleton();
    CEGUI::WindowManager& wm = CEGUI::WindowManager::getSingleton();
    CEGUI::Renderer* renderer = system.getRenderer();
    CEGUI::GUIContext& ctx = system.createGUIContext(renderer->getDefaultRenderTarget());
    CEGUI::Window* root = wm.createWindow("DefaultWindow", "BareRoot");
    ctx.setRootWindow(root);
    for (const char* layout : kLayouts)
        root->addChild(wm.loadLayoutFromFile(layout));
    for (int i = 0; i < 3; ++i) {
        renderer->beginRendering();
        ctx.draw();
        renderer->endRendering();
    }
    for (auto _ : state) {
        ctx.injectTimePulse(0.016f);
        renderer->beginRendering();
        ctx.draw();
        renderer->endRendering();
    }
    ctx.setRootWindow(nullptr);
    system.destroyGUIContext(ctx);
    wm.destroyWindow(root);
    wm.cleanDeadPool();
}

void BM_Library_FirstGetDlg(benchmark::State& state) {
    CTestbed& tb = Bed();
    for (auto _ : state) {
        state.PauseTiming();
        tb.Wnd().DestroyFrame(L"HelpDocFrame");
        CEGUI::WindowManager::getSingleton().cleanDeadPool();
        state.ResumeTiming();
        benchmark::DoNotOptimize(tb.Wnd().GetDlg(L"HelpDocFrame", true));
    }
}

void BM_Bare_FirstLoadLayout(benchmark::State& state) {
    Bed();
    CEGUI::WindowManager& wm = CEGUI::WindowManager::getSingleton();
    for (auto _ : state) {
        CEGUI::Window* root = wm.loadLayoutFromFile("HelpDocFrame.layout");
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        wm.destroyWindow(root);
        wm.cleanDeadPool();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Library_UpdateRender);
BENCHMARK(BM_Bare_UpdateRender);
BENCHMARK(BM_Library_FirstGetDlg);
BENCHMARK(BM_Bare_FirstLoadLayout);

// Prints the usual table, then each library result as a ratio of its bare reference.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                m_perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        PrintRatio("UpdateFrame+RenderFrame vs bare CEGUI render", "BM_Library_UpdateRender", "BM_Bare_UpdateRender");
        PrintRatio("first GetDlg vs bare loadLayoutFromFile", "BM_Library_FirstGetDlg", "BM_Bare_FirstLoadLayout");
    }

private:
    void PrintRatio(const char* what, const std::string& lib, const std::string& bare) {
        auto a = m_perIteration.find(lib), b = m_perIteration.find(bare);
        if (a == m_perIteration.end() || b == m_perIteration.end() || b->second <= 0)
            return;
        std::printf("ratio %-48s %.2f\n", what, a->second / b->second);
    }
    std::map<std::string, double> m_perIteration;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_tb.reset();
    benchmark::Shutdown();
    return 0;
}
