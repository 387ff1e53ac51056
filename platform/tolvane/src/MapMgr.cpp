/*
 * Keeps the map manager's state in two function-local statics. M() holds known map definitions,
 * loaded CMap instances, the current map, placed objects, NPC positions and counters. Cells()
 * holds cell, weather, alias, scene-rectangle and overview data keyed by cell or map id. The
 * interface classes read and write that state, and the tolvane:: functions seed it or report its
 * counters. A map must be in known before LoadMap, ChangeMap or PreloadMap creates its CMap, which
 * then stays loaded with its own copy of the definition until Clear or Reset.
 */
#include "tolvane/MapMgr.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// A map's definition as AddMap registers it; CMap copies it when created, so later changes to
// known do not reach a map already loaded.
struct MapDef {
  std::wstring name;
  int32_t width, height, startX, startY;
};

// A placed object with its half-open hit rectangle: GetObjectAt matches left <= x < right and top
// <= y < bottom.
struct PlacedObject {
  STRU_MAP_OBJECT object;
  int32_t left, top, right, bottom;
};

// Map-wide cell state and the views' lower margin.
struct CellState {
  // Cells CloseCell marked; a cell is open exactly when absent, so IsCellOpen is true for any cell
  // never closed. Like infos and flags it is keyed by cell alone, so every map sees the same
  // cells.
  std::set<std::pair<int32_t, int32_t>> closed;
  std::map<std::pair<int32_t, int32_t>, STRU_MAP_CELL_INFO> infos;
  std::map<std::pair<int32_t, int32_t>, std::pair<uint32_t, int32_t>> flags;  // flags, access
  // Shared by every view, since each CMapView's GetBottomMargin reads it here.
  float bottomMargin = 0.f;
  std::map<uint32_t, uint8_t> weather;
  std::map<uint32_t, std::vector<STRU_NPC_ALIAS>> aliases;
  std::map<uint32_t, std::array<int32_t, 4>> sceneRects;
  tolvane::STRU_OVERVIEW_STATE overview;
};
// Constructed on first call; Reset replaces the whole object with a default CellState.
CellState& Cells() {
  static CellState cells;
  return cells;
}

// The maps known after start-up or Reset: only 555, 2048 by 2048, starting at the origin.
std::map<uint32_t, MapDef> InitialMaps() { return {{555, MapDef{L"地图555", 2048, 2048, 0, 0}}}; }

// Converts between screen, world pixel, cell and display coordinates; the position is the world
// pixel at the view's top-left, so world = screen + position.
class CMapView final : public IMapView {
 public:
  void SetViewSize(int32_t width, int32_t height) override {
    m_w = width;
    m_h = height;
  }
  void GetViewSize(int32_t* width, int32_t* height) const override {
    if (width) *width = m_w;
    if (height) *height = m_h;
  }
  void SetPosition(int32_t x, int32_t y) override {
    m_x = x;
    m_y = y;
  }
  void GetPosition(int32_t* x, int32_t* y) const override {
    if (x) *x = m_x;
    if (y) *y = m_y;
  }
  void WorldToCell(int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) const override {
    // FloorDiv rounds toward minus infinity: with 32-pixel cells, x = -1 gives -((1 + 31) / 32) =
    // -1 and x = -33 gives -2, where plain division would give 0 and -1.
    if (cellX) *cellX = FloorDiv(x, MAP_CELL_SIZE);
    if (cellY) *cellY = FloorDiv(y, MAP_CELL_SIZE);
  }
  void ScreenToCell(int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) const override {
    // With the position at (64, 32), screen (0, 0) is world (64, 32), which falls in cell (2, 1)
    // with 32-pixel cells.
    WorldToCell(x + m_x, y + m_y, cellX, cellY);
  }
  void CellToScreen(int32_t cellX, int32_t cellY, int32_t* x, int32_t* y) const override {
    // Gives a cell's top-left corner on screen: cell (2, 1) with position (64, 32) comes back to
    // (0, 0).
    if (x) *x = cellX * MAP_CELL_SIZE - m_x;
    if (y) *y = cellY * MAP_CELL_SIZE - m_y;
  }
  void ScreenToWorld(int32_t x, int32_t y, int32_t* mapX, int32_t* mapY) const override {
    if (mapX) *mapX = x + m_x;
    if (mapY) *mapY = y + m_y;
  }
  void GetViewRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const override {
    if (left) *left = m_x;
    if (top) *top = m_y;
    if (right) *right = m_x + m_w;
    if (bottom) *bottom = m_y + m_h;
  }
  float GetBottomMargin() const override { return Cells().bottomMargin; }
  void GetMapRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const override {
    if (left) *left = 0;
    if (top) *top = 0;
    // The size comes from SetMapSize, which CMap's constructor calls with the definition's width
    // and height.
    if (right) *right = m_mapW;
    if (bottom) *bottom = m_mapH;
  }
  // Tiles and cells are the same MAP_CELL_SIZE squares, so this is WorldToCell.
  void PixelToTile(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY) const override { WorldToCell(x, y, tileX, tileY); }
  // A tile's centre.
  void TileToPixel(int32_t tileX, int32_t tileY, int32_t* x, int32_t* y) const override {
    // With 32-pixel cells tile (0, 0) gives (16, 16) and tile (1, 0) gives (48, 16).
    if (x) *x = tileX * MAP_CELL_SIZE + MAP_CELL_SIZE / 2;
    if (y) *y = tileY * MAP_CELL_SIZE + MAP_CELL_SIZE / 2;
  }
  // The centre of the shown coordinate's first tile.
  void DisplayToPixel(int32_t displayX, int32_t displayY, int32_t* x, int32_t* y) const override {
    TileToPixel(displayX * MAP_DISPLAY_TILES, displayY * MAP_DISPLAY_TILES, x, y);
  }
  void TileToDisplay(int32_t tileX, int32_t tileY, int32_t* displayX, int32_t* displayY) const override {
    // Floors, so tiles -1 down to -MAP_DISPLAY_TILES all give display -1 rather than 0.
    if (displayX) *displayX = FloorDiv(tileX, MAP_DISPLAY_TILES);
    if (displayY) *displayY = FloorDiv(tileY, MAP_DISPLAY_TILES);
  }
  void SetMapSize(int32_t width, int32_t height) {
    m_mapW = width;
    m_mapH = height;
  }

 private:
  // Cells left of or above the origin stay negative.
  static int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
  int32_t m_w = 0, m_h = 0, m_x = 0, m_y = 0;
  int32_t m_mapW = 0, m_mapH = 0;
};

// One loaded map: identity, name, size and start come from its own MapDef copy; weather and scene
// rectangle come from Cells() by its id; cell queries go to the shared cell tables.
class CMap final : public IMap {
 public:
  CMap(uint32_t id, const MapDef& def) : m_id(id), m_def(def) { m_view.SetMapSize(def.width, def.height); }
  uint32_t GetMapId() const override { return m_id; }
  const wchar_t* GetMapName() const override { return m_def.name.c_str(); }
  uint8_t GetWeather() const override {
    auto it = Cells().weather.find(m_id);
    // Maps with no SetMapWeather entry report 0.
    return it == Cells().weather.end() ? 0 : it->second;
  }
  IMapView* GetView() override { return &m_view; }
  void GetMapSize(int32_t* width, int32_t* height) const override {
    if (width) *width = m_def.width;
    if (height) *height = m_def.height;
  }
  void GetStartPoint(int32_t* x, int32_t* y) const override {
    if (x) *x = m_def.startX;
    if (y) *y = m_def.startY;
  }
  const STRU_MAP_OBJECT* GetObjectAt(int32_t x, int32_t y) const override;
  void MoveCamera(int32_t x, int32_t y) override;
  bool IsCellOpen(int32_t cellX, int32_t cellY) const override {
    return Cells().closed.count({cellX, cellY}) == 0;
  }
  void GetCellInfo(int32_t cellX, int32_t cellY, STRU_MAP_CELL_INFO* info) const override {
    if (!info) return;
    // Cells with no SetCellInfo entry get a value-initialised STRU_MAP_CELL_INFO.
    auto it = Cells().infos.find({cellX, cellY});
    *info = it == Cells().infos.end() ? STRU_MAP_CELL_INFO{} : it->second;
  }
  int32_t GetCellAccess(int32_t cellX, int32_t cellY) const override {
    auto it = Cells().flags.find({cellX, cellY});
    // Access is the second half of the pair SetCellFlags stores, and GetCellFlags reads the first;
    // a cell never set gives 0 for both.
    return it == Cells().flags.end() ? 0 : it->second.second;
  }
  // Only the on flag and a count of fresh starts are kept; the float and the third argument are
  // ignored.
  void ShowOverview(int32_t on, float, int32_t, int32_t fresh) override {
    Cells().overview.shown = on;
    if (fresh) ++Cells().overview.freshStarts;
  }
  void SetOverviewPos(int32_t x, int32_t y) override {
    Cells().overview.x = x;
    Cells().overview.y = y;
  }
  void SetOverviewZoom(float zoom) override { Cells().overview.zoom = zoom; }
  void GetSceneRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const override {
    auto it = Cells().sceneRects.find(m_id);
    // Without a SetSceneRect entry the scene is the whole map, (0, 0) to (width, height).
    const std::array<int32_t, 4> rect =
        it == Cells().sceneRects.end() ? std::array<int32_t, 4>{0, 0, m_def.width, m_def.height} : it->second;
    if (left) *left = rect[0];
    if (top) *top = rect[1];
    if (right) *right = rect[2];
    if (bottom) *bottom = rect[3];
  }

 private:
  uint32_t m_id;
  MapDef m_def;
  CMapView m_view;
};

struct MapState {
  std::map<uint32_t, MapDef> known = InitialMaps();
  // One CMap per id, owned here; pointers handed out stay valid until Clear or Reset.
  std::map<uint32_t, std::unique_ptr<CMap>> loaded;
  // Filled on demand by GetMapRecord; each name points into a string in known, so AddMap and
  // RemoveMap erase the matching record.
  std::map<uint32_t, STRU_MAP_RECORD> records;
  // Points into loaded, or null before any load and after Clear or Reset.
  CMap* current = nullptr;
  // Counts each LoadMap or ChangeMap call that found the id, repeats included; PreloadMap does not
  // count.
  int loads = 0;
  int liveObjects = 0;
  // Searched in order, so where rectangles overlap the earliest placed wins.
  std::vector<PlacedObject> objects;
  int cameraMoves = 0;
  std::map<std::pair<uint32_t, uint32_t>, std::pair<int32_t, int32_t>> npcs;
};

MapState& M() {
  static MapState state;
  return state;
}

const STRU_MAP_OBJECT* CMap::GetObjectAt(int32_t x, int32_t y) const {
  // The pointer points into this vector, so it holds only until the next PlaceObject,
  // RemoveObject, ClearObjects or Reset.
  for (const PlacedObject& placed : M().objects)
    if (x >= placed.left && x < placed.right && y >= placed.top && y < placed.bottom) return &placed.object;
  return nullptr;
}

// Only counts calls; the target is ignored and the view's position is unchanged.
void CMap::MoveCamera(int32_t, int32_t) { ++M().cameraMoves; }

class CMapMgr final : public IMapMgr {
 public:
  IMap* ChangeMap(uint32_t mapId, int32_t flags) override {
    IMap* map = LoadMap(mapId, flags);
    // LoadMap already made the map current; a null result leaves the current map as it was.
    if (map) M().current = static_cast<CMap*>(map);
    return map;
  }
  // Loading also makes the map current: the game shows the map it loads.
  IMap* LoadMap(uint32_t mapId, int32_t) override {
    auto def = M().known.find(mapId);
    // Unknown ids return before anything changes, so neither the load count nor the current map
    // moves.
    if (def == M().known.end()) return nullptr;
    // operator[] inserts an empty slot on first use; an existing CMap is reused, so repeated loads
    // return the same pointer.
    auto& slot = M().loaded[mapId];
    if (!slot) slot = std::make_unique<CMap>(mapId, def->second);
    ++M().loads;
    M().current = slot.get();
    return slot.get();
  }
  IMap* GetCurMap() override { return M().current; }
  IMap* GetMap(uint32_t mapId) override {
    auto it = M().loaded.find(mapId);
    return it == M().loaded.end() ? nullptr : it->second.get();
  }
  // Destroys every loaded CMap, so earlier map pointers are no longer valid; known maps, records
  // and counters stay, so the ids can be loaded again.
  void Clear() override {
    M().current = nullptr;
    M().loaded.clear();
  }
  uint32_t GetCellFlags(int32_t cellX, int32_t cellY) const override {
    auto it = Cells().flags.find({cellX, cellY});
    return it == Cells().flags.end() ? 0 : it->second.first;
  }
  bool FindNpcPosition(uint32_t mapId, uint32_t npcId, int32_t* x, int32_t* y) const override {
    auto it = M().npcs.find({mapId, npcId});
    // Writes nothing when the NPC was never placed on that map or either output pointer is null.
    if (it == M().npcs.end() || !x || !y) return false;
    *x = it->second.first;
    *y = it->second.second;
    return true;
  }
  INpcPosTable* GetNpcPosTable() override { return &m_positions; }
  const std::vector<STRU_NPC_ALIAS>* GetNpcAliasTable(uint32_t npcId) const override {
    auto it = Cells().aliases.find(npcId);
    return it == Cells().aliases.end() ? nullptr : &it->second;
  }

 private:
  // The placed NPCs' cells in shown coordinates.
  class CNpcPosTable final : public INpcPosTable {
   public:
    const STRU_NPC_POS* FindNpcPos(uint32_t mapId, uint32_t npcId) const override {
      auto it = M().npcs.find({mapId, npcId});
      // Negative positions give null; non-negative ones divide by MAP_DISPLAY_TILES, which for
      // them equals TileToDisplay's floor.
      if (it == M().npcs.end() || it->second.first < 0 || it->second.second < 0) return nullptr;
      m_last.x = static_cast<uint16_t>(it->second.first / MAP_DISPLAY_TILES);
      m_last.y = static_cast<uint16_t>(it->second.second / MAP_DISPLAY_TILES);
      // Each call overwrites the one m_last, so a pointer kept from an earlier call shows the
      // latest result.
      return &m_last;
    }

   private:
    mutable STRU_NPC_POS m_last;
  };
  CNpcPosTable m_positions;
};

class CMapIDMgr final : public IMapIDMgr {
 public:
  const STRU_MAP_RECORD* GetMapRecord(uint32_t mapId) const override {
    auto def = M().known.find(mapId);
    if (def == M().known.end()) return nullptr;
    // operator[] creates the record on first request; id and name are rewritten on every call from
    // the current definition.
    STRU_MAP_RECORD& rec = M().records[mapId];
    rec.dwMapId = mapId;
    rec.pszName = def->second.name.c_str();
    return &rec;
  }
};

class CSceneObj final : public ISceneObj {
 public:
  // The kind is ignored; constructor and destructor keep liveObjects equal to the objects created
  // and not yet released.
  explicit CSceneObj(int32_t /*kind*/) { ++M().liveObjects; }
  ~CSceneObj() override { --M().liveObjects; }
  void Setup(int32_t a, int32_t b, int32_t c, int32_t d) override {
    m_setup[0] = a;
    m_setup[1] = b;
    m_setup[2] = c;
    m_setup[3] = d;
  }
  // A null name is stored as empty.
  void SetName(const wchar_t* name) override { m_name = name ? name : L""; }
  void SetCell(int32_t cellX, int32_t cellY) override {
    m_cellX = cellX;
    m_cellY = cellY;
  }
  // Pairs with the new in CreateSceneObj; the object must not be used afterwards.
  void Release() override { delete this; }

 private:
  int32_t m_setup[4] = {0, 0, 0, 0};
  std::wstring m_name;
  int32_t m_cellX = 0, m_cellY = 0;
};

}  // namespace

// One manager per process, created on first call; the NPC position table lives inside it.
IMapMgr* GetGlobalMapMgr() {
  static CMapMgr mgr;
  return &mgr;
}

IMapIDMgr* GetGlobalMapIDMgr() {
  static CMapIDMgr mgr;
  return &mgr;
}

// The caller ends the object with Release, which lowers LiveSceneObjects again.
ISceneObj* CreateSceneObj(int32_t kind) { return new CSceneObj(kind); }

namespace tolvane {

void AddMap(uint32_t mapId, const std::wstring& name, int32_t width, int32_t height, int32_t startX, int32_t startY) {
  M().known[mapId] = MapDef{name, width, height, startX, startY};
  // Erasing the record makes the next GetMapRecord rebuild it with the new name; a CMap already
  // loaded keeps its old copy.
  M().records.erase(mapId);
}

void SetMapWeather(uint32_t mapId, uint8_t weather) { Cells().weather[mapId] = weather; }

// Creates the CMap as LoadMap does but neither counts a load nor changes the current map; false
// for unknown ids.
bool PreloadMap(uint32_t mapId) {
  auto def = M().known.find(mapId);
  if (def == M().known.end()) return false;
  auto& slot = M().loaded[mapId];
  if (!slot) slot = std::make_unique<CMap>(mapId, def->second);
  return true;
}

void SetNpcAliases(uint32_t npcId, const std::vector<STRU_NPC_ALIAS>& aliases) { Cells().aliases[npcId] = aliases; }

void SetSceneRect(uint32_t mapId, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Cells().sceneRects[mapId] = {left, top, right, bottom};
}

const STRU_OVERVIEW_STATE& Overview() { return Cells().overview; }

// A CMap already loaded stays and GetMap still finds it, but LoadMap and ChangeMap fail for the id
// from now on.
void RemoveMap(uint32_t mapId) {
  M().known.erase(mapId);
  M().records.erase(mapId);
}

void PlaceObject(const STRU_MAP_OBJECT& object, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  M().objects.push_back(PlacedObject{object, left, top, right, bottom});
}

void ClearObjects() { M().objects.clear(); }

// Removes every placed object matching both kind and id, keeping the others in order.
void RemoveObject(uint16_t kind, uint32_t id) {
  auto& objects = M().objects;
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [&](const PlacedObject& placed) {
                                 return placed.object.wKind == kind && placed.object.dwId == id;
                               }),
                objects.end());
}

// Placing the same NPC on the same map again replaces its position.
void PlaceNpc(uint32_t mapId, uint32_t npcId, int32_t x, int32_t y) { M().npcs[{mapId, npcId}] = {x, y}; }
void CloseCell(int32_t cellX, int32_t cellY) { Cells().closed.insert({cellX, cellY}); }
void SetCellInfo(int32_t cellX, int32_t cellY, const STRU_MAP_CELL_INFO& info) { Cells().infos[{cellX, cellY}] = info; }
void SetBottomMargin(float margin) { Cells().bottomMargin = margin; }
void SetCellFlags(int32_t cellX, int32_t cellY, uint32_t flags, int32_t access) {
  Cells().flags[{cellX, cellY}] = {flags, access};
}

int CameraMoves() { return M().cameraMoves; }

int LoadCount() { return M().loads; }
int LiveSceneObjects() { return M().liveObjects; }

// Leaves liveObjects alone, so scene objects still alive across a reset stay counted.
void Reset() {
  M().current = nullptr;
  M().loaded.clear();
  M().known = InitialMaps();
  M().records.clear();
  M().loads = 0;
  M().objects.clear();
  M().cameraMoves = 0;
  M().npcs.clear();
  // Replacing the whole CellState clears cells, weather, aliases, scene rectangles, overview state
  // and the bottom margin in one step.
  Cells() = CellState();
}

}  // namespace tolvane
