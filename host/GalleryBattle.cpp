// The gallery's data for the battle command windows: the demo battle with its skills, stunts, battle
// items and pets, each window opened as its bar or the turn input opens it.
#include <algorithm>
#include <cwchar>
#include <string>

#include "FrameGallery.h"
#include "frames/battle/BattleSkillFrame.h"
#include "frames/battle/DuelFrame.h"
#include "frames/battle/SkillNameFrame.h"
#include "frames/battle/PetBattleBarFrame.h"
#include "frames/battle/PetChooseFrame.h"
#include "quenby/Sim.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimBattleExtras.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// The battle's side windows, each with the data it shows in a battle.
bool StageBattleExtrasFrame(CWndMgr& wnd, const std::wstring& name) {
    static const wchar_t* const kNames[] = {L"MilitarySkillFrame", L"BattleInfoFrame",  L"SkillNameFrame",
                                            L"SpectatorFrame",     L"ContestInfoFrame", L"DuelFrame",
                                            L"CarryRecordFrame"};
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
        return false;
    quenby::FillDemoBattleInfo();
    quenby::FillDemoPrisoners(24);
    if (name == L"BattleInfoFrame") {
        // The window fills only in a battle.
        quenby::Sim().State().state = 1;
        wnd.ShowFrame(L"BattleInfoFrame", true, true);
        quenby::Sim().State().state = 0;
        return true;
    }
    if (name == L"SkillNameFrame") {
        if (auto* pop = dynamic_cast<CSkillNameFrame*>(wnd.GetDlg(L"SkillNameFrame", true))) {
            pop->SetSkillName(L"雷霆万钧");
            pop->ShowAt(400, 300);
        }
    } else if (name == L"DuelFrame") {
        if (auto* duel = dynamic_cast<CDuelFrame*>(wnd.GetDlg(L"DuelFrame", true)))
            std::wcsncpy(duel->m_szRequester, L"路人甲", 12);
    } else if (name == L"ContestInfoFrame") {
        wnd.GetDlg(L"ContestInfoFrame", true);
        quenby::SendContestInfo({0, 3}, {12, 25});
    }
    wnd.ShowFrame(name.c_str(), true, true);
    return true;
}

}  // namespace

bool StageBattleGalleryFrame(CWndMgr& wnd, const std::wstring& name) {
    if (StageBattleExtrasFrame(wnd, name))
        return true;
    static const wchar_t* const kNames[] = {L"BattleBarFrame",   L"PetBattleBarFrame", L"BattleSkillFrame",
                                            L"BattleStuntFrame", L"BattleItemFrame",   L"PetChooseFrame",
                                            L"AutoBattleFrame"};
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
        return false;
    quenby::FillDemoBattle();
    quenby::BattleCommands().continuousRounds = 12;
    if (name == L"PetChooseFrame") {
        if (auto* chooser = dynamic_cast<CPetChooseFrame*>(wnd.GetDlg(L"PetChooseFrame", true)))
            chooser->SetMode(0);
    } else if (name == L"BattleSkillFrame") {
        // The picker fills when its bar refreshes it, not when it is shown.
        if (auto* picker = dynamic_cast<CBattleSkillFrame*>(wnd.GetDlg(L"BattleSkillFrame", true)))
            picker->Refresh();
    } else if (name == L"PetBattleBarFrame") {
        wnd.ShowFrame(L"PetBattleBarFrame", true, true);
        if (auto* bar = dynamic_cast<CPetBattleBarFrame*>(wnd.GetDlg(L"PetBattleBarFrame", true)))
            bar->SetCommandState(static_cast<uint8_t>(0));
    }
    wnd.ShowFrame(name.c_str(), true, true);
    return true;
}

}  // namespace KZ
