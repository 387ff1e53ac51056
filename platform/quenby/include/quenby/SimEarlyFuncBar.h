#pragma once
// State behind the earlier edition's main bar in the simulation (quenby/EarlyFuncBar.h).

#include <map>
#include <set>
#include <string>

#include "quenby/EarlyFuncBar.h"

namespace quenby {

struct SimEarlyBar {
  bool heroBusy = false;
  std::set<uint32_t> finishedTasks;
  std::set<uint32_t> heldTasks;
  int32_t homeId = 0;
  bool ownRanchShown = false;
  STRU_RANCH_OWNER ranchOwner;
  // The steal state: NPC service masks by NPC id, and the notice value with its names.
  std::map<uint16_t, uint64_t> npcServiceMasks;
  uint32_t noticeValue = 0;
  std::map<uint32_t, std::wstring> noticeNames;
};

SimEarlyBar& EarlyBar();
void ResetEarlyBar();
// "earlybar": a hero of level 30 on his own estate with the estate quest held, a friend's ranch on
// show, and the bar's news (GM notice, ranch) waiting.
bool RunEarlyBarScenario(const std::wstring& verb, const std::wstring& arg);

}  // namespace quenby
