/*
 * Helpers shared by the team frames. Accessors walk from the game core to the team, bag, game data
 * and player objects, returning null or 0 as soon as a link is missing. Readers pull the button,
 * position and window out of CEGUI event args, and a few helpers act on windows. RunTeamFunction
 * combines these helpers to act on the team according to its sub-state. CTeamVideo reads and
 * changes the video manager frame's mode.
 */
#include "frames/team/TeamCommon.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/video/VideoMgrFrame.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Bag index that MainBagOf opens.
constexpr int32_t kMainBag = 2;
}  // namespace

ITeamMgr* TeamMgrOf(IGameCore* core) { return core ? core->GetTeamMgr() : nullptr; }

ITeam* TeamOf(IGameCore* core) {
    ITeamMgr* mgr = TeamMgrOf(core);
    return mgr ? mgr->GetTeam() : nullptr;
}

ITeamList* TeamListOf(IGameCore* core) {
    ITeamMgr* mgr = TeamMgrOf(core);
    return mgr ? mgr->GetInvitations() : nullptr;
}

IHero* HeroOf(IGameCore* core) { return core ? core->GetHero() : nullptr; }
IGameDataMgr* GameDataOf(IGameCore* core) { return core ? core->GetGameDataMgr() : nullptr; }
IRequestSender* SenderOf(IGameCore* core) { return core ? core->GetRequestSender() : nullptr; }
IInstanceMgr* InstancesOf(IGameCore* core) { return core ? core->GetInstanceMgr() : nullptr; }

IBag* MainBagOf(IGameCore* core) {
    IHero* hero = HeroOf(core);
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(kMainBag) : nullptr;
}

const STRU_TACTIC_RECORD* TacticOf(IGameCore* core, uint8_t id) {
    IGameDataMgr* data = GameDataOf(core);
    return data ? data->GetTactic(id) : nullptr;
}

const wchar_t* CachedNameOf(IGameCore* core, uint32_t playerId) {
    IPlayerMgr* players = core ? core->GetPlayerMgr() : nullptr;
    return players ? players->GetCachedName(playerId) : nullptr;
}

void StopHeroAction(IGameCore* core) {
    IHero* hero = HeroOf(core);
    if (hero && hero->HasCurrentAction())
        hero->StopCurrentAction();
}

// Returns the state manager's sub-state, or 0 without one; RunTeamFunction switches on this value.
int32_t TeamStatus(IGameCore* core) {
    IGameStateMgr* state = core ? core->GetStateMgr() : nullptr;
    return state ? state->GetSubState() : 0;
}

int32_t GameStateOf(IGameCore* core) {
    IGameStateMgr* state = core ? core->GetStateMgr() : nullptr;
    return state ? state->GetState() : 0;
}

uint32_t HeroIdOf(IGameCore* core) {
    IHero* hero = HeroOf(core);
    return hero ? hero->GetId() : 0;
}

// Returns false with no team or no leader; otherwise compares the leader id with the hero id,
// which is 0 when there is no hero.
bool HeroLeads(IGameCore* core, ITeam* team) {
    ITeamMember* leader = team ? team->GetLeader() : nullptr;
    return leader && leader->GetId() == HeroIdOf(core);
}

// Returns -1 on every path except sub-state 1, where it returns the main bag position of the
// summon item, or -1 with a hint when none is found. Sub-states 2 and 3 act directly and then
// return -1.
int32_t RunTeamFunction(IGameCore* core, CGuiHintMsgMgr* hints, ITeam* team) {
    ITeamMgr* mgr = TeamMgrOf(core);
    if (!team || !mgr)
        return -1;
    switch (TeamStatus(core)) {
    case 2:
        if (AreaForbids(core, 0x80000))
            hints->ShowHintNoArgs(9059);
        else
            mgr->StepAway();
        break;
    case 3:
        if (GameStateOf(core) != 9) {
            StopHeroAction(core);
            mgr->ReturnToTeam();
        }
        break;
    case 1: {
        // A team of one member or fewer ends the case with -1.
        if (team->GetMemberCount() <= 1)
            break;
        if (GetMenuLogic()->IsInGuildBattle()) {
            hints->ShowHintNoArgs(21055);
            break;
        }
        if (AreaForbids(core, 0x10000)) {
            hints->ShowHintNoArgs(9060);
            break;
        }
        bool away = false;
        // The summon goes ahead only if at least one member has status 3.
        for (int i = 0; i < team->GetMemberCount(); ++i)
            if (ITeamMember* m = team->GetMemberAt(i))
                away = away || m->GetStatus() == 3;
        if (!away)
            break;
        IBag* bag = MainBagOf(core);
        const int32_t position = bag ? bag->FindSummonItem() : -1;
        if (position == -1)
            hints->ShowHintNoArgs(32);
        return position;
    }
    default:
        break;
    }
    return -1;
}

// Returns false when there is no core or hero; otherwise reports whether the hero's cell carries
// the flag bit.
bool AreaForbids(IGameCore* core, uint32_t flag) {
    IHero* hero = core ? core->GetHero() : nullptr;
    return hero && hero->HasCellFlag(flag);  // the raw area flags: a carried bit forbids
}

// Returns -1 for args that are not mouse events, so IsLeftPress is false for them.
int MouseButtonOf(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse ? static_cast<int>(mouse->button) : -1;
}

bool IsLeftPress(const CEGUI::EventArgs& args) { return MouseButtonOf(args) == CEGUI::LeftButton; }

// Both outputs are set to 0 for non-mouse args, and both pointers must be non-null.
void MousePosOf(const CEGUI::EventArgs& args, float* x, float* y) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    *x = mouse ? mouse->position.d_x : 0.f;
    *y = mouse ? mouse->position.d_y : 0.f;
}

// Returns null for args that carry no window.
CEGUI::Window* EventWindow(const CEGUI::EventArgs& args) {
    const auto* w = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return w ? w->window : nullptr;
}

const wchar_t* ProfessionName(uint8_t job) { return GetChatViewLogic()->GetProfessionName(job); }

// Reads at most 12 characters, stops at the first zero, and widens each character to wchar_t.
std::wstring LeaderNameOf(const STRU_TEAM_LIST_ENTRY& entry) {
    std::wstring name;
    for (size_t i = 0; i < 12 && entry.szLeaderName[i]; ++i)
        name.push_back(static_cast<wchar_t>(entry.szLeaderName[i]));
    return name;
}

// Does nothing unless FuncBar2Frame exists; otherwise sets or clears the alarm on its team button.
void SetTeamAlarm(CWndMgr* wnd, bool on) {
    if (!wnd || !wnd->HasFrame(L"FuncBar2Frame"))
        return;
    if (CEGUI::Window* button = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/TeamButton"))
        CEGUI::CWindowExt::SetAlarm(button, on, 7, false);
}

// Shows the tooltip frame first, then places the member's tip at the mouse position.
void ShowMemberTip(CWndMgr* wnd, ITeamMember* member, const CEGUI::EventArgs& args) {
    if (!wnd || !member)
        return;
    wnd->ShowFrame(L"TooltipsFrame", true, true);
    float x = 0.f, y = 0.f;
    MousePosOf(args, &x, &y);
    if (auto* tips = dynamic_cast<CTooltipsFrame*>(wnd->GetDlg(L"TooltipsFrame", true)))
        tips->ShowTeamMemberTip(member, x, y);
}

// Returns false when no video manager frame is found.
bool CTeamVideo::IsTeamVideoOn() {
    const CVideoMgrFrame* video = CVideoMgrFrame::Find(true);
    return video && video->IsTeamMode();
}

bool CTeamVideo::IsInVideoRoom() {
    const CVideoMgrFrame* video = CVideoMgrFrame::Find(true);
    return video && video->IsRoomMode();
}

// Leaves the room first, then sets the team-after-leave flag if the video frame exists.
void CTeamVideo::LeaveRoomForTeamVideo() {
    LeaveVideoRoom();
    if (CVideoMgrFrame* video = CVideoMgrFrame::Find(true))
        video->SetTeamAfterLeave(true);
}

}  // namespace KZ
