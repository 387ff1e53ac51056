// The twenty item slots of the pet and mount item windows: listing, paging, selection and tips.
#include "frames/pets/UsableItemPanel.h"

#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/common/TooltipsFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/OldNames.h"
#include "wnd/GuideStep.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Bag id passed to the bag manager by MainBag; the same number names the main bag in the character
// sheet's code.
constexpr int32_t kMainBag = 2;
// ShowHintId treats a text id equal to this value as "nothing to show" and skips the hint manager.
constexpr uint32_t kNoText = 0x80000000u;
// CEGUI colour-rect string giving all four corners opaque white; RefreshSlots writes it to every
// slot so no tint from an earlier draw stays.
constexpr const char* kWhite = "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF";

}  // namespace

// The prefix is what lets the pet and the mount window share this code: the same child name
// resolves under each window's own prefix.
CEGUI::Window* CUsableItemPanel::W(const char* name) const { return GetChildWindow(CEGUI::String(m_strPrefix + name)); }

void CUsableItemPanel::BindCommon() {
    using Handler = bool (CUsableItemPanel::*)(const CEGUI::EventArgs&);
    // A widget the layout lacks is skipped, so that window simply has no handler for it; every
    // subscription is kept through AddConnection.
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    for (int k = 0; k < kSlots; ++k) {
        char name[16];
        // Names run "Slot00" to "Slot19", two zero-padded digits.
        std::snprintf(name, sizeof name, "Slot%02d", k);
        m_pSlots[k] = W(name);
        if (!m_pSlots[k])
            continue;
        // Until the first RefreshSlots the ID is the slot index; RefreshSlots then stores the
        // entry index (page * 20 + slot), and every handler reads the ID as an entry index.
        m_pSlots[k]->setID(static_cast<CEGUI::uint>(k));
        bind(m_pSlots[k], CEGUI::Window::EventMouseButtonDown, &CUsableItemPanel::OnSlotMouseDown);
        // Both handlers get every button press; OnSlotMouseDown returns false unless MouseButton
        // is 0, and the derived window's right-click handler takes the rest.
        bind(m_pSlots[k], CEGUI::Window::EventMouseButtonDown, &CUsableItemPanel::OnSlotRightClick);
        bind(m_pSlots[k], CEGUI::Window::EventMouseMove, &CUsableItemPanel::OnSlotMouseMove);
    }
    m_pUseBtn = W("UseBtn");
    m_pCompanyBtn = W("CompanyBtn");
    m_pCaption = W("Name");
    bind(W("CloseButton"), CEGUI::Window::EventMouseClick, &CUsableItemPanel::OnCloseClick);
    bind(m_pUseBtn, CEGUI::Window::EventMouseClick, &CUsableItemPanel::OnUseClick);
    bind(W("LastPage"), CEGUI::Window::EventMouseClick, &CUsableItemPanel::OnPrevPageClick);
    bind(W("NextPage"), CEGUI::Window::EventMouseClick, &CUsableItemPanel::OnNextPageClick);
    bind(W("PetBag"), CEGUI::Window::EventMouseButtonDown, &CUsableItemPanel::OnBagMouseDown);
    if (m_pCompanyBtn)
        m_pCompanyBtn->setVisible(false);
}

IBag* CUsableItemPanel::MainBag() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(kMainBag) : nullptr;
}

IItem* CUsableItemPanel::SelectedItem(IBag* bag) const {
    if (!bag || !EntryListed(m_nSelected))
        return nullptr;
    return bag->GetItem(m_entries[m_nSelected].position, 0);
}

void CUsableItemPanel::RefreshSlots(IBag* bag) {
    // Runs before the table is cleared, so the old listing's position decides whether the selected
    // item is gone; if it is, the frame goes off and the selection becomes -1. The bag is used
    // without a null check, so callers must pass a real bag.
    if (m_pHighlighted && m_nSelected >= 0 && m_nSelected < kEntries &&
        !bag->GetItem(m_entries[m_nSelected].position, 0)) {
        wendrel::SetProperty(m_pHighlighted, "FrameEnabled", "False");
        m_pHighlighted = nullptr;
        m_nSelected = -1;
    }
    // Clearing all 90 entries leaves key 0 past the new listing, which OnSlotMouseMove reads as
    // "no entry".
    for (STRU_USABLE_ITEM_ENTRY& entry : m_entries)
        entry = STRU_USABLE_ITEM_ENTRY{};
    m_nListed = 0;
    ListEntries(bag);
    // ListEntries is the derived window's, so its count is forced into 0..90 before it indexes the
    // table.
    if (m_nListed < 0)
        m_nListed = 0;
    if (m_nListed > kEntries)
        m_nListed = kEntries;
    for (int k = 0; k < kSlots; ++k) {
        CEGUI::Window* slot = m_pSlots[k];
        if (!slot)
            continue;
        // Example: page 4 maps slots 0..9 to entries 80..89, while slots 10..19 give 90..99, which
        // are at or past kEntries and are blanked.
        const int32_t entry = m_nPage * kSlots + k;
        if (entry >= kEntries) {
            SetStaticImage(L"", slot);
            continue;
        }
        slot->setID(static_cast<CEGUI::uint>(entry));
        slot->setEnabled(true);
        wendrel::SetProperty(slot, "ImageColors", kWhite);
        slot->setText("");
        wendrel::SetProperty(slot, "Image", "");
        wendrel::SetProperty(slot, "EffectEnabled", "False");
        // Entries beyond the listing stay empty even if their bag position holds an item.
        IItem* item = entry < m_nListed ? bag->GetItem(m_entries[entry].position, 0) : nullptr;
        if (!item) {
            SetStaticImage(L"", slot);
            continue;
        }
        // A single item shows no number; stacks of 2 or more show their count.
        if (item->GetCount() >= 2)
            slot->setText(NumberToUIString(item->GetCount()));
        if (const STRU_ITEM_ICON* icon = item->GetIcon())
            SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, slot, true, 1.0f, 1.0f);
        else
            SetStaticImage(L"", slot);
    }
}

bool CUsableItemPanel::OnSlotMouseDown(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    CEGUI::Window* slot = EventWindow(args);
    if (!slot)
        return false;
    // The selection is written before the checks, so a press on an empty slot still changes
    // m_nSelected while the old frame stays on.
    m_nSelected = static_cast<int32_t>(slot->getID());
    IBag* bag = MainBag();
    if (!bag || m_nSelected < 0 || m_nSelected >= kEntries || !bag->GetItem(m_entries[m_nSelected].position, 0))
        return false;
    if (m_pHighlighted)
        wendrel::SetProperty(m_pHighlighted, "FrameEnabled", "False");
    // The frame is only lit for a listed entry, but the slot becomes the highlighted one either
    // way.
    if (m_nSelected < m_nListed)
        wendrel::SetProperty(slot, "FrameEnabled", "True");
    m_pHighlighted = slot;
    if (ReportsSlotClicks())
        OnGuideTargetClicked(slot);
    return true;
}

bool CUsableItemPanel::SelectForQuickUse(CEGUI::Window* slot, IBag*& bag, IItem*& item) {
    if (!slot)
        return false;
    // As in OnSlotMouseDown, m_nSelected changes even when this returns false; no frame property
    // is touched here.
    m_nSelected = static_cast<int32_t>(slot->getID());
    bag = MainBag();
    if (!bag || !EntryListed(m_nSelected))
        return false;
    item = bag->GetItem(m_entries[m_nSelected].position, 0);
    if (!item)
        return false;
    m_pHighlighted = slot;
    return true;
}

bool CUsableItemPanel::OnSlotMouseMove(const CEGUI::EventArgs& args) {
    IBag* bag = MainBag();
    CEGUI::Window* slot = EventWindow(args);
    if (!bag || !slot || !m_pWndMgr)
        return false;
    const int32_t entry = static_cast<int32_t>(slot->getID());
    // A nonzero key marks a listed entry; a listed entry whose bag position is now empty calls
    // ShowFrame with false instead of drawing a tip.
    if (entry >= 0 && entry < kEntries && m_entries[entry].key != 0) {
        IItem* item = bag->GetItem(m_entries[entry].position, 0);
        if (!item) {
            m_pWndMgr->ShowFrame(L"TooltipsFrame", false, true);
            return true;
        }
        auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
        if (!tips)
            return true;
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
        // Without mouse event args the current mouse position places the tip.
        const CEGUI::Vector2f at = mouse ? mouse->position : MousePosition();
        tips->ShowObjectTip(item, at.d_x, at.d_y, 0, false, false);
        return true;
    }
    m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

bool CUsableItemPanel::OnPrevPageClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) > 0 || !PagingAllowed())
        return false;
    if (m_nPage > 0) {
        --m_nPage;
        ClampToScreen();
    }
    return true;
}

bool CUsableItemPanel::OnNextPageClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) > 0 || !PagingAllowed())
        return false;
    IBag* bag = MainBag();
    if (!bag)
        return false;
    const uint8_t usable = bag->CountUsableItems(1);
    // The limit is the bag's usable-item count, not m_nListed. Example with 45 usable items: page
    // 0 (20 < 45) and page 1 (40 < 45) may advance, page 2 (60 < 45) may not.
    if (m_nPage * kSlots + kSlots < static_cast<int32_t>(usable)) {
        ++m_nPage;
        ClampToScreen();
    }
    return true;
}

void CUsableItemPanel::SetDesc(const std::wstring& text) {
    if (CEGUI::Window* desc = W("Desc"))
        desc->setText(ToUIString(text));
}

void CUsableItemPanel::SetDescTarget(const std::wstring& name) { SetDesc(L"请选择欲对" + name + L"使用的物品"); }

void CUsableItemPanel::EndGuideOnClose() {
    // The guide effects are hidden before the pending step is stopped.
    HideGuideEffects();
    StopGuideStep(*this);
}

bool CUsableItemPanel::BeginClose(const CEGUI::EventArgs& args, const wchar_t* frameName) {
    if (MouseButton(args) > 0)
        return false;
    m_nSelected = 0;
    m_nPage = 0;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(frameName);
    return true;
}

IBag* CUsableItemPanel::ResetHeader(const wchar_t* caption) {
    if (m_pUseBtn)
        m_pUseBtn->setText(ToUIString(L"使用"));
    if (m_pCompanyBtn)
        m_pCompanyBtn->setVisible(false);
    IBag* bag = MainBag();
    if (bag && m_pCaption)
        m_pCaption->setText(ToUIString(caption));
    return bag;
}

void CUsableItemPanel::ShowHintId(MsgValue textId) {
    // Nothing is shown without a hint manager.
    if (static_cast<uint32_t>(textId) != kNoText && m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(textId));
}

}  // namespace KZ
