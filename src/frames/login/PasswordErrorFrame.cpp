/*
 * Shows one fixed text from the game's string table in a rich edit, and hides the frame when its
 * OK button is clicked or Return or keypad Enter reaches its root window. Create looks up the text
 * box and wires both handlers. ClampToScreen rebuilds the text from the string table each time it
 * runs, so the box holds nothing from the table until it has been called.
 */
#include "frames/login/PasswordErrorFrame.h"

#include <CEGUI/CEGUI.h>

#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kScanReturn = 28, kScanNumpadEnter = 156;
}

bool CPasswordErrorFrame::Create(const wchar_t* layoutName) {
    // Each child lookup and subscription below is skipped on its own when its window is missing;
    // Create still succeeds.
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pText = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("PasswordErrorFrame/Text"));
    if (CEGUI::Window* ok = GetChildWindow("PasswordErrorFrame/OKButton"))
        AddConnection(ok->subscribeEvent(CEGUI::Window::EventMouseClick,
                                         CEGUI::Event::Subscriber(&CPasswordErrorFrame::OnOkClicked, this)));
    if (m_pRootWnd)
        AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventKeyDown,
                                                 CEGUI::Event::Subscriber(&CPasswordErrorFrame::OnKeyDown, this)));
    if (m_pText && CEGUI::FontManager::getSingleton().isDefined("Edit"))
        m_pText->setFont("Edit");
    return true;
}

void CPasswordErrorFrame::ClampToScreen() {
    if (!m_pText)
        return;
    IStringTable* table = GetGlobalGameCore()->GetStringTable();
    // A missing table or text falls back to an empty string when the text is appended below.
    const wchar_t* text = table ? table->GetText(kTextId) : nullptr;
    STRU_FORMAT_TEXT format;
    format.type = 0;
    format.colour = 0xFFFFFFFF;
    format.size = 9;
    format.effect = 0;
    format.effectColour = 0xFF000000;
    CFormatText rich;
    rich.AppendString(format, text ? text : L"");
    std::vector<CEGUI::STRU_RICH_ITEM> runs;
    // Each CFormatText item is copied field by field into the rich edit's own run type before the
    // text is streamed in.
    for (const auto& item : rich.GetItems()) {
        CEGUI::STRU_RICH_ITEM run;
        run.type = item->type;
        run.start = item->start;
        run.length = item->length;
        run.colour = item->colour;
        run.size = item->size;
        run.effect = item->effect;
        run.effectColour = item->effectColour;
        runs.push_back(run);
    }
    m_pText->StreamIn(rich.GetText(), runs, -1);
}

bool CPasswordErrorFrame::OnOkClicked(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"PasswordErrorFrame", false, false);
    return true;
}

bool CPasswordErrorFrame::OnKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (!key)
        return false;
    const auto scan = static_cast<uint32_t>(key->scancode);
    // Any other key returns false, so the event stays unhandled and can still reach other
    // subscribers.
    if (scan != kScanReturn && scan != kScanNumpadEnter)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"PasswordErrorFrame", false, false);
    return true;
}

}  // namespace KZ
