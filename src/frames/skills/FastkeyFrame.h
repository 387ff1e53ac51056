#pragma once
// "FastkeyFrame": eight shortcut slots holding skill-book entries. A slot's content is its button's
// window id (a shortcut id, 0 empty); every change goes to the server, which hands the slots back
// after log-on. Used by a click, F1 to F8, filled by drops from the skill book, emptied by Shift
// and a left click; the bar collapses to one button.
#include <cstdint>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "wendrel/PickupCtrl.h"
#include "wnd/BaseDlg.h"

namespace KZ {

class CPickupCtrlFrame;

class CFastkeyFrame : public CBaseDlgEx {
public:
    static constexpr int kSlots = 8;
    static constexpr uint8_t kNoSlot = 0xFF;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    void ClampToScreen() override { Refresh(); }

    uint8_t FindFreeSlot() const;
    bool SetSlot(uint8_t kind, uint8_t number, uint8_t slot, uint8_t line);
    // F1 to F8: the hot-key manager passes the slot's button.
    void OnHotKeySlot(CEGUI::Window* button);
    void ShowSlots(bool show);
    void Refresh();
    void LoadSlots(const uint8_t* record);
    void UseShortcut(uint32_t id);
    void RefreshSlot(uint32_t id);

    // Written by the battle command bar before a refresh.
    bool m_bSlotsEnabled = true;

    uint32_t GetSlotId(int slot) const;
    bool IsExpanded() const { return m_bExpanded; }

private:
    bool OnSlotMouseDown(const CEGUI::EventArgs& args);
    bool OnSlotRightDown(const CEGUI::EventArgs& args);
    bool OnSlotMouseUp(const CEGUI::EventArgs& args);
    bool OnSlotMouseMove(const CEGUI::EventArgs& args);
    bool OnPickupRestore(const CEGUI::EventArgs& args);
    bool OnSlotMouseLeaves(const CEGUI::EventArgs& args);
    bool OnMinButtonMouseMove(const CEGUI::EventArgs& args);
    bool OnToggleExpand(const CEGUI::EventArgs& args);

    void SaveSlot(CEGUI::Window* button, uint32_t id);
    void UpdateExpandState();
    int SlotIndex(const CEGUI::Window* window) const;
    void SetSlotId(int slot, uint32_t id);
    void Press(CEGUI::Window* button, float offset);
    bool InBattle() const;
    void SendBattleCommand(uint32_t id, uint32_t value);
    void UseFunction(uint32_t function);
    void Hint(int32_t textId);
    CEGUI::STRU_PICKUP_INFO* PickupInfo() const;

    bool m_bExpanded = true;
    CEGUI::Window* m_pButtons[kSlots] = {};
    CEGUI::Window* m_pFrames[kSlots] = {};
    CEGUI::Window* m_pMinButton = nullptr;
    CEGUI::Window* m_pMaxButton = nullptr;
    CEGUI::Window* m_pBG = nullptr;
    std::vector<CEGUI::URect> m_areas;
    CPickupCtrlFrame* m_pPickup = nullptr;
};

}  // namespace KZ
