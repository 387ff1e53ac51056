// The gallery's data for the battle command windows: the demo battle with its skills, stunts, battle
// items and pets, each window opened as its bar or the turn input opens it.
#include <algorithm>
#include <string>

#include "FrameGallery.h"
#include "frames/battle/BattleSkillFrame.h"
#include "frames/battle/PetBattleBarFrame.h"
#include "frames/battle/PetChooseFrame.h"
#include "quenby/SimBattleCommands.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool StageBattleGalleryFrame(CWndMgr& wnd, const std::wstring& name) {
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
