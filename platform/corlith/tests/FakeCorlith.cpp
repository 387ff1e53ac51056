// A stand-in media module: the exports the library looks up, counting their use.
#include "corlith/Corlith.h"

namespace {

// Shared by every object of the module, so the test reads totals through the two counter exports.
int g_closed = 0;
int g_released = 0;

class FakeObject : public ICorlithObject {
 public:
  void Close() override { ++g_closed; }
  void Release() override {
    ++g_released;
    delete this;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) ICorlithObject* GetCorlithChat() { return new FakeObject(); }
// Exported but answering null, unlike GetCorlithVideoAdjust, which is not exported at all.
extern "C" __attribute__((visibility("default"))) ICorlithObject* GetCorlithTeam() { return nullptr; }
extern "C" __attribute__((visibility("default"))) int SetUserInfo(void* info) { return info ? 7 : -1; }
extern "C" __attribute__((visibility("default"))) int FakeCorlithClosed() { return g_closed; }
extern "C" __attribute__((visibility("default"))) int FakeCorlithReleased() { return g_released; }
