#pragma once
// "CommonProgressFrame": a modal bar in front of the game while a timed action runs; the player
// cannot close it, the game logic's report hides it.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CCommonProgressFrame : public CBaseDlgEx {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    // Refused while an action runs; a window opened without an action can be closed.
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}
    void ClampToScreen() override {}

    void SetTotal(uint32_t total) { m_dwTotal = total; }
    uint32_t GetTotal() const { return m_dwTotal; }
    void SetProgress(float value);
    void UpdateProgress(uint32_t remaining, uint8_t done);

private:
    CEGUI::ProgressBar* m_pBar = nullptr;
    uint32_t m_dwTotal = 0;
};

}  // namespace KZ
