/*
 * Queues notices of kinds 1 to 3 and shows them one at a time in a central window, using a wall
 * clock that tests can replace. PushNotice appends to m_queue and asks the window manager to show
 * the frame if it is hidden. ShowNextNotice, which ClampToScreen also runs, pops the head of the
 * queue, starts the three-image effect and joins the per-frame update list, or closes the window
 * when the popped kind is outside 1..3. OnUpdate checks the current notice's age against the
 * arrival time its manager reports, and OnNoticeClicked opens the matching window. Both then end
 * the notice through the manager and call ShowNextNotice, so the queue drains in order.
 */
#include "frames/common/CenterWndFlashFrame.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "quenby/GameCore.h"
#include "wendrel/EffectFrame.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace {
// A function-local static, so the replaceable source exists on first use. An empty function means
// GetCurrentTimeMs reads the system clock.
std::function<int64_t()>& TimeSource() {
    static std::function<int64_t()> source;
    return source;
}
}  // namespace

// Calls the installed source when it holds a callable; otherwise it counts system_clock
// milliseconds since its epoch.
int64_t GetCurrentTimeMs() {
    if (TimeSource())
        return TimeSource()();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void SetCurrentTimeSource(std::function<int64_t()> source) { TimeSource() = std::move(source); }

namespace KZ {

// If the global game core is absent, both letter managers stay null. Kinds 1 to 3 then measure age
// from an arrival time of 0, which makes them expire on their first update.
bool CCenterWndFlashFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pBgImg = GetChildWindow("CenterWndFlashFrame/bgImg");
    m_pEffectImg = GetChildWindow("CenterWndFlashFrame/EffectImg");
    if (m_pBgImg)
        AddConnection(m_pBgImg->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                               CEGUI::Event::Subscriber(&CCenterWndFlashFrame::OnNoticeClicked, this)));
    if (m_pRootWnd)
        m_pRootWnd->setAlwaysOnTop(true);
    CenterOnScreen();
    if (IGameCore* core = GetGlobalGameCore()) {
        m_pLetterMgr = core->GetLetterMgr();
        m_pGiftLetterMgr = core->GetGiftLetterMgr();
    }
    return true;
}

// Kind 0 is dropped because ShowNextNotice also uses 0 to mean an empty queue. Duplicate kinds are
// queued again. A frame that is already visible takes the new kind only when its current notice
// ends.
void CCenterWndFlashFrame::PushNotice(int32_t kind) {
    if (kind == 0)
        return;
    m_queue.push_back(kind);
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible()) {
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"CenterWndFlashFrame", true, true);
    }
}

void CCenterWndFlashFrame::LeaveUpdateList() {
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
}

// The effect's frames are cleared first so that a stale loop never carries over to the next
// notice.
void CCenterWndFlashFrame::ShowNextNotice() {
    auto* effect = dynamic_cast<CEGUI::CEffectFrame*>(m_pBgImg);
    if (effect)
        effect->SetFrames({});
    int32_t kind = 0;
    if (!m_queue.empty()) {
        kind = m_queue.front();
        m_queue.pop_front();
    }
    m_nCurrent = kind;
    if (kind >= 1 && kind <= 3) {
        if (m_pBgImg) {
            SetStaticImage(L"", m_pBgImg);
            if (effect) {
                // A three-image loop, restarted at its first image.
                effect->SetFrames({"GameMessage/FX_Normal", "GameMessage/FX_Hover", "GameMessage/FX_Pushed"});
                effect->SetFrameInterval(0.2f);
                effect->SetLoop(true);
                effect->SetEffectEnabled(true);
            }
        }
        // Kind 1 joins the update list only while the letter manager's state is 3. Otherwise it
        // never expires and waits for a click.
        if (m_pGuiMgr && (kind != 1 || (m_pLetterMgr && m_pLetterMgr->GetState() == 3)))
            m_pGuiMgr->AddUpdateDlg(this);
        return;
    }
    // Any other kind, including the 0 of an empty queue, closes the window through OnClose with a
    // synthetic left-button event that carries no window.
    m_nCurrent = 0;
    CEGUI::MouseEventArgs none(nullptr);
    none.button = CEGUI::LeftButton;
    OnClose(none);
}

// Integer division truncates. With an arrival at 10,000 ms, a time of 39,999 ms gives 29, so 30 -
// 29 = 1 keeps the notice; at 40,000 ms it gives 30 and the notice expires.
int64_t CCenterWndFlashFrame::SecondsSince(int64_t arrivedMs) { return (GetCurrentTimeMs() - arrivedMs) / 1000; }

// Returns false on every path. Once the time left reaches zero, the frame leaves the update list
// and m_nCurrent is cleared before the manager is told, and only then does the next notice start.
bool CCenterWndFlashFrame::OnUpdate() {
    switch (m_nCurrent) {
    case 1: {
        const int64_t pending = m_pLetterMgr ? m_pLetterMgr->GetPendingTime() : 0;
        if (kExpirySeconds - SecondsSince(pending) > 0)
            return false;
        LeaveUpdateList();
        m_nCurrent = 0;
        if (m_pLetterMgr)
            m_pLetterMgr->ExpirePending();
        ShowNextNotice();
        break;
    }
    case 2: {
        const STRU_GIFT_LETTER* letter = m_pGiftLetterMgr ? m_pGiftLetterMgr->GetGiftLetter() : nullptr;
        if (kExpirySeconds - SecondsSince(letter ? letter->llArriveTimeMs : 0) > 0)
            return false;
        LeaveUpdateList();
        m_nCurrent = 0;
        // An unread gift letter stays the player's to answer: its notice only ends. No contact is
        // added and nothing is said in the player's name.
        if (m_pGiftLetterMgr)
            m_pGiftLetterMgr->DoneGiftLetter();
        ShowNextNotice();
        break;
    }
    case 3: {
        const STRU_GIFT_LETTER* letter = m_pGiftLetterMgr ? m_pGiftLetterMgr->GetFriendLetter() : nullptr;
        if (kExpirySeconds - SecondsSince(letter ? letter->llArriveTimeMs : 0) > 0)
            return false;
        LeaveUpdateList();
        m_nCurrent = 0;
        if (m_pGiftLetterMgr)
            m_pGiftLetterMgr->DoneFriendLetter();
        ShowNextNotice();
        break;
    }
    // A current kind outside 1 to 3 is not timed: it leaves the update list and moves straight on.
    default:
        LeaveUpdateList();
        m_nCurrent = 0;
        ShowNextNotice();
        break;
    }
    return false;
}

// For kinds 2 and 3 the letter is handed over only when both the letter and its frame exist, but
// the manager's Done call runs either way. Every click leaves the update list, advances the queue
// and returns true.
bool CCenterWndFlashFrame::OnNoticeClicked(const CEGUI::EventArgs&) {
    switch (m_nCurrent) {
    case 1:
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"AcceptMessageFrame", true, true);
        break;
    case 2: {
        const STRU_GIFT_LETTER* letter = m_pGiftLetterMgr ? m_pGiftLetterMgr->GetGiftLetter() : nullptr;
        auto* frame = m_pWndMgr ? dynamic_cast<CAcceptGiftLetterFrame*>(m_pWndMgr->GetDlg(L"AcceptGiftLetterFrame", true))
                                : nullptr;
        if (letter && frame)
            frame->ShowLetter(*letter);
        if (m_pGiftLetterMgr)
            m_pGiftLetterMgr->DoneGiftLetter();
        break;
    }
    case 3: {
        const STRU_GIFT_LETTER* letter = m_pGiftLetterMgr ? m_pGiftLetterMgr->GetFriendLetter() : nullptr;
        auto* frame =
            m_pWndMgr ? dynamic_cast<CFriendLetterFrame*>(m_pWndMgr->GetDlg(L"FriendLetterFrame", true)) : nullptr;
        if (letter && frame)
            frame->ShowLetter(*letter);
        if (m_pGiftLetterMgr)
            m_pGiftLetterMgr->DoneFriendLetter();
        break;
    }
    default:
        break;
    }
    LeaveUpdateList();
    ShowNextNotice();
    return true;
}

}  // namespace KZ
