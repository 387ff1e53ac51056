// The walking state: windows on entering, the message table and the routing of clicks on the bare
// screen to walks, players, units and the area drag.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "StubFrames.h"
#include "Mgr/ScriptPlayer.h"
#include "behaviour/GuiNormalBehavior.h"
#include "frames/common/HomeMenus.h"
#include "frames/common/NpcMenuFrame.h"
#include "frames/common/PlayerMenuFrame.h"
#include "frames/common/SmallFrames.h"
#include "moltra/Engine.h"
#include "quenby/MgrLogic.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "wendrel/PickupCtrl.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {
// Frames the fixture hands to WithStubFrames. The message table expects TeamHeadFrame and
// BazaarSeeFrame from this list to show.
const std::vector<std::string> kOpened = {"HeadFrame",      "TeamHeadFrame", "TradeFrame",   "TeamFrame",
                                          "BazaarSeeFrame", "SysBlebFrame",  "BuffFrame",    "FastkeyFrame",
                                          "ChatInputFrame"};
// The player id the tests place at the screen rectangle 100..140 by 200..260. Stall, trade and
// targeting results are expected to carry this id.
constexpr uint32_t kPlayer = 501;
// Requests print this id unsigned as 3758096391. Where it is passed as a signed value, it prints
// as 0xE0000007 - 2^32 = -536870905.
constexpr uint32_t kResource = 0xE0000007;
// Passed as a signed value, this id reads -268415455 in the queued walk request of the unit test.
constexpr uint32_t kNpc = 0xF0004E21;       // kind digit 2: a unit that talks
constexpr uint32_t kOtherUnit = 0xF0007531;  // kind digit 3

class NormalBehaviorTest : public ::testing::Test {
protected:
    // The state is set to 0 before the change message, so the walking behaviour is the one
    // installed. The map and the view size are set before any click, and the requests are cleared
    // afterwards so that setup leaves nothing in the log.
    NormalBehaviorTest() : tb(WithStubFrames(kOpened)) {
        quenby::Sim().State().state = 0;
        GetGlobalMapMgr()->ChangeMap(555, 0);
        GetGlobalMapMgr()->GetCurMap()->GetView()->SetViewSize(1024, 768);
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
        normal = dynamic_cast<CGuiNormalBehavior*>(tb.Mgr().GetCurrentBehavior());
        // Screen rectangles: the player at 100..140 by 200..260, the resource at 300..340 by
        // 200..260, the unit at 500..560 by 100..160 and the other unit at 600..660 by 100..160.
        // The tests click inside these.
        tolvane::PlaceObject({2, kPlayer, 0, 0}, 100, 200, 140, 260);
        tolvane::PlaceObject({3, kResource, 0, 0}, 300, 200, 340, 260);
        tolvane::PlaceObject({4, kNpc, 0, 0}, 500, 100, 560, 160);
        tolvane::PlaceObject({4, kOtherUnit, 0, 0}, 600, 100, 660, 160);
        // The fifth field is the distance that the unit tests vary. The third and fourth fields
        // come back as the target cell, and the last two as the walk cell, as in
        // QueueAction(6,9,9,...) and WalkTo(20,19).
        quenby::World().units[kResource] = quenby::SimUnit{true, true, 9, 9, 1, 9, 8};
        quenby::World().units[kOtherUnit] = quenby::SimUnit{true, true, 30, 30, 1, 30, 29};
        quenby::Sim().ClearRequests();
        // The publisher may be absent. The recorder counts 0x200802, which right clicks on players
        // send, and 0x2008B1, which the unit tests count as talks.
        if (GetGlobalMsgPublisherPtr()) {
            GetGlobalMsgPublisherPtr()->Subscribe(0x200802, &recorder);
            GetGlobalMsgPublisherPtr()->Subscribe(0x2008B1, &recorder);
        }
    }
    // The recorder leaves the publisher before it is destroyed. The placed objects are cleared
    // because the global map manager keeps them past this fixture.
    ~NormalBehaviorTest() override {
        if (GetGlobalMsgPublisherPtr())
            GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
        tolvane::ClearObjects();
    }
    // Each coordinate is masked to 16 bits, so a negative x cannot spill into y's word. For
    // example, At(400, 10) = 10 << 16 | 400 = 655760.
    static LPARAM At(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }
    // The mouse is moved first, so the cursor position the manager reads agrees with the message's
    // lParam.
    void Press(int x, int y, bool right = false) {
        tb.MoveMouse(x, y);
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, At(x, y));
    }
    void Release(int x, int y, bool right = false) {
        tb.MoveMouse(x, y);
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, At(x, y));
    }
    void ClickAt(int x, int y, bool right = false) {
        Press(x, y, right);
        Release(x, y, right);
    }
    CTestbed tb;
    CGuiNormalBehavior* normal = nullptr;
    CRecorder recorder;
};

TEST_F(NormalBehaviorTest, EnteringShowsTheBars) {
    ASSERT_NE(normal, nullptr);
    for (const wchar_t* frame : {L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar2Frame", L"FuncBar3Frame",
                                 L"HeadFrame", L"BuffFrame", L"SysBlebFrame", L"FastkeyFrame", L"ChatInputFrame"})
        EXPECT_TRUE(tb.Shown(frame)) << std::string(frame, frame + wcslen(frame));
    EXPECT_FALSE(tb.Shown(L"TeamHeadFrame"));  // no team in sub-state 0
}

// Each case sets the sub-state, publishes one message and then checks, where given, the last hint,
// a shown frame and a logged request. In these cases a w of 0x80000000 opens a frame, and other w
// or l values come back as the hint text. An invitation invites in sub-state 1 but only lists the
// inviter in sub-state 0.
TEST_F(NormalBehaviorTest, MessageTable) {
    struct Case {
        const char* name;
        int32_t subState;
        uint32_t id;
        uintptr_t w;
        uintptr_t l;
        std::wstring hint;       // shown, or empty
        std::wstring shownFrame; // shown after, or empty
        std::string request;     // logged after, or empty
    };
    const std::vector<Case> kCases{
        {"trade refused", 0, 0x200464, 1234, 0, L"1234", L"", ""},
        {"team joined", 0, 0x20053D, 0x80000000u, 0, L"", L"TeamHeadFrame", ""},
        {"team join refused", 0, 0x20053D, 1, 4321, L"4321", L"", ""},
        {"application", 0, 0x2007F4, 0, 77, L"", L"", "ITeamMgr::ApplyToTeam(77)"},
        {"gathering refused", 0, 0x200978, 555, 0, L"555", L"", ""},
        {"stall seen", 0, 0x200BD3, 0x80000000u, 0, L"", L"BazaarSeeFrame", ""},
        {"stall refused", 0, 0x200BD3, 66, 0, L"66", L"", ""},
        {"auto battle off", 0, 0x2007FF, 0, 0, L"", L"", "IHero::SetAutoBattle(0)"},
        {"invitation while in a team", 1, 0x2007F2, 0, 88, L"", L"", "ITeamMgr::InviteToTeam(88)"},
        {"invitation asks", 0, 0x2007F2, 0, 89, L"", L"", "ITeamList::Add(89)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so any request found must come from this case's message.
        quenby::Sim().ClearRequests();
        quenby::Sim().State().subState = c.subState;
        const size_t before = tb.Hints().size();
        tb.Publish(c.id, c.w, c.l);
        // The hint count is checked to grow first, so back() is this case's hint and not an older
        // one.
        if (!c.hint.empty()) {
            ASSERT_GT(tb.Hints().size(), before);
            EXPECT_EQ(tb.Hints().back(), c.hint);
        }
        if (!c.shownFrame.empty()) {
            EXPECT_TRUE(tb.Shown(c.shownFrame));
        }
        if (!c.request.empty()) {
            EXPECT_TRUE(HasRequest(tb, c.request));
        }
    }
}

TEST_F(NormalBehaviorTest, ApplicationRefusals) {
    // Player 77 is on the invitation list, so the application gets hint 7. With the camp
    // restriction on, player 78 of camp 2 gets hint 21103. Neither application is sent.
    quenby::World().invitationIds = {77};
    tb.Publish(0x2007F4, 0, 77);
    EXPECT_EQ(tb.Hints().back(), L"7");
    quenby::World().campRestricted = true;
    quenby::World().players[78].camp = 2;
    tb.Publish(0x2007F4, 0, 78);
    EXPECT_EQ(tb.Hints().back(), L"21103");
    EXPECT_EQ(quenby::Sim().CountRequests("ITeamMgr::ApplyToTeam"), 0u);
}

TEST_F(NormalBehaviorTest, InvitationAnswerAcceptsOnlyOnOk) {
    tb.Publish(0x2007F2, 0, 89);
    tb.Wnd().HideFrameByName(L"MessageFrame");
    // The box is hidden by hand, and the answer is published directly with the invite tag; a
    // Cancel answer must accept nothing.
    tb.Publish(MSG_MSGBOX_ANSWER, CGuiNormalBehavior::kTagTeamInvite, MSGBOX_ANSWER_CANCEL);
    EXPECT_EQ(quenby::Sim().CountRequests("ITeamMgr::AcceptInvite"), 0u);
    tb.Publish(0x2007F2, 0, 89);
    tb.Wnd().HideFrameByName(L"MessageFrame");
    // Only the OK answer accepts, and exactly once.
    tb.Publish(MSG_MSGBOX_ANSWER, CGuiNormalBehavior::kTagTeamInvite, MSGBOX_ANSWER_OK);
    EXPECT_EQ(quenby::Sim().CountRequests("ITeamMgr::AcceptInvite"), 1u);
}

TEST_F(NormalBehaviorTest, GroundClicksWalk) {
    struct Case {
        const char* name;
        int x, y;
        bool denied;
        std::string request;  // empty: no walk
    };
    // With the view unmoved, the walk cell is the clamped pixel divided by 32. For example, 400
    // gives 12, x 5 is clamped to 32 and gives 1, and y 10 is clamped to 80 and gives 2.
    const std::vector<Case> kCases{{"plain ground", 400, 400, false, "IHero::WalkTo(12,12)"},
                                   {"near the left edge keeps 32 pixels in", 5, 400, false, "IHero::WalkTo(1,12)"},
                                   {"near the top keeps 80 pixels down", 400, 10, false, "IHero::WalkTo(12,2)"},
                                   {"walking not allowed", 400, 400, true, ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::Sim().ClearRequests();
        quenby::World().deniedActions.clear();
        // Denying action 1 blocks the walk.
        if (c.denied)
            quenby::World().deniedActions.insert(1);
        ClickAt(c.x, c.y);
        if (c.request.empty())
            EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo"), 0u);
        else
            EXPECT_TRUE(HasRequest(tb, c.request));
    }
}

TEST_F(NormalBehaviorTest, PlayerClicksVisitStallsOrTrade) {
    struct Case {
        const char* name;
        int32_t subState;
        int32_t distance;
        int32_t cursor;
        std::string request;
        std::wstring hint;
    };
    // Reach depends on the sub-state. Distance 3 is too far in sub-state 1 and gets a queued walk
    // to cell 4,6. Distance 6 still opens the stall in sub-state 0. Sub-state 2 refuses a far
    // stall with hint 9008. Cursor type 11 turns the click into a trade request.
    const std::vector<Case> kCases{
        {"near stall opens", 1, 1, 0, "IBazaarMgr::OpenStall(501)", L""},
        {"far stall in sub-state 1 walks", 1, 3, 0, "IHero::QueueAction(5,4,6,3,501)", L""},
        {"sub-state 0 reaches further", 0, 6, 0, "IBazaarMgr::OpenStall(501)", L""},
        {"sub-state 2 refuses the walk", 2, 9, 0, "", L"9008"},
        {"trade pick asks the player", 0, 1, 11, "ITradeMgr::RequestTrade(501)", L""},
    };
    int x = 105;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::Sim().ClearRequests();
        quenby::Sim().State().subState = c.subState;
        // The third field is the distance, and the last two fields are the cell the queued walk
        // aims at.
        quenby::World().players[kPlayer] = quenby::SimPlayer{0x120, 0, c.distance, 4, 6};
        tb.Mgr().GetCursorMgr()->SetCursorType(c.cursor);
        x = x == 105 ? 135 : 105;  // two presses at one point would make a double click
        ClickAt(x, 230);
        if (!c.request.empty()) {
            EXPECT_TRUE(HasRequest(tb, c.request)) << ::testing::PrintToString(tb.Requests());
        }
        if (!c.hint.empty()) {
            EXPECT_EQ(tb.Hints().back(), c.hint);
        }
        // A WalkTo is logged exactly in the queued-walk case; opening, trading and refusing must
        // not walk.
        EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo") > 0, c.request.rfind("IHero::QueueAction", 0) == 0);
    }
}

TEST_F(NormalBehaviorTest, RightClicksTargetPlayersAndOpenUnitMenus) {
    quenby::World().players[kPlayer] = quenby::SimPlayer{};
    ClickAt(120, 230, true);
    ASSERT_EQ(recorder.Count(0x200802), 1u);
    // The w value packs x in the high word and y in the low one, the reverse of lParam: 120 *
    // 65536 + 230 = 7864550. The l value is the player id.
    EXPECT_EQ(recorder.got.back().w, 120u * 65536u + 230u);
    EXPECT_EQ(recorder.got.back().l, kPlayer);
    ClickAt(320, 230, true);
    EXPECT_TRUE(tb.Shown(L"NpcMenuFrame"));
    // The next press on the bare screen closes the menu.
    Press(450, 100, true);
    EXPECT_FALSE(tb.Shown(L"NpcMenuFrame"));
}

TEST_F(NormalBehaviorTest, ResourceClicksGatherOrShowTheRefusal) {
    quenby::World().gatherResult = 1234;
    ClickAt(320, 230);
    // The unsigned resource id goes to the gathering request. A result without the top bit, such
    // as 1234, is shown as the hint.
    EXPECT_TRUE(HasRequest(tb, "ICollectionMgr::StartGathering(3758096391)"));
    EXPECT_EQ(tb.Hints().back(), L"1234");
    // Accepted: the hero walks to the resource and collects on arrival.
    quenby::World().gatherResult = 0x80000000u;
    quenby::Sim().ClearRequests();
    ClickAt(330, 250);
    // The queued action carries the resource's cell 9,9 and its id as a signed value, -536870905.
    EXPECT_TRUE(HasRequest(tb, "IHero::QueueAction(6,9,9,-536870905)")) << ::testing::PrintToString(tb.Requests());
    quenby::Sim().ClearRequests();
    // In another player's estate, the left click starts no gathering.
    quenby::World().inOtherHome = true;
    ClickAt(320, 230);
    EXPECT_EQ(quenby::Sim().CountRequests("ICollectionMgr::StartGathering"), 0u);
}

TEST_F(NormalBehaviorTest, UnitClicksTalkOrWalk) {
    struct Case {
        const char* name;
        int32_t subState;
        int32_t distance;
        bool ready;
        size_t talks;
        std::string request;
        std::wstring hint;
    };
    // Distance 3 is near in sub-state 0 but far in sub-state 1, as in the player test. When the
    // hero is not ready, he queues a walk to the walk cell 20,19 with distance 3, the id and the
    // unit cell 20,20. Far in sub-state 1, he walks straight there. Sub-state 2 refuses with hint
    // 9008.
    const std::vector<Case> kCases{
        {"near and ready talks", 0, 3, true, 1, "", L""},
        {"near but not ready walks", 0, 3, false, 0, "IHero::QueueAction(4,20,19,3,-268415455,20,20)", L""},
        {"far in sub-state 1 walks", 1, 3, true, 0, "IHero::WalkTo(20,19)", L""},
        {"far in sub-state 2 is refused", 2, 9, true, 0, "", L"9008"},
    };
    int x = 510;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::Sim().ClearRequests();
        // Cleared so that the talk count covers only this case.
        recorder.got.clear();
        quenby::Sim().State().subState = c.subState;
        quenby::World().readyToAct = c.ready;
        quenby::World().units[kNpc] = quenby::SimUnit{true, true, 20, 20, c.distance, 20, 19};
        // Alternating between 510 and 540 keeps two clicks from landing on one point and making a
        // double click.
        x = x == 510 ? 540 : 510;
        ClickAt(x, 130);
        EXPECT_EQ(recorder.Count(0x2008B1), c.talks);
        if (!c.request.empty()) {
            EXPECT_TRUE(HasRequest(tb, c.request)) << ::testing::PrintToString(tb.Requests());
        }
        if (!c.hint.empty()) {
            EXPECT_EQ(tb.Hints().back(), c.hint);
        }
    }
    // Other kinds of unit are not acted on, and the click does not become a walk.
    quenby::Sim().ClearRequests();
    ClickAt(630, 130);
    // The fixture gave kOtherUnit unit data, yet no request at all is logged, not even a walk.
    EXPECT_TRUE(tb.Requests().empty()) << ::testing::PrintToString(tb.Requests());
}

TEST_F(NormalBehaviorTest, AreaDrag) {
    int32_t sx, sy, ex, ey;
    // Mode 1 arms the drag, and a left press makes it 2. The release gives 0 when the mouse has
    // not moved, or 3 when it has, with the release point as the area's end.
    normal->SetSceneDragMode(1);
    Press(500, 500);
    EXPECT_EQ(normal->GetSceneDragMode(), 2);
    Release(500, 500);  // unmoved: no area
    EXPECT_EQ(normal->GetSceneDragMode(), 0);
    normal->GetArea(&sx, &sy, &ex, &ey);
    // All four corners are expected to be zero after an unmoved release.
    EXPECT_EQ(sx + sy + ex + ey, 0);

    normal->SetSceneDragMode(1);
    Press(450, 450);
    tb.MoveMouse(560, 540);
    Release(560, 540);
    EXPECT_EQ(normal->GetSceneDragMode(), 3);
    normal->GetArea(&sx, &sy, &ex, &ey);
    EXPECT_EQ(ex, 560);
    EXPECT_EQ(ey, 540);

    normal->SetSceneDragMode(1);
    Press(400, 400);
    // The right press ends the drag at mode 0 and, unlike a ground click, sends no walk.
    Press(300, 300, true);  // a right press cancels the drag
    EXPECT_EQ(normal->GetSceneDragMode(), 0);
    EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo"), 0u);
}

TEST_F(NormalBehaviorTest, DiscardAnswerSendsOrPutsBack) {
    CEGUI::CPickupCtrl* slot = tb.Wnd().GetPickupCtrl();
    ASSERT_NE(slot, nullptr);
    CEGUI::STRU_PICKUP_INFO info;
    info.container = 2;
    info.index = 4;
    info.count = 3;
    info.kind = 1;
    // Container 2, slot 4 and count 3, with kind 1, mark an item as held. OK sends exactly these
    // values as RequestDiscard(2,4,3,0).
    slot->SetPickupInfo(info);
    normal->OnMsgBoxAnswer(CGuiNormalBehavior::kTagDiscard, MSGBOX_ANSWER_OK);
    EXPECT_TRUE(HasRequest(tb, "RequestDiscard(2,4,3,0)"));
    normal->OnMsgBoxAnswer(CGuiNormalBehavior::kTagDiscard, MSGBOX_ANSWER_CANCEL);
    // Cancel puts the item back, which clears the held kind to 0.
    EXPECT_EQ(slot->GetPickupInfo().kind, 0u);
    normal->OnMsgBoxAnswer(CGuiNormalBehavior::kTagDiscard, MSGBOX_ANSWER_OK);  // nothing held
    EXPECT_EQ(quenby::Sim().CountRequests("RequestDiscard"), 1u);
}

TEST_F(NormalBehaviorTest, GroundClickWithAnItemHeldAsksToDiscardIt) {
    quenby::SimHint discard;
    discard.inRegionA = 0;
    discard.msgBoxKind = 2;  // OK and Cancel
    discard.text = L"确定丢弃%s吗？";
    // Hint 7022 becomes an OK/Cancel box. Its %s is filled with the name of the bag item at
    // container 2, slot 4, which is the slot the pickup info points at.
    tb.Sim().SetHint(7022, discard);
    quenby::MgrWorld().bagItems[{2, 4}] = STRU_MGR_ITEM{11, 501, 1, true, L"木剑"};
    CEGUI::STRU_PICKUP_INFO info;
    info.container = 2;
    info.index = 4;
    info.count = 1;
    info.kind = 1;
    tb.Wnd().GetPickupCtrl()->SetPickupInfo(info);
    ClickAt(400, 400);
    EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo"), 0u) << "the click asks, it does not walk";
    EXPECT_TRUE(HasHint(tb, L"确定丢弃木剑吗？"));
    // The box's OK sends the discard with the held count of 1.
    tb.Click("MessageFrame/OKButton");  // the player agrees in the box
    EXPECT_TRUE(HasRequest(tb, "RequestDiscard(2,4,1,0)"));
    // Nothing held: the next click walks.
    tb.Wnd().GetPickupCtrl()->SetPickupInfo(CEGUI::STRU_PICKUP_INFO{});
    ClickAt(420, 400);
    EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo"), 1u);
}

TEST_F(NormalBehaviorTest, RemainingItemsArriveInParts) {
    // Byte part count, byte part number, 16-bit pair count, then {16-bit key, 16-bit count} pairs.
    auto part = [](uint8_t count, uint8_t number, std::vector<std::pair<int16_t, uint16_t>> pairs) {
        // The fourth byte is the high byte of the little-endian 16-bit pair count, and each pair
        // is written low byte first.
        std::vector<uint8_t> bytes{count, number, static_cast<uint8_t>(pairs.size()), 0};
        for (const auto& [key, n] : pairs) {
            // A negative key is cast to 16 bits, so -3 is written as 0xFFFD (bytes FD FF) and is
            // expected back as -3.
            const auto k = static_cast<uint16_t>(key);
            bytes.insert(bytes.end(), {static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(n),
                                       static_cast<uint8_t>(n >> 8)});
        }
        return bytes;
    };
    // Both parts declare 2 parts. Key 7 appears in each, and the expected list adds its counts: 2
    // + 5 = 7.
    auto first = part(2, 1, {{7, 2}, {-3, 1}});
    auto second = part(2, 2, {{7, 5}});
    tb.Publish(2639, 0, reinterpret_cast<uintptr_t>(first.data()));
    EXPECT_FALSE(tb.Shown(L"RemainlistFrame")) << "shown once the last part is in";
    tb.Publish(2639, 0, reinterpret_cast<uintptr_t>(second.data()));
    ASSERT_TRUE(tb.Shown(L"RemainlistFrame"));
    auto* list = dynamic_cast<KZ::CRemainListFrame*>(tb.Wnd().GetDlg(L"RemainlistFrame", false));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Items(), (std::map<int16_t, uint16_t>{{-3, 1}, {7, 7}}));
    // A new list starts over and refreshes the open window.
    auto again = part(1, 1, {{9, 4}});
    tb.Publish(2639, 0, reinterpret_cast<uintptr_t>(again.data()));
    EXPECT_EQ(list->Items(), (std::map<int16_t, uint16_t>{{9, 4}}));
    EXPECT_EQ(tb.Window("RemainlistFrame/List")->getText(), ToGuiString(L"9 x4"));
    // A part claiming more pairs than a packet holds is refused whole; the list keeps its items.
    std::vector<uint8_t> huge(4 + 4097 * 4, 1);
    // Bytes 2 and 3 give the pair count little-endian: 0x01 + 0x10 * 256 = 4097. The buffer really
    // holds that many pairs.
    huge[0] = 1, huge[1] = 1, huge[2] = 0x01, huge[3] = 0x10;
    tb.Publish(2639, 0, reinterpret_cast<uintptr_t>(huge.data()));
    EXPECT_EQ(list->Items(), (std::map<int16_t, uint16_t>{{9, 4}}));
}

TEST_F(NormalBehaviorTest, TeamRequestsRefusedByBagAndCamp) {
    // An item at container 2, slot 61 is enough for the application from 77 to be refused with
    // hint 4035.
    quenby::MgrWorld().bagItems[{2, 61}] = STRU_MGR_ITEM{12, 700, 54, true, L"令牌"};
    tb.Publish(0x2007F4, 0, 77);
    EXPECT_EQ(tb.Hints().back(), L"4035");
    quenby::MgrWorld().bagItems.clear();
    quenby::World().campRestricted = true;
    quenby::World().players[78].camp = 2;
    tb.Publish(0x2007F2, 0, 78);  // an invitation from the other camp
    EXPECT_EQ(tb.Hints().back(), L"21103");
    EXPECT_EQ(quenby::Sim().CountRequests("ITeamList::Add"), 0u);
    EXPECT_EQ(quenby::Sim().CountRequests("ITeamMgr::ApplyToTeam"), 0u);
}

TEST_F(NormalBehaviorTest, DraggedAreaIsPlantedWithTheChosenItem) {
    auto* picker = dynamic_cast<KZ::CFilterBagFrame*>(tb.Wnd().GetDlg(L"FilterBagFrame", true));
    ASSERT_NE(picker, nullptr);
    // The estate window lists its one seed; the area button starts the drag.
    quenby::BagItems().items[{2, 6}] = quenby::SimBagItem{{}, 15, KZ::CFilterBagFrame::kEstateItemType};
    picker->SetListMode(KZ::CFilterBagFrame::kEstateListMode);
    picker->SetKindFilter(50);
    tb.Wnd().ShowFrame(L"FilterBagFrame", true, true);
    // The button arms the drag at mode 1 and hides the picker, so the next press reaches the
    // scene.
    ASSERT_TRUE(tb.Click("FilterBagFrame/BuyButton"));
    EXPECT_EQ(normal->GetSceneDragMode(), 1);
    EXPECT_FALSE(tb.Shown(L"FilterBagFrame"));
    Press(450, 450);
    tb.MoveMouse(560, 540);
    Release(560, 540);
    EXPECT_TRUE(HasRequest(tb, "IHomePlantMgr::SelectSeed(6)")) << ::testing::PrintToString(tb.Requests());
    // The plant request carries the press point and the release point as the area's corners.
    EXPECT_TRUE(HasRequest(tb, "IHomePlantMgr::PlantArea(450,450,560,540)"));
    EXPECT_TRUE(tb.Shown(L"CommonProgressFrame"));
    int32_t sx, sy, ex, ey;
    normal->GetArea(&sx, &sy, &ex, &ey);
    EXPECT_EQ(sx + sy + ex + ey, 0) << "the picker clears the area after use";
    // Hidden so that the refused case below can check the window does not show again.
    tb.Wnd().HideFrameByName(L"CommonProgressFrame");

    quenby::World().plantAccepted = false;
    normal->SetSceneDragMode(1);
    Press(300, 300);
    tb.MoveMouse(340, 360);
    Release(340, 360);
    EXPECT_EQ(normal->GetSceneDragMode(), 0) << "a refused area ends the drag";
    EXPECT_FALSE(tb.Shown(L"CommonProgressFrame"));
}

TEST_F(NormalBehaviorTest, ScriptScreenShowsOnlyTheLookWindow) {
    // The screen texture is set while in state 7; re-entering state 0 with it set shows only the
    // look window.
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 7);
    tb.Mgr().ScriptPlayer().SetScreenTexture(800, 600, 1);
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
    EXPECT_TRUE(tb.Shown(L"LookFrame"));
    for (const wchar_t* frame : {L"FuncBar2Frame", L"HeadFrame", L"ChatInputFrame"})
        EXPECT_FALSE(tb.Shown(frame));
    // The manager, and its script player with it, outlives a testbed, so the texture is cleared
    // for later tests.
    tb.Mgr().ScriptPlayer().SetScreenTexture(0, 0, 0);
}

TEST_F(NormalBehaviorTest, MenusKeepTheirTargets) {
    // Cursor type 9 makes the left click hand the player to the player menu and reset the cursor
    // type to 0.
    tb.Mgr().GetCursorMgr()->SetCursorType(9);
    ClickAt(120, 230);
    auto* players = dynamic_cast<KZ::CPlayerMenuFrame*>(tb.Wnd().GetDlg(L"PlayerMenuFrame", false));
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(players->GetTarget(), kPlayer);
    EXPECT_FALSE(tb.Shown(L"PlayerMenuFrame")) << "the pick hands over the player without showing the menu";
    EXPECT_EQ(tb.Mgr().GetCursorMgr()->GetCursorType(), 0);

    ClickAt(320, 230, true);
    auto* units = dynamic_cast<KZ::CNpcMenuFrame*>(tb.Wnd().GetDlg(L"NpcMenuFrame", false));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->GetTarget(), kResource);
    EXPECT_TRUE(tb.Shown(L"NpcMenuFrame"));
    // This right press on the bare screen closes the unit menu before the next right click.
    Press(450, 100, true);
    // In another player's estate, the same right click on the resource opens the pilfer frame with
    // that target instead.
    quenby::World().inOtherHome = true;
    ClickAt(330, 240, true);
    auto* pilfer = dynamic_cast<KZ::CHomePilferFrame*>(tb.Wnd().GetDlg(L"HomePilferFrame", false));
    ASSERT_NE(pilfer, nullptr);
    EXPECT_EQ(pilfer->GetTarget(), kResource);
}

TEST_F(NormalBehaviorTest, WalkStepsAroundTheGroundClick) {
    IMapView* view = GetGlobalMapMgr()->GetCurMap()->GetView();
    view->SetViewSize(800, 600);
    view->SetPosition(320, 160);  // the view shows map pixels 320..1120 x 160..760
    struct Case {
        const char* name;
        int x, y;
        float bottomMargin;
        bool placing, closed, doorway, autoBattle, hold;
        std::vector<std::string> requests;  // in this order, among the hero's walk requests
    };
    // The scene point is the clamped screen point plus the view position, and the cell is that
    // point divided by 32. For example, (400,300) gives 720,460 and cell 22,14. An x of 799 is
    // clamped to 800 - 32 = 768, which gives 1088 and cell 34. A y of 599 stays 759 (cell 23)
    // unless a bottom margin clamps it to 568, which gives 728 and cell 22.
    const std::vector<Case> kCases{
        {"scene point from the view", 400, 300, 0.f, false, false, false, false, false,
         {"IHero::SetWalkPoint(720,460)", "IHero::SetWalkMode(-1)", "IHero::WalkTo(22,14)"}},
        {"clamped 32 from the right", 799, 300, 0.f, false, false, false, false, false,
         {"IHero::SetWalkPoint(1088,460)", "IHero::SetWalkMode(-1)", "IHero::WalkTo(34,14)"}},
        {"bottom clamp only with a margin", 400, 599, 0.f, false, false, false, false, false,
         {"IHero::SetWalkPoint(720,759)", "IHero::SetWalkMode(-1)", "IHero::WalkTo(22,23)"}},
        {"bottom margin keeps 32 up", 400, 599, 1.f, false, false, false, false, false,
         {"IHero::SetWalkPoint(720,728)", "IHero::SetWalkMode(-1)", "IHero::WalkTo(22,22)"}},
        {"a hold is released first", 400, 300, 0.f, false, false, false, false, true,
         {"IHero::ReleaseWalkHold()", "IHero::SetWalkPoint(720,460)", "IHero::SetWalkMode(-1)", "IHero::WalkTo(22,14)"}},
        {"a closed cell while placing stops", 400, 300, 0.f, true, true, false, false, false, {}},
        {"automatic battle walks on", 400, 300, 0.f, false, false, false, true, false,
         {"IHero::SetWalkPoint(720,460)", "IHero::SetWalkMode(-1)", "IHero::WalkTo(22,14)",
          "IHero::SetAutoBattleTarget(555,22,14)"}},
        {"an estate doorway goes to the manager", 400, 300, 0.f, true, false, true, false, false,
         {"IHero::SetWalkPoint(720,460)", "IHero::SetWalkMode(-1)"}},
    };
    // A held walk is released before anything else. A closed cell while placing logs nothing.
    // Automatic battle adds a target on map 555. An estate doorway opens the home menu instead of
    // sending a WalkTo.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the map through tolvane::Reset, then sets its own view, margin and
        // cells.
        tolvane::Reset();
        GetGlobalMapMgr()->ChangeMap(555, 0);
        view = GetGlobalMapMgr()->GetCurMap()->GetView();
        view->SetViewSize(800, 600);
        view->SetPosition(320, 160);
        tolvane::SetBottomMargin(c.bottomMargin);
        if (c.closed)
            tolvane::CloseCell(22, 14);
        if (c.doorway)
            tolvane::SetCellInfo(22, 14, STRU_MAP_CELL_INFO{0, 1, 567});
        ClickAt(50, 550);  // two presses at one point would make a double click
        // The flags are set after the warm-up click, so that click is a plain walk, and the
        // requests it logged are cleared below.
        quenby::World().placingOnCell = c.placing;
        quenby::World().autoBattle = c.autoBattle;
        quenby::World().walkHold = c.hold;
        tb.Wnd().HideFrameByName(L"HomeMenuFrame");
        quenby::Sim().ClearRequests();
        ClickAt(c.x, c.y);
        std::vector<std::string> walk;
        // Only the hero's requests are kept, minus CancelPendingAction, so the list can be
        // compared in order with the expected walk steps.
        for (const std::string& r : tb.Requests())
            if (r.rfind("IHero::", 0) == 0 && r.rfind("IHero::CancelPendingAction", 0) != 0)
                walk.push_back(r);
        const std::vector<std::string>& expected = c.requests;
        EXPECT_EQ(walk, expected);
        EXPECT_EQ(tb.Shown(L"HomeMenuFrame"), c.doorway);
    }
    // The fixture does not reset these world flags, so the test clears them itself.
    quenby::World().placingOnCell = false;
    quenby::World().autoBattle = false;
}

TEST_F(NormalBehaviorTest, FollowingTheLeaderEndsWithAWalk) {
    // In sub-state 3 with a following team, the ground click stops the following and still walks
    // to cell 12,12.
    quenby::Sim().State().subState = 3;
    quenby::World().hasTeam = true;
    quenby::World().teamFollowing = true;
    ClickAt(400, 400);
    EXPECT_TRUE(HasRequest(tb, "ITeam::StopFollowing()"));
    EXPECT_TRUE(HasRequest(tb, "IHero::WalkTo(12,12)"));
    quenby::Sim().ClearRequests();
    quenby::Sim().State().subState = 0;  // only in the team's sub-state
    quenby::World().teamFollowing = true;
    // A different point keeps the two clicks from forming a double click.
    ClickAt(420, 400);
    EXPECT_EQ(quenby::Sim().CountRequests("ITeam::StopFollowing"), 0u);
}

TEST_F(NormalBehaviorTest, FrameDrawAndUpdate) {
    // The game core steps with every update.
    const uint32_t before = quenby::Sim().Core().updates;
    const uint64_t beforeMs = quenby::Sim().Core().updatedMs;
    tb.Tick(16);
    tb.Tick(20);
    EXPECT_EQ(quenby::Sim().Core().updates, before + 2);
    EXPECT_EQ(quenby::Sim().Core().updatedMs, beforeMs + 36);

    // A hint line is drawn only while the interface shows.
    quenby::SimHint line;
    line.text = L"区域提示";
    tb.Sim().SetHint(4321, line);
    tb.Mgr().ShowHint(4321);
    auto hintDraws = [] {
        size_t n = 0;
        for (const moltra::RenderCall& call : moltra::RenderCalls())
            if (call.op == "DrawText") {
                // The first comma-separated field of a DrawText call is the font handle, and that
                // font's text is searched for the hint.
                const RENDER_HANDLE font = std::stoul(call.args.substr(0, call.args.find(',')));
                if (moltra::FontText(font).find(L"区域提示") != std::wstring::npos)
                    ++n;
            }
        return n;
    };
    moltra::ClearRenderCalls();
    tb.Tick();
    EXPECT_GT(hintDraws(), 0u);
    ASSERT_TRUE(tb.Mgr().IsInterfaceVisible());
    // The F11 key-up toggles the interface; the same key at the end of the test turns it back on.
    tb.Mgr().WndProc(nullptr, WM_KEYUP, VK_F11, 0);  // F11 hides the interface
    ASSERT_FALSE(tb.Mgr().IsInterfaceVisible());
    moltra::ClearRenderCalls();
    tb.Tick();
    EXPECT_EQ(hintDraws(), 0u);

    // The exit window still draws with the interface hidden.
    tb.Wnd().ShowFrame(L"ExitGameFrame", true, true);
    CEGUI::Window* exitRoot = tb.Wnd().GetDlg(L"ExitGameFrame", false)->GetRootWindow();
    ASSERT_NE(exitRoot, nullptr);
    int drawn = 0;
    // The render-started event counts the exit window's draws, and invalidate asks for a redraw on
    // the next tick.
    CEGUI::Event::Connection c = exitRoot->subscribeEvent(CEGUI::Window::EventRenderingStarted,
                                                          [&drawn](const CEGUI::EventArgs&) { ++drawn; return true; });
    exitRoot->invalidate(true);
    tb.Tick();
    EXPECT_GT(drawn, 0);
    tb.Wnd().HideFrameByName(L"ExitGameFrame");
    drawn = 0;
    exitRoot->invalidate(true);
    tb.Tick();
    EXPECT_EQ(drawn, 0) << "hidden interface, no exit window: the toolkit does not draw";
    // Dropped before the test returns, so the handler, which captures the local counter by
    // reference, cannot run afterwards.
    c->disconnect();
    tb.Mgr().WndProc(nullptr, WM_KEYUP, VK_F11, 0);
}

TEST_F(NormalBehaviorTest, EstateResourceNpcsActOnlyOnTheOwnEstate) {
    constexpr uint32_t kResourceNpc = 0xF0009C41;  // kind digit 4
    tolvane::PlaceObject({4, kResourceNpc, 0, 0}, 700, 300, 760, 360);
    // With kind 4, this NPC talks only in the hero's own estate. In another player's estate, a
    // right click on it opens no pilfer menu until its kind becomes 3.
    quenby::World().npcKinds[kResourceNpc] = 4;
    quenby::World().units[kResourceNpc] = quenby::SimUnit{true, true, 40, 40, 1, 40, 39};
    ClickAt(720, 320);
    EXPECT_EQ(recorder.Count(0x2008B1), 0u) << "away from the own estate";
    quenby::World().inOwnHome = true;
    ClickAt(740, 340);
    EXPECT_EQ(recorder.Count(0x2008B1), 1u);
    // Visiting another estate: its resource NPCs open no pilfer menu.
    quenby::World().inOwnHome = false;
    quenby::World().inOtherHome = true;
    ClickAt(720, 320, true);
    EXPECT_FALSE(tb.Shown(L"HomePilferFrame"));
    quenby::World().npcKinds[kResourceNpc] = 3;
    ClickAt(740, 340, true);
    EXPECT_TRUE(tb.Shown(L"HomePilferFrame"));
}

}  // namespace

// Elements of the estate's own numbering (top bit set) open their window or act when the hero is
// near, walk him there otherwise, and a refused click walks to the ground.
TEST_F(NormalBehaviorTest, OwnNumberedElementClicksActOrWalk) {
    constexpr uint32_t kElement = 0x80000009u;
    // As a signed value the element's number is -2147483639. It keys the estate element map and
    // ends the queued walk request.
    const int32_t key = static_cast<int32_t>(kElement);
    tolvane::PlaceObject({5, kElement, 0, 0}, 700, 400, 760, 460);
    // The recorder counts MSG_200A5B as warehouse openings; UnsubscribeAll in the fixture's
    // destructor removes this subscription as well.
    if (GetGlobalMsgPublisherPtr())
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_200A5B, &recorder);
    struct Case {
        const char* name;
        int32_t kind;
        int32_t distance;
        int32_t subState;
        uint16_t status;
        size_t storeOpened;
        std::string request;  // a request the click makes, "" none expected of these
        bool groundWalk;      // the click falls through to a walk to the ground
    };
    // Kind 1 near the hero opens once, and far from him it queues a walk to the stand cell 40,41
    // with distance 9. In sub-state 2 a far element is refused and the click walks to the ground.
    // Status 9008 asks for a doorway and still opens. Kinds 12 and 4 fall through to a ground
    // walk.
    const std::vector<Case> kCases{
        {"a near warehouse opens", 1, 3, 0, 0, 1, "", false},
        {"a far warehouse queues the walk", 1, 9, 0, 0, 0, "IHero::QueueAction(8,40,41,9,-2147483639)", false},
        {"far in sub-state 2 is refused and walks", 1, 9, 2, 0, 0, "", true},
        {"a doorway code asks the game", 1, 3, 0, 9008, 1, "IRequestSender::RequestDoorway()", false},
        {"a confirmed element asks first and walks", 12, 3, 0, 0, 0, "", true},
        {"an element kind without action walks", 4, 3, 0, 0, 0, "", true},
    };
    int x = 740;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::Sim().ClearRequests();
        recorder.got.clear();
        quenby::Sim().State().subState = c.subState;
        quenby::World().readyToAct = true;
        quenby::SimHomeElement element;
        element.kind = c.kind;
        element.cellX = 44;
        element.cellY = 44;
        element.distance = c.distance;
        element.standX = 40;
        element.standY = 41;
        element.statusCode = c.status;
        quenby::World().home.elements[key] = element;
        // Starting from 740, the first case clicks at 720, and the point alternates from then on.
        x = x == 720 ? 740 : 720;  // a second press on one point would be a double click
        ClickAt(x, 430);
        // The opened warehouse (and the bag beside it) would take the next press.
        for (const wchar_t* frame : {L"StorehouseFrame", L"PlayerItemFrame", L"HomeEleMenuFrame"})
            if (tb.Wnd().HasFrame(frame))
                tb.Wnd().ShowFrame(frame, false, true);
        EXPECT_EQ(recorder.Count(MSG_200A5B), c.storeOpened);
        if (!c.request.empty()) {
            EXPECT_TRUE(HasRequest(tb, c.request)) << ::testing::PrintToString(tb.Requests());
        }
        bool walkedToGround = false;
        for (const std::string& r : tb.Requests())
            walkedToGround = walkedToGround || (r.rfind("IHero::WalkTo(", 0) == 0 && r != "IHero::WalkTo(40,41)");
        EXPECT_EQ(walkedToGround, c.groundWalk) << ::testing::PrintToString(tb.Requests());
    }
    // An element of the game's numbering is only announced.
    quenby::World().home.elements.clear();
    // Without the top bit, the number belongs to the game's own numbering, and clicking it logs no
    // request at all.
    tolvane::PlaceObject({5, 0x00000009u, 0, 0}, 800, 400, 860, 460);
    quenby::Sim().ClearRequests();
    ClickAt(830, 430);
    EXPECT_TRUE(tb.Requests().empty()) << ::testing::PrintToString(tb.Requests());
}
