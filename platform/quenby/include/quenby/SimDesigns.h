#pragma once
// The simulation's estate designs (quenby/HomeDesigns.h), by drawing id and owner.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace quenby {

struct SimHomeDesign {
  std::wstring name, designer;
  bool hasCost = false;
  uint32_t silver = 0, gold = 0;
  uint16_t space = 0;
};

struct SimDesigns {
  bool mgrPresent = true;
  std::map<std::pair<uint32_t, uint32_t>, SimHomeDesign> designs;
};

SimDesigns& Designs();

}  // namespace quenby
