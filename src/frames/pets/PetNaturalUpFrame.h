#pragma once
// The pet aptitude raise window "PetNaturalUpFrame" (its layout's windows under "NaturalUpFrame/"):
// a main pet and a material pet of the hero's, eight pages (seven aptitude kinds and the change
// page), the range the main pet's aptitude can end in, and the raise request that gives up the
// material pet once the player has confirmed it.
#include <cstdint>
#include <string>

#include "frames/battle/PetChooseFrame.h"
#include "frames/pets/PetModelPicture.h"
#include "wnd/BaseDlg.h"

class IPet;
class IHero;

namespace CEGUI {
class TabControl;
class CRichEdit;
}  // namespace CEGUI

namespace KZ {

// The range a raise can leave the main pet's aptitude in, on a page: pages 0..5 from both pets'
// current and maximum aptitudes, page 6 (comprehension) from the two current values, others 0-0.
// False when a maximum the page needs is 0 (no range can be given).
bool PetRaiseRange(uint8_t page, uint16_t mainCur, uint16_t mainMax, uint16_t matCur, uint16_t matMax, int32_t* low,
                   int32_t* high);
// The request code of a page (pages 1 and 2 swap; a page past 7 sends 0).
uint8_t PetRaiseCode(uint8_t page);
// The percentage an aptitude is of its maximum, truncated; 0 for a maximum of 0.
int32_t PetAptitudePercent(uint16_t current, uint16_t maximum);

class CPetNaturalUpFrame : public CBaseDlg, public IPetChooseTarget {
public:
    static constexpr int32_t kConfirmTag = 0x4E55;  // the give-up confirmation's box

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void ClampToScreen() override { Refresh(); }

    // IPetChooseTarget: the chooser's pick (place 0 the main pet, 1 the material pet).
    void SetChosenPet(int32_t place, int32_t petId) override;
    void UpdateResultRange() override { ShowResultRange(); }
    // -1 when a pet is missing; 0 when shown; 1 when the pets' records give no range.
    int32_t ShowResultRange();
    void Refresh();
    // Openers select page 0 or 7 on the tab control.
    void SelectPage(uint8_t page);

    uint8_t GetPage() const { return m_byPage; }
    int32_t GetMainPetId() const { return m_nMainPetId; }
    int32_t GetMaterialPetId() const { return m_nMaterialPetId; }
    bool IsConfirmPending() const { return m_bConfirmPending; }

private:
    IHero* Hero() const;
    IPet* FindPet(int32_t petId) const;
    CEGUI::Window* W(const char* name) const;
    void ShowPet(bool main, IPet* pet, IHero* hero);
    void ShowPetInfo(IPet* pet, CEGUI::Window* infoBox, CPetModelPicture& picture, CEGUI::Window* slot);
    void HideLocks();
    void ChoosePet(int32_t mode);
    bool Qualifies(IPet* pet, bool main) const;
    void AskRaise();
    void SendRaise();
    void ReportChange(int16_t change, int16_t value);
    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnRaiseClick(const CEGUI::EventArgs& args);
    bool OnChangeClick(const CEGUI::EventArgs& args);
    bool OnChooseMainClick(const CEGUI::EventArgs& args);
    bool OnChooseMaterialClick(const CEGUI::EventArgs& args);
    bool OnChooseChangeMainClick(const CEGUI::EventArgs& args);
    bool OnChooseChangeMaterialClick(const CEGUI::EventArgs& args);
    bool OnDropMainClick(const CEGUI::EventArgs& args);
    bool OnDropMaterialClick(const CEGUI::EventArgs& args);
    // Empties the main (0) or the material (1) slot.
    void DropPet(int which);
    bool OnMainSkillHover(const CEGUI::EventArgs& args);
    bool OnMaterialSkillHover(const CEGUI::EventArgs& args);
    bool OnSkillHover(const CEGUI::EventArgs& args, int32_t petId);
    bool OnCloseClick(const CEGUI::EventArgs& args);
    // The page's title and description.
    void ShowPageTexts(uint32_t descColour);

    uint8_t m_byPage = 0;
    int32_t m_nMainPetId = -1;
    int32_t m_nMaterialPetId = -1;
    // The pets and code a confirmation was asked for; the answer sends only these.
    bool m_bConfirmPending = false;
    int32_t m_nAskedMain = -1, m_nAskedMaterial = -1;
    uint8_t m_byAskedCode = 0;
    // The page the raise was asked on: the answer closes the window, which resets the page, before
    // the change it reports arrives.
    uint8_t m_byAskedPage = 0;
    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::CRichEdit* m_pMsgDesc = nullptr;
    CEGUI::CRichEdit* m_pInfo[2] = {};  // Slot2Desc, Slot3Desc
    CEGUI::Window* m_pMainSkills[8] = {};
    CEGUI::Window* m_pMaterialSkills[8] = {};
    CEGUI::Window* m_pMainLocks[8] = {};
    CEGUI::Window* m_pMaterialLocks[8] = {};
    // Pictures: main and material pet on the aptitude page and the change page.
    CPetModelPicture m_mainPicture, m_materialPicture;
};

}  // namespace KZ
