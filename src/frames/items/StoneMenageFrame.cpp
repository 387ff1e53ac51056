/*
 * Connects this confirmation's three buttons to the reformation window. Each OK button stores its
 * choice (1 or 2) there and sends that window's checked request; cancel stores 0 instead. Every
 * button closes this window afterwards, even when no reformation window is found.
 */
#include "frames/items/StoneMenageFrame.h"

#include <CEGUI/CEGUI.h>

#include "frames/items/ReformationFrame.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool CStoneMenageFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto bind = [this](const char* path, bool (CStoneMenageFrame::*handler)(const CEGUI::EventArgs&)) {
        if (CEGUI::Window* w = GetChildWindow(path))
            AddConnection(w->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    };
    bind("StoneMenageFrame/OKButton1", &CStoneMenageFrame::OnOk1Click);
    bind("StoneMenageFrame/OKButton2", &CStoneMenageFrame::OnOk2Click);
    bind("StoneMenageFrame/CancelButton", &CStoneMenageFrame::OnCancelClick);
    CenterOnScreen();
    return true;
}

// The choice is stored before SendCheckedRequest runs, and this window closes whether or not the
// reformation window was found.
bool CStoneMenageFrame::Go(const CEGUI::EventArgs& args, uint8_t choice) {
    auto* reform = m_pWndMgr ? dynamic_cast<CReformationFrame*>(m_pWndMgr->GetDlg(L"ReformationFrame", true)) : nullptr;
    if (reform) {
        reform->SetStoneChoice(choice);
        // The same checks as the page's own button: no request goes out that the page would refuse.
        reform->SendCheckedRequest();
    }
    OnClose(args);
    return true;
}

// Cancel looks the reformation window up with false instead of true, then clears its choice to 0
// before closing.
bool CStoneMenageFrame::OnCancelClick(const CEGUI::EventArgs& args) {
    auto* reform = m_pWndMgr ? dynamic_cast<CReformationFrame*>(m_pWndMgr->GetDlg(L"ReformationFrame", false)) : nullptr;
    if (reform)
        reform->SetStoneChoice(0);
    OnClose(args);
    return true;
}

}  // namespace KZ
