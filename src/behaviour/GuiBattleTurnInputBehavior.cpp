// Battle phase 6: the commands of the hero, his pet and his further units, aimed with the mouse.
#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/PetBattleBarFrame.h"
#include "quenby/GameCore.h"
#include "quenby/WorldLogic.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {
// Unit id an empty cell reports; such a cell never passes a target check.
constexpr uint32_t kNoUnit = 0xFFFFFFFFu;
// Position GetUnitPosAt returns when no unit is under the point.
constexpr uint8_t kNoPos = 255;
// Bag index that item commands read their item from.
constexpr uint8_t kMainBag = 2;

IGameCore* Core() { return GetGlobalGameCore(); }
IBattleMgr* Battle() { return Core() ? Core()->GetBattleMgr() : nullptr; }
IHero* Hero() { return Core() ? Core()->GetHero() : nullptr; }
// False when there is no hero.
bool IsAuto() { return Hero() && Hero()->IsAutoBattle(); }
bool HasExtraUnits() { return Hero() && Hero()->HasExtraUnits(); }

// Observer when bits 0x3C of the mode flags equal 0x14, e.g. flags 0x15 match but 0x34 does not.
// Observers get no battle bar and cannot submit.
bool IsObserver(IBattleMgr* battle) { return battle && (battle->GetModeFlags() & 0x3C) == 0x14; }

void ShowModeless(const wchar_t* name, bool show) {
    if (CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr())
        wnd->ShowFrame(name, show, true);
}

void SetCursorDirect(int32_t type) {
    if (CCursorMgr* cursor = CGuiMgr::GetInstance()->GetCursorMgr())
        cursor->SetCursorType(type);
}

const IBattleSkill* FindSkill(EBattleSkillSource source, uint32_t key) {
    IHero* hero = Hero();
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    return skills ? skills->FindBattleSkill(source, key) : nullptr;
}

// Cursor shown over empty ground for each command kind; -1 (no command) and unlisted kinds give 0.
int32_t EmptyGroundCursor(int32_t kind) {
    switch (kind) {
    case 0: return 16;
    case 2: case 3: case 4: return 24;
    case 5: return 20;
    case 6: return 22;
    case 7: return 18;
    case 8: return 40;
    case 9: return 41;
    default: return 0;
    }
}

// True when the battle has a pet and HasCommand(0) is still false.
bool PetCommandOpen(IBattleMgr* battle) { return battle->GetPetId() != -1 && !battle->HasCommand(0); }

// The pet's bar, built when needed (null when the name has another kind of window).
KZ::CPetBattleBarFrame* PetBar() {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    return wnd ? dynamic_cast<KZ::CPetBattleBarFrame*>(wnd->GetDlg(L"PetBattleBarFrame", true)) : nullptr;
}

// The pet's bar starts each command phase at the pet's step, or at the form's in a general's form.
void SetPetBarStep() {
    // HasFrame is checked first so that a bar that was never built is not created here. The state
    // is 3 when the hero's flags masked with 0x1E0 equal 0x160, and 0 otherwise.
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    if (!wnd || !wnd->HasFrame(L"PetBattleBarFrame"))
        return;
    if (auto* bar = dynamic_cast<KZ::CPetBattleBarFrame*>(wnd->GetDlg(L"PetBattleBarFrame", true)))
        bar->SetCommandState(static_cast<uint8_t>(Hero() && (Hero()->GetStateFlags() & 0x1E0) == 0x160 ? 3 : 0));
}
}  // namespace

CGuiBattleTurnInputBehavior::CGuiBattleTurnInputBehavior() : CGuiBattleStateBehavior(6) { HeroCommandFlag() = 1; }

void CGuiBattleTurnInputBehavior::ClearCommand() {
    // m_bTargetAllowed is cleared too, so a click that comes before a fresh hover does nothing.
    m_nKind = -1;
    m_dwParameter = 0;
    m_pRecord = nullptr;
    m_pItem = nullptr;
    m_bTargetAllowed = false;
}

void CGuiBattleTurnInputBehavior::RefreshCursor(CGuiBattleStateBehavior*, int32_t cursorType) {
    // While the game is in state 1 and the battle's current phase is 6, the cursor is recomputed
    // from what is under the mouse and the given cursorType is ignored. Outside that phase the
    // given type is set through the manager. The phase argument is not read.
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    IGameStateMgr* state = Core() ? Core()->GetStateMgr() : nullptr;
    auto* battleState = dynamic_cast<CGuiBattleBehavior*>(mgr->GetCurrentBehavior());
    if (state && state->GetState() == 1 && battleState && battleState->GetPhase()->GetType() == 6) {
        const CEGUI::Vector2f at =
            CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
        GetInstance()->UpdateTargetHover(mgr, static_cast<int32_t>(at.d_x), static_cast<int32_t>(at.d_y));
        return;
    }
    mgr->SetCursorType(cursorType);
}

LRESULT CGuiBattleTurnInputBehavior::WndProc(CGuiMgr* mgr, HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    // x is the low 16 bits and y the high 16 bits of lParam, e.g. 0x012C00C8 gives x 200 and y
    // 300.
    const auto x = static_cast<int32_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
    const auto y = static_cast<int32_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
    const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    const bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
    // A press on the bare battle field is taken here, each one as a press: through the toolkit a
    // quick second press on the same unit would arrive as a double click. The mouse's moves and
    // presses on a window still go to the toolkit, which hovers the field through the sheet.
    CWndMgr* wnd = mgr->GetWndMgr();
    // A press is handled here only when it is not over the interface and no modal window is open;
    // otherwise it takes the manager's normal path.
    if ((left || right) && !IsScreenPointOverUi(x, y) && !(wnd && !wnd->ModalStack().empty())) {
        if (left)
            ConfirmTarget(mgr, x, y);
        else
            CancelCommand(mgr);
        // DefWindowProcW is used instead of the manager's handler, so this press never reaches the
        // toolkit.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return mgr->HandleWndProc(window, message, wParam, lParam);
}

void CGuiBattleTurnInputBehavior::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The kind is the low byte of wParam read as signed, so 0xFF gives -1, which means no command.
    const int32_t kind = static_cast<int8_t>(wParam & 0xFF);
    const uint32_t l = static_cast<uint32_t>(lParam);
    int32_t cursor = 0;
    switch (id) {
    case 6: OnEnterTurnInput(); return;
    case 0x20045C: AutoSubmitCommands(); return;
    case MSG_2007F6:
        // Each case that chooses a command sets the cursor for it; RefreshCursor at the end
        // applies it, or recomputes the hover while this phase is current. Cases that return early
        // skip that step.
        m_nKind = kind, m_dwParameter = 0, cursor = 16;
        break;
    case MSG_2007F7:
        m_nKind = kind;
        if (HeroCommandFlag()) {
            // In the hero's turn the low byte of l is kept, and bits 16 to 19 move down to bits 8
            // to 11, e.g. 0x00030005 gives 0x305.
            m_dwParameter = (l & 0xFF) + ((l >> 8) & 0xF00);
            m_pRecord = FindSkill(EBattleSkillSource::kByKey, l);
        } else {
            // In the pet's turn only the low byte is kept; it indexes the pet's battle skills.
            m_dwParameter = l & 0xFF;
            IBattleMgr* battle = Battle();
            IPet* pet = battle && Hero() ? Hero()->FindPetById(battle->GetPetId()) : nullptr;
            if (pet)
                m_pRecord = pet->GetBattleSkill(static_cast<uint8_t>(m_dwParameter));
        }
        cursor = 18;
        break;
    case MSG_2007F8:
        m_pRecord = FindSkill(EBattleSkillSource::kStunt, l);
        m_nKind = kind;
        if (m_pRecord)
            m_dwParameter = m_pRecord->GetStuntParameter();
        cursor = 20;
        break;
    case MSG_2007F9: {
        m_nKind = kind;
        // The parameter is the item's slot in bag kMainBag; the item is looked up there for kind 6
        // targeting.
        m_dwParameter = l;
        IBagMgr* bags = Hero() ? Hero()->GetBagMgr() : nullptr;
        if (IBag* bag = bags ? bags->GetBag(kMainBag) : nullptr)
            m_pItem = bag->GetItem(static_cast<int32_t>(m_dwParameter), 0);
        cursor = 22;
        break;
    }
    case MSG_2007FA:
        // Choosing auto battle starts it on the battle side and flags it on the hero; later input
        // phases then submit commands themselves.
        m_nKind = kind, m_dwParameter = 0;
        if (IBattleMgr* battle = Battle())
            battle->StartAutoBattle();
        if (CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr())
            if (CBaseDlg* frame = wnd->GetDlg(L"AutoBattleFrame", true))
                frame->ClampToScreen();
        if (IHero* hero = Hero())
            hero->SetAutoBattle(true);
        break;
    case MSG_2007FD:
        // Sets cursor 24 and steps past the current further unit, taking one extra step when the
        // previous step is marked skipped. It returns before RefreshCursor, so the cursor stays as
        // set.
        SetCursorDirect(24);
        if (IBattleMgr* battle = Battle(); battle && HasExtraUnits()) {
            if (Hero()->IsStepSkipped(battle->GetCommandStep() - 1))
                battle->NextCommandStep();
            battle->NextCommandStep();
        }
        return;
    case MSG_2007FF: OnAutoBattleOff(); return;
    // The cursors of these two match those EmptyGroundCursor gives for kinds 9 and 8.
    case 0x200816: m_nKind = kind, m_dwParameter = 0, cursor = 41; break;
    case 0x200817: m_nKind = kind, m_dwParameter = 0, cursor = 40; break;
    case 0x200818:
        m_nKind = kind;
        // 0xF00 is added to the slot, e.g. slot 4 gives 0xF04.
        m_dwParameter = 0xF00 + (l & 0xFF);
        m_pRecord = FindSkill(EBattleSkillSource::kBySlot, l);
        cursor = 18;
        break;
    case 0x20081C: OnMilitarySkill(wParam, lParam, true); return;
    case 0x20081D: OnMilitarySkill(wParam, lParam, false); return;
    case 0x20081E:
        // The kind is forced to 7 whatever wParam holds; the skill is found by the id in wParam,
        // and lParam is packed as in MSG_2007F7.
        m_nKind = 7;
        m_dwParameter = (l & 0xFF) + ((l >> 8) & 0xF00);
        m_pRecord = FindSkill(EBattleSkillSource::kById, static_cast<uint32_t>(wParam));
        cursor = 18;
        break;
    case 0x20121D:
        m_nKind = kind;
        // 0xE00 is added to the low byte, e.g. 0x12 gives 0xE12.
        m_dwParameter = 0xE00 + (l & 0xFF);
        m_pRecord = FindSkill(EBattleSkillSource::kSpecial, l);
        cursor = 18;
        break;
    default: return;
    }
    RefreshCursor(this, cursor);
}

void CGuiBattleTurnInputBehavior::OnEnterTurnInput() {
    // When HasCommand(1) is true but the pet's command is already in, no bar is shown. In auto
    // battle the first round is not submitted here; later rounds are.
    ClearCommand();
    IBattleMgr* battle = Battle();
    if (!IsAuto()) {
        if (battle && battle->HasCommand(1)) {
            if (PetCommandOpen(battle)) {
                HeroCommandFlag() = 0;
                ShowModeless(L"BattleBarFrame", false);
                ShowModeless(L"PetBattleBarFrame", true);
            }
        } else {
            ShowModeless(L"BattleBarFrame", !IsObserver(battle));
            CloseFrameByName(L"PetBattleBarFrame");
        }
    } else if (battle && battle->GetRound() > 1) {
        AutoSubmitCommands();
    }
    // In auto battle the pet bar's step is left as it is.
    if (!IsAuto())
        SetPetBarStep();
    RefreshCursor(this, 0);
}

void CGuiBattleTurnInputBehavior::AutoSubmitCommands() {
    IBattleMgr* battle = Battle();
    if (!IsAuto() || !battle)
        return;
    // Every command the hero owns gets this same fixed command in auto battle.
    const STRU_BATTLE_COMMAND command{11, 0, 0x80};
    battle->SubmitHeroCommand(&command);
    if (PetCommandOpen(battle))
        battle->SubmitPetCommand(&command);
    // With further units, command steps begin, advance once, and two step commands are submitted.
    if (HasExtraUnits()) {
        battle->BeginCommandSteps();
        battle->NextCommandStep();
        battle->SubmitStepCommand(&command);
        battle->SubmitStepCommand(&command);
    }
    RefreshCursor(this, 0);
}

void CGuiBattleTurnInputBehavior::OnAutoBattleOff() {
    ClearCommand();
    IBattleMgr* battle = Battle();
    // Mirrors the non-auto part of OnEnterTurnInput, except that the battle bar is closed rather
    // than hidden when the pet takes over.
    if (battle && !battle->HasCommand(1)) {
        ShowModeless(L"BattleBarFrame", !IsObserver(battle));
        CloseFrameByName(L"PetBattleBarFrame");
    } else if (battle && PetCommandOpen(battle)) {
        HeroCommandFlag() = 0;
        CloseFrameByName(L"BattleBarFrame");
        ShowModeless(L"PetBattleBarFrame", true);
    }
    RefreshCursor(this, 0);
}

bool CGuiBattleTurnInputBehavior::IsTargetAllowed(uint8_t checkClass, uint32_t u) {
    switch (checkClass) {
    // Class 1 takes ids with the top bit clear, class 2 ids above 0xEFFFFFFF, class 3 any id.
    // Class 4 takes class 1 ids, 0x80000000 to 0xBFFFFFFF, and, with further units, the class 2
    // ids. Example: 0xC0000000 fails classes 1, 2 and 4. Any other class rejects every id.
    case 1: return static_cast<int32_t>(u) >= 0;
    case 2: return u > 0xEFFFFFFFu;
    case 3: return true;
    case 4: return static_cast<int32_t>(u) >= 0 || (u >= 0x80000000u && u <= 0xBFFFFFFFu) ||
                   (HasExtraUnits() && u > 0xEFFFFFFFu);
    default: return false;
    }
}

// Highlights only the cell at pos on its own side and clears every other cell on both sides; valid
// becomes the second flag. kNoPos gives index 127, so on sides with fewer units everything is
// cleared.
void CGuiBattleTurnInputBehavior::SetTargetHighlights(uint8_t pos, bool valid) {
    IBattleMgr* battle = Battle();
    IBattleSide* own = battle ? battle->GetOwnSide() : nullptr;
    IBattleSide* enemy = battle ? battle->GetEnemySide() : nullptr;
    if (!own || !enemy)
        return;
    const uint8_t side = battle->IsEnemyPos(pos);
    const int32_t index = pos & 0x7F;
    for (int32_t i = 0; i < own->GetCount(); ++i) {
        const bool h = side == 0 && i == index;
        own->SetHighlight(i, h, h && valid);
    }
    for (int32_t i = 0; i < enemy->GetCount(); ++i) {
        const bool h = side == 1 && i == index;
        enemy->SetHighlight(i, h, h && valid);
    }
}

bool CGuiBattleTurnInputBehavior::HighlightAreaTargets(uint8_t pos, const IBattleSkill* skill, int32_t rule,
                                                       uint8_t checkClass) {
    // Works on pos's side only: every area cell is highlighted, marked valid when a unit is there,
    // passes the check class and the rule fits the side. Cells outside the area are then cleared.
    // The result is true only when the aimed cell itself passes. An empty area returns false and
    // changes nothing.
    IBattleMgr* battle = Battle();
    const std::vector<STRU_BATTLE_AREA_CELL> area = skill->GetArea(pos);
    if (area.empty() || !battle)
        return false;
    const bool enemySide = battle->IsEnemyPos(pos) != 0;
    IBattleSide* side = enemySide ? battle->GetEnemySide() : battle->GetOwnSide();
    if (!side)
        return false;
    // The enemy side needs rule 3 and the own side rule 1, so rule 7 never marks a cell valid.
    const bool ruleMatches = enemySide ? rule == 3 : rule == 1;
    bool hit = false;
    for (const STRU_BATTLE_AREA_CELL& cell : area) {
        const uint32_t id = side->GetUnitId(cell.position & 0x7F);
        const bool passes = id != kNoUnit && IsTargetAllowed(checkClass, id);
        side->SetHighlight(cell.highlightIndex, true, passes && ruleMatches);
        if (ruleMatches && cell.position == (pos & 0x7F) && passes)
            hit = true;
    }
    for (int32_t i = 0; i < side->GetCount(); ++i) {
        bool inArea = false;
        for (const STRU_BATTLE_AREA_CELL& cell : area)
            inArea = inArea || cell.highlightIndex == i;
        if (!inArea)
            side->SetHighlight(i, false, false);
    }
    return hit;
}

void CGuiBattleTurnInputBehavior::UpdateTargetHover(CGuiMgr* mgr, int32_t x, int32_t y) {
    (void)mgr;
    // Cleared first, so every early return leaves clicks without effect.
    m_bTargetAllowed = false;
    IBattleMgr* battle = Battle();
    IHero* hero = Hero();
    if (!battle || !hero)
        return;
    const uint8_t pos = battle->GetUnitPosAt(x, y);
    int32_t cursor = 0;
    bool allowed = false;
    if (pos == kNoPos) {
        // On empty ground kind 7 also clears both sides' area highlights before the single-cell
        // clear.
        cursor = EmptyGroundCursor(m_nKind);
        if (m_nKind == 7)
            for (IBattleSide* side : {battle->GetOwnSide(), battle->GetEnemySide()})
                if (side)
                    side->ClearHighlights();
        SetTargetHighlights(kNoPos, false);
        SetCursorDirect(cursor);
        return;
    }
    const uint32_t id = battle->GetUnitIdAt(x, y);
    const bool enemy = battle->IsEnemyPos(pos) != 0;
    const uint32_t own = hero->GetId();
    const bool heroTurn = HeroCommandFlag() != 0;
    // The status tooltip is shown for any unit under the pointer, before the command's rules are
    // applied.
    ShowUnitStatusTip(enemy ? 1 : 0, pos);
    // The unit being commanded: the hero, his pet, or the further unit of the previous step.
    auto isSelf = [&](uint32_t unit) {
        if (heroTurn)
            return unit == own;
        if (HasExtraUnits())
            return battle->GetStepUnitAt(x, y) == battle->GetStepUnitId(battle->GetCommandStep() - 1);
        return static_cast<int32_t>(unit) == hero->GetBattlePetId();
    };
    bool highlightAfter = true;
    switch (m_nKind) {
    case 0:
        // Kind 0 accepts any unit except the hero himself.
        allowed = id != own;
        cursor = allowed ? 16 : 17;
        break;
    case 5:
    case 7: {
        highlightAfter = false;
        IBattleSide* ownSide = battle->GetOwnSide();
        IBattleSide* enemySide = battle->GetEnemySide();
        if (!m_pRecord || !ownSide || !enemySide) {
            SetCursorDirect(19);
            return;
        }
        const uint8_t t = m_pRecord->GetTargetKind();
        const uint8_t c = m_pRecord->GetCheckClass();
        // Target kinds 3, 5 and 9, and any kind outside 1 to 10, give rule 3; kind 7 gives rule 7;
        // kinds 1, 2, 4, 6, 8 and 10 give rule 1. Example: kind 4 allows a valid own-side
        // highlight, kind 5 an enemy one.
        const int32_t rule = (t == 3 || t == 5 || t == 9 || t < 1 || t > 10) ? 3 : t == 7 ? 7 : 1;
        // The area path is taken only for area kind 2, an area id other than -1, and a non-empty
        // area at pos.
        const bool withArea = m_pRecord->GetAreaKind() == 2 && m_pRecord->GetAreaId() != -1 &&
                              !m_pRecord->GetArea(pos).empty();
        bool f = false;
        if (withArea) {
            f = HighlightAreaTargets(pos, m_pRecord, rule, c);
        } else {
            // Without an area, every cell is cleared except the aimed one when the rule fits its
            // side and the check passes; the aimed cell is then set, valid only in that case.
            f = id != kNoUnit && IsTargetAllowed(c, id);
            const int32_t index = pos & 0x7F;
            for (int32_t i = 0; i < ownSide->GetCount(); ++i)
                if (!(rule == 1 && !enemy && i == index && f))
                    ownSide->SetHighlight(i, false, false);
            for (int32_t i = 0; i < enemySide->GetCount(); ++i)
                if (!(rule == 3 && enemy && i == index && f))
                    enemySide->SetHighlight(i, false, false);
            (enemy ? enemySide : ownSide)->SetHighlight(index, true, f && rule == (enemy ? 3 : 1));
        }
        // Self and other exist only on the own side, so kinds 1 and 2 never allow an enemy.
        const bool self = !enemy && isSelf(id);
        const bool other = !enemy && !self;
        switch (t) {
        case 1: allowed = self && f; break;
        case 2: allowed = other && f; break;
        case 3: allowed = enemy && f; break;
        case 4: allowed = !enemy && f; break;
        case 5: allowed = (enemy || other) && f; break;
        case 6: allowed = (enemy || self) && f; break;
        case 10: allowed = !enemy && f && static_cast<int32_t>(id) >= 0; break;
        case 8: {
            // The hero's partner may always be aimed at.
            const STRU_PARTNER_INFO* partner = hero->GetPartnerInfo();
            // Kind 8 also allows a target that passes the check class, whether or not it is the
            // partner.
            allowed = (!enemy && !self && partner && partner->nUnitId != -1 &&
                       static_cast<int32_t>(id) == partner->nUnitId) || f;
            break;
        }
        default: allowed = f; break;
        }
        // highlightAfter stays false here because this path has already set its own highlights.
        cursor = allowed ? 18 : 19;
        break;
    }
    case 6: {
        // The item's own skill decides: its target kind and check class.
        const uint16_t skillId = m_pItem ? m_pItem->GetCastSkillId() : 0;
        // Without an item or its cast skill the cursor is 23 and nothing is allowed.
        const IBattleSkill* skill = skillId ? FindSkill(EBattleSkillSource::kItemSkill, skillId) : nullptr;
        if (!skill) {
            SetCursorDirect(23);
            return;
        }
        const uint8_t t = skill->GetTargetKind();
        const bool f = id != kNoUnit && IsTargetAllowed(skill->GetCheckClass(), id);
        // Enemy targets are refused for target kinds 1, 2, 4 and 10. Another own unit is refused
        // for 1, 3 and 6, and for 10 when its id has the top bit set. The hero himself is refused
        // for 3 and 5.
        if (enemy)
            allowed = !(t == 1 || t == 2 || t == 4 || t == 10) && f;
        else if (id != own)
            allowed = !(t == 1 || t == 3 || t == 6 || (t == 10 && static_cast<int32_t>(id) < 0)) && f;
        else
            allowed = !(t == 3 || t == 5) && f;
        cursor = allowed ? 22 : 23;
        break;
    }
    case 8: {
        IBattleSide* ownSide = battle->GetOwnSide();
        // This reads the own side's unit at the position instead of the id under the pointer.
        const uint32_t u = ownSide ? ownSide->GetUnitId(pos & 0x7F) : kNoUnit;
        // Enemies are never allowed. In the hero's turn any own unit but the hero is. Otherwise
        // the pet is refused, and so is the further unit of the previous step.
        if (enemy)
            allowed = false;
        else if (heroTurn)
            allowed = u != own;
        else
            allowed = !(static_cast<int32_t>(u) == battle->GetPetId() ||
                        (u > 0xEFFFFFFFu && HasExtraUnits() &&
                         battle->GetStepUnitAt(x, y) == battle->GetStepUnitId(battle->GetCommandStep() - 1)));
        cursor = allowed ? 40 : 39;
        break;
    }
    case 9:
        allowed = battle->IsCatchable(pos);
        cursor = allowed ? 41 : 42;
        break;
    // Kinds -1 and 1 to 4 fall here: only enemies are allowed.
    default:
        allowed = enemy;
        cursor = enemy ? 16 : 0;
        break;
    }
    if (highlightAfter)
        SetTargetHighlights(pos, allowed);
    m_bTargetAllowed = allowed;
    SetCursorDirect(cursor);
}

// Steps past a step marked skipped, points the pet bar at the current step's unit with state step
// plus one, then advances. Example: at step 1 with step 0 not skipped, the bar shows step 1's unit
// with state 2, and the step becomes 2.
void CGuiBattleTurnInputBehavior::RunCommandStep(IBattleMgr* battle) {
    if (Hero()->IsStepSkipped(battle->GetCommandStep() - 1))
        battle->NextCommandStep();
    if (KZ::CPetBattleBarFrame* bar = PetBar()) {
        // The bar shows the unit whose command it now takes.
        bar->SetPictureId(battle->GetStepUnitId(battle->GetCommandStep()));
        bar->SetCommandState(static_cast<uint8_t>(battle->GetCommandStep() + 1));
    }
    battle->NextCommandStep();
}

void CGuiBattleTurnInputBehavior::PassToNextUnit(IBattleMgr* battle, bool militaryPath) {
    // On the ordinary path, command steps begin before the pet check; the military path begins
    // them only when it goes straight to further units.
    if (!militaryPath && HasExtraUnits())
        battle->BeginCommandSteps();
    // The pet comes before further units: its bar shows the pet's template picture at state 0.
    // With neither a pet command nor further units, the flag stays 1.
    if (PetCommandOpen(battle)) {
        HeroCommandFlag() = 0;
        ShowModeless(L"BattleBarFrame", false);
        if (KZ::CPetBattleBarFrame* bar = PetBar()) {
            IHero* hero = Hero();
            IPet* pet = hero ? hero->FindPetById(hero->GetBattlePetId()) : nullptr;
            if (pet)
                bar->SetPictureId(pet->GetTemplateId());
            bar->SetCommandState(static_cast<uint8_t>(0));
        }
        ShowModeless(L"PetBattleBarFrame", true);
    } else if (HasExtraUnits()) {
        if (militaryPath)
            battle->BeginCommandSteps();
        HeroCommandFlag() = 0;
        ShowModeless(L"BattleBarFrame", false);
        RunCommandStep(battle);
        ShowModeless(L"PetBattleBarFrame", true);
    }
    if (IBattleSide* enemy = battle->GetEnemySide())
        enemy->ClearHighlights();
}

void CGuiBattleTurnInputBehavior::ConfirmTarget(CGuiMgr*, int32_t x, int32_t y) {
    IBattleMgr* battle = Battle();
    if (IsAuto() || !battle || !Hero() || IsObserver(battle))
        return;
    const uint8_t pos = battle->GetUnitPosAt(x, y);
    // Clicking empty ground only refreshes the cursor; nothing is submitted.
    if (pos == kNoPos) {
        RefreshCursor(this, 24);
        return;
    }
    if (!m_bTargetAllowed)
        return;
    // No command (-1) is sent as kind 0, and the parameter is cut to 16 bits, e.g. 0xF04 stays
    // 0xF04.
    const STRU_BATTLE_COMMAND command{static_cast<uint8_t>(m_nKind == -1 ? 0 : m_nKind),
                                      static_cast<uint16_t>(m_dwParameter & 0xFFFF), pos};
    if (HeroCommandFlag()) {
        battle->SubmitHeroCommand(&command);
        PassToNextUnit(battle, false);
    } else if (!HasExtraUnits()) {
        battle->SubmitPetCommand(&command);
        ShowModeless(L"PetBattleBarFrame", false);
    } else {
        // The step is advanced first, so the new step number decides: 0 submits the pet's command,
        // 1 or 2 a further unit's, and 3 hides the bar without submitting.
        RunCommandStep(battle);
        switch (battle->GetCommandStep()) {
        case 0:
            battle->SubmitPetCommand(&command);
            ShowModeless(L"PetBattleBarFrame", true);
            break;
        case 1:
        case 2:
            battle->SubmitStepCommand(&command);
            ShowModeless(L"PetBattleBarFrame", true);
            break;
        case 3: ShowModeless(L"PetBattleBarFrame", false); break;
        default: break;
        }
    }
    // Selection, command and cursor are reset after every accepted click.
    battle->ResetSelection(0, 0);
    ClearCommand();
    RefreshCursor(this, 24);
}

void CGuiBattleTurnInputBehavior::OnMilitarySkill(MsgValue wParam, MsgValue lParam, bool withTarget) {
    // The kind is set even when the skill is missing, and the function returns with nothing else
    // changed then.
    m_nKind = static_cast<int8_t>(wParam & 0xFF);
    const IBattleSkill* military = FindSkill(EBattleSkillSource::kMilitary, static_cast<uint32_t>(lParam));
    if (!military)
        return;
    // The parameter is 0 with a target and 1 without; the position is lParam's low byte with a
    // target and 0 without.
    m_dwParameter = withTarget ? 0 : 1;
    m_pRecord = military;
    IBattleMgr* battle = Battle();
    // Observers keep the chosen skill record but submit nothing.
    if (!battle || IsObserver(battle))
        return;
    const STRU_BATTLE_COMMAND command{static_cast<uint8_t>(m_nKind == -1 ? 0 : m_nKind),
                                      static_cast<uint16_t>(m_dwParameter),
                                      static_cast<uint8_t>(withTarget ? (lParam & 0xFF) : 0)};
    battle->SubmitHeroCommand(&command);
    PassToNextUnit(battle, true);
    battle->ResetSelection(0, 0);
    ClearCommand();
    RefreshCursor(this, 24);
}

void CGuiBattleTurnInputBehavior::CancelCommand(CGuiMgr*) {
    IBattleMgr* battle = Battle();
    if (!battle || IsAuto() || IsObserver(battle))
        return;
    // Kinds 0 and 5 to 9 are aimed on the field, so a cancel always returns to the bar. Other
    // kinds cancel only when one of the four choice windows is open; the first visible one is
    // hidden.
    const bool direct = m_nKind == 0 || (m_nKind >= 5 && m_nKind <= 9);
    if (!direct) {
        CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
        bool closed = false;
        for (const wchar_t* name : {L"BattleSkillFrame", L"BattleItemFrame", L"BattleStuntFrame", L"PetChooseFrame"}) {
            if (wnd && wnd->IsFrameVisible(name, false)) {
                wnd->HideFrameByName(name);
                closed = true;
                break;
            }
        }
        if (!closed)
            return;
    }
    // The bar reopened belongs to whoever is commanding now: the hero's bar or the pet bar.
    ShowModeless(HeroCommandFlag() ? L"BattleBarFrame" : L"PetBattleBarFrame", true);
    SetCursorDirect(0);
    ClearCommand();
    SetTargetHighlights(kNoPos, false);
}

bool CGuiBattleTurnInputBehavior::OnMouseMove(const CEGUI::EventArgs& args) {
    if (const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args))
        UpdateTargetHover(CGuiMgr::GetInstance(), static_cast<int32_t>(mouse->position.d_x),
                          static_cast<int32_t>(mouse->position.d_y));
    // Always returns true, unlike the base, whether or not the arguments were mouse arguments.
    return true;
}

bool CGuiBattleTurnInputBehavior::OnMouseButtonDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse)
        return true;
    // Any button other than the left one cancels; non-mouse arguments return true with no action.
    if (mouse->button == CEGUI::LeftButton)
        ConfirmTarget(CGuiMgr::GetInstance(), static_cast<int32_t>(mouse->position.d_x),
                      static_cast<int32_t>(mouse->position.d_y));
    else
        CancelCommand(CGuiMgr::GetInstance());
    return true;
}
