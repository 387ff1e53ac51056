#pragma once
// The number input "InputFrame": asks the player for a whole number between 0 and a maximum.
// A window shows it modal and sends MSG_200439(start, maximum); the answer comes back as
// MSG_20043A(INPUT_ANSWER_OK, number) or, when the player cancels, MSG_20043A(INPUT_ANSWER_CANCELLED, 0).
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Editbox;
}

// First value of the answer: a chosen number, or the player cancelled (a chosen 0 stays 0x80000000).
constexpr uint32_t INPUT_ANSWER_OK = 0x80000000u;
constexpr uint32_t INPUT_ANSWER_CANCELLED = 0;

namespace KZ {

class CInputCtrlFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool QueryHook() override;
    void ClampToScreen() override;

    int32_t GetValue() const { return m_nValue; }
    uint32_t GetMaximum() const { return m_dwMax; }

private:
    void OnRequest(int32_t start, uint32_t maximum);
    void ShowValue();
    uint32_t ReadBox() const;
    bool OnIncClicked(const CEGUI::EventArgs& args);
    bool OnDecClicked(const CEGUI::EventArgs& args);
    bool OnOkClicked(const CEGUI::EventArgs& args);
    bool OnBoxKeyUp(const CEGUI::EventArgs& args);
    bool OnBoxKeyDown(const CEGUI::EventArgs& args);
    bool OnBoxCharacter(const CEGUI::EventArgs& args);
    void Answer(uint32_t result, uint32_t value);

    int32_t m_nValue = 0;
    uint32_t m_dwMax = 0;
    CEGUI::Editbox* m_pEdit = nullptr;
};

}  // namespace KZ
