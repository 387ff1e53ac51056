/*
 * Pop-up menu of actions on one guild member: SetTarget stores the member's id, name and offline
 * flag, OnShown sets which items are visible and enabled from the guild member records, and each
 * item's handler acts on the stored target. Handlers act only on a left click and return false
 * otherwise. Talk, Visit, Team and View also refuse an offline target, while Blacklist, Ask Friend
 * and Demise do not. Blacklist and Demise go through a confirmation whose callback captures only
 * the target id.
 */
#include "frames/common/GuildUserMenuFrame.h"

#include <CEGUI/CEGUI.h>

#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgTeamInvite = 0x2007F2;
constexpr uint32_t kMsgTeamApply = 0x2007F4;
// Index 0 is the Demise item and 1 to 6 are Menu1 to Menu6; Create fills m_items in this same
// order, so OnShown's indices refer to these paths.
const wchar_t* const kPaths[7] = {L"GuildUserMenuFrame/Demise", L"GuildUserMenuFrame/Menu1",
                                  L"GuildUserMenuFrame/Menu2",  L"GuildUserMenuFrame/Menu3",
                                  L"GuildUserMenuFrame/Menu4",  L"GuildUserMenuFrame/Menu5",
                                  L"GuildUserMenuFrame/Menu6"};
}  // namespace

bool CGuildUserMenuFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    BindItem(kPaths[1], &CGuildUserMenuFrame::OnTalk);
    BindItem(kPaths[2], &CGuildUserMenuFrame::OnVisit);
    BindItem(kPaths[3], &CGuildUserMenuFrame::OnTeam);
    // Menu4, index 4, is the blacklist item that OnShown keeps enabled for every member.
    BindItem(kPaths[4], &CGuildUserMenuFrame::OnBlacklist);
    BindItem(kPaths[5], &CGuildUserMenuFrame::OnView);
    BindItem(kPaths[6], &CGuildUserMenuFrame::OnAskFriend);
    BindItem(kPaths[0], &CGuildUserMenuFrame::OnDemise);
    for (int i = 0; i < 7; ++i)
        LookupChildWindow(m_items[i], kPaths[i]);
    return true;
}

void CGuildUserMenuFrame::SetTarget(int32_t playerId, const std::wstring& name, bool offline) {
    m_nTargetId = playerId;
    m_strTargetName = name;
    m_bOffline = offline;
}

bool CGuildUserMenuFrame::OnShown(const CEGUI::EventArgs&) {
    IMenuLogic* logic = Logic();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // The Demise item shows only when the hero's own guild record has leader set; with no hero or
    // no record it is hidden.
    const STRU_MENU_GUILD_MEMBER* self = hero ? logic->FindGuildMember(hero->GetId()) : nullptr;
    if (m_items[0])
        m_items[0]->setVisible(self && self->leader);
    const STRU_MENU_GUILD_MEMBER* member = logic->FindGuildMember(static_cast<uint32_t>(m_nTargetId));
    // A target missing from the guild records returns false before Menu1 to Menu6 are touched, so
    // they keep their previous state.
    if (!member)
        return false;
    for (int i = 1; i <= 6; ++i)
        if (m_items[i])
            m_items[i]->setEnabled(member->online);
    // The blacklist item is offered for every member, online or not (it once stayed disabled
    // for everyone and could never be used).
    if (m_items[4]) {
        m_items[4]->setVisible(true);
        m_items[4]->setEnabled(true);
    }
    return true;
}

bool CGuildUserMenuFrame::OnTalk(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || m_bOffline)
        return false;
    OpenTalkWith(static_cast<uint32_t>(m_nTargetId), m_strTargetName, 1, 5, false);
    return true;
}

bool CGuildUserMenuFrame::OnVisit(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // A failed PrepareVisit consumes the click before the offline check is made.
    if (!PrepareVisit())
        return true;
    IMenuLogic* logic = Logic();
    if (m_bOffline)
        return false;
    // The checks run in order: action not allowed first, then guild battle or barred visit; the
    // visit is sent only when both pass.
    if (!logic->IsActionAllowed())
        Hint(1079);
    else if (logic->IsInGuildBattle() || logic->IsVisitBarred())
        Hint(21054);
    else
        logic->VisitHome(static_cast<uint32_t>(m_nTargetId));
    return true;
}

bool CGuildUserMenuFrame::OnTeam(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || m_bOffline)
        return false;
    IMenuLogic* logic = Logic();
    IMessagePublisher* publisher = m_pGameCore ? m_pGameCore->GetMsgPublisher() : nullptr;
    const uint32_t target = static_cast<uint32_t>(m_nTargetId);
    const int32_t sub = SubState();
    if (!publisher)
        return true;
    // SubState 1 invites when the team count is 0 to 4 and the target is not already in the team,
    // e.g. a count of 4 invites and 5 sends nothing; states 2 and 3 send nothing; any other state
    // sends an apply.
    if (sub == 1) {
        const int32_t count = logic->GetTeamMemberCount();
        if (count >= 0 && count < 5 && !logic->TeamHasMember(target))
            publisher->Send(kMsgTeamInvite, 0, target, 0, 0);
    } else if (sub != 2 && sub != 3) {
        publisher->Send(kMsgTeamApply, 0, target, 0, 0);
    }
    return true;
}

bool CGuildUserMenuFrame::OnBlacklist(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    const uint32_t target = static_cast<uint32_t>(m_nTargetId);
    // The callback runs when the player confirms and looks the friend manager up only then; it
    // captures the id by value and not the menu.
    AskConfirm(3019, {ContactName(target)}, std::make_unique<CMenuConfirm>([target] {
                   if (IFriendMgr* friends = Friends()) friends->AddToBlacklist(static_cast<int32_t>(target), L"");
               }));
    return true;
}

bool CGuildUserMenuFrame::OnView(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || m_bOffline)
        return false;
    ViewPlayerInfo(static_cast<uint32_t>(m_nTargetId));
    return true;
}

bool CGuildUserMenuFrame::OnAskFriend(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (IFriendMgr* friends = Friends())
        friends->RequestAddFriend(static_cast<uint32_t>(m_nTargetId), 0);
    return true;
}

bool CGuildUserMenuFrame::OnDemise(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // Handing the leadership over cannot be undone: ask first, naming the member.
    const uint32_t target = static_cast<uint32_t>(m_nTargetId);
    // GetMenuLogic is resolved when the player confirms, not when the item is clicked.
    AskConfirm(21071, {m_strTargetName}, std::make_unique<CMenuConfirm>([target] { GetMenuLogic()->Abdicate(target); }));
    return true;
}

}  // namespace KZ
