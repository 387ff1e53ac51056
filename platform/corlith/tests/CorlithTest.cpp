/*
 * Checks both branches of the loader against real modules. With no media module on the system,
 * every call gives null or 0 and null inputs are ignored. With the test's fake module, each export
 * is reached through MakeObject and SetUserInfo, and the module's counters confirm that
 * CloseAndRelease ran both of its steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "corlith/Corlith.h"

namespace {

// Without the media module every feature is off and nothing fails.
TEST(Corlith, AbsentModuleTurnsTheFeaturesOff) {
  HMODULE module = corlith::LoadModule();
  EXPECT_EQ(module, nullptr);
  EXPECT_FALSE(corlith::IsAvailable(module));
  int info = 1;
  EXPECT_EQ(corlith::SetUserInfo(module, &info), 0);
  for (const char* name : {CORLITH_GET_CHAT, CORLITH_GET_TEAM, CORLITH_GET_VIDEO_ADJUST, CORLITH_GET_FILE_PLAY,
                           CORLITH_GET_OBJECT}) {
    EXPECT_EQ(corlith::MakeObject(module, name), nullptr) << name;
  }
  corlith::CloseAndRelease(nullptr);
  corlith::UnloadModule(nullptr);
  EXPECT_EQ(corlith::LoadModule(nullptr), nullptr);
}

TEST(Corlith, PresentModuleIsUsedThroughItsExports) {
  // Asked for by its Windows name; found as lib<name>.so beside it.
  std::string path = FAKE_CORLITH_PATH;
  // Keeps the directory of the fake module's path, trailing slash included, so that only the file
  // name is replaced.
  std::string dir = path.substr(0, path.find_last_of('/') + 1);
  std::wstring windowsName(dir.begin(), dir.end());
  windowsName += L"FakeCorlith.DLL";
  HMODULE module = corlith::LoadModule(windowsName.c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(corlith::IsAvailable(module));
  int info = 1;
  // The fake export answers 7 for a non-null pointer, which shows the value came from the module
  // and not from the fallback 0.
  EXPECT_EQ(corlith::SetUserInfo(module, &info), 7);
  EXPECT_EQ(corlith::MakeObject(module, CORLITH_GET_TEAM), nullptr) << "an export may give nothing";
  EXPECT_EQ(corlith::MakeObject(module, CORLITH_GET_VIDEO_ADJUST), nullptr) << "a missing export gives nothing";
  ICorlithObject* chat = corlith::MakeObject(module, CORLITH_GET_CHAT);
  ASSERT_NE(chat, nullptr);
  corlith::CloseAndRelease(chat);
  // The counters are read from the module itself, before it is unloaded, because the object
  // already deleted itself in Release.
  auto closed = reinterpret_cast<int (*)()>(GetProcAddress(module, "FakeCorlithClosed"));
  auto released = reinterpret_cast<int (*)()>(GetProcAddress(module, "FakeCorlithReleased"));
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed(), 1);
  EXPECT_EQ(released(), 1);
  corlith::UnloadModule(module);
}

}  // namespace
