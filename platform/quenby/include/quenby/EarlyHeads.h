#pragma once
// What the earlier edition's head bars ask of the game logic besides the records they share with the
// current ones: the hero's stamina, dander, cleanliness and hunger, each with its maximum. The earlier
// game core offers it as another interface of the core object (a cross-cast from IGameCore); a core
// without it leaves those four bars as they are.

#include <cstdint>

struct STRU_HEAD_LIFE_BARS {
  uint32_t dwStamina = 0;
  uint32_t dwStaminaMax = 0;
  uint32_t dwDander = 0;
  uint32_t dwDanderMax = 0;
  uint32_t dwClean = 0;
  uint32_t dwCleanMax = 0;
  uint32_t dwHunger = 0;
  uint32_t dwHungerMax = 0;
};

class IEarlyHeadBars {
 public:
  // Null while the hero's values are not known yet.
  virtual const STRU_HEAD_LIFE_BARS* GetHeadLifeBars() const = 0;

 protected:
  virtual ~IEarlyHeadBars() = default;
};
