#pragma once
// The mount training window "CarTrainFrame": the hero's mounts, the picture of the hero riding the
// selected one, its eight skills, and binding or unbinding its one bound skill with mount binding
// cards.
#include <cstdint>

#include "frames/pets/SkillBindFrame.h"

class IMount;

namespace KZ {

class CCarTrainFrame : public CSkillBindFrame {
public:
    static constexpr MsgValue kBindTag = 0x43540000, kUnbindTag = 0x43540001;
    CCarTrainFrame();

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void Refresh() override;

private:
    IMount* FindMount(int32_t id) const;
    void RefreshMountList();
    void RefreshBindPanel(IMount* mount);
    bool IsBound(IMount* mount, uint16_t skillId) const;
    bool InBattle() const;
    bool OnRowSelected(const CEGUI::EventArgs& args) override;
    bool OnSlotClick(const CEGUI::EventArgs& args) override;
    bool OnBindClick(const CEGUI::EventArgs& args) override;
    bool OnUnbindClick(const CEGUI::EventArgs& args) override;
    IPetSkill* HoveredSkill(uint8_t slot) override;
    void RequestBinding(bool bind) override;
};

}  // namespace KZ
