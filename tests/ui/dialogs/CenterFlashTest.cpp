// The flashing centre notices as letters and requests arrive from the game logic: one notice at a
// time in arrival order, a click opens the notice's window, and a notice left alone expires 30
// seconds after its letter arrived (the clock is the test's).
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "DialogSupport.h"
#include "Testbed.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "quenby/Dialogs.h"
#include "wendrel/EffectFrame.h"
#include "wnd/WndMgr.h"

namespace {

constexpr int64_t kStart = 1700000000000;  // ms since 1970

STRU_GIFT_LETTER Letter(uint32_t sender, const std::wstring& name, int64_t at, const std::wstring& text) {
    STRU_GIFT_LETTER letter;
    letter.dwSenderId = sender;
    letter.strSenderName = name;
    letter.llArriveTimeMs = at;
    letter.strText = text;
    return letter;
}

// The notices come when the effect window's flights into the centre end: its ticks run them to
// their end (the wall clock stands still meanwhile).
void Land(CTestbed& tb) {
    CBaseDlg* effects = tb.Wnd().GetDlg(L"SpeUIEffectFrame", false);
    for (int i = 0; effects && i < 1000 && effects->IsShown(); ++i)
        effects->UpdateScenePosition(16);
}

class CenterFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;  // the once-per-second list runs outside the login scene
        now = kStart;
        SetCurrentTimeSource([this] { return now; });
        // Entering the world builds the effect window, which turns the arrivals into notices.
        tb.Wnd().GetDlg(L"SpeUIEffectFrame", false);
        tb.Sim().ClearRequests();
    }
    void TearDown() override { SetCurrentTimeSource({}); }
    KZ::CAcceptGiftLetterFrame* GiftFrame() {
        return dynamic_cast<KZ::CAcceptGiftLetterFrame*>(tb.Wnd().GetDlg(L"AcceptGiftLetterFrame", false));
    }
    KZ::CFriendLetterFrame* FriendFrame() {
        return dynamic_cast<KZ::CFriendLetterFrame*>(tb.Wnd().GetDlg(L"FriendLetterFrame", false));
    }
    KZ::CCenterWndFlashFrame* Flash() {
        return dynamic_cast<KZ::CCenterWndFlashFrame*>(tb.Wnd().GetDlg(L"CenterWndFlashFrame", false));
    }
    // Seconds pass on the wall clock and the manager's once-per-second list runs.
    void Wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            now += 1000;
            tb.Tick(1000);
        }
    }

    CTestbed tb;
    int64_t now = kStart;
};

TEST_F(CenterFlashTest, NoticesShowInArrivalOrderAndClicksOpenTheirWindows) {
    quenby::SendGiftLetter(Letter(501, L"小红", now, L"送你一朵花"));
    quenby::SendFriendLetter(Letter(502, L"阿明", now, L"明天一起打副本"));
    quenby::SendGiftLetter(Letter(503, L"老王", now, L"生日快乐"));
    Land(tb);
    ASSERT_TRUE(tb.Shown(L"CenterWndFlashFrame"));
    EXPECT_EQ(Flash()->GetCurrentKind(), 2);
    EXPECT_EQ(Flash()->Queue(), (std::deque<int32_t>{3, 2}));
    auto* effect = dynamic_cast<CEGUI::CEffectFrame*>(tb.Window("CenterWndFlashFrame/bgImg"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetFramesText(), "GameMessage/FX_Normal;GameMessage/FX_Hover;GameMessage/FX_Pushed");
    EXPECT_TRUE(effect->IsEffectEnabled());

    tb.Click("CenterWndFlashFrame/bgImg");
    ASSERT_TRUE(tb.Shown(L"AcceptGiftLetterFrame"));
    EXPECT_EQ(GiftFrame()->GetLetter()->strSenderName, L"小红");
    EXPECT_EQ(Flash()->GetCurrentKind(), 3);

    tb.Click("AcceptGiftLetterFrame/InputText");  // so the next click is not a double click
    tb.Click("CenterWndFlashFrame/bgImg");
    ASSERT_TRUE(tb.Shown(L"FriendLetterFrame"));
    EXPECT_EQ(FriendFrame()->GetLetter()->strText, L"明天一起打副本");
    EXPECT_EQ(Flash()->GetCurrentKind(), 2);

    tb.Click("FriendLetterFrame/InputText");
    tb.Click("CenterWndFlashFrame/bgImg");
    EXPECT_EQ(GiftFrame()->GetLetter()->strSenderName, L"老王");
    EXPECT_EQ(Flash()->GetCurrentKind(), 0);
    EXPECT_FALSE(tb.Shown(L"CenterWndFlashFrame"));
    EXPECT_EQ(tb.Requests(),
              (std::vector<std::string>{"DoneGiftLetter()", "DoneFriendLetter()", "DoneGiftLetter()"}));
    EXPECT_TRUE(quenby::Dialogs().giftLetters.empty());
}

TEST_F(CenterFlashTest, AnUnclickedLetterExpiresAfterThirtySecondsWithoutActingForThePlayer) {
    quenby::SendGiftLetter(Letter(501, L"小红", now, L"送你一朵花"));
    quenby::SendFriendLetter(Letter(502, L"阿明", now + 10000, L"在吗"));
    Land(tb);
    Wait(29);
    EXPECT_EQ(Flash()->GetCurrentKind(), 2);
    EXPECT_TRUE(tb.Requests().empty());
    Wait(1);
    // The gift letter's notice ends: no contact added, no chat line said in the player's name.
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"DoneGiftLetter()"}));
    EXPECT_FALSE(tb.Shown(L"AcceptGiftLetterFrame"));
    EXPECT_FALSE(tb.Shown(L"TalkFrame"));
    EXPECT_EQ(Flash()->GetCurrentKind(), 3);
    // The friend letter arrived 10 s later: it runs out at 40 s.
    Wait(9);
    EXPECT_EQ(Flash()->GetCurrentKind(), 3);
    Wait(1);
    EXPECT_EQ(tb.Sim().CountRequests("DoneFriendLetter"), 1u);
    EXPECT_FALSE(tb.Shown(L"CenterWndFlashFrame"));
}

TEST_F(CenterFlashTest, AcceptanceRequestsExpireOnlyWhileWaiting) {
    quenby::SendAcceptRequest(now);
    Land(tb);
    EXPECT_EQ(Flash()->GetCurrentKind(), 1);
    Wait(30);
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"ExpirePending()"}));
    EXPECT_FALSE(tb.Shown(L"CenterWndFlashFrame"));

    // Not in state 3: no expiry; a click opens the acceptance window.
    tb.Publish(0x201276);
    Land(tb);
    quenby::Dialogs().letterState = 0;
    Wait(60);
    EXPECT_EQ(Flash()->GetCurrentKind(), 1);
    tb.Click("CenterWndFlashFrame/bgImg");
    EXPECT_TRUE(tb.Shown(L"AcceptMessageFrame"));
    EXPECT_FALSE(tb.Shown(L"CenterWndFlashFrame"));
}

TEST_F(CenterFlashTest, GoneLettersAndEmptyQueues) {
    auto* flash = dynamic_cast<KZ::CCenterWndFlashFrame*>(tb.Wnd().GetDlg(L"CenterWndFlashFrame", true));
    flash->PushNotice(0);
    EXPECT_FALSE(tb.Shown(L"CenterWndFlashFrame"));
    EXPECT_TRUE(flash->Queue().empty());
    // A notice whose letter is gone expires at once and opens nothing when clicked.
    tb.Publish(0x20127C);
    Land(tb);
    Wait(1);
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"DoneGiftLetter()"}));
    tb.Publish(0x20127D);
    Land(tb);
    tb.Click("CenterWndFlashFrame/bgImg");
    EXPECT_FALSE(tb.Shown(L"FriendLetterFrame"));
    EXPECT_FALSE(tb.Shown(L"CenterWndFlashFrame"));
}

// The window sits in the middle of the screen in both sizes, and after a switch.
TEST(CenterFlashPlace, CentredInBothScreenSizes) {
    for (int width : {800, 1024}) {
        SCOPED_TRACE(width);
        CTestbed::Options options;
        options.width = width;
        options.height = width == 800 ? 600 : 768;
        CTestbed tb(options);
        tb.Wnd().GetDlg(L"SpeUIEffectFrame", false);
        tb.Publish(0x20127D);
        Land(tb);
        CEGUI::Rectf rect = ScreenRect(tb.Window("CenterWndFlashFrame"));
        EXPECT_FLOAT_EQ(rect.left() + rect.getWidth() / 2, options.width / 2.f);
        EXPECT_FLOAT_EQ(rect.top() + rect.getHeight() / 2, options.height / 2.f);
        tb.Wnd().RepositionForScreenMode(width == 800 ? 1 : 0);
        rect = ScreenRect(tb.Window("CenterWndFlashFrame"));
        const float other = width == 800 ? 1024.f : 800.f;
        EXPECT_NEAR(rect.left() + rect.getWidth() / 2, other / 2, other / 20);
    }
}

}  // namespace
