#pragma once
// "StoneMenageFrame": a small confirmation with two ways to go on with the reformation window's
// current operation and a cancel. Opened by name by whoever wants it; it subscribes nothing.
#include "wnd/BaseDlg.h"

namespace KZ {

class CStoneMenageFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    bool Create(const wchar_t* layoutName) override;
    void ClampToScreen() override {}

private:
    bool Go(const CEGUI::EventArgs& args, uint8_t choice);
    bool OnOk1Click(const CEGUI::EventArgs& args) { return Go(args, 1); }
    bool OnOk2Click(const CEGUI::EventArgs& args) { return Go(args, 2); }
    bool OnCancelClick(const CEGUI::EventArgs& args);
};

}  // namespace KZ
