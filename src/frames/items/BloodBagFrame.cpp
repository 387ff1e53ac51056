/*
 * Shows the grouped items of the hero's bag 2 in 20 slot windows and lets the player select one,
 * open the gift-flower editor for it, or open the personal shop. ClampToScreen is the refresh: it
 * asks the bag for up to 90 group entries into m_entries and redraws the slots. Select, EntryItem
 * and OpenEditor then read those entries by each slot window's id, so a refresh has to come before
 * the slots mean anything. The player id given by SetTarget is passed on to the editor. A message
 * subscribed in SetPublisher refreshes the window while it is visible.
 */
#include "frames/items/BloodBagFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/GiftFlowerEditFrame.h"
#include "frames/items/ShopSeams.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// The only item kind that the Use button sends to the editor; other kinds are ignored on Use.
constexpr int32_t kFirework = 49;

}  // namespace

bool CBloodBagFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Large enough for the longest path, "BloodBagFrame/SellItemSlot19", and its terminator.
    char path[48];
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(path, sizeof path, "BloodBagFrame/SellItemSlot%d", i);
        CEGUI::Window* slot = m_pSlots[i] = GetChildWindow(path);
        if (!slot)
            continue;
        // The window id is the slot index, which every handler reads back as the entry index.
        slot->setID(static_cast<CEGUI::uint>(i));
        // Both handlers receive every button-down on the slot; each checks the button itself, 0
        // for selection and 1 for the editor.
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                           CEGUI::Event::Subscriber(&CBloodBagFrame::OnSlotDown, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                           CEGUI::Event::Subscriber(&CBloodBagFrame::OnSlotRightDown, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseMove,
                                           CEGUI::Event::Subscriber(&CBloodBagFrame::OnSlotMouseMove, this)));
    }
    using Handler = bool (CBloodBagFrame::*)(const CEGUI::EventArgs&);
    const std::pair<const char*, Handler> clicks[] = {
        {"BloodBagFrame/Close", &CBloodBagFrame::OnCloseClicked},
        {"BloodBagFrame/UseBtn", &CBloodBagFrame::OnUseClick},
        {"BloodBagFrame/BuyBtn", &CBloodBagFrame::OnBuyClick},
    };
    for (const auto& [name, handler] : clicks)
        if (CEGUI::Window* button = GetChildWindow(name))
            AddConnection(
                button->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    m_pUse = GetChildWindow("BloodBagFrame/UseBtn");
    m_pName = GetChildWindow("BloodBagFrame/Name");
    return true;
}

void CBloodBagFrame::Reset() {
    // The cached windows are dropped only after Create has set them, so no handler reads them
    // across the base reset.
    if (m_bCreated) {
        std::fill(std::begin(m_pSlots), std::end(m_pSlots), nullptr);
        m_pUse = m_pName = m_pSelected = nullptr;
    }
    CBaseDlg::Reset();
}

void CBloodBagFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_200FBD, this);
}

void CBloodBagFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Only a created, visible window is redrawn on this message.
    if (id == MSG_200FBD && m_bCreated && m_pRootWnd && m_pRootWnd->isVisible())
        ClampToScreen();
}

IBag* CBloodBagFrame::MainBag() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    // Any missing link in core, hero or bag manager gives null, and every caller then does
    // nothing.
    return bags ? bags->GetBag(2) : nullptr;
}

IItem* CBloodBagFrame::EntryItem(int32_t index) const {
    IBag* bag = MainBag();
    // Bounded by kEntries rather than by the listed count; Select adds the m_nCount check where a
    // listed entry is required.
    return bag && index >= 0 && index < kEntries ? bag->GetItem(m_entries[index].slot, 0) : nullptr;
}

void CBloodBagFrame::ClampToScreen() {
    if (m_pName)
        m_pName->setText(ToGuiString(L"礼花包"));
    if (m_pSelected)
        m_pSelected->setProperty("FrameEnabled", "True");
    IBag* bag = MainBag();
    if (!bag)
        return;
    // Only the first kSlots entries, the ones the slot windows show, are zeroed.
    std::fill(m_entries, m_entries + kSlots, STRU_BAG_GROUP_ENTRY{});
    // Goes in as the room in m_entries and comes back as the number of entries written.
    int32_t count = kEntries;
    bag->ListGroupItems(m_entries, &count, 2);
    // The game logic writes no more than it was given room for; a larger answer is not believed.
    m_nCount = std::clamp(count, 0, kEntries);
    // Every slot is blanked first, and only slots below m_nCount get an item look: with 3 entries,
    // slots 3..19 stay blank.
    for (int i = 0; i < kSlots; ++i) {
        CEGUI::Window* slot = m_pSlots[i];
        if (!slot)
            continue;
        slot->setText("");
        slot->setProperty("Image", "");
        slot->setProperty("EffectEnabled", "False");
        if (i >= m_nCount)
            continue;
        slot->setID(static_cast<CEGUI::uint>(i));
        slot->setEnabled(true);
        slot->setProperty("ImageColours", GetWhiteColourRect());
        IItem* item = bag->GetItem(m_entries[i].slot, 0);
        const STRU_ITEM_ICON* icon = item ? item->GetIcon() : nullptr;
        // A count is drawn only for stacks of two or more.
        if (item && item->GetCount() > 1)
            slot->setText(ToGuiString(std::to_wstring(item->GetCount())));
        if (icon)
            SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, slot, true, 1.0f, 1.0f);
        else
            SetStaticImage(L"", slot);
    }
}

bool CBloodBagFrame::Select(CEGUI::Window* window, bool needEntry) {
    // Stored even when the selection is refused, so a later Use click reads this slot.
    m_nSelected = static_cast<int32_t>(window->getID());
    // A left click only needs an item behind the entry; a right click also needs the slot to lie
    // within the listed count.
    if (!EntryItem(m_nSelected) || (needEntry && m_nSelected >= m_nCount))
        return false;
    // The previous frame is cleared first, so only one slot is framed at a time.
    if (m_pSelected)
        m_pSelected->setProperty("FrameEnabled", "False");
    if (m_nSelected < m_nCount)
        window->setProperty("FrameEnabled", "True");
    m_pSelected = window;
    return true;
}

bool CBloodBagFrame::OnSlotDown(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    if (MouseButton(args) != 0 || !window)
        return false;
    return Select(window, false);
}

void CBloodBagFrame::OpenEditor(int32_t index) {
    IBag* bag = MainBag();
    if (!m_pWndMgr || !bag || !EntryItem(index))
        return;
    // The editor is shown and this window hidden before the null check, so the pack closes even if
    // no editor is found.
    auto* editor = dynamic_cast<CGiftFlowerEditFrame*>(m_pWndMgr->GetDlg(L"GiftFlowerEditFrame", true));
    m_pWndMgr->ShowFrame(L"GiftFlowerEditFrame", true, false);
    m_pWndMgr->HideFrameByName(L"BloodBagFrame");
    if (!editor)
        return;
    // The editor gets the bag id and the entry's bag slot, not the slot window's index.
    editor->SetItem(static_cast<uint8_t>(bag->GetId()), m_entries[index].slot);
    editor->SetTarget(m_nTarget);
    editor->ClampToScreen();
}

bool CBloodBagFrame::OnSlotRightDown(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    if (MouseButton(args) != 1 || !window || !Select(window, true))
        return false;
    OpenEditor(m_nSelected);
    return true;
}

bool CBloodBagFrame::OnUseClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IItem* item = EntryItem(m_nSelected);
    // With no item behind the selection the click ends quietly; an item that cannot be used now
    // shows text 7092 instead.
    if (!item)
        return true;
    if (item->IsUnusableNow()) {
        ShowText(7092);
        return false;
    }
    if (item->GetKind() != kFirework)
        return false;
    OpenEditor(m_nSelected);
    return true;
}

bool CBloodBagFrame::OnBuyClick(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    // After the shop is toggled, a visible editor is shown again, and the shop is sent to tab 3,
    // 2.
    auto* shop = dynamic_cast<CPersonalShopFrame*>(m_pWndMgr->GetDlg(L"PersonalShopFrame", true));
    m_pWndMgr->ToggleFrame(L"PersonalShopFrame");
    if (m_pWndMgr->IsFrameVisible(L"GiftFlowerEditFrame", false))
        m_pWndMgr->ShowFrame(L"GiftFlowerEditFrame", true, true);
    if (shop)
        shop->SelectTab(3, 2);
    return true;
}

bool CBloodBagFrame::OnSlotMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    if (!window || !m_pWndMgr)
        return true;
    const int32_t a = static_cast<int32_t>(window->getID());
    // Ids outside 0..19 and entries with a count of 0 get no tip, and any tooltip still showing is
    // hidden.
    const bool empty = a < 0 || a >= kSlots || m_entries[a].count == 0;
    IItem* item = empty ? nullptr : EntryItem(a);
    if (item) {
        auto* tip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        const CEGUI::Vector2f at =
            CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
        if (tip)
            tip->ShowObjectTip(item, at.d_x, at.d_y, 0, false, false);
    } else if (m_pWndMgr->HasFrame(L"TooltipsFrame")) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    }
    return true;
}

bool CBloodBagFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CBloodBagFrame::OnClose(const CEGUI::EventArgs& args) {
    // Any button value above 0 leaves the window open.
    if (MouseButton(args) > 0)
        return false;
    // The frame is cleared so it does not reappear on a slot when the pack is opened again.
    if (m_pSelected)
        m_pSelected->setProperty("FrameEnabled", "False");
    m_pSelected = nullptr;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"BloodBagFrame");
    return true;
}

}  // namespace KZ
