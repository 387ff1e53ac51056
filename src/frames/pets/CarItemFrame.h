#pragma once
// The mount item window "CarItemFrame": the main bag's items usable on one of the hero's mounts,
// twenty to a page, docked beside the mount window.
#include <cstdint>

#include "frames/pets/UsableItemPanel.h"

struct STRU_MOUNT_INFO;

namespace KZ {

class CCarItemFrame : public CUsableItemPanel {
public:
    static constexpr int32_t kMountTarget = 3;

    CCarItemFrame() : CUsableItemPanel("CarItemFrame/") {}

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void Hide() override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    // Sets the mount target kind and names the mount in the description line.
    void SetTargetMount();
    void SetMountIndex(int32_t index) { m_nMountIndex = index; }
    int32_t GetMountIndex() const { return m_nMountIndex; }
    int32_t GetTargetKind() const { return m_nTargetKind; }

protected:
    void ListEntries(IBag* bag) override;
    bool OnSlotRightClick(const CEGUI::EventArgs& args) override;
    bool OnUseClick(const CEGUI::EventArgs& args) override;

private:
    const STRU_MOUNT_INFO* TargetMount() const;
    bool InBattle() const;
    // Steps the Use button and the quick use share once the item is known: a kind-68 item opens the
    // mount window, any other is used on the mount; then the refresh.
    void UseOnMount(IItem* item);

    int32_t m_nMountIndex = 0;
    int32_t m_nTargetKind = kMountTarget;
};

}  // namespace KZ
