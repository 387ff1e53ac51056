// The earlier edition's login windows, in place of the current ones: a plain account box and no
// remembered names, its own web buttons and empty-field notice, the roles handed straight to the
// role choice window without a login scene, and a picture dialog that only closes.
#include <gtest/gtest.h>

#include <filesystem>

#include <CEGUI/CEGUI.h>

#include "EarlyEdition.h"
#include "LoginSupport.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiLogonBehavior.h"
#include "edition-early/EarlyLoginFrames.h"
#include "frames/login/ChooseRoleFrame.h"
#include "frames/login/LoginBreakFrame.h"
#include "win32/Win32.h"
#include "wnd/FrameRegistry.h"
#include "wnd/GuiText.h"

namespace {

namespace fs = std::filesystem;

class EarlyLoginTest : public ::testing::Test {
public:
    void SetUp() override {
        quenby::LoginSim().scripted = true;
        quenby::LoginSim().connected = true;
        quenby::Sim().State().state = 7;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 7);
        tb.Wnd().ShowFrame(L"LoginFrame", true, false);
        ASSERT_TRUE(tb.Shown(L"LoginFrame"));
    }
    CEGUI::Editbox* Box(const char* path) { return dynamic_cast<CEGUI::Editbox*>(tb.Window(path)); }
    void LogIn(const std::wstring& account, const std::wstring& password) {
        Box("LoginFrame/NameEdit")->setText(ToGuiString(account));
        Box("LoginFrame/PasswordEdit")->setText(ToGuiString(password));
        tb.Click("LoginFrame/LoginButton");
    }
    bool InputLocked() { return tb.Window("LoginFrame/LoginButton")->isDisabled(); }

    CEarlyEdition edition;
    CTestbed tb{CEarlyEdition::Assets()};
};

TEST_F(EarlyLoginTest, PlainAccountBoxNoRememberedNamesAndItsOwnWebButtons) {
    ASSERT_NE(dynamic_cast<KZ::CEarlyLoginFrame*>(tb.Wnd().GetDlg(L"LoginFrame", false)), nullptr);
    CEGUI::Editbox* account = Box("LoginFrame/NameEdit");
    ASSERT_NE(account, nullptr);
    EXPECT_NE(account->getProperty("NormalTextColour").find("FFFF0000"), CEGUI::String::npos);
    EXPECT_EQ(tb.Window("LoginFrame/AllAvailableCheck"), nullptr);

    // Tab from the account box to the password, Enter logs in; no names file is written.
    account->setText("");
    account->activate();
    tb.Type(L"early_player");
    tb.Key(kScanTab);
    tb.Type(L"secret");
    tb.Sim().ClearRequests();
    tb.Key(kScanReturn);
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::Login"), 1u);
    EXPECT_EQ(quenby::LoginSim().account, L"early_player");
    EXPECT_FALSE(fs::exists(tb.GameDir() + "/cache/logininfo.dat"));

    tb.Wnd().ShowFrame(L"LoginBreakFrame", false, false);
    tb.Click("LoginFrame/GetPasswordButton");
    ASSERT_FALSE(win32::ShellOpened().empty());
    EXPECT_EQ(win32::ShellOpened().back(), L"https://member.ombrel-game.cn/?m=kefu&act=faq");
}

TEST_F(EarlyLoginTest, RolesGoStraightToTheRoleChoiceWindow) {
    STRU_ROLE_LIST list{};
    list.dwResult = kSuccess;
    list.nCount = 2;
    list.roles[0] = quenby::MakeSimRole(11, L"甲", 1);
    list.roles[1] = quenby::MakeSimRole(12, L"乙", 2);
    struct Case {
        const char* name;
        uintptr_t list;
        bool loginShown, choiceShown;
    };
    const Case kCases[] = {
        {"no record", 0, true, false},
        {"no role", static_cast<uintptr_t>(-1), false, false},  // the pet adoption wizard's turn
        {"two roles", reinterpret_cast<uintptr_t>(&list), false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        tb.Wnd().ShowFrame(L"ChooseRoleFrame", false, false);
        tb.Wnd().ShowFrame(L"LoginFrame", true, false);
        tb.Sim().ClearRequests();
        tb.Publish(0x200413, kSuccess, c.list);
        EXPECT_EQ(tb.Shown(L"LoginFrame"), c.loginShown);
        EXPECT_EQ(tb.Shown(L"ChooseRoleFrame"), c.choiceShown);
        // No login scene: no models are made.
        EXPECT_EQ(tb.Sim().CountRequests("IPlayerMgr::CreateRoleModel"), 0u);
    }
    auto* choice = dynamic_cast<KZ::CChooseRoleFrame*>(tb.Wnd().GetDlg(L"ChooseRoleFrame", false));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetRoleCount(), 2);
}

TEST_F(EarlyLoginTest, LaterResultsEmptyFieldsAndTheRightCode) {
    // A later failure only gives the input back with its text; there is no return to the scene.
    tb.Sim().SetHintText(0x300000CDu, L"back to the scene");
    tb.Wnd().ShowFrame(L"ChooseRoleFrame", true, true);
    auto* login = dynamic_cast<KZ::CLoginFrame*>(tb.Wnd().GetDlg(L"LoginFrame", false));
    login->SetInputLocked(true);
    tb.Publish(0x200414, 0x300000CDu, 0);
    EXPECT_FALSE(InputLocked());
    EXPECT_EQ(tb.Hints().back(), L"back to the scene");
    EXPECT_TRUE(tb.Shown(L"ChooseRoleFrame"));

    // Fields emptied before the connection stood: the edition's own notice.
    quenby::LoginSim().connected = false;
    LogIn(L"early_player", L"secret");
    Box("LoginFrame/PasswordEdit")->setText("");
    tb.Publish(0x200402);
    const CEGUI::Window* text = tb.Window("MessageFrame/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->getText().c_str()), "账号密码不能为空!");
    tb.Wnd().ShowFrame(L"MessageFrame", false, false);

    // The right picture code closes the dialog and starts no camera scroll.
    quenby::LoginSim().connected = true;
    LogIn(L"early_player", L"secret");
    ASSERT_TRUE(tb.Shown(L"LoginBreakFrame"));
    ASSERT_NE(dynamic_cast<KZ::CEarlyLoginBreakFrame*>(tb.Wnd().GetDlg(L"LoginBreakFrame", false)), nullptr);
    auto* logon = dynamic_cast<CGuiLogonBehavior*>(tb.Mgr().GetCurrentBehavior());
    ASSERT_NE(logon, nullptr);
    logon->SetSceneScrolling(false);
    STRU_VERIFY_RESULT right{kSuccess};
    tb.Publish(0x200408, kSuccess, reinterpret_cast<uintptr_t>(&right));
    EXPECT_FALSE(tb.Shown(L"LoginBreakFrame"));
    EXPECT_FALSE(logon->IsSceneScrolling());
}

}  // namespace
