/*
 * Runs the scrolling notice bar for today's activities. Create loads the activities that fall on
 * today. Each OnUpdate works out the server-clock time, lets UpdateWindows open or close each
 * activity's two notice windows and create or switch its notice, then steps every notice through
 * due, waiting and showing states whose texts fill m_messages. ClampToScreen renders m_messages
 * into the content and hides the bar once it has been empty for a while, and ScrollStep pages long
 * text. A separate description panel is fed by its own message, and links open the activity
 * calendar or the match countdown.
 */
#include "frames/common/RollMsgFrame.h"

#include "frames/npc/ActivityFrame.h"

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/common/HelpDocFrame.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

constexpr uint32_t kHintNoMatch = 21106;

void UseFont(CEGUI::Window* window, const char* font) {
    if (window && CEGUI::FontManager::getSingleton().isDefined(font))
        window->setFont(font);
}

STRU_ROLL_NOTICE MakeNotice(int64_t minuteKey, uint8_t number, uint8_t frequency, uint8_t repeats,
                            const std::wstring& text, const std::wstring& effect) {
    STRU_ROLL_NOTICE notice;
    // Due and next time start equal, so no repeat is pending until the notice first fires.
    notice.dueTime = notice.nextTime = minuteKey;
    notice.number = number;
    notice.frequency = frequency;
    notice.repeatsLeft = repeats;
    notice.text = text;
    notice.effect = effect;
    return notice;
}

// Whether the text stands at its last line (a scroll step moves it no further).
bool AtEnd(CEGUI::CRichEdit* edit) {
    const size_t lines = edit->GetLineCount();
    const float height = edit->GetLineHeight();
    const size_t visible =
        height > 0 ? static_cast<size_t>(edit->GetLineRenderArea().getHeight() / height) : lines;
    return edit->GetFirstVisibleLine() + std::max<size_t>(visible, 1) >= lines;
}

}  // namespace

int64_t CRollMsgFrame::Now() const {
    // The schedule runs on the server's clock.
    return ActivityNow() + (m_pGameCore ? m_pGameCore->GetServerTimeOffset() : 0);
}

// The key counts seconds on a month-day-hour-minute number: 5 March 14:07:30 gives 3051407 times
// 60 plus 30, that is 183084450. Notice times and intervals use the same units, with one minute
// being 60.
int64_t RollTimeKey(const std::tm& local) {
    const int64_t mmddhhmm = static_cast<int64_t>(local.tm_mon + 1) * 1000000 + local.tm_mday * 10000 +
                             local.tm_hour * 100 + local.tm_min;
    return mmddhhmm * 60 + local.tm_sec;
}

void CRollMsgFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    (void)lParam;
    if (!IsCreated() && m_pWndMgr)
        m_pWndMgr->GetDlg(L"RollMsgFrame", true);
    if (id != kMsgDescription || !m_pDescPanel)
        return;
    // wParam carries a pointer to the description text, which is streamed during this call and not
    // kept; a null pointer hides a visible panel and clears it.
    const auto* text = reinterpret_cast<const CFormatText*>(wParam);
    if (text) {
        m_pDescPanel->show();
        if (m_pDesc) {
            m_pDesc->ResetContent();
            StreamFormatText(m_pDesc, *text);
        }
    } else if (m_pDescPanel->isVisible()) {
        m_pDescPanel->hide();
        if (m_pDesc)
            m_pDesc->ResetContent();
    }
}

void CRollMsgFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(kMsgDescription, this);
}

bool CRollMsgFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pContent = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("RollMsgFrame/Content"));
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("RollMsgFrame/Desc"));
    m_pDescPanel = GetChildWindow("RollMsgFrame/bg2");
    m_pBackground = GetChildWindow("RollMsgFrame/bg");
    if (m_pContent) {
        m_pContent->SetReadOnly(true);
        AddConnection(m_pContent->subscribeEvent(CEGUI::CRichEdit::EventRichLink,
                                                 CEGUI::Event::Subscriber(&CRollMsgFrame::OnLinkClicked, this)));
    }
    if (m_pDesc)
        m_pDesc->SetReadOnly(true);
    if (m_pBackground)
        m_pBackground->hide();
    UseFont(m_pContent, "TaskTrace");
    LoadActivities();
    m_endTime = 0;
    return true;
}

void CRollMsgFrame::LoadActivities() {
    // Only activities that IsActivityToday accepts for the current server-clock date are kept.
    const std::tm today = ActivityLocalTime(Now());
    ::LoadActivities(L"data/cfg/Activity.xml", EActivityReader::RollNotice, m_activities,
                     [&today](const STRU_ACTIVITY_INFO& info) { return IsActivityToday(info, today); });
}

bool CRollMsgFrame::OnClose(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"RollMsgFrame", false, true);
    return true;
}

void CRollMsgFrame::ResetContent() {
    // The window sets and the showing flag stay: an open window does not announce itself again.
    m_messages.clear();
    m_notices.clear();
}

void CRollMsgFrame::UpdateWindows(const std::tm& local, int64_t minuteKey) {
    // Times compare as hhmm, so 20:15 is 2015; a first window at 20:00 with 3 notices every 10
    // minutes spans 2000 to 2030.
    const int now = local.tm_hour * 100 + local.tm_min;
    for (const auto& [id, activity] : m_activities) {
        // hhmm bounds: the minutes are added without carrying into the hour.
        const int start1 = activity.notice1Hour * 100 + activity.notice1Minute;
        const int end1 = start1 + activity.notice1Count * activity.notice1Interval;
        if (now < start1 || now > end1) {
            m_window1.erase(id);
        } else {
            // The first window creates a notice only once; later minutes inside it keep the
            // existing one and its progress.
            if (!m_notices.count(id))
                m_notices[id] = MakeNotice(minuteKey, 1, activity.notice1Interval, activity.notice1Count,
                                           activity.notice1Text, activity.picture);
            // emplace keeps an existing flag, so the effect-shown mark survives the window's later
            // minutes and resets only after the window closes.
            m_window1.emplace(id, 0);
        }
        const int start2 = activity.notice2Hour * 100 + activity.notice2Minute;
        const int end2 = start2 + activity.notice2Count * activity.notice2Interval;
        if (now < start2 || now > end2) {
            m_window2.erase(id);
        } else {
            m_window2.emplace(id, 0);
            auto notice = m_notices.find(id);
            // The switch to the second notice happens once, since afterwards the notice's number
            // is 2; an activity with no notice yet gets none from the second window.
            if (notice != m_notices.end() && notice->second.number == 1)
                notice->second = MakeNotice(minuteKey, 2, activity.notice2Interval, activity.notice2Count,
                                            activity.notice2Text, activity.picture);
        }
    }
}

bool CRollMsgFrame::OnUpdate() {
    if (!IsCreated())
        return false;
    const int64_t now = Now();
    const std::tm local = ActivityLocalTime(now);
    const int64_t key = RollTimeKey(local);
    // UpdateWindows takes the key of the minute's start, while the notice states compare against
    // the full key with seconds.
    UpdateWindows(local, key - local.tm_sec);

    m_byChanged = 0;
    if (!m_pGameCore || !m_pGameCore->GetActivityMgr())
        return false;
    for (auto& [id, notice] : m_notices) {
        switch (notice.state) {
        case 1:
            // Firing books the next repeat frequency minutes after the due time while repeats
            // remain. The text joins the bar at once, but when other messages already show, the
            // effect and the 30-unit display clock wait in state 2.
            if (key > notice.dueTime) {
                m_byChanged = 1;
                if (notice.repeatsLeft) {
                    notice.nextTime = notice.dueTime + notice.frequency * 60;
                    --notice.repeatsLeft;
                }
                if (!m_messages.empty()) {
                    notice.state = 2;
                } else {
                    notice.state = 3;
                    m_byNoticeShowing = 1;
                    ShowNoticeEffect(id, notice.effect);
                }
                m_messages[id] = notice.text;
            }
            break;
        case 2:
            // A waiting notice keeps its due time at the current key, so its display period counts
            // from when it starts showing.
            notice.dueTime = key;
            if (!m_byNoticeShowing) {
                notice.state = 3;
                m_byNoticeShowing = 1;
                ShowNoticeEffect(id, notice.effect);
            }
            break;
        case 3:
            if (key - notice.dueTime < 30)
                break;
            // Example: a notice due at 1000 with frequency 5 books 1300; 30 units after it starts
            // showing, the text leaves the bar and the notice is rearmed for 1300.
            if (m_messages.erase(id)) {
                m_byNoticeShowing = 0;
                m_byChanged = 1;
            }
            if (notice.nextTime > notice.dueTime) {
                notice.dueTime = notice.nextTime;
                notice.state = 1;
            }
            break;
        default:
            break;
        }
    }
    // A change redraws and restarts from the top; with no change for over 10 seconds, ScrollStep
    // runs on each update.
    if (m_byChanged) {
        ClampToScreen();
        m_scrollTime = now;
        if (m_pContent)
            m_pContent->ScrollToTop();
    } else if (now - m_scrollTime > 10) {
        ScrollStep(now);
    }
    return false;
}

// While short of the end, each call scrolls a line. Reaching the end resets m_scrollTime, so the
// next step comes over 10 seconds later and, being more than 5 seconds past m_endTime, returns to
// the top. Example: the end is reached at 200, the next step comes at 211 and goes back to the
// top.
void CRollMsgFrame::ScrollStep(int64_t now) {
    if (!m_pContent)
        return;
    m_pContent->ScrollToLineDown();
    if (!AtEnd(m_pContent))
        return;
    m_scrollTime = now;
    if (m_endTime == 0)
        m_endTime = now;
    if (now - m_endTime > 5) {
        m_pContent->ScrollToTop();
        m_endTime = 0;
    }
}

void CRollMsgFrame::ClampToScreen() {
    const int64_t now = Now();
    // The text shows with its background only, so that the bar takes no clicks from the scene while empty.
    if (!m_messages.empty()) {
        if (m_pBackground)
            m_pBackground->show();
        if (m_pContent)
            m_pContent->show();
        m_refreshTime = now;
        m_text.Clear();
        if (m_pContent)
            m_pContent->ResetContent();
        // Text is drawn only with an activity manager present; without it the bar shows empty.
        if (m_pGameCore && m_pGameCore->GetActivityMgr()) {
            for (const auto& entry : m_messages)
                ParseRichMarkup(entry.second, m_text);
            if (!m_text.GetText().empty() && m_text.GetItemCount() > 0)
                StreamFormatText(m_pContent, m_text);
        }
        return;
    }
    // After the last message goes, the bar stays up until 11 seconds have passed since the last
    // refresh with messages.
    if (now - m_refreshTime >= 11) {
        if (m_pBackground)
            m_pBackground->hide();
        if (m_pContent) {
            m_pContent->ResetContent();
            m_pContent->hide();
        }
    }
}

void CRollMsgFrame::ShowNoticeEffect(int32_t activityId, const std::wstring& picture) {
    // The effect window puts its particles on the background; a new request starts clean.
    if (m_pBackground)
        CEGUI::CWindowExt::DelParticle(m_pBackground);
    // The window-1 flag is checked before the window-2 one, and each window sends the effect at
    // most once while the activity stays inside it.
    auto flag = m_window1.find(activityId);
    if (flag == m_window1.end()) {
        flag = m_window2.find(activityId);
        if (flag == m_window2.end())
            return;
    }
    if (flag->second)
        return;
    if (!picture.empty() && m_pPublisher)
        m_pPublisher->Send(kMsgNoticeEffect, 0, reinterpret_cast<uintptr_t>(picture.c_str()), 0, 0);
    flag->second = 1;
}

bool CRollMsgFrame::OnLinkClicked(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    if (!link || link->window != m_pContent || link->item.user >= static_cast<uintptr_t>(m_text.GetItemCount()))
        return false;
    return HandleLink(*m_text.GetItem(static_cast<int>(link->item.user)));
}

bool CRollMsgFrame::HandleLink(const STRU_FORMAT_TEXT& link) {
    // An inside-id link selects the activity by its id in the calendar and shows it. A match link
    // is refused in game state 1, opens the countdown while the guild match state is above 0 and
    // otherwise shows hint kHintNoMatch. Types 2 to 7, 11 and 12 are taken without action.
    switch (link.type) {
    case FORMAT_INSIDEID_LINK:
        if (auto* calendar = m_pWndMgr ? dynamic_cast<CActivityFrame*>(m_pWndMgr->GetDlg(L"ActivityFrame", true))
                                       : nullptr) {
            if (const auto* activity = dynamic_cast<const STRU_FORMAT_INSIDEID_LINK*>(&link))
                calendar->SetSelectedActivity(activity->helpId);
            m_pWndMgr->ShowFrame(L"ActivityFrame", true, true);
        }
        return true;
    case FORMAT_GOTOMATCH: {
        IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
        if (state && state->GetState() == 1)
            return false;
        IGuildMgr* guild = m_pGameCore ? m_pGameCore->GetGuildMgr() : nullptr;
        if (!guild)
            return true;
        if (guild->GetMatchState() > 0) {
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"CountDownWnd", true, true);
        } else if (m_pHintMgr) {
            m_pHintMgr->ShowHintNoArgs(kHintNoMatch);
        }
        return true;
    }
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}

}  // namespace KZ
