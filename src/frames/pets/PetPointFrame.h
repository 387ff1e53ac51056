#pragma once
// The pet point plan window "PetPointFrame": how five points are shared among a pet's five
// attributes, kept in one request.
#include <array>
#include <cstdint>

#include "wnd/BaseDlg.h"

class IPet;

namespace KZ {

class CPetPointFrame : public CBaseDlgEx {
public:
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void LoadPlan();
    void Refresh();
    void SetPetIndex(int32_t index) { m_nPetIndex = index; }
    int32_t GetPetIndex() const { return m_nPetIndex; }
    // Shares in the order constitution, strength, intellect, agility, tenacity.
    const std::array<uint8_t, 5>& Shares() const { return m_shares; }
    uint8_t PointsLeft() const { return m_byLeft; }

private:
    IPet* Pet() const;
    bool OnRootShown(const CEGUI::EventArgs& args);
    bool OnIncMouseDown(const CEGUI::EventArgs& args);
    bool OnDecMouseDown(const CEGUI::EventArgs& args);
    bool OnKeepClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

    CEGUI::Window* m_pLabels[6] = {};  // points left, constitution, strength, intellect, agility, tenacity
    std::array<uint8_t, 5> m_shares = {};
    uint8_t m_byLeft = 0;
    int32_t m_nPetIndex = -1;
};

}  // namespace KZ
