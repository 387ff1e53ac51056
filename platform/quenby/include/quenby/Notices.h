#pragma once
// Game-master notices and the skill notices of the system-message bubbles, as the game logic
// hands them to the interface.
#include <cstdint>

// One notice of the game masters (288 bytes on the game logic's side; the interface zeroes it
// before asking for the next one).
struct STRU_GM_NOTICE {
  uint32_t dwReserved = 0;
  wchar_t szSender[13] = {};  // at most 12 characters and the terminator
  wchar_t szText[121] = {};   // at most 120 characters and the terminator
  int64_t llSentTime = 0;     // seconds since 1970-01-01 UTC
  uint8_t byRecord = 0;       // non-zero: also goes into the question window's record
};

// A skill reference: the high 32 bits of its key are the skill's number for the skill window.
class ISkillRef {
 public:
  virtual uint64_t GetKey() const = 0;

 protected:
  virtual ~ISkillRef() = default;
};

// A newly available skill announced to the system-message bubbles.
struct STRU_SKILL_NOTICE {
  ISkillRef* pSkillRef = nullptr;
};

// An item moved between bags (the equip message): source and destination bag and position.
struct STRU_ITEM_MOVE {
  uint8_t reserved[8] = {};
  uint8_t bySrcBag = 0;
  uint8_t bySrcPos = 0;
  uint8_t byDstBag = 0;
  uint8_t byDstPos = 0;
};

// A bag and a position in it.
struct STRU_BAG_POS {
  uint8_t byBag = 0;
  uint8_t byPos = 0;
};
