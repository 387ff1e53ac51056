// The smaller bars, the gathering bar and the common windows: progress, loading, play time, pickup.
#include <cstring>

#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "StubFrames.h"
#include "frames/bars/CollectionFrame.h"
#include "frames/bars/FuncBarFrame2.h"
#include "frames/bars/FuncBarFrames.h"
#include "frames/common/CommonProgressFrame.h"
#include "frames/common/FCMFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/SmallFrames.h"
#include "frames/common/ProgressFrame.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {
// The click cases below check several of these windows by name, so this list and those cases need
// to agree.
const std::vector<std::string> kOpened = {"NpcSearchFrame", "TeamSetFrame", "HelpDocFrame2", "GMNotifyFrame",
                                          "FBManageFrame", "ActivityFrame", "VideoRoomFrame", "ArenaCenterFrame",
                                          "FriendCenterFrame", "QuestionFrame"};

// Each test gets a fresh testbed from this fixture, so no window or request state carries over
// between tests.
class SmallBarsTest : public ::testing::Test {
protected:
    // The sim state is reset to 0 before each test body runs. Tests that need another state set it
    // themselves after construction, such as 1 for the refused buttons or 7 for logon.
    SmallBarsTest() : tb(WithStubFrames(kOpened)) { quenby::Sim().State().state = 0; }
    CTestbed tb;
};

// Shows three function bars, then clicks each listed button in order and checks the window it
// should show, the request it should log, or both. A row with an empty frame or request skips that
// check.
TEST_F(SmallBarsTest, BarButtonsOpenWindowsAndSendRequests) {
    for (const wchar_t* bar : {L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar3Frame"})
        tb.Wnd().ShowFrame(bar, true, true);
    struct Case {
        std::string button;
        std::wstring frame;    // shown after the click
        std::string request;   // logged after the click
    };
    // Rows run in order on one testbed, so nothing is reset between clicks. F9Button appears
    // twice: it is clicked twice, and each row checks a different request name.
    const std::vector<Case> kCases{{"FuncbarFrame0/Button5", L"TeamSetFrame", ""},
                                   {"FuncbarFrame0/Button4", L"GuideMapFrame", ""},
                                   {"FuncbarFrame0/MapButton", L"", "RequestWeather()"},
                                   {"FuncbarFrame0/F9Button", L"", "IPlayerMgr::TogglePlayersShown()"},
                                   {"FuncbarFrame0/F9Button", L"", "ITaskDataMgr::ToggleUnitsShown()"},
                                   {"FuncbarFrame0/SearchButton", L"NpcSearchFrame", ""},
                                   {"FuncbarFrame0/Button7", L"", "IGameCore::SwitchScene()"},
                                   {"FuncbarFrame3/Btn1", L"ClientBarFrame", ""},
                                   {"FuncbarFrame3/Btn2", L"FBManageFrame", "IGameCore::RefreshDungeons()"},
                                   {"FuncbarFrame3/Btn3", L"ActivityFrame", "IActivityMgr::Refresh()"},
                                   {"FuncbarFrame3/Btn6", L"VideoRoomFrame", ""},
                                   {"FuncbarFrame3/Btn7", L"ArenaCenterFrame", ""},
                                   {"FuncbarFrame3/Btn8", L"FriendCenterFrame", ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        // ASSERT ends the whole test when Click reports failure, since the row's later checks
        // would say nothing about that button.
        ASSERT_TRUE(tb.Click(c.button));
        if (!c.frame.empty()) {
            EXPECT_TRUE(tb.Shown(c.frame));
        }
        if (!c.request.empty()) {
            EXPECT_TRUE(HasRequest(tb, c.request));
        }
    }
}

// With stateFlags at 0x2000, the map and guide buttons must do nothing. With the flags cleared but
// sim state 1, the F9 and Button7 clicks must log nothing.
TEST_F(SmallBarsTest, BusyHeroAndBattleRefuseMapCornerButtons) {
    tb.Wnd().ShowFrame(L"FuncBar0Frame", true, true);
    quenby::World().stateFlags = 0x2000;
    tb.Click("FuncbarFrame0/MapButton");
    tb.Click("FuncbarFrame0/Button4");
    EXPECT_EQ(quenby::Sim().CountRequests("RequestWeather"), 0u);
    EXPECT_FALSE(tb.Shown(L"GuideMapFrame"));
    quenby::World().stateFlags = 0;
    quenby::Sim().State().state = 1;
    tb.Click("FuncbarFrame0/F9Button");
    tb.Click("FuncbarFrame0/Button7");
    // The request log is never cleared in this test, so an empty log here also shows that the
    // first two clicks logged nothing.
    EXPECT_TRUE(tb.Requests().empty());
}

// A notice with value 5 only makes the help and protect buttons flash and leaves GMNotifyFrame
// closed. A notice with value -1 opens that window at once.
TEST_F(SmallBarsTest, GmNoticesFlashOrOpen) {
    tb.Wnd().ShowFrame(L"FuncBar0Frame", true, true);
    tb.Wnd().GetDlg(L"ClientBarFrame", true);
    STRU_GM_NOTICE_MSG ordinary;
    ordinary.value = 5;
    tb.Publish(0x200EF3, 0, reinterpret_cast<uintptr_t>(&ordinary));
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("FuncbarFrame0/QuestButton")));
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("ClientBarFrame/ProtectButton")));
    EXPECT_FALSE(tb.Shown(L"GMNotifyFrame"));
    // The next click on the flashing help button opens the notices.
    quenby::World().gmHasNotices = true;
    tb.Click("FuncbarFrame0/QuestButton");
    EXPECT_TRUE(tb.Shown(L"GMNotifyFrame"));
    EXPECT_FALSE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("FuncbarFrame0/QuestButton")));
    // Hiding the window first lets the final check show that the urgent notice itself opened it.
    tb.Wnd().HideFrameByName(L"GMNotifyFrame");
    STRU_GM_NOTICE_MSG urgent;
    urgent.value = -1;
    tb.Publish(0x200EF3, 0, reinterpret_cast<uintptr_t>(&urgent));
    EXPECT_TRUE(tb.Shown(L"GMNotifyFrame"));
}

TEST_F(SmallBarsTest, WeatherIconAndGuideMapByGameData) {
    tb.Wnd().ShowFrame(L"FuncBar0Frame", true, true);
    CEGUI::Window* icon = tb.Window("FuncbarFrame0/Weather");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());  // no weather until the first report
    quenby::World().weather[3] = {L"GameLook/VertSliderBody1", L"晴"};
    quenby::World().weather[4] = {L"NoSuchSet/NoImage", L"雨"};
    // The publish's second argument picks the weather entry. Entry 3 names a readable image, so
    // the icon becomes visible and shows it.
    tb.Publish(0x201080, 3, 0);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getProperty("Image"), "GameLook/VertSliderBody1");
    tb.Publish(0x201080, 4, 0);  // an unknown image keeps the old one
    EXPECT_EQ(icon->getProperty("Image"), "GameLook/VertSliderBody1");
    // There is no weather entry 9, and the icon hides.
    tb.Publish(0x201080, 9, 0);
    EXPECT_FALSE(icon->isVisible());

    // On map 555, which is listed in mapsWithoutGuide, Button4 must not open the guide. Clearing
    // the list lets the same click open it.
    GetGlobalMapMgr()->ChangeMap(555, 0);
    quenby::World().mapsWithoutGuide = {555};
    tb.Click("FuncbarFrame0/Button4");
    EXPECT_FALSE(tb.Shown(L"GuideMapFrame"));
    quenby::World().mapsWithoutGuide.clear();
    tb.Click("FuncbarFrame0/Button4");
    EXPECT_TRUE(tb.Shown(L"GuideMapFrame"));
    // The weather answer closes an open guide map.
    tb.Publish(0x201081, 0, 0);
    EXPECT_FALSE(tb.Shown(L"GuideMapFrame"));
}

// Both messages are published without arguments. The first must hide the video bar and the second
// must show it again.
TEST_F(SmallBarsTest, VideoBarHidesInBattle) {
    tb.Wnd().ShowFrame(L"FuncBar1Frame", true, true);
    tb.Publish(0x20045D);
    EXPECT_FALSE(tb.Shown(L"FuncBar1Frame"));
    tb.Publish(0x20045E);
    EXPECT_TRUE(tb.Shown(L"FuncBar1Frame"));
}

// Each row reopens the client bar first, because a closing button would otherwise leave it hidden
// for the next row. The field right picks a right click, and closes says whether the bar must end
// hidden.
TEST_F(SmallBarsTest, ClientBarButtonsActAndClose) {
    struct Case {
        std::string button;
        bool right;
        bool closes;
        std::string request;
    };
    const std::vector<Case> kCases{{"ClientBarFrame/ItemButton", false, true, "RequestVideoChannel(0)"},
                                   {"ClientBarFrame/DefenseButton", true, true, "IGmNoticeStore::RequestQuestion()"},
                                   {"ClientBarFrame/ProtectButton", true, false, ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        tb.Wnd().ShowFrame(L"ClientBarFrame", true, true);
        if (c.right)
            tb.RightClick(c.button);
        else
            tb.Click(c.button);
        EXPECT_EQ(tb.Shown(L"ClientBarFrame"), !c.closes);
        if (!c.request.empty()) {
            EXPECT_TRUE(HasRequest(tb, c.request));
        }
    }
}

TEST_F(SmallBarsTest, GatheringBarTicksAndEnds) {
    auto* bar = dynamic_cast<KZ::CCollectionFrame*>(tb.Wnd().GetDlg(L"CollectionFrame", true));
    ASSERT_NE(bar, nullptr);
    // The kind, duration and collection id are written straight into the frame's fields before it
    // is shown, so showing it already sees them.
    bar->m_nKind = 5;
    bar->m_nDuration = 3;
    bar->m_nCollectionId = 9;
    tb.Wnd().ShowFrame(L"CollectionFrame", true, true);
    EXPECT_FALSE(tb.Window("CollectionFrame/OpButton")->isVisible());  // no abandon for card making
    // The first tick returns false, and the second tick leaves the bar shown.
    EXPECT_TRUE(bar->OnUpdate() == false);
    bar->OnUpdate();
    EXPECT_TRUE(tb.Shown(L"CollectionFrame"));
    bar->OnUpdate();  // the third tick reaches the duration
    EXPECT_FALSE(tb.Shown(L"CollectionFrame"));

    struct Case {
        uint32_t id;
        uint32_t code;
        bool shown;
    };
    // Each row publishes one message with a code and compares the hint count before and after.
    // This checks only whether that message added a hint, not its wording.
    const std::vector<Case> kCases{{0x20065A, 0x300004BA, false}, {0x20065A, 0xB00004BC, false},
                                   {0x20065A, 1234, true},         {0x20065D, 0x300004BA, true},
                                   {0x20065D, 0x300004BC, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        const size_t before = tb.Hints().size();
        tb.Publish(c.id, c.code, 0);
        EXPECT_EQ(tb.Hints().size() > before, c.shown);
    }
    // PlaceAbove(20, 100) must leave the frame's x offset at 10.
    bar->PlaceAbove(20, 100);
    EXPECT_FLOAT_EQ(tb.Window("CollectionFrame")->getPosition().d_x.d_offset, 10.f);
}

TEST_F(SmallBarsTest, CommonProgressBarAndItsClose) {
    auto* frame = dynamic_cast<KZ::CCommonProgressFrame*>(tb.Wnd().GetDlg(L"CommonProgressFrame", true));
    ASSERT_NE(frame, nullptr);
    auto* bar = dynamic_cast<CEGUI::ProgressBar*>(tb.Window("CommonProgressFrame/ProgressBar"));
    ASSERT_NE(bar, nullptr);
    struct Case {
        uint32_t total;
        uint32_t remaining;
        uint8_t done;
        float value;
        bool stays;
    };
    // The bar shows the share already done: 120 total with 30 remaining gives (120 - 30) / 120 =
    // 0.75. Zero remaining fills the bar and closes the window. A nonzero done flag closes it even
    // at 0.75. A zero total shows a full bar and keeps the window open.
    const std::vector<Case> kCases{{120, 30, 0, 0.75f, true}, {120, 0, 0, 1.f, false},
                                   {120, 30, 1, 0.75f, false}, {0, 30, 0, 1.f, true}};
    for (const Case& c : kCases) {
        // Total and progress are reset on each row, so no case depends on the one before it.
        frame->SetTotal(c.total);
        frame->SetProgress(0.f);
        tb.Wnd().ShowFrame(L"CommonProgressFrame", true, false);
        tb.Publish(0x200811, c.remaining, c.done);
        EXPECT_FLOAT_EQ(bar->getProgress(), c.value);
        EXPECT_EQ(tb.Shown(L"CommonProgressFrame"), c.stays);
    }
    // While an action runs the close is refused; a window opened without one can be closed.
    frame->SetTotal(100);
    tb.Wnd().ShowFrame(L"CommonProgressFrame", true, false);
    frame->OnClose(CEGUI::EventArgs());
    EXPECT_TRUE(tb.Shown(L"CommonProgressFrame"));
    frame->SetTotal(0);
    frame->OnClose(CEGUI::EventArgs());
    EXPECT_FALSE(tb.Shown(L"CommonProgressFrame"));
}

TEST_F(SmallBarsTest, LoadingProgressCreepsForwardOnlyAndPicksTips) {
    auto* frame = dynamic_cast<KZ::CProgressFrame*>(tb.Wnd().GetDlg(L"ProgressFrame", true));
    ASSERT_NE(frame, nullptr);
    // Showing the frame fills its tip text at once, before any tick.
    tb.Wnd().ShowFrame(L"ProgressFrame", true, false);
    EXPECT_FALSE(tb.Window("ProgressFrame/Text")->getText().empty());
    // After these 45 ticks the percent stands at 45. A later report of 30 of 100 must not pull it
    // back, while 60 of 100 lifts it to 60 and the next tick to 61.
    for (int i = 0; i < 45; ++i)
        frame->OnUpdate();
    frame->SetLoadProgress(30, 100);
    EXPECT_EQ(frame->GetPercent(), 45);
    frame->SetLoadProgress(60, 100);
    EXPECT_EQ(frame->GetPercent(), 60);
    frame->OnUpdate();
    EXPECT_EQ(frame->GetPercent(), 61);
    // OnUpdate returns true once loading is finished. The loop allows up to 60 more ticks, and the
    // bar must then stand at 0.99.
    bool left = false;
    for (int i = 0; i < 60 && !left; ++i)
        left = frame->OnUpdate();
    EXPECT_TRUE(left);
    EXPECT_NEAR(frame->GetBarValue(), 0.99f, 1e-5);
}

TEST_F(SmallBarsTest, LoadingTipWithoutCountShowsTheFirstTip) {
    auto* frame = dynamic_cast<KZ::CProgressFrame*>(tb.Wnd().GetDlg(L"ProgressFrame", true));
    ASSERT_NE(frame, nullptr);
    // The first tip carries id 0 and the second has no id. ShowRandomTip must show the first tip's
    // desc.
    CTestbed::WriteFile("data/cfg/loadtips.xml", "<Main><Tip id=\"0\" desc=\"first\"/><Tip desc=\"second\"/></Main>");
    frame->ShowRandomTip();
    EXPECT_EQ(tb.Window("ProgressFrame/Text")->getText(), "first");
}

TEST_F(SmallBarsTest, LoadingCreepRunsDuringLogon) {
    // Sim state 7 plus the two published messages set up logon. Three ticks of 1000 must then
    // raise the loading percent above its starting value.
    quenby::Sim().State().state = 7;
    tb.Publish(0x2007E9, 0, 7);
    tb.Publish(0x200804, 0, 61);
    auto* frame = dynamic_cast<KZ::CProgressFrame*>(tb.Wnd().GetDlg(L"ProgressFrame", true));
    ASSERT_NE(frame, nullptr);
    const int32_t before = frame->GetPercent();
    for (int i = 0; i < 3; ++i)
        tb.Tick(1000);
    EXPECT_GT(frame->GetPercent(), before);
}

TEST_F(SmallBarsTest, PlayTimeReminders) {
    // BreakLines cuts text into lines of 20 characters. For 45 characters that gives 20, 20 and 5
    // joined by newlines, and exactly 20 characters end with a trailing newline.
    EXPECT_EQ(KZ::CFCMFrame::BreakLines(std::wstring(45, L'a')),
              std::wstring(20, L'a') + L"\n" + std::wstring(20, L'a') + L"\n" + std::wstring(5, L'a'));
    EXPECT_EQ(KZ::CFCMFrame::BreakLines(std::wstring(20, L'b')), std::wstring(20, L'b') + L"\n");
    tb.Wnd().GetDlg(L"FCMFrame", true);
    struct Case {
        uint32_t id;
        uint32_t minutes;
        bool window;
    };
    const std::vector<Case> kCases{{0x20080E, 0, false},   {0x20080E, 150, false}, {0x20080F, 200, false},
                                   {0x20080F, 299, false}, {0x20080F, 300, true},  {0x20080F, 60, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.minutes);
        // Hiding FCMFrame before each publish means the check sees only what that one message did.
        // The minutes go in the third argument.
        tb.Wnd().HideFrameByName(L"FCMFrame");
        tb.Publish(c.id, 0, c.minutes);
        EXPECT_EQ(tb.Shown(L"FCMFrame"), c.window);
    }
}

// With the game window iconic, a 300-minute reminder goes to a system message box instead of
// FCMFrame. The 45-character text set for hint 9014 is broken into lines of 20, as BreakLines
// does.
TEST_F(SmallBarsTest, PlayTimeReminderWhileMinimisedGoesToASystemBox) {
    quenby::Sim().SetHintText(9014, std::wstring(45, L'x'));
    tb.Wnd().GetDlg(L"FCMFrame", true);
    win32::SetIconic(tb.Mgr().GetGameWindow(), true);
    tb.Publish(0x20080F, 0, 300);
    // The window is restored before the checks, since the box was already recorded during the
    // publish.
    win32::SetIconic(tb.Mgr().GetGameWindow(), false);
    EXPECT_FALSE(tb.Shown(L"FCMFrame"));
    ASSERT_FALSE(win32::MessageBoxes().empty());
    EXPECT_EQ(win32::MessageBoxes().back().caption, L"防沉迷系统");
    EXPECT_EQ(win32::MessageBoxes().back().text,
              std::wstring(20, L'x') + L"\n" + std::wstring(20, L'x') + L"\n" + std::wstring(5, L'x'));
}

TEST_F(SmallBarsTest, ActivitiesBarCarriesItsEffectAndTheArenaSwitch) {
    tb.Wnd().ShowFrame(L"FuncBar3Frame", true, true);
    // Btn4 must carry a particle effect with this script. EnableArenaButton(false) then makes Btn7
    // open nothing, and true restores it.
    const CEGUI::STRU_WINDOW_PARTICLE* particle = CEGUI::CWindowExt::GetParticle(tb.Window("FuncbarFrame3/Btn4"));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->script, "data/particle/scene/ty_jm05.pscript");
    auto* bar = dynamic_cast<KZ::CFuncBarFrame3*>(tb.Wnd().GetDlg(L"FuncBar3Frame", false));
    ASSERT_NE(bar, nullptr);
    bar->EnableArenaButton(false);
    tb.Click("FuncbarFrame3/Btn7");
    EXPECT_FALSE(tb.Shown(L"ArenaCenterFrame"));
    bar->EnableArenaButton(true);
    tb.Click("FuncbarFrame3/Btn7");
    EXPECT_TRUE(tb.Shown(L"ArenaCenterFrame"));
}

TEST_F(SmallBarsTest, PickupCarryPutBackAndCancel) {
    auto* frame = dynamic_cast<KZ::CPickupCtrlFrame*>(tb.Wnd().GetDlg(L"PickupCtrlFrame", true));
    ASSERT_NE(frame, nullptr);
    CEGUI::CPickupCtrl* slot = tb.Wnd().GetPickupCtrl();
    ASSERT_NE(slot, nullptr);
    auto& w = quenby::World();
    // Bag 2 slot 5 holds a 32 by 17 icon. The request names index 5, and PickupItem's second
    // argument picks the bag.
    w.bags[2][5] = STRU_ITEM_ICON{L"icons.png", 0, 0, 32, 17};

    // A bag the hero lacks: record filled, slot hidden.
    KZ::CPickupCtrlFrame::STRU_ITEM_REQUEST request;
    request.kind = 1;
    request.index = 5;
    frame->PickupItem(request, 7);
    EXPECT_EQ(slot->GetPickupInfo().container, 7);
    EXPECT_FALSE(slot->isVisible());

    // With the mouse at 100,100 the slot lands at 84,92. That is the cursor less half the 32 by 17
    // icon: 16, and 8 after rounding down.
    tb.MoveMouse(100, 100);
    frame->PickupItem(request, 2);
    EXPECT_TRUE(slot->isVisible());
    EXPECT_FLOAT_EQ(slot->getPosition().d_x.d_offset, 84.f);
    EXPECT_FLOAT_EQ(slot->getPosition().d_y.d_offset, 92.f);

    // The start of a battle puts it back; the end changes nothing.
    tb.Publish(0x20045D);
    EXPECT_FALSE(slot->isVisible());
    // A reset record has kind 0 and container 255.
    EXPECT_EQ(slot->GetPickupInfo().kind, 0u);
    EXPECT_EQ(slot->GetPickupInfo().container, 255);

    KZ::CPickupCtrlFrame::STRU_IMAGE_REQUEST image;
    image.kind = 9;
    // An image request of kind 9 with no file set changes the record's kind but leaves the slot
    // hidden.
    frame->PickupImage(image);
    EXPECT_EQ(slot->GetPickupInfo().kind, 9u);
    EXPECT_FALSE(slot->isVisible());

    frame->PickupItem(request, 2);
    // ClearPickup hides the slot and sets the record's index to -1.
    frame->ClearPickup();
    EXPECT_FALSE(slot->isVisible());
    EXPECT_EQ(slot->GetPickupInfo().index, -1);
    frame->CancelPickup();  // nothing carried: still an empty record
    EXPECT_EQ(slot->GetPickupInfo().kind, 0u);
}

TEST_F(SmallBarsTest, WeatherListFillsTheGuideMap) {
    tb.Wnd().ShowFrame(L"FuncBar0Frame", true, true);
    quenby::World().weather[3] = {L"GameLook/VertSliderBody1", L"晴"};
    // Entry count at offset 4, 32-bit entries from offset 6: low byte the slot, high half the weather.
    std::vector<uint8_t> list(6 + 2 * 4, 0);
    list[4] = 2;
    // On a little-endian host, 0x00030007 gives slot 7 with weather 3, and 0x01000009 gives slot 9
    // with weather 0x100. Weather 0x100 has no table entry yet still lands in the list.
    const uint32_t entries[] = {0x00030007u, 0x01000009u};
    std::memcpy(list.data() + 6, entries, sizeof entries);
    // Besides filling the list, the message must leave the guide map shown in world view.
    tb.Publish(0x201081, 0, reinterpret_cast<uintptr_t>(list.data()));
    auto* guide = dynamic_cast<KZ::CGuideMapFrame*>(tb.Wnd().GetDlg(L"GuideMapFrame", false));
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->Weather().size(), 2u);
    EXPECT_EQ(guide->Weather()[0].slot, 7);
    EXPECT_EQ(guide->Weather()[0].weatherId, 3);
    EXPECT_EQ(guide->Weather()[1].slot, 9);
    EXPECT_EQ(guide->Weather()[1].weatherId, 0x100);
    EXPECT_TRUE(guide->IsWorldView());
    EXPECT_TRUE(tb.Shown(L"GuideMapFrame"));
}

TEST_F(SmallBarsTest, TabOnTheEstateOpensTheMapUnlessItWasJustClosed) {
    tb.Wnd().ShowFrame(L"FuncBar0Frame", true, true);
    quenby::World().atHome = true;
    auto* guide = dynamic_cast<KZ::CGuideMapFrame*>(tb.Wnd().GetDlg(L"GuideMapFrame", true));
    ASSERT_NE(guide, nullptr);
    // With the one-shot flag set, the first Button4 click leaves the map closed, and the second
    // click opens it.
    guide->SetOneShot(true);
    tb.Click("FuncbarFrame0/Button4");
    EXPECT_FALSE(tb.Shown(L"GuideMapFrame")) << "the map's one-shot flag only clears";
    tb.Click("FuncbarFrame0/Button4");
    EXPECT_TRUE(tb.Shown(L"GuideMapFrame"));
}

TEST_F(SmallBarsTest, VideoRoomButtonsNeedTheMediaModule) {
    tb.Wnd().ShowFrame(L"FuncBar1Frame", true, true);
    ASSERT_FALSE(tb.Mgr().HasMediaModule());
    // The fixture runs without the media module, so both video room buttons must stay hidden.
    EXPECT_FALSE(tb.Window("FuncbarFrame1/VedioRoomBtn")->isVisible());
    EXPECT_FALSE(tb.Window("FuncbarFrame1/VedioRoomLaunchBtn")->isVisible());
}

TEST_F(SmallBarsTest, VideoRoomButtonsCloseTheChannelWindowOrAskTheHerosVideoRoom) {
    tb.Wnd().ShowFrame(L"FuncBar1Frame", true, true);
    const struct {
        const char* button;
        bool channelShown;
    } cases[] = {{"FuncbarFrame1/VedioRoomBtn", false},
                 {"FuncbarFrame1/VedioRoomLaunchBtn", false},
                 {"FuncbarFrame1/VedioRoomBtn", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.channelShown ? " with the channel window" : ""));
        // The testbed runs without the media module, which is what shows these buttons.
        tb.Window(c.button)->show();
        tb.Wnd().ShowFrame(L"ChannelFrame", c.channelShown, true);
        // Clearing requests on each row keeps one click's request from being seen by the next row.
        tb.Sim().ClearRequests();
        ASSERT_TRUE(tb.Click(c.button));
        // OpenRoomChoice(0) must be logged only when the channel window was hidden before the
        // click. Either way the channel window ends hidden.
        EXPECT_EQ(HasRequest(tb, "IVideoRoom::OpenRoomChoice(0)"), !c.channelShown);
        EXPECT_FALSE(HasRequest(tb, "RequestVideoChannel(0)")) << "the client bar's request, not this one";
        EXPECT_FALSE(tb.Shown(L"ChannelFrame"));
    }
}

TEST_F(SmallBarsTest, PickedUpThingsCarryTheirPicture) {
    auto* frame = dynamic_cast<KZ::CPickupCtrlFrame*>(tb.Wnd().GetDlg(L"PickupCtrlFrame", true));
    ASSERT_NE(frame, nullptr);
    CEGUI::CPickupCtrl* slot = tb.Wnd().GetPickupCtrl();
    ASSERT_NE(slot, nullptr);
    // The icon area runs from 4,2 to 36,19, so its size is 36 - 4 by 19 - 2, which is 32 by 17:
    // the rendered size checked below.
    quenby::World().bags[2][5] = STRU_ITEM_ICON{L"pictel/scene.png", 4, 2, 36, 19};
    tb.MoveMouse(100, 100);
    KZ::CPickupCtrlFrame::STRU_ITEM_REQUEST request;
    request.kind = 1;
    request.index = 5;
    frame->PickupItem(request, 2);
    ASSERT_NE(slot->GetImage(), nullptr) << "the item's icon hangs on the cursor";
    EXPECT_EQ(slot->GetImage()->getRenderedSize(), CEGUI::Sizef(32, 17));
    EXPECT_EQ(slot->GetImageArea(), CEGUI::Rectf(4, 2, 36, 19));
    // The offset is the same 84 as for the icon at 0,0 in the previous test, with the same 32 by
    // 17 size.
    EXPECT_FLOAT_EQ(slot->getPosition().d_x.d_offset, 84.f);
    const CEGUI::Image* itemPicture = slot->GetImage();

    KZ::CPickupCtrlFrame::STRU_IMAGE_REQUEST image;
    image.kind = 9;
    image.file = L"pictel/scene.png";
    image.right = 20;
    image.bottom = 10;
    // The same file with right 20 and bottom 10 must give a new image of 20 by 10 rather than
    // reuse the item's picture.
    frame->PickupImage(image);
    ASSERT_NE(slot->GetImage(), nullptr);
    EXPECT_NE(slot->GetImage(), itemPicture) << "another part of the file";
    EXPECT_EQ(slot->GetImage()->getRenderedSize(), CEGUI::Sizef(20, 10));

    // An icon file that cannot be read keeps the picture the slot had.
    quenby::World().bags[2][6] = STRU_ITEM_ICON{L"no/such.png", 0, 0, 8, 8};
    // Keeping before lets the check show that the unreadable file left the slot's picture in
    // place, while the slot stays visible.
    const CEGUI::Image* before = slot->GetImage();
    request.index = 6;
    frame->PickupItem(request, 2);
    EXPECT_EQ(slot->GetImage(), before);
    EXPECT_TRUE(slot->isVisible());
}

}  // namespace
