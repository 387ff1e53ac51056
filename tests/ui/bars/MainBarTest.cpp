// The main function bar: buttons to windows and requests, refusals, notifications and the answers
// of its confirmation boxes.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "StubFrames.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/chat/FriendBlebFrame.h"
#include "frames/chat/TalkWndMgr.h"
#include "wendrel/RichEdit.h"
#include "frames/bars/FuncBarFrame2.h"
#include "frames/common/SmallFrames.h"
#include "frames/pets/PetInfoFrame.h"
#include "frames/player/PlayerInfoFrame.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimWorld.h"
#include "wendrel/WindowExt.h"
#include "wnd/WndMgr.h"

namespace {
// Tests the second function bar, KZ::CFuncBarFrame2, through a testbed that has stub frames for
// the windows listed here. The fixture shows FuncBar2Frame, keeps a pointer to its dialog and
// registers hint records for the bar's notice ids. Each record shows its id as text and opens a
// message box of kind 1, or kind 2 for 21067 and 9062. Tests click buttons, publish messages or
// call the bar directly, and answer boxes through Answer. They then check shown frames, button
// alarms, hints, notice bubbles and the requests the simulator records.
const std::vector<std::string> kOpened = {"PlayerItemFrame", "PlayerSkillFrame", "TeamFrame",     "TeamListFrame",
                                          "FriendFrame",     "PersonalShopFrame", "SettingFrame", "HomeFrame",
                                          "TopFrame",        "TeamHeadFrame",     "ActivityFrame", "CarInfoFrame"};

class MainBarTest : public ::testing::Test {
protected:
    MainBarTest() : tb(WithStubFrames(kOpened)) {
        quenby::Sim().State().state = 0;
        tb.Wnd().ShowFrame(L"FuncBar2Frame", true, true);
        // dynamic_cast yields null if the dialog is not a CFuncBarFrame2; the first test asserts
        // on it, and later tests use bar directly.
        bar = dynamic_cast<KZ::CFuncBarFrame2*>(tb.Wnd().GetDlg(L"FuncBar2Frame", true));
        // Box texts come from the hint records, which open the message box.
        for (uint32_t id : {7009u, 7013u, 14u, 21067u, 9062u}) {
            quenby::SimHint box;
            box.inRegionA = 0;
            box.msgBoxKind = id == 21067 || id == 9062 ? 2 : 1;
            box.text = std::to_wstring(id);
            quenby::Sim().SetHint(id, box);
        }
    }
    // The player answers the open box.
    void Answer(uint32_t tag, uint32_t answer) {
        // The box is hidden here, and the answer is then published with the box's tag in w and the
        // answer in l.
        tb.Wnd().HideFrameByName(L"MessageFrame");
        tb.Publish(MSG_MSGBOX_ANSWER, tag, answer);
    }
    // Reads the alarm flag of a bar button found by its child name under FuncBar2Frame.
    bool Alarm(const std::string& button) {
        return CEGUI::CWindowExt::IsAlarmOn(tb.Window("FuncBar2Frame/" + button));
    }
    CTestbed tb;
    KZ::CFuncBarFrame2* bar = nullptr;
};

TEST_F(MainBarTest, ButtonsToggleTheirWindows) {
    ASSERT_NE(bar, nullptr);
    struct Case {
        std::string button;
        std::wstring frame;
    };
    const std::vector<Case> kCases{{"BagButton", L"PlayerItemFrame"},   {"SkillButton", L"PlayerSkillFrame"},
                                   {"QuestButton", L"TaskInfoFrame"},    {"FriendButton", L"FriendFrame"},
                                   {"ItemButton", L"PersonalShopFrame"}, {"SysButton", L"SettingFrame"}};
    // Each button is clicked twice: the first click shows its window and the second hides it. Only
    // the first click's result is asserted.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(tb.Click("FuncBar2Frame/" + c.button));
        EXPECT_TRUE(tb.Shown(c.frame));
        tb.Click("FuncBar2Frame/" + c.button);
        EXPECT_FALSE(tb.Shown(c.frame));
    }
}

TEST_F(MainBarTest, RightClickActsOnlyOnTheAnyButtonButtons) {
    struct Case {
        std::string button;
        std::wstring frame;
        bool opens;
    };
    const std::vector<Case> kCases{{"BagButton", L"PlayerItemFrame", true},
                                   {"SkillButton", L"PlayerSkillFrame", true},
                                   {"FriendButton", L"FriendFrame", false},
                                   {"SysButton", L"SettingFrame", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        // Only the bag and skill buttons open on a right click; each frame is hidden afterwards,
        // so the next case starts closed.
        tb.RightClick("FuncBar2Frame/" + c.button);
        EXPECT_EQ(tb.Shown(c.frame), c.opens);
        tb.Wnd().HideFrameByName(c.frame.c_str());
    }
}

TEST_F(MainBarTest, PanelsOpenOneAtATime) {
    // Opening the trade panel must close the home panel, so at most one of FunctionBG1 and
    // FunctionBG2 is visible.
    tb.Click("FuncBar2Frame/HomeButton");
    EXPECT_TRUE(tb.Window("FuncBar2Frame/FunctionBG1")->isVisible());
    tb.Click("FuncBar2Frame/TradeButton");
    EXPECT_FALSE(tb.Window("FuncBar2Frame/FunctionBG1")->isVisible());
    EXPECT_TRUE(tb.Window("FuncBar2Frame/FunctionBG2")->isVisible());
}

TEST_F(MainBarTest, RefusalsBecomeTexts) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::string button;
        std::wstring text;
    };
    auto& w = quenby::World();
    const std::vector<Case> kCases{
        {"busy hero opens no trade panel", [&] { w.stateFlags = 0x1000; }, "TradeButton", L"9113"},
        {"no guild", [&] { w.inGuild = false; }, "GuildButton", L"21014"},
        {"go home off a home cell", [&] { w.cellFlags.clear(); }, "BackHomeBtn", L"9054"},
        {"go home with a locked property", [&] { w.cellFlags = {0x4000}; w.homeLocked = true; }, "BackHomeBtn", L"21053"},
        {"go home refused by the state", [&] { w.cellFlags = {0x4000}; w.canGoHome = false; }, "BackHomeBtn", L"1079"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The world is reset before each setup, so one case's flags do not carry into the next.
        quenby::ResetWorld();
        c.setup();
        tb.Click("FuncBar2Frame/" + c.button);
        EXPECT_TRUE(HasHint(tb, c.text));
    }
    // With a reset world the trade panel opens, which shows that the first case's refusal came
    // from its setup.
    quenby::ResetWorld();
    tb.Click("FuncBar2Frame/TradeButton");
    EXPECT_TRUE(tb.Window("FuncBar2Frame/FunctionBG2")->isVisible());
}

TEST_F(MainBarTest, GoHomeSendsOncePerSecondAndReenablesTheBag) {
    quenby::World().cellFlags = {0x4000};
    tb.Window("FuncBar2Frame/BagButton")->setEnabled(false);
    tb.Click("FuncBar2Frame/BackHomeBtn");
    // A second click in the same tick sends no second GoHome; after Tick(1000) a new click sends
    // one more.
    tb.Click("FuncBar2Frame/BackHomeBtn");
    EXPECT_EQ(quenby::Sim().CountRequests("IHome::GoHome"), 1u);
    // isDisabled() == false means the bag button is enabled again.
    EXPECT_TRUE(tb.Window("FuncBar2Frame/BagButton")->isDisabled() == false);
    tb.Tick(1000);
    tb.Click("FuncBar2Frame/BackHomeBtn");
    EXPECT_EQ(quenby::Sim().CountRequests("IHome::GoHome"), 2u);
}

TEST_F(MainBarTest, StallDisablesTheBagAndTradeSetsThePickCursor) {
    tb.Click("FuncBar2Frame/TradeButton");
    tb.Click("FuncBar2Frame/FunctionBtn5");
    EXPECT_TRUE(tb.Shown(L"BazaarFrame"));
    // EXPECT_FALSE on isDisabled() == false means the bag button is now disabled.
    EXPECT_FALSE(tb.Window("FuncBar2Frame/BagButton")->isDisabled() == false);
    EXPECT_FALSE(tb.Window("FuncBar2Frame/FunctionBG2")->isVisible());

    quenby::World().deniedActions = {43};
    tb.Click("FuncBar2Frame/TradeButton");
    tb.Click("FuncBar2Frame/FunctionBtn4");
    EXPECT_TRUE(HasRequest(tb, "ITradeMgr::RefuseTrade(0,805306585)"));
}

TEST_F(MainBarTest, TeamInvitationAnswers) {
    auto& w = quenby::World();
    struct Case {
        int32_t subState;
        uint32_t answer;
        std::string request;  // empty: none
        bool teamAlarmAfter;
    };
    const std::vector<Case> kCases{{0, MSGBOX_ANSWER_OK, "ITeamMgr::AcceptInviteAt(0)", false},
                                   {0, MSGBOX_ANSWER_CANCEL, "ITeamMgr::DeclineInviteAt(0)", true},
                                   // Joined a team meanwhile: the invitation's alarm stops, the guild's stays.
                                   {1, MSGBOX_ANSWER_OK, "", false}};
    for (const Case& c : kCases) {
        // subState * 10 + answer gives each case a distinct trace number.
        SCOPED_TRACE(c.subState * 10 + static_cast<int>(c.answer));
        quenby::Sim().ClearRequests();
        w.invitationIds = {42};
        w.invitationNames = {L"Ann"};
        quenby::Sim().State().subState = 0;
        // Publishes an invitation with a pointer to the inviter's name in l.
        tb.Publish(0x20052F, 0, reinterpret_cast<uintptr_t>(L"Ann"));
        tb.Publish(0x200CA7);
        quenby::Sim().Hero().level = 20;
        // 0x200CA7 is published again after raising the hero to level 20, and the team alarm must
        // then be on.
        tb.Publish(0x200CA7);
        ASSERT_TRUE(Alarm("TeamButton"));
        tb.Click("FuncBar2Frame/TeamButton");
        // The sub state changes only after the click, standing for a team joined while the box was
        // open.
        quenby::Sim().State().subState = c.subState;
        Answer(KZ::CFuncBarFrame2::kTagTeamInvite, c.answer);
        if (c.request.empty()) {
            EXPECT_EQ(quenby::Sim().CountRequests("ITeamMgr::AcceptInviteAt"), 0u);
            EXPECT_TRUE(Alarm("GuildButton"));
        } else {
            EXPECT_TRUE(HasRequest(tb, c.request));
        }
        EXPECT_EQ(Alarm("TeamButton"), c.teamAlarmAfter);
        // Resets the bar so the next case starts with no pending invitation.
        bar->ResetContent();
    }
}

// An invitation shows "<inviter>邀请你入队" in the team column of the notice bubbles, keyed by the
// hero, and the team button blinks; a name longer than the notice's room is cut, not overrun.
TEST_F(MainBarTest, TeamInvitationsBecomeNoticeBubbles) {
    CBlebFriendMgr* bubbles = CGuiMgr::GetInstance()->GetFriendBlebMgr();
    ASSERT_NE(bubbles, nullptr);
    const uint32_t hero = quenby::Sim().Hero().id;
    const std::wstring longName(2000, L'长');
    struct Case {
        const wchar_t* inviter;  // null: no name came
        std::wstring text;       // the newest bubble's, empty: no bubble
    };
    const std::vector<Case> kCases{{L"Ann", L"Ann邀请你入队"},
                                   {longName.c_str(), std::wstring(762, L'长') + L"邀请你入队"},
                                   {nullptr, L""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text.size());
        // Bubbles are cleared and the alarm is switched off, so each case sees only its own
        // effects.
        bubbles->ClearAll();
        CEGUI::CWindowExt::SetAlarm(tb.Window("FuncBar2Frame/TeamButton"), false, 0, false);
        tb.Publish(0x20052F, 0, reinterpret_cast<uintptr_t>(c.inviter));
        // The alarm comes on even when no name arrived; only the bubble is left out.
        EXPECT_TRUE(Alarm("TeamButton"));
        EXPECT_TRUE(bubbles->GetBlebs(hero, 0).empty()) << "not the private-message column";
        const auto team = bubbles->GetBlebs(hero, 1);
        if (c.text.empty()) {
            EXPECT_TRUE(team.empty());
            continue;
        }
        ASSERT_EQ(team.size(), 1u);
        EXPECT_EQ(team[0]->GetContent()->StreamOut(), c.text);
    }
}

TEST_F(MainBarTest, BuildingBagNoticeAnswerLeavesTheTeamInvitationAlone) {
    auto& w = quenby::World();
    w.invitationIds = {42};
    w.invitationNames = {L"Ann"};
    tb.Click("FuncBar2Frame/BuildBagBtn");  // not at home: notice 7009
    EXPECT_TRUE(HasHint(tb, L"7009"));
    // The cancel carries the building bag notice's tag, so it must not be read as declining
    // invitation 42.
    Answer(KZ::CFuncBarFrame2::kTagBuildBagNotice, MSGBOX_ANSWER_CANCEL);
    EXPECT_EQ(quenby::Sim().CountRequests("ITeamMgr::DeclineInviteAt"), 0u);
}

TEST_F(MainBarTest, GuildInvitationsQueueAndAnswer) {
    auto& w = quenby::World();
    quenby::Sim().Hero().level = 9;
    tb.Publish(0x200CA7);
    EXPECT_FALSE(Alarm("GuildButton"));  // below level 10 the button stays dark
    quenby::Sim().Hero().level = 12;
    tb.Publish(0x200CA7);
    ASSERT_TRUE(Alarm("GuildButton"));

    // Invite b has flag 0, which comes back as the last argument of AnswerInvitation(3,4,0).
    quenby::SimGuildInvite a, b;
    a.first.id = 1; a.second.id = 2;
    b.first.id = 3; b.second.id = 4; b.flag = 0;
    w.guildInvites = {a, b};
    tb.Click("FuncBar2Frame/GuildButton");
    // The click takes one invitation into the box and leaves one queued, so the alarm keeps
    // blinking.
    EXPECT_EQ(bar->GuildQueueSize(), 1u);
    EXPECT_TRUE(Alarm("GuildButton"));  // one more waits
    Answer(KZ::CFuncBarFrame2::kTagGuildInvite, MSGBOX_ANSWER_OK);
    EXPECT_TRUE(HasRequest(tb, "IGuildMgr::AcceptInvitation(1,2)"));
    tb.Click("FuncBar2Frame/GuildButton");
    Answer(KZ::CFuncBarFrame2::kTagGuildInviteAnswer, MSGBOX_ANSWER_CANCEL);
    EXPECT_TRUE(HasRequest(tb, "IGuildMgr::AnswerInvitation(3,4,0)"));
    EXPECT_FALSE(Alarm("GuildButton"));
    // An answer with the queue empty does nothing.
    quenby::Sim().ClearRequests();
    // The answer is sent straight to the bar because no box is open and the queue is empty.
    bar->OnMsgBoxAnswer(KZ::CFuncBarFrame2::kTagGuildInvite, MSGBOX_ANSWER_OK);
    EXPECT_TRUE(tb.Requests().empty());

    // Below level 10, outside a guild and with an empty queue, a click on the blinking button
    // shows hint 1002 and does not stop the alarm.
    quenby::Sim().Hero().level = 9;
    w.inGuild = false;
    bar->ResetContent();
    CEGUI::CWindowExt::SetAlarm(tb.Window("FuncBar2Frame/GuildButton"), true, 7, false);
    tb.Click("FuncBar2Frame/GuildButton");
    EXPECT_TRUE(HasHint(tb, L"1002"));
    EXPECT_TRUE(Alarm("GuildButton"));
}

TEST_F(MainBarTest, GuildInvitationLabelsItsOwnBoxEvenAfterWaiting) {
    auto& w = quenby::World();
    quenby::Sim().Hero().level = 12;
    w.inGuild = false;
    quenby::SimGuildInvite a, b;
    a.first.id = 1; a.second.id = 2;
    b.first.id = 3; b.second.id = 4;
    const CEGUI::String agree((CEGUI::utf8*)u8"同意"), ok((CEGUI::utf8*)u8"确定");

    // A box is open (modal, so the invitation comes the way the bar's key does): it waits behind
    // the box, leaves that box's captions alone and brings its own when its turn comes.
    tb.Click("FuncBar2Frame/BuildBagBtn");
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    w.guildInvites = {a, b};
    CEGUI::CWindowExt::SetAlarm(tb.Window("FuncBar2Frame/GuildButton"), true, 7, false);
    CEGUI::MouseEventArgs left(tb.Window("FuncBar2Frame/GuildButton"));
    left.button = CEGUI::LeftButton;
    // The handler is called directly with a left-button event, because the modal box would catch a
    // click on the bar.
    bar->OnGuildClicked(left);
    // The notice's own caption stays while the invitation waits behind it.
    EXPECT_EQ(tb.Window("MessageFrame/OKButton")->getText(), ok);
    tb.Click("MessageFrame/OKButton");  // the notice is answered, the invitation shows
    EXPECT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(tb.Window("MessageFrame/OKButton")->getText(), agree);
    EXPECT_EQ(tb.Window("MessageFrame/CancelButton")->getText(), CEGUI::String((CEGUI::utf8*)u8"拒绝"));
    tb.Click("MessageFrame/OKButton");
    EXPECT_FALSE(tb.Shown(L"MessageFrame"));
    // Once the invitation's box closes, its captions give way to the default again.
    EXPECT_EQ(tb.Window("MessageFrame/OKButton")->getText(), ok);

    // No box open: the invitation's own box carries its captions, until it closes.
    tb.Click("FuncBar2Frame/GuildButton");
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(tb.Window("MessageFrame/OKButton")->getText(), agree);
    EXPECT_EQ(tb.Window("MessageFrame/CancelButton")->getText(), CEGUI::String((CEGUI::utf8*)u8"拒绝"));
    tb.Click("MessageFrame/CancelButton");
    EXPECT_EQ(tb.Window("MessageFrame/OKButton")->getText(), ok);
}

TEST_F(MainBarTest, TheBarsNoticeOpensOnlyWhatItsHintRecordSays) {
    quenby::SimHint line;
    line.text = L"不在家";
    quenby::Sim().SetHint(7009, line);  // a screen line, no box
    tb.Click("FuncBar2Frame/BuildBagBtn");
    EXPECT_FALSE(tb.Shown(L"MessageFrame"));
    EXPECT_TRUE(HasHint(tb, L"不在家"));
}

// self carries the hero's own id, which is why the member-left case about it shows nothing.
TEST_F(MainBarTest, NotificationsTable) {
    auto& w = quenby::World();
    STRU_GUILD_NOTICE self;
    self.firstId = quenby::Sim().Hero().id;
    wcscpy(self.firstName, L"Me");
    STRU_GUILD_NOTICE friendNotice;
    friendNotice.firstId = 77;
    wcscpy(friendNotice.firstName, L"Bo");
    struct Rec {
        int32_t a;
        int32_t b;
        uint8_t c;
    };
    // -1 marks a missing field: noB lacks b and shows nothing, while noA lacks a and shows 9086.
    const Rec noB{5, -1, 1}, noA{-1, 8, 255};
    struct Case {
        const char* name;
        uint32_t id;
        uintptr_t w;
        uintptr_t l;
        std::wstring text;  // empty: nothing shown
    };
    const std::vector<Case> kCases{
        {"guild created", 0x200C9A, 0x80000000u, 0, L"21081"},
        {"guild result code", 0x200C9A, 1234, 0, L"1234"},
        {"member left about the hero shows nothing", 0x200CAA, 0, reinterpret_cast<uintptr_t>(&self), L""},
        {"member left about another", 0x200CAA, 0, reinterpret_cast<uintptr_t>(&friendNotice), L"3001"},
        {"war notice without b", 0x200E31, 0, reinterpret_cast<uintptr_t>(&noB), L""},
        {"war notice without a", 0x200E31, 0, reinterpret_cast<uintptr_t>(&noA), L"9086"},
    };
    (void)w;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const size_t before = tb.Hints().size();
        tb.Publish(c.id, c.w, c.l);
        const auto hints = tb.Hints();
        if (c.text.empty()) {
            EXPECT_EQ(hints.size(), before);
        } else {
            ASSERT_GT(hints.size(), before);
            // find is used rather than equality, so the hint may hold more text than the expected
            // id.
            EXPECT_NE(hints.back().find(c.text), std::wstring::npos);
        }
    }
}

TEST_F(MainBarTest, TradeAndServerQuestionAnswers) {
    // A trade request makes the trade button blink; an OK answer accepts it and stops the alarm.
    tb.Publish(0x200465);
    EXPECT_TRUE(Alarm("FunctionBtn4"));
    bar->OnMsgBoxAnswer(KZ::CFuncBarFrame2::kTagTradeRequest, MSGBOX_ANSWER_OK);
    EXPECT_TRUE(HasRequest(tb, "ITradeMgr::AcceptTrade(0,0)"));
    EXPECT_FALSE(Alarm("FunctionBtn4"));
    // With one more trade pending, a cancel leaves the alarm blinking.
    quenby::World().pendingTrades = 1;
    bar->OnMsgBoxAnswer(KZ::CFuncBarFrame2::kTagTradeRequest, MSGBOX_ANSWER_CANCEL);
    EXPECT_TRUE(Alarm("FunctionBtn4"));

    tb.Publish(0x200812);
    Answer(KZ::CFuncBarFrame2::kTagServerQuestion, MSGBOX_ANSWER_OK);
    EXPECT_EQ(quenby::Sim().CountRequests("IGameCore::AnswerServerQuestion"), 1u);
}

TEST_F(MainBarTest, BattleDisablesTradeAndStallButtons) {
    // 0x20045D disables the trade and stall buttons. 0x20045E enables them again, and because an
    // invitation is pending it also makes the team button blink.
    tb.Publish(0x20045D);
    EXPECT_FALSE(tb.Window("FuncBar2Frame/FunctionBtn4")->isDisabled() == false);
    EXPECT_FALSE(tb.Window("FuncBar2Frame/FunctionBtn5")->isDisabled() == false);
    quenby::World().invitationIds = {1};
    tb.Publish(0x20045E);
    EXPECT_TRUE(tb.Window("FuncBar2Frame/FunctionBtn4")->isDisabled() == false);
    EXPECT_TRUE(Alarm("TeamButton"));
}

TEST_F(MainBarTest, FlashingFriendButtonOpensTheFirstUnreadTalkOnly) {
    CEGUI::CWindowExt::SetAlarm(tb.Window("FuncBar2Frame/FriendButton"), true, 7, false);
    // Both contacts are friends with unread messages, but a click opens a talk window only for the
    // first, 77.
    for (uint32_t id : {77u, 88u}) {
        STRU_FRIEND_ENTRY entry;
        entry.playerId = static_cast<int32_t>(id);
        quenby::MenuWorld().friends[id] = entry;
    }
    quenby::World().unreadContacts = {77, 88};
    tb.Click("FuncBar2Frame/FriendButton");
    KZ::CTalkWndMgr* talks = KZ::GetTalkWndMgr();
    ASSERT_NE(talks, nullptr);
    EXPECT_NE(talks->FindTalkFrame(77), nullptr);
    EXPECT_EQ(talks->FindTalkFrame(88), nullptr);
    EXPECT_FALSE(tb.Shown(L"FriendFrame"));
    // Without unread messages the alarm only stops.
    tb.Wnd().HideFrameByName(L"FriendFrame");
    CEGUI::CWindowExt::SetAlarm(tb.Window("FuncBar2Frame/FriendButton"), true, 7, false);
    // With no unread contacts the click stops the alarm and opens neither a talk nor the friend
    // window.
    quenby::World().unreadContacts.clear();
    tb.Click("FuncBar2Frame/FriendButton");
    EXPECT_FALSE(Alarm("FriendButton"));
    EXPECT_FALSE(tb.Shown(L"FriendFrame"));
}

TEST_F(MainBarTest, QuestButtonSelectsTheHintedQuestAndTheLogFollows) {
    // The button's id carries the quest to select; the click hands it to the log and sets the id
    // back to 0.
    tb.Window("FuncBar2Frame/QuestButton")->setID(321);  // a quest hint left its quest id
    tb.Click("FuncBar2Frame/QuestButton");
    auto* log = dynamic_cast<KZ::CTaskLogFrame*>(tb.Wnd().GetDlg(L"TaskLogFrame", false));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetSelectedTask(), 321);
    EXPECT_EQ(tb.Window("FuncBar2Frame/QuestButton")->getID(), 0u);
    EXPECT_TRUE(tb.Shown(L"TaskInfoFrame"));
    EXPECT_TRUE(tb.Shown(L"TaskLogFrame")) << "the quest log opens with the quest window";
    tb.Click("FuncBar2Frame/QuestButton");
    EXPECT_FALSE(tb.Shown(L"TaskInfoFrame"));
    EXPECT_FALSE(tb.Shown(L"TaskLogFrame")) << "and closes with it";
}

TEST_F(MainBarTest, GuildWindowRemembersWhoseGuildItShows) {
    quenby::World().inGuild = true;
    auto* info = dynamic_cast<KZ::CGuildInfoFrame*>(tb.Wnd().GetDlg(L"GuildInfoFrame", true));
    ASSERT_NE(info, nullptr);
    tb.Click("FuncBar2Frame/GuildButton");
    EXPECT_EQ(info->GetPlayerId(), static_cast<int64_t>(quenby::Sim().Hero().id));
    EXPECT_TRUE(tb.Shown(L"GuildInfoFrame"));
    tb.Click("FuncBar2Frame/GuildButton");
    // When the window holds another player's guild, the next click empties it (-1) before showing.
    info->SetPlayerId(4242);  // another player's guild was shown meanwhile
    tb.Click("FuncBar2Frame/GuildButton");
    EXPECT_EQ(info->GetPlayerId(), -1) << "another player's guild is emptied first";
}

TEST_F(MainBarTest, StallAndMountButtonsPrepareTheirWindows) {
    tb.Click("FuncBar2Frame/TradeButton");
    ASSERT_TRUE(tb.Click("FuncBar2Frame/FunctionBtn5"));
    auto* bazaar = dynamic_cast<KZ::CBazaarFrame*>(tb.Wnd().GetDlg(L"BazaarFrame", false));
    ASSERT_NE(bazaar, nullptr);
    // The stall window opens in mode 0; the bag button, the arena's OK button and the pets' fight
    // switch are disabled while it is open.
    EXPECT_EQ(bazaar->m_byMode, 0);
    EXPECT_TRUE(tb.Shown(L"BazaarFrame"));
    EXPECT_TRUE(tb.Window("FuncBar2Frame/BagButton")->isDisabled());
    EXPECT_TRUE(tb.Window("ArenaFrame/OkButton")->isDisabled());
    auto* pets = dynamic_cast<KZ::CPetInfoFrame*>(tb.Wnd().GetDlg(L"PetInfoFrame", false));
    ASSERT_NE(pets, nullptr);
    EXPECT_FALSE(pets->IsFightSwitchEnabled());

    tb.Click("FuncBar2Frame/InfoButton");
    // The mount button opens the player window on tab 3 together with the car window.
    ASSERT_TRUE(tb.Click("FuncBar2Frame/FunctionBtn13"));
    auto* player = dynamic_cast<KZ::CPlayerInfoFrame*>(tb.Wnd().GetDlg(L"PlayerInfoFrame", false));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetTab(), 3);
    EXPECT_TRUE(tb.Shown(L"CarInfoFrame"));
}

TEST_F(MainBarTest, LeavingTheGuildEndsMakingInTheGuildEstate) {
    quenby::World().inGuildHome = true;
    tb.Wnd().ShowFrame(L"MakingFrame", true, true);
    STRU_GUILD_NOTICE me;
    me.firstId = quenby::Sim().Hero().id;
    // A member-left notice about the hero, received in the guild estate, closes the making window
    // and ends the guild making.
    tb.Publish(0x200CA5, 0, reinterpret_cast<uintptr_t>(&me));
    EXPECT_FALSE(tb.Shown(L"MakingFrame"));
    EXPECT_TRUE(HasRequest(tb, "ITaskDataMgr::EndGuildMaking()"));
}

}  // namespace
