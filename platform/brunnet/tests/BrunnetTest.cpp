/*
 * Tests the brunnet log, debug sink and clock. Each test gets a fresh temporary directory, and the
 * log file sits under a logs/ subdirectory that the logger itself must create. TearDown returns to
 * real time, turns the file off and removes what was made. Because the log and clock are
 * process-wide, this reset is what keeps the tests independent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "brunnet/Brunnet.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class BrunnetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills the XXXXXX in place and returns the same buffer, which dir copies.
    char tmpl[] = "/tmp/brunnet_XXXXXX";
    dir = mkdtemp(tmpl);
    // logs/ does not exist yet, so the first line exercises the parent-directory creation.
    brunnet::SetLogFile(dir + "/logs/run.log");
    brunnet::ClearLog();
  }
  void TearDown() override {
    brunnet::SetManualTime(false);
    // The file is turned off before it is removed, so later lines cannot recreate it.
    brunnet::SetLogFile("");
    std::remove((dir + "/logs/run.log").c_str());
    rmdir((dir + "/logs").c_str());
    rmdir(dir.c_str());
  }
  std::string dir;
};

TEST_F(BrunnetTest, LogLinesReachMemoryAndTheFileInOrder) {
  Log("GuiMgr - CreateRenderer time use: %d(ms)", 12);
  Log("GuiMgr::CreateRenderer success.");
  Log("==>Close Corlith.\n");  // a trailing newline is not part of the line
  // The %s and %n reach the log verbatim because LogText does no formatting.
  LogText("100% sure %s %n");  // text, not a format
  const std::vector<std::string> expected{"GuiMgr - CreateRenderer time use: 12(ms)", "GuiMgr::CreateRenderer success.",
                                          "==>Close Corlith.", "100% sure %s %n"};
  EXPECT_EQ(brunnet::LogLines(), expected);
  EXPECT_EQ(ReadFile(dir + "/logs/run.log"),
            "GuiMgr - CreateRenderer time use: 12(ms)\nGuiMgr::CreateRenderer success.\n==>Close Corlith.\n"
            "100% sure %s %n\n");
  EXPECT_TRUE(brunnet::LogContains("success."));
  EXPECT_FALSE(brunnet::LogContains("failed"));
  brunnet::ClearLog();
  EXPECT_TRUE(brunnet::LogLines().empty());
}

TEST_F(BrunnetTest, LongLinesAreKeptWhole) {
  std::string big(5000, 'x');
  // 5000 characters check that FormatV sizes its buffer from the measured length.
  Log("%s|", big.c_str());
  ASSERT_EQ(brunnet::LogLines().size(), 1u);
  EXPECT_EQ(brunnet::LogLines()[0], big + "|");
}

TEST_F(BrunnetTest, TheMemorySinkStaysBoundedAndKeepsTheNewest) {
  brunnet::SetLogFile("");
  for (int i = 0; i < 45000; ++i) Log("line %d", i);
  auto lines = brunnet::LogLines();
  EXPECT_LE(lines.size(), 20000u);
  EXPECT_GE(lines.size(), 10000u);
  EXPECT_EQ(lines.back(), "line 44999");
  EXPECT_EQ(lines.front(), "line " + std::to_string(45000 - lines.size()));
}

TEST_F(BrunnetTest, AnUnwritableLogFileLeavesTheMemorySink) {
  // Nothing can be created under /proc, so the file never opens but the memory sink still gets the
  // line.
  brunnet::SetLogFile("/proc/definitely/not/here.log");
  Log("still kept");
  EXPECT_EQ(brunnet::LogLines(), std::vector<std::string>{"still kept"});
}

TEST_F(BrunnetTest, ManualTimeDrivesEveryClock) {
  brunnet::SetManualTime(true, 5000);
  EXPECT_EQ(TimeGet_S(), 5000u);
  uint64_t c0 = GetPerformanceCounter();
  brunnet::AdvanceTime(1500);
  EXPECT_EQ(TimeGet_S(), 6500u);
  // Elapsed milliseconds as the manager measures them.
  EXPECT_EQ((GetPerformanceCounter() - c0) * 1000 / GetClockSpeed(), 1500u);
  // The tick count wraps like a 32-bit counter; unsigned differences stay right.
  brunnet::SetManualTime(true, 0xFFFFFF00u);
  // 0xFFFFFF00 + 0x200 passes 2^32, so TimeGet_S truncates to 0x100. 0x100 − 0xFFFFFF00 modulo
  // 2^32 is still 0x200.
  uint32_t before = TimeGet_S();
  brunnet::AdvanceTime(0x200);
  EXPECT_EQ(static_cast<uint32_t>(TimeGet_S() - before), 0x200u);

  // Back to real time: it goes on from the manual value, never backwards.
  brunnet::SetManualTime(true, 100000);
  // Switching off rebases start so that real time resumes at 100000 ms.
  brunnet::SetManualTime(false);
  EXPECT_GE(TimeGet_S(), 100000u);
  brunnet::AdvanceTime(1000000);  // ignored outside manual time
  // Stays below 1000000 because the advance was ignored, given that the test takes far less than
  // 900 s.
  EXPECT_LT(TimeGet_S(), 1000000u);
}

TEST_F(BrunnetTest, DebugOutputIsKeptApartFromTheLog) {
  // DebugMsg fills only DebugLines and never the step log.
  DebugMsg("value %d", 3);
  EXPECT_EQ(brunnet::DebugLines(), std::vector<std::string>{"value 3"});
  EXPECT_TRUE(brunnet::LogLines().empty());
}

}  // namespace
