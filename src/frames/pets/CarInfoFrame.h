#pragma once
// The mount window "CarInfoFrame": the hero's mounts, the selected one's figures, skills and the
// picture of the hero riding it; riding and dismounting (also the ride hot key), potential points
// given out with auto-repeating buttons, the two-step release, and the mount item and mount
// training windows opened on the selected mount.
#include <cstdint>
#include <vector>

#include "frames/pets/PetModelPicture.h"
#include "wnd/BaseDlg.h"

class CSelectListBoxItem_ManualDelete;
class IMount;
class IHero;

namespace CEGUI {
class Listbox;
}

namespace KZ {

class CCarInfoFrame : public CBaseDlg {
public:
    // Release confirmations: the first box and the second, queued behind it.
    static constexpr MsgValue kReleaseTag = 0x43490A, kReleaseAgainTag = 0x43490B;

    ~CCarInfoFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    // The ride button and the ride hot key (an empty event).
    bool OnRideClick(const CEGUI::EventArgs& args);
    // The item window's caption follows whether it shows.
    void UpdateUseItemsCaption();

    uint8_t GetSelectedIndex() const { return m_bySelected; }
    uint8_t GetPending(int index) const { return index >= 0 && index < 5 ? m_byPending[index] : 0; }
    uint16_t GetPotentialLeft() const { return m_wPotentialLeft; }
    const CPetModelPicture& Picture() const { return m_picture; }

private:
    IHero* Hero() const;
    IMount* Selected() const;
    CEGUI::Window* W(const char* name) const;
    void SetLabelTips();
    void ResetPoints();
    void ShowPoints();
    void ShowSkills();
    void ShowPicture(IMount* mount);
    void EnableControls(bool on);
    void OnMsgBoxResult(MsgValue tag);
    void SubscribeAnswer();
    bool OnMountSelected(const CEGUI::EventArgs& args);
    bool OnUseItemsClick(const CEGUI::EventArgs& args);
    bool OnConfirmPointsClick(const CEGUI::EventArgs& args);
    bool OnResetPointsClick(const CEGUI::EventArgs& args);
    bool OnReleaseClick(const CEGUI::EventArgs& args);
    bool OnBindSkillClick(const CEGUI::EventArgs& args);
    bool OnIncPoint(const CEGUI::EventArgs& args);
    bool OnDecPoint(const CEGUI::EventArgs& args);
    bool OnSlotHover(const CEGUI::EventArgs& args);
    bool OnSlotLeave(const CEGUI::EventArgs& args);

    CEGUI::Listbox* m_pList = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_rows;
    uint8_t m_bySelected = 0;
    bool m_bFirstFill = true;
    // The refresh selects a row and the selection refreshes: one refresh at a time.
    bool m_bRefreshing = false;
    uint8_t m_byPending[5] = {};
    uint16_t m_wPotentialLeft = 0;
    // The release question this window asked and waits for (0: none).
    MsgValue m_askedTag = 0;
    CPetModelPicture m_picture;
};

}  // namespace KZ
