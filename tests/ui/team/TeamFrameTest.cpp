// The team window: its messages, the member rows and applicants, and the quit and kick held back
// until a battle ends.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TeamSupport.h"
#include "frames/team/TeamFrame.h"
#include "frames/video/VideoMgrFrame.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimTeam.h"
#include "quenby/VideoRoom.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using teamtest::kAnn;
using teamtest::kBob;

// Builds the hint text a case expects: SetUp gives each hint the text "<id>:%s", so a hint filled
// with a name reads H(1, L"Ann") == L"1:Ann", and one shown with nothing substituted keeps the
// placeholder, H(27) == L"27:%s".
std::wstring H(uint32_t id, const std::wstring& arg = L"%s") { return std::to_wstring(id) + L":" + arg; }

// Each test gets a fresh CTestbed with the standard three-member team from teamtest::MakeTeam, so
// changes made to the simulated world in one test do not reach the next.
class TeamFrameTest : public ::testing::Test {
public:
    void SetUp() override {
        teamtest::MakeTeam(tb);
        // Gives each hint id a text that repeats its own id, so a test can tell from the string
        // alone which hint appeared and what was put into its %s.
        for (uint32_t id : {1u, 2u, 3u, 5u, 6u, 9u, 15u, 16u, 22u, 24u, 25u, 27u, 28u, 32u, 38u, 39u, 44u, 56u, 58u,
                            76u, 77u, 78u, 9057u, 9058u, 9059u, 9060u})
            tb.Sim().SetHintText(id, std::to_wstring(id) + L":%s");
        // The invitation case passes a pointer to id 777, and the accepted-application record
        // carries 777 too; both expect "Cat", which only this cached name supplies.
        quenby::TeamWorld().cachedNames[777] = L"Cat";
    }
    KZ::CTeamFrame* Team() { return dynamic_cast<KZ::CTeamFrame*>(tb.Wnd().GetDlg(L"TeamFrame", true)); }
    void Open() {
        tb.Wnd().ShowFrame(L"TeamFrame", true, true);
        ASSERT_TRUE(tb.Shown(L"TeamFrame"));
    }
    std::vector<std::wstring> Since(size_t from) { return teamtest::NewHints(tb, from); }
    std::string RowText(int row, int child) {
        CEGUI::Window* w = Team()->GetRowChild(row, child);
        return w ? w->getText().c_str() : "<none>";
    }
    // The row number is spliced in with no separator: RowPath(1, "KickBtn") gives
    // "TeamMemberItem1TeamItemFrame1/KickBtn".
    std::string RowPath(int row, const char* child) {
        return "TeamMemberItem" + std::to_string(row) + "TeamItemFrame1/" + child;
    }
    CTestbed tb;
};

TEST_F(TeamFrameTest, MessagesShowTheirTextsAndCloseTheWindowWhenTheHeroIsOut) {
    const uint32_t hero = tb.Sim().Hero().id;
    // These are static because only their addresses travel in a message's l value, and they must
    // stay valid while the frame reads them.
    static const wchar_t kCat[] = L"Cat", kAnnName[] = L"Ann", kHeroName[] = L"Hero";
    uint32_t cat = 777;
    // The name sits after eight zero bytes; the case using this record expects H(58, L"Dan"), so
    // the frame has to read the name at that offset.
    struct Record58 {
        uint8_t head[8] = {};
        wchar_t name[8] = L"Dan";
    } record58;
    // Only the middle field is non-zero; the accepted case expects "Cat", which comes from
    // resolving 777 through the cached names set in SetUp.
    struct Record532 {
        uint32_t head = 0, first = 777, second = 0;
    } record532;
    // Turns a wide string's address into the integer form that Publish takes as l.
    auto name = [](const wchar_t* text) { return reinterpret_cast<uintptr_t>(text); };
    // Here w and l are the two message parameters, hints is the exact list of new hints, and shown
    // is whether the team window is still visible afterwards.
    struct Case {
        const char* what;
        uint32_t id;
        uintptr_t w, l;
        std::vector<std::wstring> hints;
        bool shown;
    };
    // This w marks a successful answer. Other w values are shown as a hint with that id: "leaving
    // refused" publishes w 5 and expects H(5).
    const uintptr_t ok = 0x80000000u;
    // The cases run in order on one testbed. Those expecting shown == false check that the window
    // closes when the hero is out of the team.
    const std::vector<Case> cases = {
        {"left the team", 0x200539, ok, 0, {H(27)}, false},
        {"leaving refused", 0x200539, 5, 0, {H(5)}, true},
        {"someone joined", 0x200537, ok, name(kCat), {H(38, L"Cat")}, true},
        {"joining refused", 0x200537, 9, 0, {H(9)}, true},
        {"the hero joined", 0x200535, hero, 0, {H(44, L"Hero")}, true},
        {"a member joined", 0x200535, kAnn, 0, {H(1, L"Ann")}, true},
        {"a member left", 0x200546, kAnn, name(kAnnName), {H(3, L"Ann")}, true},
        {"the hero left", 0x200546, hero, name(kHeroName), {H(27)}, false},
        {"invitation sent", 0x20052E, ok, reinterpret_cast<uintptr_t>(&cat), {H(15, L"Cat")}, true},
        {"team disbanded by the hero", 0x200547, ok, 0, {H(16)}, false},
        {"team disbanded", 0x200548, 0, 0, {H(16)}, false},
        {"the hero was kicked", 0x20054A, hero, name(kHeroName), {H(39, L"Hero")}, false},
        {"a member was kicked", 0x20054A, kAnn, name(kAnnName), {H(38, L"Ann")}, true},
        {"stepped away", 0x20054B, ok, 0, {H(25)}, true},
        {"a member stepped away", 0x200544, kBob, 0, {H(6, L"Bob")}, true},
        {"the hero came back", 0x200545, hero, 0, {H(22)}, true},
        {"a member came back", 0x200545, kBob, 0, {H(2, L"Bob")}, true},
        {"refusal without a text", 0x200550, 0, 0, {H(28)}, true},
        {"refusal with a text", 0x200550, 9, 0, {H(9)}, true},
        {"a named notice", 0x20053E, 0, reinterpret_cast<uintptr_t>(&record58), {H(58, L"Dan")}, true},
        {"application accepted", 0x200532, ok, reinterpret_cast<uintptr_t>(&record532), {H(24, L"Cat")}, true},
        {"application refused", 0x200532, 9, reinterpret_cast<uintptr_t>(&record532), {}, true},
        {"an unknown id", 0x200555, 0, 0, {}, true},
    };
    for (const Case& c : cases) {
        // The window is reopened on each pass because the previous case may have closed it.
        Open();
        const size_t before = tb.Hints().size();
        tb.Publish(c.id, c.w, c.l);
        // The comparison is against the whole list, so one extra hint also fails; the refused
        // application and the unknown id must add none.
        EXPECT_EQ(Since(before), c.hints) << c.what;
        EXPECT_EQ(tb.Shown(L"TeamFrame"), c.shown) << c.what;
    }
    // This is checked after the loop because it relies on the "application accepted" case having
    // shown the heads.
    EXPECT_TRUE(tb.Shown(L"TeamHeadFrame")) << "an accepted application shows the heads";
}

TEST_F(TeamFrameTest, RowsShowTheMembersAndOnlyTheLeaderGetsTheirButtons) {
    Open();
    // Child 2 of a row is the name, child 3 the level and profession line, and child 5 the kick
    // button.
    EXPECT_EQ(RowText(0, 2), "Hero");
    EXPECT_EQ(RowText(1, 3), ToGuiString(L"20级 策").c_str());
    EXPECT_EQ(RowText(2, 3), ToGuiString(L"15级 无职业").c_str()) << "profession 9 has no name";
    // The team has three members, so row 3 is past the count.
    EXPECT_EQ(RowText(3, 2), "") << "rows past the count stay empty";
    EXPECT_FALSE(Team()->GetRowChild(0, 5)->isVisible()) << "no kick button on the leader's own row";
    EXPECT_TRUE(Team()->GetRowChild(1, 5)->isVisible());
    EXPECT_EQ(std::string(tb.Window("TeamFrame/QuitTeamButton")->getText().c_str()), ToGuiString(L"解散").c_str());

    // Clearing first leaves only the two clicks' requests. Rows 1 and 2 hold members 501 and 502.
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.Click(RowPath(1, "KickBtn")));
    ASSERT_TRUE(tb.Click(RowPath(2, "LeaderBtn")));
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"ITeamMgr::KickMember(501)", "ITeamMgr::TransferLeader(502)"}));

    // Selecting his own row leaves the hero nothing to hand over or kick.
    tb.Click(RowPath(0, "Name"));
    EXPECT_TRUE(tb.Window("TeamFrame/TeamHeaderButton")->isDisabled());
    EXPECT_TRUE(tb.Window("TeamFrame/GetOutButton")->isDisabled());

    // A member sees "离开" and no leader's buttons.
    teamtest::MakeTeam(tb, false);
    tb.Publish(0x200549);
    EXPECT_EQ(std::string(tb.Window("TeamFrame/QuitTeamButton")->getText().c_str()), ToGuiString(L"离开").c_str());
    EXPECT_FALSE(tb.Window("TeamFrame/TeamHeaderButton")->isVisible());
    // Row 2 is a member's row, and a non-leader gets no kick button on it.
    EXPECT_FALSE(Team()->GetRowChild(2, 5)->isVisible());
    EXPECT_EQ(std::string(tb.Window("TeamFrame/FuncButton")->getText().c_str()), ToGuiString(L"暂离").c_str());
}

TEST_F(TeamFrameTest, ApplicantsAreAcceptedRefusedAndClearedWhileThereIsRoom) {
    // The last field is the level, 40 and 8, which the sort below checks.
    quenby::TeamWorld().applicants = {{601, L"Eve", 1, 40}, {602, L"Fay", 9, 8}};
    Open();
    auto* list = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("TeamFrame/ApplyList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getRowCount(), 2u);
    // The Accept button is usable only while an applicant is selected, and opening selects the
    // first.
    EXPECT_FALSE(tb.Window("TeamFrame/AcceptButton")->isDisabled()) << "the first applicant is selected";

    // Levels sort as numbers: 8 before 40.
    list->setSortColumn(2);
    list->setSortDirection(CEGUI::ListHeaderSegment::Ascending);
    EXPECT_EQ(list->getItemAtGridReference(CEGUI::MCLGridRef(0, 0))->getText(), "Fay");

    tb.Sim().ClearRequests();
    tb.Click("TeamFrame/AcceptButton");
    ASSERT_FALSE(tb.Requests().empty());
    // Only the prefix is checked, because which applicant stays selected after the sort is not
    // pinned down here.
    EXPECT_EQ(tb.Requests().front().rfind("ITeamMgr::AcceptApplicant(", 0), 0u);

    tb.Sim().ClearRequests();
    tb.Click("TeamFrame/ClearListButton");
    std::vector<std::string> cleared = tb.Requests();
    // Two refusals plus the final clear.
    ASSERT_EQ(cleared.size(), 3u);
    EXPECT_EQ(cleared.back(), "ITeamMgr::ClearApplicants()") << "each applicant is refused first";
    // The order of the refusals is not fixed, so they are sorted before comparing; the last
    // element stays in place to check that the clear comes after them.
    std::sort(cleared.begin(), cleared.end() - 1);
    EXPECT_EQ(cleared[0], "ITeamMgr::RefuseApplicant(601)");
    EXPECT_EQ(cleared[1], "ITeamMgr::RefuseApplicant(602)");

    // A full team takes nobody: the buttons do nothing.
    quenby::TeamWorld().applicants = {{603, L"Gus", 1, 10}};
    // Adding two to the three members gives five, which the frame treats as full.
    std::vector<quenby::SimTeamMember> five = quenby::TeamWorld().members;
    five.push_back({503, L"Cy", 10});
    five.push_back({504, L"Di", 10});
    quenby::SetTeamMembers(five);
    // The refresh makes the frame read the new member count. Without it, the buttons would still
    // act on the three-member state.
    tb.Publish(0x200549);
    tb.Sim().ClearRequests();
    tb.Click("TeamFrame/AcceptButton");
    tb.Click("TeamFrame/RefuseButton");
    EXPECT_TRUE(tb.Requests().empty());
}

TEST_F(TeamFrameTest, QuitAndKickInBattleWaitForTheBattleEndOfTheSameTeam) {
    Open();
    // This selects row 1 (Ann, 501) as the target for GetOutButton.
    tb.Click(RowPath(1, "Name"));
    // A state of 1 is what these tests use as "in battle". Both clicks are held, and only hints 77
    // and 78 appear.
    tb.Sim().State().state = 1;
    tb.Sim().ClearRequests();
    size_t before = tb.Hints().size();
    tb.Click("TeamFrame/GetOutButton");
    tb.Click("TeamFrame/QuitTeamButton");
    EXPECT_EQ(Since(before), (std::vector<std::wstring>{H(77, L"Ann"), H(78)}));
    EXPECT_TRUE(tb.Requests().empty()) << "nothing is sent during the battle";

    tb.Sim().State().state = 0;
    // This is the battle-end message. It runs the held actions in the order disband and then kick;
    // the hero leads, so his quit becomes a disband.
    tb.Publish(0x20045E);
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"ITeamMgr::DisbandTeam()", "ITeamMgr::KickMember(501)"}));
    // Both held actions are cleared once they have run, so a later battle end repeats neither.
    EXPECT_FALSE(Team()->HasDeferredQuit());
    EXPECT_EQ(Team()->GetDeferredKick(), 0u);
}

TEST_F(TeamFrameTest, HeldBackActionsDieWithTheTeamAndFollowTheLeadAtBattleEnd) {
    struct Case {
        const char* what;
        bool leadsWhenAsked;
        int change;  // 0 none, 1 team gone at battle end, 2 team left by message, 3 the hero became leader,
                     // 4 the hero handed the lead on
        std::vector<std::string> requests;
    };
    const std::vector<Case> cases = {
        {"a member leaves", false, 0, {"ITeamMgr::LeaveTeam()"}},
        {"no team at battle end: dropped, not run on the next team", false, 1, {}},
        {"the team was left meanwhile: dropped", false, 2, {}},
        {"a member who became leader disbands", false, 3, {"ITeamMgr::DisbandTeam()"}},
        {"a leader who handed the lead on leaves", true, 4, {"ITeamMgr::LeaveTeam()"}},
    };
    for (const Case& c : cases) {
        // Rebuilds the team for each case, with the hero leading or not as the case asks, so
        // nothing held from the previous case carries over.
        teamtest::MakeTeam(tb, c.leadsWhenAsked);
        Open();
        tb.Sim().State().state = 1;
        tb.Click("TeamFrame/QuitTeamButton");
        ASSERT_TRUE(Team()->HasDeferredQuit()) << c.what;
        // Cleared after the quit is held, so only what the battle end sends is compared.
        tb.Sim().ClearRequests();
        // A battle end is published while there is no team, and then a new team is built. The
        // second battle end below must find nothing held.
        if (c.change == 1) {
            quenby::SetTeamMembers({});
            tb.Sim().State().subState = 0;
            tb.Publish(0x20045E);
            teamtest::MakeTeam(tb, true);  // a later team
        } else if (c.change == 2) {
            // This is the member-left message carrying the hero's own id; it drops the held quit
            // before the battle ends.
            tb.Publish(0x200546, tb.Sim().Hero().id, 0);
            teamtest::MakeTeam(tb, true);
        } else if (c.change == 3) {
            // The quit was asked as a member, but the team now has the hero leading, so at battle
            // end the quit becomes a disband.
            teamtest::MakeTeam(tb, true);
        } else if (c.change == 4) {
            // The reverse: asked as leader, now a member, so the held quit leaves the team
            // instead.
            teamtest::MakeTeam(tb, false);
        }
        tb.Sim().State().state = 0;
        // The held quit is decided here, by who leads now rather than who led when it was asked.
        tb.Publish(0x20045E);
        EXPECT_EQ(tb.Requests(), c.requests) << c.what;
        EXPECT_FALSE(Team()->HasDeferredQuit()) << c.what;
    }
}

TEST_F(TeamFrameTest, TheFunctionButtonStepsAwayReturnsAndSummonsAfterItsChecks) {
    teamtest::MakeTeam(tb, false);
    Open();
    tb.Sim().ClearRequests();
    // The first click steps away and records StepAway. Requests are not cleared after it, so the
    // final list covers all three clicks.
    tb.Click("TeamFrame/FuncButton");
    // With this area flag set, the second click is refused with hint 9059 and sends nothing.
    quenby::World().cellFlags.insert(0x80000);
    size_t before = tb.Hints().size();
    tb.Click("TeamFrame/FuncButton");
    EXPECT_EQ(Since(before), std::vector<std::wstring>{H(9059)}) << "stepping away is barred in this area";
    // subState 3 together with a running action makes the third click stop the action and then
    // return to the team.
    tb.Sim().State().subState = 3;
    quenby::TeamWorld().currentAction = true;
    tb.Click("TeamFrame/FuncButton");
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"ITeamMgr::StepAway()", "IHero::StopCurrentAction()",
                                                      "ITeamMgr::ReturnToTeam()"}));

    // The leader's quit is barred by the area's flag before anything else.
    teamtest::MakeTeam(tb, true);
    // Flag 0x80000 is still set from above. The quit is refused with hint 9058, and no disband is
    // sent.
    quenby::World().cellFlags.insert(0x8000);
    tb.Sim().ClearRequests();
    before = tb.Hints().size();
    tb.Click("TeamFrame/QuitTeamButton");
    EXPECT_EQ(Since(before), std::vector<std::wstring>{H(9058)});
    EXPECT_TRUE(tb.Requests().empty());
}

}  // namespace

namespace {

// The leader's function (the button is hidden for him, so it runs only when a refresh has not yet
// caught up): members who stepped away are summoned with the main bag's summon item, after checks.
TEST_F(TeamFrameTest, ALeaderSummonsMembersWhoSteppedAwayWithTheSummonItemOfTheMainBag) {
    // A msgBoxKind of 2 makes hint 56 a question box. Its %s takes the summon item's name.
    quenby::SimHint box;
    box.msgBoxKind = 2;
    box.text = L"box56:%s";
    tb.Sim().SetHint(56, box);
    tb.Sim().SetHintText(21055, L"21055");
    struct Case {
        const char* what;
        bool bobAway;
        // This is the slot in bag 2 where the summon item is placed, and the value given to
        // summonItem.
        int32_t itemPos;  // -1: no summon item
        uint32_t areaFlag;
        bool guildBattle;
        std::wstring shown;  // empty: nothing shown
    };
    const std::vector<Case> cases = {
        {"nobody stepped away", false, 4, 0, false, L""},
        {"no summon item", true, -1, 0, false, H(32)},
        {"the item's name goes into the question", true, 4, 0, false, L"box56:集结令"},
        {"the area forbids summoning", true, 4, 0x10000, false, H(9060)},
        {"not during a guild war", true, 4, 0, true, L"21055"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        teamtest::MakeTeam(tb, true);
        // Member 2 is Bob. A status of 3 marks him as stepped away; 2 does not.
        quenby::TeamWorld().members[2].status = c.bobAway ? 3 : 2;
        // Flags, bags and item info are reset on each pass so one case's setup does not reach the
        // next.
        quenby::World().cellFlags.clear();
        if (c.areaFlag)
            quenby::World().cellFlags.insert(c.areaFlag);
        quenby::MenuWorld().inGuildBattle = c.guildBattle;
        quenby::World().bags.clear();
        quenby::World().itemInfo.clear();
        quenby::TeamWorld().summonItem = c.itemPos;
        if (c.itemPos >= 0) {
            // Puts an item into bag 2 at the case's slot, named so the question can show it.
            quenby::World().bags[2][c.itemPos] = STRU_ITEM_ICON{};
            quenby::World().itemInfo[2][c.itemPos].name = L"集结令";
        }
        Open();
        tb.Sim().ClearRequests();
        const size_t before = tb.Hints().size();
        CEGUI::MouseEventArgs args(Team()->GetRootWindow());
        args.button = CEGUI::LeftButton;
        Team()->OnFuncClick(args);
        // A question is listed once as the box and once as its line.
        const std::vector<std::wstring> shown = Since(before);
        // Emptiness is checked first, so a case expecting nothing fails if anything appears. The
        // loop then requires every listed line to equal the one expected text.
        EXPECT_EQ(shown.empty(), c.shown.empty());
        for (const std::wstring& text : shown)
            EXPECT_EQ(text, c.shown);
        // Only the question is shown. No summon request may go out until it is answered.
        EXPECT_TRUE(tb.Requests().empty()) << "summoning waits for the answer";
    }
}

}  // namespace

namespace {

// The row's video button: a hero sitting in a video room is asked to leave it first; otherwise the
// video manager asks the game for team video; while team video runs it asks for the member's video.
TEST_F(TeamFrameTest, TheVideoButtonAsksToLeaveAVideoRoomFirst) {
    // Hint 5001 becomes a question box, the one raised when the hero is in a video room.
    quenby::SimHint box;
    box.msgBoxKind = 2;
    box.text = L"box5001";
    tb.Sim().SetHint(5001, box);
    // This is the request expected for Ann's row, row 1: the hero's id followed by Ann's.
    const std::string memberVideo =
        "IVideoRoomRequest::RequestMemberVideo(" + std::to_string(tb.Sim().Hero().id) + "," + std::to_string(kAnn) + ")";
    const struct {
        const char* what;
        uint32_t enterAnswer;  // 0: no room
        bool teamVideo;
        std::wstring shown;    // empty: no box
        std::vector<std::string> requests;
    } cases[] = {
        {"in a video room", 0x80000000u, false, L"box5001", {}},
        {"no room", 0, false, L"", {"IVideoRoomRequest::RequestTeamVideo()"}},
        {"team video on", 0, true, L"", {memberVideo}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The question from the previous case is turned down so it cannot stay open into this one.
        if (tb.Shown(L"MessageFrame"))
            tb.Click("MessageFrame/CancelButton");  // the last case's question, turned down
        tb.Publish(0x200AA8);                        // out of any room
        KZ::CVideoMgrFrame* video = KZ::CVideoMgrFrame::Find(true);
        ASSERT_NE(video, nullptr);
        // Team video left running by the previous case is stopped, so only this case's setup
        // decides the outcome.
        if (video->IsTeamMode())
            video->LeaveTeamVideo();
        if (c.enterAnswer) {
            // Enters room 7, and the published answer confirms the entry with the case's answer
            // value.
            video->EnterVideoRoom(7, L"");
            quenby::PublishRoomEntered(c.enterAnswer, 7, 0, L"房");
        }
        if (c.teamVideo)
            quenby::PublishTeamVideoStarted(0x0A000001u, 9000);
        Open();
        tb.Sim().ClearRequests();
        const size_t hints = tb.Hints().size();
        tb.Click(RowPath(1, "VideoBtn"));
        if (c.shown.empty()) {
            // With no box expected, the hint count must not change at all.
            EXPECT_EQ(tb.Hints().size(), hints);
        } else {
            ASSERT_GT(tb.Hints().size(), hints);
            EXPECT_EQ(tb.Hints().back(), c.shown);
        }
        EXPECT_EQ(tb.Requests(), c.requests);
    }
}

// The video chat window makes a member's video button unusable: disabled and greyed, and back.
TEST_F(TeamFrameTest, AnUnusableVideoButtonIsDisabledAndGreyed) {
    Open();
    CEGUI::Window* button = Team()->GetRowChild(1, 6);
    ASSERT_NE(button, nullptr);
    // The colour is kept before greying so that the restore can be compared against it.
    const CEGUI::String normal = button->getProperty("NormalTextColour");
    ASSERT_FALSE(KZ::IsGreyed(button));
    Team()->SetMemberDisabled(kAnn, true);
    EXPECT_TRUE(button->isDisabled());
    EXPECT_TRUE(KZ::IsGreyed(button));
    // Greying replaces all four corners with 7F7F7F.
    EXPECT_EQ(button->getProperty("NormalTextColour"), "tl:FF7F7F7F tr:FF7F7F7F bl:FF7F7F7F br:FF7F7F7F");
    // A second disable with the same state must not overwrite the kept colour with the grey.
    // Otherwise the re-enable below would restore grey.
    Team()->SetMemberDisabled(kAnn, true);  // no change: still greyed, the kept colour stays the look's
    Team()->SetMemberDisabled(kAnn, false);
    EXPECT_FALSE(button->isDisabled());
    EXPECT_FALSE(KZ::IsGreyed(button));
    EXPECT_EQ(button->getProperty("NormalTextColour"), normal);
    // The first member's button is never changed; a refresh without team video makes all usable.
    Team()->SetMemberDisabled(tb.Sim().Hero().id, true);
    EXPECT_FALSE(KZ::IsGreyed(Team()->GetRowChild(0, 6)));
    Team()->SetMemberDisabled(kAnn, true);
    // ClampToScreen is the call here that runs the refresh described above.
    Team()->ClampToScreen();
    EXPECT_FALSE(button->isDisabled());
    EXPECT_FALSE(KZ::IsGreyed(button));
}

}  // namespace
