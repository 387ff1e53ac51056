// The rankings window: the tabs' lists, the columns of each ranking, paging, the record list, the
// hero's position, look-info, and the combat-power ranking's find action and row menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/heads/TopFrame.h"
#include "quenby/Heads.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

class TopFrameTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoHeads();
        tb.Sim().ClearRequests();
        tb.Wnd().ShowFrame(L"TopFrame", true, true);
    }
    CEGUI::MultiColumnList* List() { return dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("TopFrame/HomeList")); }
    CEGUI::Listbox* Rankings() { return dynamic_cast<CEGUI::Listbox*>(tb.Window("TopFrame/ListTab")); }
    KZ::CTopFrame* Top() { return dynamic_cast<KZ::CTopFrame*>(tb.Wnd().GetDlg(L"TopFrame", false)); }
    std::vector<std::wstring> Headers() {
        std::vector<std::wstring> out;
        for (CEGUI::uint i = 0; i < List()->getColumnCount(); ++i)
            out.push_back(FromGuiString(List()->getHeaderSegmentForColumn(i).getText()));
        return out;
    }
    std::wstring Cell(CEGUI::uint column, CEGUI::uint row) {
        CEGUI::ListboxItem* item = List()->getItemAtGridReference(CEGUI::MCLGridRef(row, column));
        return item ? FromGuiString(item->getText()) : L"<none>";
    }
    void SelectTab(size_t tab) {
        dynamic_cast<CEGUI::TabControl*>(tb.Window("TopFrame/Tab"))->setSelectedTabAtIndex(tab);
    }
    void Choose(uint32_t rankingId) {
        for (size_t i = 0; i < Rankings()->getItemCount(); ++i)
            if (Rankings()->getListboxItemFromIndex(i)->getID() == rankingId)
                Rankings()->setItemSelectState(i, true);
    }
    void PageArrives(uint32_t rankingId, uint8_t page, int32_t mode) {
        STRU_RANKING_PAGE_NOTE note;
        note.dwRankingId = rankingId;
        note.byPage = page;
        note.nListMode = mode;
        tb.Publish(0x200C37, 0, reinterpret_cast<uintptr_t>(&note));
    }
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }

    CTestbed tb;
};

TEST_F(TopFrameTest, TheFirstShowListsTheFirstTabAndAsksForItsFirstRanking) {
    std::vector<std::wstring> texts;
    for (size_t i = 0; i < Rankings()->getItemCount(); ++i)
        texts.push_back(FromGuiString(Rankings()->getListboxItemFromIndex(i)->getText()));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"财富总值排行", L"每周财富排行", L"30级冲级排行", L"奥特曼排行",
                                                L"勤劳排行", L"如梭客排行", L"竞技场排行"}));
    EXPECT_TRUE(Rankings()->isItemSelected(0));
    EXPECT_TRUE(Requested("IRankingMgr::RequestPage(0,0,1)"));
    EXPECT_TRUE(Requested("IRankingMgr::RequestPosition(0,1)"));
    EXPECT_EQ(FromGuiString(tb.Window("TopFrame/Text0")->getText()), L"按角色身上和仓库的财富总值排名。");
    EXPECT_EQ(Cell(0, 0), L"1");
    EXPECT_EQ(Cell(1, 0), L"云中鹤");
    EXPECT_EQ(Cell(2, 0), L"猛将");
    EXPECT_EQ(Cell(3, 0), L"100000");
    EXPECT_EQ(List()->getRowCount(), 10u);
    EXPECT_TRUE(tb.Window("TopFrame/FindInfo")->isDisabled()) << "only the combat-power ranking finds";

    const uint16_t position[6] = {0, 0, 0, 0, 37, 0};
    tb.Publish(0x200C38, 0, reinterpret_cast<uintptr_t>(position));
    EXPECT_EQ(FromGuiString(tb.Window("TopFrame/MyPosition")->getText()), L"37");
    tb.Publish(0x200C3B, 5);
    EXPECT_TRUE(tb.Window("TopFrame/LookInfo")->isDisabled());
    tb.Publish(0x200C3B, 0x80000000u);
    EXPECT_FALSE(tb.Window("TopFrame/LookInfo")->isDisabled());
}

TEST_F(TopFrameTest, EachRankingRebuildsItsColumnsAndCells) {
    // Row 0 of every demo page: name 云中鹤, A 900 - 10 * page, B 100000, C 1.
    struct Case {
        size_t tab;
        uint32_t id;
        std::vector<std::wstring> headers;
        std::vector<std::wstring> cells;  // row 0 after the rank
    } cases[] = {
        {0, 2, {L"名次", L"角色名称", L"职业", L"时间"}, {L"云中鹤", L"猛将", L"1666分钟"}},
        {0, 6, {L"名次", L"角色名称", L"职业", L"在线时长"}, {L"云中鹤", L"猛将", L"1666分钟"}},
        {0, 34, {L"名次", L"角色名称", L"竞技积分", L"胜利场次", L"失败场次"}, {L"云中鹤", L"900", L"100000", L"1"}},
        {1, 7, {L"名次", L"类型", L"主人名称", L"战斗力"}, {L"", L"云中鹤", L"100000"}},
        {2, 9, {L"名次", L"家园主人", L"采集数"}, {L"云中鹤", L"100000"}},
        {3, 11, {L"名次", L"家族名称", L"家族实力"}, {L"云中鹤", L"100000"}},
        {4, 14, {L"名次", L"角色名称", L"慷慨度", L"贡献气值"}, {L"云中鹤", L"100000", L"1"}},
        {5, 20, {L"名次", L"角色名称", L"技能修炼经验"}, {L"云中鹤", L"100000"}},
        {6, 27, {L"名次", L"角色名称", L"技能熟练度", L"制作数量"}, {L"云中鹤", L"100000", L"1"}},
        {7, 33, {L"名次", L"角色名称", L"职业", L"获得竞技点"}, {L"云中鹤", L"猛将", L"100000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SelectTab(c.tab);
        Choose(c.id);
        EXPECT_EQ(Top()->GetRankingId(), c.id);
        EXPECT_EQ(Headers(), c.headers);
        for (size_t k = 0; k < c.cells.size(); ++k)
            EXPECT_EQ(Cell(static_cast<CEGUI::uint>(k + 1), 0), c.cells[k]) << k;
        const bool record = c.id == 1 || c.id == 4 || c.id == 5 || c.id == 6;
        EXPECT_EQ(!tb.Window("TopFrame/Record")->isDisabled(), record);
    }
    // Minutes are whole: 185 seconds show 3, 59 show 0; professions past the table show 无.
    auto& page = quenby::Heads().pages[{2, 0, 1}];
    page[0].nValueB = 185;
    page[1].nValueB = 59;
    page[2].dwValueC = 9;
    SelectTab(0);
    Choose(2);
    EXPECT_EQ(Cell(3, 0), L"3分钟");
    EXPECT_EQ(Cell(3, 1), L"0分钟");
    EXPECT_EQ(Cell(2, 2), L"无");
}

TEST_F(TopFrameTest, PagingStaysInsideTheRankingAndKeepsTheListMode) {
    tb.Sim().ClearRequests();
    // Before any page has arrived the lists chosen by tab are paged.
    ASSERT_TRUE(tb.Click("TopFrame/NextPage"));
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::RequestPage(0,1,1)"});
    PageArrives(0, 1, 1);
    tb.Click("TopFrame/NextPage");
    PageArrives(0, 2, 1);
    EXPECT_EQ(Cell(0, 0), L"21");
    EXPECT_EQ(Cell(0, 9), L"30");
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/NextPage");  // three pages: page 2 is the last
    EXPECT_TRUE(tb.Requests().empty());
    EXPECT_EQ(Top()->GetPage(), 2u);

    // An empty answer steps the page back and keeps the rows.
    quenby::Heads().pages[{0, 3, 1}] = {};
    PageArrives(0, 3, 1);
    EXPECT_EQ(Top()->GetPage(), 2u);
    EXPECT_EQ(Cell(0, 0), L"21");

    tb.Click("TopFrame/PrePage");
    EXPECT_TRUE(Requested("IRankingMgr::RequestPage(0,1,1)"));
    tb.Click("TopFrame/PrePage");
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/PrePage");  // page 0: nothing
    EXPECT_TRUE(tb.Requests().empty());

    // The record list of a ranking that has one pages in list mode 0.
    Choose(4);
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/Record");
    EXPECT_EQ(tb.Requests(),
              (std::vector<std::string>{"IRankingMgr::RequestPage(4,0,0)", "IRankingMgr::RequestPosition(4,0)"}));
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/NextPage");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::RequestPage(4,1,0)"});

    // A ranking chosen after the record list, or the window shown again, pages in the tab lists' mode
    // before its first page arrives.
    Choose(5);
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/NextPage");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::RequestPage(5,1,1)"});
    Choose(4);
    tb.Click("TopFrame/Record");
    tb.Click("TopFrame/Close");
    tb.Wnd().ShowFrame(L"TopFrame", true, true);
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/NextPage");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::RequestPage(0,1,1)"});
}

// A window first shown while the game logic had no ranking manager has chosen no ranking and had
// no page: paging then asks in the list mode the window was made with, that of the tab lists.
TEST(TopFrameFreshTest, PagingBeforeAnyPageAsksInTheTabListsMode) {
    CTestbed tb;
    tb.Sim().State().state = 0;
    quenby::FillDemoHeads();
    quenby::Heads().rankingMgrPresent = false;
    tb.Wnd().ShowFrame(L"TopFrame", true, true);
    quenby::Heads().rankingMgrPresent = true;
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.Click("TopFrame/NextPage"));
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IRankingMgr::RequestPage(0,1,1)"});
}

TEST_F(TopFrameTest, TheCombatPowerRowsFindTheirOwnerAndOpenTheFindMenu) {
    SelectTab(1);
    PageArrives(7, 0, 1);
    EXPECT_EQ(Top()->GetRankingId(), 7u);
    EXPECT_FALSE(tb.Window("TopFrame/FindInfo")->isDisabled());
    ASSERT_TRUE(tb.Click("TopFrame/HomeList"));  // selects the row under the middle
    tb.Sim().ClearRequests();
    tb.Click("TopFrame/FindInfo");
    ASSERT_EQ(tb.Requests().size(), 1u);
    EXPECT_EQ(tb.Requests()[0].rfind("IRequestSender::RequestFindInfo(", 0), 0u) << tb.Requests()[0];
    tb.RightClick("TopFrame/HomeList");
    ASSERT_TRUE(tb.Shown(L"BlankMenuFrame"));
    EXPECT_TRUE(tb.Window("BlankMenuFrame/Find")->isVisible());
    EXPECT_FALSE(tb.Window("BlankMenuFrame/HomeInfo")->isVisible());

    // Without the scene object the combat-power rows stay empty; other rankings open no menu.
    tb.Wnd().ShowFrame(L"BlankMenuFrame", false, true);
    quenby::Heads().fightPowerScene = false;
    SelectTab(0);
    SelectTab(1);
    PageArrives(7, 0, 1);
    EXPECT_EQ(List()->getRowCount(), 0u);
    quenby::Heads().fightPowerScene = true;
    SelectTab(0);
    tb.Click("TopFrame/HomeList");
    tb.RightClick("TopFrame/HomeList");
    EXPECT_FALSE(tb.Shown(L"BlankMenuFrame"));

    // Without the ranking manager nothing is asked.
    quenby::Heads().rankingMgrPresent = false;
    tb.Sim().ClearRequests();
    SelectTab(2);
    tb.Click("TopFrame/NextPage");
    EXPECT_TRUE(tb.Requests().empty());
    tb.Click("TopFrame/Close");
    EXPECT_FALSE(tb.Shown(L"TopFrame"));
}

}  // namespace
