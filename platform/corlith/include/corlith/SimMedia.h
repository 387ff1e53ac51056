#pragma once
// A simulated media module. Installed, the module names "Corlith.DLL" and "Vantrel.DLL" open to
// simulated handles whose "GetCorlith..." exports make objects that record every call (no camera,
// no network). Tests and the demo host install it; without it the real module is looked for.
#include <map>
#include <string>
#include <vector>

#include "corlith/Corlith.h"

namespace corlith {

struct SimMediaState {
  bool installed = false;
  // Exports that answer null, by name ("GetCorlithTeam", ...).
  std::vector<std::string> missingExports;
  bool videoModuleMissing = false;
  // Calls in order, "Team.Connect(7,10.0.0.1,8000)"; pumps only counted, by object ("Team").
  std::vector<std::string> calls;
  std::map<std::string, int> pumps;
  // Modules opened and objects made, by name.
  std::vector<std::string> opened;
  int liveObjects = 0;
};

SimMediaState& SimMedia();
void InstallSimMedia();
// Everything back to its initial state, the simulation uninstalled.
void ResetSimMedia();

// Opens a module by path: the simulated one when installed and the name matches, else the system's.
HMODULE OpenModule(const std::wstring& path);
bool IsSimulatedModule(HMODULE module);

}  // namespace corlith
