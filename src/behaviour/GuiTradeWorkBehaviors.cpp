#include "behaviour/GuiTradeWorkBehaviors.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "quenby/GameCore.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {
constexpr uint32_t kTradeResultMsg = 0x200464;
constexpr uintptr_t kNoHint = 0x80000000u;

void ShowModeless(CGuiMgr* mgr, const wchar_t* name) {
    if (CWndMgr* wnd = mgr->GetWndMgr())
        wnd->ShowFrame(name, true, true);
}

// A state the hero enters on his own ends the automatic battle he had switched on.
void EndAutoBattle() {
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core ? core->GetHero() : nullptr;
    if (!hero || !hero->IsAutoBattle())
        return;
    if (IMessagePublisher* publisher = core->GetMsgPublisher())
        publisher->Send(MSG_2007FF, 0, 0, 0, 0);
    hero->SetAutoBattle(false);
}

void PutHeldItemBack(CGuiMgr* mgr) {
    CWndMgr* wnd = mgr->GetWndMgr();
    CEGUI::CPickupCtrl* slot = wnd ? wnd->GetPickupCtrl() : nullptr;
    if (!slot)
        return;
    wnd->RestorePickup();
    slot->SetPickupInfo(CEGUI::STRU_PICKUP_INFO{});
}

// The item gains go to the chat as in every state.
bool RouteItemGain(CGuiStateBehavior* self, uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (id != MSG_20043B)
        return false;
    self->OnChatMessage(wParam, lParam);
    return true;
}
}  // namespace

void CGuiPageantBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    RouteItemGain(this, id, wParam, lParam);
}

void CGuiPageantBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    CWndMgr* wnd = mgr->GetWndMgr();
    if (!wnd)
        return;
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core->GetHero();
    if (!hero || (!hero->IsInOwnHome() && !hero->IsInOtherHome()))
        ShowModeless(mgr, L"HeadFrame");
    ShowModeless(mgr, L"ChatFaceFrame");
    CloseFrameByName(L"ChatFaceFrame");
    for (const wchar_t* name : {L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar2Frame", L"FuncBar3Frame", L"FastkeyFrame"})
        ShowModeless(mgr, name);
    wnd->GetDlg(L"ChooseMsgFrame", true);
    wnd->GetDlg(L"VideoChatFrame", true);
    IGameStateMgr* state = core->GetStateMgr();
    if (state && state->GetSubState() != 0)
        ShowModeless(mgr, L"TeamHeadFrame");
    if (!hero || hero->GetDuelState() == -1)
        CloseFrameByName(L"DuelFrame");
    else
        ShowModeless(mgr, L"DuelFrame");
    ShowModeless(mgr, L"SysBlebFrame");
    ShowModeless(mgr, L"BuffFrame");
    if (CBaseDlg* friends = wnd->GetDlg(L"FriendFrame", true))
        if (friends->GetRootWindow() && friends->GetRootWindow()->isVisible())
            ShowModeless(mgr, L"FriendFrame");
    // The chat window is not built yet, so it is never popped out into a window of its own.
    if (wnd->GetDlg(L"ChatFrame", true))
        ShowModeless(mgr, L"ChatFrame");
    for (const wchar_t* name : {L"ChatInputFrame", L"RollMsgFrame", L"RollHelpMsgFrame"})
        ShowModeless(mgr, name);
    CloseFrameByName(L"GuildHeaderFrame");
    ShowModeless(mgr, L"AdvertiFrame");
}

void CGuiTradeBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (RouteItemGain(this, id, wParam, lParam) || id != kTradeResultMsg || wParam == kNoHint)
        return;
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(static_cast<uint32_t>(wParam));
    CloseFrameByName(L"TradeFrame");
}

void CGuiTradeBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    CWndMgr* wnd = mgr->GetWndMgr();
    if (!wnd)
        return;
    wnd->GetDlg(L"FuncBar2Frame", true);
    wnd->ShowFrame(L"TradeFrame", true, false);
    PutHeldItemBack(mgr);
    EndAutoBattle();
    CloseFrameByName(L"DuelFrame");
}

void CGuiTradeBehavior::OnLeave(CGuiMgr* mgr) {
    CGuiStateBehavior::OnLeave(mgr);
    IGameCore* core = GetGlobalGameCore();
    IGameStateMgr* state = core->GetStateMgr();
    ITeamMgr* teams = core->GetTeamMgr();
    const int32_t sub = state ? state->GetSubState() : -1;
    ITeam* team = teams ? teams->GetTeam() : nullptr;
    bool alarm = false;
    if (team && sub == 1) {
        ITeamList* applications = team->GetApplications();
        alarm = applications && applications->GetCount() > 0;
    } else if (sub == 0 && teams) {
        ITeamList* invitations = teams->GetInvitations();
        alarm = invitations && invitations->GetCount() > 0;
    }
    CWndMgr* wnd = mgr->GetWndMgr();
    if (!alarm || !wnd || !wnd->GetDlg(L"FuncBar2Frame", true))
        return;
    if (CEGUI::Window* button = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/TeamButton"))
        CEGUI::CWindowExt::SetAlarm(button, true, 7, false);
}

void CGuiWorkBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    RouteItemGain(this, id, wParam, lParam);
}

void CGuiWorkBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    EndAutoBattle();
    ShowModeless(mgr, L"RollMsgFrame");
}
