// The chat window itself: the 200-line limit and pausing, height steps, the two layouts,
// minimising, popping out and back, and what its links do when clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "ChatTestSupport.h"
#include "Mgr/ManagerParts.h"
#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "Testbed.h"
#include "frames/chat/AdvertiFrame.h"
#include "frames/chat/ChatFrame.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "quenby/SimItems.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimWorld.h"
#include "wendrel/WindowExt.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {

using chattest::Line;
using chattest::RunAt;

// Fixture that gets the chat window from the window manager and shows it. While each test runs it
// records three message ids, so link clicks can be checked by what they published.
class ChatFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cast yields null if the dialog is missing or is not a chat frame, and the assert
        // then stops the test before any member is used.
        chat = dynamic_cast<KZ::CChatFrame*>(tb.Wnd().GetDlg(L"ChatFrame", true));
        ASSERT_NE(chat, nullptr);
        tb.Wnd().ShowFrame(L"ChatFrame", true, true);
        box = chat->GetMainBox();
        ASSERT_NE(box, nullptr);
        // Without a global publisher nothing is recorded, and recorder.got stays empty.
        if (GetGlobalMsgPublisherPtr())
            for (uint32_t id : {MSG_200B15, MSG_2007F2, MSG_2007F4})
                GetGlobalMsgPublisherPtr()->Subscribe(id, &recorder);
    }
    // Removes the recorder from the global publisher so the publisher keeps no pointer to a
    // recorder that is destroyed with the fixture.
    void TearDown() override {
        if (GetGlobalMsgPublisherPtr())
            GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
    }
    // Adds a public line from speaker 501 on the given channel, channel 1 by default. It then
    // publishes the public-line message with wparam 12, which is the value the window reads as new
    // public lines.
    void Say(const std::wstring& text, uint8_t channel = 1) {
        quenby::AddChatLine(IChatMgr::kPublicLines, Line(channel, L"甲", 501, text));
        tb.Publish(chattest::kPublicLine, 12, 0);
    }
    // Each line gets its own text, so "行0" marks the oldest line when trimming is checked.
    void SayMany(int count) {
        for (int i = 0; i < count; ++i)
            Say(L"行" + std::to_wstring(i));
    }
    // A click on the run of the box that covers the character.
    bool ClickRun(size_t at, uint32_t sysKeys = 0) {
        // RunAt gives the rich run that covers the character index, or null when none does; a null
        // run means no click happened.
        const CEGUI::STRU_RICH_ITEM* run = RunAt(*box, at);
        if (!run)
            return false;
        // Fires a link event for that run, as a real click would. The handler raises handled above
        // zero when it acts, so the return value tells whether the window took the click.
        CEGUI::RichLinkEventArgs args(box, 0, *run);
        args.sysKeys = sysKeys;
        box->fireEvent(CEGUI::CRichEdit::EventRichLink, args, CEGUI::CRichEdit::EventNamespace);
        return args.handled > 0;
    }
    // Reads only the pixel offset of the height, which is 155 in the normal layout.
    float Height() { return chat->GetRootWindow()->getHeight().d_offset; }
    // Bottom is the top offset plus the height, so keeping it fixed means the window grows and
    // shrinks upward.
    float Bottom() {
        CEGUI::Window* root = chat->GetRootWindow();
        return root->getYPosition().d_offset + root->getHeight().d_offset;
    }
    // The advert strip's raised value follows the chat window's height changes.
    KZ::CAdvertiFrame* Strip() { return dynamic_cast<KZ::CAdvertiFrame*>(tb.Wnd().GetDlg(L"AdvertiFrame", true)); }

    CTestbed tb;
    CRecorder recorder;
    KZ::CChatFrame* chat = nullptr;
    CEGUI::CRichEdit* box = nullptr;
};

// The window must be registered for update calls, because the paused-line handling runs in
// OnUpdate.
TEST_F(ChatFrameTest, TrimsTo200LinesWhileFollowingAndHoldsWhilePaused) {
    EXPECT_TRUE(tb.Mgr().HasUpdateDlg(chat));
    // While following, 201 lines stay in the box: the trim to 200 happens before an append, so the
    // count returns to 201, never 202.
    SayMany(201);
    EXPECT_EQ(box->GetLineCount(), 201u);
    EXPECT_TRUE(box->IsFollowingEnd());
    // The next line first trims the oldest back to 200, then is appended.
    Say(L"第二百零二");
    EXPECT_EQ(box->GetLineCount(), 201u);
    // After one trim only the very first line is gone.
    EXPECT_EQ(box->StreamOut().find(L"行0\n"), std::wstring::npos);
    // Lines are counted as held only while paused, so following mode leaves the count at zero.
    EXPECT_EQ(chat->GetHeldLines(), 0);

    // Reading back: nothing is dropped, each line past the limit is held and the pause button flashes.
    box->ResetContent();
    SayMany(30);
    // A left click on the up arrow scrolls back and stops following the end.
    ASSERT_TRUE(tb.Click("ChatFrame/UpArrow"));
    EXPECT_FALSE(box->IsFollowingEnd());
    // Worked numbers: 30 lines plus 220 gives 250 kept, with none dropped. That is 250 - 201 = 49
    // past the 201 a following box keeps, so 49 are held.
    SayMany(220);
    EXPECT_EQ(box->GetLineCount(), 250u);
    EXPECT_EQ(chat->GetHeldLines(), 49);
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("ChatFrame/PauseButton")));
    chat->OnUpdate();
    EXPECT_EQ(chat->GetHeldLines(), 49) << "no jump until more than 200 are held";
    // 49 + 152 = 201 held, the first count above 200, so the next update pass jumps.
    SayMany(152);
    EXPECT_EQ(chat->GetHeldLines(), 201);
    chat->OnUpdate();  // the once-a-second pass jumps to the end
    // Jumping clears the held count and turns following back on.
    EXPECT_EQ(chat->GetHeldLines(), 0);
    EXPECT_TRUE(box->IsFollowingEnd());
    // Back in following mode the trim resumes, so one more line still leaves 201.
    Say(L"再来一行");
    EXPECT_EQ(box->GetLineCount(), 201u);
    chat->OnUpdate();
    EXPECT_FALSE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("ChatFrame/PauseButton")));
}

// Clicking the flashing pause button while scrolled back returns to the newest line and stops the
// flashing.
TEST_F(ChatFrameTest, PauseButtonReturnsToTheNewestLine) {
    SayMany(40);
    ASSERT_TRUE(tb.Click("ChatFrame/UpArrow"));
    Say(L"新的一行");
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("ChatFrame/PauseButton")));
    ASSERT_TRUE(tb.Click("ChatFrame/PauseButton"));
    EXPECT_TRUE(box->IsFollowingEnd());
    EXPECT_FALSE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("ChatFrame/PauseButton")));
    // A right click on the up arrow must leave following on.
    ASSERT_TRUE(tb.RightClick("ChatFrame/UpArrow"));
    EXPECT_TRUE(box->IsFollowingEnd()) << "only the left button scrolls";
}

// Height changes in steps of 20 from 155 within bounds. Each step keeps the bottom edge in place
// and raises the advert strip by the same amount the height grew.
TEST_F(ChatFrameTest, HeightStepsKeepTheBottomAndMoveTheStrip) {
    ASSERT_EQ(Height(), 155.0f);
    const float bottom = Bottom();
    KZ::CAdvertiFrame* strip = Strip();
    ASSERT_NE(strip, nullptr);
    struct Case {
        const char* button;
        int clicks;
        float height;
        int raised;
    };
    // Worked steps: one up gives 175, raised 20; five more give 275, raised 120; one more gives
    // 295, since 275 is still below 280; at 295 the next click is refused. Eight downs give 295 -
    // 160 = 135, raised -20, because the last step starts at 155, above 140. At 135 the next click
    // is refused.
    const std::vector<Case> kCases = {
        {"ChatFrame/ChatWindowUpButton", 1, 175, 20},
        {"ChatFrame/ChatWindowUpButton", 5, 275, 120},
        {"ChatFrame/ChatWindowUpButton", 1, 295, 140},
        {"ChatFrame/ChatWindowUpButton", 1, 295, 140},  // 280 or more: refused
        {"ChatFrame/ChatWindowDownButton", 8, 135, -20},
        {"ChatFrame/ChatWindowDownButton", 1, 135, -20},  // 140 or less: refused
    };
    // The cases run in order on one window, so each one starts from the height the previous one
    // left.
    for (const Case& c : kCases) {
        for (int i = 0; i < c.clicks; ++i)
            ASSERT_TRUE(tb.Click(c.button));
        EXPECT_EQ(Height(), c.height) << c.button;
        EXPECT_EQ(Bottom(), bottom) << c.button;
        EXPECT_EQ(strip->GetRaised(), c.raised) << c.button;
    }
}

// In the video layout, channel 9 lines go to a separate video box instead of the main box; the
// normal layout sends them to the main box.
TEST_F(ChatFrameTest, VideoLayoutSendsVideoLinesToItsOwnBox) {
    // true selects the video layout, false the normal one.
    chat->RestoreLayout(true);
    EXPECT_TRUE(tb.Window("ChatFrameBG2")->isVisible());
    EXPECT_TRUE(tb.Window("ChatFrame/Channel")->isVisible());
    // The video layout uses fixed pixel offsets and raises the strip by 300. The normal layout
    // anchors both vertical edges to the screen bottom with scale 1, giving a height of -24 -
    // (-179) = 155.
    EXPECT_EQ(chat->GetRootWindow()->getArea(),
              CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 115), CEGUI::UDim(0, 578), CEGUI::UDim(0, 576)));
    EXPECT_EQ(Strip()->GetRaised(), 300);
    Say(L"视频里的话", 9);
    Say(L"普通的话", 1);
    EXPECT_NE(chat->GetVideoBox()->StreamOut().find(L"视频里的话"), std::wstring::npos);
    EXPECT_EQ(box->StreamOut().find(L"视频里的话"), std::wstring::npos);
    EXPECT_NE(box->StreamOut().find(L"普通的话"), std::wstring::npos);
    chat->RestoreLayout(false);
    EXPECT_FALSE(tb.Window("ChatFrameBG2")->isVisible());
    EXPECT_EQ(chat->GetRootWindow()->getArea(),
              CEGUI::URect(CEGUI::UDim(0, 2), CEGUI::UDim(1, -179), CEGUI::UDim(0, 372), CEGUI::UDim(1, -24)));
    Say(L"又是视频", 9);
    EXPECT_NE(box->StreamOut().find(L"又是视频"), std::wstring::npos);
}

// Minimising swaps the window for the small frame, and resuming must bring back the same height,
// lines and strip position.
TEST_F(ChatFrameTest, MinimiseAndResumeKeepLinesAndHeight) {
    Say(L"留着的话");
    // One step up first, so the restored height of 175 is distinct from the default 155.
    ASSERT_TRUE(tb.Click("ChatFrame/ChatWindowUpButton"));
    const float stripY = Strip()->GetRootWindow()->getYPosition().d_offset;
    ASSERT_TRUE(tb.Click("ChatFrame/MinButton"));
    EXPECT_FALSE(tb.Shown(L"ChatFrame"));
    EXPECT_TRUE(tb.Shown(L"ChatMinFrame"));
    EXPECT_GT(Strip()->GetRootWindow()->getYPosition().d_offset, stripY) << "the strip follows down";
    ASSERT_TRUE(tb.Click("ChatMinFrame/ResumeButton"));
    EXPECT_TRUE(tb.Shown(L"ChatFrame"));
    EXPECT_FALSE(tb.Shown(L"ChatMinFrame"));
    EXPECT_EQ(Height(), 175.0f);
    EXPECT_NE(box->StreamOut().find(L"留着的话"), std::wstring::npos);
    EXPECT_EQ(Strip()->GetRootWindow()->getYPosition().d_offset, stripY);
}

// Popping out moves the chat content into a separate message dialog, disables minimising and shows
// the in button. Popping in puts the client back under ChatFrameBG1 with the area it had before.
TEST_F(ChatFrameTest, PoppingOutAndBackRestoresTheClient) {
    CEGUI::Window* client = tb.Window("ChatFrame/Client");
    ASSERT_NE(client, nullptr);
    // The area saved before popping out is the one popping in must restore.
    const CEGUI::URect area = client->getArea();
    ASSERT_TRUE(tb.Click("ChatFrame/OutButton"));
    EXPECT_TRUE(chat->IsPoppedOut());
    EXPECT_FALSE(tb.Shown(L"ChatFrame"));
    CChatMsgDlg* out = tb.Mgr().GetChatMsgDlg();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->HasChatContent());
    EXPECT_EQ(out->GetTitle(), L"聊天窗口");
    EXPECT_TRUE(tb.Window("ChatFrame/InButton")->isVisible());
    EXPECT_TRUE(tb.Window("ChatFrame/MinButton")->isDisabled());
    // Whatever the pop-out window did to the client, popping in restores its area.
    client->setArea(CEGUI::URect(CEGUI::UDim(0, 5), CEGUI::UDim(0, 5), CEGUI::UDim(0, 50), CEGUI::UDim(0, 50)));
    // Fires the in button's click event directly, with the left button set.
    CEGUI::MouseEventArgs click(tb.Window("ChatFrame/InButton"));
    click.button = CEGUI::LeftButton;
    tb.Window("ChatFrame/InButton")->fireEvent(CEGUI::Window::EventMouseClick, click);
    EXPECT_FALSE(chat->IsPoppedOut());
    EXPECT_TRUE(tb.Shown(L"ChatFrame"));
    EXPECT_EQ(client->getArea(), area);
    EXPECT_EQ(client->getParent(), tb.Window("ChatFrameBG1"));
    EXPECT_FALSE(tb.Window("ChatFrame/MinButton")->isDisabled());

    // Clearing the interface while out pops the content back in before emptying the boxes.
    Say(L"会被清掉");
    ASSERT_TRUE(tb.Click("ChatFrame/OutButton"));
    // ResetContent while popped out must first pop the content back in and then empty the box.
    chat->ResetContent();
    EXPECT_FALSE(chat->IsPoppedOut());
    EXPECT_EQ(client->getParent(), tb.Window("ChatFrameBG1"));
    EXPECT_TRUE(box->StreamOut().empty());
}

// Clicking a speaker name opens the friend menu for that id. A blacklisted id leaves the click
// unhandled, and the hero's own name is handled without opening a menu.
TEST_F(ChatFrameTest, PlayerLinksOpenTheMenuUnlessBlockedOrOwn) {
    Say(L"你好");
    const size_t speaker = box->StreamOut().find(L"【甲】");
    EXPECT_TRUE(ClickRun(speaker));
    EXPECT_TRUE(tb.Shown(L"FriendMenuFrame"));
    auto* menu = dynamic_cast<KZ::CFriendMenuFrame*>(tb.Wnd().GetDlg(L"FriendMenuFrame", false));
    ASSERT_NE(menu, nullptr);
    // The menu targets speaker 501, the id every Say uses.
    EXPECT_EQ(menu->m_nTargetId, 501);
    EXPECT_EQ(menu->m_nKind, 9);
    // Hides the menu so the next click's effect on it can be seen.
    tb.Wnd().ShowFrame(L"FriendMenuFrame", false, true);

    // Having an entry in the blacklist map is enough to block; the entry's content is left
    // default.
    quenby::MenuWorld().blacklist[501] = STRU_FRIEND_ENTRY();
    EXPECT_FALSE(ClickRun(speaker)) << "a blocked player's link is left unhandled";
    EXPECT_FALSE(tb.Shown(L"FriendMenuFrame"));

    box->ResetContent();
    // The hero's line is added directly with the hero's id, because Say always speaks as 501.
    quenby::AddChatLine(IChatMgr::kPublicLines, Line(1, L"Hero", tb.Sim().Hero().id, L"我说的"));
    tb.Publish(chattest::kPublicLine, 12, 0);
    EXPECT_TRUE(ClickRun(box->StreamOut().find(L"【Hero】")));
    EXPECT_FALSE(tb.Shown(L"FriendMenuFrame")) << "the hero's own name does nothing";
}

// Post links act by kind: invite publishes MSG_2007F4 with the poster id, apply sends a team
// request and adds it to the team manager, and visit checks the hero's level before sending a
// visit request.
TEST_F(ChatFrameTest, PostLinksApplyInviteAndVisit) {
    // A seek record of 40 bytes whose first byte, 44, comes back as the last value of the invite
    // message.
    std::vector<uint8_t> seek(40, 0);
    seek[0] = 44;
    seek[4] = 'P';
    tb.Publish(KZ::CChatFrame::kMsgSeekTeam, 0, reinterpret_cast<uintptr_t>(seek.data()));
    quenby::Sim().State().subState = 0;
    EXPECT_TRUE(ClickRun(box->StreamOut().find(L"【邀请】")));
    EXPECT_EQ(recorder.got.back(), (CRecorder::Msg{MSG_2007F4, 0, 44}));

    // A recruit record with a 20-byte head and one 52-byte member slot. Bytes 4 and 5 give 0x1234
    // = 4660, which the apply request carries first, and byte 0, 55, is the id passed to
    // AddRequest.
    std::vector<uint8_t> recruit(20 + 52, 0);
    recruit[0] = 55;
    recruit[4] = 0x34, recruit[5] = 0x12;
    recruit[16] = 1;
    recruit[20] = 55;
    tb.Publish(KZ::CChatFrame::kMsgRecruit, 0, reinterpret_cast<uintptr_t>(recruit.data()));
    // rfind picks the apply link of the newest line, the recruit post just added.
    const size_t apply = box->StreamOut().rfind(L"【申请】");
    // Clears recorded requests so the count below covers only this click.
    tb.Sim().ClearRequests();
    EXPECT_TRUE(ClickRun(apply));
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::ApplyToTeam"), 1u);
    const std::vector<std::string> requests = tb.Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "IRequestSender::ApplyToTeam(4660,1)"), requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), "ITeamMgr::AddRequest(55)"), requests.end());
    // A second click on the same post shows hint 7 instead of applying again.
    tb.Sim().SetHintText(7, L"已经申请过了");
    EXPECT_TRUE(ClickRun(apply));
    EXPECT_EQ(tb.Hints().back(), L"已经申请过了");

    // A 64-byte estate event record; byte 0 becomes the id of the visit link.
    std::vector<uint8_t> event(64, 0);
    event[0] = 66;
    tb.Publish(KZ::CChatFrame::kMsgHomeEvent, 0, reinterpret_cast<uintptr_t>(event.data()));
    const size_t visit = box->StreamOut().rfind(L"【点此拜访】");
    // With the cell flag set, the level decides: level 5 is below 10, so hint 1231 is shown and
    // the click is left unhandled; level 30 sends the visit.
    quenby::World().cellFlags.insert(0x4000);
    tb.Sim().Hero().level = 5;
    tb.Sim().SetHintText(1231, L"等级不足");
    EXPECT_FALSE(ClickRun(visit)) << "below level 10 the click is left unhandled";
    EXPECT_EQ(tb.Hints().back(), L"等级不足");
    tb.Sim().Hero().level = 30;
    tb.Sim().ClearRequests();
    EXPECT_TRUE(ClickRun(visit));
    EXPECT_EQ(tb.Sim().CountRequests("IHome::VisitHome"), 1u);
}

// A Control-click on an item link publishes MSG_200B15 with the item type id and shows no tip,
// while a plain click shows the tooltip built from the item's template. Web links are opened
// through the shell only in their checked form.
TEST_F(ChatFrameTest, ItemAndWebLinks) {
    auto* item = new STRU_FORMAT_ITEM_LINK;
    item->itemTypeId = 3001;
    // The item link covers characters 2 to 5, the bracketed name after the two-character prefix,
    // and the plain run covers 0 and 1.
    item->start = 2;
    item->length = 4;
    quenby::SimChatLine line = Line(1, L"甲", 501, L"看看[长剑]");
    line.format = chattest::Pack({chattest::Run(0, 2, 0xFFFFFFFFu), item});
    quenby::AddChatLine(IChatMgr::kPublicLines, line);
    tb.Publish(chattest::kPublicLine, 12, 0);
    const size_t at = box->StreamOut().find(L"[长剑]");
    EXPECT_TRUE(ClickRun(at, CEGUI::Control));
    ASSERT_FALSE(recorder.got.empty());
    EXPECT_EQ(recorder.got.back().id, MSG_200B15);
    EXPECT_EQ(recorder.got.back().w, 3001u);
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame")) << "a Control-click shows no tip";
    // A plain click shows the tip of the record, which takes the link's item data id.
    quenby::SimItemTemplate sword;
    sword.name = L"长剑";
    sword.tipData = STRU_GAME_ITEM_DATA{};
    quenby::Items().templates[3001] = sword;
    EXPECT_TRUE(ClickRun(at));
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    auto* tip = dynamic_cast<KZ::CTooltipsFrame*>(tb.Wnd().GetDlg(L"TooltipsFrame", false));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetShownRecord().dwValue2, 3001u);

    // Web addresses open only in their checked form.
    struct Case {
        const wchar_t* text;
        const wchar_t* opened;  // null: nothing opened
    };
    const std::vector<Case> kCases = {
        {L"见 http://game.example.cn/a?b=1 活动", L"http://game.example.cn/a?b=1"},
        {L"见 www.example.cn 活动", L"http://www.example.cn"},
        {L"见 http:/etc/passwd 活动", nullptr},
        {L"见 http://a.cn\"&calc 活动", nullptr},
        {L"见 http://..evil 活动", nullptr},
    };
    for (const Case& c : kCases) {
        box->ResetContent();
        // A channel 10 notice with no speaker and one run over the whole text.
        quenby::SimChatLine notice = Line(10, L"", 0, c.text);
        notice.format = chattest::Pack({chattest::Run(0, static_cast<uint32_t>(std::wcslen(c.text)), 0xFFFFFFFFu)});
        quenby::AddChatLine(IChatMgr::kPublicLines, notice);
        tb.Publish(chattest::kPublicLine, 12, 0);
        // Counting shell opens before and after the click keeps earlier cases from affecting this
        // one.
        const size_t before = win32::ShellOpened().size();
        // The index lands one character into the address. The click counts as handled even when
        // nothing is opened.
        EXPECT_TRUE(ClickRun(box->StreamOut().find(L"见 ") + 3));
        const std::vector<std::wstring> opened = win32::ShellOpened();
        if (!c.opened) {
            EXPECT_EQ(opened.size(), before);
            continue;
        }
        ASSERT_EQ(opened.size(), before + 1);
        EXPECT_EQ(opened.back(), c.opened);
    }
}

}  // namespace
