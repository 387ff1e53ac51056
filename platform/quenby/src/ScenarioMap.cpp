// Demo scenario of the map windows: the guide map's world with towns, NPCs and weather.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimMaps.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"

namespace quenby {

namespace {
// The world-map answer: a count at 4, 32-bit entries from 6 (slot number, weather id above).
uint8_t g_weatherList[6 + 4 * 8];
}  // namespace

// Verbs (message SIM_SCENARIO_MSG): "mapworld" loads the towns of maps 1..56 with their pictures
// and NPCs, puts the hero in the first town and names the weathers; "mapopen" asks the interface
// to show the guide map; "mapweather" answers the world-map request with the weather of eight
// maps.
bool RunMapScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  const bool bare = args.empty() || (args.size() == 1 && args[0].empty());
  if (verb == L"mapworld" && bare) {
    LoadGuideWorld();
    GetGlobalMapMgr()->ChangeMap(1, 0);
    Sim().Hero().mapX = 1500;
    Sim().Hero().mapY = 900;
    World().weather[1] = {L"set:Common image:NPC_Function", L"晴"};
    World().weather[2] = {L"set:Common image:NPC_task", L"小雨"};
    World().weather[3] = {L"set:Common image:NPC", L"大雪"};
    return true;
  }
  if (verb == L"mapopen" && bare) return Sim().Publish(0x200B79, 0, 0);
  if (verb == L"mapweather" && bare) {
    static const uint8_t kSlots[] = {1, 2, 3, 6, 9, 12, 18, 25};
    std::memset(g_weatherList, 0, sizeof g_weatherList);
    g_weatherList[4] = 8;
    for (size_t i = 0; i < 8; ++i) {
      const uint32_t entry = kSlots[i] | (static_cast<uint32_t>(1 + i % 3) << 16);
      std::memcpy(g_weatherList + 6 + i * 4, &entry, 4);
    }
    return Sim().Publish(0x201081, 0, reinterpret_cast<uintptr_t>(g_weatherList));
  }
  return false;
}

}  // namespace quenby
