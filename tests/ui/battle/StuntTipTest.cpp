// The stunt bar's tip: hovering a listed stunt describes it in the floating tip, an empty slot
// closes the tip.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/battle/BattleStuntFrame.h"
#include "quenby/SimBattle.h"
#include "quenby/SimBattleCommands.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace {

// Casts the window at path to CRichEdit and returns its whole text from StreamOut, so the path
// must name a rich-edit window.
std::wstring Pane(CTestbed& tb, const char* path) {
    return dynamic_cast<CEGUI::CRichEdit*>(tb.Window(path))->StreamOut();
}

// Moves the pointer twice, to 4 and then 5 pixels inside the window's unclipped top-left corner,
// so the last move starts and ends over the window.
void Hover(CTestbed& tb, const std::string& path) {
    const CEGUI::Rectf r = tb.Window(path)->getUnclippedOuterRect().get();
    tb.MoveMouse(static_cast<int>(r.left() + 4), static_cast<int>(r.top() + 4));
    tb.MoveMouse(static_cast<int>(r.left() + 5), static_cast<int>(r.top() + 5));
}

}  // namespace

// Gives stunt 0 a known name and description, opens the stunt bar and checks that slot 0 lists
// stunt 0 before hovering it.
TEST(StuntTip, HoveringAStuntDescribesItAndAnEmptySlotClosesTheTip) {
    CTestbed tb;
    quenby::FillDemoBattle();
    auto& stunts = quenby::BattleCommands().stunts;
    ASSERT_FALSE(stunts.empty());
    stunts[0].entry.name = L"横扫";
    stunts[0].entry.desc = L"扫倒一排敌人";
    tb.Wnd().ShowFrame(L"BattleStuntFrame", true, true);
    auto* bar = dynamic_cast<KZ::CBattleStuntFrame*>(tb.Wnd().GetDlg(L"BattleStuntFrame", false));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetStuntIndex(0), 0);

    Hover(tb, "BattleStuntFrame/Slot0");
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    const std::wstring title = Pane(tb, "TooltipsFrame/NameDesc");
    ASSERT_GE(title.size(), 5u);
    // The title ends with the two-character name and a three-character suffix, so the last 5
    // characters are compared; the size check keeps substr in range.
    EXPECT_EQ(title.substr(title.size() - 5), L"横扫特技：");
    // rfind with start 0 tests for a prefix: the description must be the info pane's first line.
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane").rfind(L"扫倒一排敌人\n", 0), 0u);

    // Stops at the first slot whose index is kEmpty; the demo battle must leave at least one, or
    // the assertion below ends the test.
    int empty = -1;
    for (int k = 0; k < KZ::CBattleStuntFrame::kSlots && empty < 0; ++k)
        if (bar->GetStuntIndex(k) == KZ::CBattleStuntFrame::kEmpty)
            empty = k;
    ASSERT_GE(empty, 0);
    Hover(tb, "BattleStuntFrame/Slot" + std::to_string(empty));
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
}
