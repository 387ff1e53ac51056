/*
 * Drives the GUI while logging on. Update fetches the identify and role windows once and then
 * ticks them while shown, steps the camera scroll switched on by SetSceneScrolling, and paces the
 * loading window once a second. SetSubState swaps the visible windows for the login screen, the
 * log-on progress and the move into the world; OnLeave stops any scroll, shows chat and task trace
 * and may open the default video room. A left click on a role's model remembers it and selects
 * that role in the role window.
 */
#include "behaviour/GuiLogonBehavior.h"

#include <cstdio>
#include <cstdlib>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/login/ChooseRoleFrame.h"
#include "frames/login/ExitGameFrame.h"
#include "frames/login/LoginFrame.h"
#include "frames/video/VideoMgrFrame.h"
#include "moltra/Engine.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

void CGuiLogonBehavior::Update(CGuiMgr* mgr, uint32_t elapsedMs) {
    if (CWndMgr* wnd = mgr->GetWndMgr()) {
        // The first update only fetches the two windows; they are ticked from the next one on.
        if (!m_pIdentifyFrame)
            m_pIdentifyFrame = wnd->GetDlg(L"IdentifyFrame", true);
        else if (m_pIdentifyFrame->IsShown())
            m_pIdentifyFrame->UpdateScenePosition(elapsedMs);
        if (!m_pRoleFrame)
            m_pRoleFrame = wnd->GetDlg(L"ChooseRoleFrame", true);
        else if (m_pRoleFrame->IsShown())
            m_pRoleFrame->OnUpdate();
    }
    // One scroll step per update, so the scroll's speed follows the frame rate.
    if (m_bScrolling)
        ScrollLoginScene();
    CreepLoadingBar(mgr, elapsedMs);
    // The base update runs last, after the windows and the scroll have moved.
    CGuiStateBehavior::Update(mgr, elapsedMs);
}

void CGuiLogonBehavior::CreepLoadingBar(CGuiMgr* mgr, uint32_t elapsedMs) {
    // The manager runs its once-per-second list only outside the logon state, yet the world loads
    // in this state: the loading window's creep is driven from here while it is listed.
    IGameStateMgr* state = GetGlobalGameCore()->GetStateMgr();
    // Outside the logon state the accumulator resets, so a later return starts a fresh second.
    if (!state || state->GetState() != static_cast<int32_t>(kLogonStateType)) {
        m_dwCreepMs = 0;
        return;
    }
    // Exactly 1000 ms is taken off per tick: a 1500 ms frame ticks once and carries 500 ms, and
    // one call ticks at most once even after a long stall.
    m_dwCreepMs += elapsedMs;
    if (m_dwCreepMs < 1000)
        return;
    m_dwCreepMs -= 1000;
    CWndMgr* wnd = mgr->GetWndMgr();
    CBaseDlg* progress = wnd ? wnd->GetDlg(L"ProgressFrame", false) : nullptr;
    // The window is ticked only while the manager still lists it; when its OnUpdate returns true
    // it leaves the list and ticking stops.
    if (progress && mgr->HasUpdateDlg(progress) && progress->OnUpdate())
        mgr->RemoveUpdateDlg(progress);
}

void CGuiLogonBehavior::ScrollLoginScene() {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    if (!view)
        return;
    int32_t x = 0, y = 0;
    view->GetPosition(&x, &y);
    // A start of 0,0 counts as unset, so the view position at the first step becomes the scroll's
    // origin.
    if (m_nScrollStartX == 0 && m_nScrollStartY == 0) {
        m_nScrollStartX = x;
        m_nScrollStartY = y;
    }
    IRenderer* renderer = GetRenderer();
    // Without a renderer the width is 0 and the narrow-screen path is taken.
    const int32_t width = renderer ? renderer->GetScreenWidth() : 0;
    bool done = false;
    // Up to 800 wide, each step adds 9 down and 2 right; each axis stops on its own, at 450 and
    // 100 pixels from the start, both reached at step 50, and the scroll ends then.
    if (width <= 800) {
        if (std::abs(y - m_nScrollStartY) < 450)
            y += 9;
        if (std::abs(x - m_nScrollStartX) < 100)
            x += 2;
        view->SetPosition(x, y);
        map->MoveCamera(x, y);
        done = std::abs(x - m_nScrollStartX) >= 100 && std::abs(y - m_nScrollStartY) >= 450;
    } else {
        // Wider screens only move down, 9 per step, and end at 282 or more: 31 steps give 279, 32
        // give 288.
        y += 9;
        view->SetPosition(x, y);
        map->MoveCamera(x, y);
        done = std::abs(y - m_nScrollStartY) >= 282;
    }
    if (!done)
        return;
    // Done is set once, on this transition; the login and role windows are told only here.
    m_bScrolling = false;
    m_bScrollDone = true;
    // The login window and the role window show the role models once the camera has arrived.
    if (wnd) {
        if (auto* login = dynamic_cast<KZ::CLoginFrame*>(wnd->GetDlg(L"LoginFrame", false)))
            login->OnSceneScrollDone();
        if (auto* choice = dynamic_cast<KZ::CChooseRoleFrame*>(wnd->GetDlg(L"ChooseRoleFrame", true)))
            choice->ShowRoleModels();
    }
}

void CGuiLogonBehavior::SetSubState(uint32_t subState) {
    CGuiStateBehavior::SetSubState(subState);
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wnd = mgr->GetWndMgr();
    if (!wnd)
        return;
    auto show = [wnd](const wchar_t* name) { wnd->ShowFrame(name, true, true); };
    switch (subState) {
    // The login screen only shows the login window; nothing else is closed.
    case kLoginScreen:
        wnd->ShowFrame(L"LoginFrame", true, false);
        break;
    // Logging on hides the login and in-game windows, shows the progress window and lists it for
    // the manager's update, which CreepLoadingBar ticks in this state.
    case kLoggingOn:
        for (const wchar_t* name :
             {L"BuffFrame", L"MessageFrame", L"LoginFrame", L"HeadFrame", L"FastkeyFrame", L"PlayerInfoFrame"})
            CloseFrameByName(name);
        wnd->ShowFrame(L"ProgressFrame", true, false);
        mgr->AddUpdateDlg(wnd->GetDlg(L"ProgressFrame", true));
        break;
    // In the world the hero's id goes to the media info as decimal text (40 bytes hold any int),
    // the bars and panels show, and the progress window closes.
    case kInWorld: {
        if (IHero* hero = GetGlobalGameCore()->GetHero()) {
            char id[40];
            std::snprintf(id, sizeof id, "%d", static_cast<int>(hero->GetId()));
            mgr->SetMediaUserInfo(id);
        }
        show(L"BuffFrame");
        show(L"ChatInputFrame");
        CloseFrameByName(L"ProgressFrame");
        for (const wchar_t* name : {L"HeadFrame", L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar2Frame",
                                    L"FuncBar3Frame", L"FriendFrame", L"FCMFrame", L"SysBlebFrame"})
            show(name);
        CloseFrameByName(L"CountDownWnd");
        show(L"FastkeyFrame");
        ISettings* settings = GetGlobalGameCore()->GetSettings();
        // A pending exit opens the exit summary in entry mode once the world windows are up.
        if (settings && settings->IsExitPending()) {
            if (auto* summary = dynamic_cast<KZ::CExitGameFrame*>(wnd->GetDlg(L"ExitGameFrame", true)))
                summary->m_byMode = KZ::CExitGameFrame::MODE_ENTRY;
            show(L"ExitGameFrame");
        }
        // Dropping the window from the update list ends the ticking CreepLoadingBar does only
        // while it is listed.
        mgr->RemoveUpdateDlg(wnd->GetDlg(L"ProgressFrame", false));
        break;
    }
    default:
        break;
    }
}

void CGuiLogonBehavior::OnLeave(CGuiMgr* mgr) {
    CGuiStateBehavior::OnLeave(mgr);
    // Entering the world in the middle of the login scroll ends it: the next login scrolls afresh.
    m_bScrolling = false;
    m_nScrollStartX = m_nScrollStartY = 0;
    CWndMgr* wnd = mgr->GetWndMgr();
    if (!wnd)
        return;
    wnd->ShowFrame(L"ChatFrame", true, true);
    ISettings* settings = GetGlobalGameCore()->GetSettings();
    if (settings && settings->IsTaskTraceOn())
        wnd->ShowFrame(L"TaskTraceFrame", true, true);
    // The default room, unless another client on this desktop already holds the media. Without the
    // media module a room would only open an empty pop-out.
    auto* video = dynamic_cast<KZ::CVideoMgrFrame*>(wnd->GetDlg(L"ChannelFrame", true));
    if (!video)
        return;
    // BindMedia runs even when no room is entered.
    video->BindMedia();
    if (mgr->GetMediaObject(CGuiMgr::kMediaChat) && !video->FindOtherClientWindows(false))
        video->EnterVideoRoom(0, L"");
}

// Only left presses on a kind-2 map object act: its id becomes the selected role and the role
// window selects that model's role; every other press returns true with nothing changed.
bool CGuiLogonBehavior::OnMouseButtonDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || mouse->button != CEGUI::LeftButton)
        return true;
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    if (!map)
        return true;
    const STRU_MAP_OBJECT* object =
        map->GetObjectAt(static_cast<int32_t>(mouse->position.d_x), static_cast<int32_t>(mouse->position.d_y));
    if (!object || object->wKind != 2)
        return true;
    m_dwSelectedRole = object->dwId;
    if (CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr())
        if (auto* choice = dynamic_cast<KZ::CChooseRoleFrame*>(wnd->GetDlg(L"ChooseRoleFrame", true)))
            choice->SelectRoleOfModel(object->dwId);
    return true;
}
