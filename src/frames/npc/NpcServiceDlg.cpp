/*
 * Gives the NPC service windows their shared tooltip hiding and their way of closing, which ends
 * by telling the dialogue that the service window is gone.
 */
#include "frames/npc/NpcServiceDlg.h"

#include "Mgr/MsgIds.h"
#include "wnd/WndMgr.h"

namespace KZ {

void CNpcServiceDlg::HideTooltip() {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
}

void CNpcServiceDlg::CloseService(const wchar_t* frameName) {
    if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(frameName);
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    }
    // The close message goes out after the windows are hidden, and only when a publisher is set.
    if (m_pPublisher)
        m_pPublisher->Send(MSG_NPC_SUBWINDOW_CLOSED, 0, 0, 0, 0);
}

}  // namespace KZ
