// A stand-in frame shows its layout when it is opened, so that every name opens something. The
// heads-up windows of the main screen are shown by the game states without the player asking: their
// stand-ins would cover the screen and the bars with empty boxes, so they stay hidden until the real
// windows exist.
#include <algorithm>
#include <string>

#include "Mgr/GuiMgr.h"
#include "wnd/FrameRegistryTable.h"
#include "wnd/WndMgr.h"

namespace {
bool IsHeadsUpWindow(const std::wstring& name) {
    static const wchar_t* const kNames[] = {
        L"HeadFrame",     L"FastkeyFrame",     L"BlebFrame",       L"SysBlebFrame",  L"BuffFrame",
        L"RollMsgFrame",  L"RollHelpMsgFrame", L"AdvertiFrame",    L"ChatFrame",
        L"TeamHeadFrame", L"DuelFrame",        L"ChatMinFrame",
        L"CountDownWnd",  L"CenterWndFlashFrame"};
    for (const wchar_t* heads : kNames)
        if (name == heads)
            return true;
    return false;
}
}  // namespace

void KZ::CPlaceholderFrame::Show() {
    // A modal stand-in must be seen, or it would hold the mouse unseen.
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    const bool modal = wnd && std::find(wnd->ModalStack().begin(), wnd->ModalStack().end(), this) !=
                                  wnd->ModalStack().end();
    if (!modal && IsHeadsUpWindow(GetFrameName()))
        return;
    CBaseDlg::Show();
}
