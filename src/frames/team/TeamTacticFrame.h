#pragma once
// "TeamTacticFrame": the game's formations, which the hero has learned, a formation's icon and
// description, and choosing one; and "PopupCurTeamFrame": the formation in use with the members on
// its five positions, which the leader rearranges by dragging their heads.
#include <cstdint>

#include "wnd/BaseDlg.h"

class IGameCore;

namespace CEGUI {
class Listbox;
class CRichEdit;
}  // namespace CEGUI

namespace KZ {

// Icon and description of a formation (255: none) on an icon window and a rich edit.
void ShowTacticInfo(IGameCore* core, uint8_t tacticId, CEGUI::Window* icon, CEGUI::CRichEdit* description);
// Formation id n is learned when bit n - 1 of the mask is set (ids 1 to 64).
bool IsTacticLearned(uint64_t mask, uint8_t tacticId);

class CTeamTacticFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void FillTacticList();
    void ColourTacticList();

    bool OnTacticSelected(const CEGUI::EventArgs& args);
    bool OnChooseClick(const CEGUI::EventArgs& args);
    bool OnOutClick(const CEGUI::EventArgs& args);

private:
    uint8_t SelectedId() const;

    CEGUI::Listbox* m_pList = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::Window* m_pIcon = nullptr;
    CEGUI::Window* m_pState = nullptr;
    CEGUI::Window* m_pChoose = nullptr;
};

class CPopupCurTeamFrame : public CBaseDlg {
public:
    static constexpr uint32_t kPickupKind = 18;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void RefreshSlots();
    void ShowSlotLayout(uint8_t kind);
    void OnSwapAnswer(uint32_t result);
    void OnTacticAnswer(uint32_t result, uint8_t tacticId);

    bool OnSlotMouseDown(const CEGUI::EventArgs& args);
    bool OnSlotPickupRestore(const CEGUI::EventArgs& args);
    bool OnSlotMouseMove(const CEGUI::EventArgs& args);
    bool OnSlotMouseLeave(const CEGUI::EventArgs& args);

    bool IsReady() const { return m_byReady != 0; }
    CEGUI::Window* GetSlot(int i) const { return i >= 0 && i < 5 ? m_slots[i] : nullptr; }

private:
    void DropHeld();

    uint8_t m_byReady = 1;
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::Window* m_pIcon = nullptr;
    CEGUI::Window* m_pName = nullptr;
    CEGUI::Window* m_pState = nullptr;
    CEGUI::Window* m_slots[5] = {};
    CEGUI::Window* m_backs[5] = {};
    CEGUI::Window* m_numbers[5] = {};
};

}  // namespace KZ
