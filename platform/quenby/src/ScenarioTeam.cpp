// Demo scenario of the team windows: the maps, formations, dungeons and search pages; an invitation
// with its countdown; the hero's team of three with applicants; the dungeons' states.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimTeam.h"
#include "quenby/SimWorld.h"

namespace quenby {

namespace {
// The opened-dungeons record: a count at 4, then 16-byte entries (id, opened value, two keys).
uint8_t g_opened[8 + 16 * 2];
}  // namespace

// Verbs (message SIM_SCENARIO_MSG): "teamdata" fills the maps, formations, dungeons and search
// pages; "teaminvite SECONDS" invites the hero, the invitation open that long already; "team" makes
// the hero lead a team of three with two applicants and announces his joining; "teamdungeons"
// reports the first dungeon opened.
bool RunTeamScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  // A verb without arguments arrives with one empty argument.
  const bool bare = args.empty() || (args.size() == 1 && args[0].empty());
  if (verb == L"teamdata" && bare) {
    FillDemoTeamData();
    return true;
  }
  if (verb == L"teaminvite" && args.size() == 1 && !bare) {
    TeamWorld().invitePending = true;
    Sim().Publish(0x200543, 0, static_cast<uintptr_t>(std::wcstol(args[0].c_str(), nullptr, 10)));
    return true;
  }
  if (verb == L"team" && bare) {
    TeamWorld().invitePending = false;
    FillDemoTeam();
    Sim().Publish(0x200535, Sim().Hero().id, 0);
    return true;
  }
  if (verb == L"teamdungeons" && bare) {
    std::memset(g_opened, 0, sizeof g_opened);
    const int32_t count = 1;
    const uint16_t id = 101;
    const uint32_t opened = 1, keyA = 7, keyB = 8;
    std::memcpy(g_opened + 4, &count, 4);
    std::memcpy(g_opened + 8, &id, 2);
    std::memcpy(g_opened + 12, &opened, 4);
    std::memcpy(g_opened + 16, &keyA, 4);
    std::memcpy(g_opened + 20, &keyB, 4);
    Sim().Publish(0x200CE8, 0, reinterpret_cast<uintptr_t>(g_opened));
    return true;
  }
  return false;
}

}  // namespace quenby
