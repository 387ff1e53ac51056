/*
 * Lists items of the main bag in a grid of up to kSlots slot windows and lets the player pick one
 * for planting. Refresh walks the bag, filters by kind or, in the estate list mode, by one type
 * id, and fills slots through FillSlot; each slot window's ID holds the bag position in bits 8–15
 * and the slot index in bits 0–7, with kEmptySlotId marking an empty slot. SelectSlot keeps
 * m_bySelected, the slot index, in step with m_byChosenIndex, the bag position read back from that
 * ID. The single button passes the position to the worker chooser and holds the item; the area
 * button puts the walking state into drag mode, after which UseSelectedItem plants the area.
 */
#include "frames/common/FilterBagFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "behaviour/GuiNormalBehavior.h"
#include "behaviour/StateHelpers.h"
#include "data/ItemData.h"
#include "frames/common/CommonProgressFrame.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

constexpr uint32_t kMsg20043B = 0x20043B, kMsg200424 = 0x200424, kMsg200422 = 0x200422;
constexpr uint16_t kEmptySlotId = 0xFFFF;
constexpr uint32_t kDescColour = 0xFFFAF7DD;
constexpr int32_t kMainBag = 2;
constexpr int32_t kAreaCursor = 38;

// Reads the bag position from bits 8–15 of a slot ID; an empty slot's 0xFFFF gives 0xFF, which
// equals kNone, so a kNone test also skips empty slots.
uint8_t SlotPosition(const CEGUI::Window* slot) { return static_cast<uint8_t>((slot->getID() >> 8) & 0xFF); }

CGuiNormalBehavior* NormalBehavior() {
    return dynamic_cast<CGuiNormalBehavior*>(CGuiMgr::GetInstance()->GetCurrentBehavior());
}

bool IsLeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

}  // namespace

// Packs the key as flag*65536 + band*256 + quality. Only kind 1 sets the flag and picks the band
// from the level (12, 9, 6, else 0); other kinds use flag 0 and band 6. E.g. kind 1, level 10,
// quality 3 gives 65536 + 2304 + 3 = 67843; kind 15, quality 2 gives 1538.
uint32_t CFilterBagFrame::SlotEffectKey(uint8_t kind, int32_t level, uint8_t quality) {
    uint32_t flag = 0, band = 6;
    if (kind == 1) {
        flag = 1;
        band = level >= 12 ? 12 : level >= 9 ? 9 : level >= 6 ? 6 : 0;
    }
    return flag * 65536u + band * 256u + quality;
}

bool CFilterBagFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    if (m_pWndMgr) {
        // Both frames are looked up once here; the mouse-move handler reads m_pPickup for the
        // dragged source and uses m_pTooltip to show item tips.
        m_pPickup = dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true));
        m_pTooltip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    }
    m_pDesc = GetChildWindow("FilterBagFrame/Desc");
    m_pEatButton = GetChildWindow("FilterBagFrame/EatButton");
    m_pBuyButton = GetChildWindow("FilterBagFrame/BuyButton");
    if (m_pEatButton) {
        m_pEatButton->setText(ToGuiString(L"单个种养"));
        AddConnection(m_pEatButton->subscribeEvent(
            CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(&CFilterBagFrame::OnSingleClicked, this)));
    }
    if (m_pBuyButton) {
        m_pBuyButton->setText(ToGuiString(L"批量种养"));
        AddConnection(m_pBuyButton->subscribeEvent(
            CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(&CFilterBagFrame::OnAreaClicked, this)));
    }
    if (CEGUI::Window* close = GetChildWindow("FilterBagFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CFilterBagFrame::OnCloseClicked, this)));
    // Each slot starts with the empty ID, so clicks and hovers before the first Refresh find no
    // item, and each gets mouse-down, move and leave handlers.
    for (int i = 0; i < kSlots; ++i) {
        char path[40];
        std::snprintf(path, sizeof(path), "FilterBagFrame/ItemSlot%d", i);
        CEGUI::Window* slot = m_pSlots[i] = GetChildWindow(path);
        if (!slot)
            continue;
        slot->setID(kEmptySlotId);
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                           CEGUI::Event::Subscriber(&CFilterBagFrame::OnSlotMouseDown, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseMove,
                                           CEGUI::Event::Subscriber(&CFilterBagFrame::OnSlotMouseMove, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                           CEGUI::Event::Subscriber(&CFilterBagFrame::OnSlotMouseLeaves, this)));
    }
    m_byKind = kPlantKind;
    return true;
}

void CFilterBagFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    for (uint32_t id : {kMsg20043B, kMsg200424, kMsg200422})
        m_pPublisher->Subscribe(id, this);
}

void CFilterBagFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Messages reaching a hidden or not yet created frame are dropped; the bag is listed again on
    // the next show through ClampToScreen.
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    if (id == kMsg20043B || id == kMsg200424 || id == kMsg200422)
        Refresh();
}

void CFilterBagFrame::ClampToScreen() {
    CBaseDlg::ClampToScreen();
    Refresh();
}

void CFilterBagFrame::ResetContent() {
    // The list mode is left as it is; only the kind filter and both selection values go back to
    // their start values.
    m_byKind = kPlantKind;
    m_bySelected = kNone;
    m_byChosenIndex = kNone;
}

IBag* CFilterBagFrame::MainBag() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(kMainBag) : nullptr;
}

void CFilterBagFrame::HideTooltip() {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
}

void CFilterBagFrame::ClearSlot(CEGUI::Window* slot) {
    slot->setText("");
    slot->setProperty("Image", "");
    slot->setProperty("EffectEnabled", "False");
}

void CFilterBagFrame::FillSlot(CEGUI::Window* slot, IBag* bag, IItem* item, int32_t position, int slotIndex) {
    // Handlers later read the bag position and slot index from this ID; e.g. bag position 7 in
    // slot 2 gives 0x0702.
    slot->setID(static_cast<CEGUI::uint>(((position & 0xFF) << 8) | slotIndex));
    ClearSlot(slot);
    if (const STRU_ITEM_ICON* icon = item->GetIcon())
        SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, slot, true, 1.0f, 1.0f);
    const uint16_t count = item->GetCount();
    // A count of one or zero leaves the text empty.
    slot->setText(count >= 2 ? ToGuiString(std::to_wstring(count)) : CEGUI::String());
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Tint precedence: a blocked bag position is green, then equipment the hero cannot equip is
    // red, otherwise white; with no hero the red case never applies.
    if (bag->IsItemBlocked(position))
        slot->setProperty("ImageColours", GetGreenColourRect());
    else if (item->IsEquipment() && hero && !hero->CanEquip(item))
        slot->setProperty("ImageColours", GetRedColourRect());
    else
        slot->setProperty("ImageColours", GetWhiteColourRect());
    // The quality byte of the instance record, in the library's copy or the game logic's own.
    uint8_t quality = 0;
    if (const STRU_ITEM_EXT_INFO* ext = item->GetItemExtInfo())
        quality = ext->f11;
    else if (const STRU_GAME_ITEM_EXT* game = item->GetExtInfo())
        quality = game->quality;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    // Quality 0 or no game data leaves the effect disabled as ClearSlot set it; otherwise each
    // name/value pair of the looked-up effect becomes a window property.
    if (quality != 0 && data) {
        const auto effect = data->GetSlotEffect(SlotEffectKey(item->GetKind(), item->GetLevel(), quality));
        if (!effect.empty()) {
            CEGUI::CWindowExt::SetEffectEnabled(slot, true);
            for (const auto& [name, value] : effect)
                slot->setProperty(ToGuiString(name), ToGuiString(value));
        }
    }
}

void CFilterBagFrame::Refresh() {
    // The chosen bag position is dropped first and is set again only if SelectSlot(0) runs below.
    m_byChosenIndex = kNone;
    IBag* bag = MainBag();
    if (!bag)
        return;
    int filled = 0;
    const int32_t count = bag->GetCount();
    // Scanning stops at the bag's end or once kSlots matching items are placed, so matches past
    // the twentieth are not listed.
    for (int32_t position = 0; position < count && filled < kSlots; ++position) {
        IItem* item = bag->GetItem(position, 0);
        if (!item)
            continue;
        const bool listed = m_byMode == kEstateListMode ? item->GetTypeId() == kEstateItemType
                                                        : item->GetKind() == m_byKind;
        if (!listed)
            continue;
        // filled advances even when the slot window is missing, so slot indexes stay tied to
        // positions in m_pSlots.
        if (m_pSlots[filled])
            FillSlot(m_pSlots[filled], bag, item, position, filled);
        ++filled;
    }
    // A slot chosen before the refresh loses its frame when slot 0 takes the selection.
    if (filled > 0)
        SelectSlot(0);
    else
        m_bySelected = kNone;
    // Leftover slots are cleared and get the empty ID and no frame, so items from a longer earlier
    // list cannot be clicked.
    for (int i = filled; i < kSlots; ++i) {
        if (!m_pSlots[i])
            continue;
        ClearSlot(m_pSlots[i]);
        m_pSlots[i]->setID(kEmptySlotId);
        m_pSlots[i]->setProperty("FrameEnabled", "False");
    }
    std::wstring desc;
    // Kind 50 takes its description from the hint manager and the plant kind uses a fixed text;
    // any other kind shows an empty description.
    if (m_byKind == 50 && m_pHintMgr)
        m_pHintMgr->FormatHint({}, {}, desc, 23015);
    else if (m_byKind == kPlantKind)
        desc = L"选择待创建资源的物品";
    if (auto* edit = dynamic_cast<CEGUI::CRichEdit*>(m_pDesc)) {
        CFormatText text;
        if (!desc.empty()) {
            STRU_FORMAT_TEXT format;
            format.colour = kDescColour;
            text.AppendString(format, desc);
        }
        StreamFormatText(edit, text);
    }
    // The area button is shown for every kind except the plant kind.
    if (m_pBuyButton)
        m_pBuyButton->setVisible(m_byKind != kPlantKind);
}

void CFilterBagFrame::SelectSlot(uint8_t slot) {
    // A kNone or out-of-range slot only removes the old frame, and m_byChosenIndex then keeps its
    // previous value.
    if (m_bySelected < kSlots && m_pSlots[m_bySelected])
        m_pSlots[m_bySelected]->setProperty("FrameEnabled", "False");
    m_bySelected = slot;
    if (slot < kSlots && m_pSlots[slot]) {
        m_pSlots[slot]->setProperty("FrameEnabled", "True");
        m_byChosenIndex = SlotPosition(m_pSlots[slot]);
    }
}

bool CFilterBagFrame::OnSlotMouseDown(const CEGUI::EventArgs& args) {
    // The static_cast relies on the args being at least WindowEventArgs, which CEGUI's mouse event
    // args derive from.
    const auto& e = static_cast<const CEGUI::WindowEventArgs&>(args);
    if (!e.window || e.window->getID() == kEmptySlotId)
        return true;
    // The low byte of the ID is the slot index; SelectSlot then reads the bag position from the
    // same ID.
    SelectSlot(static_cast<uint8_t>(e.window->getID() & 0xFF));
    return true;
}

bool CFilterBagFrame::OnSlotMouseMove(const CEGUI::EventArgs& args) {
    const auto& e = static_cast<const CEGUI::WindowEventArgs&>(args);
    if (!e.window)
        return true;
    const uint8_t position = SlotPosition(e.window);
    IBag* bag = MainBag();
    // The kNone test also rejects empty slots, whose ID decodes to 0xFF.
    if (position == kNone || !bag)
        return true;
    IItem* item = bag->GetItem(position, 0);
    // The slot that is the source of the current pickup drag gets no tooltip.
    const CEGUI::Window* dragged =
        m_pPickup && m_pPickup->GetSlot() ? m_pPickup->GetSlot()->GetPickupInfo().source : nullptr;
    if (item && e.window != dragged && m_pTooltip) {
        const CEGUI::Vector2f at = MousePosition();
        m_pTooltip->ShowObjectTip(item, at.d_x, at.d_y, 0, false, false);
        if (m_pWndMgr && !m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
            m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    } else {
        HideTooltip();
    }
    return true;
}

bool CFilterBagFrame::OnSlotMouseLeaves(const CEGUI::EventArgs&) {
    HideTooltip();
    return true;
}

bool CFilterBagFrame::OnAreaClicked(const CEGUI::EventArgs& args) {
    // Needs a left click and a selection; planting waits until the scene drag ends and
    // UseSelectedItem is called.
    if (!IsLeftButton(args) || m_bySelected == kNone)
        return true;
    if (CGuiNormalBehavior* normal = NormalBehavior())
        normal->SetSceneDragMode(1);
    CGuiMgr::GetInstance()->SetCursorType(kAreaCursor);
    HideTooltip();
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"FilterBagFrame");
    return true;
}

void CFilterBagFrame::UseSelectedItem() {
    CGuiNormalBehavior* normal = NormalBehavior();
    IBag* bag = MainBag();
    // Works from the bag position stored by SelectSlot, not the slot index, and reads the item
    // fresh from the bag.
    IItem* item = bag && m_byChosenIndex != kNone ? bag->GetItem(m_byChosenIndex, 0) : nullptr;
    if (!item)
        return;
    IHero* hero = m_pGameCore->GetHero();
    // A hero who cannot use the item gets hint 7001, and the frame stays open with the drag area
    // untouched.
    if (hero && !hero->CanUseItem(item, 0)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7001);
        return;
    }
    if (item->GetKind() == kPlantKind) {
        IHome* home = m_pGameCore->GetHome();
        IHomePlantMgr* plants = home ? home->GetPlantMgr() : nullptr;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        if (normal)
            normal->GetArea(&left, &top, &right, &bottom);
        uint32_t total = 0;
        bool accepted = false;
        if (plants) {
            // The seed is chosen by bag position before PlantArea reads the rectangle the drag
            // left; whatever PlantArea writes to total goes to the progress frame.
            plants->SelectSeed(m_byChosenIndex);
            accepted = plants->PlantArea(left, top, right, bottom, &total);
        }
        auto* progress = accepted && m_pWndMgr
                             ? dynamic_cast<CCommonProgressFrame*>(m_pWndMgr->GetDlg(L"CommonProgressFrame", true))
                             : nullptr;
        // An accepted plant shows the progress frame starting at 0 with that total, and a refused
        // one turns the drag mode off; if the plant is accepted but there is no progress frame,
        // the drag mode is left as it is.
        if (progress) {
            progress->SetProgress(0.f);
            progress->SetTotal(total);
            m_pWndMgr->ShowFrame(L"CommonProgressFrame", true, false);
        } else if (!accepted && normal) {
            normal->SetSceneDragMode(0);
        }
    } else if (normal) {
        normal->SetSceneDragMode(0);
    }
    // For every usable item the area is cleared and the picker hidden, whatever the outcome.
    if (normal)
        normal->ClearArea();
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"FilterBagFrame");
}

bool CFilterBagFrame::OnSingleClicked(const CEGUI::EventArgs& args) {
    // Needs a left click and a selected slot inside the array whose window exists.
    if (!IsLeftButton(args) || m_bySelected >= kSlots || !m_pSlots[m_bySelected])
        return true;
    const uint8_t position = SlotPosition(m_pSlots[m_bySelected]);
    IBag* bag = MainBag();
    if (!bag)
        return true;
    // A placement still pending on the estate ends before the seed takes the worker choice.
    EndPendingPlacement(false);
    const CEGUI::Vector2f at = MousePosition();
    // The bag position, not the slot index, is passed on with the mouse point and this frame's
    // name.
    CGuiMgr::GetInstance()->ShowChooseWorker(position, at.d_x, at.d_y, L"FilterBagFrame", 1, 2);
    HideTooltip();
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"FilterBagFrame");
    // The item is held only after the worker chooser is shown and the picker hidden.
    bag->HoldItem(position);
    return true;
}

bool CFilterBagFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CFilterBagFrame::OnClose(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Args that are not mouse args pass through; only a mouse button other than the left is
    // ignored.
    if (mouse && mouse->button != CEGUI::LeftButton)
        return true;
    // Clearing the selection removes only the slot frame; m_byChosenIndex keeps its last value
    // until the next Refresh.
    SelectSlot(kNone);
    if (CGuiNormalBehavior* normal = NormalBehavior()) {
        normal->SetSceneDragMode(0);
        normal->ClearArea();
    }
    if (m_byMode == kEstateListMode && m_pWndMgr)
        m_pWndMgr->GetDlg(L"BuildSuitFrame", true);
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"FilterBagFrame");
    return true;
}

}  // namespace KZ
