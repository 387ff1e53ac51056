// Demo scenario of the making windows: a smith with two groups of formulations, their materials in
// the main bag, the effect items of one formulation, and the game's answers to making requests.
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimMaking.h"
#include "quenby/SimSheet.h"
#include "quenby/SimSkills.h"

namespace quenby {

namespace {

// operator[] creates the template if it is missing. Fields not set here keep whatever an existing
// template already holds.
void Template(int32_t id, const std::wstring& name) {
  SimItemTemplate& t = Items().templates[id];
  t.name = name;
  t.iconFile = L"datafiles/imagesets/GameLook.png";
  t.right = 32;
  t.bottom = 32;
}

// Only the type and count of a slot in bag 2 are set; other fields of an existing item stay as
// they are.
void Put(int32_t position, uint32_t typeId, uint16_t count) {
  SimBagItem& item = BagItems().items[{2, position}];
  item.typeId = typeId;
  item.count = count;
}

}  // namespace

void FillDemoMaking() {
  SimMaking& m = Making();
  // Resetting the whole SimMaking keeps repeated runs from piling up formulations.
  m = SimMaking();
  m.groupNames = {{1, L"兵器"}, {2, L"护具"}};
  auto add = [&](int32_t id, uint8_t level, const std::wstring& name, uint32_t product,
                 std::map<uint32_t, uint16_t> materials, uint32_t energy) {
    SimMakeFormulation& f = m.formulations[id];
    f.id = id;
    f.level = level;
    f.name = name;
    f.productId = product;
    f.materials = std::move(materials);
    f.energy = energy;
  };
  // Formulation 301 needs two 7001 and one 7002. With 9 and 3 of them in the bag, 7001 allows 4
  // makings (9/2), 7002 allows 3, so three can be made.
  add(301, 3, L"精铁剑", 6001, {{7001, 2}, {7002, 1}}, 5);
  add(302, 2, L"青铜刀", 6002, {{7001, 1}}, 3);
  add(303, 1, L"皮甲", 6003, {{7003, 3}}, 4);
  m.effectItems[301] = {7101, 7102};
  Template(6001, L"精铁剑");
  Template(6002, L"青铜刀");
  Template(6003, L"皮甲");
  Template(7001, L"铁矿");
  Template(7002, L"木炭");
  Template(7003, L"兽皮");
  Template(7101, L"淬火油");
  Template(7102, L"磨刀石");
  // Only the two effect items get an empty tipData.
  Items().templates[7101].tipData = STRU_GAME_ITEM_DATA{};
  Items().templates[7102].tipData = STRU_GAME_ITEM_DATA{};
  Put(0, 7001, 9);
  Put(1, 7002, 3);
  Put(2, 7003, 2);
  Put(3, 7101, 1);
  BagItems().managerPlace = 10;
  // With 100 energy, formulation 301 at 5 each could be made 20 times before energy runs out.
  Sheet().values.nValues[3] = 100;  // energy
  // An existing life skill number 2 is reused. Its name and production are set only when it has to
  // be created.
  SimLifePro* smith = FindLifePro(2);
  if (!smith) {
    SkillBook().lifePros.emplace_back();
    smith = &SkillBook().lifePros.back();
    smith->number = 2;
    smith->name = L"锻造";
    smith->production = 1;
  }
  smith->level = 3;
  smith->proficiency = 40;
  smith->proficiencyMax = 120;
  // Group 1 holds 301 and 302, and group 2 holds 303, matching groupNames above.
  smith->groups = {{1, {301, 302}}, {2, {303}}};
}

// "making" fills the demo; "makeresult CODE" answers the product request the way the game does.
bool RunMakingScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"making" && args.empty()) {
    FillDemoMaking();
    return true;
  }
  if (verb == L"makeresult" && args.size() == 1) {
    // Base 0 also accepts hex such as "0x10" or octal with a leading 0.
    Sim().Publish(0x200594, static_cast<uintptr_t>(std::wcstoul(args[0].c_str(), nullptr, 0)), 0);
    return true;
  }
  if (verb == L"bagfull" && args.empty()) {
    // "bagfull" sets managerPlace to -1, where the demo sets it to 10.
    BagItems().managerPlace = -1;
    return true;
  }
  return false;
}

}  // namespace quenby
