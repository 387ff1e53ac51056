/*
 * Registers each battle window name with a factory for its frame class, so the window manager can
 * create the frame by name. Names and classes need not match: BattleItemFrame builds
 * CBattlePropFrame and CarryRecordFrame builds CPrisonerFrame.
 */
#include "frames/battle/BattleFrameRegistry.h"

#include "frames/battle/AutoBattleFrame.h"
#include "frames/battle/BattleBarFrame.h"
#include "frames/battle/BattleInfoFrame.h"
#include "frames/battle/DuelFrame.h"
#include "frames/battle/MilitarySkillFrame.h"
#include "frames/battle/PrisonerFrame.h"
#include "frames/battle/SkillNameFrame.h"
#include "frames/battle/SpectatorFrame.h"
#include "frames/battle/BattlePropFrame.h"
#include "frames/battle/BattleSkillFrame.h"
#include "frames/battle/BattleStuntFrame.h"
#include "frames/battle/PetBattleBarFrame.h"
#include "frames/battle/PetChooseFrame.h"
#include "wnd/FrameRegistry.h"

// These names must match the ones the command windows pass to Show, Close and GetDlg, such as
// L"BattleItemFrame" in the bar.
void RegisterBattleFrames(CFrameRegistry& registry) {
    registry.Register(L"BattleBarFrame", &MakeFrame<KZ::CBattleBarFrame>);
    registry.Register(L"PetBattleBarFrame", &MakeFrame<KZ::CPetBattleBarFrame>);
    registry.Register(L"BattleSkillFrame", &MakeFrame<KZ::CBattleSkillFrame>);
    registry.Register(L"BattleStuntFrame", &MakeFrame<KZ::CBattleStuntFrame>);
    registry.Register(L"BattleItemFrame", &MakeFrame<KZ::CBattlePropFrame>);
    registry.Register(L"PetChooseFrame", &MakeFrame<KZ::CPetChooseFrame>);
    registry.Register(L"AutoBattleFrame", &MakeFrame<KZ::CAutoBattleFrame>);
    registry.Register(L"MilitarySkillFrame", &MakeFrame<KZ::CMilitarySkillFrame>);
    registry.Register(L"BattleInfoFrame", &MakeFrame<KZ::CBattleInfoFrame>);
    registry.Register(L"SkillNameFrame", &MakeFrame<KZ::CSkillNameFrame>);
    registry.Register(L"SpectatorFrame", &MakeFrame<KZ::CSpectatorFrame>);
    registry.Register(L"ContestInfoFrame", &MakeFrame<KZ::CContestInfoFrame>);
    registry.Register(L"DuelFrame", &MakeFrame<KZ::CDuelFrame>);
    registry.Register(L"CarryRecordFrame", &MakeFrame<KZ::CPrisonerFrame>);
}
