// A toolkit that cannot start fails the manager's start-up, and the log names the file at fault;
// a layout that does not parse is named when its window is opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "Testbed.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {

bool Logged(CTestbed& tb, const std::string& text) {
    for (const std::string& line : tb.LogLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(Startup, AToolkitThatCannotStartFailsInitAndNamesTheFile) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> prepare;
        const char* named;  // the file the log line names
    };
    const std::vector<Case> kCases{
        {"scheme missing", [](const std::string&) { std::filesystem::remove("datafiles/schemes/Default.scheme"); },
         "Default.scheme"},
        {"scheme corrupt",
         [](const std::string&) { CTestbed::WriteFile("datafiles/schemes/Default.scheme", "<GUIScheme"); },
         "Default.scheme"},
        {"look missing", [](const std::string&) { std::filesystem::remove("datafiles/looknfeel/GameLook.looknfeel"); },
         "GameLook.looknfeel"},
        {"look corrupt",
         [](const std::string&) { CTestbed::WriteFile("datafiles/looknfeel/GameLook.looknfeel", "<Falagard><Widget"); },
         "GameLook.looknfeel"},
        {"imageset missing",
         [](const std::string&) { std::filesystem::remove("datafiles/imagesets/GameLook.imageset"); },
         "GameLook.imageset"},
        {"main.xml missing", [](const std::string&) { std::filesystem::remove("data/cfg/main.xml"); }, "main.xml"},
        {"main.xml corrupt", [](const std::string&) { CTestbed::WriteFile("data/cfg/main.xml", "<Main><Frame"); },
         "main.xml"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        CTestbed::Options options;
        options.init = false;
        options.prepare = c.prepare;
        CTestbed tb(options);
        EXPECT_FALSE(tb.Init());
        EXPECT_FALSE(tb.Mgr().IsInited());
        EXPECT_TRUE(Logged(tb, c.named)) << "no log line names " << c.named;
        EXPECT_TRUE(Logged(tb, "GuiMgr - WndMgr Init failed."));
        EXPECT_FALSE(Logged(tb, "GuiMgr - Init success."));
        // Nothing after the toolkit ran.
        EXPECT_FALSE(Logged(tb, "GuiMgr::CreateHotKeyMgr"));
        tb.Tick(1000);
    }
    // The same game folder with its files in place starts.
    CTestbed tb;
    EXPECT_TRUE(tb.Inited());
}

TEST(Startup, ALayoutThatDoesNotParseIsNamedWhenItsWindowOpens) {
    CTestbed::Options options;
    options.prepare = [](const std::string&) {
        CTestbed::WriteFile("datafiles/layouts/TestFrameB.layout", "<GUILayout version=\"4\"><Window type=");
    };
    CTestbed tb(options);
    ASSERT_TRUE(tb.Inited());
    win32::ClearMessageBoxes();
    tb.Wnd().GetDlg(L"TestFrameB", true);
    EXPECT_FALSE(tb.Shown(L"TestFrameB"));
    EXPECT_TRUE(Logged(tb, "TestFrameB.layout"));
    // The box the player sees names the file too.
    bool named = false;
    for (const std::wstring& text : tb.Hints())
        named = named || text.find(L"TestFrameB.layout") != std::wstring::npos;
    EXPECT_TRUE(named);
}

}  // namespace
