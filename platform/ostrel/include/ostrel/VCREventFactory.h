#pragma once
// The recording event factory. Recording is off, so it makes no events.

#include <cstdint>

#include "vrenn/VCRModule.h"

class CKZVCREventFactory : public IVCREventFactory {
 public:
  CKZVCREventFactory() = default;
  ~CKZVCREventFactory() override = default;
  // The event of a kind; none exist while recording is off.
  void* CreateEvent(uint32_t kind) const;
};
