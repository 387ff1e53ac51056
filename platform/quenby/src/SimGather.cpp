/*
 * Serves gather data for the game's task, home and core interfaces out of one global gather world.
 * Names, collect codes, resource units and the edit scene are read straight from its maps, with
 * null or a fixed code for an unknown id. GetGatherPoint instead builds a fresh view on each call,
 * keeping it by point id and wrapping each of the point's conditions in a condition object that
 * the view points to. ResetGatherWorld clears the world, the views and the condition objects
 * together, which is what ends the life of any pointer handed out.
 */
#include "quenby/SimGather.h"

#include <deque>
#include <memory>

#include "SimWorldBases.h"
#include "quenby/Sim.h"

namespace quenby {
namespace {

SimGatherWorld g_gather;

class CSimCondition final : public IGameCondition {
 public:
  explicit CSimCondition(const SimGatherCondition& c) : m_c(c) {}
  uint32_t GetCode() const override { return m_c.code; }
  // The argument is ignored; a met condition answers 0x80000000 and an unmet one 1.
  uint32_t Check(const void*) const override { return m_c.met ? 0x80000000u : 1u; }

 private:
  SimGatherCondition m_c;
};

// Views handed out stay valid until the next reset.
std::map<uint16_t, STRU_GATHER_POINT> g_views;
// A deque keeps its earlier elements in place when new ones are appended, so condition pointers
// held by older views stay valid; it grows on every GetGatherPoint call until reset.
std::deque<CSimCondition> g_conditions;

}  // namespace

SimGatherWorld& GatherWorld() { return g_gather; }

void ResetGatherWorld() {
  g_gather = SimGatherWorld{};
  g_views.clear();
  g_conditions.clear();
}

const wchar_t* CSimTaskDataExt::GetGatherPointName(uint16_t pointId) const {
  auto it = g_gather.points.find(pointId);
  return it == g_gather.points.end() ? nullptr : it->second.name.c_str();
}

const STRU_GATHER_POINT* CSimTaskDataExt::GetGatherPoint(uint16_t pointId) const {
  auto it = g_gather.points.find(pointId);
  if (it == g_gather.points.end()) return nullptr;
  const SimGatherPoint& p = it->second;
  STRU_GATHER_POINT view;
  view.level = p.level;
  view.baseAmount = p.baseAmount;
  view.toolCost = p.toolCost;
  view.text = p.text;
  view.requirements = p.requirements;
  // One condition object is appended per condition on every call, even for a point already viewed,
  // so repeated calls keep adding to the store.
  for (const SimGatherCondition& c : p.conditions) {
    g_conditions.emplace_back(c);
    view.conditions.push_back(&g_conditions.back());
  }
  // A second call for the same point replaces the stored view, so a pointer from the first call
  // now shows the new copy.
  g_views[pointId] = std::move(view);
  return &g_views[pointId];
}

uint32_t CheckCollectPoint(uint32_t pointId) {
  auto it = g_gather.collectCodes.find(pointId);
  // An unlisted point gets 0x80000000, the same code a met condition reports.
  return it == g_gather.collectCodes.end() ? 0x80000000u : it->second;
}

const STRU_RESOURCE_NPC_STATE* FindResourceUnit(uint32_t scene, uint32_t unitId) {
  auto it = g_gather.resourceUnits.find({scene, unitId});
  return it == g_gather.resourceUnits.end() ? nullptr : &it->second;
}

uint32_t CSimHomeExt::GetEditScene() const { return g_gather.editScene; }

// All arguments are ignored; every caller gets the gather world itself as its condition context.
const void* CSimCoreExt::GetConditionContext(int32_t, int32_t, int32_t, int32_t, int32_t) { return &g_gather; }

}  // namespace quenby
