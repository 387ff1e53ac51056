#pragma once
// "AnswerFrame": the NPC quiz. One question at a time with up to five answers, a countdown per
// question (or one for the whole quiz), the server's verdicts and the score.
#include <cstdint>
#include <vector>

#include "quenby/GameCore.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class ToggleButton;
class CRichEdit;
}  // namespace CEGUI

namespace KZ {

class CAnswerFrame : public CBaseDlg {
public:
    static constexpr int kAnswers = 5;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void Hide() override;
    bool OnUpdate() override;
    void ClampToScreen() override { Refresh(); }

    // Filled by the NPC dialogue from the quiz message before it shows the window.
    void ClearQuestions();
    void AddQuestion(uint16_t number, uint8_t key);
    void SetTimeLimit(uint8_t singleTimer, uint16_t seconds);
    // The quiz message's data as the NPC dialogue reads it: at most twenty questions.
    void StartQuiz(const STRU_QUIZ_START& start);

    uint8_t GetTotal() const { return m_byTotal; }
    uint8_t GetCurrent() const { return m_byCurrent; }
    uint8_t GetCorrect() const { return m_byCorrect; }
    uint16_t GetSecondsLeft() const { return m_wSecondsLeft; }

private:
    struct Question {
        uint8_t key = 0;
        uint16_t number = 0;
    };

    void Refresh();
    void ShowQuestion();
    void UpdateTimeText();
    void UpdateCountText();
    void Submit();
    bool OnSubmit(const CEGUI::EventArgs& args);
    bool OnLeave(const CEGUI::EventArgs& args);
    bool OnChoose(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args);
    void AnnounceClosed();

    std::vector<Question> m_questions;
    uint8_t m_byTotal = 0;
    uint8_t m_byCurrent = 0;
    uint8_t m_byCorrect = 0;
    uint8_t m_bySingleTimer = 0;
    uint16_t m_wTimeLimit = 0;
    uint16_t m_wSecondsLeft = 0;

    CEGUI::Window* m_pNum = nullptr;
    CEGUI::Window* m_pTime = nullptr;
    CEGUI::CRichEdit* m_pContent = nullptr;
    CEGUI::Window* m_pItemBG = nullptr;
    CEGUI::ToggleButton* m_pChecks[kAnswers] = {};
    CEGUI::Window* m_pOk = nullptr;
    CEGUI::Window* m_pLeave = nullptr;
};

}  // namespace KZ
