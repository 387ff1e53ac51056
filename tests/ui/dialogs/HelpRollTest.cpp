// The recommendations and the rolling help: what the hero still lacks with its help topics, and help
// lines rolling in for the windows that are open.
#include <gtest/gtest.h>

#include <ctime>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/common/ActivitySchedule.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/RecomFrame.h"
#include "frames/common/RollHelpMsgFrame.h"
#include "quenby/Dialogs.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimHelp.h"
#include "quenby/SimItems.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace {

// Clears the friend table first so that one case's friends never carry into the next, then adds
// one entry per id with its player id set to that id; only the entry count matters to the guide
// check, e.g. {1} is one friend and {1, 2} is two.
void SetFriends(std::initializer_list<uint32_t> ids) {
    auto& friends = quenby::MenuWorld().friends;
    friends.clear();
    for (uint32_t id : ids)
        friends[id].playerId = static_cast<int32_t>(id);
}

// Fake clock in seconds, read through the activity clock; tests only move it forward with After,
// so the roll timings are checked by the steps between calls and not by this starting value.
int64_t g_now = 1000000;

// Each test starts from GUI state 0 with the roll frame already reacting to it, and reads time
// only from g_now.
class HelpRollTest : public ::testing::Test {
protected:
    HelpRollTest() {
        // Installed before the state change is published and ticked, so that tick already sees the
        // test clock.
        SetActivityClock([] { return g_now; });
        quenby::Sim().State().state = 0;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
        tb.Tick();
    }
    // Hands back an empty clock function so nothing keeps reading g_now after the fixture is gone.
    ~HelpRollTest() override { SetActivityClock({}); }
    // Returns null if the dialog is missing or is not a CRollHelpMsgFrame, which the first test
    // asserts against.
    KZ::CRollHelpMsgFrame* Roll() {
        return dynamic_cast<KZ::CRollHelpMsgFrame*>(tb.Wnd().GetDlg(L"RollHelpMsgFrame", false));
    }
    // Moves the clock and ticks once, so the frame sees the whole jump in a single update.
    void After(int seconds) {
        g_now += seconds;
        tb.Tick();
    }
    bool Visible(const char* part) { return tb.Window(std::string("RollHelpMsgFrame/") + part)->isVisible(); }
    // Plain text of the rolled content: markup such as <txt> is gone, and the lines of the shown
    // texts are joined with a newline.
    std::wstring Rolled() {
        return dynamic_cast<CEGUI::CRichEdit*>(tb.Window("RollHelpMsgFrame/Content"))->StreamOut();
    }
    CTestbed tb;
};

// The count per window id rises with each shown announcement and falls with each hidden one:
// ShowFrame plus an explicit MSG_FRAME_SHOWN make 2 for id 7, one hide leaves {7: 1}, and the
// second hide empties the map and returns the panel to state 1.
TEST_F(HelpRollTest, OpenWindowsAreCountedByTheirAnnouncements) {
    ASSERT_NE(Roll(), nullptr);
    tb.Sim().SetFrameId(L"TestFrameA", 7);
    tb.Wnd().ShowFrame(L"TestFrameA", true, true);
    tb.Publish(MSG_FRAME_SHOWN, 7);  // shown twice ...
    tb.Wnd().ShowFrame(L"TestFrameA", false, true);  // ... hidden once: still counted
    EXPECT_EQ(Roll()->GetOpenWindows(), (std::map<uint8_t, uint8_t>{{7, 1}}));
    tb.Publish(MSG_FRAME_HIDDEN, 7);
    EXPECT_TRUE(Roll()->GetOpenWindows().empty());
    EXPECT_EQ(Roll()->GetState(), 1u);
    // A hidden message for an unknown id with nothing open also resets the panel.
    tb.Publish(MSG_FRAME_HIDDEN, 9);
    EXPECT_EQ(Roll()->GetState(), 1u);
    EXPECT_FALSE(Visible("Content"));
}

// Timeline from showing at t: at t+1 the first text is shown (state 2), at t+7 the next text rolls
// in (state 3) with the old one kept raw as the previous text, at t+9 it settles back to state 2,
// and at t+13 it rolls again.
TEST_F(HelpRollTest, TextsRollInEverySixSecondsAndRollForTwo) {
    quenby::HelpWorld().rollHelp[7] = L"<txt>按B打开背包。</txt>";
    tb.Publish(MSG_FRAME_SHOWN, 7);
    After(1);
    EXPECT_EQ(Roll()->GetState(), 2u);
    EXPECT_EQ(Rolled(), L"按B打开背包。");
    EXPECT_TRUE(Visible("Content"));
    EXPECT_TRUE(Visible("InButton"));
    EXPECT_FALSE(Visible("OutButton"));
    After(5);
    EXPECT_EQ(Roll()->GetState(), 2u);
    // Changed while state 2 holds, so the roll at the six second mark picks up this new text.
    quenby::HelpWorld().rollHelp[7] = L"按C打开人物。";
    After(1);  // 6 seconds after the first
    EXPECT_EQ(Roll()->GetState(), 3u);
    EXPECT_EQ(Roll()->GetPreviousText(), L"<txt>按B打开背包。</txt>");
    EXPECT_EQ(Rolled(), L"按B打开背包。\n按C打开人物。");
    After(1);
    EXPECT_EQ(Roll()->GetState(), 3u);
    After(1);  // rolled for 2 seconds
    EXPECT_EQ(Roll()->GetState(), 2u);
    After(5);
    EXPECT_EQ(Roll()->GetState(), 2u);
    After(1);
    EXPECT_EQ(Roll()->GetState(), 3u);
    // The last window closing empties the panel.
    tb.Publish(MSG_FRAME_HIDDEN, 7);
    EXPECT_EQ(Roll()->GetState(), 1u);
    EXPECT_TRUE(Roll()->GetCurrentText().empty());
    EXPECT_FALSE(Visible("Content"));
}

// Width is 10 pixels per character of the longer text: 20 characters give 200, with content 190
// and bg at 310 - 200 = 110; then 35 characters give 350, content 340 at offset 10, and bg at 0
// rather than 310 - 350.
TEST_F(HelpRollTest, PanelWidthFollowsTheLongerTextAtTenPixelsACharacter) {
    quenby::HelpWorld().rollHelp[7] = std::wstring(20, L'甲');
    tb.Publish(MSG_FRAME_SHOWN, 7);
    After(1);
    EXPECT_FLOAT_EQ(tb.Window("RollHelpMsgFrame/Content")->getPixelSize().d_width, 190.f);
    EXPECT_FLOAT_EQ(tb.Window("RollHelpMsgFrame/bg")->getPosition().d_x.d_offset, 110.f);  // 310 - 200
    quenby::HelpWorld().rollHelp[7] = std::wstring(35, L'乙');
    After(6);
    EXPECT_FLOAT_EQ(tb.Window("RollHelpMsgFrame/Content")->getPixelSize().d_width, 340.f);
    EXPECT_FLOAT_EQ(tb.Window("RollHelpMsgFrame/bg")->getPosition().d_x.d_offset, 0.f);
    EXPECT_FLOAT_EQ(tb.Window("RollHelpMsgFrame/Content")->getPosition().d_x.d_offset, 10.f);
}

// Folding hides every panel part except OutButton, and texts keep rolling underneath: state
// reaches 3 while Content stays hidden until OutButton is clicked.
TEST_F(HelpRollTest, FoldedPanelKeepsItsUnfoldButton) {
    quenby::HelpWorld().rollHelp[7] = L"按B打开背包。";
    tb.Publish(MSG_FRAME_SHOWN, 7);
    After(1);
    ASSERT_TRUE(tb.Click("RollHelpMsgFrame/InButton"));
    for (const char* part : {"Content", "LastButton", "MaxButton", "InButton", "bg"})
        EXPECT_FALSE(Visible(part)) << part;
    EXPECT_TRUE(Visible("OutButton"));
    After(6);  // the next text comes while folded
    EXPECT_EQ(Roll()->GetState(), 3u);
    EXPECT_FALSE(Visible("Content"));
    ASSERT_TRUE(Visible("OutButton"));
    ASSERT_TRUE(tb.Click("RollHelpMsgFrame/OutButton"));
    EXPECT_TRUE(Visible("Content"));
    EXPECT_TRUE(Visible("InButton"));
    EXPECT_FALSE(Visible("OutButton"));
}

// Returns true for NPC, match and colour links and false for plain text, image and wildcard runs;
// none of these opens the help book, but an inside id link does open it and selects its helpId as
// the topic.
TEST_F(HelpRollTest, HelpLinksOpenTheHelpBookAtTheirTopic) {
    struct Case {
        uint8_t type;
        bool consumed;
    } cases[] = {{FORMAT_NPC_LINK, true}, {FORMAT_GOTOMATCH, true}, {FORMAT_TEXT_COLOR, true},
                 {FORMAT_TEXT, false},    {FORMAT_IMAGE, false},    {FORMAT_WILDCARD, false}};
    for (const Case& c : cases) {
        STRU_FORMAT_TEXT link(c.type);
        EXPECT_EQ(Roll()->HandleLink(link), c.consumed) << int(c.type);
    }
    EXPECT_FALSE(tb.Shown(L"HelpDocFrame"));
    STRU_FORMAT_INSIDEID_LINK help;
    help.helpId = 103;
    EXPECT_TRUE(Roll()->HandleLink(help));
    EXPECT_TRUE(tb.Shown(L"HelpDocFrame"));
    EXPECT_EQ(dynamic_cast<KZ::CHelpDocFrame*>(tb.Wnd().GetDlg(L"HelpDocFrame", false))->GetTopic(), 103);
}

// Each case resets the help world and then sets guildMgrPresent after the reset, so only the "no
// guild manager" case sees it false.
TEST_F(HelpRollTest, GuideEntriesAreListedByWhatTheHeroLacks) {
    quenby::SimHelpWorld& help = quenby::HelpWorld();
    struct Case {
        const char* name;
        uint8_t kind;
        uint32_t threshold;
        std::function<void()> setup;
        bool listed;
    } cases[] = {
        {"money below", 1, 100, [&] { help.gold = 40; help.crystal = 59; }, true},
        {"money reached", 1, 100, [&] { help.gold = 40; help.crystal = 60; }, false},
        {"no guild", 2, 0, [&] { help.hasGuild = false; }, true},
        {"guild", 2, 0, [&] { help.hasGuild = true; }, false},
        {"no guild manager", 2, 0, [&] { quenby::World().guildMgrPresent = false; }, true},
        {"few friends", 3, 2, [&] { SetFriends({1}); }, true},
        {"enough friends", 3, 2, [&] { SetFriends({1, 2}); }, false},
        {"no skill group", 4, 0, [&] { help.skillGroups.clear(); }, true},
        {"skill group", 9, 0, [&] { help.skillGroups[0] = {11}; }, false},
        {"three formulations or fewer", 6, 0, [&] { help.formulationCount = 3; help.formulations = {4}; }, true},
        {"a formulation from the fourth on", 6, 0, [&] { help.formulationCount = 5; help.formulations = {4}; }, false},
        {"none of the first three", 7, 0, [&] { help.formulationCount = 5; help.formulations = {4}; }, true},
        {"one of the first three", 7, 0, [&] { help.formulationCount = 5; help.formulations = {1}; }, false},
        {"no formulation manager", 7, 0, [&] { help.formulationMgrPresent = false; }, false},
        {"always", 13, 0, [] {}, true},
        {"never", 14, 0, [] {}, false},
        {"never 0", 0, 0, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's setup before the next one is applied.
        quenby::ResetHelpWorld();
        quenby::World().guildMgrPresent = true;
        c.setup();
        EXPECT_EQ(KZ::IsGuideEntryListed(GetGlobalGameCore(), c.kind, c.threshold), c.listed);
    }
}

// Level 35 selects guideLists[35]; since the hero has a guild, the kind 2 guild entry drops out
// and both kind 5 topics, 101 and 103, share the single 新手必读 heading.
TEST_F(HelpRollTest, RecommendationsListTopicsUnderOneHeadingPerKind) {
    tb.Sim().Hero().level = 35;
    quenby::HelpWorld().hasGuild = true;
    quenby::HelpWorld().guideLists[35] = {
        {5, 0, 101, L"新手必读"}, {2, 0, 103, L"加入帮派"}, {5, 0, 103, L"新手必读"}};
    tb.Wnd().ShowFrame(L"RecomFrame", true, true);
    auto* grid = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("RecomFrame/Grid"));
    EXPECT_EQ(grid->StreamOut(), L" 新手必读:\n点击地面即可行走。找村长接取第一个任务。\n打开任务日志查看任务。\n");
    // A link in the list is followed by the help book: the window link opens the quest log.
    bool found = false;
    // At least one run must be a window-opening link, the kind the help book follows to open the
    // quest log.
    for (const CEGUI::STRU_RICH_ITEM& run : grid->GetItems())
        found |= run.type == FORMAT_OPENUI;
    EXPECT_TRUE(found);
    ASSERT_TRUE(tb.Click("RecomFrame/CloseButton"));
    EXPECT_FALSE(tb.Shown(L"RecomFrame"));
    // The help book's guide page lists the same on every show.
    tb.Wnd().ShowFrame(L"HelpDocFrame", true, true);
    // The guide page is compared with the grid text captured from the recommendation window, which
    // is closed by now.
    EXPECT_EQ(dynamic_cast<CEGUI::CRichEdit*>(tb.Window("HelpDocFrame/RichText_0"))->StreamOut(), grid->StreamOut());
}

}  // namespace

namespace {

// The text travels as a raw pointer in the message value, so it must outlive the publish; the
// string literals used here do.
void Scenario(CTestbed& tb, const wchar_t* text) {
    tb.Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(text));
}

TEST_F(HelpRollTest, DemoScenariosPublishWhatTheGameWould) {
    Scenario(tb, L"story 9001|风起了");
    EXPECT_TRUE(tb.Shown(L"PlayDramaFrame"));
    tb.Wnd().ShowFrame(L"PlayDramaFrame", false, true);

    // Only hours and minutes are compared (1200), since the seconds drift with the real clock
    // between the scenario and the check.
    Scenario(tb, L"servertime 12:00:05");
    const std::time_t server = std::time(nullptr) + quenby::Items().serverTimeOffset;
    std::tm local{};
    localtime_r(&server, &local);
    EXPECT_EQ(local.tm_hour * 100 + local.tm_min, 1200);
    const int64_t offset = quenby::Items().serverTimeOffset;
    // Hour 25 is rejected, so the offset read just before must be unchanged.
    Scenario(tb, L"servertime 25:00:00");  // refused: the clock stays
    EXPECT_EQ(quenby::Items().serverTimeOffset, offset);

    // Maps TestFrameA to id 9, so showing that frame is then counted under id 9.
    Scenario(tb, L"rollhelp TestFrameA|9|帮助");
    tb.Wnd().ShowFrame(L"TestFrameA", true, true);
    EXPECT_EQ(Roll()->GetOpenWindows().count(9), 1u);

    Scenario(tb, L"lookpage 第一章|很久以前|0");
    EXPECT_TRUE(tb.Shown(L"LookFrame"));
}

}  // namespace
