#pragma once
// "ProgressFrame": the loading bar with a random tip while the world loads after login.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CProgressFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override { m_nPercent = 0; }
    bool OnUpdate() override;
    void ClampToScreen() override;

    void SetLoadProgress(uint32_t done, uint32_t total);
    void ShowRandomTip();
    int32_t GetPercent() const { return m_nPercent; }
    float GetBarValue() const;

private:
    int32_t m_nPercent = 0;
    CEGUI::ProgressBar* m_pBar = nullptr;
    CEGUI::Window* m_pTip = nullptr;
};

}  // namespace KZ
