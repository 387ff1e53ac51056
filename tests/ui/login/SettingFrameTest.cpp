// The options window: values read from the game logic's settings, changes previewed and saved, the
// unsaved-changes prompt on leaving a page or closing, and the key lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Mgr/SoundMgr.h"
#include "Testbed.h"
#include "frames/login/SettingFrame.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/Account.h"
#include "quenby/SimWorld.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CSettingFrame;

// Each test gets a fresh CTestbed in tb. SetUp fills the demo account that the frame reads. It
// also registers hint 9006 as a kind-2 message box asking whether to save the changed settings;
// the tests expect that box as MessageFrame when a changed page is left or the window is closed.
class SettingFrameTest : public ::testing::Test {
public:
    void SetUp() override {
        quenby::FillDemoAccount();
        quenby::SimHint prompt;
        prompt.inRegionA = 0;
        prompt.msgBoxKind = 2;
        prompt.text = L"设置已修改，是否保存？";
        tb.Sim().SetHint(9006, prompt);
    }
    // The dynamic_cast gives null if the dialog is not a CSettingFrame. Callers dereference the
    // result unchecked, so call this only once the frame is shown.
    CSettingFrame* Frame() { return dynamic_cast<CSettingFrame*>(tb.Wnd().GetDlg(L"SettingFrame", true)); }
    // Requests recorded while the frame shows and loads its values are cleared here. Later checks
    // then see only what the test's own edits and clicks sent, and the empty-list checks after
    // Cancel and after the recommended values depend on this.
    void Open() {
        tb.Wnd().ShowFrame(L"SettingFrame", true, true);
        tb.Sim().ClearRequests();
    }
    // Child names are relative, so W("PicQa") looks up "SettingFrame/PicQa". Box and Slider return
    // null when that window has another type.
    CEGUI::Window* W(const char* name) { return tb.Window(std::string("SettingFrame/") + name); }
    CEGUI::ToggleButton* Box(const char* name) { return dynamic_cast<CEGUI::ToggleButton*>(W(name)); }
    CEGUI::Slider* Slider(const char* name) { return dynamic_cast<CEGUI::Slider*>(W(name)); }
    std::wstring Text(const char* name) { return FromGuiString(W(name)->getText()); }
    // The answer value goes in the third Publish argument. MessageFrame is then hidden here, so a
    // later tb.Shown check on it reflects only a new prompt.
    void Answer(uint32_t answer) {
        tb.Publish(MSG_MSGBOX_ANSWER, 0, answer);
        tb.Wnd().ShowFrame(L"MessageFrame", false, true);
    }
    // Matches a whole recorded request string with its arguments, e.g.
    // "ISettingMgr::SetMusic(1,90)"; the same call with other arguments does not count.
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }

    CTestbed tb;
};

TEST_F(SettingFrameTest, ShowsTheStoredSettingsAndPersonalInformation) {
    // 0x15 is 1 + 4 + 16, bits 0, 2 and 4.
    quenby::Account().privacyFlags = 0x15;  // Team, Duel, StrangerVisit
    quenby::Account().musicOn = false;
    Open();
    EXPECT_EQ(Text("PicQa"), L"中");
    EXPECT_EQ(Text("DisplayMode"), L"800\u00d7600");
    EXPECT_TRUE(Box("Team")->isSelected());
    EXPECT_FALSE(Box("Trade")->isSelected());
    EXPECT_TRUE(Box("Duel")->isSelected());
    // A stranger may visit: friends may too, and that box cannot be cleared.
    EXPECT_TRUE(Box("StrangerVisit")->isSelected());
    EXPECT_TRUE(Box("FriendVisit")->isSelected());
    EXPECT_TRUE(Box("FriendVisit")->isDisabled());
    EXPECT_FALSE(Box("Music")->isSelected());
    // With music off its volume slider is disabled, while the sound slider keeps its stored 0.5.
    EXPECT_TRUE(Slider("MusicSlider")->isDisabled());
    EXPECT_FLOAT_EQ(Slider("VulumeSlider")->getCurrentValue(), 0.5f);
    EXPECT_EQ(Text("Name"), L"云游侠客");
    EXPECT_EQ(Text("Age"), L"20");
    EXPECT_EQ(Text("Sex"), L"女");
    EXPECT_EQ(Text("Province"), L"广东");
    EXPECT_EQ(Text("City"), L"深圳");
    // Only the first seven characters are compared, so whatever follows them in the stored
    // signature is not checked.
    EXPECT_EQ(Text("Sign").substr(0, 7), L"天涯何处无芳草");
    // The first page shows SaveSetting. CommendSetting starts hidden, which is why the
    // recommended-values test shows it before clicking.
    EXPECT_TRUE(W("SaveSetting")->isVisible());
    EXPECT_FALSE(W("CommendSetting")->isVisible());
    // The key pages list the assignments, read only.
    auto* keys = dynamic_cast<CEGUI::MultiColumnList*>(W("FuncKey"));
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->getRowCount(), 3u);
    EXPECT_EQ(keys->getColumnCount(), 2u);
    EXPECT_EQ(dynamic_cast<CEGUI::MultiColumnList*>(W("SkillKey"))->getRowCount(), 2u);
}

TEST_F(SettingFrameTest, AnUntouchedWindowClosesWithoutAPromptWhateverSexIsStored) {
    // A stored sex of 2 shows as "男" and is no change of the player's.
    for (uint8_t sex : {0, 1, 2}) {
        SCOPED_TRACE(sex);
        quenby::Account().personal.bySex = sex;
        // Each pass reopens the window that the Close click below hid, so the new stored sex is
        // read afresh. No MessageFrame after Close means no prompt was raised.
        Open();
        EXPECT_EQ(Text("Sex"), sex == 1 ? L"女" : L"男");
        EXPECT_FALSE(Frame()->HasUnsavedChanges());
        tb.Click("SettingFrame/Close");
        EXPECT_FALSE(tb.Shown(L"SettingFrame"));
        EXPECT_FALSE(tb.Shown(L"MessageFrame"));
    }
}

TEST_F(SettingFrameTest, WhatCountsAsAChange) {
    struct Case {
        const char* name;
        std::function<void(SettingFrameTest&)> change;
        bool changed;
    };
    // MusicSlider starts at its stored 0.5, so 0.51 (a move of 0.01) is no change while 0.52
    // (0.02) is one. A line break after the unchanged signature is no change either.
    const std::vector<Case> cases{
        {"slider moved by 0.01", [](SettingFrameTest& t) { t.Slider("MusicSlider")->setCurrentValue(0.51f); }, false},
        {"slider moved by 0.02", [](SettingFrameTest& t) { t.Slider("MusicSlider")->setCurrentValue(0.52f); }, true},
        {"picture quality", [](SettingFrameTest& t) { t.W("PicQa")->setText(ToGuiString(L"低")); }, true},
        {"duel box", [](SettingFrameTest& t) { t.Box("Duel")->setSelected(!t.Box("Duel")->isSelected()); }, true},
        {"name", [](SettingFrameTest& t) { t.W("Name")->setText("abc"); }, true},
        {"a line break after the signature",
         [](SettingFrameTest& t) { t.W("Sign")->setText(ToGuiString(L"天涯何处无芳草\n")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        c.change(*this);
        EXPECT_EQ(Frame()->HasUnsavedChanges(), c.changed);
        // Refreshing before hiding keeps this case's edit from carrying into the next Open.
        // ShowFrame(false) closes without going through the Close button.
        Frame()->RefreshPage();
        tb.Wnd().ShowFrame(L"SettingFrame", false, true);
    }
}

TEST_F(SettingFrameTest, SaveWritesEveryOptionAndKeepsTheWindowOpen) {
    Open();
    W("PicQa")->setText(ToGuiString(L"低"));
    Box("Music")->setSelected(false);
    Slider("VulumeSlider")->setCurrentValue(0.8f);
    Box("PlayerName")->setSelected(false);
    Box("Duel")->setSelected(true);
    Box("Weather")->setSelected(false);
    Box("HomeInfo")->setSelected(true);
    Box("StrangerVisit")->setSelected(true);
    EXPECT_TRUE(Box("FriendVisit")->isSelected());
    // Traced from the edits above: quality 低 is written as 3 (高 is 1 in the next test), and the
    // sound slider at 0.8 as SetSound(1,80). Music switched off keeps its volume, as
    // SetMusic(0,50). The cleared name box sends one toggle, the untouched model box none. Privacy
    // comes out as 31 with FriendVisit forced on. Tooltips and friend messages are written though
    // unchanged.
    tb.Click("SettingFrame/SaveSetting");
    for (const char* request :
         {"IGameCore::SetWeatherShown(0)", "IPlayerMgr::ToggleShowName()", "ISettingMgr::SetPicQuality(3)",
          "ISettingMgr::SetTooltips(1)", "ISettingMgr::SetMusic(0,50)", "ISettingMgr::SetSound(1,80)",
          "ISettingMgr::SetFriendMessage(1)", "ISettingMgr::SetPrivacyFlags(31)", "ISettingMgr::SetShowHomeInfo(1)"})
        EXPECT_TRUE(Requested(request)) << request;
    EXPECT_FALSE(Requested("IPlayerMgr::ToggleShowModel()"));
    EXPECT_TRUE(tb.Shown(L"SettingFrame"));
    EXPECT_FALSE(Frame()->HasUnsavedChanges());  // the refresh after a save shows what was saved
}

TEST_F(SettingFrameTest, SaveWithoutAPlayerManagerStillWritesTheOtherOptions) {
    // With playerMgrPresent false the save still sends the setting-manager requests: quality 高 as
    // 1 and privacy with Trade cleared as 13. The account's picQuality also becomes 1.
    quenby::World().playerMgrPresent = false;
    Open();
    W("PicQa")->setText(ToGuiString(L"高"));
    Box("Trade")->setSelected(false);
    tb.Click("SettingFrame/SaveSetting");
    EXPECT_TRUE(Requested("ISettingMgr::SetPicQuality(1)"));
    EXPECT_TRUE(Requested("ISettingMgr::SetPrivacyFlags(13)"));
    EXPECT_EQ(quenby::Account().picQuality, 1);
}

TEST_F(SettingFrameTest, LeavingAChangedPageAsksAndTheAnswerSavesOrDiscards) {
    // Cancel: the stored volume comes back (and reaches the sound group), then the page changes.
    Open();
    Slider("MusicSlider")->setCurrentValue(0.9f);
    // Leaving page 0 with a changed slider raises the prompt and defers the switch, so the page
    // stays 0 until the answer arrives.
    Frame()->SelectPage(1);
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(Frame()->GetCurrentPage(), 0);
    Answer(MSGBOX_ANSWER_CANCEL);
    EXPECT_EQ(Frame()->GetCurrentPage(), 1);
    EXPECT_FLOAT_EQ(Slider("MusicSlider")->getCurrentValue(), 0.5f);
    // The sound-group check runs only when the testbed has a sound manager with group 2, so the
    // test passes without one.
    if (CSoundMgr* sound = tb.Mgr().GetSoundMgr(); sound && sound->GetGroup(2)) {
        EXPECT_FLOAT_EQ(sound->GetStoredVolume(2), 0.5f);
    }
    EXPECT_TRUE(tb.Requests().empty());
    EXPECT_TRUE(W("OK")->isVisible());
    EXPECT_FALSE(W("SaveSetting")->isVisible());
    // Save on a key page writes nothing.
    tb.Click("SettingFrame/OK");
    EXPECT_FALSE(tb.Shown(L"SettingFrame"));

    // Confirm on closing: saved, then closed.
    Frame()->SelectPage(0);
    Open();
    Slider("MusicSlider")->setCurrentValue(0.9f);
    tb.Click("SettingFrame/Close");
    // A changed window stays open while the prompt is up. OK then saves the slider's 0.9 as volume
    // 90 with music on, and closes.
    ASSERT_TRUE(tb.Shown(L"SettingFrame"));
    Answer(MSGBOX_ANSWER_OK);
    EXPECT_TRUE(Requested("ISettingMgr::SetMusic(1,90)"));
    EXPECT_FALSE(tb.Shown(L"SettingFrame"));
    // Hidden, the window hears no answer.
    tb.Sim().ClearRequests();
    tb.Publish(MSG_MSGBOX_ANSWER, 0, MSGBOX_ANSWER_OK);
    EXPECT_TRUE(tb.Requests().empty());
}

TEST_F(SettingFrameTest, RecommendedValuesAndProvinceChange) {
    Open();
    W("CommendSetting")->show();
    tb.Click("SettingFrame/CommendSetting");
    // With StrangerVisit cleared by the recommended values, FriendVisit is no longer locked.
    EXPECT_EQ(Text("PicQa"), L"中");
    EXPECT_FALSE(Box("Duel")->isSelected());
    EXPECT_FALSE(Box("StrangerVisit")->isSelected());
    EXPECT_FALSE(Box("FriendVisit")->isDisabled());
    EXPECT_TRUE(tb.Requests().empty());  // nothing stored before Save

    auto* province = dynamic_cast<CEGUI::Combobox*>(W("Province"));
    auto* city = dynamic_cast<CEGUI::Combobox*>(W("City"));
    // setItemSelectState only marks item 1, so the test fires EventListSelectionAccepted itself.
    // After that event the city list is refilled for the chosen province: two cities, with 浦东新区
    // shown.
    province->setItemSelectState(size_t{1}, true);
    CEGUI::WindowEventArgs args(province);
    province->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, args, CEGUI::Combobox::EventNamespace);
    ASSERT_EQ(city->getItemCount(), 2u);
    EXPECT_EQ(FromGuiString(city->getText()), L"浦东新区");
}

}  // namespace
