#pragma once
// "MilitaryTooltipsFrame": the tooltip of a military soul (武魂): icon, name, job, an information
// text, and either its costs (mode 0: battle bar, skill book) or its merit and whether it may fight
// (modes 1 and 2: arena). Callers set the mode and soul id, place it with PlaceTipNearCursor and
// show it; the content is built on show and the window sizes itself to its texts.
#include <cstdint>

#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
}

class CBaseDlg;

// Puts the tip's root window 20 pixels beside the point (screen pixels), on the other side of the
// point past half the screen's width or when it would leave the bottom.
void PlaceTipNearCursor(float x, float y, CBaseDlg* tip);

namespace KZ {

class CMilitaryTooltipsFrame : public CBaseDlg {
public:
    static constexpr uint8_t kNoSoul = 255;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override { CBaseDlg::OnMessage(id, wParam, lParam); }
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    void SetMode(uint8_t mode) { m_byMode = mode; }
    void SetSoulId(uint8_t soulId) { m_bySoulId = soulId; }
    uint8_t GetMode() const { return m_byMode; }
    uint8_t GetSoulId() const { return m_bySoulId; }

private:
    static float TextHeight(CEGUI::CRichEdit* pane);

    uint8_t m_bySoulId = kNoSoul;
    uint8_t m_byMode = 0;
    CEGUI::Window* m_pIcon = nullptr;
    CEGUI::Window* m_pName = nullptr;
    CEGUI::Window* m_pJob = nullptr;
    CEGUI::CRichEdit* m_pInfo = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::Window* m_pText[4] = {nullptr, nullptr, nullptr, nullptr};
    CEGUI::UVector2 m_infoPos, m_descPos;
    CEGUI::USize m_infoSize, m_descSize, m_rootSize;
};

}  // namespace KZ
