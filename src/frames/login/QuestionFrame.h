#pragma once
// "QuestionFrame": the player's advice, bug reports and questions to the game masters, within the
// quota the game logic keeps, and the record of the conversation (own questions once accepted and
// the game masters' notices that ask to be recorded).
#include <cstdint>
#include <string>

#include "frames/common/ShortcutKeyHandle.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
class RadioButton;
}  // namespace CEGUI

namespace KZ {

class CQuestionFrame : public CBaseDlg, public CShortcutKeyHandle {
public:
    CQuestionFrame();
    ~CQuestionFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}  // the record outlives a reset
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnSendClicked(const CEGUI::EventArgs& args);
    bool OnRecordClicked(const CEGUI::EventArgs& args);
    bool OnShortcut0() override;
    // One paragraph of the record: "name hh:mm:ss" in the speaker's colour, then the text.
    void AppendRecord(const std::wstring& name, const std::wstring& text, int64_t time, bool own);

    // The category the radio buttons give (2 advice, 1 bug, 0 question; none selected: 2).
    uint8_t GetCategory() const;

private:
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::CRichEdit* m_pInput = nullptr;
    CEGUI::CRichEdit* m_pRecord = nullptr;
    CEGUI::Window* m_pRecordPanel = nullptr;
    CEGUI::RadioButton* m_pAdvice = nullptr;
    CEGUI::RadioButton* m_pBug = nullptr;
    CEGUI::RadioButton* m_pQuestion = nullptr;
    CEGUI::Window* m_pSendBtn = nullptr;
};

// Local time of a count of seconds since 1970 (false when it cannot be converted).
bool ToLocalTime(int64_t time, struct tm& out);

}  // namespace KZ
