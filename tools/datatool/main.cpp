// datatool: writes the quest, NPC and dungeon tables from the readable sources.
//   datatool --src assets/src --out <dir> [--check] [--seeds <dir>]
// With --check nothing is written: the tables under <dir> must equal what the sources make.
// --seeds also writes the fuzz seed corpora (task/, npc/ with one image per NPC, inst/).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "SourceReader.h"
#include "data/DataTables.h"

namespace fs = std::filesystem;

namespace {

// Copies only the low byte of each wide character, so only ASCII names come through unchanged. The
// result is both the key into files and the file's path below --out.
std::string Narrow(const wchar_t* w)
{
    std::string s;
    for (; *w; ++w)
        s += static_cast<char>(*w);
    return s;
}

// Exit status 2 marks a command-line mistake, while 1 is kept for read, build and write failures.
int Usage()
{
    std::fprintf(stderr, "usage: datatool --src <source dir> --out <output dir> [--check] [--seeds <dir>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string src, out, seeds;
    bool check = false;
    // Each value option takes the next argument. An option with no value after it, or any unknown
    // argument, falls to the final else and prints usage.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--src" && i + 1 < argc)
            src = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--check")
            check = true;
        else if (a == "--seeds" && i + 1 < argc)
            seeds = argv[++i];
        else
            return Usage();
    }
    if (src.empty() || out.empty())
        return Usage();

    std::string error;
    std::vector<SourceQuest> quests;
    std::vector<SourceNpc> npcs;
    std::vector<std::unique_ptr<STRU_INST_INFO>> insts;
    // The three readers run in this order and stop at the first failure, so error holds only the
    // message of the reader that failed.
    if (!ReadQuestSource(src + "/tasks.xml", quests, error) || !ReadNpcSource(src + "/npcs.xml", npcs, error) ||
        !ReadInstSource(src + "/instances.xml", insts, error)) {
        std::fprintf(stderr, "datatool: %s\n", error.c_str());
        return 1;
    }

    // Both maps are keyed by file name, so the write and check loops visit the tables in sorted
    // name order. seedFiles is written only when --seeds is given.
    std::map<std::string, ByteImage> files;
    std::map<std::string, ByteImage> seedFiles;
    {
        std::vector<const CTaskData*> records;
        std::vector<uint16_t> daily, guild, available;
        // Quest records keep their source order, and the three id lists collect the ids of flagged
        // quests in that same order.
        for (const SourceQuest& q : quests) {
            records.push_back(q.record.get());
            if (q.daily)
                daily.push_back(q.record->m_wTaskId);
            if (q.guild)
                guild.push_back(q.record->m_wTaskId);
            if (q.available)
                available.push_back(q.record->m_wTaskId);
        }
        std::vector<STRU_TASK_INDEX_ENTRY> index;
        // operator[] creates an empty image for the table. BuildTaskTable also fills index, which
        // is then turned into the id index table.
        if (!BuildTaskTable(records, files[Narrow(TASK_INFO_FILE)], &index, &error)) {
            std::fprintf(stderr, "datatool: %s\n", error.c_str());
            return 1;
        }
        BuildTaskIndex(index, files[Narrow(TASK_ID_INDEX_FILE)]);
        BuildTaskIdList(daily, files[Narrow(TASK_DAY_FILE)]);
        BuildTaskIdList(guild, files[Narrow(TASK_GUILD_FILE)]);
        BuildTaskIdList(available, files[Narrow(TASK_AVAILABLE_FILE)]);
    }
    {
        std::vector<const STRU_INST_INFO*> records;
        for (const auto& i : insts)
            records.push_back(i.get());
        // The same records are built twice: once with false into the Inst data file and once with
        // true into the client file.
        if (!BuildInstTable(records, false, files[Narrow(INST_DATA_FILE)], &error) ||
            !BuildInstTable(records, true, files[Narrow(INST_CLIENT_FILE)], &error)) {
            std::fprintf(stderr, "datatool: %s\n", error.c_str());
            return 1;
        }
    }
    {
        // All NPC images are joined into one file. Each index entry holds the id, the file size
        // before the image was appended (its offset) and the image size. For example, images of 40
        // and 52 bytes get offsets 0 and 40.
        ByteImage& all = files[Narrow(NPC_INFO_FILE)];
        std::vector<STRU_NPC_INDEX_ENTRY> index;
        for (const SourceNpc& n : npcs) {
            ByteImage image;
            if (!BuildNpcInfoImage(*n.record, n.flag, image, &error)) {
                std::fprintf(stderr, "datatool: NPC %u: %s\n", n.record->wW1, error.c_str());
                return 1;
            }
            index.push_back({n.record->wW1, static_cast<uint32_t>(all.size()), static_cast<uint32_t>(image.size())});
            // Each image also becomes its own seed file named by id. If two NPCs share an id, only
            // the later image stays in the map.
            seedFiles["npc/npc" + std::to_string(n.record->wW1) + ".bin"] = image;
            all.insert(all.end(), image.begin(), image.end());
        }
        BuildNpcIndex(index, files[Narrow(NPC_INDEX_FILE)]);
    }

    // Seed copies are taken after every table is built. The guild and available lists and the
    // joined NPC tables are not copied here, only the per-NPC images.
    seedFiles["task/taskinfo.dat"] = files[Narrow(TASK_INFO_FILE)];
    seedFiles["task/taskidindex.dat"] = files[Narrow(TASK_ID_INDEX_FILE)];
    seedFiles["task/daytask.dat"] = files[Narrow(TASK_DAY_FILE)];
    seedFiles["inst/Inst.dat"] = files[Narrow(INST_DATA_FILE)];
    seedFiles["inst/InstC.dat"] = files[Narrow(INST_CLIENT_FILE)];
    if (!seeds.empty()) {
        for (const auto& f : seedFiles) {
            const fs::path path = fs::path(seeds) / f.first;
            std::error_code ec;
            // The error_code form of create_directories does not throw, so an existing directory
            // is not treated as an error.
            fs::create_directories(path.parent_path(), ec);
            std::ofstream o(path, std::ios::binary | std::ios::trunc);
            o.write(reinterpret_cast<const char*>(f.second.data()), static_cast<std::streamsize>(f.second.size()));
        }
    }

    int differences = 0;
    for (const auto& f : files) {
        const fs::path path = fs::path(out) / f.first;
        // Check mode looks at every table and counts all differences before failing, so a single
        // run reports each stale or missing file.
        if (check) {
            std::ifstream in(path, std::ios::binary);
            ByteImage have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that cannot be opened leaves the stream failed and the image empty, and is
            // reported as missing. Any other byte mismatch counts as a difference.
            if (!in.good() && have.empty()) {
                std::fprintf(stderr, "datatool: missing %s\n", path.string().c_str());
                ++differences;
            } else if (have != f.second) {
                std::fprintf(stderr, "datatool: %s differs from its sources\n", path.string().c_str());
                ++differences;
            }
            continue;
        }
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        // Truncation replaces any earlier table. A failed write ends the run at once, and the
        // tables earlier in name order are already on disk.
        std::ofstream o(path, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(f.second.data()), static_cast<std::streamsize>(f.second.size()));
        if (!o) {
            std::fprintf(stderr, "datatool: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    // Differences give exit status 1 only after all of them have been listed.
    if (check && differences) {
        std::fprintf(stderr, "datatool: run the datatables target and commit assets/data\n");
        return 1;
    }
    std::printf("datatool: %zu quests, %zu NPCs, %zu instances%s\n", quests.size(), npcs.size(), insts.size(),
                check ? " match the committed tables" : " written");
    return 0;
}
