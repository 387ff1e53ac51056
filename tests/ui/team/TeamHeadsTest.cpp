// The team heads and the invitation they open: the battle's hiding, the tint of members who
// stepped away, the menu, the position requests every 62 updates and the ten-minute countdown.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cctype>
#include <string>
#include <vector>

#include "TeamSupport.h"
#include "frames/common/TeamMenuFrame.h"
#include "frames/team/TeamCallInFrame.h"
#include "frames/team/TeamHeadFrame.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using teamtest::kAnn;
using teamtest::kBob;

// Sets up the three-member team and the team windows. Hints 51 and 9061 get plain texts so they
// can be compared exactly.
class TeamHeadsTest : public ::testing::Test {
public:
    void SetUp() override {
        teamtest::MakeTeam(tb);
        teamtest::PrepareTeamWindows(tb);
        tb.Sim().SetHintText(51, L"51");
        tb.Sim().SetHintText(9061, L"9061");
    }
    KZ::CTeamHeadFrame* Heads() { return dynamic_cast<KZ::CTeamHeadFrame*>(tb.Wnd().GetDlg(L"TeamHeadFrame", true)); }
    KZ::CTeamCallInFrame* CallIn() {
        return dynamic_cast<KZ::CTeamCallInFrame*>(tb.Wnd().GetDlg(L"TeamCallInFrame", true));
    }
    // The property text is upper-cased before searching for FF8B8B, so the check does not depend
    // on the case of the hex digits.
    bool Tinted(int head) {
        std::string colours = Heads()->GetHead(head)->getProperty("ImageColours").c_str();
        for (char& ch : colours)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return colours.find("FF8B8B") != std::string::npos;
    }
    std::string Title() { return tb.Window("TeamCallInFrame/Title")->getText().c_str(); }
    CTestbed tb;
};

TEST(TeamCallInText, RemainingTimeReadsMinutesAndSeconds) {
    // 125 seconds reads "2分5秒", while 60 reads "1分" with no seconds part. Zero and negative values
    // give an empty string.
    const std::pair<int32_t, const wchar_t*> cases[] = {
        {600, L"10分"}, {125, L"2分5秒"}, {59, L"59秒"}, {60, L"1分"}, {0, L""}, {-3, L""}};
    for (const auto& [remaining, text] : cases)
        EXPECT_EQ(KZ::CTeamCallInFrame::RemainingText(remaining), text) << remaining;
}

TEST_F(TeamHeadsTest, TheHeroJoiningShowsTheHeadsAndABattleHidesThemUntilTheNextRefresh) {
    // This is the joining message with the hero's own id as w, which shows the heads.
    tb.Publish(0x200535, tb.Sim().Hero().id, 0);
    ASSERT_TRUE(tb.Shown(L"TeamHeadFrame"));
    EXPECT_TRUE(Heads()->GetHead(2)->isVisible());
    EXPECT_FALSE(Heads()->GetHead(3)->isVisible()) << "three members, three heads";

    // The battle-start message hides the heads and the flag.
    tb.Publish(0x20045D);
    EXPECT_FALSE(Heads()->GetHead(0)->isVisible());
    EXPECT_FALSE(tb.Window("TeamHeadFrame/Flag")->isVisible());
    tb.Publish(0x20045E);
    EXPECT_FALSE(Heads()->GetHead(0)->isVisible()) << "the battle's end alone redraws nothing";
    // Only this refresh brings the heads back; the battle end before it does not.
    tb.Publish(0x200549);
    EXPECT_TRUE(Heads()->GetHead(0)->isVisible());
}

TEST_F(TeamHeadsTest, AwayMembersAreTintedAndTheirPositionsAskedEverySixtySecondUpdate) {
    quenby::TeamWorld().members[2].status = 3;
    tb.Wnd().ShowFrame(L"TeamHeadFrame", true, true);
    EXPECT_TRUE(Tinted(2));
    EXPECT_FALSE(Tinted(1));
    tb.Sim().ClearRequests();
    // Nothing is sent in the first 61 updates. The 62nd sends sequence 0 and the 124th sends
    // sequence 1, so 125 updates give exactly two requests.
    for (int i = 0; i < 61; ++i)
        Heads()->OnUpdate();
    EXPECT_TRUE(tb.Requests().empty());
    Heads()->OnUpdate();
    Heads()->OnUpdate();
    for (int i = 0; i < 62; ++i)
        Heads()->OnUpdate();
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"IRequestSender::RequestTeamMatePositions(0)",
                                                      "IRequestSender::RequestTeamMatePositions(1)"}));
    // Nobody away: nothing is asked and the sequence stays.
    quenby::TeamWorld().members[2].status = 2;
    tb.Sim().ClearRequests();
    for (int i = 0; i < 130; ++i)
        Heads()->OnUpdate();
    EXPECT_TRUE(tb.Requests().empty());
    EXPECT_EQ(Heads()->GetSequence(), 2u);
}

TEST_F(TeamHeadsTest, ARightClickOpensTheMemberMenuButNotOnTheHerosOwnHead) {
    tb.Wnd().ShowFrame(L"TeamHeadFrame", true, true);
    // Slot1 is Ann's head, and the menu targets her.
    ASSERT_TRUE(tb.RightClick("TeamHeadFrame/Slot1"));
    ASSERT_TRUE(tb.Shown(L"TeamMenuFrame"));
    auto* menu = dynamic_cast<KZ::CTeamMenuFrame*>(tb.Wnd().GetDlg(L"TeamMenuFrame", false));
    EXPECT_EQ(menu->m_nTarget, static_cast<int32_t>(kAnn));
    EXPECT_FALSE(tb.Window("TeamMenuFrame/Menu6")->isDisabled()) << "the leader may kick";

    // A right click on the hero's own head leaves the menu closed.
    tb.RightClick("TeamHeadFrame/Slot0");
    EXPECT_FALSE(tb.Shown(L"TeamMenuFrame"));

    teamtest::MakeTeam(tb, false);
    tb.Publish(0x200549);
    tb.RightClick("TeamHeadFrame/Slot2");
    // The same menu object is reused, now targeting Bob, with the kick entry disabled for a
    // non-leader.
    EXPECT_EQ(menu->m_nTarget, static_cast<int32_t>(kBob));
    EXPECT_TRUE(tb.Window("TeamMenuFrame/Menu6")->isDisabled()) << "a member may not";
}

TEST_F(TeamHeadsTest, AnInvitationCountsDownItsTenMinutesAndClosesAfterThem) {
    quenby::SetTeamMembers({});
    tb.Sim().State().subState = 0;
    quenby::TeamWorld().invitePending = true;
    // Here l is the time already passed. The first update makes it 591, leaving 600 − 591 = 9
    // seconds, which reads "9秒".
    tb.Publish(0x200543, 0, 590);
    ASSERT_TRUE(tb.Shown(L"TeamCallInFrame"));
    EXPECT_EQ(Title(), ToGuiString(L"10分").c_str()) << "shown before the count starts";
    CallIn()->OnUpdate();
    EXPECT_EQ(Title(), ToGuiString(L"9秒").c_str());
    for (int i = 0; i < 9; ++i)
        CallIn()->OnUpdate();
    // After nine more updates 600 seconds have passed, and RemainingText(0) is empty.
    EXPECT_EQ(Title(), "");
    EXPECT_TRUE(tb.Shown(L"TeamCallInFrame"));
    // The next update returns true, which takes the frame out of the update list and closes it.
    EXPECT_TRUE(CallIn()->OnUpdate()) << "past ten minutes it leaves the update list";
    EXPECT_FALSE(tb.Shown(L"TeamCallInFrame"));

    // Hiding stops the count; the elapsed time stays.
    tb.Publish(0x200543, 0, 100);
    CallIn()->OnUpdate();
    tb.Wnd().HideFrameByName(L"TeamCallInFrame");
    CallIn()->OnUpdate();
    EXPECT_EQ(CallIn()->GetElapsed(), 101);
    EXPECT_FALSE(CallIn()->IsCounting());
}

TEST_F(TeamHeadsTest, AcceptingAndRefusingAnswerThePendingInvitationOnly) {
    quenby::SetTeamMembers({});
    tb.Sim().State().subState = 0;
    quenby::TeamWorld().invitePending = true;
    struct Case {
        const char* what;
        const char* button;
        int state;
        uint32_t areaFlag;
        std::vector<std::string> requests;
        std::vector<std::wstring> hints;
        bool stillShown;
    };
    const std::vector<Case> cases = {
        {"accept", "TeamCallInFrame/AcceptButton", 0, 0, {"ITeamMgr::AcceptInvite()"}, {}, false},
        {"accept in state 9 does nothing", "TeamCallInFrame/AcceptButton", 9, 0, {}, {}, true},
        {"accept where the area forbids", "TeamCallInFrame/AcceptButton", 0, 0x100000, {}, {L"9061"}, true},
        {"refuse", "TeamCallInFrame/RefuseButton", 0, 0, {"ITeamMgr::RefuseInvite()"}, {L"51"}, false},
    };
    for (const Case& c : cases) {
        tb.Sim().State().state = c.state;
        quenby::World().cellFlags.clear();
        if (c.areaFlag)
            quenby::World().cellFlags.insert(c.areaFlag);
        // The invitation is published again on each pass, because the previous case's button or
        // the hide below closed it.
        tb.Publish(0x200543, 0, 0);
        tb.Sim().ClearRequests();
        const size_t before = tb.Hints().size();
        ASSERT_TRUE(tb.Click(c.button)) << c.what;
        EXPECT_EQ(tb.Requests(), c.requests) << c.what;
        EXPECT_EQ(teamtest::NewHints(tb, before), c.hints) << c.what;
        EXPECT_EQ(tb.Shown(L"TeamCallInFrame"), c.stillShown) << c.what;
        // Hiding here makes each case start from a closed window.
        tb.Wnd().HideFrameByName(L"TeamCallInFrame");
    }
}

}  // namespace
