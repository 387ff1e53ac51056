/*
 * Shows a progress popup for a timed action such as gathering or card making. The action's kind
 * (0–5) picks the status text, and kinds 4 and 5 hide the abandon button. OnUpdate counts one tick
 * per call while the frame is visible and draws ticks/duration; for kind 5, reaching the duration
 * sends the card-made message and hides the frame. OnMessage handles the end, stop and result
 * messages, and on each gather tick sends a home-work request 33. Ending or abandoning sends
 * request 34 while gathering is still active.
 */
#include "frames/bars/CollectionFrame.h"

#include <algorithm>

#include "frames/bars/BarHelpers.h"
#include "wnd/GuiText.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
constexpr uint32_t kMsgActionEnded = 0x20065A;
constexpr uint32_t kMsgActionStopped = 0x20065B;
constexpr uint32_t kMsgActionResult = 0x20065D;
constexpr uint32_t kMsgGatherTick = 0x200A58;
constexpr uint32_t kMsgCardMade = 0x20101D;
constexpr uint32_t kMsgGatherDone = 0x2007F5;

// Status text per action kind; unknown kinds show an empty text.
const wchar_t* KindText(int32_t kind) {
    switch (kind) {
    case 0: return L"采矿中";
    case 1: return L"伐木中";
    case 2: return L"钓鱼中";
    case 3: return L"采集中";
    case 4: return L"宝宝睡觉中zzz";
    case 5: return L"制卡中";
    default: return L"";
    }
}

// Ends that the player caused himself are not worth a text.
bool IsSilentEnd(uint32_t code, bool includeFull) {
    // The top bit is masked off before comparing, so a code matches with or without it; kResultOk
    // must match exactly. The 0x300004BA code is silent only when includeFull is true, which is
    // the ended-action case.
    const uint32_t bare = code & 0x7FFFFFFFu;
    return code == kResultOk || bare == 0x300004BC || (includeFull && bare == 0x300004BA);
}
}  // namespace

bool CCollectionFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pProgress = dynamic_cast<CEGUI::ProgressBar*>(GetChildWindow("CollectionFrame/ProgressBar"));
    m_pText = GetChildWindow("CollectionFrame/Text");
    m_pOpButton = GetChildWindow("CollectionFrame/OpButton");
    m_pDoneBtn = GetChildWindow("CollectionFrame/DoneBtn");
    if (m_pOpButton) {
        AddConnection(m_pOpButton->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                  CEGUI::Event::Subscriber(&CCollectionFrame::OnAbandonClicked, this)));
        m_pOpButton->setTooltipText(ToGuiString(L"放弃操作"));
    }
    return true;
}

void CCollectionFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlgEx::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {kMsgActionEnded, kMsgActionStopped, kMsgActionResult, kMsgGatherTick})
        publisher->Subscribe(id, this);
}

void CCollectionFrame::ResetContent() {
    m_nKind = 0;
    m_nCollectionId = 0;
    m_dwTicks = 0;
    if (m_pProgress)
        m_pProgress->setProgress(0.f);
}

// Registers for per-frame updates, shows the abandon button and hides Done. Kinds 4 and 5 then
// hide the abandon button again.
void CCollectionFrame::ClampToScreen() {
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    if (m_pOpButton)
        m_pOpButton->setVisible(true);
    if (m_pDoneBtn)
        m_pDoneBtn->setVisible(false);
    if (m_pText)
        m_pText->setText(ToGuiString(KindText(m_nKind)));
    if ((m_nKind == 4 || m_nKind == 5) && m_pOpButton)
        m_pOpButton->setVisible(false);
}

// Centres the frame on x and puts its bottom 20 px below y, both clamped at 0. The left edge then
// moves 10 px right: x = 100 and width 300 give max(-50, 0) + 10 = 10.
void CCollectionFrame::PlaceAbove(int32_t x, int32_t y) {
    if (!m_pRootWnd)
        return;
    const CEGUI::Sizef size = m_pRootWnd->getPixelSize();
    const float left = std::max(static_cast<float>(x) - size.d_width / 2, 0.f) + 10.f;
    const float top = std::max(static_cast<float>(y) - size.d_height + 20.f, 0.f);
    m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(0, left), CEGUI::UDim(0, top)));
}

// Always returns false. It runs only while the frame is visible, and needs a collection id unless
// the kind is 5.
bool CCollectionFrame::OnUpdate() {
    if (!m_bCreated || !m_pWndMgr || !m_pWndMgr->IsFrameVisible(L"CollectionFrame", false))
        return false;
    if (m_nCollectionId == 0 && m_nKind != 5)
        return false;
    if (m_nDuration > 0) {
        ++m_dwTicks;
        // The tick counter wraps to 0 at the duration, so the bar refills in cycles; only kind 5
        // ends at that point.
        if (m_dwTicks == static_cast<uint32_t>(m_nDuration)) {
            if (m_nKind == 5) {
                if (m_pPublisher)
                    m_pPublisher->Send(kMsgCardMade, 0, 0, 0, 0);
                m_pWndMgr->HideFrameByName(L"CollectionFrame");
            }
            m_dwTicks = 0;
        }
    }
    // A zero duration leaves the bar alone, avoiding a division by zero.
    if (m_nDuration != 0 && m_pProgress)
        m_pProgress->setProgress(static_cast<float>(m_dwTicks) / static_cast<float>(m_nDuration));
    return false;
}

void CCollectionFrame::AbandonOnServer() {
    IHome* home = GetGlobalGameCore()->GetHome();
    IRequestSender* sender = GetGlobalGameCore()->GetRequestSender();
    // Request 34 carries the gather key built from element, slot and collection id.
    if (home && sender)
        sender->RequestHomeElementWork(34, home->GetGatherKey(m_nElementId, m_bySlot, m_nCollectionId));
}

bool CCollectionFrame::OnAbandonClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    ICollectionMgr* collection = GetGlobalGameCore()->GetCollectionMgr();
    if (!collection)
        return true;
    // The server is told only while gathering is active; the local abandon always runs.
    if (collection->IsGathering())
        AbandonOnServer();
    collection->Abandon(m_nCollectionId);
    return true;
}

void CCollectionFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    ICollectionMgr* collection = GetGlobalGameCore()->GetCollectionMgr();
    const bool active = collection && collection->IsGathering();
    // wParam carries the result code, which is shown as a hint text unless it is silent.
    const auto code = static_cast<uint32_t>(wParam);
    switch (id) {
    // Order: tell the server, forward the done message with both params, hide, reset, then show
    // the code's text.
    case kMsgActionEnded:
        if (active)
            AbandonOnServer();
        if (m_pPublisher)
            m_pPublisher->Send(kMsgGatherDone, wParam, lParam, 0, 0);
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"CollectionFrame");
        ResetContent();
        if (!IsSilentEnd(code, true))
            ShowText(code);
        break;
    // A stopped action shows text 17003, hides the frame and resets it.
    case kMsgActionStopped:
        ShowText(17003);
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"CollectionFrame");
        ResetContent();
        break;
    case kMsgActionResult:
        if (!IsSilentEnd(code, false))
            ShowText(code);
        break;
    case kMsgGatherTick:
        // -1 and 255 mark an unset element and slot; a tick sends request 33 only when both are
        // set and gathering is active.
        if (active && m_nElementId != -1 && m_bySlot != 255) {
            IHome* home = GetGlobalGameCore()->GetHome();
            IRequestSender* sender = GetGlobalGameCore()->GetRequestSender();
            if (home && sender)
                sender->RequestHomeElementWork(33, home->GetGatherKey(m_nElementId, m_bySlot, m_nCollectionId));
        }
        break;
    default:
        break;
    }
}

}  // namespace KZ
