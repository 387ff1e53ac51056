// Scenario verbs of the team windows (assets/host/team.txt).
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimTeam.h"
#include "quenby/SimWorld.h"

namespace quenby {
bool RunTeamScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
}

bool quenby::RunTeamScenario(const std::wstring&, const std::vector<std::wstring>&) { return false; }
