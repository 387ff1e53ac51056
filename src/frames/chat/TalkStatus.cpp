/*
 * Owns one talk's window and bubble, both made in the constructor and handed to the window
 * manager's deferred deletion when the talk ends. SetContact must come first, because Init,
 * SetState and Notify do nothing without a contact. Init builds both frames for the partner.
 * SetState switches between the window and the bubble, finding the window by names prefixed with
 * the partner's id. Notify alerts whichever of the two the current state shows.
 */
#include "frames/chat/TalkStatus.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/chat/BlebFrame.h"
#include "frames/chat/TalkFrame.h"
#include "public/Trevalle/Basefun.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/WndMgr.h"

namespace KZ {

CTalkStatus::CTalkStatus() : m_pTalkFrame(new CTalkFrame), m_pBleb(new CBlebFrame) {}

CTalkStatus::~CTalkStatus() {
    // The windows go over the next frames, through the window manager's deletion queue.
    CWndMgr* wnd = CGuiMgr::GetInstance() ? CGuiMgr::GetInstance()->GetWndMgr() : nullptr;
    if (wnd) {
        wnd->AddDeferredDelete(m_pTalkFrame);
        wnd->AddDeferredDelete(m_pBleb);
    } else {
        // Without an interface manager or window manager the frames are deleted at once.
        delete m_pTalkFrame;
        delete m_pBleb;
    }
}

void CTalkStatus::SetContact(const STRU_FRIEND_ENTRY* contact) {
    m_bHasContact = contact != nullptr;
    if (contact)
        m_contact = *contact;
}

void CTalkStatus::Init(IMessagePublisher* publisher, int32_t bubbleIndex) {
    if (!m_bHasContact)
        return;
    m_pTalkFrame->SetPartnerId(m_contact.playerId);
    m_pTalkFrame->SetPublisher(publisher);
    m_pTalkFrame->Create();
    // The partner name is set after Create; its length comes from BoundedLength with a bound of
    // 12.
    m_pTalkFrame->SetPartnerName(std::wstring(m_contact.name, BoundedLength(m_contact.name, 12)));
    m_pBleb->SetPartnerId(m_contact.playerId);
    m_pBleb->SetPublisher(publisher);
    m_pBleb->Create(bubbleIndex);
}

void CTalkStatus::SetState(uint8_t state) {
    if (!m_bHasContact)
        return;
    m_byState = state;
    // Player id 1234 gives the names "1234TalkFrame" and "1234TalkFrame/Input"; a state other than
    // 0 or 1 is only stored.
    const std::string prefix = std::to_string(m_contact.playerId);
    if (state == 0) {
        if (CEGUI::Window* root = CEGUI::CWindowMgr::GetWindow(prefix + "TalkFrame"))
            root->setVisible(true);
        if (CEGUI::Window* input = CEGUI::CWindowMgr::GetWindow(prefix + "TalkFrame/Input"))
            if (!input->isActive())
                input->activate();
        m_pBleb->Hide();
    } else if (state == 1) {
        if (CEGUI::Window* root = CEGUI::CWindowMgr::GetWindow(prefix + "TalkFrame"))
            root->setVisible(false);
        m_pBleb->SetPartnerName(&m_contact);
        m_pBleb->Show();
    }
}

void CTalkStatus::Notify() {
    if (!m_bHasContact)
        return;
    if (m_byState == 0)
        m_pTalkFrame->ShowPendingMessages();
    else if (m_byState == 1)
        m_pBleb->SetFlashing(true);
}

}  // namespace KZ
