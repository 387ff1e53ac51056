// The earlier edition's player view, in place of the current one: opened from the player menu when
// the game logic answers with message 313, five pages filled from the viewed player (worn items and
// consumables, estate, declared profile, character, vehicle), tooltips on its slots, and none of the
// current view's badges, extra values, model or buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "EarlyEdition.h"
#include "Mgr/GuiMgr.h"
#include "Testbed.h"
#include "edition-early/EarlySeeInfoFrame.h"
#include "frames/common/PlayerMenuFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "quenby/EarlySheet.h"
#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimSeeInfo.h"
#include "quenby/WorldLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// 313 answers the player menu's and the host's view requests; 0x20043E is the result message that
// acts only while the view is shown.
constexpr uint32_t kMsgPlayerInfo = 313;
constexpr uint32_t kMsgResult = 0x20043E;
// As a message value, kRefresh asks for a refill; any other value is taken as a hint id, such as
// 7020.
constexpr uintptr_t kRefresh = 0x80000000u;

// Each test builds its own edition and testbed, loads the demo view data and adds player 502 to
// the menu world with the 7020 text.
class EarlySeeInfoTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoEarlySeeInfo();
        STRU_MENU_PLAYER player;
        player.id = 502;
        player.name = L"白衣剑客";
        player.stateFlags = 0x20;
        quenby::MenuWorld().players[502] = player;
        tb.Sim().SetHintText(7020, L"对方不在线");
    }
    // A null here means the dialog named SeeInfoFrame is not the earlier edition's class.
    KZ::CEarlySeeInfoFrame* See() {
        return dynamic_cast<KZ::CEarlySeeInfoFrame*>(tb.Wnd().GetDlg(L"SeeInfoFrame", true));
    }
    CEGUI::Window* W(const std::string& name) { return tb.Window("SeeInfoFrame/" + name); }
    std::wstring Text(const std::string& name) { return FromGuiString(W(name)->getText()); }
    // A multi-line box ends its text with a line break of its own.
    std::wstring EditText(const std::string& name) {
        std::wstring text = Text(name);
        if (!text.empty() && text.back() == L'\n')
            text.pop_back();
        return text;
    }
    std::string Image(const std::string& name) { return W(name)->getProperty("Image").c_str(); }
    // Viewed() edits the same record the frame reads, so changes show after the next refresh or
    // page switch.
    quenby::SimViewedPlayer& Viewed() { return quenby::SeeInfo().players[502]; }
    // The view of player 502 as the game logic answers it.
    void Open() {
        // The id goes straight into the frame, so no request is sent before the refresh.
        See()->m_dwViewedId = 502;
        tb.Publish(kMsgPlayerInfo, kRefresh, 0);
    }
    void ShowPage(int page) { dynamic_cast<CEGUI::TabControl*>(W("TabCtrl"))->setSelectedTabAtIndex(page); }
    void Hover(const std::string& slot) {
        // Hover moves the mouse to the slot's centre, truncated to whole pixels: a slot from 100
        // to 141 gives 120.
        const CEGUI::Rectf r = W(slot)->getUnclippedOuterRect().get();
        tb.MoveMouse(static_cast<int>((r.left() + r.right()) / 2), static_cast<int>((r.top() + r.bottom()) / 2));
    }
    IItem* TipItem() {
        auto* tips = dynamic_cast<KZ::CTooltipsFrame*>(tb.Wnd().GetDlg(L"TooltipsFrame", false));
        // Null when the tooltip frame is absent or hidden, so a hidden tip's last item is never
        // read.
        return tips && tb.Shown(L"TooltipsFrame") ? tips->GetCurrentItem() : nullptr;
    }
    bool Requested(const std::string& prefix) {
        const auto requests = tb.Requests();
        // rfind with position 0 matches only at the start, so "IModelView::" catches every model
        // call.
        return std::any_of(requests.begin(), requests.end(),
                           [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
    }

    // Members are built in declaration order, so the edition exists before the testbed and is
    // destroyed after it.
    CEarlyEdition edition;
    CTestbed tb{CEarlyEdition::Assets()};
};

// AnswerWith makes the sim answer the menu's request with 313, so a single click goes through
// request, answer and opening.
TEST_F(EarlySeeInfoTest, ThePlayerMenusViewItemAsksAndTheAnswerOpensTheFilledView) {
    tb.Sim().AnswerWith("RequestPlayerInfo", kMsgPlayerInfo, kRefresh, 0);
    auto* menu = dynamic_cast<KZ::CPlayerMenuFrame*>(tb.Wnd().GetDlg(L"PlayerMenuFrame", true));
    ASSERT_NE(menu, nullptr);
    menu->SetTarget(502);
    tb.Wnd().ShowFrame(L"PlayerMenuFrame", true, true);
    ASSERT_TRUE(tb.Click("PlayerMenuFrame/Menu2"));
    EXPECT_TRUE(Requested("RequestPlayerInfo(502)"));
    ASSERT_NE(See(), nullptr) << "the earlier edition's view takes the name";
    ASSERT_TRUE(tb.Shown(L"SeeInfoFrame")) << "message 313 opens the view";
    EXPECT_EQ(See()->m_dwViewedId, 502u);
    // Shown for the first time, the worn items and consumables are already drawn.
    EXPECT_TRUE(W("EquipView")->isVisible());
    for (const char* page : {"HomeView", "MasterView", "PetView", "CarView"})
        EXPECT_FALSE(W(page)->isVisible()) << page;
    // The weapon, head and first consumable slots hold items in the demo data, while the feet slot
    // is empty.
    EXPECT_NE(Image("SlotWeapon"), "");
    EXPECT_NE(Image("SlotHead"), "");
    EXPECT_NE(Image("Consume0"), "");
    EXPECT_EQ(Image("SlotFeet"), "");
    // No model, badges, extra values or buttons.
    EXPECT_FALSE(Requested("IModelView::")) << "no model preview";
    // W returns null for a name absent from this edition's layout, so each listed part of the
    // current view must be missing.
    for (const char* name : {"Preview", "Button1", "Button15", "FreeImg1Text", "Application", "GiftBtn", "TalkBtn",
                             "TeamBtn", "FriendBtn", "VedioBtn", "Car", "Horoscope", "ChineseSize", "JZSkill_0",
                             "AmityImg1", "PKBtn", "Marry", "Price"})
        EXPECT_EQ(W(name), nullptr) << name;
}

TEST_F(EarlySeeInfoTest, TheHostsViewMessageNamesThePlayerAndTheAnswerOpensIt) {
    tb.Sim().AnswerWith("RequestSeeInfo", kMsgPlayerInfo, kRefresh, 0);
    // The host's view message carries the player id in its last argument; the sim answers
    // RequestSeeInfo the same way as the menu's request.
    tb.Mgr().WndProc(nullptr, 2581, 0, 502);
    EXPECT_TRUE(Requested("RequestSeeInfo(502)"));
    ASSERT_TRUE(tb.Shown(L"SeeInfoFrame"));
    EXPECT_EQ(See()->m_dwViewedId, 502u);
    EXPECT_NE(Image("SlotWeapon"), "");
}

// Message 313 opens or refreshes the view or shows a text; MSG_20043E does so only while it is shown.
TEST_F(EarlySeeInfoTest, TheAnswerAndResultMessagesByVisibilityAndValue) {
    // Each case starts from a chosen visibility, publishes one message and checks the frame's
    // visibility, a refill and the hint count.
    struct Case {
        const char* name;
        uint32_t message;
        bool visible;
        uintptr_t value;
        bool shownAfter, refreshed, hinted;
    };
    const Case cases[] = {
        {"313, hidden, refresh: shown and filled", kMsgPlayerInfo, false, kRefresh, true, true, false},
        {"313, shown, refresh: filled again", kMsgPlayerInfo, true, kRefresh, true, true, false},
        {"313, hidden, text: a hint only", kMsgPlayerInfo, false, 7020, false, false, true},
        {"313, shown, text: a hint only", kMsgPlayerInfo, true, 7020, true, false, true},
        {"20043E, hidden, refresh: ignored", kMsgResult, false, kRefresh, false, false, false},
        {"20043E, shown, refresh: filled again", kMsgResult, true, kRefresh, true, true, false},
        {"20043E, hidden, text: ignored", kMsgResult, false, 7020, false, false, false},
        {"20043E, shown, text: a hint", kMsgResult, true, 7020, true, false, true},
    };
    // Opened once so the frame exists with player 502 before its visibility is set case by case.
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.visible)
            tb.Wnd().ShowFrame(L"SeeInfoFrame", true, true);
        else
            tb.Wnd().HideFrameByName(L"SeeInfoFrame");
        // The weapon image is blanked first, so an image afterwards proves this very message
        // refilled the page.
        W("SlotWeapon")->setProperty("Image", "");
        const size_t hints = tb.Hints().size();
        tb.Publish(c.message, c.value, 0);
        EXPECT_EQ(tb.Shown(L"SeeInfoFrame"), c.shownAfter);
        EXPECT_EQ(Image("SlotWeapon") != "", c.refreshed);
        const auto after = tb.Hints();
        EXPECT_EQ(after.size(), hints + (c.hinted ? 1 : 0));
        // The guard keeps back() off an empty list when a hint was expected but none came.
        if (c.hinted && !after.empty()) {
            EXPECT_EQ(after.back(), L"对方不在线");
        }
    }
}

TEST_F(EarlySeeInfoTest, FivePagesShowTheViewedPlayer) {
    Open();
    // Switching the tab shows its page and hides the others; as the home checks further down show,
    // the page is filled from the current data when it is shown.
    ShowPage(KZ::CEarlySeeInfoFrame::HOME_PAGE);
    EXPECT_TRUE(W("HomeView")->isVisible());
    EXPECT_FALSE(W("EquipView")->isVisible());
    EXPECT_EQ(Text("HomeName"), L"白衣山庄");
    EXPECT_EQ(Text("HomeLv"), L"3阶家园");
    EXPECT_EQ(Text("Comfort"), L"268");
    EXPECT_EQ(Text("Firmness"), L"86%");
    EXPECT_EQ(Text("Wetness"), L"42%");
    EXPECT_EQ(Text("Visitors"), L"4/20");
    EXPECT_EQ(Text("VisitCount"), L"1357");
    EXPECT_EQ(Text("Weather"), L"小雨");

    ShowPage(KZ::CEarlySeeInfoFrame::MASTER_PAGE);
    EXPECT_TRUE(W("MasterView")->isVisible());
    EXPECT_EQ(Text("MasterName"), L"小白");
    EXPECT_EQ(Text("MasterAge"), L"24");
    EXPECT_EQ(Text("MasterSex"), L"女");
    EXPECT_EQ(EditText("MasterSign"), L"江湖路远，后会有期。");
    EXPECT_TRUE(W("MasterSign")->isDisabled()) << "the signature is shown, not edited";

    ShowPage(KZ::CEarlySeeInfoFrame::PET_PAGE);
    EXPECT_TRUE(W("PetView")->isVisible());
    EXPECT_EQ(Text("PetID"), L"502");
    EXPECT_EQ(Text("PetName"), L"白衣剑客");
    EXPECT_EQ(Text("PetSex"), L"男");
    EXPECT_EQ(Text("PetLV1"), L"42级");
    EXPECT_EQ(Text("GuildName"), L"青云阁");
    EXPECT_EQ(Text("PetBirth"), L"7");

    ShowPage(KZ::CEarlySeeInfoFrame::CAR_PAGE);
    EXPECT_TRUE(W("CarView")->isVisible());
    EXPECT_EQ(Text("CarTime"), L"无限");
    EXPECT_EQ(EditText("CarOverview"), Viewed().vehicle.strOverview);
    EXPECT_NE(Image("CarSlot0"), "");
    EXPECT_NE(Image("CarPortaritSlot"), "");
    EXPECT_NE(Image("CarOilSlot"), "");
    EXPECT_EQ(Image("CarSlot2"), "");

    // Time that runs out, then a player without vehicle or estate: nothing of the last one stays.
    Viewed().vehicle.dwRemainingSeconds = 3661;
    tb.Publish(kMsgResult, kRefresh, 0);
    EXPECT_EQ(Text("CarTime"), L"1小时1分1秒");
    Viewed().hasVehicle = false;
    // Without the vehicle flag and its bag, every vehicle text and slot image is blanked rather
    // than left from the last fill.
    Viewed().bags.erase(kVehicleBag);
    tb.Publish(kMsgResult, kRefresh, 0);
    EXPECT_EQ(Text("CarTime"), L"");
    EXPECT_EQ(EditText("CarOverview"), L"");
    EXPECT_EQ(Image("CarSlot0"), "");
    Viewed().hasHome = false;
    // hasHome is read when the page is shown, without a refresh message, and a player without an
    // estate shows 无 with the other fields empty.
    ShowPage(KZ::CEarlySeeInfoFrame::HOME_PAGE);
    EXPECT_EQ(Text("HomeName"), L"无");
    EXPECT_EQ(Text("HomeLv"), L"");
    EXPECT_EQ(Text("Visitors"), L"");

    // A player the game logic no longer knows leaves the page as it was.
    quenby::SeeInfo().players.erase(502);
    // An unknown id with its record erased keeps both the page and its last texts.
    See()->m_dwViewedId = 777;
    tb.Publish(kMsgPlayerInfo, kRefresh, 0);
    EXPECT_EQ(Text("HomeName"), L"无");
    EXPECT_TRUE(W("HomeView")->isVisible());

    // Closing goes back to the first page.
    ASSERT_TRUE(tb.Click("SeeInfoFrame/CloseButton"));
    EXPECT_FALSE(tb.Shown(L"SeeInfoFrame"));
    quenby::FillDemoEarlySeeInfo();
    Open();
    EXPECT_TRUE(W("EquipView")->isVisible());
    EXPECT_FALSE(W("HomeView")->isVisible());
}

// Hovering a filled slot shows a tip carrying that slot's item; an empty slot or leaving the slot
// hides it, on both the equipment and vehicle pages.
TEST_F(EarlySeeInfoTest, SlotsShowTheirItemsTipAndHighlightOnClicks) {
    Open();
    Hover("SlotWeapon");
    ASSERT_NE(TipItem(), nullptr);
    EXPECT_EQ(TipItem()->GetTypeId(), 101000101u);
    Hover("Consume0");
    ASSERT_NE(TipItem(), nullptr);
    EXPECT_EQ(TipItem()->GetTypeId(), 1002001u);
    Hover("SlotFeet");
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame")) << "an empty slot hides the tip";

    ShowPage(KZ::CEarlySeeInfoFrame::CAR_PAGE);
    Hover("CarSlot1");
    ASSERT_NE(TipItem(), nullptr);
    EXPECT_EQ(TipItem()->GetTypeId(), 320002u);
    Hover("CarOilSlot");
    ASSERT_NE(TipItem(), nullptr);
    EXPECT_EQ(TipItem()->GetTypeId(), 320007u);
    Hover("CarSlot2");
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    // CarSlot3 holds an item in the demo data, though CarSlot2 before it is empty.
    Hover("CarSlot3");
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    Hover("CarTime");
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame")) << "leaving the slot hides the tip";

    // The click event is fired on the slot itself with the left button, so no mouse position is
    // involved, and the slot's frame lights up.
    CEGUI::MouseEventArgs left(W("CarSlot0"));
    left.button = CEGUI::LeftButton;
    W("CarSlot0")->fireEvent(CEGUI::Window::EventMouseClick, left);
    EXPECT_EQ(W("CarSlot0")->getProperty("FrameEnabled"), "true");
}

TEST_F(EarlySeeInfoTest, ViewDataOfTheCurrentEditionIsNotTheEarlierViewsConcern) {
    // The current edition's view data (badges and extra values) neither opens nor changes the view.
    const int32_t extras[6] = {126, 80, 35, 0, 12, 250};
    std::vector<uint8_t> record = quenby::PackViewData({{101, 3600}, {119, 15}}, extras);
    See()->m_dwViewedId = 502;
    tb.Sim().Hero().seeInfo = true;
    // The record's address travels as the message value, and the vector stays alive until the
    // publish returns.
    tb.Publish(0x200446, 2, reinterpret_cast<uintptr_t>(record.data()));
    EXPECT_FALSE(tb.Shown(L"SeeInfoFrame"));
    EXPECT_TRUE(See()->ShownBadges().empty());
    EXPECT_EQ(See()->ExtraValue(0), 0);
}

}  // namespace
