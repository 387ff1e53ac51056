// The guide map's and estate placement's side of the simulation (quenby/SimMaps.h).
#include <algorithm>
#include <string>
#include <vector>

#include "SimWorldBases.h"
#include "quenby/GameCore.h"
#include "quenby/Sim.h"
#include "quenby/SimMaps.h"
#include "quenby/SimNpc.h"
#include "tolvane/MapMgr.h"

namespace quenby {

namespace {
// Guide map and estate state read by every function in this file; ResetMapGuide replaces it with a
// default-built value.
SimMapGuide g_maps;
}  // namespace

SimMapGuide& MapGuide() { return g_maps; }
void ResetMapGuide() {
  g_maps = SimMapGuide();
}

// The estate's suit list and design plans, over the placement state.
class CSimSuitList final : public IHomeSuitList {
 public:
  const STRU_HOME_SUIT* Find(int32_t targetA, int32_t targetB) const override {
    // Suits are keyed by the target pair; the result points into the map and is null for an
    // unknown pair.
    auto it = g_maps.suits.find({targetA, targetB});
    return it == g_maps.suits.end() ? nullptr : &it->second;
  }
  // One configured value for every target; both arguments are ignored, as they are for the plan
  // index below.
  int32_t GetPlacementValue(int32_t, int32_t) const override { return g_maps.placementValue; }
};
class CSimPlanTable final : public IHomePlanTable {
 public:
  uint16_t GetPlanIndex(int32_t, int32_t) const override { return g_maps.planIndex; }
};

// The demo's world: three towns with guide pictures and NPCs, the rest of maps 1..56 known by name.
void LoadGuideWorld() {
  static const wchar_t* const kNames[] = {L"青石镇", L"落霞村", L"白鹭渡"};
  // Maps 1 to 3 take the fixed names and the rest take a generic prefix plus the id. Map 1 alone
  // gets the larger 4480 by 2688 size.
  for (uint32_t id = 1; id <= 56; ++id) {
    const std::wstring name = id <= 3 ? kNames[id - 1] : L"野外" + std::to_wstring(id);
    tolvane::AddMap(id, name, id == 1 ? 4480 : 2560, id == 1 ? 2688 : 1920);
    tolvane::PreloadMap(id);
  }
  // Only the three towns get guide pictures, so GetMapRecord returns null for maps 4 to 56.
  g_maps.pictures[1] = STRU_MAP_PICTURE_INFO{700, 420, L"map001a.png", L"map001b.png"};
  g_maps.pictures[2] = STRU_MAP_PICTURE_INFO{260, 195, L"map002.png", L""};
  g_maps.pictures[3] = STRU_MAP_PICTURE_INFO{480, 360, L"map003.png", L""};
  struct Npc {
    uint32_t map;
    uint16_t id, x, y;
    uint8_t kind;
    const wchar_t* name;
    const wchar_t* title;
  };
  static const Npc kNpcs[] = {
      {1, 1001, 20, 12, 0, L"王掌柜", L"杂货商人"}, {1, 1002, 38, 20, 1, L"李大夫", L"药师"},
      {1, 1003, 52, 30, 2, L"陈捕头", L""},         {1, 1004, 60, 8, 3, L"说书人", L""},
      {2, 2001, 10, 10, 0, L"赵铁匠", L"铁匠"},     {2, 2002, 25, 18, 2, L"孙婆婆", L""},
      {3, 3001, 15, 22, 1, L"渡口船夫", L"船夫"},   {3, 3002, 30, 12, 0, L"钱掌柜", L"杂货商人"},
  };
  // Each NPC is registered three ways: in the guide's per-map list, in the NPC services' name
  // records, and with the map manager at its tile place scaled by MAP_DISPLAY_TILES.
  for (const Npc& npc : kNpcs) {
    STRU_NPC_PLACE place;
    place.wNpcId = npc.id;
    place.x = npc.x;
    place.y = npc.y;
    place.byKind = npc.kind;
    g_maps.npcs[npc.map].push_back(place);
    STRU_NPC_RECORD& record = NpcServices().npcs[npc.id];
    record.strName = npc.name;
    record.strTitle = npc.title;
    tolvane::PlaceNpc(npc.map, npc.id, npc.x * MAP_DISPLAY_TILES, npc.y * MAP_DISPLAY_TILES);
    tolvane::SetNpcAliases(npc.id, {STRU_NPC_ALIAS{npc.map, L""}});
  }
  g_maps.markers[1003] = 2;  // a quest waits at the constable
}


bool CSimHeroExt::IsInHomeInstance() const { return MapGuide().inHomeInstance; }
bool CSimHeroExt::IsInGuildWar() const { return MapGuide().inGuildWar; }
void CSimHeroExt::GetTilePos(int32_t* tileX, int32_t* tileY) const {
  int32_t x = 0, y = 0;
  GetPosition(&x, &y);
  // Rounds toward negative infinity so negative positions land in negative tiles; e.g. if
  // MAP_CELL_SIZE were 32, x = -1 and x = -32 give tile -1 and x = -33 gives -2.
  if (tileX) *tileX = x >= 0 ? x / MAP_CELL_SIZE : -((-x + MAP_CELL_SIZE - 1) / MAP_CELL_SIZE);
  if (tileY) *tileY = y >= 0 ? y / MAP_CELL_SIZE : -((-y + MAP_CELL_SIZE - 1) / MAP_CELL_SIZE);
}

const STRU_MAP_PICTURE_INFO* CSimGameDataExt::GetMapRecord(uint32_t mapId) const {
  auto it = MapGuide().pictures.find(mapId);
  return it == MapGuide().pictures.end() ? nullptr : &it->second;
}

STRU_NPC_PLACE* const* CSimTaskDataExt::GetMapNpcs(uint32_t mapId, int32_t* count) {
  // The pointer array is static and rebuilt on every call, so a returned array is valid only until
  // the next call; its pointers refer to entries inside g_maps.npcs.
  static std::vector<STRU_NPC_PLACE*> pointers;
  pointers.clear();
  auto it = MapGuide().npcs.find(mapId);
  if (it != MapGuide().npcs.end())
    for (STRU_NPC_PLACE& place : it->second) pointers.push_back(&place);
  if (count) *count = static_cast<int32_t>(pointers.size());
  // A map with no NPCs gives null with a count of 0.
  if (pointers.empty()) return nullptr;
  return pointers.data();
}

bool CSimTaskDataExt::UpdateNpcMarker(uint32_t npcId, uint8_t* marker) {
  auto it = MapGuide().markers.find(npcId);
  // A null marker makes a known NPC fail too, with nothing written.
  if (it == MapGuide().markers.end() || !marker) return false;
  *marker = it->second;
  return true;
}

void CSimRequestExt::PlaceOutdoor(int32_t targetA, int32_t targetB, int32_t value) {
  // Placement and purchase requests are only recorded; none of them changes the guide state.
  Sim().Record("PlaceOutdoor", {Arg(targetA), Arg(targetB), Arg(value)});
}
void CSimRequestExt::PlaceIndoor(int32_t targetA, int32_t targetB, int32_t value) {
  Sim().Record("PlaceIndoor", {Arg(targetA), Arg(targetB), Arg(value)});
}
void CSimRequestExt::EndPlacement() { Sim().Record("EndPlacement", {}); }
void CSimRequestExt::BuySuit(int32_t targetA) { Sim().Record("BuySuit", {Arg(targetA)}); }
void CSimRequestExt::NotifyPickMode() { Sim().Record("NotifyPickMode", {}); }
void CSimRequestExt::ApplyRoomCard(int32_t targetMapId, int32_t targetId) {
  Sim().Record("ApplyRoomCard", {Arg(targetMapId), Arg(targetId)});
}

IHomeSuitList* CSimHomeExt::GetSuitList() {
  static CSimSuitList list;
  return &list;
}
IHomePlanTable* CSimHomeExt::GetPlanTable() {
  static CSimPlanTable table;
  // The table is offered only while hasPlanTable is set; otherwise callers get null.
  return MapGuide().hasPlanTable ? &table : nullptr;
}
void CSimHomeExt::FillElementList(std::vector<STRU_HOME_ELEMENT_ENTRY>* entries) {
  // Copies the whole element list, replacing whatever the vector held.
  if (entries) *entries = MapGuide().elements;
}

}  // namespace quenby
