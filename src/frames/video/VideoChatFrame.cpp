/*
 * Implements the call window's part of a video call: finding the window, setting its mode, ending
 * the call, and pinning it inside its host. The mode and the in-call flag are set together by
 * SetMode, and in this file only LeaveChat clears the flag.
 */
#include "frames/video/VideoChatFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "corlith/MediaRoom.h"
#include "wnd/WndMgr.h"

namespace KZ {

CVideoChatFrame* CVideoChatFrame::Find(bool create) {
    CGuiMgr* gui = CGuiMgr::GetInstance();
    CWndMgr* wnd = gui ? gui->GetWndMgr() : nullptr;
    // Null when there is no GUI or window manager, or when the dialog named "VideoChatFrame" is of
    // another class.
    return wnd ? dynamic_cast<CVideoChatFrame*>(wnd->GetDlg(L"VideoChatFrame", create)) : nullptr;
}

void CVideoChatFrame::ResetContent() {
    LeaveChat();
    if (m_pRootWnd)
        m_pRootWnd->hide();
}

void CVideoChatFrame::SetMode(uint8_t mode) {
    // Any value other than kModeTeam falls back to kModeRoom, so 5 gives room mode.
    m_byMode = mode == kModeTeam ? kModeTeam : kModeRoom;
    m_bInCall = true;
}

void CVideoChatFrame::LeaveChat() {
    CGuiMgr* gui = m_pGuiMgr ? m_pGuiMgr : CGuiMgr::GetInstance();
    // Team calls close nothing here: LeaveTeamVideo in the manager leaves the team conference
    // itself.
    if (m_bInCall && m_byMode == kModeRoom && gui) {
        // Missing objects are skipped: the module may lack them.
        if (auto* chat = dynamic_cast<IMediaChat*>(gui->GetMediaObject(CGuiMgr::kMediaChat)))
            chat->Close();
        if (auto* adjust = dynamic_cast<IMediaVideoAdjust*>(gui->GetMediaObject(CGuiMgr::kMediaVideoAdjust)))
            adjust->Close();
    }
    // Cleared even when nothing was closed, and the window always leaves the GUI manager's update
    // list.
    m_bInCall = false;
    if (gui)
        gui->RemoveUpdateDlg(this);
}

void CVideoChatFrame::MoveToPopOut(bool into) {
    m_bInPopOut = into;
    if (m_pRootWnd)
        m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0)));
}

}  // namespace KZ
