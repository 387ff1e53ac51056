// The pop-out window's holding of attached content (ManagerParts.h).
#include <CEGUI/Window.h>

#include "Mgr/ManagerParts.h"

void CChatMsgDlg::AttachWindow(CEGUI::Window* window) {
    if (!window)
        return;
    if (window->getParent())
        window->getParent()->removeChild(window);
    m_pAttached = window;
}

void CChatMsgDlg::DetachWindow(CEGUI::Window* window) {
    if (window == m_pAttached)
        m_pAttached = nullptr;
}
