/*
 * Drives the scrolling notice strip. List and change messages from the game logic fill a waiting
 * queue of records, and chat hints join it as notices with their own ids. Update turns each due
 * record into a CGuiScrollMsg whose windows sit on the cover strip, and moves the running messages
 * left one step whenever at least 10 ms have passed. A message that has left the strip parks until
 * its interval passes, and it is deleted once it has expired and is off the strip. m_index holds
 * ids already started, so an id starts again only after a change message clears it. Pressing a
 * notice opens the activity calendar on the id its window carries.
 */
#include "wnd/ScrollMsgMgr.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/npc/ActivityFrame.h"
#include "wendrel/WindowRegistry.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/SheetFrame.h"
#include "wnd/WndMgr.h"

namespace {
constexpr size_t kMaxScrollText = 500;

// Reads to the first null or the array's end, so an unterminated record stays bounded, then keeps
// at most 500 characters.
std::wstring RecordText(const STRU_ROLL_MSG_RECORD& record) {
    size_t n = 0;
    while (n < std::size(record.szText) && record.szText[n])
        ++n;
    return std::wstring(record.szText, n).substr(0, kMaxScrollText);
}
}  // namespace

// E.g. an interval of 2 gives 120 parked seconds, and a negative one gives 0.
CGuiScrollMsg::CGuiScrollMsg(const STRU_ROLL_MSG_RECORD& record)
    : m_strText(RecordText(record)),
      m_dwId(record.dwId),
      m_nEndTime(record.nEndTime),
      // Minutes from the game logic: bounded so the seconds fit.
      m_nInterval(std::clamp<int32_t>(record.nInterval, 0, INT32_MAX / 60) * 60) {}

// When the toolkit's window manager no longer exists, the windows are left alone.
CGuiScrollMsg::~CGuiScrollMsg() {
    if (m_pRoot && CEGUI::WindowManager::getSingletonPtr()) {
        m_pRoot->hide();
        CEGUI::WindowManager::getSingleton().destroyWindow(m_pRoot);
    }
}

// Windows are named after the id, so an id whose windows already exist reuses them; if the layout
// fails to load, m_pRoot stays null and the message runs with no windows.
void CGuiScrollMsg::CreateWindows(CEGUI::Window* cover) {
    if (!CEGUI::WindowManager::getSingletonPtr())
        return;
    const std::string prefix = std::to_string(m_dwId);
    m_pRoot = LookupGuiWindow(prefix + "ScrollMsgFrame");
    if (!m_pRoot) {
        try {
            m_pRoot = CEGUI::WindowManager::getSingleton().loadLayoutFromFile("ScrollMsgFrame.layout");
        } catch (const CEGUI::Exception&) {
            m_pRoot = nullptr;
        }
        if (!m_pRoot)
            return;
        m_pRoot->setName(prefix + "ScrollMsgFrame");
        wendrel::CWindowRegistry::Instance().RegisterTree(m_pRoot);
    }
    m_pRoot->show();
    // OnMessagePressed climbs to this ID to find the activity.
    m_pRoot->setID(m_dwId);
    m_pText = LookupGuiWindow(prefix + "ScrollMsgFrame/Msg");
    // A press goes through the notice to the strip, which finds the notice under the cursor.
    m_pRoot->setMousePassThroughEnabled(true);
    if (m_pText)
        m_pText->setMousePassThroughEnabled(true);
    if (cover)
        cover->addChild(m_pRoot);
}

// Without the "RollMsgFont" font nothing is measured or set; otherwise the root is made 5 pixels
// wider and 3 taller than the text.
void CGuiScrollMsg::Measure() {
    CEGUI::FontManager* fonts = CEGUI::FontManager::getSingletonPtr();
    if (!fonts || !fonts->isDefined("RollMsgFont"))
        return;
    CEGUI::Font& font = fonts->get("RollMsgFont");
    const CEGUI::String text = ToGuiString(m_strText);
    m_nWidth = static_cast<int32_t>(font.getTextExtent(text));
    m_nHeight = static_cast<int32_t>(font.getLineSpacing());
    if (m_pRoot)
        m_pRoot->setSize(CEGUI::USize(CEGUI::UDim(0, static_cast<float>(m_nWidth + 5)),
                                      CEGUI::UDim(0, static_cast<float>(m_nHeight + 3))));
    if (m_pText) {
        m_pText->setFont(&font);
        m_pText->setText(text);
    }
}

// m_nX is a screen x; subtracting the cover's left edge makes it relative to the cover, e.g. 500
// on a cover at 100 gives 400.
void CGuiScrollMsg::PlaceWindow(CEGUI::Window* cover) {
    if (!m_pRoot)
        return;
    float left = 0.f;
    if (cover)
        left = cover->getUnclippedOuterRect().get().left();
    m_pRoot->setXPosition(CEGUI::UDim(0, static_cast<float>(m_nX) - left));
}

CGuiScrollMsgMgr::CGuiScrollMsgMgr()
    : m_dwLastSecond(GetTickCount()),
      m_dwLastStep(GetTickCount()),
      m_clock([] { return static_cast<int64_t>(std::time(nullptr)); }) {}

CGuiScrollMsgMgr::~CGuiScrollMsgMgr() {
    // Unsubscribing first leaves the publisher no pointer to this manager once it is gone.
    if (m_pPublisher)
        m_pPublisher->UnsubscribeAll(this);
    ClearAll();
}

void CGuiScrollMsgMgr::Subscribe(IMessagePublisher* publisher) {
    if (!publisher)
        return;
    m_pPublisher = publisher;
    publisher->Subscribe(MSG_SCROLL_MSG_LIST, this);
    publisher->Subscribe(MSG_SCROLL_MSG_CHANGE, this);
}

void CGuiScrollMsgMgr::LoadCover() {
    // m_bInited is set before anything can fail, so a failed load is not tried again on later
    // messages.
    m_bInited = true;
    if (!CEGUI::WindowManager::getSingletonPtr())
        return;
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    CEGUI::Window* sheet = wnd ? wnd->GetSheetWindow() : nullptr;
    try {
        m_pCover = CEGUI::WindowManager::getSingleton().loadLayoutFromFile("MsgCoverFrame.layout");
    } catch (const CEGUI::Exception&) {
        m_pCover = nullptr;
    }
    if (!m_pCover)
        return;
    wendrel::CWindowRegistry::Instance().RegisterTree(m_pCover);
    if (sheet)
        sheet->addChild(m_pCover);
    m_pCover->show();
    // The cover takes the presses, since each notice passes its own through.
    m_pCover->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                             CEGUI::Event::Subscriber(&CGuiScrollMsgMgr::OnCoverPressed, this));
}

void CGuiScrollMsgMgr::DropWaiting(uint32_t id) {
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [id](const STRU_ROLL_MSG_RECORD& r) { return r.dwId == id; }),
                    m_waiting.end());
}

void CGuiScrollMsgMgr::OnMessage(uint32_t id, uintptr_t, uintptr_t lParam) {
    if (!m_bInited)
        LoadCover();
    // lParam is the address of the record, valid only during delivery; without one nothing
    // happens.
    if (!lParam)
        return;
    if (id == MSG_SCROLL_MSG_LIST) {
        const auto* list = reinterpret_cast<const STRU_ROLL_MSG_LIST*>(lParam);
        // A list of another kind or with too many records is ignored whole; a valid one replaces
        // everything, running messages included, and queues each id once.
        if (list->dwKind != 0x80000000u || list->byCount > STRU_ROLL_MSG_LIST::kMaxRecords)
            return;
        ClearAll();
        for (int i = 0; i < list->byCount; ++i) {
            const STRU_ROLL_MSG_RECORD& record = list->records[i];
            const bool waiting = std::any_of(m_waiting.begin(), m_waiting.end(),
                                             [&](const STRU_ROLL_MSG_RECORD& r) { return r.dwId == record.dwId; });
            if (!waiting)
                m_waiting.push_back(record);
        }
    } else if (id == MSG_SCROLL_MSG_CHANGE) {
        const auto* change = reinterpret_cast<const STRU_ROLL_MSG_CHANGE*>(lParam);
        if (change->byCount > STRU_ROLL_MSG_CHANGE::kMaxRecords)
            return;
        // Each record drops its id from the queue and the index; operation 0 queues it again, and
        // any other operation only drops it. A message of that id already crossing runs on until
        // it retires or a new one replaces it.
        for (int i = 0; i < change->byCount; ++i) {
            const STRU_ROLL_MSG_RECORD& record = change->records[i];
            DropWaiting(record.dwId);
            m_index.erase(record.dwId);
            if (record.byOperation == 0)
                m_waiting.push_back(record);
        }
    }
}

void CGuiScrollMsgMgr::ClearAll() {
    for (CGuiScrollMsg* msg : m_running)
        delete msg;
    m_running.clear();
    m_index.clear();
    m_waiting.clear();
    m_noticeTexts.clear();
}

void CGuiScrollMsgMgr::AddChatMsg(const STRU_HINT_MSG_ITEM& record) {
    if (!m_bInited)
        LoadCover();
    size_t n = 0;
    while (n < std::size(record.szText) && record.szText[n])
        ++n;
    if (n == 0)
        return;
    // The record carries no text: the text is kept under the id and put on the message when Update
    // creates it.
    STRU_ROLL_MSG_RECORD roll{};
    roll.dwId = m_nextNotice;
    // Notice ids count up and wrap back to kChatNoticeIds.
    m_nextNotice = m_nextNotice == UINT32_MAX ? kChatNoticeIds : m_nextNotice + 1;
    const int64_t now = m_clock();
    roll.nStartTime = static_cast<int32_t>(now);
    // Long enough to cross behind the messages already running; the interval outlives it, so the
    // notice parks after one crossing and goes when it expires.
    roll.nEndTime = static_cast<int32_t>(now + kChatNoticeSeconds);
    // For a lifetime of N seconds the interval is N/60 + 1 minutes, which is always more than N
    // seconds.
    roll.nInterval = kChatNoticeSeconds / 60 + 1;
    m_noticeTexts[roll.dwId] = std::wstring(record.szText, n);
    m_waiting.push_back(roll);
}

// Without a cover the strip is taken as 0 to 800 pixels.
void CGuiScrollMsgMgr::StripEdges(float* left, float* right) const {
    *left = 0.f;
    *right = 800.f;
    if (m_pCover) {
        const CEGUI::Rectf rect = m_pCover->getUnclippedOuterRect().get();
        *left = rect.left();
        *right = rect.right();
    }
}

bool CGuiScrollMsgMgr::IsOnStrip(const CGuiScrollMsg& msg) const {
    float left = 0.f, right = 0.f;
    StripEdges(&left, &right);
    return static_cast<float>(msg.m_nX) <= right && static_cast<float>(msg.m_nX + msg.m_nWidth) >= left;
}

// Parked messages are ignored. With none reaching past the strip's right edge, a message starts 30
// past it (right 800 gives 830), while one moving message at 700 and 300 wide gives 1030.
int32_t CGuiScrollMsgMgr::GetStartX() const {
    float left = 0.f, right = 0.f;
    StripEdges(&left, &right);
    int32_t reference = static_cast<int32_t>(right);
    int32_t referenceWidth = 0;
    for (const CGuiScrollMsg* msg : m_running) {
        if (msg->m_bParked)
            continue;
        if (reference < msg->m_nX + msg->m_nWidth) {
            reference = msg->m_nX;
            referenceWidth = msg->m_nWidth;
        }
    }
    return reference + referenceWidth + 30;
}

void CGuiScrollMsgMgr::Update() {
    const int64_t now = m_clock();
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        // Records not yet due wait, and so does an id already in the index, running or retired,
        // until a change message clears it.
        if (it->nStartTime > now || m_index.count(it->dwId)) {
            ++it;
            continue;
        }
        auto* msg = new CGuiScrollMsg(*it);
        auto notice = m_noticeTexts.find(msg->m_dwId);
        if (notice != m_noticeTexts.end()) {
            msg->m_strText = notice->second;
            m_noticeTexts.erase(notice);
        }
        // A message of the same id still crossing (its id was dropped by a change) hands its
        // windows, found by the id's name, to the new one and leaves.
        for (auto r = m_running.begin(); r != m_running.end();) {
            if ((*r)->m_dwId == msg->m_dwId) {
                (*r)->m_pRoot = nullptr;
                delete *r;
                r = m_running.erase(r);
            } else {
                ++r;
            }
        }
        msg->CreateWindows(m_pCover);
        msg->Measure();
        m_index[msg->m_dwId] = msg;
        msg->m_nX = GetStartX();
        msg->m_bParked = false;
        msg->PlaceWindow(m_pCover);
        m_running.push_back(msg);
        it = m_waiting.erase(it);
    }
    const uint32_t tick = GetTickCount();
    // Unsigned subtraction keeps the elapsed ticks right across a wrap of GetTickCount.
    const bool secondTick = tick - m_dwLastSecond > 1000;
    if (secondTick)
        m_dwLastSecond = tick;
    const bool stepTick = tick - m_dwLastStep > 9;
    if (stepTick)
        m_dwLastStep = tick;
    // The cover's window ID serves as the step in pixels, and 1 is used without a cover.
    const int32_t speed = m_pCover ? static_cast<int32_t>(m_pCover->getID()) : 1;
    float left = 0.f, right = 0.f;
    StripEdges(&left, &right);
    for (auto it = m_running.begin(); it != m_running.end();) {
        CGuiScrollMsg* msg = *it;
        if (!msg->m_bDone) {
            // An expired message keeps crossing and retires only once it is wholly off the strip;
            // a parked one is already off the left edge, so it retires in the Update where it
            // expires.
            if (now - msg->m_nEndTime > 0)
                msg->m_bExpired = true;
            if (msg->m_bExpired && !IsOnStrip(*msg))
                msg->m_bDone = true;
        }
        if (msg->m_bDone) {
            // The index keeps the id: it starts again only after a change message drops it. A chat
            // notice's id is never used again.
            if (IsChatNotice(msg->m_dwId))
                m_index.erase(msg->m_dwId);
            else
                m_index[msg->m_dwId] = nullptr;
            delete msg;
            it = m_running.erase(it);
            continue;
        }
        // After m_nInterval whole seconds parked, the message re-enters from the right behind the
        // others.
        if (secondTick && msg->m_bParked) {
            ++msg->m_nParkedSeconds;
            if (msg->m_nParkedSeconds >= msg->m_nInterval) {
                msg->m_nX = GetStartX();
                msg->m_bParked = false;
                msg->PlaceWindow(m_pCover);
            }
        }
        if (stepTick && !msg->m_bParked) {
            msg->m_nX -= speed;
            msg->PlaceWindow(m_pCover);
            // It parks once its right end is more than 1 pixel left of the strip.
            if (static_cast<float>(msg->m_nX + msg->m_nWidth) < left - 1.f) {
                msg->m_bParked = true;
                msg->m_nParkedSeconds = 0;
            }
        }
        ++it;
    }
}

// Notices pass presses through, so a press usually arrives on the cover and is matched against
// each visible running notice's screen rectangle; a press reported on another window goes straight
// to OnMessagePressed. Returning true marks the event handled.
bool CGuiScrollMsgMgr::OnCoverPressed(const CEGUI::EventArgs& args) {
    const auto& windowArgs = static_cast<const CEGUI::WindowEventArgs&>(args);
    if (windowArgs.window && windowArgs.window != m_pCover)
        return OnMessagePressed(args);
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse)
        return true;
    for (CGuiScrollMsg* msg : m_running)
        if (msg && msg->m_pRoot && msg->m_pRoot->isEffectiveVisible() &&
            msg->m_pRoot->getUnclippedOuterRect().get().isPointInRect(mouse->position)) {
            CEGUI::WindowEventArgs pressed(msg->m_pRoot);
            return OnMessagePressed(pressed);
        }
    return true;
}

bool CGuiScrollMsgMgr::OnMessagePressed(const CEGUI::EventArgs& args) {
    const auto& windowArgs = static_cast<const CEGUI::WindowEventArgs&>(args);
    if (!windowArgs.window)
        return true;
    CEGUI::Window* window = windowArgs.window;
    // Climbs to the nearest window, itself or an ancestor, with a non-zero ID; chat notices open
    // nothing.
    while (window && window->getID() == 0 && window != m_pCover)
        window = window->getParent();
    if (!window || window == m_pCover || IsChatNotice(window->getID()))
        return true;
    // The pressed notice names its activity: the calendar opens on it.
    const uint32_t activityId = window->getID();
    IActivityMgr* activities = GetGlobalGameCore()->GetActivityMgr();
    // An unknown activity makes the manager refresh before the calendar opens on it.
    if (activities && !activities->GetActivity(activityId))
        activities->Refresh();
    if (CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr()) {
        if (auto* calendar = dynamic_cast<KZ::CActivityFrame*>(wnd->GetDlg(L"ActivityFrame", true)))
            calendar->SetSelectedActivity(activityId);
        wnd->ShowFrame(L"ActivityFrame", true, true);
    }
    return true;
}

void CGuiMgr::ClearScrollMessages() {
    if (m_pScrollMsgMgr)
        m_pScrollMsgMgr->ClearAll();
}
