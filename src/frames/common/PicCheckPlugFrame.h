#pragma once
// The picture check "ChooseMsgFrame": the server sends a small picture and four answers; the
// player ticks the answer matching the picture and presses OK. A countdown of 240 seconds runs on
// the Cancel label; the window cannot be closed by the player and goes away when answered.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Texture;
class ToggleButton;
}  // namespace CEGUI

struct STRU_PIC_CHECK_INFO;

namespace KZ {

class CPicCheckPlugFrame : public CBaseDlg {
public:
    static constexpr uint32_t kCountdownSeconds = 240;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override { m_dwReentry = 0; }
    bool OnUpdate() override;
    bool OnHidden(const CEGUI::EventArgs&) override { return false; }
    void ClampToScreen() override { m_dwReentry = 0; }

    void ShowCheck(const STRU_PIC_CHECK_INFO& info);
    uint32_t GetCountdown() const { return m_dwCountdown; }
    bool HasPicture() const { return m_bPictureShown; }

private:
    void SetupPicture();
    void DropPicture();
    bool LoadPicture(const uint8_t* bytes, size_t length);
    void ShowPictureNotice(bool show);
    bool OnChoiceChanged(const CEGUI::EventArgs& args);
    bool OnOkClicked(const CEGUI::EventArgs& args);

    CEGUI::Window* m_pPicture = nullptr;
    CEGUI::Window* m_pCountdownLabel = nullptr;
    CEGUI::Window* m_pNotice = nullptr;
    CEGUI::ToggleButton* m_pChoice[4] = {nullptr, nullptr, nullptr, nullptr};
    CEGUI::Texture* m_pTexture = nullptr;
    uint8_t m_choiceCodes[4][10] = {};
    uint32_t m_dwCountdown = 0;
    uint32_t m_dwReentry = 0;
    bool m_bPictureShown = false;
};

}  // namespace KZ
