#pragma once
// What the mount windows share: the picture of the hero riding a mount, and the mount item window's
// mount index and target (that window is built on another branch; until it is merged here its
// values wait in this seam, named as that window names them).
#include <cstdint>

class IGameCore;
class IMount;

namespace CEGUI {
class Window;
}

namespace KZ {

class CPetModelPicture;

// Draws the hero riding the mount into the window's picture: rider model, mount model, riding, the
// rider's two appearance parts. idle < 0 leaves the view's idle state alone. False when the view
// stopped before its target (no game data, or no first appearance part).
bool DrawRiderPicture(IGameCore* core, CPetModelPicture& picture, CEGUI::Window* window, IMount* mount,
                      int32_t idle, bool withModelPart);

namespace mount_items {
// CCarItemFrame's mount index and SetTargetMount.
void SetMountIndex(int32_t index);
int32_t GetMountIndex();
void SetTargetMount();
int32_t GetTargetKind();  // 3 once a target mount was set
}  // namespace mount_items

}  // namespace KZ
