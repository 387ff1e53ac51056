/*
 * Builds the hint window. Create finds the rich-text box and wires OK, Cancel and link clicks.
 * ShowHint parses the first dialogue of a hint into m_text and streams it into the box. A clicked
 * link's user value picks an item of m_text, which is handed to the help window. OK and Cancel
 * both only ask the window manager to hide this window.
 */
#include "frames/common/ValidateFrame.h"

#include <CEGUI/CEGUI.h>

#include "data/HintData.h"
#include "frames/common/HelpDocFrame.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool CValidateFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Null when the layout lacks this child or it is not a rich edit; the link subscription and
    // font are then skipped.
    m_pTextBox = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("ValidateFrame/Text"));
    if (CEGUI::Window* ok = GetChildWindow("ValidateFrame/OKButton"))
        AddConnection(ok->subscribeEvent(CEGUI::Window::EventMouseClick,
                                         CEGUI::Event::Subscriber(&CValidateFrame::OnOk, this)));
    if (CEGUI::Window* cancel = GetChildWindow("ValidateFrame/CancelButton"))
        AddConnection(cancel->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CValidateFrame::OnClose, this)));
    if (m_pTextBox) {
        AddConnection(m_pTextBox->subscribeEvent(CEGUI::CRichEdit::EventRichLink,
                                                 CEGUI::Event::Subscriber(&CValidateFrame::OnLinkClicked, this)));
        // Without a registered font named "Edit" the box keeps its layout font.
        if (CEGUI::FontManager::getSingleton().isDefined("Edit"))
            m_pTextBox->setFont("Edit");
    }
    CenterOnScreen();
    return true;
}

void CValidateFrame::SetPublisher(IMessagePublisher* publisher) { m_pPublisher = publisher; }

void CValidateFrame::ShowHint(const STRU_HINT_INFO& hint) {
    // An empty hint, or a missing game core or activity manager, leaves the earlier text in place.
    if (hint.dialogs.dialogs.empty())
        return;
    // The game logic's description pass: markup into rich text (links and colours).
    if (!m_pGameCore || !m_pGameCore->GetActivityMgr())
        return;
    // Cleared first so the indices carried by links match only this hint's items.
    m_text.Clear();
    ParseRichMarkup(hint.dialogs.dialogs.front().rich1.GetText(), m_text);
    StreamFormatText(m_pTextBox, m_text);
}

bool CValidateFrame::OnOk(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"ValidateFrame", false, true);
    return true;
}

bool CValidateFrame::OnClose(const CEGUI::EventArgs& args) { return OnOk(args); }

bool CValidateFrame::OnLinkClicked(const CEGUI::EventArgs& args) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // While the hero's state flags have bit 0x2000 set, links are not followed and the event is
    // reported unhandled.
    if (hero && (hero->GetStateFlags() & 0x2000))
        return false;
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // The link's user value is an index into m_text; a value past its item count is swallowed
    // without action.
    if (!link || link->item.user >= static_cast<uintptr_t>(m_text.GetItemCount()) || !m_pWndMgr)
        return true;
    auto* help = dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true));
    if (!help)
        return true;
    m_pWndMgr->ShowFrame(L"HelpDocFrame", false, true);
    // The help window gets a reference to the chosen item together with the window the link was
    // clicked in.
    help->HandleLink(*m_text.GetItem(static_cast<int>(link->item.user)), link->window);
    return true;
}

}  // namespace KZ
