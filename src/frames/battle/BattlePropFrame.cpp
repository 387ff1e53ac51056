/*
 * Shows bag positions 60 to 69 as ten item slots during a battle and turns a click into a use-item
 * request. Each slot window's ID is its bag position, so the click and hover handlers read the
 * item straight from the main bag. Refresh redraws icons, counts, tint and any slot effect.
 * Hovering opens the tooltip and remembers the last hovered position; leaving the frame or closing
 * it clears that memory.
 */
#include "frames/battle/BattlePropFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/BattleFrames.h"
#include "frames/common/FilterBagFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "wnd/GuiText.h"
#include "quenby/GameCore.h"
#include "wendrel/WindowExt.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

// Values for the ImageColours property: white for items with a battle use, green for the rest.
constexpr const char* kWhite = "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF";
constexpr const char* kGreen = "tl:FF5CA925 tr:FF5CA925 bl:FF5CA925 br:FF5CA925";

// Either battle-use flag is enough; the item must not be null.
bool BattleUse(const IItem* item) {
    return item->IsBattleUsable() || item->IsBattleUsableAlt();
}
}  // namespace

bool CBattlePropFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    for (int k = 0; k < kSlots; ++k) {
        m_pSlots[k] = GetChildWindow("BattleItemFrame/ItemSlot" + std::to_string(k));
        if (!m_pSlots[k])
            continue;
        // The ID is the bag position, 60 for slot 0 up to 69 for slot 9.
        m_pSlots[k]->setID(static_cast<CEGUI::uint>(kFirstPos + k));
        AddConnection(m_pSlots[k]->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                  CEGUI::Event::Subscriber(&CBattlePropFrame::OnSlotClick, this)));
        AddConnection(m_pSlots[k]->subscribeEvent(CEGUI::Window::EventMouseMove,
                                                  CEGUI::Event::Subscriber(&CBattlePropFrame::OnSlotHover, this)));
    }
    // The close button answers the button going up.
    if (CEGUI::Window* close = GetChildWindow("BattleItemFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseButtonUp,
                                            CEGUI::Event::Subscriber(&CBattlePropFrame::OnClose, this)));
    // Leaving the whole frame, not just a slot, resets the hover state.
    if (m_pRootWnd)
        AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                                 CEGUI::Event::Subscriber(&CBattlePropFrame::OnMouseLeaves, this)));
    return true;
}

void CBattlePropFrame::Refresh() {
    IBag* bag = MainBag();
    if (!bag)
        return;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    for (int k = 0; k < kSlots; ++k) {
        CEGUI::Window* slot = m_pSlots[k];
        if (!slot)
            continue;
        // Disabled first, so an empty slot, or one whose item has no effect record, does not keep
        // an earlier effect.
        CEGUI::CWindowExt::SetEffectEnabled(slot, false);
        IItem* item = bag->GetItem(kFirstPos + k, 0);
        if (!item) {
            slot->setText("");
            SetStaticImage(L"", slot);
            continue;
        }
        if (const STRU_ITEM_ICON* icon = item->GetIcon(); icon && !icon->file.empty())
            SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, slot, true, 1.0f, 1.0f);
        // Counts of 0 or 1 show no number.
        slot->setText(item->GetCount() >= 2 ? ToGuiString(std::to_wstring(item->GetCount())) : CEGUI::String());
        slot->setProperty("ImageColours", BattleUse(item) ? kWhite : kGreen);
        const uint8_t effect = item->GetQualityKey();
        // A quality key of 0 means no slot effect. The effect record is looked up by the item's
        // kind, level and quality.
        if (effect == 0 || !data)
            continue;
        const auto properties = data->GetSlotEffect(
            CFilterBagFrame::SlotEffectKey(static_cast<uint8_t>(item->GetKind()), item->GetLevel(), effect));
        if (properties.empty())
            continue;
        CEGUI::CWindowExt::SetEffectEnabled(slot, true);
        // Each name/value pair is applied as a window property.
        for (const auto& [name, value] : properties)
            slot->setProperty(ToGuiString(name), ToGuiString(value));
    }
}

bool CBattlePropFrame::OnSlotClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const uint64_t p = EventWindowId(args);
    IBag* bag = MainBag();
    // IDs outside 60-69 resolve to no item, and so does a missing bag.
    IItem* item = bag && p >= kFirstPos && p < kFirstPos + kSlots ? bag->GetItem(static_cast<int32_t>(p), 0) : nullptr;
    if (!item || !BattleUse(item))
        return true;
    IHero* hero = Hero();
    // When the hero cannot use the item, hint 7001 shows and the click is reported unhandled.
    if (!hero || !hero->CanUseItem(item, 0)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7001);
        return false;
    }
    // The battle menus and the tooltip are hidden before the request goes out.
    for (const wchar_t* name :
         {L"BattleBarFrame", L"BattleStuntFrame", L"BattleSkillFrame", L"BattleItemFrame", L"TooltipsFrame"})
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(name, false, true);
    if (m_pPublisher)
        m_pPublisher->Send(MSG_2007F9, 6, static_cast<uint32_t>(p), 0, 0);
    return true;
}

bool CBattlePropFrame::OnSlotHover(const CEGUI::EventArgs& args) {
    const uint64_t p = EventWindowId(args);
    IBag* bag = MainBag();
    IItem* item = bag && p >= kFirstPos && p < kFirstPos + kSlots ? bag->GetItem(static_cast<int32_t>(p), 0) : nullptr;
    // The slot index is the position minus 60.
    CEGUI::Window* slot = item ? m_pSlots[p - kFirstPos] : nullptr;
    if (!item || !slot || !slot->isVisible()) {
        battle_ui::Close(L"TooltipsFrame");
        return true;
    }
    auto* tip = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
    // When the tooltip is already open for the same position, it is not reopened, and
    // ShowObjectTip is told the tip is current.
    const bool current = IsOpen(L"TooltipsFrame") && p == m_byLastHovered;
    if (!current)
        battle_ui::Show(L"TooltipsFrame");
    float x = 0, y = 0;
    MousePos(args, &x, &y);
    if (tip)
        tip->ShowObjectTip(item, x, y, 0, current, false);
    m_byLastHovered = static_cast<uint8_t>(p);
    return true;
}

bool CBattlePropFrame::OnMouseLeaves(const CEGUI::EventArgs&) {
    // Forgetting the position makes the next hover reopen the tooltip.
    m_byLastHovered = kNone;
    battle_ui::Close(L"TooltipsFrame");
    return true;
}

bool CBattlePropFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    m_byLastHovered = kNone;
    battle_ui::Close(L"TooltipsFrame");
    // Opens the hero's or the pet's command bar, chosen by HeroCommandFlag, before closing this
    // frame.
    battle_ui::Show(HeroCommandFlag() ? L"BattleBarFrame" : L"PetBattleBarFrame");
    battle_ui::Close(L"BattleItemFrame");
    CGuiBattleTurnInputBehavior::RefreshCursor(CGuiBattleTurnInputBehavior::GetInstance(), 0);
    return true;
}

}  // namespace KZ
