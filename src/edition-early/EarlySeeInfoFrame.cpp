/*
 * Extends the player view sheet with five pages and an eight-place vehicle bag. SetPublisher
 * subscribes to the information answer and to result texts. OnMessage builds the window on first
 * use: it either shows the game logic's hint text or, when the answer carries no text, opens the
 * frame and redraws it. Create binds each vehicle place to the tip, click and leave handlers.
 * Refresh shows only the page chosen by m_byTab, then fills it from the viewed player. The estate
 * and vehicle pages read their data from the game core through IEarlyPlayerView, keyed by the
 * player's ID.
 */
#include "edition-early/EarlySeeInfoFrame.h"

#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiUtil.h"
#include "frames/player/PlayerInfoFrame.h"
#include "frames/player/SheetText.h"
#include "quenby/EarlySheet.h"
#include "quenby/EarlyView.h"
#include "quenby/GameCore.h"
#include "quenby/WorldLogic.h"
#include "wnd/WndMgr.h"

namespace KZ {

using namespace sheet_text;

namespace {
// The answer to the information request; its wParam is either a hint text ID or kNoText.
constexpr uint32_t kMsgPlayerInfo = 313;
// Every message except kMsgPlayerInfo, this one included, is passed on to
// CSeeInfoFrame::OnMessage.
constexpr uint32_t kMsgResult = 0x20043E;
// A wParam equal to this value means the answer carries no hint text, so the view itself is shown.
constexpr uint32_t kNoText = 0x80000000u;

const char* const kPages[CEarlySeeInfoFrame::kPageCount] = {"EquipView", "HomeView", "MasterView", "PetView",
                                                           "CarView"};
// The vehicle's places in its bag: parts 0..5, the portrait, the fuel.
const char* const kCarSlots[CEarlySeeInfoFrame::kCarSlotCount] = {
    "CarSlot0", "CarSlot1", "CarSlot2", "CarSlot3", "CarSlot4", "CarSlot5", "CarPortaritSlot", "CarOilSlot"};
}  // namespace

void CEarlySeeInfoFrame::SetPublisher(IMessagePublisher* publisher) {
    // Only the answer to the information request and the result texts: there is no view data.
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    publisher->Subscribe(kMsgPlayerInfo, this);
    publisher->Subscribe(kMsgResult, this);
}

void CEarlySeeInfoFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (id != kMsgPlayerInfo) {
        CSeeInfoFrame::OnMessage(id, wParam, lParam);
        return;
    }
    // The answer can come before the window was ever opened, so it is built here from the stored
    // layout name; if building fails, the message is dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    // A text ID means the request did not produce a view: the hint is shown and the frame stays as
    // it is.
    if (static_cast<uint32_t>(wParam) != kNoText) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        return;
    }
    // A view shown for the first time shows the player at once.
    if (!IsShown() && m_pWndMgr)
        m_pWndMgr->ShowFrame(L"SeeInfoFrame", true, true);
    Refresh();
}

bool CEarlySeeInfoFrame::Create(const wchar_t* layoutName) {
    if (!CSeeInfoFrame::Create(layoutName))
        return false;
    auto child = [this](const std::string& name) { return GetChildWindow("SeeInfoFrame/" + name); };
    // A page missing from the layout stays null and is skipped by Refresh.
    for (int i = 0; i < kPageCount; ++i)
        m_pEarlyPages[i] = child(kPages[i]);
    CSeeInfoFrame* self = this;
    for (int i = 0; i < kCarSlotCount; ++i) {
        CEGUI::Window* slot = m_pCarSlots[i] = child(kCarSlots[i]);
        if (!slot)
            continue;
        // The slot's ID is its index in the vehicle bag, the same index RefreshVehicle passes to
        // GetItem(i, 0).
        slot->setID(static_cast<CEGUI::uint>(i));
        // The tip handler is this class's own, so tips look in kVehicleBag; click and leave use
        // the base handlers.
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseMove,
                                           CEGUI::Event::Subscriber(&CEarlySeeInfoFrame::ShowCarTip, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseClick,
                                           CEGUI::Event::Subscriber(&CEarlySeeInfoFrame::OnSlotClicked, self)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                           CEGUI::Event::Subscriber(&CEarlySeeInfoFrame::OnSlotMouseLeaves, self)));
    }
    CenterOnScreen();
    return true;
}

bool CEarlySeeInfoFrame::ShowCarTip(const CEGUI::EventArgs& args) {
    ShowSlotTip(args, kVehicleBag);
    return true;
}

void CEarlySeeInfoFrame::Refresh() {
    // Every page except the one chosen by m_byTab is hidden, even when no target player is found
    // below.
    for (int i = 0; i < kPageCount; ++i)
        if (m_pEarlyPages[i])
            m_pEarlyPages[i]->setVisible(m_byTab == i);
    IPlayer* player = FindTarget();
    if (!player)
        return;
    // A tab value outside the five pages shows nothing and fills nothing.
    switch (m_byTab) {
    case EQUIP_PAGE:
        RefreshEquipment(player);
        break;
    case HOME_PAGE:
        RefreshHome(player);
        break;
    case MASTER_PAGE:
        RefreshDeclared(player, false);
        break;
    case PET_PAGE:
        RefreshCharacter(player);
        break;
    case CAR_PAGE:
        RefreshVehicle(player);
        break;
    default:
        break;
    }
}

void CEarlySeeInfoFrame::RefreshHome(IPlayer* player) {
    auto child = [this](const std::string& name) { return GetChildWindow("SeeInfoFrame/" + name); };
    const auto* view = dynamic_cast<const IEarlyPlayerView*>(m_pGameCore);
    const STRU_VIEWED_HOME* home = view ? view->GetPlayerHome(player->GetId()) : nullptr;
    // The game core may not offer IEarlyPlayerView, or may have no estate for this player; both
    // cases clear the page the same way.
    if (!home) {
        // No estate: nothing of another one stays on the page.
        SetText(child("HomeName"), L"无");
        for (const char* name : {"HomeLv", "Comfort", "Firmness", "Wetness", "Visitors", "VisitCount", "Weather"})
            SetText(child(name), L"");
        return;
    }
    SetText(child("HomeName"), home->strName);
    SetText(child("HomeLv"), Printf(L"%d阶家园", home->byLevel));
    SetText(child("Comfort"), Printf(L"%d", home->nComfort));
    SetText(child("Firmness"), Printf(L"%d%%", home->byFirmness));
    SetText(child("Wetness"), Printf(L"%d%%", home->byWetness));
    SetText(child("Visitors"), Printf(L"%d/%d", home->wVisitors, home->wMaxVisitors));
    SetText(child("VisitCount"), Printf(L"%u", home->dwVisitCount));
    SetText(child("Weather"), home->strWeather);
}

void CEarlySeeInfoFrame::RefreshVehicle(IPlayer* player) {
    auto child = [this](const std::string& name) { return GetChildWindow("SeeInfoFrame/" + name); };
    IBagMgr* bags = player->GetBagMgr();
    IBag* vehicleBag = bags ? bags->GetBag(kVehicleBag) : nullptr;
    // An empty or missing bag still draws every place, with a null item, so nothing from an
    // earlier player stays.
    for (int i = 0; i < kCarSlotCount; ++i)
        if (m_pCarSlots[i])
            DrawItemSlot(m_pCarSlots[i], vehicleBag ? vehicleBag->GetItem(i, 0) : nullptr, m_pGameData);
    const auto* view = dynamic_cast<const IEarlyPlayerView*>(m_pGameCore);
    const STRU_VIEWED_VEHICLE* vehicle = view ? view->GetPlayerVehicle(player->GetId()) : nullptr;
    std::wstring left, overview;
    if (vehicle) {
        // An unlimited vehicle shows a fixed text instead of a time span.
        if (vehicle->dwRemainingSeconds == kVehicleUnlimited)
            left = L"无限";
        else if (const wchar_t* span = FormatTimeSpan(vehicle->dwRemainingSeconds, true))
            left = *span ? span : L"0秒";
        // With no vehicle record both texts are set to empty below, which clears the earlier
        // player's values.
        overview = vehicle->strOverview;
    }
    SetText(child("CarTime"), left);
    SetText(child("CarOverview"), overview);
}

}  // namespace KZ
