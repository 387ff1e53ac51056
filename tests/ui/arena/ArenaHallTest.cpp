// The arena centre and hall: the battle block as laid out, the list and its numeric sort, watching
// the battle the player clicked, the record and signing up.
#include <gtest/gtest.h>

#include <cstring>

#include "ArenaFixture.h"
#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaBattleList.h"
#include "frames/arena/ArenaHallFrames.h"
#include "frames/arena/ChooseArenaFrame.h"
#include "quenby/SimBattleCommands.h"

namespace {

using quenby::SimArenaBattle;
using quenby::SimArenaSide;

SimArenaBattle Battle(uint64_t key, int32_t a, const wchar_t* nameA, uint8_t levelA, int32_t b, const wchar_t* nameB,
                      uint8_t levelB) {
    SimArenaBattle battle;
    battle.key = key;
    battle.a = SimArenaSide{a, nameA, levelA, 1};
    battle.b = SimArenaSide{b, nameB, levelB, 2};
    return battle;
}

class ArenaHallTest : public ::testing::Test, public ArenaFixture {
protected:
    ArenaHallTest() {
        tb.Wnd().ShowFrame(L"ArenaFrame", true, true);
        hall = Frame<KZ::CArenaFrame>(L"ArenaFrame");
        list = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("ArenaFrame/ArenaList2"));
    }
    // The battles tab asks for the list; the simulation answers with these battles.
    void ShowBattles(const std::vector<SimArenaBattle>& battles, int32_t count = -1) {
        quenby::Arena().battles = battles;
        quenby::Arena().countOverride = count;
        dynamic_cast<CEGUI::TabControl*>(tb.Window("ArenaFrame/TabCtrl"))->setSelectedTabAtIndex(1);
    }
    void Refill(const std::vector<SimArenaBattle>& battles) {
        quenby::Arena().battles = battles;
        Click("ArenaFrame/Button1");
    }
    // Clicks the list row showing that side-A name.
    void ClickRow(const std::wstring& nameA) {
        for (CEGUI::uint row = 0; row < list->getRowCount(); ++row) {
            CEGUI::ListboxItem* cell = list->getItemAtGridReference(CEGUI::MCLGridRef(row, 0));
            if (FromGuiString(cell->getText()) == nameA) {
                list->clearAllSelections();
                list->setItemSelectState(cell, true);
                CEGUI::MouseEventArgs click(list);
                click.button = CEGUI::LeftButton;
                list->fireEvent(CEGUI::Window::EventMouseClick, click);
                return;
            }
        }
        ADD_FAILURE() << "no row";
    }
    KZ::CArenaFrame* hall = nullptr;
    CEGUI::MultiColumnList* list = nullptr;
};

// The block's fields sit at their offsets: key halves, player ids, names of 13 UTF-16 characters
// (terminator-free when full), level and profession; the count byte is bounded by the 20 slots.
TEST_F(ArenaHallTest, BattleBlockIsReadFieldByField) {
    std::vector<uint8_t> block(1448, 0);
    block[4] = 200;  // more than fit
    uint8_t* entry = block.data() + 8 + 72;  // the second battle
    const uint8_t key[8] = {0x78, 0x56, 0x34, 0x12, 0x21, 0x43, 0x65, 0x07};
    std::memcpy(entry, key, 8);
    const uint8_t idA[4] = {0xE9, 0x03, 0, 0};  // 1001
    std::memcpy(entry + 8, idA, 4);
    const char16_t full[13] = {u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九', u'十', u'百', u'千', u'万'};
    std::memcpy(entry + 12, full, 26);
    entry[38] = 57;
    entry[39] = 3;
    std::memset(entry + 40, 0xFF, 4);  // side B: -1
    KZ::STRU_ARENA_BATTLE_LIST parsed;
    ASSERT_TRUE(KZ::ReadArenaBattleList(block.data(), &parsed));
    EXPECT_EQ(parsed.UsedCount(), 20u);
    const KZ::STRU_ARENA_BATTLE& b = parsed.entries[1];
    EXPECT_EQ(b.key, 0x0765432112345678ull);
    EXPECT_EQ(b.a.playerId, 1001);
    EXPECT_EQ(b.a.name, L"一二三四五六七八九十百千万");
    EXPECT_EQ(b.a.level, 57);
    EXPECT_EQ(b.a.profession, 3);
    EXPECT_EQ(b.b.playerId, -1);
    EXPECT_FALSE(KZ::ReadArenaBattleList(nullptr, &parsed));

    // Through the message, a count past the slots fills at most the twenty battles there are.
    std::vector<SimArenaBattle> battles;
    for (int i = 0; i < 20; ++i)
        battles.push_back(Battle(100 + i, 10 + 2 * i, L"甲", 30, 11 + 2 * i, L"乙", 31));
    ShowBattles(battles, 255);
    EXPECT_EQ(list->getRowCount(), 20u);
    EXPECT_EQ(list->getColumnCount(), 6u);
}

// Entries without both players give no row; the level columns sort as numbers.
TEST_F(ArenaHallTest, ListShowsFoughtBattlesAndSortsLevelsAsNumbers) {
    ShowBattles({Battle(1, 11, L"青锋", 35, 12, L"落雁", 40), Battle(2, 13, L"北辰", 9, -1, L"", 0),
                 Battle(3, 15, L"烈焰", 100, 16, L"寒霜", 9), Battle(4, 17, L"疾风", 9, 18, L"惊雷", 41)});
    ASSERT_EQ(list->getRowCount(), 3u);
    // Each row goes in where the one before went, so the last battle comes first.
    EXPECT_EQ(FromGuiString(list->getItemAtGridReference(CEGUI::MCLGridRef(0, 0))->getText()), L"疾风");
    EXPECT_EQ(FromGuiString(list->getItemAtGridReference(CEGUI::MCLGridRef(0, 2))->getText()), L"战士");
    list->setSortColumn(1);
    list->setSortDirection(CEGUI::ListHeaderSegment::Ascending);
    std::vector<std::wstring> levels;
    for (CEGUI::uint row = 0; row < list->getRowCount(); ++row)
        levels.push_back(FromGuiString(list->getItemAtGridReference(CEGUI::MCLGridRef(row, 1))->getText()));
    EXPECT_EQ(levels, (std::vector<std::wstring>{L"9", L"35", L"100"}));
    EXPECT_EQ(list->getHeaderSegmentForColumn(1).getUserString("NumericSort"), "True");
    EXPECT_EQ(list->getHeaderSegmentForColumn(0).getUserString("NumericSort"), "False");
}

// A watch acts on the battle the player clicked: after a refill that moved it, on its new place; once
// it is gone, not at all; the side clicked last is the one watched.
TEST_F(ArenaHallTest, WatchActsOnTheBattleThePlayerClicked) {
    const SimArenaBattle x = Battle(0x500000007ull, 21, L"青锋", 35, 22, L"落雁", 40);
    const SimArenaBattle y = Battle(0x600000008ull, 23, L"北辰", 44, 24, L"孤鸿", 45);
    ShowBattles({y, x});
    ClickRow(L"青锋");
    Refill({x, y});
    tb.Sim().ClearRequests();
    Click("ArenaFrame/Button4");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::WatchArenaBattle(7,5)",
                                                 "IRequestSender::WatchArenaPlayer(21)"}));

    quenby::Arena().answerWatch = false;
    tb.Sim().ClearRequests();
    Click("ArenaFrame/Button4");
    Click("ArenaFrame/Button5");
    tb.Publish(MSG_2012E3, 0x80000000u, 0);
    EXPECT_EQ(Arena().back(), "IRequestSender::WatchArenaPlayer(22)") << "side B was clicked last";

    Refill({y});
    tb.Sim().ClearRequests();
    Click("ArenaFrame/Button4");
    EXPECT_TRUE(Arena().empty()) << "the clicked battle is over";
}

TEST_F(ArenaHallTest, WatchIsRefusedInBattleWithoutSelectionOrKey) {
    struct Case {
        const char* what;
        int32_t state;
        bool click;
        uint64_t key;
    };
    const Case kCases[] = {{"no selection", 2, false, 9},
                           {"in battle", 1, true, 9},
                           {"empty key", 2, true, 0x0FFFFFFFFFFFFFFFull}};
    ShowBattles({});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        tb.Sim().State().state = 2;
        Refill({Battle(c.key, 31, L"青锋", 35, 32, L"落雁", 40)});
        if (c.click)
            ClickRow(L"青锋");
        tb.Sim().State().state = c.state;
        tb.Sim().ClearRequests();
        ASSERT_TRUE(Click("ArenaFrame/Button4"));
        EXPECT_TRUE(Arena().empty());
    }
}

TEST_F(ArenaHallTest, RecordTabShowsTheHeroRecord) {
    EXPECT_EQ(Text("ArenaFrame/ArenaHistoryDesc"), L"37场");
    EXPECT_EQ(Text("ArenaFrame/ArenaHistoryDesc2"), L"21场");
    EXPECT_EQ(Text("ArenaFrame/ArenaNumberDesc"), L"12");
    EXPECT_EQ(Text("ArenaFrame/ArenaJFDesc"), L"1260");
    // Closing and opening again comes back to the record tab.
    dynamic_cast<CEGUI::TabControl*>(tb.Window("ArenaFrame/TabCtrl"))->setSelectedTabAtIndex(1);
    Click("ArenaFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"ArenaFrame"));
    tb.Wnd().ShowFrame(L"ArenaFrame", true, true);
    EXPECT_EQ(dynamic_cast<CEGUI::TabControl*>(tb.Window("ArenaFrame/TabCtrl"))->getSelectedTabIndex(), 0u);
    EXPECT_TRUE(Visible("ArenaFrame/ArenaImage"));
}

// Signing up: refused below level 25 or without a profession; a refusal gives the button back; on
// success the hero waits in the queue with the team and stall buttons off.
TEST_F(ArenaHallTest, SignUpNeedsLevelAndProfessionAndLocksTheBar) {
    tb.Sim().SetHintText(12072, L"等级不足");
    tb.Sim().SetHintText(21516, L"报名失败");
    tb.Sim().SetHintText(7001, L"已在队列");
    tb.Wnd().ShowFrame(L"FuncBar2Frame", true, true);
    struct Case {
        const char* what;
        int32_t level;
        uint8_t school;
    };
    for (const Case& c : {Case{"level 24", 24, 1}, Case{"no profession", 40, 0}, Case{"profession 255", 40, 255}}) {
        SCOPED_TRACE(c.what);
        tb.Sim().Hero().level = c.level;
        quenby::Sheet().school = c.school;
        tb.Sim().ClearRequests();
        Click("ArenaFrame/OkButton");
        EXPECT_TRUE(Arena().empty());
        EXPECT_EQ(tb.Hints().back(), L"等级不足");
    }
    tb.Sim().Hero().level = 25;
    quenby::Sheet().school = 1;
    quenby::Arena().answerSignUp = false;
    Click("ArenaFrame/OkButton");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::ArenaSignUp()"}));
    EXPECT_FALSE(Enabled("ArenaFrame/OkButton"));
    tb.Publish(MSG_2012D8, 7001, 0);
    EXPECT_TRUE(Enabled("ArenaFrame/OkButton"));
    const std::vector<std::wstring> hints = tb.Hints();
    EXPECT_EQ(std::vector<std::wstring>(hints.end() - 2, hints.end()), (std::vector<std::wstring>{L"已在队列", L"报名失败"}));

    tb.Publish(MSG_2012D8, 0x80000000u, 0);
    EXPECT_FALSE(tb.Shown(L"ArenaFrame"));
    EXPECT_TRUE(tb.Shown(L"SignArenaFrame"));
    EXPECT_TRUE(tb.Sim().Hero().arenaFlag);
    EXPECT_FALSE(Enabled("FuncBar2Frame/TeamButton"));
    EXPECT_FALSE(Enabled("FuncBar2Frame/FunctionBtn5"));
    // While signed up the watch buttons are off on every show.
    tb.Sim().SetHintText(13016, L"报名中不能观战");
    tb.Wnd().ShowFrame(L"ArenaFrame", true, true);
    EXPECT_FALSE(Enabled("ArenaFrame/Button4"));
    EXPECT_FALSE(Enabled("ArenaFrame/Button5"));
    EXPECT_EQ(tb.Hints().back(), L"报名中不能观战");
}

TEST_F(ArenaHallTest, AnAnswerComingWithinTheClickLeavesTheSignUpButtonToIt) {
    tb.Sim().Hero().level = 25;
    quenby::Sheet().school = 1;
    tb.Sim().SetHintText(7001, L"已在队列");
    tb.Sim().SetHintText(21516, L"报名失败");
    // The game answers at once, refusing: the button must be usable again.
    quenby::Arena().answerSignUp = true;
    quenby::Arena().signUpResult = 7001;
    Click("ArenaFrame/OkButton");
    EXPECT_EQ(Arena(), (std::vector<std::string>{"IRequestSender::ArenaSignUp()"}));
    EXPECT_TRUE(Enabled("ArenaFrame/OkButton"));
}

// The centre's buttons; practice needs level 25 and a profession and opens the setup with the
// choice window in practice mode.
TEST_F(ArenaHallTest, CentreLeadsToHallPracticeAndGenerals) {
    tb.Wnd().HideFrameByName(L"ArenaFrame");
    tb.Sim().SetHintText(12078, L"不能练习");
    tb.Wnd().ShowFrame(L"ArenaCenterFrame", true, true);
    tb.Sim().Hero().level = 24;
    Click("ArenaCenterFrame/Btn2");
    EXPECT_EQ(tb.Hints().back(), L"不能练习");
    EXPECT_TRUE(tb.Shown(L"ArenaCenterFrame"));
    EXPECT_FALSE(tb.Shown(L"ArenaGenralInfoFrame"));

    tb.Sim().Hero().level = 40;
    auto* choose = Frame<KZ::CChooseArenaFrame>(L"ChooseArenaFrame");
    choose->SetMode(KZ::CChooseArenaFrame::kModeChoice);
    Click("ArenaCenterFrame/Btn2");
    EXPECT_EQ(choose->GetMode(), KZ::CChooseArenaFrame::kModePractice);
    EXPECT_TRUE(tb.Shown(L"ArenaGenralInfoFrame"));
    EXPECT_FALSE(tb.Shown(L"ArenaCenterFrame"));

    tb.Wnd().ShowFrame(L"ArenaCenterFrame", true, true);
    Click("ArenaCenterFrame/Btn1");
    EXPECT_TRUE(tb.Shown(L"ArenaFrame"));
    tb.Wnd().ShowFrame(L"ArenaCenterFrame", true, true);
    Click("ArenaCenterFrame/Btn3");
    EXPECT_TRUE(tb.Shown(L"ArenaGenralFrame"));
    EXPECT_FALSE(tb.Shown(L"ArenaCenterFrame"));
}

}  // namespace
