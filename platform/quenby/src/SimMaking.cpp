#include "quenby/SimMaking.h"

#include <algorithm>
#include <memory>

#include "SimSkillBases.h"
#include "quenby/Making.h"
#include "quenby/Sim.h"

namespace quenby {

namespace {

SimMaking g_making;

class CFormulationView final : public IMakeFormulation {
 public:
  const SimMakeFormulation* f = nullptr;
  int32_t GetId() const override { return f->id; }
  uint8_t GetLevel() const override { return f->level; }
  const wchar_t* GetName() const override { return f->name.empty() ? nullptr : f->name.c_str(); }
  uint32_t GetProductId() const override { return f->productId; }
  const std::map<uint32_t, uint16_t>& GetMaterials() const override { return f->materials; }
  uint32_t GetMakeSeconds() const override { return f->seconds; }
  uint32_t GetEnergyCost() const override { return f->energy; }
};

// One view per formulation, kept while the simulation lives (the profession lists hand out pointers).
IMakeFormulation* View(int32_t id) {
  static std::map<int32_t, std::unique_ptr<CFormulationView>> views;
  auto it = g_making.formulations.find(id);
  if (it == g_making.formulations.end()) return nullptr;
  auto& view = views[id];
  if (!view) view = std::make_unique<CFormulationView>();
  view->f = &it->second;
  return view.get();
}

class CProfessionView final : public ILifeProfession {
 public:
  const SimProfession* p = nullptr;
  uint8_t GetLevel() const override { return p->level; }
  uint16_t GetProficiency() const override { return p->proficiency; }
  uint16_t GetProficiencyNeeded() const override { return p->proficiencyNeeded; }
  const std::map<uint8_t, std::vector<IMakeFormulation*>>& GetFormulationGroups() const override {
    m_groups.clear();
    for (const auto& [key, ids] : p->groups) {
      auto& list = m_groups[key];
      for (int32_t id : ids)
        if (IMakeFormulation* f = View(id)) list.push_back(f);
    }
    return m_groups;
  }
  uint16_t GetFormulationCount() const override {
    size_t n = 0;
    for (const auto& group : p->groups) n += group.second.size();
    return static_cast<uint16_t>(std::min<size_t>(n, 0xFFFF));
  }

 private:
  mutable std::map<uint8_t, std::vector<IMakeFormulation*>> m_groups;
};

class CHelper final : public IFormulationHelper {
 public:
  void CalculateProductInfo(IMakeFormulation* formulation, IBag* bag) override {
    g_making.calculated = formulation ? formulation->GetId() : -1;
    g_making.maxCount = 0;
    if (!formulation || !bag) return;
    int32_t most = 0xFFFF;
    for (const auto& [id, need] : formulation->GetMaterials())
      if (need > 0) most = std::min(most, bag->CountItems(id) / need);
    g_making.maxCount = static_cast<uint16_t>(formulation->GetMaterials().empty() ? 0 : most);
    m_bag = bag;
  }
  uint16_t GetMaxProductCnt() const override { return g_making.maxCount; }
  uint16_t GetConsumeItemCnt(uint32_t itemTypeId) const override {
    return m_bag ? static_cast<uint16_t>(std::min(m_bag->CountItems(itemTypeId), 0xFFFF)) : 0;
  }
  void SetEffectItem(uint32_t itemTypeId, uint8_t index) override {
    Sim().Record("IFormulationHelper::SetEffectItem", {Arg(static_cast<int32_t>(itemTypeId)), Arg(index)});
  }
  bool StartMaking(uint16_t count) override {
    Sim().Record("IFormulationHelper::StartMaking", {Arg(count)});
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
    return g_making.runDone >= g_making.runCount;
  }

 private:
  IBag* m_bag = nullptr;
};

}  // namespace

SimMaking& Making() { return g_making; }
void ResetMaking() { g_making = SimMaking(); }

ILifeProfession* CSimLifeProPart::GetLifeProfession(uint8_t kind) {
  static CProfessionView view;
  auto it = g_making.professions.find(kind);
  if (it == g_making.professions.end()) return nullptr;
  view.p = &it->second;
  return &view;
}
const wchar_t* CSimLifeProPart::GetGroupName(uint8_t groupKey) const {
  auto it = g_making.groupNames.find(groupKey);
  return it == g_making.groupNames.end() ? L"" : it->second.c_str();
}
IMakeFormulation* CSimLifeProPart::GetMakeFormulation(int32_t formulationId) { return View(formulationId); }
IFormulationHelper* CSimLifeProPart::GetHelper() {
  static CHelper helper;
  return &helper;
}
const std::vector<uint32_t>* CSimLifeProPart::GetEffectItems(int32_t formulationId) const {
  auto it = g_making.effectItems.find(formulationId);
  return it == g_making.effectItems.end() ? nullptr : &it->second;
}

}  // namespace quenby
