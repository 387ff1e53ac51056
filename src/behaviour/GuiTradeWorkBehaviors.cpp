/*
 * Implements four small game states: the pageant, a trade between players, work, and a session
 * with an NPC. Each OnEnter runs the base entry first and then shows, creates or closes its own
 * windows; trade and session also undo part of that in OnLeave. Every OnGameMessage first offers
 * the message to RouteItemGain, so item gains and gift notices are handled alike in all four. The
 * session alone keeps state: the shop id its last shop message opened, and its mouse handler walks
 * the hero only at one step the state manager reports.
 */
#include "behaviour/GuiTradeWorkBehaviors.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/Edition.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "behaviour/StateHelpers.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/chat/ChatFrame.h"
#include "frames/trade/ShopFrame.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {
// The game message that carries a trade result; its wParam is the hint id to show.
constexpr uint32_t kTradeResultMsg = 0x200464;
// A result wParam equal to this shows no hint.
constexpr uintptr_t kNoHint = 0x80000000u;

void ShowModeless(CGuiMgr* mgr, const wchar_t* name) {
    if (CWndMgr* wnd = mgr->GetWndMgr())
        wnd->ShowFrame(name, true, true);
}

// The :: qualifier is needed because this overload hides the global PutHeldItemBack inside the
// namespace.
void PutHeldItemBack(CGuiMgr*) { ::PutHeldItemBack(); }

// The item gains go to the chat and the gift notice shows, as in every state.
bool RouteItemGain(CGuiStateBehavior* self, uint32_t id, MsgValue wParam, MsgValue lParam) {
    // True means the message was consumed, so callers return at once.
    if (id == MSG_20043B)
        self->OnChatMessage(wParam, lParam);
    else if (id == MSG_GIFT_NOTICE)
        ShowGiftNotice(wParam, lParam);
    else
        return false;
    return true;
}
}  // namespace

// Only item gains and gift notices are handled in the pageant; every other message is dropped.
void CGuiPageantBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    RouteItemGain(this, id, wParam, lParam);
}

void CGuiPageantBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    CWndMgr* wnd = mgr->GetWndMgr();
    if (!wnd)
        return;
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core->GetHero();
    // The head frame shows only outside any estate, or when there is no hero yet.
    if (!hero || (!hero->IsInOwnHome() && !hero->IsInOtherHome()))
        ShowModeless(mgr, L"HeadFrame");
    ShowModeless(mgr, L"ChatFaceFrame");
    CloseFrameByName(L"ChatFaceFrame");
    for (const wchar_t* name : {L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar2Frame", L"FuncBar3Frame", L"FastkeyFrame"})
        ShowModeless(mgr, name);
    // Passing true creates these dialogs when missing, but they are not shown.
    wnd->GetDlg(L"ChooseMsgFrame", true);
    wnd->GetDlg(L"VideoChatFrame", true);
    IGameStateMgr* state = core->GetStateMgr();
    // A sub-state of 0, or no state manager, leaves the team head frame as it was.
    if (state && state->GetSubState() != 0)
        ShowModeless(mgr, L"TeamHeadFrame");
    // A duel state of -1 means no duel, so the duel frame is closed.
    if (!hero || hero->GetDuelState() == -1)
        CloseFrameByName(L"DuelFrame");
    else
        ShowModeless(mgr, L"DuelFrame");
    ShowModeless(mgr, L"SysBlebFrame");
    ShowModeless(mgr, L"BuffFrame");
    // The friend frame is shown again only if its root window was already visible.
    if (CBaseDlg* friends = wnd->GetDlg(L"FriendFrame", true))
        if (friends->GetRootWindow() && friends->GetRootWindow()->isVisible())
            ShowModeless(mgr, L"FriendFrame");
    // A chat popped out into its own window stays there.
    auto* chat = dynamic_cast<KZ::CChatFrame*>(wnd->GetDlg(L"ChatFrame", true));
    if (chat && !chat->IsPoppedOut())
        ShowModeless(mgr, L"ChatFrame");
    for (const wchar_t* name : {L"ChatInputFrame", L"RollMsgFrame", L"RollHelpMsgFrame"})
        ShowModeless(mgr, name);
    CloseFrameByName(L"GuildHeaderFrame");
    ShowModeless(mgr, L"AdvertiFrame");
}

void CGuiTradeBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Item gains are tried first. For a trade result, kNoHint returns early and leaves the trade
    // frame open. Any other value shows that hint and closes the trade frame.
    if (RouteItemGain(this, id, wParam, lParam) || id != kTradeResultMsg || wParam == kNoHint)
        return;
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(static_cast<uint32_t>(wParam));
    CloseFrameByName(L"TradeFrame");
}

namespace {
// The earlier edition's trade takes these buttons away while it lasts.
void EnableEarlyTradeButtons(bool enabled) {
    static const char* const kButtons[] = {
        "FuncBar1Frame/Ranch",      "FuncBar2Frame/InfoButton",  "FuncBar2Frame/SkillButton",
        "FuncBar2Frame/BagButton",  "FuncBar2Frame/TradeButton", "FuncBar2Frame/TeamButton",
        "FuncBar2Frame/QuestButton", "FuncBar2Frame/FriendButton", "FuncBar2Frame/SysButton",
        "FuncBar2Frame/BazaarButton"};
    // Buttons the toolkit cannot find are skipped.
    for (const char* name : kButtons)
        if (CEGUI::Window* button = LookupGuiWindow(name))
            button->setEnabled(enabled);
}
}  // namespace

void CGuiTradeBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    CWndMgr* wnd = mgr->GetWndMgr();
    if (!wnd)
        return;
    wnd->GetDlg(L"FuncBar2Frame", true);
    // Opening the trade puts the held item back and ends any automatic battle, so neither carries
    // into the trade.
    wnd->ShowFrame(L"TradeFrame", true, false);
    PutHeldItemBack(mgr);
    EndAutoBattle();
    CloseFrameByName(L"DuelFrame");
    if (Ombrel::IsEarlyEdition()) {
        // FuncBar1Frame is created first, so its Ranch button exists before it is disabled.
        wnd->GetDlg(L"FuncBar1Frame", true);
        EnableEarlyTradeButtons(false);
    }
}

void CGuiTradeBehavior::OnLeave(CGuiMgr* mgr) {
    CGuiStateBehavior::OnLeave(mgr);
    // The buttons are enabled again only in the early edition, the one that disabled them on
    // entry.
    if (Ombrel::IsEarlyEdition())
        EnableEarlyTradeButtons(true);
    // Waiting team business may have arrived during the trade, so the team button's alarm is
    // checked on leaving.
    AlarmTeamButtonIfWaiting();
}

void CGuiWorkBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    RouteItemGain(this, id, wParam, lParam);
}

void CGuiWorkBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    EndAutoBattle();
    ShowModeless(mgr, L"RollMsgFrame");
}

// ---- session with an NPC ----

namespace {
constexpr uint32_t kShopResultMsg = 0x20042A;
// The state manager's step at which a click walks the hero and moves the session on.
constexpr int32_t kSessionWalkStep = 14;
// The message-box tag that asks whether to discard the held item; DiscardPickedItem uses the same
// value.
constexpr uint32_t kDiscardTag = 2;
}  // namespace

void CGuiSessionBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (RouteItemGain(this, id, wParam, lParam))
        return;
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    if (id == kShopResultMsg) {
        // A real hint id reports the failure, and no shop opens.
        if (wParam != kNoHint) {
            if (CGuiHintMsgMgr* hints = mgr->GetHintMgr())
                hints->ShowHintNoArgs(static_cast<uint32_t>(wParam));
            return;
        }
        IGameCore* core = GetGlobalGameCore();
        IHero* hero = core->GetHero();
        // Inside the guild estate the guild shop opens instead of the NPC shop.
        if (hero && hero->IsInGuildHome()) {
            ShowModeless(mgr, L"GuildShopFrame");
            return;
        }
        CWndMgr* wnd = mgr->GetWndMgr();
        auto* shop = wnd ? dynamic_cast<KZ::CShopFrame*>(wnd->GetDlg(L"ShopFrame", true)) : nullptr;
        if (!shop)
            return;
        ITaskDataMgr* data = core->GetTaskHost() ? core->GetTaskHost()->GetTaskDataMgr() : nullptr;
        // With no task data the shop id is 0. The id is narrowed to 16 bits when stored.
        m_wOpenedShop = data ? data->GetCurrentShopId() : 0;
        shop->OpenShop(m_wOpenedShop);
        ShowModeless(mgr, L"ShopFrame");
    } else if (id == MSG_MSGBOX_ANSWER) {
        OnMsgBoxAnswer(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
    }
}

void CGuiSessionBehavior::OnMsgBoxAnswer(uint32_t tag, uint32_t answer) {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    // Only answer 2 to the discard box discards; any other answer puts the item back.
    if (tag == kDiscardTag) {
        if (answer == 2)
            DiscardPickedItem(kDiscardTag);
        else
            ::PutHeldItemBack();
    }
    // The manager stops receiving message-box answers after any answer, whatever its tag.
    if (IMessagePublisher* publisher = mgr->GetPublisher())
        publisher->Unsubscribe(MSG_MSGBOX_ANSWER, mgr);
}

void CGuiSessionBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    EndAutoBattle();
    ShowModeless(mgr, L"RollMsgFrame");
}

void CGuiSessionBehavior::OnLeave(CGuiMgr* mgr) {
    CGuiStateBehavior::OnLeave(mgr);
    if (CWndMgr* wnd = mgr->GetWndMgr())
        wnd->GetDlg(L"FuncBar2Frame", true);
}

// The sub-state is always stored; only sub-state 27 closes the player item frame and creates the
// bar.
void CGuiSessionBehavior::SetSubState(uint32_t subState) {
    m_dwSubState = subState;
    if (subState != 27)
        return;
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    if (!wnd)
        return;
    if (wnd->IsFrameVisible(L"PlayerItemFrame", false))
        CloseFrameByName(L"PlayerItemFrame");
    wnd->GetDlg(L"FuncBar2Frame", true);
}

bool CGuiSessionBehavior::OnMouseButtonDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse)
        return true;
    IGameCore* core = GetGlobalGameCore();
    IGameStateMgr* state = core->GetStateMgr();
    // With no state manager the step is -1, which never equals the walk step.
    const int32_t step = state ? state->GetStep() : -1;
    ITaskDataMgr* data = core->GetTaskHost() ? core->GetTaskHost()->GetTaskDataMgr() : nullptr;
    if (mouse->button == CEGUI::LeftButton) {
        // A left click asking about the held item, or at any other step, does nothing more. The
        // event still counts as handled.
        if (CGuiMgr::GetInstance()->AskDiscardPickedItem() || step != kSessionWalkStep)
            return true;
        WalkHeroTo(static_cast<int32_t>(mouse->position.d_x), static_cast<int32_t>(mouse->position.d_y));
        if (data)
            data->AdvanceSessionStep();
    } else if (step == kSessionWalkStep && data) {
        data->AdvanceSessionStep();
    }
    return true;
}

void CGuiSessionBehavior::WalkHeroTo(int32_t x, int32_t y) {
    CloseFrameByName(L"TooltipsFrame");
    IGameCore* core = GetGlobalGameCore();
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    IGameStateMgr* state = core->GetStateMgr();
    // A 255 answer to permission query 1 refuses the walk.
    if (!map || (state && state->QueryPermission(1) == 255))
        return;
    IMapView* view = map->GetView();
    IHero* hero = core->GetHero();
    if (!view || !hero)
        return;
    // In state 0 with sub-state 3, following the team leader stops before the hero walks alone.
    if (state && state->GetState() == 0 && state->GetSubState() == 3) {
        ITeamMgr* teams = core->GetTeamMgr();
        ITeam* team = teams ? teams->GetHeroTeam() : nullptr;
        if (team && team->IsFollowing()) {
            team->StopFollowing();
            if (hero->IsAutoBattle())
                hero->SetAutoBattle(hero->IsAutoBattle());
        }
    }
    if (hero->HasWalkHold())
        hero->ReleaseWalkHold();
    // Unlike the walking state's walk, the point is neither kept inside the view nor refused.
    int32_t cellX = 0, cellY = 0, px = 0, py = 0;
    // The same screen point gives both the target cell and the exact world point. The point is set
    // before WalkTo starts the walk.
    view->ScreenToCell(x, y, &cellX, &cellY);
    view->ScreenToWorld(x, y, &px, &py);
    hero->SetWalkPoint(px, py);
    hero->WalkTo(cellX, cellY);
    if (hero->HasPendingAction())
        hero->CancelPendingAction();
}
