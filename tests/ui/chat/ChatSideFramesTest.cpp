// The windows around the chat window: the announcement strip and its two queues, the channel
// filter, and the record viewer of the public lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <CEGUI/CEGUI.h>

#include "ChatTestSupport.h"
#include "Recorder.h"
#include "Testbed.h"
#include "WindowReads.h"
#include "frames/chat/AdvertiFrame.h"
#include "frames/chat/ChatFrame.h"
#include "frames/chat/ChatSeams.h"
#include "frames/chat/ChatInputFrame.h"
#include "frames/chat/ChatSmallFrames.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/ChatViewLogic.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {

using chattest::Line;

// Fixture for the announcement strip: each announcement is added to the simulated chat service's
// announcement list, and a published message then makes the strip read it, while the strip's clock
// comes from the fixture.
class AdvertiTest : public ::testing::Test {
protected:
    void SetUp() override {
        strip = dynamic_cast<KZ::CAdvertiFrame*>(tb.Wnd().GetDlg(L"AdvertiFrame", true));
        ASSERT_NE(strip, nullptr);
        // The strip asks this lambda for the time, so tests move time only by assigning now.
        // Nothing advances it on its own.
        strip->SetClock([this] { return now; });
    }
    // When no runs are given, a single run covering the whole text with colour 0xFFFFFFFF is used.
    // Pack deletes every run, so callers pass freshly allocated runs and must not touch them
    // afterwards.
    void Announce(uint8_t channel, const std::wstring& speaker, uint32_t id, const std::wstring& text,
                  std::vector<STRU_FORMAT_TEXT*> runs = {}) {
        quenby::SimChatLine line = Line(channel, speaker, id, text);
        if (runs.empty())
            runs.push_back(chattest::Run(0, static_cast<uint32_t>(text.size()), 0xFFFFFFFFu));
        line.format = chattest::Pack(runs);
        quenby::AddChatLine(IChatMgr::kAnnouncements, line);
        tb.Publish(KZ::CAdvertiFrame::kMsgAnnouncement, 12, 0);
    }
    // Both updates see the same time, so a change that falls due at a given second is already
    // visible after At with that second.
    void At(int64_t seconds) {
        now = seconds;
        strip->OnUpdate();
        strip->OnUpdate();  // the refresh an advance asked for
    }
    // An empty result covers both a hidden strip and one with no text.
    std::wstring Shown() const { return strip->IsShown() ? strip->GetContent()->StreamOut() : L""; }

    CTestbed tb;
    KZ::CAdvertiFrame* strip = nullptr;
    // Starting at 1000, a lone loudspeaker line announced here is still shown at 1300 and gone at
    // 1301.
    int64_t now = 1000;
};

TEST_F(AdvertiTest, LoudspeakerLinesGoFirstAndRotate) {
    tb.Sim().SetHintText(11018, L"排队中");
    Announce(15, L"甲", 501, L"收购灵石");
    EXPECT_EQ(Shown(), L"甲:收购灵石");
    At(1300);
    EXPECT_EQ(Shown(), L"甲:收购灵石") << "alone it stays 300 seconds";
    At(1301);
    EXPECT_EQ(Shown(), L"");
    EXPECT_FALSE(strip->IsShown());

    // Trace: the first line is shown from 2000 and is still up at 2030. The player's line, queued
    // at 2010, takes over at 2031 and, alone again, stays through 2331. The notice waiting behind
    // both appears at 2332.
    now = 2000;
    Announce(15, L"甲", 501, L"第一条");
    now = 2010;
    Announce(15, L"Hero", tb.Sim().Hero().id, L"我的第二条");
    EXPECT_EQ(tb.Hints().back(), L"排队中") << "the player's own line waits";
    Announce(10, L"", 0, L"系统公告");
    At(2030);
    EXPECT_EQ(Shown(), L"甲:第一条");
    At(2031);
    EXPECT_EQ(Shown(), L"Hero:我的第二条") << "the first leaves 30 seconds after it was shown";
    At(2331);
    EXPECT_EQ(Shown(), L"Hero:我的第二条");
    At(2332);
    EXPECT_EQ(Shown(), L"系统公告") << "notices wait for the loudspeaker lines";
}

// Notices follow the same clock: the first, shown at 1000, is still up at 1030 and replaced at
// 1031. The strip's height offset goes from 34 for the short text to 56 for the 24-character one.
TEST_F(AdvertiTest, NoticesRotateEveryThirtySecondsAndGrowWithTheirText) {
    Announce(10, L"", 0, L"公告一");
    Announce(10, L"", 0, std::wstring(24, L'长'));
    EXPECT_EQ(Shown(), L"公告一");
    EXPECT_EQ(strip->GetRootWindow()->getHeight().d_offset, 34.0f);
    At(1030);
    EXPECT_EQ(Shown(), L"公告一");
    At(1031);
    EXPECT_EQ(Shown(), std::wstring(24, L'长'));
    EXPECT_EQ(strip->GetRootWindow()->getHeight().d_offset, 56.0f);
    // Channels other than 10 and 15 and empty texts are not announcements.
    Announce(6, L"甲", 501, L"世界话");
    Announce(10, L"", 0, L"");
    // The count must still be one after these two calls, so neither the channel 6 line nor the
    // empty notice may be queued.
    EXPECT_EQ(strip->Notices().size(), 1u);
}

TEST_F(AdvertiTest, NoticeAddressesBecomeLinksAndPlayerLinesLoseTheirActions) {
    Announce(10, L"", 0, L"详情 http://a.cn 见");
    // Index 4 falls inside the address: the first two characters, a space at 2, and the address
    // starting at 3.
    const CEGUI::STRU_RICH_ITEM* web = chattest::RunAt(*strip->GetContent(), 4);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->type, 5);
    EXPECT_EQ(web->colour, 0xFFFF6D00u);
    // No space after the address: not split.
    At(1031);
    Announce(10, L"", 0, L"详情 http://a.cn");
    EXPECT_EQ(Shown(), L"详情 http://a.cn");
    EXPECT_EQ(chattest::RunAt(*strip->GetContent(), 4)->type, FORMAT_TEXT);

    // A loudspeaker line that carries a window link and a room link shows them as plain text.
    auto* open = new STRU_FORMAT_OPENUI;
    // The window link covers the first two characters and the room link the last two, with room 8
    // held in y.
    open->start = 0;
    open->length = 2;
    open->frameName = L"SettingFrame";
    auto* room = new STRU_FORMAT_MAP_LINK;
    room->start = 2;
    room->length = 2;
    room->y = 8;
    Announce(15, L"乙", 502, L"点我进房", {open, room});
    EXPECT_EQ(Shown(), L"乙:点我进房");
    // Every run is checked, so neither link kind may survive as any link type.
    for (const CEGUI::STRU_RICH_ITEM& run : strip->GetContent()->GetItems())
        EXPECT_FALSE(CEGUI::IsRichLinkType(run.type)) << static_cast<int>(run.type);
    // The loudspeaker's title is a plain run of style 9 without a second style.
    const auto& items = strip->GetContent()->GetItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].colour, 0xFFFFCC00u);
    EXPECT_EQ(items[0].size, 9);
    EXPECT_EQ(items[0].effect, 0);
}

TEST_F(AdvertiTest, EventNoticesShowTheHintAndARoomLink) {
    tb.Sim().SetHintText(20000, L"%s");
    // Layout read by the strip: a 4-byte little-endian room number, an 82-byte text field at
    // offset 4, and an 82-byte title field at offset 86. Each text is stored as little-endian
    // UTF-16 in a zero-filled field, so the short strings here end with zero.
    auto record = [](int32_t room, const std::wstring& title, const std::wstring& text) {
        std::vector<uint8_t> r(4 + 82 + 82, 0);
        for (int i = 0; i < 4; ++i)
            r[i] = static_cast<uint8_t>(static_cast<uint32_t>(room) >> (8 * i));
        for (size_t k = 0; k < text.size(); ++k)
            r[4 + 2 * k] = static_cast<uint8_t>(text[k] & 0xFF), r[5 + 2 * k] = static_cast<uint8_t>(text[k] >> 8);
        for (size_t k = 0; k < title.size(); ++k)
            r[86 + 2 * k] = static_cast<uint8_t>(title[k] & 0xFF), r[87 + 2 * k] = static_cast<uint8_t>(title[k] >> 8);
        return r;
    };
    // Room -1 sets all four room bytes, and this record only produces a hint, formatted through
    // hint 20000 as the bracketed title before the text, with nothing queued.
    std::vector<uint8_t> none = record(-1, L"活动", L"答题开始了");
    tb.Publish(KZ::CAdvertiFrame::kMsgEventNotice, 0, reinterpret_cast<uintptr_t>(none.data()));
    EXPECT_EQ(tb.Hints().back(), L"【活动】答题开始了");
    EXPECT_TRUE(strip->Notices().empty());
    // With room 8 the text is queued with a clickable suffix, whose run at index 1 is a map link
    // carrying the room in y and zero for map and x.
    std::vector<uint8_t> room = record(8, L"房间", L"歌会开始");
    tb.Publish(KZ::CAdvertiFrame::kMsgEventNotice, 0, reinterpret_cast<uintptr_t>(room.data()));
    EXPECT_EQ(Shown(), L"歌会开始【点击进入】");
    ASSERT_EQ(strip->Notices().size(), 1u);
    const auto* link = dynamic_cast<const STRU_FORMAT_MAP_LINK*>(strip->Notices().front().runs.at(1));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->mapId, 0u);
    EXPECT_EQ(link->x, 0);
    EXPECT_EQ(link->y, 8);
    // An empty title or text is no notice.
    std::vector<uint8_t> empty = record(3, L"", L"没有标题");
    tb.Publish(KZ::CAdvertiFrame::kMsgEventNotice, 0, reinterpret_cast<uintptr_t>(empty.data()));
    EXPECT_EQ(strip->Notices().size(), 1u);
}

// The recorder catches every channel-chosen message and is unsubscribed at the end so later tests
// do not reach it.
TEST(ChatChannelFilter, ChecksHideChannelsAndButtonsChooseTheSendChannel) {
    CTestbed tb;
    CRecorder recorder;
    GetGlobalMsgPublisherPtr()->Subscribe(KZ::CChatChannelFrame::kMsgChannelChosen, &recorder);
    tb.Wnd().ShowFrame(L"ChatChannelFrame", true, true);
    auto* world = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("ChatChannelFrame/WorldCheck"));
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->isSelected());
    ASSERT_TRUE(tb.Click("ChatChannelFrame/WorldCheck"));
    EXPECT_EQ(quenby::ChatWorld().hiddenChannels.count(6), 1u) << "world lines are hidden";
    // Reopening shows what the chat service reports.
    tb.Wnd().ShowFrame(L"ChatChannelFrame", false, true);
    // Selecting the box while the frame is hidden must be overridden on reopening, because channel
    // 6 is still in the service's hidden set.
    world->setSelected(true);
    tb.Wnd().ShowFrame(L"ChatChannelFrame", true, true);
    EXPECT_FALSE(world->isSelected());

    tb.Sim().SetHintText(11008, L"没有队伍");
    tb.Sim().SetHintText(11017, L"喇叭");
    struct Case {
        const char* button;
        int32_t subState;
        bool inRoom;
        int32_t chosen;          // -1: no channel chosen
        const wchar_t* hint;     // null: none
        const wchar_t* buttonText;  // the input's channel button afterwards
    };
    // Cases run in order and share the input's state: the video button without a room changes
    // nothing, so the button still reads the team channel's text chosen by the case before it.
    const std::vector<Case> kCases = {
        {"ChatChannelFrame/TeamButton", 0, false, -1, L"没有队伍", L"当前"},
        {"ChatChannelFrame/TeamButton", 1, false, 2, nullptr, L"组队"},
        {"ChatChannelFrame/VideoButton", 0, false, -1, nullptr, L"组队"},
        {"ChatChannelFrame/VideoButton", 0, true, 9, nullptr, L"视频"},
        {"ChatChannelFrame/WorldButton", 0, false, 6, nullptr, L"世界"},
        {"ChatChannelFrame/AdvertiButton", 0, false, 15, L"喇叭", L"喇叭"},
    };
    auto* input = dynamic_cast<KZ::CChatInputFrame*>(tb.Wnd().GetDlg(L"ChatInputFrame", true));
    ASSERT_NE(input, nullptr);
    // Channel 1 is the starting channel, whose button text is the one the first case expects after
    // its refused choice.
    input->SelectChannel(1);
    for (const Case& c : kCases) {
        quenby::Sim().State().subState = c.subState;
        // The video manager's room mode decides.
        STRU_CHAT_SEAMS seams;
        seams.videoRoomMode = [inRoom = c.inRoom] { return inRoom; };
        // New seams are set each case so the room mode matches c.inRoom. They are cleared after
        // the loop.
        SetChatSeams(seams);
        tb.Wnd().ShowFrame(L"ChatChannelFrame", true, true);
        recorder.got.clear();
        // Taking the hint count and clearing the recorder before each click makes each case check
        // only what its own click produced.
        const size_t hints = tb.Hints().size();
        ASSERT_TRUE(tb.Click(c.button)) << c.button;
        EXPECT_FALSE(tb.Shown(L"ChatChannelFrame")) << c.button;
        if (c.chosen < 0) {
            EXPECT_TRUE(recorder.got.empty()) << c.button;
        } else {
            ASSERT_EQ(recorder.got.size(), 1u) << c.button;
            EXPECT_EQ(recorder.got[0].w, static_cast<uintptr_t>(c.chosen)) << c.button;
            EXPECT_EQ(input->GetChannel(), c.chosen) << c.button;
            EXPECT_TRUE(input->GetTargetName().empty()) << c.button;
        }
        EXPECT_EQ(WindowText(tb, "ChatInputFrame/CurrentChannel"), c.buttonText) << c.button;
        if (c.hint) {
            ASSERT_GT(tb.Hints().size(), hints) << c.button;
            EXPECT_EQ(tb.Hints().back(), c.hint) << c.button;
        } else {
            EXPECT_EQ(tb.Hints().size(), hints) << c.button;
        }
    }
    SetChatSeams({});
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
}

class ChatRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One public line per listed channel, each naming its channel, so Lists can tell which
        // channels the record shows.
        for (uint8_t channel : {0, 1, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15})
            quenby::AddChatLine(IChatMgr::kPublicLines,
                                Line(channel, L"甲", 501, L"第" + std::to_wstring(channel) + L"频道"));
        tb.Wnd().ShowFrame(L"ChatRecordFrame", true, true);
        // The frame exists once shown, so it is looked up without being created.
        record = dynamic_cast<KZ::CChatRecordFrame*>(tb.Wnd().GetDlg(L"ChatRecordFrame", false));
        ASSERT_NE(record, nullptr);
    }
    bool Lists(int channel) const {
        return record->GetContent()->StreamOut().find(L"第" + std::to_wstring(channel) + L"频道") != std::wstring::npos;
    }
    CTestbed tb;
    KZ::CChatRecordFrame* record = nullptr;
};

TEST_F(ChatRecordTest, FilterStartsWithAllButTheScrollingNotices) {
    for (int channel = 0; channel <= 15; ++channel)
        EXPECT_EQ(record->IsChannelShown(channel), channel != 11 && channel != 13) << channel;
    EXPECT_FALSE(record->IsChannelShown(16));
    for (int channel : {0, 1, 5, 6, 7, 8, 10, 12, 14, 15})
        EXPECT_TRUE(Lists(channel)) << channel;
    EXPECT_FALSE(Lists(11));
    // A listed line reads as the channel's bracketed name, the speaker and the text, ending in a
    // newline.
    EXPECT_NE(record->GetContent()->StreamOut().find(L"[当前] 甲: 第1频道\n"), std::wstring::npos);
}

TEST_F(ChatRecordTest, ChecksFilterAtOnceAndShowingRereads) {
    ASSERT_TRUE(tb.Click("ChatRecordFrame/SysCheck"));
    // The system check drives channel 5: unchecking it removes that line at once, without
    // reopening.
    EXPECT_FALSE(Lists(5));
    tb.Tick(1000);  // apart enough not to make a double click
    ASSERT_TRUE(tb.RightClick("ChatRecordFrame/SysCheck"));
    EXPECT_FALSE(record->IsChannelShown(5)) << "a right click changes nothing";
    tb.Tick(1000);
    ASSERT_TRUE(tb.Click("ChatRecordFrame/SysCheck"));
    EXPECT_TRUE(Lists(5));
    // A line added while the frame is shown does not appear until the frame is hidden and shown
    // again.
    quenby::AddChatLine(IChatMgr::kPublicLines, Line(1, L"乙", 502, L"新来的话"));
    tb.Wnd().ShowFrame(L"ChatRecordFrame", false, true);
    tb.Wnd().ShowFrame(L"ChatRecordFrame", true, true);
    EXPECT_NE(record->GetContent()->StreamOut().find(L"新来的话"), std::wstring::npos);
    // Without a chat manager, a refresh leaves the record empty.
    quenby::ChatWorld().chatMgrPresent = false;
    record->Refresh();
    EXPECT_TRUE(record->GetContent()->StreamOut().empty());
}

TEST(ChatRecordSave, TheAutoSaveBoxShowsAndStoresTheSetting) {
    CTestbed tb;
    // The settings file holds another section and key, so the save can be seen to keep them.
    CTestbed::WriteFile("System.ini", "[Renderer]\nTexQuality=2\n[log]\nChatAutoSave=1\n");
    tb.Wnd().ShowFrame(L"ChatRecordFrame", true, true);
    auto* box = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("ChatRecordFrame/AutoSave"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    ASSERT_TRUE(tb.Click("ChatRecordFrame/AutoSave"));
    EXPECT_FALSE(box->isSelected());
    std::ifstream in("System.ini");
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("ChatAutoSave=0"), std::string::npos) << all.str();
    EXPECT_NE(all.str().find("TexQuality=2"), std::string::npos) << "other settings stay";

    // The view button opens the day's log when there is one, and never an empty path.
    const size_t before = win32::ShellOpened().size();
    ASSERT_TRUE(tb.Click("ChatRecordFrame/ViewButton"));
    // Without today's log file, no path is handed to the shell.
    EXPECT_EQ(win32::ShellOpened().size(), before);
    std::filesystem::create_directories("chatlog");
    CTestbed::WriteFile(WideToUtf8String(ChatLogPath()), "<pre>\n");
    // The same spacing as between the check clicks keeps the two view clicks from forming a double
    // click.
    tb.Tick(1000);
    ASSERT_TRUE(tb.Click("ChatRecordFrame/ViewButton"));
    ASSERT_EQ(win32::ShellOpened().size(), before + 1);
    const std::wstring opened = win32::ShellOpened().back();
    // The opened path starts with a slash and names the day's chat file.
    EXPECT_EQ(opened.front(), L'/');
    EXPECT_NE(opened.find(L"_Chat.html"), std::wstring::npos);
}

}  // namespace
