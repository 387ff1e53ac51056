#pragma once
// The simulation's side of the guide map, the NPC search and estate placement: guide pictures,
// NPC placements per map with their quest markers, the hero's estate kind and guild war, and the
// estate's suits, plans and element list. Reset with the rest of the simulation; tests and the
// demo host's "map" scenario verbs set it.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quenby/HomeLogic.h"
#include "quenby/NpcServices.h"

namespace quenby {

struct SimMapGuide {
  std::map<uint32_t, STRU_MAP_PICTURE_INFO> pictures;  // by map id
  std::map<uint32_t, std::vector<STRU_NPC_PLACE>> npcs;  // by map id, in list order
  // UpdateNpcMarker answers true and writes the marker for these NPC ids.
  std::map<uint32_t, uint8_t> markers;
  bool inHomeInstance = false;
  bool inGuildWar = false;
  int32_t warTimeLeft = 0;
  // Estate placement.
  std::map<std::pair<int32_t, int32_t>, STRU_HOME_SUIT> suits;
  int32_t placementValue = 0;
  uint16_t planIndex = 0;
  bool hasPlanTable = true;
  std::vector<STRU_HOME_ELEMENT_ENTRY> elements;
  bool editFlag = false;
  std::vector<uint8_t> directions;  // every SetMoveDirection, in order
};

SimMapGuide& MapGuide();
void ResetMapGuide();

// The demo's world: maps 1..56 with names, pictures, NPCs and aliases (the host and the gallery).
void LoadGuideWorld();

// Scenario verbs of the map windows ("map ...", "direction ...", "template ...").
bool RunMapScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
