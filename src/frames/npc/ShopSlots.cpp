/*
 * Lays out one page of the hero's bag in twenty slot windows and keeps the shop frames' selection
 * highlights. FillBagSlots resets every slot, then fills it from the bag position for its page
 * index. The window reads the highlighted bag slot and the chosen goods index through references
 * it owns, and the clear and move helpers update them in place. The goods index uses 0xFF for no
 * choice.
 */
#include "frames/npc/ShopSlots.h"

#include <CEGUI/CEGUI.h>

#include "frames/npc/NpcFrameHelpers.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"

namespace KZ {

namespace {
constexpr int kSlots = 20;
constexpr uint8_t kNoSelection = 0xFF;
}  // namespace

// Counts by dividing by ten until one digit is left: 0 gives 1, 1234 gives 4.
uint32_t DigitCount(uint32_t value) {
    uint32_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

void FillBagSlots(CEGUI::Window* const* slots, IBag* bag, uint8_t page, IGameDataMgr* gameData,
                  uint8_t (IItem::*level)() const, const std::function<bool(IItem* item, int32_t position)>& barred) {
    if (!bag)
        return;
    // Page 2 starts at position 40, so its slot 5 maps to position 45.
    const int32_t first = page * kSlots;
    for (int i = 0; i < kSlots; ++i) {
        CEGUI::Window* slot = slots[i];
        if (!slot)
            continue;
        // Every slot is blanked first, so a slot that stays empty or is skipped shows nothing from
        // the previous page.
        slot->setText("");
        SetStaticImage(L"", slot);
        CEGUI::CWindowExt::SetEffectEnabled(slot, false);
        // The last page has only ten positions (60 to 69); its other slots get kNoBagSlot as id so
        // a click there maps to no position.
        if (page == 3 && i >= 10) {
            slot->setID(kNoBagSlot);
            continue;
        }
        const int32_t position = first + i;
        slot->setID(static_cast<CEGUI::uint>(position));
        IItem* item = bag->GetItem(position, 0);
        if (!item)
            continue;
        if (const STRU_ITEM_ICON* icon = item->GetIcon())
            SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, slot, true, 1.0f, 1.0f);
        // The red or white tint is set on every filled slot, so a slot never keeps the previous
        // item's tint.
        slot->setProperty("ImageColours", barred(item, position) ? GetRedColourRect() : GetWhiteColourRect());
        if (item->GetCount() > 1)
            slot->setText(ToGuiString(NpcFormat(L"%d", static_cast<int>(item->GetCount()))));
        ApplySlotQuality(gameData, slot, item->GetKind(), (item->*level)(), item->GetQualityKey());
    }
}

void ShowGoodsStock(CEGUI::Window* slot, bool outOfStock) {
    if (outOfStock) {
        slot->setProperty("ImageColours", GetGreenColourRect());
        slot->setText(ToGuiString(L"缺货"));
    } else {
        slot->setProperty("ImageColours", GetWhiteColourRect());
    }
}

void ClearCountBox(CEGUI::Window* box) {
    // The toolkit reads only "true" as true: "TRUE" would leave the box editable.
    if (auto* edit = dynamic_cast<CEGUI::Editbox*>(box))
        edit->setReadOnly(true);
    if (box)
        box->setText("");
}

void ClearGoodsHighlight(CEGUI::Window* const* slots, uint8_t& selected) {
    // The 0xFF "no choice" value is at least kSlots, so no frame is touched when nothing was
    // chosen.
    if (selected < kSlots && slots[selected])
        slots[selected]->setProperty("FrameEnabled", "False");
    selected = kNoSelection;
}

void MoveBagHighlight(CEGUI::Window*& highlight, CEGUI::Window* slot) {
    // Nothing changes when the slot already has the highlight. slot must not be null.
    if (slot == highlight)
        return;
    if (highlight)
        highlight->setProperty("FrameEnabled", "False");
    slot->setProperty("FrameEnabled", "True");
    highlight = slot;
}

void ClearBagHighlight(IBag* bag, CEGUI::Window*& highlight) {
    if (bag)
        bag->ResetSelection();
    if (highlight)
        highlight->setProperty("FrameEnabled", "False");
    highlight = nullptr;
}

}  // namespace KZ
