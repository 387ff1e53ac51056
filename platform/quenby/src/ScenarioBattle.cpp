// Scenario verbs of the battle command windows (assets/host/battle.txt): "battlecommands" gives the
// hero the demo battle's skills, stunts, battle items and pets (quenby/SimBattleCommands.h).
#include <string>
#include <vector>

#include "quenby/SimBattleCommands.h"

namespace quenby {

bool RunBattleScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb != L"battlecommands" || !args.empty()) return false;
  FillDemoBattle();
  return true;
}

}  // namespace quenby
