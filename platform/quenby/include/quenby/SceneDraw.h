#pragma once
// Offered by the game core: the draw of the game's scene, once per frame from the interface's
// frame draw. View -1 is the current map's own view.
#include <cstdint>

#include "quenby/GameCore.h"

class IGameCoreDraw {
 public:
  virtual void Render(int32_t view) = 0;

 protected:
  virtual ~IGameCoreDraw() = default;
};

inline IGameCoreDraw* GetGameCoreDraw(IGameCore* core) { return dynamic_cast<IGameCoreDraw*>(core); }

namespace quenby {
// The simulation counts the scene draws (every frame: not in the request log) and keeps the view
// of the last one.
uint32_t SceneDrawCount();
int32_t LastSceneDrawView();
}  // namespace quenby
