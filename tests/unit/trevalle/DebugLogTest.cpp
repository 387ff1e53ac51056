/*
 * Checks the shared debug log returned by GetDebugLog: Init clamps its mode, assertions made
 * before Init write nothing, and console and file lines follow an exact shape with a running line
 * counter. The fixture resets the log before and after each test, so the mode and line count do
 * not carry over from one test to the next.
 */
#include "public/Trevalle/DebugLog.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>

namespace {

// Reads the file in binary mode, so the line endings reach the checks unchanged.
std::string Slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class DebugLogFixture : public ::testing::Test {
protected:
    void SetUp() override { GetDebugLog().Reset(); }
    void TearDown() override { GetDebugLog().Reset(); }
    TempDir m_dir;
};

TEST_F(DebugLogFixture, ModeIsClamped)
{
    // Each pair is a requested mode and the mode kept: 5 clamps down to 3, -1 clamps up to 0, and
    // values in range stay as they are. The level reads 3 whichever mode is asked for.
    const std::vector<std::pair<int, int>> kCases{{5, 3}, {-1, 0}, {2, 2}, {0, 0}};
    for (const auto& c : kCases) {
        GetDebugLog().Init(c.first, "n", (m_dir.Path() + "/clamp.log").c_str());
        EXPECT_EQ(GetDebugLog().GetMode(), c.second);
        EXPECT_EQ(GetDebugLog().GetLevel(), 3);
    }
}

TEST_F(DebugLogFixture, OffUntilSwitchedOn)
{
    CDebugLog& log = GetDebugLog();
    // Until Init runs, an assertion is dropped and does not even advance the line count.
    DEBUG_ASSERT(false, "Nothing", "Test");
    EXPECT_EQ(log.GetLineCount(), 0u) << "before Init assertions write nothing";
    const std::string path = m_dir.Path() + "/console.log";
    log.Init(2, "console", path.c_str());
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0) << "console mode creates no file";
    testing::internal::CaptureStdout();
    DEBUG_ASSERT_AT(false, "Fn", "src/x", 37);
    std::string out = testing::internal::GetCapturedStdout();
    // The console line starts with the counter 0, then the function, two spaces and the assertion
    // text, and ends in a newline followed by a carriage return.
    EXPECT_NE(out.find(" 0 Fn  !!Assert at src/x:37\n\r"), std::string::npos) << out;
    EXPECT_EQ(log.GetLineCount(), 1u);
}

TEST_F(DebugLogFixture, FileLinesCarryHeaderCounterAndAssertion)
{
    mkdir((m_dir.Path() + "/logs").c_str(), 0755);
    std::string path = CreateDebugInfoIn((m_dir.Path() + "/").c_str(), "client", 1);
    EXPECT_TRUE(std::regex_match(path, std::regex(".*/logs/client_\\d{8}_\\d{1,4}\\.log"))) << path;
    DEBUG_ASSERT_AT(false, "CFormatText::DelString", "FormatText", 7);
    GetDebugLog().BeginLine("src/y", "F", 2, 1234).WriteText(nullptr).WriteText("text ").WriteInt(-5).EndLine();
    std::string text = Slurp(path);
    std::istringstream lines(text);
    std::string l;
    std::getline(lines, l);
    EXPECT_EQ(l, "client");
    std::getline(lines, l);
    EXPECT_EQ(l, "");
    std::getline(lines, l);
    EXPECT_TRUE(std::regex_match(
        l, std::regex(R"(0 \d{8} \d\d:\d\d:\d\d-\d{3} public/Trevalle/Basefun:674 1 1 client CreateDebugInfo\tclient Debug Logs)")))
        << l;
    std::getline(lines, l);
    // The location pads the source line to three digits, so 7 becomes 007, while the assertion
    // text keeps it unpadded.
    EXPECT_TRUE(std::regex_match(
        l, std::regex(R"(1 \d{8} \d\d:\d\d:\d\d-\d{3} FormatText:007 0 1 CFormatText::DelString  !!Assert at FormatText:7)")))
        << l;
    std::getline(lines, l);
    // The null text adds nothing, and WriteInt prints -5 straight after "text ". The 2 after the
    // location comes from the third BeginLine argument.
    EXPECT_TRUE(std::regex_match(l, std::regex(R"(2 .* src/y:1234 2 1 F text -5)"))) << l;
    EXPECT_EQ(GetDebugLog().GetLineCount(), 3u);
}

TEST_F(DebugLogFixture, DataTextIsNeverAFormat)
{
    GetDebugLog().Init(1, "n", (m_dir.Path() + "/f.log").c_str());
    GetDebugLog().BeginLine("%s%n", "%x%n", 0, 1).WriteText("%s%s%n").EndLine();
    std::string text = Slurp(m_dir.Path() + "/f.log");
    EXPECT_NE(text.find("%s%n:001 0 1 %x%n %s%s%n"), std::string::npos) << text;
}

} // namespace
