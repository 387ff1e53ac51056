/*
 * Shows one pet in a side panel that rebuilds itself wholesale in Refresh, both on any of its
 * three subscribed messages and on ClampToScreen. Refresh fills the skill slots and locks, then
 * grades each aptitude row into m_state. Assess then turns m_state into m_desc and streams it into
 * the rich edit. The pet is either one handed in through SetUseGivenPet and SetGivenPet, or the
 * hero's pet at SetPetIndex. Nothing is drawn until Create has run, which the first message does
 * when needed.
 */
#pragma once
// The pet extension panel "PetExtFrame" (its layout's windows live under "PetNaturalFrame/"): the
// pet's skills with their bind locks, its eight graded aptitudes, race and bar value, and the
// assessment text; docked at the pet window's right edge.
#include <cstdint>

#include "frames/pets/PetAptitude.h"
#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

class IPet;

namespace CEGUI {
class ProgressBar;
class CRichEdit;
}  // namespace CEGUI

namespace KZ {

class CPetExtFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void SetPetIndex(int32_t index) { m_nPetIndex = index; }
    int32_t GetPetIndex() const { return m_nPetIndex; }
    void SetUseGivenPet(bool use) { m_bUseGivenPet = use; }
    void SetGivenPet(IPet* pet) { m_pGivenPet = pet; }
    const STRU_PET_APTITUDE_STATE& AptitudeState() const { return m_state; }
    const CFormatText& Description() const { return m_desc; }

private:
    IPet* ShownPet() const;
    void SetLabelTips();
    void Assess(uint8_t race);
    bool OnSlotHover(const CEGUI::EventArgs& args);
    bool OnSlotLeave(const CEGUI::EventArgs& args);
    bool OnSlotMouseDown(const CEGUI::EventArgs&) { return true; }
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }
    bool OnRaiseClick(const CEGUI::EventArgs& args);
    bool OnChangeClick(const CEGUI::EventArgs& args);
    bool OnBindClick(const CEGUI::EventArgs& args);
    bool OpenRaise(const CEGUI::EventArgs& args, int32_t tab);

    int32_t m_nPetIndex = -1;
    bool m_bUseGivenPet = false;
    IPet* m_pGivenPet = nullptr;
    CEGUI::Window* m_pNumbers[8] = {};
    // Img0 is never graded. Row r uses Img r+1, and Assess tints one of them by race.
    CEGUI::Window* m_pPictures[9] = {};  // Img0..Img8
    CEGUI::Window* m_pSlots[8] = {};
    CEGUI::Window* m_pLocks[8] = {};
    CEGUI::Window* m_pRace = nullptr;
    CEGUI::Window* m_pBarText = nullptr;
    CEGUI::ProgressBar* m_pBar = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::Window* m_pButtons[3] = {};
    // The picture currently tinted by race; Reset clears it.
    CEGUI::Window* m_pHighlighted = nullptr;
    // Kept between refreshes; a refresh without type info leaves it unchanged.
    STRU_PET_APTITUDE_STATE m_state;
    CFormatText m_desc;
};

}  // namespace KZ
