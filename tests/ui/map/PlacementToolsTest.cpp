// Estate placement: the direction pad's arrows, its four use modes and its messages, and the
// template-use confirmation that fills it; both lay a design out through the one placement request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/items/TemplateUsingHintFrame.h"
#include "frames/team/FurListFrame.h"
#include "frames/team/MapMoveToolFrame.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimMaps.h"
#include "quenby/SimWorld.h"
#include "wnd/WndMgr.h"

namespace {

// Hints 6025 and 6027 carry the money-short and bag-full texts the use tests look for. 7009, 1196
// and 1187 become message boxes whose text, 问题 plus the id, shows which prompt came up.
// placementValue 5 ends the pad's place requests and planIndex 8 ends the preview's.
class PlacementTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        tb.Sim().SetHintText(6025, L"金钱不足");
        tb.Sim().SetHintText(6027, L"背包已满");
        for (int32_t id : {7009, 1196, 1187}) {
            quenby::SimHint box;
            box.msgBoxKind = 2;
            box.text = L"问题" + std::to_wstring(id);
            tb.Sim().SetHint(id, box);
        }
        quenby::MapGuide().placementValue = 5;
        quenby::MapGuide().planIndex = 8;
    }
    // If DirectionFrame is another type this returns null and sets no target, but the frame is
    // still hidden and shown.
    CMapMoveToolFrame* Tool(uint8_t mode, int16_t position, int32_t a, int32_t b) {
        auto* tool = dynamic_cast<CMapMoveToolFrame*>(tb.Wnd().GetDlg(L"DirectionFrame", true));
        if (tool)
            tool->SetTarget(mode, position, a, b);
        tb.Wnd().ShowFrame(L"DirectionFrame", false, true);  // shown afresh: its refresh reads the mode
        tb.Wnd().ShowFrame(L"DirectionFrame", true, true);
        return tool;
    }
    // Keeps, in order, every request that starts with one of these prefixes. No prefix starts
    // another, so each request is kept at most once. Tests compare the slice past a count taken
    // earlier.
    std::vector<std::string> Placement() {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            for (const char* op : {"PlaceOutdoor", "PlaceIndoor", "EndPlacement", "BuySuit", "ApplyRoomCard",
                                   "NotifyPickMode", "IGameCore::SetPickMode", "IHero::UseItem"})
                if (r.rfind(op, 0) == 0)
                    out.push_back(r);
        return out;
    }
    // Fires a single left-button event on the window, so entering, leaving, pressing and releasing
    // can be sent in any order, unlike a full click.
    void Mouse(const char* path, const CEGUI::String& event) {
        CEGUI::Window* window = tb.Window(path);
        CEGUI::MouseEventArgs args(window);
        args.button = CEGUI::LeftButton;
        window->fireEvent(event, args, CEGUI::Window::EventNamespace);
    }
    CTestbed tb;
};

TEST_F(PlacementTest, ArrowsMoveWhileHeldOrHoveredAndStopOnLeaving) {
    Tool(0, -1, -1, -1);
    Mouse("DirectionFrame/LeftButton", CEGUI::Window::EventMouseEntersArea);
    Mouse("DirectionFrame/LeftButton", CEGUI::Window::EventMouseLeavesArea);
    Mouse("DirectionFrame/UpButton", CEGUI::Window::EventMouseEntersArea);
    Mouse("DirectionFrame/UpButton", CEGUI::Window::EventMouseButtonDown);
    Mouse("DirectionFrame/UpButton", CEGUI::Window::EventMouseButtonUp);  // still over it: keeps moving
    Mouse("DirectionFrame/UpButton", CEGUI::Window::EventMouseLeavesArea);
    Mouse("DirectionFrame/DownButton", CEGUI::Window::EventMouseButtonDown);
    Mouse("DirectionFrame/DownButton", CEGUI::Window::EventMouseButtonUp);  // dragged off: stops
    // Trace: entering Left records 1 and leaving it 0. Entering Up records 2, pressing it 2 again,
    // releasing over it nothing, and leaving 0. Pressing Down records 4, and releasing it without
    // having entered records 0.
    EXPECT_EQ(quenby::MapGuide().directions, (std::vector<uint8_t>{1, 0, 2, 2, 0, 4, 0}));
}

TEST_F(PlacementTest, TheUseButtonCommitsByMode) {
    struct Case {
        uint8_t mode;
        int16_t position;
        int32_t a, b;
        int64_t money;
        bool bagFull;
        std::vector<std::string> requests;
        std::wstring hint;
        bool keepsTarget;
    };
    // Registers a suit for target (700, 12) so mode 1 has something to buy: 9000 of money buys it,
    // while 100 is refused with the money hint.
    quenby::MapGuide().suits[{700, 12}] = STRU_HOME_SUIT{5000};
    const std::vector<Case> cases = {
        {0, 7, 700, 12, 0, false, {"IHero::UseItem(2,7,10001)", "EndPlacement()"}, L"", false},
        {0, -1, 700, 12, 0, false, {}, L"", false},
        {1, -1, 700, 12, 9000, false, {"BuySuit(700)", "EndPlacement()"}, L"", false},
        {1, -1, 700, 12, 100, false, {}, L"金钱不足", true},
        {1, -1, 700, 12, 9000, true, {}, L"背包已满", true},
        {1, -1, -1, -1, 9000, false, {}, L"", false},
        {3, 4, 700, 12, 0, false, {}, L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " money " + std::to_string(c.money));
        tb.Sim().Hero().money = c.money;
        quenby::MenuWorld().fullBags.clear();
        if (c.bagFull)
            quenby::MenuWorld().fullBags.insert(2);
        // Both counts are taken before each case so the checks below see only what this case
        // added.
        const size_t before = Placement().size();
        const size_t hints = tb.Hints().size();
        CMapMoveToolFrame* tool = Tool(c.mode, c.position, c.a, c.b);
        ASSERT_NE(tool, nullptr);
        // Mode 3 hides the use button, so the handler is called directly to show that it sends
        // nothing.
        if (c.mode == 3) {
            EXPECT_FALSE(tb.Window("DirectionFrame/UseButton")->isVisible());
            tool->OnUseClicked(CEGUI::EventArgs());
        } else {
            ASSERT_TRUE(tb.Click("DirectionFrame/UseButton"));
        }
        const std::vector<std::string> all = Placement();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.requests);
        // Only expected hints are checked; a case with an empty hint does not assert that none
        // appeared.
        if (!c.hint.empty()) {
            ASSERT_GT(tb.Hints().size(), hints);
            EXPECT_EQ(tb.Hints().back(), c.hint);
        }
        // A commit, or a use that sends nothing, clears target A to -1. A refusal for money or for
        // a full bag 2 keeps it. The pad stays shown in every case.
        EXPECT_EQ(tool->GetTargetA(), c.keepsTarget ? c.a : -1);
        EXPECT_TRUE(tb.Shown(L"DirectionFrame"));
    }
    // Mode 2 hands the design to the furniture list and shows it.
    CMapMoveToolFrame* tool = Tool(2, 3, 0x00020000 | 700, 12);
    ASSERT_TRUE(tb.Click("DirectionFrame/UseButton"));
    auto* list = dynamic_cast<KZ::CFurListFrame*>(tb.Wnd().GetDlg(L"FurlistFrame", false));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTargetB(), 12);
    EXPECT_EQ(list->GetCellKey(), 0x00020003u);
    EXPECT_EQ(tool->GetPosition(), -1);
}

TEST_F(PlacementTest, MessagesPlaceCancelOrHideOnlyWhileThePadIsShown) {
    struct Case {
        int32_t targetA;
        std::string request;
    };
    // The target's low 16 bits decide outdoor (500-999, 5500-9999, 35000 up) or indoor.
    const std::vector<Case> cases = {{700, "PlaceOutdoor(700,12,5)"},      {1200, "PlaceIndoor(1200,12,5)"},
                                     {0x10000 | 5500, "PlaceOutdoor(71036,12,5)"}, {9999 + 1, "PlaceIndoor(10000,12,5)"},
                                     {35000, "PlaceOutdoor(35000,12,5)"},  {499, "PlaceIndoor(499,12,5)"}};
    // Each case sets mode 2, position 1 and target B 12. Message 0xA41 with 1 then sends exactly
    // one place request carrying the full target A and placementValue 5. For example, 0x10000|5500
    // is sent as 71036, but its low 16 bits, 5500, make it outdoor.
    for (const Case& c : cases) {
        Tool(2, 1, c.targetA, 12);
        const size_t before = Placement().size();
        tb.Publish(0xA41, 1);
        ASSERT_EQ(Placement().size(), before + 1);
        EXPECT_EQ(Placement().back(), c.request);
    }
    // 0xA42 ends placement. 0xA51 with 0x80000000 leaves the pad shown, while 7 hides it; after
    // that, 0xA41 and 0xA42 send nothing.
    tb.Publish(0xA42);
    EXPECT_EQ(Placement().back(), "EndPlacement()");
    tb.Publish(0xA51, 0x80000000u);
    EXPECT_TRUE(tb.Shown(L"DirectionFrame"));
    tb.Publish(0xA51, 7);
    EXPECT_FALSE(tb.Shown(L"DirectionFrame"));
    const size_t before = Placement().size();
    tb.Publish(0xA41, 1);
    tb.Publish(0xA42);
    EXPECT_EQ(Placement().size(), before) << "the hidden pad ignores its messages";
}

// Shares PlacementTest's hints and values. Preview fills the item with 3 plus the given map and
// target, sets the kind and the mouse point the window opens beside, then shows it.
class TemplatePreviewTest : public PlacementTest {
public:
    CTemplateUsingHintFrame* Preview(uint8_t kind, int32_t map, int32_t target, float x = 100, float y = 100) {
        auto* preview = dynamic_cast<CTemplateUsingHintFrame*>(tb.Wnd().GetDlg(L"TempPreviewFrame", true));
        if (!preview)
            return nullptr;
        preview->SetItem(3, static_cast<uint32_t>(map), static_cast<uint32_t>(target));
        preview->SetMode(kind, x, y);
        tb.Wnd().ShowFrame(L"TempPreviewFrame", true, false);
        return preview;
    }
};

TEST_F(TemplatePreviewTest, KindsShowTheirSentenceAndPreviewButtonAndTheWindowOpensBesideTheMouse) {
    struct Case {
        uint8_t kind;
        bool preview;
        float x, y;
        float left, top;
    };
    // The cases put the window at 270 by 114, opening 20 pixels right of and below the mouse, so
    // (100, 100) gives (120, 120). At x 700 it opens to the left at 700 - 270 - 20 = 410. At y 740
    // it opens above at 740 - 20 - 114 = 606.
    const std::vector<Case> cases = {{0, false, 100, 100, 120, 120},
                                     {1, true, 700, 100, 700 - 270 - 20, 120},  // right half: to the left
                                     {3, true, 100, 740, 120, 740 - 20 - 114},  // near the bottom: above
                                     {3, true, 100, 50, 120, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ASSERT_NE(Preview(c.kind, 700, 12, c.x, c.y), nullptr);
        EXPECT_EQ(tb.Window("TempPreviewFrame/PreviewButton")->isVisible(), c.preview);
        EXPECT_TRUE(tb.Window("TempPreviewFrame/OKButton")->isVisible());
        const CEGUI::Rectf at = tb.Window("TempPreviewFrame")->getUnclippedOuterRect().get();
        EXPECT_FLOAT_EQ(at.left(), c.left);
        EXPECT_FLOAT_EQ(at.top(), c.top);
        tb.Click("TempPreviewFrame/CancelButton");
        EXPECT_FALSE(tb.Shown(L"TempPreviewFrame"));
    }
}

TEST_F(TemplatePreviewTest, ADesignIsPreviewedUsedAndPlacedThroughTheOnePlacementRequest) {
    // Away from the estate, OK only raises prompt 7009, and MessageFrame is hidden by hand before
    // going on.
    quenby::World().inOwnHome = false;
    Preview(3, 700, 12);
    tb.Click("TempPreviewFrame/OKButton");
    EXPECT_EQ(tb.Hints().back(), L"问题7009");
    tb.Wnd().HideFrameByName(L"MessageFrame");
    quenby::World().inOwnHome = true;
    // At home, the preview button puts the pad in mode 2 at position 3, the 3 given to SetItem. It
    // sends SetPickMode with first argument 1, then NotifyPickMode, and the preview stays open.
    ASSERT_TRUE(tb.Click("TempPreviewFrame/PreviewButton"));
    auto* tool = dynamic_cast<CMapMoveToolFrame*>(tb.Wnd().GetDlg(L"DirectionFrame", false));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetMode(), 2);
    EXPECT_EQ(tool->GetPosition(), 3);
    EXPECT_EQ(Placement(), (std::vector<std::string>{"IGameCore::SetPickMode(1,10012,700,12)", "NotifyPickMode()"}));
    EXPECT_TRUE(tb.Shown(L"TempPreviewFrame"));
    // Use asks first; the box's OK starts placement mode 4 with the pad in mode 3.
    tb.Click("TempPreviewFrame/OKButton");
    EXPECT_EQ(tb.Hints().back(), L"问题1196");
    tb.Wnd().HideFrameByName(L"MessageFrame");
    tb.Publish(MSG_MSGBOX_ANSWER, 0, 2);
    EXPECT_EQ(tool->GetMode(), 3);
    EXPECT_EQ(Placement().back(), "NotifyPickMode()");
    EXPECT_EQ(Placement()[Placement().size() - 2], "IGameCore::SetPickMode(4,10012,700,12)");
    EXPECT_FALSE(tb.Shown(L"TempPreviewFrame"));
    // The estate's confirmation lays the design out with the same request the pad sends.
    Preview(3, 1200, 12);
    // 1200 is indoor by the low-16-bit rule. A confirmation while the preview is open sends
    // planIndex 8 as the last argument, closes the preview and returns the pad to mode 2.
    tb.Publish(0xA41, 1);
    EXPECT_EQ(Placement().back(), "PlaceIndoor(1200,12,8)");
    EXPECT_FALSE(tb.Shown(L"TempPreviewFrame"));
    EXPECT_EQ(tool->GetMode(), 2);
}

TEST_F(TemplatePreviewTest, CardsAreAppliedOnConfirmationAndNothingIsSentWithoutATarget) {
    quenby::World().inOwnHome = true;
    Preview(0, 1200, 44);
    tb.Click("TempPreviewFrame/OKButton");
    EXPECT_FALSE(tb.Shown(L"TempPreviewFrame")) << "a card's OK at home only closes";
    Preview(1, 1200, 44);
    // With kind 1, message 0xA41 with 0 raises prompt 1187, and with 1 it applies the card to map
    // 1200, target 44, then closes the preview.
    tb.Publish(0xA41, 0);
    EXPECT_EQ(tb.Hints().back(), L"问题1187");
    tb.Wnd().HideFrameByName(L"MessageFrame");
    tb.Publish(0xA41, 1);
    EXPECT_EQ(Placement().back(), "ApplyRoomCard(1200,44)");
    EXPECT_FALSE(tb.Shown(L"TempPreviewFrame"));
    // Cancel clears the target: a later confirmation sends nothing.
    auto* preview = Preview(1, 1200, 44);
    tb.Click("TempPreviewFrame/CancelButton");
    // Shown again without Preview, so the target that Cancel cleared to kNoMap stays cleared.
    tb.Wnd().ShowFrame(L"TempPreviewFrame", true, false);
    const size_t before = Placement().size();
    tb.Publish(0xA41, 1);
    EXPECT_EQ(Placement().size(), before);
    EXPECT_EQ(preview->GetTargetMapId(), CTemplateUsingHintFrame::kNoMap);
    // In the estate instance nothing happens.
    Preview(1, 1200, 44);
    // State 9 is set after Preview refilled the target, so only the state stops the card from
    // being applied, and the preview stays shown.
    tb.Sim().State().state = 9;
    tb.Publish(0xA41, 1);
    EXPECT_EQ(Placement().size(), before);
    EXPECT_TRUE(tb.Shown(L"TempPreviewFrame"));
}

}  // namespace
