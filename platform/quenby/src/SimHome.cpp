// The estate's element manager of the simulation over quenby::World().home.
#include <algorithm>

#include "SimWorldBases.h"
#include "quenby/SimBagItems.h"
#include "quenby/Sim.h"
#include "quenby/SimDesigns.h"
#include "quenby/SimMaps.h"

namespace quenby {
namespace {

// Records the operation with its arguments, none when omitted.
void Rec(const std::string& op, std::vector<std::string> args = {}) { Sim().Record(op, std::move(args)); }

// Interface view onto one home element; every getter but GetId reads through e, which GetElement
// sets before handing the view out.
class CElementView final : public IHomeElement {
 public:
  int32_t id = 0;
  const SimHomeElement* e = nullptr;
  int32_t GetId() const override { return id; }
  void GetCell(int32_t* cellX, int32_t* cellY) const override {
    if (cellX) *cellX = e->cellX;
    if (cellY) *cellY = e->cellY;
  }
  int32_t GetCancelKind() const override { return e->cancelKind; }
  int32_t GetKind() const override { return e->kind; }
  bool IsUsable() const override { return e->usable; }
  bool IsBlocked() const override { return e->blocked; }
  std::vector<std::pair<int32_t, int32_t>> GetApproachOffsets() const override { return e->approach; }
  // Without an area the outputs are left untouched; with one all five are written, so none of the
  // pointers may be null, unlike GetCell which checks each.
  bool GetPlacementArea(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, uint32_t* colour) const override {
    if (!e->hasArea) return false;
    *x0 = e->areaX0;
    *y0 = e->areaY0;
    *x1 = e->areaX1;
    *y1 = e->areaY1;
    *colour = e->areaColour;
    return true;
  }
  bool IsSelectable() const override { return e->selectable; }
  bool CanCollect() const override { return e->canCollect; }
  int32_t GetOrientation() const override { return e->orientation; }
  uint8_t GetStorePageCount() const override { return e->storePages; }
  uint16_t GetStatusCode() const override { return e->statusCode; }
  const wchar_t* GetName() const override { return e->name.c_str(); }
  bool IsBuilt() const override { return e->built; }
  uint32_t GetBuildDone() const override { return e->done; }
  uint32_t GetBuildTotal() const override { return e->total; }
  int16_t GetComfort() const override { return e->comfort; }
  // An element with no info gives null rather than an empty record.
  const STRU_HOME_ELEMENT_INFO* GetInfo() const override { return e->info ? &*e->info : nullptr; }
  bool HitsEntrance(int32_t, int32_t) const override { return e->entranceHit; }
  bool CanWork() const override { return e->canWork; }
  int32_t GetState() const override { return e->state; }
  bool CanOperate() const override { return e->canOperate; }
  int32_t GetCollectItem() const override { return e->collectItem; }
  uint8_t GetDataLevel() const override { return e->dataLevel; }
  int32_t GetOwnerKind() const override { return e->ownerKind; }
};

class CHomeEleMgr final : public IHomeEleMgr {
 public:
  // Templates and the own and guild estate sets come from the bag items world, not the home world.
  const STRU_HOME_TEMPLATE_RECORD* GetTemplateRecord(uint16_t templateId) override {
    auto it = BagItems().templateRecords.find(templateId);
    return it == BagItems().templateRecords.end() ? nullptr : &it->second;
  }
  bool IsOwnEstateTemplate(uint16_t templateId) const override {
    return BagItems().ownEstateTemplates.count(templateId) != 0;
  }
  bool IsGuildEstateTemplate(uint16_t templateId) const override {
    return BagItems().guildEstateTemplates.count(templateId) != 0;
  }
  bool IsSortBarred() const override { return BagItems().sortBarred; }
  void SetMoveDirection(uint8_t direction) override {
    // Each direction is appended to the map guide's list as well as recorded, so a run can check
    // the exact sequence.
    MapGuide().directions.push_back(direction);
    Rec("IHomeEleMgr::SetMoveDirection", {Arg(direction)});
  }
  bool GetEditFlag() const override { return MapGuide().editFlag; }
  void ApplyElementList(const std::vector<STRU_HOME_ELEMENT_ENTRY>& entries) override {
    // Only the entry count is recorded; the home elements do not change.
    Rec("IHomeEleMgr::ApplyElementList", {Arg(static_cast<int64_t>(entries.size()))});
  }
  IHomeElement* GetElement(int32_t id) override {
    auto& elements = World().home.elements;
    auto it = elements.find(id);
    if (it == elements.end()) return nullptr;
    // Two views, so that the selection and a looked-up element can be held at once.
    CElementView& view = m_views[m_next++ % 2];
    view.id = id;
    view.e = &it->second;
    return &view;
  }
  IHomeElement* GetElementByType(int32_t type) override {
    // The first element in ascending id order with the given kind is returned.
    for (const auto& [id, e] : World().home.elements)
      if (e.kind == type) return GetElement(id);
    return nullptr;
  }
  // A selection of -1 means nothing is selected.
  IHomeElement* GetSelection() override { return World().home.selection == -1 ? nullptr : GetElement(World().home.selection); }
  bool IsEditing() const override { return World().home.editing; }
  void SetEditing(int32_t on) override {
    Rec("IHomeEleMgr::SetEditing", {Arg(on)});
    World().home.editing = on != 0;
  }
  uint8_t GetEditMode() const override { return World().home.editMode; }
  // Bounds are inclusive and matching ids are appended, so the caller's vector is not cleared
  // first.
  void GetElementsInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, std::vector<int32_t>* ids) override {
    Rec("IHomeEleMgr::GetElementsInRect", {Arg(x0), Arg(y0), Arg(x1), Arg(y1)});
    for (const auto& [id, e] : World().home.elements)
      if (e.cellX >= x0 && e.cellX <= x1 && e.cellY >= y0 && e.cellY <= y1) ids->push_back(id);
  }
  uint8_t GetScrollDirection() const override { return World().home.scrollDirection; }
  void CancelPlacement(int32_t elementId, int32_t key) override {
    Rec("IHomeEleMgr::CancelPlacement", {Arg(elementId), Arg(key)});
    // The selection is cleared whatever element or key is given.
    World().home.selection = -1;
  }
  int32_t GetPlacementValue(int32_t elementId) override {
    Rec("IHomeEleMgr::GetPlacementValue", {Arg(elementId)});
    return World().home.placementValue;
  }
  bool IsBusy() const override { return World().home.busy; }
  bool IsMenuSuppressed() const override { return World().home.menuSuppressed; }
  void EndClick(int32_t value) override { Rec("IHomeEleMgr::EndClick", {Arg(value)}); }
  // Highlight clears are only counted, not recorded.
  void ClearHighlights() override { ++World().highlightClears; }
  void SelectElement(int32_t id) override {
    Rec("IHomeEleMgr::SelectElement", {Arg(id)});
    // This sets the selected id, which is separate from the selection id that moves and placements
    // follow.
    World().home.selected = id;
  }
  void Deselect() override {
    Rec("IHomeEleMgr::Deselect");
    World().home.selected = -1;
  }
  void MoveSelection(int32_t cellX, int32_t cellY) override { FollowMouse("IHomeEleMgr::MoveSelection", cellX, cellY); }
  void PlaceSelection(int32_t cellX, int32_t cellY) override {
    FollowMouse("IHomeEleMgr::PlaceSelection", cellX, cellY);
  }
  bool ApplyItem(int32_t elementId, int32_t bag, int32_t slot) override {
    Rec("IHomeEleMgr::ApplyItem", {Arg(elementId), Arg(bag), Arg(slot)});
    return World().home.itemApplies;
  }
  void PlaceNewElement(int32_t newId, int32_t type, int32_t cellX, int32_t cellY) override {
    Rec("IHomeEleMgr::PlaceNewElement", {Arg(newId), Arg(type), Arg(cellX), Arg(cellY)});
  }

 private:
  // Every mouse move over the estate reports the cell: logged only when the cell changes.
  static void FollowMouse(const char* op, int32_t cellX, int32_t cellY) {
    SimHome& home = World().home;
    // When the selection is absent the cell is still recorded but nothing moves; when it is
    // already on that cell nothing is recorded.
    auto it = home.elements.find(home.selection);
    if (it != home.elements.end() && it->second.cellX == cellX && it->second.cellY == cellY) return;
    Rec(op, {Arg(cellX), Arg(cellY)});
    if (it != home.elements.end()) {
      it->second.cellX = cellX;
      it->second.cellY = cellY;
    }
  }
  CElementView m_views[2];
  unsigned m_next = 0;
};

class CElementWork final : public IHomeWork {
 public:
  const SimHomeElement::Work* w = nullptr;
  uint8_t GetWorkerKind() const override { return w->workerKind; }
  uint8_t GetContentKind() const override { return w->contentKind; }
  uint8_t GetProgress() const override { return w->progress; }
  uint32_t GetRemainingMinutes() const override { return w->remainingMinutes; }
};

}  // namespace

IHomeWork* CSimCoreExt::GetElementWork(int32_t elementId) {
  // One shared view is repointed on each call, so an earlier pointer then shows the newest
  // element's work.
  static CElementWork view;
  auto it = World().home.elements.find(elementId);
  // Null comes back both for an unknown element and for one with no work.
  if (it == World().home.elements.end() || !it->second.work) return nullptr;
  view.w = &*it->second.work;
  return &view;
}

void CSimCoreExt::SetHoveredObject(int32_t kind, uint32_t id) {
  // Every mouse move reports it: kept, not logged.
  World().hoveredKind = kind;
  // A kind of -1 means nothing is hovered, and the id is then forced to 0.
  World().hoveredId = kind == -1 ? 0 : id;
}

void CSimHomeExt::MoveObjectTo(uint32_t objectId, int32_t cellX, int32_t cellY) {
  Rec("IHome::MoveObjectTo", {Arg(objectId), Arg(cellX), Arg(cellY)});
}

void CSimHomeExt::CollectElement(int32_t elementId) { Rec("IHome::CollectElement", {Arg(elementId)}); }

IHomeEleMgr* CSimHomeExt::GetEleMgr() {
  // The manager always exists but is handed out only while the home world says one is present.
  static CHomeEleMgr mgr;
  return World().home.eleMgrPresent ? &mgr : nullptr;
}
int32_t CSimHomeExt::GetEditKey() const { return World().home.editKey; }

namespace {

class CHomeDesignMgr : public IHomeDesignMgr {
 public:
  // The found design's name and designer are copied into one member view, so the pointer shows
  // whichever design was found last.
  const STRU_HOME_DESIGN* FindDesign(uint32_t id, uint32_t owner) override {
    auto it = Designs().designs.find({id, owner});
    if (it == Designs().designs.end()) return nullptr;
    view.name = it->second.name;
    view.designer = it->second.designer;
    return &view;
  }
  bool GetDesignCost(uint32_t id, uint32_t owner, uint32_t* silver, uint32_t* gold, uint16_t* space) override {
    auto it = Designs().designs.find({id, owner});
    // False for an unknown design or one without a cost, leaving the outputs untouched; each
    // output pointer is optional.
    if (it == Designs().designs.end() || !it->second.hasCost) return false;
    if (silver) *silver = it->second.silver;
    if (gold) *gold = it->second.gold;
    if (space) *space = it->second.space;
    return true;
  }
  STRU_HOME_DESIGN view;
};

}  // namespace

IHomeDesignMgr* CSimHomeExt::GetDesignMgr() {
  static CHomeDesignMgr mgr;
  return Designs().mgrPresent ? &mgr : nullptr;
}

SimDesigns& Designs() {
  // Created on first use and kept for the program's life, so designs survive between calls.
  static SimDesigns designs;
  return designs;
}

void CSimRequestExt::RequestDesign(uint32_t id, uint32_t owner, uint8_t flag) {
  Rec("IRequestSender::RequestDesign", {Arg(id), Arg(owner), Arg(flag)});
}

void CSimRequestExt::RequestOtherDesign(uint32_t id, uint32_t owner, uint8_t flag) {
  Rec("IRequestSender::RequestOtherDesign", {Arg(id), Arg(owner), Arg(flag)});
}

void CSimCoreExt::SetPickMode(int32_t mode, int32_t a, int32_t b, int32_t c) {
  // Pick mode is only recorded; no world state changes.
  Rec("IGameCore::SetPickMode", {Arg(mode), Arg(a), Arg(b), Arg(c)});
}

}  // namespace quenby
