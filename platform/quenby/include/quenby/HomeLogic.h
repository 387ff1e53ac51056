#pragma once
// The estate's elements (buildings, furniture, resource points) as the estate states reach them:
// the element being placed, the edit mode, picking by cell rectangle, view scrolling.
//
// Numbered operations of the game logic got names of ours; platform/quenby/README.md lists them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// An estate element's information record (as the estate element menu reads it).
struct STRU_HOME_ELEMENT_INFO {
  uint8_t level = 0;
  std::wstring description;
};

// The pick record message 2637 carries (lparam points at it for the duration of the send): what a
// click in the guild estate instance did. Kind 1 a new element placed, 3 an object moved onto an
// element, 4 a worker item applied.
struct STRU_HOME_PICK_RECORD {
  uint8_t kind = 0;
  uint32_t objectId = 0;
  int32_t elementType = 0;
  int32_t cellX = 0, cellY = 0;
  int32_t size = 1;
  int32_t orientation = 0;
};
constexpr uint32_t MSG_HOME_PICK = 2637;

// The estate template of a bag item that becomes an element: its sort (2 needs no estate check).
struct STRU_HOME_TEMPLATE_RECORD {
  uint16_t sort = 0;
};

class IHomeElement {
 public:
  // What the tips describe: name, building progress, comfort and the information record (may be null).
  virtual const wchar_t* GetName() const = 0;
  virtual bool IsBuilt() const = 0;
  virtual uint32_t GetBuildDone() const = 0;
  virtual uint32_t GetBuildTotal() const = 0;
  virtual int16_t GetComfort() const = 0;
  virtual const STRU_HOME_ELEMENT_INFO* GetInfo() const = 0;
  virtual int32_t GetId() const = 0;
  virtual void GetCell(int32_t* cellX, int32_t* cellY) const = 0;
  // The kind checked when a placement is cancelled (1, 2, 5 go back to the bag).
  virtual int32_t GetCancelKind() const = 0;
  // The kind that decides the window an element opens.
  virtual int32_t GetKind() const = 0;
  virtual bool IsUsable() const = 0;
  virtual bool IsBlocked() const = 0;
  // Cell offsets from which the hero reaches the element.
  virtual std::vector<std::pair<int32_t, int32_t>> GetApproachOffsets() const = 0;
  // The placement area in cells and its colour; false when the element shows none.
  virtual bool GetPlacementArea(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, uint32_t* colour) const = 0;
  virtual bool IsSelectable() const = 0;
  virtual bool CanCollect() const = 0;
  // Orientation of a kind-19 element (0: a row, 6: a column).
  virtual int32_t GetOrientation() const = 0;
  // Whether a screen point lies on the element's entrance (the hover shows the door cursor).
  virtual bool HitsEntrance(int32_t x, int32_t y) const = 0;
  // Whether the element takes a worker's job; its state (0: finished and idle).
  virtual bool CanWork() const = 0;
  virtual int32_t GetState() const = 0;
  // Pick actions: whether the player may operate the element, and who owns it (2: the guild).
  virtual bool CanOperate() const = 0;
  virtual int32_t GetOwnerKind() const = 0;
  // Collecting from the element: the item it yields (-1 none) and its data level (above 3 needs
  // the estate right 256).
  virtual int32_t GetCollectItem() const = 0;
  virtual uint8_t GetDataLevel() const = 0;
  // Item pages of a warehouse element (0..5).
  virtual uint8_t GetStorePageCount() const = 0;
  // The code a click on the element acts by (9008: a click point of its own); 0 none.
  virtual uint16_t GetStatusCode() const { return 0; }

 protected:
  virtual ~IHomeElement() = default;
};

// One entry of the estate's element list handed to the furniture list (8 bytes).
struct STRU_HOME_ELEMENT_ENTRY {
  uint32_t dwKey = 0;
  uint16_t wType = 0;
  uint16_t wCount = 0;
};
static_assert(sizeof(STRU_HOME_ELEMENT_ENTRY) == 8, "element entry is 8 bytes");

// A furniture suit of the estate's suit list: its price in money.
struct STRU_HOME_SUIT {
  uint32_t dwPrice = 0;
};

class IHomeSuitList {
 public:
  // The suit of a design or suit key (null: none), and the value its placement request carries.
  virtual const STRU_HOME_SUIT* Find(int32_t targetA, int32_t targetB) const = 0;
  virtual int32_t GetPlacementValue(int32_t targetA, int32_t targetB) const = 0;

 protected:
  virtual ~IHomeSuitList() = default;
};

class IHomePlanTable {
 public:
  // The plan index a design target is laid out with.
  virtual uint16_t GetPlanIndex(int32_t targetMapId, int32_t targetId) const = 0;

 protected:
  virtual ~IHomePlanTable() = default;
};

class IHomeEleMgr {
 public:
  virtual IHomeElement* GetElement(int32_t id) = 0;
  // The first element of a kind (1: the warehouse), null when the estate has none.
  virtual IHomeElement* GetElementByType(int32_t type) = 0;
  // The element being placed, or null.
  virtual IHomeElement* GetSelection() = 0;
  virtual bool IsEditing() const = 0;
  virtual void SetEditing(int32_t on) = 0;
  // 0 pick, 1 place a building, 2 choose elements to collect from, 3 to work on, 4 collect at a
  // point, above 4 ordinary use.
  virtual uint8_t GetEditMode() const = 0;
  virtual void GetElementsInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, std::vector<int32_t>* ids) = 0;
  // 1 left, 2 up, 3 right, 4 down, other none.
  virtual uint8_t GetScrollDirection() const = 0;
  virtual void CancelPlacement(int32_t elementId, int32_t key) = 0;
  // The value the worker choice keeps for the element being placed.
  virtual int32_t GetPlacementValue(int32_t elementId) = 0;
  // True while the estate is busy with an element edit.
  virtual bool IsBusy() const = 0;
  virtual bool IsMenuSuppressed() const = 0;
  // Called with 0 after every click of the estate instance.
  virtual void EndClick(int32_t value) = 0;
  // The scene hover drops the elements' highlights.
  virtual void ClearHighlights() = 0;
  // Pick actions on the element attached to the cursor: select and deselect it, let it follow the
  // mouse to a cell (moved when it stands for a scene unit, else placed), apply a bag item to an
  // element (false: refused) and place a new element of a type.
  virtual void SelectElement(int32_t id) = 0;
  virtual void Deselect() = 0;
  virtual void MoveSelection(int32_t cellX, int32_t cellY) = 0;
  virtual void PlaceSelection(int32_t cellX, int32_t cellY) = 0;
  virtual bool ApplyItem(int32_t elementId, int32_t bag, int32_t slot) = 0;
  virtual void PlaceNewElement(int32_t newId, int32_t type, int32_t cellX, int32_t cellY) = 0;
  // Bag items that become elements: the record of an item's estate template (null: none), whether a
  // template belongs to the own or the guild estate only, and whether sorts 5..7 are barred now.
  virtual const STRU_HOME_TEMPLATE_RECORD* GetTemplateRecord(uint16_t /*templateId*/) { return nullptr; }
  virtual bool IsOwnEstateTemplate(uint16_t /*templateId*/) const { return false; }
  virtual bool IsGuildEstateTemplate(uint16_t /*templateId*/) const { return false; }
  virtual bool IsSortBarred() const { return false; }
  // The direction pad: the object being placed moves (0 none, 1 left, 2 up, 3 right, 4 down); the
  // edit flag hides the pad's use and cancel buttons; the element list a preview hands over.
  virtual void SetMoveDirection(uint8_t /*direction*/) {}
  virtual bool GetEditFlag() const { return false; }
  virtual void ApplyElementList(const std::vector<STRU_HOME_ELEMENT_ENTRY>& /*entries*/) {}

 protected:
  virtual ~IHomeEleMgr() = default;
};
