#pragma once
// "SpectatorFrame": the bar of a battle's spectator: leave the watched battle, open the battle
// information, switch the battle's display flag, and open the items used on the hero.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CSpectatorFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnExitClick(const CEGUI::EventArgs& args);
    bool OnWarSituationClick(const CEGUI::EventArgs& args);
    bool OnHideClick(const CEGUI::EventArgs& args);
    bool OnBloodClick(const CEGUI::EventArgs& args);

private:
    void ShowTargetLabel();

    CEGUI::Window* m_pExit = nullptr;
    CEGUI::Window* m_pTarget = nullptr;
};

}  // namespace KZ
