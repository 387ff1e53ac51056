#pragma once
// "AuthenticateFrame": the NPC's appraisal service. One appraisable main-bag item (kind 44) is
// dropped on the slot and held there for the window; the fee follows its grade (300, 600 or 1000
// crystal) and the appraise button asks the server, which answers with MSG_200790.
#include <cstdint>
#include <memory>

#include "wnd/BaseDlg.h"

class CFormatText;
class IBag;

namespace KZ {

class CPickupCtrlFrame;
class CTooltipsFrame;

struct STRU_AUTH_SLOT {
    uint16_t count = 0;
    uint8_t index = 255;  // bag position, 255: empty
    uint32_t typeId = 0;
    uint8_t bagId = 2;
    bool Empty() const { return index == 255; }
};

class CAuthenticateFrame : public CBaseDlg {
public:
    static constexpr uint8_t kAppraisableKind = 44;

    CAuthenticateFrame();
    ~CAuthenticateFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    // Every show draws the window again.
    void ClampToScreen() override;

    void Refresh();
    void OnAuthenticateResult();
    const STRU_AUTH_SLOT& GetSlot() const { return m_slots[0]; }

private:
    bool OnItemSlotMouseDown(const CEGUI::EventArgs& args);
    bool OnItemSlotMouseMove(const CEGUI::EventArgs& args);
    bool HideItemTooltip(const CEGUI::EventArgs& args);
    bool OnAuthenticateClicked(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }
    void ClearSlotWindow();
    void EmptyEntry();
    void SetFee(const wchar_t* fee);
    IBag* MainBag() const;

    STRU_AUTH_SLOT m_slots[4];
    std::unique_ptr<CFormatText> m_pDescText;
    int32_t m_nLastTip = -1;
    CPickupCtrlFrame* m_pPickup = nullptr;
    CTooltipsFrame* m_pTooltip = nullptr;
    CEGUI::Window* m_pButton = nullptr;
    CEGUI::Window* m_pFee = nullptr;
    CEGUI::Window* m_pCrystal = nullptr;
    CEGUI::Window* m_pDesc = nullptr;
    CEGUI::Window* m_pItemSlot = nullptr;
};

}  // namespace KZ
