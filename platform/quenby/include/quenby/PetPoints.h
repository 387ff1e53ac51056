#pragma once
// The pet windows' operations beyond the core interfaces: a pet's learnt skills, the attribute
// point and point plan requests, and the aptitude assessment's game data. The game logic's objects
// offer them beside their core interface; the helpers below reach them (null when not offered).
#include <cstdint>

#include "quenby/GameCore.h"

class ISkillData;

// A skill the pet has learnt: its id, icon (file and source rectangle) and the data its tooltip reads.
class IPetSkill {
 public:
  virtual uint16_t GetId() const = 0;
  virtual const wchar_t* GetIconFile() const = 0;
  virtual void GetIconRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const = 0;
  virtual ISkillData* GetSkillData() const = 0;
  // The battle skill picker lists only enabled skills of kind 1 (active).
  virtual uint8_t GetKind() const { return 1; }
  virtual bool IsEnabled() const { return true; }

 protected:
  virtual ~IPetSkill() = default;
};

// Offered by pets: the learnt skill at an index 0..7, null when none.
class IPetSkillList {
 public:
  virtual IPetSkill* GetSkill(uint8_t index) = 0;

 protected:
  virtual ~IPetSkillList() = default;
};

// Offered by the request sender. Both take five counts in the order strength, agility,
// constitution, intellect, tenacity: free points onto a pet, and a pet's point plan.
class IPetPointRequests {
 public:
  virtual void AddPetPoints(int32_t petId, const uint16_t* counts) = 0;
  virtual void SetPetPointPlan(int32_t petId, const uint16_t* plan) = 0;

 protected:
  virtual ~IPetPointRequests() = default;
};

// Offered by the game data: the aptitude assessment of a race. The weights (null: none), the main
// aptitude code (1 HP, 2 attack, 3 magic attack, 4 defense, 5 magic defense, 6 speed) and the
// comment for a second aptitude code (0: none; null when the data has none).
class IPetAptitudeData {
 public:
  virtual const STRU_PET_APTITUDE_WEIGHTS* GetAptitudeWeights(uint8_t race) const = 0;
  virtual uint8_t GetMainAptitude(uint8_t race) const = 0;
  virtual const STRU_PET_APTITUDE_COMMENT* GetAptitudeComment(uint8_t race, uint8_t second) const = 0;

 protected:
  virtual ~IPetAptitudeData() = default;
};

inline IPetSkill* GetPetSkill(IPet* pet, uint8_t index) {
  auto* list = dynamic_cast<IPetSkillList*>(pet);
  return list ? list->GetSkill(index) : nullptr;
}
inline IPetPointRequests* GetPetPointRequests(IGameCore* core) {
  return core ? dynamic_cast<IPetPointRequests*>(core->GetRequestSender()) : nullptr;
}
inline IPetAptitudeData* GetPetAptitudeData(IGameDataMgr* data) { return dynamic_cast<IPetAptitudeData*>(data); }
