/*
 * Right-click menus are built on this base, which hides itself when its root loses activation.
 * HideMenu and OnHidden both lead to LeaveShownSet, which takes the frame out of the window
 * manager's shown set and sends the hidden notice once. A confirmation keeps its callback with a
 * fresh tag, and OnMessage runs it only when an answer carries that tag. The helpers behind the
 * items read the game core, the menu logic and the friend service, and each yields a neutral
 * result (null, false, 0 or nothing done) when a service is missing.
 */
#include "frames/common/BasePopMenu.h"

#include "frames/chat/TalkWndMgr.h"

#include <CEGUI/CEGUI.h>

#include <cstring>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/MenuTargetFrames.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wendrel/PopupMenu.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Tags of menu questions: a range of their own, one new value per question, so an answer that
// was meant for another asker is never taken for a menu's.
constexpr MsgValue kMenuTagBase = 0x4D4E0000u;
// Tags run 1 to 65535 in the low half and then wrap: after 65535 the sequence becomes 0 and is
// bumped to 1, which gives kMenuTagBase | 1 again. A value is reused only after 65535 further
// questions.
MsgValue NextMenuTag() {
    static uint32_t sequence = 0;
    sequence = (sequence + 1) & 0xFFFF;
    if (sequence == 0)
        sequence = 1;
    return kMenuTagBase | sequence;
}
}  // namespace

bool CBasePopMenu::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // CBaseDlg::Create already routes deactivation here; hiding twice is harmless.
    AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventDeactivated,
                                             CEGUI::Event::Subscriber(&CBasePopMenu::OnDeactivated, this)));
    return true;
}

// If the root is still visible, hiding it fires OnHidden, which calls LeaveShownSet. An already
// hidden root calls LeaveShownSet directly, so a frame hidden some other way still leaves the
// shown set.
void CBasePopMenu::HideMenu() {
    if (m_pRootWnd && m_pRootWnd->isVisible())
        m_pRootWnd->setVisible(false);  // OnHidden tells the window manager
    else
        LeaveShownSet();
}

void CBasePopMenu::Hide() {
    if (!m_pRootWnd)
        return;
    // Modal state is dropped before hiding, so a hidden menu never stays modal.
    m_pRootWnd->setModalState(false);
    HideMenu();
}

void CBasePopMenu::LeaveShownSet() {
    // However the root was hidden (deactivation, the toolkit's own pop-up closing, an item), the
    // frame leaves the shown set and its hidden notice goes out, once.
    if (!m_pWndMgr || !m_pWndMgr->VisibleFrames().count(this))
        return;
    m_pWndMgr->RemoveVisibleFrame(this);
    SendFrameAnnouncement(MSG_FRAME_HIDDEN);
}

bool CBasePopMenu::OnHidden(const CEGUI::EventArgs& args) {
    // The base handler runs first, and the shown-set bookkeeping follows it.
    const bool result = CBaseDlg::OnHidden(args);
    LeaveShownSet();
    return result;
}

bool CBasePopMenu::OnClose(const CEGUI::EventArgs&) {
    HideMenu();
    return true;
}

bool CBasePopMenu::OnDeactivated(const CEGUI::EventArgs&) {
    HideMenu();
    return true;
}

void CBasePopMenu::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id != MSG_MSGBOX_ANSWER)
        return;
    // Only the answer to this menu's own open question counts; any other tag (another asker's
    // answer routed here, or a stale one) changes nothing, and wparam is never taken for an object.
    if (m_pendingTag == 0 || wParam != m_pendingTag)
        return;
    // The callback is moved out and the tag cleared before OnResult runs. A callback that asks a
    // new question through AskConfirm therefore leaves that new question pending and is not
    // overwritten or destroyed here.
    std::unique_ptr<IMsgBoxCallback> callback = std::move(m_pendingCallback);
    m_pendingTag = 0;
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    if (callback)
        callback->OnResult(static_cast<uint32_t>(lParam));
}

void CBasePopMenu::AskConfirm(int32_t textId, const std::vector<std::wstring>& strings,
                              std::unique_ptr<IMsgBoxCallback> callback) {
    // A second question replaces the first one's callback. The first answer then carries an old
    // tag and is ignored by OnMessage.
    m_pendingCallback = std::move(callback);
    m_pendingTag = NextMenuTag();
    ShowMsgBox(textId, m_pendingTag, strings, {}, 3);
}

void CBasePopMenu::BindItemImpl(const wchar_t* path, const CEGUI::Event::Subscriber& subscriber) {
    if (CEGUI::Window* item = GetChildWindow(ToGuiString(path)))
        AddConnection(item->subscribeEvent(CEGUI::Window::EventMouseClick, subscriber));
}

void CBasePopMenu::SetItemVisible(const std::wstring& path, bool visible) {
    CEGUI::Window* item = GetChildWindow(ToGuiString(path));
    if (!item)
        return;
    // A menu-base root hides the item through its own item list and lays the items out again. Any
    // other root just toggles the child window.
    if (auto* menu = dynamic_cast<CEGUI::CMenuBase*>(m_pRootWnd)) {
        menu->SetItemVisible(ToGuiString(path), visible);
        menu->LayoutItems();
    } else {
        item->setVisible(visible);
    }
}

void CBasePopMenu::SetItemEnabled(const std::wstring& path, bool enabled) {
    if (CEGUI::Window* item = GetChildWindow(ToGuiString(path)))
        item->setEnabled(enabled);
}

bool CBasePopMenu::IsItemVisible(const std::wstring& path) const {
    // A path with no child window counts as not visible, and in IsItemEnabled as not enabled.
    CEGUI::Window* item = GetChildWindow(ToGuiString(path));
    return item && item->isVisible();
}

bool CBasePopMenu::IsItemEnabled(const std::wstring& path) const {
    CEGUI::Window* item = GetChildWindow(ToGuiString(path));
    return item && !item->isDisabled();
}

void CBasePopMenu::SetItemCaption(const std::wstring& path, const std::wstring& caption) {
    if (CEGUI::Window* item = GetChildWindow(ToGuiString(path)))
        item->setText(ToGuiString(caption));
}

std::wstring CBasePopMenu::GetItemCaption(const std::wstring& path) const {
    CEGUI::Window* item = GetChildWindow(ToGuiString(path));
    return item ? FromGuiString(item->getText()) : std::wstring();
}

void CBasePopMenu::PlaceAt(int32_t x, int32_t y, bool clamped, int32_t offset) {
    if (!m_pRootWnd)
        return;
    if (clamped && m_pGuiMgr) {
        uint32_t width = 0, height = 0;
        m_pGuiMgr->GetScreenSize(&width, &height);
        // Only the absolute part of the root's size is used. Example: on an 800x600 screen, a
        // 120x80 menu asked at (750, 560) is moved to (680, 520). An offset of 4 is then added to
        // both axes, which gives (684, 524).
        const int32_t w = static_cast<int32_t>(m_pRootWnd->getWidth().d_offset);
        const int32_t h = static_cast<int32_t>(m_pRootWnd->getHeight().d_offset);
        if (y + h > static_cast<int32_t>(height))
            y = static_cast<int32_t>(height) - h;
        if (x + w > static_cast<int32_t>(width))
            x = static_cast<int32_t>(width) - w;
    }
    m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(0, static_cast<float>(x + offset)),
                                            CEGUI::UDim(0, static_cast<float>(y + offset))));
}

bool CBasePopMenu::IsLeftClick(const CEGUI::EventArgs& args) {
    // Events that are not mouse events count as not a left click.
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

IMenuLogic* CBasePopMenu::Logic() const { return GetMenuLogic(); }

namespace {
IFriendMgr* GameFriends() {
    IGameCore* core = GetGlobalGameCore();
    return core ? core->GetFriendMgr() : nullptr;
}
}  // namespace

IFriendMgr* CBasePopMenu::Friends() { return GameFriends(); }

bool CBasePopMenu::IsBlacklisted(uint32_t id) {
    IFriendMgr* friends = Friends();
    return friends && friends->FindBlacklisted(id);
}

const STRU_FRIEND_ENTRY* CBasePopMenu::FindContact(uint32_t id) {
    IFriendMgr* friends = Friends();
    if (!friends)
        return nullptr;
    // Lookup order: friends, then the blacklist, then temporary contacts. The first match wins.
    const STRU_FRIEND_ENTRY* entry = friends->FindFriend(id);
    if (!entry)
        entry = friends->FindBlacklisted(id);
    if (!entry)
        entry = friends->FindTempContact(id);
    return entry;
}

void CBasePopMenu::Hint(uint32_t textId) {
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(textId);
}

void CBasePopMenu::HintStr(uint32_t textId, const std::wstring& text) {
    if (m_pHintMgr)
        m_pHintMgr->ShowHintStrArgs(textId, {text});
}

bool CBasePopMenu::PrepareVisit() {
    // 0x4000 is above 8192, so HeroCellHasFlag returns the negation of HasCellFlag(0x4000) here.
    if (!HeroCellHasFlag(0x4000)) {
        Hint(9056);
        return false;
    }
    if (Logic()->IsAutoMoving())
        Logic()->StopAutoMove();
    return true;
}

bool CBasePopMenu::VisitEstate(int32_t target, bool* waiting) {
    if (!PrepareVisit())
        return true;
    IMenuLogic* logic = Logic();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // A missing hero or one below level 10 returns false. The later refusals return true.
    if (!hero || hero->GetLevel() < 10) {
        Hint(1231);
        return false;
    }
    if (!logic->IsActionAllowed()) {
        Hint(1079);
        return true;
    }
    if (logic->IsInGuildBattle() || logic->IsVisitBarred()) {
        Hint(21054);
        return true;
    }
    const uint32_t id = static_cast<uint32_t>(target);
    if (const STRU_MENU_PLAYER* player = logic->GetPlayer(id)) {
        if (player->level < 10) {
            Hint(1230);
            return false;
        }
        logic->VisitHome(id);
        return true;
    }
    *waiting = true;
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->RequestPlayerInfo(id);
    return true;
}

void CBasePopMenu::OnVisitInfo(MsgValue lParam, int32_t target, bool* waiting) {
    // Nothing happens unless a visit is waiting and lParam points to a record.
    if (!*waiting || !lParam)
        return;
    // Other players' information (the see-info window's answers among them) passes by.
    const auto* record = reinterpret_cast<const uint8_t*>(lParam);
    int32_t playerId = 0;
    // The id at offset 0 is copied byte-wise, so the record needs no particular alignment.
    std::memcpy(&playerId, record, sizeof(playerId));
    // A record for another id leaves *waiting set, and the visit keeps waiting.
    if (playerId != target)
        return;
    *waiting = false;
    if (record[kPlayerInfoLevelOffset] < 10)
        Hint(1230);
    else
        Logic()->VisitHome(static_cast<uint32_t>(target));
}

bool CBasePopMenu::HeroCellHasFlag(uint32_t flag) const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return false;
    // Single bits up to 8192, except 128, ask for the flag directly. Every other value, 0
    // included, returns the negation of HasCellFlag.
    const bool singleBit = flag != 0 && (flag & (flag - 1)) == 0 && flag <= 8192 && flag != 128;
    return singleBit ? hero->HasCellFlag(flag) : !hero->HasCellFlag(flag);
}

int32_t CBasePopMenu::SubState() const {
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    return state ? state->GetSubState() : 0;
}

int32_t CBasePopMenu::GameState() const {
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    return state ? state->GetState() : 0;
}

void CBasePopMenu::OpenTalkWith(uint32_t id, const std::wstring& name, uint8_t sex, uint8_t source, bool findNear) {
    IMenuLogic* logic = Logic();
    // An unknown player is first added as a contact so the talk window has a record.
    if (!FindContact(id)) {
        std::wstring contactName = name;
        if (findNear) {
            const STRU_MENU_PLAYER* player = logic->GetPlayer(id);
            // With findNear the player must be in view. Otherwise hint 9008 is shown and no talk
            // opens.
            if (!player) {
                Hint(9008);
                return;
            }
            contactName = player->name;
        }
        STRU_FRIEND_ENTRY entry;
        entry.playerId = static_cast<int32_t>(id);
        // Names are cut to 12 characters: a 15-character name keeps its first 12.
        const size_t length = std::min<size_t>(contactName.size(), 12);
        std::copy(contactName.begin(), contactName.begin() + static_cast<std::ptrdiff_t>(length), entry.name);
        entry.sex = sex;
        entry.online = 2;
        entry.listKind = source;
        if (IFriendMgr* friends = Friends())
            friends->AddContact(entry);
    }
    logic->OpenTalk(id, 1);
    if (KZ::CTalkWndMgr* talks = KZ::GetTalkWndMgr())
        talks->OpenTalk(id, true);
}

void CBasePopMenu::ViewPlayerInfo(uint32_t id) {
    // The see-info window is told the id before the request goes out.
    if (m_pWndMgr)
        if (auto* see = dynamic_cast<CSeeInfoFrame*>(m_pWndMgr->GetDlg(L"SeeInfoFrame", true)))
            see->m_dwViewedId = id;
    if (IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr)
        hero->SetSeeInfo(true);
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->RequestPlayerInfo(id);
}

std::wstring CBasePopMenu::ContactName(uint32_t id) const {
    if (const STRU_FRIEND_ENTRY* entry = FindContact(id))
        return std::wstring(entry->name, std::find(std::begin(entry->name), std::end(entry->name), L'\0'));
    // Without a contact the id itself is printed as signed, so 0xFFFFFFFF gives "-1".
    return std::to_wstring(static_cast<int32_t>(id));
}

std::wstring CBasePopMenu::PlayerName(uint32_t id) const {
    // A player in view wins over the contact store.
    if (const STRU_MENU_PLAYER* player = Logic()->GetPlayer(id))
        return player->name;
    return ContactName(id);
}

void CMenuConfirm::OnResult(uint32_t answer) {
    // Only the OK answer runs the action, and an empty function is skipped.
    if (answer == MSGBOX_ANSWER_OK && m_action)
        m_action();
}

void CSureFriendOper::OnResult(uint32_t answer) {
    if (answer != MSGBOX_ANSWER_OK)
        return;
    IFriendMgr* friends = GameFriends();
    if (!friends)
        return;
    // Action 1 deletes the friend. Action 0 adds to the blacklist unless the player is already on
    // it. Any other value does nothing.
    if (m_nAction == 1)
        friends->DeleteFriend(m_dwPlayerId);
    else if (m_nAction == 0 && !friends->FindBlacklisted(m_dwPlayerId))
        friends->AddToBlacklist(static_cast<int32_t>(m_dwPlayerId), L"");
}

}  // namespace KZ
