/*
 * Drives the row of team-mate portraits. Create finds the five slot and background windows, gives
 * each its index as its window ID and wires the mouse handlers; SetPublisher subscribes to every
 * id in kHeadMsgs. OnMessage turns those messages into Refresh calls, hints, or the closing of the
 * team windows when the hero's team ends, and it keeps a battle flag under which Refresh hides
 * everything. OnUpdate counts visible updates and periodically lets PollAwayMembers ask for
 * positions when a member has status 3. The slot IDs set in Create are what the hover and
 * right-click handlers use to find the member.
 */
#include "frames/team/TeamHeadFrame.h"

#include <CEGUI/CEGUI.h>

#include <string>
#include <vector>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/HeadImgMgr.h"
#include "frames/common/TeamMenuFrame.h"
#include "frames/team/TeamCallInFrame.h"
#include "frames/team/TeamCommon.h"
#include "frames/video/VideoMgrFrame.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "quenby/VideoRoom.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Every id here has a case in OnMessage's switch. An id added without a case reaches only the base
// class handler.
constexpr uint32_t kHeadMsgs[] = {0x20052D, 0x200542, 0x200544, 0x200545, 0x200546, 0x200537, 0x200535,
                                  0x20054B, 0x20053B, 0x20053C, 0x200543, 0x200548, 0x200530, 0x200539,
                                  0x200549, 0x20054E, 0x20054A, 0x200418, 0x20042C, 0x200553, 0x200554,
                                  0x200552, 0x20045D, 0x20045E, 0x200430};
// ARGB colours for SetImageColors. The first is used for a member with status 3, or for all
// portraits when the hero's team status is 3. The second is plain white.
constexpr uint32_t kTintAway = 0xFFFF8B8B, kTintNormal = 0xFFFFFFFF;
// The positions of stepped-away members are asked after this many update calls.
constexpr uint8_t kPollTicks = 60;

// Points all four state images of a button at HeadFrame image set entries named stem plus a state
// suffix. For example, the stem CollectionFrame1 gives set:HeadFrame image:CollectionFrame1_Hover
// for the hover state.
void SetButtonImages(CEGUI::Window* button, const wchar_t* stem) {
    static const char* const kProps[] = {"NormalImage", "HoverImage", "PushedImage", "DisabledImage"};
    static const wchar_t* const kSuffix[] = {L"_Normal", L"_Hover", L"_Pushed", L"_Disabled"};
    for (int i = 0; i < 4; ++i)
        button->setProperty(kProps[i], ToGuiString(std::wstring(L"set:HeadFrame image:") + stem + kSuffix[i]));
}
}  // namespace

bool CTeamHeadFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pRejoin = GetChildWindow("TeamHeadFrame/RejoinButton");
    using Handler = bool (CTeamHeadFrame::*)(const CEGUI::EventArgs&);
    // Subscribes only when the window exists, so a layout without that child just leaves the
    // handler off. Each connection is handed to AddConnection.
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, Handler handler) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    for (int i = 0; i < 5; ++i) {
        const std::string name = "TeamHeadFrame/Slot" + std::to_string(i);
        m_heads[i] = GetChildWindow(name.c_str());
        if (m_heads[i]) {
            // The slot's index becomes its window ID. OnSlotHover and OnSlotPressed read it back
            // as the member index, so the slots must keep IDs 0 to 4 in member order.
            m_heads[i]->setID(static_cast<CEGUI::uint>(i));
            bind(m_heads[i], CEGUI::Window::EventMouseMove, &CTeamHeadFrame::OnSlotHover);
            bind(m_heads[i], CEGUI::Window::EventMouseEntersArea, &CTeamHeadFrame::OnSlotEnters);
            bind(m_heads[i], CEGUI::Window::EventMouseLeavesArea, &CTeamHeadFrame::OnSlotLeaves);
            bind(m_heads[i], CEGUI::Window::EventMouseButtonDown, &CTeamHeadFrame::OnSlotPressed);
        }
        // Backgrounds carry the same index but get no handlers; Refresh shows and hides them
        // together with their slot.
        m_backs[i] = GetChildWindow((name + "BG").c_str());
        if (m_backs[i])
            m_backs[i]->setID(static_cast<CEGUI::uint>(i));
    }
    // The root gets the same leave handler as the slots, so the tooltip is also hidden when the
    // mouse leaves the frame as a whole.
    bind(m_pRootWnd, CEGUI::Window::EventMouseLeavesArea, &CTeamHeadFrame::OnSlotLeaves);
    bind(m_pRejoin, CEGUI::Window::EventMouseClick, &CTeamHeadFrame::OnRejoinClick);
    bind(GetChildWindow("TeamHeadFrame/TeamVideoBtn"), CEGUI::Window::EventMouseClick,
         &CTeamHeadFrame::OnTeamVideoClick);
    // Always present like the hero's own head bar: it stays above the scene's windows.
    if (m_pRootWnd)
        m_pRootWnd->setAlwaysOnTop(true);
    // Registering for updates is what makes OnUpdate run, and with it the position polling.
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    return true;
}

void CTeamHeadFrame::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (!publisher)
        return;
    for (uint32_t id : kHeadMsgs)
        publisher->Subscribe(id, this);
}

// Hides every portrait, background and the leader flag but leaves head images in place; Refresh
// uses it for battles and for a team status of 0.
void CTeamHeadFrame::HideAll() {
    for (int i = 0; i < 5; ++i) {
        if (m_heads[i])
            m_heads[i]->setVisible(false);
        if (m_backs[i])
            m_backs[i]->setVisible(false);
    }
    if (CEGUI::Window* flag = GetChildWindow("TeamHeadFrame/Flag"))
        flag->setVisible(false);
}

// The rejoin button is reset before any check so that it stays hidden on every early return. After
// that come the battle check, then the team status, then the team and leader, and only then the
// slots are drawn.
void CTeamHeadFrame::Refresh() {
    if (!m_bCreated)
        return;
    CEGUI::Window* flag = GetChildWindow("TeamHeadFrame/Flag");
    const int32_t status = TeamStatus(m_pGameCore);
    if (m_pRejoin) {
        m_pRejoin->setTooltipText("");
        m_pRejoin->setVisible(false);
    }
    if (m_byBattle) {
        HideAll();
        return;
    }
    // Status 2 shows the CollectionFrame1 images with the step-away tooltip, and status 3 shows
    // the CollectionFrame2 images with the back-to-team tooltip. Other nonzero statuses leave the
    // button hidden but still draw the portraits.
    if (m_pRejoin && (status == 2 || status == 3)) {
        SetButtonImages(m_pRejoin, status == 2 ? L"CollectionFrame1" : L"CollectionFrame2");
        m_pRejoin->setTooltipText(ToGuiString(status == 2 ? L"暂时离开" : L"回到队伍"));
        m_pRejoin->setVisible(true);
    } else if (status == 0) {
        HideAll();
        return;
    }
    ITeam* team = TeamOf(m_pGameCore);
    // With no team or no leader, the slots keep whatever they last showed; only the rejoin button
    // has been reset.
    if (!team || !team->GetLeader())
        return;
    if (flag)
        flag->setVisible(true);
    IPlayerMgr* players = m_pGameCore ? m_pGameCore->GetPlayerMgr() : nullptr;
    IRequestSender* sender = SenderOf(m_pGameCore);
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr;
    int last = -1;
    // Slot i shows member i. Slots at or past the member count are hidden and lose any custom head
    // image.
    for (int i = 0; i < 5; ++i) {
        ITeamMember* m = i < team->GetMemberCount() ? team->GetMemberAt(i) : nullptr;
        CEGUI::Window* head = m_heads[i];
        if (!m) {
            if (head)
                head->setVisible(false);
            if (m_backs[i])
                m_backs[i]->setVisible(false);
            if (heads && head)
                heads->RemoveHeadImage(head);
            continue;
        }
        if (!head)
            continue;
        head->setVisible(true);
        if (m_backs[i])
            m_backs[i]->setVisible(true);
        // A head ID of -1, or one with no head picture in the game data, counts as unknown. The
        // player's data is requested and the slot is blanked until a later Refresh finds the
        // picture.
        const int32_t headId = players ? players->FindPlayerHeadId(m->GetId()) : -1;
        const STRU_HEAD_PICTURE* pic = headId >= 0 && data ? data->GetHeadPicture(headId) : nullptr;
        if (!pic) {
            if (sender)
                sender->RequestPlayerData(m->GetId());
            SetStaticImage(L"", head);
        } else if (m->HasCustomHead()) {
            if (heads)
                heads->SetHeadImage(head, m->GetId());
        } else {
            if (heads)
                heads->RemoveHeadImage(head);
            SetImageFromFile(pic->file, 0, 0, pic->areaBottom, pic->areaRight, head, false, 0.75f, 0.75f);
        }
        // Either the member's own status 3 or the hero's team status 3 tints the portrait.
        SetImageColors(m->GetStatus() == 3 || status == 3 ? kTintAway : kTintNormal, head);
        // Records the highest filled slot, which positions the rejoin button below.
        last = i;
    }
    // With two or more filled slots (last > 0), the rejoin button keeps its x scale and moves to
    // 60 pixels past the offset of the last slot's parent. For example, a parent offset of 200
    // puts it at 260. With a single member, it keeps its layout position.
    if (last > 0 && m_pRejoin && m_heads[last] && m_heads[last]->getParent()) {
        CEGUI::UVector2 pos = m_pRejoin->getPosition();
        pos.d_x = CEGUI::UDim(pos.d_x.d_scale, m_heads[last]->getParent()->getPosition().d_x.d_offset + 60.f);
        m_pRejoin->setPosition(pos);
    }
}

// Only visible updates count. m_byTicks climbs from 0 to 61, and on the next call PollAwayMembers
// runs and the count restarts, so a poll happens once every 62 visible updates. While hidden, the
// count is kept, not reset. Always returns false.
bool CTeamHeadFrame::OnUpdate() {
    if (m_bCreated && m_pRootWnd && m_pRootWnd->isVisible()) {
        if (m_byTicks <= kPollTicks) {
            ++m_byTicks;
        } else {
            PollAwayMembers();
            m_byTicks = 0;
        }
    }
    return false;
}

// Sends at most one position request per poll, and only when some member has status 3. The request
// is tagged with m_dwSequence, which goes up even when no sender is available.
void CTeamHeadFrame::PollAwayMembers() {
    ITeam* team = TeamOf(m_pGameCore);
    if (!team)
        return;
    for (int i = 0; i < team->GetMemberCount(); ++i) {
        ITeamMember* m = team->GetMemberAt(i);
        if (m && m->GetStatus() == 3) {
            if (IRequestSender* sender = SenderOf(m_pGameCore))
                sender->RequestTeamMatePositions(m_dwSequence);
            ++m_dwSequence;
            return;
        }
    }
}

// No tip is shown in game state 1 or while the team menu is open. An index past the member count
// makes a ShowFrame call on TooltipsFrame with false as its second argument.
bool CTeamHeadFrame::OnSlotHover(const CEGUI::EventArgs& args) {
    if (GameStateOf(m_pGameCore) == 1 || !m_pWndMgr)
        return true;
    if (m_pWndMgr->HasFrame(L"TeamMenuFrame") && m_pWndMgr->IsFrameVisible(L"TeamMenuFrame", false))
        return true;
    ITeam* team = TeamOf(m_pGameCore);
    CEGUI::Window* head = EventWindow(args);
    if (!team || !head)
        return true;
    const int32_t index = static_cast<int32_t>(head->getID());
    if (index < team->GetMemberCount()) {
        if (ITeamMember* m = team->GetMemberAt(index))
            ShowMemberTip(m_pWndMgr, m, args);
    } else {
        m_pWndMgr->ShowFrame(L"TooltipsFrame", false, true);
    }
    return true;
}

// Hides the tooltip; it also runs when the mouse leaves the frame's root window.
bool CTeamHeadFrame::OnSlotLeaves(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

bool CTeamHeadFrame::OnSlotPressed(const CEGUI::EventArgs& args) {
    // Only right presses are handled; returning false leaves other buttons unhandled for CEGUI.
    if (MouseButtonOf(args) != CEGUI::RightButton)
        return false;
    CEGUI::Window* head = EventWindow(args);
    if (!head)
        return true;
    float x = 0.f, y = 0.f;
    MousePosOf(args, &x, &y);
    // Opens the member menu at the mouse position for the slot's index.
    CTeamMenuFrame::OpenForMember(static_cast<int32_t>(head->getID()), static_cast<int32_t>(x), static_cast<int32_t>(y));
    return true;
}

bool CTeamHeadFrame::OnRejoinClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    ITeam* team = TeamOf(m_pGameCore);
    // In game state 1, or without a team, the click is consumed with no action.
    if (!team || GameStateOf(m_pGameCore) == 1)
        return true;
    // The heads only check a summon; the team window asks for it.
    RunTeamFunction(m_pGameCore, m_pHintMgr, team);
    return true;
}

// Toggles on the video manager's mode. Team mode leaves team video. Room mode opens message box
// 5001 with a CSureExitRoom to ask about leaving the room. Otherwise team video is requested only
// when FindOtherClientWindows(true) finds nothing.
bool CTeamHeadFrame::OnTeamVideoClick(const CEGUI::EventArgs&) {
    CVideoMgrFrame* video = CVideoMgrFrame::Find(true);
    if (!video)
        return true;
    if (video->IsTeamMode()) {
        video->LeaveTeamVideo();
    } else if (video->IsRoomMode()) {
        static const std::vector<uint32_t> kNoNumbers;
        SafeShowMsgBox(5001, new CSureExitRoom(), m_pHintMgr ? m_pHintMgr->SharedStrings() : std::vector<std::wstring>(),
                       kNoNumbers, 3);
    } else if (!video->FindOtherClientWindows(true)) {
        if (IVideoRoomRequest* request = GetVideoRoomRequest())
            request->RequestTeamVideo();
    }
    return true;
}

// Only a team-mode video window is closed; room video is left open.
void CTeamHeadFrame::EndTeamVideoWindow() {
    CVideoMgrFrame* video = CVideoMgrFrame::Find(true);
    if (video && video->IsTeamMode())
        video->Close();  // its close leaves team video
}

// Shows the invitation window, adds it to the update list and starts its countdown from elapsed,
// which is the lParam of the invitation message.
void CTeamHeadFrame::OpenInvitation(int32_t elapsed) {
    if (!m_pWndMgr)
        return;
    m_pWndMgr->ShowFrame(L"TeamCallInFrame", true, true);
    auto* callIn = dynamic_cast<CTeamCallInFrame*>(m_pWndMgr->GetDlg(L"TeamCallInFrame", true));
    if (!callIn)
        return;
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(callIn);
    callIn->StartCountdown(elapsed);
}

// Drops the custom head images of all five slots when hidden; the next Refresh sets them again.
// Guide effects are hidden too while a guide step is active.
bool CTeamHeadFrame::OnHidden(const CEGUI::EventArgs& args) {
    CBaseDlg::OnHidden(args);
    if (CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr)
        for (CEGUI::Window* head : m_heads)
            if (head)
                heads->RemoveHeadImage(head);
    if (m_pGuideStep)
        HideGuideEffects();
    return false;
}

void CTeamHeadFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base class sees every message first, even before the frame is created.
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    // Depending on the message, wParam is a result code, the hero's id or a member id.
    const uint32_t result = static_cast<uint32_t>(wParam);
    const bool ok = result == kTeamResultOk;
    const uint32_t heroId = HeroIdOf(m_pGameCore);
    const bool visible = m_pRootWnd && m_pRootWnd->isVisible();
    auto close = [this](const wchar_t* name) {
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(name);
    };
    // The shared ending when the hero's team is gone: both team windows close, along with any
    // team-mode video.
    auto endTeam = [&]() {
        close(L"TeamCallInFrame");
        close(L"TeamHeadFrame");
        EndTeamVideoWindow();
    };
    ITeam* team = TeamOf(m_pGameCore);
    switch (id) {
    case 0x200418:
        if (ok)
            Refresh();
        break;
    case 0x200537:
    case 0x20053B:
    case 0x20053C:
    case 0x200542:
    case 0x200544:
    case 0x200545:
    case 0x200549:
    case 0x20054B:
        Refresh();
        break;
    case 0x20042C:
    case 0x200552:
        if (visible)
            Refresh();
        break;
    case 0x200430:
        if (team && team->FindMember(result))
            Refresh();
        break;
    case 0x20045D:
        // Battle start hides everything through Refresh. Battle end only clears the flag, so the
        // portraits return at the next Refresh.
        m_byBattle = 1;
        Refresh();
        break;
    case 0x20045E:
        m_byBattle = 0;
        break;
    case 0x20052D:
        // On failure, lParam is the hint to show. On success, hint 23 is shown, the head frame
        // opens, the team list closes and the team alarm is cleared.
        if (!ok) {
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(lParam));
        } else {
            m_pHintMgr->ShowHintNoArgs(23);
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"TeamHeadFrame", true, true);
            close(L"TeamListFrame");
            SetTeamAlarm(m_pWndMgr, false);
        }
        break;
    case 0x200530:
        if (ok) {
            m_pHintMgr->ShowHintNoArgs(12);
        } else {
            // The failing result code is shown as a hint, and the alarm is lit again if the team
            // list still has entries.
            m_pHintMgr->ShowHintNoArgs(result);
            if (TeamListOf(m_pGameCore) && TeamListOf(m_pGameCore)->GetCount() > 0)
                SetTeamAlarm(m_pWndMgr, true);
        }
        break;
    case 0x200535:
        // Only when the id is the hero's own does the head frame open and the team window close.
        // The team list window closes in every case if it is visible.
        if (result == heroId && m_pWndMgr) {
            m_pWndMgr->ShowFrame(L"TeamHeadFrame", true, true);
            close(L"TeamFrame");
        }
        Refresh();
        if (m_pWndMgr && m_pWndMgr->HasFrame(L"TeamListFrame") && m_pWndMgr->IsFrameVisible(L"TeamListFrame", false))
            close(L"TeamListFrame");
        break;
    case 0x200539:
        if (ok)
            endTeam();
        break;
    case 0x200543:
        OpenInvitation(static_cast<int32_t>(lParam));
        break;
    case 0x200546:
    case 0x20054A:
        // For the hero, the team is over; for another member, only the portraits change.
        if (result == heroId)
            endTeam();
        else
            Refresh();
        break;
    case 0x200548:
        endTeam();
        break;
    case 0x20054E:
        // Here lParam points to a member id. Nothing is shown if the pointer is null or the member
        // is not in the team.
        if (const auto* idp = reinterpret_cast<const uint32_t*>(lParam))
            if (ITeamMember* m = team ? team->FindMember(*idp) : nullptr)
                m_pHintMgr->ShowHintStrArgs(17, {m->GetName() ? m->GetName() : L""});
        break;
    case 0x200553:
        if (!ok)
            m_pHintMgr->ShowHintNoArgs(result);
        break;
    case 0x200554:
        // Names the leader in hint 62 and refreshes if the frame is visible. It then makes a
        // ShowFrame call on the invitation window with false as its second argument and clears the
        // alarm.
        if (team)
            if (ITeamMember* leader = team->GetLeader())
                m_pHintMgr->ShowHintStrArgs(62, {leader->GetName() ? leader->GetName() : L""});
        if (visible)
            Refresh();
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"TeamCallInFrame", false, true);
        SetTeamAlarm(m_pWndMgr, false);
        break;
    default:
        break;
    }
}

}  // namespace KZ
