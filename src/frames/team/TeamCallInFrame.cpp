/*
 * Shows a team invitation with a countdown in its title and lets the player accept or refuse it.
 * StartCountdown sets the elapsed count and starts counting. Each OnUpdate then adds one and
 * redraws the title from kInviteSeconds minus elapsed, hiding the frame once elapsed passes the
 * limit. Accepting, refusing and timing out all reset the count and hide the frame, and any hide
 * stops the counting.
 */
#include "frames/team/TeamCallInFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/team/TeamCommon.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool CTeamCallInFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pTitle = GetChildWindow("TeamCallInFrame/Title");
    // A layout without the title window fails creation.
    if (!m_pTitle)
        return false;
    if (CEGUI::Window* accept = GetChildWindow("TeamCallInFrame/AcceptButton"))
        AddConnection(accept->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CTeamCallInFrame::OnAcceptClick, this)));
    if (CEGUI::Window* refuse = GetChildWindow("TeamCallInFrame/RefuseButton"))
        AddConnection(refuse->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CTeamCallInFrame::OnRefuseClick, this)));
    CenterOnScreen();
    return true;
}

// Negative input counts as 0. For example, 125 gives 2 minutes and 5 seconds, 120 gives minutes
// only, and 0 gives an empty string.
std::wstring CTeamCallInFrame::RemainingText(int32_t remaining) {
    std::wstring text;
    if (remaining < 0)
        remaining = 0;
    const int32_t minutes = remaining / 60, seconds = remaining % 60;
    if (minutes != 0)
        text += std::to_wstring(minutes) + L"分";
    if (seconds != 0)
        text += std::to_wstring(seconds) + L"秒";
    return text.substr(0, 40);
}

void CTeamCallInFrame::Refresh() {
    if (m_pTitle)
        m_pTitle->setText(ToGuiString(RemainingText(kInviteSeconds - m_nElapsed)));
}

bool CTeamCallInFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    if (m_byCounting) {
        ++m_nElapsed;
        // 601 is the first elapsed value past the limit; at 600 the title shows 0 remaining, which
        // is empty text.
        if (m_nElapsed > kInviteSeconds) {
            ResetContent();
            if (m_pWndMgr)
                m_pWndMgr->HideFrameByName(L"TeamCallInFrame");
            return true;  // off the update list
        }
    }
    Refresh();
    return false;
}

bool CTeamCallInFrame::OnHidden(const CEGUI::EventArgs& args) {
    CBaseDlg::OnHidden(args);
    // Only the counting flag is cleared; m_nElapsed keeps its value until ResetContent or
    // StartCountdown.
    if (m_bCreated)
        m_byCounting = 0;
    return false;
}

void CTeamCallInFrame::Finish() {
    ResetContent();
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TeamCallInFrame");
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
}

bool CTeamCallInFrame::OnAcceptClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    // In that game state the click is consumed and the frame stays open.
    if (GameStateOf(m_pGameCore) == 9)
        return true;
    // When the area flag forbids joining, a hint is shown and the invitation stays open.
    if (AreaForbids(m_pGameCore, 0x100000)) {
        m_pHintMgr->ShowHintNoArgs(9061);
        return true;
    }
    StopHeroAction(m_pGameCore);
    ITeam* team = TeamOf(m_pGameCore);
    // Accepts only while the invitation is still pending, but closes the frame in either case.
    if (team && team->IsInvitePending())
        TeamMgrOf(m_pGameCore)->AcceptInvite();
    Finish();
    return true;
}

bool CTeamCallInFrame::OnRefuseClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    ITeam* team = TeamOf(m_pGameCore);
    if (team && team->IsInvitePending())
        TeamMgrOf(m_pGameCore)->RefuseInvite();
    // The hint is shown even when no invitation was pending.
    m_pHintMgr->ShowHintNoArgs(51);
    Finish();
    return true;
}

}  // namespace KZ
