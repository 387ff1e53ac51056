// The activity calendar against a small schedule file and an injected clock: time texts, colours by
// the current hour (server time), the day test, the hour and level filters, the description and
// the rolling notices' activity link.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/common/ActivitySchedule.h"
#include "frames/npc/ActivityFrame.h"
#include "quenby/SimExit.h"
#include "quenby/SimItems.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Returns the most recent hint, or an empty string when there are none, so a comparison fails
// instead of indexing an empty vector.
std::wstring LastHint(CTestbed& tb) {
    const std::vector<std::wstring> hints = tb.Hints();
    return hints.empty() ? std::wstring() : hints.back();
}

// descID links a schedule entry to an activity's desc value. Entry 1 has an empty date and is
// listed. The date 3 matches the clock's Tuesday and 5 does not. Entry 4 lists nine days, of which
// only seven are kept. The desc3 markup is escaped so that the NPC and item tags survive XML and
// show up as links in the description.
const char* const kSchedule = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <activity descID="1" name="答题" date="" lv_b="10" lv_e="120" req="无" desc3="去找&lt;npc map=1001 id=20&gt;村长&lt;/npc&gt;答题"/>
  <activity descID="2" name="夜猎" date="3" lv_b="30" lv_e="120" req="组队" desc3="夜猎"/>
  <activity descID="3" name="钓鱼" date="5" lv_b="1" lv_e="120" req="" desc3="钓到&lt;item id=8001&gt;回春丹&lt;/item&gt;"/>
  <activity descID="4" name="押镖" date="1,2,3,4,5,6,7,1,2" lv_b="1" lv_e="10" req="" desc3="押镖" begintxt="押镖开始"/>
</root>
)";

// Tuesday 10 March 2026, local time.
std::time_t Local(int hour, int minute) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from zero; tm_isdst -1 lets mktime decide daylight
    // saving, so the hour stays as written in local time.
    tm.tm_year = 126;
    tm.tm_mon = 2;
    tm.tm_mday = 10;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void ClickAt(CTestbed& tb, int x, int y) {
    // x goes in the low 16 bits and y in the high 16 bits, as a mouse message's lParam expects.
    const LPARAM at = static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF));
    tb.MoveMouse(x, y);
    // The press and release go straight into the manager's window procedure, so the click is
    // handled as real mouse input at the point just moved to.
    tb.Mgr().WndProc(nullptr, WM_LBUTTONDOWN, 0, at);
    tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, at);
}

class ActivityFrameTest : public ::testing::Test {
public:
    ActivityFrameTest()
        : tb([] {
              CTestbed::Options options;
              // The prepare hook writes the small schedule into the testbed's folder as
              // Activity.xml, which the frame reads instead of a full table.
              options.prepare = [](const std::string& dir) {
                  CTestbed::WriteFile(dir + "/data/cfg/Activity.xml", kSchedule);
              };
              return options;
          }()) {}
    void SetUp() override {
        tb.Sim().State().state = 0;
        tb.Sim().Hero().level = 20;
        // The activity clock is pinned at 14:30 local time, so the current/later/over tests do not
        // depend on the real time.
        SetActivityClock([] { return static_cast<int64_t>(Local(14, 30)); });
        quenby::SimExitSummary& lists = quenby::ExitSummary();
        Add(601, 1, 14, 0, 15, 0);  // now
        Add(602, 2, 16, 0, 17, 0);  // later today, on its day
        Add(603, 3, 16, 0, 17, 0);  // not on a Tuesday
        Add(604, 4, 10, 0, 11, 0);  // over, with a begin text
        Add(605, 9, 0, 0, 23, 59);  // no schedule entry
        // days[0] lists every activity, including 603, which the day test must drop. Selecting tab
        // 1 lists the days[1] ids, and ActivityList2 holds the single days[2] row.
        lists.days[0] = {601, 602, 603, 604, 605};
        lists.days[1] = {602};
        lists.days[2] = {601};
    }
    // The clock hook is reset so the injected clock does not leak into other tests.
    void TearDown() override { SetActivityClock({}); }
    void Add(uint32_t id, uint32_t desc, int h1, int m1, int h2, int m2) {
        STRU_ACTIVITY_ENTRY entry = quenby::MakeSimActivity(id, L"活动" + std::to_wstring(id),
                                                            static_cast<uint32_t>(Local(h1, m1)), desc);
        // MakeSimActivity takes only the start, so the end is set after it; both are stored as
        // 32-bit seconds.
        entry.dwEndTime = static_cast<uint32_t>(Local(h2, m2));
        quenby::ExitSummary().activities[id] = entry;
    }
    KZ::CActivityFrame* Open() {
        tb.Wnd().ShowFrame(L"ActivityFrame", true, true);
        // false here because Open has just shown the frame, so the dialog should already exist.
        return dynamic_cast<KZ::CActivityFrame*>(tb.Wnd().GetDlg(L"ActivityFrame", false));
    }
    // Each row as "time|name|levels|requirement@colour".
    std::vector<std::wstring> Rows(const std::string& path) {
        // A row's colour is that of its last column that has an item, since each item overwrites
        // it. Empty columns add only the separator. A missing list gives no rows.
        std::vector<std::wstring> rows;
        auto* list = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window(path));
        if (!list)
            return rows;
        for (CEGUI::uint r = 0; r < list->getRowCount(); ++r) {
            std::wstring row;
            uint32_t colour = 0;
            for (CEGUI::uint c = 0; c < list->getColumnCount(); ++c) {
                auto* item = dynamic_cast<CEGUI::ListboxTextItem*>(list->getItemAtGridReference(CEGUI::MCLGridRef(r, c)));
                if (c)
                    row += L"|";
                if (item) {
                    row += FromGuiString(item->getText());
                    colour = item->getTextColours().d_top_left.getARGB();
                }
            }
            wchar_t hex[16];
            std::swprintf(hex, 16, L"@%08X", colour);
            rows.push_back(row + hex);
        }
        return rows;
    }
    // Clicks the description's run that shows the given characters, where it is drawn.
    bool ClickLink(const std::wstring& label) {
        auto* edit = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("ActivityFrame/ActivityDesc"));
        const std::wstring text = edit ? edit->StreamOut() : std::wstring();
        // The label's position in the plain text identifies the run to click, and each run's start
        // and length are in the same plain-text indices.
        const size_t at = text.find(label);
        if (at == std::wstring::npos)
            return false;
        const CEGUI::Rectf area = edit->getUnclippedOuterRect().get();
        // The edit is scanned in 2-pixel steps and the first point whose run covers the label is
        // clicked in screen coordinates. The helper returns false if the text lacks the label or
        // no drawn point is found.
        for (float y = 1; y < area.getHeight(); y += 2)
            for (float x = 1; x < area.getWidth(); x += 2) {
                const int index = edit->GetItemAt(CEGUI::Vector2f(x, y));
                if (index < 0)
                    continue;
                const CEGUI::STRU_RICH_ITEM& run = edit->GetItems()[static_cast<size_t>(index)];
                if (run.start <= at && at < run.start + run.length) {
                    ClickAt(tb, static_cast<int>(area.left() + x), static_cast<int>(area.top() + y));
                    return true;
                }
            }
        return false;
    }
    CTestbed tb;
};

TEST_F(ActivityFrameTest, ListsTimesColoursAndTheDayTest) {
    KZ::CActivityFrame* calendar = Open();
    ASSERT_NE(calendar, nullptr);
    // 601 is running at 14:30, 602 comes later, 604 is over and shows its begin text instead of a
    // time, and 605, having no schedule entry, shows all-day with no levels. 603 is missing
    // because its date 5 is not this weekday. Each state gets its own colour.
    const std::vector<std::wstring> expected = {
        L"14:00-15:00|答题|10-120|无@FF00FF50",
        L"16:00-17:00|夜猎|30-120|组队@FFFF0103",
        L"押镖开始|押镖|1-10|@FFC8E3E9",
        L"全天|活动605||@FF00FF50",
    };
    EXPECT_EQ(Rows("ActivityFrame/ActivityList1"), expected);
    EXPECT_EQ(Rows("ActivityFrame/ActivityList2"), std::vector<std::wstring>{L"03-10|答题@FF00FF50"});
    // The first row's id is selected on opening, and the description shows its desc3 text with the
    // tags reduced to their link text.
    EXPECT_EQ(calendar->GetSelectedActivity(), 601u) << "the first listed id";
    auto* desc = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("ActivityFrame/ActivityDesc"));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->StreamOut(), L"去找村长答题");
    const auto& table = calendar->GetTable();
    const uint8_t firstSeven[7] = {1, 2, 3, 4, 5, 6, 7};
    // Entry 4's nine dates are cut to the first seven, so the two trailing values do not land in
    // the array.
    EXPECT_TRUE(std::equal(firstSeven, firstSeven + 7, table.at(4).dates)) << "entries past the seventh are dropped";
}

TEST_F(ActivityFrameTest, TheServerClockDecidesTheHour) {
    // A two-hour server offset turns local 14:30 into 16:30, so the colours follow the server's
    // hour: 601 is over and 602 is running.
    quenby::Items().serverTimeOffset = 2 * 3600;
    Open();
    const std::vector<std::wstring> rows = Rows("ActivityFrame/ActivityList1");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], L"14:00-15:00|答题|10-120|无@FFC8E3E9") << "16:30 on the server: over";
    EXPECT_EQ(rows[1], L"16:00-17:00|夜猎|30-120|组队@FF00FF50");
}

TEST_F(ActivityFrameTest, FiltersByHourAndLevel) {
    Open();
    // With the level filter on at hero level 20, 602 (from 30) and 604 (up to 10) drop out, and so
    // does 605, which has no level range from the schedule.
    tb.Click("ActivityFrame/THVideoChk2");
    EXPECT_EQ(Rows("ActivityFrame/ActivityList1"),
              std::vector<std::wstring>{L"14:00-15:00|答题|10-120|无@FF00FF50"})
        << "level 20: too low for 30, too high for 10, the unlisted one passed over";
    tb.Click("ActivityFrame/THVideoChk2");
    // With only the hour filter on, 601 is the only row left.
    tb.Click("ActivityFrame/THVideoChk1");
    EXPECT_EQ(Rows("ActivityFrame/ActivityList1"),
              std::vector<std::wstring>{L"14:00-15:00|答题|10-120|无@FF00FF50"});
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window("ActivityFrame/TabCtrl"));
    ASSERT_NE(tabs, nullptr);
    tabs->setSelectedTabAtIndex(1);
    auto* hour = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("ActivityFrame/THVideoChk1"));
    EXPECT_FALSE(hour->isSelected()) << "another tab drops the hour filter";
    // On tab 1 only 602 is listed, in the colour 601 shows once it is over.
    EXPECT_EQ(Rows("ActivityFrame/ActivityList1"), std::vector<std::wstring>{L"16:00-17:00|夜猎|30-120|组队@FFC8E3E9"});
}

TEST_F(ActivityFrameTest, HiddenItIgnoresTheListMessageAndALinkSelectsAnActivity) {
    KZ::CActivityFrame* calendar = Open();
    ASSERT_NE(calendar, nullptr);
    // Hiding the frame first shows that the list message below is ignored: the list keeps its four
    // rows even though days[0] now holds only 602.
    tb.Wnd().ShowFrame(L"ActivityFrame", false, true);
    quenby::ExitSummary().days[0] = {602};
    tb.Publish(0x2004D7, 0x80000000u);
    EXPECT_EQ(Rows("ActivityFrame/ActivityList1").size(), 4u);
    // A selection made while hidden must survive showing the frame, which then fills the
    // description for 602.
    calendar->SetSelectedActivity(602);
    tb.Wnd().ShowFrame(L"ActivityFrame", true, true);
    EXPECT_EQ(calendar->GetSelectedActivity(), 602u);
    auto* desc = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("ActivityFrame/ActivityDesc"));
    EXPECT_EQ(desc->StreamOut(), L"夜猎");
    tb.Sim().SetHintText(7001, L"活动列表获取失败");
    // A message carrying a text id instead of the flag value is shown as the hint with that id.
    tb.Publish(0x2004D7, 7001);
    EXPECT_EQ(LastHint(tb), L"活动列表获取失败");
}

// The description's links: an NPC's place shows where the map knows it, and the hero walks there
// either way; an item's tip carries the durability its template names.
TEST_F(ActivityFrameTest, DescriptionLinksShowWhereTheNpcStandsAndTheItemsDurability) {
    // Map 1001 gets a name so the placed case can show it in the tooltip.
    tolvane::AddMap(1001, L"新手村");
    KZ::CActivityFrame* calendar = Open();
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(calendar->GetSelectedActivity(), 601u);
    CEGUI::Window* desc = tb.Window("ActivityFrame/ActivityDesc");
    struct Case {
        const char* what;
        bool placed;
        const wchar_t* tooltip;
    };
    // Without a known place the tooltip stays empty; once PlaceNpc is called it reads map
    // name(x,y). In both cases the click asks the hero to walk, with the NPC id first and the map
    // second, as written in the link.
    for (const Case& c : {Case{"an NPC the map does not know", false, L""}, Case{"a placed NPC", true, L"新手村(12,34)"}}) {
        SCOPED_TRACE(c.what);
        if (c.placed)
            tolvane::PlaceNpc(1001, 20, 12, 34);
        // Requests are cleared each pass, so each case sees only its own walk request.
        tb.Sim().ClearRequests();
        ASSERT_TRUE(ClickLink(L"村长"));
        EXPECT_EQ(FromGuiString(desc->getTooltipText()), c.tooltip);
        EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IHero::MoveToNpc(20,1001)"});
    }

    quenby::SimItemTemplate herb;
    herb.name = L"回春丹";
    // Durability is given in the template's attributes, and the tip data carries the same pair
    // next to another attribute, so the tooltip must take 50 as both current and maximum.
    herb.attribs[36] = 50;
    STRU_GAME_ITEM_DATA tip;
    tip.attribs = {{131, 33}, {36, 50}};
    tip.templateId = 8001;
    tip.name = L"回春丹";
    herb.tipData = tip;
    quenby::Items().templates[8001] = herb;
    // The frame is hidden before switching to 603 and then shown again, so the description is
    // rebuilt from 603's schedule entry and contains the item link.
    tb.Wnd().ShowFrame(L"ActivityFrame", false, true);
    calendar->SetSelectedActivity(603);
    tb.Wnd().ShowFrame(L"ActivityFrame", true, true);
    ASSERT_TRUE(ClickLink(L"回春丹"));
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    const std::wstring info = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TootlipsFrame/InfoPane"))->StreamOut();
    EXPECT_NE(info.find(L"耐久：50/50"), std::wstring::npos) << "the template's durability, not 0/50";
}

}  // namespace
