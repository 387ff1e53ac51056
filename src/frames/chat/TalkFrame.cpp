/*
 * Runs one private-talk window, from its loaded layout to the conversation, input, portrait and
 * record pages. Create loads the layout with the partner id as a name prefix, binds every child
 * event to a handler and ties the input box to a CRichInput that tracks the text and runs the
 * player types. Send packs those runs with the plain text and hands them to the hero, while
 * OnMessage and ShowPendingMessages feed both own and partner lines into AppendLine. Link runs
 * shown in the conversation are cloned into m_links, so a later click can still find them after
 * the caller frees its runs. The record view reads pages from a CChatRecFile and owns the list
 * items it makes, deleting them on each page change, erase and destruction.
 */
#include "frames/chat/TalkFrame.h"

#include <algorithm>
#include <ctime>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "brunnet/Brunnet.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiStateBehavior.h"
#include "Mgr/GuiUtil.h"
#include "data/ItemData.h"
#include "frames/chat/ChatFaceFrame.h"
#include "frames/chat/ChatInputFrame.h"
#include "frames/chat/ChatLink.h"
#include "frames/chat/ChatLinks.h"
#include "frames/chat/TalkRuns.h"
#include "public/Trevalle/FormatWildcards.h"
#include "quenby/Items.h"
#include "wnd/WndImages.h"
#include "frames/chat/TalkWndMgr.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/Chat.h"
#include "quenby/GameCore.h"
#include "quenby/WorldLogic.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowMgr.h"
#include "wendrel/WindowRegistry.h"
#include "wnd/GuiText.h"

namespace KZ {
namespace {

constexpr uint32_t kOwnColour = 0xFFDEEC5C;
constexpr uint32_t kPartnerColour = 0xFF6BEAC9;
constexpr uint32_t kHintBlankLine = 3006;
constexpr uint32_t kPetLinkColour = 0xFF339900;

// Typed text goes in as a run with only its colour set to opaque white.
STRU_FORMAT_TEXT TypedRun() {
    STRU_FORMAT_TEXT run;
    run.colour = 0xFFFFFFFF;
    return run;
}

// A partner counts as known when the friend manager finds the id in any of its friend, blacklist
// or temp-contact lookups; without a game core or friend manager the answer is false.
bool KnownPartner(int32_t id) {
    IGameCore* core = GetGlobalGameCore();
    IFriendMgr* friends = core ? core->GetFriendMgr() : nullptr;
    const uint32_t uid = static_cast<uint32_t>(id);
    return friends && (friends->FindFriend(uid) || friends->FindBlacklisted(uid) || friends->FindTempContact(uid));
}

// Searches the same three lookups as KnownPartner, in the same order, so a friend entry wins over
// a blacklist or temp-contact entry for one id.
const STRU_FRIEND_ENTRY* FindContact(int32_t id) {
    IGameCore* core = GetGlobalGameCore();
    IFriendMgr* friends = core ? core->GetFriendMgr() : nullptr;
    if (!friends)
        return nullptr;
    const uint32_t uid = static_cast<uint32_t>(id);
    if (const STRU_FRIEND_ENTRY* e = friends->FindFriend(uid))
        return e;
    if (const STRU_FRIEND_ENTRY* e = friends->FindBlacklisted(uid))
        return e;
    return friends->FindTempContact(uid);
}

// Strips spaces, tabs and line breaks from both ends, e.g. L"  hi \n" gives L"hi"; text made only
// of these characters gives an empty string.
std::wstring Trimmed(const std::wstring& text) {
    const wchar_t* blanks = L" \t\n\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// `ok` reports whether localtime_r converted the stamp; on failure the returned fields stay zero
// and callers print zeros instead.
std::tm LocalTime(int64_t stamp, bool& ok) {
    std::tm out{};
    const std::time_t t = static_cast<std::time_t>(stamp);
    ok = localtime_r(&t, &out) != nullptr;
    return out;
}

}  // namespace

CTalkFrame::CTalkFrame() {
    m_wType = 255;
    // Registered for shortcuts 0 and 2, which this class answers with OnShortcut0 (send) and
    // OnShortcut2 (face picker); the destructor unregisters both.
    CShortcutKeyHandle::RegisterHandler(this, 0);
    CShortcutKeyHandle::RegisterHandler(this, 2);
}

CTalkFrame::~CTalkFrame() {
    // The record store goes first, then the list is reset before its items are deleted, so the
    // list never holds a deleted item. The windows are only touched while the CEGUI window manager
    // still exists.
    m_pRecords.reset();
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_2009DF, this);
    if (m_pRecordList && CEGUI::WindowManager::getSingletonPtr())
        m_pRecordList->resetList();
    for (CEGUI::ListboxTextItem* item : m_recordItems)
        delete item;
    m_recordItems.clear();
    if (m_pRootWnd && CEGUI::WindowManager::getSingletonPtr())
        if (CEGUI::Window* root = CEGUI::CWindowMgr::GetWindow(std::to_string(m_nPartnerId) + "TalkFrame"))
            CEGUI::CWindowMgr::DestroyWindow(root);
    m_pRootWnd = nullptr;
    CShortcutKeyHandle::UnregisterHandler(0, this);
    CShortcutKeyHandle::UnregisterHandler(2, this);
}

std::string CTalkFrame::Name(const char* child) const {
    // For partner 42, child "Input" gives "42TalkFrame/Input"; a null or empty child gives the
    // root name "42TalkFrame".
    return std::to_string(m_nPartnerId) + "TalkFrame" + (child && *child ? std::string("/") + child : "");
}

CEGUI::Window* CTalkFrame::Child(const char* child) const { return CEGUI::CWindowMgr::GetWindow(Name(child)); }

CEGUI::Window* CTalkFrame::GetInputEdit(int32_t partnerId) {
    // Builds the same name as Name("Input") without needing an instance, so the box can be found
    // from a partner id alone.
    return CEGUI::CWindowMgr::GetWindow(std::to_string(partnerId) + "TalkFrame/Input");
}

void CTalkFrame::Subscribe(const char* child, const CEGUI::String& event,
                           bool (CTalkFrame::*handler)(const CEGUI::EventArgs&)) {
    // A null child subscribes the root window; a child missing from the layout is skipped without
    // error.
    if (CEGUI::Window* window = child ? Child(child) : m_pRootWnd)
        AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
}

void CTalkFrame::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (!publisher)
        return;
    // These subscriptions carry incoming private lines, close requests and the reply to a
    // player-info request into OnMessage.
    publisher->Subscribe(MSG_2009DF, this);
    publisher->Subscribe(kMsgCloseTalk, this);
    publisher->Subscribe(MSG_200446, this);
}

bool CTalkFrame::Create() {
    CEGUI::Window* root = nullptr;
    try {
        // The partner id is used as the name prefix, so windows of several talks loaded from the
        // same layout keep distinct names.
        root = CEGUI::CWindowMgr::LoadWindowLayout("TalkFrame.layout", std::to_string(m_nPartnerId));
    } catch (const CEGUI::Exception& e) {
        // A layout that fails to load is logged and Create returns false with no root window set.
        Log("GuiMgr - talk window of %d failed: %s", m_nPartnerId, e.getMessage().c_str());
        return false;
    }
    if (!root)
        return false;
    m_pRootWnd = root;
    if (m_pWndMgr && m_pWndMgr->GetSheetWindow())
        m_pWndMgr->GetSheetWindow()->addChild(root);
    Subscribe(nullptr, CEGUI::Window::EventMouseMove, &CTalkFrame::OnRootMouseMoved);
    Subscribe(nullptr, CEGUI::Window::EventActivated, &CTalkFrame::OnRootActivated);
    Subscribe(nullptr, CEGUI::Window::EventHidden, &CTalkFrame::OnHidden);
    Subscribe("SendButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnSendClicked);
    Subscribe("FaceButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnFaceClicked);
    Subscribe("MinButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnMinClicked);
    Subscribe("XButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnCloseClicked);
    Subscribe("RecordButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnRecordClicked);
    Subscribe("RecordTextBG/TopButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnTopClicked);
    Subscribe("RecordTextBG/LeftButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnLeftClicked);
    Subscribe("RecordTextBG/RightButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnRightClicked);
    Subscribe("RecordTextBG/BottomButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnBottomClicked);
    Subscribe("RecordTextBG/DleButton", CEGUI::Window::EventMouseClick, &CTalkFrame::OnEraseClicked);
    Subscribe("RecordTextBG/RecordList", CEGUI::Window::EventMouseDoubleClick, &CTalkFrame::OnRecordDoubleClick);
    Subscribe("Input", CEGUI::Window::EventKeyDown, &CTalkFrame::OnInputKeyDown);
    Subscribe("Input", CEGUI::Window::EventTextChanged, &CTalkFrame::OnInputTextChanged);
    Subscribe("TalkList", CEGUI::CRichEdit::EventRichLink, &CTalkFrame::OnTalkLinkClicked);
    // The record view's parts are known by their own names under the window too.
    for (const char* part : {"RecordList", "RecordPage", "LeftButton", "RightButton", "TopButton", "BottomButton",
                             "DleButton"})
        if (CEGUI::Window* window = Child((std::string("RecordTextBG/") + part).c_str()))
            wendrel::CWindowRegistry::Instance().Register(Name(part), window);
    if (CEGUI::Window* flower = Child("FlowerButton"))
        flower->setVisible(false);
    if (CEGUI::Window* records = Child("RecordTextBG"))
        records->setVisible(false);
    m_pSlot = Child("Slot0");
    m_pRecordList = dynamic_cast<CEGUI::Listbox*>(Child("RecordTextBG/RecordList"));
    m_pTalkList = dynamic_cast<CEGUI::CRichEdit*>(Child("TalkList"));
    m_pInput = Child("Input");
    // Both the box and the CRichInput are held to kMaxInput characters.
    if (auto* box = dynamic_cast<CEGUI::MultiLineEditbox*>(m_pInput))
        box->setMaxTextLength(kMaxInput);
    m_input.Bind(m_pInput, TypedRun(), kMaxInput);
    FocusInput();
    CenterOnScreen();
    m_bCreated = true;
    return true;
}

void CTalkFrame::SetPartnerName(const std::wstring& name) {
    m_strPartnerName = name;
    if (CEGUI::Window* title = Child("TalkName"))
        title->setText(ToGuiString(L"与" + name + L"聊天"));
}

bool CTalkFrame::InputHasFocus() const { return m_pInput && m_pInput->isActive(); }

void CTalkFrame::FocusInput() {
    if (m_pInput && !m_pInput->isActive())
        m_pInput->activate();
}

bool CTalkFrame::Send() {
    // Returns false when there is no partner, the input lacks focus or the partner is in none of
    // the friend lookups; true means the input was dealt with, even when nothing went out.
    if (m_nPartnerId == -1 || !InputHasFocus())
        return false;
    if (!KnownPartner(m_nPartnerId))
        return false;
    CFormatText rich = m_input.Text();
    // An empty input is a no-op that still reports success.
    if (rich.GetText().empty())
        return true;
    if (rich.GetLength() > kMaxInput)
        rich.DelString(116, rich.GetLength() - 116);
    // The run list is packed into record bytes that travel with the plain text to SendChat.
    const std::vector<uint8_t> packed = PackRecordBytes(rich.GetItems());
    // Text made only of blanks is not sent: the player sees a hint and the input is cleared.
    if (Trimmed(rich.GetText()).empty()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(kHintBlankLine);
        m_input.Clear();
        return true;
    }
    if (IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr)
        hero->SendChat(7, rich.GetText().c_str(), packed.data(), static_cast<int32_t>(packed.size()), nullptr,
                       static_cast<uint32_t>(m_nPartnerId));
    m_input.Clear();
    return true;
}

bool CTalkFrame::OnShortcut2() {
    // Returns true even when nothing happens, so the shortcut counts as handled.
    if (!InputHasFocus() || !m_pWndMgr)
        return true;
    // The face picker belongs to the chat input; it is placed beside the face button.
    CBaseDlg* faces = m_pWndMgr->GetDlg(L"ChatFaceFrame", true);
    CEGUI::Window* button = Child("FaceButton");
    if (auto* picker = dynamic_cast<CChatFaceFrame*>(faces))
        picker->SetTarget(2, static_cast<uint32_t>(m_nPartnerId));
    if (faces && faces->GetRootWindow() && button) {
        CEGUI::Window* pick = faces->GetRootWindow();
        const CEGUI::Rectf at = button->getUnclippedOuterRect().get();
        const float w = pick->getPixelSize().d_width;
        const float h = pick->getPixelSize().d_height;
        // Falls back to 800x600 when no GUI manager can report the screen size.
        uint32_t sw = 800, sh = 600;
        if (m_pGuiMgr)
            m_pGuiMgr->GetScreenSize(&sw, &sh);
        // The picker's right edge meets the button's left edge and its top lines up with the
        // button; if it would pass the bottom of the screen it moves up by its own height. With sh
        // 600, top 500 and h 150, 650 > 600, so y becomes 350.
        float y = at.top();
        if (y + h > static_cast<float>(sh))
            y -= h;
        pick->setPosition(CEGUI::UVector2(CEGUI::UDim(0, at.left() - w), CEGUI::UDim(0, y)));
    }
    m_pWndMgr->ToggleFrame(L"ChatFaceFrame");
    return true;
}

void CTalkFrame::InsertFace() {
    auto* picker = m_pWndMgr ? dynamic_cast<CChatFaceFrame*>(m_pWndMgr->GetDlg(L"ChatFaceFrame", false)) : nullptr;
    if (!picker)
        return;
    // The click on the picker took the focus from the input: it goes back first.
    FocusInput();
    std::wstring text;
    const STRU_FORMAT_IMAGE face = MakeFaceRun(picker->GetFaceIndex(), text);
    // The face goes in at the caret, not at the end, unlike pet links.
    m_input.InsertRun(face, text, false);
    // Brings the talk window back in front of the picker after the face is inserted.
    if (m_pRootWnd)
        m_pRootWnd->moveToFront();
}

void CTalkFrame::InsertItemLink(uint32_t itemDataId, const STRU_ITEM_EXT_INFO* record) {
    if (!record || !InputHasFocus())
        return;
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(itemDataId)) : nullptr;
    // Nothing is inserted without item data, tip data or a name, since the name forms the visible
    // text.
    if (!data || !data->GetTipData() || !data->GetName())
        return;
    // Attribute 4 gives the quality, clamped to 0..5 before it picks the colour; a quality of 7
    // uses the colour of 5.
    const int32_t quality = LookupAttrib(4, data->GetExtData());
    STRU_FORMAT_ITEM_LINK link;
    if (!MakeItemLinkRun(itemDataId, *record, GetItemQualityColour(static_cast<uint8_t>(std::clamp(quality, 0, 5))),
                         link))
        return;
    m_input.InsertRun(link, L"[" + std::wstring(data->GetName()) + L"]", false);
}

void CTalkFrame::InsertPetLink(const STRU_CHAT_CONTENT* record) {
    // Past two pet links in the input, further ones are ignored.
    if (!record || m_input.CountRuns(FORMAT_PET_LINK) >= 2 || !InputHasFocus())
        return;
    STRU_FORMAT_PET_LINK link;
    if (!MakePetLinkRun(*record, kPetLinkColour, link))
        return;
    // The name array may lack a terminator, so its length is bounded by the array size.
    const size_t n = BoundedLength(record->header.szName, std::size(record->header.szName));
    m_input.InsertRun(link, L"[" + std::wstring(record->header.szName, n) + L"]", true);
}

void CTalkFrame::AppendLine(const std::wstring& speaker, int64_t time, const std::wstring& text,
                            const FormatItemList& runs, bool own) {
    if (!m_pTalkList)
        return;
    bool ok = false;
    // A time of 0 means the line is stamped with the current clock; a failed conversion prints
    // 00:00:00.
    const std::tm at = LocalTime(time == 0 ? static_cast<int64_t>(std::time(nullptr)) : time, ok);
    wchar_t clock[16] = {};
    std::swprintf(clock, 16, L"%02d:%02d:%02d", ok ? at.tm_hour : 0, ok ? at.tm_min : 0, ok ? at.tm_sec : 0);
    m_pTalkList->BeginNewParagraph();
    CEGUI::STRU_RICH_ITEM head;
    head.colour = own ? kOwnColour : kPartnerColour;
    head.size = 9;
    head.effectColour = 0xFF000000;
    // The header line is speaker, a space, the clock and a newline, in the own or partner colour
    // at size 9.
    m_pTalkList->AppendFormatText(speaker + L" " + clock + L"\n", head);
    // The text keeps its runs; what they leave uncovered shows plain.
    const std::wstring before = m_pTalkList->StreamOut();
    std::vector<CEGUI::STRU_RICH_ITEM> items = ToRichItems(runs);
    for (CEGUI::STRU_RICH_ITEM& item : items) {
        // The item's user value is read as an index into `runs`; an out-of-range value gives no
        // source and no link.
        const STRU_FORMAT_TEXT* source = item.user < runs.size() ? runs[item.user] : nullptr;
        STRU_FORMAT_TEXT* copy = source && CEGUI::IsRichLinkType(item.type) ? CloneFormatItem(source) : nullptr;
        if (copy) {
            // Each link run gets a fresh key and a clone owned by m_links; the caller frees `runs`
            // afterwards, so the clone is what OnTalkLinkClicked later finds by this key.
            item.user = m_nextLink++;
            m_links[item.user].reset(copy);
        }
    }
    // With no runs at all, one plain run covers the whole text so it still shows.
    if (items.empty()) {
        CEGUI::STRU_RICH_ITEM run;
        run.colour = 0xFFFAF7DD;
        run.length = static_cast<uint32_t>(text.size());
        items.push_back(run);
    }
    m_pTalkList->StreamIn(text, items, static_cast<int>(before.size()));
    CEGUI::STRU_RICH_ITEM tail;
    tail.colour = 0;
    m_pTalkList->AppendFormatText(L"\n", tail);
    m_pTalkList->EndNewParagraph();
    // Scrolls down a line at a time until the last line is the first visible one; the break stops
    // the loop when a scroll no longer moves, so it cannot spin forever.
    while (m_pTalkList->GetLineCount() > 0 &&
           m_pTalkList->GetFirstVisibleLine() + 1 < m_pTalkList->GetLineCount()) {
        const size_t first = m_pTalkList->GetFirstVisibleLine();
        m_pTalkList->ScrollToLineDown();
        if (m_pTalkList->GetFirstVisibleLine() == first)
            break;
    }
}

void CTalkFrame::ShowPendingMessages() {
    IFriendMgr* friends = m_pGameCore ? m_pGameCore->GetFriendMgr() : nullptr;
    std::vector<STRU_PRIVATE_MSG>* pending = friends ? friends->GetPendingMessages() : nullptr;
    if (!pending)
        return;
    // Only messages from this partner are shown and removed; others stay waiting for their own
    // talk window.
    for (auto it = pending->begin(); it != pending->end();) {
        // A copy is taken so nothing below reads through the iterator once the entry is removed
        // and erased.
        const STRU_PRIVATE_MSG copy = *it;
        if (static_cast<int32_t>(copy.senderId) != m_nPartnerId) {
            ++it;
            continue;
        }
        const STRU_FRIEND_ENTRY* contact = FindContact(m_nPartnerId);
        // A known contact's stored name is preferred over the name sent with the message; both are
        // bounded to 12 characters.
        std::wstring name = contact ? std::wstring(contact->name, BoundedLength(contact->name, 12))
                                    : std::wstring(copy.senderName, BoundedLength(copy.senderName, 12));
        FormatItemList runs;
        // The loader takes a block led by a 4-byte length, so one is rebuilt: a formatLength of 20
        // makes a 24-byte block whose first 4 bytes hold 20. Lengths outside 1..768 give no runs.
        if (copy.formatLength > 0 && copy.formatLength <= 768) {
            std::vector<uint8_t> block(4 + static_cast<size_t>(copy.formatLength));
            const int32_t length = copy.formatLength;
            std::memcpy(block.data(), &length, 4);
            std::memcpy(block.data() + 4, copy.formats, static_cast<size_t>(length));
            LoadFormatItemsFromBuffer(block.data(), block.size(), runs);
        }
        RecolourRuns(runs, 0xFFFAF7DD);
        // Partner lines are shown with the time they were sent and their text bounded to 117
        // characters.
        AppendLine(name, copy.time, std::wstring(copy.text, BoundedLength(copy.text, 117)), runs, false);
        ClearPointerVector(runs);
        friends->RemovePendingMessage(copy);
        // erase returns the next entry, so the loop goes on without stepping the iterator.
        it = pending->erase(it);
        // The last waiting message has been seen: the friend button stops flashing.
        if (pending->empty())
            if (CTalkWndMgr* mgr = GetTalkWndMgr())
                mgr->ClearFriendAlarm();
    }
}

void CTalkFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    (void)lParam;
    // A new line on the private channel whose target is this partner is the player's own line,
    // shown with own set and the current time.
    if (id == MSG_2009DF && wParam == 7) {
        IChatMgr* chat = m_pGameCore ? m_pGameCore->GetChatMgr() : nullptr;
        IChatChannel* channel = chat ? chat->GetChannel(IChatMgr::kPrivateLines) : nullptr;
        IChatMessage* line = channel ? channel->GetLastMessage() : nullptr;
        if (!line || static_cast<int32_t>(line->GetTargetId()) != m_nPartnerId || !line->GetText())
            return;
        FormatItemList runs;
        if (const uint8_t* packed = line->GetFormatText()) {
            int32_t length = 0;
            std::memcpy(&length, packed, 4);
            // The 4-byte length must be within 1..768 before the runs are read; otherwise the line
            // shows plain.
            if (length > 0 && length <= 768)
                LoadFormatItemsFromBuffer(packed, 4 + static_cast<size_t>(length), runs);
        }
        RecolourRuns(runs, 0xFFFAF7DD);
        AppendLine(line->GetSpeakerName() ? line->GetSpeakerName() : L"", 0, line->GetText(), runs, true);
        ClearPointerVector(runs);
    } else if (id == kMsgCloseTalk) {
        // The game names the talk to close by its partner id.
        if (static_cast<int32_t>(static_cast<uint32_t>(wParam)) == m_nPartnerId)
            OnCloseClicked(CEGUI::EventArgs());
    } else if (id == MSG_200446) {
        // Passing false keeps the reply from asking again.
        TryShowPortrait(false);
    } else if (id == MSG_MSGBOX_ANSWER && wParam == kEraseTag) {
        // The answer subscription lasts only while the erase question is open; the first answer
        // carrying this tag ends it, and only answer value 2 erases.
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        if (lParam == 2)
            EraseHistory();
    }
}

bool CTalkFrame::OnClose(const CEGUI::EventArgs&) {
    IChatMgr* chat = m_pGameCore ? m_pGameCore->GetChatMgr() : nullptr;
    // The talk is ended in both the chat channel and the friend manager before the window manager
    // closes it, and this object is not used after that call.
    if (IChatChannel* channel = chat ? chat->GetChannel(IChatMgr::kPrivateLines) : nullptr)
        channel->EndTalk(static_cast<uint32_t>(m_nPartnerId));
    if (IFriendMgr* friends = m_pGameCore ? m_pGameCore->GetFriendMgr() : nullptr)
        friends->EndTalk(static_cast<uint32_t>(m_nPartnerId));
    if (CTalkWndMgr* mgr = GetTalkWndMgr())
        mgr->CloseTalk(static_cast<uint32_t>(m_nPartnerId));  // deletes this window later
    return true;
}

bool CTalkFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

void CTalkFrame::CloseFacePicker() {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"ChatFaceFrame", false))
        m_pWndMgr->ShowFrame(L"ChatFaceFrame", false, true);
}

bool CTalkFrame::OnHidden(const CEGUI::EventArgs&) {
    CloseFacePicker();
    // Returning false leaves the hidden event unhandled by this window.
    return false;
}

bool CTalkFrame::OnMinClicked(const CEGUI::EventArgs&) {
    CloseFacePicker();
    if (CTalkWndMgr* mgr = GetTalkWndMgr())
        mgr->SetTalkState(static_cast<uint32_t>(m_nPartnerId), 1);
    return true;
}

bool CTalkFrame::OnSendClicked(const CEGUI::EventArgs&) {
    FocusInput();
    Send();
    return true;
}

bool CTalkFrame::OnFaceClicked(const CEGUI::EventArgs&) {
    FocusInput();
    return OnShortcut2();
}

bool CTalkFrame::OnInputKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    // Only Return and numpad Enter send; other keys are left to the box.
    if (!key || (key->scancode != CEGUI::Key::Return && key->scancode != CEGUI::Key::NumpadEnter))
        return false;
    // Ctrl with Enter is left to the box and does not send.
    if (key->sysKeys & CEGUI::Control)
        return false;
    Send();
    return true;
}

bool CTalkFrame::OnActivated(const CEGUI::EventArgs& args) { return OnRootActivated(args); }

bool CTalkFrame::OnRootActivated(const CEGUI::EventArgs&) {
    FocusInput();
    // The portrait is retried on each activation until one has been shown.
    if (!m_bPortraitShown)
        TryShowPortrait();
    return true;
}

void CTalkFrame::TryShowPortrait(bool ask) {
    if (!m_pSlot || m_nPartnerId == -1 || !m_pGameCore)
        return;
    IPlayerMgr* players = m_pGameCore->GetPlayerMgr();
    IPlayer* partner = players ? players->GetPlayer(static_cast<uint32_t>(m_nPartnerId)) : nullptr;
    if (!partner) {
        if (!ask)
            return;
        // Not in view: the answer to the request comes back as MSG_200446.
        if (IHero* hero = m_pGameCore->GetHero())
            hero->SetSeeInfo(false);
        if (IRequestSender* sender = m_pGameCore->GetRequestSender())
            sender->RequestPlayerInfo(static_cast<uint32_t>(m_nPartnerId));
        return;
    }
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    const STRU_HEAD_PICTURE* picture = data ? data->GetHeadPicture(partner->GetHeadPicId()) : nullptr;
    if (!picture)
        return;
    std::wstring file = picture->file;
    // A leading backslash is dropped, e.g. L"\\face\\a.png" becomes L"face\\a.png"; a name that is
    // empty afterwards shows nothing.
    if (!file.empty() && file[0] == L'\\')
        file.erase(0, 1);
    if (file.empty())
        return;
    try {
        // The flag follows the result, so a failed load is retried on the next activation; the
        // picture is scaled by 0.75 on both axes.
        m_bPortraitShown =
            SetImageFromFile(file, 0, 0, picture->areaRight, picture->areaBottom, m_pSlot, true, 0.75f, 0.75f);
    } catch (const std::exception& e) {
        // An unreadable picture leaves the slot empty; the next activation tries again.
        Log("GuiMgr - portrait of %d not shown: %s", m_nPartnerId, e.what());
    }
}

bool CTalkFrame::OnInputTextChanged(const CEGUI::EventArgs&) {
    m_input.OnBoxChanged();
    return false;
}

bool CTalkFrame::OnTalkLinkClicked(const CEGUI::EventArgs& args) {
    const auto* click = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // Only left clicks are handled; other buttons return false.
    if (!click || click->button != CEGUI::LeftButton)
        return false;
    const CEGUI::Vector2f mouse = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    // Any open chat tips are closed at the mouse position before a link acts.
    CloseChatTips(mouse.d_x, mouse.d_y);
    auto found = m_links.find(click->item.user);
    if (found == m_links.end())
        return true;
    const bool control = (click->sysKeys & CEGUI::Control) != 0;
    // The clone's dynamic type chooses the handler; Ctrl held is passed through as `control`.
    if (const auto* item = dynamic_cast<const STRU_FORMAT_ITEM_LINK*>(found->second.get()))
        ClickItemLink(*item, control, mouse.d_x, mouse.d_y);
    else if (const auto* pet = dynamic_cast<const STRU_FORMAT_PET_LINK*>(found->second.get()))
        ClickPetLink(*pet, control);
    return true;
}

bool CTalkFrame::OnRootMouseMoved(const CEGUI::EventArgs&) {
    CCursorMgr* cursor = m_pGuiMgr ? m_pGuiMgr->GetCursorMgr() : nullptr;
    const int32_t type = cursor ? cursor->GetCursorType() : 0;
    // For the listed cursor types the current operation is kept; any other cursor cancels it as
    // the mouse moves over the window.
    if (type == 9 || type == 11 || type == 12 || type == 13 || type == 38 || type == 45)
        return false;
    CancelCurrentOperation();
    return false;
}

// --- record view ------------------------------------------------------------------------------

bool CTalkFrame::IsRecordViewOpen() const {
    CEGUI::Window* view = Child("RecordTextBG");
    return view && view->isVisible();
}

void CTalkFrame::OpenRecords() {
    // The old store is released first, so a failed open leaves m_pRecords null and the record
    // buttons then do nothing.
    m_pRecords.reset();
    try {
        m_pRecords = std::make_unique<CChatRecFile>(CTalkWndMgr::OwnerText(), m_strPartnerName);
    } catch (const std::exception& e) {
        Log("GuiMgr - chat history of %ls not opened: %s", m_strPartnerName.c_str(), e.what());
    }
}

bool CTalkFrame::OnRecordClicked(const CEGUI::EventArgs&) {
    CEGUI::Window* view = Child("RecordTextBG");
    if (!view || !m_pRootWnd)
        return true;
    const CEGUI::USize size = m_pRootWnd->getSize();
    // The view toggles, and the window height shrinks or grows by kRecordHeight to match.
    if (view->isVisible()) {
        view->setVisible(false);
        m_pRootWnd->setHeight(size.d_height - CEGUI::UDim(0, kRecordHeight));
        return true;
    }
    view->setVisible(true);
    m_pRootWnd->setHeight(size.d_height + CEGUI::UDim(0, kRecordHeight));
    // The store is reopened each time the view is shown, then its highest page is shown; with 0 or
    // 1 page that is page 0.
    OpenRecords();
    const int32_t pages = m_pRecords ? m_pRecords->GetPageCount() : 0;
    ShowRecordPage(pages < 2 ? 0 : pages - 1);
    return true;
}

void CTalkFrame::ShowRecordPage(int32_t page) {
    m_nRecordPage = page;
    if (m_pRecordList)
        m_pRecordList->resetList();
    for (CEGUI::ListboxTextItem* item : m_recordItems)
        delete item;
    m_recordItems.clear();
    const int32_t pages = m_pRecords ? m_pRecords->GetPageCount() : 0;
    if (m_pRecords && m_pRecordList) {
        // Records of the page are listed from the last index down to the first.
        for (int32_t k = m_pRecords->GetPageRecordCount(page); k >= 1; --k) {
            STRU_CHAT_RECORD record;
            if (!m_pRecords->ReadRecord(page, k - 1, record))
                continue;
            int64_t stamp = record.time;
            // Stamps below zero or above this bound are shown as 0.
            if (stamp < 0 || stamp > 0x793406FFFLL)
                stamp = 0;
            bool ok = false;
            const std::tm at = LocalTime(stamp, ok);
            wchar_t line[768] = {};
            std::swprintf(line, 768, L"%04d-%02d-%02d %02d:%02d:%02d  (%ls)\n%ls", ok ? at.tm_year + 1900 : 0,
                          ok ? at.tm_mon + 1 : 0, ok ? at.tm_mday : 0, ok ? at.tm_hour : 0, ok ? at.tm_min : 0,
                          ok ? at.tm_sec : 0, record.name, record.text);
            // The items are kept in m_recordItems and deleted by this class after the list is
            // reset.
            auto* item = new CSelectListBoxItem_ManualDelete(ToGuiString(line));
            m_recordItems.push_back(item);
            m_pRecordList->addItem(item);
        }
    }
    const bool several = pages > 1;
    // Top and Left move toward the highest page index and are disabled there; Right and Bottom
    // move toward 0 and are disabled there.
    const bool newest = page >= pages - 1;
    const bool oldest = page <= 0;
    const std::pair<const char*, bool> buttons[] = {{"RecordTextBG/TopButton", several && !newest},
                                                    {"RecordTextBG/LeftButton", several && !newest},
                                                    {"RecordTextBG/RightButton", several && !oldest},
                                                    {"RecordTextBG/BottomButton", several && !oldest}};
    for (const auto& [name, enabled] : buttons)
        if (CEGUI::Window* button = Child(name))
            button->setEnabled(enabled);
    if (CEGUI::Window* label = Child("RecordTextBG/RecordPage"))
        label->setText(ToGuiString(std::to_wstring(pages == 0 ? 0 : pages - page) + L"/" + std::to_wstring(pages)));
}

bool CTalkFrame::OnTopClicked(const CEGUI::EventArgs&) {
    const int32_t pages = m_pRecords ? m_pRecords->GetPageCount() : 0;
    ShowRecordPage(pages > 0 ? pages - 1 : 0);
    return true;
}

bool CTalkFrame::OnLeftClicked(const CEGUI::EventArgs&) {
    const int32_t pages = m_pRecords ? m_pRecords->GetPageCount() : 0;
    if (pages <= 1)
        return true;
    // Left steps to a higher index, clamped to the last page; with one page or none it does
    // nothing.
    ShowRecordPage(std::min(m_nRecordPage + 1, pages - 1));
    return true;
}

bool CTalkFrame::OnRightClicked(const CEGUI::EventArgs&) {
    // Right steps to a lower index, clamped at 0.
    ShowRecordPage(std::max(m_nRecordPage - 1, 0));
    return true;
}

bool CTalkFrame::OnBottomClicked(const CEGUI::EventArgs&) {
    ShowRecordPage(0);
    return true;
}

bool CTalkFrame::OnEraseClicked(const CEGUI::EventArgs&) {
    if (!m_pRecords)
        return true;
    // The whole history goes: the player confirms first.
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
    // Erasing waits for the answer, which reaches OnMessage with kEraseTag.
    ShowMsgBoxNoArgs(kEraseQuestion, kEraseTag);
    return true;
}

void CTalkFrame::EraseHistory() {
    if (!m_pRecords)
        return;
    // The two paths are read before the store is released, and the store is released before
    // RemovePair removes the pair.
    const std::wstring index = m_pRecords->GetIndexPath();
    const std::wstring data = m_pRecords->GetDataPath();
    m_pRecords.reset();
    CChatRecFile::RemovePair(index, data);
    if (m_pRecordList)
        m_pRecordList->resetList();
    for (CEGUI::ListboxTextItem* item : m_recordItems)
        delete item;
    m_recordItems.clear();
    // A fresh store is opened after removal, so the view keeps working with an empty history.
    OpenRecords();
}

bool CTalkFrame::OnRecordDoubleClick(const CEGUI::EventArgs&) {
    CEGUI::ListboxItem* item = m_pRecordList ? m_pRecordList->getFirstSelectedItem() : nullptr;
    if (!item || !m_pInput)
        return true;
    std::wstring text = FromGuiString(item->getText());
    // The selected line is cut to kMaxInput and then to the room left, e.g. an input of 100
    // characters leaves 17.
    text = text.substr(0, std::min<size_t>(text.size(), kMaxInput));
    // What the input has room for goes in.
    const size_t room = kMaxInput - std::min<size_t>(kMaxInput, m_input.Text().GetLength());
    STRU_FORMAT_TEXT plain;
    plain.colour = 0xFFFFFFFF;
    m_input.InsertRun(plain, text.substr(0, room), false);
    return true;
}

}  // namespace KZ
