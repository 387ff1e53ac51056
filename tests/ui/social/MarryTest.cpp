// The marriage windows: the wedding booking's free hours from the booked-hour mask, its checks and
// its request; the couples list's pages, texts and actions; the couple skills and their study.
#include <gtest/gtest.h>

#include "Mgr/GuiMgr.h"
#include "SocialSupport.h"
#include "frames/social/MarryFrames.h"
#include "frames/social/NpcSocialServices.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimSocial.h"
#include "wnd/WndMgr.h"

namespace {
using social_test::ChooseEntry;
using social_test::ChooseRow;
using social_test::Entries;
using social_test::Text;

// Tests the marriage frames against the quenby social world. FreeHoursOfHalfDay and HourSlotText
// are called directly. The booking, couple-list and couple-skill fixtures set world data, publish
// answers and click buttons, then read texts, hints and recorded requests. The booking mask uses
// bits 0 to 47, one per hour, at half-day times 12 plus the hour within that half-day. Successful
// answers carry kOk.
constexpr uint32_t kOk = 0x80000000u;

TEST(WeddingHours, FreeHoursOfEachHalfDayFromTheMask) {
    struct Case {
        uint64_t mask;
        uint8_t halfDay;
        std::vector<std::wstring> first;  // leading entries
        size_t count;
    };
    // Bits 0 through 47: every hour of both days.
    const uint64_t all = (uint64_t(1) << 48) - 1;
    const std::vector<Case> cases = {
        {0, 0, {L"00:00-01:00", L"01:00-02:00"}, 12},
        {1, 0, {L"01:00-02:00"}, 11},                            // bit 0: today 0 o'clock taken
        {0, 1, {L"12:00-13:00"}, 12},                            // afternoons start at 12
        {uint64_t(0xFFF) << 12, 1, {}, 0},                       // today afternoon all booked
        {uint64_t(0xFFF) << 12, 2, {L"00:00-01:00"}, 12},        // tomorrow morning untouched
        {uint64_t(0x7FF) << 36, 3, {L"23:00-24:00"}, 1},         // bits 36..46: only the last hour
        {all, 3, {}, 0},
        {uint64_t(1) << 47, 3, {L"12:00-13:00"}, 11},
        {uint64_t(0xFFFF) << 48, 3, {L"12:00-13:00"}, 12},       // bits above 47 mean nothing
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> hours = KZ::FreeHoursOfHalfDay(c.mask, c.halfDay);
        EXPECT_EQ(hours.size(), c.count) << std::hex << c.mask << " d" << int(c.halfDay);
        // Only the listed leading entries are compared; the size check covers the rest.
        for (size_t i = 0; i < c.first.size() && i < hours.size(); ++i)
            EXPECT_EQ(KZ::HourSlotText(c.halfDay, hours[i]), c.first[i]) << std::hex << c.mask;
    }
    // Half-day 4 lies past the 48 bits and yields no hours, even with an empty mask.
    EXPECT_TRUE(KZ::FreeHoursOfHalfDay(0, 4).empty());
}

class WeddingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& w = quenby::SocialWorld();
        // Kinds are listed in this id order. Kind 4's 20 is the gold that the booking test pays
        // from goldIngots plus goldIngots2.
        w.weddingKindIds = {3, 4};
        w.weddingKinds[3] = {L"\u666e\u901a\u5a5a\u793c", 100000, 0, L"\u7b80\u5355\u800c\u6e29\u99a8"};
        w.weddingKinds[4] = {L"\u8c6a\u534e\u5a5a\u793c", 500000, 20, L"\u76db\u5927\u7684\u5a5a\u793c"};
        tb.Sim().SetHintText(27011, L"\u8bf7\u9009\u62e9\u5a5a\u793c");
        tb.Sim().SetHintText(27001, L"no kind");
        tb.Sim().SetHintText(27002, L"no hour");
        // A bare %s makes the substituted text the whole hint.
        tb.Sim().SetHintText(27012, L"%s");
        tb.Publish(0x201214, 0, kOk);  // the game logic lets the hero book: the window opens
    }
    // Publishes a successful schedule answer carrying the mask.
    void Schedule(uint64_t mask) { quenby::PublishWeddingSchedule(static_cast<int32_t>(kOk), mask); }
    // The assertion fails the test if the Commit button cannot be clicked.
    void Book() { ASSERT_TRUE(tb.Click("MarryFrame/Commit")); }
    size_t Bookings() { return tb.Sim().CountRequests("IRequestSender::BookWedding"); }
    CTestbed tb;
};

TEST_F(WeddingTest, OpensAsksTheScheduleAndListsFreeHours) {
    ASSERT_TRUE(tb.Shown(L"MarryFrame"));
    EXPECT_EQ(tb.Hints().back(), L"\u8bf7\u9009\u62e9\u5a5a\u793c");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::RequestWeddingSchedule"), 1u);
    EXPECT_EQ(Text(tb, "MarryFrame/Text0_000"), L"\u666e\u901a\u5a5a\u793c");
    EXPECT_EQ(Text(tb, "MarryFrame/Text0_001"), L"\u8c6a\u534e\u5a5a\u793c");
    auto* first = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("MarryFrame/Text"));
    // The first kind's toggle starts selected.
    ASSERT_TRUE(first && first->isSelected());
    auto* tips = tb.Window("MarryFrame/MarryTips");
    ASSERT_NE(tips, nullptr);
    // Mask 0b101 takes hours 0 and 2 of today's morning, leaving 10 of the 12 hours; the first two
    // free hours are 01:00 and 03:00.
    Schedule(0b101);
    const std::vector<std::wstring> hours = Entries(tb.Window("MarryFrame/Horoscope2"));
    ASSERT_EQ(hours.size(), 10u);
    EXPECT_EQ(hours[0], L"01:00-02:00");
    EXPECT_EQ(hours[1], L"03:00-04:00");
    // A failed answer keeps the mask at hand.
    quenby::PublishWeddingSchedule(1234, 0);
    // The failed answer also leaves the listed hours unchanged.
    EXPECT_EQ(Entries(tb.Window("MarryFrame/Horoscope2")).size(), 10u);
}

TEST_F(WeddingTest, BooksTheChosenSlotWhenThePurseCoversTheCost) {
    Schedule(0);
    tb.Click("MarryFrame/Text1");  // the second kind costs gold too
    ChooseEntry(tb.Window("MarryFrame/Horoscope"), 3);  // tomorrow afternoon
    ChooseEntry(tb.Window("MarryFrame/Horoscope2"), 9);  // 21:00-22:00
    auto& w = quenby::SocialWorld();
    w.silver = 500000;
    w.goldIngots = 15;
    w.goldIngots2 = 4;  // one short of the 20 gold
    Book();
    // The shortage refusal records no booking and keeps the window open.
    EXPECT_EQ(Bookings(), 0u);
    EXPECT_EQ(tb.Hints().back(), L"\u6240\u9700\u91d1\u94b1\u4e0d\u8db3");
    EXPECT_TRUE(tb.Shown(L"MarryFrame"));
    w.goldIngots2 = 5;  // exactly the cost
    Book();
    ASSERT_EQ(Bookings(), 1u);
    // The request carries the kind id and a one-based slot: half-day 3 times 12, plus hour index
    // 9, plus 1, gives 46.
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IRequestSender::BookWedding(4,46)");
    EXPECT_FALSE(tb.Shown(L"MarryFrame"));
}

TEST_F(WeddingTest, RefusesWithoutKindOrHourAndNeverWrapsThePurse) {
    Schedule(uint64_t(0xFFF));  // today morning fully booked
    auto& w = quenby::SocialWorld();
    // Notes at the 32-bit maximum plus 2 silver must count as a large purse; the booking at the
    // end succeeds, so the sum is not wrapped.
    w.silverNotes = 0xFFFFFFFFu;
    w.silver = 2;  // a 32-bit sum would wrap to 1
    // Half-day 0 is chosen at first and fully booked, so the hour check refuses before the kind
    // check.
    Book();
    EXPECT_EQ(tb.Hints().back(), L"no hour");
    ChooseEntry(tb.Window("MarryFrame/Horoscope"), 1);
    // Unselecting the first kind leaves no kind chosen.
    dynamic_cast<CEGUI::ToggleButton*>(tb.Window("MarryFrame/Text"))->setSelected(false);
    Book();
    EXPECT_EQ(tb.Hints().back(), L"no kind");
    tb.Click("MarryFrame/Text");
    Book();
    // Half-day 1 with its first free hour gives 1 * 12 + 0 + 1 = 13, for kind 3.
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IRequestSender::BookWedding(3,13)");
}

class CoupleListTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().Hero().id = 10001;
        tb.Sim().SetHintText(27015, L"choose");
        // Showing the list requests page 1 straight away.
        tb.Wnd().ShowFrame(L"MarryList", true, true);
    }
    // Publishes a successful page of three fixed entries with the given page number and total
    // count.
    void Page(uint8_t page, int32_t total) {
        std::vector<STRU_COUPLE_ENTRY> entries;
        for (int i = 0; i < 3; ++i) {
            STRU_COUPLE_ENTRY e;
            e.playerId = 20000 + i;
            e.age = static_cast<uint8_t>(20 + i);
            e.sex = static_cast<uint8_t>(i % 2);
            // Sex alternates 0, 1, 0, ages run from 20 to 22, and the signs 0x11, 0x10 and 12 are
            // checked in the sign column.
            e.sign = static_cast<uint8_t>(i == 0 ? 0x11 : i == 1 ? 0x10 : 12);
            const std::wstring name = i == 2 ? L"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b\u4e5d\u5341\u58f9\u8d30"
                                             : L"\u963f\u660e" + std::to_wstring(i);
            std::copy(name.begin(), name.end(), e.name);  // the third fills all 12 without a terminator
            entries.push_back(e);
        }
        quenby::PublishCouplePage(static_cast<int32_t>(kOk), page, total, entries);
    }
    std::wstring Cell(unsigned col, unsigned row) {
        auto* list = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("MarryList/UserList"));
        CEGUI::ListboxItem* item = list ? list->getItemAtGridReference(CEGUI::MCLGridRef(row, col)) : nullptr;
        return item ? FromGuiString(item->getText()) : L"<none>";
    }
    CTestbed tb;
};

TEST_F(CoupleListTest, AsksPageOneAndShowsTheRecords) {
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IRequestSender::RequestCoupleList(1,20)");
    // Before any answer the page label reads 0/0.
    EXPECT_EQ(Text(tb, "MarryList/Page"), L"0/0");
    Page(1, 40);
    EXPECT_EQ(Text(tb, "MarryList/Page"), L"1/3");  // 40 / 20 + 1
    EXPECT_EQ(Cell(1, 0), L"\u7537");
    EXPECT_EQ(Cell(1, 1), L"\u5973");
    EXPECT_EQ(Cell(2, 0), L"\u767d\u7f8a");  // 0x11: only the low four bits count
    EXPECT_EQ(Cell(2, 1), L"\u7a7a");        // 0x10
    EXPECT_EQ(Cell(2, 2), L"\u53cc\u9c7c");
    EXPECT_EQ(Cell(3, 2), L"22");
    EXPECT_EQ(Cell(0, 2).size(), 11u);  // an unterminated name is cut within its field
    Page(1, 0);
    // A zero total still counts as one page: 0 / 20 + 1.
    EXPECT_EQ(Text(tb, "MarryList/Page"), L"1/1");
}

TEST_F(CoupleListTest, PagesOnlyWithinTheCountAndResetsOnClose) {
    // 25 / 20 + 1 gives two pages.
    Page(1, 25);  // two pages
    tb.Sim().ClearRequests();
    // On the first page the left button requests nothing.
    tb.Click("MarryList/LeftBtn");
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::RequestCoupleList"), 0u);
    tb.Click("MarryList/RightButton");
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IRequestSender::RequestCoupleList(2,20)");
    Page(2, 25);
    tb.Sim().ClearRequests();
    tb.Click("MarryList/RightButton");
    // On page 2 of 2 the right button requests nothing.
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::RequestCoupleList"), 0u);
    tb.Click("MarryList/CloseButton");
    EXPECT_FALSE(tb.Shown(L"MarryList"));
    // Closing also ends the NPC talk.
    EXPECT_EQ(tb.Sim().CountRequests("CNpcTalkFrame::EndTalk"), 1u);
    tb.Wnd().ShowFrame(L"MarryList", true, true);
    // Reopening resets the label and requests page 1 again.
    EXPECT_EQ(Text(tb, "MarryList/Page"), L"0/0");
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IRequestSender::RequestCoupleList(1,20)");
}

TEST_F(CoupleListTest, ActsOnTheChosenPlayer) {
    Page(1, 3);
    tb.Sim().ClearRequests();
    tb.Click("MarryList/TalkButton");
    // With no row chosen, TalkButton only raises the 27015 hint.
    EXPECT_EQ(tb.Hints().back(), L"choose");
    // Row 2 is player 20002.
    ChooseRow(tb.Window("MarryList/UserList"), 2);
    tb.Click("MarryList/TalkButton");
    ASSERT_EQ(tb.Sim().CountRequests("IFriendMgr::AddContact"), 1u);
    EXPECT_EQ(tb.Sim().CountRequests("ITalkWndMgr::OpenTalk"), 1u);
    tb.Click("MarryList/TalkButton");  // now a temporary contact: no second contact
    EXPECT_EQ(tb.Sim().CountRequests("IFriendMgr::AddContact"), 1u);
    EXPECT_EQ(tb.Sim().CountRequests("ITalkWndMgr::OpenTalk"), 2u);
    tb.Click("MarryList/FriendButton");
    // The friend and find buttons act on that same player id.
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IFriendMgr::RequestAddFriend(20002,0)");
    tb.Click("MarryList/FindButton");
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "RequestPlayerInfo(20002)");
}

class CoupleSkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& w = quenby::SocialWorld();
        // OpenCoupleSkillService refuses without a partner.
        w.hasPartner = true;
        w.coupleSkills[0] = {501, L"\u540c\u5fc3", L"\u592b\u59bb\u540c\u5fc3", L"", {}};
        w.coupleSkills[1] = {502, L"\u6bd4\u7ffc", L"\u6bd4\u7ffc\u53cc\u98de", L"", {}};
        w.coupleSkills[2] = {503, L"\u65e0\u7ea7", L"", L"", {}};  // no level record: hidden
        // The codes map each skill id to its current level record. The level shown follows the
        // code: 10307 shows 7 and 10308 shows 8.
        w.coupleSkillCodes = {{501, 10307}, {502, 10410}};
        // The costs shown for a chosen skill come from its next record; for skill 501 that is
        // 10308, with 12 and 30.
        w.coupleLevels[10307] = {10307, 5, 7};
        w.coupleLevels[10308] = {10308, 12, 30};
        w.coupleLevels[10410] = {10410, 1, 1};  // 10411 missing: the last level
        ASSERT_TRUE(KZ::OpenCoupleSkillService());
    }
    CTestbed tb;
};

TEST_F(CoupleSkillTest, ShowsLevelsCostsAndStudiesTheChosenSkill) {
    EXPECT_EQ(Text(tb, "MarrySkillStudyFrame/LVImage1Text0"), L"7");
    // The third skill has no level record and stays hidden, and no fourth slot is filled.
    EXPECT_FALSE(tb.Window("MarrySkillStudyFrame/SKImage1_2")->isVisible());
    EXPECT_FALSE(tb.Window("MarrySkillStudyFrame/SKImage1_3")->isVisible());
    tb.Click("MarrySkillStudyFrame/UpBtn");  // nothing chosen yet
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::StudyCoupleSkill"), 0u);
    tb.Click("MarrySkillStudyFrame/SKImage1_0");
    EXPECT_EQ(Text(tb, "MarrySkillStudyFrame/GoldTextBind"), L"30");
    EXPECT_EQ(Text(tb, "MarrySkillStudyFrame/Crystal0_1"), L"12");
    tb.Click("MarrySkillStudyFrame/UpBtn");
    // The request carries the slot index 0, not the skill id 501.
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IRequestSender::StudyCoupleSkill(0)");
    // The study succeeds: the new level and the next costs appear.
    quenby::SocialWorld().coupleSkillCodes[501] = 10308;
    // A successful answer rereads the codes, so the frame shows level 8.
    tb.Publish(0x20121C, 0, kOk);
    EXPECT_EQ(Text(tb, "MarrySkillStudyFrame/LVImage1Text0"), L"8");
    // With no 10309 record no cost is shown and UpBtn is disabled.
    EXPECT_EQ(Text(tb, "MarrySkillStudyFrame/GoldTextBind"), L"-");
    EXPECT_TRUE(tb.Window("MarrySkillStudyFrame/UpBtn")->isDisabled());
    tb.Sim().SetHintText(27020, L"refused");
    // A result other than kOk is shown as the hint with that id.
    tb.Publish(0x20121C, 0, 27020);
    EXPECT_EQ(tb.Hints().back(), L"refused");
    tb.Click("MarrySkillStudyFrame/Close");
    EXPECT_EQ(tb.Sim().CountRequests("CNpcTalkFrame::EndTalk"), 1u);
}

TEST(CoupleSkillService, RefusedWithoutAPartner) {
    CTestbed tb;
    tb.Sim().SetHintText(27003, L"no partner");
    // This test does not set hasPartner; the opening is refused with the 27003 hint and shows no
    // frame.
    EXPECT_FALSE(KZ::OpenCoupleSkillService());
    EXPECT_EQ(tb.Hints().back(), L"no partner");
    EXPECT_FALSE(tb.Shown(L"MarrySkillStudyFrame"));
}

}  // namespace
