/*
 * Builds the screen-covering root window "GUIRoot" and hands its mouse and key events to whatever
 * game-state behaviour is current. Create makes the window, installs it as the toolkit's sheet
 * when the system exists, and subscribes eleven events. Each handler made by the macro asks
 * CGuiMgr for the current behaviour at the moment the event arrives.
 */
#include "wnd/SheetFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "behaviour/GuiStateBehavior.h"
#include "wendrel/System.h"
#include "wendrel/WindowMgr.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
CGuiStateBehavior* CurrentBehavior() { return CGuiMgr::GetInstance()->GetCurrentBehavior(); }
}  // namespace

// The name argument is ignored because the window is always "GUIRoot". Its area runs from scale 0
// to scale 1 on both axes, so it tracks the screen size.
bool CSheetFrame::Create(const wchar_t*) {
    m_pCeguiWndMgr = &CEGUI::WindowManager::getSingleton();
    m_pWndMgr = CGuiMgr::GetInstance()->GetWndMgr();
    m_pRootWnd = CEGUI::CWindowMgr::CreateWnd("DefaultWindow", "GUIRoot");
    m_pRootWnd->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    if (CEGUI::CSystem* system = CEGUI::CSystem::GetSingletonPtr())
        system->SetGUISheet(m_pRootWnd);

    using CEGUI::Window;
    CEGUI::Window* root = m_pRootWnd;
    // root is captured by reference and stays valid because the lambda is used only inside Create.
    // Each subscription goes through AddConnection, which keeps the connection with the frame.
    auto bind = [&](const CEGUI::String& event, bool (CSheetFrame::*handler)(const CEGUI::EventArgs&)) {
        AddConnection(root->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(Window::EventMouseEntersSurface, &CSheetFrame::OnMouseEnters);
    bind(Window::EventMouseLeavesSurface, &CSheetFrame::OnMouseLeaves);
    bind(Window::EventMouseMove, &CSheetFrame::OnMouseMove);
    bind(Window::EventMouseWheel, &CSheetFrame::OnMouseWheel);
    bind(Window::EventMouseButtonDown, &CSheetFrame::OnMouseButtonDown);
    bind(Window::EventMouseButtonUp, &CSheetFrame::OnMouseButtonUp);
    bind(Window::EventMouseClick, &CSheetFrame::OnMouseClick);
    bind(Window::EventMouseDoubleClick, &CSheetFrame::OnMouseDoubleClick);
    bind(Window::EventMouseTripleClick, &CSheetFrame::OnMouseTripleClick);
    bind(Window::EventKeyDown, &CSheetFrame::OnKeyDown);
    bind(Window::EventKeyUp, &CSheetFrame::OnKeyUp);
    m_bCreated = true;
    return true;
}

// With no current behaviour, the handler returns false and the event counts as unhandled.
// Behaviours can change between events, so the pointer is looked up on every call and never
// cached.
#define KZ_SHEET_FORWARD(Op, BehaviorOp)                          \
    bool CSheetFrame::Op(const CEGUI::EventArgs& args) {          \
        CGuiStateBehavior* behavior = CurrentBehavior();          \
        return behavior ? behavior->BehaviorOp(args) : false;     \
    }

KZ_SHEET_FORWARD(OnMouseEnters, OnMouseEnters)
KZ_SHEET_FORWARD(OnMouseLeaves, OnMouseLeaves)
KZ_SHEET_FORWARD(OnMouseMove, OnMouseMove)
KZ_SHEET_FORWARD(OnMouseWheel, OnMouseWheel)
KZ_SHEET_FORWARD(OnMouseButtonDown, OnMouseButtonDown)
KZ_SHEET_FORWARD(OnMouseButtonUp, OnMouseButtonUp)
KZ_SHEET_FORWARD(OnMouseClick, OnMouseClick)
KZ_SHEET_FORWARD(OnMouseDoubleClick, OnMouseDoubleClick)
KZ_SHEET_FORWARD(OnMouseTripleClick, OnMouseTripleClick)
KZ_SHEET_FORWARD(OnKeyDown, OnKeyDown)
KZ_SHEET_FORWARD(OnKeyUp, OnKeyUp)

#undef KZ_SHEET_FORWARD

}  // namespace KZ
