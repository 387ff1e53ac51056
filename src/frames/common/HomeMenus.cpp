/*
 * Implements three small estate pop-up menus, each binding its layout items to handlers in Create.
 * The model menu enables its items by whether its target is the hero and sends both visits through
 * shared area and mode checks. The pilfer menu starts, stops or switches a collection on a
 * resource NPC. While a start it sent is pending, it follows the three subscribed progress
 * messages to show and hide the progress frame. The visitor menu acts on a visitor row and
 * forwards two items to the estate window's own handlers.
 */
#include "frames/common/HomeMenus.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/heads/HeadFrame.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgPilferStarted = 2098977;  // MSG_200721
constexpr uint32_t kMsgPilferDone = 2098978;     // MSG_200722
constexpr uint32_t kMsgPilferEnded = 2098979;    // MSG_200723
// The started message opens the progress frame with a cell only when its wParam equals this value.
constexpr uint32_t kResultOk = 0x80000000u;

// Returns 0 when there is no hero.
uint32_t HeroId() {
    IHero* hero = GetGlobalGameCore()->GetHero();
    return hero ? hero->GetId() : 0;
}
}  // namespace

// --- estate model -----------------------------------------------------------------------------

bool CHomeModelFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    BindItem(L"HomeModelMenuFrame/Menu1", &CHomeModelFrame::OnMenu1);
    BindItem(L"HomeModelMenuFrame/Menu2", &CHomeModelFrame::OnGoHome);
    BindItem(L"HomeModelMenuFrame/Menu3", &CHomeModelFrame::OnVisit);
    BindItem(L"HomeModelMenuFrame/Menu4", &CHomeModelFrame::OnClearTarget);
    BindItem(L"HomeModelMenuFrame/Menu5", &CHomeModelFrame::OnClearTarget);
    return true;
}

void CHomeModelFrame::ClampToScreen() {
    // When the target is the hero, Menu2 and Menu5 are enabled and Menu3 disabled; any other
    // target gets the reverse. Menu1 and Menu4 are not changed.
    const bool own = static_cast<uint32_t>(m_nTarget) == HeroId();
    ApplyItemEnabled(L"HomeModelMenuFrame/Menu2", own);
    ApplyItemEnabled(L"HomeModelMenuFrame/Menu3", !own);
    ApplyItemEnabled(L"HomeModelMenuFrame/Menu5", own);
}

void CHomeModelFrame::OpenForHead(uint32_t targetId, int32_t mouseX, int32_t mouseY) {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    if (!wnd)
        return;
    // The frame is shown before it is fetched. The target is set before ClampToScreen, because
    // ClampToScreen reads m_nTarget to enable the items.
    wnd->ShowFrame(L"HomeModelMenuFrame", true, true);
    auto* menu = dynamic_cast<CHomeModelFrame*>(wnd->GetDlg(L"HomeModelMenuFrame", true));
    if (!menu)
        return;
    menu->PlaceAt(mouseX, mouseY, false);
    menu->m_nTarget = static_cast<int32_t>(targetId);
    menu->ClampToScreen();
}

bool CHomeModelFrame::OnMenu1(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // The hero's own target opens the estate window; any other target opens that player's
    // information.
    if (static_cast<uint32_t>(m_nTarget) == HeroId()) {
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"HomeFrame", true, true);
    } else {
        ViewPlayerInfo(static_cast<uint32_t>(m_nTarget));
    }
    return true;
}

bool CHomeModelFrame::VisitChecks(uint32_t areaTip, uint32_t modeTip) {
    IMenuLogic* logic = Logic();
    // The hero's cell must carry flag 0x4000, else areaTip is shown. Auto-movement is stopped
    // before the mode check, so it stays stopped even when a guild battle or a barred visit then
    // refuses with modeTip.
    if (!HeroCellHasFlag(0x4000)) {
        Hint(areaTip);
        return false;
    }
    if (logic->IsAutoMoving())
        logic->StopAutoMove();
    if (logic->IsInGuildBattle() || logic->IsVisitBarred()) {
        Hint(modeTip);
        return false;
    }
    return true;
}

bool CHomeModelFrame::OnGoHome(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // Both visits share the checks with their own tips: 9054 and 21053 here, and 9056 and 21054
    // for OnVisit. OnVisit also needs the player to be known, else hint 9008.
    if (VisitChecks(9054, 21053))
        Logic()->VisitHome(static_cast<uint32_t>(m_nTarget));
    return true;
}

bool CHomeModelFrame::OnVisit(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (!VisitChecks(9056, 21054))
        return true;
    if (Logic()->GetPlayer(static_cast<uint32_t>(m_nTarget)))
        Logic()->VisitHome(static_cast<uint32_t>(m_nTarget));
    else
        Hint(9008);
    return true;
}

// Bound to both Menu4 and Menu5.
bool CHomeModelFrame::OnClearTarget(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || !m_pWndMgr)
        return false;
    if (auto* head = dynamic_cast<CHeadFrame*>(m_pWndMgr->GetDlg(L"HeadFrame", true)))
        head->ClearTarget();
    return true;
}

// --- pilfer ------------------------------------------------------------------------------------

bool CHomePilferFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    BindItem(L"HomePilferFrame/HomeInfo", &CHomePilferFrame::OnTake);
    return true;
}

void CHomePilferFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // All three pilfer messages are subscribed; OnMessage drops them while no start is pending.
    for (uint32_t id : {kMsgPilferStarted, kMsgPilferDone, kMsgPilferEnded})
        publisher->Subscribe(id, this);
}

bool CHomePilferFrame::OnTake(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    STRU_MENU_WORK work;
    // With a work running, choosing the same target stops it. Another target is switched to,
    // unless its resource point's template cannot be collected, which gives hint 17007.
    if (logic->GetCurrentWork(&work)) {
        if (work.targetId == m_dwTarget) {
            logic->StopWork(work.workId);
            return true;
        }
        const STRU_MENU_RESOURCE_POINT* point = logic->GetResourcePoint(m_dwTarget);
        if (point && !logic->CanCollectKind(point->templateId)) {
            Hint(17007);
            return false;
        }
        logic->SwitchTarget(m_dwTarget);
        return true;
    }
    // Without a running work, the estate owner must be a friend, a present NPC must not be at
    // stage 4, and bag 4 needs a free slot. Only then is the start marked pending and sent.
    if (!logic->IsFriendKey(logic->GetOwnerKey())) {
        Hint(1235);
        return false;
    }
    if (logic->HasNpc(m_dwTarget) && logic->GetResourceStage(m_dwTarget) == 4) {
        Hint(1236);
        return false;
    }
    if (logic->FindFreeSlot(4) == -1) {
        Hint(6024);
        return false;
    }
    m_bPending = true;
    m_dwPendingTarget = m_dwTarget;
    logic->StartWork(m_dwTarget);
    return true;
}

void CHomePilferFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Pilfer messages are ignored entirely, base handling included, while no start is pending.
    if ((id == kMsgPilferStarted || id == kMsgPilferDone || id == kMsgPilferEnded) && !m_bPending)
        return;
    CBasePopMenu::OnMessage(id, wParam, lParam);
    if (!m_pWndMgr)
        return;
    // A successful start copies the work's NPC cell into the progress frame with flag 1 when both
    // are found; the frame is shown either way. A failed start leaves the pending flag set.
    if (id == kMsgPilferStarted && static_cast<uint32_t>(wParam) == kResultOk) {
        STRU_MENU_WORK work;
        if (Logic()->FindWork(&work)) {
            int16_t x = 0, y = 0;
            auto* progress = dynamic_cast<CCollectProcessFrame*>(m_pWndMgr->GetDlg(L"HomePlantFrame", true));
            if (Logic()->GetNpcCell(work.targetId, &x, &y) && progress) {
                progress->m_cell[0] = x;
                progress->m_cell[1] = y;
                progress->m_byFlag = 1;
            }
        }
        m_pWndMgr->ShowFrame(L"HomePlantFrame", true, true);
    } else if (id == kMsgPilferDone || id == kMsgPilferEnded) {
        m_bPending = false;
        m_pWndMgr->ShowFrame(L"HomePlantFrame", false, true);
    }
}

// --- visitor -----------------------------------------------------------------------------------

bool CHomeVisitorMenuFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    BindItem(L"HomeVisitorMenuFrame/Menu1", &CHomeVisitorMenuFrame::OnMenu1);
    BindItem(L"HomeVisitorMenuFrame/Menu2", &CHomeVisitorMenuFrame::OnMenu2);
    BindItem(L"HomeVisitorMenuFrame/Menu3", &CHomeVisitorMenuFrame::OnMenu3);
    BindItem(L"HomeVisitorMenuFrame/Menu4", &CHomeVisitorMenuFrame::OnTalk);
    BindItem(L"HomeVisitorMenuFrame/Menu5", &CHomeVisitorMenuFrame::OnBlacklist);
    return true;
}

void CHomeVisitorMenuFrame::OpenForVisitor(uint32_t visitorId, int32_t mouseX, int32_t mouseY) {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    if (!wnd)
        return;
    wnd->ShowFrame(L"HomeVisitorMenuFrame", true, true);
    auto* menu = dynamic_cast<CHomeVisitorMenuFrame*>(wnd->GetDlg(L"HomeVisitorMenuFrame", true));
    if (!menu)
        return;
    // Unlike OpenForHead, no items are enabled or disabled here; the target is set before PlaceAt.
    menu->m_nTarget = static_cast<int32_t>(visitorId);
    menu->PlaceAt(mouseX, mouseY, false, 10);
}

bool CHomeVisitorMenuFrame::OnMenu1(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    if (static_cast<uint32_t>(m_nTarget) == HeroId()) {
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"HomeFrame", true, true);
    } else {
        ViewPlayerInfo(static_cast<uint32_t>(m_nTarget));
    }
    return true;
}

bool CHomeVisitorMenuFrame::OnMenu2(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || !m_pWndMgr)
        return false;
    // Forwards the same click to the estate window's handler and returns its result; without that
    // window it still reports true.
    if (auto* home = dynamic_cast<CHomeFrame*>(m_pWndMgr->GetDlg(L"HomeFrame", true)))
        return home->OnMenuAction(args);
    return true;
}

bool CHomeVisitorMenuFrame::OnMenu3(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || !m_pWndMgr)
        return false;
    if (auto* home = dynamic_cast<CHomeFrame*>(m_pWndMgr->GetDlg(L"HomeFrame", true)))
        return home->OnListAction(args);
    return true;
}

bool CHomeVisitorMenuFrame::OnTalk(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    const uint32_t target = static_cast<uint32_t>(m_nTarget);
    // A blacklisted visitor gets hint 3030 and no talk window.
    if (IsBlacklisted(target)) {
        Hint(3030);
        return false;
    }
    OpenTalkWith(target, L"", 0, 2, true);
    return true;
}

bool CHomeVisitorMenuFrame::OnBlacklist(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // Blacklisting a visitor is asked first, as the other menus ask it.
    const uint32_t target = static_cast<uint32_t>(m_nTarget);
    // Confirmation 3019 shows the visitor's name; the CSureFriendOper built with the target and 0
    // is the action taken on the answer.
    AskConfirm(3019, {PlayerName(target)}, std::make_unique<CSureFriendOper>(target, 0));
    return true;
}

}  // namespace KZ
