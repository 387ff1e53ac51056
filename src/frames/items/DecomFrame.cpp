/*
 * Runs the decomposition window docked beside the bag. One main-bag item is placed on the icon, by
 * SetItem or by dropping a carried item, then held in its bag slot and drawn with its glow and
 * colour. OK checks the hero, free bag space and decompose data, then registers the window for
 * updates: OnUpdate counts steps up to m_dwDuration and then sends the request if the same
 * equipment is still in the slot, while UpdateScenePosition moves the bar. The result message
 * releases the slot, closes the window and refreshes the bag. Each path that drops the item
 * releases its hold first, so the bag slot does not stay held.
 */
#include "frames/items/DecomFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/FilterBagFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/ItemOperation.h"
#include "frames/items/ItemSlots.h"
#include "frames/items/PlayerItemFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/ToolWindow.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// Bag 2 is the only container this window takes items from.
constexpr int32_t kMainBag = 2;
constexpr uint32_t kActionItems = 64;
// While the game state has this value, dropping an item on the icon is refused.
constexpr int32_t kBattleState = 1;
// Icon ids of 90 and above get no tooltip.
constexpr int32_t kTipSlotLimit = 90;
// Milliseconds since the bar was last redrawn; one value for the program.
uint32_t g_barAccumulator = 0;

}  // namespace

// m_entries holds exactly one record, and every method uses element 0.
CDecomFrame::CDecomFrame() : m_entries(1) {}

bool CDecomFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    if (m_pWndMgr) {
        m_pPickup = dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true));
        m_pTooltip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    }
    m_pBar = dynamic_cast<CEGUI::ProgressBar*>(GetChildWindow("DecomFrame/ProgressBar1"));
    m_pIcon = GetChildWindow("DecomFrame/Icon");
    using Handler = bool (CDecomFrame::*)(const CEGUI::EventArgs&);
    // Missing child windows are skipped, so a layout without a button just leaves it unbound.
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, Handler handler) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pIcon, CEGUI::Window::EventMouseButtonDown, &CDecomFrame::OnIconMouseDown);
    bind(m_pIcon, CEGUI::Window::EventMouseMove, &CDecomFrame::OnIconMouseMove);
    bind(m_pIcon, CEGUI::Window::EventMouseLeavesArea, &CDecomFrame::OnHideTip);
    bind(GetChildWindow("DecomFrame/OK"), CEGUI::Window::EventMouseClick, &CDecomFrame::OnOkClick);
    bind(GetChildWindow("DecomFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CDecomFrame::OnCloseClick);
    // Mouse movement over the frame's own background hides the tooltip.
    bind(m_pRootWnd, CEGUI::Window::EventMouseMove, &CDecomFrame::OnHideTip);
    return true;
}

void CDecomFrame::Reset() {
    if (m_bCreated && m_pWndMgr) {
        // Detaches this window from the bag's tool window before the base reset, so the bag keeps
        // no docked pointer to it.
        CBaseDlg* bag = m_pWndMgr->GetDlg(L"PlayerItemFrame", false);
        if (auto* dock = dynamic_cast<CEGUI::CToolWindow*>(bag ? bag->GetRootWindow() : nullptr))
            dock->DelConglutinationSubWnd(m_pRootWnd);
    }
    m_pBar = nullptr;
    m_pIcon = nullptr;
    CBaseDlg::Reset();
}

void CDecomFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    // Only MSG_200785 is handled here; the other ids reach CBaseDlg::OnMessage only.
    for (uint32_t id : {MSG_20041F, MSG_200423, MSG_200426, MSG_200428, MSG_20043B, MSG_200785, MSG_200786})
        m_pPublisher->Subscribe(id, this);
}

void CDecomFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == MSG_200785)
        OnResult(wParam, lParam);
    else if (id == MSG_MSGBOX_ANSWER && m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
}

IBag* CDecomFrame::MainBag() const { return HeroBag(m_pGameCore, kMainBag); }

void CDecomFrame::ShowText(uint32_t textId) {
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(textId);
}

// ---- the item ----

void CDecomFrame::SetItem(IItem* item, int32_t bagSlot) {
    // Positions 0..254 are accepted, since the slot is stored in a uint8_t.
    if (!item || bagSlot < 0 || bagSlot > 254)
        return;
    // The hold on the previous item is released before its record is overwritten.
    ReleaseEntry();
    // A new item never inherits a progress started for the one before: only its own OK starts it.
    StopProgress();
    SetBar(0.f);
    STRU_ITEM_SLOT_REF& entry = m_entries[0];
    entry.count = item->GetCount();
    entry.position = static_cast<uint8_t>(bagSlot);
    entry.typeId = static_cast<int32_t>(item->GetTypeId());
    entry.bagId = kMainBag;
    // Held while shown, so that the bag cannot move another item into the slot before the request.
    LockBagItem(m_pGameCore, kMainBag, entry.position);
}

void CDecomFrame::ReleaseEntry() {
    STRU_ITEM_SLOT_REF& entry = m_entries[0];
    // An empty record holds no slot, so there is nothing to release.
    if (!IsSlotFilled(entry))
        return;
    if (IBag* bag = MainBag())
        bag->ReleaseItem(entry.position);
}

void CDecomFrame::ClampToScreen() {
    CBaseDlg::ClampToScreen();
    Refresh();
}

// The refresh redraws the icon and the bag beside it. It does not start the decomposition: only the
// player's OK does.
void CDecomFrame::Refresh() {
    // Game data is read again on every refresh, and FillIcon uses it for the glow.
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (m_pIcon)
        ClearSlotLook(m_pIcon);
    FillIcon();
    // Bag mode 0 keeps kinds 1, 20, 23 and 24 enabled (see IsKindEnabledInMode).
    auto* bag = m_pWndMgr ? dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", true)) : nullptr;
    if (bag)
        bag->SetBagMode(0);
}

void CDecomFrame::FillIcon() {
    if (!m_pIcon)
        return;
    // An id of -1 marks an empty icon; OnIconMouseMove checks for it before showing a tip.
    m_pIcon->setID(static_cast<CEGUI::uint>(-1));
    CEGUI::CWindowExt::SetEffectEnabled(m_pIcon, false);
    const STRU_ITEM_SLOT_REF& entry = m_entries[0];
    if (!IsSlotFilled(entry))
        return;
    IBag* bag = MainBag();
    IItem* item = bag ? bag->GetItem(entry.position, 0) : nullptr;
    // The id becomes the bag position, which the tooltip handler looks up.
    m_pIcon->setID(entry.position);
    m_pIcon->setEnabled(true);
    m_pIcon->setProperty("ImageColours", GetWhiteColourRect());
    // If the slot no longer holds an item, the icon is blanked but keeps its id and stays enabled.
    if (!item) {
        ClearSlotLook(m_pIcon);
        return;
    }
    DrawItemIcon(m_pIcon, item);
    IHero* hero = m_pGameCore->GetHero();
    // Equipment the hero cannot wear is tinted red.
    if (item->IsEquipment() && hero && !hero->CanEquip(item))
        m_pIcon->setProperty("ImageColours", GetRedColourRect());
    // This window's glow is keyed by the star level, where the bag's uses the enhance level.
    if (m_pGameData && item->GetQualityKey() > 0) {
        const uint32_t key = CFilterBagFrame::SlotEffectKey(static_cast<uint8_t>(item->GetKind()), item->GetStarLevel(),
                                                           item->GetQualityKey());
        const auto effect = m_pGameData->GetSlotEffect(key);
        if (!effect.empty()) {
            CEGUI::CWindowExt::SetEffectEnabled(m_pIcon, true);
            for (const auto& [name, value] : effect)
                m_pIcon->setProperty(ToGuiString(name), ToGuiString(value));
        }
    }
    // Only kinds 1 and 20 stay usable; any other kind is disabled and greyed.
    if (item->GetKind() != 1 && item->GetKind() != 20) {
        m_pIcon->setEnabled(false);
        m_pIcon->setProperty("ImageColours", GetDarkGreyColourRect());
    }
}

// ---- progress ----

void CDecomFrame::SetBar(float value) {
    if (m_pBar)
        m_pBar->setProgress(value);
}

void CDecomFrame::ResetBar() {
    m_dwElapsedSteps = 0;
    m_dwElapsedMs = 0;
    // A restart uses kDuration steps, while StopProgress sets the duration to 0, so OnUpdate can
    // send nothing after a stop.
    m_dwDuration = kDuration;
    SetBar(0.f);
}

void CDecomFrame::StopProgress() {
    m_byTarget = 0;
    m_byDone = 0;
    m_dwDuration = 0;
    m_dwElapsedSteps = 0;
    m_dwElapsedMs = 0;
    m_bRunning = false;
    // Removing the window from the update list stops further OnUpdate steps.
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
}

void CDecomFrame::UpdateScenePosition(uint32_t elapsedMs) {
    if (!m_bRunning)
        return;
    // The elapsed time grows on every call, even on calls that do not redraw the bar.
    m_dwElapsedMs += elapsedMs;
    // The bar is redrawn at most about every 100 ms: with 40 ms frames the accumulator goes 0, 40,
    // 80, 120, and only the fourth call redraws and resets it. The bar is full when m_dwElapsedMs
    // reaches m_dwDuration × 100.
    if (g_barAccumulator < 100) {
        g_barAccumulator += elapsedMs;
        return;
    }
    g_barAccumulator = 0;
    if (m_dwDuration)
        SetBar(static_cast<float>(m_dwElapsedMs) / static_cast<float>(m_dwDuration * 100u));
}

bool CDecomFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    // Each update adds 5 steps, so with a duration of 20 the fourth call finishes the run.
    m_dwElapsedSteps += 5;
    if (m_dwElapsedSteps >= m_dwDuration && m_bRunning) {
        if (CheckEntry())
            SendRequest();
        m_bRunning = false;
        // m_bRunning is already false, so the restarted counters have no effect until the next OK.
        ResetBar();
    }
    return false;
}

bool CDecomFrame::CheckEntry() {
    const STRU_ITEM_SLOT_REF& entry = m_entries[0];
    IBag* bag = MainBag();
    IItem* item = IsSlotFilled(entry) && bag ? bag->GetItem(entry.position, 0) : nullptr;
    // Only the item that was placed is broken down: another one in its slot counts as gone.
    if (!item || static_cast<int32_t>(item->GetTypeId()) != entry.typeId) {
        ShowText(7040);
        return false;
    }
    // Items that are not equipment fail here without a message, so no request is sent.
    return item->IsEquipment();
}

void CDecomFrame::SendRequest() {
    // Holds at most one record, the placed item.
    std::vector<STRU_ITEM_SLOT_REF> records;
    if (IsSlotFilled(m_entries[0]))
        records.push_back(m_entries[0]);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (hero && !records.empty())
        hero->RequestItemOperation(kItemOpDecompose, records, 0, 0);
}

bool CDecomFrame::OnOkClick(const CEGUI::EventArgs& args) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBag* bag = MainBag();
    if (!hero || !bag)
        return false;
    // When item actions are not allowed, the window shows text 9050 and closes.
    if (!hero->IsActionAllowed(kActionItems)) {
        ShowText(9050);
        OnClose(args);
        return true;
    }
    // With no free bag position the window shows text 21003, stops the run and closes.
    if (bag->FindFreePos() < 0) {
        ShowText(21003);
        StopProgress();
        OnClose(args);
        return false;
    }
    const STRU_ITEM_SLOT_REF& entry = m_entries[0];
    if (!IsSlotFilled(entry))
        return true;
    IItem* item = bag->GetItem(entry.position, 0);
    if (!item)
        return false;
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    // Without decompose data for the item's level and quality the window shows text 7021, and it
    // closes only when the bag frame is found.
    if (!data || !data->FindDecomposeData(item->GetLevel(), item->GetQualityKey())) {
        ShowText(7021);
        if (auto* bagFrame =
                m_pWndMgr ? dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", true)) : nullptr) {
            bagFrame->RefreshBagMode();
            OnClose(args);
        }
        return false;
    }
    m_byTarget = 1;
    m_bRunning = true;
    ResetBar();
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    return true;
}

void CDecomFrame::OnResult(MsgValue textId, MsgValue record) {
    // Results of other item operations are ignored.
    const STRU_ITEM_OP_RESULT* result = ItemOpResultOf(record);
    if (!result || result->operation != static_cast<int8_t>(kItemOpDecompose))
        return;
    if (IsSlotFilled(m_entries[0])) {
        ReleaseEntry();
        ClearSlotRef(m_entries[0]);
    }
    // OnClose releases and clears the record too, but the record is already empty by then, so it
    // sends only the subwindow-closed message.
    OnClose(CEGUI::EventArgs());
    StopProgress();
    SetBar(0.f);
    // Text is shown only for result codes that HasItemOpText accepts.
    if (HasItemOpText(textId))
        ShowText(static_cast<uint32_t>(textId));
    if (auto* bag = m_pWndMgr ? dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", true)) : nullptr)
        bag->RefreshBagMode();
}

bool CDecomFrame::OnClose(const CEGUI::EventArgs&) {
    HideTooltip();
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"DecomFrame");
    SetBar(0.f);
    StopProgress();
    // The item goes back to the bag with the window: a held slot would stay unusable there.
    ReleaseEntry();
    ClearSlotRef(m_entries[0]);
    // Tells listeners that a subwindow has closed; the message carries no arguments.
    if (m_pPublisher)
        m_pPublisher->Send(MSG_NPC_SUBWINDOW_CLOSED, 0, 0, 0, 0);
    return true;
}

bool CDecomFrame::OnHidden(const CEGUI::EventArgs&) { return false; }

// ---- the icon ----

bool CDecomFrame::OnIconMouseDown(const CEGUI::EventArgs& args) {
    const auto& mouse = static_cast<const CEGUI::MouseEventArgs&>(args);
    // Only events on the icon itself are handled.
    if (!m_pIcon || mouse.window != m_pIcon)
        return false;
    STRU_ITEM_SLOT_REF& entry = m_entries[0];
    IBag* bag = MainBag();
    if (mouse.button == CEGUI::RightButton) {
        // The record is cleared only if the bag really released the slot.
        if (IsSlotFilled(entry) && bag && bag->ReleaseItem(entry.position))
            ClearSlotRef(entry);
    } else if (mouse.button == CEGUI::LeftButton) {
        CEGUI::STRU_PICKUP_INFO* pickup = CarriedInfo(m_pPickup);
        IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
        const uint32_t kind = pickup ? pickup->kind : 0;
        // Only pickups of kind 1, 2, 3 or 5 can be dropped on the icon.
        const bool carried = kind == 1 || kind == 2 || kind == 3 || kind == 5;
        // Only main-bag items break down: an item of another container is not looked up by its
        // index in the main bag, where that index names another item.
        if (carried && pickup->container == kMainBag && !(state && state->GetState() == kBattleState) && bag) {
            // The index is checked against 0..254 before the bag is asked for the item.
            IItem* item = pickup->index >= 0 && pickup->index < 255 ? bag->GetItem(pickup->index, 0) : nullptr;
            if (item) {
                // The old item is released before the blocked check, so a refused drop leaves the
                // icon empty.
                if (IsSlotFilled(entry) && bag->ReleaseItem(entry.position))
                    ClearSlotRef(entry);
                if (bag->IsItemBlocked(pickup->index)) {
                    ShowText(7046);
                    return true;
                }
                // If the earlier release failed, the record is still filled and the release is
                // tried once more before the hold moves.
                if (IsSlotFilled(entry))
                    bag->ReleaseItem(entry.position);
                // The new item is held and any running progress is stopped, so the drop does not
                // carry over a started decomposition.
                bag->HoldItem(pickup->index);
                StopProgress();
                SetBar(0.f);
                entry.count = item->GetCount();
                entry.position = static_cast<uint8_t>(pickup->index);
                entry.typeId = static_cast<int32_t>(item->GetTypeId());
                entry.bagId = kMainBag;
                // The pickup is cancelled because the carried item now sits on the icon.
                m_pPickup->CancelPickup();
            }
        }
    }
    // The refresh runs for every button, so a right-click removal redraws the icon too.
    Refresh();
    return true;
}

bool CDecomFrame::OnIconMouseMove(const CEGUI::EventArgs& args) {
    if (!m_pIcon)
        return false;
    const int32_t slot = static_cast<int32_t>(m_pIcon->getID());
    if (slot == -1)
        return false;
    IBag* bag = MainBag();
    IItem* item = slot >= 0 && slot < kTipSlotLimit && bag ? bag->GetItem(slot, 0) : nullptr;
    const CEGUI::STRU_PICKUP_INFO* pickup = CarriedInfo(m_pPickup);
    // A pickup that started from this same window hides the tip.
    const bool picked = pickup && pickup->kind != 0 && pickup->source == EventWindow(args);
    if (!item || picked || !m_pTooltip || !m_pWndMgr) {
        HideTooltip();
        return true;
    }
    // A visible tooltip over the same slot is not shown again; this flag is passed to
    // ShowObjectTip.
    const bool again = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && slot == m_nTipSlot;
    if (!again) {
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        m_nTipSlot = slot;
    }
    const CEGUI::Vector2f at = MousePosition();
    m_pTooltip->ShowObjectTip(item, at.d_x, at.d_y, 0, again, false);
    return true;
}

bool CDecomFrame::OnHideTip(const CEGUI::EventArgs&) {
    HideTooltip();
    return true;
}

void CDecomFrame::HideTooltip() {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
}

}  // namespace KZ
