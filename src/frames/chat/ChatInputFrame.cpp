/*
 * Handles the chat input line. It tracks the channel, reacts to slash commands typed before a
 * space, and keeps up to kHistoryLines sent lines for the arrow keys. Item, pet and face runs are
 * inserted into a rich input bound to the edit box. Send runs the content checks and the
 * per-channel rules of PassesRules; world and speaker lines then go through AskCost's confirmation
 * box. When the box answers yes, OnAnswer calls Send again. The line's runs are packed by
 * PackRecordList into a length-prefixed block and handed to the hero with the plain text.
 */
#include "frames/chat/ChatInputFrame.h"

#include <algorithm>
#include <memory>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "data/ItemData.h"
#include "frames/bars/BarHelpers.h"
#include "frames/chat/ChatFaceFrame.h"
#include "frames/chat/ChatLink.h"
#include "frames/chat/ChatSeams.h"
#include "frames/chat/RichInput.h"
#include "frames/common/MessageFrame.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/FormatWildcards.h"
#include "public/Trevalle/NetOrderSerialize.h"
#include "quenby/GameCore.h"
#include "quenby/Items.h"
#include "quenby/MenuLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

int PackRecordList(const FormatItemList& items, STRU_CHAT_ITEM_BLOCK& block)
{
    // The block is zeroed first, so the bytes after the packed length are always zero.
    std::fill(std::begin(block.data), std::end(block.data), 0);
    int32_t length = -1;
    try {
        CNetOrderSerialize out(block.data, SERIALIZE_STORE, STRU_CHAT_ITEM_BLOCK::kDataSize);
        // Multi-byte fields are written without network-order swapping.
        out.SetNetOrder(false);
        int32_t version = 1;
        out.SerializeLong(version);
        // A zero count is written as a placeholder. Its position is kept so the real count can be
        // written once the items are known.
        const int countPos = out.GetPos();
        int32_t count = 0;
        out.SerializeLong(count);
        // Each item is written as its type byte followed by its own serialization. Null entries
        // are skipped and not counted.
        for (STRU_FORMAT_TEXT* item : items) {
            if (item == nullptr)
                continue;
            const int at = out.GetPos();
            bool fits = true;
            try {
                uint8_t type = item->type;
                out.Serialize(type);
                // An item counts as fitting only if its serializer returns a non-negative value
                // and nothing throws.
                fits = item->Serialize(&out, 0) >= 0;
            } catch (int) {
                fits = false;
            }
            if (!fits) {
                // This item and every one after it stay out; the bytes it began are cleared.
                std::fill(block.data + at, block.data + STRU_CHAT_ITEM_BLOCK::kDataSize, 0);
                // Rewinding to the item's start makes the packed length end after the last whole
                // item.
                out.Seek(at, 0);
                break;
            }
            ++count;
        }
        length = out.GetPos();
        out.Seek(countPos, 0);
        // Example: three items where the third overflows give count 2, and a length ending after
        // the second item.
        out.SerializeLong(count);
    } catch (int) {
        // Any throw outside the per-item guard, such as while writing the header, marks the whole
        // block as failed with -1.
        length = -1;
    }
    block.nLength = length;
    return length;
}

std::vector<uint8_t> PackRecordBytes(const FormatItemList& items)
{
    STRU_CHAT_ITEM_BLOCK block;
    PackRecordList(items, block);
    std::vector<uint8_t> bytes;
    // A 4-byte length is written least significant byte first, then the packed data. A failed pack
    // gives the four bytes of -1 with no data after them.
    const uint32_t count = static_cast<uint32_t>(block.nLength);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(count >> shift));
    if (block.nLength > 0)
        bytes.insert(bytes.end(), block.data, block.data + block.nLength);
    return bytes;
}

namespace KZ {
namespace {

constexpr uint32_t kInputColour = 0xFFFAF7DD;
constexpr uint32_t kPetLinkColour = 0xFFE1C902;
constexpr int kWorldCost = 20;
constexpr int kSpeakerCost = 88;

struct ChannelName {
    int channel;
    const wchar_t* text;
};
// Only these channel numbers have a label. Any other number is refused by SelectChannel.
const ChannelName kChannelNames[] = {{1, L"当前"}, {2, L"组队"}, {3, L"家族"}, {4, L"地图"},
                                     {6, L"世界"}, {9, L"视频"}, {15, L"喇叭"}};

const wchar_t* ChannelText(int channel)
{
    for (const ChannelName& c : kChannelNames)
        if (c.channel == channel)
            return c.text;
    return nullptr;
}

// The default run used for typed text, in the input colour.
STRU_FORMAT_TEXT PlainRun()
{
    STRU_FORMAT_TEXT run;
    run.colour = kInputColour;
    return run;
}

// Gives -1 when there is no hero or no hero info, which the /b command treats as having no family.
int32_t HeroFamilyId(IGameCore* core)
{
    IHero* hero = core ? core->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    return info ? info->nFamilyId : -1;
}

// Gives 0 when there is no state manager, which the /t command treats as refusal.
int32_t GameSubState(IGameCore* core)
{
    IGameStateMgr* state = core ? core->GetStateMgr() : nullptr;
    return state ? state->GetSubState() : 0;
}

}  // namespace

CChatInputFrame::CChatInputFrame() { RegisterHandler(this, 2); }

CChatInputFrame::~CChatInputFrame()
{
    UnregisterHandler(2, this);
    // The history owns its lines.
    for (CFormatText* line : m_history)
        delete line;
    m_history.clear();
}

void CChatInputFrame::SetPublisher(IMessagePublisher* publisher)
{
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    // MSG_2009DC, MSG_2009DD, MSG_200B15 and MSG_200B17 are acted on in OnMessage.
    // MSG_MSGBOX_ANSWER is subscribed separately by AskCost.
    for (uint32_t id : {MSG_2009DC, MSG_2009DD, MSG_20040F, MSG_20040B, MSG_20040E, MSG_200B15, MSG_200B17})
        m_pPublisher->Subscribe(id, this);
}

bool CChatInputFrame::Create(const wchar_t* layoutName)
{
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pEdit = dynamic_cast<CEGUI::Editbox*>(GetChildWindow("ChatInputFrame/Edit"));
    // The rich input mirrors the edit box. Typed text takes the plain run's colour.
    m_input.Bind(m_pEdit, PlainRun());
    m_pChannelButton = GetChildWindow("ChatInputFrame/CurrentChannel");
    m_pFaceButton = GetChildWindow("ChatInputFrame/Face");
    if (m_pEdit) {
        m_pEdit->setMaxTextLength(kMaxTextLength);
        AddConnection(m_pEdit->subscribeEvent(CEGUI::Window::EventKeyDown,
                                              CEGUI::Event::Subscriber(&CChatInputFrame::OnEditKeyDown, this)));
        AddConnection(m_pEdit->subscribeEvent(CEGUI::Window::EventCharacterKey,
                                              CEGUI::Event::Subscriber(&CChatInputFrame::OnEditCharacter, this)));
        AddConnection(m_pEdit->subscribeEvent(CEGUI::Window::EventTextChanged,
                                              CEGUI::Event::Subscriber(&CChatInputFrame::OnEditTextChanged, this)));
    }
    // The current-channel label and the channel button both open the channel list.
    for (const char* path : {"ChatInputFrame/CurrentChannel", "ChatInputFrame/Channel"})
        if (CEGUI::Window* button = GetChildWindow(path))
            AddConnection(button->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(&CChatInputFrame::OnChannelClicked, this)));
    if (CEGUI::Window* enter = GetChildWindow("ChatInputFrame/ChatInputEnterBtn"))
        AddConnection(enter->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CChatInputFrame::OnEnterClicked, this)));
    if (m_pFaceButton)
        AddConnection(m_pFaceButton->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                    CEGUI::Event::Subscriber(&CChatInputFrame::OnFaceMouseDown, this)));
    if (m_pRootWnd)
        AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventActivated,
                                                 CEGUI::Event::Subscriber(&CChatInputFrame::OnRootActivated, this)));
    if (m_pChannelButton && m_pChannelButton->isPropertyPresent("NormalTextColour"))
        m_pChannelButton->setProperty("NormalTextColour", "FFFAF7DD");
    // Applies the default channel's label to the button, now that the button exists.
    SelectChannel(m_nChannel);
    return true;
}

void CChatInputFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam)
{
    CBaseDlg::OnMessage(id, wParam, lParam);
    switch (id) {
    case MSG_2009DC:
        // Taken as it comes, without the label check that SelectChannel makes. The button text is
        // not updated here.
        m_nChannel = static_cast<int>(wParam);
        break;
    case MSG_2009DD: {
        // The private target is cleared first, so an unknown player leaves none.
        m_strTargetName.clear();
        IMenuLogic* logic = GetMenuLogic();
        const STRU_MENU_PLAYER* player = logic ? logic->GetPlayer(static_cast<uint32_t>(wParam)) : nullptr;
        if (player) {
            CFormatText text;
            text.AppendString(PlainRun(), player->name);
            // The target's name replaces the box's content. The stored target keeps at most its
            // first 12 characters.
            StreamIn(text);
            m_strTargetName = player->name.substr(0, 12);
        }
        OnActivated(CEGUI::EventArgs());
        break;
    }
    case MSG_200B15:
        InsertItemLink(static_cast<uint32_t>(wParam), reinterpret_cast<const STRU_ITEM_EXT_INFO*>(lParam));
        break;
    case MSG_200B17:
        InsertPetLink(reinterpret_cast<const STRU_CHAT_CONTENT*>(lParam));
        break;
    case MSG_MSGBOX_ANSWER:
        OnAnswer(wParam, lParam);
        break;
    default:
        break;
    }
}

void CChatInputFrame::ResetContent()
{
    ClearBox();
    if (m_pEdit)
        m_pEdit->setReadOnly(false);
    // Resets to channel 1, which also clears any private target.
    SelectChannel(1);
}

bool CChatInputFrame::OnActivated(const CEGUI::EventArgs&)
{
    if (m_pEdit && !m_pEdit->hasInputFocus())
        m_pEdit->activate();
    return true;
}

bool CChatInputFrame::OnRootActivated(const CEGUI::EventArgs& args) { return OnActivated(args); }

void CChatInputFrame::SelectChannel(int channel)
{
    // An unknown channel leaves the channel and label unchanged, but the private target is still
    // cleared.
    if (const wchar_t* text = ChannelText(channel)) {
        m_nChannel = channel;
        if (m_pChannelButton)
            m_pChannelButton->setText(ToGuiString(text));
    }
    m_strTargetName.clear();
}

bool CChatInputFrame::EditHasFocus() const { return m_pEdit && m_pEdit->hasInputFocus(); }

void CChatInputFrame::ClearBox()
{
    StreamIn(CFormatText());
}

void CChatInputFrame::StreamIn(const CFormatText& text)
{
    m_input.StreamIn(text);
}

bool CChatInputFrame::OnEditTextChanged(const CEGUI::EventArgs&)
{
    m_input.OnBoxChanged();
    return false;
}

bool CChatInputFrame::TryCommand(wchar_t a, wchar_t b)
{
    // Only a slash followed by a known letter, in either case, is a command.
    if (a != L'/')
        return false;
    switch (b) {
    case L'c':
    case L'C':
        SelectChannel(1);
        return true;
    case L't':
    case L'T':
        // The team channel needs a game sub-state other than 0. Otherwise a hint is shown and the
        // command is refused.
        if (GameSubState(m_pGameCore) == 0) {
            if (m_pHintMgr)
                m_pHintMgr->ShowHintNoArgs(11008);
            m_bCommandRefused = true;
            return false;
        }
        SelectChannel(2);
        return true;
    case L'b':
    case L'B':
        // The family channel needs the hero to be in a family.
        if (HeroFamilyId(m_pGameCore) == -1) {
            if (m_pHintMgr)
                m_pHintMgr->ShowHintNoArgs(11009);
            m_bCommandRefused = true;
            return false;
        }
        SelectChannel(3);
        return true;
    case L'w':
    case L'W':
        SelectChannel(4);
        return true;
    case L's':
    case L'S':
        SelectChannel(6);
        return true;
    case L'v':
    case L'V':
        // Outside a video room the command is taken without a switch.
        if (IsVideoRoomMode())
            SelectChannel(9);
        return true;
    default:
        return false;
    }
}

bool CChatInputFrame::OnEditKeyDown(const CEGUI::EventArgs& args)
{
    const auto& key = static_cast<const CEGUI::KeyEventArgs&>(args);
    // Keys are ignored while the box is read-only.
    if (!m_pEdit || m_pEdit->isReadOnly())
        return false;
    // Any other key press cancels a pending space swallow.
    m_bSwallowSpace = false;
    switch (key.scancode) {
    case CEGUI::Key::Return:
    case CEGUI::Key::NumpadEnter:
        Send();
        return true;
    case CEGUI::Key::Space: {
        // The space is not in the box yet: the command is the two characters before the caret.
        const size_t caret = m_input.Caret();
        // With fewer than two characters before the caret there can be no command, and the space
        // is typed.
        if (caret < 2)
            return false;
        const std::wstring& text = m_input.Text().GetText();
        m_bCommandRefused = false;
        if (!TryCommand(text[caret - 2], text[caret - 1]))
            return m_bCommandRefused;  // a refusal has shown its hint; the space is typed as usual
        // The command's characters leave the box with the space that ends it.
        m_input.Erase(static_cast<uint32_t>(caret - 2), 2);
        // The space still arrives as a character event. OnEditCharacter eats it once through this
        // flag.
        m_bSwallowSpace = true;
        return true;
    }
    case CEGUI::Key::ArrowUp:
    case CEGUI::Key::ArrowDown: {
        if (m_history.empty())
            return true;
        const bool up = key.scancode == CEGUI::Key::ArrowUp;
        bool moved = false;
        // The history's newest line is at index 0. Position 0 means no line is shown. Up moves to
        // older lines until the oldest; down moves back no further than the newest (position 1).
        // Example: with three lines, Up three times shows index 2, and a fourth Up does nothing.
        if (up && static_cast<uint32_t>(m_nHistoryPos) < m_history.size()) {
            ++m_nHistoryPos;
            moved = true;
        } else if (!up && m_nHistoryPos > 1) {
            --m_nHistoryPos;
            moved = true;
        }
        if (moved)
            StreamIn(*m_history[static_cast<size_t>(m_nHistoryPos - 1)]);
        return true;
    }
    default:
        return false;
    }
}

bool CChatInputFrame::OnEditCharacter(const CEGUI::EventArgs& args)
{
    const auto& key = static_cast<const CEGUI::KeyEventArgs&>(args);
    // Only the space right after a command is dropped. Any character event clears the flag.
    if (m_bSwallowSpace && key.codepoint == ' ') {
        m_bSwallowSpace = false;
        return true;
    }
    m_bSwallowSpace = false;
    return false;
}

bool CChatInputFrame::AskCost(bool world)
{
    // World lines and speaker lines each keep their own accepted and pending flags.
    bool& accepted = world ? m_bWorldAccepted : m_bSpeakerAccepted;
    bool& pending = world ? m_bWorldPending : m_bSpeakerPending;
    const bool boxUp = m_pWndMgr && m_pWndMgr->IsFrameVisible(L"MessageFrame", false);
    // While the message box is up, a pending question refuses the send. An accepted answer lets
    // exactly one send through and uses up the acceptance.
    if ((accepted || pending) && boxUp) {
        if (pending)
            return false;
        accepted = false;
        return true;
    }
    // In every other case a new question starts, after checking that the hero can pay.
    accepted = false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    int64_t amount = 0;
    if (hero && world) {
        const STRU_HERO_SOCIAL_INFO* social = hero->GetSocialInfo();
        amount = social ? social->nWorldChatAllowance : 0;
    } else if (hero) {
        // The speaker cost of 88 is checked against the second ingot count first. If that count is
        // short, the first count is used instead.
        amount = hero->GetGoldIngots2();
        if (amount < kSpeakerCost)
            amount = hero->GetGoldIngots();
    }
    const int cost = world ? kWorldCost : kSpeakerCost;
    // Too little to pay shows the formatted refusal, and no question is asked.
    if (amount < cost) {
        std::wstring refusal;
        if (m_pHintMgr) {
            m_pHintMgr->FormatHint({}, {cost}, refusal, world ? 30003 : 30001);
            m_pHintMgr->ShowHintStrArgs(world ? 11015 : 11016, {refusal});
        }
        return false;
    }
    std::wstring question;
    if (m_pHintMgr)
        m_pHintMgr->FormatHint({}, {cost}, question, world ? 30004 : 30002);
    // The question is capped at 255 characters.
    question = question.substr(0, 255);
    const MsgValue tag = world ? kTagWorld : kTagSpeaker;
    auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
    if (!box)
        return false;
    // An open box takes the question as a queued message with this input's tag. Otherwise the box
    // is shown, and this input becomes the only subscriber to the answer message.
    if (boxUp) {
        box->QueueMessage(box, question, 3, tag, this);
    } else {
        box->ShowMessage(0, 3, box, question, nullptr);
        m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
        if (m_pPublisher) {
            m_pPublisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
            m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
            m_pPublisher->Send(MSG_MSGBOX_CONTEXT, 0, tag, 0, 0);
        }
    }
    // The send always waits for the answer. OnAnswer calls Send again once it is accepted.
    pending = true;
    return false;
}

void CChatInputFrame::OnAnswer(MsgValue tag, MsgValue answer)
{
    // Only the answer to a question of this input counts; after it the input stops listening, so
    // another asker's box with the same tag cannot send a costly line.
    bool* pending = tag == kTagWorld ? &m_bWorldPending : tag == kTagSpeaker ? &m_bSpeakerPending : nullptr;
    if (!pending || !*pending)
        return;
    *pending = false;
    // Listening stops only when neither kind of question is pending.
    if (m_pPublisher && !m_bWorldPending && !m_bSpeakerPending)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    // Only answer 2 marks acceptance and resends. Any other answer ends the question without a
    // send.
    if (answer != 2)
        return;
    (tag == kTagWorld ? m_bWorldAccepted : m_bSpeakerAccepted) = true;
    Send();
}

bool CChatInputFrame::PassesRules()
{
    // On the video channel, a refused send also clears the box.
    if (m_nChannel == 9 && !CanSendVideoChatText()) {
        ClearBox();
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(5065);
        return false;
    }
    IChatMgr* chat = m_pGameCore ? m_pGameCore->GetChatMgr() : nullptr;
    const uint8_t clock = static_cast<uint8_t>(m_pGameCore ? m_pGameCore->GetChatClock() : 0);
    const uint8_t last = static_cast<uint8_t>(chat ? chat->GetLastSendTime() : 0);
    // The clocks are 8-bit and wrap around. For example, a clock of 1 after a last send at 255
    // gives a gap of 2.
    const uint8_t gap = static_cast<uint8_t>(clock - last);
    auto tooSoon = [&](uint8_t least) {
        if (gap >= least)
            return false;
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(11003);
        return true;
    };
    switch (m_nChannel) {
    case 1:
        // Minimum gaps: 2 on channel 1; 3 on team, family, map and video; 11 on world. World lines
        // also need hero level 15 and the paid confirmation.
        return !tooSoon(2);
    case 2:
    case 3:
    case 4:
    case 9:
        return !tooSoon(3);
    case 6: {
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        if (!hero || hero->GetLevel() < 15) {
            if (m_pHintMgr)
                m_pHintMgr->ShowHintNoArgs(11010);
            return false;
        }
        if (tooSoon(11))
            return false;
        return AskCost(true);
    }
    // The speaker channel has no gap rule, only the paid confirmation.
    case 15:
        return AskCost(false);
    default:
        // Any other channel, including 0, passes with no checks.
        return true;
    }
}

void CChatInputFrame::Send()
{
    CFormatText line = m_input.Text();
    const std::wstring trimmed = TrimString(line.GetText(), L" \t\n\r");
    // A line of only whitespace shows a hint and clears the box.
    if (trimmed.empty()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(11013);
        ClearBox();
        return;
    }
    // A tab or line break inside the trimmed text clears the box, with no hint.
    if (trimmed.find_first_of(L"\n\r\t") != std::wstring::npos) {
        ClearBox();
        return;
    }
    // A refused line stays in the box, so it can be sent again later, for example after a
    // confirmation.
    if (!PassesRules())
        return;
    if (line.GetLength() == 0)
        return;
    // The oldest line is dropped at the cap. The new line goes to the front and browsing restarts
    // at the newest.
    if (m_history.size() >= kHistoryLines) {
        delete m_history.back();
        m_history.pop_back();
    }
    m_history.insert(m_history.begin(), new CFormatText(line));
    m_nHistoryPos = 0;
    // Long lines are cut after being stored in the history, so the history keeps the full text.
    if (line.GetLength() > kMaxTextLength)
        line.DelString(kMaxTextLength - 1, line.GetLength() - (kMaxTextLength - 1));

    const std::vector<uint8_t> bytes = PackRecordBytes(line.GetItems());
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // The private target's name is passed only on channel 0. Without a hero nothing is sent, but
    // the box is still cleared.
    if (hero)
        hero->SendChat(m_nChannel, line.GetText().c_str(), bytes.data(), static_cast<int32_t>(bytes.size()),
                       m_nChannel == 0 ? m_strTargetName.c_str() : nullptr, 0);
    ClearBox();
}

bool CChatInputFrame::OnChannelClicked(const CEGUI::EventArgs& args)
{
    if (!IsLeftButton(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"ChatChannelFrame");
    return true;
}

bool CChatInputFrame::OnEnterClicked(const CEGUI::EventArgs& args)
{
    if (!IsLeftButton(args))
        return false;
    Send();
    return true;
}

bool CChatInputFrame::OnFaceMouseDown(const CEGUI::EventArgs& args)
{
    if (!IsLeftButton(args))
        return false;
    if (m_pEdit)
        m_pEdit->activate();
    // Clicking the face button focuses the edit first, because the picker opens only while the
    // edit has focus.
    OnShortcut2();
    return true;
}

bool CChatInputFrame::OnShortcut2()
{
    if (!EditHasFocus() || !m_pWndMgr)
        return true;
    auto* picker = dynamic_cast<CChatFaceFrame*>(m_pWndMgr->GetDlg(L"ChatFaceFrame", true));
    if (!picker || !picker->GetRootWindow() || !m_pFaceButton)
        return true;
    // Target 0 sends the chosen face to this chat input.
    picker->SetTarget(0, 0);
    CEGUI::Window* root = picker->GetRootWindow();
    const CEGUI::Rectf button = m_pFaceButton->getUnclippedOuterRect().get();
    const CEGUI::Sizef size = root->getPixelSize();
    // The picker's bottom-right corner is placed at the button's top-left. For example, a button
    // at (300, 500) and a 200 by 150 picker put the picker at (100, 350).
    root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, button.left() - size.d_width),
                                      CEGUI::UDim(0, button.top() - size.d_height)));
    m_pWndMgr->ToggleFrame(L"ChatFaceFrame");
    return true;
}

void CChatInputFrame::InsertFace()
{
    // The face is inserted only while the edit still has focus.
    if (!EditHasFocus() || !m_pWndMgr)
        return;
    auto* picker = dynamic_cast<CChatFaceFrame*>(m_pWndMgr->GetDlg(L"ChatFaceFrame", true));
    if (!picker)
        return;
    std::wstring text;
    // The picker's page and slot give the face index. The face run also fills the text that stands
    // for it in the box.
    const STRU_FORMAT_IMAGE image = MakeFaceRun(picker->GetFaceIndex(), text);
    m_input.InsertRun(image, text, false);
}

void CChatInputFrame::InsertItemLink(uint32_t itemDataId, const STRU_ITEM_EXT_INFO* record)
{
    // At most kMaxItemLinks item links per line, since a line that already has that many gets no
    // more.
    if (!record || m_input.CountRuns(FORMAT_ITEM_LINK) > kMaxItemLinks - 1)
        return;
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(itemDataId)) : nullptr;
    // The item needs tip data and a name, and the edit must have focus.
    if (!data || !data->GetTipData() || !data->GetName() || !EditHasFocus())
        return;
    STRU_FORMAT_ITEM_LINK link;
    if (!MakeItemLinkRun(itemDataId, *record, GetItemQualityColour(record->f11), link))
        return;
    // The link shows as the item's name in brackets.
    m_input.InsertRun(link, L"[" + std::wstring(data->GetName()) + L"]", true);
}

void CChatInputFrame::InsertPetLink(const STRU_CHAT_CONTENT* record)
{
    // Pet links are capped the same way, at kMaxPetLinks per line, and also need focus.
    if (!record || m_input.CountRuns(FORMAT_PET_LINK) > kMaxPetLinks - 1 || !EditHasFocus())
        return;
    STRU_FORMAT_PET_LINK link;
    if (!MakePetLinkRun(*record, kPetLinkColour, link))
        return;
    m_input.InsertRun(link, L"[" + std::wstring(record->header.szName) + L"]", true);
}

}  // namespace KZ
