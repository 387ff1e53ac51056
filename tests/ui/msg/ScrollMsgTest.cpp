// Scrolling messages on a test clock: records wait for their start, cross the strip, park, cross
// again after their interval and leave once expired and out of sight.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "Mgr/MsgIds.h"
#include "MsgSupport.h"
#include "frames/npc/ActivityFrame.h"
#include "quenby/SimExit.h"
#include "wnd/ScrollMsgMgr.h"
#include "wnd/WndMgr.h"

namespace {

STRU_ROLL_MSG_RECORD Roll(uint32_t id, int32_t start, int32_t end, int32_t minutes, const wchar_t* text,
                          uint8_t op = 0) {
    STRU_ROLL_MSG_RECORD record{};
    record.dwId = id;
    record.nStartTime = start;
    record.nEndTime = end;
    record.nInterval = minutes;
    std::wcsncpy(record.szText, text, 51);
    record.byOperation = op;
    return record;
}

struct CScrollFixture {
    CTestbed tb;
    CGuiScrollMsgMgr* scroll;
    int64_t now = 1000;
    CScrollFixture() : scroll(tb.Mgr().GetScrollMsgMgr()) {
        scroll->SetClock([this] { return now; });
    }
    ~CScrollFixture() { scroll->SetClock([] { return static_cast<int64_t>(std::time(nullptr)); }); }
    void List(std::vector<STRU_ROLL_MSG_RECORD> records, uint32_t kind = 0x80000000u) {
        auto list = std::make_unique<STRU_ROLL_MSG_LIST>();
        std::memset(list.get(), 0, sizeof(STRU_ROLL_MSG_LIST));
        list->dwKind = kind;
        list->byCount = static_cast<uint8_t>(records.size());
        for (size_t i = 0; i < records.size() && i < STRU_ROLL_MSG_LIST::kMaxRecords; ++i)
            list->records[i] = records[i];
        tb.Publish(MSG_SCROLL_MSG_LIST, 0, Ptr(list.get()));
    }
    void Change(std::vector<STRU_ROLL_MSG_RECORD> records) {
        auto change = std::make_unique<STRU_ROLL_MSG_CHANGE>();
        std::memset(change.get(), 0, sizeof(STRU_ROLL_MSG_CHANGE));
        change->byCount = static_cast<uint8_t>(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            change->records[i] = records[i];
        tb.Publish(MSG_SCROLL_MSG_CHANGE, 0, Ptr(change.get()));
    }
};

TEST(ScrollMsg, ListsReplaceTheSetAndDropRepeatedIds) {
    CScrollFixture f;
    f.List({Roll(7, 900, 5000, 1, L"甲"), Roll(7, 900, 5000, 1, L"乙"), Roll(8, 2000, 5000, 1, L"丙")});
    ASSERT_EQ(f.scroll->Waiting().size(), 2u);
    EXPECT_EQ(std::wstring(f.scroll->Waiting()[0].szText), L"甲");
    EXPECT_TRUE(f.tb.Shown(L"MsgCoverFrame") || f.tb.Window("MsgCoverFrame") != nullptr);
    f.tb.Tick(16);
    ASSERT_EQ(f.scroll->Running().size(), 1u);  // 8 starts later
    EXPECT_EQ(f.scroll->Running().front()->m_dwId, 7u);
    EXPECT_NE(f.tb.Window("7ScrollMsgFrame"), nullptr);
    f.now = 2000;
    f.tb.Tick(16);
    EXPECT_EQ(f.scroll->Running().size(), 2u);
    // The second starts 30 pixels behind the rightmost running message.
    const CGuiScrollMsg* first = f.scroll->Running().front();
    const CGuiScrollMsg* second = f.scroll->Running().back();
    EXPECT_GE(second->m_nX, first->m_nX + first->m_nWidth + 30 - 2);

    // Another kind is ignored; a count past the bound is refused.
    f.List({Roll(9, 0, 5000, 1, L"丁")}, 5);
    EXPECT_EQ(f.scroll->Running().size(), 2u);
    auto big = std::make_unique<STRU_ROLL_MSG_LIST>();
    std::memset(big.get(), 0, sizeof(STRU_ROLL_MSG_LIST));
    big->dwKind = 0x80000000u;
    big->byCount = STRU_ROLL_MSG_LIST::kMaxRecords + 1;
    f.tb.Publish(MSG_SCROLL_MSG_LIST, 0, Ptr(big.get()));
    EXPECT_EQ(f.scroll->Running().size(), 2u);
    f.List({});
    EXPECT_TRUE(f.scroll->Running().empty());
}

TEST(ScrollMsg, MessagesCrossParkAndReturnAfterTheirInterval) {
    CScrollFixture f;
    f.List({Roll(11, 0, 100000, 0, L"公告")});
    f.tb.Tick(16);
    ASSERT_EQ(f.scroll->Running().size(), 1u);
    CEGUI::Window* cover = f.tb.Window("MsgCoverFrame");
    ASSERT_NE(cover, nullptr);
    cover->setID(40);  // 40 pixels a step
    CGuiScrollMsg* msg = f.scroll->Running().front();
    const int32_t startX = msg->m_nX;
    f.tb.Tick(16);
    EXPECT_EQ(msg->m_nX, startX - 40);
    int ticks = 0;
    while (!msg->m_bParked && ticks < 200) {
        f.tb.Tick(16);
        ++ticks;
    }
    ASSERT_TRUE(msg->m_bParked);
    // Interval 0: back on the strip with the next second-tick.
    for (int i = 0; i < 70 && msg->m_bParked; ++i)
        f.tb.Tick(16);
    EXPECT_FALSE(msg->m_bParked);
    EXPECT_GT(msg->m_nX, startX - 40);
}

TEST(ScrollMsg, IntervalMinutesBecomeSecondsWithoutOverflow) {
    // Any 32-bit minutes from the game logic: the seconds stay in range and never go negative.
    const std::pair<int32_t, int32_t> kCases[] = {
        {2, 120}, {INT32_MAX / 60, INT32_MAX / 60 * 60}, {INT32_MAX, INT32_MAX / 60 * 60},
        {INT32_MAX / 60 + 1, INT32_MAX / 60 * 60}, {-1, 0}, {INT32_MIN, 0},
    };
    CScrollFixture f;
    uint32_t id = 100;
    for (const auto& [minutes, seconds] : kCases) {
        SCOPED_TRACE(minutes);
        f.List({Roll(++id, 0, 100000, minutes, L"间隔")});
        f.tb.Tick(16);
        ASSERT_EQ(f.scroll->Running().size(), 1u);
        EXPECT_EQ(f.scroll->Running().front()->m_nInterval, seconds);
    }
}

TEST(ScrollMsg, AReplacedMessageTakesOverTheWindowsOfItsRunningId) {
    CScrollFixture f;
    f.List({Roll(7, 0, 100000, 0, L"旧"), Roll(8, 0, 100000, 0, L"别的")});
    f.tb.Tick(16);
    ASSERT_EQ(f.scroll->Running().size(), 2u);
    // Replaced while crossing: one message of the id runs, in the id's window, with the new text.
    f.Change({Roll(7, 0, 100000, 0, L"新")});
    f.tb.Tick(16);
    ASSERT_EQ(f.scroll->Running().size(), 2u);
    const CGuiScrollMsg* seven = nullptr;
    for (const CGuiScrollMsg* msg : f.scroll->Running())
        if (msg->m_dwId == 7)
            seven = msg;
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->m_strText, L"新");
    ASSERT_NE(seven->m_pRoot, nullptr);
    EXPECT_EQ(seven->m_pRoot, f.tb.Window("7ScrollMsgFrame"));
    // The old message is gone with nothing of the id's windows destroyed.
    f.Change({Roll(7, 0, 100000, 0, L"", 1)});
    for (int i = 0; i < 5; ++i)
        f.tb.Tick(16);
    ASSERT_EQ(f.scroll->Running().size(), 2u);
    EXPECT_EQ(f.tb.Window("7ScrollMsgFrame"), seven->m_pRoot);
    EXPECT_TRUE(seven->m_pRoot->isVisible());
}

TEST(ScrollMsg, ExpiredMessagesLeaveOnceOutOfSightAndDoNotRestart) {
    CScrollFixture f;
    f.List({Roll(21, 0, 1500, 0, L"限时")});
    f.tb.Tick(16);
    ASSERT_EQ(f.scroll->Running().size(), 1u);
    f.tb.Window("MsgCoverFrame")->setID(60);
    f.tb.Tick(16);
    f.tb.Tick(16);  // on the strip now
    f.now = 1600;   // past the end
    f.tb.Tick(16);
    ASSERT_EQ(f.scroll->Running().size(), 1u);
    EXPECT_TRUE(f.scroll->Running().front()->m_bExpired);
    for (int i = 0; i < 200 && !f.scroll->Running().empty(); ++i)
        f.tb.Tick(16);
    EXPECT_TRUE(f.scroll->Running().empty());
    // The id stays known: a waiting record of it waits until a change drops the id.
    EXPECT_TRUE(f.scroll->IsIndexed(21));
    f.Change({Roll(21, 0, 5000, 0, L"再来")});
    EXPECT_FALSE(f.scroll->IsIndexed(21));
    f.tb.Tick(16);
    EXPECT_EQ(f.scroll->Running().size(), 1u);
    f.Change({Roll(21, 0, 5000, 0, L"", 1)});
    EXPECT_EQ(f.scroll->Running().size(), 1u);  // a running message keeps running
    EXPECT_TRUE(f.scroll->Waiting().empty());
}

// A press on a running notice opens the calendar on that notice's activity; the activity list is
// asked for again only when the game logic does not know the activity.
TEST(ScrollMsg, APressedNoticeOpensTheCalendarOnItsActivity) {
    CScrollFixture f;
    f.tb.Sim().State().state = 0;
    quenby::ExitSummary().activities[8] = quenby::MakeSimActivity(8, L"钓鱼", 0, 3);
    f.List({Roll(7, 0, 100000, 1, L"答题开始"), Roll(8, 0, 100000, 1, L"钓鱼开始")});
    CEGUI::Window* cover = f.tb.Window("MsgCoverFrame");
    ASSERT_NE(cover, nullptr);
    cover->setID(40);
    const CEGUI::Rectf strip = cover->getUnclippedOuterRect().get();
    struct Case {
        uint32_t id;
        bool asksForTheList;
    };
    for (const Case& c : {Case{7, true}, Case{8, false}}) {
        SCOPED_TRACE(c.id);
        const std::string name = std::to_string(c.id) + "ScrollMsgFrame";
        CEGUI::Window* notice = nullptr;
        for (int i = 0; i < 300; ++i) {
            f.tb.Tick(16);
            notice = f.tb.Window(name);
            if (notice && notice->isEffectiveVisible()) {
                const CEGUI::Rectf at = notice->getUnclippedOuterRect().get();
                if (at.left() > strip.left() && at.right() < strip.right())
                    break;
            }
            notice = nullptr;
        }
        ASSERT_NE(notice, nullptr) << "the notice crosses the strip";
        f.tb.Sim().ClearRequests();
        f.tb.Wnd().ShowFrame(L"ActivityFrame", false, true);
        ASSERT_TRUE(f.tb.Click(name));
        ASSERT_TRUE(f.tb.Shown(L"ActivityFrame"));
        auto* calendar = dynamic_cast<KZ::CActivityFrame*>(f.tb.Wnd().GetDlg(L"ActivityFrame", false));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->GetSelectedActivity(), c.id);
        const std::vector<std::string> asked = f.tb.Requests();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), std::string("IActivityMgr::Refresh()")), c.asksForTheList ? 1 : 0);
    }
}

}  // namespace
