/*
 * One menu serves empty estate ground and the estate ranking, and which items are visible depends
 * on the opener. For the ranking, OpenForRanking shows only Find, keeps a copy of the row's
 * 16-byte record and places the menu at the mouse. Find then sends that record to the menu logic.
 * The other items open estate frames on a left click.
 */
#include "frames/common/BlankMenuFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/common/SmallFrames.h"
#include "quenby/MenuLogic.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool CBlankMenuFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    BindItem(L"BlankMenuFrame/HomeInfo", &CBlankMenuFrame::OnHomeInfo);
    BindItem(L"BlankMenuFrame/EleMgr", &CBlankMenuFrame::OnEleMgr);
    BindItem(L"BlankMenuFrame/Corp", &CBlankMenuFrame::OnCorp);
    BindItem(L"BlankMenuFrame/Find", &CBlankMenuFrame::OnFind);
    return true;
}

void CBlankMenuFrame::OpenForRanking(const std::array<uint8_t, 16>& record, int32_t mouseX, int32_t mouseY) {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    auto* menu = wnd ? dynamic_cast<CBlankMenuFrame*>(wnd->GetDlg(L"BlankMenuFrame", true)) : nullptr;
    if (!menu || !menu->GetRootWindow())
        return;
    // The ranking shows Find alone, and the three estate items are hidden first.
    menu->ApplyItemVisible(L"BlankMenuFrame/HomeInfo", false);
    menu->ApplyItemVisible(L"BlankMenuFrame/EleMgr", false);
    menu->ApplyItemVisible(L"BlankMenuFrame/Corp", false);
    menu->ApplyItemVisible(L"BlankMenuFrame/Find", true);
    // The root height is fixed at 32 absolute units for the Find-only layout.
    menu->GetRootWindow()->setHeight(CEGUI::UDim(0, 32));
    // SetFindRecord stores a copy, so the caller's array need not outlive the menu.
    menu->SetFindRecord(&record);
    wnd->ShowFrame(L"BlankMenuFrame", true, true);
    // Placement comes after showing and is not clamped, and ClampToScreen is empty, so nothing
    // moves the menu afterwards.
    menu->PlaceAt(mouseX, mouseY, false);
}

bool CBlankMenuFrame::OnHomeInfo(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ShowFrame(L"HomeFrame", true, true);
    return true;
}

bool CBlankMenuFrame::OnEleMgr(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ShowFrame(L"HomeEleMgrFrame", true, true);
    return true;
}

bool CBlankMenuFrame::OnCorp(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || !m_pWndMgr)
        return false;
    // The plant filter is set before the bag picker is shown.
    if (auto* picker = dynamic_cast<CFilterBagFrame*>(m_pWndMgr->GetDlg(L"FilterBagFrame", true)))
        picker->SetKindFilter(CFilterBagFrame::kPlantKind);
    m_pWndMgr->ShowFrame(L"FilterBagFrame", true, true);
    return true;
}

bool CBlankMenuFrame::OnFind(const CEGUI::EventArgs& args) {
    // Without a stored record, for example on estate ground, Find does nothing and returns false.
    if (!IsLeftClick(args) || !m_findRecord)
        return false;
    uint8_t record[16];
    std::copy(m_findRecord->begin(), m_findRecord->end(), record);
    Logic()->RequestFindInfo(record);
    return true;
}

}  // namespace KZ
