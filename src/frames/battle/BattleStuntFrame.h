#pragma once
// The battle stunt picker "BattleStuntFrame": the hero's stunts as ten icons. A stunt is used only
// while the item it belongs to (bag 0, at the stunt's position) can be used.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
}

namespace KZ {

class CBattleStuntFrame : public CBaseDlg {
public:
    static constexpr int kSlots = 10;
    static constexpr uint8_t kEmpty = 255;

    CBattleStuntFrame();
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnSlotClick(const CEGUI::EventArgs& args);
    bool OnSlotHover(const CEGUI::EventArgs& args);
    bool OnMouseLeaves(const CEGUI::EventArgs& args);
    uint8_t GetStuntIndex(int slot) const { return slot >= 0 && slot < kSlots ? m_byStunts[slot] : kEmpty; }

private:
    CEGUI::Window* m_pSlots[kSlots] = {};
    uint8_t m_byStunts[kSlots];
};

}  // namespace KZ
