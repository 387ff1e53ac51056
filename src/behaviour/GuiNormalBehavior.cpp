#include "behaviour/GuiNormalBehavior.h"

#include "Mgr/GuiMgr.h"
#include "wnd/WndMgr.h"

void CGuiNormalBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    CWndMgr* wndMgr = mgr->GetWndMgr();
    if (!wndMgr)
        return;
    // Bars that are not built yet have no registration and are skipped by ShowFrame.
    for (const wchar_t* bar : {L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar2Frame", L"FuncBar3Frame", L"FastkeyFrame"})
        wndMgr->ShowFrame(bar, true, true);
}
