#pragma once
// The table files of the game data and their readers and writers. Readers take the whole file
// image, check every count and length against it, and report what is wrong in `error`.
//
//  data/task/taskinfo.dat     quest records, each in block form: u16 length L, L bytes
//  data/task/daytask.dat      u16 count, count u16 quest ids (also guildtask, availabletask)
//  data/task/taskidindex.dat  u16 count, count {u16 quest id, u32 offset of its block}
//  data/Inst/Inst.dat         u32 data version, u16 count, count instance records
//  data/Inst/InstC.dat        the same with the instance records' base part only
//  data/npc/npcinfo.dat       NPC information images end to end: u16 word, NPC record, u8 flag
//  data/npc/npcinfo.idx       u16 count, count {u16 NPC id, u32 offset, u32 size}
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/InstData.h"
#include "data/NpcData.h"
#include "data/TaskData.h"

extern const wchar_t* const NPC_INFO_FILE;  // "data/npc/npcinfo.dat"
extern const wchar_t* const NPC_INDEX_FILE; // "data/npc/npcinfo.idx"

constexpr uint32_t kInstTableVersion = 4;
constexpr uint32_t kMaxTableFileSize = 64u << 20;

using ByteImage = std::vector<uint8_t>;

struct STRU_TASK_INDEX_ENTRY {
    uint16_t taskId = 0;
    uint32_t offset = 0;
};

struct STRU_NPC_INDEX_ENTRY {
    uint16_t npcId = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// Reads a whole file of the game directory (through the game's file system); false when it
// cannot be opened or is larger than kMaxTableFileSize.
bool ReadGameFile(const wchar_t* path, ByteImage& out, std::string* error = nullptr);

// Quest records.
bool BuildTaskTable(const std::vector<const CTaskData*>& quests, ByteImage& out,
                    std::vector<STRU_TASK_INDEX_ENTRY>* index = nullptr, std::string* error = nullptr);
bool ParseTaskTable(const uint8_t* data, size_t size, std::vector<std::unique_ptr<CTaskData>>& out,
                    std::string* error = nullptr);
void BuildTaskIdList(const std::vector<uint16_t>& ids, ByteImage& out);
bool ParseTaskIdList(const uint8_t* data, size_t size, std::vector<uint16_t>& out, std::string* error = nullptr);
void BuildTaskIndex(const std::vector<STRU_TASK_INDEX_ENTRY>& index, ByteImage& out);
bool ParseTaskIndex(const uint8_t* data, size_t size, std::vector<STRU_TASK_INDEX_ENTRY>& out,
                    std::string* error = nullptr);

// Dungeon instances.
bool BuildInstTable(const std::vector<const STRU_INST_INFO*>& insts, bool baseOnly, ByteImage& out,
                    std::string* error = nullptr);
bool ParseInstTable(const uint8_t* data, size_t size, std::vector<STRU_INST_INFO>& out, std::string* error = nullptr);
bool ParseInstClientTable(const uint8_t* data, size_t size, std::vector<STRU_INST_INFO_BASE>& out,
                          std::string* error = nullptr);

// NPC information images, as the NPC resource reads them.
bool BuildNpcInfoImage(const STRU_NPC_INFO& npc, uint8_t flag, ByteImage& out, std::string* error = nullptr);
bool ParseNpcInfoImage(const uint8_t* data, size_t size, STRU_NPC_INFO& npc, uint8_t& flag,
                       std::string* error = nullptr);
void BuildNpcIndex(const std::vector<STRU_NPC_INDEX_ENTRY>& index, ByteImage& out);
bool ParseNpcIndex(const uint8_t* data, size_t size, std::vector<STRU_NPC_INDEX_ENTRY>& out,
                   std::string* error = nullptr);
