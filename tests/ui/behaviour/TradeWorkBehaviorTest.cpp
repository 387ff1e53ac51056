// The pageant, trade and work states: windows on entering and leaving, the end of an automatic
// battle, and the trade's result.
#include <gtest/gtest.h>

#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "frames/chat/ChatFrame.h"
#include "StubFrames.h"
#include "quenby/SimWorld.h"
#include "win32/Win32.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/WndMgr.h"

namespace {
// Frames built as stubs by WithStubFrames; the tests only check whether they are shown.
const std::vector<std::string> kStubs = {"TradeFrame", "DuelFrame", "RollMsgFrame", "HeadFrame", "TeamHeadFrame",
                                         "AdvertiFrame", "SysBlebFrame", "BuffFrame", "FastkeyFrame"};

class TradeWorkBehaviorTest : public ::testing::Test {
protected:
    // Each test starts in state 0, with the recorder counting MSG_2007FF.
    TradeWorkBehaviorTest() : tb(WithStubFrames(kStubs)) {
        Enter(0);
        if (GetGlobalMsgPublisherPtr())
            GetGlobalMsgPublisherPtr()->Subscribe(MSG_2007FF, &recorder);
    }
    ~TradeWorkBehaviorTest() override {
        if (GetGlobalMsgPublisherPtr())
            GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
    }
    // The sim's state is written before the change message, so the handler reads the new state.
    void Enter(int32_t state) {
        quenby::Sim().State().state = state;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, static_cast<uintptr_t>(state));
    }
    CTestbed tb;
    CRecorder recorder;
};

TEST_F(TradeWorkBehaviorTest, EnteringTradeOrWorkEndsTheAutomaticBattle) {
    struct Case {
        int32_t state;
        bool autoOn;
        const wchar_t* shown;
    };
    // Trade (5) shows TradeFrame and work (6) shows RollMsgFrame. Both clear automatic battle, and
    // MSG_2007FF is published only when it was on.
    for (const Case& c : std::vector<Case>{{5, true, L"TradeFrame"}, {5, false, L"TradeFrame"},
                                           {6, true, L"RollMsgFrame"}, {6, false, L"RollMsgFrame"}}) {
        SCOPED_TRACE(c.state * 2 + c.autoOn);
        Enter(0);
        // DuelFrame is shown so the trade case can be seen closing it.
        tb.Wnd().ShowFrame(L"DuelFrame", true, true);
        // Clearing the recorder makes the count per case.
        recorder.got.clear();
        quenby::World().autoBattle = c.autoOn;
        Enter(c.state);
        EXPECT_FALSE(quenby::World().autoBattle);
        EXPECT_EQ(recorder.Count(MSG_2007FF), c.autoOn ? 1u : 0u);
        EXPECT_TRUE(tb.Shown(c.shown));
        if (c.state == 5) {
            EXPECT_FALSE(tb.Shown(L"DuelFrame"));
        }
    }
}

TEST_F(TradeWorkBehaviorTest, TradeResultShowsItsHintAndClosesTheTrade) {
    tb.Sim().SetHintText(3101, L"对方取消了交易");
    Enter(5);
    ASSERT_TRUE(tb.Shown(L"TradeFrame"));
    // Result 0x80000000 keeps the trade open; result 3101 closes it and shows hint 3101's text.
    tb.Publish(0x200464, 0x80000000u, 0);
    EXPECT_TRUE(tb.Shown(L"TradeFrame"));
    tb.Publish(0x200464, 3101, 0);
    EXPECT_FALSE(tb.Shown(L"TradeFrame"));
    EXPECT_TRUE(HasHint(tb, L"对方取消了交易"));
}

TEST_F(TradeWorkBehaviorTest, LeavingTheTradeAlarmsTheTeamButtonForWaitingInvitations) {
    struct Case {
        int32_t subState;
        bool invited;
        bool alarm;
    };
    // No invitation means no alarm, an invitation with sub-state 0 turns the alarm on, and
    // sub-state 2 keeps it off.
    for (const Case& c : std::vector<Case>{{0, false, false}, {0, true, true}, {2, true, false}}) {
        SCOPED_TRACE(c.subState * 2 + c.invited);
        Enter(5);
        CEGUI::Window* button = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/TeamButton");
        ASSERT_NE(button, nullptr);
        // The alarm is turned off before leaving, so any alarm seen afterwards comes from leaving
        // the trade.
        CEGUI::CWindowExt::SetAlarm(button, false, 7, false);
        quenby::World().invitationIds = c.invited ? std::vector<uint32_t>{77} : std::vector<uint32_t>{};
        quenby::Sim().State().subState = c.subState;
        Enter(0);
        EXPECT_EQ(CEGUI::CWindowExt::IsAlarmOn(button), c.alarm);
        // Resets the sub-state so the next round's Enter(5) starts from 0.
        quenby::Sim().State().subState = 0;
    }
}

TEST_F(TradeWorkBehaviorTest, ChatPoppedOutStaysInItsOwnWindowOnEntering) {
    // The real width is saved and restored at the end, since the 1920 set here is global.
    const int32_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
    win32::SetSystemMetric(SM_CXSCREEN, 1920);  // room beside the game window
    auto* chat = dynamic_cast<KZ::CChatFrame*>(tb.Wnd().GetDlg(L"ChatFrame", true));
    ASSERT_NE(chat, nullptr);
    for (int32_t state : {11, 0}) {
        Enter(6);
        tb.Wnd().ShowFrame(L"ChatFrame", true, true);
        // Popping the chat out must succeed before the state change is checked.
        ASSERT_TRUE(tb.Click("ChatFrame/OutButton"));
        ASSERT_TRUE(chat->IsPoppedOut());
        Enter(state);
        EXPECT_FALSE(tb.Shown(L"ChatFrame")) << state;
        // Back in the game window, the chat shows again on the next entering.
        chat->SetPoppedOut(false);
        tb.Wnd().HideFrameByName(L"ChatFrame");
        Enter(6);
        Enter(state);
        EXPECT_TRUE(tb.Shown(L"ChatFrame")) << state;
    }
    win32::SetSystemMetric(SM_CXSCREEN, screenWidth);
}

TEST_F(TradeWorkBehaviorTest, PageantShowsTheBarsAndIgnoresClicks) {
    struct Case {
        bool home;
        bool head;
    };
    // Outside the own home HeadFrame shows; inside it stays hidden.
    for (const Case& c : std::vector<Case>{{false, true}, {true, false}}) {
        Enter(0);
        tb.Wnd().HideFrameByName(L"HeadFrame");
        quenby::World().inOwnHome = c.home;
        Enter(11);
        EXPECT_EQ(tb.Shown(L"HeadFrame"), c.head);
        for (const wchar_t* name : {L"FuncBar2Frame", L"RollMsgFrame", L"AdvertiFrame", L"BuffFrame"})
            EXPECT_TRUE(tb.Shown(name)) << std::string(name, name + wcslen(name));
        EXPECT_FALSE(tb.Shown(L"DuelFrame"));
    }
    quenby::Sim().ClearRequests();
    tb.MoveMouse(400, 300);
    // 300 << 16 | 400 is the point (400, 300), the same point the mouse was moved to. The click
    // must make no requests.
    tb.Mgr().WndProc(nullptr, WM_LBUTTONDOWN, 0, static_cast<LPARAM>(300 << 16 | 400));
    tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, static_cast<LPARAM>(300 << 16 | 400));
    EXPECT_TRUE(tb.Requests().empty());
}
}  // namespace
