// Role creation: races from the registration table, looks and poses on the preview, the name rules
// and the request, and where the window leads after a creation or back.
#include <gtest/gtest.h>

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/login/CreateRoleFrame.h"
#include "quenby/Account.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CCreateRoleFrame;

class CreateRoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        quenby::FillDemoAccount();
        // A race of another kind and one above the icons get no icon.
        quenby::Account().races[4] = {4, 104, L"", 7, 0, L"", L""};
        quenby::Account().races[14] = {14, 114, L"", 1, 0, L"", L""};
        for (uint32_t id : {18001u, 18010u, 18020u})
            tb.Sim().SetHintText(id, L"hint " + std::to_wstring(id));
    }
    CCreateRoleFrame* Frame() { return dynamic_cast<CCreateRoleFrame*>(tb.Wnd().GetDlg(L"CreateRoleFrame", false)); }
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }
    bool Enabled(const char* name) { return !tb.Window(std::string("CreateRoleFrame/") + name)->isDisabled(); }
    bool HintShown(uint32_t id) {
        const auto hints = tb.Hints();
        return std::find(hints.begin(), hints.end(), L"hint " + std::to_wstring(id)) != hints.end();
    }

    CTestbed tb;
};

TEST_F(CreateRoleTest, OpeningShowsTheFirstRaceWithItsPreviewAndOverlay) {
    ASSERT_TRUE(CCreateRoleFrame::Open(true));
    ASSERT_TRUE(tb.Shown(L"CreateRoleFrame"));
    EXPECT_TRUE(Frame()->IsNoRole());
    EXPECT_EQ(Frame()->GetRace(), 1);
    EXPECT_TRUE(Requested("IModelView::SetModel(101)"));
    EXPECT_TRUE(Requested("IModelView::SetModelParams(101,7)"));
    EXPECT_TRUE(Requested("IModelView::SetPartIds(510,610)"));
    EXPECT_TRUE(Requested("IModelView::SetPartColours(4286595104,4279246896,-1)"));
    EXPECT_TRUE(Requested("IModelView::SetVisible(1)"));
    // 1024 x 768: the larger overlay place.
    EXPECT_EQ(quenby::Account().overlay[1], L"pic/race/big1.png");
    EXPECT_EQ(quenby::Account().overlayDest[1][0], 191);
    EXPECT_EQ(quenby::Account().overlayDest[1][3], 608);
    // Races listed: 1..3 carry their id; kind 7 and id 14 got none.
    EXPECT_EQ(tb.Window("CreateRoleFrame/DescBGSub3")->getID(), 3u);
    EXPECT_EQ(tb.Window("CreateRoleFrame/DescBGSub4")->getID(), 0u);
    // Hiding clears the overlay pictures and hides the preview.
    tb.Wnd().ShowFrame(L"CreateRoleFrame", false, false);
    EXPECT_TRUE(quenby::Account().overlay[0].empty());
    EXPECT_TRUE(quenby::Account().overlay[1].empty());
}

TEST_F(CreateRoleTest, RacesLooksAndPoses) {
    CCreateRoleFrame::Open(false);
    EXPECT_FALSE(Enabled("StandBtn"));
    EXPECT_FALSE(Enabled("Image1Btn"));
    tb.Click("CreateRoleFrame/Image3Btn");
    EXPECT_EQ(Frame()->GetLook(), 2);
    EXPECT_FALSE(Enabled("Image3Btn"));
    EXPECT_TRUE(Enabled("Image1Btn"));
    EXPECT_TRUE(Requested("IModelView::SetPartIds(512,612)"));

    // Attack turns the model once unless it already faces 2 or 6.
    struct Case {
        const char* button;
        uint8_t facing;
        uint8_t pose;
        bool turns;
    };
    for (const Case& c : {Case{"AttackBtn", 0, 5, true}, Case{"MethodBtn", 2, 11, false},
                          Case{"MethodBtn", 6, 11, false}, Case{"RushBtn", 0, 3, false}}) {
        SCOPED_TRACE(c.button);
        quenby::Account().previewFacing = c.facing;
        tb.Click("CreateRoleFrame/StandBtn");
        tb.Sim().ClearRequests();
        tb.Click(std::string("CreateRoleFrame/") + c.button);
        EXPECT_EQ(Frame()->GetPose(), c.pose);
        EXPECT_EQ(Requested("IModelView::Turn(0)"), c.turns);
        EXPECT_TRUE(Requested("IModelView::PlayAction(" + std::to_string(c.pose) + ")"));
        EXPECT_FALSE(Enabled(c.button));
    }

    // Another race starts again from the first look and pose.
    tb.Sim().ClearRequests();
    tb.Click("CreateRoleFrame/DescBGSub2");
    EXPECT_EQ(Frame()->GetRace(), 2);
    EXPECT_EQ(Frame()->GetLook(), 0);
    EXPECT_EQ(Frame()->GetPose(), 0);
    EXPECT_TRUE(Requested("IModelView::SetModel(102)"));
    // A race window without a race shows the hint text instead of a model.
    tb.Click("CreateRoleFrame/DescBGSub9");
    EXPECT_EQ(Frame()->GetRace(), 0);
    EXPECT_EQ(FromGuiString(tb.Window("CreateRoleFrame/ModeDesc")->getText()), L"请选中角色");
}

TEST_F(CreateRoleTest, NameRulesAndTheRequest) {
    CCreateRoleFrame::Open(false);
    auto* name = dynamic_cast<CEGUI::Editbox*>(tb.Window("CreateRoleFrame/Name"));
    ASSERT_NE(name, nullptr);
    tb.Click("CreateRoleFrame/OkBtn");
    EXPECT_TRUE(HintShown(18001));
    EXPECT_FALSE(Requested("IGameCore::CreateRole"));

    // A space is not taken; the eighth character neither.
    name->activate();
    tb.Type(L"ab ");
    tb.Key(CEGUI::Key::Space);  // the key comes up: the box takes characters again
    tb.Type(L"cdefgh");
    EXPECT_EQ(FromGuiString(name->getText()), L"abcdefg");
    // Key-downs in the box stop there: the box still edits with its own keys.
    CEGUI::GUIContext& gui = CEGUI::System::getSingleton().getDefaultGUIContext();
    EXPECT_TRUE(gui.injectKeyDown(CEGUI::Key::A));
    gui.injectKeyUp(CEGUI::Key::A);
    EXPECT_TRUE(gui.injectKeyDown(CEGUI::Key::Backspace));
    gui.injectKeyUp(CEGUI::Key::Backspace);
    EXPECT_EQ(FromGuiString(name->getText()), L"abcdef");
    tb.Type(L"g");

    quenby::Account().refusedNames = {L"abcdefg"};
    tb.Click("CreateRoleFrame/OkBtn");
    EXPECT_TRUE(HintShown(18010));
    EXPECT_EQ(FromGuiString(name->getText()), L"abcdefg");  // a refused name stays in the box

    quenby::Account().refusedNames.clear();
    name->setText(ToGuiString(L"小白龙"));
    tb.Click("CreateRoleFrame/DescBGSub3");
    tb.Click("CreateRoleFrame/Image2Btn");
    tb.Click("CreateRoleFrame/OkBtn");
    EXPECT_TRUE(Requested("IGameCore::CreateRole(小白龙,3,1)"));
    EXPECT_TRUE(name->getText().empty());
    const STRU_CREATE_ROLE_INFO& sent = quenby::Account().lastCreate;
    EXPECT_EQ(sent.stPersonal.byAge, 10);
    EXPECT_EQ(sent.stPersonal.szName[0], u'无');
    EXPECT_EQ(sent.stPersonal.szName[1], 0);
    EXPECT_EQ(sent.szExtra[0], u'无');
    EXPECT_EQ(sent.byRace, 3);

    // A failed answer is shown and the window stays; success leads to the role choice window.
    tb.Publish(MSG_200417, 18020, 0);
    EXPECT_TRUE(HintShown(18020));
    EXPECT_TRUE(tb.Shown(L"CreateRoleFrame"));
    tb.Publish(MSG_200417, 0x80000000u, 0);
    EXPECT_TRUE(Requested("EndRoleCreation()"));
    EXPECT_FALSE(tb.Shown(L"CreateRoleFrame"));
    EXPECT_TRUE(tb.Shown(L"ChooseRoleFrame"));
}

TEST_F(CreateRoleTest, BackLeadsToRoleChoiceOrToLoginForAnAccountWithoutRoles) {
    CCreateRoleFrame::Open(false);
    tb.Click("CreateRoleFrame/BackBtn");
    EXPECT_TRUE(Requested("EndRoleCreation()"));
    EXPECT_TRUE(tb.Shown(L"ChooseRoleFrame"));
    EXPECT_FALSE(Requested("IGameCore::Logout(1)"));
    tb.Wnd().ShowFrame(L"ChooseRoleFrame", false, false);

    tb.Sim().ClearRequests();
    CCreateRoleFrame::Open(true);
    tb.Click("CreateRoleFrame/BackBtn");
    EXPECT_TRUE(Requested("IGameCore::Logout(1)"));
    EXPECT_FALSE(tb.Shown(L"CreateRoleFrame"));
}

TEST_F(CreateRoleTest, NoRegistrationTableNoWindow) {
    quenby::Account().regionTablePresent = false;
    EXPECT_FALSE(CCreateRoleFrame::Open(true));
    const auto hints = tb.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), L"RegRoleNumValueMgr Load Failed"), hints.end());
}

}  // namespace
