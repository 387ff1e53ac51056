// The demo host as a user runs it: bad command lines stop it at once with a message that names the
// argument, a failed start-up says why, and a good run reads in order from start-up to shutdown.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostOptions.h"

namespace fs = std::filesystem;

namespace {

// status stays -1 when the pipe could not be opened or the host did not exit normally; otherwise
// it is the host's exit code.
struct HostRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Wraps text in single quotes for the shell, so spaces and other shell characters pass through as
// one word; each embedded quote becomes '\'' (close, escaped quote, reopen), e.g. it's becomes
// 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Runs the host from a folder; the audio back end is left to the host, as on a user's machine.
HostRun RunHost(const std::vector<std::string>& args, const std::string& from) {
    // The cd makes relative option values resolve from the given folder. env -u drops
    // ALSOFT_DRIVERS and DISPLAY from the host's environment. --lib always comes before the
    // caller's arguments.
    std::string command = "cd " + Quote(from) + " && env -u ALSOFT_DRIVERS -u DISPLAY " + Quote(OMBREL_HOST_BIN) +
                          " --lib " + Quote(OMBREL_HOST_LIB);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    // Merges stderr into the pipe, so output holds both streams in the order the shell receives
    // them.
    command += " 2>&1";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // A failed popen yields empty output with status -1, which every status check in the tests
    // rejects.
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n = 0;
    // Reads until fread returns 0, at end of stream or on a read error.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status; a host ended by a signal is reported as -1 rather than an exit
    // code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A plain substring search over the whole combined output, so matches may span line ends.
bool Has(const HostRun& run, const std::string& text) { return run.output.find(text) != std::string::npos; }

class HostCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, giving each test its own folder under /tmp.
        char tmpl[] = "/tmp/ombrel-host-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        game = root + "/game";
        // Each test gets a fresh copy of the assets named by OMBREL_ASSETS, so tests may delete or
        // add files in it. work/sub serves the relative-path cases.
        fs::copy(std::string(std::getenv("OMBREL_ASSETS")), game, fs::copy_options::recursive);
        fs::create_directories(root + "/work/sub");
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(root, ec);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the host reads it.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    std::string root, game;
};

TEST_F(HostCliTest, BadCommandLinesStopWithAMessageNamingTheArgument) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const std::vector<Case> kCases{
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames", "0"}, "bad value '0' for --frames"},
        {{"--frames", "12abc"}, "bad value '12abc' for --frames"},
        {{"--frames", "1000001"}, "bad value '1000001' for --frames"},
        {{"--frames"}, "--frames needs a value"},
        {{"--size", "100x100"}, "bad value '100x100' for --size"},
        {{"--size", "1024*768"}, "bad value '1024*768' for --size"},
        {{"--screenshot", "no-such-folder/shot.png"}, "--screenshot"},
        {{"--screenshot", "."}, "--screenshot"},
        {{"--messages", "missing.txt"}, "--messages"},
        {{"--messages", "."}, "--messages"},
        {{"--story", "missing.lua"}, "--story"},
        {{"--game-dir", "no-such-game"}, "--game-dir"},
    };
    for (const Case& c : kCases) {
        // Every case gets a valid --game-dir first, so the only faulty argument is the one under
        // test, except the last case, whose later --game-dir is the faulty one.
        std::vector<std::string> args{"--game-dir", game};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostRun run = RunHost(args, root + "/work");
        SCOPED_TRACE(run.output);
        // Exit code 2 marks a rejected command line; failed start-ups use 1 instead.
        EXPECT_EQ(run.status, 2) << c.args[0];
        EXPECT_TRUE(Has(run, c.named)) << c.named;
        // Nothing was started.
        EXPECT_FALSE(Has(run, "GuiMgr")) << c.args[0];
    }
}

TEST_F(HostCliTest, HelpListsEveryOptionWithItsLimits) {
    const HostRun run = RunHost({"--help"}, root);
    EXPECT_EQ(run.status, 0);
    // Besides each option's syntax, the numeric limits must be spelled out in the help text.
    for (const char* text : {"--lib PATH", "--game-dir DIR", "--frames N", "1 to 1000000", "--size WxH",
                             "width 320 to 8192, height 240 to 8192", "--screenshot FILE.png", "--window",
                             "--story FILE.lua", "--messages FILE", "--help"})
        EXPECT_TRUE(Has(run, text)) << text;
}

TEST_F(HostCliTest, ARunReadsInOrderWithoutDeviceErrorsOrDebugLines) {
    const HostRun run = RunHost({"--game-dir", game, "--frames", "30", "--size", "800x600"}, root);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> kOrder{"ombrel-host: starting", "GuiMgr::CreateRenderer success.",
                                          "GuiMgr - Init success.", "ombrel-host: game state 7 (login)",
                                          "ombrel-host: log-on: login screen", "ombrel-host: log-on: loading the world",
                                          "ombrel-host: log-on: in the world", "ombrel-host: game state 0 (walking)",
                                          "ombrel-host: releasing", "==>release message publisher.",
                                          "ombrel-host: released"};
    size_t at = 0;
    // Each line is searched from where the previous one was found, so a line that appears only
    // before its predecessor fails the test.
    for (const std::string& line : kOrder) {
        const size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << run.output;
        at = found;
    }
    // None of these fragments may appear anywhere in the combined output of a good run.
    for (const char* noise : {"AL lib", "ALSOFT", "(EE)", "(WW)", "ALSA", "jack", "Pulse"})
        EXPECT_FALSE(Has(run, noise)) << noise << "\n" << run.output;
}

TEST_F(HostCliTest, AFailedStartUpNamesItsReason) {
    struct Case {
        const char* what;
        const char* removed;  // from the game folder
        const char* named;
    };
    const Case kCases[] = {{"config missing", "config.ini", "config.ini is missing"},
                           {"scheme missing", "datafiles/schemes/Default.scheme", "Default.scheme"},
                           {"main.xml missing", "data/cfg/main.xml", "data/cfg/main.xml"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The case names contain spaces, so these folder paths also exercise the quoting in
        // RunHost.
        const std::string dir = root + "/" + c.what;
        fs::copy(game, dir, fs::copy_options::recursive);
        fs::remove(dir + "/" + c.removed);
        const HostRun run = RunHost({"--game-dir", dir, "--frames", "5"}, root);
        // Each file removal must fail start-up with exit code 1, name the missing file, and print
        // no Init success line.
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(Has(run, c.named)) << run.output;
        EXPECT_TRUE(Has(run, "ombrel-host: Init failed")) << run.output;
        EXPECT_FALSE(Has(run, "Init success")) << run.output;
    }
}

TEST_F(HostCliTest, StoryPathsResolveLikeTheOtherPaths) {
    // From the folder the host starts in, relative or absolute, or else as a file of the game folder.
    fs::copy_file(game + "/data/lua/Story_1.lua", root + "/work/sub/mine.lua");
    struct Case {
        std::string story;
        std::string from;
        std::string shown;  // the path the host reports
    };
    // The three cases cover a path relative to the starting folder, an absolute path, and a path
    // found only under the game folder. Each expects the host to report the resolved absolute
    // path.
    const std::vector<Case> kCases{{"sub/mine.lua", root + "/work", root + "/work/sub/mine.lua"},
                                   {root + "/work/sub/mine.lua", root, root + "/work/sub/mine.lua"},
                                   {"data/lua/Story_1.lua", root + "/work", game + "/data/lua/Story_1.lua"}};
    for (const Case& c : kCases) {
        const HostRun run = RunHost({"--game-dir", game, "--frames", "10", "--story", c.story}, c.from);
        SCOPED_TRACE(run.output);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Has(run, "ombrel-host: story " + c.shown + " started"));
    }
    // A script that does not run is a failed run, named as such.
    Write(root + "/work/broken.lua", "BeginScriptScene(\n");
    const HostRun run = RunHost({"--game-dir", game, "--frames", "10", "--story", "broken.lua"}, root + "/work");
    EXPECT_EQ(run.status, 1) << run.output;
    // The failure message names the option and the resolved path, and the released line shows
    // shutdown still ran.
    EXPECT_TRUE(Has(run, "--story " + root + "/work/broken.lua")) << run.output;
    EXPECT_TRUE(Has(run, "ombrel-host: released")) << run.output;
}

TEST_F(HostCliTest, MessagesFileIsReadFromTheStartingFolder) {
    // A # line plus one message line; the host is started from work, so msgs.txt resolves there.
    Write(root + "/work/msgs.txt", "# a notice\n3 roll 1 0 hello\n");
    const HostRun run = RunHost({"--game-dir", game, "--frames", "10", "--messages", "msgs.txt"}, root + "/work");
    EXPECT_EQ(run.status, 0) << run.output;
    // The file name never appears in the output, so no line of the file drew a complaint.
    EXPECT_FALSE(Has(run, "msgs.txt")) << run.output;
}

TEST_F(HostCliTest, ALoopingScriptReplaysItsFramesAndUsageIsReported) {
    // Frames 27 to 29 play again from frame 30 on: loops end at frames 30, 33, 36 and 39.
    Write(root + "/work/loop.txt", "28 0x200404 0x81000205 0\n30 loop 27\n31 loop 2\n");
    const HostRun run = RunHost({"--game-dir", game, "--frames", "40", "--messages", "loop.txt", "--usage-every", "20"},
                                root + "/work");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "loop.txt:3: bad loop")) << run.output;  // one loop line a script
    // Reports are expected after frames 20, 30, 39 and 40, but none after frame 10.
    for (const char* line : {"usage after frame 20: resident ", "usage after frame 30: resident ",
                             "usage after frame 39: resident ", "usage after frame 40: resident "})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.output;
    // The loop count reads 1 after the first loop end at frame 30 and 4 after the last at 39;
    // within 40 frames it never reaches 5.
    EXPECT_TRUE(Has(run, " open files, 1 loops\n")) << run.output;
    EXPECT_TRUE(Has(run, " open files, 4 loops\n")) << run.output;
    EXPECT_FALSE(Has(run, "5 loops")) << run.output;
    EXPECT_FALSE(Has(run, "usage after frame 10:")) << run.output;
}

// Another feature of the host adds its option from its own file; the table parses and lists it.
TEST(HostOptions, AnAddedOptionIsParsedCheckedAndListed) {
    // The validator rejects only an empty value.
    ASSERT_TRUE(AddHostOption({"--gallery", "DIR", "write one picture per window into DIR (must not be empty)",
                               [](const std::string& value) { return !value.empty(); }}));
    // A name already in the table is refused.
    EXPECT_FALSE(AddHostOption({"--frames", "N", "a second --frames", nullptr}));
    std::vector<std::string> words{"ombrel-host", "--gallery", "shots", "--frames", "7"};
    std::vector<char*> argv;
    // argv holds pointers into the strings of words, so it must be rebuilt whenever words is
    // reassigned.
    for (std::string& word : words)
        argv.push_back(word.data());
    HostOptions options;
    std::string error;
    ASSERT_TRUE(ParseHostOptions(static_cast<int>(argv.size()), argv.data(), options, &error)) << error;
    // Values of added options are stored in extra under the option name, while built-in options
    // such as --frames still fill their own fields.
    EXPECT_EQ(options.extra["--gallery"], "shots");
    EXPECT_EQ(options.frames, 7);
    words = {"ombrel-host", "--gallery", ""};
    argv.clear();
    for (std::string& word : words)
        argv.push_back(word.data());
    // The empty value fails the --gallery validator, and the error text names the option.
    EXPECT_FALSE(ParseHostOptions(static_cast<int>(argv.size()), argv.data(), options, &error));
    EXPECT_NE(error.find("--gallery"), std::string::npos);
    char* text = nullptr;
    size_t size = 0;
    // open_memstream sets text and size only at fclose, so they are read afterwards; text is
    // released with free.
    FILE* out = open_memstream(&text, &size);
    PrintHostUsage(out);
    std::fclose(out);
    EXPECT_NE(std::string(text, size).find("--gallery DIR"), std::string::npos);
    std::free(text);
}

}  // namespace
