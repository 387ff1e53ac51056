// Start-up and shutdown of the manager: the steps in order, and the ways start-up fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Testbed.h"
#include "brunnet/Brunnet.h"
#include "moltra/Engine.h"
#include "public/Trevalle/FormatItem.h"
#include "public/Trevalle/FormatWildcards.h"
#include "quenby/MgrLogic.h"
#include "wnd/WndMgr.h"

// C-linkage accessors to the process-wide manager and message publisher. The tests compare them
// with the testbed's own objects and check that Init sets the publisher and Release clears it.
extern "C" IGuiMgr* GetGlobalGuiMgr();
extern "C" void* GetGlobalMsgPublisher();

namespace {

// Index of the first log line containing the text, or -1.
int LineIndex(const std::vector<std::string>& lines, const std::string& text) {
    // The match is on a substring, so a short text also matches any longer line that contains it.
    // The "config.ini missing" case relies on this: "GuiMgr" there stands for every line that
    // names the manager.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

// Requires each text's first occurrence to come strictly after the previous text's. For example,
// indices 3, 5, 4 fail on the third text. ASSERT_GE returns only from this helper, so the calling
// test still runs its later checks.
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    int last = -1;
    for (const std::string& text : expected) {
        const int at = LineIndex(lines, text);
        ASSERT_GE(at, 0) << "missing log line: " << text;
        EXPECT_GT(at, last) << "out of order: " << text;
        last = at;
    }
}

// The default testbed runs Init in its constructor, so the log already holds every start-up step
// when the test reads it.
TEST(GuiMgrLifecycle, InitLogsItsStepsInOrderAndSucceeds) {
    CTestbed tb;
    ASSERT_TRUE(tb.Inited());
    EXPECT_TRUE(tb.Mgr().IsInited());
    ExpectInOrder(tb.LogLines(), {"GuiMgr - CreateRenderer time use: ", "GuiMgr::CreateRenderer success.",
                                  "GuiMgr::SetFontPath.", "GuiMgr::CreateInputHandler.",
                                  "GuiMgr::CreateMsgPublisher.", "GuiMgr::CreateSoundMgr.",
                                  "GuiMgr::CreateStateMgr.", "GuiMgr::CreateHintMsgMgr",
                                  "GuiMgr::CreateTalkWndMgr", "GuiMgr::CreateBlebMgr", "GuiMgr::CreateWndMgr",
                                  "GuiMgr -- WndMgr Init ", "GuiMgr::CreateHotKeyMgr", "GuiMgr - Init Game Core.",
                                  "GuiMgr - SetPublisher.", "GuiMgr - SetSoundMgr.", "GuiMgr - ChangeMap",
                                  "GuiMgr - LoadMap time use ", "GuiMgr - LoadConfig success.",
                                  "GuiMgr - LoadConfig time use: ", "GuiMgr - Init success."});
    // "WndMgr Init failed" is a different substring from the expected "GuiMgr -- WndMgr Init ", so
    // this check catches a window manager that started with errors.
    EXPECT_EQ(LineIndex(tb.LogLines(), "WndMgr Init failed"), -1);
    EXPECT_NE(GetGlobalMsgPublisher(), nullptr);
    // Two calls must return the same manager.
    EXPECT_EQ(GetGlobalGuiMgr(), GetGlobalGuiMgr());
    // The game core must hold the same publisher the global accessor returns, which is what the
    // "SetPublisher" step hands over.
    EXPECT_EQ(tb.Sim().Core().publisher, GetGlobalMsgPublisher());
    // Init writes exactly one entry to the core's memory log, and that entry names CGuiMgr::Init.
    ASSERT_EQ(tb.Sim().Core().memoryLog.size(), 1u);
    EXPECT_NE(tb.Sim().Core().memoryLog[0].find("CGuiMgr::Init"), std::string::npos);
}

TEST(GuiMgrLifecycle, ReleaseLogsEachStepInOrderAndLeavesNothing) {
    CTestbed tb;
    ASSERT_TRUE(tb.Inited());
    // Clearing the log keeps the checked indices to release alone. Otherwise a matching line
    // logged during start-up would be found first.
    brunnet::ClearLog();
    EXPECT_TRUE(tb.Mgr().Release());
    ExpectInOrder(tb.LogLines(),
                  {"==>Close Corlith.", "==>Detach Messages.", "==>Free render handles.", "==>delete bleb manager.",
                   "==>delete hint message manager.", "==>delete window manager.", "==>delete cursor manager.",
                   "==>delete chat message dialog.", "==>delete state manager.", "==>delete talk window manager.",
                   "==>delete hotkey manager.", "==>delete ScrollMsg manager.", "==>clear map.",
                   "==>release core obj.", "==>delete sound manager.", "==>release HeadImgMgr handler.",
                   "==>release input handler.", "==>release renderer.", "==>release game engine.",
                   "==>release message publisher."});
    // After Release the inited flag, the global publisher, the window manager and the renderer are
    // all gone.
    EXPECT_FALSE(tb.Mgr().IsInited());
    EXPECT_EQ(GetGlobalMsgPublisher(), nullptr);
    EXPECT_EQ(tb.Mgr().GetWndMgr(), nullptr);
    EXPECT_EQ(GetRenderer(), nullptr);
    // A second release finds nothing to free and does not crash.
    EXPECT_TRUE(tb.Mgr().Release());
}

// The source text alternates four wildcard tokens with plain "|" pieces, so each expansion below
// is four values, each followed by "|". Expansion has a source only while a testbed exists.
TEST(GuiMgrLifecycle, QuestTextPlaceholdersExpandOnceStarted) {
    CFormatText source;
    STRU_FORMAT_TEXT plain;
    STRU_FORMAT_WILDCARD token;
    for (const wchar_t* part : {L"{%1}", L"{%2}", L"{%npc}", L"{%map}"}) {
        source.AppendString(token, part);
        source.AppendString(plain, L"|");
    }
    EXPECT_EQ(GetWildcardSource(), nullptr);
    {
        CTestbed tb;
        tb.Sim().Hero().name = L"阿青";
        // The shared world is reset before filling and again at the end, so no other test sees
        // this quest data.
        quenby::ResetMgrWorld();
        auto& world = quenby::MgrWorld();
        STRU_MGR_QUEST quest;
        quest.npcId = 100;
        quest.mapId = 3;
        // Quest 7 points at NPC 100 and map 3, and the {%npc} and {%map} placeholders are looked
        // up through those ids.
        world.quests[7] = quest;
        world.npcNames[100] = L"老村长";
        world.mapNames[3] = L"长安";
        world.heroFemale = true;
        ASSERT_NE(GetWildcardSource(), nullptr);
        // {%1} becomes the hero's name, and the NPC and map names arrive through quest 7.
        EXPECT_EQ(ExpandFormatWildcards(7, source)->GetText(), L"阿青|姑娘|老村长|长安|");
        // A quest the game does not know gives its placeholders nothing.
        EXPECT_EQ(ExpandFormatWildcards(8, source)->GetText(), L"阿青|姑娘|||");
    }
    // Destroying the testbed removes the wildcard source again.
    EXPECT_EQ(GetWildcardSource(), nullptr);
    quenby::ResetMgrWorld();
}

// With init turned off, the testbed is built without running Init, so the publisher can be
// observed on both sides of it.
TEST(GuiMgrLifecycle, PublisherIsNullBeforeInit) {
    CTestbed::Options options;
    options.init = false;
    CTestbed tb(options);
    EXPECT_EQ(GetGlobalMsgPublisher(), nullptr);
    EXPECT_TRUE(tb.Init());
    EXPECT_NE(GetGlobalMsgPublisher(), nullptr);
}

// Each failure stops start-up at its step: Init answers false and nothing crashes on release.
struct FailCase {
    // Shown through SCOPED_TRACE so a failing check names its case.
    const char* name;
    // Handed to the testbed options before the testbed is built; null leaves them unchanged.
    std::function<void(const std::string&)> prepare;
    // Runs after the testbed is built and before Init, so a fail switch affects only start-up.
    std::function<void()> arm;
    const char* reached;        // a step that was reached (empty: none logged)
    const char* notReached;     // the next step, which must not run
    const wchar_t* messageBox;  // the box shown, or null
    // Whether GetRenderer is non-null after the failed Init. Failures before the renderer step
    // leave none.
    bool rendererExists;
};

// For example, "game core refuses" logs "SetSoundMgr.", never logs "ChangeMap", shows its message
// box, and keeps the renderer it already made.
const std::vector<FailCase> kFailCases{
    {"config.ini missing", [](const std::string&) { std::filesystem::remove("config.ini"); }, [] {}, "", "GuiMgr", nullptr,
     false},
    {"System.ini missing", [](const std::string&) { std::filesystem::remove("System.ini"); }, [] {}, "",
     "GuiMgr::CreateRenderer", nullptr, false},
    {"renderer refused", nullptr, [] { moltra::SetFailCreateRenderer(true); }, "", "GuiMgr::CreateRenderer success.",
     nullptr, false},
    {"input handler refused", nullptr, [] { moltra::SetFailCreateInputHandler(true); },
     "GuiMgr::CreateInputHandler.", "GuiMgr::CreateMsgPublisher.", nullptr, true},
    {"game core refuses", nullptr, [] { quenby::Sim().Core().initFails = true; }, "GuiMgr - SetSoundMgr.",
     "GuiMgr - ChangeMap", L"初始化失败", true},
    {"unknown start map",
     [](const std::string&) { CTestbed::WriteFile("config.ini", "[role]\nmapid=9999\n"); }, [] {},
     "GuiMgr - ChangeMap", "GuiMgr - LoadMap time use", L"地图不存在，请重新输入ID", true},
};

TEST(GuiMgrLifecycle, InitFailsCleanlyAtEachStep) {
    for (const FailCase& c : kFailCases) {
        SCOPED_TRACE(c.name);
        CTestbed::Options options;
        options.init = false;
        options.prepare = c.prepare;
        CTestbed tb(options);
        c.arm();
        EXPECT_FALSE(tb.Init());
        EXPECT_FALSE(tb.Mgr().IsInited());
        const auto lines = tb.LogLines();
        // An empty reached text means the case has no step to look for.
        if (*c.reached) {
            EXPECT_NE(LineIndex(lines, c.reached), -1) << c.reached;
        }
        EXPECT_EQ(LineIndex(lines, c.notReached), -1) << c.notReached;
        EXPECT_EQ(LineIndex(lines, "GuiMgr - Init success."), -1);
        if (c.messageBox) {
            const auto hints = tb.Hints();
            EXPECT_NE(std::find(hints.begin(), hints.end(), std::wstring(c.messageBox)), hints.end());
        }
        // The renderer must exist exactly when the case says it does.
        EXPECT_EQ(GetRenderer() != nullptr, c.rendererExists);
        // Per-frame calls do nothing before a successful Init.
        tb.Tick(1000);
        // The moltra fail switches are process-wide, so each case turns them off for the next case
        // and for later tests.
        moltra::SetFailCreateRenderer(false);
        moltra::SetFailCreateInputHandler(false);
    }
}

// Pack paths are used only when usekzp is 1. A missing usekzp acts like 0. count=2 with only path1
// gives "a.kzp" and an empty second path, and a negative count gives none.
TEST(GuiMgrLifecycle, PackPathsFollowConfig) {
    struct Case {
        const char* config;
        std::vector<std::wstring> paths;
    };
    const std::vector<Case> kCases{
        {"[kzpsearchpath]\nusekzp=0\ncount=2\npath1=a.kzp\n", {}},
        {"[kzpsearchpath]\ncount=2\npath1=a.kzp\n", {}},
        {"[kzpsearchpath]\nusekzp=1\ncount=2\npath1=a.kzp\n", {L"a.kzp", L""}},
        {"[kzpsearchpath]\nusekzp=1\ncount=-5\n", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.config);
        CTestbed::Options options;
        options.prepare = [&](const std::string&) {
            // The written file replaces the whole config, so a [role] start map is appended to
            // keep Init succeeding.
            CTestbed::WriteFile("config.ini", std::string(c.config) + "[role]\nmapid=555\n");
        };
        CTestbed tb(options);
        EXPECT_TRUE(tb.Inited());
        EXPECT_EQ(moltra::PakPaths(), c.paths);
    }
}

TEST(GuiMgrLifecycle, BadMainXmlLeavesWindowsUnavailableButDoesNotCrash) {
    // The three inputs are an empty file, a file cut off mid-tag, and a file with the wrong root
    // element.
    const std::vector<std::string> kBad{"", "<Main><Frame name=\"MessageFrame\"", "<Other/>"};
    for (const std::string& text : kBad) {
        SCOPED_TRACE(text);
        CTestbed::Options options;
        options.prepare = [&](const std::string&) { CTestbed::WriteFile("data/cfg/main.xml", text); };
        CTestbed tb(options);
        // Without its windows the interface cannot run: start-up fails and says why.
        EXPECT_FALSE(tb.Inited());
        // The failure is logged under the file's name.
        EXPECT_NE(LineIndex(tb.LogLines(), "main.xml"), -1);
        EXPECT_EQ(tb.Wnd().GetDlg(L"MessageFrame", true), nullptr);
        // A frame after the failed start must not crash.
        tb.Tick();
    }
}

TEST(GuiMgrLifecycle, WindowCaptionKeepsAtMost260Characters) {
    CTestbed tb;
    const std::wstring longText(300, L'x');
    tb.Mgr().SetWindowCaption(longText.c_str());
    // A 300-character caption is cut to its first 260 characters.
    EXPECT_EQ(std::wstring(tb.Mgr().GetWindowCaption()), longText.substr(0, 260));
    // Null leaves the earlier caption in place, still 260 characters long.
    tb.Mgr().SetWindowCaption(nullptr);
    EXPECT_EQ(std::wstring(tb.Mgr().GetWindowCaption()).size(), 260u);
}

}  // namespace
