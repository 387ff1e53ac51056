/*
 * Simulates crafting. Formulations held in the shared SimMaking state are handed out as cached
 * IFormulation views, and a single helper object works out how many products the bag's materials
 * allow and tracks a making run. CalculateProductInfo stores the formulation id and the bag, which
 * the count and consumption queries then read. StartMaking, IncreaseProductDoneCnt and StopMaking
 * drive the making flag and the runCount and runDone counters in g_making. Requests meant for the
 * game are only written to the simulation's record.
 */
#include "quenby/SimMaking.h"

#include <algorithm>
#include <memory>

#include "SimSkillBases.h"
#include "quenby/Sim.h"

namespace quenby {

namespace {

// Single state behind every function here; ResetMaking swaps in a default-built value, which also
// clears the run counters and maxCount.
SimMaking g_making;

// Every getter reads through f, so View must set it before any call; an empty name and an absent
// tip description both come back as null.
class CFormulationView final : public IFormulation {
 public:
  const SimMakeFormulation* f = nullptr;
  const wchar_t* GetName() const override { return f->name.empty() ? nullptr : f->name.c_str(); }
  const wchar_t* GetDesc() const override { return f->desc.c_str(); }
  const wchar_t* GetTipDesc() const override { return f->tipDesc ? f->tipDesc->c_str() : nullptr; }
  size_t GetProductAttribCount() const override { return f->productAttribs; }
  int32_t GetId() const override { return f->id; }
  uint8_t GetLevel() const override { return f->level; }
  uint32_t GetProductId() const override { return f->productId; }
  const std::map<uint32_t, uint16_t>& GetMaterials() const override { return f->materials; }
  uint32_t GetMakeSeconds() const override { return f->seconds; }
  uint32_t GetEnergyCost() const override { return f->energy; }
};

// One view per formulation, kept while the simulation lives (the profession lists hand out pointers).
IFormulation* View(int32_t id) {
  // Views are kept across calls and never erased, so objects handed out stay allocated; f is only
  // repointed when View is called again for that id.
  static std::map<int32_t, std::unique_ptr<CFormulationView>> views;
  auto it = g_making.formulations.find(id);
  if (it == g_making.formulations.end()) return nullptr;
  auto& view = views[id];
  if (!view) view = std::make_unique<CFormulationView>();
  view->f = &it->second;
  return view.get();
}

class CHelper final : public IFormulationHelper {
 public:
  void CalculateProductInfo(IFormulation* formulation, IBag* bag) override {
    g_making.calculated = formulation ? formulation->GetId() : -1;
    g_making.maxCount = 0;
    if (!formulation || !bag) return;
    // Starts at the uint16_t ceiling and keeps the smallest bag-count/need ratio; e.g. needs {A:2,
    // B:3} with 7 A and 5 B give min(3, 1) = 1. Materials needing zero are skipped, so nothing
    // divides by zero.
    int32_t most = 0xFFFF;
    for (const auto& [id, need] : formulation->GetMaterials())
      if (need > 0) most = std::min(most, bag->CountItems(id) / need);
    // An empty material list yields 0 rather than the 0xFFFF seed.
    g_making.maxCount = static_cast<uint16_t>(formulation->GetMaterials().empty() ? 0 : most);
    // Kept for GetConsumeItemCnt; a later call with a null bag returns early above, so the
    // previous bag stays.
    m_bag = bag;
  }
  uint16_t GetMaxProductCnt() const override { return g_making.maxCount; }
  uint16_t GetConsumeItemCnt(uint32_t itemTypeId) const override {
    // Clamped to 65535 before narrowing; 0 until a CalculateProductInfo call with a bag has run.
    return m_bag ? static_cast<uint16_t>(std::min(m_bag->CountItems(itemTypeId), 0xFFFF)) : 0;
  }
  void SetEffectItem(uint32_t itemTypeId, uint8_t index) override {
    Sim().Record("IFormulationHelper::SetEffectItem", {Arg(static_cast<int32_t>(itemTypeId)), Arg(index)});
  }
  bool StartMaking(uint16_t count) override {
    Sim().Record("IFormulationHelper::StartMaking", {Arg(count)});
    // A zero count is refused and leaves the run state as it was.
    if (count == 0) return false;
    g_making.making = true;
    g_making.runCount = count;
    g_making.runDone = 0;
    return true;
  }
  void StopMaking() override {
    Sim().Record("IFormulationHelper::StopMaking", {});
    g_making.making = false;
  }
  uint16_t GetProductCnt() const override { return g_making.runCount; }
  uint16_t GetProductCntDone() const override { return g_making.runDone; }
  bool IsMaking() const override { return g_making.making; }
  void MakeRQ() override {
    Sim().Record("IFormulationHelper::MakeRQ", {Arg(g_making.calculated), Arg(g_making.runDone)});
  }
  bool IncreaseProductDoneCnt() override {
    ++g_making.runDone;
    // True once the done count reaches the target, e.g. runCount 3 gives false, false, true;
    // making is not cleared here.
    return g_making.runDone >= g_making.runCount;
  }

 private:
  IBag* m_bag = nullptr;
};

}  // namespace

SimMaking& Making() { return g_making; }
void ResetMaking() { g_making = SimMaking(); }

const wchar_t* CSimLifeProPart::GetGroupName(uint8_t groupKey) const {
  auto it = g_making.groupNames.find(groupKey);
  return it == g_making.groupNames.end() ? L"" : it->second.c_str();
}
IFormulation* CSimLifeProPart::GetFormulation(uint32_t formulaId) {
  return formulaId > 0x7FFFFFFFu ? nullptr : View(static_cast<int32_t>(formulaId));
}
IFormulation* SimFormulation(int32_t formulationId) { return View(formulationId); }
IFormulationHelper* CSimLifeProPart::GetHelper() {
  static CHelper helper;
  return &helper;
}
const std::vector<uint32_t>* SimEffectItems(int32_t formulationId) {
  auto it = g_making.effectItems.find(formulationId);
  return it == g_making.effectItems.end() ? nullptr : &it->second;
}

}  // namespace quenby
