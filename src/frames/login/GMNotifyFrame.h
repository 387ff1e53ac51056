#pragma once
// "GMNotifyFrame": the game masters' notices, one at a time, each headed by its sender and the
// local time it was sent; OK and close show the next waiting notice before the window closes.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CGMNotifyFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    // Runs whenever the window's root becomes visible.
    void ClampToScreen() override { ShowNextNotice(); }

    void ShowNextNotice();

private:
    CEGUI::CRichEdit* m_pDesc = nullptr;
};

}  // namespace KZ
