/*
 * Runs the hero's battle command bar. Create binds the named buttons to their click handlers
 * through two parallel tables, then finds the military button, the portrait slot and three text
 * fields. Every handler acts only on a left click: picker buttons close the other command windows
 * and open their own, target commands publish a message for the battle state, and plain commands
 * submit a STRU_BATTLE_COMMAND before HandOver passes the turn to the pet bar or to the generals'
 * steps. Refresh runs on show and on ClampToScreen; it sets which buttons are enabled from the
 * battle flag word, reopens the skill picker and fills the portrait and stats. The overloads
 * without parameters replay the handlers with a synthetic left click.
 */
#include "frames/battle/BattleBarFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/HeadImgMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/BattleFrames.h"
#include "frames/battle/BattleSkillFrame.h"
#include "frames/battle/PetBattleBarFrame.h"
#include "frames/battle/PetChooseFrame.h"
#include "frames/skills/FastkeyFrame.h"
#include "wnd/GuiText.h"
#include "quenby/GameCore.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

// Indexed by EButton and parallel to the handlers table in Create, so entry i is bound to handler
// i; any change must keep both in the same order.
constexpr const char* kButtonNames[CBattleBarFrame::kButtons] = {
    "BattleBarFrame/EscapeButton", "BattleBarFrame/SkillButton",  "BattleBarFrame/SkillButton1",
    "BattleBarFrame/ItemButton",   "BattleBarFrame/StuntButton",  "BattleBarFrame/AttackButton",
    "BattleBarFrame/DefenseButton", "BattleBarFrame/AutoButton",  "BattleBarFrame/InvokeButton",
    "BattleBarFrame/CatchButton",  "BattleBarFrame/ProtectButton"};

void SetVisible(CEGUI::Window* window, bool visible) {
    if (window)
        window->setVisible(visible);
}

// With create false and no frame of that name yet, this returns null instead of creating one; the
// dynamic_cast also yields null when the frame under that name has another type.
CPetBattleBarFrame* PetBar(bool create) {
    CWndMgr* wnd = Wnd();
    if (!wnd || (!create && !wnd->HasFrame(L"PetBattleBarFrame")))
        return nullptr;
    return dynamic_cast<CPetBattleBarFrame*>(wnd->GetDlg(L"PetBattleBarFrame", create));
}
}  // namespace

// The base call runs first; the subscriptions are made only when a publisher is given.
void CBattleBarFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {kMsgCommandBegin1, kMsgCommandBegin2, kMsgCommandBegin3, kMsgCommandBegin4,
                        kMsgCommandBegin5, MSG_20045D, MSG_20045E, MSG_200430})
        publisher->Subscribe(id, this);
}

// Every message reaches the base handler; the portrait is repainted only for MSG_200430 whose
// wParam equals the hero's id, so the same message for other units is ignored.
void CBattleBarFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id != MSG_200430)
        return;
    IHero* hero = Hero();
    if (hero && static_cast<uint32_t>(wParam) == hero->GetId())
        UpdatePortrait();
}

bool CBattleBarFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    using Handler = bool (CBattleBarFrame::*)(const CEGUI::EventArgs&);
    // Both skill buttons share OnSkillClick. A button missing from the layout keeps a null slot
    // and gets no subscription, and the null checks in the rest of this code rely on that.
    const Handler handlers[kButtons] = {
        &CBattleBarFrame::OnEscapeClick, &CBattleBarFrame::OnSkillClick,   &CBattleBarFrame::OnSkillClick,
        &CBattleBarFrame::OnItemClick,   &CBattleBarFrame::OnStuntClick,   &CBattleBarFrame::OnAttackClick,
        &CBattleBarFrame::OnDefenseClick, &CBattleBarFrame::OnAutoClick,   &CBattleBarFrame::OnInvokeClick,
        &CBattleBarFrame::OnCatchClick,  &CBattleBarFrame::OnProtectClick};
    for (int i = 0; i < kButtons; ++i) {
        m_pButtons[i] = GetChildWindow(kButtonNames[i]);
        if (m_pButtons[i])
            AddConnection(m_pButtons[i]->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                        CEGUI::Event::Subscriber(handlers[i], this)));
    }
    m_pMilitary = GetChildWindow("BattleBarFrame/MilitaryButton");
    if (m_pMilitary)
        AddConnection(m_pMilitary->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                  CEGUI::Event::Subscriber(&CBattleBarFrame::OnMilitaryClick, this)));
    m_pPortrait = GetChildWindow("BattleBarFrame/Slot0");
    m_pText[0] = GetChildWindow("BattleBarFrame/Text1");
    m_pText[1] = GetChildWindow("BattleBarFrame/Text2");
    m_pText[2] = GetChildWindow("BattleBarFrame/Text3");
    return true;
}

bool CBattleBarFrame::OnShown(const CEGUI::EventArgs&) {
    Refresh();
    return true;
}

bool CBattleBarFrame::OnHidden(const CEGUI::EventArgs&) {
    // Guide effects are cleared only while a guide step is active, and the head image bound to the
    // portrait is removed so the hidden bar keeps no live portrait.
    if (GetGuideStep())
        HideGuideEffects();
    if (m_pGuiMgr && m_pGuiMgr->GetHeadImgMgr() && m_pPortrait)
        m_pGuiMgr->GetHeadImgMgr()->RemoveHeadImage(m_pPortrait);
    return true;
}

// Closes the bar itself along with the three pickers, so every command that calls this hides the
// whole command set.
void CBattleBarFrame::CloseCommandWindows() {
    for (const wchar_t* name : {L"BattleBarFrame", L"BattleStuntFrame", L"BattleSkillFrame", L"BattleItemFrame"})
        battle_ui::Close(name);
}

// A click that is not a left click returns false and stays unhandled. Otherwise the windows close
// first (and the pet chooser too when asked), then the command kind goes out with owner 1.
bool CBattleBarFrame::TargetCommand(const CEGUI::EventArgs& args, uint32_t msg, uint32_t kind, bool closeChooser) {
    if (!IsLeftButton(args))
        return false;
    CloseCommandWindows();
    if (closeChooser)
        battle_ui::Close(L"PetChooseFrame");
    StartTargetCommand(m_pPublisher, 1, msg, kind);
    return true;
}

bool CBattleBarFrame::OnAttackClick(const CEGUI::EventArgs& args) { return TargetCommand(args, MSG_2007F6, 0, false); }

bool CBattleBarFrame::OnSkillClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = Hero();
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    // With no skill manager, or with neither skills nor free moves, the click is consumed and
    // nothing opens.
    if (!skills || (skills->GetSkillCount() == 0 && skills->GetFreeMoveCount() == 0))
        return true;
    // A click on an open picker closes it and swaps the visible button from kSkill to kSkill1.
    if (IsOpen(L"BattleSkillFrame")) {
        battle_ui::Close(L"BattleSkillFrame");
        SetVisible(m_pButtons[kSkill], false);
        SetVisible(m_pButtons[kSkill1], true);
        return true;
    }
    HeroCommandFlag() = 1;
    auto* picker = m_pWndMgr ? dynamic_cast<CBattleSkillFrame*>(m_pWndMgr->GetDlg(L"BattleSkillFrame", true)) : nullptr;
    auto* fastkey = m_pWndMgr ? dynamic_cast<CFastkeyFrame*>(m_pWndMgr->GetDlg(L"FastkeyFrame", true)) : nullptr;
    // In a general's form the picker starts at command step 3 and the fast-key slots are disabled;
    // otherwise it starts at step 0 with the slots enabled.
    const bool form = InGeneralForm(hero);
    if (picker) {
        picker->SetHeroMode(1);
        picker->SetCommandStep(form ? 3 : 0);
    }
    if (fastkey) {
        fastkey->m_bSlotsEnabled = !form;
        fastkey->Refresh();
    }
    // The picker is refreshed after the fast-key frame, and only then is its entry count read to
    // decide how it is shown.
    if (picker)
        picker->Refresh();
    battle_ui::Close(L"BattleStuntFrame");
    battle_ui::Close(L"BattleItemFrame");
    // With entries, the picker is shown through Show and kSkill stays visible. With none, it goes
    // through ShowFrame with false as the second argument and kSkill1 is visible instead.
    const bool entries = picker && picker->GetEntryCount() != 0;
    if (entries)
        battle_ui::Show(L"BattleSkillFrame");
    else if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"BattleSkillFrame", false, true);
    SetVisible(m_pButtons[kSkill], entries);
    SetVisible(m_pButtons[kSkill1], !entries);
    return true;
}

bool CBattleBarFrame::OnStuntClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    HeroCommandFlag() = 1;
    IHero* hero = Hero();
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    // Without a skill manager or without stunts, hint 12020 is shown and the click is still
    // consumed.
    if (!skills || !skills->HasStunts()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(12020);
        return true;
    }
    CBaseDlg* stunts = m_pWndMgr ? m_pWndMgr->GetDlg(L"BattleStuntFrame", true) : nullptr;
    // A visible stunt picker is closed. Otherwise the other pickers and the bar itself close
    // before the stunt picker shows, so the bar stays hidden while a stunt is chosen.
    if (stunts && stunts->GetRootWindow() && stunts->GetRootWindow()->isVisible()) {
        battle_ui::Close(L"BattleStuntFrame");
        return true;
    }
    for (const wchar_t* name : {L"BattleSkillFrame", L"BattleItemFrame", L"BattleBarFrame"})
        battle_ui::Close(name);
    battle_ui::Show(L"BattleStuntFrame");
    return true;
}

bool CBattleBarFrame::OnItemClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    HeroCommandFlag() = 1;
    CBaseDlg* items = m_pWndMgr ? m_pWndMgr->GetDlg(L"BattleItemFrame", true) : nullptr;
    // Closing a visible item picker brings back the skill picker and the bar; opening it hides
    // both of them and the stunt picker.
    if (items && items->GetRootWindow() && items->GetRootWindow()->isVisible()) {
        battle_ui::Close(L"BattleItemFrame");
        battle_ui::Show(L"BattleSkillFrame");
        battle_ui::Show(L"BattleBarFrame");
        return true;
    }
    for (const wchar_t* name : {L"BattleStuntFrame", L"BattleSkillFrame", L"BattleBarFrame"})
        battle_ui::Close(name);
    battle_ui::Show(L"BattleItemFrame");
    return true;
}

void CBattleBarFrame::HandOver(bool withGenerals) {
    IBattleMgr* battle = Battle();
    IHero* hero = Hero();
    // When a pet can act, the hero flag drops to 0 and the pet bar shows in state 0. With
    // withGenerals set, the pet bar is created if needed and shows the fighting pet's template
    // picture.
    if (PetCanAct(battle)) {
        HeroCommandFlag() = 0;
        battle_ui::Show(L"PetBattleBarFrame");
        if (CPetBattleBarFrame* pet = PetBar(withGenerals)) {
            if (withGenerals && hero && hero->GetBattlePetId() != -1)
                if (IPet* fighting = hero->FindPetById(hero->GetBattlePetId()))
                    pet->SetPictureId(fighting->GetTemplateId());
            pet->SetCommandState(0);
        }
        return;
    }
    // Without a pet, the generals' turn starts only when withGenerals is set and the hero has
    // extra units.
    if (!withGenerals || !hero || !hero->HasExtraUnits())
        return;
    HeroCommandFlag() = 0;
    battle->BeginCommandSteps();
    battle_ui::Close(L"BattleBarFrame");
    if (CPetBattleBarFrame* pet = PetBar(true)) {
        // If the step before the current one is skipped, the step advances first. The bar then
        // takes that step's picture and state step + 1, and the step advances again. Example: at
        // step 1 with step 0 not skipped, the bar shows the picture of step 1 in state 2 and the
        // step becomes 2.
        const uint8_t index = battle->GetCommandStep();
        if (hero->IsStepSkipped(static_cast<uint8_t>(index - 1)))
            battle->NextCommandStep();
        pet->SetPictureId(battle->GetGeneralPicture(battle->GetCommandStep()));
        pet->SetCommandState(static_cast<uint8_t>(battle->GetCommandStep() + 1));
        battle->NextCommandStep();
    }
    battle_ui::Show(L"PetBattleBarFrame");
}

// The order is fixed: close the windows, set the hero flag, submit a command of the given kind
// with zero fields, hand the turn over, then publish doneMsg with wParam 0x80000000.
bool CBattleBarFrame::SubmitPlainCommand(const CEGUI::EventArgs& args, uint8_t kind, bool withGenerals,
                                         uint32_t doneMsg) {
    if (!IsLeftButton(args))
        return false;
    IBattleMgr* battle = Battle();
    if (!battle)
        return true;  // no battle to command: the bar stays as it is
    CloseCommandWindows();
    HeroCommandFlag() = 1;
    const STRU_BATTLE_COMMAND command{kind, 0, 0};
    battle->SubmitHeroCommand(&command);
    HandOver(withGenerals);
    if (m_pPublisher)
        m_pPublisher->Send(doneMsg, 0x80000000u, 0, 0, 0);
    return true;
}

// Defense passes withGenerals true; escape below passes false, so after an escape only the pet bar
// can follow.
bool CBattleBarFrame::OnDefenseClick(const CEGUI::EventArgs& args) {
    return SubmitPlainCommand(args, 2, true, MSG_2007FC);
}

bool CBattleBarFrame::OnEscapeClick(const CEGUI::EventArgs& args) {
    return SubmitPlainCommand(args, 3, false, MSG_2007FD);
}

// Opens the automatic battle window and submits command kind 11 with 0x80 for the hero. The same
// command object is reused for the pet when it can act, and for two step commands after one step
// advance when the hero has extra units.
bool CBattleBarFrame::OnAutoClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IBattleMgr* battle = Battle();
    if (!battle)
        return true;
    CloseCommandWindows();
    battle_ui::Show(L"AutoBattleFrame");
    HeroCommandFlag() = 1;
    if (m_pPublisher)
        m_pPublisher->Send(MSG_2007FA, 0, 0, 0, 0);
    const STRU_BATTLE_COMMAND command{11, 0, 0x80};
    battle->SubmitHeroCommand(&command);
    if (PetCanAct(battle)) {
        HeroCommandFlag() = 0;
        battle->SubmitPetCommand(&command);
    }
    IHero* hero = Hero();
    if (hero && hero->HasExtraUnits()) {
        battle->BeginCommandSteps();
        battle->NextCommandStep();
        battle->SubmitStepCommand(&command);
        battle->SubmitStepCommand(&command);
    }
    return true;
}

bool CBattleBarFrame::OnInvokeClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    HeroCommandFlag() = 1;
    // The chooser is created on demand and set to mode 0 whether it is about to open or close.
    CBaseDlg* chooser = m_pWndMgr ? m_pWndMgr->GetDlg(L"PetChooseFrame", true) : nullptr;
    const bool showing = chooser && chooser->GetRootWindow() && chooser->GetRootWindow()->isVisible();
    if (auto* pets = dynamic_cast<CPetChooseFrame*>(chooser))
        pets->SetMode(0);
    // When the chooser is visible, it closes and the skill picker and bar come back; otherwise
    // every command window closes and the chooser shows.
    if (showing) {
        battle_ui::Close(L"PetChooseFrame");
        battle_ui::Show(L"BattleSkillFrame");
        battle_ui::Show(L"BattleBarFrame");
        return true;
    }
    for (const wchar_t* name : {L"BattleStuntFrame", L"BattleSkillFrame", L"BattleBarFrame", L"BattleItemFrame"})
        battle_ui::Close(name);
    battle_ui::Show(L"PetChooseFrame");
    return true;
}

// Catch and protect also close the pet chooser, while attack leaves it open.
bool CBattleBarFrame::OnCatchClick(const CEGUI::EventArgs& args) { return TargetCommand(args, MSG_200816, 9, true); }

bool CBattleBarFrame::OnProtectClick(const CEGUI::EventArgs& args) { return TargetCommand(args, MSG_200817, 8, true); }

bool CBattleBarFrame::OnMilitaryClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (IsOpen(L"MilitarySkillFrame"))
        battle_ui::Close(L"MilitarySkillFrame");
    else
        battle_ui::Show(L"MilitarySkillFrame");
    return true;
}

void CBattleBarFrame::Refresh() {
    // The five flag-controlled buttons are first enabled. Only when the battle has a flag word is
    // each one disabled whose bit is set: 0x0080 escape, 0x0100 both skill buttons, 0x0200 item,
    // 0x0400 stunt.
    for (EButton b : {kEscape, kSkill, kSkill1, kItem, kStunt})
        if (m_pButtons[b])
            m_pButtons[b]->setEnabled(true);
    IBattleMgr* battle = Battle();
    const uint16_t* flagWord = battle ? battle->GetBattleFlags() : nullptr;
    const uint16_t flags = flagWord ? *flagWord : 0;
    auto enable = [&](EButton b, bool on) {
        if (m_pButtons[b])
            m_pButtons[b]->setEnabled(on);
    };
    if (flagWord) {
        enable(kEscape, !(flags & 0x0080));
        enable(kSkill, !(flags & 0x0100));
        enable(kSkill1, !(flags & 0x0100));
        enable(kItem, !(flags & 0x0200));
        enable(kStunt, !(flags & 0x0400));
    }
    // OnSkillClick closes a picker that is already open, so it is replayed only while the picker
    // is closed, which leaves the picker open after every refresh.
    if (!IsOpen(L"BattleSkillFrame"))
        OnSkillClick(LeftClick(m_pRootWnd));
    IHero* hero = Hero();
    const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
    // The look's model id, or 0 without hero or look, is what UpdatePortrait falls back to when
    // the hero has no picture.
    m_dwPortraitId = look ? look->dwModelId : 0;
    UpdatePortrait();
    if (const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr) {
        const STRU_UNIT_ATTRIB_VALUES* max = hero->GetAttribValues();
        SetText(m_pText[0], std::to_wstring(info->nLife));
        SetText(m_pText[1], std::to_wstring(info->nMana));
        // Rage shows as current/maximum, taking attribute value 2 as the maximum and 0 when the
        // attribute values are missing.
        SetText(m_pText[2], std::to_wstring(info->nRage) + L"/" + std::to_wstring(max ? max->nValues[2] : 0));
    }
    // Escape is set once more and is also disabled when the hero has extra units, even without a
    // flag word, because flags is then 0.
    enable(kEscape, !(hero && hero->HasExtraUnits()) && !(flags & 0x0080));
}

void CBattleBarFrame::UpdatePortrait() {
    IHero* hero = Hero();
    CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!m_pPortrait)
        return;
    // A hero with byHasPicture set gets the head image keyed by its id. Otherwise that image is
    // removed and the head picture for m_dwPortraitId is shown at scale 1, a step skipped when the
    // id is 0.
    if (info && info->byHasPicture != 0) {
        if (heads)
            heads->SetHeadImage(m_pPortrait, hero->GetId());
        return;
    }
    if (heads)
        heads->RemoveHeadImage(m_pPortrait);
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (m_dwPortraitId != 0)
        ShowHeadPicture(data, m_dwPortraitId, m_pPortrait, 1.0f);
}

// Hot-key entry points: each replays its handler with a left click built on the root window, so
// the left-button test passes.
void CBattleBarFrame::OnSkillClick() { OnSkillClick(LeftClick(m_pRootWnd)); }
void CBattleBarFrame::OnStuntClick() { OnStuntClick(LeftClick(m_pRootWnd)); }
void CBattleBarFrame::OnItemClick() { OnItemClick(LeftClick(m_pRootWnd)); }
void CBattleBarFrame::OnDefenseClick() { OnDefenseClick(LeftClick(m_pRootWnd)); }
void CBattleBarFrame::OnProtectClick() { OnProtectClick(LeftClick(m_pRootWnd)); }
void CBattleBarFrame::OnInvokeClick() { OnInvokeClick(LeftClick(m_pRootWnd)); }
void CBattleBarFrame::OnCatchClick() { OnCatchClick(LeftClick(m_pRootWnd)); }
void CBattleBarFrame::OnAutoClick() { OnAutoClick(LeftClick(m_pRootWnd)); }
void CBattleBarFrame::OnEscapeClick() { OnEscapeClick(LeftClick(m_pRootWnd)); }
// A button counts as usable when it exists, is visible and is enabled, so Refresh and the
// skill-button swap decide what the hot keys can trigger.
bool CBattleBarFrame::IsEscapeUsable() const { return IsUsable(m_pButtons[kEscape]); }
bool CBattleBarFrame::IsStuntUsable() const { return IsUsable(m_pButtons[kStunt]); }
bool CBattleBarFrame::IsDefenseUsable() const { return IsUsable(m_pButtons[kDefense]); }
bool CBattleBarFrame::IsAutoUsable() const { return IsUsable(m_pButtons[kAuto]); }
bool CBattleBarFrame::IsCatchUsable() const { return IsUsable(m_pButtons[kCatch]); }
bool CBattleBarFrame::IsProtectUsable() const { return IsUsable(m_pButtons[kProtect]); }

}  // namespace KZ
