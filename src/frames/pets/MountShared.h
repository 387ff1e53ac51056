#pragma once
// What the mount windows share: the picture of the hero riding a mount.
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

}  // namespace KZ
