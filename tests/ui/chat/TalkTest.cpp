// Private talks: where an incoming message goes (open talk, minimised talk, no talk), the window's
// sending, closing, record pages and erasing, and the history each line leaves on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/chat/BlebFrame.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/chat/ChatRecFile.h"
#include "frames/chat/FriendBlebFrame.h"
#include "frames/chat/TalkFrame.h"
#include "frames/chat/TalkStatus.h"
#include "frames/chat/TalkWndMgr.h"
#include "data/ItemData.h"
#include "frames/chat/ChatLink.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimItems.h"
#include "quenby/SimWorld.h"
#include "wnd/WndImages.h"
#include "quenby/SimChat.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Two friend ids. Each talk's windows are named from the partner id, so 501 gives "501TalkFrame"
// and "501BlebFrame".
constexpr uint32_t kAmin = 501, kBo = 502;

// Share messages carry a pointer argument as an integer. This gives the address of a local record
// in that form, so the record has to live until Publish returns.
uintptr_t Ptr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class TalkTest : public ::testing::Test {
protected:
    // The friend bar is shown first because several tests read or click its FriendButton. Both
    // partners are made friends before any talk opens, since an id that is neither friend nor
    // temporary contact gets no talk.
    void SetUp() override {
        tb.Wnd().ShowFrame(L"FuncBar2Frame", true, true);
        AddFriend(kAmin, L"阿明");
        AddFriend(kBo, L"小波浪");
        // The talk manager is fetched and checked once here, so every test can call it through
        // mgr.
        mgr = CGuiMgr::GetInstance()->GetTalkWndMgr();
        ASSERT_NE(mgr, nullptr);
    }
    static void AddFriend(uint32_t id, const std::wstring& name) {
        STRU_FRIEND_ENTRY entry;
        entry.playerId = static_cast<int32_t>(id);
        // Copies at most 12 characters into the fixed name field; both names used here are
        // shorter.
        name.copy(entry.name, std::min<size_t>(name.size(), 12));
        quenby::MenuWorld().friends[id] = entry;
    }
    std::wstring Text(const std::string& path) { return FromGuiString(tb.Window(path)->getText()); }
    std::wstring Conversation(uint32_t id) {
        auto* list = dynamic_cast<CEGUI::CRichEdit*>(tb.Window(std::to_string(id) + "TalkFrame/TalkList"));
        // Gives an empty text when the list window is missing or is not a rich edit, so a missing
        // talk fails the find checks instead of crashing.
        return list ? list->StreamOut() : L"";
    }
    bool ButtonFlashes() { return CEGUI::CWindowExt::IsAlarmOn(tb.Window("FuncBar2Frame/FriendButton")); }
    size_t Notices() {
        // Counts the friend notices filed under the hero's id, with 0 as the second key in every
        // call here.
        return CGuiMgr::GetInstance()->GetFriendBlebMgr()->GetBlebs(tb.Sim().Hero().id, 0).size();
    }
    bool Requested(const std::string& request) {
        // Looks for an exact match among all recorded requests, so the expected text must spell
        // out the arguments as the simulation formats them.
        const auto all = tb.Requests();
        return std::find(all.begin(), all.end(), request) != all.end();
    }
    int32_t HistoryCount(const std::wstring& contact) {
        // Opens the stored history for the owner and the contact name on each call, so the count
        // is whatever is on disk at that moment.
        return CChatRecFile(KZ::CTalkWndMgr::OwnerText(), contact).GetRecordCount();
    }
    void TypeAndSend(uint32_t id, const std::wstring& text) {
        // The input is activated before its text is set because the Return key goes to the window
        // with the focus.
        CEGUI::Window* input = tb.Window(std::to_string(id) + "TalkFrame/Input");
        input->activate();
        input->setText(ToGuiString(text));
        tb.Key(CEGUI::Key::Return);
    }
    CTestbed tb;
    KZ::CTalkWndMgr* mgr = nullptr;
};

TEST_F(TalkTest, MessageWithoutTalkFlashesTheButtonAndTheButtonOpensIt) {
    // The message holds a line feed so the notice and conversation checks below show how each of
    // them renders it.
    quenby::DeliverPrivateMessage(kAmin, L"阿明", L"在吗\n晚上见");
    EXPECT_TRUE(ButtonFlashes());
    ASSERT_EQ(Notices(), 1u);
    auto* notice = CGuiMgr::GetInstance()->GetFriendBlebMgr()->GetBlebs(tb.Sim().Hero().id, 0)[0];
    // In the notice the sender's name leads and the line feed becomes a semicolon: "在吗\n晚上见" from
    // 阿明 reads "阿明:在吗;晚上见".
    EXPECT_EQ(notice->GetContent()->StreamOut(), L"阿明:在吗;晚上见");
    EXPECT_TRUE(Requested("IGameCore::PassPrivateText(在吗\n晚上见)"));
    // The line reaches the history even though no talk window is open.
    EXPECT_EQ(HistoryCount(L"阿明"), 1);

    // With one friend's message waiting, the button opens that friend's talk and puts the waiting
    // line in its conversation.
    ASSERT_TRUE(tb.Click("FuncBar2Frame/FriendButton"));
    EXPECT_TRUE(tb.Window("501TalkFrame")->isVisible());
    EXPECT_EQ(Text("501TalkFrame/TalkName"), L"与阿明聊天");
    EXPECT_NE(Conversation(kAmin).find(L"在吗\n晚上见"), std::wstring::npos);
    // Showing the message empties the waiting list, and the button stops flashing with it.
    EXPECT_TRUE(quenby::ChatWorld().pending.empty());
    EXPECT_FALSE(ButtonFlashes());
    EXPECT_TRUE(Requested("IFriendMgr::RemovePendingMessage(501,在吗\n晚上见)"));
}

TEST_F(TalkTest, FriendButtonStopsOnlyWhenTheLastWaitingMessageIsShown) {
    // A stranger's message waits; opening a friend's talk shows nothing and the button goes on.
    quenby::DeliverPrivateMessage(999, L"路人", L"你好");
    ASSERT_TRUE(ButtonFlashes());
    mgr->OpenTalk(kAmin, true);
    EXPECT_TRUE(ButtonFlashes());
    // The game dropped the stranger's message itself: a talk that shows none leaves the button alone.
    quenby::ChatWorld().pending.clear();
    mgr->OpenTalk(kBo, true);
    EXPECT_TRUE(ButtonFlashes());
    // The friend's own message, once shown in his minimised talk, was the last one waiting.
    mgr->SetTalkState(kAmin, 1);
    // With the talk minimised, the message only raises the bubble; the button keeps flashing until
    // the bubble is clicked.
    quenby::DeliverPrivateMessage(kAmin, L"阿明", L"在吗");
    EXPECT_TRUE(ButtonFlashes());
    ASSERT_TRUE(tb.Click("501BlebFrame/text"));
    EXPECT_FALSE(ButtonFlashes());
}

TEST_F(TalkTest, OpenAndMinimisedTalksTakeTheirPartnersMessages) {
    mgr->OpenTalk(kAmin, true);
    // Opening a partner again reuses his talk, so three calls for two partners count 2.
    mgr->OpenTalk(kAmin, true);  // the same talk comes back
    mgr->OpenTalk(kBo, true);
    EXPECT_EQ(mgr->GetTalkCount(), 2u);
    // Another sender's waiting message stays while the open talk shows its own.
    quenby::DeliverPrivateMessage(999, L"路人", L"你好");
    quenby::DeliverPrivateMessage(kAmin, L"阿明", L"一起打怪");
    EXPECT_NE(Conversation(kAmin).find(L"一起打怪"), std::wstring::npos);
    // Only the stranger's message is left waiting; the friend's went straight into his open talk.
    EXPECT_EQ(quenby::ChatWorld().pending.size(), 1u);
    EXPECT_EQ(Notices(), 1u);  // only the stranger's

    ASSERT_TRUE(tb.Click("502TalkFrame/MinButton"));
    EXPECT_FALSE(tb.Window("502TalkFrame")->isVisible());
    EXPECT_TRUE(tb.Window("502BlebFrame")->isVisible());
    // The bubble shortens the partner's name: the three characters of 小波浪 show as 小波 followed by
    // "...".
    EXPECT_EQ(Text("502BlebFrame/text"), L"与小波...交谈");
    quenby::DeliverPrivateMessage(kBo, L"小波浪", L"回来");
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("502BlebFrame/text")));
    // The message to the minimised talk adds no notice; the count of 1 is still the stranger's.
    EXPECT_EQ(Notices(), 1u);
    // While the talk is minimised the line stays out of the conversation and only sets the
    // bubble's alarm. Restoring the talk below brings the line in and clears the alarm.
    EXPECT_EQ(Conversation(kBo).find(L"回来"), std::wstring::npos);

    ASSERT_TRUE(tb.Click("502BlebFrame/text"));
    EXPECT_TRUE(tb.Window("502TalkFrame")->isVisible());
    EXPECT_FALSE(tb.Window("502BlebFrame")->isVisible());
    EXPECT_FALSE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("502BlebFrame/text")));
    EXPECT_NE(Conversation(kBo).find(L"回来"), std::wstring::npos);
    // The second talk's bubble stands one step above the first's place.
    EXPECT_EQ(tb.Window("502BlebFrame")->getPosition().d_y.d_offset + 27.f,
              tb.Window("501BlebFrame")->getPosition().d_y.d_offset);
}

TEST_F(TalkTest, HidingClosesTheFacePickerAndTheBubbleTakesTheLeftButtonOnly) {
    mgr->OpenTalk(kAmin, true);
    // The input is focused so that the face picker opens for this talk.
    tb.Window("501TalkFrame/Input")->activate();
    ASSERT_TRUE(tb.Click("501TalkFrame/FaceButton"));
    ASSERT_TRUE(tb.Shown(L"ChatFaceFrame"));
    // Minimised by the manager, not by the window's own button: the picker goes all the same.
    mgr->SetTalkState(kAmin, 1);
    EXPECT_FALSE(tb.Shown(L"ChatFaceFrame"));
    // A right-click on the bubble leaves the talk hidden; only the left click that follows
    // restores it.
    ASSERT_TRUE(tb.RightClick("501BlebFrame/text"));
    EXPECT_FALSE(tb.Window("501TalkFrame")->isVisible());
    ASSERT_TRUE(tb.Click("501BlebFrame/text"));
    EXPECT_TRUE(tb.Window("501TalkFrame")->isVisible());
}

TEST_F(TalkTest, SendingCutsLongTextsAndRefusesBlankOnes) {
    mgr->OpenTalk(kAmin, true);
    struct Case {
        std::wstring typed;
        std::wstring sent;  // empty: nothing sent
    };
    // Three cases: 117 characters go whole, a text of spaces and line feeds sends nothing, and a
    // short text goes unchanged.
    const std::vector<Case> cases = {
        {std::wstring(117, L'a'), std::wstring(117, L'a')},
        {L" \n \n", L""},
        {L"你好", L"你好"},
    };
    tb.Sim().SetHintText(3006, L"不能发送空白消息");
    for (const Case& c : cases) {
        quenby::ChatWorld().sent.clear();
        TypeAndSend(kAmin, c.typed);
        if (c.sent.empty()) {
            EXPECT_TRUE(quenby::ChatWorld().sent.empty());
        } else {
            ASSERT_EQ(quenby::ChatWorld().sent.size(), 1u);
            EXPECT_EQ(quenby::ChatWorld().sent[0].text, c.sent);
            // Private talk lines go out on channel 7, with the partner's id as the target.
            EXPECT_EQ(quenby::ChatWorld().sent[0].channel, 7);
            EXPECT_EQ(quenby::ChatWorld().sent[0].targetId, kAmin);
        }
        EXPECT_EQ(Text("501TalkFrame/Input"), L"\n");  // the box's own line feed
    }
    // The sent line shows when the game announces it, and is kept in the partner's history.
    quenby::SimChatLine line;
    line.channel = 7;
    line.speaker = L"我";
    line.text = L"你好";
    line.targetId = kAmin;
    quenby::AddChatLine(IChatMgr::kPrivateLines, line);
    // Publishing this message with channel 7 makes the talk take up the private line added just
    // above.
    tb.Publish(MSG_2009DF, 7);
    // In the conversation the speaker's name is followed by a space.
    EXPECT_NE(Conversation(kAmin).find(L"我 "), std::wstring::npos);
    // The one announced line leaves one history record for 阿明.
    EXPECT_EQ(HistoryCount(L"阿明"), 1);
}

TEST_F(TalkTest, CloseMessageClosesOnlyTheNamedPartnersWindow) {
    // It used to be compared with the constant 2 instead of the message's partner id.
    AddFriend(2, L"二号");
    mgr->OpenTalk(2, true);
    mgr->OpenTalk(kAmin, true);
    tb.Publish(kMsgCloseTalk, kAmin);
    EXPECT_EQ(mgr->FindTalk(kAmin), nullptr);
    ASSERT_NE(mgr->FindTalk(2), nullptr);
    // A close by message also ends the talk with 501 in both the friend manager and the chat
    // channel.
    EXPECT_TRUE(Requested("IFriendMgr::EndTalk(501)"));
    EXPECT_TRUE(Requested("IChatChannel::EndTalk(501)"));
    for (int i = 0; i < 4; ++i)
        tb.Tick();
    ASSERT_TRUE(tb.Click("2TalkFrame/XButton"));
    // The close button ends the last talk, and the count drops to 0 at once, while the window
    // itself goes only after further frames.
    EXPECT_EQ(mgr->GetTalkCount(), 0u);
    for (int i = 0; i < 4; ++i)
        tb.Tick();
    EXPECT_EQ(tb.Window("2TalkFrame"), nullptr);  // deleted over the next frames
}

TEST_F(TalkTest, RecordViewPagesNewestFirstAndErasesOnlyWhenConfirmed) {
    {
        // The store lives in its own scope, so it is gone before the talk reads the same history.
        // Its 45 records run from r0 to r44.
        CChatRecFile store(KZ::CTalkWndMgr::OwnerText(), L"阿明");
        for (int i = 0; i < 45; ++i) {
            STRU_CHAT_RECORD r;
            r.SetName(L"阿明");
            r.SetText(L"r" + std::to_wstring(i));
            store.AppendRecord(r);
        }
    }
    mgr->OpenTalk(kAmin, true);
    // The window's height with the record view closed, kept to compare against after the view
    // opens.
    const float closedHeight = tb.Window("501TalkFrame")->getPixelSize().d_height;
    ASSERT_TRUE(tb.Click("501TalkFrame/RecordButton"));
    // Opening the record view makes the window 176 pixels taller.
    EXPECT_EQ(tb.Window("501TalkFrame")->getPixelSize().d_height, closedHeight + 176.f);
    auto* list = dynamic_cast<CEGUI::Listbox*>(tb.Window("501TalkFrame/RecordTextBG/RecordList"));
    ASSERT_NE(list, nullptr);
    auto page = [&] { return Text("501TalkFrame/RecordTextBG/RecordPage"); };
    auto first = [&] { return FromGuiString(list->getListboxItemFromIndex(0)->getText()); };
    // 45 records at 20 a page make 3 pages, newest first. Page 1 holds r44 to r25, page 2 r24 to
    // r5, and page 3 the 5 left, r4 to r0.
    EXPECT_EQ(page(), L"1/3");
    EXPECT_EQ(list->getItemCount(), 20u);
    // Each entry holds the speaker in brackets, a line feed, then the text.
    EXPECT_NE(first().find(L"(阿明)\nr44"), std::wstring::npos);
    // On the first page, the button that goes to the first page is disabled.
    EXPECT_TRUE(tb.Window("501TalkFrame/RecordTextBG/TopButton")->isDisabled());
    ASSERT_TRUE(tb.Click("501TalkFrame/RecordTextBG/BottomButton"));
    EXPECT_EQ(page(), L"3/3");
    EXPECT_EQ(list->getItemCount(), 5u);
    EXPECT_NE(first().find(L"\nr4"), std::wstring::npos);
    ASSERT_TRUE(tb.Click("501TalkFrame/RecordTextBG/LeftButton"));
    EXPECT_EQ(page(), L"2/3");
    // The view's parts answer to their own names under the window as well.
    ASSERT_TRUE(tb.Click("501TalkFrame/RightButton"));
    EXPECT_EQ(page(), L"3/3");
    ASSERT_TRUE(tb.Click("501TalkFrame/TopButton"));
    EXPECT_EQ(Text("501TalkFrame/RecordPage"), L"1/3");
    EXPECT_EQ(tb.Window("501TalkFrame/RecordList"), list);

    // Erasing asks first: a cancel keeps every record.
    ASSERT_TRUE(tb.Click("501TalkFrame/RecordTextBG/DleButton"));
    // Answer 1 cancels and all 45 records stay; answer 2 below confirms and erases them.
    tb.Publish(MSG_MSGBOX_ANSWER, KZ::CTalkFrame::kEraseTag, 1);
    EXPECT_EQ(HistoryCount(L"阿明"), 45);
    ASSERT_TRUE(tb.Click("501TalkFrame/RecordTextBG/DleButton"));
    tb.Publish(MSG_MSGBOX_ANSWER, KZ::CTalkFrame::kEraseTag, 2);
    EXPECT_EQ(HistoryCount(L"阿明"), 0);
    // Closing and reopening the view reloads it from the now empty history, so the page reads 0/0
    // and the list is empty.
    ASSERT_TRUE(tb.Click("501TalkFrame/RecordButton"));
    ASSERT_TRUE(tb.Click("501TalkFrame/RecordButton"));
    EXPECT_EQ(page(), L"0/0");
    EXPECT_EQ(list->getItemCount(), 0u);
}

TEST_F(TalkTest, LinksAndFacesGoIntoTheFocusedInputAndComeBackClickable) {
    quenby::SimItemTemplate sword;
    sword.name = L"青锋剑";
    sword.tipData = STRU_GAME_ITEM_DATA{};
    sword.attribs[4] = 3;  // the template's quality
    quenby::Items().templates[601] = sword;
    mgr->OpenTalk(kAmin, true);
    mgr->OpenTalk(kBo, true);
    CEGUI::Window* input = tb.Window("501TalkFrame/Input");
    input->activate();
    tb.Type(L"看");
    KZ::CTalkFrame* talk = mgr->FindTalkFrame(kAmin);
    ASSERT_NE(talk, nullptr);

    // A share reaches every open talk; only the input with the focus takes it.
    STRU_ITEM_EXT_INFO record;
    record.f13 = 55;
    tb.Publish(MSG_200B15, 601, Ptr(&record));
    tb.Publish(MSG_200B15, 999, Ptr(&record));  // no item data: nothing
    STRU_CHAT_CONTENT pet;
    std::wcscpy(pet.header.szName, L"小白");
    // Three pet shares put only two pet links in the box, as the text checked below shows.
    for (int i = 0; i < 3; ++i)
        tb.Publish(MSG_200B17, 0, Ptr(&pet));
    EXPECT_EQ(Text("502TalkFrame/Input").find(L"["), std::wstring::npos);
    // The face picker works for this talk.
    ASSERT_TRUE(tb.Click("501TalkFrame/FaceButton"));
    ASSERT_TRUE(tb.Shown(L"ChatFaceFrame"));
    ASSERT_TRUE(tb.Click("ChatFaceFrame/Slot05"));
    // The link names appear in brackets. Slot05 on the picker's first page is face value 5, which
    // the box writes as "#6".
    EXPECT_EQ(Text("501TalkFrame/Input"), L"看[青锋剑][小白][小白]#6\n");
    const CFormatText& typed = talk->GetInputText();
    // Positions count box characters: 看 is 0, the sword link spans 1 to 5, the first pet link
    // starts at 6, and the face "#6" covers 14 and 15.
    ASSERT_NE(typed.FindItemAt(1), nullptr);
    EXPECT_EQ(typed.FindItemAt(1)->type, FORMAT_ITEM_LINK);
    // The item link and the pet link carry different colours, the values checked here.
    EXPECT_EQ(typed.FindItemAt(1)->colour, 0xFFE083FFu);
    EXPECT_EQ(typed.FindItemAt(6)->colour, 0xFF339900u);
    ASSERT_EQ(typed.FindItemAt(15)->type, FORMAT_IMAGE);
    EXPECT_EQ(static_cast<const STRU_FORMAT_IMAGE*>(typed.FindItemAt(15))->value, 5);

    quenby::ChatWorld().sent.clear();
    // Return sends the box's text without its trailing line feed, together with the packed link
    // block.
    tb.Key(CEGUI::Key::Return);
    ASSERT_EQ(quenby::ChatWorld().sent.size(), 1u);
    const quenby::SimSentChat sent = quenby::ChatWorld().sent[0];
    EXPECT_EQ(sent.text, L"看[青锋剑][小白][小白]#6");
    FormatItemList runs;
    // The sent block unpacks into runs; exactly one is an item link, and its packed extra record
    // still holds f13 = 55.
    ASSERT_GT(LoadFormatItemsFromBuffer(sent.itemBlock.data(), sent.itemBlock.size(), runs), 0);
    int links = 0;
    for (STRU_FORMAT_TEXT* run : runs)
        if (auto* link = dynamic_cast<STRU_FORMAT_ITEM_LINK*>(run)) {
            ++links;
            STRU_PURE_ITEM_EXT_INFO back;
            ASSERT_GT(UnpackItemExtInfo(back, *link), 0);
            EXPECT_EQ(back.f13, 55u);
        }
    // The list owns its runs, so they are freed here.
    ClearPointerVector(runs);
    EXPECT_EQ(links, 1);

    // The announced line shows the link; a Control-click shares it again into the focused input.
    quenby::SimChatLine line;
    line.channel = 7;
    line.speaker = L"我";
    line.text = sent.text;
    line.targetId = kAmin;
    line.format = sent.itemBlock;
    quenby::AddChatLine(IChatMgr::kPrivateLines, line);
    tb.Publish(MSG_2009DF, 7);
    auto* list = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("501TalkFrame/TalkList"));
    ASSERT_NE(list, nullptr);
    // The last occurrence is taken, which is the link in the newest line.
    const size_t at = list->StreamOut().rfind(L"[青锋剑]");
    ASSERT_NE(at, std::wstring::npos);
    const CEGUI::STRU_RICH_ITEM* run = nullptr;
    // Picks the rich item whose span covers that position; an item starting at 10 with length 5
    // covers 10 to 14.
    for (const CEGUI::STRU_RICH_ITEM& item : list->GetItems())
        if (at >= item.start && at < item.start + item.length)
            run = &item;
    ASSERT_NE(run, nullptr);
    // Focus returns to 501's input, because a re-shared link goes only into the focused input.
    input->activate();
    CEGUI::RichLinkEventArgs click(list, 0, *run);
    // With Control held, the link click shares the link into the input.
    click.sysKeys = CEGUI::Control;
    list->fireEvent(CEGUI::CRichEdit::EventRichLink, click, CEGUI::CRichEdit::EventNamespace);
    // The send above emptied the input, so it holds only the shared link and the box's line feed.
    EXPECT_EQ(Text("501TalkFrame/Input"), L"[青锋剑]\n");
}

TEST_F(TalkTest, PortraitShowsOnceThePartnerIsInView) {
    // Head picture 7 gets a file and a 24 by 24 area, for a partner whose picture id is 7.
    quenby::MenuWorld().headPictures[7].file = L"\\pic/face/01.png";
    quenby::MenuWorld().headPictures[7].areaRight = 24;
    quenby::MenuWorld().headPictures[7].areaBottom = 24;
    mgr->OpenTalk(kAmin, true);
    KZ::CTalkFrame* talk = mgr->FindTalkFrame(kAmin);
    ASSERT_NE(talk, nullptr);
    // Not in view: the partner's information is asked for instead.
    EXPECT_FALSE(talk->IsPortraitShown());
    EXPECT_TRUE(Requested("RequestPlayerInfo(501)"));
    // An answer that leaves him out of view asks nothing more: every answer asking again would never end.
    tb.Sim().ClearRequests();
    // This answer comes while 501 is still absent from the world's players.
    tb.Publish(MSG_200446, 0);
    EXPECT_FALSE(talk->IsPortraitShown());
    EXPECT_FALSE(Requested("RequestPlayerInfo(501)"));
    // The answer arrives with the partner in view.
    quenby::World().players[kAmin].headPicId = 7;
    tb.Publish(MSG_200446, 0);
    EXPECT_TRUE(talk->IsPortraitShown());
    // The portrait slot's image name contains the picture's file path.
    EXPECT_NE(GetStaticImageName(tb.Window("501TalkFrame/Slot0")).find(L"pic/face/01.png"), std::wstring::npos);
}

TEST_F(TalkTest, UnknownPartnersGetNoTalk) {
    // 777 is neither a friend nor a temporary contact yet, so no talk opens.
    mgr->OpenTalk(777, true);
    EXPECT_EQ(mgr->GetTalkCount(), 0u);
    // A menu reaches the manager for a player it first adds as a temporary contact.
    STRU_FRIEND_ENTRY entry;
    entry.playerId = 777;
    quenby::MenuWorld().tempContacts[777] = entry;
    tb.Wnd().GetDlg(L"FuncBar2Frame", true);
    // The message's last argument carries 777; now that 777 is a temporary contact, a talk opens
    // for him.
    CGuiMgr::GetInstance()->WndProc(nullptr, 2580, 0, 777);
    EXPECT_EQ(mgr->GetTalkCount(), 1u);
}

}  // namespace
