#pragma once
// The map: loading a map by id, the current map with its view, the map-id table
// and scene objects. Maps are in memory: a table of known ids (555 is present
// from the start) that the host and tests extend with tolvane::AddMap.

#include <cstdint>
#include <string>
#include <vector>

// Scene geometry: a cell (tile) is a 32x32 block of map pixels; a coordinate shown to players
// spans two tiles.
constexpr int32_t MAP_CELL_SIZE = 32;
constexpr int32_t MAP_DISPLAY_TILES = 2;

class IMapView {
 public:
  virtual void SetViewSize(int32_t width, int32_t height) = 0;
  virtual void GetViewSize(int32_t* width, int32_t* height) const = 0;
  // Top-left corner of the view in map pixels.
  virtual void SetPosition(int32_t x, int32_t y) = 0;
  virtual void GetPosition(int32_t* x, int32_t* y) const = 0;
  // Map pixels to the cell holding them, and a screen point to its cell.
  virtual void WorldToCell(int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) const = 0;
  virtual void ScreenToCell(int32_t x, int32_t y, int32_t* cellX, int32_t* cellY) const = 0;
  // A cell's top-left corner on the screen.
  virtual void CellToScreen(int32_t cellX, int32_t cellY, int32_t* x, int32_t* y) const = 0;
  // A screen point in map pixels, and the part of the map the view shows (map pixels).
  virtual void ScreenToWorld(int32_t x, int32_t y, int32_t* mapX, int32_t* mapY) const = 0;
  virtual void GetViewRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const = 0;
  // Above 0 when the view's lower edge bounds where the hero may be sent.
  virtual float GetBottomMargin() const = 0;
  // The guide map's conversions. Scene pixels, tiles (MAP_CELL_SIZE pixels) and the coordinates
  // shown to players (MAP_DISPLAY_TILES tiles each); the map's pixel rectangle.
  virtual void GetMapRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const = 0;
  virtual void PixelToTile(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY) const = 0;
  virtual void TileToPixel(int32_t tileX, int32_t tileY, int32_t* x, int32_t* y) const = 0;
  virtual void DisplayToPixel(int32_t displayX, int32_t displayY, int32_t* x, int32_t* y) const = 0;
  virtual void TileToDisplay(int32_t tileX, int32_t tileY, int32_t* displayX, int32_t* displayY) const = 0;

 protected:
  virtual ~IMapView() = default;
};

// A scene object under a screen point, as the map reports it.
// What the map knows of a cell: a marked cell carries an event value (567: an estate doorway).
struct STRU_MAP_CELL_INFO {
  uint8_t kind = 0;
  uint8_t marked = 0;
  int32_t value = 0;
};

struct STRU_MAP_OBJECT {
  uint16_t wKind;   // 1 the hero, 2 another player, 3 and 4 units, 5 an estate element
  uint32_t dwId;    // player, unit or element id
  int32_t nCellX;
  int32_t nCellY;
};

class IMap {
 public:
  virtual uint32_t GetMapId() const = 0;
  virtual const wchar_t* GetMapName() const = 0;
  virtual IMapView* GetView() = 0;
  // Size in map pixels.
  virtual void GetMapSize(int32_t* width, int32_t* height) const = 0;
  // Where the view starts on this map.
  virtual void GetStartPoint(int32_t* x, int32_t* y) const = 0;
  // The scene object under a screen point, or null.
  virtual const STRU_MAP_OBJECT* GetObjectAt(int32_t x, int32_t y) const = 0;
  // The camera follows the view to this position (map pixels).
  virtual void MoveCamera(int32_t x, int32_t y) = 0;
  // Whether the hero may be sent to a cell while he places something on the ground.
  virtual bool IsCellOpen(int32_t cellX, int32_t cellY) const = 0;
  virtual void GetCellInfo(int32_t cellX, int32_t cellY, STRU_MAP_CELL_INFO* info) const = 0;
  // 1 when the hero may enter a cell whose flags bar the ground (bit 0x800).
  virtual int32_t GetCellAccess(int32_t cellX, int32_t cellY) const = 0;
  // The map's present weather (0: fair).
  virtual uint8_t GetWeather() const { return 0; }
  // The live overview of the scene (estates): shown or not, at a zoom and a screen position; a
  // fresh start rebuilds it. The scene rectangle in scene pixels.
  virtual void ShowOverview(int32_t on, float scale, int32_t reserved, int32_t fresh) = 0;
  virtual void SetOverviewPos(int32_t x, int32_t y) = 0;
  virtual void SetOverviewZoom(float zoom) = 0;
  virtual void GetSceneRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const = 0;

 protected:
  virtual ~IMap() = default;
};

struct STRU_NPC_POS {
  uint16_t x = 0, y = 0;
};

class INpcPosTable {
 public:
  virtual const STRU_NPC_POS* FindNpcPos(uint32_t mapId, uint32_t npcId) const = 0;

 protected:
  virtual ~INpcPosTable() = default;
};

// An NPC's name on one map (an empty name: the NPC's own).
struct STRU_NPC_ALIAS {
  uint32_t mapId = 0;
  std::wstring name;
};

class IMapMgr {
 public:
  // Loads the map and makes it current; null when the id is unknown (the current map stays).
  virtual IMap* ChangeMap(uint32_t mapId, int32_t flags) = 0;
  virtual IMap* LoadMap(uint32_t mapId, int32_t flags) = 0;
  virtual IMap* GetCurMap() = 0;
  // A loaded map by id, or null.
  virtual IMap* GetMap(uint32_t mapId) = 0;
  // Unloads every map; no current map after it.
  virtual void Clear() = 0;
  // The flags of a cell of the current map (0x800: ground the hero may not walk on).
  virtual uint32_t GetCellFlags(int32_t cellX, int32_t cellY) const = 0;
  // Where an NPC of a map stands (cells); false when the map does not hold it.
  virtual bool FindNpcPosition(uint32_t mapId, uint32_t npcId, int32_t* x, int32_t* y) const = 0;
  // The same place in the coordinates shown to players, or null.
  virtual INpcPosTable* GetNpcPosTable() = 0;
  // The names an NPC goes by on the maps it stands on (null: none listed).
  virtual const std::vector<STRU_NPC_ALIAS>* GetNpcAliasTable(uint32_t npcId) const = 0;

 protected:
  virtual ~IMapMgr() = default;
};

struct STRU_MAP_RECORD {
  uint32_t dwMapId;
  const wchar_t* pszName;
};

class IMapIDMgr {
 public:
  // The record of a known map id, or null.
  virtual const STRU_MAP_RECORD* GetMapRecord(uint32_t mapId) const = 0;

 protected:
  virtual ~IMapIDMgr() = default;
};

class ISceneObj {
 public:
  // The four set-up steps that make an object ready.
  virtual void Setup(int32_t a, int32_t b, int32_t c, int32_t d) = 0;
  virtual void SetName(const wchar_t* name) = 0;
  virtual void SetCell(int32_t cellX, int32_t cellY) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~ISceneObj() = default;
};

IMapMgr* GetGlobalMapMgr();
IMapIDMgr* GetGlobalMapIDMgr();
// A new scene object of a kind; the caller releases it.
ISceneObj* CreateSceneObj(int32_t kind);

namespace tolvane {

// Makes an id known (or renames it). Size in map pixels.
void AddMap(uint32_t mapId, const std::wstring& name, int32_t width = 2048, int32_t height = 2048,
            int32_t startX = 0, int32_t startY = 0);
void RemoveMap(uint32_t mapId);
// Loads a known map without making it current (GetMap then finds it); false when unknown.
bool PreloadMap(uint32_t mapId);
// An NPC's names per map (GetNpcAliasTable); cleared by Reset.
void SetNpcAliases(uint32_t npcId, const std::vector<STRU_NPC_ALIAS>& aliases);
// The scene rectangle (GetSceneRect, default the map's size) and the overview calls of the maps
// since Reset: shown flag, zoom, position and fresh starts.
void SetSceneRect(uint32_t mapId, int32_t left, int32_t top, int32_t right, int32_t bottom);
struct STRU_OVERVIEW_STATE {
  int32_t shown = 0, x = 0, y = 0, freshStarts = 0;
  float zoom = 0.f;
};
const STRU_OVERVIEW_STATE& Overview();
// The weather a map reports (IMap::GetWeather).
void SetMapWeather(uint32_t mapId, uint8_t weather);
// Puts a scene object on every map at a screen rectangle (hit tests of IMap::GetObjectAt).
void PlaceObject(const STRU_MAP_OBJECT& object, int32_t left, int32_t top, int32_t right, int32_t bottom);
void ClearObjects();
// Takes the objects of that kind and id out of the scene.
void RemoveObject(uint16_t kind, uint32_t id);
// An NPC's place on a map (FindNpcPosition); cleared by Reset.
void PlaceNpc(uint32_t mapId, uint32_t npcId, int32_t x, int32_t y);
// Cells the map closes or marks (GetCellInfo), and the view's lower margin; cleared by Reset.
void CloseCell(int32_t cellX, int32_t cellY);
void SetCellInfo(int32_t cellX, int32_t cellY, const STRU_MAP_CELL_INFO& info);
void SetBottomMargin(float margin);
// A cell's flags and its access value (GetCellFlags, GetCellAccess).
void SetCellFlags(int32_t cellX, int32_t cellY, uint32_t flags, int32_t access = 0);
// Camera moves asked of the maps since Reset.
int CameraMoves();
// How many ChangeMap/LoadMap calls succeeded since Reset.
int LoadCount();
// Scene objects made and not yet released.
int LiveSceneObjects();
// Known maps back to the initial table, nothing loaded.
void Reset();

}  // namespace tolvane
