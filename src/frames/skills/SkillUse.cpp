/*
 * Implements the shortcut, function-use and study helpers that the skill windows share. It decodes
 * the shortcut record and turns shortcut ids into skill entries or life professions through the
 * hero's managers. Each lookup walks game core, hero and then manager, and returns null or false
 * as soon as one link is missing. StudyAllowed and CheckLifePro read only the structs they are
 * given. FunctionAllowed also reads the hero's military record, state flags and quest log.
 */
#include "frames/skills/SkillUse.h"

#include <string>
#include <vector>

#include "Mgr/GuiMgr.h"
#include "frames/common/HelpDocFrame.h"
#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Builds the value byte by byte in little-endian order, so the result does not depend on host byte
// order or on alignment; for example bytes 00 00 00 80 give 0x80000000, which is kResultOk.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool InRestrictingQuests(uint16_t id) {
    return (id >= 24001 && id <= 24003) || (id >= 24019 && id <= 24021) || (id >= 23146 && id <= 23150);
}
}  // namespace

// The record must hold at least kShortcutRecordSize bytes, because the last id is read from bytes
// 1072 to 1075.
bool ReadShortcutRecord(const uint8_t* record, uint32_t (&ids)[8]) {
    if (!record || ReadU32(record) != kResultOk)
        return false;
    for (int i = 0; i < 8; ++i)
        ids[i] = ReadU32(record + kShortcutRecordIds + 4 * i);
    return true;
}

// Battle skills need both the line (bits 8..15) and the full id. The other kinds are looked up by
// id alone, and unknown kinds, including kShortcutNone, give null.
ISkillEntry* ResolveSkillShortcut(IGameCore* core, uint32_t id) {
    IHero* hero = core ? core->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    if (!skills)
        return nullptr;
    switch (ShortcutKind(id)) {
    case kShortcutBattleSkill:
        return skills->GetBattleSkill(ShortcutLine(id), id);
    case kShortcutFreeMove:
        return skills->GetFreeMove(id);
    case kShortcutFunction:
        return skills->GetOtherSkill(id);
    case kShortcutMarriage:
        return skills->GetMarriageSkill(id);
    default:
        return nullptr;
    }
}

// Only the low byte of the id selects the profession; a profession still at level 0 counts as not
// learned and yields null.
ILifePro* ResolveLifeShortcut(IGameCore* core, uint32_t id) {
    IHero* hero = core ? core->GetHero() : nullptr;
    IFormulationMgr* pros = hero ? hero->GetFormulationMgr() : nullptr;
    if (!pros || ShortcutKind(id) != kShortcutLifePro)
        return nullptr;
    ILifePro* pro = pros->GetLifePro(ShortcutNumber(id));
    return pro && pro->GetLevel() != 0 ? pro : nullptr;
}

// Exactly 0 and exactly 1 both count as idle, so a finished bar does not block.
bool HeroBusyWithProgress(IGameCore* core) {
    IHero* hero = core ? core->GetHero() : nullptr;
    if (!hero)
        return false;
    const float progress = hero->GetProgress();
    return progress > 0.0f && progress < 1.0f;
}

bool StallShown() {
    CWndMgr* wnd = CGuiMgr::GetInstance() ? CGuiMgr::GetInstance()->GetWndMgr() : nullptr;
    CBaseDlg* stall = wnd ? wnd->GetDlg(L"BazaarFrame", true) : nullptr;
    return stall && stall->IsShown();
}

// textId must be non-null; it is zeroed first so every silent refusal leaves 0. A set function
// lock refuses every function before any quest is examined.
bool FunctionAllowed(IGameCore* core, uint32_t function, int32_t* textId) {
    *textId = 0;
    IHero* hero = core ? core->GetHero() : nullptr;
    if (!hero)
        return false;
    const STRU_MILITARY_INFO* record = hero->GetMilitaryInfo();
    if (record && record->wFunctionLock != 0)
        return false;
    bool restricting = false, blocking = false;
    ITaskHost* host = core->GetTaskHost();
    ITaskMgr* tasks = host ? host->GetTaskMgr() : nullptr;
    std::vector<uint16_t> ids;
    // Quests with flag 0x20 or state 3 are zeroed in place, and id 0 matches neither the ranges
    // nor 17063.
    if (tasks && tasks->GetQuestIds(&ids)) {
        for (uint16_t& id : ids) {
            const STRU_QUEST_STATE* state = tasks->GetQuestState(id);
            if (state && ((state->dwFlags & 0x20) || state->byState == 3))
                id = 0;
        }
        // Both flags are reassigned on each id, so after the loop they describe only the first
        // matching quest, or are both false when none matched.
        for (uint16_t id : ids) {
            restricting = InRestrictingQuests(id);
            blocking = id == 17063;
            if (restricting || blocking)
                break;
        }
    }
    const bool busy = (hero->GetStateFlags() & 0x1000) != 0;
    // Function 3 is refused with text 4038 for a restricting quest and silently for 17063.
    // Functions 0 and 1 are refused silently for a restricting quest or state bit 0x1000. Any
    // other function is always allowed.
    switch (function) {
    case 3:
        if (restricting) {
            *textId = 4038;
            return false;
        }
        return !blocking;
    case 0:
    case 1:
        return !restricting && !busy;
    default:
        return true;
    }
}

bool StudyAllowed(const STRU_STUDY_CHECK& c, STRU_STUDY_PAY* pay) {
    bool allowed = c.hasNextLevel;
    if (!c.isFirstLine && (c.firstLineLevel == 0 || c.firstLineLevel <= c.lineLevel))
        allowed = false;
    if (c.lineLevel >= c.heroLevel + 5)
        allowed = false;
    if (c.experience < static_cast<int64_t>(c.experienceCost))
        allowed = false;
    STRU_STUDY_PAY local;
    if (c.moneyCost < c.gold) {
        local.gold = c.moneyCost;
    } else {
        local.gold = c.gold;
        local.crystals = c.moneyCost - c.gold;
    }
    if (pay)
        *pay = local;
    if (static_cast<uint64_t>(c.gold) + c.crystals < c.moneyCost)
        allowed = false;
    return allowed;
}

int32_t CheckLifePro(const STRU_LIFE_PRO_CHECK& c) {
    if (!c.learned) {
        if (c.learnedCount >= 5)
            return 25000;
        if (c.alreadyKnown)
            return kLifeProSilent;
    }
    if (c.moneyCost > c.gold && c.moneyCost > c.crystals)
        return 25001;
    if (c.experience < static_cast<int64_t>(c.experienceCost))
        return 25002;
    return kLifeProOk;
}

void ActivityRich(const wchar_t* text, CFormatText& out) {
    IGameCore* core = GetGlobalGameCore();
    IActivityMgr* activities = core ? core->GetActivityMgr() : nullptr;
    std::wstring markup;
    // A null text is passed as an empty string; when the manager is missing or BuildDescText
    // fails, out is left untouched.
    if (activities && activities->BuildDescText(text ? text : L"", -1, &markup))
        ParseRichMarkup(markup, out);
}

}  // namespace KZ
