#pragma once
// The game's recording encoder and decoder handed to the recording module.
// Recording is off on this platform: they hold no data and record nothing.

#include "vrenn/VCRModule.h"

class IRenderer;

class CKZVCREncoder : public IVCREncoder {
 public:
  CKZVCREncoder() = default;
  ~CKZVCREncoder() override = default;
  bool IsActive() const override { return false; }
};

class CKZVCRDecoder : public IVCRDecoder {
 public:
  explicit CKZVCRDecoder(IRenderer* renderer) : m_renderer(renderer) {}
  ~CKZVCRDecoder() override = default;
  bool IsActive() const override { return false; }
  IRenderer* GetRenderer() const { return m_renderer; }

 private:
  IRenderer* m_renderer;
};
