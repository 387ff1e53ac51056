/*
 * Drives the loading bar from the load-progress message and from a per-update self-advance, and
 * fills the tip line from a tips file. SetLoadProgress only ever raises the bar and copies its
 * percent into m_nPercent, which OnUpdate then steps by one per call, reporting completion once it
 * passes 99. ClampToScreen resyncs the bar with the game core's own counters and draws a new tip.
 */
#include "frames/common/ProgressFrame.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <CEGUI/CEGUI.h>

#include "public/Trevalle/XmlDoc.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"

namespace KZ {
namespace {
constexpr uint32_t kMsgLoadProgress = 0x200415;
}

bool CProgressFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pBar = dynamic_cast<CEGUI::ProgressBar*>(GetChildWindow("ProgressFrame/Progressbar"));
    m_pTip = GetChildWindow("ProgressFrame/Text");
    return true;
}

void CProgressFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(kMsgLoadProgress, this);
}

void CProgressFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == kMsgLoadProgress)
        SetLoadProgress(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
}

float CProgressFrame::GetBarValue() const { return m_pBar ? m_pBar->getProgress() : 0.f; }

// Example: done 3 of total 4 gives 0.75 and a percent of 75; a zero total is ignored rather than
// divided by.
void CProgressFrame::SetLoadProgress(uint32_t done, uint32_t total) {
    if (!m_pBar || total == 0)
        return;
    const float fraction = static_cast<float>(done) / static_cast<float>(total);
    // The bar never moves backwards.
    if (fraction <= m_pBar->getProgress())
        return;
    m_nPercent = static_cast<int32_t>(fraction * 100.f);
    m_pBar->setProgress(fraction);
}

// Returns true once the count passes 99, so from a percent of 75 the 25th call reports done; until
// then each call redraws the bar from the count.
bool CProgressFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    ++m_nPercent;
    if (m_nPercent > 99)
        return true;
    if (m_pBar)
        m_pBar->setProgress(static_cast<float>(m_nPercent) / 100.f);
    return false;
}

void CProgressFrame::ClampToScreen() {
    uint32_t done = 0, total = 0;
    GetGlobalGameCore()->GetLoadProgress(&done, &total);
    if (m_pBar && total != 0)
        m_pBar->setProgress(static_cast<float>(done) / static_cast<float>(total));
    ShowRandomTip();
}

// The first child of Main carries the tip count in its id attribute and is itself position 0, so
// with a count of 5 the index falls in 0..4 and index 3 shows the fourth child's desc. An index
// beyond the last child leaves the tip empty. Reseeding from the clock means calls within the same
// second pick the same index.
void CProgressFrame::ShowRandomTip() {
    CXmlDoc doc;
    if (!doc.LoadFile(L"data/cfg/loadtips.xml") || !doc.FindElement(L"Main"))
        return;
    int index = 0;
    if (doc.HasFirstChild()) {
        doc.MoveToFirstChild();
        const int count = doc.GetAttributeInt(L"id");
        // A file without a usable count shows its first tip.
        if (count > 0) {
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            index = std::rand() % count;
        }
        doc.MoveToParent();
    }
    std::wstring tip;
    if (doc.HasFirstChild()) {
        doc.MoveToFirstChild();
        for (int position = 0;; ++position) {
            if (position == index) {
                const wchar_t* desc = doc.GetAttribute(L"desc");
                tip = desc ? desc : L"";
                break;
            }
            if (!doc.HasNextSibling())
                break;
            doc.MoveToNextSibling();
        }
    }
    if (m_pTip)
        m_pTip->setText(ToGuiString(tip));
}

}  // namespace KZ
