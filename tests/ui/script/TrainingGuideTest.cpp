// Trainings run their Lua step scripts, which point the player at a widget through the guide
// overlay; the expected click ends the step and the next step's script runs.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "Mgr/TrainingMgr.h"
#include "Testbed.h"
#include "quenby/MgrLogic.h"
#include "quenby/SimWorld.h"
#include "wnd/GuiText.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuideBag.h"
#include "wnd/GuideStep.h"
#include "wnd/WndMgr.h"

namespace {

// Keeps the wparam and lparam of every message it receives, ignoring the id, so the test can check
// which training and step a completion reported.
class CEventRecorder : public IMessageResponder {
public:
    std::vector<std::pair<uintptr_t, uintptr_t>> events;
    void OnMessage(uint32_t, uintptr_t w, uintptr_t l) override { events.emplace_back(w, l); }
};

TEST(TrainingGuide, StepScriptShowsTheFlashingOverlayAndTheRightClickAdvances) {
    CTestbed tb;
    CEventRecorder recorder;
    GetGlobalMsgPublisherPtr()->Subscribe(MSG_TRAINING_EVENT, &recorder);
    tb.Publish(CTrainingMgr::kMsgStart, 0, 0x101);  // training 1 (low byte of lparam)

    CBaseDlg* bar = tb.Wnd().GetDlg(L"FuncBar2Frame", false);
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(nullptr, bar->GetGuideStep()) << "step 1 of training 1 ran and called StartGuide";
    EXPECT_EQ(1, bar->GetGuideStep()->step);
    EXPECT_EQ(L"BagButton", bar->GetGuideStep()->targetWindow);
    // Slot 0 is the flashing overlay. It is expected to be visible and mouse pass-through, so
    // clicks reach the button beneath. It should also be sized 40 by 34 and carry the particle
    // script.
    CEGUI::Window* flash = bar->GetGuideWnd(0);
    ASSERT_NE(nullptr, flash);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_TRUE(flash->isMousePassThroughEnabled());
    EXPECT_EQ(CEGUI::Sizef(40, 34), flash->getPixelSize());
    const CEGUI::STRU_WINDOW_PARTICLE* particle = CEGUI::CWindowExt::GetParticle(flash);
    ASSERT_NE(nullptr, particle);
    EXPECT_EQ("data/particle/scene/ty_jm05.pscript", particle->script);
    EXPECT_TRUE(tb.Shown(L"FuncBar2Frame"));

    // A click on a window other than the step's target neither ends the step nor publishes an
    // event.
    bar->OnGuideTargetClicked(tb.Window("FuncBar2Frame/InfoButton"));
    EXPECT_NE(nullptr, bar->GetGuideStep()) << "a click elsewhere leaves the step pending";
    EXPECT_TRUE(recorder.events.empty());

    // The target click publishes exactly one event, (1, 1), and the completion runs step 2 of the
    // same training. Step 2 reuses the overlay window of step 1.
    bar->OnGuideTargetClicked(tb.Window("FuncBar2Frame/BagButton"));
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ((std::pair<uintptr_t, uintptr_t>{1, 1}), recorder.events[0]);
    ASSERT_NE(nullptr, bar->GetGuideStep()) << "the completion ran step 2";
    EXPECT_EQ(2, bar->GetGuideStep()->step);
    EXPECT_EQ(flash, bar->GetGuideWnd(0)) << "the hidden overlay window is reused";

    // Clicking the target of the last step ends the guide, hides the overlay, detaches its
    // particle and publishes a second event.
    bar->OnGuideTargetClicked(tb.Window("FuncBar2Frame/SkillButton"));
    EXPECT_EQ(nullptr, bar->GetGuideStep());
    EXPECT_FALSE(flash->isVisible());
    EXPECT_EQ(nullptr, CEGUI::CWindowExt::GetParticle(flash));
    ASSERT_EQ(2u, recorder.events.size());
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
}

TEST(TrainingGuide, HidingTheFrameHidesTheOverlayAndAFifthStepFindsNoWindow) {
    CTestbed tb;
    CGuiMgr& mgr = tb.Mgr();
    // Four steps of training 9 on the same frame, each 10 pixels further right, fill overlay slots
    // 0 to 3 with windows of distinct names. The name of slot 3 contains "FlashWnd3".
    for (uint8_t i = 0; i < 4; ++i)
        mgr.StartGuide(9, i, L"FuncBar2Frame", 10 * i, 0, 8, 8, L"", 0, 0, 0, L"");
    CBaseDlg* bar = tb.Wnd().GetDlg(L"FuncBar2Frame", false);
    ASSERT_NE(nullptr, bar);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(bar->GetGuideWnd(slot)->isVisible());
    const std::string name = bar->GetGuideWnd(3)->getName().c_str();
    EXPECT_NE(std::string::npos, name.find("FlashWnd3"));
    EXPECT_NE(bar->GetGuideWnd(0)->getName(), bar->GetGuideWnd(1)->getName());

    // With all four overlays visible, a fifth step still becomes the pending step, but no fifth
    // overlay window can be made.
    mgr.StartGuide(9, 4, L"FuncBar2Frame", 50, 0, 8, 8, L"", 0, 0, 0, L"");
    EXPECT_EQ(4, bar->GetGuideStep()->step) << "the fifth step is pending";
    EXPECT_EQ(nullptr, bar->CreateFlashWnd()) << "but shows nothing: four overlays are visible";

    // Hiding the frame hides every overlay yet keeps the step pending. Showing the frame again
    // does not make the overlays visible.
    tb.Wnd().ShowFrame(L"FuncBar2Frame", false, true);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(bar->GetGuideWnd(slot)->isVisible());
    EXPECT_NE(nullptr, bar->GetGuideStep());
    tb.Wnd().ShowFrame(L"FuncBar2Frame", true, true);
    EXPECT_FALSE(bar->GetGuideWnd(0)->isVisible()) << "showing the frame again does not bring them back";

    mgr.StartGuide(9, 5, L"NoSuchFrame", 0, 0, 8, 8, L"", 0, 0, 0, L"");  // no frame: nothing
    bar->OnGuideTargetClicked(nullptr);  // no window: the step ends at once
    EXPECT_EQ(nullptr, bar->GetGuideStep());
}

TEST(TrainingGuide, TipTextAndTheBagSlotOfAnItemStep) {
    CTestbed tb;
    CGuiMgr& mgr = tb.Mgr();
    // Item 5001 is placed at index {2, 47} both in the world's bag icons and in the manager's bag
    // items, so an item step asking for 5001 finds a slot.
    quenby::World().bags[2][47] = STRU_ITEM_ICON{L"pictel/scene.png", 0, 0, 16, 16};
    quenby::MgrWorld().bagItems[{2, 47}] = STRU_MGR_ITEM{1, 5001, 3, true, L"种子"};
    // Reads the pixel offsets of the tips bubble root; only the difference between two placements
    // is compared.
    auto bubbleAt = [&tb] {
        CEGUI::Window* root = tb.Wnd().GetDlg(L"TipsBlebFrame", false)->GetRootWindow();
        return CEGUI::Vector2f(root->getPosition().d_x.d_offset, root->getPosition().d_y.d_offset);
    };
    // The item sits at bag position 47: the bubble moves onto its slot and shows the item.
    mgr.StartGuide(3, 1, L"PlayerItemFrame", 10, 20, 30, 30, L"把种子拖到这里", 3, 5001, 0, L"");
    ASSERT_TRUE(tb.Shown(L"TipsBlebFrame"));
    EXPECT_EQ(static_cast<CEGUI::CRichEdit*>(tb.Window("TipsBlebFrame/Content"))->StreamOut(), L"把种子拖到这里");
    EXPECT_TRUE(tb.Window("TipsBlebFrame/Slot00")->isVisible());
    EXPECT_TRUE(tb.Window("TipsBlebFrame/ShopBagImg3")->isVisible());
    const CEGUI::Vector2f onSlot = bubbleAt();

    // An item the bag lacks: the step's own rectangle, no item picture.
    mgr.StartGuide(3, 2, L"PlayerItemFrame", 10, 20, 30, 30, L"没有这个物品", 3, 9999, 0, L"");
    EXPECT_FALSE(tb.Window("TipsBlebFrame/Slot00")->isVisible());
    EXPECT_FALSE(tb.Window("TipsBlebFrame/ShopBagImg3")->isVisible());
    const CEGUI::Vector2f plain = bubbleAt();
    EXPECT_FLOAT_EQ(onSlot.d_x - plain.d_x, 117.f);  // column 2: 2 x 39 + 39
    EXPECT_FLOAT_EQ(onSlot.d_y - plain.d_y, 41.f);   // row 1
}

TEST(TrainingGuide, BagPositionsMoveTheRectangle) {
    struct Case {
        int32_t position;
        bool bagFrame;
        const wchar_t* frameName;
        int32_t dx, dy, page;
    };
    // Each case starts from (100, 200)-(140, 240). Position 47 moves by 117 right and 41 down on
    // page 2, and position 0 moves 39 right on page 0. Positions 83 and 86 move further down and
    // report page -1. A false bag flag or another frame name leaves the rectangle unchanged with
    // page -1. page starts at 0, so the -1 cases show that the function writes it.
    const std::vector<Case> kCases = {
        {47, true, L"PlayerItemFrame", 117, 41, 2},
        {47, false, L"OtherFrame", 0, 0, -1},
        {0, true, L"PlayerItemFrame", 39, 0, 0},
        {83, true, L"PlayerItemFrame", 117, 194, -1},
        {86, true, L"PlayerItemFrame", 39, 235, -1},
        {86, true, L"OtherFrame", 0, 0, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.position);
        STRU_GUIDE_STEP rect;
        rect.left = 100;
        rect.top = 200;
        rect.right = 140;
        rect.bottom = 240;
        int32_t page = 0;
        AdjustGuideRectForBag(rect, c.position, c.bagFrame, c.frameName, &page);
        EXPECT_EQ(100 + c.dx, rect.left);
        EXPECT_EQ(140 + c.dx, rect.right);
        EXPECT_EQ(200 + c.dy, rect.top);
        EXPECT_EQ(240 + c.dy, rect.bottom);
        EXPECT_EQ(c.page, page);
    }
}

TEST(Training, TableKeysPathsAndLifetime) {
    CTestbed::Options options;
    options.prepare = [](const std::string&) {
        // The table holds TrainID 258 step 1 twice, where only the first counts, and TrainID 7
        // with no StepID. It also has a TrainID that leaves data/lua, and TrainID 5 step 1.
        CTestbed::WriteFile("data/cfg/train.xml",
                            "<Main>"
                            "<Step TrainID=\"258\" StepID=\"1\"/>"
                            "<Step TrainID=\"258\" StepID=\"1\" Note=\"second, ignored\"/>"
                            "<Step TrainID=\"7\"/>"
                            "<Step TrainID=\"../../etc\" StepID=\"1\"/>"
                            "<Step TrainID=\"5\" StepID=\"1\"/>"
                            "</Main>");
    };
    CTestbed tb(options);
    CTrainingMgr training(&tb.Mgr());
    training.StartTraining(2);
    ASSERT_EQ(1u, training.Table().count(2)) << "TrainID 258 is key 2";
    EXPECT_EQ(L"data//lua//Train_258_1.lua", training.Table().at(2)->at(1)) << "the text as written";
    EXPECT_EQ(L"data//lua//Train_7_.lua", training.Table().at(7)->at(0)) << "no StepID: step 0, empty text";
    EXPECT_EQ(3u, training.Table().size()) << "a TrainID that leaves data/lua is refused";
    training.RunNextStep(2, 1);  // no step 2: the training is over
    EXPECT_EQ(0u, training.Table().count(2));
    training.StartTraining(2);
    EXPECT_EQ(0u, training.Table().count(2)) << "not reloaded while other trainings remain";
    // Training 2 was dropped when it ran out of steps, so stopping 7 and 5 empties the table and
    // the next start reads the file again.
    training.StopTraining(7);
    training.StopTraining(5);
    training.StartTraining(2);
    EXPECT_EQ(1u, training.Table().count(2)) << "an empty table loads anew";

    struct PathCase {
        const wchar_t* train;
        const wchar_t* step;
        const wchar_t* path;
    };
    // StepPath joins the two texts into "data//lua//Train_<train>_<step>.lua". It returns an empty
    // path for each listed part that is "..", holds a slash or backslash, or ends in ".lua".
    const std::vector<PathCase> kPaths = {
        {L"3", L"1", L"data//lua//Train_3_1.lua"}, {L"..", L"1", L""}, {L"3", L"/x", L""},
        {L"a\\b", L"1", L""}, {L"3", L"1.lua", L""},
    };
    for (const PathCase& c : kPaths)
        EXPECT_EQ(c.path, CTrainingMgr::StepPath(c.train, c.step));
}

TEST(Training, FailingStepScriptIsReportedToThePlayer) {
    CTestbed::Options options;
    options.prepare = [](const std::string&) {
        // The missing closing parenthesis makes the step script fail to compile.
        CTestbed::WriteFile("data/lua/Train_1_1.lua", "StartGuide(1, 1, 'FuncBar2Frame'\n");
    };
    CTestbed tb(options);
    // Publishing the start with lparam 1 runs Train_1_1.lua. Its error is kept as the script error
    // and logged, and after one tick it is shown as a hint naming the file and cleared.
    tb.Publish(CTrainingMgr::kMsgStart, 0, 1);
    EXPECT_FALSE(tb.Mgr().GetScriptError().empty());
    bool logged = false;
    for (const std::string& line : tb.LogLines())
        logged = logged || line.find("Lua error:") != std::string::npos;
    EXPECT_TRUE(logged);
    tb.Tick();
    EXPECT_TRUE(tb.Mgr().GetScriptError().empty()) << "shown once, then cleared";
    bool shown = false;
    for (const std::wstring& hint : tb.Hints())
        shown = shown || hint.find(L"Train_1_1.lua") != std::wstring::npos;
    EXPECT_TRUE(shown);
}

}  // namespace
