/*
 * Drives the GUI for two game states. In the market stall state, entry puts the held item back,
 * ends auto battle, opens the stall window and disables the four bar buttons in kStallButtons;
 * leaving enables them again. In the gathering state, game messages go to chat, hints and the
 * gathering bar. A successful collect result places the CollectionFrame bar above the hero, resets
 * its ticks and loads its collection id and duration, and the sub-state picks the bar's kind. The
 * bar is looked up by name on each call, and no pointer to it is kept between messages.
 */
#include "behaviour/GuiBazaarCollectionBehaviors.h"

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/StateHelpers.h"
#include "frames/bars/CollectionFrame.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wnd/WndMgr.h"

namespace {
// Message ids the gathering state reacts to; both stop messages are handled alike, resetting the
// bar's ticks.
constexpr uint32_t kCollectResultMsg = 0x200659;
constexpr uint32_t kCollectStopMsg = 0x20065A;
constexpr uint32_t kCollectStopMsg2 = 0x20065B;
constexpr uint32_t kCollectHintMsg = 0x200978;
// The value a message or result carries on success; any other value is treated as an error or hint
// code.
constexpr uintptr_t kSuccess = 0x80000000u;

void ShowHint(uint32_t id) {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(id);
}

// Returns null when the window manager or the named dialog is missing, or when the dialog is not a
// CCollectionFrame, so every caller checks the result.
KZ::CCollectionFrame* GatheringBar() {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    return wnd ? dynamic_cast<KZ::CCollectionFrame*>(wnd->GetDlg(L"CollectionFrame", true)) : nullptr;
}

const std::initializer_list<const char*> kStallButtons = {"FuncBar2Frame/BagButton", "FuncBar2Frame/TradeButton",
                                                          "FuncBar2Frame/TeamButton", "FuncBar2Frame/BazaarButton"};
}  // namespace

// ---- bazaar ----

void CGuiBazaarBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (id == MSG_GIFT_NOTICE)
        ShowGiftNotice(wParam, lParam);
}

void CGuiBazaarBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    PutHeldItemBack();
    EndAutoBattle();
    ShowFrameModeless(L"BazaarFrame");
    CloseFrameByName(L"DuelFrame");
    // This runs last, after the stall window is shown; OnLeave re-enables the same four buttons.
    SetBarButtonsEnabled(kStallButtons, false);
}

void CGuiBazaarBehavior::OnLeave(CGuiMgr* mgr) {
    CGuiStateBehavior::OnLeave(mgr);
    AlarmTeamButtonIfWaiting();
    SetBarButtonsEnabled(kStallButtons, true);
}

// ---- gathering ----

void CGuiCollectionBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    switch (id) {
    case MSG_ITEM_GAIN: OnChatMessage(wParam, lParam); break;
    case MSG_GIFT_NOTICE: ShowGiftNotice(wParam, lParam); break;
    case kCollectResultMsg: OnCollectResult(wParam, lParam); break;
    case kCollectStopMsg:
    case kCollectStopMsg2:
        if (KZ::CCollectionFrame* bar = GatheringBar())
            bar->m_dwTicks = 0;
        break;
    // A success value shows hint 17006; any other wParam is used directly as the hint id.
    case kCollectHintMsg: ShowHint(wParam == kSuccess ? 17006 : static_cast<uint32_t>(wParam)); break;
    default: break;
    }
}

void CGuiCollectionBehavior::OnCollectResult(MsgValue code, MsgValue record) {
    IGameCore* core = GetGlobalGameCore();
    if (code != kSuccess) {
        // The top bit is cleared before comparing, so for example 0xB00004B7 becomes 0x300004B7,
        // and the next check drops it silently.
        const uint32_t c = static_cast<uint32_t>(code) & 0x7FFFFFFFu;
        if (c == 0x300004B7u || c == 0x300004BBu || c == 0x300004BCu)
            return;
        IHero* hero = core->GetHero();
        // These two codes are silent only for a camp-restricted hero; any other hero sees the
        // hint.
        if (hero && hero->IsCampRestricted() && (c == 0x300004B4u || c == 0x300004BAu))
            return;
        // A masked code of 0x300008DA maps to hint 25005; any other code is shown with the
        // unmasked value as its hint id.
        ShowHint(c == 0x300008DAu ? 25005 : static_cast<uint32_t>(code));
        return;
    }
    KZ::CCollectionFrame* bar = GatheringBar();
    if (!bar)
        return;
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    IPlayerMgr* players = core->GetPlayerMgr();
    IHero* hero = core->GetHero();
    int32_t x = 0, y = 0;
    // The bar moves above the hero only when the view, the player manager, the hero and the screen
    // position lookup are all available; otherwise it keeps its previous place.
    if (map && map->GetView() && players && hero && players->GetUnitScreenPos(hero->GetId(), &x, &y))
        bar->PlaceAbove(x, y);
    ShowFrameModeless(L"CollectionFrame");
    bar->m_dwTicks = 0;
    // The record is the collection id itself, or a record whose second 32-bit field holds it.
    ICollectionMgr* collection = core->GetCollectionMgr();
    int32_t id = 0;
    if (collection && collection->IsGathering())
        id = static_cast<int32_t>(record);
    else if (record)
        id = static_cast<int32_t>(reinterpret_cast<const uint32_t*>(record)[1]);
    // If the collection manager is not gathering and the record is null, the id stays 0.
    bar->m_nCollectionId = id;
    ITaskDataMgr* data = core->GetTaskHost() ? core->GetTaskHost()->GetTaskDataMgr() : nullptr;
    // Without task data, the bar keeps its previous duration.
    if (data)
        bar->m_nDuration = data->GetGatherDuration(id);
}

void CGuiCollectionBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    EndAutoBattle();
    CloseFrameByName(L"DuelFrame");
    if (CWndMgr* wnd = mgr->GetWndMgr())
        wnd->GetDlg(L"FuncBar2Frame", true);
    ShowFrameModeless(L"RollMsgFrame");
}

void CGuiCollectionBehavior::OnLeave(CGuiMgr* mgr) {
    CGuiStateBehavior::OnLeave(mgr);
    if (CWndMgr* wnd = mgr->GetWndMgr())
        wnd->GetDlg(L"FuncBar2Frame", true);
    AlarmTeamButtonIfWaiting(false);
}

void CGuiCollectionBehavior::SetSubState(uint32_t subState) {
    m_dwSubState = subState;
    KZ::CCollectionFrame* bar = GatheringBar();
    // The sub-state is stored either way, but only values 38 to 41 change the bar; for example, 40
    // reads kKinds[2] and sets kind 0.
    if (!bar || subState < 38 || subState > 41)
        return;
    static const int32_t kKinds[] = {1, 2, 0, 3};  // logging, fishing, mining, collecting
    bar->m_nKind = kKinds[subState - 38];
    bar->ClampToScreen();
}
