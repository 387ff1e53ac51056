// The achievements window and the achievement hints: classes and the state filter, the rows and
// the detail view, claiming a reward, and the hint queue counted down by the update passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "Mgr/GuiMgr.h"
#include "SocialSupport.h"
#include "frames/social/AchievementFrame.h"
#include "quenby/SimSocial.h"
#include "wnd/WndMgr.h"

namespace {
using social_test::ChooseEntry;

// Passed to PublishClaimAnswer as the success result, after which the claim button and the point
// total update.
constexpr uint32_t kOk = 0x80000000u;

// Points equal the id and the name is a fixed prefix plus the id, so rows can be told apart by id
// alone.
quenby::SimAchievement Make(uint16_t id, uint8_t classId, uint8_t state, uint8_t flags = 0) {
    quenby::SimAchievement a;
    a.id = id;
    a.classId = classId;
    a.state = state;
    a.flags = flags;
    a.name = L"\u6210\u5c31" + std::to_wstring(id);
    a.points = id;
    return a;
}

class AchievementTest : public ::testing::Test {
protected:
    // Classes 1, 5 and 6. Achievements 11 to 14 are in class 5 with states 0 to 3, 15 is in class
    // 6 with state 2, and 16 is in class 6 with state 0; class 1 later lists only the state-2
    // ones, 13 and 15.
    void SetUp() override {
        auto& w = quenby::SocialWorld();
        w.classes = {{1, L"\u5f85\u9886\u53d6"}, {5, L"\u6210\u957f"}, {6, L"\u793e\u4ea4"}};
        w.heroPoints = 120;
        for (const auto& a : {Make(11, 5, 0), Make(12, 5, 1), Make(13, 5, 2), Make(14, 5, 3), Make(15, 6, 2),
                              Make(16, 6, 0)})
            quenby::PutSimAchievement(a);
    }
    void Open() {
        // Scene state 0 is set before the click; the hint fixture notes that the update passes
        // need it.
        tb.Sim().State().state = 0;
        tb.Click("FuncBar2Frame/FunctionBtn11");
        if (!tb.Shown(L"AchievementFrame"))  // the bar is not up in every test start
            tb.Wnd().ShowFrame(L"AchievementFrame", true, true);
    }
    KZ::CAchievementFrame* Frame() {
        // dynamic_cast gives null if the dialog is not an achievement frame; the helpers below use
        // the result unchecked, so Open must run first.
        return dynamic_cast<KZ::CAchievementFrame*>(tb.Wnd().GetDlg(L"AchievementFrame", false));
    }
    std::vector<uint32_t> Listed() {
        std::vector<uint32_t> ids;
        for (CEGUI::Window* row : Frame()->ListedRows())
            ids.push_back(row->getID());
        return ids;
    }
    void ChooseClass(size_t index) {
        // Fires only a mouse-down, not a click; at throws if the index is past the last class row.
        CEGUI::Window* row = Frame()->ClassRows().at(index);
        CEGUI::MouseEventArgs args(row);
        args.button = CEGUI::LeftButton;
        row->fireEvent(CEGUI::Window::EventMouseButtonDown, args, CEGUI::Window::EventNamespace);
    }
    CTestbed tb;
};

TEST_F(AchievementTest, ListsTheChosenClassThroughTheStateFilter) {
    Open();
    ASSERT_TRUE(tb.Shown(L"AchievementFrame"));
    EXPECT_EQ(social_test::Text(tb, "AchievementFrame/Point"), L"120");
    ASSERT_EQ(Frame()->ClassRows().size(), 3u);
    // The first class (window ID 1) lists every achievement waiting for its reward and hides the filter.
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{13, 15}));
    EXPECT_FALSE(tb.Window("AchievementFrame/Filter")->isVisible());
    // Class row 1 is class 5, whose achievements 11 to 14 the filter cases below split by state.
    ChooseClass(1);
    EXPECT_TRUE(tb.Window("AchievementFrame/Filter")->isVisible());
    struct Case {
        size_t entry;  // "全部", "已获得", "未完成", "未领取"
        std::vector<uint32_t> ids;
    };
    // Entry 0 keeps all four, entry 1 keeps state 3, entry 2 keeps states 0 and 1, and entry 3
    // keeps state 2.
    const std::vector<Case> cases = {{0, {11, 12, 13, 14}}, {1, {14}}, {2, {11, 12}}, {3, {13}}};
    for (const Case& c : cases) {
        ChooseEntry(tb.Window("AchievementFrame/Filter"), c.entry);
        EXPECT_EQ(Listed(), c.ids) << "filter entry " << c.entry;
    }
    // Class 6 under the kept entry 3 lists its state-2 achievement 15, not 16.
    ChooseClass(2);
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{15}));  // "未领取" still chosen
}

TEST_F(AchievementTest, RowsShowStateDateAndClaimButton) {
    quenby::SimAchievement dated = Make(14, 5, 3);
    dated.reached = true;
    std::tm march{};
    march.tm_year = 111;
    march.tm_mon = 2;
    march.tm_mday = 5;
    march.tm_hour = 12;
    // mktime reads the fields as local time; the noon hour keeps the day the same for zone offsets
    // under twelve hours.
    dated.reachTime = static_cast<int32_t>(std::mktime(&march));
    quenby::PutSimAchievement(dated);
    Open();
    ChooseClass(1);
    const auto& rows = Frame()->ListedRows();
    ASSERT_EQ(rows.size(), 4u);
    // Reads a child by window id: 5 holds the state or claim text and 7 the reach date.
    auto child = [](CEGUI::Window* row, unsigned id) { return FromGuiString(row->getChildRecursive(id)->getText()); };
    // Rows follow ids 11 to 14: row 0 is state 0, row 2 is state 2 with an enabled claim, and row
    // 3 is state 3 with a disabled claim and a date.
    EXPECT_EQ(child(rows[0], 5), L"\u672a\u5b8c\u6210");
    EXPECT_EQ(child(rows[2], 5), L"\u9886\u53d6\u5956\u52b1");
    EXPECT_EQ(child(rows[3], 5), L"\u5df2\u9886\u53d6");
    EXPECT_EQ(child(rows[3], 7), L"05/03/11");
    EXPECT_EQ(child(rows[0], 7), L"");
    EXPECT_TRUE(rows[2]->getChildRecursive(5)->isEffectiveDisabled() == false);
    EXPECT_TRUE(rows[3]->getChildRecursive(5)->isDisabled());
    // Choosing a class selects its first row.
    EXPECT_EQ(Frame()->GetSelectedRow(), rows[0]);
}

TEST_F(AchievementTest, ClaimsFromTheRowAndTakesTheAnswer) {
    Open();
    ChooseClass(1);
    // Row 2 is achievement 13, the only state-2 achievement in class 5.
    CEGUI::Window* row = Frame()->ListedRows().at(2);
    CEGUI::Window* claim = row->getChildRecursive(5);
    CEGUI::MouseEventArgs right(claim);
    right.button = CEGUI::RightButton;
    // A right-button click must send nothing; only the left button claims.
    claim->fireEvent(CEGUI::Window::EventMouseClick, right, CEGUI::Window::EventNamespace);
    EXPECT_EQ(tb.Sim().CountRequests("IAchievementMgr::ClaimReward"), 0u);
    CEGUI::MouseEventArgs left(claim);
    left.button = CEGUI::LeftButton;
    claim->fireEvent(CEGUI::Window::EventMouseClick, left, CEGUI::Window::EventNamespace);
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IAchievementMgr::ClaimReward(13)");
    // The button is disabled as soon as the request is sent, before any answer, and the claimed
    // row becomes the selection.
    EXPECT_TRUE(claim->isDisabled());
    EXPECT_EQ(Frame()->GetSelectedRow(), row);
    tb.Sim().SetHintText(4100, L"bag full");
    // The message's argument is a text id, and that text shows as a hint.
    tb.Publish(0x14BB, 4100);
    EXPECT_EQ(tb.Hints().back(), L"bag full");
    // The points are changed before the answer, because the frame is expected to read them again
    // when the claim succeeds.
    quenby::SocialWorld().heroPoints = 133;
    quenby::PublishClaimAnswer(kOk);
    EXPECT_EQ(FromGuiString(claim->getText()), L"\u5df2\u9886\u53d6");
    EXPECT_EQ(social_test::Text(tb, "AchievementFrame/Point"), L"133");
}

TEST_F(AchievementTest, DetailViewUsesAtMostTwentyConditions) {
    quenby::SimAchievement many = Make(11, 5, 0, 8);
    // Odd-numbered conditions are done. Only twenty are shown, so Desc19 is the last line, with
    // condition 19, and its done mark is visible because 19 is odd.
    for (int i = 0; i < 255; ++i) {  // the service's count byte may say 255
        STRU_ACHIEVEMENT_CONDITION c;
        c.index = static_cast<uint8_t>(i);
        c.text = L"\u6761\u4ef6" + std::to_wstring(i);
        c.done = i % 2;
        many.conditions.push_back(c);
    }
    many.conditionCount = 255;
    quenby::PutSimAchievement(many);
    quenby::SimAchievement counter = Make(12, 5, 1, 8);
    counter.detailKind = 1;
    counter.conditionCount = 10;
    STRU_ACHIEVEMENT_CONDITION progress;
    progress.counted = 1;
    progress.count = 4;
    counter.conditions.push_back(progress);
    quenby::PutSimAchievement(counter);
    Open();
    ChooseClass(1);  // chooses the first row: the detail view stands in for it
    CEGUI::Window* detail = Frame()->GetDetailView();
    ASSERT_TRUE(detail && detail->isVisible());
    EXPECT_FALSE(Frame()->ListedRows()[0]->isVisible());
    EXPECT_EQ(social_test::Text(tb, "AchieveMaxItemFrame/Desc19"), L"\u6761\u4ef619");
    EXPECT_TRUE(tb.Window("AchieveMaxItemFrame/Complete19")->isVisible());
    // The background must reach past the last done mark, so its height follows the twenty rows
    // shown.
    const float bg = tb.Window("AchieveMaxItemFrame/DescBG")->getHeight().d_offset;
    EXPECT_GT(bg, tb.Window("AchieveMaxItemFrame/Complete19")->getYPosition().d_offset);
    // The counter: a bar and "4/10" in place of the conditions.
    CEGUI::Window* second = Frame()->ListedRows()[1];
    CEGUI::MouseEventArgs args(second);
    args.button = CEGUI::LeftButton;
    // Pressing the second row moves the detail view to achievement 12, whose one counted condition
    // gives 4 over its count of 10, and row 0 shows again as a plain row.
    second->fireEvent(CEGUI::Window::EventMouseButtonDown, args, CEGUI::Window::EventNamespace);
    EXPECT_EQ(social_test::Text(tb, "AchieveMaxItemFrame/ProgressDesc"), L"4/10");
    EXPECT_FALSE(tb.Window("AchieveMaxItemFrame/DescBG")->isVisible());
    EXPECT_TRUE(Frame()->ListedRows()[0]->isVisible());
}

class AchievementHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;  // the update passes do not run on the login scene
        // Six achievements, ids 1 to 6, all class 5, state 2, flags 4, so every id in these tests
        // is known.
        for (uint16_t id = 1; id <= 6; ++id)
            quenby::PutSimAchievement(Make(id, 5, 2, 4));
    }
    KZ::CAchievementHintFrame* Hints() {
        return dynamic_cast<KZ::CAchievementHintFrame*>(tb.Wnd().GetDlg(L"AchievementHintFrame", false));
    }
    std::vector<uint16_t> Listed() {
        std::vector<uint16_t> ids;
        for (const auto& hint : Hints()->Hints())
            ids.push_back(hint.id);
        return ids;
    }
    // One update pass of the interface manager: a frame a second after the last one.
    void Pass() { tb.Tick(1000); }
    CTestbed tb;
};

TEST_F(AchievementHintTest, EachHintStaysForSixPasses) {
    quenby::PublishAchievementReached(1);
    ASSERT_NE(Hints(), nullptr);
    ASSERT_TRUE(tb.Shown(L"AchievementHintFrame"));
    CEGUI::Window* window = Hints()->HintWindow(0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getID(), 1u);
    // Five passes keep the window up, the sixth drops the hint, and a seventh with nothing left
    // closes the frame.
    for (int pass = 1; pass <= 5; ++pass) {
        Pass();
        EXPECT_TRUE(window->isVisible()) << "pass " << pass;
    }
    Pass();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Listed().empty());
    Pass();  // nothing left to count: the window closes and leaves the update list
    EXPECT_FALSE(tb.Shown(L"AchievementHintFrame"));
    // Hints() still finds the closed frame, so the update list is checked against the same object.
    EXPECT_FALSE(tb.Mgr().HasUpdateDlg(Hints()));
}

TEST_F(AchievementHintTest, AFifthHintReplacesTheOldestAndUnknownIdsAreNotListed) {
    // Five hints go into four windows: 1 is dropped as the oldest, and 5 reuses its window 0.
    for (uint16_t id = 1; id <= 5; ++id)
        quenby::PublishAchievementReached(id);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{2, 3, 4, 5}));
    EXPECT_EQ(Hints()->HintWindow(0)->getID(), 5u);  // in the oldest one's window
    // An unknown id changes nothing, whether the windows are full or one has been freed.
    Hints()->ShowHint(999);  // the service does not know it: nothing to show, nothing listed
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{2, 3, 4, 5}));
    // Removing 3 hides its window at index 2, which the next known hint, 6, then takes.
    Hints()->RemoveHint(3);
    EXPECT_FALSE(Hints()->HintWindow(2)->isVisible());
    Hints()->ShowHint(999);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{2, 4, 5}));
    Hints()->ShowHint(6);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{2, 4, 5, 6}));
    EXPECT_EQ(Hints()->HintWindow(2)->getID(), 6u);
    // Every listed hint has a window of its own.
    std::vector<CEGUI::Window*> windows;
    for (const auto& hint : Hints()->Hints())
        windows.push_back(hint.window);
    std::sort(windows.begin(), windows.end());
    // After sorting, unique returns end only when no two hints share a window.
    EXPECT_EQ(std::unique(windows.begin(), windows.end()), windows.end());
    EXPECT_EQ(Listed().size(), 4u);
}

TEST_F(AchievementHintTest, AClickOpensTheAchievementsWindow) {
    quenby::PublishAchievementReached(2);
    // Clicking the hint for 2 opens the achievements window, and the hint stays listed.
    ASSERT_TRUE(tb.Click("AchievementHintFrame/AchievementHintFramebg2"));
    EXPECT_TRUE(tb.Shown(L"AchievementFrame"));
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{2}));
}

}  // namespace
