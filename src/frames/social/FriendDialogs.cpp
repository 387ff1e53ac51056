/*
 * Two friend-system dialogs. The add-friend answer dialog queues each friend request that arrives
 * through its subscribed message and shows the oldest one. Each button click answers that request
 * through the friend manager, drops it and shows the next one, and the dialog hides once the queue
 * is empty. The blacklist dialog reads either a player id or a name from its input, chosen by the
 * first radio button, and passes it to the friend manager.
 */
#include "frames/social/FriendDialogs.h"

#include <CEGUI/CEGUI.h>

#include <cstdlib>
#include <cstring>

#include "public/Trevalle/Basefun.h"
#include "quenby/GameCore.h"
#include "quenby/WorldLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// The message whose lParam points at a raw friend request. SetPublisher subscribes the answer
// dialog to it.
constexpr uint32_t kMsgFriendRequest = 0x200B0C;
// The copy loop in OnMessage stops at this count or at the first zero character, whichever comes
// first.
constexpr size_t kNameChars = 12;
}  // namespace

// ---- "AddFriendAppFrame" -------------------------------------------------------------------

IFriendMgr* CAddFriendAppFrame::Friends() const { return m_pGameCore ? m_pGameCore->GetFriendMgr() : nullptr; }

bool CAddFriendAppFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    const std::pair<const char*, bool (CAddFriendAppFrame::*)(const CEGUI::EventArgs&)> buttons[] = {
        {"AddFriendAppFrame/AcceptButton", &CAddFriendAppFrame::OnAcceptClicked},
        {"AddFriendAppFrame/AcceptAppButton", &CAddFriendAppFrame::OnAcceptAndAddClicked},
        {"AddFriendAppFrame/RefuseButton", &CAddFriendAppFrame::OnRefuseClicked}};
    // A button missing from the layout is skipped, and Create still succeeds.
    for (const auto& button : buttons)
        if (CEGUI::Window* w = GetChildWindow(button.first))
            AddConnection(w->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(button.second, this)));
    CenterOnScreen();
    return true;
}

void CAddFriendAppFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(kMsgFriendRequest, this);
}

void CAddFriendAppFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Other messages, and a request with a null lParam, get only the base-class handling.
    if (id != kMsgFriendRequest || !lParam)
        return;
    // {player id; the name from byte 4}: at most 12 characters are taken, read unaligned.
    const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
    STRU_FRIEND_REQUEST request;
    std::memcpy(&request.playerId, bytes, 4);
    for (size_t n = 0; n < kNameChars; ++n) {
        wchar_t c = 0;
        // The character is copied with memcpy because it may be unaligned. Character n starts at
        // byte 4 + n*sizeof(wchar_t); with a 2-byte wchar_t, the third character (n = 2) lies in
        // bytes 8 and 9.
        std::memcpy(&c, bytes + 4 + n * sizeof(wchar_t), sizeof(wchar_t));
        if (!c)
            break;
        request.name[n] = c;
    }
    m_requests.push_back(request);
    ShowFrontRequest();
}

void CAddFriendAppFrame::ShowFrontRequest() {
    // A request that arrives before Create stays queued, but nothing is shown for it here.
    if (m_requests.empty() || !m_bCreated)
        return;
    const STRU_FRIEND_REQUEST& front = m_requests.front();
    if (CEGUI::Window* ask = GetChildWindow("AddFriendAppFrame/AcceptAppButton")) {
        ask->setVisible(true);
        IFriendMgr* friends = Friends();
        // The accept-and-add button stays hidden when the sender is already on the friend list.
        if (friends && friends->FindFriend(static_cast<uint32_t>(front.playerId)))
            ask->setVisible(false);
    }
    if (CEGUI::Window* caption = GetChildWindow("AddFriendAppFrame/Caption"))
        caption->setProperty("Text", ToGuiString(std::wstring(front.name) + L"想加你为好友"));
}

void CAddFriendAppFrame::AnswerFront(Answer answer) {
    // A click with nothing queued only hides the dialog.
    if (m_requests.empty()) {
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"AddFriendAppFrame");
        return;
    }
    const uint32_t id = static_cast<uint32_t>(m_requests.front().playerId);
    if (IFriendMgr* friends = Friends()) {
        // Both accept buttons send kAccept. Accept-and-add also sends an add request back to the
        // same id.
        friends->AnswerFriendRequest(id, answer == kAnswerRefuse ? kRefuse : kAccept);
        if (answer == kAnswerAcceptAndAdd)
            friends->RequestAddFriend(id, 0);
    }
    // The answered request is popped before ShowFrontRequest so that the next one takes its place.
    // The dialog hides only after the last request is answered.
    m_requests.pop_front();
    if (m_requests.empty() && m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"AddFriendAppFrame");
    ShowFrontRequest();
}

bool CAddFriendAppFrame::OnAcceptClicked(const CEGUI::EventArgs&) {
    AnswerFront(kAnswerAccept);
    return true;
}

bool CAddFriendAppFrame::OnAcceptAndAddClicked(const CEGUI::EventArgs&) {
    AnswerFront(kAnswerAcceptAndAdd);
    return true;
}

bool CAddFriendAppFrame::OnRefuseClicked(const CEGUI::EventArgs&) {
    AnswerFront(kAnswerRefuse);
    return true;
}

// ---- "AddBlackFrame" -----------------------------------------------------------------------

bool CAddBlackFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // With Radio1 selected by default, the input is read as an id unless the user picks the other
    // option.
    if (auto* byId = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("AddBlackFrame/Radio1")))
        byId->setSelected(true);
    if (CEGUI::Window* ok = GetChildWindow("AddBlackFrame/OkButton"))
        AddConnection(ok->subscribeEvent(CEGUI::Window::EventMouseClick,
                                         CEGUI::Event::Subscriber(&CAddBlackFrame::OnOkClicked, this)));
    CenterOnScreen();
    return true;
}

bool CAddBlackFrame::OnShown(const CEGUI::EventArgs& args) {
    CBaseDlg::OnShown(args);
    // Every show empties the input and activates it.
    ClearInput();
    return true;
}

void CAddBlackFrame::ClearInput() {
    CEGUI::Window* input = GetChildWindow("AddBlackFrame/Input");
    if (!input)
        return;
    input->setText("");
    if (!input->isActive())
        input->activate();
}

bool CAddBlackFrame::OnOkClicked(const CEGUI::EventArgs&) {
    // The dialog hides before the input is read, so an empty input still closes it; in that case
    // the handler returns false and nothing is sent.
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"AddBlackFrame");
    CEGUI::Window* input = GetChildWindow("AddBlackFrame/Input");
    const std::wstring text = input ? FromGuiString(input->getText()) : std::wstring();
    if (text.empty())
        return false;
    const auto* byId = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("AddBlackFrame/Radio1"));
    int32_t playerId = -1;
    wchar_t name[41] = {};
    // In id mode, " -12ab" gives -12 and "abc" gives 0, and name stays all zeros.
    if (byId && byId->isSelected()) {
        // Read the way the C library reads a number: blanks, a sign, digits; 0 when none.
        // Out-of-range numbers wrap to 32 bits instead of being undefined.
        playerId = static_cast<int32_t>(std::strtol(WideToGbk(text).c_str(), nullptr, 10));
    } else {
        // In name mode, at most 40 characters are copied into the 41-element zeroed array, so the
        // name stays zero-terminated. playerId stays -1.
        text.copy(name, 40);
    }
    if (IFriendMgr* friends = m_pGameCore ? m_pGameCore->GetFriendMgr() : nullptr)
        friends->AddToBlacklist(playerId, name);
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"AddBlackFrame");
    return true;
}

}  // namespace KZ
