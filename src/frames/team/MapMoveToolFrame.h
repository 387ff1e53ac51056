#pragma once
// "DirectionFrame": the direction pad shown while an estate design, a suit or a template is placed.
// Holding the cursor over an arrow moves the object; the use button commits the placement in the
// mode its opener set (0 use a suit, 1 buy a suit, 2 use a design, 3 template placement); cancel
// abandons it.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
}

// Outdoor estate map ids (a target's low 16 bits): 500-999, 5500-9999, 35000-65535.
bool IsMapIdInSpecialRanges(uint16_t mapId);

class CMapMoveToolFrame : public CBaseDlgEx {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Hide() override { CBaseDlg::Hide(); }
    void SetPublisher(IMessagePublisher* publisher) override;
    void ClampToScreen() override;

    // Set by the window that opens the pad.
    void SetTarget(uint8_t mode, int16_t position, int32_t targetA, int32_t targetB);
    uint8_t GetMode() const { return m_byMode; }
    int16_t GetPosition() const { return m_nPosition; }
    int32_t GetTargetA() const { return m_nTargetA; }
    int32_t GetTargetB() const { return m_nTargetB; }
    uint8_t GetDirection() const { return m_byDirection; }

    bool OnUseClicked(const CEGUI::EventArgs& args);
    bool OnCancelClicked(const CEGUI::EventArgs& args);

private:
    void Cancel();
    void ClearTarget();
    void SetDirection(uint8_t direction);
    uint8_t ArrowOf(const CEGUI::EventArgs& args) const;
    bool OnArrowEnter(const CEGUI::EventArgs& args);
    bool OnArrowLeave(const CEGUI::EventArgs& args);
    bool OnArrowDown(const CEGUI::EventArgs& args);
    bool OnArrowUp(const CEGUI::EventArgs& args);

    CEGUI::Window* m_pUse = nullptr;
    CEGUI::Window* m_pCancel = nullptr;
    CEGUI::Window* m_pArrows[4] = {};
    uint8_t m_byMode = 0;
    int16_t m_nPosition = -1;
    int32_t m_nTargetA = -1;
    int32_t m_nTargetB = -1;
    uint8_t m_byDirection = 0;
    bool m_bHover = false;
};

namespace KZ {
using ::CMapMoveToolFrame;
}
