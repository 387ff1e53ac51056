/*
 * Tests that the quest, NPC and dungeon tables under the asset directory parse, that their index
 * files point at the right records, and that damaged copies are refused with an error message.
 * Assets picks the directory from OMBREL_ASSETS, then OMBREL_SOURCE_DIR plus "/assets", then a
 * relative path, and ReadAsset reads one file from it whole. FixedChecker answers condition reads
 * from a map. CountingExecutor records the kind of each action an event runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "data/DataTables.h"
#include "data/NPCInfo.h"
#include "dunmere/FileSystem.h"

namespace {

std::string Assets()
{
    if (const char* dir = std::getenv("OMBREL_ASSETS"))
        return dir;
    if (const char* src = std::getenv("OMBREL_SOURCE_DIR"))
        return std::string(src) + "/assets";
    return "assets";
}

ByteImage ReadAsset(const wchar_t* name)
{
    std::string path = Assets() + "/";
    // Each wide character is narrowed by a plain cast, so only ASCII names map to the right path.
    for (const wchar_t* p = name; *p; ++p)
        path += static_cast<char>(*p);
    // A missing file gives an empty image instead of an error; callers then fail on their empty or
    // parse checks.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration.
    return ByteImage((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FixedChecker : public IConditionChecker {
public:
    std::map<int64_t, int64_t> values;
    bool GetValue(const STRU_COND_CHECK_CONTEXT*, int64_t code, int64_t* out) override
    {
        auto it = values.find(code);
        if (it == values.end())
            return false;
        *out = it->second;
        return true;
    }
};

class CountingExecutor : public IGameActionExecutor {
public:
    std::vector<uint32_t> kinds;
    // Reports 1 for every action and ignores the arguments.
    uint32_t Execute(uint32_t kind, int, std::vector<STRU_ACTION_PARM*>*) override
    {
        kinds.push_back(kind);
        return 1;
    }
};

} // namespace

TEST(DataTables, ShippedQuestTablesLoad)
{
    // ReadGameFile resolves names against the game directory, so that directory is pointed at the
    // assets for these reads and then restored.
    const std::string oldRoot = dunmere::GetGameDirectory();
    dunmere::SetGameDirectory(Assets());
    ByteImage info, index, daily, available;
    std::string error;
    ASSERT_TRUE(ReadGameFile(TASK_INFO_FILE, info, &error)) << error;
    ASSERT_TRUE(ReadGameFile(TASK_ID_INDEX_FILE, index, &error)) << error;
    ASSERT_TRUE(ReadGameFile(TASK_DAY_FILE, daily, &error)) << error;
    ASSERT_TRUE(ReadGameFile(TASK_AVAILABLE_FILE, available, &error)) << error;
    dunmere::SetGameDirectory(oldRoot);

    std::vector<std::unique_ptr<CTaskData>> quests;
    ASSERT_TRUE(ParseTaskTable(info.data(), info.size(), quests, &error)) << error;
    // The shipped table holds four quests, and the index lists them in the same order.
    ASSERT_EQ(quests.size(), 4u);
    std::vector<STRU_TASK_INDEX_ENTRY> entries;
    ASSERT_TRUE(ParseTaskIndex(index.data(), index.size(), entries, &error)) << error;
    ASSERT_EQ(entries.size(), quests.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].taskId, quests[i]->m_wTaskId);
        // The index points at the block of that quest.
        std::vector<std::unique_ptr<CTaskData>> one;
        const size_t start = entries[i].offset;
        // Each block starts with a two-byte length, low byte first, that does not count itself, so
        // the block spans length + 2 bytes.
        const size_t length = info[start] | (info[start + 1] << 8);
        ASSERT_TRUE(ParseTaskTable(info.data() + start, length + 2, one, &error)) << error;
        EXPECT_TRUE(one[0]->SameAs(*quests[i]));
    }
    std::vector<uint16_t> dailyIds;
    ASSERT_TRUE(ParseTaskIdList(daily.data(), daily.size(), dailyIds, &error));
    EXPECT_EQ(dailyIds, std::vector<uint16_t>{1003});

    const CTaskData& wolves = *quests[1];
    EXPECT_EQ(GetTaskDisplayName(wolves), L"驱赶野狼");
    EXPECT_EQ(wolves.FindCode120005Values(), 1800000);
    EXPECT_EQ(wolves.FindCode120006Values(), 3600000);
    EXPECT_EQ(wolves.GetAward()->GetOptionalValues(), (std::vector<int64_t>{10001, 10002}));

    // The trigger asks for level 5 and quest 1001 done.
    FixedChecker hero;
    // Level 4 fails the level requirement; level 5 passes, with quest 1001 reported as done.
    hero.values[MakeCondCode(1, 1)] = 4;
    hero.values[MakeCondCode(3, 0)] = 1001;
    uint32_t r = wolves.GetTrigger()->Check(&hero, 0, 0, 0, 0, 0);
    EXPECT_EQ(GetConditionFailText(r), L" 等级没有达到要求");
    hero.values[MakeCondCode(1, 1)] = 5;
    EXPECT_EQ(wolves.GetTrigger()->Check(&hero, 0, 0, 0, 0, 0), kCondPassed);

    // Its event fires while fewer than three wolves are beaten.
    hero.values[MakeCondCode(4, 0)] = 1;
    CountingExecutor exec;
    // The event runs one action, of kind 3.
    EXPECT_EQ(wolves.GetEvents()->FireEvent(0x1000C8, 0, &hero, &exec), 1u);
    EXPECT_EQ(exec.kinds, std::vector<uint32_t>{3});

    const CTaskData& first = *quests[0];
    ASSERT_NE(first.FindMapEntry(1), nullptr);
    EXPECT_EQ(first.FindMapEntry(1)->GetOption(0)->text, L"我愿意帮忙");
}

TEST(DataTables, ShippedNpcAndDungeonTablesLoad)
{
    ByteImage idx = ReadAsset(NPC_INDEX_FILE);
    std::vector<STRU_NPC_INDEX_ENTRY> entries;
    std::string error;
    ASSERT_TRUE(ParseNpcIndex(idx.data(), idx.size(), entries, &error)) << error;
    ASSERT_EQ(entries.size(), 3u);

    // Each NPC loads as an engine resource from its location in the shared file.
    const std::string path = Assets() + "/data/npc/npcinfo.dat";
    for (const STRU_NPC_INDEX_ENTRY& e : entries) {
        // Each record goes through SetSource, Prepare and then Decode; the test marks it
        // background-loaded first.
        CNPCInfo info(1);
        info.SetBackgroundLoaded(true);
        info.SetSource(std::wstring(path.begin(), path.end()), e.offset, e.size);
        ASSERT_TRUE(info.Prepare()) << e.npcId;
        ASSERT_TRUE(info.Decode()) << e.npcId;
        EXPECT_EQ(info.GetW1(), e.npcId);
    }
    CNPCInfo elder(1);
    elder.SetBackgroundLoaded(true);
    elder.SetSource(std::wstring(path.begin(), path.end()), entries[0].offset, entries[0].size);
    ASSERT_TRUE(elder.Prepare() && elder.Decode());
    EXPECT_STREQ(elder.GetNpcInfo()->szName1, L"李老汉");
    // The first line of the elder's text ends at character 13.
    EXPECT_EQ(std::wstring(elder.GetNpcInfo()->szText1).find(L'\n'), 13u);
    EXPECT_EQ(elder.GetFlag(), 3);
    EXPECT_EQ(elder.GetTeleportCount(), 2);

    ByteImage inst = ReadAsset(INST_DATA_FILE);
    std::vector<STRU_INST_INFO> insts;
    // The server table holds one dungeon with two triggers; the client table must match it through
    // SameAs and carry a level limit of 20.
    ASSERT_TRUE(ParseInstTable(inst.data(), inst.size(), insts, &error)) << error;
    ASSERT_EQ(insts.size(), 1u);
    EXPECT_STREQ(insts[0].name, L"幽暗洞穴");
    EXPECT_EQ(insts[0].triggers.GetCount(), 2);
    ByteImage client = ReadAsset(INST_CLIENT_FILE);
    std::vector<STRU_INST_INFO_BASE> bases;
    ASSERT_TRUE(ParseInstClientTable(client.data(), client.size(), bases, &error)) << error;
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_TRUE(bases[0].SameAs(insts[0]));
    EXPECT_EQ(bases[0].levelLimit, 20);
}

// Damaged copies are made from the shipped files. Each parser must return false and put a message
// in error.
TEST(DataTables, CorruptTablesGiveClearErrors)
{
    ByteImage info = ReadAsset(TASK_INFO_FILE);
    ASSERT_FALSE(info.empty());
    struct Case {
        const char* what;
        ByteImage bytes;
    };
    ByteImage zeroLength{0, 0};
    ByteImage overLong = info;
    // A length field of 0xFFFF runs past the end of the block.
    overLong[0] = 0xFF;
    overLong[1] = 0xFF;
    ByteImage cut(info.begin(), info.begin() + static_cast<ptrdiff_t>(info.size() / 2));
    ByteImage inst = ReadAsset(INST_DATA_FILE);
    ByteImage badVersion = inst;
    badVersion[0] = 9;
    ByteImage instCut(inst.begin(), inst.end() - 5);
    const std::vector<Case> kQuestCases{{"zero length", zeroLength}, {"length past the block", overLong},
                                        {"cut in half", cut}, {"one byte", {7}}};
    for (const Case& c : kQuestCases) {
        std::vector<std::unique_ptr<CTaskData>> out;
        std::string error;
        EXPECT_FALSE(ParseTaskTable(c.bytes.data(), c.bytes.size(), out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    for (const Case& c : std::vector<Case>{{"bad version", badVersion}, {"cut", instCut}, {"empty", {}}}) {
        std::vector<STRU_INST_INFO> out;
        std::string error;
        EXPECT_FALSE(ParseInstTable(c.bytes.data(), c.bytes.size(), out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::vector<uint16_t> ids;
    std::string error;
    const ByteImage shortList{3, 0, 1, 0};
    // Only the parse result is checked here, not the error text.
    EXPECT_FALSE(ParseTaskIdList(shortList.data(), shortList.size(), ids, &error));
    STRU_NPC_INFO npc;
    uint8_t flag = 0;
    ByteImage npcBytes = ReadAsset(NPC_INFO_FILE);
    // Only the first 40 bytes of the NPC file are passed, so the parse must fail.
    EXPECT_FALSE(ParseNpcInfoImage(npcBytes.data(), 40, npc, flag, &error));
}
