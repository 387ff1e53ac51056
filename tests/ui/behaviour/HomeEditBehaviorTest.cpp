// The estate editor: windows by the editing flag on entering and leaving, the drag modes as the
// mouse presses, moves and releases, batch choices over the dragged area, the space key, the
// pointer kept inside the window, and the view scrolling.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "frames/chat/ChatFrame.h"
#include "frames/common/MenuTargetFrames.h"
#include "moltra/Engine.h"
#include "quenby/SimBagItems.h"
#include "StubFrames.h"
#include "behaviour/GuiNormalBehavior.h"
#include "behaviour/PlaceholderBehaviors.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {
// Frames handed to WithStubFrames for the testbed so the editor can show and hide them by name.
const std::vector<std::string> kStubs = {"HeadFrame", "FuncBar0Frame", "FuncBar1Frame", "BuildSuitFrame",
                                         "DirectionFrame", "HomeInfoFrame", "HomeLimitFrame", "PlayerItemFrame"};

class HomeEditTest : public ::testing::Test {
protected:
    HomeEditTest() : tb(WithStubFrames(kStubs)) {
        // Map 555 with a 1024 by 768 view gives the screen-to-cell conversions the tests use.
        GetGlobalMapMgr()->ChangeMap(555, 0);
        GetGlobalMapMgr()->GetCurMap()->GetView()->SetViewSize(1024, 768);
        quenby::World().inOwnHome = true;
        // State 0 first, then 2, so the editor is entered from the normal state and later left
        // back to it.
        Enter(0);
        Enter(2);
        edit = dynamic_cast<CGuiHomeEditBehavior*>(tb.Mgr().GetCurrentBehavior());
        // The drag mode lives in the normal behaviour's singleton and the editor reads and writes
        // it; tests start from mode 1.
        CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(1);
        quenby::Sim().ClearRequests();
    }
    // Objects placed by a test stay in tolvane until cleared here.
    ~HomeEditTest() override { tolvane::ClearObjects(); }
    void Enter(int32_t state) {
        quenby::Sim().State().state = state;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, static_cast<uintptr_t>(state));
    }
    // Packs a point as mouse messages carry it, x in the low 16 bits and y in the high: (300,300)
    // gives 300 << 16 | 300.
    static LPARAM At(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }
    // Down and Up each send one message, so tests can press, move and release separately.
    void Down(int x, int y, bool right = false) {
        tb.MoveMouse(x, y);
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, At(x, y));
    }
    void Up(int x, int y, bool right = false) {
        tb.MoveMouse(x, y);
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, At(x, y));
    }
    uint8_t DragMode() { return CSingletonObj<CGuiNormalBehavior>::GetInstance()->GetSceneDragMode(); }
    CTestbed tb;
    CGuiHomeEditBehavior* edit = nullptr;
};

TEST_F(HomeEditTest, DragModesFollowTheMouse) {
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char* step;
        uint8_t editMode;
        uint8_t before;
        uint8_t after;
    };
    // Each step starts from the drag mode "before" and ends in "after".
    const std::vector<Case> kCases{
        {"left down", 2, 1, 2},  {"left down", 3, 1, 2},  {"left down", 0, 1, 1}, {"left down", 7, 1, 2},
        {"left down", 2, 3, 3},  {"move", 2, 2, 2},       {"left up", 2, 2, 1},   {"left up", 2, 1, 1},
        {"right down", 2, 2, 1}, {"right down", 2, 1, 1},
    };
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.step) + " mode " + std::to_string(c.editMode) + " from " + std::to_string(c.before));
        quenby::World().home.editMode = c.editMode;
        CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(c.before);
        // x steps by 20 over six values from 300 to 400, so successive presses never form a double
        // click.
        const int x = 300 + (n++ % 6) * 20;
        const std::string step = c.step;
        if (step == "left down") {
            Down(x, 300);
        } else if (step == "move") {
            tb.MoveMouse(x + 40, 340);
        } else if (step == "left up") {
            Up(x, 300);
        } else {
            Down(x, 300, true);
        }
        EXPECT_EQ(DragMode(), c.after);
        // Both buttons are released after each step, so no button stays down into the next case.
        tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, At(x, 300));
        tb.Mgr().WndProc(nullptr, WM_RBUTTONUP, 0, At(x, 300));
    }
    // Leaving the state drops the drag mode to 0.
    Enter(0);
    EXPECT_EQ(DragMode(), 0);
}

TEST_F(HomeEditTest, ADragOverElementsChoosesOnlyTheSelectableOnes) {
    auto& home = quenby::World().home;
    IMapView* view = GetGlobalMapMgr()->GetCurMap()->GetView();
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    // The drag runs from (220,200) to (400,400): element 1 sits on the first corner's cell,
    // element 2 on the other's, element 3 twenty cells past it.
    view->ScreenToCell(220, 200, &ax, &ay);
    view->ScreenToCell(400, 400, &bx, &by);
    home.elements[1].cellX = ax, home.elements[1].cellY = ay;
    home.elements[2].cellX = bx, home.elements[2].cellY = by;
    home.elements[2].selectable = false;
    home.elements[3].cellX = bx + 20, home.elements[3].cellY = by + 20;  // outside the area
    for (uint8_t mode : {2}) {
        home.editMode = mode;
        CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(1);
        tb.Wnd().HideFrameByName(L"ChooseWorkerFrame");
        // Presses far apart: two near each other would make a double click.
        Down(150 + mode * 25, 200);
        tb.MoveMouse(400 + mode, 400);
        Up(400 + mode, 400);
        EXPECT_EQ(edit->LastBatchMode(), mode);
        // Only element 1 is chosen: element 2 is not selectable and element 3 is outside the area.
        EXPECT_EQ(edit->LastBatch(), std::vector<int32_t>{1});
        EXPECT_TRUE(tb.Shown(L"ChooseWorkerFrame"));
        EXPECT_EQ(edit->EndY(), 0) << "the area is cleared";
    }
    // A drag that selects none asks nothing.
    home.elements[1].selectable = false;
    tb.Wnd().HideFrameByName(L"ChooseWorkerFrame");
    CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(1);
    Down(120, 200);
    tb.MoveMouse(410, 400);
    Up(410, 400);
    EXPECT_FALSE(tb.Shown(L"ChooseWorkerFrame"));
}

TEST_F(HomeEditTest, SpaceWhileDraggingHintsAndThePointerStaysInside) {
    tb.Sim().SetHintText(1184, L"拖动中不能旋转");
    quenby::World().home.editMode = 2;
    Down(300, 300);
    ASSERT_EQ(DragMode(), 2);
    // 0x39 is the space key's scan code; during a drag it only shows the hint and the drag mode
    // stays 2.
    tb.Key(0x39);
    EXPECT_TRUE(HasHint(tb, L"拖动中不能旋转"));
    EXPECT_EQ(DragMode(), 2);
    struct Case {
        int x;
        int expectX;
    };
    // SetCursorPos(-1,-1) marks the pointer: a move to x 1 is pulled in to 2, a move to x 3 leaves
    // the mark, so -1 is read back.
    for (const Case& c : std::vector<Case>{{1, 2}, {3, -1}}) {
        SetCursorPos(-1, -1);
        tb.MoveMouse(c.x, 300);
        int x = 0, y = 0;
        GetCursorPos(&x, &y);
        EXPECT_EQ(x, c.expectX) << c.x;
    }
}

TEST_F(HomeEditTest, EditingHidesTheHeadAndLeavingRestoresIt) {
    Enter(0);
    quenby::World().home.editing = true;
    // Entering with the editing flag set shows the suit window and moves the chat out.
    Enter(2);
    EXPECT_TRUE(tb.Shown(L"BuildSuitFrame"));
    // The chat moves out to its own window while the estate is edited, and comes back after.
    auto* chat = dynamic_cast<KZ::CChatFrame*>(tb.Wnd().GetDlg(L"ChatFrame", false));
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->IsPoppedOut());
    EXPECT_FALSE(chat->IsContentInFrame());
    EXPECT_FALSE(tb.Shown(L"ChatFrame"));
    quenby::Sim().ClearRequests();
    // The hero stands at pixel (101,77); leaving the editor must place him at his cell's position.
    quenby::Sim().Hero().mapX = 101, quenby::Sim().Hero().mapY = 77;
    Enter(0);
    EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::SetEditing(0)"));
    EXPECT_TRUE(HasRequest(tb, "RequestEndHomeEdit(1)"));
    EXPECT_TRUE(chat->IsContentInFrame());
    EXPECT_FALSE(chat->IsPoppedOut());
    EXPECT_TRUE(tb.Shown(L"ChatFrame"));
    // The hero is put back on the place of the cell he stands on.
    int32_t x = 0, y = 0;
    // Integer division turns the pixel into the cell, and TileToPixel turns the cell back into the
    // pixel expected in the request.
    GetGlobalMapMgr()->GetCurMap()->GetView()->TileToPixel(101 / MAP_CELL_SIZE, 77 / MAP_CELL_SIZE, &x, &y);
    EXPECT_TRUE(HasRequest(tb, "IHero::SetPosition(" + std::to_string(x) + "," + std::to_string(y) + ")"));
}

TEST_F(HomeEditTest, RightClickCancelsThePlacementOrOpensTheElementMenu) {
    auto& home = quenby::World().home;
    home.elements[9] = quenby::SimHomeElement{};
    quenby::MenuWorld().ownElements[9].otherOps = {1};  // the menu reads the element's own record
    quenby::MenuWorld().homeOperations = {{1, 0x100}};
    home.selection = 9;
    // Object 9 fills (700,150)-(800,250): the first right press inside it cancels the placement of
    // the selected element.
    tolvane::PlaceObject({5, 9, 0, 0}, 700, 150, 800, 250);
    Down(720, 170, true);
    EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::CancelPlacement(9,16)"));
    EXPECT_FALSE(tb.Shown(L"HomeEleMenuFrame"));
    // Releasing first, and pressing elsewhere on the object, keeps the second press from being a
    // double click; it opens the element menu.
    tb.Mgr().WndProc(nullptr, WM_RBUTTONUP, 0, At(720, 170));
    Down(780, 230, true);
    EXPECT_TRUE(tb.Shown(L"HomeEleMenuFrame"));
}

TEST_F(HomeEditTest, TheViewScrollsByTheEstatesDirection) {
    IMapView* view = GetGlobalMapMgr()->GetCurMap()->GetView();
    view->SetPosition(200, 200);
    struct Case {
        uint8_t direction;
        int32_t x, y;
    };
    // Each tick moves the view 12 pixels and the position carries over: direction 1 gives x 188, 2
    // y 188, 0 nothing, 3 x back to 200, 4 y back to 200.
    for (const Case& c : std::vector<Case>{{1, 188, 200}, {2, 188, 188}, {0, 188, 188}, {3, 200, 188}, {4, 200, 200}}) {
        quenby::World().home.scrollDirection = c.direction;
        tb.Tick();
        int32_t x = 0, y = 0;
        view->GetPosition(&x, &y);
        EXPECT_EQ(x, c.x) << int(c.direction);
        EXPECT_EQ(y, c.y) << int(c.direction);
    }
}

TEST_F(HomeEditTest, AClickOnAnElementOpensItsWindowOrWalksToIt) {
    // As unsigned, -5 is 0xFFFFFFFB, the w-param expected for every message but 0x200A5B.
    constexpr int32_t kId = -5;
    tolvane::PlaceObject({5, static_cast<uint32_t>(kId), 0, 0}, 600, 300, 700, 360);
    CRecorder recorder;
    for (uint32_t id : {0x200A5Bu, 0x200A5Cu, 0x200A5Eu})
        GetGlobalMsgPublisherPtr()->Subscribe(id, &recorder);
    tb.Sim().SetHintText(9008, L"组队中不能走开");
    auto& world = quenby::World();
    int n = 0;
    struct Case {
        const char* name;
        int32_t kind;
        int32_t distance;
        int32_t subState;
        bool usable;
        bool otherHome;
        bool entrance;
        uint32_t message;     // sent at once, or 0
        std::string queued;   // the action queued for arrival, or empty
        std::string walk;     // the walk asked, or empty
        std::wstring hint;
    };
    // Near or within reach a usable element sends its message; far, the hero walks to its stand
    // point with the action queued; far while sub-state 2 only hints; unusable elements and
    // another estate's storehouse send nothing.
    const std::vector<Case> kCases{
        {"resource near", 5, 1, 0, true, false, false, 0x200A5C, "", "", L""},
        {"storehouse within reach", 1, 6, 0, true, false, false, 0x200A5B, "", "", L""},
        {"pet training far", 9, 7, 0, true, false, false, 0, "IHero::QueueAction(8,20,21,7,-5)", "IHero::WalkTo(20,21)", L""},
        {"in a team two cells is far", 5, 2, 1, true, false, false, 0, "IHero::QueueAction(8,20,21,2,-5)", "IHero::WalkTo(20,21)", L""},
        {"far in sub-state 2", 5, 9, 2, true, false, false, 0, "", "", L"组队中不能走开"},
        {"unusable", 5, 1, 0, false, false, false, 0, "", "", L""},
        {"storehouse of another estate", 1, 1, 0, true, true, false, 0, "", "", L""},
        {"entrance", 3, 1, 0, true, false, true, 0, "", "IHero::WalkTo(21,23)", L""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::SimHomeElement element;
        element.kind = c.kind, element.usable = c.usable, element.entranceHit = c.entrance;
        element.cellX = 22, element.cellY = 25, element.distance = c.distance, element.standX = 20, element.standY = 21;
        element.approach = {{1, 2}};
        world.home.elements[kId] = element;
        world.home.editMode = 5;
        world.inOtherHome = c.otherHome;
        world.pendingAction = false;
        quenby::Sim().State().subState = c.subState;
        CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(0);
        recorder.got.clear();
        quenby::Sim().ClearRequests();
        // The warehouse a storehouse click opens would take the next presses.
        tb.Wnd().HideFrameByName(L"StorehouseFrame");
        tb.Wnd().HideFrameByName(L"PlayerItemFrame");
        // Presses 20 pixels apart: presses on one point would make double clicks.
        const int x = 610 + 20 * (n++ % 4);
        // The move away makes the press a fresh arrival on the object.
        tb.MoveMouse(500, 500);
        Down(x, 330);
        tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, At(x, 330));
        if (c.message) {
            ASSERT_EQ(recorder.got.size(), 1u);
            EXPECT_EQ(recorder.got[0].id, c.message);
            // 0x200A5B carries w 0; the others carry the element id -5.
            EXPECT_EQ(recorder.got[0].w, c.message == 0x200A5B ? 0u : uintptr_t{0xFFFFFFFBu});
        } else {
            EXPECT_TRUE(recorder.got.empty());
        }
        if (!c.queued.empty()) {
            EXPECT_TRUE(HasRequest(tb, c.queued));
        } else {
            EXPECT_EQ(quenby::Sim().CountRequests("IHero::QueueAction"), 0u);
        }
        if (!c.walk.empty()) {
            EXPECT_TRUE(HasRequest(tb, c.walk));
        }
        if (!c.hint.empty()) {
            EXPECT_TRUE(HasHint(tb, c.hint));
        }
        // The click on a scene object first drops what the hero and the players had picked.
        EXPECT_EQ(quenby::Sim().CountRequests("IHero::ClearPickedObject"), 1u);
        EXPECT_EQ(quenby::Sim().CountRequests("IPlayerMgr::ClearPickedPlayer"), 1u);
        // One walk: to the element when it takes the click, else to the point.
        EXPECT_EQ(quenby::Sim().CountRequests("IHero::WalkTo"), 1u);
    }
    world.inOtherHome = false;
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
}

TEST_F(HomeEditTest, PlacingAlongARowOrColumn) {
    auto& home = quenby::World().home;
    home.editMode = 1;
    home.elements[4].kind = 19;
    home.selection = 4;
    int n = 0;
    struct Case {
        int32_t orientation;
        bool sameRow;
        bool sameColumn;
    };
    // Orientation 0 keeps the drag on the start row, 6 on the start column, 3 on neither.
    for (const Case& c : std::vector<Case>{{0, true, false}, {6, false, true}, {3, false, false}}) {
        SCOPED_TRACE(c.orientation);
        home.elements[4].orientation = c.orientation;
        CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(1);
        // Presses 70 pixels apart, so none is taken as a double click.
        Down(150 + 70 * n++, 200);
        tb.MoveMouse(400, 450);
        EXPECT_EQ(edit->EndY() == edit->StartY(), c.sameRow);
        EXPECT_EQ(edit->EndX() == edit->StartX(), c.sameColumn);
        EXPECT_FALSE(tb.Shown(L"TooltipsFrame")) << "no hint while dragging";
        Up(400, 450);
        EXPECT_EQ(edit->LastBatchMode(), 1) << "the worker choice builds over the area";
    }
}

TEST_F(HomeEditTest, CollectingAtAPoint) {
    auto& home = quenby::World().home;
    home.editMode = 4;
    tolvane::PlaceObject({5, 12, 0, 0}, 600, 300, 700, 360);
    quenby::BagItems().bagSizes[2] = 20;
    tb.Sim().SetHintText(6040, L"还不能收获");
    tb.Sim().SetHintText(1053, L"背包已满");
    int n = 0;
    struct Case {
        const char* name;
        bool selectable, canCollect;
        uint8_t level;
        bool right;
        int32_t item;
        int bagSize;
        bool collects;
        std::wstring hint;
    };
    // A ripe selectable element is collected; the level 4 one needs right 256; unripe hints; an
    // element with item -1 gives the full-bag hint and collects nothing.
    const std::vector<Case> kCases{
        {"ripe", true, true, 0, false, 300, 20, true, L""},
        {"not selectable", false, true, 0, false, 300, 20, false, L""},
        {"not ripe", true, false, 0, false, 300, 20, false, L"还不能收获"},
        {"high level without the right", true, true, 4, false, 300, 20, false, L""},
        {"high level with the right", true, true, 4, true, 300, 20, true, L""},
        {"nothing to collect", true, true, 0, false, -1, 20, false, L"背包已满"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::SimHomeElement element;
        element.selectable = c.selectable, element.canCollect = c.canCollect, element.dataLevel = c.level;
        element.collectItem = c.item;
        home.elements[12] = element;
        quenby::BagItems().bagSizes[2] = c.bagSize;
        if (c.right)
            quenby::MenuWorld().homeRights.insert(256);
        // Counting hints before each press tells whether this press added one.
        const size_t hints = tb.Hints().size();
        quenby::Sim().ClearRequests();
        // Presses 20 pixels apart: presses on one point would make double clicks.
        const int x = 610 + 20 * (n++ % 4);
        tb.MoveMouse(500, 500);
        Down(x, 330);
        tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, At(x, 330));
        EXPECT_EQ(HasRequest(tb, "IHome::CollectElement(12)"), c.collects);
        if (c.hint.empty()) {
            EXPECT_EQ(tb.Hints().size(), hints);
        } else {
            EXPECT_TRUE(HasHint(tb, c.hint));
        }
    }
}

TEST_F(HomeEditTest, CancellingAWorkerElementReturnsItsItem) {
    auto& home = quenby::World().home;
    home.elements[9].cancelKind = 5;
    home.selection = 9;
    auto* worker = dynamic_cast<KZ::CChooseWorkerFrame*>(tb.Wnd().GetDlg(L"ChooseWorkerFrame", true));
    ASSERT_NE(worker, nullptr);
    // The chosen item index 3 is what the cancel gives back from bag 2.
    worker->m_nItemIndex = 3;
    quenby::BagItems().bagSizes[2] = 20;  // the hero's bag
    tb.Wnd().HideFrameByName(L"PlayerItemFrame");
    Down(500, 500, true);
    EXPECT_TRUE(HasRequest(tb, "IBag::ReleaseItem(2,3)"));
    EXPECT_TRUE(tb.Shown(L"PlayerItemFrame"));
    // While the estate is edited the bag window stays closed.
    home.selection = 9;
    home.editing = true;
    tb.Wnd().HideFrameByName(L"PlayerItemFrame");
    // The right button is released first, and the next press lands 60 pixels away.
    tb.Mgr().WndProc(nullptr, WM_RBUTTONUP, 0, At(500, 500));
    Down(560, 500, true);
    EXPECT_FALSE(tb.Shown(L"PlayerItemFrame"));
}

TEST_F(HomeEditTest, TheDraggedAreaIsDrawnAsADiamond) {
    quenby::World().home.editMode = 2;
    // Clear of the head bar at the top left, which takes presses over it.
    Down(300, 300);
    tb.MoveMouse(400, 364);
    moltra::ClearRenderCalls();
    tb.Tick();
    // Two triangles make up the diamond of the dragged area.
    EXPECT_EQ(moltra::CountRenderCalls("DrawTriangle"), 2u);
    Up(400, 364);
    moltra::ClearRenderCalls();
    tb.Tick();
    EXPECT_EQ(moltra::CountRenderCalls("DrawTriangle"), 0u) << "the area is cleared";
}
}  // namespace
