#pragma once
// The recording module: frame hooks and the record mode. Recording is off on
// this platform; the module keeps the frame count and the last frame time only.

#include <cstdint>

class IVCREncoder {
 public:
  virtual ~IVCREncoder() = default;
  virtual bool IsActive() const = 0;
};

class IVCRDecoder {
 public:
  virtual ~IVCRDecoder() = default;
  virtual bool IsActive() const = 0;
};

class IVCREventFactory {
 public:
  virtual ~IVCREventFactory() = default;
};

class CVCRModule {
 public:
  // Nothing is recorded here, so the parts it is made from are not kept.
  CVCRModule(IVCREncoder* encoder, IVCRDecoder* decoder, IVCREventFactory* factory);
  virtual ~CVCRModule();

  virtual void BeginFrame(uint32_t time);
  virtual void EndFrame();
  // Always false: nothing is recorded or played back.
  virtual bool IsRecordMode() const;

  uint32_t GetFrameCount() const { return m_frames; }
  uint32_t GetLastFrameTime() const { return m_lastTime; }
  bool IsInFrame() const { return m_inFrame; }

 private:
  uint32_t m_frames = 0;
  uint32_t m_lastTime = 0;
  bool m_inFrame = false;
};
