/*
 * Pop-up menu of actions on one target person, built from fourteen numbered items. Create binds
 * handlers to items by 1-based index and leaves item 4 without one. ClampToScreen sets each item's
 * visibility and enabled state from fields the caller fills in: m_nTargetId, m_nKind, m_bOffline
 * and the target name. Handlers act on those same fields, sending requests through the menu logic,
 * the friend manager or the message publisher, or opening another frame. A visit sets
 * m_bVisitPending, and player-info messages are passed on to OnVisitInfo only while it is set.
 */
#include "frames/common/FriendMenuFrame.h"

#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/social/FriendFrame.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgPlayerInfo = 0x200446;
constexpr uint32_t kMsgTeamInvite = 0x2007F2;
constexpr uint32_t kMsgTeamApply = 0x2007F4;
const wchar_t* const kItems[] = {
    L"FriendMenuFrame/Menu1",  L"FriendMenuFrame/Menu2",  L"FriendMenuFrame/Menu3",  L"FriendMenuFrame/Menu4",
    L"FriendMenuFrame/Menu5",  L"FriendMenuFrame/Menu6",  L"FriendMenuFrame/Menu7",  L"FriendMenuFrame/Menu8",
    L"FriendMenuFrame/Menu9",  L"FriendMenuFrame/Menu10", L"FriendMenuFrame/Menu11", L"FriendMenuFrame/Menu12",
    L"FriendMenuFrame/Menu13", L"FriendMenuFrame/Menu14"};
// n counts from 1, matching the MenuN names, so only 1 to 14 are in range.
const wchar_t* Item(int n) { return kItems[n - 1]; }
bool KindIn(int32_t kind, std::initializer_list<int32_t> kinds) {
    for (int32_t k : kinds)
        if (k == kind)
            return true;
    return false;
}
}  // namespace

bool CFriendMenuFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    BindItem(Item(1), &CFriendMenuFrame::OnTalk);
    BindItem(Item(2), &CFriendMenuFrame::OnVisit);
    BindItem(Item(3), &CFriendMenuFrame::OnTeam);
    BindItem(Item(5), &CFriendMenuFrame::OnDeleteFriend);
    BindItem(Item(6), &CFriendMenuFrame::OnBlacklist);
    BindItem(Item(7), &CFriendMenuFrame::OnView);
    BindItem(Item(8), &CFriendMenuFrame::OnAskFriend);
    BindItem(Item(9), &CFriendMenuFrame::OnUnblacklist);
    BindItem(Item(10), &CFriendMenuFrame::OnAddBlack);
    BindItem(Item(11), &CFriendMenuFrame::OnOnlineSwitch);
    BindItem(Item(12), &CFriendMenuFrame::OnGuildInvite);
    BindItem(Item(13), &CFriendMenuFrame::OnPackShop);
    BindItem(Item(14), &CFriendMenuFrame::OnGiftLetter);
    return true;
}

void CFriendMenuFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(kMsgPlayerInfo, this);
}

void CFriendMenuFrame::ClampToScreen() {
    if (!m_pRootWnd)
        return;
    // The popped-out chat may have taken the menu into its own sheet.
    if (m_pWndMgr)
        if (CEGUI::Window* sheet = m_pWndMgr->GetSheetWindow())
            if (m_pRootWnd->getParent() != sheet)
                sheet->addChild(m_pRootWnd);
    IMenuLogic* logic = Logic();
    const uint32_t target = static_cast<uint32_t>(m_nTargetId);
    const int32_t kind = m_nKind;
    const int32_t sub = SubState();
    // Kinds 5, 6, 8 and 9 count as a person; most items show for them, and several also for kind
    // 11.
    const bool person = KindIn(kind, {5, 6, 8, 9});
    SetItemVisible(Item(1), person || kind == 11);
    SetItemEnabled(Item(1), !IsBlacklisted(target));
    SetItemVisible(Item(2), person);
    // For an offline target, Visit stays enabled only when the kind is 5.
    SetItemEnabled(Item(2), !m_bOffline || kind == 5);
    SetItemVisible(Item(3), person && sub != 2 && sub != 3);
    SetItemEnabled(Item(3), !m_bOffline);
    SetItemVisible(Item(4), false);
    SetItemVisible(Item(5), kind == 5);
    SetItemVisible(Item(6), person);
    SetItemVisible(Item(7), person || kind == 11);
    SetItemEnabled(Item(7), !m_bOffline);
    // Ask-friend shows for kinds 6, 8 and 9 unless the target is already in the friend list; with
    // no friend manager it shows for those kinds regardless.
    SetItemVisible(Item(8), KindIn(kind, {6, 8, 9}) && !(Friends() && Friends()->FindFriend(target)));
    SetItemEnabled(Item(8), !m_bOffline);
    SetItemVisible(Item(9), kind == 7);
    SetItemVisible(Item(10), kind == 3 || kind == 7);
    SetItemVisible(Item(11), kind != 9);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Guild invite needs the hero to be a leader or sub-leader in the logic's guild list, a
    // nonzero target, and a target not already in that list.
    const STRU_MENU_GUILD_MEMBER* self = hero ? logic->FindGuildMember(hero->GetObjectId()) : nullptr;
    const bool mayInvite = self && (self->leader || self->subLeader);
    SetItemVisible(Item(12), m_nTargetId != 0 && !logic->FindGuildMember(target) && mayInvite);
    SetItemEnabled(Item(12), !m_bOffline);
    SetItemVisible(Item(13), person || kind == 11);
    SetItemEnabled(Item(13), !m_bOffline);
}

bool CFriendMenuFrame::OnTalk(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    OpenTalkWith(static_cast<uint32_t>(m_nTargetId), m_strTargetName, 1, 2, false);
    return true;
}

bool CFriendMenuFrame::OnVisit(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    return VisitEstate(m_nTargetId, &m_bVisitPending);
}

bool CFriendMenuFrame::OnTeam(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || m_bOffline)
        return false;
    IMenuLogic* logic = Logic();
    IMessagePublisher* publisher = m_pGameCore ? m_pGameCore->GetMsgPublisher() : nullptr;
    const uint32_t target = static_cast<uint32_t>(m_nTargetId);
    const int32_t sub = SubState();
    if (sub == 1) {
        // In sub-state 1, an invite goes out only when the team count is 0 to 4 and the target is
        // not already a member.
        const int32_t count = logic->GetTeamMemberCount();
        if (count >= 0 && count < 5 && !logic->TeamHasMember(target) && publisher)
            publisher->Send(kMsgTeamInvite, 0, target, 0, 0);
    } else if (sub != 2 && sub != 3) {
        if (const STRU_MENU_PLAYER* player = logic->GetPlayer(target)) {
            // A known player with either bit of 0x18 set in stateFlags gets the apply message,
            // otherwise the invite; an unknown target with a non-negative id goes through
            // TeamInviteById.
            if (publisher)
                publisher->Send((player->stateFlags & 0x18) ? kMsgTeamApply : kMsgTeamInvite, 0, target, 0, 0);
        } else if (m_nTargetId >= 0) {
            logic->TeamInviteById(target);
        }
    }
    return true;
}

bool CFriendMenuFrame::OnDeleteFriend(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    const uint32_t target = static_cast<uint32_t>(m_nTargetId);
    if (!Friends() || !Friends()->FindFriend(target))
        return true;
    // Asks for confirmation with the contact's name, handing the confirmation a CSureFriendOper
    // for the target with 1, and hides the menu at once.
    AskConfirm(3032, {ContactName(target)}, std::make_unique<CSureFriendOper>(target, 1));
    HideMenu();
    return true;
}

bool CFriendMenuFrame::OnBlacklist(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    const uint32_t target = static_cast<uint32_t>(m_nTargetId);
    // Same confirm path with hint 3019 and 0 instead of 1; unlike delete, the menu is not hidden
    // here.
    AskConfirm(3019, {ContactName(target)}, std::make_unique<CSureFriendOper>(target, 0));
    return true;
}

bool CFriendMenuFrame::OnView(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || m_bOffline)
        return false;
    ViewPlayerInfo(static_cast<uint32_t>(m_nTargetId));
    return true;
}

bool CFriendMenuFrame::OnAskFriend(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (IFriendMgr* friends = Friends())
        friends->RequestAddFriend(static_cast<uint32_t>(m_nTargetId), 0);
    return true;
}

bool CFriendMenuFrame::OnUnblacklist(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (IFriendMgr* friends = Friends())
        friends->RemoveFromBlacklist(static_cast<uint32_t>(m_nTargetId));
    return true;
}

bool CFriendMenuFrame::OnAddBlack(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"AddBlackFrame", true, true);
    return true;
}

bool CFriendMenuFrame::OnOnlineSwitch(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    static const std::wstring kShowAll = L"显示全部好友";
    auto* friends = m_pWndMgr ? dynamic_cast<CFriendFrame*>(m_pWndMgr->GetDlg(L"FriendFrame", true)) : nullptr;
    // The item caption is the only record of the toggle: if it equals kShowAll, the friend frame
    // gets true and the caption switches to the other text; otherwise it gets false and the
    // caption goes back to kShowAll.
    const bool showAll = GetItemCaption(Item(11)) == kShowAll;
    if (friends)
        friends->SetOnlineOnly(showAll);
    SetItemCaption(Item(11), showAll ? L"只显示在线好友" : kShowAll);
    HideMenu();
    return true;
}

bool CFriendMenuFrame::OnGuildInvite(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    Logic()->InviteToGuild(static_cast<uint32_t>(m_nTargetId));
    return true;
}

// No button check here, unlike most handlers; the shop frame is shown first and then given the
// target id.
bool CFriendMenuFrame::OnPackShop(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    m_pWndMgr->ShowFrame(L"BloodBagFrame", true, true);
    if (auto* shop = dynamic_cast<CBloodBagFrame*>(m_pWndMgr->GetDlg(L"BloodBagFrame", true)))
        shop->SetTarget(m_nTargetId);
    return true;
}

bool CFriendMenuFrame::OnGiftLetter(const CEGUI::EventArgs&) {
    // A target of -1 or a missing profile service opens nothing.
    if (m_nTargetId == -1 || !m_pWndMgr)
        return true;
    if (!GetGlobalGameCore()->GetProfileService())
        return true;
    if (auto* letter = dynamic_cast<CGiftLetterFrame*>(m_pWndMgr->GetDlg(L"GiftLetterFrame", true))) {
        letter->m_nReceiverId = m_nTargetId;
        letter->m_strReceiverName = m_strTargetName;
        // The receiver fields are written before the frame is shown, and the third id is reset to
        // -1 each time.
        letter->m_nThirdId = -1;
        m_pWndMgr->ShowFrame(L"GiftLetterFrame", true, true);
    }
    return true;
}

void CFriendMenuFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Player-info messages are dropped before the base handler when no visit is pending; every
    // other id always reaches it.
    if (id == kMsgPlayerInfo && !m_bVisitPending)
        return;
    CBasePopMenu::OnMessage(id, wParam, lParam);
    if (id == kMsgPlayerInfo)
        OnVisitInfo(lParam, m_nTargetId, &m_bVisitPending);
}

}  // namespace KZ
