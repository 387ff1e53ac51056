/*
 * Manages the small clickable text that stands in for one partner's minimised talk. Create loads a
 * layout whose window names carry the partner id as prefix, so SetPartnerId must come before
 * Create, and the destructor finds the root by that same name. SetPartnerName fills the text. A
 * left click hands the partner back to the talk window manager and stops the flashing.
 */
#include "frames/chat/BlebFrame.h"

#include <CEGUI/CEGUI.h>

#include "frames/chat/TalkWndMgr.h"
#include "public/Trevalle/Basefun.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"

namespace KZ {

CBlebFrame::~CBlebFrame() {
    // The root is looked up by its prefixed name and destroyed only while the CEGUI window manager
    // still exists.
    if (m_pRootWnd && CEGUI::WindowManager::getSingletonPtr())
        if (CEGUI::Window* root = CEGUI::CWindowMgr::GetWindow(std::to_string(m_nPartnerId) + "BlebFrame"))
            CEGUI::CWindowMgr::DestroyWindow(root);
    m_pRootWnd = nullptr;
}

bool CBlebFrame::Create(int32_t index) {
    const std::string prefix = std::to_string(m_nPartnerId);
    CEGUI::Window* root = nullptr;
    try {
        root = CEGUI::CWindowMgr::LoadWindowLayout("BlebFrame.layout", prefix);
    } catch (const CEGUI::Exception&) {
        return false;
    }
    if (!root)
        return false;
    m_pRootWnd = root;
    if (m_pWndMgr && m_pWndMgr->GetSheetWindow())
        m_pWndMgr->GetSheetWindow()->addChild(root);
    m_pText = CEGUI::CWindowMgr::GetWindow(prefix + "BlebFrame/text");
    if (m_pText)
        AddConnection(m_pText->subscribeEvent(CEGUI::Window::EventMouseClick,
                                              CEGUI::Event::Subscriber(&CBlebFrame::OnTextClicked, this)));
    // Bubbles stack upward from the layout's place; from the twelfth on a second column starts.
    if (index >= 1) {
        // Index 3 moves the bubble 81 pixels up. Index 11 moves it 27 up and 100 right, beside
        // index 1. Index 0 keeps the layout's place.
        const float up = 27.f * static_cast<float>(index <= 10 ? index : index - 10);
        const float right = index > 10 ? 100.f : 0.f;
        const CEGUI::UVector2 at = root->getPosition();
        root->setPosition(CEGUI::UVector2(at.d_x + CEGUI::UDim(0, right), at.d_y - CEGUI::UDim(0, up)));
    }
    m_bCreated = true;
    return true;
}

void CBlebFrame::SetPartnerName(const STRU_FRIEND_ENTRY* contact) {
    if (!contact || !m_pText)
        return;
    // The user data points at this member copy, not the caller's entry, so it stays valid while
    // the frame lives.
    m_contact = *contact;
    m_bHasContact = true;
    const std::wstring name(contact->name, BoundedLength(contact->name, 12));
    // Names longer than two characters are cut to their first two, followed by an ellipsis.
    const std::wstring text = name.size() > 2 ? L"与" + name.substr(0, 2) + L"...交谈" : L"与" + name + L"交谈";
    m_pText->setText(ToGuiString(text));
    m_pText->setUserData(&m_contact);
}

void CBlebFrame::SetFlashing(bool on) {
    if (m_pText)
        CEGUI::CWindowExt::SetAlarm(m_pText, on, 7, false);
}

bool CBlebFrame::IsFlashing() const { return m_pText && CEGUI::CWindowExt::IsAlarmOn(m_pText); }

void CBlebFrame::Show() {
    if (m_pRootWnd)
        m_pRootWnd->setVisible(true);
}

void CBlebFrame::Hide() {
    if (m_pRootWnd)
        m_pRootWnd->setVisible(false);
}

bool CBlebFrame::OnTextClicked(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Args that are not mouse args still go through, but a press of any other mouse button is left
    // unhandled.
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    if (CTalkWndMgr* mgr = GetTalkWndMgr())
        mgr->SetTalkState(static_cast<uint32_t>(m_nPartnerId), 0);
    SetFlashing(false);
    return true;
}

}  // namespace KZ
