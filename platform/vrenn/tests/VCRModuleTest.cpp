/*
 * Drives the frame hooks: an end before any begin counts nothing, two begin and end pairs count
 * two frames, the last begin time is kept, and record mode stays off.
 */
#include <gtest/gtest.h>

#include "ostrel/VCREventFactory.h"
#include "vrenn/VCRModule.h"

namespace {

TEST(VCRModule, FrameHooksCountFramesAndRecordingStaysOff) {
  CKZVCREventFactory factory;
  CVCRModule module(nullptr, nullptr, &factory);
  EXPECT_FALSE(module.IsRecordMode());
  module.EndFrame();  // an end without a begin counts nothing
  EXPECT_EQ(module.GetFrameCount(), 0u);
  module.BeginFrame(1000);
  EXPECT_TRUE(module.IsInFrame());
  module.EndFrame();
  module.BeginFrame(1016);
  module.EndFrame();
  EXPECT_EQ(module.GetFrameCount(), 2u);
  EXPECT_EQ(module.GetLastFrameTime(), 1016u);
  EXPECT_FALSE(module.IsRecordMode());
  EXPECT_EQ(factory.CreateEvent(1), nullptr);
}

}  // namespace
