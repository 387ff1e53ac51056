#include "frames/common/SmallFrames.h"

#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "behaviour/GuiNormalBehavior.h"
#include "frames/common/CommonProgressFrame.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

void CRemainListFrame::ClampToScreen() {
    // One line per remaining item: its key and how many are left.
    CEGUI::Window* list = GetChildWindow("RemainlistFrame/List");
    if (!list)
        return;
    std::wstring text;
    for (const auto& [key, count] : m_items) {
        if (!text.empty())
            text += L"\n";
        text += std::to_wstring(key) + L" x" + std::to_wstring(count);
    }
    list->setText(ToGuiString(text));
}

bool CTaskInfoFrame::OnShowTaskLog(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    if (m_bTaskLogBox)
        m_pWndMgr->ShowFrame(L"TaskLogFrame", true, true);
    else
        m_pWndMgr->HideFrameByName(L"TaskLogFrame");
    return true;
}

void CTaskInfoFrame::SetTaskLogShown(bool shown) {
    m_bTaskLogBox = shown;
    OnShowTaskLog(CEGUI::EventArgs());
}

}  // namespace KZ
