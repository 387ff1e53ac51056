// The demo's right-click menus: the hero stands in his own estate with a house, a resource point
// and bare ground, placed where an 800x600 screen shows them, so that right clicks open the estate
// element, resource point and blank-ground menus.
#include <cstring>
#include <string>
#include <vector>

#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"

namespace quenby {

namespace {
constexpr uint32_t kMapEntryMsg = 0x200803;
constexpr uint32_t kHouse = 20001;
constexpr uint32_t kResourcePoint = 0xF0040005u;

void Put32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool SetUpEstate() {
  SimWorld& world = World();
  world.inOwnHome = true;
  SimMenuWorld& menu = MenuWorld();
  menu.homeRights = {128, 256};
  menu.homeOperations = {{1, 0x100}, {2, 0x80}, {3, 0x10}, {4, 0x200}, {5, 0x1}, {6, 0x2}};
  STRU_MENU_ELEMENT house;
  house.kind = 3001;
  house.category = 0;
  house.name = L"\u6728\u5c4b";  // the wooden house
  house.displayName = house.name;
  house.ownerOps = {1, 2, 3, 4, 5, 6};
  house.state = 0x10;
  house.x = 400;
  house.y = 260;
  house.entrances = {{0, -20}};
  menu.ownElements[kHouse] = house;
  menu.resourcePoints[kResourcePoint] = STRU_MENU_RESOURCE_POINT{5, true, 0};
  menu.npcs.insert(kResourcePoint);
  menu.npcInfoNames[5] = L"\u91ce\u679c\u6811";  // the wild fruit tree
  menu.templateLooks[5] = 77;
  world.npcKinds[kResourcePoint] = 1;
  world.units[kResourcePoint] = SimUnit{true, true, 12, 9, 3, 12, 10};
  tolvane::ClearObjects();
  tolvane::PlaceObject({5, kHouse, 12, 8}, 340, 200, 460, 300);
  tolvane::PlaceObject({4, kResourcePoint, 18, 12}, 560, 330, 620, 400);
  // Entering the map of the hero's own estate lets a click on its ground open the blank menu.
  static uint8_t entry[20];
  std::memset(entry, 0, sizeof(entry));
  entry[4] = 3;                        // kind: an estate
  Put32(entry + 12, 0x10000001u);      // a place outside the instance range
  Put32(entry + 16, Sim().Hero().id);  // owned by the hero
  return Sim().Publish(kMapEntryMsg, 0, reinterpret_cast<uintptr_t>(entry));
}
}  // namespace

bool RunMenusScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb != L"menus") return false;
  if (args.size() == 1 && args[0] == L"estate") return SetUpEstate();
  return false;
}

}  // namespace quenby
