/*
 * Runs the GUI for the ordinary in-world state. Game messages for trades, teams, stalls, gathering
 * and the remaining-items list are handled here and the rest go to CGuiStateBehavior. A mouse
 * press first closes any open pop-up menu, then acts by button and the map object's kind: left
 * presses walk the hero, open stalls, talk, gather and use estate elements, right presses open
 * menus or cancel a placement. m_bySceneDragMode (0 idle, 1 awaiting the first corner, 2 dragging,
 * 3 area set) is shared by the mouse handlers and RenderScene, which outlines the area.
 */
#include "behaviour/GuiNormalBehavior.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MgrMsgRecords.h"
#include "Mgr/MsgIds.h"
#include "frames/chat/ChatFrame.h"
#include "frames/common/HomeEleMenuFrame.h"
#include "frames/common/HomeMenus.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/common/MessageFrame.h"
#include "behaviour/StateHelpers.h"
#include "frames/common/NpcMenuFrame.h"
#include "frames/common/PlayerMenuFrame.h"
#include "frames/common/SmallFrames.h"
#include "Mgr/ScriptPlayer.h"
#include "moltra/Engine.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wnd/BaseDlg.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/WndMgr.h"

namespace {
// Message ids and codes as the publisher and hints use them; the trade, team, stall and gathering
// replies compare their result against kResultOk.
constexpr uint32_t kMsgAutoBattleOff = 0x2007FF;
constexpr uint32_t kMsgRemainingItems = 2639;
// Upper bound on the pairs one remaining-items part may claim; a larger count rejects the part.
constexpr uint16_t kMaxRemainingPairs = 4096;
constexpr uint32_t kMsgDoorwayClicked = 2649;
constexpr uint32_t kMsgTradeRefused = 0x200464;
constexpr uint32_t kMsgTeamJoinResult = 0x20053D;
constexpr uint32_t kMsgTeamInvite = 0x2007F2;
constexpr uint32_t kMsgTeamApply = 0x2007F4;
constexpr uint32_t kMsgPassOn = 0x2007F6;
constexpr uint32_t kMsgPassedOn = 0x2009DD;
constexpr uint32_t kMsgGatherRefused = 0x200978;
constexpr uint32_t kMsgStallSeen = 0x200BD3;
constexpr uint32_t kMsgTargetPlayer = 0x200802;
constexpr uint32_t kMsgNpcInteract = 0x2008B1;
constexpr uint32_t kResultOk = 0x80000000u;
constexpr uint32_t kSpaceKey = 57;
constexpr uint32_t kMsgElementClicked = 0x200801;

IGameCore* Core() { return GetGlobalGameCore(); }
// Sub-state of the game state manager, 0 without one; several handlers treat a nonzero sub-state
// as a separate path and take their reach from it.
int32_t SubState() {
    IGameStateMgr* state = Core()->GetStateMgr();
    return state ? state->GetSubState() : 0;
}
// Shows a hint with no arguments, doing nothing without a hint manager; some handlers pass a
// reply's result code straight in as the hint id.
void Hint(uint32_t id) {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(id);
}
CWndMgr* Wnd() { return CGuiMgr::GetInstance()->GetWndMgr(); }
// Cursor type, 0 when there is no cursor manager.
int32_t CursorType() {
    CCursorMgr* cursor = CGuiMgr::GetInstance()->GetCursorMgr();
    return cursor ? cursor->GetCursorType() : 0;
}
// An action is allowed unless the state manager answers 255; with no state manager every action is
// allowed.
bool Allowed(int32_t action) {
    IGameStateMgr* state = Core()->GetStateMgr();
    return !state || state->QueryPermission(action) != 255;
}
void CancelHeroAction(IHero* hero) {
    if (hero && hero->HasPendingAction())
        hero->CancelPendingAction();
}
// Publishes through the GUI manager's publisher with the two trailing values 0; nothing is sent
// without a publisher.
void Send(uint32_t id, uintptr_t w, uintptr_t l) {
    if (IMessagePublisher* publisher = CGuiMgr::GetInstance()->GetPublisher())
        publisher->Send(id, w, l, 0, 0);
}
}  // namespace

void CGuiNormalBehavior::RenderScene(CGuiMgr*) {
    // Drawn in modes 2 and 3 only once an end Y is set: a drag just started has end 0,0 and shows
    // nothing until the pointer moves.
    if ((m_bySceneDragMode == 2 || m_bySceneDragMode == 3) && m_nAreaEndY != 0)
        DrawAreaDiamond(m_nAreaStartX, m_nAreaStartY, m_nAreaEndX, m_nAreaEndY, m_dwAreaColour);
}

void CGuiNormalBehavior::Update(CGuiMgr* mgr, uint32_t elapsedMs) {
    CGuiStateBehavior::Update(mgr, elapsedMs);
    CWndMgr* wnd = mgr->GetWndMgr();
    if (!wnd)
        return;
    // The frames are looked up until they exist (the story windows are made on their first message);
    // afterwards the per-frame path only walks the pointers.
    const wchar_t* const names[] = {L"RollMsgFrame", L"RollHelpMsgFrame", L"PlayDramaFrame", L"LookFrame"};
    // Each pointer fills in once its window exists; a null entry is skipped by the update loop
    // below.
    for (size_t i = 0; i < 4; ++i)
        if (!m_pShownUpdates[i])
            m_pShownUpdates[i] = wnd->GetDlg(names[i], false);
    // The advert window is looked up on the first update only; if it does not exist then, it is
    // never ticked.
    if (!m_bExtraFramesFetched) {
        m_bExtraFramesFetched = true;
        m_pAdvertiFrame = wnd->GetDlg(L"AdvertiFrame", false);
    }
    for (CBaseDlg* frame : m_pShownUpdates)
        if (frame && frame->IsShown())
            frame->OnUpdate();
    // Unlike the four above, the advert window is ticked whether it is shown or not.
    if (m_pAdvertiFrame)
        m_pAdvertiFrame->OnUpdate();
}

void CGuiNormalBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    CWndMgr* wnd = mgr->GetWndMgr();
    if (!wnd)
        return;
    auto show = [wnd](const wchar_t* name) { wnd->ShowFrame(name, true, true); };
    // A script screen covers the game: of the state's windows only the look window shows.
    if (mgr->ScriptPlayer().IsScreenTextureOn()) {
        show(L"LookFrame");
        return;
    }
    IHero* hero = Core()->GetHero();
    // The head window shows only outside any estate, own or another's.
    if (!hero || (!hero->IsInOwnHome() && !hero->IsInOtherHome()))
        show(L"HeadFrame");
    // ChatFaceFrame is shown and closed again at once, so it ends hidden.
    show(L"ChatFaceFrame");
    CloseFrameByName(L"ChatFaceFrame");
    for (const wchar_t* bar : {L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar2Frame", L"FuncBar3Frame", L"FastkeyFrame"})
        show(bar);
    // Looked up but not shown, so these windows exist before their messages arrive.
    wnd->GetDlg(L"ChooseMsgFrame", true);
    wnd->GetDlg(L"VideoChatFrame", true);
    wnd->GetDlg(L"LookFrame", true);  // story pages arrive as messages
    // Team business (joining, invitations, search pages) arrives as messages before any team window opened.
    for (const wchar_t* team : {L"TeamFrame", L"TeamHeadFrame", L"TeamListFrame"})
        wnd->GetDlg(team, false);
    if (SubState() != 0)
        show(L"TeamHeadFrame");
    // A duel state of -1 closes the duel window; any other value, or no hero, shows it.
    if (hero && hero->GetDuelState() == -1)
        CloseFrameByName(L"DuelFrame");
    else
        show(L"DuelFrame");
    show(L"SysBlebFrame");
    show(L"BuffFrame");
    // The friend window is shown again only if it was already shown.
    if (CBaseDlg* friends = wnd->GetDlg(L"FriendFrame", true))
        if (friends->IsShown())
            show(L"FriendFrame");
    // A chat popped out into its own window stays there.
    auto* chat = dynamic_cast<KZ::CChatFrame*>(wnd->GetDlg(L"ChatFrame", true));
    if (chat && !chat->IsPoppedOut())
        show(L"ChatFrame");
    for (const wchar_t* name : {L"ChatInputFrame", L"RollMsgFrame", L"RollHelpMsgFrame"})
        show(name);
    CloseFrameByName(L"GuildHeaderFrame");
    show(L"AdvertiFrame");
}

void CGuiNormalBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    IHero* hero = Core()->GetHero();
    // The auto-battle-off message turns auto battle off and then still reaches the base handler
    // through the switch's default case.
    if (id == kMsgAutoBattleOff && hero)
        hero->SetAutoBattle(false);
    // wParam is cut to 32 bits before comparing with kResultOk.
    const auto w = static_cast<uint32_t>(wParam);
    CWndMgr* wnd = Wnd();
    switch (id) {
    case kMsgRemainingItems:
        OnRemainingItems(lParam);
        return;
    case kMsgTradeRefused:
        // A trade reply other than kResultOk shows that result as a hint and closes the trade
        // window; success does nothing here.
        if (w != kResultOk) {
            Hint(w);
            CloseFrameByName(L"TradeFrame");
        }
        return;
    case kMsgTeamJoinResult:
        // A team join success shows the team head window; a failure shows lParam as the hint.
        if (w == kResultOk) {
            if (wnd)
                wnd->ShowFrame(L"TeamHeadFrame", true, true);
        } else {
            Hint(static_cast<uint32_t>(lParam));
        }
        return;
    case MSG_MSGBOX_ANSWER:
        // The answer is handled once and the manager then unsubscribes, pairing with the Subscribe
        // in AskTeamInvite.
        OnMsgBoxAnswer(w, static_cast<uint32_t>(lParam));
        if (IMessagePublisher* publisher = CGuiMgr::GetInstance()->GetPublisher())
            publisher->Unsubscribe(MSG_MSGBOX_ANSWER, CGuiMgr::GetInstance());
        return;
    case kMsgTeamInvite:
        OnTeamInvite(static_cast<uint32_t>(lParam));
        return;
    case kMsgTeamApply: {
        const auto playerId = static_cast<uint32_t>(lParam);
        // A kind-54 item in the bag forbids joining a team.
        if (HeroBagHasKind54Item()) {
            Hint(4035);
            return;
        }
        if (IsOtherCamp(playerId)) {
            Hint(21103);
            return;
        }
        // The team window closes after the bag and camp checks pass; with a nonzero sub-state
        // nothing more happens, and a player already among the invitations gets hint 7 instead of
        // an application.
        CloseFrameByName(L"TeamFrame");
        if (SubState() != 0)
            return;
        ITeamMgr* teams = Core()->GetTeamMgr();
        ITeamList* invitations = teams ? teams->GetInvitations() : nullptr;
        if (invitations && invitations->Contains(playerId))
            Hint(7);
        else if (teams)
            teams->ApplyToTeam(playerId);
        return;
    }
    case kMsgPassOn:
        // Pass-on is answered with the passed-on message, lParam as its first value.
        Send(kMsgPassedOn, lParam, 0);
        return;
    case kMsgGatherRefused:
        Hint(w);
        return;
    case kMsgStallSeen:
        // A stall reply of kResultOk shows the bazaar view window; any other result becomes the
        // hint.
        if (w == kResultOk) {
            if (wnd)
                wnd->ShowFrame(L"BazaarSeeFrame", true, true);
        } else {
            Hint(w);
        }
        return;
    default:
        CGuiStateBehavior::OnGameMessage(id, wParam, lParam);
        return;
    }
}

void CGuiNormalBehavior::OnMsgBoxAnswer(uint32_t tag, uint32_t answer) {
    // The team invitation is accepted only on OK; any other answer leaves it.
    if (tag == kTagTeamInvite && answer == MSGBOX_ANSWER_OK) {
        CloseFrameByName(L"TeamHeadFrame");
        if (ITeamMgr* teams = Core()->GetTeamMgr())
            teams->AcceptInvite();
    } else if (tag == kTagDiscard) {
        CWndMgr* wnd = Wnd();
        CEGUI::CPickupCtrl* slot = wnd ? wnd->GetPickupCtrl() : nullptr;
        if (!slot)
            return;
        // A discard not confirmed puts the picked item back and empties the pickup slot; a
        // confirmed one asks the server to discard container, index and count, each narrowed,
        // container and index to one byte.
        if (answer != MSGBOX_ANSWER_OK) {
            wnd->RestorePickup();
            slot->SetPickupInfo(CEGUI::STRU_PICKUP_INFO{});
            return;
        }
        const CEGUI::STRU_PICKUP_INFO& info = slot->GetPickupInfo();
        // An index of -1 means the slot holds nothing, so no request is sent.
        if (info.index == -1)
            return;
        if (IRequestSender* sender = Core()->GetRequestSender())
            sender->RequestDiscard(static_cast<uint8_t>(info.container), static_cast<uint8_t>(info.index),
                                   static_cast<uint32_t>(info.count), 0);
    }
}

void CGuiNormalBehavior::AskTeamInvite(CGuiMgr* mgr) {
    CWndMgr* wnd = mgr->GetWndMgr();
    // With a message box already visible the invitation question is queued behind it under the
    // team tag.
    if (wnd && wnd->IsFrameVisible(L"MessageFrame", false)) {
        if (auto* box = dynamic_cast<KZ::CMessageFrame*>(wnd->GetDlg(L"MessageFrame", true))) {
            std::wstring text;
            if (CGuiHintMsgMgr* hints = mgr->GetHintMgr())
                hints->FormatHintNoArgs(text, 41);
            box->QueueMessage(box, text, 3, kTagTeamInvite, mgr);
        }
        return;
    }
    IMessagePublisher* publisher = mgr->GetPublisher();
    if (!publisher)
        return;
    // Otherwise all earlier answer subscribers are cleared before the manager subscribes, hint 41
    // is shown and the team tag is published as the message-box context.
    publisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
    publisher->Subscribe(MSG_MSGBOX_ANSWER, mgr);
    if (CGuiHintMsgMgr* hints = mgr->GetHintMgr())
        hints->ShowHintNoArgs(41);
    publisher->Send(MSG_MSGBOX_CONTEXT, 0, kTagTeamInvite, 0, 0);
}

bool CGuiNormalBehavior::IsOtherCamp(uint32_t playerId) {
    IHero* hero = Core()->GetHero();
    // Only camp-restricted heroes compare camps; an unknown player counts as the same camp, and a
    // missing own entry compares against camp 0.
    if (!hero || !hero->IsCampRestricted())
        return false;
    IPlayerMgr* players = Core()->GetPlayerMgr();
    IPlayer* player = players ? players->GetPlayer(playerId) : nullptr;
    IPlayer* self = players ? players->GetPlayer(hero->GetId()) : nullptr;
    return player && player->GetCamp() != (self ? self->GetCamp() : 0);
}

void CGuiNormalBehavior::OnRemainingItems(MsgValue lParam) {
    // Byte part count, byte part number, 16-bit pair count, then {16-bit key, 16-bit count} pairs.
    const auto* record = reinterpret_cast<const uint8_t*>(lParam);
    CWndMgr* wnd = Wnd();
    auto* list = wnd ? dynamic_cast<KZ::CRemainListFrame*>(wnd->GetDlg(L"RemainlistFrame", true)) : nullptr;
    if (!record || !list)
        return;
    const uint8_t partCount = record[0];
    const uint8_t part = record[1];
    uint16_t pairs = 0;
    // memcpy reads the 16-bit count without assuming alignment; its byte order is the machine's.
    std::memcpy(&pairs, record + 2, sizeof pairs);
    // The record carries no length: a part claiming more pairs than a game packet holds is refused
    // whole, and the list keeps what it had.
    if (pairs > kMaxRemainingPairs) {
        std::fprintf(stderr, "remaining items: part %u of %u refused, %u pairs\n", part, partCount, pairs);
        return;
    }
    // Part 1 starts a fresh list; every other part appends to what is there.
    if (part == 1)
        list->ClearItems();
    // Pair i sits at offset 4 + 4*i, key first (signed) and count after: pair 2 reads its key from
    // bytes 12–13 and its count from 14–15.
    for (uint16_t i = 0; i < pairs; ++i) {
        int16_t key = 0;
        uint16_t count = 0;
        std::memcpy(&key, record + 4 + static_cast<size_t>(i) * 4, sizeof key);
        std::memcpy(&count, record + 6 + static_cast<size_t>(i) * 4, sizeof count);
        list->AddItem(key, count);
    }
    // Only the last part, whose number equals the part count, shows the window or, if already
    // shown, keeps it on screen.
    if (part != partCount)
        return;
    if (list->IsShown())
        list->ClampToScreen();
    else
        wnd->ShowFrame(L"RemainlistFrame", true, true);
}

void CGuiNormalBehavior::OnTeamInvite(uint32_t playerId) {
    // Other-camp players get hint 21103; with a nonzero sub-state the team manager invites at
    // once, otherwise the player is asked, the id joins the invitations and the team window
    // closes.
    if (IsOtherCamp(playerId)) {
        Hint(21103);
        return;
    }
    if (SubState() != 0) {
        if (ITeamMgr* teams = Core()->GetTeamMgr())
            teams->InviteToTeam(playerId);
        return;
    }
    AskTeamInvite(CGuiMgr::GetInstance());
    if (ITeamMgr* teams = Core()->GetTeamMgr())
        if (ITeamList* invitations = teams->GetInvitations())
            invitations->Add(playerId);
    CloseFrameByName(L"TeamFrame");
}

// --- Mouse -----------------------------------------------------------------------------------

namespace {
// Non-mouse arguments return false and leave the outputs untouched; positions are truncated to
// whole pixels.
bool MousePoint(const CEGUI::EventArgs& args, int32_t* x, int32_t* y, CEGUI::MouseButton* button) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse)
        return false;
    *x = static_cast<int32_t>(mouse->position.d_x);
    *y = static_cast<int32_t>(mouse->position.d_y);
    *button = mouse->button;
    return true;
}
}  // namespace

bool CGuiNormalBehavior::OnMouseMove(const CEGUI::EventArgs& args) {
    int32_t x = 0, y = 0;
    CEGUI::MouseButton button = CEGUI::NoButton;
    if (!MousePoint(args, &x, &y, &button))
        return true;
    // An estate element attached to the cursor shows the area it would take.
    IHome* own = Core()->GetHome();
    IHomeEleMgr* ownElements = own ? own->GetEleMgr() : nullptr;
    if (IHomeElement* placed = ownElements ? ownElements->GetSelection() : nullptr) {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        uint32_t colour = 0;
        // The element gives its area in cells, converted here to screen points; without a view the
        // cell numbers stay as they are. A failed query keeps the old rectangle but resets the
        // colour.
        if (placed->GetPlacementArea(&x0, &y0, &x1, &y1, &colour)) {
            m_nAreaStartX = x0, m_nAreaStartY = y0, m_nAreaEndX = x1, m_nAreaEndY = y1;
            m_dwAreaColour = colour;
            IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
            if (IMapView* view = map ? map->GetView() : nullptr) {
                view->CellToScreen(x0, y0, &m_nAreaStartX, &m_nAreaStartY);
                view->CellToScreen(x1, y1, &m_nAreaEndX, &m_nAreaEndY);
            }
        } else {
            m_dwAreaColour = kDefaultAreaColour;
        }
        m_bySceneDragMode = 3;
        CGuiStateBehavior::OnMouseMove(args);
        return true;
    }
    // Modes 0 and 3 pass the move to the base class; the comma discards its result and returns
    // true.
    if (m_bySceneDragMode != 1 && m_bySceneDragMode != 2)
        return CGuiStateBehavior::OnMouseMove(args), true;
    // In modes 1 and 2 the end corner follows the pointer; mode 2 then only hides the tooltip.
    m_nAreaEndX = x;
    m_nAreaEndY = y;
    if (m_bySceneDragMode == 2) {
        CloseFrameByName(L"TooltipsFrame");
        return true;
    }
    // Waiting for the first corner: the tip tells the player to drag.
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr()) {
        std::wstring line;
        hints->FormatHint({}, hints->SharedNumbers(), line, 1160);
        CFormatText text;
        STRU_FORMAT_TEXT run;
        run.colour = 0xFFFAF7DD;
        text.AppendString(run, line);
        ShowTooltipFormatText(text, static_cast<float>(x), static_cast<float>(y));
    }
    return true;
}

bool CGuiNormalBehavior::OnMouseButtonDown(const CEGUI::EventArgs& args) {
    int32_t x = 0, y = 0;
    CEGUI::MouseButton button = CEGUI::NoButton;
    if (!MousePoint(args, &x, &y, &button))
        return true;
    IHero* hero = Core()->GetHero();
    // Presses are ignored in sub-state 69 and while the hero has state flag 0x2000.
    if (SubState() == 69 || (hero && (hero->GetStateFlags() & 0x2000)))
        return true;
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    // A story scene waits for the player: the press only lets the script go on.
    if (button == CEGUI::LeftButton && mgr->IsInputLocked()) {
        mgr->ClearChatBubbles();
        mgr->SkipScriptStep();
        return true;
    }
    // Every listed pop-up that is visible closes before the press is acted on, for either button.
    if (CWndMgr* wnd = mgr->GetWndMgr())
        for (const wchar_t* menu : {L"BlankMenuFrame", L"HomeEleMenuFrame", L"HomeModelMenuFrame", L"PlayerMenuFrame",
                                    L"TeamMenuFrame", L"HomeVisitorMenuFrame", L"FriendMenuFrame", L"NpcMenuFrame",
                                    L"HomePilferFrame", L"HomeMenuFrame"})
            if (wnd->IsFrameVisible(menu, false))
                CloseFrameByName(menu);
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;

    if (button == CEGUI::LeftButton) {
        // The estate element attached to the cursor is set down.
        if (mgr->OnSceneObjectClicked()) {
            ClearArea();
            SetChatInputFlag(true);
            m_bySceneDragMode = 3;
            return true;
        }
        // An item held on the cursor: the click asks whether to throw it away, it does not walk.
        if (mgr->AskDiscardPickedItem())
            return true;
        // A busy element manager or a missing map swallows the left press.
        IHome* home = SceneHome();
        IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
        if (elements && elements->IsBusy())
            return true;
        if (!map)
            return true;
        // Mode 1 makes this press the first corner: start here, end cleared, mode 2, and the sheet
        // window captures input so the release reaches this behaviour over other windows.
        if (m_bySceneDragMode == 1) {
            m_nAreaStartX = x;
            m_nAreaStartY = y;
            m_nAreaEndX = m_nAreaEndY = 0;
            m_bySceneDragMode = 2;
            if (CWndMgr* wnd = mgr->GetWndMgr())
                if (CEGUI::Window* sheet = wnd->GetSheetWindow())
                    sheet->captureInput();
            return true;
        }
        // While a drag is running further left presses are swallowed.
        if (m_bySceneDragMode == 2)
            return true;
        const STRU_MAP_OBJECT* object = map->GetObjectAt(x, y);
        // State flag 0x1000 turns object clicks off, and the press walks like a click on bare
        // ground.
        if (object && hero && !(hero->GetStateFlags() & 0x1000)) {
            switch (object->wKind) {
            // Kind 1 passes the hero's id rather than the object's; kinds 2, 3 and 4 pass the
            // object's id to the player and unit handlers.
            case 1: OnObjectEvent6(mgr, x, y, hero->GetId()); return true;
            case 2: OnPlayerClicked(mgr, x, y, object->dwId); return true;
            case 3:
            case 4: OnUnitClicked(mgr, x, y, object->dwId); return true;
            case 5:
                // Elements of the scene's own numbering are the game's to act on.
                if (!(object->dwId & 0x80000000u)) {
                    mgr->SendMsg(kMsgElementClicked, object->dwId);
                    return true;
                }
                if (OnElementClicked(mgr, x, y, object->dwId))
                    return true;
                // A refused element click walks without touching the cursor.
                WalkHeroTo(x, y);
                return true;
            default: break;
            }
        }
        // A ground click clears cursor type 9 before walking; other cursor types stay.
        if (CursorType() == 9)
            mgr->SetCursorType(0);
        WalkHeroTo(x, y);
        return true;
    }

    if (button == CEGUI::RightButton) {
        // The area clears on every right press; in modes 1 and 2 the press only cancels the drag:
        // cursor reset, mode 0, input released, tooltip closed.
        ClearArea();
        if (m_bySceneDragMode == 1 || m_bySceneDragMode == 2) {
            mgr->SetCursorType(0);
            m_bySceneDragMode = 0;
            if (CWndMgr* wnd = mgr->GetWndMgr())
                if (CEGUI::Window* sheet = wnd->GetSheetWindow())
                    sheet->releaseInput();
            CloseFrameByName(L"TooltipsFrame");
            return true;
        }
        if (CursorType() == 11 || CursorType() == 9)
            mgr->SetCursorType(0);
        IHome* home = SceneHome();
        IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
        // A placed element is cancelled before any object under the pointer is looked at.
        if (IHomeElement* placed = elements ? elements->GetSelection() : nullptr) {
            CancelPlacedElement(mgr, home, elements, placed);
            return true;
        }
        if (map && hero && !(hero->GetStateFlags() & 0x1000)) {
            const STRU_MAP_OBJECT* object = map->GetObjectAt(x, y);
            if (object) {
                switch (object->wKind) {
                case 1: OnObjectEvent9(mgr, x, y, hero->GetId()); break;
                case 2: OnPlayerRightClicked(mgr, x, y, object->dwId); break;
                case 3:
                case 4: OnUnitRightClicked(mgr, x, y, object->dwId); break;
                default: break;
                }
            }
            // The hero's own estate: its elements and its bare ground have menus.
            if (hero->IsInOwnHome()) {
                // Maps 25000 and 25011 show no element menu; bare ground opens the blank menu only
                // when the home menu mode is nonzero.
                const uint32_t mapId = map->GetMapId();
                if (object && object->wKind == 5 && mapId != 25000 && mapId != 25011)
                    mgr->ShowHomeEleMenu(object->dwId, x, y);
                else if (!object && mgr->GetHomeMenuMode() != 0)
                    mgr->ShowBlankMenu(x, y);
            }
        }
        // Any cursor left other than 0, 11 and 45 is reset and MSG_STATE_ENTERED is published.
        const int32_t cursor = CursorType();
        if (cursor != 0 && cursor != 11 && cursor != 45) {
            mgr->SetCursorType(0);
            Send(MSG_STATE_ENTERED, 0, 0);
        }
    }
    return true;
}

bool CGuiNormalBehavior::OnElementClicked(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t elementId) {
    IHero* hero = Core()->GetHero();
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    const int32_t id = static_cast<int32_t>(elementId);
    IHomeElement* element = elements ? elements->GetElement(id) : nullptr;
    // A false result makes the caller walk to the point; it comes with no element or hero, cursor
    // type 11, permission 52 refused, or a blocked or unusable element.
    if (!element || !hero || CursorType() == 11 || !Allowed(52))
        return false;
    CancelHeroAction(hero);
    const uint16_t status = element->GetStatusCode();
    if (element->IsBlocked() || !element->IsUsable())
        return false;
    int32_t cellX = 0, cellY = 0;
    element->GetCell(&cellX, &cellY);
    const std::vector<std::pair<int32_t, int32_t>> approach = element->GetApproachOffsets();
    // With cursor type 25 the hero walks to the element's cell less its first approach offset:
    // cell (10,6) and offset (1,0) give (9,6).
    if (CursorType() == 25 && !approach.empty()) {
        hero->WalkTo(cellX - approach.front().first, cellY - approach.front().second);
        return true;
    }
    enum class EAct { kNone, kShowRes, kStore, kCard } act = EAct::kNone;
    const wchar_t* window = nullptr;
    const int32_t kind = element->GetKind();
    // Kinds 5 to 7 open the resource window on any estate; other kinds are refused on another's
    // estate unless the status is 9008.
    if (kind >= 5 && kind <= 7) {
        window = L"HomeResFrame", act = EAct::kShowRes;
    } else {
        if (status != 9008 && hero->IsInOtherHome())
            return false;
        switch (kind) {
        case 1: window = L"StorehouseFrame", act = EAct::kStore; break;
        case 9: window = L"PetTrainFrame"; break;
        case 10: window = L"PetStorageFrame"; break;
        case 11: window = L"MagicCardFrame", act = EAct::kCard; break;
        // Kind 12 opens a confirmation in the element menu and still returns false, so the caller
        // walks as well.
        case 12:
            if (CWndMgr* wnd = Wnd())
                if (auto* menu = dynamic_cast<KZ::CHomeEleMenuFrame*>(wnd->GetDlg(L"HomeEleMenuFrame", true)))
                    menu->OpenConfirm(id);
            return false;
        default: return false;
        }
    }
    if (CWndMgr* wnd = Wnd()) {
        // Only the resource window is given the element id; the other windows are only looked up.
        if (auto* res = dynamic_cast<KZ::CElementTargetFrame*>(wnd->GetDlg(window, true)); res && act == EAct::kShowRes)
            res->m_nElementId = id;
    }
    ITaskDataMgr* tasks = Core()->GetTaskHost()->GetTaskDataMgr();
    int32_t standX = -1, standY = -1;
    const int32_t distance = tasks ? tasks->GetStandPlace(cellX, cellY, &standX, &standY) : -1;
    // Reach is 2 in sub-state 1 and 7 otherwise: a distance of 5 acts at once in sub-state 0 but
    // is walked to in sub-state 1. No stand place acts at once too.
    const int32_t reach = SubState() == 1 ? 2 : 7;
    if (standX == -1 || standY == -1 || (distance < reach && hero->IsReadyToAct())) {
        IMessagePublisher* publisher = Core()->GetMsgPublisher();
        if (act == EAct::kShowRes)
            ShowFrameModeless(L"HomeResFrame");
        else if (act == EAct::kStore && publisher)
            publisher->Send(MSG_200A5B, 0, 0, 0, 0);
        else if (act == EAct::kCard && publisher)
            publisher->Send(MSG_200A5F, elementId, 0, 0, 0);
        // Status 9008 also handles the doorway: while placing on a cell the click point goes to
        // the manager, otherwise the request sender asks for it.
        if (status == 9008) {
            if (hero->IsPlacingOnCell()) {
                STRU_MSG_POINT point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
                mgr->OnMessage(kMsgDoorwayClicked, 0, reinterpret_cast<uintptr_t>(&point));
            } else if (IRequestSender* sender = Core()->GetRequestSender()) {
                sender->RequestDoorway();
            }
        }
        return true;
    }
    // Out of reach in sub-state 2 shows hint 9008 and refuses, so the caller walks.
    if (SubState() == 2) {
        Hint(9008);
        return false;
    }
    // Otherwise action 8 is queued at the stand place with distance and element id, plus the click
    // point for status 9008, and the hero walks there.
    std::vector<int32_t> params{distance, id};
    if (status == 9008)
        params.insert(params.end(), {x, y});
    hero->QueueAction(8, static_cast<int16_t>(standX), static_cast<int16_t>(standY), params);
    hero->WalkTo(standX, standY);
    return true;
}

void CGuiNormalBehavior::CancelPlacedElement(CGuiMgr* mgr, IHome* home, IHomeEleMgr* elements, IHomeElement* placed) {
    CWndMgr* wnd = mgr->GetWndMgr();
    const int32_t kind = placed->GetCancelKind();
    // A worker element goes back into the bag slot the worker choice took it from.
    if (kind == 1 || kind == 2 || kind == 5) {
        auto* worker = wnd ? dynamic_cast<KZ::CChooseWorkerFrame*>(wnd->GetDlg(L"ChooseWorkerFrame", true)) : nullptr;
        IHero* hero = Core()->GetHero();
        IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
        if (IBag* bag = bags && worker ? bags->GetBag(2) : nullptr)
            bag->ReleaseItem(worker->m_nItemIndex);
        if (!elements->IsEditing()) {
            const wchar_t* back = mgr->GetReturnFrameName();
            ShowFrameModeless(back ? back : L"PlayerItemFrame");
        }
    }
    // Every cancel kind ends the placement with the estate's edit key, closes the tooltip, clears
    // the pick action and flags chat input.
    elements->CancelPlacement(placed->GetId(), home->GetEditKey());
    CloseFrameByName(L"TooltipsFrame");
    mgr->ClearPickAction();
    SetChatInputFlag(true);
}

bool CGuiNormalBehavior::OnMouseButtonUp(const CEGUI::EventArgs& args) {
    int32_t x = 0, y = 0;
    CEGUI::MouseButton button = CEGUI::NoButton;
    // Left releases end a drag; every release still goes on to the base class.
    if (MousePoint(args, &x, &y, &button) && button == CEGUI::LeftButton)
        FinishAreaDrag(x, y);
    return CGuiStateBehavior::OnMouseButtonUp(args);
}

void CGuiNormalBehavior::FinishAreaDrag(int32_t x, int32_t y) {
    if (m_bySceneDragMode != 2)
        return;
    // A release on the start point is a click, not an area: the area clears and the mode drops to
    // 0.
    if (x == m_nAreaStartX && y == m_nAreaStartY) {
        ClearArea();
        m_bySceneDragMode = 0;
    } else {
        m_nAreaEndX = x;
        m_nAreaEndY = y;
        // A real area moves to mode 3, kept for RenderScene, and the bag filter uses its selected
        // item.
        m_bySceneDragMode = 3;
        if (CWndMgr* wnd = Wnd())
            if (auto* picker = dynamic_cast<KZ::CFilterBagFrame*>(wnd->GetDlg(L"FilterBagFrame", true)))
                picker->UseSelectedItem();
    }
    // Either way the cursor resets and the sheet releases the input captured at the first corner.
    CGuiMgr::GetInstance()->SetCursorType(0);
    if (CWndMgr* wnd = Wnd())
        if (CEGUI::Window* sheet = wnd->GetSheetWindow())
            sheet->releaseInput();
}

bool CGuiNormalBehavior::OnKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (!key || key->scancode != kSpaceKey)
        return true;
    // The space bar hands the worker choice the value of the element being placed.
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    IHomeElement* placed = elements ? elements->GetSelection() : nullptr;
    CWndMgr* wnd = Wnd();
    if (!placed || !wnd)
        return true;
    // The value is stored only when the worker choice window can be fetched.
    if (auto* worker = dynamic_cast<KZ::CChooseWorkerFrame*>(wnd->GetDlg(L"ChooseWorkerFrame", true)))
        worker->m_nPlacementValue = elements->GetPlacementValue(placed->GetId());
    return true;
}

// --- Acting on scene objects -----------------------------------------------------------------

void CGuiNormalBehavior::OnPlayerClicked(CGuiMgr* mgr, int32_t, int32_t, uint32_t playerId) {
    IHero* hero = Core()->GetHero();
    CancelHeroAction(hero);
    CWndMgr* wnd = mgr->GetWndMgr();
    const int32_t cursor = CursorType();
    // Cursor type 9 opens the player menu unless the game state is 9; cursor type 11 asks for a
    // trade, or shows hint 21102 for a camp-restricted hero on a cell with flag 2. Both reset the
    // cursor.
    if (cursor == 9) {
        IGameStateMgr* state = Core()->GetStateMgr();
        auto* menu = wnd ? dynamic_cast<KZ::CPlayerMenuFrame*>(wnd->GetDlg(L"PlayerMenuFrame", true)) : nullptr;
        if (menu && (!state || state->GetState() != 9))
            menu->OpenForPlayer(playerId);
        mgr->SetCursorType(0);
        return;
    }
    if (cursor == 11) {
        if (hero && hero->IsCampRestricted() && hero->HasCellFlag(2)) {
            Hint(21102);
        } else {
            if (ITradeMgr* trade = Core()->GetTradeMgr())
                trade->RequestTrade(playerId);
            if (wnd && wnd->GetDlg(L"FuncBar2Frame", true))
                if (CEGUI::Window* button = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/FunctionBtn4"))
                    CEGUI::CWindowExt::SetAlarm(button, false, 7, false);
        }
        mgr->SetCursorType(0);
        return;
    }
    mgr->SetCursorType(0);
    IPlayerMgr* players = Core()->GetPlayerMgr();
    IPlayer* player = players ? players->GetPlayer(playerId) : nullptr;
    // Otherwise only a player whose flags masked with 0x1E0 equal 0x120 is acted on, and only with
    // a bazaar manager present.
    if (!player || (player->GetStateFlags() & 0x1E0) != 0x120 || !Core()->GetBazaarMgr())
        return;
    int32_t cellX = -1, cellY = -1;
    const int32_t distance = player->GetStandPlace(&cellX, &cellY);
    if (cellX == -1 || cellY == -1)
        return;
    const int32_t sub = SubState();
    const int32_t reach = sub == 1 ? 2 : 7;
    // Within reach the stall opens unless the bazaar window is already visible; farther away
    // action 5 is queued and the hero walks to the player's stand cell.
    if (distance < reach) {
        if (!wnd || !wnd->IsFrameVisible(L"BazaarFrame", false))
            Core()->GetBazaarMgr()->OpenStall(playerId);
    } else if (sub == 2) {
        Hint(9008);
    } else if (hero) {
        hero->QueueAction(5, static_cast<int16_t>(cellX), static_cast<int16_t>(cellY),
                          {distance, static_cast<int32_t>(playerId)});
        hero->WalkTo(cellX, cellY);
    }
}

void CGuiNormalBehavior::OnUnitClicked(CGuiMgr*, int32_t, int32_t, uint32_t unitId) {
    if (CursorType() == 11 || !Allowed(14))
        return;
    IHero* hero = Core()->GetHero();
    CancelHeroAction(hero);
    ITaskDataMgr* units = Core()->GetTaskHost() ? Core()->GetTaskHost()->GetTaskDataMgr() : nullptr;
    if (!hero || !units)
        return;
    const int32_t sub = SubState();
    const int32_t reach = sub == 1 ? 2 : 7;
    // The top four bits of the id pick the handler: 0xE0001234 shifted by 28 gives 0xE, gathering;
    // 0xF is a non-player unit; any other value does nothing.
    switch (unitId >> 28) {
    case 0xE: {
        // A resource to collect.
        if (hero->IsInOtherHome() || !Allowed(36) || !units->IsUnitActive(unitId))
            return;
        ICollectionMgr* collection = Core()->GetCollectionMgr();
        if (!collection)
            return;
        // A refused gather republishes its result as the gather-refused message, which
        // OnGameMessage shows as a hint.
        const uint32_t result = collection->StartGathering(unitId);
        if (result != kResultOk) {
            if (IMessagePublisher* publisher = Core()->GetMsgPublisher())
                publisher->Send(kMsgGatherRefused, result, 0, 0, 0);
            return;
        }
        int32_t cellX = -1, cellY = -1;
        if (!units->GetUnitCell(unitId, &cellX, &cellY) || cellX == -1 || cellY == -1)
            return;
        int32_t heroX = 0, heroY = 0;
        hero->GetPosition(&heroX, &heroY);
        // The hero's pixel position divided by MAP_CELL_SIZE gives its cell; on the unit's cell it
        // collects at once, else action 6 is queued and the hero walks there.
        if (heroX / MAP_CELL_SIZE == cellX && heroY / MAP_CELL_SIZE == cellY) {
            collection->CollectAt(cellX, cellY, unitId);
        } else {
            hero->QueueAction(6, static_cast<int16_t>(cellX), static_cast<int16_t>(cellY),
                              {static_cast<int32_t>(unitId)});
            hero->WalkTo(cellX, cellY);
        }
        return;
    }
    case 0xF: {
        // A non-player unit: kind digit 2 talks; digit 4, an estate's resource NPC, only on the
        // hero's own estate.
        const uint32_t digit = (unitId & 0xFFFF) / 10000;
        INpcMgr* npcs = Core()->GetNpcMgr();
        const bool ownResource = digit == 4 && npcs && npcs->GetKind(unitId) == 4 && hero->IsInOwnHome();
        if ((digit != 2 && !ownResource) || !units->IsUnitActive(unitId))
            return;
        int32_t cellX = 0, cellY = 0;
        if (!units->GetUnitCell(unitId, &cellX, &cellY))
            return;
        int32_t standX = -1, standY = -1;
        const int32_t distance = units->GetStandPlace(cellX, cellY, &standX, &standY);
        if (standX == -1 || standY == -1)
            return;
        // Near and ready sends the interact message with a pointer to the local cell array, valid
        // only during Send.
        if (distance < reach && hero->IsReadyToAct()) {
            const int16_t cell[2] = {static_cast<int16_t>(cellX), static_cast<int16_t>(cellY)};
            if (IMessagePublisher* publisher = Core()->GetMsgPublisher())
                publisher->Send(kMsgNpcInteract, unitId, reinterpret_cast<uintptr_t>(cell), 0, 0);
        } else if (sub == 2) {
            Hint(9008);
        } else {
            // Action 4 carries distance, unit id and the unit's cell; the walk goes to the stand
            // place, not to the unit's cell.
            hero->QueueAction(4, static_cast<int16_t>(standX), static_cast<int16_t>(standY),
                              {distance, static_cast<int32_t>(unitId), cellX, cellY});
            hero->WalkTo(standX, standY);
        }
        return;
    }
    default:
        return;
    }
}

void CGuiNormalBehavior::OnPlayerRightClicked(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t playerId) {
    CancelHeroAction(Core()->GetHero());
    IPlayerMgr* players = Core()->GetPlayerMgr();
    if (!players || !players->GetPlayer(playerId))
        return;
    // x fills the high 16 bits and y the low 16: x 300 and y 200 give 300*65536+200 = 19661000.
    if (IMessagePublisher* publisher = mgr->GetPublisher())
        publisher->Send(kMsgTargetPlayer, static_cast<uint32_t>(x) * 65536u + static_cast<uint16_t>(y), playerId, 0, 0);
}

void CGuiNormalBehavior::OnUnitRightClicked(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t unitId) {
    ITaskDataMgr* units = Core()->GetTaskHost() ? Core()->GetTaskHost()->GetTaskDataMgr() : nullptr;
    if (!units || !units->HasUnitMenu(unitId))
        return;
    CWndMgr* wnd = mgr->GetWndMgr();
    IHero* hero = Core()->GetHero();
    // On another player's estate his resource NPCs have no menu of their own.
    INpcMgr* npcs = Core()->GetNpcMgr();
    // On another's estate other units open the pilfer menu; elsewhere the NPC menu opens. The
    // target is set by the menu's actual class before it is placed at the click and shown.
    if (hero && hero->IsInOtherHome() && npcs && npcs->GetKind(unitId) == 4)
        return;
    const bool otherHome = hero && hero->IsInOtherHome();
    const wchar_t* name = otherHome ? L"HomePilferFrame" : L"NpcMenuFrame";
    CBaseDlg* frame = wnd ? wnd->GetDlg(name, true) : nullptr;
    auto* menu = dynamic_cast<KZ::CBasePopMenu*>(frame);
    if (!menu || !menu->GetRootWindow())
        return;
    if (auto* pilfer = dynamic_cast<KZ::CHomePilferFrame*>(menu))
        pilfer->SetTarget(unitId);
    else if (auto* points = dynamic_cast<KZ::CNpcMenuFrame*>(menu))
        points->SetTarget(unitId);
    menu->PlaceAt(x, y, true);
    wnd->ShowFrame(name, true, true);
}

void CGuiNormalBehavior::WalkHeroTo(int32_t x, int32_t y) {
    CloseFrameByName(L"TooltipsFrame");
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    // No walk without a map, with permission 1 refused, or without a view or hero.
    if (!map || !Allowed(1))
        return;
    IMapView* view = map->GetView();
    IHero* hero = Core()->GetHero();
    if (!view || !hero)
        return;
    // Following the team's leader ends with a walk of the hero's own.
    IGameStateMgr* state = Core()->GetStateMgr();
    if (state && state->GetState() == 0 && state->GetSubState() == 3) {
        ITeamMgr* teams = Core()->GetTeamMgr();
        ITeam* team = teams ? teams->GetHeroTeam() : nullptr;
        if (team && team->IsFollowing()) {
            team->StopFollowing();
            if (hero->IsAutoBattle())
                hero->SetAutoBattle(hero->IsAutoBattle());
        }
    }
    if (hero->HasWalkHold())
        hero->ReleaseWalkHold();
    // The target stays inside the view: 32 pixels from the sides, 80 below the top and, where the
    // view bounds it, 32 above the bottom.
    int32_t px = 0, py = 0;
    view->ScreenToWorld(x, y, &px, &py);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    view->GetViewRect(&left, &top, &right, &bottom);
    // With a view rect from 0 to 1024, px 10 becomes 32 and px 1010 becomes 992.
    px = std::min(std::max(px, left + 32), right - 32);
    py = std::max(py, top + 80);
    if (view->GetBottomMargin() > 0.f)
        py = std::min(py, bottom - 32);
    int32_t cellX = 0, cellY = 0;
    view->WorldToCell(px, py, &cellX, &cellY);
    // While placing on a cell a closed target cell cancels the walk before any walk point is set.
    if (hero->IsPlacingOnCell() && !map->IsCellOpen(cellX, cellY))
        return;
    hero->SetWalkPoint(px, py);
    hero->SetWalkMode(-1);
    STRU_MAP_CELL_INFO cell;
    map->GetCellInfo(cellX, cellY, &cell);
    if (hero->IsPlacingOnCell() && cell.marked && cell.value == 567) {
        // An estate doorway: the manager takes the click point.
        STRU_MSG_POINT point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        CGuiMgr::GetInstance()->OnMessage(kMsgDoorwayClicked, 0, reinterpret_cast<uintptr_t>(&point));
    } else {
        hero->WalkTo(cellX, cellY);
    }
    // An auto-battling hero takes the target cell as its battle target; otherwise any pending
    // action is cancelled after the walk starts.
    if (hero->IsAutoBattle())
        hero->SetAutoBattleTarget(map->GetMapId(), cellX, cellY);
    else if (hero->HasPendingAction())
        hero->CancelPendingAction();
}
