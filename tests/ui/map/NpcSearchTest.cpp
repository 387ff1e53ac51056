// The NPC search: what opening lists, substring searches over maps 1 to 56, the walk to a chosen row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/team/GuideMapFrame.h"
#include "frames/team/NpcSearchFrame.h"
#include "quenby/SimMaps.h"
#include "quenby/SimNpc.h"
#include "tolvane/MapMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// SetUp leaves the hero on map 2 and adds two NPCs on map 56 at the same place (3, 4). One is 5601
// with a name; the other is 5602, whose bLoaded is false, so searches leave it out.
class NpcSearchTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::LoadGuideWorld();
        // An NPC of map 56 and one whose resource is not loaded.
        STRU_NPC_PLACE far;
        far.wNpcId = 5601;
        far.x = 3;
        far.y = 4;
        quenby::MapGuide().npcs[56].push_back(far);
        quenby::NpcServices().npcs[5601].strName = L"边关掌柜";
        // The copy keeps far's map and position, so only the id tells the two NPCs apart.
        STRU_NPC_PLACE unloaded = far;
        unloaded.wNpcId = 5602;
        quenby::MapGuide().npcs[56].push_back(unloaded);
        quenby::NpcServices().npcs[5602].strName = L"隐士掌柜";
        quenby::NpcServices().npcs[5602].bLoaded = false;
        GetGlobalMapMgr()->ChangeMap(2, 0);
    }
    // Called after ShowFrame, so the cast is null only if the dialog is not a CNpcSearchFrame.
    KZ::CNpcSearchFrame* Open() {
        tb.Wnd().ShowFrame(L"NpcSearchFrame", true, true);
        return dynamic_cast<KZ::CNpcSearchFrame*>(tb.Wnd().GetDlg(L"NpcSearchFrame", false));
    }
    // Collects the result texts in list order, as "title: name" or a bare name, so a comparison
    // checks both the matches and their order.
    std::vector<std::wstring> Texts(const KZ::CNpcSearchFrame& search) {
        std::vector<std::wstring> texts;
        for (const KZ::STRU_NPC_SEARCH_RESULT& r : search.Results())
            texts.push_back(r.text);
        return texts;
    }
    CTestbed tb;
};

TEST_F(NpcSearchTest, OpeningListsTheHerosMapAndSearchesCoverMapsOneToFiftySix) {
    KZ::CNpcSearchFrame* search = Open();
    ASSERT_NE(search, nullptr);
    // Opening lists only the hero's map 2. In each row, column 1 holds the map name and column 2
    // the coordinates in "( x , y )" form.
    EXPECT_EQ(Texts(*search), (std::vector<std::wstring>{L"铁匠: 赵铁匠", L"孙婆婆"}));
    auto* list = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("NpcSearchFrame/ScripList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getRowCount(), 2u);
    EXPECT_EQ(std::string(list->getItemAtGridReference(CEGUI::MCLGridRef(0, 1))->getText().c_str()), "落霞村");
    EXPECT_EQ(std::string(list->getItemAtGridReference(CEGUI::MCLGridRef(0, 2))->getText().c_str()), "( 10 , 10 )");

    struct Case {
        std::wstring text;
        std::vector<std::wstring> found;
    };
    // An empty key lists every loaded NPC of maps 1 to 56: 5601 of map 56 is included and 5602
    // left out. A key matches names or titles, and an NPC matching both appears once. No match
    // gives an empty list and zero rows.
    const std::vector<Case> cases = {
        {L"", {L"杂货商人: 王掌柜", L"药师: 李大夫", L"陈捕头", L"说书人", L"铁匠: 赵铁匠", L"孙婆婆", L"船夫: 渡口船夫",
               L"杂货商人: 钱掌柜", L"边关掌柜"}},
        {L"掌柜", {L"杂货商人: 王掌柜", L"杂货商人: 钱掌柜", L"边关掌柜"}},  // names, the unloaded one left out
        {L"商人", {L"杂货商人: 王掌柜", L"杂货商人: 钱掌柜"}},              // titles
        {L"铁匠", {L"铁匠: 赵铁匠"}},                                      // name and title: listed once
        {L"无此人", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToGuiString(c.text).c_str()));
        tb.Window("NpcSearchFrame/KeyTxt")->setText(ToGuiString(c.text));
        ASSERT_TRUE(tb.Click("NpcSearchFrame/SearchBtn"));
        EXPECT_EQ(Texts(*search), c.found);
        EXPECT_EQ(list->getRowCount(), c.found.size());
    }
    // Item mode changes only the label; the search still looks for NPCs, also on Enter.
    tb.Click("NpcSearchFrame/Check2");
    EXPECT_EQ(std::string(tb.Window("NpcSearchFrame/Tit2")->getText().c_str()), "输入物品名");
    tb.Window("NpcSearchFrame/KeyTxt")->setText(ToGuiString(L"船"));
    tb.Window("NpcSearchFrame/KeyTxt")->activate();
    tb.Key(28);
    EXPECT_EQ(Texts(*search), std::vector<std::wstring>{L"船夫: 渡口船夫"});
}

TEST_F(NpcSearchTest, GoToWalksToTheChosenRowOnly) {
    KZ::CNpcSearchFrame* search = Open();
    ASSERT_NE(search, nullptr);
    // Keeps only requests that begin with "IHero::WalkToMapNpc"; rfind from position 0 is a prefix
    // test.
    auto walks = [this] {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.rfind("IHero::WalkToMapNpc", 0) == 0)
                out.push_back(r);
        return out;
    };
    ASSERT_TRUE(tb.Click("NpcSearchFrame/GotoBtn"));
    EXPECT_TRUE(walks().empty()) << "no row chosen";
    auto* list = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("NpcSearchFrame/ScripList"));
    // MCLGridRef(1, 0) is row 1, which is 孙婆婆 of map 2, so the walk goes to map 2, NPC 2002.
    list->setItemSelectState(CEGUI::MCLGridRef(1, 0), true);
    tb.RightClick("NpcSearchFrame/GotoBtn");
    EXPECT_TRUE(walks().empty()) << "the right button does nothing";
    tb.Click("NpcSearchFrame/GotoBtn");
    EXPECT_EQ(walks(), std::vector<std::string>{"IHero::WalkToMapNpc(2,2002)"});
    // The close button, like Goto, reacts to the left button only.
    tb.RightClick("NpcSearchFrame/CloseButton");
    EXPECT_TRUE(tb.Shown(L"NpcSearchFrame"));
    tb.Click("NpcSearchFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"NpcSearchFrame"));
}

TEST_F(NpcSearchTest, TheGuideMapsFindButtonOpensItOverTheMapAndClosesIt) {
    GetGlobalMapMgr()->ChangeMap(1, 0);
    tb.Wnd().ShowFrame(L"GuideMapFrame", true, true);
    ASSERT_TRUE(tb.Click("GuildMapFrame/FindButton"));
    ASSERT_TRUE(tb.Shown(L"NpcSearchFrame"));
    const CEGUI::Rectf map = tb.Window("GuideMapFrame")->getUnclippedOuterRect().get();
    const CEGUI::Rectf search = tb.Window("NpcSearchFrame")->getUnclippedOuterRect().get();
    // The search window opens centred on the guide map, with the centres equal on both axes. A
    // second FindButton click closes it.
    EXPECT_FLOAT_EQ(search.left() + search.getWidth() / 2, map.left() + map.getWidth() / 2);
    EXPECT_FLOAT_EQ(search.top() + search.getHeight() / 2, map.top() + map.getHeight() / 2);
    tb.Click("GuildMapFrame/FindButton");
    EXPECT_FALSE(tb.Shown(L"NpcSearchFrame"));
    // Hiding the map closes the search too.
    tb.Click("GuildMapFrame/FindButton");
    tb.Wnd().ShowFrame(L"GuideMapFrame", false, true);
    EXPECT_FALSE(tb.Shown(L"NpcSearchFrame"));
}

}  // namespace
