// The activity schedule (reading, today's activities) and the rolling notice bar that announces them,
// driven by the normal state's update with a clock the tests set.
#include <gtest/gtest.h>

#include <ctime>

#include <CEGUI/CEGUI.h>

#include "../bars/StubFrames.h"
#include "DialogSupport.h"
#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "Testbed.h"
#include "frames/common/ActivitySchedule.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/RollMsgFrame.h"
#include "public/Trevalle/XmlDoc.h"
#include "quenby/SimHelp.h"
#include "quenby/SimItems.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Converts wide text to the GUI string's narrow bytes, so names read from the XML can be joined
// into the narrow strings the cases expect.
std::string U8(const std::wstring& text) { return ToGuiString(text).c_str(); }

// Renders the table as one line in the table's own order: "id:name", then for the roll-notice
// reader the type and first notice as hour:minute x count / interval, then every date followed by
// a comma, then "b=" and "p=" only when those texts are non-empty. Text that fails to parse gives
// "unreadable", so it cannot be mistaken for an empty table, which gives "".
std::string Read(const char* xml, EActivityReader reader = EActivityReader::RollNotice) {
    CXmlDoc doc;
    if (!doc.LoadFromText(xml))
        return "unreadable";
    ActivityTable table;
    ReadActivities(doc, reader, table);
    std::string out;
    for (const auto& [id, a] : table) {
        out += (out.empty() ? "" : " ") + std::to_string(id) + ":" + U8(a.name);
        if (reader == EActivityReader::RollNotice)
            out += " t" + std::to_string(a.type) + " " + std::to_string(a.notice1Hour) + ":" +
                   std::to_string(a.notice1Minute) + "x" + std::to_string(a.notice1Count) + "/" +
                   std::to_string(a.notice1Interval);
        out += " d";
        for (uint8_t d : a.dates)
            out += std::to_string(d) + ",";
        if (!a.beginText.empty())
            out += " b=" + U8(a.beginText);
        if (!a.picture.empty())
            out += " p=" + U8(a.picture);
    }
    return out;
}

// Each case feeds one XML text to one reader. The expectations pin the conversions: a time without
// a colon leaves 255:255, and numbers wrap to 8 bits, so times1 300 becomes 44 (300 - 256) and
// type 257 becomes 1. Only seven date pieces are kept.
TEST(ActivityScheduleTest, RecordsAreReadByTheTraversal) {
    struct Case {
        const char* name;
        const char* xml;
        EActivityReader reader;
        const char* expected;
    } cases[] = {
        {"no root", "<other><activity descID='1'/></other>", EActivityReader::RollNotice, ""},
        {"all notice fields",
         "<root><activity descID='3' name='A' type='1' date='2,4,6' noticetime1='20:30' times1='3' "
         "frequency1='10' pic='a.png' begintxt='go'/></root>",
         EActivityReader::RollNotice, "3:A t1 20:30x3/10 d2,4,6,0,0,0,0, p=a.png"},
        {"nine date pieces keep seven",
         "<root><activity descID='1' date='1,2,3,4,5,6,7,8,9'/></root>", EActivityReader::RollNotice,
         "1: t0 255:255x0/0 d1,2,3,4,5,6,7,"},
        {"a time without colon and numbers past 8 bits", "<root><activity descID='1' type='257' "
         "noticetime1='20' times1='300'/></root>", EActivityReader::RollNotice, "1: t1 255:255x44/0 d0,0,0,0,0,0,0,"},
        {"a visited element is skipped, later ones read",
         "<root><activity descID='1' IsVisited='false'/><activity descID='2'/></root>", EActivityReader::Summary,
         "2: d0,0,0,0,0,0,0,"},
        {"another element ends the reading",
         "<root><activity descID='1'/><event/><activity descID='2'/></root>", EActivityReader::Summary,
         "1: d0,0,0,0,0,0,0,"},
        {"the later of two ids wins",
         "<root><activity descID='5' name='old'/><activity descID='5' name='new'/></root>",
         EActivityReader::Summary, "5:new d0,0,0,0,0,0,0,"},
        {"the calendar reads dates and the opening text but no notices",
         "<root><activity descID='4' name='C' date='32' noticetime1='10:00' begintxt='go' pic='p'/></root>",
         EActivityReader::Calendar, "4:C d32,0,0,0,0,0,0, b=go"},
    };
    // The trace names the failing case, since all cases share one expectation line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.xml, c.reader), c.expected);
    }
}

// Type 0 matches any day. Type 1 dates 2, 4 and 6 match weekdays 1 and 3 but not 2, and a 0 ends
// the list early. Type 2 date 32 matches a Monday only on days 15 to 21. The one type 3 case is
// false.
TEST(ActivityScheduleTest, TodayFollowsTypeWeekdayAndWeekOfMonth) {
    struct Case {
        uint8_t type;
        std::vector<uint8_t> dates;
        int wday;  // 0 Sunday
        int mday;
        bool today;
    } cases[] = {
        {0, {}, 3, 9, true},
        {1, {2, 4, 6}, 1, 9, true},    // Monday
        {1, {2, 4, 6}, 3, 9, true},    // Wednesday
        {1, {2, 4, 6}, 2, 9, false},   // Tuesday
        {1, {2, 0, 3}, 2, 9, false},   // a 0 ends the list
        {1, {1, 7}, 0, 9, true},       // Sunday
        {2, {32}, 1, 15, true},        // the Monday of days 15-21
        {2, {32}, 1, 21, true},
        {2, {32}, 1, 22, false},
        {2, {32}, 1, 14, false},
        {2, {32}, 2, 16, false},
        {3, {1}, 0, 1, false},
    };
    for (const Case& c : cases) {
        // Only the first dates are written, so a shorter list leaves the remaining slots as the
        // record's defaults.
        STRU_ACTIVITY_INFO info;
        info.type = c.type;
        for (size_t i = 0; i < c.dates.size(); ++i)
            info.dates[i] = c.dates[i];
        // Only weekday and day of month are set, so each expectation rests on those two fields
        // alone.
        std::tm local{};
        local.tm_wday = c.wday;
        local.tm_mday = c.mday;
        SCOPED_TRACE(std::to_string(c.type) + " wday " + std::to_string(c.wday) + " mday " + std::to_string(c.mday));
        EXPECT_EQ(IsActivityToday(info, local), c.today);
    }
}

// The clock value read by the function the fixture installs; At changes it before each update.
int64_t g_now = 0;

// Converts a local wall-clock time in the fixed year to epoch seconds. A tm_isdst of -1 lets
// mktime decide daylight saving, so the hour given is the hour seen locally.
int64_t LocalTime(int mon, int day, int hour, int min, int sec) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

// 14 December 2026 is a Monday.
const char* kSchedule =
    "<?xml version='1.0' encoding='UTF-8'?><root>"
    "<activity descID='10' name='A' type='0' noticetime1='20:30' times1='3' frequency1='10' "
    "desc1='&lt;txt&gt;A1 &lt;help id=10&gt;calendar&lt;/help&gt;&lt;/txt&gt;' pic='a.png'/>"
    "<activity descID='20' name='B' type='1' date='2' noticetime1='20:30' times1='0' frequency1='0' "
    "desc1='B1 &lt;match&gt;match&lt;/match&gt;' noticetime2='21:00' times2='1' frequency2='5' desc2='B2' "
    "pic=''/>"
    "<activity descID='30' name='C' type='1' date='3' noticetime1='20:30' times1='1' frequency1='1' "
    "desc1='not today'/>"
    "<activity descID='40' name='D' type='0' noticetime1='20' noticetime2='22:00' times2='1' frequency2='5' "
    "desc2='D2' pic='d.png'/>"
    "</root>";

// The clock is installed and set to 20:29:50 before the GUI state change. The roll frame is
// created on that change and keeps the activities of the clock's day.
class RollMsgTest : public ::testing::Test {
protected:
    RollMsgTest() : tb(Options()) {
        SetActivityClock([] { return g_now; });
        g_now = LocalTime(12, 14, 20, 29, 50);
        quenby::Sim().State().state = 0;
        // The publisher may be absent; subscribing is skipped rather than dereferencing null.
        if (GetGlobalMsgPublisherPtr())
            GetGlobalMsgPublisherPtr()->Subscribe(KZ::CRollMsgFrame::kMsgNoticeEffect, &effects);
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
        tb.Tick();
    }
    // Resets the clock to an empty function so no later test reads this fixture's g_now after it
    // is gone.
    ~RollMsgTest() override {
        if (GetGlobalMsgPublisherPtr())
            GetGlobalMsgPublisherPtr()->Unsubscribe(KZ::CRollMsgFrame::kMsgNoticeEffect, &effects);
        SetActivityClock({});
    }
    // Wraps the stub setup so CountDownWnd is still stubbed and the schedule is written into the
    // data folder afterwards. The lambda captures the old prepare by value so it outlives the
    // local copy.
    static CTestbed::Options Options() {
        CTestbed::Options options = WithStubFrames({"CountDownWnd"});
        auto stubs = options.prepare;
        options.prepare = [stubs](const std::string& dir) {
            stubs(dir);
            CTestbed::WriteFile(dir + "/data/cfg/Activity.xml", kSchedule);
        };
        return options;
    }
    KZ::CRollMsgFrame* Roll() { return dynamic_cast<KZ::CRollMsgFrame*>(tb.Wnd().GetDlg(L"RollMsgFrame", false)); }
    // Each call is exactly one update at the given time, by default on the 14th.
    void At(int hour, int min, int sec, int day = 14) {
        g_now = LocalTime(12, day, hour, min, sec);
        tb.Tick();
    }
    std::wstring Content() {
        return dynamic_cast<CEGUI::CRichEdit*>(tb.Window("RollMsgFrame/Content"))->StreamOut();
    }
    // Ids of the texts now on the bar, comma-joined, "" when none stand.
    std::string Standing() {
        std::string out;
        for (const auto& entry : Roll()->GetMessages())
            out += (out.empty() ? "" : ",") + std::to_string(entry.first);
        return out;
    }
    std::vector<std::wstring> Effects() { return effects.names; }
    // The picture's name lives only during the call: it is copied on arrival.
    struct CEffectRecorder : IMessageResponder {
        std::vector<std::wstring> names;
        // The name is copied during the call; a zero lparam records an empty name.
        void OnMessage(uint32_t, uintptr_t, uintptr_t l) override {
            names.push_back(l ? reinterpret_cast<const wchar_t*>(l) : L"");
        }
    } effects;
    CTestbed tb;
};

TEST_F(RollMsgTest, TodaysActivitiesAreKeptAtCreation) {
    ASSERT_NE(Roll(), nullptr);
    ASSERT_TRUE(tb.Shown(L"RollMsgFrame"));
    std::string ids;
    for (const auto& entry : Roll()->GetActivities())
        ids += std::to_string(entry.first) + " ";
    // Activity 30 has date 3, which is not this Monday, so it is left out at creation.
    EXPECT_EQ(ids, "10 20 40 ");  // 30 runs on Tuesdays
    EXPECT_FALSE(tb.Window("RollMsgFrame/bg")->isVisible());
}

// At 20:30:00 nothing stands yet; from 20:30:01 both stand. Activity 10 is gone at 20:30:30, while
// 20 stays until 20:31:00. Repeats of 10 appear one second after 20:40, 20:50 and 21:00 and are
// gone by the next checked second.
TEST_F(RollMsgTest, NoticesRepeatAndLeaveTheBarAfterThirtySeconds) {
    // 10: three repeats every 10 minutes from 20:30; 20 (no repeat) due in the same minute waits its turn.
    struct Step {
        int hour, min, sec;
        const char* standing;
    } steps[] = {
        {20, 30, 0, ""},    {20, 30, 1, "10,20"}, {20, 30, 29, "10,20"}, {20, 30, 30, "20"}, {20, 31, 0, ""},
        {20, 40, 0, ""},    {20, 40, 1, "10"},    {20, 40, 31, ""},      {20, 50, 1, "10"},  {20, 50, 31, ""},
        {21, 0, 0, "10"},   {21, 0, 30, "20"},    {21, 10, 1, ""},
    };
    for (const Step& s : steps) {
        At(s.hour, s.min, s.sec);
        SCOPED_TRACE(std::to_string(s.hour) + ":" + std::to_string(s.min) + ":" + std::to_string(s.sec));
        EXPECT_EQ(Standing(), s.standing);
    }
    // Each activity's highlight is asked once per notice window; 20 has no picture.
    EXPECT_EQ(Effects(), std::vector<std::wstring>{L"a.png"});
}

// The bar joins the standing texts with their markup stripped; the help and match tags leave only
// their inner words.
TEST_F(RollMsgTest, TheBarShowsTheStandingTextsAndHidesElevenSecondsAfterTheLast) {
    At(20, 30, 1);
    EXPECT_TRUE(tb.Window("RollMsgFrame/bg")->isVisible());
    EXPECT_EQ(Content(), L"A1 calendarB1 match");
    At(20, 30, 31);
    EXPECT_EQ(Content(), L"B1 match");
    At(20, 31, 1);  // the last leaves 30 seconds after the refresh that showed it
    EXPECT_FALSE(tb.Window("RollMsgFrame/bg")->isVisible());
    EXPECT_EQ(Content(), L"");
    // Shown late in its minute, the next notice leaves on the next update; less than 11 seconds after
    // the refresh that showed it, the bar keeps its text until the next change.
    At(20, 40, 40);
    EXPECT_EQ(Content(), L"A1 calendar");
    At(20, 40, 45);
    EXPECT_EQ(Standing(), "");
    EXPECT_TRUE(tb.Window("RollMsgFrame/bg")->isVisible());
    EXPECT_EQ(Content(), L"A1 calendar");
}

TEST_F(RollMsgTest, SecondWindowReplacesOnlyAnExistingNotice) {
    At(20, 30, 1);
    // Only an existing notice of 20 takes its second window's number and text, so "B2" replaces
    // "B1" under the same id.
    At(21, 0, 0);  // 20's second window: its first notice is replaced
    ASSERT_TRUE(Roll()->GetNotices().count(20));
    EXPECT_EQ(Roll()->GetNotices().at(20).number, 2);
    At(21, 0, 1);
    EXPECT_EQ(Roll()->GetMessages().count(20), 1u);
    EXPECT_EQ(Roll()->GetMessages().at(20), L"B2");
    // 40's first time, "20", has no colon, so there is no first window, and its 22:00 window adds
    // nothing.
    At(22, 0, 1);  // 40 has no first window, so its second makes no notice
    EXPECT_EQ(Roll()->GetNotices().count(40), 0u);
    EXPECT_EQ(Effects(), std::vector<std::wstring>{L"a.png"});
}

TEST_F(RollMsgTest, EmptyingTheBarMakesAFreshNoticeWithoutASecondHighlight) {
    At(20, 30, 1);
    ASSERT_EQ(Effects().size(), 1u);
    // Emptying the bar drops every standing message before the next update.
    Roll()->ResetContent();
    EXPECT_TRUE(Roll()->GetMessages().empty());
    At(20, 33, 20);
    ASSERT_TRUE(Roll()->GetNotices().count(10));
    // The fresh notice is due at the start of the current minute, 20:33:00, not at its second.
    EXPECT_EQ(Roll()->GetNotices().at(10).dueTime, KZ::RollTimeKey(ActivityLocalTime(LocalTime(12, 14, 20, 33, 0))));
    EXPECT_EQ(Standing(), "10");
    EXPECT_EQ(Effects().size(), 1u);
}

// A non-null lparam shows the panel with that formatted text; zero hides it and empties the text.
TEST_F(RollMsgTest, DescriptionPanelFollowsTheGameLogic) {
    CFormatText desc;
    STRU_FORMAT_TEXT run;
    run.colour = 0xFFFFFFFFu;
    desc.AppendString(run, L"活动说明");
    tb.Publish(KZ::CRollMsgFrame::kMsgDescription, reinterpret_cast<uintptr_t>(&desc));
    EXPECT_TRUE(tb.Window("RollMsgFrame/bg2")->isVisible());
    EXPECT_EQ(dynamic_cast<CEGUI::CRichEdit*>(tb.Window("RollMsgFrame/Desc"))->StreamOut(), L"活动说明");
    tb.Publish(KZ::CRollMsgFrame::kMsgDescription, 0);
    EXPECT_FALSE(tb.Window("RollMsgFrame/bg2")->isVisible());
    EXPECT_EQ(dynamic_cast<CEGUI::CRichEdit*>(tb.Window("RollMsgFrame/Desc"))->StreamOut(), L"");
}

TEST_F(RollMsgTest, LinksOpenTheCalendarOrTheMatchCountdown) {
    tb.Sim().SetHintText(21106, L"没有比赛");
    At(20, 30, 1);
    // A click on the match link of the standing text, with no match waiting.
    auto* edit = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("RollMsgFrame/Content"));
    // The character offset of the link word in the rendered text is where the click must land.
    const size_t at = edit->StreamOut().find(L"match");
    ASSERT_NE(at, std::wstring::npos);
    const CEGUI::Rectf area = edit->getUnclippedOuterRect().get();
    bool clicked = false;
    // Scans the edit box every two pixels for an item whose range covers that offset and clicks
    // its screen point once.
    for (float y = 1; y < area.getHeight() && !clicked; y += 2)
        for (float x = 1; x < area.getWidth() && !clicked; x += 2) {
            const int index = edit->GetItemAt(CEGUI::Vector2f(x, y));
            if (index >= 0 && edit->GetItems()[index].start <= at && at < edit->GetItems()[index].start + edit->GetItems()[index].length) {
                ClickAt(tb, static_cast<int>(area.left() + x), static_cast<int>(area.top() + y));
                clicked = true;
            }
        }
    ASSERT_TRUE(clicked);
    // With no match waiting, the match link shows the server's hint 21106.
    EXPECT_EQ(tb.Hints(), std::vector<std::wstring>{L"没有比赛"});

    // Each case calls HandleLink directly after hiding both target windows. The cases fix which
    // link types are consumed, given the state, match state and guild manager, and which window
    // they open.
    struct Case {
        const char* name;
        uint8_t type;
        int state;
        int match;
        bool guild;
        bool consumed;
        const wchar_t* opens;
    } cases[] = {
        {"activity link", FORMAT_INSIDEID_LINK, 0, 0, true, true, L"ActivityFrame"},
        {"match waiting", FORMAT_GOTOMATCH, 0, 1, true, true, L"CountDownWnd"},
        {"match in battle", FORMAT_GOTOMATCH, 1, 1, true, false, nullptr},
        {"match without guild manager", FORMAT_GOTOMATCH, 0, 1, false, true, nullptr},
        {"npc link", FORMAT_NPC_LINK, 0, 0, true, true, nullptr},
        {"window link", FORMAT_OPENUI, 0, 0, true, true, nullptr},
        {"plain text", FORMAT_TEXT, 0, 0, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tb.Wnd().ShowFrame(L"ActivityFrame", false, true);
        tb.Wnd().ShowFrame(L"CountDownWnd", false, true);
        quenby::Sim().State().state = c.state;
        quenby::World().guildMatchState = c.match;
        quenby::World().guildMgrPresent = c.guild;
        STRU_FORMAT_TEXT link(c.type);
        EXPECT_EQ(Roll()->HandleLink(link), c.consumed);
        if (c.opens) {
            EXPECT_TRUE(tb.Wnd().IsFrameVisible(c.opens, false));
        }
    }
    // Restores the state so later code sees the setup's value.
    quenby::Sim().State().state = 0;
}

}  // namespace

namespace {

TEST_F(RollMsgTest, TheScheduleRunsOnTheServerClock) {
    // With the server an hour ahead, 19:30:01 local is 20:30:01 by the schedule, so the same two
    // notices stand as in the local-clock case.
    quenby::Items().serverTimeOffset = 3600;  // the server is an hour ahead
    At(19, 30, 1);
    EXPECT_EQ(Standing(), "10,20");
}

}  // namespace
