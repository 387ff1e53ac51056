/*
 * Runs the second function bar: a row of main buttons, three pop-up panels (home, trade, info)
 * whose buttons open frames or start actions, and the replies to game messages that flash or
 * enable those buttons. Create looks up the windows by name and wires the mouse handlers.
 * SetPublisher subscribes this frame to the listed message ids, and OnMessage turns those messages
 * into texts, alarms and frame changes. Message boxes opened from clicks carry a tag and come back
 * through OnMsgBoxAnswer, which reads state saved when the box opened: m_nPendingTeamInvite for
 * team invitations and m_guildQueue for guild invitations. OnMessage does nothing until the frame
 * has been created.
 */
#include "frames/bars/FuncBarFrame2.h"

#include <cwchar>

#include "frames/chat/TalkWndMgr.h"

#include <string>

#include "Mgr/MsgIds.h"
#include "frames/bars/BarHelpers.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/common/MessageFrame.h"
#include "frames/common/SmallFrames.h"
#include "frames/pets/PetInfoFrame.h"
#include "frames/player/PlayerInfoFrame.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// Message ids this file tests by name; the other ids in kSubscribed are matched by their raw value
// in OnMessage.
constexpr uint32_t kMsgHomeButtons = 0x20043D;
constexpr uint32_t kMsgBattleBegin = 0x20045D;
constexpr uint32_t kMsgBattleEnd = 0x20045E;
constexpr uint32_t kMsgTradeWaits = 0x200465;
constexpr uint32_t kMsgTeamInvite = 0x20052F;
constexpr uint32_t kMsgTeamWaits = 0x200533;
constexpr uint32_t kMsgTeamJoined = 0x200535;
constexpr uint32_t kMsgServerQuestion = 0x200812;

// Every id here is subscribed in SetPublisher, so OnMessage only sees these ids plus what the base
// dialog routes to it.
const uint32_t kSubscribed[] = {
    0x20052F, 0x2007FE, 0x200533, 0x200465, 0x200CA7, 0x200CA6, 0xA16,    0xA17,    0x200C9E, 0x200C9A,
    0x200CA1, 0x200C9F, 0x200CA3, 0x200CA5, 0x200CA9, 0x200CAA, 0x200CAB, 0x200CA4, 0x200CA2, 0x200CE2,
    0x200CE3, 0x200C9D, 0x200CC6, 0x200812, 0x200BA4, 0x200535, 0x200E31, 0x20043D, 0x20045D, 0x20045E};

// Child window paths in slot order: Create stores the window found for entry i in m_pWnd[i].
const char* const kNames[] = {
    "FuncBar2Frame/HomeButton",  "FuncBar2Frame/InfoButton",   "FuncBar2Frame/TradeButton",
    "FuncBar2Frame/BagButton",   "FuncBar2Frame/SkillButton",  "FuncBar2Frame/QuestButton",
    "FuncBar2Frame/TeamButton",  "FuncBar2Frame/FriendButton", "FuncBar2Frame/GuildButton",
    "FuncBar2Frame/ItemButton",  "FuncBar2Frame/SysButton",    "FuncBar2Frame/HomeInfoBtn",
    "FuncBar2Frame/BackHomeBtn", "FuncBar2Frame/BuildBagBtn",  "FuncBar2Frame/FunctionBtn4",
    "FuncBar2Frame/FunctionBtn5", "FuncBar2Frame/FunctionBG1", "FuncBar2Frame/FunctionBG2",
    "FuncBar2Frame/FunctionBG3"};

// Core, Hero, SubState and GameState fetch fresh values on each call. SubState and GameState read
// 0 when there is no state manager.
IGameCore* Core() { return GetGlobalGameCore(); }
IHero* Hero() { return Core()->GetHero(); }
int32_t SubState() {
    IGameStateMgr* state = Core()->GetStateMgr();
    return state ? state->GetSubState() : 0;
}
int32_t GameState() {
    IGameStateMgr* state = Core()->GetStateMgr();
    return state ? state->GetState() : 0;
}
// SetVisible and SetEnabled skip a null window, so a button missing from the layout is quietly
// ignored everywhere below.
void SetVisible(CEGUI::Window* window, bool visible) {
    if (window)
        window->setVisible(visible);
}
void SetEnabled(CEGUI::Window* window, bool enabled) {
    if (window)
        window->setEnabled(enabled);
}
}  // namespace

// Creates the frame from its layout and wires every handler; each later method depends on the
// window slots filled here.
bool CFuncBarFrame2::Create(const wchar_t* layoutName) {
    // If the base layout fails to load, nothing is looked up or subscribed, and false is returned.
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Slots are filled in kNames order; any later W(button) access reads one of these slots.
    for (int i = 0; i < kCount; ++i)
        m_pWnd[i] = GetChildWindow(kNames[i]);

    using Handler = bool (CFuncBarFrame2::*)(const CEGUI::EventArgs&);
    // Each path is paired with the member function to run on a mouse click. Some of these paths
    // are not in kNames, so their windows are only fetched here.
    const std::pair<const char*, Handler> clicks[] = {
        {"FuncBar2Frame/BuildBagBtn", &CFuncBarFrame2::OnBuildBagClicked},
        {"FuncBar2Frame/HomeButton", &CFuncBarFrame2::OnHomeMenuClicked},
        {"FuncBar2Frame/HomeInfoBtn", &CFuncBarFrame2::OnHomeClicked},
        {"FuncBar2Frame/BackHomeBtn", &CFuncBarFrame2::OnBackHomeClicked},
        {"FuncBar2Frame/ResourceSearchBtn", &CFuncBarFrame2::OnResourceSearchClicked},
        {"FuncBar2Frame/BagButton", &CFuncBarFrame2::OnBagClicked},
        {"FuncBar2Frame/SkillButton", &CFuncBarFrame2::OnSkillClicked},
        {"FuncBar2Frame/QuestButton", &CFuncBarFrame2::OnQuestClicked},
        {"FuncBar2Frame/TradeButton", &CFuncBarFrame2::OnTradeMenuClicked},
        {"FuncBar2Frame/FunctionBtn4", &CFuncBarFrame2::OnPlayerTradeClicked},
        {"FuncBar2Frame/FunctionBtn5", &CFuncBarFrame2::OnStallClicked},
        {"FuncBar2Frame/TeamButton", &CFuncBarFrame2::OnTeamClicked},
        {"FuncBar2Frame/FriendButton", &CFuncBarFrame2::OnFriendClicked},
        {"FuncBar2Frame/GuildButton", &CFuncBarFrame2::OnGuildClicked},
        {"FuncBar2Frame/InfoButton", &CFuncBarFrame2::OnInfoMenuClicked},
        {"FuncBar2Frame/FunctionBtn10", &CFuncBarFrame2::OnActivityClicked},
        {"FuncBar2Frame/FunctionBtn12", &CFuncBarFrame2::OnTeamSetupClicked},
        {"FuncBar2Frame/FunctionBtn13", &CFuncBarFrame2::OnMountClicked},
        {"FuncBar2Frame/ItemButton", &CFuncBarFrame2::OnPersonalShopClicked},
        {"FuncBar2Frame/SysButton", &CFuncBarFrame2::OnSystemClicked}};
    // A path missing from the layout gets no subscription and no error; the connection is kept
    // through AddConnection.
    for (const auto& [path, handler] : clicks)
        if (CEGUI::Window* button = GetChildWindow(path))
            AddConnection(button->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(handler, this)));
    // Buttons of the info panel that only open or close a window.
    const std::pair<const char*, const wchar_t*> toggles[] = {
        {"FuncBar2Frame/FunctionBtn6", L"PlayerInfoFrame"}, {"FuncBar2Frame/FunctionBtn7", L"PetInfoFrame"},
        {"FuncBar2Frame/FunctionBtn8", L"TopFrame"},        {"FuncBar2Frame/FunctionBtn9", L"MagicCardFrame"},
        {"FuncBar2Frame/FunctionBtn11", L"AchievementFrame"}};
    // One handler serves all five panel buttons: each lambda captures its own frame name and
    // passes it to OnPanelToggleClicked.
    for (const auto& [path, frame] : toggles)
        if (CEGUI::Window* button = GetChildWindow(path))
            AddConnection(button->subscribeEvent(
                CEGUI::Window::EventMouseClick,
                CEGUI::Event::Subscriber([this, name = frame](const CEGUI::EventArgs& args) {
                    return OnPanelToggleClicked(args, name);
                })));
    // A panel hides itself when it loses activation, so clicking elsewhere closes an open panel.
    for (Button panel : {kPanelHome, kPanelTrade, kPanelInfo})
        if (W(panel))
            AddConnection(W(panel)->subscribeEvent(
                CEGUI::Window::EventDeactivated,
                CEGUI::Event::Subscriber(&CFuncBarFrame2::OnPanelDeactivated, this)));
    // Mouse-down on a main button runs before its click, so the other panels are already hidden
    // when the click handler toggles its own.
    for (Button b : {kHome, kBag, kSkill, kQuest, kTrade, kTeam, kFriend, kGuild, kInfo, kItem, kSys})
        if (W(b))
            AddConnection(W(b)->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                               CEGUI::Event::Subscriber(&CFuncBarFrame2::OnMainButtonDown, this)));
    // Panels start hidden; the main buttons show them on a click.
    for (Button panel : {kPanelHome, kPanelTrade, kPanelInfo})
        SetVisible(W(panel), false);
    return true;
}

// The base dialog always receives the publisher, even a null one; subscriptions are only made for
// a non-null publisher.
void CFuncBarFrame2::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // Subscribes once per id in kSubscribed, so the 30 ids arrive in OnMessage.
    for (uint32_t id : kSubscribed)
        publisher->Subscribe(id, this);
}

// Puts every main button back to enabled and not flashing, undoing alarms and the bag lock set by
// the stall button.
void CFuncBarFrame2::ResetContent() {
    for (Button b : {kHome, kBag, kSkill, kQuest, kTrade, kTeam, kFriend, kGuild, kInfo, kItem, kSys}) {
        SetEnabled(W(b), true);
        SetAlarm(W(b), false);
    }
}

// Opens a closed frame or closes an open one through the window manager; with no manager it does
// nothing.
void CFuncBarFrame2::Toggle(const wchar_t* name) {
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(name);
}

// Question boxes share the same extra arguments; the tag decides which branch of OnMsgBoxAnswer
// gets the answer.
void CFuncBarFrame2::AskBox(int32_t textId, uint32_t tag, const std::vector<std::wstring>& strings) {
    ShowMsgBox(textId, tag, strings, {}, 3);
}

// --- Panels ----------------------------------------------------------------------------------

bool CFuncBarFrame2::OnMainButtonDown(const CEGUI::EventArgs& args) {
    // Identifies which main button was pressed. Home, Info and Trade keep their own panel so that
    // its click can toggle it, while any other button hides all three.
    const auto& window = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    if (window == W(kHome)) {
        SetVisible(W(kPanelInfo), false);
        SetVisible(W(kPanelTrade), false);
    } else if (window == W(kInfo)) {
        SetVisible(W(kPanelHome), false);
        SetVisible(W(kPanelTrade), false);
    } else if (window == W(kTrade)) {
        SetVisible(W(kPanelHome), false);
        SetVisible(W(kPanelInfo), false);
    } else {
        for (Button panel : {kPanelHome, kPanelTrade, kPanelInfo})
            SetVisible(W(panel), false);
    }
    // Returns false, so the mouse-down is reported as unhandled.
    return false;
}

// The deactivated window is the panel itself, so only that panel is hidden.
bool CFuncBarFrame2::OnPanelDeactivated(const CEGUI::EventArgs& args) {
    SetVisible(static_cast<const CEGUI::WindowEventArgs&>(args).window, false);
    return true;
}

// Panel buttons are children of their panel, so hiding the parent closes the panel after its
// button is used.
void CFuncBarFrame2::HidePanelOf(const CEGUI::EventArgs& args) {
    CEGUI::Window* button = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    if (button && button->getParent())
        button->getParent()->setVisible(false);
}

// --- Main buttons ----------------------------------------------------------------------------

bool CFuncBarFrame2::OnHomeMenuClicked(const CEGUI::EventArgs& args) {
    // Only the left button toggles the home panel; other buttons return false without side
    // effects.
    if (!IsLeftButton(args))
        return false;
    if (W(kPanelHome))
        W(kPanelHome)->setVisible(!W(kPanelHome)->isVisible());
    OnGuideTargetClicked(W(kHome));
    return true;
}

bool CFuncBarFrame2::OnInfoMenuClicked(const CEGUI::EventArgs&) {
    // Opening the info panel clears its alarm. There is no left-button check here, unlike most
    // handlers.
    if (IsAlarmOn(W(kInfo)))
        SetAlarm(W(kInfo), false);
    if (W(kPanelInfo))
        W(kPanelInfo)->setVisible(!W(kPanelInfo)->isVisible());
    return true;
}

bool CFuncBarFrame2::OnTradeMenuClicked(const CEGUI::EventArgs&) {
    // While hero state flag 0x1000 is set, the trade panel stays shut and text 9113 is shown
    // instead.
    if (Hero() && (Hero()->GetStateFlags() & 0x1000)) {
        ShowText(9113);
        return true;
    }
    if (W(kPanelTrade))
        W(kPanelTrade)->setVisible(!W(kPanelTrade)->isVisible());
    return true;
}

// Toggles the item frame. OnGuideTargetClicked is told which button was used, as with the home,
// quest and team buttons.
bool CFuncBarFrame2::OnBagClicked(const CEGUI::EventArgs&) {
    Toggle(L"PlayerItemFrame");
    OnGuideTargetClicked(W(kBag));
    return true;
}

bool CFuncBarFrame2::OnSkillClicked(const CEGUI::EventArgs&) {
    // Clicking the skill button toggles its frame and clears a pending skill alarm.
    Toggle(L"PlayerSkillFrame");
    if (IsAlarmOn(W(kSkill)))
        SetAlarm(W(kSkill), false);
    return true;
}

bool CFuncBarFrame2::OnQuestClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (IsAlarmOn(W(kQuest)))
        SetAlarm(W(kQuest), false);
    // A quest hint leaves its quest id on the button (its window id): the quest log selects it.
    if (W(kQuest) && W(kQuest)->getID() != 0 && m_pWndMgr) {
        // The stored window id is narrowed to 16 bits before the quest log is told to select it.
        const auto questId = static_cast<uint16_t>(W(kQuest)->getID());
        if (auto* log = dynamic_cast<CTaskLogFrame*>(m_pWndMgr->GetDlg(L"TaskLogFrame", true))) {
            log->SetCurrentTask(questId);
            log->SelectCurrentTask();
        }
        // Clearing the id means the next click opens the quest window without selecting the same
        // quest again.
        W(kQuest)->setID(0);
    }
    Toggle(L"TaskInfoFrame");
    // The quest log follows the quest window.
    if (m_pWndMgr)
        if (auto* info = dynamic_cast<CTaskInfoFrame*>(m_pWndMgr->GetDlg(L"TaskInfoFrame", false))) {
            // After the toggle, a shown quest window also ticks and opens its log box; a hidden
            // one records its log as not shown.
            if (info->IsShown()) {
                info->TickTaskLogBox();
                info->OnShowTaskLog(CEGUI::EventArgs());
            } else {
                info->SetTaskLogShown(false);
            }
        }
    OnGuideTargetClicked(W(kQuest));
    return true;
}

bool CFuncBarFrame2::OnTeamClicked(const CEGUI::EventArgs& args) {
    // Does nothing while an arena frame is open, and also without a window manager.
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    for (const wchar_t* arena : {L"SignArenaFrame", L"FindBattlePlayerFrame", L"ChooseArenaFrame"})
        if (m_pWndMgr->IsFrameVisible(arena, false))
            return false;
    const int32_t sub = SubState();
    ITeamMgr* teams = Core()->GetTeamMgr();
    // With a nonzero sub state, the team frame is refreshed first unless it is already visible.
    if (sub != 0) {
        if (teams && !m_pWndMgr->IsFrameVisible(L"TeamFrame", false))
            teams->RefreshTeam();
        // In sub state 1, waiting applications make the team frame reappear even when it is open,
        // because it is hidden and shown rather than toggled; with none, the frame is toggled.
        if (sub == 1) {
            ITeam* team = teams ? teams->GetTeam() : nullptr;
            if (!team)
                return true;
            ITeamList* list = team->GetApplications();
            const int32_t count = list ? list->GetCount() : 0;
            if (count > 0) {
                ShowTextStr(26, {list->GetNameAt(list->GetCurrentIndex())});
                m_pWndMgr->HideFrameByName(L"TeamFrame");
                m_pWndMgr->ShowFrame(L"TeamFrame", true, true);
            } else {
                Toggle(L"TeamFrame");
            }
            // The team alarm follows the application count, e.g. 2 waiting keep it on and 0 turns
            // it off.
            SetAlarm(W(kTeam), count > 0);
        } else {
            Toggle(L"TeamFrame");
        }
        OnGuideTargetClicked(W(kTeam));
        return true;
    }
    // In sub state 0, a waiting invitation is asked about first. Otherwise the team list closes if
    // it is open, or is requested for the current map (map id 0 if there is none).
    ITeamList* invitations = teams ? teams->GetInvitations() : nullptr;
    const int32_t count = invitations ? invitations->GetCount() : 0;
    if (count > 0) {
        const int32_t index = invitations->GetCurrentIndex();
        AskBox(14, kTagTeamInvite, {invitations->GetNameAt(index)});
        // The asked index is kept for OnMsgBoxAnswer, which accepts or declines that same entry.
        m_nPendingTeamInvite = index;
        m_pWndMgr->HideFrameByName(L"TeamFrame");
    } else if (m_pWndMgr->IsFrameVisible(L"TeamListFrame", true)) {
        m_pWndMgr->HideFrameByName(L"TeamListFrame");
    } else {
        m_pWndMgr->HideFrameByName(L"TeamListFrame");
        IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
        if (teams)
            teams->RequestTeamList(0, map ? map->GetMapId() : 0);
    }
    SetAlarm(W(kTeam), count > 0);
    OnGuideTargetClicked(W(kTeam));
    return true;
}

bool CFuncBarFrame2::OnFriendClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // With no alarm the button just toggles the friend frame; the message checks below only run
    // while it flashes.
    if (!IsAlarmOn(W(kFriend))) {
        Toggle(L"FriendFrame");
        return true;
    }
    IFriendMgr* friends = Core()->GetFriendMgr();
    // A private message waits: its sender's talk opens.
    const std::vector<STRU_PRIVATE_MSG>* pending = friends ? friends->GetPendingMessages() : nullptr;
    if (pending && !pending->empty()) {
        if (KZ::CTalkWndMgr* talks = KZ::GetTalkWndMgr())
            talks->OpenTalk(pending->front().senderId, false);
        return true;
    }
    // Without pending messages or unread contacts the alarm has nothing left to report, so it is
    // cleared.
    const std::vector<uint32_t>* unread = friends ? friends->GetUnreadContacts() : nullptr;
    if (!unread || unread->empty()) {
        SetAlarm(W(kFriend), false);
        return true;
    }
    // The first unread contact's talk opens; reading it is what ends the flashing.
    if (KZ::CTalkWndMgr* talks = KZ::GetTalkWndMgr())
        talks->OpenTalk(unread->front(), false);
    return true;
}

bool CFuncBarFrame2::OnGuildClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = Hero();
    IGuildMgr* guilds = Core()->GetGuildMgr();
    // The invitation path runs only while the guild button flashes and the hero has no guild. A
    // hero below level 10 gets text 1002, the same threshold OnMessage uses before setting this
    // alarm.
    if (IsAlarmOn(W(kGuild)) && hero && !hero->IsInGuild()) {
        if (hero->GetLevel() < 10) {
            ShowText(1002);
            return true;
        }
        if (!guilds) {
            SetAlarm(W(kGuild), false);
            return true;
        }
        STRU_GUILD_BRIEF first, second;
        uint8_t flag = 1;
        // NextInvitation fills both records and the flag. The flag chooses which tag the box
        // carries, and so which guild call OnMsgBoxAnswer makes.
        if (guilds->NextInvitation(&first, &second, &flag)) {
            // Queued as (second id, first id); OnMsgBoxAnswer unpacks it in that order and pops
            // one entry for each answer.
            m_guildQueue.emplace_back(second.id, first.id);
            STRU_HINT_REQUEST request;
            request.textId = 21067;
            request.strings = {second.name, first.name};
            request.setup = &CFuncBarFrame2::SetInviteButtons;
            ShowMsgBoxRec(request, flag ? kTagGuildInvite : kTagGuildInviteAnswer, 3);
            guilds->MarkInvitationShown(second.id, flag);
        }
        // The alarm stays on while at least one invitation still waits, so each click shows the
        // next invitation.
        SetAlarm(W(kGuild), guilds->GetWaitingInvitations() >= 1);
        return true;
    }
    // A hero outside a guild with no flashing alarm only gets text 21014.
    if (!hero || !hero->IsInGuild()) {
        ShowText(21014);
        return true;
    }
    if (guilds) {
        SetAlarm(W(kGuild), false);
        // The guild window remembers whose guild it shows; another player's is emptied first.
        if (m_pWndMgr)
            if (auto* info = dynamic_cast<CGuildInfoFrame*>(m_pWndMgr->GetDlg(L"GuildInfoFrame", true))) {
                // A player id of -1 means the window shows no one yet, so it takes the hero's id.
                // An id of another player clears the window before it is toggled.
                if (info->GetPlayerId() == -1)
                    info->SetPlayerId(hero->GetId());
                else if (info->GetPlayerId() != static_cast<int64_t>(hero->GetId()))
                    info->ResetContent();
            }
        Toggle(L"GuildInfoFrame");
    }
    return true;
}

// Setup callback for guild invitation boxes: it replaces the two button captions. The int argument
// is not used.
void CFuncBarFrame2::SetInviteButtons(CMessageFrame* box, int32_t) {
    if (box)
        box->SetButtonTexts(box, L"同意", L"拒绝");
}

bool CFuncBarFrame2::OnPersonalShopClicked(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->GetDlg(L"PersonalShopFrame", true);
    Toggle(L"PersonalShopFrame");
    return true;
}

// Only the left button toggles the settings frame.
bool CFuncBarFrame2::OnSystemClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    Toggle(L"SettingFrame");
    return true;
}

// --- Estate buttons --------------------------------------------------------------------------

bool CFuncBarFrame2::OnHomeClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // Closes the home panel before toggling the home frame, because the button sits inside that
    // panel.
    SetVisible(W(kPanelHome), false);
    Toggle(L"HomeFrame");
    return true;
}

bool CFuncBarFrame2::OnBackHomeClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = Hero();
    // The click is ignored without a hero, or while hero state flag 0x2000 is set.
    if (!hero || (hero->GetStateFlags() & 0x2000))
        return false;
    SetVisible(W(kPanelHome), false);
    // Checks run in order, and the first that fails shows its text and stops: the cell flag, game
    // states 1 and 5, CanGoHome, then the camp or home lock. A pending hero action is cancelled
    // before CanGoHome is asked.
    if (!hero->HasCellFlag(0x4000)) {
        ShowText(9054);
        return true;
    }
    if (IGameStateMgr* state = Core()->GetStateMgr()) {
        if (state->GetState() == 1) {
            ShowText(12052);
            return true;
        }
        if (state->GetState() == 5) {
            ShowText(6055);
            return true;
        }
        if (hero->HasPendingAction())
            hero->CancelPendingAction();
        if (!state->CanGoHome()) {
            ShowText(1079);
            return true;
        }
    }
    if (hero->IsCampRestricted() || hero->IsHomeLocked()) {
        ShowText(21053);
        return true;
    }
    if (!hero->IsAtHome()) {
        const uint32_t now = GetTickCount();
        // Requests less than 1000 ms apart are dropped. The unsigned subtraction still works when
        // the tick counter wraps: last 0xFFFFFF00 and now 0x100 give 512, so the request is
        // dropped.
        if (m_bGoHomeSent && now - m_dwLastGoHome < 1000)
            return false;
        m_bGoHomeSent = true;
        m_dwLastGoHome = now;
        if (IHome* home = Core()->GetHome())
            home->GoHome(hero->GetId());
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"HomeFrame");
    }
    // Re-enables the bag button that OnStallClicked disables; this runs even when the hero is
    // already home.
    SetEnabled(W(kBag), true);
    return true;
}

bool CFuncBarFrame2::OnResourceSearchClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    Toggle(L"ResourceSearchFrame");
    OnGuideTargetClicked(GetChildWindow("FuncBar2Frame/ResourceSearchBtn"));
    return true;
}

bool CFuncBarFrame2::OnBuildBagClicked(const CEGUI::EventArgs&) {
    IHero* hero = Hero();
    if (!hero)
        return false;
    // Away from home, or while placing on a cell, a notice box is shown and the build bag frame
    // stays closed.
    if (!hero->IsAtHome()) {
        ShowMsgBoxNoArgs(7009, kTagBuildBagNotice);
        return false;
    }
    if (hero->IsPlacingOnCell()) {
        ShowMsgBoxNoArgs(7013, kTagBuildBagNotice);
        return false;
    }
    // The frame is shown only when the window manager can supply the dialog.
    if (!m_pWndMgr || !m_pWndMgr->GetDlg(L"BuildBagFrame", true))
        return false;
    m_pWndMgr->ShowFrame(L"BuildBagFrame", true, false);
    return true;
}

// --- Panel buttons ---------------------------------------------------------------------------

bool CFuncBarFrame2::OnPlayerTradeClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // Every panel button closes its panel and, where shown here, cancels a pending hero action
    // before it acts.
    HidePanelOf(args);
    IHero* hero = Hero();
    if (hero && hero->HasPendingAction())
        hero->CancelPendingAction();
    IGameStateMgr* state = Core()->GetStateMgr();
    // When permission 43 reads 255, a trade is refused straight away instead of changing the
    // cursor.
    if (state && state->QueryPermission(43) == 255) {
        if (ITradeMgr* trade = Core()->GetTradeMgr())
            trade->RefuseTrade(0, 0x300000D9);
        return true;
    }
    if (m_pGuiMgr)
        m_pGuiMgr->SetCursorType(11);
    return true;
}

bool CFuncBarFrame2::OnStallClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    HidePanelOf(args);
    IHero* hero = Hero();
    if (hero && hero->HasPendingAction())
        hero->CancelPendingAction();
    if (!m_pWndMgr)
        return true;
    // Opening the stall resets the bazaar mode, closes the item and pet frames, and disables the
    // bag, the arena OK button and the pet fight switch. Of these, this file re-enables only the
    // bag, in OnBackHomeClicked and ResetContent.
    if (auto* bazaar = dynamic_cast<CBazaarFrame*>(m_pWndMgr->GetDlg(L"BazaarFrame", true)))
        bazaar->m_byMode = 0;
    m_pWndMgr->ShowFrame(L"BazaarFrame", true, true);
    m_pWndMgr->HideFrameByName(L"PlayerItemFrame");
    m_pWndMgr->HideFrameByName(L"PetInfoFrame");
    SetEnabled(W(kBag), false);
    // While the stall is set up the arena and the pet actions wait.
    if (CBaseDlg* arena = m_pWndMgr->GetDlg(L"ArenaFrame", true))
        SetEnabled(arena->GetChildWindow("ArenaFrame/OkButton"), false);
    if (auto* pets = dynamic_cast<CPetInfoFrame*>(m_pWndMgr->GetDlg(L"PetInfoFrame", true)))
        pets->SetFightSwitchEnabled(false);
    return true;
}

bool CFuncBarFrame2::OnPanelToggleClicked(const CEGUI::EventArgs& args, const wchar_t* frame) {
    if (!IsLeftButton(args))
        return false;
    HidePanelOf(args);
    Toggle(frame);
    // The pet window opens with its extension panel beside it.
    if (std::wcscmp(frame, L"PetInfoFrame") == 0 && m_pWndMgr)
        if (auto* pets = dynamic_cast<CPetInfoFrame*>(m_pWndMgr->GetDlg(frame, true)))
            pets->OnPetExtClick(args);
    return true;
}

bool CFuncBarFrame2::OnActivityClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    HidePanelOf(args);
    // Activity data is refreshed only when the frame is about to open, not when the click closes
    // it.
    if (m_pWndMgr && !m_pWndMgr->IsFrameVisible(L"ActivityFrame", false))
        if (IActivityMgr* activities = Core()->GetActivityMgr())
            activities->Refresh();
    Toggle(L"ActivityFrame");
    return true;
}

bool CFuncBarFrame2::OnTeamSetupClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    HidePanelOf(args);
    // Game state 1 picks the popup team frame; any other state picks the tactic frame. A nonzero
    // sub state also refreshes the team.
    Toggle(GameState() == 1 ? L"PopupCurTeamFrame" : L"TeamTacticFrame");
    if (SubState() != 0)
        if (ITeamMgr* teams = Core()->GetTeamMgr())
            teams->RefreshTeam();
    return true;
}

bool CFuncBarFrame2::OnMountClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    HidePanelOf(args);
    // Selects tab 3 of the player info frame before the car frame is toggled.
    if (m_pWndMgr)
        if (auto* info = dynamic_cast<CPlayerInfoFrame*>(m_pWndMgr->GetDlg(L"PlayerInfoFrame", true)))
            info->SelectTab(3);
    Toggle(L"CarInfoFrame");
    return true;
}

// With editing false, every listed button and the bag are shown and all three panels are hidden.
void CFuncBarFrame2::RefreshForHomeEdit() {
    const bool editing = false;
    for (Button b : {kHome, kHomeInfo, kInfo, kQuest, kTrade, kBackHome, kItem, kSkill, kSys, kTeam, kFriend, kGuild})
        SetVisible(W(b), !editing);
    SetVisible(W(kBag), true);
    for (Button panel : {kPanelHome, kPanelTrade, kPanelInfo})
        SetVisible(W(panel), false);
}

// --- Messages --------------------------------------------------------------------------------

void CFuncBarFrame2::OnBattleBegin() {
    // The two function buttons are locked for the battle and unlocked by OnBattleEnd.
    SetEnabled(W(kFunc4), false);
    SetEnabled(W(kFunc5), false);
    ITeamMgr* teams = Core()->GetTeamMgr();
    ITeamList* invitations = teams ? teams->GetInvitations() : nullptr;
    // An invitation marked as pending (not -1) is declined when a battle starts.
    if (invitations && invitations->GetPendingInvite() != -1)
        teams->DeclineInviteAt(invitations->GetPendingInvite());
}

void CFuncBarFrame2::OnBattleEnd() {
    SetEnabled(W(kFunc4), true);
    SetEnabled(W(kFunc5), true);
    ITeamMgr* teams = Core()->GetTeamMgr();
    if (!teams)
        return;
    // Counts invitations in sub state 0 or applications in sub state 1; any other sub state counts
    // 0. The alarm is only turned on here, never cleared.
    int32_t count = 0;
    const int32_t sub = SubState();
    if (sub == 0) {
        if (ITeamList* invitations = teams->GetInvitations())
            count = invitations->GetCount();
    } else if (sub == 1) {
        if (ITeam* team = teams->GetTeam())
            if (ITeamList* applications = team->GetApplications())
                count = applications->GetCount();
    }
    if (count > 0)
        SetAlarm(W(kTeam), true);
}

// Hides the guild window and clears its content, so the next open starts empty.
void CFuncBarFrame2::CloseGuildInfo() {
    if (!m_pWndMgr)
        return;
    m_pWndMgr->HideFrameByName(L"GuildInfoFrame");
    if (CBaseDlg* info = m_pWndMgr->GetDlg(L"GuildInfoFrame", true))
        info->ResetContent();
}

void CFuncBarFrame2::OnGuildMemberChanged(const void* data) {
    const auto* notice = static_cast<const STRU_GUILD_NOTICE*>(data);
    IGuildMgr* guilds = Core()->GetGuildMgr();
    // Notices for an unknown member are dropped.
    IGuildMember* member = guilds ? guilds->GetMember(notice->secondId) : nullptr;
    if (!member)
        return;
    const wchar_t* title = member->IsChief() ? L"族长" : member->IsViceChief() ? L"副族长" : nullptr;
    const uint32_t heroId = Hero() ? Hero()->GetId() : 0;
    // When both ids match, only kind 0 for a chief or vice-chief is announced: one text for the
    // hero and another, naming the member, for anyone else.
    if (notice->firstId == notice->secondId) {
        if (notice->kind != 0 || !title)
            return;
        if (notice->secondId == heroId)
            ShowTextStr(21008, {title});
        else
            ShowTextStr(21009, {member->GetName(), title});
        return;
    }
    // Between two members, kinds 0, 0x10 and 0x20 each have their own text; other kinds show
    // nothing.
    switch (notice->kind) {
    case 0: ShowTextStr(21310, {member->GetName()}); break;
    case 0x10: ShowTextStr(21305, {member->GetName(), L"副族长"}); break;
    case 0x20: ShowTextStr(21306, {member->GetName()}); break;
    default: break;
    }
}

void CFuncBarFrame2::OnMsgBoxAnswer(uint32_t tag, uint32_t answer) {
    ITeamMgr* teams = Core()->GetTeamMgr();
    switch (tag) {
    case kTagTeamInvite:
        if (SubState() != 0) {
            // The hero joined a team meanwhile: the invitation no longer waits.
            SetAlarm(W(kTeam), false);
            return;
        }
        // Accepting also hides the team head frame and clears the alarm; declining leaves the
        // alarm as it was.
        if (answer == MSGBOX_ANSWER_OK) {
            if (m_pWndMgr)
                m_pWndMgr->HideFrameByName(L"TeamHeadFrame");
            if (teams)
                teams->AcceptInviteAt(m_nPendingTeamInvite);
            SetAlarm(W(kTeam), false);
        } else if (teams) {
            teams->DeclineInviteAt(m_nPendingTeamInvite);
        }
        return;
    case kTagShowTeam:
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"TeamFrame", true, true);
        return;
    case kTagTradeRequest: {
        ITradeMgr* trade = Core()->GetTradeMgr();
        if (!trade)
            return;
        // Accepting clears the trade alarm. Refusing turns it back on while other trade requests
        // still wait.
        if (answer == MSGBOX_ANSWER_OK) {
            trade->AcceptTrade(0, 0);
            SetAlarm(W(kFunc4), false);
        } else {
            trade->RefuseTrade(0, 0x300000D9);
            if (trade->GetPendingRequests() > 0)
                SetAlarm(W(kFunc4), true);
        }
        return;
    }
    case kTagGuildInvite:
    case kTagGuildInviteAnswer: {
        // An answer with an empty queue is ignored; otherwise the oldest entry is consumed, in the
        // order the boxes were opened.
        if (m_guildQueue.empty())
            return;
        // The queue keeps (second record's id, first record's id); the guild manager is answered
        // with the records in their own order, first then second.
        const auto [second, first] = m_guildQueue.front();
        m_guildQueue.pop_front();
        IGuildMgr* guilds = Core()->GetGuildMgr();
        if (!guilds)
            return;
        // The answer tag passes the yes/no choice to a single call; the plain invitation tag picks
        // between accept and decline.
        if (tag == kTagGuildInviteAnswer)
            guilds->AnswerInvitation(first, second, answer == MSGBOX_ANSWER_OK);
        else if (answer == MSGBOX_ANSWER_OK)
            guilds->AcceptInvitation(first, second);
        else
            guilds->DeclineInvitation(first, second);
        return;
    }
    case kTagServerQuestion:
        if (answer == MSGBOX_ANSWER_OK)
            Core()->AnswerServerQuestion();
        return;
    default:
        return;
    }
}

// The inviter's name becomes a notice bubble in the team column; the team button blinks.
void CFuncBarFrame2::OnTeamInvite(const wchar_t* inviter, uint32_t heroId) {
    // The notice is built in 768 characters: the name gets what the rest of the text leaves.
    constexpr size_t kNoticeChars = 768, kNameChars = kNoticeChars - 6;
    // A null inviter skips the bubble, but the team alarm is still set.
    if (inviter) {
        size_t length = 0;
        // The name is cut at 762 characters: a 1000-character name keeps its first 762, while a
        // 10-character name keeps all 10.
        while (length < kNameChars && inviter[length])
            ++length;
        const std::wstring notice = std::wstring(inviter, length) + L"邀请你入队";
        CGuiMgr* gui = CGuiMgr::GetInstance();
        if (gui && gui->GetFriendBlebMgr())
            gui->GetFriendBlebMgr()->AddNotice(heroId, notice, 0xFFFFC166, 1);
    }
    SetAlarm(W(kTeam), true);
}

void CFuncBarFrame2::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base dialog sees every message first; this frame only reacts once it has been created.
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    // Both readings of the parameters are prepared up front; each case uses the one its message
    // carries, and notice is only read after a null check.
    const auto result = static_cast<uint32_t>(wParam);
    const auto* notice = reinterpret_cast<const STRU_GUILD_NOTICE*>(lParam);
    IHero* hero = Hero();
    const uint32_t heroId = hero ? hero->GetId() : 0;
    switch (id) {
    case kMsgHomeButtons:
        SetVisible(W(kHomeInfo), true);
        // The back-home button is hidden only when the game state is not 9 and the hero is at
        // home. For example, a hero at home in state 9 still sees it.
        SetVisible(W(kBackHome), !(GameState() != 9 && hero && hero->IsAtHome()));
        break;
    case kMsgBattleBegin: OnBattleBegin(); break;
    case kMsgBattleEnd: OnBattleEnd(); break;
    case kMsgTradeWaits: SetAlarm(W(kFunc4), true); break;
    case kMsgTeamInvite: OnTeamInvite(reinterpret_cast<const wchar_t*>(lParam), heroId); break;
    case kMsgTeamWaits: SetAlarm(W(kTeam), true); break;
    case kMsgTeamJoined:
        if (wParam == heroId && m_pWndMgr && !m_pWndMgr->IsFrameVisible(L"TeamHeadFrame", false))
            m_pWndMgr->ShowFrame(L"TeamHeadFrame", true, true);
        break;
    case MSG_MSGBOX_ANSWER:
        // After one answer is handled, the frame unsubscribes from answer messages.
        OnMsgBoxAnswer(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        break;
    case kMsgServerQuestion:
        ShowMsgBoxNoArgs(9062, kTagServerQuestion);
        break;
    // A result of kResultOk shows text 21081; any other result is itself shown as the text id.
    case 0x200C9A: ShowText(result == kResultOk ? 21081 : result); break;
    case 0x200C9E:
        if (result != kResultOk) {
            ShowText(result);
        } else {
            ShowText(21082);
            CloseGuildInfo();
        }
        break;
    case 0x200C9F:
        if (notice)
            ShowTextStr(21013, {notice->firstName});
        break;
    case 0x200CA1:
        if (notice) {
            ShowTextStr(21309, {notice->secondName, notice->firstName});
            // Being removed closes the guild window only when the hero is the member named second.
            if (notice->secondId == heroId)
                CloseGuildInfo();
        }
        break;
    case 0x200CA2:
        if (result != kResultOk) {
            ShowText(result);
        } else if (hero && hero->IsInGuild()) {
            if (IGuildMgr* guilds = Core()->GetGuildMgr())
                ShowTextStr(21031, {guilds->GetGuildName()});
        }
        break;
    case 0x200CA3:
        if (notice)
            ShowTextStr(21032, {notice->firstName});
        break;
    case 0x200CA4:
        // Here firstId carries the result code, and success closes the guild window.
        if (notice && notice->firstId == kResultOk)
            CloseGuildInfo();
        break;
    case 0x200CA5:
        if (notice) {
            ShowTextStr(21304, {notice->firstName});
            if (notice->firstId == heroId) {
                // When the hero is the named member, making in the guild home is ended if its
                // frame is open, then the guild window is closed.
                if (hero && hero->IsInGuildHome() && m_pWndMgr && m_pWndMgr->IsFrameVisible(L"MakingFrame", false)) {
                    m_pWndMgr->HideFrameByName(L"MakingFrame");
                    if (ITaskDataMgr* tasks = Core()->GetTaskHost() ? Core()->GetTaskHost()->GetTaskDataMgr() : nullptr)
                        tasks->EndGuildMaking();
                }
                CloseGuildInfo();
            }
        }
        break;
    case 0x200CA6:
    case 0x200CE3:
        if (result != kResultOk)
            ShowText(result);
        break;
    case 0x200CA7:
    case 0x200CE2:
        // The guild alarm is only raised for heroes at level 10 or above.
        if (hero && hero->GetLevel() >= 10)
            SetAlarm(W(kGuild), true);
        break;
    case 0x200CA9:
        if (notice)
            OnGuildMemberChanged(notice);
        break;
    case 0x200CAA:
        // Notices about the hero himself are skipped, and contacts already in the friend list get
        // no text.
        if (notice && notice->firstId != heroId) {
            IFriendMgr* friends = Core()->GetFriendMgr();
            if (!friends || !friends->FindFriend(notice->firstId))
                ShowTextStr(3001, {notice->firstName});
        }
        break;
    case 0x200CAB:
        if (notice) {
            IFriendMgr* friends = Core()->GetFriendMgr();
            if (!friends || !friends->FindFriend(notice->firstId))
                ShowTextStr(3002, {notice->firstName});
        }
        break;
    case 0x200CC6:
        if (m_pWndMgr)
            if (CBaseDlg* battle = m_pWndMgr->GetDlg(L"GuildBattleInfo", true))
                if (!battle->IsShown())
                    battle->OnMessage(id, wParam, lParam);
        break;
    case 0x200E31: {
        // Layout read from lParam: two ints and a byte, where -1 in a or b and 255 in c mean no
        // value.
        struct Record {
            int32_t a;
            int32_t b;
            uint8_t c;
        };
        const auto* rec = reinterpret_cast<const Record*>(lParam);
        if (!rec || rec->b == -1)
            break;
        // Numbers are b, then a when set, then c with 255 read as 0. For example, a=-1, b=5, c=255
        // gives {5, 0} with text 9086, and a=2, b=5, c=3 gives {5, 2, 3} with text 9079.
        std::vector<int32_t> numbers{rec->b};
        if (rec->a != -1)
            numbers.push_back(rec->a);
        numbers.push_back(rec->c == 255 ? 0 : rec->c);
        ShowTextInt(rec->a == -1 ? 9086 : 9079, numbers);
        break;
    }
    default:
        break;
    }
}

}  // namespace KZ
