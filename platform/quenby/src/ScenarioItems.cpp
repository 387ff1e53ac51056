// Scenario verbs of the item helper windows, for the demo host's scripts:
//   itemstock                 seeds (kind 15) and appraisable stones (kind 44) in the main bag
//   appraised                 the server's answer to an appraisal (MSG_200790)
//   planting REMAINING [DONE] progress of an area planting (MSG_200811)
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/SimBagItems.h"
#include "quenby/Sim.h"
#include "quenby/SimHelp.h"
#include "quenby/SimWorld.h"

namespace quenby {

bool RunItemsScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"itemstock") {
    SimBagItems& items = BagItems();
    const STRU_ITEM_ICON icon{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
    items.items[{2, 0}] = SimBagItem{icon, 15, 106027001, 12};
    items.items[{2, 3}] = SimBagItem{icon, 15, 106027003, 1};
    items.items[{2, 5}] = SimBagItem{icon, 44, 201001, 1, 2};
    items.items[{2, 6}] = SimBagItem{icon, 44, 201002, 1, 3};
    items.bagSizes[2] = 24;
    HelpWorld().crystal = 800;
    return true;
  }
  if (verb == L"appraised") return Sim().Publish(0x200790);
  if (verb == L"planting") {
    if (args.empty()) return false;
    const uintptr_t remaining = std::wcstoul(args[0].c_str(), nullptr, 10);
    const uintptr_t done = args.size() > 1 ? std::wcstoul(args[1].c_str(), nullptr, 10) & 0xFF : 0;
    return Sim().Publish(0x200811, remaining, done);
  }
  return false;
}

}  // namespace quenby
