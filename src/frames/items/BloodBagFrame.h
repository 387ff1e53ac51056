#pragma once
// The firework pack "BloodBagFrame": up to 20 fireworks of the main bag, used on the player the
// player menu opened it for through the firework editor, or bought in the player shop.
#include <cstdint>

#include "quenby/WorldLogic.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class EventArgs;
class Window;
}  // namespace CEGUI

namespace KZ {

class CBloodBagFrame : public CBaseDlg {
public:
    static constexpr int kSlots = 20;
    static constexpr int32_t kEntries = 90;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_pSelected = nullptr; }
    // The refresh.
    void ClampToScreen() override;

    void SetTarget(int32_t playerId) { m_nTarget = playerId; }
    int32_t GetTarget() const { return m_nTarget; }
    int32_t GetEntryCount() const { return m_nCount; }

private:
    IBag* MainBag() const;
    IItem* EntryItem(int32_t index) const;
    bool Select(CEGUI::Window* window, bool needEntry);
    void OpenEditor(int32_t index);
    bool OnSlotDown(const CEGUI::EventArgs& args);
    bool OnSlotRightDown(const CEGUI::EventArgs& args);
    bool OnSlotMouseMove(const CEGUI::EventArgs& args);
    bool OnUseClick(const CEGUI::EventArgs& args);
    bool OnBuyClick(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);

    int32_t m_nSelected = 0;
    int32_t m_nCount = 0;
    int32_t m_nTarget = -1;
    STRU_BAG_GROUP_ENTRY m_entries[kEntries] = {};
    CEGUI::Window* m_pSelected = nullptr;
    CEGUI::Window* m_pSlots[kSlots] = {};
    CEGUI::Window* m_pUse = nullptr;
    CEGUI::Window* m_pName = nullptr;
};

}  // namespace KZ
