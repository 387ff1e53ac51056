/*
 * Implements four bars: the map corner bar, the video-room bar, the activities bar and the client
 * bar. Each Create loads its layout through the base class, caches the child windows it needs
 * later, and routes mouse events to member handlers through Bind. Bind skips windows the layout
 * lacks and collects the connections, which are then handed to AddConnection. SetPublisher
 * subscribes the message ids each bar reacts to. OnMessage passes every message to the base class
 * first and acts only once the bar is created. Bar 0 keeps the last weather id from its message,
 * redraws the icon from the game data in ClampToScreen and sets the tooltip on hover.
 */
#include "frames/bars/FuncBarFrames.h"

#include "frames/bars/BarHelpers.h"
#include "frames/bars/FuncBarFrame2.h"
#include "frames/common/SmallFrames.h"
#include "Mgr/GuiMgr.h"
#include "moltra/Engine.h"
#include "quenby/GameCore.h"
#include "quenby/VideoRoom.h"
#include "tolvane/MapMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"
#include "frames/video/VideoMgrFrame.h"

namespace KZ {
namespace {
// Handled by bar 0 and by the client bar; lParam points at a STRU_GM_NOTICE_MSG, which
// IsUrgentNotice reads.
constexpr uint32_t kMsgGmNotice = 0x200EF3;
// Bar 0 stores the low byte of this message's wParam as the current weather id.
constexpr uint32_t kMsgWeather = 0x201080;
// The world-map answer goes by two ids on the game logic's side; both are answered alike.
constexpr uint32_t kMsgWeatherAnswer = 0x201081;
constexpr uint32_t kMsgWorldMapAnswer = 0x200F81;
// Bar 1 hides its root window on the first of these two ids and shows it again on the second.
constexpr uint32_t kMsgBattleBegin = 0x20045D;
constexpr uint32_t kMsgBattleEnd = 0x20045E;

// The result is used without a null check, so the global game core must exist before any handler
// runs; the services it hands out are checked one by one.
IGameCore* Core() { return GetGlobalGameCore(); }

// Connects the handler, bound to frame, to the window's event and appends the connection to out. A
// null window (a child the layout lacks) is skipped, so that button simply gets no handler.
template <typename Frame>
void Bind(Frame* frame, CEGUI::Window* window, const CEGUI::String& event,
          bool (Frame::*handler)(const CEGUI::EventArgs&), std::list<CEGUI::Event::Connection>& out) {
    if (window)
        out.push_back(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, frame)));
}

// A GM notice of value -1 opens the notices at once; any other flashes the help button.
bool IsUrgentNotice(MsgValue lParam) {
    // lParam holds a pointer to the notice record; a zero lParam gives null, which counts as not
    // urgent.
    const auto* notice = reinterpret_cast<const STRU_GM_NOTICE_MSG*>(lParam);
    return notice && notice->value == -1;
}
}  // namespace

// --- Bar 0 -----------------------------------------------------------------------------------

bool CFuncBarFrame0::Create(const wchar_t* layoutName) {
    // If the base class fails to create the layout, no child lookups or bindings happen.
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pHelpBtn = GetChildWindow("FuncbarFrame0/QuestButton");
    m_pWeather = GetChildWindow("FuncbarFrame0/Weather");
    // Cached so it can be hidden at creation and on reset; the auto-battle frame also hides this
    // child by path.
    m_pButton6 = GetChildWindow("FuncbarFrame0/Button6");
    using H = bool (CFuncBarFrame0::*)(const CEGUI::EventArgs&);
    // The pairing goes by child path: the child named MapButton calls OnWeatherClicked, and
    // Button4 calls OnMapClicked.
    const std::pair<const char*, H> clicks[] = {
        {"FuncbarFrame0/MapButton", &CFuncBarFrame0::OnWeatherClicked},
        {"FuncbarFrame0/Button4", &CFuncBarFrame0::OnMapClicked},
        {"FuncbarFrame0/F9Button", &CFuncBarFrame0::OnF9Clicked},
        {"FuncbarFrame0/QuestButton", &CFuncBarFrame0::OnHelpClicked},
        {"FuncbarFrame0/Button5", &CFuncBarFrame0::OnTeamSetClicked},
        {"FuncbarFrame0/Button6", &CFuncBarFrame0::OnButton6Clicked},
        {"FuncbarFrame0/Button7", &CFuncBarFrame0::OnButton7Clicked},
        {"FuncbarFrame0/SearchButton", &CFuncBarFrame0::OnSearchClicked}};
    // Collected locally and then registered with AddConnection, so the base dialog keeps every
    // subscription.
    std::list<CEGUI::Event::Connection> connections;
    for (const auto& [path, handler] : clicks)
        Bind(this, GetChildWindow(path), CEGUI::Window::EventMouseClick, handler, connections);
    // The weather icon also reacts to mouse moves, which refresh its tooltip from the current
    // weather record.
    Bind(this, m_pWeather, CEGUI::Window::EventMouseMove, &CFuncBarFrame0::OnWeatherHover, connections);
    for (auto& c : connections)
        AddConnection(c);
    // Button6 starts hidden; its click handler does nothing.
    if (m_pButton6)
        m_pButton6->setVisible(false);
    return true;
}

void CFuncBarFrame0::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlgEx::SetPublisher(publisher);
    // The base class still receives a null publisher, but no subscriptions are made.
    if (!publisher)
        return;
    // Both answer ids fall into the same case in OnMessage.
    for (uint32_t id : {kMsgGmNotice, kMsgWeather, kMsgWeatherAnswer, kMsgWorldMapAnswer})
        publisher->Subscribe(id, this);
}

void CFuncBarFrame0::ResetContent() {
    if (m_pButton6)
        m_pButton6->setVisible(false);
}

void CFuncBarFrame0::ClampToScreen() {
    if (!m_pWeather)
        return;
    // Until a weather message arrives, m_byWeather holds its initial 255. When no data manager or
    // no record exists for the id, the icon is hidden.
    IGameDataMgr* data = Core()->GetGameDataMgr();
    const STRU_WEATHER_RECORD* record = data ? data->GetWeatherRecord(m_byWeather) : nullptr;
    if (!record) {
        m_pWeather->setVisible(false);
        return;
    }
    m_pWeather->setVisible(true);
    // An image the imagesets lack leaves the icon as it was rather than failing the message.
    const CEGUI::String image = ToGuiString(record->pszImage ? record->pszImage : L"");
    if (CEGUI::ImageManager::getSingleton().isDefined(image))
        m_pWeather->setProperty("Image", image);
}

void CFuncBarFrame0::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    // The base class sees every message first; this bar reacts only when created and attached to a
    // window manager.
    if (!m_bCreated || !m_pWndMgr)
        return;
    switch (id) {
    case kMsgGmNotice:
        // An urgent notice opens GMNotifyFrame at once; any other notice turns on the help
        // button's alarm, which OnHelpClicked later clears.
        if (IsUrgentNotice(lParam))
            m_pWndMgr->ShowFrame(L"GMNotifyFrame", true, true);
        else
            SetAlarm(m_pHelpBtn, true);
        break;
    case kMsgWeather:
        // Only the low 8 bits are kept: wParam 0x0103 stores 3. The icon is then redrawn through
        // ClampToScreen.
        m_byWeather = static_cast<uint8_t>(wParam & 0xFF);
        ClampToScreen();
        break;
    case kMsgWeatherAnswer:
    case kMsgWorldMapAnswer:
        // The weather bytes from lParam go to the guide map only if the dialog is a
        // CGuideMapFrame, but the map's visibility is toggled either way.
        if (CBaseDlg* map = m_pWndMgr->GetDlg(L"GuideMapFrame", true)) {
            if (auto* guide = dynamic_cast<CGuideMapFrame*>(map))
                guide->SetWeather(reinterpret_cast<const uint8_t*>(lParam));
            if (map->IsShown())
                map->Hide();
            else
                map->Show();
        }
        break;
    default:
        break;
    }
}

bool CFuncBarFrame0::OnWeatherClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The hero's state flag 0x2000 blocks the request; a missing hero does not block it.
    IHero* hero = Core()->GetHero();
    if (hero && (hero->GetStateFlags() & 0x2000))
        return false;
    if (IRequestSender* sender = Core()->GetRequestSender())
        sender->RequestWeather();
    return true;
}

bool CFuncBarFrame0::OnMapClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    IHero* hero = Core()->GetHero();
    // Unlike OnWeatherClicked, a missing hero blocks this click.
    if (!hero || (hero->GetStateFlags() & 0x2000))
        return false;
    // At or near home and not placing on a cell, the guide map opens after the active frames are
    // closed; this branch returns false even when it opens the map.
    if ((hero->IsAtHome() || hero->IsNearHome()) && !hero->IsPlacingOnCell()) {
        auto* guide = dynamic_cast<CGuideMapFrame*>(m_pWndMgr->GetDlg(L"GuideMapFrame", true));
        // When TakeOneShot returns true, the click ends here without closing or opening any frame.
        if (guide && guide->TakeOneShot())
            return false;
        m_pWndMgr->CloseActiveFrames(true);
        m_pWndMgr->ShowFrame(L"GuideMapFrame", true, false);
        return false;
    }
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    IGameDataMgr* data = Core()->GetGameDataMgr();
    // Map id 0 is checked when there is no current map; without a data manager the check is
    // skipped and the map toggles.
    if (data && !data->IsGuideMapAllowed(map ? map->GetMapId() : 0))
        return false;
    m_pWndMgr->ToggleFrame(L"GuideMapFrame");
    // Reports the Button4 window to the guide-target logic after the toggle.
    OnGuideTargetClicked(GetChildWindow("FuncbarFrame0/Button4"));
    return true;
}

bool CFuncBarFrame0::OnF9Clicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IGameStateMgr* state = Core()->GetStateMgr();
    // State 1 blocks the toggle entirely.
    if (state && state->GetState() == 1)
        return false;
    // Players and task units are toggled independently; each step is skipped when its service is
    // missing.
    if (IPlayerMgr* players = Core()->GetPlayerMgr())
        players->TogglePlayersShown();
    if (ITaskHost* tasks = Core()->GetTaskHost())
        if (ITaskDataMgr* units = tasks->GetTaskDataMgr())
            units->ToggleUnitsShown();
    return true;
}

bool CFuncBarFrame0::OnHelpClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    // While the alarm flashes and the notice frame is closed, a click opens the notices (if the
    // store has any) and always clears the alarm. Only a click with no pending alarm toggles the
    // help document.
    if (IsAlarmOn(m_pHelpBtn) && !m_pWndMgr->IsFrameVisible(L"GMNotifyFrame", false)) {
        IGmNoticeStore* store = Core()->GetGmNoticeStore();
        if (store && store->HasNotices())
            m_pWndMgr->ShowFrame(L"GMNotifyFrame", true, true);
        SetAlarm(m_pHelpBtn, false);
    } else {
        m_pWndMgr->ToggleFrame(L"HelpDocFrame");
    }
    OnGuideTargetClicked(m_pHelpBtn);
    return true;
}

bool CFuncBarFrame0::OnTeamSetClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ToggleFrame(L"TeamSetFrame");
    return true;
}

// Consumes the click without any action.
bool CFuncBarFrame0::OnButton6Clicked(const CEGUI::EventArgs&) { return true; }

bool CFuncBarFrame0::OnButton7Clicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IGameStateMgr* state = Core()->GetStateMgr();
    // Needs both a state manager and a player manager, and a state other than 1, before switching
    // the scene.
    if (!state || !Core()->GetPlayerMgr() || state->GetState() == 1)
        return false;
    Core()->SwitchScene();
    return true;
}

bool CFuncBarFrame0::OnSearchClicked(const CEGUI::EventArgs& args) {
    // Without a window manager the click is still reported as handled, unlike the other handlers,
    // which return false.
    if (!m_pWndMgr)
        return true;
    if (auto* guide = dynamic_cast<CGuideMapFrame*>(m_pWndMgr->GetDlg(L"GuideMapFrame", true)))
        return guide->OpenNpcSearch(args);
    return true;
}

bool CFuncBarFrame0::OnWeatherHover(const CEGUI::EventArgs&) {
    IGameDataMgr* data = Core()->GetGameDataMgr();
    const STRU_WEATHER_RECORD* record = data ? data->GetWeatherRecord(m_byWeather) : nullptr;
    // Without a record or an icon, the previous tooltip stays as it was.
    if (record && m_pWeather)
        m_pWeather->setTooltipText(ToGuiString(record->pszText ? record->pszText : L""));
    return true;
}

// --- Bar 1 -----------------------------------------------------------------------------------

bool CFuncBarFrame1::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pLaunchBtn = GetChildWindow("FuncbarFrame1/VedioRoomLaunchBtn");
    m_pRoomBtn = GetChildWindow("FuncbarFrame1/VedioRoomBtn");
    std::list<CEGUI::Event::Connection> connections;
    // Both buttons start hidden and share one handler; ClampToScreen shows them later if the media
    // module is loaded.
    for (CEGUI::Window* button : {m_pRoomBtn, m_pLaunchBtn}) {
        if (button)
            button->setVisible(false);
        Bind(this, button, CEGUI::Window::EventMouseClick, &CFuncBarFrame1::OnVideoRoomClicked, connections);
    }
    for (auto& c : connections)
        AddConnection(c);
    return true;
}

void CFuncBarFrame1::ClampToScreen() {
    // A missing GUI manager counts as no media module, which keeps both buttons hidden.
    const bool video = m_pGuiMgr && m_pGuiMgr->HasMediaModule();
    for (CEGUI::Window* button : {m_pRoomBtn, m_pLaunchBtn})
        if (button)
            button->setVisible(video);
}

void CFuncBarFrame1::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlgEx::SetPublisher(publisher);
    if (!publisher)
        return;
    publisher->Subscribe(kMsgBattleBegin, this);
    publisher->Subscribe(kMsgBattleEnd, this);
}

void CFuncBarFrame1::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (!m_bCreated || !m_pRootWnd)
        return;
    // Every other id is ignored here once the base class has seen it.
    if (id == kMsgBattleBegin)
        m_pRootWnd->setVisible(false);
    else if (id == kMsgBattleEnd)
        m_pRootWnd->setVisible(true);
}

bool CFuncBarFrame1::OnVideoRoomClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    CBaseDlg* channel = m_pWndMgr->GetDlg(L"ChannelFrame", true);
    // A shown channel frame is closed; otherwise the hero's video room, if any, opens its room
    // choice with 0.
    if (channel && channel->IsShown())
        channel->OnClose(args);
    else if (IVideoRoom* room = GetHeroVideoRoom())
        room->OpenRoomChoice(0);
    // The cast to WindowEventArgs holds for mouse-click events, because CEGUI's MouseEventArgs
    // derives from WindowEventArgs.
    OnGuideTargetClicked(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    return true;
}

// --- Bar 3 -----------------------------------------------------------------------------------

bool CFuncBarFrame3::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    // Btn4 is cached only for its particle effect; it gets no click handler here.
    m_pBtn4 = GetChildWindow("FuncbarFrame3/Btn4");
    using H = bool (CFuncBarFrame3::*)(const CEGUI::EventArgs&);
    const std::pair<const char*, H> clicks[] = {
        {"FuncbarFrame3/Btn1", &CFuncBarFrame3::OnClientBarClicked},
        {"FuncbarFrame3/Btn2", &CFuncBarFrame3::OnDungeonClicked},
        {"FuncbarFrame3/Btn3", &CFuncBarFrame3::OnActivityClicked},
        {"FuncbarFrame3/Btn6", &CFuncBarFrame3::OnVideoRoomClicked},
        {"FuncbarFrame3/Btn7", &CFuncBarFrame3::OnArenaCenterClicked},
        {"FuncbarFrame3/Btn8", &CFuncBarFrame3::OnFriendCenterClicked}};
    std::list<CEGUI::Event::Connection> connections;
    for (const auto& [path, handler] : clicks)
        Bind(this, GetChildWindow(path), CEGUI::Window::EventMouseClick, handler, connections);
    for (auto& c : connections)
        AddConnection(c);
    return true;
}

void CFuncBarFrame3::ClampToScreen() {
    if (!m_pBtn4)
        return;
    const CEGUI::Sizef size = m_pBtn4->getPixelSize();
    // The particle is centred on the button: a 64 by 32 button gives the origin (32, 16).
    // ChangeParticle then gets the full size; both are truncated to int16_t.
    CEGUI::CWindowExt::SetParticle(m_pBtn4, GetRenderer(), "data/particle/scene/ty_jm05.pscript",
                                   static_cast<int16_t>(size.d_width / 2), static_cast<int16_t>(size.d_height / 2));
    CEGUI::CWindowExt::ChangeParticle(m_pBtn4, GetRenderer(), static_cast<int16_t>(size.d_width),
                                      static_cast<int16_t>(size.d_height));
}

// No left-button check here, so any mouse button toggles the client bar.
bool CFuncBarFrame3::OnClientBarClicked(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"ClientBarFrame");
    return true;
}

bool CFuncBarFrame3::OnDungeonClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ToggleFrame(L"FBManageFrame");
    // Dungeons are refreshed only when the toggle has just opened the frame.
    if (m_pWndMgr->IsFrameVisible(L"FBManageFrame", false))
        Core()->RefreshDungeons();
    OnGuideTargetClicked(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    return true;
}

bool CFuncBarFrame3::OnActivityClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    // Activities are refreshed before the toggle, and only when it is about to open the frame.
    if (!m_pWndMgr->IsFrameVisible(L"ActivityFrame", false))
        if (IActivityMgr* activities = Core()->GetActivityMgr())
            activities->Refresh();
    m_pWndMgr->ToggleFrame(L"ActivityFrame");
    OnGuideTargetClicked(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    return true;
}

bool CFuncBarFrame3::OnVideoRoomClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ToggleFrame(L"VideoRoomFrame");
    OnGuideTargetClicked(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    return true;
}

bool CFuncBarFrame3::OnArenaCenterClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ToggleFrame(L"ArenaCenterFrame");
    OnGuideTargetClicked(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    return true;
}

bool CFuncBarFrame3::OnFriendCenterClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ToggleFrame(L"FriendCenterFrame");
    OnGuideTargetClicked(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    return true;
}

void CFuncBarFrame3::EnableArenaButton(bool enable) {
    // Looked up by path on each call; does nothing if the layout lacks Btn7.
    if (CEGUI::Window* button = GetChildWindow("FuncbarFrame3/Btn7"))
        button->setEnabled(enable);
}

// --- Client bar ------------------------------------------------------------------------------

bool CClientBarFrame::Create(const wchar_t* layoutName) {
    // Derives from CBaseDlg, not CBaseDlgEx like the other three bars.
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pProtectBtn = GetChildWindow("ClientBarFrame/ProtectButton");
    std::list<CEGUI::Event::Connection> connections;
    // By child path: ItemButton opens the video channel, DefenseButton the question, and
    // ProtectButton the help and notices.
    Bind(this, GetChildWindow("ClientBarFrame/ItemButton"), CEGUI::Window::EventMouseClick,
         &CClientBarFrame::OnChannelClicked, connections);
    Bind(this, GetChildWindow("ClientBarFrame/DefenseButton"), CEGUI::Window::EventMouseClick,
         &CClientBarFrame::OnQuestionClicked, connections);
    Bind(this, m_pProtectBtn, CEGUI::Window::EventMouseClick, &CClientBarFrame::OnHelpClicked, connections);
    for (auto& c : connections)
        AddConnection(c);
    return true;
}

void CClientBarFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(kMsgGmNotice, this);
}

void CClientBarFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Only the GM notice is handled here; all other ids stop after the base class.
    if (!m_bCreated || id != kMsgGmNotice || !m_pWndMgr)
        return;
    // Works like bar 0, but the alarm goes on the protect button.
    if (IsUrgentNotice(lParam))
        m_pWndMgr->ShowFrame(L"GMNotifyFrame", true, true);
    else
        SetAlarm(m_pProtectBtn, true);
}

// Every handler that gets past its input checks ends by hiding this bar.
void CClientBarFrame::CloseBar() {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"ClientBarFrame");
}

bool CClientBarFrame::OnChannelClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The channel request is sent only when CVideoMgrFrame::Find(true) returns a frame; the bar
    // closes in either case.
    if (CVideoMgrFrame::Find(true))
        if (IRequestSender* sender = Core()->GetRequestSender())
            sender->RequestVideoChannel(0);
    CloseBar();
    return true;
}

// No left-button check here. With a question in the store it shows QuestionFrame; otherwise it
// requests one and only fetches the dialog. The bar closes even when there is no store.
bool CClientBarFrame::OnQuestionClicked(const CEGUI::EventArgs&) {
    if (IGmNoticeStore* store = Core()->GetGmNoticeStore()) {
        if (store->HasQuestion()) {
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"QuestionFrame", true, true);
        } else {
            store->RequestQuestion();
            if (m_pWndMgr)
                m_pWndMgr->GetDlg(L"QuestionFrame", true);
        }
    }
    CloseBar();
    return true;
}

bool CClientBarFrame::OnHelpClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    // Unlike bar 0, when the alarm is on and the notice frame is already visible, this toggles the
    // help document and leaves the alarm on.
    if (IsAlarmOn(m_pProtectBtn)) {
        if (m_pWndMgr->IsFrameVisible(L"GMNotifyFrame", false)) {
            m_pWndMgr->ToggleFrame(L"HelpDocFrame");
        } else {
            IGmNoticeStore* store = Core()->GetGmNoticeStore();
            if (store && store->HasNotices())
                m_pWndMgr->ShowFrame(L"GMNotifyFrame", true, true);
            SetAlarm(m_pProtectBtn, false);
        }
    } else {
        m_pWndMgr->ToggleFrame(L"HelpDocFrame");
    }
    CloseBar();
    return true;
}

}  // namespace KZ
