// The login window as a player meets it: typing, the login request with the password's digest,
// every result code, the remembered names file and the on-screen keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LoginSupport.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "wnd/GuiText.h"
#include "frames/login/IdentifyFrame.h"
#include "frames/login/LoginBreakFrame.h"
#include "win32/Win32.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string NameRecord(const std::string& ascii) {
    std::string out;
    out += static_cast<char>(ascii.size() * 2);
    out += '\0';
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST_F(LoginTest, TheRequestCarriesTheWholeAccountAndThePasswordDigestOnly) {
    const std::wstring account = L"averyveryverylongaccount";  // more than 16 characters
    tb.Sim().ClearRequests();
    LogIn(account, L"abc");
    const quenby::SimLogin& server = quenby::LoginSim();
    EXPECT_EQ(server.account, account);
    EXPECT_EQ(server.digest, "900150983cd24fb0d6963f7d28e17f72");  // MD5("abc")
    EXPECT_EQ(server.digestLength, 32);
    EXPECT_EQ(server.hostText, tb.Mgr().GetHostText());
    // The request log and the program's log never see the password or its digest.
    for (const std::string& request : tb.Requests())
        EXPECT_EQ(request.find("90015098"), std::string::npos) << request;
    for (const std::string& line : tb.LogLines()) {
        EXPECT_EQ(line.find("90015098"), std::string::npos) << line;
    }
    // The picture dialog follows a plain success and got the same whole account.
    ASSERT_TRUE(tb.Shown(L"LoginBreakFrame"));
    auto* picture = dynamic_cast<KZ::CLoginBreakFrame*>(tb.Wnd().GetDlg(L"LoginBreakFrame", false));
    EXPECT_EQ(picture->GetCredentials().account, account);
    EXPECT_STREQ(picture->GetCredentials().digest, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(InputLocked());
}

TEST_F(LoginTest, ResultCodesGiveTheirWindowTextAndInputState) {
    struct Case {
        uint32_t code;
        uint8_t kind;
        const wchar_t* frame;  // window shown, or null
        const wchar_t* text;   // hint shown, or null
        bool banBox;
        bool locked;
    };
    const Case kCases[] = {
        {kSuccess, 0, L"LoginBreakFrame", nullptr, false, true},
        {0x300000E5u, 6, L"IdentifyFrame", nullptr, false, true},  // kind 6 whatever the code
        {0x100000D8u, 0, nullptr, L"text 9015", false, false},
        {0x300000DCu, 0, nullptr, nullptr, true, false},
        {0xB00000DCu, 0, nullptr, nullptr, true, false},
        {0x300000C9u, 0, L"PasswordErrorFrame", nullptr, false, false},
        {0x30000123u, 0, nullptr, L"text 30000123", false, false},
    };
    tb.Sim().SetHintText(9015, L"text 9015");
    tb.Sim().SetHintText(0x30000123u, L"text 30000123");
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.code));
        for (const wchar_t* frame : {L"LoginBreakFrame", L"IdentifyFrame", L"PasswordErrorFrame"})
            tb.Wnd().ShowFrame(frame, false, false);
        tb.Mgr().GetHintMgr()->ClearShown();
        win32::ClearMessageBoxes();
        Login()->SetInputLocked(false);
        quenby::LoginSim().loginCode = c.code;
        quenby::LoginSim().challengeKind = c.kind;
        const uint8_t cells[3] = {1, 2, 3};
        std::copy(cells, cells + 3, quenby::LoginSim().cells);
        LogIn(L"player", L"secret");
        if (c.frame) {
            EXPECT_TRUE(tb.Shown(c.frame));
        }
        const auto hints = tb.Hints();
        if (c.text) {
            EXPECT_NE(std::find(hints.begin(), hints.end(), std::wstring(c.text)), hints.end());
        }
        const auto boxes = win32::MessageBoxes();
        EXPECT_EQ(!boxes.empty() && boxes.back().caption == L"您的帐号已被封停", c.banBox);
        EXPECT_EQ(InputLocked(), c.locked);
    }
}

TEST_F(LoginTest, EmptyFieldsConnectingAndOtherButtons) {
    tb.Sim().ClearRequests();
    LogIn(L"", L"secret");
    EXPECT_TRUE(tb.Shown(L"PasswordErrorFrame"));  // text 14001
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::Login"), 0u);
    tb.Click("PasswordErrorFrame/OKButton");
    EXPECT_FALSE(tb.Shown(L"PasswordErrorFrame"));

    // Not connected: the request waits for the connection.
    quenby::LoginSim().connected = false;
    LogIn(L"player", L"secret");
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::Connect"), 1u);
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::Login"), 1u);
    tb.Wnd().ShowFrame(L"LoginBreakFrame", false, false);

    Login()->ResetContent();
    quenby::LoginSim().connected = false;
    quenby::LoginSim().connectFails = true;
    tb.Sim().SetHintText(9028, L"cannot connect");
    LogIn(L"player", L"secret");
    const auto hints = tb.Hints();
    EXPECT_EQ(hints.back(), L"cannot connect");
    EXPECT_FALSE(InputLocked());

    // A right click does nothing; Enter in the password box logs in.
    tb.Sim().ClearRequests();
    quenby::LoginSim().connected = true;
    TypeCredentials(L"player", L"secret");
    tb.RightClick("LoginFrame/LoginButton");
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::Login"), 0u);
    PasswordEdit()->activate();
    tb.Key(kScanReturn);
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::Login"), 1u);

    // Web buttons open their pages.
    tb.Wnd().ShowFrame(L"LoginBreakFrame", false, false);
    tb.Click("LoginFrame/RegisterButton");
    const auto opened = win32::ShellOpened();
    ASSERT_FALSE(opened.empty());
    EXPECT_NE(opened.back().find(L"?m=regist"), std::wstring::npos);
}

TEST_F(LoginTest, RoleListIsKeptBoundedAndTheModelsStandWhenTheSceneHasScrolled) {
    STRU_ROLE_LIST list{};
    list.dwResult = kSuccess;
    list.nCount = 9;  // more than the five records hold
    for (uint32_t i = 0; i < 5; ++i)
        list.roles[i] = quenby::MakeSimRole(100 + i, L"role" + std::to_wstring(i), 7 + i);
    list.roles[1].dwModelParam = 55;
    tb.Sim().ClearRequests();
    tb.Publish(0x200413, kSuccess, reinterpret_cast<uintptr_t>(&list));
    EXPECT_FALSE(tb.Shown(L"LoginFrame"));
    EXPECT_EQ(Login()->GetRoleList().nCount, 5);
    EXPECT_EQ(tb.Sim().CountRequests("IPlayerMgr::CreateRoleModel"), 5u);
    EXPECT_EQ(quenby::LoginSim().models.size(), 5u);
    EXPECT_EQ(quenby::LoginSim().models[1].params, 55u);
    EXPECT_EQ(quenby::LoginSim().models[4].action, 7);
    EXPECT_TRUE(tb.Shown(L"ChooseRoleFrame"));

    // A failed list shows its code and gives the input back.
    tb.Wnd().ShowFrame(L"LoginFrame", true, false);
    Login()->SetInputLocked(true);
    tb.Sim().SetHintText(0x30000200u, L"no roles");
    tb.Publish(0x200413, 0x30000200u, 0);
    EXPECT_EQ(tb.Hints().back(), L"no roles");
    EXPECT_FALSE(InputLocked());
}

TEST_F(LoginTest, RememberedNamesFileRoundTripOrderLimitAndOptOut) {
    tb.Click("LoginFrame/AllAvailableCheck");
    ASSERT_EQ(Login()->GetRememberFlag(), 1);
    quenby::LoginSim().scripted = false;
    for (int i = 0; i < 11; ++i)
        LogIn(L"n" + std::to_wstring(i), L"pw"), Login()->SetInputLocked(false);
    LogIn(L"n5", L"pw");  // an old name moves to the newest place
    Login()->SetInputLocked(false);
    const std::string file = ReadFile(tb.GameDir() + "/cache/logininfo.dat");
    std::string expected(1, '\x01');
    for (const char* name : {"n2", "n3", "n4", "n6", "n7", "n8", "n9", "n10", "n5"})
        expected += NameRecord(name);
    // n1 was pushed out by the eleventh name; n0 before it.
    expected.insert(1, NameRecord("n1"));
    EXPECT_EQ(file, expected);
    EXPECT_EQ(file.find("pw"), std::string::npos);
    EXPECT_FALSE(std::ifstream(tb.GameDir() + "/cache/logininfo.dat.tmp").good());

    // Read back by a new window: newest first in the list, the newest name in the box.
    ASSERT_TRUE(Login()->LoadLoginInfo());
    Login()->FillNameList();
    ASSERT_EQ(Login()->GetRememberedNames().size(), 10u);
    auto* combo = dynamic_cast<CEGUI::Combobox*>(tb.Window("LoginFrame/NameEdit"));
    EXPECT_EQ(combo->getListboxItemFromIndex(0)->getText(), "n5");
    EXPECT_EQ(combo->getListboxItemFromIndex(0)->getID(), 9u);
    EXPECT_EQ(NameEdit()->getText(), "n5");

    // Unticking forgets the account in the box at once.
    tb.Click("LoginFrame/AllAvailableCheck");
    EXPECT_EQ(Login()->GetRememberFlag(), 0);
    const std::string after = ReadFile(tb.GameDir() + "/cache/logininfo.dat");
    EXPECT_EQ(after[0], '\0');
    EXPECT_EQ(after.find(NameRecord("n5")), std::string::npos);
    EXPECT_EQ(Login()->GetRememberedNames().size(), 9u);

    // A write that cannot be made leaves the list on disk as it was.
    tb.Click("LoginFrame/AllAvailableCheck");
    mkdir((tb.GameDir() + "/cache/logininfo.dat.tmp").c_str(), 0755);
    NameEdit()->setText("other");
    EXPECT_FALSE(Login()->SaveLoginInfo());
    EXPECT_EQ(ReadFile(tb.GameDir() + "/cache/logininfo.dat"), after);
    rmdir((tb.GameDir() + "/cache/logininfo.dat.tmp").c_str());

    // A write that fails only when the file is closed (the disk took nothing) is a failure too.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{4, limit.rlim_max};
    void (*oldSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = Login()->SaveLoginInfo();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(tb.GameDir() + "/cache/logininfo.dat"), after);
}

TEST_F(LoginTest, ANameBeyondTheBasicPlaneIsRemembered) {
    tb.Click("LoginFrame/AllAvailableCheck");
    quenby::LoginSim().scripted = false;
    const std::wstring name = L"a\U0001D49Cb";  // two UTF-16 units for the middle character
    // The font has no glyph for it, so the box takes it pasted rather than typed.
    TypeCredentials(L"", L"pw");
    NameEdit()->setText(ToGuiString(name));
    tb.Click("LoginFrame/LoginButton");
    ASSERT_EQ(Login()->GetRememberedNames().size(), 1u);
    EXPECT_EQ(Login()->GetRememberedNames()[0], name);
    const std::string file = ReadFile(tb.GameDir() + "/cache/logininfo.dat");
    EXPECT_EQ(file, std::string("\x01\x08\x00" "a\x00\x35\xD8\x9C\xDC" "b\x00", 11));
    ASSERT_TRUE(Login()->LoadLoginInfo());
    ASSERT_EQ(Login()->GetRememberedNames().size(), 1u);
    EXPECT_EQ(Login()->GetRememberedNames()[0], name);
}

TEST_F(LoginTest, CorruptOrForeignNamesFilesReadSafely) {
    struct Case {
        std::string bytes;
        size_t names;
        uint8_t flag;
    };
    const Case kCases[] = {
        {std::string("\x01\xFF\xFF" "ab", 5), 0, 0},         // a name longer than the file: read as empty
        {std::string("\x00", 1) + NameRecord("kept"), 1, 0},  // not ours: offered, box unticked
        {std::string(), 0, 0},                                // empty file
    };
    for (const Case& c : kCases) {
        CTestbed::WriteFile("cache/logininfo.dat", c.bytes);
        ASSERT_TRUE(Login()->LoadLoginInfo() || c.bytes.empty() || c.names == 0);
        Login()->FillNameList();
        EXPECT_EQ(Login()->GetRememberedNames().size(), c.names);
        EXPECT_EQ(Login()->GetRememberFlag(), c.flag);
        auto* check = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("LoginFrame/AllAvailableCheck"));
        EXPECT_FALSE(check->isSelected());
    }
}

class SoftKeyboardTest : public LoginTest {
protected:
    std::string KeyPath(char block, int key, bool shifted = false) {
        return std::string("LoginFrame/Block") + block + std::to_string(key) + (shifted ? "_1" : "");
    }
    std::vector<CEGUI::UVector2> Places(char block, int count) {
        std::vector<CEGUI::UVector2> out;
        for (int k = 1; k <= count; ++k)
            out.push_back(tb.Window(KeyPath(block, k))->getPosition());
        return out;
    }
};

TEST_F(SoftKeyboardTest, KeysTypeIntoTheFocusedBoxAndReshuffleTheirBlockOnly) {
    tb.Click("LoginFrame/KeyBoardButton");
    ASSERT_TRUE(tb.Window("LoginFrame/Keyboard")->isVisible());
    const auto homeA = Places('A', 11), homeB = Places('B', 10), homeC = Places('C', 26);
    PasswordEdit()->setText("");
    PasswordEdit()->activate();
    std::srand(3);
    for (int press = 0; press < 5; ++press) {
        tb.Click(KeyPath('B', 10));  // wherever key B10 stands now
        const auto placesB = Places('B', 10);
        // Every press leaves block B a permutation of its home places; A and C stay.
        for (const auto& home : homeB)
            EXPECT_EQ(std::count(placesB.begin(), placesB.end(), home), 1);
        EXPECT_EQ(Places('A', 11), homeA);
        EXPECT_EQ(Places('C', 26), homeC);
    }
    EXPECT_EQ(PasswordEdit()->getText(), "\\\\\\\\\\");
    tb.Click("LoginFrame/Shift");
    EXPECT_TRUE(tb.Window(KeyPath('C', 1, true))->isVisible());
    EXPECT_FALSE(tb.Window(KeyPath('C', 1))->isVisible());
    tb.Click(KeyPath('C', 1, true));
    tb.Click(KeyPath('A', 1, true));
    EXPECT_EQ(PasswordEdit()->getText(), "\\\\\\\\\\K^");
    tb.Click("LoginFrame/Shift_1");
    tb.Click(KeyPath('C', 1));
    tb.Click(KeyPath('A', 1));
    EXPECT_EQ(PasswordEdit()->getText(), "\\\\\\\\\\K^k6");
    tb.Click("LoginFrame/Backspace");
    EXPECT_EQ(PasswordEdit()->getText(), "\\\\\\\\\\K^k");

    // Locked: keys stay where they are.
    tb.Click("LoginFrame/Lock");
    EXPECT_TRUE(tb.Window("LoginFrame/Lock_1")->isVisible());
    const auto lockedC = Places('C', 26);
    tb.Click(KeyPath('C', 5));
    EXPECT_EQ(Places('C', 26), lockedC);

    // Neither box focused: nothing typed, the block still moves once unlocked.
    tb.Click("LoginFrame/Lock_1");
    PasswordEdit()->deactivate();
    NameEdit()->deactivate();
    const std::string before = PasswordEdit()->getText().c_str();
    for (int i = 0; i < 3; ++i)
        tb.Click(KeyPath('C', 5));
    EXPECT_EQ(std::string(PasswordEdit()->getText().c_str()), before);
    EXPECT_NE(Places('C', 26), lockedC);
}

TEST(SoftKeyTable, KeysCarryTheirCharacters) {
    using K = KZ::CLoginFrame;
    EXPECT_STREQ(K::KeyChar(K::kBlockA, 1, false), L"6");
    EXPECT_STREQ(K::KeyChar(K::kBlockA, 1, true), L"^");
    EXPECT_STREQ(K::KeyChar(K::kBlockB, 10, false), L"\\");
    EXPECT_STREQ(K::KeyChar(K::kBlockB, 10, true), L"|");
    EXPECT_STREQ(K::KeyChar(K::kBlockC, 26, true), L"T");
    EXPECT_STREQ(K::KeyChar(K::kBlockC, 27, true), L"");
}

}  // namespace
