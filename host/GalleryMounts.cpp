// The gallery's data for the mount window and the two training windows, each opened the way the
// player meets it: the training room's message, the main bar's toggle, the mount window's button.
#include <string>

#include "FrameGallery.h"
#include "frames/pets/CarTrainFrame.h"
#include "quenby/SimMounts.h"
#include "quenby/SimPets.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool StageMountsGalleryFrame(::CWndMgr& wnd, const std::wstring& name) {
    if (name == L"CarInfoFrame") {
        quenby::RunMountScenario(L"mounts", {});
        wnd.ShowFrame(L"CarInfoFrame", true, true);
    } else if (name == L"PetTrainFrame") {
        quenby::FillDemoPets();
        // The training room's building makes the window before the game opens it.
        wnd.GetDlg(L"PetTrainFrame", true);
        quenby::RunMountScenario(L"pettrain", {});
    } else if (name == L"CarTrainFrame") {
        quenby::RunMountScenario(L"mounts", {});
        wnd.ShowFrame(L"CarTrainFrame", true, true);
        if (auto* train = dynamic_cast<CCarTrainFrame*>(wnd.GetDlg(L"CarTrainFrame", true))) {
            train->SetRememberedId(13);
            train->ClampToScreen();
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace KZ
