// The windows the character sheet opens: the point plan, the titles and the contribution.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/player/ContributeFrame.h"
#include "frames/player/PlayerPointFrame.h"
#include "frames/player/PlayerTitleFrame.h"
#include "quenby/SimItems.h"
#include "quenby/SimSheet.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Each test gets a fresh testbed; SetUp puts the sim in state 0, fills the demo sheet and
// registers the texts for hint ids 9123 and 30015, so Hinted can find a refusal by its text.
class SheetWindowsTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoSheet();
        tb.Sim().SetHintText(9123, L"还有点数");
        tb.Sim().SetHintText(30015, L"未拥有");
    }
    CEGUI::Window* W(const std::string& name) { return tb.Window(name); }
    std::wstring Text(const std::string& name) { return FromGuiString(W(name)->getText()); }
    // A request counts only when a recorded request string equals the text exactly, arguments
    // included.
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }
    bool Hinted(const std::wstring& text) {
        const auto hints = tb.Hints();
        return std::find(hints.begin(), hints.end(), text) != hints.end();
    }
    // Shows the sheet first so its button exists, then clears earlier requests so a test sees only
    // what the click and later steps send; a failed ASSERT here leaves only this helper, and the
    // test goes on.
    void OpenSheetAnd(const char* button) {
        tb.Wnd().ShowFrame(L"PlayerInfoFrame", true, true);
        tb.Sim().ClearRequests();
        ASSERT_TRUE(tb.Click(std::string("PlayerInfoFrame/") + button));
    }

    CTestbed tb;
};

// --- Point plan ----------------------------------------------------------------------------------

TEST_F(SheetWindowsTest, TheFreePlanEditsFivePointsAndKeepsThem) {
    // Free-plan trace from 2,1,1,0,1 with 0 left: IncButton2 (intellect) is refused, DecButton1
    // takes strength to 1 and leaves 1 point, DecButton2 is refused at intellect 0, and IncButton2
    // spends the point, giving 1,1,1,1,1.
    OpenSheetAnd("SetBtn");
    ASSERT_TRUE(tb.Shown(L"PlayerPointFrame"));
    // Stored 2, 1, 1, 0, 1 (strength, agility, constitution, intellect, tenacity): nothing left.
    EXPECT_EQ(Text("PlayerPointFrame/Strength"), L"2");
    EXPECT_EQ(Text("PlayerPointFrame/Agility"), L"1");
    EXPECT_EQ(Text("PlayerPointFrame/PointCount"), L"0");
    EXPECT_EQ(Text("PlayerPointFrame/Radio1"), L"力量型");
    EXPECT_FALSE(W("PlayerPointFrame/Radio3")->isVisible());
    tb.Click("PlayerPointFrame/IncButton2");  // nothing left: no change
    EXPECT_EQ(Text("PlayerPointFrame/Intellect"), L"0");
    tb.Click("PlayerPointFrame/DecButton1");
    tb.Click("PlayerPointFrame/DecButton2");  // intellect at 0: no change
    tb.Click("PlayerPointFrame/IncButton2");
    EXPECT_EQ(Text("PlayerPointFrame/Strength"), L"1");
    EXPECT_EQ(Text("PlayerPointFrame/Intellect"), L"1");
    tb.Click("PlayerPointFrame/KeepBtn");
    // The free plan sends 255 first, then the five weights in stored order; Radio2's ready plan
    // sends 2 in that place.
    EXPECT_TRUE(Requested("IRequestSender::SavePointPlan(255,1,1,1,1,1)"));
    EXPECT_FALSE(tb.Shown(L"PlayerPointFrame"));
}

TEST_F(SheetWindowsTest, KeepingWithPointsLeftIsRefusedAndAReadyPlanKeepsTheStoredWeights) {
    // 0xFF in all five weight slots makes the window count all 5 points as unspent.
    std::fill(quenby::Sheet().look.abyOwnWeights, quenby::Sheet().look.abyOwnWeights + 5, 0xFF);
    OpenSheetAnd("SetBtn");
    EXPECT_EQ(Text("PlayerPointFrame/PointCount"), L"5");
    tb.Click("PlayerPointFrame/KeepBtn");
    EXPECT_TRUE(Hinted(L"还有点数"));
    EXPECT_TRUE(tb.Shown(L"PlayerPointFrame"));
    // A ready plan shows its own amounts but keeps the stored free weights.
    auto* radio = dynamic_cast<CEGUI::RadioButton*>(W("PlayerPointFrame/Radio2"));
    radio->setSelected(true);
    EXPECT_EQ(Text("PlayerPointFrame/Constitution"), L"3");
    EXPECT_EQ(Text("PlayerPointFrame/PointCount"), L"0");
    EXPECT_TRUE(W("PlayerPointFrame/IncButton1")->isDisabled());
    tb.Click("PlayerPointFrame/KeepBtn");
    // The ready plan's shown amounts, such as constitution 3, are not sent; the five weights go as
    // zeros.
    EXPECT_TRUE(Requested("IRequestSender::SavePointPlan(2,0,0,0,0,0)"));
}

// --- Titles ----------------------------------------------------------------------------------

class TitlesTest : public SheetWindowsTest {
public:
    // Returns the window object itself, so a test can call its handlers directly.
    KZ::CPlayerTitleFrame* Titles() {
        return dynamic_cast<KZ::CPlayerTitleFrame*>(tb.Wnd().GetDlg(L"PlayerTitleFrame", true));
    }
    CEGUI::Listbox* List() { return dynamic_cast<CEGUI::Listbox*>(W("PlayerTitleFrame/Listbox")); }
    // Finds the row by item ID, not by position, because tabs filter the rows; clearing first
    // leaves exactly one row selected. A missing ID fails the test without stopping it.
    void Select(uint32_t titleId) {
        for (size_t i = 0; i < List()->getItemCount(); ++i)
            if (List()->getListboxItemFromIndex(i)->getID() == titleId) {
                List()->clearAllSelections();
                List()->setItemSelectState(i, true);
                return;
            }
        ADD_FAILURE() << "no title " << titleId;
    }
    // A window that is not a rich edit yields "?", so the comparison fails instead of
    // dereferencing null.
    std::wstring RichText(const char* name) {
        auto* edit = dynamic_cast<CEGUI::CRichEdit*>(W(std::string("PlayerTitleFrame/") + name));
        return edit ? edit->StreamOut() : L"?";
    }
    void Tab(size_t index) {
        dynamic_cast<CEGUI::TabControl*>(W("PlayerTitleFrame/TabCtrl"))->setSelectedTabAtIndex(index);
    }
};

TEST_F(TitlesTest, ListsTitlesWithTheirTimeAndEffect) {
    OpenSheetAnd("TitleButton");
    ASSERT_TRUE(tb.Shown(L"PlayerTitleFrame"));
    ASSERT_EQ(List()->getItemCount(), 5u);  // "无" and four titles
    EXPECT_EQ(List()->getListboxItemFromIndex(0)->getText(), ToGuiString(L"无"));
    // Title 3 shows its time, its effect and its description in three separate fields.
    Select(3);
    EXPECT_EQ(Text("PlayerTitleFrame/Listbox1"), L"永久");
    EXPECT_EQ(RichText("Listbox2"), L"体质+2");
    EXPECT_EQ(RichText("Listbox3"), L"踏入江湖的新人。");
    Select(9);  // not owned
    EXPECT_EQ(Text("PlayerTitleFrame/Listbox1"), L"48小时");
    Select(5);  // three days and five hours left
    // Only the day part is checked, since the hours left depend on when the test runs.
    EXPECT_EQ(Text("PlayerTitleFrame/Listbox1").substr(0, 2), L"3天");
    // A title whose time has passed shows nothing left.
    quenby::Items().heroInfo.titles[1].nExpiry = static_cast<int32_t>(std::time(nullptr)) - 100;
    tb.Publish(0x20081B);
    Select(5);
    EXPECT_EQ(Text("PlayerTitleFrame/Listbox1"), L"");
}

TEST_F(TitlesTest, ChangingTheShownTitle) {
    OpenSheetAnd("TitleButton");
    // Title 9 is not owned, so the change is refused with the hint and the window stays open.
    Select(9);
    tb.Click("PlayerTitleFrame/ChgButton");
    EXPECT_TRUE(Hinted(L"未拥有"));
    EXPECT_TRUE(tb.Shown(L"PlayerTitleFrame"));
    Select(5);
    tb.Click("PlayerTitleFrame/ChgButton");
    EXPECT_TRUE(Requested("IHero::SetShownTitle(1,0,5)"));
    EXPECT_FALSE(tb.Shown(L"PlayerTitleFrame"));
    // Nothing selected right after opening: the shown title is removed.
    tb.Click("PlayerInfoFrame/TitleButton");
    tb.Click("PlayerTitleFrame/ChgButton");
    EXPECT_TRUE(Requested("IHero::SetShownTitle(1,0,0)"));
}

TEST_F(TitlesTest, PointsBuyTitlesOfTheActivityTab) {
    OpenSheetAnd("TitleButton");
    EXPECT_FALSE(W("PlayerTitleFrame/ExChgButton")->isVisible());
    // Tab 5 shows the exchange button and keeps only the type-6 title under "无".
    Tab(5);
    ASSERT_TRUE(W("PlayerTitleFrame/ExChgButton")->isVisible());
    ASSERT_EQ(List()->getItemCount(), 2u);  // "无" and the type-6 title
    Select(8);
    EXPECT_FALSE(W("PlayerTitleFrame/ExChgButton")->isDisabled());
    tb.Click("PlayerTitleFrame/ExChgButton");
    EXPECT_TRUE(Requested("IHero::ExchangeTitle(8)"));
    // Too few points: the button stays off and a press sends nothing.
    tb.Sim().ClearRequests();
    quenby::Sheet().look.dwActivityB = 10;
    // Selecting another row and then 8 again makes the window re-check the points against the
    // lower figure.
    Select(0);
    Select(8);
    EXPECT_TRUE(W("PlayerTitleFrame/ExChgButton")->isDisabled());
    // Calling the handler directly skips the disabled button, so this checks that the handler
    // itself refuses.
    Titles()->OnExchangeClicked(CEGUI::WindowEventArgs(nullptr));
    EXPECT_FALSE(Requested("IHero::ExchangeTitle(8)"));
    // Tab 6 lists type 5.
    Tab(6);
    ASSERT_EQ(List()->getItemCount(), 2u);
    EXPECT_EQ(List()->getListboxItemFromIndex(1)->getID(), 9u);
}

TEST_F(TitlesTest, PartnerTitlesNeedAPartnerAndRefillsKeepOneNoneItem) {
    // The added sheet entry 125 is of type 3, and slot 2 of the record makes it owned; it still
    // stays out of the list until a partner id is set.
    quenby::Sheet().titles.push_back({125, 3, L"良缘", 0, 0, L""});
    STRU_HERO_INFO& info = quenby::Items().heroInfo;
    info.titles[2] = {125, 0};
    info.byTitleCount = 3;
    OpenSheetAnd("TitleButton");
    EXPECT_EQ(List()->getItemCount(), 5u);  // no partner: not listed
    info.nPartnerId = 42;
    tb.Publish(0x20081B);
    EXPECT_EQ(List()->getItemCount(), 6u);
    // A count past the record's entries is held to them.
    info.byTitleCount = 255;
    for (int i = 0; i < 20; ++i)
        tb.Publish(0x20081B);
    EXPECT_EQ(List()->getListboxItemFromIndex(0)->getText(), ToGuiString(L"无"));
    EXPECT_EQ(List()->getItemCount(), 6u);
}

// --- Contribution ----------------------------------------------------------------------------------

TEST(ContributionMarkup, TrimsTheTopicsTagsAsFarAsTheTextGoes) {
    struct Case {
        const wchar_t* topic;
        const wchar_t* markup;
    };
    // "<txt>师德来自带徒</txt>" keeps its text and gains a newline before the closing tag; a topic
    // without the tags, short or ten characters long, keeps no text, and an empty topic gives the
    // bare tags with no newline.
    const Case cases[] = {{L"", L"<txt></txt>"},
                          {L"<txt>师德来自带徒</txt>", L"<txt>师德来自带徒\n</txt>"},
                          {L"<txt></txt>", L"<txt>\n</txt>"},
                          {L"短文", L"<txt>\n</txt>"},
                          {L"0123456789", L"<txt>\n</txt>"}};
    for (const Case& c : cases)
        EXPECT_EQ(KZ::ContributionMarkup(c.topic), c.markup);
}

TEST_F(SheetWindowsTest, TheContributionWindowShowsTheFiguresInUse) {
    // Only fields 1 and 3 get figures; the other two stay empty.
    quenby::Sheet().contributionKinds = 0x05;  // kinds 1 and 3
    OpenSheetAnd("ContributeBTN");
    ASSERT_TRUE(tb.Shown(L"ContributeFrame"));
    EXPECT_EQ(Text("ContributeFrame/Progress1"), L"320");
    EXPECT_EQ(Text("ContributeFrame/Progress2"), L"");
    EXPECT_EQ(Text("ContributeFrame/Progress3"), L"12");
    EXPECT_EQ(Text("ContributeFrame/Progress4"), L"");
    // Its help link toggles the help window.
    tb.Click("ContributeFrame/Url");
    EXPECT_TRUE(tb.Shown(L"HelpDocFrame"));
}

}  // namespace
