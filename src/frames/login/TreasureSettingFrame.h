#pragma once
// The protected-assets window "TreasureSettingFrame": one check box per kind of asset.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CTreasureSettingFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    // The asset refresh: runs at every showing.
    void ClampToScreen() override;

private:
    bool OnOk(const CEGUI::EventArgs& args);
    CEGUI::ToggleButton* m_pBoxes[9] = {};  // Point .. Jetton: flag bits 2 .. 10
};

}  // namespace KZ
