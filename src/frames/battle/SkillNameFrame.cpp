/*
 * Shows one skill name in a pop-up. Create finds the title window, SetSkillName writes into it,
 * and ShowAt moves the root so that its bottom centre sits on the given point.
 */
#include "frames/battle/SkillNameFrame.h"

#include <CEGUI/CEGUI.h>

#include "public/Trevalle/UiHelpers.h"

namespace KZ {

bool CSkillNameFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pTitle = GetChildWindow("SkillNameFrame/Title");
    return true;
}

void CSkillNameFrame::SetSkillName(const wchar_t* name) {
    if (name && m_pTitle)
        m_pTitle->setText(ToUIString(name));
}

void CSkillNameFrame::ShowAt(int32_t x, int32_t y) {
    CEGUI::Window* root = GetRootWindow();
    if (!root)
        return;
    // Placed from the size's offsets, as the layout gives the pop-up an absolute size.
    const CEGUI::USize size = root->getSize();
    // Example: a root 120 pixels wide and 30 high shown at (400, 300) gets left 340 and top 270.
    const float left = static_cast<float>(x) - size.d_width.d_offset * 0.5f;
    const float top = static_cast<float>(y) - size.d_height.d_offset;
    root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, left), CEGUI::UDim(0, top)));
}

}  // namespace KZ
