#pragma once
// The media module's voice and video room objects: the room chat ("GetCorlithChat"), team video
// ("GetCorlithTeam") and the camera adjustment ("GetCorlithVideoAdjust").
#include <cstdint>

#include "corlith/Corlith.h"

class IMediaChat : public ICorlithObject {
 public:
  // address: dotted IPv4 text.
  virtual bool Connect(uint32_t userId, const char* address, uint16_t port) = 0;
  virtual void SetVideoModule(HMODULE module) = 0;
};

class IMediaTeam : public ICorlithObject {
 public:
  virtual bool Connect(uint32_t userId, const char* address, uint16_t port) = 0;
  virtual void SetVideoModule(HMODULE module) = 0;
  virtual void Start() = 0;
  // The capture device by its narrow name (empty: the first one).
  virtual void SetVideoDevice(const char* name) = 0;
  virtual void JoinConference(uint32_t userId, uint32_t a, uint32_t teamId, uint32_t b, uint32_t c, uint32_t d,
                              uint32_t e, uint32_t f, uint32_t g, uint32_t h) = 0;
  virtual void LeaveConference(uint32_t teamId, uint32_t userId, uint32_t a, uint32_t b) = 0;
};

class IMediaVideoAdjust : public ICorlithObject {
 public:
  virtual bool Connect(uint32_t userId, const char* address, uint16_t port) = 0;
  virtual void SetVideoModule(HMODULE module) = 0;
};
