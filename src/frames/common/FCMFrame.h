#pragma once
// "FCMFrame": reminders of how long the player has played.
#include <cstdint>
#include <string>

#include "wnd/BaseDlg.h"

namespace KZ {

class CFCMFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnUpdate() override;
    void ResetContent() override {
        m_dwTicks = 0;
        m_byFlag = 0;
    }
    void ClampToScreen() override {}

    bool OnOkClicked(const CEGUI::EventArgs& args);
    // Breaks a text into lines of 20 characters for the system message box.
    static std::wstring BreakLines(const std::wstring& text);

private:
    void ShowHintLine(uint32_t minutes);
    void ShowReminder(uint32_t minutes);
    CEGUI::Window* m_pText = nullptr;
    uint32_t m_dwTicks = 0;
    uint8_t m_byFlag = 0;
};

}  // namespace KZ
