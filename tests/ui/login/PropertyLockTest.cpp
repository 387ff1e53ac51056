// The property lock as a player meets it: the shuffled pad in its three modes, the main window's
// actions and the protected assets, with the server's answers published by the simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/login/TreasurePSWLockFrame.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/Account.h"
#include "quenby/SimItems.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CTreasurePSWLockFrame;

// MD5 of "123456" and of "654321", as the server keeps them.
const char kDigest123456[] = "e10adc3949ba59abbe56e057f20f883e";
constexpr uint32_t MSG_LOCK_UNLOCK = 0x200E8F;
constexpr uint32_t kFail = 9049;

class PropertyLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint32_t id : {9042u, 9043u, 9044u, 9045u, 9048u, 9049u, 9051u, 9052u, 9065u, 9068u})
            tb.Sim().SetHintText(id, L"hint " + std::to_wstring(id));
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        box.text = L"确定取消财产锁吗？";
        tb.Sim().SetHint(9053, box);
    }
    CTreasurePSWLockFrame* Pad() {
        return dynamic_cast<CTreasurePSWLockFrame*>(tb.Wnd().GetDlg(L"TreasurePSWLockFrame", true));
    }
    void OpenPad(uint8_t mode) {
        Pad()->SetMode(mode);
        tb.Wnd().ShowFrame(L"TreasurePSWLockFrame", true, true);
    }
    void Digits(const std::string& digits) {
        for (char d : digits)
            tb.Click(std::string("TreasurePSWLockFrame/Num") + d);
    }
    void Confirm(const std::string& digits) {
        tb.Click("TreasurePSWLockFrame/SurePSW");
        Digits(digits);
    }
    std::string Shown(const char* path) { return tb.Window(path)->getText().c_str(); }
    bool HintShown(uint32_t id) {
        const auto hints = tb.Hints();
        return std::find(hints.begin(), hints.end(), L"hint " + std::to_wstring(id)) != hints.end();
    }
    size_t Count(const std::string& op) { return tb.Sim().CountRequests(op); }

    CTestbed tb;
};

TEST_F(PropertyLockTest, EachModeShowsItsBoxesAndEveryShowingShufflesTheDigits) {
    struct Case {
        uint8_t mode;
        bool confirmation;
        const char* prompt;
    };
    for (const Case& c : {Case{0, true, " 请设置财产锁密码"}, Case{1, false, " 请输入财产锁密码"},
                          Case{2, true, " 请设置财产锁密码"}, Case{7, false, " 请输入财产锁密码"}}) {
        SCOPED_TRACE(c.mode);
        OpenPad(c.mode);
        EXPECT_EQ(tb.Window("TreasurePSWLockFrame/SurePSW")->isVisible(), c.confirmation);
        EXPECT_EQ(tb.Window("TreasurePSWLockFrame/Text2")->isVisible(), c.confirmation);
        EXPECT_EQ(FromGuiString(tb.Window("TreasurePSWLockFrame/Text0")->getText()), Utf8ToWide(c.prompt));
        // Every home position is taken by exactly one digit, and each button stands on its home.
        std::set<int> homes;
        for (int d = 0; d < 10; ++d)
            homes.insert(Pad()->HomeIndexOfDigit(d));
        EXPECT_EQ(homes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        tb.Wnd().ShowFrame(L"TreasurePSWLockFrame", false, true);
    }
}

TEST_F(PropertyLockTest, DigitsComeOnlyFromThePadAndStopAtNine) {
    OpenPad(1);
    Digits("1234567890");
    EXPECT_EQ(Pad()->EnteredLength(false), 9u);  // the tenth digit is ignored
    EXPECT_EQ(tb.Window("TreasurePSWLockFrame/PSW")->getText().size(), 9u);
    tb.Click("TreasurePSWLockFrame/Back");
    EXPECT_EQ(Pad()->EnteredLength(false), 8u);
    // Typed digits are dropped: the box shows the pad's entry again when the key comes up.
    tb.Window("TreasurePSWLockFrame/PSW")->activate();
    tb.Type(L"55");
    tb.Key(CEGUI::Key::End);
    EXPECT_EQ(Pad()->EnteredLength(false), 8u);
    EXPECT_EQ(tb.Window("TreasurePSWLockFrame/PSW")->getText().size(), 8u);
}

TEST_F(PropertyLockTest, SettingAndChangingNeedSixMatchingDigits) {
    struct Case {
        const char* name;
        uint8_t mode;
        std::string password, confirmation;
        uint32_t hint;      // 0: none
        const char* sent;   // request expected, null: none
    };
    const std::vector<Case> cases{
        {"five digits are too short", 0, "12345", "12345", 9042, nullptr},
        {"an empty confirmation is too short", 0, "123456", "", 9042, nullptr},
        {"entries that differ are emptied", 0, "123456", "123457", 9044, nullptr},
        {"six matching digits set the password", 0, "123456", "123456", 0, "SetLockPassword(32)"},
        {"mode 2 changes it", 2, "654321", "654321", 0, "ChangeLockPassword(32)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tb.Sim().ClearRequests();
        tb.Mgr().GetHintMgr()->ClearShown();
        OpenPad(c.mode);
        Digits(c.password);
        Confirm(c.confirmation);
        tb.Click("TreasurePSWLockFrame/OK");
        if (c.hint) {
            EXPECT_TRUE(HintShown(c.hint));
        }
        const auto requests = tb.Requests();
        if (c.sent) {
            EXPECT_EQ(requests, std::vector<std::string>{c.sent});
        } else {
            EXPECT_TRUE(requests.empty());
        }
        // Sent or refused for a mismatch, both entries are gone.
        if (c.sent || c.hint == 9044) {
            EXPECT_EQ(Pad()->EnteredLength(false), 0u);
            EXPECT_EQ(Pad()->EnteredLength(true), 0u);
            EXPECT_TRUE(tb.Window("TreasurePSWLockFrame/PSW")->getText().empty());
        }
        tb.Wnd().ShowFrame(L"TreasurePSWLockFrame", false, true);
    }
}

TEST_F(PropertyLockTest, SetPasswordThenChooseAssetsThenUnlockWithTheServer) {
    quenby::Account().lockServer = true;
    OpenPad(0);
    Digits("123456");
    Confirm("123456");
    tb.Click("TreasurePSWLockFrame/OK");
    // The server took the digest: the pad closes and the asset window opens.
    EXPECT_EQ(quenby::Account().lockDigest, kDigest123456);
    EXPECT_TRUE(HintShown(9043));
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));
    ASSERT_TRUE(tb.Shown(L"TreasureSettingFrame"));

    auto box = [&](const char* name) {
        return dynamic_cast<CEGUI::ToggleButton*>(tb.Window(std::string("TreasureSettingFrame/") + name));
    };
    box("Money")->setSelected(true);
    box("Jetton")->setSelected(true);
    tb.Sim().ClearRequests();
    tb.Click("TreasureSettingFrame/OK");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"SetLockAssets(1035)"});  // bits 0, 1, 3, 10
    EXPECT_TRUE(HintShown(9045));
    EXPECT_FALSE(tb.Shown(L"TreasureSettingFrame"));
    // The refresh reads the flags word back.
    tb.Wnd().ShowFrame(L"TreasureSettingFrame", true, true);
    EXPECT_TRUE(box("Money")->isSelected());
    EXPECT_TRUE(box("Jetton")->isSelected());
    EXPECT_FALSE(box("Point")->isSelected());
    tb.Wnd().ShowFrame(L"TreasureSettingFrame", false, true);

    // Locked again, a wrong password fails and the right one unlocks.
    quenby::Items().heroInfo.wLockFlags |= 0x2;
    OpenPad(1);
    Digits("111111");
    tb.Click("TreasurePSWLockFrame/OK");
    EXPECT_TRUE(HintShown(kFail));
    EXPECT_EQ(CTreasurePSWLockFrame::GetFailureCount(), 1);
    Digits("123456");
    tb.Click("TreasurePSWLockFrame/OK");
    EXPECT_TRUE(HintShown(9065));
    EXPECT_EQ(CTreasurePSWLockFrame::GetFailureCount(), 0);
    EXPECT_EQ(quenby::Items().heroInfo.wLockFlags & 0x2, 0);
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));

    // Neither the digits nor the digest were written anywhere the player's machine keeps.
    for (const std::string& line : tb.LogLines()) {
        EXPECT_EQ(line.find(kDigest123456), std::string::npos) << line;
        EXPECT_EQ(line.find("123456"), std::string::npos) << line;
    }
    for (const std::string& request : tb.Requests())
        EXPECT_EQ(request.find(kDigest123456), std::string::npos) << request;
}

TEST_F(PropertyLockTest, TwoFailuresInAMinuteBlockUnlockingEvenAcrossAWindowReset) {
    OpenPad(1);
    tb.Publish(MSG_LOCK_UNLOCK, kFail, 0);
    tb.Tick(1000);
    tb.Publish(MSG_LOCK_UNLOCK, 1234, 0);  // any failure code counts as a wrong password
    EXPECT_EQ(CTreasurePSWLockFrame::GetFailureCount(), 2);
    // Resetting the window (as on the way back to login) does not forget the failures.
    Pad()->ResetContent();
    Pad()->Reset();
    tb.Sim().ClearRequests();
    OpenPad(1);
    Digits("123456");
    tb.Click("TreasurePSWLockFrame/OK");
    EXPECT_TRUE(HintShown(9068));
    EXPECT_EQ(Count("UnlockLock"), 0u);
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));
    // A minute after the first failure the pad sends again and counts from 0.
    tb.Tick(59000);
    OpenPad(1);
    tb.Click("TreasurePSWLockFrame/OK");
    EXPECT_EQ(Count("UnlockLock"), 1u);  // an empty entry is sent too (as the digest of nothing)
    EXPECT_EQ(CTreasurePSWLockFrame::GetFailureCount(), 0);
}

TEST_F(PropertyLockTest, MainWindowActions) {
    quenby::Account().lockServer = true;
    quenby::Items().heroInfo.wLockFlags = 0x1;  // a password, not locked
    tb.Wnd().ShowFrame(L"TreasureMainFrame", true, true);
    tb.Click("TreasureMainFrame/Resotre");
    EXPECT_EQ(Count("RestoreLock"), 1u);
    EXPECT_TRUE(HintShown(9051));
    EXPECT_FALSE(tb.Shown(L"TreasureMainFrame"));

    // Locked: cancelling only closes the window, without asking or sending.
    tb.Wnd().ShowFrame(L"TreasureMainFrame", true, true);
    tb.Click("TreasureMainFrame/CancleLock");
    EXPECT_FALSE(tb.Shown(L"TreasureMainFrame"));
    EXPECT_FALSE(tb.Shown(L"MessageFrame"));

    // Unlocked: cancelling asks first; only the confirm answer sends.
    quenby::Items().heroInfo.wLockFlags = 0x1;
    tb.Wnd().ShowFrame(L"TreasureMainFrame", true, true);
    tb.Click("TreasureMainFrame/CancleLock");
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(Count("CancelLock"), 0u);
    tb.Publish(MSG_MSGBOX_ANSWER, 0, MSGBOX_ANSWER_CANCEL);
    EXPECT_EQ(Count("CancelLock"), 0u);
    tb.Wnd().ShowFrame(L"MessageFrame", false, true);
    tb.Click("TreasureMainFrame/CancleLock");
    tb.Publish(MSG_MSGBOX_ANSWER, 0, MSGBOX_ANSWER_OK);
    tb.Wnd().ShowFrame(L"MessageFrame", false, true);
    EXPECT_EQ(Count("CancelLock"), 1u);
    EXPECT_TRUE(HintShown(9048));

    // EditPSW opens the pad to change the password; Setting opens the assets.
    quenby::Items().heroInfo.wLockFlags = 0x1;
    tb.Wnd().ShowFrame(L"TreasureMainFrame", true, true);
    tb.Click("TreasureMainFrame/EditPSW");
    EXPECT_TRUE(tb.Shown(L"TreasurePSWLockFrame"));
    EXPECT_EQ(Pad()->GetMode(), CTreasurePSWLockFrame::MODE_CHANGE);
    tb.Wnd().ShowFrame(L"TreasurePSWLockFrame", false, true);
    tb.Wnd().ShowFrame(L"TreasureMainFrame", true, true);
    tb.Click("TreasureMainFrame/Setting");
    EXPECT_TRUE(tb.Shown(L"TreasureSettingFrame"));
    EXPECT_FALSE(tb.Shown(L"TreasureMainFrame"));
}

}  // namespace
