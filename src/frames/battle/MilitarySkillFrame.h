#pragma once
// "MilitarySkillFrame": the generals the hero has unlocked, one icon per slot; a click selects one
// (marked with the particle effect named by game text 21276) and enables the buttons when the soul
// points pay for his form; OK takes the form, cancel ends the one the hero has.
#include <cstdint>
#include <string>

#include "wnd/BaseDlg.h"

namespace KZ {

class CMilitarySkillFrame : public CBaseDlg {
public:
    static constexpr int32_t kSlots = 18;
    static constexpr uint32_t kNoSelection = 255;
    static constexpr uint32_t kMsgTakeForm = 0x20081C, kMsgEndForm = 0x20081D;

    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnSlotHover(const CEGUI::EventArgs& args);
    bool OnSlotLeave(const CEGUI::EventArgs& args);
    bool OnSlotClick(const CEGUI::EventArgs& args);
    bool OnOk(const CEGUI::EventArgs& args);
    bool OnCancel(const CEGUI::EventArgs& args);

    uint32_t GetSelection() const { return m_dwSelection; }
    CEGUI::Window* GetMarkedSlot() const { return m_pMarked; }

private:
    void SetButtons(bool ok, bool cancel);
    void Unmark();

    CEGUI::Window* m_pSlots[kSlots] = {};
    CEGUI::Window* m_pOk = nullptr;
    CEGUI::Window* m_pCancel = nullptr;
    uint32_t m_dwSelection = kNoSelection;
    CEGUI::Window* m_pMarked = nullptr;
    bool m_bHasEffect = false;
    std::wstring m_strEffect;
};

}  // namespace KZ
