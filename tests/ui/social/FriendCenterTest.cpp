// The friend centre: the letters page by the hero's level and the search countdown on the test's
// clock, the people page and its cells, the two paged gift lists, and the right-click menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "SocialSupport.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/social/FriendCenterFrame.h"
#include "frames/social/LetterFrames.h"
#include "quenby/Dialogs.h"
#include "quenby/Letters.h"
#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimItems.h"
#include "quenby/SimSocial.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace {
using social_test::Text;

// Fixed starting value for the fixture's clock; the countdown test sets the letter's pending time
// relative to `now`, so only differences from this value matter.
constexpr int64_t kStart = 1700000000000;

// Looks for an exact match among the calls the testbed has recorded, so the argument text must
// match character for character.
bool HasRequest(CTestbed& tb, const std::string& text) {
    const std::vector<std::string> requests = tb.Requests();
    return std::find(requests.begin(), requests.end(), text) != requests.end();
}

// Each test gets a testbed of its own and a clock it controls through the `now` member.
class FriendCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;
        // The lambda reads the fixture's own `now`, so a test moves time by assigning to `now`
        // rather than by waiting.
        SetCurrentTimeSource([this] { return now; });
        // Text ids 3056 to 3067 each get a text naming their own id, so a rich edit's content
        // shows which id the page picked.
        for (uint32_t id = 3056; id <= 3067; ++id)
            tb.Sim().SetText(id, L"text " + std::to_wstring(id));
        auto& letters = quenby::LettersWorld();
        // Only gift ids 1 and 2 exist in the game data; the gift-list test relies on id 9 being
        // absent.
        letters.gifts = {{1, 1, 10, L"Rose", 1}, {2, 2, 50, L"Cake", 2}};
        // People with ids from 5001 and names p0 onwards: even indexes are online and every third
        // index has sex 1, so 5001 is online with sex 1, 5002 is offline and 5005 is online with
        // sex 0.
        for (int i = 0; i < 30; ++i)
            letters.persons.push_back(quenby::MakeCenterPerson(5001 + i, L"p" + std::to_wstring(i), 20, i % 2 == 0,
                                                               static_cast<uint8_t>(i % 3 == 0)));
    }
    // The installed lambda captures `this`, so clearing it keeps later code from reading a
    // destroyed fixture.
    void TearDown() override { SetCurrentTimeSource({}); }
    KZ::CFriendCenterFrame* Centre() {
        return dynamic_cast<KZ::CFriendCenterFrame*>(tb.Wnd().GetDlg(L"FriendCenterFrame", true));
    }
    // A failed `ASSERT` here returns only from this helper, not from the calling test.
    void SelectTab(const char* path, size_t index) {
        auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window(path));
        ASSERT_NE(tabs, nullptr);
        tabs->setSelectedTabAtIndex(index);
    }
    // The cell's buttons show while the pointer is over its picture (entered at its lower right
    // corner, so the brief tip that follows the pointer lies beyond the buttons).
    void HoverPicture(int cell) {
        CEGUI::Window* picture = tb.Window("FriendCenterFrame/PersonImg" + std::to_string(cell));
        ASSERT_NE(picture, nullptr);
        const CEGUI::Rectf rect = picture->getUnclippedOuterRect().get();
        tb.MoveMouse(static_cast<int>(rect.right() - 2), static_cast<int>(rect.bottom() - 2));
    }
    // The frame is shown first and then the people tab, index 1, is selected on it.
    void OpenPeoplePage() {
        tb.Wnd().ShowFrame(L"FriendCenterFrame", true, true);
        SelectTab("FriendCenterFrame/TabCtrl", 1);
    }

    CTestbed tb;
    int64_t now = kStart;
};

// Each case sets level, partner id, mentorship flags and apprentice count, shows the centre, and
// checks which text id fills each of the three rich edits and which start buttons are enabled.
TEST_F(FriendCenterTest, LettersPageFollowsLevelPartnerAndMentorship) {
    auto& social = quenby::SocialWorld();
    struct Case {
        int32_t level;
        int32_t partner;
        bool hasMaster;
        bool isMaster;
        uint8_t apprentices;
        uint32_t ids[3];
        bool enabled[3];
    };
    // Reading the table: level 9 gets 3056 and no buttons; from level 10 the first box shows 3057.
    // A partner (77) picks 3058 with button 2 off. At level 36 as a master, 4 apprentices give
    // 3066 with button 3 on, while 5 give 3067 with it off.
    const Case cases[] = {
        {9, 0, false, false, 0, {3056, 3059, 3061}, {false, false, false}},
        {10, -1, false, false, 0, {3057, 3059, 3064}, {true, false, true}},
        {18, 77, true, false, 0, {3057, 3058, 3062}, {true, false, false}},
        {29, 0, false, false, 0, {3057, 3060, 3064}, {true, true, true}},
        {30, 0, false, false, 0, {3057, 3060, 3065}, {true, true, false}},
        {36, 0, false, true, 4, {3057, 3060, 3066}, {true, true, true}},
        {36, 0, false, true, 5, {3057, 3060, 3067}, {true, true, false}},
    };
    for (const Case& c : cases) {
        // Level times ten plus apprentices tells the two level-36 cases apart in a failure
        // message: 364 against 365.
        SCOPED_TRACE(c.level * 10 + c.apprentices);
        tb.Sim().Hero().level = c.level;
        quenby::Items().heroInfo.nPartnerId = c.partner;
        social.hasMaster = c.hasMaster;
        social.isMaster = c.isMaster;
        // Only the number of apprentices matters here; every entry is the same record.
        social.apprentices.assign(c.apprentices, {301, L"a", false});
        // The frame is hidden again at the end of each case, so each show builds the page from
        // that case's state.
        tb.Wnd().ShowFrame(L"FriendCenterFrame", true, true);
        for (int i = 0; i < 3; ++i) {
            auto* box = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("FriendCenterFrame/RichEdit" + std::to_string(i + 2)));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->StreamOut(), L"text " + std::to_wstring(c.ids[i]));
            // The negation of `isDisabled` is compared with the table's enabled flag; `Btn1` to
            // `Btn3` pair with `RichEdit2` to `RichEdit4`.
            EXPECT_EQ(!tb.Window("FriendCenterFrame/Btn" + std::to_string(i + 1))->isDisabled(), c.enabled[i]);
        }
        // The fourth room's title switches at level 30, between the two expected strings.
        EXPECT_EQ(Text(tb, "FriendCenterFrame/RoomName4"),
                  c.level < 30 ? L"拜师学艺——快速成长的捷径" : L"广收门徒——恩泽天下");
        tb.Wnd().HideFrameByName(L"FriendCenterFrame");
    }
    // A letter on its way disables every start button whatever the texts say.
    quenby::Dialogs().letterState = 2;
    tb.Wnd().ShowFrame(L"FriendCenterFrame", true, true);
    // Each of the three start buttons is expected disabled here.
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(!tb.Window("FriendCenterFrame/Btn" + std::to_string(i))->isDisabled());
}

// `LetterSearchTime` turns the elapsed milliseconds into the minutes and seconds left of a
// five-minute wait.
TEST_F(FriendCenterTest, SentLetterCountsDownFiveMinutes) {
    struct Case {
        int64_t elapsedMs;
        int32_t minutes;
        int32_t seconds;
    };
    // The time left is 300 s less the elapsed whole seconds: 999 ms still reads 5:00, 1000 ms
    // reads 4:59, and 61000 ms reads 3:59. Anything at or past 300000 ms stays at 0:00.
    const Case cases[] = {{0, 5, 0},      {999, 5, 0},     {1000, 4, 59},     {59000, 4, 1},
                          {60000, 4, 0},  {61000, 3, 59},  {299000, 0, 1},    {300000, 0, 0},
                          {360000, 0, 0}, {900000, 0, 0}};
    for (const Case& c : cases) {
        // Starting both outputs at -1 shows that the function writes each of them in every case.
        int32_t minutes = -1;
        int32_t seconds = -1;
        KZ::LetterSearchTime(c.elapsedMs, &minutes, &seconds);
        EXPECT_EQ(minutes, c.minutes) << c.elapsedMs;
        EXPECT_EQ(seconds, c.seconds) << c.elapsedMs;
    }
    // Through the window: a friendship letter sent from the start button's composer.
    tb.Sim().Hero().level = 20;
    tb.Wnd().ShowFrame(L"FriendCenterFrame", true, true);
    tb.Click("FriendCenterFrame/Btn1");
    ASSERT_TRUE(tb.Shown(L"SendMessageFrame"));
    // The first start button at level 20 opens the composer with kind 1.
    EXPECT_EQ(dynamic_cast<KZ::CSendMessageFrame*>(tb.Wnd().GetDlg(L"SendMessageFrame", false))->GetKind(), 1);
    // State 2 with current kind 1 marks a friendship letter as on its way. Its pending time, 61 s
    // before `now`, makes the next tick show 3:59 on the first start button, as in the 61000 ms
    // case.
    quenby::Dialogs().letterState = 2;
    quenby::LettersWorld().currentKind = 1;
    quenby::Dialogs().letterPendingTimeMs = now - 61000;
    tb.Tick(1000);
    EXPECT_EQ(Text(tb, "FriendCenterFrame/Btn1"), L"飞信找寻中\n(3:59)");
}

TEST_F(FriendCenterTest, PeoplePagesTwelveAtATime) {
    tb.Sim().Hero().objectId = 5003;  // the hero is the third person
    quenby::LettersWorld().heroSex = 1;
    OpenPeoplePage();
    // Selecting the people tab asks the game for the centre data.
    EXPECT_TRUE(HasRequest(tb, "IFriendCenterMgr::RequestCenterData()"));
    auto* centre = Centre();
    // Page 0 shows the first twelve people in list order, 5001 to 5012 in cells 0 to 11.
    EXPECT_EQ(centre->GetCellPlayer(0), 5001);
    EXPECT_EQ(centre->GetCellPlayer(11), 5012);
    // Hero: no gift, no letter. Person 1 (online, sex 1 = the hero's): gift only. Person 2: offline.
    EXPECT_FALSE(!tb.Window("FriendCenterFrame/InvBtn3")->isDisabled());
    EXPECT_FALSE(!tb.Window("FriendCenterFrame/InvBtn3_0")->isDisabled());
    // `InvBtnN` is the gift button and `InvBtnN_0` the letter button of cell N, counting from 1.
    EXPECT_TRUE(!tb.Window("FriendCenterFrame/InvBtn1")->isDisabled());
    EXPECT_FALSE(!tb.Window("FriendCenterFrame/InvBtn1_0")->isDisabled());
    EXPECT_FALSE(!tb.Window("FriendCenterFrame/InvBtn2_0")->isDisabled());
    EXPECT_TRUE(!tb.Window("FriendCenterFrame/InvBtn5_0")->isDisabled());  // online, sex 0
    // The previous-page arrow starts disabled on page 0.
    EXPECT_FALSE(!tb.Window("FriendCenterFrame/TurnImg")->isDisabled());
    // `TurnImg1` moves forward one page.
    tb.Click("FriendCenterFrame/TurnImg1");
    EXPECT_EQ(centre->GetPeoplePage(), 1);
    EXPECT_EQ(centre->GetCellPlayer(0), 5013);
    EXPECT_EQ(centre->GetCellPlayer(11), 5024);  // people 25 and later are never shown
    // On page 1 the next arrow is disabled, and the further click below leaves the page at 1.
    EXPECT_FALSE(!tb.Window("FriendCenterFrame/TurnImg1")->isDisabled());
    tb.Click("FriendCenterFrame/TurnImg1");
    EXPECT_EQ(centre->GetPeoplePage(), 1);

    // Five people on page 1: every cell empty.
    quenby::LettersWorld().persons.resize(5);
    // Publishing the refresh message rebuilds the cells from the shortened list; page 1 starts at
    // index 12, past the five people left, so each cell reads -1.
    tb.Publish(KZ::CFriendCenterFrame::MSG_20127E);
    for (int cell = 0; cell < 12; ++cell)
        EXPECT_EQ(centre->GetCellPlayer(cell), -1);
    // Closing starts over on page 0 and asks again at the next show.
    tb.Click("FriendCenterFrame/Button5");
    // Cleared so the count below sees only what the reopening sends.
    tb.Sim().ClearRequests();
    OpenPeoplePage();
    EXPECT_EQ(centre->GetPeoplePage(), 0);
    // Exactly one centre-data request per show after a close.
    EXPECT_EQ(tb.Sim().CountRequests("IFriendCenterMgr::RequestCenterData"), 1u);
}

TEST_F(FriendCenterTest, CellButtonsSendTheMeetLetterAndOpenTheGiftComposer) {
    OpenPeoplePage();
    HoverPicture(1);  // online, of the other sex
    // The letter button of the cell holding 5001 sends a kind 2 letter with the meet text to that
    // player.
    tb.Click("FriendCenterFrame/InvBtn1_0");
    EXPECT_TRUE(HasRequest(tb, "ILetterMgr::SendLetter(2,想与你结识！,5001)"));
    HoverPicture(5);
    // The gift button of cell 5 opens the gift composer addressed to that cell's player (5005,
    // named p4), with -1 for no third party.
    tb.Click("FriendCenterFrame/InvBtn5");
    ASSERT_TRUE(tb.Shown(L"GiftLetterFrame"));
    auto* composer = dynamic_cast<KZ::CGiftLetterFrame*>(tb.Wnd().GetDlg(L"GiftLetterFrame", false));
    EXPECT_EQ(composer->m_nReceiverId, 5005);
    EXPECT_EQ(composer->m_strReceiverName, L"p4");
    EXPECT_EQ(composer->m_nThirdId, -1);
}

// The enlarge button shows the picture at 160 x 160 about its centre; leaving it puts the cell back.
TEST_F(FriendCenterTest, EnlargedPictureIs160SquareAboutItsCentre) {
    OpenPeoplePage();
    auto* centre = Centre();
    // Cells 1 and 7 check two different positions on the page.
    for (int cell : {1, 7}) {
        SCOPED_TRACE(cell);
        CEGUI::Window* picture = tb.Window("FriendCenterFrame/PersonImg" + std::to_string(cell));
        ASSERT_NE(picture, nullptr);
        const CEGUI::Rectf before = picture->getUnclippedOuterRect().get();
        // The picture's parent is the cell; its rect is compared afterwards so that the
        // enlargement leaves the cell unmoved.
        const CEGUI::Rectf cellBefore = picture->getParent()->getUnclippedOuterRect().get();
        HoverPicture(cell);
        // Button `_1` enlarges the picture. Window names count cells from 1, while
        // `IsCellEnlarged` counts from 0.
        ASSERT_TRUE(tb.Click("FriendCenterFrame/InvBtn" + std::to_string(cell) + "_1"));
        ASSERT_TRUE(centre->IsCellEnlarged(cell - 1));
        const CEGUI::Rectf after = picture->getUnclippedOuterRect().get();
        EXPECT_NEAR(after.getWidth(), 160.f, 0.5f);
        EXPECT_NEAR(after.getHeight(), 160.f, 0.5f);
        // Centres before and after agree within half a pixel, so the picture grows equally on
        // every side.
        EXPECT_NEAR(after.left() + after.getWidth() / 2, before.left() + before.getWidth() / 2, 0.5f);
        EXPECT_NEAR(after.top() + after.getHeight() / 2, before.top() + before.getHeight() / 2, 0.5f);
        // Moving the pointer to the top left leaves the picture, which ends the enlargement.
        tb.MoveMouse(1, 1);
        EXPECT_FALSE(centre->IsCellEnlarged(cell - 1));
        // Exact equality: the picture and its cell must both return to their former rects.
        EXPECT_EQ(picture->getUnclippedOuterRect().get(), before);
        EXPECT_EQ(picture->getParent()->getUnclippedOuterRect().get(), cellBefore);
    }
}

TEST_F(FriendCenterTest, GiftListsPageThroughTheGameLogic) {
    auto& letters = quenby::LettersWorld();
    struct Case {
        size_t total;
        int32_t pages;
    };
    // Twenty rows per page with at least one page: 0 rows give 1 page, 40 give 2 and 41 give 3.
    for (const Case& c : {Case{0, 1}, Case{40, 2}, Case{41, 3}}) {
        // Only the record count matters; every record is the same.
        letters.giftList2.assign(c.total, quenby::MakeGiftRecord(5001, L"p0", 1, 2, L"", true, false));
        OpenPeoplePage();
        // `Text7` shows the current page over the page count.
        EXPECT_EQ(Centre()->GetGiftPageCount(1), c.pages) << c.total;
        EXPECT_EQ(Text(tb, "FriendCenterFrame/Text7"), L"1/" + std::to_wstring(c.pages));
        tb.Wnd().HideFrameByName(L"FriendCenterFrame");
    }
    // `giftList2` still holds the 41 records of the last case, so there are three pages.
    OpenPeoplePage();
    tb.Sim().ClearRequests();
    tb.Click("FriendCenterFrame/UpBtn");  // page 1: nothing before it
    EXPECT_TRUE(tb.Requests().empty());
    tb.Click("FriendCenterFrame/DownBtn");
    // Each page move asks the game for that page with a page size of 20.
    EXPECT_TRUE(HasRequest(tb, "IRequestSender::RequestGiftList2Page(2,20)"));
    tb.Click("FriendCenterFrame/DownBtn");
    EXPECT_TRUE(HasRequest(tb, "IRequestSender::RequestGiftList2Page(3,20)"));
    EXPECT_EQ(Text(tb, "FriendCenterFrame/Text7"), L"3/3");
    tb.Sim().ClearRequests();
    // At 3/3 there is no further page, so nothing is requested.
    tb.Click("FriendCenterFrame/DownBtn");  // the last page
    EXPECT_TRUE(tb.Requests().empty());

    // Row texts, and a gift the game data lacks ends the fill.
    letters.giftList1 = {quenby::MakeGiftRecord(5001, L"p0", 1, 3, L"", true, true),
                         quenby::MakeGiftRecord(5002, L"p1", 2, 12, L"hi", false, true),
                         quenby::MakeGiftRecord(5003, L"p2", 9, 1, L"", true, true),
                         quenby::MakeGiftRecord(5004, L"p3", 1, 1, L"", true, true)};
    // Hiding and showing again makes the centre read the new `giftList1`.
    tb.Wnd().HideFrameByName(L"FriendCenterFrame");
    OpenPeoplePage();
    tb.Sim().ClearRequests();
    // Tab 1 of the second tab control shows the list filled from `giftList1`.
    SelectTab("FriendCenterFrame/TabCtrl2", 1);
    EXPECT_TRUE(tb.Requests().empty());  // switching refills from the rows held
    auto* list = dynamic_cast<CEGUI::Listbox*>(tb.Window("FriendCenterFrame/GiftList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // Only two rows: the third record's gift id 9 is not in the gifts table, so filling stops
    // there and the fourth record is never added.
    ASSERT_EQ(list->getItemCount(), 2u);
    // A row is x, the count left-aligned in two characters, a space and the name, then the message
    // in brackets when there is one; so 3 reads "x3  p0" and 12 reads "x12 p1".
    EXPECT_EQ(FromGuiString(list->getListboxItemFromIndex(0)->getText()), L"x3  p0");
    EXPECT_EQ(FromGuiString(list->getListboxItemFromIndex(1)->getText()), L"x12 p1[hi]");
    EXPECT_FALSE(tb.Window("FriendCenterFrame/GiftList2")->isVisible());

    // A failed page keeps what the list holds and shows the result's text.
    tb.Sim().SetHintText(4242, L"list busy");
    // The result 4242 is the hint id set just above, so a failed page shows that text.
    letters.giftPageResult = 4242;
    tb.Click("FriendCenterFrame/DownBtn");
    tb.Click("FriendCenterFrame/UpBtn");
    // Both page moves fail, and the list keeps its two rows.
    EXPECT_EQ(list->getItemCount(), 2u);
}

TEST_F(FriendCenterTest, MenuItemsFollowWhereTheMenuWasOpened) {
    auto* menu = dynamic_cast<KZ::CFriendCenterMenuFrame*>(tb.Wnd().GetDlg(L"FriendCenterMenuFrame", true));
    ASSERT_NE(menu, nullptr);
    quenby::LettersWorld().heroSex = 0;
    struct Case {
        int kind;
        bool online;
        uint8_t sex;
        bool unanswered;
        bool shown[8];
        bool enabled[8];
    };
    // Items are `Menu1` to `Menu8`. A person target shows 1, 6 and 7, a gift target 4 to 6, and a
    // gift2 target 3 to 6. With the hero's sex 0, a person's item 7 is enabled only when the
    // person is online with sex 1. In the gift2 cases item 3 is enabled only while unanswered.
    const Case cases[] = {
        {0, true, 1, false, {1, 0, 0, 0, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {0, true, 0, false, {1, 0, 0, 0, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0, 1}},
        {0, false, 1, false, {1, 0, 0, 0, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0, 1}},
        {1, false, 0, false, {0, 0, 0, 1, 1, 1, 0, 0}, {1, 1, 1, 0, 1, 1, 1, 1}},
        {2, true, 0, true, {0, 0, 1, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {2, true, 0, false, {0, 0, 1, 1, 1, 1, 0, 0}, {1, 1, 0, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Kind, online flag and sex are folded into one number for the failure trace.
        SCOPED_TRACE(c.kind * 100 + c.online * 10 + c.sex);
        if (c.kind == 0)
            menu->SetPersonTarget(5001, c.sex, c.online);
        else if (c.kind == 1)
            menu->SetGiftTarget(5001, c.online, L"p0", 1, 2);
        else
            menu->SetGift2Target(5001, c.online, L"p0", 1, 2, c.unanswered);
        tb.Wnd().ShowFrame(L"FriendCenterMenuFrame", true, true);
        for (int i = 0; i < 8; ++i) {
            const std::wstring item = L"FriendCenterMenuFrame/Menu" + std::to_wstring(i + 1);
            EXPECT_EQ(menu->IsItemVisible(item), c.shown[i]) << i + 1;
            if (c.shown[i]) {
                // The enabled state is checked only for items that are shown.
                EXPECT_EQ(menu->IsItemEnabled(item), c.enabled[i]) << i + 1;
            }
        }
        // Hiding before the next case means each target is set on a hidden menu and applied by the
        // next show.
        tb.Wnd().HideFrameByName(L"FriendCenterMenuFrame");
    }
}

TEST_F(FriendCenterTest, VisitWaitsForThePlayersOwnInformation) {
    tb.Sim().Hero().level = 20;
    auto* menu = dynamic_cast<KZ::CFriendCenterMenuFrame*>(tb.Wnd().GetDlg(L"FriendCenterMenuFrame", true));
    menu->SetGiftTarget(5009, true, L"p8", 1, 2);
    tb.Wnd().ShowFrame(L"FriendCenterMenuFrame", true, true);
    // `Menu6` asks for the target's information instead of visiting at once.
    tb.Click("FriendCenterMenuFrame/Menu6");
    ASSERT_TRUE(HasRequest(tb, "RequestPlayerInfo(5009)"));
    ASSERT_TRUE(menu->IsWaitingForInfo());
    // A zeroed record of the size the frame reads; its first four bytes carry the id of the player
    // the reply is about.
    std::vector<uint8_t> info(KZ::kPlayerInfoSize, 0);
    const int32_t other = 5010;
    std::memcpy(info.data(), &other, sizeof other);
    info[KZ::kPlayerInfoLevelOffset] = 40;
    // The message carries the record's address as its last parameter.
    tb.Publish(KZ::CFriendCenterMenuFrame::MSG_200446, 0, reinterpret_cast<uintptr_t>(info.data()));
    // Another player's information neither ends the wait nor visits.
    EXPECT_TRUE(menu->IsWaitingForInfo());
    EXPECT_EQ(tb.Sim().CountRequests("IHome::VisitHome"), 0u);
    const int32_t target = 5009;
    // Rewriting only the id turns the same record into the reply for 5009.
    std::memcpy(info.data(), &target, sizeof target);
    tb.Publish(KZ::CFriendCenterMenuFrame::MSG_200446, 0, reinterpret_cast<uintptr_t>(info.data()));
    EXPECT_FALSE(menu->IsWaitingForInfo());
    // The matching reply ends the wait and sends exactly one visit.
    EXPECT_EQ(tb.Sim().CountRequests("IHome::VisitHome"), 1u);
}

}  // namespace
