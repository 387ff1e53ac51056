#pragma once
// The pet storage window "PetStorageFrame": the estate's pet rest room beside the hero's carried
// pets, a picture of the pet last chosen, and the moves between the two lists.
#include <cstdint>
#include <vector>

#include "frames/pets/PetModelPicture.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Listbox;
class Window;
}  // namespace CEGUI
class CSelectListBoxItem_ManualDelete;
class IPet;

namespace KZ {

class CPetStorageFrame : public CBaseDlg {
public:
    ~CPetStorageFrame() override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    // Each list refilled, its row `selected` chosen again (clamped to the new length).
    void RefreshRestList(int32_t selected);
    void RefreshCarriedList(int32_t selected);
    const CPetModelPicture& Picture() const { return m_picture; }

private:
    bool OnRestSelected(const CEGUI::EventArgs& args);
    bool OnCarriedSelected(const CEGUI::EventArgs& args);
    bool OnPutInClick(const CEGUI::EventArgs& args);
    bool OnTakeOutClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }
    void ShowPetModel(IPet* pet);
    // Refills one list with its pets; the selection is restored by index, clamped.
    void FillList(CEGUI::Listbox* list, std::vector<CSelectListBoxItem_ManualDelete*>& pool, int32_t n,
                  int32_t selected, IPet* (*petAt)(CPetStorageFrame&, int32_t), uint8_t battleIndex,
                  bool colourBattlePet);
    static int32_t SelectedIndex(CEGUI::Listbox* list);

    CPetModelPicture m_picture;
    std::vector<CSelectListBoxItem_ManualDelete*> m_restRows;
    std::vector<CSelectListBoxItem_ManualDelete*> m_carriedRows;
    CEGUI::Listbox* m_pOutList = nullptr;
    CEGUI::Listbox* m_pInList = nullptr;
    CEGUI::Window* m_pOutNum = nullptr;
    CEGUI::Window* m_pInNum = nullptr;
    CEGUI::Window* m_pIcon = nullptr;
};

}  // namespace KZ
