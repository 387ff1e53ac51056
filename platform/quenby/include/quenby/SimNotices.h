#pragma once
// The game-master service state of the simulation: waiting notices, the question quota and the
// tasks requested by the interface. Reset with the rest of the simulation.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "quenby/Notices.h"

namespace quenby {

struct SimGmService {
  std::deque<STRU_GM_NOTICE> notices;
  bool questionBlocked = false;
  uint8_t sentCount = 0;
};

SimGmService& GmService();
void ResetGmService();
// A notice of a sender and text sent at a time (seconds since 1970), optionally for the record.
STRU_GM_NOTICE MakeGmNotice(const wchar_t* sender, const wchar_t* text, int64_t sentTime, bool record);

}  // namespace quenby

namespace quenby {
// The demo host's scenario verbs of the notices, bubbles, guide videos and highlight effects
// (arguments split at '|'); false for a verb of another area or bad arguments.
bool RunNoticesScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
}  // namespace quenby
