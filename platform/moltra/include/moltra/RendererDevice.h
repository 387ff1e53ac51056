#pragma once
// Offered by the engine renderer: the device check. Asked every frame while the interface waits
// for a new screen mode to settle, and every battle frame; the engine restores a lost device there.
#include "moltra/Renderer.h"

class IRendererDevice {
 public:
  virtual void CheckDevice() = 0;

 protected:
  virtual ~IRendererDevice() = default;
};

inline IRendererDevice* GetRendererDevice(IRenderer* renderer) { return dynamic_cast<IRendererDevice*>(renderer); }
