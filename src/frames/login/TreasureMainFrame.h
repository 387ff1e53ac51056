#pragma once
// The property-lock main window "TreasureMainFrame": cancel the lock (after a confirmation), change
// the password on the pad, engage the lock again, or choose the protected assets.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CTreasureMainFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override {}

private:
    bool IsLocked() const;
    bool OnCancelLock(const CEGUI::EventArgs& args);
    bool OnEditPassword(const CEGUI::EventArgs& args);
    bool OnRestore(const CEGUI::EventArgs& args);
    bool OnSetting(const CEGUI::EventArgs& args);
    void OnAnswer(uint32_t answer);
};

// The hero's property-lock flags word (0 without a hero).
uint16_t GetLockFlags();

}  // namespace KZ
