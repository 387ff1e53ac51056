#pragma once
// The earlier edition's player view "SeeInfoFrame", on five pages: the worn items and three
// consumables, the estate, what the player declared about himself, his character, and his vehicle
// with its eight places. It opens when the game logic answers the information request with message
// 313, and has no badges, extra values, model preview or action buttons.
#include <cstdint>

#include "frames/heads/SeeInfoFrame.h"

class IPlayer;

namespace KZ {

class CEarlySeeInfoFrame : public CSeeInfoFrame {
public:
    enum { EQUIP_PAGE, HOME_PAGE, MASTER_PAGE, PET_PAGE, CAR_PAGE, kPageCount };
    static constexpr int kCarSlotCount = 8;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void Refresh() override;

private:
    bool ShowCarTip(const CEGUI::EventArgs& args);
    void RefreshHome(IPlayer* player);
    void RefreshVehicle(IPlayer* player);

    CEGUI::Window* m_pEarlyPages[kPageCount] = {};
    CEGUI::Window* m_pCarSlots[kCarSlotCount] = {};
};

}  // namespace KZ
