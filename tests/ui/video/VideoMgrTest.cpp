// The video manager "ChannelFrame": rooms entered by message, link and answer, left by its close
// button and the pop-out's close; team video started, used and ended from the team windows; the
// refusals and notices it shows; the other-client check; the media module's binding, its per-frame
// pump and its release.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "../team/TeamSupport.h"
#include "Mgr/MsgIds.h"
#include "corlith/SimMedia.h"
#include "frames/chat/ChatInputFrame.h"
#include "frames/chat/ChatMsgDlg.h"
#include "frames/heads/SeeInfoFrame.h"
#include "frames/video/VideoChatFrame.h"
#include "frames/video/VideoMgrFrame.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimSeeInfo.h"
#include "quenby/VideoRoom.h"
#include "win32/TopWindows.h"
#include "wnd/WndMgr.h"

namespace {

using teamtest::kAnn;

constexpr uint32_t kOk = 0x80000000u;
constexpr uint32_t kServer = (10u << 24) | (1u << 16) | (2u << 8) | 3u;  // 10.1.2.3

class VideoMgrTest : public ::testing::Test {
public:
    VideoMgrTest() {
        // The media state is cleared and reinstalled for each test, and cleared again in the
        // destructor, so call lists, pump counts and live-object counts from one test never leak
        // into the next.
        corlith::ResetSimMedia();
        corlith::InstallSimMedia();
    }
    ~VideoMgrTest() override { corlith::ResetSimMedia(); }
    void SetUp() override {
        // Each plain hint text is its own id as a string, so a test can compare LastHint() with
        // the id that was chosen.
        for (uint32_t id : {5056u, 5057u, 5058u, 5059u, 11022u, 11023u, 11024u, 11025u, 11026u, 11027u, 11031u,
                            0x300013F7u})
            tb.Sim().SetHintText(id, std::to_wstring(id));
        // These texts keep their printf-style marker, so the argument the manager formats into
        // them shows in the result: "11028:%d" with 2 gives "11028:2".
        tb.Sim().SetHintText(11028, L"11028:%d");
        tb.Sim().SetHintText(11019, L"11019:%d");
        tb.Sim().SetHintText(11020, L"11020:%s");
        tb.Sim().SetHintText(11021, L"11021:%s");
        // Hint 5001 is set up as a message box with buttons (kind 2), not a plain line. The
        // room-leaving question relies on it, and its text "box5001" is what LastHint() returns
        // once it opens.
        quenby::SimHint box;
        box.msgBoxKind = 2;
        box.text = L"box5001";
        tb.Sim().SetHint(5001, box);
        // The chat input frame must exist and be shown for ChatChannel() to read a channel rather
        // than return -1.
        tb.Wnd().ShowFrame(L"ChatInputFrame", true, true);
    }
    KZ::CVideoMgrFrame* Video() { return KZ::CVideoMgrFrame::Find(true); }
    CChatMsgDlg* Out() { return tb.Mgr().GetChatMsgDlg(); }
    // The match is exact against every request recorded since the last ClearRequests(), so the
    // argument formatting in the expected string must match character for character.
    bool Requested(const std::string& text) {
        const std::vector<std::string> all = tb.Requests();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    bool Called(const std::string& text) {
        // The calls are the media objects' recorded calls, in order, each written as
        // "Object.Method(args)"; an exact string match is required here too.
        const auto& calls = corlith::SimMedia().calls;
        return std::find(calls.begin(), calls.end(), text) != calls.end();
    }
    // A left click on a window inside the pop-out chat window. The pop-out's sheet has no screen
    // area under the null renderer, so the click is the button's own event.
    bool ClickOut(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        // The click counts only when the window lies under the pop-out's sheet. A window of the
        // same path still inside the main sheet returns false, which lets tests tell where the
        // frame currently lives.
        if (!w || !Out() || !Out()->GetSheet() || !w->isAncestor(Out()->GetSheet()))
            return false;
        return Fire(w);
    }
    // A button's own click event, for windows with no screen area.
    bool Fire(CEGUI::Window* w) {
        if (!w)
            return false;
        CEGUI::MouseEventArgs args(w);
        args.button = CEGUI::LeftButton;
        // The event is fired in the Window namespace directly, without any screen position, so it
        // reaches the button's handler even when hit-testing could not find it.
        w->fireEvent(CEGUI::Window::EventMouseClick, args, CEGUI::Window::EventNamespace);
        return true;
    }
    std::wstring LastHint() {
        const std::vector<std::wstring> hints = tb.Hints();
        // An empty result just makes a comparison fail, so a missing hint does not crash the test.
        return hints.empty() ? L"" : hints.back();
    }
    int ChatChannel() {
        auto* input = dynamic_cast<KZ::CChatInputFrame*>(tb.Wnd().GetDlg(L"ChatInputFrame", true));
        // The tests read 9 while a room is active and 1 after leaving it; -1 means the chat input
        // frame could not be found.
        return input ? input->GetChannel() : -1;
    }
    // The hero enters room 77 by the game's message and the game lets him in.
    void EnterRoom77() {
        // The server address and port must be set before the entry answer is published, because
        // the room chat connects with these values when the answer arrives.
        quenby::VideoWorld().serverAddress = kServer;
        quenby::VideoWorld().serverPort = 8000;
        // Publishing this message with 77 makes the manager request EnterRoom(77,); the following
        // answer with kOk then admits the hero.
        tb.Publish(0x201280, 0, 77);
        quenby::PublishRoomEntered(kOk, 77, 0, L"星光歌会");
        // A fatal assertion inside a helper only returns from the helper, so callers keep running
        // after a failure here; later expectations then report the real fault.
        ASSERT_TRUE(Video()->IsRoomMode());
    }
    // The hero leads a team and the heads show.
    void InTeam() {
        // MakeTeam builds the team and PrepareTeamWindows readies the team windows; both must come
        // before the heads frame is shown.
        teamtest::MakeTeam(tb);
        teamtest::PrepareTeamWindows(tb);
        tb.Wnd().ShowFrame(L"TeamHeadFrame", true, true);
        ASSERT_TRUE(tb.Shown(L"TeamHeadFrame"));
        ASSERT_NE(Video(), nullptr) << "made on entering the world, ready for the game's answers";
    }
    CTestbed tb;
};

TEST_F(VideoMgrTest, ARoomEnteredByMessageRunsInThePopOutAndItsCloseBringsTheWindowBack) {
    quenby::VideoWorld().serverAddress = kServer;
    quenby::VideoWorld().serverPort = 8000;
    quenby::VideoWorld().showRoom = true;
    quenby::VideoWorld().roomRight = 0x10F;  // level 15 in the low byte
    tb.Publish(0x201280, 0, 77);
    KZ::CVideoMgrFrame* video = Video();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(Requested("IVideoRoom::EnterRoom(77,)"));
    EXPECT_TRUE(video->IsRoomMode());
    EXPECT_FALSE(video->IsInMainSheet()) << "moved into the pop-out window";
    EXPECT_TRUE(Out()->IsShown());
    // Showing the window bound the media module, the video module handed to each object.
    EXPECT_EQ(corlith::SimMedia().opened, (std::vector<std::string>{"Corlith", "Vantrel"}));
    for (const char* object : {"Chat", "Team", "VideoAdjust"})
        EXPECT_TRUE(Called(std::string(object) + ".SetVideoModule(Vantrel)")) << object;

    // Room 77 is in no room list, so the room's name reaches the pop-out's title only through this
    // answer.
    quenby::PublishRoomEntered(kOk, 77, 0, L"星光歌会");
    EXPECT_TRUE(Called("Chat.Connect(90001,10.1.2.3,8000)"));
    EXPECT_TRUE(Requested("IVideoRoom::SetRoomFlags(1,0)"));
    EXPECT_TRUE(Requested("IVideoRoom::NotifyManagerEntry()"));
    EXPECT_EQ(Out()->GetTitle(), L"星光歌会") << "the room is not in a room list: the answer names it";
    EXPECT_EQ(ChatChannel(), 9);
    EXPECT_TRUE(tb.Shown(L"VideoChatFrame"));
    EXPECT_TRUE(KZ::CVideoMgrFrame::Find(false)->IsRoomMode());

    // Its own close button leaves the room; the window stays out until the pop-out closes.
    tb.Sim().ClearRequests();
    // The click only asks to leave. Room mode ends when PublishRoomLeft arrives, and the window
    // stays in the pop-out until the pop-out itself closes.
    ASSERT_TRUE(ClickOut("ChannelFrame/CloseButton"));
    EXPECT_TRUE(Requested("IVideoRoom::LeaveRoom()"));
    quenby::PublishRoomLeft();
    EXPECT_FALSE(video->IsRoomMode());
    EXPECT_FALSE(tb.Shown(L"VideoChatFrame"));
    EXPECT_FALSE(video->IsInMainSheet());

    // In a room again, the player closes the pop-out window: the room is left and the window comes
    // back, hidden, to where it was; the chat input leaves the video channel.
    const CEGUI::UVector2 atRest(CEGUI::UDim(0, 10), CEGUI::UDim(0, 60));
    quenby::PublishRoomEntered(kOk, 77, 0, L"星光歌会");
    tb.Sim().ClearRequests();
    // WM_CLOSE is sent synchronously, so the leave request is recorded before the next line runs.
    SendMessageW(Out()->GetNativeWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Requested("IVideoRoom::LeaveRoom()"));
    quenby::PublishRoomLeft();
    EXPECT_TRUE(video->IsInMainSheet());
    EXPECT_FALSE(tb.Shown(L"ChannelFrame"));
    EXPECT_EQ(video->GetRootWindow()->getPosition(), atRest);
    EXPECT_EQ(ChatChannel(), 1);
    EXPECT_FALSE(Out()->IsShown()) << "the pop-out held nothing else";
}

TEST_F(VideoMgrTest, TheRoomChatsConnectionEndsWhenTheRoomIsLeftOrTheInterfaceResets) {
    // Each case ends the room in a different way, and the same closing of the room chat and the
    // video adjuster is checked after each one.
    const struct {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"left by the close button", [&] {
             ClickOut("ChannelFrame/CloseButton");
             quenby::PublishRoomLeft();
         }},
        {"dropped by the game", [&] { quenby::PublishRoomLeft(); }},
        {"back to the login", [&] { tb.Publish(0x200403, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The calls are cleared before entering, so Called() sees only this case's Connect and
        // Close.
        corlith::SimMedia().calls.clear();
        EnterRoom77();
        auto* call = KZ::CVideoChatFrame::Find(false);
        ASSERT_NE(call, nullptr);
        EXPECT_TRUE(Called("Chat.Connect(90001,10.1.2.3,8000)"));
        EXPECT_EQ(call->GetMode(), KZ::CVideoChatFrame::kModeRoom);
        EXPECT_TRUE(call->IsInPopOut());
        EXPECT_FALSE(Called("Chat.Close()"));
        c.end();
        EXPECT_TRUE(Called("Chat.Close()"));
        EXPECT_TRUE(Called("VideoAdjust.Close()"));
        EXPECT_FALSE(call->IsInCall());
        EXPECT_FALSE(tb.Shown(L"VideoChatFrame"));
        // One end per call: a second reset closes nothing.
        corlith::SimMedia().calls.clear();
        // A second reset after the room has ended must not close the chat again; only the first
        // end of a call may close it.
        Video()->ResetContent();
        EXPECT_FALSE(Called("Chat.Close()"));
        // The close-button case leaves the window in the pop-out. Moving it back here makes every
        // case start from the main sheet, which EnterRoom77 needs for its room-mode check to mean
        // anything.
        if (!Video()->IsInMainSheet())
            Video()->MoveVideoWindow(false);
    }
}

TEST_F(VideoMgrTest, TeamVideoSetsTheCallWindowsModeAndLeavesTheRoomChatAlone) {
    InTeam();
    quenby::PublishTeamVideoStarted((10u << 24) | 1u, 9000);
    auto* call = KZ::CVideoChatFrame::Find(false);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->GetMode(), KZ::CVideoChatFrame::kModeTeam);
    EXPECT_TRUE(call->IsInPopOut());
    corlith::SimMedia().calls.clear();
    // With team video running, the heads' button ends it. The conference is left with the hero
    // 90001 and the team 3001, and the room chat is left untouched.
    ASSERT_TRUE(tb.Click("TeamHeadFrame/TeamVideoBtn"));
    EXPECT_TRUE(Called("Team.LeaveConference(3001,90001,0,0)"));
    EXPECT_FALSE(Called("Chat.Close()")) << "team video has no room chat";
    EXPECT_FALSE(call->IsInPopOut());
}

TEST_F(VideoMgrTest, ClosingThePopOutInTeamVideoLeavesNoMoveBackForALaterRoom) {
    InTeam();
    quenby::PublishTeamVideoStarted((10u << 24) | 1u, 9000);
    // Closing the pop-out during team video ends team video and brings the window back at once.
    SendMessageW(Out()->GetNativeWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Video()->IsTeamMode());
    EXPECT_TRUE(Video()->IsInMainSheet());
    EXPECT_FALSE(Video()->IsMoveBackOnLeave());
    // A later room left by its own close button keeps the window out until the pop-out closes.
    EnterRoom77();
    ClickOut("ChannelFrame/CloseButton");
    quenby::PublishRoomLeft();
    EXPECT_FALSE(Video()->IsInMainSheet());
}

TEST_F(VideoMgrTest, ResizingTheWindowLaysThePopOutOutAgain) {
    EnterRoom77();
    CEGUI::Window* pane = Out()->GetVideoPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(Out()->HasContent());
    // The pane's height is zeroed so that only a new layout can restore it. The 10-pixel width
    // change on the root is what triggers that layout.
    pane->setHeight(CEGUI::UDim(0, 0));
    CEGUI::Window* root = Video()->GetRootWindow();
    root->setSize(CEGUI::USize(root->getWidth() + CEGUI::UDim(0, 10), root->getHeight()));
    EXPECT_EQ(pane->getArea(), CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)))
        << "the video pane covers the pop-out again";
}

TEST_F(VideoMgrTest, RefusedEntriesBringTheWindowBackAndSayWhy) {
    const struct {
        uint32_t result;
        uint32_t seconds;
        std::wstring hint;
    } cases[] = {
        {0x3000139E, 0, L"11022"},    {0x3000139F, 0, L"11023"},    {0x300013A0, 0, L"11024"},
        {0x300013A1, 0, L"11025"},    {0x300013A2, 0, L"11026"},    {0x300013A3, 0, L"11027"},
        {0x300013A8, 59, L"11028:1"}, {0x300013A8, 60, L"11028:2"}, {0x300013A8, 0, L"11028:1"},
        {0x12345678, 0, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.result) + " " + std::to_string(c.seconds));
        // Entry into room 5 is requested again in every case, so each refusal starts with the
        // window out in the pop-out.
        tb.Publish(0x201280, 0, 5);
        ASSERT_FALSE(Video()->IsInMainSheet());
        const size_t before = tb.Hints().size();
        quenby::PublishRoomEntered(c.result, 5, c.seconds, L"");
        EXPECT_TRUE(Video()->IsInMainSheet());
        EXPECT_FALSE(tb.Shown(L"ChannelFrame"));
        EXPECT_FALSE(tb.Shown(L"VideoChatFrame"));
        const std::vector<std::wstring> hints = tb.Hints();
        if (c.hint.empty())
            EXPECT_EQ(hints.size(), before) << "an unknown result shows nothing";
        else
            EXPECT_EQ(LastHint(), c.hint);
    }
    // The question refusal readies the question and opens its window before its own text.
    tb.Publish(0x201280, 0, 5);
    // This refusal readies the question manager and shows the question frame first, and then shows
    // its own hint.
    quenby::PublishRoomEntered(0x300013F7, 5, 0, L"");
    EXPECT_TRUE(Requested("IQuestionMgr::MakeReady()"));
    EXPECT_TRUE(tb.Shown(L"QuestionFrame"));
    EXPECT_EQ(LastHint(), std::to_wstring(0x300013F7u));
}

TEST_F(VideoMgrTest, TeamVideoStartsFromTheHeadsInvitesAMemberAndEnds) {
    InTeam();
    {
        // The device name is appended to System.ini in the working directory. The block closes the
        // file before the click, so the text has been written by the time team video reads it.
        std::ofstream ini("System.ini", std::ios::app);
        ini << "\n[MediaDevice]\nVideo=USB Camera\n";
    }
    ASSERT_TRUE(tb.Click("TeamHeadFrame/TeamVideoBtn"));
    EXPECT_TRUE(Requested("IVideoRoomRequest::RequestTeamVideo()"));
    EXPECT_FALSE(Video()->IsTeamMode()) << "only the game's answer starts it";

    quenby::PublishTeamVideoStarted((10u << 24) | 1u, 9000);
    KZ::CVideoMgrFrame* video = Video();
    EXPECT_TRUE(video->IsTeamMode());
    EXPECT_FALSE(video->IsInMainSheet());
    EXPECT_EQ(Out()->GetTitle(), L"组队视频");
    const std::vector<std::string> expected{"Team.SetVideoDevice(USB Camera)", "Team.Connect(90001,10.0.0.1,9000)",
                                            "Team.Start()", "Team.JoinConference(90001,0,3001,0,0,6,1,0,1,2)"};
    const auto& calls = corlith::SimMedia().calls;
    // std::search needs the four calls next to each other and in this order, with no other media
    // call between them.
    auto at = std::search(calls.begin(), calls.end(), expected.begin(), expected.end());
    EXPECT_NE(at, calls.end()) << "device, connection, start and conference, in that order";
    EXPECT_TRUE(tb.Shown(L"VideoChatFrame"));
    EXPECT_TRUE(tb.Window("ChatFrame/OutButton")->isDisabled()) << "the chat cannot pop out beside team video";

    // The team window's row button now asks for that member's video.
    tb.Sim().ClearRequests();
    tb.Wnd().ShowFrame(L"TeamFrame", true, true);
    // The hero is the requester and Ann, the member in row 1, is the target of the member video
    // request.
    ASSERT_TRUE(tb.Click("TeamMemberItem1TeamItemFrame1/VideoBtn"));
    EXPECT_TRUE(Requested("IVideoRoomRequest::RequestMemberVideo(" + std::to_string(tb.Sim().Hero().id) + "," +
                          std::to_string(kAnn) + ")"));

    // The heads' button ends it: the conference is left and the window comes back.
    ASSERT_TRUE(tb.Click("TeamHeadFrame/TeamVideoBtn"));
    EXPECT_TRUE(Called("Team.LeaveConference(3001,90001,0,0)"));
    EXPECT_FALSE(video->IsTeamMode());
    EXPECT_TRUE(video->IsInMainSheet());
    EXPECT_FALSE(tb.Shown(L"VideoChatFrame"));
    EXPECT_FALSE(tb.Window("ChatFrame/OutButton")->isDisabled());
}

TEST_F(VideoMgrTest, TheTeamEndingOrTheHeroLeavingItEndsTeamVideo) {
    InTeam();
    const struct {
        const char* what;
        bool teamVideo;
        uint32_t id;
        uintptr_t w;
        // With teamGone set, the team list is emptied before the message is published, so the
        // manager must still end team video without any members to look at.
        bool teamGone;  // the game dropped the team before its message
        bool leaves;
    } cases[] = {
        {"the hero left the team", true, 0x200539, 0x80000000u, false, true},
        {"the team was disbanded", true, 0x200548, 0, false, true},
        {"the hero disbanded the team", true, 0x200547, 0x80000000u, false, true},
        {"disbanding refused", true, 0x200547, 5, false, false},
        {"the team gone before the message", true, 0x200548, 0, true, true},
        {"left the team outside team video", false, 0x200539, 0x80000000u, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // MakeTeam is called on every pass, because the previous case may have left or disbanded
        // the team.
        teamtest::MakeTeam(tb);
        if (c.teamVideo)
            quenby::PublishTeamVideoStarted((10u << 24) | 1u, 9000);
        if (c.teamGone)
            quenby::SetTeamMembers({});
        corlith::SimMedia().calls.clear();
        tb.Publish(c.id, c.w, 0);
        EXPECT_EQ(Video()->IsTeamMode(), c.teamVideo && !c.leaves);
        EXPECT_EQ(Called("Team.LeaveConference(3001,90001,0,0)"), c.leaves);
        // The window sits in the main sheet exactly when team video is off, whichever way each
        // case ends.
        EXPECT_EQ(Video()->IsInMainSheet(), !Video()->IsTeamMode());
        if (Video()->IsTeamMode())
            Video()->LeaveTeamVideo();
    }
}

TEST_F(VideoMgrTest, LeavingARoomForTeamVideoAsksFirstThenRequestsItOnceTheRoomIsLeft) {
    InTeam();
    const struct {
        const char* what;
        std::string button;
    } paths[] = {{"the heads' button", "TeamHeadFrame/TeamVideoBtn"},
                 {"the team window's row button", "TeamMemberItem1TeamItemFrame1/VideoBtn"}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.what);
        EnterRoom77();
        tb.Wnd().ShowFrame(L"TeamFrame", true, true);
        tb.Sim().ClearRequests();
        // While the hero is in a room, either button only asks a question first (the box5001
        // message box), and no request is sent before the answer.
        ASSERT_TRUE(tb.Click(path.button));
        EXPECT_EQ(LastHint(), L"box5001");
        EXPECT_TRUE(tb.Requests().empty()) << "nothing before the answer";

        // Cancel leaves everything as it was.
        // The box opens at the cursor, beside the always-on-top heads: its buttons are pressed by
        // their own click event.
        ASSERT_TRUE(Fire(tb.Window("MessageFrame/CancelButton")));
        EXPECT_TRUE(tb.Requests().empty());
        EXPECT_FALSE(Video()->IsTeamAfterLeave());

        const size_t asked = tb.Hints().size();
        ASSERT_TRUE(tb.Click(path.button));
        ASSERT_GT(tb.Hints().size(), asked) << "asked again";
        // OK requests leaving the room and sets the flag that requests team video later. The
        // request is deferred until the room is actually left, because the hero may not be in a
        // room and in team video at once.
        ASSERT_TRUE(Fire(tb.Window("MessageFrame/OKButton")));
        EXPECT_TRUE(Requested("IVideoRoom::LeaveRoom()"));
        EXPECT_FALSE(Requested("IVideoRoomRequest::RequestTeamVideo()")) << "not while still in the room";
        EXPECT_TRUE(Video()->IsTeamAfterLeave());
        // The room-left answer sends the deferred team video request and clears the flag, so each
        // OK yields exactly one request.
        quenby::PublishRoomLeft();
        EXPECT_TRUE(Requested("IVideoRoomRequest::RequestTeamVideo()"));
        EXPECT_FALSE(Video()->IsTeamAfterLeave());
        EXPECT_FALSE(Video()->IsRoomMode());
    }
}

// The player view's video button, on a team-mate (Bob): team video, a room to leave first, or none.
TEST_F(VideoMgrTest, ThePlayerViewsVideoButtonFollowsTheVideoState) {
    InTeam();
    quenby::FillDemoSeeInfo();
    STRU_MENU_PLAYER bob;
    bob.id = teamtest::kBob;
    bob.name = L"Bob";
    quenby::MenuWorld().players[teamtest::kBob] = bob;
    auto* see = dynamic_cast<KZ::CSeeInfoFrame*>(tb.Wnd().GetDlg(L"SeeInfoFrame", true));
    ASSERT_NE(see, nullptr);
    // The viewed id is set directly so the view refers to Bob without any menu action.
    see->m_dwViewedId = teamtest::kBob;
    const std::string hero = std::to_string(tb.Sim().Hero().id);

    tb.Wnd().ShowFrame(L"SeeInfoFrame", true, true);
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.Click("SeeInfoFrame/VedioBtn"));
    // With no video running, the button requests team video and nothing else.
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"IVideoRoomRequest::RequestTeamVideo()"}));

    quenby::PublishTeamVideoStarted((10u << 24) | 1u, 9000);
    tb.Wnd().ShowFrame(L"SeeInfoFrame", true, true);
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.Click("SeeInfoFrame/VedioBtn"));
    // With team video running, the same button asks for Bob's video, with the hero as the
    // requester.
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"IVideoRoomRequest::RequestMemberVideo(" + hero + "," +
                                                        std::to_string(teamtest::kBob) + ")"}));
    Video()->LeaveTeamVideo();

    EnterRoom77();
    tb.Wnd().ShowFrame(L"SeeInfoFrame", true, true);
    tb.Sim().ClearRequests();
    // While the hero is in a room, the button asks first and requests team video only after the
    // room-left answer.
    ASSERT_TRUE(tb.Click("SeeInfoFrame/VedioBtn"));
    EXPECT_EQ(LastHint(), L"box5001");
    EXPECT_TRUE(tb.Requests().empty());
    ASSERT_TRUE(tb.Click("MessageFrame/OKButton"));
    EXPECT_TRUE(Requested("IVideoRoom::LeaveRoom()"));
    quenby::PublishRoomLeft();
    EXPECT_TRUE(Requested("IVideoRoomRequest::RequestTeamVideo()"));
}

TEST_F(VideoMgrTest, AnotherClientsPopOutWindowBlocksRoomsAndTeamVideo) {
    InTeam();
    // This client's own pop-out, hosting the video window, is not another client.
    EnterRoom77();
    // The client's own pop-out is counted among the windows found (size 1), but it does not block
    // anything.
    EXPECT_FALSE(Video()->FindOtherClientWindows(true));
    EXPECT_EQ(Video()->GetOtherWindows().size(), 1u);
    ClickOut("ChannelFrame/CloseButton");
    quenby::PublishRoomLeft();

    // Three top-level windows are made. The two that share the class "xxx Class" and a third with
    // another class show which windows the check counts.
    HWND other = win32::CreateStandInWindow(200, 600);
    win32::SetStandInClassName(other, L"xxx Class");
    HWND empty = win32::CreateStandInWindow(200, 600);
    win32::SetStandInClassName(empty, L"xxx Class");  // another client's pop-out, holding nothing
    HWND stranger = win32::CreateStandInWindow(200, 600);
    win32::SetStandInClassName(stranger, L"Other Class");
    SetWindowLongW(stranger, GWL_USERDATA, 1);
    EXPECT_FALSE(Video()->FindOtherClientWindows(false)) << "empty pop-outs and other classes do not count";

    // Now a window of the matching class carries user data 1, and this is what makes
    // FindOtherClientWindows report another client.
    SetWindowLongW(other, GWL_USERDATA, 1);
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a room by message", [&] { tb.Publish(0x201280, 0, 9); }},
        {"team video from the heads", [&] { tb.Click("TeamHeadFrame/TeamVideoBtn"); }},
        {"team video from the team window", [&] {
             tb.Wnd().ShowFrame(L"TeamFrame", true, true);
             tb.Click("TeamMemberItem1TeamItemFrame1/VideoBtn");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tb.Sim().ClearRequests();
        const size_t before = tb.Hints().size();
        c.act();
        // Each blocked action sends no request at all and shows only hint 11031.
        EXPECT_TRUE(tb.Requests().empty());
        ASSERT_GT(tb.Hints().size(), before);
        EXPECT_EQ(LastHint(), L"11031");
    }
    // The windows are destroyed so that they cannot block later tests in the same process.
    for (HWND hwnd : {other, empty, stranger})
        DestroyWindow(hwnd);
}

TEST_F(VideoMgrTest, NoticesOfTheGameShowTheirTexts) {
    static const wchar_t kName[] = L"小明";
    // In a room notice, byte 8 holds the number that is formatted into hint 11019. A nonzero byte
    // 4 marks the other kind, which shows nothing (closedNotice).
    uint8_t notice[12] = {};
    notice[8] = 42;
    uint8_t closedNotice[12] = {};
    closedNotice[4] = 1;
    closedNotice[8] = 42;
    // The result is written little-endian in bytes 0 to 3 and the kind in byte 4. With kOk, kind 2
    // shows 5056 and kind 1 shows 5058; with result 5, they show 5057 and 5059.
    auto sign = [](uint32_t result, uint8_t kind) {
        std::vector<uint8_t> r(8, 0);
        for (int i = 0; i < 4; ++i)
            r[static_cast<size_t>(i)] = static_cast<uint8_t>(result >> (8 * i));
        r[4] = kind;
        return r;
    };
    const std::vector<uint8_t> signInOk = sign(kOk, 2), signOutOk = sign(kOk, 1), signInFail = sign(5, 2),
                               signOutFail = sign(5, 1);
    const struct {
        const char* what;
        uint32_t id;
        const void* record;
        std::vector<std::wstring> shown;
    } cases[] = {
        {"a member named", 0x200AC6, kName, {L"11020: 小明", L"11021: 小明"}},
        {"a room notice", 0x200AC9, notice, {L"11019:42"}},
        {"a room notice of another kind", 0x200AC9, closedNotice, {}},
        {"signed in", 0x200AD4, signInOk.data(), {L"5056"}},
        {"signed out", 0x200AD4, signOutOk.data(), {L"5058"}},
        {"sign-in refused", 0x200AD4, signInFail.data(), {L"5057"}},
        {"sign-out refused", 0x200AD4, signOutFail.data(), {L"5059"}},
    };
    // The manager is made before the notices arrive; otherwise nothing would handle them.
    Video();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = tb.Hints().size();
        // The record pointer travels as the message's third argument, so each record must stay
        // alive until Publish returns.
        tb.Publish(c.id, 0, reinterpret_cast<uintptr_t>(c.record));
        const std::vector<std::wstring> all = tb.Hints();
        // Only the hints added by this case are compared, so earlier hints do not matter.
        EXPECT_EQ(std::vector<std::wstring>(all.begin() + static_cast<long>(before), all.end()), c.shown);
    }
    // The room being closed under the hero: he leaves it and the window comes back once he is out.
    EnterRoom77();
    tb.Sim().ClearRequests();
    // The room being closed makes the manager request leaving. The window comes back only after
    // the room-left answer.
    tb.Publish(0x200AC8);
    EXPECT_TRUE(Requested("IVideoRoom::LeaveRoom()"));
    quenby::PublishRoomLeft();
    EXPECT_TRUE(Video()->IsInMainSheet());
}

TEST_F(VideoMgrTest, EachFramePumpsTheMediaObjectsOnceTheyAreBound) {
    // Before the window shows, no media object is bound, so ticks pump nothing.
    tb.Tick();
    EXPECT_TRUE(corlith::SimMedia().pumps.empty()) << "nothing is loaded before the window shows";
    // Leaving the logon state enters the default room, which shows the window.
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
    EXPECT_TRUE(Requested("IVideoRoom::EnterRoom(0,)"));
    EnterRoom77();
    const struct {
        const char* what;
        uint32_t state;
    } states[] = {{"walking", 0}, {"battle", 1}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, s.state);
        // The pumps are cleared after the state change, so exactly five ticks must give five pumps
        // per object, both when walking and in battle.
        corlith::SimMedia().pumps.clear();
        for (int i = 0; i < 5; ++i)
            tb.Tick();
        EXPECT_EQ(corlith::SimMedia().pumps,
                  (std::map<std::string, int>{{"Chat", 5}, {"Team", 5}, {"VideoAdjust", 5}}));
    }
}

TEST_F(VideoMgrTest, AModuleLackingAnObjectStoresNoneAndTeamVideoStillEnds) {
    InTeam();
    // The team object's export is reported as missing when the module is bound. None of the three
    // slots is stored, and the objects already made are released again.
    corlith::SimMedia().missingExports = {"GetCorlithTeam"};
    tb.Click("TeamHeadFrame/TeamVideoBtn");
    quenby::PublishTeamVideoStarted((10u << 24) | 1u, 9000);
    KZ::CVideoMgrFrame* video = Video();
    EXPECT_TRUE(video->IsTeamMode());
    // With no media objects, starting team video only moves the window out and sets the title; no
    // media calls are made.
    EXPECT_FALSE(video->IsInMainSheet()) << "moved out and titled, nothing more";
    EXPECT_EQ(Out()->GetTitle(), L"组队视频");
    for (int32_t slot : {CGuiMgr::kMediaChat, CGuiMgr::kMediaTeam, CGuiMgr::kMediaVideoAdjust})
        EXPECT_EQ(tb.Mgr().GetMediaObject(slot), nullptr) << slot;
    EXPECT_EQ(corlith::SimMedia().liveObjects, 0) << "the objects that were made are given back";

    // Without the media object the window must still come back.
    tb.Click("TeamHeadFrame/TeamVideoBtn");
    EXPECT_FALSE(video->IsTeamMode());
    EXPECT_TRUE(video->IsInMainSheet());
}

// No fixture is used here, so the testbed's destruction inside the block is what triggers the
// release of the media objects.
TEST(VideoMgrShutdown, TheManagerReleasesTheObjectsInItsOrder) {
    corlith::ResetSimMedia();
    corlith::InstallSimMedia();
    {
        CTestbed tb;
        // A single room-entry request is enough to show the window and bind the three media
        // objects.
        tb.Publish(0x201280, 0, 3);
        ASSERT_EQ(corlith::SimMedia().liveObjects, 3);
        // The calls are cleared, so the list afterwards holds only the calls made at shutdown.
        corlith::SimMedia().calls.clear();
    }
    // Each object is closed just before it is released, in the fixed order chat, video adjuster,
    // team.
    EXPECT_EQ(corlith::SimMedia().calls,
              (std::vector<std::string>{"Chat.Close()", "Chat.Release()", "VideoAdjust.Close()", "VideoAdjust.Release()",
                                        "Team.Close()", "Team.Release()"}));
    EXPECT_EQ(corlith::SimMedia().liveObjects, 0);
    corlith::ResetSimMedia();
}

}  // namespace
