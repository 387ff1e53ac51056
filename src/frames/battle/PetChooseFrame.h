#pragma once
// The pet chooser "PetChooseFrame": the hero's pets with the chosen pet's level and seven battle
// values or aptitudes. Mode 0 summons or recalls a pet as the hero's battle command; modes 1 to 4
// pick the first (1, 3) or second (2, 4) pet of the aptitude-raise window, mode 5 the pet of the
// evolution window.
#include <cstdint>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class Listbox;
}  // namespace CEGUI
class CSelectListBoxItem_ManualDelete;

namespace KZ {

// What the pet windows that take the chooser's pick implement ("PetNaturalUpFrame" with its first
// and second pet, "PetEvolutionFrame" with its one pet).
class IPetChooseTarget {
public:
    virtual ~IPetChooseTarget() = default;
    // place 0: the first (or only) pet, 1: the second.
    virtual void SetChosenPet(int32_t place, int32_t petId) = 0;
    // The aptitude range a raise can give, shown again after a pick.
    virtual void UpdateResultRange() {}
};

class CPetChooseFrame : public CBaseDlg {
public:
    static constexpr int kValues = 7;

    ~CPetChooseFrame() override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnPetClick(const CEGUI::EventArgs& args);
    bool OnUseClick(const CEGUI::EventArgs& args);
    bool OnOkClick(const CEGUI::EventArgs& args);

    // Callers set the mode, and the aptitude window the pets left out, before showing the window.
    void SetMode(int32_t mode) { m_nMode = mode; }
    int32_t GetMode() const { return m_nMode; }
    void SetExcludedPets(int32_t firstPetId, int32_t secondPetId) {
        m_nFirstPetId = firstPetId;
        m_nSecondPetId = secondPetId;
    }
    int32_t GetChosenPetId() const { return m_nChosenPetId; }
    void SetChosenPetId(int32_t id) { m_nChosenPetId = id; }

private:
    int32_t m_nMode = 0;
    CEGUI::Listbox* m_pList = nullptr;
    CEGUI::Window* m_pLevel = nullptr;
    CEGUI::Window* m_pValues[kValues] = {};
    CEGUI::Window* m_pUse = nullptr;
    CEGUI::Window* m_pOk = nullptr;
    CEGUI::Window* m_pCancel = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_items;
    int32_t m_nFirstPetId = -1;
    int32_t m_nSecondPetId = -1;
    CEGUI::ListboxItem* m_pSelected = nullptr;
    int32_t m_nChosenPetId = -1;
};

}  // namespace KZ
