/*
 * Keeps one CTalkStatus per partner in a list and reacts to the publisher's private-message, link
 * and shown-line messages. A private message on channel 7 notifies the sender's open talk and is
 * written to the history file. When the sender has no open talk, it also sets the friend-button
 * alarm and posts a coloured notice to the friend bubble manager. Lines shown on the private
 * channel are written to history too. SetPublisher must be called for any of this to arrive.
 */
#include "frames/chat/TalkWndMgr.h"

#include <algorithm>
#include <cstring>

#include "Mgr/GuiMgr.h"
#include "brunnet/Brunnet.h"
#include "Mgr/MsgIds.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/chat/ChatRecFile.h"
#include "frames/chat/TalkFrame.h"
#include "frames/chat/TalkRuns.h"
#include "frames/chat/TalkStatus.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/DebugLog.h"
#include "quenby/Chat.h"
#include "quenby/GameCore.h"
#include "quenby/WorldLogic.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"

namespace KZ {
namespace {

constexpr const char* kFriendButton = "FuncBar2Frame/FriendButton";

IGameCore* Core() { return GetGlobalGameCore(); }

// Friends are searched first, then the blacklist, then temporary contacts, and the first hit wins;
// null comes back when the game core or its friend manager is missing.
const STRU_FRIEND_ENTRY* FindContact(uint32_t id) {
    IFriendMgr* friends = Core() ? Core()->GetFriendMgr() : nullptr;
    if (!friends)
        return nullptr;
    if (const STRU_FRIEND_ENTRY* e = friends->FindFriend(id))
        return e;
    if (const STRU_FRIEND_ENTRY* e = friends->FindBlacklisted(id))
        return e;
    return friends->FindTempContact(id);
}

void SetFriendButtonAlarm(bool on) {
    if (CEGUI::Window* button = CEGUI::CWindowMgr::GetWindow(kFriendButton))
        CEGUI::CWindowExt::SetAlarm(button, on, 7, false);
}

}  // namespace

CTalkWndMgr* GetTalkWndMgr() {
    CGuiMgr* gui = CGuiMgr::GetInstance();
    return gui ? gui->GetTalkWndMgr() : nullptr;
}

CTalkWndMgr::~CTalkWndMgr() {
    if (m_pPublisher)
        m_pPublisher->UnsubscribeAll(this);
    for (CTalkStatus* talk : m_talks)
        delete talk;
    m_talks.clear();
}

std::wstring CTalkWndMgr::OwnerText() {
    IHero* hero = Core() ? Core()->GetHero() : nullptr;
    const STRU_PLAYER_INFO* info = hero ? hero->GetPlayerInfo() : nullptr;
    return info ? std::wstring(info->ownerText, BoundedLength(info->ownerText, 40)) : std::wstring();
}

void CTalkWndMgr::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (!publisher)
        return;
    publisher->Subscribe(kMsgPrivateMessage, this);
    publisher->Subscribe(MSG_200B15, this);
    publisher->Subscribe(MSG_200B17, this);
    publisher->Subscribe(MSG_2009DF, this);
}

CTalkStatus* CTalkWndMgr::FindTalk(uint32_t partnerId) const {
    for (CTalkStatus* talk : m_talks)
        if (talk->GetContact() && static_cast<uint32_t>(talk->GetContact()->playerId) == partnerId)
            return talk;
    return nullptr;
}

CTalkFrame* CTalkWndMgr::FindTalkFrame(uint32_t partnerId) const {
    CTalkStatus* talk = FindTalk(partnerId);
    return talk ? talk->GetTalkFrame() : nullptr;
}

// A partner unknown to the friend manager opens nothing, and an existing talk is shown again and
// notified instead of a second one being made.
void CTalkWndMgr::OpenTalk(uint32_t partnerId, bool /*flag*/) {
    const STRU_FRIEND_ENTRY* contact = FindContact(partnerId);
    if (!contact)
        return;
    if (CTalkStatus* talk = FindTalk(partnerId)) {
        talk->SetState(0);
        talk->Notify();
        return;
    }
    auto* talk = new CTalkStatus;
    talk->SetContact(contact);
    // The bubble index is the talk count before this one is added, so the first talk gets 0 and
    // the third gets 2.
    talk->Init(m_pPublisher, static_cast<int32_t>(m_talks.size()));
    talk->SetState(0);
    talk->Notify();
    m_talks.push_back(talk);
}

void CTalkWndMgr::CloseTalk(uint32_t partnerId) {
    for (auto it = m_talks.begin(); it != m_talks.end(); ++it)
        if ((*it)->GetContact() && static_cast<uint32_t>((*it)->GetContact()->playerId) == partnerId) {
            CTalkStatus* talk = *it;
            // The talk is taken out of the list before it is deleted, and only the first match is
            // closed.
            m_talks.erase(it);
            delete talk;
            return;
        }
}

void CTalkWndMgr::SetTalkState(uint32_t partnerId, uint8_t state) {
    for (CTalkStatus* talk : m_talks)
        if (talk->GetContact() && static_cast<uint32_t>(talk->GetContact()->playerId) == partnerId) {
            talk->SetState(state);
            // Every talk of the partner gets the state, but only a switch to the window state
            // notifies it.
            if (state == 0)
                talk->Notify();
        }
}

void CTalkWndMgr::CloseAll() {
    for (CTalkStatus* talk : m_talks)
        delete talk;
    m_talks.clear();
}

void CTalkWndMgr::ClearFriendAlarm() {
    m_bFriendAlarm = false;
    SetFriendButtonAlarm(false);
}

void CTalkWndMgr::RecordLine(const std::wstring& contact, const std::wstring& speaker, const std::wstring& text) {
    try {
        CChatRecFile store(OwnerText(), contact);
        STRU_CHAT_RECORD record;
        record.SetName(speaker);
        record.SetText(text);
        store.AppendRecord(record);
    } catch (const std::exception& e) {
        // The line is not kept; the talk goes on.
        Log("GuiMgr - chat history of %ls not written: %s", contact.c_str(), e.what());
    }
}

void CTalkWndMgr::OnPrivateMessage(const STRU_PRIVATE_MSG* message) {
    if (!message || message->channel != 7)
        return;
    // The alarm is set first and cleared when any open talk belongs to the sender, so it stays on
    // only for a sender without a talk.
    m_bFriendAlarm = true;
    for (CTalkStatus* talk : m_talks)
        if (talk->GetContact() && static_cast<uint32_t>(talk->GetContact()->playerId) == message->senderId) {
            talk->Notify();
            m_bFriendAlarm = false;
        }
    const std::wstring text(message->text, BoundedLength(message->text, 117));
    const std::wstring name(message->senderName, BoundedLength(message->senderName, 12));
    if (Core())
        Core()->PassPrivateText(text.c_str(), static_cast<int32_t>(text.size()));
    // The sender's name serves as both the history contact and the speaker, and a nameless message
    // is not recorded.
    if (!name.empty())
        RecordLine(name, name, text);
    if (!m_bFriendAlarm)
        return;
    SetFriendButtonAlarm(true);
    std::wstring shown = text;
    // The notice is one line: newlines become ';', it reads "name:text", and it is cut to 767
    // characters.
    std::replace(shown.begin(), shown.end(), L'\n', L';');
    std::wstring notice = name + L":" + shown;
    if (notice.size() > 767)
        notice.resize(767);
    FormatItemList runs;
    // The head run spans the name and the colon: name "Ann" gives start 0 and length 4.
    auto* head = new STRU_FORMAT_TEXT;
    head->start = 0;
    head->length = static_cast<uint32_t>(name.size() + 1);
    head->colour = 0xFF6BEAC9;
    runs.push_back(head);
    FormatItemList own;
    // The message's format bytes are loaded only for lengths 1 to 768. A 4-byte copy of the length
    // is put in front of them to form the buffer that LoadFormatItemsFromBuffer reads.
    if (message->formatLength > 0 && message->formatLength <= 768) {
        std::vector<uint8_t> block(4 + static_cast<size_t>(message->formatLength));
        std::memcpy(block.data(), &message->formatLength, 4);
        std::memcpy(block.data() + 4, message->formats, static_cast<size_t>(message->formatLength));
        LoadFormatItemsFromBuffer(block.data(), block.size(), own);
    }
    RecolourRuns(own, 0xFFFAF7DD);
    // The message's own runs are laid end to end after the head. With name "Ann" and runs of
    // lengths 2 and 5, they start at 4 and 6, and at ends at 11.
    uint32_t at = static_cast<uint32_t>(name.size() + 1);
    for (STRU_FORMAT_TEXT* run : own) {
        run->start = at;
        at += run->length;
        runs.push_back(run);
    }
    // Without runs of its own, a single body run covers everything from the end of the head to the
    // end of the notice.
    if (own.empty()) {
        auto* body = new STRU_FORMAT_TEXT;
        body->start = at;
        body->length = static_cast<uint32_t>(notice.size()) - at;
        body->colour = 0xFFFAF7DD;
        runs.push_back(body);
    }
    CGuiMgr* gui = CGuiMgr::GetInstance();
    IHero* hero = Core() ? Core()->GetHero() : nullptr;
    // The notice is posted only when the interface manager, its friend bubble manager and the hero
    // all exist, and it is keyed by the hero's id.
    if (gui && gui->GetFriendBlebMgr() && hero) {
        STRU_BLEB_SENDER sender;
        sender.key = hero->GetId();
        sender.runs = runs;
        sender.text = notice;
        sender.kind = 0;
        gui->GetFriendBlebMgr()->AddBleb(sender);
    }
    // Every run in the list, the loaded ones included, is released by ClearPointerVector after
    // AddBleb.
    ClearPointerVector(runs);
}

void CTalkWndMgr::OnLineShown() {
    // The last message of the private-lines channel is taken as the line just shown. It is
    // recorded under the name of the contact it targets, and a missing speaker or text is written
    // as empty text.
    IChatMgr* chat = Core() ? Core()->GetChatMgr() : nullptr;
    IChatChannel* channel = chat ? chat->GetChannel(IChatMgr::kPrivateLines) : nullptr;
    IChatMessage* line = channel ? channel->GetLastMessage() : nullptr;
    if (!line)
        return;
    const STRU_FRIEND_ENTRY* contact = FindContact(line->GetTargetId());
    if (!contact)
        return;
    const std::wstring name(contact->name, BoundedLength(contact->name, 12));
    if (!name.empty())
        RecordLine(name, line->GetSpeakerName() ? line->GetSpeakerName() : L"", line->GetText() ? line->GetText() : L"");
}

void CTalkWndMgr::OnMessage(uint32_t id, uintptr_t wParam, uintptr_t lParam) {
    switch (id) {
    case kMsgPrivateMessage:
        OnPrivateMessage(reinterpret_cast<const STRU_PRIVATE_MSG*>(lParam));
        break;
    case MSG_2009DF:
        if (wParam == 7)
            OnLineShown();
        break;
    case MSG_200B15:
    case MSG_200B17:
        // Every talk in window state is offered the link; only an input with the focus takes it.
        for (CTalkStatus* talk : m_talks) {
            CTalkFrame* frame = talk->GetState() == 0 ? talk->GetTalkFrame() : nullptr;
            if (!frame)
                continue;
            if (id == MSG_200B15)
                frame->InsertItemLink(static_cast<uint32_t>(wParam), reinterpret_cast<const STRU_ITEM_EXT_INFO*>(lParam));
            else
                frame->InsertPetLink(reinterpret_cast<const STRU_CHAT_CONTENT*>(lParam));
        }
        break;
    default:
        break;
    }
}

}  // namespace KZ
