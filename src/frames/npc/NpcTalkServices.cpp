// What the NPC dialogue does for the NPC service windows of this folder until the dialogue itself
// is built: the quiz an NPC starts.
#include <algorithm>

#include "frames/common/PlaceholderFrames.h"
#include "frames/npc/AnswerFrame.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgQuiz = 0xA47;
}

void CNpcTalkFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(kMsgQuiz, this);
}

void CNpcTalkFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id != kMsgQuiz || !lParam || !m_pWndMgr)
        return;
    auto* quiz = dynamic_cast<CAnswerFrame*>(m_pWndMgr->GetDlg(L"AnswerFrame", true));
    if (!quiz)
        return;
    quiz->StartQuiz(*reinterpret_cast<const STRU_QUIZ_START*>(lParam));
    m_pWndMgr->ShowFrame(L"AnswerFrame", true, true);
}

}  // namespace KZ
