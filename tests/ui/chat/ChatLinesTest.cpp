// How messages become lines of the chat window: every channel's form, the web-address split, the
// team posts, the estate events, the item gains and the HTML chat log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ChatTestSupport.h"
#include "Testbed.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/ManagerParts.h"
#include "frames/chat/ChatBlebFrame.h"
#include "quenby/SimWorld.h"
#include "frames/chat/ChatFrame.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/MenuLogic.h"
#include "quenby/MgrLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using chattest::Line;
using chattest::RunAt;

// Fixture that gets the chat window without showing it and reads its main box. Lines are fed in as
// public lines with wparam 12.
class ChatLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        chat = dynamic_cast<KZ::CChatFrame*>(tb.Wnd().GetDlg(L"ChatFrame", true));
        ASSERT_NE(chat, nullptr);
        box = chat->GetMainBox();
        ASSERT_NE(box, nullptr);
    }
    void Say(const quenby::SimChatLine& line) {
        quenby::AddChatLine(IChatMgr::kPublicLines, line);
        tb.Publish(chattest::kPublicLine, 12, 0);
    }
    // The box's text from the last paragraph start (the text ends with a line end).
    std::wstring LastLine() const {
        const std::wstring& text = box->StreamOut();
        // Text of zero or one character has no earlier line end to look for, so it is returned
        // whole.
        if (text.size() < 2)
            return text;
        // Searching from size - 2 skips the final line end, so the '\n' found is the end of the
        // previous paragraph. For example, "A\nB\n" finds index 1 and returns "B\n".
        const size_t start = text.rfind(L'\n', text.size() - 2);
        return start == std::wstring::npos ? text : text.substr(start + 1);
    }
    // The index of the last paragraph's first character, which holds its tag image.
    size_t LastLineStart() const { return box->StreamOut().size() - LastLine().size(); }

    CTestbed tb;
    KZ::CChatFrame* chat = nullptr;
    CEGUI::CRichEdit* box = nullptr;
};

// Each shown line is the tag character "I", then the speaker in 【】 brackets, then the text. The
// tag image depends on the channel, and the speaker run is a map link that carries the speaker id
// with x and y at 0.
TEST_F(ChatLinesTest, EveryChannelHasItsForm) {
    const uint32_t hero = tb.Sim().Hero().id;
    struct Case {
        uint8_t channel;
        const wchar_t* speaker;
        uint32_t speakerId;
        const wchar_t* line;       // the paragraph as shown, tag character first
        const char* tag;           // the tag image, "" for none
        uint32_t linkId;           // the speaker link's id (~0u: no speaker link)
    };
    // System channel 10 shows no brackets and no link. An empty speaker name leaves a space and no
    // link. Channel 15 has no tag image name. The hero's own name gets a link with id 0.
    const std::vector<Case> kCases = {
        {1, L"甲", 501, L"I【甲】大家好\n", "ChatImage_CurrCheck", 501},
        {2, L"乙", 502, L"I【乙】大家好\n", "ChatImage_TeamCheck", 502},
        {3, L"丙", 503, L"I【丙】大家好\n", "ChatImage_ClanCheck", 503},
        {4, L"丁", 504, L"I【丁】大家好\n", "ChatImage_MapCheck", 504},
        {6, L"戊", 506, L"I【戊】大家好\n", "ChatImage_WorldCheck", 506},
        {9, L"己", 509, L"I【己】大家好\n", "ChatImage_VedioCheck", 509},
        {10, L"系统", 0, L"I大家好\n", "ChatImage_SysCheck", ~0u},
        {15, L"庚", 515, L"I【庚】大家好\n", "", 515},
        {1, L"", 516, L"I 大家好\n", "ChatImage_CurrCheck", ~0u},
        {1, L"Hero", hero, L"I【Hero】大家好\n", "ChatImage_CurrCheck", 0},  // the hero's own name does nothing
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        Say(Line(c.channel, c.speaker, c.speakerId, L"大家好"));
        EXPECT_EQ(LastLine(), c.line);
        const size_t start = LastLineStart();
        // The run at the paragraph start is the tag image.
        const CEGUI::STRU_RICH_ITEM* tag = RunAt(*box, start);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->type, FORMAT_IMAGE);
        EXPECT_EQ(tag->image, CEGUI::String(c.tag));
        const CEGUI::STRU_RICH_ITEM* speaker = RunAt(*box, start + 1);
        // ~0u means no speaker link: the run after the tag may be missing or of any type other
        // than a map link.
        if (c.linkId == ~0u) {
            EXPECT_TRUE(!speaker || speaker->type != FORMAT_MAP_LINK);
            continue;
        }
        ASSERT_NE(speaker, nullptr);
        ASSERT_EQ(speaker->type, FORMAT_MAP_LINK);
        // The run's user value is the key the window uses to find the link record.
        const auto* link = dynamic_cast<const STRU_FORMAT_MAP_LINK*>(chat->FindLinkItem(speaker->user));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->mapId, c.linkId);
        EXPECT_EQ(link->x, 0);
        EXPECT_EQ(link->y, 0);
    }
}

// Lines dropped before they are shown: private channel 7, blocked speakers, muted members on
// channel 9, unticked channels, empty text, and channel 11 notices, which go to the scroll strip
// instead.
TEST_F(ChatLinesTest, LinesThatAreNotShown) {
    quenby::MenuWorld().blacklist[700] = STRU_FRIEND_ENTRY();
    quenby::ChatViewWorld().mutedMembers.insert(701);
    quenby::ChatWorld().hiddenChannels.insert(6);
    struct Case {
        const char* what;
        quenby::SimChatLine line;
    };
    const std::vector<Case> kCases = {
        {"private lines", Line(7, L"甲", 501, L"悄悄话")},
        {"a blocked speaker", Line(1, L"黑", 700, L"广告")},
        {"a muted room member", Line(9, L"静", 701, L"说话")},
        {"a hidden channel", Line(6, L"世", 502, L"世界话")},
        {"an empty text", Line(1, L"甲", 501, L"")},
        {"a scrolling notice", Line(11, L"", 0, L"滚动公告")},
    };
    // The box is checked after each case, so each line is shown to be refused on its own.
    for (const Case& c : kCases) {
        Say(c.line);
        EXPECT_TRUE(box->StreamOut().empty()) << c.what;
    }
    // Another wparam than 12 is not a public line.
    quenby::AddChatLine(IChatMgr::kPublicLines, Line(1, L"甲", 501, L"你好"));
    // The same kind of line published with wparam 7 is not read.
    tb.Publish(chattest::kPublicLine, 7, 0);
    EXPECT_TRUE(box->StreamOut().empty());
    // Ticking the channel again shows its lines.
    quenby::ChatWorld().hiddenChannels.clear();
    Say(Line(6, L"世", 502, L"世界话"));
    EXPECT_EQ(LastLine(), L"I【世】世界话\n");
}

// On channel 5 the speaker id field carries the text colour, and zero falls back to 0xFFFFAE00.
TEST_F(ChatLinesTest, SystemTextTakesItsColourOrTheDefault) {
    for (uint32_t colour : {0u, 0xFF112233u}) {
        Say(Line(5, L"", colour, L"系统文字"));
        // Checks a character past the tag, inside the text.
        const CEGUI::STRU_RICH_ITEM* run = RunAt(*box, LastLineStart() + 2);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->colour, colour ? colour : 0xFFFFAE00u);
    }
}

// In system channel 10 lines, the address becomes its own type-5 run in colour 0xFFFF6D00, and the
// pieces around it keep the sender's colour. World channel 6 lines stay one run.
TEST_F(ChatLinesTest, WebAddressesAreSplitOutOfSystemAndLoudspeakerLines) {
    const std::wstring text = L"请看 http://a.cn 活动";
    for (uint8_t channel : {uint8_t(10), uint8_t(6)}) {
        quenby::SimChatLine line = Line(channel, channel == 10 ? L"" : L"甲", 0, text);
        line.format = chattest::Pack({chattest::Run(0, static_cast<uint32_t>(text.size()), 0xFF445566u)});
        Say(line);
        // On channel 10 the body starts right after the tag; on channel 6 it starts after the tag
        // and the four characters of 【甲】.
        const size_t body = LastLineStart() + (channel == 10 ? 1 : 4);
        // Position 3 of the body is the 'h' that starts the address, after the two characters and
        // the space before it.
        const CEGUI::STRU_RICH_ITEM* link = RunAt(*box, body + 3);
        ASSERT_NE(link, nullptr);
        if (channel == 6) {
            EXPECT_EQ(link->type, FORMAT_TEXT) << "world lines stay as sent";
            continue;
        }
        EXPECT_EQ(link->type, 5);
        EXPECT_EQ(link->colour, 0xFFFF6D00u);
        EXPECT_EQ(box->StreamOut().substr(link->start, link->length), L"http://a.cn");
        EXPECT_EQ(RunAt(*box, body)->colour, 0xFF445566u);
        // Position 15 of the body is the first character after the address and its trailing space,
        // so it is back in the sender's colour.
        EXPECT_EQ(RunAt(*box, body + 15)->colour, 0xFF445566u);
    }
}

TEST(ChatWebSplit, PiecesOfTheRunThatHoldsTheAddress) {
    struct Case {
        const char* what;
        std::wstring text;
        std::vector<std::pair<uint32_t, uint32_t>> in;   // runs: start, length
        std::vector<std::tuple<uint32_t, uint32_t, uint8_t>> out;  // start, length, type
        bool split;
    };
    const std::vector<Case> kCases = {
        {"one run, address at 4, space at 12", L"see http://x.y rest", {{0, 19}},
         {{0, 4, 0}, {4, 10, 5}, {14, 5, 0}}, true},
        {"www. when no http:", L"go www.a.cn now", {{0, 15}}, {{0, 3, 0}, {3, 8, 5}, {11, 4, 0}}, true},
        {"no space after the address", L"see http://x.y", {{0, 14}}, {{0, 14, 0}}, false},
        {"no address", L"hello there", {{0, 11}}, {{0, 11, 0}}, false},
        {"address at the run's start", L"http://x.y z", {{0, 12}}, {{0, 10, 5}, {10, 2, 0}}, true},
        // The space lies in the next run: the address is clipped to its run; no negative rest.
        {"space beyond the run", L"abc http://x.y z", {{0, 8}, {8, 8}}, {{0, 4, 0}, {4, 4, 5}, {8, 8, 0}}, true},
        {"only the first address", L"http://a.b http://c.d e", {{0, 23}}, {{0, 10, 5}, {10, 13, 0}}, true},
    };
    for (const Case& c : kCases) {
        FormatItemList in, out;
        for (const auto& r : c.in)
            in.push_back(chattest::Run(r.first, r.second, 0xFF010203u));
        EXPECT_EQ(SplitWebLink(c.text, in, out), c.split) << c.what;
        ASSERT_EQ(out.size(), c.out.size()) << c.what;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i]->start, std::get<0>(c.out[i])) << c.what << " piece " << i;
            EXPECT_EQ(out[i]->length, std::get<1>(c.out[i])) << c.what << " piece " << i;
            EXPECT_EQ(out[i]->type, std::get<2>(c.out[i])) << c.what << " piece " << i;
            // No piece may reach past the end of the text.
            EXPECT_LE(out[i]->start + out[i]->length, c.text.size()) << c.what;
        }
        // Both lists hold heap runs, which ClearPointerVector frees.
        ClearPointerVector(in);
        ClearPointerVector(out);
    }
}

// Profession mask texts, goal type texts and goal names. The width of the goal id read from the
// 32-bit field depends on the type.
TEST(ChatPostTexts, ProfessionMasksAndGoalNames) {
    CTestbed tb;
    struct MaskCase {
        uint8_t mask;
        const wchar_t* text;
    };
    // 0xFE and 0xFF both give 不限职业, and mask 0 gives empty text.
    for (const MaskCase& c : std::vector<MaskCase>{{0xFE, L"不限职业"}, {0xFF, L"不限职业"}, {0x0C, L"战法"},
                                                   {0x82, L"刺无职业"}, {0x70, L"牧术骑"}, {0x00, L""}})
        EXPECT_EQ(ProfessionMaskText(c.mask), c.text) << static_cast<int>(c.mask);

    quenby::MgrWorld().mapNames[101] = L"青石镇";
    quenby::ChatViewWorld().quests[12] = L"寻剑";
    quenby::ChatViewWorld().activities[5] = L"答题";
    quenby::ChatViewWorld().instances[3] = L"地宫";
    struct GoalCase {
        uint8_t type;
        uint32_t raw;  // the 32-bit field as the record holds it
        const wchar_t* typeText;
        const wchar_t* name;
    };
    // Worked: type 1 reads 0x0001000C as 16 bits, giving 12, which names the quest 寻剑. Type 2
    // reads 0x101 as 8 bits, giving 1. Type 4 gets 3 from 0x00020003. Type 2 ids 0 and 1 have
    // built-in names while 3 has none, and unknown ids or type 5 give empty text.
    const std::vector<GoalCase> kGoals = {
        {0, 101, L"野外练级", L"青石镇"},     {1, 0x0001000C, L"剧情任务", L"寻剑"},  // read as 16 bits
        {2, 0x00000101, L"日常任务", L"七情"},  // read as 8 bits
        {2, 0, L"日常任务", L"讨贼"},          {2, 3, L"日常任务", L""},
        {3, 5, L"每日活动", L"答题"},           {4, 0x00020003, L"副本招募", L"地宫"},
        {0, 999, L"野外练级", L""},             {5, 1, L"", L""}};
    for (const GoalCase& c : kGoals) {
        EXPECT_EQ(GoalTypeText(c.type), c.typeText) << static_cast<int>(c.type);
        EXPECT_EQ(GoalName(c.type, GoalIdFor(c.type, c.raw)), c.name) << static_cast<int>(c.type) << " " << c.raw;
    }
}

// A recruitment record as the game logic hands it over.
std::vector<uint8_t> RecruitRecord(uint8_t members, int leader, uint8_t goalType, uint32_t goalId) {
    std::vector<uint8_t> r(20 + 52 * 6, 0);
    auto put32 = [&r](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            r[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 900);
    put32(4, 0xABCD);
    put32(8, goalId);
    r[12] = goalType;
    r[13] = 20;
    r[14] = 40;
    r[15] = 0x0C;
    r[16] = members;
    // Fills only the first members slots, at most six.
    for (uint8_t i = 0; i < members && i < 6; ++i) {
        const size_t m = 20 + 52 * i;
        put32(m, 800 + i);
        const std::wstring name = i == 0 ? L"队长" : L"队员" + std::to_wstring(i);
        for (size_t k = 0; k < name.size(); ++k)
            r[m + 4 + 2 * k] = static_cast<uint8_t>(name[k] & 0xFF), r[m + 5 + 2 * k] = static_cast<uint8_t>(name[k] >> 8);
        r[m + 36] = static_cast<uint8_t>(30 + i);
        r[m + 37] = 1;
        r[m + 38] = i == leader ? 1 : 0;
    }
    return r;
}

// Recruit posts, seek posts and estate events, each published with a pointer to its record in the
// lparam.
TEST_F(ChatLinesTest, TeamPostsAndEstateEvents) {
    quenby::ChatViewWorld().professions[1] = L"战士";
    quenby::MgrWorld().mapNames[101] = L"青石镇";
    std::vector<uint8_t> flagged = RecruitRecord(3, 1, 0, 101);
    // Worked: leader 1 is 队员1, level 30 + 1 = 31, profession 1 = 战士, 3 members. Goal type 0 with
    // id 101 gives 野外练级 and 青石镇. Bytes 13 and 14 give the range 20-40, and mask 0x0C gives 战法.
    tb.Publish(KZ::CChatFrame::kMsgRecruit, 0, reinterpret_cast<uintptr_t>(flagged.data()));
    EXPECT_EQ(box->StreamOut(), L"I招募:【队员1】(31级, 战士) 人数:3\n野外练级; 青石镇; 要求:20-40 战法【申请】\n");
    const CEGUI::STRU_RICH_ITEM* apply = RunAt(*box, box->StreamOut().find(L"【申请】"));
    ASSERT_NE(apply, nullptr);
    const auto* applyLink = dynamic_cast<const STRU_FORMAT_MAP_LINK*>(chat->FindLinkItem(apply->user));
    ASSERT_NE(applyLink, nullptr);
    // The apply link takes its id 900 from offset 0 and x 1, y 0, and it carries 0xABCD from
    // offset 4.
    EXPECT_EQ(applyLink->mapId, 900u);
    EXPECT_EQ(std::make_pair(applyLink->x, applyLink->y), std::make_pair(1, 0));
    EXPECT_EQ(applyLink->effectColour, 0xABCDu) << "the team value rides in the second colour";

    // No flagged leader: the last member leads; an unknown goal leaves its piece out.
    box->ResetContent();
    // With no leader flag the last filled member, 队员1, leads. Goal 999 has no map name, so the
    // whole goal piece is left out.
    std::vector<uint8_t> unflagged = RecruitRecord(2, -1, 0, 999);
    tb.Publish(KZ::CChatFrame::kMsgRecruit, 0, reinterpret_cast<uintptr_t>(unflagged.data()));
    EXPECT_EQ(box->StreamOut(), L"I招募:【队员1】(31级, 战士) 人数:2\n【申请】\n");
    // More members than a team holds: the record is refused whole.
    box->ResetContent();
    // Six members are refused, and so is the null record pointer published next.
    std::vector<uint8_t> tooMany = RecruitRecord(6, 0, 0, 101);
    tb.Publish(KZ::CChatFrame::kMsgRecruit, 0, reinterpret_cast<uintptr_t>(tooMany.data()));
    tb.Publish(KZ::CChatFrame::kMsgRecruit, 0, 0);
    EXPECT_TRUE(box->StreamOut().empty());

    // Poster id 0x012C = 300, a one-character name from offset 4, level 25 from byte 31, and daily
    // task 1, which the goal table names 七情.
    std::vector<uint8_t> seek(40, 0);
    seek[0] = 0x2C, seek[1] = 0x01;  // poster 300
    seek[4] = L'乙' & 0xFF, seek[5] = L'乙' >> 8;
    seek[30] = 2;
    seek[31] = 25;
    seek[32] = 1;  // daily task 1
    seek[36] = 2;
    tb.Publish(KZ::CChatFrame::kMsgSeekTeam, 0, reinterpret_cast<uintptr_t>(seek.data()));
    EXPECT_EQ(box->StreamOut(), L"I求组:【乙】(25级, 无职业)\n日常任务, 七情 【邀请】\n");
    const auto* invite = dynamic_cast<const STRU_FORMAT_MAP_LINK*>(
        chat->FindLinkItem(RunAt(*box, box->StreamOut().find(L"【邀请】"))->user));
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->mapId, 300u);
    // Invite links use x 0, y 1, while recruit links use 1, 0 and visit links use 1, 1.
    EXPECT_EQ(std::make_pair(invite->x, invite->y), std::make_pair(0, 1));

    struct EventCase {
        const wchar_t* event;
        const wchar_t* line;
    };
    // The two characters at offsets 30 to 33 pick the sentence, and an unknown name gives only the
    // visit link.
    const std::vector<EventCase> kEvents = {
        {L"财神", L"I财神降落在丙的家园中，大家快去沾沾财气【点此拜访】\n"},
        {L"福星", L"I福星高照的大福星出现在了丙的家园中，大家快去领取祝福吧【点此拜访】\n"},
        {L"寿星", L"I掌管生死的寿星出现在了丙的家中，大家快去膜拜吧【点此拜访】\n"},
        {L"衰神", L"I丙的家园倒霉了，散发着衰气的衰神出现在了他的家园中，大家可以去帮忙赶走衰神【点此拜访】\n"},
        {L"瘟神", L"I由于丙的家园舒适度太低了，瘟神降落在他的家园中【点此拜访】\n"},
        {L"别的", L"I【点此拜访】\n"},
    };
    for (const EventCase& c : kEvents) {
        box->ResetContent();
        std::vector<uint8_t> event(64, 0);
        event[0] = 77;
        event[4] = L'丙' & 0xFF, event[5] = L'丙' >> 8;
        for (size_t k = 0; k < 2; ++k)
            event[30 + 2 * k] = static_cast<uint8_t>(c.event[k] & 0xFF), event[31 + 2 * k] = static_cast<uint8_t>(c.event[k] >> 8);
        tb.Publish(KZ::CChatFrame::kMsgHomeEvent, 0, reinterpret_cast<uintptr_t>(event.data()));
        EXPECT_EQ(box->StreamOut(), c.line);
        const auto* visit = dynamic_cast<const STRU_FORMAT_MAP_LINK*>(
            chat->FindLinkItem(RunAt(*box, box->StreamOut().find(L"【点此拜访】"))->user));
        ASSERT_NE(visit, nullptr);
        EXPECT_EQ(visit->mapId, 77u);
        EXPECT_EQ(std::make_pair(visit->x, visit->y), std::make_pair(1, 1));
    }
}

// Item gains: with a count the line names the count after the link, and with count 0 it is left
// out and a shorter prefix is used, so the link starts at 6 or at 4.
TEST_F(ChatLinesTest, ItemGainsAndHintRecordsReachTheWindow) {
    struct Case {
        uint32_t typeId;
        uint32_t count;
        const wchar_t* line;
    };
    quenby::MgrWorld().itemTypes[4075001] = L"金蛋";
    quenby::MgrWorld().itemTypes[4076001] = L"银蛋";
    for (const Case& c : std::vector<Case>{{4075001, 2, L"I你砸蛋获得【金蛋】2个\n"},
                                           {4076001, 0, L"I你获得【银蛋】\n"}}) {
        KZ::AddItemTypeChatLine(c.typeId, quenby::MgrWorld().itemTypes[c.typeId], c.count);
        EXPECT_EQ(LastLine(), c.line);
        const CEGUI::STRU_RICH_ITEM* link = RunAt(*box, LastLineStart() + (c.count ? 6 : 4));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->type, FORMAT_ITEM_LINK);
        const auto* item = dynamic_cast<const STRU_FORMAT_ITEM_LINK*>(chat->FindLinkItem(link->user));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemTypeId, c.typeId);
    }
    // A null item makes no line.
    const std::wstring before = box->StreamOut();
    // A null item adds nothing to the box.
    KZ::CChatFrame::AddChatLine(nullptr, chat, 1, -1, nullptr, 0);
    EXPECT_EQ(box->StreamOut(), before);
    // The hint manager's chat records go to the window that now exists.
    tb.Mgr().GetHintMgr()->AddSystemChatLine(L"系统提示一条", 0xFF123456u);
    EXPECT_EQ(LastLine(), L"I系统提示一条\n");
    EXPECT_EQ(RunAt(*box, LastLineStart() + 1)->colour, 0xFF123456u);
}

// Bubbles appear for the hero, for players in the scene, and for ids whose top bits mark units the
// scene draws. Channel 5 shows none even for the hero's id, because there the id is a colour.
TEST_F(ChatLinesTest, SpokenLinesRaiseABubbleOverSpeakersInTheScene) {
    const uint32_t hero = tb.Sim().Hero().id;
    // operator[] inserts a default entry, which is enough for player 601 to count as in the scene.
    quenby::World().players[601];  // in the scene
    struct Case {
        const char* what;
        uint8_t channel;
        uint32_t speakerId;
        bool bubble;
    };
    // Ids with the top four bits set, or with top bits 1 then 0, get a bubble; top bits 1 and 1
    // with the rest cleared get none.
    const std::vector<Case> kCases = {
        {"the hero", 1, hero, true},
        {"a player in the scene", 6, 601, true},
        {"a unit the scene draws (top four bits)", 2, 0xF0000005u, true},
        {"a unit the scene draws (top bits 1 and 0)", 3, 0x80000010u, true},
        {"top bits 1 and 1 only", 3, 0xC0000001u, false},
        {"a player elsewhere", 6, 777, false},
        {"no speaker", 1, 0, false},
        {"system text coloured by the id", 5, hero, false},
    };
    CBlebPlayerMgr& bubbles = *tb.Mgr().GetChatBlebMgr();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        bubbles.ClearAll();
        quenby::SimChatLine line = Line(c.channel, L"某人", c.speakerId, L"看这里[#1]");
        line.format = chattest::Pack({chattest::Run(0, 3, 0xFFFFFFFFu)});
        Say(line);
        // The bubble keeps the raw text, including "[#1]".
        const auto shown = bubbles.GetBlebs(c.speakerId);
        ASSERT_EQ(shown.size(), c.bubble ? 1u : 0u);
        if (c.bubble) {
            EXPECT_EQ(shown[0]->GetContent()->StreamOut(), L"看这里[#1]");
        }
    }
}

// Channels 11 and 13 go only to the scroll strip. Each notice crosses once, parks, and is removed
// once its lifetime has passed, and its id is then no longer indexed.
TEST_F(ChatLinesTest, NoticeChannelsCrossTheScrollStripOnce) {
    CGuiScrollMsgMgr& scroll = *tb.Mgr().GetScrollMsgMgr();
    int64_t now = 5000;
    // A settable clock lets the test move time forward without waiting.
    scroll.SetClock([&now] { return now; });
    // Longer than a roll record holds: the notice keeps its whole text.
    const std::wstring longText(80, L'告');
    Say(Line(11, L"", 0, longText));
    Say(Line(13, L"", 0, L"活动开始了"));
    EXPECT_TRUE(box->StreamOut().empty());
    ASSERT_EQ(scroll.Waiting().size(), 2u);
    // One 16 ms tick moves both waiting notices to running.
    tb.Tick(16);
    ASSERT_EQ(scroll.Running().size(), 2u);
    CGuiScrollMsg* first = scroll.Running().front();
    EXPECT_EQ(first->m_strText, longText);
    EXPECT_EQ(scroll.Running().back()->m_strText, L"活动开始了");
    EXPECT_NE(first->m_dwId, scroll.Running().back()->m_dwId);
    // Pressing a notice opens no activity.
    ASSERT_NE(first->m_pRoot, nullptr);
    CEGUI::WindowEventArgs press(first->m_pRoot);
    scroll.OnMessagePressed(press);
    EXPECT_FALSE(tb.Shown(L"ActivityFrame"));
    // Parked after its crossing, it goes once expired, and its id is not kept.
    tb.Window("MsgCoverFrame")->setID(200);
    // The loops are bounded, so a notice that never parks or leaves fails the test instead of
    // hanging it.
    for (int i = 0; i < 400 && !first->m_bParked; ++i)
        tb.Tick(16);
    ASSERT_TRUE(first->m_bParked);
    // Moves the clock one second past the notice lifetime.
    now += CGuiScrollMsgMgr::kChatNoticeSeconds + 1;
    for (int i = 0; i < 400 && !scroll.Running().empty(); ++i)
        tb.Tick(16);
    EXPECT_TRUE(scroll.Running().empty());
    EXPECT_FALSE(scroll.IsIndexed(CGuiScrollMsgMgr::kChatNoticeIds));
    // Puts the wall clock back for later tests.
    scroll.SetClock([] { return static_cast<int64_t>(std::time(nullptr)); });
}

// Lines sent before the chat window exists are kept and written out when it is created, and later
// lines are appended directly.
TEST(ChatHintRecords, KeptUntilTheChatWindowExists) {
    CTestbed tb;
    tb.Mgr().GetHintMgr()->AddSystemChatLine(L"早到的一条", 0xFF00FF00u);
    auto* chat = dynamic_cast<KZ::CChatFrame*>(tb.Wnd().GetDlg(L"ChatFrame", true));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->GetMainBox()->StreamOut(), L"I早到的一条\n");
    tb.Mgr().GetHintMgr()->AddSystemChatLine(L"后到的一条", 0xFF00FF00u);
    EXPECT_EQ(chat->GetMainBox()->StreamOut(), L"I早到的一条\nI后到的一条\n");
}

// ChatLogLine writes time, channel name, id, name and text. '<', '>', '&' and '"' become entities,
// a line end becomes a space, and the line ends with an empty HTML paragraph; long input is cut so
// the line stays under 600 characters.
TEST(ChatLog, NamesAndTextAreEscapedAndBounded) {
    const std::wstring line = ChatLogLine(L"12:30:05", 6, 501, L"<b>甲&乙</b>", L"a\"b\nc<script>");
    EXPECT_EQ(line, L"[12:30:05][世界][ID:501][&lt;b&gt;甲&amp;乙&lt;/b&gt;]:a&quot;b c&lt;script&gt;"
                    L"<o:p>&nbsp;</o:p>");
    const std::wstring longText(5000, L'x');
    const std::wstring bounded = ChatLogLine(L"00:00:00", 99, 1, longText, longText);
    EXPECT_LT(bounded.size(), 600u);
    // Channel 99 has no name, which leaves empty brackets.
    EXPECT_NE(bounded.find(L"[][ID:1]"), std::wstring::npos) << "a channel without a name";
}

// Logging follows ChatAutoSave=1 in System.ini. Lines said before it is set are not written, and
// the file starts with a single table header.
TEST_F(ChatLinesTest, TheLogIsWrittenOnlyWhenSwitchedOn) {
    Say(Line(1, L"甲", 501, L"不记"));
    std::ifstream none(WideToUtf8String(ChatLogPath()));
    EXPECT_FALSE(none.good());
    CTestbed::WriteFile("System.ini", "[log]\nChatAutoSave=1\n");
    Say(Line(1, L"<i>", 502, L"第一行"));
    Say(Line(6, L"乙", 503, L"第二行"));
    std::ifstream in(WideToUtf8String(ChatLogPath()));
    std::stringstream all;
    all << in.rdbuf();
    const std::wstring text = Utf8ToWide(all.str());
    EXPECT_EQ(text.find(L"<table"), 0u);
    EXPECT_EQ(text.find(L"<table", 1), std::wstring::npos) << "the header is written once";
    EXPECT_NE(text.find(L"[当前][ID:502][&lt;i&gt;]:第一行"), std::wstring::npos);
    EXPECT_NE(text.find(L"[世界][ID:503][乙]:第二行"), std::wstring::npos);
    EXPECT_EQ(text.find(L"不记"), std::wstring::npos);
}

}  // namespace
