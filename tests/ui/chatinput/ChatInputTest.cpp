// The chat input and the face picker through the testbed: send rules with the simulated chat clock,
// commands, history, cost questions, links handed over by share messages, faces.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cstring>
#include <cwchar>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/chat/ChatFaceFrame.h"
#include "frames/chat/ChatInputFrame.h"
#include "frames/chat/ChatLink.h"
#include "moltra/KeyCodes.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimChat.h"
#include "quenby/SimItems.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace {

// Share messages carry a pointer argument as an integer. This gives the address of a local record
// in that form, so the record must live until Publish returns.
uintptr_t Ptr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Each case builds its own Input, so it gets a fresh testbed with the chat input shown and
// focused.
struct Input {
    CTestbed tb;
    KZ::CChatInputFrame* frame = nullptr;
    CEGUI::Window* edit = nullptr;

    Input() {
        // Every test starts from state 0, sub-state 0 and a level-20 hero, and changes only what
        // its rule depends on.
        tb.Sim().State().state = 0;
        tb.Sim().State().subState = 0;
        tb.Sim().Hero().level = 20;
        // These hints read "hint" followed by their id, so a test can tell which refusal was
        // given.
        for (uint32_t id : {11003u, 11008u, 11009u, 11010u, 11013u, 5065u})
            tb.Sim().SetHintText(id, L"hint" + std::to_wstring(id));
        // These two wrap another hint's text. A world refusal with a cost of 20 reads "世界:需要20次".
        tb.Sim().SetHintText(11015, L"世界:%s");
        tb.Sim().SetHintText(11016, L"喇叭:%s");
        tb.Sim().SetHintText(30001, L"需要%d元宝");
        tb.Sim().SetHintText(30003, L"需要%d次");
        // The cost questions: a world line with an allowance of 20 asks "花费20次?".
        tb.Sim().SetHintText(30002, L"花费%d元宝?");
        tb.Sim().SetHintText(30004, L"花费%d次?");
        tb.Wnd().ShowFrame(L"ChatInputFrame", true, true);
        frame = dynamic_cast<KZ::CChatInputFrame*>(tb.Wnd().GetDlg(L"ChatInputFrame", false));
        // The edit is activated so that typed text and keys reach it.
        edit = tb.Window("ChatInputFrame/Edit");
        if (edit)
            edit->activate();
    }
    ~Input() { tb.Sim().State().state = 7; }

    quenby::SimChatWorld& Chat() { return quenby::ChatWorld(); }
    // Types the line and presses Enter with the clock `gap` after the last sent line.
    void SendLine(const std::wstring& text, uint32_t gap = 30) {
        // The clock is set relative to the last send, so the default gap of 30 clears every gap
        // these cases need.
        Chat().chatClock = Chat().lastSendTime + gap;
        tb.Type(text);
        tb.Key(DIK_RETURN);
    }
    // Reads the frame's formatted input rather than the edit window, so links show as their
    // bracketed names.
    std::wstring BoxText() { return frame->GetInputText().GetText(); }
    // Empties the shown hints so a later check sees only newer ones.
    void ClearHints() { tb.Mgr().GetHintMgr()->ClearShown(); }
};

TEST(ChatInput, SendRulesPerChannel) {
    struct Case {
        const char* what;
        int channel;
        uint32_t last;
        uint32_t clock;
        int level;
        bool sent;
        std::wstring hint;
    };
    // Current passes at a gap of 2 but not 1. Team refuses 2, map passes at 3, world refuses level
    // 14 outright and a gap of 10 at level 15, and private needs no gap.
    const std::vector<Case> cases = {
        {"current, gap 1", 1, 100, 101, 20, false, L"hint11003"},
        {"current, gap 2", 1, 100, 102, 20, true, L""},
        {"team, gap 2", 2, 100, 102, 20, false, L"hint11003"},
        {"map, gap 3", 4, 100, 103, 20, true, L""},
        {"gap over the byte's wrap", 2, 0xFE, 0x101, 20, true, L""},
        {"world below level 15", 6, 100, 200, 14, false, L"hint11010"},
        {"world, gap 10", 6, 100, 110, 15, false, L"hint11003"},
        {"private has no gap", 0, 100, 100, 1, true, L""},
    };
    for (const Case& c : cases) {
        Input in;
        ASSERT_NE(in.frame, nullptr);
        in.tb.Sim().Hero().level = c.level;
        in.Chat().social.nWorldChatAllowance = 0;  // a world line that passes would ask; none here do
        in.frame->SelectChannel(c.channel);
        // The private case also publishes MSG_2009DC with 0, as the private-target test does
        // before its private send.
        if (c.channel == 0)
            in.tb.Publish(MSG_2009DC, 0);
        in.Chat().lastSendTime = c.last;
        // In the wrap case the gap between 0xFE and 0x101 is 3, running past the byte's largest
        // value, and the team line goes.
        in.Chat().chatClock = c.clock;
        in.tb.Type(L"你好");
        in.tb.Key(DIK_RETURN);
        EXPECT_EQ(in.Chat().sent.size(), c.sent ? 1u : 0u) << c.what;
        EXPECT_EQ(in.BoxText(), c.sent ? L"" : L"你好") << c.what;  // a refused line stays
        if (c.hint.empty())
            EXPECT_TRUE(in.tb.Hints().empty()) << c.what;
        else
            EXPECT_EQ(in.tb.Hints(), std::vector<std::wstring>{c.hint}) << c.what;
    }
}

TEST(ChatInput, BlankLinesAreRefusedAndLongLinesCut) {
    Input in;
    in.SendLine(L"   ");
    // The blank line is refused with hint 11013, and the box is emptied.
    EXPECT_EQ(in.tb.Hints(), std::vector<std::wstring>{L"hint11013"});
    EXPECT_EQ(in.BoxText(), L"");
    EXPECT_TRUE(in.Chat().sent.empty());

    // Typing stops at 117 characters, which go whole; a link added past them makes the line
    // longer, and it goes cut to 116.
    in.tb.Type(std::wstring(120, L'b'));
    // Of the 120 characters typed, the box keeps 117.
    EXPECT_EQ(in.BoxText().size(), 117u);
    in.Chat().chatClock = in.Chat().lastSendTime + 30;
    in.tb.Key(DIK_RETURN);
    ASSERT_EQ(in.Chat().sent.size(), 1u);
    EXPECT_EQ(in.Chat().sent[0].text, std::wstring(117, L'b'));
    EXPECT_EQ(in.Chat().sent[0].channel, 1);
    // Focus is given back to the edit before the next line is typed.
    in.edit->activate();
    in.tb.Type(std::wstring(117, L'c'));
    STRU_CHAT_CONTENT pet;
    std::wcscpy(pet.header.szName, L"小白");
    in.tb.Publish(MSG_200B17, 0, Ptr(&pet));
    // 117 characters plus the 4-character link [小白] make 121, past the limit.
    EXPECT_EQ(in.BoxText().size(), 121u);
    in.Chat().chatClock = in.Chat().lastSendTime + 30;
    in.tb.Key(DIK_RETURN);
    ASSERT_EQ(in.Chat().sent.size(), 2u);
    // Cut to 116, the sent text holds only c characters; the pet link at the end does not go.
    EXPECT_EQ(in.Chat().sent[1].text, std::wstring(116, L'c'));
}

TEST(ChatInput, CommandsSwitchChannelsOrRefuse) {
    struct Case {
        std::wstring typed;
        int subState;
        int32_t family;
        int channel;          // after the command
        std::wstring button;  // the channel button's text
        std::wstring box;     // what stays in the box
        std::wstring hint;
    };
    // Team needs sub-state 3 and family needs a family id; otherwise the command stays in the box
    // with a hint. Case does not matter, /v switches nothing, text before a command stays, and an
    // unknown command stays.
    const std::vector<Case> cases = {
        {L"/t", 0, -1, 1, L"当前", L"/t ", L"hint11008"},
        {L"/T", 3, -1, 2, L"组队", L"", L""},
        {L"/b", 0, -1, 1, L"当前", L"/b ", L"hint11009"},
        {L"/B", 0, 9, 3, L"家族", L"", L""},
        {L"/w", 0, -1, 4, L"地图", L"", L""},
        {L"/S", 0, -1, 6, L"世界", L"", L""},
        {L"/v", 0, -1, 1, L"当前", L"", L""},  // outside a video room: taken, no switch
        {L"x/c", 0, -1, 1, L"当前", L"x", L""},
        {L"/x", 0, -1, 1, L"当前", L"/x ", L""},
    };
    for (const Case& c : cases) {
        Input in;
        in.tb.Sim().State().subState = c.subState;
        quenby::Items().heroInfo.nFamilyId = c.family;
        in.tb.Type(c.typed);
        // The space key ends the command and the typed space follows it, so a command that does
        // not switch stays as "/t ".
        in.tb.Key(DIK_SPACE);
        in.tb.Type(L" ");
        // The command is narrowed character by character only for the failure message; every
        // command here is ASCII.
        EXPECT_EQ(in.frame->GetChannel(), c.channel) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(FromGuiString(in.tb.Window("ChatInputFrame/CurrentChannel")->getText()), c.button);
        EXPECT_EQ(in.BoxText(), c.box);
        if (c.hint.empty())
            EXPECT_TRUE(in.tb.Hints().empty());
        else
            EXPECT_EQ(in.tb.Hints(), std::vector<std::wstring>{c.hint});
        // The family id is set back to -1 so the next case starts without a family.
        quenby::Items().heroInfo.nFamilyId = -1;
    }
}

TEST(ChatInput, RemembersFortyLinesAndWalksThem) {
    Input in;
    for (int i = 1; i <= 41; ++i)
        in.SendLine(L"line" + std::to_wstring(i));
    ASSERT_EQ(in.Chat().sent.size(), 41u);
    // Only 40 lines are kept, the first one dropped, and the walk position is 0 after a send.
    EXPECT_EQ(in.frame->GetHistoryCount(), 40u);
    EXPECT_EQ(in.frame->GetHistoryPos(), 0);
    in.tb.Key(DIK_UP);
    EXPECT_EQ(in.BoxText(), L"line41");
    in.tb.Key(DIK_UP);
    EXPECT_EQ(in.BoxText(), L"line40");
    in.tb.Key(DIK_DOWN);
    EXPECT_EQ(in.BoxText(), L"line41");
    in.tb.Key(DIK_DOWN);
    EXPECT_EQ(in.BoxText(), L"line41");  // never below the newest
    for (int i = 0; i < 45; ++i)
        in.tb.Key(DIK_UP);
    EXPECT_EQ(in.BoxText(), L"line2");  // line1 was dropped by the 41st
}

TEST(ChatInput, WorldLineAsksOnceAndAnotherAskersAnswerSendsNothing) {
    Input in;
    in.frame->SelectChannel(6);
    in.Chat().social.nWorldChatAllowance = 20;
    // On the world channel with an allowance of 20, the line asks before it goes, and nothing is
    // sent yet.
    in.SendLine(L"世界你好");
    EXPECT_TRUE(in.tb.Shown(L"MessageFrame"));
    EXPECT_EQ(FromGuiString(in.tb.Window("MessageFrame/Text")->getText()), L"花费20次?");
    EXPECT_TRUE(in.Chat().sent.empty());
    EXPECT_EQ(in.BoxText(), L"世界你好");
    // OK sends the line on channel 6 and closes the question.
    in.tb.Click("MessageFrame/OKButton");
    ASSERT_EQ(in.Chat().sent.size(), 1u);
    EXPECT_EQ(in.Chat().sent[0].channel, 6);
    EXPECT_FALSE(in.tb.Shown(L"MessageFrame"));

    // Another window's box with the same tag: its answer must not send the input's next line.
    in.edit->activate();
    in.Chat().chatClock += 30;
    in.tb.Type(L"第二句");
    // The message box is shown here without the input asking, so an answer carrying the world tag
    // must send nothing.
    in.tb.Wnd().ShowFrame(L"MessageFrame", true, false);
    in.tb.Publish(MSG_MSGBOX_ANSWER, KZ::CChatInputFrame::kTagWorld, 2);
    EXPECT_EQ(in.Chat().sent.size(), 1u);
    in.tb.Wnd().ShowFrame(L"MessageFrame", false, false);

    // Cancelling leaves the line in the box.
    in.edit->activate();
    // The line is still in the box, so Enter asks again.
    in.tb.Key(DIK_RETURN);
    ASSERT_TRUE(in.tb.Shown(L"MessageFrame"));
    in.tb.Click("MessageFrame/CancelButton");
    EXPECT_EQ(in.Chat().sent.size(), 1u);
    EXPECT_EQ(in.BoxText(), L"第二句");

    // Below the allowance: the refusal, no question.
    in.ClearHints();
    // An allowance of 19 is under the line's cost of 20, so the refusal hint shows and no question
    // is asked.
    in.Chat().social.nWorldChatAllowance = 19;
    in.edit->activate();
    in.tb.Key(DIK_RETURN);
    EXPECT_FALSE(in.tb.Shown(L"MessageFrame"));
    EXPECT_EQ(in.tb.Hints(), std::vector<std::wstring>{L"世界:需要20次"});
}

TEST(ChatInput, LoudspeakerCostReadsEitherIngotAmount) {
    struct Case {
        int64_t ingots2, ingots;
        bool asks;
    };
    // The loudspeaker costs 88. Either amount reaching 88 brings the question, and 87 in both is
    // refused.
    for (const Case& c : {Case{88, 0, true}, Case{87, 88, true}, Case{87, 87, false}}) {
        Input in;
        in.frame->SelectChannel(15);
        in.Chat().goldIngots2 = c.ingots2;
        in.Chat().goldIngots = c.ingots;
        in.SendLine(L"喇叭");
        EXPECT_EQ(in.tb.Shown(L"MessageFrame"), c.asks);
        // Nothing goes until the question is answered.
        EXPECT_TRUE(in.Chat().sent.empty());
        if (!c.asks)
            EXPECT_EQ(in.tb.Hints(), std::vector<std::wstring>{L"喇叭:需要88元宝"});
        else {
            in.tb.Click("MessageFrame/OKButton");
            EXPECT_EQ(in.Chat().sent.size(), 1u);
        }
    }
}

TEST(ChatInput, ItemAndPetLinksTravelWithTheLine) {
    Input in;
    quenby::SimItemTemplate sword;
    sword.name = L"青锋剑";
    sword.tipData = STRU_GAME_ITEM_DATA{};
    quenby::Items().templates[501] = sword;
    STRU_ITEM_EXT_INFO item;
    item.f11 = 2;
    item.f13 = 77;
    // Six item shares and three pet shares leave five item links and two pet links in the box.
    for (int i = 0; i < 6; ++i)
        in.tb.Publish(MSG_200B15, 501, Ptr(&item));
    in.tb.Publish(MSG_200B15, 999, Ptr(&item));  // no item data: nothing
    STRU_CHAT_CONTENT pet;
    std::wcscpy(pet.header.szName, L"小白");
    pet.header.byLevel = 12;
    for (int i = 0; i < 3; ++i)
        in.tb.Publish(MSG_200B17, 0, Ptr(&pet));
    EXPECT_EQ(in.BoxText(), L"[青锋剑][青锋剑][青锋剑][青锋剑][青锋剑][小白][小白]");

    in.Chat().chatClock = in.Chat().lastSendTime + 30;
    in.tb.Key(DIK_RETURN);
    ASSERT_EQ(in.Chat().sent.size(), 1u);
    // The sent line carries its links packed in this item block.
    const std::vector<uint8_t>& block = in.Chat().sent[0].itemBlock;
    FormatItemList items;
    ASSERT_GT(LoadFormatItemsFromBuffer(block.data(), block.size(), items), 0);
    int itemLinks = 0, petLinks = 0;
    for (STRU_FORMAT_TEXT* run : items) {
        if (auto* link = dynamic_cast<STRU_FORMAT_ITEM_LINK*>(run)) {
            ++itemLinks;
            EXPECT_EQ(link->itemTypeId, 501u);
            EXPECT_EQ(link->colour, 0xFF3BAEFFu);
            STRU_PURE_ITEM_EXT_INFO back;
            EXPECT_GT(UnpackItemExtInfo(back, *link), 0);
            EXPECT_EQ(back.f13, 77u);
        } else if (auto* petLink = dynamic_cast<STRU_FORMAT_PET_LINK*>(run)) {
            ++petLinks;
            EXPECT_EQ(petLink->colour, 0xFFE1C902u);
            STRU_CHAT_CONTENT back;
            ASSERT_TRUE(UnpackChatContent(*petLink, back));
            EXPECT_EQ(std::wstring(back.header.szName), L"小白");
            EXPECT_EQ(back.header.byLevel, 12);
        }
    }
    // The list owns its runs, so they are freed here.
    ClearPointerVector(items);
    // The packed runs fit the block's 768 bytes: links past it stay out of the block.
    EXPECT_GE(itemLinks, 1);
    EXPECT_LE(itemLinks, 5);
    EXPECT_LE(petLinks, 2);
}

TEST(ChatInput, PackedBlockDropsRunsThatDoNotFit) {
    STRU_FORMAT_ITEM_LINK big;
    STRU_PURE_ITEM_EXT_INFO rec;
    // 75 pairs and 64 extra bytes pack to 12 + 4 + 64 + 1 + 375 = 456 bytes.
    rec.byPairCount = 75;
    rec.nExtraLen = 64;
    ASSERT_EQ(PackItemExtInfo(rec, big), 12 + 4 + 64 + 1 + 375);
    STRU_FORMAT_TEXT plain;
    // Two such links need 912 bytes, more than the 768 a block holds; the null entry adds no run.
    FormatItemList items{&plain, nullptr, &big, &big, &plain};
    STRU_CHAT_ITEM_BLOCK block;
    const int n = PackRecordList(items, block);
    ASSERT_GT(n, 0);
    // The packed length is also written into the block itself.
    EXPECT_EQ(block.nLength, n);
    EXPECT_LE(n, 768);
    std::vector<uint8_t> bytes(4);
    // The reader takes a 4-byte length before the runs, so one is placed in front of the copied
    // data.
    std::memcpy(bytes.data(), &block.nLength, 4);
    bytes.insert(bytes.end(), block.data, block.data + n);
    FormatItemList back;
    ASSERT_GT(LoadFormatItemsFromBuffer(bytes.data(), bytes.size(), back), 0);
    ASSERT_EQ(back.size(), 2u);  // the plain run and the first link; the rest do not fit
    EXPECT_EQ(back[1]->type, FORMAT_ITEM_LINK);
    ClearPointerVector(back);
}

TEST(ChatInput, PrivateTargetGoesOnlyOnThePrivateChannel) {
    Input in;
    STRU_MENU_PLAYER player;
    player.id = 77;
    player.name = L"一二三四五六七八九十甲乙丙";  // 13 characters
    quenby::MenuWorld().players[77] = player;
    in.tb.Publish(MSG_2009DD, 77);
    // The box shows all 13 characters of the name, while the target keeps the first 12.
    EXPECT_EQ(in.BoxText(), player.name);
    EXPECT_EQ(in.frame->GetTargetName(), player.name.substr(0, 12));
    in.tb.Publish(MSG_2009DC, 0);
    // An empty line still goes out, on the private channel and addressed to the target.
    in.SendLine(L"");
    ASSERT_EQ(in.Chat().sent.size(), 1u);
    EXPECT_EQ(in.Chat().sent[0].channel, 0);
    EXPECT_EQ(in.Chat().sent[0].targetName, player.name.substr(0, 12));

    in.tb.Publish(MSG_2009DD, 77);
    // Switching to channel 1 clears the private target, so the next line goes with no target name.
    in.frame->SelectChannel(1);
    EXPECT_TRUE(in.frame->GetTargetName().empty());
    in.SendLine(L"");
    ASSERT_EQ(in.Chat().sent.size(), 2u);
    EXPECT_EQ(in.Chat().sent[1].targetName, L"");
}

TEST(ChatFace, PickerTurnsPagesAndInsertsTheChosenFace) {
    Input in;
    in.tb.Type(L"看");
    ASSERT_TRUE(in.tb.Click("ChatInputFrame/Face"));
    ASSERT_TRUE(in.tb.Shown(L"ChatFaceFrame"));
    auto* picker = dynamic_cast<CChatFaceFrame*>(in.tb.Wnd().GetDlg(L"ChatFaceFrame", false));
    ASSERT_NE(picker, nullptr);
    // Lower right corner on the face button's upper left corner.
    const CEGUI::Rectf face = in.tb.Window("ChatInputFrame/Face")->getUnclippedOuterRect().get();
    const CEGUI::Rectf box = picker->GetRootWindow()->getUnclippedOuterRect().get();
    EXPECT_FLOAT_EQ(box.right(), face.left());
    EXPECT_FLOAT_EQ(box.bottom(), face.top());

    // Left on the first page stays at page 0.
    in.tb.Click("ChatFaceFrame/LeftArrow");
    EXPECT_EQ(picker->GetPage(), 0);
    for (int i = 0; i < 3; ++i)
        in.tb.Click("ChatFaceFrame/RightArrow");
    EXPECT_EQ(picker->GetPage(), 2);
    in.tb.Click("ChatFaceFrame/LeftArrow");
    EXPECT_EQ(picker->GetPage(), 1);
    EXPECT_EQ(GetStaticImageName(in.tb.Window("ChatFaceFrame/Slot05")), L"full_image");
    in.tb.Click("ChatFaceFrame/Slot05");
    EXPECT_FALSE(in.tb.Shown(L"ChatFaceFrame"));
    // Slot05 on page 1 is face 1 × 20 + 5 = 25, which the box writes as "#26", one more than the
    // value.
    EXPECT_EQ(in.BoxText(), L"看#26");
    const STRU_FORMAT_TEXT* run = in.frame->GetInputText().FindItemAt(1);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->type, FORMAT_IMAGE);
    EXPECT_EQ(static_cast<const STRU_FORMAT_IMAGE*>(run)->value, 25);

    // For a talk that is not open the choice only closes the picker.
    picker->SetTarget(2, 4242);
    in.tb.Wnd().ShowFrame(L"ChatFaceFrame", true, true);
    in.tb.Click("ChatFaceFrame/Slot00");
    EXPECT_FALSE(in.tb.Shown(L"ChatFaceFrame"));
    EXPECT_EQ(in.BoxText(), L"看#26");
}

}  // namespace
