/*
 * Runs the right-click menu on another player. Create binds Menu1 to Menu15 to handlers in order,
 * SetTarget records the target and fills the header, and RefreshItems sets Menu7's caption and
 * state and hides items by game state. Each click handler checks the target through IMenuLogic,
 * shows a numbered hint on refusal, and mostly hides the menu through the window manager; the
 * handlers for Menu1 to Menu12 first ignore non-left clicks. Result messages turn non-OK codes
 * into hints. A pet-info message opens PetSeeFrame when a pet view was asked for and the target's
 * shown pet matches.
 */
#include "frames/common/PlayerMenuFrame.h"

#include <ctime>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/HeadImgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/pets/PetSeeFrame.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wendrel/PopupMenu.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgResult805 = 2099205;
constexpr uint32_t kMsgResult809 = 2099209;
constexpr uint32_t kMsgResult80C = 2099212;
constexpr uint32_t kMsgPetInfo = 2101188;
constexpr uint32_t kMsgTeamInvite = 0x2007F2;
constexpr uint32_t kMsgTeamApply = 0x2007F4;
constexpr uint32_t kResultOk = 0x80000000u;
// Item(7) gives L"PlayerMenuFrame/Menu7".
std::wstring Item(int n) { return L"PlayerMenuFrame/Menu" + std::to_wstring(n); }
}  // namespace

bool CPlayerMenuFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    LookupChildWindow(m_pHeadImage, L"PlayerMenuFrame/Slot0");
    LookupChildWindow(m_pHeadName, L"PlayerMenuFrame/Text0");
    // The order must match the layout numbers: handlers[i] goes to Menu(i+1), so
    // OnTeamInviteClicked is Menu7 and OnPkClicked is Menu9. The loop count must equal the array's
    // length.
    bool (CPlayerMenuFrame::*const handlers[])(const CEGUI::EventArgs&) = {
        &CPlayerMenuFrame::OnFollowClicked,     &CPlayerMenuFrame::OnSeeInfoClicked,
        &CPlayerMenuFrame::OnTalkClicked,       &CPlayerMenuFrame::OnTradeClicked,
        &CPlayerMenuFrame::OnAddFriendClicked,  &CPlayerMenuFrame::OnVisitHomeClicked,
        &CPlayerMenuFrame::OnTeamInviteClicked, &CPlayerMenuFrame::OnMenu8Clicked,
        &CPlayerMenuFrame::OnPkClicked,         &CPlayerMenuFrame::OnMenu10Clicked,
        &CPlayerMenuFrame::OnGuildInviteClicked, &CPlayerMenuFrame::OnBlacklistClicked,
        &CPlayerMenuFrame::OnSeePetClicked,     &CPlayerMenuFrame::OnUseItemClicked,
        &CPlayerMenuFrame::OnBloodBagClicked};
    for (int i = 0; i < 15; ++i)
        BindItem(Item(i + 1).c_str(), handlers[i]);
    return true;
}

void CPlayerMenuFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // Only result and pet-info ids are subscribed; the team ids are messages this menu sends.
    for (uint32_t id : {kMsgResult805, kMsgResult809, kMsgResult80C, kMsgPetInfo})
        publisher->Subscribe(id, this);
}

void CPlayerMenuFrame::HideThroughManager() {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"PlayerMenuFrame", false, true);
}

void CPlayerMenuFrame::SetTarget(uint32_t playerId) {
    // The target is stored even when the player is not found, in which case the header keeps its
    // old picture and name.
    m_dwTarget = playerId;
    const STRU_MENU_PLAYER* player = Logic()->GetPlayer(playerId);
    if (!player)
        return;
    KZ::CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr;
    if (m_pHeadImage) {
        // A managed head picture is used only when both the flag and the manager are present;
        // otherwise any managed picture is removed and the static image blanked.
        if (player->hasHeadPicture && heads) {
            heads->SetHeadImage(m_pHeadImage, player->id);
        } else {
            if (heads)
                heads->RemoveHeadImage(m_pHeadImage);
            // No look table in this game logic: the header keeps no picture.
            SetStaticImage(L"", m_pHeadImage);
        }
    }
    if (m_pHeadName)
        m_pHeadName->setText(ToGuiString(player->name));
}

void CPlayerMenuFrame::RefreshItems() {
    IMenuLogic* logic = Logic();
    // Menu7 is disabled first, so it stays disabled in sub-states 2 and 3 and when the target is
    // unknown outside sub-state 1.
    SetItemEnabled(Item(7), false);
    const int32_t sub = SubState();
    const STRU_MENU_PLAYER* player = logic->GetPlayer(m_dwTarget);
    if (sub == 1) {
        SetItemCaption(Item(7), L"组队邀请");
        const int32_t count = logic->GetTeamMemberCount();
        // In sub-state 1 an invite is possible while the team has 0 to 4 members and lacks the
        // target; a count of 5 or a negative count disables it.
        SetItemEnabled(Item(7), count >= 0 && count < 5 && !logic->TeamHasMember(m_dwTarget));
    } else if (sub != 2 && sub != 3 && player) {
        SetItemEnabled(Item(7), true);
        SetItemCaption(Item(7), (player->stateFlags & 0x18) ? L"组队申请" : L"组队邀请");
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const bool state10 = GameState() == 10;
    const bool heroFlag = hero && (hero->GetStateFlags() & 0x1000);
    // Game state 10 hides Menu1, 4 and 6 to 10, and hero flag 0x1000 also hides 4 and 8 to 10. The
    // other items are left as they were.
    for (int n : {1, 4, 6, 7, 8, 9, 10}) {
        bool hidden = state10;
        if (heroFlag && (n == 4 || n >= 8))
            hidden = true;
        SetItemVisible(Item(n), !hidden);
    }
}

void CPlayerMenuFrame::DisableMenu8(bool disable) { SetItemEnabled(Item(8), !disable); }

bool CPlayerMenuFrame::OnHidden(const CEGUI::EventArgs& args) {
    // The head picture is released from the manager before the base handles the hide.
    if (m_bCreated && m_pHeadImage && m_pGuiMgr && m_pGuiMgr->GetHeadImgMgr())
        m_pGuiMgr->GetHeadImgMgr()->RemoveHeadImage(m_pHeadImage);
    return CBasePopMenu::OnHidden(args);
}

bool CPlayerMenuFrame::OnFollowClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    const int32_t state = GameState();
    // Following happens only in game states 0 and 3, but the menu hides either way.
    if (state == 0 || state == 3)
        Logic()->SetFollowTarget(m_dwTarget);
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnSeeInfoClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    ViewPlayerInfo(m_dwTarget);
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnTalkClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    // The blacklist is checked first; after that the target must be a contact or a known player.
    // The talk channel is 3 for a master relation and 2 otherwise.
    if (IsBlacklisted(m_dwTarget)) {
        Hint(3030);
        return true;
    }
    if (!FindContact(m_dwTarget) && !logic->GetPlayer(m_dwTarget)) {
        Hint(9008);
        return true;
    }
    OpenTalkWith(m_dwTarget, L"", 0, logic->IsMasterRelated(m_dwTarget) ? 3 : 2, true);
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnTradeClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (Logic()->IsInGuildBattle() && HeroCellHasFlag(2)) {
        Hint(21102);
        return true;
    }
    if (!Logic()->GetPlayer(m_dwTarget)) {
        Hint(9008);
        return true;
    }
    if (ITradeMgr* trade = m_pGameCore ? m_pGameCore->GetTradeMgr() : nullptr)
        trade->RequestTrade(m_dwTarget);
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnAddFriendClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (IFriendMgr* friends = Friends())
        friends->RequestAddFriend(m_dwTarget, 0);
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnVisitHomeClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // A failed PrepareVisit returns quietly with the menu open. The two level refusals return
    // false, and only the action-not-allowed refusal hides the menu.
    if (!PrepareVisit())
        return true;
    IMenuLogic* logic = Logic();
    const STRU_MENU_PLAYER* player = logic->GetPlayer(m_dwTarget);
    if (!player) {
        Hint(9008);
        return true;
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero || hero->GetLevel() < 10) {
        Hint(1231);
        return false;
    }
    if (player->level < 10) {
        Hint(1230);
        return false;
    }
    if (!logic->IsActionAllowed()) {
        Hint(1079);
        HideThroughManager();
        return true;
    }
    if (logic->IsInGuildBattle() || logic->IsVisitBarred()) {
        Hint(21054);
        return true;
    }
    logic->VisitHome(m_dwTarget);
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnTeamInviteClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    const STRU_MENU_PLAYER* player = logic->GetPlayer(m_dwTarget);
    if (!player) {
        Hint(9008);
        return true;
    }
    IMessagePublisher* publisher = m_pGameCore ? m_pGameCore->GetMsgPublisher() : nullptr;
    const int32_t sub = SubState();
    // Uses the same conditions as RefreshItems, so the message sent matches Menu7's caption. A
    // negative member count returns without hiding.
    if (sub == 1) {
        const int32_t count = logic->GetTeamMemberCount();
        if (count < 0)
            return true;
        if (count < 5 && !logic->TeamHasMember(m_dwTarget) && publisher)
            publisher->Send(kMsgTeamInvite, 0, m_dwTarget, 0, 0);
    } else if (sub != 2 && sub != 3 && publisher) {
        publisher->Send((player->stateFlags & 0x18) ? kMsgTeamApply : kMsgTeamInvite, 0, m_dwTarget, 0, 0);
    }
    HideThroughManager();
    return true;
}

// Shared by Menu8 and PK. Sub-state 2 refuses; game state 9 returns true without acting. When
// busy, it returns false for PK and true otherwise, and a missing cell flag refuses. A team member
// in state 2 is refused silently.
bool CPlayerMenuFrame::PlayerAction(uint32_t target, bool pk) {
    IMenuLogic* logic = Logic();
    if (SubState() == 2)
        return false;
    if (GameState() == 9)
        return true;
    if (logic->IsBusy()) {
        Hint(13016);
        return pk ? false : true;
    }
    if (!HeroCellHasFlag(pk ? 2 : 1)) {
        Hint(pk ? 13015 : 13003);
        return false;
    }
    if (logic->GetTeamMemberCount() >= 0 && logic->TeamHasMember(target) && logic->GetTeamMemberState(target) == 2)
        return false;
    const STRU_MENU_PLAYER* player = logic->GetPlayer(target);
    if (!player)
        return false;
    uint32_t w = 0, h = 0;
    if (m_pGuiMgr)
        m_pGuiMgr->GetScreenSize(&w, &h);
    int32_t heroX = 0, heroY = 0;
    if (IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr)
        hero->GetPosition(&heroX, &heroY);
    // 64-bit differences keep wide coordinates from overflowing. On an 800x600 screen the target
    // must be within 400 across and 300 down; dx 401 gives hint 13012 with the target's name.
    const int64_t dx = static_cast<int64_t>(player->x) - heroX;
    const int64_t dy = static_cast<int64_t>(player->y) - heroY;
    if ((dx < 0 ? -dx : dx) <= static_cast<int64_t>(w / 2) && (dy < 0 ? -dy : dy) <= static_cast<int64_t>(h / 2)) {
        if (pk)
            logic->StartPk(target);
        else
            logic->PlayerAction8(target);
        return true;
    }
    HintStr(13012, player->name);
    return false;
}

// The target is stored before the PK path runs, and the result of that path is returned.
bool CPlayerMenuFrame::OpenForPlayer(uint32_t playerId) {
    m_dwTarget = playerId;
    return PlayerAction(playerId, true);
}

bool CPlayerMenuFrame::OnMenu8Clicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (GameState() == 9)
        return true;
    if (!Logic()->GetPlayer(m_dwTarget)) {
        Hint(9008);
        return true;
    }
    // The result is ignored, and the menu hides whatever PlayerAction decided.
    PlayerAction(m_dwTarget, false);
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnPkClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    if (GameState() == 9)
        return true;
    if (!logic->GetPkSwitch() && !logic->IsInGuildBattle()) {
        Hint(9098);
        return true;
    }
    const STRU_MENU_PLAYER* player = logic->GetPlayer(m_dwTarget);
    if (!player) {
        Hint(9008);
        return true;
    }
    // Targets at level 20 or below are refused.
    if (player->level <= 20) {
        Hint(9090);
        return true;
    }
    if (!logic->GetSecondPkFlag() && !player->pkSwitch && !logic->IsInGuildBattle()) {
        Hint(9104);
        return true;
    }
    // Local time plus the server offset gives server time, which is compared with the target's
    // first allowed PK time.
    const int64_t serverTime = static_cast<int64_t>(std::time(nullptr)) + logic->GetServerTimeOffset();
    if (serverTime < static_cast<int64_t>(player->pkAllowedFrom)) {
        Hint(9100);
        return true;
    }
    OpenForPlayer(m_dwTarget);
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnMenu10Clicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    if (!logic->GetPlayer(m_dwTarget)) {
        Hint(9008);
        return true;
    }
    const int32_t sub = SubState();
    // Sub-states 1 and 2 do nothing but hide the menu. Hint 13002 shows only if the second lookup
    // fails.
    if (sub == 1 || sub == 2) {
    } else if (logic->IsBusy()) {
        Hint(13016);
    } else if (const STRU_MENU_PLAYER* player = logic->GetPlayer(m_dwTarget)) {
        // Acts only when the bits of 0x1E0 equal exactly 0x20.
        if ((player->stateFlags & 0x1E0) == 0x20)
            logic->PlayerAction10(m_dwTarget);
    } else {
        Hint(13002);
    }
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnGuildInviteClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    const STRU_MENU_PLAYER* player = logic->GetPlayer(m_dwTarget);
    // An unknown target passes the level check.
    if (player && player->level < 10) {
        Hint(9118);
        return true;
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_MENU_GUILD_MEMBER* self = hero ? logic->FindGuildMember(hero->GetObjectId()) : nullptr;
    // Rank 4 or below requests membership; a higher rank invites only a target who is not already
    // a member. Without a guild or the hero's own record, nothing is sent.
    if (logic->HasGuild() && self) {
        if (self->rank <= 4)
            logic->RequestMembership(logic->GetGuildId(), m_dwTarget);
        else if (!logic->FindGuildMember(m_dwTarget))
            logic->InviteToGuild(m_dwTarget);
    }
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnBlacklistClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // The confirmation takes ownership of the pending operation; the menu is not hidden here.
    AskConfirm(3019, {ContactName(m_dwTarget)}, std::make_unique<CSureFriendOper>(m_dwTarget, 0));
    return true;
}

void CPlayerMenuFrame::OpenPetSee(int32_t petId) {
    if (!m_pWndMgr)
        return;
    if (auto* pet = dynamic_cast<CPetSeeFrame*>(m_pWndMgr->GetDlg(L"PetSeeFrame", true)))
        pet->SetPetId(petId);
    m_pWndMgr->ShowFrame(L"PetSeeFrame", true, true);
    m_bPetViewPending = false;
}

bool CPlayerMenuFrame::OnSeePetClicked(const CEGUI::EventArgs&) {
    // The flag is set first, so if the pet info is incomplete now, a later kMsgPetInfo can still
    // open the view.
    m_bPetViewPending = true;
    const STRU_MENU_PLAYER* player = Logic()->GetPlayer(m_dwTarget);
    if (!player) {
        HideThroughManager();
        return false;
    }
    if (player->shownPet >= 0 && player->petRecord && player->petInfoComplete)
        OpenPetSee(player->shownPet);
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnUseItemClicked(const CEGUI::EventArgs&) {
    if (m_pWndMgr) {
        // The item frame's player, mode and target pet are set before it is shown.
        if (auto* items = dynamic_cast<CPetItemFrame*>(m_pWndMgr->GetDlg(L"PetItemFrame", true))) {
            items->m_dwPlayerId = m_dwTarget;
            items->m_byMode = 0;
            items->SetTargetPet(0);
        }
        m_pWndMgr->ShowFrame(L"PetItemFrame", true, true);
    }
    HideThroughManager();
    return true;
}

bool CPlayerMenuFrame::OnBloodBagClicked(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    m_pWndMgr->ShowFrame(L"BloodBagFrame", true, true);
    HideThroughManager();
    // The shop is shown and the menu hidden before the target is passed on as a signed value.
    if (auto* shop = dynamic_cast<CBloodBagFrame*>(m_pWndMgr->GetDlg(L"BloodBagFrame", true)))
        shop->SetTarget(static_cast<int32_t>(m_dwTarget));
    return true;
}

void CPlayerMenuFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBasePopMenu::OnMessage(id, wParam, lParam);
    const uint32_t code = static_cast<uint32_t>(wParam);
    switch (id) {
    case kMsgResult805:
        // The high bit is masked off, so 0xB00000CB and 0x300000CB both give hint 9008; any other
        // code but kResultOk is shown as its own hint.
        if ((code & 0x7FFFFFFFu) == 0x300000CB || (code & 0x7FFFFFFFu) == 0x300003F1)
            Hint(9008);
        else if (code != kResultOk)
            Hint(code);
        break;
    case kMsgResult809:
    case kMsgResult80C:
        if (code != kResultOk)
            Hint(code);
        break;
    case kMsgPetInfo: {
        const STRU_MENU_PLAYER* player = Logic()->GetPlayer(m_dwTarget);
        // wParam carries the pet id, and the view opens only for the target's shown pet while a
        // view is pending.
        if (player && player->shownPet >= 0 && static_cast<uint32_t>(player->shownPet) == code && m_bPetViewPending)
            OpenPetSee(player->shownPet);
        break;
    }
    default:
        break;
    }
}

}  // namespace KZ
