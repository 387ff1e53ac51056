/*
 * Drives the spectator bar of a battle. SetPublisher subscribes it to three messages, and
 * OnMessage passes every message to the base dialog before it refreshes on the round change or
 * MSG_20045D. Refresh sets whether leaving is possible and relabels the target button. Create
 * binds four buttons from one table to their click handlers and sets tooltips from the string
 * table. The display flag lives in the global settings, so the label is read back from there after
 * each toggle.
 */
#include "frames/battle/SpectatorFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "frames/battle/BattleFrames.h"
#include "frames/pets/PetItemFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

constexpr uint32_t MSG_20080B = 0x20080B;  // the battle's round changed

// Reached through the global game core on each call, so a missing core or missing settings gives
// null.
ISettings* Settings() {
    IGameCore* core = GetGlobalGameCore();
    return core ? core->GetSettings() : nullptr;
}
}  // namespace

void CSpectatorFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {MSG_20080B, MSG_20045D, MSG_20045E})
        publisher->Subscribe(id, this);
}

bool CSpectatorFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pExit = GetChildWindow("SpectatorFrame/ExitButton");
    m_pTarget = GetChildWindow("SpectatorFrame/TargetButton");
    // One row per button: its window path, the member handler, and a string-table id for its
    // tooltip.
    struct Binding {
        const char* path;
        bool (CSpectatorFrame::*handler)(const CEGUI::EventArgs&);
        uint32_t tip;  // 0: none
    };
    static const Binding kBindings[] = {
        {"SpectatorFrame/ExitButton", &CSpectatorFrame::OnExitClick, 0},
        {"SpectatorFrame/WarSituationButton", &CSpectatorFrame::OnWarSituationClick, 107753},
        {"SpectatorFrame/TargetButton", &CSpectatorFrame::OnHideClick, 107752},
        {"SpectatorFrame/BloodButton", &CSpectatorFrame::OnBloodClick, 107754},
    };
    IStringTable* strings = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    for (const Binding& b : kBindings) {
        CEGUI::Window* button = GetChildWindow(b.path);
        if (!button)
            continue;
        AddConnection(button->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(b.handler, this)));
        // A tip id of 0 or a missing string table skips the lookup, and no tooltip is set.
        const wchar_t* tip = b.tip && strings ? strings->GetText(b.tip) : nullptr;
        if (tip)
            button->setTooltipText(ToUIString(tip));
    }
    return true;
}

void CSpectatorFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == MSG_20045D || id == MSG_20080B)
        Refresh();
}

void CSpectatorFrame::ShowTargetLabel() {
    ISettings* settings = Settings();
    if (m_pTarget && settings)
        m_pTarget->setText(ToUIString(settings->GetTargetFlag() ? L"显示" : L"隐藏"));
}

void CSpectatorFrame::Refresh() {
    // Leaving is offered only while IsSpectator holds for the current battle.
    if (m_pExit)
        m_pExit->setEnabled(IsSpectator(Battle()));
    ShowTargetLabel();
}

bool CSpectatorFrame::OnExitClick(const CEGUI::EventArgs& args) {
    // Other buttons return false, which leaves the click unhandled.
    if (!IsLeftButton(args))
        return false;
    IHero* hero = Hero();
    if (hero && IsSpectator(Battle()))
        hero->LeaveSpectating();
    return true;
}

bool CSpectatorFrame::OnWarSituationClick(const CEGUI::EventArgs&) {
    // There is no button check here: any click opens the information frame, and only when it is
    // not open yet.
    if (!IsOpen(L"BattleInfoFrame") && m_pWndMgr)
        m_pWndMgr->ShowFrame(L"BattleInfoFrame", true, true);
    return true;
}

bool CSpectatorFrame::OnHideClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    ISettings* settings = Settings();
    if (!settings)
        return true;
    // The flag is flipped in the settings first, so the label that ShowTargetLabel reads back
    // shows the new state.
    settings->SetTargetFlag(!settings->GetTargetFlag());
    ShowTargetLabel();
    return true;
}

bool CSpectatorFrame::OnBloodClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    CBaseDlg* frame = m_pWndMgr->GetDlg(L"PetItemFrame", true);
    IHero* hero = Hero();
    // The health items go to the hero.
    if (auto* items = dynamic_cast<CPetItemFrame*>(frame)) {
        // Both fields are set before ShowFrame, so the frame opens already in health mode for this
        // hero.
        items->m_dwPlayerId = hero ? hero->GetId() : 0xFFFFFFFFu;
        items->m_byMode = CPetItemFrame::kHealthMode;
    }
    m_pWndMgr->ShowFrame(L"PetItemFrame", true, true);
    return true;
}

}  // namespace KZ
