/*
 * Registers each team window's layout name with the frame registry and pairs it with a factory
 * that builds the matching frame class.
 */
#include "frames/team/TeamFrames.h"

#include "frames/team/TeamCallInFrame.h"
#include "frames/team/TeamFrame.h"
#include "frames/team/TeamHeadFrame.h"
#include "frames/team/TeamListFrame.h"
#include "frames/team/TeamSetFrame.h"
#include "frames/team/TeamTacticFrame.h"
#include "wnd/FrameRegistry.h"

// Eight names go in. These same strings, such as TeamFrame and TeamListFrame, are what the team
// frames pass to the window manager to show or hide one another.
void RegisterTeamFrames(CFrameRegistry& registry) {
    registry.Register(L"TeamFrame", &MakeFrame<KZ::CTeamFrame>);
    registry.Register(L"TeamCallInFrame", &MakeFrame<KZ::CTeamCallInFrame>);
    registry.Register(L"TeamHeadFrame", &MakeFrame<KZ::CTeamHeadFrame>);
    registry.Register(L"TeamListFrame", &MakeFrame<KZ::CTeamListFrame>);
    registry.Register(L"TeamTacticFrame", &MakeFrame<KZ::CTeamTacticFrame>);
    registry.Register(L"PopupCurTeamFrame", &MakeFrame<KZ::CPopupCurTeamFrame>);
    registry.Register(L"TeamSetFrame", &MakeFrame<KZ::CTeamSetFrame>);
    registry.Register(L"FBManageFrame", &MakeFrame<KZ::CFBManageFrame>);
}
