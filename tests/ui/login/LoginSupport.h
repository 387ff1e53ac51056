#pragma once
// Shared steps of the login tests: the login window shown as the login scene shows it, a player
// typing account and password, and the simulation answering as the server.
#include <string>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/login/LoginFrame.h"
#include "quenby/SimLogin.h"
#include "wnd/WndMgr.h"

constexpr uint32_t kSuccess = 0x80000000u;
constexpr uint32_t kScanTab = 15, kScanReturn = 28;

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        quenby::LoginSim().scripted = true;
        quenby::LoginSim().connected = true;
        tb.Wnd().ShowFrame(L"LoginFrame", true, false);
        ASSERT_TRUE(tb.Shown(L"LoginFrame"));
    }
    KZ::CLoginFrame* Login() { return dynamic_cast<KZ::CLoginFrame*>(tb.Wnd().GetDlg(L"LoginFrame", false)); }
    CEGUI::Editbox* NameEdit() {
        auto* combo = dynamic_cast<CEGUI::Combobox*>(tb.Window("LoginFrame/NameEdit"));
        return combo ? combo->getEditbox() : nullptr;
    }
    CEGUI::Editbox* PasswordEdit() { return dynamic_cast<CEGUI::Editbox*>(tb.Window("LoginFrame/PasswordEdit")); }
    std::wstring Text(const std::string& path) {
        CEGUI::Window* window = tb.Window(path);
        return window ? std::wstring(window->getText().begin(), window->getText().end()) : L"<none>";
    }
    // As the player does it: the focus starts in the password box, Tab goes to the account box.
    void TypeCredentials(const std::wstring& account, const std::wstring& password) {
        PasswordEdit()->setText("");
        NameEdit()->setText("");
        PasswordEdit()->activate();
        tb.Type(password);
        tb.Key(kScanTab);
        tb.Type(account);
    }
    void LogIn(const std::wstring& account, const std::wstring& password) {
        TypeCredentials(account, password);
        tb.Click("LoginFrame/LoginButton");
    }
    bool InputLocked() { return tb.Window("LoginFrame/LoginButton")->isDisabled(); }

    CTestbed tb;
};
