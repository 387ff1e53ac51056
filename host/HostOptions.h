#pragma once
// The demo host's command line: one table of options, each with its value's form, its limits and
// the step that checks and stores it. A new option is one more row of the table in HostOptions.cpp.
#include <cstdio>
#include <map>
#include <string>

struct HostOptions {
    std::string library;     // libOmbrel.so; empty: the one beside the program
    std::string gameDir;     // the game folder the host enters; empty: the current directory
    std::string screenshot;  // PNG written after the last frame
    std::string story;       // Lua story script
    std::string messages;    // scripted game messages
    int frames = 120;
    int usageEvery = 0;  // print resident size and open files every this many frames; 0: never
    int width = 1024;
    int height = 768;
    bool window = false;
    bool help = false;
    // Values of the options that other host features add (AddHostOption), by option name.
    std::map<std::string, std::string> extra;
};

// An option added by another feature of the host from its own source file, before main runs:
//   static const bool kAdded = AddHostOption({"--gallery", "DIR", "write ... (limits)", &CheckDir});
// Its value, once the check accepts it, is in HostOptions::extra under the option's name.
struct HostOptionRow {
    const char* name;
    const char* value;  // null: a switch without a value (stored as "1")
    const char* help;   // with the value's limits
    bool (*check)(const std::string& value);  // null: any value
};
bool AddHostOption(const HostOptionRow& row);

// Reads argv into the options. False with a message naming the bad argument in *error.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string* error);

// Makes the paths (library, game folder and files) absolute from the directory the host was
// started in and checks them before anything starts: the game folder must exist, the messages file
// and the story script must be readable files, the screenshot's folder must exist and be writable.
// A story script that is not found from the current directory is looked up as a file of the game
// folder. False with a message naming the argument in *error.
bool ResolveHostPaths(HostOptions& options, const std::string& currentDir, std::string* error);

// The options with their values and limits.
void PrintHostUsage(std::FILE* out);
