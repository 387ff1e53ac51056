#pragma once
// "FilterBagFrame": the resource item picker. Up to 20 items of one kind from the main bag (or, in
// the estate list mode, the one item the estate window asks for) in a grid; the chosen item is
// planted at a spot a worker goes to ("单个种养") or over an area dragged on the ground
// ("批量种养"), the walking state calling UseSelectedItem when the area is done.
#include <cstdint>

#include "wnd/BaseDlg.h"

class IBag;
class IItem;

namespace KZ {

class CPickupCtrlFrame;
class CTooltipsFrame;

class CFilterBagFrame : public CBaseDlg {
public:
    static constexpr int kSlots = 20;
    static constexpr uint8_t kNone = 255;
    static constexpr uint8_t kEstateListMode = 4;
    static constexpr uint8_t kPlantKind = 15;
    static constexpr uint32_t kEstateItemType = 106027002;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool OnHidden(const CEGUI::EventArgs&) override { return true; }
    // Every show lists the bag again.
    void ClampToScreen() override;

    // Plants the area the walking state's drag left with the chosen item and clears the area.
    void UseSelectedItem();
    void Refresh();
    void SelectSlot(uint8_t slot);

    void SetKindFilter(uint8_t kind) { m_byKind = kind; }
    uint8_t GetKindFilter() const { return m_byKind; }
    void SetListMode(uint8_t mode) { m_byMode = mode; }
    uint8_t GetChosenIndex() const { return m_byChosenIndex; }
    uint8_t GetSelectedSlot() const { return m_bySelected; }
    // The key of a slot's quality look.
    static uint32_t SlotEffectKey(uint8_t kind, int32_t level, uint8_t quality);

private:
    bool OnSlotMouseDown(const CEGUI::EventArgs& args);
    bool OnSlotMouseMove(const CEGUI::EventArgs& args);
    bool OnSlotMouseLeaves(const CEGUI::EventArgs& args);
    bool OnAreaClicked(const CEGUI::EventArgs& args);
    bool OnSingleClicked(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    void FillSlot(CEGUI::Window* slot, IBag* bag, IItem* item, int32_t position, int slotIndex);
    static void ClearSlot(CEGUI::Window* slot);
    IBag* MainBag() const;
    void HideTooltip();

    uint8_t m_byKind = kPlantKind;
    uint8_t m_byMode = 0;
    uint8_t m_byChosenIndex = kNone;
    uint8_t m_bySelected = kNone;
    CPickupCtrlFrame* m_pPickup = nullptr;
    CTooltipsFrame* m_pTooltip = nullptr;
    CEGUI::Window* m_pDesc = nullptr;
    CEGUI::Window* m_pEatButton = nullptr;
    CEGUI::Window* m_pBuyButton = nullptr;
    CEGUI::Window* m_pSlots[kSlots] = {};
};

}  // namespace KZ
