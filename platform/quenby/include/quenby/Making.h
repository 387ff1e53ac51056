#pragma once
// The making part of the formulation manager: a life profession's formulations in groups, each
// with its product, materials, time and energy, and the helper that keeps a making run (what can
// be made from the bag, the effect item, the run's count and done count, one request per product).
// The formulation manager the hero hands out implements it; reach it with MakingOf.

#include <cstdint>
#include <map>
#include <vector>

#include "quenby/Items.h"

class IBag;

class IMakeFormulation {
 public:
  virtual int32_t GetId() const = 0;
  virtual uint8_t GetLevel() const = 0;
  virtual const wchar_t* GetName() const = 0;  // null: unnamed
  virtual uint32_t GetProductId() const = 0;
  // Material item type id to the count one product needs, ascending ids.
  virtual const std::map<uint32_t, uint16_t>& GetMaterials() const = 0;
  virtual uint32_t GetMakeSeconds() const = 0;
  virtual uint32_t GetEnergyCost() const = 0;  // per product

 protected:
  virtual ~IMakeFormulation() = default;
};

class ILifeProfession {
 public:
  virtual uint8_t GetLevel() const = 0;  // 10: the top level
  virtual uint16_t GetProficiency() const = 0;
  virtual uint16_t GetProficiencyNeeded() const = 0;
  // Group key to the group's formulations, ascending keys.
  virtual const std::map<uint8_t, std::vector<IMakeFormulation*>>& GetFormulationGroups() const = 0;
  virtual uint16_t GetFormulationCount() const = 0;

 protected:
  virtual ~ILifeProfession() = default;
};

class IFormulationHelper {
 public:
  // Works out from the bag what the formulation can make now.
  virtual void CalculateProductInfo(IMakeFormulation* formulation, IBag* bag) = 0;
  virtual uint16_t GetMaxProductCnt() const = 0;
  // The count of a material shown as held.
  virtual uint16_t GetConsumeItemCnt(uint32_t itemTypeId) const = 0;
  virtual void SetEffectItem(uint32_t itemTypeId, uint8_t index) = 0;
  virtual bool StartMaking(uint16_t count) = 0;
  virtual void StopMaking() = 0;
  virtual uint16_t GetProductCnt() const = 0;
  virtual uint16_t GetProductCntDone() const = 0;
  virtual bool IsMaking() const = 0;
  // The request for the next product (answered by MSG_200594).
  virtual void MakeRQ() = 0;
  // Counts a made product; true when the run is complete.
  virtual bool IncreaseProductDoneCnt() = 0;

 protected:
  virtual ~IFormulationHelper() = default;
};

class IMakingMgr : public IFormulationMgr {
 public:
  virtual ILifeProfession* GetLifeProfession(uint8_t kind) = 0;  // null: the hero lacks it
  virtual const wchar_t* GetGroupName(uint8_t groupKey) const = 0;
  virtual IMakeFormulation* GetMakeFormulation(int32_t formulationId) = 0;
  virtual IFormulationHelper* GetHelper() = 0;
  // The effect items a formulation may take, in the game data's order; null: none.
  virtual const std::vector<uint32_t>* GetEffectItems(int32_t formulationId) const = 0;

 protected:
  ~IMakingMgr() override = default;
};

inline IMakingMgr* MakingOf(IFormulationMgr* formulations) { return dynamic_cast<IMakingMgr*>(formulations); }
