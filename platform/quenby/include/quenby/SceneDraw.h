#pragma once
// The simulation's side of the scene draw (IGameCore::Render).
#include <cstdint>

#include "quenby/GameCore.h"

namespace quenby {
// The simulation counts the scene draws (every frame: not in the request log) and keeps the view
// of the last one.
uint32_t SceneDrawCount();
int32_t LastSceneDrawView();
}  // namespace quenby
