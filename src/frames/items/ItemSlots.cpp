/*
 * Slot-window helpers shared by the bag and the warehouse. They look up a bag through the game
 * core and read the pickup's carried record. They also set a slot window's look: ClearSlotLook
 * wipes it first, then DrawItemIcon and ApplySlotGlow draw over the cleared window.
 * PickupSplitCount sends a pickup request for all or part of a stack and then sets the carried
 * count to the chosen number.
 */
#include "frames/items/ItemSlots.h"

#include <string>

#include <CEGUI/CEGUI.h>

#include "frames/common/FilterBagFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "quenby/GameCore.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"

namespace KZ {

bool IsEquipClass(int32_t kind) { return kind == 1 || (kind >= 33 && kind <= 36); }

IBag* HeroBag(IGameCore* core, int32_t bagId) {
    IHero* hero = core ? core->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(bagId) : nullptr;
}

CEGUI::STRU_PICKUP_INFO* CarriedInfo(CPickupCtrlFrame* pickup) {
    // Null as well when the pickup has no slot window yet.
    return pickup && pickup->GetSlot() ? &pickup->GetSlot()->GetPickupInfo() : nullptr;
}

void ClearSlotLook(CEGUI::Window* window) {
    window->setText("");
    window->setProperty("Image", "");
    window->setProperty("EffectEnabled", "False");
}

void DrawItemIcon(CEGUI::Window* window, IItem* item) {
    if (const STRU_ITEM_ICON* icon = item->GetIcon())
        SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, window, true, 1.0f, 1.0f);
    // A single item shows no number, and the text is emptied rather than left over from the
    // previous item.
    window->setText(item->GetCount() > 1 ? ToGuiString(std::to_wstring(item->GetCount())) : CEGUI::String());
}

void ApplySlotGlow(CEGUI::Window* window, IItem* item, IGameDataMgr* gameData) {
    const uint8_t quality = item->GetQualityKey();
    // Quality 0 or missing game data adds no glow and leaves the effect state as it was, so
    // callers clear the window first.
    if (!gameData || quality == 0)
        return;
    // The look is keyed by kind, enhance level and quality together, so two items of one kind at
    // different enhance levels can glow differently.
    const uint32_t key =
        CFilterBagFrame::SlotEffectKey(static_cast<uint8_t>(item->GetKind()), item->GetEnhanceLevel(), quality);
    const auto effect = gameData->GetSlotEffect(key);
    if (effect.empty())
        return;
    CEGUI::CWindowExt::SetEffectEnabled(window, true);
    for (const auto& [name, value] : effect)
        window->setProperty(ToGuiString(name), ToGuiString(value));
}

uint32_t PickupSplitCount(CPickupCtrlFrame* pickup, IItem* item, int32_t bagId, int32_t slot, uint32_t n,
                          CEGUI::Window* source) {
    // A count beyond the stack is refused rather than clamped: 7 on a stack of 5 returns 0 and
    // sends no request.
    if (!pickup || !item || n == 0 || n > item->GetCount())
        return 0;
    CPickupCtrlFrame::STRU_ITEM_REQUEST request;
    request.kind = n == item->GetCount() ? 1 : 4;
    request.index = slot;
    request.source = source;
    pickup->PickupItem(request, bagId);
    // Set after the request so the carried record holds n. A split of 3 from 10 carries 3.
    if (CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(pickup))
        info->count = static_cast<int32_t>(n);
    // Only a whole-stack pickup blanks the source window; a partial one leaves the remaining stack
    // drawn.
    if (request.kind == 1 && source)
        ClearSlotLook(source);
    return request.kind;
}

}  // namespace KZ
