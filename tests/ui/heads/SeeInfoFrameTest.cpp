// The player view: opened from the player menu and filled by the view data, its badges, equipment,
// model and extra values, the profile page, the slot highlight and tooltips, and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/ManagerParts.h"
#include "Recorder.h"
#include "Testbed.h"
#include "frames/heads/SeeInfoFrame.h"
#include "quenby/Account.h"
#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimSeeInfo.h"
#include "quenby/SimSheet.h"
#include "quenby/SimWorld.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Tests the player view window. The fixture loads demo view data, names player 502 in the menu
// world and registers the not-found hint. Answer packs badges and six extra values into a record,
// as the game logic does when it answers a view request. The frame accepts that record only while
// the hero's seeInfo flag is set. It bounds the badges by the button pool and the record's room,
// and fills equipment, model, extra percentages and, on tab 1, the profile. Tests open the view
// through the player menu, the host window message or by setting m_dwViewedId directly, then check
// texts, badges, tooltips, slot highlights and the requests and messages the buttons send.
class SeeInfoFrameTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoSeeInfo();
        STRU_MENU_PLAYER player;
        player.id = 502;
        player.name = L"白衣剑客";
        player.stateFlags = 0x20;
        quenby::MenuWorld().players[502] = player;
        tb.Sim().SetHintText(9008, L"找不到该玩家");
    }
    KZ::CSeeInfoFrame* See() { return dynamic_cast<KZ::CSeeInfoFrame*>(tb.Wnd().GetDlg(L"SeeInfoFrame", true)); }
    CEGUI::Window* W(const std::string& name) { return tb.Window("SeeInfoFrame/" + name); }
    std::wstring Text(const std::string& name) { return FromGuiString(W(name)->getText()); }
    // The view data for player 502 as the game logic answers the request.
    void Answer(const std::vector<std::pair<uint8_t, int32_t>>& badges, uint8_t count, const int32_t* extras = nullptr) {
        static const int32_t kNone[6] = {};
        record = quenby::PackViewData(badges, extras ? extras : kNone);
        tb.Sim().Hero().seeInfo = true;
        tb.Publish(0x200446, count, reinterpret_cast<uintptr_t>(record.data()));
    }
    void Open(const std::vector<std::pair<uint8_t, int32_t>>& badges = {}) {
        // Sets the viewed id directly, skipping the menu request, and claims exactly as many
        // entries as the badge list holds.
        See()->m_dwViewedId = 502;
        Answer(badges, static_cast<uint8_t>(badges.size()));
    }
    // Counts the visible buttons in the fifteen-button badge pool.
    int VisibleBadges() {
        int n = 0;
        for (int i = 1; i <= 15; ++i)
            n += W("Button" + std::to_string(i))->isVisible() ? 1 : 0;
        return n;
    }
    // Tab index 1 is the profile page.
    void ShowProfile() { dynamic_cast<CEGUI::TabControl*>(W("TabCtrl"))->setSelectedTabAtIndex(1); }
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }

    CTestbed tb;
    std::vector<uint8_t> record;
};

TEST_F(SeeInfoFrameTest, ThePlayerMenuAsksForTheViewAndTheAnswerShowsIt) {
    const int32_t extras[6] = {126, 80, 35, 0, 4, 1000};
    std::vector<uint8_t> data = quenby::PackViewData({{101, 3600}, {119, 15}}, extras);
    // The sim answers the info request by publishing the view message with this record, so the
    // menu click alone leads to the shown frame.
    tb.Sim().AnswerWith("RequestPlayerInfo", 0x200446, 2, reinterpret_cast<uintptr_t>(data.data()));
    tb.Wnd().ShowFrame(L"HeadFrame", true, true);
    // The packed first argument and player id 502 open the player menu for 502 over the head
    // frame.
    tb.Publish(0x200802, (300u << 16) | 200u, 502);
    ASSERT_TRUE(tb.Shown(L"PlayerMenuFrame"));
    ASSERT_TRUE(tb.Click("PlayerMenuFrame/Menu2"));
    EXPECT_TRUE(Requested("IHero::SetSeeInfo(1)"));
    EXPECT_TRUE(Requested("RequestPlayerInfo(502)"));
    ASSERT_TRUE(tb.Shown(L"SeeInfoFrame")) << "the answer shows the view";
    EXPECT_EQ(See()->m_dwViewedId, 502u);
    // Shown for the first time, the view is already filled.
    EXPECT_EQ(Text("FreeImg1Text"), L"13%") << "126 tenths round to 13 with a percent sign";
    EXPECT_EQ(Text("FreeImg4Text"), L"0%");
    EXPECT_EQ(Text("FreeImg6Text"), L"100%");
    EXPECT_EQ(VisibleBadges(), 2);
    // Bonus ids 101 and 119 show as badge kinds 1 and 19. Kind 19's template takes the value 15,
    // and kind 1's keeps no %d.
    EXPECT_EQ(FromGuiString(See()->ShownBadges().at(19)->getTooltipText()), L"击败15名对手");
    EXPECT_EQ(FromGuiString(See()->ShownBadges().at(1)->getTooltipText()).find(L"%d"), std::wstring::npos);
    EXPECT_TRUE(W("EquipView")->isVisible());
    EXPECT_FALSE(W("MasterView")->isVisible());
    EXPECT_TRUE(Requested("IModelView::SetModel(10019001)"));
}

TEST_F(SeeInfoFrameTest, TheHostsViewMessageNamesThePlayer) {
    const int32_t extras[6] = {};
    std::vector<uint8_t> data = quenby::PackViewData({{101, 60}}, extras);
    tb.Sim().AnswerWith("RequestSeeInfo", 0x200446, 1, reinterpret_cast<uintptr_t>(data.data()));
    // The host window message carries the player id in its last argument; the frame must request
    // that player and view them.
    tb.Mgr().WndProc(nullptr, 2581, 0, 502);
    EXPECT_TRUE(Requested("RequestSeeInfo(502)"));
    EXPECT_EQ(See()->m_dwViewedId, 502u) << "the view shows the player the message names";
    ASSERT_TRUE(tb.Shown(L"SeeInfoFrame"));
    EXPECT_EQ(Text("FreeImg1Text"), L"0%") << "the named player's equipment page is drawn";
}

TEST_F(SeeInfoFrameTest, BadgesFillTheButtonsInReadingOrderUpToFifteen) {
    // Kinds 40..59 get badge records, and bonus id kind+100 maps to each kind's icon.
    for (uint16_t kind = 40; kind < 60; ++kind) {
        quenby::SeeInfo().badges[kind] = STRU_BADGE_RECORD{L"", L"徽章" + std::to_wstring(kind)};
        quenby::Sheet().bonuses[static_cast<uint16_t>(kind + 100)].wIconId = kind;
    }
    std::vector<std::pair<uint8_t, int32_t>> sixteen;
    for (uint8_t kind = 40; kind < 56; ++kind)
        sixteen.push_back({static_cast<uint8_t>(kind + 100), 0});
    // Sixteen badges meet fifteen buttons: the last kind gets none, and buttons are taken in order
    // from Button1.
    Open(sixteen);
    EXPECT_EQ(VisibleBadges(), 15);
    EXPECT_EQ(See()->ShownBadges().count(55), 0u) << "the sixteenth has no button left";
    EXPECT_EQ(See()->ShownBadges().at(40), W("Button1")) << "the first badge takes the top-left button";
    EXPECT_EQ(See()->ShownBadges().at(41), W("Button2"));

    // A kind shown twice replaces only the tooltip; a view without badges frees all fifteen.
    Open({{140, 0}, {140, 0}, {141, 0}});
    // The repeated kind 140 reuses its button, so only two buttons are visible.
    EXPECT_EQ(VisibleBadges(), 2);
    Open({});
    EXPECT_EQ(VisibleBadges(), 0);
    // Filling all fifteen again shows that the empty view returned every button to the pool.
    Open(sixteen);
    EXPECT_EQ(VisibleBadges(), 15) << "clearing returned every button to the pool";

    // Kind 30 keeps its template while the hero's look byte 5 is 0; kinds 19..21 take the value.
    quenby::SeeInfo().badges[30] = STRU_BADGE_RECORD{L"", L"等级%d：%d"};
    quenby::Sheet().bonuses[130].wIconId = 30;
    quenby::Sheet().look.byLevel = 0;
    // At level 0 the template stays as written. Once level 3 is set, the value 5 and the figure
    // stored under (3, 5) replace the two placeholders.
    Open({{130, 5}});
    EXPECT_EQ(FromGuiString(See()->ShownBadges().at(30)->getTooltipText()), L"等级%d：%d");
    quenby::Sheet().look.byLevel = 3;
    quenby::SeeInfo().figures[{3, 5}] = 77;
    Open({{130, 5}});
    EXPECT_EQ(FromGuiString(See()->ShownBadges().at(30)->getTooltipText()), L"等级5：77");
    // An id without a record or a kind without a badge shows nothing.
    quenby::Sheet().bonuses[120].wIconId = 99;
    // Id 250 has no bonus record, and id 120 maps to kind 99, which has no badge; neither takes a
    // button.
    Open({{250, 1}, {120, 1}});
    EXPECT_EQ(VisibleBadges(), 0);
}

TEST_F(SeeInfoFrameTest, ACountPastTheRecordsRoomIsBoundedAndUnaskedDataIgnored) {
    See()->m_dwViewedId = 502;
    const int32_t extras[6] = {10, 20, 30, 40, 50, 60};
    // Entries past the 32 that fit would be read from the extra values and beyond the record.
    Answer({{101, 1}, {119, 2}}, 255, extras);
    EXPECT_EQ(VisibleBadges(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(See()->ExtraValue(i), extras[i]);

    tb.Wnd().HideFrameByName(L"SeeInfoFrame");
    tb.Sim().Hero().seeInfo = false;
    // The same record, published after hiding the frame and with seeInfo cleared, must not show
    // it.
    tb.Publish(0x200446, 1, reinterpret_cast<uintptr_t>(record.data()));
    EXPECT_FALSE(tb.Shown(L"SeeInfoFrame")) << "view data the hero did not ask for is ignored";
}

TEST_F(SeeInfoFrameTest, TheProfilePageShowsTheDeclaredValues) {
    std::vector<STRU_REGION_ENTRY>& provinces = quenby::Account().provinces;
    // The provinces get ids 1 and 2. Cities are keyed by province id, and only id 2 has a list.
    provinces.assign(2, STRU_REGION_ENTRY{});
    provinces[0].wId = 1;
    provinces[0].szName[0] = u'京';
    provinces[1].wId = 2;
    provinces[1].szName[0] = u'沪';
    quenby::Account().cities[2].assign(1, STRU_REGION_ENTRY{});
    quenby::Account().cities[2][0].szName[0] = u'浦';
    struct Case {
        uint8_t age, sex, signs, province;
        uint16_t city;
        const wchar_t *age_text, *sex_text, *star, *animal, *province_text, *city_text;
    } cases[] = {
        {17, 0, 0x3B, 1, 0, L"花季", L"男", L"双子", L"狗", L"沪", L"浦"},
        {18, 1, 0x00, 1, 5, L"18", L"女", L"空", L"空", L"沪", L""},
        {40, 2, 0xCC, 2, 0, L"40", L"未知", L"双鱼", L"猪", L"", L""},
        {30, 7, 0xD1, 0, 0, L"30", L"女", L"空", L"鼠", L"京", L""},
    };
    Open();
    ShowProfile();
    // The cases show byProvince used as a position in the list: 0 gives the first entry, 1 the
    // second (whose id 2 selects the city list), and 2 is past the end, giving empty text. A city
    // index past its list, such as 5, also gives empty text. Age 17 shows a word instead of the
    // number.
    for (const Case& c : cases) {
        STRU_PERSONAL_INFO& p = quenby::SeeInfo().players[502].profile;
        p.byAge = c.age;
        p.bySex = c.sex;
        p.bySigns = c.signs;
        p.byProvince = c.province;
        p.wCity = c.city;
        // Publishing this message after each change is what redraws the profile page.
        tb.Publish(0x20043E, 0x80000000u);
        SCOPED_TRACE(c.age);
        EXPECT_EQ(Text("MasterAge"), c.age_text);
        EXPECT_EQ(Text("MasterSex"), c.sex_text);
        EXPECT_EQ(Text("Horoscope"), c.star);
        EXPECT_EQ(Text("ChineseSize"), c.animal);
        EXPECT_EQ(Text("MasterProvince"), c.province_text);
        // The previous case left the city text empty, which is exactly what is expected here.
        if (c.province == 0)
            EXPECT_EQ(Text("MasterCity"), c.city_text) << "a province without a city list keeps the city";
        else
            EXPECT_EQ(Text("MasterCity"), c.city_text);
    }
    EXPECT_EQ(Text("MasterName"), L"小白");
    EXPECT_EQ(Text("PetID"), L"502");
    EXPECT_EQ(Text("PetName"), L"白衣剑客");
    EXPECT_EQ(Text("PetLV1"), L"42级");
    EXPECT_EQ(Text("GuildName"), L"青云阁");
    EXPECT_EQ(Text("PetBirth"), L"7");
    EXPECT_EQ(Text("Marry"), L"已婚");
    EXPECT_EQ(Text("Price"), L"VIP");
    EXPECT_EQ(Text("PetLv"), L"无") << "no name for the player's skill-table id";
    EXPECT_TRUE(dynamic_cast<CEGUI::ToggleButton*>(W("PKBtn"))->isSelected());
    // Not a friend: the friendship picture hides and the PK flag moves up into its place.
    EXPECT_FALSE(W("AmityImg1")->isVisible());
    EXPECT_EQ(W("PKBtn")->getYPosition(), W("AmityImg1")->getYPosition());
}

TEST_F(SeeInfoFrameTest, SlotsHighlightOnLeftClicksAndShowTheirItems) {
    Open();
    // The press itself: the tip a hover opens beside the cursor is not in the way.
    auto press = [&](const std::string& slot, CEGUI::MouseButton button) {
        CEGUI::MouseEventArgs args(W(slot));
        args.button = button;
        W(slot)->fireEvent(CEGUI::Window::EventMouseClick, args);
    };
    press("SlotWeapon", CEGUI::LeftButton);
    // A left click sets FrameEnabled on the pressed slot and clears it on the slot pressed before.
    EXPECT_EQ(W("SlotWeapon")->getProperty("FrameEnabled"), "true");
    press("SlotHead", CEGUI::LeftButton);
    EXPECT_EQ(W("SlotWeapon")->getProperty("FrameEnabled"), "false");
    EXPECT_EQ(W("SlotHead")->getProperty("FrameEnabled"), "true");
    press("SlotWeapon", CEGUI::RightButton);
    EXPECT_EQ(W("SlotWeapon")->getProperty("FrameEnabled"), "false") << "the right button does nothing";

    // Moves the simulated mouse to the slot's centre, so the tooltip appears through the real
    // hover path.
    auto hover = [&](const std::string& slot) {
        const CEGUI::Rectf r = W(slot)->getUnclippedOuterRect().get();
        tb.MoveMouse(static_cast<int>((r.left() + r.right()) / 2), static_cast<int>((r.top() + r.bottom()) / 2));
    };
    hover("SlotWeapon");
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    hover("SlotFeet");
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame")) << "an empty slot hides the tip";
    hover("Consume0");
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
}

TEST_F(SeeInfoFrameTest, ButtonsActOnTheViewedPlayer) {
    CRecorder recorder;
    // The recorder catches the two messages the video button can publish.
    GetGlobalMsgPublisherPtr()->Subscribe(0x2007F2, &recorder);
    GetGlobalMsgPublisherPtr()->Subscribe(0x2007F4, &recorder);
    Open();
    ASSERT_TRUE(tb.Click("SeeInfoFrame/Application"));
    // The guild application sends 31 together with the hero's own id.
    EXPECT_TRUE(Requested("IGuildMgr::ApplyToGuild(31," + std::to_string(tb.Sim().Hero().id) + ")"));
    tb.Sim().State().subState = 0;
    // With subState 0 and the player present in the world, the button publishes 0x2007F2 with the
    // viewed id. Flags 0x08 switch it to 0x2007F4, and a missing player shows the not-found hint
    // instead.
    ASSERT_TRUE(tb.Click("SeeInfoFrame/VedioBtn"));
    ASSERT_FALSE(recorder.got.empty());
    EXPECT_EQ(recorder.got.back(), (CRecorder::Msg{0x2007F2, 0, 502}));
    quenby::World().players[502].stateFlags = 0x08;
    ASSERT_TRUE(tb.Click("SeeInfoFrame/VedioBtn"));
    EXPECT_EQ(recorder.got.back(), (CRecorder::Msg{0x2007F4, 0, 502}));
    quenby::World().players.erase(502);
    ASSERT_TRUE(tb.Click("SeeInfoFrame/VedioBtn"));
    const auto hints = tb.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), L"找不到该玩家"), hints.end());
    // The recorder is a local, so it is unsubscribed before the test ends and the global publisher
    // keeps no pointer to it.
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);

    // Selecting the profile tab first shows that closing resets the tab.
    ShowProfile();
    ASSERT_TRUE(tb.Click("SeeInfoFrame/CloseButton"));
    EXPECT_FALSE(tb.Shown(L"SeeInfoFrame"));
    EXPECT_EQ(dynamic_cast<CEGUI::TabControl*>(W("TabCtrl"))->getSelectedTabIndex(), 0u) << "closing selects tab 0";
}

}  // namespace
