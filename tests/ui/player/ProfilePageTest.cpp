// The sheet's personal profile page: the 136-byte record, what the page shows of it, the change
// test and the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/player/PlayerInfoFrame.h"
#include "quenby/Account.h"
#include "quenby/SimItems.h"
#include "quenby/SimSheet.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CPlayerInfoFrame;

// The record's 136 bytes are 8 bytes of fixed fields, then a 13-unit UTF-16LE name (26 bytes,
// offsets 8 to 33), then a 51-unit UTF-16LE message (102 bytes, offsets 34 to 135), so 8 + 26 +
// 102 = 136.
TEST(PlayerProfileRecord, PacksFieldByFieldInto136Bytes) {
    STRU_PLAYER_PROFILE p{};
    p.byAge = 20;
    p.bySex = 1;
    p.byProvince = 3;
    // wCity is packed little-endian at offsets 4 and 5, so 0x0102 becomes the bytes 0x02 then
    // 0x01.
    p.wCity = 0x0102;
    p.bySigns = 0x3B;
    quenby::SetPersonalTexts(p, L"小云", L"天涯");
    const std::vector<uint8_t> bytes = KZ::PackPlayerProfile(p);
    ASSERT_EQ(bytes.size(), 136u);
    EXPECT_EQ(bytes[0], 20);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 3);
    // Offsets 3 and 7 are expected to be zero between the single-byte fields and the wide fields.
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 0x02);
    EXPECT_EQ(bytes[5], 0x01);
    EXPECT_EQ(bytes[6], 0x3B);
    EXPECT_EQ(bytes[7], 0);
    // UTF-16LE texts at 8 (13 units) and 34 (51 units).
    EXPECT_EQ(bytes[8], 0x0F);  // 小 U+5C0F
    EXPECT_EQ(bytes[9], 0x5C);
    // 小云 takes offsets 8 to 11, so its terminating unit starts at offset 12.
    EXPECT_EQ(bytes[12], 0);
    EXPECT_EQ(bytes[34], 0x29);  // 天 U+5929
    EXPECT_EQ(bytes[35], 0x59);
    STRU_PLAYER_PROFILE back{};
    ASSERT_TRUE(KZ::UnpackPlayerProfile(bytes.data(), bytes.size(), back));
    // Packing the unpacked record again must give back every byte, so unpacking loses nothing that
    // packing writes.
    EXPECT_EQ(KZ::PackPlayerProfile(back), bytes);
    // Any other size is refused and the record is left as it was.
    STRU_PLAYER_PROFILE untouched{};
    // The marker value 77 shows that a refused unpack, whether for a short size or a null buffer,
    // writes nothing into the record.
    untouched.byAge = 77;
    EXPECT_FALSE(KZ::UnpackPlayerProfile(bytes.data(), 135, untouched));
    EXPECT_FALSE(KZ::UnpackPlayerProfile(nullptr, 136, untouched));
    EXPECT_EQ(untouched.byAge, 77);
    // Texts that fill their fields still end inside them.
    std::vector<uint8_t> full(136, 0x41);
    // A buffer filled with 0x41 has no terminator in either text, yet unpacking still forces the
    // last unit of each field (index 12 of the name, index 50 of the message) to zero.
    ASSERT_TRUE(KZ::UnpackPlayerProfile(full.data(), full.size(), back));
    EXPECT_EQ(back.szName[12], u'\0');
    EXPECT_EQ(back.szSign[50], u'\0');
}

// Each test gets a fresh testbed, simulated state 0 and the demo sheet from FillDemoSheet.
class ProfilePageTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoSheet();
        // These two hint ids supply the texts that RefusedTextsAreNotSaved expects when a nickname
        // or a message is refused.
        tb.Sim().SetHintText(18011, L"昵称不可用");
        tb.Sim().SetHintText(18013, L"留言不可用");
    }
    CPlayerInfoFrame* Sheet() { return dynamic_cast<CPlayerInfoFrame*>(tb.Wnd().GetDlg(L"PlayerInfoFrame", true)); }
    void Open() {
        tb.Wnd().ShowFrame(L"PlayerInfoFrame", true, true);
        // Tab 3 is the profile page, and refreshing it loads the stored record into its widgets.
        Sheet()->SelectTab(3);
        Sheet()->RefreshProfilePage();
        // Requests are cleared after opening, so Saves() and the request lists count only what a
        // test does afterwards.
        tb.Sim().ClearRequests();
    }
    CEGUI::Window* W(const std::string& name) { return tb.Window("PlayerInfoFrame/" + name); }
    std::wstring Text(const std::string& name) { return FromGuiString(W(name)->getText()); }
    // Clearing first leaves exactly one selected item; if the window is not a combobox, the ASSERT
    // returns from this helper only.
    void Choose(const std::string& box, size_t index) {
        auto* combo = dynamic_cast<CEGUI::Combobox*>(W(box));
        ASSERT_NE(combo, nullptr);
        combo->clearAllSelections();
        combo->setItemSelectState(index, true);
    }
    size_t Saves() { return tb.Sim().CountRequests("IGameCore::SaveProfile"); }

    CTestbed tb;
};

TEST_F(ProfilePageTest, ShowsTheStoredProfile) {
    Open();
    EXPECT_EQ(Text("MasterName"), L"小云");
    EXPECT_EQ(Text("MasterAge"), L"20");
    EXPECT_EQ(Text("MasterSex"), L"女");
    EXPECT_EQ(Text("MasterProvince"), L"广东");
    EXPECT_EQ(Text("MasterCity"), L"深圳");
    // Case by case, the high nibble of bySigns picks the Western sign and the low nibble the
    // Chinese one: 0x3B gives 3 and 11.
    EXPECT_EQ(Text("Horoscope"), L"双子");      // 0x3B: third Western sign
    EXPECT_EQ(Text("ChineseSize"), L"狗");      // eleventh Chinese sign
    EXPECT_EQ(Text("Marriage"), L"未婚");
    EXPECT_EQ(Text("ActiveDegreeText1"), L"260");
    EXPECT_EQ(Text("ChangeNameButton"), L"上传头像");
    EXPECT_FALSE(Sheet()->IsProfileChanged());
}

TEST_F(ProfilePageTest, AgesAndSignsSelectTheirItems) {
    struct Case {
        uint8_t age;
        uint8_t signs;
        const wchar_t* ageText;
        const wchar_t* western;
    };
    // Ages from 18 to 100 are shown as numbers and 17 or 101 show 花季; a Western nibble of 1 gives
    // 白羊, 12 (0xC1) gives 双鱼 and 0 (0x05) gives 空.
    const Case cases[] = {{18, 0x11, L"18", L"白羊"}, {100, 0xC1, L"100", L"双鱼"}, {101, 0x05, L"花季", L"空"},
                          {17, 0x05, L"花季", L"空"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.age));
        quenby::Account().personal.byAge = c.age;
        quenby::Account().personal.bySigns = c.signs;
        Open();
        EXPECT_EQ(Text("MasterAge"), c.ageText);
        EXPECT_EQ(Text("Horoscope"), c.western);
    }
    // A nickname beginning with 无 shows both prompts.
    quenby::SetPersonalTexts(quenby::Account().personal, L"无名", L"留言");
    // The message field holds 留言 here, yet it also shows its prompt, because the name starts with
    // 无.
    Open();
    EXPECT_EQ(Text("MasterName"), L"请输入昵称");
    EXPECT_EQ(Text("MasterSign"), L"请输入个人留言\n");  // the box ends its text with a line break
}

TEST_F(ProfilePageTest, TheChangeTestCountsEveryFieldItSaves) {
    struct Case {
        const char* what;
        std::function<void(ProfilePageTest&)> edit;
        bool changed;
    };
    // Every case reopens the page, and reopening discards the last edit, so each edit is tested
    // alone against the stored record.
    const Case cases[] = {
        {"nothing", [](ProfilePageTest&) {}, false},
        {"nickname", [](ProfilePageTest& t) { t.W("MasterName")->setText(ToGuiString(L"阿云")); }, true},
        {"age", [](ProfilePageTest& t) { t.Choose("MasterAge", 5); }, true},
        {"sex", [](ProfilePageTest& t) { t.Choose("MasterSex", 0); }, true},
        {"message", [](ProfilePageTest& t) { t.W("MasterSign")->setText(ToGuiString(L"新的留言")); }, true},
        {"province alone", [](ProfilePageTest& t) { t.Choose("MasterProvince", 0); }, true},
        {"city alone", [](ProfilePageTest& t) { t.Choose("MasterCity", 0); }, true},
        {"signs", [](ProfilePageTest& t) { t.Choose("Horoscope", 0); }, true},
        {"signs matching no item",
         [](ProfilePageTest& t) {
             // Text that matches no list item leaves the page's values unchanged, so the change
             // test must report nothing.
             t.W("Horoscope")->setText("?");
             t.W("ChineseSize")->setText("?");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        c.edit(*this);
        EXPECT_EQ(Sheet()->IsProfileChanged(), c.changed);
        // Clicking save sends a request only when the change test reports a change; the count
        // covers only this pass because Open() cleared the requests.
        tb.Click("PlayerInfoFrame/SaveBtn");
        EXPECT_EQ(Saves(), c.changed ? 1u : 0u);
    }
}

TEST_F(ProfilePageTest, AProvinceChangeAloneIsSavedWithItsCity) {
    Open();
    // Index 0 is 北京, which is province record 1, and the saved byProvince of 1 confirms the
    // offset.
    Choose("MasterProvince", 0);  // 北京: the province box leaves out the first record
    auto* province = dynamic_cast<CEGUI::Combobox*>(W("MasterProvince"));
    CEGUI::WindowEventArgs accepted(province);
    // Firing the accepted event refills the city box for the new province, which is how the city
    // becomes 东城 (record 0).
    province->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, accepted);
    EXPECT_EQ(Text("MasterCity"), L"东城");
    tb.Click("PlayerInfoFrame/SaveBtn");
    const auto requests = tb.Requests();
    // The arguments are age 20, sex 1, province 1, city 0 and signs 59 (0x3B), then the nickname
    // and message from the demo sheet.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "IGameCore::SaveProfile(20,1,1,0,59,小云,天涯何处无芳草)"),
              requests.end());
    const STRU_PLAYER_PROFILE& saved = quenby::Sheet().savedProfile;
    EXPECT_EQ(saved.byProvince, 1);
    EXPECT_EQ(saved.wCity, 0);
}

TEST_F(ProfilePageTest, RefusedTextsAreNotSaved) {
    quenby::Sheet().refusedNicknames = {L"坏名"};
    quenby::Sheet().refusedMessages = {L"坏话"};
    Open();
    W("MasterName")->setText(ToGuiString(L"坏名"));
    // The first save is stopped by the refused nickname; the second, with a good nickname, is
    // stopped by the refused message.
    tb.Click("PlayerInfoFrame/SaveBtn");
    W("MasterName")->setText(ToGuiString(L"好名"));
    W("MasterSign")->setText(ToGuiString(L"坏话"));
    tb.Click("PlayerInfoFrame/SaveBtn");
    EXPECT_EQ(Saves(), 0u);
    const auto hints = tb.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), L"昵称不可用"), hints.end());
    EXPECT_NE(std::find(hints.begin(), hints.end(), L"留言不可用"), hints.end());
    // Cancel brings the stored profile back.
    tb.Click("PlayerInfoFrame/CancelSaveBtn");
    // Cancel reloads the stored record, which replaces the unsaved 好名.
    EXPECT_EQ(Text("MasterName"), L"小云");
}

TEST_F(ProfilePageTest, TheHeadPictureButtonFollowsThePictureStates) {
    struct Case {
        uint8_t state, upload;
        const wchar_t* text;
        bool homeChange;
    };
    // Only the pairs (3,0) and (1,2) show HomeChange; the button's text depends on both state and
    // upload.
    const Case cases[] = {{0, 0, L"上传头像", false}, {2, 0, L"头像更改", false}, {1, 1, L"头像更改", false},
                          {1, 0, L"视频认证", false}, {3, 0, L"视频认证", true},  {1, 2, L"头像更改", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.upload));
        quenby::Items().heroInfo.byHeadState = c.state;
        quenby::Items().heroInfo.byHeadUpload = c.upload;
        Open();
        EXPECT_EQ(Text("ChangeNameButton"), c.text);
        EXPECT_EQ(W("HomeChange")->isVisible(), c.homeChange);
    }
    // The loop leaves the last case (1,2) loaded, where HomeChange is visible, so one click must
    // send one request.
    tb.Click("PlayerInfoFrame/HomeChange");
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::ChangeHomePicture"), 1u);
}

}  // namespace
