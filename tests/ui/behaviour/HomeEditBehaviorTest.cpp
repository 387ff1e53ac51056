// The estate editor: windows by the editing flag on entering and leaving, the drag modes as the
// mouse presses, moves and releases, batch choices over the dragged area, the space key, the
// pointer kept inside the window, and the view scrolling.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "StubFrames.h"
#include "behaviour/GuiNormalBehavior.h"
#include "behaviour/PlaceholderBehaviors.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {
const std::vector<std::string> kStubs = {"HeadFrame", "FuncBar0Frame", "FuncBar1Frame", "BuildSuitFrame",
                                         "DirectionFrame", "HomeInfoFrame", "HomeLimitFrame", "ChooseWorkerFrame",
                                         "PlayerItemFrame"};

class HomeEditTest : public ::testing::Test {
protected:
    HomeEditTest() : tb(WithStubFrames(kStubs)) {
        GetGlobalMapMgr()->ChangeMap(555, 0);
        GetGlobalMapMgr()->GetCurMap()->GetView()->SetViewSize(1024, 768);
        quenby::World().inOwnHome = true;
        Enter(0);
        Enter(2);
        edit = dynamic_cast<CGuiHomeEditBehavior*>(tb.Mgr().GetCurrentBehavior());
        CSingletonObj<CGuiNormalBehavior>::GetInstance()->SetSceneDragMode(1);
        quenby::Sim().ClearRequests();
    }
    ~HomeEditTest() override { tolvane::ClearObjects(); }
    void Enter(int32_t state) {
        quenby::Sim().State().state = state;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, static_cast<uintptr_t>(state));
    }
    static LPARAM At(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }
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
    tb.Key(0x39);
    EXPECT_TRUE(HasHint(tb, L"拖动中不能旋转"));
    EXPECT_EQ(DragMode(), 2);
    struct Case {
        int x;
        int expectX;
    };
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
    Enter(2);
    EXPECT_TRUE(tb.Shown(L"BuildSuitFrame"));
    quenby::Sim().ClearRequests();
    Enter(0);
    EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::SetEditing(0)"));
    EXPECT_TRUE(HasRequest(tb, "RequestEndHomeEdit(1)"));
}

TEST_F(HomeEditTest, RightClickCancelsThePlacementOrOpensTheElementMenu) {
    auto& home = quenby::World().home;
    home.elements[9] = quenby::SimHomeElement{};
    quenby::MenuWorld().ownElements[9].otherOps = {1};  // the menu reads the element's own record
    quenby::MenuWorld().homeOperations = {{1, 0x100}};
    home.selection = 9;
    tolvane::PlaceObject({5, 9, 0, 0}, 700, 150, 800, 250);
    Down(720, 170, true);
    EXPECT_TRUE(HasRequest(tb, "IHomeEleMgr::CancelPlacement(9,16)"));
    EXPECT_FALSE(tb.Shown(L"HomeEleMenuFrame"));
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
    for (const Case& c : std::vector<Case>{{1, 188, 200}, {2, 188, 188}, {0, 188, 188}, {3, 200, 188}, {4, 200, 200}}) {
        quenby::World().home.scrollDirection = c.direction;
        tb.Tick();
        int32_t x = 0, y = 0;
        view->GetPosition(&x, &y);
        EXPECT_EQ(x, c.x) << int(c.direction);
        EXPECT_EQ(y, c.y) << int(c.direction);
    }
}
}  // namespace
