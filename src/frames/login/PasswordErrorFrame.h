#pragma once
// The password error notice "PasswordErrorFrame": opened modally by the hint manager for text 14001
// and the result 0x300000C9; it always shows text 14001 of the game's text table.
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CPasswordErrorFrame : public CBaseDlg {
public:
    static constexpr uint32_t kTextId = 14001;

    bool Create(const wchar_t* layoutName) override;
    void ClampToScreen() override;

private:
    bool OnOkClicked(const CEGUI::EventArgs& args);
    bool OnKeyDown(const CEGUI::EventArgs& args);

    CEGUI::CRichEdit* m_pText = nullptr;
};

}  // namespace KZ
