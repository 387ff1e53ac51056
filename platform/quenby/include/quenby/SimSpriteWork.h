#pragma once
// State of the estate's workers in the simulation (quenby/SpriteWork.h): the works of the butler and
// the hired sprites, the sprites' rows and treasure, the power points and the option flag.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quenby/SpriteWork.h"

namespace quenby {

struct SimSpriteWork {
  int32_t id = 0;
  uint8_t worker = 0;
  uint8_t kind = 0;
  uint8_t progress = 0;
  uint32_t remainingMinutes = 0;
  int32_t targetElement = 0;  // an element of the estate's element list, 0 or -1 none
  int32_t param = 0;
};

struct SimEstateSprites {
  bool homeMissing = false;  // IGameCore::GetHome answers null
  std::vector<SimSpriteWork> works;
  std::map<uint8_t, std::wstring> statusTexts;  // worker -> text for an idle worker
  std::set<uint8_t> openSlots{3};               // workers whose row is open
  uint8_t slotCount = 1;
  int32_t powerPoints = 0;
  std::map<uint8_t, int32_t> treasure;  // worker -> money it holds
  bool optionsPresent = true;
  bool autoInput = false;
  uint32_t rights = 0;  // the hero's rights mask
  std::map<uint8_t, STRU_WORK_ICON_PROPERTIES> icons;
  // Request answers as the server would send them: a stopped work ends (MSG 0x200722), picked-up
  // points leave the estate (0xAB1), the option is stored.
  bool answerRequests = false;
};

SimEstateSprites& EstateSprites();
void ResetEstateSprites();
// The demo estate: the butler collecting in the world, four sprite rows (two at work, two idle)
// with treasure, 1260 power points, the automatic money input on.
void FillDemoEstateSprites();
// Publishes a work event with a record whose worker byte sits at workerByte; workId goes to bytes
// 8..11 and a result of its own to bytes 4..7 (the record lives until the next call).
void PublishWorkEvent(uint32_t id, uint32_t result, size_t workerByte, uint8_t worker, int32_t workId = 0,
                      uint32_t ownResult = 0x80000000u);
bool RunEstateSpritesScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
