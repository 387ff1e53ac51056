/*
 * Registers five frame classes of the heads area with the registry, each under its frame name and
 * with MakeFrame of its own class as the maker.
 */
#include "frames/heads/HeadsFrames.h"

#include "frames/cards/MagicCardFrame.h"
#include "frames/heads/HeadFrame.h"
#include "frames/heads/RollFrame.h"
#include "frames/heads/SeeInfoFrame.h"
#include "frames/heads/TopFrame.h"
#include "wnd/FrameRegistry.h"

void RegisterHeadsFrames(CFrameRegistry& registry) {
    registry.Register(L"HeadFrame", &MakeFrame<KZ::CHeadFrame>);
    registry.Register(L"RollFrame", &MakeFrame<KZ::CRollFrame>);
    registry.Register(L"TopFrame", &MakeFrame<KZ::CTopFrame>);
    registry.Register(L"SeeInfoFrame", &MakeFrame<KZ::CSeeInfoFrame>);
    registry.Register(L"MagicCardFrame", &MakeFrame<KZ::CMagicCardFrame>);
}
