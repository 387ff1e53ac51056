#pragma once
// "BattleInfoFrame": a running battle seen side by side. Per side tab, the formation's name and
// icon and, for each of the 11 positions, the unit, its command state (own side only), four of its
// statuses (scrolled with the row's arrows) and the formation's strategy text there.
#include <cstdint>

#include "wnd/BaseDlg.h"

class IBattleSide;
namespace CEGUI {
class TabControl;
}

namespace KZ {

class CBattleInfoFrame : public CBaseDlg {
public:
    static constexpr int32_t kPositions = 11, kEffectSlots = 4;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnLeftArrow(const CEGUI::EventArgs& args);
    bool OnRightArrow(const CEGUI::EventArgs& args);
    bool OnEffectHover(const CEGUI::EventArgs& args);
    bool OnSlotBackgroundHover(const CEGUI::EventArgs& args);

    uint8_t GetShownSide() const { return m_bySide; }
    uint8_t GetOffset(int32_t position) const { return position >= 0 && position < kPositions ? m_offsets[position] : 0; }

private:
    IBattleSide* ShownSide() const;

    uint8_t m_bySide = 0;
    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::Window* m_pHeadSlot = nullptr;
    CEGUI::Window* m_pName = nullptr;
    CEGUI::Window* m_pUnitName[kPositions] = {};
    CEGUI::Window* m_pUnitState[kPositions] = {};
    CEGUI::Window* m_pLeft[kPositions] = {};
    CEGUI::Window* m_pRight[kPositions] = {};
    CEGUI::Window* m_pEffects[kPositions][kEffectSlots] = {};
    CEGUI::Window* m_pStrategy[kPositions] = {};
    uint8_t m_offsets[kPositions] = {};
};

}  // namespace KZ
