// The bare scene under the mouse: the cursor each kind of scene object gives, the ground cursor,
// the estate's restrictions, the delayed tip of units, gathering points and elements, and the
// pick actions that set down the estate element attached to the cursor.
#include <gtest/gtest.h>

#include <functional>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/MsgIds.h"
#include "ferrow/MessagePublisher.h"
#include "moltra/Engine.h"
#include "StubFrames.h"
#include "behaviour/GuiNormalBehavior.h"
#include "behaviour/PlaceholderBehaviors.h"
#include "frames/common/MenuTargetFrames.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {
// Frames the testbed opens as stubs before each test; PlayerItemFrame is among them, so the pick
// tests can hide it and then check whether a click brings it back.
const std::vector<std::string> kOpened = {"HeadFrame", "TeamHeadFrame", "SysBlebFrame", "BuffFrame",
                                          "FastkeyFrame", "ChatInputFrame", "PlayerItemFrame"};
// The first field handed to PlaceObject for each of these ids matches the hover kind the tests
// expect later: 2 for the player, 3 for the unit, 4 for the point and 5 for the element.
constexpr uint32_t kPlayer = 501;
constexpr uint32_t kUnit = 0xF0007531;
constexpr uint32_t kPoint = 0xE0000009;
constexpr int32_t kElement = 7;
// Where each object stands on the screen; the ground is everywhere else.
constexpr int kPlayerAt[2] = {120, 230}, kUnitAt[2] = {320, 230}, kPointAt[2] = {520, 230},
              kElementAt[2] = {720, 230}, kGround[2] = {420, 330};

class SceneHoverTest : public ::testing::Test {
protected:
    // The view size is set before any object is placed or any cell is computed, because
    // ScreenToCell in GroundCell and in the tests depends on it.
    SceneHoverTest() : tb(WithStubFrames(kOpened)) {
        quenby::Sim().State().state = 0;
        GetGlobalMapMgr()->ChangeMap(555, 0);
        GetGlobalMapMgr()->GetCurMap()->GetView()->SetViewSize(1024, 768);
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
        tolvane::PlaceObject({2, kPlayer, 0, 0}, 100, 200, 140, 260);
        tolvane::PlaceObject({3, kUnit, 0, 0}, 300, 200, 340, 260);
        tolvane::PlaceObject({4, kPoint, 0, 0}, 500, 200, 540, 260);
        tolvane::PlaceObject({5, kElement, 0, 0}, 700, 200, 740, 260);
        // Units and points share the world's units map; only their scene placements give them
        // different hover kinds.
        quenby::World().units[kUnit] = quenby::SimUnit{};
        quenby::World().units[kPoint] = quenby::SimUnit{};
        quenby::World().home.elements[kElement] = quenby::SimHomeElement{};
        quenby::BagItems().bagSizes[2] = 20;  // the hero's bag
        // Cursor, drag mode and request log are reset last, so each test starts from a plain
        // cursor and an empty log that none of the setup above has written to.
        Cursor(0);
        CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(0);
        quenby::Sim().ClearRequests();
    }
    // Placed objects are cleared here; without this a later test would also find this test's boxes
    // on the screen.
    ~SceneHoverTest() override { tolvane::ClearObjects(); }
    void Move(const int (&at)[2]) { tb.MoveMouse(at[0], at[1]); }
    // Gives the cell under kGround as "x,y", the form the logged requests use for their cell
    // arguments, e.g. "PlaceSelection(x,y)".
    static std::string GroundCell() {
        int32_t cellX = 0, cellY = 0;
        GetGlobalMapMgr()->GetCurMap()->GetView()->ScreenToCell(kGround[0], kGround[1], &cellX, &cellY);
        return std::to_string(cellX) + "," + std::to_string(cellY);
    }
    int32_t Cursor() { return tb.Mgr().GetCursorMgr()->GetCursorType(); }
    void Cursor(int32_t type) { tb.Mgr().GetCursorMgr()->SetCursorType(type); }
    // Packs the point the way Win32 mouse messages carry it: x in the low word, y in the high
    // word, e.g. (420,330) becomes 330 << 16 | 420 = 21627300.
    static LPARAM At(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }
    // Successive presses alternate between two points of the same cell: presses on one point
    // would make double clicks.
    void Press(const int (&at)[2], bool right = false) {
        // The offset is 0 on even presses and 16 on odd ones. The counter is never reset, so the
        // pattern carries on across all the cases of a test.
        const int x = at[0] + (m_nPresses++ % 2) * 16;
        tb.MoveMouse(x, at[1]);
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, At(x, at[1]));
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, At(x, at[1]));
    }
    int m_nPresses = 0;
    // The sim state is written before the message is published, so handlers that read it while
    // handling the change already see the new value.
    void Enter(int32_t state) {
        quenby::Sim().State().state = state;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, static_cast<uintptr_t>(state));
    }
    // Ticks long enough for the once-a-second tip to run at least once.
    void WaitSeconds(int seconds) {
        // Four 250 ms ticks make up each second of game time.
        for (int i = 0; i < seconds * 4; ++i)
            tb.Tick(250);
    }
    CTestbed tb;
};

TEST_F(SceneHoverTest, EachObjectKindGivesItsCursor) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        const int* at;
        int32_t cursor;
        uint16_t hoverKind;
    };
    auto& world = quenby::World();
    auto& element = world.home.elements[kElement];
    // The cases run in order and share the world, and no setup is undone. "collecting at a point"
    // therefore still has element kind 5 from the case before; it only clears entranceHit and sets
    // editMode 4.
    const std::vector<Case> kCases{
        {"player", [] {}, kPlayerAt, 0, 2},
        {"unit: its own cursor", [&] { world.units[kUnit].cursor = 14; }, kUnitAt, 14, 3},
        {"point to talk", [&] { world.units[kPoint].actionKind = 0; }, kPointAt, 4, 4},
        {"point to fight", [&] { world.units[kPoint].actionKind = 1; }, kPointAt, 5, 4},
        {"point to gather", [&] { world.units[kPoint].actionKind = 2; }, kPointAt, 7, 4},
        {"point, other", [&] { world.units[kPoint].actionKind = 3; }, kPointAt, 6, 4},
        {"point, unknown kind", [&] { world.units[kPoint].actionKind = 9; }, kPointAt, 0, 4},
        {"resource element", [&] { element.kind = 5; }, kElementAt, 4, 5},
        {"element kind 6", [&] { element.kind = 6; }, kElementAt, 6, 5},
        {"element kind 7", [&] { element.kind = 7; }, kElementAt, 7, 5},
        {"plain element", [&] { element.kind = 3; }, kElementAt, 0, 5},
        {"element entrance", [&] { element.kind = 5, element.entranceHit = true; }, kElementAt, 25, 5},
        {"collecting at a point", [&] { element.entranceHit = false, world.home.editMode = 4; }, kElementAt, 7, 5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Going back to the ground and resetting the cursor before each case makes the next move a
        // fresh hover. A unit keeps its first cursor while it stays hovered, so without this step
        // an earlier case could leak into the next one.
        Move(kGround);
        Cursor(0);
        c.setup();
        tb.MoveMouse(c.at[0], c.at[1]);
        EXPECT_EQ(Cursor(), c.cursor);
        EXPECT_EQ(tb.Mgr().m_wHoverKind, c.hoverKind);
        EXPECT_EQ(world.hoveredKind, c.hoverKind) << "the game is told the hovered object";
    }
    // Leaving the objects drops the hover, the highlights and the cursor.
    const int cleared = world.highlightClears;
    Move(kGround);
    EXPECT_EQ(tb.Mgr().m_wHoverKind, 0xFFFF);
    EXPECT_EQ(world.hoveredKind, -1);
    EXPECT_EQ(Cursor(), 0);
    // At least four clears are expected, one for each group named in the message.
    EXPECT_GE(world.highlightClears, cleared + 4) << "hero, players, units and elements";
}

TEST_F(SceneHoverTest, UnitCursorIsChosenOnceAndPointCursorOnEveryMove) {
    auto& world = quenby::World();
    world.units[kUnit].cursor = 14;
    Move(kUnitAt);
    // The unit's cursor is changed after the first hover; the second move on the same unit must
    // still show 14.
    world.units[kUnit].cursor = 15;
    tb.MoveMouse(kUnitAt[0] + 5, kUnitAt[1]);
    EXPECT_EQ(Cursor(), 14) << "the same unit keeps the cursor it gave";
    Move(kPointAt);
    // The point's action kind changes while the mouse is still over it, and the next move must
    // pick up cursor 5 for kind 1.
    world.units[kPoint].actionKind = 1;
    tb.MoveMouse(kPointAt[0] + 5, kPointAt[1]);
    EXPECT_EQ(Cursor(), 5) << "a point is looked at again on each move";
}

TEST_F(SceneHoverTest, ActionCursorStaysAndTurnsToTradeOverPlayers) {
    // A cursor that is not 0 counts as an action cursor here: the ground keeps it, a player swaps
    // it for 11 only while hovered, and a unit's own cursor does not replace it.
    Cursor(12);
    Move(kGround);
    EXPECT_EQ(Cursor(), 12);
    Move(kPlayerAt);
    EXPECT_EQ(Cursor(), 11);
    Move(kGround);
    EXPECT_EQ(Cursor(), 12);
    // Units keep the action cursor too.
    quenby::World().units[kUnit].cursor = 14;
    Move(kUnitAt);
    EXPECT_EQ(Cursor(), 12);
}

TEST_F(SceneHoverTest, BarredGroundShowsItsCursor) {
    int32_t cellX = 0, cellY = 0;
    // Flags are set on the exact cell under kGround, so the move that follows lands on the barred
    // cell.
    GetGlobalMapMgr()->GetCurMap()->GetView()->ScreenToCell(kGround[0], kGround[1], &cellX, &cellY);
    tolvane::SetCellFlags(cellX, cellY, 0x800, 0);
    Move(kGround);
    EXPECT_EQ(Cursor(), 26);
    // Moving 100 pixels to the right leaves the barred cell, and the plain cursor returns.
    tb.MoveMouse(kGround[0] + 100, kGround[1]);
    EXPECT_EQ(Cursor(), 0);
    // A barred cell the hero may still enter keeps the plain cursor.
    tolvane::SetCellFlags(cellX, cellY, 0x800, 1);
    Move(kGround);
    EXPECT_EQ(Cursor(), 0);
}

TEST_F(SceneHoverTest, EstatesRestrictTheHover) {
    auto& world = quenby::World();
    world.units[kUnit].cursor = 14;
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool hovered;
    };
    // These setups build on one another too. "placing while editing" still has placingOnCell from
    // the case before, and editing then brings the hover back. "estate busy" keeps both flags and
    // still blocks the hover.
    const std::vector<Case> kCases{
        {"own estate", [&] { world.inOwnHome = true; }, true},
        {"another's estate", [&] { world.inOwnHome = false, world.inOtherHome = true; }, false},
        {"placing on a cell", [&] { world.inOtherHome = false, world.inOwnHome = true, world.placingOnCell = true; },
         false},
        {"placing while editing", [&] { world.home.editing = true; }, true},
        {"estate busy", [&] { world.home.busy = true; }, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Move(kGround);
        // The hover kind is reset by hand so that a value left over from the previous case cannot
        // pass for a new hover.
        tb.Mgr().m_wHoverKind = 0xFFFF;
        Cursor(0);
        c.setup();
        Move(kUnitAt);
        EXPECT_EQ(tb.Mgr().m_wHoverKind, c.hovered ? 3 : 0xFFFF);
        EXPECT_EQ(Cursor(), c.hovered ? 14 : 0);
    }
}

TEST_F(SceneHoverTest, TipsShowOnceAfterTheirDelay) {
    auto& world = quenby::World();
    world.inOwnHome = true;
    auto& element = world.home.elements[kElement];
    // Gives the element info for its tip; the tip cases below rely on it.
    element.info = STRU_HOME_ELEMENT_INFO{2, L"木椅"};
    struct Case {
        const char* name;
        std::function<void()> setup;
        const int* at;
        uint32_t delayMs;  // 0: no tip
    };
    // These setups also build on one another: "busy without a job" drops the work set in the case
    // before, and the last case clears the NPC kinds and leaves the estate.
    const std::vector<Case> kCases{
        {"gathering point", [] {}, kPointAt, 100},
        {"furniture", [] {}, kElementAt, 1000},
        {"building at work", [&] { element.work = quenby::SimHomeElement::Work{1, 0, 40, 30}; }, kElementAt, 1000},
        {"busy without a job", [&] { element.work.reset(), element.state = 1; }, kElementAt, 0},
        {"estate unit with a menu", [] {}, kUnitAt, 100},
        {"estate resource unit", [&] { world.npcKinds[kUnit] = 4; }, kUnitAt, 0},
        {"unit outside an estate", [&] { world.npcKinds.clear(), world.inOwnHome = false; }, kUnitAt, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Move(kGround);
        tb.Wnd().HideFrameByName(L"TooltipsFrame");
        c.setup();
        tb.MoveMouse(c.at[0], c.at[1]);
        // The first check runs 40 ms before the delay ends, and the second 20 ms after it. For the
        // point that is 60 ms, then 120 ms; for furniture 960 ms, then 1020 ms. Cases with no tip
        // wait 1000 ms, then 1060 ms, and still show nothing.
        const uint32_t early = c.delayMs ? c.delayMs - 40 : 1000;
        tb.Tick(early);
        // The second tick is called by hand right after the time has passed, so the tip check runs
        // at exactly these moments and not whenever the ticking would trigger it.
        tb.Mgr().OnSecondTick();
        EXPECT_FALSE(tb.Shown(L"TooltipsFrame")) << "not before its delay";
        tb.Tick(60);
        tb.Mgr().OnSecondTick();
        EXPECT_EQ(tb.Shown(L"TooltipsFrame"), c.delayMs != 0);
        // Still on the object: the tip shown once is not shown again.
        tb.Wnd().HideFrameByName(L"TooltipsFrame");
        // A full second more on the same object, followed by another check, shows the tip is not
        // shown a second time.
        tb.Tick(1000);
        tb.Mgr().OnSecondTick();
        EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    }
}

// --- Pick actions ------------------------------------------------------------------------------

TEST_F(SceneHoverTest, TheAttachedElementFollowsTheMouse) {
    auto& home = quenby::World().home;
    // Setting a selection attaches that element to the cursor; while it is attached, each mouse
    // move logs a placement at the cell under the mouse in place of a scene hover.
    home.selection = kElement;
    Move(kGround);
    EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::PlaceSelection(" + GroundCell() + ")"));
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame")) << "the placement hint";
    EXPECT_EQ(tb.Mgr().m_wHoverKind, 0xFFFF) << "no scene hover meanwhile";
    // A scene unit being moved follows as a move.
    quenby::MenuWorld().npcs.insert(kUnit);
    tb.Mgr().SetMovingElement(kUnit);
    tb.MoveMouse(kGround[0] + 64, kGround[1]);
    EXPECT_EQ(quenby::Sim().CountRequests("IHomeEleMgr::MoveSelection"), 1u);
    // Once a pick waits for the game the element stays.
    tb.Mgr().SetPickAction(kUnit);
    // The log is cleared only after the pick action is set, so the counts below see just the move
    // made while the pick is waiting.
    quenby::Sim().ClearRequests();
    tb.MoveMouse(kGround[0] + 128, kGround[1]);
    EXPECT_EQ(quenby::Sim().CountRequests("IHomeEleMgr::MoveSelection"), 0u);
    EXPECT_EQ(quenby::Sim().CountRequests("IHomeEleMgr::PlaceSelection"), 0u);
}

TEST_F(SceneHoverTest, ALeftClickSetsDownTheAttachedElementByItsKind) {
    auto& home = quenby::World().home;
    auto& element = home.elements[kElement];
    // The cell is taken before the loop; each press first moves the mouse onto this cell, so the
    // element is set down there.
    const std::string cell = GroundCell();  // the element follows the mouse there before the click
    // Registering these texts lets HasHint find the refusals by their wording.
    tb.Sim().SetHintText(1189, L"不能放在这里");
    tb.Sim().SetHintText(1017, L"不能操作");
    tb.Sim().SetHintText(1019, L"不能操作帮派的");
    struct Case {
        const char* name;
        int32_t kind;
        bool operable;
        int32_t owner;
        std::string request;  // logged, or empty
        std::wstring hint;    // shown, or empty
        bool pending;         // the pick waits after the click
        bool returns;         // the window that asked for the pick shows again
    };
    // The element's cancel kind picks the outcome. Kind 3 is refused when the element cannot be
    // operated, with a hint chosen by owner kind 1 or 2. The moving element 77 shows up as the
    // object id in the MoveObjectTo and ApplyObject requests.
    const std::vector<Case> kCases{
        {"no place for it", 8, true, 1, "", L"不能放在这里", false, false},
        {"not the player's", 3, false, 1, "", L"不能操作", false, false},
        {"the guild's", 3, false, 2, "", L"不能操作帮派的", false, false},
        {"worker to a building", 2, true, 1, "INpcMgr::PlaceWorker(" + cell + ")", L"", false, true},
        {"object onto its place", 3, true, 1, "IHome::MoveObjectTo(77," + cell + ")", L"", false, false},
        {"object applied", 4, true, 1, "INpcMgr::ApplyObject(77," + cell + ")", L"", true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        element.cancelKind = c.kind, element.canOperate = c.operable, element.ownerKind = c.owner;
        home.selection = kElement;
        // All pick state is reset for each case: no pending pick, moving element 77, return frame
        // PlayerItemFrame (hidden), and an empty log. Only then can each case's own outcome be
        // told apart.
        tb.Mgr().ClearPickAction();
        tb.Mgr().SetMovingElement(77);
        tb.Mgr().SetReturnFrameName(L"PlayerItemFrame");
        tb.Wnd().HideFrameByName(L"PlayerItemFrame");
        quenby::Sim().ClearRequests();
        Press(kGround);
        if (!c.request.empty()) {
            EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::SelectElement(7)"));
            EXPECT_TRUE(HasRequest(tb, c.request));
        }
        if (!c.hint.empty()) {
            EXPECT_TRUE(HasHint(tb, c.hint));
        }
        EXPECT_EQ(tb.Mgr().IsPickActionPending(), c.pending);
        EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo"), 0u) << "the click does not walk";
        // Drag mode 3 is expected after every case, refused or not.
        EXPECT_EQ(CSingletonObj<CGuiNormalBehavior>::GetInstance()->GetSceneDragMode(), 3);
        EXPECT_EQ(tb.Shown(L"PlayerItemFrame"), c.returns);
    }
    // A building upgrade takes the picked object.
    element.cancelKind = 7;
    tb.Mgr().ClearPickAction();
    Press(kGround);
    auto* upgrade = dynamic_cast<KZ::CUpgradeBuildingFrame*>(tb.Wnd().GetDlg(L"BuildingUpFrame", false));
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->m_dwPickedObject, 77u);
    // Without an attached element the click walks.
    home.selection = -1;
    Press(kGround);
    EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo"), 1u);
}

TEST_F(SceneHoverTest, AWorkPlaceTakesTheChosenWorkerItem) {
    auto& home = quenby::World().home;
    home.elements[kElement].cancelKind = 1;
    home.selection = kElement;
    // Bag 2 is the hero's bag sized in the fixture. Together with item index 4 it makes the key
    // {2,4} the cases fill in below.
    tb.Mgr().SetPickBag(2);
    auto* worker = dynamic_cast<KZ::CChooseWorkerFrame*>(tb.Wnd().GetDlg(L"ChooseWorkerFrame", true));
    ASSERT_NE(worker, nullptr);
    // GetDlg with true hands back the worker frame, which the cases then read for element id and
    // confirm count.
    worker->m_nItemIndex = 4;
    tb.Sim().SetHintText(1218, L"无法使用");
    struct Case {
        const char* name;
        int32_t itemKind;  // -1: no item
        bool applies;
        int confirms;
        std::wstring hint;
    };
    const std::vector<Case> kCases{
        {"worker item", 3, true, 1, L""},
        {"item used at once", 51, true, 0, L""},
        {"item refused", 51, false, 0, L"无法使用"},
        {"no item", -1, true, 0, L""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The item is erased first, so the "no item" case really finds none and the earlier cases'
        // kinds do not linger.
        quenby::BagItems().items.erase({2, 4});
        if (c.itemKind != -1)
            quenby::BagItems().items[{2, 4}].kind = c.itemKind;
        home.itemApplies = c.applies;
        // Confirm counts and pending picks are reset for each case. Only then does a confirm of 1
        // prove that the worker item itself asked for a confirm.
        worker->m_nConfirms = 0;
        tb.Mgr().ClearPickAction();
        Press(kGround);
        EXPECT_EQ(worker->m_nElementId, kElement);
        EXPECT_EQ(worker->m_nConfirms, c.confirms);
        if (!c.hint.empty()) {
            EXPECT_TRUE(HasHint(tb, c.hint));
        }
    }
}

TEST_F(SceneHoverTest, TheGuildInstanceReportsItsPicks) {
    std::vector<STRU_HOME_PICK_RECORD> records;
    // Each pick record is copied out of the message's lParam as it arrives.
    struct Copy : IMessageResponder {
        std::vector<STRU_HOME_PICK_RECORD>* out;
        void OnMessage(uint32_t, uintptr_t, uintptr_t l) override {
            out->push_back(*reinterpret_cast<const STRU_HOME_PICK_RECORD*>(l));
        }
    } copy;
    copy.out = &records;
    GetGlobalMsgPublisherPtr()->Subscribe(MSG_HOME_PICK, &copy);
    auto& home = quenby::World().home;
    auto& element = home.elements[kElement];
    element.kind = 21;
    // The element's type is 21 and the GUI moves to state 9; both records below are checked
    // against type 21.
    Enter(9);
    home.selection = kElement;
    // An object moved onto the element.
    element.cancelKind = 3;
    tb.Mgr().SetMovingElement(88);
    Press(kGround);
    // A new element placed by the worker choice.
    element.cancelKind = 1;
    // The worker frame is created before the second press, since the new-element pick goes through
    // it.
    tb.Wnd().GetDlg(L"ChooseWorkerFrame", true);
    Press(kGround);
    // The responder is unsubscribed before the ASSERT, so a failed count cannot end the test while
    // the local responder is still subscribed.
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&copy);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, 3);
    EXPECT_EQ(records[0].objectId, 88u);
    EXPECT_EQ(records[0].elementType, 21);
    EXPECT_EQ(std::to_string(records[0].cellX) + "," + std::to_string(records[0].cellY), GroundCell());
    EXPECT_EQ(records[1].kind, 1);
    // Only the low 16 bits of the new id are checked; they must equal element type 21.
    EXPECT_EQ(records[1].objectId & 0xFFFF, 21u) << "the new id carries the type";
    EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::PlaceNewElement(" + std::to_string(records[1].objectId) + ",21," + GroundCell() + ")"));
    // No placement is cancelled by either pick.
    EXPECT_EQ(quenby::Sim().CountRequests("IHomeEleMgr::CancelPlacement"), 0u);
}

TEST_F(SceneHoverTest, ARightClickReturnsTheWorkerItemOfTheAttachedElement) {
    auto& home = quenby::World().home;
    home.elements[kElement].cancelKind = 2;
    home.selection = kElement;
    auto* worker = dynamic_cast<KZ::CChooseWorkerFrame*>(tb.Wnd().GetDlg(L"ChooseWorkerFrame", true));
    ASSERT_NE(worker, nullptr);
    // The item index the right click hands back; the ReleaseItem request below carries it with bag
    // 2.
    worker->m_nItemIndex = 6;
    // A pending pick is set up before the right click, so the click must clear it.
    tb.Mgr().SetPickAction(1);
    tb.Wnd().HideFrameByName(L"PlayerItemFrame");
    // The return frame name is left empty, yet the right click must still show PlayerItemFrame
    // again.
    tb.Mgr().SetReturnFrameName(L"");
    Press(kGround, true);
    EXPECT_TRUE(HasRequest(tb, "IBag::ReleaseItem(2,6)"));
    EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::CancelPlacement(7,16)"));
    EXPECT_TRUE(tb.Shown(L"PlayerItemFrame"));
    EXPECT_FALSE(tb.Mgr().IsPickActionPending());
}

TEST_F(SceneHoverTest, TheAttachedElementShowsItsAreaAsADiamond) {
    auto& element = quenby::World().home.elements[kElement];
    element.hasArea = true;
    // The area spans cells 2..4 across and 3..6 down; the expected corners below are worked out
    // from these bounds.
    element.areaX0 = 2, element.areaY0 = 3, element.areaX1 = 4, element.areaY1 = 6;
    element.areaColour = 0x60FF0000;
    quenby::World().home.selection = kElement;
    Move(kGround);
    auto* normal = CSingletonObj<CGuiNormalBehavior>::GetInstance();
    // Moving while an element with an area is attached puts the normal behaviour in drag mode 3
    // with the area's colour.
    EXPECT_EQ(normal->GetSceneDragMode(), 3);
    EXPECT_EQ(normal->GetAreaColour(), 0x60FF0000u);
    // The render log is cleared just before the tick, so only the triangles drawn in that frame
    // are collected.
    moltra::ClearRenderCalls();
    tb.Tick();
    // The diamond comes as two triangles joined along the left–right diagonal: left, top, right
    // first, then left, right, bottom. Each carries the area colour in hex.
    std::vector<std::string> triangles;
    for (const moltra::RenderCall& call : moltra::RenderCalls())
        if (call.op == "DrawTriangle")
            triangles.push_back(call.args);
    // Cells 2..4 by 3..6 of 32 pixels: left (48,192), top (64,80), right (144,96), bottom (128,208).
    EXPECT_EQ(triangles, (std::vector<std::string>{"-1,48,192,64,80,144,96,60ff0000,1",
                                                   "-1,48,192,144,96,128,208,60ff0000,1"}));
}

}  // namespace
