/*
 * Drives the pet bar through the command steps. Each button handler closes the other command
 * windows, then either submits a command or opens a picker. m_byStep moves on through
 * SetCommandState, which also refreshes the "BattleSkillFrame" picker and the portrait and value
 * texts. Defense and escape share SubmitPlainCommand, which submits to the pet or the step's
 * general, advances the step and posts the button's done message. The no-argument hot-key
 * overrides replay the mouse handlers with a synthesized left click, so hot keys pass the same
 * checks as the buttons.
 */
#include "frames/battle/PetBattleBarFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/BattleFrames.h"
#include "frames/battle/BattleSkillFrame.h"
#include "wnd/GuiText.h"
#include "quenby/GameCore.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;
}  // namespace

bool CPetBattleBarFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    using Handler = bool (CPetBattleBarFrame::*)(const CEGUI::EventArgs&);
    // Names and handlers follow the EButton order, so entry i of both belongs to m_pButtons[i].
    static constexpr const char* kNames[kButtons] = {"PetBattleBarFrame/SkillButton", "PetBattleBarFrame/ItemButton",
                                                     "PetBattleBarFrame/DefenseButton", "PetBattleBarFrame/EscapeButton",
                                                     "PetBattleBarFrame/ProtectButton"};
    const Handler handlers[kButtons] = {&CPetBattleBarFrame::OnSkillClick, &CPetBattleBarFrame::OnItemClick,
                                        &CPetBattleBarFrame::OnDefenseClick, &CPetBattleBarFrame::OnEscapeClick,
                                        &CPetBattleBarFrame::OnProtectClick};
    for (int i = 0; i < kButtons; ++i) {
        m_pButtons[i] = GetChildWindow(kNames[i]);
        // A button missing from the layout stays null and gets no handler.
        if (m_pButtons[i])
            AddConnection(m_pButtons[i]->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                        CEGUI::Event::Subscriber(handlers[i], this)));
    }
    m_pPortrait = GetChildWindow("PetBattleBarFrame/Slot0");
    m_pText[0] = GetChildWindow("PetBattleBarFrame/Text1");
    m_pText[1] = GetChildWindow("PetBattleBarFrame/Text2");
    m_pText[2] = GetChildWindow("PetBattleBarFrame/Text3");
    return true;
}

// Hiding the bar keeps the step and the picture id; nothing is reset.
bool CPetBattleBarFrame::OnHidden(const CEGUI::EventArgs&) { return true; }

IPet* CPetBattleBarFrame::BattlePet() const {
    IHero* hero = Hero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    // A byBattlePetIndex of 0xFF means no pet is fighting; a missing hero or hero info also gives
    // null.
    if (!info || info->byBattlePetIndex == 0xFF)
        return nullptr;
    return hero->GetPet(info->byBattlePetIndex);
}

void CPetBattleBarFrame::CloseCommandWindows() {
    for (const wchar_t* name : {L"BattleStuntFrame", L"BattleItemFrame", L"BattleBarFrame", L"PetChooseFrame"})
        battle_ui::Close(name);
    // Only at step 2 do the picker and this bar close as well; at other steps they stay open.
    if (m_byStep == 2) {
        battle_ui::Close(L"BattleSkillFrame");
        battle_ui::Close(L"PetBattleBarFrame");
    }
}

void CPetBattleBarFrame::SetCommandState(uint8_t step) {
    // The step is stored before the picker lookup, so it holds even when the picker cannot be had.
    m_byStep = step;
    auto* picker = m_pWndMgr ? dynamic_cast<CBattleSkillFrame*>(m_pWndMgr->GetDlg(L"BattleSkillFrame", true)) : nullptr;
    if (!picker)
        return;
    picker->SetCommandStep(step);
    picker->Refresh();
    // A picker with entries opens unless the player only spectates, in which case the method
    // returns before UpdateTexts; an empty picker closes and the texts are still updated.
    if (picker->GetEntryCount() != 0) {
        if (IsSpectator(Battle()))
            return;
        battle_ui::Show(L"BattleSkillFrame");
    } else {
        battle_ui::Close(L"BattleSkillFrame");
    }
    UpdateTexts();
}

// The pet id is ignored and the state is narrowed to a step, so a state of 1 commands the first
// general.
void CPetBattleBarFrame::SetCommandState(uint32_t, int32_t state) { SetCommandState(static_cast<uint8_t>(state)); }

void CPetBattleBarFrame::UpdateTexts() {
    // A picture id of 0 leaves the portrait as it is; without the game data manager the method
    // returns before any text is set.
    if (m_dwPictureId != 0) {
        IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
        if (!data)
            return;
        ShowHeadPicture(data, m_dwPictureId, m_pPortrait, 1.33f);
    }
    if (m_byStep == 0) {
        IPet* pet = BattlePet();
        const STRU_PET_SHOW_INFO* record = pet ? pet->GetShowInfo() : nullptr;
        if (record) {
            SetText(m_pText[0], std::to_wstring(record->wAttributes[kPetHp]));
            SetText(m_pText[1], std::to_wstring(record->wAttributes[kPetMp]));
            // The pet's third value is always shown as "0".
            SetText(m_pText[2], L"0");
        }
        return;
    }
    if (m_byStep == 1 || m_byStep == 2) {
        IBattleMgr* battle = Battle();
        IBattleUnitTable* units = battle ? battle->GetUnitTable() : nullptr;
        IHero* hero = Hero();
        if (!units || !hero)
            return;
        // Steps 1 and 2 map to generals 0 and 1. At step 2 the texts show general 1's life, mana
        // and rage, with the rage written like "80/150". At step 3 or higher the texts stay
        // unchanged.
        const uint8_t general = static_cast<uint8_t>(m_byStep - 1);
        SetText(m_pText[0], std::to_wstring(units->GetLife(hero->GetGeneralUnitId(general))));
        SetText(m_pText[1], std::to_wstring(units->GetMana(hero->GetGeneralUnitId(general))));
        SetText(m_pText[2], std::to_wstring(units->GetRage(hero->GetGeneralUnitId(general))) + L"/150");
    }
}

void CPetBattleBarFrame::Refresh() {
    auto* picker = m_pWndMgr ? dynamic_cast<CBattleSkillFrame*>(m_pWndMgr->GetDlg(L"BattleSkillFrame", true)) : nullptr;
    if (picker)
        picker->SetHeroMode(0);
    // An open picker is only refreshed; a closed one goes through OnSkillClick with a synthesized
    // left click, which opens it when it has entries.
    if (IsOpen(L"BattleSkillFrame")) {
        if (picker)
            picker->Refresh();
    } else {
        OnSkillClick(LeftClick(m_pRootWnd));
    }
    UpdateTexts();
    IHero* hero = Hero();
    // Escape is enabled only while the hero has no extra units; with no hero it stays enabled.
    if (m_pButtons[kEscape])
        m_pButtons[kEscape]->setEnabled(!(hero && hero->HasExtraUnits()));
}

bool CPetBattleBarFrame::OnSkillClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // At the pet's step, a pet without skills makes the click do nothing; otherwise the hero
    // command flag is cleared before the picker opens.
    if (m_byStep == 0) {
        IPet* pet = BattlePet();
        if (!pet || pet->GetSkillCount() == 0)
            return true;
        HeroCommandFlag() = 0;
    }
    auto* picker = m_pWndMgr ? dynamic_cast<CBattleSkillFrame*>(m_pWndMgr->GetDlg(L"BattleSkillFrame", true)) : nullptr;
    if (picker) {
        picker->SetHeroMode(0);
        picker->Refresh();
    }
    for (const wchar_t* name : {L"BattleStuntFrame", L"BattleItemFrame", L"BattleBarFrame", L"PetChooseFrame"})
        battle_ui::Close(name);
    // The click toggles: an open picker closes, and a closed one is shown only when it has at
    // least one entry.
    if (IsOpen(L"BattleSkillFrame")) {
        battle_ui::Close(L"BattleSkillFrame");
        return true;
    }
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"BattleSkillFrame", picker && picker->GetEntryCount() != 0, true);
    return true;
}

bool CPetBattleBarFrame::OnItemClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CBaseDlg* items = m_pWndMgr ? m_pWndMgr->GetDlg(L"BattleItemFrame", true) : nullptr;
    // A visible item window is closed and nothing else happens; only a hidden one clears the flag,
    // closes the other command windows and opens.
    if (items && items->GetRootWindow() && items->GetRootWindow()->isVisible()) {
        battle_ui::Close(L"BattleItemFrame");
        return true;
    }
    HeroCommandFlag() = 0;
    CloseCommandWindows();
    battle_ui::Show(L"BattleItemFrame");
    return true;
}

void CPetBattleBarFrame::AdvanceStep() {
    IHero* hero = Hero();
    if (!hero || !hero->HasExtraUnits())
        return;
    // A skipped current step is passed over as well: with step 0 skipped the bar goes from 0 to 2.
    // Without extra units the step never moves.
    uint8_t step = m_byStep;
    if (hero->IsStepSkipped(step))
        ++step;
    ++step;
    SetCommandState(step);
}

bool CPetBattleBarFrame::SubmitPlainCommand(const CEGUI::EventArgs& args, uint8_t kind, bool defense,
                                            uint32_t doneMsg) {
    if (!IsLeftButton(args))
        return false;
    IBattleMgr* battle = Battle();
    if (!battle)
        return true;  // no battle to command: the bar stays as it is
    CloseCommandWindows();
    // Defense announces itself first; escape once the step has moved on.
    if (defense && m_pPublisher)
        m_pPublisher->Send(doneMsg, 0, 0, 0, 0);
    const STRU_BATTLE_COMMAND command{kind, 0, 0};
    IHero* hero = Hero();
    // Step 0 commands the pet and steps 1 and 2 the general of that step; at any other step
    // nothing is submitted, but the step still advances. A defense at step 0 with that step
    // skipped moves the battle one step on at once.
    if (m_byStep == 0) {
        battle->SubmitPetCommand(&command);
        if (defense && hero && hero->IsStepSkipped(0))
            battle->NextCommandStep();
    } else if (m_byStep == 1 || m_byStep == 2) {
        battle->SubmitStepCommand(&command);
    }
    // After a defense, the portrait id becomes the picture of the general for the battle's command
    // step less one, which the next UpdateTexts draws.
    if (defense)
        m_dwPictureId = battle->GetGeneralPicture(static_cast<uint8_t>(battle->GetCommandStep() - 1));
    AdvanceStep();
    if (!defense && m_pPublisher)
        m_pPublisher->Send(doneMsg, 0, 0, 0, 0);
    return true;
}

bool CPetBattleBarFrame::OnDefenseClick(const CEGUI::EventArgs& args) {
    return SubmitPlainCommand(args, 2, true, MSG_2007FC);
}

bool CPetBattleBarFrame::OnEscapeClick(const CEGUI::EventArgs& args) {
    return SubmitPlainCommand(args, 3, false, MSG_2007FD);
}

bool CPetBattleBarFrame::OnProtectClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CloseCommandWindows();
    // Protect submits nothing here; StartTargetCommand receives kind 8 and MSG_200817 instead.
    StartTargetCommand(m_pPublisher, 0, MSG_200817, 8);
    return true;
}

// Hot-key entry points: each forwards a synthesized left click on the root window to its mouse
// handler.
void CPetBattleBarFrame::OnSkillClick() { OnSkillClick(LeftClick(m_pRootWnd)); }
void CPetBattleBarFrame::OnItemClick() { OnItemClick(LeftClick(m_pRootWnd)); }
void CPetBattleBarFrame::OnDefenseClick() { OnDefenseClick(LeftClick(m_pRootWnd)); }
void CPetBattleBarFrame::OnProtectClick() { OnProtectClick(LeftClick(m_pRootWnd)); }
void CPetBattleBarFrame::OnEscapeClick() { OnEscapeClick(LeftClick(m_pRootWnd)); }
// The usable checks look only at the button windows in the bar's EButton slots.
bool CPetBattleBarFrame::IsSkillUsable() const { return IsUsable(m_pButtons[kSkill]); }
bool CPetBattleBarFrame::IsItemUsable() const { return IsUsable(m_pButtons[kItem]); }
bool CPetBattleBarFrame::IsDefenseUsable() const { return IsUsable(m_pButtons[kDefense]); }
bool CPetBattleBarFrame::IsProtectUsable() const { return IsUsable(m_pButtons[kProtect]); }
bool CPetBattleBarFrame::IsEscapeUsable() const { return IsUsable(m_pButtons[kEscape]); }

}  // namespace KZ
