// The earlier edition's rankings window: seven panels with fixed columns, pages answered by the
// earlier game logic's own messages, sub-tabs and paging, the hero's standing, the headings, the
// estate contest's search, viewing a row's player and the friend menu, and records out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "EarlyEdition.h"
#include "Testbed.h"
#include "edition-early/EarlyTopFrame.h"
#include "frames/common/FriendMenuFrame.h"
#include "quenby/Heads.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CEarlyTopFrame;

const char* const kLists[] = {"TopFrame/PropertyList", "TopFrame/BattleList", "TopFrame/GuildList",
                              "TopFrame/LifeList",     "TopFrame/HomeList",   "TopFrame/HomeGameList",
                              "TopFrame/ContestTopList"};

class EarlyTopFrameTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoHeads();
        tb.Sim().ClearRequests();
        tb.Wnd().ToggleFrame(L"TopFrame");
    }
    CEarlyTopFrame* Top() { return dynamic_cast<CEarlyTopFrame*>(tb.Wnd().GetDlg(L"TopFrame", false)); }
    CEGUI::MultiColumnList* List(uint8_t list) {
        return dynamic_cast<CEGUI::MultiColumnList*>(tb.Window(kLists[list]));
    }
    std::vector<std::wstring> Headers(uint8_t list) {
        std::vector<std::wstring> out;
        for (CEGUI::uint i = 0; i < List(list)->getColumnCount(); ++i)
            out.push_back(FromGuiString(List(list)->getHeaderSegmentForColumn(i).getText()));
        return out;
    }
    std::vector<std::wstring> Row(uint8_t list, CEGUI::uint row) {
        std::vector<std::wstring> out;
        for (CEGUI::uint i = 0; i < List(list)->getColumnCount(); ++i) {
            CEGUI::ListboxItem* item = List(list)->getItemAtGridReference(CEGUI::MCLGridRef(row, i));
            out.push_back(item ? FromGuiString(item->getText()) : L"<none>");
        }
        return out;
    }
    std::wstring Text(const std::string& name) { return FromGuiString(tb.Window("TopFrame/" + name)->getText()); }
    void ShowPanel(uint8_t list) {
        dynamic_cast<CEGUI::TabControl*>(tb.Window("TopFrame/Tab"))->setSelectedTabAtIndex(list);
    }
    void ShowSubTab(const std::string& control, size_t index) {
        dynamic_cast<CEGUI::TabControl*>(tb.Window("TopFrame/" + control))->setSelectedTabAtIndex(index);
    }
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }
    size_t SelectedRow(uint8_t list) {
        CEGUI::ListboxItem* item = List(list)->getFirstSelectedItem();
        return item ? List(list)->getItemRowIndex(item) : static_cast<size_t>(-1);
    }
    void Search(const std::wstring& name) {
        tb.Window("TopFrame/HomeGameEdit")->setText(ToGuiString(name));
        tb.Click("TopFrame/HomeGameFindBtn");
    }

    CEarlyEdition edition;
    CTestbed tb{CEarlyEdition::Assets()};
};

TEST_F(EarlyTopFrameTest, EachPanelListsItsFirstPageUnderColumnsFixedAtCreation) {
    ASSERT_NE(Top(), nullptr) << "the earlier window takes the name";
    EXPECT_TRUE(tb.Shown(L"TopFrame"));
    // Row 1 of every demo list's first page is the first player or guild with its values.
    struct Case {
        uint8_t list;
        std::vector<std::wstring> headers;
        std::vector<std::wstring> row0;
    } cases[] = {
        {0,
         {L"名次", L"昵称", L"等级", L"称号", L"基础力量", L"附带效果"},
         {L"1", L"云中鹤", L"94", L"一代宗师", L"963", L"+30"}},
        {1, {L"名次", L"昵称", L"等级", L"称号", L"战斗力"}, {L"1", L"云中鹤", L"94", L"一代宗师", L"24423"}},
        {2, {L"排名", L"家族名称", L"得分", L"小分"}, {L"1", L"凌霄阁", L"40", L"349"}},
        {3, {L"名次", L"昵称", L"等级", L"技能熟练度", L"制作数量"}, {L"1", L"云中鹤", L"94", L"9389", L"857"}},
        {4, {L"名次", L"家园主人", L"家园等级", L"舒适度", L"采集数"}, {L"1", L"云中鹤", L"9", L"5103", L"1269"}},
        {5, {L"排名", L"昵称", L"等级", L"称号", L"票数"}, {L"1", L"云中鹤", L"94", L"一代宗师", L"3562"}},
        {6, {L"名次", L"昵称", L"等级", L"职业", L"得分"}, {L"1", L"云中鹤", L"94", L"猛将", L"2555"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.list));
        if (c.list != 0)  // the first panel asked when the window was shown
            tb.Sim().ClearRequests();
        ShowPanel(c.list);
        EXPECT_EQ(Top()->GetShownList(), c.list);
        EXPECT_TRUE(Requested("IRankingMgr::RequestEarlyPage(" + std::to_string(c.list) + ",0,0)"));
        EXPECT_TRUE(Requested("IRankingMgr::RequestEarlyStanding(" + std::to_string(c.list) + ",0)"));
        EXPECT_EQ(Headers(c.list), c.headers);
        EXPECT_EQ(List(c.list)->getRowCount(), 10u);
        EXPECT_EQ(Row(c.list, 0), c.row0);
        EXPECT_EQ(Text("PageNum"), c.list == 2 ? L"1/2" : L"1/3");
    }
    // The columns stay as made when a sub-tab changes the ranking.
    ShowPanel(2);
    ShowSubTab("GuildTab", 1);
    EXPECT_EQ(Headers(2), cases[2].headers);
}

TEST_F(EarlyTopFrameTest, SubTabsAndPagingAskTheEarlierLogicAndStayInsideTheRanking) {
    ShowSubTab("PropertyTab", 2);
    EXPECT_EQ(Top()->GetSubTab(), 2);
    EXPECT_TRUE(Requested("IRankingMgr::RequestEarlyPage(0,2,0)"));
    EXPECT_EQ(Row(0, 0)[1], L"孤城落日");
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.Click("TopFrame/PrePage"));  // the first page: nothing before it
    EXPECT_TRUE(tb.Requests().empty());
    tb.Click("TopFrame/NextPage");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::RequestEarlyPage(0,2,1)"});
    EXPECT_EQ(Row(0, 0)[0], L"11");
    EXPECT_EQ(Text("PageNum"), L"2/3");
    tb.Click("TopFrame/NextPage");
    EXPECT_EQ(Text("PageNum"), L"3/3");
    EXPECT_EQ(Row(0, 9)[0], L"30");
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/NextPage");
    EXPECT_TRUE(tb.Requests().empty());
    tb.Click("TopFrame/PrePage");
    EXPECT_EQ(Top()->GetPage(), 1u);

    // The ranking shrank: the empty answer keeps the rows shown and ends the paging there.
    quenby::Heads().earlyPages.erase({0, 2, 2});
    tb.Click("TopFrame/NextPage");
    EXPECT_EQ(Row(0, 0)[0], L"11");
    EXPECT_EQ(Text("PageNum"), L"2/2");
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/NextPage");
    EXPECT_TRUE(tb.Requests().empty());

    // A page of another sub-tab, come late, is not shown; a renewal of the shown ranking asks again.
    STRU_EARLY_RANKING_PAGE late = quenby::Heads().earlyPages[{0, 0, 0}];
    tb.Publish(MSG_200C3D, 0, reinterpret_cast<uintptr_t>(&late));
    EXPECT_EQ(Row(0, 0)[0], L"11");
    STRU_RANKING_PAGE_NOTE renewal;
    renewal.dwRankingId = EarlyRankingId(0, 0);
    tb.Publish(0x200C37, 0, reinterpret_cast<uintptr_t>(&renewal));
    EXPECT_TRUE(tb.Requests().empty());
    renewal.dwRankingId = EarlyRankingId(0, 2);
    tb.Publish(0x200C37, 0, reinterpret_cast<uintptr_t>(&renewal));
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::RequestEarlyPage(0,2,0)"});
    EXPECT_EQ(Row(0, 0)[0], L"1");

    // Without the ranking manager nothing is asked.
    quenby::Heads().rankingMgrPresent = false;
    tb.Sim().ClearRequests();
    ShowPanel(3);
    tb.Click("TopFrame/NextPage");
    EXPECT_TRUE(tb.Requests().empty());
}

TEST_F(EarlyTopFrameTest, RenewalsAndAShrunkRankingNeitherLoopNorStrandThePaging) {
    // Every answer announced with MSG_200C37, as the current edition's pages are: one request a press.
    quenby::Heads().announceEarlyPages = true;
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/NextPage");
    tb.Click("TopFrame/NextPage");
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"IRankingMgr::RequestEarlyPage(0,0,1)",
                                                       "IRankingMgr::RequestEarlyPage(0,0,2)"}));
    EXPECT_EQ(Text("PageNum"), L"3/3");
    // A renewal naming the page shown or a page past the end asks nothing; another page is asked.
    STRU_RANKING_PAGE_NOTE renewal;
    renewal.dwRankingId = EarlyRankingId(0, 0);
    for (uint8_t page : {2, 3, 200}) {
        renewal.byPage = page;
        tb.Publish(0x200C37, 0, reinterpret_cast<uintptr_t>(&renewal));
    }
    EXPECT_EQ(tb.Requests().size(), 2u);
    renewal.byPage = 1;
    tb.Publish(0x200C37, 0, reinterpret_cast<uintptr_t>(&renewal));
    EXPECT_EQ(tb.Requests().back(), "IRankingMgr::RequestEarlyPage(0,0,1)");
    EXPECT_EQ(Text("PageNum"), L"2/3");

    // The ranking shrinks to one page while its last is shown, the server telling the page count
    // or not: the page before comes empty, and the one page left is asked and shown.
    struct Case {
        const char* what;
        bool fromServer;
    } cases[] = {{"count told", true}, {"count unknown", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quenby::FillDemoEarlyRankings();
        tb.Wnd().ToggleFrame(L"TopFrame");
        tb.Wnd().ToggleFrame(L"TopFrame");
        tb.Click("TopFrame/NextPage");
        tb.Click("TopFrame/NextPage");
        ASSERT_EQ(Text("PageNum"), L"3/3");
        quenby::Heads().earlyPages.erase({0, 0, 1});
        quenby::Heads().earlyPages.erase({0, 0, 2});
        quenby::Heads().earlyPages[{0, 0, 0}].byPageCount = 1;
        tb.Sim().ClearRequests();
        if (c.fromServer) {
            tb.Click("TopFrame/PrePage");
        } else {
            STRU_EARLY_RANKING_PAGE empty;
            empty.byPage = 1;
            tb.Publish(MSG_200C3D, 0, reinterpret_cast<uintptr_t>(&empty));
        }
        EXPECT_EQ(tb.Requests().back(), "IRankingMgr::RequestEarlyPage(0,0,0)");
        EXPECT_LE(tb.Requests().size(), 2u);
        EXPECT_EQ(Text("PageNum"), L"1/1");
        EXPECT_EQ(Top()->GetPage(), 0u);
        EXPECT_EQ(Row(0, 0)[0], L"1");
        tb.Sim().ClearRequests();
        tb.Click("TopFrame/PrePage");
        tb.Click("TopFrame/NextPage");
        EXPECT_TRUE(tb.Requests().empty());
    }
}

TEST_F(EarlyTopFrameTest, TheCloseButtonClearsTheSearchAndThePage) {
    ShowPanel(5);
    tb.Click("TopFrame/NextPage");
    tb.Window("TopFrame/HomeGameEdit")->setText(ToGuiString(L"落霞"));
    ASSERT_EQ(Top()->GetPage(), 1u);
    ASSERT_TRUE(tb.Click("TopFrame/Close"));
    EXPECT_FALSE(tb.Shown(L"TopFrame"));
    EXPECT_EQ(Text("HomeGameEdit"), L"");
    EXPECT_EQ(Top()->GetPage(), 0u);
    EXPECT_EQ(Top()->GetPageCount(), 0u);
    // Shown again, it asks the panel's first page.
    tb.Sim().ClearRequests();
    tb.Wnd().ToggleFrame(L"TopFrame");
    EXPECT_TRUE(Requested("IRankingMgr::RequestEarlyPage(5,0,0)"));
    EXPECT_EQ(Text("PageNum"), L"1/3");
}

TEST_F(EarlyTopFrameTest, TheMainBarsButtonOpensTheRankingsWithOneRequestOfEach) {
    tb.Wnd().ToggleFrame(L"TopFrame");
    ASSERT_FALSE(tb.Shown(L"TopFrame"));
    tb.Wnd().ShowFrame(L"FuncBar1Frame", true, true);
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.Click("FuncBar1Frame/TopButton"));
    ASSERT_TRUE(tb.Shown(L"TopFrame"));
    const auto requests = tb.Requests();
    for (const char* asked : {"IRankingMgr::RequestEarlyPage(", "IRankingMgr::RequestEarlyStanding("})
        EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                                [&](const std::string& r) { return r.rfind(asked, 0) == 0; }),
                  1)
            << asked;
    // Closed and opened again by the bar, it asks again.
    ASSERT_TRUE(tb.Click("FuncBar1Frame/TopButton"));
    ASSERT_FALSE(tb.Shown(L"TopFrame"));
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.Click("FuncBar1Frame/TopButton"));
    EXPECT_TRUE(Requested("IRankingMgr::RequestEarlyPage(0,0,0)"));
}

TEST_F(EarlyTopFrameTest, TheHerosStandingFollowsTheShownRanking) {
    EXPECT_EQ(Text("MyRank"), L"37");
    EXPECT_EQ(Text("MyLV"), L"62");
    EXPECT_EQ(Text("MyTitle"), L"侠义之士");
    EXPECT_EQ(Text("MyCalculus"), L"1260");
    EXPECT_EQ(Text("MyCent"), L"87");
    EXPECT_EQ(Text("MyClan"), L"听雨楼");
    EXPECT_EQ(Text("MyGuildOld"), L"4");
    ShowPanel(3);
    EXPECT_EQ(Text("MyRank"), L"118");

    // Another ranking's place and another list's standing leave the labels; a place of 0 is none.
    STRU_RANKING_POSITION position{EarlyRankingId(0, 0), 0, 5};
    tb.Publish(0x200C38, 0, reinterpret_cast<uintptr_t>(&position));
    EXPECT_EQ(Text("MyRank"), L"118");
    position = STRU_RANKING_POSITION{EarlyRankingId(3, 0), 0, 0};
    tb.Publish(0x200C38, 0, reinterpret_cast<uintptr_t>(&position));
    EXPECT_EQ(Text("MyRank"), L"无");
    STRU_EARLY_RANKING_STANDING standing = quenby::Heads().earlyStandings[0];
    standing.byList = 0;
    standing.dwLevel = 9;
    tb.Publish(MSG_200C45, 0, reinterpret_cast<uintptr_t>(&standing));
    EXPECT_EQ(Text("MyLV"), L"62");
    standing.byList = 3;
    standing.dwGuildOldRank = 0;
    tb.Publish(MSG_200C45, 0, reinterpret_cast<uintptr_t>(&standing));
    EXPECT_EQ(Text("MyLV"), L"9");
    EXPECT_EQ(Text("MyGuildOld"), L"无");

    // Closed, the window follows nothing; the window manager's toggle brings it back asking again.
    tb.Wnd().ToggleFrame(L"TopFrame");
    EXPECT_FALSE(tb.Shown(L"TopFrame"));
    standing.dwLevel = 70;
    tb.Publish(MSG_200C45, 0, reinterpret_cast<uintptr_t>(&standing));
    EXPECT_EQ(Text("MyLV"), L"9");
    tb.Sim().ClearRequests();
    tb.Wnd().ToggleFrame(L"TopFrame");
    EXPECT_TRUE(Requested("IRankingMgr::RequestEarlyStanding(3,0)"));
    EXPECT_EQ(Text("MyLV"), L"62");
}

TEST_F(EarlyTopFrameTest, TheGuildWarAndEstateContestListsCarryTheirHeadings) {
    struct Case {
        uint8_t list;
        const char* subTabs;
        size_t subTab;
        const char* label;
        std::wstring text;
    } cases[] = {
        {2, "GuildTab", 0, "GuildTitle", L"第3届家族战常规赛排名(截止第7轮)"},
        {2, "GuildTab", 1, "GuildTitle", L"第2届家族战淘汰赛最终排名"},
        {5, nullptr, 0, "HomeGameTitle", L"第5届家园比拼活动截止第4轮投票结果"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + std::to_string(c.subTab));
        tb.Sim().ClearRequests();
        ShowPanel(c.list);
        if (c.subTabs)
            ShowSubTab(c.subTabs, c.subTab);
        EXPECT_TRUE(Requested("IRankingMgr::RequestEarlyHeading(" + std::to_string(c.list) + "," +
                              std::to_string(c.subTab) + ")"));
        EXPECT_EQ(Text(c.label), c.text);
    }
    // The numbers are filled into the window's own text; a heading of another list changes nothing.
    STRU_EARLY_RANKING_HEADING heading{kEarlyHomeGameList, 0, 12, 10};
    tb.Publish(MSG_200C44, 0, reinterpret_cast<uintptr_t>(&heading));
    EXPECT_EQ(Text("HomeGameTitle"), L"第12届家园比拼活动截止第10轮投票结果");
    heading.byList = kEarlyGuildList;
    tb.Publish(MSG_200C44, 0, reinterpret_cast<uintptr_t>(&heading));
    EXPECT_EQ(Text("HomeGameTitle"), L"第12届家园比拼活动截止第10轮投票结果");
    EXPECT_EQ(Text("GuildTitle"), L"第2届家族战淘汰赛最终排名");
}

TEST_F(EarlyTopFrameTest, TheEstateContestIsSearchedByWholeOrPartOfAName) {
    ShowPanel(5);
    auto* whole = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("TopFrame/HomeGameCheck1"));
    auto* part = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("TopFrame/HomeGameCheck2"));
    EXPECT_FALSE(whole->isSelected());
    EXPECT_TRUE(part->isSelected());
    tb.Sim().ClearRequests();
    Search(L" 云 ");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::SearchHomeGame(云,0)"});
    ASSERT_EQ(List(5)->getRowCount(), 2u);
    EXPECT_EQ(Row(5, 0)[0], L"1");
    EXPECT_EQ(Row(5, 1)[0], L"21");
    EXPECT_EQ(Row(5, 1)[1], L"云中鹤");
    EXPECT_EQ(Text("PageNum"), L"1/1");

    // The two ways exclude each other, and one is always chosen.
    ASSERT_TRUE(tb.Click("TopFrame/HomeGameCheck1"));
    EXPECT_TRUE(whole->isSelected());
    EXPECT_FALSE(part->isSelected());
    tb.Click("TopFrame/HomeGameEdit");  // apart: not a double click
    tb.Click("TopFrame/HomeGameCheck1");
    EXPECT_FALSE(whole->isSelected());
    EXPECT_TRUE(part->isSelected());
    tb.Click("TopFrame/HomeGameEdit");
    tb.Click("TopFrame/HomeGameCheck1");
    tb.Sim().ClearRequests();
    Search(L"落");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::SearchHomeGame(落,1)"});
    EXPECT_EQ(List(5)->getRowCount(), 0u) << "no whole name matches";
    Search(L"落霞");
    ASSERT_EQ(List(5)->getRowCount(), 2u);
    EXPECT_EQ(Row(5, 0)[0], L"9");

    // Nothing typed brings the whole ranking back; a name past what a row holds goes cut.
    tb.Sim().ClearRequests();
    Search(L"   ");
    EXPECT_FALSE(Requested("IRankingMgr::SearchHomeGame( ,1)"));
    EXPECT_TRUE(Requested("IRankingMgr::RequestEarlyPage(5,0,0)"));
    EXPECT_EQ(List(5)->getRowCount(), 10u);
    EXPECT_EQ(Text("PageNum"), L"1/3");
    tb.Sim().ClearRequests();
    tb.Window("TopFrame/HomeGameEdit")->setProperty("MaxTextLength", "40");
    Search(L"一二三四五六七八九十一二三四五六七八");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::SearchHomeGame(一二三四五六七八九十一二三四五,1)"});
    // A result that comes while another panel is shown is not put in (the last search found none).
    EXPECT_EQ(List(5)->getRowCount(), 0u);
    ShowPanel(4);
    STRU_EARLY_RANKING_PAGE found = quenby::Heads().earlyPages[{5, 0, 1}];
    found.bySubTab = kEarlySearchSubTab;
    tb.Publish(MSG_200C46, 0, reinterpret_cast<uintptr_t>(&found));
    EXPECT_EQ(List(5)->getRowCount(), 0u);
}

TEST_F(EarlyTopFrameTest, ARowsPlayerIsViewedOrGivenTheFriendMenu) {
    ASSERT_TRUE(tb.Click("TopFrame/PropertyList"));
    const size_t row = SelectedRow(0);
    ASSERT_LT(row, 10u);
    const uint32_t player = Top()->RowPlayer(row);
    EXPECT_EQ(player, 501u + static_cast<uint32_t>(row));
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/LookInfo");
    EXPECT_TRUE(Requested("RequestPlayerInfo(" + std::to_string(player) + ")"));
    EXPECT_TRUE(tb.Sim().Hero().seeInfo);

    // A right click chooses the row under it and opens the friend menu on its player.
    EXPECT_FALSE(tb.Window("TopFrame/LookInfo")->isDisabled());
    List(0)->clearAllSelections();
    EXPECT_TRUE(tb.Window("TopFrame/LookInfo")->isDisabled()) << "no row chosen";
    ASSERT_TRUE(tb.RightClick("TopFrame/PropertyList"));
    EXPECT_EQ(SelectedRow(0), row);
    ASSERT_TRUE(tb.Shown(L"FriendMenuFrame"));
    auto* menu = dynamic_cast<KZ::CFriendMenuFrame*>(tb.Wnd().GetDlg(L"FriendMenuFrame", false));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_nTargetId, static_cast<int32_t>(player));
    EXPECT_TRUE(tb.Window("FriendMenuFrame/Menu7")->isVisible()) << "the menu's own view item";

    // Guild rows have no player, and the hero's own row opens nothing.
    tb.Wnd().ShowFrame(L"FriendMenuFrame", false, true);
    ShowPanel(2);
    tb.Click("TopFrame/GuildList");
    EXPECT_NE(SelectedRow(2), static_cast<size_t>(-1));
    EXPECT_TRUE(tb.Window("TopFrame/LookInfo")->isDisabled()) << "a guild row has no player";
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/LookInfo");
    EXPECT_TRUE(tb.Requests().empty());
    tb.RightClick("TopFrame/GuildList");
    EXPECT_FALSE(tb.Shown(L"FriendMenuFrame"));
    ShowPanel(0);
    tb.Sim().Hero().id = player;
    tb.Tick(1000);
    tb.RightClick("TopFrame/PropertyList");
    EXPECT_FALSE(tb.Shown(L"FriendMenuFrame"));
}

TEST_F(EarlyTopFrameTest, RecordsOutOfBoundsAreReadOnlyWithinThem) {
    STRU_EARLY_RANKING_PAGE page = quenby::Heads().earlyPages[{0, 0, 0}];
    page.byRowCount = 200;
    page.byPageCount = 0;
    // A name that fills its buffer with no end, a title whose length runs past it, a short length.
    for (auto& c : page.rows[0].szName)
        c = u'甲';
    page.rows[0].byNameLen = 255;
    page.rows[0].byTitleLen = 200;
    page.rows[1].byNameLen = 1;
    tb.Publish(MSG_200C3D, 0, reinterpret_cast<uintptr_t>(&page));
    EXPECT_EQ(List(0)->getRowCount(), 10u);
    EXPECT_EQ(Row(0, 0)[1], std::wstring(16, L'甲'));
    EXPECT_EQ(Row(0, 0)[3], L"一代宗师");
    EXPECT_EQ(Row(0, 1)[1], L"白");
    EXPECT_EQ(Text("PageNum"), L"1/1") << "no page count: the page shown is the last";

    // A record naming another list than its message, a null record, a search result without its
    // mark: nothing changes.
    STRU_EARLY_RANKING_PAGE other = quenby::Heads().earlyPages[{1, 0, 1}];
    tb.Publish(MSG_200C3D, 0, reinterpret_cast<uintptr_t>(&other));
    other.byList = 0;
    other.bySubTab = 0;
    tb.Publish(MSG_200C46, 0, reinterpret_cast<uintptr_t>(&other));
    for (uint32_t id = MSG_200C3D; id <= MSG_200C46; ++id)
        tb.Publish(id, 0, 0);
    tb.Publish(0x200C37, 0, 0);
    tb.Publish(0x200C38, 0, 0);
    EXPECT_EQ(Row(0, 1)[1], L"白");
    STRU_EARLY_RANKING_STANDING standing = quenby::Heads().earlyStandings[0];
    standing.byTitleLen = 250;
    standing.byClanLen = 2;
    tb.Publish(MSG_200C45, 0, reinterpret_cast<uintptr_t>(&standing));
    EXPECT_EQ(Text("MyTitle"), L"侠义之士");
    EXPECT_EQ(Text("MyClan"), L"听雨");
}

// The demo host's scenario verbs come as the verb alone: both fill the rankings the window shows.
TEST_F(EarlyTopFrameTest, TheDemoVerbsFillTheRankings) {
    for (const wchar_t* verb : {L"earlytop", L"heads"}) {
        SCOPED_TRACE(std::string(verb, verb + std::wcslen(verb)));
        tb.Wnd().ToggleFrame(L"TopFrame");
        ASSERT_FALSE(tb.Shown(L"TopFrame"));
        quenby::ResetHeads();
        tb.Publish(0x7F5C0001, 0, reinterpret_cast<uintptr_t>(verb));
        tb.Wnd().ToggleFrame(L"TopFrame");
        EXPECT_EQ(List(0)->getRowCount(), 10u);
        EXPECT_EQ(Text("MyClan"), L"听雨楼");
    }
}

}  // namespace
