#pragma once
// The media module's file player ("GetCorlithFilePlay") and the callback it hands decoded video
// frames to, on the module's own thread.
#include <cstdint>

#include "corlith/Corlith.h"

class ICorlithCallBack {
 public:
  // One decoded frame: 32-bit pixels, width by height.
  virtual void OnVideoFrame(const uint8_t* pixels, int32_t width, int32_t height) = 0;

 protected:
  virtual ~ICorlithCallBack() = default;
};

class IMediaFilePlay : public ICorlithObject {
 public:
  virtual void Stop() = 0;
  virtual void SetCallBack(ICorlithCallBack* callback) = 0;
  // true when playback of the file (a path in the ANSI code page) started.
  virtual bool Play(const char* file) = 0;
  virtual bool IsFinished() = 0;
  virtual void SetVideoModule(HMODULE module) = 0;
};
