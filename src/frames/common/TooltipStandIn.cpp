// The stand-in item tooltip: the item's name at the point, and the equipped items it would replace
// in the comparison windows beside it.
#include <CEGUI/CEGUI.h>

#include "frames/common/EquipsCompareFrame.h"
#include "frames/common/PlaceholderFrames.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// Count of equipped-bag slots that ShowEquipCompare scans, slots 0 through 14; an item at a higher
// slot is never compared.
constexpr int kEquipPositions = 15;
}

// Places the tip beside the point, then, unless only repositioning, records the item and writes
// its name into the text child. It then shows the frame if hidden and, for equipment in context 0
// with comparison allowed, hands over to ShowEquipCompare. A null item hides the frame and leaves
// m_pItem as it was.
void CTooltipsFrame::ShowObjectTip(IItem* item, const CEGUI::Vector2f& at, int32_t context, bool repositionOnly,
                                   bool noCompare) {
    if (!m_bCreated || !m_pWndMgr)
        return;
    if (!item) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        return;
    }
    // Beside the cursor, never under it: to its right, or to its left where the screen ends.
    const float screen = CEGUI::System::getSingleton().getDefaultGUIContext().getSurfaceSize().d_width;
    const float width = m_pRootWnd->getPixelSize().d_width;
    // Example: point x 900, tip 200 wide, screen 1024: 900 + 16 + 200 = 1116 exceeds 1024, so x =
    // 900 - 8 - 200 = 692; y always sits 16 pixels below the point.
    const float x = at.d_x + 16.f + width <= screen ? at.d_x + 16.f : at.d_x - 8.f - width;
    m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, at.d_y + 16.f)));
    if (!repositionOnly) {
        m_pItem = item;
        const STRU_ITEM_TEMPLATE_INFO* data = item->GetItemData();
        std::wstring name;
        // The extended record's template name wins; the item's own template name is used only when
        // that gives nothing, and with neither the text is set empty.
        if (const STRU_ITEM_ATTRIB_DATA* attribs = item->GetExtData())
            if (attribs->tmpl && attribs->tmpl->name)
                name = *attribs->tmpl->name;
        if (name.empty() && data && data->name)
            name = *data->name;
        if (CEGUI::Window* text = GetChildWindow(std::string("TooltipsFrame/Text")))
            text->setText(ToGuiString(name));
    }
    // The frame is shown before the comparison so ShowEquipCompare reads the position set above.
    if (!IsShown())
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    if (item->IsEquipment() && !noCompare && context == 0)
        ShowEquipCompare(repositionOnly);
}

// Finds the worn counterparts of m_pItem in bag 0 and opens the comparison windows beside the tip;
// returns without touching them when nothing is worn at the position or at its partner.
void CTooltipsFrame::ShowEquipCompare(bool repositionOnly) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* equipped = bags ? bags->GetBag(0) : nullptr;
    if (!m_pItem || !equipped || !m_pWndMgr)
        return;
    const uint8_t pos = m_pItem->GetEquipPos();
    // Positions 5 and 7 are each other's partner; every other position has none (-1), so second
    // stays null.
    const int paired = pos == 5 ? 7 : pos == 7 ? 5 : -1;
    IItem* first = nullptr;
    IItem* second = nullptr;
    for (int i = 0; i < kEquipPositions; ++i) {
        IItem* worn = equipped->GetItem(i, 0);
        if (!worn)
            continue;
        // Only the first item found fills each role; a later match for the same role is ignored.
        if (!first && worn->GetEquipPos() == pos)
            first = worn;
        else if (!second && paired >= 0 && worn->GetEquipPos() == paired)
            second = worn;
    }
    if (!first && !second)
        return;
    auto* compare1 = dynamic_cast<CEquipsCompare1Frame*>(m_pWndMgr->GetDlg(L"EquipsCompare1Frame", true));
    auto* compare2 = dynamic_cast<CEquipsCompare2Frame*>(m_pWndMgr->GetDlg(L"EquipsCompare2Frame", true));
    if (!compare1 || !compare2)
        return;
    // When the first comparison window is not up, the tip is hidden and shown again after the
    // comparison windows, so it is the last of them shown; the second window opens only with a
    // partner item.
    if (!compare1->IsCreated() || !compare1->IsShown()) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        m_pWndMgr->ShowFrame(L"EquipsCompare1Frame", true, true);
        if (second)
            m_pWndMgr->ShowFrame(L"EquipsCompare2Frame", true, true);
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    }
    // The comparison windows get the tip's pixel offsets as their anchor; the scale parts are
    // zero, as ShowObjectTip sets them.
    const CEGUI::UVector2 at = m_pRootWnd->getPosition();
    compare1->ShowCompare(first, at.d_x.d_offset, at.d_y.d_offset, repositionOnly);
    compare2->ShowCompare(second, at.d_x.d_offset, at.d_y.d_offset, repositionOnly);
}

}  // namespace KZ
