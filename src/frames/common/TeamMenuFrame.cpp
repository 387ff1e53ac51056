/*
 * Builds and runs the right-click menu over another team member. Create binds the seven items to
 * handlers. OpenForMember checks the game state and the clicked member, enables items by the
 * hero's role and stores the member's id in m_nTarget. Each handler later acts on that stored id.
 * Every handler acts only on a left click and otherwise returns false so the event goes on. Expel
 * and hand-over defer their action to a confirmation.
 */
#include "frames/common/TeamMenuFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// The questions asked before expelling a member and handing the leadership over; their texts
// ("%s") live in the game's string table like every other.
constexpr int32_t kTextConfirmExpel = 3043;
constexpr int32_t kTextConfirmHandOver = 3044;
}  // namespace

bool CTeamMenuFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    BindItem(L"TeamMenuFrame/Menu1", &CTeamMenuFrame::OnDetails);
    BindItem(L"TeamMenuFrame/Menu2", &CTeamMenuFrame::OnAddFriend);
    BindItem(L"TeamMenuFrame/Menu3", &CTeamMenuFrame::OnTalk);
    BindItem(L"TeamMenuFrame/Menu4", &CTeamMenuFrame::OnTrade);
    BindItem(L"TeamMenuFrame/Menu5", &CTeamMenuFrame::OnVisit);
    BindItem(L"TeamMenuFrame/Menu6", &CTeamMenuFrame::OnExpel);
    BindItem(L"TeamMenuFrame/Menu7", &CTeamMenuFrame::OnHandOver);
    return true;
}

// Works on the single dialog the window manager returns for this name, so a second right click
// retargets the same menu instead of opening another one.
void CTeamMenuFrame::OpenForMember(int32_t index, int32_t mouseX, int32_t mouseY) {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wnd = mgr->GetWndMgr();
    IGameCore* core = GetGlobalGameCore();
    IGameStateMgr* state = core->GetStateMgr();
    // Nothing opens without a window manager or state manager, while the state is 1, or while the
    // sub-state is 0.
    if (!wnd || !state || state->GetState() == 1 || state->GetSubState() == 0)
        return;
    auto* menu = dynamic_cast<CTeamMenuFrame*>(wnd->GetDlg(L"TeamMenuFrame", true));
    ITeamMgr* teams = core->GetTeamMgr();
    ITeam* team = teams ? teams->GetTeam() : nullptr;
    ITeamMember* m = team ? team->GetMemberAt(index) : nullptr;
    // A null menu or member ends here and leaves any menu already open as it was.
    if (!menu || !m)
        return;
    const uint32_t member = m->GetId();
    IHero* hero = core->GetHero();
    const uint32_t heroId = hero ? hero->GetId() : 0;
    // Right-clicking the hero's own portrait closes the menu instead. With no hero, heroId is 0,
    // so only a member whose id is 0 would match.
    if (member == heroId) {
        wnd->HideFrameByName(L"TeamMenuFrame");
        return;
    }
    ITeamMember* leader = team->GetLeader();
    // Only the leader can expel or hand over. Visit is re-enabled on every open. Add-friend is
    // enabled when there is no friend manager or the member is not yet a friend.
    const bool leads = leader && leader->GetId() == heroId;
    menu->ApplyItemEnabled(L"TeamMenuFrame/Menu5", true);
    menu->ApplyItemEnabled(L"TeamMenuFrame/Menu6", leads);
    menu->ApplyItemEnabled(L"TeamMenuFrame/Menu7", leads);
    menu->ApplyItemEnabled(L"TeamMenuFrame/Menu2", !(Friends() && Friends()->FindFriend(member)));
    // Set before the menu is shown, and read by every handler until the next OpenForMember.
    menu->m_nTarget = static_cast<int32_t>(member);
    menu->PlaceAt(mouseX, mouseY, false, 10);
    wnd->ShowFrame(L"TeamMenuFrame", true, true);
    wnd->HideFrameByName(L"TooltipsFrame");
}

bool CTeamMenuFrame::OnDetails(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    ViewPlayerInfo(static_cast<uint32_t>(m_nTarget));
    return true;
}

bool CTeamMenuFrame::OnAddFriend(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (IFriendMgr* friends = Friends())
        friends->RequestAddFriend(static_cast<uint32_t>(m_nTarget), 0);
    return true;
}

bool CTeamMenuFrame::OnTalk(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    const uint32_t target = static_cast<uint32_t>(m_nTarget);
    // A blacklisted target gets hint 3030 and no talk window, yet the click still counts as
    // handled.
    if (IsBlacklisted(target)) {
        Hint(3030);
        return true;
    }
    OpenTalkWith(target, L"", 0, 6, true);
    return true;
}

bool CTeamMenuFrame::OnTrade(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    const uint32_t target = static_cast<uint32_t>(m_nTarget);
    // Refused with hint 21102 in a guild battle when the hero's cell has flag 2. A target the
    // logic cannot find gets hint 9008. In both cases no trade request is sent.
    if (logic->IsInGuildBattle() && HeroCellHasFlag(2)) {
        Hint(21102);
    } else if (!logic->GetPlayer(target)) {
        Hint(9008);
    } else {
        if (ITradeMgr* trade = m_pGameCore ? m_pGameCore->GetTradeMgr() : nullptr)
            trade->RequestTrade(target);
        // After a request, the alarm on the function bar's fourth button is switched off, but only
        // when FuncBar2Frame exists.
        if (m_pWndMgr && m_pWndMgr->GetDlg(L"FuncBar2Frame", true))
            if (CEGUI::Window* button = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/FunctionBtn4"))
                CEGUI::CWindowExt::SetAlarm(button, false, 7, false);
    }
    return true;
}

bool CTeamMenuFrame::OnVisit(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // A failed PrepareVisit consumes the click and leaves the menu open.
    if (!PrepareVisit())
        return true;
    IMenuLogic* logic = Logic();
    if (!logic->IsActionAllowed()) {
        Hint(1079);
    } else if (logic->IsInGuildBattle() || logic->IsVisitBarred()) {
        // This branch returns before the hide below, so the menu stays open after hint 21054. The
        // hint 1079 branch and a successful visit both fall through and hide it.
        Hint(21054);
        return true;
    } else {
        logic->VisitHome(static_cast<uint32_t>(m_nTarget));
    }
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"TeamMenuFrame", false, true);
    return true;
}

bool CTeamMenuFrame::OnExpel(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // Expelling cannot be undone with a click: ask first, naming the member.
    const uint32_t target = static_cast<uint32_t>(m_nTarget);
    // The lambda captures the id by value, so a later OpenForMember that changes m_nTarget cannot
    // redirect a question still waiting. The kick goes through GetMenuLogic() when the player
    // confirms.
    AskConfirm(kTextConfirmExpel, {PlayerName(target)}, std::make_unique<CMenuConfirm>([target] { GetMenuLogic()->KickMember(target); }));
    return true;
}

bool CTeamMenuFrame::OnHandOver(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    const uint32_t target = static_cast<uint32_t>(m_nTarget);
    // As with expel, the new leader's id is fixed when the question is asked, not when it is
    // answered.
    AskConfirm(kTextConfirmHandOver, {PlayerName(target)}, std::make_unique<CMenuConfirm>([target] { GetMenuLogic()->SetLeader(target); }));
    return true;
}

}  // namespace KZ
