// Bubbles: at most three per key stacked upward from the anchor, the newest with its tail, expiry
// after their ticks, reuse of spare windows, and speech bubbles kept on the screen.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cwchar>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Testbed.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/chat/ChatBlebFrame.h"
#include "frames/chat/FriendBlebFrame.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/MemPoolRegistry.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowMgr.h"

namespace {

class BlebTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;  // the one-second pass does not run on the login scene
        CGuiMgr::GetInstance()->GetScreenSize(&w, &h);
    }
    CBlebFriendMgr& Friends() { return *CGuiMgr::GetInstance()->GetFriendBlebMgr(); }
    CBlebPlayerMgr& Chat() { return *CGuiMgr::GetInstance()->GetChatBlebMgr(); }
    void Notice(const std::wstring& text, uint8_t kind = 0) {
        STRU_BLEB_SENDER sender;
        sender.key = 1;
        sender.text = text;
        sender.kind = kind;
        Friends().AddBleb(sender);
    }
    void Seconds(int n) {
        // Each second ends with a frame, whose layout pass takes expired bubbles away.
        for (int i = 0; i < n; ++i) {
            tb.Tick(1000);
            tb.Tick(1);
        }
    }
    static CEGUI::Rectf Place(CBaseDlg* bubble) {
        return bubble->GetRootWindow()->getUnclippedOuterRect().get();
    }
    CTestbed tb;
    uint32_t w = 0, h = 0;
};

TEST_F(BlebTest, ThreeNoticesStackAndTheFourthReusesTheOldest) {
    Notice(L"一");
    Notice(L"二");
    Notice(L"三");
    tb.Tick();
    auto shown = Friends().GetBlebs(1, 0);
    ASSERT_EQ(shown.size(), 3u);
    KZ::CFriendBlebFrame* oldest = shown[0];
    // The newest stands on the anchor with its tail; the older ones above it, 2 pixels apart each.
    const CEGUI::Rectf newest = Place(shown[2]);
    EXPECT_FLOAT_EQ(newest.bottom(), h - 50.f);
    EXPECT_FLOAT_EQ(newest.left(), w - 150.f - newest.getWidth() / 2);
    EXPECT_FLOAT_EQ(newest.getWidth(), 90.f);  // a one-character notice takes the minimum width
    EXPECT_TRUE(shown[2]->IsNarrow());
    EXPECT_FLOAT_EQ(Place(shown[1]).bottom(), newest.top() - 2);
    EXPECT_FLOAT_EQ(Place(shown[0]).bottom(), Place(shown[1]).top() - 2);

    Seconds(3);
    Notice(L"四");
    tb.Tick();
    shown = Friends().GetBlebs(1, 0);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], oldest);  // moved to the bottom, its seven seconds restarted
    EXPECT_EQ(oldest->GetContent()->StreamOut(), L"四");
    Seconds(4);
    EXPECT_EQ(Friends().GetBlebs(1, 0).size(), 1u);  // the other two expired
    Seconds(3);
    EXPECT_TRUE(Friends().GetBlebs(1, 0).empty());
    EXPECT_EQ(Friends().GetSpareCount(), 3u);
    EXPECT_FALSE(oldest->GetRootWindow()->isVisible());

    Notice(L"五");  // a spare window is used again
    EXPECT_EQ(Friends().GetSpareCount(), 2u);
}

TEST_F(BlebTest, TeamInvitationsStandFortyPixelsFurtherLeft) {
    Notice(L"张三上线了", 0);
    Notice(L"李四邀请你入队", 1);
    tb.Tick();
    const CEGUI::Rectf online = Place(Friends().GetBlebs(1, 0)[0]);
    const CEGUI::Rectf team = Place(Friends().GetBlebs(1, 1)[0]);
    EXPECT_FLOAT_EQ(online.left() + online.getWidth() / 2 - (team.left() + team.getWidth() / 2), 40.f);
}

TEST_F(BlebTest, SpeechBubblesStayOnScreenAndSparesAreTrimmed) {
    auto& units = quenby::World().unitScreenPos;
    units[7] = {static_cast<int32_t>(w) - 5, 300};  // at the right edge
    units[8] = {-500, 300};  // far off the screen
    for (uint32_t id = 10; id < 19; ++id)
        units[id] = {400, 300};
    Chat().AddBleb(7, {}, L"右边的人在说话");
    Chat().AddBleb(8, {}, L"看不见");
    tb.Tick();
    EXPECT_FLOAT_EQ(Place(Chat().GetBlebs(7)[0]).right(), static_cast<float>(w));
    EXPECT_LT(Place(Chat().GetBlebs(8)[0]).right(), 0.f);

    for (uint32_t id = 10; id < 19; ++id)
        Chat().AddBleb(id, {}, L"嗨");
    Seconds(7);
    // Eleven spare windows: one goes per frame until seven remain.
    const size_t spare = Chat().GetSpareCount();
    EXPECT_GT(spare, 7u);
    tb.Tick();
    EXPECT_EQ(Chat().GetSpareCount(), spare - 1);
    for (int i = 0; i < 5; ++i)
        tb.Tick();
    EXPECT_EQ(Chat().GetSpareCount(), 7u);
    EXPECT_EQ(Chat().GetEntryCount(), 0u);
}

// Once a minute every unit that may chatter speaks the line its draw falls on; a disabled unit, one
// without lines, one whose ranges miss every draw or whose text is missing stays silent.
TEST_F(BlebTest, UnitsChatterOnceAMinute) {
    tb.Sim().SetText(501, L"今天天气不错");
    tb.Sim().SetUnitChatter(77, true, {{501, 1, 999999}});
    tb.Sim().SetUnitChatter(12, false, {{501, 1, 999999}});
    tb.Sim().SetUnitChatter(13, true, {});
    tb.Sim().SetUnitChatter(14, true, {{501, 1000000, 2000000}});
    tb.Sim().SetUnitChatter(15, true, {{999, 1, 999999}});
    // Unit 77 stands nowhere on the screen, so its bubbles stay and count the minutes.
    int seconds = 0;
    while (Chat().GetBlebs(77).empty() && seconds < 61) {
        Seconds(1);
        ++seconds;
    }
    EXPECT_LE(seconds, 60);
    const auto spoken = Chat().GetBlebs(77);
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0]->GetContent()->StreamOut(), L"今天天气不错");
    Seconds(59);
    EXPECT_EQ(Chat().GetBlebs(77).size(), 1u) << "not before the next minute is full";
    Seconds(1);
    EXPECT_EQ(Chat().GetBlebs(77).size(), 2u);
    for (uint32_t silent : {12u, 13u, 14u, 15u})
        EXPECT_TRUE(Chat().GetBlebs(silent).empty()) << silent;
}

TEST_F(BlebTest, TypedTextRevealsOneCharacterATick) {
    KZ::CChatBlebFrame bubble;
    bubble.Init(99);
    bubble.SetTypingContent(L"五个字的话", new FormatItemList);
    EXPECT_EQ(bubble.GetShownChars(), 1);
    for (int i = 0; i < 4; ++i)
        bubble.OnUpdate();
    EXPECT_EQ(bubble.GetShownChars(), 5);
    bubble.OnUpdate();
    EXPECT_EQ(bubble.GetShownChars(), 5);
    bubble.OnUpdate();
    EXPECT_FALSE(bubble.IsExpired());
    bubble.OnUpdate();
    EXPECT_TRUE(bubble.IsExpired());  // the seventh tick
    EXPECT_NE(CEGUI::CWindowMgr::GetWindow("99ChatBlebFrame/Content"), nullptr);
}

// Entry and bubble nodes come from the managers' named pools: an emptied entry goes back to its pool,
// a bubble keeps its node on the spare list and takes it along when it is used again.
TEST_F(BlebTest, NodesComeFromTheNamedPools) {
    CMemPool& bubbles = g_Pool_CBlebPlayerMgr_bleb_t;
    CMemPool& entries = g_Pool_CBlebPlayerMgr_player_bleb_t;
    const int32_t bubbles0 = bubbles.GetBlocksInUse(), entries0 = entries.GetBlocksInUse();
    Chat().AddBleb(7, {}, L"一");
    Chat().AddBleb(7, {}, L"二");
    Chat().AddBleb(8, {}, L"三");
    EXPECT_EQ(bubbles.GetBlocksInUse() - bubbles0, 3);
    EXPECT_EQ(entries.GetBlocksInUse() - entries0, 2);
    Chat().ClearAll();
    EXPECT_EQ(entries.GetBlocksInUse(), entries0) << "the entries went back to their pool";
    EXPECT_EQ(bubbles.GetBlocksInUse() - bubbles0, 3) << "the bubbles wait on the spare list";
    Chat().AddBleb(9, {}, L"四");
    EXPECT_EQ(bubbles.GetBlocksInUse() - bubbles0, 3) << "a spare bubble comes with its node";

    CMemPool& notices = g_Pool_CBlebFriendMgr_bleb_t;
    CMemPool& keys = g_Pool_CBlebFriendMgr_friend_bleb_t;
    const int32_t notices0 = notices.GetBlocksInUse(), keys0 = keys.GetBlocksInUse();
    Notice(L"上线了");
    Notice(L"邀请你入队", 1);
    EXPECT_EQ(notices.GetBlocksInUse() - notices0, 2);
    EXPECT_EQ(keys.GetBlocksInUse() - keys0, 2) << "one entry per column";
}

// A published line of a unit: the record names the speaker (its value) and the plain line, the rich
// text gives the runs. Only the hero and players the player manager knows get a bubble.
TEST_F(BlebTest, APublishedUnitLineBubblesOverTheHeroOrAKnownPlayer) {
    const uint32_t hero = tb.Sim().Hero().id;
    constexpr uint32_t kPlayer = 3001, kStranger = 3002;
    quenby::World().players[kPlayer] = quenby::SimPlayer{};
    for (uint32_t id : {hero, kPlayer, kStranger})
        quenby::World().unitScreenPos[id] = {400, 300};
    CFormatText rich;
    STRU_FORMAT_TEXT run;
    run.colour = 0xFFFFF99D;
    rich.AppendString(run, L"大家好");
    struct Case {
        const char* what;
        uint32_t unit;
        bool withRuns;
        bool bubble;
    };
    const Case kCases[] = {
        {"the hero", hero, true, true},
        {"a known player", kPlayer, true, true},
        {"a unit the player manager does not know", kStranger, true, false},
        {"no rich text", kPlayer, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Chat().ClearAll();
        STRU_HINT_MSG_ITEM record;
        record.nValue = static_cast<int32_t>(c.unit);
        std::wcsncpy(record.szText, L"大家好", 117);
        tb.Publish(0x200AD6, reinterpret_cast<uintptr_t>(&record), c.withRuns ? reinterpret_cast<uintptr_t>(&rich) : 0);
        const auto shown = Chat().GetBlebs(c.unit);
        ASSERT_EQ(shown.size(), c.bubble ? 1u : 0u);
        if (c.bubble) {
            EXPECT_EQ(shown[0]->GetContent()->StreamOut(), L"大家好");
        }
    }
}

}  // namespace
