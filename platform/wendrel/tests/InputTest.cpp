/*
 * Drives the toolkit through the test system's input calls (clicks, mouse positions, buttons,
 * characters, keys and focus changes) and checks which windows receive the resulting events. Most
 * tests load kBarLayout, a frame at 300,500 that is 200 by 60 pixels and holds two buttons and an
 * editbox. A screen point is therefore the frame's origin plus a child's offset. Handlers are
 * lambdas that count into local integers captured by reference, and the counters are reset before
 * each injected click so each case is judged alone.
 */
#include "ToolkitEnv.h"

namespace wendrel_test {
namespace {

using InputTest = ToolkitTest;

// Areas are absolute pixel offsets from the parent: BagButton spans frame x 10..60, TeamButton
// 70..120 and Input 130..195, all at frame y 10..50. On screen, BagButton therefore covers
// 310..360 by 510..550.
const char* const kBarLayout = R"(<GUILayout version="4">
  <Window type="DefaultWindow" name="FuncBar2Frame">
    <Property name="Area" value="{{0,300},{0,500},{0,500},{0,560}}"/>
    <Window type="GameLook/Button" name="BagButton">
      <Property name="Area" value="{{0,10},{0,10},{0,60},{0,50}}"/>
      <Property name="Text" value="背包"/>
    </Window>
    <Window type="GameLook/Button" name="TeamButton">
      <Property name="Area" value="{{0,70},{0,10},{0,120},{0,50}}"/>
    </Window>
    <Window type="GameLook/Editbox" name="Input">
      <Property name="Area" value="{{0,130},{0,10},{0,195},{0,50}}"/>
    </Window>
  </Window>
</GUILayout>)";

TEST_F(InputTest, ClickAtAPositionReachesOnlyThatButton) {
    ASSERT_NE(Load(kBarLayout), nullptr);
    CEGUI::Window* bag = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/BagButton");
    CEGUI::Window* team = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/TeamButton");
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(team, nullptr);
    int bagClicks = 0, teamClicks = 0, sheetClicks = 0;
    bag->subscribeEvent(CEGUI::PushButton::EventClicked, [&](const CEGUI::EventArgs&) { ++bagClicks; return true; });
    team->subscribeEvent(CEGUI::PushButton::EventClicked, [&](const CEGUI::EventArgs&) { ++teamClicks; return true; });
    // A click that no window under the cursor takes reaches the root sheet; counting it tells a
    // click on empty space apart from one the frame absorbs.
    Sheet()->subscribeEvent(CEGUI::Window::EventMouseClick, [&](const CEGUI::EventArgs&) { ++sheetClicks; return true; });

    struct Case {
        float x, y;
        int bag, team, sheet;
    };
    const std::vector<Case> kCases{
        {335, 530, 1, 0, 0},  // inside BagButton (frame at 300,500; button 10..60, 10..50)
        {395, 530, 0, 1, 0},  // inside TeamButton
        {309, 530, 0, 0, 0},  // on the frame between buttons: neither button, frame takes it
        {100, 100, 0, 0, 1},  // on the bare sheet
        {361, 559, 0, 0, 0},  // frame's bottom strip
    };
    for (const Case& c : kCases) {
        // Reset per case, so each row's expected counts are for its own click alone.
        bagClicks = teamClicks = sheetClicks = 0;
        ClickAt(c.x, c.y);
        EXPECT_EQ(bagClicks, c.bag) << c.x << "," << c.y;
        EXPECT_EQ(teamClicks, c.team) << c.x << "," << c.y;
        EXPECT_EQ(sheetClicks, c.sheet) << c.x << "," << c.y;
    }
    // A hidden or disabled button takes no click.
    bag->setEnabled(false);
    bagClicks = 0;
    // This is the same point that hit BagButton in the first case, so only the disabled state
    // explains a zero.
    ClickAt(335, 530);
    EXPECT_EQ(bagClicks, 0);
    bag->setEnabled(true);
    // Hiding the parent frame is enough to keep the click off its child button.
    CEGUI::CWindowMgr::GetWindow("FuncBar2Frame")->setVisible(false);
    ClickAt(335, 530);
    EXPECT_EQ(bagClicks, 0);
}

TEST_F(InputTest, ModalWindowTakesEveryClick) {
    ASSERT_NE(Load(kBarLayout), nullptr);
    // The message box covers 200..400 by 200..300, away from BagButton, so the blocked click below
    // does not simply land on the box.
    CEGUI::Window* box = Load(R"(<GUILayout version="4"><Window type="GameLook/FrameWindow" name="MessageFrame">
        <Property name="Area" value="{{0,200},{0,200},{0,400},{0,300}}"/></Window></GUILayout>)");
    ASSERT_NE(box, nullptr);
    int bagClicks = 0;
    CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/BagButton")
        ->subscribeEvent(CEGUI::PushButton::EventClicked, [&](const CEGUI::EventArgs&) { ++bagClicks; return true; });
    box->setModalState(true);
    // Sys reports the modal window while one is set and null once it is cleared.
    EXPECT_EQ(Sys().GetModalTarget(), box);
    ClickAt(335, 530);
    EXPECT_EQ(bagClicks, 0);
    box->setModalState(false);
    EXPECT_EQ(Sys().GetModalTarget(), nullptr);
    ClickAt(335, 530);
    // Clearing the modal state lets the same click through again.
    EXPECT_EQ(bagClicks, 1);
}

TEST_F(InputTest, KeysAndChineseCharactersReachTheFocusedEditbox) {
    ASSERT_NE(Load(kBarLayout), nullptr);
    CEGUI::Window* input = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/Input");
    ASSERT_NE(input, nullptr);
    // Screen x 450 is frame offset 150, inside the editbox's 130..195; the click activates the
    // editbox so later characters go to it.
    ClickAt(150 + 300, 530);
    ASSERT_TRUE(input->isActive());
    // Characters are injected one code point at a time, so each Chinese character arrives as a
    // single 32-bit value, not as UTF-8 bytes.
    for (char32_t c : std::u32string(U"ab中文")) Sys().InjectChar(static_cast<uint32_t>(c));
    EXPECT_EQ(input->getText(), CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(u8"ab中文")));
    Sys().InjectKeyDown(CEGUI::Key::Backspace);
    Sys().InjectKeyUp(CEGUI::Key::Backspace);
    // One Backspace removes a whole Chinese character, not one byte of it.
    EXPECT_EQ(input->getText(), CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(u8"ab中")));
}

TEST_F(InputTest, AFirstPressOnAnInactiveWindowReachesItsHandlersUnhandled) {
    // The outer Pair window passes mouse input through, so presses reach the two side-by-side
    // panels: Left spans 100..300 and Right 400..600, each with its own Plus button at offset
    // 10..60 by 10..40.
    const char* const kTwoWindows = R"(<GUILayout version="4"><Window type="DefaultWindow" name="Pair">
      <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}"/>
      <Property name="MousePassThroughEnabled" value="true"/>
      <Window type="GameLook/StaticImage" name="Left">
        <Property name="Area" value="{{0,100},{0,100},{0,300},{0,300}}"/>
        <Window type="GameLook/Button" name="Plus"><Property name="Area" value="{{0,10},{0,10},{0,60},{0,40}}"/></Window>
      </Window>
      <Window type="GameLook/StaticImage" name="Right">
        <Property name="Area" value="{{0,400},{0,100},{0,600},{0,300}}"/>
        <Window type="GameLook/Button" name="Plus"><Property name="Area" value="{{0,10},{0,10},{0,60},{0,40}}"/></Window>
      </Window>
    </Window></GUILayout>)";
    ASSERT_NE(Load(kTwoWindows), nullptr);
    CEGUI::Window* left = CEGUI::CWindowMgr::GetWindow("Pair/Left");
    CEGUI::Window* right = CEGUI::CWindowMgr::GetWindow("Pair/Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Each handler counts only presses nobody handled before it, as the window code does. Each
    // left press goes to another window than the one before: a quick second press on the same
    // window is the toolkit's double click instead.
    int leftPresses = 0, rightPresses = 0, rightPressesSeen = 0;
    CEGUI::CWindowMgr::GetWindow("Pair/Left/Plus")
        ->subscribeEvent(CEGUI::Window::EventMouseButtonDown, [&](const CEGUI::EventArgs& e) {
            if (e.handled) return false;
            ++leftPresses;
            return true;
        });
    CEGUI::CWindowMgr::GetWindow("Pair/Right/Plus")
        ->subscribeEvent(CEGUI::Window::EventMouseButtonDown, [&](const CEGUI::EventArgs& e) {
            ++rightPressesSeen;
            if (e.handled) return false;
            ++rightPresses;
            return true;
        });
    // Starting with Right active makes the first left press land on an inactive window.
    right->activate();
    ASSERT_FALSE(left->isActive());

    struct Step {
        float x, y;
        CEGUI::MouseButton button;
        int left, right;
        const char* what;
    };
    // Counts are running totals, not per step; 135,125 is inside Left's Plus and 435,125 inside
    // Right's.
    const std::vector<Step> kSteps{
        {135, 125, CEGUI::LeftButton, 1, 0, "first press raises the left window and still counts"},
        {435, 125, CEGUI::RightButton, 1, 1, "a right press does not raise"},
        {435, 125, CEGUI::LeftButton, 1, 2, "back to the right window"},
        {135, 125, CEGUI::LeftButton, 2, 2, "and to the left again"},
    };
    for (const Step& step : kSteps) {
        const bool leftWasActive = left->isActive();
        Sys().InjectMousePosition(step.x, step.y);
        // InjectMouseButtonDown must report the press as taken in every step, including the step
        // that also raised a window.
        EXPECT_TRUE(Sys().InjectMouseButtonDown(step.button)) << step.what;
        Sys().InjectMouseButtonUp(step.button);
        EXPECT_EQ(leftPresses, step.left) << step.what;
        EXPECT_EQ(rightPresses, step.right) << step.what;
        if (step.button == CEGUI::LeftButton) {
            // Only left presses are checked for activation: a press left of x 300 must leave Left
            // active, and one further right must leave Right active.
            EXPECT_EQ(left->isActive(), step.x < 300) << step.what << " (was " << leftWasActive << ")";
        }
    }
    // This equals rightPresses, so the right handler was never handed a press already marked
    // handled.
    EXPECT_EQ(rightPressesSeen, 2);
    // The raise still happens: the window pressed last is in front.
    EXPECT_TRUE(left->isActive());
}

TEST_F(InputTest, LosingTheFocusReleasesACapture) {
    ASSERT_NE(Load(kBarLayout), nullptr);
    CEGUI::Window* bag = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/BagButton");
    Sys().InjectMousePosition(335, 530);
    // Offset 35,30 lies inside BagButton, and the button is still held down when the focus is
    // lost.
    Sys().InjectMouseButtonDown(CEGUI::LeftButton);  // a push button captures while held
    EXPECT_EQ(Sys().GetGUIContext().getInputCaptureWindow(), bag);
    // InjectActivate returns false both when the focus is lost and when it is regained, and the
    // loss drops the capture.
    EXPECT_FALSE(Sys().InjectActivate(false));
    EXPECT_EQ(Sys().GetGUIContext().getInputCaptureWindow(), nullptr);
    // The release arrives after the capture was dropped, so no window holds the mouse at that
    // point.
    Sys().InjectMouseButtonUp(CEGUI::LeftButton);
    EXPECT_FALSE(Sys().InjectActivate(true));
}

TEST_F(InputTest, RenderRunsWithTheCursorInsideAndOutside) {
    ASSERT_NE(Load(kBarLayout), nullptr);
    // Rendering runs once with the cursor outside and once inside; the flag set by
    // SetMouseInGameWindow is read back, and the cursor must be visible after a render with it
    // inside.
    Sys().SetMouseInGameWindow(false);
    Sys().RenderGUI();
    EXPECT_FALSE(Sys().IsMouseInGameWindow());
    Sys().SetMouseInGameWindow(true);
    Sys().RenderGUI();
    EXPECT_TRUE(Sys().GetGUIContext().getMouseCursor().isVisible());
}

}  // namespace
}  // namespace wendrel_test
