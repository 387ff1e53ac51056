// What the NPC dialogue does for the NPC service windows of this folder until the dialogue itself
// is built: the quiz an NPC starts and the services that open the shop, award, dye and merchant
// windows.
#include "frames/npc/NpcTalkServices.h"

#include <algorithm>

#include "Mgr/GuiMgr.h"
#include "frames/common/PlaceholderFrames.h"
#include "frames/npc/AnswerFrame.h"
#include "frames/npc/CarryFrame.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgQuiz = 0xA47;

CWndMgr* Wnd() { return CGuiMgr::GetInstance() ? CGuiMgr::GetInstance()->GetWndMgr() : nullptr; }

void ShowService(const wchar_t* frame) {
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(frame, true, true);
}
}  // namespace

void StartMerchantService(uint32_t npcId) {
    CWndMgr* wnd = Wnd();
    auto* carry = wnd ? dynamic_cast<CCarryFrame*>(wnd->GetDlg(L"CarryFrame", true)) : nullptr;
    if (!carry)
        return;
    carry->SetNpcId(npcId);
    if (wnd->IsFrameVisible(L"CarryFrame", false))
        wnd->HideFrameByName(L"CarryFrame");
    // Asked last: a game logic that answers at once must find the window ready for its record.
    IGameCore* core = GetGlobalGameCore();
    if (IRequestSender* sender = core ? core->GetRequestSender() : nullptr)
        sender->StartMerchantRun();
}

void OpenHonorShopService() { ShowService(L"HonorShopFrame"); }
void OpenNpcAwardService() { ShowService(L"NpcAwardFrame"); }
void OpenDyeService() { ShowService(L"DyeFrame"); }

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
