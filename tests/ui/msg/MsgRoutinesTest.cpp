// The manager's larger routines: confirmations, map entry, item-chat records, the function lock,
// the estate menu, the discard question and the return to the login screen.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cstring>

#include "Mgr/MgrMsgRecords.h"
#include "Mgr/MsgIds.h"
#include "MsgSupport.h"
#include "Recorder.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "win32/Win32.h"
#include "behaviour/GuiStateBehavior.h"
#include "frames/chat/ChatFrame.h"
#include "frames/common/PlaceholderFrames.h"
#include "frames/common/SmallFrames.h"
#include "frames/common/SpeUIEffectFrame.h"
#include "tolvane/MapMgr.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistry.h"
#include "wnd/WndMgr.h"

namespace {

// Same prefix match as in the hot key tests: true when a recorded request begins with op, and
// false on an empty list.
bool Logged(CTestbed& tb, const std::string& op) {
    for (const std::string& r : tb.Requests())
        if (r.rfind(op, 0) == 0)
            return true;
    return false;
}

// Message 0x201217 with a pointer to friend id 9 formats hint 27005 with that friend's name. It
// asks for a box tagged 100 and subscribes the manager to answers. Answers with a foreign tag are
// ignored, while tags 100 and 101 each send one request and end the subscription.
TEST(MsgRoutines, FriendConfirmationAnswersOnlyItsOwnTags) {
    CTestbed tb;
    FreshWorld(tb);
    tb.Sim().SetHintText(27005, L"%s想加你为好友");
    quenby::MenuWorld().friends[9].playerId = 9;
    // wcsncpy pads the rest of the 12 characters with zeros, so the two-character name is
    // terminated.
    std::wcsncpy(quenby::MenuWorld().friends[9].name, L"小红", 12);
    // Recorder subscribed to box requests so the test can read the tag the manager chose.
    CRecorder box;
    IMessagePublisher* publisher = GetGlobalMsgPublisherPtr();
    publisher->Subscribe(MSG_MSGBOX_CONTEXT, &box);
    const uint32_t friendId = 9;
    // The address of a local is passed as the argument; it is read during this synchronous
    // publish.
    tb.Publish(0x201217, 0, Ptr(&friendId));
    EXPECT_EQ(tb.Hints(), (std::vector<std::wstring>{L"小红想加你为好友"}));
    ASSERT_EQ(box.got.size(), 1u);
    EXPECT_EQ(box.got[0].l, 100u);
    EXPECT_TRUE(publisher->IsSubscribed(MSG_MSGBOX_ANSWER, &tb.Mgr()));

    // Another asker's tag is not the manager's: it stays subscribed.
    tb.Publish(MSG_MSGBOX_ANSWER, 3, 2);
    EXPECT_FALSE(Logged(tb, "Request.FriendAnswer"));
    EXPECT_TRUE(publisher->IsSubscribed(MSG_MSGBOX_ANSWER, &tb.Mgr()));

    struct Case {
        uint32_t tag;
        uint32_t answer;
        const char* request;
    };
    const std::vector<Case> kCases{{100, 2, "Request.FriendAnswer1(2147483648)"},
                                   {101, 1, "Request.FriendAnswer2(805311423)"}};
    for (const Case& c : kCases) {
        tb.Sim().ClearRequests();
        // Re-subscribed for each case because a handled answer unsubscribes the manager, as the
        // check after the publish shows.
        publisher->Subscribe(MSG_MSGBOX_ANSWER, &tb.Mgr());
        tb.Publish(MSG_MSGBOX_ANSWER, c.tag, c.answer);
        EXPECT_EQ(tb.Requests(), (std::vector<std::string>{c.request}));
        EXPECT_FALSE(publisher->IsSubscribed(MSG_MSGBOX_ANSWER, &tb.Mgr()));
    }
    // A null friend pointer asks nothing.
    box.got.clear();
    tb.Publish(0x201213, 0, 0);
    EXPECT_TRUE(box.got.empty());
    // The stack recorder is unsubscribed before it goes out of scope.
    publisher->UnsubscribeAll(&box);
}

TEST(MsgRoutines, ItemChatRecordsAreReadWithinTheirBounds) {
    CTestbed tb;
    FreshWorld(tb);
    quenby::MgrWorld().itemTypes[501] = L"长剑";
    auto lines = std::make_unique<STRU_ITEM_CHAT_LINES>();
    // Zeroed so every entry not set below has item type 0.
    std::memset(lines.get(), 0, sizeof(STRU_ITEM_CHAT_LINES));
    lines->byGroupCount = 2;
    lines->groups[0].byCount = 2;
    lines->groups[0].entries[0].dwItemType = 501;
    // Worked count: group 0 yields one line (501) and drops 999, and group 1 yields one more, so
    // the chat shows 2.
    lines->groups[0].entries[1].dwItemType = 999;  // unknown: skipped
    lines->groups[1].byCount = 1;
    lines->groups[1].entries[0].dwItemType = 501;
    // Each known item becomes an item line of the chat window.
    auto itemLines = [&tb] {
        // Counts occurrences of the item's bracketed name in the chat's main box. The text is
        // empty, and the count 0, when the frame or box is missing. Searching from at + 1 steps
        // past each hit.
        auto* chat = dynamic_cast<KZ::CChatFrame*>(tb.Wnd().GetDlg(L"ChatFrame", true));
        const std::wstring text = chat && chat->GetMainBox() ? chat->GetMainBox()->StreamOut() : L"";
        size_t n = 0;
        for (size_t at = text.find(L"【长剑】"); at != std::wstring::npos; at = text.find(L"【长剑】", at + 1))
            ++n;
        return n;
    };
    tb.Publish(0x20055F, 0, Ptr(lines.get()));
    EXPECT_EQ(itemLines(), 2u);

    struct Case {
        const char* what;
        uint8_t groups;
        uint8_t entries;
    };
    // Group count 9 and entry count 101 are both past the record's bounds. The whole record is
    // refused, so the count stays at the 2 lines from before.
    const std::vector<Case> kRefused{{"group count past the bound", 9, 1}, {"entry count past the bound", 1, 101}};
    for (const Case& c : kRefused) {
        tb.Sim().ClearRequests();
        lines->byGroupCount = c.groups;
        lines->groups[0].byCount = c.entries;
        tb.Publish(0x20055F, 0, Ptr(lines.get()));
        EXPECT_EQ(itemLines(), 2u) << c.what;
    }
}

// Message 0x2004E0 with 1 requests leaving the team, hides TeamFrame and disables three bar
// buttons. With 0 it enables them again without touching TeamFrame.
TEST(MsgRoutines, FunctionLockDisablesTheBarsAndLeavesTheTeam) {
    CTestbed tb;
    FreshWorld(tb);
    quenby::MgrWorld().hasTeam = true;
    tb.Wnd().ShowFrame(L"TeamFrame", true, true);
    tb.Publish(0x2004E0, 0, 1);
    EXPECT_TRUE(Logged(tb, "Team.Quit"));
    EXPECT_FALSE(tb.Shown(L"TeamFrame"));
    for (const char* name : {"FuncBar2Frame/TeamButton", "FastkeyFrame/Button8", "FuncbarFrame0/MapButton"}) {
        CEGUI::Window* window = tb.Window(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(window->isDisabled()) << name;
    }
    // TeamFrame is shown again before the unlock, so its staying shown proves unlocking does not
    // close it.
    tb.Wnd().ShowFrame(L"TeamFrame", true, true);
    tb.Publish(0x2004E0, 0, 0);
    EXPECT_TRUE(tb.Shown(L"TeamFrame"));
    EXPECT_FALSE(tb.Window("FuncBar2Frame/TeamButton")->isDisabled());
}

// Entering map 25024 formats hint 10010 with the map's name and opens CarrotInfoFrame. It keeps
// TaskTraceFrame, closes PlayerInfoFrame, publishes 0x200800 once and leaves a render refresh
// pending.
TEST(MsgRoutines, MapEntryClosesWhatTheKeepListDoesNotHold) {
    CTestbed tb;
    FreshWorld(tb);
    tb.Sim().SetHintText(10010, L"进入%s");
    quenby::MgrWorld().currentMapId = 25024;
    quenby::MgrWorld().mapNames[25024] = L"萝卜田";
    tb.Wnd().ShowFrame(L"TaskTraceFrame", true, true);
    tb.Wnd().ShowFrame(L"PlayerInfoFrame", true, true);
    CRecorder head;
    GetGlobalMsgPublisherPtr()->Subscribe(0x200800, &head);
    STRU_MSG_MAP_ENTRY entry{};
    entry.wMapId = 25024;
    tb.Publish(0x200803, 0, Ptr(&entry));
    EXPECT_EQ(tb.Hints(), (std::vector<std::wstring>{L"进入萝卜田"}));
    EXPECT_TRUE(tb.Shown(L"CarrotInfoFrame"));
    EXPECT_TRUE(tb.Shown(L"TaskTraceFrame"));
    EXPECT_FALSE(tb.Shown(L"PlayerInfoFrame"));
    EXPECT_EQ(head.Count(0x200800), 1u);
    EXPECT_TRUE(tb.Mgr().IsRenderRefreshPending());
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&head);
}

// For a kind-3 map owned by the hero, the place id decides the home menu mode: 0x12345678 gives 1
// and 0xD0010002 gives 2.
TEST(MsgRoutines, MapEntryOfTheOwnEstateSetsTheHomeMenuMode) {
    CTestbed tb;
    FreshWorld(tb);
    quenby::MgrWorld().mapKinds[3001] = 3;
    STRU_MSG_MAP_ENTRY entry{};
    entry.byKind = 3;
    entry.wMapId = 3001;
    entry.dwOwnerId = tb.Sim().Hero().id;
    entry.dwPlaceId = 0x12345678;
    tb.Publish(0x200803, 0, Ptr(&entry));
    EXPECT_EQ(tb.Mgr().GetHomeMenuMode(), 1);
    entry.dwPlaceId = 0xD0010002;
    tb.Publish(0x200803, 0, Ptr(&entry));
    EXPECT_EQ(tb.Mgr().GetHomeMenuMode(), 2);
}

// On an 800×600 screen, the point is rewritten in place: 790 pulled left to 650 and 20 pushed down
// to 100. The menu window sits 10 pixels right of and below the rewritten point, at (660, 110).
TEST(MsgRoutines, EstateMenuStaysOnScreen) {
    CTestbed::Options options;
    options.width = 800;
    options.height = 600;
    CTestbed tb(options);
    STRU_MSG_POINT point{790, 20};
    tb.Publish(0xA59, 0, Ptr(&point));
    EXPECT_EQ(point.x, 650);
    EXPECT_EQ(point.y, 100);
    CEGUI::Window* menu = tb.Window("HomeMenuFrame");
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->getPosition().d_x.d_offset, 660.f);
    EXPECT_FLOAT_EQ(menu->getPosition().d_y.d_offset, 110.f);
}

TEST(MsgRoutines, DiscardQuestionInsertsTheItemNameAsText) {
    CTestbed tb;
    FreshWorld(tb);
    tb.Sim().SetHintText(7022, L"确定丢弃%s吗？");
    // The name holds format specifiers; the expected hint shows them copied as text into the %s of
    // hint 7022, not read as a format.
    quenby::MgrWorld().bagItems[{2, 4}] = STRU_MGR_ITEM{11, 501, 1, true, L"%s%d%n剑"};
    CEGUI::STRU_PICKUP_INFO info;
    info.container = 2;
    info.index = 4;
    info.kind = 1;
    tb.Wnd().GetPickupCtrl()->SetPickupInfo(info);
    EXPECT_TRUE(tb.Mgr().AskDiscardPickedItem());
    EXPECT_EQ(tb.Hints(), (std::vector<std::wstring>{L"确定丢弃%s%d%n剑吗？"}));
    EXPECT_TRUE(GetGlobalMsgPublisherPtr()->IsSubscribed(MSG_MSGBOX_ANSWER, &tb.Mgr()));

    // A non-discardable item still returns true but shows hint 7005 in place of the question.
    quenby::MgrWorld().bagItems[{2, 4}].discardable = false;
    tb.Sim().SetHintText(7005, L"不能丢弃");
    // Shown hints are cleared so the next comparison sees only this question's result.
    tb.Mgr().GetHintMgr()->ClearShown();
    EXPECT_TRUE(tb.Mgr().AskDiscardPickedItem());
    EXPECT_EQ(tb.Hints(), (std::vector<std::wstring>{L"不能丢弃"}));

    // The slot is empty: the pickup is dropped.
    quenby::MgrWorld().bagItems.clear();
    // An empty slot returns false and clears the pickup, so its kind reads 0.
    EXPECT_FALSE(tb.Mgr().AskDiscardPickedItem());
    EXPECT_EQ(tb.Wnd().GetPickupCtrl()->GetPickupInfo().kind, 0u);
}

// Message 0x200403 with 0 zeroes the countdown, closes PlayerInfoFrame, shows LoginFrame and hint
// 9028. With 2 and a failing map change, one message box reports it. With 1, quit is confirmed and
// WM_CLOSE is the last message posted to the game window.
TEST(MsgRoutines, ReturnToLoginResetsAndQuitAsksTheHost) {
    CTestbed tb;
    FreshWorld(tb);
    tb.Sim().SetHintText(9028, L"已返回登录");
    tb.Mgr().SetCountdown(60);
    tb.Wnd().ShowFrame(L"PlayerInfoFrame", true, true);
    tb.Publish(0x200403, 0);
    EXPECT_EQ(tb.Mgr().GetCountdown(), 0);
    EXPECT_FALSE(tb.Shown(L"PlayerInfoFrame"));
    EXPECT_TRUE(tb.Shown(L"LoginFrame"));
    EXPECT_EQ(tb.Hints(), (std::vector<std::wstring>{L"已返回登录"}));

    // A refused map change is reported and the return goes on.
    tb.Mgr().GetHintMgr()->ClearShown();
    quenby::MgrWorld().currentMapId = 5;
    quenby::MgrWorld().changeMapFails = true;
    // Cleared so the size check counts only the box from this return.
    win32::ClearMessageBoxes();
    tb.Publish(0x200403, 2);
    ASSERT_EQ(win32::MessageBoxes().size(), 1u);
    EXPECT_EQ(win32::MessageBoxes()[0].text, L"切换地图失败");
    EXPECT_EQ(win32::MessageBoxes()[0].caption, L"提示");

    tb.Publish(0x200403, 1);
    EXPECT_TRUE(tb.Mgr().IsQuitConfirmed());
    const auto posted = win32::Posted(tb.Mgr().GetGameWindow());
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().msg, WM_CLOSE);
}

TEST(MsgRoutines, ReturnToLoginResetsTheViewMarkerSpeakerAndStepsTheEffects) {
    CTestbed tb;
    FreshWorld(tb);
    IMap* map = GetGlobalMapMgr()->GetCurMap();
    ASSERT_NE(map, nullptr);
    // A 10×10 view makes the reset to the screen size visible.
    map->GetView()->SetViewSize(10, 10);
    tb.Mgr().SetInterfaceMarker(2);
    CGuiStateBehavior::LastChatSpeaker() = 77;
    auto* effects = dynamic_cast<KZ::CSpeUIEffectFrame*>(tb.Wnd().GetDlg(L"SpeUIEffectFrame", false));
    ASSERT_NE(effects, nullptr);
    effects->AddPendingEffects(2);

    // Argument 2 resets the view, marker and speaker and steps the effects once: 2 pending become
    // 1, at index 1.
    tb.Publish(0x200403, 2);
    uint32_t width = 0, height = 0;
    tb.Mgr().GetScreenSize(&width, &height);
    int32_t viewW = 0, viewH = 0;
    GetGlobalMapMgr()->GetCurMap()->GetView()->GetViewSize(&viewW, &viewH);
    EXPECT_EQ(viewW, static_cast<int32_t>(width));
    EXPECT_EQ(viewH, static_cast<int32_t>(height));
    EXPECT_EQ(tb.Mgr().GetInterfaceMarker(), 0);
    EXPECT_EQ(CGuiStateBehavior::LastChatSpeaker(), -1);
    EXPECT_EQ(effects->PendingEffects(), 1u);
    EXPECT_EQ(effects->EffectIndex(), 1);

    // Quitting steps the effects as well.
    tb.Publish(0x200403, 1);
    EXPECT_EQ(effects->PendingEffects(), 0u);
    EXPECT_FALSE(effects->IsRunning());
}

// While the placement call waits in the queue, chat typing is dropped. Each tick replays the call,
// and the call re-queues while the worker data is not ready. Once it is ready, the call requests
// PlaceWorker with the item's first field, 11. A later map entry gives typing back, so the text
// grows from "a" to "ac".
TEST(MsgRoutines, PlacingAWorkerBlocksChatTypingAndRetriesUntilReady) {
    CTestbed tb;
    FreshWorld(tb);
    auto& world = quenby::MgrWorld();
    world.bagItems[{0, 3}] = STRU_MGR_ITEM{11, 501, 1, true, L"工人"};
    tb.Wnd().ShowFrame(L"ChatInputFrame", true, true);
    CEGUI::Window* edit = tb.Window("ChatInputFrame/Edit");
    ASSERT_NE(edit, nullptr);
    edit->activate();
    tb.Type(L"a");
    EXPECT_EQ(edit->getText(), "a");

    // The worker's data is not loaded yet: nothing is placed, the call waits in the queue.
    world.homeWorkerReady = false;
    tb.Mgr().ShowChooseWorker(3, 10.f, 20.f, L"看门", 2, 0);
    EXPECT_FALSE(Logged(tb, "Home.PlaceWorker"));
    EXPECT_EQ(tb.Mgr().QueuedMsgCount(), 1u);
    tb.Type(L"b");
    EXPECT_EQ(edit->getText(), "a");
    tb.Tick();  // still loading: the replay queues itself again
    EXPECT_FALSE(Logged(tb, "Home.PlaceWorker"));
    world.homeWorkerReady = true;
    tb.Tick();
    EXPECT_TRUE(Logged(tb, "Home.PlaceWorker(11)"));
    EXPECT_EQ(tb.Mgr().QueuedMsgCount(), 0u);

    // A new map gives the chat input back.
    STRU_MSG_MAP_ENTRY entry{};
    tb.Publish(0x200803, 0, Ptr(&entry));
    tb.Wnd().ShowFrame(L"ChatInputFrame", true, true);
    edit->activate();
    tb.Type(L"c");
    EXPECT_EQ(edit->getText(), "ac");
    edit->deactivate();
}

TEST(MsgRoutines, TeamPlaceHintsReadTheGameStatesSubState) {
    CTestbed tb;
    FreshWorld(tb);
    tb.Sim().SetHintText(72, L"去%s");
    tb.Sim().SetHintText(73, L"离队");
    tb.Sim().SetHintText(74, L"%s到齐");
    auto& world = quenby::MgrWorld();
    world.gameData[5] = L"甲地";
    world.gameDataByte32[5] = 2;
    world.hasTeam = true;
    world.teamKey = 5;
    world.teamValue = 2;
    // Place bytes go by pointer: 5 has a record, 9 has none, and 255 is the no-place value that
    // gives hint 73.
    const uint8_t known = 5, unknown = 9, none = 255;
    struct Case {
        const char* what;
        int32_t gameSubState;
        uint32_t id;
        const uint8_t* place;
        std::vector<std::wstring> hints;
    };
    const std::vector<Case> kCases{
        {"no team phase in the game", 0, 0x200556, &known, {}},
        {"sub-state 1 asks nothing", 1, 0x200556, &known, {}},
        {"a known place", 3, 0x200556, &known, {L"去甲地"}},
        {"a place without record is skipped", 3, 0x200556, &unknown, {}},
        {"no place", 3, 0x200556, &none, {L"离队"}},
        {"team arrived", 3, 0x200535, nullptr, {L"甲地到齐"}},
        {"team arrived, no team phase", 0, 0x200535, nullptr, {}},
    };
    // Sub-state 4 is set on the behaviour only, while the cases vary the game's sub-state. The
    // results follow the game's: only sub-state 3 shows hints.
    tb.Publish(0x200804, 0, 4);  // the behaviour's own sub-state is not the game's
    for (const Case& c : kCases) {
        tb.Mgr().GetHintMgr()->ClearShown();
        tb.Sim().State().subState = c.gameSubState;
        tb.Publish(c.id, 0, Ptr(c.place));
        EXPECT_EQ(tb.Hints(), c.hints) << c.what;
    }
    tb.Sim().State().subState = 0;
}

// 0xA99 with the reopen flag reopens the bag unless an element is busy, and always resets the
// guide map to 0. 0x200A66 reopens the bag even while an element is busy and keeps map 12. A zero
// flag leaves the bag hidden.
TEST(MsgRoutines, EstateResultsReopenTheBagAndResetTheGuideMap) {
    CTestbed tb;
    FreshWorld(tb);
    auto* bag = dynamic_cast<KZ::CPlayerItemFrame*>(tb.Wnd().GetDlg(L"PlayerItemFrame", true));
    auto* guide = dynamic_cast<KZ::CGuideMapFrame*>(tb.Wnd().GetDlg(L"GuideMapFrame", true));
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(guide, nullptr);
    struct Case {
        const char* what;
        uint32_t id;
        uint8_t reopen;
        bool elementBusy;
        bool bagShown;
        uint32_t mapAfter;
    };
    const std::vector<Case> kCases{
        {"0xA99 reopens the bag and lays the map out again", 0xA99, 1, false, true, 0},
        {"0xA99 keeps the bag while an element is busy", 0xA99, 1, true, false, 0},
        {"0x200A66 reopens the bag, the map stays", 0x200A66, 1, true, true, 12},
        {"no reopen flag", 0x200A66, 0, false, false, 12},
    };
    for (const Case& c : kCases) {
        tb.Wnd().ShowFrame(L"PlayerItemFrame", false, true);
        bag->SetReopenFlag(c.reopen);
        guide->SetMapId(12);
        quenby::MgrWorld().elementBusy = c.elementBusy;
        tb.Publish(c.id, 0x80000000u, 0);
        EXPECT_EQ(tb.Shown(L"PlayerItemFrame"), c.bagShown) << c.what;
        EXPECT_EQ(guide->GetMapId(), c.mapAfter) << c.what;
    }
}

// In container 2, a kind-54 item is found at slots 0 through 99, across pages. Slot 100 and kind
// 53 are not found.
TEST(MsgRoutines, Kind54ItemsAreFoundOnEveryBagPage) {
    CTestbed tb;
    struct Case {
        int32_t slot;
        int32_t kind;
        bool found;
    };
    const std::vector<Case> kCases{{0, 54, true}, {59, 54, true}, {95, 54, true}, {99, 54, true}, {100, 54, false},
                                   {95, 53, false}};
    for (const Case& c : kCases) {
        FreshWorld(tb);
        quenby::MgrWorld().bagItems[{2, c.slot}] = STRU_MGR_ITEM{1, 1, c.kind, true, L"x"};
        EXPECT_EQ(HeroBagHasKind54Item(), c.found) << c.slot;
    }
}

// Before the update, the title is the caption alone. After 0x200595 it appends map, hero name,
// profession and level, with a placeholder while no profession is set.
TEST(MsgRoutines, WindowTitleNamesMapHeroProfessionAndLevel) {
    CTestbed tb;
    FreshWorld(tb);
    tb.Mgr().SetWindowCaption(L"游戏");
    HWND window = tb.Mgr().GetGameWindow();
    tb.Mgr().UpdateWindowTitle(false);
    EXPECT_EQ(win32::WindowText(window), L"游戏");
    quenby::MgrWorld().mapNames[quenby::MgrWorld().currentMapId] = L"长安";
    quenby::MgrWorld().hasSkillMgr = true;
    tb.Sim().Hero().name = L"阿甲";
    tb.Sim().Hero().level = 12;
    tb.Publish(0x200595);
    EXPECT_EQ(win32::WindowText(window), L"游戏 长安 阿甲 无职业 12级");
    quenby::MgrWorld().profession = L"剑客";
    tb.Publish(0x20042C);  // not subscribed: the title stays
    EXPECT_EQ(win32::WindowText(window), L"游戏 长安 阿甲 无职业 12级");
    // Delivered directly to the manager, the message is handled even though publishing it reached
    // no subscriber.
    tb.Mgr().OnMessage(0x20042C, 0, 0);  // handled when delivered to the manager
    EXPECT_EQ(win32::WindowText(window), L"游戏 长安 阿甲 剑客 12级");
}

TEST(MsgRoutines, PickupIsDroppedByItsMessages) {
    CTestbed tb;
    // Each of these three messages drops any pickup, so its kind reads 0 after each publish.
    for (uint32_t id : {0x200423u, 0x200424u, 0x200FBCu}) {
        CEGUI::STRU_PICKUP_INFO info;
        info.kind = 2;
        info.container = 2;
        tb.Wnd().GetPickupCtrl()->SetPickupInfo(info);
        tb.Publish(id);
        EXPECT_EQ(tb.Wnd().GetPickupCtrl()->GetPickupInfo().kind, 0u) << std::hex << id;
    }
}

// Message 0x200B7C with item id 900 opens the bag and flashes that item's slot. Bag slot 25 shows
// as ItemSlot05 on its page, while ItemSlot06 stays off.
TEST(MsgRoutines, ItemFlashMarksTheSlotWithinItsPage) {
    CTestbed tb;
    FreshWorld(tb);
    quenby::MgrWorld().bagItems[{2, 25}] = STRU_MGR_ITEM{900, 1, 1, true, L"药"};
    tb.Publish(0x200B7C, 900, 0);
    EXPECT_TRUE(tb.Shown(L"PlayerItemFrame"));
    CEGUI::Window* slot = tb.Window("PlayerItemFrame/ItemSlot05");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(slot));
    EXPECT_FALSE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("PlayerItemFrame/ItemSlot06")));
}

}  // namespace
