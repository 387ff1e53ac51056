#pragma once
// The pet evolution window "PetEvolutionFrame": one pet chosen through the pet chooser (its mode 5),
// shown by name and icon, with the evolution panel's cost and information texts.
#include <cstdint>

#include "frames/battle/PetChooseFrame.h"
#include "wnd/BaseDlg.h"

namespace KZ {

class CPetEvolutionFrame : public CBaseDlg, public IPetChooseTarget {
public:
    bool Create(const wchar_t* layoutName) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_nPetId = 0; }
    void ClampToScreen() override;

    // IPetChooseTarget: the chooser's pick.
    void SetChosenPet(int32_t place, int32_t petId) override;
    int32_t GetPetId() const { return m_nPetId; }

private:
    bool OnChoosePetClick(const CEGUI::EventArgs& args);
    bool OnEvolutionClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

    int32_t m_nPetId = 0;
    CEGUI::Window* m_pName = nullptr;
    CEGUI::Window* m_pIcon = nullptr;
    CEGUI::Window* m_pGold = nullptr;
    CEGUI::Window* m_pSilver = nullptr;
    CEGUI::Window* m_pCopper = nullptr;
    CEGUI::Window* m_pInfo = nullptr;
};

}  // namespace KZ
