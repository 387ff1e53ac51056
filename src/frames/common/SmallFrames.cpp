/*
 * The bazaar window gives back the controls its stall took when it hides. The remain list writes
 * its items into its list widget. The task info window shows or hides the quest log according to
 * its check box.
 */
#include "frames/common/SmallFrames.h"

#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "behaviour/GuiNormalBehavior.h"
#include "frames/common/CommonProgressFrame.h"
#include "frames/pets/PetInfoFrame.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool CBazaarFrame::OnHidden(const CEGUI::EventArgs& args) {
    // The base hides the window first, and its result is returned whichever of the other windows
    // are found.
    const bool result = CBaseDlg::OnHidden(args);
    CWndMgr* windows = m_pWndMgr;
    if (!windows)
        return result;
    auto enable = [](CEGUI::Window* button) {
        if (button)
            button->setEnabled(true);
    };
    // Each window and control is re-enabled only if it is found.
    if (CBaseDlg* bar = windows->GetDlg(L"FuncBar2Frame", false))
        enable(bar->GetChildWindow("FuncBar2Frame/BagButton"));
    if (CBaseDlg* arena = windows->GetDlg(L"ArenaFrame", false))
        enable(arena->GetChildWindow("ArenaFrame/OkButton"));
    if (auto* pets = dynamic_cast<CPetInfoFrame*>(windows->GetDlg(L"PetInfoFrame", false)))
        pets->SetFightSwitchEnabled(true);
    return result;
}

void CRemainListFrame::ClampToScreen() {
    // One line per remaining item: its key and how many are left.
    CEGUI::Window* list = GetChildWindow("RemainlistFrame/List");
    if (!list)
        return;
    std::wstring text;
    // Lines follow the map's ascending key order: key 5 with 3 left gives the line "5 x3". With no
    // items, the list is set to empty text.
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
    // The handler is called directly with an empty event because it reads only m_bTaskLogBox.
    OnShowTaskLog(CEGUI::EventArgs());
}

}  // namespace KZ
