// The rider picture of the mount windows and the mount item window's seam.
#include "frames/pets/MountShared.h"

#include <CEGUI/CEGUI.h>

#include "frames/pets/PetModelPicture.h"
#include "frames/player/PlayerInfoFrame.h"
#include "quenby/GameCore.h"

namespace KZ {

bool DrawRiderPicture(IGameCore* core, CPetModelPicture& picture, CEGUI::Window* window, IMount* mount, int32_t idle,
                      bool withModelPart) {
    IHero* hero = core ? core->GetHero() : nullptr;
    if (!hero || !mount || !window)
        return false;
    // Without look info, the default-constructed look is used.
    STRU_HERO_LOOK_INFO look;
    if (const STRU_HERO_LOOK_INFO* info = hero->GetLookInfo())
        look = *info;
    IModelView* view = picture.View(core);
    IGameDataMgr* data = core->GetGameDataMgr();
    if (!view || !data)
        return false;
    CEGUI::Texture* texture = picture.Texture(window);
    // The model is set first and the mount on that same model id. The model parameters are
    // optional, riding is on, and an idle pose is set only when idle is 0 or more.
    view->SetModel(look.dwModelId);
    view->SetMount(look.dwModelId, mount->GetModel());
    if (withModelPart)
        view->SetModelParams(look.dwModelId, static_cast<int32_t>(look.dwModelArg));
    view->SetRiding(1);
    if (idle >= 0)
        view->SetIdle(idle);
    if (!ApplyLookColours(view, data, look))
        return false;
    view->SetRenderTarget(reinterpret_cast<uintptr_t>(texture));
    // Only the offset parts of the size are used: a window 200 wide and 300 high puts the model at
    // (100, 268), centred and 32 above the bottom.
    view->SetPosition(static_cast<int32_t>(window->getWidth().d_offset * 0.5f),
                      static_cast<int32_t>(window->getHeight().d_offset - 32.0f));
    view->SetRenderEnabled(1);
    view->SetVisible(true);
    // The mount's name, or an empty string if it has none, is painted in one fixed colour.
    picture.Paint(mount->GetName() ? mount->GetName() : L"", 0xFF8C6A3Cu);
    return true;
}

}  // namespace KZ
