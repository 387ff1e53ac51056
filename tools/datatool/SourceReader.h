/*
 * Declares readers that load the quest, NPC and dungeon sources into vectors of owned records.
 * Each quest also carries its daily, guild and available flags, which datatool turns into id
 * lists, and each NPC carries a byte flag that is passed to its image builder.
 */
#pragma once
// Reads the readable game data sources (XML, UTF-8) into records.
#include <memory>
#include <string>
#include <vector>

#include "data/InstData.h"
#include "data/NpcData.h"
#include "data/TaskData.h"

struct SourceQuest {
    std::unique_ptr<CTaskData> record;
    bool daily = false;
    bool guild = false;
    bool available = false;
};

struct SourceNpc {
    std::unique_ptr<STRU_NPC_INFO> record;
    uint8_t flag = 0;
};

bool ReadQuestSource(const std::string& path, std::vector<SourceQuest>& out, std::string& error);
bool ReadNpcSource(const std::string& path, std::vector<SourceNpc>& out, std::string& error);
bool ReadInstSource(const std::string& path, std::vector<std::unique_ptr<STRU_INST_INFO>>& out, std::string& error);
