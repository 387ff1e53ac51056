// Letters between players: the composer's kinds and refusals, the incoming letter and its
// countdown on the test's clock, the friend letter, and the gift letters with their money check,
// picker and thank-you.
#include <gtest/gtest.h>

#include <algorithm>

#include "SocialSupport.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/social/LetterFrames.h"
#include "quenby/Dialogs.h"
#include "quenby/Letters.h"
#include "quenby/Sim.h"
#include "quenby/SimChat.h"
#include "quenby/SimSocial.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace {
using social_test::Text;

// Drives the letter frames through the CTestbed and the quenby simulation, then checks what the
// frames show, which hints they raise and which requests they record. LetterTest installs a clock
// source that returns its own now field, which starts at kStart. Wait is the only thing that moves
// that clock, so every countdown depends only on the test. The composer tests set the hero's level
// and the letter world before opening SendMessageFrame. Most incoming-letter tests publish a
// letter and then show AcceptMessageFrame. The gift tests set the purses and m_nThirdId before
// pressing OK.
constexpr int64_t kStart = 1700000000000;

// True when some recorded request's text equals text exactly. The list is read into a local copy
// on each call, so it covers only requests recorded so far.
bool HasRequest(CTestbed& tb, const std::string& text) {
    const std::vector<std::string> requests = tb.Requests();
    return std::find(requests.begin(), requests.end(), text) != requests.end();
}

// The multi-line input keeps a closing line break of its own.
std::wstring Input(CTestbed& tb, const std::string& path) {
    std::wstring text = Text(tb, path);
    // Every trailing line break is stripped, not only one. An empty input stays empty.
    while (!text.empty() && text.back() == L'\n')
        text.pop_back();
    return text;
}

std::wstring Body(CTestbed& tb, const std::string& path) {
    // Reads the text through StreamOut. A path that is not a CRichEdit yields the marker
    // <missing>, so a wrong window shows up as a readable mismatch instead of a null dereference.
    auto* box = dynamic_cast<CEGUI::CRichEdit*>(tb.Window(path));
    return box ? box->StreamOut() : L"<missing>";
}

class LetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;  // the once-per-second list runs outside the login scene
        // Every time read during a test returns now. TearDown resets the source with an empty
        // function.
        SetCurrentTimeSource([this] { return now; });
        // Ids 3096 to 3110 read as "example <id>", for example 3109 reads as "example 3109". The
        // example buttons and the composer input are checked against these texts.
        for (uint32_t id = 3096; id <= 3110; ++id)
            tb.Sim().SetText(id, L"example " + std::to_wstring(id));
        // Ids 3068 to 3084 read as "text <id>". The next lines then replace 3083 and 3084 with
        // format strings, so those two ids no longer read as "text".
        for (uint32_t id = 3068; id <= 3084; ++id)
            tb.Sim().SetText(id, L"text " + std::to_wstring(id));
        tb.Sim().SetText(3083, L"gift says: %s");
        tb.Sim().SetText(3084, L"%s wrote to you");
        tb.Sim().SetText(3085, L"thank you");
        tb.Sim().SetHintText(9019, L"refused");
        tb.Sim().SetHintText(3072, L"busy");
        tb.Sim().SetHintText(3082, L"no gift");
        // All three purse-shortage hints share one format, so the expected hint carries only the
        // gift's price, for example "poor 50" for the second gift.
        for (uint32_t id : {5060u, 5061u, 5063u})
            tb.Sim().SetHintText(id, L"poor %d");
        // The third fields, 10, 50 and 200, are the prices that appear in the shortage hints and
        // in the picker's row text.
        quenby::LettersWorld().gifts = {{1, 1, 10, L"Rose", 1}, {2, 2, 50, L"Cake", 2}, {3, 3, 200, L"Bear", 3}};
    }
    // The clock lambda captures this. Clearing it keeps later code from calling into a destroyed
    // fixture.
    void TearDown() override { SetCurrentTimeSource({}); }
    // Each step adds 1000 ms to the clock and then ticks 1000 ms, so per-second logic runs once
    // for each second and sees every intermediate time. Wait(0) does nothing.
    void Wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            now += 1000;
            tb.Tick(1000);
        }
    }
    template <typename T>
    T* Frame(const wchar_t* name) {
        // A dialog of another type gives null.
        return dynamic_cast<T*>(tb.Wnd().GetDlg(name, true));
    }
    void OpenComposer(int32_t kind) {
        // The kind is set before the frame is shown, so the title, instruction and examples are
        // built for that kind when the frame appears.
        Frame<KZ::CSendMessageFrame>(L"SendMessageFrame")->SetKind(kind);
        tb.Wnd().ShowFrame(L"SendMessageFrame", true, true);
    }

    CTestbed tb;
    // Milliseconds. gtest builds a new fixture for each test, so each test starts again at kStart.
    int64_t now = kStart;
};

TEST_F(LetterTest, ComposerShowsTheKindsTitleInstructionAndExamples) {
    struct Case {
        int32_t kind;
        int32_t level;
        uint8_t sex;
        const wchar_t* title;
        const wchar_t* instruction;
        uint32_t firstExample;
    };
    // Kind 3 switches its title between level 9 and level 10. Kind 2 takes a different first
    // example for sex 1 (3105 instead of 3102). Kind 0 shows a single space as its instruction.
    const Case cases[] = {
        {1, 20, 0, L"友谊之信", L"text 3068", 3108}, {2, 20, 0, L"爱情之信", L"text 3069", 3102},
        {2, 20, 1, L"爱情之信", L"text 3069", 3105}, {3, 9, 0, L"拜师帖", L"text 3070", 3099},
        {3, 10, 0, L"招徒贴", L"text 3071", 3096},   {0, 10, 0, L"飞信", L" ", 3096},
    };
    for (const Case& c : cases) {
        // The trace packs kind and level, for example kind 3 at level 10 prints 310.
        SCOPED_TRACE(c.kind * 100 + c.level);
        tb.Sim().Hero().level = c.level;
        quenby::LettersWorld().heroSex = c.sex;
        OpenComposer(c.kind);
        EXPECT_EQ(Text(tb, "SendMessageFrame/TitleA"), c.title);
        EXPECT_EQ(Body(tb, "SendMessageFrame/Text"), c.instruction);
        // The first example button's window id is the text id whose string fills the input.
        EXPECT_EQ(tb.Window("SendMessageFrame/Exa1Button")->getID(), c.firstExample);
        // The input starts with the first example, selected so typing replaces it.
        EXPECT_EQ(Input(tb, "SendMessageFrame/InputText"), L"example " + std::to_wstring(c.firstExample));
        tb.Click("SendMessageFrame/CancelButton");
        EXPECT_FALSE(tb.Shown(L"SendMessageFrame"));
    }
    // One BeginCompose is recorded per opening. EndCompose is only required to appear at least
    // once per closing.
    EXPECT_EQ(tb.Sim().CountRequests("ILetterMgr::BeginCompose"), 6u);
    EXPECT_GE(tb.Sim().CountRequests("ILetterMgr::EndCompose"), 6u);
}

TEST_F(LetterTest, ComposerSendsOnlyAllowedTextsWhileTheLetterManagerIsFree) {
    tb.Sim().Hero().level = 20;
    // The saved text is keyed by kind, here kind 1.
    quenby::LettersWorld().savedTexts[1] = L"kept words";
    OpenComposer(1);
    EXPECT_EQ(Input(tb, "SendMessageFrame/InputText"), L"kept words");  // the saved text wins
    // For kind 1 the first example is 3108, so the second button puts 3109 in the input.
    tb.Click("SendMessageFrame/Exa2Button");
    EXPECT_EQ(Input(tb, "SendMessageFrame/InputText"), L"example 3109");

    // The refused word only needs to occur inside the text: "3109" matches "example 3109".
    quenby::LettersWorld().refusedWords = {L"3109"};
    tb.Click("SendMessageFrame/OKButton");
    EXPECT_EQ(tb.Hints().back(), L"refused");
    quenby::LettersWorld().refusedWords.clear();
    // A letter state of 3 refuses sending with the 3072 hint.
    quenby::Dialogs().letterState = 3;
    tb.Click("SendMessageFrame/OKButton");
    EXPECT_EQ(tb.Hints().back(), L"busy");
    quenby::Dialogs().letterState = 0;
    // A barred kind refuses with the same hint as the letter state.
    quenby::LettersWorld().barredKinds = {1};
    tb.Click("SendMessageFrame/OKButton");
    EXPECT_EQ(tb.Hints().back(), L"busy");
    // None of the three refusals recorded a send, closed the frame or changed the input.
    EXPECT_EQ(tb.Sim().CountRequests("ILetterMgr::SendLetter"), 0u);
    EXPECT_TRUE(tb.Shown(L"SendMessageFrame"));
    EXPECT_EQ(Input(tb, "SendMessageFrame/InputText"), L"example 3109");  // the input is kept

    quenby::LettersWorld().barredKinds.clear();
    tb.Click("SendMessageFrame/OKButton");
    // The request carries the kind, the text and -1 as its last argument.
    EXPECT_TRUE(HasRequest(tb, "ILetterMgr::SendLetter(1,example 3109,-1)"));
    EXPECT_FALSE(tb.Shown(L"SendMessageFrame"));
    // After a send the letter state is 2 and the composer's kind is back to 0.
    EXPECT_EQ(quenby::Dialogs().letterState, 2);
    EXPECT_EQ(Frame<KZ::CSendMessageFrame>(L"SendMessageFrame")->GetKind(), 0);
}

TEST_F(LetterTest, IncomingLetterTitlesFollowModeKindAndLevel) {
    struct Case {
        bool answer;
        int32_t kind;
        int32_t level;
        const wchar_t* title;
        const wchar_t* body;
        const wchar_t* first;
    };
    // For kind 3 the title flips between level 35 and level 36, and the flip runs in opposite
    // directions for new letters and for answers.
    const Case cases[] = {
        {false, 1, 20, L"友谊之信", L"text 3073", L"接受"}, {false, 2, 20, L"爱情之信", L"text 3075", L"接受"},
        {false, 3, 35, L"招徒帖", L"text 3078", L"接受"},   {false, 3, 36, L"拜师帖", L"text 3077", L"接受"},
        {true, 1, 20, L"友谊之信", L"text 3074", L"确定"},  {true, 3, 35, L"拜师帖", L"text 3079", L"确定"},
        {true, 3, 36, L"招徒帖", L"text 3080", L"确定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.level);
        tb.Sim().Hero().level = c.level;
        if (c.answer)
            quenby::SendLetterAnswer(c.kind, 501, L"小红", now);
        else
            quenby::SendIncomingLetter(c.kind, 501, L"小红", L"hello", now);
        tb.Wnd().ShowFrame(L"AcceptMessageFrame", true, true);
        EXPECT_EQ(Text(tb, "AcceptMessageFrame/TitleA"), c.title);
        EXPECT_EQ(Body(tb, "AcceptMessageFrame/InputText"), c.body);
        EXPECT_EQ(Text(tb, "AcceptMessageFrame/TalkButton"), c.first);
        // GetMode is 1 for an answer and 2 for a new letter.
        EXPECT_EQ(Frame<KZ::CAcceptMessageFrame>(L"AcceptMessageFrame")->GetMode(), c.answer ? 1 : 2);
        tb.Wnd().HideFrameByName(L"AcceptMessageFrame");
    }
}

TEST_F(LetterTest, IncomingLetterCountsDownFromItsArrivalAndEndsWithoutAnswering) {
    struct Case {
        int64_t openedAfterMs;
        int waited;
        const wchar_t* line;
        bool open;
    };
    // The sums of the cases imply a 30 second limit counted from arrival. Opened at 0 and waited 1
    // leaves 29. Opened 10 s late and waited 5 leaves 30 - 10 - 5 = 15. At 29.5 s or 45 s late,
    // the letter expires within one second.
    const Case cases[] = {
        {0, 1, L"您还有29秒时间，到时后自动拒绝。", true},
        {10000, 5, L"您还有15秒时间，到时后自动拒绝。", true},
        {29500, 1, nullptr, false},
        {45000, 1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openedAfterMs);
        // The arrival time lies openedAfterMs in the past, so the countdown runs from arrival, not
        // from when the frame is shown.
        quenby::SendIncomingLetter(1, 501, L"小红", L"hello", now - c.openedAfterMs);
        tb.Wnd().ShowFrame(L"AcceptMessageFrame", true, true);
        // Requests are cleared after showing, so the counts below see only what the countdown
        // records.
        tb.Sim().ClearRequests();
        Wait(c.waited);
        EXPECT_EQ(tb.Shown(L"AcceptMessageFrame"), c.open);
        if (c.line) {
            // The countdown line is appended directly after the body text for kind 1.
            EXPECT_EQ(Body(tb, "AcceptMessageFrame/InputText"), std::wstring(L"text 3073") + c.line);
            tb.Wnd().HideFrameByName(L"AcceptMessageFrame");
        } else {
            // Time ran out: the letter is finished, no answer is sent for the player.
            EXPECT_GE(tb.Sim().CountRequests("ExpirePending"), 1u);
            EXPECT_EQ(tb.Sim().CountRequests("ILetterMgr::AnswerLetter"), 0u);
        }
    }
}

TEST_F(LetterTest, IncomingLetterAnswersOpenTalksAndAHideRefuses) {
    quenby::SendIncomingLetter(2, 501, L"小红", L"hello", now);
    tb.Wnd().ShowFrame(L"AcceptMessageFrame", true, true);
    // Accepting a kind 2 letter records AnswerLetter with 2147483648 and the sender's id, and adds
    // the sender as a contact.
    tb.Click("AcceptMessageFrame/TalkButton");
    EXPECT_TRUE(HasRequest(tb, "ILetterMgr::AnswerLetter(2147483648,501)"));
    EXPECT_EQ(tb.Sim().CountRequests("IFriendMgr::AddContact"), 1u);
    EXPECT_FALSE(tb.Shown(L"AcceptMessageFrame"));

    tb.Sim().ClearRequests();
    quenby::SendIncomingLetter(2, 502, L"阿明", L"hello", now);
    tb.Wnd().ShowFrame(L"AcceptMessageFrame", true, true);
    tb.Wnd().ShowFrame(L"AcceptMessageFrame", false, true);  // hidden without an answer
    // A refusal for sender 502 is recorded with 0 as its first argument.
    EXPECT_TRUE(HasRequest(tb, "ILetterMgr::AnswerLetter(0,502)"));

    tb.Sim().ClearRequests();
    quenby::SendLetterAnswer(1, 503, L"老王", now);
    tb.Wnd().ShowFrame(L"AcceptMessageFrame", true, true);
    tb.Click("AcceptMessageFrame/CommitButton");  // "和他聊聊"
    // For an answer, CommitButton sends no AnswerLetter; it expires the pending entry and adds the
    // contact instead.
    EXPECT_EQ(tb.Sim().CountRequests("ILetterMgr::AnswerLetter"), 0u);
    EXPECT_GE(tb.Sim().CountRequests("ExpirePending"), 1u);
    EXPECT_EQ(tb.Sim().CountRequests("IFriendMgr::AddContact"), 1u);
}

TEST_F(LetterTest, FriendLetterKeepsPeerMarkupOutAndRefusesWhenTimeRunsOut) {
    STRU_GIFT_LETTER letter;
    letter.dwSenderId = 601;
    // The sender name is made of markup tags, so the test can check that peer text is not parsed
    // into rich runs.
    letter.strSenderName = L"<txt><npc map=1 id=2>x</npc>";
    letter.llArriveTimeMs = now;
    letter.nFirstWord = 7;
    letter.nSecondWord = 8;
    quenby::SendFriendLetter(letter);
    Frame<KZ::CFriendLetterFrame>(L"FriendLetterFrame")->ShowLetter(letter);
    ASSERT_TRUE(tb.Shown(L"FriendLetterFrame"));
    // The name's brackets are dropped: the body is plain text with no link run.
    auto* box = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("FriendLetterFrame/InputText"));
    ASSERT_NE(box, nullptr);
    // No '<' survives in the streamed text, and the loop below checks that no run is a link.
    EXPECT_EQ(box->StreamOut().find(L"<"), std::wstring::npos);
    for (const CEGUI::STRU_RICH_ITEM& run : box->GetItems())
        EXPECT_FALSE(CEGUI::IsRichLinkType(run.type));
    // The friend letter allows 20 seconds: it is still shown after 19, and the 20th second sends
    // the answer and closes it.
    Wait(19);
    EXPECT_TRUE(tb.Shown(L"FriendLetterFrame"));
    Wait(1);
    // The timed-out answer carries both words, the sender and 0.
    EXPECT_TRUE(HasRequest(tb, "IRequestSender::AnswerFriendLetter(7,8,601,0)"));
    EXPECT_FALSE(tb.Shown(L"FriendLetterFrame"));
}

TEST_F(LetterTest, GiftLetterChecksGiftTextAndTheRightPurse) {
    auto& social = quenby::SocialWorld();
    struct Case {
        int32_t gift;
        int64_t ingots;
        uint32_t notes;
        uint32_t silver;
        const wchar_t* hint;  // null: sent
    };
    // Each gift is checked against one purse only. Gift 1 fails on 9 ingots even with 100 of each
    // other purse, gift 2 passes on 50 notes alone, and gift 3 fails on 199 silver. An id of -1
    // means no gift is chosen.
    const Case cases[] = {
        {-1, 100, 100, 100, L"no gift"}, {1, 10, 0, 0, nullptr},      {1, 9, 100, 100, L"poor 10"},
        {2, 100, 49, 1000, L"poor 50"},  {2, 0, 50, 0, nullptr},      {3, 100, 100, 199, L"poor 200"},
    };
    for (const Case& c : cases) {
        // The trace packs gift and ingots, for example gift 2 with 100 ingots prints 2100.
        SCOPED_TRACE(c.gift * 1000 + c.ingots);
        quenby::ChatWorld().goldIngots = c.ingots;
        social.silverNotes = c.notes;
        social.silver = c.silver;
        auto* composer = Frame<KZ::CGiftLetterFrame>(L"GiftLetterFrame");
        composer->SetTarget(20001, L"小红");
        tb.Wnd().ShowFrame(L"GiftLetterFrame", true, true);
        // The gift is put straight into m_nThirdId after showing, so it is the value OK reads.
        composer->m_nThirdId = c.gift;
        // Requests are cleared here so the send count covers only this click.
        tb.Sim().ClearRequests();
        tb.Click("GiftLetterFrame/OKButton");
        if (c.hint) {
            EXPECT_EQ(tb.Hints().back(), c.hint);
            EXPECT_TRUE(tb.Shown(L"GiftLetterFrame"));
            tb.Wnd().HideFrameByName(L"GiftLetterFrame");
        } else {
            EXPECT_EQ(tb.Sim().CountRequests("IFriendCenterMgr::SendGiftLetter"), 1u);
            EXPECT_FALSE(tb.Shown(L"GiftLetterFrame"));
        }
    }
}

TEST_F(LetterTest, PickerChoiceReachesTheComposerAndClosingKeepsIt) {
    auto* composer = Frame<KZ::CGiftLetterFrame>(L"GiftLetterFrame");
    composer->SetTarget(20001, L"小红");
    tb.Wnd().ShowFrame(L"GiftLetterFrame", true, true);
    // OtherButton opens GiftItemFrame with one row per gift in the letter world.
    tb.Click("GiftLetterFrame/OtherButton");
    ASSERT_TRUE(tb.Shown(L"GiftItemFrame"));
    auto* list = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("GiftItemFrame/EleList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getRowCount(), 3u);
    // Row 1, column 1 shows the second gift's name with its price of 50.
    EXPECT_EQ(FromGuiString(list->getItemAtGridReference(CEGUI::MCLGridRef(1, 1))->getText()), L"Cake(银票：50)");
    // Choosing the third row sets m_nThirdId to that gift's id, 3.
    social_test::ChooseRow(list, 2);
    EXPECT_EQ(composer->m_nThirdId, 3);
    tb.Click("GiftItemFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"GiftItemFrame"));
    EXPECT_EQ(composer->m_nThirdId, 3);
    // After the picker closed its messages no longer reach the composer.
    tb.Publish(KZ::CGiftLetterFrame::MSG_200474, 0, 1);
    EXPECT_EQ(composer->m_nThirdId, 3);
}

TEST_F(LetterTest, ReceivedGiftThanksTheGiverOnlyWhenAccepted) {
    STRU_GIFT_LETTER letter;
    letter.dwSenderId = 701;
    letter.strSenderName = L"清风";
    letter.strText = L"for you";
    letter.llArriveTimeMs = now;
    letter.dwItemTypeId = 1;
    letter.nFirstWord = 3;
    letter.nSecondWord = 4;
    auto* frame = Frame<KZ::CAcceptGiftLetterFrame>(L"AcceptGiftLetterFrame");
    frame->ShowLetter(letter);
    ASSERT_TRUE(tb.Shown(L"AcceptGiftLetterFrame"));
    // The 3083 format wraps the letter's own text.
    EXPECT_EQ(Body(tb, "AcceptGiftLetterFrame/InputText"), L"gift says: for you");
    tb.Click("AcceptGiftLetterFrame/ReButton");
    // ReButton neither acknowledges the gift nor sends chat.
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::AcknowledgeGift"), 0u);
    EXPECT_EQ(tb.Sim().CountRequests("IHero::SendChat"), 0u);

    letter.byAcceptLocked = 1;
    frame->ShowLetter(letter);
    // With byAcceptLocked set, OKButton must be disabled.
    EXPECT_FALSE(!tb.Window("AcceptGiftLetterFrame/OKButton")->isDisabled());
    Wait(20);  // runs out: closes without accepting
    EXPECT_FALSE(tb.Shown(L"AcceptGiftLetterFrame"));
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::AcknowledgeGift"), 0u);

    letter.byAcceptLocked = 0;
    // The arrival is reset to the advanced now, so this showing gets a full countdown.
    letter.llArriveTimeMs = now;
    frame->ShowLetter(letter);
    tb.Click("AcceptGiftLetterFrame/OKButton");
    // Accepting acknowledges with both words and sends the 3085 text to the giver as chat.
    EXPECT_TRUE(HasRequest(tb, "IRequestSender::AcknowledgeGift(3,4)"));
    EXPECT_FALSE(tb.Shown(L"AcceptGiftLetterFrame"));
    ASSERT_FALSE(quenby::ChatWorld().sent.empty());
    EXPECT_EQ(quenby::ChatWorld().sent.back().text, L"thank you");
}

// The picker is first built inside the composer's click: it stays shown as the modal top over
// the next frames, under a modeless or a modal composer.
TEST_F(LetterTest, PickerBuiltInsideTheClickStaysTheModalTop) {
    for (bool modal : {false, true}) {
        SCOPED_TRACE(modal);
        auto* composer = Frame<KZ::CGiftLetterFrame>(L"GiftLetterFrame");
        composer->SetTarget(20001, L"小红");
        // The third argument is !modal, so the first pass passes true and the second pass passes
        // false.
        tb.Wnd().ShowFrame(L"GiftLetterFrame", true, !modal);
        tb.Click("GiftLetterFrame/OtherButton");
        EXPECT_TRUE(tb.Shown(L"GiftItemFrame"));
        // The ticks show that the picker stays shown and modal after frame updates, not only right
        // after the click.
        tb.Tick();
        tb.Tick();
        EXPECT_TRUE(tb.Shown(L"GiftItemFrame"));
        CEGUI::Window* root = tb.Window("GiftItemFrame");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getModalWindow(), root);
        // The picker is destroyed, not hidden, so the next pass builds it again inside the click.
        tb.Wnd().DestroyFrame(L"GiftItemFrame");
        tb.Wnd().HideFrameByName(L"GiftLetterFrame");
    }
}

}  // namespace
