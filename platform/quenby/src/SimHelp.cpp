/*
 * Backs the hero's currency reads and the game data's help lookups with one global help world,
 * which ResetHelpWorld replaces by a default one. Each lookup returns null for a key the world
 * does not hold.
 */
#include "quenby/SimHelp.h"

#include "SimWorldBases.h"

namespace quenby {
namespace {

SimHelpWorld g_help;

}  // namespace

SimHelpWorld& HelpWorld() { return g_help; }
void ResetHelpWorld() { g_help = SimHelpWorld(); }

int64_t CSimHeroExt::GetGold() const { return g_help.gold; }
int64_t CSimHeroExt::GetCrystal() const { return g_help.crystal; }
const std::vector<STRU_GUIDE_ENTRY>* CSimGameDataExt::GetGuideList(int32_t level) const {
  // One list is rebuilt in place on each call, so a pointer from an earlier call now shows the
  // newest level's guides, and the titles point into the help world's strings.
  static std::vector<STRU_GUIDE_ENTRY> list;
  auto it = g_help.guideLists.find(level);
  // An unknown level gives null rather than an empty list, and leaves the last built list as it
  // was.
  if (it == g_help.guideLists.end()) return nullptr;
  list.clear();
  for (const SimGuideEntry& entry : it->second)
    list.push_back({entry.kind, entry.threshold, entry.helpId, entry.title.c_str()});
  return &list;
}

const wchar_t* CSimGameDataExt::GetRollHelpText(uint8_t frameId, int32_t) const {
  auto it = g_help.rollHelp.find(frameId);
  return it == g_help.rollHelp.end() ? nullptr : it->second.c_str();
}


}  // namespace quenby
