/*
 * Builds and drives the quest-prize notice. Create hooks a mouse-button-down on each of its parts
 * to close the notice. ShowTaskPrize creates the frame if needed, fills the ring label, the
 * countdown and the rich-text body, and resizes the text and its two ancestors to fit.
 * UpdateScenePosition advances a millisecond counter each tick and closes the frame once kSeconds
 * have passed. ShowTaskPrize resets that counter, so each new prize restarts the countdown.
 */
#include "frames/npc/NewPrizeFrame.h"

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "frames/common/HelpDocFrame.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/FormatWildcards.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr float kMinTextHeight = 65.0f;
}

bool CNewPrizeFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pRing = GetChildWindow("NewPrize/DescLabel");
    m_pCount = GetChildWindow("NewPrize/DescLabe2");
    m_pText = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("NewPrize/DescInc"));
    // Parts whose window lookup failed come back null and are skipped. A press anywhere on the
    // remaining parts closes the notice.
    for (CEGUI::Window* w : {GetChildWindow("NewPrize/CloseButton"), m_pRootWnd, GetChildWindow("NewPrize/DescLabe"),
                             m_pRing, m_pCount, static_cast<CEGUI::Window*>(m_pText)})
        if (w)
            AddConnection(w->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                            CEGUI::Event::Subscriber(&CNewPrizeFrame::OnClick, this)));
    return true;
}

bool CNewPrizeFrame::OnClick(const CEGUI::EventArgs& args) {
    OnClose(args);
    return true;
}

void CNewPrizeFrame::ClampToScreen() {
    if (!m_pRootWnd)
        return;
    const float w = m_pRootWnd->getPixelSize().d_width;
    const float h = m_pRootWnd->getPixelSize().d_height;
    // Anchors the frame to the parent's bottom-right corner with its current pixel size kept. For
    // a 300 × 200 window the rect is from (1, -340) and (1, -250) to (1, -40) and (1, -50),
    // leaving 40 px on the right and 50 px below.
    m_pRootWnd->setArea(CEGUI::URect(CEGUI::UDim(1, -40 - w), CEGUI::UDim(1, -50 - h), CEGUI::UDim(1, -40),
                                     CEGUI::UDim(1, -50)));
}

void CNewPrizeFrame::ShowTaskPrize(uint32_t questId) {
    ITaskHost* host = m_pGameCore ? m_pGameCore->GetTaskHost() : nullptr;
    ITaskMgr* tasks = host ? host->GetTaskMgr() : nullptr;
    // Nothing is shown without a task manager. The frame is created lazily here, and a failed
    // Create also aborts.
    if (!tasks || (!m_bCreated && !Create(m_strLayoutName.c_str())))
        return;
    // A quest the task manager does not know is shown as a plain quest.
    const STRU_TASK_RECORD* record = tasks->GetTaskRecord(questId);
    if (m_pRing) {
        const bool ring = record && record->byKind == 1;
        m_pRing->setVisible(ring);
        if (ring)
            m_pRing->setText(ToGuiString(NpcFormat(L"当前%d轮%d环", tasks->GetChainRound(record->wSeries) + 1,
                                                   tasks->GetChainRing(record->wSeries) + 1)));
    }
    m_dwElapsed = 0;
    if (m_pCount)
        m_pCount->setText(ToGuiString(NpcFormat(L"倒计时：%d", static_cast<int>(kSeconds))));
    std::wstring markup;
    CFormatText text;
    if (tasks->GetTaskPrizeText(questId, &markup))
        ParseRichMarkup(markup, text);
    if (m_pText) {
        // Wildcard expansion may yield null, in which case the unexpanded text is streamed.
        const CFormatText* expanded = ExpandFormatWildcards(questId, text);
        m_pText->ResetContent();
        m_pText->SetReadOnly(true);
        StreamFormatText(m_pText, expanded ? *expanded : text);
        const CEGUI::Rectf lines = m_pText->GetLineRenderArea();
        const float t = std::max(lines.bottom() - lines.top(), kMinTextHeight) + 8.0f;
        const float d = t - m_pText->getPixelSize().d_height;
        CEGUI::Window* parent = m_pText->getParent();
        CEGUI::Window* grand = parent ? parent->getParent() : nullptr;
        for (CEGUI::Window* w : {static_cast<CEGUI::Window*>(m_pText), parent, grand})
            if (w)
                w->setHeight(w->getHeight() + CEGUI::UDim(0, d));
    }
    if (!IsShown() && m_pWndMgr)
        m_pWndMgr->ShowFrame(L"NewPrizeFrame", true, true);
    else
        ClampToScreen();
}

void CNewPrizeFrame::UpdateScenePosition(uint32_t elapsedMs) {
    if (!m_bCreated || !IsShown())
        return;
    m_dwElapsed += elapsedMs;
    // Whole seconds left, truncated, so the label stays at 6 for the first 999 ms. With 2500 ms
    // elapsed it shows 4, and at 6000 ms left reaches 0 and the frame closes.
    const int32_t left = static_cast<int32_t>(kSeconds) - static_cast<int32_t>(m_dwElapsed / 1000);
    if (left > 0) {
        if (m_pCount)
            m_pCount->setText(ToGuiString(NpcFormat(L"倒计时：%d", left)));
        return;
    }
    OnClose(CEGUI::EventArgs());
}

}  // namespace KZ
