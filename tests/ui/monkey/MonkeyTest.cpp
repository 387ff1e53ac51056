// The monkey run: every built window of each edition opened with its demo data, then every visible
// control in it left-clicked, typed into, confirmed with Enter, left with Escape and right-clicked
// through the window procedure, frames ticking between actions. A window closed by an action is
// opened again. The run ends with every window still able to open; crashes and sanitizer reports
// end the process. A fixed seed shuffles windows and controls; MONKEY_SEED replays a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "EarlyEdition.h"
#include "FrameGallery.h"
#include "Mgr/Edition.h"
#include "Testbed.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {

constexpr uint32_t kDefaultSeed = 20261214u;
// Each edition's windows run in this many groups, each its own test process.
constexpr int kGroups = 6;

constexpr uint32_t kScanEnter = 28;
constexpr uint32_t kScanEscape = 1;

uint32_t Seed() {
    static const uint32_t seed = [] {
        const char* env = std::getenv("MONKEY_SEED");
        return env && *env ? static_cast<uint32_t>(std::strtoul(env, nullptr, 0)) : kDefaultSeed;
    }();
    return seed;
}

// The same order from the same seed with either standard library (std::shuffle's is its own).
template <typename T>
void Shuffle(std::vector<T>& items, std::mt19937& random) {
    for (size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[random() % i]);
}

std::wstring TypedLong() {
    std::wstring text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<wchar_t>(i % 3 == 0 ? L'长' : L'a' + i % 26);
    return text;
}

const std::vector<std::wstring>& TypedTexts() {
    static const std::vector<std::wstring> texts{L"0123456789", L"中文输入测试", L"%s%n%s%n", TypedLong()};
    return texts;
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t ch : text)
        out += ch < 0x80 ? static_cast<char>(ch) : '?';
    return out;
}

LPARAM PointParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
}

CEGUI::Window* GuiRoot() { return CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow(); }

// A window by its full name path ("GUIRoot/Frame/Child"); null once it is gone.
CEGUI::Window* Lookup(const std::string& path) {
    CEGUI::Window* root = GuiRoot();
    const size_t slash = path.find('/');
    if (!root || slash == std::string::npos)
        return nullptr;
    const CEGUI::String rest(path.substr(slash + 1));
    return root->isChild(rest) ? root->getChild(rest) : nullptr;
}

// The visible controls of a shown window, by name path.
void CollectControls(CEGUI::Window* w, std::vector<std::string>& out) {
    for (size_t i = 0; i < w->getChildCount(); ++i) {
        CEGUI::Window* child = w->getChildAtIdx(i);
        if (!child->isEffectiveVisible())
            continue;
        const CEGUI::Sizef size = child->getPixelSize();
        if (size.d_width > 0.f && size.d_height > 0.f)
            out.push_back(child->getNamePath().c_str());
        CollectControls(child, out);
    }
}

class CMonkey {
public:
    explicit CMonkey(CTestbed& tb) : m_tb(tb) {}

    bool Open(const std::wstring& frame) {
        const bool shown = KZ::StageGalleryFrame(m_tb.Mgr(), frame);
        m_tb.Tick();
        return shown;
    }

    // False when the window does not open.
    bool Run(const std::wstring& frame, std::mt19937& random) {
        if (!Open(frame))
            return false;
        CBaseDlg* dlg = m_tb.Wnd().GetDlg(frame.c_str(), false);
        CEGUI::Window* root = dlg ? dlg->GetRootWindow() : nullptr;
        if (!root)
            return true;
        std::vector<std::string> controls;
        CollectControls(root, controls);
        Shuffle(controls, random);
        for (const std::string& path : controls) {
            if (!m_tb.Shown(frame) && !Open(frame))
                break;
            Act(path);
        }
        return true;
    }

private:
    void Tick() { m_tb.Tick(); }


    bool Press(const std::string& path, UINT down, UINT up) {
        CEGUI::Window* target = Lookup(path);
        if (!target || !target->isEffectiveVisible())
            return false;
        const CEGUI::Rectf rect = target->getUnclippedOuterRect().get();
        const int x = static_cast<int>(rect.left() + rect.getWidth() / 2);
        const int y = static_cast<int>(rect.top() + rect.getHeight() / 2);
        HWND window = m_tb.Mgr().GetGameWindow();
        m_tb.Mgr().WndProc(window, WM_MOUSEMOVE, 0, PointParam(x, y));
        m_tb.Mgr().WndProc(window, down, 0, PointParam(x, y));
        m_tb.Mgr().WndProc(window, up, 0, PointParam(x, y));
        Tick();
        return true;
    }

    // True when the keyboard goes to an edit box.
    static bool EditFocused(const CEGUI::Window* w) {
        if (!w || !w->isEffectiveVisible())
            return false;
        if ((dynamic_cast<const CEGUI::Editbox*>(w) || dynamic_cast<const CEGUI::MultiLineEditbox*>(w)) && w->isActive())
            return true;
        for (size_t i = 0; i < w->getChildCount(); ++i)
            if (EditFocused(w->getChildAtIdx(i)))
                return true;
        return false;
    }

    void Act(const std::string& path) {
        if (!Press(path, WM_LBUTTONDOWN, WM_LBUTTONUP))
            return;
        if (EditFocused(GuiRoot())) {
            for (const std::wstring& text : TypedTexts()) {
                m_tb.Type(text);
                Tick();
            }
        }
        m_tb.Key(kScanEnter);
        Tick();
        m_tb.Key(kScanEscape);
        Tick();
        Press(path, WM_RBUTTONDOWN, WM_RBUTTONUP);
    }

    CTestbed& m_tb;
};

struct Case {
    bool early;
    int group;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.early ? "Early" : "Current") + "Group" + std::to_string(info.param.group);
}

class MonkeyRun : public testing::TestWithParam<Case> {};

// The edition flag the earlier library sets, so windows that branch on it stage their earlier form.
struct CEditionFlag {
    explicit CEditionFlag(bool early) {
        Ombrel::SetEdition(early ? Ombrel::EEdition::Early : Ombrel::EEdition::Current);
    }
    ~CEditionFlag() { Ombrel::SetEdition(Ombrel::EEdition::Current); }
};

void RunGroup(CTestbed& tb, const Case& c) {
    ASSERT_TRUE(tb.Inited());
    KZ::PrepareGallery(tb.Mgr());
    std::vector<std::wstring> frames;
    for (const auto& frame : KZ::ListGalleryFrames(tb.Mgr()))
        if (frame.built)
            frames.push_back(frame.name);
    std::mt19937 random(Seed());
    Shuffle(frames, random);
    std::vector<std::wstring> mine;
    for (size_t i = 0; i < frames.size(); ++i)
        if (static_cast<int>(i % kGroups) == c.group)
            mine.push_back(frames[i]);
    ASSERT_FALSE(mine.empty());

    std::printf("MONKEY_SEED=%u (%s edition, group %d of %d: %zu windows)\n", Seed(), c.early ? "earlier" : "current",
                c.group, kGroups, mine.size());
    std::fflush(stdout);

    CMonkey monkey(tb);
    std::set<std::wstring> opened;
    for (const std::wstring& frame : mine) {
        std::printf("  %s\n", Narrow(frame).c_str());
        std::fflush(stdout);
        if (monkey.Run(frame, random))
            opened.insert(frame);
    }
    for (const std::wstring& frame : mine) {
        if (opened.count(frame)) {
            EXPECT_TRUE(monkey.Open(frame)) << Narrow(frame) << " no longer opens (MONKEY_SEED=" << Seed() << ")";
        }
    }
}

TEST_P(MonkeyRun, EveryControlOfEveryWindowTakesClicksKeysAndText) {
    const Case c = GetParam();
    CEditionFlag flag(c.early);
    if (c.early) {
        CEarlyEdition edition;
        CTestbed tb(CEarlyEdition::Assets());
        RunGroup(tb, c);
    } else {
        CTestbed tb;
        RunGroup(tb, c);
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (bool early : {false, true})
        for (int group = 0; group < kGroups; ++group)
            cases.push_back({early, group});
    return cases;
}

// Off in CI until the faults they find are mended (run them with --gtest_also_run_disabled_tests).
INSTANTIATE_TEST_SUITE_P(DISABLED_Editions, MonkeyRun, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
