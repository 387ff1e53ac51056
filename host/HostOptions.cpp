/*
 * Parses the host's command line against a fixed option table plus options that other files add
 * during start-up, then makes paths absolute and checks them. Each built-in row validates its
 * value and stores it in HostOptions through its apply function. Added rows only check their
 * value, which goes into options.extra under the option name, with "1" for a switch.
 * ParseHostOptions stops at the first error with a message. ResolveHostPaths then needs the
 * current directory and runs afterwards.
 */
#include "HostOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kMinFrames = 1, kMaxFrames = 1000000;
constexpr int kMinWidth = 320, kMaxWidth = 8192;
constexpr int kMinHeight = 240, kMaxHeight = 8192;

// A whole decimal number within [low, high]; nothing may follow it.
bool ReadInt(const std::string& text, int low, int high, int* out) {
    // Only digits pass, so signs, spaces and hex are refused; nine digits at most keeps the value
    // within int before the range check, e.g. "120" passes for --frames and "0" fails.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < low || value > high)
        return false;
    *out = static_cast<int>(value);
    return true;
}

bool SetFrames(HostOptions& o, const std::string& value) { return ReadInt(value, kMinFrames, kMaxFrames, &o.frames); }

// Splits at the first 'x': "1024x768" gives 1024 and 768, while "1024x768x2" fails on "768x2";
// both sizes are stored only when both parse.
bool SetSize(HostOptions& o, const std::string& value) {
    const size_t x = value.find('x');
    if (x == std::string::npos)
        return false;
    int width = 0, height = 0;
    if (!ReadInt(value.substr(0, x), kMinWidth, kMaxWidth, &width) ||
        !ReadInt(value.substr(x + 1), kMinHeight, kMaxHeight, &height))
        return false;
    o.width = width;
    o.height = height;
    return true;
}

// An empty value is refused instead of being stored.
bool SetNonEmpty(std::string& field, const std::string& value) {
    if (value.empty())
        return false;
    field = value;
    return true;
}

struct OptionRow {
    const char* name;
    const char* value;  // null: a switch without a value
    const char* help;   // with the value's limits
    bool (*apply)(HostOptions&, const std::string& value);
};

// The switches' lambdas return the value of the assignment, which is true, so they never fail.
const OptionRow kOptions[] = {
    {"--lib", "PATH", "the library to load (default: ../src/libOmbrel.so beside the program)",
     [](HostOptions& o, const std::string& v) { return SetNonEmpty(o.library, v); }},
    {"--game-dir", "DIR", "the game folder to run in: config.ini, System.ini, data/, datafiles/ (default: .)",
     [](HostOptions& o, const std::string& v) { return SetNonEmpty(o.gameDir, v); }},
    {"--frames", "N", "frames to run, 1 to 1000000 (default 120); one frame is 16 ms", &SetFrames},
    {"--size", "WxH", "screen size, width 320 to 8192, height 240 to 8192 (default 1024x768)", &SetSize},
    {"--screenshot", "FILE.png",
     "draw with OpenGL (needs an X display) and write the last frame; its folder must be writable",
     [](HostOptions& o, const std::string& v) { return SetNonEmpty(o.screenshot, v); }},
    {"--window", nullptr, "an X window fed with mouse and keys until it is closed (needs an X display)",
     [](HostOptions& o, const std::string&) { return o.window = true; }},
    {"--story", "FILE.lua", "run a Lua story script: a path from the current directory, else a file of the game folder",
     [](HostOptions& o, const std::string& v) { return SetNonEmpty(o.story, v); }},
    {"--messages", "FILE", "publish a scripted list of game messages (lines FRAME ID WPARAM LPARAM)",
     [](HostOptions& o, const std::string& v) { return SetNonEmpty(o.messages, v); }},
    {"--usage-every", "N",
     "print the resident size and the open file count every N frames, 1 to 1000000, and when the "
     "message script's loop ends",
     [](HostOptions& o, const std::string& v) { return ReadInt(v, kMinFrames, kMaxFrames, &o.usageEvery); }},
    {"--help", nullptr, "print these options and exit",
     [](HostOptions& o, const std::string&) { return o.help = true; }},
};

// A function-local static, so rows added by other files' static initialisers find the vector
// already built, whatever order the files initialise in.
std::vector<HostOptionRow>& AddedOptions() {
    static std::vector<HostOptionRow> rows;
    return rows;
}

const OptionRow* FindOption(const std::string& name) {
    for (const OptionRow& row : kOptions)
        if (name == row.name)
            return &row;
    return nullptr;
}

const HostOptionRow* FindAddedOption(const std::string& name) {
    for (const HostOptionRow& row : AddedOptions())
        if (name == row.name)
            return &row;
    return nullptr;
}

// Joins the two without normalising, so "a/../b" is kept as written.
std::string Absolute(const std::string& path, const std::string& base) {
    if (path.empty() || path[0] == '/')
        return path;
    return base + "/" + path;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Empty when the path is a readable regular file, else why not.
std::string ReadableFileProblem(const std::string& path) {
    // Opening and closing the file confirms read permission; the returned text comes from
    // strerror.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::strerror(errno);
    std::fclose(file);
    return std::string();
}

// "shot.png" gives ".", "/shot.png" gives "/", and "/a/b.png" gives "/a".
std::string ParentDir(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Rows without a name or help, and names already in either table, are refused, so an added option
// can never shadow a built-in one.
bool AddHostOption(const HostOptionRow& row) {
    if (!row.name || !row.help || FindOption(row.name) || FindAddedOption(row.name))
        return false;
    AddedOptions().push_back(row);
    return true;
}

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const OptionRow* row = FindOption(arg);
        // Built-in names are searched first, and the added table only when the name is not built
        // in.
        if (const HostOptionRow* added = row ? nullptr : FindAddedOption(arg)) {
            std::string value = "1";
            if (added->value) {
                if (i + 1 >= argc) {
                    *error = "option " + arg + " needs a value " + added->value;
                    return false;
                }
                value = argv[++i];
            }
            // The check function is optional; a repeated option overwrites its earlier value.
            if (added->check && !added->check(value)) {
                *error = "bad value '" + value + "' for " + arg + " (" + added->help + ")";
                return false;
            }
            options.extra[arg] = value;
            continue;
        }
        if (!row) {
            *error = "unknown option '" + arg + "'";
            return false;
        }
        std::string value;
        // A switch row is applied with an empty string.
        if (row->value) {
            if (i + 1 >= argc) {
                *error = "option " + arg + " needs a value " + row->value;
                return false;
            }
            value = argv[++i];
        }
        // --help is only recorded here; parsing carries on to the end.
        if (!row->apply(options, value)) {
            *error = "bad value '" + value + "' for " + arg + " (" + row->help + ")";
            return false;
        }
    }
    return true;
}

// The game folder is resolved first because --story falls back to it; an empty gameDir with
// current directory /work becomes "/work/.".
bool ResolveHostPaths(HostOptions& o, const std::string& currentDir, std::string* error) {
    o.gameDir = Absolute(o.gameDir.empty() ? "." : o.gameDir, currentDir);
    if (!IsDirectory(o.gameDir)) {
        *error = "--game-dir " + o.gameDir + ": no such folder";
        return false;
    }
    // The library path is only made absolute and is not checked here.
    if (!o.library.empty())
        o.library = Absolute(o.library, currentDir);
    if (!o.messages.empty()) {
        o.messages = Absolute(o.messages, currentDir);
        if (const std::string problem = ReadableFileProblem(o.messages); !problem.empty()) {
            *error = "--messages " + o.messages + ": " + problem;
            return false;
        }
    }
    // E.g. "story.lua" with /work as current directory and /game as game folder tries
    // /work/story.lua, then /game/story.lua; an absolute path gets no second try, and the error
    // reports the first problem.
    if (!o.story.empty()) {
        const std::string fromHere = Absolute(o.story, currentDir);
        const std::string inGame = Absolute(o.story, o.gameDir);
        std::string problem = ReadableFileProblem(fromHere);
        if (problem.empty()) {
            o.story = fromHere;
        } else if (o.story[0] != '/' && ReadableFileProblem(inGame).empty()) {
            o.story = inGame;
        } else {
            *error = "--story " + o.story + ": " + problem;
            return false;
        }
    }
    // The parent must be a writable folder, a file already there must be writable, and a path
    // naming a folder is refused.
    if (!o.screenshot.empty()) {
        o.screenshot = Absolute(o.screenshot, currentDir);
        const std::string dir = ParentDir(o.screenshot);
        if (IsDirectory(o.screenshot)) {
            *error = "--screenshot " + o.screenshot + ": is a folder";
            return false;
        }
        if (!IsDirectory(dir) || access(dir.c_str(), W_OK) != 0 ||
            (access(o.screenshot.c_str(), F_OK) == 0 && access(o.screenshot.c_str(), W_OK) != 0)) {
            *error = "--screenshot " + o.screenshot + ": cannot write there";
            return false;
        }
    }
    return true;
}

// The name and value are padded to 22 columns; added rows print after the built-in ones.
void PrintHostUsage(std::FILE* out) {
    std::fprintf(out, "usage: ombrel-host [options]\n"
                      "Starts libOmbrel in a game folder, logs on through the simulated game logic, runs a number\n"
                      "of frames and releases it; headless unless --screenshot or --window is given.\n\n");
    auto print = [out](const char* name, const char* value, const char* help) {
        const std::string head = std::string(name) + (value ? std::string(" ") + value : "");
        std::fprintf(out, "  %-22s %s\n", head.c_str(), help);
    };
    for (const OptionRow& row : kOptions)
        print(row.name, row.value, row.help);
    for (const HostOptionRow& row : AddedOptions())
        print(row.name, row.value, row.help);
    std::fprintf(out, "\nExit status: 0 done, 1 start-up or run failed, 2 bad command line.\n");
}
