/*
 * Builds the letter dialogs of the social UI: composing and receiving friendship, love and master
 * letters, friend-request and gift notices, and the gift composer with its picker list. It then
 * registers these and the other social frames in a frame registry. Texts come from the letter
 * manager and string table of the global game core. They are built into CFormatText bodies and
 * streamed into rich edits, and link clicks in those bodies go through FollowLetterLink. Timed
 * dialogs join the GUI manager's update list and redraw a countdown line on each update until time
 * runs out or the player answers. The gift composer and picker talk through two publisher
 * messages: a selection carries the gift id, and closing the picker makes the composer
 * unsubscribe.
 */
#include "frames/social/LetterFrames.h"

#include <algorithm>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/chat/TalkFrame.h"
#include "frames/social/HeadUpdateFrame.h"
#include "frames/chat/TalkWndMgr.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/social/FriendCenterFrame.h"
#include "frames/social/NpcSocialServices.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/FrameRegistry.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// Colour of plain letter bodies built by BuildLetterBody; instructions and the countdown line use
// kWhite instead.
constexpr uint32_t kLetterColour = 0xFFFAF7DD;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Value AnswerLetter receives when an incoming letter is accepted; every refusal passes 0 instead.
constexpr uint32_t kAccept = 0x80000000u;
// Format with a single %d that AppendCountdownLine fills with the seconds left.
const wchar_t kCountdownText[] = L"\u60a8\u8fd8\u6709%d\u79d2\u65f6\u95f4\uff0c\u5230\u65f6\u540e\u81ea\u52a8\u62d2\u7edd\u3002";

// Each accessor returns null when a link in the chain is missing, so every caller has to check
// what it gets.
IGameCore* Core() { return GetGlobalGameCore(); }
ILetterMgr* LetterMgr() { return Core() ? Core()->GetLetterMgr() : nullptr; }
IStringTable* Strings() { return Core() ? Core()->GetStringTable() : nullptr; }
IHero* Hero() { return Core() ? Core()->GetHero() : nullptr; }

// A missing table, a missing id and an empty text all yield a single space instead of an empty
// string, so callers always get at least one character.
std::wstring TableText(uint32_t id) {
    IStringTable* table = Strings();
    const wchar_t* text = table ? table->GetText(id) : nullptr;
    return text && *text ? std::wstring(text) : std::wstring(L" ");
}

// Events that are not mouse events count as left clicks, so handlers driven with synthetic
// arguments still run; only a mouse event from another button is rejected.
bool IsLeft(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

// Synthetic left click used to drive OnClose from code paths that have no real event, such as
// timers and answers.
CEGUI::MouseEventArgs FreshLeftClick() {
    CEGUI::MouseEventArgs event(nullptr);
    event.button = CEGUI::LeftButton;
    return event;
}

// One run of the given colour replaces the box's content.
void PutSingleRun(CEGUI::CRichEdit* box, const std::wstring& text, uint32_t colour) {
    if (!box)
        return;
    // The run starts at 0 because the content is new; its length counts wchar_t units of the text.
    CFormatText content;
    STRU_FORMAT_TEXT run;
    run.colour = colour;
    run.start = 0;
    run.length = static_cast<uint32_t>(text.size());
    content.AppendString(run, text);
    StreamFormatText(box, content);
}

// Works for both edit kinds; with select it activates the box and selects everything, so the
// player's typing replaces the text. Any other window type only gets the text.
void SetEditText(CEGUI::Window* input, const std::wstring& text, bool select) {
    if (!input)
        return;
    input->setText(ToGuiString(text));
    if (auto* edit = dynamic_cast<CEGUI::MultiLineEditbox*>(input)) {
        if (select) {
            edit->activate();
            edit->setSelection(0, text.size());
        }
    } else if (auto* line = dynamic_cast<CEGUI::Editbox*>(input)) {
        if (select) {
            line->activate();
            line->setSelection(0, text.size());
        }
    }
}

// Only the two edit kinds take a limit; any other window, or null (dynamic_cast of null yields
// null), is left alone.
void LimitInput(CEGUI::Window* input, size_t characters) {
    if (auto* edit = dynamic_cast<CEGUI::MultiLineEditbox*>(input))
        edit->setMaxTextLength(characters);
    else if (auto* line = dynamic_cast<CEGUI::Editbox*>(input))
        line->setMaxTextLength(characters);
}

std::wstring InputText(const CEGUI::Window* input) {
    if (!input)
        return std::wstring();
    std::wstring text = FromGuiString(input->getText());
    // The multi-line edit keeps a closing line break of its own.
    while (!text.empty() && text.back() == L'\n')
        text.pop_back();
    return text;
}

// The rendered height of a rich box's lines and the container fit of both composers.
float LinesHeight(CEGUI::CRichEdit* box) {
    // A missing box counts as zero height, so the FitLayout methods fall back to their 51-pixel
    // minimum.
    if (!box)
        return 0.f;
    const CEGUI::Rectf area = box->GetLineRenderArea();
    return area.bottom() - area.top();
}

// Shifts only the pixel offset of the unified Y, leaving the relative scale alone; a positive
// change moves the window down.
void MoveDown(CEGUI::Window* window, float change) {
    if (!window)
        return;
    CEGUI::UVector2 position = window->getPosition();
    position.d_y.d_offset += change;
    window->setPosition(position);
}

// Changes only the pixel offset of the unified height; a negative change shrinks the window.
void Grow(CEGUI::Window* window, float change) {
    if (!window)
        return;
    CEGUI::USize size = window->getSize();
    size.d_height.d_offset += change;
    window->setSize(size);
}

// A stranger becomes a temporary contact (sex 1, online 2, list kind 2), then the private talk opens.
void OpenTalkWith(int32_t playerId, const std::wstring& name) {
    const uint32_t id = static_cast<uint32_t>(playerId);
    CTalkWndMgr* talks = GetTalkWndMgr();
    // Without a talk manager the player-talk fallback opens directly and no contact is added.
    if (!talks) {
        OpenTalkWithPlayer(id, name.c_str(), 1);
        return;
    }
    IFriendMgr* friends = Core() ? Core()->GetFriendMgr() : nullptr;
    // A contact is added only when the player is on none of the friend, blacklist and temporary
    // lists, so repeated talks neither duplicate entries nor change an existing friend.
    if (friends && !friends->FindFriend(id) && !friends->FindBlacklisted(id) && !friends->FindTempContact(id)) {
        STRU_FRIEND_ENTRY entry;
        InitFriendEntry(&entry);
        entry.playerId = playerId;
        // At most 12 characters are copied into the entry's name; the rest of the buffer stays as
        // InitFriendEntry prepared it.
        const std::wstring cut = name.substr(0, 12);
        std::copy(cut.begin(), cut.end(), entry.name);
        entry.sex = 1;
        entry.online = 2;
        entry.listKind = 2;
        friends->AddContact(entry);
    }
    talks->OpenTalk(id, true);
}

// Reads a fixed UTF-16 field up to its first zero unit or up to units, whichever comes first. For
// example, units 13 with a 5-character name gives 5 characters, and a full field gives 13. Each
// unit is widened on its own.
std::wstring Field(const char16_t* field, size_t units) {
    std::wstring text;
    for (size_t i = 0; i < units && field[i]; ++i)
        text.push_back(static_cast<wchar_t>(field[i]));
    return text;
}

}  // namespace

// --- shared pieces -------------------------------------------------------------------------------

std::wstring StripPeerMarkup(const std::wstring& text) {
    // Drops every '<' and '>', so a peer's name or text put into table text cannot form the
    // "<txt>" marker that makes BuildLetterBody parse markup; for example, "<txt>hi" becomes
    // "txthi".
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text)
        if (c != L'<' && c != L'>')
            out.push_back(c);
    return out;
}

std::wstring FormatTableText(uint32_t id, const std::wstring& argument) {
    IStringTable* table = Strings();
    const wchar_t* text = table ? table->GetText(id) : nullptr;
    // A missing table or id yields an empty string, which FriendLetterFrame treats as nothing to
    // show.
    if (!text)
        return std::wstring();
    // The table's text is never a format: only its first "%s" takes the argument.
    std::wstring out(text);
    // Only the first "%s" is replaced; a text without one comes back unchanged and the argument is
    // ignored. Other format signs stay literal.
    const size_t at = out.find(L"%s");
    if (at != std::wstring::npos)
        out.replace(at, 2, argument);
    // The cap applies after substitution: a 250-character text whose "%s" takes a 10-character
    // name is 258 long and loses its last 4 characters.
    if (out.size() > 254)
        out.resize(254);
    return out;
}

void BuildLetterBody(const std::wstring& text, CFormatText& body) {
    // Texts carrying "<txt>" are parsed as rich markup only when an activity manager exists;
    // otherwise nothing at all is appended for them.
    if (text.find(L"<txt>") != std::wstring::npos) {
        if (Core() && Core()->GetActivityMgr())
            ParseRichMarkup(text, body);
        return;
    }
    STRU_FORMAT_TEXT run;
    // start is the body's current length, so a run appended after existing content keeps its
    // position.
    run.start = body.GetLength();
    run.length = static_cast<uint32_t>(text.size());
    run.colour = kLetterColour;
    body.AppendString(run, text);
}

void AppendCountdownLine(CFormatText& body, int64_t seconds) {
    wchar_t line[64];
    // A count of 63 leaves room for at most 62 characters plus the terminator; the seconds are
    // narrowed to int for %d.
    std::swprintf(line, 63, kCountdownText, static_cast<int>(seconds));
    const std::wstring text(line);
    STRU_FORMAT_TEXT run;
    run.start = body.GetLength();
    run.length = static_cast<uint32_t>(text.size());
    run.colour = kWhite;
    body.AppendString(run, text);
}

int64_t SecondsLeft(int64_t arrivedMs, int64_t total) {
    // Whole seconds of total left since arrival, floored at 0. For example, arriving 12 500 ms ago
    // with total 30 gives 30 - 12 = 18, because integer division drops the 500 ms. A clock behind
    // arrivedMs gives more than total.
    const int64_t left = total - (GetCurrentTimeMs() - arrivedMs) / 1000;
    return left > 0 ? left : 0;
}

bool FollowLetterLink(const CEGUI::EventArgs& args, const CFormatText& body) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // item.user is the index of the link item in body. Comparing as unsigned also rejects values
    // that would be negative as int, and a non-link event returns false.
    if (!link || link->item.user >= static_cast<uintptr_t>(body.GetItemCount()))
        return false;
    const STRU_FORMAT_TEXT* item = body.GetItem(static_cast<int>(link->item.user));
    if (!item)
        return false;
    IHero* hero = Hero();
    switch (item->type) {
    case FORMAT_NPC_LINK: {
        const auto* npc = dynamic_cast<const STRU_FORMAT_NPC_LINK*>(item);
        if (!hero || !npc)
            return false;
        // A real NPC id, or a negative param1, means walking to the NPC; only an id of -1 together
        // with a param1 of at least 0 names a player, whose id is in param2.
        if (static_cast<int32_t>(npc->npcId) != -1 || npc->param1 < 0) {
            hero->MoveToNpc(static_cast<int32_t>(npc->npcId), npc->param1);
            return true;
        }
        // A player named by the link: his details.
        CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
        // The info frame gets the viewed id before the hero's see-info flag is set and the request
        // is sent.
        if (auto* see = wnd ? dynamic_cast<CSeeInfoFrame*>(wnd->GetDlg(L"SeeInfoFrame", true)) : nullptr)
            see->m_dwViewedId = static_cast<uint32_t>(npc->param2);
        hero->SetSeeInfo(true);
        // Core() is not null here, because hero was obtained through it.
        if (IRequestSender* sender = Core()->GetRequestSender())
            sender->RequestPlayerInfo(static_cast<uint32_t>(npc->param2));
        return true;
    }
    case FORMAT_MAP_LINK: {
        const auto* map = dynamic_cast<const STRU_FORMAT_MAP_LINK*>(item);
        if (!hero || !map)
            return false;
        // x is narrowed to 16 bits, while y is passed as it is.
        hero->MoveToMapPos(map->mapId, static_cast<int16_t>(map->x), map->y);
        return true;
    }
    // These item types count as handled without any action.
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}

// Gives 0 when there is no hero or no player info; CSendMessageFrame::Refresh then takes the
// kLoveMale examples.
uint8_t HeroSex() {
    IHero* hero = Hero();
    const STRU_PLAYER_INFO* info = hero ? hero->GetPlayerInfo() : nullptr;
    return info ? info->sex : 0;
}

// Gives an empty name when the picture id has no emotion face, so SetStaticImage receives an empty
// name.
std::wstring GiftPictureName(const STRU_GIFT_INFO& gift) {
    const STRU_GAME_EMOTION_FACE* face = GetEmotionFace(gift.wPicture);
    if (!face)
        return std::wstring();
    return L"set:" + face->imageset + L" image:full_image";
}

// Any other currency value gives a single space.
const wchar_t* CurrencyName(uint8_t currency) {
    switch (currency) {
    case 1: return L"\u91d1\u5143\u5b9d";  // 金元宝
    case 2: return L"\u94f6\u7968";        // 银票
    case 3: return L"\u94f6\u4e24";        // 银两
    default: return L" ";
    }
}

// --- "SendMessageFrame" --------------------------------------------------------------------------

bool CSendMessageFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pTitle = GetChildWindow("SendMessageFrame/TitleA");
    m_pText = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("SendMessageFrame/Text"));
    m_pInput = GetChildWindow("SendMessageFrame/InputText");
    m_pList = GetChildWindow("SendMessageFrame/List");
    GetChildWindow("SendMessageFrame/List1");
    // Buttons 0 and 1 are send and cancel; buttons 2 to 4 are example buttons whose window ID
    // Refresh sets to a string-table id.
    const char* const buttons[] = {"SendMessageFrame/OKButton", "SendMessageFrame/CancelButton",
                                   "SendMessageFrame/Exa1Button", "SendMessageFrame/Exa2Button",
                                   "SendMessageFrame/Exa3Button"};
    for (int i = 0; i < 5; ++i)
        m_pButtons[i] = GetChildWindow(buttons[i]);
    // Gives both boxes a 4-pixel inset on every side of their parent.
    const CEGUI::URect inset(CEGUI::UDim(0, 4), CEGUI::UDim(0, 4), CEGUI::UDim(1, -4), CEGUI::UDim(1, -4));
    if (m_pText)
        m_pText->setArea(inset);
    if (m_pInput)
        m_pInput->setArea(inset);
    // The input is capped at 30 characters, the same cut FillExample applies to example texts.
    LimitInput(m_pInput, 30);
    // Binds a click handler and records the connection with AddConnection; a missing window is
    // skipped.
    auto bind = [this](CEGUI::Window* window, bool (CSendMessageFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pButtons[0], &CSendMessageFrame::OnSend);
    bind(m_pButtons[1], &CSendMessageFrame::OnCancel);
    for (int i = 2; i < 5; ++i)
        bind(m_pButtons[i], &CSendMessageFrame::OnExample);
    return true;
}

void CSendMessageFrame::Refresh() {
    // Composing for m_nKind starts before the draft of that kind is read further down.
    ILetterMgr* letters = LetterMgr();
    if (letters)
        letters->BeginCompose(m_nKind);
    if (m_pInput)
        m_pInput->setText("");
    struct Kind {
        const wchar_t* title;
        uint32_t instruction;
        uint32_t examples[3];
    };
    static const Kind kFriend = {L"\u53cb\u8c0a\u4e4b\u4fe1", 3068, {3108, 3109, 3110}};        // 友谊之信
    static const Kind kLoveMale = {L"\u7231\u60c5\u4e4b\u4fe1", 3069, {3102, 3103, 3104}};      // 爱情之信
    static const Kind kLoveFemale = {L"\u7231\u60c5\u4e4b\u4fe1", 3069, {3105, 3106, 3107}};
    static const Kind kSeekMaster = {L"\u62dc\u5e08\u5e16", 3070, {3099, 3100, 3101}};          // 拜师帖
    static const Kind kSeekPupil = {L"\u62db\u5f92\u8d34", 3071, {3096, 3097, 3098}};           // 招徒贴
    static const Kind kNote = {L"\u98de\u4fe1", 0, {0, 0, 0}};                                 // 飞信
    IHero* hero = Hero();
    const int32_t level = hero ? hero->GetLevel() : 0;
    // Kinds other than 1 to 3 use the note kind, which has no instruction and leaves the example
    // buttons' IDs as they were.
    const Kind* kind = &kNote;
    if (m_nKind == 1)
        kind = &kFriend;
    else if (m_nKind == 2)
        kind = HeroSex() == 0 ? &kLoveMale : &kLoveFemale;
    else if (m_nKind == 3)
        kind = level < 10 ? &kSeekMaster : &kSeekPupil;
    if (m_pTitle)
        m_pTitle->setText(ToGuiString(kind->title));
    if (kind->instruction)
        for (int i = 0; i < 3; ++i)
            if (m_pButtons[2 + i])
                m_pButtons[2 + i]->setID(kind->examples[i]);
    PutSingleRun(m_pText, kind->instruction ? TableText(kind->instruction) : std::wstring(L" "), kWhite);
    const wchar_t* saved = letters ? letters->GetSavedText(m_nKind) : nullptr;
    // A non-empty saved draft takes precedence and is selected. Otherwise the first example
    // button's ID picks the text, which for the note kind is whatever ID the button last had.
    if (saved && *saved)
        SetEditText(m_pInput, saved, true);
    else if (m_pButtons[2])
        FillExample(m_pButtons[2]->getID());
    // Fitting runs after the instruction was streamed, so LinesHeight measures the new lines.
    FitLayout();
}

void CSendMessageFrame::FillExample(uint32_t textId) {
    // The table text is cut to the input's 30-character limit.
    SetEditText(m_pInput, TableText(textId).substr(0, 30), true);
}

void CSendMessageFrame::FitLayout() {
    if (!m_pList || !m_pText)
        return;
    float needed = LinesHeight(m_pText) + 8.f;
    needed = std::max(needed, 51.f) + 8.f;
    const float change = needed - m_pList->getPixelSize().d_height;
    if (change == 0.f)
        return;
    // The list and its parent grow by the difference and all five buttons move down by it; a
    // second call with the same text finds a change of 0.
    Grow(m_pList, change);
    Grow(m_pList->getParent(), change);
    for (CEGUI::Window* button : m_pButtons)
        MoveDown(button, change);
}

bool CSendMessageFrame::OnExample(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    // Each example button carries its text id as its window ID.
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (window && window->window)
        FillExample(window->window->getID());
    return true;
}

bool CSendMessageFrame::OnSend(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    const std::wstring text = InputText(m_pInput);
    IGameCore* core = Core();
    // Text the core rejects shows hint 9019 and leaves the dialog open with the text kept.
    if (core && !core->IsTextAllowed(text.c_str(), static_cast<int32_t>(text.size()))) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(9019);
        return true;
    }
    ILetterMgr* letters = LetterMgr();
    IHero* hero = Hero();
    const int32_t state = letters ? letters->GetState() : -1;
    // Sending needs a hero allowed to send this kind and a letter manager in state 0 or 1. letters
    // is not null past this check, because a missing manager gives state -1.
    if (!hero || !hero->CanSendLetter(m_nKind) || (state != 0 && state != 1)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(3072);
        return true;
    }
    // The frame closes only after the letter is handed over.
    letters->SendLetter(m_nKind, text.c_str(), -1);
    OnClose(args);
    return true;
}

bool CSendMessageFrame::OnCancel(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    return OnClose(args);
}

bool CSendMessageFrame::OnClose(const CEGUI::EventArgs& args) {
    // The kind goes back to 0 and composing ends before the base close; OnHidden does the same
    // when the frame is hidden another way.
    m_nKind = 0;
    if (ILetterMgr* letters = LetterMgr())
        letters->EndCompose(0);
    CBaseDlg::OnClose(args);
    return true;
}

bool CSendMessageFrame::OnHidden(const CEGUI::EventArgs& args) {
    m_nKind = 0;
    if (ILetterMgr* letters = LetterMgr())
        letters->EndCompose(0);
    // Guide effects are hidden only while a guide step is active.
    if (GetGuideStep())
        HideGuideEffects();
    return CBaseDlgEx::OnHidden(args);
}

// --- "AcceptMessageFrame" ------------------------------------------------------------------------

bool CAcceptMessageFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pTitle = GetChildWindow("AcceptMessageFrame/TitleA");
    m_pBodyBox = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("AcceptMessageFrame/InputText"));
    m_pFirst = GetChildWindow("AcceptMessageFrame/TalkButton");
    m_pSecond = GetChildWindow("AcceptMessageFrame/CommitButton");
    // The body is read-only, and its links resolve against m_body, the content the box shows.
    if (m_pBodyBox) {
        m_pBodyBox->SetReadOnly(true);
        AddConnection(m_pBodyBox->subscribeEvent(CEGUI::CRichEdit::EventRichLink, [this](const CEGUI::EventArgs& a) {
            return FollowLetterLink(a, m_body);
        }));
    }
    // Only the talk and commit buttons are used, so the other three are hidden.
    for (const char* hidden : {"AcceptMessageFrame/OtherButton", "AcceptMessageFrame/CancelButton",
                               "AcceptMessageFrame/OKButton"})
        if (CEGUI::Window* button = GetChildWindow(hidden))
            button->hide();
    if (m_pFirst) {
        m_pFirst->show();
        // Both buttons react on mouse button down rather than on click.
        AddConnection(m_pFirst->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                               CEGUI::Event::Subscriber(&CAcceptMessageFrame::OnFirstButton, this)));
    }
    if (m_pSecond) {
        m_pSecond->show();
        AddConnection(m_pSecond->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                CEGUI::Event::Subscriber(&CAcceptMessageFrame::OnSecondButton, this)));
    }
    return true;
}

void CAcceptMessageFrame::Refresh() {
    // The frame leaves the update list first and rejoins it below only in mode 2, so the countdown
    // runs just while an incoming letter waits for an answer.
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
    ILetterMgr* letters = LetterMgr();
    if (!Strings() || !letters)
        return;
    const int32_t state = letters->GetState();
    // State 3 is an incoming letter (mode 2) and state 4 an answer to the player's own letter
    // (mode 1); any other state leaves the frame as it was.
    if (state == 3) {
        if (const STRU_INCOMING_LETTER* letter = letters->GetIncomingLetter()) {
            m_nKind = letter->nKind;
            m_nSenderId = letter->nSenderId;
            // The name is read up to 13 units and the text up to 31.
            m_strSenderName = Field(letter->szSenderName, 13);
            m_strLetterText = Field(letter->szText, 31);
            m_nMode = 2;
        }
    } else if (state == 4) {
        if (const STRU_LETTER_ANSWER* answer = letters->GetAnswer()) {
            m_nKind = answer->nKind;
            m_nSenderId = answer->nPlayerId;
            m_strSenderName = Field(answer->szName, 13);
            m_nMode = 1;
        }
    } else {
        return;
    }
    m_body.Clear();
    IHero* hero = Hero();
    // Level 36 decides which way a kind-3 letter reads; the two modes choose opposite titles for
    // the same level, with body ids 3077 to 3080.
    const bool senior = hero && hero->GetLevel() >= 36;
    const wchar_t* title = nullptr;
    uint32_t bodyId = 0;
    switch (m_nKind) {
    case 1:
        title = L"\u53cb\u8c0a\u4e4b\u4fe1";
        bodyId = m_nMode == 1 ? 3074 : 3073;
        break;
    case 2:
        title = L"\u7231\u60c5\u4e4b\u4fe1";
        bodyId = m_nMode == 1 ? 3076 : 3075;
        break;
    case 3:
        if (m_nMode == 1) {
            title = senior ? L"\u62db\u5f92\u5e16" : L"\u62dc\u5e08\u5e16";
            bodyId = senior ? 3080 : 3079;
        } else {
            title = senior ? L"\u62dc\u5e08\u5e16" : L"\u62db\u5f92\u5e16";
            bodyId = senior ? 3077 : 3078;
        }
        break;
    default:
        break;
    }
    if (title && m_pTitle)
        m_pTitle->setText(ToGuiString(title));
    // In mode 1 the first button only closes and the second opens a talk; in mode 2 the first
    // accepts and the second refuses, matching OnFirstButton and OnSecondButton.
    if (m_pFirst)
        m_pFirst->setText(ToGuiString(m_nMode == 1 ? L"\u786e\u5b9a" : L"\u63a5\u53d7"));       // 确定 / 接受
    if (m_pSecond)
        m_pSecond->setText(ToGuiString(m_nMode == 1 ? L"\u548c\u4ed6\u804a\u804a" : L"\u62d2\u7edd"));  // 和他聊聊 / 拒绝
    if (m_nMode == 2 && m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    m_body.Clear();
    if (m_pBodyBox)
        m_pBodyBox->ResetContent();
    // Without a body id (unknown kind) or without body text, the box stays empty.
    const wchar_t* bodyText = bodyId && Strings() ? Strings()->GetText(bodyId) : nullptr;
    if (bodyText && *bodyText) {
        BuildLetterBody(bodyText, m_body);
        StreamFormatText(m_pBodyBox, m_body);
    }
}

bool CAcceptMessageFrame::OnUpdate() {
    // Only mode 2 counts down; returning true otherwise.
    if (m_nMode != 2)
        return true;
    ILetterMgr* letters = LetterMgr();
    // 30 seconds from the pending time. With no manager it counts from time 0, which leaves 0
    // seconds and closes at once.
    const int64_t left = SecondsLeft(letters ? letters->GetPendingTime() : 0, 30);
    // Each update draws a copy of m_body plus the countdown line, so m_body itself never holds the
    // countdown.
    CFormatText shown = m_body;
    AppendCountdownLine(shown, left);
    StreamFormatText(m_pBodyBox, shown);
    // Returns false while time remains; at zero the frame closes, expires the pending letter and
    // returns true.
    if (left > 0)
        return false;
    const CEGUI::MouseEventArgs close = FreshLeftClick();
    OnClose(close);
    if (letters)
        letters->ExpirePending();
    return true;
}

void CAcceptMessageFrame::OpenTalk() { OpenTalkWith(m_nSenderId, m_strSenderName); }

bool CAcceptMessageFrame::OnFirstButton(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    ILetterMgr* letters = LetterMgr();
    // Mode 1 expires the pending answer. Mode 2 accepts with kAccept, sending it only with a
    // manager, and then opens a talk with the sender.
    if (m_nMode == 1 && letters) {
        letters->ExpirePending();
    } else if (m_nMode == 2) {
        if (letters)
            letters->AnswerLetter(kAccept, m_nSenderId);
        OpenTalk();
    }
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
    OnClose(args);
    return true;
}

bool CAcceptMessageFrame::OnSecondButton(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    ILetterMgr* letters = LetterMgr();
    // Mode 1 expires the pending answer and opens a talk; mode 2 refuses with 0.
    if (m_nMode == 1) {
        if (letters)
            letters->ExpirePending();
        OpenTalk();
    } else if (m_nMode == 2 && letters) {
        letters->AnswerLetter(0, m_nSenderId);
    }
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
    OnClose(args);
    return true;
}

void CAcceptMessageFrame::ClearState() {
    m_nKind = 0;
    // -1 marks that there is no sender.
    m_nSenderId = -1;
    m_nMode = 0;
    m_strSenderName.clear();
    m_strLetterText.clear();
}

bool CAcceptMessageFrame::OnClose(const CEGUI::EventArgs& args) {
    // Every close expires the pending letter before the state is cleared, whatever the mode.
    if (ILetterMgr* letters = LetterMgr())
        letters->ExpirePending();
    ClearState();
    CBaseDlg::OnClose(args);
    return true;
}

bool CAcceptMessageFrame::OnHidden(const CEGUI::EventArgs& args) {
    ILetterMgr* letters = LetterMgr();
    // Hiding, unlike closing, answers a waiting incoming letter.
    if (m_nMode == 1 && letters)
        letters->ExpirePending();
    else if (m_nMode == 2 && letters)
        letters->AnswerLetter(0, m_nSenderId);  // hidden without an answer: a refusal
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
    ClearState();
    if (GetGuideStep())
        HideGuideEffects();
    CBaseDlgEx::OnHidden(args);
    // Returns false after the base hide has run.
    return false;
}

// --- letter notices -----------------------------------------------------------------------------

void CLetterNoticeFrame::BindBody(const char* path) {
    // Links in the body resolve against m_body, the same content ShowBody streams into the box.
    m_pBodyBox = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow(path));
    if (m_pBodyBox)
        AddConnection(m_pBodyBox->subscribeEvent(CEGUI::CRichEdit::EventRichLink, [this](const CEGUI::EventArgs& a) {
            return FollowLetterLink(a, m_body);
        }));
}

void CLetterNoticeFrame::ShowLetter(const STRU_GIFT_LETTER& letter) {
    // Keeps its own copy of the letter and lets the subclass react through OnLetterSet before
    // anything is shown.
    m_letter = letter;
    m_bHasLetter = true;
    OnLetterSet();
    // A frame that is built and visible refreshes in place; otherwise the window manager shows it
    // by its frame name.
    if (m_bCreated && m_pRootWnd && m_pRootWnd->isVisible())
        Refresh();
    else if (m_pWndMgr)
        m_pWndMgr->ShowFrame(GetFrameName().c_str(), true, true);
}

void CLetterNoticeFrame::ShowBody(const std::wstring& text) {
    // An empty text leaves the box empty. The frame then joins the update list, so OnUpdate draws
    // the countdown, and is centred.
    m_body.Clear();
    if (!text.empty())
        BuildLetterBody(text, m_body);
    if (m_pBodyBox)
        m_pBodyBox->ResetContent();
    StreamFormatText(m_pBodyBox, m_body);
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    CenterOnScreen();
}

bool CLetterNoticeFrame::OnUpdate() {
    // Without a letter the frame closes itself on its first update.
    if (!m_bHasLetter) {
        const CEGUI::MouseEventArgs close = FreshLeftClick();
        OnClose(close);
        return false;
    }
    // Notices count down 20 seconds from arrival. OnExpired runs on every update once 0 is
    // reached, and OnUpdate returns false on every path.
    const int64_t left = SecondsLeft(m_letter.llArriveTimeMs, 20);
    CFormatText shown = m_body;
    AppendCountdownLine(shown, left);
    StreamFormatText(m_pBodyBox, shown);
    if (left == 0)
        OnExpired();
    return false;
}

bool CLetterNoticeFrame::OnClose(const CEGUI::EventArgs& args) {
    // BeforeClose runs after leaving the update list and before the base close, so it still sees
    // the letter.
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
    BeforeClose();
    CBaseDlg::OnClose(args);
    return true;
}

// --- "FriendLetterFrame" -------------------------------------------------------------------------

bool CFriendLetterFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    BindBody("FriendLetterFrame/InputText");
    if (CEGUI::Window* ok = GetChildWindow("FriendLetterFrame/OKButton"))
        AddConnection(ok->subscribeEvent(CEGUI::Window::EventMouseClick,
                                         CEGUI::Event::Subscriber(&CFriendLetterFrame::OnAccept, this)));
    if (CEGUI::Window* cancel = GetChildWindow("FriendLetterFrame/CancelButton"))
        AddConnection(cancel->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CFriendLetterFrame::OnRefuse, this)));
    return true;
}

void CFriendLetterFrame::Refresh() {
    if (!m_bHasLetter || !Strings())
        return;
    // The sender name is cut to 12 characters and stripped of angle brackets before it enters
    // table text 3084; an empty result only clears m_body.
    const std::wstring text = FormatTableText(3084, StripPeerMarkup(m_letter.strSenderName.substr(0, 12)));
    if (text.empty()) {
        m_body.Clear();
        return;
    }
    ShowBody(text);
}

void CFriendLetterFrame::Answer(int32_t answer) {
    IRequestSender* sender = Core() ? Core()->GetRequestSender() : nullptr;
    // The answer is sent only with a sender and a letter (1 accepts, 0 refuses); the frame closes
    // either way.
    if (sender && m_bHasLetter)
        sender->AnswerFriendLetter(m_letter.nFirstWord, m_letter.nSecondWord, static_cast<int32_t>(m_letter.dwSenderId),
                                   answer);
    const CEGUI::MouseEventArgs close = FreshLeftClick();
    OnClose(close);
}

bool CFriendLetterFrame::OnAccept(const CEGUI::EventArgs&) {
    Answer(1);
    return true;
}

bool CFriendLetterFrame::OnRefuse(const CEGUI::EventArgs&) {
    Answer(0);
    return true;
}

// --- "GiftLetterFrame" ---------------------------------------------------------------------------

bool CGiftLetterFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pInstruction = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("GiftLetterFrame/InputText0"));
    m_pInput = GetChildWindow("GiftLetterFrame/InputText");
    m_pImage = GetChildWindow("GiftLetterFrame/ItemImage0");
    // The gift note is capped at 30 characters.
    LimitInput(m_pInput, 30);
    auto bind = [this](const char* path, bool (CGiftLetterFrame::*handler)(const CEGUI::EventArgs&)) {
        if (CEGUI::Window* window = GetChildWindow(path))
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    };
    bind("GiftLetterFrame/OtherButton", &CGiftLetterFrame::OnOpenPicker);
    bind("GiftLetterFrame/CancelButton", &CGiftLetterFrame::OnCancel);
    bind("GiftLetterFrame/OKButton", &CGiftLetterFrame::OnSend);
    return true;
}

void CGiftLetterFrame::Refresh() {
    PutSingleRun(m_pInstruction, TableText(3081), kWhite);
    ShowGiftPicture();
    FitLayout();
}

void CGiftLetterFrame::ShowGiftPicture() {
    IGameDataMgr* data = Core() ? Core()->GetGameDataMgr() : nullptr;
    // The lookup uses the low byte of m_nThirdId, and -1 means no gift is chosen, which clears the
    // picture.
    const STRU_GIFT_INFO* gift = data ? data->GetGift(static_cast<uint8_t>(m_nThirdId & 0xFF)) : nullptr;
    if (m_nThirdId == -1)
        gift = nullptr;
    SetStaticImage(gift ? GiftPictureName(*gift) : std::wstring(), m_pImage);
}

void CGiftLetterFrame::FitLayout() {
    if (!m_pInstruction)
        return;
    const float needed = std::max(LinesHeight(m_pInstruction), 51.f) + 8.f;
    const float change = needed - m_pInstruction->getPixelSize().d_height;
    if (change == 0.f)
        return;
    Grow(m_pInstruction, change);
    Grow(m_pInstruction->getParent(), change);
    for (const char* path : {"GiftLetterFrame/OKButton", "GiftLetterFrame/OtherButton", "GiftLetterFrame/CancelButton",
                             "GiftLetterFrame/List", "GiftLetterFrame/Item0"})
        MoveDown(GetChildWindow(path), change);
}

bool CGiftLetterFrame::OnOpenPicker(const CEGUI::EventArgs&) {
    auto* picker = m_pWndMgr ? dynamic_cast<CGiftItemFrame*>(m_pWndMgr->GetDlg(L"GiftItemFrame", true)) : nullptr;
    if (!picker)
        return true;
    // The picker gets the current gift, and the composer subscribes only while the picker is open;
    // MSG_200475 or closing the composer ends the subscription.
    picker->SetCurrentGift(m_nThirdId);
    if (m_pPublisher) {
        m_pPublisher->Subscribe(MSG_200474, this);
        m_pPublisher->Subscribe(MSG_200475, this);
    }
    m_pWndMgr->ShowFrame(L"GiftItemFrame", true, false);
    return true;
}

void CGiftLetterFrame::Unsubscribe() {
    if (!m_pPublisher)
        return;
    m_pPublisher->Unsubscribe(MSG_200474, this);
    m_pPublisher->Unsubscribe(MSG_200475, this);
}

void CGiftLetterFrame::OnMessage(uint32_t id, MsgValue, MsgValue lParam) {
    // MSG_200474 carries a gift id in the low byte of lParam and is taken only if the data manager
    // knows that gift.
    if (id == MSG_200474) {
        IGameDataMgr* data = Core() ? Core()->GetGameDataMgr() : nullptr;
        if (data && data->GetGift(static_cast<uint8_t>(lParam))) {
            m_nThirdId = static_cast<int32_t>(static_cast<uint8_t>(lParam));
            ShowGiftPicture();
        }
    } else if (id == MSG_200475) {
        Unsubscribe();
    }
}

bool CGiftLetterFrame::OnSend(const CEGUI::EventArgs& args) {
    // Checks in order: a receiver, a chosen gift, allowed text, a known gift and enough money.
    // Each failure keeps the dialog open.
    if (m_nReceiverId == -1)
        return true;
    if (m_nThirdId == -1) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(3082);
        return true;
    }
    const std::wstring text = InputText(m_pInput);
    IGameCore* core = Core();
    if (core && !core->IsTextAllowed(text.c_str(), static_cast<int32_t>(text.size()))) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(9019);
        return true;
    }
    IGameDataMgr* data = core ? core->GetGameDataMgr() : nullptr;
    const STRU_GIFT_INFO* gift = data ? data->GetGift(static_cast<uint8_t>(m_nThirdId & 0xFF)) : nullptr;
    if (!gift)
        return true;
    IHero* hero = Hero();
    // For currency 1 without a hero, or for any other currency, hint stays 0 and the price is not
    // checked.
    int64_t purse = -1;
    uint32_t hint = 0;
    if (hero && gift->byCurrency == 1) {
        purse = hero->GetGoldIngots();
        hint = 5060;
    } else if (gift->byCurrency == 2 || gift->byCurrency == 3) {
        // The hero's silver notes and taels are kept with the purse the marriage service reads.
        IMarriageMgr* purseMgr = core->GetMarriageMgr();
        purse = purseMgr ? (gift->byCurrency == 2 ? purseMgr->GetSilverNotes() : purseMgr->GetSilver()) : 0;
        hint = gift->byCurrency == 2 ? 5061 : 5063;
    }
    // For example, 80 taels against a price of 100 shows hint 5063 with 100 as its argument.
    if (hint && purse < gift->wPrice) {
        ClearHintIntArgs();
        if (m_pHintMgr)
            m_pHintMgr->ShowHintIntArgs(hint, {static_cast<int32_t>(gift->wPrice)});
        return true;
    }
    if (IFriendCenterMgr* center = core->GetFriendCenterMgr())
        center->SendGiftLetter(m_nThirdId, m_nReceiverId, text.c_str(), m_strReceiverName.c_str());
    OnClose(args);
    return true;
}

bool CGiftLetterFrame::OnCancel(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CGiftLetterFrame::OnClose(const CEGUI::EventArgs& args) {
    Unsubscribe();
    CBaseDlg::OnClose(args);
    return true;
}

// --- "GiftItemFrame" -----------------------------------------------------------------------------

bool CGiftItemFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pList = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("GiftItemFrame/EleList"));
    if (CEGUI::Window* close = GetChildWindow("GiftItemFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CGiftItemFrame::OnCloseClicked, this)));
    if (m_pList) {
        AddConnection(m_pList->subscribeEvent(CEGUI::MultiColumnList::EventSelectionChanged,
                                              CEGUI::Event::Subscriber(&CGiftItemFrame::OnChoose, this)));
        Fill();
    }
    return true;
}

void CGiftItemFrame::Fill() {
    // An empty 20-pixel cell carries the row selection beside a 150-pixel name cell; with sorting
    // off, rows keep the order of the gift list.
    m_pList->addColumn("1", 0, CEGUI::UDim(0, 20));
    m_pList->addColumn("2", 1, CEGUI::UDim(0, 150));
    m_pList->setProperty("SortSettingEnabled", "False");
    m_pList->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
    FillRows();
}

void CGiftItemFrame::FillRows() {
    IGameDataMgr* data = Core() ? Core()->GetGameDataMgr() : nullptr;
    const std::vector<STRU_GIFT_INFO>* gifts = data ? data->GetGiftList() : nullptr;
    if (!gifts)
        return;
    for (const STRU_GIFT_INFO& gift : *gifts) {
        // Both items and the row carry the gift's id, so Refresh and OnChoose can read it back
        // from any cell.
        auto* check = new CEGUI::ListboxTextItem("", gift.byId);
        auto* name = new CEGUI::ListboxTextItem(ToGuiString(gift.strName), gift.byId);
        const unsigned row = m_pList->addRow(check, 0, gift.byId);
        m_pList->setItem(name, 1, row);
    }
}

void CGiftItemFrame::Refresh() {
    if (!m_pList)
        return;
    // The gift table may come after the picker was built.
    if (m_pList->getRowCount() == 0) {
        m_bFilling = true;
        FillRows();
        m_bFilling = false;
    }
    IGameDataMgr* data = Core() ? Core()->GetGameDataMgr() : nullptr;
    // Showing the current gift selected is not a choice.
    m_bFilling = true;
    for (unsigned row = 0; row < m_pList->getRowCount(); ++row) {
        CEGUI::ListboxItem* cell = m_pList->getItemAtGridReference(CEGUI::MCLGridRef(row, 1));
        if (!cell)
            continue;
        const STRU_GIFT_INFO* gift = data ? data->GetGift(static_cast<uint8_t>(cell->getID())) : nullptr;
        if (gift) {
            wchar_t text[32];
            // Each name cell becomes the name followed by currency and price in parentheses; the
            // row whose id equals m_nCurrentGift is selected and every other row is cleared.
            std::swprintf(text, 32, L"%ls(%ls\uff1a%d)", gift->strName.c_str(), CurrencyName(gift->byCurrency),
                          static_cast<int>(gift->wPrice));
            // Forcing the last unit to zero keeps the buffer terminated at 31 characters.
            text[31] = 0;
            cell->setText(ToGuiString(text));
        }
        m_pList->setItemSelectState(CEGUI::MCLGridRef(row, 0),
                                    static_cast<int32_t>(cell->getID()) == m_nCurrentGift);
    }
    m_bFilling = false;
    m_pList->invalidate();
}

bool CGiftItemFrame::OnChoose(const CEGUI::EventArgs&) {
    // Changes made during Refresh are not the player's choice.
    if (m_bFilling)
        return true;
    CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    if (!item)
        return false;
    // Stores the chosen id and publishes it as MSG_200474, which the gift composer shows as its
    // picture.
    m_nCurrentGift = static_cast<int32_t>(item->getID());
    if (m_pPublisher)
        m_pPublisher->Send(CGiftLetterFrame::MSG_200474, 0, static_cast<uintptr_t>(m_nCurrentGift));
    return true;
}

bool CGiftItemFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CGiftItemFrame::OnClose(const CEGUI::EventArgs& args) {
    // MSG_200475 tells the composer to unsubscribe; afterwards the current gift resets to -1 for
    // the next opening.
    if (m_pPublisher)
        m_pPublisher->Send(CGiftLetterFrame::MSG_200475, 0, static_cast<uintptr_t>(m_nCurrentGift));
    m_nCurrentGift = -1;
    CBaseDlg::OnClose(args);
    return true;
}

// --- "AcceptGiftLetterFrame" ---------------------------------------------------------------------

bool CAcceptGiftLetterFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    BindBody("AcceptGiftLetterFrame/InputText");
    m_pOk = GetChildWindow("AcceptGiftLetterFrame/OKButton");
    m_pImage = GetChildWindow("AcceptGiftLetterFrame/ItemImage0");
    if (m_pBodyBox)
        m_pBodyBox->SetReadOnly(true);
    if (m_pOk)
        AddConnection(m_pOk->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CAcceptGiftLetterFrame::OnAccept, this)));
    if (CEGUI::Window* close = GetChildWindow("AcceptGiftLetterFrame/ReButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CAcceptGiftLetterFrame::OnCloseClicked, this)));
    return true;
}

void CAcceptGiftLetterFrame::Refresh() {
    IGameDataMgr* data = Core() ? Core()->GetGameDataMgr() : nullptr;
    // The gift comes from the low byte of the letter's item type id; a missing letter, string
    // table or gift leaves the frame unchanged.
    const STRU_GIFT_INFO* gift =
        data && m_bHasLetter ? data->GetGift(static_cast<uint8_t>(m_letter.dwItemTypeId)) : nullptr;
    if (!m_bHasLetter || !Strings() || !gift)
        return;
    if (m_pOk)
        m_pOk->setEnabled(m_letter.byAcceptLocked == 0);
    SetStaticImage(GiftPictureName(*gift), m_pImage);
    // The body is table text 3083 with the sender's text cut to 30 characters and stripped of
    // angle brackets.
    ShowBody(FormatTableText(3083, StripPeerMarkup(m_letter.strText.substr(0, 30))));
}

void CAcceptGiftLetterFrame::OnExpired() {
    // Running out of time closes without accepting, so BeforeClose opens the talk but puts in no
    // thanks.
    const CEGUI::MouseEventArgs close = FreshLeftClick();
    OnClose(close);
}

bool CAcceptGiftLetterFrame::OnAccept(const CEGUI::EventArgs&) {
    IRequestSender* sender = Core() ? Core()->GetRequestSender() : nullptr;
    // The gift is acknowledged and marked accepted before the close, because BeforeClose reads
    // m_bAccepted.
    if (sender && m_bHasLetter)
        sender->AcknowledgeGift(static_cast<uint32_t>(m_letter.nFirstWord), static_cast<uint32_t>(m_letter.nSecondWord));
    m_bAccepted = true;
    const CEGUI::MouseEventArgs close = FreshLeftClick();
    OnClose(close);
    return true;
}

bool CAcceptGiftLetterFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

void CAcceptGiftLetterFrame::BeforeClose() {
    // Every close with a letter opens a talk with the sender. Only after acceptance is the thanks
    // text put into that talk's input, OnShortcut0 triggered and the talk hidden.
    if (m_bHasLetter) {
        const int32_t sender = static_cast<int32_t>(m_letter.dwSenderId);
        OpenTalkWith(sender, m_letter.strSenderName.substr(0, 12));
        // The thank-you goes out in the player's name only when the player accepted the gift.
        CTalkWndMgr* talks = GetTalkWndMgr();
        CTalkFrame* talk = talks ? talks->FindTalkFrame(static_cast<uint32_t>(sender)) : nullptr;
        const wchar_t* thanks = Strings() ? Strings()->GetText(3085) : nullptr;
        CEGUI::Window* input = talk ? CTalkFrame::GetInputEdit(sender) : nullptr;
        if (m_bAccepted && talk && input && thanks) {
            input->setText(ToGuiString(thanks));
            talk->OnShortcut0();
            talk->Hide();
        }
    }
    // Resets the flag so the next letter starts unaccepted.
    m_bAccepted = false;
}

}  // namespace KZ

void RegisterLetterFrames(CFrameRegistry& registry) {
    // Binds each frame name to the factory for its class; GetDlg and ShowFrame calls such as
    // "GiftItemFrame" use these names.
    registry.Register(L"SendMessageFrame", &MakeFrame<KZ::CSendMessageFrame>);
    registry.Register(L"AcceptMessageFrame", &MakeFrame<KZ::CAcceptMessageFrame>);
    registry.Register(L"FriendLetterFrame", &MakeFrame<KZ::CFriendLetterFrame>);
    registry.Register(L"GiftLetterFrame", &MakeFrame<KZ::CGiftLetterFrame>);
    registry.Register(L"GiftItemFrame", &MakeFrame<KZ::CGiftItemFrame>);
    registry.Register(L"AcceptGiftLetterFrame", &MakeFrame<KZ::CAcceptGiftLetterFrame>);
    registry.Register(L"FriendCenterFrame", &MakeFrame<KZ::CFriendCenterFrame>);
    registry.Register(L"FriendCenterMenuFrame", &MakeFrame<KZ::CFriendCenterMenuFrame>);
    registry.Register(L"HeadUpdateFrame", &MakeFrame<KZ::CHeadUpdateFrame>);
}
