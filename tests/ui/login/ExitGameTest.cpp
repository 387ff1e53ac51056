// The exit summary as the player meets it when closing the game window or entering the game: the
// day's progress lines, today's and tomorrow's activities with their descriptions, the check box of
// the entry mode, and the four ways to leave.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "ferrow/MessagePublisher.h"
#include "public/Trevalle/Basefun.h"
#include "frames/common/ActivitySchedule.h"
#include "frames/login/ExitGameFrame.h"
#include "quenby/SimExit.h"
#include "quenby/SimItems.h"
#include "quenby/SimLogin.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CExitGameFrame;

// Noon today, so that the hours either side stay on the same day.
int64_t Noon() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Setting tm_isdst to -1 lets mktime work out whether summer time applies at noon itself,
    // rather than reusing the flag for the current moment.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

// Converts through the string's c_str bytes, so the tests can compare window text against plain
// string literals.
std::string Utf8(const CEGUI::String& text) { return std::string(text.c_str()); }

// Formats the hour and minute that ActivityLocalTime gives for a second count as "HH:MM", the form
// the list's first column is expected to hold; snprintf is bounded by the buffer size, so wider
// values are cut off rather than overrun.
std::string HourMinute(int64_t seconds) {
    const std::tm local = ActivityLocalTime(seconds);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

// Records what the window asks the interface manager to do.
class CLeaveRecorder : public IMessageResponder {
public:
    // Only MSG_200403 is kept, and only its first parameter. The "leave" column of the four-ways
    // test is compared against this list.
    void OnMessage(uint32_t id, uintptr_t wParam, uintptr_t) override {
        if (id == MSG_200403)
            modes.push_back(static_cast<uint32_t>(wParam));
    }
    std::vector<uint32_t> modes;
};

// Each test starts with the activity clock pinned to today's noon, the interface in state 0, a
// level-45 hero with five counters, the day's progress records, and three activities today plus
// two tomorrow.
class ExitGameTest : public ::testing::Test {
public:
    void SetUp() override {
        noon = Noon();
        // The lambda captures this, so the clock reads the fixture's noon. TearDown clears it so
        // that no later test reads through a pointer to a destroyed fixture.
        SetActivityClock([this] { return noon; });
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);  // walking in the world
        quenby::Sim().Hero().level = 45;
        // These five values come back in the same order as the texts checked at the end of
        // ProgressLinesFollowTheHeroLevel.
        const uint32_t counters[5] = {1280, 36500, 208, 640, 95};
        for (int i = 0; i < 5; ++i)
            quenby::Sim().Hero().counter[i] = counters[i];
        quenby::SimExitSummary& day = quenby::ExitSummary();
        day.doneCounts = {{25001, 3}, {24007, 1}};
        day.chainRounds = {{1, 1}, {26, 57}};
        day.chainRings = {{1, 6}};
        quenby::Items().heroInfo.anContribution[kHonourContribution] = 299;
        // Today: one started an hour ago, two still to come (listed out of order); tomorrow: two,
        // one sharing its description with today's quiz, one without a description in the file.
        auto add = [&](uint32_t id, const wchar_t* name, int64_t start, uint32_t descId, int day) {
            quenby::ExitSummary().activities[id] =
                quenby::MakeSimActivity(id, name, static_cast<uint32_t>(start), descId);
            quenby::ExitSummary().days[day].push_back(id);
        };
        add(7, L"晨练", noon - 3600, 5, 0);
        add(8, L"帮派竞赛", noon + 3 * 3600, 2, 0);
        add(9, L"每日答题", noon + 600, 1, 0);
        // Id 77 is listed for today but has no entry in activities; the today list must skip it.
        quenby::ExitSummary().days[0].push_back(77);  // no such activity
        add(10, L"答题", noon + 86400 - 3600, 1, 1);
        add(11, L"神秘活动", noon + 86400 + 3600, 99, 1);
    }
    void TearDown() override { SetActivityClock({}); }

    // This is the only lookup here that passes true as the second GetDlg argument.
    CExitGameFrame* Summary() { return dynamic_cast<CExitGameFrame*>(tb.Wnd().GetDlg(L"ExitGameFrame", true)); }
    // Sends WM_CLOSE through the manager's window procedure, the same path as the player closing
    // the game window. The tests expect this to bring up the summary in exit mode.
    void CloseGameWindow() { tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_CLOSE, 0, 0); }
    // Uses effective visibility, so a control counts as hidden when any of its parents is hidden.
    // A missing window also counts as not visible.
    bool Visible(const char* path) {
        CEGUI::Window* window = tb.Window(path);
        return window && window->isEffectiveVisible();
    }
    std::wstring Rich(const char* path) {
        auto* edit = dynamic_cast<CEGUI::CRichEdit*>(tb.Window(path));
        return edit ? edit->StreamOut() : L"<none>";
    }
    CEGUI::MultiColumnList* List() { return dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("ExitGameFrame/LogDesc")); }
    // Joins the first two columns of each row with a space, giving strings such as HourMinute(noon
    // + 600) + " 每日答题".
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (unsigned row = 0; row < List()->getRowCount(); ++row)
            rows.push_back(Utf8(List()->getItemAtGridReference(CEGUI::MCLGridRef(row, 0))->getText()) + " " +
                           Utf8(List()->getItemAtGridReference(CEGUI::MCLGridRef(row, 1))->getText()));
        return rows;
    }
    // A left click on a row, where the player sees it.
    void ClickRow(unsigned row) {
        CEGUI::MultiColumnList* list = List();
        const CEGUI::Rectf area = list->getListRenderArea();
        const CEGUI::Rectf outer = list->getUnclippedOuterRect().get();
        float top = outer.top() + area.top();
        for (unsigned i = 0; i < row; ++i)
            top += list->getHighestRowItemHeight(i);
        const int x = static_cast<int>(outer.left() + area.left() + 20);
        const int y = static_cast<int>(top + list->getHighestRowItemHeight(row) / 2);
        // Packs y into the high word and x into the low word, as Windows mouse messages carry
        // them. This holds only while both values fit in 16 bits.
        const LPARAM at = static_cast<LPARAM>(y << 16 | x);
        tb.MoveMouse(x, y);
        tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_LBUTTONDOWN, 0, at);
        tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_LBUTTONUP, 0, at);
    }

    CTestbed tb;
    int64_t noon = 0;
};

// Each higher level threshold adds lines to the progress text: none at 9, one at 10, two at 29,
// four at 30 and five at 40.
TEST_F(ExitGameTest, ProgressLinesFollowTheHeroLevel) {
    struct Case {
        int32_t level;
        const wchar_t* lines;
    };
    const Case kCases[] = {
        {9, L""},
        {10, L"家园：3/5次\n"},
        {29, L"家园：3/5次\n师门：2轮7环(前2轮四倍经验)\n"},
        {30, L"家园：3/5次\n师门：2轮7环(前2轮四倍经验)\n赏金：目前荣誉可完成1次\n经商：1/1次\n"},
        {40, L"家园：3/5次\n师门：2轮7环(前2轮四倍经验)\n赏金：目前荣誉可完成1次\n经商：1/1次\n历练：58/200环\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        quenby::Sim().Hero().level = c.level;
        // Hiding first makes the next close show the window afresh, so the progress is rebuilt for
        // the new level.
        tb.Wnd().ShowFrame(L"ExitGameFrame", false, true);
        CloseGameWindow();
        ASSERT_TRUE(tb.Shown(L"ExitGameFrame"));
        EXPECT_EQ(Rich("ExitGameFrame/DegreeProgress"), c.lines);
    }
    const std::pair<const char*, const char*> kCounters[] = {{"ExitGameFrame/PotentialPoints", "1280"},
                                                             {"ExitGameFrame/UnbindGold", "36500"},
                                                             {"ExitGameFrame/HeroMoneyG", "208"},
                                                             {"ExitGameFrame/ReputationPoints", "640"},
                                                             {"ExitGameFrame/GoodReputationlPoints", "95"}};
    // Each counter window must show the decimal value set in SetUp for its index.
    for (const auto& [path, text] : kCounters)
        EXPECT_EQ(Utf8(tb.Window(path)->getText()), text) << path;
}

// With exitPending set, closing the window shows exit mode: all four buttons and no check box.
// Switching to state 7 with sub-state 62 shows entry mode, where the check box is shown and
// selected and the four buttons are hidden.
TEST_F(ExitGameTest, ExitModeAndEntryModeShowTheirControls) {
    // The player asked to be greeted on entering the game.
    quenby::World().exitPending = true;
    CloseGameWindow();
    ASSERT_TRUE(tb.Shown(L"ExitGameFrame"));
    EXPECT_EQ(Summary()->m_byMode, CExitGameFrame::MODE_EXIT);
    EXPECT_FALSE(Visible("ExitGameFrame/Check"));
    for (const char* path : {"ExitGameFrame/Continue", "ExitGameFrame/ReLogon", "ExitGameFrame/ChooseSite", "ExitGameFrame/Exit"})
        EXPECT_TRUE(Visible(path)) << path;
    tb.Click("ExitGameFrame/Continue");
    EXPECT_FALSE(tb.Shown(L"ExitGameFrame"));

    // Entering the game.
    quenby::Sim().State().state = 7;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 7);
    tb.Publish(MSG_CHANGE_GUI_SUBSTATE, 0, 62);
    ASSERT_TRUE(tb.Shown(L"ExitGameFrame"));
    EXPECT_EQ(Summary()->m_byMode, CExitGameFrame::MODE_ENTRY);
    auto* check = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("ExitGameFrame/Check"));
    ASSERT_TRUE(check && check->isEffectiveVisible());
    EXPECT_TRUE(check->isSelected());
    for (const char* path : {"ExitGameFrame/Continue", "ExitGameFrame/ReLogon", "ExitGameFrame/ChooseSite", "ExitGameFrame/Exit"})
        EXPECT_FALSE(Visible(path)) << path;
    tb.Sim().ClearRequests();
    tb.Click("ExitGameFrame/Check");
    // The whole request list is compared, so clearing the check must send this one setting and
    // nothing else.
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"ISettingMgr::SetShowOnEnter(0)"});
    EXPECT_FALSE(quenby::World().exitPending);
    tb.Click("ExitGameFrame/CloseButton2");
    EXPECT_FALSE(tb.Shown(L"ExitGameFrame"));
    // Closing the window in entry mode puts the mode back to exit, so the next close of the game
    // window opens the exit layout.
    EXPECT_EQ(Summary()->m_byMode, CExitGameFrame::MODE_EXIT);
}

// Showing the window asks for the activities once. Today lists only entries with a known id that
// start after the pinned clock, ordered by start time. Activity 7 (an hour ago) and id 77 are
// dropped, and 9 at noon+600 comes before 8 at noon+3h.
TEST_F(ExitGameTest, TodayListsWhatIsStillToComeAndTomorrowEverything) {
    CloseGameWindow();
    ASSERT_TRUE(tb.Shown(L"ExitGameFrame"));
    EXPECT_EQ(tb.Sim().CountRequests("IActivityMgr::RequestActivities"), 1u);
    // Sorted by start time; the one that began an hour ago and the unknown id are left out.
    EXPECT_EQ(Rows(), (std::vector<std::string>{HourMinute(noon + 600) + " 每日答题", HourMinute(noon + 3 * 3600) + " 帮派竞赛"}));
    EXPECT_EQ(Rich("ExitGameFrame/introduction"), L"回答十道题目，答对越多奖励越丰厚。");
    ClickRow(1);
    EXPECT_EQ(Rich("ExitGameFrame/introduction"), L"帮派之间一决高下，胜者获得帮派资金。");

    auto* tab = dynamic_cast<CEGUI::TabControl*>(tb.Window("ExitGameFrame/TabBag"));
    ASSERT_NE(tab, nullptr);
    tab->setSelectedTabAtIndex(1);
    // The second tab switches the window to day 1. Tomorrow lists both of its activities,
    // including the one starting at noon+86400-3600.
    EXPECT_EQ(Summary()->GetDay(), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{HourMinute(noon + 86400 - 3600) + " 答题",
                                                 HourMinute(noon + 86400 + 3600) + " 神秘活动"}));
    // Another activity with the quiz's description id shares its description.
    EXPECT_EQ(Rich("ExitGameFrame/introduction"), L"回答十道题目，答对越多奖励越丰厚。");
    // An activity whose description id the file lacks leaves the box as it is.
    ClickRow(1);
    EXPECT_EQ(Rich("ExitGameFrame/introduction"), L"回答十道题目，答对越多奖励越丰厚。");

    // The same tab again changes nothing; a day the game core has no list for is empty.
    const size_t fills = Rows().size();
    tab->setSelectedTabAtIndex(1);
    EXPECT_EQ(Rows().size(), fills);
    quenby::ExitSummary().dayPresent[0] = false;
    tab->setSelectedTabAtIndex(0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Rich("ExitGameFrame/introduction"), L"");
    // The day shown is kept between showings.
    tb.Wnd().ShowFrame(L"ExitGameFrame", false, true);
    tab->setSelectedTabAtIndex(1);
    CloseGameWindow();
    EXPECT_EQ(Summary()->GetDay(), 1);
    EXPECT_EQ(Rows().size(), 2u);
}

// A recorder is subscribed to the leave message for the whole test. Each case writes System.ini,
// with a launcher key only when launcherSetting is set, and places launcher.exe beside the game
// only when launcherFile is set. It then sets the log-out answer, shows the summary, clears every
// record and clicks one button.
TEST_F(ExitGameTest, TheFourWaysToLeave) {
    CLeaveRecorder recorder;
    GetGlobalMsgPublisherPtr()->Subscribe(MSG_200403, &recorder);
    struct Case {
        const char* button;
        bool logout;
        const char* launcherSetting;  // System.ini [game] "launcher", null: unset
        bool launcherFile;            // launcher.exe in the game folder
        const char* logoutRequest;    // null: none
        std::vector<uint32_t> leave;  // what the interface manager is told
        bool started;                 // the launcher was started
        bool box;                     // the player is told the launcher is missing
        bool hidden;
    };
    // Traced across the cases: Exit asks for Logout(0) and, only when the log-out is accepted,
    // tells the manager 1. ReLogon asks for Logout(1) and, when accepted, tells the manager 2 and
    // hides the window. ChooseSite needs launcher.exe in the game folder before it logs out.
    // Without that file, or with a launcher key set in the ini, it only shows a message box.
    const std::vector<Case> kCases = {
        {"Continue", true, nullptr, false, nullptr, {}, false, false, true},
        {"CloseButton2", true, nullptr, false, nullptr, {}, false, false, true},
        {"Exit", true, nullptr, false, "IGameCore::Logout(0)", {1}, false, false, false},
        {"Exit", false, nullptr, false, "IGameCore::Logout(0)", {}, false, false, false},
        {"ReLogon", false, nullptr, false, "IGameCore::Logout(1)", {}, false, false, false},
        {"ReLogon", true, nullptr, false, "IGameCore::Logout(1)", {2}, false, false, true},
        {"ChooseSite", true, nullptr, true, "IGameCore::Logout(0)", {1}, true, false, false},
        // A refused log-out keeps the player in the game: no launcher beside it.
        {"ChooseSite", false, nullptr, true, "IGameCore::Logout(0)", {}, false, false, false},
        {"ChooseSite", true, nullptr, false, nullptr, {}, false, true, false},
        {"ChooseSite", true, "../launcher.exe", true, nullptr, {}, false, true, false},
        {"ChooseSite", true, "/bin/sh", true, nullptr, {}, false, true, false},
        {"ExitNext", true, nullptr, true, nullptr, {}, false, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.button) + (c.logout ? " logout" : " refused") +
                     (c.launcherSetting ? std::string(" ") + c.launcherSetting : ""));
        std::string ini = "[game]\nloginIndex=0\n";
        if (c.launcherSetting)
            ini += std::string("launcher=") + c.launcherSetting + "\n";
        CTestbed::WriteFile("System.ini", ini);
        // The return value is ignored, so a missing file is not an error. Each case starts without
        // a launcher unless launcherFile recreates one.
        std::remove("launcher.exe");
        if (c.launcherFile)
            CTestbed::WriteFile("launcher.exe", "");
        quenby::LoginSim().logoutResult = c.logout;
        tb.Wnd().ShowFrame(L"ExitGameFrame", true, false);
        ASSERT_TRUE(tb.Shown(L"ExitGameFrame"));
        tb.Sim().ClearRequests();
        recorder.modes.clear();
        win32::ClearMessageBoxes();
        const size_t startedBefore = win32::StartedPrograms().size();
        // The arena flag is set before every click, so each ReLogon case shows that leaving clears
        // it whether or not the log-out is accepted.
        quenby::Sim().Hero().arenaFlag = true;

        tb.Click(std::string("ExitGameFrame/") + c.button);

        // The count must be exactly one or zero. When a log-out is expected, it must also be the
        // first request since the clear.
        EXPECT_EQ(tb.Sim().CountRequests("IGameCore::Logout"), c.logoutRequest ? 1u : 0u);
        if (c.logoutRequest) {
            EXPECT_EQ(tb.Requests().front(), c.logoutRequest);
        }
        EXPECT_EQ(recorder.modes, c.leave);
        const auto started = win32::StartedPrograms();
        // The started-program list keeps growing across cases, so only the growth made by this
        // click is counted.
        EXPECT_EQ(started.size() - startedBefore, c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(started.back(), Utf8ToWide(tb.GameDir()) + L"/launcher.exe");
        }
        EXPECT_EQ(!win32::MessageBoxes().empty(), c.box);
        EXPECT_EQ(tb.Shown(L"ExitGameFrame"), !c.hidden);
        if (std::string(c.button) == "ReLogon") {
            EXPECT_FALSE(quenby::Sim().Hero().arenaFlag);
        }
        EXPECT_EQ(Summary()->m_byMode, CExitGameFrame::MODE_EXIT);
        // The window is hidden at the end so that the next case's ShowFrame opens it from the
        // hidden state.
        tb.Wnd().ShowFrame(L"ExitGameFrame", false, true);
    }
    // Unsubscribing before the recorder leaves scope keeps the publisher from holding a pointer to
    // a destroyed object.
    GetGlobalMsgPublisherPtr()->Unsubscribe(MSG_200403, &recorder);
}

}  // namespace
