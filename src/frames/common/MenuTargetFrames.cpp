#include "frames/common/MenuTargetFrames.h"

#include "wnd/FrameRegistry.h"

void RegisterMenuTargetFrames(CFrameRegistry& registry) {
    using namespace KZ;
    registry.Register(L"SeeInfoFrame", &MakeFrame<CSeeInfoFrame>);
    registry.Register(L"BloodBagFrame", &MakeFrame<CBloodBagFrame>);
    registry.Register(L"PetSeeFrame", &MakeFrame<CPetSeeFrame>);
    registry.Register(L"PetItemFrame", &MakeFrame<CPetItemFrame>);
    registry.Register(L"HomeConfirmFrame", &MakeFrame<CHomeCurrentOperatorFrame>);
    registry.Register(L"HomeResFrame", &MakeFrame<CHomeResFrame>);
    registry.Register(L"BuildUpFrame", &MakeFrame<CHouseUpgradeFrame>);
    registry.Register(L"UpgradeGuildBuildingFrame", &MakeFrame<CUpgradeGuildBuildingFrame>);
    registry.Register(L"BuildingUpFrame", &MakeFrame<CUpgradeBuildingFrame>);
    registry.Register(L"HomeItemLookFrame", &MakeFrame<CHomeItemLookFrame>);
    registry.Register(L"BuildBagFrame", &MakeFrame<CBuildCollectionArk>);
    registry.Register(L"ChooseWorkerFrame", &MakeFrame<CChooseWorkerFrame>);
    registry.Register(L"HomePlantFrame", &MakeFrame<CCollectProcessFrame>);
    registry.Register(L"HomeEleMgrFrame", &MakeFrame<CHomeEleMgrFrame>);
    registry.Register(L"HeadFrame", &MakeFrame<CHeadFrame>);
    registry.Register(L"HomeFrame", &MakeFrame<CHomeFrame>);
}
