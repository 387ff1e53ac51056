/*
 * The main window procedure of the GUI manager, and screen mode handling. While a battle behaviour
 * is current its phase receives every message. Otherwise HandleWndProc handles activation, close,
 * sizing limits, keys, system commands and the private messages, offers what is left to the window
 * manager's input, and finally falls back to DefWindowProcW. Mode 0 means 800x600 and mode 1 means
 * 1024x768. SetScreenMode resets the renderer, the CEGUI display size, the window style, the
 * stored screen size and the map view together. Closing goes through OnCloseRequest, and
 * RequestQuit sets the confirmed flag so that the reposted WM_CLOSE gets through.
 */
#include <CEGUI/CEGUI.h>

#include "frames/team/GuideMapFrame.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "frames/heads/SeeInfoFrame.h"
#include "frames/login/ExitGameFrame.h"
#include "frames/login/CreateRoleFrame.h"
#include "frames/login/SettingFrame.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/ManagerParts.h"
#include "Mgr/MsgIds.h"
#include "Mgr/SoundMgr.h"
#include "behaviour/GuiBattleBehavior.h"
#include "behaviour/GuiLogonBehavior.h"
#include "behaviour/GuiStateBehavior.h"
#include "behaviour/PlaceholderBehaviors.h"
#include "brunnet/Brunnet.h"
#include "frames/login/LoginBreakFrame.h"
#include "moltra/Engine.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {
constexpr UINT kMixerControlChange = 977;
constexpr UINT kMsgPlayerInfo = 2579;
constexpr UINT kMsgTalkWindow = 2580;
constexpr UINT kMsgSeeInfo = 2581;

// Mode 1 gives 1024x768; any other value gives 800x600.
void ModeSize(int32_t mode, int32_t* width, int32_t* height) {
    *width = mode == 1 ? 1024 : 800;
    *height = mode == 1 ? 768 : 600;
}

// Only the WS_MAXIMIZE style bit is changed; the window is not resized here.
void SetMaximizedStyle(HWND window, bool maximized) {
    LONG style = GetWindowLongW(window, GWL_STYLE);
    style = maximized ? (style | WS_MAXIMIZE) : (style & ~WS_MAXIMIZE);
    SetWindowLongW(window, GWL_STYLE, style);
}

// The needed height is the client height plus two dialog frames plus the caption: with frame 3 and
// caption 23, mode 0 needs 600+6+23=629. When the work area is shorter, the window keeps its left
// edge and its top is moved to minus half the caption height.
void FitWorkArea(HWND window, int32_t mode) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int32_t needed = (mode == 1 ? 768 : 600) + 2 * GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
    if (needed > work.bottom - work.top) {
        RECT rect{};
        GetWindowRect(window, &rect);
        SetWindowPos(window, nullptr, rect.left, -(GetSystemMetrics(SM_CYCAPTION) / 2), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}
}  // namespace

// While battle is current, the phase's return value is used as is and HandleWndProc is not called
// from here.
LRESULT CGuiMgr::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* battle = dynamic_cast<CGuiBattleBehavior*>(m_pCurBehavior))
        return battle->GetPhase()->WndProc(this, window, message, wParam, lParam);
    return HandleWndProc(window, message, wParam, lParam);
}

LRESULT CGuiMgr::HandleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        // The resent WM_DESTROY comes back here once more: it must not release again.
        if (m_bQuitConfirmed && !m_bInDestroy) {
            // The flag is set before Release and the resend, so the nested WM_DESTROY finds it set
            // and only returns 0. Without a confirmed quit, WM_DESTROY also returns 0 without
            // default handling.
            m_bInDestroy = true;
            Release();
            SendMessageW(window, WM_DESTROY, 0, 0);
        }
        return 0;
    case WM_ACTIVATE:
        // On activation, m_bWindowActive is set before RefreshSettingFrame runs, because that
        // method does nothing while the flag is false. The pending flag is cleared on both paths.
        if (wParam != 0) {
            if (IRenderer* renderer = GetRenderer())
                renderer->SetActive(true);
            MuteSound(false);
            m_bWindowActive = true;
            if (m_byReapplySettings)
                RefreshSettingFrame();
            m_byReapplySettings = 0;
        } else {
            if (IRenderer* renderer = GetRenderer())
                renderer->SetActive(false);
            MuteSound(true);
            m_bWindowActive = false;
        }
        break;
    case WM_CLOSE:
        // Returning 0 swallows the close. Only when OnCloseRequest returns true does WM_CLOSE
        // reach DefWindowProcW.
        if (!OnCloseRequest())
            return 0;
        break;
    case WM_GETMINMAXINFO:
        if (lParam) {
            int32_t w = 0, h = 0;
            ModeSize(m_nScreenMode, &w, &h);
            const int32_t frame = GetSystemMetrics(SM_CXDLGFRAME);
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // The maximum size is the mode's client size plus frames and caption: mode 1 with
            // frame 3 and caption 23 gives 1030x797.
            info->ptMaxSize.x = w + 2 * frame;
            info->ptMaxSize.y = h + 2 * frame + GetSystemMetrics(SM_CYCAPTION);
        }
        break;
    case WM_WINDOWPOSCHANGING:
        if (lParam) {
            int32_t w = 0, h = 0;
            ModeSize(m_nScreenMode, &w, &h);
            const int32_t frame = GetSystemMetrics(SM_CXDLGFRAME);
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            // The size is forced on every position change, moves included, so the window always
            // keeps the client size of the current mode.
            pos->cx = w + 2 * frame;
            pos->cy = h + 2 * frame + GetSystemMetrics(SM_CYCAPTION);
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_F6) {
            m_bShowStatistics = !m_bShowStatistics;
        } else if (wParam == VK_F11) {
            // In the logon state F11 is consumed without toggling the interface. F6 toggles
            // statistics in every state.
            if (GetStateType() == kLogonStateType)
                return 0;
            m_bShowInterface = !m_bShowInterface;
        }
        break;
    case WM_SYSCOMMAND: {
        // The low four bits of a system command are reserved by Windows, so they are masked off
        // before comparing.
        const WPARAM command = wParam & 0xFFF0;
        // SC_KEYMENU is swallowed so that Alt or F10 does not open the window menu.
        if (command == SC_KEYMENU)
            return 0;
        if (command != SC_MAXIMIZE && command != SC_RESTORE)
            break;
        // A minimized window gets default handling only, and the screen mode is not changed.
        // Restoring at the logon screen in mode 0 also clears the maximize style.
        if (IsIconic(window)) {
            DefWindowProcW(window, message, wParam, lParam);
            if (command == SC_RESTORE && GetStateType() == kLogonStateType && m_nScreenMode == 0)
                SetMaximizedStyle(window, false);
            return 0;
        }
        // The login camera scroll is sized for the screen it started on: no mode change meanwhile.
        if (GetStateType() == kLogonStateType) {
            const auto* logon = dynamic_cast<const CGuiLogonBehavior*>(m_pCurBehavior);
            if (logon && logon->IsSceneScrolling())
                return 0;
        }
        // Maximize selects mode 1 and restore selects mode 0; both paths return 0 and skip default
        // handling.
        SetScreenMode(command == SC_MAXIMIZE ? 1 : 0);
        if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"LoginBreakFrame", true))
            if (auto* picture = dynamic_cast<KZ::CLoginBreakFrame*>(m_pWndMgr->GetDlg(L"LoginBreakFrame", true)))
                picture->RefreshPicture();
        if (GetStateType() == kLogonStateType)
            ShiftLoginView();
        return 0;
    }
    case WM_INITMENU:
        return 0;
    case WM_SIZING:
        // The dragged rectangle is clamped in place, and 0 is returned so that default handling is
        // skipped.
        if (lParam)
            ClampSizingRect(reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_MOVING:
        if (m_pChatMsgDlg && lParam)
            m_pChatMsgDlg->FollowMainWindow(*reinterpret_cast<const RECT*>(lParam));
        break;
    case WM_EXITSIZEMOVE:
        // After a drag or resize ends, the maximize bit is set to match the mode, and execution
        // falls through to the mixer case.
        SetMaximizedStyle(window, m_nScreenMode == 1);
        [[fallthrough]];
    case kMixerControlChange:
        if (GetStateType() != kLogonStateType && m_pWndMgr)
            m_pWndMgr->GetDlg(L"VideoChatFrame", true);
        break;
    case kMsgPlayerInfo:
        // lParam carries the player id, which is both requested from the sender and used to toggle
        // the info frame.
        if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
            sender->RequestPlayerInfo(static_cast<uint32_t>(lParam));
        if (m_pWndMgr)
            m_pWndMgr->ToggleFrame(L"PlayerInfoFrame");
        return 0;
    case kMsgTalkWindow:
        if (m_pTalkWndMgr)
            m_pTalkWndMgr->OpenTalk(static_cast<uint32_t>(lParam), true);
        return 0;
    case kMsgSeeInfo:
        if (m_pWndMgr)
            if (auto* see = dynamic_cast<KZ::CSeeInfoFrame*>(m_pWndMgr->GetDlg(L"SeeInfoFrame", true)))
                see->m_dwViewedId = static_cast<uint32_t>(lParam);
        // The hero is marked and the request is sent even when the window manager or the see-info
        // frame is missing.
        if (IHero* hero = GetGlobalGameCore()->GetHero())
            hero->SetSeeInfo(true);
        if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
            sender->RequestSeeInfo(static_cast<uint32_t>(lParam));
        return 0;
    default:
        break;
    }
    // Messages not consumed above are offered to the window manager only while it has a sheet
    // frame; 1 is returned when it takes them.
    if (m_pWndMgr && m_pWndMgr->GetSheetFrame() && m_pWndMgr->InjectInput(lParam, message, wParam))
        return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Returns true only when the close may go on. The close is blocked while arena choice is open. At
// the logon screen the quit is confirmed and another WM_CLOSE is posted, which then passes. In
// other states the exit frame is opened in exit mode.
bool CGuiMgr::OnCloseRequest() {
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"ChooseArenaFrame") && m_pWndMgr->IsFrameVisible(L"ChooseArenaFrame", false))
        return false;
    if (m_bQuitConfirmed)
        return true;
    if (GetStateType() == kLogonStateType) {
        RequestQuit(true);
        return false;
    }
    if (m_pWndMgr) {
        // The frame is hidden before its mode is set and shown afterwards, so it appears with
        // MODE_EXIT already in place.
        m_pWndMgr->ShowFrame(L"ExitGameFrame", false, true);
        if (auto* summary = dynamic_cast<KZ::CExitGameFrame*>(m_pWndMgr->GetDlg(L"ExitGameFrame", true)))
            summary->m_byMode = KZ::CExitGameFrame::MODE_EXIT;
        m_pWndMgr->ShowFrame(L"ExitGameFrame", true, false);
    }
    return false;
}

LRESULT CGuiMgr::RequestQuit(bool confirmed) {
    if (confirmed)
        m_bQuitConfirmed = true;
    // Returns PostMessageW's result, which is nonzero when the message was queued.
    return PostMessageW(m_hGameWnd, WM_CLOSE, 0, 0);
}

// Clamps the client area to 800–1024 wide and 600–768 high. For example, a client width of 700
// moves right to left + 2*frame + 800. SM_CYFRAME is used for the side frames as well as for top
// and bottom.
void CGuiMgr::ClampSizingRect(RECT* rect) {
    const LONG frame = GetSystemMetrics(SM_CYFRAME);
    const LONG caption = GetSystemMetrics(SM_CYCAPTION);
    const LONG width = rect->right - 2 * frame - rect->left;
    const LONG height = rect->bottom - rect->top - 2 * frame - caption;
    if (width < 800)
        rect->right = rect->left + 2 * frame + 800;
    if (height < 600)
        rect->bottom = rect->top + 2 * frame + caption + 600;
    if (width > 1024)
        rect->right = rect->left + 2 * frame + 1024;
    if (height > 768)
        rect->bottom = rect->top + 2 * frame + caption + 768;
}

void CGuiMgr::StartModeChangeGuard() {
    // The guard lasts 1000 units of TimeGet_S.
    m_dwModeGuardDue = TimeGet_S() + 1000;
    m_byModeGuardPending = 1;
}

// The check is true while a guard is pending and its due time has not passed; being exactly at the
// due time still counts as guarded. Once the guard has expired, the pending flag is cleared.
bool CGuiMgr::IsModeChangeGuarded() {
    if (m_byModeGuardPending && m_dwModeGuardDue >= TimeGet_S())
        return true;
    m_byModeGuardPending = 0;
    return false;
}

void CGuiMgr::SetScreenMode(int32_t mode) {
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"GuideMapFrame"))
        if (auto* map = dynamic_cast<KZ::CGuideMapFrame*>(m_pWndMgr->GetDlg(L"GuideMapFrame", false)))
            map->SetMapId(0);  // the next estate view starts its overview afresh
    IOptionStore* options = GetGlobalGameCore()->GetOptionStore();
    // Mode 1 is refused unless the monitor is larger than 1024x768 in both dimensions, so a
    // 1024x768 monitor is refused. The refusal shows hint 30013, stores 800x600 in the options and
    // changes nothing else; in particular, no guard is started.
    if (mode == 1 && (GetSystemMetrics(SM_CXSCREEN) <= 1024 || GetSystemMetrics(SM_CYSCREEN) <= 768)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(30013);
        if (options)
            options->SetScreenSize(800, 600);
        return;
    }
    StartModeChangeGuard();
    const bool changed = mode != m_nScreenMode;
    m_nScreenMode = mode;
    SetMaximizedStyle(m_hGameWnd, mode == 1);
    int32_t w = 0, h = 0;
    ModeSize(mode, &w, &h);
    if (options)
        options->SetScreenSize(w, h);
    IRenderer* renderer = GetRenderer();
    // The current root window is saved, the sheet window is made root during the device reset and
    // the display-size notice, and the saved root is then put back.
    CEGUI::Window* kept = nullptr;
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (system)
        kept = system->getDefaultGUIContext().getRootWindow();
    if (system && m_pWndMgr && m_pWndMgr->GetSheetWindow())
        system->getDefaultGUIContext().setRootWindow(m_pWndMgr->GetSheetWindow());
    if (renderer)
        renderer->ResetDevice(w, h, m_renderParam.nBackBufferBPP, m_renderParam.nTexQuality, m_renderParam.byVSync, 1);
    if (system)
        system->notifyDisplaySizeChanged(CEGUI::Sizef(static_cast<float>(w), static_cast<float>(h)));
    if (system && kept)
        system->getDefaultGUIContext().setRootWindow(kept);
    // The stored screen size prefers what the renderer reports and falls back to the mode's
    // nominal size only when there is no renderer.
    if (renderer) {
        m_dwScreenWidth = static_cast<uint32_t>(renderer->GetScreenWidth());
        m_dwScreenHeight = static_cast<uint32_t>(renderer->GetScreenHeight());
    } else {
        m_dwScreenWidth = static_cast<uint32_t>(w);
        m_dwScreenHeight = static_cast<uint32_t>(h);
    }
    // Frames are repositioned only when the mode actually changed. Every other step runs even when
    // the same mode is set again.
    if (changed && m_pWndMgr)
        m_pWndMgr->RepositionForScreenMode(mode);
    FitMapViewToScreen(false);
    GetGlobalGameCore()->SetScreenSize(static_cast<int32_t>(m_dwScreenWidth), static_cast<int32_t>(m_dwScreenHeight));
    FitWorkArea(m_hGameWnd, mode);
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"CreateRoleFrame"))
        if (auto* create = dynamic_cast<KZ::CCreateRoleFrame*>(m_pWndMgr->GetDlg(L"CreateRoleFrame", false)))
            if (create->IsShown())
                create->UpdatePreview();
    if (m_pPublisher)
        m_pPublisher->Send(MSG_A5A, 0, 0, 0, 0);
}

// Derives the mode from the renderer's actual size: 1 when the width is at least 1024 and the
// height at least 768, so 1280x720 gives 0. Unlike SetScreenMode, it starts no guard and stores no
// options.
void CGuiMgr::SyncScreenMode() {
    IRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    const int32_t w = renderer->GetScreenWidth();
    const int32_t h = renderer->GetScreenHeight();
    m_nScreenMode = (w >= 1024 && h >= 768) ? 1 : 0;
    if (CEGUI::System* system = CEGUI::System::getSingletonPtr())
        system->notifyDisplaySizeChanged(CEGUI::Sizef(static_cast<float>(w), static_cast<float>(h)));
    m_dwScreenWidth = static_cast<uint32_t>(w);
    m_dwScreenHeight = static_cast<uint32_t>(h);
    SetMaximizedStyle(m_hGameWnd, m_nScreenMode == 1);
    FitWorkArea(m_hGameWnd, m_nScreenMode);
}

void CGuiMgr::ShiftLoginView() {
    // The login camera ends its scroll at a point that depends on the screen width.
    const auto* logon = dynamic_cast<const CGuiLogonBehavior*>(m_pCurBehavior);
    // The shift happens only after the login scroll has finished, so that it starts from the
    // scroll's end point.
    if (!logon || logon->IsSceneScrolling() || !logon->IsSceneScrollDone())
        return;
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    if (!view)
        return;
    int32_t x = 0, y = 0;
    view->GetPosition(&x, &y);
    IRenderer* renderer = GetRenderer();
    // With a width of 800 or less the view moves by +100,+450. Wider screens, or no renderer at
    // all, move only y, by +282.
    if (renderer && renderer->GetScreenWidth() <= 800) {
        x += 100;
        y += 450;
    } else {
        y += 282;
    }
    view->SetPosition(x, y);
    map->MoveCamera(x, y);
}

void CGuiMgr::RefreshSettingFrame() {
    // While the window is inactive nothing is cleared, so the reapply flag stays set until the
    // next activation.
    if (!m_bWindowActive)
        return;
    if (m_pWndMgr)
        if (auto* settings = dynamic_cast<KZ::CSettingFrame*>(m_pWndMgr->GetDlg(L"SettingFrame", true)))
            settings->ClearSuppressFlags();
    m_bySettingsApply = 0;
    m_byReapplySettings = 0;
}

// Requesting the current type does nothing at all, so OnLeave and OnEnter are not called.
void CGuiMgr::ChangeGuiState(uint32_t stateType) {
    if (m_pCurBehavior && m_pCurBehavior->GetStateType() == stateType)
        return;
    if (m_pCurBehavior)
        m_pCurBehavior->OnLeave(this);
    // A type without a behaviour (above 11; 10 in the current edition) keeps the current one, which
    // is entered again.
    if (CGuiStateBehavior* next = GetStateBehaviorSingleton(stateType))
        m_pCurBehavior = next;
    if (m_pCurBehavior)
        m_pCurBehavior->OnEnter(this);
}

void CGuiMgr::ChangeGuiSubState(uint32_t subState) {
    // The sub-state is written only when it differs. Without a current behaviour nothing happens.
    if (m_pCurBehavior && m_pCurBehavior->GetSubState() != subState)
        m_pCurBehavior->SetSubState(subState);
}

// The quit, destroy, mode-guard, menu and pick flags are reset and the mode returns to 0. The
// logon behaviour is installed directly, without calling OnLeave or OnEnter; if it is not
// available, the current behaviour stays.
void CGuiMgr::ResetSessionState() {
    m_bQuitConfirmed = false;
    m_bInDestroy = false;
    m_nScreenMode = 0;
    m_byModeGuardPending = 0;
    m_byHomeMenuMode = 0;
    m_byPickPending = 0;
    m_dwPendingPickObject = 0;
    if (CGuiStateBehavior* logon = GetStateBehaviorSingleton(kLogonStateType))
        m_pCurBehavior = logon;
}
