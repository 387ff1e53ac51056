#pragma once
// The battle item picker "BattleItemFrame": the ten battle positions 60-69 of the hero's main bag.
// Items without a battle use are tinted green and ignore clicks.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
}

namespace KZ {

class CBattlePropFrame : public CBaseDlg {
public:
    static constexpr int kSlots = 10;
    static constexpr int32_t kFirstPos = 60;
    static constexpr uint8_t kNone = 255;

    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_byLastHovered = kNone; }
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnSlotClick(const CEGUI::EventArgs& args);
    bool OnSlotHover(const CEGUI::EventArgs& args);
    bool OnMouseLeaves(const CEGUI::EventArgs& args);
    uint8_t GetLastHovered() const { return m_byLastHovered; }

private:
    uint8_t m_byLastHovered = kNone;
    CEGUI::Window* m_pSlots[kSlots] = {};
};

}  // namespace KZ
