#pragma once
// Gathering points as the task data keeps them, and the state of a resource unit in the scene.

#include <cstdint>
#include <string>
#include <vector>

// A condition of the task data: code = type << 16 | argument; Check answers 0x80000000 when met.
class IGameCondition {
 public:
  virtual uint32_t GetCode() const = 0;
  virtual uint32_t Check(const void* context) const = 0;

 protected:
  virtual ~IGameCondition() = default;
};

struct STRU_GATHER_POINT {
  uint8_t level = 0;
  int16_t baseAmount = 0;
  uint16_t toolCost = 0;  // tool durability a gathering takes
  std::wstring text;
  // The requirement texts run parallel to the conditions.
  std::vector<const IGameCondition*> conditions;
  std::vector<std::wstring> requirements;
};

// A resource unit's state in the scene.
struct STRU_RESOURCE_NPC_STATE {
  uint8_t bonusPercent = 0;
  uint8_t state = 0;  // 4: one less to gather
  uint8_t timesGathered = 0;
  // Minutes until a growing unit is grown (the hover tip of estate units).
  uint32_t growMinutes = 0;
};
