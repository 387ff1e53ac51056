// The session with an NPC, the market stall, the gathering state and the estate instance: windows
// on entering and leaving, their messages, and the clicks on the bare screen. Also the item-gain
// chat lines and the gift notice that these states share.
#include <gtest/gtest.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiNormalBehavior.h"
#include "behaviour/PlaceholderBehaviors.h"
#include "wnd/GuiText.h"
#include "Recorder.h"
#include "StubFrames.h"
#include "frames/bars/CollectionFrame.h"
#include "quenby/MenuLogic.h"
#include "quenby/MgrLogic.h"
#include "quenby/SimItems.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {
// Frames built as stubs by WithStubFrames for this testbed; the tests below only check whether
// each one is shown.
const std::vector<std::string> kStubs = {"RollMsgFrame", "GuildShopFrame", "PlayerItemFrame",
                                         "DuelFrame",    "BazaarFrame",   "DirectionFrame", "BuildSuitFrame",
                                         "HeadFrame",    "TaskTraceFrame"};

// Each test starts from a fresh testbed on map 555 with a 1024x768 view, in state 0, with the
// recorder listening for MSG_2007FF and MSG_20114A. The request log is cleared last, so requests
// made during setup are not counted by any test.
class StateTest : public ::testing::Test {
protected:
    StateTest() : tb(WithStubFrames(kStubs)) {
        // The map and view size are set before Enter(0), so the first state change already has a
        // 1024x768 view; every press point used below lies inside it.
        GetGlobalMapMgr()->ChangeMap(555, 0);
        GetGlobalMapMgr()->GetCurMap()->GetView()->SetViewSize(1024, 768);
        Enter(0);
        // Subscribing is skipped when no publisher exists.
        if (GetGlobalMsgPublisherPtr()) {
            GetGlobalMsgPublisherPtr()->Subscribe(MSG_2007FF, &recorder);
            GetGlobalMsgPublisherPtr()->Subscribe(MSG_20114A, &recorder);
        }
        quenby::Sim().ClearRequests();
    }
    // Unsubscribes the recorder before it is destroyed with the fixture, and clears the objects
    // placed with tolvane::PlaceObject so the next test starts without them.
    ~StateTest() override {
        if (GetGlobalMsgPublisherPtr())
            GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
        tolvane::ClearObjects();
    }
    // The simulated state is written before MSG_CHANGE_GUI_STATE is published, so a behaviour that
    // reads the state while handling the message sees the new value.
    void Enter(int32_t state) {
        quenby::Sim().State().state = state;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, static_cast<uintptr_t>(state));
    }
    // Same order for the sub-state: the sim's subState is set first, then 0x200804 carries it in
    // the l parameter.
    void SubState(int32_t sub) {
        quenby::Sim().State().subState = sub;
        tb.Publish(0x200804, 0, static_cast<uintptr_t>(sub));
    }
    // Packs a point as x in the low 16 bits and y in the high 16 bits, e.g. At(400, 500) = 500 <<
    // 16 | 400 = 0x01F40190.
    static LPARAM At(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }
    // Each press at its own point: two presses at one point would make a double click.
    void Press(int x, int y, bool right = false) {
        // The shift cycles through 0, 12, ..., 84 pixels, so consecutive presses differ by 12
        // pixels and the ninth repeats the first offset; the third press aimed at x 400 lands on
        // 424.
        x += (m_nPresses++ % 8) * 12;
        tb.MoveMouse(x, y);
        // A down and an up at the same point make one click; the right flag picks the right-button
        // pair instead of the left.
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, At(x, y));
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, At(x, y));
    }
    void HoldItem() {
        // Item 501 with count 1 goes into bag slot {2, 4}, and the pickup control is pointed at
        // that same slot with kind 1. This is the held state that the discard tests read back.
        quenby::MgrWorld().bagItems[{2, 4}] = STRU_MGR_ITEM{11, 501, 1, true, L"木剑"};
        CEGUI::STRU_PICKUP_INFO info;
        info.container = 2;
        info.index = 4;
        info.count = 1;
        info.kind = 1;
        tb.Wnd().GetPickupCtrl()->SetPickupInfo(info);
    }
    // Returns false both for a missing window and for a disabled one, so a missing button would
    // pass the disabled checks but fail the enabled ones.
    bool ButtonEnabled(const char* name) {
        CEGUI::Window* w = CEGUI::CWindowMgr::GetWindow(name);
        return w && !w->isDisabled();
    }
    size_t ChatLines() {
        size_t n = 0;
        // Each shown hint adds 1 when its route is Chat and 0 otherwise.
        for (const auto& shown : tb.Mgr().GetHintMgr()->Shown())
            n += shown.route == CGuiHintMsgMgr::ERoute::Chat;
        return n;
    }
    CTestbed tb;
    CRecorder recorder;
    int m_nPresses = 0;
};

TEST_F(StateTest, SessionShopMessageOpensTheNpcShopOrTheGuildShopOrShowsItsHint) {
    struct Case {
        uintptr_t w;
        bool guildHome;
        const wchar_t* shown;  // null: none of the shops
    };
    // Hint 4401 gets a text so that the third case can find it on screen.
    tb.Sim().SetHintText(4401, L"商店已关闭");
    quenby::World().shopId = 321;
    for (const Case& c : std::vector<Case>{{0x80000000u, false, L"ShopFrame"},
                                           {0x80000000u, true, L"GuildShopFrame"},
                                           {4401, false, nullptr}}) {
        // Entering state 0 and hiding both shops resets each round, so the shown state checked
        // below comes only from this round's message.
        Enter(0);
        tb.Wnd().HideFrameByName(L"ShopFrame");
        tb.Wnd().HideFrameByName(L"GuildShopFrame");
        // The guild-home flag is set before entering state 3, so it is already in place when
        // 0x20042A decides which shop opens.
        quenby::World().inGuildHome = c.guildHome;
        Enter(3);
        tb.Publish(0x20042A, c.w, 0);
        // A null c.shown makes both shop expectations false.
        EXPECT_EQ(tb.Shown(L"ShopFrame"), c.shown && std::wstring(c.shown) == L"ShopFrame");
        EXPECT_EQ(tb.Shown(L"GuildShopFrame"), c.shown && std::wstring(c.shown) == L"GuildShopFrame");
        if (!c.shown) {
            EXPECT_TRUE(HasHint(tb, L"商店已关闭"));
        }
    }
    // After the loop the current behaviour must still be the session. The shop id 321 was set once
    // before the loop and is what it reports as opened.
    auto* session = dynamic_cast<CGuiSessionBehavior*>(tb.Mgr().GetCurrentBehavior());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetOpenedShop(), 321);
}

TEST_F(StateTest, SessionEntersWithTheRollingLineAndEndsAutomaticBattle) {
    quenby::World().autoBattle = true;
    Enter(3);
    EXPECT_TRUE(tb.Shown(L"RollMsgFrame"));
    EXPECT_FALSE(quenby::World().autoBattle);
    // Exactly one MSG_2007FF is published, because automatic battle was on when state 3 was
    // entered.
    EXPECT_EQ(recorder.Count(MSG_2007FF), 1u);
}

TEST_F(StateTest, SessionPressWalksOnlyAtItsWalkingStep) {
    struct Case {
        int32_t step;
        bool right;
        size_t walks;
        size_t advances;
    };
    Enter(3);
    // At step 14 a left press walks and advances; at step 13 it does neither. At step 14 a right
    // press advances without walking, and at step 0 a right press does nothing.
    for (const Case& c : std::vector<Case>{{14, false, 1, 1}, {13, false, 0, 0}, {14, true, 0, 1}, {0, true, 0, 0}}) {
        // The trace value step * 2 + right tells the cases apart, e.g. 14 * 2 + 1 = 29.
        SCOPED_TRACE(c.step * 2 + c.right);
        quenby::Sim().ClearRequests();
        quenby::World().step = c.step;
        Press(400, 500, c.right);
        EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo"), c.walks);
        EXPECT_EQ(quenby::Sim().CountRequests("ITaskDataMgr::AdvanceSessionStep"), c.advances);
    }
    // A held item is offered for discarding first, and nothing walks.
    tb.Sim().SetHintText(7022, L"确定丢弃%s吗？");
    // Step 14 is the step that walks in the loop above, so the zero walks below come from the held
    // item alone.
    quenby::World().step = 14;
    quenby::Sim().ClearRequests();
    HoldItem();
    Press(400, 500);
    EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo"), 0u);
    EXPECT_TRUE(HasHint(tb, L"确定丢弃木剑吗？"));
}

TEST_F(StateTest, SessionDiscardAnswerDiscardsOrPutsBackAndEndsTheSubscription) {
    Enter(3);
    tb.Sim().SetHintText(7022, L"确定丢弃%s吗？");
    struct Case {
        uintptr_t answer;
        size_t discards;
        uint32_t heldKind;
    };
    // Answer 2 sends one discard and leaves the pickup kind at 1. Answer 1 sends none, and the
    // pickup kind becomes 0.
    for (const Case& c : std::vector<Case>{{2, 1, 1}, {1, 0, 0}}) {
        quenby::Sim().ClearRequests();
        HoldItem();
        quenby::World().step = 14;
        Press(400, 500);  // asks, and the manager listens for the answer
        // The answer travels in the l parameter; the w value 2 is the same in both cases.
        tb.Publish(MSG_MSGBOX_ANSWER, 2, c.answer);
        EXPECT_EQ(quenby::Sim().CountRequests("RequestDiscard"), c.discards);
        EXPECT_EQ(tb.Wnd().GetPickupCtrl()->GetPickupInfo().kind, c.heldKind);
        // A repeated answer must change nothing, because the handler stopped listening after the
        // first one.
        tb.Publish(MSG_MSGBOX_ANSWER, 2, 2);  // no longer subscribed: nothing more
        EXPECT_EQ(quenby::Sim().CountRequests("RequestDiscard"), c.discards);
    }
}

TEST_F(StateTest, SessionSubState27ClosesTheBag) {
    Enter(3);
    for (int32_t sub : {26, 27}) {
        // The bag is shown again each round, so that sub-state 26 can be seen leaving it open and
        // only 27 closing it.
        tb.Wnd().ShowFrame(L"PlayerItemFrame", true, true);
        SubState(sub);
        EXPECT_EQ(tb.Shown(L"PlayerItemFrame"), sub == 26);
    }
}

TEST_F(StateTest, StallDisablesItsButtonsAndIgnoresItemGains) {
    quenby::MgrWorld().itemTypes[5001] = L"铁矿";
    // One gain entry for type 5001, wrapped in a record whose count is 1. The line expected later
    // names type 5001's text with the number 2.
    const STRU_ITEM_GAIN_ENTRY entry{5001, 3, 2, 0x80000000u, 0};
    const STRU_ITEM_GAIN_RECORD record{1, 1, &entry};
    quenby::World().autoBattle = true;
    // State 8 shows BazaarFrame and ends automatic battle.
    Enter(8);
    EXPECT_TRUE(tb.Shown(L"BazaarFrame"));
    EXPECT_FALSE(quenby::World().autoBattle);
    for (const char* name : {"FuncBar2Frame/BagButton", "FuncBar2Frame/TradeButton", "FuncBar2Frame/TeamButton"})
        EXPECT_FALSE(ButtonEnabled(name)) << name;
    // Only the bag, trade and team buttons are disabled; the skill button stays usable.
    EXPECT_TRUE(ButtonEnabled("FuncBar2Frame/SkillButton"));
    tb.Publish(MSG_20043B, 0, reinterpret_cast<uintptr_t>(&record));
    EXPECT_EQ(ChatLines(), 0u) << "no item-gain line at the stall";
    // Moving straight from the stall to state 4 must both show the gain line and re-enable the
    // three buttons.
    Enter(4);
    tb.Publish(MSG_20043B, 0, reinterpret_cast<uintptr_t>(&record));
    EXPECT_EQ(ChatLines(), 1u) << "the gathering state shows it";
    EXPECT_TRUE(HasHint(tb, L"你获得【铁矿】2个"));
    for (const char* name : {"FuncBar2Frame/BagButton", "FuncBar2Frame/TradeButton", "FuncBar2Frame/TeamButton"})
        EXPECT_TRUE(ButtonEnabled(name)) << name;
}

TEST_F(StateTest, GatheringRefusalsAndHints) {
    struct Case {
        uintptr_t code;
        bool campRestricted;
        const wchar_t* hint;  // null: silent
    };
    tb.Sim().SetHintText(25005, L"背包已满");
    tb.Sim().SetHintText(0x300004B4u, L"等级不够");
    tb.Sim().SetHintText(17006, L"采集结束");
    Enter(4);
    // The cases in order: one code stays silent; 0x300008DA shows the text registered under 25005,
    // not under its own number; 0x300004B4 shows its own text; and the same code is silent when
    // the camp is restricted.
    for (const Case& c : std::vector<Case>{{0xB00004B7u, false, nullptr},
                                           {0x300008DAu, false, L"背包已满"},
                                           {0x300004B4u, false, L"等级不够"},
                                           {0x300004B4u, true, nullptr}}) {
        SCOPED_TRACE(c.code);
        // Clearing the shown hints lets each case check only what its own message produced.
        tb.Mgr().GetHintMgr()->ClearShown();
        quenby::World().campRestricted = c.campRestricted;
        tb.Publish(0x200659, c.code, 0);
        if (c.hint) {
            EXPECT_TRUE(HasHint(tb, c.hint));
        } else {
            EXPECT_TRUE(tb.Mgr().GetHintMgr()->ShownTexts().empty());
        }
    }
    // 0x200978 shows the text registered under 17006.
    tb.Publish(0x200978, 0x80000000u, 0);
    EXPECT_TRUE(HasHint(tb, L"采集结束"));
}

TEST_F(StateTest, GatheringStartPlacesTheBarAndTheSubStateSetsItsKind) {
    Enter(4);
    // The hero's screen position and a duration of 250 for collection 77 are set before the start
    // message, and the bar is expected to carry that duration.
    quenby::World().unitScreenPos[quenby::Sim().Hero().id] = {500, 400};
    quenby::World().gatherDurations[77] = 250;
    quenby::World().gathering = true;
    // With the manager's gathering flag on, the l parameter is the collection id itself.
    tb.Publish(0x200659, 0x80000000u, 77);
    auto* bar = dynamic_cast<KZ::CCollectionFrame*>(tb.Wnd().GetDlg(L"CollectionFrame", false));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(tb.Shown(L"CollectionFrame"));
    EXPECT_EQ(bar->m_nCollectionId, 77);
    EXPECT_EQ(bar->m_nDuration, 250);
    // Without the manager's flag the id is the record's second field.
    quenby::World().gathering = false;
    // With the flag off, l points to a record and the id is its second field (78), not its first
    // (9).
    const uint32_t fields[2] = {9, 78};
    tb.Publish(0x200659, 0x80000000u, reinterpret_cast<uintptr_t>(fields));
    EXPECT_EQ(bar->m_nCollectionId, 78);
    bar->m_dwTicks = 40;
    // 0x20065A resets the bar's ticks, from 40 back to 0.
    tb.Publish(0x20065A, 0, 0);
    EXPECT_EQ(bar->m_dwTicks, 0u);
    // Sub-states set the bar's kind: 38 gives 1, 39 gives 2, 40 gives 0, and 41 and 42 both give
    // 3.
    for (auto [sub, kind] : std::vector<std::pair<int32_t, int32_t>>{{38, 1}, {39, 2}, {40, 0}, {41, 3}, {42, 3}}) {
        SubState(sub);
        EXPECT_EQ(bar->m_nKind, kind) << sub;
    }
}

TEST_F(StateTest, InstanceShowsItsWindowByKindAndRestoresTheBarOnLeaving) {
    struct Case {
        uint8_t kind;
        bool direction;
        bool design;
    };
    // Kinds 1 and 4 show DirectionFrame, kind 2 shows BuildSuitFrame, and kind 0 shows neither.
    for (const Case& c : std::vector<Case>{{1, true, false}, {4, true, false}, {2, false, true}, {0, false, false}}) {
        SCOPED_TRACE(c.kind);
        Enter(0);
        tb.Wnd().HideFrameByName(L"DirectionFrame");
        tb.Wnd().HideFrameByName(L"BuildSuitFrame");
        // HeadFrame is shown before entering, so the check that state 9 hides it means something.
        tb.Wnd().ShowFrame(L"HeadFrame", true, true);
        quenby::World().instanceKind = c.kind;
        Enter(9);
        EXPECT_EQ(tb.Shown(L"DirectionFrame"), c.direction);
        EXPECT_EQ(tb.Shown(L"BuildSuitFrame"), c.design);
        EXPECT_FALSE(tb.Shown(L"HeadFrame"));
        EXPECT_FALSE(ButtonEnabled("FuncBar2Frame/HomeButton"));
        EXPECT_FALSE(ButtonEnabled("FuncBar2Frame/QuestButton"));
    }
    // A waiting invitation and sub-state 2 are set while the alarm is off; leaving for state 0
    // must leave the alarm off, re-enable the home button and hide DirectionFrame.
    quenby::World().invitationIds = {77};
    CEGUI::Window* team = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/TeamButton");
    ASSERT_NE(team, nullptr);
    CEGUI::CWindowExt::SetAlarm(team, false, 7, false);
    quenby::Sim().State().subState = 2;
    Enter(0);
    EXPECT_FALSE(CEGUI::CWindowExt::IsAlarmOn(team)) << "sub-state 2 never flashes";
    EXPECT_TRUE(ButtonEnabled("FuncBar2Frame/HomeButton"));
    EXPECT_FALSE(tb.Shown(L"DirectionFrame"));
}

TEST_F(StateTest, InstanceClickCancelsThePlacementAndOpensTheElementMenu) {
    quenby::World().instanceKind = 2;
    quenby::World().home.elements[7] = quenby::SimHomeElement{};
    quenby::MenuWorld().ownElements[7].otherOps = {1};  // the menu reads the element's own record
    quenby::MenuWorld().homeOperations = {{1, 0x100}};
    // Element 7 is placed at 300, 300, 420, 360. In this test the presses aimed at 320 land at
    // 320, 332 and 344 after the per-press shift.
    tolvane::PlaceObject({5, 7, 0, 0}, 300, 300, 420, 360);
    Enter(9);
    quenby::World().home.selection = 7;
    quenby::Sim().ClearRequests();
    // A right press with selection 7 asks to cancel placement 7 and to end the click. The
    // selection is cleared before the menu is checked.
    Press(320, 330, true);
    EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::CancelPlacement(7,16)"));
    EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::EndClick(0)"));
    quenby::World().home.selection = -1;
    EXPECT_TRUE(tb.Shown(L"HomeEleMenuFrame"));
    // Kind 1 and a suppressing element manager open no menu; a pending pick completes instead.
    tb.Wnd().HideFrameByName(L"HomeEleMenuFrame");
    // With the suppressing flag set, a left press opens no menu.
    quenby::World().home.menuSuppressed = true;
    Press(320, 330);
    EXPECT_FALSE(tb.Shown(L"HomeEleMenuFrame"));
    quenby::World().home.menuSuppressed = false;
    quenby::World().home.selection = 7;
    // A pending pick action takes the click: no placement is cancelled, and the normal behaviour's
    // drag mode becomes 3.
    tb.Mgr().SetPickAction(7);
    quenby::Sim().ClearRequests();
    Press(320, 330);
    EXPECT_EQ(quenby::Sim().CountRequests("IHomeEleMgr::CancelPlacement"), 0u) << "the pick took the click";
    EXPECT_EQ(CSingletonObj<CGuiNormalBehavior>::GetInstance()->GetSceneDragMode(), 3);
}

TEST_F(StateTest, ItemGainRecordsAndTheGiftNotice) {
    // The notice's text as its window shows it.
    auto GiftText = [this]() {
        // Returns "<missing>" when the text window is absent or not a rich edit, so the comparison
        // fails with a readable value.
        auto* text = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TyroGiftHintFrame/Text"));
        return text ? text->StreamOut() : std::wstring(L"<missing>");
    };
    quenby::MgrWorld().itemTypes[6001] = L"新手礼包";
    quenby::MgrWorld().itemTypes[6002] = L"坐骑蛋";
    // Type 6002 is given kind 19 and hint 12053 is registered; the loud record below must show
    // that hint.
    quenby::MgrWorld().itemTypeKinds[6002] = 19;
    tb.Sim().SetHintText(12053, L"坐骑蛋已放入");
    Enter(6);  // work: the base notices
    const STRU_ITEM_GAIN_ENTRY gift[2] = {{6001, 5, 1, 0x80000000u, 0}, {6002, 6, 1, 0x3000057Du, 0}};
    // Source 30 records the gift and adds no line; 31 records it and adds them.
    const STRU_ITEM_GAIN_RECORD quiet{30, 2, gift};
    tb.Publish(MSG_20043B, 0, reinterpret_cast<uintptr_t>(&quiet));
    EXPECT_EQ(ChatLines(), 0u);
    const STRU_ITEM_GAIN_RECORD loud{31, 2, gift};
    tb.Publish(MSG_20043B, 0, reinterpret_cast<uintptr_t>(&loud));
    EXPECT_EQ(ChatLines(), 1u);
    EXPECT_TRUE(HasHint(tb, L"坐骑蛋已放入"));
    struct Case {
        uintptr_t index;
        uint32_t seconds;
        const wchar_t* text;
        size_t sent;
    };
    // The gift number shown is index + 1. A notice with 90 seconds reads as one minute until the
    // next gift, and 0 seconds gives the closing line. Only index 0 sends MSG_20114A.
    for (const Case& c : std::vector<Case>{
             {0, 90, L"恭喜，您获得了第1份礼物新手礼包！1分钟后您将会获得下一份礼物，可别错过哦！", 1},
             {1, 90, L"恭喜，您获得了第2份礼物新手礼包！1分钟后您将会获得下一份礼物，可别错过哦！", 0},
             {2, 0, L"恭喜，您获得了第3份礼物新手礼包！祝您玩得愉快！", 0}}) {
        // Clearing the recorder makes Count see only this notice.
        recorder.got.clear();
        const STRU_GIFT_NOTICE notice{1, c.seconds};
        tb.Publish(MSG_GIFT_NOTICE, c.index, reinterpret_cast<uintptr_t>(&notice));
        EXPECT_TRUE(tb.Shown(L"TyroGiftHintFrame"));
        EXPECT_EQ(GiftText(), c.text);
        EXPECT_EQ(recorder.Count(MSG_20114A), c.sent);
    }
    // The effect of the first gift carries the gift's item template (it used to carry its type id).
    quenby::Items().templates[6001].iconFile = L"datafiles/imagesets/GameLook.png";
    recorder.got.clear();
    const STRU_GIFT_NOTICE first{1, 90};
    tb.Publish(MSG_GIFT_NOTICE, 0, reinterpret_cast<uintptr_t>(&first));
    // The message's l parameter is compared by address with the item data registered for 6001.
    ASSERT_EQ(recorder.Count(MSG_20114A), 1u);
    for (const CRecorder::Msg& m : recorder.got)
        if (m.id == MSG_20114A) {
            const auto* sent = reinterpret_cast<const IItemData*>(m.l);
            EXPECT_EQ(sent, GetGlobalGameCore()->GetItemDataMgr()->GetItemData(6001));
        }
    // A gift that did not fit.
    const STRU_ITEM_GAIN_ENTRY lost{6001, 0xFF, 1, 0x80000000u, 0};
    const STRU_ITEM_GAIN_RECORD full{10, 1, &lost};
    tb.Publish(MSG_20043B, 0, reinterpret_cast<uintptr_t>(&full));
    const STRU_GIFT_NOTICE notice{1, 0};
    tb.Publish(MSG_GIFT_NOTICE, 0, reinterpret_cast<uintptr_t>(&notice));
    EXPECT_EQ(GiftText(), L"背包已满，无法获得第1份礼物新手礼包！");
    // The estate instance ignores the gift notice.
    tb.Wnd().HideFrameByName(L"TyroGiftHintFrame");
    Enter(9);
    // TyroGiftHintFrame was hidden just before, so any showing would have to come from this notice
    // in state 9.
    tb.Publish(MSG_GIFT_NOTICE, 0, reinterpret_cast<uintptr_t>(&notice));
    EXPECT_FALSE(tb.Shown(L"TyroGiftHintFrame"));
}
}  // namespace
