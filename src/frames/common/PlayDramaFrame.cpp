/*
 * Types a string-table text out one character per step. PlayDrama loads the text and hides the
 * quest tracker. OnUpdate adds a character whenever more than kStepMs has passed on TimeGet_S, and
 * ClampToScreen redraws the first m_nShown characters as one white run. When the count equals the
 * length the close button appears; a click on the frame then closes it, shows the tracker again as
 * TaskInfoFrame says, and resets the count to 1.
 */
#include "frames/common/PlayDramaFrame.h"

#include <CEGUI/CEGUI.h>

#include "brunnet/Brunnet.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/SmallFrames.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace KZ {

// Any subscribed message makes the manager create the frame if it has not been created; the
// message contents are ignored.
void CPlayDramaFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    (void)id;
    (void)wParam;
    (void)lParam;
    if (!IsCreated() && m_pWndMgr)
        m_pWndMgr->GetDlg(L"PlayDramaFrame", true);
}

bool CPlayDramaFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pText = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("PlayDramaFrame/FrameText"));
    if (m_pText) {
        m_pText->SetReadOnly(true);
        if (CEGUI::FontManager::getSingleton().isDefined("ChatFontLarge"))
            m_pText->setFont("ChatFontLarge");
    }
    m_pCloseButton = GetChildWindow("PlayDramaFrame/CloseButton");
    // The close button stays hidden until the whole text stands, and OnFrameClicked checks its
    // visibility.
    if (m_pCloseButton)
        m_pCloseButton->hide();
    if (m_pRootWnd)
        AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(&CPlayDramaFrame::OnFrameClicked, this)));
    return true;
}

// An unknown id or a missing table gives an empty story and a total of 0, so nothing is drawn. The
// shown count is not reset here, only in OnClose.
void CPlayDramaFrame::PlayDrama(uint32_t textId) {
    IStringTable* strings = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    const wchar_t* text = strings ? strings->GetText(textId) : nullptr;
    m_story = text ? text : L"";
    m_dwTextId = textId;
    m_nTotal = static_cast<int32_t>(m_story.size());
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"TaskTraceFrame", false, true);
    ClampToScreen();
}

// Redraws the whole prefix each time, so m_nShown 3 on "ABCDE" shows "ABC". Past the end nothing
// is redrawn, but the step timer still restarts.
void CPlayDramaFrame::ClampToScreen() {
    if (!m_story.empty() && m_nShown <= m_nTotal) {
        m_text.Clear();
        if (m_pText)
            m_pText->ResetContent();
        STRU_FORMAT_TEXT run;
        run.colour = 0xFFFFFFFFu;
        run.size = 8;
        run.effect = 0;
        run.effectColour = 0xFF000000u;
        m_text.AppendString(run, m_story.substr(0, static_cast<size_t>(m_nShown)));
        StreamFormatText(m_pText, m_text);
        if (m_pText)
            m_pText->ScrollToTop();
    }
    m_dwLastStep = TimeGet_S();
}

bool CPlayDramaFrame::OnUpdate() {
    if (!IsCreated())
        return true;
    // Steps at most one character per update, however much time has passed.
    if (TimeGet_S() - m_dwLastStep > kStepMs) {
        ++m_nShown;
        m_dwLastStep = TimeGet_S();
        ClampToScreen();
    }
    // The button appears on equality only; m_nShown keeps rising afterwards while the redraws
    // stop.
    if (m_nShown == m_nTotal && m_pCloseButton)
        m_pCloseButton->show();
    return true;
}

// Clicks close the frame only once the close button is visible.
bool CPlayDramaFrame::OnFrameClicked(const CEGUI::EventArgs& args) {
    if (m_pCloseButton && m_pCloseButton->isVisible())
        OnClose(args);
    return true;
}

bool CPlayDramaFrame::OnClose(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    m_pWndMgr->ShowFrame(L"PlayDramaFrame", false, true);
    auto* info = dynamic_cast<CTaskInfoFrame*>(m_pWndMgr->GetDlg(L"TaskInfoFrame", true));
    // The tracker comes back only if TaskInfoFrame exists and reports its trace shown.
    m_pWndMgr->ShowFrame(L"TaskTraceFrame", info && info->IsTraceShown(), true);
    m_nShown = 1;
    if (m_pCloseButton)
        m_pCloseButton->hide();
    return true;
}

}  // namespace KZ
