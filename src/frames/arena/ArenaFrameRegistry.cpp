/*
 * Maps each arena frame name to a factory for its class, so the window manager can build the
 * window on first request. A name registered here is the one the arena code passes to
 * ShowModeless, ShowModal, CloseFrame and Frame.
 */
#include "frames/arena/ArenaFrameRegistry.h"

#include "frames/arena/ArenaGenralFrame.h"
#include "frames/arena/ArenaGenralInfoFrame.h"
#include "frames/arena/ArenaHallFrames.h"
#include "frames/arena/ArenaQueueFrames.h"
#include "frames/arena/ArenaResultFrame.h"
#include "frames/arena/ChooseArenaFrame.h"
#include "wnd/FrameRegistry.h"

void RegisterArenaFrames(CFrameRegistry& registry) {
    registry.Register(L"ArenaCenterFrame", &MakeFrame<KZ::CArenaCenterFrame>);
    registry.Register(L"ArenaFrame", &MakeFrame<KZ::CArenaFrame>);
    registry.Register(L"SignArenaFrame", &MakeFrame<KZ::CSignArenaFrame>);
    registry.Register(L"FindBattlePlayerFrame", &MakeFrame<KZ::CFindBattlePlayerFrame>);
    registry.Register(L"ChooseArenaFrame", &MakeFrame<KZ::CChooseArenaFrame>);
    registry.Register(L"ArenaGenralInfoFrame", &MakeFrame<KZ::CArenaGenralInfoFrame>);
    registry.Register(L"ArenaGenralFrame", &MakeFrame<KZ::CArenaGenralFrame>);
    registry.Register(L"ArenaResultFrame", &MakeFrame<KZ::CArenaResultFrame>);
}
