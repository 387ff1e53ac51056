// Demo scenario of the reformation window: equipment, essences and stones in the main bag with the
// game data that prices and rates them, and the game's answer to each item operation.
//   reformstock         the bag and the tables; the game answers every operation with success
//   reformanswer CODE   the next answers carry CODE (0x80000000 success, anything else a failure)
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/SimBagItems.h"
#include "quenby/SimHelp.h"
#include "quenby/SimItemOps.h"
#include "quenby/Sim.h"

namespace quenby {
namespace {

SimBagItem Equipment(uint32_t typeId, uint8_t part, int32_t level, uint8_t quality, uint8_t star, const wchar_t* name) {
  SimBagItem item = MakeBagItem(1, typeId, 1, 1);
  item.equipmentKind = part;
  item.level = level;
  item.qualityKey = quality;
  item.starLevel = star;
  item.starLimit = 12;
  item.attribKind1 = 58;  // the attack and defence names of the item attributes
  item.attribKind2 = 59;
  item.pictureNumber = part == 60 ? 13 : 12;  // assets/pic/item: a sword, a breastplate
  item.name = name;
  return item;
}

SimBagItem Essence(int32_t kind, uint32_t typeId, uint16_t count, uint32_t level, const wchar_t* name) {
  SimBagItem item = MakeBagItem(kind, typeId, count, 99);
  item.level = static_cast<int32_t>(level);
  item.attribs.attribs[0] = level;
  item.name = name;
  return item;
}

}  // namespace

void FillDemoReform() {
  SimBagItems& items = BagItems();
  items.bagSizes[2] = 90;
  items.items[{2, 0}] = Equipment(401001, 58, 40, 3, 2, L"玄铁重剑");
  items.items[{2, 1}] = Essence(20, 410004, 6, 4, L"干将精华");
  SimBagItem luck = MakeBagItem(23, 420001, 3, 20);
  luck.attribs.attribs[57] = 10;
  luck.name = L"强运石";
  items.items[{2, 2}] = luck;
  items.items[{2, 3}] = Essence(21, 411001, 8, 1, L"莫邪精华");
  items.items[{2, 4}] = Equipment(401001, 58, 40, 2, 0, L"玄铁重剑");
  items.items[{2, 5}] = MakeBagItem(17, 430003, 2, 20);
  items.items[{2, 5}].name = L"紫光萤石";
  items.items[{2, 6}] = Equipment(402001, 60, 45, 2, 0, L"青云甲");
  items.items[{2, 7}] = Equipment(402002, 60, 30, 2, 6, L"流云甲");
  items.items[{2, 8}] = Essence(20, 410003, 20, 3, L"干将精华");
  items.slotEffects[0x10003] = {{L"Alpha", L"0.95"}};
  items.managerPlace = 20;  // a free main-bag slot for what the operations make
  SimItemOps& ops = ItemOps();
  // Part table index 0 (code 58) + 1, level 40, first attribute 58, star 2.
  ops.smashRows[{1, 40, 58, 2}] = STRU_STAR_SMASH_ROW{60, 24, 12, 1500};
  ops.smashRows[{1, 40, 58, 3}] = STRU_STAR_SMASH_ROW{55, 30, 15, 2200};
  ops.recipes[410003] = STRU_SYNTHESIS_RECIPE{3, 1};
  ops.recipes[410004] = STRU_SYNTHESIS_RECIPE{3, 1};
  for (uint8_t star = 0; star < 13; ++star)
    ops.transferRates[star] = static_cast<uint8_t>(star < 6 ? 80 : 60);
  ops.successPoints = 905;
  ops.answerCode = static_cast<int32_t>(0x80000000u);
  HelpWorld().gold = 12000;
  HelpWorld().crystal = 3500;
}

bool RunReformScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"reformstock" && args.empty()) {
    FillDemoReform();
    return true;
  }
  if (verb == L"reformanswer" && args.size() == 1) {
    ItemOps().answerCode = static_cast<int32_t>(std::wcstoul(args[0].c_str(), nullptr, 0));
    return true;
  }
  return false;
}

}  // namespace quenby
