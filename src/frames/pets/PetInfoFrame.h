#pragma once
// The pet window "PetInfoFrame": the carried pets in a list, the chosen pet's picture, grade,
// figures, elements and equipment slots, and the actions on it (rename, release, battle or rest,
// show, care item, the carried-pet maximum). The refresh and list are in PetInfoFrame.cpp, the
// equipment slots and actions in PetInfoActions.cpp.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frames/pets/PetModelPicture.h"
#include "quenby/GameCore.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Listbox;
class Editbox;
class PushButton;
}  // namespace CEGUI

class CSelectListBoxItem_ManualDelete;

namespace KZ {

class CPickupCtrlFrame;

namespace pet_msg {
constexpr uint32_t k200FBE = 0x200FBE, k200FBF = 0x200FBF, k200FC0 = 0x200FC0, k200FC4 = 0x200FC4;
constexpr uint32_t k200FC7 = 0x200FC7, k200FC8 = 0x200FC8, k200FC9 = 0x200FC9, k200FCA = 0x200FCA;
constexpr uint32_t k20040F = 0x20040F, k20045E = 0x20045E, k200FD2 = 0x200FD2, k200FD3 = 0x200FD3;
}  // namespace pet_msg

// The grade of a pet: score = 5 x (100 x skill count + growth) + the six other aptitudes.
uint32_t PetGradeScore(const STRU_PET_SHOW_INFO& info, uint8_t skillCount);
struct STRU_PET_GRADE {
    const wchar_t* text;
    const char* colours;
};
const STRU_PET_GRADE& PetGrade(uint32_t score);
// Items of type 106031001 needed to carry one pet more than m; -1 past the last step.
int32_t PetCarryStepNeed(uint8_t maximum);
// Whether an item type is a pet care item (class 6, sub-class 19).
bool IsPetCareType(uint32_t typeId);
// Attribute points. Pending counts are kept in the order constitution, strength, intellect,
// agility, tenacity; the request takes strength, agility, constitution, intellect, tenacity.
using PetPointCounts = std::array<uint16_t, 5>;
// Points one press of a plus button adds with `left` points still free.
uint16_t PetPointStep(uint32_t left);
// What the pending points add to HP, attack, defense, magic attack, magic defense, speed, dodge and
// hit rate: each the difference of the two totals rounded to float, truncated.
std::array<int32_t, 8> PetPointIncrements(const STRU_PET_SHOW_INFO& info, const STRU_PET_TYPE_INFO& type,
                                          const PetPointCounts& pending);
// The colour of a derived figure's increment.
const CEGUI::String& LimeColourRect();
// The equipment test of pet slots, also used by the bag when it equips a pet: shows 7002 or 7020.
bool CheckPetState(CBaseDlg* window, IItem* item, int32_t position);

class CPetInfoFrame : public CBaseDlg {
public:
    CPetInfoFrame() = default;
    ~CPetInfoFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    // Other windows: the trade and stall windows pause the fight and show switches; the estate
    // and warehouse pet stores show a pet that is not carried.
    void SetFightSwitchEnabled(bool enabled) { m_bFightSwitch = enabled; }
    bool IsFightSwitchEnabled() const { return m_bFightSwitch; }
    void SetGivenPet(IPet* pet);
    void OpenPetExt();
    bool OnPetExtClick(const CEGUI::EventArgs& args);
    void UpdatePanelCaptions();
    void OnMsgBoxAnswer(MsgValue tag, MsgValue answer);

    // The question asked and the pet it was asked about (-1: none waiting).
    struct STRU_PENDING_QUESTION {
        MsgValue tag = 0;
        int32_t petId = -1;
    };
    const STRU_PENDING_QUESTION& PendingQuestion() const { return m_question; }
    IPet* CurrentPet() const { return m_pCurPet; }
    int32_t SelectedPetIndex() const;
    const CPetModelPicture& ModelPicture() const { return m_picture; }

    enum : MsgValue { kTagRename = 1, kTagRelease = 2, kTagShop = 3, kTagCarry = 4 };

private:
    using Handler = bool (CPetInfoFrame::*)(const CEGUI::EventArgs&);
    void Bind(CEGUI::Window* window, const CEGUI::String& event, Handler handler);
    CEGUI::Window* W(const char* path) const;
    IHero* Hero() const;
    bool InBattle() const;
    void Hint(uint32_t textId);
    void DropPendingPoints();
    void HideCompanions();
    void DockPanel(CBaseDlg* panel);
    void SetPetIndexOf(const wchar_t* frame, int32_t index);
    void SetExtGivenPet(bool use, IPet* pet);
    void ShowModel(IPet* pet, const STRU_PET_SHOW_INFO* info, const STRU_PET_TYPE_INFO* type);
    void SetLabelTips();
    void Ask(MsgValue tag, int32_t petId);

    // Events.
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }
    bool OnSelectionChanged(const CEGUI::EventArgs& args);
    bool OnChoosePetClick(const CEGUI::EventArgs& args);
    bool OnItemClick(const CEGUI::EventArgs& args);
    bool OnSlotMouseDown(const CEGUI::EventArgs& args);
    bool OnSlotMouseMove(const CEGUI::EventArgs& args);
    bool OnSlotMouseLeave(const CEGUI::EventArgs& args);
    bool OnSlotPickupRestore(const CEGUI::EventArgs& args);
    bool OnRenameClick(const CEGUI::EventArgs& args);
    bool OnReleaseClick(const CEGUI::EventArgs& args);
    bool OnFightClick(const CEGUI::EventArgs& args);
    bool OnShowClick(const CEGUI::EventArgs& args);
    bool OnHelloClick(const CEGUI::EventArgs& args);
    bool OnAddNumClick(const CEGUI::EventArgs& args);
    bool OnCardClick(const CEGUI::EventArgs& args);
    bool OnSuggestClick(const CEGUI::EventArgs& args);
    // Attribute points (PetInfoPoints.cpp).
    bool OnIncMouseDown(const CEGUI::EventArgs& args);
    bool OnDecMouseDown(const CEGUI::EventArgs& args);
    bool OnOkClick(const CEGUI::EventArgs& args);
    bool OnResetClick(const CEGUI::EventArgs& args);
    bool OnSetClick(const CEGUI::EventArgs& args);
    IPet* PointPet() const;
    uint32_t PendingSum() const;
    void ShowLeftPoints(uint32_t left);
    void HideIncrements();
    void ShowIncrement(CEGUI::Window* label, uint32_t value, bool derived);

public:
    void UpdatePointPreview();
    void OnPetDataChanged();
    void SendDeferredPoints();
    const PetPointCounts& PendingPoints() const { return m_pending; }
    // Points given during a battle, per pet id, in the request order.
    const std::map<int32_t, PetPointCounts>& DeferredPoints() const { return m_deferred; }

private:

    CEGUI::Listbox* m_pList = nullptr;
    CEGUI::Window* m_pName = nullptr;
    CEGUI::PushButton* m_pShowBtn = nullptr;
    CEGUI::Window* m_pIcon = nullptr;
    CEGUI::Window* m_pSlots[kPetEquipSlots] = {};
    CPickupCtrlFrame* m_pPickup = nullptr;
    IGameDataMgr* m_pGameData = nullptr;
    CPetModelPicture m_picture;

    std::vector<CSelectListBoxItem_ManualDelete*> m_rows;
    CSelectListBoxItem_ManualDelete* m_pSelRow = nullptr;
    IPet* m_pCurPet = nullptr;

    PetPointCounts m_pending = {};   // constitution, strength, intellect, agility, tenacity
    std::map<int32_t, PetPointCounts> m_deferred;
    uint16_t m_snapshot[5] = {};
    uint32_t m_snapshotFree = 0;
    uint8_t m_carryNeed = 0;
    uint8_t m_pointHint = 0;
    bool m_bFightSwitch = true;
    bool m_bReselectBattlePet = true;
    bool m_bGivenPet = false;
    bool m_bSinglePet = false;
    bool m_bRefreshing = false;
    STRU_PENDING_QUESTION m_question;
};

}  // namespace KZ
