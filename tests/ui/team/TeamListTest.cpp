// The team search list, the recruitment settings, the formations with the current-formation pop-up
// and the dungeon list.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cstring>
#include <string>
#include <vector>

#include "TeamSupport.h"
#include "brunnet/Brunnet.h"
#include "frames/team/TeamListFrame.h"
#include "frames/team/TeamSetFrame.h"
#include "frames/team/TeamTacticFrame.h"
#include "tolvane/MapMgr.h"
#include "wnd/GuiText.h"
#include "wendrel/PickupCtrl.h"
#include "wnd/WndMgr.h"

namespace {

// This w marks a successful page. Any other value is shown as a hint with that id and keeps the
// old rows.
constexpr uintptr_t kOk = 0x80000000u;

class TeamListTest : public ::testing::Test {
public:
    // State 0 is outside battle. The demo data supplies the pages, maps, dungeons and formations
    // the tests read.
    void SetUp() override {
        tb.Sim().State().state = 0;
        teamtest::PrepareTeamWindows(tb);
        quenby::FillDemoTeamData();
        for (uint32_t id : {7u, 70u, 71u, 79u, 4035u, 11003u, 21103u})
            tb.Sim().SetHintText(id, std::to_wstring(id) + L":%s");
    }
    KZ::CTeamListFrame* List() { return dynamic_cast<KZ::CTeamListFrame*>(tb.Wnd().GetDlg(L"TeamListFrame", true)); }
    CEGUI::MultiColumnList* Grid() { return dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("TeamListFrame/Grid")); }
    std::string Cell(CEGUI::MultiColumnList* grid, unsigned row, unsigned column) {
        CEGUI::ListboxItem* item = grid->getItemAtGridReference(CEGUI::MCLGridRef(row, column));
        return item ? item->getText().c_str() : "<none>";
    }
    // Converts a wide literal to the GUI string type, so it compares equal to cell text.
    static std::string G(const wchar_t* text) { return ToGuiString(text).c_str(); }
    CTestbed tb;
};

TEST(TeamListText, ProfessionRequirementsReadAsTheirNames) {
    // Each name comes with a leading space. 0x02 alone gives one name, which comes last when
    // combined in 0x32. 0xFC and 0xFE give the catch-all text, and 0x01 contributes nothing.
    const std::pair<uint8_t, const wchar_t*> cases[] = {
        {0x00, L""}, {0x0C, L" 将 策"}, {0x02, L" 无职业"}, {0x32, L" 医 术 无职业"}, {0xFC, L"不限职业"}, {0xFE, L"不限职业"},
        {0x01, L""}};
    for (const auto& [mask, text] : cases)
        EXPECT_EQ(KZ::CTeamListFrame::ProfessionText(mask), text) << int(mask);
}

TEST_F(TeamListTest, AnAnswerShowsThePageAndTheGridSortsNumbersAsNumbers) {
    tb.Publish(0x200541, kOk, 0);
    ASSERT_TRUE(tb.Shown(L"TeamListFrame"));
    ASSERT_EQ(Grid()->getRowCount(), 3u);
    // Column 3 is the leader's name, column 0 the professions, column 1 the level range, column 4
    // the leader's profession and column 5 the leader's level.
    EXPECT_EQ(Cell(Grid(), 0, 3), G(L"关羽"));
    EXPECT_EQ(Cell(Grid(), 0, 0), G(L"不限职业"));
    EXPECT_EQ(Cell(Grid(), 1, 1), "10-30");
    EXPECT_EQ(Cell(Grid(), 2, 4), G(L"无")) << "profession 9 has no name";

    // Leader levels 38, 25, 45: ascending by number.
    Grid()->setSortColumn(5);
    Grid()->setSortDirection(CEGUI::ListHeaderSegment::Ascending);
    EXPECT_EQ(Cell(Grid(), 0, 5), "25");
    EXPECT_EQ(Cell(Grid(), 2, 5), "45");

    // A failed page keeps the rows and shows its code.
    const size_t before = tb.Hints().size();
    // Code 7 shows hint 7 with nothing substituted, and the three rows from the good page stay.
    tb.Publish(0x200541, 7, 0);
    EXPECT_EQ(teamtest::NewHints(tb, before), std::vector<std::wstring>{L"7:%s"});
    EXPECT_EQ(Grid()->getRowCount(), 3u);
}

TEST_F(TeamListTest, TheLeadersMarkShowsOnEveryRowThatCarriesItSelectedOrNot) {
    // Gives the unselected row 2 mask 0x03. The check below is that the mark follows the data, not
    // the selection.
    quenby::TeamWorld().pages[0][2].byProfessionMask = 0x03;  // a row that is not selected
    auto marked = [this](unsigned row) {
        auto* cell = dynamic_cast<KZ::CTeamListCell*>(Grid()->getItemAtGridReference(CEGUI::MCLGridRef(row, 0)));
        return cell && cell->m_pMarker != nullptr;
    };
    tb.Publish(0x200541, kOk, 0);
    ASSERT_EQ(Grid()->getRowCount(), 3u);
    EXPECT_TRUE(Grid()->isItemSelected(CEGUI::MCLGridRef(0, 0)));
    EXPECT_FALSE(Grid()->isItemSelected(CEGUI::MCLGridRef(2, 0)));
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(2));
    // The next page reuses the cells: an entry without the mark loses it.
    tb.Click("TeamListFrame/NextButton");
    tb.Publish(0x200541, kOk, 0);
    ASSERT_EQ(Grid()->getRowCount(), 1u);
    EXPECT_FALSE(marked(0));
}

TEST_F(TeamListTest, PagingRequestsOnePageAtATimeAndAMapChangeStartsAtPageZero) {
    tb.Publish(0x200541, kOk, 0);
    tb.Sim().ClearRequests();
    // Moving to the next page sets the page to 1 and waits for its answer.
    tb.Click("TeamListFrame/NextButton");
    EXPECT_EQ(List()->GetPage(), 1);
    EXPECT_TRUE(List()->IsPending());
    tb.Click("TeamListFrame/NextButton");  // no page 2, and one is pending
    tb.Click("TeamListFrame/PrevButton");  // pending: the page stays with the grid
    EXPECT_EQ(List()->GetPage(), 1);
    // Only the first Next sent anything: page 1 of map 555.
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"ITeamMgr::RequestTeamList(1,555)"})
        << "the current map, though the selector does not list it";
    tb.Publish(0x200541, kOk, 0);
    EXPECT_EQ(Cell(Grid(), 0, 3), G(L"黄忠"));

    // Another map: page 0 of that map, and the page number follows.
    auto* combo = dynamic_cast<CEGUI::Combobox*>(tb.Window("TeamListFrame/Combo"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->getItemCount(), 2u);
    tb.Sim().ClearRequests();
    // Choosing entry 1 switches the map to 15 and restarts at page 0.
    combo->setItemSelectState(static_cast<size_t>(1), true);
    CEGUI::WindowEventArgs accepted(combo);
    combo->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, accepted);
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"ITeamMgr::RequestTeamList(0,15)"});
    EXPECT_EQ(List()->GetPage(), 0);

    // Prev at page 0 keeps page 0 but still asks for it again.
    tb.Click("TeamListFrame/PrevButton");
    EXPECT_EQ(List()->GetPage(), 0);
    EXPECT_EQ(tb.Requests().back(), "ITeamMgr::RequestTeamList(0,15)") << "page 0 is asked again";
}

TEST_F(TeamListTest, ApplyAndCreateCheckTheirRefusalsFirst) {
    tb.Publish(0x200541, kOk, 0);
    tb.Sim().ClearRequests();
    tb.Click("TeamListFrame/ApplyButton");
    // The selected row 0 belongs to team 701.
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"ITeamMgr::ApplyToTeam(701)"});
    // Once 701 is in the applied set, a second apply shows hint 7 and sends no request.
    quenby::TeamWorld().applied.insert(701);
    size_t before = tb.Hints().size();
    tb.Click("TeamListFrame/ApplyButton");
    EXPECT_EQ(teamtest::NewHints(tb, before), std::vector<std::wstring>{L"7:%s"});

    // In battle, Create shows hint 79 and sends nothing.
    tb.Sim().State().state = 1;
    tb.Sim().ClearRequests();
    before = tb.Hints().size();
    tb.Click("TeamListFrame/CreateButton");
    EXPECT_EQ(teamtest::NewHints(tb, before), std::vector<std::wstring>{L"79:%s"});
    EXPECT_TRUE(tb.Requests().empty());
    tb.Sim().State().state = 0;
    tb.Click("TeamListFrame/CreateButton");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"ITeamMgr::CreateTeam()"});
}

TEST(TeamSetText, NamesAreBoundedAndLevelsParsed) {
    // Indexes past the table give an empty string instead of reading out of range: aim 5 or 255,
    // daily task 3.
    EXPECT_STREQ(KZ::CTeamSetFrame::GetAimName(4), L"副本招募");
    EXPECT_STREQ(KZ::CTeamSetFrame::GetAimName(5), L"") << "an index from another player's notice";
    EXPECT_STREQ(KZ::CTeamSetFrame::GetAimName(255), L"");
    EXPECT_STREQ(KZ::CTeamSetFrame::GetDailyTaskName(2), L"封神");
    EXPECT_STREQ(KZ::CTeamSetFrame::GetDailyTaskName(3), L"");
    // Values above 255 clamp to 255, even an eleven-digit one. Text that is not a number, and
    // empty text, give 0.
    const std::pair<const wchar_t*, uint8_t> levels[] = {{L"40", 40}, {L"300", 255}, {L"256", 255}, {L"abc", 0}, {L"", 0},
                                                         {L"99999999999", 255}};
    for (const auto& [text, level] : levels)
        EXPECT_EQ(KZ::CTeamSetFrame::ParseLevel(text), level) << ToGuiString(text).c_str();
}

TEST_F(TeamListTest, ANoticeIsSentOncePerFifteenSecondsWithItsCheckedRange) {
    tb.Wnd().ShowFrame(L"TeamSetFrame", true, true);
    ASSERT_TRUE(tb.Shown(L"TeamSetFrame"));
    EXPECT_EQ(std::string(tb.Window("TeamSetFrame/TitleText0")->getText().c_str()), G(L"个人求组"));
    // The typed range is 300 and 20. It is sent as low 20, high 255: the larger value clamps and
    // the pair is put in order.
    tb.Window("TeamSetFrame/Lv1")->setText("300");
    tb.Window("TeamSetFrame/Lv2")->setText("20");
    tb.Sim().ClearRequests();
    tb.Click("TeamSetFrame/OK");
    // The levels arrive in order and within range, whatever was typed.
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRequestSender::SendTeamNotice(0,12,20,255,0)"});

    tb.Wnd().ShowFrame(L"TeamSetFrame", true, true);
    const size_t before = tb.Hints().size();
    // 14999 ms after the first notice, the OK is refused with hint 11003. One more millisecond
    // reaches 15000 and the notice goes out, making two requests in total.
    brunnet::AdvanceTime(14999);
    tb.Click("TeamSetFrame/OK");
    EXPECT_EQ(teamtest::NewHints(tb, before), std::vector<std::wstring>{L"11003:%s"});
    brunnet::AdvanceTime(1);
    tb.Click("TeamSetFrame/OK");
    EXPECT_EQ(tb.Requests().size(), 2u);

    // A leader who wants no profession keeps the range in the team instead of posting a notice.
    teamtest::MakeTeam(tb);
    // This moves past the 15-second wait so it does not block the OK.
    brunnet::AdvanceTime(20000);
    tb.Wnd().ShowFrame(L"TeamSetFrame", true, true);
    EXPECT_EQ(std::string(tb.Window("TeamSetFrame/TitleText0")->getText().c_str()), G(L"招募队员"));
    tb.Sim().ClearRequests();
    tb.Click("TeamSetFrame/OK");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"ITeam::StoreRecruitInfo(1,100,0)"});
}

TEST_F(TeamListTest, FormationsMarkWhatIsLearnedAndChoosingSendsThePositions) {
    teamtest::MakeTeam(tb);
    // The stored order is Bob, empty, hero, unset, Ann. The request sends the members packed to
    // the front, (502,10001,501,-1,-1), with the empty position dropped.
    quenby::TeamWorld().positions[0] = static_cast<int32_t>(teamtest::kBob);
    quenby::TeamWorld().positions[1] = -1;
    quenby::TeamWorld().positions[2] = static_cast<int32_t>(tb.Sim().Hero().id);
    quenby::TeamWorld().positions[4] = static_cast<int32_t>(teamtest::kAnn);
    tb.Wnd().ShowFrame(L"TeamTacticFrame", true, true);
    auto* list = dynamic_cast<CEGUI::Listbox*>(tb.Window("TeamTacticFrame/TacticList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemCount(), 4u);
    // Formation 3 is not learned (mask 0x3).
    list->setItemSelectState(static_cast<size_t>(3), true);
    EXPECT_EQ(std::string(tb.Window("TeamTacticFrame/Text1")->getText().c_str()), G(L"未学会"));
    EXPECT_TRUE(tb.Window("TeamTacticFrame/Choose")->isDisabled());
    list->clearAllSelections();
    list->setItemSelectState(static_cast<size_t>(2), true);
    EXPECT_EQ(std::string(tb.Window("TeamTacticFrame/Text1")->getText().c_str()), G(L"已经学会"));
    ASSERT_FALSE(tb.Window("TeamTacticFrame/Choose")->isDisabled());
    tb.Sim().ClearRequests();
    const size_t before = tb.Hints().size();
    tb.Click("TeamTacticFrame/Choose");
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"IRequestSender::ChangeTactic(2)",
                                                      "ITeamMgr::SetPositions(502,10001,501,-1,-1)"}));
    EXPECT_EQ(teamtest::NewHints(tb, before), std::vector<std::wstring>{L"70:鹤翼阵"});
    // Formations run from 1 to 64: 64 maps to bit 63, while 0 and 65 count as not learned even
    // with every bit set.
    EXPECT_TRUE(KZ::IsTacticLearned(1ull << 63, 64));
    EXPECT_FALSE(KZ::IsTacticLearned(~0ull, 0));
    EXPECT_FALSE(KZ::IsTacticLearned(~0ull, 65));
}

TEST_F(TeamListTest, TheLeaderSwapsMembersByDraggingTheirHeadsOneAnswerAtATime) {
    teamtest::MakeTeam(tb);
    quenby::TeamWorld().tactic = 2;  // five positions
    tb.Wnd().ShowFrame(L"PopupCurTeamFrame", true, true);
    auto* popup = dynamic_cast<KZ::CPopupCurTeamFrame*>(tb.Wnd().GetDlg(L"PopupCurTeamFrame", false));
    ASSERT_NE(popup, nullptr);
    // Formation 2 has five positions, so the fifth slot's background shows.
    EXPECT_TRUE(tb.Window("PopupCurTeamFrame/Slot4BG")->isVisible());
    // An empty slot carries id −1.
    EXPECT_EQ(popup->GetSlot(3)->getID(), static_cast<CEGUI::uint>(-1));
    tb.Sim().ClearRequests();
    // The first click picks up a head and the second drops it on Slot3. The new five-position
    // order is sent.
    tb.Click("PopupCurTeamFrame/Slot1");
    tb.Click("PopupCurTeamFrame/Slot3");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"ITeamMgr::SetPositions(10001,-1,502,501,-1)"});
    // The popup is not ready until the answer comes, and clicks made meanwhile send nothing.
    EXPECT_FALSE(popup->IsReady());
    tb.Click("PopupCurTeamFrame/Slot0");
    EXPECT_EQ(tb.Requests().size(), 1u) << "nothing more while the answer is pending";
    // This is the positions answer with kOk, which ends the wait.
    tb.Publish(0x200555, kOk, 0);
    EXPECT_TRUE(popup->IsReady());

    // Formation 3 has two positions. After the redraw message, only the first two slot backgrounds
    // show.
    quenby::TeamWorld().tactic = 3;  // two positions
    tb.Publish(0x200556);
    EXPECT_TRUE(tb.Window("PopupCurTeamFrame/Slot1BG")->isVisible());
    EXPECT_FALSE(tb.Window("PopupCurTeamFrame/Slot2BG")->isVisible());

    // In battle, the same two clicks send nothing.
    tb.Sim().State().state = 1;  // no drag in battle
    tb.Sim().ClearRequests();
    tb.Click("PopupCurTeamFrame/Slot0");
    tb.Click("PopupCurTeamFrame/Slot1");
    EXPECT_TRUE(tb.Requests().empty());
}

TEST_F(TeamListTest, AnotherButtonPutsTheHeldHeadBack) {
    teamtest::MakeTeam(tb);
    quenby::TeamWorld().tactic = 2;
    tb.Wnd().ShowFrame(L"PopupCurTeamFrame", true, true);
    tb.Sim().ClearRequests();
    tb.Click("PopupCurTeamFrame/Slot1");
    CEGUI::CPickupCtrl* pickup = tb.Wnd().GetPickupCtrl();
    ASSERT_NE(pickup, nullptr);
    // A nonzero kind means a head is held.
    ASSERT_NE(pickup->GetPickupInfo().kind, 0u);
    // The pickup control has no "Image" property: putting the head back must not throw.
    EXPECT_NO_THROW(tb.RightClick("PopupCurTeamFrame/Slot3"));
    EXPECT_EQ(pickup->GetPickupInfo().kind, 0u);
    EXPECT_FALSE(pickup->isVisible());
    EXPECT_TRUE(tb.Requests().empty());
}

// A held head sits centred on the cursor; an answer that comes after the pop-up closed still ends
// the wait, so the next drag is sent. The pop-up stands on the screen, beside the centre.
TEST_F(TeamListTest, AHeldHeadFollowsTheCursorAndALateAnswerEndsTheWait) {
    teamtest::MakeTeam(tb);
    quenby::TeamWorld().tactic = 2;
    tb.Wnd().ShowFrame(L"PopupCurTeamFrame", true, true);
    auto* popup = dynamic_cast<KZ::CPopupCurTeamFrame*>(tb.Wnd().GetDlg(L"PopupCurTeamFrame", false));
    ASSERT_NE(popup, nullptr);
    uint32_t w = 0, h = 0;
    // The popup must lie right of the screen centre and inside the screen.
    tb.Mgr().GetScreenSize(&w, &h);
    const CEGUI::Rectf at = popup->GetRootWindow()->getUnclippedOuterRect().get();
    EXPECT_GT(at.left(), static_cast<float>(w) / 2) << "not at the corner of the screen";
    EXPECT_LE(at.right(), static_cast<float>(w));
    EXPECT_LE(at.bottom(), static_cast<float>(h));

    tb.Click("PopupCurTeamFrame/Slot1");
    CEGUI::CPickupCtrl* pickup = tb.Wnd().GetPickupCtrl();
    ASSERT_NE(pickup, nullptr);
    // The held image is as large as the slot it was taken from.
    const CEGUI::Sizef slot = popup->GetSlot(1)->getPixelSize();
    EXPECT_FLOAT_EQ(pickup->GetImageArea().getWidth(), slot.d_width);
    EXPECT_FLOAT_EQ(pickup->GetImageArea().getHeight(), slot.d_height);
    tb.MoveMouse(300, 200);
    const CEGUI::Rectf held = pickup->getUnclippedOuterRect().get();
    // The held head's centre follows the cursor to within one pixel.
    EXPECT_NEAR(held.left() + held.getWidth() / 2, 300.f, 1.f);
    EXPECT_NEAR(held.top() + held.getHeight() / 2, 200.f, 1.f);

    tb.Sim().ClearRequests();
    tb.Click("PopupCurTeamFrame/Slot3");
    ASSERT_EQ(tb.Requests().size(), 1u);
    ASSERT_FALSE(popup->IsReady());
    // The popup is closed while its answer is pending. The answer must still clear the wait and
    // the held head, or the next drag would never be sent.
    tb.Wnd().HideFrameByName(L"PopupCurTeamFrame");
    tb.Publish(0x200555, kOk, 0);
    EXPECT_TRUE(popup->IsReady());
    EXPECT_EQ(pickup->GetPickupInfo().kind, 0u);
    tb.Wnd().ShowFrame(L"PopupCurTeamFrame", true, true);
    tb.Click("PopupCurTeamFrame/Slot1");
    tb.Click("PopupCurTeamFrame/Slot0");
    // Requests were not cleared after the first drop, so two means the second drag went out.
    EXPECT_EQ(tb.Requests().size(), 2u) << "the next drag is sent";
}

// Learning a formation recolours the open list and draws it again; an OK whose target text no
// entry carries keeps position 0.
TEST_F(TeamListTest, ARefreshRedrawsTheMarksAndAnUnknownTargetKeepsPositionZero) {
    tb.Wnd().ShowFrame(L"TeamTacticFrame", true, true);
    auto* list = dynamic_cast<CEGUI::Listbox*>(tb.Window("TeamTacticFrame/TacticList"));
    ASSERT_NE(list, nullptr);
    // Counts invalidation events to prove that the list was redrawn.
    int redraws = 0;
    CEGUI::Event::Connection watch = list->subscribeEvent(
        CEGUI::Window::EventInvalidated, CEGUI::Event::Subscriber([&redraws](const CEGUI::EventArgs&) {
            ++redraws;
            return true;
        }));
    auto colour = [&](size_t row) {
        // Reads the top-left colour of a text item as ARGB.
        return dynamic_cast<CEGUI::ListboxTextItem*>(list->getListboxItemFromIndex(row))->getTextColours().d_top_left.getARGB();
    };
    ASSERT_EQ(colour(3), 0xFFC8E3E9u);
    // Bit 2 is formation 3. The published message refreshes the open list, switching its colour
    // from the unlearned value to the learned one.
    quenby::TeamWorld().learnedTactics |= 1ull << 2;  // formation 3
    tb.Publish(0x10044C);
    EXPECT_EQ(colour(3), 0xFF00D343u);
    EXPECT_GT(redraws, 0);
    // The subscriber captures a local by reference, so it is disconnected before that local goes
    // out of scope.
    watch->disconnect();

    tb.Wnd().ShowFrame(L"TeamSetFrame", true, true);
    auto* set = dynamic_cast<KZ::CTeamSetFrame*>(tb.Wnd().GetDlg(L"TeamSetFrame", false));
    auto* targets = dynamic_cast<CEGUI::Combobox*>(tb.Window("TeamSetFrame/Desc1"));
    ASSERT_NE(set, nullptr);
    ASSERT_NE(targets, nullptr);
    ASSERT_GE(targets->getItemCount(), 2u);
    // Copying entry 1's text into the box makes the OK keep target 1.
    targets->setText(targets->getListboxItemFromIndex(1)->getText());
    tb.Click("TeamSetFrame/OK");
    ASSERT_EQ(set->GetKeptTarget(), 1u);
    // Moving past the 15-second wait means the next OK is not refused by the timer.
    brunnet::AdvanceTime(20000);
    tb.Wnd().ShowFrame(L"TeamSetFrame", true, true);
    tb.Sim().ClearRequests();
    // No entry has this text, so the kept target falls back to 0 and no request is sent.
    targets->setText("no such map");
    tb.Click("TeamSetFrame/OK");
    EXPECT_EQ(set->GetKeptTarget(), 0u);
    EXPECT_TRUE(tb.Requests().empty());
}

TEST_F(TeamListTest, DungeonsShowTheirStatesAndRecruitForTheChosenDungeon) {
    tb.Wnd().ShowFrame(L"FBManageFrame", true, true);
    auto* grid = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("FBManageFrame/Grid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getRowCount(), 2u);
    // The counts and states are padded with leading spaces. A dungeon with no progress data shows
    // "--".
    EXPECT_EQ(Cell(grid, 0, 1), "   0/5");
    EXPECT_EQ(Cell(grid, 1, 1), "    --");
    EXPECT_EQ(Cell(grid, 1, 2), G(L"   未开启"));

    // A negative count opens nothing; then dungeon 101 opens.
    uint8_t opened[8 + 16 * 2] = {};
    const int32_t count = -5;
    const uint16_t id = 101;
    const uint32_t value = 1, keyA = 7, keyB = 8;
    std::memcpy(opened + 4, &count, 4);
    std::memcpy(opened + 8, &id, 2);
    std::memcpy(opened + 12, &value, 4);
    std::memcpy(opened + 16, &keyA, 4);
    std::memcpy(opened + 20, &keyB, 4);
    tb.Publish(0x200CE8, 0, reinterpret_cast<uintptr_t>(opened));
    EXPECT_EQ(Cell(grid, 0, 2), G(L"   未开启"));
    int32_t one = 1;
    std::memcpy(opened + 4, &one, 4);
    tb.Publish(0x200CE8, 0, reinterpret_cast<uintptr_t>(opened));
    EXPECT_EQ(Cell(grid, 0, 2), G(L"   已开启"));

    // Here the keys at offsets 8 and 12 match the opened dungeon, 16 holds the stage count, and
    // stages start at 20, 8 bytes each. The done value of 1 at offset 24 shows as "1/5".
    uint8_t progress[20 + 8 * 2] = {};
    const int32_t stages = 2;
    const uint32_t done = 1;
    std::memcpy(progress + 8, &keyA, 4);
    std::memcpy(progress + 12, &keyB, 4);
    std::memcpy(progress + 16, &stages, 4);
    std::memcpy(progress + 20 + 4, &done, 4);
    tb.Publish(0x200CE9, 0, reinterpret_cast<uintptr_t>(progress));
    EXPECT_EQ(Cell(grid, 0, 1), "   1/5");

    // Sorted by level limit descending, row 0 is dungeon 102; recruiting picks it, not row 0's index.
    grid->setSortColumn(3);
    grid->setSortDirection(CEGUI::ListHeaderSegment::Descending);
    grid->clearAllSelections();
    grid->setItemSelectState(CEGUI::MCLGridRef(0, 0), true);
    ASSERT_EQ(grid->getFirstSelectedItem()->getID(), 102u);
    tb.Click("FBManageFrame/AddButton");
    ASSERT_TRUE(tb.Shown(L"TeamSetFrame"));
    auto* set = dynamic_cast<KZ::CTeamSetFrame*>(tb.Wnd().GetDlg(L"TeamSetFrame", false));
    // Aim 4 is the dungeon recruitment aim, and the target box shows the chosen dungeon's name.
    EXPECT_EQ(set->GetKeptAim(), 4u);
    EXPECT_EQ(std::string(tb.Window("TeamSetFrame/Desc1")->getText().c_str()), G(L"虎牢关"));
}

// The first creation chooses the first levelling map entry of the hero's map, even when the map is
// listed twice.
TEST_F(TeamListTest, RecruitmentStartsOnTheFirstEntryOfTheHerosMap) {
    // Map 12 is at entries 0 and 2. The hero is on map 12, so entry 0 is chosen and entry 2 stays
    // unselected.
    quenby::TeamWorld().levelMaps = {{12, 1}, {15, 1}, {12, 1}};
    GetGlobalMapMgr()->ChangeMap(12, 0);
    tb.Wnd().ShowFrame(L"TeamSetFrame", true, true);
    auto* set = dynamic_cast<KZ::CTeamSetFrame*>(tb.Wnd().GetDlg(L"TeamSetFrame", false));
    auto* targets = dynamic_cast<CEGUI::Combobox*>(tb.Window("TeamSetFrame/Desc1"));
    ASSERT_NE(set, nullptr);
    ASSERT_NE(targets, nullptr);
    ASSERT_EQ(targets->getItemCount(), 3u);
    EXPECT_EQ(set->GetKeptTarget(), 0u);
    EXPECT_TRUE(targets->getListboxItemFromIndex(0)->isSelected());
    EXPECT_FALSE(targets->getListboxItemFromIndex(2)->isSelected());
}

}  // namespace
