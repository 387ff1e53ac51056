#pragma once
// The battle skill picker "BattleSkillFrame": up to 12 skills of a scrollable list, 7 free skills
// and the special skill of the turn, for the hero, the fighting pet, one of the hero's generals or
// the hero in a general's form. A click publishes the command and closes the command windows.
#include <cstdint>

#include <CEGUI/UDim.h>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class Scrollbar;
}  // namespace CEGUI
class ISkillEntry;
struct STRU_SKILL_SHOW_INFO;

namespace KZ {

class CBattleSkillFrame : public CBaseDlg {
public:
    static constexpr int kListSlots = 12, kFreeSlots = 7, kSlots = 20;
    static constexpr uint64_t kNoId = ~uint64_t{0};

    bool Create(const wchar_t* layoutName) override;
    bool OnShown(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnSlotClick(const CEGUI::EventArgs& args);
    bool OnSlotHover(const CEGUI::EventArgs& args);
    bool OnMouseLeaves(const CEGUI::EventArgs& args);
    bool OnScroll(const CEGUI::EventArgs& args);

    void SetHeroMode(uint32_t mode) { m_dwHeroMode = mode; }
    uint32_t GetHeroMode() const { return m_dwHeroMode; }
    void SetCommandStep(uint8_t step) { m_byStep = step; }
    uint8_t GetCommandStep() const { return m_byStep; }
    uint8_t GetEntryCount() const { return m_byEntries; }
    // A slot's id: low half its index (or the index inside a general's skill group), high half the
    // group; kNoId for a slot that resolves to nothing.
    uint64_t GetSlotId(int slot) const { return slot >= 0 && slot < kSlots ? m_slotIds[slot] : kNoId; }
    CEGUI::Window* GetSlot(int slot) const { return slot >= 0 && slot < kSlots ? m_pSlots[slot] : nullptr; }
    int32_t GetFormCode(int slot) const { return slot >= 0 && slot < kListSlots ? m_formCodes[slot] : -1; }
    uint8_t GetFormKind6Slot() const { return m_byFormKind6Slot; }

private:
    int32_t FirstVisible(int32_t length) const;
    void Draw(int slot, ISkillEntry* skill);
    void SetSlotId(int slot, uint64_t id);
    void ShowTitles(bool first, bool others);
    void KeepLayoutSize();
    void SetPanelHeight(float rootHeight, float bagHeight);
    void FillHeroList();
    void FillPetList();
    void FillGeneralList();
    void FillFormList();
    // Free skills of kinds 0-5 and 9 as the hero's list places them; returns the next free slot.
    int FillFreeSkills();
    void FillSpecial();
    const STRU_SKILL_SHOW_INFO* GeneralRecord() const;
    // The skill behind a slot as a click or a hover resolves it; send publishes the command.
    ISkillEntry* Resolve(int slot, bool send, bool* ok);
    int SlotOf(const CEGUI::EventArgs& args) const;

    CEGUI::Scrollbar* m_pScroll = nullptr;
    CEGUI::Window* m_pSlots[kSlots] = {};
    uint64_t m_slotIds[kSlots] = {};
    int32_t m_formCodes[kListSlots] = {};
    uint32_t m_dwHeroMode = 1;
    CEGUI::Window* m_pBagBG = nullptr;
    CEGUI::USize m_frameSize;
    CEGUI::USize m_bagSize;
    uint8_t m_byEntries = 0;
    uint8_t m_byStep = 0;
    uint8_t m_byFormKind6Slot = 255;
};

}  // namespace KZ
