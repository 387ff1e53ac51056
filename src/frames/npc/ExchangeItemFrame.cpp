/*
 * Runs a shop frame that lists goods from GetHonorShopGoods in pages of kSlots beside pages of the
 * main bag. Clicking a goods slot selects it and raises the count in the count box, which the user
 * may also type; OnBuy then sends the item type, count and unit price. A right click on a bag item
 * shows its value times its count in the gold field, and ClearBagSelection restores the hero's
 * gold there. Hovering a slot shows a tooltip, and a gold message redraws both pages while the
 * frame is shown.
 */
#include "frames/npc/ExchangeItemFrame.h"

#include <algorithm>
#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "frames/npc/ShopSlots.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgGold = 0x200AD3;
constexpr uint32_t kMsgShop = 0x463;
constexpr int32_t kMainBag = 2;
// The buy request carries the count in one byte.
constexpr uint32_t kMaxBuyCount = 255;

// Empties a slot's text, image and effect before it is refilled or left blank.
void ClearSlot(CEGUI::Window* slot) {
    if (!slot)
        return;
    slot->setText("");
    SetStaticImage(L"", slot);
    CEGUI::CWindowExt::SetEffectEnabled(slot, false);
}
}  // namespace

// Creates the frame on first use. A gold message while shown rewrites the gold text and redraws
// both pages, which drops any selection.
void CExchangeItemFrame::OnMessage(uint32_t id, MsgValue, MsgValue) {
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id == kMsgGold && IsShown()) {
        ShowUnbindGold();
        Refresh();
    }
}

// Subscribes to both messages with the publisher it is given.
void CExchangeItemFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        for (uint32_t id : {kMsgGold, kMsgShop})
            publisher->Subscribe(id, this);
}

// Binds the slots with IDs equal to their place on a page, then loads the goods list only while it
// is empty.
bool CExchangeItemFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    m_pShopTab = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("HonorShopFrame/TabShop"));
    m_pBagTab = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("HonorShopFrame/TabBag"));
    m_pCountEdit = GetChildWindow("HonorShopFrame/ShopItemCount");
    m_pUnbindGold = GetChildWindow("HonorShopFrame/UnbindGold");
    m_pTotal = GetChildWindow("HonorShopFrame/BuyTotalPricesG");
    m_pBuy = GetChildWindow("HonorShopFrame/BuyButton");
    char path[64];
    for (int i = 0; i < kSlots; ++i) {
        // Slot names carry a two-digit index, e.g. Slot03.
        std::snprintf(path, sizeof path, "HonorShopFrame/Slot%02d", i);
        m_pShopSlots[i] = GetChildWindow(path);
        std::snprintf(path, sizeof path, "HonorShopFrame/BagSlot%02d", i);
        m_pBagSlots[i] = GetChildWindow(path);
        if (m_pShopSlots[i]) {
            m_pShopSlots[i]->setID(static_cast<CEGUI::uint>(i));
            // A quick second or third press counts like the first.
            Bind(m_pShopSlots[i], CEGUI::Window::EventMouseButtonDown, &CExchangeItemFrame::OnShopSlotDown);
            Bind(m_pShopSlots[i], CEGUI::Window::EventMouseDoubleClick, &CExchangeItemFrame::OnShopSlotDown);
            Bind(m_pShopSlots[i], CEGUI::Window::EventMouseTripleClick, &CExchangeItemFrame::OnShopSlotDown);
            Bind(m_pShopSlots[i], CEGUI::Window::EventMouseMove, &CExchangeItemFrame::OnMouseMove);
            Bind(m_pShopSlots[i], CEGUI::Window::EventMouseLeavesArea, &CExchangeItemFrame::OnMouseLeaves);
        }
        if (m_pBagSlots[i]) {
            m_pBagSlots[i]->setID(static_cast<CEGUI::uint>(i));
            Bind(m_pBagSlots[i], CEGUI::Window::EventMouseButtonDown, &CExchangeItemFrame::OnBagSlotDown);
            Bind(m_pBagSlots[i], CEGUI::Window::EventMouseMove, &CExchangeItemFrame::OnMouseMove);
        }
    }
    Bind(m_pShopTab, CEGUI::TabControl::EventSelectionChanged, &CExchangeItemFrame::OnShopTab);
    Bind(m_pBagTab, CEGUI::TabControl::EventSelectionChanged, &CExchangeItemFrame::OnBagTab);
    Bind(m_pCountEdit, CEGUI::Window::EventKeyUp, &CExchangeItemFrame::OnCountKeyUp);
    Bind(m_pCountEdit, CEGUI::Window::EventCharacterKey, &CExchangeItemFrame::OnCountChar);
    Bind(m_pBuy, CEGUI::Window::EventMouseClick, &CExchangeItemFrame::OnBuy);
    Bind(GetChildWindow("HonorShopFrame/CloseButton"), CEGUI::Window::EventMouseClick,
         &CExchangeItemFrame::OnCloseClick);
    // Moves over the root also reach OnMouseMove, which hides the tooltip for windows that are not
    // slots.
    Bind(m_pRootWnd, CEGUI::Window::EventMouseMove, &CExchangeItemFrame::OnMouseMove);
    Bind(m_pRootWnd, CEGUI::Window::EventMouseLeavesArea, &CExchangeItemFrame::OnMouseLeaves);
    if (m_goods.empty() && m_pGameData)
        m_pGameData->GetHonorShopGoods(&m_goods);
    CenterOnScreen();
    return true;
}

IBag* CExchangeItemFrame::MainBag() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(kMainBag) : nullptr;
}

// Writes the hero's unbound gold; nothing changes without a gold window or hero info.
void CExchangeItemFrame::ShowUnbindGold() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!m_pUnbindGold || !info)
        return;
    // Byte 472 of the information record: the hero's unbound gold.
    const uint32_t gold = static_cast<uint32_t>(info->anContribution[2]);
    m_pUnbindGold->setText(ToGuiString(NpcFormat(L"%u", gold)));
}

void CExchangeItemFrame::ShowTotal(uint32_t total) {
    if (m_pTotal)
        m_pTotal->setText(ToGuiString(NpcFormat(L"%d", static_cast<int32_t>(total))));
}

// Clears both selections, then redraws the current pages; does nothing before Create.
void CExchangeItemFrame::Refresh() {
    if (!m_bCreated)
        return;
    ClearShopSelection();
    ClearBagSelection();
    FillShopPage(m_byShopPage);
    FillBagPage(m_byBagPage);
}

// Clears the count, the total and the selected slot's frame; m_bySelectedShopSlot keeps its value.
void CExchangeItemFrame::ClearShopSelection() {
    ClearCountBox(m_pCountEdit);
    m_dwCount = 0;
    if (m_pTotal)
        m_pTotal->setText("");
    ClearGoodsHighlight(m_pShopSlots, m_bySelectedShopSlot);
}

// Also rewrites the gold field, since a right-clicked bag item replaces it with that item's value.
void CExchangeItemFrame::ClearBagSelection() {
    m_dwBagValue = 0;
    ShowUnbindGold();
    ClearBagHighlight(MainBag(), m_pBagHighlight);
    m_bySelectedBagPos = 255;
}

// Slot i on page p shows goods p * kSlots + i, e.g. with 20 slots, slot 3 on page 1 shows goods
// 23.
void CExchangeItemFrame::FillShopPage(uint8_t page) {
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    if (!items)
        return;
    for (int i = 0; i < kSlots; ++i) {
        CEGUI::Window* slot = m_pShopSlots[i];
        ClearSlot(slot);
        const size_t index = static_cast<size_t>(page) * kSlots + static_cast<size_t>(i);
        // Slots past the end of the list stay cleared.
        if (!slot || index >= m_goods.size())
            continue;
        slot->setProperty("FrameEnabled", "False");
        IItemData* data = items->GetItemData(static_cast<int32_t>(m_goods[index].dwItemTypeId));
        if (!data) {
            SetStaticImage(L"", slot);
            continue;
        }
        std::wstring file;
        int32_t l = 0, t = 0, r = 0, b = 0;
        if (data->GetIcon(&file, &l, &t, &r, &b))
            SetImageFromFile(file, l, t, r, b, slot, true, 1.0f, 1.0f);
        ShowGoodsStock(slot, data->IsOutOfStock());
        const auto& ext = data->GetExtData();
        // Extension key 11, when present, gives the effect passed to ApplySlotQuality.
        const auto effect = ext.find(11);
        if (effect != ext.end())
            ApplySlotQuality(m_pGameData, slot, 0, data->GetGrade(), static_cast<uint8_t>(effect->second));
    }
}

// Selects the bag tab named after the page, then fills the slots and flags equipment the hero
// cannot equip.
void CExchangeItemFrame::FillBagPage(uint8_t page) {
    IBag* bag = MainBag();
    if (!bag)
        return;
    if (m_pBagTab && page < kBagPages) {
        char name[48];
        std::snprintf(name, sizeof name, "PlayerPage%u", page);
        if (CEGUI::Window* tab = GetChildWindow(CEGUI::String("HonorShopFrame/") + name))
            m_pBagTab->setSelectedTab(tab->getName());
    }
    IHero* hero = m_pGameCore->GetHero();
    FillBagSlots(m_pBagSlots, bag, page, m_pGameData, &IItem::GetGrade, [hero](IItem* item, int32_t) {
        return item->IsEquipment() && hero && !hero->CanEquip(item);
    });
}

bool CExchangeItemFrame::OnShopTab(const CEGUI::EventArgs&) {
    ClearShopSelection();
    ClearBagSelection();
    m_byShopPage = static_cast<uint8_t>(m_pShopTab ? m_pShopTab->getSelectedTabIndex() : 0);
    FillShopPage(m_byShopPage);
    return true;
}

bool CExchangeItemFrame::OnBagTab(const CEGUI::EventArgs&) {
    ClearShopSelection();
    ClearBagSelection();
    m_byBagPage = static_cast<uint8_t>(m_pBagTab ? m_pBagTab->getSelectedTabIndex() : 0);
    FillBagPage(m_byBagPage);
    return true;
}

// Each press on the selected slot raises the count by one, and a press on another slot selects it
// with count 1. E.g. with stack 20 and price 5, the first press shows 1 and 5 and the next shows 2
// and 10. Goods with a stack of 0 or 1 stay at count 1.
bool CExchangeItemFrame::OnShopSlotDown(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    if (!slot || MouseButton(args) != 0)
        return false;
    const int32_t index = static_cast<int32_t>(slot->getID()) + m_byShopPage * kSlots;
    if (index < 0 || static_cast<size_t>(index) >= m_goods.size())
        return false;
    m_nSelectedIndex = index;
    const STRU_HONOR_GOODS& goods = m_goods[static_cast<size_t>(index)];
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(goods.dwItemTypeId)) : nullptr;
    m_dwStackSize = data ? data->GetStackSize() : 0;
    // Each click adds one, up to a full stack and to what one request can carry.
    const uint32_t limit = std::min<uint32_t>(std::max<uint32_t>(m_dwStackSize, 1), kMaxBuyCount);
    m_dwCount = std::min(m_dwCount + 1, limit);
    if (m_dwStackSize > 1) {
        ShowTotal(goods.wPrice * m_dwCount);
    } else {
        m_dwCount = 1;
        if (m_pCountEdit)
            m_pCountEdit->setText(ToGuiString(NpcFormat(L"%u", static_cast<uint32_t>(goods.wPrice))));
        ShowTotal(goods.wPrice);
    }
    // The count box takes as many digits as the stack size has, so a stack of 250 allows three.
    if (m_pCountEdit)
        m_pCountEdit->setProperty("MaxTextLength",
                                  ToGuiString(NpcFormat(L"%u", m_dwStackSize ? DigitCount(m_dwStackSize) : 1u)));
    const uint8_t slotIndex = static_cast<uint8_t>(slot->getID());
    if (slotIndex == m_bySelectedShopSlot) {
        if (m_pCountEdit)
            m_pCountEdit->setText(ToGuiString(NpcFormat(L"%u", m_dwCount)));
    } else {
        m_dwCount = 1;
        ClearGoodsHighlight(m_pShopSlots, m_bySelectedShopSlot);
        slot->setProperty("FrameEnabled", "True");
        if (m_pCountEdit)
            m_pCountEdit->setText("1");
        ShowTotal(goods.wPrice);
        m_bySelectedShopSlot = slotIndex;
    }
    if (m_pBuy)
        m_pBuy->setEnabled(true);
    return true;
}

// A left click highlights a bag item and disables buying. A right click also shows the item's
// value times its count in the gold field, e.g. value 30 on a stack of 4 shows 120. Empty, marked
// and slot-less positions are ignored, and a right click on an item that cannot be exchanged only
// shows a hint.
bool CExchangeItemFrame::OnBagSlotDown(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    const int button = MouseButton(args);
    if (!slot || slot->getID() == kNoBagSlot || (button != 0 && button != 1))
        return false;
    IBag* bag = MainBag();
    const int32_t position = static_cast<int32_t>(slot->getID());
    IItem* item = bag ? bag->GetItem(position, 0) : nullptr;
    if (!item || bag->IsMarked(position))
        return false;
    if (button == 1 && !item->IsExchangeable()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(6022);
        return true;
    }
    ClearShopSelection();
    m_dwBagValue = item->GetValue();
    MoveBagHighlight(m_pBagHighlight, slot);
    m_bySelectedBagPos = static_cast<uint8_t>(position);
    if (button == 0) {
        if (m_pBuy)
            m_pBuy->setEnabled(false);
        return true;
    }
    const uint32_t count = item->GetMaxStack() > 1 ? item->GetCount() : 1;
    if (m_pUnbindGold)
        m_pUnbindGold->setText(ToGuiString(NpcFormat(L"%u", m_dwBagValue * count)));
    return true;
}

// Reads the typed count, clamps it to the stack size and then to kMaxBuyCount, and reprices the
// total. E.g. with stack 20, typing 35 rewrites the box to 20 and sets the total to 20 times the
// price.
bool CExchangeItemFrame::OnCountKeyUp(const CEGUI::EventArgs&) {
    if (!m_pCountEdit || m_nSelectedIndex < 0 || static_cast<size_t>(m_nSelectedIndex) >= m_goods.size())
        return true;
    uint32_t number = ParseUnsigned(FromGuiString(m_pCountEdit->getText()));
    if (number > m_dwStackSize) {
        number = m_dwStackSize;
        m_pCountEdit->setText(ToGuiString(NpcFormat(L"%u", number)));
    }
    if (static_cast<int32_t>(number) < 0) {
        number = 0;
        m_pCountEdit->setText("0");
    }
    number = std::min(number, kMaxBuyCount);
    ShowTotal(number * m_goods[static_cast<size_t>(m_nSelectedIndex)].wPrice);
    m_dwCount = number;
    return true;
}

// Empties the box when a digit key arrives while its text parses as 0.
bool CExchangeItemFrame::OnCountChar(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (key && m_pCountEdit && key->codepoint >= '0' && key->codepoint <= '9' &&
        ParseUnsigned(FromGuiString(m_pCountEdit->getText())) == 0)
        m_pCountEdit->setText("");
    return true;
}

// Sends the selected goods with the count clamped to one byte and the listed price; nothing
// happens without a selection.
bool CExchangeItemFrame::OnBuy(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (m_nSelectedIndex < 0 || static_cast<size_t>(m_nSelectedIndex) >= m_goods.size())
        return true;
    const STRU_HONOR_GOODS& goods = m_goods[static_cast<size_t>(m_nSelectedIndex)];
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->BuyHonorShopItem(goods.dwItemTypeId, static_cast<uint8_t>(std::min(m_dwCount, kMaxBuyCount)),
                                 goods.wPrice);
    return true;
}

// Shows a tooltip for the hovered slot. kept is true when the tip is already up for the same
// entry, and then the tip is updated in place instead of being shown again. Windows that are not
// slots hide it.
bool CExchangeItemFrame::OnMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    IBag* bag = MainBag();
    if (!bag || !m_pWndMgr)
        return false;
    auto* tip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    const CEGUI::Vector2f at = MousePosition();
    const bool bagSlot = std::find(std::begin(m_pBagSlots), std::end(m_pBagSlots), window) != std::end(m_pBagSlots);
    if (bagSlot) {
        const int32_t position = static_cast<int32_t>(window->getID());
        IItem* item = window->getID() == kNoBagSlot ? nullptr : bag->GetItem(position, 0);
        if (!item || !tip) {
            HideTooltip();
            return true;
        }
        const bool kept = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && m_nLastTipPos == position;
        if (!kept)
            m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        tip->ShowObjectTip(item, at.d_x, at.d_y, 3, kept, true);
        m_nLastTipPos = position;
        return true;
    }
    IItemDataMgr* items = m_pGameCore->GetItemDataMgr();
    if (!items)
        return false;
    const bool shopSlot = std::find(std::begin(m_pShopSlots), std::end(m_pShopSlots), window) != std::end(m_pShopSlots);
    if (!shopSlot) {
        HideTooltip();
        return true;
    }
    const size_t index = static_cast<size_t>(window->getID()) + static_cast<size_t>(m_byShopPage) * kSlots;
    if (index >= m_goods.size())
        return false;
    IItemData* data = items->GetItemData(static_cast<int32_t>(m_goods[index].dwItemTypeId));
    if (!data || !tip) {
        HideTooltip();
        return true;
    }
    const bool kept = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) &&
                      static_cast<int32_t>(index) == m_nSelectedIndex;
    if (!kept)
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    STRU_ITEM_EXT_INFO ext;
    tip->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), &ext, at.d_x, at.d_y, 0, kept, true);
    return true;
}

bool CExchangeItemFrame::OnMouseLeaves(const CEGUI::EventArgs&) {
    HideTooltip();
    return true;
}

bool CExchangeItemFrame::OnCloseClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    return OnClose(args);
}

// Clears both selections and all selection indices, locks the count box and leaves the closing to
// CloseService.
bool CExchangeItemFrame::OnClose(const CEGUI::EventArgs&) {
    ClearShopSelection();
    ClearBagSelection();
    m_nSelectedIndex = -1;
    m_nLastTipPos = -1;
    m_bySelectedShopSlot = 255;
    m_bySelectedBagPos = 255;
    if (m_pCountEdit)
        m_pCountEdit->setProperty("ReadOnly", "true");
    CloseService(L"HonorShopFrame");
    return true;
}

// Returns to the first pages with nothing selected, and forgets the bag highlight window.
void CExchangeItemFrame::ResetContent() {
    m_byShopPage = 0;
    m_byBagPage = 0;
    m_bySelectedShopSlot = 255;
    m_bySelectedBagPos = 255;
    m_dwStackSize = 0;
    m_nSelectedIndex = -1;
    m_nLastTipPos = -1;
    if (m_pShopTab)
        m_pShopTab->setVisible(true);
    m_pBagHighlight = nullptr;
}

}  // namespace KZ
