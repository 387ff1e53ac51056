#pragma once
// "ValidateFrame": the text of a game hint in a rich-text box; links work like the help window's,
// OK and Cancel only close the window.
#include <cstdint>

#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

struct STRU_HINT_INFO;

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CValidateFrame : public CBaseDlg {
public:
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override {}

    // Fills the box with the first dialogue of the hint; does not show the window.
    void ShowHint(const STRU_HINT_INFO& hint);
    bool OnOk(const CEGUI::EventArgs& args);
    bool OnLinkClicked(const CEGUI::EventArgs& args);

    const CFormatText& GetText() const { return m_text; }

private:
    CEGUI::CRichEdit* m_pTextBox = nullptr;
    CFormatText m_text;
};

}  // namespace KZ
