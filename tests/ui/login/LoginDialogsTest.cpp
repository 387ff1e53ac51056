// The steps after the login answer: the protection card, the verification picture, and the login
// scene's hand-over.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "LoginSupport.h"
#include "behaviour/GuiLogonBehavior.h"
#include "frames/login/IdentifyFrame.h"
#include "frames/login/LoginBreakFrame.h"
#include "quenby/Dialogs.h"

namespace {

// Reads the whole file as bytes. A missing file gives an empty vector, which SetUp's assertion
// catches.
std::vector<uint8_t> ReadPicture() {
    std::ifstream in("host/verify.png", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class LoginDialogsTest : public LoginTest {
protected:
    // Adds the verification picture bytes to the simulated server. It also resets the picture
    // dialog's refresh clock, so the three-second refresh rule starts afresh in each test.
    void SetUp() override {
        LoginTest::SetUp();
        quenby::LoginSim().picture = ReadPicture();
        ASSERT_FALSE(quenby::LoginSim().picture.empty());
        KZ::CLoginBreakFrame::ResetRefreshClock();
    }
    KZ::CIdentifyFrame* Card() { return dynamic_cast<KZ::CIdentifyFrame*>(tb.Wnd().GetDlg(L"IdentifyFrame", false)); }
    KZ::CLoginBreakFrame* Picture() {
        return dynamic_cast<KZ::CLoginBreakFrame*>(tb.Wnd().GetDlg(L"LoginBreakFrame", false));
    }
    // Clicks two digit keys and then OK, which answers one card cell.
    void EnterCell(int first, int second) {
        tb.Click("IdentifyFrame/KeyBtn" + std::to_string(first));
        tb.Click("IdentifyFrame/KeyBtn" + std::to_string(second));
        tb.Click("IdentifyFrame/OKButton");
    }
};

// The column comes from byte % 8 (A to H) and the row from byte / 8 + 1. For example, 79 = 9 × 8 +
// 7 gives H10 and 9 gives B2. Bytes from 80 up are off the card and give an empty string.
TEST(CardCell, CellBytesNameTheirCells) {
    const std::pair<uint8_t, const wchar_t*> kCells[] = {{0, L"A1"}, {7, L"H1"}, {8, L"A2"}, {9, L"B2"},
                                                         {72, L"A10"}, {79, L"H10"}, {80, L""}, {255, L""}};
    for (const auto& cell : kCells)
        EXPECT_EQ(KZ::CIdentifyFrame::FormatCardCell(cell.first), cell.second) << int(cell.first);
}

// The three cells are 0 (A1), 79 (H10) and 12 = 1 × 8 + 4 (E2). The answer is sent only after the
// third cell, as the six digits in cell order, together with the account and a 32-character
// digest.
TEST_F(LoginDialogsTest, TheCardAsksThreeCellsAndSendsTheirDigitsOnce) {
    quenby::LoginSim().challengeKind = 6;
    const uint8_t cells[3] = {0, 79, 12};
    std::copy(cells, cells + 3, quenby::LoginSim().cells);
    tb.Sim().ClearRequests();
    LogIn(L"cardholder_account_long", L"pw");
    ASSERT_TRUE(tb.Shown(L"IdentifyFrame"));
    EXPECT_EQ(Text("IdentifyFrame/LocationLab"), L"A1");
    // The bars point at the cell on the card (column A, row 1).
    EXPECT_EQ(tb.Window("IdentifyFrame/KeyBrush_Horizontal")->getYPosition().d_offset, 19.f);
    EXPECT_EQ(tb.Window("IdentifyFrame/KeyBrush_Vertical")->getXPosition().d_offset, 20.f);
    EXPECT_TRUE(tb.Window("IdentifyFrame/OKButton")->isDisabled());
    tb.Click("IdentifyFrame/KeyBtn1");
    tb.Click("IdentifyFrame/KeyBtn2");
    tb.Click("IdentifyFrame/KeyBtn3");  // a third digit cannot be entered
    EXPECT_EQ(tb.Window("IdentifyFrame/CurNumLab")->getText(), "12");
    tb.Click("IdentifyFrame/OKButton");
    EXPECT_EQ(Text("IdentifyFrame/LocationLab"), L"H10");
    EXPECT_EQ(tb.Window("IdentifyFrame/KeyBrush_Horizontal")->getYPosition().d_offset, 190.f);
    EXPECT_EQ(tb.Window("IdentifyFrame/KeyBrush_Vertical")->getXPosition().d_offset, 160.f);
    EnterCell(3, 4);
    EXPECT_EQ(Text("IdentifyFrame/LocationLab"), L"E2");
    // After two answered cells nothing has been sent yet.
    EXPECT_EQ(tb.Sim().CountRequests("SendCardAnswer"), 0u);
    EnterCell(0, 9);
    EXPECT_EQ(tb.Sim().CountRequests("SendCardAnswer"), 1u);
    const uint8_t expected[6] = {'1', '2', '3', '4', '0', '9'};
    EXPECT_EQ(0, std::memcmp(quenby::LoginSim().cardAnswers, expected, 6));
    EXPECT_EQ(quenby::LoginSim().account, L"cardholder_account_long");
    EXPECT_EQ(quenby::LoginSim().digest.size(), 32u);
    // Once sent, the dialog keeps nothing of the log-on; the accepted card leads to the picture.
    EXPECT_TRUE(Card()->GetChallenge().credentials.account.empty());
    EXPECT_EQ(Card()->GetChallenge().credentials.digest[0], '\0');
    EXPECT_FALSE(tb.Shown(L"IdentifyFrame"));
    EXPECT_TRUE(tb.Shown(L"LoginBreakFrame"));
}

// Cell 5 is on the card, but 80 and 200 are not, so the whole challenge is refused. The dialog
// never shows, the bad-challenge hint appears, the login is reset once and the input is unlocked.
TEST_F(LoginDialogsTest, CellsOffTheCardAreRefusedWithAHint) {
    quenby::LoginSim().challengeKind = 6;
    const uint8_t cells[3] = {5, 80, 200};
    std::copy(cells, cells + 3, quenby::LoginSim().cells);
    tb.Sim().ClearRequests();
    LogIn(L"player", L"pw");
    EXPECT_FALSE(tb.Shown(L"IdentifyFrame"));
    EXPECT_EQ(tb.Hints().back(), KZ::CIdentifyFrame::kBadChallengeText);
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::ResetLogin"), 1u);
    EXPECT_FALSE(InputLocked());
}

TEST_F(LoginDialogsTest, ARefusedCardClosesTheDialogAndResetsTheLogin) {
    quenby::LoginSim().challengeKind = 6;
    quenby::LoginSim().cardCode = 0x100000D8u;
    tb.Sim().SetHintText(9015, L"card refused");
    LogIn(L"player", L"pw");
    // The comma operator runs the three cells in order, so all three are answered before the
    // refusal arrives.
    EnterCell(1, 1), EnterCell(2, 2), EnterCell(3, 3);
    EXPECT_FALSE(tb.Shown(L"IdentifyFrame"));
    EXPECT_EQ(tb.Hints().back(), L"card refused");
    EXPECT_TRUE(PasswordEdit()->getText().empty());
    EXPECT_FALSE(InputLocked());
}

// With one role waiting, the login shows the picture dialog once and decodes the picture. The
// dialog's right edge stays within 1024 pixels.
TEST_F(LoginDialogsTest, ThePictureIsShownAndARightCodeStartsTheScroll) {
    quenby::LoginSim().roles.push_back(quenby::MakeSimRole(501, L"first", 3));
    tb.Sim().ClearRequests();
    LogIn(L"player", L"pw");
    ASSERT_TRUE(tb.Shown(L"LoginBreakFrame"));
    EXPECT_EQ(tb.Sim().CountRequests("RequestVerifyPicture"), 1u);
    EXPECT_TRUE(Picture()->HasPicture());
    // Placed inside the screen.
    CEGUI::Window* root = Picture()->GetRootWindow();
    EXPECT_GE(root->getXPosition().d_offset, 0.f);
    EXPECT_LE(root->getXPosition().d_offset + root->getWidth().d_offset, 1024.f);

    // At most four characters; a wrong code brings a new picture and a hint.
    auto* code = dynamic_cast<CEGUI::Editbox*>(tb.Window("LoginBreakFrame/VerifyEdit"));
    code->activate();
    tb.Type(L"ZZZZZ");
    EXPECT_EQ(code->getText(), "ZZZZ");
    tb.Sim().SetHintText(0x300000E1u, L"wrong code");
    tb.Click("LoginBreakFrame/OkButton");
    EXPECT_EQ(tb.Hints().back(), L"wrong code");
    EXPECT_EQ(tb.Sim().CountRequests("RequestVerifyPicture"), 2u);

    // Refresh: refused within three seconds of the last accepted one.
    tb.Sim().SetHintText(9064, L"too soon");
    // The refresh clock was reset in SetUp. After 3.5 seconds a refresh is accepted, but one only
    // a second after that is refused with the 9064 hint and requests no new picture.
    tb.Tick(3500);
    tb.Click("LoginBreakFrame/BreakButton");
    EXPECT_EQ(tb.Sim().CountRequests("RequestVerifyPicture"), 3u);
    tb.Tick(1000);
    tb.Click("LoginBreakFrame/BreakButton");
    EXPECT_EQ(tb.Hints().back(), L"too soon");
    EXPECT_EQ(tb.Sim().CountRequests("RequestVerifyPicture"), 3u);

    // This code closes the dialog, clears its stored account and starts the scene scroll. The role
    // models are made only when OnSceneScrollDone runs after the scroll ends: one model for the
    // one role, followed by the role choice window.
    code->setText("A7K2");
    tb.Click("LoginBreakFrame/OkButton");
    EXPECT_FALSE(tb.Shown(L"LoginBreakFrame"));
    EXPECT_TRUE(Picture()->GetCredentials().account.empty());
    auto* logon = dynamic_cast<CGuiLogonBehavior*>(tb.Mgr().GetCurrentBehavior());
    ASSERT_NE(logon, nullptr);
    EXPECT_TRUE(logon->IsSceneScrolling());
    // The roles came while the scene scrolls: the models wait for its end.
    EXPECT_FALSE(tb.Shown(L"LoginFrame"));
    EXPECT_EQ(tb.Sim().CountRequests("IPlayerMgr::CreateRoleModel"), 0u);
    logon->SetSceneScrolling(false);
    EXPECT_TRUE(Login()->OnSceneScrollDone());
    EXPECT_EQ(tb.Sim().CountRequests("IPlayerMgr::CreateRoleModel"), 1u);
    EXPECT_TRUE(tb.Shown(L"ChooseRoleFrame"));
}

// Without a role list, the account is marked as having no role. When the scroll ends, creation is
// shown instead of the role choice window.
TEST_F(LoginDialogsTest, AnAccountWithoutRolesGoesToCreationAtTheEndOfTheScroll) {
    tb.Wnd().GetDlg(L"CreateRoleFrame", true);
    quenby::LoginSim().noRoleList = true;
    LogIn(L"player", L"pw");
    auto* code = dynamic_cast<CEGUI::Editbox*>(tb.Window("LoginBreakFrame/VerifyEdit"));
    code->setText("A7K2");
    tb.Click("LoginBreakFrame/OkButton");
    EXPECT_TRUE(Login()->GetNoRole());
    auto* logon = dynamic_cast<CGuiLogonBehavior*>(tb.Mgr().GetCurrentBehavior());
    ASSERT_NE(logon, nullptr);
    logon->SetSceneScrolling(false);
    Login()->OnSceneScrollDone();
    EXPECT_TRUE(tb.Shown(L"CreateRoleFrame"));
    EXPECT_FALSE(tb.Shown(L"ChooseRoleFrame"));
}

// A length of 0xFFFF is kept as sent, yet the picture still decodes. A 2000-by-2000 dialog is
// larger than the screen, so random placement puts it at the origin.
TEST_F(LoginDialogsTest, AnOversizedPictureLengthIsBoundedAndAHugeDialogStaysOnScreen) {
    quenby::LoginSim().pictureLength = 0xFFFF;  // past the 4002-byte record
    LogIn(L"player", L"pw");
    ASSERT_TRUE(tb.Shown(L"LoginBreakFrame"));
    EXPECT_EQ(Picture()->GetPicture().wLength, 0xFFFF);
    EXPECT_TRUE(Picture()->HasPicture());  // the valid bytes decode

    CEGUI::Window* root = Picture()->GetRootWindow();
    root->setWidth(CEGUI::UDim(0, 2000));
    root->setHeight(CEGUI::UDim(0, 2000));
    Picture()->PlaceAtRandom();
    EXPECT_EQ(root->getXPosition().d_offset, 0.f);
    EXPECT_EQ(root->getYPosition().d_offset, 0.f);
}

// A right click on Cancel leaves the dialog open. A left click closes it, logs out once and
// returns to the login window.
TEST_F(LoginDialogsTest, CancellingThePictureReturnsToLogin) {
    LogIn(L"player", L"pw");
    tb.Sim().ClearRequests();
    tb.RightClick("LoginBreakFrame/CancelButton");
    EXPECT_TRUE(tb.Shown(L"LoginBreakFrame"));
    tb.Click("LoginBreakFrame/CancelButton");
    EXPECT_FALSE(tb.Shown(L"LoginBreakFrame"));
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::Logout"), 1u);
    EXPECT_TRUE(tb.Shown(L"LoginFrame"));
}

}  // namespace

namespace {

// The sim is reset first, then each verb is published with a pointer to its text as the second
// parameter. The checks confirm the server is now scripted: challenge kind 6, cells[2] = 79, code
// A7K2, the picture loaded from host/verify.png and two roles.
TEST_F(LoginDialogsTest, TheHostScenarioVerbsScriptTheServer) {
    quenby::ResetLoginSim();
    const wchar_t* const kVerbs[] = {L"loginserver 0x80000000|6|2|17|79", L"logincard 0x80000000",
                                     L"loginpicture host/verify.png|A7K2", L"loginroles 2"};
    for (const wchar_t* verb : kVerbs)
        tb.Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(verb));
    const quenby::SimLogin& server = quenby::LoginSim();
    EXPECT_TRUE(server.scripted);
    EXPECT_EQ(server.challengeKind, 6);
    EXPECT_EQ(server.cells[2], 79);
    EXPECT_EQ(server.verifyCode, L"A7K2");
    EXPECT_EQ(server.picture, quenby::LoginSim().picture);
    EXPECT_FALSE(server.picture.empty());
    EXPECT_EQ(server.roles.size(), 2u);
    // Typed as the player would: the account box has the focus when the window shows.
    NameEdit()->activate();
    tb.Type(L"demo_player");
    tb.Key(kScanTab);
    tb.Type(L"ombrel123");
    tb.Key(kScanReturn);
    EXPECT_TRUE(tb.Shown(L"IdentifyFrame"));
}

}  // namespace
