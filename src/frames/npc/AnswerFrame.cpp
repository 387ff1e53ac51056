/*
 * Runs an NPC quiz one question at a time. The question list is filled first, through StartQuiz or
 * through ClearQuestions, AddQuestion and SetTimeLimit. Refresh then resets the index and score,
 * shows the first question and registers the window for update ticks. Submit sends the chosen
 * answer number and disables OK. The verdict message re-enables it, counts a correct answer and
 * moves to the next question. OK's disabled state therefore marks an answer that is waiting for
 * its verdict. When the single-timer flag is zero, each verdict restarts the countdown and an
 * expired countdown submits by itself.
 */
#include "frames/npc/AnswerFrame.h"

#include <algorithm>
#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "public/Trevalle/EventArgs.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgVerdict = 0xA48;
constexpr uint32_t kMsgEnd = 0xA49;
constexpr uint32_t kMsgOther = 0xA4A;
// The verdict result that counts as accepted. Any other result opens a message box whose id is
// taken from wParam.
constexpr uint32_t kSuccess = 0x80000000u;
constexpr uint32_t kQuestionColour = 0xFFFAF7DD;
}  // namespace

// The base class stores the publisher before the three quiz messages are subscribed. With a null
// publisher nothing is subscribed, and OnMessage never receives them.
void CAnswerFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        for (uint32_t id : {kMsgVerdict, kMsgEnd, kMsgOther})
            publisher->Subscribe(id, this);
}

// A child window missing from the layout stays null, and every later method checks for that.
bool CAnswerFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pNum = GetChildWindow("TaskLogFrame/Num");
    m_pTime = GetChildWindow("TaskLogFrame/Time");
    m_pContent = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("AnswerFrame/NpcContent"));
    m_pItemBG = GetChildWindow("AnswerFrame/ItemBG");
    m_pOk = GetChildWindow("AnswerFrame/Ok");
    m_pLeave = GetChildWindow("AnswerFrame/Leave");
    using Handler = bool (CAnswerFrame::*)(const CEGUI::EventArgs&);
    // Subscribes a click handler only when the window exists. The connection goes to AddConnection
    // so it is kept with the dialog.
    auto bind = [this](CEGUI::Window* window, Handler handler) {
        if (window)
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    };
    char path[48];
    for (int i = 0; i < kAnswers; ++i) {
        std::snprintf(path, sizeof path, "TaskLogFrame/Check%d", i + 1);
        m_pChecks[i] = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow(path));
        if (m_pChecks[i])
            m_pChecks[i]->setID(static_cast<CEGUI::uint>(i));
        bind(m_pChecks[i], &CAnswerFrame::OnChoose);
    }
    bind(m_pOk, &CAnswerFrame::OnSubmit);
    bind(m_pLeave, &CAnswerFrame::OnLeave);
    bind(GetChildWindow("AnswerFrame/CloseButton"), &CAnswerFrame::OnCloseClick);
    return true;
}

void CAnswerFrame::ClearQuestions() {
    m_byTotal = 0;
    m_questions.clear();
}

// The total is a byte, but Refresh recomputes it from the list size, capped at 255.
void CAnswerFrame::AddQuestion(uint16_t number, uint8_t key) {
    m_questions.push_back({key, number});
    ++m_byTotal;
}

// Sets the remaining seconds to the full limit as well, so the first question starts with a
// complete countdown.
void CAnswerFrame::SetTimeLimit(uint8_t singleTimer, uint16_t seconds) {
    m_bySingleTimer = singleTimer;
    m_wTimeLimit = seconds;
    m_wSecondsLeft = seconds;
}

// Replaces any earlier questions. For example, a count of -3 loads no questions at all.
void CAnswerFrame::StartQuiz(const STRU_QUIZ_START& start) {
    ClearQuestions();
    // The count is a signed byte; twenty entries fit before the flag.
    const int count = std::clamp<int>(start.chCount, 0, STRU_QUIZ_START::kMaxQuestions);
    for (int i = 0; i < count; ++i)
        AddQuestion(start.entries[i].wNumber, start.entries[i].byKey);
    SetTimeLimit(start.bySingleTimer, start.wTimeLimit);
}

void CAnswerFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The window is created on its first message; if creation fails, the message is dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id == kMsgEnd) {
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"AnswerFrame");
        return;
    }
    if (id != kMsgVerdict)
        return;
    // lParam carries a pointer to the verdict. A null pointer gives result 0, which takes the
    // failure branch, so the verdict is never read through it.
    const auto* verdict = reinterpret_cast<const STRU_QUIZ_VERDICT*>(lParam);
    const uint32_t result = verdict ? verdict->dwResult : 0;
    if (result == kSuccess) {
        if (verdict->byCorrect != 0)
            ++m_byCorrect;
    } else {
        ShowMsgBoxNoArgs(static_cast<int32_t>(wParam), 0);
    }
    // The quiz moves on whether or not the answer was accepted. After the last question
    // ShowQuestion returns early because the index has reached the total.
    ++m_byCurrent;
    ShowQuestion();
    UpdateCountText();
    // Restarts the countdown only when the single-timer flag is zero; otherwise one countdown runs
    // on through every question.
    if (!m_bySingleTimer)
        m_wSecondsLeft = m_wTimeLimit;
    if (m_pOk)
        m_pOk->setEnabled(true);
}

// Registers the window for update ticks, which drive OnUpdate; Hide unregisters it.
void CAnswerFrame::Refresh() {
    if (!m_bCreated)
        return;
    m_byCurrent = 0;
    m_byCorrect = 0;
    m_byTotal = static_cast<uint8_t>(std::min<size_t>(m_questions.size(), 255));
    for (CEGUI::Window* w : {m_pNum, m_pTime, m_pItemBG, m_pOk, m_pLeave})
        if (w)
            w->setVisible(true);
    if (m_pOk)
        m_pOk->setEnabled(true);
    UpdateTimeText();
    UpdateCountText();
    ShowQuestion();
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
}

// Finds the question record by key and number. If there is no record, the previous question's text
// and boxes stay on screen. The layout is built top-down: the text is sized to its rendered lines,
// the answer background goes under it, the buttons go 3 below that, and the root ends 1 below OK.
// For example, text at 40 with height 60 and four boxes of height 20 put the background at 100, 80
// tall; the buttons go to 183, and the root is 183 plus OK's height plus 1 tall.
void CAnswerFrame::ShowQuestion() {
    if (m_byCurrent >= m_byTotal || m_byCurrent >= m_questions.size())
        return;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const Question& question = m_questions[m_byCurrent];
    const STRU_QUESTION_INFO* record = data ? data->GetQuestion(question.key, question.number) : nullptr;
    if (!record)
        return;
    if (m_pContent) {
        m_pContent->ResetContent();
        CEGUI::STRU_RICH_ITEM format;
        format.colour = kQuestionColour;
        format.size = 9;
        format.effect = 0;
        format.effectColour = 0xFF000000;
        m_pContent->AppendFormatText(std::to_wstring(m_byCurrent + 1) + L"、" + record->strQuestion + L"\n" +
                                         record->strSecond + L"\n",
                                     format);
        const CEGUI::Rectf lines = m_pContent->GetLineRenderArea();
        m_pContent->setHeight(CEGUI::UDim(0, lines.bottom() - lines.top()));
    }
    const float contentTop = m_pContent ? m_pContent->getYPosition().d_offset : 0.0f;
    const float contentHeight = m_pContent ? m_pContent->getHeight().d_offset : 0.0f;
    // Boxes beyond the answer count are hidden. The shown boxes get fresh text and are cleared of
    // any previous selection.
    const size_t shown = std::min<size_t>(record->answers.size(), kAnswers);
    for (size_t i = 0; i < kAnswers; ++i) {
        CEGUI::ToggleButton* box = m_pChecks[i];
        if (!box)
            continue;
        box->setVisible(i < shown);
        if (i < shown) {
            box->setText(ToGuiString(record->answers[i]));
            box->setSelected(false);
        }
    }
    if (!m_pItemBG)
        return;
    m_pItemBG->setYPosition(CEGUI::UDim(0, contentTop + contentHeight));
    const float boxHeight = m_pChecks[0] ? m_pChecks[0]->getHeight().d_offset : 0.0f;
    m_pItemBG->setHeight(CEGUI::UDim(0, boxHeight * static_cast<float>(shown)));
    const float buttonsTop = m_pItemBG->getYPosition().d_offset + m_pItemBG->getHeight().d_offset + 3.0f;
    for (CEGUI::Window* button : {m_pOk, m_pLeave})
        if (button)
            button->setYPosition(CEGUI::UDim(0, buttonsTop));
    if (m_pOk && m_pRootWnd)
        m_pRootWnd->setHeight(CEGUI::UDim(0, buttonsTop + m_pOk->getHeight().d_offset + 1.0f));
}

void CAnswerFrame::UpdateCountText() {
    if (m_pNum)
        m_pNum->setText(ToGuiString(NpcFormat(L"%d/%d", m_byCorrect, m_byTotal)));
}

// While seconds remain, or while an answer awaits its verdict, this only shows the remaining
// seconds. Once the countdown reaches zero with no answer pending and the flag is zero, it
// submits. Submit then disables OK, so later ticks do not submit again before the verdict arrives.
void CAnswerFrame::UpdateTimeText() {
    const bool waiting = m_pOk && m_pOk->isDisabled();  // an answer awaits its verdict
    if (m_wSecondsLeft > 0 || waiting) {
        if (m_pTime)
            m_pTime->setText(ToGuiString(NpcFormat(L"%d秒", m_wSecondsLeft)));
        return;
    }
    if (!m_bySingleTimer)
        Submit();
}

// Each tick takes one off the remaining seconds and stops at zero.
bool CAnswerFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    if (m_wSecondsLeft > 0)
        --m_wSecondsLeft;
    UpdateTimeText();
    return false;
}

// The answer is the 1-based index of the first visible selected box; for example, the third box
// gives 3. With no selection the answer is 255.
void CAnswerFrame::Submit() {
    uint8_t answer = 255;
    for (int i = 0; i < kAnswers; ++i)
        if (m_pChecks[i] && m_pChecks[i]->isVisible() && m_pChecks[i]->isSelected()) {
            answer = static_cast<uint8_t>(i + 1);
            break;
        }
    // Nothing is sent when there is no current question, and OK stays enabled in that case.
    if (m_byCurrent >= m_byTotal || m_byCurrent >= m_questions.size())
        return;
    const Question& question = m_questions[m_byCurrent];
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->AnswerQuestion(question.key, question.number, answer);
    if (m_pOk)
        m_pOk->setEnabled(false);
}

bool CAnswerFrame::OnSubmit(const CEGUI::EventArgs&) {
    Submit();
    return true;
}

// Sends the current question with 255 as the answer, the same value as an empty selection. It
// neither disables OK nor closes the window.
bool CAnswerFrame::OnLeave(const CEGUI::EventArgs&) {
    if (m_byCurrent >= m_byTotal || m_byCurrent >= m_questions.size())
        return true;
    const Question& question = m_questions[m_byCurrent];
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->AnswerQuestion(question.key, question.number, static_cast<uint8_t>(-1));
    return true;
}

// Clears every other box, so at most one answer stays selected. A box is left alone if it is the
// clicked window or if its index equals the clicked window's ID.
bool CAnswerFrame::OnChoose(const CEGUI::EventArgs& args) {
    CEGUI::Window* clicked = EventWindow(args);
    if (!clicked)
        return true;
    for (int i = 0; i < kAnswers; ++i)
        if (m_pChecks[i] && m_pChecks[i] != clicked && static_cast<CEGUI::uint>(i) != clicked->getID())
            m_pChecks[i]->setSelected(false);
    return true;
}

void CAnswerFrame::AnnounceClosed() {
    if (m_pPublisher)
        m_pPublisher->Send(MSG_NPC_SUBWINDOW_CLOSED, 0, 0, 0, 0);
}

// Stops the update ticks before announcing the close and hiding through the base class.
void CAnswerFrame::Hide() {
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
    AnnounceClosed();
    CBaseDlg::Hide();
}

bool CAnswerFrame::OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

// Announces the closed sub-window before the base class closes the dialog.
bool CAnswerFrame::OnClose(const CEGUI::EventArgs& args) {
    AnnounceClosed();
    return CBaseDlg::OnClose(args);
}

}  // namespace KZ
