/*
 * Registers each menu target window class with the frame registry under its frame name, so it can
 * be built by that name. The worker choice's Ask keeps what a drag asked and then shows its
 * window.
 */
#include "frames/common/MenuTargetFrames.h"

#include "wnd/FrameRegistry.h"
#include "wnd/WndMgr.h"

void RegisterMenuTargetFrames(CFrameRegistry& registry) {
    using namespace KZ;
    registry.Register(L"BloodBagFrame", &MakeFrame<CBloodBagFrame>);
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
    registry.Register(L"HomeFrame", &MakeFrame<CHomeFrame>);
}

namespace KZ {

// The question the worker choice asks about a dragged area: the window shows with what it asks.
void CChooseWorkerFrame::Ask(int32_t mode, const std::vector<int32_t>& ids) {
    // The previous question is overwritten entirely: ids replaces the old list even when it is
    // empty, as ShowForBuilding passes.
    m_nAskMode = mode;
    m_asked = ids;
    // Without a window manager the question is still kept, only not shown.
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"ChooseWorkerFrame", true, true);
}

}  // namespace KZ
