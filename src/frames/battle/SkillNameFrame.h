#pragma once
// "SkillNameFrame": the name of the skill a unit uses while a turn plays, centred above the unit.
// The turn-playing behaviour sets the name, places and shows it, and closes it again.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CSkillNameFrame : public CBaseDlg {
public:
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool Create(const wchar_t* layoutName) override;
    void ResetContent() override {}
    void ClampToScreen() override {}

    // A null name leaves the title as it is.
    void SetSkillName(const wchar_t* name);
    // Horizontal centre at x, bottom edge at y (screen pixels).
    void ShowAt(int32_t x, int32_t y);

private:
    CEGUI::Window* m_pTitle = nullptr;
};

}  // namespace KZ
