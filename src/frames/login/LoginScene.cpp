/*
 * Tries the game core's logout first, and when the core refuses it, resets the login, moves the
 * current map view and camera back by the logon scroll's distances and marks the logon behavior's
 * scroll as not done.
 */
#include "frames/login/LoginScene.h"

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiLogonBehavior.h"
#include "ferrow/MessagePublisher.h"
#include "moltra/Engine.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"

namespace KZ {

bool LeaveAccountToLogin() {
    IGameCore* core = GetGlobalGameCore();
    // When the core accepts the logout, the message sent with 2 does the rest, and the camera is
    // left where it is.
    if (core->Logout(1)) {
        if (IMessagePublisher* publisher = core->GetMsgPublisher())
            publisher->Send(MSG_200403, 2, 0, 0, 0);
        return true;
    }
    core->ResetLogin();
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    if (!view)
        return false;
    // The distances of the logon state's camera scroll.
    int32_t x = 0, y = 0;
    view->GetPosition(&x, &y);
    IRenderer* renderer = GetRenderer();
    // Screens wider than 800 pixels go back only vertically. For example, a view at (500, 900)
    // moves to (500, 618), while a narrower screen puts it at (400, 450).
    if (renderer && renderer->GetScreenWidth() > 800) {
        y -= 282;
    } else {
        x -= 100;
        y -= 450;
    }
    view->SetPosition(x, y);
    map->MoveCamera(x, y);
    if (auto* logon = dynamic_cast<CGuiLogonBehavior*>(CGuiMgr::GetInstance()->GetCurrentBehavior()))
        logon->SetSceneScrollDone(false);
    return true;
}

}  // namespace KZ
