/*
 * Declares the dye dialog built on the NPC service base. Public getters report the chosen colour
 * ids, cost and facing, SelectTab and Dye can be driven from outside, and the private handlers all
 * end in Refresh.
 */
#pragma once
// "DyeFrame": recolours two parts of the hero or one of the hero's pets. Colours are picked from
// lists and arrows, previewed on a model the game logic draws into the window and paid for with
// dye items from the main bag.
#include <cstdint>
#include <string>
#include <vector>

#include "quenby/GameCore.h"
#include "frames/npc/NpcServiceDlg.h"

namespace CEGUI {
class Window;
class TabControl;
class Combobox;
class Listbox;
}  // namespace CEGUI

namespace KZ {

class CDyeFrame : public CNpcServiceDlg {
public:
    // Item type whose stacks CountDyeItems adds up.
    static constexpr uint32_t kDyeItemType = 106020001;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { CBaseDlg::SetPublisher(publisher); }
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void Reset() override;
    // A screen clamp is answered with a full Refresh.
    void ClampToScreen() override { Refresh(); }

    uint8_t GetMode() const { return m_byMode; }
    uint32_t GetCost() const { return m_dwCost; }
    uint8_t GetFacing() const { return m_byFacing; }
    int32_t GetChosenFirst() const { return m_nChosenFirst; }
    int32_t GetChosenSecond() const { return m_nChosenSecond; }
    int32_t GetChosenPet() const { return m_nChosenPet; }
    bool HasNaturalColour() const { return m_nNaturalColour != -1; }
    // Dye items in the main bag, as both the confirmation and the dye count them.
    uint32_t CountDyeItems(uint32_t upTo) const;

    void SelectTab(uint8_t tab);
    void Dye();

private:
    void Refresh();
    void FillHeroLists();
    void FillPetList();
    void ReleasePreview();
    void Turn(bool up);
    void SetFirstIndex(uint8_t index);
    const std::vector<STRU_DYE_COLOUR>* Colours(uint8_t part) const;
    IPet* CurrentPet() const;
    IBag* MainBag() const;

    bool OnOk(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args);
    bool OnTurnUp(const CEGUI::EventArgs& args);
    bool OnTurnDown(const CEGUI::EventArgs& args);
    bool OnCommend(const CEGUI::EventArgs& args);
    bool OnNatural(const CEGUI::EventArgs& args);
    bool OnTab(const CEGUI::EventArgs& args);
    bool OnPetList(const CEGUI::EventArgs& args);
    bool OnArrow(const CEGUI::EventArgs& args);
    bool OnCombo(const CEGUI::EventArgs& args);

    // 0 for hero colours, 1 for a pet.
    uint8_t m_byMode = 0;
    uint8_t m_byPetIndex = 255;
    uint32_t m_dwModelId = 0xFFFFFFFFu;
    // Colour ids worn now; 0 means not yet read, which makes Refresh read them.
    uint32_t m_dwCurrentFirst = 0, m_dwCurrentSecond = 0, m_dwCurrentPet = 0;
    // Selection found at the first read. OnCommend restores it, and first-part pricing compares
    // against it.
    uint8_t m_byStartPage = 0, m_byStartFirst = 0, m_byStartSecond = 0, m_byStartPet = 0;
    // m_byFirst is an absolute index into the part-0 list, normally page * 6 plus the place on the
    // page.
    uint8_t m_byPage = 0, m_byFirst = 0, m_bySecond = 0, m_byPet = 0;
    // Colour ids the current selection maps to, or -1 for none.
    int32_t m_nChosenFirst = -1, m_nChosenSecond = -1, m_nChosenPet = -1;
    // Opaque natural pet colour from OnNatural, or -1 when none is previewed.
    int32_t m_nNaturalColour = -1;
    uint32_t m_dwNaturalParam = 0;
    uint32_t m_dwCost = 0;
    // Preview facing from 0 to 7, kept in step by Turn.
    uint8_t m_byFacing = 6;
    // Set while lists are filled, so OnCombo ignores the resulting selection events.
    bool m_bFilling = false;
    IModelView* m_pPreview = nullptr;

    CEGUI::TabControl* m_pMainTab = nullptr;
    CEGUI::Window* m_pModel = nullptr;
    CEGUI::Window* m_pPlayerPanel = nullptr;
    CEGUI::Window* m_pPetPanel = nullptr;
    CEGUI::Listbox* m_pPetList = nullptr;
    CEGUI::Combobox* m_pPageBox = nullptr;
    CEGUI::Combobox* m_pFirstBox = nullptr;
    CEGUI::Combobox* m_pSecondBox = nullptr;
    CEGUI::Combobox* m_pPetBox = nullptr;
    // Indexed by arrow ID, in the order of kArrowNames.
    CEGUI::Window* m_pArrows[8] = {};
    CEGUI::Window* m_pCost1 = nullptr;
    CEGUI::Window* m_pCost2 = nullptr;
    CEGUI::Window* m_pCostTotal = nullptr;
    CEGUI::Window* m_pPetCost = nullptr;
    CEGUI::Window* m_pPetTotal = nullptr;
    CEGUI::Window* m_pPetCount = nullptr;
};

}  // namespace KZ
