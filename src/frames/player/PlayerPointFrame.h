#pragma once
// "PlayerPointFrame": how the hero's attribute points are shared out. One of up to three plans of
// the hero's school, or the free plan whose five amounts the player sets with plus and minus.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class RadioButton;
class CRichEdit;
}  // namespace CEGUI

namespace KZ {

class CPlayerPointFrame : public CBaseDlgEx {
public:
    static constexpr uint8_t kFreePlan = 255;

    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    uint8_t GetPlan() const { return m_byPlan; }
    uint8_t GetPointsLeft() const { return m_byLeft; }
    // Amounts in the order strength, intellect, constitution, agility, tenacity (the buttons' ids).
    const uint8_t* GetAmounts() const { return m_byAmount; }

private:
    bool OnShownEvent(const CEGUI::EventArgs& args);
    bool OnPlanSelected(const CEGUI::EventArgs& args);
    bool OnIncPressed(const CEGUI::EventArgs& args);
    bool OnDecPressed(const CEGUI::EventArgs& args);
    bool OnKeepClicked(const CEGUI::EventArgs& args);
    void LoadDistribution();
    void SetEditable(bool editable);

    CEGUI::RadioButton* m_pRadio[4] = {};
    CEGUI::Window* m_pInc[5] = {};
    CEGUI::Window* m_pDec[5] = {};
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::Window* m_pLeftLabel = nullptr;
    CEGUI::Window* m_pValues[5] = {};  // strength, intellect, constitution, agility, tenacity
    CEGUI::Window* m_pDescImg = nullptr;
    CEGUI::Window* m_pTextBg = nullptr;
    uint8_t m_byAmount[5] = {};  // strength, intellect, constitution, agility, tenacity
    uint8_t m_byLeft = 0;
    uint8_t m_byPlan = kFreePlan;
    bool m_bLoading = false;
};

}  // namespace KZ
